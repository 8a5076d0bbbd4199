#include "tests/diff/relations_condmiss.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace diff {

// One element of a condition, each beside a pumping well 0.5 to 60 m off, whose drawdown the
// condition misses between its control points by anything from nothing to metres: a head
// line-sink, a resistance line-sink, a canal, a drain, a head well, a head string, an area
// element of resistance, a well screened in two layers, a leaky area element between two layers.
const std::vector<std::string> kMissFamilies = {"hline", "lineres", "canal", "drain", "hwell", "hstring",
                                                "arres", "mwell", "arleak"};

namespace {

// The element of one model and what its condition asks along it.
struct MissCase {
  Model m;
  std::vector<Pt> along;     // the dense sampling: end to end, or round a screen
  int layers = 1;            // along in each layer, one after the other
  std::size_t centre = 0;    // a resistance line-sink's control point among them, a drain's middle
  double head = 0;           // a given head (head kinds)
  double reach = 0;          // a tenth of the element: how near its place must be named
  // Heads its condition holds, beside the reference head: a given head; and a head the
  // bound may take or leave (a resistance line-sink's given head and the head at its control
  // point, the heads along a drain or round a pair of screens, within which their one head lies).
  std::vector<double> held, maybe;
  // What the residual is measured against: the given head, the head at the control point, one
  // head the solve finds, or the heads of the model with the element finely divided (a law of
  // leakage, whose miss as a head is the head change it makes).
  enum Kind { Head, Centre, Common, Refined } kind = Head;
  Model fine;  // Refined: the finely divided model
};

// A point NEAR off a random point of segment A-B, either side, to the millimetre.
Pt beside(Rng& r, const Pt& a, const Pt& b, double near) {
  const double t = r.uni(0, 1), side = r.coin() ? 1 : -1, l = std::hypot(b.x - a.x, b.y - a.y);
  const Pt foot{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  return {std::round((foot.x - side * near * (b.y - a.y) / l) * 1000) / 1000,
          std::round((foot.y + side * near * (b.x - a.x) / l) * 1000) / 1000};
}

std::vector<Pt> endToEnd(const Pt& a, const Pt& b, int n) {
  std::vector<Pt> v;
  for (int k = 0; k <= n; ++k) v.push_back({a.x + k * (b.x - a.x) / n, a.y + k * (b.y - a.y) / n});
  return v;
}

MissCase build(const std::string& family, Rng& r) {
  MissCase k;
  k.m = baseModel(r);
  const double ref = std::atof(k.m.body[1].substr(k.m.body[1].rfind(' ') + 1).c_str());
  k.head = std::round((ref + r.uni(-6, 6)) * 100) / 100;
  const double q = std::round(r.uni(50, 800));
  const double near = std::exp(r.uni(std::log(0.5), std::log(60.0)));
  const Pt a{std::round(r.uni(-600, 600)), std::round(r.uni(-600, 600))};
  std::vector<std::string>& body = k.m.body;
  Pt well;
  int wellLayer = 1;
  // Layer 2 under layer 1, with an aquitard between them.
  const auto twoLayers = [&k, &r, &body] {
    const double top = k.m.base - std::round(r.uni(2, 10));
    for (std::string& l : k.m.aquifer) {
      if (k.m.drawnUnconfined && l.rfind("THIC ", 0) == 0) l = "THIC 15";
      if (k.m.drawnUnconfined && l.rfind("BASE ", 0) == 0) l = "BASE -40";
    }
    const double base2 = (k.m.drawnUnconfined ? -40 : top) - 20;
    k.m.base = std::min(k.m.drawnUnconfined ? -40.0 : k.m.base, base2);
    k.m.aquifer.insert(k.m.aquifer.begin() + 4, {"LAYE 2", "PERM " + num(std::round(r.uni(5, 50))), "THIC 10",
                                                 "BASE " + num(base2), "PORO 0.25", "LAYE 1"});
    const std::string refe = body[1];
    body.insert(body.end(), {"LAYE 2", "REFE", refe, "RETU", "LAYE 1"});
  };
  if (family == "arres" || family == "arleak") {
    // An area element of resistance over a rectangle, against the same in 8 x 8 pieces; the
    // well anywhere within 60 m of it, inside too. A leaky one joins layers 1 and 2, the well in
    // layer 2 below it.
    const bool leaky = family == "arleak";
    if (leaky) twoLayers(), wellLayer = 2, k.layers = 2;
    const double w = std::round(r.uni(60, 300)), hgt = std::round(r.uni(60, 300));
    const double c = std::round(r.uni(5, 500)), x0 = a.x, y0 = a.y;
    well = {std::round(r.uni(x0 - near, x0 + w + near) * 1000) / 1000,
            std::round(r.uni(y0 - near, y0 + hgt + near) * 1000) / 1000};
    k.fine = k.m;
    auto element = [&](Model& to, double xa, double ya, double xb, double yb) {
      to.body.insert(to.body.end(), {"AREL", leaky ? "LEAK" : "RESI", pt({xa, ya}), pt({xb, ya}), pt({xb, yb}),
                                     pt({xa, yb}), leaky ? num(c) : num(c) + " " + num(k.head), "RETU"});
    };
    element(k.m, x0, y0, x0 + w, y0 + hgt);
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        element(k.fine, x0 + w * i / 8, y0 + hgt * j / 8, x0 + w * (i + 1) / 8, y0 + hgt * (j + 1) / 8);
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        const Pt p{x0 + w * i / 20, y0 + hgt * j / 20};
        if (std::hypot(p.x - well.x, p.y - well.y) > 1) k.along.push_back(p);
      }
    k.reach = 0.1 * std::hypot(w, hgt);
    if (!leaky) k.held = {k.head};
    k.kind = MissCase::Refined;
  } else if (family == "mwell") {
    // A well screened in layers 1 and 2 under an impermeable aquitard, the pumping well in layer
    // 1: one head the solve finds on both screens, as a drain's.
    twoLayers();
    const double radius = std::round(r.uni(0.1, 1.0) * 1000) / 1000;
    const double ang = r.uni(0, 2 * M_PI), d = radius + near;
    well = {std::round((a.x + d * std::cos(ang)) * 1000) / 1000, std::round((a.y + d * std::sin(ang)) * 1000) / 1000};
    body.insert(body.end(), {"WELL", "LAYE 1", "MULT 2", pt(a) + " " + num(std::round(r.uni(-300, 300))) + " " + num(radius),
                             "RETU"});
    for (int j = 0; j < 144; ++j)
      k.along.push_back({a.x + radius * std::cos(j * M_PI / 72), a.y + radius * std::sin(j * M_PI / 72)});
    k.layers = 2;
    k.kind = MissCase::Common;
    k.centre = 0;  // the rim east of the centre in layer 1, where it holds its condition
  } else if (family == "hwell") {
    const double radius = std::round(r.uni(0.1, 1.0) * 1000) / 1000;
    const double ang = r.uni(0, 2 * M_PI), d = radius + near;
    well = {std::round((a.x + d * std::cos(ang)) * 1000) / 1000, std::round((a.y + d * std::sin(ang)) * 1000) / 1000};
    body.insert(body.end(), {"WELL", "HEAD", pt(a) + " " + num(k.head) + " " + num(radius), "RETU"});
    for (int j = 0; j < 144; ++j)
      k.along.push_back({a.x + radius * std::cos(j * M_PI / 72), a.y + radius * std::sin(j * M_PI / 72)});
    k.reach = 0.2 * M_PI * radius;
    k.held = {k.head};
  } else {
    const double len = std::round(r.uni(20, 300)), ang = r.uni(0, 2 * M_PI);
    const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    well = beside(r, a, b, near);
    k.along = endToEnd(a, b, 400);
    k.reach = 0.1 * l;
    k.held = {k.head};
    const std::string ends = pt(a) + " " + pt(b);
    if (family == "hline") {
      body.insert(body.end(), {"LINE", "HEAD", ends + " " + num(k.head), "RETU"});
    } else if (family == "lineres") {
      // One strength: the head along it less the head at its control point, its middle.
      body.insert(body.end(), {"LINE", "RESI", ends + " " + num(std::round(r.uni(1, 40)) * 0.5) + " " +
                                                   num(k.head) + " " + num(std::round(r.uni(1, 5))), "RETU"});
      k.kind = MissCase::Centre;
      k.centre = 200;
      k.maybe = {k.head};
      k.held.clear();
    } else if (family == "canal") {
      body.insert(body.end(), {"DROO", "CONT " + std::to_string(2 + r.pick(8)), "CANA", ends + " " + num(k.head), "RETU"});
    } else if (family == "drain") {
      // One head along it that the solve finds: its miss lies between half the heads' spread
      // along it and that spread.
      body.insert(body.end(), {"DROO", "CONT " + std::to_string(2 + r.pick(8)), "DRAI", ends, "RETU"});
      k.kind = MissCase::Common;
      k.centre = 200;
      k.held.clear();
    } else {  // hstring: two or three straight elements of one head
      const int n = 2 + r.pick(2);
      const std::string key = "S1";
      body.insert(body.end(), {"STRI", "OPEN", "INPU " + key});
      auto at = [&](double t) { return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
      for (int j = 0; j < n; ++j) {
        body.push_back("CU");
        if (j == 0) body.push_back(pt(at(0)));
        body.push_back(pt(at((j + 0.5) / n)));
        body.push_back(pt(at((j + 1.0) / n)));
      }
      body.insert(body.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "DOF " + std::to_string(r.coin() ? 2 : 4),
                               "STRI " + key, "HEAD", "boundary condition", pt(a) + " " + num(k.head) + " 1",
                               "return", "RETU"});
      k.reach = 0.1 * l / n;
    }
  }
  const std::vector<std::string> pumping = {"WELL", "LAYE " + std::to_string(wellLayer), "GIVE",
                                            pt(well) + " " + num(q) + " 0.3", "LAYE 1", "RETU"};
  body.insert(body.end(), pumping.begin(), pumping.end());
  k.held.push_back(ref);
  closeBody(k.m);
  if (k.kind == MissCase::Refined) {
    k.fine.body.insert(k.fine.body.end(), pumping.begin(), pumping.end());
    closeBody(k.fine);
  }
  return k;
}

// The check's message on the element: the largest amount named, its place and the bound.
struct Named {
  bool named = false;
  double amount = 0, bound = 0;
  Pt at;
};

Named readMessage(const Run& run) {
  Named n;
  bool in = false;
  for (const std::string& l : run.out) {
    if (l.find("CONDITION MISSED: ") != std::string::npos) {
      in = l.find("MORE ELEMENTS") == std::string::npos;
      continue;
    }
    if (!in) continue;
    if (const auto p = l.find(" OFF BY "); p != std::string::npos) {
      double v = 0, x = 0, y = 0;
      std::istringstream s(l.substr(p + 8));
      std::string word;
      char ch = 0;
      if (s >> v >> word >> ch >> x >> ch >> y && word == "AT" && (!n.named || v > n.amount))
        n.named = true, n.amount = v, n.at = {x, y};
    } else if (const auto b = l.find("(BOUND "); b != std::string::npos) {
      n.bound = std::atof(l.c_str() + b + 7);
    }
    if (l.find("REMEDY") != std::string::npos) in = false;
  }
  return n;
}

// The sampled residual as a head at each point (FINE: the finely divided model's heads);
// empty where a point holds no head to meet.
std::vector<double> residual(const MissCase& k, const std::vector<double>& h, const std::vector<double>& fine) {
  std::vector<double> d;
  for (std::size_t j = 0; j < h.size(); ++j)
    if (std::isnan(h[j]) || h[j] <= k.m.base || (k.kind == MissCase::Refined && !(fine[j] > k.m.base)))
      return {};
  for (std::size_t j = 0; j < h.size(); ++j) {
    switch (k.kind) {
      case MissCase::Head: d.push_back(std::fabs(h[j] - k.head)); break;
      case MissCase::Centre: d.push_back(std::fabs(h[j] - h[k.centre])); break;
      case MissCase::Common: d.push_back(h[j]); break;
      case MissCase::Refined: d.push_back(std::fabs(h[j] - fine[j])); break;
    }
  }
  if (k.kind == MissCase::Common) {
    // Against the middle of the spread: the common head lies within it.
    const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
    const double mid = (*lo + *hi) / 2;
    for (double& v : d) v = std::fabs(v - mid);
  }
  return d;
}

struct Measured {
  MissCase k;
  std::vector<std::string> script, fineScript;
  Run run;
  std::vector<double> d;  // the residual along it
  double miss = 0;        // the largest (for a drain: half the spread)
  std::size_t worst = 0;
  double boundLo = 0, boundHi = 0;  // the bound, without and with the heads it may take
  bool ok = false;
};

// The heads at ALONG in each of the first LAYERS layers, one after the other.
std::vector<std::string> layerScript(const Model& m, const std::vector<Pt>& along, int layers) {
  std::vector<std::string> s = headScript(m.text(), along);
  for (int l = 2; l <= layers; ++l) {
    s.pop_back();  // STOP
    s.insert(s.end(), {"LAYE " + std::to_string(l), "CHEC"});
    for (const Pt& p : along) s.push_back("HEAD " + pt(p));
    s.insert(s.end(), {"RETU", "STOP"});
  }
  return s;
}

Measured measure(Checker& c, Rng& r) {
  Measured s;
  s.k = build(c.family(), r);
  s.script = layerScript(s.k.m, s.k.along, s.k.layers);
  s.run = c.run(s.script);
  if (c.sick()) return s;
  std::vector<Pt> all;
  for (int l = 0; l < s.k.layers; ++l) all.insert(all.end(), s.k.along.begin(), s.k.along.end());
  const std::vector<double> h = readValues(s.run, all).h;
  std::vector<double> fine;
  if (s.k.kind == MissCase::Refined) {
    s.fineScript = layerScript(s.k.fine, s.k.along, s.k.layers);
    const Run f = c.run(s.fineScript);
    if (c.sick()) return s;
    fine = readValues(f, all).h;
  }
  s.d = residual(s.k, h, fine);
  if (s.d.empty()) {
    c.skip(1);  // a dry point: nothing to measure
    return s;
  }
  s.worst = static_cast<std::size_t>(std::max_element(s.d.begin(), s.d.end()) - s.d.begin());
  s.miss = s.d[s.worst];
  // README: 1 % of the range of the heads the conditions hold (the reference head and the
  // element's), that range at least 1 m.
  std::vector<double> held = s.k.held;
  const auto bound = [](const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return 0.01 * std::max(*hi - *lo, 1.0);
  };
  s.boundLo = bound(held);
  held.insert(held.end(), s.k.maybe.begin(), s.k.maybe.end());
  if (s.k.kind == MissCase::Centre) held.push_back(h[s.k.centre]);
  if (s.k.kind == MissCase::Common) held.insert(held.end(), h.begin(), h.end());
  s.boundHi = bound(held);
  s.ok = true;
  return s;
}

Checker::Show shows(const Measured& s) {
  return [&s](std::size_t) { return std::pair{s.script, s.fineScript}; };
}

}  // namespace

