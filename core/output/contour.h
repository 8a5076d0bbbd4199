// Contour tracing: draws every line along which the current grid takes a level, for each level of
// the series that the level dialogues prepared.
//
// Each cell is split into four triangles around its centre (the mean of its corners), so the
// centre decides saddle cells. Open lines are traced from the boundary, closed lines are found by
// a scan of the interior; a bitmap of visited edges, 31 bits to a 32-bit word, keeps any line
// from being drawn twice. Lines are drawn with PLMOVEDRAW into the GUI's contour-line set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/shell/entry.h"

namespace core {

// Words of the visited bitmap for a grid of nodes points: (nodes - 1) div 31 + 1.
constexpr std::size_t plconBitmapWords(std::size_t nodes) {
  return nodes == 0 ? 1 : (nodes - 1) / 31 + 1;
}
// The module's own bitmap storage, enough for the largest grid.
inline constexpr std::size_t CONBITMAPWORDS = plconBitmapWords(NGRIDVALUES);
std::span<std::uint32_t> plconBitmap();

// Draws all levels of the current series, unless the level dialogue set the abort flag. work2 is
// the caller's work array; the bitmap has storage of its own.
void PLCONTOUR(const float* grid, double* work2);

// Draws every line of level c through the grid V (leading dimension L, nx columns, ny rows,
// origin x1, y1, spacings dx, dy). Draws nothing when the shape does not fit L or the bitmap.
void PLCONTRACE(const float* V, int L, int nx, int ny, float x1, float y1, float dx, float dy,
                float c, std::span<std::uint32_t> bitmap);

// The level loop of a plot over the current grid: traces level, level + incr, ... while the level
// stays within limit (the first level always); level ends after the last traced one, first
// receives the first. Stops when adding the increment no longer changes the level.
void plconTraceSeries(const float* grid, float& level, float incr, float limit, float& first);

}  // namespace core
