# Writes the read-me from its template, with the version and mazegen's own
# --help in Japanese and in English in place of @VERSION@, @MAZEGEN_HELP_JA@
# and @MAZEGEN_HELP_EN@, so that the options are described in one place, and
# each archive's read-me gives the options of the mazegen beside it. Lines marked @WINDOWS@ or @LINUX@ belong to the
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
# mazegen's help in one of its languages, indented under its heading.
function(mazegen_help language variable)
  execute_process(COMMAND ${EMULATOR} "${MAZEGEN}" --lang ${language} --help
                  RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mazegen --lang ${language} --help exited with ${status}: ${err}")
  endif()
  string(REPLACE "\r" "" help "${help}")
  string(REGEX REPLACE "\n$" "" help "${help}")
  string(REPLACE "\n" "\n    " help "    ${help}")
  string(REPLACE "\n    \n" "\n\n" help "${help}")
  set(${variable} "${help}" PARENT_SCOPE)
endfunction()
mazegen_help(ja help_ja)
mazegen_help(en help_en)
file(READ "${IN}" text)
string(REGEX REPLACE "@${other}@[^\n]*\n" "" text "${text}")
string(REPLACE "@${own}@" "" text "${text}")
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@MAZEGEN_HELP_JA@" "${help_ja}" text "${text}")
string(REPLACE "@MAZEGEN_HELP_EN@" "${help_en}" text "${text}")
file(WRITE "${OUT}" "${text}")
