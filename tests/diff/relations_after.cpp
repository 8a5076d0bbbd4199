#include "tests/diff/relations_after.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "tests/diff/families.h"

namespace diff {

const std::vector<std::string> kAfterFamilies(std::begin(kElementFamilies), std::end(kElementFamilies));

namespace {

double printedDigits(double h) { return 2e-4 + 2e-6 * std::fabs(h); }

void append(std::vector<std::string>& s, const std::vector<std::string>& more) {
  s.insert(s.end(), more.begin(), more.end());
}

// SOLV, and TSOL's steps where the model sets them, as headScript solves.
void solveLines(std::vector<std::string>& s) {
  const bool steps = std::any_of(s.begin(), s.end(), [](const std::string& l) { return l.rfind("NSTE ", 0) == 0; });
  s.push_back("SOLV");
  if (steps) s.push_back("TSOL 0 10");
}

// CHECK's heads at the points in LAYER, then STOP. The layer is named: a run that reads a
// solution starts in layer 1 whatever layer the model's own text left current.
std::vector<std::string> checked(std::vector<std::string> s, const std::vector<Pt>& pts, int layer) {
  s.insert(s.end(), {"CHEC", "LAYE " + std::to_string(layer)});
  for (const Pt& p : pts) s.push_back("HEAD " + pt(p));
  append(s, {"RETU", "STOP"});
  return s;
}

// Every module entered and left at once, and the console cleared: none changes a head.
const std::vector<std::string> kVisits = {
    "AQUI", "RETU", "GIVE", "RETU", "WELL", "RETU", "LINE", "RETU", "AREL", "RETU", "DROO", "RETU",
    "DOUB", "RETU", "VARE", "RETU", "ATAR", "RETU", "STRI", "RETU", "CURE", "RETU", "WARE", "RETU",
    "VDEN", "RETU", "POLY", "RETU", "SUPE", "RETU", "CHEC", "RETU", "SWIT", "RETU", "DELE"};

// Whether a solve of the run took more than one iteration.
bool iterated(const Run& run) {
  return std::any_of(run.out.begin(), run.out.end(), [](const std::string& l) {
    const auto at = l.find_first_not_of(' ');
    return at != std::string::npos && l.compare(at, 10, "ITERATION ") == 0 &&
           std::strtol(l.c_str() + at + 10, nullptr, 10) > 1;
  });
}

// A file's bytes, or empty.
std::string slurp(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void afterSolve(Checker& c, Rng& r) {
  Model m = baseModel(r);
  Model bare = m;
  closeBody(bare);
  addFamily(m, r, c.family());
  closeBody(m);
  if (!m.contradiction().empty()) {
    c.skip(20);
    return;
  }
  const std::vector<Pt> pts = probePoints(r, m, 20);
  const auto ask = [&m](std::vector<std::string> s, const std::vector<Pt>& at) {
    return checked(std::move(s), at, m.checkLayer);
  };
  const int columns = 3 + r.pick(5);
  const std::vector<std::string> boxes = {"SUPE", "BWIN -1000 -1000 1000 1000", "XBOX " + std::to_string(columns),
                                          "TERM 30", "RETU"};
  // The boxes, then the solve, which makes their series.
  std::vector<std::string> fresh = m.text();
  append(fresh, boxes);
  solveLines(fresh);
  // The solve's heads, and in the same run ITER's from it (CHECK, one of the visits below,
  // changes nothing): one solve less than a run each.
  const char* const kIter = "ITER 0.05 3";
  std::vector<double> h, iterHeads;
  {
    std::vector<std::string> s = checked(fresh, pts, m.checkLayer);
    s.pop_back();  // STOP
    s.push_back(kIter);
    std::vector<Pt> twice = pts;
    twice.insert(twice.end(), pts.begin(), pts.end());
    const std::vector<double> both = readValues(c.run(ask(s, pts)), twice).h;
    h.assign(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(pts.size()));
    iterHeads.assign(both.begin() + static_cast<std::ptrdiff_t>(pts.size()), both.end());
  }
  std::vector<double> bound;
  for (double v : h) bound.push_back(printedDigits(v));
  const auto same = [&](const std::vector<std::string>& script, const std::string& name) {
    const std::vector<double> after = readValues(c.run(script), pts).h;
    c.compare(pts, after, h, bound, name, "solved once", [&](std::size_t) {
      return std::pair{script, ask(fresh, pts)};
    });
  };

  // Solved, the boxes made on its strengths, and every module visited.
  std::vector<std::string> visited = m.text();
  solveLines(visited);
  append(visited, boxes);
  append(visited, kVisits);
  same(ask(visited, pts), "solved, every module visited and left");

  // A solve that iterates stops once its step passes below the accuracy (SOLV's 0.05), and one
  // that starts from the laws a solve left (a resistance's wet or dry side, a leaky element's
  // heads) iterates along another path and stops elsewhere within that accuracy: such heads
  // agree to the accuracy times the elements' own head change (the model without them gives
  // the rest) where the model iterates, to the printed digits where one solve holds (seed
  // 70003, after/armres, a well added and solved again: 18.3142 against 18.3148).
  const double accuracy = 0.05;
  double effect = -1;
  // A law taken about the heads of the solve before (a resistance, a leaky bed, an unconfined
  // transmissivity) meets the accuracy after one solve from either start (seed 71028,
  // after/arres, ZSOL: 18.165 against 18.1595, one iteration each).
  const std::vector<std::string> text0 = m.text();
  const bool laws = m.drawnUnconfined || m.layers > 1 ||
                    std::any_of(text0.begin(), text0.end(), [](const std::string& l) {
                      return l.rfind("RESI", 0) == 0 || l.rfind("MRES", 0) == 0 || l.rfind("LEAK", 0) == 0;
                    });
  // The model without the elements is solved only where the printed digits do not hold.
  const auto within = [&](const Run& run, std::vector<double> b, const std::vector<double>& got,
                          const std::vector<double>& want) {
    if (!laws && !iterated(run)) return b;
    bool beyond = false;
    for (std::size_t k = 0; k < b.size(); ++k) beyond = beyond || !(std::fabs(got[k] - want[k]) <= b[k]);
    if (!beyond) return b;
    if (effect < 0) {
      std::vector<std::string> without = bare.text();
      solveLines(without);
      const std::vector<double> h0 = readValues(c.run(checked(without, pts, 1)), pts).h;
      effect = 0;
      for (std::size_t k = 0; k < pts.size(); ++k)
        if (!std::isnan(h[k] - h0[k])) effect = std::max(effect, std::fabs(h[k] - h0[k]));
    }
    for (double& v : b) v += accuracy * effect;
    return b;
  };

  // Zeroed and solved again as the Solve dialog asks (SOLV's accuracy and iterations).
  {
    std::vector<std::string> zeroed = fresh;
    zeroed.push_back("ZSOL " + num(accuracy) + " 3");
    const Run run = c.run(ask(zeroed, pts));
    const std::vector<double> z = readValues(run, pts).h;
    c.compare(pts, z, h, within(run, bound, z, h), "solved, then ZSOL", "solved once",
              [&](std::size_t) { return std::pair{ask(zeroed, pts), ask(fresh, pts)}; });
  }

  // The Solve dialog's ITERATE, and REITERATE, going on from the solved strengths: the same
  // heads whether every module was visited and left before them or not.
  for (const char* command : {kIter, "REIT 0.05 3"}) {
    std::vector<std::string> direct = fresh, between = fresh;
    direct.push_back(command);
    append(between, kVisits);
    between.push_back(command);
    const std::vector<double> d = command == kIter ? iterHeads : readValues(c.run(ask(direct, pts)), pts).h;
    const std::vector<double> b = readValues(c.run(ask(between, pts)), pts).h;
    std::vector<double> digits;
    for (double v : d) digits.push_back(printedDigits(v));
    c.compare(pts, b, d, digits, std::string("solved, every module visited, then ") + command,
              std::string("solved, then ") + command,
              [&](std::size_t) { return std::pair{ask(between, pts), ask(direct, pts)}; });
  }

  // The solution saved, a series coefficient of a box altered, and read back: refused, or the
  // heads of the solve. On every seed, so that every family meets it.
  {
    std::vector<std::string> saving = fresh;
    append(saving, {"SAVE", "SOL", "after.sol", "STOP"});
    c.runIn("after", saving);
    const std::filesystem::path file = c.dir() / "after" / "after.sol";
    std::string bytes = slurp(file);
    // The section opens with the counts of boxes, of columns, of rows and of terms.
    std::int32_t head[4] = {0, columns, 0, 30};
    std::size_t at = std::string::npos;
    for (int rows = 1; rows <= 10 && at == std::string::npos; ++rows) {
      head[0] = columns * rows;
      head[2] = rows;
      at = bytes.find(std::string(reinterpret_cast<const char*>(head), sizeof head));
    }
    if (at == std::string::npos) {
      c.skip(static_cast<long>(pts.size()));
    } else {
      // Past the window, centres, radii and column and row centres: a coefficient of a box.
      const std::size_t boxesCount = static_cast<std::size_t>(head[0]);
      const std::size_t series = at + 16 + 8 * 4 + 8 * (boxesCount + 1) + 2 * 4 +
                                 4 * static_cast<std::size_t>(columns + head[2]) + 4;
      const std::size_t item = series + 16 * static_cast<std::size_t>(r.pick(static_cast<int>(boxesCount) * 30));
      if (item + 8 <= bytes.size()) {
        const double large = 1e12;
        std::memcpy(&bytes[item], &large, sizeof large);
        std::ofstream(c.dir() / "after" / "altered.sol", std::ios::binary) << bytes;
        const std::vector<std::string> reading = ask({"READ", "S", "altered.sol"}, pts);
        const Run run = c.runIn("after", reading);
        const std::vector<double> read = readValues(run, pts).h;
        bool refused = false;
        for (const std::string& l : run.messages())
          refused = refused || l.find("ABORTED") != std::string::npos;
        if (!refused)
          c.compare(pts, read, h, bound, "solution saved, a series coefficient altered and read back",
                    "solved once", [&](std::size_t) { return std::pair{saving, reading}; });
      }
    }
  }

  // The first string element's chord stretched by half in the saved solution and read back:
  // refused, or the heads of the solve (the reader makes the strings' tables again from their
  // nodes). The chord is found by its bytes, the length of the element's typed end points.
  const std::vector<std::string> text = m.text();
  const auto cu = std::find(text.begin(), text.end(), "CU");
  if (text.end() - cu > 3) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::sscanf(cu[1].c_str(), "%lf %lf", &x1, &y1);
    std::sscanf(cu[3].c_str(), "%lf %lf", &x2, &y2);
    const double chord = std::hypot(x2 - x1, y2 - y1);
    std::vector<std::string> saving = fresh;
    append(saving, {"SAVE", "SOL", "strings.sol", "STOP"});
    c.runIn("strings", saving);
    std::string bytes = slurp(c.dir() / "strings" / "strings.sol");
    const std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&chord), sizeof chord));
    if (at == std::string::npos) {
      c.skip(static_cast<long>(pts.size()));
    } else {
      const double stretched = 1.5 * chord;
      std::memcpy(&bytes[at], &stretched, sizeof stretched);
      const std::filesystem::path altered = std::filesystem::absolute(c.dir() / "strings" / "altered.sol");
      std::ofstream(altered, std::ios::binary) << bytes;
      // A refusal is what the reader should answer: the run's health is judged here.
      const std::vector<std::string> reading = ask({"READ", "S", altered.string()}, pts);
      const Run run = c.runUnchecked(reading);
      bool refused = false;
      for (const std::string& l : run.messages()) refused = refused || l.find("ABORTED") != std::string::npos;
      if (!refused && !run.health().empty())
        c.report("run " + run.health(), "solution saved, a string element's chord altered and read back",
                 reading, "", {});
      else if (!refused)
        c.compare(pts, readValues(run, pts).h, h, bound, "solution saved, a string element's chord altered and read back",
                  "solved once", [&](std::size_t) { return std::pair{saving, reading}; });
    }
  }

  // Another time typed after the solve: the model is unsolved, so the next solve starts afresh
  // (its first iteration is the first, as a fresh solve's) and gives the heads of the model
  // solved at that time from the start.
  {
    double now = 0;
    for (const std::string& l : text0)
      if (l.rfind("TIME ", 0) == 0) now = std::atof(l.c_str() + 5);
    const std::string later = "TIME " + num(now + std::round(r.uni(5, 50)));
    std::vector<std::string> retimed = fresh, timed = m.text();
    retimed.push_back(later);
    solveLines(retimed);
    append(timed, boxes);
    timed.push_back(later);
    solveLines(timed);
    const Run run = c.run(ask(retimed, pts));
    const auto typed = std::find(run.out.begin(), run.out.end(), later);
    const auto first = std::find_if(typed, run.out.end(), [](const std::string& l) {
      const auto at = l.find_first_not_of(' ');
      return at != std::string::npos && l.compare(at, 10, "ITERATION ") == 0;
    });
    if (first != run.out.end() && std::strtol(first->c_str() + first->find('I') + 10, nullptr, 10) != 1) {
      c.report("the solve after \"" + later + "\" went on from the solve before it (\"" + *first + "\")",
               "solved, then another time and solved again", ask(retimed, pts));
    } else {
      const std::vector<double> a = readValues(run, pts).h;
      const std::vector<double> b = readValues(c.run(ask(timed, pts)), pts).h;
      std::vector<double> digits;
      for (double v : b) digits.push_back(printedDigits(v));
      c.compare(pts, a, b, within(run, digits, a, b), "solved, then " + later + " and solved again",
                "solved once at that time", [&](std::size_t) { return std::pair{ask(retimed, pts), ask(timed, pts)}; });
    }
  }

  // A well added after the solve and the model solved again, against a fresh solve of the
  // model with the well.
  const Pt w{std::round(r.uni(-700, 700)), std::round(r.uni(-700, 700))};
  const std::vector<std::string> well = {"WELL", "GIVE", pt(w) + " " + num(std::round(r.uni(50, 300))) + " 0.2", "RETU"};
  std::vector<std::string> edited = fresh;
  append(edited, well);
  solveLines(edited);
  std::vector<std::string> withWell = m.text();
  append(withWell, well);
  append(withWell, boxes);
  solveLines(withWell);
  std::vector<Pt> away;
  for (const Pt& p : pts)
    if (std::hypot(p.x - w.x, p.y - w.y) > 1) away.push_back(p);
  const Run editedRun = c.run(ask(edited, away));
  const std::vector<double> a = readValues(editedRun, away).h;
  const std::vector<double> b = readValues(c.run(ask(withWell, away)), away).h;
  std::vector<double> bound2;
  for (double v : b) bound2.push_back(printedDigits(v));
  c.compare(away, a, b, within(editedRun, bound2, a, b), "solved, a well added and solved again", "solved once with the well",
            [&](std::size_t) { return std::pair{ask(edited, away), ask(withWell, away)}; });
}

}  // namespace diff

