/*
 * Runs a menu loop that edits the plot settings held in PLOTCOM. Each pass reports the flags left
 * by the command before it, prints the banner, reads one line and dispatches on its first token.
 * The handlers take their arguments from tokens 2 and 3 and signal missing or unreadable ones
 * through the shared parameter flags, so such input leaves the setting alone. RETU is the one
 * command that leaves the loop, and it first copies the device name and format word into the
 * device record.
 */
#include "core/output/pset.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/output/device.h"
#include "core/output/keywords.h"
#include "core/output/pens.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/files.h"
#include "core/shell/keywords.h"
#include "core/shell/lines.h"
#include "core/shell/linebuf.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

using namespace keywords::pset;

constexpr int kPalettes = 4;
// Triplets (red, green, blue) of device colour values 1, 2 and 3 for each palette.
constexpr std::int32_t kPaletteTriplets[kPalettes][9] = {
    {600, 600, 0, 600, 0, 0, 0, 600, 0},
    {1000, 1000, 400, 1000, 400, 400, 400, 1000, 400},
    {600, 600, 600, 600, 0, 600, 0, 600, 600},
    {1000, 1000, 1000, 1000, 400, 1000, 400, 1000, 1000}};

void message(std::string_view text) { writeLines(2, {text}); }
void warning(std::string_view text) { writeLines(3, {text}); }
void notSupported() { message("+++THIS COMMAND IS NO LONGER SUPPORTED+++"); }
void onlyCodes(int count) { warning("+++ONLY " + fmtI(count, 4) + " CODES SUPPORTED+++"); }
void maxTypes(int max) { warning("+++MAX NUMBER OF TYPES (=" + std::to_string(max) + ") EXCEEDED+++"); }

// Table numbers are one-based, so entry i sits at index i - 1.
bool inTable(int i) { return i >= 1 && i <= NPENTAB; }

// Token 2 as ON (true) or OFF (false); false with the flags set when it is neither.
bool onOff(bool& value) {
  int position = 0;
  KWMATCH(keywords::onoff::kTable, 2, position);
  // On a bad token value keeps what the caller put there, and the flags stay up for the report on
  // the next pass of DRAWSET.
  if (anyParamFlag()) return false;
  value = position == keywords::onoff::ON;
  return true;
}

void setSwitch(LOGICAL& sw) {
  bool on = false;
  if (onOff(on)) sw = LF(on);
}

// Reads table number i and value v from tokens 2 and 3; false when either is missing or bad.
bool readPair(std::int32_t& i, std::int32_t& v) {
  i = TOKENINT(2);
  v = TOKENINT(3);
  // The flags are tested after both reads, so i and v may have been overwritten even when this
  // returns false.
  return !missing() && !illegal();
}

// LDTY, LCTY and PMTY: warnings past the device's count or the largest value; the entry is set
// unless the number or the value lies outside 1..10.
void setTableEntry(std::int32_t (&table)[NPENTAB], int count, int maxValue) {
  std::int32_t i = 0, v = 0;
  if (!readPair(i, v)) return;
  const bool goodIndex = inTable(i);
  const bool goodValue = inTable(v);
  // Passing the device's count is only a warning: with count 5, entry 7 is still stored after the
  // message, while entry 11 gives the message and stores nothing.
  if (i > count || !goodIndex) onlyCodes(count);
  if (v > maxValue || !goodValue) maxTypes(maxValue);
  if (goodIndex && goodValue) table[i - 1] = v;
}

// Token 2 picks the marker entry and token 3 a height number. The entry receives the height
// itself, not its number, and unlike in setTableEntry an entry past the device's count is refused.
void markerHeight() {
  PlotCom& p = PLOTCOM;
  std::int32_t i = 0, h = 0;
  if (!readPair(i, h)) return;
  if (i < 1 || i > p.NMSTAB)
    onlyCodes(p.NMSTAB);
  else if (h >= 1 && h <= NMARKHEIGHTS)
    p.MSTAB[i - 1] = p.MHEIGHT[h - 1];
  else
    warning("+++ONLY 5 SIZES SUPPORTED+++");
}

void palette() {
  PlotCom& p = PLOTCOM;
  std::int32_t code = p.PALETTE;
  GETINT(code, 2);
  if (missing()) {  // no token: the last code
    // A bare PALE is valid, so both flags are cleared; the current palette is then loaded again
    // and colour switched on.
    PARSERSTATE.LMISSING = LFALSE;
    PARSERSTATE.LILLEGAL = LFALSE;
    code = p.PALETTE;
  } else if (illegal()) {
    return;
  }
  if (code < 1) {
    onlyCodes(kPalettes);
    return;
  }
  // Too high a code is lowered without a message, so 9 selects palette 4, whereas 0 is refused
  // above with a warning.
  if (code > kPalettes) code = kPalettes;
  p.PALETTE = code;
  // DVREC_TRIPLETS is a one-based position, hence the - 1. Code 2 copies row 1 of the table, so
  // the first three words become 1000, 1000, 400.
  for (int k = 0; k < 9; ++k) p.DEVREC[DVREC_TRIPLETS - 1 + k] = kPaletteTriplets[code - 1][k];
  p.LPALETTE = LTRUE;
  p.LCOLOR = LTRUE;
}

