#include "core/varel/mlexact.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/numerics/dilog.h"
#include "core/varel/mlside.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

MlKernelState MLKERNEL;

namespace {

const cdouble I(0.0, 1.0);
const cdouble OFFSET(0.0, 1e-8);  // centre of the dilogarithm kernels
constexpr double ONE_OVER_PI = 0.3183098861837907;

// The stored data of one zm point (control point e against side k of contour c).
struct ZmPoint {
  int izm = 0, is = 0, p = 0, k = 0, k2 = 0;
  double xm = 0.0, eta = 0.0, s1 = 0.0, s2 = 0.0, log1 = 0.0, log2 = 0.0, log3 = 0.0;
  double S3 = 0.0, aux2 = 0.0;
  bool split = false, rootPlus = false;
  cdouble coef[4];
  cdouble pzm;
};

// Indices, side factor and polygon of the zm point: all the far forms read.
ZmPoint zmIndex(int e, int k, int c) {
  ZmPoint d;
  d.p = MLGETBNPTRCONT(c);
  d.k = k;
  d.k2 = k % std::max(BNNSIDES(d.p), 1) + 1;
  d.izm = MLGETCONTPROD(c - 1) + MLGETNCONTSIDE(c) * (MLGETZMPTRPTR(e) - 1) + k;
  d.is = MLGETSUMOFSIDES(c - 1) + k;
  d.S3 = MLGETSIDECOEF3(d.is);
  return d;
}

// The rest, for the near forms.
void loadZmPoint(ZmPoint& d) {
  MLGETPZM(d.pzm, d.izm);
  d.xm = d.pzm.real();
  d.eta = d.pzm.imag();
  d.s1 = MLGETDKSI1(d.izm);
  d.s2 = MLGETDKSI2(d.izm);
  d.log1 = MLGETDLOGKSI1(d.izm);
  d.log2 = MLGETDLOGKSI2(d.izm);
  d.log3 = MLGETZMLOG3(d.izm);
  d.aux2 = MLGETZMAUX2(d.izm);
  d.split = MLGETSPLIT(d.izm) == 1;
  d.rootPlus = MLGETROOTPLUS(d.izm) == 1;
  MLGETZMCOEF1(d.coef[0], d.izm);
  MLGETZMCOEF2(d.coef[1], d.izm);
  MLGETZMCOEF3(d.coef[2], d.izm);
  MLGETZMCOEF4(d.coef[3], d.izm);
}

// h = sqrt(w^2 + eta^2): the principal root, or the product form with its cuts elsewhere.
cdouble zmRoot(const cdouble& w, double eta, bool principal) {
  if (principal) return std::sqrt(w * w + eta * eta);
  return I * std::sqrt(-I * w - eta) * std::sqrt(eta - I * w);
}

// Logarithms of an interval end t below and above the cut, from the stored log|t|.
struct EndLogs {
  cdouble below, above;
};
EndLogs endLogs(double t, double logAbs) {
  if (t > 0.0) return {{logAbs, 0.0}, {logAbs, ML_PI_F}};
  return {{logAbs, -ML_PI_F}, {logAbs, 0.0}};
}

// Which end of an interval the point xi1 sits at, with the scale and angle of its finite part.
struct EndForm {
  enum { None, Start, End } at = None;
  double sigma = 1.0, theta = 0.0;
};

struct Interval {
  double ta, tb;
  EndLogs la, lb;
};

// Dilogarithm kernel of the interval at zeta; tol is the kernels' end and axis tolerance.
cdouble kernel(const cdouble& zeta, const Interval& v, const EndForm& f, double tol) {
  const MlSettings& s = MLSET;
  cdouble out;
  LOGICAL& flag = MLKERNEL.ONAXIS;
  switch (f.at) {
    case EndForm::Start:
      LI2KERNELA(out, zeta, OFFSET, v.ta, v.tb, v.la.below, v.lb.below, v.la.above, v.lb.above,
                 s.TERM, flag, tol, f.sigma, f.theta);
      break;
    case EndForm::End:
      LI2KERNELB(out, zeta, OFFSET, v.ta, v.tb, v.la.below, v.lb.below, v.la.above, v.lb.above,
                 s.TERM, flag, tol, f.sigma, f.theta);
      break;
    default:
      LI2KERNEL(out, zeta, OFFSET, v.ta, v.tb, v.la.below, v.lb.below, v.la.above, v.lb.above,
                tol, s.TERM, flag, tol);
  }
  return out;
}

// log((zeta - tb)/(zeta - ta)), with the finite part at an end.
cdouble ratioLog(const cdouble& zeta, const Interval& v, const EndForm& f) {
  switch (f.at) {
    case EndForm::Start:
      return {std::log(std::abs(zeta - v.tb)) - std::log(f.sigma), ML_PI_F - f.theta / 2.0};
    case EndForm::End:
      return {std::log(f.sigma) - std::log(std::abs(zeta - v.ta)), ML_PI_F - f.theta / 2.0};
    default:
      return std::log((zeta - v.tb) / (zeta - v.ta));
  }
}

cdouble sideLogDer(const cdouble& Z) { return 1.0 / (Z - 1.0) - 1.0 / (Z + 1.0); }

// Z on the side's line. Only there do the finite parts at the control point's foot and the
// kernels' end and axis tolerances apply: off the line the logarithms are finite, and a
// finite part takes the angle of the line, not the point's side of it.
bool onSideLine(const cdouble& Z) { return std::abs(Z.imag()) < ML_NODE_TOL; }

// log((Z - X)/(Z + 1)) over the part of the side before the control point's foot X, with its
// finite parts at node k and at the foot.
cdouble splitLog(const ZmPoint& d, const cdouble& Z, int atNode, double L, double theta1) {
  if (atNode == 1)
    return {std::log(std::abs(Z - d.xm)) + std::log(L / 2.0), ML_PI_F - theta1 / 2.0};
  if (onSideLine(Z) && std::abs(Z - d.xm) < MLSET.NODE)
    return {-std::log(L / 2.0) - std::log(std::abs(Z + 1.0)), ML_PI_F / 2.0};
  return std::log((Z - d.xm) / (Z + 1.0));
}

// A control point on the side itself (eta = 0 with a split): the xi map degenerates, and the side
// function is S3 |t - X|^3. Its Cauchy integral with u = t - X, w = Z - X, a = -1 - X, b = 1 - X:
// a^3/3 + b^3/3 + w (a^2 + b^2)/2 + w^2 (a + b) + w^3 (Lambda - 2 log((Z - X)/(Z + 1))).
// The value (der false) or its Z-derivative, with the side logarithm and its finite parts.
cdouble onSideIntegral(const ZmPoint& d, const cdouble& Z, const cdouble& lambda,
                       const cdouble& X, bool der) {
  const double a = -1.0 - d.xm, b = 1.0 - d.xm;
  const cdouble w = Z - d.xm;
  if (!der) {
    const cdouble poly =
        (a * a * a + b * b * b) / 3.0 + w * (a * a + b * b) / 2.0 + w * w * (a + b);
    return w == 0.0 ? poly : poly + w * w * w * (lambda - 2.0 * X);
  }
  const cdouble poly = (a * a + b * b) / 2.0 + 2.0 * w * (a + b);
  if (w == 0.0) return poly;
  // d/dZ of w^3 (Lambda - 2X): 3 w^2 (Lambda - 2X) + w^3 (Lambda' + 2/(Z + 1)) - 2 w^2.
  return poly + 3.0 * w * w * (lambda - 2.0 * X) + w * w * w * (sideLogDer(Z) + 2.0 / (Z + 1.0)) -
         2.0 * w * w;
}

// The near-zm form from its point xi1 = w + h on: D, E and the side term T.
cdouble nearZm(const ZmPoint& d, cdouble Z, int atNode) {
  const MlSettings& s = MLSET;
  const int p = d.p;
  const double L = BNSIDELENGTH(d.k, p), theta1 = BNNODEANGLE(d.k, p),
               theta2 = BNNODEANGLE(d.k + 1, p);
  const double eta = d.eta, eb = std::abs(eta), eta2 = eta * eta, eta3 = eta2 * eta;
  if (eta == 0.0 && d.split) {
    const cdouble lambda = mlSideLog(Z, atNode, L, theta1, theta2);
    const cdouble X = splitLog(d, Z, atNode, L, theta1);
    const cdouble H = d.S3 * onSideIntegral(d, Z, lambda, X, false) + I * d.aux2 * lambda;
    return -I * H * ML_ONE_OVER_TWO_PI;
  }
  const bool onLine = onSideLine(Z);
  cdouble w = Z - d.xm, h = zmRoot(w, eta, d.rootPlus), xi1 = w + h;
  if (xi1 == 0.0) {
    // A control point on the side's line: xi1 = 0 at its foot; take the point lifted off the
    // side by 10 NODE.
    Z += cdouble(0.0, 10.0 * s.NODE);
    w = Z - d.xm, h = zmRoot(w, eta, d.rootPlus), xi1 = w + h;
  }
  const cdouble xi2 = -eta2 / xi1;
  const double tol = onLine ? s.NODE : 0.0;
  // Scale of an interval end t: d(xi)/dz there, so that the finite parts drop log|z - node| as
  // the side logarithm's do and the cone stays continuous into the nodes.
  const auto sigma = [&](double t) { return 4.0 * t * t / ((eta2 + t * t) * L); };
  const EndLogs l1 = endLogs(d.s1, d.log1), l2 = endLogs(d.s2, d.log2);
  cdouble D, E;
  if (!d.split) {
    const Interval v{d.s1, d.s2, l1, l2};
    EndForm f;
    if (atNode == 1) f = {EndForm::Start, sigma(d.s1), theta1};
    if (atNode == 2) f = {EndForm::End, sigma(d.s2), theta2};
    D = -(kernel(xi1, v, f, tol) + kernel(xi2, v, {}, tol));
    E = ratioLog(xi1, v, f) - ratioLog(xi2, v, {});
    if (d.s1 < 0.0) D = -D, E = -E;
  } else {
    const Interval v1{d.s1, -eb, l1, endLogs(-eb, d.log3)};
    const Interval v2{eb, d.s2, endLogs(eb, d.log3), l2};
    EndForm f1, f2, g1, g2;
    // At the foot of the control point xi1 and xi2 = -eta^2/xi1 sit at the two split ends; the
    // singular logarithms of both cancel, so both take their finite parts.
    const EndForm lower{EndForm::End, sigma(-eb), ML_PI_F};
    const EndForm upper{EndForm::Start, sigma(eb), ML_PI_F};
    if (atNode == 1)
      f1 = {EndForm::Start, sigma(d.s1), theta1};
    else if (onLine && std::abs(xi1 + eb) < s.NODE)
      f1 = lower, g2 = upper;
    if (onLine && std::abs(xi1 - eb) < s.NODE)
      f2 = upper, g1 = lower;
    else if (atNode == 2)
      f2 = {EndForm::End, sigma(d.s2), theta2};
    D = kernel(xi1, v1, f1, tol) - kernel(xi1, v2, f2, tol) + kernel(xi2, v1, g1, tol) -
        kernel(xi2, v2, g2, tol);
    E = (ratioLog(xi1, v2, f2) - ratioLog(xi2, v2, g2)) -
        (ratioLog(xi1, v1, f1) - ratioLog(xi2, v1, g1));
  }
  const cdouble lambda = mlSideLog(Z, atNode, L, theta1, theta2);
  cdouble T = I * d.aux2 * lambda;
  if (d.s1 < 0.0) {
    const cdouble X = d.split ? splitLog(d, Z, atNode, L, theta1) : lambda;
    // log(eta^2) from the stored log|eta| (0 for eta = 0, where its factor vanishes).
    T += 1.5 * I * d.S3 * eta3 * cdouble(2.0 * d.log3, -ML_PI_F) * X;
  }
  const cdouble P3 = ((d.coef[0] * w + d.coef[1]) * w + d.coef[2]) * w + d.coef[3];
  const cdouble H =
      -d.S3 * (P3 + 1.5 * I * eta3 * D - h * (w * w + eta2 + 1.5 * I * eta * w) * E) + T;
  return -I * H * ML_ONE_OVER_TWO_PI;
}

// The series of a distant zm point sum the side function's powers of Z about the side's middle;
// they converge as (|Z|/|zm point|)^n. Near the circle through the zm point their terms no
// longer shrink (a point 4 m from a control point 1.5 half-sides from the side: 2.6e-5 of the
// term), and the closed form takes over.
constexpr double kZmSeriesTail = 1e-4;
bool zmSeriesHolds(double ratio, int n) {
  return ratio < 1.0 && n * std::log(ratio) <= std::log(kZmSeriesTail);
}

}  // namespace

