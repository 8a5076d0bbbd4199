// The private state of the arel modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

namespace core {

// aquitard.cpp
namespace detail::aquitard {
void clearTables();
}  // namespace detail::aquitard

// arel.cpp
namespace detail::arel {
void clearTable();
}  // namespace detail::arel

}  // namespace core
