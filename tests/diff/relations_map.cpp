#include "tests/diff/relations_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The tracer's part of a script (after the solve): from each start in its layer, at its
// elevation or, where that is NaN, on the water table (TRAC with no elevation: the aquifer's top
// where it is confined). Then each of HEADED, stopped where the head falls below its head as
// well, at steps of 4 m at most.
std::vector<std::string> traceTail(const std::vector<Start>& starts,
                                   const std::vector<std::pair<Start, double>>& headed = {}) {
  std::vector<std::string> s = {"TRAC", "CURS OFF"};
  auto from = [&](const Start& t) {
    s.insert(s.end(), {"LAYE " + std::to_string(t.layer), "SET", "TERM DIST " + num(t.dist), "RETU", "STAR",
                       pt(t.p) + " TRAC" + (std::isnan(t.z) ? "" : " " + num(t.z)), "MENU"});
  };
  for (const Start& t : starts) from(t);
  for (const auto& [t, head] : headed) {
    s.insert(s.end(), {"SET", "MAXS 4", "MINS 1", "TERM HEAD " + num(head), "RETU"});
    from(t);
  }
  s.insert(s.end(), {"RETU", "STOP"});
  return s;
}

// The end of each start the run traced, in the order of the starts: a start that prints no end
// (stopped where it began, its velocity turning there) has found false, so that the ends of the
// starts after it stay theirs.
std::vector<TraceEnd> endsByStart(const Run& run) {
  std::vector<TraceEnd> ends;
  auto numbersAfterColon = [](const std::string& l) {
    std::vector<double> v;
    const auto colon = l.find(':');
    std::istringstream in(colon == std::string::npos ? "" : l.substr(colon + 1));
    for (double d; in >> d;) v.push_back(d);
    return v;
  };
  for (std::size_t k = 0; k + 2 < run.out.size(); ++k) {
    const std::string& l = run.out[k];
    if (l.find("STARTING POINT OF PATHLINE") != std::string::npos) {
      TraceEnd e;
      const std::vector<double> v = numbersAfterColon(run.out[k + 1]);
      if (v.size() >= 3) e.sz = v[2];
      ends.push_back(e);
    } else if (ends.empty()) {
      continue;
    } else if (l.find("OUTSIDE THE SATURATED AQUIFER") != std::string::npos) {
      ends.back().dry = true;
    } else if (l.find("ENDPOINT OF PATHLINE") != std::string::npos) {
      const std::vector<double> a = numbersAfterColon(run.out[k + 1]), b = numbersAfterColon(run.out[k + 2]);
      TraceEnd& e = ends.back();
      if (a.size() >= 3 && b.size() >= 3) {
        e.x = a[0], e.y = a[1], e.z = a[2];
        e.length = b[0], e.time = b[2];
        e.found = true;
      }
    }
  }
  return ends;
}

// A file of the run read back as words: numbers kept with their text, which tells the digits
// printed.
struct Word {
  std::string text;
  double v = NAN;  // NaN: not a number
};
std::vector<std::vector<Word>> fileLines(const std::filesystem::path& file) {
  std::vector<std::vector<Word>> lines;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) {
    std::istringstream words(l);
    std::vector<Word> line;
    for (std::string w; words >> w;) {
      std::string e = w;  // a Fortran exponent (1.5D+05) read as one
      std::replace(e.begin(), e.end(), 'D', 'E');
      char* end = nullptr;
      const double d = std::strtod(e.c_str(), &end);
      line.push_back({w, end == e.c_str() || *end != '\0' ? NAN : d});
    }
    lines.push_back(line);
  }
  return lines;
}

