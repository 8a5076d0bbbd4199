// Influence functions of one area element of unit strength (a unit flux leaving the layer
// through the element): Re Omega has Laplacian 1 inside and 0 outside and behaves as
// (A/2pi) log z far away. Single precision, complex quotients formed in double precision. They
// read the geometry of ARSETGEOM (core/arel/arel.h) and write nothing. A point single precision
// does not hold enters by its offsets from the element formed in double precision; a
// single-precision point takes the single-precision path throughout.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Offsets of a point from an element's points: from a point single precision holds in single
// precision, else formed in double precision, so the values beside an element do not depend on
// where the model lies.
struct ArPoint {
  cdouble z8;
  cfloat z4;
  bool single;
  explicit ArPoint(const cdouble& z)
      : z8(z), z4(static_cast<float>(z.real()), static_cast<float>(z.imag())),
        single(cdouble(z4) == z) {}
  cfloat from(const cfloat& p) const {
    if (single) return z4 - p;
    const cdouble d = z8 - cdouble(p);
    return {static_cast<float>(d.real()), static_cast<float>(d.imag())};
  }
};

// Complex potential of element e at z: far series beyond ARFARRAD (normalised frame), the
// corner forms within ARVERTTOL (world units) of a corner or where single-precision zeta cannot
// tell the point from one, otherwise the general near form.
void ARINFL(cfloat& OMEGA, const cdouble& z, int e);
// Its real part alone (the same value); the far field skips the stream function.
float ARPHIINFL(const cdouble& z, int e);
// Complex discharge Qx - iQy = -dOmega/dz, one closed form everywhere; within 1e-4 (normalised)
// of a corner the value just inside the element, the limit there.
void ARQINFL(cfloat& W, const cdouble& z, int e);
// z inside element e or on one of its sides.
LOGICAL LFARINELEM(const cfloat& z, int e);
// The same for a point held in double precision: its offsets from the corners in double.
LOGICAL LFARINELEM(const cdouble& z, int e);
// Particular solution 0.5 (Re u)^2 in the frame of side 1 through the control point,
// u = e^{-i theta}(z - zc), and its complex discharge, u itself and e^{-i theta}.
float ARINTERIOR(const cfloat& z, int e);
void ARINTERIORCOORD(cfloat& out, const cfloat& z, int e);
void ARINTERIORDISCH(cfloat& out, const cfloat& z, int e);
void ARINTERIORDIR(cfloat& out, const cfloat& z, int e);

// ARQINFL times factor, the factor folded into the final rotation (the contribution sums).
cfloat arDischScaled(const cdouble& z, int e, float factor);

}  // namespace core
