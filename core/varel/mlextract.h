// Variable-strength area elements: the extraction of all contours inside a polygon, integrated
// over the pieces that each contour's polygon has in common with it.
#pragma once

#include <complex>

namespace core {

// Total extraction of all contours inside BN polygon ipol; every piece used is drawn.
double MLPOLYEXTRACT(int ipol);
// Extraction of contour c over the piece in the intersection buffer (signed by its node order).
double MLINTERSECTEXTRACT(int c);
// Line primitive of the cone term on a side of length L, Z the cone's point in the side's local
// coordinate: -(Y/6)(b s + Y^2 ln(b + s))(L/2)^3 with b = zeta - X, s = sqrt(b^2 + Y^2); 0 on the
// side's line.
double MLCONEPRIM(double zeta, const std::complex<double>& Z, double L);

}  // namespace core
