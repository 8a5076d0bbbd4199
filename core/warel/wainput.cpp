// The WELL-AREL command module: settings of the automatic family, the bounding polygon, and wells
// with the boundaries across which their leakage is represented.
#include <cmath>
#include <string>
#include <string_view>

#include "core/aquifer/bninput.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/warel/bessel.h"
#include "core/warel/keywords.h"
#include "core/warel/module_state.h"
#include "core/warel/wagenerate.h"
#include "core/warel/wainput.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"

namespace core {

using namespace detail::wainput;

namespace {

using namespace keywords::wainput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN WAREL+++";
const MenuSpec kMenu{"warel#", kMissing, kIllegal, kTable};
// Limit on the sides of a bounding polygon, handed to the POLYGON module and checked again in
// takePolygon: 2000 sides pass, 2001 do not.
constexpr int kMaxSides = 2000;

}  // namespace

namespace detail::wainput {
// Outlives a single visit to the menu, so the chosen polygon and the last resistance given are
// still there when the module is entered again.
WaModule g_wa;
}  // namespace detail::wainput

namespace {

// One use of the module.
struct Visit {
  int layer;
  // Decides whether leaving the menu runs the generation; commands that alter what the fits depend
  // on set it.
  bool changed;
  double* work1;
  int maxeq;
  double* work2;
  int nwork2;
};

std::string head(int layer) { return "\\\\\\MODULE=WELL-AREL       LAYER= " + fmtI(layer, 4); }

void banner(int layer) {
  writeLines(2, {head(layer) + " LEVEL=1, ROUTINE=INPUT         ///",
                 "<POLYGON>(/KEY)<LAYER><WELL><TERMS>(N)<FAR>(R)<FTERMS>(N)<APPROXIMATE>",
                 "<EXACT><CIRCLEDRAW>(<ON>/<OFF>)<DRAW>[<TOP>/<BOTTOM>](<ON>/<OFF>)",
                 "<OVERFAC>(F)<HELP><MANUAL><R0>(R0)<POWERHALF>(m,n)<RESET><RETURN>"});
}

void help(std::string_view page) {
  // FILENAME is a shared buffer, so a name or key held there is lost after showing a page.
  BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
  LINEBUF.FILENAME.assign(page);
  SHOWTEXTFILE(1);
}

// The polygon whose key is token 2, or the one the POLYGON module completes when there is no
// token 2; p unchanged (false) when it is unknown or has too many sides.
bool takePolygon(int& p, bool withModule) {
  // Works on q so that p keeps its old polygon on each path that fails.
  int q = 0;
  if (!tokenPresent(2) && withModule) {
    int status = -1;
    int selection = BNGETSELECTED();
    BNINPUT(2, 0, status, selection, kMaxSides);
    // Leaving the POLYGON module without a finished polygon is no error here and prints nothing.
    if (status != 0 || selection < 1) return false;
    q = selection;
  } else {
    BNFINDKEY(2, q);
    if (q < 1) {
      // Puts the key as typed into FILENAME, from which the message takes its first MAXBNKEY
      // characters.
      TOKENFILENAME(2);
      writeLines(3, {"+++POLYGON WITH KEY " +
                     std::string(LINEBUF.FILENAME.view().substr(0, MAXBNKEY)) + " NOT FOUND+++"});
      // The message above already reports the failure, so the flags are cleared to keep the menu
      // from adding a second one.
      clearParamFlags();
      return false;
    }
  }
  if (BNNSIDES(q) > kMaxSides) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF SIDES, " + fmtI(kMaxSides, 4) +
                   " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
    return false;
  }
  p = q;
  return true;
}

void drawReport() {
  WaSettings& s = WASETTINGS;
  const bool top = isTrue(s.LWADRAWTOP), bot = isTrue(s.LWADRAWBOT);
  if (top) writeLines(2, {"Drawing of WARELS at the top enabled"});
  if (bot) writeLines(2, {"Drawing of WARELS at the bottom enabled"});
  if (!top && !bot) writeLines(2, {"Drawing of WARELS disabled"});
  // LWADRAW is derived from the two switches here, which is why draw ends with this report after
  // changing them.
  s.LWADRAW = LF(top || bot);
}

void draw() {
  WaSettings& s = WASETTINGS;
  // Stays 0 when no keyword follows; then no switch changes and the current state is just
  // reported.
  int which = 0;
  if (tokenPresent(2)) {
    KWMATCH(drawswitch::kTable, 2, which);
    if (illegal()) return;  // no report
  }
  if (which == drawswitch::TOP || which == drawswitch::BOTT) {
    int onoff = 0;
    if (tokenPresent(3)) {
      KWMATCH(keywords::onoff::kTable, 3, onoff);
      // TOP and BOTTOM share one path through this reference; an illegal third token leaves the
      // switch as it was.
      LOGICAL& side = which == drawswitch::TOP ? s.LWADRAWTOP : s.LWADRAWBOT;
      if (!illegal()) side = LF(onoff == keywords::onoff::ON);
    } else {
      setParamError();
    }
  } else if (which == drawswitch::ON || which == drawswitch::OFF) {
    // ON or OFF without a boundary name sets both switches together.
    s.LWADRAWTOP = s.LWADRAWBOT = LF(which == drawswitch::ON);
  }
  drawReport();
}

// The well of the current line and its boundaries.
struct WellEntry {
  cdouble z;
  double q = 0.0, r = 0.3;
  LabelText label;
  bool labelGiven = false;
  // first starts above and last below any boundary number, so last < first means that none was
  // entered; entering 3 and then 4 gives 3 and 4. previous = 0 means the first boundary is still
  // to come.
  int first = 1000, last = 0, previous = 0, polygon = 0;
};

// Steps 6.1 to 6.8: resolves the resistances and adds the well.
void closeWell(const WellEntry& w, int layer) {
  // Checks everything before waSystemWell is called, so a refused well adds no element. The order
  // matters: the top boundary is resolved first because it decides whether the top is closed,
  // which changes both the limit on boundaries and the start of the loop.
  WaSettings& set = WASETTINGS;
  WaSystem& s = WASYSTEM;
  const int f = w.first, l = w.last;
  if (l < f) {
    writeLines(3, {"+++NO BOUNDARY ENTERED; THE WELL IS DROPPED+++"});
    return;
  }
  // Both ends count: boundaries 2 to 4 make 3.
  const int nb = l - f + 1;
  if (nb > MAXWAPERSYSTEM) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF BOUNDARIES SUPPORTED IS " + fmtI(MAXWAPERSYSTEM, 6) +
                   " +++"});
    return;
  }
  // Records what the user typed. Automatic boundaries and those outside the range get -1, which
  // sets them apart from given values.
  for (int b = 1; b <= MAXWABND; ++b)
    s.RESTYPED[b] = b >= f && b <= l && !isTrue(set.LRESAUTOBND[b]) ? set.RESGIVBND[b] : -1.0;
  const double top = isTrue(set.LRESAUTOBND[f]) ? SPATRRESD(f, f, w.z, 0.0) : set.RESGIVBND[f];
  // Written as a negation so that a value that is not a number also counts as closed, along with
  // zero and negative ones.
  const bool closed = !(top > 0.0);
  if (closed) {
    // A closed top leaves room for one boundary fewer than an open one.
    if (nb > MAXWAPERSYSTEM - 1) {
      writeLines(3, {"+++THE MAXIMUM NUMBER OF LEAKY BOUNDARIES SUPPORTED IS " +
                     fmtI(MAXWAPERSYSTEM - 1, 6) + " +++"});
      return;
    }
    // The closed case takes the aquifer above the first boundary into account, and boundary 1 has
    // none.
    if (f == 1) {
      writeLines(3, {"+++A CLOSED TOP NEEDS AN AQUIFER ABOVE BOUNDARY 1; WELL NOT ADDED+++"});
      return;
    }
  } else {
    s.RESBND[f] = top;
  }
  // For a closed top, boundary f is looked up again, now as a bed resistance through SPATLRESD. A
  // given resistance would be the same non-positive number and end in the message below, so a
  // closed top gets through only with an automatic one.
  for (int b = closed ? f : f + 1; b <= l; ++b) {
    const double r = isTrue(set.LRESAUTOBND[b]) ? SPATLRESD(b, b, w.z, 0.0) : set.RESGIVBND[b];
    if (!(r > 0.0)) {  // also a given bed resistance: the eigen-system divides by it
      writeLines(3, {"+++THE RESISTIVITY MUST BE SPECIFIED PRIOR TO ENTERING WARELS+++"});
      return;
    }
    s.RESBND[b] = r;
  }
  // The resistances and polygons are passed through WASYSTEM, filled from f over nb boundaries, so
  // this call must come last.
  waSystemWell(LF(closed), layer, w.z, f, nb, w.q, w.r, w.label, LF(w.labelGiven));
}

