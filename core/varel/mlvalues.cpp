#include "core/varel/mlvalues.h"

#include <algorithm>

namespace core {

namespace {

MlStorageCallbacks g_storage;

LOGICAL valid(int answer) { return answer != 0 ? LTRUE : LFALSE; }

using SeriesGet = void (*)(cdouble&, int&, int&);
using SeriesSet = int (*)(int&, int&, cdouble&);
using RealGet = double (*)(int&);
using RealSet = int (*)(int&, double&);

void getRun(SeriesGet get, int first, int outer, int n, std::span<cdouble> out) {
  const int count = std::min<int>(n, static_cast<int>(out.size()));
  for (int i = 0; i < count; ++i) {
    int term = first + i;
    out[static_cast<std::size_t>(i)] = {};
    if (get) get(out[static_cast<std::size_t>(i)], term, outer);
  }
}

LOGICAL setRun(SeriesSet set, int first, int outer, int n, std::span<const cdouble> in) {
  LOGICAL result = LTRUE;
  const int count = std::min<int>(n, static_cast<int>(in.size()));
  for (int i = 0; i < count; ++i) {
    int term = first + i;
    cdouble v = in[static_cast<std::size_t>(i)];
    result = set ? valid(set(term, outer, v)) : LFALSE;
  }
  return result;
}

void getVector(RealGet get, int n, std::span<double> out) {
  const int count = std::min<int>(n, static_cast<int>(out.size()));
  for (int i = 1; i <= count; ++i) {
    int k = i;
    out[static_cast<std::size_t>(i - 1)] = get ? get(k) : 0.0;
  }
}

LOGICAL setVector(RealSet set, int n, std::span<const double> in) {
  LOGICAL result = LTRUE;
  const int count = std::min<int>(n, static_cast<int>(in.size()));
  for (int i = 1; i <= count; ++i) {
    int k = i;
    double v = in[static_cast<std::size_t>(i - 1)];
    result = set ? valid(set(k, v)) : LFALSE;
  }
  return result;
}

}  // namespace

void setMlStorageCallbacks(const MlStorageCallbacks& callbacks) { g_storage = callbacks; }
const MlStorageCallbacks& mlStorageCallbacks() { return g_storage; }

#define ML_X(s)                                                     \
  double MLGET##s(int i) {                                          \
    return g_storage.get##s ? g_storage.get##s(i) : 0.0;            \
  }                                                                 \
  LOGICAL LFMLSET##s(int i, double value) {                         \
    return g_storage.set##s ? valid(g_storage.set##s(i, value)) : LFALSE; \
  }
ML_REAL_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                              \
  double MLGET##s(int i, int which) {                                        \
    return g_storage.get##s ? g_storage.get##s(i, which) : 0.0;              \
  }                                                                          \
  LOGICAL LFMLSET##s(int i, int which, double value) {                       \
    return g_storage.set##s ? valid(g_storage.set##s(i, which, value)) : LFALSE; \
  }
ML_PAIR_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                     \
  void MLGET##s(cdouble& result, int i) {                           \
    result = {};                                                    \
    if (g_storage.get##s) g_storage.get##s(result, i);              \
  }                                                                 \
  LOGICAL LFMLSET##s(int i, const cdouble& value) {                 \
    cdouble v = value;                                              \
    return g_storage.set##s ? valid(g_storage.set##s(i, v)) : LFALSE; \
  }
ML_COMPLEX_STEMS(ML_X)
#undef ML_X

#define ML_X(s)                                                              \
  void MLGET##s(cdouble& result, int term, int outer) {                      \
    result = {};                                                             \
    if (g_storage.get##s) g_storage.get##s(result, term, outer);             \
  }                                                                          \
  LOGICAL LFMLSET##s(int term, int outer, const cdouble& value) {            \
    cdouble v = value;                                                       \
    return g_storage.set##s ? valid(g_storage.set##s(term, outer, v)) : LFALSE; \
  }
ML_SERIES_STEMS(ML_X)
#undef ML_X

void MLGETFFCOEFS(int first, int outer, int n, std::span<cdouble> out) {
  getRun(g_storage.getFFCOEF, first, outer, n, out);
}
void MLGETANCOEFS(int first, int outer, int n, std::span<cdouble> out) {
  getRun(g_storage.getANCOEF, first, outer, n, out);
}
void MLGETBNCOEFS(int first, int outer, int n, std::span<cdouble> out) {
  getRun(g_storage.getBNCOEF, first, outer, n, out);
}
void MLGETSIDESERAS(int first, int outer, int n, std::span<cdouble> out) {
  getRun(g_storage.getSIDESERA, first, outer, n, out);
}
void MLGETSIDESERBS(int first, int outer, int n, std::span<cdouble> out) {
  getRun(g_storage.getSIDESERB, first, outer, n, out);
}
LOGICAL LFMLSETSIDESERAS(int first, int outer, int n, std::span<const cdouble> in) {
  return setRun(g_storage.setSIDESERA, first, outer, n, in);
}
LOGICAL LFMLSETSIDESERBS(int first, int outer, int n, std::span<const cdouble> in) {
  return setRun(g_storage.setSIDESERB, first, outer, n, in);
}

void MLGETFARVEC1S(int n, std::span<double> out) { getVector(g_storage.getFARVEC1, n, out); }
void MLGETFARVEC2S(int n, std::span<double> out) { getVector(g_storage.getFARVEC2, n, out); }
void MLGETFARVEC3S(int n, std::span<double> out) { getVector(g_storage.getFARVEC3, n, out); }
LOGICAL LFMLSETFARVEC1S(int n, std::span<const double> in) {
  return setVector(g_storage.setFARVEC1, n, in);
}
LOGICAL LFMLSETFARVEC2S(int n, std::span<const double> in) {
  return setVector(g_storage.setFARVEC2, n, in);
}
LOGICAL LFMLSETFARVEC3S(int n, std::span<const double> in) {
  return setVector(g_storage.setFARVEC3, n, in);
}

#define ML_X(s)                                                                \
  void ML##s(cdouble& result, int n, int first, int outer, const cdouble& z) { \
    result = {};                                                               \
    cdouble at = z;                                                            \
    if (g_storage.s) g_storage.s(result, n, first, outer, at);                 \
  }
ML_POLY_NAMES(ML_X)
ML_POLYINV_NAMES(ML_X)
#undef ML_X

void MLSIDESERIES(int first, int side, int nb, int na, const cdouble& a5, const cdouble& a6,
                  const cdouble& a7, const cdouble& a8, const cdouble& a9, double a10,
                  cdouble* a11) {
  if (!g_storage.sideSeries) return;
  cdouble v5 = a5, v6 = a6, v7 = a7, v8 = a8, v9 = a9;
  g_storage.sideSeries(first, side, nb, na, v5, v6, v7, v8, v9, a10, a11);
}

void MLFARVEC1DILOG(double a1, int n, int a3, const double* a4) {
  if (g_storage.farVec1Dilog) g_storage.farVec1Dilog(a1, n, a3, a4);
}

void MLFARVECDILOG(int n) {
  if (g_storage.farVecDilog) g_storage.farVecDilog(n);
}

}  // namespace core
