#include "tests/diff/relations_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

const std::vector<std::string> kMapFamilies = [] {
  std::vector<std::string> f(std::begin(kElementFamilies), std::end(kElementFamilies));
  f.push_back("varestor");
  return f;
}();

namespace {

double printedDigits(double h) { return 2e-4 + 2e-6 * std::fabs(h); }

// Runs gXf as X for one scope.
struct WithXf {
  Xf saved;
  explicit WithXf(const Xf& x) : saved(gXf) { gXf = x; }
  ~WithXf() { gXf = saved; }
};

// The tracer's part of a script (after the solve): from each start over its distance at Z.
std::vector<std::string> traceTail(const std::vector<std::pair<Pt, double>>& starts, double z) {
  std::vector<std::string> s = {"TRAC", "CURS OFF"};
  for (const auto& [p, dist] : starts)
    s.insert(s.end(), {"SET", "TERM DIST " + num(dist), "RETU", "STAR", pt(p) + " TRAC " + num(z), "MENU"});
  s.insert(s.end(), {"RETU", "STOP"});
  return s;
}

// A feature below what coordinates hold where it lies: a side or segment noticed or refused
// (README's Projected coordinates). A well's radius below the spacing is not one: its heads and
// pathlines hold there.
bool coordinateNotice(const Run& run) {
  for (const std::string& l : run.messages())
    if (l.find("FOR WHERE IT LIES") != std::string::npos ||
        (l.find("WHAT COORDINATES HOLD") != std::string::npos && l.find("WELL RADIUS") == std::string::npos))
      return true;
  return false;
}

// A head line-sink of the reference head, clear of the other elements, whose middle lies on the
// quarter-metre lattice: single precision does not hold it at a northing of 6e6, where its
// control point is formed in double precision.
void addOffLatticeLine(Model& m, Rng& r) {
  const std::string& reference = m.body[1];
  const double head = std::atof(reference.substr(reference.rfind(' ') + 1).c_str());
  for (int tries = 0; tries < 20; ++tries) {
    const Pt a{std::round(r.uni(-600, 550)), std::round(r.uni(-600, 560))};
    const Pt b{a.x + 40.5, a.y + 30.5};
    if (m.clearance(a) < 60 || m.clearance(b) < 60 || m.clearance({a.x + 20, a.y + 15}) < 60)
      continue;
    m.headLines.push_back({{{a, b}}, head});
    m.segs.push_back({a, b});
    m.features.insert(m.features.end(), {a, b, {a.x + 20.25, a.y + 15.25}});
    m.body.insert(m.body.end(), {"LINE", "HEAD", pt(a) + " " + pt(b) + " " + num(head), "RETU"});
    return;
  }
}

}  // namespace

// ---- the model moved to map coordinates ------------------------------------------------------

