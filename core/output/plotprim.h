// Plot primitives in world coordinates: move, draw and marker, and circles. Nothing is clipped or
// converted; the canvas receives the world points.
#pragma once

#include <cstdint>

namespace core {

inline constexpr int PLMOVE = 0, PLDRAW = 1, PLMARK = -1;

// point: x, y. mode 0 moves the pen, 1 draws a line to the point, -1 sets a marker there; any
// other mode does nothing.
void PLMOVEDRAW(const float point[2], int mode);
void PLCIRCLE(const float centre[2], float radius);

}  // namespace core
