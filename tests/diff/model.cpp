#include "tests/diff/model.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace diff {

std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

thread_local Xf gXf;

Pt Xf::apply(const Pt& p) const {
  Pt q{p.x, mirror ? -p.y : p.y};
  for (int k = 0; k < ((quarter % 4) + 4) % 4; ++k) q = {-q.y, q.x};
  if (grid > 0) q = {std::round(q.x / grid) * grid, std::round(q.y / grid) * grid};
  return {q.x + shift.x, q.y + shift.y};
}

double Xf::angle(double a) const {
  double b = (mirror ? -a : a) + 90.0 * quarter;
  while (b < 0) b += 360;
  while (b >= 360) b -= 360;
  return b;
}

std::string pt(const Pt& p) {
  const Pt q = gXf.apply(p);
  return num(q.x + 0.0) + " " + num(q.y + 0.0);  // + 0.0: no "-0"
}

std::string angle(double degrees) { return num(gXf.angle(degrees)); }

std::vector<std::string> Model::text() const {
  std::vector<std::string> t = polygons;
  t.push_back("AQUI");
  t.insert(t.end(), aquifer.begin(), aquifer.end());
  t.push_back("RETU");
  t.insert(t.end(), body.begin(), body.end());
  return t;
}

Model baseModel(Rng& r) {
  Model m;
  m.perm = std::round(r.uni(5, 50));
  m.thick = std::round(r.uni(5, 20));
  m.base = std::round(r.uni(-60, -25));
  if (r.pick(3) == 0) {  // unconfined: the top above the heads
    m.thick = std::round(r.uni(40, 60));
    m.base = std::round(r.uni(-20, 0));
    m.drawnUnconfined = true;
  }
  // The program-wide doublet settings stated (a family with polygons may turn AUTO ON), or, in
  // one model of four, left at the program's start values. Decided on a copy of the draws, so
  // that the model's other draws are those of a model that states them.
  m.aquifer = {"PERM " + num(m.perm), "THIC " + num(m.thick), "BASE " + num(m.base), "PORO " + num(m.poro)};
  Rng probe = r;
  m.startValues = probe.pick(4) == 0;
  if (!m.startValues) m.aquifer.insert(m.aquifer.end(), {"AUTO OFF", "ORDE 2", "OVER 0"});
  const double a = r.uni(0, 2 * M_PI);
  m.body = {"REFE", pt({5000 * std::cos(a), 5000 * std::sin(a)}) + " " + num(std::round(r.uni(15, 30))),
            "RETU"};
  if (r.coin()) {
    m.body.insert(m.body.end(), {"GIVE", "UNIF " + num(std::round(r.uni(1, 5)) * 0.1) + " " +
                                             angle(std::round(r.uni(0, 360))),
                                 "RETU"});
  }
  return m;
}

void stateDoublets(Model& m) {
  if (!m.startValues) return;
  m.startValues = false;
  m.aquifer.insert(m.aquifer.begin() + 4, {"AUTO OFF", "ORDE 2", "OVER 0"});
}

double Model::clearance(const Pt& p) const {
  double d = 1e300;
  for (const Pt& f : features) d = std::min(d, std::hypot(p.x - f.x, p.y - f.y));
  for (const Pt& f : avoid) d = std::min(d, std::hypot(p.x - f.x, p.y - f.y));
  for (const auto& [a, b] : segs) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    d = std::min(d, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
  }
  return d;
}

bool segsCross(const std::pair<Pt, Pt>& s, const std::pair<Pt, Pt>& t) {
  auto side = [](const Pt& p, const Pt& q, const Pt& x) {
    return (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x);
  };
  return side(s.first, s.second, t.first) * side(s.first, s.second, t.second) <= 0 &&
         side(t.first, t.second, s.first) * side(t.first, t.second, s.second) <= 0;
}

bool insideRing(const std::vector<Pt>& c, const Pt& p) {
  bool in = false;
  for (std::size_t k = 0, j = c.size() - 1; k < c.size(); j = k++)
    if ((c[j].y > p.y) != (c[k].y > p.y) && p.x < c[j].x + (p.y - c[j].y) * (c[k].x - c[j].x) / (c[k].y - c[j].y))
      in = !in;
  return in;
}

namespace {

bool anyCross(const std::vector<std::pair<Pt, Pt>>& a, const std::vector<std::pair<Pt, Pt>>& b) {
  for (const auto& s : a)
    for (const auto& t : b)
      if (segsCross(s, t)) return true;
  return false;
}

}  // namespace

