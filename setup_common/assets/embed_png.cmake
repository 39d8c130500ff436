# Turns one binary file into a C++ source defining a byte array and its size in
# velva::setup, where setup_icons.cpp declares them.
# cmake -DINPUT=file.png -DOUTPUT=file.cpp -DNAME=symbol -P embed_png.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace velva::setup {\n"
  "extern const uint8_t ${NAME}[] = {\n${bytes}\n};\n"
  "extern const size_t ${NAME}_size = ${size};\n"
  "}  // namespace velva::setup\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
