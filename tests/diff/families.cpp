#include "tests/diff/families.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace diff {

const char* const kElementFamilies[24] = {
    "well",    "twell",   "linesink", "arel",  "polygon", "curel",     "varel",     "droot",
    "hwell",   "layers",  "drkinds",  "lineres", "arres", "cross",     "rain",      "closed",
    "varekinds", "varemres", "varegpoly", "armres", "openkinds", "warel", "vardens", "twstep"};

namespace {

Pt randomPoint(Rng& r, double extent = 800) { return {std::round(r.uni(-extent, extent)),
                                                      std::round(r.uni(-extent, extent))}; }

int polygonCount(const Model& m) {
  int n = 0;
  for (const std::string& l : m.polygons)
    if (l.rfind("INPUT ", 0) == 0) ++n;
  return n;
}

// An arc of a circle round C, from angle A0 over SPAN, typed as N CU segments.
struct Arc {
  Pt c;
  double rad, a0, span;
  int n;
  Pt at(double t) const { return {c.x + rad * std::cos(a0 + span * t), c.y + rad * std::sin(a0 + span * t)}; }
};
Arc randomArc(Rng& r) {
  Arc a;
  a.c = randomPoint(r, 500);
  a.rad = r.uni(80, 300), a.a0 = r.uni(0, 2 * M_PI), a.span = r.uni(0.5, 2.5);
  a.n = 2 + r.pick(3);
  return a;
}

// The string KEY of N CU segments along AT (t from 0 to 1, typed from 1 to 0 when REV), open or
// closed (SHAPE), with the places it runs: chords of AT, and of the parabolas with each
// segment's middle point as their control point (the core takes the middle point as the
// segment's tip, not a point of the curve: the element runs inside it, about as that parabola).
void addString(Model& m, const char* shape, const std::string& key, const std::function<Pt(double)>& at, int n,
               bool rev) {
  auto typedAt = [&](double t) { return at(rev ? 1 - t : t); };
  m.body.insert(m.body.end(), {"STRI", shape, "INPU " + key});
  for (int k = 0; k < n; ++k) {
    m.body.push_back("CU");
    if (k == 0) m.body.push_back(pt(typedAt(0)));
    m.body.push_back(pt(typedAt((k + 0.5) / n)));
    m.body.push_back(pt(typedAt((k + 1.0) / n)));
  }
  m.body.insert(m.body.end(), {"RETURN", "RETU"});
  for (int k = 0; k < 8 * n; ++k) m.segs.push_back({at(k / (8.0 * n)), at((k + 1) / (8.0 * n))});
  for (int k = 0; k < n; ++k) {
    const Pt p0 = at(static_cast<double>(k) / n), t = at((k + 0.5) / n), p2 = at((k + 1.0) / n);
    auto bez = [&](double u) {
      return Pt{(1 - u) * (1 - u) * p0.x + 2 * u * (1 - u) * t.x + u * u * p2.x,
                (1 - u) * (1 - u) * p0.y + 2 * u * (1 - u) * t.y + u * u * p2.y};
    };
    for (int j = 0; j < 8; ++j) m.segs.push_back({bez(j / 8.0), bez((j + 1) / 8.0)});
  }
}

// Point P of a string round C as a feature: on a wall (a leaky or impermeable string, a given
// left discharge) the head jumps, so a point on it has no one head, and within about 1e-4 of an
// element's length of it the core takes a point as on it (1 cm off a 150 m element gave 18.97
// between the sides' 18.75 and 19.07, and 18.80 turned by 180 degrees, seed 22). A wall's points
// lie 10 cm off it on either side.
void addStringPoint(Model& m, const Pt& c, const Pt& p, bool wall) {
  const double f = 0.1 / std::max(1.0, std::hypot(p.x - c.x, p.y - c.y));
  auto off = [&](double g) { return Pt{c.x + g * (p.x - c.x), c.y + g * (p.y - c.y)}; };
  if (wall) m.features.insert(m.features.end(), {off(1 + f), off(1 - f)});
  else m.features.push_back(p);
}

// A segment from a random point, of length MINLEN to MAXLEN in a random direction, whole-metre ends.
std::pair<Pt, Pt> randomSegment(Rng& r, double minLen, double maxLen) {
  const Pt a = randomPoint(r);
  const double len = r.uni(minLen, maxLen), ang = r.uni(0, 2 * M_PI);
  return {a, {std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))}};
}

// Points along a segment, 2 m apart at most: dense enough to tell whether it meets a ring.
std::vector<Pt> along(const std::pair<Pt, Pt>& s) {
  const int n = 1 + static_cast<int>(std::hypot(s.second.x - s.first.x, s.second.y - s.first.y) / 2);
  std::vector<Pt> v;
  for (int k = 0; k <= n; ++k)
    v.push_back({s.first.x + (s.second.x - s.first.x) * k / n, s.first.y + (s.second.y - s.first.y) * k / n});
  return v;
}

// The outline of an ellipse round C of half axes A and B, turned by T radians.
std::vector<Pt> ellipse(const Pt& c, double a, double b, double t) {
  std::vector<Pt> v;
  for (int k = 0; k < 64; ++k) {
    const double u = 2 * M_PI * k / 64, ex = a * std::cos(u), ey = b * std::sin(u);
    v.push_back({c.x + ex * std::cos(t) - ey * std::sin(t), c.y + ex * std::sin(t) + ey * std::cos(t)});
  }
  return v;
}

// Ends as typed (the other way round when reversed), with the element's features.
std::string ends(Model& m, const std::pair<Pt, Pt>& s) {
  const auto& [a, b] = s;
  m.features.insert(m.features.end(), {a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2}});
  m.segs.push_back(s);
  return gXf.reverse ? pt(b) + " " + pt(a) : pt(a) + " " + pt(b);
}

}  // namespace

Rect randomRect(Rng& r, double minSide, double maxSide) {
  const Pt a = randomPoint(r, 700);
  return {a.x, a.y, a.x + std::round(r.uni(minSide, maxSide)),
          a.y + std::round(r.uni(minSide, maxSide))};
}

std::vector<Pt> typed(const std::vector<Pt>& c) {
  std::vector<Pt> t = c;
  if (gXf.reverse && !t.empty()) {  // the other way round, from another vertex
    std::reverse(t.begin(), t.end());
    std::rotate(t.begin(), t.begin() + 1, t.end());
  }
  return t;
}

void typedBlock(std::vector<std::string>& body, std::vector<std::string> lines, std::size_t group) {
  if (gXf.reorder)
    for (std::size_t k = 0; k + group <= lines.size() / 2; k += group)
      std::swap_ranges(lines.begin() + static_cast<long>(k), lines.begin() + static_cast<long>(k + group),
                       lines.end() - static_cast<long>(k + group));
  body.insert(body.end(), lines.begin(), lines.end());
}

