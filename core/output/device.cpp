/*
 * Keeps the attributes of the single plot device in DVSTATE and passes drawing calls on to the GUI
 * canvas. DVOPEN loads the attributes from the device record and, for the display names, finds the
 * extents; the setters then change single words, which the line and marker routines read at each
 * call. Colours pass through COLMAP, which DVCOLCLASS can change entry by entry. DVCLEAR ends the
 * session and has an effect only after DVOPEN.
 */
#include "core/output/device.h"

#include <string_view>

#include "core/output/module_state.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"

namespace core {

using namespace detail::device;

namespace {

// Canvas codes for colour values 1 to 10 in order; DVOPEN copies them afresh, which undoes earlier
// changes by DVCOLCLASS.
constexpr std::int32_t kOpenMap[NCOLORS] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10};

bool validColor(int c) { return c >= 1 && c <= NCOLORS; }

// Colour class of one component on the 0..1000 scale.
int colorClass(std::int32_t v) {
  if (v <= 333) return 1;
  if (v <= 500) return 2;
  if (v <= 750) return 3;
  return 4;
}

// Extents from the display size: the longer side is 32767, the other in proportion. A display
// that reports no size counts as square.
void deviceExtents(int w, int h, std::int32_t& p, std::int32_t& q) {
  if (w <= 0 || h <= 0) w = h = 1;
  if (w >= h) {
    p = DEVMAX;
    // Worked out in float and cut: a display of 1600 by 800 gives 800 * 32767 / 1600 = 16383.5, so
    // 16383.
    q = static_cast<std::int32_t>(static_cast<float>(h) * static_cast<float>(DEVMAX) /
                                  static_cast<float>(w));
  } else {
    q = DEVMAX;
    p = static_cast<std::int32_t>(static_cast<float>(w) * static_cast<float>(DEVMAX) /
                                  static_cast<float>(h));
  }
}

}  // namespace

DvState DVSTATE = kInitial;

int DVOPEN(int, const std::int32_t (&record)[DVRECWORDS], std::int32_t (&out)[DVOUTWORDS]) {
  DvState& d = DVSTATE;
  d.MSIZE = 14;
  for (int i = 0; i < NCOLORS; ++i) d.COLMAP[i] = kOpenMap[i];

  char name[8];
  // The name is stored one character to a word, in the low byte; DVREC_NAME counts from 1.
  for (int k = 0; k < 8; ++k) name[k] = static_cast<char>(record[DVREC_NAME - 1 + k] & 0xFF);
  const std::string_view n(name, 8);
  // Names are compared at full length, trailing blank included. With another name the extents and
  // out stay as they were.
  if (n == "DISPLAY " || n == "DISPLAY2") {
    GUIDEVICEHOOK1();  // open the display
    int w = 0, h = 0;
    GETGUICANVASSIZE(w, h);
    d.DISPW = w;
    d.DISPH = h;
    deviceExtents(w, h, d.XEXT, d.YEXT);
    out[DVOUT_XEXTENT - 1] = d.XEXT;
    out[DVOUT_YEXTENT - 1] = d.YEXT;
  }

  // The colours in the record are taken as canvas codes, without going through COLMAP.
  d.LTYPE = record[DVREC_LTYPE - 1];
  d.LCOLOR = record[DVREC_LCOLOR - 1];
  d.MTYPE = record[DVREC_MTYPE - 1];
  d.MCOLOR = record[DVREC_MCOLOR - 1];
  d.TCOLOR = record[DVREC_TCOLOR - 1];
  d.OPEN = 0;
  SETGUIPENCOLOR(d.TCOLOR);
  return 0;
}

int DVCLEAR(int) {
  DvState& d = DVSTATE;
  // A second call in a row, or one before DVOPEN has run, must not clear the canvas again.
  if (d.OPEN != 0) return 0;
  GUIDEVICECLEAR();
  d.LTYPE = d.LCOLOR = d.MTYPE = d.MCOLOR = d.TCOLOR = -1;
  d.OPEN = -1;
  return 0;
}

int DVMOVE(int, const double point[2]) {
  MOVEGUIPEN(point);
  return 0;
}

