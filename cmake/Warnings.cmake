# picstack_warnings(target): the project's warning set; -Werror when PICSTACK_WERROR is on (CI).
function(picstack_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(PICSTACK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# picstack_library(name SOURCES...): a static library of one layer, including from the repository root.
function(picstack_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PICSTACK_ROOT})
  picstack_warnings(${name})
endfunction()
