#include "core/varel/mlfitcheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/refpoint.h"
#include "core/arel/atinterp.h"
#include "core/check/condmiss.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlomega.h"
#include "core/varel/mlside.h"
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

// Points inside the polygon of contour c where the approximation is measured: near each
// corner (on the bisector, a tenth of the shorter side in) and a 6 x 6 lattice over the
// polygon's box, those inside alone.
std::vector<cdouble> insidePoints(int c) {
  std::vector<cdouble> out;
  const int p = MLGETBNPTRCONT(c), n = BNNSIDES(p);
  if (n < 3) return out;
  std::vector<cdouble> node(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) BNGETNODE(node[i - 1], i, p);
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    const cdouble a = node[(i + n - 1) % n], b = node[i], d = node[(i + 1) % n];
    const double la = std::abs(a - b), ld = std::abs(d - b);
    if (la > 0.0 && ld > 0.0) {
      const cdouble bis = (a - b) / la + (d - b) / ld;
      const double lb = std::abs(bis);
      for (const double sign : {1.0, -1.0}) {
        if (!(lb > 1e-9)) break;
        const cdouble z = b + sign * bis / lb * (0.1 * std::min(la, ld));
        if (mlInteriorAt(z, c)) {
          out.push_back(z);
          break;
        }
      }
    }
    x0 = std::min(x0, b.real()), x1 = std::max(x1, b.real());
    y0 = std::min(y0, b.imag()), y1 = std::max(y1, b.imag());
  }
  constexpr int kLattice = 6;
  for (int i = 0; i < kLattice; ++i)
    for (int j = 0; j < kLattice; ++j) {
      const cdouble z(x0 + (i + 0.5) * (x1 - x0) / kLattice, y0 + (j + 0.5) * (y1 - y0) / kLattice);
      if (mlInteriorAt(z, c)) out.push_back(z);
    }
  return out;
}

// Gauss-Legendre nodes and weights of one panel of kGauss points on [-1, 1].
constexpr int kGauss = 8;
constexpr double kClear = 0.05;  // a sample's least distance from a side, in its local units
constexpr double kPanel = 1.0 / 16.0;  // longest panel, in the side's local units
constexpr double kOnSide = 1e-6;  // a control point this close to a side lies on it
void gaussLegendre(std::array<double, kGauss>& x, std::array<double, kGauss>& w) {
  for (int i = 0; i < kGauss; ++i) {
    double t = std::cos(M_PI * (i + 0.75) / (kGauss + 0.5)), dp = 1.0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1.0, p1 = t;
      for (int k = 2; k <= kGauss; ++k) {
        const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
        p0 = p1, p1 = p2;
      }
      dp = kGauss * (t * p1 - p0) / (t * t - 1.0);
      const double step = p1 / dp;
      t -= step;
      if (std::fabs(step) < 1e-15) break;
    }
    x[static_cast<std::size_t>(i)] = t;
    w[static_cast<std::size_t>(i)] = 2.0 / ((1.0 - t * t) * dp * dp);
  }
}

// The side functions of side j of contour c (the strengths' sum the tables stand for) at t.
cdouble sideFunctions(int c, int j, const std::vector<Member>& list, double t) {
  const int g = MLGETSUMOFSIDES(c - 1) + j;
  cdouble sa[3];
  MLGETSIDESERAS(1, g, 3, sa);
  cdouble f = MLGETCONTSTR(c) * (sa[0] + sa[1] * t + sa[2] * t * t);
  for (const Member& m : list)
    if (m.s != 0.0) f += m.s * MLSIDEFUNCAUX(cdouble(t, 0.0), mlPairNumber(m.i, j, c), j, c);
  return f;
}

// The side functions of every side of contour c by quadrature: nodes, weights and values.
struct SideQuadrature {
  std::vector<std::vector<double>> t, w;
  std::vector<std::vector<cdouble>> f;
};

