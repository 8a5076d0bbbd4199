// Where an automatic well-area element cannot hold its leakage: the kernel spreads the leakage of
// a well in an unbounded leaky aquifer over the reach disc, and the part of the disc outside the
// polygons of the well's elements on that boundary is simply dropped (its water then comes from
// the far field). The solve says so for every well and boundary that drops more than
// WALOSTMAX of it.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/numerics/cmap.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/warel/bessel.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"

namespace core {

namespace {

constexpr int kLogRings = 16;  // sample rings from the well's radius to x = 1
constexpr int kRings = 32;     // and from there to the reach
constexpr int kAngles = 96;

// The polygons of the elements of element k's well on its boundary (no allocation: the solve
// runs this).
struct Polygons {
  int n = 0;
  int p[MAXWAREL];
};

Polygons polygonsOfWell(int k) {
  const WaElements& el = WAELEMENTS;
  Polygons polys;
  for (int j = 1; j <= WASETTINGS.NWAREL; ++j) {
    if (el.WAZWELL[j] != el.WAZWELL[k] || el.WAIBND[j] != el.WAIBND[k]) continue;
    if (std::find(polys.p, polys.p + polys.n, el.WAIPOL[j]) == polys.p + polys.n)
      polys.p[polys.n++] = el.WAIPOL[j];
  }
  return polys;
}

bool inAny(const cdouble& z, const Polygons& polys) {
  for (int i = 0; i < polys.n; ++i)
    if (polys.p[i] >= 1 && isTrue(LFBNINPOLY(z, polys.p[i], WASETTINGS.WATOL))) return true;
  return false;
}

// Shortest distance from z to a side of the polygons.
double nearestSide(const cdouble& z, const Polygons& polys) {
  double best = HUGE_VAL;
  for (int i = 0; i < polys.n; ++i) {
    const int p = polys.p[i];
    if (p < 1) continue;
    const int n = BNNSIDES(p);
    for (int i = 1; i <= n; ++i) {
      cdouble a, b;
      BNGETNODE(a, i, p);
      BNGETNODE(b, i == n ? 1 : i + 1, p);
      const cdouble s = b - a;
      const double len2 = std::norm(s);
      const double t = len2 > 0.0 ? std::clamp(((z - a) * std::conj(s)).real() / len2, 0.0, 1.0)
                                  : 0.0;
      best = std::min(best, std::abs(z - (a + t * s)));
    }
  }
  return best;
}

std::string number(double v) {
  std::string s = fmtG(v, 12, 4);
  s.erase(0, s.find_first_not_of(' '));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

double waLostFraction(int k) {
  const WaElements& el = WAELEMENTS;
  const WaKernel& kn = WAKERNEL;
  const Polygons polys = polygonsOfWell(k);
  const double lam = el.WALAMBDA[k];
  const double x0 = std::max(lam * el.WARWELL[k], 1e-6), x1 = kn.XREACH;
  if (!(lam > 0.0) || !(x1 > x0)) return 0.0;
  const int m = kn.WAPOWM, n = kn.WAPOWN;
  double total = 0.0, lost = 0.0;
  // Rings even in ln(x) up to x = 1 (the log singularity), even in x beyond (the cut-off).
  const double xs = std::clamp(1.0, x0, x1);
  const double du = std::log(xs / x0) / kLogRings, dx = (x1 - xs) / kRings;
  for (int i = 0; i < kLogRings + kRings; ++i) {
    const bool inner = i < kLogRings;
    const double x = inner ? x0 * std::exp((i + 0.5) * du) : xs + (i - kLogRings + 0.5) * dx;
    const double width = inner ? x * du : dx;
    if (!(width > 0.0)) continue;
    const double y = (x / 2.0) * (x / 2.0);
    // The kernel's Laplacian (the leakage) times the ring's area in x.
    const double w = (BESSELK0(x) + m * m * kn.WATRUNCD * std::pow(y, m - 1) +
                      n * n * kn.WATRUNCA * std::pow(y, n - 1)) *
                     x * width;
    int outside = 0;
    for (int j = 0; j < kAngles; ++j) {
      const cdouble z =
          el.WAZWELL[k] + std::polar(x / lam, 2.0 * std::numbers::pi * (j + 0.5) / kAngles);
      if (!inAny(z, polys)) ++outside;
    }
    total += w;
    lost += w * outside / kAngles;
  }
  return total > 0.0 ? std::clamp(lost / total, 0.0, 1.0) : 0.0;
}

void WASOLVENOTES() {
  const WaSettings& set = WASETTINGS;
  const WaElements& el = WAELEMENTS;
  if (isTrue(set.LWAGENFAILED)) return;
  bool done[MAXWAREL + 1] = {};
  for (int k = 1; k <= set.NWAREL; ++k) {
    if (done[k]) continue;
    // Every mode of this well on this boundary: the largest share dropped.
    double worst = 0.0;
    int worstElement = k;
    double seen[MAXWAREL];  // eigenvalues already sampled: equal ones drop equal shares
    int nseen = 0;
    for (int j = k; j <= set.NWAREL; ++j) {
      if (el.WAZWELL[j] != el.WAZWELL[k] || el.WAIBND[j] != el.WAIBND[k]) continue;
      done[j] = true;
      // A reach disc wholly inside the element's own polygon drops nothing.
      if (!isTrue(el.LWASIDENEAR[j]) && isTrue(el.LWAINPOLY[j])) continue;
      if (std::find(seen, seen + nseen, el.WALAMBDA[j]) != seen + nseen) continue;
      seen[nseen++] = el.WALAMBDA[j];
      const double f = waLostFraction(j);
      if (f > worst) {
        worst = f;
        worstElement = j;
      }
    }
    if (worst <= WALOSTMAX) continue;
    const int e = worstElement;
    const cdouble z = el.WAZWELL[e];
    std::string name(el.WALABEL[k].view());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    writeLines(2, {"+++WELL-AREA WELL " + (name.empty() ? std::string() : name + " ") + "AT (" +
                       fmtPlace(z.real()) + ", " + fmtPlace(z.imag()) + "), BOUNDARY " +
                       std::to_string(el.WAIBND[e]) + ":",
                   "   " + number(100.0 * worst) +
                       " % OF ITS LEAKAGE FALLS OUTSIDE ITS POLYGON AND IS LOST;",
                   "   ITS NEAREST SIDE IS " + number(nearestSide(z, polygonsOfWell(e))) +
                       " FROM THE WELL (REACH " + number(WAKERNEL.XREACH / el.WALAMBDA[e]) +
                       "): HEADS ARE NOT EXACT.",
                   "   USE A VAREL ELEMENT IN EXACT MODE, OR A POLYGON THAT HOLDS THE REACH+++"});
  }
}

}  // namespace core
