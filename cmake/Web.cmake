# Compiler settings of the browser build. The engine's callback guard catches what a callback
# throws, so exceptions are on; the toolchain's C++ library keeps the coroutine types under
# std::experimental, which the folder below maps to <coroutine>.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(SYSTEM ${PICSTACK_ROOT}/engine/backend/web/compat)
