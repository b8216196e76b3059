# Writes the read-me from its template, with the version and mazegen's own
# --help in place of @VERSION@ and @MAZEGEN_HELP@, so that the options are
# described in one place, and each archive's read-me gives the options of
# the mazegen beside it. Lines marked @WINDOWS@ or @LINUX@ belong to the
# read-me of that system's archive only:
# cmake [-DEMULATOR=wine] -DMAZEGEN=... -DVERSION=... -DPLATFORM=windows|linux -DIN=README.txt.in -DOUT=README.txt
#       -P readme.cmake
cmake_minimum_required(VERSION 3.25)
if(PLATFORM STREQUAL "windows")
  set(other LINUX)
  set(own WINDOWS)
elseif(PLATFORM STREQUAL "linux")
  set(other WINDOWS)
  set(own LINUX)
else()
  message(FATAL_ERROR "PLATFORM must be windows or linux, not '${PLATFORM}'")
endif()
execute_process(COMMAND ${EMULATOR} "${MAZEGEN}" --help RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mazegen --help exited with ${status}: ${err}")
endif()
string(REPLACE "\r" "" help "${help}")
# Indented under its heading.
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" "\n    " help "    ${help}")
string(REPLACE "\n    \n" "\n\n" help "${help}")
file(READ "${IN}" text)
string(REGEX REPLACE "@${other}@[^\n]*\n" "" text "${text}")
string(REPLACE "@${own}@" "" text "${text}")
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@MAZEGEN_HELP@" "${help}" text "${text}")
file(WRITE "${OUT}" "${text}")