std::string Model::contradiction() const {
  for (std::size_t i = 0; i < headLines.size(); ++i)
    for (std::size_t j = i + 1; j < headLines.size(); ++j)
      if (headLines[i].head != headLines[j].head && anyCross(headLines[i].segs, headLines[j].segs))
        return "lines of heads " + num(headLines[i].head) + " and " + num(headLines[j].head) + " cross";
  // A place of given strength (sampled densely enough to meet a ring it passes through) inside a
  // ring, or a ring's point inside an outline of given strength.
  for (const std::vector<Pt>& ring : sealed)
    for (const std::vector<Pt>& g : given) {
      bool meets = std::any_of(g.begin(), g.end(), [&](const Pt& p) { return insideRing(ring, p); });
      if (g.size() >= 3) meets = meets || std::any_of(ring.begin(), ring.end(), [&](const Pt& p) { return insideRing(g, p); });
      if (meets) return "water given inside a closed impermeable string";
    }
  return "";
}

bool Model::wallCrossesClosed() const {
  for (std::size_t i = 0; i < closed.size(); ++i) {
    for (const auto& w : walls)
      if (anyCross(w, closed[i].segs)) return true;
    for (std::size_t j = 0; j < closed.size(); ++j)
      if (j != i && closed[j].wall && anyCross(closed[j].segs, closed[i].segs)) return true;
  }
  return false;
}

bool Model::sealedAt(const Pt& p) const {
  return std::any_of(sealed.begin(), sealed.end(), [&](const std::vector<Pt>& c) { return insideRing(c, p); });
}

void closeBody(Model& m) {
  m.body.insert(m.body.end(), m.late.begin(), m.late.end());
  m.late.clear();
  if (m.checkLayer != 1) m.body.push_back("LAYE " + std::to_string(m.checkLayer));
  const Pt a = gXf.apply({-1000, -1000}), b = gXf.apply({1000, 1000});
  m.body.push_back("WIND " + num(std::min(a.x, b.x)) + " " + num(std::min(a.y, b.y)) + " " +
                   num(std::max(a.x, b.x)) + " " + num(std::max(a.y, b.y)));
}

std::vector<Pt> probePoints(Rng& r, const Model& m, std::size_t limit, bool around) {
  std::vector<Pt> p;
  const double mm = 1e-3;
  for (const Pt& f : m.features) {
    p.push_back(f);
    if (around) {
      p.push_back({f.x + mm, f.y});
      p.push_back({f.x, f.y + mm});
    }
  }
  const double edge[] = {-1000, 1000};
  for (double e : edge) {
    const double s = r.uni(-900, 900);
    p.push_back({e, s});
    p.push_back({e + (e > 0 ? 1 : -1), s});
    p.push_back({s, e});
    p.push_back({s, e - (e > 0 ? 1 : -1)});
  }
  for (int k = 0; k < 4; ++k) p.push_back({r.uni(-1200, 1200), r.uni(-1200, 1200)});
  if (p.size() > limit) {
    // Keep the features' own points and a fair share of the rest.
    std::vector<Pt> kept;
    const double step = static_cast<double>(p.size()) / static_cast<double>(limit);
    for (std::size_t k = 0; k < limit; ++k) kept.push_back(p[static_cast<std::size_t>(k * step)]);
    p = kept;
  }
  return p;
}

std::vector<std::string> Run::messages() const {
  std::vector<std::string> m;
  for (const std::string& l : out)
    if (l.find("+++") != std::string::npos) m.push_back(l);
  return m;
}

std::string Run::health() const {
  if (signal == SIGALRM) return "timed out (60 s)";
  if (signal != 0) return "crashed (signal " + std::to_string(signal) + ")";
  if (!ended) return "ended with status " + std::to_string(status);
  // Solves that did not give a solution still leave CHECK printing heads: their messages. An
  // element or a line refused on input leaves a model other than the one meant, and so does a
  // count of equations past the maximum.
  static const char* const kFailed[] = {"ABORTED", "NOT STORED", "ILLEGAL", "MAXIMUM ITERATIONS", "ITERATION STOPPED",
                                        "NOT FINITE", "ERROR IN SUBSTITUTION", "NO SOLUTION", "CANCELLED",
                                        "REFUSED", "NOT FOUND", "VOID", "IGNORED", "NOT ADDED",
                                        "WILL EXCEED THE MAXIMUM"};
  for (const std::string& l : out) {
    if (l.find("+++") != std::string::npos) {
      for (const char* f : kFailed)
        if (l.find(f) != std::string::npos) return "solve failed: " + l;
      // A full table drops an element; a pathline or a section past its points stops there.
      if (l.find("EXCEEDED") != std::string::npos && l.find("ON STREAMLINE") == std::string::npos &&
          l.find("IT IS SET TO") == std::string::npos)
        return "solve failed: " + l;
    }
    // A NaN as a word of its own (the echoed commands hold none). An infinite discharge is
    // sound: it is the field's own singularity at the end of a line element.
    std::istringstream in(l);
    for (std::string w; in >> w;) {
      std::string u;
      for (char ch : w) u += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      while (!u.empty() && (u.back() == ',' || u.back() == ')')) u.pop_back();
      if (u == "NAN" || u == "-NAN" || u == "+NAN")
        return "not a number in \"" + l + "\"";
    }
  }
  return "";
}