namespace diff {

const std::vector<std::string> kRefusedFamilies(std::begin(kElementFamilies), std::end(kElementFamilies));

namespace {

// The time TIME reports ("CURRENT TIME IS t UNITS") after each TIME command, in order.
std::vector<std::string> timesReported(const Run& run) {
  std::vector<std::string> t;
  const std::string key = "CURRENT TIME IS";
  for (const std::string& l : run.out)
    if (const auto at = l.find(key); at != std::string::npos) {
      std::istringstream s(l.substr(at + key.size()));
      std::string v;
      s >> v;
      t.push_back(v);
    }
  return t;
}

// The files of DIR by name, each with its bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> f;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file()) f[e.path().filename().string()] = slurp(e.path());
  return f;
}

}  // namespace

void refusedSolves(Checker& c, Rng& r) {
  // On every seed, so that every family meets the failing solves; the reads that fail, which
  // ask nothing of the family and cost most (READ copies the tables), on one seed in four.
  const bool reads = c.oneIn("reads", 4);
  // A polygon of its own permeability on one draw in two: a failing ZSOL has zeroed its
  // doublets' strengths (the elements of most families are given theirs again before the
  // failure), so only their return shows that it puts the model back.
  const bool doublets = c.oneIn("doublets", 2);
  Model m = baseModel(r);
  addFamily(m, r, c.family());
  if (doublets && c.family() != "polygon") addPolygonPerm(m, r);
  addTransientWells(m, r, 1);
  closeBody(m);
  if (!m.contradiction().empty()) {
    c.skip(20);
    return;
  }
  const std::vector<Pt> pts = probePoints(r, m, 20);
  // The state a command must leave as it was: the time, the heads and the solution file, each
  // state's file of its own.
  int states = 0;
  const auto state = [&](std::vector<std::string>& s) {
    s.insert(s.end(), {"TIME", "CHEC", "LAYE " + std::to_string(m.checkLayer)});
    for (const Pt& p : pts) s.push_back("HEAD " + pt(p));
    s.insert(s.end(), {"RETU", "SAVE", "SOL", "state" + std::to_string(states++) + ".sol"});
  };
  std::vector<std::string> s = m.text();
  solveLines(s);
  // Steps for TSOL, and a name for the files its steps write: a refused or failed step writes
  // none.
  s.insert(s.end(), {"TSTE " + num(std::round(r.uni(1, 20))), "NSTE 2", "TSAV steps"});
  state(s);
  // Refused for their parameters: nothing changes. Then READ of a file that is not there, and of
  // a solution file cut short (a small model's, which the reader takes up to the cut).
  if (reads) {
    const std::vector<std::string> small = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20",
                                            "RETU", "WELL", "GIVE", "100 100 300 0.3", "RETU", "LINE", "HEAD",
                                            "-50 -80 50 -80 18", "RETU", "SOLV", "SAVE", "SOL", "small.sol", "STOP"};
    c.runIn("refused", small);
    const std::string bytes = slurp(c.dir() / "refused" / "small.sol");
    std::ofstream(c.dir() / "refused" / "cut.sol", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  std::vector<std::vector<std::string>> refused = {{"ZSOL 0.05 x"}, {"ITER abc"}, {"REIT 0.05 1.5"}, {"TSOL 0.01 2O"}};
  if (reads) refused.insert(refused.end(), {{"READ", "S", "none.sol", "R"}, {"READ", "S", "cut.sol", "RETU"}});
  std::vector<std::string> what = {"solved"};
  for (const auto& cmd : refused) {
    s.insert(s.end(), cmd.begin(), cmd.end());
    state(s);
    std::string line = "a refused";
    for (const std::string& word : cmd) line += " " + word;
    what.push_back(line);
  }
  const int refusedStates = states;
  // Two head wells of different heads at one point: every solve fails, and the model keeps its
  // strengths, heads and time (the wells' own strengths nil).
  const Pt w{std::round(r.uni(-700, 700)) + 0.5, std::round(r.uni(-700, 700)) + 0.5};
  const double hw = std::round(r.uni(10, 30));
  s.insert(s.end(), {"LAYE 1", "WELL", "HEAD", pt(w) + " " + num(hw) + " 0.2", pt(w) + " " + num(hw - 3) + " 0.2",
                     "RETU", "LAYE " + std::to_string(m.checkLayer)});
  for (const char* cmd : {"SOLV", "ZSOL 0.05 3", "ITER 0.05 3", "REIT 0.05 3", "TSOL 0.05 3"}) {
    s.push_back(cmd);
    state(s);
    what.push_back(std::string("a failing ") + cmd);
  }
  s.push_back("STOP");
  // The refusals and failures are the run's to print: its health is judged up to the first.
  const Run run = c.runUncheckedIn("refused", s);
  {
    Run upTo = run;
    const auto first = std::find(upTo.out.begin(), upTo.out.end(), refused[0][0]);
    upTo.out.erase(first, upTo.out.end());
    if (!upTo.health().empty()) {
      c.report("run " + upTo.health(), "the model and its commands", s);
      return;
    }
  }
  // The model's own TIME lines report too: the states' are the last.
  std::vector<std::string> t = timesReported(run);
  if (t.size() > static_cast<std::size_t>(states)) t.erase(t.begin(), t.end() - states);
  std::vector<Pt> all;
  for (int k = 0; k < states; ++k) all.insert(all.end(), pts.begin(), pts.end());
  const std::vector<double> h = readValues(run, all).h;
  const std::map<std::string, std::string> files = filesIn(c.dir() / "refused");
  const auto show = [&](std::size_t) { return std::pair{s, std::vector<std::string>{}}; };
  const std::string before = files.count("state0.sol") ? files.at("state0.sol") : "";
  for (int k = 1; k < states; ++k) {
    const std::string name = "after " + what[static_cast<std::size_t>(k)];
    // The time to its printed digits.
    if (t.size() != static_cast<std::size_t>(states) || t[static_cast<std::size_t>(k)] != t[0]) {
      c.report("the time " + (t.size() > static_cast<std::size_t>(k) ? t[static_cast<std::size_t>(k)] : "missing") +
                   " against " + (t.empty() ? "missing" : t[0]),
               name, s);
      return;
    }
    // The heads to the last printed digit: the strengths are those of the solve.
    const auto at = static_cast<long>(pts.size()) * k;
    const std::vector<double> hk(h.begin() + at, h.begin() + at + static_cast<long>(pts.size()));
    const std::vector<double> h0(h.begin(), h.begin() + static_cast<long>(pts.size()));
    if (!c.compare(pts, hk, h0, std::vector<double>(pts.size(), 1e-9), name, "as solved", show)) return;
    // The solution file as the solve wrote it, while the model holds the same elements.
    const std::string file = "state" + std::to_string(k) + ".sol";
    if (k < refusedStates && (before.empty() || !files.count(file) || files.at(file) != before)) {
      c.report("the solution saved differs from the one saved after the solve", name, s);
      return;
    }
  }
  // No step was solved: TSOL wrote no file of its steps.
  for (const auto& [name, bytes] : files)
    if (name.rfind("steps", 0) == 0) {
      c.report("a refused or failed TSOL wrote " + name, "the model and its commands", s);
      return;
    }
}

}  // namespace diff
