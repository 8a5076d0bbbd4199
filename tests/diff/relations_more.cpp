#include "tests/diff/relations_more.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "tests/diff/families.h"

namespace diff {

const std::vector<std::string> kGridFamilies(std::begin(kElementFamilies), std::end(kElementFamilies));
// Every family but the one that builds its own layers.
const std::vector<std::string> kLayerFamilies = [] {
  std::vector<std::string> f;
  for (const std::string& name : kGridFamilies)
    if (name != "layers") f.push_back(name);
  return f;
}();
const std::vector<std::string> kBackFamilies = kGridFamilies;
const std::vector<std::string> kSectionFamilies = kGridFamilies;

namespace {

// Heads agree to the six digits CHECK and the grid files print, and a little more.
double printedDigits(double h) { return 2e-4 + 2e-6 * std::fabs(h); }

// ---- a grid file against CHECK at its nodes ------------------------------------------------

// A grid read back: its nodes row by row, bottom row first, NaN where the file has no value.
struct GridFile {
  std::string name;
  int nx = 0, ny = 0;
  std::vector<Pt> node;
  std::vector<double> h;
  std::string error;  // what was wrong with the file, or ""
};

std::vector<double> numbersOf(std::istream& in) {
  std::vector<double> v;
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    v.push_back(end == w.c_str() || *end != '\0' ? std::numeric_limits<double>::quiet_NaN() : d);
  }
  return v;
}

// ncols, nrows, xllcorner, yllcorner, cellsize, nodata_value, then the rows from the top; the
// nodes lie at the cells' centres.
GridFile readArcInfo(const std::filesystem::path& file) {
  GridFile g;
  g.name = "ArcInfo file " + file.filename().string();
  std::ifstream in(file);
  double head[6];
  for (double& v : head) {
    std::string key;
    if (!(in >> key >> v)) return g.error = "no header", g;
  }
  g.nx = static_cast<int>(head[0]), g.ny = static_cast<int>(head[1]);
  const std::vector<double> v = numbersOf(in);
  if (g.nx < 1 || g.ny < 1 || v.size() != static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny))
    return g.error = std::to_string(v.size()) + " values for " + std::to_string(g.nx) + " x " + std::to_string(g.ny), g;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i < g.nx; ++i) {
      g.node.push_back({head[2] + (i + 0.5) * head[4], head[3] + (j + 0.5) * head[4]});
      const double x = v[static_cast<std::size_t>((g.ny - 1 - j) * g.nx + i)];
      g.h.push_back(x == head[5] ? std::numeric_limits<double>::quiet_NaN() : x);
    }
  return g;
}

// DSAA, nx ny, xmin xmax, ymin ymax, zmin zmax, then the rows from the bottom.
GridFile readSurfer(const std::filesystem::path& file) {
  GridFile g;
  g.name = "Surfer file " + file.filename().string();
  std::ifstream in(file);
  std::string tag;
  in >> tag;
  const std::vector<double> v = numbersOf(in);
  if (tag != "DSAA" || v.size() < 8) return g.error = "no header", g;
  g.nx = static_cast<int>(v[0]), g.ny = static_cast<int>(v[1]);
  if (g.nx < 2 || g.ny < 2 || v.size() != 8 + static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny))
    return g.error = std::to_string(v.size() - 8) + " values for " + std::to_string(g.nx) + " x " + std::to_string(g.ny), g;
  for (int j = 0; j < g.ny; ++j)
    for (int i = 0; i < g.nx; ++i) {
      g.node.push_back({v[2] + (v[3] - v[2]) * i / (g.nx - 1), v[4] + (v[5] - v[4]) * j / (g.ny - 1)});
      g.h.push_back(v[8 + static_cast<std::size_t>(j * g.nx + i)]);
    }
  return g;
}

// The program's own text: x, y and the value of each node, a line each.
GridFile readText(const std::filesystem::path& file) {
  GridFile g;
  g.name = "text file " + file.filename().string();
  std::ifstream in(file);
  const std::vector<double> v = numbersOf(in);
  if (v.empty() || v.size() % 3 != 0) return g.error = std::to_string(v.size()) + " numbers", g;
  // Column by column: put in rows, bottom row first, as the other files are.
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < v.size(); k += 3) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a + 1] < v[b + 1]; });
  for (std::size_t k : order) {
    g.node.push_back({v[k], v[k + 1]});
    g.h.push_back(v[k + 2]);
    if (g.node.back().y == g.node.front().y) ++g.nx;
  }
  g.ny = static_cast<int>(g.node.size()) / g.nx;
  return g;
}

}  // namespace