int DVDRAW(int, const double point[2]) {
  // Lines and markers share one pen, so the colour is set before every stroke.
  SETGUIPENCOLOR(DVSTATE.LCOLOR);
  DRAWGUILINE(point);
  return 0;
}

int DVMARKER(int, const double point[2]) {
  SETGUIPENCOLOR(DVSTATE.MCOLOR);
  DRAWGUIMARKER(point, DVSTATE.MSIZE, DVMARKSYMBOL(DVSTATE.MTYPE));
  return 0;
}

int DVNEWPAGE(int) {
  FLUSHGUIPLOT();
  return 0;
}

int DVSETLCOL(int, int c) {
  // The map is read now, not when drawing: a later DVCOLCLASS shows only after the colour is set
  // again.
  if (validColor(c)) DVSTATE.LCOLOR = DVSTATE.COLMAP[c - 1];
  return 0;
}

int DVSETMCOL(int, int c) {
  if (validColor(c)) DVSTATE.MCOLOR = DVSTATE.COLMAP[c - 1];
  return 0;
}

int DVSETTCOL(int, int c) {
  if (validColor(c)) DVSTATE.TCOLOR = DVSTATE.COLMAP[c - 1];
  return 0;
}

int DVSETMARK(int, int type) {
  DVSTATE.MTYPE = type;
  return 0;
}

int DVSETMSIZE(int, int code) {
  DVSTATE.MSIZE = DVMARKSIZE(code);
  return 0;
}

int DVSETLTYPE(int, int type) {
  DVSTATE.LTYPE = type;
  return 0;
}

int DVCOLORCODE(const std::int32_t rgb[3]) {
  struct Row {
    int r, g, b, code;
  };
  static constexpr Row kRows[] = {
      {3, 3, 1, 6},  {4, 4, 2, 14}, {3, 3, 3, 8},  {4, 4, 4, 15}, {3, 1, 1, 12}, {4, 2, 2, 4},
      {3, 1, 3, 5},  {4, 2, 4, 13}, {1, 3, 1, 2},  {2, 4, 2, 10}, {1, 3, 3, 3},  {2, 4, 4, 11}};
  // The triplet 800, 400, 400 falls into classes 4, 2, 2 and gets code 4; a combination missing
  // from the table gets 1.
  const int r = colorClass(rgb[0]), g = colorClass(rgb[1]), b = colorClass(rgb[2]);
  for (const Row& row : kRows)
    if (row.r == r && row.g == g && row.b == b) return row.code;
  return 1;
}

int DVCOLCLASS(int, int i, const std::int32_t rgb[3], std::int32_t out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = rgb[k];
  if (validColor(i)) DVSTATE.COLMAP[i - 1] = DVCOLORCODE(rgb);
  return 0;
}

int DVCANVAS(int, int, int, std::int32_t (&out)[DVOUTWORDS]) {
  DvState& d = DVSTATE;
  int cw = 0, ch = 0;
  GETGUICANVASSIZE(cw, ch);
  // The canvas may report no size; 1 avoids a division by zero.
  if (cw <= 0) cw = 1;
  if (ch <= 0) ch = 1;
  // The display size found at opening over the present canvas size: 1600 against 800 gives 2.
  d.CELL[0] = PLNINT(static_cast<float>(d.DISPW) / static_cast<float>(cw));
  d.CELL[1] = PLNINT(static_cast<float>(d.DISPH) / static_cast<float>(ch));
  out[1] = d.CELL[0];
  out[2] = d.CELL[1];
  out[3] = d.CELL[0];
  out[4] = d.CELL[1];
  out[5] = 1;
  out[DVOUT_XEXTENT - 1] = d.XEXT;
  out[DVOUT_YEXTENT - 1] = d.YEXT;
  return 0;
}

char DVMARKSYMBOL(int type) {
  static constexpr char kSymbols[] = {'o', '+', 'x', '#', '*', 'D', 'T', 'Q'};
  return type >= 1 && type <= 8 ? kSymbols[type - 1] : '?';
}

int DVMARKSIZE(int code) {
  switch (code) {
    case 1: return 12;
    case 2: return 17;
    case 3: return 10;
    // The same size that DVOPEN starts with.
    default: return 14;
  }
}

void PLSETLINESTYLE(int value) { DVSTATE.LTYPE = value; }

}  // namespace core
