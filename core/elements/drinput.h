// The DOUBLE-ROOT command module: the settings new elements take (control points, poles, pole
// order, pole distance), the family's tolerance and radius, element entry of the five kinds, and
// on RETU the sorting and packing of the table that the sums and the equations rely on.
#pragma once

#include <cstdint>

#include "core/elements/droot.h"

namespace core {

// Module settings, kept for the whole run.
struct DrInput {
  std::int32_t DRDEFNCP = 1;    // control points of a new element whose line gives none
  std::int32_t DRDEFNPOLE = 0;  // poles of new elements
  std::int32_t DRDEFORDER = 1;  // pole order of new elements
  float DRDELTA = 0.5f;         // pole distance: pole radius (1 - delta) R
  std::int32_t refused = 0;     // element lines refused since the last solve or reset
};
// Written and read by the DOUBLEROOT command alone.
extern DrInput DRINPUT;

// Runs the module until RETU.
void DOUBLEROOT();
// Parses the current, already split line as one element of the kind and stores it in the layer
// with the given defaults; a pole count of 1 is raised to 2 (in npole as well). A refused line
// writes its message and stores nothing.
void DRSTORE(int layer, int kind, int ncp, std::int32_t& npole, int order, float delta);
// The project-file block of the elements (nothing without elements), line by line through the
// GUI's save line: DOUBLE-ROOT commands that build the table as typed (not the pieces a solve
// cut canals into) when read back. Elements without poles come first (the module keeps its
// pole settings, and no pole count of 0 can be typed), then those with poles, each group in
// table order.
void DRWRITE();
// The number of elements.
int DRNUMBER();
// Before a solve: when element lines were refused since the last solve or reset of the family,
// a line on the errors channel says that the model lacks them; the count starts again.
void DRREFUSEDNOTE();
// Sorts the table by layer and then kind, keeping the order of entry within both.
void DRSORT();
// Before a solve: each canal that crosses a side of its layer's property polygons is cut there
// into canals of its head, control points and poles, which follow it in the table (a single
// series cannot follow the jump of the potential at the side). The pieces are derived from the
// double roots as typed at every solve: those of the last solve are taken back first, and kept,
// coefficients and all, when they come out the same. Without room, or where a piece would be
// too short for where it lies, a canal stays whole and a line says why. True when the table
// changed.
bool DRCUTATSIDES();
// The table as it was before the last DRCUTATSIDES that changed it: put back (a solve that
// failed; without table, only what the table held as typed, where the caller puts the table
// back itself) or dropped (one that stands).
void drRestoreTyped(bool table = true);
void drDropTyped();
// Exchange entries i and j of a per-element array.
void DRSWAPLABEL(PackedLabel (&a)[MAXDR + 1], int i, int j);
void DRSWAPINT(std::int32_t (&a)[MAXDR + 1], int i, int j);
void DRSWAPREAL(float (&a)[MAXDR + 1], int i, int j);
void DRSWAPCOMPLEX(cfloat (&a)[MAXDR + 1], int i, int j);

}  // namespace core
