// The curvilinear family's control-point report and its summary of string counts.
#include <complex>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/module_state.h"
#include "core/curel/cudata.h"
#include "core/curel/cupieces.h"
#include "core/curel/cuservices.h"
#include "core/elements/streamcut.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/cuequations.h"

namespace core {

using namespace detail::cucheck;

namespace {

// Sets out, for the control points of curvilinear strings, the quantities that show how well the
// boundary condition is met there, and separately counts the strings by type. CUCHECKCONTROL walks
// layers, types and strings, the range test drops what was not asked for, controlString writes the
// titles and controlRow computes one point. The range is not an argument: it is read from CUSTATE,
// so layer, type, first and last must be set there before a restricted report. Whether the report
// is restricted is remembered from one call to the next.
constexpr int NTYPES = 10;
// Relative step off the element to its two sides. controlRow multiplies it by 5 and by the
// straight length, so an element 200 long is sampled 0.1 away on either side.
constexpr double CUDISTTOL = 1.0e-4;

}  // namespace

namespace detail::cucheck {
// Mode 0 clears this and mode 2 sets it; CUCHECKCONTROL with another mode keeps whatever was
// chosen last.
bool g_restricted = false;
}  // namespace detail::cucheck

namespace {

struct ControlHeader {
  const char* title;
  const char* columns;
};

// Indexed by the type number itself, so entry 0 is a blank filler and the order of the rows must
// follow the type numbering. The column titles have to stay in step with the widths controlRow
// writes.
const ControlHeader kHeaders[NTYPES + 1] = {
    {"", ""},
    {"CONTROL: CURVILINEAR LEAKY WALL",
     "EL.NR.   XCONTROL     YCONTROL       DELTA PHI   -FAC*QN (FAC=PERM*RESISTANCE)"},
    {"CONTROL: CURVILINEAR IMPERMEABLE WALL",
     "EL.NR.   XCONTROL     YCONTROL    NORMAL DISCHARGE"},
    {"CONTROL: CURVILINEAR CRACK",
     "EL.NR.   XCONTROL     YCONTROL       DELTA PSI    -FAC*QS (FAC=TRANSMIS./PERM)"},
    {"CONTROL: CURVILINEAR DRAIN", "EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD"},
    {"CONTROL: CURVILINEAR DISCHARGE SPECIFIED DRAIN",
     "EL.NR.   XCONTROL     YCONTROL     CONTROL HEAD  COMPUTED HEAD"},
    {"CONTROL: CURVILINEAR HEAD SPECIFIED SINK",
     "EL.NR.   XCONTROL     YCONTROL   SPECIFIED HEAD  COMPUTED HEAD"},
    {"CONTROL: CURVILINEAR GIVEN DISCHARGE SINK",
     "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE"},
    {"CONTROL: CURVILINEAR LEFT DISCHARGE SPECIFIED SINK",
     "EL.NR.   XCONTROL     YCONTROL    SPECIFIED,COMPUTED DISCHARGE"},
    {"CONTROL: CURVILINEAR RESISTANCE SPECIFIED SINK",
     "EL.NR.   XCONTROL   YCONTROL   DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"},
    {"CONTROL: CURVILINEAR MULTI-RESISTANCE SPECIFIED SINK",
     "EL.NR.   XCONTROL   YCONTROL   DPHI/RHO-DFI/C (FI-FIO)/C  LEAKAGE"},
};

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string e12(double v) { return fmtE(v, 12, 4); }

// Normal discharge toward the right of tangent t.
double normalDischarge(const cdouble& t, const cdouble& w) { return (t * w).imag(); }

// Both ends belong to the range: with 2 to 4, strings 2, 3 and 4 of that one layer and type pass.
bool reported(int layer, int type, int k) {
  if (!g_restricted) return true;
  const CuState& s = CUSTATE;
  return layer == s.CHKLAYER && type == s.CHKTYPE && k >= s.CHKFIRST && k <= s.CHKLAST;
}

// i counts from 1 within string n, while c is the point's index in the shared control-point
// numbering. The resistance types leave early with a narrower row of their own; the others share
// the place columns and differ in the values appended.
void controlRow(int layer, int type, int n, int i) {
  const int c = CUGETFIRSTCP(n) + i - 1;
  const cdouble zc = CUGETCPZ(c);
  const int el = CUGETCPELT(c);
  const std::string nr = fmtI(el - CUGETFIRSTELT(n) + 1, 4) + "  ";
  // A multi-resistance point takes its second resistance when the head exceeds the separation
  // head; at equality it keeps the first. With a separation head of 8, a head of 8.5 picks
  // resistance 2 and 8.0 picks resistance 1.
  const double rho = type == CUTYPE_MRES && CUGETCPSEPHEAD(c) < SPHEADD(layer, zc)
                         ? CUGETCPRES(c, 2)
                         : CUGETCPRES(c, 1);
  if (type == CUTYPE_RES || type == CUTYPE_MRES) {
    const double hs = CUGETCPHEAD(c);
    const double hu = CUGETCPHUSED(c);  // before CUCPRESIST may record a new one
    const double phi = SPPHID(layer, zc);
    const double hphi = AQPOTTOHEAD(layer, phi, zc);
    const double phiu = AQHEADTOPOT(layer, hu, zc);
    const double r = CUCPRESIST(zc, layer, type, c, 1);
    // The first term is the leakage for the head hu the point holds, the second a correction for
    // the potential having moved from the one hu stands for. When phi equals phiu the correction
    // vanishes: with hu = hphi = 12, hs = 10 and rho = 4, both a and b are 0.5.
    const double a = (hu - hs) / rho + (phi - phiu) / r;
    const double b = (hphi - hs) / rho;
    const double leak =
        CUACCURACY(zc, el, layer, c) + SPLEAKGIVEND(layer, layer, zc, SPSURFD(layer, zc));
    writeLines(4, {nr + fmtEPlace(zc.real(), 12, 4) + fmtEPlace(zc.imag(), 12, 4) + " " + e12(a) +
                   e12(b) + e12(leak)});
    return;
  }
  const double d = 5.0 * CUDISTTOL * CUGETSTRAIGHTLEN(el);
  const cdouble t = CUUNITTAN(zc, el);
  // Multiplying the tangent by i turns it a quarter turn to the left, so zl is left of the element
  // and zr right of it. For t = 1 and d = 0.1 they are zc + 0.1i and zc - 0.1i.
  const cdouble zl = zc + cdouble(0.0, d) * t, zr = zc - cdouble(0.0, d) * t;
  const std::string at = nr + fmtEPlace(zc.real(), 13, 5) + fmtEPlace(zc.imag(), 13, 5) + "  ";
  std::string values;
  switch (type) {
    case CUTYPE_LEAKY: {
      const double dphi = SPOMEGAD(layer, zl).real() - SPOMEGAD(layer, zr).real();
      const double fac = rho * AQCOND(layer, zc);
      values = e13(dphi) + e13(fac * normalDischarge(t, SPDISCHD(layer, zc)));
      break;
    }
    case CUTYPE_IMPERM: values = e13(normalDischarge(t, SPDISCHD(layer, zc))); break;
    case CUTYPE_CRACK: {
      // The flow between the points, whatever cuts pass between them.
      const double dpsi = SPOMEGAD(layer, zl).imag() - SPOMEGAD(layer, zr).imag() +
                          SPSTREAMCUTS(layer, zl, zr, false);
      const double fac = CUGETCPTRANS(c) / AQCOND(layer, zc);
      values = e13(dpsi) + e13(-fac * (t * SPDISCHD(layer, zc)).real());
      break;
    }
    case CUTYPE_DRAIN:
    case CUTYPE_QDRAIN: {
      // The string's first control point is the reference for its other points, which is why
      // controlString starts drains at point 2.
      const double phi1 = SPOMEGAD(layer, CUGETCPZ(CUGETFIRSTCP(n))).real();
      values = e13(phi1) + e13(SPOMEGAD(layer, zc).real());
      break;
    }
    case CUTYPE_HEAD: values = e13(CUGETCPHEAD(c)) + e13(SPHEADD(layer, zc)); break;
    case CUTYPE_GIVEN:
      // Rightward flow on the left side less rightward flow on the right side is what the element
      // takes out. With 3 on the left and -2 on the right, 3 - (-2) = 5.
      values = e13(CUGETCPQ(c)) + e13(normalDischarge(t, SPDISCHD(layer, zl)) -
                                      normalDischarge(t, SPDISCHD(layer, zr)));
      break;
    default: values = e13(CUGETCPQ(c)) + e13(-normalDischarge(t, SPDISCHD(layer, zl)));
  }
  writeLines(4, {at + values});
}

void controlString(int layer, int type, int k) {
  const int n = CUGETSTRLT(k, layer, type);
  KeyText key;
  CUGETSTRKEY(n, key);
  writeLines(4, {kHeaders[type].title,
                 "LAYER" + fmtI(layer, 3) + " STRING #" + fmtI(k, 4) + " KEY " +
                     fmtA(key.view(), 32),
                 kHeaders[type].columns});
  const int first = type == CUTYPE_DRAIN || type == CUTYPE_QDRAIN ? 2 : 1;
  for (int i = first; i <= CUGETNCP(n); ++i) controlRow(layer, type, n, i);
}

}  // namespace

void CUCHECKCONTROL(int mode) {
  if (mode == 0) g_restricted = false;
  if (mode == 2) g_restricted = true;
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer)
    for (int type = 1; type <= NTYPES; ++type)
      for (int k = 1; k <= CUGETNSTRLT(layer, type); ++k)
        if (reported(layer, type, k)) controlString(layer, type, k);
}

