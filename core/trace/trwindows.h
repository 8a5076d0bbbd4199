// The tracer's window slots and section limits: the plan-view and section-view copies of the plot
// window, the per-layer section range that section streamlines end at, and the layer range of
// the trace section.
//
// Saving copies the plot window (X1, Y1, X2, Y2 of GRIDWIN) into a slot; restoring copies it back
// without applying it to the device.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

struct TrSectState {
  float PLANWIN[4];  // plan-view slot: x1, y1, x2, y2
  float SECTWIN[4];  // section-view slot
  LOGICAL LSECTRANGE;  // section streamlines end at the range below
  float SMIN[7];       // [1..6] smallest and largest section abscissa S per layer
  float SMAX[7];
  std::int32_t LA, LB;  // first and last layer of the trace section
};
// Written by the trace section menu and file reader; read by the windows, the stepper, the files.
extern TrSectState TRSECTSTATE;

void TRSTOREPLANWINDOW();
void TRPLANWINDOW();
void TRSTORESECTWINDOW();
void TRSECTWINDOW();
// The same slots under the TRACE module's names.
inline void TRSAVEPWIN() { TRSTOREPLANWINDOW(); }
inline void TRRESTPWIN() { TRPLANWINDOW(); }
inline void TRSAVESWIN() { TRSTORESECTWINDOW(); }
inline void TRRESTSWIN() { TRSECTWINDOW(); }

}  // namespace core
