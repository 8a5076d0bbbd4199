/*
 * Turns pen, line-type and marker numbers into device settings through the tables in PLOTCOM. Each
 * selection looks up its table entry, passes a code for the number to FPRECORD and sends the
 * looked-up value to the device. PLSETPEN and PLSETLTYPE also remember the values chosen with
 * positive numbers, and PLRESTPEN brings back the first or the last of them. The start state is
 * built as a constant, which serves both PLOTCOM and the reset copy from plotComInitial.
 */
#include "core/output/pens.h"

#include <string>

#include "core/output/fiplot.h"
#include "core/output/module_state.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/linebuf.h"

namespace core {

using namespace detail::pens;

namespace {
// A constant: the table starts in the program image.
constexpr PlotCom plotComStart() {
  PlotCom p{};
  p.NCOLTAB = 4;
  p.NLTTAB = 4;
  p.NMKTAB = 2;
  p.NMSTAB = 2;
  constexpr std::int32_t kMarks[NPENTAB] = {1, 2, 3, 4, 5, 6, 7, 1, 1, 1};
  constexpr std::int32_t kSizes[NPENTAB] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < NPENTAB; ++i) {
    p.COLTAB[i] = i + 1;
    p.LTTAB[i] = i + 1;
    p.MKTAB[i] = kMarks[i];
    p.MSTAB[i] = kSizes[i];
  }
  constexpr std::int32_t kHeights[NMARKHEIGHTS] = {797, 1480, 2167, 2845, 3528};
  for (int i = 0; i < NMARKHEIGHTS; ++i) p.MHEIGHT[i] = kHeights[i];
  p.PENFIRST[0] = p.PENFIRST[1] = 1;
  p.PENLAST[0] = p.PENLAST[1] = 1;
  p.LFIRSTPEN = LTRUE;
  p.LFIRSTLTYPE = LTRUE;
  // Prompting is skipped when the colour equals LASTPROMPT, so at the start colour 1 counts as
  // already in the pen holder.
  p.LASTPROMPT = 1;

  p.LCOLOR = LTRUE;
  p.LPALETTE = LTRUE;
  p.LPAGE = LTRUE;
  p.LAUTOCLEAR = LTRUE;
  p.LMANCOLOR = LFALSE;
  p.LTEXT = LFALSE;
  p.LLONG = LTRUE;
  p.LTRACE = LFALSE;
  p.NTEXTLINES = 5;
  constexpr std::string_view kDevice = "DISPLAY2";  // copied by hand: a constant expression
  for (std::size_t i = 0; i < kDevice.size(); ++i) p.DEVNAME.c[i] = kDevice[i];
  p.PALETTE = 0;

  std::int32_t* r = p.DEVREC;
  // The DVREC_ positions count from 1, hence the -1 on each index.
  r[DVREC_FORMAT - 1] = 1;
  r[DVREC_LTYPE - 1] = 1;
  r[DVREC_LCOLOR - 1] = 1;
  r[DVREC_MTYPE - 1] = 3;
  r[DVREC_MCOLOR - 1] = 1;
  r[DVREC_TCOLOR - 1] = 1;
  constexpr std::string_view kName = "DISPLAY ";
  for (int k = 0; k < 8; ++k) {
    // The device record holds text as one character per word, so the eight characters of the name
    // fill eight words.
    r[DVREC_NAME - 1 + k] = static_cast<unsigned char>(kName[k]);
    r[DVREC_NAME2 - 1 + k] = static_cast<unsigned char>(kName[k]);
  }
  constexpr std::int32_t kPalette3[9] = {600, 600, 600, 600, 0, 600, 0, 600, 600};
  for (int k = 0; k < 9; ++k) r[DVREC_TRIPLETS - 1 + k] = kPalette3[k];

  p.TEXTLINE = 1;
  return p;
}
}  // namespace

namespace detail::pens {
PlotCom plotComInitial() { return plotComStart(); }
}  // namespace detail::pens

