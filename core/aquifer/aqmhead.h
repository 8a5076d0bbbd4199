// Measured heads: observed heads at points of a layer, grouped into measured-head polygons (one
// per visit of the AQUIFER module's MHEAD level, outlined by the keyed polygon selected then),
// and the measured-head surface of each polygon: a constant plus a sum of radial basis functions
// phi_i(z) = sqrt(|z - z_i|^2 + s) centred at its points, fitted through every measured head.
//
// The tables live for the whole run; no reset clears them (a solution file replaces them).
// Tables are indexed from 1 (entry 0 unused).
#pragma once

#include <cstdint>
#include <span>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"
#include "core/shell/zerostart.h"

namespace core {

inline constexpr int MAXMH = 4000;      // measured heads
inline constexpr int MAXMHPOLY = 100;   // measured-head polygons
inline constexpr int MAXMHLAYERS = 6;

struct AqMheadData {
  std::int32_t NMH;
  std::int32_t NMHPOLY;
  std::int32_t MHLAYERCOUNT[MAXMHLAYERS + 1];
  std::int32_t MHLIST[MAXMHLAYERS + 1][MAXMH + 1];  // [layer][i] measured heads in entry order
  std::int32_t MHPOLY[MAXMH + 1];                   // measured-head polygon of each head
  cdouble MHPOS[MAXMH + 1];
  double MHHEAD[MAXMH + 1];
  double MHDELTA[MAXMH + 1];  // delta current at entry; kept for the solution file only
  LabelText MHLABEL[MAXMH + 1];
  double MHCOEF[MAXMH + 1];
  std::int32_t MHPOLYBN[MAXMHPOLY + 1];     // keyed polygon; 0 = the infinite aquifer
  std::int32_t MHPOLYLAYER[MAXMHPOLY + 1];
  double MHPOLYCONST[MAXMHPOLY + 1];
  std::int32_t MHPOLYNPT[MAXMHPOLY + 1];
  std::int32_t MHPOLYLIST[MAXMHPOLY + 1][MAXMH + 1];  // [k][i] heads of polygon k
  double MHSHAPE;  // shape parameter s; no command sets it

  AqMheadData();
  explicit constexpr AqMheadData(ZeroStorage);  // the static table (core/shell/zerostart.h)
};
// Written by the measured-head input and fit, resets and files; read by its potential and layout.
extern constinit AqMheadData AQMHEADDATA;

// The MHEAD level of the AQUIFER module for one new measured-head polygon in the layer, outlined
// by keyed polygon bnPoly; each point takes delta, which the level's DELTA command sets. Returns
// the keyword position of the module command that ended the level (0 when that line is to be
// reported by the module's prompt), or -1 when the module just prompts again.
int AQMHEADINPUT(int layer, int bnPoly, double& delta);

// Fits every measured-head polygon of every layer in use with MATSOLVE, using work and the four
// vectors as its elimination storage. A polygon of more than maxEquations - 1 points is not
// fitted (with a message), nor are the later polygons of its layer; overflow is then 1, and it
// stays 1 for the rest of the call. A failed elimination leaves the polygon's fit as it was.
void AQSOLVEMHEAD(std::span<double> work, int maxEquations, std::span<double> row,
                  std::span<double> rowBuf, std::span<int> colAtPos, std::span<int> posOfCol,
                  int& overflow);

// The measured-head surface of the layer at z: the fitted constants of the polygons containing z
// plus the basis functions of their points; 0 without measured heads.
double AQMHEADPOT(int layer, const cdouble& z);

}  // namespace core
