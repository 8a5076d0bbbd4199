/*
 * Runs an interactive command loop that answers questions about a groundwater model: each pass
 * prints a menu, reads and tokenizes one line, turns it into a code and dispatches on it. A
 * command either prints values at a typed point, hands over to a family's own check or summary, or
 * changes a choice that later commands use. Layer, boundary choice, points and steps live in one
 * shared state object, so they carry over from one command to the next. The parser flags must be
 * looked at after the tokens are read and before a result is computed, because the readers report
 * bad input only through them.
 */
#include "core/check/check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/arel/atinterp.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/mlcheck.h"
#include "core/check/module_state.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/ndisch.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::check;

namespace {

using namespace keywords::check;

const MenuSpec kMenu{"check#", "+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++",
                     "+++ILLEGAL COMMAND IN CHECK+++", ""};

}  // namespace

namespace detail::check {
// The one state object behind the commands here. constinit makes the build fail if its initial
// value would need code at start-up, so no other static object can meet it before it is set.
constinit CheckInputState g;
}  // namespace detail::check

namespace {

// Turns the top or bottom choice into a boundary number, counted downwards so that the bottom of
// one layer is the top of the next. In layer 3, selector 1 (TOP) gives 3 and selector 2 (BOTT)
// gives 4, which is also the top of layer 4.
int boundary() { return g.layer + g.selector - 1; }
cfloat pointZ() { return {g.point[0], g.point[1]}; }
cdouble dpointZ() { return {g.dpoint[0], g.dpoint[1]}; }
// n must not be negative: it would convert to a huge unsigned length and the string constructor
// would throw.
std::string blanks(int n) { return std::string(n, ' '); }
std::string e13(double v) { return fmtE(v, 13, 5); }
// The D exponent goes with answers kept in double; values narrowed to single before printing use
// e13.
std::string d13(double v) { return fmtE(v, 13, 5, 'D'); }
// A coordinate in those fields, widened where six digits do not hold the place.
std::string place13(double v) { return fmtEPlace(v, 13, 5); }
std::string dplace13(double v) { return fmtEPlace(v, 13, 5, 'D'); }
std::string where(const cdouble& z) { return place13(z.real()) + place13(z.imag()); }

void heading() {
  char title[16];
  GETTITLE(title);
  // The view takes its length from the buffer, so no terminating null is needed. A title that
  // begins with UNNAMED prints no heading at all.
  const std::string_view t(title, 16);
  if (t.substr(0, 7) == "UNNAMED") return;
  std::size_t n = lenTrim(t);
  // An entirely blank title still yields one character, so the project line is written with a
  // blank name.
  if (n == 0) n = 1;
  writeLines(4, {"", "", "Project: " + std::string(t.substr(0, n)), "", ""});
}

void banner() {
  writeLines(2, {"\\\\\\  Module=CHECK; Layer " + fmtI(g.layer, 4) + "," + fmtA(g.bword, 3) +
                     " Level=1  Routine=INPUT" + "             ///",
                 "<SUMMARY><AQUIFER><ATARD><GIVEN><REFERENCE><WELL><VAREL><AREL><DROOT><STRING>",
                 "<SD/CUREL><POLYGON><WAREL><LINESINK><DOUBLET><LAYER>(N)<HEAD>(X,Y)[MEAS.HEAD]",
                 "<VDENS><LOWERBOUNDARY>(X,Y)<CONTROL><OMEGA>(X,Y)<LEAKAGE>(X,Y)[MEAS.LEAKAGE])",
                 "<FWHEAD>(X,Y,Z)[MEAS]<DISCHARGE(X,Y)[DELTA]<RETURN><PERM>(X,Y)<THICKNESS>(X,Y)",
                 "<TOP><BOTTOM><BASE>(X,Y)<NDISCHARGE>(X1,Y1,X2,Y2)[EPS][NMAX]<TRACE><HELP>",
                 "<RRESISTANCE>(X,Y)[MEASURED]<LRESISTANCE>(X,Y)[MEASURED]<DENSITY>(X,Y,Z)",
                 "<SDISCHARGE>(X,Y,Z)<TIME><TSTEP>"});
}

// The column header of a run of HEAD, OMEG, LEAK, RRES or LRES, written when the run starts.
// The line that goes before an answer of the solution while the model is not solved.
void unsolvedNote() {
  // Called after the parameter tests, so a refused command prints no note. It only warns: the
  // answer is still computed and printed from the current state.
  if (soModelSolved()) return;
  writeLines(4, {"+++NOTE: THE MODEL IS NOT SOLVED (CHANGED SINCE ITS LAST SOLVE, OR NEVER)+++"});
}

void header(int code, std::string_view text) {
  // g.previous holds the code of the last accepted command, so two HEAD commands in a row share
  // one column header. Any other command in between, TOP or LAYE included, ends the run, and the
  // next header then shows the boundary word now in force.
  if (g.previous != code) writeLines(4, {text});
}

// The point of HEAD, OMEG, LEAK, DISC, PERM, BASE, THIC, RRES and LRES in double, so that the
// sums and the aquifer data see it as typed; the kept single-precision point follows it.
cdouble readPoint() {
  double p[2];
  // Must come before the narrowing casts below, which are undefined in C++ for a value outside the
  // range of float. The callers test illegal() before they use the returned point.
  tokensFitSingle(2, 2);  // beyond single range: the parameter message, as before
  GETDBLE2(p, 2);
  g.point[0] = static_cast<float>(p[0]);
  g.point[1] = static_cast<float>(p[1]);
  return {p[0], p[1]};
}

// Token 4 as the measured value, when present.
bool readMeasured() {
  // Without a fourth token g.meas still holds an earlier value, so callers must go by the returned
  // flag and not by g.meas.
  if (!tokenPresent(4)) return false;
  g.meas = TOKENREAL(4);
  return true;
}

void head() {
  const cdouble z = readPoint();
  const bool withMeas = readMeasured();
  if (illegal()) return;
  unsolvedNote();
  const std::string text = "LAYER" + blanks(6) + "X" + blanks(13) + "Y" + blanks(12) + "HEAD";
  header(HEAD, withMeas ? text + blanks(6) + "MEAS.HEAD" + blanks(6) + "DIFF." : text);
  // Narrowed once, so that the printed head and the difference come from the same number. The
  // difference is computed minus measured: a head of 12.5 against a measured 12 gives 0.5.
  const float h = static_cast<float>(SPHEADD(g.layer, z));
  std::string line = fmtI(g.layer, 3) + where(z) + e13(h);
  if (withMeas) line += e13(g.meas) + e13(h - g.meas);
  writeLines(4, {line});
}

void omega() {
  const cdouble z = readPoint();
  if (illegal()) return;
  unsolvedNote();
  header(OMEG, "LAYER        X" + blanks(12) + "Y" + blanks(11) + "POT" + blanks(10) + "PSI");
  // The real part of the complex potential is the potential, the imaginary part the stream
  // function.
  const cfloat w(SPOMEGAD(g.layer, z));
  writeLines(4, {fmtI(g.layer, 4) + where(z) + e13(w.real()) + e13(w.imag())});
}

void leak() {
  const cdouble z = readPoint();
  const bool withMeas = readMeasured();
  if (illegal()) return;
  std::string text = "LAYER " + fmtA(g.bword, 3) + "       X           Y         LEAKAGE";
  if (withMeas) text += "      SPEC.LEK.    DIFFERENCE";
  unsolvedNote();
  header(LEAK, text);
  // Uses the boundary chosen by the last TOP or BOTT, whose word also stands in the header.
  const float q = static_cast<float>(SPLEAKD(g.layer, boundary(), z, 0.0));
  std::string line = fmtI(g.layer, 3) + "      " + where(z) + e13(q);
  if (withMeas) line += e13(g.meas) + e13(q - g.meas);
  writeLines(4, {line});
}

// RRES and LRES: a resistivity of the aquitard data on the chosen boundary.
void resistance(int code) {
  // There is no unsolved note in this command, since the value comes from the aquitard data and
  // not from the solution.
  const cdouble z = readPoint();
  const bool withMeas = readMeasured();
  if (illegal()) return;
  const std::string start = "LAYER " + fmtA(g.bword, 3) + "       X           Y        RESISTIVI";
  header(code, withMeas ? start + "TY   SPECIFIED    DIFF" : start + "TY");
  const float c = static_cast<float>(code == RRES ? SPATRRESD(g.layer, boundary(), z, 0.0)
                                                  : SPATLRESD(g.layer, boundary(), z, 0.0));
  std::string line = fmtI(g.layer, 3) + "      " + where(z) + e13(c);
  // The difference here is the specified value minus the one found.
  if (withMeas) line += e13(g.meas) + e13(g.meas - c);
  writeLines(4, {line});
}

// PERM, BASE, THIC: one aquifer property at the point.
void property(std::string_view text, double (*value)(int, const cdouble&)) {
  const cdouble z = readPoint();
  if (illegal()) return;
  // The label stands in the answer line itself, so these commands need no column header and take
  // no part in the header logic.
  writeLines(4, {std::string(text) + where(z) + e13(static_cast<float>(value(g.layer, z)))});
}

void lowerBoundary() {
  GETREAL2(g.point, 2);
  writeLines(4, {fmtI(g.layer, 3) + place13(g.point[0]) + place13(g.point[1]) +
                 e13(AQBASER4B(g.layer, pointZ()))});
}

void multiResistance() {
  GETDBLE2KEEP(g.dpoint, 2);
  const double c = ATMRES(g.layer, boundary(), dpointZ());
  writeLines(4, {"LAYER,BOUNDARY,X,Y " + fmtI(g.layer, 6) + fmtI(boundary(), 6) + "  " +
                     dplace13(g.dpoint[0]) + dplace13(g.dpoint[1]),
                 "MULTI-RESISTANCE   " + blanks(14) + d13(c)});
}

void freshwaterHead() {
  GETDBLE2KEEP(g.dpoint, 2);
  GETDBLE(g.dz, 4);
  const bool withMeas = tokenPresent(5);
  if (withMeas) GETDBLE(g.fwMeas, 5);
  unsolvedNote();
  const double h = SPHEADZD(g.layer, dpointZ(), g.dz);
  // Without a fifth token this difference is taken from an earlier measured value; it is stored
  // but not printed.
  g.fwDiff = g.fwMeas - h;
  const std::string first =
      "layer,x,y,z " + fmtI(g.layer, 6) + dplace13(g.dpoint[0]) + dplace13(g.dpoint[1]) + d13(g.dz);
  if (withMeas)
    writeLines(4, {first, "head,meas.head,diff " + d13(h) + d13(g.fwMeas) + d13(g.fwDiff)});
  else
    writeLines(4, {first, "head " + d13(h)});
}

// X, Y and Z of a point in space; true, with the parameter flags, when one lies beyond its bound
// (the sums would overflow there).
bool readXYZ() {
  GETDBLE(g.dpoint[0], 2);
  GETDBLE(g.dpoint[1], 3);
  GETDBLE(g.dz, 4);
  // Written as "within bounds" tests so that a NaN, which fails every comparison, counts as out of
  // bounds.
  if (std::fabs(g.dpoint[0]) <= kMaxCoordinate && std::fabs(g.dpoint[1]) <= kMaxCoordinate &&
      std::fabs(g.dz) <= kMaxLevel)
    return false;
  setParamError();
  return true;
}

void density() {
  if (readXYZ()) return;
  const double rho = VDDENSITY(g.layer, g.dpoint[0], g.dpoint[1], g.dz);
  writeLines(4, {"density at (x,y,z)  " + dplace13(g.dpoint[0]) + dplace13(g.dpoint[1]) + d13(g.dz),
                 "is                  " + d13(rho)});
}

void specificDischarge() {
  // The result can be ignored because readXYZ also raises the parameter flags, which illegal()
  // tests next together with any reading error.
  readXYZ();
  if (illegal()) return;
  unsolvedNote();
  double qx = 0.0, qy = 0.0, qz = 0.0;
  VDDISCH3D(g.layer, g.dpoint[0], g.dpoint[1], g.dz, qx, qy, qz);
  writeLines(4, {"LAYER, X ,Y ,Z      : " + fmtI(g.layer, 4) + "  " + dplace13(g.dpoint[0]) +
                     dplace13(g.dpoint[1]) + d13(g.dz),
                 "       qx,qy,qz     : " + blanks(6) + d13(qx) + d13(qy) + d13(qz)});
}

void discharge() {
  const cdouble z = readPoint();
  // Starts from the step of an earlier DISC. Once a step has been accepted, g.numeric stays set,
  // so later DISC commands without a fourth token print the approximation too, with that same
  // step.
  float d = g.delta;
  const bool given = tokenPresent(4);
  if (given) GETREAL(d, 4);
  // The negated comparison also refuses a NaN.
  if (given && !illegal() && !(std::fabs(d) <= kMaxCoordinate)) setParamError();  // a length
  if (illegal()) return;
  if (given) {
    // The step is a divisor in CHECKNUMDISCH. A zero is turned away before g.delta is touched, so
    // the last good step survives.
    if (d == 0.0f) {
      writeLines(3, {"DELTA MUST BE UNEQUAL TO ZERO FOR COMPUTING NUMERICAL DERIVATIVE"});
      return;
    }
    g.delta = d;
    g.numeric = true;
  }
  unsolvedNote();
  CHECKNUMDISCH(g.layer, z, g.delta, g.numeric);
}

// The segment's ends in double (the points between them too); the kept single-precision ends
// follow them.
void lineDischarge() {
  // Starts from the kept ends, so a coordinate that the reader leaves alone keeps its last value,
  // in single precision.
  double a[2] = {g.seg1[0], g.seg1[1]}, b[2] = {g.seg2[0], g.seg2[1]};
  tokensFitSingle(2, 4);
  GETDBLE2KEEP(a, 2);
  GETDBLE2KEEP(b, 4);
  for (int k = 0; k < 2; ++k) {
    g.seg1[k] = static_cast<float>(a[k]);
    g.seg2[k] = static_cast<float>(b[k]);
  }
  // Tolerance and count are local, so they fall back to these defaults on each command, unlike
  // DISC's step.
  float eps = 0.01f;
  std::int32_t nmax = 4;
  if (tokenPresent(6)) GETREAL(eps, 6);
  if (tokenPresent(7)) GETINT(nmax, 7);
  if (illegal()) return;
  unsolvedNote();
  float change = 0.0f;
  const float q = SPNDISCHD(g.layer, {a[0], a[1]}, {b[0], b[1]}, 0.00001f, eps, change, nmax);
  // The change is a fraction and is printed as a percentage: 0.01 shows as 1.
  writeLines(
      4, {"FLUX= " + e13(q) + " RELATIVE ERROR (IN %) = " + e13(100.0f * change),
          "LINE FROM " + place13(a[0]) + place13(a[1]) + " TO " + place13(b[0]) + place13(b[1])});
}

void summaries() {
  unsolvedNote();
  ATCHECKSUMMARY();
  GVCHECKSUMMARY();
  WLCHECKSUMMARY();
  LSCHECKSUMMARY();
  ARCHECKSUMM();
  DRCHECKSUMM();
  DBCHECKSUMM();
  CUCHECKSUMMARY();
  WMCHECKSUMMARY();
  ATCHECKSUMMARY();
  MLCHECKSUMMARY();
}

// Runs the command of the pass; false for RETU.
bool run(int code) {
  switch (code) {
    case SUMM: summaries(); break;
    case CONT:
      unsolvedNote();
      CHECKCONTROLALL();
      break;
    case OMEG: omega(); break;
    case DISC: discharge(); break;
    case HEAD: head(); break;
    case AQUI: AQUIFERCHECK(); break;
    case GIVE: GIVENCHECK(); break;
    case REFE: REFERENCECHECK(); break;
    case WELL: WELLCHECK(); break;
    case LINE: LINESINKCHECK(); break;
    case AREL: ARELCHECK(); break;
    case DROO: DRCHECK(); break;
    case DOUB: DBCHECK(); break;
    case CURE:
    case SDAT: SDCURELCHECK(); break;
    case LEAK: leak(); break;
    case LOWE: lowerBoundary(); break;
    case LAYE: checkLayer(g.layer, AQCHKLAYERNR); break;
    case TRAC: TRACECHECK(); break;
    case WARE: WELLAREAELEMENTCHECK(); break;
    // TOP and BOTT compute nothing: word and selector must change together, because the headers
    // and banner show the word while boundary() uses the selector.
    case TOP: g.bword = "Top"; g.selector = 1; break;
    case BOTT: g.bword = "Bot"; g.selector = 2; break;
    case HELP: checkHelp(HELP_CHECK); break;
    case NDIS: lineDischarge(); break;
    case PERM: property("X,Y,HYDR.COND. ", AQCOND); break;
    case BASE: property("X,Y,BASE ELEV. ", AQBASE); break;
    case THIC: property("X,Y,THICKNESS  ", AQTHICKSEP); break;
    case SUPE: SUPERBLOCKCHECK(); break;
    case MLAR:
    case VARE: VARELCHECK(); break;
    case RRES:
    case LRES: resistance(code); break;
    case POLY: BNCHECK(2); break;
    case ATAR: AQUITARDCHECK(); break;
    case VDEN: VARDENSCHECK(); break;
    case RETU: return false;
    case STRI: STRINGCHECK(); break;
    case DENS: density(); break;
    case FWHE: freshwaterHead(); break;
    case MRES: multiResistance(); break;
    case TIM: writeLines(4, {"CURRENT TIME IS " + d13(GETTIME())}); break;
    case TSTE: writeLines(4, {"TIME STEP IS    " + fmtI(GETISTEP(), 8)}); break;
    case SDIS: specificDischarge(); break;
    // A code without a case does nothing, and the loop goes on.
    default: break;
  }
  return true;
}

}  // namespace

