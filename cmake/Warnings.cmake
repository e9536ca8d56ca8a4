# Warnings shared by every target of the project.
function(vexo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
                         -Wno-missing-field-initializers)
  # g++ 12 reports impossible overlaps in std::string's operator+ once it is inlined at -O2
  # and above (a known false positive of that release); the warning says nothing there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