// Panels at most kPanel long, graded down to the distance of every control point whose foot lies
// near the side, where the side functions bend.
SideQuadrature sideQuadrature(int c, const std::vector<Member>& list, int n) {
  std::array<double, kGauss> gx{}, gw{};
  gaussLegendre(gx, gw);
  SideQuadrature q;
  q.t.resize(static_cast<std::size_t>(n) + 1), q.w.resize(q.t.size()), q.f.resize(q.t.size());
  for (int j = 1; j <= n; ++j) {
    std::vector<double> cut = {-1.0, 1.0};
    for (const Member& m : list) {
      cdouble Z;
      MLGETPZM(Z, mlPairNumber(m.i, j, c));
      const double X = Z.real(), Y = std::fabs(Z.imag());
      if (!(Y < 0.5) || std::fabs(X) > 1.5) continue;
      cut.push_back(X);
      for (double d = std::max(Y, 1e-9); d < 2.0; d *= 2.0) cut.insert(cut.end(), {X - d, X + d});
    }
    for (double& x : cut) x = std::clamp(x, -1.0, 1.0);
    std::sort(cut.begin(), cut.end());
    cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
    for (std::size_t k = 0; k + 1 < cut.size(); ++k) {
      const int parts = std::max(1, static_cast<int>(std::ceil((cut[k + 1] - cut[k]) / kPanel)));
      const double h = (cut[k + 1] - cut[k]) / parts;
      for (int r = 0; r < parts; ++r)
        for (int i = 0; i < kGauss; ++i) {
          const double x = cut[k] + h * (r + 0.5 * (gx[static_cast<std::size_t>(i)] + 1.0));
          q.t[j].push_back(x);
          q.w[j].push_back(0.5 * h * gw[static_cast<std::size_t>(i)]);
          q.f[j].push_back(sideFunctions(c, j, list, x));
        }
    }
  }
  return q;
}

// The approximate side terms of contour c at z less the side terms their functions give (the
// Cauchy integral over each side).
cdouble sideTermsOff(int c, const SideQuadrature& q, int n, const cdouble& z) {
  const int p = MLGETBNPTRCONT(c);
  const cdouble minusIOver2Pi(0.0, -0.5 / M_PI);
  cdouble d = 0.0;
  for (int j = 1; j <= n; ++j) {
    const int g = MLGETSUMOFSIDES(c - 1) + j;
    const cdouble Z = mlLocalZ(z, j, p);
    cdouble V = 0.0;
    for (std::size_t k = 0; k < q.t[j].size(); ++k) V += q.w[j][k] * q.f[j][k] / (q.t[j][k] - Z);
    d += mlApproxSide(Z, mlContourBlocks(g), 0, j, p) - minusIOver2Pi * V;
  }
  return d;
}

// Whether z lies within `clear` (local units) of a side of contour c's polygon.
bool nearASide(int c, int n, const cdouble& z, double clear) {
  const int p = MLGETBNPTRCONT(c);
  for (int j = 1; j <= n; ++j) {
    const cdouble Z = mlLocalZ(z, j, p);
    if (std::fabs(Z.imag()) < clear && std::fabs(Z.real()) < 1.0 + clear) return true;
  }
  return false;
}

// The strengths the exact sides would take. The solve met the conditions at the control points
// with the tables; with the side functions the head at each is off by the tables' misfit there,
// and strengths that meet the conditions again differ by the solution of the contour's own
// conditions linearised (its cones, its constant with the zero total of the cones and, in a
// model of one layer, the reference point's constant), the other elements held. Control points
// clustered round a well take cone strengths that cancel by orders of magnitude away from the
// cluster, so that misfit of a few millimetres at the control points moves heads kilometres
// away many times over. Contours of resistance and multi-resistance elements alone.
struct Response {
  bool valid = false;
  double sign = 1.0;       // the contour's sign in its layer: top +, bottom -
  std::vector<double> x;   // cones, the constant, the reference constant
  std::vector<int> e;      // the cones' elements
  int c = 0;
  // The change of the potential at z these strengths make (the marks cleared for z).
  double potential(const cdouble& z) const {
    double phi = 0.0;
    for (std::size_t k = 0; k <= e.size(); ++k) {
      BNCLEARMARKS();
      cdouble w;
      if (k < e.size())
        MLOMEGAEL(w, z, e[k]);
      else
        MLOMEGACONT(w, z, c);
      phi += x[k] * w.real();
    }
    return sign * phi + (x.size() > e.size() + 1 ? x.back() : 0.0);
  }
};

