// Head conditions that no solution can meet together: two canals of different heads that cross
// or touch, or that drains touching both join (a drain has one level), head line-sinks that
// cross a head line-sink or a canal of another head, and a head well whose screen lies on a head
// line-sink, a canal or a curvilinear head string of another head, or on a resistance or
// multi-resistance line-sink of another head whose bed resists less than the aquifer beside it
// (to the solve such a line-sink holds its head as a head line-sink does).
// The heads on both sides of such a meeting point are prescribed and differ, so the system has
// no answer there and a solve would give heads without meaning; the solve is refused instead.
#pragma once

namespace core {

// Checks every layer in use; each contradiction goes to the errors channel with both elements
// named (their numbers as CHECK lists them), where they meet and their heads. True when one
// was found.
bool soHeadContradictions();

}  // namespace core
