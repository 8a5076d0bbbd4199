#include "tests/diff/relations_across.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

// Canals, drains, head and resistance line-sinks, head, drain and resistance strings, a head
// string's arc and area elements of resistance.
const std::vector<std::string> kAcrossFamilies = {"canal",   "drain",   "hline",   "lineres", "hstring",
                                                  "harc",    "dstring", "rstring", "arres"};

namespace {

using C = std::complex<double>;

C z(const Pt& p) { return {p.x, p.y}; }
Pt p(const C& z) { return {z.real(), z.imag()}; }

// An arc of a string from A to B with its tip (where the tangents at its ends meet), as the
// strings take it: where Z + g (Z^2 - 1) is real, Z local to the chord, g = -conj(tip)/2.
struct Arc {
  Pt a, b, tip;
  C local(const C& w) const { return (2.0 * w - z(a) - z(b)) / (z(b) - z(a)); }
  C global(const C& w) const { return ((z(b) - z(a)) * w + z(a) + z(b)) / 2.0; }
  C g() const { return -std::conj(local(z(tip))) / 2.0; }
  // The point where Z + g (Z^2 - 1) = t, -1 <= t <= 1: the root of the chord's side.
  Pt at(double t) const {
    const C gg = g();
    return p(global(2.0 * (gg + t) / (1.0 + std::sqrt(1.0 + 4.0 * gg * (gg + t)))));
  }
  // The tips of the two halves at X (a point of the arc), each on the arc as the whole one:
  // in a half's own chord coordinates W (Z = h W + c) the arc is k (W + b (W^2 - 1)) plus a real
  // constant, k = h (1 + 2 g c) real, b = g h^2 / k, and the half's tip is -2 conj(b).
  std::pair<Pt, Pt> halves(const Pt& x) const {
    const C gg = g(), zx = local(z(x));
    const C ends[2][2] = {{-1.0, zx}, {zx, 1.0}};
    const Pt nodes[2][2] = {{a, x}, {x, b}};
    Pt tips[2];
    for (int h = 0; h < 2; ++h) {
      const C scale = 0.5 * (ends[h][1] - ends[h][0]), shift = 0.5 * (ends[h][1] + ends[h][0]);
      const double k = (scale * (1.0 + 2.0 * gg * shift)).real();
      const C bb = gg * scale * scale / k;
      const Arc half{nodes[h][0], nodes[h][1], {}};
      tips[h] = p(half.global(-2.0 * std::conj(bb)));
    }
    return {tips[0], tips[1]};
  }
};

struct Across {
  Model m;
  Pt a, b, x;          // the element's ends, inside and outside, and where it crosses the side
  double head = 0;     // its head (head and resistance kinds)
  bool common = false;  // a drain: one head it finds, not one given
  std::vector<std::string> whole, cut;  // the element's blocks
};

// The element's blocks from A to B, whole or cut at X.
std::vector<std::string> element(const std::string& f, const Pt& a, const Pt& b, const Pt* x, double head,
                                 double res, double width, const Arc* arc = nullptr) {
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
    // A string of straight elements or an arc (its tip given), a node at the cut: an arc's
    // halves lie on it.
    s = {"STRI", "OPEN", "INPU X"};
    std::vector<Pt> tips;
    if (arc && x) {
      const auto [t1, t2] = arc->halves(*x);
      tips = {t1, t2};
    } else if (arc) {
      tips = {arc->tip};
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const auto& [p, q] = parts[k];
      s.push_back("CU");
      if (k == 0) s.push_back(pt(p));
      s.push_back(pt(tips.empty() ? Pt{(p.x + q.x) / 2, (p.y + q.y) / 2} : tips[k]));
      s.push_back(pt(q));
    }
    const bool headKind = f == "hstring" || f == "harc";
    std::string kind = headKind ? "HEAD" : f == "dstring" ? "DRAI" : "RESI";
    std::string values = headKind ? num(head) + " 1" : f == "dstring" ? "1" : num(res) + " " + num(head) + " 1";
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
  Pt x{x0, a.y + (b.y - a.y) * (a.x - x0) / (a.x - b.x)};
  const double res = std::round(r.uni(1, 40)) * 0.5, width = std::round(r.uni(2, 10));
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  const Pt n{-(b.y - a.y) / l, (b.x - a.x) / l};
  // An arc's tip off the chord's middle by 5 to 15 % of it either way (the arc itself bulges by
  // half that), drawn again while the arc meets the side more than once or near a corner.
  std::optional<Arc> arc;
  double bulge = 0;
  if (f == "harc") {
    for (int tries = 0; tries < 20 && !arc; ++tries) {
      bulge = (r.coin() ? 1 : -1) * r.uni(0.05, 0.15) * l;
      const Arc drawn{a, b, {std::round(((a.x + b.x) / 2 + bulge * n.x) * 100) / 100,
                             std::round(((a.y + b.y) / 2 + bulge * n.y) * 100) / 100}};
      int changes = 0;
      for (int k = 0; k < 400; ++k)
        changes += (drawn.at(-1 + k / 200.0).x - x0) * (drawn.at(-1 + (k + 1) / 200.0).x - x0) <= 0;
      if (changes != 1) continue;
      double lo = -1, hi = 1;  // x falls from a's side to b's
      for (int k = 0; k < 80; ++k) (drawn.at((lo + hi) / 2).x > x0 ? lo : hi) = (lo + hi) / 2;
      const Pt at = drawn.at((lo + hi) / 2);
      if (at.y < y0 + 0.1 * side || at.y > y0 + 0.9 * side) continue;
      arc = drawn;
      x = {x0, at.y};
    }
    if (!arc) {
      c.skip(1);
      return;
    }
  }
  // The element's point at share u of it, and its unit normal there.
  const auto along = [&](double u) { return arc ? arc->at(2 * u - 1) : Pt{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)}; };
  const auto normal = [&](double u) {
    if (!arc) return n;
    const Pt p0 = along(std::max(u - 1e-4, 0.0)), p1 = along(std::min(u + 1e-4, 1.0));
    const double d = std::hypot(p1.x - p0.x, p1.y - p0.y);
    return Pt{-(p1.y - p0.y) / d, (p1.x - p0.x) / d};
  };
  m.features.insert(m.features.end(), {a, b, x});
  for (int k = 0; k < 8; ++k) m.segs.push_back({along(k / 8.0), along((k + 1) / 8.0)});
  // Points along the element (a metre to either side) and beside the square's side.
  std::vector<Pt> pts;
  const double off = f == "arres" ? width / 2 + 1 : 1;
  for (int k = 1; k < 20; ++k) {
    const Pt q = along(k / 20.0), nk = normal(k / 20.0);
    pts.push_back({q.x + off * nk.x, q.y + off * nk.y});
    pts.push_back({q.x - off * nk.x, q.y - off * nk.y});
  }
  for (int k = 0; k < 10; ++k) {
    const double y = y0 + side * r.uni(0.05, 0.95);
    pts.push_back({x0 + 0.5, y});
    pts.push_back({x0 - 0.5, y});
  }

