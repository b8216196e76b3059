# Writes the read-me from its template, with the version and mazegen's own
# --help in place of @VERSION@ and @MAZEGEN_HELP@, so that the options are
# described in one place, and each archive's read-me gives the options of
# the mazegen beside it (a build without cairo has fewer formats):
# cmake [-DEMULATOR=wine] -DMAZEGEN=... -DVERSION=... -DIN=README.txt.in -DOUT=README.txt -P readme.cmake
cmake_minimum_required(VERSION 3.25)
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
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@MAZEGEN_HELP@" "${help}" text "${text}")
file(WRITE "${OUT}" "${text}")
