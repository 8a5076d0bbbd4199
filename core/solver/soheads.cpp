#include "core/solver/soheads.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/resolution.h"
#include "core/solver/solver.h"

namespace core {

namespace {

struct Segment {
  cdouble a, b;
};

Segment segment(const cfloat& z1, const cfloat& z2) { return {cdouble(z1), cdouble(z2)}; }

double cross(const cdouble& u, const cdouble& v) {
  return u.real() * v.imag() - u.imag() * v.real();
}

// The point of s nearest to p.
cdouble nearest(const Segment& s, const cdouble& p) {
  const cdouble d = s.b - s.a;
  const double len2 = std::norm(d);
  if (len2 == 0.0) return s.a;
  const double t = std::clamp(((p - s.a) * std::conj(d)).real() / len2, 0.0, 1.0);
  return s.a + t * d;
}

// Where two segments come closest: the crossing point when they cross (inner says whether
// it lies inside both), else the end point of one nearest to the other, and other the point of
// the other segment nearest to it. dist is their distance.
cdouble closest(const Segment& s, const Segment& t, double& dist, bool& inner, cdouble& other) {
  const cdouble ds = s.b - s.a, dt = t.b - t.a;
  const double den = cross(ds, dt);
  inner = false;
  if (den != 0.0) {
    const double u = cross(t.a - s.a, dt) / den;
    const double v = cross(t.a - s.a, ds) / den;
    if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0) {
      dist = 0.0;
      constexpr double kEnd = 1.0e-6;  // a crossing this close to an end is the end
      inner = u > kEnd && u < 1.0 - kEnd && v > kEnd && v < 1.0 - kEnd;
      other = s.a + u * ds;
      return other;
    }
  }
  dist = -1.0;
  cdouble at;
  auto consider = [&](const cdouble& p, const cdouble& q) {
    const double d = std::abs(p - q);
    if (dist < 0.0 || d < dist) {
      dist = d;
      at = p;
      other = q;
    }
  };
  consider(s.a, nearest(t, s.a));
  consider(s.b, nearest(t, s.b));
  consider(nearest(s, t.a), t.a);
  consider(nearest(s, t.b), t.b);
  return at;
}

// Spacings of single-precision coordinates within which two points count as one: an end typed
// on another element is held to half a spacing off its line.
constexpr double kTouchSpacings = 2.0;

// The spacing of single-precision coordinates along the gap from p to q: each coordinate's own
// spacing, weighted by the gap's share in it (a gap in y alone is held to the spacing of y).
double spacingAlong(const cdouble& p, const cdouble& q) {
  const double sx = coordSpacing(std::max(std::fabs(p.real()), std::fabs(q.real())), 0.0);
  const double sy = coordSpacing(std::max(std::fabs(p.imag()), std::fabs(q.imag())), 0.0);
  const cdouble g = q - p;
  const double length = std::abs(g);
  if (!(length > 0.0)) return std::max(sx, sy);
  return (std::fabs(g.real()) * sx + std::fabs(g.imag()) * sy) / length;
}

// The distance within which two points p and q count as one: the coincidence distance, and no
// less than a few spacings of the single-precision coordinates along the gap between them.
double touchDistance(const cdouble& p, const cdouble& q) {
  const double d = SOLVCOM.COINDIST;
  const double coin = d == -1.0 ? static_cast<double>(PLWINDIAG()) * SOLVCOM.COINFACT : d;
  return std::max(coin, kTouchSpacings * spacingAlong(p, q));
}

std::string value(float h) {
  std::string t = fmtG(h, 13, 5);
  t.erase(0, t.find_first_not_of(' '));
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

// A place with the digits that locate it to the spacing of coordinates there.
std::string point(const cdouble& z) {
  return " (" + fmtPlace(z.real()) + ", " + fmtPlace(z.imag()) + ")";
}

void report(const std::string& first, const std::string& second, const std::string& remedy) {
  writeLines(3, {first, second, "   " + remedy + "; NOT SOLVED+++"});
}

bool valid(int i) { return i >= 1 && i <= std::min<int>(DRDATA.NDR, MAXDR); }

// Whether double roots i and j cross or touch; at is where, inner whether inside both.
bool touch(int i, int j, cdouble& at, bool& inner) {
  const DrData& d = DRDATA;
  const Segment s = segment(d.DRZ1[i], d.DRZ2[i]), t = segment(d.DRZ1[j], d.DRZ2[j]);
  double dist = 0.0;
  cdouble other;
  at = closest(s, t, dist, inner, other);
  return dist <= touchDistance(at, other);
}

// A head well on a line of its own head: the line holds that head at the well already, and
// nothing fixes the well's discharge.
const std::string kUndetermined = ", ITS OWN HEAD: NOTHING FIXES ITS DISCHARGE";
const std::string kMoveOrRemove = "REMOVE THE WELL OR MOVE IT OFF THE ";

std::string canalPair(int i, int j) {
  const DrData& d = DRDATA;
  return "+++CANALS (DOUBLE ROOTS" + fmtI(i, 3) + " AND" + fmtI(j, 3) + ") OF HEADS " +
         value(d.DRHEAD[i]) + " AND " + value(d.DRHEAD[j]);
}

// Canals of layer L with different heads that cross or touch, or that drains join: a drain
// (and drains that touch one another) has one level along its whole length.
bool canals(int L) {
  const DrData& d = DRDATA;
  if (L > MAXDRLAYERS) return false;
  const int c0 = d.DRFIRST[DRCANAL][L], nc = d.DRCOUNT[DRCANAL][L];
  const int d0 = d.DRFIRST[DRDRAIN][L], nd = d.DRCOUNT[DRDRAIN][L];
  // Groups of drains that touch, as the least element of each group.
  int group[MAXDR + 1];
  for (int i = 0; i <= MAXDR; ++i) group[i] = i;
  auto root = [&](int i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  cdouble at;
  bool inner = false;
  for (int i = d0; i < d0 + nd; ++i)
    for (int j = i + 1; j < d0 + nd; ++j)
      if (valid(i) && valid(j) && touch(i, j, at, inner)) {
        const int a = root(i), b = root(j);
        group[std::max(a, b)] = std::min(a, b);
      }
  bool found = false;
  for (int i = c0; i < c0 + nc; ++i)
    for (int j = i + 1; j < c0 + nc; ++j) {
      if (!valid(i) || !valid(j) || d.DRHEAD[i] == d.DRHEAD[j]) continue;
      if (touch(i, j, at, inner)) {
        found = true;
        report(canalPair(i, j),
               (inner ? "   CROSS AT" : "   MEET AT") + point(at) + ": NO HEAD CAN BE BOTH THERE",
               "GIVE THEM ONE HEAD OR PART THEM");
        continue;
      }
      int joint = 0;  // a drain touching i whose group touches j
      for (int k = d0; k < d0 + nd && joint == 0; ++k) {
        if (!valid(k) || !touch(i, k, at, inner)) continue;
        for (int m = d0; m < d0 + nd && joint == 0; ++m)
          if (valid(m) && root(m) == root(k) && touch(j, m, at, inner)) joint = k;
      }
      if (joint == 0) continue;
      found = true;
      report(canalPair(i, j),
             "   ARE JOINED BY DRAIN (DOUBLE ROOT" + fmtI(joint, 3) +
                 "), WHOSE ONE LEVEL CANNOT BE BOTH",
             "GIVE THEM ONE HEAD OR PART THE DRAIN FROM ONE");
    }
  return found;
}

// Head line-sinks of layer L that cross a head line-sink or a canal of another head inside both.
// A head line-sink holds its head at its centre only, so ends joined or meeting in a T (a river
// of several heads) are a model, not a contradiction.
bool lineSinks(int L) {
  if (L > MAXLSLAYERS) return false;
  const LsData& ls = LSDATA;
  const DrData& d = DRDATA;
  const int nq = std::min<int>(ls.LSNHEAD[L], MAXLS);
  bool found = false;
  cdouble at, other;
  bool inner = false;
  double dist = 0.0;
  for (int q = 1; q <= nq; ++q) {
    const int m = ls.LSHEADLIST[L][q];
    if (m < 1 || m > MAXLS) continue;
    const Segment s = segment(ls.LSZ1[m], ls.LSZ2[m]);
    for (int r = q + 1; r <= nq; ++r) {
      const int n = ls.LSHEADLIST[L][r];
      if (n < 1 || n > MAXLS || ls.LSHEAD[n] == ls.LSHEAD[m]) continue;
      at = closest(s, segment(ls.LSZ1[n], ls.LSZ2[n]), dist, inner, other);
      if (!inner) continue;
      found = true;
      report("+++HEAD LINE-SINKS " + std::to_string(m) + " AND " + std::to_string(n) + " OF HEADS " +
                 value(ls.LSHEAD[m]) + " AND " + value(ls.LSHEAD[n]),
             "   CROSS AT" + point(at) + ": NO HEAD CAN BE BOTH THERE",
             "GIVE THEM ONE HEAD OR PART THEM");
    }
    if (L > MAXDRLAYERS) continue;
    for (int i = d.DRFIRST[DRCANAL][L], e = i + d.DRCOUNT[DRCANAL][L]; i < e; ++i) {
      if (!valid(i) || d.DRHEAD[i] == ls.LSHEAD[m]) continue;
      at = closest(s, segment(d.DRZ1[i], d.DRZ2[i]), dist, inner, other);
      if (!inner) continue;
      found = true;
      report("+++HEAD LINE-SINK " + std::to_string(m) + " AND DOUBLE ROOT" + fmtI(i, 3) +
                 " (CANAL), HEADS " + value(ls.LSHEAD[m]) + " AND " + value(d.DRHEAD[i]),
             "   CROSS AT" + point(at) + ": NO HEAD CAN BE BOTH THERE",
             "GIVE THEM ONE HEAD OR PART THEM");
    }
  }
  return found;
}

// Whether resistance line-sink m (multi: of two resistances) of layer L holds its head beside a
// well at z of head h as a head line-sink does: its bed resists less than the aquifer beside it.
// A strength sigma puts a head of res sigma / width across the bed, and about sigma L / (2 pi T)
// into the aquifer near the line-sink. Below that, the well and the line-sink split their head
// difference by flows that grow as the resistance shrinks (a bed of 2e-12 d: heads of thousands
// of metres), as a head line-sink's would without bound.
bool bedBelowAquifer(int L, int m, bool multi, const cdouble& z, float h) {
  const LsData& ls = LSDATA;
  // The resistance in force at the well's head, as the line-sink's condition takes it.
  const double res = multi && ls.LSSEPHEAD[m] < h ? ls.LSRES2[m] : ls.LSRES1[m];
  const double T = AQTRANS(L, ls.LSHEAD[m], z);
  const Segment s = segment(ls.LSZ1[m], ls.LSZ2[m]);
  const double width = ls.LSWIDTH[m];
  return res * 2.0 * std::numbers::pi * T < width * std::abs(s.b - s.a);
}

// Head wells of layer L whose screen reaches a head line-sink, a canal or a curvilinear head
// string of another head (the string's head where the well lies), or a resistance line-sink of
// another head whose bed carries less than the aquifer beside it.
bool wells(int L) {
  if (L > MAXWLLAYERS) return false;
  const WlData& w = WLDATA;
  const LsData& ls = LSDATA;
  const DrData& d = DRDATA;
  bool found = false;
  for (int p = 1, np = std::min<int>(w.NHEAD[L], MAXWELLS); p <= np; ++p) {
    const int k = w.LSTHEAD[L][p];
    if (k < 1 || k > MAXWELLS) continue;
    const cdouble c(w.ZW[k]);
    const double r = w.RW[k];
    // Named by its number in the table, as the condition check names it.
    const std::string well = "+++HEAD WELL " + std::to_string(k) + " OF LAYER" + fmtI(L, 2) +
                             " (HEAD " + value(w.HW[k]) + ") AT" + point(c);
    auto meets = [&](const Segment& s) {
      const cdouble on = nearest(s, c);
      const double reach = r + touchDistance(c, on);
      // Most segments lie beyond the well's reach in x or y alone.
      if (c.real() < std::min(s.a.real(), s.b.real()) - reach ||
          c.real() > std::max(s.a.real(), s.b.real()) + reach ||
          c.imag() < std::min(s.a.imag(), s.b.imag()) - reach ||
          c.imag() > std::max(s.a.imag(), s.b.imag()) + reach)
        return false;
      return std::abs(on - c) <= reach;
    };
    if (L <= MAXLSLAYERS)
      for (int q = 1, nq = std::min<int>(ls.LSNHEAD[L], MAXLS); q <= nq; ++q) {
        const int m = ls.LSHEADLIST[L][q];
        if (m < 1 || m > MAXLS) continue;
        if (!meets(segment(ls.LSZ1[m], ls.LSZ2[m]))) continue;
        found = true;
        const std::string on = "   LIES ON HEAD LINE-SINK " + std::to_string(m);
        if (ls.LSHEAD[m] == w.HW[k])
          report(well, on + kUndetermined, kMoveOrRemove + "LINE-SINK");
        else
          report(well, on + " (HEAD " + value(ls.LSHEAD[m]) + "): NO HEAD CAN BE BOTH THERE",
                 "GIVE THEM ONE HEAD OR MOVE THE WELL OFF THE LINE-SINK");
      }
    // A resistance line-sink of the well's own head leaves the well's discharge to its bed.
    if (L <= MAXLSLAYERS)
      for (const bool multi : {false, true}) {
        const int nq = std::min<int>(multi ? ls.LSNMRES[L] : ls.LSNRES[L], MAXLS);
        for (int q = 1; q <= nq; ++q) {
          const int m = multi ? ls.LSMRESLIST[L][q] : ls.LSRESLIST[L][q];
          if (m < 1 || m > MAXLS || ls.LSHEAD[m] == w.HW[k]) continue;
          if (!meets(segment(ls.LSZ1[m], ls.LSZ2[m])) || !bedBelowAquifer(L, m, multi, c, w.HW[k]))
            continue;
          found = true;
          writeLines(3, {well,
                         "   LIES ON " + std::string(multi ? "MULTI-" : "") +
                             "RESISTANCE LINE-SINK " + std::to_string(m) + " (HEAD " +
                             value(ls.LSHEAD[m]) + "), WHOSE BED RESISTS LESS",
                         "   THAN THE AQUIFER BESIDE IT: NO HEAD CAN BE BOTH THERE",
                         "   RAISE ITS RESISTANCE, GIVE THEM ONE HEAD OR MOVE THE WELL;"
                         " NOT SOLVED+++"});
        }
      }
    if (L <= MAXDRLAYERS)
      for (int i = d.DRFIRST[DRCANAL][L], e = i + d.DRCOUNT[DRCANAL][L]; i < e; ++i) {
        if (i < 1 || i > std::min<int>(d.NDR, MAXDR)) continue;
        if (!meets(segment(d.DRZ1[i], d.DRZ2[i]))) continue;
        found = true;
        if (d.DRHEAD[i] == w.HW[k])
          report(well, "   LIES ON CANAL (DOUBLE ROOT" + fmtI(i, 3) + ")" + kUndetermined,
                 kMoveOrRemove + "CANAL");
        else
          report(well, "   LIES ON CANAL (DOUBLE ROOT" + fmtI(i, 3) + ", HEAD " +
                           value(d.DRHEAD[i]) + "): NO HEAD CAN BE BOTH THERE",
                 "GIVE THEM ONE HEAD OR MOVE THE WELL OFF THE CANAL");
      }
    for (int n = 1; n <= CUGETNSTR(); ++n) {
      if (CUGETSTRTYPE(n) != CUTYPE_HEAD || CUGETSTRLAYER(n) != L || CUGETNELT(n) < 1 ||
          CUGETNBC(n) < 1)
        continue;
      cdouble on = c;
      int e = 0;
      double arc = 0.0;
      if (!isTrue(CUSTRPOS(n, on, e, arc))) continue;
      const double reach = r + touchDistance(c, on);
      if (std::abs(on - c) > reach) continue;
      const float head = static_cast<float>(cuBcValuesAt(n, arc).head);
      found = true;
      if (head == w.HW[k]) {
        report(well, "   LIES ON HEAD STRING" + fmtI(n, 4) + kUndetermined,
               kMoveOrRemove + "STRING");
        continue;
      }
      report(well, "   LIES ON HEAD STRING" + fmtI(n, 4) + " (HEAD " + value(head) +
                       " THERE): NO HEAD CAN BE BOTH THERE",
             "GIVE THEM ONE HEAD OR MOVE THE WELL OFF THE STRING");
    }
  }
  return found;
}

}  // namespace

bool soHeadContradictions() {
  bool found = false;
  for (int L = 1, n = AQGETNLAYERS(); L <= n; ++L) {
    // Both checks of every layer run, so that every contradiction is named at once.
    const bool c = canals(L);
    const bool s = lineSinks(L);
    const bool w = wells(L);
    found = found || c || s || w;
  }
  return found;
}

}  // namespace core