// The GRID module's part of a script: a grid of heads over a window whose corner and spacing lie
// on whole metres (so every node is held where the model lies), written as an ArcInfo and a
// Surfer file, and the elements' outlines written as a BNA file.
struct GridWindow {
  Pt corner;
  double spacing = 0;
  int columns = 0, rows = 0;  // spacings
};
std::vector<std::string> gridTail(const GridWindow& g) {
  const Pt far{g.corner.x + g.spacing * g.columns, g.corner.y + g.spacing * g.rows};
  return {"GRID", "WIND " + pt(g.corner) + " " + pt(far), "GRID " + std::to_string(g.columns), "GRID",
          "AWRI", "GRID", "g.asc", "RETU", "SWRI", "GRID", "g.grd", "LAYO", "o.bna", "RETU", "RETU", "STOP"};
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
  // A fifth pathline starts on layer 1's water table (its top where it is confined), and its
  // start's and end's elevations are compared too: a pathline there is held on the water table.
  const std::size_t onTable = starts.size();
  starts.push_back({{r.uni(-700, 700), r.uni(-700, 700)}, std::round(r.uni(100, 400)), 1, NAN});
  // Two pathlines 30 m from the well towards it, stopped by TERM HEAD at a head seven tenths of
  // the way from their start's down to that 10 m from the well (CHECK's heads there at the origin,
  // whose points join the compared ones). They are traced at the places only: the first place
  // that runs is their reference. One layer only, where CHECK's layer is the starts'.
  std::vector<std::pair<Start, std::pair<std::size_t, std::size_t>>> headStarts;  // start, its CHECK points
  for (int k = 0; k < 2; ++k) {
    const double a = r.uni(0, 2 * M_PI);
    const Pt s{well.x + 30 * std::cos(a), well.y + 30 * std::sin(a)}, d{well.x + 10 * std::cos(a), well.y + 10 * std::sin(a)};
    if (m.layers > 1 || m.sealedAt(s) || m.clearance(s) < 5 || m.sealedAt(d)) continue;
    headStarts.push_back({{s, 40, 1, m.base + m.thick * 0.3}, {pts.size(), pts.size() + 1}});
    pts.push_back({std::round(s.x * 1e3) / 1e3, std::round(s.y * 1e3) / 1e3});
    pts.push_back({std::round(d.x * 1e3) / 1e3, std::round(d.y * 1e3) / 1e3});
  }
  // The grid and outline files: 12 columns of 20-80 m, 6-11 rows, the corner on whole metres.
  GridWindow grid;
  grid.columns = 12;
  grid.rows = 6 + r.pick(6);
  grid.spacing = 20 + r.pick(61);
  grid.corner = {std::round(r.uni(-1000, 1000 - 12 * grid.spacing)), std::round(r.uni(-1000, 1000 - grid.rows * grid.spacing))};
  auto text = [&](const Model& at, const Pt& shift) {
    std::vector<std::string> t = at.text();
    if (boxes) {
      const WithXf x(Xf{false, 0, shift, false, false, lattice});
      t.insert(t.end(), {"SUPE", "BWIN " + pt({-1000, -1000}) + " " + pt({1000, 1000}),
                         "XBOX " + std::to_string(columns), "TERM 30", "RETU"});
    }
    return t;
  };
  auto script = [&](const Model& at, const Pt& shift, const std::vector<Pt>& asked,
                    const std::vector<std::pair<Start, double>>& headed) {
    std::vector<std::string> s;
    {
      const WithXf x(Xf{false, 0, shift, false, false, 0});
      s = headScript(text(at, shift), asked);
    }
    s.pop_back();  // STOP
    const WithXf x(Xf{false, 0, shift, false, false, lattice});
    auto tail = traceTail(starts, headed);
    tail.pop_back();  // STOP
    s.insert(s.end(), tail.begin(), tail.end());
    const auto files = gridTail(grid);
    s.insert(s.end(), files.begin(), files.end());
    return s;
  };
  struct Form {
    std::vector<double> h, time, length, z, sz, headTime, headLength;
    std::vector<Pt> headEnd;  // moved back
    std::vector<std::vector<Word>> asc, grd, bna;
  };
  auto read = [&](const Run& run, const Pt& shift, const std::vector<Pt>& asked, std::size_t nHeaded,
                  const std::filesystem::path& dir) {
    Form f;
    {
      const WithXf x(Xf{false, 0, shift, false, false, 0});
      f.h = readValues(run, asked).h;
    }
    const std::vector<TraceEnd> ends = endsByStart(run);
    for (std::size_t k = 0; k < starts.size() + nHeaded; ++k) {
      const bool ok = k < ends.size() && ends[k].found && !ends[k].dry;
      const bool head = k >= starts.size();
      (head ? f.headTime : f.time).push_back(ok ? ends[k].time : NAN);
      (head ? f.headLength : f.length).push_back(ok ? ends[k].length : NAN);
      if (head) f.headEnd.push_back(ok ? Pt{ends[k].x - shift.x, ends[k].y - shift.y} : Pt{NAN, NAN});
      else f.z.push_back(ok ? ends[k].z : NAN), f.sz.push_back(ok ? ends[k].sz : NAN);
    }
    f.asc = fileLines(dir / "g.asc");
    f.grd = fileLines(dir / "g.grd");
    f.bna = fileLines(dir / "o.bna");
    return f;
  };
  // The files moved back against the origin's, place by place: the grid files' headers (their
  // places within twice the writer's tolerance, 1e-4 of a cell or 5 mm) and heads (the heads'
  // bound), and every point of every outline (to the millimetre: the outlines' points lie on the
  // lattice, which the tables hold at every place, and the origin's file prints them whole).
  std::vector<std::string> s0;
  const Form* origin = nullptr;
  auto filesAgree = [&](const Form& fp, const Pt& place, const std::string& name, const std::vector<std::string>& sp) {
    auto show = [&](std::size_t) { return std::pair{sp, s0}; };
    auto fail = [&](const std::string& what) {
      c.report(what + " (" + name + ")", name, sp, "at the origin", s0);
      return false;
    };
    const Form& f0 = *origin;
    const double tol = std::min(1e-4 * grid.spacing, 5e-3);
    // A grid file: its header's places (line, word, the shift moved back) and its heads from a line on.
    struct Place {
      std::size_t line, word;
      double shift;
    };
    auto gridFile = [&](const std::string& what, const std::vector<std::vector<Word>>& o,
                        const std::vector<std::vector<Word>>& q, const std::vector<Place>& places, std::size_t first) {
      if (o.size() != q.size() || o.size() <= first)
        return fail("the " + what + " has " + std::to_string(q.size()) + " lines, at the origin " + std::to_string(o.size()));
      std::vector<Pt> at;
      std::vector<double> a, b, bound;
      for (const Place& p : places) {
        const bool ok = p.word < o[p.line].size() && p.word < q[p.line].size();
        at.push_back(grid.corner);
        b.push_back(ok ? o[p.line][p.word].v : NAN);
        a.push_back(ok ? q[p.line][p.word].v - p.shift : 1e300);
        bound.push_back(2 * tol + 1e-9 * std::fabs(p.shift));
      }
      if (!c.compare(at, a, b, bound, name + " (the " + what + "'s header, its places moved back)", "at the origin", show))
        return false;
      at.clear(), a.clear(), b.clear(), bound.clear();
      for (std::size_t line = first; line < o.size(); ++line) {
        if (o[line].size() != q[line].size())
          return fail("the " + what + "'s line " + std::to_string(line + 1) + " has " + std::to_string(q[line].size()) +
                      " values, at the origin " + std::to_string(o[line].size()));
        for (std::size_t k = 0; k < o[line].size(); ++k) {
          at.push_back(grid.corner);
          a.push_back(q[line][k].v);
          b.push_back(o[line][k].v);
          bound.push_back(printedDigits(b.back()) + 1e-3);
        }
      }
      return c.compare(at, a, b, bound, name + " (the " + what + "'s heads, node by node)", "at the origin", show);
    };
    // ArcInfo: ncols, nrows, xllcorner, yllcorner, cellsize, nodata_value, the rows. Surfer: DSAA,
    // nx ny, xmin xmax, ymin ymax, zmin zmax, the rows.
    if (!gridFile("ArcInfo file", f0.asc, fp.asc, {{2, 1, place.x}, {3, 1, place.y}, {4, 1, 0}}, 6) ||
        !gridFile("Surfer file", f0.grd, fp.grd, {{2, 0, place.x}, {2, 1, place.x}, {3, 0, place.y}, {3, 1, place.y}}, 5))
      return false;
    std::vector<Pt> at;
    std::vector<double> a, b, bound;
    if (f0.bna.size() != fp.bna.size())
      return fail("the outline file has " + std::to_string(fp.bna.size()) + " lines, at the origin " +
                  std::to_string(f0.bna.size()));
    for (std::size_t line = 0; line < f0.bna.size(); ++line) {
      const auto &o = f0.bna[line], &q = fp.bna[line];
      if (!o.empty() && !std::isnan(o[0].v)) {
        if (o.size() != 2 || q.size() != 2) return fail("the outline file's line " + std::to_string(line + 1) + " is no point");
        for (std::size_t k = 0; k < 2; ++k) {
          at.push_back({o[0].v, o[1].v});
          a.push_back(q[k].v - (k == 0 ? place.x : place.y));
          b.push_back(o[k].v);
          bound.push_back(1e-3 + 1e-12 * std::fabs(q[k].v));
        }
      } else {
        std::string ho, hq;
        for (const Word& w : o) ho += w.text + " ";
        for (const Word& w : q) hq += w.text + " ";
        if (ho != hq) return fail("the outline file's line " + std::to_string(line + 1) + " reads " + hq + "where the origin's reads " + ho);
      }
    }
    return c.compare(at, a, b, bound, name + " (the outline file's points, moved back)", "at the origin", show);
  };
  s0 = script(m, {}, pts, {});
  const Run r0 = c.runIn("o", s0);
  if (c.sick()) return;
  const Form f0 = read(r0, {}, pts, 0, c.dir() / "o");
  origin = &f0;
  std::vector<std::pair<Start, double>> headed;
  for (const auto& [st, at] : headStarts) {
    const double hs = f0.h[at.first], hd = f0.h[at.second];
    if (hs > hd + 0.05) headed.push_back({st, std::round((hs - 0.7 * (hs - hd)) * 1e3) / 1e3});
  }
  std::optional<Form> ref;  // the first place's, for the pathlines stopped by head
  Pt refPlace;
  int placeNo = 0;
  for (const Pt& place : kPlaces) {
    const Model mp = build(place);
    // Beyond the reference: CHECK also at each of its head-stopped ends and 1 m either side of
    // it along x and y.
    std::vector<Pt> asked = pts;
    if (ref)
      for (const Pt& e : ref->headEnd)
        for (const Pt& o : std::initializer_list<Pt>{{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          asked.push_back(std::isnan(e.x) ? Pt{0, 0} : Pt{e.x + o.x, e.y + o.y});
    const std::vector<std::string> sp = script(mp, place, asked, headed);
    const std::string sub = "p" + std::to_string(placeNo++);
    const Run rp = c.runUncheckedIn(sub, sp);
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
    Form fp = read(rp, place, asked, headed.size(), c.dir() / sub);
    std::vector<double> around(fp.h.begin() + static_cast<std::ptrdiff_t>(pts.size()), fp.h.end());
    fp.h.resize(pts.size());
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
    auto traced = [&](const Model& at, const Pt& shift, const std::vector<Start>& one,
                      const std::vector<std::pair<Start, double>>& oneHeaded) {
      std::vector<std::string> s = text(at, shift);
      const WithXf x(Xf{false, 0, shift, false, false, lattice});
      s.push_back("SOLV");
      const auto t = traceTail(one, oneHeaded);
      s.insert(s.end(), t.begin(), t.end());
      return s;
    };
    auto showTrace = [&](std::size_t k) {
      return std::pair{traced(mp, place, {starts[k]}, {}), traced(m, {}, {starts[k]}, {})};
    };
    if (!c.compare(from, fp.time, f0.time, tBound, name.str() + " (pathline's time)", "at the origin", showTrace))
      return;
    if (!c.compare(from, fp.length, f0.length, lBound, name.str() + " (pathline's length)", "at the origin", showTrace))
      return;
    // The water-table pathline's elevations at its start and end: the heads' bound.
    {
      const std::vector<Pt> at = {starts[onTable].p, starts[onTable].p};
      const std::vector<double> a = {fp.sz[onTable], fp.z[onTable]}, b = {f0.sz[onTable], f0.z[onTable]};
      std::vector<double> zb;
      for (double v : b) zb.push_back(printedDigits(v) + 1e-3);
      if (!c.compare(at, a, b, zb, name.str() + " (the elevation of a pathline on the water table: its start, then its end)",
                     "at the origin", [&](std::size_t) { return showTrace(onTable); }))
        return;
    }
    if (!filesAgree(fp, place, name.str(), sp)) return;
    if (headed.empty()) continue;
    if (!ref) {
      ref = fp;
      refPlace = place;
      continue;
    }
    // The pathlines stopped by head against the first place's, as the others.
    std::vector<Pt> hFrom;
    std::vector<double> htBound, hlBound;
    for (std::size_t k = 0; k < headed.size(); ++k) {
      hFrom.push_back(headed[k].first.p);
      htBound.push_back(5e-5 * std::fabs(ref->headTime[k]) + 1e-9);
      hlBound.push_back(2e-4 + 1e-5 * std::fabs(ref->headLength[k]));
    }
    const Model mr = build(refPlace);
    auto showHeaded = [&](std::size_t k) {
      return std::pair{traced(mp, place, {}, {headed[k]}), traced(mr, refPlace, {}, {headed[k]})};
    };
    std::ostringstream refName;
    refName << "at (" << num(refPlace.x) << ", " << num(refPlace.y) << ")";
    if (!c.compare(hFrom, fp.headTime, ref->headTime, htBound, name.str() + " (pathline stopped by TERM HEAD: time)",
                   refName.str(), showHeaded))
      return;
    if (!c.compare(hFrom, fp.headLength, ref->headLength, hlBound,
                   name.str() + " (pathline stopped by TERM HEAD: length)", refName.str(), showHeaded))
      return;
    // Where such a pathline stopped short of its distance, clear of the other elements, it
    // stopped at the first step whose end lies below the head: the head there (CHECK's, here)
    // is below it, and above it less the fall over one step (4 m at the gradient 1 m either side,
    // and half as much again). It does not reach the well: heads fall along a pathline, and the
    // head given lies three tenths of the fall from the start to 10 m from the well above the
    // latter, so a step ends below it well before the well (there CHECK's head is the rim's).
    // A model whose heads change with time is left out: TERM HEAD reads them at the pathline's
    // time, CHECK at the model's.
    const bool timed = std::any_of(m.body.begin(), m.body.end(), [](const std::string& l) {
      return l == "TWEL" || l == "STOR" || l.rfind("TIME ", 0) == 0;
    });
    std::vector<double> endHead, inRange, endBound;
    for (std::size_t k = 0; k < headed.size(); ++k) {
      const Pt& e = ref->headEnd[k];
      const double* h = &around[5 * k];
      const bool atWell = std::hypot(e.x - well.x, e.y - well.y) < 2;
      bool stopped = !std::isnan(e.x) && ref->headLength[k] < headed[k].first.dist * (1 - 1e-5) &&
                           (atWell || m.clearance(e) > 2) && !m.sealedAt(e);
      const double gradient = atWell ? 0 : std::hypot(h[1] - h[2], h[3] - h[4]) / 2;
      if (timed || !std::isfinite(gradient) || !std::isfinite(h[0])) stopped = false;
      const double lo = headed[k].second - 1.5 * 4 * gradient, hi = headed[k].second;
      endHead.push_back(stopped ? h[0] : NAN);
      inRange.push_back(stopped ? std::clamp(h[0], lo, hi) : NAN);
      endBound.push_back(printedDigits(headed[k].second) + 1e-3);
    }
    if (!c.compare(hFrom, endHead, inRange, endBound,
                   name.str() + " (CHECK's head at the end of the pathline stopped by TERM HEAD, stopped " + refName.str() + ")",
                   "the head given, less the fall over one step", showHeaded))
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
