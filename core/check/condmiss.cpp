#include "core/check/condmiss.h"
#include "core/check/condmiss_families.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <cstdio>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/shell/lines.h"
#include "core/solver/contract.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlfitcheck.h"

namespace core {

namespace {

bool g_due = false;  // a solve stands unmeasured; set by ITERATE, cleared by the report

// A measure of one element: its largest miss so far and where.
struct Measure {
  double miss = 0.0;
  cdouble at;
  void take(double d, const cdouble& z) {
    if (d != d) d = HUGE_VAL;  // a head that is no number misses by all
    if (d > miss) miss = d, at = z;
  }
};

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


cdouble wide(const cfloat& z) { return {z.real(), z.imag()}; }

// Heads for the check. With superblocks on their series serve (SPHEADD). Without them a head
// sums every element, as much work as a row of the solve, and the check would cost a solve; so
// the line-sinks, the many elements of a regional model, are summed here: those nearer than
// kNear lengths whole by their own unit function, the others by their far-field form
//   s Re[ln w - A/w^2 - B/w^4],  w = z - centre, s = sigma L / 2 pi,
//   A = (z2 - z1)^2 / 24, B = (z2 - z1)^4 / 320,
// whose first term left out, (L/|w|)^6 / 2688, is below 6e-6 of s at two lengths. Every other
// family is summed by the superposition with the line-sink lists hidden.
constexpr double kNear = 2.0;

class Heads {
 public:
  Heads() {
    direct_ = !isTrue(LFSBON());
    if (!direct_) return;
    const LsData& d = LSDATA;
    const int last = std::min(AQGETNLAYERS(), MAXLSLAYERS);
    for (int L = 1; L <= last; ++L) {
      for (const auto& [list, count] :
           {std::pair{d.LSGIVLIST[L], d.LSNGIV[L]}, std::pair{d.LSHEADLIST[L], d.LSNHEAD[L]},
            std::pair{d.LSRESLIST[L], d.LSNRES[L]}, std::pair{d.LSMRESLIST[L], d.LSNMRES[L]}}) {
        for (int i = 1; i <= std::min<int>(count, MAXLS); ++i) {
          const int k = list[i];
          if (k < 1 || k > MAXLS) continue;
          const cdouble z1 = wide(d.LSZ1[k]), z2 = wide(d.LSZ2[k]), a = z2 - z1, a2 = a * a;
          const double len = std::abs(a);
          if (!(len > 0.0)) continue;
          ls_[L].push_back({(z1 + z2) / 2.0, a2 / 24.0, a2 * a2 / 320.0,
                            static_cast<double>(d.LSSIGMA[k]) * len / (2.0 * std::numbers::pi),
                            kNear * kNear * len * len, k});
        }
      }
    }
  }

  double head(int L, const cdouble& z) const {
    if (!direct_ || L < 1 || L > MAXLSLAYERS || isTrue(LFVDACTIVE(L))) return SPHEADD(L, z);
    const cfloat z4(static_cast<float>(z.real()), static_cast<float>(z.imag()));
    double phi = 0.0;
    for (const Source& e : ls_[L]) {
      const cdouble w = z - e.zc;
      const double r2 = std::norm(w);
      if (r2 < e.near2) {
        phi += static_cast<double>(LSDATA.LSSIGMA[e.slot] * LSPHICOEF(z4, e.slot));
        continue;
      }
      const cdouble i1 = std::conj(w) / r2, i2 = i1 * i1;
      phi += e.s * (0.5 * std::log(r2) - (e.A * i2).real() - (e.B * i2 * i2).real());
    }
    return AQPOTTOHEAD(L, others(L, z) + phi, z);
  }

 private:
  struct Source {
    cdouble zc, A, B;
    double s;      // sigma L / 2 pi
    double near2;  // (kNear L)^2
    int slot;
  };

  // The potential of every family but the line-sinks: their counts hidden for the sum.
  static double others(int L, const cdouble& z) {
    LsData& d = LSDATA;
    const std::int32_t kept[4] = {d.LSNGIV[L], d.LSNHEAD[L], d.LSNRES[L], d.LSNMRES[L]};
    d.LSNGIV[L] = d.LSNHEAD[L] = d.LSNRES[L] = d.LSNMRES[L] = 0;
    const double phi = SPPHID(L, z);
    d.LSNGIV[L] = kept[0], d.LSNHEAD[L] = kept[1], d.LSNRES[L] = kept[2], d.LSNMRES[L] = kept[3];
    return phi;
  }

