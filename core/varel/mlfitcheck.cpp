#include "core/varel/mlfitcheck.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/mlzm.h"

namespace core {

namespace {

constexpr int SPREAD = 64;  // Chebyshev points over the whole side
// Control points within this share of half the side get samples around their feet; the
// features of those farther away are as wide as the spacing of the spread.
constexpr double NEAR = 0.05;
// Offsets around a control point's foot, in its distances from the side's line.
constexpr std::array<double, 11> FOOT = {0.0, 0.5, -0.5, 1.0, -1.0, 2.0, -2.0, 4.0, -4.0, 8.0, -8.0};

struct Member {
  int e = 0, i = 0;
  double s = 0.0;
  cdouble z;
};

// The elements whose strengths the contour's tables sum: those of a given contour all, of the
// others all but the parameter-estimation elements.
std::vector<Member> members(int c) {
  std::vector<Member> list;
  const bool given = MLGETCONTTYPE(c) == MLK_GIVEN;
  for (int e = 1; e <= std::min(MLDATA.NELEM, MAXMLELEM); ++e) {
    if (MLGETCONT(e) != c || (!given && isTrue(LFMLPAREST(e)))) continue;
    Member m{e, MLGETZMPTRPTR(e), MLGETSTRENGTH(e), {}};
    MLGETZCTRL(m.z, e);
    list.push_back(m);
  }
  return list;
}

struct Heads {
  double range = 0.0, trans = 0.0;
};

// Range of heads and smallest transmissivity at the contour's control points.
Heads headsAt(int c, const std::vector<Member>& list) {
  const int L = std::clamp(MLGETCONTLAY(c), 1, std::max(AQGETNLAYERS(), 1));
  double lo = 0.0, hi = 0.0, t = 0.0;
  bool first = true;
  for (const Member& m : list) {
    const double phi = SPPHID(L, m.z);
    const double base = AQBASE(L, m.z);
    double h = base;
    if (phi > SPPHIZEROD(L, m.z)) h = AQPOTTOHEAD(L, phi, m.z);
    const double T = AQTRANS(L, std::max(h, base), m.z);
    lo = first ? h : std::min(lo, h);
    hi = first ? h : std::max(hi, h);
    first = false;
    if (T > 0.0) t = t > 0.0 ? std::min(t, T) : T;  // dry points left out
  }
  return {hi - lo, t};
}

// Misfit of side j of contour c at t: the fitted sum of the tables against the side functions,
// in its real part alone, the potential's jump across the side that the heads see (the
// imaginary part, the stream function's jump, is the side's flow and sets no head).
double misfit(int c, int j, const std::vector<Member>& list, double t) {
  const int g = MLGETSUMOFSIDES(c - 1) + j;
  const MlSideBlocks b = mlContourBlocks(g);
  cdouble fit = 0.0;
  for (int m = MLSET.M; m >= 0; --m) fit = fit * t + b.A[m];
  cdouble sa[3];
  MLGETSIDESERAS(1, g, 3, sa);
  cdouble exact = MLGETCONTSTR(c) * (sa[0] + sa[1] * t + sa[2] * t * t);
  for (const Member& m : list) {
    if (m.s == 0.0) continue;
    exact += m.s * MLSIDEFUNCAUX(cdouble(t, 0.0), mlPairNumber(m.i, j, c), j, c);
  }
  return std::fabs((fit - exact).real());
}

std::vector<MlFitMisfit> contourMisfits(int c) {
  std::vector<MlFitMisfit> out;
  const std::vector<Member> list = members(c);
  if (list.size() < 2) return out;  // one control point: the contour strength alone
  bool any = false;
  for (const Member& m : list) any = any || m.s != 0.0;
  if (!any) return out;
  const Heads h = headsAt(c, list);
  if (!(h.trans > 0.0)) return out;
  const double bound = ML_FIT_SHARE * std::max(h.range, ML_FIT_FLOOR);
  const int ns = std::min(MLGETNCONTSIDE(c), MAXMLSIDES);
  for (int j = 1; j <= ns; ++j) {
    double worst = 0.0, at = 0.0;
    const auto sample = [&](double t) {
      if (!(t >= -1.0 && t <= 1.0)) return;
      double d = misfit(c, j, list, t);
      if (d != d) d = HUGE_VAL;
      if (d > worst) {
        worst = d;
        at = t;
      }
    };
    for (int n = 0; n <= SPREAD; ++n) sample(std::cos(M_PI * n / SPREAD));
    for (const Member& m : list) {
      cdouble Z;
      MLGETPZM(Z, mlPairNumber(m.i, j, c));
      const double eta = std::abs(Z.imag());
      if (eta >= NEAR || std::abs(Z.real()) > 1.0 + NEAR) continue;
      for (const double q : FOOT) sample(Z.real() + q * eta);
    }
    const double head = worst / h.trans;
    if (!(head <= bound)) {
      // The control point whose foot lies nearest the worst sample.
      int near = list.front().e;
      double best = HUGE_VAL;
      for (const Member& m : list) {
        cdouble Z;
        MLGETPZM(Z, mlPairNumber(m.i, j, c));
        const double d = std::abs(Z - cdouble(at, 0.0));
        if (d < best) best = d, near = m.e;
      }
      out.push_back({c, j, near, head, h.range});
    }
  }
  return out;
}

std::string polygonKey(int c) {
  std::array<char, MAXBNKEY> key{};
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, MLGETBNPTRCONT(c));
  return std::string(key.data(), static_cast<std::size_t>(std::clamp(length, 0, MAXBNKEY)));
}

}  // namespace

std::vector<MlFitMisfit> mlFitMisfits() {
  std::vector<MlFitMisfit> out;
  if (!isTrue(MLSET.APPROX) || !mlGenerationValid() || !mlApprOrdersFit()) return out;
  const int ncont = std::min(MLDATA.NCONT, MAXMLCONT);
  if (MLGETSUMOFSIDES(ncont) > MAXMLTOTSIDES) return out;
  for (int c = 1; c <= ncont; ++c) {
    if (MLGETNCONTPT(c) < 2) continue;
    for (const MlFitMisfit& m : contourMisfits(c)) out.push_back(m);
  }
  return out;
}

bool mlReportFitMisfits() {
  const std::vector<MlFitMisfit> list = mlFitMisfits();
  for (const MlFitMisfit& m : list) {
    cdouble z;
    MLGETZCTRL(z, m.e);
    writeLines(3, {"+++VAREL POLYGON " + polygonKey(m.c) + ", SIDE" + fmtI(m.side, 4) + ":",
                   "   APPROXIMATE HEADS OFF BY UP TO" + fmtE(m.head, 11, 3) + " NEAR THE POINT",
                   "   " + fmtG(z.real(), 14, 6) + fmtG(z.imag(), 14, 6) + " (HEAD RANGE" +
                       fmtE(m.range, 11, 3) + ");",
                   "   USE EXAC, OR SHORTER SIDES (MORE VERTICES) THERE+++"});
  }
  return !list.empty();
}

}  // namespace core
