/*
 * Keeps the bounding box of the property polygons' nodes as a snapping length and an origin,
 * worked out again only when the model counter has moved since the last call.
 */
#include "core/aquifer/aqsnap.h"

#include <algorithm>
#include <cstdint>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/shell/modelcounter.h"

namespace core {

namespace {

struct SnapBox {
  bool known = false;
  std::uint64_t stamp = 0;
  double tol = AQSNAPFLOOR;
  cdouble origin;
};

SnapBox g_box;  // written by snapBox and aqSnapForget

const SnapBox& snapBox() {
  SnapBox& box = g_box;
  if (box.known && box.stamp == MODELCOUNTER()) return box;
  const AqData& a = AQDATA;
  // These zeros stand when there are no polygons, giving the floor as tolerance and 0 as origin.
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  bool any = false;
  for (int c = 1; c <= a.NAQPOLY && c <= MAXAQPOLY; ++c) {
    const int bn = a.AQPOLYBN[c];
    for (int k = 1; k <= BNNSIDES(bn); ++k) {
      cdouble z;
      BNGETNODE(z, k, bn);
      if (!any) {
        x0 = x1 = z.real();
        y0 = y1 = z.imag();
        any = true;
      }
      x0 = std::min(x0, z.real()), x1 = std::max(x1, z.real());
      y0 = std::min(y0, z.imag()), y1 = std::max(y1, z.imag());
    }
  }
  // A box of 20000 by 8000 gives 0.02; one of 3000 would give 0.003 and gets the floor, 0.005.
  box.tol = aqSnapToleranceFor(std::max(x1 - x0, y1 - y0));
  box.origin = {0.5 * (x0 + x1), 0.5 * (y0 + y1)};
  box.stamp = MODELCOUNTER();
  box.known = true;
  return box;
}

}  // namespace

double aqSnapTolerance() { return snapBox().tol; }

cdouble aqSnapOrigin() { return snapBox().origin; }

void aqSnapForget() { g_box = {}; }

}  // namespace core
