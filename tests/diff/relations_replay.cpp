#include "tests/diff/relations_replay.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/diff/families.h"

namespace diff {

const std::vector<std::string> kReplayFamilies(std::begin(kElementFamilies), std::end(kElementFamilies));

namespace {

std::vector<std::string> fileLines(const std::filesystem::path& p) {
  std::vector<std::string> v;
  std::ifstream in(p);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// A place for a well of the session's own, 20 m at least from every element and outside every
// sealed ring; false when none was found.
bool freePlace(const Model& m, Rng& r, Pt& p) {
  for (int tries = 0; tries < 50; ++tries) {
    p = {std::round(r.uni(-700, 700)), std::round(r.uni(-700, 700))};
    if (m.clearance(p) >= 20 && !m.sealedAt(p)) return true;
  }
  return false;
}

// The lines the core refuses, of every kind, and two wells whose values reach the line's last
// columns: one of 80 columns, its discharge in columns 78-80, which the core takes; one of more
// than 80, which it refuses (cut to 80 it would be a valid well).
std::vector<std::string> refusals(const Pt& taken, double q, const Pt& refused) {
  std::string full = pt(taken);
  const std::string rate = std::to_string(static_cast<int>(q));  // three digits
  full += std::string(80 - full.size() - rate.size(), ' ') + rate;
  std::string longer = pt(refused) + " 200 0.2";
  longer += std::string(80 - longer.size(), '0') + "1";
  return {"FOO",                                // a command no menu knows
          "AQUI", "LAYE 9", "RETU",             // a layer the model cannot hold
          "WELL", "GIVE", full, longer,         //
          "1e30 0 100",                         // a place beyond the coordinates' bound
          "RESE", "GIVE",                       // a question its next line does not answer
          "RETU"};
}

// A run's soundness where refusals are expected: it ended, and its solve gave a solution.
std::string soundness(const Run& run) {
  if (run.signal != 0) return "crashed (signal " + std::to_string(run.signal) + ")";
  if (!run.ended) return "ended with status " + std::to_string(run.status);
  for (const std::string& l : run.out)
    if (l.find("+++") != std::string::npos &&
        (l.find("ABORTED") != std::string::npos || l.find("NOT FINITE") != std::string::npos))
      return "solve failed: " + l;
  return "";
}

}  // namespace

void replayed(Checker& c, Rng& r) {
  Model m = baseModel(r);
  for (int tries = 0; tries < 20; ++tries) {
    m = baseModel(r);
    addFamily(m, r, c.family());
    if (m.contradiction().empty()) break;
  }
  closeBody(m);
  Pt taken, refused;
  if (!m.contradiction().empty() || !freePlace(m, r, taken) || !freePlace(m, r, refused)) {
    c.skip(1);
    return;
  }
  const double q = std::round(r.uni(100, 999));
  const std::vector<Pt> pts = probePoints(r, m, 16);
  std::vector<std::string> body = m.text();
  const std::vector<std::string> extra = refusals(taken, q, refused);
  body.insert(body.end(), extra.begin(), extra.end());
  // The LOG first, so that the echo's first line is the SWITCH menu's RETU.
  std::vector<std::string> session = {"SWIT", "LOG ON l.txt", "INPU ECHO ON e.txt", "RETU"};
  const std::vector<std::string> rest = headScript(body, pts);
  session.insert(session.end(), rest.begin(), rest.end());

  // Typed (standard input), or read from a command file on one draw in two: the two readers
  // hand the echo a refused line differently. The file ends after the solve; CHECK is typed (a
  // file's lines are not shown, so its answers could not be told apart).
  const bool fromFile = r.coin();
  const std::filesystem::path dir = c.dir() / "session";
  Run run;
  std::vector<std::string> typed;  // typed after the file, which ends the echo's recording
  if (fromFile) {
    const auto check = std::find(session.begin(), session.end(), "CHEC");
    std::filesystem::create_directories(dir);
    std::ofstream f(dir / "s.txt");
    for (auto l = session.begin(); l != check; ++l) f << *l << '\n';
    f.close();
    typed.assign(check, session.end());
    std::vector<std::string> lines = {"SWIT s.txt"};
    lines.insert(lines.end(), typed.begin(), typed.end());
    run = c.runUncheckedIn("session", lines);
  } else {
    run = c.runUncheckedIn("session", session);
  }
  const std::string how = fromFile ? "session read from a command file" : "session typed";
  if (const std::string s = soundness(run); !s.empty()) {
    c.report("run " + s, how, session);
    return;
  }
  std::vector<std::string> echo = fileLines(dir / "e.txt");
  const std::vector<std::string> log = fileLines(dir / "l.txt");
  const std::size_t recorded = echo.size();
  echo.insert(echo.end(), typed.begin(), typed.end());
  const Run again = c.runUncheckedIn("replay", echo);
  if (const std::string s = soundness(again); !s.empty()) {
    c.report("replay " + s, "the INPUT echo replayed", echo, how, session);
    return;
  }
  // The same commands: the same heads, to the last digit printed.
  const Values a = readValues(run, pts), b = readValues(again, pts);
  c.compare(pts, b.h, a.h, std::vector<double>(pts.size(), 1e-9), "the INPUT echo replayed",
            how, [&](std::size_t) { return std::pair{echo, session}; });
  // The LOG records every line the echo does, as the echo does.
  std::size_t k = 0;
  for (const std::string& l : log)
    if (k < recorded && l == echo[k]) ++k;
  if (k < recorded)
    c.report("the LOG lacks line " + std::to_string(k + 1) + " of the INPUT echo, \"" + echo[k] +
                 "\", as the echo holds it",
             how, session);
}

}  // namespace diff
