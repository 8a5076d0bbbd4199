#include "core/curel/cudischarge.h"

#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cukept.h"
#include "core/curel/cupotential.h"
#include "core/shell/bridge.h"

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;

// Point caches, each written and read by its own routine alone.
CuPointCache g_logzder;    // CULOGZDER: flags start, end
CuPointCache g_tiplogder;  // CUTIPLOGDER: flags second, node

// e^(-i alpha) of element q, formed as cos - i sin.
cdouble unitConjugate(int q) {
  const double alpha = CUGETSLOPE(q);
  return {std::cos(alpha), -std::sin(alpha)};
}

// (p(x) - p(x0)) / (x - x0) of p = sum a[j] x^j, by synthetic division: as x nears x0 the
// difference of the large alternating coefficients of a high DOF would leave it to rounding.
cdouble dividedAt(const double* a, int n, double x0, const cdouble& x) {
  cdouble q = 0.0;
  double b = 0.0;
  for (int j = n - 1; j >= 1; --j) {
    b = a[j] + x0 * b;
    q = q * x + b;
  }
  return q;
}

}  // namespace

cdouble cuCurvedFactor(const cdouble& D, int q) {
  const cdouble f = unitConjugate(q) / (kPi * CUGETSTRAIGHTLEN(q)) * D;
  return cuDoublet(q) ? cdouble(-f.imag(), f.real()) : -f;
}

cdouble cuTipFactor(const cdouble& D, int q) {
  cdouble u = unitConjugate(q) / (2.0 * kPi * CUGETSTRAIGHTLEN(q));
  if (CUGETELTPREV(q) == 0) u = -u;
  const cdouble w = u * D;
  return cuDoublet(q) ? cdouble(w.imag(), -w.real()) : w;
}

namespace {

// dg/dBIGZ of the curved form with the sets f.
template <class Sets>
cdouble curvedDer(const cdouble& z, int q, const Sets& f) {
  cdouble Z;
  if constexpr (std::is_same_v<Sets, CuCurvedView>)
    CMAPLOC(Z, z, f.z1, f.z2);
  else
    Z = cuBigZ(z, q);
  cdouble D;
  if (std::abs(Z) > CUFARRADIUS) {
    int n = f.nd;
    if constexpr (std::is_same_v<Sets, CuCurvedView>)
      if (n > 0) n = cuFarTerms(f.reachDer, n, std::norm(Z));
    CINVSERDER(D, n, f.d, Z);
    return D;
  }
  const cdouble G = CUGETBIGG(q);
  const cdouble L = Z + G * (Z * Z - 1.0);
  cdouble P, dP, dC, logz, E;
  CPOLYRC(P, f.nr, f.r, L);
  CPOLYRCDER(dP, f.nr, f.r, L);
  CPOLYDER(dC, f.nc, f.c, Z);
  LOGICAL start, end;
  CULOGZ(logz, q, L, Z, start, end);
  const cdouble dL = 1.0 + 2.0 * G * Z;
  const bool zone = isTrue(start) || isTrue(end);
  const bool keeps = cuZoneKeepsOwnLog(q, start, end);
  // Beside a tip element, off the node itself, as the potential: the whole logarithm, of the
  // pole only the node's own r dropped.
  if (keeps || (zone && Z != (isTrue(start) ? -1.0 : 1.0))) {
    // As the potential keeps it: of the pole r(LAMBDA) / (BIGZ -+ 1) only the node's own r goes;
    // the rest, (r(LAMBDA) - r(node)) / (BIGZ -+ 1), tends to r' dLAMBDA/dBIGZ at the node. The
    // logarithm under r' keeps its modulus off the node: at a joint the neighbour's cancels it,
    // at a free end it is the discharge's own (a strength that ends).
    // LAMBDA - node = (BIGZ - node)(1 + G (BIGZ + node)).
    const double node = isTrue(start) ? -1.0 : 1.0;
    const cdouble rest = dividedAt(f.r, f.nr, node, L) * (1.0 + G * (Z + node));
    const cdouble other = isTrue(start) ? P / (Z - 1.0) : -P / (Z + 1.0);
    const double d = std::abs(Z - node) * CUGETSTRAIGHTLEN(q) / 2.0;
    const cdouble lg = !keeps     ? cuCurvedLog(q, L, Z)
                       : d > 0.0  ? logz + (isTrue(start) ? -std::log(d) : std::log(d))
                                  : logz;
    return dC + lg * dP * dL + other + (isTrue(start) ? -rest : rest);
  }
  CULOGZDER(E, q, Z, start, end);
  return dC + logz * dP * dL + E * P;
}

// dg/dCHI of the tip form with the sets f.
template <class Sets>
cdouble tipDer(const cdouble& z, int q, const Sets& f) {
  cdouble chi = CUTIPCHI(z, q);
  cdouble D;
  if (std::abs(2.0 * chi - 1.0) > CUTIPSWITCH) {
    CINVSERRCDER(D, f.nfar, f.far, chi);
    return D;
  }
  // The discharge is infinite at the tip itself: there, the value just inside along the element.
  if (chi == 0.0) chi = CUNODETOL;
  const cdouble s = CUTIPROOT(chi, q);
  cdouble P, dP, dQ;
  CPOLYRC(P, f.nroot, f.root, chi);
  CPOLYRCDER(dP, f.nroot, f.root, chi);
  CPOLYRCDER(dQ, f.nreg, f.reg, chi);
  const cdouble M = P * s;
  const cdouble dM = dP * s + M / (2.0 * chi);
  LOGICAL second, node;
  const cdouble L = CUTIPLOG(chi, q, second, node);
  if (isTrue(node) && chi != 1.0) {
    // In the zone of the inner node, as the potential: the whole logarithm, whose derivative
    // times M is P / (CHI - 1), less the node's own pole P(1) / (CHI - 1).
    return dQ + cuTipZoneLog(chi, s) * dM + dividedAt(f.root, f.nroot, 1.0, chi);
  }
  const cdouble N = CUTIPLOGDER(chi, q, second, node);
  return dQ + L * dM + N * M;
}

cdouble basisDer(const cdouble& z, int q, bool basisF, int m) {
  return curvedDer(z, q, cuKeptBasis(q, basisF, m));
}

cdouble tipTableDer(const cdouble& z, int q, int table) {
  CuTipSets f;
  cuTipTable(table, f);
  return tipDer(z, q, f);
}

}  // namespace

