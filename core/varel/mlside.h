// Variable-strength area elements: the side terms of the two unit basis functions, in the local
// coordinate Z of side k (-1 at node k, +1 at node k + 1). MLOMEGACSIDE: side k of the unit
// constant strength of contour c. MLOMEGASIDE: side k of the unit cone of element e, from the
// loaded work tables in approximate mode, by the closed forms of core/varel/mlexact.h in exact
// mode. Both read the polygon's on-side and at-node marks of z; all but the exact cone form set
// them. They answer 0 while the generation is not valid.
#pragma once

#include <complex>

#include "core/shell/text.h"
#include "core/varel/mlappr.h"

namespace core {

// Imaginary parts built from pi use its single-precision value.
inline constexpr double ML_PI_F = 3.1415927410125732;
inline constexpr double ML_ONE_OVER_TWO_PI = 0.15915494309189535;

void MLOMEGACSIDE(std::complex<double>& result, const std::complex<double>& z, int k, int c);
void MLOMEGASIDE(std::complex<double>& result, const std::complex<double>& z, int e, int k, int c);

// Near-side preparation of a side: lift by 10 ML_NODE_TOL, times the local distance to the
// nearer end when below 1, within ML_NODE_TOL of the side (marked on-side), the node substitution (Z = -1 or 1 with the at-node mark) within NODE of the node as
// a fraction of half the shorter side there, the same disc for both sides at the node; constant:
// an on-side mark lifts too (before the node test); approximate: after it. The node reached: 0,
// 1 (node k) or 2.
enum class MlPrep { Contour, Constant, Approximate };
int mlPrepareSide(std::complex<double>& Z, const std::complex<double>& z, int k, int polygon,
                  MlPrep kind);
// -i V/(2 pi) for the approximate side sum V of one side's table blocks at the prepared Z of
// side k of polygon p, at the node mlPrepareSide reached (the side logarithm's finite part).
std::complex<double> mlApproxSide(const std::complex<double>& Z, const MlSideBlocks& blocks,
                                  int atNode, int k, int p);

// Terms of a far series that shrinks with distance, int(q) + 2 for the ratio q of the settings to
// |Z|: at most fter, at least 1, and fter at a point that is not a number.
int mlFarTerms(double q, int fter);

// Z of z on side k of polygon p.
std::complex<double> mlLocalZ(const std::complex<double>& z, int k, int p);
// The side logarithm log((Z - 1)/(Z + 1)), with its finite parts at node k (atNode 1) and node
// k + 1 (atNode 2) for side length L and the interior angles theta1, theta2 there.
std::complex<double> mlSideLog(const std::complex<double>& Z, int atNode, double L, double theta1,
                               double theta2);

}  // namespace core
