// Variable-strength area elements: the real and complex values. They live in the GUI-side
// storage (gui/storage/mlstorage.h), one growable array per member; the core reaches them one
// value per call through the callback table below, which the host installs. A slot never
// written reads 0; reading or writing a slot makes it exist. The setters answer the storage's
// valid flag (false when the array could not grow). Without an installed table getters answer
// 0 and setters false.
//
// Per stem of the lists below the core has:
//   real:    double MLGET<stem>(i)                LOGICAL LFMLSET<stem>(i, value)
//   pair:    double MLGET<stem>(i, which)         LOGICAL LFMLSET<stem>(i, which, value)
//            (which 1 the first member, any other value the second)
//   complex: void MLGET<stem>(result, i)          LOGICAL LFMLSET<stem>(i, value)
//   series:  void MLGET<stem>(result, term, outer) LOGICAL LFMLSET<stem>(term, outer, value)
//            (one coefficient run per zm point or side)
#pragma once

#include <complex>
#include <span>

#include "core/shell/text.h"

#define ML_REAL_STEMS(X)                                                                      \
  X(GIVENSTR) X(STRENGTH) X(SEPHEAD) X(THICK) X(POROSITY) X(CONTSTR) X(CONSTSTR) X(SIDECOEF3) \
  X(DKSI1) X(DKSI2) X(ZMAUX1) X(ZMAUX2) X(DLOGKSI1) X(DLOGKSI2) X(ZMLOG3) X(GVAL) X(RSPARE)    \
  X(FARPAR1) X(FARPAR2) X(FARPAR3) X(FARVEC1) X(FARVEC2) X(FARVEC3) X(SIDEVAL) X(SIDEAUX)     \
  X(SIDECOEF2)
#define ML_PAIR_STEMS(X) X(RESIST) X(HEAD) X(CPHEAD)
#define ML_COMPLEX_STEMS(X)                                                                  \
  X(ZCTRL) X(ZCONTCEN) X(ZCONST) X(PZM) X(ZSPARE) X(ZMCOEF1) X(ZMCOEF2) X(ZMCOEF3) X(ZMCOEF4) \
  X(ZFAR) X(ZSIDECEN)
#define ML_SERIES_STEMS(X) X(FFCOEF) X(ANCOEF) X(BNCOEF) X(SIDESERA) X(SIDESERB)
// Series evaluated in place by the storage: the polynomial and, for two, its inverse series.
#define ML_POLY_NAMES(X) X(FFPOLY) X(ANPOLY) X(BNPOLY) X(SIDESERBPOLY)
#define ML_POLYINV_NAMES(X) X(FFPOLYINV) X(SIDESERBPOLYINV)

