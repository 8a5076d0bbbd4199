/*
 * Gives the core access to the arrays behind TheMLStorage and runs numerical routines on them in
 * place. Generated getters and setters reach one value through st(); two-level members go through
 * run(), which creates a coefficient run when it is first needed. The evaluators first make the
 * whole range valid, then pass its address to a routine from g_core. The host must set
 * TheMLStorage before these calls, and setMLCoreRoutines must have supplied a routine for its
 * evaluator to compute anything. mlStorageCallbacks collects the functions for the core.
 */
#include "gui/storage/mlstorage.h"

#include <algorithm>

#include "gui/storage/slots.h"

namespace aem {

MLStorage_c* TheMLStorage = nullptr;

namespace {

using slots::get;
using slots::pick;
using slots::put;

// Written by setMLCoreRoutines (the host at start); read by the series callbacks.
MLCoreRoutines g_core{};

// Needs an existing storage, as the pointer is dereferenced directly.
MLStorage_c& st() { return *TheMLStorage; }

// The run of outer index o, created at first use; the outer default's run when the outer array
// could not grow.
InfArray<cdouble>& run(MLStorage_c::Runs& a, int o) {
  // The reference into the outer block holds only until the outer array grows again.
  InfArrayPtr<cdouble>& p = a[o];
  // Called for its side effect: indexing the pointer creates the run with slot 0 valid. Without it
  // Get() would still be null in the next line.
  if (!p.Get()) (void)p[0];
  return *p.Get();
}

// The index order turns round here, term before outer. Reading term 12 of a new run creates it
// with 10 slots, grows it to 20 and answers 0.
cdouble getTerm(MLStorage_c::Runs& a, int term, int outer) { return run(a, outer)[term]; }

int putTerm(MLStorage_c::Runs& a, int term, int outer, const cdouble& v) {
  // Checked before run() is asked, because an outer index that cannot be reached would yield the
  // default's run, and a value stored there would be copied into later outer slots.
  if (!a.ExtendTo(outer)) return 0;
  InfArray<cdouble>& inner = run(a, outer);
  // Likewise for the term: a failed or negative index stops here, so the store never lands in the
  // run's default value.
  if (!inner.ExtendTo(term)) return 0;
  inner[term] = v;
  return inner.Error() ? 0 : 1;
}

// Address of term first of the run, terms first .. last made valid; null when it could not grow.
cdouble* runAt(MLStorage_c::Runs& a, int outer, int first, int last) {
  // Tested separately because the check below sees only the larger index: first = -1 with last = 3
  // would pass it.
  if (first < 0) return nullptr;
  InfArray<cdouble>& inner = run(a, outer);
  // Growing to the far end first means that taking the address cannot move the block. The maximum
  // covers an empty range: first = 4 with no terms gives last = 3, and slot 4 is still made valid.
  if (!inner.ExtendTo(std::max(first, last))) return nullptr;
  return &inner[first];
}

// Address of slot 1, with slots 1 to last valid. A last below 1 still makes slot 1 valid, so the
// address points at a real slot.
double* vectorAt(MLStorage_c::Reals& a, int last) {
  if (!a.ExtendTo(std::max(last, 1))) return nullptr;
  return &a[1];
}

using Series = void (*)(cdouble&, int, const cdouble*, const cdouble&);

// The n coefficients from term first, read in place: every one of them is made valid first.
void evaluate(Series series, MLStorage_c::Runs& a, cdouble& result, int n, int first, int outer,
              const cdouble& z) {
  // Cleared first, so an empty range, an absent routine or a failed growth answers 0. The
  // evaluators take z by value, so a caller may pass one variable for both z and result.
  result = {};
  if (n < 1 || !series) return;
  // The routine counts from the start of the range: with first = 2 and n = 3, terms 2 to 4 are
  // made valid and c[0] is term 2.
  if (const cdouble* c = runAt(a, outer, first, first + n - 1)) series(result, n, c, z);
}

}  // namespace

// Allocates no block. The outer arrays of two-level members also grow by increment, and their
// default is a null pointer, so an outer slot has no run until run() makes one.
MLStorage_c::MLStorage_c(int increment)
    : GIVENSTR(increment, 0.0),
      STRENGTH(increment, 0.0),
      RESIST1(increment, 0.0),
      RESIST2(increment, 0.0),
      SEPHEAD(increment, 0.0),
      HEAD1(increment, 0.0),
      HEAD2(increment, 0.0),
      CPHEAD1(increment, 0.0),
      CPHEAD2(increment, 0.0),
      THICK(increment, 0.0),
      POROSITY(increment, 0.0),
      ZCTRL(increment, cdouble{}),
      ZCONTCEN(increment, cdouble{}),
      CONTSTR(increment, 0.0),
      CONSTSTR(increment, 0.0),
      ZCONST(increment, cdouble{}),
      SIDECOEF3(increment, 0.0),
      DKSI1(increment, 0.0),
      DKSI2(increment, 0.0),
      PZM(increment, cdouble{}),
      ZMAUX1(increment, 0.0),
      ZMAUX2(increment, 0.0),
      DLOGKSI1(increment, 0.0),
      DLOGKSI2(increment, 0.0),
      ZMLOG3(increment, 0.0),
      GVAL(increment, 0.0),
      ZSPARE(increment, cdouble{}),
      RSPARE(increment, 0.0),
      ZMCOEF1(increment, cdouble{}),
      ZMCOEF2(increment, cdouble{}),
      ZMCOEF3(increment, cdouble{}),
      ZMCOEF4(increment, cdouble{}),
      FFCOEF(increment, InfArrayPtr<cdouble>{}),
      FARPAR1(increment, 0.0),
      FARPAR2(increment, 0.0),
      FARPAR3(increment, 0.0),
      ZFAR(increment, cdouble{}),
      FARVEC1(increment, 0.0),
      FARVEC2(increment, 0.0),
      FARVEC3(increment, 0.0),
      ANCOEF(increment, InfArrayPtr<cdouble>{}),
      BNCOEF(increment, InfArrayPtr<cdouble>{}),
      SIDEVAL(increment, 0.0),
      ZSIDECEN(increment, cdouble{}),
      SIDEAUX(increment, 0.0),
      SIDECOEF2(increment, 0.0),
      SIDESERA(increment, InfArrayPtr<cdouble>{}),
      SIDESERB(increment, InfArrayPtr<cdouble>{}) {}

// Replaces the whole table by copy, so the caller's struct need not outlive the call. A null entry
// makes its evaluators answer 0 or leave the arrays alone.
void setMLCoreRoutines(const MLCoreRoutines& routines) { g_core = routines; }

// The stem is also the member's name, so an entry in a stem list needs a member of the same name,
// or for pairs two members ending in 1 and 2.
#define ML_X(s)                                                    \
  double EMLGET##s(int i) { return get(st().s, i); }               \
  int ELFMLSET##s(int i, double value) { return put(st().s, i, value); }
ML_REAL_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                                          \
  double EMLGET##s(int i, int which) { return get(pick(which, st().s##1, st().s##2), i); } \
  int ELFMLSET##s(int i, int which, double value) {                                      \
    return put(pick(which, st().s##1, st().s##2), i, value);                             \
  }
ML_PAIR_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                            \
  void EMLGET##s(cdouble& result, int i) { result = get(st().s, i); }      \
  int ELFMLSET##s(int i, cdouble value) { return put(st().s, i, value); }
ML_COMPLEX_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                           \
  void EMLGET##s(cdouble& result, int term, int outer) {                  \
    result = getTerm(st().s, term, outer);                                \
  }                                                                       \
  int ELFMLSET##s(int term, int outer, cdouble value) {                   \
    return putTerm(st().s, term, outer, value);                           \
  }
