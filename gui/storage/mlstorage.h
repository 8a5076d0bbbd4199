// The storage of the variable-strength area elements' real and complex values: one growable
// array per member, indexed with the core's 1-based index (slot 0 unused), and for the five
// two-level members one coefficient run per zm point or side. The core reaches it one value per
// call through the callbacks below (installed in the core's table, core/varel/mlvalues.h); a read
// makes the index valid as a write does, and a value never written reads 0. Exactly one storage
// exists, TheMLStorage, created by the host at start; it is never emptied.
//
// The evaluators hand a run of coefficients to a numerical routine of the core in place: the
// items of every array lie in one block, and only an accessor of that same array moves it. The
// routines come from the host (setMLCoreRoutines), so the storage does not link the core.
#pragma once

#include <complex>

#include "core/varel/mlvalues.h"
#include "gui/storage/infarray.h"

namespace aem {

using core::cdouble;

class MLStorage_c {
 public:
  using Reals = InfArray<double>;
  using Complexes = InfArray<cdouble>;
  using Runs = InfArray<InfArrayPtr<cdouble>>;

  // Every array grows by `increment` slots; the runs of a two-level member by 10.
  explicit MLStorage_c(int increment);
  virtual ~MLStorage_c() = default;
  MLStorage_c(const MLStorage_c&) = delete;
  MLStorage_c& operator=(const MLStorage_c&) = delete;

  // The 48 arrays in declaration order (destroyed in reverse).
  Reals GIVENSTR, STRENGTH, RESIST1, RESIST2, SEPHEAD, HEAD1, HEAD2, CPHEAD1, CPHEAD2, THICK,
      POROSITY;
  Complexes ZCTRL, ZCONTCEN;
  Reals CONTSTR, CONSTSTR;
  Complexes ZCONST;
  Reals SIDECOEF3, DKSI1, DKSI2;
  Complexes PZM;
  Reals ZMAUX1, ZMAUX2, DLOGKSI1, DLOGKSI2, ZMLOG3, GVAL;
  Complexes ZSPARE;
  Reals RSPARE;
  Complexes ZMCOEF1, ZMCOEF2, ZMCOEF3, ZMCOEF4;
  Runs FFCOEF;
  Reals FARPAR1, FARPAR2, FARPAR3;
  Complexes ZFAR;
  Reals FARVEC1, FARVEC2, FARVEC3;
  Runs ANCOEF, BNCOEF;
  Reals SIDEVAL;
  Complexes ZSIDECEN;
  Reals SIDEAUX, SIDECOEF2;
  Runs SIDESERA, SIDESERB;
};

// The program's one storage (null until the host creates it).
// Written by the host at start (the view's set-up, the headless host); read by the storage
// callbacks, that is by the core.
extern MLStorage_c* TheMLStorage;

// The core's numerical routines that the evaluators run, as the host hands them over.
struct MLCoreRoutines {
  void (*cxseries)(cdouble& out, int n, const cdouble* c, const cdouble& z);
  void (*cxseriesinv)(cdouble& out, int n, const cdouble* c, const cdouble& z);
  void (*logexpcoef)(int n, int m, const cdouble* a, const cdouble& unused, const cdouble& s,
                     const cdouble& b, const cdouble& c, const cdouble& d, cdouble* out2,
                     double x, cdouble* out1);
  void (*dilogseriesa)(double a, int n, int m, const double* c, double* g);
  void (*dilogseriesb)(int n, const double* c, double* g);
};
void setMLCoreRoutines(const MLCoreRoutines& routines);

// The callbacks, each reaching TheMLStorage, with the arguments of the core accessor of the same
// stem: EMLGET<stem> and ELFMLSET<stem>; a pair member takes `which` (1 the first array, any
// other value the second); a two-level member (term, outer). Setters answer 1, or 0 when the
// array's error flag is set.
#define ML_DECLARE(s)          \
  double EMLGET##s(int i);     \
  int ELFMLSET##s(int i, double value);
ML_REAL_STEMS(ML_DECLARE)
#undef ML_DECLARE
#define ML_DECLARE(s)                 \
  double EMLGET##s(int i, int which); \
  int ELFMLSET##s(int i, int which, double value);
ML_PAIR_STEMS(ML_DECLARE)
#undef ML_DECLARE
#define ML_DECLARE(s)                        \
  void EMLGET##s(cdouble& result, int i);    \
  int ELFMLSET##s(int i, cdouble value);
ML_COMPLEX_STEMS(ML_DECLARE)
#undef ML_DECLARE
#define ML_DECLARE(s)                                    \
  void EMLGET##s(cdouble& result, int term, int outer);  \
  int ELFMLSET##s(int term, int outer, cdouble value);
ML_SERIES_STEMS(ML_DECLARE)
#undef ML_DECLARE
// Terms first .. first + n - 1 of the outer run made valid, then evaluated in place at z.
#define ML_DECLARE(s) void EML##s(cdouble& result, int n, int first, int outer, cdouble z);
ML_POLY_NAMES(ML_DECLARE)
ML_POLYINV_NAMES(ML_DECLARE)
#undef ML_DECLARE
// SIDESERA(first .. first + na - 1, side) and SIDESERB(first .. first + nb - 1, side) made
// valid, then LOGEXPCOEF(nb, na, SIDESERA from first, a5 .. a9, SIDESERB from first, a10, a11).
void EMLSIDESERIES(int first, int side, int nb, int na, cdouble a5, cdouble a6, cdouble a7,
                   cdouble a8, cdouble a9, double a10, cdouble* a11);
// FARVEC1(1..n) made valid, then DILOGSERIESA(a1, n, a3, a4, FARVEC1 from 1).
void EMLFARVEC1DILOG(double a1, int n, int a3, const double* a4);
// FARVEC2(1..n) and FARVEC3(1..n) made valid, then DILOGSERIESB(n, FARVEC2, FARVEC3 from 1).
void EMLFARVECDILOG(int n);

// The complete callback table of the storage, for core::setMLStorageCallbacks.
core::MLStorageCallbacks mlStorageCallbacks();

}  // namespace aem
