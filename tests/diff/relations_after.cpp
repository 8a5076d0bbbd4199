#include "tests/diff/relations_after.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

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

// CHECK's heads at the points, then STOP.
std::vector<std::string> checked(std::vector<std::string> s, const std::vector<Pt>& pts) {
  s.push_back("CHEC");
  for (const Pt& p : pts) s.push_back("HEAD " + pt(p));
  append(s, {"RETU", "STOP"});
  return s;
}

// Every module entered and left at once, and the console cleared: none changes a head.
const std::vector<std::string> kVisits = {
    "AQUI", "RETU", "GIVE", "RETU", "WELL", "RETU", "LINE", "RETU", "AREL", "RETU", "DROO", "RETU",
    "DOUB", "RETU", "VARE", "RETU", "ATAR", "RETU", "STRI", "RETU", "CURE", "RETU", "WARE", "RETU",
    "VDEN", "RETU", "POLY", "RETU", "SUPE", "RETU", "CHEC", "RETU", "SWIT", "RETU", "DELE"};

// A file's bytes, or empty.
std::string slurp(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void afterSolve(Checker& c, Rng& r) {
  Model m = baseModel(r);
  addFamily(m, r, c.family());
  closeBody(m);
  if (!m.contradiction().empty()) {
    c.skip(20);
    return;
  }
  const std::vector<Pt> pts = probePoints(r, m, 20);
  const int columns = 3 + r.pick(5);
  const std::vector<std::string> boxes = {"SUPE", "BWIN -1000 -1000 1000 1000", "XBOX " + std::to_string(columns),
                                          "TERM 30", "RETU"};
  // The boxes, then the solve, which makes their series.
  std::vector<std::string> fresh = m.text();
  append(fresh, boxes);
  solveLines(fresh);
  const std::vector<double> h = readValues(c.run(checked(fresh, pts)), pts).h;
  std::vector<double> bound;
  for (double v : h) bound.push_back(printedDigits(v));
  const auto same = [&](const std::vector<std::string>& script, const std::string& name) {
    const std::vector<double> after = readValues(c.run(script), pts).h;
    c.compare(pts, after, h, bound, name, "solved once", [&](std::size_t) {
      return std::pair{script, checked(fresh, pts)};
    });
  };

  // Solved, the boxes made on its strengths, and every module visited.
  std::vector<std::string> visited = m.text();
  solveLines(visited);
  append(visited, boxes);
  append(visited, kVisits);
  same(checked(visited, pts), "solved, every module visited and left");

  // Zeroed and solved again as the Solve dialog asks (SOLV's accuracy and iterations).
  std::vector<std::string> zeroed = fresh;
  zeroed.push_back("ZSOL 0.05 3");
  same(checked(zeroed, pts), "solved, then ZSOL");

  // The Solve dialog's ITERATE, and REITERATE, going on from the solved strengths: the same
  // heads whether every module was visited and left before them or not.
  for (const char* command : {"ITER 0.05 3", "REIT 0.05 3"}) {
    std::vector<std::string> direct = fresh, between = fresh;
    direct.push_back(command);
    append(between, kVisits);
    between.push_back(command);
    const std::vector<double> d = readValues(c.run(checked(direct, pts)), pts).h;
    const std::vector<double> b = readValues(c.run(checked(between, pts)), pts).h;
    std::vector<double> digits;
    for (double v : d) digits.push_back(printedDigits(v));
    c.compare(pts, b, d, digits, std::string("solved, every module visited, then ") + command,
              std::string("solved, then ") + command,
              [&](std::size_t) { return std::pair{checked(between, pts), checked(direct, pts)}; });
  }

  // The solution saved, a series coefficient of a box altered, and read back: refused, or the
  // heads of the solve. Every third seed (READ copies the tables: a second on a busy machine).
  if (c.seed() % 3 == 0) {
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
        const std::vector<std::string> reading = checked({"READ", "S", "altered.sol"}, pts);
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
      const std::vector<std::string> reading = checked({"READ", "S", altered.string()}, pts);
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
  const std::vector<double> a = readValues(c.run(checked(edited, away)), away).h;
  const std::vector<double> b = readValues(c.run(checked(withWell, away)), away).h;
  std::vector<double> bound2;
  for (double v : b) bound2.push_back(printedDigits(v));
  c.compare(away, a, b, bound2, "solved, a well added and solved again", "solved once with the well",
            [&](std::size_t) { return std::pair{checked(edited, away), checked(withWell, away)}; });
}

}  // namespace diff
