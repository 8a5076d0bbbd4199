// Fixture for the solver tests: a one-layer aquifer (k = 10, H = 10, base 0) with its reference
// point, the main loop on script lines, and a family of the test's own plugged into the solver
// (blocks of points and variables, coefficients and known values given per point).
#pragma once

#include <functional>
#include <iterator>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/shell/mainloop.h"
#include "core/elements/families.h"
#include "core/solver/solver.h"
#include "support/core_fixture.h"

// A number typed into a script to twelve digits; a transcript cut into its lines.
inline std::string num(double v) {
  std::ostringstream s;
  s.precision(12);
  s << v;
  return s.str();
}

inline std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// The test family. Its points are numbered 1.. in the order of its blocks; variable v of the
// family is the v-th of its columns.
struct TestFamily {
  struct Block {
    int points;
    int vars;
  };
  std::vector<Block> blocks;
  std::function<double(int p, int v)> coef = [](int p, int v) { return p == v ? 1.0 : 0.0; };
  std::function<double(int p)> known = [](int) { return 0.0; };
  int kind = 2;  // stream function: the reference constants take no part
  double fac1 = 1.0, fac2 = 1.0;
  int lay2 = 1;
  double r2 = 0.0;          // ROW2 of each own column
  bool ownFlag = false;     // CPFLAG and UNFLAG set: own coefficients enter unscaled
  double diag = 0.0;        // DIAGCP of own points
  int neqOverride = -1;     // NEQ answer; -1: the sum of the blocks' variables
  int extraKnown = 0, extraCols = 0, extraSubst = 0;  // miscounting members
  int convergeAfter = 1;    // ITERCHK true from this call on
  // Recorded.
  int firstCp = 0;
  std::vector<double> solved;  // values from SUBST (1-based), preset by the test
  int iterchkCalls = 0;
  double lastAccuracy = 0.0;

  int vars() const {
    int n = 0;
    for (const Block& b : blocks) n += b.vars;
    return n;
  }
  int points() const {
    int n = 0;
    for (const Block& b : blocks) n += b.points;
    return n;
  }
};

// The one test family of the process, reached by the solver through plain function pointers.
inline TestFamily g_fam;

namespace testfamily {

using namespace core;

inline int neq() { return g_fam.neqOverride >= 0 ? g_fam.neqOverride : g_fam.vars(); }

inline void pzc(const SoCollectArgs& c) {
  const SoEquationSpans& a = c.a;
  g_fam.firstCp = c.ncp + 1;
  int p = 0;
  for (const TestFamily::Block& b : g_fam.blocks) {
    for (int k = 0; k < b.points; ++k) {
      ++p;
      soAppendCP(c.ncp, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2, a.KINDCP,
                 cdouble(10.0 + p, 20.0), 1, g_fam.fac1, cdouble(), g_fam.lay2, g_fam.fac2,
                 g_fam.kind);
    }
    soCloseBlock(c.ncp, b.vars, a.BLKCP, a.BLKEQ, c.nblk);
  }
}

inline void known(const SoKnownArgs& k) {
  const int n = g_fam.points() + g_fam.extraKnown;
  for (int p = 1; p <= n; ++p) soPutKnown(k.nk, k.bknown, g_fam.known(p));
}

inline void row(const SoRowArgs& r) {
  const SoEquationSpans& a = r.a;
  const int p = r.icp - g_fam.firstCp + 1;
  const bool own = p >= 1 && p <= g_fam.points();
  if (own && g_fam.ownFlag) a.CPFLAG[r.icp] = LTRUE;
  if (own) r.diag = g_fam.diag;
  const int n = g_fam.vars() + g_fam.extraCols;
  for (int v = 1; v <= n; ++v)
    soPutColumn(r.ncol, a.ROW1, a.ROW2, a.UNFLAG, own ? g_fam.coef(p, v) : 0.0,
                own ? g_fam.r2 : 0.0, LF(g_fam.ownFlag));
}

inline void subst(const SoSubstArgs& s) {
  const int n = g_fam.vars() + g_fam.extraSubst;
  if (static_cast<int>(g_fam.solved.size()) < n + 1) g_fam.solved.resize(n + 1);
  for (int v = 1; v <= n; ++v) g_fam.solved[v] = soTakeValue(s.ncol, s.rowsol);
}

inline void iterchk(LOGICAL& ok, double accuracy) {
  ++g_fam.iterchkCalls;
  g_fam.lastAccuracy = accuracy;
  ok = LF(g_fam.iterchkCalls >= g_fam.convergeAfter);
}

inline const Family kMembers{.prefix = "TEST",
                             .neq = neq,
                             .pzc = pzc,
                             .known = known,
                             .row = row,
                             .subst = subst,
                             .iterchk = iterchk};

}  // namespace testfamily

// The solver walks the model's families with a test family after them in every step (NEQ in
// the early count, ITERCHK after the variable-strength area elements); the core's reset puts
// the model's lists back.
inline std::vector<const core::Family*> g_solveList, g_checkList;
inline core::SoFamilies g_familyLists;

inline void plugFamily(const core::Family& family) {
  g_solveList.assign(std::begin(core::kSolveOrder), std::end(core::kSolveOrder));
  g_solveList.push_back(&family);
  g_checkList.assign(std::begin(core::kCheckOrder), std::end(core::kCheckOrder));
  g_checkList.push_back(&family);
  g_familyLists = {g_solveList, g_checkList};
  core::SOFAMILIES = &g_familyLists;
}

class SolverTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
    g_fam = TestFamily{};
    core::AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, core::LTRUE);
    core::PutRfPoint(1, 20.0, core::cdouble(1000.0, 0.0), core::LTRUE);
  }

  // Plugs the test family into the solver; its solved values preset to s.
  void plug(double s = -7.0) {
    g_fam.solved.assign(static_cast<std::size_t>(g_fam.vars()) + 1, s);
    plugFamily(testfamily::kMembers);
  }

  // Runs the main loop on these lines until they are used up.

  // Console lines with the progress dots (from the first carriage return on) removed.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& l : host::headless().console) out.push_back(l.substr(0, l.find('\r')));
    return out;
  }
  std::vector<std::string> linesStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  bool hasLine(const std::string& text) const {
    for (const std::string& l : lines())
      if (l == text) return true;
    return false;
  }
};
