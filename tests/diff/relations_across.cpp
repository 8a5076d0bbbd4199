#include "tests/diff/relations_across.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

// Canals, drains, head and resistance line-sinks, head, drain and resistance strings and area
// elements of resistance.
const std::vector<std::string> kAcrossFamilies = {"canal",   "drain",   "hline",   "lineres",
                                                  "hstring", "dstring", "rstring", "arres"};

namespace {

struct Across {
  Model m;
  Pt a, b, x;          // the element's ends, inside and outside, and where it crosses the side
  double head = 0;     // its head (head and resistance kinds)
  bool common = false;  // a drain: one head it finds, not one given
  std::vector<std::string> whole, cut;  // the element's blocks
};

// The element's blocks from A to B, whole or cut at X.
std::vector<std::string> element(const std::string& f, const Pt& a, const Pt& b, const Pt* x, double head,
                                 double res, double width) {
  std::vector<std::pair<Pt, Pt>> parts;
  if (x) parts = {{a, *x}, {*x, b}};
  else parts = {{a, b}};
  std::vector<std::string> s;
  auto ends = [](const std::pair<Pt, Pt>& p) { return pt(p.first) + " " + pt(p.second); };
  if (f == "canal" || f == "drain") {
    s = {"DROO", "CONT 4"};
    for (const auto& p : parts)
      s.insert(s.end(), {f == "canal" ? "CANA" : "DRAI", ends(p) + (f == "canal" ? " " + num(head) : "")});
    s.push_back("RETU");
  } else if (f == "hline" || f == "lineres") {
    s = {"LINE"};
    for (const auto& p : parts)
      s.insert(s.end(), {f == "hline" ? "HEAD" : "RESI", ends(p) + (f == "hline" ? " " + num(head)
                                                                          : " " + num(res) + " " + num(head) + " " + num(width))});
    s.push_back("RETU");
  } else if (f == "arres") {
    // A rectangle along A-B, WIDTH wide.
    s = {};
    for (const auto& p : parts) {
      const double l = std::hypot(p.second.x - p.first.x, p.second.y - p.first.y);
      const Pt n{-(p.second.y - p.first.y) / l * width / 2, (p.second.x - p.first.x) / l * width / 2};
      s.insert(s.end(), {"AREL", "RESI", pt({p.first.x + n.x, p.first.y + n.y}), pt({p.second.x + n.x, p.second.y + n.y}),
                         pt({p.second.x - n.x, p.second.y - n.y}), pt({p.first.x - n.x, p.first.y - n.y}),
                         num(res) + " " + num(head), "RETU"});
    }
  } else {
    // A string of straight elements, a node at the cut.
    s = {"STRI", "OPEN", "INPU X"};
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const auto& [p, q] = parts[k];
      s.push_back("CU");
      if (k == 0) s.push_back(pt(p));
      s.push_back(pt({(p.x + q.x) / 2, (p.y + q.y) / 2}));
      s.push_back(pt(q));
    }
    std::string kind = f == "hstring" ? "HEAD" : f == "dstring" ? "DRAI" : "RESI";
    std::string values = f == "hstring" ? num(head) + " 1" : f == "dstring" ? "1" : num(res) + " " + num(head) + " 1";
    s.insert(s.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "DOF 4", "STRI X", kind, "boundary condition",
                       pt(a) + " " + values, "return", "RETU"});
  }
  return s;
}

}  // namespace

