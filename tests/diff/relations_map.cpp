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

// A pathline's start: its point, the distance it is traced over, its layer and elevation.
struct Start {
  Pt p;
  double dist;
  int layer;
  double z;
};

// The tracer's part of a script (after the solve): from each start in its layer.
std::vector<std::string> traceTail(const std::vector<Start>& starts) {
  std::vector<std::string> s = {"TRAC", "CURS OFF"};
  for (const Start& t : starts)
    s.insert(s.end(), {"LAYE " + std::to_string(t.layer), "SET", "TERM DIST " + num(t.dist), "RETU", "STAR",
                       pt(t.p) + " TRAC " + num(t.z), "MENU"});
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

// An area element of resistance whose head stands 30 m above the reference head, clear of the
// other elements, its corners on whole metres: under superblocks its terms come from the near
// list of the point's box. Returns points a quarter metre either side of its two sides along x,
// which single precision moves by a quarter metre at a northing of 6e6, where the head's
// gradient beside the element moves the head by millimetres: the boxes must take the point as
// typed. Empty when no place is clear.
std::vector<Pt> addBoxedArea(Model& m, Rng& r) {
  const std::string& reference = m.body[1];
  const double head = std::atof(reference.substr(reference.rfind(' ') + 1).c_str()) + 30;
  for (int tries = 0; tries < 20; ++tries) {
    const Pt a{std::round(r.uni(-600, 400)), std::round(r.uni(-600, 450))};
    const Pt b{a.x + 200, a.y + 150};
    const std::vector<Pt> c = {a, {b.x, a.y}, b, {a.x, b.y}};
    bool clear = m.clearance({a.x + 100, a.y + 75}) >= 120;
    for (const Pt& q : c) clear = clear && m.clearance(q) >= 60;
    if (!clear) continue;
    m.body.insert(m.body.end(), {"AREL", "RESI"});
    for (const Pt& q : c) m.body.push_back(pt(q));
    m.body.insert(m.body.end(), {num(head) + " 25", "RETU"});
    m.features.insert(m.features.end(), c.begin(), c.end());
    for (std::size_t k = 0; k < c.size(); ++k) m.segs.push_back({c[k], c[(k + 1) % c.size()]});
    const double x = a.x + 100.25;
    return {{x, a.y + 0.25}, {x, a.y - 0.25}, {x, b.y + 0.25}, {x, b.y - 0.25}};
  }
  return {};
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
  bool withArea = false;
  std::vector<Pt> besideArea;
  auto build = [&](const Pt& shift) {
    const WithXf x(Xf{false, 0, shift, false, false, lattice});
    Rng b = rBase, w = rWell, f = rFamily;
    Model m = baseModel(b);
    addWells(m, w, 1);
    addFamily(m, f, c.family());
    addOffLatticeLine(m, f);
    if (withArea) besideArea = addBoxedArea(m, f);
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
  // The starts take the layers in turn, each at 0.3 of its thickness above its base.
  const Pt well = m.avoid.front();
  std::vector<Start> starts;
  auto add = [&](const Pt& p, double dist) {
    const int layer = 1 + static_cast<int>(starts.size()) % std::max(1, m.layers);
    const auto [base, thick] = layer == 1 || layer - 2 >= static_cast<int>(m.lowerLayers.size())
                                   ? std::pair{m.base, m.thick}
                                   : m.lowerLayers[static_cast<std::size_t>(layer - 2)];
    starts.push_back({p, dist, layer, base + thick * 0.3});
  };
  for (int k = 0; k < 2; ++k) {
    const double a = r.uni(0, 2 * M_PI);
    add({well.x + 30 * std::cos(a), well.y + 30 * std::sin(a)}, 20);
  }
  for (int k = 0; k < 2; ++k) add({r.uni(-700, 700), r.uni(-700, 700)}, std::round(r.uni(100, 400)));
  // Half the models with superblocks, at every place over the same part of the model; those
  // also hold an area element of resistance (addBoxedArea), probed beside its sides.
  const bool boxes = r.coin();
  const int columns = 5 + r.pick(6);
  if (boxes) {
    withArea = true;
    m = build({});
    for (const Pt& p : besideArea)
      if (!m.sealedAt(p)) pts.push_back(p);
  }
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
    const auto tail = traceTail(starts);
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
      from.push_back(starts[k].p);
      tBound.push_back(4e-5 * std::fabs(f0.time[k]) + 1e-5 * std::fabs(f0.time[k]) + 1e-9);
      lBound.push_back(2e-4 + 1e-5 * std::fabs(f0.length[k]));
    }
    // A pathline's reproduction: the model and that pathline alone, its start as the form types it.
    auto traced = [&](const Model& at, const Pt& shift, std::size_t k) {
      std::vector<std::string> s = text(at, shift);
      const WithXf x(Xf{false, 0, shift, false, false, lattice});
      s.push_back("SOLV");
      const auto t = traceTail({starts[k]});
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

// ---- a leaky bed's side at map coordinates ---------------------------------------------------

const std::vector<std::string> kBedSideFamilies = {"bedside"};

void bedSide(Checker& c, Rng&) {
  if (c.seed() != 1) return;  // one fixed case: the same at every seed
  // Two layers; a leaky area element between them (x 0..500, y 0..400) over a well in the layer
  // the water is drawn into; a well in the other layer south of it draws the water there out of
  // the element across its side y = 0, where the bed stops passing water. Down: the well under
  // the element in layer 2, starts in layer 1 0.5-8 m inside that side, a millimetre and 5 cm
  // above its base. Up: the well over it in layer 1, starts in layer 2 a millimetre below its
  // top. For some starts (down: x 100, 250 and 400 at 3.5 and 5 m in; up: x 75, 150 and 250 at
  // 4-5 m in) the step that first crosses the bed ends a few decimetres outside the side, where
  // the pathline stays in its layer; the point rounded to single precision at (5e5, 6e6) lies
  // on the side, inside, and crosses (some 5,000 d against 1,620 d down, 3,000 against 230 up).
  // Turned a quarter, the side lies along y, which single precision holds to 0.5 m at
  // (4.5e6, 5.4e6). The window sets the tracer's steps: it is part of the case.
  static const Pt kPlaces[] = {{5e5, 6e6}, {4.5e6, 5.4e6}};
  const double lattice = 0.5;
  for (bool up : {false, true}) {
    std::vector<Start> starts;
    for (double x : up ? std::vector<double>{75, 150, 250} : std::vector<double>{100, 250, 400})
      for (int k = 1; k <= 16; ++k)
        for (double z : up ? std::vector<double>{-31.001} : std::vector<double>{-26.999, -26.95})
          starts.push_back({{x, 0.5 * k}, 60, up ? 2 : 1, z});
    auto script = [&](int quarter, const Pt& shift) {
      const WithXf x(Xf{false, quarter, shift, false, false, lattice});
      std::vector<std::string> s = {
          "AQUI", "PERM 15", "THIC 9", "BASE -27", "PORO 0.25", "LAYE 2", "PERM 28", "THIC 12",
          "BASE -43", "PORO 0.25", "LAYE 1", "RETU", "REFE", pt({1300, 4800}) + " 24", "RETU",
          "LAYE 2", "REFE", pt({1300, 4800}) + " 24", "RETU", "LAYE 1", "AREL", "LAYE 1", "LEAK",
          pt({0, 0}), pt({500, 0}), pt({500, 400}), pt({0, 400}), "1015", "RETU",
          "WELL", up ? "LAYE 1" : "LAYE 2", "GIVE", pt({250, 200}) + " 314 2",
          up ? "LAYE 2" : "LAYE 1", "GIVE", pt({250, -300}) + (up ? " 1500 0.3" : " 200 0.3"),
          "LAYE 1", "RETU"};
      const Pt a = gXf.apply({-1000, -1000}), b = gXf.apply({1000, 1000});
      s.push_back("WIND " + num(std::min(a.x, b.x)) + " " + num(std::min(a.y, b.y)) + " " +
                  num(std::max(a.x, b.x)) + " " + num(std::max(a.y, b.y)));
      s.push_back("SOLV");
      const auto t = traceTail(starts);
      s.insert(s.end(), t.begin(), t.end());
      return s;
    };
    auto times = [&](const Run& run) {
      const std::vector<TraceEnd> ends = readTraceEnds(run);
      std::vector<double> t;
      for (std::size_t k = 0; k < starts.size(); ++k)
        t.push_back(k < ends.size() && ends[k].found && !ends[k].dry ? ends[k].time : NAN);
      return t;
    };
    for (int quarter : {0, 1}) {
      const std::vector<std::string> s0 = script(quarter, {});
      const std::vector<double> t0 = times(c.run(s0));
      if (c.sick()) return;
      std::vector<Pt> from;
      std::vector<double> bound;
      for (std::size_t k = 0; k < starts.size(); ++k) {
        from.push_back(starts[k].p);
        bound.push_back(5e-5 * std::fabs(t0[k]) + 1e-9);
      }
      for (const Pt& place : kPlaces) {
        const std::vector<std::string> sp = script(quarter, place);
        const Run rp = c.run(sp);
        if (c.sick()) return;
        std::ostringstream name;
        name << "pathlines " << (up ? "up" : "down") << " beside a leaky bed's side along "
             << (quarter ? "y" : "x") << ", moved to (" << num(place.x) << ", " << num(place.y)
             << ") (pathline's time)";
        auto show = [&](std::size_t) { return std::pair{sp, s0}; };
        if (!c.compare(from, times(rp), t0, bound, name.str(), "at the origin", show)) return;
      }
    }
  }
}

}  // namespace diff
