// Pathline and section files read back: all pathlines redrawn in plan (TRREADPATHS), one
// pathline picked near a point as the line of a trace section (TRPICKPATH), a section file with
// its streamlines redrawn (TRREADSECTION); and the picked pathline in section coordinates with
// the section range of each layer (TRDRAWSTORED), its layer range and a start point on it.
//
// The point store holds 8 reals a point (code, x, y, S, z, T, C, layer) and side * side reals in
// all. Every count and layer number that comes from a file is checked before it indexes a table.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int TRMAXPICKED = 5000;  // points of a picked pathline kept as section points

struct TrReader {
  std::int32_t MODE, STATUS;
  float PREV[8];      // last point read: code, x, y, S, z, T, C, layer
  float LAST[2];      // last point drawn
  float TICKDIR[2];   // direction of the last marker tick
  std::int32_t KOUNT; // points counted on the picked pathline
  LOGICAL LOVERFLOW, LFINISHED;
};
// Written and read by the trace-file reader alone.
extern TrReader TRREADER;

// Draws every pathline of the file on unit; found becomes false. The other arguments are those
// of TRPICKPATH and are not used.
void TRREADPATHS(float* store, int side, int& count, float* xs, float* ys, int capacity, int unit,
                 const cfloat& point, float tolerance, LOGICAL& found);
// Picks the first pathline passing within tolerance of point: its points go to the store (count
// of them), to S, B, D of SECTDATA and to xs, ys (capacity entries); only it is drawn.
void TRPICKPATH(float* store, int side, int& count, float* xs, float* ys, int capacity, int unit,
                const cfloat& point, float tolerance, LOGICAL& found);
// A section file: profile, stored points, section points, then later streamlines; vfac > 0
// draws with that exaggeration. status: 0, a failed transfer, -1 for a refused block or -10
// when the store is too small.
void TRREADSECTION(float* store, int side, int unit, int& status, float vfac);
// The stored points in section coordinates (from the right-hand edge when mirrored); each
// layer's section range is set where the path enters and leaves it.
void TRDRAWSTORED(const float* store, int count, LOGICAL mirror);
void TRLAYERRANGE(const float* store, int count, int& lowest, int& highest);
// The plan point at abscissa along the section (S of SECTDATA against xs, ys); status 0 when
// found, -1 otherwise.
void TRFINDSTART(cfloat& start, const float* xs, const float* ys, int limit, float abscissa,
                 float& value, int& status);

}  // namespace core