Run runCore(const std::string& exe, const fs::path& dir, const std::vector<std::string>& lines) {
  fs::create_directories(dir);
  {
    std::ofstream in(dir / "in.txt");
    for (const std::string& l : lines) in << l << '\n';
  }
  Run run;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open("in.txt", O_RDONLY);
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    alarm(60);  // a hang ends the run (and shows as a run that did not end)
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream out(dir / "out.txt");
  for (std::string l; std::getline(out, l);) run.out.push_back(l);
  return run;
}

// SOLV, and then TSOL's steps where the model sets them (NSTE): storage VARELs act only there,
// from SOLV's heads on.
static void solve(std::vector<std::string>& s) {
  const bool steps = std::any_of(s.begin(), s.end(), [](const std::string& l) { return l.rfind("NSTE ", 0) == 0; });
  s.push_back("SOLV");
  if (steps) s.push_back("TSOL 0 10");
}

std::vector<std::string> headScript(const std::vector<std::string>& model,
                                    const std::vector<Pt>& pts, bool disc) {
  std::vector<std::string> s = model;
  solve(s);
  s.push_back("CHEC");
  for (const Pt& p : pts) {
    s.push_back("HEAD " + pt(p));
    if (disc) s.push_back("DISC " + pt(p));
  }
  s.push_back("RETU");
  s.push_back("STOP");
  return s;
}

namespace {

bool numbers(const std::string& line, std::vector<double>& v) {
  v.clear();
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double d = std::strtod(w.c_str(), &end);
    if (end == w.c_str() || *end != '\0') return false;
    v.push_back(d);
  }
  return true;
}

}  // namespace

Values readValues(const Run& run, const std::vector<Pt>& pts, bool disc) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Values v{std::vector<double>(pts.size(), nan), std::vector<double>(pts.size(), nan),
           std::vector<double>(pts.size(), nan)};
  // The core echoes each line it reads; the values after the echo of a probe are its answer.
  std::size_t next = 0;
  int current = -1;
  bool inDisc = false;
  bool checking = false;
  std::vector<double> n;
  for (const std::string& l : run.out) {
    if (l == "CHEC") checking = true;
    if (!checking) continue;
    if (next < pts.size() && l == "HEAD " + pt(pts[next])) {
      current = static_cast<int>(next);
      inDisc = false;
      if (!disc) ++next;
      continue;
    }
    if (disc && next < pts.size() && l == "DISC " + pt(pts[next])) {
      current = static_cast<int>(next++);
      inDisc = true;
      continue;
    }
    if (current < 0) continue;
    const auto k = static_cast<std::size_t>(current);
    if (!inDisc && numbers(l, n) && n.size() == 4 && std::isnan(v.h[k])) v.h[k] = n[3];
    if (inDisc && l.rfind("QX", 0) == 0) {
      const auto comma = l.find(',');
      const auto qy = l.find("QY");
      if (comma != std::string::npos && qy != std::string::npos && numbers(l.substr(qy + 2), n) &&
          n.size() == 2) {
        v.qx[k] = n[0];
        v.qy[k] = n[1];
      }
    }
  }
  return v;
}

namespace {

// The stencil of point P with step D: P, then +-D and +-2D along x, then along y.
std::vector<Pt> stencil(const Pt& p, double d) {
  return {p, {p.x + d, p.y}, {p.x - d, p.y}, {p.x + 2 * d, p.y}, {p.x - 2 * d, p.y},
          {p.x, p.y + d}, {p.x, p.y - d}, {p.x, p.y + 2 * d}, {p.x, p.y - 2 * d}};
}

}  // namespace

std::vector<std::string> gradScript(const std::vector<std::string>& model,
                                    const std::vector<Pt>& pts, const std::vector<double>& step,
                                    bool disc) {
  std::vector<std::string> s = model;
  solve(s);
  s.push_back("CHEC");
  for (std::size_t k = 0; k < pts.size(); ++k) {
    for (const Pt& q : stencil(pts[k], step[k])) s.push_back("HEAD " + pt(q));
    if (disc) s.push_back("DISC " + pt(pts[k]));
    for (const char* w : {"PERM ", "THIC ", "BASE "}) s.push_back(w + pt(pts[k]));
  }
  s.insert(s.end(), {"RETU", "STOP"});
  return s;
}

