/*
 * Computes the complex discharge of one element's unit cone or one contour's unit constant
 * strength, as minus the derivative of its complex potential. Each polygon side is taken in a
 * local Z with its ends at -1 and +1; the side derivatives are summed, the point sink's is added,
 * and inside the contour an interior part completes the result. Element sides are evaluated
 * exactly or from work tables, which hold one element at a time and must be loaded before the
 * sides are summed.
 */
#include "core/varel/mldisch.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

const cdouble I(0.0, 1.0);
constexpr double ONE_OVER_PI = 0.3183098861837907;

// Calls here also ask for node 0 and node BNNSIDES + 1, so this counts on BNGETNODE going round
// the closed contour.
cdouble nodeOf(int i, int p) {
  cdouble z;
  BNGETNODE(z, i, p);
  return z;
}

cdouble sideLogDer(const cdouble& Z) { return 1.0 / (Z - 1.0) - 1.0 / (Z + 1.0); }

// -(i/pi) V'/t for the approximate side of table blocks A (M + 1), B (M), F (FTER) at Z.
cdouble approxSideDer(const cdouble& Z, const cdouble& t, const MlSideBlocks& b) {
  const MlSettings& s = MLSET;
  const cdouble *A = b.A, *B = b.B, *F = b.F;
  const double aZ = std::abs(Z);
  cdouble V;
  if (aZ <= s.FAR) {
    cdouble SA, dA, dB;
    CPOLY(SA, s.M + 1, A, Z);
    CPOLYDER(dA, s.M + 1, A, Z);
    CPOLYDER(dB, s.M, B, Z);
    const double r = s.RMLT;
    const bool shift = std::abs(Z.imag()) <= r &&
                       (std::abs(Z.real() - 1.0) < r || std::abs(Z.real() + 1.0) < r);
    // Only the logarithm and its derivative are singular at the ends, so only they move. With |Im
    // Z| <= r the shifted point stays at least 3r from both ends; Z = 1 gives |Y - 1| = 4r.
    const cdouble Y = shift ? Z + cdouble(0.0, 4.0 * r) : Z;
    V = dA * std::log((Y - 1.0) / (Y + 1.0)) + SA * sideLogDer(Y) + dB;
  } else {
    // The order asked for falls as 1/|Z|: at twice FAR it is half of FTER.
    const int n = mlFarTerms(s.FAR * s.FTER / aZ, s.FTER);
    CINVSERDER(V, n, F, Z);
  }
  return -I * ONE_OVER_PI * V / t;
}

}  // namespace

void MLDISCHCSIDE(cdouble& D, const cdouble& Z, const cdouble& /*Zs: not needed*/, int k, int c) {
  D = 0.0;
  if (!mlGenerationValid()) return;
  const MlSettings& s = MLSET;
  const int p = MLGETBNPTRCONT(c);
  const int is = MLGETSUMOFSIDES(c - 1) + k;
  const cdouble zk = nodeOf(k, p), t = nodeOf(k + 1, p) - zk;
  if (std::abs(Z) > s.CFAR) {
    cdouble V;
    MLSIDESERBPOLYINV(V, s.FCTE - 2, 1, is, Z);
    // The factor 2/t is dZ/dz, as Z runs over 2 while z runs over t.
    D = 2.0 * V / t;
    return;
  }
  cdouble a[3];
  MLGETSIDESERAS(1, is, 3, a);
  const cdouble F = a[0] + a[1] * Z + a[2] * Z * Z, dF = a[1] + 2.0 * a[2] * Z;
  const double r = s.RMLT, L = BNSIDELENGTH(k, p);
  cdouble lambda, dLambda;
  if (std::abs(Z - 1.0) >= r && std::abs(Z + 1.0) >= r) {
    lambda = std::log((Z - 1.0) / (Z + 1.0));
    dLambda = sideLogDer(Z);
  } else if (std::abs(Z - 1.0) >= r) {
    // At node k: the angle of node k seen on the side from its previous node's mirror image.
    cdouble G;
    CMAPLOC(G, zk, 2.0 * zk - nodeOf(k - 1, p), zk + t);
    // At distance d from the node |Z + 1| = 2d/L and |Z - 1| is about 2, so the log's real part is
    // ln L - ln d. The ln d is dropped here, and with opposite sign at the far end of a side,
    // which keeps both finite.
    lambda = {std::log(L), std::arg((G - 1.0) / (G + 1.0))};
    dLambda = 1.0 / (Z - 1.0);
  } else {
    lambda = {-std::log(L), ML_PI_F};
    dLambda = -1.0 / (Z + 1.0);
  }
  const cdouble H = dF * lambda + F * dLambda + 2.0 * MLGETSIDECOEF2(is);
  D = -I * ONE_OVER_PI * H / t;
}