void conditionMessages(Checker& c, Rng& r) {
  const Measured s = measure(c, r);
  if (!s.ok) return;
  const Named n = readMessage(s.run);
  // A drain's largest miss lies between half its spread and the spread: named past 1.5 times
  // the bound at half, silent below two thirds of it at the whole.
  const double lo = s.miss, hi = s.k.kind == MissCase::Common ? 2 * s.miss : s.miss;
  const Pt at = s.k.along[s.worst % s.k.along.size()];
  if (lo < 1.5 * s.boundHi && hi > s.boundLo / 1.5) {
    c.skip(1);  // within the margin either answer stands
  } else {
    std::ostringstream w;
    w.precision(4);
    w << "the condition check's message (1) or its silence (0), the element missing its condition by " << lo;
    if (hi > lo) w << " to " << hi;
    w << " at most, the bound " << s.boundLo;
    if (s.boundHi > s.boundLo) w << " to " << s.boundHi;
    if (!c.compare({at}, {n.named ? 1.0 : 0.0}, {lo > s.boundHi ? 1.0 : 0.0}, {0.5}, w.str(),
                   "a miss past the bound (1) or not (0)", shows(s)))
      return;
  }
  if (n.named) {
    std::ostringstream w;
    w.precision(4);
    w << "the bound named, " << n.bound << " (log)";
    const double mid = std::log(s.boundLo * s.boundHi) / 2, half = std::log(s.boundHi / s.boundLo) / 2;
    c.compare({at}, {std::log(std::max(n.bound, 1e-300))}, {mid}, {half + std::log(1.5)}, w.str(),
              "the checker's bound, 1 % of the range of the heads held", shows(s));
  }
}

