// BESSEL-WELL-CHECK: listings of the manual well-area elements (Bessel wells) on one boundary of
// the check layer, probes of their point functions and a test of their analytic derivatives
// against forward difference quotients. APPR enters the Well Area Element Check, whose EXAC comes
// back here one level deeper. Values are printed in single precision.
#include <limits>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superposition.h"
#include "core/numerics/cmap.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/warel/wmdata.h"

namespace core {

using namespace detail::wmcheck;

namespace {

using namespace keywords::wmcheck;

// Runs the Bessel well check menu, which lists elements and probes their functions. Listings go
// through eachInRange, which counts only the elements on the boundary chosen with TOP or BOTT,
// while the probes take one element through probeElement and their point from g.probe. Range,
// boundary, probe point and difference step are kept in g between commands, and numbers a probe
// cannot use go through refuse(), which sets both parameter flags. TEST sets analytic derivatives
// beside difference quotients for element 1.
const MenuSpec kMenu{"check#warel#exact#",
                     "+++ILLEGAL OR MISSING PARAMETERS IN BESSEL-WELL-CHECK+++",
                     "+++ILLEGAL COMMAND IN BESSEL-WELL-CHECK++", kTable};

}  // namespace

namespace detail::wmcheck {
// constinit makes the compiler insist on constant initialisation, so this state is ready before
// any start-up code in other units could read it.
constinit WmCheckState g;
}  // namespace detail::wmcheck

namespace {

// A double as the single-precision value printed; beyond the single range it is an infinity.
float single(double v) {
  // Converting a double beyond the float range is undefined in C++, so the limits are compared
  // first: 1e300 becomes infinity. A value that is not a number fails both comparisons and goes
  // through the cast.
  constexpr double top = std::numeric_limits<float>::max();
  constexpr float inf = std::numeric_limits<float>::infinity();
  return v > top ? inf : (v < -top ? -inf : static_cast<float>(v));
}

std::string e13(double v) { return fmtE(single(v), 13, 5); }
std::string e13(const cdouble& v) { return e13(v.real()) + e13(v.imag()); }

std::string label(int e) {
  LabelText text;
  PackedLabel packed;
  for (int k = 0; k < 4; ++k) packed[k] = WMDATA.LABEL[e][k];
  LABELFROMINTS(packed, text);
  return std::string(text.view());
}

// This count and the next are clipped to their table sizes, so the loops that use them stay inside
// the arrays.
int elements() { return checkClip(WMDATA.NWM, MAXWM); }
int sidesOf(int e) { return checkClip(WMDATA.NCORNER[e], MAXWMCORNERS); }

bool qualifies(int e, int layer) {
  const WmData& d = WMDATA;
  // The layer limits are tested first, and && keeps an invalid layer from being used as an index.
  return layer >= 1 && layer <= MAXWMLAYERS && isTrue(d.LAYPRESENT[e][layer]) &&
         d.LAYCODE[e][layer] == g.boundary;
}

int countOnBoundary(int layer) {
  return layer >= 1 && layer <= MAXWMLAYERS ? WMDATA.NLAYBND[layer][g.boundary] : 0;
}

// Calls each(e) for the elements at range positions first..last among those on the chosen
// boundary of the layer.
template <class Each>
void eachInRange(int layer, Each&& each) {
  // Counts qualifying elements, not element numbers: when elements 1, 3 and 4 qualify, the range 2
  // to 3 visits elements 3 and 4.
  int position = 0;
  for (int e = 1; e <= elements(); ++e) {
    if (!qualifies(e, layer)) continue;
    if (++position > g.last) return;
    if (position >= g.first) each(e);
  }
}

void banner(int layer, bool& rangeMessage) {
  if (rangeMessage) writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
  // Cleared once shown, so the reminder appears a single time.
  rangeMessage = false;
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) + ",  " + fmtA(g.word, 3) +
                     "   Level=2  Routine=WAREL-CHECK    ///",
                 "<SUMMARY><LAYER>(NR)<RANGE>(NR1)[NR2]<WELL><BOUNDARY><BVAL><LAYOUT><PAGE>",
                 "<DISCHARGE><DENSITY>(X,Y,SIDE NR)<PHII>(X,Y)<D2PHII>(X,Y)'<LI2P>(X,Y,N)",
                 "<ALPHA>(ISIDE,IST)[IEN]<FAR><SINGULARITY><BETA>(ISIDE,IST)[IEN]<HELP>",
                 "<RETURN><TOP><BOTTOM>"});
}

