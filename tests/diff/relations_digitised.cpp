#include "tests/diff/relations_digitised.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/diff/families.h"
#include "tests/diff/relations_polygons.h"

namespace diff {

const std::vector<std::string> kDigitisedFamilies = {"nested", "shared", "overlap"};

namespace {

using Outline = std::vector<Pt>;


// Each node moved 0.1 to 1 mm in a direction of its own, then written to three decimals.
Outline digitised(Rng& r, Outline c) {
  for (Pt& p : c) {
    const double d = r.uni(1e-4, 1e-3), a = r.uni(0, 2 * M_PI);
    p = {std::round((p.x + d * std::cos(a)) * 1000) / 1000, std::round((p.y + d * std::sin(a)) * 1000) / 1000};
  }
  return c;
}

Pt centreOf(const Outline& c) {
  Pt s{0, 0};
  for (const Pt& p : c) s = {s.x + p.x / static_cast<double>(c.size()), s.y + p.y / static_cast<double>(c.size())};
  return s;
}

}  // namespace

void digitisedPolygons(Checker& c, Rng& r) {
  // In a frame of its own, A the rectangle (0, 0) - (w, h), then both turned by quarters and
  // shifted by whole metres.
  const double w = std::round(r.uni(150, 400)), h = std::round(r.uni(150, 400));
  Outline a = corners({0, 0, w, h}), b, faceA, faceB;
  if (c.family() == "nested") {
    const double x0 = std::round(r.uni(0, 0.4) * w), x1 = std::round(r.uni(0.5, 0.9) * w);
    const double top = std::round(r.uni(0.3, 0.8) * h), mid = std::round(r.uni(x0 + 5, x1 - 5));
    b = {{x0, 0}, {mid, 0}, {x1, 0}, {x1, top}, {x0, top}};
  } else if (c.family() == "shared") {
    const double y0 = std::round(r.uni(0.1, 0.4) * h), y1 = std::round(r.uni(0.6, 0.9) * h);
    b = corners({w, y0, w + std::round(r.uni(50, 200)), y1});
  } else {
    const double x0 = std::round(r.uni(0.3, 0.7) * w), x1 = w + std::round(r.uni(50, 300));
    b = corners({x0, 0, x1, h});
    // The overlap takes the smaller polygon's values.
    if ((x1 - x0) < w) faceA = corners({0, 0, x0, h}), faceB = b;
    else faceA = a, faceB = corners({w, 0, x1, h});
  }
  const int quarter = r.pick(4);
  const Pt shift{std::round(r.uni(-600, 200)), std::round(r.uni(-600, 200))};
  for (Outline* o : {&a, &b, &faceA, &faceB})
    for (Pt& p : *o) {
      for (int k = 0; k < quarter; ++k) p = {-p.y, p.x};
      p = {p.x + shift.x, p.y + shift.y};
    }
  const bool still = r.pick(3) == 0;
  Model m = baseModel(r);
  stateDoublets(m);
  m.aquifer.insert(m.aquifer.end(), {"AUTO ON", "ORDE " + std::to_string(2 + r.pick(3)), "OVER 0"});
  if (still) {
    std::erase_if(m.body, [](const std::string& l) { return l.rfind("UNIF ", 0) == 0; });
  } else if (std::none_of(m.body.begin(), m.body.end(), [](const std::string& l) { return l.rfind("UNIF ", 0) == 0; })) {
    m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(std::round(r.uni(2, 10)) * 0.1) + " " + num(std::round(r.uni(0, 360))), "RETU"});
  }
  closeBody(m);
  const double ka = std::round(r.uni(1, 100)), kb = std::round(r.uni(1, 100));
  // The values typed at points well inside each zone (the overlap's inside the smaller polygon).
  const bool overlap = c.family() == "overlap";
  const Pt inA = centreOf(overlap ? faceA : Outline{a[0], a[1], a[2], a[3]}), inB = centreOf(overlap ? faceB : b);
  auto form = [&](const Outline& pa, const Outline& pb) {
    Model x = m;
    addPolygon(x, "A", pa);
    addPolygon(x, "B", pb);
    x.aquifer.insert(x.aquifer.end(), {"POLY A", "PERM " + pt(inA) + " " + num(ka), "POLY B", "PERM " + pt(inB) + " " + num(kb)});
    return x;
  };
  const Model exact = overlap ? form(faceA, faceB) : form(a, b);
  const Model typed = form(digitised(r, a), digitised(r, b));
  // Places 2 m and more from every side, around and inside the two.
  std::vector<Pt> pts;
  const Pt mid = centreOf(a);
  for (int k = 0; k < 200 && pts.size() < 12; ++k) {
    const Pt p{std::round((mid.x + r.uni(-1.2, 1.2) * (w + 300)) * 10) / 10, std::round((mid.y + r.uni(-1.2, 1.2) * (h + 300)) * 10) / 10};
    if (distToSides(a, p) >= 2 && distToSides(b, p) >= 2) pts.push_back(p);
  }
  pts.push_back(inB);
  const std::vector<std::string> sa = headScript(typed.text(), pts), sb = headScript(exact.text(), pts);
  const std::vector<double> ha = readValues(c.run(sa), pts).h, hb = readValues(c.run(sb), pts).h;
  std::vector<double> bound(pts.size(), 0.0);
  for (std::size_t i = 0; i < pts.size(); ++i) bound[i] = 0.01 + 2e-6 * std::fabs(hb[i]);
  const std::string exactName = overlap ? "the zones typed as faces" : "typed exactly";
  if (!c.compare(pts, ha, hb, bound, "digitised to 3 decimals", exactName, [&](std::size_t) { return std::pair{sa, sb}; }))
    return;
  if (!still) return;
  // Nothing flows: every head the reference head.
  // The body starts with REFE and the reference point's line, its head last.
  const std::string& refLine = m.body.at(1);
  const std::vector<double> flat(pts.size(), std::stod(refLine.substr(refLine.rfind(' ') + 1)));
  c.compare(pts, ha, flat, bound, "digitised, nothing flowing", "the reference head", [&](std::size_t) { return std::pair{sa, std::vector<std::string>{}}; });
}

}  // namespace diff