void conditionAmounts(Checker& c, Rng& r) {
  const Measured s = measure(c, r);
  if (!s.ok) return;
  const Named n = readMessage(s.run);
  // An amount needs a miss to measure: one the check names, and that the sampling sees within
  // the margin of the bound.
  const double hi = s.k.kind == MissCase::Common ? 2 * s.miss : s.miss;
  if (!n.named || hi < s.boundLo / 1.5) return;
  const Pt at = s.k.along[s.worst % s.k.along.size()];
  {
    // Within 1.5x both ways (a drain's between half its spread and the spread).
    std::ostringstream w;
    w.precision(4);
    w << "the amount named, " << n.amount << " at (" << pt(n.at) << "), against the largest miss sampled, "
      << s.miss;
    if (hi > s.miss) w << " to " << hi;
    const double a = std::log(std::max(n.amount, 1e-300));
    const double mid = (std::log(s.miss) + std::log(hi)) / 2, half = (std::log(hi) - std::log(s.miss)) / 2;
    if (!c.compare({at}, {a}, {mid}, {half + std::log(1.5)}, w.str() + " (log)", "the sampling", shows(s))) return;
  }
  // A drain's residual has no place of its own, nor a head change the element makes.
  if (s.k.kind == MissCase::Common || s.k.kind == MissCase::Refined) return;
  // The place: within a tenth of the element of a point that misses by two thirds of the
  // largest miss at least (two ends alike may each hold it).
  double nearBest = 0;
  for (std::size_t j = 0; j < s.k.along.size(); ++j)
    if (std::hypot(s.k.along[j].x - n.at.x, s.k.along[j].y - n.at.y) <= s.k.reach) nearBest = std::max(nearBest, s.d[j]);
  std::ostringstream w;
  w.precision(4);
  w << "the place named, (" << pt(n.at) << "): the largest miss sampled within " << s.k.reach << " of it, "
    << nearBest << ", over the largest anywhere, " << s.miss;
  c.compare({at}, {nearBest / s.miss}, {1.0}, {1 - 1 / 1.5}, w.str(), "its place", shows(s));
}

}  // namespace diff

