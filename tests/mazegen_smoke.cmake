# Runs a cross-built mazegen under its emulator and checks the batch it writes
# into a folder with a Japanese name:
# cmake -DEMULATOR=... -DMAZEGEN=... -DOUT=... -P mazegen_smoke.cmake
set(folder "${OUT}/迷路の出力")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND ${EMULATOR} "${MAZEGEN}" --width 12 --count 3 --seed 3 --output "${folder}"
                RESULT_VARIABLE status OUTPUT_FILE "${OUT}/stdout" ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mazegen exited with ${status}: ${err}")
endif()
# Redirected, the message is UTF-8 with the system's line end (a file, since
# execute_process would drop the carriage return from a variable).
file(READ "${OUT}/stdout" out HEX)
string(HEX "作成しました。\r\n" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "stdout holds the bytes ${out}, not ${expected}")
endif()
file(GLOB files RELATIVE "${folder}" "${folder}/*.wmf")
list(LENGTH files count)
if(NOT count EQUAL 3)
  file(GLOB_RECURSE everything RELATIVE "${OUT}" "${OUT}/*")
  message(FATAL_ERROR "expected 3 files in ${folder}, found: ${everything}")
endif()
foreach(name IN LISTS files)
  string(LENGTH "${name}" length)
  if(NOT name MATCHES "^[0-9]+_0[123]\\.wmf$" OR NOT length EQUAL 21)
    message(FATAL_ERROR "unexpected file name ${name}")
  endif()
  file(SIZE "${folder}/${name}" size)
  # 12 columns, 10 rows: 80 interior cells, 22 + 2 * (15 * 80 + 63) bytes.
  if(NOT size EQUAL 2548)
    message(FATAL_ERROR "${name} has ${size} bytes")
  endif()
endforeach()

# "--output C:" is the current folder of drive C, not its root: started in a
# folder of drive C, the file lands there.
if(DEFINED ENV{WINEPREFIX})
  set(drive "$ENV{WINEPREFIX}/drive_c")
  set(here "${drive}/mazegen-smoke-drive")
  file(REMOVE_RECURSE "${here}")
  file(MAKE_DIRECTORY "${here}")
  file(GLOB before "${drive}/*.wmf")
  execute_process(COMMAND ${EMULATOR} "${MAZEGEN}" --seed 3 --output C: WORKING_DIRECTORY "${here}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB there RELATIVE "${here}" "${here}/*.wmf")
  file(GLOB after "${drive}/*.wmf")
  file(REMOVE_RECURSE "${here}")
  list(LENGTH there count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 1 OR NOT "${before}" STREQUAL "${after}")
    message(FATAL_ERROR "--output C: wrote ${there} in the current folder, ${after} at the root: ${err}")
  endif()
endif()

# Every format, each maze with its answer key, the files beginning as the
# format does (the build machine's readers check them in tests/windows/).
set(magic_wmf "d7cdc69a")
set(magic_svg "3c3f786d6c")       # <?xml
set(magic_pdf "255044462d")       # %PDF-
set(magic_png "89504e470d0a1a0a")
foreach(format wmf svg pdf png)
  set(dir "${OUT}/${format}")
  file(MAKE_DIRECTORY "${dir}")
  execute_process(COMMAND ${EMULATOR} "${MAZEGEN}" --format ${format} --answer --wall-width 2 --seed 3 --output "${dir}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  file(GLOB files "${dir}/*.${format}")
  list(LENGTH files count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 2)
    message(FATAL_ERROR "--format ${format} --answer gave ${status} (${err}) and ${files}")
  endif()
  string(LENGTH "${magic_${format}}" digits)
  math(EXPR bytes "${digits} / 2")
  foreach(file IN LISTS files)
    file(READ "${file}" start LIMIT ${bytes} HEX)
    if(NOT start STREQUAL magic_${format})
      message(FATAL_ERROR "${file} begins with ${start}, not ${magic_${format}}")
    endif()
  endforeach()
endforeach()
