#include "core/check/condmiss.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <emmintrin.h>
#include <iterator>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bntests.h"
#include "core/aquifer/refpoint.h"
#include "core/check/baresides.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/streamcut.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/numerics/precision.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/arequations.h"
#include "core/solver/contract.h"
#include "core/solver/cuequations.h"
#include "core/solver/dbequations.h"
#include "core/solver/drequations.h"
#include "core/solver/lsequations.h"
#include "core/solver/mlequations.h"
#include "core/solver/wlequations.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlfitcheck.h"

namespace core {

namespace {

bool g_due = false;  // a solve stands unmeasured; set by ITERATE, cleared by the report

// The heads the model's conditions hold, gathered while measuring.
struct Range {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  void take(double h) {
    if (!std::isfinite(h)) return;
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  double width() const { return hi >= lo ? hi - lo : 0.0; }
};

// Heads for the check. With superblocks on their series serve (SPHEADD). Without them a head
// sums every element, as much work as a row of the solve, and the check would cost a solve; so
// the line-sinks and the steady wells, the many elements of a regional model, are summed here.
// Each lies in a cell of a lattice over their centres. A point takes a cell's elements one by
// one where it is near the cell: wells by their own unit function (in double precision, where
// the superposition takes single), line-sinks nearer than kNear lengths whole by theirs, the
// others by their far-field form
//   s Re[ln w - A/w^2 - B/w^4],  w = z - centre, s = sigma L / 2 pi,
//   A = (z2 - z1)^2 / 24, B = (z2 - z1)^4 / 320,
// whose first term left out, (L/|w|)^6 / 2688, is below 6e-6 of s at two lengths (two at a time,
// added one after the other in list order). Where the point is at least rho / kReach from the
// cell's centre c (rho: the farthest line-sink end or well rim from c) it takes the cell's
// expansion
//   Re[S ln(z - c) + a_0 + sum_{k=1..p} a_k (z - c)^-k],  S = sum s,
//   a_k = -sum s <(zeta - c)^k> / k  (the mean over a line-sink; a well's centre),
//   a_0 = -sum over wells of s ln(radius)  (s = Q / 2 pi for a well),
// exact but for its tail, at most sum|s| q^(p+1) / ((p+1)(1 - q)), q = rho / |z - c|: p the
// fewest terms (at most kMaxTerms) that keep it within the tail of kTerms terms at q = kTheta,
// below 2e-8 of sum|s| (a potential: the head moves by that over the transmissivity). Every
// other family is summed by the superposition with the line-sink and steady-well lists hidden.
constexpr double kNear = 2.0;
constexpr int kTerms = 14;
constexpr double kTheta = 0.35;
constexpr double kReach = 0.6;
constexpr int kMaxTerms = 30;  // the tail's bound at q = kReach
constexpr double kPerCell = 16.0;  // elements a cell holds on average

}  // namespace

// Written by tests only; read by CondHeads when a pass starts.
CondSum condMissSum = CondSum::Cells;

struct CondHeads::Source {
  double x, y;            // centre
  double ar, ai, br, bi;  // A, B of a line-sink
  double s;               // sigma L / 2 pi, or Q / 2 pi
  double near2;           // (kNear L)^2; a well: its radius squared
  int slot;               // the line-sink's, or the well's
  bool well;
  cdouble z1, z2;         // a line-sink's ends; a well's centre twice
};

struct CondHeads::Cell {
  double x = 0.0, y = 0.0;          // centre
  double far2 = 0.0;                // (rho / kReach)^2
  double rho2 = 0.0;                // rho^2
  double s = 0.0;                   // S
  double a[2 * (kMaxTerms + 1)] = {};  // a_k, real and imaginary parts
  int first = 0, end = 0;           // its line-sinks in the layer's list
  int wfirst = 0, wend = 0;         // its wells in the layer's list
};

CondHeads::CondHeads() {
  own_ = condMissSum != CondSum::Superposition && !isTrue(LFSBON());
  cells_ = condMissSum == CondSum::Cells;
  if (!own_) return;
  const LsData& d = LSDATA;
  const WlData& w = WLDATA;
  const int last = std::min(AQGETNLAYERS(), MAXLSLAYERS);
  for (int L = 1; L <= last; ++L) {
    std::vector<Source> all;
    all.reserve(static_cast<std::size_t>(
        std::clamp(d.LSNGIV[L], 0, MAXLS) + std::clamp(d.LSNHEAD[L], 0, MAXLS) +
        std::clamp(d.LSNRES[L], 0, MAXLS) + std::clamp(d.LSNMRES[L], 0, MAXLS) +
        (L <= MAXWLLAYERS ? std::clamp(w.NGIVEN[L], 0, MAXWELLS) +
                                std::clamp(w.NHEAD[L], 0, MAXWELLS) +
                                std::clamp(w.NMAQPIECE[L], 0, MAXWELLS)
                          : 0)));
    for (const auto& [list, count] :
         {std::pair{d.LSGIVLIST[L], d.LSNGIV[L]}, std::pair{d.LSHEADLIST[L], d.LSNHEAD[L]},
          std::pair{d.LSRESLIST[L], d.LSNRES[L]}, std::pair{d.LSMRESLIST[L], d.LSNMRES[L]}}) {
      for (int i = 1; i <= std::min<int>(count, MAXLS); ++i) {
        const int k = list[i];
        if (k < 1 || k > MAXLS) continue;
        const cdouble z1 = wide(d.LSZ1[k]), z2 = wide(d.LSZ2[k]), a = z2 - z1, a2 = a * a;
        const double len = std::abs(a);
        if (!(len > 0.0)) continue;
        const cdouble zc = (z1 + z2) / 2.0, A = a2 / 24.0, B = a2 * a2 / 320.0;
        all.push_back({zc.real(), zc.imag(), A.real(), A.imag(), B.real(), B.imag(),
                       static_cast<double>(d.LSSIGMA[k]) * len / (2.0 * std::numbers::pi),
                       kNear * kNear * len * len, k, false, z1, z2});
      }
    }
    if (L <= MAXWLLAYERS) {
      for (const auto& [list, count] :
           {std::pair{w.LSTGIVEN[L], w.NGIVEN[L]}, std::pair{w.LSTHEAD[L], w.NHEAD[L]},
            std::pair{w.LSTMAQPIECE[L], w.NMAQPIECE[L]}}) {
        for (int i = 1; i <= std::min<int>(count, MAXWELLS); ++i) {
          const int k = list[i];
          if (k < 1 || k > MAXWELLS) continue;
          const cdouble zw = wide(w.ZW[k]);
          const double radius = w.RW[k];
          all.push_back({zw.real(), zw.imag(), 0.0, 0.0, 0.0, 0.0,
                         static_cast<double>(w.QW[k]) * static_cast<double>(w.RTWOPI),
                         radius * radius, k, true, zw, zw});
        }
      }
    }
    layers_[L] = cells(all);
  }
}

CondHeads::~CondHeads() = default;

namespace {

// The largest (rho / |z - c|)^2 at which the first p terms of a cell's expansion leave a tail
// q^(p+1) / ((p+1)(1 - q)) of sum|s| no larger than the kTerms terms' at kTheta: a farther point
// takes fewer terms for the same bound.
// The term count for q2 is the first p whose entry is not below q2, kMaxTerms past them all. The
// search starts where that count stands at the lower edge of q2's bucket: buckets by the top
// bits of q2 (its exponent and kBucketBits of its mantissa), a few percent of q2 wide.
constexpr int kBucketBits = 4;
constexpr int kBuckets = 1024;
struct TermsTable {
  double q2[kMaxTerms + 1] = {};
  std::uint64_t base = 0;          // the first bucket's key; lower keys share it
  int buckets = 1;
  std::uint8_t start[kBuckets] = {};  // the count at each bucket's lower edge
  static constexpr std::uint64_t key(double v) {
    return std::bit_cast<std::uint64_t>(v) >> (52 - kBucketBits);
  }
  // The term count by a search from p.
  constexpr int from(int p, double v) const {
    while (p < kMaxTerms && v > q2[p]) ++p;
    return p;
  }
  // Built at compile time: the powers by products.
  constexpr TermsTable() {
    const auto power = [](double q, int n) {
      double r = 1.0;
      for (int i = 0; i < n; ++i) r *= q;
      return r;
    };
    const auto tail = [&power](double q, int p) { return power(q, p + 1) / ((p + 1) * (1.0 - q)); };
    const double bound = tail(kTheta, kTerms);
    for (int p = 1; p <= kMaxTerms; ++p) {
      double lo = 0.0, hi = 0.99;
      for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (tail(mid, p) <= bound ? lo : hi) = mid;
      }
      q2[p] = lo * lo;
    }
    q2[kMaxTerms] = std::max(q2[kMaxTerms], kReach * kReach);  // the far test's own reach
    base = key(q2[1]);
    buckets = static_cast<int>(std::min<std::uint64_t>(key(q2[kMaxTerms]) - base + 2, kBuckets));
    start[0] = 1;
    for (int i = 1; i < buckets; ++i)
      start[i] = static_cast<std::uint8_t>(
          from(1, std::bit_cast<double>((base + i) << (52 - kBucketBits))));
  }
};
constinit const TermsTable kTermsFor;

// The fewest terms within the bound at (rho / |z - c|)^2 = q2; 1 where q2 is not a number.
// Inlined, as logPair: a head calls them for every far cell and line-sink.
[[gnu::always_inline]] inline int termsFor(double q2) {
  const TermsTable& t = kTermsFor;
  if (!(q2 >= 0.0)) return 1;
  const std::uint64_t k = TermsTable::key(q2);
  const std::uint64_t i = k <= t.base ? 0 : std::min<std::uint64_t>(k - t.base, t.buckets - 1);
  return t.from(t.start[i], q2);
}

}  // namespace

// A far cell's expansion at z, r2 = |z - c|^2: v = 1/(z - c),
// S ln|z - c| + a_0 + Re v (a_1 + v (a_2 + ... v a_p)), p the fewest terms within the bound.
double CondHeads::expansion(const Cell& cell, double zx, double zy, double r2) {
  const int p = termsFor(cell.rho2 / r2);
  const double x = zx - cell.x, y = zy - cell.y;
  const double vr = x / r2, vi = -y / r2;
  double sr = cell.a[2 * p], si = cell.a[2 * p + 1];
  for (int k = p - 1; k >= 1; --k) {
    const double tr = sr * vr - si * vi + cell.a[2 * k];
    si = sr * vi + si * vr + cell.a[2 * k + 1];
    sr = tr;
  }
  return cell.s * 0.5 * std::log(r2) + cell.a[0] + (sr * vr - si * vi);
}

// Two far cells' expansions at z, each lane by the operations of expansion() in its order. The
// shorter series starts from zero terms above its own p: its sums stay +0 through them (0 v is
// a zero, +0 added to a zero is +0) and its first term then gives a_p itself, as a coefficient
// is never -0 (each is 0 less its elements' terms).
void CondHeads::expansions(const Cell& c0, const Cell& c1, double zx, double zy, double r2_0,
                           double r2_1, double out[2]) {
  const int p0 = termsFor(c0.rho2 / r2_0), p1 = termsFor(c1.rho2 / r2_1), p = std::max(p0, p1);
  const __m128d x = _mm_sub_pd(_mm_set1_pd(zx), _mm_set_pd(c1.x, c0.x));
  const __m128d y = _mm_sub_pd(_mm_set1_pd(zy), _mm_set_pd(c1.y, c0.y));
  const __m128d r2 = _mm_set_pd(r2_1, r2_0);
  const __m128d vr = _mm_div_pd(x, r2);
  const __m128d vi = _mm_div_pd(_mm_xor_pd(y, _mm_set1_pd(-0.0)), r2);
  // The terms a_k of both cells; above the shorter series' p only the longer's lane is kept.
  const int shorter = std::min(p0, p1);
  const __m128d longer = _mm_castsi128_pd(p0 > p1 ? _mm_set_epi64x(0, -1) : _mm_set_epi64x(-1, 0));
  const auto terms = [&](int k, __m128d& re, __m128d& im) {
    const __m128d a0 = _mm_loadu_pd(&c0.a[2 * k]), a1 = _mm_loadu_pd(&c1.a[2 * k]);
    re = _mm_unpacklo_pd(a0, a1), im = _mm_unpackhi_pd(a0, a1);
  };
  const auto step = [&](__m128d& sr, __m128d& si, __m128d ar, __m128d ai) {
    const __m128d tr = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(sr, vr), _mm_mul_pd(si, vi)), ar);
    si = _mm_add_pd(_mm_add_pd(_mm_mul_pd(sr, vi), _mm_mul_pd(si, vr)), ai);
    sr = tr;
  };
  __m128d sr, si;
  terms(p, sr, si);
  if (p > shorter) sr = _mm_and_pd(sr, longer), si = _mm_and_pd(si, longer);
  int k = p - 1;
  for (; k > shorter; --k) {
    __m128d ar, ai;
    terms(k, ar, ai);
    step(sr, si, _mm_and_pd(ar, longer), _mm_and_pd(ai, longer));
  }
  for (; k >= 1; --k) {
    __m128d ar, ai;
    terms(k, ar, ai);
    step(sr, si, ar, ai);
  }
  double t[2];
  _mm_storeu_pd(t, _mm_sub_pd(_mm_mul_pd(sr, vr), _mm_mul_pd(si, vi)));
  out[0] = c0.s * 0.5 * std::log(r2_0) + c0.a[0] + t[0];
  out[1] = c1.s * 0.5 * std::log(r2_1) + c1.a[0] + t[1];
}

