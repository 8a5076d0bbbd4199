// Start values of the large static tables. An object of static storage duration is zero bytes
// before any constructor runs, so a table defined at namespace scope is built from ZeroStorage:
// that constructor writes only the start values that are not zero, and start-up touches no more of
// the table than those. Every other object of such a type (a copy aside) is built by the default
// constructor, which writes every field.
#pragma once

namespace core {

struct ZeroStorage {};
inline constexpr ZeroStorage kZeroStorage{};

}  // namespace core