std::vector<Pt> randomShape(Rng& r, double minSide, double maxSide, bool four) {
  if (r.coin()) return corners(randomRect(r, minSide, maxSide));
  // A convex polygon of 3 to 7 corners off the metre grid, either way round.
  const Pt c{r.uni(-700, 700), r.uni(-700, 700)};
  const double rad = r.uni(minSide, maxSide) / 2;
  const int n = four ? 4 : 3 + r.pick(5);
  std::vector<double> a;
  for (int k = 0; k < n; ++k) a.push_back(2 * M_PI * (k + r.uni(0.1, 0.9)) / n);
  std::vector<Pt> v;
  for (double t : a) {
    const double s = rad * r.uni(0.8, 1.0);
    v.push_back({std::round((c.x + s * std::cos(t)) * 100) / 100, std::round((c.y + s * std::sin(t)) * 100) / 100});
  }
  if (r.coin()) std::reverse(v.begin(), v.end());
  return v;
}

Pt inside(const std::vector<Pt>& c) {
  Pt m{0, 0};
  for (const Pt& v : c) m.x += v.x / static_cast<double>(c.size()), m.y += v.y / static_cast<double>(c.size());
  return m;
}

std::vector<Pt> corners(const Rect& r) { return {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}}; }

void addPolygon(Model& m, const std::string& key, const std::vector<Pt>& c) {
  if (!m.polygons.empty()) m.polygons.pop_back();  // the block's RETU
  else m.polygons.push_back("POLY");
  m.polygons.push_back("INPUT " + key);
  for (const Pt& p : typed(c)) m.polygons.push_back(pt(p));
  m.polygons.push_back("RETU");
}

void addFeaturesOf(Model& m, const std::vector<Pt>& c) {
  for (std::size_t k = 0; k < c.size(); ++k) {
    const Pt& a = c[k];
    const Pt& b = c[(k + 1) % c.size()];
    m.features.push_back(a);
    m.features.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    m.segs.push_back({a, b});
  }
}

void addWells(Model& m, Rng& r, int n, double apart) {
  m.body.insert(m.body.end(), {"WELL", "GIVE"});
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k) {
    Pt p = randomPoint(r);
    for (int tries = 0; tries < 20 && m.clearance(p) < apart; ++tries) p = randomPoint(r);
    lines.push_back(pt(p) + " " + num(std::round(r.uni(20, 200))) + " 0.3");
    m.avoid.push_back(p);
    m.given.push_back({p});
    m.features.push_back({p.x + 1, p.y});
  }
  typedBlock(m.body, lines, 1);
  m.body.push_back("RETU");
}

void addHeadWells(Model& m, Rng& r, int n) {
  m.body.push_back("WELL");
  m.body.push_back("HEAD");
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k) {
    const Pt p{std::round(r.uni(-800, 800) * 1000) / 1000, std::round(r.uni(-800, 800) * 1000) / 1000};
    const double radius = std::round(r.uni(0.1, 1.0) * 1000) / 1000;
    const double head = std::round(r.uni(10, 30) * 100) / 100;
    lines.push_back(pt(p) + " " + num(head) + " " + num(radius));
    m.avoid.push_back(p);
    m.features.push_back({p.x + radius, p.y});  // its control point
    m.headWells.push_back({p, radius, head, 1});
  }
  typedBlock(m.body, lines, 1);
  m.body.push_back("RETU");
}

void addTransientWells(Model& m, Rng& r, int n) {
  m.body.push_back("WELL");
  m.body.push_back("TWEL");
  for (int k = 0; k < n; ++k) {
    const Pt p = randomPoint(r);
    m.body.push_back(pt(p));
    m.body.push_back(num(std::round(r.uni(20, 200))) + " 0.3 " + num(std::round(r.uni(0, 20))) +
                     " 0.2");
    m.avoid.push_back(p);
    m.given.push_back({p});
    m.features.push_back({p.x + 1, p.y});
  }
  m.body.push_back("RETU");
  m.body.push_back("TIME " + num(std::round(r.uni(30, 200))));
}

void addTransientSteps(Model& m, Rng& r, int n) {
  m.body.insert(m.body.end(), {"WELL", "TWEL"});
  double last = 0;
  for (int k = 0; k < n; ++k) {
    const Pt p = randomPoint(r);
    const double q = std::round(r.uni(20, 200)), sy = std::round(r.uni(0.05, 0.3) * 100) / 100;
    double start = std::round(r.uni(0, 20)), rate = q;
    m.body.push_back(pt(p));
    m.body.push_back(num(q) + " 0.3 " + num(start) + " " + num(sy));
    for (int j = 0; j < 1 + r.pick(2); ++j) {
      // A later change of rate, the rate staying between nil (a stop) and twice the first.
      start += std::round(r.uni(5, 60));
      const double change = std::round(r.uni(-rate, 2 * q - rate));
      rate += change;
      m.body.insert(m.body.end(), {"/", num(change) + " 0.3 " + num(start) + " " + num(sy)});
    }
    last = std::max(last, start);
    m.avoid.push_back(p);
    m.given.push_back({p});
    m.features.push_back({p.x + 1, p.y});
  }
  m.body.push_back("RETU");
  // Before the last change or after it.
  m.body.push_back("TIME " + num(std::round(r.uni(10, last + 100))));
}

void addLineSinks(Model& m, Rng& r, int n) {
  m.body.push_back("LINE");
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k) {
    const auto seg = randomSegment(r, 50, 300);
    const std::string e = ends(m, seg);
    if (r.coin()) {
      lines.push_back("GIVE");
      lines.push_back(e + " " + num(std::round(r.uni(-10, 20)) * 0.05));
      m.given.push_back(along(seg));
    } else {
      const double head = std::round(r.uni(10, 30));
      lines.push_back("HEAD");
      lines.push_back(e + " " + num(head));
      m.headLines.push_back({{seg}, head});
    }
  }
  typedBlock(m.body, lines, 2);
  m.body.push_back("RETU");
}

void addArel(Model& m, Rng& r) {
  const auto c = randomShape(r, 60, 300, true);  // AREL takes four corners
  m.body.push_back("AREL");
  m.body.push_back("GIVE");
  for (const Pt& p : typed(c)) m.body.push_back(pt(p));
  m.body.push_back(num(std::round(r.uni(-30, 30)) * 1e-4));
  m.body.push_back("RETU");
  addFeaturesOf(m, c);
  m.given.push_back(c);
}