// The layer's elements by cell, and the cells' expansions.
CondHeads::Layer CondHeads::cells(const std::vector<Source>& all) {
  Layer out;
  if (all.empty()) return out;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (const Source& e : all) {
    x0 = std::min(x0, e.x), x1 = std::max(x1, e.x);
    y0 = std::min(y0, e.y), y1 = std::max(y1, e.y);
  }
  // A few elements, or a layout no lattice holds: one cell, which every point sums whole.
  int side = static_cast<int>(std::sqrt(static_cast<double>(all.size()) / kPerCell));
  if (!(std::isfinite(x1 - x0) && std::isfinite(y1 - y0))) side = 1;
  side = std::clamp(side, 1, 64);
  const double wx = std::max(x1 - x0, 1e-300) / side, wy = std::max(y1 - y0, 1e-300) / side;
  const auto cellOf = [&](const Source& e) {
    const int i = std::clamp(static_cast<int>((e.x - x0) / wx), 0, side - 1);
    const int j = std::clamp(static_cast<int>((e.y - y0) / wy), 0, side - 1);
    return j * side + i;
  };
  // Line-sinks and wells apart, cell by cell: bucket 2 cell + well.
  const std::size_t buckets = static_cast<std::size_t>(side) * side * 2;
  std::vector<int> start(buckets + 1, 0);
  for (const Source& e : all) ++start[cellOf(e) * 2 + e.well + 1];
  for (std::size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
  std::vector<int> at(start.begin(), start.end() - 1);
  out.sources.resize(all.size());
  for (const Source& e : all) out.sources[at[cellOf(e) * 2 + e.well]++] = e;
  for (auto* v : {&out.x, &out.y, &out.ar, &out.ai, &out.br, &out.bi, &out.s, &out.near2})
    v->reserve(all.size() + 1);
  for (const Source& e : out.sources) {
    out.x.push_back(e.x), out.y.push_back(e.y), out.ar.push_back(e.ar), out.ai.push_back(e.ai);
    out.br.push_back(e.br), out.bi.push_back(e.bi), out.s.push_back(e.s);
    out.near2.push_back(e.near2);
  }
  // One more to read past the last: a pair's second lane, never summed.
  for (auto* v : {&out.x, &out.y, &out.ar, &out.ai, &out.br, &out.bi, &out.s, &out.near2})
    v->push_back(1.0);
  for (int c = 0; c < side * side; ++c) {
    if (start[2 * c] == start[2 * c + 2]) continue;
    Cell cell;
    cell.first = start[2 * c];
    cell.end = cell.wfirst = start[2 * c + 1];
    cell.wend = start[2 * c + 2];
    cell.x = x0 + (c % side + 0.5) * wx;
    cell.y = y0 + (c / side + 0.5) * wy;
    const cdouble centre(cell.x, cell.y);
    double rho = 0.0;
    cdouble a[kMaxTerms + 1];
    for (int n = cell.first; n < cell.wend; ++n) {
      const Source& e = out.sources[n];
      const cdouble e1 = e.z1 - centre, e2 = e.z2 - centre;
      cell.s += e.s;
      if (e.well) {
        // The unit well is ln(r / radius) / 2 pi outside its rim, 0 inside: the expansion
        // serves only points beyond every rim.
        const double radius = WLDATA.RW[e.slot];
        rho = std::max(rho, std::abs(e1) + std::fabs(radius));
        a[0] -= e.s * std::log(radius);
        cdouble p = 1.0;
        for (int k = 1; k <= kMaxTerms; ++k) {
          p *= e1;
          a[k] -= e.s * p / static_cast<double>(k);
        }
        continue;
      }
      rho = std::max({rho, std::abs(e1), std::abs(e2)});
      // <(zeta - c)^k> = (e2^(k+1) - e1^(k+1)) / ((k+1)(e2 - e1)), the quotient summed as
      // sum_i e2^i e1^(k-i) so that a short line-sink far from c loses nothing.
      cdouble q = 1.0, p1 = 1.0;  // q: the sum for k = 0; p1 = e1^k
      for (int k = 1; k <= kMaxTerms; ++k) {
        p1 *= e1;
        q = e2 * q + p1;
        a[k] -= e.s * q / (static_cast<double>(k) * (k + 1));
      }
    }
    cell.rho2 = rho * rho;
    cell.far2 = rho * rho / (kReach * kReach);
    if (!(cell.far2 > 0.0) || !std::isfinite(cell.far2)) cell.far2 = HUGE_VAL;
    for (int k = 0; k <= kMaxTerms; ++k) cell.a[2 * k] = a[k].real(), cell.a[2 * k + 1] = a[k].imag();
    out.cells.push_back(cell);
  }
  out.far.resize(out.cells.size());
  out.near.resize(out.cells.size());
  out.farPhi.resize(out.cells.size());
  return out;
}

namespace {

// The natural logarithm of two positive normal numbers, each within one unit in the last place:
// x = 2^k (1 + f), 1 + f in [sqrt(2)/2, sqrt(2)), s = f / (2 + f),
// ln(1 + f) = f - (f^2/2 - s (f^2/2 + R(s^2))), R a polynomial of degree 7 in s^2.
__m128d log2d(__m128d x) {
  const __m128i bits = _mm_castpd_si128(x);
  const __m128i hx = _mm_srli_epi64(bits, 32);
  __m128i k = _mm_sub_epi64(_mm_srli_epi64(hx, 20), _mm_set1_epi64x(1023));
  const __m128i m = _mm_and_si128(hx, _mm_set1_epi64x(0x000fffff));
  // i: 1 << 20 where 1 + f would pass sqrt(2); then the mantissa is halved.
  const __m128i i = _mm_and_si128(_mm_add_epi64(m, _mm_set1_epi64x(0x95f64)), _mm_set1_epi64x(0x100000));
  const __m128i high = _mm_or_si128(m, _mm_xor_si128(i, _mm_set1_epi64x(0x3ff00000)));
  k = _mm_add_epi64(k, _mm_srli_epi64(i, 20));
  const __m128i low = _mm_and_si128(bits, _mm_set1_epi64x(0xffffffff));
  const __m128d y = _mm_castsi128_pd(_mm_or_si128(_mm_slli_epi64(high, 32), low));
  const __m128d dk = _mm_cvtepi32_pd(_mm_shuffle_epi32(k, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d f = _mm_sub_pd(y, one);
  const __m128d s = _mm_div_pd(f, _mm_add_pd(_mm_set1_pd(2.0), f));
  const __m128d z = _mm_mul_pd(s, s), w = _mm_mul_pd(z, z);
  const auto c = [](double v) { return _mm_set1_pd(v); };
  const __m128d t1 = _mm_mul_pd(
      w, _mm_add_pd(c(3.999999999940941908e-01),
                    _mm_mul_pd(w, _mm_add_pd(c(2.222219843214978396e-01),
                                             _mm_mul_pd(w, c(1.531383769920937332e-01))))));
  const __m128d t2 = _mm_mul_pd(
      z, _mm_add_pd(
             c(6.666666666666735130e-01),
             _mm_mul_pd(w, _mm_add_pd(c(2.857142874366239149e-01),
                                      _mm_mul_pd(w, _mm_add_pd(c(1.818357216161805012e-01),
                                                               _mm_mul_pd(w, c(1.479819860511658591e-01))))))));
  const __m128d R = _mm_add_pd(t2, t1);
  const __m128d hfsq = _mm_mul_pd(_mm_mul_pd(c(0.5), f), f);
  const __m128d inner = _mm_sub_pd(hfsq, _mm_add_pd(_mm_mul_pd(s, _mm_add_pd(hfsq, R)),
                                                    _mm_mul_pd(dk, c(1.90821492927058770002e-10))));
  return _mm_sub_pd(_mm_mul_pd(dk, c(6.93147180369123816490e-01)), _mm_sub_pd(inner, f));
}

// The logarithms of a pair, lanes that are not positive normal numbers by std::log.
[[gnu::always_inline]] inline void logPair(__m128d x, double out[2]) {
  const __m128d regular = _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(0x1p-1022)),
                                     _mm_cmple_pd(x, _mm_set1_pd(0x1.fffffffffffffp+1023)));
  _mm_storeu_pd(out, log2d(x));
  const int mask = _mm_movemask_pd(regular);
  if (mask == 3) return;
  double v[2];
  _mm_storeu_pd(v, x);
  for (int j = 0; j < 2; ++j)
    if (!(mask & (1 << j))) out[j] = std::log(v[j]);
}

}  // namespace

double CondHeads::sources(int L, const cdouble& z) const {
  const cfloat z4(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  const Layer& layer = layers_[L];
  const double zx = z.real(), zy = z.imag();
  const std::size_t ncells = layer.cells.size();
  // The far cells' expansions first, two at a time; each is added at its cell's place.
  std::size_t nfar = 0, nnear = 0;
  for (std::size_t c = 0; c < ncells; ++c) {
    const Cell& cell = layer.cells[c];
    const double x = zx - cell.x, y = zy - cell.y, r2 = x * x + y * y;
    if (r2 >= cell.far2 && cells_)
      layer.far[nfar++] = static_cast<int>(c), layer.farPhi[c] = r2;
    else
      layer.near[nnear++] = static_cast<int>(c);
  }
  for (std::size_t j = 0; j + 1 < nfar; j += 2) {
    const int c0 = layer.far[j], c1 = layer.far[j + 1];
    double v[2];
    expansions(layer.cells[c0], layer.cells[c1], zx, zy, layer.farPhi[c0], layer.farPhi[c1], v);
    layer.farPhi[c0] = v[0], layer.farPhi[c1] = v[1];
  }
  if (nfar % 2 == 1) {
    const int c = layer.far[nfar - 1];
    layer.farPhi[c] = expansion(layer.cells[c], zx, zy, layer.farPhi[c]);
  }
  double phi = 0.0;
  std::size_t next = 0;  // the next cell to add; those before a near cell are far
  for (std::size_t j = 0; j <= nnear; ++j) {
    const std::size_t c = j < nnear ? static_cast<std::size_t>(layer.near[j]) : ncells;
    for (; next < c; ++next) phi += layer.farPhi[next];
    if (j == nnear) break;
    next = c + 1;
    const Cell& cell = layer.cells[c];
    // Two at a time, added one after the other in list order.
    const __m128d px = _mm_set1_pd(zx), py = _mm_set1_pd(zy);
    for (int n = cell.first; n < cell.end; n += 2) {
      const __m128d wx = _mm_sub_pd(px, _mm_loadu_pd(&layer.x[n]));
      const __m128d wy = _mm_sub_pd(py, _mm_loadu_pd(&layer.y[n]));
      const __m128d w2 = _mm_add_pd(_mm_mul_pd(wx, wx), _mm_mul_pd(wy, wy));
      double lg[2], w2s[2], t[2];
      logPair(w2, lg);
      // i1 = 1/w, i2 = i1^2, i4 = i2^2.
      const __m128d ir = _mm_div_pd(wx, w2);
      const __m128d ii = _mm_div_pd(_mm_xor_pd(wy, _mm_set1_pd(-0.0)), w2);
      const __m128d i2r = _mm_sub_pd(_mm_mul_pd(ir, ir), _mm_mul_pd(ii, ii));
      const __m128d i2i = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2.0), ir), ii);
      const __m128d i4r = _mm_sub_pd(_mm_mul_pd(i2r, i2r), _mm_mul_pd(i2i, i2i));
      const __m128d i4i = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2.0), i2r), i2i);
      const __m128d a = _mm_sub_pd(_mm_mul_pd(_mm_loadu_pd(&layer.ar[n]), i2r),
                                   _mm_mul_pd(_mm_loadu_pd(&layer.ai[n]), i2i));
      const __m128d b = _mm_sub_pd(_mm_mul_pd(_mm_loadu_pd(&layer.br[n]), i4r),
                                   _mm_mul_pd(_mm_loadu_pd(&layer.bi[n]), i4i));
      const __m128d v = _mm_sub_pd(
          _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(0.5), _mm_loadu_pd(lg)), a), b);
      _mm_storeu_pd(t, _mm_mul_pd(_mm_loadu_pd(&layer.s[n]), v));
      _mm_storeu_pd(w2s, w2);
      for (int j = 0; j < 2 && n + j < cell.end; ++j) {
        if (w2s[j] < layer.near2[n + j]) {
          const int slot = layer.sources[n + j].slot;
          phi += static_cast<double>(LSDATA.LSSIGMA[slot] * LSPHICOEF(z4, slot));
        } else {
          phi += t[j];
        }
      }
    }
    // Wells: s ln(r / radius), 0 on and inside the rim.
    for (int n = cell.wfirst; n < cell.wend; n += 2) {
      const __m128d wx = _mm_sub_pd(px, _mm_loadu_pd(&layer.x[n]));
      const __m128d wy = _mm_sub_pd(py, _mm_loadu_pd(&layer.y[n]));
      const __m128d w2 = _mm_add_pd(_mm_mul_pd(wx, wx), _mm_mul_pd(wy, wy));
      const __m128d r2w = _mm_loadu_pd(&layer.near2[n]);
      double lg[2], w2s[2], t[2];
      logPair(_mm_div_pd(w2, r2w), lg);
      _mm_storeu_pd(t, _mm_mul_pd(_mm_mul_pd(_mm_loadu_pd(&layer.s[n]), _mm_set1_pd(0.5)),
                                  _mm_loadu_pd(lg)));
      _mm_storeu_pd(w2s, w2);
      for (int j = 0; j < 2 && n + j < cell.wend; ++j)
        if (w2s[j] > layer.near2[n + j]) phi += t[j];
    }
  }
  return phi;
}

