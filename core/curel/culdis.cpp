#include "core/curel/culdis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupotential.h"

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Im wrapped into [-2 pi, 2 pi].
cdouble wrap(cdouble L) {
  if (L.imag() > kTwoPi) L -= cdouble(0.0, kTwoPi);
  if (L.imag() < -kTwoPi) L += cdouble(0.0, kTwoPi);
  return L;
}

// The logarithm moved to the left side of a curved element: Im = +pi on the element.
cdouble leftBranch(cdouble L) {
  if (L.imag() < 0.0) L += cdouble(0.0, kTwoPi);
  return wrap(L);
}

// How a node value of the curved logarithm is treated.
enum class CurvedRule {
  Left,     // left branch always (Chebyshev terms)
  Node,     // left branch off the nodes; at a node the node value, E = -1/2, no log term
  EndNode,  // nodal basis G: at the end node Im = the given angle
  StartNode // nodal basis F: at the start node Im = the given angle
};

// Kind-3 discharge W on element q from the curved form with real set R and complex set C.
// angle < 0 keeps the node value of the logarithm at the node the rule names.
cdouble curvedLeft(const cdouble& z, int q, const CuCurvedSets& f, CurvedRule rule,
                   double angle) {
  const cdouble Z = cuBigZ(z, q);
  const cdouble G = CUGETBIGG(q);
  const cdouble g = 1.0 + 2.0 * G * Z;
  const double lam = std::clamp((Z + G * (Z * Z - 1.0)).real(), -1.0, 1.0);
  cdouble L;
  LOGICAL start = LFALSE, end = LFALSE;
  CULOGZ(L, q, cdouble(lam, 0.0), Z, start, end);
  cdouble E;
  LOGICAL s2 = LFALSE, e2 = LFALSE;
  CULOGZDER(E, q, Z, s2, e2);
  const bool atNode = isTrue(start) || isTrue(end);
  bool logTerm = true;
  if (rule == CurvedRule::Left || !atNode) {
    L = leftBranch(L);
  } else {
    E = -0.5;
    if (rule == CurvedRule::Node) logTerm = false;
    if (rule == CurvedRule::EndNode && isTrue(end) && angle >= 0.0) L.imag(angle);
    if (rule == CurvedRule::StartNode && isTrue(start) && angle >= 0.0) L.imag(angle);
  }
  cdouble R, dR, dC;
  CPOLYRC(R, f.nr, f.r, cdouble(lam, 0.0));
  CPOLYRCDER(dR, f.nr, f.r, cdouble(lam, 0.0));
  CPOLYDER(dC, f.nc, f.c, Z);
  cdouble D = dC + E * R;
  if (logTerm) D += L * g * dR;
  return cuCurvedFactor(D, q);
}

// How the tip logarithm is moved to the left side.
enum class TipRule { ChebFirst, ChebLast, FirstInner, FirstTip, LastTip, LastInner };

cdouble tipBranch(cdouble L, TipRule rule, bool node) {
  const auto first = [](cdouble x) {
    x.real(std::fabs(x.real()));
    if (x.imag() < 0.0) x += cdouble(0.0, kTwoPi);
    return wrap(x);
  };
  const auto last = [](cdouble x) {
    if (x.real() < 0.0) {
      x.real(-x.real());
      x += cdouble(0.0, x.imag() < 0.0 ? kTwoPi : -kTwoPi);
    } else if (x.imag() < 0.0) {
      x += cdouble(0.0, kTwoPi);
    }
    return wrap(x);
  };
  switch (rule) {
    case TipRule::ChebFirst: return first(L);
    case TipRule::ChebLast: return last(L);
    case TipRule::FirstInner: return node ? cdouble(std::fabs(L.real()), 0.0) : first(L);
    case TipRule::FirstTip: return node ? wrap(L) : first(L);
    case TipRule::LastTip: return node ? wrap(L) : last(L);
    case TipRule::LastInner:
      if (node) return {-std::fabs(L.real()), 0.0};
      L.real(-std::fabs(L.real()));
      if (L.imag() > 0.0) L -= cdouble(0.0, kTwoPi);
      return wrap(L);
  }
  return L;
}