  // (a) Nothing flows: every head the reference head.
  {
    Model still = m;
    const std::vector<std::string> e = element(f, a, b, nullptr, ref, res, width, arc ? &*arc : nullptr);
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
  // Past the arc's bulge where it lies on that side.
  const double d0 = (r.coin() ? 1 : -1) * r.uni(30, 100), t = r.uni(0.2, 0.8);
  const double d = d0 * bulge > 0 ? d0 + bulge / 2 : d0;
  const Pt w{std::round((a.x + t * (b.x - a.x) + d * n.x) * 1000) / 1000,
             std::round((a.y + t * (b.y - a.y) + d * n.y) * 1000) / 1000};
  m.body.insert(m.body.end(), {"WELL", "GIVE", pt(w) + " " + num(std::round(r.uni(50, 300))) + " 0.3", "RETU"});
  m.avoid.push_back(w);
  // Drains of DROO hold one head each: cut, they are two drains, another model.
  if (f == "drain") return;
  Model whole = m, cut = m;
  const Arc* bent = arc ? &*arc : nullptr;
  const std::vector<std::string> ew = element(f, a, b, nullptr, head, res, width, bent),
                                 ec = element(f, a, b, &x, head, res, width, bent);
  whole.body.insert(whole.body.end(), ew.begin(), ew.end());
  cut.body.insert(cut.body.end(), ec.begin(), ec.end());
  closeBody(whole);
  closeBody(cut);
  // What each form misses of its condition along the element, 200 points: a given head less the
  // heads along it, otherwise the spread of the heads along it.
  std::vector<Pt> all = pts;
  for (int k = 1; k < 200; ++k) all.push_back(along(k / 200.0));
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
  const bool given = f == "canal" || f == "hline" || f == "hstring" || f == "harc";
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
  const double bound = f == "hstring" || f == "harc" ? 2e-3 : miss(hw) + miss(hc);
  std::vector<double> bw(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k) bw[k] = bound + 2e-4 + 2e-6 * std::fabs(hw[k]);
  c.compare(pts, std::vector<double>(hc.begin(), hc.begin() + static_cast<long>(pts.size())),
            std::vector<double>(hw.begin(), hw.begin() + static_cast<long>(pts.size())), bw,
            "the element cut at the polygon's side", "the element whole",
            [&](std::size_t) { return std::pair{sc, sw}; });
}

}  // namespace diff