// A command that cannot be carried out with the numbers typed: the parameter message follows.
bool refuse() {
  // Returns false so that a test can end in "true : refuse()" and set the flags and the result in
  // one expression.
  PARSERSTATE.LMISSING = LTRUE;
  PARSERSTATE.LILLEGAL = LTRUE;
  return false;
}

// The element the probes use: NR1 while the range is set, else 1; false (refused) when there is
// no such element.
bool probeElement(int& e) {
  // g.first is taken as the element number itself here, while eachInRange takes it as a position
  // among the elements on the boundary. The two agree only when all the elements before it
  // qualify.
  e = g.set ? g.first : 1;
  return e >= 1 && e <= elements() ? true : refuse();
}

// Expects an element number that has already been checked, since sidesOf uses it as an index.
// Callers therefore put probeElement before it in their || chains.
bool sideOf(int e, int side) { return side >= 1 && side <= sidesOf(e) ? true : refuse(); }

// The probe point of tokens 2 and 3; false while a number is missing or unreadable.
bool readPoint(cdouble& z) {
  // The stored point is the starting value. It is kept in single precision, and z is taken from
  // the stored copy, so the functions are evaluated at the point that is printed.
  float xy[2] = {g.probe.real(), g.probe.imag()};
  GETREAL2KEEP(xy, 2);
  g.probe = {xy[0], xy[1]};
  z = {g.probe.real(), g.probe.imag()};
  return !isTrue(PARSERSTATE.LILLEGAL);
}

// Prints g.probe and not an argument, so the point must be stored there before the call.
std::string pointFields(const std::string& x, const std::string& y) {
  return x + fmtEPlace(g.probe.real(), 13, 5) + y + fmtEPlace(g.probe.imag(), 13, 5);
}

void wells(int layer) {
  const WmData& d = WMDATA;
  eachInRange(layer, [&](int e) {
    writeLines(4, {"LAYER NR= " + fmtI(layer, 4) + " ELEMENT AT " + fmtA(g.word, 6) +
                       " ELEMENT NR. " + fmtI(e, 4) + " " + label(e),
                   "XWELL,YWELL,Q,RADIUS " + e13(d.ZWELL[e]) + e13(d.QWELL[e]) +
                       e13(d.RWELL[e])});
  });
}

void boundaries(int layer) {
  const WmData& d = WMDATA;
  eachInRange(layer, [&](int e) {
    writeLines(4, {"ELEMENT NUMBER " + fmtI(e, 4) + "  " + label(e)});
    for (int k = 1; k <= sidesOf(e); ++k) {
      const cdouble z = d.CORNER[e][k];
      // Stored as the probe point because pointFields prints that one. After BOUN the probe point
      // is therefore the last corner listed, and the next probe command starts from it.
      g.probe = {single(z.real()), single(z.imag())};
      writeLines(4, {"NODE NR. " + fmtI(k, 4) + pointFields(" X= ", " Y= ")});
      writeLines(4, {"XS,xs,ys " + e13(d.X1[e][k]) + e13(d.ZA[e][k]),
                     "XE,xe,ye " + e13(d.X2[e][k]) + e13(d.ZB[e][k])});
    }
  });
}

void lambdas(int layer) {
  eachInRange(layer, [&](int e) {
    // LAMBDA is the reciprocal of the stored OMEGA: 0.01 prints as 100.
    writeLines(4, {"ELEMENT NUMBER " + fmtI(e, 4) + " LAMBDA= " + e13(1.0 / WMDATA.OMEGA[e]) +
                   label(e)});
  });
}

void discharges(int layer) {
  eachInRange(layer, [&](int e) {
    // The discharge is the stored strength with its sign turned.
    writeLines(4, {"LAYER " + fmtI(layer, 4) + " " + fmtA(g.word, 3) + " EL " + fmtI(e, 4) +
                   " DISCHARGE " + e13(-WMDATA.STRENGTH[e]) + " " + label(e)});
  });
}

