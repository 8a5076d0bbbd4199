/*
 * Sends world points, widened from float to double, to the device call that the mode selects;
 * circles go through the GUI bridge instead.
 */
#include "core/output/plotprim.h"

#include "core/output/device.h"
#include "core/shell/bridge.h"

namespace core {

void PLMOVEDRAW(const float point[2], int mode) {
  const double p[2] = {static_cast<double>(point[0]), static_cast<double>(point[1])};
  switch (mode) {
    case PLMOVE: DVMOVE(PLWS, p); break;
    case PLDRAW: DVDRAW(PLWS, p); break;
    case PLMARK: DVMARKER(PLWS, p); break;
    default: break;
  }
}

void PLCIRCLE(const float centre[2], float radius) { DRAWGUICIRCLE(centre, radius); }

}  // namespace core
