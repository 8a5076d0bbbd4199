#include "tests/diff/relations_polygons.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

const std::vector<std::string> kPolyLayerFamilies = {"two", "three"};
const std::vector<std::string> kPolyCrossFamilies = {"corner", "notch"};
const std::vector<std::string> kPolyOrderFamilies = {"order"};
const std::vector<std::string> kPolySelfFamilies = {"bowtie"};
const std::vector<std::string> kPolyWellFamilies = {"inside", "outside"};

namespace {

double printedDigits(double h) { return 2e-4 + 2e-6 * std::fabs(h); }

std::vector<double> printedBounds(const std::vector<double>& h) {
  std::vector<double> b;
  for (double v : h) b.push_back(printedDigits(std::isnan(v) ? 0 : v));
  return b;
}

double area(const std::vector<Pt>& c) {
  double a = 0;
  for (std::size_t k = 0, j = c.size() - 1; k < c.size(); j = k++) a += c[j].x * c[k].y - c[k].x * c[j].y;
  return a / 2;
}

// Counter-clockwise.
std::vector<Pt> ccw(std::vector<Pt> c) {
  if (area(c) < 0) std::reverse(c.begin(), c.end());
  return c;
}


// Pairs of points OFF metres to either side of random places along random sides of C.
std::vector<Pt> besideSides(Rng& r, const std::vector<Pt>& c, int pairs, double off) {
  std::vector<Pt> p;
  for (int k = 0; k < pairs; ++k) {
    const std::size_t s = static_cast<std::size_t>(r.pick(static_cast<int>(c.size())));
    const Pt& a = c[s];
    const Pt& b = c[(s + 1) % c.size()];
    const double t = r.uni(0.05, 0.95), l = std::hypot(b.x - a.x, b.y - a.y);
    const Pt m{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, n{-(b.y - a.y) / l, (b.x - a.x) / l};
    p.push_back({m.x + off * n.x, m.y + off * n.y});
    p.push_back({m.x - off * n.x, m.y - off * n.y});
  }
  return p;
}

// A point inside C and at least MARGIN from its sides and outside AWAY (the centre when 200
// draws miss).
Pt pointIn(Rng& r, const std::vector<Pt>& c, double margin, const std::vector<Pt>& away = {}) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Pt& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  for (int k = 0; k < 200; ++k) {
    const Pt p{std::round(r.uni(x0, x1)), std::round(r.uni(y0, y1))};
    if (insideRing(c, p) && distToSides(c, p) >= margin &&
        (away.empty() || (!insideRing(away, p) && distToSides(away, p) >= margin)))
      return p;
  }
  return inside(c);
}

std::vector<std::string> polygonBlock(const std::vector<std::pair<std::string, std::vector<Pt>>>& polys) {
  std::vector<std::string> s = {"POLY"};
  for (const auto& [key, c] : polys) {
    s.push_back("INPUT " + key);
    for (const Pt& p : c) s.push_back(pt(p));
  }
  s.push_back("RETU");
  return s;
}

std::vector<std::string> checkScript(std::vector<std::string> model, const std::vector<Pt>& pts, int layers) {
  model.push_back("SOLV");
  model.push_back("CHEC");
  for (int l = 1; l <= layers; ++l) {
    if (layers > 1) model.push_back("LAYE " + std::to_string(l));
    for (const Pt& p : pts) model.push_back("HEAD " + pt(p));
  }
  model.insert(model.end(), {"RETU", "STOP"});
  return model;
}

const std::string kWindow = "WIND -1000 -1000 1000 1000";

// The doublets' settings of a model: the start values (no line) in one model of four, else an
// order of 2 to 4 at as many control points. Over-specified low orders fit a side's conditions
// in the least-squares sense only, and the solve then rightly stops with "THE SOLUTION REPEATS
// ITSELF" and the remedy of a higher order (ORDE 2 OVER 2 at 2 seeds of 100).
std::vector<std::string> doubletSettings(Rng& r) {
  if (r.pick(4) == 0) return {};
  return {"AUTO ON", "ORDE " + std::to_string(2 + r.pick(3)), "OVER 0"};
}

// Uniform flow, 0.2 to 1 m2/d. No well: a well added after the doublets were made has the solve
// regrade them, which costs the run half a second (the CI set's time).
std::vector<std::string> uniformFlow(Rng& r) {
  return {"GIVE", "UNIF " + num(std::round(r.uni(2, 10)) * 0.1) + " " + num(std::round(r.uni(0, 360))), "RETU"};
}
// Water moves in a base model: its uniform flow, or one added.
void addFlow(Model& m, Rng& r) {
  const bool has = std::any_of(m.body.begin(), m.body.end(), [](const std::string& l) { return l.rfind("UNIF ", 0) == 0; });
  if (has) return;
  const std::vector<std::string> flow = uniformFlow(r);
  m.body.insert(m.body.end(), flow.begin(), flow.end());
}

}  // namespace