void gridNodes(Checker& c, Rng& r) {
  Model m = baseModel(r);
  addFamily(m, r, c.family());
  if (r.coin()) addWells(m, r, 1);
  closeBody(m);
  // A window of its own for the grid, off the metre grid and not square, and a lattice of 6 to
  // 25 spacings along its longer side.
  const double x0 = std::round(r.uni(-1000, -300) * 100) / 100, y0 = std::round(r.uni(-1000, -300) * 100) / 100;
  const double x1 = std::round((x0 + r.uni(500, 1500)) * 100) / 100, y1 = std::round((y0 + r.uni(500, 1500)) * 100) / 100;
  const int n = 6 + r.pick(20);
  std::vector<std::string> written = m.text();
  written.insert(written.end(), {"SOLV", "WIND " + num(x0) + " " + num(y0) + " " + num(x1) + " " + num(y1),
                                 "GRID " + std::to_string(n), "GRID", "AWRI", "GRID", "g.asc", "RETU",
                                 "SWRI", "GRID", "g.grd", "RETU", "WRIT", "g.txt", "RETU",
                                 "SAVE", "GRID", "g.bin", "RETU", "STOP"});
  c.runIn("grid", written);
  if (c.sick()) return;  // reported: the files of a failed run say nothing more
  const std::filesystem::path dir = c.dir() / "grid";
  const GridFile files[] = {readArcInfo(dir / "g.asc"), readSurfer(dir / "g.grd"), readText(dir / "g.txt")};
  for (const GridFile& g : files)
    if (!g.error.empty()) {
      c.report("the " + g.name + " cannot be read back: " + g.error, "model and grid", written);
      return;
    }
  // The three files hold one lattice: the same nodes in the same order.
  for (const GridFile& g : files) {
    bool same = g.node.size() == files[0].node.size();
    for (std::size_t k = 0; same && k < g.node.size(); ++k)
      same = std::hypot(g.node[k].x - files[0].node[k].x, g.node[k].y - files[0].node[k].y) < 1e-3 * (x1 - x0) / n;
    if (!same) {
      c.report("the " + g.name + " places its " + std::to_string(g.node.size()) + " nodes elsewhere than the " +
                   files[0].name + " its " + std::to_string(files[0].node.size()),
               "model and grid", written);
      return;
    }
  }
  // The lattice as the core places it, in single precision: the window's corner, the spacing of
  // its width over the count, node i at the corner plus i spacings (rows spaced as the columns).
  // CHECK is asked there, so the grid and CHECK evaluate one point. Each header places its nodes
  // within 1e-4 of the cell and 5 mm of the window's lattice, and within 2e-4 m of this one
  // (single precision at 1700 m); the text file's digits (E13.5) hold them to 5e-6 of the
  // coordinates.
  std::vector<Pt> lattice;
  {
    const float fx = static_cast<float>(x0), fy = static_cast<float>(y0);
    const float step = (static_cast<float>(x1) - fx) / static_cast<float>(n);
    for (int j = 0; j < files[0].ny; ++j)
      for (int i = 0; i < files[0].nx; ++i)
        lattice.push_back({fx + static_cast<float>(i) * step, fy + static_cast<float>(j) * step});
  }
  for (const GridFile& g : files) {
    const bool text = &g == &files[2];
    std::size_t worst = 0;
    double worstRatio = 0;
    for (std::size_t k = 0; k < g.node.size() && k < lattice.size(); ++k) {
      const Pt& a = g.node[k];
      const Pt& b = lattice[k];
      const double tol = text ? 5e-6 * std::max(std::fabs(b.x), std::fabs(b.y)) + 2e-4
                              : std::min(1e-4 * (x1 - x0) / n, 5e-3) + 2e-4;
      const double ratio = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)) / tol;
      if (ratio > worstRatio) worstRatio = ratio, worst = k;
    }
    if (g.node.size() != lattice.size() || worstRatio > 1) {
      std::ostringstream w;
      w.precision(10);
      w << "the " << g.name << " places node " << worst << " at (" << g.node[worst].x << " "
        << g.node[worst].y << "), the lattice at (" << lattice[worst].x << " " << lattice[worst].y
        << "): " << worstRatio << " times its tolerance";
      c.report(w.str(), "model and grid", written);
      return;
    }
  }
  // The grid saved and read back in another run writes the same ArcInfo file.
  const std::vector<std::string> reread = {"READ", "GRID", "g.bin", "RETU", "GRID", "AWRI", "GRID", "r.asc",
                                           "RETU", "RETU", "STOP"};
  c.runIn("grid", reread);
  const GridFile back = readArcInfo(dir / "r.asc");
  if (!back.error.empty() || back.node.size() != files[0].node.size()) {
    c.report("the grid read back writes " + std::to_string(back.node.size()) + " nodes " + back.error +
                 " against " + std::to_string(files[0].node.size()),
             "model and grid", written, "read back (run after it in the same directory)", reread);
    return;
  }
  {
    std::vector<double> bound;
    for (double v : files[0].h) bound.push_back(1e-9 * (1 + std::fabs(v)));
    if (!c.compare(files[0].node, back.h, files[0].h, bound, "read back (run after the model in its directory)",
                   "the model and its grid", [&](std::size_t) { return std::pair{reread, written}; }))
      return;
  }
  // Nodes to ask CHECK at: up to 60, those nearest the elements' features first. Nodes within 2
  // m of a well's centre or 1 cm of an element are left out: there the head's slope (up to a
  // few metres per metre) times the last digit of the node's place as CHECK reads it passes
  // the printed digits, or the node lies on a jump.
  std::vector<std::size_t> chosen;
  auto usable = [&](std::size_t k) {
    const Pt& p = lattice[k];
    for (const Pt& w : m.avoid)
      if (std::hypot(p.x - w.x, p.y - w.y) < 2) return false;
    return m.clearance(p) >= 1e-2 && std::find(chosen.begin(), chosen.end(), k) == chosen.end();
  };
  const std::size_t count = files[0].node.size();
  for (const Pt& f : m.features) {
    std::size_t best = count;
    double d = 1e300;
    for (std::size_t k = 0; k < count; ++k) {
      const double e = std::hypot(lattice[k].x - f.x, lattice[k].y - f.y);
      if (e < d) d = e, best = k;
    }
    if (best < count && usable(best) && chosen.size() < 30) chosen.push_back(best);
  }
  for (int t = 0; t < 200 && chosen.size() < 60; ++t) {
    const auto k = static_cast<std::size_t>(r.pick(static_cast<int>(count)));
    if (usable(k)) chosen.push_back(k);
  }
  std::vector<Pt> pts;
  for (std::size_t k : chosen) pts.push_back(lattice[k]);
  const std::vector<std::string> checked = headScript(m.text(), pts);
  const std::vector<double> h = readValues(c.run(checked), pts).h;
  // Each file against CHECK at the same point: the printed digits of both. (The grid's single
  // precision, of the potential and the head, lies far below them; the place no longer enters.
  // Placed by the header's digits, 2.5 mm off, a node 3.5 m from a canal's end, where the slope
  // is six times the lattice's, read 9e-4 m off.)
  for (const GridFile& g : files) {
    std::vector<double> at, bound;
    for (std::size_t k : chosen) {
      at.push_back(g.h[k]);
      bound.push_back(2 * printedDigits(g.h[k]));
    }
    // One file beyond its bounds is reported; the others most likely repeat it.
    if (!c.compare(pts, at, h, bound, "the node in the " + g.name + " (the model, its grid written)",
              "CHECK HEAD at the node", [&](std::size_t k) {
                return std::pair{written, headScript(m.text(), {pts[k]})};
              }))
      return;
  }
}

