# Every DLL that the executables import is one of the system's, so that
# each runs as the one file it is:
# cmake -DOBJDUMP=... -DEXECUTABLES="a.exe;b.exe" -P system_dlls.cmake
cmake_minimum_required(VERSION 3.25)
set(system
  advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll ole32.dll
  oleaut32.dll shell32.dll user32.dll uxtheme.dll version.dll ws2_32.dll)
foreach(exe IN LISTS EXECUTABLES)
  execute_process(COMMAND ${OBJDUMP} -p ${exe} RESULT_VARIABLE status OUTPUT_VARIABLE dump ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${exe} exited with ${status}: ${err}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
  if(NOT lines)
    message(FATAL_ERROR "${exe}: no imported DLL found in the dump")
  endif()
  set(others)
  foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(TOLOWER "${dll}" name)
    if(NOT name IN_LIST system)
      list(APPEND others ${dll})
    endif()
  endforeach()
  if(others)
    message(FATAL_ERROR "${exe} needs DLLs that are not the system's: ${others}")
  endif()
endforeach()
