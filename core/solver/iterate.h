// The ITERATE loop: repeats the solve until every family's iterated conditions are met within
// the required accuracy or the iteration limit is reached.
#pragma once

#include <span>
#include <vector>

#include "core/shell/text.h"

namespace core {

// Reads the accuracy and the maximum number of iterations of ITER, REIT, ZSOL and TSOL from the
// command line (tokens 2 and 3) or, when token 2 is absent, from a reply line. ITERATE puts
// them into ITERCOM at each of the command's solves (after ZSOL's reset of the defaults). A
// negative maximum means no limit; 0 runs one iteration; an accuracy below kSmallestIterAccuracy
// is raised to it with a message. False, with the refusal written and the parser's flags
// cleared, on an illegal parameter. The solve commands read them before they change anything,
// so a refused command prints its refusal only and leaves the model as it was.
bool ITERREADPARAMETERS();
// With iterflag (SOLV) at most 3 iterations at the accuracy in force; otherwise at the accuracy
// and maximum ITERREADPARAMETERS read. An iteration whose solution stops converging ends with a
// message after kStallIterations iterations. False when a solve fails: the strengths are then
// those from before the command. A command that changes the strengths before it solves (ZSOL
// zeroes them) keeps them itself first and passes strengthsKept, so that a failure puts back
// those it found.
bool ITERATE(LOGICAL iterflag, bool strengthsKept = false);
// Accuracy 0.05, iteration number 0, at most kDefaultMaxIterations iterations.
void SOITERDEF();

// Watches the solutions of one ITERATE command. The step of an iteration is the largest change
// of a solved value relative to the largest value. The iteration goes on while each step
// reaches a new smallest one within kStallIterations iterations, however slowly the steps
// shrink; it has stalled when kStallIterations iterations pass without one. A step below
// kSettledStep is no step: the solution repeats itself and so would every further iteration.
class StallWatch {
 public:
  enum class Verdict { Going, Stalled, Settled };
  Verdict next(std::span<const double> solution);

 private:
  std::vector<double> last_;
  bool started_ = false;
  double best_ = -1.0;  // the smallest step so far
  int since_ = 0;       // iterations since it
};

}  // namespace core