namespace diff {

const std::vector<std::string> kScanMissFamilies = {"canalwell"};

// A canal of three control points (its ends and its middle) with a well pumping a metre or two
// beside it, a tenth of its length from one end: the middles between its control points, where
// the check looks first, miss by about a third of the bound, while the head beside the well
// misses by two to four times the bound. Named against the checker's sampling of 399 points
// along the canal, as in conditionMessages.
void conditionsBesideScanPoints(Checker& c, Rng& r) {
  Model m;
  m.perm = std::round(r.uni(5, 50));
  m.thick = std::round(r.uni(10, 20));
  m.base = std::round(r.uni(-60, -25));  // confined: every head lies above its top
  m.aquifer = {"PERM " + num(m.perm), "THIC " + num(m.thick), "BASE " + num(m.base), "PORO 0.25"};
  const double ref = std::round(r.uni(15, 30)), dir = r.uni(0, 2 * M_PI);
  const double head = std::round((ref + (r.coin() ? 1 : -1) * r.uni(2, 6)) * 100) / 100;
  const double len = std::round(r.uni(100, 300)), ang = r.uni(0, 2 * M_PI);
  const Pt a{std::round(r.uni(-600, 600)), std::round(r.uni(-600, 600))};
  const Pt b{std::round(a.x + len * std::cos(ang)), std::round(a.y + len * std::sin(ang))};
  const double l = std::hypot(b.x - a.x, b.y - a.y), side = (r.coin() ? 1 : -1) * r.uni(0.5, 2);
  double t = r.uni(0.095, 0.115);
  if (r.coin()) t = 1 - t;
  const Pt well{std::round((a.x + t * (b.x - a.x) - side * (b.y - a.y) / l) * 1000) / 1000,
                std::round((a.y + t * (b.y - a.y) + side * (b.x - a.x) / l) * 1000) / 1000};
  // README: the bound is 1 % of the range of the heads held, here the reference's and the
  // canal's. The well's drawdown scales with its rate over the transmissivity.
  const double bound = 0.01 * std::max(std::fabs(head - ref), 1.0);
  const double q = std::round(6.2 * m.perm * m.thick * bound);
  m.body = {"REFE", pt({5000 * std::cos(dir), 5000 * std::sin(dir)}) + " " + num(ref), "RETU",
            "DROO", "CONT 3", "CANA", pt(a) + " " + pt(b) + " " + num(head), "RETU",
            "WELL", "GIVE", pt(well) + " " + num(q) + " 0.3", "RETU"};
  closeBody(m);
  std::vector<Pt> along = endToEnd(a, b, 400);
  along = {along.begin() + 1, along.end() - 1};  // the tips, where the canal's own terms branch
  const std::vector<std::string> script = headScript(m.text(), along);
  const Run run = c.run(script);
  if (c.sick()) return;
  const std::vector<double> h = readValues(run, along).h;
  double miss = 0;
  std::size_t worst = 0;
  for (std::size_t j = 0; j < h.size(); ++j) {
    if (std::isnan(h[j])) {
      c.skip(1);
      return;
    }
    if (std::fabs(h[j] - head) > miss) miss = std::fabs(h[j] - head), worst = j;
  }
  if (miss < 1.5 * bound && miss > bound / 1.5) {
    c.skip(1);  // within the margin either answer stands
    return;
  }
  std::ostringstream w;
  w.precision(4);
  w << "the condition check's message (1) or its silence (0), the canal missing its head by " << miss
    << " beside the well, the bound " << bound;
  c.compare({along[worst]}, {readMessage(run).named ? 1.0 : 0.0}, {miss > bound ? 1.0 : 0.0}, {0.5},
            w.str(), "a miss past the bound (1) or not (0)",
            [&script](std::size_t) { return std::pair{script, std::vector<std::string>{}}; });
}

}  // namespace diff