void acrossSides(Checker& c, Rng& r) {
  const std::string f = c.family();
  Model m = baseModel(r);
  // No uniform flow: baseModel's, if any, is dropped with its block.
  for (std::size_t k = 0; k + 2 < m.body.size(); ++k)
    if (m.body[k] == "GIVE" && m.body[k + 1].rfind("UNIF", 0) == 0) m.body.erase(m.body.begin() + static_cast<long>(k), m.body.begin() + static_cast<long>(k) + 3);
  const double ref = std::atof(m.body[1].substr(m.body[1].rfind(' ') + 1).c_str());
  // A square of its own permeability, a fifth to five times the aquifer's, with the doublets'
  // settings stated.
  const double x0 = std::round(r.uni(-500, 0)), y0 = std::round(r.uni(-500, 0)), side = std::round(r.uni(200, 400));
  addPolygon(m, "Q", corners({x0, y0, x0 + side, y0 + side}));
  const double k1 = std::round(m.perm * std::exp(r.uni(std::log(0.2), std::log(5.0))) * 10) / 10;
  m.aquifer.insert(m.aquifer.end(), {"AUTO ON", "ORDE 6", "OVER 4", "POLY Q", "PERM " + pt({x0 + side / 2, y0 + side / 2}) + " " + num(std::max(k1, 0.5))});
  // The element from inside the square across its west side, off the corners.
  const double yc = y0 + side * r.uni(0.3, 0.7);
  const Pt a{x0 + std::round(r.uni(30, 150)), std::round(yc + r.uni(-60, 60))};
  const Pt b{x0 - std::round(r.uni(30, 150)), std::round(yc + r.uni(-60, 60))};
  const Pt x{x0, a.y + (b.y - a.y) * (a.x - x0) / (a.x - b.x)};
  const double res = std::round(r.uni(1, 40)) * 0.5, width = std::round(r.uni(2, 10));
  m.features.insert(m.features.end(), {a, b, x, {(a.x + x.x) / 2, (a.y + x.y) / 2}, {(b.x + x.x) / 2, (b.y + x.y) / 2}});
  m.segs.push_back({a, b});
  // Points along the element (a metre to either side) and beside the square's side.
  std::vector<Pt> pts;
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  const Pt n{-(b.y - a.y) / l, (b.x - a.x) / l};
  const double off = f == "arres" ? width / 2 + 1 : 1;
  for (int k = 1; k < 20; ++k) {
    const Pt p{a.x + k * (b.x - a.x) / 20, a.y + k * (b.y - a.y) / 20};
    pts.push_back({p.x + off * n.x, p.y + off * n.y});
    pts.push_back({p.x - off * n.x, p.y - off * n.y});
  }
  for (int k = 0; k < 10; ++k) {
    const double y = y0 + side * r.uni(0.05, 0.95);
    pts.push_back({x0 + 0.5, y});
    pts.push_back({x0 - 0.5, y});
  }

  // (a) Nothing flows: every head the reference head.
  {
    Model still = m;
    const std::vector<std::string> e = element(f, a, b, nullptr, ref, res, width);
    still.body.insert(still.body.end(), e.begin(), e.end());
    closeBody(still);
    const std::vector<std::string> script = headScript(still.text(), pts);
    const Run run = c.run(script);
    const std::vector<double> h = readValues(run, pts).h;
    const auto show = [&](std::size_t) { return std::pair{script, std::vector<std::string>{}}; };
    if (!c.compare(pts, h, std::vector<double>(pts.size(), ref), std::vector<double>(pts.size(), 1e-3),
                   "an element across a polygon side where nothing flows", "the reference head", show))
      return;
    // Every condition holds: the condition check names no element (the polygon's sides, whose
    // doublets it measures, included).
    for (const std::string& l : run.out)
      if (l.find("CONDITION MISSED") != std::string::npos) {
        c.report("where nothing flows the condition check says \"" + l + "\"", "model", script);
        return;
      }
  }

  // (b) With a well beside it and its head off the reference: cut at the side against whole.
  const double head = std::round((ref + (r.coin() ? 1 : -1) * r.uni(2, 6)) * 100) / 100;
  const double d = (r.coin() ? 1 : -1) * r.uni(30, 100), t = r.uni(0.2, 0.8);
  const Pt w{std::round((a.x + t * (b.x - a.x) + d * n.x) * 1000) / 1000,
             std::round((a.y + t * (b.y - a.y) + d * n.y) * 1000) / 1000};
  m.body.insert(m.body.end(), {"WELL", "GIVE", pt(w) + " " + num(std::round(r.uni(50, 300))) + " 0.3", "RETU"});
  m.avoid.push_back(w);
  // Drains of DROO hold one head each: cut, they are two drains, another model.
  if (f == "drain") return;
  Model whole = m, cut = m;
  const std::vector<std::string> ew = element(f, a, b, nullptr, head, res, width), ec = element(f, a, b, &x, head, res, width);
  whole.body.insert(whole.body.end(), ew.begin(), ew.end());
  cut.body.insert(cut.body.end(), ec.begin(), ec.end());
  closeBody(whole);
  closeBody(cut);
  // What each form misses of its condition along the element, 200 points: a given head less the
  // heads along it, otherwise the spread of the heads along it.
  std::vector<Pt> along;
  for (int k = 1; k < 200; ++k) along.push_back({a.x + k * (b.x - a.x) / 200, a.y + k * (b.y - a.y) / 200});
  std::vector<Pt> all = pts;
  all.insert(all.end(), along.begin(), along.end());
  const std::vector<std::string> sw = headScript(whole.text(), all), sc = headScript(cut.text(), all);
  // A form whose doublets cannot meet the side's conditions beside the well stops with the
  // core's own message ("THE SOLUTION REPEATS ITSELF ... THEIR ORDER OR CONTROL POINTS LIMIT
  // THEM"): counted, not compared.
  const Run rw = c.runUnchecked(sw), rc = c.runUnchecked(sc);
  for (const Run* run : {&rw, &rc}) {
    const std::string health = run->health();
    if (health.find("REPEATS ITSELF") != std::string::npos) {
      c.skip(1);
      return;
    }
    if (!health.empty()) {
      c.report("run " + health, "model", run == &rw ? sw : sc);
      return;
    }
  }
  const std::vector<double> hw = readValues(rw, all).h, hc = readValues(rc, all).h;
  const bool given = f == "canal" || f == "hline" || f == "hstring";
  auto miss = [&](const std::vector<double>& h) {
    double lo = 1e300, hi = -1e300, most = 0;
    for (std::size_t k = pts.size(); k < h.size(); ++k) {
      if (std::isnan(h[k])) continue;
      lo = std::min(lo, h[k]), hi = std::max(hi, h[k]);
      most = std::max(most, std::fabs(h[k] - head));
    }
    return given ? most : hi - lo;
  };
  // A head string is cut at the side by the solve itself: whole and cut are one model but for
  // the typed node's last digits, which the doublets' grading towards it follows (up to 5e-4 in
  // 40 seeds).
  const double bound = f == "hstring" ? 2e-3 : miss(hw) + miss(hc);
  std::vector<double> bw(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k) bw[k] = bound + 2e-4 + 2e-6 * std::fabs(hw[k]);
  c.compare(pts, std::vector<double>(hc.begin(), hc.begin() + static_cast<long>(pts.size())),
            std::vector<double>(hw.begin(), hw.begin() + static_cast<long>(pts.size())), bw,
            "the element cut at the polygon's side", "the element whole",
            [&](std::size_t) { return std::pair{sc, sw}; });
}

}  // namespace diff