// x of a x = b by elimination with partial pivoting on rows scaled to 1; false when singular.
bool solveDense(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double>& x) {
  const std::size_t n = b.size();
  for (std::size_t i = 0; i < n; ++i) {
    double big = 0.0;
    for (double v : a[i]) big = std::max(big, std::fabs(v));
    if (!(big > 0.0)) return false;
    for (double& v : a[i]) v /= big;
    b[i] /= big;
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    if (!(std::fabs(a[p][k]) > 1e-13)) return false;
    std::swap(a[p], a[k]);
    std::swap(b[p], b[k]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      if (f == 0.0) continue;
      for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  x.assign(n, 0.0);
  for (std::size_t k = n; k-- > 0;) {
    double v = b[k];
    for (std::size_t j = k + 1; j < n; ++j) v -= a[k][j] * x[j];
    x[k] = v / a[k][k];
  }
  for (double v : x)
    if (!std::isfinite(v)) return false;
  return true;
}

// Transmissivity at z in layer L at the solution's head there (0 where dry).
double transAt(int L, const cdouble& z) {
  const double phi = SPPHID(L, z), base = AQBASE(L, z);
  double h = base;
  if (phi > SPPHIZEROD(L, z)) h = AQPOTTOHEAD(L, phi, z);
  return AQTRANS(L, std::max(h, base), z);
}

Response response(int c, const std::vector<Member>& list, const SideQuadrature& q, int ns) {
  Response r;
  const int kind = MLGETCONTTYPE(c);
  if ((kind != MLK_RES && kind != MLK_MRES) || isTrue(LFMLCONTPAREST(c))) return r;
  const int L = MLGETCONTLAY(c), b = MLGETCONTBOUND(c);
  if (L < 1 || L > AQGETNLAYERS() || (b != 1 && b != 2)) return r;
  r.sign = b == 1 ? 1.0 : -1.0;
  r.c = c;
  for (const Member& m : list) r.e.push_back(m.e);
  const std::size_t n = list.size();
  double refHead = 0.0;
  cdouble zRef;
  LOGICAL refSet = LFALSE;
  if (AQGETNLAYERS() == 1) GetRfPoint(1, refHead, zRef, refSet);
  const bool ref = isTrue(refSet);
  const std::size_t size = n + 1 + (ref ? 1 : 0);
  std::vector<std::vector<double>> a(size, std::vector<double>(size, 0.0));
  std::vector<double> rhs(size, 0.0);
  auto unit = [&](std::size_t k, const cdouble& z) {
    BNCLEARMARKS();
    cdouble w;
    if (k < n)
      MLOMEGAEL(w, z, list[k].e);
    else
      MLOMEGACONT(w, z, c);
    return w.real();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const cdouble z = list[i].z;
    const double T = transAt(L, z);
    const double R = kind == MLK_MRES ? ATMRES(L, L + b - 1, z) : MLGETRESIST(list[i].e, 1);
    if (!(T > 0.0) || !(R > 0.0)) return r;  // a dry point or no resistance: no estimate
    // The head off with the exact sides (0 on a side itself, as the control miss takes it).
    const double d =
        nearASide(c, ns, z, kOnSide) ? 0.0 : -r.sign * sideTermsOff(c, q, ns, z).real() / T;
    // sign (dh + d) / R = dflux, dh = (sign * sum x_k phi_k + x_ref) / T.
    for (std::size_t k = 0; k <= n; ++k) {
      const double basis = k < n ? MLVARBASIS(z, list[k].e) : MLCONSTBASIS(z, c);
      a[i][k] = unit(k, z) / (T * R) - basis;
    }
    if (ref) a[i][n + 1] = r.sign / (T * R);
    rhs[i] = -r.sign * d / R;
  }
  for (std::size_t k = 0; k < n; ++k) a[n][k] = 1.0;  // the cones sum to 0
  if (ref) {
    for (std::size_t k = 0; k <= n; ++k) a[n + 1][k] = r.sign * unit(k, zRef);
    a[n + 1][n + 1] = 1.0;
  }
  r.valid = solveDense(std::move(a), std::move(rhs), r.x);
  return r;
}

// The largest difference, as a head, between the approximate heads of contour c and those of
// the side functions, at the points of insidePoints and the control points clear of the sides
// (the quadrature holds a side's term only a few panels away from it): the side terms at the
// solved strengths and, where known, the strengths' response, over the transmissivity there
// (trans, the smallest at the control points, where the point is dry: a water table far from
// them may leave a tenth of their saturated thickness, and the heads move ten times as much);
// where it lies in `at`.
double insideMisfit(int c, const std::vector<Member>& list, const SideQuadrature& q, int n,
                    double trans, const Response& moved, cdouble& at) {
  const int L = std::clamp(MLGETCONTLAY(c), 1, std::max(AQGETNLAYERS(), 1));
  std::vector<cdouble> points;
  for (const cdouble& z : insidePoints(c))
    if (!nearASide(c, n, z, kClear)) points.push_back(z);
  for (const Member& m : list)
    if (!nearASide(c, n, m.z, kClear)) points.push_back(m.z);
  double worst = 0.0;
  for (const cdouble& z : points) {
    double off = moved.sign * sideTermsOff(c, q, n, z).real();
    if (moved.valid) off -= moved.potential(z);
    const double T = transAt(L, z);
    double head = std::fabs(off) / (T > 0.0 ? T : trans);
    if (head != head) head = HUGE_VAL;
    if (head > worst) worst = head, at = z;
  }
  return worst;
}

// The same at every control point, those close to a side too: there the quadrature is graded
// down to the point's own distance. A point on a side itself is left out.
double controlMiss(int c, const std::vector<Member>& list, const SideQuadrature& q, int n,
                   double trans, int& worstAt) {
  double worst = 0.0;
  for (const Member& m : list) {
    if (nearASide(c, n, m.z, kOnSide)) continue;
    double head = std::fabs(sideTermsOff(c, q, n, m.z).real()) / trans;
    if (head != head) head = HUGE_VAL;
    if (head > worst) worst = head, worstAt = m.e;
  }
  return worst;
}

// The fit check of contour c into `out`, and the miss at its control points into `controls`
// when given (contours with conditions at their control points alone).
void contourMisfits(int c, std::vector<MlFitMisfit>* out, std::vector<MlControlMiss>* controls) {
  const std::vector<Member> list = members(c);
  if (list.size() < 2) return;  // one control point: the contour strength alone
  bool any = false;
  for (const Member& m : list) any = any || m.s != 0.0;
  if (!any) return;
  const Heads h = headsAt(c, list);
  if (!(h.trans > 0.0)) return;
  const double bound = ML_FIT_SHARE * std::max(h.range, ML_FIT_FLOOR);
  const int ns = std::min(MLGETNCONTSIDE(c), MAXMLSIDES);
  for (int j = 1; out && j <= ns; ++j) {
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
    // The misfit is a jump of the potential across the side: the heads of either side move by
    // half of it (the side's term takes half of a jump to each side).
    const double head = 0.5 * worst / h.trans;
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
      out->push_back({c, j, near, head, h.range, {}});
    }
  }
  const SideQuadrature q = sideQuadrature(c, list, ns);
  if (out) {
    cdouble at;
    const Response moved = response(c, list, q, ns);
    const double inside = insideMisfit(c, list, q, ns, h.trans, moved, at);
    if (!(inside <= bound)) out->push_back({c, 0, 0, inside, h.range, at});
  }
  if (controls && MLGETCONTTYPE(c) != MLK_GIVEN && !isTrue(LFMLCONTPAREST(c))) {
    int e = 0;
    const double miss = controlMiss(c, list, q, ns, h.trans, e);
    const double limit = kMissShare * std::max(h.range, kMissFloor);
    if (!(miss <= limit)) controls->push_back({c, e, miss, h.range, limit});
  }
}

// The checks of every contour in approximate mode.
void allContours(std::vector<MlFitMisfit>* out, std::vector<MlControlMiss>* controls) {
  if (!isTrue(MLSET.APPROX) || !mlGenerationValid() || !mlApprOrdersFit()) return;
  const int ncont = std::min(MLDATA.NCONT, MAXMLCONT);
  if (MLGETSUMOFSIDES(ncont) > MAXMLTOTSIDES) return;
  for (int c = 1; c <= ncont; ++c)
    if (MLGETNCONTPT(c) >= 2) contourMisfits(c, out, controls);
}

// Four significant digits, without padding, as the condition check writes them.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4G", v);
  return text;
}

}  // namespace

