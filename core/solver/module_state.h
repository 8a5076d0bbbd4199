// The private state of the solver modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/curel/cudata.h"
#include "core/elements/doublets.h"
#include "core/solver/solver.h"

#include <cstdint>
#include <vector>

namespace core {

// arequations.cpp
namespace detail::arequations {
// Recorded by ARPZC for ARROW; the ratios ARITERCHK keeps per kind.
struct ArEquations {
  int ARCPFIRST = 0;
  int ARCOLFIRST = 0;
  float ratio[3] = {0.0f, 0.0f, 0.0f};  // resistance, multi-resistance, leaky
};
// Written by ARPZC and ARITERCHK; read by ARROW and ARITERRESET.
extern ArEquations g_eq;
}  // namespace detail::arequations

// cuequations.cpp
namespace detail::cuequations {
// Recorded by CUPZC for CUROW.
struct CuEquations {
  int CUCPFIRST = 0;
  int CUCPLAST = -1;
  // Per control point of a resistance string (1-based), the linearised law of the last known
  // values: the potential asked for at the string's own head (lin) and the factor of the
  // leakage (fac, resistance times transmissivity); fac 0 where no law was recorded.
  std::vector<double> lin, fac;
  // Per drain string, the head its condition was last taken about (soHeadPair) and whether a
  // point of it needs the iteration for it.
  double heldHead[CUMAXSTR + 1] = {};
  bool heldIterate[CUMAXSTR + 1] = {};
};
// Written by CUPZC and CUKNOWN; read by CUROW, CUITERCHK and the control-point lookups.
extern CuEquations g_eq;
}  // namespace detail::cuequations

// cuconditions.cpp
namespace detail::cuconditions {
// The corners of one layer's property polygons, kept for the model counter they were read at
// (layer 0: none kept).
struct CornerCache {
  std::vector<cdouble> corners;
  int layer = 0;
  std::uint64_t stamp = 0;
};
// Written and read by the strings' condition check (polygonCorners); cleared by its reset.
extern CornerCache g_corners;
}  // namespace detail::cuconditions

// dbequations.cpp
namespace detail::dbequations {
inline constexpr int kMaxPoints = MAXDB * MAXDBCP;
// Family arrays of the last DBPZC, one entry per doublet control point (1-based).
struct DbEquations {
  double K[kMaxPoints + 1];   // potential of side 1 at the linearisation
  double T1[kMaxPoints + 1];  // transmissivity of side 1
  double F[kMaxPoints + 1];   // offset of the linearised condition
  int first = 1, last = 0;    // the family's control points in the solver's arrays
  int ownFirst[MAXDB + 1];    // each doublet's own control points
  int ownLast[MAXDB + 1];
};
// Written by DBPZC; read by DBKNOWN and DBROW.
extern DbEquations g_eq;
}  // namespace detail::dbequations

// lsequations.cpp
namespace detail::lsequations {
// Recorded by LSPZC for LSROW.
struct LsEquations {
  int LSFIRSTCP = 0;   // the family's first control point
  int LSFIRSTCOL = 0;  // first column of its block
};
// Written by LSPZC; read by LSROW.
extern LsEquations g_eq;
}  // namespace detail::lsequations

// mlequations.cpp
namespace detail::mlequations {
// Recorded by MLPZC for the other members of the solve; the ratios MLITERCHK keeps per kind.
struct MlEquations {
  int MLCPFIRST = 0, MLCPLASTHD = 0, MLCPFIRSTSTOR = 0, MLCPLAST = 0;
  double ratio[4] = {0.0, 0.0, 0.0, 0.0};  // resistance, multi-resistance, leaky, storage
  // Family rows (from MLCPFIRST) that are measured points of a parameter-estimation contour.
  bool paRow[MAXCP + 1] = {};
  // Family rows of resistance and multi-resistance points that the solution leaves dry: the
  // law's leakage at the base, a row of the family's own kind.
  bool dryRow[MAXCP + 1] = {};
};
// Written by MLPZC and MLITERCHK; read by MLROW and MLITERRESET.
extern MlEquations g_eq;
}  // namespace detail::mlequations

// iterate.cpp
namespace detail::iterate {
// Written and read by ITERATE alone.
extern LOGICAL g_iterr;
// The accuracy and maximum a solve command read before it changed anything: written by
// ITERREADPARAMETERS, put in force by each ITERATE of the command.
struct IterParameters {
  double accuracy = 0.05;
  bool hasMaximum = false;  // without one ITMAX keeps its value
  std::int32_t maximum = 0;
};
extern IterParameters g_read;
}  // namespace detail::iterate

// socoin.cpp
namespace detail::socoin {
// Set only by tests; read by SOCOIN's family of an element.
extern SoFamily g_testFamilyAs;
}  // namespace detail::socoin

// solver.cpp
namespace detail::solver {
// Written by the block collection; read by soBlocksWanted.
extern int g_blocksWanted;
// Written by SOLUT when it succeeds; read by soLastSolution.
extern int g_solvedNeq;
extern const SoFamilies kModelFamilies;  // the model's family lists, which SOFAMILIES starts at
// What the reference pre-solve changes, as it was before it ran: a solve command refused before
// its first solve puts it back.
struct PresolveUndo {
  bool armed = false;  // the pre-solve ran and no solve has succeeded since
  double RFCONST[nRfMxL + 1] = {};
  double AQPOLYCONST[MAXAQPOLY + 1] = {};
  int NDB = 0;
  cdouble DBZCP[MAXDB + 1][MAXDBCP + 1] = {};
  double DBSIDE[MAXDB + 1][NDBSIDE] = {};
  LOGICAL DBREADY[MAXDB + 1] = {};
};
// Written by SOSOLVE; read by soUndoPresolve, disarmed by a solve that succeeds.
extern PresolveUndo g_presolve;
}  // namespace detail::solver

}  // namespace core
