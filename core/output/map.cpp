/*
 * Holds the map typed in by the user, draws it over the layout and moves it to and from a file.
 * MAP reads commands in a loop and hands curve and point input to pointEntry, which appends to the
 * shared block MPCOM. Coordinates lie in one array without separators. The signed counts in ITEMS
 * alone tell where an item ends and whether it is a curve, so both must change together. MPPLOT
 * and MPIO depend on that agreement, and a read is checked for it in STAGED before MPCOM is
 * touched.
 */
#include "core/output/map.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/output/keywords.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/readers.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"

namespace core {

MpCom MPCOM{};

namespace {

using namespace keywords::map;

constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN MAP+++";

// A map being read, filed here first so that a bad file leaves the map as it was; MPIO alone.
MpCom STAGED{};

void takeWorldWindow() {
  const GridWin& w = GRIDWIN;
  MPCOM.WINDOW[0] = w.X1;
  MPCOM.WINDOW[1] = w.Y1;
  MPCOM.WINDOW[2] = w.X2;
  MPCOM.WINDOW[3] = w.Y2;
}

void itemLimitMessage() {
  writeLines(3, {"+++MAXIMUM NUMBER OF ITEMS (=CURVES + POINT SERIES) EXCEEDED;",
                 "THE MAXIMUM IS " + fmtI(MPMAXITEMS, 6) + "+++"});
}

void coordLimitMessage() {
  writeLines(3, {"+++MAXIMUM NUMBER OF COORDINATE PAIRS EXCEEDED, THE MAXIMUM IS",
                 fmtI(MPMAXPOINTS, 6) + "+++"});
}

// Counts read from a file: within the tables, and the items own exactly the coordinates.
bool countsFit(const MpCom& m) {
  if (m.NCOORD > MPMAXCOORD) coordLimitMessage();
  if (m.NITEMS > MPMAXITEMS) itemLimitMessage();
  // The sum is taken in 64 bits because two large counts from a bad file could overflow 32 bits
  // and wrap to a matching value.
  return m.NCOORD >= 0 && m.NCOORD <= MPMAXCOORD && m.NITEMS >= 0 && m.NITEMS <= MPMAXITEMS &&
         m.NCURVES >= 0 && m.NPOINTSERIES >= 0 &&
         static_cast<std::int64_t>(m.NCURVES) + m.NPOINTSERIES == m.NITEMS;
}

bool itemsFit(const MpCom& m) {
  std::int64_t values = 0;
  // Each point owns two values whatever the sign of its item: items 3 and -2 need 6 + 4 = 10
  // coordinates. Widening before taking the absolute value keeps the most negative 32-bit count
  // from overflowing.
  for (int k = 0; k < m.NITEMS; ++k) values += 2 * std::llabs(static_cast<long long>(m.ITEMS[k]));
  return values == m.NCOORD;
}

// Coordinates read from a file lie within the bound of the point entry that gave them.
bool coordsFit(const MpCom& m) {
  // The negated comparison also refuses NaN, which a plain test for "greater than" would let
  // through.
  for (int k = 0; k < m.NCOORD; ++k)
    if (!(std::fabs(m.COORD[k]) <= kMaxCoordinate)) return false;
  return true;
}

// Point entry of a curve or a point series. True when the entry ended on a line that is the next
// command (already tokenized), false when it ended on a full table.
bool pointEntry(bool curve) {
  MpCom& m = MPCOM;
  if (m.NITEMS >= MPMAXITEMS) {
    itemLimitMessage();
    return false;
  }
  // The item is counted before its first point arrives. A command typed straight away therefore
  // leaves an item of zero points, which MPPLOT passes over.
  const int item = m.NITEMS++;
  m.ITEMS[item] = 0;
  if (curve)
    ++m.NCURVES;
  else
    ++m.NPOINTSERIES;
  const std::string_view banner =
      curve ? "\\\\\\  Module=MAP                 Level=1    Routine=INPUT CURVE       ///"
            : "\\\\\\  Module=MAP                 Level=1    Routine=INPUT POINTS      ///";
  for (;;) {
    writeLines(2, {banner, "(X,Y)"});
    IOLINES(1, 0);
    TOKENIZE();
    char first = ' ';
    TOKENCHAR(first, 1);
    // A leading letter cannot start a number, so the line is taken as the next command. Its tokens
    // stay in place for MAP to match.
    if (isTrue(LFLETTER(first))) {
      clearParamFlags();
      return true;
    }
    float pair[2];
    const bool fits = tokensFitSingle(1, 2);
    GETREAL2(pair, 1);
    const bool unreadable = !fits || (isTrue(PARSERSTATE.LILLEGAL) && !isTrue(PARSERSTATE.LMISSING));
    clearParamFlags();
    if (unreadable) {
      writeLines(3, {kIllegal});
      continue;
    }
    // The pair must fit as a whole: at 19998 stored values one more point fits, at 20000 the entry
    // ends. The points stored so far remain in the map.
    if (m.NCOORD + 2 > MPMAXCOORD) {
      coordLimitMessage();
      return false;
    }
    m.COORD[m.NCOORD] = pair[0];
    m.COORD[m.NCOORD + 1] = pair[1];
    m.NCOORD += 2;
    // The sign carries the kind of item: three points of a curve count up to 3, two points of a
    // series count down to -2.
    m.ITEMS[item] += curve ? 1 : -1;
  }
}

// SAVE and READ: the map file on a temporary unit, returned on every way out.
void transfer(int mode) {
  const bool save = mode == BIN_WRITE;
  TempUnit temp(FILE_BINARY);
  if (!temp.ok()) return;
  int status = 0;
  if (save)
    CRFILEDIR(temp.unit(), FILE_BINARY, status, PREFIX_SAVE);
  else
    OPFILUDIR(temp.unit(), FILE_BINARY, status, PREFIX_READ);
  if (status != 0) return;
  // The three calls share one status with no test between them. MPIO itself reads nothing when the
  // start has already failed.
  IOBINSTART(mode, temp.unit(), status);
  MPIO(mode, temp.unit(), status);
  IOBINFINISH(mode, temp.unit(), status);
  // A file that does not close cleanly was not saved (its one error line says so).
  if (save) {
    FINISHFILE(temp.unit(), status);
    return;
  }
  temp.release();
  // This also covers MPBADFILE, so a file with too many items first gets the limit message and
  // then this line.
  if (status != 0) writeLines(3, {"+++I/O ERROR IN READING MAP+++"});
}

void showMapWindow() {
  std::string line = "X1,Y1,X2,Y2=";
  for (float v : MPCOM.WINDOW) line += fmtE0(v, 14, 6);
  writeLines(2, {line});
}

void resetMap() {
  MpCom& m = MPCOM;
  m.LPLOT = LFALSE;
  // Setting the counts to zero is enough to drop the coordinates, since COORD is read only up to
  // NCOORD. The map window is not changed here; MPRESET clears it separately.
  m.NCOORD = m.NCURVES = m.NPOINTSERIES = m.NITEMS = 0;
  for (std::int32_t& item : m.ITEMS) item = 0;
}

// Token 1 of the current line against the command table; 0 for a bad or empty line.
int matchCommand() { return menuRematch(kTable); }

}  // namespace

void MAP() {
  const MenuSpec menu{"map#", "+++ILLEGAL OR MISSING PARAMETERS IN MAP+++", kIllegal, kTable};
  // Entering the module overwrites the map window with the current plot window, so a window that
  // came from a map file lasts only until the next entry or WIND command.
  takeWorldWindow();
  clearParamFlags();
  bool lineWaiting = false;  // point entry ended on a command line
  for (;;) {
    int code = 0;
    if (lineWaiting) {
      lineWaiting = false;
      // The waiting line is already tokenized. Going through menuPass here would prompt for a new
      // line and lose the command that ended the point entry.
      code = matchCommand();
    } else {
      code = menuPass(menu, [] {
        writeLines(2, {"\\\\\\  Module=MAP                 Level=1    Routine=INPUT             ///",
                       "<CURVE><POINT><WINDOW>(X1,Y1,X2,Y2)<PLOT>(ON/OFF)<HELP><SWITCH><MAXIMUM>",
                       "<MAPWINDOW><READ><SAVE><RESET><RETURN>"});
      });
    }
    switch (code) {
      case CURV: lineWaiting = pointEntry(true); break;
      case POIN: lineWaiting = pointEntry(false); break;
      case HELP:
        LINEBUF.FILENAME = HELP_MAP;
        SHOWTEXTFILE(1);
        break;
      case SWIT: SWITCH(); break;
      case SAVE: transfer(BIN_WRITE); break;
      case READ: transfer(BIN_READ); break;
      case PLOT: {
        int position = 0;
        KWMATCH(keywords::onoff::kTable, 2, position);
        const ParserState& p = PARSERSTATE;
        // A missing or unknown word after PLOT leaves the switch as it was.
        if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL)) break;
        MPCOM.LPLOT = position == keywords::onoff::ON ? LTRUE : LFALSE;
        break;
      }
      case WIND:
        PLWINDOW();
        // The copy is taken after PLWINDOW whether or not it accepted the input, so a refused
        // window simply copies the one still in force.
        takeWorldWindow();
        break;
      case MAPW: showMapWindow(); break;
      case RETU: return;
      case RESE: resetMap(); break;
      case MAXI:
        writeLines(4, {"MAXIMUM NUMBER OF COORDINATES: " + fmtI(MPMAXPOINTS, 8),
                       "MAXIMUM NUMBER OF ITEMS      : " + fmtI(MPMAXITEMS, 8)});
        break;
      default: break;
    }
  }
}

