/*
 * Opens, pages and closes plots on the device PLWS. DRAWIN clears and opens the device, derives
 * the device window from the extents it reports, applies the world window and may set lines aside
 * for text. PLENDPLOT undoes that reservation, so it must follow a DRAWIN made with LTEXT on.
 * PLPAGE runs the whole cycle. The steps communicate through PLOTCOM and GRIDDEF.
 */
#include "core/output/plotopen.h"

#include <cstdint>
#include <cstdio>

#include "core/output/device.h"
#include "core/output/fiplot.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/units.h"

namespace core {

namespace {

std::int32_t clampedProduct(std::int32_t a, std::int32_t b) {
  const std::int64_t v = static_cast<std::int64_t>(a) * b;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Reserves the lowest text lines of the device window. The device window is kept for PLENDPLOT.
void setUpTextArea() {
  PlotCom& p = PLOTCOM;
  GridDef& d = GRIDDEF;
  p.NXDEVKEEP = d.NXDEV;
  p.NYDEVKEEP = d.NYDEV;
  std::int32_t cell[DVOUTWORDS] = {};
  DVCANVAS(PLWS, 0, 0, cell);
  const std::int32_t cellW = cell[1], cellH = cell[2];
  const std::int32_t xExt = cell[DVOUT_XEXTENT - 1], yExt = cell[DVOUT_YEXTENT - 1];
  // A cell size of zero gives a text height of 0, which avoids the division and also keeps the
  // reservation below from running.
  p.TEXTDY = cellH > 0 ? PLNINT(static_cast<float>(yExt) / static_cast<float>(cellH)) : 0;
  p.TEXTDX = cellW > 0 ? PLNINT(static_cast<float>(xExt) / static_cast<float>(cellW)) : 0;
  DVSETTCOL(PLWS, 1);
  p.TEXTX = 0;
  p.TEXTY = d.NYDEV - p.TEXTDY;
  if (isTrue(p.LTRACE) && p.TEXTDY > 0) {
    // Only when a device window remains below the text lines.
    const std::int64_t lowered =
        static_cast<std::int64_t>(d.NYDEV) - static_cast<std::int64_t>(p.NTEXTLINES) * p.TEXTDY;
    // For example, NYDEV 1000 with 5 text lines of height 40 leaves 800. The window must be
    // applied again because the device height has changed.
    if (lowered >= 1 && lowered <= DEVMAX) {
      d.NYDEV = static_cast<std::int32_t>(lowered);
      PLAPPLYWIN();
    }
  }
}

}  // namespace

void DRAWIN() {
  PlotCom& p = PLOTCOM;
  GridDef& d = GRIDDEF;
  FPRECORD(101);
  DVCLEAR(PLWS);
  std::int32_t out[DVOUTWORDS] = {};
  // The extents known so far are put in first, so they stand if DVOPEN does not fill in these
  // words.
  out[DVOUT_XEXTENT - 1] = DVSTATE.XEXT;
  out[DVOUT_YEXTENT - 1] = DVSTATE.YEXT;
  DVOPEN(PLWS, p.DEVREC, out);
  if (isTrue(p.LCOLOR) && isTrue(p.LPALETTE)) {
    for (int i = 1; i <= 3; ++i) {
      std::int32_t triplet[3];
      DVCOLCLASS(PLWS, i, &p.DEVREC[DVREC_TRIPLETS - 1 + 3 * (i - 1)], triplet);
    }
  }
  FPRECORD(241);
  DVSETMARK(PLWS, p.MKTAB[0]);
  FPRECORD(261);
  DVSETMSIZE(PLWS, p.MSTAB[0]);

  const std::int32_t px = out[DVOUT_XEXTENT - 1], qy = out[DVOUT_YEXTENT - 1];
  std::int32_t nx, ny;
  // The longer side gets DEVMAX and the other side its share. Extents 799 and 599 stand for 800 by
  // 600 units, so ny becomes three quarters of DEVMAX.
  if (px >= qy) {
    nx = DEVMAX;
    ny = PLNINT(static_cast<float>(DEVMAX * (qy + 1)) / static_cast<float>(px + 1));
  } else {
    ny = DEVMAX;
    nx = PLNINT(static_cast<float>(DEVMAX * (px + 1)) / static_cast<float>(qy + 1));
  }
  // An old device window of width 0 (from a file) leaves the offsets alone.
  if (d.NXDEV != 0) {
    // The view offsets were stored for the old device width and are scaled to the new one. The
    // ratio is a whole number, and an unchanged width gives 1.
    const std::int32_t r = nx / d.NXDEV;
    d.IXVIEW = clampedProduct(d.IXVIEW, r);
    d.IYVIEW = clampedProduct(d.IYVIEW, r);
  }
  d.NXDEV = nx;
  d.NYDEV = ny;

  // PLAPPLYWIN passes the stored window to the GUI, so the GUI's own draw window is saved before
  // it and restored after it.
  SAVEGUIDRAWWINDOW();
  PLAPPLYWIN();
  RESTOREGUIDRAWWINDOW();
  // This comes last because it keeps and then lowers the NYDEV set above.
  if (isTrue(p.LTEXT)) setUpTextArea();
}

void PLENDPLOT() {
  PlotCom& p = PLOTCOM;
  PLSETPEN(1);
  PLSETLTYPE(1);
  if (!isTrue(p.LTEXT)) return;
  // The kept sizes are zero until a text area has been set up, and zeros must not replace the
  // device window.
  if (p.NXDEVKEEP > 0 && p.NYDEVKEEP > 0) {
    GRIDDEF.NXDEV = p.NXDEVKEEP;
    GRIDDEF.NYDEV = p.NYDEVKEEP;
  }
  PLAPPLYWIN();
  p.TEXTLINE = 1;
  for (LineText& line : p.TEXTLINES) line.blank();
}

void PLPAGE() {
  PLPAGE2();
  PLENDPLOT();
}

void PLPAGE2() {
  // The page record has to precede the 101 that DRAWIN records.
  FPRECORD(100);
  DRAWIN();
  DVNEWPAGE(PLWS);
}

LOGICAL LFPLAUTOCLEAR() { return PLOTCOM.LAUTOCLEAR; }

void PLSETAUTOCLEAR(LOGICAL flag) { PLOTCOM.LAUTOCLEAR = LF(isTrue(flag)); }

LOGICAL LFIOOVERWRITE() { return LF(isTrue(IOSETTINGS.LOVERWRITE)); }

void IOSETOVERWRITE(int flag) { IOSETTINGS.LOVERWRITE = LF(flag != 0); }

void PLBELL() {
  if (isTrue(LFGUIRUNNINGSTORED())) return;
  std::fputc(7, stdout);
  std::fflush(stdout);
}

}  // namespace core