// ---- two layers under an impermeable aquitard against each alone ----------------------------

void layers(Checker& c, Rng& r) {
  // Layer 1: a random model of the family. Layer 2: wells and line-sinks in a confined aquifer
  // below it, past a bed of 1 to 10 m.
  Model top = baseModel(r);
  addFamily(top, r, c.family());
  closeBody(top);
  Model low = baseModel(r);
  low.perm = std::round(r.uni(5, 50));
  low.thick = std::round(r.uni(5, 20));
  low.base = top.base - std::round(r.uni(1, 10)) - low.thick;
  low.aquifer = {"PERM " + num(low.perm), "THIC " + num(low.thick), "BASE " + num(low.base),
                 "PORO " + num(low.poro)};
  if (r.coin()) addWells(low, r, 1 + r.pick(2));
  if (r.coin() || low.features.empty()) addLineSinks(low, r, 1 + r.pick(2));
  if (r.coin()) addHeadWells(low, r, 1);
  // Both: the upper layer's polygons, both layers' properties, the lower layer's elements, then
  // the upper layer's with its window.
  std::vector<std::string> both = top.polygons;
  // The lower layer's properties first: the upper layer's may end inside one of its polygons.
  both.insert(both.end(), {"AQUI", "LAYE 2"});
  both.insert(both.end(), low.aquifer.begin(), low.aquifer.end());
  both.push_back("LAYE 1");
  both.insert(both.end(), top.aquifer.begin(), top.aquifer.end());
  both.insert(both.end(), {"RETU", "LAYE 2"});
  both.insert(both.end(), low.body.begin(), low.body.end());
  both.push_back("LAYE 1");
  both.insert(both.end(), top.body.begin(), top.body.end());
  closeBody(low);
  const std::vector<Pt> ptsTop = probePoints(r, top, 30), ptsLow = probePoints(r, low, 30);
  // One seed in eight also saves the solution and reads it back (reading takes half a second
  // idle, two on a busy machine).
  const bool saved = c.oneIn("saved", 8);
  std::vector<std::string> check = {"CHEC", "LAYE 1"};
  for (const Pt& p : ptsTop) check.push_back("HEAD " + pt(p));
  check.push_back("LAYE 2");
  for (const Pt& p : ptsLow) check.push_back("HEAD " + pt(p));
  check.insert(check.end(), {"RETU", "STOP"});
  std::vector<std::string> script = both;
  script.push_back("SOLV");
  if (saved) script.insert(script.end(), {"SAVE", "SOL", "both.sol"});
  script.insert(script.end(), check.begin(), check.end());
  std::vector<Pt> all = ptsTop;
  all.insert(all.end(), ptsLow.begin(), ptsLow.end());
  const std::vector<double> h = readValues(c.runIn("layers", script), all).h;
  if (saved) {
    // Read back, both layers' heads are those as solved, to the printed digits.
    std::vector<std::string> read = {"READ", "S", "both.sol"};
    read.insert(read.end(), check.begin(), check.end());
    const std::vector<double> back = readValues(c.runIn("layers", read), all).h;
    std::vector<double> bound;
    for (double v : h) bound.push_back(printedDigits(v));
    c.compare(all, back, h, bound, "read back (run in the same directory after the first)",
              "as solved and saved", [&](std::size_t) { return std::pair{read, script}; });
  }
  const std::vector<double> hTop(h.begin(), h.begin() + static_cast<long>(ptsTop.size()));
  const std::vector<double> hLow(h.begin() + static_cast<long>(ptsTop.size()), h.end());
  // Nothing passes the bed: each layer's heads are those of the layer alone. Each layer's
  // equations are the same as alone, so the heads agree to the printed digits (300 seeds: to
  // every digit printed, unconfined upper layers and head elements included).
  const struct {
    const char* name;
    const Model& alone;
    const std::vector<Pt>& pts;
    const std::vector<double>& got;
  } sides[] = {{"layer 1", top, ptsTop, hTop}, {"layer 2", low, ptsLow, hLow}};
  for (const auto& s : sides) {
    const std::vector<double> alone = readValues(c.run(headScript(s.alone.text(), s.pts)), s.pts).h;
    std::vector<double> bound;
    for (double v : alone) bound.push_back(printedDigits(v));
    const std::string layer = s.pts.data() == ptsTop.data() ? "LAYE 1" : "LAYE 2";
    c.compare(s.pts, s.got, alone, bound, std::string(s.name) + " of two (CHECK in that layer)",
              std::string(s.name) + " alone", [&](std::size_t k) {
                std::vector<std::string> one = both;
                one.insert(one.end(), {"SOLV", "CHEC", layer, "HEAD " + pt(s.pts[k]), "RETU", "STOP"});
                return std::pair{one, headScript(s.alone.text(), {s.pts[k]})};
              });
  }
}

// ---- pathlines traced back to their starts ---------------------------------------------------