// Kind-3 discharge W on tip element q from the root polynomial and regular polynomial of f.
cdouble tipLeft(const cdouble& z, int q, const CuTipSets& f, TipRule rule) {
  const double chi = std::clamp(CUTIPCHI(z, q).real(), CUNODETOL, 1.0);
  const bool firstElement = CUGETELTPREV(q) == 0;
  const double s = firstElement ? std::sqrt(chi) : -std::sqrt(chi);
  LOGICAL second = LFALSE, node = LFALSE;
  const cdouble L = tipBranch(CUTIPLOG(chi, q, second, node), rule, isTrue(node));
  LOGICAL second2 = LFALSE, node2 = LFALSE;
  cdouble N = CUTIPLOGDER(chi, q, second2, node2);
  if (!isTrue(second2) && !isTrue(node2)) N = 1.0 / (s * (s - 1.0) * (s + 1.0));
  cdouble P, dP, dQ;
  CPOLYRC(P, f.nroot, f.root, cdouble(chi, 0.0));
  CPOLYRCDER(dP, f.nroot, f.root, cdouble(chi, 0.0));
  CPOLYRCDER(dQ, f.nreg, f.reg, cdouble(chi, 0.0));
  const cdouble M = P * s;
  const cdouble dM = dP * s + M / (2.0 * chi);
  return cuTipFactor(dQ + L * dM + N * M, q);
}

// The kind-3 coefficient of W with the tangent t.
double project(const cdouble& W, const cdouble& t) { return (W * t).imag(); }

// Angle at node i between its neighbours: pi on a straight line. The neighbour before is the
// start node of the element ending at i (for the first node of a ring its last element).
double nodeAngle(int i) {
  cdouble Zc;
  CMAPLOC(Zc, CUGETNODEZ(i), CUGETNODEZ(CUGETELTPREV(i)), CUGETNODEZ(i + 1));
  return kPi - std::atan(Zc.imag() / (Zc.real() + 1.0)) -
         std::atan(-Zc.imag() / (Zc.real() - 1.0));
}

bool near(const cdouble& z, int i, int e) {
  return std::abs(z - CUGETNODEZ(i)) <= CUNODETOL * CUGETSTRAIGHTLEN(e);
}

}  // namespace

double CULDISCHEB(const cdouble& z, int e, int j, int k, LOGICAL& flag) {
  const cdouble t = CUUNITTAN(z, e);
  flag = LF(j == e);
  if (j != e) return 0.0;
  if (!isTrue(LFCUTIP(j))) {
    CuCurvedSets f;
    cuCurvedBlocks(j, k, f);
    return project(curvedLeft(z, j, f, CurvedRule::Left, -1.0), t);
  }
  CuTipSets f;
  cuTipBlocks(j, k, f);
  if (CUGETELTPREV(j) == 0) return project(tipLeft(z, j, f, TipRule::ChebFirst), t);
  // The order blocks of a last element hold the strength as stored (+s P with the principal
  // root, as the plain discharge reads them); the left form's root is -sqrt(CHI), hence the sign.
  return -project(tipLeft(z, j, f, TipRule::ChebLast), t);
}