namespace core {

using cdouble = std::complex<double>;

// The storage's accessors, named as the storage names them: EMLGET<stem> and ELFMLSET<stem> per
// member, EML<name> per evaluator. Integers and reals by value, complex results by reference.
struct MLStorageCallbacks {
#define ML_X(s)                   \
  double (*EMLGET##s)(int i);     \
  int (*ELFMLSET##s)(int i, double value);
  ML_REAL_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                              \
  double (*EMLGET##s)(int i, int which);     \
  int (*ELFMLSET##s)(int i, int which, double value);
  ML_PAIR_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                   \
  void (*EMLGET##s)(cdouble& result, int i);      \
  int (*ELFMLSET##s)(int i, cdouble value);
  ML_COMPLEX_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                               \
  void (*EMLGET##s)(cdouble& result, int term, int outer);    \
  int (*ELFMLSET##s)(int term, int outer, cdouble value);
  ML_SERIES_STEMS(ML_X)
#undef ML_X
  // result = the n coefficients from term first of the outer run, evaluated at z in place.
#define ML_X(s) void (*EML##s)(cdouble& result, int n, int first, int outer, cdouble z);
  ML_POLY_NAMES(ML_X)
  ML_POLYINV_NAMES(ML_X)
#undef ML_X
  // LOGEXPCOEF on the side's runs SIDESERA (input, na terms) and SIDESERB (output, nb terms)
  // from term first.
  void (*EMLSIDESERIES)(int first, int side, int nb, int na, cdouble a5, cdouble a6, cdouble a7,
                        cdouble a8, cdouble a9, double a10, cdouble* a11);
  // DILOGSERIESA into FARVEC1(1..n).
  void (*EMLFARVEC1DILOG)(double a1, int n, int a3, const double* a4);
  // DILOGSERIESB from FARVEC2(1..n) into FARVEC3(1..n).
  void (*EMLFARVECDILOG)(int n);
};

// Installs the host's storage; an empty entry keeps the default for that entry. Until a storage
// is installed every getter answers 0, every setter 0 (failure) and the evaluators leave their
// results 0.
void setMLStorageCallbacks(const MLStorageCallbacks& callbacks);
// The installed table (the accessors call through it: one indirect call per value).
// Written by the host (setMLStorageCallbacks); read by every VAREL value accessor.
extern MLStorageCallbacks MLSTORAGE;

#define ML_X(s)                   \
  double MLGET##s(int i);         \
  LOGICAL LFMLSET##s(int i, double value);
ML_REAL_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                             \
  double MLGET##s(int i, int which);        \
  LOGICAL LFMLSET##s(int i, int which, double value);
ML_PAIR_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                \
  void MLGET##s(cdouble& result, int i);       \
  LOGICAL LFMLSET##s(int i, const cdouble& value);
ML_COMPLEX_STEMS(ML_X)
#undef ML_X
#define ML_X(s)                                           \
  void MLGET##s(cdouble& result, int term, int outer);    \
  LOGICAL LFMLSET##s(int term, int outer, const cdouble& value);
ML_SERIES_STEMS(ML_X)
#undef ML_X

// Runs: out[0..n-1] = terms first .. first + n - 1 of the outer index (at most out.size()).
void MLGETSIDESERAS(int first, int outer, int n, std::span<cdouble> out);
void MLGETSIDESERBS(int first, int outer, int n, std::span<cdouble> out);
// Terms first .. first + n - 1 = in[0..n-1]; the last setter's answer (true when n < 1).
LOGICAL LFMLSETSIDESERAS(int first, int outer, int n, std::span<const cdouble> in);
LOGICAL LFMLSETSIDESERBS(int first, int outer, int n, std::span<const cdouble> in);
// Vector runs: out[i - 1] = FARVECk(i), i = 1..n, and back.
void MLGETFARVEC1S(int n, std::span<double> out);
void MLGETFARVEC2S(int n, std::span<double> out);
void MLGETFARVEC3S(int n, std::span<double> out);
LOGICAL LFMLSETFARVEC2S(int n, std::span<const double> in);
LOGICAL LFMLSETFARVEC3S(int n, std::span<const double> in);

// result = CXSERIES (CXSERIESINV for the INV forms) of the n coefficients from term first of
// the outer run at z, read in place.
#define ML_X(s) void ML##s(cdouble& result, int n, int first, int outer, const cdouble& z);
ML_POLY_NAMES(ML_X)
ML_POLYINV_NAMES(ML_X)
#undef ML_X
// LOGEXPCOEF(nb, na, SIDESERA from first, a5, a6, a7, a8, a9, SIDESERB from first, a10, a11).
void MLSIDESERIES(int first, int side, int nb, int na, const cdouble& a5, const cdouble& a6,
                  const cdouble& a7, const cdouble& a8, const cdouble& a9, double a10,
                  cdouble* a11);
// DILOGSERIESA(a1, n, a3, a4, FARVEC1 from 1).
void MLFARVEC1DILOG(double a1, int n, int a3, const double* a4);
// DILOGSERIESB(n, FARVEC2 from 1, FARVEC3 from 1).
void MLFARVECDILOG(int n);

}  // namespace core