void MPPLOT() {
  const MpCom& m = MPCOM;
  if (!isTrue(m.LPLOT) || m.NITEMS <= 0) return;
  // PLSCALE is 0 until a window with positive base and height has been accepted, so this stops a
  // plot without a usable window.
  if (!(GRIDWIN.PLSCALE > 0.0f)) {
    writeLines(3, {"+++MISSING WINDOW PARAMETERS IN MAP PLOT+++"});
    return;
  }
  PLSETLTYPE(4);
  PLSETPEN(4);
  PLSETMSIZE(2);
  PLSETMARK(2);
  int pos = 0;
  for (int k = 0; k < m.NITEMS; ++k) {
    const bool curve = m.ITEMS[k] > 0;
    const int n = std::abs(m.ITEMS[k]);
    // The position runs on across items, so item k starts where item k-1 ended. With items 3 and
    // -2, the curve takes positions 0, 2 and 4 and the series takes 6 and 8. The bound on NCOORD
    // keeps the walk inside the stored values.
    for (int j = 0; j < n && pos + 2 <= m.NCOORD; ++j, pos += 2) {
      // The first point of a curve moves the pen, which keeps it from being joined to the previous
      // item.
      const int mode = !curve ? PLMARK : (j == 0 ? PLMOVE : PLDRAW);
      PLMOVEDRAW(&m.COORD[pos], mode);
    }
  }
}

