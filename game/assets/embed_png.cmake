# Turns one binary file into a C++ source defining a byte array and its size in
# velva::game, where card_assets.cpp declares them.
# cmake -DINPUT=file.png -DOUTPUT=file.cpp -DNAME=symbol -P embed_png.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace velva::game {\n"
  "extern const uint8_t ${NAME}[] = {\n${bytes}\n};\n"
  "extern const size_t ${NAME}_size = ${size};\n"
  "}  // namespace velva::game\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
