// Variable-strength area elements: the unit discharges W = Qx - iQy = -dOmega/dz. The side
// kernels MLDISCHCSIDE (unit constant strength) and MLDISCHSIDE (unit cone: the loaded work
// tables in approximate mode, the closed forms of core/varel/mlexact.h in exact mode) take the
// local coordinate Z of side k and give dOmega_k/dz, not negated; they set and read no marks.
// The unit discharges add the point sink's derivative q/(2 pi)/(z - z1) at node 1 (none within
// RMLT of it), negate, and inside the contour (MLINCONT alone) subtract the interior terms
// |z - zc| conj(z - zc)/(3P) (cone) and conj(z - zcen)/2 (constant). Every routine answers 0
// while the generation is not valid.
#pragma once

#include <complex>

namespace core {

void MLDISCHCSIDE(std::complex<double>& D, const std::complex<double>& Z,
                  const std::complex<double>& Zs, int k, int c);
void MLDISCHSIDE(std::complex<double>& D, const std::complex<double>& Z, int e, int k, int c);

// Unit cone of element e; unit constant strength of contour c.
void MLDISCHEL(std::complex<double>& W, const std::complex<double>& z, int e);
void MLDISCHCONT(std::complex<double>& W, const std::complex<double>& z, int c);
// The side sums with the point-sink derivative, not negated, without interior terms (the cone's
// without loading its tables).
void MLDISCHELSIDES(std::complex<double>& D, const std::complex<double>& z, int e, int c);
void MLDISCHCONTSIDES(std::complex<double>& D, const std::complex<double>& z, int c);
void MLCONEINTERIORW(std::complex<double>& result, const std::complex<double>& z,
                     const std::complex<double>& zc, int c);
void MLCONSTINTERIORW(std::complex<double>& result, const std::complex<double>& z,
                      const std::complex<double>& zcen);
// All strengths of contour c from its contour tables: side sums and point-sink derivative, not
// negated, without interior terms.
void MLDISCHCONTAPPROX(std::complex<double>& D, const std::complex<double>& z, int c);

}  // namespace core