// FAR and SING: the settings line, then per element in range and side the terms.
template <class Term>
void coefficients(int layer, double ratio, int terms, const char* title, Term&& term) {
  writeLines(4, {std::string("RADIUS/L, NR. TERMS:  ") + e13(ratio) + "  " + fmtI(terms, 4)});
  // The listing stops at WMNEAR terms, although the settings line above has shown the number as it
  // is set.
  if (terms > WMNEAR) terms = WMNEAR;
  eachInRange(layer, [&](int e) {
    for (int k = 1; k <= sidesOf(e); ++k) {
      writeLines(4, {"SIDE NR , EL. NUMBER: " + fmtI(k, 4) + fmtI(e, 4)});
      // Terms are printed from 1 but stored from 0, hence t - 1.
      for (int t = 1; t <= terms; ++t)
        writeLines(4, {std::string(title) + fmtI(t, 4) + "  " + term(e, k, t - 1)});
    }
  });
}

void range(int layer) {
  int first = 0, last = 0;
  // When the range cannot be read, the old one stays in force.
  if (!checkReadRange(first, last)) return;
  g.first = first < 1 ? 1 : first;
  g.last = last;
  g.set = true;
  // The limits are tested against the elements on the chosen boundary of this layer. A range that
  // runs over is marked as not set, although its numbers stay in g.
  const int n = countOnBoundary(layer);
  if (n < g.first) {
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " SUCH WARELS+++"});
    g.set = false;
  } else if (n < g.last) {
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " SUCH WARELS+++"});
    g.set = false;
  }
  // Limits the end to the total number of elements. With 5 on the boundary and 7 in all, a range
  // of 2 to 9 is marked as not set and its end is stored as 7.
  if (g.last > WMDATA.NWM) g.last = WMDATA.NWM;
}

void density() {
  cdouble z;
  if (!readPoint(z)) return;
  // The side may be left out; side 1 is then taken.
  const int side = tokenPresent(4) ? TOKENINT(4) : 1;
  int e = 0;
  // The order matters: probeElement fills e before sideOf looks up the sides of that element.
  if (isTrue(PARSERSTATE.LILLEGAL) || !probeElement(e) || !sideOf(e, side)) return;
  cdouble v;
  WMSIDEVALUE(v, z, side, e);
  // One complex result carries both strengths, LAMBDA as the real part and MU as the imaginary
  // part.
  writeLines(4, {"EL NR = " + fmtI(e, 4) + " SIDE NR= " + fmtI(side, 4) + pointFields(" X= ", " Y= "),
                 "LAMBDA= " + e13(v.real()) + " MU= " + e13(v.imag())});
}

// The area term and its Laplacian at a probe point, as a new evaluation (a cached inside result
// belongs to the point that set it).
void areaProbe(bool withTerm) {
  cdouble z;
  int e = 0;
  if (!readPoint(z) || !probeElement(e)) return;
  // One clearing is enough for both evaluations, since they use the same point and element.
  WMCLEARINSIDE(e);
  const double lapl = WMAREALAPL(z, e);
  if (!withTerm) {
    writeLines(4, {"EL. NR.= " + fmtI(e, 4) + pointFields(" X= ", " Y= ") + " D2PHII= " +
                   e13(lapl)});
    return;
  }
  const double phi = WMAREATERM(z, e);
  const double c = WMDATA.OMEGA[e];
  // LEAK is the Laplacian divided by OMEGA squared: 0.02 with an OMEGA of 0.1 gives 2. The D2PHII
  // line above prints it undivided.
  writeLines(4, {"NR " + fmtI(e, 4) + pointFields(" X ", " Y ") + " PHII " + e13(phi) + " LEAK " +
                 e13(lapl / (c * c))});
}