ML_SERIES_STEMS(ML_X)
#undef ML_X

void EMLFFPOLY(cdouble& result, int n, int first, int outer, cdouble z) {
  evaluate(g_core.cxseries, st().FFCOEF, result, n, first, outer, z);
}
// Reads the same FFCOEF run as EMLFFPOLY; only the routine differs.
void EMLFFPOLYINV(cdouble& result, int n, int first, int outer, cdouble z) {
  evaluate(g_core.cxseriesinv, st().FFCOEF, result, n, first, outer, z);
}
void EMLANPOLY(cdouble& result, int n, int first, int outer, cdouble z) {
  evaluate(g_core.cxseries, st().ANCOEF, result, n, first, outer, z);
}
void EMLBNPOLY(cdouble& result, int n, int first, int outer, cdouble z) {
  evaluate(g_core.cxseries, st().BNCOEF, result, n, first, outer, z);
}
// Works on the run that EMLSIDESERIES hands to logexpcoef as writable; outer here is the side
// there.
void EMLSIDESERBPOLY(cdouble& result, int n, int first, int outer, cdouble z) {
  evaluate(g_core.cxseries, st().SIDESERB, result, n, first, outer, z);
}
void EMLSIDESERBPOLYINV(cdouble& result, int n, int first, int outer, cdouble z) {
  evaluate(g_core.cxseriesinv, st().SIDESERB, result, n, first, outer, z);
}