double CondHeads::head(int L, const cdouble& z) const {
  if (!own_ || L < 1 || L > MAXLSLAYERS || isTrue(LFVDACTIVE(L))) return SPHEADD(L, z);
  return AQPOTTOHEAD(L, others(L, z) + sources(L, z), z);
}

// The potential of every family but the line-sinks and the steady wells: their counts hidden
// for the sum.
double CondHeads::others(int L, const cdouble& z) {
  if (L < 1 || L > MAXLSLAYERS) return SPPHID(L, z);
  LsData& d = LSDATA;
  WlData& w = WLDATA;
  const bool wells = L <= MAXWLLAYERS;
  const std::int32_t kept[7] = {d.LSNGIV[L], d.LSNHEAD[L], d.LSNRES[L], d.LSNMRES[L],
                                wells ? w.NGIVEN[L] : 0, wells ? w.NHEAD[L] : 0,
                                wells ? w.NMAQPIECE[L] : 0};
  d.LSNGIV[L] = d.LSNHEAD[L] = d.LSNRES[L] = d.LSNMRES[L] = 0;
  if (wells) w.NGIVEN[L] = w.NHEAD[L] = w.NMAQPIECE[L] = 0;
  const double phi = SPPHID(L, z);
  d.LSNGIV[L] = kept[0], d.LSNHEAD[L] = kept[1], d.LSNRES[L] = kept[2], d.LSNMRES[L] = kept[3];
  if (wells) w.NGIVEN[L] = kept[4], w.NHEAD[L] = kept[5], w.NMAQPIECE[L] = kept[6];
  return phi;
}