std::string mlPolygonKey(int c) {
  std::array<char, MAXBNKEY> key{};
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, MLGETBNPTRCONT(c));
  return std::string(key.data(), static_cast<std::size_t>(std::clamp(length, 0, MAXBNKEY)));
}

std::vector<MlFitMisfit> mlFitMisfits() {
  std::vector<MlFitMisfit> out;
  allContours(&out, nullptr);
  return out;
}

std::vector<MlControlMiss> mlControlMisses() {
  std::vector<MlControlMiss> out;
  allContours(nullptr, &out);
  return out;
}

bool mlReportFitMisfits() {
  std::vector<MlFitMisfit> list;
  std::vector<MlControlMiss> controls;
  allContours(&list, &controls);
  for (const MlControlMiss& m : controls) {
    cdouble z;
    MLGETZCTRL(z, m.e);
    writeLines(2, {std::string(kMissPrefix) + "VAREL POLYGON " + mlPolygonKey(m.c) + ", ELEMENT " +
                       std::to_string(m.e) + ", LAYER " + std::to_string(MLGETCONTLAY(m.c)),
                   "   HEAD AT ITS CONTROL POINT OFF BY " + number(m.head) + " AT (" +
                       fmtPlace(z.real()) + ", " + fmtPlace(z.imag()) + ")",
                   "   (BOUND " + number(m.bound) + ": " + number(100.0 * kMissShare) +
                       " % OF THE POLYGON'S CONTROL-POINT HEAD RANGE, " + number(m.range) + ")",
                   "   REMEDY: EXAC+++"});
  }
  for (const MlFitMisfit& m : list) {
    if (m.side == 0) {
      writeLines(3, {"+++VAREL POLYGON " + mlPolygonKey(m.c) + ", INSIDE:",
                     "   APPROXIMATE HEADS OFF BY UP TO" + fmtE(m.head, 11, 3) + " AT THE POINT",
                     "   " + fmtGPlace(m.at.real(), 14, 6) + fmtGPlace(m.at.imag(), 14, 6) +
                         " (HEAD RANGE" +
                         fmtE(m.range, 11, 3) + ");",
                     "   USE EXAC, OR MORE VERTICES AROUND IT+++"});
      continue;
    }
    cdouble z;
    MLGETZCTRL(z, m.e);
    writeLines(3, {"+++VAREL POLYGON " + mlPolygonKey(m.c) + ", SIDE" + fmtI(m.side, 4) + ":",
                   "   APPROXIMATE HEADS OFF BY UP TO" + fmtE(m.head, 11, 3) + " NEAR THE POINT",
                   "   " + fmtGPlace(z.real(), 14, 6) + fmtGPlace(z.imag(), 14, 6) + " (HEAD RANGE" +
                       fmtE(m.range, 11, 3) + ");",
                   "   USE EXAC, OR SHORTER SIDES (MORE VERTICES) THERE+++"});
  }
  return !list.empty() || !controls.empty();
}

}  // namespace core