namespace {

// A pathline as the tracer prints it: its start (where the tracer put it) and its end, with the
// horizontal length and the elapsed time.
struct PathEnd {
  double sx = 0, sy = 0, sz = 0;
  double x = 0, y = 0, z = 0, length = 0, time = 0;
  double s3d = 0;      // the length along the path in three dimensions, which TERM DIST stops
  bool found = false;  // an end was printed
  bool dry = false;    // ended at a dry zone's edge, or not created where the aquifer is dry
  bool refused = false;  // not created (its start beyond the window, on a sink, dry)
  bool turned = false;   // stopped where the velocity changed direction (a stagnation point)
};

// One per start printed; a start without an end (a pathline of no length) has found false.
std::vector<PathEnd> readPathEnds(const Run& run) {
  std::vector<PathEnd> ends;
  auto after = [](const std::string& l) {
    const auto colon = l.find(':');
    return std::istringstream(colon == std::string::npos ? "" : l.substr(colon + 1));
  };
  for (std::size_t k = 0; k + 2 < run.out.size(); ++k) {
    if (run.out[k].find("STARTING POINT OF PATHLINE") != std::string::npos) {
      PathEnd e;
      auto in = after(run.out[k + 1]);
      in >> e.sx >> e.sy >> e.sz;
      ends.push_back(e);
    } else if (run.out[k].find("PATHLINE NOT CREATED") != std::string::npos && !ends.empty()) {
      ends.back().refused = true;
    } else if (run.out[k].find("OUTSIDE THE SATURATED AQUIFER") != std::string::npos && !ends.empty()) {
      ends.back().dry = true;
    } else if (run.out[k].find("VELOCITY CHANGED DIRECTIONS") != std::string::npos && !ends.empty()) {
      ends.back().turned = true;
    } else if (run.out[k].find("ENDPOINT OF PATHLINE") != std::string::npos && !ends.empty()) {
      PathEnd& e = ends.back();
      auto ia = after(run.out[k + 1]), ib = after(run.out[k + 2]);
      e.found = static_cast<bool>(ia >> e.x >> e.y >> e.z) && static_cast<bool>(ib >> e.length >> e.s3d >> e.time);
    }
  }
  return ends;
}

// The start time TRACE reports (NaN when it reported none).
double readStartTime(const Run& run) {
  const std::string key = "STARTING TIME FOR ALL PATHLINES SET TO";
  for (const std::string& l : run.out)
    if (l.find(key) != std::string::npos) return std::strtod(l.c_str() + l.find(key) + key.size(), nullptr);
  return NAN;
}

// Half a unit of the sixth significant digit, as the tracer prints (G14).
double halfDigit(double v) {
  return v == 0 ? 5e-7 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 5);
}

// The steps: the longest 20 m (the default for a window of 2000 m is 28 m) and the shortest a
// fifth of it, then half of both.
constexpr double kMaxStep = 20, kMinStep = 4;

struct Start {
  Pt p;
  double z = 0, dist = 0;
  double time = NAN;  // the simulation time it starts at (NaN: TRACE's own)
};

// TRACE: each start traced over its distance; HALF traces again at half and a quarter of the
// steps; BACK traces backward in time.
std::vector<std::string> tracing(const std::vector<std::string>& model, const std::vector<Start>& starts,
                                 bool back, bool half) {
  std::vector<std::string> s = model;
  // TIME first: the simulation time the pathlines start at, before any moves it.
  s.insert(s.end(), {"SOLV", "TRAC", "CURS OFF", "TIME"});
  if (back) s.insert(s.end(), {"SET", "BACK ON", "RETU"});
  for (int pass = 0; pass < (half ? 3 : 1); ++pass) {
    const double f = std::ldexp(1.0, -pass);
    s.insert(s.end(), {"SET", "MAXS " + num(kMaxStep * f), "MINS " + num(kMinStep * f), "RETU"});
    for (const Start& st : starts) {
      s.insert(s.end(), {"SET", "TERM DIST " + num(st.dist), "RETU"});
      if (!std::isnan(st.time)) s.push_back("TIME " + num(st.time));
      s.insert(s.end(), {"STAR", pt(st.p) + " TRAC " + num(st.z), "MENU"});
    }
  }

  s.insert(s.end(), {"RETU", "STOP"});
  return s;
}

double dist3(const PathEnd& a, double x, double y, double z) {
  return std::sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y) + (a.z - z) * (a.z - z));
}

}  // namespace

// The most uniform flow the model may add to what it holds and stay wet: 6500 m from the
// reference point (the window's far corner) the head must keep half its saturated thickness
// there. Both flows together once dried a thin aquifer of k 13 over most of the window, and a
// resistance line-sink in the dry part never converged (seed 18995).
double wetUniformFlow(const Model& m) {
  double hRef = NAN, held = 0;
  for (std::size_t k = 0; k < m.body.size(); ++k) {
    std::istringstream in(m.body[k]);
    std::string w;
    in >> w;
    if (w == "REFE" && k + 1 < m.body.size()) {
      std::istringstream ref(m.body[k + 1]);
      for (std::string v; ref >> v;) hRef = std::strtod(v.c_str(), nullptr);
    } else if (w == "UNIF") {
      double strength = 0;
      if (in >> strength) held += std::fabs(strength);
    }
  }
  if (std::isnan(hRef)) return 0;
  auto potential = [&](double h) {
    const double s = h - m.base;
    return s <= m.thick ? 0.5 * m.perm * s * s : m.perm * m.thick * (s - 0.5 * m.thick);
  };
  const double floor = m.base + 0.5 * std::min(hRef - m.base, m.thick);
  const double most = (potential(hRef) - potential(floor)) / 6500 - held;
  return std::max(0.0, std::floor(most * 100) / 100);
}