// The boundary level of one well.
void boundaryLevel(WellEntry& w, int layer) {
  // Reads commands until RETURN. Settings made here apply to boundaries entered after them, so a
  // polygon or resistance has to be given before the BOUNDARY command it is meant for.
  WaSettings& set = WASETTINGS;
  for (;;) {
    // Reports the flags set in the previous round, which is why the cases below just set a flag
    // and break.
    reportFlags(kMissing, kIllegal);
    writeLines(2, {head(layer) + " LEVEL=2, ROUTINE=INPUT         ///",
                   "<BOUNDARY>(N)<POLYGON>(/KEY)<RESISTANCE>(C/<AUTO>)<RETURN><HELP>"});
    switch (menuRead(bound::kTable)) {
      case bound::BOUN: {
        std::int32_t n = 0;
        GETINT(n, 2);
        if (missing() || illegal()) break;
        if (n < 1 || n > MAXWABND) {
          setParamError();
          break;
        }
        // After boundary 2 only 3 is accepted, so a repeated number is refused as well. The first
        // may be any valid one. This keeps the range from first to last free of gaps, as closeWell
        // assumes.
        if (w.previous != 0 && n != w.previous + 1) {
          writeLines(3, {"+++BOUNDARIES MUST BE ENTERED IN ASCENDING ORDER",
                         "   NO BOUNDARIES MAY BE OMITTED"});
          break;
        }
        if (n < w.first) w.first = n;
        if (n > w.last) w.last = n;
        w.previous = n;
        // Copies the polygon in force now; a later POLYGON command does not alter boundaries
        // already entered.
        WASYSTEM.IPOLBND[n] = w.polygon;
        set.LRESAUTOBND[n] = set.LRESAUTO;
        // For an automatic boundary the given value is left alone, since closeWell does not read
        // it then.
        if (!isTrue(set.LRESAUTO)) set.RESGIVBND[n] = g_wa.resistance;
        break;
      }
      case bound::POLY:
        if (!tokenPresent(2)) {
          setParamError();
          break;
        }
        // The result can be ignored: a failure has been reported and w.polygon is unchanged.
        takePolygon(w.polygon, false);
        break;
      case bound::RESI: {
        char c = ' ';
        TOKENCHAR(c, 2);
        // A letter at the start means a keyword, anything else a number, so the two forms share
        // one command.
        if (tokenPresent(2) && isTrue(LFLETTER(c))) {
          int position = 0;
          KWMATCH(bound::kResistanceTable, 2, position);
          if (!illegal()) set.LRESAUTO = LTRUE;
          break;
        }
        double r = g_wa.resistance;
        GETDBLE(r, 2);
        if (!missing()) refuseResistance(r);
        if (missing() || illegal()) break;
        // Stored after all checks, and kept as the resistance for later wells too. A number
        // switches automatic resistance off, as the keyword switches it on.
        g_wa.resistance = r;
        set.LRESAUTO = LFALSE;
        break;
      }
      case bound::HELP:
        help(HELP_WELLAREL_BOUNDARY);
        break;
      case bound::RETU:
        // The well enters the element table here, after its last boundary, and not when its line
        // is read.
        closeWell(w, layer);
        return;
      default:
        break;
    }
  }
}

}  // namespace

