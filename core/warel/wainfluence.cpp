// Contributions of the automatic well-area elements at a point: the side functions of the sides
// listed for the layer and the truncated Bessel kernels of the elements.
#include <algorithm>
#include <cmath>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bntests.h"
#include "core/elements/streamcut.h"
#include "core/numerics/cmap.h"
#include "core/warel/bessel.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"

namespace core {

namespace {

// One listed side at z: its local coordinate, the map derivative, and the side's potential
// (derivative false) or dOmega/dz (derivative true).
cdouble sideTerm(int layer, int p, const cdouble& z, bool derivative) {
  // Uses one of two forms of the same side function: a series in 1/Z far from the side, and near
  // it two polynomials with a logarithm that carries the jump across the side. Point sinks at the
  // ends are added to either form.
  const WaSettings& set = WASETTINGS;
  const WaEval& ev = WAEVAL;
  cdouble z1, z2, Z;
  BNSIDESTART(z1, p, layer);
  BNSIDEEND(z2, p, layer);
  CMAPLOC(Z, z, z1, z2);
  // ev refers to WAEVAL, which this call fills for the side, so it must come before any use of ev.
  WASIDEFETCH(BNSIDEINDEX(p, layer));
  const double twopi = WATWOPI;
  const cdouble I{0.0, 1.0};
  cdouble g, dg;
  if (std::abs(Z) > set.RFARSIDE) {
    const cdouble w = 1.0 / Z;
    cdouble s;
    CPOLY(s, set.NTFAR, ev.far, w);
    // The series has no constant term: coefficients c0 and c1 give c0 / Z + c1 / Z^2, which
    // vanishes at infinity.
    g = w * s;
    CINVSERDER(dg, set.NTFAR, ev.far, Z);
  } else {
    cdouble a, b, da, db;
    CPOLY(a, set.NTNEAR + 1, ev.near1, Z);
    CPOLY(b, set.NTNEAR, ev.near2, Z);
    if (derivative) {
      CPOLYDER(da, set.NTNEAR + 1, ev.near1, Z);
      CPOLYDER(db, set.NTNEAR, ev.near2, Z);
    }
    // Points on the line next to an end move off it before the logarithms.
    const double tol = set.WATOL;
    // Moves Z when it is within tol of the line and its real part is within tol of 1 or -1; Z = 1
    // becomes 1 + 4 tol i, while Z = 0 stays. The moved point is more than tol from the end, so
    // the sink tests below still count that end.
    if (!(std::fabs(Z.imag()) > tol ||
          (std::fabs(Z.real() - 1.0) >= tol && std::fabs(Z.real() + 1.0) >= tol)))
      Z += cdouble{0.0, 4.0 * tol};
    // The quotient is negative real just between -1 and 1, so the cut of this logarithm lies on
    // the side and nowhere else.
    const cdouble L = std::log((Z - 1.0) / (Z + 1.0));
    g = b + a * L;
    // Product rule on a * L; the last bracket is the derivative of L.
    if (derivative) dg = db + da * L + a * (1.0 / (Z - 1.0) - 1.0 / (Z + 1.0));
  }
  const bool endSink = isTrue(ev.hasEnd) && std::abs(Z - 1.0) > set.WATOL;
  const bool startSink = isTrue(ev.hasStart) && std::abs(Z + 1.0) > set.WATOL;
  if (!derivative) {
    cdouble om = -I * g / twopi;
    if (endSink) om -= ev.sinkEnd / twopi * std::log(Z - 1.0);
    if (startSink) om += ev.sinkStart / twopi * std::log(Z + 1.0);
    return om;
  }
  cdouble d = -I * dg / twopi;
  if (endSink) d -= ev.sinkEnd / twopi / (Z - 1.0);
  if (startSink) d += ev.sinkStart / twopi / (Z + 1.0);
  // Chain rule for the local coordinate: a side from 0 to 10 has dZ/dz = 2 / 10 = 0.2.
  return d * (2.0 / (z2 - z1));
}

// An aborted generation empties the side lists but not the element table, so without this test the
// kernels would still be summed without their sides.
bool contributes() { return !isTrue(WASETTINGS.LWAGENFAILED); }

// +1 for an element on the top of the layer, -1 on its bottom, 0 otherwise.
double layerSign(int k, int layer) {
  // An element on boundary 3 counts +1 in layer 3 and -1 in layer 2.
  const int b = WAELEMENTS.WAIBND[k];
  return b == layer ? 1.0 : (b == layer + 1 ? -1.0 : 0.0);
}

// z lies inside the element's polygon and within its reach.
bool inReach(int k, const cdouble& z, double X) {
  // X is the distance from the well times the element's lambda. It is compared first, which spares
  // the polygon test for distant points.
  return X < WAKERNEL.XREACH && isTrue(LFBNINPOLY(z, WAELEMENTS.WAIPOL[k], WASETTINGS.WATOL));
}

}  // namespace

cdouble WASIDEOMEGA(int layer, int p, const cdouble& z) {
  if (!contributes() || layer < 1 || layer > MAXWABND) return {};
  return sideTerm(layer, p, z, false);
}

// Integrates the flow of the Bessel part alone across the segment from z2 to z; the logarithm and
// the sides are not included.
double WAKERNELFLOW(int layer, const cdouble& z, const cdouble& z2) {
  // Equal end points are turned away here because the projection below divides by the squared
  // length.
  if (!contributes() || layer < 1 || layer > MAXWABND || z == z2) return 0.0;
  const WaElements& el = WAELEMENTS;
  double flow = 0.0;
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k) {
    const double sk = layerSign(k, layer);
    if (sk == 0.0 || el.WACOEF[k] == 0.0) continue;
    const cdouble zw = el.WAZWELL[k];
    const double lam = el.WALAMBDA[k], R = el.WARWELL[k];
    // Nothing of the kernel beyond its reach.
    const cdouble d = z - z2;
    // Nearest point of the segment to the well, as a fraction from z2. With z2 = 0, z = 10 and zw
    // = 3 + 4i, t = 0.3 and gap = 4.
    const double t = std::clamp((std::conj(d) * (zw - z2)).real() / std::norm(d), 0.0, 1.0);
    const double gap = std::abs(z2 + t * d - zw);
    if (!(lam > 0.0) || lam * gap >= WAKERNEL.XREACH) continue;
    // Panels short against the segment's distance from the well.
    const double step = std::max(0.25 * std::max(gap, R), 1.0e-3 * std::abs(d));
    const int panels = std::clamp(static_cast<int>(std::ceil(std::abs(d) / step)), 8, 4096);
    flow += sk * el.WACOEF[k] * spFlowAcross(z2, z, panels, [&](const cdouble& at) {
              const cdouble e = at - zw;
              const double r = std::abs(e);
              if (r < R || !inReach(k, at, lam * r)) return cdouble{};
              // Same sign as in WADISCH, where the negative derivative is negated once more on
              // return.
              return lam * BESSELK1A(lam * r) * std::conj(e) / r;
            });
  }
  return flow;
}

