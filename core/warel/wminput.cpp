// The WELL-AREL/Manual command module: settings of the manual family, the corners of an
// element's boundary and its well.
#include <algorithm>
#include <complex>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/warel/bessel.h"
#include "core/warel/keywords.h"
#include "core/warel/module_state.h"
#include "core/warel/wainput.h"
#include "core/warel/wmdata.h"

namespace core {

using namespace detail::wminput;

namespace {

using namespace keywords::wminput;

constexpr std::string_view kMissing = "++++ILLEGAL OR MISSING PARAMETERS++++";
constexpr std::string_view kIllegal = "++++ILLEGAL COMMAND++++";
constexpr std::string_view kBadLine = "+++ILLEGAL OR MISSING PARAMETERS IN BESSELWELL+++";
const MenuSpec kMenu{"warel#manual#", kMissing, kIllegal, kTable};

}  // namespace

namespace detail::wminput {
// Holds the reals as they are read, in single precision. A number reaches WMDATA only after its
// test, so a refused one never becomes a setting.
WmModule g_wm;
}  // namespace detail::wminput

namespace {

std::string boundText() { return std::string(WMDATA.BOUNDTEXT.view()); }

void banner(int layer) {
  writeLines(2, {"\\\\\\Module=WELL-AREL/Manual   " + boundText() + "Layer=" + fmtI(layer, 4) +
                     " Level=2  Routine=input   ///",
                 "<AUTO><LAMBDA>(LAMBDA)<GIVEN><BOUNDARY><TOP><BOTTOM><FAR>(RADIUS/L,NR.TERMS)",
                 "<R0>(R0/LAMBDA)<TERMS>(N)[DIST]<SINGULARITY>(RADIUS/L)<POWERHALF>(M,N)",
                 "<DRAWCIRCLE>(<ON/OFF>)<RESET><RETURN>"});
}

// The text stops inside the word Routine. Both input loops append the rest, starting with "ine=",
// so the two halves must be changed together.
std::string subHead(int layer) {
  return "\\\\\\Module=WELL-AREL   " + boundText() + " Layer= " + fmtI(layer, 4) + " Level=1, Rout";
}

// Both input loops use this to tell a command from data. With no first token the test runs on the
// blank in c.
bool startsWithLetter() {
  char c = ' ';
  if (tokenPresent(1)) TOKENCHAR(c, 1);
  return isTrue(LFLETTER(c));
}

// A positive real into its holding value and the setting; refused (flags set) otherwise.
void positiveReal(float& holding, double& setting) {
  GETREAL(holding, 2);
  if (paramFlagsSet()) return;
  // Written as a negated comparison so that a NaN is refused along with zero and negative numbers.
  if (!(holding > 0.0f)) {
    setParamError();
    return;
  }
  setting = holding;
}

// Boundary input; true when it ended on a command line, which waits to be matched.
bool boundaryInput(int layer) {
  WmData& d = WMDATA;
  // Zero stands for a lambda not yet given. WMSTOREBOUND copies OMEGACUR into the element, and
  // WMSETUP divides by that copy, so no boundary may be entered before it is set.
  if (d.OMEGACUR == 0.0) {
    writeLines(3, {"+++YOU MUST SET A VALUE FOR Lambda=1/omega FIRST+++"});
    return false;
  }
  // No lines counted means a new boundary, so the corners of the previous one are dropped here and
  // not when it was finished. Until then WMWELLINPUT can go on copying them, which lets several
  // wells share one boundary.
  if (d.NBLINES == 0) d.NBCORNER = 0;
  for (;;) {
    writeLines(2, {subHead(layer) + "ine=BOUNDARY INPUT///", "(X,Y)<COMMAND><RETURN>"});
    IOLINES(1, 0);
    TOKENIZE();
    if (startsWithLetter()) {
      WMORIENTBOUNDARY();
      // The next well to be stored is the first one with this boundary. With 4 wells in the table
      // IBOWNER becomes 5, so well 5 gets LFIRSTAFTERBND and well 6, entered under the same
      // boundary, does not.
      d.IBOWNER = d.NWM + 1;
      d.NBLINES = 0;
      return true;
    }
    WMBOUNDINPUT();
  }
}

// Well input; true when it ended on a command line.
bool wellInput(int layer) {
  for (;;) {
    writeLines(2, {subHead(layer) + "ine=WELL INPUT    ///", "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>"});
    IOLINES(1, 0);
    TOKENIZE();
    if (startsWithLetter()) return true;
    // Tested after the command check, so a user without a boundary can still leave with a command.
    if (!isTrue(WMDATA.LBSET)) {
      writeLines(3, {"+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"});
      return false;
    }
    WMWELLINPUT(layer);
  }
}

void far() {
  WmData& d = WMDATA;
  GETREAL(g_wm.far, 2);
  if (paramFlagsSet()) return;
  if (!(g_wm.far > 0.0f)) {
    setParamError();
    return;
  }
  std::int32_t n = d.NFAR;
  GETINT(n, 3);
  // An unreadable number of terms keeps the old one rather than storing 0, which would switch
  // the series silently to their fewest terms; the menu's message still follows.
  if (illegal()) return;
  // The radius is stored before the number of terms is judged, so a count below 1 is refused while
  // the new radius stays.
  d.FARRAD = g_wm.far;
  if (missing()) return;
  if (n < 1) {
    setParamError();
    return;
  }
  if (n > WMMAXFAR) {
    writeLines(3, {"+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO " + fmtI(n, 4),
                   "WHICH IS GREATER THAN THE MAXIMUM OF " + fmtI(WMMAXFAR, 4) +
                       " THE NUMBER HAS BEEN SET TO ",
                   "THE MAXIMUM : "});
    // Too large a count is cut to the maximum, not refused as one below 1 is; NFAR therefore stays
    // within the range that WMIOSOL accepts.
    n = WMMAXFAR;
  }
  d.NFAR = n;
}

void term() {
  WmData& d = WMDATA;
  std::int32_t n = d.TERMN;
  GETINT(n, 2);
  // Missing or unreadable: N and DIST stay as they were (an unreadable N is not stored as 0, see
  // far()).
  if (paramFlagsSet()) return;
  if (n < 0 || n > WMDILOGTERMS) {  // the dilogarithm table holds 300 coefficients
    setParamError();
    return;
  }
  d.TERMN = n;
  // DIST is optional. N is already stored at this point, so an unreadable DIST leaves the new N
  // beside the old TERMDIST.
  if (!tokenPresent(3)) return;
  GETREAL(g_wm.dist, 3);
  if (!paramFlagsSet()) d.TERMDIST = g_wm.dist;
}

// The well's screen touches a side of the boundary being entered: a side that passes within the
// radius of the well.
bool reachesBoundary(const cdouble& well, double radius) {
  const WmData& d = WMDATA;
  const int n = d.NBCORNER;
  if (n < 2) return false;
  for (int c = 1; c <= n; ++c) {
    // The last corner joins the first. With two corners the same side is tested twice, which does
    // no harm.
    const int next = c == n ? 1 : c + 1;
    const cdouble a(d.BCORNER[c][0], d.BCORNER[c][1]);
    const cdouble b(d.BCORNER[next][0], d.BCORNER[next][1]);
    const cdouble side = b - a;
    const double length2 = std::norm(side);
    // The dot product over the squared length gives the foot of the perpendicular as a fraction of
    // the side, and clamping keeps it on the side. For a side from (0,0) to (10,0) and a well at
    // (12,1), t is 120/100 = 1.2, cut to 1, so the distance is taken to the corner (10,0) and is
    // about 2.24. A side of no length uses t = 0, the corner itself.
    double t = length2 > 0.0 ? ((well - a) * std::conj(side)).real() / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (std::abs(well - (a + t * side)) <= radius) return true;
  }
  return false;
}

}  // namespace

// Gives element n its own copy of the corners and of omega, so a later BOUNDARY or LAMBDA command
// leaves stored wells unchanged. The closing corner is not copied; WMSETUP adds it.
void WMSTOREBOUND(int n) {
  WmData& d = WMDATA;
  d.NCORNER[n] = d.NBCORNER;
  for (int c = 1; c <= d.NBCORNER; ++c) d.CORNER[n][c] = {d.BCORNER[c][0], d.BCORNER[c][1]};
  d.OMEGA[n] = d.OMEGACUR;
  SOMARKNEW();
}

void WMBOUNDINPUT() {
  WmData& d = WMDATA;
  // An empty line counts as boundary input but adds no corner. LBSET thus says only that input
  // took place, which is why WMWELLINPUT tests the number of corners separately.
  if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) {
    ++d.NBLINES;
    d.LBSET = LTRUE;
    return;
  }
  ++d.NBLINES;
  d.LBSET = LTRUE;
  float xy[2] = {0.0f, 0.0f};
  int p = 1;
  NEXTREAL2(xy, p);
  if (paramFlagsSet()) {
    writeLines(3, {kBadLine});
    clearParamFlags();
    return;
  }
  // Corners are numbered from 1 to MAXWMCORNERS. When the table is full the new corner is dropped
  // and those already stored stay.
  if (d.NBCORNER >= MAXWMCORNERS) {
    writeLines(3, {"+++MAXIMUM NUMBER OF CORNERS " + fmtI(MAXWMCORNERS, 4) + " EXCEEDED+++"});
    return;
  }
  ++d.NBCORNER;
  d.BCORNER[d.NBCORNER][0] = xy[0];
  d.BCORNER[d.NBCORNER][1] = xy[1];
}

