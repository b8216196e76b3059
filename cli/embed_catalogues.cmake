# Writes a C++ source that holds the compiled catalogues as bytes, so that
# mazegen is one file on every system:
# cmake -DOUT=catalogues.cpp -DLANGUAGES=en,... -DMO_DIR=dir -P embed_catalogues.cmake
# reads dir/LANGUAGE.mo for each language.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")
set(arrays "")
set(entries "")
foreach(language IN LISTS LANGUAGES)
  file(READ "${MO_DIR}/${language}.mo" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
  string(MAKE_C_IDENTIFIER "${language}" name)
  string(APPEND arrays "constexpr unsigned char catalogue_${name}[] = {\n    ${bytes}\n};\n")
  string(APPEND entries "    {\"${language}\", catalogue_${name}},\n")
endforeach()
if(entries STREQUAL "")
  set(table "std::span<const Catalogue> Catalogues() { return {}; }")
else()
  set(table "constexpr Catalogue catalogues[] = {\n${entries}};\n\n}  // namespace\n\nstd::span<const Catalogue> Catalogues() { return catalogues; }")
  set(arrays "namespace {\n\n${arrays}")
endif()
file(WRITE "${OUT}.new" "// Made by the build from the compiled catalogues of cli/po.
#include \"messages.h\"

namespace mazegen {

${arrays}
${table}

}  // namespace mazegen
")
# Rewritten only when it changes, so that mazegen is not compiled again.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
