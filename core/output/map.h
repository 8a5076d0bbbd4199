// The map: curves and point series in world coordinates, typed in through the MAP module, drawn
// with the model layout while its plot switch is on, and saved to or read from a map file.
//
// Map file (one typed record stream, all items 4 bytes): the map window (4 r4), the coordinate,
// curve, point-series and item counts (4 i4), the coordinates (r4) and the items (i4). The plot
// switch is not stored.
#pragma once

#include <cstdint>

#include "core/shell/text.h"

namespace core {

inline constexpr int MPMAXCOORD = 20000;  // coordinate values, two per point
inline constexpr int MPMAXPOINTS = MPMAXCOORD / 2;
inline constexpr int MPMAXITEMS = 5000;   // curves plus point series

// Status of MPIO when a file's counts or coordinates do not describe a map this module can hold.
inline constexpr int MPBADFILE = -1;

struct MpCom {
  float WINDOW[4];                   // X1, Y1, X2, Y2: shown by MAPW and filed, not drawn with
  LOGICAL LPLOT;                     // MPPLOT draws the map
  std::int32_t NCOORD;               // coordinate values stored
  std::int32_t NCURVES;              // curves entered
  std::int32_t NPOINTSERIES;         // point series entered
  std::int32_t NITEMS;               // curves plus point series
  float COORD[MPMAXCOORD];           // x1, y1, x2, y2, ... item after item
  std::int32_t ITEMS[MPMAXITEMS];    // points per item: > 0 a curve, < 0 a point series
};
// Written by the MAP command and its file; read by the map plot.
extern MpCom MPCOM;

// MAP command module; returns on RETU.
void MAP();
// Draws the map when its plot switch is on.
void MPPLOT();
// Empties the map and switches its plot off.
void MPRESET();
// Moves the map file's items in a started record stream (41 writes, 73 reads). A read replaces
// the map only when the whole file was read and its counts fit the tables and agree with each
// other and its coordinates lie within the point entry's bound; otherwise the map stays as it was
// and status is non-zero (MPBADFILE for bad counts or coordinates).
void MPIO(int mode, int unit, int& status);

}  // namespace core