cdouble mlOmegaSideExact(const cdouble& z, int e, int k, int c) {
  const MlSettings& s = MLSET;
  ZmPoint d = zmIndex(e, k, c);
  cdouble Z = mlLocalZ(z, k, d.p);
  const double aZ = std::abs(Z);
  if (aZ > s.FAR) {
    const cdouble W = 1.0 / Z;
    const int n = mlFarTerms((s.FTER - 4) * s.FAR / aZ, s.FTER);
    cdouble S;
    MLFFPOLY(S, n, 1, d.izm, W);
    return I * d.S3 * ML_ONE_OVER_TWO_PI * W * S;
  }
  if (isTrue(LFBNONSIDE(z, k, d.p))) Z.imag(0.0);
  loadZmPoint(d);
  int atNode = 0;
  if (isTrue(LFBNATNODE(z, k, d.p)))
    Z = -1.0, atNode = 1;
  else if (isTrue(LFBNATNODE(z, d.k2, d.p)))
    Z = 1.0, atNode = 2;
  const double aP = std::abs(d.pzm);
  const int n = mlFarTerms((s.FZMT - 4.0) * s.ZMFA / aP, s.FTER);
  if (aP >= s.ZMFA && zmSeriesHolds(std::abs(Z) / aP, n)) {
    cdouble PA, PB;
    MLANPOLY(PA, n, 1, d.izm, Z);
    MLBNPOLY(PB, n - 1, 1, d.izm, Z);
    const cdouble lambda = mlSideLog(Z, atNode, BNSIDELENGTH(k, d.p), BNNODEANGLE(k, d.p),
                                     BNNODEANGLE(k + 1, d.p));
    return -I * d.S3 * ML_ONE_OVER_TWO_PI * (PB + PA * lambda);
  }
  return nearZm(d, Z, atNode);
}

