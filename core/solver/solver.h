// The solver driver: one solve of the whole model (SOLUT), the reference pre-solve (SOLUTRF),
// the solve preparation (SOSOLVE), the solver state and the small state routines.
//
// A solve counts the variables of every family, collects their control points in the family
// order (SOFAMILIES), builds the known vector, assembles one row per control point and hands it
// to MATSOLVE at once, and gives every family its share of the solution. Control points and variables come in blocks: a block with as many
// points as variables is square; one with more points is solved in the least-squares sense
// through its normal rows; fewer points than variables is refused.
//
// The equation arrays, the block tables and OVERBUF are the solver's own static tables; the
// known vector, the assembled row and the elimination buffer live in WORK2, the eliminated rows
// in WORK1; a VAREL regeneration that SOLUT runs first (mlRegenerateForSolve) allocates.
#pragma once

#include <cstdint>

#include "core/elements/family.h"
#include "core/numerics/cmap.h"
#include "core/solver/contract.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXCOINPT = 20;  // coinciding points stored per layer for the layout
inline constexpr int MAXSOLAYERS = 6;

// Equation arrays and block tables of a solve (1-based).
struct SoEquations {
  cdouble ZCP[MAXCP + 1]{};
  std::int32_t LAYCP1[MAXCP + 1]{};
  double FACCP1[MAXCP + 1]{};
  double AUXCPR1[MAXCP + 1]{};
  std::int32_t AUXCPI[MAXCP + 1]{};
  cdouble ZCP2[MAXCP + 1]{};
  std::int32_t LAYCP2[MAXCP + 1]{};
  double FACCP2[MAXCP + 1]{};
  double AUXCPR2[MAXCP + 1]{};
  std::int32_t KINDCP[MAXCP + 1]{};
  LOGICAL CPFLAG[MAXCP + 1]{};
  LOGICAL UNFLAG[MAXCP + 1]{};
  double ROW1[NSOLVARS + 1]{};
  double ROW2[NSOLVARS + 1]{};
  std::int32_t BLKCP[NSOLVARS + 1]{};
  std::int32_t BLKEQ[NSOLVARS + 1]{};
  std::int32_t IWORK[2 * NSOLVARS]{};  // the two integer vectors of MATSOLVE
};
// Written by SOLUT's collection and elimination, ITERATE and MAIN; read by the solver.
extern SoEquations SOEQ;

// Rows of the overspecified block being assembled, OVERBUF(m, j) at [(j - 1) * MAXOVER + m - 1];
// written and read by SOLUT alone.
extern double OVERBUF[static_cast<std::size_t>(MAXOVER) * NSOLVARS];

struct SolvCom {
  LOGICAL LREFPENDING = LTRUE;  // the next SOSOLVE runs the reference pre-solve
  LOGICAL LCOINFOUND = LFALSE;  // the last coincidence check found a conflict
  LOGICAL LCOINCHK[MAXSOLAYERS + 1] = {LTRUE};  // [0] check pending; [L] layer L has marks
  double COINDIST = -1.0;       // -1: derived from the window diagonal when first needed
  double COINFACT = 1e-8;
  std::int32_t NCOINPT[MAXSOLAYERS + 1] = {};
  cdouble ZCOINPT[MAXSOLAYERS + 1][MAXCOINPT + 1] = {};  // [L][k]
};
// Written by SOLUT, the solver's resets and marks, and SOCOIN; read by the solver and its layout.
extern SolvCom SOLVCOM;

// The maximum number of iterations of one ITERATE until a command sets another.
inline constexpr std::int32_t kDefaultMaxIterations = 200;
// The smallest accuracy ITERATE takes: the iterated conditions are checked on single-precision
// strengths, whose relative error does not go below a few 1e-7.
inline constexpr double kSmallestIterAccuracy = 1e-6;
// ITERATE ends when the solution's step between iterations has not reached a new smallest
// value in this many iterations: the iteration has stalled.
inline constexpr int kStallIterations = 30;
// A step, relative to the solution's largest value, below which a solve repeated the last one:
// the solved values carry some 16 digits, the system's data single-precision ones.
inline constexpr double kSettledStep = 1e-9;
struct IterCom {
  LOGICAL LCOINON = LTRUE;  // the COIN switch
  std::int32_t ITSTART = 0;
  std::int32_t ITERNO = 0;
  std::int32_t ITMAX = kDefaultMaxIterations;  // negative: no limit
  double ITACC = 0.05;
};
// Written by ITERATE, its settings and the coincidence switches; read by the solver and SOCOIN.
extern IterCom ITERCOM;

