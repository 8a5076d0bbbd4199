#include "core/trace/trstep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/trace/module_state.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"
#include "core/trace/trvelocity.h"
#include "core/trace/trwindows.h"

namespace core {

using namespace detail::trstep;

namespace detail::trstep {
StepState g_step;
}  // namespace detail::trstep

namespace {

constexpr float kBedOffset = 1e-5f;  // fraction of a thickness by which a point enters a layer
constexpr double kStepSpacings = 4.0;  // the shortest step in spacings of the point's coordinates

struct Vec {
  float x, y, z;
  float speed() const { return std::sqrt(x * x + y * y + z * z); }
  float horizontal() const { return std::hypot(x, y); }
};

Vec velocity(double x, double y, double z) {
  double vx, vy, vz;
  TRVELOCITY(x, y, z, vx, vy, vz);
  return {static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz)};
}

float headAtPoint(int layer, double x, double y) {
  return static_cast<float>(SPHEADD(layer, cdouble(x, y)));
}
float leakAtPoint(int layer, int boundary, double x, double y, double z) {
  return static_cast<float>(SPLEAKD(layer, boundary, cdouble(x, y), static_cast<float>(z)));
}

bool upward(float q) { return isTrue(LFTRFORWARD()) ? q > 0.0f : q < 0.0f; }
bool downward(float q) { return isTrue(LFTRFORWARD()) ? q < 0.0f : q > 0.0f; }

// Head at a point of a layer, or interpolated across the bed below layer j (layer -j).
float headAt(int layer, double x, double y, double z) {
  if (layer > 0) return headAtPoint(layer, x, y);
  const int j = -layer;
  const float ha = headAtPoint(j, x, y), hb = headAtPoint(j + 1, x, y);
  const float bj = trBase(j, x, y), tj1 = trTop(j + 1, x, y);
  const float t = bj - tj1;
  if (!(t > 0.0f)) return ha;
  const float zf = static_cast<float>(z);
  return hb * (bj - zf) / t + ha * (zf - tj1) / t;
}

// Moves p1 back towards p0 by the fraction f, never past p0.
void cutBack(double x0, double y0, double z0, double& x1, double& y1, double& z1, double f) {
  f = std::clamp(f, 0.0, 1.0);
  x1 -= (x1 - x0) * f;
  y1 -= (y1 - y0) * f;
  z1 -= (z1 - z0) * f;
}

// Whether the window holds (x, y), tested in double precision against its corners.
bool inWindow(double x, double y) {
  const GridWin& w = GRIDWIN;
  return w.X1 <= x && x <= w.X2 && w.Y1 <= y && y <= w.Y2;
}

// Ends the move p0 -> p1, which leaves the window, where it crosses the window's edge.
void cutAtWindow(double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  const GridWin& w = GRIDWIN;
  double keep = 1.0;  // the share of the move inside
  const auto limit = [&](double a0, double a1, double lo, double hi) {
    if (a1 < lo && a1 < a0) keep = std::min(keep, (lo - a0) / (a1 - a0));
    if (a1 > hi && a1 > a0) keep = std::min(keep, (hi - a0) / (a1 - a0));
  };
  limit(x0, x1, w.X1, w.X2);
  limit(y0, y1, w.Y1, w.Y2);
  cutBack(x0, y0, z0, x1, y1, z1, 1.0 - keep);
  // On the edge, not a rounding past it.
  x1 = std::clamp(x1, static_cast<double>(w.X1), static_cast<double>(w.X2));
  y1 = std::clamp(y1, static_cast<double>(w.Y1), static_cast<double>(w.Y2));
}

// An unconfined layer is dry where its head is at (or below) its base: no flow there.
bool dryAt(int layer, double x, double y) {
  return layer > 0 && !(headAtPoint(layer, x, y) > trBase(layer, x, y));
}

// Keeps the end of a move in the saturated aquifer and carries it across beds. False
// when the move ends there (code 1). dry: the end lies where its layer is dry.
bool admitVertical(int L0, int& L1, double x0, double y0, double z0, double x1, double y1,
                   double& z1, bool& dry) {
  dry = false;
  if (L0 == 0) return false;  // a start outside every layer cannot move
  if (L0 == L1) {
    if (L1 < 0) return true;
    const float h1 = headAtPoint(L1, x1, y1);
    // A point of the layer lies at or above its base, so a dry end is at or above its head.
    if (z1 >= h1) dry = !(h1 > trBase(L1, x1, y1));
    if (z1 > h1) {
      const float q = leakAtPoint(L1, L1, x1, y1, z1);
      z1 = std::max(h1, trBase(L1, x1, y1));
      L1 = trLayer(x1, y1, z1);
      if (upward(q)) return false;
    }
    return true;
  }
  if (L0 > 0) {
    const float top = trSatTop(L0, x1, y1), base = trBase(L0, x1, y1);
    const float thick = trThick(L0, x1, y1);
    if (z1 > top) {
      const float q = leakAtPoint(L0, L0, x1, y1, z1);
      if (upward(q)) {
        if (L0 == 1) {
          z1 = top;
          return false;
        }
        z1 = trTop(L0, x1, y1) + kBedOffset * thick;
      } else {
        z1 = top;
      }
      L1 = trLayer(x1, y1, z1);
    } else if (z1 < base) {
      const float q = leakAtPoint(L0, L0 + 1, x1, y1, z1);
      if (downward(q)) {
        if (L0 >= AQGETNLAYERS()) {
          z1 = base + kBedOffset * thick;
          return false;
        }
        z1 = base - kBedOffset * thick;
      } else {
        z1 = base + kBedOffset * thick;
      }
      L1 = trLayer(x1, y1, z1);
    }
    return true;
  }
  // From the bed below layer j into the layer in the direction of the vertical motion.
  const int j = -L0;
  if (z1 > z0) {
    L1 = j;
    z1 = trBase(j, x0, y0) + kBedOffset * trThick(j, x0, y0);
  } else {
    L1 = j + 1;
    z1 = trTop(j + 1, x0, y0) - kBedOffset * trThick(j + 1, x0, y0);
  }
  return true;
}

// Pulls the end of a move that ends where layer L is dry back to the last point of the move
// that is not, found by halving; the elevation is kept within the saturated part there.
void cutAtDryEdge(int L, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  double wet = 0.0, dry = 1.0;
  if (!dryAt(L, x0, y0)) {
    for (int i = 0; i < 40; ++i) {
      const double t = 0.5 * (wet + dry);
      if (dryAt(L, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)) dry = t;
      else wet = t;
    }
  }
  x1 = x0 + (x1 - x0) * wet;
  y1 = y0 + (y1 - y0) * wet;
  const double z = z0 + (z1 - z0) * wet;
  z1 = std::clamp(z, static_cast<double>(trBase(L, x1, y1)),
                  std::max(static_cast<double>(trBase(L, x1, y1)),
                           static_cast<double>(headAtPoint(L, x1, y1))));
}

// The end of a move that changed layer is put just past the boundary it crossed.
void placeAtBoundary(int L0, double x0, double y0, double z0, double x1, double y1, double& z1) {
  if (L0 > 0) {
    const float thick = trThick(L0, x1, y1);
    if (z0 > trBase(L0, x0, y0) && z1 < trBase(L0, x1, y1))
      z1 = trBase(L0, x1, y1) - kBedOffset * thick;
    else if (z0 < trTop(L0, x0, y0) && z1 > trTop(L0, x1, y1))
      z1 = trTop(L0, x1, y1) + kBedOffset * thick;
  } else if (L0 < 0) {
    const int j = -L0;
    if (z1 > z0)
      z1 = trBase(j, x1, y1) + kBedOffset * trThick(j, x1, y1);
    else
      z1 = trTop(j + 1, x1, y1) - kBedOffset * trThick(j + 1, x1, y1);
  }
}

// What sets the speed at a point besides the discharge: the layer, its base, thickness and
// permeability, and the porosity.
struct Medium {
  int layer = 0;
  float base = 0.0f, thick = 0.0f, cond = 0.0f, poro = 0.0f;
  bool operator==(const Medium&) const = default;
};

Medium mediumAt(double x, double y, double z) {
  Medium m;
  m.layer = trLayer(x, y, z);
  if (m.layer > 0) {
    m.base = trBase(m.layer, x, y);
    m.thick = trThick(m.layer, x, y);
    m.cond = trCond(m.layer, x, y);
  }
  m.poro = TRPOROSITY(x, y, z, m.layer);
  return m;
}

// Three significant digits, for a notice.
std::string g3(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

// Spacing of double-precision values at the point (x, y).
double pointSpacing(double x, double y) {
  const double place = std::max(std::fabs(x), std::fabs(y));
  return std::nextafter(place, std::numeric_limits<double>::infinity()) - place;
}

Vec mean(const Vec& a, const Vec& b) {
  return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
}

// Time to travel the step p0 -> p1 of length len at speed V. A step whose ends lie in different
// media (a polygon edge: a change of porosity, permeability, base or thickness) is split where
// the medium changes, and each part goes at the mean speed of its own ends.
double stepTime(const Vec& u0, double x0, double y0, double z0, double x1, double y1, double z1,
                double len, float V) {
  const Medium m0 = mediumAt(x0, y0, z0);
  if (mediumAt(x1, y1, z1) == m0) return len / V;
  auto at = [&](double t) {
    return std::array<double, 3>{x0 + t * (x1 - x0), y0 + t * (y1 - y0), z0 + t * (z1 - z0)};
  };
  double a = 0.0, b = 1.0;  // a on the start's side, b past the change
  for (int k = 0; k < 24; ++k) {
    const double t = 0.5 * (a + b);
    const auto p = at(t);
    (mediumAt(p[0], p[1], p[2]) == m0 ? a : b) = t;
  }
  const auto pa = at(a), pb = at(b);
  const float s0 = mean(u0, velocity(pa[0], pa[1], pa[2])).speed();
  const float s1 = mean(velocity(pb[0], pb[1], pb[2]), velocity(x1, y1, z1)).speed();
  if (!(s0 > 0.0f) || !(s1 > 0.0f)) return len / V;
  const double f = 0.5 * (a + b);
  return f * len / s0 + (1.0 - f) * len / s1;
}

// The line or curvilinear family as TRMOVE consults it.
struct Family {
  LOGICAL (*near)(LOGICAL, double, double, double, double, double, double, int&, LOGICAL&);
  LOGICAL (*crossZ)(int, double, double, double, double, double, double&);
  void (*shorten)(int, double, double, double, double&, double&, double&);
  void (*reach)(int, double, double, double, double&, double&, double&);  // a sink's capture
  int code;
};

// Line or curvilinear elements: false when the move ends (end and code set); code may be set
// otherwise, and done tells that the move ends without ending the pathline.
bool elementTest(const Family& f, bool point, int L0, int L1, double x0, double y0, double z0,
                 double& x1, double& y1, double& z1, LOGICAL& pass, LOGICAL& end, int& code,
                 bool& done) {
  int n = 0;
  LOGICAL stop = LFALSE;
  if (point || (L0 != L1 && L0 <= 0)) {
    const double x = point ? x0 : x1, y = point ? y0 : y1, z = point ? z0 : z1;
    if (!isTrue(f.near(LTRUE, x, y, z, x, y, z, n, stop))) return true;
    code = f.code;
    end = stop;
    return !isTrue(stop);
  }
  double zc = z1;
  if (L0 != L1) {
    zc = std::clamp<double>(z1, trBase(L0, x1, y1), trTop(L0, x1, y1));
  }
  if (!isTrue(f.near(LFALSE, x0, y0, z0, x1, y1, zc, n, stop))) return true;
  z1 = zc;
  pass = f.crossZ(n, x0, y0, z0, x1, y1, z1);
  int again = 0;
  f.near(LFALSE, x0, y0, z0, x1, y1, z1, again, stop);
  if (!isTrue(pass)) f.shorten(n, x0, y0, z0, x1, y1, z1);
  code = f.code;
  if (isTrue(stop)) {
    if (f.reach) f.reach(again != 0 ? again : n, x0, y0, z0, x1, y1, z1);
    end = LTRUE;
    return false;
  }
  done = isTrue(pass);
  return true;
}

// An element that ends a pathline (a sink, a crack or a drain) captures it on the element.
bool captures(int kind) { return kind == TRSINK || kind == TRCRACK || kind == TRDRAIN; }

// A line element captures a pathline where the step meets it.
void lineReach(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  if (i >= 1 && i <= TRBUFFERS.NLN && captures(TRBUFFERS.LNTYP[i]))
    TRLINEREACH(i, x0, y0, z0, x1, y1, z1);
}

// A curvilinear element captures it where the step crosses the string.
void curveReach(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  if (i >= 1 && i <= TRBUFFERS.NCU && captures(TRBUFFERS.CUTYP[i]))
    TRCUREACH(i, x0, y0, z0, x1, y1, z1);
}

const Family kLines{LFTRLINENEAR, TRLINEZ, TRLINEMOVE, lineReach, 103};
const Family kCurves{LFTRCUNEAR, TRCUZ, TRCUMOVE, curveReach, 104};

}  // namespace

void TRMOVE(LOGICAL mode, double x0, double y0, double z0, double& x1, double& y1, double& z1,
            float S1, float DIST1, float DIST0, float T1, float T0, float V, LOGICAL& pass,
            LOGICAL& end, int& code) {
  end = LFALSE;
  code = 0;
  const bool point = isTrue(mode);
  const TrData& d = TRDATA;
  const bool section = isTrue(SECTDATA.LTRACESECT);
  const int L0 = trLayer(x0, y0, z0);
  int L1 = trLayer(x1, y1, z1);
  // DIST1 and T1 are the values at the end of the move as asked; the tests below may shorten
  // it, so the limits take the length actually moved.
  const double trial = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) +
                                 (z1 - z0) * (z1 - z0));
  auto finish = [&](int c) {
    end = LTRUE;
    code = c;
  };
  // The distance and time limits on the move as it stands: true when one ends it (cut back to
  // where the limit is reached).
  auto lengthLimits = [&]() {
    const double len = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) +
                                 (z1 - z0) * (z1 - z0));
    // A move left whole changes nothing here: the sums are those of its end values.
    const float shortened = point ? 0.0f : static_cast<float>(trial - len);
    const float dist = DIST1 - shortened - DIST0;
    if (isTrue(d.LMAXDIST) && dist > d.MAXDIST) {
      if (!point && len > 0.0) cutBack(x0, y0, z0, x1, y1, z1, (dist - d.MAXDIST) / len);
      finish(202);
      return true;
    }
    const float back = V > 0.0f ? (isTrue(LFTRFORWARD()) ? shortened : -shortened) / V : 0.0f;
    const float elapsed = std::fabs(T1 - back - T0);
    if (isTrue(d.LMAXTIME) && elapsed > d.MAXTIME) {
      if (!point && len > 0.0) cutBack(x0, y0, z0, x1, y1, z1, (elapsed - d.MAXTIME) * V / len);
      finish(203);
      return true;
    }
    return false;
  };

  // The saturated aquifer and the beds.
  if (point) {
    bool outside = L0 == 0;
    if (L0 > 0) {
      const float h = headAtPoint(L0, x0, y0);
      outside = z0 >= h && (z0 > h || !(h > trBase(L0, x0, y0)));
    }
    if (L0 < 0) {
      const int j = -L0;
      const float below = leakAtPoint(j, j + 1, x0, y0, z0);
      outside = 0.5f * (below + leakAtPoint(j + 1, j + 1, x0, y0, z0)) == 0.0f;
    }
    if (outside) return finish(1);
  } else {
    const int L = L1;
    bool dry;
    const bool admitted = admitVertical(L0, L1, x0, y0, z0, x1, y1, z1, dry);
    if (dry || (L1 != L && dryAt(L1, x1, y1))) {
      cutAtDryEdge(dry ? L : L1, x0, y0, z0, x1, y1, z1);
      return finish(1);
    }
    if (!admitted) return finish(1);
  }

  // The window, in the section's coordinates in a section trace. In the plan the point is taken
  // as the tracer holds it (rounded to single precision it would stand up to half a metre inside
  // at map coordinates), and a move out of the window ends on its edge.
  if (section) {
    const float q[2] = {S1, SECTDATA.VFAC * static_cast<float>(point ? z0 : z1)};
    if (!isTrue(LFPLINWIN(q))) return finish(2);
  } else if (point ? !inWindow(x0, y0) : !inWindow(x1, y1)) {
    if (!point) cutAtWindow(x0, y0, z0, x1, y1, z1);
    // A distance or time limit reached before the edge ends the pathline there.
    if (point || !lengthLimits()) finish(2);
    return;
  }

  if (!point && L0 != L1) {
    placeAtBoundary(L0, x0, y0, z0, x1, y1, z1);
    code = 101;
  }

  // Point elements.
  {
    int n = 0;
    LOGICAL stop = LFALSE;
    const bool found = point ? isTrue(LFTRPOINTNEAR(x0, y0, z0, n, stop))
                             : isTrue(LFTRPOINTNEAR(x1, y1, z1, n, stop));
    if (found) {
      if (!point) TRPOINTMOVE(n, x0, y0, z0, x1, y1, z1);
      if (isTrue(stop)) return finish(102);
      code = 102;
    }
  }

  // A step that passes an element goes on to the limits below with its end unchanged.
  for (const Family* f : {&kLines, &kCurves}) {
    bool done = false;
    if (!elementTest(*f, point, L0, L1, x0, y0, z0, x1, y1, z1, pass, end, code, done)) return;
    if (done) break;
  }

  // The section range of the picked pathline.
  if (section && isTrue(TRSECTSTATE.LSECTRANGE)) {
    if (L0 <= 0) {
      x1 = x0;
      y1 = y0;
      z1 = z0;
      return finish(3);
    }
    const int l = std::min(L0, 6);
    const float lo = TRSECTSTATE.SMIN[l], hi = TRSECTSTATE.SMAX[l];
    if (S1 < lo || S1 > hi) {
      if (!point) {
        const float limit = S1 < lo ? lo : hi;
        const double hl = std::hypot(x1 - x0, y1 - y0);
        if (hl > 0.0) {
          const double f = (S1 - limit) / hl;
          x1 -= (x1 - x0) * f;
          y1 -= (y1 - y0) * f;
          z1 -= (z1 - z0) * f;
        } else {
          x1 = x0;
          y1 = y0;
          z1 = z0;
        }
      }
      return finish(3);
    }
  }

  // End conditions.
  if (isTrue(d.LMINVEL) ? V < d.MINVEL : !(V > 0.0f)) return finish(201);
  if (lengthLimits()) return;
  if (isTrue(d.LMINHEAD)) {
    const double x = point ? x0 : x1, y = point ? y0 : y1, z = point ? z0 : z1;
    const int L = trLayer(x, y, z);
    if (L != 0 && headAt(L, x, y, z) < d.MINHEAD) return finish(204);
  }
}

