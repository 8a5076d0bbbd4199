/*
 * Traces a pathline step by step and sends every point to the listing, the plot and the pathline
 * file. A private routine tests the start, then repeats TRSTEP until a stop code, a loop or the
 * step limit ends it; both TRPATHLINE forms and TRPATHFAN run through it. TRPLOTSTEP keeps the
 * previous point in g_path, and markers are interpolated between that point and the new one. A
 * call with code 0 must therefore come before the steps of a pathline, because it sets the marker
 * base and the previous point.
 */
#include "core/trace/trpath.h"

#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/trace/module_state.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trmoves.h"
#include "core/trace/trstep.h"
#include "core/trace/trvelocity.h"
#include "core/trace/trwindows.h"

namespace core {

using namespace detail::trpath;

namespace detail::trpath {
PathState g_path;
}  // namespace detail::trpath

namespace {

bool forward() { return isTrue(LFTRFORWARD()); }
bool section() { return isTrue(SECTDATA.LTRACESECT); }

// Plot point: plan (x, y); in a section (S, VFAC z), from the right edge when tracing backward.
void plotPoint(double x, double y, double z, float S, float P[2]) {
  if (section()) {
    P[0] = forward() ? S : GRIDWIN.X2 - S;
    P[1] = SECTDATA.VFAC * static_cast<float>(z);
  } else {
    P[0] = static_cast<float>(x);
    P[1] = static_cast<float>(y);
  }
}

cfloat narrowPoint(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Time markers take precedence: with LTIMEMARK set, LCONCMARK has no effect. An interval of zero
// or less turns markers off, which also keeps the marker loops from standing still.
bool timeMarkers() { return isTrue(TRDATA.LTIMEMARK) && TRDATA.MARKINTERVAL > 0.0f; }
bool concMarkers() {
  return !isTrue(TRDATA.LTIMEMARK) && isTrue(TRDATA.LCONCMARK) && TRDATA.MARKINTERVAL > 0.0f;
}

// One marker at the point (x, y, z, S) with time T and concentration C; P is the step's end.
void drawMarker(int layer, double x, double y, double z, float S, float T, float C,
                const float P[2]) {
  PathState& g = g_path;
  TRWRITEPOINT(3, narrowPoint(x, y), layer, static_cast<float>(z), S, T, C);
  float M[2];
  plotPoint(x, y, z, S, M);
  const float dx = P[0] - g.P[0], dy = P[1] - g.P[1];
  const float d = std::hypot(dx, dy);
  // The tick stands at right angles to the step as plotted. A step without plotted length keeps
  // the direction of the tick before it, which avoids a division by zero.
  if (d > 0.0f) {
    g.dir[0] = -dy / d;
    g.dir[1] = dx / d;
  }
  const float r = PLWINDIST(TRDATA.MARKSIZEFAC);
  // The line is first drawn up to the marker, then the tick across it. Afterwards the layer's line
  // type comes back and the pen returns to the marker, so that the rest of the step continues from
  // there.
  PLMOVEDRAW(M, PLDRAW);
  PLSETLTYPE(1);
  const float a[2] = {M[0] - 0.5f * r * g.dir[0], M[1] - 0.5f * r * g.dir[1]};
  const float b[2] = {M[0] + 0.5f * r * g.dir[0], M[1] + 0.5f * r * g.dir[1]};
  PLMOVEDRAW(a, PLMOVE);
  PLMOVEDRAW(b, PLDRAW);
  TRLAYERLTYPE(layer);
  PLMOVEDRAW(M, PLMOVE);
}

// The markers that fall within the step from the previous point to the current one.
// At most this many markers on one pathline: an interval far below the steps stops there.
constexpr int kMaxMarkers = TRMAXSTEPS;

// The next marker's time or concentration: k intervals from the start, so that an interval
// below the spacing of single-precision values still advances.
double nextMark() {
  const PathState& g = g_path;
  const double step = static_cast<double>(TRDATA.MARKINTERVAL) * static_cast<double>(g.markCount + 1);
  // Marks rise for time traced forward and for concentration traced backward, and fall in the
  // other two cases. With base 100, interval 10 and two marks behind it, the next is 130 or 70.
  const bool up = timeMarkers() == forward();
  return up ? g.markBase + step : g.markBase - step;
}

void markers(int layer, double x, double y, double z, float S, float TIME, float CONC,
             const float P[2]) {
  PathState& g = g_path;
  const bool fwd = forward();
  // Position, elevation and S are interpolated linearly at fraction f of the step, from the point
  // kept in g_path to the new one.
  auto at = [&](float f, float T, float C) {
    drawMarker(layer, g.x + f * (x - g.x), g.y + f * (y - g.y), g.z + f * (z - g.z),
               g.S + f * (S - g.S), T, C, P);
  };
  if (timeMarkers()) {
    // One step can hold several marks. From time 25 to 45 with marks at multiples of 10, 30 gives
    // f = 0.25 and 40 gives f = 0.75. The count of drawn marks bounds the loop over the whole
    // pathline.
    for (double m = nextMark(); (fwd ? TIME >= m : TIME <= m) && g.marksDrawn < kMaxMarkers;
         m = nextMark()) {
      const float mark = static_cast<float>(m);
      const float f = (mark - g.TIME) / (TIME - g.TIME);
      at(f, mark, g.CONC + f * (CONC - g.CONC));
      ++g.markCount;
      ++g.marksDrawn;
    }
  } else if (concMarkers()) {
    for (double m = nextMark(); (fwd ? m >= CONC : CONC >= m) && g.marksDrawn < kMaxMarkers;
         m = nextMark()) {
      const float mark = static_cast<float>(m);
      // Both differences are taken downward from the previous value, so f is positive whether the
      // value falls or rises: from 1.0 to 0.6, a mark at 0.9 gives f = 0.25.
      const float f = (g.CONC - mark) / (g.CONC - CONC);
      at(f, g.TIME + f * (TIME - g.TIME), mark);
      ++g.markCount;
      ++g.marksDrawn;
    }
  }
}

void saveTime() {
  // Both time fields are kept because tracing sets the model time through SETTIMER4. There is one
  // slot, so a second trace overwrites what the first one saved.
  g_path.savedTime = GETTIME();
  g_path.savedPrevious = MODELSTATE.SAVEDTIME;
}

void restoreTime() {
  MODELSTATE.TIME = g_path.savedTime;
  MODELSTATE.SAVEDTIME = g_path.savedPrevious;
}

// One pathline from its start test to its end message; every return path restores the model
// time and, in a section trace, the plan window.
void trace(double& x, double& y, double& z, float& S, float& DIST, float& TIME, float& CONC) {
  // The mode is read once, so that the change to the section window and the change back in finish
  // stay paired.
  const bool sect = section();
  if (sect) TRSECTWINDOW();
  TRSETDEFSTEPS();
  saveTime();
  SETTIMER4(TIME);
  auto finish = [&](int code) {
    TRENDMESSAGE(code);
    if (sect) TRPLANWINDOW();
    restoreTime();
  };

  // Start test.
  {
    double vx, vy, vz;
    TRVELOCITY(x, y, z, vx, vy, vz);
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    LOGICAL pass = LFALSE, end = LFALSE;
    int code = 0;
    // In point mode TRMOVE tests the start alone, so the end point is passed as zeros and the
    // start's DIST and TIME stand for both ends. The speed is the length of the velocity vector.
    TRMOVE(LTRUE, x, y, z, x1, y1, z1, S, DIST, DIST, TIME, TIME,
           static_cast<float>(std::sqrt(vx * vx + vy * vy + vz * vz)), pass, end, code);
    if (isTrue(end)) {
      writeLines(4, {"PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL POINT",
                     "CODE = " + fmtI(code, 6)});
      return finish(code);
    }
  }

  int layer = trLayer(x, y, z);
  auto list = [&](LOGICAL start) {
    TRLISTPOINT(start, layer, x, y, static_cast<float>(z), S, DIST, TIME, CONC);
  };
  list(LTRUE);
  TRPLOTSTEP(0, layer, x, y, z, S, DIST, TIME, CONC);
  LOGICAL first = LTRUE;
  int steps = 0, sameLayer = 0;
  double anchor[3] = {x, y, z};
  int anchorLayer = layer;
  int code = 0;
  for (;;) {
    LOGICAL end = LFALSE;
    TRSTEP(first, x, y, z, S, DIST, TIME, CONC, end, code);
    ++steps;
    first = LFALSE;
    layer = trLayer(x, y, z);
    // The step is listed and plotted before its end flag is looked at, so the last step also
    // appears in the output.
    list(LFALSE);
    TRPLOTSTEP(1, layer, x, y, z, S, DIST, TIME, CONC);
    if (isTrue(end)) break;
    // Looping: still within the looping distance of the point LOOPSTEPS steps back.
    if (layer == anchorLayer) {
      // The anchor moves up after LOOPSTEPS steps in one layer, or at once on a layer change. The
      // distance is thus tested once per LOOPSTEPS steps: with 50, the point after step 50 is
      // compared with the start, the one after step 100 with that of step 50.
      if (++sameLayer >= TRDATA.LOOPSTEPS) {
        const double dx = x - anchor[0], dy = y - anchor[1], dz = z - anchor[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= TRDATA.LOOPDIST) {
          code = 205;
          break;
        }
        anchor[0] = x, anchor[1] = y, anchor[2] = z;
        sameLayer = 0;
      }
    } else {
      anchor[0] = x, anchor[1] = y, anchor[2] = z;
      anchorLayer = layer;
      sameLayer = 0;
    }
    if (steps > TRMAXSTEPS) {
      code = 206;
      break;
    }
  }
  finish(code);
}

}  // namespace

void TRPLOTSTEP(int code, int layer, double x, double y, double z, float S, float DIST,
                float TIME, float CONC) {
  (void)DIST;
  PathState& g = g_path;
  float P[2];
  plotPoint(x, y, z, S, P);
  if (code == 0) {
    TRLAYERLTYPE(layer);
    g.layer = layer;
    g.markBase = timeMarkers() ? TIME : CONC;
    g.markCount = 0;
    g.marksDrawn = 0;
  } else {
    // Markers come before the line to P: the pen still stands at the previous point, and the file
    // receives its records in order along the path.
    markers(layer, x, y, z, S, TIME, CONC, P);
  }
  PLMOVEDRAW(P, code == 0 ? PLMOVE : PLDRAW);
  TRWRITEPOINT(code == 0 ? 0 : 1, narrowPoint(x, y), layer, static_cast<float>(z), S, TIME, CONC);
  // The new line type is set after the step is drawn, so it applies from the next step on. The
  // circle is left out in a section and where either layer is 0.
  if (layer != g.layer) {
    TRLAYERLTYPE(layer);
    if (!section() && g.layer != 0 && layer != 0) PLCIRCLE(P, PLWINDIST(0.005f));
  }
  // The previous point is replaced last, since the markers and the layer test above still need the
  // old one.
  g.x = x, g.y = y, g.z = z, g.S = S, g.TIME = TIME, g.CONC = CONC;
  g.P[0] = P[0], g.P[1] = P[1];
  g.layer = layer;
}

void TRPATHLINE(double& x, double& y, double& z, float& S, float& DIST, float& TIME,
                float& CONC) {
  trace(x, y, z, S, DIST, TIME, CONC);
}

void TRPATHLINE(float& x, float& y, float& z, float& S, float& DIST, float& TIME, float& CONC) {
  double a = x, b = y, c = z;
  trace(a, b, c, S, DIST, TIME, CONC);
  x = static_cast<float>(a), y = static_cast<float>(b), z = static_cast<float>(c);
}

void TRPATHFAN(float x, float y, float z, float TIME, float R, int N) {
  const LOGICAL direction = TRDATA.LFORWARD;
  TRDATA.LFORWARD = LFALSE;
  // The fan keeps its own copy of the model time: each trace restores the value it found, which
  // here is the TIME set just before it.
  const double modelTime = GETTIME(), modelSaved = MODELSTATE.SAVEDTIME;
  for (int k = 1; k <= N; ++k) {
    // The starts are spread evenly round the circle, beginning on the positive x side: N = 4 gives
    // 0, 90, 180 and 270 degrees. With N of zero or less nothing is traced.
    const double a = 2.0 * 3.14159265358979323846 * (k - 1) / N;
    const float r = R + TRDATA.MAXSTEP;
    // The start round the well in double precision, so that it lies at r wherever the well is.
    double xs = x + r * std::cos(a);
    double ys = y + r * std::sin(a);
    double zs = z;
    float S = 0.0f, DIST = 0.0f, T = TIME, C = TRDATA.CONC0;
    SETTIMER4(TIME);
    trace(xs, ys, zs, S, DIST, T, C);
    TRWRITEPATH(TRPATHEND);
  }
  MODELSTATE.TIME = modelTime;
  MODELSTATE.SAVEDTIME = modelSaved;
  TRDATA.LFORWARD = direction;
}

void TRENDMESSAGE(int code) {
  const char* text = nullptr;
  switch (code) {
    case 1: text = "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER"; break;
    case 201: text = "VELOCITY TOO SMALL TO CONTINUE"; break;
    case 202: text = "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"; break;
    case 203: text = "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE"; break;
    case 204: text = "HEAD AT PATHLINE REACHED SPECIFIED VALUE"; break;
    case 205: text = "PATHLINE TERMINATED DUE TO LOOPING ACROSS AN ELEMENT"; break;
    case 206: text = "MAXIMUM NUMBER OF STEPS REACHED; PATHLINE TERMINATED"; break;
    // Codes without a text are passed over silently. Codes 205 and 206 are set by the trace loop
    // itself.
    default: return;
  }
  writeLines(4, {text});
}

void TRLAYERLTYPE(int layer) {
  switch (layer) {
    case 1: PLSETLTYPE(4); break;
    case 2: PLSETLTYPE(5); break;
    case 3: PLSETLTYPE(6); break;
    case 4: PLSETLTYPE(2); break;
    // Layer 0 and the negative numbers of beds, as trLayer returns them, end up here too.
    default: PLSETLTYPE(1); break;
  }
}

}  // namespace core
