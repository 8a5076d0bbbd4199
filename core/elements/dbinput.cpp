/*
 * Runs the DOUBLET menu: each pass matches one command line and changes a setting, shows it, or
 * enters the element loop, which stores doublets from pairs of lines. The order, overspecification
 * and control points of new doublets live in g_in and pass through reconcile after each accepted
 * change. The tolerance and far-field parameters go straight into DBDATA, so they act on doublets
 * already stored as well. A command typed in the element loop ends it and goes back to the menu to
 * be matched.
 */
#include "core/elements/dbinput.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "core/elements/keywords.h"
#include "core/elements/module_state.h"
#include "core/elements/superposition.h"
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

namespace core {

using namespace detail::dbinput;

namespace {

using namespace keywords::dbinput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN DOUBLET+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN DOUBLET+++";
constexpr std::string_view kElemError = "+++illegal or missing parameters in dbinput+++";
const MenuSpec kMenu{"doublet#", kMissing, kIllegal, kTable};

}  // namespace

namespace detail::dbinput {
// Holds the typed overspecification and control points beside the working ones, because reconcile
// rewrites the working values and must start again from what was typed at the next change.
DbInput g_in;
}  // namespace detail::dbinput

namespace {

std::string head(int layer) {
  return "\\\\\\  MODULE=DOUBLET; LAYER=" + fmtI(layer, 4) + "  LEVEL=1     ROUTINE=INPUT   " +
         "       ///";
}

void menuBanner(int layer) {
  writeLines(2, {head(layer), "<ELEMENT><ORDER>(N)<OVERSPEC>(N)<LAYER>(N)<HELP><RETURN>",
                 "<RESET><TOLERANCE>(T{[.]})<FAR>(D{[.]}<TERMS>(N)<MINTERMS>(N)"});
}

void mismatch(int a, int b, int c, int d, int e, int f) {
  writeLines(3, {"+++ CONTROLPOINTS NOT EQUAL TO ORDER * OVERSPEC +++",
                 "+++           " + fmtI(a, 2) + "   !=   " + fmtI(b, 2) + "  * " + fmtI(c, 2) +
                     "                +++",
                 "+++        VALUE FOR ORDER SET TO " + fmtI(d, 2) + "            +++",
                 "+++      VALUE FOR OVERSPEC SET TO " + fmtI(e, 2) + "           +++",
                 "+++    VALUE FOR CONTROLPOINTS SET TO " + fmtI(f, 2) + "        +++"});
}

// Order, overspecification and control points made consistent after ORDE, OVER or CONT.
void reconcile() {
  DbInput& s = g_in;
  const int c = s.givenControl;
  // Until CONT has been used the control points simply follow: order 3 with overspecification 2
  // gives 6.
  if (!s.controlGiven) {
    s.control = s.order * s.overspec;
    return;
  }
  // givenControl stays as typed, so a lower order given later can still be matched against it.
  if (s.orderGiven && c < s.order) {
    writeLines(3, {"+++ CONTROLPOINTS CANNOT BE SET LOWER THAN ORDER +++",
                   "+++      VALUE FOR CONTROLPOINTS SET TO " + fmtI(s.order, 2) + "       +++"});
    s.control = s.order;
    s.overspec = 1;
    return;
  }
  if (s.orderGiven && s.overspecGiven) {
    s.overspec = s.givenOverspec;
    if (c == s.order * s.overspec) return;
    // Integer division rounds down, and c is at least the order here, so the adopted product does
    // not exceed c. With order 4, overspecification 3 and 10 control points, 12 does not fit: t
    // becomes 10 / 4 = 2 and 8 control points are kept.
    const int t = std::max(1, c / s.order);
    mismatch(c, s.order, s.overspec, s.order, t, s.order * t);
    s.overspec = t;
    s.control = s.order * t;
  } else if (s.overspecGiven) {
    // The order stays within the data model: at most 6 terms.
    const int t = std::min(std::max(1, c / s.overspec), MAXDBORDER);
    s.order = kDefaultOrder;
    if (!(t == kDefaultOrder && s.overspec * t == c))
      mismatch(c, kDefaultOrder, s.overspec, t, s.overspec, s.overspec * t);
    s.order = t;
    s.control = s.overspec * t;
  } else if (s.orderGiven) {
    const int t = std::max(1, c / s.order);
    s.overspec = kDefaultOverspec;
    if (!(t == kDefaultOverspec && s.order * t == c))
      mismatch(c, s.order, kDefaultOverspec, s.order, t, s.order * t);
    s.overspec = t;
    s.control = s.order * t;
  } else {
    // Fewer control points than the default order lower the order to c with an overspecification
    // of 1; otherwise the default order stays and t is rounded down, so n * t does not exceed c.
    const int t = std::max(1, c / kDefaultOrder);
    const int n = std::min(kDefaultOrder, c);
    s.order = kDefaultOrder;
    s.overspec = kDefaultOverspec;
    if (!(t == kDefaultOverspec && n * t == c))
      mismatch(c, kDefaultOrder, kDefaultOverspec, n, t, n * t);
    s.order = n;
    s.overspec = t;
    s.control = n * t;
  }
}

// TOLE, FAR: set from token 2, or show the value.
void realSetting(double& value, std::string_view text, bool (*valid)(double),
                 std::string_view rangeText) {
  if (!tokenPresent(2)) {
    writeLines(4, {std::string(text) + fmtE(value, 23, 15, 'D')});
    return;
  }
  // The copy keeps value intact when the token cannot be read; the flags then stay raised for the
  // caller, unlike in readPoint, which clears them.
  double v = value;
  GETDBLE(v, 2);
  if (anyParamFlag()) return;
  if (!valid(v)) {
    writeLines(3, {rangeText});
    return;
  }
  value = v;
}

// TERM, MINT.
void intSetting(std::int32_t& value, std::string_view text) {
  if (!tokenPresent(2)) {
    writeLines(4, {std::string(text) + fmtI(value, 8)});
    return;
  }
  std::int32_t n = value;
  GETINT(n, 2);
  if (anyParamFlag()) return;
  if (n < 0) {
    writeLines(3, {"+++THE NUMBER OF TERMS CANNOT BE NEGATIVE; NOT CHANGED+++"});
    return;
  }
  value = n;
}

// One end point from a fresh line; false after the error line.
bool readPoint(double pair[2]) {
  GETDBLE2(pair, 1);
  if (missing() || illegal()) {
    writeLines(3, {kElemError});
    clearParamFlags();
    return false;
  }
  return true;
}

// The element input. True when it ended with a command line, which waits to be matched.
bool elementLoop(int layer) {
  for (;;) {
    writeLines(2, {head(layer), "(x1,y1)"});
    IOLINES(1, 0);
    TOKENIZE();
    if (illegal()) return false;
    if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) {
      clearParamFlags();
      continue;
    }
    char c = ' ';
    TOKENCHAR(c, 1);
    if (isTrue(LFLETTER(c))) return true;
    if (DBDATA.NDB >= MAXDB) {
      dbLimitMessage();
      continue;
    }
    double p1[2] = {0.0, 0.0}, p2[2] = {0.0, 0.0};
    if (!readPoint(p1)) continue;
    writeLines(2, {head(layer), "(x2,y2)"});
    IOLINES(1, 0);
    TOKENIZE();
    // A bad second point drops the first one as well, and the loop asks for (x1,y1) again.
    if (!readPoint(p2)) continue;
    const cdouble z1(p1[0], p1[1]), z2(p2[0], p2[1]);
    // Skips a segment already stored in this layer without a message; the same ends in reverse
    // order count as the same doublet.
    if (isTrue(LFDBEXISTS(z1, z2, layer))) continue;
    if (dbStore(layer, z1, z2, g_in.order, g_in.overspec, g_in.control) == 0) continue;
    DBSETCHANGED(LTRUE);
    SOMARKNEW();
  }
}

// In local units the element runs from -1 to 1, and dbFarTerms divides by |Z|^2 - 1 for points
// beyond this radius, so a radius above 1 keeps that divisor positive. NaN fails the comparison
// and is refused.
bool farValid(double r) { return r > 1.0; }
bool tolValid(double t) { return t >= 0.0; }

}  // namespace