// The two runs share first and side but have their own lengths: first = 0, nb = 5, na = 3 covers
// SIDESERB terms 0 to 4 and SIDESERA terms 0 to 2.
void EMLSIDESERIES(int first, int side, int nb, int na, cdouble a5, cdouble a6, cdouble a7,
                   cdouble a8, cdouble a9, double a10, cdouble* a11) {
  if (!g_core.logexpcoef) return;
  // Both runs valid before either address is taken.
  if (!runAt(st().SIDESERA, side, first, first + na - 1)) return;
  // SIDESERB has blocks of its own, so growing it leaves SIDESERA in place. The SIDESERA range is
  // already valid, so asking for it again only yields its address.
  cdouble* out = runAt(st().SIDESERB, side, first, first + nb - 1);
  const cdouble* in = runAt(st().SIDESERA, side, first, first + na - 1);
  // The SIDESERB count goes first although the SIDESERA address precedes it in the argument list;
  // swapping the counts would still compile.
  if (in && out) g_core.logexpcoef(nb, na, in, a5, a6, a7, a8, a9, out, a10, a11);
}

void EMLFARVEC1DILOG(double a1, int n, int a3, const double* a4) {
  if (!g_core.dilogseriesa) return;
  // g[0] is FARVEC1 slot 1. Unlike evaluate, n is passed on even when it is below 1.
  if (double* g = vectorAt(st().FARVEC1, n)) g_core.dilogseriesa(a1, n, a3, a4, g);
}

void EMLFARVECDILOG(int n) {
  if (!g_core.dilogseriesb) return;
  // FARVEC2 is grown first and its address fetched only after FARVEC3 has grown; a failure here
  // leaves FARVEC3 untouched.
  if (!vectorAt(st().FARVEC2, n)) return;
  double* g = vectorAt(st().FARVEC3, n);
  const double* c = vectorAt(st().FARVEC2, n);
  if (c && g) g_core.dilogseriesb(n, c, g);
}

core::MLStorageCallbacks mlStorageCallbacks() {
  core::MLStorageCallbacks cb{};
// One binding macro serves all four shapes, because the names follow one pattern and the differing
// signatures come from the functions themselves.
#define ML_X(s)               \
  cb.EMLGET##s = EMLGET##s;   \
  cb.ELFMLSET##s = ELFMLSET##s;
  ML_REAL_STEMS(ML_X)
  ML_PAIR_STEMS(ML_X)
  ML_COMPLEX_STEMS(ML_X)
  ML_SERIES_STEMS(ML_X)
#undef ML_X
#define ML_X(s) cb.EML##s = EML##s;
  ML_POLY_NAMES(ML_X)
  ML_POLYINV_NAMES(ML_X)
#undef ML_X
  cb.EMLSIDESERIES = EMLSIDESERIES;
  cb.EMLFARVEC1DILOG = EMLFARVEC1DILOG;
  cb.EMLFARVECDILOG = EMLFARVECDILOG;
  return cb;
}

}  // namespace aem
