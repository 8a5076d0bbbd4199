#include "core/solver/solver.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqgrade.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/doublets.h"
#include "core/elements/drinput.h"
#include "core/elements/families.h"
#include "core/numerics/matsolve.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/shell/bridge.h"
#include "core/shell/modelstate.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"
#include "core/shell/units.h"
#include "core/solver/iterate.h"
#include "core/solver/module_state.h"
#include "core/solver/socoin.h"
#include "core/solver/soheads.h"
#include "core/varel/mlinterp.h"
#include "core/varel/mlreset.h"

namespace core {

using namespace detail::solver;

constinit SoEquations SOEQ;
double OVERBUF[static_cast<std::size_t>(MAXOVER) * NSOLVARS];
SolvCom SOLVCOM;
namespace detail::solver {
PresolveUndo g_presolve;
}  // namespace detail::solver
IterCom ITERCOM;
std::int32_t ISOLSTATE = 0;
LOGICAL SOLVEFAIL = LFALSE;
bool g_modelSolved = false;  // written by soMarkSolved, SOCHANGED and SOMARKNEW

namespace detail::solver {
int g_blocksWanted = 0;  // blocks refused by a full table since the collection started
int g_solvedNeq = 0;     // equations of the last solve that succeeded
int g_collectedCP = 0;   // control points of the last collection
constexpr SoFamilies kModelFamilies{kSolveOrder, kCheckOrder};
}  // namespace detail::solver

const SoFamilies* SOFAMILIES = &detail::solver::kModelFamilies;

namespace {

// Spans over the equation arrays.
struct Arrays : SoEquationSpans {
  Arrays()
      : SoEquationSpans{SOEQ.ZCP,     SOEQ.LAYCP1, SOEQ.FACCP1, SOEQ.AUXCPR1,
                        SOEQ.AUXCPI,  SOEQ.ZCP2,   SOEQ.LAYCP2, SOEQ.FACCP2,
                        SOEQ.AUXCPR2, SOEQ.KINDCP, SOEQ.CPFLAG, SOEQ.UNFLAG,
                        SOEQ.ROW1,    SOEQ.ROW2,   SOEQ.BLKCP,  SOEQ.BLKEQ} {}
};

// The two integer vectors of MATSOLVE.
std::span<int> colAtPos() { return std::span<int>(SOEQ.IWORK, NSOLVARS); }
std::span<int> posOfCol() { return std::span<int>(SOEQ.IWORK + NSOLVARS, NSOLVARS); }
std::span<double> matrixStore() { return std::span<double>(WORK1, NWORK1); }

bool fits(std::size_t size, int i) { return i >= 1 && static_cast<std::size_t>(i) < size; }

// A line on the messages channel (unless the output channel is the console) and on the output
// channel.
void messageAndOutput(const std::string& text) {
  if (!isTrue(LFOUTCONSOLE())) writeLines(2, {text});
  writeLines(4, {text});
}

void equationCountMessage(int count, std::vector<std::string> why = {}) {
  why.insert(why.begin(), "+++THE NUMBER OF EQUATIONS (IN 2ND ITERATION) WILL EXCEED THE MAXIMUM.");
  why.push_back("THIS NUMBER OF EQUATIONS IS " + fmtI(count, 6) + " AND THE MAXIMUM IS " +
                fmtI(MAXEQ, 6) + " +++");
  writeLines(3, why);
}

// What makes a count of equations: the strings' elements and their DOF, the doublets, their
// order and those the grading made, and the other elements.
std::vector<std::string> equationMakers(const int (&n)[NSOFAMILIES], long long total) {
  const CuTables& c = CUDATA;
  int dof = 0;
  for (int i = 1; i <= CUMAXNODE; ++i)
    if (c.ISTRING[i] >= 1 && c.ISTRING[i] <= std::min<int>(c.NSTR, CUMAXSTR))
      dof = std::max(dof, c.DOF[i]);
  const DbData& d = DBDATA;
  int order = 0;
  for (int i = 1; i <= std::min(d.NDB, MAXDB); ++i) order = std::max(order, d.DBORDER[i]);
  const AqGradeReport& g = aqLastGrading();
  const long long graded =
      isTrue(LFGUIAUTODOUBLETS()) && g.made > g.ungraded ? static_cast<long long>(g.made - g.ungraded) : 0;
  const long long others = total - n[SOFCU] - n[SOFDB];
  std::vector<std::string> why;
  // Within 78 columns.
  why.push_back("   STRINGS' ELEMENTS" + fmtI(n[SOFCU], 6) + " (DOF UP TO" + fmtI(dof, 3) +
                "), OTHER ELEMENTS" + fmtI(others, 6) + ",");
  why.push_back("   DOUBLETS" + fmtI(n[SOFDB], 6) + " (" + std::to_string(d.NDB) + " OF ORDER" +
                fmtI(order, 2) + ", " + std::to_string(graded) + " OF THEM BY THE GRADING):");
  why.push_back("   A LOWER DOF (CURE DOF) OR ORDER (AQUIFER ORDE) TAKES FEWER EQUATIONS");
  return why;
}

// The families' equation counts before the collection; the variable-strength area elements'
// count is the collection's.
long long familyCounts(int (&n)[NSOFAMILIES]) {
  long long early = 0;
  for (const Family* f : SOFAMILIES->solve) {
    n[f->collection] = f->neq();
    if (f != &VARIABLE_AREAS) early += n[f->collection];
  }
  return early;
}

void controlPointMessage(int count) {
  writeLines(3, {"+++THE NUMBER OF CONTROL POINTS (IN ITERATION) WILL EXCEED THE MAXIMUM.",
                 "THE NUMBER OF CONTROL POINTS IS " + fmtI(count, 6) + " AND THE MAXIMUM IS " +
                     fmtI(MAXCP, 6) + " +++"});
}

constexpr std::string_view kKnownError = "+++ SOLUT: ERROR IN KNOWN VECTOR +++";
constexpr std::string_view kRowError = "+++ SOLUT: ROW OF INCORRECT LENGTH +++";
constexpr std::string_view kSubstError = "+++ SOLUT: ERROR IN SUBSTITUTION OF SOLUTION +++";

// Ends the progress line; a stop request limits ITERATE to the current iteration.
void endProgress() {
  LOGICAL stop = LFALSE;
  PROGRESSINIT(stop);
  if (isTrue(stop)) ITERCOM.ITMAX = ITERCOM.ITERNO - ITERCOM.ITSTART;
}

// Refuses the solve with an error line.
void refuse(std::string_view text) {
  writeLines(3, {text});
  SOLVEFAIL = LTRUE;
}

// Collects the control points of every family in the family order.
void collect(const Arrays& a, int nlayers, int& ncp, int& nblk) {
  int ends[NSOFAMILIES];
  soCollectCP(1, nlayers, ncp, a.ZCP, a.LAYCP1, a.FACCP1, a.AUXCPR1, a.ZCP2, a.LAYCP2, a.FACCP2,
              a.AUXCPR2, a.KINDCP, a.AUXCPI, a.BLKCP, a.BLKEQ, nblk, ends);
  g_collectedCP = ncp;
}

void knownVector(const Arrays& a, int nlayers, SoReals bknown, int& nk) {
  nk = 0;
  const SoKnownArgs args{nlayers, bknown, nk, a};
  for (const Family* f : SOFAMILIES->solve) f->known(args);
}

void rowMembers(const Arrays& a, int nlayers, int i, int& ncol, double& diag) {
  const SoRowArgs args{nlayers, i, ncol, a, diag};
  for (const Family* f : SOFAMILIES->solve) f->row(args);
}

void substitute(int nlayers, SoRealsIn rowsol, int& ncol) {
  ncol = 0;
  const SoSubstArgs args{nlayers, rowsol, ncol};
  for (const Family* f : SOFAMILIES->solve) f->subst(args);
}

// The assembled row of control point i into ROWSOL(1..neq + 1); diagCol is the point's own
// variable within its block.
void assemble(const Arrays& a, int i, int neq, int diagCol, double diag, double known,
              SoReals rowsol) {
  const double f1 = a.FACCP1[i];
  const double f2 = a.FACCP2[i];
  const bool own = isTrue(a.CPFLAG[i]);
  const bool difference = soCondition(a.KINDCP[i]).difference;
  for (int j = 1; j <= neq; ++j) {
    double v = own && isTrue(a.UNFLAG[j]) ? a.ROW1[j] : f1 * a.ROW1[j];
    if (difference) v -= f2 * a.ROW2[j];
    if (j == diagCol) v += diag;
    rowsol[j] = v;
  }
  rowsol[neq + 1] = known;
}

// Row k of the neq-equation system in ROWSOL to the elimination; false when it failed.
bool eliminate(int neq, SoReals rowsol, int k, std::span<double> rowBuf) {
  const int r = MATSOLVE(matrixStore(), neq, rowsol.subspan(1, static_cast<std::size_t>(neq) + 1),
                         k, colAtPos(), rowBuf, posOfCol());
  if (r != MATSOLVE_OK) return false;
  PROGRESSDOT(10);
  return true;
}

// The normal row of variable v of the overspecified block whose nrows rows stand in OVERBUF.
void normalRow(int v, int nrows, int neq, SoReals rowsol) {
  const double* colV = OVERBUF + static_cast<std::size_t>(v - 1) * MAXOVER;
  for (int j = 1; j <= neq + 1; ++j) {
    const double* colJ = OVERBUF + static_cast<std::size_t>(j - 1) * MAXOVER;
    double s = 0.0;
    for (int m = 0; m < nrows; ++m) s += colV[m] * colJ[m];
    rowsol[j] = s;
  }
}

// Any two control points within COINDIST of each other.
bool closePair(const Arrays& a, int ncp) {
  const double d = SOLVCOM.COINDIST;
  for (int i = 1; i < ncp; ++i) {
    const cdouble zi = a.ZCP[i];
    for (int j = i + 1; j <= ncp; ++j) {
      const cdouble dz = zi - a.ZCP[j];
      // |dz| is at least either component: most pairs are decided without the root.
      if (std::fabs(dz.real()) > d || std::fabs(dz.imag()) > d) continue;
      if (std::abs(dz) <= d) return true;
    }
  }
  return false;
}

}  // namespace

// Helpers of the family contract.

int soAppendCP(int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoPoints ZCP2,
               SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, const cdouble& z, int lay1,
               double fac1, const cdouble& z2, int lay2, double fac2, int kind) {
  const int k = ++ncp;
  const std::size_t size = std::min({ZCP.size(), LAYCP1.size(), FACCP1.size(), ZCP2.size(),
                                     LAYCP2.size(), FACCP2.size(), KINDCP.size()});
  if (!fits(size, k)) return 0;
  ZCP[k] = z;
  LAYCP1[k] = lay1;
  FACCP1[k] = fac1;
  ZCP2[k] = z2;
  LAYCP2[k] = lay2;
  FACCP2[k] = fac2;
  KINDCP[k] = kind;
  return k;
}

void soCloseBlock(int ncp, int nvars, SoInts BLKCP, SoInts BLKEQ, int& NBLK) {
  if (!fits(BLKCP.size(), NBLK) || !fits(BLKEQ.size(), NBLK)) return;
  if (ncp + 1 <= BLKCP[NBLK]) return;  // no point appended
  const std::size_t size = std::min(BLKCP.size(), BLKEQ.size());
  if (fits(size, NBLK + 1)) {
    ++NBLK;
    BLKCP[NBLK] = ncp + 1;
    BLKEQ[NBLK] = BLKEQ[NBLK - 1] + nvars;
    return;
  }
  // Table full: the block joins the last one, the solve is refused.
  if (g_blocksWanted == 0) g_blocksWanted = NBLK - 1;
  ++g_blocksWanted;
  BLKCP[NBLK] = ncp + 1;
  BLKEQ[NBLK] += nvars;
}

void soPutKnown(int& ncp, SoReals BKNOWN, double value) {
  const int k = ++ncp;
  if (fits(BKNOWN.size(), k)) BKNOWN[k] = value;
}

void soPutColumn(int& ncol, SoReals ROW1, SoReals ROW2, SoInts UNFLAG, double r1, double r2,
                 LOGICAL unflag) {
  const int c = ++ncol;
  if (!fits(std::min({ROW1.size(), ROW2.size(), UNFLAG.size()}), c)) return;
  ROW1[c] = r1;
  ROW2[c] = r2;
  UNFLAG[c] = unflag;
}

double soTakeValue(int& ncol, SoRealsIn ROWSOL) {
  const int c = ++ncol;
  return fits(ROWSOL.size(), c) ? ROWSOL[c] : 0.0;
}

void soStartCollection(int& ncp, SoInts BLKCP, SoInts BLKEQ, int& NBLK) {
  ncp = 0;
  NBLK = 1;
  BLKCP[1] = 1;
  BLKEQ[1] = 1;
  g_blocksWanted = 0;
}

int soBlocksWanted() { return g_blocksWanted; }
int soCollectedPoints() { return g_collectedCP; }

void soLeakyBeds(int first, int nlayers, int& bed1, int& bed2) {
  bed1 = 1;
  bed2 = nlayers - 1;
  const int inUse = AQGETNLAYERS();
  if (first >= nlayers) {
    if (nlayers == 1) {
      bed2 = 1;
    } else if (nlayers == inUse) {
      bed1 = bed2 = nlayers - 1;
    } else {
      bed1 = nlayers - 1;
      bed2 = nlayers;
    }
  }
  bed2 = std::min(bed2, inUse - 1);
}

void soCollectCP(int first, int last, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
                 SoReals AUXCPR1, SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2,
                 SoInts KINDCP, SoInts AUXCPI, SoInts BLKCP, SoInts BLKEQ, int& NBLK,
                 int (&famEnd)[NSOFAMILIES]) {
  soStartCollection(ncp, BLKCP, BLKEQ, NBLK);
  // Only the arrays a collection writes; the row arrays stay empty.
  const SoEquationSpans a{ZCP,    LAYCP1, FACCP1, AUXCPR1, AUXCPI, ZCP2, LAYCP2, FACCP2,
                          AUXCPR2, KINDCP, {},     {},      {},     {},   BLKCP,  BLKEQ};
  const SoCollectArgs args{first, last, ncp, a, NBLK};
  for (int& end : famEnd) end = 0;
  for (const Family* f : SOFAMILIES->solve) {
    f->pzc(args);
    famEnd[f->collection] = ncp;
  }
  // A family not in the list ends where the one before it ended (the list follows SoFamily).
  for (int f = 1; f < NSOFAMILIES; ++f) famEnd[f] = std::max(famEnd[f], famEnd[f - 1]);
}

SoWork soDivideWork() {
  SoWork w;
  double* base = WORK2;
  w.BKNOWN = SoReals(base, MAXCP + 1);
  w.ROWSOL = SoReals(base + MAXCP + 1, NSOLVARS + 1);
  w.WORK1V = std::span<double>(base + MAXCP + NSOLVARS + 2, NSOLVARS);
  const std::size_t used = static_cast<std::size_t>(MAXCP) + 2 * NSOLVARS + 2;
  w.WORK2V = std::span<double>(base + used, NWORK2 - used);
  return w;
}

// The solve.

namespace {

void keepPresolve() {
  PresolveUndo& u = g_presolve;
  std::copy(std::begin(RFDATA.RFCONST), std::end(RFDATA.RFCONST), u.RFCONST);
  std::copy(std::begin(AQDATA.AQPOLYCONST), std::end(AQDATA.AQPOLYCONST), u.AQPOLYCONST);
  u.NDB = std::clamp<int>(DBDATA.NDB, 0, MAXDB);
  const DbArrays& d = DBARRAYS;
  for (int i = 1; i <= u.NDB; ++i) {
    std::copy(std::begin(d.DBZCP[i]), std::end(d.DBZCP[i]), u.DBZCP[i]);
    std::copy(std::begin(d.DBSIDE[i]), std::end(d.DBSIDE[i]), u.DBSIDE[i]);
    u.DBREADY[i] = d.DBREADY[i];
  }
  u.armed = true;
}

}  // namespace

void SOSOLVE(LOGICAL) {
  LOGICAL error = LFALSE;
  if (isTrue(SOLVCOM.LREFPENDING)) keepPresolve();
  SOLUTRF(error);
}

void soUndoPresolve() {
  PresolveUndo& u = g_presolve;
  if (!u.armed) return;
  u.armed = false;
  std::copy(std::begin(u.RFCONST), std::end(u.RFCONST), RFDATA.RFCONST);
  std::copy(std::begin(u.AQPOLYCONST), std::end(u.AQPOLYCONST), AQDATA.AQPOLYCONST);
  DbArrays& d = DBARRAYS;
  for (int i = 1; i <= u.NDB; ++i) {
    std::copy(std::begin(u.DBZCP[i]), std::end(u.DBZCP[i]), d.DBZCP[i]);
    std::copy(std::begin(u.DBSIDE[i]), std::end(u.DBSIDE[i]), d.DBSIDE[i]);
    d.DBREADY[i] = u.DBREADY[i];
  }
  SOLVCOM.LREFPENDING = LTRUE;
  ADVANCEMODELCOUNTER();
}

void SOLUTRF(LOGICAL& iterr) {
  SolvCom& s = SOLVCOM;
  if (!isTrue(s.LREFPENDING)) return;
  s.LREFPENDING = LFALSE;
  if (isTrue(LFAQCONSTACTIVE())) {
    const Arrays a;
    const SoWork w = soDivideWork();
    const int nlayers = AQGETNLAYERS();
    int nrf = 0, nblk = 1;
    soStartCollection(nrf, a.BLKCP, a.BLKEQ, nblk);
    RfPzc(1, nlayers, nrf, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2, a.KINDCP,
          a.BLKCP, a.BLKEQ, nblk);
    int nk = 0;
    RfKnown(nlayers, w.BKNOWN, nk);
    messageAndOutput("SOLVING " + fmtI(nrf, 4) + " EQUATIONS");
    for (int i = 1; i <= nrf; ++i) {
      double diag = 0.0;
      int ncol = 0;
      RfRow(nlayers, i, ncol, a.ZCP, a.LAYCP1, a.ROW1, a.ZCP2, a.LAYCP2, a.ROW2, a.KINDCP, diag,
            a.CPFLAG, a.UNFLAG);
      if (ncol != nrf) {
        endProgress();
        writeLines(3, {kRowError});
        iterr = LTRUE;
        return;
      }
      assemble(a, i, nrf, i, diag, w.BKNOWN[i], w.ROWSOL);
      if (!eliminate(nrf, w.ROWSOL, i, w.WORK1V)) {
        endProgress();
        iterr = LTRUE;
        return;
      }
    }
    endProgress();
    int ncol = 0;
    RfSubst(nlayers, w.ROWSOL, ncol);
    ADVANCEMODELCOUNTER();
    if (ncol != nrf) {
      writeLines(3, {kSubstError});
      iterr = LTRUE;
      return;
    }
  }
  AQSETCONST();
  DBPREPARE();
}

namespace {

// The system a solve builds: layers, control points, blocks and equations.
struct System {
  int nlayers = 0, ncp = 0, nblk = 1, neq = 0;
};

// The families' equation counts before the collection, on the output channel; false (solve
// failed) when they already pass the maximum. The variable-strength area elements' equations are
// counted by the collection.
bool earlyCount() {
  int n[NSOFAMILIES] = {};
  const long long early = familyCounts(n);
  writeLines(4, {"WELLS,LINE-SINKS,ARELS" + fmtI(n[SOFWL], 6) + fmtI(n[SOFLS], 6) +
                     fmtI(n[SOFAR], 6),
                 "DROOTS,DOUBLETS,CURELS    " + fmtI(n[SOFDR], 6) + fmtI(n[SOFDB], 6) +
                     fmtI(n[SOFCU], 6),
                 "VARELS,REFERENCE          " + fmtI(n[SOFML], 6) + fmtI(n[SOFRF], 6)});
  if (early > MAXEQ) {
    equationCountMessage(static_cast<int>(std::min<long long>(early, 2147483647LL)),
                         equationMakers(n, early));
    SOLVEFAIL = LTRUE;
    return false;
  }
  return true;
}

}  // namespace

int soEquationsBesideDoublets() {
  int n[NSOFAMILIES] = {};
  long long all = familyCounts(n) + n[SOFML] - n[SOFDB];
  // The doublets the user typed stay when the program's are made again.
  const DbData& d = DBDATA;
  for (int i = 1; i <= std::min(d.NDB, MAXDB); ++i)
    if (!isTrue(d.DBAUTO[i])) all += d.DBORDER[i];
  return static_cast<int>(std::clamp<long long>(all, 0, 2147483647LL));
}

bool soEquationsWithinLimit() {
  int n[NSOFAMILIES] = {};
  const long long early = familyCounts(n);
  if (early <= MAXEQ) return true;
  equationCountMessage(static_cast<int>(std::min<long long>(early, 2147483647LL)),
                       equationMakers(n, early));
  SOLVEFAIL = LTRUE;
  return false;
}

namespace {

// Each block has at least as many control points as unknowns, and at most MAXOVER more.
bool blocksUsable(const Arrays& a, int nblk, LOGICAL& iterr) {
  for (int b = 1; b < nblk; ++b) {
    const int c = a.BLKCP[b + 1] - a.BLKCP[b];
    const int u = a.BLKEQ[b + 1] - a.BLKEQ[b];
    if (c < u) {
      refuse("+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++");
      return false;
    }
    if (c > u && c > MAXOVER) {
      writeLines(3, {"+++THE NUMBER OF OVERSPECIFIED CONTROL POINTS IS LARGER THAN " +
                     fmtI(MAXOVER, 6)});
      iterr = LTRUE;
      return false;
    }
  }
  return true;
}

// How a collection pass ends: the system stands, the solve stops, or the pass runs again.
enum class Pass { Done, Stop, Again };

// The coincidence check of an armed solve: conflicting conditions at coinciding control points
// stop it; a conflict-free check disarms itself and asks for the collection again.
Pass coincidence(const Arrays& a, int ncp, LOGICAL& iterr) {
  SolvCom& s = SOLVCOM;
  if (!isTrue(s.LCOINFOUND) && !isTrue(s.LCOINCHK[0])) return Pass::Done;
  if (s.COINDIST == -1.0) s.COINDIST = static_cast<double>(PLWINDIAG()) * s.COINFACT;
  if (!closePair(a, ncp)) return Pass::Done;
  if (isTrue(SOCOIN(a.ZCP, a.LAYCP1, a.FACCP1, a.AUXCPR1, a.ZCP2, a.LAYCP2, a.FACCP2, a.AUXCPR2,
                    a.KINDCP, a.AUXCPI, a.BLKCP, a.BLKEQ))) {
    iterr = LTRUE;
    writeLines(3, {"CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; "
                   "SOLUTION INVALID"});
    return Pass::Stop;
  }
  s.LCOINFOUND = LFALSE;
  s.LCOINCHK[0] = LFALSE;
  return Pass::Again;
}

// One pass: the storage solves of every layer, then the control points of every family into
// blocks, checked.
Pass collectPass(const Arrays& a, const SoWork& w, System& sys, LOGICAL& iterr) {
  sys.nlayers = AQGETNLAYERS();
  SOLVEFAIL = LFALSE;
  for (int L = 1; L <= sys.nlayers; ++L) {
    int status = 0;
    MLSOLVESTORAGE(L, MAXEQ, matrixStore(), w.ROWSOL, w.WORK2V, w.WORK1V,
                   std::span<int>(SOEQ.IWORK), status);
  }

  collect(a, sys.nlayers, sys.ncp, sys.nblk);
  // A family refused its control points (dry area element).
  if (isTrue(SOLVEFAIL)) return Pass::Stop;
  if (sys.ncp > MAXCP) {
    controlPointMessage(sys.ncp);
    SOLVEFAIL = LTRUE;
    return Pass::Stop;
  }
  sys.neq = a.BLKEQ[sys.nblk] - 1;
  if (soBlocksWanted() > 0) {
    equationCountMessage(std::max(sys.neq, soBlocksWanted()));
    SOLVEFAIL = LTRUE;
    return Pass::Stop;
  }
  if (!blocksUsable(a, sys.nblk, iterr)) return Pass::Stop;
  return coincidence(a, sys.ncp, iterr);
}

// The known vector, one value per control point, and the count of equations.
bool knownValues(const Arrays& a, const SoWork& w, const System& sys) {
  int nk = 0;
  knownVector(a, sys.nlayers, w.BKNOWN, nk);
  if (nk != sys.ncp) {
    refuse(kKnownError);
    return false;
  }
  messageAndOutput("SOLVING " + fmtI(sys.neq, 6) + " EQUATIONS");
  if (sys.neq > MAXEQ) {
    equationCountMessage(sys.neq);
    SOLVEFAIL = LTRUE;
    return false;
  }
  return true;
}

// The rows, one at a time into the elimination; an overspecified block's rows are kept until
// its last one and go in as its normal equations.
bool eliminateRows(const Arrays& a, const SoWork& w, const System& sys) {
  const int ncp = sys.ncp, neq = sys.neq;
  int k = 0;
  int b = 1;
  for (int i = 1; i <= ncp; ++i) {
    if (i >= a.BLKCP[sys.nblk]) {  // a point outside every block has no row
      endProgress();
      refuse(kRowError);
      return false;
    }
    while (i >= a.BLKCP[b + 1]) ++b;
    double diag = 0.0;
    int ncol = 0;
    BNMARKPOINT(a.ZCP[i]);
    rowMembers(a, sys.nlayers, i, ncol, diag);
    BNCLEARMARKS();
    if (ncol != neq) {
      endProgress();
      refuse(kRowError);
      return false;
    }
    assemble(a, i, neq, a.BLKEQ[b] + (i - a.BLKCP[b]), diag, w.BKNOWN[i], w.ROWSOL);

    const int first = a.BLKCP[b], next = a.BLKCP[b + 1];
    const int v1 = a.BLKEQ[b], v2 = a.BLKEQ[b + 1];
    if (next - first == v2 - v1) {
      if (!eliminate(neq, w.ROWSOL, ++k, w.WORK1V)) {
        endProgress();
        SOLVEFAIL = LTRUE;
        return false;
      }
      continue;
    }
    const int m = i - first;  // 0-based row of the block
    for (int j = 1; j <= neq + 1; ++j)
      OVERBUF[static_cast<std::size_t>(j - 1) * MAXOVER + m] = w.ROWSOL[j];
    if (i != next - 1) continue;
    for (int v = v1; v < v2; ++v) {
      normalRow(v, next - first, neq, w.ROWSOL);
      if (!eliminate(neq, w.ROWSOL, ++k, w.WORK1V)) {
        endProgress();
        SOLVEFAIL = LTRUE;
        return false;
      }
    }
  }
  endProgress();
  if (k != neq) {
    refuse(kRowError);
    return false;
  }
  return true;
}

}  // namespace

void SOLUT(LOGICAL& iterr) {
  const Arrays a;
  const SoWork w = soDivideWork();
  g_solvedNeq = 0;
  if (!earlyCount()) return;

  // A file may carry conditions that entry refuses; the strengths stay as they are.
  if (!cuConditionsValid()) {
    SOLVEFAIL = LTRUE;
    return;
  }
  DRREFUSEDNOTE();
  // Heads prescribed differently where two elements meet: no solution exists.
  if (soHeadContradictions()) {
    SOLVEFAIL = LTRUE;
    return;
  }
  // Regenerated data before the storage solves and the collection: the generation uses WORK1
  // and WORK2, and the known values must come from the new data.
  mlRegenerateForSolve();

  System sys;
  for (;;) {
    const Pass p = collectPass(a, w, sys, iterr);
    if (p == Pass::Stop) return;
    if (p == Pass::Done) break;
  }
  if (!knownValues(a, w, sys) || !eliminateRows(a, w, sys)) return;
  // Strengths that are no numbers, or beyond the single range most families store them in,
  // would make every head so.
  for (int j = 1; j <= sys.neq; ++j) {
    if (std::fabs(w.ROWSOL[j]) <= std::numeric_limits<float>::max()) continue;
    refuse("+++THE SOLUTION OF THE SYSTEM OF EQUATIONS IS NOT FINITE+++");
    return;
  }

  // Substitution.
  int ncol = 0;
  substitute(sys.nlayers, w.ROWSOL, ncol);
  ADVANCEMODELCOUNTER();
  if (ncol != sys.neq) refuse(kSubstError);
  g_solvedNeq = isTrue(SOLVEFAIL) ? 0 : sys.neq;
}

std::span<const double> soLastSolution() {
  const SoWork w = soDivideWork();
  return std::span<const double>(w.ROWSOL).subspan(1, static_cast<std::size_t>(g_solvedNeq));
}

// State routines.

void SORESET() {
  SOCHANGED();
  SOLVCOM.COINDIST = -1.0;
}

void SOCHANGED() {
  noteLayerUse();
  SolvCom& s = SOLVCOM;
  s.COINFACT = 1e-8;
  s.LCOINFOUND = LFALSE;
  s.LCOINCHK[0] = LTRUE;
  // The polygon constants are cleared below; the next solve sets them again.
  s.LREFPENDING = LTRUE;
  ISOLSTATE = 0;
  g_modelSolved = false;
  SOITERDEF();
  MLITERRESET();
  ARITERRESET();
  AQCLEARCONST();
}

void SOMARKNEW() {
  g_modelSolved = false;
  noteLayerUse();
  soMarkNewStoringNothing();
}

void soMarkNewStoringNothing() { SOLVCOM.LCOINCHK[0] = LTRUE; }
int SOGETCOINC() { return ISOLSTATE; }
bool soModelSolved() { return g_modelSolved; }
void soMarkSolved(bool solved) { g_modelSolved = solved; }
LOGICAL LFSOCOIN() { return ITERCOM.LCOINON; }
void SOCOINON() { ITERCOM.LCOINON = LTRUE; }
void SOCOINOFF() { ITERCOM.LCOINON = LFALSE; }
double SOGETCOINDIST() { return SOLVCOM.COINDIST; }
double SOGETCOINFACT() { return SOLVCOM.COINFACT; }
void SOSETCOINDIST(double d) { SOLVCOM.COINDIST = d; }
void SOSETCONTINUE(LOGICAL flag) { ISOLSTATE = isTrue(flag) ? -1 : 0; }

void SOLAYOUT(int layer) {
  const SolvCom& s = SOLVCOM;
  if (layer < 1 || layer > MAXSOLAYERS || !isTrue(s.LCOINCHK[layer])) return;
  PLSETMARK(2);
  PLSETMSIZE(2);
  const int n = std::clamp<int>(s.NCOINPT[layer], 0, MAXCOINPT);
  for (int k = 1; k <= n; ++k) {
    const float p[2] = {static_cast<float>(s.ZCOINPT[layer][k].real()),
                        static_cast<float>(s.ZCOINPT[layer][k].imag())};
    PLMOVEDRAW(p, -1);
  }
  PLSETMARK(1);
  PLSETMSIZE(1);
}


}  // namespace core
