// orvik_diff: two ways to one head. From a seed it builds random models of every family as
// command text, runs orvik-core on each of two (or three) forms of the model that must give the
// same heads, and compares them at the points where faults live. Every disagreement beyond its
// bound is printed as a ready reproduction: the command text of both forms and the point.
//
//   orvik_diff --core EXE [--first K] [--seeds N] [--jobs J] [--only EQ[/FAMILY]]
//              [--skip-known] [--findings FILE] [--progress] [--list]
// Seeds K .. K+N-1 (defaults 1 and 20); each seed checks every equivalence once, on the family
// the seed picks (seed modulo the number of families), or on FAMILY. --skip-known leaves out the
// pairs of kKnownFaults (the CI set); otherwise their disagreements are shown as known and do not
// fail the run. The exit status is 1 when a disagreement that is not known was found, or when a
// relation drawn ten times or more skipped more of its points than its bound allows. A run that crashed, hung, aborted
// or did not converge its solve, refused a line or printed a NaN is a disagreement of its own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "tests/diff/families.h"
#include "tests/diff/model.h"
#include "tests/diff/relations_across.h"
#include "tests/diff/relations_typed.h"
#include "tests/diff/relations_after.h"
#include "tests/diff/relations_condmiss.h"
#include "tests/diff/relations_map.h"
#include "tests/diff/relations_nodes.h"
#include "tests/diff/relations_polygons.h"
#include "tests/diff/relations_replay.h"
#include "tests/diff/relations_strdata.h"
#include "tests/diff/relations_wellfields.h"
#include "tests/diff/relations_more.h"

namespace fs = std::filesystem;
using namespace diff;

namespace {

// Faults being mended: equivalence/family pairs left out of the CI set. One line each; remove
// the line when the fix is in.
struct KnownFault {
  const char* eq;
  const char* family;
  const char* what;
};
const char* const kWallCross =
    "a wall (leaky or impermeable) across a closed head string: near the crossing the two "
    "conditions cannot both hold, and heads there move with the string's start node (7.9 cm at "
    "seed 12091, 1.8 cm at 12284)";
const std::vector<KnownFault> kKnownFaults = {
    {"move", "wallcross", kWallCross}, {"turn", "wallcross", kWallCross}, {"mirror", "wallcross", kWallCross},
    {"reverse", "wallcross", kWallCross}, {"order", "wallcross", kWallCross},
    {"condmiss", "nfstring", kStringMissEstimate}, {"condamount", "nfstring", kStringMissEstimate}, {"condamount", "rstring", kStringMissEstimate},
    {"condmiss", "lkstring", kStringMissEstimate}, {"condamount", "lkstring", kStringMissEstimate},
    {"condmiss", "crstring", kStringMissEstimate}, {"condamount", "crstring", kStringMissEstimate},
    {"condmiss", "ldstring", kStringMissEstimate}, {"condamount", "ldstring", kStringMissEstimate},
    {"condmiss", "mrstring", kStringMissEstimate}, {"condamount", "mrstring", kStringMissEstimate},
};

bool isKnown(const std::string& eq, const std::string& family) {
  for (const KnownFault& k : kKnownFaults)
    if (eq == k.eq && family == k.family) return true;
  return false;
}

struct Options {
  std::string core;
  int first = 1, seeds = 20, jobs = 1;
  std::string onlyEq, onlyFamily;
  bool skipKnown = false, progress = false, list = false;
  std::string findings;
};

struct Tally {
  long comparisons = 0, skips = 0, disagreements = 0, known = 0, runs = 0;
  long draws = 0;  // checks made (models drawn)
  double seconds = 0;  // wall time of its checks
};

std::mutex gOut;
std::map<std::string, Tally> gTally;  // per "eq/family"
std::atomic<int> gNew{0}, gDone{0};

std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

// A hash of the seed and the words (FNV-1a, then mixed): the same on every machine.
std::uint64_t seedHash(int seed, const std::string& a, const std::string& b = "") {
  std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(seed);
  for (const std::string* w : {&a, &b}) {
    for (unsigned char ch : *w) h = (h ^ ch) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 33);
}

bool drawnOneIn(int seed, const std::string& eq, const char* what, int n) {
  return n <= 1 || seedHash(seed, eq, what) % static_cast<std::uint64_t>(n) == 0;
}

// One seed's work: its runs and comparisons.
struct Ctx {
  const Options& o;
  int seed;
  std::string eq, family;
  fs::path dir;
  int runs = 0;
  long comparisons = 0;
  long skips = 0;     // points with no value in either form: not passed, counted apart
  int found = 0;
  bool sick = false;  // a run failed: reported once, the comparisons of this check are void
  bool discRepro = false;  // reproductions ask for the discharge too
  const std::vector<Pt>* ptsB = nullptr;  // the second form's points, where they differ

  Run run(const std::vector<std::string>& script) {
    ++runs;
    return checked(runCore(o.core, dir / std::to_string(runs), script), script);
  }
  Run runIn(const fs::path& sub, const std::vector<std::string>& script) {
    ++runs;
    return checked(runCore(o.core, dir / sub, script), script);
  }
  Run runUnchecked(const std::vector<std::string>& script) {
    ++runs;
    return runCore(o.core, dir / std::to_string(runs), script);
  }
  // A run that crashed, hung, aborted its solve, did not converge or printed a NaN fails the
  // check, whatever its heads.
  Run checked(Run r, const std::vector<std::string>& script) {
    const std::string h = r.health();
    if (!h.empty() && !sick) {
      sick = true;
      ++comparisons;
      report("run " + h, "model", script, "", {});
    }
    return r;
  }

  // Moves the counts so far to the row EQ/family of the table.
  void flushAs(const std::string& name) {
    std::lock_guard<std::mutex> lock(gOut);
    Tally& t = gTally[name + "/" + family];
    t.comparisons += comparisons, t.skips += skips, t.runs += runs;
    comparisons = skips = 0, runs = 0;
  }

  // Reports one disagreement: what differed and the two scripts that show it.
  void report(const std::string& what, const std::string& nameA, const std::vector<std::string>& a,
              const std::string& nameB, const std::vector<std::string>& b) {
    ++found;
    const bool known = isKnown(eq, family);
    std::ostringstream s;
    s << "== DISAGREEMENT" << (known ? " (known fault)" : "") << ": seed " << seed << ", " << eq
      << "/" << family << ": " << what << "\n-- " << nameA << "\n" << lines(a);
    if (!b.empty()) s << "-- " << nameB << "\n" << lines(b);
    s << "==\n";
    std::lock_guard<std::mutex> lock(gOut);
    Tally& t = gTally[eq + "/" + family];
    ++(known ? t.known : t.disagreements);
    if (!known) ++gNew;
    std::cout << s.str() << std::flush;
    if (!o.findings.empty() && !known) {
      std::ofstream f(o.findings, std::ios::app);
      f << "\n```\n" << s.str() << "```\n";
    }
  }

  // Compares values at points: the worst point beyond its bound is reported with the scripts
  // SHOW gives for it. False when one was, or when a run of this check failed before.
  bool compare(const std::vector<Pt>& pts, const std::vector<double>& a, const std::vector<double>& b,
               const std::vector<double>& bound, const std::string& nameA, const std::string& nameB,
               const Checker::Show& show) {
    if (sick) return false;  // already reported
    int beyond = 0;
    std::size_t worst = 0;
    double worstRatio = 0;
    for (std::size_t k = 0; k < pts.size(); ++k) {
      const bool na = std::isnan(a[k]), nb = std::isnan(b[k]);
      if (na && nb) {
        ++skips;
        continue;
      }
      ++comparisons;
      const double ratio = (na || nb) ? 1e300 : std::fabs(a[k] - b[k]) / bound[k];
      if (ratio > 1) {
        ++beyond;
        if (ratio > worstRatio) worstRatio = ratio, worst = k;
      }
    }
    if (beyond == 0) return true;
    std::ostringstream w;
    w.precision(6);
    w << "at (" << pt(pts[worst]) << "): " << a[worst] << " against " << b[worst] << " (bound "
      << bound[worst] << "; " << beyond << " of " << pts.size() << " points beyond)";
    const auto [sa, sb] = show(worst);
    report(w.str(), nameA, sa, nameB, sb);
    return false;
  }
  // The same with both models reduced to the worst point (MODELB empty: one model, the point and
  // its neighbours).
  void compare(const std::vector<Pt>& pts, const std::vector<double>& a,
               const std::vector<double>& b, const std::vector<double>& bound,
               const std::string& nameA, const std::vector<std::string>& modelA,
               const std::string& nameB, const std::vector<std::string>& modelB) {
    compare(pts, a, b, bound, nameA, nameB, [&](std::size_t worst) {
      const Pt& p = pts[worst];
      if (modelB.empty()) {
        std::vector<Pt> near = {p};
        for (double e : {1e-5, 1e-3})
          near.insert(near.end(), {{p.x + e, p.y + e}, {p.x - e, p.y + e}, {p.x - e, p.y - e}, {p.x + e, p.y - e}});
        return std::pair{headScript(modelA, near), std::vector<std::string>{}};
      }
      const Pt atB = ptsB ? (*ptsB)[worst] : p;
      return std::pair{headScript(modelA, {p}, discRepro), headScript(modelB, {atB}, discRepro)};
    });
  }
  void compare(const std::vector<Pt>& pts, const std::vector<double>& a,
               const std::vector<double>& b, double bound, const std::string& nameA,
               const std::vector<std::string>& modelA, const std::string& nameB,
               const std::vector<std::string>& modelB) {
    compare(pts, a, b, std::vector<double>(pts.size(), bound), nameA, modelA, nameB, modelB);
  }

  // Heads of MODEL at PTS.
  std::vector<double> heads(const std::vector<std::string>& model, const std::vector<Pt>& pts,
                            Run* keep = nullptr) {
    Run r = run(headScript(model, pts));
    std::vector<double> h = readValues(r, pts).h;
    if (keep) *keep = std::move(r);
    return h;
  }
};

// The context as the relations of relations_more.cpp see it.
struct CtxChecker : Checker {
  Ctx& c;
  explicit CtxChecker(Ctx& ctx) : c(ctx) {}
  const std::string& family() const override { return c.family; }
  int seed() const override { return c.seed; }
  bool oneIn(const char* what, int n) const override { return drawnOneIn(c.seed, c.eq, what, n); }
  Run run(const std::vector<std::string>& script) override { return c.run(script); }
  Run runIn(const std::string& sub, const std::vector<std::string>& script) override {
    return c.runIn(sub, script);
  }
  Run runUnchecked(const std::vector<std::string>& script) override { return c.runUnchecked(script); }
  Run runUncheckedIn(const std::string& sub, const std::vector<std::string>& script) override {
    ++c.runs;
    return runCore(c.o.core, c.dir / sub, script);
  }
  void skip(long n) override { c.skips += n; }
  fs::path dir() const override { return c.dir; }
  bool compare(const std::vector<Pt>& pts, const std::vector<double>& a, const std::vector<double>& b,
               const std::vector<double>& bound, const std::string& nameA, const std::string& nameB,
               const Show& show) override {
    return c.compare(pts, a, b, bound, nameA, nameB, show);
  }
  bool sick() const override { return c.sick; }
  void report(const std::string& what, const std::string& nameA, const std::vector<std::string>& a,
              const std::string& nameB, const std::vector<std::string>& b) override {
    c.report(what, nameA, a, nameB, b);
  }
};
std::function<void(Ctx&, Rng&)> viaChecker(void (*fn)(Checker&, Rng&)) {
  return [fn](Ctx& c, Rng& r) {
    CtxChecker k(c);
    fn(k, r);
  };
}

// Heads agree to the precision CHECK prints (six digits) and a little more.
double printed(double h) { return 2e-4 + 2e-6 * std::fabs(h); }

// The points within 1 mm of a segment, each with the unit normal of the nearest segment.
std::vector<std::pair<std::size_t, Pt>> onSegments(const std::vector<Pt>& pts,
                                                   const std::vector<std::pair<Pt, Pt>>& segs) {
  std::vector<std::pair<std::size_t, Pt>> on;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    double best = 1e-3;
    Pt normal{0, 0};
    for (const auto& [u, v] : segs) {
      const double dx = v.x - u.x, dy = v.y - u.y, l2 = dx * dx + dy * dy;
      if (!(l2 > 0)) continue;
      const double t = std::clamp(((pts[k].x - u.x) * dx + (pts[k].y - u.y) * dy) / l2, 0.0, 1.0);
      const double d = std::hypot(pts[k].x - u.x - t * dx, pts[k].y - u.y - t * dy);
      if (d < best) best = d, normal = {-dy / std::sqrt(l2), dx / std::sqrt(l2)};
    }
    if (normal.x != 0 || normal.y != 0) on.push_back({k, normal});
  }
  return on;
}

