#include "core/arel/atinterp.h"
#include "core/solver/iterate.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/check/condmiss.h"
#include "core/shell/paramflags.h"
#include "core/solver/dbequations.h"
#include "core/output/solfile.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/solver/module_state.h"
#include "core/solver/solver.h"
#include "core/warel/warel.h"

namespace core {

using namespace detail::iterate;

namespace detail::iterate {
LOGICAL g_iterr = LFALSE;  // error flag handed to SOLUT
constinit IterParameters g_read{};
}  // namespace detail::iterate

namespace {

bool refuseParameters() {
  writeLines(3, {"+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++"});
  PARSERSTATE.LILLEGAL = LFALSE;
  PARSERSTATE.LMISSING = LFALSE;
  return false;
}

// Accuracy and maximum from the command line or, without token 2, from a reply; false on an
// illegal parameter.
bool readParameters() {
  if (illegal()) return refuseParameters();
  int tok = 2;
  bool ask = !tokenPresent(2);
  for (;;) {
    if (ask) {
      writeLines(2, {"ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05",
                     "[OPTIONAL: MAXIMUM NUMBER OF ITERATIONS]"});
      IOLINES(1, 1);
      TOKENIZE();
      tok = 1;
    }
    double accuracy = 0.0;
    GETDBLE(accuracy, tok);
    if (missing()) {  // an empty reply: ask again
      PARSERSTATE.LMISSING = LFALSE;
      PARSERSTATE.LILLEGAL = LFALSE;
      ask = true;
      continue;
    }
    if (illegal()) return refuseParameters();
    IterParameters read;
    if (tokenPresent(tok + 1)) {
      read.maximum = TOKENINT(tok + 1);
      if (illegal()) return refuseParameters();
      read.hasMaximum = true;
    }
    read.accuracy = accuracy > 0.0 ? accuracy : 0.05;
    g_read = read;
    if (read.accuracy < kSmallestIterAccuracy) {
      g_read.accuracy = kSmallestIterAccuracy;
      writeLines(2, {"+++ACCURACY BELOW" + fmtE(kSmallestIterAccuracy, 12, 5) +
                     " IS NOT REACHED; THAT ACCURACY IS USED+++"});
    }
    return true;
  }
}

void iterationLine(int n) {
  const std::string text = "ITERATION " + fmtI(n, 4);
  if (!isTrue(LFOUTCONSOLE())) writeLines(2, {text});
  writeLines(4, {text});
}

// The doublets' preparation of a re-iteration: their control points and check.
void prepareReiteration(int nlayers) {
  SoEquations& e = SOEQ;
  int ncp = 0, nblk = 1;
  soStartCollection(ncp, e.BLKCP, e.BLKEQ, nblk);
  DBPZC(1, nlayers, ncp, e.ZCP, e.LAYCP1, e.FACCP1, e.ZCP2, e.LAYCP2, e.FACCP2, e.KINDCP,
        e.BLKCP, e.BLKEQ, nblk);
  LOGICAL ok = LFALSE;
  DBITERCHK(ok, ITERCOM.ITACC);
}

// The multi-resistance and multi-head aquitard data follow the new heads.
void aquitards(int nlayers) {
  const SoWork w = soDivideWork();
  const std::span<int> iwork(SOEQ.IWORK);
  const std::size_t half = iwork.size() / 2;
  for (int L = 1; L <= nlayers; ++L) {
    for (int boundary = 1; boundary <= 2; ++boundary) {
      int ierr = 0;
      ATSOLVEMRES(L, boundary, MAXEQ, std::span<double>(WORK1, NWORK1), w.WORK1V, w.WORK2V,
                  iwork.first(half), iwork.subspan(half), ierr, 0);
      ATSOLVEMFHEAD(L, boundary, MAXEQ, std::span<double>(WORK1, NWORK1), w.WORK1V, w.WORK2V,
                    iwork.first(half), iwork.subspan(half), ierr, 0);
    }
  }
}

// The families' iteration checks in their order, each one run; true when every one is met.
// missed lists the families whose conditions are not.
bool converged(std::string& missed) {
  const double acc = ITERCOM.ITACC;
  bool met = true;
  missed.clear();
  for (const Family* f : SOFAMILIES->check) {
    LOGICAL ok = LFALSE;
    f->iterchk(ok, acc);
    met = met && isTrue(ok);
    if (isTrue(ok)) continue;
    const std::string_view p = f->prefix;
    const char* name = p == "DB"   ? "DOUBLETS"
                       : p == "CU" ? "CURVILINEAR STRINGS"
                       : p == "AR" ? "AREA ELEMENTS"
                       : p == "WL" ? "WELLS"
                       : p == "LS" ? "LINE-SINKS"
                       : p == "ML" ? "VAREL POLYGONS"
                       : p == "DR" ? "DRAINS"
                                   : f->prefix;
    missed += missed.empty() ? name : std::string(", ") + name;
  }
  return met;
}

}  // namespace

bool ITERREADPARAMETERS() { return readParameters(); }

void SOITERDEF() {
  ITERCOM.ITACC = 0.05;
  ITERCOM.ITERNO = 0;
  ITERCOM.ITMAX = kDefaultMaxIterations;
}

StallWatch::Verdict StallWatch::next(std::span<const double> x) {
  if (!started_ || x.size() != last_.size()) {
    started_ = true;
    last_.assign(x.begin(), x.end());
    best_ = -1.0;
    since_ = 0;
    return Verdict::Going;
  }
  double step = 0.0, size = 0.0;
  for (std::size_t j = 0; j < x.size(); ++j) {
    step = std::max(step, std::fabs(x[j] - last_[j]));
    size = std::max(size, std::fabs(x[j]));
  }
  if (size > 0.0) step /= size;
  last_.assign(x.begin(), x.end());
  if (step <= kSettledStep) return Verdict::Settled;
  if (best_ < 0.0 || step < best_) {
    best_ = step;
    since_ = 0;
    return Verdict::Going;
  }
  return ++since_ >= kStallIterations ? Verdict::Stalled : Verdict::Going;
}

namespace {

// How a solve command ended: its solves stand, or it was refused or one of its solves failed
// (the model goes back to what it was before the command; an aborted one also asks the next
// solve to start afresh).
enum class Outcome { Solved, Failed, Aborted };

Outcome iterations(LOGICAL iterflag) {
  IterCom& it = ITERCOM;
  it.ITSTART = it.ITERNO;
  if (isTrue(iterflag)) {
    it.ITMAX = 3;
  } else {
    if (g_read.hasMaximum) it.ITMAX = g_read.maximum;
    it.ITACC = g_read.accuracy;
  }

  StallWatch watch;
  bool first = true;
  for (;;) {
    if (ISOLSTATE == 0) {
      it.ITSTART = 0;
      it.ITERNO = 0;
    }
    ++it.ITERNO;
    iterationLine(it.ITERNO);
    const int nlayers = AQGETNLAYERS();
    if (ISOLSTATE == -1) prepareReiteration(nlayers);
    // The aquitards' head-dependent data follow the heads the command starts from, not those of
    // the moment they were entered.
    if (first) aquitards(nlayers);
    first = false;

    SOLUT(g_iterr);
    if (isTrue(SOLVEFAIL)) return Outcome::Failed;
    if (isTrue(g_iterr)) {
      writeLines(3, {"+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION", "PROCESS ABORTED.+++"});
      g_iterr = LFALSE;
      return Outcome::Aborted;
    }
    ISOLSTATE = ISOLSTATE == -1 ? 1 : ISOLSTATE + 1;
    const StallWatch::Verdict verdict = watch.next(soLastSolution());

    aquitards(nlayers);
    std::string missed;
    if (converged(missed)) {
      ITSAVETRANSIENT();
      return Outcome::Solved;
    }
    // A negative maximum is no limit; the limit counts from the start of this command.
    if (it.ITMAX >= 0 && it.ITERNO - it.ITSTART >= it.ITMAX) {
      writeLines(2, {"+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"});
      return Outcome::Solved;
    }
    // The last solution stays, as at the maximum.
    if (verdict == StallWatch::Verdict::Stalled) {
      writeLines(2, {"+++ITERATION STOPPED: NO PROGRESS IN " + std::to_string(kStallIterations) +
                     " ITERATIONS; ACCURACY NOT REACHED+++"});
      return Outcome::Solved;
    }
    // Another solve would give the same values again: what the conditions still miss is the
    // elements' representation, not the iteration's.
    if (verdict == StallWatch::Verdict::Settled) {
      writeLines(2, {"+++ITERATION STOPPED: THE SOLUTION REPEATS ITSELF; ACCURACY NOT REACHED BY",
                     "   THE " + missed + ": THEIR ORDER OR CONTROL POINTS LIMIT THEM+++"});
      return Outcome::Solved;
    }
  }
}

}  // namespace

bool ITERATE(LOGICAL iterflag, bool strengthsKept) {
  WASOLVENOTES();
  // Equations past the maximum are refused before anything is kept or solved.
  if (!soEquationsWithinLimit()) {
    soUndoPresolve();
    return false;
  }
  // One copy only: the strings' kept storage has a single slot.
  if (!strengthsKept) soKeepStrengths();
  const Outcome outcome = iterations(iterflag);
  if (outcome == Outcome::Solved) {
    soConditionCheckDue();
    detail::solver::g_presolve.armed = false;  // the new strengths stand on its constants
    soMarkSolved(true);
    return true;
  }
  // A failed command keeps the model as it was before it, the pre-solve's constants included.
  soRestoreStrengths();
  if (outcome == Outcome::Aborted) {
    ISOLSTATE = 0;
    soMarkSolved(false);
  }
  soUndoPresolve();
  return false;
}

}  // namespace core