void CULOGZDER(cdouble& E, int q, const cdouble& BIGZ, LOGICAL& start, LOGICAL& end) {
  if (g_logzder.hit(BIGZ, q)) {
    E = g_logzder.value;
    start = g_logzder.flag1;
    end = g_logzder.flag2;
    return;
  }
  start = end = LFALSE;
  if (std::abs(BIGZ + 1.0) <= CUNODETOL && std::abs(BIGZ + 1.0) <= cuNodeZoneLocal(q, q)) {
    start = LTRUE;
    E = -0.5;
    const int p = CUGETELTPREV(q);
    if (p != 0 && isTrue(LFCUTIP(p))) E -= 1.0 / (4.0 * CUGETSTRAIGHTLEN(p));
  } else if (std::abs(BIGZ - 1.0) <= CUNODETOL &&
             std::abs(BIGZ - 1.0) <= cuNodeZoneLocal(q + 1, q)) {
    end = LTRUE;
    E = -0.5;
    const int n = CUGETELTNEXT(q + 1);
    if (n != 0 && isTrue(LFCUTIP(n))) E -= 1.0 / (4.0 * CUGETSTRAIGHTLEN(q + 1));
  } else {
    E = 2.0 / ((BIGZ + 1.0) * (BIGZ - 1.0));
  }
  g_logzder.store(BIGZ, q, E, start, end);
}

cdouble CUTIPLOGDER(const cdouble& CHI, int e, LOGICAL& second, LOGICAL& node) {
  if (g_tiplogder.hit(CHI, e)) {
    second = g_tiplogder.flag1;
    node = g_tiplogder.flag2;
    return g_tiplogder.value;
  }
  second = node = LFALSE;
  cdouble N;
  if (std::abs(CHI - 1.0) <= CUNODETOL &&
      std::abs(CHI - 1.0) <= cuNodeZoneLocal(cuTipInner(e), e)) {
    N = cuTipJoinsTip(e) ? -0.5 : -0.25;  // as the tip logarithm's node value
    node = LTRUE;
  } else if (CHI == 0.0) {
    const cdouble s = CUTIPROOT(CUNODETOL, e);
    N = (1.0 / (CUNODETOL - 1.0)) * (1.0 / s);
  } else {
    const cdouble s = CUTIPROOT(CHI, e);
    N = (1.0 / s) * (1.0 / ((s - 1.0) * (s + 1.0)));
  }
  g_tiplogder.store(CHI, e, N, second, node);
  return N;
}

void PWCUBF(cdouble& W, const cdouble& z, int q, int m) {
  W = cuCurvedFactor(basisDer(z, q, true, m), q);
}

void PWCUBG(cdouble& W, const cdouble& z, int q, int m) {
  W = cuCurvedFactor(basisDer(z, q, false, m), q);
}

void PWTPBF(cdouble& W, const cdouble& z, int q, int m) {
  if (m == 1) DUMPMODELANDSTOP("PWTPBF ERROR:  IMU = " + std::to_string(m));
  W = cuTipFactor(tipTableDer(z, q, 0), q);
}

