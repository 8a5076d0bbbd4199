# Writes a C++ source that holds the bytes of INPUT as aem::SYMBOL and aem::SYMBOLSize.
# cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
     "// Generated from ${INPUT}; do not edit.\n"
     "namespace aem {\n"
     "extern const unsigned char ${SYMBOL}[];\n"
     "extern const unsigned int ${SYMBOL}Size;\n"
     "const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
     "const unsigned int ${SYMBOL}Size = ${size};\n"
     "}  // namespace aem\n")
