#include "core/curel/cupieces.h"

#include <algorithm>
#include <cmath>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/shell/bridge.h"

namespace core {

namespace {

// Value and derivative of the real polynomial a (n terms) at the real point x.
double realPoly(const double* a, int n, double x) {
  cdouble p;
  CPOLYRC(p, n, a, x);
  return p.real();
}
double realPolyDer(const double* a, int n, double x) {
  cdouble p;
  CPOLYRCDER(p, n, a, x);
  return p.real();
}

double lambdaR(const cdouble& z, int e) {
  return std::clamp(CULAMBDA(cuBigZ(z, e), e).real(), -1.0, 1.0);
}

// A point of a tip element: CHI_r clamped to [low, 1] and its root.
struct TipPoint {
  double x, s;
};
TipPoint tipPoint(const cdouble& z, int e, double low) {
  const double x = std::clamp(CUTIPCHI(z, e).real(), low, 1.0);
  return {x, std::sqrt(x)};
}

// The root polynomial of the tip basis of node i, kind m on tip element e, and the sign and
// length factor of its value (0 sign: node i is not on e). Table 0 tip node, 1 and 2 inner node.
struct TipCase {
  int table;
  double factor;
};
TipCase tipCase(int e, int i, int m) {
  const bool first = CUGETELTPREV(e) == 0;
  const int tip = first ? e : e + 1, inner = first ? e + 1 : e;
  const double A = CUGETSTRAIGHTLEN(e);
  if (i == tip) return {0, first ? 1.0 : -1.0};
  if (i != inner) return {0, 0.0};
  if (m == 1) return {1, 1.0};
  return {2, first ? A : -A};
}

// d(s P)/dCHI at a tip point.
double rootDer(const double* P, int n, const TipPoint& p) {
  return p.s * realPolyDer(P, n, p.x) + p.s * realPoly(P, n, p.x) / (2.0 * p.x);
}

// Real set of the nodal basis of node i, kind m on non-tip element e (the end-node test first);
// false when i is not a node of e.
bool nodalSet(int e, int i, int m, double r[CUREALTERMS]) {
  if (CUGETELTPREV(i) == e)
    CUGETBGRV(CUREALTERMS, m, e, r, CUREALTERMS);
  else if (CUGETELTNEXT(i) == e)
    CUGETBFRV(CUREALTERMS, m, e, r, CUREALTERMS);
  else
    return false;
  return true;
}

// |dLAMBDA/dBIGZ| |dBIGZ/dz| of element e at z: the arc-length scale of LAMBDA.
double arcScale(const cdouble& z, int e) {
  const cdouble g = 1.0 + 2.0 * CUGETBIGG(e) * cuBigZ(z, e);
  return std::abs(g) * 2.0 / CUGETSTRAIGHTLEN(e);
}

// The order-k near block of element j; its count.
int nearBlock(int j, int k, double* P) {
  const int n = CUGETONEARCNT(k, j);
  CUGETREALV(n, CUGETONEARPTR(k, j), P, CUWORK);
  return n;
}

double width(int c) {
  const double w = CUGETCPWIDTH(c);
  if (w <= 0.0) DUMPMODELANDSTOP("RESISTANCE SPECIFIED CURVILINEAR ELEMENT WIDTH <= ZERO");
  return w;
}

}  // namespace

cdouble CUUNITTAN(const cdouble& z, int e) {
  double theta = CUGETSLOPE(e);
  if (!isTrue(LFCUSTRAIGHT(e))) {
    cdouble Z = cuBigZ(z, e);
    if (std::abs(Z) - CUNODETOL > 1.0) Z = std::clamp(Z.real(), -1.0, 1.0);
    const cdouble g = 1.0 + 2.0 * CUGETBIGG(e) * Z;
    theta += std::atan2(-g.imag(), g.real());
  }
  return {std::cos(theta), std::sin(theta)};
}

cdouble CULAMBDA(const cdouble& BIGZ, int e) { return BIGZ + CUGETBIGG(e) * (BIGZ * BIGZ - 1.0); }

double CUSTRNODE(const cdouble& z, int e, int i, int m) {
  if (isTrue(LFCUTIP(e))) {
    const TipCase c = tipCase(e, i, m);
    if (c.factor == 0.0) return 0.0;
    const TipPoint p = tipPoint(z, e, 0.0);
    return c.factor * p.s * realPoly(CUTIPROOTPOLY[c.table], CUTIPTERMS, p.x);
  }
  double r[CUREALTERMS];
  return nodalSet(e, i, m, r) ? realPoly(r, CUREALTERMS, lambdaR(z, e)) : 0.0;
}

double CUSTRCHEB(const cdouble& z, int e, int j, int k) {
  if (j != e) return 0.0;
  double P[CUWORK];
  const int n = nearBlock(j, k, P);
  if (!isTrue(LFCUTIP(j))) return realPoly(P, n, lambdaR(z, j));
  const TipPoint p = tipPoint(z, j, 0.0);
  const double v = p.s * realPoly(P, n, p.x);
  return CUGETELTPREV(j) != 0 ? -v : v;
}

double CUSTRNODEDER(const cdouble& z, int e, int i, int m) {
  if (isTrue(LFCUTIP(e))) {
    const TipCase c = tipCase(e, i, m);
    if (c.factor == 0.0) return 0.0;
    // CHI grows along the string on the first element and against it on the last.
    const double A = CUGETSTRAIGHTLEN(e);
    const double direction = CUGETELTPREV(e) == 0 ? 1.0 : -1.0;
    const TipPoint p = tipPoint(z, e, CUNODETOL);
    return direction * c.factor * rootDer(CUTIPROOTPOLY[c.table], CUTIPTERMS, p) / A;
  }
  double r[CUREALTERMS];
  if (!nodalSet(e, i, m, r)) return 0.0;
  return realPolyDer(r, CUREALTERMS, lambdaR(z, e)) * arcScale(z, e);
}

double CUSTRCHEBDER(const cdouble& z, int e, int j, int k) {
  if (j != e) return 0.0;
  double P[CUWORK];
  const int n = nearBlock(j, k, P);
  if (!isTrue(LFCUTIP(j))) return realPolyDer(P, n, lambdaR(z, j)) * arcScale(z, j);
  // On the last element the value is -s P and CHI runs against the string: +D/A either way.
  const TipPoint p = tipPoint(z, j, CUNODETOL);
  return rootDer(P, n, p) / CUGETSTRAIGHTLEN(j);
}

double CURESNODE(const cdouble& z, int e, int i, int m, int c) {
  return -CUSTRNODEDER(z, e, i, m) / width(c);
}

double CURESQTOT(const cdouble& z, int e, int p, int /*m*/, int c) {
  if (e != p) return 0.0;
  return -CUSTRNODEDER(z, p, p, 1) / width(c);
}

double CURESCHEB(const cdouble& z, int e, int j, int k, int c) {
  const double w = width(c);
  return -CUSTRCHEBDER(z, e, j, k) / w;
}

}  // namespace core
