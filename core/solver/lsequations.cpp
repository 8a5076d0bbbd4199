#include "core/solver/lsequations.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/aquifer/aqdata.h"
#include "core/elements/linesinks.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/module_state.h"

namespace core {

using namespace detail::lsequations;

namespace detail::lsequations {
LsEquations g_eq;
}  // namespace detail::lsequations

namespace {

int lastLayer(int nlayers) { return std::min(nlayers, MAXLSLAYERS); }

cfloat narrow(const cdouble& z) {
  return cfloat(static_cast<float>(z.real()), static_cast<float>(z.imag()));
}

// Calls f(kind, element) for the layer's line-sinks of solved strength, in column order.
template <class F>
void eachUnknown(int layer, F&& f) {
  const LsData& d = LSDATA;
  for (int i = 1, n = std::min(d.LSNHEAD[layer], MAXLS); i <= n; ++i)
    f(LSKIND_HEAD, d.LSHEADLIST[layer][i]);
  for (int i = 1, n = std::min(d.LSNRES[layer], MAXLS); i <= n; ++i)
    f(LSKIND_RES, d.LSRESLIST[layer][i]);
  for (int i = 1, n = std::min(d.LSNMRES[layer], MAXLS); i <= n; ++i)
    f(LSKIND_MRES, d.LSMRESLIST[layer][i]);
}

// Vertical flux of the given-strength elements at the centre, at the saturated surface.
float givenLeak(int layer, const cfloat& zc) {
  return SPLEAKGIVEN(layer, layer, zc, SPSURF(layer, zc));
}

// Resistance in force for the known value: a multi-resistance line-sink compares its separating
// head with the current head once iterating, with its entered head before.
float resistanceInForce(int layer, int n, int kind) {
  const LsData& d = LSDATA;
  if (kind == LSKIND_RES) return d.LSRES1[n];
  const float h = isTrue(d.LSITFLAG) ? SPHEAD(layer, d.LSZC[n]) : d.LSHEAD[n];
  return d.LSSEPHEAD[n] >= h ? d.LSRES1[n] : d.LSRES2[n];
}

// Right-hand side of a resistance condition less the given-strength potential.
float resistanceKnown(int layer, int n, int kind) {
  const LsData& d = LSDATA;
  const cfloat zc = d.LSZC[n];
  float slope = 0.0f;
  const float f = lsResFactor(layer, n, kind, 1, slope);
  const float H = d.LSHLIN[n];
  const float c = resistanceInForce(layer, n, kind);
  const float lambda = givenLeak(layer, zc);
  const float dh = d.LSHEAD[n] - H;
  // f / c is the slope of the linearisation; without resistance it is taken directly.
  const float shift = c != 0.0f ? f * dh / c : slope * dh;
  const float rhs = AQHEADTOPOTR4(layer, H, zc) + f * lambda + shift;
  return rhs - SPOMEGAGIVEN(layer, zc).real();
}

// A misfit of the flux less what a head difference of a few single-precision spacings of the
// heads a and b drives through resistance c: that much is rounding. A line-sink whose head is
// the aquifer's own carries nothing, and its rounding would otherwise stand against a mean flux
// that is rounding too.
float beyondRounding(float misfit, float a, float b, float c) {
  const float rounding =
      4.0f * std::numeric_limits<float>::epsilon() * std::max(std::fabs(a), std::fabs(b));
  return std::copysign(std::max(0.0f, std::fabs(misfit) - rounding / std::fabs(c)), misfit);
}

}  // namespace

int LSNEQ() {
  const LsData& d = LSDATA;
  const int last = lastLayer(AQGETNLAYERS());
  int n = 0;
  for (int l = 1; l <= last; ++l) n += d.LSNHEAD[l] + d.LSNRES[l] + d.LSNMRES[l];
  return n;
}

void LSPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  g_eq.LSFIRSTCP = ncp + 1;
  g_eq.LSFIRSTCOL = soGet(BLKEQ, NBLK);
  const int start = ncp;
  const int last = lastLayer(nlayers);
  for (int l = std::max(first, 1); l <= last; ++l) {
    eachUnknown(l, [&](int, int n) {
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, cdouble(LSDATA.LSZC[n]), l,
                 1.0, cdouble(), l, 1.0, SOKIND_POTENTIAL);
    });
  }
  soCloseBlock(ncp, ncp - start, BLKCP, BLKEQ, NBLK);
}

