/*
 * Walks a layer's property data points and then its measured heads, handing polygons and points to
 * two callbacks, so that the drawing and the outline records hold the same objects in the same
 * order. The section drawing does not use that walk: it samples each wanted surface at evenly
 * spaced positions and plots it against the section table's distances. The shared tables AQDATA,
 * AQMHEADDATA and SECTDATA are only read here.
 */
#include "core/aquifer/aqlayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/bnoutline.h"
#include "core/elements/superposition.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/output/sectdata.h"
#include "core/shell/fileio.h"

namespace core {

namespace {

constexpr int kLayoutMarker = 8;

// Names of the outline records: data points of kinds 1..4, then measured heads (index 5).
constexpr std::string_view kNames[] = {"", "aquifer point, hydr.cond.", "aquifer point, thickness ",
                                       "aquifer point, base      ", "aquifer point, porosity  ",
                                       "measured head point      "};
constexpr int kMeasured = 5;

// The layer's data points and measured heads in layout order: polygon(p) where a keyed polygon
// is drawn, point(z, name) for every point.
template <class Polygon, class Point>
void traverse(int layer, Polygon&& polygon, Point&& point) {
  if (layer < 1 || layer > MAXAQLAYERS) return;
  const AqData& a = AQDATA;
  for (int kind = 1; kind <= AQNKINDS; ++kind) {
    // Starts afresh for each kind, so the first point of a list draws its polygon even if the list
    // before ended in the same one. Points in polygons 3, 3, 5, 3 draw 3, 5 and 3 again.
    int previous = 0;
    const int count = std::min(a.AQKINDCOUNT[layer][kind], MAXAQDATA);
    for (int j = 1; j <= count; ++j) {
      const int d = a.AQKINDLIST[layer][kind][j];
      if (d < 1 || d > MAXAQDATA) continue;
      const int c = a.AQDATAPOLY[d];
      if (c != previous && c >= 1 && c <= MAXAQPOLY && a.AQPOLYBN[c] > 0) polygon(a.AQPOLYBN[c]);
      previous = c;
      point(a.AQDATAPOS[d], kind);
    }
  }
  const AqMheadData& m = AQMHEADDATA;
  const int count = std::min(m.MHLAYERCOUNT[layer], MAXMH);
  for (int j = 1; j <= count; ++j) {
    const int i = m.MHLIST[layer][j];
    if (i < 1 || i > MAXMH) continue;
    const int k = m.MHPOLY[i];
    if (k >= 1 && k <= MAXMHPOLY && m.MHPOLYBN[k] > 0) polygon(m.MHPOLYBN[k]);
    point(m.MHPOS[i], kMeasured);
  }
}

void plot(float x, float y, int mode) {
  const float point[2] = {x, y};
  PLMOVEDRAW(point, mode);
}

// Head of a discharge potential with k, H and base, the water table in the section.
float headOfPotential(float pot, float k, float H, float base) {
  if (pot <= 0.0f) return base;
  const float c = 0.5f * k * H * H;
  // Below c the flow is unconfined, pot = k h^2 / 2; above it confined, pot = k H h - c. Both give
  // h = H at pot = c, so the curve has no jump. With k = 10 and H = 10, c is 500: pot 125 gives h
  // = 5 and pot 1500 gives h = 20.
  if (pot <= c) return base + std::sqrt(2.0f * pot / k);
  return base + (pot + c) / (k * H);
}

// Elevation of curve 1 base, 2 top, 3 water table, 4 base from the base data points.
float curveValue(int curve, int layer, const cfloat& z) {
  if (curve == 4) return AQBASER4(layer, z);
  double k = 0.0, H = 0.0, base = 0.0, por = 0.0;
  AQPROPERTIES(layer, cdouble(z.real(), z.imag()), k, H, base, por);
  const float b = static_cast<float>(base);
  const float h = static_cast<float>(H);
  if (curve == 1) return b;
  if (curve == 2) return b + h;
  const float head = headOfPotential(SPPHI(layer, z), static_cast<float>(k), h, b);
  // A confined head lies above the top; the water table is then drawn along the top.
  return std::min(b + h, head);
}

}  // namespace

void AQLAYOUT(int layer) {
  PLSETMARK(kLayoutMarker);
  traverse(
      layer, [](int p) { BNDRAWPOLYGON(p); },
      [](const cdouble& z, int) {
        plot(static_cast<float>(z.real()), static_cast<float>(z.imag()), PLMARK);
      });
}

void AQWRITEBNA(int layer, int unit) {
  traverse(
      layer, [unit](int p) { BNWRITEBNA(p, unit); },
      [unit](const cdouble& z, int name) {
        fioWriteLine(unit, "\"" + std::string(kNames[name]) + "\" \"\" 1");
        bnWritePoint(unit, z);
      });
}

void AQSECTION(int firstLayer, int lastLayer, float x1, float y1, float x2, float y2,
               LOGICAL drawBase, LOGICAL drawDataBase, LOGICAL drawTop, LOGICAL drawWaterTable,
               LOGICAL reverse) {
  // Ordered by the curve numbers of curveValue, not by the parameters: the data-point base comes
  // second in the call but is curve 4.
  const bool draw[5] = {false, isTrue(drawBase), isTrue(drawTop), isTrue(drawWaterTable),
                        isTrue(drawDataBase)};
  if (!(draw[1] || draw[2] || draw[3] || draw[4]) || lastLayer < firstLayer) return;
  const SectData& s = SECTDATA;
  const int n = std::min(s.N, MAXSECTPOINTS);
  if (n < 1) return;
  const float f = s.VFAC;
  cfloat step{0.0f, 0.0f};
  // n points span n - 1 steps; a single point keeps the zero step, which avoids a division by
  // zero.
  if (n > 1) step = {(x2 - x1) / static_cast<float>(n - 1), (y2 - y1) / static_cast<float>(n - 1)};
  cfloat start{x1, y1};
  if (isTrue(reverse)) {
    // Only the positions run backward. The distances S stay as they are, so the section comes out
    // mirrored.
    start = {x2, y2};
    step = -step;
  }
  for (int layer = std::min(lastLayer, MAXAQLAYERS); layer >= std::max(firstLayer, 1); --layer) {
    for (int curve = 1; curve <= 4; ++curve) {
      if (!draw[curve]) continue;
      for (int j = 1; j <= n; ++j) {
        const cfloat z = start + static_cast<float>(j - 1) * step;
        // The first point moves the pen, so a curve is not joined to the one before.
        plot(s.S[j - 1], f * curveValue(curve, layer, z), j == 1 ? PLMOVE : PLDRAW);
      }
    }
  }
}

}  // namespace core
