/*
 * Reads pathline and section files back, draws them, and answers questions about a stored
 * pathline. One loop serves both TRREADPATHS, which just draws, and TRPICKPATH, which also stores
 * the pathline near a given point as eight values a point and as section points. TRDRAWSTORED and
 * TRLAYERRANGE work on such a store, and TRFINDSTART on the section points with their xs and ys.
 * TRREADSECTION uses its store differently, with three values a point, to hold the first pathline
 * until the scale that follows it in the file is known. TRREADER carries the status, the previous
 * record and the last drawn point between the helpers.
 */
#include "core/trace/trread.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/output/gridfile.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trpath.h"
#include "core/shell/readers.h"
#include "core/trace/section.h"
#include "core/trace/trsection.h"
#include "core/trace/trwindows.h"

namespace core {

TrReader TRREADER{};

namespace {

// Store order of a point: code, x, y, S, z, T, C, layer.
enum { CODE, X, Y, S, Z, T, C, LAYER };

void pointsError() { writeLines(3, {"+++ERROR IN READING POINTS ON PATHLINES+++"}); }

// The rest of a point record after its code, into rec in store order. A point whose position or
// abscissa is not finite was not traced: it is refused (status -1). Time and the last value are
// not checked: a slow path may take a time beyond single precision.
bool readPoint(std::int32_t code, int unit, float rec[8]) {
  TrReader& r = TRREADER;
  r.STATUS = 0;
  cfloat point;
  float reals[4] = {0, 0, 0, 0};
  std::int32_t layer = 0;
  // The order of these reads is the file's record layout: x and y, then z, S, T, C and the layer.
  // The store has S before z, so the values are rearranged below.
  IOBIN8C(&point, 1, unit, r.MODE, r.STATUS);
  for (float& v : reals) IOBIN4B(&v, 1, unit, r.MODE, r.STATUS);
  IOBIN4B(&layer, 1, unit, r.MODE, r.STATUS);
  if (r.STATUS == 0 && !(std::isfinite(point.real()) && std::isfinite(point.imag()) &&
                         std::isfinite(reals[1])))
    r.STATUS = -1;
  // On failure rec is left unset; callers must test the result before they use it.
  if (r.STATUS != 0) return false;
  rec[CODE] = static_cast<float>(code);
  rec[X] = point.real();
  rec[Y] = point.imag();
  rec[Z] = reals[0];
  rec[S] = reals[1];
  rec[T] = reals[2];
  rec[C] = reals[3];
  rec[LAYER] = static_cast<float>(layer);
  return true;
}

// Draws (x, y) by its code; reselect puts the reader's line type back after a marker tick.
template <class Reselect>
void drawByCode(int code, float x, float y, Reselect reselect) {
  TrReader& r = TRREADER;
  const float p[2] = {x, y};
  // Codes 0 and 1 go straight to PLMOVEDRAW as its move and draw codes. Code 3 is a marker: the
  // line runs on to it and gets a tick. Other codes just move the pen.
  if (code < 2) {
    PLMOVEDRAW(p, code);
  } else if (code == 3) {
    PLMOVEDRAW(p, PLDRAW);
    PLSETLTYPE(1);
    const float tx = x - r.LAST[0], ty = y - r.LAST[1];
    const float len = std::hypot(tx, ty);
    // The tick direction is the segment from the last point turned by 90 degrees and scaled to
    // length one: from (0, 0) to (3, 4) it is (-0.8, 0.6). A segment without length gets an
    // upright tick.
    r.TICKDIR[0] = len > 0.0f ? -ty / len : 0.0f;
    r.TICKDIR[1] = len > 0.0f ? tx / len : 1.0f;
    // Half the tick length, as a share of the window width: a width of 1000 and a factor of 0.02
    // give 10, a tick of 20.
    const float h = (GRIDWIN.X2 - GRIDWIN.X1) * TRDATA.MARKSIZEFAC * 0.5f;
    const float a[2] = {x - h * r.TICKDIR[0], y - h * r.TICKDIR[1]};
    const float b[2] = {x + h * r.TICKDIR[0], y + h * r.TICKDIR[1]};
    PLMOVEDRAW(a, PLMOVE);
    PLMOVEDRAW(b, PLDRAW);
    reselect();
    PLMOVEDRAW(p, PLMOVE);
  } else {
    PLMOVEDRAW(p, PLMOVE);
  }
  r.LAST[0] = x;
  r.LAST[1] = y;
}

void remember(const float rec[8]) { std::copy(rec, rec + 8, TRREADER.PREV); }

// Values of a store of side * side reals.
long storeSize(int side) { return side > 0 ? static_cast<long>(side) * side : 0; }

void tooManyStored(int side) {
  writeLines(3, {"+++TOO MANY POINTS ON PATHLINE (MAX NUMBER= " +
                     fmtI(static_cast<long long>(storeSize(side) / 8), 6) + ")",
                 "REMAINING POINTS NOT STORED+++"});
}

// Point k (1-based) of the picked pathline as a section point and in xs, ys.
void keepPicked(int k, const float rec[8], float* xs, float* ys, int capacity) {
  TrReader& r = TRREADER;
  // The two limits are independent: SECTDATA takes TRMAXPICKED points, xs and ys take the caller's
  // capacity. Going over the first sets LOVERFLOW, which ends the keeping of points in the read
  // loop; going over the second is silent.
  if (k > TRMAXPICKED) {
    r.LOVERFLOW = LTRUE;
  } else {
    SectData& s = SECTDATA;
    s.S[k - 1] = rec[X];
    s.B[k - 1] = rec[Y];
    s.D[k - 1] = rec[S];
    s.N = s.NX = s.NY = k;
  }
  if (k <= capacity) {
    xs[k - 1] = rec[X];
    ys[k - 1] = rec[Y];
  }
}

// The segment from the previous point P to Q picks the pathline when the given point lies
// beside it and near Q.
bool nearSegment(const float Prec[8], const float Qrec[8], const cfloat& F, float tolerance) {
  const cfloat P(Prec[X], Prec[Y]), Q(Qrec[X], Qrec[Y]);
  if (Q == P) return false;
  // Dividing by Q - P turns the segment onto the real axis with length one, so the imaginary part
  // is the offset from its line as a fraction of its length. For P = (0, 0), Q = (10, 0) and F =
  // (9, 1) it is 0.1, and the distance to Q is about 1.41. Equal points are refused above because
  // they would divide by zero.
  return std::abs(((F - P) / (Q - P)).imag()) <= tolerance && std::abs(Q - F) <= tolerance;
}

void readPaths(bool pick, float* store, int side, int& count, float* xs, float* ys, int capacity,
               int unit, const cfloat& F, float tolerance, LOGICAL& found) {
  TrReader& r = TRREADER;
  found = LFALSE;
  r.MODE = BIN_READ;
  r.STATUS = 0;
  IOBINSTART(r.MODE, unit, r.STATUS);
  // A refused read keeps the window: the file's plot state must give one with width and height.
  const GridWin win = GRIDWIN;
  const GridDef def = GRIDDEF;
  IOPLOTSTATE(r.MODE, unit, r.STATUS);
  const GridWin& w = GRIDWIN;
  const bool sound = std::isfinite(w.X1) && std::isfinite(w.Y1) && std::isfinite(w.X2) &&
                     std::isfinite(w.Y2) && w.X2 != w.X1 && w.Y2 != w.Y1;
  if (r.STATUS != 0 || !sound) {
    GRIDWIN = win;
    GRIDDEF = def;
    // A window that was read but cannot be used is reported as a failed read, so that STATUS tells
    // the caller in both cases.
    if (r.STATUS == 0) r.STATUS = -1;
    writeLines(3, {"+++ERROR IN READING GRID COMMON BLOCK WHILE READING PATHS+++"});
    return;
  }
  r.LFINISHED = r.LOVERFLOW = LFALSE;
  r.KOUNT = 0;
  bool storing = false;
  const int own = pick ? 7 : 3;
  PLSETPEN(own);
  PLSETLTYPE(own);
  const auto reselect = [own] { PLSETLTYPE(own); };
  const long size = storeSize(side);
  long fill = 0;  // values in the store
  for (;;) {
    std::int32_t code = 0;
    IOBIN4B(&code, 1, unit, r.MODE, r.STATUS);
    if (r.STATUS != 0) {
      pointsError();
      break;
    }
    if (code == TRPATHEND) {
      // The end of the picked pathline closes the store. Reading still goes on to the file's end
      // mark, but later points are neither stored nor drawn.
      if (isTrue(found)) {
        r.LFINISHED = LTRUE;
        storing = false;
      }
      continue;
    }
    if (code == TRFILEEND) break;
    float rec[8];
    if (!readPoint(code, unit, rec)) {
      pointsError();
      break;
    }
    if (storing) {
      if (fill + 1 > size - 8) {
        tooManyStored(side);
        storing = false;
      } else {
        std::copy(rec, rec + 8, store + fill);
        fill += 8;
        ++count;
      }
    }
    if (!pick) {
      drawByCode(code, rec[X], rec[Y], reselect);
    } else if (isTrue(r.LFINISHED)) {
      // Only the picked pathline counts and is drawn.
      remember(rec);
      continue;
    } else if (isTrue(r.LOVERFLOW)) {
      ++r.KOUNT;
      drawByCode(code, rec[X], rec[Y], reselect);
    } else if (isTrue(found)) {
      // Markers are drawn, and stored while there is room, but they are not kept as section
      // points, which come from codes 0 and 1.
      if (code < 2) keepPicked(++r.KOUNT, rec, xs, ys, capacity);
      drawByCode(code, rec[X], rec[Y], reselect);
    } else if (code != 0 && nearSegment(r.PREV, rec, F, tolerance)) {
      float P[8];
      std::copy(r.PREV, r.PREV + 8, P);
      // The picked pathline begins with this segment, not with the start of the traced one. Its
      // first point becomes a move and its second a draw, even if the record was a marker, so that
      // the store can be drawn on its own.
      P[CODE] = 0.0f;
      P[T] = rec[T];
      P[C] = rec[C];
      rec[CODE] = 1.0f;
      count = 0;
      fill = 0;
      storing = true;
      for (const float* q : {static_cast<const float*>(P), static_cast<const float*>(rec)}) {
        if (fill + 8 > size) {
          tooManyStored(side);
          storing = false;
          break;
        }
        std::copy(q, q + 8, store + fill);
        fill += 8;
        ++count;
      }
      r.KOUNT = 0;
      keepPicked(++r.KOUNT, P, xs, ys, capacity);
      keepPicked(++r.KOUNT, rec, xs, ys, capacity);
      found = LTRUE;
      r.LAST[0] = P[X];
      r.LAST[1] = P[Y];
      const float a[2] = {P[X], P[Y]};
      PLMOVEDRAW(a, PLMOVE);
      drawByCode(1, rec[X], rec[Y], reselect);
    }
    remember(rec);
  }
  IOBINFINISH(r.MODE, unit, r.STATUS);
  if (pick && isTrue(r.LOVERFLOW))
    writeLines(3, {"+++MAX NR. OF POINTS (= " + fmtI(TRMAXPICKED, 4) + ") ON STREAMLINE EXCEEDED",
                   "TOTAL NUMBER OF POINTS ON STREAMLINE= " + fmtI(r.KOUNT, 4) +
                       " ONLY THE FIRST",
                   fmtI(TRMAXPICKED, 4) + " POINTS ARE STORED+++"});
  PLRESTPEN(12);
}

// Section coordinates of a stored abscissa and elevation.
void sectionPoint(float S, float z, LOGICAL mirror, float& x, float& y) {
  // A mirrored section runs from the right edge: with X2 = 1000, S = 300 is drawn at 700. Window
  // and VFAC are read at the time of the call, so both must be in place before points are
  // converted.
  x = isTrue(mirror) ? GRIDWIN.X2 - S : S;
  y = SECTDATA.VFAC * z;
}

// What a section file read changes before it draws, kept to be put back when it is refused.
struct SectionBackup {
  SectData sect;
  GridWin win;
  GridDef def;
  std::int32_t la, lb;
};
// Written by TRREADSECTION; read by its restore and section points.
SectionBackup g_backup;
// Profiles of a section file being read: written by TRREADSECTION, read by its section points.
float g_profileV[MAXSECTLAYERS][MAXSECTPOINTS];
float g_profileW[MAXSECTLAYERS][MAXSECTPOINTS];

void restoreBackup() {
  // The window data must be back before PLAPPLYWIN applies them.
  SECTDATA = g_backup.sect;
  GRIDWIN = g_backup.win;
  GRIDDEF = g_backup.def;
  TRSECTSTATE.LA = g_backup.la;
  TRSECTSTATE.LB = g_backup.lb;
  PLAPPLYWIN();
  PLRESTPEN(12);
}

bool finite4(const float w[4]) {
  return std::all_of(w, w + 4, [](float v) { return std::isfinite(v); });
}

}  // namespace

void TRREADPATHS(float* store, int side, int& count, float* xs, float* ys, int capacity, int unit,
                 const cfloat& point, float tolerance, LOGICAL& found) {
  readPaths(false, store, side, count, xs, ys, capacity, unit, point, tolerance, found);
}

void TRPICKPATH(float* store, int side, int& count, float* xs, float* ys, int capacity, int unit,
                const cfloat& point, float tolerance, LOGICAL& found) {
  readPaths(true, store, side, count, xs, ys, capacity, unit, point, tolerance, found);
}

void TRREADSECTION(float* store, int side, int unit, int& status, float vfac) {
  TrReader& r = TRREADER;
  PLSETPEN(2);
  PLSETLTYPE(2);
  r.MODE = BIN_READ;
  status = 0;
  IOBINSTART(r.MODE, unit, status);
  if (status != 0) return;
  // Profile block, direction and plan window, checked before anything is replaced.
  std::int32_t a = 0, b = 0, n = 0;
  IOBIN4A(&a, 1, unit, r.MODE, status);
  IOBIN4A(&b, 1, unit, r.MODE, status);
  IOBIN4A(&n, 1, unit, r.MODE, status);
  // The layer and point counts index fixed arrays, so they are checked before the profiles are
  // read. With a above b both profile loops are skipped.
  const bool sound = a >= 1 && a <= MAXSECTLAYERS && b >= 1 && b <= MAXSECTLAYERS && n >= 0 &&
                     n <= MAXSECTPOINTS;
  if (status == 0 && !sound) status = -1;
  for (int k = a; status == 0 && k <= b; ++k) {
    IOBIN4A(g_profileV[k - 1], n, unit, r.MODE, status);
    IOBIN4A(g_profileW[k - 1], n, unit, r.MODE, status);
  }
  LOGICAL forward = LTRUE;
  float window[4] = {0, 0, 0, 0};
  IOBIN4A(&forward, 1, unit, r.MODE, status);
  IOBIN4A(window, 4, unit, r.MODE, status);
  if (status == 0 && !finite4(window)) status = -1;
  if (status != 0) {
    pointsError();
    PLRESTPEN(12);
    return;
  }
  // From here on shared state is replaced. Failures during the first pass put this copy back; once
  // the section has been drawn, a failure leaves the new state.
  g_backup = {SECTDATA, GRIDWIN, GRIDDEF, TRSECTSTATE.LA, TRSECTSTATE.LB};
  TRSECTSTATE.LA = a;
  TRSECTSTATE.LB = b;
  SECTDATA.N = n;
  for (int k = a; k <= b; ++k) {
    std::copy(g_profileV[k - 1], g_profileV[k - 1] + n, SECTDATA.V[k - 1]);
    std::copy(g_profileW[k - 1], g_profileW[k - 1] + n, SECTDATA.W[k - 1]);
  }
  // A pathline traced backward is drawn from the right edge, as it was when traced.
  const LOGICAL mirror = LF(!isTrue(forward));
  TRSTOREPLANWINDOW();
  GRIDWIN.X1 = window[0];
  GRIDWIN.Y1 = window[1];
  GRIDWIN.X2 = window[2];
  GRIDWIN.Y2 = window[3];
  PLAPPLYWIN();

  const long size = storeSize(side);
  long stored = 0;  // values in the store, three a point
  int pass = 1;
  for (;;) {
    std::int32_t code = 0;
    IOBIN4B(&code, 1, unit, r.MODE, status);
    if (status != 0) {
      pointsError();
      if (pass == 1) restoreBackup();
      return;
    }
    if (code == TRPATHEND) {
      // The plot state and section points follow the first pathline in the file. Its points wait
      // in the store until then, and later pathlines are drawn as they are read.
      if (pass == 1) {
        IOPLOTSTATE(r.MODE, unit, status);
        IOSECTPTS(r.MODE, unit, status);
        // The stored exaggeration scales the drawing: it must be positive.
        if (status == 0 && !(SECTDATA.VFAC >= SECMINVFAC && SECTDATA.VFAC <= SECMAXVFAC))
          status = -1;
        if (status != 0) {
          restoreBackup();
          return;
        }
        // Elevations in the window already include the file's exaggeration, so they are scaled by
        // the ratio: a file value of 10 and a vfac of 20 give f = 2, and Y2 = 50 becomes 100. A
        // vfac of zero or less keeps the file's value.
        const float f = vfac > 0.0f ? vfac / SECTDATA.VFAC : 1.0f;
        if (vfac > 0.0f && !(std::fabs(GRIDWIN.Y1 * f) <= kMaxCoordinate &&
                             std::fabs(GRIDWIN.Y2 * f) <= kMaxCoordinate)) {
          writeLines(3, {"+++VFAC" + fmtE(vfac, 12, 5) + " TAKES THE WINDOW BEYOND" +
                             fmtE(kMaxCoordinate, 12, 5) + ";",
                         "   THE FILE'S VFAC STAYS+++"});
        } else if (vfac > 0.0f) {
          GRIDWIN.Y1 *= f;
          GRIDWIN.Y2 *= f;
          SECTDATA.VFAC = vfac;
        }
        if (isTrue(PLOTCOM.LPAGE)) {
          READALINE();
          PLPAGE2();
        }
        PLAPPLYWIN();
        PLSETPEN(1);
        TRSECTIONDRAW(a, b, mirror, TRSECTMENU.LSURFACE, TRSECTMENU.LLOWB);
        PLSETPEN(2);
        // The held points carry no layer, so this pathline is drawn in line type 2, while later
        // ones take the type of their layer.
        for (long i = 0; i < stored; i += 3) {
          float x = 0, y = 0;
          sectionPoint(store[i + 1], store[i + 2], mirror, x, y);
          drawByCode(PLNINT(store[i]), x, y, [] { PLSETLTYPE(2); });
        }
      }
      ++pass;
      continue;
    }
    if (code == TRFILEEND) break;
    float rec[8];
    if (!readPoint(code, unit, rec)) {
      status = r.STATUS;
      pointsError();
      IOBINFINISH(r.MODE, unit, status);
      if (pass == 1) restoreBackup();
      return;
    }
    if (pass == 1) {
      if (stored + 3 > size) {
        writeLines(3, {"+++PATHLINE FILE TOO LARGE TO BE READ BY PROGRAM, PROCESS ABORTED+++"});
        // A first pathline that does not fit ends the read with its own status, different from the
        // -1 of invalid data.
        status = -10;
        restoreBackup();
        return;
      }
      store[stored] = rec[CODE];
      store[stored + 1] = rec[S];
      store[stored + 2] = rec[Z];
      stored += 3;
    } else {
      const int layer = PLNINT(rec[LAYER]);
      TRLAYERLTYPE(layer);
      float x = 0, y = 0;
      sectionPoint(rec[S], rec[Z], mirror, x, y);
      drawByCode(code, x, y, [layer] { TRLAYERLTYPE(layer); });
    }
  }
  IOBINFINISH(r.MODE, unit, status);
  // The section window was in force for drawing; the plan window must be set and applied again
  // before the caller plots anything else.
  TRPLANWINDOW();
  PLAPPLYWIN();
  PLRESTPEN(12);
}

void TRDRAWSTORED(const float* store, int count, LOGICAL mirror) {
  TrSectState& t = TRSECTSTATE;
  const int layers = std::clamp(AQGETNLAYERS(), 0, MAXSECTLAYERS);
  // The ranges are reset even for an empty store. A layer the pathline never enters or leaves
  // keeps 0 to RHUGE.
  for (int k = 1; k <= layers; ++k) {
    t.SMIN[k] = 0.0f;
    t.SMAX[k] = RHUGE();
  }
  PLSETPEN(2);
  PLSETLTYPE(2);
  if (count <= 0) return;
  int current = PLNINT(store[LAYER]);
  for (int i = 0; i < count; ++i) {
    const float* p = store + 8 * i;
    const int layer = PLNINT(p[LAYER]);
    float x = 0, y = 0;
    sectionPoint(p[S], p[Z], mirror, x, y);
    TRLAYERLTYPE(layer);
    drawByCode(PLNINT(p[CODE]), x, y, [layer] { TRLAYERLTYPE(layer); });
    // The first point in a new layer closes the range of the old one and opens its own: layers 1,
    // 1, 2 at S = 0, 10, 20 give SMAX[1] = 20 and SMIN[2] = 20. Points with layer 0 or below
    // change nothing, and a layer entered again has its earlier limit overwritten.
    if (layer != current && layer > 0) {
      if (current >= 1 && current <= MAXSECTLAYERS) t.SMAX[current] = p[S];
      if (layer <= MAXSECTLAYERS) t.SMIN[layer] = p[S];
      current = layer;
    }
  }
}

void TRLAYERRANGE(const float* store, int count, int& lowest, int& highest) {
  lowest = highest = count > 0 ? PLNINT(store[LAYER]) : 0;
  for (int i = 0; i < count; ++i) {
    const int layer = PLNINT(store[8 * i + LAYER]);
    // Points outside the numbered layers do not widen the range: layers 2, 3, -1, 1 give 1 and 3.
    if (layer <= 0) continue;
    lowest = std::min(lowest, layer);
    highest = std::max(highest, layer);
  }
}

void TRFINDSTART(cfloat& start, const float* xs, const float* ys, int limit, float abscissa,
                 float& value, int& status) {
  const float* A = SECTDATA.S;
  const int n = std::clamp(SECTDATA.N, 0, MAXSECTPOINTS);
  cfloat candidate(0.0f, 0.0f);
  for (int i = 1; i <= n; ++i) {
    // xs and ys hold limit points, which can be fewer than SECTDATA has, so the search stops
    // before reading past them.
    if (i > limit) {
      start = candidate;
      writeLines(3, {"+++STARTING POINT OUT OF RANGE; MOVE FIRST POINT FORWARD+++"});
      status = -1;
      return;
    }
    if (abscissa > A[i - 1]) continue;
    // There is no interval before the first point, so that point is kept as a fallback and the
    // search goes on to the next one.
    if (i == 1) {
      value = A[0];
      candidate = cfloat(xs[0], ys[0]);
      continue;
    }
    // A repeated path point gives an interval without length: the next one is used.
    if (A[i - 1] == A[i - 2]) continue;
    // Linear interpolation between the points on either side: with S = 10 and 20 and an abscissa
    // of 14, t is 0.4, and from (0, 0) to (5, 10) the start is (2, 4).
    const float t = (abscissa - A[i - 2]) / (A[i - 1] - A[i - 2]);
    const cfloat p(xs[i - 2], ys[i - 2]), q(xs[i - 1], ys[i - 1]);
    start = p + t * (q - p);
    value = abscissa;
    status = 0;
    return;
  }
  // No interval was found: start is the first point if it was kept above, otherwise the origin, so
  // status must be tested before start is used.
  start = candidate;
  status = -1;
  writeLines(3, {"+++STARTING POINT NOT FOUND+++"});
}

}  // namespace core
