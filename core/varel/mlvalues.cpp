/*
 * Sends each access to a stored value through one table of function pointers, MLSTORAGE, and keeps
 * no values itself. The table starts with do-nothing defaults, and setMLStorageCallbacks replaces
 * them with the host's functions. Accessors generated from the stem lists pass their indexes on
 * unchecked and turn a setter's int answer into a LOGICAL. The run forms loop over the same table
 * entries one value at a time, while the evaluators hand over only indexes and parameters because
 * their coefficient runs stay in the storage.
 */
#include "core/varel/mlvalues.h"

#include <algorithm>

namespace core {

namespace {

// Defaults before a host installs a storage: nothing stored, every value 0.
#define ML_X(s)                                  \
  double noGet##s(int) { return 0.0; }           \
  int noSet##s(int, double) { return 0; }
// ML_X is redefined for each signature shape before its list is expanded; the stem GIVENSTR, for
// instance, yields noGetGIVENSTR and noSetGIVENSTR.
ML_REAL_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                  \
  double noGet##s(int, int) { return 0.0; }      \
  int noSet##s(int, int, double) { return 0; }
ML_PAIR_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                  \
  void noGet##s(cdouble& r, int) { r = {}; }     \
  int noSet##s(int, cdouble) { return 0; }
ML_COMPLEX_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                       \
  void noGet##s(cdouble& r, int, int) { r = {}; }     \
  int noSet##s(int, int, cdouble) { return 0; }
ML_SERIES_STEMS(ML_X)
#undef ML_X
void noPoly(cdouble& r, int, int, int, cdouble) { r = {}; }
// Writes nothing through the last pointer, so the caller's value there stays as it was.
void noSideSeries(int, int, int, int, cdouble, cdouble, cdouble, cdouble, cdouble, double,
                  cdouble*) {}
void noFarVec1Dilog(double, int, int, const double*) {}
void noFarVecDilog(int) {}

// Must stay constexpr for the constinit table below. A member not assigned here would stay null,
// and calling its accessor would jump through a null pointer.
constexpr MLStorageCallbacks defaults() {
  MLStorageCallbacks cb{};
#define ML_X(s)               \
  cb.EMLGET##s = noGet##s;    \
  cb.ELFMLSET##s = noSet##s;
  // One macro body serves all four shapes, since only the function types differ and each default
  // matches its member's type.
  ML_REAL_STEMS(ML_X)
  ML_PAIR_STEMS(ML_X)
  ML_COMPLEX_STEMS(ML_X)
  ML_SERIES_STEMS(ML_X)
#undef ML_X
#define ML_X(s) cb.EML##s = noPoly;
  ML_POLY_NAMES(ML_X)
  ML_POLYINV_NAMES(ML_X)
#undef ML_X
  cb.EMLSIDESERIES = noSideSeries;
  cb.EMLFARVEC1DILOG = noFarVec1Dilog;
  cb.EMLFARVECDILOG = noFarVecDilog;
  return cb;
}

// Any nonzero answer, negative ones included, becomes LTRUE.
LOGICAL valid(int answer) { return answer != 0 ? LTRUE : LFALSE; }

using SeriesGet = void (*)(cdouble&, int, int);
using SeriesSet = int (*)(int, int, cdouble);
using RealGet = double (*)(int);
using RealSet = int (*)(int, double);

void getRun(SeriesGet get, int first, int outer, int n, std::span<cdouble> out) {
  // The size is cast to int so that a negative n compares as signed and gives no passes. With
  // first = 3, n = 4 and two elements in out, terms 3 and 4 are read.
  const int count = std::min<int>(n, static_cast<int>(out.size()));
  for (int i = 0; i < count; ++i) get(out[static_cast<std::size_t>(i)], first + i, outer);
}

// A failing term does not end the loop; the remaining terms are still sent.
LOGICAL setRun(SeriesSet set, int first, int outer, int n, std::span<const cdouble> in) {
  LOGICAL result = LTRUE;
  const int count = std::min<int>(n, static_cast<int>(in.size()));
  for (int i = 0; i < count; ++i) result = valid(set(first + i, outer, in[static_cast<std::size_t>(i)]));
  return result;
}

// The storage counts these vectors from 1 and the span from 0, so index 1 lands in out[0].
// Elements past the count keep their contents.
void getVector(RealGet get, int n, std::span<double> out) {
  const int count = std::min<int>(n, static_cast<int>(out.size()));
  for (int i = 1; i <= count; ++i) out[static_cast<std::size_t>(i - 1)] = get(i);
}

LOGICAL setVector(RealSet set, int n, std::span<const double> in) {
  LOGICAL result = LTRUE;
  const int count = std::min<int>(n, static_cast<int>(in.size()));
  for (int i = 1; i <= count; ++i) result = valid(set(i, in[static_cast<std::size_t>(i - 1)]));
  return result;
}

}  // namespace

// Filled before any dynamic initialization, so static constructors elsewhere can already call the
// accessors.
constinit MLStorageCallbacks MLSTORAGE = defaults();

void setMLStorageCallbacks(const MLStorageCallbacks& callbacks) {
  // An empty entry goes back to the default, not to the function installed earlier, so passing an
  // empty table uninstalls the host. Entries are copied one by one without a lock.
  const MLStorageCallbacks fallback = defaults();
#define ML_PICK(member) MLSTORAGE.member = callbacks.member ? callbacks.member : fallback.member;
#define ML_X(s)            \
  ML_PICK(EMLGET##s)       \
  ML_PICK(ELFMLSET##s)
  // Each stem list must be expanded here too; a member left out would keep its previous function
  // after an install.
  ML_REAL_STEMS(ML_X)
  ML_PAIR_STEMS(ML_X)
  ML_COMPLEX_STEMS(ML_X)
  ML_SERIES_STEMS(ML_X)
#undef ML_X
#define ML_X(s) ML_PICK(EML##s)
  ML_POLY_NAMES(ML_X)
  ML_POLYINV_NAMES(ML_X)
#undef ML_X
  ML_PICK(EMLSIDESERIES)
  ML_PICK(EMLFARVEC1DILOG)
  ML_PICK(EMLFARVECDILOG)
#undef ML_PICK
}

#define ML_X(s)                                                                        \
  double MLGET##s(int i) { return MLSTORAGE.EMLGET##s(i); }                            \
  LOGICAL LFMLSET##s(int i, double value) { return valid(MLSTORAGE.ELFMLSET##s(i, value)); }
// The table is read at each call, so a newly installed function takes effect from the next access.
ML_REAL_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                              \
  double MLGET##s(int i, int which) { return MLSTORAGE.EMLGET##s(i, which); } \
  LOGICAL LFMLSET##s(int i, int which, double value) {                       \
    return valid(MLSTORAGE.ELFMLSET##s(i, which, value));                    \
  }
ML_PAIR_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                                \
  void MLGET##s(cdouble& result, int i) { MLSTORAGE.EMLGET##s(result, i); }    \
  LOGICAL LFMLSET##s(int i, const cdouble& value) {                            \
    return valid(MLSTORAGE.ELFMLSET##s(i, value));                             \
  }
ML_COMPLEX_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                          \
  void MLGET##s(cdouble& result, int term, int outer) {                  \
    MLSTORAGE.EMLGET##s(result, term, outer);                            \
  }                                                                      \
  LOGICAL LFMLSET##s(int term, int outer, const cdouble& value) {        \
    return valid(MLSTORAGE.ELFMLSET##s(term, outer, value));             \
  }
ML_SERIES_STEMS(ML_X)
#undef ML_X

void MLGETSIDESERAS(int first, int outer, int n, std::span<cdouble> out) {
  // The pointer is fetched once, so one run uses the same getter throughout.
  getRun(MLSTORAGE.EMLGETSIDESERA, first, outer, n, out);
}
void MLGETSIDESERBS(int first, int outer, int n, std::span<cdouble> out) {
  getRun(MLSTORAGE.EMLGETSIDESERB, first, outer, n, out);
}
LOGICAL LFMLSETSIDESERAS(int first, int outer, int n, std::span<const cdouble> in) {
  return setRun(MLSTORAGE.ELFMLSETSIDESERA, first, outer, n, in);
}
LOGICAL LFMLSETSIDESERBS(int first, int outer, int n, std::span<const cdouble> in) {
  return setRun(MLSTORAGE.ELFMLSETSIDESERB, first, outer, n, in);
}

// FARVEC1 has no run setter here; MLFARVEC1DILOG fills it inside the storage and this reads it
// back.
void MLGETFARVEC1S(int n, std::span<double> out) { getVector(MLSTORAGE.EMLGETFARVEC1, n, out); }
void MLGETFARVEC2S(int n, std::span<double> out) { getVector(MLSTORAGE.EMLGETFARVEC2, n, out); }
void MLGETFARVEC3S(int n, std::span<double> out) { getVector(MLSTORAGE.EMLGETFARVEC3, n, out); }
LOGICAL LFMLSETFARVEC2S(int n, std::span<const double> in) {
  return setVector(MLSTORAGE.ELFMLSETFARVEC2, n, in);
}
LOGICAL LFMLSETFARVEC3S(int n, std::span<const double> in) {
  return setVector(MLSTORAGE.ELFMLSETFARVEC3, n, in);
}

#define ML_X(s)                                                                \
  void ML##s(cdouble& result, int n, int first, int outer, const cdouble& z) { \
    MLSTORAGE.EML##s(result, n, first, outer, z);                              \
  }
// z is copied into the callback's by-value parameter before result is written, so both may name
// the same variable.
ML_POLY_NAMES(ML_X)
ML_POLYINV_NAMES(ML_X)
#undef ML_X

void MLSIDESERIES(int first, int side, int nb, int na, const cdouble& a5, const cdouble& a6,
                  const cdouble& a7, const cdouble& a8, const cdouble& a9, double a10,
                  cdouble* a11) {
  // SIDESERA has to hold its na terms from first before this call; the output is then read from
  // SIDESERB.
  MLSTORAGE.EMLSIDESERIES(first, side, nb, na, a5, a6, a7, a8, a9, a10, a11);
}

void MLFARVEC1DILOG(double a1, int n, int a3, const double* a4) {
  MLSTORAGE.EMLFARVEC1DILOG(a1, n, a3, a4);
}

// Order matters: set FARVEC2(1..n), call this, then fetch FARVEC3 with MLGETFARVEC3S.
void MLFARVECDILOG(int n) { MLSTORAGE.EMLFARVECDILOG(n); }

}  // namespace core
