cmake_minimum_required(VERSION 3.20)
# The C++ files of the tree against .clang-format.
#   cmake -DCLANG_FORMAT=clang-format-14 -DROOT=<source dir> -DMODE=check -P tools/format.cmake
# MODE=check names every file that clang-format would change and fails when there is one;
# MODE=fix rewrites them in place.
if(NOT CLANG_FORMAT OR NOT ROOT OR NOT MODE)
  message(FATAL_ERROR "format.cmake: CLANG_FORMAT, ROOT and MODE (check or fix) are needed")
endif()

set(files)
foreach(dir src tests bench fuzz examples tools packaging)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)

if(MODE STREQUAL "fix")
  foreach(f ${files})
    execute_process(COMMAND ${CLANG_FORMAT} --style=file -i ${f} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "clang-format failed on ${f}")
    endif()
  endforeach()
  return()
endif()

set(differ)
foreach(f ${files})
  execute_process(COMMAND ${CLANG_FORMAT} --style=file ${f}
                  OUTPUT_VARIABLE formatted RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clang-format failed on ${f}")
  endif()
  file(READ ${f} original)
  if(NOT original STREQUAL formatted)
    file(RELATIVE_PATH rel ${ROOT} ${f})
    list(APPEND differ ${rel})
  endif()
endforeach()
list(LENGTH differ n)
if(n GREATER 0)
  string(REPLACE ";" "\n  " shown "${differ}")
  message(FATAL_ERROR "${n} file(s) differ from .clang-format (make format rewrites them):\n  ${shown}")
endif()
list(LENGTH files total)
message(STATUS "${total} files as .clang-format writes them")
