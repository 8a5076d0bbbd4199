// Grid output files of the GRID module: the text grid (WRIT), the ArcInfo ASCII grid (AWRI), the
// Surfer ASCII grid and the outline file of the element families (SWRI). Each is a new text file
// named at the prompt (OUTPUT prefix) on a temporary unit; none is read back.
//
// Numbers are written as Fortran fields: reals 1PE13.5 (one digit before the point), grid rows
// five values to a line.
#pragma once

namespace core {

// WRIT: reloads the grid the GUI shows and writes the text grid. False when no temporary unit
// was left, which ends the GRID module.
bool GRWRIT(const float* values, int ld);
// The AWRI and SWRI sub-menus; both return at RETU or when no temporary unit is left.
void GRAWRI(const float* values, int ld);
void GRSWRI(const float* values, int ld);

// The files on an open unit.
// Text grid: x, y, value per line, column by column.
void GRTEXTGRID(const float* values, int ld, int unit);
// ArcInfo ASCII grid, rows from the top. A grid of one column is refused with an error line.
void GRARCINFO(const float* values, int ld, int unit);
// Surfer ASCII grid ("DSAA"), rows from the bottom; the minimum and maximum found are also
// stored as the grid's.
void GRSURFER(const float* values, int ld, int unit);
// Outline file: the outline records of every element family of the layer, family by family.
void GROUTLINE(int layer, int unit);

}  // namespace core