  bool direct_ = false;
  std::vector<Source> ls_[MAXLSLAYERS + 1];
};

struct Pass {
  CondMissReport report;
  Range range;
  Heads heads;
  double head(int L, const cdouble& z) const { return heads.head(L, z); }
  void add(const std::string& element, int layer, const char* quantity, const Measure& m,
           const char* remedy) {
    if (!(m.miss > 0.0)) return;
    report.misses.push_back({element, layer, quantity, m.at, m.miss, remedy});
  }
};

// The quantity a condition of kind `kind` at z prescribes, measured as a head: the head at z
// (potential kinds) or the stream function over the transmissivity (stream kinds).
double headLike(const Pass& p, int kind, int L, const cdouble& z) {
  if (soCondition(kind).kind == SOKIND_STREAM) {
    const double h = SPHEADD(L, z);
    const double T = AQTRANS(L, std::max(h, AQBASE(L, z)), z);
    return T > 0.0 ? SPOMEGAD(L, z).imag() / T : 0.0;
  }
  return p.head(L, z);
}

// Head wells: the head round the screen, where the control point is one point of it.
void wells(Pass& p) {
  const WlData& d = WLDATA;
  const int last = std::min(AQGETNLAYERS(), MAXWLLAYERS);
  for (int L = 1; L <= last; ++L) {
    for (int i = 1; i <= std::min<int>(d.NHEAD[L], MAXWELLS); ++i) {
      const int k = d.LSTHEAD[L][i];
      if (k < 1 || k > MAXWELLS) continue;
      const double h = d.HW[k];
      p.range.take(h);
      Measure m;
      for (int a = 1; a <= 3; ++a) {
        const cdouble z =
            wide(d.ZW[k]) + std::polar(static_cast<double>(d.RW[k]), a * std::numbers::pi / 2.0);
        m.take(std::fabs(p.head(L, z) - h), z);
      }
      p.add("HEAD WELL " + std::to_string(k), L, "HEAD ON ITS SCREEN", m,
            "A WELL FARTHER FROM THE ELEMENT BESIDE IT, OR LOCAL COORDINATES");
    }
  }
}

// Line-sinks of solved strength: one strength holds one head along the whole element.
void lineSinks(Pass& p) {
  const LsData& d = LSDATA;
  const int last = std::min(AQGETNLAYERS(), MAXLSLAYERS);
  const auto one = [&](int L, int n, bool head) {
    if (n < 1 || n > MAXLS) return;
    const cdouble z1 = wide(d.LSZ1[n]), z2 = wide(d.LSZ2[n]), zc = (z1 + z2) / 2.0;
    const double h = head ? static_cast<double>(d.LSHEAD[n]) : p.head(L, zc);
    p.range.take(h);
    Measure m;
    for (const double t : {0.25, 0.75}) {
      const cdouble z = z1 + t * (z2 - z1);
      m.take(std::fabs(p.head(L, z) - h), z);
    }
    p.add(std::string(head ? "HEAD" : "RESISTANCE") + " LINE-SINK " + std::to_string(n), L,
          "HEAD ALONG IT", m, "SHORTER SEGMENTS");
  };
  for (int L = 1; L <= last; ++L) {
    for (int i = 1; i <= std::min<int>(d.LSNHEAD[L], MAXLS); ++i) one(L, d.LSHEADLIST[L][i], true);
    for (int i = 1; i <= std::min<int>(d.LSNRES[L], MAXLS); ++i) one(L, d.LSRESLIST[L][i], false);
    for (int i = 1; i <= std::min<int>(d.LSNMRES[L], MAXLS); ++i)
      one(L, d.LSMRESLIST[L][i], false);
  }
}

// Double roots: canals (a head), drains (the head at their start) and impermeable walls (no flow
// through them from their start), midway between the control points the solver places.
void doubleRoots(Pass& p) {
  const DrData& d = DRDATA;
  const int last = std::min(AQGETNLAYERS(), MAXDRLAYERS);
  for (int L = 1; L <= last; ++L) {
    for (int kind : {DRCANAL, DRDRAIN, DRIMPERM}) {
      const int i0 = d.DRFIRST[kind][L];
      for (int i = i0; i < i0 + d.DRCOUNT[kind][L]; ++i) {
        if (i < 1 || i > d.NDR || i > MAXDR) continue;
        const int n = d.DRNCP[i];
        if (n < 1) continue;
        const cdouble z1 = wide(d.DRZ1[i]), z2 = wide(d.DRZ2[i]);
        const bool repeat = kind != DRCANAL;
        const int cond = kind == DRCANAL  ? SOKIND_POTENTIAL
                         : kind == DRDRAIN ? soDifference(SOKIND_POTENTIAL)
                                           : soDifference(SOKIND_STREAM);
        // The control points: from z1 (exclusive) to z2 for a repeated value, z1 to z2 else.
        std::vector<cdouble> cp;
        if (repeat) {
          cp.push_back(z1);
          for (int f = 1; f <= n; ++f) cp.push_back(z1 + (static_cast<double>(f) / n) * (z2 - z1));
        } else if (n == 1) {
          cp = {z1, (z1 + z2) / 2.0, z2};  // one point at the middle: measure at the quarters
        } else {
          for (int f = 0; f < n; ++f) cp.push_back(z1 + (static_cast<double>(f) / (n - 1)) * (z2 - z1));
        }
        const double target =
            repeat ? headLike(p, cond, L, z1) : static_cast<double>(d.DRHEAD[i]);
        if (cond != soDifference(SOKIND_STREAM)) p.range.take(repeat ? target : d.DRHEAD[i]);
        Measure m;
        for (std::size_t f = 0; f + 1 < cp.size(); ++f) {
          const cdouble z = (cp[f] + cp[f + 1]) / 2.0;
          m.take(std::fabs(headLike(p, cond, L, z) - target), z);
        }
        const char* name = kind == DRCANAL ? "CANAL " : kind == DRDRAIN ? "DRAIN " : "WALL ";
        p.add(name + std::to_string(i), L,
              kind == DRIMPERM ? "FLOW THROUGH IT (AS A HEAD)" : "HEAD ALONG IT", m,
              "MORE CONTROL POINTS (CONT), OR SHORTER ELEMENTS");
      }
    }
  }
}

// Polygon sides: the head just inside less the head just outside, midway between the side's
// control points.
void doublets(Pass& p) {
  const DbData& d = DBDATA;
  const DbArrays& a = DBARRAYS;
  const int nlayers = AQGETNLAYERS();
  for (int i = 1; i <= std::min<int>(d.NDB, MAXDB); ++i) {
    const int L = d.DBLAYER[i];
    if (L < 1 || L > nlayers || !isTrue(a.DBREADY[i])) continue;
    const cdouble z1 = d.DBZ1[i], z2 = d.DBZ2[i], s = z2 - z1;
    const double len = std::abs(s);
    if (!(len > 0.0)) continue;
    // Control points by their place along the side.
    std::vector<double> t;
    for (int c = 1; c <= std::min<int>(d.DBNCP[i], MAXDBCP); ++c)
      t.push_back(((a.DBZCP[i][c] - z1) * std::conj(s)).real() / (len * len));
    std::sort(t.begin(), t.end());
    if (t.size() == 1) t = {0.0, t[0], 1.0};
    const cdouble off = cdouble(0.0, 1.0) * s / len * (1e-6 * len);
    Measure m;
    for (std::size_t c = 0; c + 1 < t.size(); ++c) {
      const cdouble z = z1 + ((t[c] + t[c + 1]) / 2.0) * s;
      const double hin = p.head(L, z + off), hout = p.head(L, z - off);
      p.range.take(hin);
      m.take(std::fabs(hin - hout), z);
    }
    p.add("DOUBLET " + std::to_string(i), L, "HEAD ACROSS THE SIDE", m,
          "A HIGHER ORDER (ORDE), OR SHORTER SIDES (MORE VERTICES)");
  }
}

// Four significant digits, without padding.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4G", v);
  return text;
}

}  // namespace