void MPRESET() {
  MPCOM.WINDOW[0] = MPCOM.WINDOW[1] = MPCOM.WINDOW[2] = MPCOM.WINDOW[3] = 0.0f;
  resetMap();
}

void MPIO(int mode, int unit, int& status) {
  if (mode == BIN_WRITE) {
    MpCom& m = MPCOM;
    std::int32_t counts[4] = {m.NCOORD, m.NCURVES, m.NPOINTSERIES, m.NITEMS};
    IOBIN4A(m.WINDOW, 4, unit, mode, status);
    IOBIN4B(counts, 4, unit, mode, status);
    IOBIN4C(m.COORD, m.NCOORD, unit, mode, status);
    IOBIN4D(m.ITEMS, m.NITEMS, unit, mode, status);
    return;
  }
  if (mode != BIN_READ || status != 0) return;
  MpCom& s = STAGED;
  std::int32_t counts[4] = {0, 0, 0, 0};
  IOBIN4A(s.WINDOW, 4, unit, mode, status);
  IOBIN4B(counts, 4, unit, mode, status);
  // The counts mean nothing after a failed read, so they are not looked at.
  if (status != 0) return;
  s.NCOORD = counts[0];
  s.NCURVES = counts[1];
  s.NPOINTSERIES = counts[2];
  s.NITEMS = counts[3];
  // This check must come before the arrays are read, because the counts are the lengths of those
  // reads and a larger one would run past the tables.
  if (!countsFit(s) || !finiteWindow(s.WINDOW[0], s.WINDOW[1], s.WINDOW[2], s.WINDOW[3])) {
    status = MPBADFILE;
    return;
  }
  IOBIN4C(s.COORD, s.NCOORD, unit, mode, status);
  IOBIN4D(s.ITEMS, s.NITEMS, unit, mode, status);
  if (status != 0) return;
  if (!itemsFit(s) || !coordsFit(s)) {
    status = MPBADFILE;
    return;
  }
  // Everything has been read and checked, so from here on nothing can fail and leave a
  // half-replaced map. LPLOT keeps its setting because the file does not hold it.
  MpCom& m = MPCOM;
  for (int k = 0; k < 4; ++k) m.WINDOW[k] = s.WINDOW[k];
  m.NCOORD = s.NCOORD;
  m.NCURVES = s.NCURVES;
  m.NPOINTSERIES = s.NPOINTSERIES;
  m.NITEMS = s.NITEMS;
  for (int k = 0; k < s.NCOORD; ++k) m.COORD[k] = s.COORD[k];
  for (int k = 0; k < MPMAXITEMS; ++k) m.ITEMS[k] = k < s.NITEMS ? s.ITEMS[k] : 0;
}

}  // namespace core
