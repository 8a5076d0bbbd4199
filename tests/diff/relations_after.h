// Relations of the checker on what follows a solve: module visits, an edit solved again, the
// Solve dialog's commands and a solution file altered in one item, each against a fresh solve of
// the same model.
#pragma once

#include <string>
#include <vector>

#include "tests/diff/model.h"
#include "tests/diff/relations_more.h"

namespace diff {

extern const std::vector<std::string> kAfterFamilies;

// A model of the family solved with superblocks on, then: a visit to every module and RETU (and
// DELE); a well added and the model solved again; another time and the model solved again (a
// fresh solve's first iteration); ZSOL as the Solve dialog sends it; the solution saved, one
// item of its superblock series altered and read back. Each form's heads against those of a
// fresh run that solves the same model once.
void afterSolve(Checker& c, Rng& r);

extern const std::vector<std::string> kRefusedFamilies;

// A model of the family (beside a property polygon on one draw in two) solved, then solve
// commands refused for their parameters (ZSOL, ITER, REIT, TSOL), READ of a missing file and of
// a file cut short, and every solve command failing on two head wells of different heads at one
// point: after each, the time, the heads and the solution file are those of the solve, and no
// step's file is written.
void refusedSolves(Checker& c, Rng& r);

}  // namespace diff
