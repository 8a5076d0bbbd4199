// Pens, line types and markers: the plot state block with its four tables, the two pen sets and
// the plot switches, and the selection of pens, line types, markers and marker sizes.
//
// Numbers select table entries 1..10; a negative pen or line-type number selects the entry of its
// absolute value without remembering it. Numbers outside the tables are ignored.
#pragma once

#include <cstdint>

#include "core/output/device.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int NPENTAB = 10;      // entries of each table
inline constexpr int NMARKHEIGHTS = 5;  // marker heights of PSET PMHI
inline constexpr int MAXTEXTLINES = 7;  // lines of the text area

struct PlotCom {
  // Tables: the number of codes the device supports (used by the PSET warnings), then entries.
  std::int32_t NCOLTAB, COLTAB[NPENTAB];  // colour value of pen i
  std::int32_t NLTTAB, LTTAB[NPENTAB];    // line type of line-type number i
  std::int32_t NMKTAB, MKTAB[NPENTAB];    // marker type of marker number i
  std::int32_t NMSTAB, MSTAB[NPENTAB];    // size code of marker-size number i
  std::int32_t MHEIGHT[NMARKHEIGHTS];     // marker heights for PSET PMHI
  // Pen sets: colour value and line type of the first and of the last pen.
  std::int32_t PENFIRST[2], PENLAST[2];
  LOGICAL LFIRSTPEN, LFIRSTLTYPE;         // first-call flags
  std::int32_t LASTPROMPT;                // colour value of the last "CHANGE PEN" prompt
  // Switches.
  LOGICAL LCOLOR, LPALETTE, LPAGE, LAUTOCLEAR, LMANCOLOR, LTEXT, LLONG;
  LOGICAL LTRACE;                         // raised by the tracing module while it runs
  std::int32_t NTEXTLINES;                // lines of the text area (PSET TEXT)
  FText<8> DEVNAME;                       // device name PSET RETU puts into the record
  std::int32_t PALETTE;                   // last palette code (0: none given)
  std::int32_t DEVREC[DVRECWORDS];        // device record
  // Text area.
  std::int32_t NXDEVKEEP, NYDEVKEEP;      // device window kept by DRAWIN for PLENDPLOT
  std::int32_t TEXTLINE;                  // text line counter
  std::int32_t TEXTX, TEXTY;              // text origin in device units
  std::int32_t TEXTDY, TEXTDX;            // line height and column width in device units
  LineText TEXTLINES[MAXTEXTLINES];
};
// Written by the pens, PSET, the plot opening and TRACE; read by the drawing routines.
extern PlotCom PLOTCOM;

void PLSETPEN(int i);
void PLSETLTYPE(int i);
// k >= 0 the first pen, k < 0 the last; |k| 1 colour, 2 line type, 12 both.
void PLRESTPEN(int k);
void PLSETMARK(int i);
void PLSETMSIZE(int i);

}  // namespace core