// Reads one line of X, Y, Q and an optional radius and label. The refusals come before NWM is
// raised, so a refused well leaves the element table as it was.
void WMWELLINPUT(int layer) {
  WmData& d = WMDATA;
  if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) return;
  if (tokensBeyond(1, 2, kMaxCoordinate) || tokensBeyond(3, 1, kMaxStrength)) {
    writeLines(3, {kBadLine});  // the sums would overflow: nothing stored
    return;
  }
  int p = 1;
  float xy[2] = {0.0f, 0.0f};
  NEXTREAL2(xy, p);
  const float q = NEXTREAL(p);
  // A length taken from the plot window serves as the radius unless readRadiusLabel finds one on
  // the line.
  float radius = PLWINDIST(0.001f);
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed;
  if (!paramFlagsSet())
    readRadiusLabel(p, radius, found, label, packed);
  else if (tokenPresent(p))
    GETLABEL(found, label, packed);
  const bool bad = paramFlagsSet();
  if (bad) writeLines(3, {kBadLine});
  clearParamFlags();
  if (d.NWM >= MAXWM) {
    writeLines(3, {"+++MAXIMUM NUMBER OF BESSEL WELLS, " + fmtI(MAXWM, 4) + " EXCEEDED+++"});
    return;
  }
  if (radiusOutside(radius)) {  // the strength factor divides by the radius
    writeLines(3, {kBadLine});
    return;
  }
  if (reachesBoundary(cdouble(xy[0], xy[1]), radius)) {  // the side's series fail at the well
    writeLines(3, {kBadLine});
    return;
  }
  // The element acts only inside its boundary, and the corners it holds enclose no area: stored,
  // the well would change no head.
  if (d.NBCORNER < 3) {
    writeLines(3, {"+++A BESSEL WELL ACTS INSIDE ITS BOUNDARY, WHICH HOLDS AT MOST " +
                       std::to_string(MAXWMCORNERS) + " CORNERS",
                   "AND SO ENCLOSES NO AREA: WELL NOT STORED (USE AUTO)+++"});
    return;
  }
  if (bad) writeLines(3, {kBadLine});
  const int n = d.NWM + 1;
  d.NWM = n;
  d.LFIRSTAFTERBND[n] = LF(n == d.IBOWNER);
  WMSTOREBOUND(n);
  if (layer >= 1 && layer <= MAXWMLAYERS) {
    // IBOUND is 1 after TOP and 2 after BOTTOM. It picks the layer's counter and is also kept as
    // the well's code there, so counter and code must change together.
    ++d.NLAYBND[layer][d.IBOUND];
    d.LAYCODE[n][layer] = d.IBOUND;
    d.LAYPRESENT[n][layer] = LTRUE;
  }
  // Without a label the slot keeps the text it held before.
  if (isTrue(found))
    for (int k = 0; k < 4; ++k) d.LABEL[n][k] = packed[k];
  d.ZWELL[n] = {xy[0], xy[1]};
  d.QWELL[n] = q;
  d.RWELL[n] = radius;
}