void WABOUNDINPUT(int layer, int polygon) {
  WaSettings& set = WASETTINGS;
  if (isTrue(PARSERSTATE.LENDLINE)) return;
  // Tokens 1 and 2 are the coordinates, token 3 the strength; each kind has its own limit.
  if (tokensBeyond(1, 2, kMaxCoordinate) || tokensBeyond(3, 1, kMaxStrength)) {
    writeLines(3, {kMissing});  // the sums would overflow: nothing stored
    return;
  }
  // Marks left by the well before would otherwise make boundaries of this one automatic.
  for (int b = 1; b <= MAXWABND; ++b) set.LRESAUTOBND[b] = LFALSE;
  WellEntry w;
  // Position in the line, moved on by each read, so coordinates, strength and then radius or label
  // must be read in this order.
  int p = 1;
  double xy[2] = {0.0, 0.0};
  NEXTDBLE2(xy, p);
  w.z = {xy[0], xy[1]};
  w.q = NEXTDBLE(p);
  if (!missing() && !illegal()) {
    LOGICAL found = LFALSE;
    PackedLabel packed;
    readRadiusLabel(p, w.r, found, w.label, packed);
    w.labelGiven = isTrue(found);
    if (missing()) return;  // neither a radius nor a label: dropped
    if (radiusOutside(w.r)) {
      writeLines(3, {kMissing});
      return;
    }
  }
  // Default for the boundaries of this well; a POLYGON command at the boundary level replaces it
  // for this well alone.
  w.polygon = polygon;
  boundaryLevel(w, layer);
}

