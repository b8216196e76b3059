# mazegen's language from each of the locale's variables and from --lang, on
# this system or under an emulator: every case's help is the one that
# --lang gives for its language, and so is a usage error's line; and a table
# of usage errors word for word in both languages.
# cmake [-DEMULATOR=wine] -DMAZEGEN=... -DSYSTEM_LANGUAGE=ja|en -DOUT=scratch -P mazegen_language.cmake
# SYSTEM_LANGUAGE: the language where no variable names a locale (Windows
# then asks for the user's interface language, English in a fresh Wine).
cmake_minimum_required(VERSION 3.25)
set(variables LANGUAGE LC_ALL LC_MESSAGES LANG)
set(unset "")
foreach(variable IN LISTS variables)
  list(APPEND unset --unset=${variable})
endforeach()

file(MAKE_DIRECTORY "${OUT}")

# mazegen with these settings and arguments; its exit status, standard output
# and standard error in <prefix>_status, _out and _err. The output goes
# through files: a pipe would stay open in a Wine server that the run starts,
# until it ends seconds later.
function(run_mazegen prefix settings)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${unset} ${settings} ${EMULATOR} "${MAZEGEN}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_FILE "${OUT}/out" ERROR_FILE "${OUT}/err")
  file(READ "${OUT}/out" out)
  file(READ "${OUT}/err" err)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  set(${prefix}_status "${status}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

# What --lang gives: the help, and the usage error of a width that is not a
# number, its own line and then where to look.
set(usage_ja "使い方: mazegen [オプション]\n")
set(usage_en "Usage: mazegen [options]\n")
set(look_ja "詳しくは mazegen --help\n")
set(look_en "See mazegen --help\n")
foreach(language ja en)
  run_mazegen(help "" --lang ${language} --help)
  string(FIND "${help_out}" "${usage_${language}}" at)
  if(NOT help_status EQUAL 0 OR NOT at EQUAL 0)
    message(FATAL_ERROR "--lang ${language} --help exited with ${help_status}:\n${help_out}${help_err}")
  endif()
  set(help_${language} "${help_out}")
  run_mazegen(error "" --width x --lang ${language})
  string(FIND "${error_err}" "\n" end)
  string(SUBSTRING "${error_err}" 0 ${end} line)
  if(NOT error_status EQUAL 2 OR NOT error_err STREQUAL "${line}\n${look_${language}}")
    message(FATAL_ERROR "--width x --lang ${language} exited with ${error_status}:\n${error_err}")
  endif()
  set(error_${language} "${error_err}")
endforeach()
if(help_ja STREQUAL help_en OR error_ja STREQUAL error_en)
  message(FATAL_ERROR "--lang ja and --lang en give the same texts:\n${help_ja}${error_ja}")
endif()

# Usage errors word for word in both languages, each in its two lines: the arguments (separated by
# commas), the Japanese line, the English line.
set(usage_errors
  "--bogus|不明なオプション '--bogus'|unknown option '--bogus'"
  "--width,2|--width: 2 は範囲外です（3～2184）|--width: 2 is out of range (3 to 2184)"
  "--height,abc|--height: 'abc' は整数ではありません|--height: 'abc' is not a whole number"
  "--color,zzzzzz|--color: 'zzzzzz' は 16 進の色 RRGGBB ではありません|--color: 'zzzzzz' is not a colour RRGGBB in hex"
  "--format,gif|--format: 'gif' は形式ではありません（wmf, svg, json, pdf, png）|--format: 'gif' is not a format (wmf, svg, json, pdf, png)"
  "--dpi,300|--dpi: --format png を指定したときだけ使えます|--dpi: only with --format png"
  "--answer=yes|--answer: 値は取りません|--answer: takes no value"
  "--output|--output: 値がありません|--output: missing value"
  "--lang,fr|--lang: 'fr' は言語ではありません（ja, en）|--lang: 'fr' is not a language (ja, en)"
)
set(failures "")
foreach(case IN LISTS usage_errors)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 arguments)
  string(REPLACE "," ";" arguments "${arguments}")
  list(GET parts 1 line_ja)
  list(GET parts 2 line_en)
  foreach(language ja en)
    # The language from the locale, so that --lang's own error is in it too.
    if(language STREQUAL "en")
      set(settings LANG=en_US.UTF-8)
    else()
      set(settings LANG=ja_JP.UTF-8)
    endif()
    run_mazegen(error "${settings}" ${arguments})
    if(NOT error_status EQUAL 2 OR NOT error_err STREQUAL "mazegen: ${line_${language}}\n${look_${language}}")
      string(APPEND failures "${arguments} (${language}) exited with ${error_status}:\n${error_err}\n")
    endif()
  endforeach()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()

# Each case: the expected language, then the variables (separated by commas),
# and --lang's value where given. C, POSIX and a language without a
# catalogue give Japanese.
set(cases
  "${SYSTEM_LANGUAGE}|"
  "ja|LANG=C"
  "ja|LANG=C.UTF-8"
  "ja|LANG=POSIX"
  "ja|LANG=ja_JP.UTF-8"
  "en|LANG=en_US.UTF-8"
  "en|LANG=en_GB"
  "ja|LANG=fr_FR.UTF-8"
  "en|LC_MESSAGES=en_US.UTF-8,LANG=ja_JP.UTF-8"
  "ja|LC_MESSAGES=ja_JP.UTF-8,LANG=en_US.UTF-8"
  "en|LC_ALL=en_US.UTF-8,LC_MESSAGES=ja_JP.UTF-8,LANG=ja_JP.UTF-8"
  "ja|LC_ALL=ja_JP.UTF-8,LC_MESSAGES=en_US.UTF-8,LANG=en_US.UTF-8"
  "ja|LC_ALL=C.UTF-8,LANG=en_US.UTF-8"
  "en|LANGUAGE=en,LANG=ja_JP.UTF-8"
  "en|LANGUAGE=fr:en,LC_ALL=ja_JP.UTF-8"
  "ja|LANGUAGE=ja:en,LANG=en_US.UTF-8"
  "ja|LANGUAGE=fr,LANG=fr_FR.UTF-8"
  "ja|LANGUAGE=en,LANG=C.UTF-8"
  "en|LANG=ja_JP.UTF-8|en"
  "ja|LANGUAGE=en,LANG=en_US.UTF-8|ja"
  "en|LC_ALL=C|en"
)
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(LENGTH parts count)
  list(GET parts 0 expected)
  set(settings "")
  set(lang "")
  if(count GREATER 1)
    list(GET parts 1 settings)
    string(REPLACE "," ";" settings "${settings}")
  endif()
  if(count GREATER 2)
    list(GET parts 2 language)
    set(lang --lang ${language})
  endif()
  run_mazegen(help "${settings}" ${lang} --help)
  run_mazegen(error "${settings}" --width x ${lang})
  if(NOT help_status EQUAL 0 OR NOT help_out STREQUAL help_${expected})
    string(APPEND failures "${case}: --help exited with ${help_status}, not the ${expected} help:\n${help_out}${help_err}\n")
  endif()
  if(NOT error_status EQUAL 2 OR NOT error_err STREQUAL error_${expected})
    string(APPEND failures "${case}: --width x exited with ${error_status}, not the ${expected} error:\n${error_err}\n")
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