void addPolygonPerm(Model& m, Rng& r) {
  const std::string key = "P" + std::to_string(polygonCount(m) + 1);
  const auto c = randomShape(r, 60, 400);
  addPolygon(m, key, c);
  // At the start values the doublets are on already.
  if (!m.startValues && std::find(m.aquifer.begin(), m.aquifer.end(), "AUTO ON") == m.aquifer.end())
    m.aquifer.push_back("AUTO ON");
  m.aquifer.push_back("POLY " + key);
  m.aquifer.push_back("PERM " + pt(inside(c)) + " " + num(std::round(r.uni(1, 100))));
  addFeaturesOf(m, c);
}

void addCurvilinear(Model& m, Rng& r) {
  // An arc of CU segments, head-specified.
  const Arc arc = randomArc(r);
  const int n = arc.n;
  auto at = [&](double t) { return arc.at(t); };
  const std::string key = "S" + std::to_string(m.features.size());
  addString(m, "OPEN", key, at, n, gXf.reverse);
  for (int k = 0; k < n; ++k) {
    m.features.push_back(at(static_cast<double>(k) / n));
    m.features.push_back(at((k + 0.5) / n));
  }
  m.features.push_back(at(1));
  const double head = std::round(r.uni(10, 30));
  m.body.insert(m.body.end(), {"CURE", "LAYE 1", "STRI " + key, "HEAD", "boundary condition",
                               pt(at(0)) + " " + num(head) + " 1", "return", "RETU"});
  Model::HeadLine line{{}, head};
  for (int k = 0; k < 8 * n; ++k) line.segs.push_back({at(k / (8.0 * n)), at((k + 1) / (8.0 * n))});
  m.headLines.push_back(line);
}

// A VAREL polygon of random shape, sides MINSIDE to MAXSIDE, under KEY: its corners.
std::vector<Pt> addVarelPolygon(Model& m, Rng& r, const std::string& key, double minSide, double maxSide) {
  const auto c = randomShape(r, minSide, maxSide);
  addPolygon(m, key, c);
  m.varel = true;
  return c;
}

void addVarel(Model& m, Rng& r) {
  const std::string key = "V" + std::to_string(polygonCount(m) + 1);
  const auto c = addVarelPolygon(m, r, key, 80, 400);
  m.body.insert(m.body.end(), {"VARE", "POLY " + key, "GIVE CONS",
                               pt(inside(c)) + " " + num(std::round(r.uni(-30, 30)) * 1e-4),
                               "RETU"});
  addFeaturesOf(m, c);
  m.given.push_back(c);
}

void addDoubleRoot(Model& m, Rng& r) {
  const auto seg = randomSegment(r, 60, 300);
  const std::string e = ends(m, seg);
  const double head = std::round(r.uni(10, 30));
  m.body.insert(m.body.end(), {"DROO", "CONT 4", "CANA", e + " " + num(head), "RETU"});
  m.headLines.push_back({{seg}, head});
}

namespace {

// Segments that keep clear of each other (crossings are the business of addCrossing). Not of
// the other families' elements: the draws would then depend on the order of the families.
std::vector<std::pair<Pt, Pt>> apartSegments(Rng& r, int n, double minLen, double maxLen) {
  std::vector<std::pair<Pt, Pt>> s;
  for (int tries = 0; static_cast<int>(s.size()) < n && tries < 50; ++tries) {
    const auto t = randomSegment(r, minLen, maxLen);
    bool clear = true;
    for (const auto& u : s) clear = clear && !segsCross(t, u);
    if (clear) s.push_back(t);
  }
  return s;
}

// True when P lies inside polygon C at least MARGIN from each of its sides.
bool insideBy(const std::vector<Pt>& c, const Pt& p, double margin) {
  bool in = false;
  for (std::size_t k = 0, j = c.size() - 1; k < c.size(); j = k++) {
    const Pt &a = c[j], &b = c[k];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    if (std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy) < margin) return false;
  }
  return in;
}

// A point drawn by DRAW, drawn again until it lies 1 m inside C and apart from every point of
// TAKEN, which it joins: the core refuses a VAREL point outside its polygon and two control points
// at one place. None after 50 draws.
std::optional<Pt> freshPoint(const std::vector<Pt>& c, std::vector<Pt>& taken, const std::function<Pt()>& draw) {
  for (int tries = 0; tries < 50; ++tries) {
    const Pt p = draw();
    if (!insideBy(c, p, 1)) continue;
    if (std::any_of(taken.begin(), taken.end(), [&](const Pt& q) { return q.x == p.x && q.y == p.y; })) continue;
    taken.push_back(p);
    return p;
  }
  return std::nullopt;
}

// A point towards a vertex of C from its middle, to the metre.
Pt towardsVertex(Rng& r, const std::vector<Pt>& c) {
  const Pt in = inside(c);
  const Pt& v = c[static_cast<std::size_t>(r.pick(static_cast<int>(c.size())))];
  const double t = r.uni(0, 0.6);
  return {std::round(in.x + t * (v.x - in.x)), std::round(in.y + t * (v.y - in.y))};
}

// N points towards vertices of C, no two alike and each inside C (see freshPoint).
std::vector<Pt> distinctTowards(Rng& r, const std::vector<Pt>& c, int n) {
  std::vector<Pt> v;
  for (int k = 0; k < n; ++k)
    if (!freshPoint(c, v, [&] { return towardsVertex(r, c); })) break;
  return v;
}

// The reference head: the last number of the reference point's line.
double refHead(const Model& m) { return std::atof(m.body[1].substr(m.body[1].rfind(' ') + 1).c_str()); }

std::string polygonKey(const Model& m, char c) { return std::string(1, c) + std::to_string(polygonCount(m) + 1); }

}  // namespace