namespace {

// The well prompt; true when it ended on a command line, which waits to be matched.
bool wellPrompt(Visit& v) {
  for (;;) {
    writeLines(2, {head(v.layer) + " LEVEL=1, ROUTINE=WELL INPUT    ///",
                   "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>"});
    IOLINES(1, 0);
    TOKENIZE();
    // An empty line (the window's console hands one when its wait ends untyped) asks again and
    // does nothing else: no reload of the window's wells, no change, no refusal.
    if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) continue;
    // Comes before the new well is read, so that it is added to the reloaded table and not
    // overwritten by it.
    RELOADGUIWARELS();
    WASETCHANGED(LFALSE);
    char c = ' ';
    TOKENCHAR(c, 1);
    // A number cannot start with a letter, so this line is a command. It is already split into
    // tokens and is left for the menu to match.
    if (isTrue(LFLETTER(c))) return true;
    // Tested for coordinate lines only, so that the command which sets the polygon can still be
    // typed at this prompt.
    if (!g_wa.polygonSet) {
      writeLines(3, {"+++YOU MUST SET THE BOUNDING POLYGON OF THE ELEMENT FIRST+++"});
      return false;
    }
    // Set before the well is accepted, so a dropped well also leads to a generation on leaving.
    v.changed = true;
    WABOUNDINPUT(v.layer, g_wa.polygon);
    clearParamFlags();  // a dropped well gives no message
  }
}

}  // namespace

