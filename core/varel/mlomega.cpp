/*
 * Evaluates complex potentials at a point by adding up the sides of a polygon, a point sink at its
 * node 1 and, for the two exact functions, an interior term for points inside or on the outline.
 * MLOMEGAEL and MLOMEGACONT give the potentials for unit strengths, MLOMEGACONTAPPROX that of a
 * whole contour from its summed series. All three return zero while the generated members are not
 * valid.
 */
#include "core/varel/mlomega.h"

#include <cmath>
#include <numbers>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

// The Laplacian of r^2 / 4 is 1, the unit strength.
double MLCONSTINTERIOR(const cdouble& z1, const cdouble& z2) { return std::norm(z1 - z2) * 0.25; }

// The Laplacian of r^3 / (9 P) is r / P, the strength given by MLVARBASIS: r = 3 and P = 12 give a
// value of 0.25. A polygon without perimeter gives 0 instead of a division by zero.
double MLCONEINTERIOR(const cdouble& z1, const cdouble& z2, int c) {
  const double r = std::abs(z1 - z2);
  const double P = BNPERIMETER(MLGETBNPTRCONT(c));
  return P != 0.0 ? r * r * r * 0.1111111111111111 / P : 0.0;
}

int MLCONTELEM(int i, int c) { return MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + i); }

bool mlInteriorAt(const cdouble& z, int c) {
  const int p = MLGETBNPTRCONT(c);
  // Nodes and sides are tested as well, so a point on the outline counts as interior.
  return isTrue(MLINCONT(z, c)) || isTrue(LFBNANYNODE(z, p)) || isTrue(LFBNANYSIDE(z, p));
}

namespace {

// Node 1 of polygon p, and whether z is within RMLT of it (distance in extended precision).
bool nearNode1(const cdouble& z, int p, cdouble& z1) {
  BNGETNODE(z1, 1, p);
  const long double dx = static_cast<long double>(z.real()) - z1.real();
  const long double dy = static_cast<long double>(z.imag()) - z1.imag();
  return std::sqrt(dx * dx + dy * dy) < MLSET.RMLT;
}

}  // namespace

cdouble mlPointSink(const cdouble& z, int p, double q) {
  // None where the side kernels took the point at node 1 and dropped their logarithms of the
  // distance to it.
  cdouble z1;
  BNGETNODE(z1, 1, p);
  if (isTrue(LFBNATNODE(z, 1, p)) || z == z1) return 0.0;
  return q * ML_ONE_OVER_TWO_PI * std::log(z - z1);
}

double mlPointSinkCut(const cdouble& z, const cdouble& z2, int p) {
  cdouble z1;
  if (nearNode1(z, p, z1) || nearNode1(z2, p, z1)) return 0.0;
  const cdouble a = z - z1, b = z2 - z1;
  // A straight segment that misses the node turns round it by less than half a turn.
  const double raw = std::arg(a) - std::arg(b), cont = std::arg(a / b);
  // With a at 170 and b at -170 degrees, raw is 340 and cont -20; they differ by one turn and the
  // result is -1. Added to the raw difference of the imaginary parts for unit strength, it makes
  // the change continuous.
  return -std::round((raw - cont) / (2.0 * std::numbers::pi)) * 2.0 * std::numbers::pi *
         ML_ONE_OVER_TWO_PI;
}

cdouble mlPointSinkDer(const cdouble& z, int p, double q) {
  cdouble z1;
  // The quotient grows without bound towards the node, so it is dropped within RMLT.
  if (nearNode1(z, p, z1)) return 0.0;
  return q * ML_ONE_OVER_TWO_PI / (z - z1);
}

void MLOMEGAEL(cdouble& result, const cdouble& z, int e) {
  result = 0.0;
  if (!mlGenerationValid()) return;
  const int c = MLGETCONT(e), i = MLGETZMPTRPTR(e);
  const int p = MLGETBNPTRCONT(c);
  if (isTrue(MLSET.APPROX)) MLAPPRLOAD(i, c);
  cdouble S = 0.0, side;
  for (int k = 1; k <= BNNSIDES(p); ++k) {
    MLOMEGASIDE(side, z, e, k, c);
    S += side;
  }
  // Values are stored contour after contour, so the element's index i is offset by the points of
  // the contours before c.
  result = S + mlPointSink(z, p, MLGETGVAL(MLGETSUMOFPOINTS(c - 1) + i));
  if (mlInteriorAt(z, c)) {
    cdouble zc;
    MLGETZCTRL(zc, e);
    result += MLCONEINTERIOR(z, zc, c);
  }
}

void MLOMEGACONT(cdouble& result, const cdouble& z, int c) {
  result = 0.0;
  if (!mlGenerationValid()) return;
  const int p = MLGETBNPTRCONT(c);
  cdouble S = 0.0, side;
  for (int k = 1; k <= BNNSIDES(p); ++k) {
    MLOMEGACSIDE(side, z, k, c);
    S += side;
  }
  result = S + mlPointSink(z, p, MLGETSIDEVAL(c));
  if (mlInteriorAt(z, c)) {
    cdouble zcen;
    MLGETZCONTCEN(zcen, c);
    result += MLCONSTINTERIOR(z, zcen);
  }
}

void MLOMEGACONTAPPROX(cdouble& result, const cdouble& z, int c) {
  result = 0.0;
  if (!mlGenerationValid() || !mlApprOrdersFit() || c < 1 || c > MAXMLCONT) return;
  const int p = MLGETBNPTRCONT(c);
  const int before = MLGETSUMOFSIDES(c - 1), n = BNNSIDES(p);
  cdouble z1, z2;
  BNGETNODE(z1, 1, p);
  // The end node of one side becomes the start of the next; the last side asks for node n + 1.
  for (int k = 1; k <= n; ++k, z1 = z2) {
    const int g = before + k;
    if (g > MAXMLTOTSIDES) break;
    cdouble Z;
    BNGETNODE(z2, k + 1, p);
    CMAPLOC(Z, z, z1, z2);
    const int atNode = mlPrepareSide(Z, z, k, p, MlPrep::Contour);
    result += mlApproxSide(Z, mlContourBlocks(g), atNode, k, p);
  }
  // SINKCOEF already contains the solved strengths, so no further factor is applied.
  result += mlPointSink(z, p, MLAPPR.SINKCOEF[c]);
}

}  // namespace core
