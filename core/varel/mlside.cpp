#include "core/varel/mlside.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "core/numerics/complexops.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlexact.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

const cdouble I(0.0, 1.0);

cdouble nodeOf(int i, int p) {
  cdouble z;
  BNGETNODE(z, i, p);
  return z;
}

int nextNode(int k, int p) { return k % std::max(BNNSIDES(p), 1) + 1; }

cdouble minusIOver2Pi(const cdouble& v) { return -I * v * ML_ONE_OVER_TWO_PI; }

// |Z| <= r and |Z| > r by the squared modulus: the comparisons need no square root.
bool within(const cdouble& Z, double r) { return r >= 0.0 && cx::norm2(Z) <= r * r; }
bool beyond(const cdouble& Z, double r) {
  const double n = cx::norm2(Z);
  return r < 0.0 ? n == n : n > r * r;
}

// z within NODE of node i, as a fraction of half the shorter side at the node: the same disc
// for both sides that meet there.
bool nearNode(const cdouble& z, int i, int p) {
  const double h = 0.5 * std::min(BNSIDELENGTH(i - 1, p), BNSIDELENGTH(i, p));
  return within(z - nodeOf(i, p), MLSET.NODE * h);
}

// Whether nearNode can hold for a node of side k at local distance d = Z - (-1) or Z - 1 of
// it: that disc is at most NODE in the side's local coordinate (half the shorter side is at
// most half of side k), so a point well outside NODE (and a rounding margin) is not near. A
// local coordinate that is not a number (a side of length 0) leaves the test to nearNode.
bool nodeInReach(const cdouble& d) { return !beyond(d, std::max(4.0 * MLSET.NODE, 1e-6)); }

}  // namespace

cdouble mlLocalZ(const cdouble& z, int k, int p) {
  cdouble Z;
  CMAPLOC(Z, z, nodeOf(k, p), nodeOf(k + 1, p));
  return Z;
}

cdouble mlSideLog(const cdouble& Z, int atNode, double L, double theta1, double theta2) {
  if (atNode == 1)
    return {std::log(std::abs(Z - 1.0)) + std::log(L / 2.0), ML_PI_F - theta1 / 2.0};
  if (atNode == 2)
    return {-std::log(L / 2.0) - std::log(std::abs(Z + 1.0)), ML_PI_F - theta2 / 2.0};
  return std::log((Z - 1.0) / (Z + 1.0));
}

int mlPrepareSide(cdouble& Z, const cdouble& z, int k, int p, MlPrep kind) {
  const double node = ML_NODE_TOL;
  const cdouble Z0 = Z;
  // The lift onto the inner side of the line stays small against the distance to the nearer
  // end, else it turns the side logarithm's angle at points close to a node.
  const double toEnd = 1.0 - std::abs(Z0.real());
  const double lift = 10.0 * node * (toEnd > 0.0 && toEnd < 1.0 ? toEnd : 1.0);
  if (std::abs(Z.imag()) < node && std::abs(Z.real()) <= 1.0) {
    Z.imag(lift);
    BNSETONSIDE(z, k, p);
  }
  if (kind == MlPrep::Constant && isTrue(LFBNONSIDE(z, k, p))) Z.imag(lift);
  int atNode = 0;
  const int k2 = nextNode(k, p);
  if (isTrue(LFBNATNODE(z, k, p))) {
    Z = -1.0, atNode = 1;
  } else if (isTrue(LFBNATNODE(z, k2, p))) {
    Z = 1.0, atNode = 2;
  } else if (within(Z0 + 1.0, node) || (nodeInReach(Z0 + 1.0) && nearNode(z, k, p))) {
    Z = -1.0, atNode = 1;
    BNSETATNODE(z, LTRUE, k, p);
  } else if (within(Z0 - 1.0, node) || (nodeInReach(Z0 - 1.0) && nearNode(z, k2, p))) {
    Z = 1.0, atNode = 2;
    BNSETATNODE(z, LTRUE, k2, p);
  }
  if (kind == MlPrep::Approximate && isTrue(LFBNONSIDE(z, k, p))) Z.imag(lift);
  return atNode;
}

int mlFarTerms(double q, int fter) {
  if (!(q < fter)) return fter;
  return std::min(static_cast<int>(std::max(q, -1.0)) + 2, fter);
}

cdouble mlApproxSide(const cdouble& Z, const MlSideBlocks& b, int atNode, int k, int p) {
  const cdouble *A = b.A, *B = b.B, *F = b.F;
  const MlSettings& s = MLSET;
  cdouble V;
  if (beyond(Z, s.FAR)) {
    const cdouble W = 1.0 / Z;
    const int n = mlFarTerms(s.FAR * s.FTER / std::sqrt(cx::norm2(Z)), s.FTER);
    cdouble S = 0.0;
    for (int j = n - 1; j >= 0; --j) S = S * W + F[j];
    V = W * S;
  } else {
    cdouble SA = 0.0, SB = 0.0;
    for (int j = s.M; j >= 0; --j) SA = SA * Z + A[j];
    for (int j = s.M - 1; j >= 0; --j) SB = SB * Z + B[j];
    // The side logarithm as in the exact forms: its finite part at a node, taken by the
    // neighbouring side and the point sink alike.
    V = SB + SA * mlSideLog(Z, atNode, BNSIDELENGTH(k, p), BNNODEANGLE(k, p),
                            BNNODEANGLE(k + 1, p));
  }
  return minusIOver2Pi(V);
}

void MLOMEGACSIDE(cdouble& result, const cdouble& z, int k, int c) {
  result = 0.0;
  if (!mlGenerationValid()) return;
  const MlSettings& s = MLSET;
  const int p = MLGETBNPTRCONT(c);
  const int is = MLGETSUMOFSIDES(c - 1) + k;
  cdouble Z = mlLocalZ(z, k, p);
  if (beyond(Z, s.CFAR)) {
    const cdouble W = 1.0 / Z;
    cdouble S;
    MLSIDESERBPOLY(S, s.FCTE - 2, 1, is, W);
    result = W * S;
    return;
  }
  const int atNode = mlPrepareSide(Z, z, k, p, MlPrep::Constant);
  const cdouble lambda =
      mlSideLog(Z, atNode, BNSIDELENGTH(k, p), BNNODEANGLE(k, p), BNNODEANGLE(k + 1, p));
  cdouble a[3], w;
  MLGETSIDESERAS(1, is, 3, a);
  MLGETZSIDECEN(w, is);
  const cdouble F = a[0] + a[1] * Z + a[2] * Z * Z;
  const cdouble H = 2.0 * MLGETSIDECOEF2(is) * (Z - 2.0 * std::conj(w)) + F * lambda;
  result = minusIOver2Pi(H);
}

void MLOMEGASIDE(cdouble& result, const cdouble& z, int e, int k, int c) {
  result = 0.0;
  if (!mlGenerationValid()) return;
  if (!isTrue(MLSET.APPROX)) {
    result = mlOmegaSideExact(z, e, k, c);
    return;
  }
  // In approximate mode the element's tables are in the work tables.
  if (!mlApprOrdersFit() || k < 1 || k > MAXMLSIDES) return;
  const int p = MLGETBNPTRCONT(c);
  cdouble Z = mlLocalZ(z, k, p);
  const int atNode = mlPrepareSide(Z, z, k, p, MlPrep::Approximate);
  result = mlApproxSide(Z, mlWorkBlocks(k), atNode, k, p);
}

}  // namespace core