void LSKNOWN(int nlayers, SoReals BKNOWN, int& ncp) {
  const LsData& d = LSDATA;
  const int last = lastLayer(nlayers);
  for (int l = 1; l <= last; ++l) {
    eachUnknown(l, [&](int kind, int n) {
      float value;
      if (kind == LSKIND_HEAD) {
        const cfloat zc = d.LSZC[n];
        value = AQHEADTOPOTR4(l, d.LSHEAD[n], zc) - SPOMEGAGIVEN(l, zc).real();
      } else {
        value = resistanceKnown(l, n, kind);
      }
      soPutKnown(ncp, BKNOWN, value);
    });
  }
}

void LSROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&,
           SoInts CPFLAG, SoInts UNFLAG) {
  const LsData& d = LSDATA;
  const SoPoint cp = soReadPoint(icp, ZCP, ZCP2, LAYCP1, LAYCP2, KINDCP);

  const int last = lastLayer(nlayers);
  for (int l = 1; l <= last; ++l) {
    eachUnknown(l, [&](int lskind, int n) {
      const int j = ncol + 1;
      double r1 = 0.0, r2 = 0.0;
      // The points in double precision; a discharge condition's direction as before.
      soConditionRow(
          cp.cond, cp.lay1 == l ? 1.0 : 0.0, cp.lay2 == l ? 1.0 : 0.0, cp.z, cp.z2,
          narrow(cp.z2), [&](const cdouble& z) { return LSPHICOEF(z, n); },
          [&](const cdouble& z) {
            cfloat c;
            LSOMEGACOEF(c, z, d.LSZ1[n], d.LSZ2[n]);
            return c.imag();
          },
          [&](cdouble z) {  // the end-point guard moves only this copy
            cfloat c;
            LSDISCHCOEF(c, z, d.LSZ1[n], d.LSZ2[n]);
            return c;
          },
          r1, r2);
      // The flow between two points, not the jump on the element's cut between them.
      if (cp.cond.kind == SOKIND_STREAM && cp.cond.difference && cp.lay1 == l && cp.lay2 == l)
        r2 -= LSSTREAMCUT(d.LSZ1[n], d.LSZ2[n], cp.z, cp.z2);
      if (lskind != LSKIND_HEAD && icp - g_eq.LSFIRSTCP == j - g_eq.LSFIRSTCOL)
        r1 -= LSRESFACTOR(l, n, lskind, 2) / d.LSWIDTH[n];
      soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
    });
  }
  soSet(CPFLAG, icp, LFALSE);
}

void LSSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  LsData& d = LSDATA;
  const int last = lastLayer(nlayers);
  for (int l = 1; l <= last; ++l)
    eachUnknown(l, [&](int, int n) { d.LSSIGMA[n] = static_cast<float>(soTakeValue(ncol, ROWSOL)); });
}

void LSITERCHK(LOGICAL& ok, double accuracy) {
  LsData& d = LSDATA;
  d.LSITFLAG = LTRUE;
  ok = LTRUE;
  double e = 0.0;
  bool any = false;
  static float lambda[MAXLS + 1];
  const int last = lastLayer(AQGETNLAYERS());
  for (int l = 1; l <= last; ++l) {
    const int m = d.LSNRES[l] + d.LSNMRES[l];
    if (m <= 0) continue;
    any = true;
    float sum = 0.0f;
    eachUnknown(l, [&](int kind, int n) {
      if (kind == LSKIND_HEAD) return;
      lambda[n] = givenLeak(l, d.LSZC[n]);
      sum += std::fabs(d.LSSIGMA[n] / d.LSWIDTH[n] + lambda[n]);
    });
    const float a = sum / static_cast<float>(m);
    eachUnknown(l, [&](int kind, int n) {
      if (kind == LSKIND_HEAD) return;
      const cfloat zc = d.LSZC[n];
      const float hc = AQPOTTOHEADR4(l, SPPHI(l, zc), zc);
      float c = d.LSRES1[n];
      if (kind == LSKIND_MRES && !(d.LSSEPHEAD[n] >= hc)) c = d.LSRES2[n];
      if (c == 0.0f) return;  // a head condition: nothing crosses a bed
      float r = beyondRounding((hc - d.LSHEAD[n]) / c - d.LSSIGMA[n] / d.LSWIDTH[n] - lambda[n],
                               hc, d.LSHEAD[n], c);
      if (a != 0.0f) r /= a;  // no flux at all: the error itself
      e = std::max(e, static_cast<double>(std::fabs(r)));
    });
  }
  if (e > accuracy) ok = LFALSE;
  if (any)
    writeLines(4, {"LS REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH" + fmtE(accuracy, 13, 5) +
                   fmtE(e, 13, 5)});
}

}  // namespace core