void moved(Checker& c, Rng& r) {
  // Single precision holds a half-metre lattice exactly at every place (spacings of 1/128,
  // 1/32 and 0.5 there): the model's points are put on it, so that the tables hold the same
  // model at the origin and moved, and every difference is the core's. One head line-sink's
  // middle lies off it (addOffLatticeLine).
  static const Pt kPlaces[] = {{1e5, 1e5}, {5e5, 6e6}, {4.5e6, 5.4e6}};
  const double lattice = 0.5;
  Rng rBase(r.g()), rWell(r.g()), rFamily(r.g());
  auto build = [&](const Pt& shift) {
    const WithXf x(Xf{false, 0, shift, false, false, lattice});
    Rng b = rBase, w = rWell, f = rFamily;
    Model m = baseModel(b);
    addWells(m, w, 1);
    addFamily(m, f, c.family());
    addOffLatticeLine(m, f);
    closeBody(m);
    return m;
  };
  Model m = build({});
  for (int tries = 0; !m.contradiction().empty() && tries < 20; ++tries) {
    rBase = Rng(r.g()), rWell = Rng(r.g()), rFamily = Rng(r.g());
    m = build({});
  }
  if (!m.contradiction().empty()) {
    c.skip(30);
    return;
  }
  // CHECK takes its points in double precision as typed: to the millimetre, the same offsets
  // at every place.
  std::vector<Pt> pts = probePoints(r, m, 30);
  for (Pt& p : pts) p = {std::round(p.x * 1e3) / 1e3, std::round(p.y * 1e3) / 1e3};
  std::erase_if(pts, [&](const Pt& p) { return m.sealedAt(p); });
  // Pathlines: two from 30 m round the well towards it over 20 m, where the velocity changes
  // fastest, and two from random points; a start typed at TRACE is held as the elements are,
  // so it lies on the lattice too.
  const Pt well = m.avoid.front();
  std::vector<std::pair<Pt, double>> starts;
  for (int k = 0; k < 2; ++k) {
    const double a = r.uni(0, 2 * M_PI);
    starts.push_back({{well.x + 30 * std::cos(a), well.y + 30 * std::sin(a)}, 20});
  }
  for (int k = 0; k < 2; ++k)
    starts.push_back({{r.uni(-700, 700), r.uni(-700, 700)}, std::round(r.uni(100, 400))});
  const double z = m.base + m.thick * 0.3;
  // Half the models with superblocks, at every place over the same part of the model.
  const bool boxes = r.coin();
  const int columns = 5 + r.pick(6);
  auto text = [&](const Model& at, const Pt& shift) {
    std::vector<std::string> t = at.text();
    if (boxes) {
      const WithXf x(Xf{false, 0, shift, false, false, lattice});
      t.insert(t.end(), {"SUPE", "BWIN " + pt({-1000, -1000}) + " " + pt({1000, 1000}),
                         "XBOX " + std::to_string(columns), "TERM 30", "RETU"});
    }
    return t;
  };
  auto script = [&](const Model& at, const Pt& shift) {
    std::vector<std::string> s;
    {
      const WithXf x(Xf{false, 0, shift, false, false, 0});
      s = headScript(text(at, shift), pts);
    }
    s.pop_back();  // STOP
    const WithXf x(Xf{false, 0, shift, false, false, lattice});
    const auto tail = traceTail(starts, z);
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
  };
  struct Form {
    std::vector<double> h, time, length;
  };
  auto read = [&](const Run& run, const Pt& shift) {
    Form f;
    {
      const WithXf x(Xf{false, 0, shift, false, false, 0});
      f.h = readValues(run, pts).h;
    }
    const std::vector<TraceEnd> ends = readTraceEnds(run);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const bool ok = k < ends.size() && ends[k].found && !ends[k].dry;
      f.time.push_back(ok ? ends[k].time : NAN);
      f.length.push_back(ok ? ends[k].length : NAN);
    }
    return f;
  };
  const std::vector<std::string> s0 = script(m, {});
  const Run r0 = c.run(s0);
  if (c.sick()) return;
  const Form f0 = read(r0, {});
  for (const Pt& place : kPlaces) {
    const Model mp = build(place);
    const std::vector<std::string> sp = script(mp, place);
    const Run rp = c.runUnchecked(sp);
    std::ostringstream name;
    name << "moved to (" << num(place.x) << ", " << num(place.y) << ")"
         << (boxes ? " with superblocks" : "");
    if (coordinateNotice(rp)) {
      c.skip(static_cast<long>(pts.size() + starts.size()));
      continue;
    }
    if (const std::string h = rp.health(); !h.empty()) {
      c.report("run " + h + " (" + name.str() + "; at the origin it solves)", name.str(), sp, "at the origin", s0);
      return;
    }
    const Form fp = read(rp, place);
    // README: within 1 mm of the heads near the origin, to the printed digits.
    std::vector<double> bound;
    for (double h : f0.h) bound.push_back(printedDigits(h) + 1e-3);
    auto show = [&](std::size_t k) {
      const WithXf x0(Xf{});
      std::vector<std::string> a = headScript(text(m, {}), {pts[k]});
      const WithXf x(Xf{false, 0, place, false, false, 0});
      return std::pair{headScript(text(mp, place), {pts[k]}), a};
    };
    if (!c.compare(pts, fp.h, f0.h, bound, name.str() + " (the model, CHECK at the point moved)", "at the origin", show))
      return;
    // README: pathlines within 0.004 % of the time and 0.2 mm of the place, read as the time
    // and the length along the path, each to its six printed digits.
    std::vector<Pt> from;
    std::vector<double> tBound, lBound;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      from.push_back(starts[k].first);
      tBound.push_back(4e-5 * std::fabs(f0.time[k]) + 1e-5 * std::fabs(f0.time[k]) + 1e-9);
      lBound.push_back(2e-4 + 1e-5 * std::fabs(f0.length[k]));
    }
    // A pathline's reproduction: the model and that pathline alone, its start as the form types it.
    auto traced = [&](const Model& at, const Pt& shift, std::size_t k) {
      std::vector<std::string> s = text(at, shift);
      const WithXf x(Xf{false, 0, shift, false, false, lattice});
      s.push_back("SOLV");
      const auto t = traceTail({starts[k]}, z);
      s.insert(s.end(), t.begin(), t.end());
      return s;
    };
    auto showTrace = [&](std::size_t k) { return std::pair{traced(mp, place, k), traced(m, {}, k)}; };
    if (!c.compare(from, fp.time, f0.time, tBound, name.str() + " (pathline's time)", "at the origin", showTrace))
      return;
    if (!c.compare(from, fp.length, f0.length, lBound, name.str() + " (pathline's length)", "at the origin", showTrace))
      return;
  }
}

}  // namespace diff

