// The private state of the solver modules, named here only so that the test hooks
// (testhooks.cpp) can put it back to its start-up values: each part is written and
// read by its own module alone.
#pragma once

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/refpoint.h"
#include "core/arel/arcontrib.h"
#include "core/arel/arel.h"
#include "core/arel/arinfl.h"
#include "core/arel/atinterp.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/culdis.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/numerics/matsolve.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/output/solfile.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/solver/arequations.h"
#include "core/solver/cuequations.h"
#include "core/solver/dbequations.h"
#include "core/solver/drequations.h"
#include "core/solver/iterate.h"
#include "core/solver/lsequations.h"
#include "core/solver/mlequations.h"
#include "core/solver/rfequations.h"
#include "core/solver/socoin.h"
#include "core/solver/solver.h"
#include "core/solver/wlequations.h"
#include "core/trace/vardens.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mlcptrans.h"
#include "core/varel/mldisch.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlreset.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace core {

// arequations.cpp
namespace detail::arequations {
// Recorded by ARPZC for ARROW; the ratios ARITERCHK keeps per kind.
struct ArEquations {
  int ARCPFIRST = 0;
  int ARCOLFIRST = 0;
  float ratio[3] = {0.0f, 0.0f, 0.0f};  // resistance, multi-resistance, leaky
};
extern ArEquations g_eq;
}  // namespace detail::arequations

// cuequations.cpp
namespace detail::cuequations {
// Recorded by CUPZC for CUROW.
struct CuEquations {
  int CUCPFIRST = 0;
  int CUCPLAST = -1;
};
extern CuEquations g_eq;
}  // namespace detail::cuequations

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
  double carried = 0.0;       // deviation carried by DBITERCHK
};
extern DbEquations g_eq;
}  // namespace detail::dbequations

// lsequations.cpp
namespace detail::lsequations {
// Recorded by LSPZC for LSROW.
struct LsEquations {
  int LSFIRSTCP = 0;   // the family's first control point
  int LSFIRSTCOL = 0;  // first column of its block
};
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
};
extern MlEquations g_eq;
}  // namespace detail::mlequations

// iterate.cpp
namespace detail::iterate {
extern LOGICAL g_iterr;
}  // namespace detail::iterate

// socoin.cpp
namespace detail::socoin {
extern SoFamily g_testFamilyAs;
}  // namespace detail::socoin

// solver.cpp
namespace detail::solver {
extern int g_blocksWanted;
extern const SoTestFamily* g_testFamily;
}  // namespace detail::solver

}  // namespace core
