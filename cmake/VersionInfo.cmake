# maze_version_info(target description): a VERSIONINFO resource in the
# target's executable, with the version of project(), so that Windows shows
# the product and its version in the file's properties.
function(maze_version_info target description)
  set(MAZE_FILE_DESCRIPTION "${description}")
  set(MAZE_INTERNAL_NAME "${target}")
  set(MAZE_ORIGINAL_FILENAME "${target}.exe")
  # FILEVERSION takes four numbers: major, minor, patch, tweak.
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(LENGTH numbers n)
  while(n LESS 4)
    list(APPEND numbers 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(JOIN numbers "," MAZE_VERSION_COMMAS)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/versioninfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
