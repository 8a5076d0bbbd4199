// Variable density: head-potential conversions and the specific discharge of a layer whose
// density varies. N1 and N2 are the single and double vertical antiderivatives of the relative
// density along the vertical through (x, y).
#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

double N1(int L, double x, double y, double z) {
  return VDDATA.VDCONST[L] * z + VDSUMF1(L, x, y, z);
}

double N2(int L, double x, double y, double z) {
  return 0.5 * VDDATA.VDCONST[L] * z * z + VDSUMF2(L, x, y, z);
}

// Mean of N1 over the aquifer from b to b + H.
double meanN1(int L, double x, double y, double H, double b) {
  return (N2(L, x, y, b + H) - N2(L, x, y, b)) / H;
}

}  // namespace

double VDPOTFROMHEAD(int layer, double x, double y, double zr, double head, double k, double H,
                     double b) {
  if (!isTrue(LFVDACTIVE(layer))) return AQHEADTOPOTKHB(head, k, H, b);
  return k * H * (head - meanN1(layer, x, y, H, b) + N1(layer, x, y, zr));
}

double VDHEADFROMPOT(int layer, double x, double y, double zr, double pot, double k, double H,
                     double b) {
  if (!isTrue(LFVDACTIVE(layer))) return AQPOTTOHEADKHB(pot, k, H, b);
  const double kH = k * H;
  const double h0 = (pot != 0.0 && kH > 0.0) ? pot / kH : 0.0;
  return h0 + meanN1(layer, x, y, H, b) - N1(layer, x, y, zr);
}

void VDDISCH3D(int layer, double x, double y, double z, double& qx, double& qy, double& qz) {
  qx = qy = qz = 0.0;
  if (layer < 1) return;
  const cdouble p(x, y);
  double k, H, b, por;
  AQPROPERTIES(layer, p, k, H, b, por);
  const double T = b + H, e = z - b;
  const cdouble Q = SPDISCHD(layer, p);
  qx = Q.real() / H;
  qy = (0.0 - Q.imag()) / H;  // no negative zero in listings
  const double Lt = SPLEAKD(layer, layer, p, z);
  const double Lb = SPLEAKD(layer, layer + 1, p, z);  // the lowest layer's base is boundary 7
  qz = Lb + (Lt - Lb) * e / H;
  if (!isTrue(LFVDACTIVE(layer))) return;
  VdDerivatives atZ, atT, atB;
  vdSumDerivatives(layer, x, y, z, atZ);
  vdSumDerivatives(layer, x, y, T, atT);
  vdSumDerivatives(layer, x, y, b, atB);
  qx += k * (atZ.f1x - (atT.f2x - atB.f2x) / H);
  qy += k * (atZ.f1y - (atT.f2y - atB.f2y) / H);
  // The density part of qz vanishes at the base and the top, so the fluxes through the layer's
  // boundaries are kept, and its z-derivative balances the horizontal divergence of qx, qy.
  const double lz = atZ.lap2, lb = atB.lap2, lt = atT.lap2;
  qz -= k * (lz - lb - (e / H) * (lt - lb));
}

}  // namespace core