double headEffect(const std::vector<double>& with, const std::vector<double>& without);

// ---- 1. superblocks on and off --------------------------------------------------------------

const std::vector<std::string> kElements(std::begin(kElementFamilies), std::end(kElementFamilies));
// The element families and storage VARELs, which act only within TSOL's steps: headScript and
// gradScript solve a model that sets steps by TSOL after SOLV, the scripts of the other
// relations (save, grid, layers, pathlines) by SOLV alone.
const std::vector<std::string> kSbFamilies = [] {
  std::vector<std::string> f = kElements;
  f.push_back("varestor");
  return f;
}();
// Every one of those but variable density: there the discharge takes the density's buoyancy as
// well as the head's slope (where the discharge is nil the head still slopes with the density).
const std::vector<std::string> kGradFamilies = [] {
  std::vector<std::string> f;
  for (const std::string& name : kSbFamilies)
    if (name != "vardens") f.push_back(name);
  return f;
}();

// BASE with the family's elements and (sometimes) a well, drawn again (20 times at most) while
// the model has no steady state (a well inside a closed impermeable string; see
// Model::contradiction).
Model withFamily(const Model& base, Rng& r, const std::string& family) {
  Model m = base;
  for (int tries = 0; tries < 20; ++tries) {
    m = base;
    addFamily(m, r, family);
    if (r.coin()) addWells(m, r, 1);
    if (m.contradiction().empty()) break;
  }
  return m;
}

void superblocks(Ctx& c, Rng& r) {
  const Model base = baseModel(r);
  Model bare = base;
  closeBody(bare);
  Model m = withFamily(base, r, c.family);
  closeBody(m);
  const std::vector<Pt> pts = probePoints(r, m, 48);
  std::vector<std::string> sb = m.text();
  sb.insert(sb.end(), {"SUPE", "BWIN -1000 -1000 1000 1000", "XBOX " + std::to_string(5 + r.pick(6)),
                       "TERM 30", "RETU"});
  const Values off = readValues(c.run(headScript(m.text(), pts, true)), pts, true);
  const Values on = readValues(c.run(headScript(sb, pts, true)), pts, true);
  // The superblocks' expansions (30 terms) sum the far field to far below the printed digits;
  // the two solves agree to the last digit CHECK prints (300 seeds: one unit of the sixth digit
  // at most). The bound: the printed digits and 1e-5 of the elements' own head change (the most
  // they move a head from the model without them) for a solve that iterates along another path.
  const double effect = headEffect(off.h, c.heads(bare.text(), pts));
  // With superblocks the elements summed whole take the point in single precision (3e-5 m at
  // 500 m), so a point on a side or line where the head jumps (a VAREL side in APPR, whose
  // polynomial strengths leave a jump of up to 0.5 % of the polygon's heads; a wall) may fall on
  // either side of it: its bound takes the jump, each side's head at 1 and 2 cm carried to the
  // line.
  std::vector<double> jump(pts.size(), 0.0);
  {
    std::vector<std::size_t> on;
    std::vector<Pt> across;
    for (const auto& [k, normal] : onSegments(pts, m.segs)) {
      on.push_back(k);
      for (double e : {0.01, 0.02, -0.01, -0.02}) across.push_back({pts[k].x + e * normal.x, pts[k].y + e * normal.y});
    }
    if (!on.empty()) {
      const std::vector<double> h = c.heads(m.text(), across);
      for (std::size_t i = 0; i < on.size(); ++i) {
        const double* a = &h[4 * i];
        jump[on[i]] = std::fabs((2 * a[0] - a[1]) - (2 * a[2] - a[3]));
        if (std::isnan(jump[on[i]])) jump[on[i]] = 0;
      }
    }
  }
  std::vector<double> hBound(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k) hBound[k] = printed(off.h[k]) + 1e-5 * effect + jump[k];
  c.compare(pts, on.h, off.h, hBound, "superblocks on", sb, "superblocks off", m.text());
  // Discharges: within 0.2 % of their size and of the median size.
  c.discRepro = true;
  std::vector<double> sizes;
  for (std::size_t k = 0; k < pts.size(); ++k)
    if (!std::isnan(off.qx[k])) sizes.push_back(std::hypot(off.qx[k], off.qy[k]));
  std::sort(sizes.begin(), sizes.end());
  const double scale = sizes.empty() ? 0 : sizes[sizes.size() / 2];
  std::vector<double> bound(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k)
    bound[k] = 2e-3 * (std::hypot(off.qx[k], off.qy[k]) + scale) + 1e-6;
  // Known fault, left open: within a few centimetres of a VAREL polygon's node the side kernels
  // keep the singular part that the contour's point sink at node 1 drops, so the discharge there
  // is off by q/(2 pi r) on either path (the single-precision box path meets it at the node's
  // rounded place, the direct path 1e-5 m off it). Those points are not compared.
  if (m.varel)
    for (std::size_t k = 0; k < pts.size(); ++k)
      for (const Pt& f : m.features)
        if (std::hypot(pts[k].x - f.x, pts[k].y - f.y) < 0.05) bound[k] = INFINITY;
  c.compare(pts, on.qx, off.qx, bound, "superblocks on (QX of DISC)", sb, "superblocks off", m.text());
  c.compare(pts, on.qy, off.qy, bound, "superblocks on (QY of DISC)", sb, "superblocks off", m.text());
}

// ---- 1a'. pathlines with superblocks on and off ----------------------------------------------

std::vector<std::string> traceScript(const std::vector<std::string>& model,
                                     const std::vector<std::pair<Pt, double>>& starts, double z);

// A pathline's end and travel time do not depend on how the far field is summed.
void superblockTraces(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(std::round(r.uni(2, 10)) * 0.1) + " " +
                                           angle(std::round(r.uni(0, 360))), "RETU"});
  addFamily(m, r, c.family);
  closeBody(m);
  std::vector<std::pair<Pt, double>> starts;
  for (int k = 0; k < 3; ++k)
    starts.push_back({{std::round(r.uni(-700, 700)), std::round(r.uni(-700, 700))}, std::round(r.uni(100, 600))});
  const double z = m.base + m.thick * 0.3;
  std::vector<std::string> sb = m.text();
  sb.insert(sb.end(), {"SUPE", "BWIN -1000 -1000 1000 1000", "XBOX " + std::to_string(5 + r.pick(6)),
                       "TERM 30", "RETU"});
  const auto off = readTraceEnds(c.run(traceScript(m.text(), starts, z)));
  const auto on = readTraceEnds(c.run(traceScript(sb, starts, z)));
  // The superblocks' far field is within 1e-3 m of the sum in heads; a pathline of a few
  // hundred metres gathers that as under a metre of place and 0.5 % of time. A pathline that
  // ends at a sink may stop a step earlier or later: the step's length, 1 % of the distance.
  std::vector<Pt> pts;
  std::vector<double> xa, xb, ta, tb, bx, bt;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // A pathline that meets a dry zone ends at its edge, where either form may stop it: a skip.
    const bool dry = (k < off.size() && off[k].dry) || (k < on.size() && on[k].dry);
    const bool fa = !dry && k < off.size() && off[k].found, fb = !dry && k < on.size() && on[k].found;
    pts.push_back(starts[k].first);
    xa.push_back(fa ? off[k].x : NAN), xb.push_back(fb ? on[k].x : NAN);
    ta.push_back(fa ? off[k].time : NAN), tb.push_back(fb ? on[k].time : NAN);
    bx.push_back(1 + 0.01 * starts[k].second);
    bt.push_back(5e-3 * std::fabs(ta.back()) + 1e-3);
  }
  if (c.sick) return;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    if (std::isnan(xa[k]) && std::isnan(xb[k])) {
      ++c.skips;
      continue;
    }
    ++c.comparisons;
    const double dx = std::hypot(xa[k] - xb[k], (k < off.size() ? off[k].y : 0) - (k < on.size() ? on[k].y : 0));
    if (dx <= bx[k] && std::fabs(ta[k] - tb[k]) <= bt[k]) continue;
    std::ostringstream w;
    w << "pathline from (" << pt(pts[k]) << "): end (" << xb[k] << ", " << on[k].y << ") at time "
      << tb[k] << " with superblocks against (" << xa[k] << ", " << off[k].y << ") at " << ta[k]
      << " (bounds " << bx[k] << " m, " << bt[k] << ")";
    c.report(w.str(), "superblocks on", traceScript(sb, {starts[k]}, z), "superblocks off",
             traceScript(m.text(), {starts[k]}, z));
    return;
  }
}

// ---- 1b. discharges against the heads' gradient ---------------------------------------------

// Each family's discharge (CHECK DISC) against -k H dh/dn from CHECK heads: a fault in a
// discharge function shows without a second discharge routine to compare it with.
void gradient(Ctx& c, Rng& r) {
  Model m = withFamily(baseModel(r), r, c.family);
  closeBody(m);
  // Points 2 to 60 m off the elements' features in random directions, and random points.
  std::vector<Pt> pts;
  for (const Pt& f : m.features) {
    const double a = r.uni(0, 2 * M_PI), d = std::exp(r.uni(std::log(2.0), std::log(60.0)));
    pts.push_back({f.x + d * std::cos(a), f.y + d * std::sin(a)});
  }
  for (int k = 0; k < 8; ++k) pts.push_back({r.uni(-950, 950), r.uni(-950, 950)});
  if (pts.size() > 36) pts.resize(36);
  // The step: a sixth of the distance to the nearest element, so that the stencil (2 steps)
  // stays in one smooth piece of the field, at most 10 m; points closer than 1.5 m are left out
  // (the rounding of the printed heads over a shorter step hides the discharge).
  std::vector<Pt> kept;
  std::vector<double> step;
  for (const Pt& p : pts) {
    const double d = m.clearance(p);
    if (d < 1.5) continue;
    kept.push_back(p);
    step.push_back(std::min(d / 6, 10.0));
  }
  const Run run = c.run(gradScript(m.text(), kept, step, true));
  Values q = readValues(run, kept, true);
  Gradient g = readGradient(run, kept, step);
  for (std::size_t k = 0; k < kept.size(); ++k)
    if (g.dry[k]) q.qx[k] = q.qy[k] = g.qx[k] = g.qy[k] = NAN;  // a skip
  // Within the differences' error, 0.1 % of the discharge (CHECK prints six digits of it) and a
  // floor for a standing field.
  std::vector<double> bound(kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k)
    bound[k] = g.err[k] + 1e-3 * std::hypot(q.qx[k], q.qy[k]) + 1e-5;
  c.discRepro = true;
  c.compare(kept, q.qx, g.qx, bound, "QX of CHECK DISC", m.text(), "-k H dh/dx of CHECK HEAD (steps " +
            num(step.empty() ? 0 : step[0]) + "...)", m.text());
  c.compare(kept, q.qy, g.qy, bound, "QY of CHECK DISC", m.text(), "-k H dh/dy of CHECK HEAD", m.text());
}