// Solves since the reset (0 none, -1 re-iteration asked); written by the solver, SOCOIN, ITERATE.
extern std::int32_t ISOLSTATE;
// Set when SOLUT (or ARPZC, MLPZC) refuses or abandons a solve, cleared each pass; read by ITERATE.
extern LOGICAL SOLVEFAIL;

// The division of WORK2 for one solve.
struct SoWork {
  SoReals BKNOWN;           // BKNOWN(k) = WORK2[k], k = 1..MAXCP
  SoReals ROWSOL;           // 1-based, NSOLVARS values
  std::span<double> WORK1V;  // MATSOLVE's row buffer (0-based)
  std::span<double> WORK2V;  // second work vector (0-based, what is left of WORK2)
};
SoWork soDivideWork();

// Reference pre-solve, then the polygon constants and the doublets' preparation, keeping what
// they change for soUndoPresolve. The solve-command flag is not used here.
void SOSOLVE(LOGICAL iterflag);
// A solve command refused before its first solve succeeded: the reference strengths, polygon
// constants and doublet preparation go back to what they were before SOSOLVE's pre-solve, which
// is pending again. Nothing happens when no pre-solve ran or a solve has succeeded since.
void soUndoPresolve();
// The strengths a solve command may change (every family's solved values, the aquitard fits and
// the solve count), kept when the command starts; a command whose solve fails puts them back.
void soKeepStrengths();
void soRestoreStrengths();
// Runs only while LREFPENDING is set: the reference equations alone when the polygon constants
// are active, then AQSETCONST and DBPREPARE. iterr is set when the elimination fails.
void SOLUTRF(LOGICAL& iterr);
// One solve of the whole model. Refusals set SOLVEFAIL; an oversized overspecified block and
// conflicting coinciding points set iterr instead.
void SOLUT(LOGICAL& iterr);
// The solution vector of the last SOLUT that succeeded (empty before one).
std::span<const double> soLastSolution();

void SORESET();
// Both mark the model unsolved.
void SOCHANGED();
void SOMARKNEW();
// The model holds its own solution: a solve succeeded or a solution file was read, and no
// element or value was stored or changed since.
bool soModelSolved();
void soMarkSolved(bool solved);
// SOMARKNEW as a module's return or an empty entry line marks it, where nothing is stored: a
// layer the module added for the command stays unused, so an entry refused there withdraws it.
void soMarkNewStoringNothing();
int SOGETCOINC();
LOGICAL LFSOCOIN();
void SOCOINON();
void SOCOINOFF();
double SOGETCOINDIST();
double SOGETCOINFACT();
void SOSETCOINDIST(double d);
// REIT (true): the next ITERATE continues the iteration count; ZSOL (false): it restarts.
void SOSETCONTINUE(LOGICAL flag);
// Markers at the coinciding control points of the layer found by the last check.
void SOLAYOUT(int layer);

// Beds whose leaky conditions a collection of layers first..nlayers holds, within the beds
// between the layers in use (bed2 < bed1: none).
void soLeakyBeds(int first, int nlayers, int& bed1, int& bed2);

// Starts a collection of control points: ncp = 0, NBLK = 1, BLKCP(1) = BLKEQ(1) = 1.
void soStartCollection(int& ncp, SoInts BLKCP, SoInts BLKEQ, int& NBLK);

// A fresh collection of the control points of layers first..last by every family's PZC in the
// family order; famEnd[f] is the count after family f (its points follow famEnd[f - 1]).
void soCollectCP(int first, int last, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
                 SoReals AUXCPR1, SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2,
                 SoInts KINDCP, SoInts AUXCPI, SoInts BLKCP, SoInts BLKEQ, int& NBLK,
                 int (&famEnd)[NSOFAMILIES]);
// The equations of every family but the program's doublets, as their counts stand before a
// solve.
int soEquationsBesideDoublets();
// Before a solve changes anything: true while the families' equations stay within the maximum;
// else the refusal, naming the count and what makes it, and SOLVEFAIL.
bool soEquationsWithinLimit();

// The block table overflowed since the last soStartCollection; the number of blocks wanted.
int soBlocksWanted();
// The control points of the last collection of a solve (every family's).
int soCollectedPoints();

// The families a solve walks: NEQ, PZC, KNOWN, ROW and SUBST in the solve order, ITERCHK in the
// check order. Points at the model's families (kSolveOrder, kCheckOrder of
// core/elements/families.h); only tests point it at lists with a family of their own, which
// resetSolverForTest undoes.
struct SoFamilies {
  FamilyList solve;
  FamilyList check;
};
// Points at the model's family lists (tests point it elsewhere); read by the solver's walks.
extern const SoFamilies* SOFAMILIES;

}  // namespace core
