// The private state of the shell modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include <cstdint>
#include <vector>

namespace core {

// modelcounter.cpp
namespace detail::modelcounter {
extern std::uint64_t g_modelCounter;
}  // namespace detail::modelcounter

// binrec.cpp
namespace detail {
// While set, the main stream's integer items append their file offsets here.
extern std::vector<std::int64_t>* g_intTrace;
}  // namespace detail

}  // namespace core
