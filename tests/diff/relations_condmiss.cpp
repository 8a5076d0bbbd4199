#include "tests/diff/relations_condmiss.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <tuple>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

const char* const kStringMissEstimate =
    "a string's miss beside a well, the check's figure from its law at a point and the spacing of "
    "its control points, against the head change the string in four (resistance) or eight (no-flow) "
    "times the elements at the highest order shows: a no-flow string's lies up to 4x either way (condamount seed 1: 0.524 "
    "named against 0.133; seed 7: 0.508 against 1.18) and is silent at 1.6x the bound (condmiss "
    "seeds 1, 8, 22); a resistance string's amount is up to 2.1x the change (condamount seeds "
    "72078, 72117, 72133, 72211: 0.1924 named against 0.0904 at 72133), a multi-resistance "
    "string's up to 2.4x (seed 16: 1.043 against 0.4339); leaky, crack and left-discharge "
    "strings' amounts lie up to 4x either way (lkstring seed 1: 0.5234 against 0.125), and "
    "their messages as the no-flow string's (lkstring seed 13, ldstring seeds 8 and 13, "
    "crstring seed 74026 named at 0.57x the bound); a "
    "left-discharge string's up to 46x below with a strong well 0.9 m from its free end (seed 10: "
    "0.02709 against 1.262), where its flow condition is not measured";

// One element of a condition, each beside a pumping well 0.5 to 60 m off, whose drawdown the
// condition misses between its control points by anything from nothing to metres: a head
// line-sink, a resistance line-sink, a canal, a drain, a head well, a head string, an area
// element of resistance, a well screened in two layers, a leaky area element between two layers,
// the automatic doublets along a property polygon's sides, a no-flow double root, a drain
// string, a resistance string, an area element of multi-resistance, a no-flow string,
// variable-strength areas of resistance and of leakage between two layers, a leaky wall and a
// crack (double roots), leaky, crack, left-discharge, total-discharge drain and
// multi-resistance strings, variable-strength areas of multi-resistance and of the aquitard's
// resistance and freshwater head, and overspecified doublets.
const std::vector<std::string> kMissOftenFamilies = {"qdstring", "mrstring", "leakwall", "crackwall", "drain"};

const std::vector<std::string> kMissFamilies = {
    "hline",    "lineres",  "canal",    "drain",    "hwell",    "hstring",  "arres",
    "mwell",    "arleak",   "doublet",  "droowall", "dstring",  "rstring",  "armres",
    "nfstring", "varres",   "varleak",  "leakwall", "crackwall", "lkstring", "crstring",
    "ldstring", "qdstring", "mrstring", "varmres",  "varfhead", "odoublet"};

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
  // leakage, whose miss as a head is the head change it makes); the head just across a side
  // (twin: the points across from along); or the flow through a wall from its start, over the
  // transmissivity (twin: along's points on the wall's other side, the discharges of both).
  // Or a wall's flow law (Law: a leaky wall's flow through it against its head jump, a
  // crack's flow along it against the flow it carries), as a head for the spacing of its
  // control points, as the check takes it.
  enum Kind { Head, Centre, Common, Refined, Across, Through, Law } kind = Head;
  Model fine;  // Refined: the finely divided model
  std::vector<Pt> twin;
  std::vector<std::size_t> heldAt;  // points of along whose heads the condition holds
  Pt normal;                        // Through: the wall's unit normal
  std::vector<double> ts;           // Through: along's parameters on the wall, rising
  double length = 0;                // Through: the wall's length
  bool crack = false;               // Law: a crack (else a leaky wall)
  double strength = 0;              // Law: a leaky wall's resistance, a crack's transmissivity
  std::vector<double> knots;        // Law: its control points and the ends of its scan, rising
};