void PWTPBG(cdouble& W, const cdouble& z, int q, int m) {
  // Kind 1 changes sign with the orientation; kind 2 is A times the derivative either way.
  cdouble D = tipTableDer(z, q, m == 1 ? 1 : 2);
  if (m != 1)
    D *= CUGETSTRAIGHTLEN(q);
  else if (CUGETELTPREV(q) != 0)
    D = -D;
  W = cuTipFactor(D, q);
}

void CUDISCHNODE(cdouble& W, const cdouble& z, int p, int m, LOGICAL total) {
  if (isTrue(total)) {
    CUDISCHQTOT(W, z, p, m);
    return;
  }
  auto basis = [&](int e, bool starts, bool joined) {
    cdouble part;
    if (!isTrue(LFCUTIP(e)))
      (starts ? PWCUBF : PWCUBG)(part, z, e, m);
    else
      (joined ? PWTPBG : PWTPBF)(part, z, e, m);
    return part;
  };
  const int e1 = CUGETELTPREV(p), e2 = CUGETELTNEXT(p);
  W = 0.0;
  if (e1 != 0) W = basis(e1, false, e2 != 0);
  if (e2 != 0) W += basis(e2, true, e1 != 0);
}

void CUDISCHQTOT(cdouble& W, const cdouble& z, int p, int m) {
  const int e = CUGETELTPREV(p);
  const double eps = 1.0e-4 * (CUGETSTRAIGHTLEN(p) + (e != 0 ? CUGETSTRAIGHTLEN(e) : 0.0));
  const cdouble z1 = CUGETNODEZ(p);
  cdouble F;
  if (cuDoublet(p)) {
    // A doublet string: as the potential.
    if (std::abs(z - z1) <= eps) {
      W = 0.0;
      return;
    }
    PWCUBF(F, z, p, m);
  } else {
    // In the node zone the basis (curved F, the inner-node basis of a tip element) leaves out
    // its pole, which is the point sink's of the other sign: the point sink goes with it.
    if (isTrue(LFCUTIP(p)))
      PWTPBG(F, z, p, 1);
    else
      PWCUBF(F, z, p, m);
    if (z == z1 || cuInStartZone(z, p)) {
      W = F;
      return;
    }
  }
  W = -1.0 / (2.0 * kPi * (z - z1)) + F;
}

void CUDISCHCHEB(cdouble& W, const cdouble& z, int q, int k) {
  if (isTrue(LFCUTIP(q)))
    CUDISCHCHEBTP(W, z, q, k);
  else
    CUDISCHCHEBCU(W, z, q, k);
}

void CUDISCHCHEBCU(cdouble& W, const cdouble& z, int q, int k) {
  CuCurvedSets f;
  cuCurvedBlocks(q, k, f);
  W = cuCurvedFactor(curvedDer(z, q, f), q);
}

void CUDISCHCHEBTP(cdouble& W, const cdouble& z, int q, int k) {
  CuTipSets f;
  cuTipBlocks(q, k, f);
  W = cuTipFactor(tipDer(z, q, f), q);
}

void CUDISCHCURVE(cdouble& W, const cdouble& z, int q) {
  if (q < 1 || q > CUMAXNODE) return CUDISCHCHEBCU(W, z, q, 0);
  const CuCurvedView& f = cuKeptCurvedTotal(q);
  const cdouble w = f.unit * curvedDer(z, q, f);
  W = cuDoublet(q) ? cdouble(-w.imag(), w.real()) : -w;
}

void CUDISCHTIP(cdouble& W, const cdouble& z, int q) {
  if (q < 1 || q > CUMAXNODE) return CUDISCHCHEBTP(W, z, q, 0);
  W = cuTipFactor(tipDer(z, q, cuKeptTipTotal(q)), q);
}

namespace {

cdouble elementDischarge(const cdouble& z, int e) {
  cdouble W;
  if (isTrue(LFCUTIP(e)))
    CUDISCHTIP(W, z, e);
  else
    CUDISCHCURVE(W, z, e);
  return W;
}

cdouble unitTotal(const cdouble& z, int e) {
  cdouble W;
  CUDISCHQTOT(W, z, e, 1);
  return W;
}

}  // namespace

cdouble CUDISCHGIVEN(int layer, const cdouble& z) {
  return cuFamilySum(layer, z, CuPart::Given, elementDischarge, unitTotal);
}

cdouble CUDISCHDEP(int layer, const cdouble& z) {
  return cuFamilySum(layer, z, CuPart::Dependent, elementDischarge, unitTotal);
}

cdouble CUDISCHSB(int /*box*/, int layer, const cdouble& z) {
  return cuFamilySum(layer, z, CuPart::SuperblockAllTips, elementDischarge, unitTotal);
}

}  // namespace core
