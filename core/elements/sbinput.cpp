#include "core/elements/sbinput.h"

#include <cstdint>
#include <string_view>

#include "core/elements/keywords.h"
#include "core/elements/module_state.h"
#include "core/elements/superblock.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::sbinput;

namespace {

using namespace keywords::sbinput;

const MenuSpec kMenu{"", "+++ ILLEGAL OR MISSING PARAMETERS IN SUPERBLOCK +++",
                     "+++ ILLEGAL COMMAND IN SUPERBLOCK +++", kTable, false};

// Live for the whole run; the model reset leaves them alone.
}  // namespace

namespace detail::sbinput {
bool g_firstEntry = true;
bool g_offState = false;
}  // namespace detail::sbinput

namespace {

void banner() {
  writeLines(2, {"\\\\\\  Module=SUPERBLOCK;             Level=1          Routine=INPUT  ///",
                 "<HELP><BWINDOW>[(X1,Y1,X2,Y2)/<WINDOW>]<XBOXES>(NX)<ON><OFF>",
                 "<DRAW>(<ON>/<OFF>)<SOLVE><TERMS>(N)<TOL>(TOLERANCE)<RETURN>"});
}

void showWindow() {
  const SbCom& s = SBCOM;
  writeLines(4, {"CURRENT BOX WINDOW: ", "X1,Y1= " + fmtE(s.SBX1, 13, 5) + fmtE(s.SBY1, 13, 5),
                 "X2,Y2= " + fmtE(s.SBX2, 13, 5) + fmtE(s.SBY2, 13, 5)});
}

void boxWindow() {
  SbCom& s = SBCOM;
  if (!tokenPresent(2)) {
    showWindow();
    return;
  }
  char c = ' ';
  TOKENCHAR(c, 2);
  if (isTrue(LFLETTER(c))) {
    int position = 0;
    KWMATCH(kWindowTable, 2, position);
    if (!illegal()) PLGETWIN(s.SBX1, s.SBY1, s.SBX2, s.SBY2);
    return;
  }
  if (!tokensFitSingle(2, 4)) return;  // the window stays as it was
  if (tokensBeyond(2, 4, kMaxCoordinate)) {  // corners are coordinates: bounded as points are
    setParamError();
    return;
  }
  float w[4] = {s.SBX1, s.SBY1, s.SBX2, s.SBY2};
  for (int k = 0; k < 4; ++k) GETREAL(w[k], k + 2);
  if (!finiteWindow(w[0], w[1], w[2], w[3])) {  // the window stays as it was
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  s.SBX1 = w[0];
  s.SBY1 = w[1];
  s.SBX2 = w[2];
  s.SBY2 = w[3];
  if (s.SBX2 - s.SBX1 <= 0.0f || s.SBY2 - s.SBY1 <= 0.0f)
    writeLines(3, {"+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++"});
}

void terms() {
  std::int32_t n = SBCOM.NTERMS;
  GETINT(n, 2);
  if (illegal()) return;  // nothing read: the terms stay
  if (n > MAXSBTERMS) {
    writeLines(3, {"+++THE NUMBER OF TERMS MUST BE LESS THAN " + fmtI(MAXSBTERMS + 1, 4) + ";",
                   "   IT HAS BEEN SET TO                    " + fmtI(MAXSBTERMS, 4) + " +++"});
    n = MAXSBTERMS;
  } else if (n < MINSBTERMS) {  // the far-field series needs its log term and constant
    writeLines(3, {"+++THE NUMBER OF TERMS MUST BE MORE THAN  " + fmtI(MINSBTERMS - 1, 4) + ";",
                   "   IT HAS BEEN SET TO                    " + fmtI(MINSBTERMS, 4) + " +++"});
    n = MINSBTERMS;
  }
  SBCOM.NTERMS = n;
}

// TOL value: above 0 (a length, held to a share of the box side), or a negative share of the
// plot window's diagonal down to -SBMAXTOLSHARE. Without boxes a length is checked when they
// are built; with boxes, a share is taken as its length at once (the box search adds the
// tolerance to every box) and the length is checked against their side.
void tolerance() {
  SbCom& s = SBCOM;
  float t = s.SBTOL;
  GETREAL(t, 2);
  if (illegal() || missing()) return;  // nothing read: the tolerance stays
  if (!(t > 0.0f ? t <= kMaxCoordinate : t < 0.0f && t >= -SBMAXTOLSHARE)) {
    writeLines(3, {"+++THE TOLERANCE MUST BE ABOVE 0, OR A SHARE OF THE WINDOW'S DIAGONAL",
                   "   FROM" + fmtE(-SBMAXTOLSHARE, 13, 5) + " TO 0; IT STAYS" +
                       fmtE(s.SBTOL, 13, 5) + "+++"});
    return;
  }
  if (s.NBOX > 0) {
    if (t < 0.0f) t = PLWINDIST(-t);
    if (!(t > 0.0f && t <= SBMAXTOLSHARE * s.SBSIDE)) {
      writeLines(3, {"+++THE TOLERANCE" + fmtE(t, 13, 5) + " IS NOT ABOVE 0 AND AT MOST" +
                         fmtE(SBMAXTOLSHARE * s.SBSIDE, 13, 5) + ",",
                     "   A THOUSANDTH OF A BOX SIDE; IT STAYS" + fmtE(s.SBTOL, 13, 5) + "+++"});
      return;
    }
  }
  s.SBTOL = t;
}

// The series of the grid and the present strengths, with the busy display.
void buildSeries() {
  SHOWGUIBUSY();
  SBSETUP();
  ENDGUIBUSY();
}

}  // namespace

void SUPERBLOCK() {
  SbCom& s = SBCOM;
  if (g_firstEntry) {
    PLGETWIN(s.SBX1, s.SBY1, s.SBX2, s.SBY2);
    g_firstEntry = false;
  }
  PARSERSTATE.LMISSING = LFALSE;
  PARSERSTATE.LILLEGAL = LFALSE;
  // SOLV built the series of the grid RETU builds again, and nothing changed since.
  bool seriesBuilt = false;
  for (;;) {
    menuStart(kMenu);
    banner();
    IOLINES(1, 0);
    TOKENIZE();
    int position = 0;
    KWMATCH(kTable, 1, position);
    if (illegal() || missing()) continue;
    if (isTrue(PARSERSTATE.LENDLINE)) {
      // An empty or comment line shows the window; STOP and function-key lines are taken.
      if (!tokenPresent(1)) showWindow();
      continue;
    }
    if (position != SOLV && position != RETU && position != HELP) seriesBuilt = false;
    switch (position) {
      case BWIN:
        boxWindow();
        break;
      case XBOX: {
        std::int32_t n = s.NXBOX;
        GETINT(n, 2);
        if (!illegal() && SBCOLUMNSOK(n)) s.NXBOX = n;  // a refused count keeps the old one
        break;
      }
      case HELP:
        LINEBUF.FILENAME.blank();
        LINEBUF.FILENAME.assign(HELP_SUPERBLOCK);
        SHOWTEXTFILE(1);
        break;
      case DRAW: {
        int p = 0;
        const LOGICAL on = LFONOFF(p, 2);
        if (!illegal()) s.SBDRAW = on;
        break;
      }
      case TOL:
        tolerance();
        break;
      case TERM:
        terms();
        break;
      case SOLV: {
        SHOWGUIBUSY();
        int error = 0;
        SBMAKEGRID(error);
        if (error == 0) SBSETUP();  // no series on a grid that was refused
        ENDGUIBUSY();
        seriesBuilt = error == 0;
        break;
      }
      case ON:
        g_offState = false;
        s.SBON = LTRUE;
        break;
      case OFF:
        g_offState = true;
        s.SBON = LFALSE;
        s.SBDRAW = LFALSE;
        break;
      case RETU: {
        if (g_offState) return;
        int error = 0;
        SBMAKEGRID(error);
        if (error != 0) break;
        // The grid switches superblocks on: series of another grid, or of none, would leave
        // out the far elements of every sum.
        if (!seriesBuilt) buildSeries();
        return;
      }
      default:
        break;
    }
  }
}

}  // namespace core