void backTrace(Checker& c, Rng& r) {
  // Uniform flow carries the pathlines through the family's elements.
  Model m = baseModel(r);
  const std::string dir = angle(std::round(r.uni(0, 360)));  // drawn first, as it always was
  const double q = std::round(r.uni(2, 10)) * 0.1;
  m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(std::min(q, wetUniformFlow(m))) + " " + dir, "RETU"});
  addFamily(m, r, c.family());
  closeBody(m);
  // Three starts, each traced over its distance and over a quarter of it: a pathline taken by a
  // sink or the window's edge before its distance is compared over the quarter when that one is
  // whole, and skipped otherwise.
  std::vector<Start> starts;
  const double z = m.base + m.thick * 0.3;
  for (int k = 0; k < 3; ++k) {
    // None inside a closed impermeable string: no water moves there, and the head inside is a
    // constant only the discretisation sets (the transformed forms leave such points out).
    Pt p{std::round(r.uni(-700, 700)), std::round(r.uni(-700, 700))};
    for (int tries = 0; tries < 20 && m.sealedAt(p); ++tries) p = {std::round(r.uni(-700, 700)), std::round(r.uni(-700, 700))};
    const double d = std::round(r.uni(100, 600));
    starts.push_back({p, z, d});
    starts.push_back({p, z, std::round(d / 4)});
  }
  std::vector<std::string> fwdScript = tracing(m.text(), starts, false, true);
  Run fwdRun = c.run(fwdScript);
  std::vector<PathEnd> fwd = readPathEnds(fwdRun);
  if (c.sick()) return;
  const std::size_t n = starts.size();
  // A start above the water table is put on it, and a pathline on the water table does not come
  // back (see the skips below): such a start is traced again from half the saturated thickness
  // there.
  if (fwd.size() == 3 * n) {
    bool moved = false;
    for (std::size_t k = 0; k < n; ++k) {
      const PathEnd& e = fwd[k];
      if (!e.refused && e.sz < starts[k].z - 2 * halfDigit(starts[k].z) && e.sz > m.base + 1e-2) {
        starts[k].z = std::round((m.base + 0.5 * (e.sz - m.base)) * 1000) / 1000;
        moved = true;
      }
    }
    if (moved) {
      fwdScript = tracing(m.text(), starts, false, true);
      fwdRun = c.run(fwdScript);
      fwd = readPathEnds(fwdRun);
      if (c.sick()) return;
    }
  }
  const double t0 = readStartTime(fwdRun);
  if (fwd.size() != 3 * n || std::isnan(t0)) {
    c.report("the tracer gave " + std::to_string(fwd.size()) + " pathlines of " + std::to_string(3 * n) +
                 (std::isnan(t0) ? " and no start time" : ""),
             "model and pathlines", fwdScript);
    return;
  }
  // A forward time past the tracer's bound on times (1e15 d) cannot start the backward pathline:
  // a pathline that passes a stagnation point can take that long (seed 23141: 1.95e19 d).
  auto whole = [&](std::size_t k) {
    return fwd[k].found && !fwd[k].dry && fwd[k].s3d >= starts[k].dist * (1 - 1e-5) && fwd[k + n].found &&
           !fwd[k + n].dry && fwd[k + n].s3d >= starts[k].dist * (1 - 1e-5) &&
           std::fabs(t0 + fwd[k].time) < 1e15;
  };
  // The starts kept, the forward end of each (at default and half steps), and from each end the
  // backward pathline and three more from its end moved by DELTA along x, y and z: their spread
  // measures how the backward flow spreads an error at the end. Each starts at the time the
  // forward pathline ended (transient wells change the field with time).
  const double delta = 0.1;
  std::vector<std::size_t> kept;
  std::vector<Start> back;
  std::vector<Pt> pts;  // per pair of starts
  for (std::size_t k = 0; k < n; k += 2) {
    pts.push_back(starts[k].p);
    const std::size_t j = whole(k) ? k : whole(k + 1) ? k + 1 : n;
    kept.push_back(j);
    if (j == n) continue;
    const PathEnd& q = fwd[j];
    const double t = t0 + q.time;
    back.push_back({{q.x, q.y}, q.z, starts[j].dist, t});
    back.push_back({{q.x + delta, q.y}, q.z, starts[j].dist, t});
    back.push_back({{q.x, q.y + delta}, q.z, starts[j].dist, t});
    back.push_back({{q.x, q.y}, q.z + delta, starts[j].dist, t});
  }
  if (back.empty()) {
    // No whole pathline: each pair is a skip.
    const std::vector<double> nan(pts.size(), NAN);
    c.compare(pts, nan, nan, nan, "", "", [](std::size_t) { return std::pair{std::vector<std::string>{}, std::vector<std::string>{}}; });
    return;
  }
  const std::vector<std::string> backScript = tracing(m.text(), back, true, true);
  const std::vector<PathEnd> bwd = readPathEnds(c.run(backScript));
  if (c.sick()) return;
  const std::size_t nb = back.size();
  if (bwd.size() != 3 * nb) {
    c.report("the tracer gave " + std::to_string(bwd.size()) + " backward pathlines of " + std::to_string(3 * nb),
             "model and backward pathlines", backScript);
    return;
  }
  // Per pair of starts: how far the backward end lies from the start (NaN: the backward pathline
  // stopped short of the length), and its time against the forward one.
  std::vector<double> miss, placeBound, tBack, tFwd, timeBound;
  std::vector<std::size_t> firstOf;  // the pair's first backward start in BACK
  std::vector<bool> startsAtEnd;     // the backward pathline started where the forward one ended
  std::vector<bool> untestable;      // the pair shows nothing (see the skips below)
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0, used = 0; i < kept.size(); ++i) {
    firstOf.push_back(4 * used);
    startsAtEnd.push_back(true);
    untestable.push_back(false);
    if (kept[i] == n) {
      miss.push_back(nan), placeBound.push_back(1), tBack.push_back(nan), tFwd.push_back(nan), timeBound.push_back(1);
      continue;
    }
    const std::size_t j = kept[i], f = 4 * used++;
    const Start& p = starts[j];
    const PathEnd &q = fwd[j], &qHalf = fwd[j + n], &qQuarter = fwd[j + 2 * n];
    const PathEnd* b = &bwd[f];
    const PathEnd* bHalf = &bwd[nb + f];
    const PathEnd* bQuarter = &bwd[2 * nb + f];
    startsAtEnd.back() = dist3(q, b[0].sx, b[0].sy, b[0].sz) <=
                         std::hypot(halfDigit(q.x), halfDigit(q.y), halfDigit(q.z)) + 1e-3;
    // The bound. Heun's steps err by O(h^2) over a smooth field, by O(h) where a step crosses a
    // change of the aquifer's properties or an element (seed 25: the end moved by 0.185, 0.104,
    // 0.049, 0.023, 0.012 m as the steps halved from 28 m): three times the change from the
    // steps to half of them bounds each direction's error (Richardson's factor 2^p / (2^p - 1)
    // for an order p of 0.6 and above; 200 seeds came within 0.96 of the factor 2 of p = 1). Beside
    // a side the ends need not move less at each halving (seed 18196: 0.27, 1.08, 0.6 m from 20 m
    // steps down to 1 m), so the change is the larger of the two halvings to a quarter step. The
    // forward error and the printed digits of Q move the backward start; the backward flow
    // spreads such a shift by at most the spread of the moved starts per DELTA (a sink ahead
    // gathers pathlines, so backward from it they part). Last the printed digits of the end.
    double spread = 0, tSpread = 0;
    for (int k = 1; k <= 3; ++k) {
      if (!b[k].found || b[k].dry) continue;
      spread = std::max(spread, dist3(b[k], b[0].x, b[0].y, b[0].z) / delta);
      tSpread = std::max(tSpread, std::fabs(b[k].time - b[0].time) / delta);
    }
    // The larger change of two halvings (the second left out where its pathline was cut short).
    auto change = [](const PathEnd& e, const PathEnd& h, const PathEnd& qr) {
      const double first = dist3(h, e.x, e.y, e.z);
      return qr.found && !qr.dry ? std::max(first, dist3(qr, h.x, h.y, h.z)) : first;
    };
    auto timeChange = [](const PathEnd& e, const PathEnd& h, const PathEnd& qr) {
      const double first = std::fabs(h.time - e.time);
      return qr.found && !qr.dry ? std::max(first, std::fabs(qr.time - h.time)) : first;
    };
    const double fwdErr = 3 * change(q, qHalf, qQuarter), bwdErr = 3 * change(b[0], bHalf[0], bQuarter[0]);
    const double shift = fwdErr + std::hypot(halfDigit(q.x), halfDigit(q.y), halfDigit(q.z));
    const bool whole = b[0].found && !b[0].dry && !bHalf[0].dry && b[0].s3d >= p.dist * (1 - 1e-4);
    // The start as the tracer took it (a start above the water table is put on it).
    miss.push_back(whole ? dist3(b[0], q.sx, q.sy, q.sz) : nan);
    placeBound.push_back(std::max(1.0, spread) * shift + bwdErr +
                         std::hypot(halfDigit(b[0].x), halfDigit(b[0].y), halfDigit(b[0].z)) + 1e-3);
    // Tracing backward, the elapsed time runs down from 0.
    tBack.push_back(whole ? -b[0].time : nan);
    tFwd.push_back(q.time);
    timeBound.push_back(tSpread * shift + 3 * timeChange(q, qHalf, qQuarter) + 3 * timeChange(b[0], bHalf[0], bQuarter[0]) +
                        halfDigit(q.time) + halfDigit(b[0].time) + 1e-6 * std::fabs(q.time));
    // The end lies on the water table: the start DELTA above it was put on it. The tracer holds
    // a pathline that the flow carries up through the water table on it (a density layer's
    // discharge is that of its whole thickness, a transient field's vertical flow leaves out
    // the water table's own fall), so pathlines merge there and the backward one leaves it at
    // once (seed 20086: 197 m apart after 350 m along the water table of a density layer; seed
    // 19295: a start on the water table of a transient field came back 0.089 m under it, one 2
    // m under it to 1e-5 m).
    const Start& above = back[f + 3];
    if (!b[3].refused && b[3].sz < above.z - 2 * halfDigit(above.z)) untestable.back() = true;
    // Three times the change bounds the error for an order of 0.6 and above: the halvings move
    // the time one way, the second by at most 2^-0.6 of the first. A forward time the first
    // halving moves by more than 1 % of it, and the second does not follow so, is not yet in that
    // order's reach, and the halvings do not measure its error: a pathline that passes a
    // stagnation point (on a wall's face, beside an impermeable ring) takes a time that grows as
    // the log of its distance from the dividing streamline, and each halving takes it nearer or
    // past it (seed 20170: 21, 16, 26, 31, 28, 25 d more at each halving from 20 m steps down to
    // 0.3 m; backward from the end 638 d against 849 d, bound 178 d). Below 1 % the bound's other
    // terms cover it: seeds 20000-20199 had ten such pairs, all within their bounds by 3 to 100
    // times. A first halving that moves the time by more than 5 % of it is that point too, the
    // end the whole steps reach off the dividing streamline by more than the moved starts
    // measure: backward from it the pathline may pass the point on the other side (seed 81038,
    // beside an impermeable ring: 7572, 9048 and 9158 d forward; backward 1449, 1493 and 1489 d).
    {
      const double c1 = qHalf.time - q.time, c2 = qQuarter.time - qHalf.time;
      const bool ordered = c1 * c2 > 0 && std::fabs(c2) <= 0.66 * std::fabs(c1);
      const double moved = std::fabs(c1) / std::fabs(q.time);
      if (qQuarter.found && !qQuarter.dry && moved > 1e-2 && (!ordered || moved > 5e-2)) untestable.back() = true;
    }
    // The forward pathline came out of an element beside its start (a canal or a well that gives
    // water): backward the element takes it short of the length, on its line or at its rim
    // (seed 19669: 2.3 m short on a canal 0.6 m from the start).
    if (!whole && b[0].found && !b[0].dry && m.clearance({b[0].x, b[0].y}) < 1) untestable.back() = true;
    // The backward pathline stopped where the velocity turned: the forward one passed a
    // stagnation point, and the two need not meet it alike (seed 23710: 798,153 d forward over
    // 114 m in a density model; backward it stopped at a reversal after 62 m).
    if (!whole && b[0].found && b[0].turned) untestable.back() = true;
  }
  auto show = [&](std::size_t k) {
    return std::pair{tracing(m.text(), {starts[kept[k]]}, false, false), tracing(m.text(), {back[firstOf[k]]}, true, false)};
  };
  // A skip: no whole forward pathline, or its end lies where no pathline starts (it stopped at
  // the distance asked just past the window or within a sink's reach), or the backward start was
  // put elsewhere (an end in another layer than the one TRACE starts in: its start is put on
  // that layer's top or base).
  std::vector<double> zero(pts.size(), 0.0);
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i] == n || bwd[firstOf[i]].refused || !startsAtEnd[i] || untestable[i])
      zero[i] = miss[i] = tBack[i] = tFwd[i] = nan;
  // SHOW gives the forward script first: the first values and name are the forward pathline's.
  if (!c.compare(pts, miss, zero, placeBound,
                 "the forward pathline (its start's distance from the backward pathline's end; NaN: "
                 "the backward one stopped short)", "the backward pathline from its end", show))
    return;
  if (!c.compare(pts, tFwd, tBack, timeBound, "the forward pathline's time", "the backward one's", show)) return;
  // The same backward pathlines with superblocks: the far field summed another way moves heads by
  // under a millimetre, the pathlines (as sbtrace) by under a metre and 0.5 % of their times. On
  // every seed, so that every family meets it.
  std::vector<std::string> sb = m.text();
  sb.insert(sb.end(), {"SUPE", "BWIN -1000 -1000 1000 1000", "XBOX " + std::to_string(5 + r.pick(6)), "TERM 30",
                       "RETU"});
  std::vector<Start> firsts;
  for (std::size_t f = 0; f < nb; f += 4) firsts.push_back(back[f]);
  const std::vector<std::string> sbScript = tracing(sb, firsts, true, false);
  const std::vector<PathEnd> on = readPathEnds(c.run(sbScript));
  if (c.sick()) return;
  pts.clear();
  std::vector<double> a, bb, bound, ta, tb, tBound;
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    const PathEnd& off = bwd[4 * i];
    const bool f = i < on.size() && on[i].found && !on[i].dry && !off.dry;
    const bool skip = off.refused || off.dry;  // nothing to compare, as above
    pts.push_back(firsts[i].p);
    // The distance between the two ends, against 0.
    a.push_back(f && !skip ? dist3(on[i], off.x, off.y, off.z) : NAN);
    bb.push_back(skip ? NAN : 0);
    bound.push_back(1 + 0.01 * firsts[i].dist);
    ta.push_back(f && !skip ? on[i].time : NAN);
    tb.push_back(skip ? NAN : off.time);
    tBound.push_back(5e-3 * std::fabs(off.time) + 1e-3);
  }
  auto showSb = [&](std::size_t k) {
    return std::pair{tracing(sb, {firsts[k]}, true, false), tracing(m.text(), {firsts[k]}, true, false)};
  };
  if (c.compare(pts, a, bb, bound, "backward with superblocks (the distance between the ends)",
                "backward without", showSb))
    c.compare(pts, ta, tb, tBound, "backward with superblocks (time)", "backward without", showSb);
}

