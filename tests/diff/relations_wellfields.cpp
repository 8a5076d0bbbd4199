#include "tests/diff/relations_wellfields.h"

#include <algorithm>
#include <cmath>

#include "tests/diff/families.h"
#include "tests/diff/relations_polygons.h"

namespace diff {

const std::vector<std::string> kWellFieldFamilies = {"inside", "outside", "both"};

namespace {

// The outline's sides a -> b and their inward normals (the outline counter-clockwise).
struct Side {
  Pt a, b, n;
  double length;
};

std::vector<Side> sidesOf(const std::vector<Pt>& c) {
  std::vector<Side> s;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const Pt& a = c[k];
    const Pt& b = c[(k + 1) % c.size()];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    s.push_back({a, b, {-(b.y - a.y) / l, (b.x - a.x) / l}, l});
  }
  return s;
}

double distToSides(const std::vector<Side>& sides, const Pt& p) {
  double d = 1e300;
  for (const Side& s : sides) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double t = std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (s.length * s.length), 0.0, 1.0);
    d = std::min(d, std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy));
  }
  return d;
}

}  // namespace

void wellFields(Checker& c, Rng& r) {
  // On one seed in four: a field whose grading the room stops solves some 2450 equations in
  // each form, 3 to 5 s of the CI set's time a run.
  if (!c.oneIn("fields", 4)) return;
  // A regular outline of 4 to 8 sides, turned and moved, counter-clockwise.
  const int n = 4 + r.pick(5);
  const double radius = std::round(r.uni(150, 300)), turn = r.uni(0, 2 * M_PI);
  const Pt centre{std::round(r.uni(-200, 200)), std::round(r.uni(-200, 200))};
  std::vector<Pt> poly;
  for (int k = 0; k < n; ++k) {
    const double a = turn + 2 * M_PI * k / n;
    poly.push_back({std::round((centre.x + radius * std::cos(a)) * 100) / 100,
                    std::round((centre.y + radius * std::sin(a)) * 100) / 100});
  }
  const std::vector<Side> sides = sidesOf(poly);
  const double perm = std::round(r.uni(5, 30)), kp = std::round(perm * std::exp(r.uni(std::log(0.2), std::log(5.0))) * 10) / 10;
  const double a = r.uni(0, 2 * M_PI);
  // Confined and deep: the wells leave the heads over the top.
  std::vector<std::string> body = {"REFE", pt({5000 * std::cos(a), 5000 * std::sin(a)}) + " 40", "RETU", "WELL", "GIVE"};
  const int wells = 20 + r.pick(81);
  std::vector<Pt> feet;  // 1 mm either side of the side at each well's foot
  for (int k = 0; k < wells; ++k) {
    const Side& s = sides[static_cast<std::size_t>(r.pick(n))];
    const double t = r.uni(0.05, 0.95);
    const bool in = c.family() == "inside" || (c.family() == "both" && r.coin());
    const double d = (in ? 1 : -1) * std::exp(r.uni(std::log(0.3), std::log(30.0)));
    const Pt foot{s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y)};
    const Pt w{std::round((foot.x + d * s.n.x) * 100) / 100, std::round((foot.y + d * s.n.y) * 100) / 100};
    if (distToSides(sides, w) < 0.25 || insideRing(poly, w) != in) continue;  // by a corner
    const double q = std::round(r.uni(-50, 300));
    body.push_back(pt(w) + " " + num(q == 0 ? 10 : q) + " 0.2");
    if (feet.size() < 40) {
      feet.push_back({foot.x + 0.0005 * s.n.x, foot.y + 0.0005 * s.n.y});
      feet.push_back({foot.x - 0.0005 * s.n.x, foot.y - 0.0005 * s.n.y});
    }
  }
  body.insert(body.end(), {"RETU", "WIND -1000 -1000 1000 1000"});
  // Each side cut into two to four at quarters.
  std::vector<Pt> finer;
  for (const Side& s : sides) {
    finer.push_back(s.a);
    for (int j = 1; j <= 3; ++j)
      if (r.pick(3) != 0) finer.push_back({s.a.x + j * (s.b.x - s.a.x) / 4, s.a.y + j * (s.b.y - s.a.y) / 4});
  }
  auto model = [&](const std::vector<Pt>& outline) {
    std::vector<std::string> s = {"POLY", "INPUT P"};
    for (const Pt& p : outline) s.push_back(pt(p));
    s.insert(s.end(), {"RETU", "AQUI", "PERM " + num(perm), "THIC 20", "BASE -200", "PORO 0.25", "POLY P",
                       "PERM " + pt(centre) + " " + num(kp), "RETU"});
    s.insert(s.end(), body.begin(), body.end());
    return s;
  };
  // Across the sides at random places, and away from them.
  std::vector<Pt> pts;
  for (int k = 0; k < 8; ++k) {
    const Side& s = sides[static_cast<std::size_t>(r.pick(n))];
    const double t = r.uni(0.05, 0.95), off = r.uni(1, 20) * (r.coin() ? 1 : -1);
    pts.push_back({s.a.x + t * (s.b.x - s.a.x) + off * s.n.x, s.a.y + t * (s.b.y - s.a.y) + off * s.n.y});
  }
  pts.push_back(centre);
  pts.push_back({std::round(r.uni(-900, 900)), std::round(r.uni(-900, 900))});
  std::vector<Pt> all = pts;
  all.insert(all.end(), feet.begin(), feet.end());
  const std::vector<std::string> sa = headScript(model(poly), all), sb = headScript(model(finer), all);
  const Run ra = c.run(sa), rb = c.run(sb);
  if (c.sick()) return;
  // Below the limit: the grading keeps to the equations' room, so neither form is refused.
  for (const auto& [run, script] : {std::pair{&ra, &sa}, std::pair{&rb, &sb}})
    for (const std::string& l : run->out)
      if (l.find("WILL EXCEED THE MAXIMUM") != std::string::npos) {
        c.report("a well field of " + std::to_string(wells) + " wells beside the sides refused: " + l, "model", *script);
        return;
      }
  const std::vector<double> ha = readValues(ra, all).h, hb = readValues(rb, all).h;
  compareWithinJumps(c, pts, ha, hb, sa, sb, "a well field beside the sides");
}

}  // namespace diff