void textArea() {
  PlotCom& p = PLOTCOM;
  bool on = false;
  if (!onOff(on)) return;
  if (!on) {
    p.LTEXT = LFALSE;
    return;
  }
  // Text is switched on before the line count is looked at: with no count, or an unreadable one,
  // it stays on with the previous number of lines.
  p.LTEXT = LTRUE;
  if (!tokenPresent(3)) return;
  std::int32_t n = TOKENINT(3);
  if (illegal()) return;
  if (n > MAXTEXTLINES) {
    warning("+++MAX NUMBER OF LINES (= " + fmtI(MAXTEXTLINES, 2) + ") EXCEEDED; RESET TO MAX+++");
    n = MAXTEXTLINES;
  }
  p.NTEXTLINES = n;
}

// Names must fill eight characters, because returnToCaller indexes all eight; this is why "DISPLAY
// " ends in a blank.
void deviceName(std::string_view name) { PLOTCOM.DEVNAME = name; }

// RETU: names and format word into the device record.
void returnToCaller() {
  PlotCom& p = PLOTCOM;
  constexpr std::string_view kSecond = "DISPLAY2";
  // The device record holds one character code per word.
  for (int k = 0; k < 8; ++k) {
    p.DEVREC[DVREC_NAME - 1 + k] = static_cast<unsigned char>(p.DEVNAME[static_cast<std::size_t>(k)]);
    p.DEVREC[DVREC_NAME2 - 1 + k] = static_cast<unsigned char>(kSecond[static_cast<std::size_t>(k)]);
  }
  p.DEVREC[DVREC_FORMAT - 1] = isTrue(p.LLONG) ? 1 : 3;
}

void banner() {
  std::string first = "\\\\\\  ROUTINE SET PLOT MODE";
  first.resize(62, ' ');
  first += "       ///";
  writeLines(2, {first,
                 "<COLOR><BW><SINGLE><TEXT>(<ON>/<OFF>)[N]<DUAL><PRINTER>"
                 "<PLOTTER><SCREEN>",
                 "<PALETTE>(CODE)<PMHI>(CODE,TYPE)<PMTYPE>(CODE,TYPE)<HELP>"
                 "<PAGE>(<ON>/<OFF>)",
                 "<LONG>(<ON>/<OFF>)<META><RETURN><LDTYPE>(CODE,TYPE)<LCTYPE>"
                 "(CODE,TYPE)",
                 "<MANCOLOR>(<ON>/<OFF>)<MOUSE>(<ON>/<OFF>)<DRIVER><AUTOCLEAR"
                 "PLOT>(<ON>/<OFF>)"});
}

// Token 1 against both tables; 0 when a flag is set.
int readKeyword() {
  IOLINES(1, 0);
  TOKENIZE();
  int position = 0;
  KWMATCH(kTables[0], 1, position);
  // The second table is tried only for a token that is present but not in the first. The illegal
  // flag is cleared beforehand so that the second match alone decides.
  if (illegal() && !missing()) {
    PARSERSTATE.LILLEGAL = LFALSE;
    KWMATCH(kTables[1], 1, position);
    // Codes of the second table follow those of the first: position 2 there becomes kWidth + 2.
    position += kWidth;
  }
  return anyParamFlag() ? 0 : position;
}

}  // namespace

void DRAWSET() {
  PlotCom& p = PLOTCOM;
  for (;;) {
    sendMenuPath("pset#");
    reportFlags("+++ILLEGAL OR MISSING PARAMETERS IN DRAWSET+++", "+++ILLEGAL COMMAND IN DRAWSET+++");
    banner();
    switch (readKeyword()) {
      case COLO:
        p.LCOLOR = LTRUE;
        deviceName("DISPLAY2");
        break;
      case BW:
        p.LCOLOR = LFALSE;
        deviceName("DISPLAY ");
        break;
      case SCRE:
        DVCLEAR(PLWS);
        deviceName(isTrue(p.LCOLOR) ? "DISPLAY2" : "DISPLAY ");
        break;
      case PRIN:
      case SING:
      case DUAL:
      case PLOT:
      case META:
        notSupported();
        break;
      case HELP:
        LINEBUF.FILENAME = HELP_PSET;
        SHOWTEXTFILE(1);
        break;
      case PALE: palette(); break;
      case PMHI: markerHeight(); break;
      case PMTY: setTableEntry(p.MKTAB, p.NMKTAB, 6); break;
      case LDTY: setTableEntry(p.LTTAB, p.NLTTAB, 7); break;
      case LCTY: setTableEntry(p.COLTAB, p.NCOLTAB, 7); break;
      case PAGE: setSwitch(p.LPAGE); break;
      case LONG: setSwitch(p.LLONG); break;
      case TEXT: textArea(); break;
      case MANC: setSwitch(p.LMANCOLOR); break;
      case DRIV: break;
      case MOUS: {
        bool on = false;
        if (onOff(on)) DVSTATE.MOUSE = on ? -1 : 0;
        break;
      }
      case AUTO: {
        int position = 0;
        // The result goes to a local first, so a bad token cannot change LAUTOCLEAR.
        const LOGICAL on = LFONOFF(position, 2);
        if (!anyParamFlag()) p.LAUTOCLEAR = on;
        break;
      }
      case RETU:
        // Name and LONG changes reach the device record only here, while palette triplets are
        // written at once.
        returnToCaller();
        return;
      default:
        break;
    }
  }
}

}  // namespace core