// ALPH (13 coefficients of both sets) and BETA (14): side, IST [IEN].
void coefficientList(int count, bool alpha) {
  const int side = TOKENINT(2), ist = TOKENINT(3);
  // With IEN left out, or smaller than IST, a single coefficient is listed: 3 and 1 give only
  // number 3.
  int ien = tokenPresent(4) ? TOKENINT(4) : ist;
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  if (ien < ist) ien = ist;
  int e = 0;
  if (!probeElement(e) || !sideOf(e, side)) return;
  // IEN is at least IST by now, so these two tests keep the whole span within 1 to count.
  if (ist < 1 || ien > count) {
    refuse();
    return;
  }
  const WmData& d = WMDATA;
  writeLines(4, {"ELEMENT NR. = " + fmtI(e, 4) + " SIDE NR = " + fmtI(side, 4)});
  for (int i = ist; i <= ien; ++i) {
    if (alpha)
      writeLines(4, {"I,ALFA1,ALFA2 " + fmtI(i, 4) + e13(d.ALFA1[e][side][i - 1]) +
                     e13(d.ALFA2[e][side][i - 1])});
    else
      writeLines(4, {"I, BETA(I) " + fmtI(i, 4) + "  " + e13(d.BETA[e][side][i - 1])});
  }
}

void dilogarithm() {
  cdouble z;
  if (!readPoint(z)) return;
  WMDILOGTABINIT();  // the table of the series, in case no set-up filled it yet
  cdouble v;
  WMDILOG(v, z);
  writeLines(4, {"X,Y,N  " + fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) +
                     fmtI(WMDATA.TERMN, 4),
                 "LI2  S " + e13(v)});
}

std::string derivativeLine(const char* title, const cdouble& analytic, const cdouble& f0,
                           const cdouble& f1, double delta) {
  // The step lies along x. For an analytic function the derivative is the same in all directions,
  // so this quotient can be set beside the complex derivative.
  return title + e13(analytic) + e13((f1 - f0) / delta);
}

// TEST x y delta [side]: the analytic derivatives of element 1's functions beside forward
// difference quotients with the step delta in x.
void derivativeTest() {
  float xy[2] = {g.probe.real(), g.probe.imag()};
  GETREAL2KEEP(xy, 2);
  g.probe = {xy[0], xy[1]};
  GETREAL(g.delta, 4);
  // Side 1 is tested unless a fifth token names another.
  std::int32_t n = 1;
  if (tokenPresent(5)) GETINT(n, 5);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  // Every quotient divides by delta; the side and the element must exist.
  if (g.delta == 0.0f || elements() < 1 || !sideOf(1, n)) {
    refuse();
    return;
  }
  const WmData& d = WMDATA;
  const double delta = g.delta;
  // delta is real, so zp moves in x only. The error of a forward quotient shrinks with the step,
  // but a very small step loses digits in f1 - f0, so the two columns agree only to a limited
  // number of digits.
  const cdouble z{g.probe.real(), g.probe.imag()}, zp = z + delta;
  cdouble a, f0, f1;
  const cdouble Q = d.CORNER[1][n];
  // Each block that follows has the same pattern: the analytic derivative at z, then the function
  // at z and at zp, then one line with both results. The side and element must be the same in all
  // three calls, or the columns cannot be compared.
  WMLOGQUOT(a, z, -1.0, Q);
  WMDILOGEND(f0, z, -1.0, Q);
  WMDILOGEND(f1, zp, -1.0, Q);
  writeLines(4, {derivativeLine("CW,CDER ", a, f0, f1, delta)});
  WMSIDEKERNELDER(a, 2, z, n, 1);
  WMSIDEKERNEL(f0, 2, z, n, 1);
  WMSIDEKERNEL(f1, 2, zp, n, 1);
  writeLines(4, {derivativeLine("CW,CDER ", a, f0, f1, delta)});
  // The three calls share the count WMNEAR - 1 and the ALFA2 row, so the derivative and both
  // values belong to one polynomial.
  CPOLYDER(a, WMNEAR - 1, d.ALFA2[1][n], z);
  CPOLY(f0, WMNEAR - 1, d.ALFA2[1][n], z);
  CPOLY(f1, WMNEAR - 1, d.ALFA2[1][n], zp);
  writeLines(4, {derivativeLine("CW,CDER ", a, f0, f1, delta)});
  WMSIDEDISCH(a, z, n, 1);
  WMSIDEOMEGA(f0, z, n, 1);
  WMSIDEOMEGA(f1, zp, n, 1);
  writeLines(4, {derivativeLine("CW,CDER ", a, f0, f1, delta)});
  // Removes an inside result left by an earlier point, before the gradient and the area term are
  // evaluated at z.
  WMCLEARINSIDE(1);
  WMAREAGRAD(a, z, 1);
  const double phi0 = WMAREATERM(z, 1);
  // zp is a new point; without this second clearing its term could use the inside result that
  // belongs to z.
  WMCLEARINSIDE(1);
  const double phi1 = WMAREATERM(zp, 1);
  // The area term is real and the step lies in x, so the quotient is compared with the real part
  // of the gradient only.
  writeLines(4, {"DD,DDER " + e13(a.real()) + e13((phi1 - phi0) / delta)});
}

