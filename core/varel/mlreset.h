// Variable-strength area elements: the family's service routines around the store — resets,
// equation count, zeroing of solved strengths, the export of resistances to the aquitard data
// (PUTA) and the step multiples of the GUI's storage elements.
#pragma once

#include <complex>
#include <span>

#include "core/shell/text.h"

namespace core {

// Empties the family and puts the module settings to their reset values (THIC, PORO, DRAW and
// SBFA kept); sets the changed-by-core flag so that the GUI reloads the empty family.
void MLRESET();
// Empties the tables before the GUI pushes the family again; settings, PAREST, CONTPAREST,
// NPATOT and the flags other than the head-iteration switch stay.
void MLGENERATEPOLY();
// Strengths the solver determines: per resistance, multi-resistance and leaky element that is
// not extra one, plus one per contour of more than one element.
int MLNEQ();
// Head-dependent strengths and their contour strengths to 0; given and storage ones stay.
void MLZEROSTRENGTH();
// Resistances at the control points of parameter-estimation contours into the aquitard data;
// each export after the first replaces the previous one.
void MLPUTATARD();
// values[i - 1] = i * step for i = 1..n (at most values.size()); twice = 2 Re(step).
void MLFILLSTEPS(const std::complex<double>& step, double& twice,
                 std::span<std::complex<double>> values, int n);
// The aquitard data were reset: the next export has no earlier points to remove.
void MLMARKFIRSTEXPORT();

}  // namespace core
