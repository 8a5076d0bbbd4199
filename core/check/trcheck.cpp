// TRACE CHECK: what the pathline tracer sees at a point, its element buffers, and the geometry
// of the curvilinear elements round a point.
#include <cmath>
#include <complex>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"
#include "core/trace/trpath.h"
#include "core/trace/trstep.h"
#include "core/trace/trvelocity.h"

namespace core {

using namespace detail::trcheck;

namespace {

using namespace keywords::trcheck;

// Runs the trace check menu. TRACECHECK sets the default steps, then gives runCheck a banner and a
// switch on the command code. FUNC and CURV first read a point into the shared g_x, g_y, g_z and
// then print what the tracing routines return there; ELEM prints the arrays of TRBUFFERS as they
// stand. LFTRBADSTART makes the trial first move for FUNC and has linkage outside this unit, so
// its result and its message lines serve other callers too.
const MenuSpec kMenu{"", "+++ILLEGAL OR MISSING PARAMETERS IN TRACE-CHECK+++",
                     "+++ILLEGAL COMMAND IN TRACE-CHECK+++", kTable, false};

// The point of the last FUNC or CURV, kept for the whole run.
}  // namespace

namespace detail::trcheck {
float g_x = 0.0f;
float g_y = 0.0f;
float g_z = 0.0f;
}  // namespace detail::trcheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string i4(int v) { return fmtI(v, 4); }
void out(const std::string& line) { writeLines(4, {line}); }

void banner() {
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + i4(GETCURLAYER()) +
                     "   Level=2    Routine=TRACE CHECK     ///",
                 "<FUNCTIONS>(X,Y,Z)<CURVILINEAR>(X,Y,Z)<ELEMENTS><RETURN>"});
}

// X, Y and Z from tokens 2..4; false when a flag was set (the old point stays).
bool readPoint() {
  // Read into copies, because GETREAL writes through its argument: with a bad Z, the new X and Y
  // would otherwise already have replaced the stored ones.
  float x = g_x, y = g_y, z = g_z;
  GETREAL(x, 2);
  GETREAL(y, 3);
  GETREAL(z, 4);
  if (isTrue(PARSERSTATE.LILLEGAL) || isTrue(PARSERSTATE.LMISSING)) return false;
  g_x = x;
  g_y = y;
  g_z = z;
  return true;
}

// Ending shared by the three nearness lines; number and stop are the values the nearness test
// filled in.
std::string flag(const char* text, int number, LOGICAL stop) {
  return text + i4(number) + " , LTERM = " + fmtL(isTrue(stop), 5);
}

// The elevation comes from g_z and not from an argument, so p has to be the horizontal position of
// that same stored point.
void layerValues(int L, const cfloat& p) {
  out("LAYER NUMBER:               " + i4(L));
  const float h = SPHEAD(L, p);
  out("HEAD:                       " + e13(h));
  // With the head below the point the listing ends here, porosity included. A head equal to the
  // elevation goes on to the full listing.
  if (h < g_z) return;
  const cfloat w = SPDISCH(L, p);
  // The imaginary part is negated because w is read as Qx - i Qy, the usual complex form of the
  // discharge vector.
  out("RDISCHX,RDISCHY:            " + e13(w.real()) + e13(-w.imag()));
  // RX3 is the height of the point above the aquifer base: elevation 12 over a base at 10 prints
  // 2.
  out("RX3,RH:                     " + e13(g_z - AQBASER4(L, p)) + e13(AQSATTHICKR4(L, p)));
  out("RK:                         " + e13(AQCONDR4(L, p)));
  // The second index is the boundary: L + 1 is the lower side of layer L and L its upper side, so
  // layer 2 uses the pairs (2, 3) and (2, 2). Taking this value into a local also fixes that its
  // SPLEAK call runs before the one for the top.
  const float bottom = -SPLEAK(L, L + 1, p, g_z);
  out("RNTOP,RNBOT:                " + e13(-SPLEAK(L, L, p, g_z)) + e13(bottom));
  if (isTrue(TRDATA.LRETARD)) out("RETARDATION:                " + e13(TRDATA.RETLAYER[L]));
  out("POROSITY:                   " + e13(AQPOROR4(L, p)));
}