// A point NEAR off a random point of segment A-B, either side, to the millimetre.
Pt beside(Rng& r, const Pt& a, const Pt& b, double near) {
  const double t = r.uni(0, 1), side = r.coin() ? 1 : -1, l = std::hypot(b.x - a.x, b.y - a.y);
  const Pt foot{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  return {std::round((foot.x - side * near * (b.y - a.y) / l) * 1000) / 1000,
          std::round((foot.y + side * near * (b.x - a.x) / l) * 1000) / 1000};
}

// A point beside A-B whose foot lies between two of its KNOTS (parameters, rising), a tenth to
// three tenths of their interval from either, 0.5 m to a thirtieth of the interval off, to the
// millimetre.
Pt besideBetween(Rng& r, const Pt& a, const Pt& b, const std::vector<double>& knots) {
  const std::size_t j = static_cast<std::size_t>(r.pick(static_cast<int>(knots.size()) - 1));
  const double f = r.uni(0.1, 0.3), l = std::hypot(b.x - a.x, b.y - a.y);
  const double gap = knots[j + 1] - knots[j];
  const double t = knots[j] + (r.coin() ? f : 1 - f) * gap, side = r.coin() ? 1 : -1;
  const double near = std::exp(r.uni(std::log(0.5), std::log(std::max(0.51, gap * l / 30))));
  const Pt foot{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  return {std::round((foot.x - side * near * (b.y - a.y) / l) * 1000) / 1000,
          std::round((foot.y + side * near * (b.x - a.x) / l) * 1000) / 1000};
}

std::vector<Pt> endToEnd(const Pt& a, const Pt& b, int n) {
  std::vector<Pt> v;
  for (int k = 0; k <= n; ++k) v.push_back({a.x + k * (b.x - a.x) / n, a.y + k * (b.y - a.y) / n});
  return v;
}

// Parameters 0..1 along A-B: N even steps, and finer ones within five distances of the foot of
// WELL, whose drawdown bends the heads over about its distance from the line.
std::vector<double> alongWithFoot(const Pt& a, const Pt& b, int n, const Pt& well, double from = 0,
                                  double to = 1) {
  std::vector<double> t;
  for (int k = 0; k <= n; ++k) t.push_back(from + k * (to - from) / n);
  const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y), l = std::sqrt(l2);
  const double foot = ((well.x - a.x) * (b.x - a.x) + (well.y - a.y) * (b.y - a.y)) / l2;
  const double d = std::fabs((well.x - a.x) * (b.y - a.y) - (well.y - a.y) * (b.x - a.x)) / l;
  for (int k = -50; k <= 50; ++k) {
    const double u = foot + k * 0.1 * d / l;
    if (u > from && u < to) t.push_back(u);
  }
  std::sort(t.begin(), t.end());
  t.erase(std::unique(t.begin(), t.end(), [&](double u, double v) { return v - u < 1e-9; }), t.end());
  return t;
}

// An open string of N straight elements A-B in block INPU KEY (KEY's block of STRI ... RETU).
void straightString(std::vector<std::string>& body, const std::string& key, const Pt& a, const Pt& b, int n) {
  body.insert(body.end(), {"STRI", "OPEN", "INPU " + key});
  auto at = [&](double t) { return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
  for (int j = 0; j < n; ++j) {
    body.push_back("CU");
    if (j == 0) body.push_back(pt(at(0)));
    body.push_back(pt(at((j + 0.5) / n)));
    body.push_back(pt(at((j + 1.0) / n)));
  }
  body.insert(body.end(), {"RETURN", "RETU"});
}

// A wall's points OFF of its length either side of it, at 200 parameters from LO to HI and at
// the foot of the well: along on the left, twin on the right.
void eitherSide(MissCase& k, const Pt& a, const Pt& b, const Pt& well, double lo, double hi, double off) {
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  k.normal = {-(b.y - a.y) / l, (b.x - a.x) / l};
  k.ts = alongWithFoot(a, b, 200, well, lo, hi);
  k.along.clear();
  for (const double t : k.ts) {
    const Pt z{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    k.along.push_back({z.x + off * l * k.normal.x, z.y + off * l * k.normal.y});
    k.twin.push_back({z.x - off * l * k.normal.x, z.y - off * l * k.normal.y});
  }
  k.length = l;
  k.held.clear();
}

MissCase build(const std::string& family, Rng& r) {
  MissCase k;
  k.m = baseModel(r);
  const double ref = std::atof(k.m.body[1].substr(k.m.body[1].rfind(' ') + 1).c_str());
  k.head = std::round((ref + r.uni(-6, 6)) * 100) / 100;
  double q = std::round(r.uni(50, 800));
  double near = std::exp(r.uni(std::log(0.5), std::log(60.0)));
  // Beside a wall, a crack or a drain, on one draw in two the element of two or three control
  // points and the well beside it: the miss then gathers opposite the well, between the points
  // the check's first scan takes, which read it near nothing, so that only the check's own points
  // opposite the well find it (seed 74015: a leaky wall's 0.14 m with the well 9 m off). Beside a
  // crack the well 2 to 15 m off; beside the others its foot between two control points, 0.5 m to
  // a thirtieth of their spacing off, where the miss is narrow, and beside a leaky wall a weak
  // well, 0.5 to 10 % of the transmissivity, whose miss is past the bound there but a hundredth of
  // it or less at the first scan's points (--only condmiss/leakwall over seeds 1-60: 44 of 120
  // draws silent without those points, 2 before).
  const bool opposite = (family == "leakwall" || family == "crackwall" || family == "drain" || family == "droowall") && r.coin();
  if (opposite && family == "crackwall") near = std::exp(r.uni(std::log(2.0), std::log(15.0)));
  const int few = 2 + r.pick(2);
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
  if (family == "arres" || family == "arleak" || family == "armres") {
    // An area element of resistance over a rectangle, against the same in 8 x 8 pieces; the
    // well anywhere within 60 m of it, inside too. A leaky one joins layers 1 and 2, the well in
    // layer 2 below it. A multi-resistance one takes its second resistance and head above a
    // separating head, which lies below or above every head about it.
    const bool leaky = family == "arleak";
    if (leaky) twoLayers(), wellLayer = 2, k.layers = 2;
    const double w = std::round(r.uni(60, 300)), hgt = std::round(r.uni(60, 300));
    const double c = std::round(r.uni(5, 500)), x0 = a.x, y0 = a.y;
    well = {std::round(r.uni(x0 - near, x0 + w + near) * 1000) / 1000,
            std::round(r.uni(y0 - near, y0 + hgt + near) * 1000) / 1000};
    std::string law = leaky ? num(c) : num(c) + " " + num(k.head);
    if (family == "armres") {
      // (A separating head among the heads about it: 64 pieces reach the most iterations.)
      const double sep = r.coin() ? -20 : 80;
      const double head2 = std::round((k.head + r.uni(-3, 3)) * 100) / 100;
      law = num(c) + " " + num(std::round(r.uni(5, 500))) + " " + num(sep) + " " + num(k.head) + " " + num(head2);
      k.maybe = {head2};
    }
    k.fine = k.m;
    auto element = [&](Model& to, double xa, double ya, double xb, double yb) {
      to.body.insert(to.body.end(), {"AREL", leaky ? "LEAK" : family == "armres" ? "MRES" : "RESI", pt({xa, ya}),
                                     pt({xb, ya}), pt({xb, yb}), pt({xa, yb}), law, "RETU"});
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
    if (family == "arres") k.held = {k.head};
    if (family == "armres") k.maybe.push_back(k.head);
    k.kind = MissCase::Refined;
  } else if (family == "varres" || family == "varleak" || family == "varmres" || family == "varfhead") {
    // A variable-strength area of one resistance and head over a rectangle, given at three
    // control points, against the same law at 25 points on a lattice over it; the well anywhere
    // within 60 m of it, inside too. Its head 3 to 8 m off the reference head. A leaky one joins
    // layers 1 and 2, the well in layer 2 below it.
    const bool leaky = family == "varleak";
    if (leaky) twoLayers(), wellLayer = 2, k.layers = 2;
    const double w = std::round(r.uni(100, 300)), hgt = std::round(r.uni(100, 300));
    addPolygon(k.m, "V1", {a, {a.x + w, a.y}, {a.x + w, a.y + hgt}, {a.x, a.y + hgt}});
    well = {std::round(r.uni(a.x - near, a.x + w + near) * 1000) / 1000,
            std::round(r.uni(a.y - near, a.y + hgt + near) * 1000) / 1000};
    k.head = std::round(ref + (r.coin() ? 1 : -1) * r.uni(3, 8));
    // A leaky one's points take the bed's resistance over the polygon from the aquitard's data.
    const double c = std::round(r.uni(20, 500));
    // A multi-resistance one and one of the freshwater head take theirs from the aquitard's
    // data too: a table of one level whose separating head lies far below or above the heads,
    // or the aquitard's resistance and head at a point.
    const bool fromBed = family != "varres";
    const std::string law = fromBed ? "" : " " + num(c) + " " + num(k.head);
    const std::string mid = pt({a.x + w / 2, a.y + hgt / 2});
    if (leaky)
      k.m.body.insert(k.m.body.end(), {"ATAR", "LAYE 1", "POLY V1", "LRES", mid + " " + num(c), "LAYE 1", "RETU"});
    if (family == "varfhead")
      k.m.body.insert(k.m.body.end(), {"ATAR", "POLY V1", "RRES", mid + " " + num(c), "FHEA",
                                       pt({a.x + w / 3, a.y + hgt / 3}) + " " + num(k.head), "RETU"});
    if (family == "varmres") {
      const double sep = r.coin() ? -100 : 200;
      k.m.body.insert(k.m.body.end(), {"ATAR", "POLY V1", "MRES", mid, num(c) + " " + num(sep), "RETU", "MFHE",
                                       mid, num(k.head) + " " + num(sep), "RETU", "RETU"});
    }
    k.fine = k.m;
    const auto at = [&](double u, double v) {
      return pt({std::round(a.x + u * w), std::round(a.y + v * hgt)}) + law;
    };
    const std::vector<std::string> open = {"VARE", "LAYE 1", "POLY V1",
                                           leaky ? "LEAK" : family == "varmres" ? "MRES" : "RESI"};
    k.m.body.insert(k.m.body.end(), open.begin(), open.end());
    k.m.body.insert(k.m.body.end(), {at(r.uni(0.15, 0.4), r.uni(0.15, 0.4)), at(r.uni(0.6, 0.85), r.uni(0.15, 0.5)),
                                     at(r.uni(0.2, 0.8), r.uni(0.6, 0.85)), "RETU"});
    k.fine.body.insert(k.fine.body.end(), open.begin(), open.end());
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) k.fine.body.push_back(at((i + 0.5) / 5, (j + 0.5) / 5));
    k.fine.body.push_back("RETU");
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        const Pt p{a.x + w * i / 20, a.y + hgt * j / 20};
        if (std::hypot(p.x - well.x, p.y - well.y) > 1) k.along.push_back(p);
      }
    k.reach = 0.1 * std::hypot(w, hgt);
    if (!leaky) k.held = {k.head};
    k.kind = MissCase::Refined;
  } else if (family == "doublet" || family == "odoublet") {
    // A property polygon of another permeability, a rectangle, whose sides are automatic
    // doublets of order 2 to 6; the well within 60 m of a side, either side of it. The heads 1e-5
    // of a side inside and outside it; each side's middle holds its head.
    // Not overspecified, or (odoublet) overspecified by 2 or 4: beside a strong well in a
    // confined layer those may stop as "REPEATS ITSELF" (ORDE 2 to 6), a refusal of the core's
    // own that measure() counts as a skip.
    const int order = 2 + 2 * r.pick(3);
    const int over = family == "odoublet" ? 2 + 2 * r.pick(2) : 0;
    stateDoublets(k.m);
    for (std::string& l : k.m.aquifer) {
      if (l == "AUTO OFF") l = "AUTO ON";
      if (l == "ORDE 2") l = "ORDE " + std::to_string(order);
      if (l == "OVER 0") l = "OVER " + std::to_string(over);
    }
    const double w = std::round(r.uni(60, 300)), hgt = std::round(r.uni(60, 300));
    const std::vector<Pt> c = {a, {a.x + w, a.y}, {a.x + w, a.y + hgt}, {a.x, a.y + hgt}};
    addPolygon(k.m, "P1", c);
    k.m.aquifer.insert(k.m.aquifer.end(), {"POLY P1", "PERM " + pt({a.x + w / 2, a.y + hgt / 2}) + " " +
                                                          num(std::round(r.uni(1, 100)))});
    const std::size_t side = static_cast<std::size_t>(r.pick(4));
    well = beside(r, c[side], c[(side + 1) % 4], near);
    for (std::size_t s = 0; s < 4; ++s) {
      const Pt& p = c[s];
      const Pt& q = c[(s + 1) % 4];
      const double l = std::hypot(q.x - p.x, q.y - p.y), off = 1e-5 * l;
      const Pt in{-(q.y - p.y) / l * off, (q.x - p.x) / l * off};  // counter-clockwise: inside
      std::vector<double> ts = alongWithFoot(p, q, 100, well, 1e-3, 1 - 1e-3);
      ts.insert(ts.end(), {2e-4, 5e-4, 1 - 5e-4, 1 - 2e-4, 0.5});
      for (const double t : ts) {
        if (t == 0.5) k.heldAt.push_back(k.along.size());
        const Pt z{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        k.along.push_back({z.x + in.x, z.y + in.y});
        k.twin.push_back({z.x - in.x, z.y - in.y});
      }
    }
    k.reach = 0.1 * std::min(w, hgt);
    k.held.clear();
    k.kind = MissCase::Across;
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
    if (opposite && family != "crackwall") {
      // Its control points: a leaky wall's spread from a thousandth of it from each end, a drain's
      // or no-flow wall's at each FEW-th of it from its start on, and its start.
      const bool leaky = family == "leakwall";
      std::vector<double> knots;
      for (int j = 0; j <= few; ++j) knots.push_back(static_cast<double>(j) / few);
      if (leaky) {
        knots.pop_back();
        for (double& t : knots) t = 1e-3 + t * (1 - 2e-3) * few / (few - 1);
      }
      well = besideBetween(r, a, b, knots);
      if (leaky) {
        const double T = k.m.perm * std::min(k.m.thick, ref - k.m.base);
        q = std::max(1.0, std::round(T * std::exp(r.uni(std::log(0.005), std::log(0.1)))));
      }
    }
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
      body.insert(body.end(), {"DROO", "CONT " + std::to_string(opposite ? few : 2 + r.pick(8)), "DRAI", ends, "RETU"});
      k.kind = MissCase::Common;
      k.centre = 200;
      k.held.clear();
    } else if (family == "droowall") {
      // A no-flow double root. Its miss is the flow through it from its start over the
      // transmissivity, summed from the normal discharge on both sides of it (their mean: the
      // normal flow is one across it).
      body.insert(body.end(), {"DROO", "CONT " + std::to_string(opposite ? few : 2 + r.pick(5)), "IMPE", ends, "RETU"});
      eitherSide(k, a, b, well, 1e-3, 1 - 1e-3, 1e-4);
      k.kind = MissCase::Through;
    } else if (family == "leakwall" || family == "crackwall") {
      // A leaky wall or a crack, a double root of 2 to 9 control points spread evenly from a
      // thousandth of it from each end. Its miss is its flow law's, the flow through a leaky
      // wall (the mean normal discharge) less its potential jump over c k, the flow along a crack
      // (the mean tangential discharge) less what it carries (the normal discharges' difference
      // summed from its start) times k over Tc; as a head, times the spacing of the control
      // points about the point (at most 3 c k, or 3 Tc / k) over 3 T.
      const int n = opposite ? few : 2 + r.pick(8);
      k.crack = family == "crackwall";
      k.strength = k.crack ? std::round(r.uni(50, 2000))
                           : std::round(std::exp(r.uni(std::log(0.5), std::log(50))) * 10) / 10;
      body.insert(body.end(), {"DROO", "CONT " + std::to_string(n), k.crack ? "CRAC" : "LEAK",
                               ends + " " + num(k.strength) + " " + num(std::round(r.uni(1, 10)) * 0.1) + " 0.3",
                               "RETU"});
      const double u = 1e-3;
      for (int j = 0; j < n; ++j) k.knots.push_back(u + j * (1 - 2 * u) / (n - 1));
      eitherSide(k, a, b, well, u, 1 - u, 1e-6);
      k.kind = MissCase::Law;
    } else if (family == "nfstring" || family == "lkstring" || family == "crstring" || family == "ldstring") {
      // A no-flow string of two or three straight elements, whose miss, a leak between its
      // control points, is a head: the heads 1 cm either side of it against those of the same
      // string in eight times the elements at the highest order (within millimetres of a wall
      // that holds).
      // A leaky, crack or left-discharge string alike, its law as the families draw it.
      const int n = 2 + r.pick(2);
      const std::string dof = "DOF " + std::to_string(r.coin() ? 2 : 4);
      const std::string kind = family == "nfstring"   ? "IMPE"
                               : family == "lkstring" ? "LEAK"
                               : family == "crstring" ? "CRAC"
                                                      : "LDIS";
      const std::string values = kind == "IMPE"   ? "1"
                                 : kind == "LEAK" ? num(std::round(r.uni(1, 40)) * 0.5) + " 1 0.3"
                                 : kind == "CRAC" ? num(std::round(r.uni(50, 2000))) + " 1 0.3"
                                                  : num(std::round(r.uni(-10, 10)) * 0.02) + " 1";
      k.fine = k.m;
      for (auto [to, pieces, order] : {std::tuple{&k.m, n, dof}, std::tuple{&k.fine, 8 * n, std::string("DOF 8")}}) {
        straightString(to->body, "W1", a, b, pieces);
        to->body.insert(to->body.end(), {"CURE", "LAYE 1", order, "STRI W1", kind, "boundary condition",
                                         pt(a) + " " + values, "return", "RETU"});
      }
      const Pt off{-(b.y - a.y) / l * 0.01, (b.x - a.x) / l * 0.01};
      k.along.clear();
      for (const double t : alongWithFoot(a, b, 200, well, 0.05, 0.95))
        for (const double side : {1.0, -1.0})
          k.along.push_back({a.x + t * (b.x - a.x) + side * off.x, a.y + t * (b.y - a.y) + side * off.y});
      k.held.clear();
      k.kind = MissCase::Refined;
    } else if (family == "dstring" || family == "qdstring") {
      // A drain string: one head along it, the head at its first control point; of a given
      // total discharge (qdstring) alike.
      const int n = 2 + r.pick(2);
      straightString(body, "D1", a, b, n);
      const std::string dof = "DOF " + std::to_string(r.coin() ? 2 : 4);
      body.insert(body.end(), {"CURE", "LAYE 1", dof, "STRI D1",
                               family == "dstring" ? "DRAI" : "QDRA " + num(std::round(r.uni(20, 200))),
                               "boundary condition", pt(a) + " 1", "return", "RETU"});
      k.kind = MissCase::Common;
      k.held.clear();
    } else if (family == "rstring" || family == "mrstring") {
      // A resistance string 3 to 8 m off the reference head in a confined aquifer, against the
      // same string in four times the elements at the highest order: the head change its law's
      // miss makes, within a few percent (four times the elements at the same order can be a
      // third short of it). Not
      // within a twentieth of its length of its free ends, beyond its first and last control
      // points, where its condition is not measured (a lone element's terms bend there).
      if (k.m.drawnUnconfined) {
        for (std::string& line : k.m.aquifer) {
          if (line.rfind("THIC ", 0) == 0) line = "THIC 15";
          if (line.rfind("BASE ", 0) == 0) line = "BASE -40";
        }
        k.m.thick = 15, k.m.base = -40;
      }
      k.head = std::round(ref + (r.coin() ? 1 : -1) * r.uni(3, 8));
      k.held = {k.head};
      const int n = 2 + r.pick(2), dof = r.coin() ? 2 : 4;
      const auto res = [&r] { return num(std::round(std::exp(r.uni(std::log(0.01), std::log(20))) * 1000) / 1000); };
      // A multi-resistance one: its second resistance, and a separating head far below or above
      // every head, so that one of the two holds throughout.
      std::string law = res() + " ";
      if (family == "mrstring") law += res() + " " + num(r.coin() ? -200 : 200) + " ";
      law += num(k.head) + " " + num(std::round(r.uni(1, 5)));
      k.fine = k.m;
      for (auto [to, pieces, order] : {std::tuple{&k.m, n, dof}, std::tuple{&k.fine, 4 * n, 8}}) {
        straightString(to->body, "R1", a, b, pieces);
        to->body.insert(to->body.end(), {"CURE", "LAYE 1", "DOF " + std::to_string(order), "STRI R1",
                                         family == "rstring" ? "RESI" : "MRES",
                                         "boundary condition", pt(a) + " " + law, "return", "RETU"});
      }
      k.along.clear();
      for (const double t : alongWithFoot(a, b, 200, well, 0.05, 0.95))
        k.along.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      k.kind = MissCase::Refined;
    } else {  // hstring: two or three straight elements of one head
      const int n = 2 + r.pick(2);
      straightString(body, "S1", a, b, n);
      body.insert(body.end(), {"CURE", "LAYE 1", "DOF " + std::to_string(r.coin() ? 2 : 4), "STRI S1", "HEAD",
                               "boundary condition", pt(a) + " " + num(k.head) + " 1", "return", "RETU"});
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

// The sampled residual as a head at each point of along (H: the heads at along, then at twin;
// Q: the discharges there, for Through; FINE: the finely divided model's heads); empty where a
// point holds no head to meet.
std::vector<double> residual(const MissCase& k, const std::vector<double>& h, const Values& q,
                             const std::vector<double>& fine) {
  std::vector<double> d;
  for (std::size_t j = 0; j < h.size(); ++j)
    if (std::isnan(h[j]) || h[j] <= k.m.base || (k.kind == MissCase::Refined && !(fine[j] > k.m.base)))
      return {};
  const std::size_t n = k.along.size();
  if (k.kind == MissCase::Across) {
    for (std::size_t j = 0; j < n; ++j) d.push_back(std::fabs(h[j] - h[n + j]));
    return d;
  }
  if (k.kind == MissCase::Through) {
    // The flow from the wall's start by the trapezoid rule over the parameters, the stretch
    // before the first point at its discharge; over the transmissivity at each point.
    double flow = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const auto normal = [&](std::size_t i) {
        const double qx = (q.qx[i] + q.qx[n + i]) / 2, qy = (q.qy[i] + q.qy[n + i]) / 2;
        return qx * k.normal.x + qy * k.normal.y;
      };
      if (std::isnan(normal(j))) return {};
      flow += j == 0 ? normal(0) * k.ts[0] * k.length
                     : (normal(j - 1) + normal(j)) / 2 * (k.ts[j] - k.ts[j - 1]) * k.length;
      const double head = (h[j] + h[n + j]) / 2;
      d.push_back(std::fabs(flow) / (k.m.perm * std::min(head - k.m.base, k.m.thick)));
    }
    return d;
  }
  if (k.kind == MissCase::Law) {
    // The potential and the transmissivity at a head, as the aquifer forms them.
    const double kk = k.m.perm, H = k.m.thick, base = k.m.base;
    const auto phi = [&](double v) {
      return v - base >= H ? kk * H * (v - base) - kk * H * H / 2 : kk * (v - base) * (v - base) / 2;
    };
    const Pt tan{k.normal.y, -k.normal.x};
    const double wall = k.crack ? 3 * k.strength / kk : 3 * k.strength * kk;
    double carried = 0;  // a crack's: the water it took in from its start
    for (std::size_t j = 0; j < n; ++j) {
      const auto across = [&](std::size_t i) {
        return (q.qx[n + i] - q.qx[i]) * k.normal.x + (q.qy[n + i] - q.qy[i]) * k.normal.y;
      };
      const double qn = ((q.qx[j] + q.qx[n + j]) * k.normal.x + (q.qy[j] + q.qy[n + j]) * k.normal.y) / 2;
      const double qt = ((q.qx[j] + q.qx[n + j]) * tan.x + (q.qy[j] + q.qy[n + j]) * tan.y) / 2;
      if (std::isnan(qn) || std::isnan(qt)) return {};
      carried += j == 0 ? across(0) * k.ts[0] * k.length
                        : (across(j - 1) + across(j)) / 2 * (k.ts[j] - k.ts[j - 1]) * k.length;
      const double miss = k.crack ? qt - carried * kk / k.strength
                                  : qn + (phi(h[j]) - phi(h[n + j])) / (k.strength * kk);
      // The spacing of the control points about the point.
      const std::size_t hi = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
          std::upper_bound(k.knots.begin(), k.knots.end(), k.ts[j]) - k.knots.begin(), 1,
          static_cast<std::ptrdiff_t>(k.knots.size()) - 1));
      const double spacing = (k.knots[hi] - k.knots[hi - 1]) * k.length;
      const double head = (h[j] + h[n + j]) / 2;
      d.push_back(std::fabs(miss) * std::min(spacing, wall) / (3 * kk * std::min(head - base, H)));
    }
    return d;
  }
  for (std::size_t j = 0; j < h.size(); ++j) {
    switch (k.kind) {
      case MissCase::Head: d.push_back(std::fabs(h[j] - k.head)); break;
      case MissCase::Centre: d.push_back(std::fabs(h[j] - h[k.centre])); break;
      case MissCase::Common: d.push_back(h[j]); break;
      case MissCase::Refined: d.push_back(std::fabs(h[j] - fine[j])); break;
      default: break;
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
  std::vector<Pt> all;
  for (int l = 0; l < s.k.layers; ++l) all.insert(all.end(), s.k.along.begin(), s.k.along.end());
  all.insert(all.end(), s.k.twin.begin(), s.k.twin.end());
  const bool disc = s.k.kind == MissCase::Through || s.k.kind == MissCase::Law;
  s.script = s.k.twin.empty() ? layerScript(s.k.m, s.k.along, s.k.layers) : headScript(s.k.m.text(), all, disc);
  if (c.family() == "odoublet") {
    // Overspecified doublets the core stops on with its own message ("THE SOLUTION REPEATS
    // ITSELF", or the most iterations, unconfined: seed 74003 at OVER 2 and 4, solved at OVER 0):
    // counted, not compared.
    s.run = c.runUnchecked(s.script);
    const std::string health = s.run.health();
    if (health.find("REPEATS ITSELF") != std::string::npos || health.find("MAXIMUM ITERATIONS") != std::string::npos) {
      c.skip(1);
      return s;
    }
    if (!health.empty()) {
      c.report("run " + health, "model", s.script);
      return s;
    }
  } else {
    s.run = c.run(s.script);
  }
  if (c.sick()) return s;
  const Values v = readValues(s.run, all, disc);
  const std::vector<double>& h = v.h;
  std::vector<double> fine;
  if (s.k.kind == MissCase::Refined) {
    // The refined model iterates to its accuracy (64 multi-resistance pieces take six
    // iterations where SOLV stops at three).
    s.fineScript = layerScript(s.k.fine, s.k.along, s.k.layers);
    std::replace(s.fineScript.begin(), s.fineScript.end(), std::string("SOLV"), std::string("ITER 0.01 20"));
    const Run f = c.run(s.fineScript);
    if (c.sick()) return s;
    fine = readValues(f, all).h;
  }
  s.d = residual(s.k, h, v, fine);
  if (s.d.empty()) {
    c.skip(1);  // a dry point: nothing to measure
    return s;
  }
  s.worst = static_cast<std::size_t>(std::max_element(s.d.begin(), s.d.end()) - s.d.begin());
  s.miss = s.d[s.worst];
  // README: 1 % of the range of the heads the conditions hold (the reference head and the
  // element's), that range at least 1 m.
  std::vector<double> held = s.k.held;
  for (const std::size_t j : s.k.heldAt) held.push_back(h[j]);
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
  // A VAREL's check takes its law beside a well too, within a cell of the lattice that neither
  // the sampled heads nor the 25 points follow: a miss it names within 1.5 times the bound
  // stands as well (varfhead seed 74030: 0.0553 named 4 m from the well against the bound 0.05,
  // the heads moving 0.0078).
  const bool varel = c.family().rfind("var", 0) == 0 && n.named && n.amount < 1.5 * s.boundHi;
  if ((lo < 1.5 * s.boundHi && hi > s.boundLo / 1.5) || varel) {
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

const std::vector<std::string> kScanMissFamilies = {"canalwell", "still", "stillbed"};

namespace {

// A model where nothing flows: a confined or unconfined aquifer, no uniform flow, no well
// pumping, and the reference head and every head an element holds one head H: head and
// resistance line-sinks, canals, drains, head wells, head and drain strings, no-flow and leaky
// walls, area elements of resistance and multi-resistance and a property polygon's doublets,
// five to nine of them, each in a cell of its own. Every head is H and the check names nothing.
void stillModel(Checker& c, Rng& r, bool thin) {
  Model m = baseModel(r);
  const double H = std::round(r.uni(15, 30) * 100) / 100;
  m.body = {"REFE", pt({4000, 3000}) + " " + num(H), "RETU"};
  std::vector<int> cells(16);
  for (int j = 0; j < 16; ++j) cells[static_cast<std::size_t>(j)] = j;
  std::shuffle(cells.begin(), cells.end(), r.g);
  std::vector<int> kinds(12);
  for (int j = 0; j < 12; ++j) kinds[static_cast<std::size_t>(j)] = j;
  std::shuffle(kinds.begin(), kinds.end(), r.g);
  kinds.resize(static_cast<std::size_t>(5 + r.pick(5)));
  std::vector<Pt> probes;
  std::string headWell;  // a head well's line, typed again after the wells are reset
  for (std::size_t e = 0; e < kinds.size(); ++e) {
    const Pt o{-450.0 + 300 * (cells[e] % 4), -450.0 + 300 * (cells[e] / 4)};
    const double len = std::round(r.uni(40, 200)), ang = r.uni(0, 2 * M_PI);
    const Pt a{std::round(o.x - len / 2 * std::cos(ang)), std::round(o.y - len / 2 * std::sin(ang))};
    const Pt b{std::round(o.x + len / 2 * std::cos(ang)), std::round(o.y + len / 2 * std::sin(ang))};
    const std::string ends = pt(a) + " " + pt(b), cont = "CONT " + std::to_string(2 + r.pick(5));
    const double side = std::round(r.uni(60, 200));
    const Pt lo{o.x - side / 2, o.y - side / 2}, hi{o.x + side / 2, o.y + side / 2};
    const std::vector<Pt> square = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const std::string res = num(std::round(r.uni(5, 500)));
    const std::string key = "K" + std::to_string(e);
    std::vector<std::string>& b1 = m.body;
    switch (kinds[e]) {
      case 0: b1.insert(b1.end(), {"LINE", "HEAD", ends + " " + num(H), "RETU"}); break;
      case 1: b1.insert(b1.end(), {"LINE", "RESI", ends + " " + num(std::round(r.uni(1, 40)) * 0.5) + " " + num(H) + " 2", "RETU"}); break;
      case 2: b1.insert(b1.end(), {"DROO", cont, "CANA", ends + " " + num(H), "RETU"}); break;
      case 3: b1.insert(b1.end(), {"DROO", cont, "DRAI", ends, "RETU"}); break;
      case 4:
        headWell = pt(o) + " " + num(H) + " " + num(std::round(r.uni(0.1, 1) * 1000) / 1000);
        b1.insert(b1.end(), {"WELL", "HEAD", headWell, "RETU"});
        break;
      case 5:
      case 6:
        straightString(b1, key, a, b, 2 + r.pick(2));
        b1.insert(b1.end(), {"CURE", "LAYE 1", "DOF " + std::to_string(r.coin() ? 2 : 4), "STRI " + key,
                             kinds[e] == 5 ? "HEAD" : "DRAI", "boundary condition",
                             pt(a) + (kinds[e] == 5 ? " " + num(H) : "") + " 1", "return", "RETU"});
        break;
      case 7: b1.insert(b1.end(), {"DROO", cont, "IMPE", ends, "RETU"}); break;
      case 8:
        b1.insert(b1.end(), {"DROO", cont, "LEAK", ends + " " + num(std::round(r.uni(1, 40)) * 0.5) + " " +
                                                     num(std::round(r.uni(1, 10)) * 0.1) + " 0.3", "RETU"});
        break;
      case 9:
      case 10:
        b1.insert(b1.end(), {"AREL", kinds[e] == 9 ? "RESI" : "MRES"});
        for (const Pt& p : square) b1.push_back(pt(p));
        b1.push_back(kinds[e] == 9 ? res + " " + num(H)
                                   : res + " " + num(std::round(r.uni(5, 500))) + " " + num(H + 5) + " " + num(H) + " " + num(H));
        b1.push_back("RETU");
        break;
      default:
        addPolygon(m, key, square);
        for (std::string& l : m.aquifer) {
          if (l == "AUTO OFF") l = "AUTO ON";
          if (l == "ORDE 2") l = "ORDE " + std::to_string(2 + 2 * r.pick(3));
          if (l == "OVER 0") l = "OVER " + std::to_string(2 * r.pick(3));
        }
        m.aquifer.insert(m.aquifer.end(), {"POLY " + key, "PERM " + pt(o) + " " + num(std::round(r.uni(1, 100)))});
        break;
    }
    // Beside the element, at its ends and within it.
    for (const Pt& p : {a, b, o, lo, hi}) probes.push_back({p.x + 0.5, p.y - 0.25});
  }
  // On one draw in two layer 1 unconfined over a second layer, its head H too, under a bed leaky
  // over an area element, with a resistance area element and a head line-sink: the solve iterates
  // the transmissivity, the bed's leakage and the element's law, and stops where the test of
  // convergence for nothing flowing holds (its floor: the mean flow is 0; without it the solve
  // reaches the most iterations).
  const bool layered = thin || r.coin();
  double perm1 = 0;  // layer 1's permeability there
  Pt bed;            // the leaky area element's centre
  if (layered) {
    m.base = std::round(H - (thin ? r.uni(2, 4) : r.uni(5, 10)));
    // A permeability of 15 at least and a bed of 500 to 2000 d: below (PERM 6, 272 d, 6.8 m
    // saturated, or 2 m saturated) the core's solve reaches the most iterations where nothing
    // flows, the leaky elements' ratio held at 1.4 (seed 13; a fault of the core's, left to it).
    // "stillbed" draws that thin regime.
    const double k1 = std::round(thin ? r.uni(5, 25) : r.uni(15, 50));
    perm1 = k1;
    m.aquifer[0] = "PERM " + num(k1);  // layer 1's own lines come first (baseModel)
    m.aquifer[1] = "THIC 20";
    m.aquifer[2] = "BASE " + num(m.base);
    const Pt o{-450.0 + 300 * (cells[kinds.size() + 2] % 4), -450.0 + 300 * (cells[kinds.size() + 2] / 4)};
    m.body.insert(m.body.end(), {"LINE", "HEAD", pt({o.x - 40, o.y - 30}) + " " + pt({o.x + 50, o.y + 20}) + " " + num(H), "RETU"});
    probes.push_back({o.x + 0.5, o.y - 0.25});
    const double base2 = m.base - std::round(r.uni(2, 10)) - 10;
    m.aquifer.insert(m.aquifer.begin() + 4, {"LAYE 2", "PERM " + num(std::round(r.uni(5, 50))), "THIC 10",
                                             "BASE " + num(base2), "PORO 0.25", "LAYE 1"});
    m.body.insert(m.body.end(), {"LAYE 2", "REFE", pt({-3000, 2500}) + " " + num(H), "RETU", "LAYE 1"});
    for (std::size_t e = kinds.size(); e < kinds.size() + 2; ++e) {
      const Pt o{-450.0 + 300 * (cells[e] % 4), -450.0 + 300 * (cells[e] / 4)};
      const double side = std::round(r.uni(60, 200));
      const bool leaky = e == kinds.size();
      if (leaky) bed = o;
      m.body.insert(m.body.end(), {"AREL", "LAYE 1", leaky ? "LEAK" : "RESI"});
      for (const Pt& p : std::vector<Pt>{{o.x - side / 2, o.y - side / 2}, {o.x + side / 2, o.y - side / 2},
                                         {o.x + side / 2, o.y + side / 2}, {o.x - side / 2, o.y + side / 2}})
        m.body.push_back(pt(p));
      const double res = leaky ? (thin ? r.uni(200, 1000) : r.uni(500, 2000)) : r.uni(50, 500);
      m.body.insert(m.body.end(), {num(std::round(res)) + (leaky ? "" : " " + num(H)), "RETU"});
      probes.push_back({o.x + 0.5, o.y - 0.25});
    }
  }
  for (int j = 0; j < 12; ++j) probes.push_back({std::round(r.uni(-900, 900)), std::round(r.uni(-900, 900))});
  // On one draw in two of those, a well pumps layer 1 at the leaky element's centre, its
  // drawdown 5 to 7 % of the saturated thickness for each factor e of distance; the model is
  // solved, the wells are reset (a head well typed again) and it is solved again from the heads
  // the well drew down, where the mean flow tends to nothing: SOLV's iterations find H by the
  // floor of the test of convergence. (Stronger wells leave more than its iterations mend
  // whatever the test; weaker ones leave less than its first iterations wipe out.) One a little
  // stronger leaves SOLV's third iteration short of the accuracy by a little, and a fourth meets
  // it: the solve is taken as converged where the third came within twice the accuracy and
  // ITER's next one meets it (seed 82026: 0.126, 1.455, 0.069, then 0; without the floor 1.03
  // at the third, and at seed 12 0.237 where the core's is 0.0052).
  const bool pumped = layered && r.coin();
  if (pumped) {
    const Pt w{std::round(bed.x + r.uni(-20, 20)), std::round(bed.y + r.uni(-20, 20))};
    const double wet = H - m.base, drop = wet * std::exp(r.uni(std::log(0.05), std::log(0.07)));
    m.body.insert(m.body.end(), {"WELL", "GIVE", pt(w) + " " + num(std::round(2 * M_PI * perm1 * wet * drop)) + " 0.3", "RETU"});
  }
  closeBody(m);
  std::vector<std::string> model = m.text();
  if (pumped) {
    model.insert(model.end(), {"SOLV", "WELL", "RESE", "Y"});
    if (!headWell.empty()) model.insert(model.end(), {"HEAD", headWell});
    model.push_back("RETU");
  }
  std::vector<std::string> script = headScript(model, probes);
  const char* const kOneMore = "ITER 0.05 1";
  if (pumped) script.insert(std::find(script.begin(), script.end(), "CHEC"), kOneMore);
  Run run = c.runUnchecked(script);
  // The solve after the reset: SOLV's lines up to ITER's, and ITER's. Its last iteration's ratio
  // is the largest its element kinds print.
  const auto reset = std::find(run.out.begin(), run.out.end(), "RESE");
  const bool wasReset = pumped && reset != run.out.end();
  if (wasReset) {
    const auto more = std::find(reset, run.out.end(), kOneMore);
    const auto chec = std::find(more, run.out.end(), "CHEC");
    double last = 0;
    bool stopped = false, moreStopped = false;
    for (auto l = reset; l != chec; ++l) {
      if (l->rfind("ITERATION ", 0) == 0 && l < more) last = 0;
      if (l->find("REQUIRED ACCURACY") != std::string::npos && l < more)
        last = std::max(last, std::atof(l->c_str() + l->rfind(' ')));
      if (l->find("MAXIMUM ITERATIONS") != std::string::npos) (l < more ? stopped : moreStopped) = true;
    }
    if (stopped && !moreStopped && last < 2 * 0.05)
      run.out.erase(std::remove_if(reset, more, [](const std::string& l) {
                      return l.find("MAXIMUM ITERATIONS") != std::string::npos;
                    }), more);
  }
  if (const std::string h = run.health(); !h.empty()) {
    c.report("run " + h, "model", script, "", {});
    return;
  }
  // The condition check's messages of the last solve (the pumped one may name elements).
  if (wasReset) run.out.erase(run.out.begin(), std::find(run.out.begin(), run.out.end(), "RESE"));
  const Named n = readMessage(run);
  const Checker::Show show = [&script](std::size_t) { return std::pair{script, std::vector<std::string>{}}; };
  if (!c.compare({probes[0]}, {n.named ? 1.0 : 0.0}, {0.0}, {0.5},
                 "the condition check's message (1) or its silence (0) where nothing flows",
                 "silence (0)", show))
    return;
  const std::vector<double> h = readValues(run, probes).h;
  c.compare(probes, h, std::vector<double>(h.size(), H), std::vector<double>(h.size(), 1e-3),
            "the head where nothing flows", "the reference head", show);
}

}  // namespace

// A canal of three control points (its ends and its middle) with a well pumping a metre or two
// beside it, a tenth of its length from one end: the middles between its control points, where
// the check looks first, miss by about a third of the bound, while the head beside the well
// misses by two to four times the bound. Named against the checker's sampling of 399 points
// along the canal, as in conditionMessages. (The family "still" is a model where nothing flows.)
void conditionsBesideScanPoints(Checker& c, Rng& r) {
  if (c.family() == "still" || c.family() == "stillbed") {
    stillModel(c, r, c.family() == "stillbed");
    return;
  }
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