double distToSides(const std::vector<Pt>& c, const Pt& p) {
  double d = 1e300;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const Pt& a = c[k];
    const Pt& b = c[(k + 1) % c.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
    d = std::min(d, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return d;
}

void compareWithinJumps(Checker& c, const std::vector<Pt>& pts, const std::vector<double>& ha,
                        const std::vector<double>& hb, const std::vector<std::string>& sa,
                        const std::vector<std::string>& sb, const std::string& what) {
  // The heads at pts, then pairs either side of the sides.
  auto miss = [&](const std::vector<double>& h) {
    double most = 0;
    for (std::size_t k = pts.size(); k + 1 < h.size(); k += 2)
      if (!std::isnan(h[k]) && !std::isnan(h[k + 1])) most = std::max(most, std::fabs(h[k] - h[k + 1]));
    return most;
  };
  // Either form differs from the exact heads by a field whose only source is its head's jump
  // across the sides (the doublets keep the discharge across continuous); that field nowhere
  // exceeds its largest jump, sampled here, so the forms agree within the sum of theirs.
  const double bound = 2 * (miss(ha) + miss(hb));
  std::vector<double> b;
  for (std::size_t k = 0; k < pts.size(); ++k) b.push_back(bound + printedDigits(hb[k]));
  c.compare(pts, std::vector<double>(ha.begin(), ha.begin() + static_cast<long>(pts.size())),
            std::vector<double>(hb.begin(), hb.begin() + static_cast<long>(pts.size())), b, what,
            "the sides cut finer", [&](std::size_t) { return std::pair{sa, sb}; });
}

// ---- one outline in every layer ----------------------------------------------------------------

void polygonLayers(Checker& c, Rng& r) {
  const int n = c.family() == "three" ? 3 : 2;
  const std::vector<Pt> poly = randomShape(r, 100, 400);
  const Pt in = inside(poly);
  const std::vector<std::string> settings = doubletSettings(r);
  struct Layer {
    double perm, thick, base, polyPerm;
    std::vector<std::string> body;  // REFE and the layer's elements
  };
  std::vector<Layer> layers;
  double top = -std::round(r.uni(10, 30));
  const double a = r.uni(0, 2 * M_PI);
  for (int l = 1; l <= n; ++l) {
    Layer y;
    y.perm = std::round(r.uni(5, 50));
    y.thick = std::round(r.uni(5, 20));
    y.base = top - y.thick;
    top = y.base - std::round(r.uni(2, 10));
    // The polygon's permeability at least twice or at most half the layer's.
    y.polyPerm = std::round(y.perm * std::exp((r.coin() ? 1 : -1) * r.uni(std::log(2.0), std::log(6.0))) * 10) / 10;
    y.body = {"REFE", pt({5000 * std::cos(a), 5000 * std::sin(a)}) + " " + num(std::round(r.uni(15, 30))), "RETU"};
    // Water moves in every layer.
    const std::vector<std::string> flow = uniformFlow(r);
    y.body.insert(y.body.end(), flow.begin(), flow.end());
    layers.push_back(y);
  }
  const std::vector<std::string> polys = polygonBlock({{"A", poly}});
  // All layers' values first (a polygon chosen by POLY stays chosen), then the polygon in each.
  std::vector<std::string> all = polys;
  all.push_back("AQUI");
  for (int l = n; l >= 1; --l) {
    const Layer& y = layers[static_cast<std::size_t>(l - 1)];
    all.insert(all.end(), {"LAYE " + std::to_string(l), "PERM " + num(y.perm), "THIC " + num(y.thick),
                           "BASE " + num(y.base), "PORO 0.25"});
  }
  all.insert(all.end(), settings.begin(), settings.end());
  for (int l = n; l >= 1; --l)
    all.insert(all.end(), {"LAYE " + std::to_string(l), "POLY A",
                           "PERM " + pt(in) + " " + num(layers[static_cast<std::size_t>(l - 1)].polyPerm)});
  all.push_back("RETU");
  for (int l = 1; l <= n; ++l) {
    all.push_back("LAYE " + std::to_string(l));
    const auto& b = layers[static_cast<std::size_t>(l - 1)].body;
    all.insert(all.end(), b.begin(), b.end());
  }
  all.insert(all.end(), {"LAYE 1", kWindow});
  // Beside the sides (1 cm off), near the corners, inside and anywhere.
  std::vector<Pt> pts = besideSides(r, poly, 4, 0.01);
  for (int k = 0; k < 2; ++k) {
    const Pt& v = poly[static_cast<std::size_t>(r.pick(static_cast<int>(poly.size())))];
    pts.push_back({v.x + (in.x - v.x) * 0.02, v.y + (in.y - v.y) * 0.02});
  }
  pts.push_back(pointIn(r, poly, 5));
  for (int k = 0; k < 2; ++k) pts.push_back({std::round(r.uni(-900, 900)), std::round(r.uni(-900, 900))});
  const std::vector<std::string> script = checkScript(all, pts, n);
  std::vector<Pt> asked;
  for (int l = 0; l < n; ++l) asked.insert(asked.end(), pts.begin(), pts.end());
  const std::vector<double> h = readValues(c.run(script), asked).h;
  for (int l = 1; l <= n; ++l) {
    const Layer& y = layers[static_cast<std::size_t>(l - 1)];
    std::vector<std::string> alone = polys;
    alone.insert(alone.end(), {"AQUI", "PERM " + num(y.perm), "THIC " + num(y.thick), "BASE " + num(y.base), "PORO 0.25"});
    alone.insert(alone.end(), settings.begin(), settings.end());
    alone.insert(alone.end(), {"POLY A", "PERM " + pt(in) + " " + num(y.polyPerm), "RETU"});
    alone.insert(alone.end(), y.body.begin(), y.body.end());
    alone.push_back(kWindow);
    const std::vector<std::string> aloneScript = checkScript(alone, pts, 1);
    const std::vector<double> one = readValues(c.run(aloneScript), pts).h;
    const auto from = h.begin() + static_cast<long>(pts.size()) * (l - 1);
    const std::vector<double> got(from, from + static_cast<long>(pts.size()));
    const std::string name = "layer " + std::to_string(l) + " of " + std::to_string(n);
    if (!c.compare(pts, got, one, printedBounds(one), name, "that layer alone",
                   [&](std::size_t) { return std::pair{script, aloneScript}; }))
      return;
  }
}

// ---- crossing outlines against their split ------------------------------------------------------

namespace {

// Where segments A-B and P-Q cross properly (not at an end), if they do.
bool crossing(const Pt& a, const Pt& b, const Pt& p, const Pt& q, Pt& x, double& t) {
  const double d = (b.x - a.x) * (q.y - p.y) - (b.y - a.y) * (q.x - p.x);
  if (d == 0) return false;
  t = ((p.x - a.x) * (q.y - p.y) - (p.y - a.y) * (q.x - p.x)) / d;
  const double u = ((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / d;
  if (!(t > 0 && t < 1 && u > 0 && u < 1)) return false;
  x = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  return true;
}

struct Node {
  Pt p;
  bool cross = false;
};

// P's corners with the points where Q's sides cross its sides put in.
std::vector<Node> withCrossings(const std::vector<Pt>& p, const std::vector<Pt>& q) {
  std::vector<Node> out;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const Pt& a = p[k];
    const Pt& b = p[(k + 1) % p.size()];
    out.push_back({a, false});
    std::vector<std::pair<double, Pt>> xs;
    for (std::size_t j = 0; j < q.size(); ++j) {
      Pt x;
      double t = 0;
      if (crossing(a, b, q[j], q[(j + 1) % q.size()], x, t)) xs.push_back({t, x});
    }
    std::sort(xs.begin(), xs.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
    for (const auto& [t, x] : xs) out.push_back({{std::round(x.x * 1000) / 1000, std::round(x.y * 1000) / 1000}, true});
  }
  return out;
}

std::size_t find(const std::vector<Node>& v, const Pt& p) {
  for (std::size_t k = 0; k < v.size(); ++k)
    if (std::hypot(v[k].p.x - p.x, v[k].p.y - p.y) < 1e-6) return k;
  return v.size();
}

// L less S, both counter-clockwise and convex, crossing at two points: L's outline outside S and
// S's inside L, back to front.
std::vector<Pt> difference(const std::vector<Node>& l, const std::vector<Node>& s, const std::vector<Pt>& sPoly) {
  std::size_t start = 0;
  while (start < l.size() && (l[start].cross || insideRing(sPoly, l[start].p))) ++start;
  std::vector<Pt> out;
  if (start == l.size()) return out;
  std::size_t k = start;
  do {
    out.push_back(l[k].p);
    if (l[k].cross) {
      std::size_t j = find(s, l[k].p);
      if (j == s.size()) return {};
      do {
        j = (j + s.size() - 1) % s.size();
        out.push_back(s[j].p);
      } while (!s[j].cross);
      k = find(l, s[j].p);
      if (k == l.size()) return {};
    }
    k = (k + 1) % l.size();
  } while (k != start && out.size() < 64);
  return out;
}

}  // namespace

void crossingPolygons(Checker& c, Rng& r) {
  // In a frame of its own: L, and S over one of its corners or across one of its sides, then
  // the two turned by quarters and shifted.
  const double w = std::round(r.uni(150, 400)), h = std::round(r.uni(150, 400));
  std::vector<Pt> lp = corners({0, 0, w, h}), sp;
  if (c.family() == "corner") {
    const double a = std::round(r.uni(0.3, 0.7) * w), b = std::round(r.uni(0.3, 0.7) * h);
    sp = corners({a, b, w + std::round(r.uni(20, 0.5 * a)), h + std::round(r.uni(20, 0.5 * b))});
  } else {
    const double a = std::round(r.uni(0.1, 0.4) * w), b = std::round(r.uni(a + 40, 0.9 * w));
    sp = corners({a, -std::round(r.uni(20, 100)), b, std::round(r.uni(0.2, 0.7) * h)});
  }
  const int quarter = r.pick(4);
  const Pt shift{std::round(r.uni(-600, 200)), std::round(r.uni(-600, 200))};
  for (auto* poly : {&lp, &sp})
    for (Pt& p : *poly) {
      for (int k = 0; k < quarter; ++k) p = {-p.y, p.x};
      p = {p.x + shift.x, p.y + shift.y};
    }
  lp = ccw(lp), sp = ccw(sp);
  const std::vector<Pt> first = lp;  // the rectangle drawn first, before the smaller is known
  if (std::fabs(area(sp)) >= std::fabs(area(lp))) std::swap(lp, sp);
  const std::vector<Node> ln = withCrossings(lp, sp), sn = withCrossings(sp, lp);
  const std::vector<Pt> rest = difference(ln, sn, sp);
  if (rest.size() < 4) {
    c.report("the checker could not split the outlines", "model", polygonBlock({{"L", lp}, {"S", sp}}));
    return;
  }
  std::vector<Pt> sSplit;
  for (const Node& k : sn) sSplit.push_back(k.p);
  // Either way round, from any corner.
  auto typed = [&](std::vector<Pt> p) {
    if (r.coin()) std::reverse(p.begin(), p.end());
    std::rotate(p.begin(), p.begin() + r.pick(static_cast<int>(p.size())), p.end());
    return p;
  };
  Model m = baseModel(r);
  const std::vector<std::string> settings = doubletSettings(r);
  if (settings.empty()) {  // the start values: baseModel's stated ones dropped
    std::erase_if(m.aquifer, [](const std::string& l) { return l == "AUTO OFF" || l == "ORDE 2" || l == "OVER 0"; });
    m.startValues = true;
  } else {
    stateDoublets(m);
    m.aquifer.insert(m.aquifer.end(), settings.begin(), settings.end());
  }
  addFlow(m, r);
  m.body.push_back(kWindow);
  const double kl = std::round(r.uni(1, 100)), ks = std::round(r.uni(1, 100));
  const Pt inL = pointIn(r, lp, 2, sp), inS = inside(sp);
  const std::vector<std::string> valuesL = {"POLY L", "PERM " + pt(inL) + " " + num(kl)},
                                 valuesS = {"POLY S", "PERM " + pt(inS) + " " + num(ks)};
  auto form = [&](const std::vector<Pt>& l, const std::vector<Pt>& s) {
    const bool sFirst = r.coin();
    Model f = m;
    f.polygons = sFirst ? polygonBlock({{"S", typed(s)}, {"L", typed(l)}}) : polygonBlock({{"L", typed(l)}, {"S", typed(s)}});
    f.aquifer.insert(f.aquifer.end(), (sFirst ? valuesS : valuesL).begin(), (sFirst ? valuesS : valuesL).end());
    f.aquifer.insert(f.aquifer.end(), (sFirst ? valuesL : valuesS).begin(), (sFirst ? valuesL : valuesS).end());
    return f.text();
  };
  const std::vector<std::string> crossed = form(lp, sp), split = form(rest, sSplit);
  // In the overlap, in each polygon alone, beside their sides, at the crossings, anywhere.
  std::vector<Pt> pts = besideSides(r, lp, 3, 0.01);
  const std::vector<Pt> bs = besideSides(r, sp, 3, 0.01);
  pts.insert(pts.end(), bs.begin(), bs.end());
  for (const Node& k : sn)
    if (k.cross) pts.push_back({k.p.x + 0.001, k.p.y + 0.002});
  pts.insert(pts.end(), {inL, inS, pointIn(r, sp, 2, rest), {std::round(r.uni(-900, 900)), std::round(r.uni(-900, 900))}});
  const std::vector<std::string> sa = headScript(crossed, pts), sb = headScript(split, pts);
  const std::vector<double> ha = readValues(c.run(sa), pts).h, hb = readValues(c.run(sb), pts).h;
  if (!c.compare(pts, ha, hb, printedBounds(hb), "two property polygons whose sides cross",
                 "the smaller and the rest of the larger meeting along their sides",
                 [&](std::size_t) { return std::pair{sa, sb}; }))
    return;

  // A rectangle over the first one's side, along two of its sides, crossing none: the two are
  // taken and solved as the faces they make, against those faces typed as polygons that meet
  // along a side (the overlap the smaller one's, the one typed first in AQUIFER among equals).
  const double ox0 = std::round(r.uni(0.3, 0.7) * w), ox1 = w + std::round(r.uni(20, 100));
  auto placed = [&](std::vector<Pt> p) {
    for (Pt& q : p) {
      for (int k = 0; k < quarter; ++k) q = {-q.y, q.x};
      q = {q.x + shift.x, q.y + shift.y};
    }
    return p;
  };
  const std::vector<Pt> op = placed(corners({ox0, 0, ox1, h}));
  const bool overFirst = r.coin();
  const std::string firstKey = overFirst ? "O" : "F", secondKey = overFirst ? "F" : "O";
  const double kf = overFirst ? ks : kl, ko = overFirst ? kl : ks;
  const double areaF = w * h, areaO = (ox1 - ox0) * h;
  const bool oTakes = areaO < areaF || (areaO == areaF && overFirst);
  // The faces with the other's corners on their sides as nodes, as the overlap cuts them.
  const std::vector<Pt> faceF = oTakes ? placed(corners({0, 0, ox0, h}))
                                       : placed({{0, 0}, {ox0, 0}, {w, 0}, {w, h}, {ox0, h}, {0, h}});
  const std::vector<Pt> faceO = oTakes ? placed({{ox0, 0}, {w, 0}, {ox1, 0}, {ox1, h}, {w, h}, {ox0, h}})
                                       : placed(corners({w, 0, ox1, h}));
  auto values = [&](const std::vector<Pt>& f, const std::vector<Pt>& o) {
    const std::vector<std::string> vf = {"POLY F", "PERM " + pt(inside(f)) + " " + num(kf)},
                                   vo = {"POLY O", "PERM " + pt(inside(o)) + " " + num(ko)};
    std::vector<std::string> v = overFirst ? vo : vf;
    const std::vector<std::string>& later = overFirst ? vf : vo;
    v.insert(v.end(), later.begin(), later.end());
    return v;
  };
  Model both = m, faces = m;
  both.polygons = polygonBlock({{"F", typed(first)}, {"O", typed(op)}});
  const std::vector<std::string> vb = values(oTakes ? faceF : first, op);
  both.aquifer.insert(both.aquifer.end(), vb.begin(), vb.end());
  faces.polygons = polygonBlock({{"F", typed(faceF)}, {"O", typed(faceO)}});
  const std::vector<std::string> vf = values(faceF, faceO);
  faces.aquifer.insert(faces.aquifer.end(), vf.begin(), vf.end());
  std::vector<Pt> opts = besideSides(r, op, 3, 0.01);
  opts.insert(opts.end(), {inside(faceF), inside(faceO), {std::round(r.uni(-900, 900)), std::round(r.uni(-900, 900))}});
  const std::vector<std::string> so = headScript(both.text(), opts), sf = headScript(faces.text(), opts);
  const std::vector<double> ho = readValues(c.run(so), opts).h, hf = readValues(c.run(sf), opts).h;
  c.compare(opts, ho, hf, printedBounds(hf), "rectangles " + firstKey + " and " + secondKey + " overlapping",
            "the faces they make typed apart", [&](std::size_t) { return std::pair{so, sf}; });
}

// ---- the order refused --------------------------------------------------------------------------

void refusedOrder(Checker& c, Rng& r) {
  Model m = baseModel(r);
  addPolygonPerm(m, r);
  addFlow(m, r);
  closeBody(m);
  static const int kBad[] = {0, 7, 12, -1, 100};
  const int bad = kBad[r.pick(5)];
  Model refused = m;
  // Anywhere after the layer's values (before, after or between the doublets' settings).
  const long at = 4 + r.pick(static_cast<int>(m.aquifer.size()) - 3);
  refused.aquifer.insert(refused.aquifer.begin() + at, "ORDE " + std::to_string(bad));
  const std::vector<Pt> pts = probePoints(r, m, 16);
  const std::vector<std::string> sa = headScript(refused.text(), pts), sb = headScript(m.text(), pts);
  const Run ra = c.run(sa);
  int answers = 0;
  for (const std::string& l : ra.out) {
    std::istringstream in(l);
    std::string words, w;
    while (in >> w) words += (words.empty() ? "" : " ") + w;
    if (words.find("+++THE ORDER MUST LIE BETWEEN 1 AND 6; NOT CHANGED+++") != std::string::npos) ++answers;
  }
  if (answers != 1) {
    c.report("ORDE " + std::to_string(bad) + " answered " + std::to_string(answers) +
                 " times with \"THE ORDER MUST LIE BETWEEN 1 AND 6; NOT CHANGED\" (once meant)",
             "model", sa);
    return;
  }
  const std::vector<double> ha = readValues(ra, pts).h, hb = readValues(c.run(sb), pts).h;
  c.compare(pts, ha, hb, printedBounds(hb), "with ORDE " + std::to_string(bad) + " refused", "without that line",
            [&](std::size_t) { return std::pair{sa, sb}; });
}

// ---- an outline that crosses itself ------------------------------------------------------------

void refusedOutline(Checker& c, Rng& r) {
  Model m = baseModel(r);
  addPolygonPerm(m, r);
  addFlow(m, r);
  closeBody(m);
  // A rectangle's corners typed across: two sides cross at its middle.
  const Rect q = randomRect(r, 60, 300);
  Model both = m;
  addPolygon(both, "X", {{q.x0, q.y0}, {q.x1, q.y1}, {q.x1, q.y0}, {q.x0, q.y1}});
  both.aquifer.insert(both.aquifer.end(), {"POLY X", "PERM " + pt({(q.x0 + q.x1) / 2, (q.y0 + q.y1) / 2}) + " " + num(std::round(r.uni(1, 100)))});
  const std::vector<Pt> pts = probePoints(r, m, 16);
  const std::vector<std::string> sa = headScript(both.text(), pts), sb = headScript(m.text(), pts);
  // Refused where typed; AQUIFER then finds no polygon X.
  const Run ra = c.runUnchecked(sa);
  int refusals = 0;
  for (const std::string& l : ra.out)
    if (l.find("+++POLYGON X CROSSES ITSELF AT") != std::string::npos) ++refusals;
  if (!ra.ended || refusals != 1) {
    c.report("an outline that crosses itself refused " + std::to_string(refusals) + " times" + (ra.ended ? "" : ", the run did not end"),
             "model", sa);
    return;
  }
  const std::vector<double> ha = readValues(ra, pts).h, hb = readValues(c.run(sb), pts).h;
  c.compare(pts, ha, hb, printedBounds(hb), "with an outline refused as crossing itself, its values typed",
            "without it", [&](std::size_t) { return std::pair{sa, sb}; });
}

// ---- strong wells beside the sides --------------------------------------------------------------

void wellsBesideSides(Checker& c, Rng& r) {
  // On one seed in two: a well added after the doublets were made has the solve regrade them,
  // and that costs each run half a second (the CI set's time).
  if (!c.oneIn("wells", 2)) return;
  const bool inner = c.family() == "inside";
  const std::vector<Pt> poly = ccw(randomShape(r, 100, 300));
  // Confined everywhere: deep, transmissive enough that 5000 m3/d leave the heads over the top.
  const double perm = std::round(r.uni(20, 50)), thick = std::round(r.uni(20, 40)), base = -std::round(r.uni(200, 250));
  const double kp = std::round(perm * std::exp(r.uni(std::log(0.2), std::log(5.0))) * 10) / 10;
  const double a = r.uni(0, 2 * M_PI);
  std::vector<std::string> body = {"REFE", pt({5000 * std::cos(a), 5000 * std::sin(a)}) + " " + num(std::round(r.uni(15, 30))), "RETU",
                                   "WELL", "GIVE"};
  std::vector<Pt> wells, pts;
  for (int k = 0; k < 1 + r.pick(2); ++k) {
    const std::size_t s = static_cast<std::size_t>(r.pick(static_cast<int>(poly.size())));
    const Pt& p = poly[s];
    const Pt& q = poly[(s + 1) % poly.size()];
    const double l = std::hypot(q.x - p.x, q.y - p.y), t = r.uni(0.2, 0.8);
    const double d = (inner ? 1 : -1) * r.uni(2, 20);  // the inward normal is to the left
    const Pt n{-(q.y - p.y) / l, (q.x - p.x) / l};
    const Pt w{std::round((p.x + t * (q.x - p.x) + d * n.x) * 100) / 100, std::round((p.y + t * (q.y - p.y) + d * n.y) * 100) / 100};
    if (distToSides(poly, w) < 1.5 || insideRing(poly, w) != inner) continue;  // by a corner
    wells.push_back(w);
    body.push_back(pt(w) + " " + num(std::round(r.uni(1000, 5000))) + " 0.3");
    // Near the well, at the side's foot and across from it.
    const double dd = std::fabs(d);
    const Pt foot{w.x - d * n.x, w.y - d * n.y};
    pts.insert(pts.end(), {{w.x + 0.5 * n.x * (d > 0 ? 1 : -1), w.y + 0.5 * n.y * (d > 0 ? 1 : -1)},
                           {foot.x + 0.01 * n.x, foot.y + 0.01 * n.y}, {foot.x - 0.01 * n.x, foot.y - 0.01 * n.y},
                           {foot.x - dd * n.x * (d > 0 ? 1 : -1), foot.y - dd * n.y * (d > 0 ? 1 : -1)}});
  }
  if (wells.empty()) {
    c.skip(1);
    return;
  }
  body.insert(body.end(), {"RETU", kWindow});
  // Each side cut into two to four at quarters.
  std::vector<Pt> finer;
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const Pt& p = poly[k];
    const Pt& q = poly[(k + 1) % poly.size()];
    finer.push_back(p);
    for (int j = 1; j <= 3; ++j)
      if (r.pick(3) != 0) finer.push_back({p.x + j * (q.x - p.x) / 4, p.y + j * (q.y - p.y) / 4});
  }
  const Pt in = pointIn(r, poly, 1);
  auto model = [&](const std::vector<Pt>& outline) {
    std::vector<std::string> s = polygonBlock({{"P", outline}});
    s.insert(s.end(), {"AQUI", "PERM " + num(perm), "THIC " + num(thick), "BASE " + num(base), "PORO 0.25",
                       "POLY P", "PERM " + pt(in) + " " + num(kp), "RETU"});
    s.insert(s.end(), body.begin(), body.end());
    return s;
  };
  // What each form misses of the head's continuity across the sides: pairs 1 mm apart.
  std::vector<Pt> across = besideSides(r, poly, 12, 0.0005);
  for (const Pt& w : wells) {
    // Along the side nearest the well, where the misses are largest.
    for (double off : {-20.0, -5.0, -1.0, 0.0, 1.0, 5.0, 20.0}) {
      std::size_t best = 0;
      double bd = 1e300;
      for (std::size_t k = 0; k < poly.size(); ++k) {
        const double dd = distToSides({poly[k], poly[(k + 1) % poly.size()]}, w);
        if (dd < bd) bd = dd, best = k;
      }
      const Pt& p = poly[best];
      const Pt& q = poly[(best + 1) % poly.size()];
      const double l = std::hypot(q.x - p.x, q.y - p.y);
      const Pt u{(q.x - p.x) / l, (q.y - p.y) / l}, n{-u.y, u.x};
      const double t = std::clamp((w.x - p.x) * u.x + (w.y - p.y) * u.y + off, 0.5, l - 0.5);
      const Pt m{p.x + t * u.x, p.y + t * u.y};
      across.push_back({m.x + 0.0005 * n.x, m.y + 0.0005 * n.y});
      across.push_back({m.x - 0.0005 * n.x, m.y - 0.0005 * n.y});
    }
  }
  const std::vector<Pt> random = besideSides(r, poly, 3, 1);
  pts.insert(pts.end(), random.begin(), random.end());
  pts.push_back({std::round(r.uni(-900, 900)), std::round(r.uni(-900, 900))});
  std::vector<Pt> all = pts;
  all.insert(all.end(), across.begin(), across.end());
  const std::vector<std::string> sa = headScript(model(poly), all), sb = headScript(model(finer), all);
  const std::vector<double> ha = readValues(c.run(sa), all).h, hb = readValues(c.run(sb), all).h;
  if (c.sick()) return;
  compareWithinJumps(c, pts, ha, hb, sa, sb, "strong wells beside the sides");
}

}  // namespace diff