// Bed j lies between layers j and j + 1. Its top value is therefore taken from layer j at boundary
// j + 1, and its bottom value from layer j + 1 at the same boundary.
void bedValues(int j, const cfloat& p) {
  out("SEPERATING BOUNDARY NUMBER: " + i4(j));
  out("RNTOP,RNBOT:                " + e13(-SPLEAK(j, j + 1, p, g_z)) +
      e13(-SPLEAK(j + 1, j + 1, p, g_z)));
  if (isTrue(TRDATA.LRETARD)) out("RETARDATION:                " + e13(TRDATA.RETBED[j]));
  // The minus sign asks for the porosity of the bed, not of the layer with the same number.
  out("POROSITY:                   " + e13(AQPOROR4(-j, p)));
}

void functions() {
  if (!readPoint()) return;
  const cfloat p(g_x, g_y);
  out("TRACING FUNCTIONS AT (X,Y,Z) = " + e13(g_x) + e13(g_y) + e13(g_z));
  // The sign of L chooses the listing: a positive L is an aquifer, a negative one the separating
  // bed -L (so -2 is bed 2), and 0 lies outside the whole system.
  const int L = AQFINDLAYER(g_x, g_y, g_z);
  out("LAYER NUMBER:               " + i4(L));
  float qx = 0, qy = 0, qz = 0;
  // Has to come before TRFLUXVELOCITY, which takes this flux as input. It is printed for L == 0 as
  // well, where no velocity is worked out.
  TRFLUX(g_x, g_y, g_z, qx, qy, qz);
  out("RQX,RQY,RQZ:                " + e13(qx) + e13(qy) + e13(qz));
  if (L == 0) {
    out("THIS POINT IS ABOVE THE TOP AQUIFER, OR BELOW THE BOTTOM AQUIFER");
  } else {
    float vx = 0, vy = 0, vz = 0;
    TRFLUXVELOCITY(g_x, g_y, g_z, qx, qy, qz, vx, vy, vz);
    out("RVX,RVY,RVZ:                " + e13(vx) + e13(vy) + e13(vz));
    if (L > 0)
      layerValues(L, p);
    else
      bedValues(-L, p);
  }
  // Shared by the three nearness tests that follow and printed only after a test returned true, so
  // a number from an earlier test is not mistaken for a later one.
  int number = 0;
  LOGICAL stop = LFALSE;
  if (isTrue(LFTRPOINTNEAR(g_x, g_y, g_z, number, stop)))
    out(flag("(X,Y,Z) IS AT IPOINT = ", number, stop));
  else
    out("(X,Y,Z) IS NOT AT ANY POINT ELEMENT");
  if (isTrue(LFTRLINENEAR(LTRUE, g_x, g_y, g_z, 0, 0, 0, number, stop)))
    out(flag("(X,Y,Z) IS AT ILINE  = ", number, stop));
  else
    out("(X,Y,Z) IS NOT AT ANY LINE ELEMENT");
  if (isTrue(LFTRCUNEAR(LTRUE, g_x, g_y, g_z, 0, 0, 0, number, stop)))
    out(flag("(X,Y,Z) IS AT ICU  = ", number, stop));
  else
    out("(X,Y,Z) IS NOT AT ANY CURVILINEAR ELEMENT");
  int code = 0;
  // On refusal LFTRBADSTART has already written its own two lines, so they appear above the lines
  // printed here.
  if (isTrue(LFTRBADSTART(g_x, g_y, g_z, 0, 0, 0, code))) {
    out("PATHLINE MAY NOT BE CREATED AT THIS STARTING POINT");
    TRENDMESSAGE(code);
  } else {
    out("PATHLINE MAY BE CREATED AT THIS STARTING POINT");
  }
  out("TOLERANCE FOR ELEMENT WIDTH = " + e13(TRWIDTHTOL()));
}

