/*
 * Holds the shared state of the well-area family and the per-side coefficient storage. WASIDEALLOC
 * sizes that storage from the current sides and expansion orders; WASIDEADD then adds or subtracts
 * contributions, and WASIDEFETCH copies one side into WAEVAL for evaluation. Sides count from 1
 * while the arrays count from 0, and the allocated flag guards access. WASIDEIO moves the same
 * arrays to and from the solution file.
 */
#include "core/warel/wastore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/aquifer/bnmarks.h"
#include "core/numerics/cmap.h"
#include "core/output/plotwin.h"
#include "core/output/solsections.h"
#include "core/shell/binrec.h"
#include "core/shell/lines.h"
#include "core/warel/module_state.h"
#include "core/warel/wagenerate.h"

namespace core {

using namespace detail::wastore;

// Constant initialization sets these before any dynamic initializer runs, so start-up code
// elsewhere can use them in any order.
constinit WaSystem WASYSTEM{};
constinit WaSettings WASETTINGS = settingsAtStart();
constinit WaElements WAELEMENTS{};
constinit WaSideLists WASIDELISTS{};
constinit WaEval WAEVAL{};
constinit WaSideWork WASIDEWORK;
constinit WaSideStore WASIDESTORE{};

namespace detail::wastore {
void releaseArrays() {
  WaSideStore& st = WASIDESTORE;
  st.near1 = {};
  st.near2 = {};
  st.far = {};
  st.sinkStart = {};
  st.sinkEnd = {};
  st.hasStart = {};
  st.hasEnd = {};
  st.allocated = false;
}

// The seven arrays sized by the lengths in st, zeroed; throws std::bad_alloc when memory is short.
void fillSideArrays(WaSideStore& st, int ns) {
  st.near1.assign(st.len1, cdouble{});
  st.near2.assign(st.len2, cdouble{});
  st.far.assign(st.len3, cdouble{});
  st.sinkStart.assign(ns, 0.0);
  st.sinkEnd.assign(ns, 0.0);
  st.hasStart.assign(ns, LFALSE);
  st.hasEnd.assign(ns, LFALSE);
}
// allocateArrays fills the arrays through this pointer, so another filler can be put in its place.
// It must report a shortage by std::bad_alloc, the one exception caught there.
SideArrayFill g_fillSideArrays = fillSideArrays;
}  // namespace detail::wastore

namespace {

// The seven arrays for ns sides, zeroed; false (and nothing allocated) when memory is short.
bool allocateArrays(int ns) {
  WaSideStore& st = WASIDESTORE;
  const WaSettings& s = WASETTINGS;
  // The old arrays go first, so their contents are lost even if the new allocation fails.
  releaseArrays();
  st.NS = ns;
  // near1 holds one more term per side than near2. With 4 sides, NTNEAR = 10 and NTFAR = 15 the
  // lengths are 44, 40 and 60.
  st.len1 = ns * (s.NTNEAR + 1);
  st.len2 = ns * s.NTNEAR;
  st.len3 = ns * s.NTFAR;
  try {
    g_fillSideArrays(st, ns);
  } catch (const std::bad_alloc&) {
    releaseArrays();
    writeLines(3, {"+++ERROR: REQUIRED STORAGE COULD NOT BE ALLOCATED", "INSUFFICIENT MEMORY+++"});
    return false;
  }
  st.allocated = true;
  return true;
}

}  // namespace

// The start positions count from 1: with NTNEAR = 10, side 2 starts at 12 in near1 and 11 in
// near2. They use the current orders, so a change of NTNEAR or NTFAR calls for a new allocation
// before the next access.
int WANEAR1START(int s) { return (s - 1) * (WASETTINGS.NTNEAR + 1) + 1; }
int WANEAR2START(int s) { return (s - 1) * WASETTINGS.NTNEAR + 1; }
int WAFARSTART(int s) { return (s - 1) * WASETTINGS.NTFAR + 1; }

void WASIDEALLOC(int& status) { status = allocateArrays(BNNSIDESTOTAL()) ? 0 : 1; }

void WASIDEFREE(int& status) {
  status = WASIDESTORE.allocated ? 0 : 1;
  releaseArrays();
}

void WASIDEFETCH(int s) {
  const WaSideStore& st = WASIDESTORE;
  const WaSettings& set = WASETTINGS;
  WaEval& ev = WAEVAL;
  // On this return WAEVAL still holds the side fetched before.
  if (!st.allocated || s < 1 || s > st.NS) return;
  std::copy_n(st.near1.begin() + (WANEAR1START(s) - 1), set.NTNEAR + 1, ev.near1);
  std::copy_n(st.near2.begin() + (WANEAR2START(s) - 1), set.NTNEAR, ev.near2);
  std::copy_n(st.far.begin() + (WAFARSTART(s) - 1), set.NTFAR, ev.far);
  ev.sinkStart = st.sinkStart[s - 1];
  ev.sinkEnd = st.sinkEnd[s - 1];
  ev.hasStart = st.hasStart[s - 1];
  ev.hasEnd = st.hasEnd[s - 1];
}

void WASIDEADD(int kind, int s, const double* values, int n, int part, LOGICAL add) {
  WaSideStore& st = WASIDESTORE;
  if (!st.allocated || s < 1 || s > st.NS) return;
  // Subtracting the same values takes an earlier contribution out again, apart from rounding.
  const double sign = isTrue(add) ? 1.0 : -1.0;
  cdouble* block = nullptr;
  switch (kind) {
    case 1: block = &st.near1[WANEAR1START(s) - 1]; break;
    case 2: block = &st.near2[WANEAR2START(s) - 1]; break;
    case 3: block = &st.far[WAFARSTART(s) - 1]; break;
    // The end sinks ignore values, n and part. They are evaluated from the current element and
    // working side p, while s is the side's place in the storage; the two indices are separate.
    // The flags are only ever set here, also when subtracting.
    case 4: {
      const WaSideWork& w = WASIDEWORK;
      const int p = WAEVAL.WACURSIDE;
      cdouble v;
      if (w.WASIDET1[p] > -1.0) {
        st.hasStart[s - 1] = LTRUE;
        WASIDEVALUE(v, {-1.0, 0.0});
        st.sinkStart[s - 1] += sign * v.imag();
      }
      // The last side gets an end sink even where its range runs to the full end at 1.
      if (w.WASIDET2[p] < 1.0 || p == w.WALASTSIDE) {
        st.hasEnd[s - 1] = LTRUE;
        WASIDEVALUE(v, {1.0, 0.0});
        st.sinkEnd[s - 1] += sign * v.imag();
      }
      return;
    }
    default: return;
  }
  // The caller must keep n within the block of side s; more values would run into the next side's
  // coefficients.
  for (int i = 0; i < n; ++i) {
    if (part == 1) block[i] += cdouble{sign * values[i], 0.0};
    else block[i] += cdouble{0.0, sign * values[i]};
  }
}

void WASIDEIO(int unit, int mode, int& status) {
  WaSideStore& st = WASIDESTORE;
  // The file carries no lengths, so a reader must allocate from its own sides and orders before
  // the arrays can be read.
  if (mode == BIN_READ) {
    if (!allocateArrays(BNNSIDESTOTAL())) {
      status = -2;
      return;
    }
  }
  if (!st.allocated) {
    // Released storage writes zeros of the lengths a reader allocates for the current sides.
    const int ns = BNNSIDESTOTAL();
    const int n1 = ns * (WASETTINGS.NTNEAR + 1), n2 = ns * WASETTINGS.NTNEAR,
              n3 = ns * WASETTINGS.NTFAR;
    cdouble zc{};
    double zr = 0.0;
    LOGICAL zl = LFALSE;
    // Totals follow the order of the seven arrays below: complex terms first, then two sink values
    // and two flags per side. For 4 sides with orders 10 and 15 that is 144, 8 and 8 items.
    for (int i = 0; i < n1 + n2 + n3 && status == 0; ++i) IOBIN16A(&zc, 1, unit, mode, status);
    for (int i = 0; i < 2 * ns && status == 0; ++i) IOBIN8A(&zr, 1, unit, mode, status);
    for (int i = 0; i < 2 * ns && status == 0; ++i) IOBIN4A(&zl, 1, unit, mode, status);
    return;
  }
  sol::Items io{mode, unit, status};
  io.c16(st.near1.data(), st.len1);
  io.c16(st.near2.data(), st.len2);
  io.c16(st.far.data(), st.len3);
  io.r8(st.sinkStart.data(), st.NS);
  io.r8(st.sinkEnd.data(), st.NS);
  io.i4(st.hasStart.data(), st.NS);
  io.i4(st.hasEnd.data(), st.NS);
}

void WASIDEVALUE(cdouble& result, const cdouble& Z) {
  // Works on the side and element last set in WAEVAL, so both must be current before the call. An
  // inactive side gives zero, not an error.
  const int p = WAEVAL.WACURSIDE;
  if (!isTrue(WASIDEWORK.WASIDEACT[p])) {
    result = {};
    return;
  }
  result = WAELEMENTS.WACOEF[WAEVAL.WACURELEM] * waSideFunction(p, Z);
}

}  // namespace core
