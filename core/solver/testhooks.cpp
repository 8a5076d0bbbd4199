/*
 * Writes start values straight into the state that the solver's modules keep in their detail
 * namespaces, and into the solver's shared globals. Each hook covers its own module: the solver's
 * reset leaves the families' equations, the iteration flag and the coincidence rule alone, so a
 * complete restart needs the others too.
 */
#include "core/solver/testhooks.h"

#include "core/solver/arequations.h"
#include "core/solver/cuequations.h"
#include "core/solver/dbequations.h"
#include "core/solver/iterate.h"
#include "core/solver/lsequations.h"
#include "core/solver/mlequations.h"
#include "core/solver/module_state.h"
#include "core/solver/socoin.h"
#include "core/solver/solver.h"

namespace core {

void resetArEquationsForTest() {
  using namespace detail::arequations;
  g_eq = ArEquations{};
}

void resetCuEquationsForTest() {
  using namespace detail::cuequations;
  g_eq = CuEquations{};
}

void resetCuConditionsForTest() {
  detail::cuconditions::g_corners = detail::cuconditions::CornerCache{};
}

void resetDbEquationsForTest() {
  using namespace detail::dbequations;
  DbEquations& e = g_eq;
  std::fill(std::begin(e.K), std::end(e.K), 0.0);
  std::fill(std::begin(e.T1), std::end(e.T1), 0.0);
  std::fill(std::begin(e.F), std::end(e.F), 0.0);
  // Leaves last below first (0 and 1) and each ownLast below its ownFirst (-1 and 0), so a loop
  // from first to last makes no pass.
  std::fill(std::begin(e.ownFirst), std::end(e.ownFirst), 0);
  std::fill(std::begin(e.ownLast), std::end(e.ownLast), -1);
  e.first = 1;
  e.last = 0;
}

void resetIterateForTest() {
  using namespace detail::iterate;
  g_iterr = LFALSE;
  g_read = IterParameters{};
}

void resetLsEquationsForTest() {
  using namespace detail::lsequations;
  g_eq = LsEquations{};
}

void resetMlEquationsForTest() {
  using namespace detail::mlequations;
  MlEquations& q = g_eq;
  q.MLCPFIRST = q.MLCPLASTHD = q.MLCPFIRSTSTOR = q.MLCPLAST = 0;
  MLITERRESET();
  std::fill(std::begin(q.paRow), std::end(q.paRow), false);
}

void soCoinTestFamilyAsForTest(SoFamily family) {
  using namespace detail::socoin;
  g_testFamilyAs = family;
}

void resetCoinForTest() {
  using namespace detail::socoin;
  g_testFamilyAs = SOFTEST;
}

void resetSolverForTest() {
  using namespace detail::solver;
  // LREFPENDING is set again, so the next SOSOLVE runs the reference pre-solve, and COINDIST
  // returns to -1, to be derived anew.
  SOLVCOM = SolvCom{};
  ITERCOM = IterCom{};
  ISOLSTATE = 0;
  soMarkSolved(false);
  SOLVEFAIL = LFALSE;
  g_blocksWanted = 0;
  g_solvedNeq = 0;
  g_presolve.armed = false;
  // Left on a test's own lists, the next solve would walk those families.
  SOFAMILIES = &kModelFamilies;
}

}  // namespace core