double CULDISQTOT(const cdouble& z, int e, int p, int m, LOGICAL& flag) {
  const cdouble t = CUUNITTAN(z, e);
  const cdouble Zp = cuBigZ(z, p);
  const cdouble l0 = isTrue(LFCUTIP(p)) ? Zp : CULAMBDA(Zp, p);
  flag = LF(p == e || (std::fabs(l0.real()) < 1.0 + CUNODETOL && std::fabs(l0.imag()) < CUNODETOL));
  if (!isTrue(flag)) return 0.0;
  cdouble W;
  if (isTrue(LFCUTIP(p))) {
    // The last element of a string of tip elements: the total spreads from its inner node.
    CuTipSets f;
    cuTipTable(1, f);
    W = tipLeft(z, p, f, TipRule::LastInner);
  } else {
    CuCurvedSets f;
    cuBasisSets(p, true, m, f);
    W = curvedLeft(z, p, f, CurvedRule::Node, -1.0);
  }
  const int q = CUGETELTPREV(p);
  const double eps = CUNODETOL * (CUGETSTRAIGHTLEN(p) + (q != 0 ? CUGETSTRAIGHTLEN(q) : 0.0));
  const cdouble dz = z - CUGETNODEZ(p);
  if (std::abs(dz) > eps) W += -1.0 / (kTwoPi * dz);
  return project(W, t);
}

double CULDISNODE(const cdouble& z, int e, int i, int m, LOGICAL& flag) {
  flag = LFALSE;
  const cdouble t = CUUNITTAN(z, e);
  cdouble plain = 0.0, on = 0.0;
  const int e1 = CUGETELTPREV(i), e2 = CUGETELTNEXT(i);
  using Plain = void (*)(cdouble&, const cdouble&, int, int);
  const auto addPlain = [&](Plain f, int q) {
    cdouble W;
    f(W, z, q, m);
    plain += W;
  };
  // On-element forms: a curved basis, or a tip table (scaled for the derivative parameter).
  const auto addCurved = [&](int q, bool basisF, CurvedRule rule, double angle) {
    flag = LTRUE;
    CuCurvedSets f;
    cuBasisSets(q, basisF, m, f);
    on += curvedLeft(z, q, f, rule, angle);
  };
  const auto addTip = [&](int q, int table, TipRule rule, double scale) {
    flag = LTRUE;
    CuTipSets f;
    cuTipTable(table, f);
    on += scale * tipLeft(z, q, f, rule);
  };
  const int inner = m == 1 ? 1 : 2;
  // Element ending at node i.
  if (e1 != 0) {
    const bool away = e1 != e && !near(z, i, e1);
    if (!isTrue(LFCUTIP(e1))) {
      double angle = -1.0;  // none starts at i: the node value stays
      if (e2 != 0) angle = isTrue(LFCUTIP(e2)) ? nodeAngle(i) : 0.0;
      if (away)
        addPlain(PWCUBG, e1);
      else
        addCurved(e1, false, CurvedRule::EndNode, angle);
    } else if (CUGETELTPREV(e1) == 0) {  // first element: i is its inner node
      if (away)
        addPlain(PWTPBG, e1);
      else
        addTip(e1, inner, TipRule::FirstInner, m == 2 ? CUGETSTRAIGHTLEN(e1) : 1.0);
    } else if (e1 == e) {  // last element: i is its tip
      addTip(e1, 0, TipRule::LastTip, 1.0);
    } else {
      addPlain(PWTPBF, e1);
    }
  }
  // Element starting at node i.
  if (e2 != 0) {
    const bool away = e2 != e && !near(z, i, e2);
    if (!isTrue(LFCUTIP(e2))) {
      if (away)
        addPlain(PWCUBF, e2);
      else
        addCurved(e2, true, CurvedRule::StartNode, e1 != 0 ? nodeAngle(i) : -1.0);
    } else if (CUGETELTPREV(e2) == 0) {  // first element: i is its tip
      if (e2 == e)
        addTip(e2, 0, TipRule::FirstTip, 1.0);
      else
        addPlain(PWTPBF, e2);
    } else if (away) {  // last element: i is its inner node
      addPlain(PWTPBG, e2);
    } else {
      addTip(e2, inner, TipRule::LastInner, m == 2 ? -CUGETSTRAIGHTLEN(e2) : 1.0);
    }
  }
  return project(plain, t) + project(on, t);
}

}  // namespace core
