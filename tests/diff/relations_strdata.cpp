#include "tests/diff/relations_strdata.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace diff {

const std::vector<std::string> kStringDataFamilies = {"headopen", "headring", "givenopen", "givenring",
                                                      "resiopen", "resiring", "leakopen", "leakring"};

namespace {

double refHeadOf(const Model& m) { return std::atof(m.body[1].substr(m.body[1].rfind(' ') + 1).c_str()); }

}  // namespace

void stringData(Checker& c, Rng& r) {
  Model m = baseModel(r);
  const std::string& f = c.family();
  const bool ring = f.find("ring") != std::string::npos;
  std::string kind = f.rfind("head", 0) == 0 ? "HEAD" : f.rfind("given", 0) == 0 ? "GIVE" : f.rfind("resi", 0) == 0 ? "RESI" : "LEAK";
  // A resistance string in an unconfined aquifer takes more than SOLV's iterations (see
  // addOpenKinds): a head string there.
  if (kind == "RESI" && m.drawnUnconfined) kind = "HEAD";
  const double ref = refHeadOf(m);
  // The nodes P and the middles M (each element's middle point, typed between its nodes).
  Pt centre{std::round(r.uni(-400, 400)), std::round(r.uni(-400, 400))};
  std::vector<Pt> P, M;
  int n = 0;
  if (ring) {
    n = 4 + r.pick(3);
    const double ra = r.uni(80, 250), rb = ra * r.uni(0.6, 1.0), t0 = r.uni(0, 2 * M_PI), tilt = r.uni(0, M_PI);
    auto at = [&](double t) {
      const double u = t0 + 2 * M_PI * t, ex = ra * std::cos(u), ey = rb * std::sin(u);
      return Pt{centre.x + ex * std::cos(tilt) - ey * std::sin(tilt), centre.y + ex * std::sin(tilt) + ey * std::cos(tilt)};
    };
    for (int k = 0; k < n; ++k) P.push_back(at(static_cast<double>(k) / n)), M.push_back(at((k + 0.5) / n));
  } else {
    n = 2 + r.pick(3);
    const double rad = r.uni(80, 300), a0 = r.uni(0, 2 * M_PI), span = r.uni(0.5, 2.5);
    auto at = [&](double t) { return Pt{centre.x + rad * std::cos(a0 + span * t), centre.y + rad * std::sin(a0 + span * t)}; };
    for (int k = 0; k <= n; ++k) P.push_back(at(static_cast<double>(k) / n));
    for (int k = 0; k < n; ++k) M.push_back(at((k + 0.5) / n));
  }
  const int last = ring ? n - 1 : n;  // the last node (a ring's closing node is its first)
  // Two or three data nodes, the last node among them on one draw in two, each with values of
  // its own.
  std::vector<int> data;
  const int count = std::min(2 + r.pick(2), ring ? n - 2 : n + 1);
  if (r.coin()) data.push_back(last);
  // None at a ring's first node, which is also its closing node (the core takes a data point
  // there at the end of the ring).
  for (int tries = 0; tries < 50 && static_cast<int>(data.size()) < count; ++tries) {
    const int d = ring ? 1 + r.pick(last) : r.pick(last + 1);
    if (std::find(data.begin(), data.end(), d) == data.end()) data.push_back(d);
  }
  std::vector<std::string> values(static_cast<std::size_t>(last + 1));
  for (int d : data) {
    const double off = (r.coin() ? 1 : -1) * std::round(r.uni(1, 6) * 100) / 100;
    std::string v;
    if (kind == "HEAD") v = num(ref + off) + " 1";
    else if (kind == "GIVE") v = num(std::round(r.uni(-10, 20)) * 0.05) + " 1";
    else if (kind == "RESI") v = num(std::round(r.uni(1, 40)) * 0.5) + " " + num(ref + (off > 0 ? 2 : -2) + off) + " 1";
    else v = num(std::round(r.uni(1, 40)) * 0.5) + " 1 0.3";
    values[static_cast<std::size_t>(d)] = v;
  }
  // A well pumping beside a node, 30 to 80 m off.
  const Pt& wn = P[static_cast<std::size_t>(r.pick(static_cast<int>(P.size())))];
  const double wa = r.uni(0, 2 * M_PI), wd = r.uni(30, 80);
  const Pt well{std::round(wn.x + wd * std::cos(wa)), std::round(wn.y + wd * std::sin(wa))};
  const std::string wellLine = pt(well) + " " + num(std::round(r.uni(100, 500))) + " 0.3";
  // Typed from node J (0: as drawn) and the way round S (+1 or -1); an open string from its
  // first end (J 0, S +1) or its last (J N, S -1).
  int j = ring ? 1 + r.pick(n - 1) : n;
  for (int tries = 0; ring && tries < 20 && !values[static_cast<std::size_t>(j)].empty(); ++tries) j = 1 + r.pick(n - 1);
  if (ring && !values[static_cast<std::size_t>(j)].empty()) {
    c.skip(40);  // every node but the first holds data
    return;
  }
  const int s = ring ? (r.coin() ? 1 : -1) : -1;
  auto form = [&](int from, int way) {
    Model x = m;
    auto node = [&](int k) { return ring ? ((from + way * k) % n + n) % n : from + way * k; };
    // The element from typed node k to k + 1 and its middle.
    auto mid = [&](int k) { return way > 0 ? node(k) : ring ? node(k + 1) : node(k + 1); };
    x.body.insert(x.body.end(), {"STRI", ring ? "CLOS" : "OPEN", "INPU D1"});
    for (int k = 0; k < n; ++k) {
      x.body.push_back("CU");
      if (k == 0) x.body.push_back(pt(P[static_cast<std::size_t>(node(0))]));
      x.body.push_back(pt(M[static_cast<std::size_t>(mid(k))]));
      x.body.push_back(pt(P[static_cast<std::size_t>(ring && k + 1 == n ? node(0) : node(k + 1))]));
    }
    x.body.insert(x.body.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "STRI D1", kind, "boundary condition"});
    // The data points in the order of the typing.
    std::vector<std::pair<int, int>> typedAt;  // typed node, drawn node
    for (int k = 0; k <= (ring ? n - 1 : n); ++k)
      if (!values[static_cast<std::size_t>(node(k))].empty()) typedAt.push_back({k, node(k)});
    for (const auto& [k, d] : typedAt) x.body.push_back(pt(P[static_cast<std::size_t>(d)]) + " " + values[static_cast<std::size_t>(d)]);
    x.body.insert(x.body.end(), {"return", "RETU", "WELL", "GIVE", wellLine, "RETU"});
    closeBody(x);
    return x;
  };
  const Model a = form(0, 1), b = form(j, s);
  // Points a metre either side of each node and middle (across the string), and the model's
  // others.
  for (const std::vector<Pt>* v : {&P, &M})
    for (const Pt& p : *v) {
      const double d = std::max(1.0, std::hypot(p.x - centre.x, p.y - centre.y));
      for (const double g : {1.0, -1.0})
        m.features.push_back({p.x + g * (p.x - centre.x) / d, p.y + g * (p.y - centre.y) / d});
    }
  m.avoid.push_back(well);
  std::vector<Pt> pts = probePoints(r, m, 40, false);
  // Not within a tenth of the shortest element of a ring's first node in either form: the total
  // the ring takes up sits there as a point sink, so near it two first nodes differ by the
  // discretisation (1.9 mm a metre from one, with one data point).
  if (ring) {
    double shortest = 1e300;
    for (int k = 0; k < n; ++k) {
      const Pt &p = P[static_cast<std::size_t>(k)], &q = P[static_cast<std::size_t>((k + 1) % n)];
      shortest = std::min(shortest, std::hypot(q.x - p.x, q.y - p.y));
    }
    // Nor of a data node, where the data's interpolation turns and each form's few control
    // points resolve that turn their own way (seed 76036: 8.4 mm 1 m off a node between heads
    // 10 m apart, bound 6.8 mm).
    std::vector<Pt> nearOf = {P[0], P[static_cast<std::size_t>(j)]};
    for (int d : data) nearOf.push_back(P[static_cast<std::size_t>(d)]);
    std::erase_if(pts, [&](const Pt& p) {
      return std::any_of(nearOf.begin(), nearOf.end(), [&](const Pt& q) { return std::hypot(p.x - q.x, p.y - q.y) < 0.1 * shortest; });
    });
  }
  const std::vector<double> ha = readValues(c.run(headScript(a.text(), pts)), pts).h;
  const std::vector<double> hb = readValues(c.run(headScript(b.text(), pts)), pts).h;
  if (c.sick()) return;
  // The printed digits and 1e-3 of the head change (the heads' largest distance from the
  // reference head, and a metre), as a string typed the other way round is held (a ring typed
  // from another node the other way, beside a well, moves heads 1 m off a node by 3.8 mm).
  double change = 1;
  for (double h : hb)
    if (!std::isnan(h)) change = std::max(change, std::fabs(h - ref) + 1);
  std::vector<double> bound;
  for (double h : hb) bound.push_back(2e-4 + 2e-6 * std::fabs(h) + 1e-3 * change);
  c.compare(pts, ha, hb, bound, "the string as drawn, its data points in order",
            ring ? "typed from another node" : "typed from its other end",
            [&](std::size_t) { return std::pair{headScript(a.text(), pts), headScript(b.text(), pts)}; });
}