// Runs the menu until RETURN. The pending flag tells menuNext that an input loop ended on a
// command line that still has to be matched, so that line is not lost. The work arrays are only
// handed on to WAINPUT.
void WMINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  WmData& d = WMDATA;
  clearParamFlags();
  // WMSETUP runs at RETURN when the number of wells differs from this one.
  const int entryCount = d.NWM;
  int layer = GETCURLAYER();
  bool pending = false;
  for (;;) {
    // The layer is captured by reference, so the banner shows the new number after a LAYER
    // command.
    const int command = menuNext(kMenu, pending, [&layer] { banner(layer); });
    switch (command) {
      case GIVE:
        pending = wellInput(layer);
        break;
      case R0: {
        // positiveReal writes straight into the setting, so the old value is kept here to be put
        // back when the new one exceeds BESSELMAXREACH.
        const double kept = d.R0;
        positiveReal(g_wm.r0, d.R0);
        if (d.R0 > BESSELMAXREACH) {
          d.R0 = kept;
          writeLines(3, {BESSELREACHMESSAGE});
        }
        break;
      }
      case POWE: {
        std::int32_t m = d.POWM, n = d.POWN;
        GETINT(m, 2);
        if (!paramFlagsSet()) GETINT(n, 3);
        if (paramFlagsSet()) break;
        // The powers must lie in 1 to 6 and differ: 2 and 4 pass, 3 and 3 do not. WMIOSOL applies
        // the same test to a file. Both are read into locals first, so a bad second number leaves
        // the pair untouched.
        if (m < 1 || m > 6 || n < 1 || n > 6 || m == n) {
          setParamError();
          break;
        }
        d.POWM = m;
        d.POWN = n;
        break;
      }
      case BOUN:
        pending = boundaryInput(layer);
        break;
      case TERM:
        term();
        break;
      case FAR:
        far();
        break;
      case SING:
        positiveReal(g_wm.sing, d.SINGRAD);
        break;
      case LAYE:
        layer = moduleLayerCommand(layer);
        break;
      case COMM:
        break;
      case DRAW: {
        int position = 0;
        const LOGICAL on = LFONOFF(position, 2);
        if (!illegal()) d.LDRAWCIRCLE = on;
        break;
      }
      case RETU:
        if (d.NWM != entryCount) WMSETUP();
        return;
      case RESE:
        if (isTrue(LFSURE())) WMRESET();
        break;
      case TOP:
        // The choice holds for the wells entered from now on, and the text must follow it because
        // the banners show it.
        d.IBOUND = 1;
        d.BOUNDTEXT = FText<3>("Top");
        break;
      case BOTT:
        d.IBOUND = 2;
        d.BOUNDTEXT = FText<3>("Bot");
        break;
      case LAMB:
        GETREAL(g_wm.lamb, 2);
        if (paramFlagsSet()) break;
        if (!(g_wm.lamb > 0.0f)) {
          setParamError();
          break;
        }
        // Lambda is a length and the elements work with its inverse: 200 gives 0.005. Only wells
        // stored after this take the new value.
        d.OMEGACUR = 1.0f / g_wm.lamb;
        break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_WELLAREA_MANUAL);
        SHOWTEXTFILE(1);
        break;
      case AUTO:
        WAINPUT(work1, maxeq, work2, nwork2);
        break;
      default:
        break;
    }
  }
}

}  // namespace core