void TRPOINTMOVE(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  const TrBuffers& b = TRBUFFERS;
  if (i < 1 || i > std::min<int>(b.NPT, TRMAXPOINT)) return;
  const int layer = b.PTLAY[i];
  if (trLayer(x0, y0, z0) != layer || trLayer(x1, y1, z1) != layer) return;
  const cdouble c(b.PTX[i], b.PTY[i]), p0(x0, y0), p1(x1, y1);
  const double R = b.PTRAD[i];
  const double d0 = std::abs(p0 - c), d1 = std::abs(p1 - c);
  if (!((d0 <= R && R < d1) || (d1 < R && R < d0))) return;
  const double D = std::abs(p1 - p0);
  if (D == 0.0) return;
  const double eps = TRWIDTHTOL();
  double g;
  if (d0 == 0.0) {
    g = (1.0 + eps) * R;
  } else if (R >= d0) {
    const double k = d1 * std::cos(std::fabs(std::arg((c - p1) / (p0 - p1))));
    g = D + eps * R + std::sqrt(std::max(0.0, k * k - d1 * d1 + R * R)) - k;
  } else {
    const double k = d0 * std::cos(std::fabs(std::arg((c - p0) / (p1 - p0))));
    g = eps * R + k - std::sqrt(std::max(0.0, k * k - d0 * d0 + R * R));
  }
  const double f = g / D;
  x1 = x0 + (x1 - x0) * f;
  y1 = y0 + (y1 - y0) * f;
  z1 = z0 + (z1 - z0) * f;
}