cdouble mlDischSideExact(const cdouble& Z0, int e, int k, int c) {
  const MlSettings& s = MLSET;
  ZmPoint d = zmIndex(e, k, c);
  cdouble z1, z2;
  BNGETNODE(z1, k, d.p);
  BNGETNODE(z2, k + 1, d.p);
  const cdouble t = z2 - z1;
  cdouble Z = Z0;
  if (std::abs(Z - MLKERNEL.BETAPLUS) < 10.0 * s.RMLT ||
      std::abs(Z - MLKERNEL.BETAMINUS) < 10.0 * s.RMLT)
    Z += 100.0 * s.RMLT;
  // At a node the side terms are singular: take them where the approximate form takes its
  // logarithm, 4 RMLT off the side.
  if (std::abs(Z.imag()) <= s.RMLT &&
      (std::abs(Z.real() - 1.0) < s.RMLT || std::abs(Z.real() + 1.0) < s.RMLT))
    Z += cdouble(0.0, 4.0 * s.RMLT);
  if (std::abs(Z) > s.FAR) {
    cdouble V;
    MLFFPOLYINV(V, s.FTER - 2, 1, d.izm, Z);
    return I * ONE_OVER_PI * d.S3 * V / t;
  }
  loadZmPoint(d);
  const double eta = d.eta, eb = std::abs(eta), eta2 = eta * eta, eta3 = eta2 * eta;
  if (eta == 0.0 && d.split) {
    const cdouble lambda = std::log((Z - 1.0) / (Z + 1.0));
    const cdouble X = std::log((Z - d.xm) / (Z + 1.0));
    const cdouble H =
        d.S3 * onSideIntegral(d, Z, lambda, X, true) + I * d.aux2 * sideLogDer(Z);
    return -I * ONE_OVER_PI * H / t;
  }
  cdouble w = Z - d.xm, R = zmRoot(w, eta, d.rootPlus), xi1 = w + R;
  if (xi1 == 0.0 || R == 0.0) {
    // At the control point (R = 0), or at its foot when it lies on the side's line (xi1 = 0):
    // take the point lifted off the side by 10 NODE.
    Z += cdouble(0.0, 10.0 * s.NODE);
    w = Z - d.xm, R = zmRoot(w, eta, d.rootPlus), xi1 = w + R;
  }
  const cdouble xi2 = -eta2 / xi1;
  const cdouble Q = (w + 1.5 * I * eta) * w + eta2;
  const cdouble P3 = (3.0 * d.coef[0] * w + 2.0 * d.coef[1]) * w + d.coef[2];
  const cdouble l1(d.log1, d.s1 <= 0.0 ? -ML_PI_F : 0.0), l2(d.log2, d.s2 <= 0.0 ? -ML_PI_F : 0.0);
  const cdouble lm(d.log3, -ML_PI_F), lp(d.log3, 0.0);
  const auto K = [](const cdouble& xi, double x1, double x2, const cdouble& a, const cdouble& b) {
    cdouble out;
    LI2KERNELDER(out, xi, cdouble(0.0), x1, x2, a, b);
    return out;
  };
  cdouble S, E, G1, G2;
  if (!d.split) {
    S = std::log((xi1 - d.s2) / (xi1 - d.s1)) - std::log((xi2 - d.s2) / (xi2 - d.s1));
    E = -(xi1 * (1.0 / (xi1 - d.s2) - 1.0 / (xi1 - d.s1)) +
          xi2 * (1.0 / (xi2 - d.s2) - 1.0 / (xi2 - d.s1))) *
        Q;
    G1 = -K(xi1, d.s1, d.s2, l1, l2);
    G2 = -K(xi2, d.s1, d.s2, l1, l2);
    if (d.s1 < 0.0) S = -S, E = -E, G1 = -G1, G2 = -G2;
  } else {
    S = std::log((xi1 - d.s2) / (xi1 - eb)) - std::log((xi1 + eb) / (xi1 - d.s1)) +
        std::log((xi2 + eb) / (xi2 - d.s1)) - std::log((xi2 - d.s2) / (xi2 - eb));
    const auto delta = [&](const cdouble& xi) {
      return 1.0 / (xi - d.s1) - 1.0 / (xi + eb) + 1.0 / (xi - d.s2) - 1.0 / (xi - eb);
    };
    E = -(xi1 * delta(xi1) + xi2 * delta(xi2)) * Q;
    G1 = K(xi1, d.s1, -eb, l1, lm) - K(xi1, eb, d.s2, lp, l2);
    G2 = K(xi2, d.s1, -eb, l1, lm) - K(xi2, eb, d.s2, lp, l2);
    MLKERNEL.BETAPLUS = eb;
    MLKERNEL.BETAMINUS = -eb;
  }
  const cdouble K1 = 1.5 * I * eta3 * (G1 * xi1 - G2 * xi2) / R;
  const cdouble W5 = -3.0 * S * (0.5 * I * eta3 + w * (w * w + I * eta * w + eta2)) / R;
  cdouble T = I * d.aux2 * sideLogDer(Z);
  if (d.s1 < 0.0) {
    const cdouble X = d.split ? 1.0 / (Z - d.xm) - 1.0 / (Z + 1.0) : sideLogDer(Z);
    T += 1.5 * I * d.S3 * eta3 * cdouble(2.0 * d.log3, -ML_PI_F) * X;
  }
  const cdouble H = -d.S3 * (P3 + E + K1 + W5) + T;
  return -I * ONE_OVER_PI * H / t;
}

}  // namespace core
