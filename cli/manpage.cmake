# Writes the manual page mazegen.1, in English, from mazegen's own --help in
# English, so that the options are described in one place, the program's
# option table:
# cmake -DMAZEGEN=... -DVERSION=... -DOUT=.../mazegen.1 -P manpage.cmake
# The help's layout: a usage line, a description, a blank line, one line per
# option ("  --name VALUE   what it does", further lines of a description
# indented deeper), a blank line and closing notes.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${MAZEGEN}" --lang en --help RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mazegen --help exited with ${status}: ${err}")
endif()

# Text for roff: backslashes escaped, dashes of options as minus signs, no
# line starting with a control character.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|[ ([])--" "\\1\\\\-\\\\-" text "${text}")
  string(REGEX REPLACE "(^|[ ([])-([a-z])" "\\1\\\\-\\2" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(part head)
set(description "")
set(options "")
set(notes "")
foreach(line IN LISTS lines)
  if(part STREQUAL "head")
    if(line MATCHES "^Usage: ")
      continue()
    elseif(line STREQUAL "")
      set(part gap)
    else()
      roff_text(text "${line}")
      string(APPEND description "${text}\n")
    endif()
  elseif(line MATCHES "^  (-[^ ]+)( ([^ ]+))?  +(.*)$")
    set(part options)
    roff_text(name "${CMAKE_MATCH_1}")
    roff_text(text "${CMAKE_MATCH_4}")
    if(NOT CMAKE_MATCH_3 STREQUAL "")
      string(APPEND options ".TP\n.B ${name} \\fI${CMAKE_MATCH_3}\\fR\n${text}\n")
    else()
      string(APPEND options ".TP\n.B ${name}\n${text}\n")
    endif()
  elseif(part STREQUAL "options" AND line MATCHES "^   +(.*)$")
    roff_text(text "${CMAKE_MATCH_1}")
    string(APPEND options "${text}\n")
  elseif(NOT line STREQUAL "" AND NOT part STREQUAL "head")
    set(part notes)
    roff_text(text "${line}")
    string(APPEND notes "${text}\n.br\n")
  endif()
endforeach()
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in mazegen --help:\n${help}")
endif()

# The date of the sources where the build gives one (SOURCE_DATE_EPOCH).
string(TIMESTAMP date "%Y-%m-%d" UTC)
file(WRITE "${OUT}" ".TH MAZEGEN 1 ${date} \"mazemaker ${VERSION}\" \"User Commands\"
.nh
.ad l
.SH NAME
mazegen \\- make random perfect mazes as picture files
.SH SYNOPSIS
.B mazegen
[\\fIoptions\\fR]
.SH DESCRIPTION
${description}.PP
Each maze has exactly one path between any two cells, with the entrance at
the top left and the exit at the bottom right. Every maze goes into a file of
its own in the output folder, and
.B mazegen
prints its message of completion (in Japanese) when all are written. Without
.BR \\-\\-seed ,
the generator is seeded from the clock, so every run makes new mazes.
.PP
The window
.BR mazemaker ,
beside
.B mazegen
in the same folder, makes the same mazes into the folder that holds it.
.SH OPTIONS
${options}.SH EXIT STATUS
.TP
.B 0
All files were written (none with a count of 0), or the help or the version
was shown.
.TP
.B 1
A file could not be created or written, or the messages could not be
written to standard output; the error, with the system's reason, is on
standard error. The files written before it stay.
.TP
.B 2
An argument was not understood, or a text option's value was not UTF-8 or
held a control character or a noncharacter: standard error names the option
and the reason in one line, then points to
.B mazegen \\-\\-help
for more; nothing was written.
.SH FILES
${notes}A later run in the same second replaces files of the same names.
.SH EXAMPLE
Five 40 \\(mu 30 mazes with dark blue walls into \\fI~/mazes\\fR:
.PP
.nf
.RS
mazegen \\-\\-width 40 \\-\\-height 30 \\-\\-count 5 \\-\\-color 1f3a93 \\-\\-output ~/mazes
.RE
.fi
")