void elements() {
  const TrBuffers& b = TRBUFFERS;
  // Three empty buffers while the model does have wells, line or curvilinear elements mean that
  // the buffers are not filled yet. Without this test the lines below would report that no
  // elements were specified. A model with no elements gives the sum 0 and does get those lines.
  if (b.NPT == 0 && b.NLN == 0 && b.NCU == 0 &&
      TRNWELLS() + TRNLINEELEMS() + TRNCURVELEMS() > 0) {
    out("THE TRACING ROUTINES MUST BE CALLED FOR ELEMENT BUFFERS TO BE FILLED");
    return;
  }
  // Nine blanks and a four-wide integer make 13, the width of the e13 fields, so integers and
  // reals stand in the same columns.
  const std::string nine(9, ' ');
  if (b.NPT == 0) out("NO POINT ELEMENTS HAVE BEEN SPECIFIED");
  for (int i = 1; i <= b.NPT; ++i) {
    out("POINT #" + i4(i) + " X,Y,Z:       " + e13(b.PTX[i]) + e13(b.PTY[i]) + e13(b.PTZ[i]));
    out("POINT #" + i4(i) + " TYP,LAY,RAD: " + nine + i4(b.PTTYP[i]) + nine + i4(b.PTLAY[i]) +
        e13(b.PTRAD[i]));
  }
  if (b.NLN == 0) out("NO LINE ELEMENTS HAVE BEEN SPECIFIED");
  for (int i = 1; i <= b.NLN; ++i) {
    const std::string at = "LINE #" + i4(i);
    // A line element has one elevation, LNZ, which is printed with both of its ends.
    out(at + " X1,Y1,Z:     " + e13(b.LNX1[i]) + e13(b.LNY1[i]) + e13(b.LNZ[i]));
    out(at + " X2,Y2,Z:     " + e13(b.LNX2[i]) + e13(b.LNY2[i]) + e13(b.LNZ[i]));
    out(at + " TYP,LAY:     " + nine + i4(b.LNTYP[i]) + nine + i4(b.LNLAY[i]));
    out(at + " LEN,ARG:     " + e13(b.LNLEN[i]) + e13(b.LNARG[i]));
    out(at + " WIDTH,PORO:  " + e13(b.LNWIDTH[i]) + e13(b.LNPORO[i]));
  }
  if (b.NCU == 0) out("NO CURVILINEAR ELEMENTS HAVE BEEN SPECIFIED");
  for (int i = 1; i <= b.NCU; ++i) {
    const std::string at = "LINE #" + i4(i);
    out(at + " X1,Y1:       " + e13(b.CUX1[i]) + e13(b.CUY1[i]));
    out(at + " X2,Y2:       " + e13(b.CUX2[i]) + e13(b.CUY2[i]));
    out(at + " TYP,LAY,ETYP " + nine + i4(b.CUTYP[i]) + nine + i4(b.CULAY[i]) + nine +
        i4(b.CUETYP[i]));
    out(at + " CBIGG,MAXY:  " + e13(b.CUBIGG[i][0]) + e13(b.CUBIGG[i][1]) + e13(b.CUMAXY[i]));
    out(at + " LEN,ARG:     " + e13(b.CULEN[i]) + e13(b.CUARG[i]));
    out(at + " SLOPE1/2:    " + e13(b.CUSLOPE1[i]) + e13(b.CUSLOPE2[i]));
    // The three width and porosity pairs count from 0, while the elements themselves count from 1.
    for (int k = 0; k < 3; ++k)
      out(at + " WIDTH,PORO:  " + e13(b.CUWIDTH[i][k]) + e13(b.CUPORO[i][k]));
  }
}

