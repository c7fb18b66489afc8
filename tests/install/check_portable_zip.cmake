# Fails unless the portable zip holds exactly one folder, KAVEX, with the
# built kavex.exe and kavex.lsp, byte for byte.
#
#   cmake -DZIP=<zip> -DEXE=<kavex.exe> -DLSP=<kavex.lsp> -DWORK=<folder> -P check_portable_zip.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${ZIP} cannot be unpacked")
endif()
file(GLOB_RECURSE held RELATIVE ${WORK} ${WORK}/*)
list(SORT held)
if(NOT held STREQUAL "KAVEX/kavex.exe;KAVEX/kavex.lsp")
  message(FATAL_ERROR "${ZIP} holds: ${held}")
endif()
foreach(pair "kavex.exe;${EXE}" "kavex.lsp;${LSP}")
  list(GET pair 0 name)
  list(GET pair 1 built)
  file(SHA256 ${WORK}/KAVEX/${name} got)
  file(SHA256 ${built} want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "KAVEX/${name} of ${ZIP} is not ${built}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "portable zip: KAVEX/kavex.exe and KAVEX/kavex.lsp as built")
