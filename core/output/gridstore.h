// The grid store: one grid of NX x NY single-precision values spanning the world window, its kind
// (one of 19 quantities), the coordinates of its columns and rows, the sizing rule that fits a
// lattice into the window and the capacity, the fill by a point function, the minimum and maximum,
// and the name of the current kind for the GUI.
//
// Values are V(i, j), i = 1..NX the column (x), j = 1..NY the row (y), at index
// (i - 1) + (j - 1) * ld with the leading dimension ld = NX. NX, NY, the window and the minimum
// and maximum live in GRIDWIN, the kind flags, the grid window and the spacings in GRIDDEF
// (core/output/plotwin.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/elements/family.h"
#include "core/output/plotwin.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXGRIDPOINTS = 10000;  // points on one side (the coordinate tables)
inline constexpr int NGRIDKINDS = 19;
inline constexpr int GRIDNAMELEN = 200;      // GETGRIDSTRING's name array

// Grid kinds as GRSETKIND and the GUI number them (the GUI's grid type is kind - 1).
inline constexpr int GRKIND_HEAD = 1, GRKIND_POTE = 2, GRKIND_PSI = 3, GRKIND_SURF = 4,
                     GRKIND_BOTT = 5, GRKIND_LEAK = 6, GRKIND_RRES = 7, GRKIND_LRES = 8,
                     GRKIND_FHEA = 9, GRKIND_ERLE = 10, GRKIND_MHEA = 11, GRKIND_ERHE = 12,
                     GRKIND_DENS = 13, GRKIND_FWHE = 14, GRKIND_SXDI = 15, GRKIND_SYDI = 16,
                     GRKIND_SZDI = 17, GRKIND_MRES = 18, GRKIND_MFHE = 19;

// World coordinates of the columns and rows: column i at X[i - 1], row j at Y[j - 1], in single
// precision as the grid file holds them; XD and YD hold the same places in double precision (the
// lattice of the window as typed), which single precision rounds by up to half a metre at map
// coordinates.
struct GridXY {
  float X[MAXGRIDPOINTS];
  float Y[MAXGRIDPOINTS];
  double XD[MAXGRIDPOINTS];
  double YD[MAXGRIDPOINTS];
};
// Written by GRLATTICE and the grid file (GRPLACESREAD); read by the grid fill and the writers.
extern GridXY GRIDXY;

// The point functions of kinds 1..9, which the GRID module's caller hands over in kind order:
// GRHEAD GRPOTE GRPSI GRSURF GRBOTT GRLEAK GRRRES GRLRES GRFHEA.
using GridFirstFunctions = std::array<GridPointFunction, 9>;

// Flag of kind k (1..19) in a grid-definition block; LFALSE for other k.
LOGICAL LFGRKIND(const GridDef& def, int kind);
// Title of kind k's grid files ("GRID OF HEADS; SIZE "; empty for kinds 15..19). Empty outside
// 1..19.
std::string_view GRKINDTITLE(int kind);

// Selects kind k for the GUI's grid dialog and the next computation; k outside 1..19 is HEAD.
void GRSETKIND(int kind);

// The sizing rule for p requested points in x and the capacity maxgrid x maxgrid, then the
// lattice: NX, NY (with the two-line message when the request had to be adjusted), the values
// zeroed, the coordinates, GRIDDEF's grid window and spacings; ld = NX.
void GRLATTICE(float* values, int& ld, int p, int maxgrid);
// The values hold a grid computed (GRFILL) or read from a file since the last lattice was
// made; the lattice alone (at start-up) is no grid. grForgetGrid: none is held.
bool grGridHeld();
void grForgetGrid();
// The window of the current grid in double precision: the window as typed when the lattice was
// made (PLGETWIND), while GRIDDEF's grid window is that one rounded; GRIDDEF's widened otherwise.
void GRGETWINDOWD(double& x1, double& y1, double& x2, double& y2);
// The most a written place may lie from its node: 1e-4 of the spacing and 5 mm.
double grPlaceTolerance(double spacing);
// Where the grid's node in column i, row j (0-based) is computed and written: the single-precision
// place where that lies within grPlaceTolerance of the lattice's (every node near the origin, as
// the grid always was), else the place in double precision.
cdouble GRNODE(int i, int j);
// The double-precision places of a grid read from a file, whose tables hold single precision:
// from the first column and row by the spacings of its definition where these reach the last
// ones within their rounding, else the tables widened.
void GRPLACESREAD();
// The grid computation for n increments in x: busy bracket, lattice for n + 1 points, fill with
// the function of every kind whose flag is set, minimum and maximum, scratch file, GUI hand-offs.
void GRCOMPUTE(float* values, int& ld, int maxgrid, const GridFirstFunctions& first, int n);
// The lattice for the current NX, without filling.
void GRINCR(float* values, int& ld, int maxgrid);
// V(i, j) += f(x(i), y(j)) at every point, column by column, one progress dot per column.
void GRFILL(float* values, int ld, GridPointFunction f);
// Largest and smallest value into GRIDWIN (1e20 and -1e20 start values; kept with no points).
void GRMINMAX(const float* values, int ld);
// Name of the current kind for the GUI, one character code per element ("No Grid" without a grid).
void GETGRIDSTRING(int name[GRIDNAMELEN], int& length);

// Number of values of a grid of nx x ny points that fits the capacity: nx * ny, or -1 when a side
// lies outside 0..MAXGRIDPOINTS or the product exceeds capacity.
std::int64_t grGridCount(std::int64_t nx, std::int64_t ny, std::int64_t capacity);
// Values of the current grid: NX * NY, 0 when the shape is not a valid one.
std::int64_t grCurrentCount();

}  // namespace core
