// The automatic well-area family's store: the system being pushed, the settings, the element
// table, the side lists per layer, the evaluation tables of one side, the generation's per-side
// work tables, and the run-time side coefficient storage.
#pragma once

#include <cstdint>
#include <vector>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"
#include "core/warel/maqeigen.h"

namespace core {

inline constexpr int MAXWAREL = 1000;       // elements
inline constexpr int MAXWABND = 6;          // boundaries (and layers)
inline constexpr int MAXWAELSIDES = 2000;   // side positions of one polygon in the generation
inline constexpr int MAXWABNDSIDES = 1000;  // sides per layer list
inline constexpr int MAXWAPERSYSTEM = 4;    // aquifers of one system
inline constexpr int MAXWANEAR = 25;        // NTNEAR at most
inline constexpr int MAXWAFAR = 50;         // NTFAR at most
inline constexpr int WASERIESLEN = 14;      // terms of a side function's series
inline constexpr double WATWOPI = 6.283185307179586;

// System being pushed; index b = boundary 1..6.
struct WaSystem {
  std::int32_t IPOLBND[MAXWABND + 1];
  double THKSYS[MAXWABND + 1];
  double CONDSYS[MAXWABND + 1];
  double RESBND[MAXWABND + 1];
  double RESTYPED[MAXWABND + 1];  // the resistance typed for boundary b; -1: the aquitard data's
  double EIGVAL[MAXWABND + 1];
  Mat44 WAFLOWTOP;  // (aquifer row, mode)
  Mat44 WAFLOWBOT;
};

struct WaSettings {
  LOGICAL LRESAUTO;
  LOGICAL LRESAUTOBND[MAXWABND + 1];
  double RESGIVBND[MAXWABND + 1];
  LOGICAL LWAMANUAL;
  std::int32_t NTNEAR, NTFAR;
  double WAGENFACTOR;
  std::int32_t NWAREL;
  double RFARSIDE;
  double WATOL;
  LOGICAL LWACHANGED;
  LOGICAL LWAGENFAILED;  // the last generation was aborted: the family contributes nothing
  // Drawing switches of the WELL-AREL module: on, top boundary, bottom boundary, reach circles.
  LOGICAL LWADRAW, LWADRAWTOP, LWADRAWBOT, LWADRAWCIRC;
};

// Element table, index k = 1..NWAREL.
struct WaElements {
  LOGICAL LWATOP[MAXWAREL + 1];
  double WALAMBDA[MAXWAREL + 1];
  LOGICAL LWAINPOLY[MAXWAREL + 1];
  double WACOEF[MAXWAREL + 1];
  cdouble WAZWELL[MAXWAREL + 1];
  double WAQWELL[MAXWAREL + 1];
  double WARWELL[MAXWAREL + 1];
  std::int32_t WAIBND[MAXWAREL + 1];
  std::int32_t WAIPOL[MAXWAREL + 1];
  std::int32_t WALAYWELL[MAXWAREL + 1];
  LOGICAL LWASIDENEAR[MAXWAREL + 1];
  double WASIDEFAC[MAXWAREL + 1];
  LabelText WALABEL[MAXWAREL + 1];
  // The resistance typed for the element's boundary (RESTYPED when it was added), so the GUI
  // keeps it; -1 where the aquitard data give the resistance.
  double WARESTYPED[MAXWAREL + 1];
};

// Side lists per layer: side numbers within the polygon service's side group L.
struct WaSideLists {
  std::int32_t NSIDEBND[MAXWABND + 1];
  std::int32_t ISIDEBND[MAXWABND + 1][MAXWABNDSIDES + 1];
};

// One side's coefficients, filled by WASIDEFETCH (index from 0).
struct WaEval {
  cdouble near1[MAXWANEAR + 1];
  cdouble near2[MAXWANEAR];
  cdouble far[MAXWAFAR];
  double sinkStart, sinkEnd;
  LOGICAL hasStart, hasEnd;
  std::int32_t WACURSIDE, WACURELEM;
};

// The generation's work tables of the element being set up (side positions 1..WANSIDES) and the
// intermediate sets of the last side series.
struct WaSideWork {
  LOGICAL WASIDEACT[MAXWAELSIDES + 1]{};
  double WASIDET1[MAXWAELSIDES + 1]{}, WASIDET2[MAXWAELSIDES + 1]{};
  cdouble WASIDEZA[MAXWAELSIDES + 1]{}, WASIDEZB[MAXWAELSIDES + 1]{};
  cdouble WASIDEZW[MAXWAELSIDES + 1]{};
  double WASIDEDIST[MAXWAELSIDES + 1]{}, WASIDEALPHA[MAXWAELSIDES + 1]{};
  cdouble WASIDES1[MAXWAELSIDES + 1][WASERIESLEN]{};
  cdouble WASIDES2[MAXWAELSIDES + 1][WASERIESLEN]{};
  double WASIDECONST[MAXWAELSIDES + 1]{};
  std::int32_t WANSIDES{}, WALASTSIDE{};
  double WACLOSE{};
  double Q1[7]{}, Q2[7]{}, Q3[7]{}, Q4[7]{};
  double A[13]{}, B[13]{};
  cdouble G{}, GBAR{};
  double E[14]{}, F[14]{};
  double H[13]{};
  double b[14]{}, c[14]{};
};

// Side coefficient storage, sized for NS registered sides at allocation.
struct WaSideStore {
  std::vector<cdouble> near1, near2, far;
  std::vector<double> sinkStart, sinkEnd;
  std::vector<LOGICAL> hasStart, hasEnd;
  std::int32_t len1, len2, len3, NS;
  bool allocated;
};

// Written by the push routines and WELL-AREL; read by WAADDWELL.
extern constinit WaSystem WASYSTEM;
// Written by WELL-AREL, the push, the generation, resets and files; read by the sums and check.
extern constinit WaSettings WASETTINGS;
// Written by the push routines, the generation and the files; read by the sums, layout and check.
extern constinit WaElements WAELEMENTS;
// Written by the generation, the resets and the files; read by the sums, layout and check.
extern constinit WaSideLists WASIDELISTS;
// Overwritten by WASIDEFETCH at every side and by the generation's fit; read by the side terms.
extern constinit WaEval WAEVAL;
// Written by the generation, the resets and the files; read by the side series and the store.
extern constinit WaSideWork WASIDEWORK;
// Written by the side store (WASIDEADD, WASIDEIO, allocation); read by WASIDEFETCH.
extern constinit WaSideStore WASIDESTORE;

// First entries of side s's blocks in the three coefficient arrays (1-based).
int WANEAR1START(int s);
int WANEAR2START(int s);
int WAFARSTART(int s);

// Sizes the seven arrays for BNNSIDESTOTAL() sides, zeroed; status 0, or 1 after the two
// insufficient-memory lines.
void WASIDEALLOC(int& status);
// Releases the arrays; status 1 when they were not allocated.
void WASIDEFREE(int& status);
void WASIDEFETCH(int s);
// Kinds 1..3 add (add true) or subtract n values into the real (part 1) or imaginary part of
// side s's block; kind 4 accumulates the end sinks of side WACURSIDE of element WACURELEM.
void WASIDEADD(int kind, int s, const double* values, int n, int part, LOGICAL add);
// Solution-file transfer of the seven arrays; reading re-allocates for BNNSIDESTOTAL() sides.
void WASIDEIO(int unit, int mode, int& status);
// WACOEF(WACURELEM) times the side function of side WACURSIDE at the local coordinate Z.
void WASIDEVALUE(cdouble& result, const cdouble& Z);

}  // namespace core
