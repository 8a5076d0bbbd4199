// Device layer: the attributes of the one plot device (the GUI canvas), the colour index map from
// kernel colour values to canvas colour codes, and the hand-over of every primitive to the bridge.
//
// Every routine takes the workstation identifier first (there is one workstation; it selects
// nothing) and returns 0. Points are world coordinates in double precision.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

inline constexpr int NCOLORS = 10;  // kernel colour values 1..10

// Device record (words 1..47; PSET fills it, DVOPEN reads it).
inline constexpr int DVRECWORDS = 47;
inline constexpr int DVREC_FORMAT = 1, DVREC_LTYPE = 2, DVREC_LCOLOR = 3, DVREC_MTYPE = 4,
                     DVREC_MCOLOR = 5, DVREC_TCOLOR = 7, DVREC_NAME = 12, DVREC_NAME2 = 31,
                     DVREC_TRIPLETS = 39;
// Output record of DVOPEN and DVCANVAS: words 2..5 the cell width and height twice, word 6 1,
// words 7 and 8 the device extents in x and y.
inline constexpr int DVOUTWORDS = 8;
inline constexpr int DVOUT_XEXTENT = 7, DVOUT_YEXTENT = 8;

struct DvState {
  std::int32_t LTYPE;    // last line type set (kept only)
  std::int32_t LCOLOR;   // canvas colour code of lines
  std::int32_t MTYPE;    // marker type 1..8
  std::int32_t MCOLOR;   // canvas colour code of markers
  std::int32_t TCOLOR;   // canvas colour code of text
  std::int32_t MSIZE;    // marker size in canvas units
  std::int32_t COLMAP[NCOLORS];  // canvas code of kernel colour value 1..10
  std::int32_t OPEN;     // 0 after DVOPEN, -1 after DVCLEAR
  std::int32_t CELL[2];  // character cell width and height in device units
  std::int32_t DISPW, DISPH;      // display size found by DVOPEN
  std::int32_t XEXT, YEXT;        // device extents found by DVOPEN
  std::int32_t MOUSE;    // mouse word of PSET MOUS; nothing reads it
};
// Written by the device routines and PSET; read by the drawing routines.
extern DvState DVSTATE;

int DVOPEN(int ws, const std::int32_t (&record)[DVRECWORDS], std::int32_t (&out)[DVOUTWORDS]);
int DVCLEAR(int ws);
int DVMOVE(int ws, const double point[2]);
int DVDRAW(int ws, const double point[2]);
int DVMARKER(int ws, const double point[2]);
int DVNEWPAGE(int ws);
// Colour values outside 1..10 are ignored.
int DVSETLCOL(int ws, int c);
int DVSETMCOL(int ws, int c);
int DVSETTCOL(int ws, int c);
int DVSETMARK(int ws, int type);
int DVSETMSIZE(int ws, int code);
int DVSETLTYPE(int ws, int type);
// Copies the triplet (red, green, blue on 0..1000) to out and sets map(i) to the canvas code of
// its colour class; i outside 1..10 sets nothing.
int DVCOLCLASS(int ws, int i, const std::int32_t rgb[3], std::int32_t out[3]);
// Canvas colour code of a triplet by its colour class.
int DVCOLORCODE(const std::int32_t rgb[3]);
int DVCANVAS(int ws, int a, int b, std::int32_t (&out)[DVOUTWORDS]);
// Symbol and size of markers.
char DVMARKSYMBOL(int type);
int DVMARKSIZE(int code);

// GUI entry: stores the value as the device line type.
void PLSETLINESTYLE(int value);

// The kernel's workstation.
inline constexpr int PLWS = 1;

}  // namespace core
