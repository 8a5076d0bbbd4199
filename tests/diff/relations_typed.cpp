/*
 * Builds a random model as lines of input, runs the program on variants of it and compares what
 * comes back. The text taken from the model once it is closed is the common stem: each stage
 * appends its own commands to a copy, or, for the values typed at once, changes a copy of the
 * model. The first two stages compare CHECK's listing line by line; the last two compare heads at
 * one shared set of points. A stage that fails ends the relation, so later stages can rely on what
 * the earlier ones established.
 */
#include "tests/diff/relations_typed.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

// Head elements the solve cuts at a property polygon's side.
const std::vector<std::string> kTypedFamilies = {"canal", "hline", "hstring"};

namespace {

// The element's block from A to B of the head.
std::vector<std::string> headElement(const std::string& f, const Pt& a, const Pt& b, double head) {
  if (f == "canal") return {"DROO", "CONT 4", "CANA", pt(a) + " " + pt(b) + " " + num(head), "RETU"};
  if (f == "hline") return {"LINE", "HEAD", pt(a) + " " + pt(b) + " " + num(head), "RETU"};
  // A string of two straight elements.
  const Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Any family but the two above ends here. With A at x = 100 and B at x = -100 on one y, the
  // first CU gets x = 100, 50, 0 and the second only -50, -100, since it starts from the node at
  // 0. The middle nodes lie halfway, which keeps both elements straight. The head is stated at A
  // alone.
  return {"STRI", "OPEN", "INPU X", "CU", pt(a), pt({(a.x + m.x) / 2, (a.y + m.y) / 2}), pt(m), "CU",
          pt({(m.x + b.x) / 2, (m.y + b.y) / 2}), pt(b), "RETURN", "RETU", "CURE", "LAYE 1", "DOF 4",
          "STRI X", "HEAD", "boundary condition", pt(a) + " " + num(head) + " 1", "return", "RETU"};
}

// CHECK's lists of the element's family and of the doublets.
std::vector<std::string> lists(const std::string& f) {
  std::vector<std::string> s = {"CHEC"};
  if (f == "canal") s.insert(s.end(), {"DROO", "SUMM", "RANG CANA 1 9", "ENDS", "RETU"});
  if (f == "hline") s.insert(s.end(), {"LINE", "SUMM", "RANG HEAD 1 9", "ENDS", "RETU"});
  if (f == "hstring") s.insert(s.end(), {"STRI", "SUMM", "RANG 1 1", "NODE", "RETU"});
  // The doublets must stay the last list: the solved stage takes the last "start node:" line as
  // the typed doublet. STOP ends the script, so nothing can be joined after these lines.
  s.insert(s.end(), {"DOUB", "SUMM", "RANG 1 3000", "NODE", "RETU", "RETU", "STOP"});
  return s;
}

// The run's lines after its last CHEC.
std::vector<std::string> listed(const Run& run) {
  // The search runs from the back, and base() of the reverse iterator points just past the line
  // found. From "SOLV", "CHEC", "a", "b" it keeps "a", "b", so messages of a solve before CHECK
  // stay out of the comparison. Without a CHEC line the result is empty, which callers must treat
  // as a failure.
  auto at = std::find(run.out.rbegin(), run.out.rend(), "CHEC");
  if (at == run.out.rend()) return {};
  return std::vector<std::string>(at.base(), run.out.end());
}

// The first list is taken by value, so the shared typed script stays unchanged for the later
// stages.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

void typedModel(Checker& c, Rng& r) {
  const std::string f = c.family();
  Model m = baseModel(r);
  // Takes the number after the last blank of the second body line as the reference head; this
  // relies on baseModel putting that line there.
  const double ref = std::atof(m.body[1].substr(m.body[1].rfind(' ') + 1).c_str());
  const double x0 = std::round(r.uni(-500, 0)), y0 = std::round(r.uni(-500, 0)), side = std::round(r.uni(200, 400));
  addPolygon(m, "Q", corners({x0, y0, x0 + side, y0 + side}));
  // The text also serves as the search key when the value is replaced later, so the same k must
  // give the same line.
  const auto permLine = [&](double k) {
    return "PERM " + pt({x0 + side / 2, y0 + side / 2}) + " " + num(k);
  };
  // The factor is uniform in its logarithm, so lowering and raising are equally likely: a
  // permeability of 10 gives 2 to 50. The floor of 0.5 keeps small values from rounding towards
  // zero.
  const double k1 = std::max(0.5, std::round(m.perm * std::exp(r.uni(std::log(0.2), std::log(5.0))) * 10) / 10);
  const double k2 = std::max(0.5, std::round(m.perm * std::exp(r.uni(std::log(0.2), std::log(5.0))) * 10) / 10);
  stateDoublets(m);
  m.aquifer.insert(m.aquifer.end(), {"AUTO ON", "ORDE 4", "OVER 2", "POLY Q", permLine(k1)});
  // The head element from inside the square across its west side, off the corners; a doublet
  // typed well inside, along x.
  const double yc = y0 + side * r.uni(0.3, 0.7);
  // The side is at least 200, so A, at most 150 east of the west side, stays inside the square.
  const Pt a{x0 + std::round(r.uni(30, 150)), std::round(yc + r.uni(-60, 60))};
  const Pt b{x0 - std::round(r.uni(30, 150)), std::round(yc + r.uni(-60, 60))};
  // At least about 1 away from the reference head, on either side of it.
  const double head = std::round((ref + (r.coin() ? 1 : -1) * r.uni(1, 5)) * 100) / 100;
  const std::vector<std::string> element = headElement(f, a, b, head);
  m.body.insert(m.body.end(), element.begin(), element.end());
  // Shifts the doublet a quarter side towards the other half. With side 200, yc 140 above the base
  // gives 90 and yc 60 gives 110.
  const double dy = yc > y0 + side / 2 ? -side / 4 : side / 4;
  const Pt d1{x0 + side * 0.3, std::round(yc + dy)}, d2{x0 + side * 0.7, std::round(yc + dy)};
  m.body.insert(m.body.end(), {"DOUB", "ELEM", pt(d1), pt(d2), "RETU"});
  m.features.insert(m.features.end(), {a, b, d1, d2});
  m.segs.push_back({a, b});
  closeBody(m);
  const std::vector<std::string> typed = m.text();

  // (a) Refused: two head wells of different heads at one point outside the square.
  const Pt w{x0 + side + 100, y0 - 100};
  const std::vector<std::string> refused = {"WELL", "HEAD", pt(w) + " " + num(ref - 1) + " 0.3",
                                            pt(w) + " " + num(ref + 1) + " 0.3", "RETU", "SOLV"};
  const std::vector<std::string> before = joined(typed, lists(f)),
                                 after = joined(joined(typed, refused), lists(f));
  const Run rb = c.runUnchecked(before), ra = c.runUnchecked(after);
  for (const auto& [run, script] : {std::pair{&rb, &before}, std::pair{&ra, &after}})
    if (!run->ended || run->status != 0) {
      c.report("run " + run->health(), "model", *script);
      return;
    }
  const std::vector<std::string> lb = listed(rb), la = listed(ra);
  // Two empty listings would compare equal, so an empty one counts as a failure.
  if (lb.empty() || lb != la) {
    std::size_t k = 0;
    while (k < lb.size() && k < la.size() && lb[k] == la[k]) ++k;
    c.report("after a refused solve CHECK lists \"" + (k < la.size() ? la[k] : std::string("(nothing)")) +
                 "\" where the model as typed lists \"" + (k < lb.size() ? lb[k] : std::string("(nothing)")) + "\"",
             "refused solve", after, "as typed", before);
    return;
  }

  // (b) Solved: the typed doublet is listed once, as typed.
  {
    const std::vector<std::string> s = joined(joined(typed, {"SOLV"}), lists(f));
    const std::vector<std::string> l = listed(c.runUnchecked(s));
    std::string want;
    for (const std::string& line : lb)
      if (line.rfind("start node:", 0) == 0) want = line;  // the typed doublet, listed last
    // A count of 0 means the line was lost or altered, 2 or more that it was repeated.
    if (want.empty() || std::count(l.begin(), l.end(), want) != 1) {
      c.report("after a solve the doublet typed is not listed once as \"" + want + "\"", "solved", s);
      return;
    }
  }

  // (c) TIME on the steady solution, (d) new values after AUTO OFF: heads of the model solved.
  std::vector<Pt> pts = probePoints(r, m, 16);
  for (int k = 0; k < 8; ++k) pts.push_back({x0 + side * r.uni(0.05, 0.95), y0 + side * r.uni(0.05, 0.95)});
  const auto heads = [&](const std::vector<std::string>& model) {
    const std::vector<std::string> s = headScript(model, pts);
    return std::pair{s, readValues(c.run(s), pts).h};
  };
  std::vector<std::string> timed = joined(typed, {"SOLV", "TIME " + num(std::round(r.uni(1, 100)))});
  // headScript solves again: CHECK's heads after TIME are those it asks without that solve.
  const auto [solvedScript, solved] = heads(typed);
  {
    std::vector<std::string> s = timed;
    s.push_back("CHEC");
    for (const Pt& p : pts) s.push_back("HEAD " + pt(p));
    s.insert(s.end(), {"RETU", "STOP"});
    const std::vector<double> h = readValues(c.run(s), pts).h;
    // TIME should change nothing on a steady solution, so the bound is close to equality.
    std::vector<double> bound(pts.size(), 1e-9);
    if (!c.compare(pts, h, solved, bound, "solved, then TIME", "solved",
                   [&](std::size_t) { return std::pair{s, solvedScript}; }))
      return;
  }
  {
    Model once = m;
    // Matches the whole line, so permLine(k1) must be exactly what was put into the aquifer block
    // above.
    std::replace(once.aquifer.begin(), once.aquifer.end(), permLine(k1), permLine(k2));
    const auto [onceScript, atOnce] = heads(once.text());
    const std::vector<std::string> changed =
        joined(typed, {"SOLV", "AQUI", "AUTO OFF", "POLY Q", permLine(k2), "RETU"});
    const auto [offScript, off] = heads(changed);
    std::vector<double> bound;
    // Two separate solves are compared here, so the bound is looser and grows with the head: 50
    // allows 3e-4.
    for (double v : atOnce) bound.push_back(2e-4 + 2e-6 * std::fabs(v));
    c.compare(pts, off, atOnce, bound, "new values after AUTO OFF", "the values typed at once",
              [&](std::size_t) { return std::pair{offScript, onceScript}; });
  }
}

}  // namespace diff