namespace {

bool inTable(int i) { return i >= 1 && i <= NPENTAB; }
// Table entry of a pen or line-type number of either sign; 0 outside the tables.
int entryOf(int i) {
  if (inTable(i)) return i;
  if (i < 0 && i >= -NPENTAB) return -i;
  return 0;
}

// Colour selection: the "CHANGE PEN" prompt with manual colours, else the device colours.
void selectColor(int v) {
  PlotCom& p = PLOTCOM;
  if (isTrue(p.LMANCOLOR)) {
    // The user is asked to change the pen only when the colour differs from the one last asked
    // for; repeated selections do not halt the plot.
    if (v == p.LASTPROMPT) return;
    std::string text = "CHANGE PEN (COLOR TYPE= ";
    text += fmtI(v, 2);
    text += "), THEN PRESS ENTER";
    writeLines(2, {text});
    IOLINES(1, 1);
    p.LASTPROMPT = v;
  } else {
    DVSETLCOL(PLWS, v);
    DVSETMCOL(PLWS, v);
  }
}

// Position 1..10 of value in a table; 1 when it is not there.
int findIn(const std::int32_t (&table)[NPENTAB], std::int32_t value) {
  // The lowest position wins when a value occurs more than once in the table.
  for (int i = 0; i < NPENTAB; ++i)
    if (table[i] == value) return i + 1;
  return 1;
}

}  // namespace

constinit PlotCom PLOTCOM = plotComStart();

void PLSETPEN(int i) {
  PlotCom& p = PLOTCOM;
  // With colours off the call does nothing at all: no record, no device call and no change to the
  // remembered pens.
  if (!isTrue(p.LCOLOR)) return;
  const int a = entryOf(i);
  if (a == 0) return;
  const std::int32_t v = p.COLTAB[a - 1];
  // Only positive numbers are remembered. PLSETPEN(-4) selects entry 4 but leaves PENLAST alone,
  // so a later PLRESTPEN(-1) returns to the pen before it.
  if (i > 0) {
    if (isTrue(p.LFIRSTPEN)) p.PENFIRST[0] = v;
    p.PENLAST[0] = v;
  }
  // The records carry the table number, not the colour value: pen 4 gives 204 and 284 whatever
  // COLTAB holds.
  FPRECORD(200 + a);
  FPRECORD(280 + a);
  selectColor(v);
  p.LFIRSTPEN = LFALSE;
}

void PLSETLTYPE(int i) {
  PlotCom& p = PLOTCOM;
  const int a = entryOf(i);
  if (a == 0) return;
  const std::int32_t t = p.LTTAB[a - 1];
  if (i > 0) {
    if (isTrue(p.LFIRSTLTYPE)) p.PENFIRST[1] = t;
    p.PENLAST[1] = t;
  }
  FPRECORD(220 + a);
  DVSETLTYPE(PLWS, t);
  p.LFIRSTLTYPE = LFALSE;
}

void PLRESTPEN(int k) {
  PlotCom& p = PLOTCOM;
  const std::int32_t* set = k >= 0 ? p.PENFIRST : p.PENLAST;
  const std::int32_t c = set[0];
  const std::int32_t t = set[1];
  // The sets hold values while the records need table numbers, so the number is looked up again.
  // If the table has changed and the value is gone, number 1 is recorded, but the device still
  // gets the remembered value.
  const int pen = findIn(p.COLTAB, c);
  const int ltype = findIn(p.LTTAB, t);
  switch (k < 0 ? -static_cast<long>(k) : k) {
    case 12:
      FPRECORD(200 + pen);
      FPRECORD(280 + pen);
      FPRECORD(220 + ltype);
      selectColor(c);
      DVSETLTYPE(PLWS, t);
      break;
    case 1:
      FPRECORD(200 + pen);
      FPRECORD(280 + pen);
      selectColor(c);
      break;
    case 2:
      FPRECORD(220 + ltype);
      DVSETLTYPE(PLWS, t);
      break;
    default:
      break;
  }
}

void PLSETMARK(int i) {
  // Marker and size numbers have no negative form, so a negative number is ignored here.
  if (!inTable(i)) return;
  FPRECORD(240 + i);
  DVSETMARK(PLWS, PLOTCOM.MKTAB[i - 1]);
}

void PLSETMSIZE(int i) {
  if (!inTable(i)) return;
  FPRECORD(260 + i);
  DVSETMSIZE(PLWS, PLOTCOM.MSTAB[i - 1]);
}

}  // namespace core