// ---- SECTION's range against CHECK along its line --------------------------------------------

namespace {

// The points SECTION computes on the line from A to B at N points: the line's ends read as
// single-precision numbers, its length, direction and spacing formed in single precision as
// the module forms them.
std::vector<Pt> sectionPoints(const std::string& a, const std::string& b, int n) {
  std::istringstream ia(a), ib(b);
  std::string w[4];
  ia >> w[0] >> w[1];
  ib >> w[2] >> w[3];
  float e[4];
  for (int k = 0; k < 4; ++k) e[k] = std::strtof(w[k].c_str(), nullptr);
  const float dx = e[2] - e[0], dy = e[3] - e[1];
  const float len = std::sqrt(dx * dx + dy * dy);
  const float cx = dx / len, cy = dy / len;
  const float step = (len - 0.0f) / static_cast<float>(n - 1);
  std::vector<Pt> p;
  for (int i = 0; i < n; ++i) {
    const float s = 0.0f + static_cast<float>(i) * step;
    const float x = e[0] + cx * s, y = e[1] + cy * s;
    p.push_back({x, y});
  }
  return p;
}

// Half a unit of the last digit of an E14.6 field (0.dddddd E+xx).
double halfE6(double v) {
  return v == 0 ? 5e-7 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) + 1 - 6);
}

}  // namespace