void jump() {
  int position = 0;
  // Held in a local until the parser flag has been tested, so an unreadable word leaves LNOAREA as
  // it was.
  const LOGICAL on = LFONOFF(position, 2);
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  WMDATA.LNOAREA = on;
}

}  // namespace

void WMCHECKSUMMARY() {
  const WmData& d = WMDATA;
  writeLines(4, {"WELL-AREA ELEMENT SUMMARY: ",
                 "MAXIMUM NUMBER OF ELEMENTS= " + fmtI(MAXWM, 5) + " EACH WITH A MAX OF " +
                     fmtI(MAXWMCORNERS - 1, 5) + " SIDES"});
  // Bounded twice, because the aquifer may have more layers than the element tables hold.
  for (int L = 1; L <= AQGETNLAYERS() && L <= MAXWMLAYERS; ++L) {
    if (d.NLAYBND[L][1] > 0)
      writeLines(4, {"TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE UPPER BOUNDARY OF",
                     "LAYER " + fmtI(L, 4) + " IS " + fmtI(d.NLAYBND[L][1], 5)});
    if (d.NLAYBND[L][2] > 0)
      writeLines(4, {"TOTAL NUMBER OF WELL-AREA ELEMENTS ON THE LOWER BOUNDARY OF",
                     "LAYER " + fmtI(L, 4) + " IS " + fmtI(d.NLAYBND[L][2], 5)});
  }
}

void BESSELWELLCHECK() {
  // The layer and the reminder flag belong to this call, while g is shared: a second entry,
  // reached through APPR, works on the same range, boundary and probe point and leaves its changes
  // behind.
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: WMCHECKSUMMARY(); break;
      case WELL:
      case BOUN:
      case BVAL:
      case FAR:
      case SING:
        // These five listings need a range. Without one only the flag is raised, and the reminder
        // comes with the next banner.
        if (!g.set) {
          rangeMessage = true;
          break;
        }
        if (code == WELL) wells(layer);
        if (code == BOUN) boundaries(layer);
        if (code == BVAL) lambdas(layer);
        if (code == FAR)
          coefficients(layer, WMDATA.FARRAD, WMDATA.NFAR, "TERM NR , COEFFICIENT ",
                       [](int e, int k, int t) { return e13(WMDATA.QFAR[e][k][t]); });
        if (code == SING)
          coefficients(layer, WMDATA.SINGRAD, WMDATA.NSING, "TERM NR,COEFFS 1&2",
                       [](int e, int k, int t) {
                         return e13(WMDATA.ENDA[e][k][t]) + e13(WMDATA.ENDB[e][k][t]);
                       });
        break;
      case RANG: range(layer); break;
      case LAYO:
        checkLayoutOrPage(WMDATA.NWM > 0, [&] { WMLAYOUT(layer); });
        break;
      case PAGE: checkPage(); break;
      case HELP: checkHelp(HELP_CHECK_WELLAREA_MANUAL); break;
      case LAYE: checkLayerRead(layer, AQCHKLAYER); break;
      case DENS: density(); break;
      case PHII: areaProbe(true); break;
      // The count passed on is the highest number that may be typed: one less for ALPH than for
      // BETA.
      case ALPH: coefficientList(WMNEAR - 1, true); break;
      case BETA: coefficientList(WMNEAR, false); break;
      case LI2P: dilogarithm(); break;
      case TEST: derivativeTest(); break;
      case TOP:
        // Changes which elements the listings count. The range is not tested again, so its
        // positions now refer to the elements on this boundary.
        g.boundary = 1;
        g.word = "Top";
        break;
      case BOTT:
        g.boundary = 2;
        g.word = "Bot";
        break;
      case D2PH: areaProbe(false); break;
      case DISC: discharges(layer); break;
      case JUMP: jump(); break;
      case APPR: WELLAREAELEMENTCHECK(); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