// Callers must read the parser flags before they trust the code, since a failed lookup is reported
// there.
int CHECKKEYCODE() { return matchTables(kTables, kWidth); }

// z lies on an end of a line-sink or a double-root element (crack, canal, leaky wall) of the
// layer, to the resolution of the coordinates there.
bool atLineEnd(int layer, const cdouble& z) {
  const auto near = [&](const cfloat& e) {
    // The tolerance grows with the coordinates, as their rounding does: for an end at (5000, 200)
    // it is 5000 times kLsResolution. The floor of 1 keeps it from vanishing near the origin.
    const double place = std::max({1.0f, std::fabs(e.real()), std::fabs(e.imag())});
    return std::hypot(z.real() - e.real(), z.imag() - e.imag()) <= kLsResolution * place;
  };
  const LsData& d = LSDATA;
  // The element arrays count from 1. The first end that matches settles the answer.
  for (int n = 1; n <= LSNUMBER(); ++n)
    if (d.LSLAYER[n] == layer && (near(d.LSZ1[n]) || near(d.LSZ2[n]))) return true;
  const DrData& r = DRDATA;
  for (int n = 1; n <= std::min(r.NDR, MAXDR); ++n)
    if (r.DRLAYER[n] == layer && (near(r.DRZ1[n]) || near(r.DRZ2[n]))) return true;
  return false;
}