CondMissReport soConditionMisses() {
  Pass p;
  const int nlayers = AQGETNLAYERS();
  // The reference point's head holds in every layer that has one.
  for (int L = 1; L <= std::min(nlayers, nRfMxL); ++L)
    if (RFDATA.RFHEAD[L] != 0.0f || RFDATA.RFPOINT[L] != cfloat()) p.range.take(RFDATA.RFHEAD[L]);
  wells(p);
  lineSinks(p);
  doubleRoots(p);
  doublets(p);
  std::vector<double> held;
  soFamilyConditionMisses([&p](int L, const cdouble& z) { return p.head(L, z); },
                          p.report.misses, held);
  for (double h : held) p.range.take(h);
  p.report.range = p.range.width();
  p.report.bound = kMissShare * std::max(p.report.range, kMissFloor);
  std::vector<CondMiss> kept;
  for (const CondMiss& m : p.report.misses)
    if (!(m.miss <= p.report.bound)) kept.push_back(m);
  p.report.misses = std::move(kept);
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
    writeLines(2, {std::string(kMissPrefix) + m.element + ", LAYER " + std::to_string(m.layer),
                   "   " + m.quantity + " OFF BY " + number(m.miss) + " AT (" +
                       number(m.at.real()) + ", " + number(m.at.imag()) + ")",
                   "   (BOUND " + number(r.bound) + ": " + number(100.0 * kMissShare) +
                       " % OF THE RANGE OF HEADS HELD, " + number(r.range) + ")",
                   "   REMEDY: " + m.remedy + "+++"});
  }
  if (r.misses.size() > named)
    writeLines(2, {std::string(kMissPrefix) + std::to_string(r.misses.size() - named) +
                   " MORE ELEMENTS, EACH OFF BY LESS+++"});
  const bool varel = mlReportFitMisfits();
  return !r.misses.empty() || varel;
}

}  // namespace core