void TRDIRTEST(double x0, double y0, double z0, float vx0, float vy0, float vz0, double x1,
               double y1, double z1, float& vx1, float& vy1, float& vz1, LOGICAL& reversed,
               LOGICAL& end) {
  (void)vz0;
  end = LFALSE;
  reversed = LF(vx0 * vx1 + vy0 * vy1 < 0.0f);
  if (!isTrue(reversed)) return;
  // Side points on either side of the step, where the speeds split it.
  const double a = std::atan2(y1 - y0, x1 - x0);
  const double r = 0.5 * std::hypot(x1 - x0, y1 - y0);
  const float h0 = std::hypot(vx0, vy0), h1 = std::hypot(vx1, vy1);
  const double f = h0 / (h0 + h1);
  const double mx = x0 + f * (x1 - x0), my = y0 + f * (y1 - y0), zm = 0.5 * (z0 + z1);
  const double quarter = 0.5 * 3.14159265358979323846;
  const double xa = mx + r * std::cos(a + quarter), ya = my + r * std::sin(a + quarter);
  const double xb = mx + r * std::cos(a - quarter), yb = my + r * std::sin(a - quarter);
  const Vec ua = velocity(xa, ya, zm), ub = velocity(xb, yb, zm);
  const double g = (xb - xa) * ua.x + (yb - ya) * ua.y;
  end = LF(isTrue(LFTRFORWARD()) ? g > 0.0f : g < 0.0f);
  if (isTrue(end)) return;
  const Vec& u = ua.speed() > ub.speed() ? ua : ub;
  vx1 = u.x;
  vy1 = u.y;
  vz1 = u.z;
}