// Two or three layers, each under an aquitard that is leaky where a VAREL or an area element
// says so; wells screened in a lower layer, a multi-aquifer well, a head well below. CHECK is
// asked in a random layer.
void addLayers(Model& m, Rng& r) {
  std::vector<std::string> wells;
  if (m.layers == 1) {
    m.layers = 2 + (r.pick(3) == 0 ? 1 : 0);
    // The first layer confined: over a leaky VAREL an unconfined one takes more than SOLV's
    // three iterations, and ITERATE then stops on a repeated solution with the VAREL's
    // condition missed (seed 5).
    if (m.drawnUnconfined) {
      m.thick = std::round(r.uni(5, 20));
      m.base = std::round(r.uni(-60, -25));
      for (std::string& l : m.aquifer) {
        if (l.rfind("THIC ", 0) == 0) l = "THIC " + num(m.thick);
        if (l.rfind("BASE ", 0) == 0) l = "BASE " + num(m.base);
      }
    }
    double top = m.base;
    std::vector<std::string> aq, ref;
    for (int l = 2; l <= m.layers; ++l) {
      const double thick = std::round(r.uni(5, 20)), base = top - std::round(r.uni(2, 10)) - thick;
      aq.insert(aq.end(), {"LAYE " + std::to_string(l), "PERM " + num(std::round(r.uni(5, 50))),
                           "THIC " + num(thick), "BASE " + num(base), "PORO " + num(m.poro)});
      ref.insert(ref.end(), {"LAYE " + std::to_string(l), "REFE", m.body[1], "RETU"});
      m.lowerLayers.push_back({base, thick});
      top = base;
    }
    aq.push_back("LAYE 1");
    ref.push_back("LAYE 1");
    // After the first layer's values, before any polygon's: a polygon chosen by POLY stays
    // chosen, and a layer's PERM of one value is then refused (seed 1007).
    m.aquifer.insert(m.aquifer.begin() + 4, aq.begin(), aq.end());
    m.body.insert(m.body.end(), ref.begin(), ref.end());
    // The leaky part of each aquitard: a VAREL polygon with resistivities at a few points, or
    // an area element of one resistance.
    for (int bed = 1; bed < m.layers; ++bed) {
      const std::string layer = "LAYE " + std::to_string(bed);
      if (r.coin()) {
        const std::string key = polygonKey(m, 'L');
        const auto c = addVarelPolygon(m, r, key, 200, 600);
        // The aquitard's resistivity over the polygon at a few points; the VAREL's own points
        // take it from there or give their own.
        // Points within 30 m of its middle, inside it and apart (see freshPoint).
        const Pt in = inside(c);
        std::vector<Pt> data, control;
        auto near = [&](std::vector<Pt>& taken) {
          const auto p = freshPoint(c, taken, [&] { return Pt{std::round(in.x + r.uni(-30, 30)), std::round(in.y + r.uni(-30, 30))}; });
          return pt(p.value_or(in));  // the middle only if 50 draws missed (a polygon 160 m across)
        };
        std::vector<std::string> b = {"ATAR", layer, "POLY " + key, "LRES"};
        for (int k = 0; k < 1 + r.pick(3); ++k) b.push_back(near(data) + " " + num(std::round(r.uni(50, 2000))));
        b.insert(b.end(), {"LAYE 1", "RETU", "VARE", layer, "POLY " + key, "LEAK"});
        for (int k = 0; k < 1 + r.pick(3); ++k)
          b.push_back(near(control) + (r.coin() ? " " + num(std::round(r.uni(50, 2000))) : ""));
        b.insert(b.end(), {"LAYE 1", "RETU"});
        m.body.insert(m.body.end(), b.begin(), b.end());
        addFeaturesOf(m, c);
      } else {
        const auto c = randomShape(r, 200, 700, true);
        // A corner to a line: moved far, the four on one line pass its 80 columns.
        m.body.insert(m.body.end(), {"AREL", layer, "LEAK"});
        for (const Pt& p : typed(c)) m.body.push_back(pt(p));
        m.body.insert(m.body.end(), {num(std::round(r.uni(50, 2000))), "LAYE 1", "RETU"});
        addFeaturesOf(m, c);
      }
    }
  }
  // Wells: discharge wells in a lower layer, a multi-aquifer well from layer 1 down, a head well
  // below.
  m.body.push_back("WELL");
  const int lower = 2 + r.pick(m.layers - 1);
  m.body.insert(m.body.end(), {"LAYE " + std::to_string(lower), "GIVE"});
  for (int k = 0; k < 1 + r.pick(2); ++k) {
    const Pt p = randomPoint(r);
    m.body.push_back(pt(p) + " " + num(std::round(r.uni(50, 400))) + " 0.3");
    m.avoid.push_back(p);
    m.features.push_back({p.x + 1, p.y});
  }
  if (r.coin()) {
    const Pt p = randomPoint(r);
    m.body.insert(m.body.end(), {"LAYE 1", "MULT " + std::to_string(m.layers),
                                 pt(p) + " " + num(std::round(r.uni(50, 400))) + " 0.3"});
    m.avoid.push_back(p);
    m.given.push_back({p});
    m.features.push_back({p.x + 1, p.y});
  }
  if (r.coin()) {
    const Pt p = randomPoint(r);
    const double head = std::round(r.uni(10, 30));
    m.body.insert(m.body.end(), {"LAYE " + std::to_string(lower), "HEAD", pt(p) + " " + num(head) + " 0.3"});
    m.avoid.push_back(p);
    m.features.push_back({p.x + 0.3, p.y});
    m.headWells.push_back({p, 0.3, head, lower});
  }
  m.body.insert(m.body.end(), {"LAYE 1", "RETU"});
  m.checkLayer = 1 + r.pick(m.layers);
}

// Double-root elements of every kind but the canal: cracks, leaky walls, drains and impermeable
// walls, at 2 to 6 control points, some with poles at their ends.
void addDoubleRootKinds(Model& m, Rng& r) {
  const int cont = 2 + r.pick(5);
  // POLE holds for every later element of the module and cannot be unset: a block with poles
  // goes after every other element (Model::late), so that the order of families keeps them
  // where they are.
  const bool poles = cont >= 3 && r.coin();
  std::vector<std::string>& body = poles ? m.late : m.body;
  body.insert(body.end(), {"DROO", "CONT " + std::to_string(cont)});
  if (poles) body.push_back("POLE 2 1");
  std::vector<std::string> lines;
  for (const auto& s : apartSegments(r, 1 + r.pick(3), 60, 300)) {
    const int kind = r.pick(4);
    const std::string e = ends(m, s);
    if (kind == 1 || kind == 3) m.walls.push_back({s});
    if (kind == 1 || kind == 3) {
      // A leaky or impermeable wall: the head jumps across it, so its middle is probed 10 cm
      // off it on either side (see addStringPoint).
      const auto& [a, b] = s;
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      const Pt n{-(b.y - a.y) / len * 0.1, (b.x - a.x) / len * 0.1}, mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      m.features.back() = {mid.x + n.x, mid.y + n.y};
      m.features.push_back({mid.x - n.x, mid.y - n.y});
    }
    switch (kind) {
      case 0:
        lines.insert(lines.end(), {"CRAC", e + " " + num(std::round(r.uni(50, 2000))) + " " +
                                               num(std::round(r.uni(1, 10)) * 0.1) + " 0.3"});
        break;
      case 1:
        lines.insert(lines.end(), {"LEAK", e + " " + num(std::round(r.uni(1, 40)) * 0.5) + " " +
                                               num(std::round(r.uni(1, 10)) * 0.1) + " 0.3"});
        break;
      case 2: lines.insert(lines.end(), {"DRAI", e}); break;
      default: lines.insert(lines.end(), {"IMPE", e}); break;
    }
  }
  typedBlock(body, lines, 2);
  body.push_back("RETU");
}