// ---- the condition check's messages against the misses measured here ------------------------

namespace diff {

// A head line-sink, a canal of a few control points, a head well: each beside a pumping well at
// 0.5 to 60 m, whose drawdown the element's condition between its control points misses by
// anything from nothing to metres.
const std::vector<std::string> kMissFamilies = {"hline", "canal", "hwell"};

void conditionMessages(Checker& c, Rng& r) {
  Model m = baseModel(r);
  const double ref = std::atof(m.body[1].substr(m.body[1].rfind(' ') + 1).c_str());
  const double head = std::round((ref + r.uni(-6, 6)) * 100) / 100;
  const double q = std::round(r.uni(50, 800));
  const double near = std::exp(r.uni(std::log(0.5), std::log(60.0)));
  std::vector<Pt> along;  // where the condition is measured
  Pt well;
  const Pt a{std::round(r.uni(-600, 600)), std::round(r.uni(-600, 600))};
  if (c.family() == "hwell") {
    const double radius = std::round(r.uni(0.1, 1.0) * 1000) / 1000;
    const double ang = r.uni(0, 2 * M_PI), d = radius + near;
    well = {std::round((a.x + d * std::cos(ang)) * 1000) / 1000, std::round((a.y + d * std::sin(ang)) * 1000) / 1000};
    m.body.insert(m.body.end(), {"WELL", "HEAD", pt(a) + " " + num(head) + " " + num(radius), "RETU"});
    for (int k = 0; k < 72; ++k)
      along.push_back({a.x + radius * std::cos(k * M_PI / 36), a.y + radius * std::sin(k * M_PI / 36)});
  } else {
    const double len = std::round(r.uni(20, 300)), ang = r.uni(0, 2 * M_PI);
    const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
    const double t = r.uni(0, 1), side = r.coin() ? 1 : -1;
    const Pt foot{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    well = {std::round((foot.x - side * near * (b.y - a.y) / l) * 1000) / 1000,
            std::round((foot.y + side * near * (b.x - a.x) / l) * 1000) / 1000};
    if (c.family() == "hline")
      m.body.insert(m.body.end(), {"LINE", "HEAD", pt(a) + " " + pt(b) + " " + num(head), "RETU"});
    else
      m.body.insert(m.body.end(), {"DROO", "CONT " + std::to_string(2 + r.pick(8)), "CANA",
                                   pt(a) + " " + pt(b) + " " + num(head), "RETU"});
    // End to end: the largest misses lie between the last control points and the ends.
    for (int k = 0; k <= 200; ++k) along.push_back({a.x + k / 200.0 * (b.x - a.x), a.y + k / 200.0 * (b.y - a.y)});
  }
  m.body.insert(m.body.end(), {"WELL", "GIVE", pt(well) + " " + num(q) + " 0.3", "RETU"});
  closeBody(m);
  const std::vector<std::string> script = headScript(m.text(), along);
  const Run run = c.run(script);
  if (c.sick()) return;
  const std::vector<double> h = readValues(run, along).h;
  double miss = 0;
  for (double v : h) {
    // A dry point holds no head to meet: nothing to measure.
    if (std::isnan(v) || v <= m.base) {
      c.skip(1);
      return;
    }
    miss = std::max(miss, std::fabs(v - head));
  }
  // README: a miss past 1 % of the range of the heads the conditions hold (the reference head
  // and the element's), that range at least 1 m, is named. The check's amount lies within a
  // factor 1.5 of the largest miss; within that margin either way either answer is sound.
  const double bound = 0.01 * std::max(std::fabs(head - ref), 1.0);
  const double ratio = miss / bound;
  if (ratio > 1 / 1.5 && ratio < 1.5) {
    c.skip(1);
    return;
  }
  bool named = false;
  for (const std::string& l : run.messages()) named = named || l.find("CONDITION MISSED") != std::string::npos;
  std::ostringstream w;
  w.precision(4);
  w << "the condition check's message (1) or its silence (0), the element missing its condition by " << miss
    << " at most, the bound " << bound;
  const Pt at = along[0];
  c.compare({at}, {named ? 1.0 : 0.0}, {ratio > 1 ? 1.0 : 0.0}, {0.5}, w.str(), "a miss past the bound (1) or not (0)",
            [&](std::size_t) { return std::pair{script, std::vector<std::string>{}}; });
}

}  // namespace diff
