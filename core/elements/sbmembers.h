// The superblock members of wells and line-sinks: their share of the set-up (far elements into
// the slot's series, near elements into the family's near list of the slot, at most 10 per box)
// and the direct sums over the wells listed near a slot. The line-sinks' near sums (LSOMEGASB,
// LSDISCHSB) live with the line-sink kernels. The set-up of the infinity box also hands each
// covered element to the cover of the box that holds it (core/elements/superblock.h).
//
// A well of discharge Q is expanded as (Q/2 pi) log((z - zw)/rw), a line-sink of strength sigma
// as sigma times its unit potential (core/elements/linesinks.h).
#pragma once

#include <span>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// Set-up of slot b in layer l (centre c of the slot): far elements add strength x series to
// coef[0..n-1], near ones go into the near list. A full list of a box writes the family's message
// and sets error.
void WLBOXES(int layer, int box, const cfloat& centre, float rnear, float rfar, int nterms,
             std::span<cdouble> work, std::span<cdouble> coef, LOGICAL& error);
void LSBOXES(int layer, int box, const cfloat& centre, float rnear, float rfar, int nterms,
             std::span<cdouble> work, std::span<cdouble> coef, LOGICAL& error);

// Series of one well of unit discharge / one line-sink of unit strength about slot b.
void WLBOXEXP(int well, int box, const cfloat& centre, float rnear, float rfar,
              std::span<cdouble> work, int nterms);
void LSBOXEXP(int linesink, int box, const cfloat& centre, float rnear, float rfar,
              std::span<cdouble> work, int nterms);
// Far-field series of a segment z1 -> z2 with factors A, C0 about c in powers of R/(z - c):
// work[0] = A (z2 - z1), work[1] = C0 + A (z2 - z1), work[k+1] = R A (a^(k+1) - b^(k+1))/(k(k+1)).
void LSFAREXP(int nterms, const cdouble& A, const cdouble& C0, const cfloat& centre,
              const cfloat& z1, const cfloat& z2, std::span<cdouble> work, float rfar);

// Taylor coefficients of A log(z - zs) + C0 about c in powers of (z - c)/R (n entries), and its
// far-field coefficients in powers of R/(z - c) with A log(z - c) as the log term (n + 1
// entries, the work span permitting).
void SBLOGEXP(int nterms, const cdouble& A, const cdouble& C0, const cfloat& centre,
              const cfloat& source, std::span<cdouble> work, float R);
void SBSERSHIFT(int nterms, const cdouble& A, const cdouble& C0, const cfloat& centre,
                const cfloat& source, std::span<cdouble> work, float R);

// Potential and discharge of the wells of the layer listed near slot b (the infinity list for
// b = SBGETNBOX1()), and of the layer's transient wells whole (their Theis term has no series,
// so WLBOXES neither expands nor lists them). A point on or inside a well's rim gets no
// potential from it, a point strictly inside no discharge.
void WLOMEGASB(cfloat& out, int box, int layer, const cdouble& z);
void WLDISCHSB(cfloat& out, int box, int layer, const cdouble& z);

// Potential and discharge of the covered wells and line-sinks of the layer (core/elements/
// superblock.h) held by the boxes flagged in direct, summed directly.
cfloat WLOMEGACOV(int layer, const cdouble& z, std::span<const bool> direct);
cfloat WLDISCHCOV(int layer, const cdouble& z, std::span<const bool> direct);
cfloat LSOMEGACOV(int layer, const cdouble& z, std::span<const bool> direct);
cfloat LSDISCHCOV(int layer, const cdouble& z, std::span<const bool> direct);

}  // namespace core