// Line-sinks of resistance and of multi-resistance (a resistance below and another above a
// separating head).
void addLineResistance(Model& m, Rng& r) {
  m.body.push_back("LINE");
  std::vector<std::string> lines;
  for (const auto& s : apartSegments(r, 1 + r.pick(3), 50, 300)) {
    const std::string e = ends(m, s);
    const double width = std::round(r.uni(1, 5));
    if (r.coin()) {
      const double head = std::round(r.uni(10, 30));
      lines.insert(lines.end(), {"RESI", e + " " + num(std::round(r.uni(1, 40)) * 0.5) + " " +
                                             num(head) + " " + num(width)});
    } else {
      // The resistance switches where the head at the line-sink passes the separating head:
      // with that head near the aquifer's, neither resistance may hold (the one gives a head
      // past the separating head, the other one short of it) and the iteration swings between
      // them (seed 29: 25.96 and 26.45 about 26). The separating head lies under or over every
      // head of these models.
      const double head = std::round(r.uni(10, 30));
      const double sep = r.coin() ? -std::round(r.uni(5, 10)) : std::round(r.uni(60, 70));
      lines.insert(lines.end(), {"MRES", e + " " + num(std::round(r.uni(1, 20)) * 0.5) + " " +
                                             num(std::round(r.uni(1, 40)) * 0.5) + " " + num(sep) +
                                             " " + num(head) + " " + num(width)});
    }
  }
  typedBlock(m.body, lines, 2);
  m.body.push_back("RETU");
}

// An area element of resistance: a given head under a resistance over four corners.
void addArelResistance(Model& m, Rng& r) {
  const auto c = randomShape(r, 60, 300, true);
  m.body.insert(m.body.end(), {"AREL", "RESI"});
  for (const Pt& p : typed(c)) m.body.push_back(pt(p));  // a corner to a line (see addArelMres)
  m.body.insert(m.body.end(), {num(std::round(r.uni(5, 500))) + " " + num(std::round(r.uni(10, 30))), "RETU"});
  addFeaturesOf(m, c);
}

// Line elements that cross or meet in a T: discharge line-sinks, head line-sinks of one head
// or canals of one head (where the conditions meet, they must agree). The crossing lies off
// the line-sinks' middles, where their control points are. Canals may also cross at their
// middles, where those of an odd number of control points share one.
void addCrossing(Model& m, Rng& r) {
  const int kind = r.pick(3);
  const Pt x = randomPoint(r, 600);
  const double head = std::round(r.uni(10, 30));
  std::vector<std::pair<Pt, Pt>> lines;
  const double a0 = r.uni(0, M_PI);
  const bool middles = kind == 2 && r.pick(3) == 0;
  for (int k = 0; k < 2 + r.pick(2); ++k) {
    const double ang = a0 + k * r.uni(0.4, 1.2), len = std::round(r.uni(100, 300));
    if (middles) {
      const Pt h{std::round(0.5 * len * std::cos(ang)), std::round(0.5 * len * std::sin(ang))};
      lines.push_back({{x.x - h.x, x.y - h.y}, {x.x + h.x, x.y + h.y}});
      continue;
    }
    // The crossing at 15 to 40 % or 60 to 85 % of the length, or at an end (a T).
    const bool tee = k > 0 && r.pick(3) == 0;
    const double t = tee ? 0 : (r.coin() ? r.uni(0.15, 0.4) : r.uni(0.6, 0.85));
    const Pt a{std::round(x.x - t * len * std::cos(ang)), std::round(x.y - t * len * std::sin(ang))};
    const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
    lines.push_back({tee ? x : a, b});
  }
  m.features.push_back(x);
  if (middles) m.sharedPoints.push_back({x, head});
  for (const auto& s : lines) {
    if (kind == 0) m.given.push_back(along(s));
    else m.headLines.push_back({{s}, head});
  }
  std::vector<std::string> out;
  if (kind == 2) {
    m.body.insert(m.body.end(), {"DROO", "CONT " + std::to_string(middles ? 3 + 2 * r.pick(2) : 3 + r.pick(3))});
    for (const auto& s : lines) out.insert(out.end(), {"CANA", ends(m, s) + " " + num(head)});
    typedBlock(m.body, out, 2);
  } else {
    m.body.insert(m.body.end(), {"LINE", kind == 0 ? "GIVE" : "HEAD"});
    for (const auto& s : lines)
      out.push_back(ends(m, s) + " " + (kind == 0 ? num(std::round(r.uni(-10, 20)) * 0.05) : num(head)));
    typedBlock(m.body, out, 1);
  }
  m.body.push_back("RETU");
}

// Rain on an ellipse (one per model) and ponds: discs of a given extraction or recharge.
void addRain(Model& m, Rng& r) {
  m.body.push_back("GIVE");
  if (!m.rain) {
    m.rain = true;
    const Pt c = randomPoint(r, 500);
    const double a = std::round(r.uni(100, 500)), b = std::round(r.uni(100, 500));
    const double ang = std::round(r.uni(0, 180));
    m.body.push_back("RAIN " + num(std::round(r.uni(1, 10)) * 1e-5) + " " + pt(c) + " " + num(a) +
                     " " + num(b) + " " + angle(ang));
    const double t = ang * M_PI / 180;
    m.given.push_back(ellipse(c, a, b, t));
    for (int k = 0; k < 4; ++k) {  // the ellipse's ends, where the rain stops
      const double u = k * M_PI / 2, ex = a * std::cos(u), ey = b * std::sin(u);
      m.features.push_back({c.x + ex * std::cos(t) - ey * std::sin(t), c.y + ex * std::sin(t) + ey * std::cos(t)});
    }
  }
  for (int k = 0; k < 1 + r.pick(2); ++k) {
    const Pt c = randomPoint(r);
    const double rad = std::round(r.uni(10, 100));
    m.body.push_back("POND " + pt(c) + " " + num(rad) + " " + num(std::round(r.uni(-10, 10)) * 2e-4));
    m.features.insert(m.features.end(), {c, {c.x + rad, c.y}, {c.x, c.y - rad}});
    m.given.push_back(ellipse(c, rad, rad, 0));
  }
  m.body.push_back("RETU");
}