cdouble WAOMEGA(int layer, const cdouble& z) {
  cdouble omega{};
  if (!contributes() || layer < 1 || layer > MAXWABND) return omega;
  for (int i = 1; i <= WASIDELISTS.NSIDEBND[layer]; ++i)
    omega += sideTerm(layer, WASIDELISTS.ISIDEBND[layer][i], z, false);
  const WaElements& el = WAELEMENTS;
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k) {
    const double sk = layerSign(k, layer);
    if (sk == 0.0) continue;
    const cdouble d = z - el.WAZWELL[k];
    const double r = std::abs(d), lam = el.WALAMBDA[k], R = el.WARWELL[k];
    const bool inWell = r < R;
    // Stays zero beyond the reach or outside the polygon, where the Bessel part has ended.
    double beta = 0.0;
    // Within the well radius the value at r = R is used, so the potential stays finite at the
    // centre.
    if (inWell) beta = BESSELK0A(lam * R);
    else if (inReach(k, z, lam * r)) beta = BESSELK0A(lam * r);
    cdouble ell{};
    // Inside the well the logarithm is the real constant for r = R, without an angle.
    if (isTrue(el.LWAINPOLY[k])) ell = inWell ? cdouble{std::log(lam * R), 0.0} : std::log(lam * d);
    omega += sk * el.WACOEF[k] * (ell + beta);
  }
  return omega;
}

cdouble WADISCH(int layer, const cdouble& z) {
  cdouble sum{};
  if (!contributes() || layer < 1 || layer > MAXWABND) return sum;
  for (int i = 1; i <= WASIDELISTS.NSIDEBND[layer]; ++i)
    sum += sideTerm(layer, WASIDELISTS.ISIDEBND[layer][i], z, true);
  const WaElements& el = WAELEMENTS;
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k) {
    const double sk = layerSign(k, layer);
    if (sk == 0.0) continue;
    const cdouble d = z - el.WAZWELL[k];
    const double r = std::abs(d), lam = el.WALAMBDA[k];
    // WAOMEGA is constant inside the well, so its derivative there is zero.
    if (r < el.WARWELL[k]) continue;
    cdouble term{};
    // Derivative of log(lam * d); the factor lam drops out.
    if (isTrue(el.LWAINPOLY[k])) term = 1.0 / d;
    const double X = lam * r;
    if (inReach(k, z, X)) term += -lam * BESSELK1A(X) * std::conj(d) / r;
    sum += sk * el.WACOEF[k] * term;
  }
  // Discharge is minus the derivative of the potential; the terms above are summed as plain
  // derivatives.
  return -sum;
}

double WALEAK(int layer, int boundary, const cdouble& z, double /*elevation*/) {
  // An element has the same value from either side of its boundary; unlike layerSign, no sign is
  // applied here.
  if (!contributes() || (boundary != layer && boundary != layer + 1)) return 0.0;
  const WaElements& el = WAELEMENTS;
  const WaKernel& kn = WAKERNEL;
  const int m = kn.WAPOWM, n = kn.WAPOWN;
  double sum = 0.0;
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k) {
    if (el.WAIBND[k] != boundary) continue;
    const double lam = el.WALAMBDA[k], R = el.WARWELL[k];
    const double r = std::abs(z - el.WAZWELL[k]);
    double X;
    // Inside the well the value at its radius is used, without a reach or polygon test.
    if (r < R) X = lam * R;
    else if (inReach(k, z, lam * r)) X = lam * r;
    else continue;
    const double y = (X / 2.0) * (X / 2.0);
    // The Laplacian of a kernel made of K0 and two powers of y: that of K0(lam * r) is lam^2 K0,
    // and that of y^m is lam^2 m^2 y^(m-1). For m = 1 the power is 1 and the term is the constant
    // lam^2 * WATRUNCD.
    const double kappa = lam * lam *
                         (BESSELK0(X) + m * m * kn.WATRUNCD * RPOWI(y, m - 1) +
                          n * n * kn.WATRUNCA * RPOWI(y, n - 1));
    sum += el.WACOEF[k] * kappa;
  }
  return sum;
}

}  // namespace core