// ---- 1b'. the given head at a head element's control point -----------------------------------

// A head well's control point is its rim east of the centre, a head line-sink's its middle:
// there the solved head is the given one (to the printed digits; the control point is formed
// in single precision, a few hundredths of a millimetre off at these coordinates).
const std::vector<std::string> kGivenFamilies = {"hwell", "hline"};

void given(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  std::vector<std::pair<Pt, double>> control;
  if (c.family == "hwell") {
    addHeadWells(m, r, 1 + r.pick(3));
    for (const Model::HeadWell& w : m.headWells) control.push_back({{w.centre.x + w.radius, w.centre.y}, w.head});
  } else {
    m.body.push_back("LINE");
    for (int k = 0; k < 1 + r.pick(3); ++k) {
      const Pt a{std::round(r.uni(-800, 800) * 100) / 100, std::round(r.uni(-800, 800) * 100) / 100};
      const double len = r.uni(30, 300), ang = r.uni(0, 2 * M_PI);
      const Pt b{std::round((a.x + len * std::cos(ang)) * 100) / 100, std::round((a.y + len * std::sin(ang)) * 100) / 100};
      const double head = std::round(r.uni(10, 30) * 100) / 100;
      m.body.insert(m.body.end(), {"HEAD", pt(a) + " " + pt(b) + " " + num(head)});
      control.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2}, head});
      m.segs.push_back({a, b});
      m.headLines.push_back({{{a, b}}, head});
    }
    m.body.push_back("RETU");
  }
  // Another family's elements, drawn again while lines of two heads cross (no head is both).
  if (r.coin()) {
    const std::string family = kElementFamilies[r.pick(static_cast<int>(std::size(kElementFamilies)))];
    const Model before = m;
    for (int tries = 0; tries < 20; ++tries) {
      m = before;
      addFamily(m, r, family);
      if (m.contradiction().empty()) break;
    }
  }
  if (!m.contradiction().empty()) {
    ++c.skips;  // the given lines themselves cross at two heads: the core refuses the model
    return;
  }
  m.checkLayer = 1;  // the control points' layer
  closeBody(m);
  std::vector<Pt> pts;
  std::vector<double> want, bound;
  for (const auto& [p, h] : control) {
    pts.push_back(p);
    want.push_back(h);
    // The control point in single precision: off by up to 6e-5 m at 1000 m; the head's slope at
    // a well's rim is Q / (2 pi T r), at most a few metres per metre here.
    bound.push_back(printed(h) + 5e-4);
  }
  const auto got = c.heads(m.text(), pts);
  c.compare(pts, got, want, bound, "the head at the control point (the model)", m.text(),
            "", {});
}

// ---- 1c. the model moved, turned, mirrored, typed the other way and reordered ---------------

// Heads do not depend on where the model lies, which way it faces or the order it is typed in.
// The move is a round offset of a few hundred metres: CHECK's points keep their digits there
// (larger offsets are the business of the coordinate tests).
struct XfKind {
  const char* name;
  Xf xf;
};
const XfKind kXfKinds[] = {
    {"move", {false, 0, {300, -700}, false, false}}, {"turn", {false, 1, {}, false, false}},
    {"turn", {false, 2, {}, false, false}},          {"mirror", {true, 0, {}, false, false}},
    {"mirror", {true, 3, {}, false, false}},         {"reverse", {false, 0, {}, true, false}},
    {"order", {false, 0, {}, false, true}},
};

void transformed(Ctx& c, Rng& r) {
  const std::string family = c.family;  // the name under which disagreements count may change
  // The second family: any but transient wells (two TIME lines would differ in their order).
  std::string other = kElementFamilies[r.pick(static_cast<int>(std::size(kElementFamilies)))];
  if (other == "twell" || other == "twstep") other = "well";
  if (other == family && (other == "layers" || other == "rain")) other = "well";  // one per model
  Rng rBase(r.g()), rOne(r.g()), rTwo(r.g()), rWell(r.g());
  const bool well = r.coin();
  // The model; ORDER puts the second family first.
  auto build = [&](bool swapped, bool bare = false) {
    Rng b = rBase, one = rOne, two = rTwo, w = rWell;
    Model m = baseModel(b);
    if (bare) {
    } else if (swapped) {
      addFamily(m, two, other);
      addFamily(m, one, family);
    } else {
      addFamily(m, one, family);
      addFamily(m, two, other);
    }
    if (well) addWells(m, w, 2, 20);
    closeBody(m);
    return m;
  };
  // A model with no steady state or no one solution (head lines of different heads that
  // cross, seed 12259; water given inside a closed impermeable string) is drawn again.
  Model drawn = build(false);
  for (int tries = 0; !drawn.contradiction().empty() && tries < 20; ++tries) {
    rBase = Rng(r.g()), rOne = Rng(r.g()), rTwo = Rng(r.g()), rWell = Rng(r.g());
    drawn = build(false);
  }
  const Model m = drawn;
  if (!m.contradiction().empty()) {
    c.skips += 30;
    return;
  }
  // A wall or a walled ring across a closed string: a known fault (kKnownFaults), counted apart.
  if (m.wallCrossesClosed()) c.family = "wallcross";
  // Inside a closed impermeable string the head is the discretisation's constant (see
  // Model::sealed), which each form sets its own way (5.5 cm apart at seed 12090): those
  // points are left out.
  auto pts = probePoints(r, m, 30);
  std::erase_if(pts, [&](const Pt& p) { return m.sealedAt(p); });
  const auto a = m.text();
  const auto ha = c.heads(a, pts);
  // Every model is meant to solve: one refused or failed is reported once, as built, and its
  // moved forms say nothing more.
  if (c.sick) return;
  // The elements' own head change: the most they move a head from the model without them.
  const double effect = headEffect(ha, c.heads(build(false, true).text(), pts));
  // Open strings of every kind take their control points as the head strings do.
  auto isString = [](const std::string& f) { return f == "curel" || f == "openkinds"; };
  const bool strings = isString(family) || isString(other);
  // Elements of the two families that cross: conditions meeting at a point, where the
  // discretisation decides the heads. A string typed the other way round there still moves
  // them (3 of 115 reversed curel models of seeds 12000-12399 passed 1e-3 of the head change);
  // moved, turned and mirrored models keep the discretisation and need no allowance.
  bool crossing = false;
  {
    Rng b = rBase, one = rOne;
    Model first = baseModel(b);
    addFamily(first, one, family);
    const std::size_t n1 = first.segs.size();
    auto side = [](const Pt& p, const Pt& q, const Pt& x) {
      return (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x);
    };
    for (std::size_t i = 0; i < n1 && i < m.segs.size(); ++i)
      for (std::size_t j = n1; j < m.segs.size(); ++j) {
        const auto& [p, q] = m.segs[i];
        const auto& [u, v] = m.segs[j];
        if (side(p, q, u) * side(p, q, v) <= 0 && side(u, v, p) * side(u, v, q) <= 0) crossing = true;
      }
  }
  // A point on a side or line where the head jumps (a polygon's doublets at their order, a wall)
  // may round to either side of it once moved: its bound takes the jump there, the heads a
  // centimetre either side across the nearest segment.
  std::vector<double> jump(pts.size(), 0.0);
  {
    std::vector<std::size_t> on;
    std::vector<Pt> across;
    for (const auto& [k, normal] : onSegments(pts, m.segs)) {
      on.push_back(k);
      across.push_back({pts[k].x + 0.01 * normal.x, pts[k].y + 0.01 * normal.y});
      across.push_back({pts[k].x - 0.01 * normal.x, pts[k].y - 0.01 * normal.y});
    }
    if (!on.empty()) {
      const auto h = c.heads(a, across);
      for (std::size_t i = 0; i < on.size(); ++i) jump[on[i]] = std::fabs(h[2 * i] - h[2 * i + 1]);
    }
  }
  // A head well imposes its head at one point of its rim, east of its centre; turned, the model
  // imposes it at another point of the rim, where the other elements' heads differ by their
  // gradient at the well times the chord between the two points (r sqrt 2 or 2 r). The well's
  // strength takes up that difference: the heads then differ by it at the rim and by less away
  // from it (the difference solves the model with every other condition held), and by no more
  // than the sum of such differences over the wells. The gradient: central differences of CHECK
  // heads over +-rho about the centre, in the well's layer, where the well's own radial head
  // cancels. Unconfined, the difference spreads as one of potential, which grows a head
  // difference away from the well by the ratio of saturated thicknesses (up to 3 here) as it
  // decays: the factor 2 is measured, not derived (300 seeds of xform/hwell: the heads passed the
  // rest of the bound by at most 0.71 of the chord times the gradient, in an unconfined model).
  // The sum over head wells of r |grad h| (NaN where a head either side is missing: the kinds
  // that move a rim's control point then skip the model), asked once and only if needed.
  std::optional<double> rimShift;
  auto wellsRimShift = [&]() {
    if (rimShift) return *rimShift;
    std::map<int, std::vector<std::size_t>> byLayer;
    for (std::size_t i = 0; i < m.headWells.size(); ++i) byLayer[m.headWells[i].layer].push_back(i);
    double sum = 0;
    for (const auto& [layer, wells] : byLayer) {
      auto rho = [&](std::size_t i) { return std::max(2 * m.headWells[i].radius, 1.0); };
      std::vector<Pt> around;
      for (std::size_t i : wells) {
        const Pt& w = m.headWells[i].centre;
        around.insert(around.end(), {{w.x + rho(i), w.y}, {w.x - rho(i), w.y}, {w.x, w.y + rho(i)}, {w.x, w.y - rho(i)}});
      }
      std::vector<std::string> inLayer = a;
      inLayer.push_back("LAYE " + std::to_string(layer));
      const auto h = c.heads(inLayer, around);
      for (std::size_t j = 0; j < wells.size(); ++j)
        sum += m.headWells[wells[j]].radius * std::hypot(h[4 * j] - h[4 * j + 1], h[4 * j + 2] - h[4 * j + 3]) /
               (2 * rho(wells[j]));
    }
    return *(rimShift = sum);
  };
  // Each seed takes two of the kinds in turn.
  const std::size_t nKinds = std::size(kXfKinds);
  const std::size_t first = static_cast<std::size_t>(c.seed) * 2 % nKinds;
  for (std::size_t j = first; j < first + 2; ++j) {
    const XfKind& kind = kXfKinds[j % nKinds];
    gXf = kind.xf;
    const Model mb = build(kind.xf.reorder);
    const auto b = mb.text();
    gXf = Xf{};
    std::vector<Pt> ptsB;
    for (const Pt& p : pts) ptsB.push_back(kind.xf.apply(p));
    c.flushAs("xform");
    c.eq = kind.name;
    c.sick = false;
    // The families built the other way round must draw the same elements: a family that reads
    // what another left in the model would make the two forms different models.
    if (kind.xf.reorder) {
      auto sorted = [](std::vector<std::pair<Pt, Pt>> s) {
        auto key = [](const std::pair<Pt, Pt>& x) { return std::tuple(x.first.x, x.first.y, x.second.x, x.second.y); };
        std::sort(s.begin(), s.end(), [&](const auto& u, const auto& v) { return key(u) < key(v); });
        return s;
      };
      const auto sa = sorted(m.segs), sb = sorted(mb.segs);
      const bool same = sa.size() == sb.size() && std::equal(sa.begin(), sa.end(), sb.begin(), [](const auto& u, const auto& v) {
        return u.first.x == v.first.x && u.first.y == v.first.y && u.second.x == v.second.x && u.second.y == v.second.y;
      });
      if (!same) {
        ++c.comparisons;
        c.report("the families built in the other order drew other elements", "as built", a, "reordered", b);
        c.flushAs(kind.name);
        c.eq = "xform";
        continue;
      }
    }
    const auto hb = c.heads(b, ptsB);
    // The same model: the heads agree to the printed digits and a little more for a solve that
    // iterates along another path: 0.1 % of the elements' head change.
    // A string of a left discharge keeps its side under a mirror only typed the other way
    // round (addOpenKinds).
    const bool back = kind.xf.reverse || (kind.xf.mirror && (family == "openkinds" || other == "openkinds"));
    // A string typed the other way round, or a ring from another node, takes the same control
    // points and equations (its total discharge spread alike over its elements, its block over
    // all of them): heads within 1.4e-5 of the head change (a ring from another node 2.4e-5, its
    // first node fixing the level of its jump), within the 0.1 % above. But a drain's heads
    // repeat the head at its first control point, which lies on its first element: typed the
    // other way, within 0.63 % of the head change (600 seeds); a string of a given left
    // discharge is marched from its first end, within 0.25 % (3 of 400 seeds past 1e-3).
    const double share = back && m.drain ? 8e-3 : back && m.leftDischarge ? 4e-3 : 1e-3;
    if (back && strings && crossing) {
      c.skips += static_cast<long>(pts.size());
      c.flushAs(kind.name);
      c.eq = "xform";
      continue;
    }
    // The rim's east point, turned back: its distance from the east point per metre of radius.
    const Pt east = kind.xf.apply({1, 0}), o = kind.xf.apply({0, 0});
    const double chord = std::hypot(east.x - o.x - 1, east.y - o.y);
    const double wells = chord > 0 && !m.headWells.empty() ? 2 * chord * wellsRimShift() : 0;
    if (std::isnan(wells)) {
      c.skips += static_cast<long>(pts.size());
      c.flushAs(kind.name);
      c.eq = "xform";
      continue;
    }
    // A control point that canals of one head share is moved along each towards its second
    // end; typed the other way, towards the other end. Neither form then holds the head at the
    // crossing, and the heads differ by what the two forms miss there (the difference solves
    // the model with every other condition held, and is largest where it is driven).
    double sharedMiss = 0;
    if (back && !m.sharedPoints.empty()) {
      std::vector<Pt> at, atB;
      for (const auto& [p, h] : m.sharedPoints) at.push_back(p), atB.push_back(kind.xf.apply(p));
      const auto sa = c.heads(a, at), sb = c.heads(b, atB);
      for (std::size_t i = 0; i < at.size(); ++i)
        sharedMiss += std::fabs(sa[i] - m.sharedPoints[i].second) + std::fabs(sb[i] - m.sharedPoints[i].second);
    }
    std::vector<double> bound(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k)
      bound[k] = printed(ha[k]) + share * effect + jump[k] + wells + sharedMiss;
    c.ptsB = &ptsB;
    c.compare(pts, ha, hb, bound, "as built", a,
              std::string(kind.name) + " (quarter turns " + std::to_string(kind.xf.quarter) +
                  (kind.xf.mirror ? ", mirrored" : "") + ")",
              b);
    c.ptsB = nullptr;
    c.flushAs(kind.name);
    c.eq = "xform";
  }
  c.family = family;
}