// A closed curvilinear string round an ellipse, of a head, leaky, resistance or impermeable
// condition.
void addClosedString(Model& m, Rng& r) {
  const Pt c = randomPoint(r, 500);
  const double ra = r.uni(60, 250), rb = ra * r.uni(0.6, 1.0), t0 = r.uni(0, 2 * M_PI);
  const double tilt = r.uni(0, M_PI);
  const int n = 4 + r.pick(3);
  auto at = [&](double t) {
    const double u = t0 + 2 * M_PI * t, ex = ra * std::cos(u), ey = rb * std::sin(u);
    return Pt{c.x + ex * std::cos(tilt) - ey * std::sin(tilt), c.y + ex * std::sin(tilt) + ey * std::cos(tilt)};
  };
  const std::string key = "C" + std::to_string(m.features.size());
  int kind = r.pick(4);
  // A resistance ring in an unconfined aquifer converges slower than SOLV's three iterations
  // (seed 17597: 0.14 of the mean inflow at the third), as an open one does (addOpenKinds): a
  // leaky ring in its place.
  if (m.drawnUnconfined && kind == 2) kind = 1;
  const bool wall = kind == 1 || kind == 3;  // leaky or impermeable (see addStringPoint)
  const std::size_t segs0 = m.segs.size();
  addString(m, "CLOS", key, at, n, gXf.reverse);
  const std::vector<std::pair<Pt, Pt>> chords(m.segs.begin() + static_cast<long>(segs0), m.segs.end());
  m.closed.push_back({chords, wall});
  for (int k = 0; k < n; ++k) {
    addStringPoint(m, c, at(static_cast<double>(k) / n), wall);
    addStringPoint(m, c, at((k + 0.5) / n), wall);
  }
  m.body.insert(m.body.end(), {"CURE", "LAYE 1", "STRI " + key});
  const std::string start = pt(at(0)) + " ";
  switch (kind) {
    case 0: {
      const double head = std::round(r.uni(10, 30));
      m.body.insert(m.body.end(), {"HEAD", "boundary condition", start + num(head) + " 1"});
      m.headLines.push_back({chords, head});
      break;
    }
    case 1:
      m.body.insert(m.body.end(), {"LEAK", "boundary condition",
                                   start + num(std::round(r.uni(1, 40)) * 0.5) + " 1 0.3"});
      break;
    case 2:
      m.body.insert(m.body.end(), {"RESI", "boundary condition",
                                   start + num(std::round(r.uni(1, 40)) * 0.5) + " " +
                                       num(std::round(r.uni(10, 30))) + " 1"});
      break;
    default: {
      m.body.insert(m.body.end(), {"IMPE", "boundary condition", start + "1"});
      // The outline along each segment's parabola (see addString), 64 points a segment: within
      // a millimetre of the element.
      std::vector<Pt> outline;
      for (int k = 0; k < n; ++k) {
        const Pt p0 = at(static_cast<double>(k) / n), t = at((k + 0.5) / n), p2 = at((k + 1.0) / n);
        for (int j = 0; j < 64; ++j) {
          const double u = j / 64.0;
          outline.push_back({(1 - u) * (1 - u) * p0.x + 2 * u * (1 - u) * t.x + u * u * p2.x,
                             (1 - u) * (1 - u) * p0.y + 2 * u * (1 - u) * t.y + u * u * p2.y});
        }
      }
      m.sealed.push_back(outline);
      break;
    }
  }
  m.body.insert(m.body.end(), {"return", "RETU"});
}

// VAREL polygons of resistance (with their own resistivity and head, or the aquitard's
// resistivity and fixed head over a polygon of their own) and of a strength given at several
// points.
void addVarelKinds(Model& m, Rng& r) {
  const std::string key = polygonKey(m, 'W');
  const auto c = addVarelPolygon(m, r, key, 100, 400);
  addFeaturesOf(m, c);
  // Points spread over the polygon: towards a corner from the middle, inside it, the VAREL's
  // own points apart (see freshPoint).
  std::vector<Pt> data, control;
  auto near = [&](std::vector<Pt>& taken) { return freshPoint(c, taken, [&] { return towardsVertex(r, c); }); };
  const int kind = r.pick(3);
  // Heads 3 to 8 m off the reference head, or at it (nil leakage, which the solve's check of
  // the leakage relative to its mean must still accept).
  auto head = [&]() {
    return num(refHead(m) + (r.pick(5) == 0 ? 0.0 : (r.coin() ? 1 : -1) * std::round(r.uni(3, 8))));
  };
  if (kind == 2) {  // FHEAD: the aquitard's data over the polygon
    const Pt res = near(data).value_or(inside(c)), fixed = near(data).value_or(inside(c));
    m.body.insert(m.body.end(), {"ATAR", "POLY " + key, "RRES", pt(res) + " " + num(std::round(r.uni(20, 500))),
                                 "FHEA", pt(fixed) + " " + head(), "RETU"});
  }
  m.body.insert(m.body.end(), {"VARE", "POLY " + key, kind == 1 ? "GIVE" : "RESI"});
  if (kind == 1) m.given.push_back(c);
  for (int k = 0; k < 2 + r.pick(2); ++k) {
    const auto fresh = near(control);
    if (!fresh) break;
    const Pt p = *fresh;
    if (kind == 0) m.body.push_back(pt(p) + " " + num(std::round(r.uni(20, 500))) + " " + head());
    else if (kind == 1) m.body.push_back(pt(p) + " " + num(std::round(r.uni(-30, 30)) * 1e-4));
    else m.body.push_back(pt(p));
  }
  m.body.push_back("RETU");
}

namespace {

// A polygon key the VAREL's keyed lines can name: a line that starts with a letter is read as a
// command, so the key starts with a slash.
std::string lineKey(const Model& m, char c) { return "/" + polygonKey(m, c); }

// A separating head under or over every head of these models: the tables and the element's
// two resistances then hold one branch throughout (see addLineResistance).
double farHead(Rng& r) { return r.coin() ? -std::round(r.uni(5, 10)) : std::round(r.uni(60, 70)); }

// Lines "value separating-head" of an aquitard table, one or two levels, separating heads
// rising; both on one side of the heads.
void tableLevels(std::vector<std::string>& b, Rng& r, double lo, double hi) {
  const int n = 1 + r.pick(2);
  double sep = farHead(r);
  for (int k = 0; k < n; ++k, sep += std::round(r.uni(1, 5)))
    b.push_back(num(std::round(r.uni(lo, hi))) + " " + num(sep));
  b.push_back("RETU");
}

}  // namespace

// A VAREL polygon of multi-resistance: resistivity and head from the aquitard's tables over
// the polygon, its points typed after POLY or as keyed lines of MRES POLY.
void addVarelMres(Model& m, Rng& r) {
  const std::string key = lineKey(m, 'M');
  const auto c = addVarelPolygon(m, r, key, 100, 400);
  addFeaturesOf(m, c);
  std::vector<std::string> b = {"ATAR", "POLY " + key, "MRES"};
  for (const Pt& p : distinctTowards(r, c, 1 + r.pick(2))) {
    b.push_back(pt(p));
    tableLevels(b, r, 20, 500);
  }
  // Heads 3 to 8 m over or under the reference head (see addVarelKinds).
  const double ref = refHead(m), side = r.coin() ? 1 : -1;
  b.push_back("MFHE");
  for (const Pt& p : distinctTowards(r, c, 1 + r.pick(2))) {
    b.push_back(pt(p));
    tableLevels(b, r, std::min(ref + 3 * side, ref + 8 * side), std::max(ref + 3 * side, ref + 8 * side));
  }
  b.push_back("RETU");
  m.body.insert(m.body.end(), b.begin(), b.end());
  const bool keyed = r.coin();
  m.body.push_back("VARE");
  m.body.push_back(keyed ? "MRES POLY" : "POLY " + key);
  if (!keyed) m.body.push_back("MRES");
  std::vector<std::string> lines;
  for (const Pt& p : distinctTowards(r, c, 2 + r.pick(2))) lines.push_back((keyed ? key + " " : "") + pt(p));
  typedBlock(m.body, lines, 1);
  m.body.push_back("RETU");
}

