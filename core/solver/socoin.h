// The coinciding-control-point check: control points closer than the coincidence distance whose
// conditions prescribe the same quantity in the same place make the system singular. The check
// collects the control points layer by layer, reports every conflicting pair on the errors
// channel and keeps up to MAXCOINPT points per layer for the layout markers (SOLAYOUT).
//
// Its switch, distance and flags live in SOLVCOM and ITERCOM (core/solver/solver.h): the check
// runs only while LCOINON is set; a COINDIST of exactly -1 is replaced by the window diagonal
// times COINFACT; every run clears LCOINCHK(0) and leaves LCOINFOUND set when it found a conflict.
#pragma once

#include "core/solver/contract.h"
#include "core/solver/solver.h"
#include "core/shell/text.h"

namespace core {

// Runs the check with the solver's equation arrays, which it refills layer by layer (their
// former contents are lost). True when at least one pair of conditions conflicts.
LOGICAL SOCOIN(SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoReals AUXCPR1, SoPoints ZCP2,
               SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2, SoInts KINDCP, SoInts AUXCPI,
               SoInts BLKCP, SoInts BLKEQ);

}  // namespace core
