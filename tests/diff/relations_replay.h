// Relation of the checker on recordings: a session recorded by the INPUT echo and the LOG
// replays whole, the lines the core refused included.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kReplayFamilies;

// A model of the family and lines the core refuses (an unknown command, a layer beyond the
// model's, a line past column 80, a place beyond the bound, a question not answered) beside a
// well whose discharge ends in column 80, typed or read from a command file with the echo and
// the LOG on: the echo replayed gives the session's heads, and the LOG holds every line the
// echo does.
void replayed(Checker& c, Rng& r);

}  // namespace diff