// Runs the menu and puts off the costly generation until RETURN, once for all changes of the
// visit.
void WAINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  WaSettings& set = WASETTINGS;
  clearParamFlags();
  Visit v{GETCURLAYER(), false, work1, maxeq, work2, nwork2};
  bool pending = false;
  for (;;) {
    // After a well prompt that ended on a command, pending tells the menu to match that line
    // instead of asking for another.
    const int command = menuNext(kMenu, pending, [&v] { banner(v.layer); });
    switch (command) {
      case WELL:
        pending = wellPrompt(v);
        break;
      case R0: {
        double r = WAKERNEL.XREACH;
        GETDBLE(r, 2);
        v.changed = true;
        if (missing() || illegal()) break;
        // The negated test also catches a value that is not a number.
        if (!(r > 0.0)) {
          setParamError();
          break;
        }
        if (r > BESSELMAXREACH) {
          writeLines(3, {BESSELREACHMESSAGE});
          break;
        }
        WAKERNEL.XREACH = r;
        break;
      }
      case POWE: {
        std::int32_t m = WAKERNEL.WAPOWM, n = WAKERNEL.WAPOWN;
        GETINT(m, 2);
        // The second exponent is read only if the first was good, so that one bad line raises one
        // error.
        if (!missing() && !illegal()) GETINT(n, 3);
        if (missing() || illegal()) break;
        // With equal exponents the two power terms of the kernel would be the same function, and
        // their coefficients could not be determined separately.
        if (m < 1 || m > 6 || n < 1 || n > 6 || m == n) {
          setParamError();
          break;
        }
        // Both exponents are stored together after the check, so a refused pair leaves the old one
        // whole.
        WAKERNEL.WAPOWM = m;
        WAKERNEL.WAPOWN = n;
        v.changed = true;
        break;
      }
      case POLY:
        // No change is noted: the polygon is a default for wells still to be entered, and existing
        // elements keep theirs.
        if (takePolygon(g_wa.polygon, true)) g_wa.polygonSet = true;
        break;
      case TERM: {
        std::int32_t n = 0;
        GETINT(n, 2);
        if (missing() || illegal()) break;
        if (n < 1 || n > MAXWANEAR + 1) {
          setParamError();
          break;
        }
        // The number typed counts the terms of the longer near polynomial, which sideTerm
        // evaluates with NTNEAR + 1 terms: 10 gives NTNEAR = 9. Typing 1 or 2 both give 1, the
        // smallest value allowed.
        set.NTNEAR = n == 1 ? 1 : n - 1;
        v.changed = true;
        break;
      }
      case FAR: {
        // The far series serves points beyond this radius: none at or below 0.
        double r = set.RFARSIDE;
        GETDBLE(r, 2);
        if (missing() || illegal()) break;
        if (!(r > 0.0) || !std::isfinite(r)) {
          setParamError();
          break;
        }
        // Needs no new generation, because sideTerm uses this radius at evaluation to choose
        // between two fits that are both stored.
        set.RFARSIDE = r;
        break;
      }
      case FTER: {
        std::int32_t n = set.NTFAR;
        GETINT(n, 2);
        if (!missing() && !illegal() && n < 1) setParamError();
        if (!missing() && !illegal()) {
          // Too many terms are cut to the maximum with a message, whereas fewer than one is an
          // error and changes nothing.
          if (n > MAXWAFAR) {
            writeLines(3, {"+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO " +
                               fmtI(n, 4),
                           "WHICH IS GREATER THAN THE MAXIMUM OF " + fmtI(MAXWAFAR, 4) +
                               " THE NUMBER HAS BEEN SET TO ",
                           "THE MAXIMUM : " + fmtI(MAXWAFAR, 4) + " +++"});
            n = MAXWAFAR;
          }
          set.NTFAR = n;
        }
        v.changed = true;
        break;
      }
      case LAYE:
        // The layer belongs to this visit and is handed to the wells entered after the command.
        v.layer = moduleLayerCommand(v.layer);
        break;
      case COMM:
        break;
      case DRAW:
        draw();
        break;
      case RETU:
        if (v.changed) WAGUIGENERATE(v.work1, v.maxeq, v.work2, v.nwork2);
        return;
      case RESE:
        if (isTrue(LFSURE())) WARESET();
        v.changed = false;
        break;
      case APPR:
        set.LWAMANUAL = LFALSE;
        break;
      case EXAC:
        set.LWAMANUAL = LTRUE;
        break;
      case MANU:
        // The manual form is given the same work arrays, so that it can hand them back to this
        // menu.
        WMINPUT(v.work1, v.maxeq, v.work2, v.nwork2);
        break;
      case HELP:
        help(HELP_WELLAREL);
        break;
      case CIRC: {
        int position = 0;
        // The result is stored only if the token was legal, so a typing error does not switch the
        // circles.
        const LOGICAL on = LFONOFF(position, 2);
        if (!illegal()) set.LWADRAWCIRC = on;
        break;
      }
      case OVER:
        // Handed to CHEBFITINT by fitSides, so a new factor shows in fits made after it.
        GETDBLE(set.WAGENFACTOR, 2);
        break;
      default:
        break;
    }
  }
}

}  // namespace core