void CHECKNUMDISCH(int layer, const cdouble& z, float delta, bool numeric) {
  // The complex discharge is Qx - i Qy, which is why the imaginary part is printed with its sign
  // turned.
  const cfloat w(SPDISCHD(layer, z));
  writeLines(4, {"LAYER, X , Y      " + fmtI(layer, 3) + where(z)});
  // At an element's end the discharge is singular: the kernels give an infinity, or, off the
  // end by rounding, a value that depends on the way the element was typed.
  if (std::isfinite(w.real()) && std::isfinite(w.imag()) && !atLineEnd(layer, z))
    writeLines(4, {"QX       , QY        " + e13(w.real()) + e13(-w.imag())});
  else
    writeLines(3, {"+++THE DISCHARGE IS SINGULAR AT THIS POINT (THE END OF AN ELEMENT)+++"});
  if (!numeric) return;
  // Central differences: half a step to each side, divided by the whole step. With delta 2,
  // potentials of 10 at x - 1 and 14 at x + 1 give qx = -(14 - 10) / 2 = -2, flow towards the
  // lower potential. A negative delta swaps the points as well as the sign and gives the same
  // result.
  const double h = delta / 2.0f;
  const double west = SPPHID(layer, {z.real() - h, z.imag()});
  const double east = SPPHID(layer, {z.real() + h, z.imag()});
  const double south = SPPHID(layer, {z.real(), z.imag() - h});
  const double north = SPPHID(layer, {z.real(), z.imag() + h});
  const float qx = static_cast<float>(-(east - west) / delta);
  const float qy = static_cast<float>(-(north - south) / delta);
  writeLines(4, {"QX APPROX, QY APPROX " + e13(qx) + e13(qy) + " DELTA " + e13(delta)});
}