// ---- 2. one polygon against its pieces ------------------------------------------------------

// The mean of a polygon's corners: inside each of the convex pieces used here.
Pt centre(const std::vector<Pt>& corners) {
  Pt c{0, 0};
  for (const Pt& v : corners) {
    c.x += v.x / static_cast<double>(corners.size());
    c.y += v.y / static_cast<double>(corners.size());
  }
  return c;
}

// edge2: two pieces side by side; vertex3: three meeting at a vertex that each has; tjoin: the
// same, the left piece without that vertex (its side is cut there); partside: a piece that
// shares part of the other's side.
const std::vector<std::string> kSplitFamilies = {"edge2", "vertex3", "tjoin", "partside"};

void split(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  addWells(m, r, 1);
  const Rect q = randomRect(r, 100, 400);
  const double k = std::round(r.uni(1, 100));
  const double xm = std::round((q.x0 + q.x1) / 2 + r.uni(-20, 20));
  const double ym = std::round((q.y0 + q.y1) / 2 + r.uni(-20, 20));
  const bool three = c.family == "vertex3" || c.family == "tjoin";
  const double ya = std::round(q.y0 + (q.y1 - q.y0) * r.uni(0.1, 0.4));
  const double yb = std::round(q.y0 + (q.y1 - q.y0) * r.uni(0.6, 0.9));
  std::vector<std::vector<Pt>> pieces;
  if (c.family == "edge2") {
    pieces = {{{q.x0, q.y0}, {xm, q.y0}, {xm, q.y1}, {q.x0, q.y1}},
              {{xm, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {xm, q.y1}}};
  } else if (c.family == "partside") {
    pieces = {{{q.x0, q.y0}, {xm, q.y0}, {xm, q.y1}, {q.x0, q.y1}},
              {{xm, ya}, {q.x1, ya}, {q.x1, yb}, {xm, yb}}};
  } else {
    pieces = {{{q.x0, q.y0}, {xm, q.y0}, {xm, ym}, {xm, q.y1}, {q.x0, q.y1}},
              {{xm, q.y0}, {q.x1, q.y0}, {q.x1, ym}, {xm, ym}},
              {{xm, ym}, {q.x1, ym}, {q.x1, q.y1}, {xm, q.y1}}};
    if (c.family == "tjoin") pieces[0].erase(pieces[0].begin() + 2);
  }
  Model whole = m, parts = m;
  const std::vector<std::string> order = {"ORDE " + std::to_string(2 + r.pick(3)), "AUTO ON"};
  for (Model* x : {&whole, &parts}) x->aquifer.insert(x->aquifer.end(), order.begin(), order.end());
  // The one polygon has the pieces' outer vertices too, so that its outline is discretised as
  // theirs is.
  std::vector<Pt> outline = {{q.x0, q.y0}, {xm, q.y0}, {q.x1, q.y0}};
  if (three) outline.push_back({q.x1, ym});
  outline.insert(outline.end(), {{q.x1, q.y1}, {xm, q.y1}, {q.x0, q.y1}});
  if (c.family == "partside")
    outline = {{q.x0, q.y0}, {xm, q.y0}, {xm, ya}, {q.x1, ya}, {q.x1, yb}, {xm, yb}, {xm, q.y1}, {q.x0, q.y1}};
  addPolygon(whole, "A", outline);
  whole.aquifer.insert(whole.aquifer.end(), {"POLY A", "PERM " + pt({(q.x0 + xm) / 2, (q.y0 + q.y1) / 2}) + " " + num(k)});
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const std::string key = std::string(1, static_cast<char>('A' + p));
    addPolygon(parts, key, pieces[p]);
    parts.aquifer.insert(parts.aquifer.end(), {"POLY " + key, "PERM " + pt(centre(pieces[p])) + " " + num(k)});
  }
  closeBody(whole);
  closeBody(parts);
  m.features = {{xm, q.y0}, {xm, q.y1}, {xm, (q.y0 + q.y1) / 2}, {xm, ym}, {q.x0, q.y0}, {(q.x0 + xm) / 2, q.y1}};
  if (three) m.features.push_back({q.x1, ym});
  if (c.family == "partside") m.features = {{xm, ya}, {xm, yb}, {xm, (ya + yb) / 2}, {xm, (q.y0 + ya) / 2}, {q.x1, ya}, {q.x0, q.y0}};
  const std::vector<Pt> pts = probePoints(r, m, 40);
  // Where the pieces' sides meet, a point within the node tolerance (1e-5 of half a side, up to
  // 2 mm here) is the vertex and takes the mean of the heads round it, and the pieces' longer
  // shared side widens that zone. The heads round a vertex differ with the direction by the
  // mismatch of the jumps of the doublets meeting there, so such points agree within that
  // spread, read from the one polygon on a circle of 4 mm, outside every zone.
  std::vector<Pt> junctions = {{xm, q.y0}, {xm, q.y1}};
  if (three) junctions.insert(junctions.end(), {{xm, ym}, {q.x1, ym}});
  if (c.family == "partside") junctions = {{xm, q.y0}, {xm, q.y1}, {xm, ya}, {xm, yb}, {q.x1, ya}, {q.x1, yb}};
  std::vector<Pt> asked = pts;
  for (const Pt& j : junctions)
    for (int k = 0; k < 8; ++k)
      asked.push_back({j.x + 4e-3 * std::cos(k * M_PI / 4), j.y + 4e-3 * std::sin(k * M_PI / 4)});
  const auto around = c.heads(whole.text(), asked), b = c.heads(parts.text(), pts);
  const std::vector<double> a(around.begin(), around.begin() + static_cast<long>(pts.size()));
  Model bare = m;
  bare.aquifer.insert(bare.aquifer.end(), order.begin(), order.end());
  closeBody(bare);
  const double effect = headEffect(a, c.heads(bare.text(), pts));
  // The pieces' outline is the polygon's, with the same nodes and so the same doublets; the
  // shared sides between pieces of one permeability carry no jump. Away from the junctions the
  // heads agree to the printed digits (300 seeds: exactly, to the sixth digit); the bound adds
  // 1e-4 of the polygon's own head change (the most it moves a head from the model without it)
  // for a solve that iterates along another path.
  std::vector<double> bound(pts.size());
  for (std::size_t k2 = 0; k2 < pts.size(); ++k2) {
    bound[k2] = printed(a[k2]) + 1e-5 * effect;
    for (std::size_t j = 0; j < junctions.size(); ++j) {
      const double d = std::hypot(pts[k2].x - junctions[j].x, pts[k2].y - junctions[j].y);
      if (d == 0 || d > 3e-3) continue;
      double low = 1e300, high = -1e300;
      for (std::size_t k = 0; k < 8; ++k) {
        const double h = around[pts.size() + 8 * j + k];
        if (!std::isnan(h)) low = std::min(low, h), high = std::max(high, h);
      }
      if (high >= low) bound[k2] += high - low;
    }
  }
  c.compare(pts, b, a, bound, "the pieces", parts.text(), "one polygon", whole.text());
}

// ---- 3. an element against the same element subdivided --------------------------------------

// An element's head effect: the most it moves a head from the model without it.
double headEffect(const std::vector<double>& with, const std::vector<double>& without) {
  double e = 0;
  for (std::size_t k = 0; k < with.size(); ++k)
    if (!std::isnan(with[k] - without[k])) e = std::max(e, std::fabs(with[k] - without[k]));
  return e;
}

const std::vector<std::string> kSubFamilies = {"linesink", "lonetip", "curel", "droot"};

