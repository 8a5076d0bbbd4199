// Start values of the large static tables. An object of static storage duration is zero bytes
// before any constructor runs, so a table defined at namespace scope is built from ZeroStorage by
// a constexpr constructor that names every field and writes only the start values that are not
// zero: the table is constant-initialized (constinit), its start values are in the program image
// and start-up writes none of it. Every other object of such a type (a copy aside) is built by
// the default constructor, which writes every field.
#pragma once

namespace core {

struct ZeroStorage {};
inline constexpr ZeroStorage kZeroStorage{};

}  // namespace core