// VAREL strengths given on whole polygons (GIVE POLY): keyed lines over one or two polygons
// apart, two or three points each.
void addVarelGivenPoly(Model& m, Rng& r) {
  std::vector<std::vector<Pt>> shapes{randomShape(r, 80, 400)};
  if (r.coin()) {
    auto box = [](const std::vector<Pt>& c) {
      Rect b{c[0].x, c[0].y, c[0].x, c[0].y};
      for (const Pt& p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
      return b;
    };
    for (int tries = 0; tries < 20; ++tries) {
      auto c = randomShape(r, 80, 400);
      const Rect a = box(shapes[0]), b = box(c);
      if (b.x0 > a.x1 + 20 || a.x0 > b.x1 + 20 || b.y0 > a.y1 + 20 || a.y0 > b.y1 + 20) {
        shapes.push_back(c);
        break;
      }
    }
  }
  m.varel = true;
  std::vector<std::vector<std::string>> blocks;
  for (const auto& c : shapes) {
    const std::string key = lineKey(m, 'G');
    addPolygon(m, key, c);
    addFeaturesOf(m, c);
    m.given.push_back(c);
    std::vector<std::string> lines;
    for (const Pt& p : distinctTowards(r, c, 2 + r.pick(2)))
      lines.push_back(key + " " + pt(p) + " " + num(std::round(r.uni(-30, 30)) * 1e-4));
    blocks.push_back(lines);
  }
  if (gXf.reorder) std::reverse(blocks.begin(), blocks.end());
  m.body.insert(m.body.end(), {"VARE", "GIVE POLY"});
  for (const auto& lines : blocks) typedBlock(m.body, lines, 1);
  m.body.push_back("RETU");
}

// An area element of multi-resistance: two resistances and heads about a separating head under
// or over every head (see addLineResistance).
void addArelMres(Model& m, Rng& r) {
  const auto c = randomShape(r, 60, 300, true);
  // A corner to a line: moved far, the nine numbers on one line pass its 80 columns (seed 3192).
  m.body.insert(m.body.end(), {"AREL", "MRES"});
  for (const Pt& p : typed(c)) m.body.push_back(pt(p));
  m.body.push_back(num(std::round(r.uni(5, 500))) + " " + num(std::round(r.uni(5, 500))) + " " + num(farHead(r)) +
                   " " + num(std::round(r.uni(10, 30))) + " " + num(std::round(r.uni(10, 30))));
  m.body.push_back("RETU");
  addFeaturesOf(m, c);
}

// An open curvilinear string of any kind but head: leaky, impermeable, crack, drain, drain of a
// total discharge, given discharge, given left discharge, resistance or multi-resistance.
void addOpenKinds(Model& m, Rng& r) {
  static const char* const kKinds[] = {"LEAK", "IMPE", "CRAC", "DRAI", "QDRA", "GIVE", "LDIS", "RESI", "MRES"};
  std::string kind = kKinds[r.pick(9)];
  // Resistance strings only in a confined aquifer: in an unconfined one their inflow takes more
  // than SOLV's three iterations to meet its check (seed 3191: 0.37, 0.43, 0.19 of the mean
  // inflow, met at the sixth). Decided on the aquifer as drawn (see Model::drawnUnconfined).
  if (m.drawnUnconfined && (kind == "RESI" || kind == "MRES")) kind = kKinds[r.pick(7)];
  const Arc arc = randomArc(r);
  const int n = arc.n;
  auto at = [&](double t) { return arc.at(t); };
  // A left discharge names a side: typed the other way round, the string keeps its left on
  // the same side only where the model is mirrored too.
  const bool rev = kind == "LDIS" ? gXf.mirror : gXf.reverse;
  const bool wall = kind == "LEAK" || kind == "IMPE" || kind == "LDIS";  // see addStringPoint
  const std::string key = "O" + std::to_string(m.features.size());
  const std::size_t segs0 = m.segs.size();
  addString(m, "OPEN", key, at, n, rev);
  if (wall) m.walls.emplace_back(m.segs.begin() + static_cast<long>(segs0), m.segs.end());
  if (kind == "DRAI" || kind == "QDRA") m.drain = true;
  if (kind == "LDIS") m.leftDischarge = true;
  if (kind == "GIVE" || kind == "QDRA")
    for (int k = 0; k < 8 * n; ++k) m.given.push_back(along({at(k / (8.0 * n)), at((k + 1) / (8.0 * n))}));
  for (int k = 0; k < n; ++k) addStringPoint(m, arc.c, at((k + 0.5) / n), wall);
  // The tips: where a wall ends its head jump closes.
  m.features.insert(m.features.end(), {at(0), at(1)});
  for (int k = 1; k < n; ++k) addStringPoint(m, arc.c, at(static_cast<double>(k) / n), wall);
  m.body.insert(m.body.end(), {"CURE", "LAYE 1", "STRI " + key});
  auto res = [&]() { return num(std::round(r.uni(1, 40)) * 0.5); };
  // Heads 3 to 8 m off the reference head: at the aquifer's head the string takes nothing and
  // the solve's check of its inflow, relative to the mean, cannot be met (seed 48: the solution
  // repeats itself; see addVarelKinds).
  auto head = [&]() { return num(refHead(m) + (r.coin() ? 1 : -1) * std::round(r.uni(3, 8))); };
  std::string values;
  if (kind == "LEAK") values = res() + " 1 0.3";
  else if (kind == "CRAC") values = num(std::round(r.uni(50, 2000))) + " 1 0.3";
  else if (kind == "GIVE") values = num(std::round(r.uni(-10, 20)) * 0.05) + " 1";
  else if (kind == "LDIS") values = num(std::round(r.uni(-10, 10)) * 0.02) + " 1";
  else if (kind == "RESI") values = res() + " " + head() + " 1";
  else if (kind == "MRES") values = res() + " " + res() + " " + num(farHead(r)) + " " + head() + " 1";
  else values = "1";
  m.body.push_back(kind == "QDRA" ? "QDRA " + num(std::round(r.uni(20, 200))) : kind);
  m.body.insert(m.body.end(), {"boundary condition", pt(at(0)) + " " + values, "return", "RETU"});
}

// A well-area element: a given well in layer 1 whose leakage through the top (boundary 1, its
// resistance given or the aquitard's over the polygon) is spread over a polygon round it
// (APPR: EXAC refuses every polygon, which has more corners than its boundaries hold). The
// leakage factor sqrt(T c) is kept under a fifth of the well's distance to the nearest side, so
// that the reach (4 leakage factors) stays inside the polygon and no leakage is dropped; T is
// taken at its most for the aquifer as drawn (20 m confined, 60 m of saturated thickness
// unconfined), never from THICK (see Model::drawnUnconfined).
void addWellArea(Model& m, Rng& r) {
  const std::string key = polygonKey(m, 'E');
  // A convex polygon of 4 to 7 corners round the well, 700 to 1500 m from it, the well within
  // the model's area.
  const Pt w = randomPoint(r, 600);
  const double rad = r.uni(700, 1500);
  const int n = 4 + r.pick(4);
  std::vector<Pt> c;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * (k + r.uni(0.1, 0.9)) / n, s = rad * r.uni(0.8, 1.0);
    c.push_back({std::round((w.x + s * std::cos(a)) * 100) / 100, std::round((w.y + s * std::sin(a)) * 100) / 100});
  }
  if (r.coin()) std::reverse(c.begin(), c.end());
  addPolygon(m, key, c);
  addFeaturesOf(m, c);
  double side = 1e300;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const Pt &a = c[k], &b = c[(k + 1) % c.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double u = std::clamp(((w.x - a.x) * dx + (w.y - a.y) * dy) / l2, 0.0, 1.0);
    side = std::min(side, std::hypot(w.x - a.x - u * dx, w.y - a.y - u * dy));
  }
  const double lambda = side / 5 * r.uni(0.3, 1.0);
  const double res = std::max(0.01, std::round(lambda * lambda / (m.perm * (m.drawnUnconfined ? 60 : 20)) * 100) / 100);
  const double q = std::round(r.uni(50, 500)), radius = 0.3;
  const std::string well = pt(w) + " " + num(q) + " " + num(radius);
  m.body.insert(m.body.end(), {"WELL", "GIVE", well, "RETU"});
  m.avoid.push_back(w);
  m.given.push_back({w});
  m.features.push_back({w.x + 1, w.y});
  const bool automatic = r.coin();
  if (automatic) m.body.insert(m.body.end(), {"ATAR", "POLY " + key, "RRES", pt(w) + " " + num(res), "RETU"});
  m.body.insert(m.body.end(), {"WARE", "APPR", "POLY " + key, "WELL", well,
                               automatic ? "RESI AUTO" : "RESI " + num(res), "BOUN 1", "RETU", "RETU", "RETU"});
}

