// Trace settings: the module-wide record that every part of the tracer reads (step lengths and
// their window fractions, direction, end conditions, looping test, markers, point listing,
// retardation and transport), with the small services built on it.
//
// Reals are single precision, switches core logicals, counts 32-bit integers. The record is in
// storage order; the unused words are kept in place.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

struct TrData {
  float MAXSTEP;       // maximum step length (world units)
  float MINSTEP;       // minimum step length
  float NEIGHBORHOOD;  // default element width near line elements
  float MAXSTEPFAC;    // the three lengths as fractions of the window diagonal
  float MINSTEPFAC;
  float NEIGHBORFAC;
  float INCREASE;  // step growth factor
  float DECREASE;  // step shrink factor
  LOGICAL LFORWARD;  // true: forward in time
  LOGICAL LUSERMAXSTEP;
  LOGICAL LUSERMINSTEP;
  LOGICAL LUSERNEIGHBOR;
  LOGICAL LMINVEL;  // end conditions: minimum velocity, maximum distance, maximum time,
  LOGICAL LMAXDIST; // minimum head
  LOGICAL LMAXTIME;
  LOGICAL LMINHEAD;
  float MINVEL;
  float MAXDIST;
  float MAXTIME;
  float MINHEAD;
  std::int32_t LOOPSTEPS;  // steps in one layer before the looping test
  float LOOPDIST;
  float LOOPDISTFAC;
  LOGICAL LUSERLOOPDIST;
  LOGICAL LTIMEMARK;
  LOGICAL LCONCMARK;
  float MARKINTERVAL;
  float MARKSIZEFAC;
  LOGICAL LWRITE;  // point listing
  float WRITEINTERVAL;
  std::int32_t UNUSED1[2];
  LOGICAL LRETARD;
  float RETLAYER[7];  // [1..6]
  float RETBED[6];    // [1..5], bed j between layers j and j + 1
  float CONC0;        // initial concentration
  LOGICAL LDECAY;
  float DECAY;        // first-order rate
  std::int32_t UNUSED2[2];
  LOGICAL LCURSOR;  // points from the GUI's results tool
  TrData();         // the values at program start
  explicit constexpr TrData(ZeroStorage);  // the static table, the same values as a constant
};
// Written by the TRACE menus, the cursor switch and the convection; read by the tracer.
extern constinit TrData TRDATA;

// Writes the defaults; the four lengths and the cursor flag stay.
void TRRESET();
// The direction switch.
LOGICAL LFTRFORWARD();
// 0.01 x MINSTEP, a pure number (a fraction of a radius or width).
float TRWIDTHTOL();
// c0 exp(decay (t0 - t)); an exponent above 40 is capped with a two-line error message.
float TRDECAY(float c0, float t, float t0);
// Each length whose user switch is off: PLWINDIST of its fraction.
void TRSETDEFSTEPS();

}  // namespace core
