# Fails when a source file under src/ includes a header it may not use.
#
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
#
# A file of a folder may include headers of its own folder and of the
# folders below it, always as "folder/name.h"; never a peer's or a higher
# layer's, never by a relative path. <windows.h> belongs to win32/ and to the
# Windows variant of the ANSI conversion only. A third-party library's
# header (third_party/) belongs to the folder that wraps it: <clipper.hpp>
# to geometry/, whose polygon Booleans are all the others see of it.

set(uses_common common)
set(uses_geometry geometry common)
set(uses_engine engine geometry common)
set(uses_dxf dxf geometry common)
set(uses_cadlink cadlink geometry common)
set(uses_ui ui engine dxf cadlink geometry common)
set(uses_cli cli ui engine dxf cadlink geometry common)
set(uses_win32 win32 ui engine dxf cadlink geometry common)
set(windows_allowed "common/ansi_text_windows.cpp")
set(third_party_headers clipper.hpp)
set(third_party_clipper.hpp geometry)

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_ABSOLUTE "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the src folder by an absolute path")
endif()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED uses_${folder})
    string(APPEND faults "${file}: folder '${folder}' has no place in the layers\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    math(EXPR checked "${checked} + 1")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "^([a-z0-9_]+)/[^/]+$")
        string(APPEND faults "${file}: \"${header}\" is not written as \"folder/name.h\"\n")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      if(NOT target IN_LIST uses_${folder})
        string(APPEND faults "${file}: includes \"${header}\"; ${folder}/ may use only: ${uses_${folder}}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
      string(TOLOWER "${CMAKE_MATCH_1}" header)
      if(header MATCHES "^(windows|winuser|wingdi|commctrl|winbase|windef)\\.h$"
         AND NOT folder STREQUAL "win32" AND NOT file IN_LIST windows_allowed)
        string(APPEND faults "${file}: includes <${header}> outside win32/\n")
      endif()
      if(header IN_LIST third_party_headers AND NOT folder IN_LIST third_party_${header})
        string(APPEND faults "${file}: includes <${header}>; only ${third_party_${header}}/ may\n")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across the layers:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "layers: ${count} files, ${checked} includes, all along the arrows")