void sections(Checker& c, Rng& r) {
  Model m = baseModel(r);
  addFamily(m, r, c.family());
  if (r.coin()) addWells(m, r, 1);
  closeBody(m);
  // Lines through the elements' features in random directions, 2 to 40 points each, and one
  // across the window at 120 points; ends to the centimetre.
  struct Line {
    std::string a, b;
    int n;
    std::vector<Pt> pts;
  };
  std::vector<Line> lines;
  auto cm = [](double v) { return std::round(v * 100) / 100; };
  auto addLine = [&](const Pt& a, const Pt& b, int count) {
    const Pt ca{cm(a.x), cm(a.y)}, cb{cm(b.x), cm(b.y)};
    if (ca.x == cb.x && ca.y == cb.y) return;
    Line l{pt(ca), pt(cb), count, {}};
    l.pts = sectionPoints(l.a, l.b, count);
    lines.push_back(l);
  };
  for (const Pt& f : m.features) {
    if (lines.size() >= 6) break;
    const double ang = r.uni(0, 2 * M_PI), before = r.uni(1, 200), after = r.uni(1, 200);
    addLine({f.x - before * std::cos(ang), f.y - before * std::sin(ang)},
            {f.x + after * std::cos(ang), f.y + after * std::sin(ang)}, 2 + r.pick(39));
  }
  addLine({r.uni(-990, -500), r.uni(-990, 990)}, {r.uni(500, 990), r.uni(-990, 990)}, 120);
  const int layers = std::max(1, m.layers);
  // One run: CHECK's heads (HEAD) and potentials (OMEG) at every point in every layer, then the
  // sections of heads and of potentials.
  const struct Kind {
    const char* section;  // SECTION's keyword
    const char* check;    // CHECK's
  } kinds[] = {{"HEAD", "HEAD"}, {"POTE", "OMEG"}};
  auto checkLines = [&](const Kind& kind, const std::vector<Line>& which) {
    std::vector<std::string> s;
    for (int k = 1; k <= layers; ++k) {
      s.push_back("LAYE " + std::to_string(k));
      for (const Line& l : which)
        for (const Pt& p : l.pts) s.push_back(std::string(kind.check) + " " + pt(p));
    }
    return s;
  };
  auto sectionLines = [&](const Kind& kind, const std::vector<Line>& which) {
    std::vector<std::string> s = {kind.section};
    for (const Line& l : which) s.insert(s.end(), {"SECT " + l.a + " " + l.b, "COMP " + std::to_string(l.n)});
    return s;
  };
  std::vector<std::string> script = m.text();
  script.insert(script.end(), {"SOLV", "CHEC"});
  for (const Kind& kind : kinds) {
    const auto lines2 = checkLines(kind, lines);
    script.insert(script.end(), lines2.begin(), lines2.end());
  }
  script.insert(script.end(), {"RETU", "SEC", "BASE OFF", "TOP OFF", "LAYE 1 " + std::to_string(layers)});
  for (const Kind& kind : kinds) {
    const auto lines2 = sectionLines(kind, lines);
    script.insert(script.end(), lines2.begin(), lines2.end());
  }
  script.insert(script.end(), {"RETU", "STOP"});
  const Run run = c.run(script);
  if (c.sick()) return;
  // CHECK's value after each echo of its command, in order: the fourth number of the first line
  // of four or more numbers (HEAD: layer, x, y, head; OMEG: layer, x, y, potential, stream
  // function).
  std::vector<std::vector<double>> value;
  {
    std::size_t kindAt = 0;
    std::vector<std::string> want;
    for (const Kind& kind : kinds) {
      const auto l = checkLines(kind, lines);
      for (const std::string& x : l)
        if (x.rfind("LAYE", 0) != 0) want.push_back(x);
    }
    const std::vector<double> all = valuesAfterEchoes(run.out, want);
    const std::size_t per = want.size() / std::size(kinds);
    for (; kindAt < std::size(kinds); ++kindAt)
      value.emplace_back(all.begin() + static_cast<long>(kindAt * per), all.begin() + static_cast<long>((kindAt + 1) * per));
  }
  std::vector<std::pair<double, double>> range;
  for (const std::string& l : run.out) {
    const auto at = l.find("MIN VAL AND MAX VAL :");
    if (at == std::string::npos) continue;
    std::istringstream in(l.substr(at + 21));
    double lo = NAN, hi = NAN;
    in >> lo >> hi;
    range.push_back({lo, hi});
  }
  if (range.size() != lines.size() * std::size(kinds)) {
    c.report("SECTION gave " + std::to_string(range.size()) + " ranges for " + std::to_string(lines.size()) +
                 " lines of each kind", "model, CHECK and sections", script);
    return;
  }
  // Per line: the range SECTION printed against CHECK's values at its points in its layers, and
  // 0 (SECTION's range always holds its zero bottom line). Both evaluate the value at the same
  // single-precision points and round it to single precision: they differ by the printed digits
  // (six of SECTION's E field, six significant of CHECK's) and the float's own rounding.
  std::vector<Pt> where;
  std::vector<double> got, want, bound;
  const std::size_t perLayer = value[0].size() / static_cast<std::size_t>(layers);
  for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      double lo = 0, hi = 0, slack = 0;
      bool missing = false;
      for (int k = 0; k < layers; ++k)
        for (std::size_t j = 0; j < l.pts.size(); ++j) {
          const double v = value[kind][static_cast<std::size_t>(k) * perLayer + offset + j];
          if (std::isnan(v)) missing = true;
          lo = std::min(lo, v), hi = std::max(hi, v);
          slack = std::max(slack, halfDigit(v) + 1e-7 * std::fabs(v));
        }
      offset += l.pts.size();
      // A point CHECK gives no value at (within a well's radius) has none to compare: the line
      // is a skip.
      const double nan = std::numeric_limits<double>::quiet_NaN();
      const auto& [printedLo, printedHi] = range[kind * lines.size() + i];
      for (int side = 0; side < 2; ++side) {
        const double printed = side == 0 ? printedLo : printedHi;
        where.push_back(l.pts[l.pts.size() / 2]);
        got.push_back(missing ? nan : printed);
        want.push_back(missing ? nan : side == 0 ? lo : hi);
        bound.push_back(slack + halfE6(printed) + 1e-7 * std::fabs(printed));
      }
    }
  }
  c.compare(where, got, want, bound, "SECTION's range (MIN VAL, MAX VAL in turn; heads, then potentials) along the line",
            "CHECK HEAD (OMEG) at its points", [&](std::size_t k) {
              const Kind& kind = kinds[k / (2 * lines.size())];
              const Line& l = lines[(k / 2) % lines.size()];
              std::vector<std::string> one = m.text();
              one.insert(one.end(), {"SOLV", "SEC", "BASE OFF", "TOP OFF", "LAYE 1 " + std::to_string(layers)});
              const auto sec = sectionLines(kind, {l});
              one.insert(one.end(), sec.begin(), sec.end());
              one.insert(one.end(), {"RETU", "STOP"});
              std::vector<std::string> check = m.text();
              check.push_back("CHEC");
              const auto cl = checkLines(kind, {l});
              check.insert(check.end() - 1, "SOLV");
              check.insert(check.end(), cl.begin(), cl.end());
              check.insert(check.end(), {"RETU", "STOP"});
              return std::pair{one, check};
            });
}

}  // namespace diff
