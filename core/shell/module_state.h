// The private state of the shell modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include <cstdint>
#include <vector>

namespace core {

// modelcounter.cpp
namespace detail::modelcounter {
// Written by ADVANCEMODELCOUNTER; read by MODELCOUNTER.
extern std::uint64_t g_modelCounter;
}  // namespace detail::modelcounter

// binrec.cpp
namespace detail {
// Set only by tests; read by the main stream's integer items.
extern std::vector<std::int64_t>* g_intTrace;
// Set only by tests; read by the main stream's 64-bit real items.
extern std::vector<std::int64_t>* g_realTrace;
}  // namespace detail

// lines.cpp
namespace detail::lines {
// Written by holdLine and the line reader; read by the line reader and lineTyped.
extern bool g_held;
extern bool g_lineTyped;
extern bool g_fileEnded;
extern bool g_inQuestion;
}  // namespace detail::lines

}  // namespace core