void curvilinear() {
  if (!readPoint()) return;
  const TrBuffers& b = TRBUFFERS;
  out("TRACING CU FUNCTIONS AT (X,Y,Z) = " + e13(g_x) + e13(g_y) + e13(g_z));
  int i = 0;
  LOGICAL stop = LFALSE;
  // i is a valid buffer index only when this returns true, so all reading of element i stays
  // inside the branch.
  if (isTrue(LFTRCUNEAR(LTRUE, g_x, g_y, g_z, 0, 0, 0, i, stop))) {
    out("(X,Y,Z) IS AT CU ELEMENT " + fmtI(i, 3) + " TERM FLAG = " + fmtL(isTrue(stop), 5));
    const cfloat p(g_x, g_y), z1(b.CUX1[i], b.CUY1[i]), z2(b.CUX2[i], b.CUY2[i]);
    // Maps the chord of the element onto -1 to 1: with z1 = 0 and z2 = 4, the point 3 gives (6 - 0
    // - 4) / 4 = 0.5, and z1 itself gives -1. The two ends must differ, since their difference is
    // the divisor.
    const cfloat zp = (2.0f * p - z1 - z2) / (z2 - z1);
    cfloat local, foot, upper, lower;
    TRCULOCAL(local, i, p);
    // The minimum step is divided by half the element length to bring it to the scale of the local
    // coordinate: a step of 1 on a length of 50 becomes 0.04.
    TRCUFOOT(i, local, TRDATA.MINSTEP / (b.CULEN[i] / 2.0f), foot, upper, lower);
    out("CBXY    :" + fmtEPlace(zp.real(), 13, 5) + fmtEPlace(zp.imag(), 13, 5));
    // This distance is measured in the scaled coordinate, where half the chord counts as 1, and
    // not in model length.
    out("CBXYON  :" + fmtEPlace(foot.real(), 13, 5) + fmtEPlace(foot.imag(), 13, 5) +
        " DISTANCE BETWEEN:" + e13(std::abs(zp - foot)));
    out("CBXYP   :" + fmtEPlace(upper.real(), 13, 5) + fmtEPlace(upper.imag(), 13, 5));
    out("CBXYM   :" + fmtEPlace(lower.real(), 13, 5) + fmtEPlace(lower.imag(), 13, 5));
  } else {
    out("(X,Y,Z) IS NOT AT ANY CU ELEMENT ");
  }
  // Goes over all the elements in the buffer, whether or not the point was found to be at one.
  for (int k = 1; k <= b.NCU; ++k) {
    float d = 0.0f;
    if (!isTrue(TRCUDIST(k, g_x, g_y, g_z, d))) {
      out("CU ELEMENT " + fmtI(k, 3) + " NOT IN SAME AQUIFER AS (X,Y,Z)");
      continue;
    }
    const float w = TRCUWIDTH(k, g_x, g_y, g_z);
    // The last column is the width in half lengths: a width of 2 on a length of 40 prints 0.1.
    out("CU ELEMENT " + fmtI(k, 3) + " DISTANCE TO ELT/WIDTH " + e13(d) + e13(w) +
        e13(w / (b.CULEN[k] / 2.0f)));
  }
}

}  // namespace

// Judges a starting point by trying one move from it. The velocity there gives the speed, TRMOVE
// makes the trial step, and its end flag decides: set means refused, with the reason in code. The
// position reached, x1, y1, z1, is dropped.
LOGICAL LFTRBADSTART(float x, float y, float z, float S, float DIST, float T, int& code) {
  float vx = 0, vy = 0, vz = 0;
  TRVELOCITY(x, y, z, vx, vy, vz);
  const float speed = std::sqrt(vx * vx + vy * vy + vz * vz);
  float x1 = 0, y1 = 0, z1 = 0;
  LOGICAL pass = LFALSE, end = LFALSE;
  // The caller's variable may still hold the code of an earlier point.
  code = 0;
  TRMOVE(LTRUE, x, y, z, x1, y1, z1, S, DIST, DIST, T, T, speed, pass, end, code);
  if (!isTrue(end)) return LFALSE;
  writeLines(4, {"PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL POINT",
                 "CODE = " + fmtI(code, 6)});
  return LTRUE;
}

void TRACECHECK() {
  // Done before the menu opens, so the default steps are in place when the first command calls a
  // tracing routine.
  TRSETDEFSTEPS();
  runCheck(kMenu, [] { banner(); }, [](int code) {
    switch (code) {
      case FUNC: functions(); break;
      case ELEM: elements(); break;
      case CURV: curvilinear(); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
