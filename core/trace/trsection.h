// The trace section submenu: a vertical section along a picked pathline. S, B and D of SECTDATA
// hold the path's plan points and distances on entry; the computation turns S into the distance
// along the path and fills the surface (V) and base (W) curves of the layer range.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

struct TrSectMenu {
  LOGICAL LRECOMPUTE;  // the next entry computes the section
  LOGICAL LLOWB;       // draw the base curve of each layer
  LOGICAL LSURFACE;    // draw the surface curve of each layer
  LOGICAL LMIRROR;     // the path is drawn from its end
  std::int32_t NRESCALE;
  float RESCALEWIN[4];
  constexpr TrSectMenu()
      : LRECOMPUTE(LTRUE), LLOWB(LTRUE), LSURFACE(LTRUE), LMIRROR(LFALSE), NRESCALE(0),
        RESCALEWIN{0, 0, 0, 0} {}
};
// Written by the trace section menu; read by it and the trace-file reader.
extern TrSectMenu TRSECTMENU;

// The submenu; PLOT returns with plotted set, RETU with both set (neither while the GUI
// replays a path).
void TRSECTIONMENU(int first, int last, LOGICAL mirror, LOGICAL& plotted, LOGICAL& returned);
// Distances, bottom, surface and base curves for layers first..last and the world window.
void TRSECTIONCOMPUTE(int first, int last, float& maximum, float& minimum);
// Bottom curve, then per layer from the larger number down the surface and base curves.
void TRSECTIONDRAW(int first, int last, LOGICAL mirror, LOGICAL surface, LOGICAL base);

}  // namespace core
