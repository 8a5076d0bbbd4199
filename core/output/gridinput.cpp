/*
 * Runs the GRID command menu and the switch that ties the plot window to the GUI canvas. GRID
 * loops over a banner, a command line and a dispatch on its code; kind, title, window and
 * elevation commands only change stored settings, which a later computation works from. The loop
 * ends on RETU, on a computed grid, or when GRWRIT gets no unit for its file. Parser flags are
 * shared state: a helper that meets bad input returns with the flag still set, and the next menu
 * pass deals with it.
 */
#include "core/output/gridinput.h"

#include <string>

#include "core/elements/gridpoint.h"
#include "core/output/gridout.h"
#include "core/output/gridstore.h"
#include "core/output/keywords.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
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

namespace core {

GridInputState GRIDINPUT;

namespace {

using namespace keywords::gridinput;

constexpr MenuSpec kMenu{"grid#", "+++ILLEGAL OR MISSING PARAMETERS IN GRID+++",
                         "+++ILLEGAL COMMAND IN GRID+++", kTables[0]};

void banner() {
  writeLines(2, {"\\\\\\  Module=GRID                Level=1    Routine=INPUT      "
                 "       ///",
                 "<HEAD><POTENTIAL><PSI><LEAKAGE><SURFACE><ERLEAK>"
                 "<RRESISTIVITY><LRESISTIVITY>",
                 "<FHEAD><FWHEAD><DENSITY><GRID>(NX)<ELEVATION>(Z)"
                 "<MHEAD><ERHEAD>",
                 "<MRES><MFHEAD><SXDISCHARGE><SYDISCHARGE><SZDISCHARGE>",
                 "<TITLE><WINDOW>[X1,Y1,X2,Y2]<HELP><WRITE><SWRITE><AWRITE>"
                 "<RETURN>"});
}

// Reads a line and matches token 1 against both tables: the code (1..28), or 0 when a flag is
// set or the line holds nothing to act on.
int readCode() {
  // The three flags are cleared after tokenizing and before matching, so what the tests below see
  // comes from this line's first token and not from an earlier command.
  IOLINES(1, 0);
  TOKENIZE();
  PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = PARSERSTATE.LENDLINE = LFALSE;
  int position = 0;
  KWMATCH(kTables[0], 1, position);
  if (isTrue(PARSERSTATE.LENDLINE) || missing()) return 0;
  if (!illegal()) return position;
  // The first table's miss must be cleared here, otherwise the flag test after the second match
  // would reject a command that the second table does know.
  PARSERSTATE.LILLEGAL = LFALSE;
  KWMATCH(kTables[1], 1, position);
  if (anyParamFlag()) return 0;
  // Second-table positions continue after the first table's kWidth entries: position 3 there
  // becomes kWidth + 3, which has to agree with the numbering of Command.
  return position + kWidth;
}

// GRID n: true when a grid was computed. A missing or unreadable n computes nothing and leaves
// the parser's flag for the menu to report.
bool computeGrid(float* values, int& ld, int maxgrid, const GridFirstFunctions& first) {
  // A scale of zero or below counts as no window. This is tested before the count is read, so the
  // window message comes first even when n is bad too.
  if (GRIDWIN.PLSCALE <= 0.0f) {
    writeLines(3, {"+++MISSING WINDOW PARAMETERS+++"});
    return false;
  }
  const int n = TOKENINT(2);
  if (paramFlagsSet()) return false;
  GRCOMPUTE(values, ld, maxgrid, first, n);
  return true;
}

void titleDialogue() {
  writeLines(3, {"ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS",
                 "PRESS ENTER FOR DISPLAY OF CURRENT TITLE"});
  IOLINES(1, 1);
  // Trailing blanks do not count, so a line of blanks shows the current title instead of erasing
  // it.
  const int n = static_cast<int>(LINEBUF.LINE.lenTrim());
  if (n == 0) {
    SHOWTITLE(1);
    return;
  }
  if (n > 16)
    writeLines(2, {"++++TITLE MUST BE LESS THAN 17 CHARACTERS; HAS BEEN TRUNCATED"
                   "+++"});
  // At most 16 characters are stored: a line of 20 gives the warning and keeps its first 16, while
  // one of exactly 16 passes silently.
  PUTTITLE(LINEBUF.LINE.view(), n > 16 ? 16 : n);
}

void elevation() {
  if (!tokenPresent(2)) {
    float z = 0.0f;
    LOGICAL top = LFALSE, base = LFALSE;
    std::string line;
    if (!isTrue(GRGETELEV(z, top, base)))
      line = "ELEVATION FOR GRID IS NOT SET";
    else if (isTrue(top))
      line = "ELEVATION FOR GRID IS SET TO THE TOP OF THE LAYER";
    else if (isTrue(base))
      line = "ELEVATION FOR GRID IS SET TO THE BASE OF THE LAYER";
    else
      line = "ELEVATION FOR GRID IS SET TO:" + fmtE(z, 13, 5);
    writeLines(4, {line});
    return;
  }
  // The first letter alone decides how the token is read: T or B in either case goes to the
  // keyword table, anything else must be a real number. The early return above guarantees that a
  // token exists here.
  const char c = tokenText(2)[0];
  if (c == 'T' || c == 't' || c == 'B' || c == 'b') {
    int position = 0;
    KWMATCH(kElevationTable, 2, position);
    if (illegal()) return;
    // TOP passes (0, true, false) and BASE (0, false, true); the zero is only a filler beside the
    // flags.
    GRSETELEV(0.0f, LF(position == elevationword::TOP), LF(position == elevationword::BASE));
    return;
  }
  float z = 0.0f;
  GETREAL(z, 2);
  // An unreadable number leaves the previous elevation setting in force.
  if (illegal()) return;
  GRSETELEV(z, LFALSE, LFALSE);
}

}  // namespace

void GRID(float* values, int& ld, int maxgrid, GridPointFunction grhead, GridPointFunction grpote,
          GridPointFunction grpsi, GridPointFunction grsurf, GridPointFunction grbott,
          GridPointFunction grleak, GridPointFunction grrres, GridPointFunction grlres,
          GridPointFunction grfhea) {
  const GridFirstFunctions first{grhead, grpote, grpsi,  grsurf, grbott,
                                 grleak, grrres, grlres, grfhea};
  // The grid writers find node (i, j) at i + j * ld, so ld has to equal the row length of the
  // stored grid: with ld 20, node (3, 2) is element 43.
  ld = GRIDWIN.NX;
  // When the computation is refused, control falls into the menu instead of returning to the
  // caller.
  if (tokenPresent(2) && computeGrid(values, ld, maxgrid, first)) return;
  for (;;) {
    menuStart(kMenu);
    banner();
    switch (static_cast<Command>(readCode())) {
      case Command::TITL: titleDialogue(); break;
      case Command::HEAD: GRSETKIND(GRKIND_HEAD); break;
      case Command::POTE: GRSETKIND(GRKIND_POTE); break;
      case Command::PSI: GRSETKIND(GRKIND_PSI); break;
      case Command::SURF: GRSETKIND(GRKIND_SURF); break;
      case Command::BOTT: GRSETKIND(GRKIND_BOTT); break;
      case Command::WIND: PLWINDOW(); break;
      case Command::GRID:
        if (computeGrid(values, ld, maxgrid, first)) return;
        break;
      case Command::HELP:
        LINEBUF.FILENAME.blank();
        LINEBUF.FILENAME.assign(HELP_GRID);
        SHOWTEXTFILE(1);
        break;
      case Command::WRIT:
        // False means no temporary unit was available, and the module ends; a missing grid or a
        // file that was not created returns true and keeps the menu running.
        if (!GRWRIT(values, ld)) return;
        break;
      case Command::SWRI: GRSWRI(values, ld); break;
      case Command::LEAK: GRSETKIND(GRKIND_LEAK); break;
      case Command::RRES: GRSETKIND(GRKIND_RRES); break;
      case Command::LRES: GRSETKIND(GRKIND_LRES); break;
      case Command::FHEA: GRSETKIND(GRKIND_FHEA); break;
      case Command::DENS: GRSETKIND(GRKIND_DENS); break;
      case Command::FWHE: GRSETKIND(GRKIND_FWHE); break;
      case Command::ELEV: elevation(); break;
      case Command::ERLE: GRSETKIND(GRKIND_ERLE); break;
      case Command::MHEA: GRSETKIND(GRKIND_MHEA); break;
      case Command::ERHE: GRSETKIND(GRKIND_ERHE); break;
      case Command::SXDI: GRSETKIND(GRKIND_SXDI); break;
      case Command::SYDI: GRSETKIND(GRKIND_SYDI); break;
      case Command::SZDI: GRSETKIND(GRKIND_SZDI); break;
      case Command::MRES: GRSETKIND(GRKIND_MRES); break;
      case Command::MFHE: GRSETKIND(GRKIND_MFHE); break;
      case Command::AWRI: GRAWRI(values, ld); break;
      case Command::RETU: return;
      // Code 0, an empty or unusable line, ends up here and simply starts the next pass.
      default: break;
    }
  }
}

void GRSYNCWIN(LOGICAL on) {
  // ON is handled ahead of the flag test, so it takes effect even while a parser flag is set; only
  // OFF can be ignored.
  if (isTrue(on)) {
    GRIDINPUT.LFITWINDOW = LTRUE;
    GETGUIWINDOW();
    writeLines(4, {"ORVIK WINDOW WILL BE SYNCRONIZED TO FIT GUI CANVAS"});
    return;
  }
  if (paramFlagsSet()) return;
  GRIDINPUT.LFITWINDOW = LFALSE;
  writeLines(4, {"ORVIK WINDOW WILL REMAIN FIXED (IT WILL NOT BE FIT TO GUI CAN"
                 "VAS)"});
}

LOGICAL LFPLFITWINDOW() { return GRIDINPUT.LFITWINDOW; }

}  // namespace core
