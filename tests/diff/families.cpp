#include "tests/diff/families.h"

#include <algorithm>
#include <cmath>

namespace diff {

const char* const kElementFamilies[9] = {"well",  "twell", "linesink", "arel", "polygon",
                                         "curel", "varel", "droot",    "hwell"};

namespace {

Pt randomPoint(Rng& r, double extent = 800) { return {std::round(r.uni(-extent, extent)),
                                                      std::round(r.uni(-extent, extent))}; }

int polygonCount(const Model& m) {
  int n = 0;
  for (const std::string& l : m.polygons)
    if (l.rfind("INPUT ", 0) == 0) ++n;
  return n;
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

void addWells(Model& m, Rng& r, int n) {
  m.body.push_back("WELL");
  m.body.push_back("GIVE");
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k) {
    const Pt p = randomPoint(r);
    lines.push_back(pt(p) + " " + num(std::round(r.uni(20, 200))) + " 0.3");
    m.avoid.push_back(p);
    m.features.push_back({p.x + 1, p.y});
  }
  typedBlock(m.body, lines, 1);
  m.body.push_back("RETU");
}

void addHeadWells(Model& m, Rng& r, int n, std::vector<std::pair<Pt, double>>* control) {
  m.body.push_back("WELL");
  m.body.push_back("HEAD");
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k) {
    const Pt p{std::round(r.uni(-800, 800) * 1000) / 1000, std::round(r.uni(-800, 800) * 1000) / 1000};
    const double radius = std::round(r.uni(0.1, 1.0) * 1000) / 1000;
    const double head = std::round(r.uni(10, 30) * 100) / 100;
    lines.push_back(pt(p) + " " + num(head) + " " + num(radius));
    m.avoid.push_back(p);
    const Pt rim{p.x + radius, p.y};
    m.features.push_back(rim);
    if (control) control->push_back({rim, head});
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
    m.features.push_back({p.x + 1, p.y});
  }
  m.body.push_back("RETU");
  m.body.push_back("TIME " + num(std::round(r.uni(30, 200))));
}

void addLineSinks(Model& m, Rng& r, int n) {
  m.body.push_back("LINE");
  std::vector<std::string> lines;
  for (int k = 0; k < n; ++k) {
    const Pt a = randomPoint(r);
    const double len = r.uni(50, 300), ang = r.uni(0, 2 * M_PI);
    const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
    const std::string ends = gXf.reverse ? pt(b) + " " + pt(a) : pt(a) + " " + pt(b);
    if (r.coin()) {
      lines.push_back("GIVE");
      lines.push_back(ends + " " + num(std::round(r.uni(-10, 20)) * 0.05));
    } else {
      lines.push_back("HEAD");
      lines.push_back(ends + " " + num(std::round(r.uni(10, 30))));
    }
    m.features.insert(m.features.end(), {a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2}});
    m.segs.push_back({a, b});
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
}

void addPolygonPerm(Model& m, Rng& r) {
  const std::string key = "P" + std::to_string(polygonCount(m) + 1);
  const auto c = randomShape(r, 60, 400);
  addPolygon(m, key, c);
  if (std::find(m.aquifer.begin(), m.aquifer.end(), "AUTO ON") == m.aquifer.end())
    m.aquifer.push_back("AUTO ON");
  m.aquifer.push_back("POLY " + key);
  m.aquifer.push_back("PERM " + pt(inside(c)) + " " + num(std::round(r.uni(1, 100))));
  addFeaturesOf(m, c);
}

void addCurvilinear(Model& m, Rng& r) {
  // An arc of CU segments, head-specified.
  const Pt c = randomPoint(r, 500);
  const double rad = r.uni(80, 300), a0 = r.uni(0, 2 * M_PI), span = r.uni(0.5, 2.5);
  const int n = 2 + r.pick(3);
  m.body.push_back("STRI");
  m.body.push_back("OPEN");
  const std::string key = "S" + std::to_string(m.features.size());
  m.body.push_back("INPU " + key);
  auto at = [&](double t) {
    const double a = a0 + span * t;
    return Pt{c.x + rad * std::cos(a), c.y + rad * std::sin(a)};
  };
  auto typedAt = [&](double t) { return at(gXf.reverse ? 1 - t : t); };
  for (int k = 0; k < n; ++k) {
    m.body.push_back("CU");
    if (k == 0) m.body.push_back(pt(typedAt(0)));
    m.body.push_back(pt(typedAt((k + 0.5) / n)));
    m.body.push_back(pt(typedAt((k + 1.0) / n)));
    m.features.push_back(at(static_cast<double>(k) / n));
    m.features.push_back(at((k + 0.5) / n));
  }
  m.features.push_back(at(1));
  for (int k = 0; k < 8 * n; ++k) m.segs.push_back({at(k / (8.0 * n)), at((k + 1) / (8.0 * n))});
  // The core takes the middle point as a segment's tip, not a point of the arc: the element runs
  // inside it, about as the parabola with the tip as its control point.
  for (int k = 0; k < n; ++k) {
    const Pt p0 = at(static_cast<double>(k) / n), t = at((k + 0.5) / n), p2 = at((k + 1.0) / n);
    auto bez = [&](double u) {
      return Pt{(1 - u) * (1 - u) * p0.x + 2 * u * (1 - u) * t.x + u * u * p2.x,
                (1 - u) * (1 - u) * p0.y + 2 * u * (1 - u) * t.y + u * u * p2.y};
    };
    for (int j = 0; j < 8; ++j) m.segs.push_back({bez(j / 8.0), bez((j + 1) / 8.0)});
  }
  m.body.push_back("RETURN");
  m.body.push_back("RETU");
  m.body.insert(m.body.end(), {"CURE", "LAYE 1", "STRI " + key, "HEAD", "boundary condition",
                               pt(at(0)) + " " + num(std::round(r.uni(10, 30))) + " 1", "return",
                               "RETU"});
}

void addVarel(Model& m, Rng& r) {
  const std::string key = "V" + std::to_string(polygonCount(m) + 1);
  const auto c = randomShape(r, 80, 400);
  addPolygon(m, key, c);
  m.body.insert(m.body.end(), {"VARE", "POLY " + key, "GIVE CONS",
                               pt(inside(c)) + " " + num(std::round(r.uni(-30, 30)) * 1e-4),
                               "RETU"});
  addFeaturesOf(m, c);
}

void addDoubleRoot(Model& m, Rng& r) {
  const Pt a = randomPoint(r);
  const double len = r.uni(60, 300), ang = r.uni(0, 2 * M_PI);
  const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
  const std::string ends = gXf.reverse ? pt(b) + " " + pt(a) : pt(a) + " " + pt(b);
  m.body.insert(m.body.end(), {"DROO", "CONT 4", "CANA", ends + " " + num(std::round(r.uni(10, 30))), "RETU"});
  m.features.insert(m.features.end(), {a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2}});
  m.segs.push_back({a, b});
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
}

}  // namespace diff
