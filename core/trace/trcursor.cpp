// The cursor loop of a trace run: banner, one line, the command and its point.
#include <string>

#include "core/elements/superposition.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"
#include "core/trace/trdata.h"
#include "core/trace/trinput.h"

namespace core {

// Kept between commands: the marker, the last starting point and elevation, the fan's line count,
// and the open discharge polyline with its running sum.
TrCursor TRCURSOR;

namespace {

constexpr std::string_view kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++";
constexpr std::string_view kIllegal = "+++ ILLEGAL COMMAND IN TRACE +++";

bool replaying() { return isTrue(LFGUIREPLAY()); }
bool cursorOn() { return isTrue(TRDATA.LCURSOR); }

// Commands that act without a point.
bool needsPoint(int code) {
  using enum keywords::trcursor::Command;
  // Consulted only with the cursor on. A new command that works without a point has to be listed
  // here, or it is refused until a point has been picked in the GUI.
  switch (static_cast<keywords::trcursor::Command>(code)) {
    case CONT: case MENU: case TOL: case COMM: case LAYE: case MARK: case LKUP: case CURS:
    case HELP: case CLEA: case RETU:
      return false;
    default:
      return true;
  }
}

void banner() {
  const bool on = cursorOn();
  // The section view has a banner of its own, so this one serves the plan view only.
  if (isTrue(SECTDATA.LTRACESECT)) {
    trSectBanner();
    return;
  }
  const std::string layer = fmtI(TRRUN.LAYER, 4);
  writeLines(2,
             {on ? "\\\\\\  Module=TRACE; Layer=" + layer +
                       "   Level=1    Routine=CURSOR INPUT      ///"
                 : "\\\\\\  Module=TRACE (CURSOR OFF);   Layer=" + layer +
                       "    Routine=INPUT        ///",
              "<LAYER>(NR)<HEAD><POTENTIAL><DISCHARGE><LEAK><ERLEAK><LKUP>(<ON>/<OFF>)",
              "<PERM><THICKNESS><MHEAD><MFHEAD><ERHEAD><RRES><LRES><MRES><BASE><SURF>",
              "<TRACE>[ELEV]<SECTION><WGENERATE>(# LINES)[ELEV]<CURSOR>(<ON>/<OFF>)",
              "<COOR><NDIS>[ACC,MAX NR POINTS]<ENDDIS>[ACC, MAX NR POINTS]<CLEAR>",
              "<MARKER>(<ON>/<OFF>)<TOL>[TOL]<MENU><COMMAND><RETURN><HELP>"});
}

// Cursor on: token 1 names the command; the point comes from the GUI's results tool.
bool fromTool(int& code) {
  code = TRKWCURSOR();
  // A flag raised while matching the keyword ends the command here; the loop reports it at the
  // start of its next pass.
  if (anyParamFlag()) return false;
  if (!needsPoint(code)) return true;
  if (!isTrue(LFGUIHASPOINT())) {
    writeLines(3, {"+++ THIS COMMAND REQUIRES A VALID POINT. PLEASE SELECT",
                   "A RESULTS TOOL AND USE IT TO CLICK ON A POINT +++"});
    return false;
  }
  float p[2];
  GETGUIPOINT(p);
  TRRUN.XC = p[0];
  TRRUN.YC = p[1];
  // The window test uses the single-precision pair as it came from the GUI, before commandPoint
  // turns a section coordinate into an elevation.
  if (!isTrue(LFPLINWIN(p))) {
    writeLines(3, {"+++ THE POINT MUST BE INSIDE THE WINDOW. PLEASE USE",
                   "A RESULTS TOOL TO SELECT A NEW POINT +++"});
    return false;
  }
  return true;
}

// Cursor off: the keyword anywhere on the line, at token 1 or after a typed point (token 3); a
// line of two numbers only moves the point.
bool typed(int& code) {
  TrRun& r = TRRUN;
  int found = 0, position = 0, count = 0;
  KWSEARCH(keywords::trcursor::kTables[0], found, position, count);
  if (isTrue(PARSERSTATE.LENDLINE)) return false;
  // Command numbers run on over the two keyword tables: position 3 in the first is code 3,
  // position 3 in the second is code 23.
  code = position;
  if (found == 0) {
    // The failed search in the first table may have raised flags; they are cleared so that the
    // second search is judged by itself.
    PARSERSTATE.LILLEGAL = PARSERSTATE.LMISSING = LFALSE;
    KWSEARCH(keywords::trcursor::kTables[1], found, position, count);
    if (isTrue(PARSERSTATE.LENDLINE)) return false;
    code = position + 20;
  }
  if (found == 0) {
    // Not finding a keyword is no error yet, because a line of exactly two tokens may be a new
    // point. With any other count the line is illegal.
    PARSERSTATE.LILLEGAL = PARSERSTATE.LMISSING = LFALSE;
    if (count != 2) {
      PARSERSTATE.LILLEGAL = LTRUE;
      return false;
    }
    double pair[2];
    GETDBLE2(pair, 1);
    if (anyParamFlag()) return false;
    r.XC = pair[0];
    r.YC = pair[1];
    // The point has been moved and there is no command to run, so the loop simply reads the next
    // line, without a message.
    return false;
  }
  // Keyword first: the command uses the current point, and its parameters start at token 2, as the
  // loop has set IPARAM.
  if (found == 1) return true;
  if (found != 3) {
    PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LTRUE;
    return false;
  }
  // Preset with the current point before the typed pair is read. The new values reach TRRUN only
  // when no flag was raised, so a bad line leaves the point where it was.
  double pair[2] = {r.XC, r.YC};
  GETDBLE2KEEP(pair, 1);
  if (anyParamFlag()) return false;
  r.XC = pair[0];
  r.YC = pair[1];
  // With "100 200 TRACE 15" the keyword is token 3, so its first parameter, 15, is token 4.
  TRCURSOR.IPARAM = 4;
  return true;
}

// The point a command uses. The current point stays in view coordinates; in the section view
// the copy's vertical coordinate becomes an elevation, once per command.
cdouble commandPoint() {
  const TrRun& r = TRRUN;
  if (!isTrue(SECTDATA.LTRACESECT)) return {r.XC, r.YC};
  // The section view's point is the view's own, in single precision.
  cfloat p(static_cast<float>(r.XC), static_cast<float>(r.YC));
  const float vfac = SECTDATA.VFAC;
  // With VFAC 10, a view height of 250 becomes elevation 25. Only the copy is divided; dividing
  // TRRUN.YC itself would shrink the point again at every command. A factor of 0 leaves the height
  // as it is.
  if (vfac != 0.0f) p.imag(p.imag() / vfac);
  return {p.real(), p.imag()};
}

}  // namespace

TrExit TRCURSORMENU(const TrWork& w, bool resume) {
  TrRun& r = TRRUN;
  TrCursor& c = TRCURSOR;
  for (bool first = true;; first = false) {
    // When resuming, the first pass skips the GUI messages and the flag report; later passes do
    // both.
    if (!(first && resume)) {
      if (!replaying()) {
        SETGUIINTRACE(LTRUE);
        SENDGUIMENUPATH("", 0);
      }
      reportFlags(kMissing, kIllegal);
    }
    // Taken afresh in each pass, so a layer change has to go through SETLAYER to last beyond the
    // current command.
    r.LAYER = GETCURLAYER();
    PLSETPEN(2);
    PLSETLTYPE(2);
    BEGINGUITRACELINES(2);
    if (isTrue(c.LMARKER)) TRMARKER(2, c.MARKPT);
    ENDGUITRACELINES();
    if (isTrue(PARSERSTATE.LENDLINE)) {
      // An empty line brings the banner back. The flag is cleared here so that it cannot be
      // mistaken for the result of the next read.
      c.LBANNER = LTRUE;
      PARSERSTATE.LENDLINE = LFALSE;
    }
    if (!replaying() && isTrue(c.LBANNER)) banner();
    c.LBANNER = LFALSE;
    // Default for a line that begins with its keyword; typed() raises it to 4 when a point comes
    // first.
    c.IPARAM = 2;
    SETTIMER4(r.TPATH);
    LINEBUF.LINE.blank();
    // Reading the line can itself start or end a replay. The state is taken on both sides of the
    // read, and a change leaves the loop before the line is interpreted.
    const bool before = replaying();
    IOLINES(1, 1);
    const bool after = replaying();
    if (isTrue(r.LSECTRETURN)) {
      // The request is used up here whether or not it leads to a return, so it acts only once.
      r.LSECTRETURN = LFALSE;
      if (after) return TrExit::Return;
    }
    if (before != after) return TrExit::Return;
    TOKENIZE();
    if (isTrue(PARSERSTATE.LENDLINE)) continue;
    int code = 0;
    // A false result covers bad input as well as a line that only moved the point; either way no
    // command runs and the loop goes on.
    if (!(cursorOn() ? fromTool(code) : typed(code))) continue;
    TrExit exit = TrExit::EndRun;
    if (trCursorCommand(code, commandPoint(), w, exit)) return exit;
  }
}

int TRKWCURSOR() {
  return matchTables(keywords::trcursor::kTables, keywords::trcursor::kWidth);
}

}  // namespace core