void CUCHECKSUMMARY() {
  writeLines(4, {"TOTAL NUMBER OF CURVILINEAR ELEMENT STRINGS   : " + fmtI(CUGETNSTR(), 3)});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    if (CUGETNSTR() > 0) {
      auto count = [&](int type) { return fmtI(CUGETNSTRLT(layer, type), 3); };
      writeLines(4, {"CURVILINEAR ELEMENT SUMMARY - AQUIFER NR " + fmtI(layer, 4),
                     "   TYPE LEAKY                                 : " + count(1),
                     "   TYPE IMPERMEABLE                           : " + count(2),
                     "   TYPE CRACK                                 : " + count(3),
                     "   TYPE DRAIN                                 : " + count(4),
                     "   TYPE DISCHARGE SPECIFIED DRAIN             : " + count(5)});
      writeLines(4, {"   TYPE HEAD SPECIFIED SINK                   : " + count(6),
                     "   TYPE GIVEN DISCHARGE SINK                  : " + count(7),
                     "   TYPE LEFT DISCHARGE SPECIFIED SINK         : " + count(8),
                     "   TYPE RESISTANCE SINK                       : " + count(9)});
      writeLines(4, {"   TYPE MULTI-RESISTANCE SINK                 : " + count(10)});
    }
    // Pauses after layers 2, 4 and so on, so two tables share a page.
    if (layer % 2 == 0) PAGEPAUSE();
  }
}

}  // namespace core