Gradient readGradient(const Run& run, const std::vector<Pt>& pts, const std::vector<double>& step) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Pt> all;
  for (std::size_t k = 0; k < pts.size(); ++k)
    for (const Pt& q : stencil(pts[k], step[k])) all.push_back(q);
  const std::vector<double> h = readValues(run, all).h;
  // The properties: the last number of the line after each echo.
  std::vector<double> props(3 * pts.size(), nan);
  std::size_t next = 0;
  std::vector<double> n;
  for (std::size_t i = 0; i + 1 < run.out.size() && next < props.size(); ++i) {
    static const char* const kWords[] = {"PERM ", "THIC ", "BASE "};
    if (run.out[i] != kWords[next % 3] + pt(pts[next / 3])) continue;
    const std::string& l = run.out[i + 1];
    const auto c = l.rfind(' ');
    if (c != std::string::npos) props[next] = std::strtod(l.c_str() + c + 1, nullptr);
    ++next;
  }
  Gradient g{std::vector<double>(pts.size(), nan), std::vector<double>(pts.size(), nan),
             std::vector<double>(pts.size(), nan), std::vector<double>(pts.size(), nan),
             std::vector<bool>(pts.size(), false)};
  for (std::size_t k = 0; k < pts.size(); ++k) {
    const double* v = &h[9 * k];
    const double d = step[k];
    const double k0 = props[3 * k], thick = props[3 * k + 1], base = props[3 * k + 2];
    const double H = std::clamp(v[0] - base, 0.0, thick);
    g.dry[k] = !(v[0] > base);
    // CHECK prints six significant digits: each head is off by up to half a unit of the sixth.
    double eps = 0;
    for (int j = 0; j < 9; ++j) eps = std::max(eps, 5e-6 * std::fabs(v[j]));
    const double dx1 = (v[1] - v[2]) / (2 * d), dx2 = (v[3] - v[4]) / (4 * d);
    const double dy1 = (v[5] - v[6]) / (2 * d), dy2 = (v[7] - v[8]) / (4 * d);
    g.h[k] = v[0];
    g.qx[k] = -k0 * H * dx1;
    g.qy[k] = -k0 * H * dy1;
    // Rounding: eps / d in each difference; truncation: a third of the change from D to 2D,
    // taken whole (it carries the 2D difference's own rounding).
    g.err[k] = k0 * H * (eps / d + std::max(std::fabs(dx1 - dx2), std::fabs(dy1 - dy2)));
  }
  return g;
}

std::vector<TraceEnd> readTraceEnds(const Run& run) {
  std::vector<TraceEnd> ends;
  std::vector<double> n;
  bool dry = false;
  double sz = NAN;
  for (std::size_t k = 0; k + 2 < run.out.size(); ++k) {
    const std::string& l = run.out[k];
    if (l.find("STARTING POINT OF PATHLINE") != std::string::npos) {
      dry = false;
      const std::string& a = run.out[k + 1];
      const auto ca = a.find(':');
      sz = ca != std::string::npos && numbers(a.substr(ca + 1), n) && n.size() >= 3 ? n[2] : NAN;
    }
    if (l.find("OUTSIDE THE SATURATED AQUIFER") != std::string::npos) dry = true;
    if (l.find("PATHLINE NOT CREATED") != std::string::npos) {
      // Refused where the aquifer is dry: an entry; refused for another reason: none.
      for (std::size_t j = k + 1; j < std::min(k + 4, run.out.size()); ++j)
        if (run.out[j].find("OUTSIDE THE SATURATED AQUIFER") != std::string::npos) {
          TraceEnd e;
          e.dry = true;
          ends.push_back(e);
          break;
        }
      continue;
    }
    if (l.find("ENDPOINT OF PATHLINE") == std::string::npos) continue;
    TraceEnd e;
    e.dry = dry;
    const std::string& a = run.out[k + 1];
    const std::string& b = run.out[k + 2];
    const auto ca = a.find(':');
    const auto cb = b.find(':');
    if (ca != std::string::npos && cb != std::string::npos && numbers(a.substr(ca + 1), n) &&
        n.size() >= 2) {
      e.x = n[0];
      e.y = n[1];
      e.z = n.size() >= 3 ? n[2] : NAN;
      e.sz = sz;
      if (numbers(b.substr(cb + 1), n) && n.size() >= 3) {
        e.length = n[0];
        e.time = n[2];
        e.found = true;
      }
    }
    ends.push_back(e);
  }
  return ends;
}

std::vector<double> valuesAfterEchoes(const std::vector<std::string>& out,
                                      const std::vector<std::string>& asked) {
  std::vector<double> all(asked.size(), NAN);
  std::size_t next = 0;
  bool open = false;
  for (const std::string& l : out) {
    if (next < asked.size() && l == asked[next]) {
      open = true;
      ++next;
      continue;
    }
    if (!open) continue;
    std::istringstream in(l);
    double v[4];
    if (in >> v[0] >> v[1] >> v[2] >> v[3]) {
      all[next - 1] = v[3];
      open = false;
    }
  }
  return all;
}

}  // namespace diff
