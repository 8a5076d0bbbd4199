/*
 * Sums, over the pieces each contour has in common with a polygon, the integral of its strength,
 * turned into sums over the piece's sides. A search loop puts one piece at a time in the shared
 * intersection buffer, and the integration reads it from there before the next search call.
 */
#include "core/varel/mlextract.h"

#include <cmath>

#include "core/aquifer/bnintersect.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "core/output/plotwin.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

double MLCONEPRIM(double zeta, const cdouble& Z, double L) {
  const double Y = Z.imag();
  // On the line b + s can be 0 and its logarithm infinite, while the product with Y tends to 0.
  if (Y * Y <= DTINY()) return 0.0;
  const double b = zeta - Z.real();
  const double s = std::sqrt(b * b + Y * Y);
  const double h = L / 2.0;
  // b + s without the cancellation where b is negative.
  const double bs = b < 0.0 ? Y * Y / (s - b) : b + s;
  return -(Y / 6.0) * (b * s + Y * Y * std::log(bs)) * (h * h * h);
}

double MLINTERSECTEXTRACT(int c) {
  const int n = BNNINTERSECT();
  const int kc = MLGETADCONSTCONT(c);
  cdouble w;
  if (kc != 0)
    MLGETZCONST(w, kc);
  else
    MLGETZCONTCEN(w, c);
  const auto node = [](int j) {
    cdouble z;
    BNGETINTERSECTNODE(z, j);
    return z;
  };
  // Each side adds the signed triangle it spans with w, so any w gives the same total: a
  // counterclockwise 2 by 2 square about w has h = 1 and Im W = 1 four times, area 4.
  double area = 0.0;
  for (int j = 1; j <= n; ++j) {
    const cdouble a = node(j), b = node(j + 1);
    cdouble W;
    CMAPLOC(W, w, a, b);
    const double h = std::abs(b - a) / 2.0;
    area += h * h * W.imag();
  }
  if (kc != 0) return MLGETCONSTSTR(kc) * area;
  double result = MLGETCONTSTR(c) * area;
  const double P = BNPERIMETER(MLGETBNPTRCONT(c));
  if (P == 0.0) return result;
  for (int i = 1; i <= MLGETNCONTPT(c); ++i) {
    const int e = MLGETADDELCONT(MLGETSUMOFPOINTS(c - 1) + i);
    cdouble zc;
    MLGETZCTRL(zc, e);
    double R = 0.0;
    for (int j = 1; j <= n; ++j) {
      const cdouble a = node(j), b = node(j + 1);
      cdouble Z;
      CMAPLOC(Z, zc, a, b);
      const double L = std::abs(b - a);
      // Adds the integral of the distance to zc over the side's triangle, positive where zc lies
      // left of the side.
      R -= MLCONEPRIM(1.0, Z, L) - MLCONEPRIM(-1.0, Z, L);
    }
    result += MLGETSTRENGTH(e) * R / P;
  }
  return result;
}

double MLPOLYEXTRACT(int ipol) {
  double total = 0.0;
  for (int c = 1; c <= MLDATA.NCONT; ++c) {
    BNCLEARINTERSECT();
    int attempt = 1;
    LOGICAL found = LFALSE, done = LFALSE;
    // The search ends with done; the bound only guards against a walk that never ends.
    for (int guard = 0; guard < 100000 && !isTrue(done); ++guard) {
      BNINTERSECT(attempt, ipol, MLGETBNPTRCONT(c), found, done);
      ++attempt;
      // Tested apart from done, so a piece found by the call that ends the search still counts.
      if (isTrue(found)) {
        BNDRAWINTERSECT();
        total += MLINTERSECTEXTRACT(c);
      }
    }
  }
  return total;
}

}  // namespace core