namespace {

// The misses a first scan found, with their element's record and the first scan's values.
// Its miss is named from its record only if it stands after the dense scan.
struct Candidate {
  double miss = 0.0;
  cdouble at;
  int layer = 0;
  std::string remedy;  // empty: the record's own
  const SoMeasured* of = nullptr;
  std::vector<std::pair<double, std::pair<double, cdouble>>> first;  // by parameter, sorted
};

struct Pass {
  CondMissReport report;
  SoMeasuredList measured;
  std::vector<Candidate> candidates;
  // By layer: a layer's misses are measured in its own heads, which another layer's heads
  // neither widen nor narrow.
  std::vector<Range> ranges;
  Range& range(int L) {
    const int last = static_cast<int>(ranges.size()) - 1;
    return ranges[static_cast<std::size_t>(std::clamp(L, 0, last))];
  }
  CondHeads heads;
  // The heads as the families' records take them; their misses keep it until the end.
  const SoHeadAt headAt = [this](int L, const cdouble& z) { return heads.head(L, z); };
  Pass() = default;
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;
};

// Sets the miss's amount and place from a dense scan that found more.
void takeDense(Candidate& c, const CondLargest& m) {
  if (m.miss != m.miss || condOutdoes(m.miss, m.at, c.miss, c.at)) c.miss = m.miss, c.at = m.at;
}

// The first scan of one record: its first parameters, or its measure over the element.
void firstScan(const SoMeasured& r, Pass& p) {
  for (const double h : r.held) p.range(r.layer).take(h);
  Candidate c;
  CondLargest m;
  if (r.firstOver) {
    const SoMiss f = r.firstOver();
    m.take(f.miss, f.at);
  } else if (r.miss) {
    c.first.reserve(r.first.size());
    for (const double t : r.first) {
      const auto v = r.miss(t);
      m.take(v.first, v.second);
      c.first.emplace_back(t, v);
    }
    std::sort(c.first.begin(), c.first.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  if (!(m.miss > 0.0)) return;
  c.miss = m.miss, c.at = m.at, c.layer = r.layer;
  if (r.remedyAt) c.remedy = r.remedyAt(m.at);
  c.of = &r;
  p.candidates.push_back(std::move(c));
}

// The dense scan of a candidate: along its knots (the first scan's values standing), or over the
// element from `from`; it sets the amount, the place and the remedy.
void denseScan(Candidate& c, double from) {
  const SoMeasured& r = *c.of;
  if (r.denseOver) {
    const SoMiss d = r.denseOver(from);
    c.miss = d.miss, c.at = d.at;
    if (d.layer > 0) c.layer = d.layer;
    if (d.remedy) c.remedy = d.remedy;
    return;
  }
  if (!r.miss || r.knots.empty()) return;
  const auto& first = c.first;
  const SoMissAt at = [&r, &first](double t) {
    const auto k = std::lower_bound(first.begin(), first.end(), t,
                                    [](const auto& v, double u) { return v.first < u; });
    return k != first.end() && k->first == t ? k->second : r.miss(t);
  };
  takeDense(c, condDenseAlong(r.knots, at, r.samples, r.tolerance, r.steps));
  if (r.remedyAt) c.remedy = r.remedyAt(c.at);
}

// Four significant digits, without padding.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4G", v);
  return text;
}

// The CONDITIONS member of each solver family; a family the solver gains fails to build until
// it has one or a reason for none.
using CondMeasure = SoConditionMeasure<SoConditionsMember>;
constexpr CondMeasure kCondMeasures[] = {
    {SOFML, MLCONDITIONS},
    {SOFCU, CUCONDITIONS},
    {SOFRF, nullptr, "one point, where its head holds exactly"},
    {SOFWL, WLCONDITIONS},
    {SOFLS, LSCONDITIONS},
    {SOFAR, ARCONDITIONS},
    {SOFDR, DRCONDITIONS},
    {SOFDB, DBCONDITIONS},
    {SOFTEST, nullptr, "a test's own family, whose points the test places"},
};
static_assert(soMeasuresEveryFamily(kCondMeasures));

}  // namespace

CondMissReport soConditionMisses() {
  const BnKeepShapes shapes;  // no polygon changes while the check measures
  Pass p;
  const int nlayers = AQGETNLAYERS();
  p.ranges.resize(static_cast<std::size_t>(std::max(nlayers, 1)) + 1);
  // The reference point's head holds in every layer that has one.
  for (int L = 1; L <= std::min(nlayers, nRfMxL); ++L)
    if (RFDATA.RFHEAD[L] != 0.0f || RFDATA.RFPOINT[L] != cfloat())
      p.range(L).take(RFDATA.RFHEAD[L]);
  // Each member once, where its first family stands.
  for (std::size_t f = 0; f < std::size(kCondMeasures); ++f) {
    const CondMeasure& m = kCondMeasures[f];
    bool earlier = false;
    for (std::size_t g = 0; g < f; ++g) earlier = earlier || kCondMeasures[g].measure == m.measure;
    if (m.measured && !earlier) m.measure(nlayers, p.headAt, p.measured);
  }
  p.candidates.reserve(p.measured.size());
  for (const SoMeasured& r : p.measured) firstScan(r, p);
  const auto bound = [](double range) { return kMissShare * std::max(range, kMissFloor); };
  Range all;
  for (const Range& r : p.ranges) all.take(r.lo), all.take(r.hi);
  p.report.range = all.width();
  p.report.bound = bound(p.report.range);
  // A layer that holds one head at most (its reference point alone) takes its heads from the
  // layers beside it through its beds: its misses are measured in the model's range.
  const auto rangeOf = [&p, &all](int L) {
    const double w = p.range(L).width();
    return w > 0.0 ? w : all.width();
  };
  // Where the first scan comes near the bound, the dense scan sets the amount and the place.
  for (Candidate& c : p.candidates) {
    const double from = c.of->share * bound(rangeOf(c.layer));
    if (!(c.miss < from)) denseScan(c, from);
    const double range = rangeOf(c.layer);
    if (!(c.miss <= bound(range))) {
      const SoMeasured& r = *c.of;
      p.report.misses.push_back({r.element, c.layer, r.quantity, c.at, c.miss,
                                 c.remedy.empty() ? r.remedy : c.remedy, range,
                                 bound(range)});
    }
  }
  return p.report;
}

void soConditionCheckDue() { g_due = true; }

bool soReportConditionMisses() {
  if (!g_due) return false;
  g_due = false;
  CondMissReport r = soConditionMisses();
  // The largest misses first; a model with many leaves the rest counted.
  std::stable_sort(r.misses.begin(), r.misses.end(),
                   [](const CondMiss& a, const CondMiss& b) { return a.miss > b.miss; });
  const std::size_t named = std::min(r.misses.size(), kMissNamed);
  for (std::size_t k = 0; k < named; ++k) {
    const CondMiss& m = r.misses[k];
    std::vector<std::string> lines = {
        std::string(kMissPrefix) + m.element + ", LAYER " + std::to_string(m.layer),
        "   " + m.quantity + " OFF BY " + number(m.miss) + " AT (" + fmtPlace(m.at.real()) +
            ", " + fmtPlace(m.at.imag()) + ")",
        "   (BOUND " + number(m.bound) + ": " + number(100.0 * kMissShare) +
            " % OF THE RANGE OF HEADS HELD, " + number(m.range) + ")"};
    // A remedy that names places may pass the 78 columns a line shows: it goes on, indented, after
    // the last space that fits.
    std::string remedy = "   REMEDY: " + m.remedy + "+++";
    constexpr std::size_t kColumns = 78;
    while (remedy.size() > kColumns) {
      std::size_t cut = remedy.rfind(' ', kColumns);
      while (cut != std::string::npos && cut > 3 && remedy[cut - 1] == ',')  // not inside a place
        cut = remedy.rfind(' ', cut - 1);
      if (cut == std::string::npos || cut <= 3) break;
      lines.push_back(remedy.substr(0, cut));
      remedy = "   " + remedy.substr(cut + 1);
    }
    lines.push_back(remedy);
    writeLines(2, lines);
  }
  if (r.misses.size() > named)
    writeLines(2, {std::string(kMissPrefix) + std::to_string(r.misses.size() - named) +
                   " MORE ELEMENTS, EACH OFF BY LESS+++"});
  const bool varel = mlReportFitMisfits();
  const bool bare = aqReportBareSides();
  return !r.misses.empty() || varel || bare;
}

}  // namespace core
