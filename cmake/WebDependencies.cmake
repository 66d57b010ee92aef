# The browser build's libraries (emcc). The host's header-only libraries are seen through a folder of
# links in the build tree, so that nothing else of the host's /usr/include reaches the WebAssembly
# compiler; fmt is used header-only; the stb implementations are compiled once for the web, since the
# host's libstb is a native shared library. SQLite has no part here: the store and the analytics log
# live in the browser's own storage (backend/web).
set(PICSTACK_HOST_INCLUDE /usr/include CACHE PATH "The folder holding the host's nlohmann, glm, fmt and stb headers")
set(PICSTACK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${PICSTACK_WEB_INCLUDE})
foreach(library nlohmann glm fmt stb)
  if(NOT IS_DIRECTORY ${PICSTACK_HOST_INCLUDE}/${library})
    message(FATAL_ERROR "the web build needs the headers of ${library} in ${PICSTACK_HOST_INCLUDE}/${library} "
                        "(scripts/web installs the Debian packages)")
  endif()
  file(CREATE_LINK ${PICSTACK_HOST_INCLUDE}/${library} ${PICSTACK_WEB_INCLUDE}/${library} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PICSTACK_WEB_INCLUDE})

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PICSTACK_WEB_INCLUDE}
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)

add_library(picstack_glm INTERFACE IMPORTED)
set_target_properties(picstack_glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PICSTACK_WEB_INCLUDE})
set(PICSTACK_GLM picstack_glm)

# The sources include <stb_image.h> as pkg-config's flags let them natively.
add_library(picstack_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/../engine/backend/web/stb_implementations.c)
target_include_directories(picstack_stb SYSTEM PUBLIC ${PICSTACK_WEB_INCLUDE}/stb)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES picstack_stb)