void subdivided(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  addWells(m, r, 1);
  const Pt a{std::round(r.uni(-600, 600)), std::round(r.uni(-600, 600))};
  const double len = std::round(r.uni(80, 300)), ang = r.uni(0, 2 * M_PI);
  const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
  auto along = [&](double t) { return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
  const double h = std::round(r.uni(10, 30));
  m.features = {a, b, along(0.5), along(0.25), along(0.75)};
  auto withBody = [&](const std::vector<std::string>& block) {
    Model x = m;
    x.body.insert(x.body.end(), block.begin(), block.end());
    closeBody(x);
    return x.text();
  };
  if (c.family == "linesink") {
    const std::string s = num(std::round(r.uni(-10, 20)) * 0.05);
    const auto one = withBody({"LINE", "GIVE", pt(a) + " " + pt(b) + " " + s, "RETU"});
    const auto two = withBody({"LINE", "GIVE", pt(a) + " " + pt(along(0.5)) + " " + s,
                               pt(along(0.5)) + " " + pt(b) + " " + s, "RETU"});
    const auto pts = probePoints(r, m, 40);
    const auto ha = c.heads(one, pts), hb = c.heads(two, pts);
    // Two halves of a line-sink of given strength are the same function as the whole: the heads
    // agree to the printed digits (300 seeds: one unit of the sixth digit at most), and to 1e-4
    // of the line-sink's own head change (the most it moves a head from the model without it).
    const double effect = headEffect(ha, c.heads(withBody({}), pts));
    std::vector<double> bound(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k) bound[k] = printed(ha[k]) + 1e-5 * effect;
    c.compare(pts, hb, ha, bound, "two halves", two, "one line-sink", one);
    return;
  }
  auto string = [&](const std::vector<std::string>& segs) {
    std::vector<std::string> s = {"STRI", "OPEN", "INPU S1"};
    s.insert(s.end(), segs.begin(), segs.end());
    s.insert(s.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "STRI S1", "HEAD", "boundary condition",
                       pt(a) + " " + num(h) + " 1", "return", "RETU"});
    return withBody(s);
  };
  if (c.family == "lonetip") {
    const auto tip = string({"TIP", pt(a), pt(b)});
    const auto cu = string({"CU", pt(a), pt(along(0.5)), pt(b)});
    const auto pts = probePoints(r, m, 40);
    const auto ha = c.heads(cu, pts), hb = c.heads(tip, pts);
    std::vector<double> bound(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k) bound[k] = 1e-3 + printed(ha[k]);
    c.compare(pts, hb, ha, bound, "one TIP segment", tip, "one straight CU segment", cu);
    return;
  }
  // N against 2N pieces, within the error that 2N against 4N shows.
  std::vector<std::vector<std::string>> forms;
  double endZone = 0;  // see below
  std::vector<Pt> nodes;  // the string's nodes at 2N segments, its ends included
  if (c.family == "curel") {
    // An arc through a and b: N and 2N CU segments of the same circle.
    const double bulge = r.uni(0.2, 0.6);
    const Pt mid = along(0.5);
    const double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
    const double sag = bulge * len / 2;  // height of the arc over its chord
    const double rad = (sag * sag + len * len / 4) / (2 * sag);
    const Pt centre{mid.x - nx * (rad - sag), mid.y - ny * (rad - sag)};
    const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
    double a1 = std::atan2(b.y - centre.y, b.x - centre.x);
    const double aMid = std::atan2(mid.y + ny * sag - centre.y, mid.x + nx * sag - centre.x);
    // Go from a0 to a1 through aMid.
    auto norm = [](double t) { while (t < 0) t += 2 * M_PI; while (t >= 2 * M_PI) t -= 2 * M_PI; return t; };
    if (norm(aMid - a0) > norm(a1 - a0)) a1 = a0 - norm(a0 - a1);
    else a1 = a0 + norm(a1 - a0);
    auto at = [&](double t) { const double u = a0 + t * (a1 - a0);
                              return Pt{centre.x + rad * std::cos(u), centre.y + rad * std::sin(u)}; };
    const int n = 4 + r.pick(3);  // fewer are often short of the asymptotic range
    m.features = {a, b, at(0.5), at(0.25), at(1.0 / 3), at(0.125)};
    endZone = 0.1 * rad * std::fabs(a1 - a0) / n;
    for (int k = 0; k <= 2 * n; ++k) nodes.push_back(at(k / (2.0 * n)));
    for (int mult : {1, 2}) {
      const int segs = n * mult;
      std::vector<std::string> s;
      for (int k = 0; k < segs; ++k) {
        s.push_back("CU");
        if (k == 0) s.push_back(pt(a));
        s.push_back(pt(at((k + 0.5) / segs)));
        s.push_back(k + 1 == segs ? pt(b) : pt(at((k + 1.0) / segs)));
      }
      forms.push_back(string(s));
    }
  } else {
    // Two joined canals at n control points each against one canal at 2n (the same count).
    const std::string canal = " " + num(h);
    const int n = 3 + r.pick(2);  // one canal at 2n stays within CONT's 9
    auto joined = [&](int cont) {
      return withBody({"DROO", "CONT " + std::to_string(cont), "CANA", pt(a) + " " + pt(along(0.5)) + canal,
                       "CANA", pt(along(0.5)) + " " + pt(b) + canal, "RETU"});
    };
    const auto one = withBody({"DROO", "CONT " + std::to_string(2 * n), "CANA", pt(a) + " " + pt(b) + canal, "RETU"});
    const auto pair = joined(n);
    const auto pts = probePoints(r, m, 36);
    const auto h0 = c.heads(withBody({}), pts);
    const auto h1 = c.heads(one, pts), h2 = c.heads(pair, pts);
    // The canal's own head change: the most it moves a head from the model without it. The
    // pair's joint converges as 1/n (0.55, 0.31, 0.21, 0.16 m from 3 to 6 points each at seed
    // 19883) and misses the canal's head there by up to 2.6 % of that change at 3 points each
    // and 1.4 % at 4 (600 seeds); more where the strength gathers near the joint, which
    // that change does not see: 3.1 % at 3 points along a canal of 291 m (seed 19883), 3.4 % at 4
    // with a well 38 m from the joint (seed 20098). The bound is 4.5 %.
    const double effect = headEffect(h1, h0);
    std::vector<double> bound(pts.size());
    for (std::size_t k = 0; k < pts.size(); ++k) bound[k] = 0.045 * effect + printed(h1[k]);
    c.compare(pts, h2, h1, bound, "two joined double roots", pair, "one double root", one);
    return;
  }
  // Near an open end a string's strength grows as 1/sqrt of the distance, which the elements'
  // polynomials cannot follow: there the miss shrinks only as the square root of the segment
  // length (at seed 12042 the head at the end moved by 5.2, 3.8, 2.7 mm from 4 to 8, 16, 32
  // segments, 0.73 a halving), while from 5 % of the end segment on it halves as elsewhere
  // (0.54 a halving at 3 m of a 61 m segment). N against 2N measures no error within that
  // zone; points within a tenth of the coarse end segment of an end are left out.
  auto pts = probePoints(r, m, 36);
  std::erase_if(pts, [&](const Pt& p) {
    return std::hypot(p.x - a.x, p.y - a.y) < endZone || std::hypot(p.x - b.x, p.y - b.y) < endZone;
  });
  // The string's own head change is measured on the string too: the most it moves a head from
  // the model without it is where it holds its head, and the probe points may all lie where the
  // head without it is close to the string's (seed 18810: 0.056 m at the probes, 0.19 m at its
  // end).
  std::vector<Pt> asked = pts;
  asked.insert(asked.end(), nodes.begin(), nodes.end());
  const auto h0 = c.heads(withBody({}), asked);
  const auto h2all = c.heads(forms[1], asked);
  const auto h1 = c.heads(forms[0], pts);
  const std::vector<double> h2(h2all.begin(), h2all.begin() + static_cast<long>(pts.size()));
  // N CU segments of an arc against 2N: the string's own head change (the most it moves a head
  // from the model without it) bounds the difference. The head condition holds at the control
  // points only, and N segments differ from 2N by 0.2 to 0.9 % of that change (300 seeds, N of
  // 4 to 6; seed 18810 0.8 %, where the probes alone saw a change of a third and made it 2.4 %);
  // the bound is 1.5 %.
  const double effect = headEffect(h2all, h0);
  std::vector<double> bound(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k) bound[k] = 0.015 * effect + printed(h1[k]);
  c.compare(pts, h1, h2, bound, "N segments", forms[0], "2N segments", forms[1]);
}

// ---- 4. APPR against EXAC --------------------------------------------------------------------

const std::vector<std::string> kApprFamilies = {"varel"};

// A VAREL resistance polygon with long sides and a well inside it (half of them a few metres
// from the left side, where a side's series meets the well's gradient). FORM gives the model's
// text in a mode (APPR or EXAC); the model's features are points near the well and on the sides.
struct ResistancePolygon {
  Model m;
  std::vector<std::string> points;
  std::vector<Pt> control;  // the points of the data
  std::vector<std::string> form(const char* mode) const {
    Model x = m;
    x.body.insert(x.body.end(), {"VARE", mode, "POLY P", "RESI"});
    x.body.insert(x.body.end(), points.begin(), points.end());
    x.body.push_back("RETU");
    closeBody(x);
    return x.text();
  }
};

ResistancePolygon resistancePolygon(Rng& r) {
  ResistancePolygon v{baseModel(r), {}, {}};
  Model& m = v.m;
  const double x0 = std::round(r.uni(-600, 200)), y0 = std::round(r.uni(-2500, -500));
  const Rect q{x0, y0, x0 + std::round(r.uni(400, 4000)), y0 + std::round(r.uni(1000, 4000))};
  addPolygon(m, "P", corners(q));
  const double wx = r.coin() ? q.x0 + std::round(r.uni(3, 30)) : std::round(r.uni(q.x0 + 5, q.x1 - 5));
  const Pt w{wx, std::round(r.uni(q.y0 + 5, q.y1 - 5))};
  m.body.insert(m.body.end(), {"WELL", "GIVE", pt(w) + " " + num(std::round(r.uni(100, 1000))) + " 0.3", "RETU"});
  m.avoid.push_back(w);
  const double res = std::round(r.uni(20, 500)), top = std::round(r.uni(15, 30));
  const double d[] = {1, 5, 30, 150};
  for (double s : d) {
    for (const Pt& p : {Pt{w.x + s, w.y}, Pt{w.x, w.y + s}, Pt{w.x - s, w.y}, Pt{w.x, w.y - s}}) {
      if (p.x > q.x0 && p.x < q.x1 && p.y > q.y0 && p.y < q.y1) {
        v.points.push_back(pt(p) + " " + num(res) + " " + num(top));
        v.control.push_back(p);
      }
    }
  }
  m.features = {{w.x + 1, w.y}, {w.x + 10, w.y}, {q.x0, w.y}, {q.x0 + 1e-3, w.y}, {q.x0 - 1e-3, w.y},
                {w.x, q.y0}, {w.x, q.y1}, {q.x1, q.y1}};
  return v;
}