// Density points in layer 1 (VARDENS): three to six, sea water to fresh, at elevations within
// the layer as drawn (the top of an unconfined one taken at the reference head).
void addDensity(Model& m, Rng& r) {
  const double top = m.drawnUnconfined ? refHead(m) : m.base + m.thick;
  std::vector<std::string> b;
  std::vector<Pt> taken;
  for (int k = 0; k < 3 + r.pick(4); ++k) {
    const Pt p = randomPoint(r);
    const double z = std::round((m.base + r.uni(0.1, 0.9) * (top - m.base)) * 10) / 10;
    if (std::any_of(taken.begin(), taken.end(), [&](const Pt& q) { return q.x == p.x && q.y == p.y; })) continue;
    taken.push_back(p);
    b.push_back(pt(p) + " " + num(z) + " " + num(std::round(r.uni(1000, 1025))));
    m.features.push_back(p);
  }
  m.body.insert(m.body.end(), {"VDEN", "INPU"});
  typedBlock(m.body, b, 1);
  m.body.push_back("RETU");
}

// A storage VAREL: a polygon of a specific yield over TSOL's one to three steps, its water taken
// or given at a few points at rates of up to 1 mm a day, a rate a step. The steps are set in
// the main menu before it (NSTE, TSTE); the model is solved by SOLV and then TSOL (headScript),
// from SOLV's heads on.
void addVarelStorage(Model& m, Rng& r) {
  const std::string key = polygonKey(m, 'S');
  const auto c = addVarelPolygon(m, r, key, 100, 400);
  addFeaturesOf(m, c);
  m.given.push_back(c);
  const int steps = 1 + r.pick(3);
  m.body.insert(m.body.end(), {"NSTE " + std::to_string(steps), "TSTE " + num(std::round(r.uni(1, 10))),
                               "VARE", "POLY " + key, "STOR"});
  const double sy = std::round(r.uni(0.05, 0.3) * 100) / 100;
  for (const Pt& p : distinctTowards(r, c, 2 + r.pick(2))) {
    m.body.push_back(pt(p));
    for (int k = 0; k <= steps; ++k) m.body.push_back(num(sy) + " " + num(std::round(r.uni(-10, 10)) * 1e-4));
  }
  m.body.push_back("RETU");
}

void addFamily(Model& m, Rng& r, const std::string& f) {
  if (f == "well") addWells(m, r, 1 + r.pick(3));
  else if (f == "twell") addTransientWells(m, r, 1 + r.pick(3));
  else if (f == "linesink") addLineSinks(m, r, 1 + r.pick(3));
  else if (f == "arel") addArel(m, r);
  else if (f == "polygon") addPolygonPerm(m, r);
  else if (f == "curel") addCurvilinear(m, r);
  else if (f == "varel") addVarel(m, r);
  else if (f == "droot") addDoubleRoot(m, r);
  else if (f == "hwell") addHeadWells(m, r, 1 + r.pick(3));
  else if (f == "layers") addLayers(m, r);
  else if (f == "drkinds") addDoubleRootKinds(m, r);
  else if (f == "lineres") addLineResistance(m, r);
  else if (f == "arres") addArelResistance(m, r);
  else if (f == "cross") addCrossing(m, r);
  else if (f == "rain") addRain(m, r);
  else if (f == "closed") addClosedString(m, r);
  else if (f == "varekinds") addVarelKinds(m, r);
  else if (f == "varemres") addVarelMres(m, r);
  else if (f == "varegpoly") addVarelGivenPoly(m, r);
  else if (f == "armres") addArelMres(m, r);
  else if (f == "openkinds") addOpenKinds(m, r);
  else if (f == "warel") addWellArea(m, r);
  else if (f == "vardens") addDensity(m, r);
  else if (f == "varestor") addVarelStorage(m, r);
  else if (f == "twstep") addTransientSteps(m, r, 1 + r.pick(2));
}

}  // namespace diff
