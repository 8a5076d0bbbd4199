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
  // Every eighth seed also saves the solution and reads it back (reading takes half a second
  // idle, two on a busy machine).
  const bool saved = c.seed() % 8 == 0;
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

}  // namespace diff