void approximate(Ctx& c, Rng& r) {
  const ResistancePolygon v = resistancePolygon(r);
  const Model& m = v.m;
  const auto pts = probePoints(r, m, 30, false);
  const auto appr = v.form("APPR"), exac = v.form("EXAC");
  Run ra;
  std::vector<Pt> asked = pts;
  asked.insert(asked.end(), v.control.begin(), v.control.end());
  const auto ha = c.heads(appr, pts, &ra), all = c.heads(exac, asked);
  // Where SOLV names a side, the inside or an element's control point (the tables' misfit), the
  // promise below does not hold: the model is a skip (counted, and bounded like every skip). The
  // polygon's law missed between its control points ("CONDITION MISSED: VAREL POLYGON P, LAYER
  // 1", more control points) is the discretisation's, EXAC's too: no skip.
  for (const std::string& l : ra.messages())
    if (l.find("+++VAREL POLYGON") != std::string::npos ||
        (l.find("CONDITION MISSED: VAREL POLYGON") != std::string::npos && l.find(", ELEMENT ") != std::string::npos)) {
      c.skips += static_cast<long>(pts.size());
      return;
    }
  // The promise: within 1 % of the range of the EXAC heads at the control points, 0.001 when
  // that range is below 0.1.
  double lo = 1e300, hi = -1e300;
  for (std::size_t k = pts.size(); k < all.size(); ++k)
    if (!std::isnan(all[k])) lo = std::min(lo, all[k]), hi = std::max(hi, all[k]);
  const double range = hi - lo;
  const std::vector<double> he(all.begin(), all.begin() + static_cast<long>(pts.size()));
  std::vector<double> bound(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k)
    bound[k] = (range < 0.1 ? 1e-3 : 0.01 * range) + printed(he[k]);
  c.compare(pts, ha, he, bound, "APPR", appr, "EXAC", exac);
}

// ---- 5. the value on an element against the limit around it ---------------------------------

const std::vector<std::string> kLimitFamilies = {"linesink", "arel",     "polygon",    "curel",
                                                 "varel",    "droot",    "polyedge",   "polyvertex",
                                                 "varelexac"};

void limit(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  addWells(m, r, 1);
  std::vector<std::string> exact;  // the text of the varelexac model
  if (c.family == "varelexac") {
    const ResistancePolygon v = resistancePolygon(r);
    m = v.m;
    exact = v.form("EXAC");
  } else if (c.family == "polyedge" || c.family == "polyvertex") {
    const Rect q = randomRect(r, 100, 400);
    const double xm = std::round((q.x0 + q.x1) / 2), ym = std::round((q.y0 + q.y1) / 2);
    std::vector<std::vector<Pt>> pieces = {{{q.x0, q.y0}, {xm, q.y0}, {xm, q.y1}, {q.x0, q.y1}}};
    if (c.family == "polyedge") {
      pieces.push_back({{xm, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {xm, q.y1}});
    } else {
      pieces[0] = {{q.x0, q.y0}, {xm, q.y0}, {xm, ym}, {xm, q.y1}, {q.x0, q.y1}};
      pieces.push_back({{xm, q.y0}, {q.x1, q.y0}, {q.x1, ym}, {xm, ym}});
      pieces.push_back({{xm, ym}, {q.x1, ym}, {q.x1, q.y1}, {xm, q.y1}});
    }
    m.aquifer.push_back("AUTO ON");
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const std::string key = std::string(1, static_cast<char>('A' + p));
      addPolygon(m, key, pieces[p]);
      m.aquifer.insert(m.aquifer.end(), {"POLY " + key, "PERM " + pt(centre(pieces[p])) + " " +
                                                        num(std::round(r.uni(1, 100)))});
    }
    m.features = {{xm, q.y0}, {xm, q.y1}, {xm, (q.y0 + ym) / 2}, {xm, ym}, {q.x0, q.y0}};
  } else {
    addFamily(m, r, c.family);
  }
  closeBody(m);
  // The value must lie within the values 1 mm around it (on a side with a jump, between the two
  // sides). Ends of double roots vary as the square root of the distance, with a factor that
  // depends on the direction: there each direction's distance from the value must shrink from
  // the far ring to the near one, a hundredth of it, as a limit's does (a tenth; a wrong value
  // in a band around a point would pass that test, so it is kept to these ends).
  // The core reads coordinates in single precision: the points are put on its grid, and each
  // ring is a whole number of its steps there (1e-5 m is below a step at 500 m).
  std::vector<Pt> pts;
  std::vector<Pt> on;
  const bool sqrtEnd = c.family == "droot";
  for (const Pt& given : m.features) {
    bool nearWell = false;
    for (const Pt& w : m.avoid) nearWell = nearWell || std::hypot(given.x - w.x, given.y - w.y) < 2;
    if (nearWell || on.size() >= 10) continue;
    const Pt f{static_cast<float>(given.x), static_cast<float>(given.y)};
    const float big = static_cast<float>(std::max(std::fabs(f.x), std::fabs(f.y)));
    const double step = std::nextafter(big, INFINITY) - big;
    const double inner = step * std::ceil(1e-5 / step);
    const double rings[] = {inner, sqrtEnd ? 100 * inner : step * std::ceil(1e-3 / step)};
    on.push_back(f);
    pts.push_back(f);
    for (double e : rings)
      pts.insert(pts.end(), {{f.x + e, f.y + e}, {f.x - e, f.y + e}, {f.x - e, f.y - e}, {f.x + e, f.y - e}});
  }
  const auto model = exact.empty() ? m.text() : exact;
  const auto h = c.heads(model, pts);
  std::vector<double> value, around, bound;
  for (std::size_t k = 0; k < on.size(); ++k) {
    const double v = h[9 * k];
    double near = v, far = v;
    for (int ring = 0; ring < 2; ++ring) {
      double lo = 1e300, hi = -1e300;
      for (int j = 0; j < 4; ++j) {
        const double x = h[9 * k + 1 + 4 * ring + j];
        lo = std::min(lo, x), hi = std::max(hi, x);
        if (std::isnan(x)) lo = hi = x;
      }
      const double inRange = std::isnan(lo) ? lo : std::clamp(v, lo, hi);
      (ring == 0 ? near : far) = inRange;
    }
    value.push_back(v);
    around.push_back(sqrtEnd ? near : far);
    bool shrinks = true;
    for (int j = 0; j < 4; ++j)
      shrinks = shrinks && std::fabs(v - h[9 * k + 1 + j]) <=
                               0.3 * std::fabs(v - h[9 * k + 5 + j]) + printed(v);
    bound.push_back(sqrtEnd && shrinks ? 1e300 : 2e-3 + printed(v));
  }
  // The reproduction asks for the value and one of its neighbours (the model is the same).
  c.compare(on, value, around, bound, "on the element (the model; compare with the points around)",
            model, "", {});
}

// ---- 6. typed twice against typed once; saved and read back ---------------------------------

const std::vector<std::string> kTwiceFamilies = {"perm", "thic", "polyperm", "poro", "polyporo", "start"};

std::vector<std::string> traceScript(const std::vector<std::string>& model,
                                     const std::vector<std::pair<Pt, double>>& starts, double z) {
  std::vector<std::string> s = model;
  s.insert(s.end(), {"SOLV", "TRAC", "CURS OFF"});
  for (const auto& [p, dist] : starts)
    s.insert(s.end(), {"SET", "TERM DIST " + num(dist), "RETU", "STAR", pt(p) + " TRAC " + num(z), "MENU"});
  s.insert(s.end(), {"RETU", "STOP"});
  return s;
}

void twice(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  const std::string& f = c.family;
  // Uniform flow along x across a strip polygon, so that the tracer runs through it.
  m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(std::round(r.uni(2, 10)) * 0.1) + " 0", "RETU"});
  if (f == "start") {
    // The doublets' settings left at the program's start values against the same values typed
    // (AUTO ON, ORDE 6, OVER 4): one or two polygons of their own permeability and an element
    // of any family.
    for (const char* l : {"AUTO OFF", "ORDE 2", "OVER 0"}) std::erase(m.aquifer, std::string(l));
    m.startValues = true;
    addFamily(m, r, kElementFamilies[r.pick(24)]);
    for (int k = 0; k < 1 + r.pick(2); ++k) addFamily(m, r, "polygon");
    closeBody(m);
    if (!m.contradiction().empty()) {
      c.skips += 30;
      return;
    }
    Model typed = m;
    typed.aquifer.insert(typed.aquifer.begin() + 4, {"AUTO ON", "ORDE 6", "OVER 4"});
    const auto pts = probePoints(r, m, 30);
    const auto ha = c.heads(m.text(), pts), hb = c.heads(typed.text(), pts);
    c.compare(pts, ha, hb, std::vector<double>(pts.size(), 1e-9), "the doublets at the start values", m.text(),
              "AUTO ON, ORDE 6, OVER 4 typed", typed.text());
    return;
  }
  const Rect q{std::round(r.uni(-300, 0)), -1000, std::round(r.uni(50, 300)), 1000};
  const Pt in{(q.x0 + q.x1) / 2, 0};
  double once = 0, other = 0;
  std::string word;
  if (f == "perm") once = m.perm, other = std::round(r.uni(1, 100)), word = "PERM ";
  if (f == "thic") once = m.thick, other = std::round(r.uni(2, 30)), word = "THIC ";
  if (f == "poro") once = 0.1 * std::round(r.uni(1, 4)), other = 0.1 * std::round(r.uni(1, 4)), word = "PORO ";
  if (f == "polyperm") once = std::round(r.uni(1, 100)), other = std::round(r.uni(1, 100)), word = "PERM ";
  if (f == "polyporo") once = 0.05 * std::round(r.uni(1, 8)), other = 0.05 * std::round(r.uni(1, 8)), word = "PORO ";
  if (other == once) other = once * 2;
  Model a = m, b = m;
  const bool poly = f.rfind("poly", 0) == 0;
  if (poly) {
    for (Model* x : {&a, &b}) {
      addPolygon(*x, "S", corners(q));
      x->aquifer.insert(x->aquifer.end(), {"AUTO ON", "POLY S"});
    }
    a.aquifer.push_back(word + pt(in) + " " + num(other));
    const bool laterVisit = r.coin();
    if (laterVisit) a.body.insert(a.body.begin(), {"AQUI", "POLY S", word + pt(in) + " " + num(once), "RETU"});
    else a.aquifer.push_back(word + pt(in) + " " + num(once));
    b.aquifer.push_back(word + pt(in) + " " + num(once));
  } else {
    for (auto& l : b.aquifer)
      if (l.rfind(word, 0) == 0) l = word + num(once);
    for (auto& l : a.aquifer)
      if (l.rfind(word, 0) == 0) l = word + num(other);
    a.body.insert(a.body.begin(), {"AQUI", word + num(once), "RETU"});
  }
  closeBody(a);
  closeBody(b);
  if (f == "poro" || f == "polyporo") {
    const double z = m.base + m.thick / 2;
    std::vector<std::pair<Pt, double>> starts;
    for (int k = 0; k < 3; ++k) starts.push_back({{std::round(r.uni(-900, q.x0 - 10)), std::round(r.uni(-500, 500))}, std::round(r.uni(100, 900))});
    const auto sa = traceScript(a.text(), starts, z), sb = traceScript(b.text(), starts, z);
    const auto ea = readTraceEnds(c.run(sa)), eb = readTraceEnds(c.run(sb));
    std::vector<Pt> pts;
    std::vector<double> ta, tb, bound;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      pts.push_back(starts[k].first);
      const bool dry = (k < ea.size() && ea[k].dry) || (k < eb.size() && eb[k].dry);
      ta.push_back(!dry && k < ea.size() && ea[k].found ? ea[k].time : NAN);
      tb.push_back(!dry && k < eb.size() && eb[k].found ? eb[k].time : NAN);
      bound.push_back(1e-3 * std::fabs(tb.back()) + 1e-3);
    }
    int beyond = 0;
    std::size_t worst = 0;
    for (std::size_t k = 0; k < pts.size(); ++k) {
      if (std::isnan(ta[k]) && std::isnan(tb[k])) {
        ++c.skips;
        continue;
      }
      ++c.comparisons;
      if (!(std::fabs(ta[k] - tb[k]) <= bound[k])) ++beyond, worst = k;
    }
    if (beyond > 0) {
      std::ostringstream w;
      w << "travel time from (" << pt(pts[worst]) << "): " << ta[worst] << " against " << tb[worst];
      c.report(w.str(), "typed twice", traceScript(a.text(), {starts[worst]}, z), "typed once",
               traceScript(b.text(), {starts[worst]}, z));
    }
    return;
  }
  m.features = {{q.x0, 0}, {q.x1, 0}, {in.x, 0}, {q.x0, 500}};
  const auto pts = probePoints(r, m, 30, false);
  const auto ha = c.heads(a.text(), pts), hb = c.heads(b.text(), pts);
  std::vector<double> bound(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k) bound[k] = printed(hb[k]);
  c.compare(pts, ha, hb, bound, "typed twice", a.text(), "typed once", b.text());
}

