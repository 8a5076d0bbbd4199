// Variable density: convection of a layer's density points along their pathlines, and the
// listing of the moved points.
#include <cmath>
#include <string>

#include "core/shell/format.h"
#include "core/shell/modelstate.h"
#include "core/shell/units.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trpath.h"
#include "core/trace/trstep.h"
#include "core/trace/trvelocity.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

// The tracer's end conditions as they were before the convection.
struct Ends {
  LOGICAL minvel, maxdist, maxtime, minhead;
  float vel, dist, time, head;
  LOGICAL forward;
};
// Written by VDTRACE's saveEnds; read by VDRESTOREENDS.
Ends g_ends;

// Positions reached by the convection, per slot, and their time: VDTRACE's alone.
float g_x[MAXVDPT + 1], g_y[MAXVDPT + 1], g_z[MAXVDPT + 1];
float g_time;

void saveEnds() {
  const TrData& d = TRDATA;
  g_ends = {d.LMINVEL, d.LMAXDIST, d.LMAXTIME, d.LMINHEAD, d.MINVEL,
            d.MAXDIST, d.MAXTIME,  d.MINHEAD,  d.LFORWARD};
}

// Codes that end a point's pathline outside its layer's saturated flow: the point is excluded.
bool leaves(int code) { return code == 1 || code == 101 || code == 102 || code == 104; }

}  // namespace

void VDRESTOREENDS() {
  TrData& d = TRDATA;
  d.LMINVEL = g_ends.minvel;
  d.LMAXDIST = g_ends.maxdist;
  d.LMAXTIME = g_ends.maxtime;
  d.LMINHEAD = g_ends.minhead;
  d.MINVEL = g_ends.vel;
  d.MAXDIST = g_ends.dist;
  d.MAXTIME = g_ends.time;
  d.MINHEAD = g_ends.head;
  d.LFORWARD = g_ends.forward;
}

// The tracer's test of a start point: its end code, 0 when stepping may begin.
int VDSTARTTEST(float x, float y, float z, float t) {
  float vx, vy, vz;
  TRVELOCITY(x, y, z, vx, vy, vz);
  float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f;
  LOGICAL pass = LFALSE, end = LFALSE;
  int code = 0;
  TRMOVE(LTRUE, x, y, z, x1, y1, z1, 0.0f, 0.0f, 0.0f, t, t,
         std::sqrt(vx * vx + vy * vy + vz * vz), pass, end, code);
  return isTrue(end) ? code : 0;
}

void VDLISTPOINTS(int unit, float time, int layer) {
  if (layer < 1 || layer > MAXVDLAY) return;
  const VdData& d = VDDATA;
  IOWRITELINE(4, unit, "      TIME          X            Y            Z           DENS", 78);
  for (int i = 1; i <= d.NVDLAY[layer]; ++i) {
    const int n = d.IVDPT[layer][i];
    if ((d.IVDFLAG[n] & 1) != 0) continue;
    const std::string line = fmtE(time, 13, 5) + fmtE(static_cast<float>(d.VDX[n]), 13, 5) +
                             fmtE(static_cast<float>(d.VDY[n]), 13, 5) +
                             fmtE(static_cast<float>(d.VDZ[n]), 13, 5) +
                             fmtE(static_cast<float>(d.VDDENS[n]), 13, 5);
    IOWRITELINE(4, unit, line, 78);
  }
  IOWRITELINE(4, unit, " ", 78);
}

void VDTRACE(int layer, float t0, float t1, int unit) {
  if (layer < 1 || layer > MAXVDLAY) return;
  VdData& d = VDDATA;
  int ierr = 0;
  TRFILL(ierr);
  if (ierr != 0) return;  // the tracer cannot see the elements: nothing moves
  saveEnds();
  TrData& s = TRDATA;
  s.LMINVEL = s.LMAXDIST = s.LMINHEAD = LFALSE;
  // The time condition ends every pathline at t1; convection runs forward in time.
  s.LMAXTIME = LTRUE;
  s.MAXTIME = std::fabs(t1 - t0);
  s.LFORWARD = LTRUE;
  TRSETDEFSTEPS();
  const double modelTime = GETTIME();
  g_time = t0;
  for (int i = 1; i <= d.NVDLAY[layer]; ++i) {
    const int n = d.IVDPT[layer][i];
    if ((d.IVDFLAG[n] & 1) != 0) continue;
    float x, y, z;
    VDPOINTR8TOR4(x, y, z, d.VDX[n], d.VDY[n], d.VDZ[n]);
    g_x[n] = x, g_y[n] = y, g_z[n] = z;
    SETTIMER4(t0);
    const int start = VDSTARTTEST(x, y, z, t0);
    if (leaves(start)) {
      d.IVDFLAG[n] = -1;
      continue;
    }
    if (start == 201) {  // no flow at the point: it stays
      g_time = t1;
      continue;
    }
    float S = 0.0f, DIST = 0.0f, T = t0, C = 1.0f;
    LOGICAL first = LTRUE, end = LFALSE;
    int code = 0;
    for (int step = 0; step <= TRMAXSTEPS && !isTrue(end); ++step) {
      TRSTEP(first, x, y, z, S, DIST, T, C, end, code);
      first = LFALSE;
    }
    if (isTrue(end) && leaves(code)) {
      d.IVDFLAG[n] = -1;
      continue;
    }
    g_x[n] = x, g_y[n] = y, g_z[n] = z;
    if (code == 203) g_time = T;
  }
  MODELSTATE.TIME = modelTime;
  for (int i = 1; i <= d.NVDLAY[layer]; ++i) {
    const int n = d.IVDPT[layer][i];
    if ((d.IVDFLAG[n] & 1) != 0) continue;
    VDPOINTR4TOR8(d.VDX[n], d.VDY[n], d.VDZ[n], g_x[n], g_y[n], g_z[n]);
  }
  if (unit != -1) VDLISTPOINTS(unit, g_time, layer);
  VDRESTOREENDS();
  SETTIMER4(t1);
  VDSTATE.LVDRESOLVE[layer] = LTRUE;
}

}  // namespace core