void MLDISCHSIDE(cdouble& D, const cdouble& Z, int e, int k, int c) {
  D = 0.0;
  if (!mlGenerationValid()) return;
  if (!isTrue(MLSET.APPROX)) {
    D = mlDischSideExact(Z, e, k, c);
    return;
  }
  // In approximate mode the element's tables are in the work tables.
  if (!mlApprOrdersFit() || k < 1 || k > MAXMLSIDES) return;
  const int p = MLGETBNPTRCONT(c);
  D = approxSideDer(Z, nodeOf(k + 1, p) - nodeOf(k, p), mlWorkBlocks(k));
}

// Radial flow of size r*r/(3P) for a strength r/P at distance r from zc. With r = 3 and P = 30 it
// is 0.1, and 2 pi r times that, 0.6 pi, equals the strength integrated over the disc.
void MLCONEINTERIORW(cdouble& result, const cdouble& z, const cdouble& zc, int c) {
  const double P = BNPERIMETER(MLGETBNPTRCONT(c));
  result = P != 0.0 ? std::abs(z - zc) * std::conj(z - zc) * 0.3333333333333333 / P : 0.0;
}

// Size r/2 carries unit strength: through a circle of radius 4 pass 2 pi * 4 * 2 = 16 pi, its
// area.
void MLCONSTINTERIORW(cdouble& result, const cdouble& z, const cdouble& zcen) {
  result = std::conj(z - zcen) * 0.5;
}

void MLDISCHELSIDES(cdouble& D, const cdouble& z, int e, int c) {
  D = 0.0;
  if (!mlGenerationValid()) return;
  const int p = MLGETBNPTRCONT(c);
  cdouble side;
  for (int k = 1; k <= BNNSIDES(p); ++k) {
    MLDISCHSIDE(side, mlLocalZ(z, k, p), e, k, c);
    D += side;
  }
  D += mlPointSinkDer(z, p, MLGETGVAL(MLGETSUMOFPOINTS(c - 1) + MLGETZMPTRPTR(e)));
}

void MLDISCHCONTSIDES(cdouble& D, const cdouble& z, int c) {
  D = 0.0;
  if (!mlGenerationValid()) return;
  const int p = MLGETBNPTRCONT(c);
  cdouble side, Zs;
  for (int k = 1; k <= BNNSIDES(p); ++k) {
    MLGETZSIDECEN(Zs, MLGETSUMOFSIDES(c - 1) + k);
    MLDISCHCSIDE(side, mlLocalZ(z, k, p), Zs, k, c);
    D += side;
  }
  D += mlPointSinkDer(z, p, MLGETSIDEVAL(c));
}

void MLDISCHEL(cdouble& W, const cdouble& z, int e) {
  W = 0.0;
  if (!mlGenerationValid()) return;
  const int c = MLGETCONT(e);
  // Must precede the side sum, which reads the work tables by side number only and cannot tell
  // whose they are.
  if (isTrue(MLSET.APPROX)) MLAPPRLOAD(MLGETZMPTRPTR(e), c);
  cdouble D;
  MLDISCHELSIDES(D, z, e, c);
  W = -D;
  if (isTrue(MLINCONT(z, c))) {
    cdouble zc, w;
    MLGETZCTRL(zc, e);
    MLCONEINTERIORW(w, z, zc, c);
    W -= w;
  }
}

void MLDISCHCONT(cdouble& W, const cdouble& z, int c) {
  W = 0.0;
  if (!mlGenerationValid()) return;
  cdouble D;
  MLDISCHCONTSIDES(D, z, c);
  W = -D;
  if (isTrue(MLINCONT(z, c))) {
    cdouble zcen, w;
    MLGETZCONTCEN(zcen, c);
    MLCONSTINTERIORW(w, z, zcen);
    W -= w;
  }
}

// Gives the derivative itself, without the sign change and interior part that MLDISCHCONT applies,
// so the caller has to supply both.
void MLDISCHCONTAPPROX(cdouble& D, const cdouble& z, int c) {
  D = 0.0;
  if (!mlGenerationValid() || !mlApprOrdersFit() || c < 1 || c > MAXMLCONT) return;
  const int p = MLGETBNPTRCONT(c);
  for (int k = 1; k <= BNNSIDES(p); ++k) {
    const int g = MLGETSUMOFSIDES(c - 1) + k;
    if (g > MAXMLTOTSIDES) break;
    const cdouble t = nodeOf(k + 1, p) - nodeOf(k, p);
    D += approxSideDer(mlLocalZ(z, k, p), t, mlContourBlocks(g));
  }
  D += mlPointSinkDer(z, p, MLAPPR.SINKCOEF[c]);
}

}  // namespace core
