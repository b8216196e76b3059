# Runs a cross-built mazegen.exe under Wine in a console on a terminal (script
# gives it one) whose code page is the Japanese one, 932, and checks that both
# its messages read right there and that the console keeps its code page:
# cmake -DMAZEGEN=... -DOUT=... -DSCRIPT=... -P mazegen_console.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/迷路")
file(COPY "${MAZEGEN}" DESTINATION "${OUT}")
get_filename_component(exe "${MAZEGEN}" NAME)
# One console for all four commands: cmd sets its code page, mazegen writes a
# maze and then fails on a missing folder, and cmd reports the code page again.
execute_process(COMMAND "${SCRIPT}" -qec "wine cmd /c 'chcp 932 & ${exe} --seed 1 --output 迷路 & ${exe} --output 無い & chcp'" /dev/null
                WORKING_DIRECTORY "${OUT}" INPUT_FILE /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE terminal ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the console exited with ${status}: ${terminal} ${err}")
endif()
# What the terminal got (the system's reason after the run's text, in the
# system's language), without the cursor's escape sequences and carriage returns.
string(ASCII 27 escape)
string(REGEX REPLACE "${escape}\\[[?0-9;]*[A-Za-z]" "" text "${terminal}")
string(REPLACE "\r" "" text "${text}")
set(expected "^Active code page: 932\n作成しました。\nmazegen: ファイル 無い\\\\[0-9]+_01\\.wmf を作成できません \\([^\n]+\\)\nActive code page: 932\n$")
if(NOT text MATCHES "${expected}")
  message(FATAL_ERROR "the console shows:\n${text}")
endif()
file(GLOB files "${OUT}/迷路/*_01.wmf")
list(LENGTH files count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one file in ${OUT}/迷路, found: ${files}")
endif()
