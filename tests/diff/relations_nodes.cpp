#include "tests/diff/relations_nodes.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

const std::vector<std::string> kNodeFamilies = {"head", "resistance", "wall"};

namespace {

constexpr int kRing = 8;         // points on each circle
constexpr int kPerDecade = 8;    // distances from a node per decade, 1e-5 to 1e-2 of a length
constexpr double kMargin = 0.17;  // radians: how far an element may run off the way to its arc point

double dirOf(const Pt& from, const Pt& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// Distance from a point at unit distance in direction A from a node to a ray leaving it in
// direction T, the ray taken as turned towards the point by kMargin.
double clearOfRay(double a, double t) {
  const double phi = std::fabs(std::remainder(a - t, 2 * M_PI)) - kMargin;
  return phi >= M_PI / 2 ? 1.0 : std::max(0.0, std::sin(phi));
}

}  // namespace

void nodeMeans(Checker& c, Rng& r) {
  Model m = baseModel(r);
  // The nodes of the string: each element's length drawn apart from its neighbour's, turning
  // by up to 100 degrees, or going on in line; a curved element bulging by up to 5%.
  // On one seed in three a string of two tip elements, which meet at its one joint.
  const bool tipJoint = r.pick(3) == 0;
  const int n = tipJoint ? 2 : 2 + r.pick(3);
  std::vector<Pt> node = {{std::round(r.uni(-300, 300)), std::round(r.uni(-300, 300))}};
  std::vector<Pt> arc;
  double heading = r.uni(0, 2 * M_PI);
  for (int k = 0; k < n; ++k) {
    const double len = std::exp(r.uni(std::log(40.0), std::log(400.0)));
    if (k > 0 && r.pick(4) != 0) heading += r.uni(-100, 100) * M_PI / 180;
    const Pt a = node.back();
    const Pt b{a.x + len * std::cos(heading), a.y + len * std::sin(heading)};
    const double bulge = r.uni(-0.05, 0.05) * len;
    arc.push_back({(a.x + b.x) / 2 - bulge * std::sin(heading), (a.y + b.y) / 2 + bulge * std::cos(heading)});
    node.push_back(b);
  }
  // Either end may be a straight tip element (both, where two meet: each then takes the node's
  // own logarithm in its zone, as a curved element does).
  std::vector<bool> tip(static_cast<std::size_t>(n), tipJoint);
  if (!tipJoint) {
    tip[0] = r.pick(2) == 0;
    tip[static_cast<std::size_t>(n - 1)] = r.pick(2) == 0 && !(n == 2 && tip[0]);
  } else {
    // A flow across the string (a gradient of up to 5e-3, as much as keeps the window wet), so
    // that the joint's strengths are large enough for its zone to show: a well 60 m off leaves
    // them below the printed digits.
    const double q = std::min(wetUniformFlow(m), std::round(m.perm * m.thick * 0.5) * 0.01);
    m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(q) + " " + angle(std::round(r.uni(0, 360))), "RETU"});
  }
  for (int k = 0; k < n; ++k)
    if (tip[static_cast<std::size_t>(k)]) arc[k] = {(node[k].x + node[k + 1].x) / 2, (node[k].y + node[k + 1].y) / 2};
  auto mm = [](const Pt& p) { return Pt{std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000}; };
  for (Pt& p : node) p = mm(p);
  for (Pt& p : arc) p = mm(p);
  m.body.insert(m.body.end(), {"STRI", "OPEN", "INPU N"});
  for (int k = 0; k < n; ++k) {
    const bool t = tip[static_cast<std::size_t>(k)];
    m.body.push_back(t ? "TIP" : "CU");
    if (k == 0) m.body.push_back(pt(node[0]));
    if (!t) m.body.push_back(pt(arc[k]));
    m.body.push_back(pt(node[k + 1]));
  }
  m.body.insert(m.body.end(), {"RETURN", "RETU"});
  for (int k = 0; k < n; ++k) {
    m.segs.push_back({node[k], arc[k]});
    m.segs.push_back({arc[k], node[k + 1]});
  }
  m.features.insert(m.features.end(), node.begin(), node.end());
  const double head = std::round(r.uni(10, 30));
  std::string condition;
  if (c.family() == "head") condition = "HEAD";
  else if (c.family() == "resistance") condition = "RESI";
  else condition = "IMPE";
  std::string values = pt(node[0]) + " ";
  if (condition == "HEAD") values += num(head) + " 1";
  else if (condition == "RESI") values += num(std::round(r.uni(1, 20))) + " " + num(head) + " 1";
  else values += "1";
  m.body.insert(m.body.end(), {"CURE", "LAYE 1", "DOF " + std::to_string(2 << r.pick(3)), "STRI N", condition,
                               "boundary condition", values, "return", "RETU"});
  addWells(m, r, 1, 60);
  closeBody(m);

  // Each point with the circle round it: from every joint, at each distance, along the bisector
  // of its bend to either side.
  struct Probe {
    Pt at;
    double radius;
  };
  std::vector<Probe> probes;
  const double offset = r.uni(0, 1);
  // Every node: the joints, along the bisector of the bend to either side; the free ends (the
  // first node of a sink string holds its total discharge's point sink too) straight on and to
  // either side.
  for (int i = 0; i <= n; ++i) {
    std::vector<double> ways;  // the elements leaving node i, as the ways to their arc points
    double shorter = 1e300;
    for (int k : {i - 1, i}) {
      if (k < 0 || k >= n) continue;
      ways.push_back(dirOf(node[i], arc[k]));
      shorter = std::min(shorter, std::hypot(node[k + 1].x - node[k].x, node[k + 1].y - node[k].y));
    }
    std::vector<double> dirs;
    if (ways.size() == 1) {
      dirs = {ways[0] + M_PI, ways[0] + M_PI / 2, ways[0] - M_PI / 2};
    } else {
      const double mid = ways[0] + std::remainder(ways[1] - ways[0], 2 * M_PI) / 2;
      dirs = {mid, mid + M_PI};
    }
    for (double a : dirs) {
      double clear = 1.0;
      for (double t : ways) clear = std::min(clear, clearOfRay(a, t));
      if (clear < 0.05) continue;  // a bend too sharp to keep a circle clear of it
      for (int k = 0; k < 3 * kPerDecade; ++k) {
        const double d = shorter * std::pow(10.0, -5 + (k + offset) / kPerDecade);

        probes.push_back({{node[i].x + d * std::cos(a), node[i].y + d * std::sin(a)}, 0.25 * clear * d});
      }
    }
  }
  std::vector<Pt> asked;
  for (const Probe& p : probes) {
    asked.push_back(p.at);
    for (int j = 0; j < kRing; ++j)
      asked.push_back({p.at.x + p.radius * std::cos(2 * M_PI * j / kRing), p.at.y + p.radius * std::sin(2 * M_PI * j / kRing)});
  }
  std::vector<std::string> script = m.text();
  script.insert(script.end(), {"SOLV", "CHEC"});
  for (const Pt& p : asked) script.push_back("OMEG " + pt(p));
  script.insert(script.end(), {"RETU", "STOP"});
  const Run run = c.run(script);
  if (c.sick()) return;
  // CHECK's potential after each echo of its command.
  std::vector<std::string> echoes;
  for (const Pt& p : asked) echoes.push_back("OMEG " + pt(p));
  const std::vector<double> phi = valuesAfterEchoes(run.out, echoes);

  std::vector<Pt> pts;
  std::vector<double> at, mean, bound;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    const std::size_t b = p * (kRing + 1);
    double sum = 0;
    for (int j = 1; j <= kRing; ++j) sum += phi[b + static_cast<std::size_t>(j)];
    pts.push_back(probes[p].at);
    at.push_back(phi[b]);
    mean.push_back(sum / kRing);
    // The printed digits of each value (six significant), and what the node zone leaves of
    // the elements' slopes there (1.5e-5 of the potential 5 mm from a joint, seed 18).
    bound.push_back(3e-5 * std::fabs(phi[b]) + 1e-3);
  }
  std::ostringstream name;
  name << "the potential near a node of a " << c.family() << " string (OMEG)";
  c.compare(pts, at, mean, bound, name.str(), "its mean on a circle round the point", [&](std::size_t k) {
    std::vector<std::string> s = m.text();
    s.insert(s.end(), {"SOLV", "CHEC", "OMEG " + pt(probes[k].at)});
    const std::size_t b = k * (kRing + 1);
    for (int j = 1; j <= kRing; ++j) s.push_back("OMEG " + pt(asked[b + static_cast<std::size_t>(j)]));
    s.insert(s.end(), {"RETU", "STOP"});
    return std::pair{s, std::vector<std::string>{}};
  });
}

}  // namespace diff
