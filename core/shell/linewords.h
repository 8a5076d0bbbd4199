// Where the words of a line and its comment begin, as TOKENIZE (core/shell/tokens.h) reads the
// line before packing it: words are parted by its separators, and a '*' or ';' where a word
// would begin opens a comment; inside a word they are its characters.
#pragma once

#include <string_view>

namespace core {

// Column (1-based) of the first word of line; 0 when it has none.
int firstWordColumn(std::string_view line);
// Column (1-based) where a comment opens in line; 0 when none does.
int commentColumn(std::string_view line);

}  // namespace core