const std::vector<std::string> kStringOverFamilies = {"headring", "resiring", "mresring", "drairing", "qdraring",
                                                      "headopen", "resiopen", "mresopen", "draiopen", "qdraopen"};

void stringOver(Checker& c, Rng& r) {
  Model m = baseModel(r);
  const std::string& f = c.family();
  const bool ring = f.find("ring") != std::string::npos;
  std::string kind = f.substr(0, 4);
  for (char& ch : kind) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Resistance strings in an unconfined aquifer take more than SOLV's iterations (see
  // addOpenKinds): a head string there.
  if ((kind == "RESI" || kind == "MRES") && m.drawnUnconfined) kind = "HEAD";
  const double ref = refHeadOf(m);
  // The nodes and middles, as stringData draws them.
  const Pt centre{std::round(r.uni(-400, 400)), std::round(r.uni(-400, 400))};
  const int n = ring ? 4 + r.pick(3) : 2 + r.pick(3);
  std::function<Pt(double)> at;
  if (ring) {
    // A circle of equal arcs on one draw in two: the ring whose control points, as many as its
    // unknowns, would all miss one pattern of strengths.
    const double ra = r.uni(80, 250), rb = r.coin() ? ra : ra * r.uni(0.6, 1.0), t0 = r.uni(0, 2 * M_PI), tilt = r.uni(0, M_PI);
    at = [=](double t) {
      const double u = t0 + 2 * M_PI * t, ex = ra * std::cos(u), ey = rb * std::sin(u);
      return Pt{centre.x + ex * std::cos(tilt) - ey * std::sin(tilt), centre.y + ex * std::sin(tilt) + ey * std::cos(tilt)};
    };
  } else {
    const double rad = r.uni(80, 300), a0 = r.uni(0, 2 * M_PI), span = r.uni(0.5, 2.5);
    at = [=](double t) { return Pt{centre.x + rad * std::cos(a0 + span * t), centre.y + rad * std::sin(a0 + span * t)}; };
  }
  const double off = (r.coin() ? 1 : -1) * std::round(r.uni(3, 8));
  const double res = std::round(r.uni(1, 40)) * 0.5;
  std::string values;
  if (kind == "HEAD") values = num(ref + off) + " 1";
  else if (kind == "RESI") values = num(res) + " " + num(ref + off) + " 1";
  // A multi-resistance string's separating head under or over every head: one law holds
  // throughout (one between the heads switches the law between iterations, past SOLV's three).
  else if (kind == "MRES")
    values = num(res) + " " + num(std::round(r.uni(1, 40)) * 0.5) + " " +
             num(r.coin() ? -std::round(r.uni(5, 10)) : std::round(r.uni(60, 70))) + " " + num(ref + off) + " 1";
  else values = "1";
  const std::string type = kind == "QDRA" ? "QDRA " + num(std::round(r.uni(20, 200))) : kind;
  // A well pumping 30 to 80 m off a node.
  const Pt wn = at(static_cast<double>(r.pick(n)) / n);
  const double wa = r.uni(0, 2 * M_PI), wd = r.uni(30, 80);
  const Pt well{std::round(wn.x + wd * std::cos(wa)), std::round(wn.y + wd * std::sin(wa))};
  const std::string wellLine = pt(well) + " " + num(std::round(r.uni(100, 500))) + " 0.3";
  // OVER 0 and 1 (one factor: each element's control points as many as its unknowns, and a
  // ring one more) on two draws in three.
  const int over = r.pick(3) < 2 ? r.pick(2) : 2;
  auto form = [&](int factor) {
    Model x = m;
    x.body.insert(x.body.end(), {"STRI", ring ? "CLOS" : "OPEN", "INPU O1"});
    for (int k = 0; k < n; ++k) {
      x.body.push_back("CU");
      if (k == 0) x.body.push_back(pt(at(0)));
      x.body.push_back(pt(at((k + 0.5) / n)));
      x.body.push_back(pt(at(ring && k + 1 == n ? 0 : (k + 1.0) / n)));
    }
    x.body.insert(x.body.end(), {"RETURN", "RETU", "CURE", "LAYE 1", "OVER " + std::to_string(factor), "STRI O1", type,
                                 "boundary condition", pt(at(0)) + " " + values, "return", "RETU", "WELL", "GIVE",
                                 wellLine, "RETU"});
    closeBody(x);
    return x;
  };
  const Model few = form(over), many = form(4);
  // Points a metre either side of each node and middle, and the model's others.
  for (int k = 0; k < 2 * n + (ring ? 0 : 1); ++k) {
    const Pt q = at(k / (2.0 * n));
    const double d = std::max(1.0, std::hypot(q.x - centre.x, q.y - centre.y));
    for (const double g : {1.0, -1.0}) m.features.push_back({q.x + g * (q.x - centre.x) / d, q.y + g * (q.y - centre.y) / d});
  }
  m.avoid.push_back(well);
  const std::vector<Pt> pts = probePoints(r, m, 40, false);
  // The heads along the string, 16 points an element, in each form: what its condition misses
  // there bounds how far its heads lie from the condition held everywhere.
  std::vector<Pt> all = pts;
  const std::size_t along = pts.size();
  for (int k = 1; k < 16 * n; ++k) all.push_back(at(k / (16.0 * n)));
  const Run ra = c.run(headScript(few.text(), all)), rb = c.run(headScript(many.text(), all));
  if (c.sick()) return;
  // A system the solve calls ill-conditioned gave no solution, whatever heads it left.
  for (const Run* run : {&ra, &rb})
    for (const std::string& l : run->out)
      if (l.find("ILL-CONDITIONED") != std::string::npos) {
        c.report("the solve says \"" + l + "\"", "the string at OVER " + std::to_string(run == &ra ? over : 4),
                 headScript((run == &ra ? few : many).text(), pts));
        return;
      }
  const std::vector<double> ha = readValues(ra, all).h, hb = readValues(rb, all).h;
  auto miss = [&](const std::vector<double>& h) {
    double lo = 1e300, hi = -1e300, most = 0;
    for (std::size_t k = along; k < h.size(); ++k) {
      if (std::isnan(h[k])) continue;
      lo = std::min(lo, h[k]), hi = std::max(hi, h[k]);
      most = std::max(most, std::fabs(h[k] - (ref + off)));
    }
    // A head string misses its head; the others' laws are judged by the heads' spread.
    return kind == "HEAD" ? most : hi - lo;
  };
  double change = 1;
  for (std::size_t k = 0; k < along; ++k)
    if (!std::isnan(hb[k])) change = std::max(change, std::fabs(hb[k] - ref) + 1);
  const double spread = miss(ha) + miss(hb);
  std::vector<double> bound;
  for (std::size_t k = 0; k < along; ++k) bound.push_back(2e-4 + 2e-6 * std::fabs(hb[k]) + 1e-2 * change + spread);
  c.compare(pts, std::vector<double>(ha.begin(), ha.begin() + static_cast<long>(along)),
            std::vector<double>(hb.begin(), hb.begin() + static_cast<long>(along)), bound,
            "the string at OVER " + std::to_string(over), "at OVER 4",
            [&](std::size_t) { return std::pair{headScript(few.text(), pts), headScript(many.text(), pts)}; });
}

}  // namespace diff
