/*
 * Sends traced points and end codes to a binary record stream and lists points as text rows. While
 * saving is on, both kinds of record go through writePath, which keeps one transfer status in the
 * shared writer. A new file needs TRRESETWRITER to clear that status and TRSETSAVING to name the
 * unit before points are written. The section writer works with the unit and status its caller
 * hands it and shares only the point layout. The listing uses the shared writer for its next mark
 * alone.
 */
#include "core/trace/trfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/output/gridfile.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/trace/trdata.h"
#include "core/trace/trwindows.h"

namespace core {

TrWriter TRWRITER{};

namespace {

// A point record after its code; false once a transfer failed.
bool writeTail(cfloat point, std::int32_t layer, float z, float S, float T, float C, int unit,
               int mode, int& status) {
  IOBIN8C(&point, 1, unit, mode, status);
  float reals[4] = {z, S, T, C};
  for (float& r : reals) {
    if (status != 0) return false;
    IOBIN4B(&r, 1, unit, mode, status);
  }
  if (status != 0) return false;
  IOBIN4B(&layer, 1, unit, mode, status);
  return status == 0;
}

bool writeRecord(std::int32_t code, cfloat point, std::int32_t layer, float z, float S, float T,
                 float C, int unit, int mode, int& status) {
  IOBIN4B(&code, 1, unit, mode, status);
  return status == 0 && writeTail(point, layer, z, S, T, C, unit, mode, status);
}

// Point records and bare codes share this body: a bare code has no point.
void writePath(int code, const cfloat* point, int layer, float z, float S, float T, float C) {
  TrWriter& w = TRWRITER;
  if (!isTrue(w.LSAVING)) return;
  w.MODE = BIN_WRITE;
  int status = w.STATUS;
  // A failed point record returns without a message; the kept status makes the next bare code
  // print the error line, so a long path does not repeat it at each point.
  if (point) {
    if (status == 0 && writeRecord(code, *point, layer, z, S, T, C, w.IUNIT, w.MODE, status))
      w.LWRITTEN = LTRUE;
    w.STATUS = status;
    return;
  }
  std::int32_t c = code;
  if (status == 0) IOBIN4B(&c, 1, w.IUNIT, w.MODE, status);
  // Finishing is tried even after a failed write, with the failure passed in status.
  if (code == TRFILEEND) IOBINFINISH(w.MODE, w.IUNIT, status);
  w.STATUS = status;
  if (status != 0) writeLines(3, {"+++ERROR DETECTED IN WRITING FLOW PATH+++"});
}

}  // namespace

void TRSETSAVING(LOGICAL saving, int unit) {
  // The status is left alone: a failure stays in force when saving goes off and on again.
  TRWRITER.LSAVING = saving;
  TRWRITER.IUNIT = unit;
}

void TRRESETWRITER() {
  TRWRITER.MODE = BIN_WRITE;
  TRWRITER.STATUS = 0;
  TRWRITER.LWRITTEN = LFALSE;
}

LOGICAL LFTRWRITTEN() { return TRWRITER.LWRITTEN; }

void TRWRITEPOINT(int code, const cfloat& point, int layer, float z, float S, float T, float C) {
  writePath(code, &point, layer, z, S, T, C);
}

void TRWRITEPATH(int code) { writePath(code, nullptr, 0, 0.0f, 0.0f, 0.0f, 0.0f); }

void TRWRITESECTION(const float* store, int count, int unit, int mode, int& status) {
  IOBINSTART(mode, unit, status);
  if (status != 0) return;
  SectData& s = SECTDATA;
  // Never more points than the curve tables hold.
  std::int32_t la = std::clamp<std::int32_t>(TRSECTSTATE.LA, 1, MAXSECTLAYERS);
  std::int32_t lb = std::clamp<std::int32_t>(TRSECTSTATE.LB, 1, MAXSECTLAYERS);
  std::int32_t n = std::clamp<std::int32_t>(s.N, 0, MAXSECTCURVE);
  IOBIN4A(&la, 1, unit, mode, status);
  IOBIN4A(&lb, 1, unit, mode, status);
  IOBIN4A(&n, 1, unit, mode, status);
  // Layers count from 1 and the tables from 0, so layer 3 is V[2] and W[2]; with la above lb no
  // curve is written.
  for (int k = la; k <= lb; ++k) {
    IOBIN4A(s.V[k - 1], n, unit, mode, status);
    IOBIN4A(s.W[k - 1], n, unit, mode, status);
  }
  LOGICAL forward = LFTRFORWARD();
  IOBIN4A(&forward, 1, unit, mode, status);
  TRSTORESECTWINDOW();
  TRPLANWINDOW();
  // The plan corners are copied while that window is in force; the section window is back before
  // the write, so a failed transfer returns with it too.
  float window[4] = {GRIDWIN.X1, GRIDWIN.Y1, GRIDWIN.X2, GRIDWIN.Y2};
  TRSECTWINDOW();
  IOBIN4A(window, 4, unit, mode, status);
  if (status != 0) return;
  for (int i = 0; i < count; ++i) {
    // For i = 2 the point starts at store[16], with its layer, held as a real, in store[23].
    const float* p = store + 8 * i;
    std::int32_t code = PLNINT(p[0]);
    IOBIN4B(&code, 1, unit, mode, status);
    if (status != 0) return;
    // The store keeps S before z.
    if (!writeTail(cfloat(p[1], p[2]), PLNINT(p[7]), p[4], p[3], p[5], p[6], unit, mode, status))
      return;
  }
  std::int32_t sep = TRPATHEND;
  IOBIN4B(&sep, 1, unit, mode, status);
  IOPLOTSTATE(mode, unit, status);
  IOSECTPTS(mode, unit, status);
}

void TRLISTPOINT(LOGICAL first, int layer, double x, double y, float z, float S, float L3, float T,
                 float C) {
  const TrData& d = TRDATA;
  if (!isTrue(d.LWRITE)) return;
  const bool transport = isTrue(d.LDECAY);
  const bool forward = isTrue(LFTRFORWARD());
  float& mark = TRWRITER.NEXTMARK;
  if (isTrue(first)) {
    // The mark equals the start length, so the first row is listed at once.
    mark = L3;
    std::string head = "LAYER        X             Y             Z";
    if (transport)
      head += std::string(" CONCENTRATION") + (forward ? "          TIME" : "   TIME [BACK]");
    else
      head += std::string("             S") + (forward ? "             T" : "      T [BACK]");
    writeLines(4, {head});
  }
  if (L3 < mark) return;
  writeLines(4, {fmtI(layer, 3) + "  " + fmtEPlace(x, 13, 5) + fmtEPlace(y, 13, 5) +
                 fmtE(z, 13, 5) + fmtE(transport ? C : S, 13, 5) + fmtE(T, 13, 5)});
  // An interval of 0 or less would never pass L3: every point is listed then.
  const float dl = d.WRITEINTERVAL;
  if (!(dl > 0.0f)) {
    mark = L3;
    return;
  }
  // Whole intervals past L3; where single-precision steps would not get there (an interval
  // below the spacing of the values, or very many intervals) the mark goes just past L3.
  for (int n = 0; n < 1000; ++n) {
    // With the mark at 0, an interval of 10 and L3 at 25 the mark goes to 10, 20 and 30, and rows
    // resume at 30. Reaching L3 exactly also ends the loop.
    const float next = mark + dl;
    if (next == mark) break;
    mark = next;
    if (!(mark < L3)) return;
  }
  mark = std::nextafter(L3, std::numeric_limits<float>::infinity());
}

}  // namespace core
