#include "core/varel/mlcptrans.h"

#include "core/arel/arcontrib.h"
#include "core/arel/atinterp.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/superposition.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {
// Per element: the memory of its dry control point (resistance and multi-resistance).
DryPoint g_dryPoints[MAXMLELEM + 1];
}  // namespace

void mlDryMemoryReset() {
  for (DryPoint& p : g_dryPoints) p = DryPoint{};
}

double MLCPTRANS(int L, int Lb, int e, int kind, int code, const std::complex<double>& z,
                 bool& dry) {
  dry = false;
  if (SOGETCOINC() > 0) MLFLAGS.HEADITER = LTRUE;
  const bool solved = isTrue(MLFLAGS.HEADITER);
  // The top is base + thickness.
  const double top = AQBASE(L, z) + AQTHICK(L, z);
  const double phi = SPPHID(L, z);

  if (kind == MLK_STOR) {
    double h = top;
    if (solved && phi > SPPHIZEROD(L, z)) h = AQPOTTOHEAD(L, phi, z);
    if (h <= AQBASE(L, z)) h = GetRfHead(L);
    const int n = GETISTEP();
    double hp = h;
    if (code >= 1 && code <= MAXMLSTOR && n >= 1 && n - 1 <= MAXMLSTEP)
      hp = MLSTOR.STORHEADHIST[code][n - 1];
    const double T = AQTRANS(L, (h + hp) / 2.0, z);
    LFMLSETCPHEAD(e, 1, h);
    LFMLSETCPHEAD(e, 2, phi);
    return T;
  }

  const double hg = kind == MLK_RES    ? MLGETHEAD(e, 1)
                    : kind == MLK_MRES ? ATMFHEAD(L, Lb, z)
                                       : top;
  double h = hg, base = AQBASE(L, z);
  if (isTrue(LFVDACTIVE(L))) {
    double k, H, por;
    AQPROPERTIES(L, z, k, H, base, por);
    const bool atTop = kind == MLK_LEAKY ? code == 2 : code == 1;
    const double zr = atTop ? base + H : base;
    h = VDHEADFROMPOT(L, z.real(), z.imag(), zr, phi, k, H, base);
    // Under variable density the potential is kH times the head at any level, whatever the
    // head (VDPOTFROMHEAD): the linearisation's slope is kH. The transmissivity of a water
    // table below the top would make each iteration take only part of its step.
    LFMLSETCPHEAD(e, kind == MLK_LEAKY ? code : 1, h);
    return k * H;
  } else if (solved && phi > SPPHIZEROD(L, z)) {
    // After the law at the base, the head where the solution's response meets the aquifer.
    h = AQPOTTOHEAD(L, phi, z);
    if (kind != MLK_LEAKY && e >= 1 && e <= MAXMLELEM) {
      DryPoint& p = g_dryPoints[e];
      dryPointPass(p, MLGETCPHEAD(e, 1));
      if (p.before == base && p.kept.set) h = wetAfterDry(L, z, base, phi, p.kept);
    }
  } else if (solved && kind != MLK_LEAKY && e >= 1 && e <= MAXMLELEM) {
    // The solution is dry here: the head the last linearisation puts here, or the base.
    DryPoint& p = g_dryPoints[e];
    dryPointPass(p, MLGETCPHEAD(e, 1));
    const double entered = hg > base ? hg : GetRfHead(L);
    h = dryPointHead(L, z, base, phi, p.before, entered, p.made, dry);
    if (dry) {
      LFMLSETCPHEAD(e, 1, h);
      return 0.0;
    }
  }
  if (h <= base) h = GetRfHead(L);
  const double T = AQTRANS(L, h, z);
  LFMLSETCPHEAD(e, kind == MLK_LEAKY ? code : 1, h);
  return T;
}

}  // namespace core