void CHECKCONTROLALL() {
  // A family that is to appear in CONT needs its call here; the order of the calls is the order of
  // the printed tables.
  RFCHECKCONTROL();
  WLCHECKCONTROL(0);
  LSCHECKCONTROL(0);
  ARCHECKCONT(0);
  DRCNTRL(0);
  DBCHECKCONT(0);
  CUCHECKCONTROL(0);
  MLCHECKCONTROL(0);
  ATCHECKCONTROL(0);
}

void CHECKINPUT() {
  // Taken from the program's current layer on entry only; within the loop LAYE works on g.layer.
  g.layer = GETCURLAYER();
  clearParamFlags();
  heading();
  for (;;) {
    menuStart(kMenu);
    banner();
    IOLINES(1, 0);
    TOKENIZE();
    const int code = CHECKKEYCODE();
    // A reference, not a copy: the test after run() must see the flags that the command itself
    // raised.
    const ParserState& p = PARSERSTATE;
    if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL) || isTrue(p.LENDLINE)) {
      // Command codes start at 1, so 0 matches none and the next table prints its header again.
      g.previous = 0;
      continue;
    }
    if (!run(code)) return;
    // A command refused for its parameters starts no run of a table.
    g.previous = isTrue(p.LMISSING) || isTrue(p.LILLEGAL) ? 0 : code;
  }
}

}  // namespace core