bool dbReadSetting(int& value, int lo, int hi, std::string_view what) {
  std::int32_t n = value;
  GETINT(n, 2);
  if (anyParamFlag()) return false;
  if (n < lo || n > hi) {
    writeLines(3, {"+++" + std::string(what) + " MUST LIE BETWEEN " + fmtI(lo, 2) + " AND " +
                   fmtI(hi, 2) + "; NOT CHANGED+++"});
    return false;
  }
  value = n;
  return true;
}

void DBSETCONTROL() { reconcile(); }

int dbInputOrder() { return g_in.order; }
int dbInputOverspec() { return g_in.overspec; }
int dbInputControl() { return g_in.control; }

void DOUBLET() {
  int layer = GETCURLAYER();
  clearParamFlags();
  bool pending = false;  // the current line waits to be matched
  for (;;) {
    const int command = menuNext(kMenu, pending, [layer] { menuBanner(layer); });
    DbData& d = DBDATA;
    switch (command) {
      case ORDE:
        if (!dbReadSetting(g_in.order, 1, MAXDBORDER, "THE ORDER")) break;
        g_in.orderGiven = true;
        reconcile();
        break;
      case OVER:
        if (!dbReadSetting(g_in.overspec, 1, MAXDBOVER, "THE OVERSPECIFICATION")) break;
        g_in.givenOverspec = g_in.overspec;
        g_in.overspecGiven = true;
        reconcile();
        break;
      case LAYE:
        layer = moduleLayerCommand(layer);
        break;
      case ELEM:
        pending = elementLoop(layer);
        break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_DOUBLET);
        SHOWTEXTFILE(1);
        break;
      case TOLE:
        realSetting(d.DBTOL, "TOLERANCE FOR DOUBLETS IS ", tolValid,
                    "+++THE TOLERANCE CANNOT BE NEGATIVE; NOT CHANGED+++");
        break;
      case FAR:
        realSetting(d.DBFARR, "DIMENSIONLESS DISTANCE TO FAR-FIELD ", farValid,
                    "+++THE FAR-FIELD DISTANCE MUST EXCEED 1; NOT CHANGED+++");
        break;
      // TERM sets the count reached at the far-field radius itself, and MINT is added to it. With
      // 200 terms and a radius of 2, a point at |Z| = 4 gets 200 * 3 / 15 = 40 terms plus the
      // minimum.
      case TERM:
        intSetting(d.DBTERMS, "NUMBER OF TERMS IN FAR-FIELD EXPANSION ");
        break;
      case MINT:
        intSetting(d.DBMINTERMS, "MINIMUM NUMBER OF TERMS IN FAR-FIELD EXPANSION ");
        break;
      case CONT:
        if (!dbReadSetting(g_in.givenControl, 1, MAXDBCP, "THE NUMBER OF CONTROLPOINTS")) break;
        // reconcile returns without writing control when the typed order and overspecification
        // multiply to this number, so it has to be set beforehand.
        g_in.control = g_in.givenControl;
        g_in.controlGiven = true;
        DBSETCONTROL();
        break;
      case RETU:
        // dbStore does not update the per-layer counts, so they are brought up to date on leaving.
        DBCOUNTLAYER();
        return;
      case RESE:
        // DBRESET leaves g_in alone: the order, overspecification and control points set so far
        // still hold for doublets entered after the reset.
        if (isTrue(LFSURE())) DBRESET();
        break;
      default:
        break;
    }
  }
}

}  // namespace core