const std::vector<std::string> kSaveFamilies = kElements;

void saved(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  addFamily(m, r, c.family);
  closeBody(m);
  const auto pts = probePoints(r, m, 30);
  std::vector<std::string> a = m.text();
  a.insert(a.end(), {"SOLV", "SAVE", "SOL", "model.sol", "CHEC"});
  for (const Pt& p : pts) a.push_back("HEAD " + pt(p));
  a.insert(a.end(), {"RETU", "STOP"});
  std::vector<std::string> b = {"READ", "S", "model.sol", "CHEC"};
  // The layer asked is the session's, not the file's.
  if (m.checkLayer != 1) b.insert(b.begin() + 3, "LAYE " + std::to_string(m.checkLayer));
  for (const Pt& p : pts) b.push_back("HEAD " + pt(p));
  b.insert(b.end(), {"RETU", "STOP"});
  const Run ra = c.runIn("save", a);
  const Run rb = c.runIn("save", b);
  const auto ha = readValues(ra, pts).h;
  const auto hb = readValues(rb, pts).h;
  std::vector<double> bound;
  for (double h : ha) bound.push_back(printed(h));
  c.compare(pts, hb, ha, bound, "built, saved and read back (one run; read back against as built)", "",
            [&](std::size_t worst) {
              std::vector<std::string> a1 = m.text();
              a1.insert(a1.end(), {"SOLV", "SAVE", "SOL", "model.sol", "CHEC", "HEAD " + pt(pts[worst]), "RETU",
                                   "READ", "S", "model.sol", "CHEC", "HEAD " + pt(pts[worst]), "RETU", "STOP"});
              return std::pair{a1, std::vector<std::string>{}};
            });
}

// ---- 7. travel times and captures -----------------------------------------------------------

const std::vector<std::string> kTraceFamilies = {"time", "capline", "capcurel"};

