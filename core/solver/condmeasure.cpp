/*
 * Reads heads on the two sides of an aquifer side and searches a line parameter for the largest
 * miss of a condition. The search first samples the intervals between knots, then refines around
 * the largest sample with a bracketed parabolic and golden-section search. Both stages evaluate
 * through one lambda that records the point in the result, so stopping early keeps what was found.
 */
#include "core/solver/condmeasure.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/aqsides.h"
#include "core/aquifer/aqsnap.h"

namespace core {

std::pair<double, double> condSideHeads(const SoHeadAt& head, int L, const cdouble& z,
                                        double off) {
  cdouble along;
  // Off a side both heads are equal, from one evaluation. On a side, the factor i turns along a
  // quarter turn counterclockwise, so the first head is the one to its left.
  if (!aqOnSide(L, z, aqSnapTolerance(), &along)) {
    const double h = head(L, z);
    return {h, h};
  }
  const cdouble across = cdouble(0.0, 2.0 * off) * along;
  return {head(L, z + across), head(L, z - across)};
}

CondLargest condDenseAlong(const std::vector<double>& knots, const SoMissAt& f, int samples,
                           double tolerance, int steps) {
  CondLargest m;
  const auto at = [&](double t) {
    const auto [d, z] = f(t);
    m.take(d, z);
    // A NaN miss ranks as infinite, so it becomes the top sample and ends the search.
    return d != d ? HUGE_VAL : d;
  };
  if (knots.size() == 1) at(knots.front());
  // The largest sample and the samples beside it.
  double best = 0.0, top = -1.0, h = 0.0, prev = 0.0, fprev = -1.0;
  // A value of -1 marks a neighbour not yet sampled; this relies on misses being nonnegative.
  double left = 0.0, fleft = -1.0, right = 0.0, fright = -1.0;
  bool takeNext = false;
  for (std::size_t k = 0; k + 1 < knots.size(); ++k) {
    const double a = knots[k], b = knots[k + 1], step = (b - a) / (samples + 1);
    if (!(step > 0.0)) continue;
    // Later intervals start at j = 1 because their first knot ended the previous one. With knots 0
    // and 1 and 3 samples, t runs 0, 0.25, 0.5, 0.75, 1.
    for (int j = k == 0 ? 0 : 1; j <= samples + 1; ++j) {
      const double t = j == samples + 1 ? b : a + j * step;
      const double d = at(t);
      // Must precede the test against top, which resets fright when this sample is itself the new
      // largest.
      if (takeNext) right = t, fright = d, takeNext = false;
      if (d > top) {
        top = d, best = t, h = step, left = prev, fleft = fprev, fright = -1.0, takeNext = true;
      }
      prev = t, fprev = d;
    }
  }
  if (!(h > 0.0) || top == HUGE_VAL) return m;
  // Over the intervals beside the largest sample: parabolic steps through the three best points,
  // a golden-section step where the parabola leaves the bracket or shrinks it too slowly.
  constexpr double c = 0.3819660112501051;  // 1 - 1 / golden ratio
  double lo = std::max(knots.front(), best - h), hi = std::min(knots.back(), best + h);
  const double tol = tolerance * h;
  double x = best, fx = top, w = x, fw = fx, v = x, fv = fx;
  // With both neighbours known the first step can already be parabolic; otherwise x, w and v
  // coincide and it is golden.
  if (fleft >= 0.0 && fright >= 0.0) {
    w = fleft >= fright ? left : right, fw = std::max(fleft, fright);
    v = fleft >= fright ? right : left, fv = std::min(fleft, fright);
  }
  double d = 0.0, e = hi - lo;
  for (int step = 0; step < steps; ++step) {
    const double mid = 0.5 * (lo + hi);
    if (std::fabs(x - mid) <= 2.0 * tol - 0.5 * (hi - lo)) break;
    bool golden = true;
    if (std::fabs(e) > tol) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw), p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q < 0.0) p = -p;
      q = std::fabs(q);
      const double last = e;
      // Accept the parabola only inside the bracket and when shorter than half the step before
      // last.
      if (std::fabs(p) < std::fabs(0.5 * q * last) && p > q * (lo - x) && p < q * (hi - x)) {
        e = d, d = p / q, golden = false;
        const double u = x + d;
        if (u - lo < 2.0 * tol || hi - u < 2.0 * tol) d = mid >= x ? tol : -tol;
      }
    }
    if (golden) e = (x >= mid ? lo : hi) - x, d = c * e;
    // Never step less than tol, or the values compared would be too close to tell apart.
    const double u = std::fabs(d) >= tol ? x + d : x + (d >= 0.0 ? tol : -tol);
    const double fu = at(u);
    if (fu == HUGE_VAL) break;
    // The better point replaces x, and the old x becomes a bracket end.
    if (fu >= fx) {
      (u >= x ? lo : hi) = x;
      v = w, fv = fw, w = x, fw = fx, x = u, fx = fu;
    } else {
      (u < x ? lo : hi) = u;
      if (fu >= fw || w == x) {
        v = w, fv = fw, w = u, fw = fu;
      } else if (fu >= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  return m;
}

}  // namespace core