void TRSTEP(LOGICAL first, double& x, double& y, double& z, float& S, float& DIST, float& TIME,
            float& CONC, LOGICAL& end, int& code) {
  StepState& st = g_step;
  const TrData& d = TRDATA;
  // A step of a few spacings of the point's (double-precision) coordinates at least, so that
  // it moves the point; a shorter step asked for is told on the pathline's first step.
  const double floorStep = kStepSpacings * pointSpacing(x, y);
  const double dmin = std::max<double>(d.MINSTEP, floorStep);
  const double dmax = std::max<double>(d.MAXSTEP, dmin);
  if (isTrue(first) && std::min(d.MINSTEP, d.MAXSTEP) < floorStep)
    writeLines(3, {"+++PATHLINE STEP " + g3(std::min(d.MINSTEP, d.MAXSTEP)) +
                       " BELOW WHAT COORDINATES HOLD: STEPS OF " + g3(floorStep) + "+++",
                   "   THE TRACER HOLDS COORDINATES NEAR (" + g3(x) + ", " + g3(y) + ") TO " +
                       g3(pointSpacing(x, y))});
  const double sigma = isTrue(LFTRFORWARD()) ? 1.0 : -1.0;
  double& h = st.h;
  if (isTrue(first)) {
    st.DIST0 = DIST;
    st.TIME0 = TIME;
    st.CONC0 = CONC;
    st.lastCode = 0;
    h = std::max(std::min(dmin * d.INCREASE, dmax), dmin);
  } else if (st.lastCode != 0) {
    h = dmin;
  } else {
    h = std::max(std::min(h * d.INCREASE, dmax), dmin);
  }
  LOGICAL pass = LFALSE;
  end = LFALSE;
  code = 0;
  const double x0 = x, y0 = y, z0 = z;
  double x1 = x0, y1 = y0, z1 = z0;
  const Vec u0 = velocity(x0, y0, z0);
  const float V0 = u0.speed(), H0 = u0.horizontal();
  float V = V0;
  Vec along = u0;  // the direction of the move made
  // A shrunk attempt that does not shrink the step takes the minimum at once.
  auto shrink = [&](double factor) {
    const double next = std::max(h * factor, dmin);
    h = next < h ? next : dmin;
  };
  if (!(V0 > 0.0f)) {
    // Stagnation: no direction to move in.
    end = LTRUE;
    code = 201;
  }
  while (V0 > 0.0f) {
    // Predictor.
    x1 = x0 + sigma * h * u0.x / V0;
    y1 = y0 + sigma * h * u0.y / V0;
    z1 = z0 + sigma * h * u0.z / V0;
    TRMOVE(LFALSE, x0, y0, z0, x1, y1, z1, static_cast<float>(S + h * H0 / V0),
           static_cast<float>(DIST + h), st.DIST0, static_cast<float>(TIME + sigma * h / V0),
           st.TIME0, V0, pass, end, code);
    V = V0;
    along = u0;
    if (code != 0) {
      if (!(h > dmin)) break;
      h = dmin;
      continue;
    }
    SETTIMER4(static_cast<float>(TIME + sigma * h / V0));
    Vec u1 = velocity(x1, y1, z1);
    LOGICAL reversed, converging;
    TRDIRTEST(x0, y0, z0, u0.x, u0.y, u0.z, x1, y1, z1, u1.x, u1.y, u1.z, reversed, converging);
    SETTIMER4(TIME);
    if (isTrue(reversed)) {
      if (h > dmin) {
        h = dmin;
        continue;
      }
      if (isTrue(converging)) {
        // Places widened to their digits keep the line within the 78 columns a unit takes.
        std::string where = fmtEPlace(x0, 13, 5) + fmtEPlace(y0, 13, 5) + fmtE(z0, 13, 5);
        std::string text = "VELOCITY CHANGED DIRECTIONS AT X,Y,Z: " + where;
        if (text.size() > 78) text = "VELOCITY CHANGED DIRECTIONS AT X,Y,Z:" + where;
        writeLines(4, {text, "PATHLINE TERMINATED"});
        x1 = x0;
        y1 = y0;
        z1 = z0;
        end = LTRUE;
        code = 0;
        break;
      }
    }
    // Look-ahead; a zero speed there counts as a limitation.
    const float V1 = u1.speed(), H1 = u1.horizontal();
    if (h > dmin) {
      int aheadCode = 201;
      if (V1 > 0.0f) {
        double x2 = x1 + sigma * h * u1.x / V1, y2 = y1 + sigma * h * u1.y / V1,
               z2 = z1 + sigma * h * u1.z / V1;
        LOGICAL aheadEnd;
        TRMOVE(LFALSE, x1, y1, z1, x2, y2, z2, static_cast<float>(S + h * H0 / V0 + h * H1 / V1),
               static_cast<float>(DIST + 2.0 * h), st.DIST0,
               static_cast<float>(TIME + sigma * h / V0 + sigma * h / V1), st.TIME0, V1, pass,
               aheadEnd, aheadCode);
      }
      if (aheadCode != 0) {
        shrink(d.DECREASE);
        continue;
      }
    }
    // Corrector with the mean velocity.
    const Vec ua{0.5f * (u0.x + u1.x), 0.5f * (u0.y + u1.y), 0.5f * (u0.z + u1.z)};
    const float Va = ua.speed(), Ha = ua.horizontal();
    V = Va;
    along = ua;
    if (!(Va > 0.0f)) {
      x1 = x0;
      y1 = y0;
      z1 = z0;
      end = LTRUE;
      code = 201;
    } else {
      x1 = x0 + sigma * h * ua.x / Va;
      y1 = y0 + sigma * h * ua.y / Va;
      z1 = z0 + sigma * h * ua.z / Va;
      TRMOVE(LFALSE, x0, y0, z0, x1, y1, z1, static_cast<float>(S + h * Ha / Va),
             static_cast<float>(DIST + h), st.DIST0, static_cast<float>(TIME + sigma * h / Va),
             st.TIME0, Va, pass, end, code);
    }
    if (code == 0 || !(h > dmin)) break;
    h = dmin;
  }

  // End of the step.
  const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
  const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
  x = x1;
  y = y1;
  z = z1;
  S += static_cast<float>(std::hypot(dx, dy));
  h = len;
  DIST += static_cast<float>(len);
  // A step that crossed an element or a change of the medium takes its time as any other. The
  // time runs along the move's direction: where an element or the water table put its end off
  // that line (a sink line passed puts the pathline higher in the flow it leaves), the jump is no
  // travel.
  const float A = along.speed();
  const double onLine = A > 0.0f ? std::fabs(dx * along.x + dy * along.y + dz * along.z) / A : len;
  const double travel = onLine < len * (1.0 - 1e-6) ? onLine : len;
  if (len > 0.0 && V > 0.0f)
    TIME += static_cast<float>(sigma * stepTime(u0, x0, y0, z0, x1, y1, z1, travel, V));
  SETTIMER4(TIME);
  CONC = TRDECAY(st.CONC0, TIME, st.TIME0);
  st.lastCode = code;
}

void TRSTEP(LOGICAL first, float& x, float& y, float& z, float& S, float& DIST, float& TIME,
            float& CONC, LOGICAL& end, int& code) {
  double a = x, b = y, c = z;
  TRSTEP(first, a, b, c, S, DIST, TIME, CONC, end, code);
  x = static_cast<float>(a), y = static_cast<float>(b), z = static_cast<float>(c);
}

void TRMOVE(LOGICAL mode, float x0, float y0, float z0, float& x1, float& y1, float& z1,
            float S1, float DIST1, float DIST0, float T1, float T0, float V, LOGICAL& pass,
            LOGICAL& end, int& code) {
  double a = x1, b = y1, c = z1;
  TRMOVE(mode, double{x0}, double{y0}, double{z0}, a, b, c, S1, DIST1, DIST0, T1, T0, V, pass,
         end, code);
  x1 = static_cast<float>(a), y1 = static_cast<float>(b), z1 = static_cast<float>(c);
}

void TRPOINTMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  double a = x1, b = y1, c = z1;
  TRPOINTMOVE(i, double{x0}, double{y0}, double{z0}, a, b, c);
  x1 = static_cast<float>(a), y1 = static_cast<float>(b), z1 = static_cast<float>(c);
}

}  // namespace core