void trace(Ctx& c, Rng& r) {
  Model m = baseModel(r);
  const double qx = std::round(r.uni(2, 10)) * 0.1;
  m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(qx) + " 0", "RETU"});
  const double z = m.base + m.thick * (c.family == "time" ? 0.5 : 0.95);
  if (c.family == "time") {
    // Strips of their own porosity and permeability across the path.
    struct Strip { Rect q; double n; };
    std::vector<Strip> strips;
    m.aquifer.push_back("AUTO ON");
    double x = -600;
    for (int k = 0; k < 2 + r.pick(2); ++k) {
      x += std::round(r.uni(40, 200));
      const double w = std::round(r.uni(30, 200));
      Strip s{{x, -1000 + k * 10.0, x + w, 1000 - k * 10.0}, 0.05 * std::round(r.uni(2, 8))};
      const std::string key = "T" + std::to_string(k + 1);
      addPolygon(m, key, corners(s.q));
      const Pt in{x + w / 2, 0};
      m.aquifer.insert(m.aquifer.end(), {"POLY " + key, "PORO " + pt(in) + " " + num(s.n)});
      if (r.coin()) m.aquifer.push_back("PERM " + pt(in) + " " + num(std::round(r.uni(2, 60))));
      strips.push_back(s);
      x += w;
    }
    if (r.coin()) addWells(m, r, 1);
    closeBody(m);
    const Pt start{-700, std::round(r.uni(-300, 300))};
    const int parts = 24;
    const double total = std::round(r.uni(600, 1200));
    std::vector<std::pair<Pt, double>> starts;
    for (int k = 1; k <= parts; ++k) starts.push_back({start, total * k / parts});
    const auto script = traceScript(m.text(), starts, z);
    const Run traced = c.run(script);
    // A solve that says it did not converge leaves no heads to integrate along.
    for (const std::string& line : traced.messages())
      if (line.find("MAXIMUM ITERATIONS") != std::string::npos) return;
    const auto ends = readTraceEnds(traced);
    if (ends.size() != starts.size()) {
      c.report("the tracer gave " + std::to_string(ends.size()) + " pathlines of " +
                   std::to_string(starts.size()), "model", script, "", {});
      return;
    }
    // A pathline into a dry zone ends at its edge: the time has no integral to meet.
    if (std::any_of(ends.begin(), ends.end(), [](const TraceEnd& e) { return e.dry; })) {
      c.skips += static_cast<long>(starts.size());
      return;
    }
    std::vector<Pt> path = {start};
    for (const TraceEnd& e : ends) path.push_back({e.x, e.y});
    // The discharge from the heads' gradient, not from the tracer's own discharge function (an
    // error there would cancel). The step keeps the stencil off the strips' sides and wells.
    std::vector<double> step;
    for (const Pt& p : path) {
      double d = 1e300;
      for (const Strip& s : strips) d = std::min({d, std::fabs(p.x - s.q.x0), std::fabs(p.x - s.q.x1)});
      for (const Pt& w : m.avoid) d = std::min(d, std::hypot(p.x - w.x, p.y - w.y));
      step.push_back(std::clamp(d / 3, 0.5, 5.0));
    }
    const Gradient v = readGradient(c.run(gradScript(m.text(), path, step)), path, step);
    auto poro = [&](const Pt& p) {
      for (const Strip& s : strips)
        if (p.x > s.q.x0 && p.x < s.q.x1 && p.y > s.q.y0 && p.y < s.q.y1) return s.n;
      return m.poro;
    };
    // The saturated thickness: the aquifer's where it is confined, the head over the base where
    // the water table lies within it.
    std::vector<double> g, gErr;  // H / q and its error from the differences
    for (std::size_t k = 0; k < path.size(); ++k) {
      const double H = std::clamp(v.h[k] - m.base, 0.0, m.thick);
      const double q = std::hypot(v.qx[k], v.qy[k]);
      g.push_back(H / q);
      gErr.push_back(H / q * std::min(1.0, v.err[k] / q));
    }
    double integral = 0, slack = 0, s0 = 0;
    int beyond = 0;
    std::size_t worst = 0;
    double worstRatio = 0;
    std::vector<double> sum(ends.size()), allowed(ends.size());
    // Each length is its own run, whose end lies on its own path: near a pumping well the
    // paths part with the steps (3 m at 13 m from the well at seed 7161), so the comparison
    // ends where a path comes within 100 m of a well.
    auto nearWell = [&](const Pt& p) {
      for (const Pt& w : m.avoid)
        if (std::hypot(p.x - w.x, p.y - w.y) < 100) return true;
      return false;
    };
    for (std::size_t k = 0; k < ends.size(); ++k) {
      // Captured: its last step is the tracer's own (lengths are printed to six digits).
      if (ends[k].length < starts[k].second * (1 - 1e-5)) break;
      if (nearWell(path[k + 1])) break;
      // Where the heads' differences cannot tell the discharge (a stagnant stretch, a step cut
      // short by a strip's side), the integral has no value: the rest is skipped.
      if (!(v.err[k + 1] < 0.5 * std::hypot(v.qx[k + 1], v.qy[k + 1]))) {
        c.skips += static_cast<long>(ends.size() - k);
        break;
      }
      if (ends[k].length > starts[k].second * (1 + 1e-4) + 1e-3) {
        // The pathline ran past the distance asked: reported as a fault of its own kind.
        const std::string family = c.family;
        c.family = "termdist";
        std::ostringstream w;
        w << "TERM DIST " << num(starts[k].second) << " from (" << pt(start) << ") ends after "
          << ends[k].length << " m";
        c.report(w.str(), "model and pathline", traceScript(m.text(), {starts[k]}, z), "", {});
        c.family = family;
        break;
      }
      const double ds = ends[k].length - s0;
      s0 = ends[k].length;
      // n H / q over the chord, cut where it crosses a strip's side (a strip may lie between
      // two ends): each piece's porosity at its middle, H / q linear between the ends; the
      // slack covers H / q's bend.
      const Pt a = path[k], b = path[k + 1];
      std::vector<double> cuts = {0.0, 1.0};
      for (const Strip& st : strips)
        for (double xe : {st.q.x0, st.q.x1})
          if ((a.x - xe) * (b.x - xe) < 0) cuts.push_back((xe - a.x) / (b.x - a.x));
      std::sort(cuts.begin(), cuts.end());
      double part = 0, nMax = 0;
      for (std::size_t j = 0; j + 1 < cuts.size(); ++j) {
        const double t = (cuts[j] + cuts[j + 1]) / 2;
        const double n = poro({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        nMax = std::max(nMax, n);
        part += (cuts[j + 1] - cuts[j]) * n * (g[k] * (1 - t) + g[k + 1] * t);
      }
      integral += ds * part;
      slack += ds * nMax * (std::fabs(g[k + 1] - g[k]) / 2 + std::max(gErr[k], gErr[k + 1]));
      const double bound = slack + 5e-3 * integral + 1e-3;
      ++c.comparisons;
      const double ratio = std::fabs(integral - ends[k].time) / bound;
      if (!(ratio <= 1)) {
        ++beyond;
        if (!(ratio <= worstRatio)) worstRatio = ratio, worst = k;
      }
      sum[k] = integral;
      allowed[k] = bound;
    }
    if (beyond > 0) {
      std::ostringstream w;
      w << "travel time " << ends[worst].time << " over " << ends[worst].length << " m from ("
        << pt(start) << ") against " << sum[worst] << " by the integral of n H / q (bound "
        << allowed[worst] << "; " << beyond << " of " << ends.size() << " lengths)";
      c.report(w.str(), "model and pathline", traceScript(m.text(), {starts[worst]}, z), "", {});
    }
    return;
  }
  // A sink across the flow, strong enough to take all of it; the path starts upstream.
  const double xs = std::round(r.uni(-200, 400)), y0 = std::round(r.uni(-300, 100));
  const double half = std::round(r.uni(60, 150));
  if (c.family == "capline") {
    m.body.insert(m.body.end(), {"LINE", "GIVE", pt({xs, y0 - half}) + " " + pt({xs, y0 + half}) + " " +
                                                     num(std::round(qx * 3 * 10) / 10 + 0.5), "RETU"});
  } else {
    m.body.insert(m.body.end(), {"STRI", "OPEN", "INPU SK", "CU", pt({xs, y0 - half}), pt({xs, y0 - half / 2}),
                                 pt({xs, y0}), "CU", pt({xs, y0 + half / 2}), pt({xs, y0 + half}), "RETURN",
                                 "RETU", "CURE", "LAYE 1", "STRI SK", "GIVE", "boundary condition",
                                 pt({xs, y0 - half}) + " " + num(std::round(qx * 3 * 10) / 10 + 0.5) + " 1",
                                 "return", "RETU"});
  }
  closeBody(m);
  const Pt start{xs - std::round(r.uni(100, 500)), y0 + std::round(r.uni(-half / 3, half / 3))};
  const auto script = traceScript(m.text(), {{start, 3000}}, z);
  const auto ends = readTraceEnds(c.run(script));
  if (!ends.empty() && ends[0].dry) {
    ++c.skips;  // dry before the sink: nothing to capture
    return;
  }
  ++c.comparisons;
  if (ends.empty() || !ends[0].found) {
    c.report("no pathline end", "model and pathline", script, "", {});
    return;
  }
  const TraceEnd& e = ends[0];
  const double along = std::clamp(e.y, y0 - half, y0 + half);
  const double dist = std::hypot(e.x - xs, e.y - along);
  if (dist > 5) return;  // passed by (or under) the sink: nothing to compare
  if (dist > 0.01) {
    std::ostringstream w;
    w << "pathline from (" << pt(start) << ") captured at (" << pt({e.x, e.y}) << "), " << dist
      << " m from the sink at x = " << num(xs) << " (bound 0.01)";
    c.report(w.str(), "model and pathline", script, "", {});
  }
}

struct Equivalence {
  const char* name;
  const std::vector<std::string>* families;
  std::function<void(Ctx&, Rng&)> fn;
  // Families checked on each seed: seed K takes those from K * PERSEED on, so that the CI set's
  // seeds meet every family of a list longer than their count.
  int perSeed = 1;
  // Mixed into the draws' seed where one relation runs over two lists of families.
  const char* salt = "";
};

const Equivalence kEquivalences[] = {
    {"sb", &kSbFamilies, superblocks},   {"grad", &kGradFamilies, gradient},
    {"xform", &kSbFamilies, transformed}, {"given", &kGivenFamilies, given},
    {"sbtrace", &kElements, superblockTraces},
    {"split", &kSplitFamilies, split},
    {"sub", &kSubFamilies, subdivided},  {"appr", &kApprFamilies, approximate},
    {"limit", &kLimitFamilies, limit},   {"twice", &kTwiceFamilies, twice},
    {"save", &kSaveFamilies, saved},     {"trace", &kTraceFamilies, trace},
    {"grid", &kGridFamilies, viaChecker(gridNodes)}, {"layers", &kLayerFamilies, viaChecker(layers)},
    {"backtrace", &kBackFamilies, viaChecker(backTrace)}, {"section", &kSectionFamilies, viaChecker(sections)},
    {"map", &kMapFamilies, viaChecker(moved), 2},
    {"map", &kBedSideFamilies, viaChecker(bedSide)},
    {"condmiss", &kMissFamilies, viaChecker(conditionMessages), 2},
    {"condmiss", &kScanMissFamilies, viaChecker(conditionsBesideScanPoints)},
    {"condmiss", &kMissOftenFamilies, viaChecker(conditionMessages), 1, "often"},
    {"nodes", &kNodeFamilies, viaChecker(nodeMeans)},
    {"after", &kAfterFamilies, viaChecker(afterSolve)},
    {"refused", &kRefusedFamilies, viaChecker(refusedSolves)},
    {"across", &kAcrossFamilies, viaChecker(acrossSides)},
    {"typed", &kTypedFamilies, viaChecker(typedModel)},
    {"strdata", &kStringDataFamilies, viaChecker(stringData)},
    {"over", &kStringOverFamilies, viaChecker(stringOver), 2},
    {"condamount", &kMissFamilies, viaChecker(conditionAmounts), 2},
    {"polylayers", &kPolyLayerFamilies, viaChecker(polygonLayers)},
    {"polycross", &kPolyCrossFamilies, viaChecker(crossingPolygons)},
    {"polyorder", &kPolyOrderFamilies, viaChecker(refusedOrder)},
    {"polyself", &kPolySelfFamilies, viaChecker(refusedOutline)},
    {"polywells", &kPolyWellFamilies, viaChecker(wellsBesideSides)},
    {"replay", &kReplayFamilies, viaChecker(replayed)},
    {"wellfields", &kWellFieldFamilies, viaChecker(wellFields)},
};

// The family of draw K (seed times PERSEED plus J) of relation E: the list in an order and from
// a place of the relation's own (a shuffle seeded by its name and list), so that any run of as
// many draws as families meets each family once, and no relation's families follow another's.
std::string familyOf(const Equivalence& e, long k) {
  const auto& fams = *e.families;
  const std::size_t n = fams.size();
  std::string all = e.name;
  for (const std::string& f : fams) all += "/" + f;
  const std::uint64_t h = seedHash(0, all);
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::mt19937_64 g(h);
  for (std::size_t i = n; i > 1; --i) std::swap(order[i - 1], order[static_cast<std::size_t>(g() % i)]);
  return fams[order[static_cast<std::size_t>((static_cast<std::uint64_t>(k) + (h >> 32)) % n)]];
}

void runSeed(const Options& o, int seed, const fs::path& work) {
  for (const Equivalence& e : kEquivalences) {
    if (!o.onlyEq.empty() && o.onlyEq != e.name) continue;
    const auto& fams = *e.families;
    for (int j = 0; j < e.perSeed; ++j) {
      std::string family = familyOf(e, static_cast<long>(seed) * e.perSeed + j);
      if (!o.onlyFamily.empty()) {
        if (std::find(fams.begin(), fams.end(), o.onlyFamily) == fams.end() || j > 0) continue;
        family = o.onlyFamily;
      }
      if (o.skipKnown && isKnown(e.name, family)) continue;
      Ctx c{o, seed, e.name, family, work / ("s" + std::to_string(seed)) / e.name};
      std::uint64_t h = static_cast<std::uint64_t>(seed);
      for (const char* p = e.name; *p; ++p) h = h * 131 + static_cast<unsigned char>(*p);
      for (const char* p = e.salt; *p; ++p) h = h * 131 + static_cast<unsigned char>(*p);
      if (j > 0) h = h * 131 + static_cast<std::uint64_t>(j);
      Rng r(h);
      const auto start = std::chrono::steady_clock::now();
      e.fn(c, r);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::error_code ec;
      fs::remove_all(c.dir, ec);
      std::lock_guard<std::mutex> lock(gOut);
      Tally& t = gTally[std::string(e.name) + "/" + family];
      t.comparisons += c.comparisons;
      t.skips += c.skips;
      t.runs += c.runs;
      ++t.draws;
      t.seconds += seconds;
    }
  }
  std::error_code ec;
  fs::remove_all(work / ("s" + std::to_string(seed)), ec);
}

int usage() {
  std::cerr << "usage: orvik_diff --core EXE [--first K] [--seeds N] [--jobs J] [--only EQ[/FAMILY]]\n"
               "                  [--skip-known] [--findings FILE] [--progress] [--list]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    auto value = [&]() -> std::string { return k + 1 < argc ? argv[++k] : ""; };
    if (a == "--core") o.core = value();
    else if (a == "--first") o.first = std::atoi(value().c_str());
    else if (a == "--seeds") o.seeds = std::atoi(value().c_str());
    else if (a == "--jobs") o.jobs = std::max(1, std::atoi(value().c_str()));
    else if (a == "--only") {
      const std::string v = value();
      const auto slash = v.find('/');
      o.onlyEq = v.substr(0, slash);
      if (slash != std::string::npos) o.onlyFamily = v.substr(slash + 1);
    } else if (a == "--skip-known") o.skipKnown = true;
    else if (a == "--findings") o.findings = value();
    else if (a == "--progress") o.progress = true;
    else if (a == "--list") o.list = true;
    else return usage();
  }
  if (o.list) {
    for (const Equivalence& e : kEquivalences) {
      std::cout << e.name << ":";
      for (const std::string& f : *e.families) std::cout << " " << f << (isKnown(e.name, f) ? "(known)" : "");
      std::cout << "\n";
    }
    return 0;
  }
  if (o.core.empty()) return usage();
  o.core = fs::absolute(o.core).string();
  if (!o.findings.empty()) o.findings = fs::absolute(o.findings).string();
  char tmpl[] = "/tmp/orvik-diff-XXXXXX";
  if (!mkdtemp(tmpl)) return 2;
  const fs::path work = tmpl;
  std::atomic<int> next{o.first};
  const int last = o.first + o.seeds;
  std::vector<std::thread> pool;
  for (int j = 0; j < o.jobs; ++j) {
    pool.emplace_back([&]() {
      for (int s = next++; s < last; s = next++) {
        runSeed(o, s, work);
        const int done = ++gDone;
        if (o.progress) {
          std::lock_guard<std::mutex> lock(gOut);
          std::cerr << "seeds " << done << "/" << o.seeds << ", disagreements " << gNew << "\n";
        }
      }
    });
  }
  for (auto& t : pool) t.join();
  std::error_code ec;
  fs::remove_all(work, ec);
  Tally all;
  std::map<std::string, Tally> byEq;
  std::cout << "equivalence/family      runs  comparisons  skips  disagreements  known  seconds\n";
  for (const auto& [name, t] : gTally) {
    char line[160];
    std::snprintf(line, sizeof line, "%-20s %7ld %12ld %6ld %14ld %6ld %8.1f\n", name.c_str(),
                  t.runs, t.comparisons, t.skips, t.disagreements, t.known, t.seconds);
    std::cout << line;
    all.runs += t.runs, all.comparisons += t.comparisons, all.disagreements += t.disagreements,
        all.known += t.known, all.skips += t.skips;
    Tally& e = byEq[name.substr(0, name.find('/'))];
    e.comparisons += t.comparisons, e.skips += t.skips, e.draws += t.draws;
  }
  // Skips: a point with no value in either form (both refused alike, a point inside a well) or a
  // model outside a promise (APPR where SOLV names a side). A relation that skips more than a
  // fifth of its points has stopped checking (a core that refuses or drops everything passes
  // every comparison it still makes); APPR models put half their wells within 30 m of a long
  // side, where SOLV rightly names sides, so that relation is allowed half (seeds 1-400: 142 of
  // 400 models named, among them all 51 whose APPR heads went past the promise, the other 91
  // within it; none past it unnamed). Tables that are off name sides everywhere and fail here.
  // The rate says nothing over a few draws (one model APPR rightly names is all its points): a
  // relation drawn fewer than kJudgedDraws times has its skips shown, not judged.
  constexpr long kJudgedDraws = 10;
  long overSkipped = 0;
  for (const auto& [eq, t] : byEq) {
    const double total = static_cast<double>(t.comparisons + t.skips);
    const double allowed = eq == "appr" ? 0.5 : 0.2;
    if (total >= 20 && static_cast<double>(t.skips) > allowed * total) {
      const bool judged = t.draws >= kJudgedDraws;
      if (judged) ++overSkipped;
      std::cout << (judged ? "== SKIPPED TOO OFTEN: " : "-- skipped often, over too few draws to judge: ")
                << eq << " skipped " << t.skips << " of " << total << " points in " << t.draws
                << " draws (allowed " << allowed * 100 << " %)\n";
    }
  }
  std::cout << "seeds " << o.first << ".." << last - 1 << ": " << all.runs << " runs, "
            << all.comparisons << " comparisons, " << all.skips << " skips, " << all.disagreements
            << " disagreements, " << all.known << " known\n";
  if (overSkipped > 0) return 1;
  return all.disagreements > 0 ? 1 : 0;
}
