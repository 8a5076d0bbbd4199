// Fixture for the solver tests: a one-layer aquifer (k = 10, H = 10, base 0) with its reference
// point, the main loop on script lines, and a family of the test's own plugged into the solver
// (blocks of points and variables, coefficients and known values given per point).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/shell/mainloop.h"
#include "core/solver/solver.h"
#include "support/core_fixture.h"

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

inline void pzc(int, int, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoPoints ZCP2,
                SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP, SoInts BLKEQ,
                int& NBLK) {
  g_fam.firstCp = ncp + 1;
  int p = 0;
  for (const TestFamily::Block& b : g_fam.blocks) {
    for (int k = 0; k < b.points; ++k) {
      ++p;
      soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, cdouble(10.0 + p, 20.0),
                 1, g_fam.fac1, cdouble(), g_fam.lay2, g_fam.fac2, g_fam.kind);
    }
    soCloseBlock(ncp, b.vars, BLKCP, BLKEQ, NBLK);
  }
}

inline void known(int, SoReals BKNOWN, int& ncp, SoPointsIn, SoIntsIn, SoRealsIn, SoPointsIn,
                  SoIntsIn, SoRealsIn, SoIntsIn) {
  const int n = g_fam.points() + g_fam.extraKnown;
  for (int p = 1; p <= n; ++p) soPutKnown(ncp, BKNOWN, g_fam.known(p));
}

inline void row(int, int icp, int& ncol, SoPointsIn, SoIntsIn, SoReals ROW1, SoPointsIn, SoIntsIn,
                SoReals ROW2, SoIntsIn, double& DIAGCP, SoInts CPFLAG, SoInts UNFLAG) {
  const int p = icp - g_fam.firstCp + 1;
  const bool own = p >= 1 && p <= g_fam.points();
  if (own && g_fam.ownFlag) CPFLAG[icp] = LTRUE;
  if (own) DIAGCP = g_fam.diag;
  const int n = g_fam.vars() + g_fam.extraCols;
  for (int v = 1; v <= n; ++v)
    soPutColumn(ncol, ROW1, ROW2, UNFLAG, own ? g_fam.coef(p, v) : 0.0, own ? g_fam.r2 : 0.0,
                LF(g_fam.ownFlag));
}

inline void subst(int, SoRealsIn ROWSOL, int& ncol) {
  const int n = g_fam.vars() + g_fam.extraSubst;
  if (static_cast<int>(g_fam.solved.size()) < n + 1) g_fam.solved.resize(n + 1);
  for (int v = 1; v <= n; ++v) g_fam.solved[v] = soTakeValue(ncol, ROWSOL);
}

inline void iterchk(LOGICAL& ok, double accuracy) {
  ++g_fam.iterchkCalls;
  g_fam.lastAccuracy = accuracy;
  ok = LF(g_fam.iterchkCalls >= g_fam.convergeAfter);
}

inline const SoTestFamily kMembers{neq, pzc, known, row, subst, iterchk};

}  // namespace testfamily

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
    core::soSetTestFamilyForTest(&testfamily::kMembers);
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
