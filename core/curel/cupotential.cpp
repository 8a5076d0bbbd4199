#include "core/curel/cupotential.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupools.h"
#include "core/shell/bridge.h"
#include "core/shell/modelcounter.h"

namespace core {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr cdouble kTwoPiI(0.0, 2.0 * std::numbers::pi);
constexpr int kWork = 100;  // work vectors of the fetched sets and blocks

struct LogCache {
  std::uint64_t counter = 0;
  int element = 0;
  cdouble point;
  cdouble value;
  LOGICAL flag1 = LFALSE, flag2 = LFALSE;
  bool hit(const cdouble& p, int e) const {
    return element != 0 && e == element && counter == MODELCOUNTER() &&
           p.real() == point.real() && p.imag() == point.imag();
  }
  void store(const cdouble& p, int e, const cdouble& v, LOGICAL f1, LOGICAL f2) {
    counter = MODELCOUNTER();
    element = e;
    point = p;
    value = v;
    flag1 = f1;
    flag2 = f2;
  }
};
LogCache g_logz;     // CULOGZ: flags start, end
LogCache g_tiplog;   // CUTIPLOG: flags second, node

bool doublet(int i) { return isTrue(LFCUSTRKIND(CUGETISTRING(i), 1)); }

// The common final step.
cdouble finish(const cdouble& g, int i) {
  const cdouble omega = g * CUINV2PI;
  return doublet(i) ? cdouble(omega.imag(), -omega.real()) : omega;
}

cdouble bigZ(const cdouble& z, int i) {
  cdouble Z;
  CMAPLOC(Z, z, CUGETNODEZ(i), CUGETNODEZ(i + 1));
  return Z;
}

cdouble lambdaOf(const cdouble& Z, int i) { return Z + CUGETBIGG(i) * (Z * Z - 1.0); }

// log A + i alpha of element e.
cdouble logChord(int e) { return cdouble(std::log(CUGETSTRAIGHTLEN(e)), CUGETSLOPE(e)); }

// sum a[j] x^-j, j = 1..n.
cdouble series(const cdouble* a, int n, const cdouble& x) {
  const cdouble w = 1.0 / x;
  cdouble p;
  CPOLY(p, n, a, w);
  return w * p;
}
cdouble series(const double* a, int n, const cdouble& x) {
  const cdouble w = 1.0 / x;
  cdouble p;
  CPOLYRC(p, n, a, w);
  return w * p;
}
cdouble poly(const cdouble* a, int n, const cdouble& x) {
  cdouble p;
  CPOLY(p, n, a, x);
  return p;
}
cdouble poly(const double* a, int n, const cdouble& x) {
  cdouble p;
  CPOLYRC(p, n, a, x);
  return p;
}

// Raw curved form: far series d (nd terms) beyond 1.3, else c(BIGZ) + r(LAMBDA) CULOGZ.
cdouble curvedRaw(const cdouble& z, int i, const double* r, int nr, const cdouble* c, int nc,
                  const cdouble* d, int nd) {
  const cdouble Z = bigZ(z, i);
  if (std::abs(Z) > CUFARRADIUS) return series(d, nd, Z);
  const cdouble L = lambdaOf(Z, i);
  cdouble logz;
  LOGICAL start, end;
  CULOGZ(logz, i, L, Z, start, end);
  return poly(c, nc, Z) + poly(r, nr, L) * logz;
}

// Raw tip form: far series beyond 3.5, else reg(CHI) + L root(CHI) s.
cdouble tipRaw(const cdouble& z, int i, const double* root, int nroot, const double* reg,
               int nreg, const double* far, int nfar) {
  const cdouble chi = CUTIPCHI(z, i);
  if (std::abs(2.0 * chi - 1.0) > CUTIPSWITCH) return series(far, nfar, chi);
  LOGICAL second, node;
  const cdouble L = CUTIPLOG(chi, i, second, node);
  return poly(reg, nreg, chi) + L * poly(root, nroot, chi) * CUTIPROOT(chi, i);
}

// Raw basis F (first) or G of kind m of curved element i.
cdouble curvedBasisRaw(const cdouble& z, int i, bool basisF, int m) {
  double r[kWork];
  cdouble c[kWork], d[kWork];
  if (basisF) {
    CUGETBFRV(CUREALTERMS, m, i, r, kWork);
    CUGETBFC1V(CUNEARTERMS, m, i, c, kWork);
    CUGETBFC2V(CUFARTERMS, m, i, d, kWork);
  } else {
    CUGETBGRV(CUREALTERMS, m, i, r, kWork);
    CUGETBGC1V(CUNEARTERMS, m, i, c, kWork);
    CUGETBGC2V(CUFARTERMS, m, i, d, kWork);
  }
  return curvedRaw(z, i, r, CUREALTERMS, c, CUNEARTERMS, d, CUFARTERMS);
}

cdouble tipTableRaw(const cdouble& z, int i, int table) {
  return tipRaw(z, i, CUTIPROOTPOLY[table], CUTIPTERMS, CUTIPREGPOLY[table], CUTIPTERMS,
                CUTIPFARCOEF[table], CUTIPFARTERMS);
}

// Raw potential of the blocks of element i (an order's or the totals).
struct Blocks {
  int nearPtr, nearCnt, corPtr, corCnt, expPtr, expCnt;
};
cdouble curvedBlocksRaw(const cdouble& z, int i, const Blocks& b) {
  double r[kWork];
  cdouble c[kWork], d[kWork];
  CUGETREALV(b.nearCnt, b.nearPtr, r, kWork);
  CUGETCOMPLEXV(b.corCnt, b.corPtr, c, kWork);
  CUGETCOMPLEXV(b.expCnt, b.expPtr, d, kWork);
  return curvedRaw(z, i, r, b.nearCnt, c, b.corCnt, d, b.expCnt);
}
cdouble tipBlocksRaw(const cdouble& z, int i, const Blocks& b) {
  double r[kWork], c[kWork], d[kWork];
  CUGETREALV(b.nearCnt, b.nearPtr, r, kWork);
  CUGETREALV(b.corCnt, b.corPtr, c, kWork);
  CUGETREALV(b.expCnt, b.expPtr, d, kWork);
  return tipRaw(z, i, r, b.nearCnt, c, b.corCnt, d, b.expCnt);
}
Blocks orderBlocks(int i, int k) {
  return {CUGETONEARPTR(k, i), CUGETONEARCNT(k, i), CUGETOFCORPTR(k, i),
          CUGETOFCORCNT(k, i), CUGETOFEXPPTR(k, i), CUGETOFEXPCNT(k, i)};
}
Blocks totalBlocks(int i) {
  return {CUGETNEARPTR(i), CUGETNEARCNT(i), CUGETFCORPTR(i),
          CUGETFCORCNT(i), CUGETFEXPPTR(i), CUGETFEXPCNT(i)};
}

}  // namespace

void CULOGZ(cdouble& value, int i, const cdouble& LAMBDA, const cdouble& BIGZ, LOGICAL& start,
            LOGICAL& end) {
  if (g_logz.hit(BIGZ, i)) {
    value = g_logz.value;
    start = g_logz.flag1;
    end = g_logz.flag2;
    return;
  }
  const double alpha = CUGETSLOPE(i);
  start = end = LFALSE;
  if (std::abs(BIGZ + 1.0) <= CUNODETOL) {
    start = LTRUE;
    value = cdouble(std::log(CUGETSTRAIGHTLEN(i)), alpha <= 0.0 ? alpha + kPi : alpha - kPi);
    const int p = CUGETELTPREV(i);
    if (p != 0 && isTrue(LFCUTIP(p))) value -= (std::log(4.0) + logChord(p)) / 2.0;
  } else if (std::abs(BIGZ - 1.0) <= CUNODETOL) {
    end = LTRUE;
    value = -logChord(i);
    const int q = CUGETELTNEXT(i + 1);
    if (q != 0 && isTrue(LFCUTIP(q))) {
      value += cdouble(0.0, alpha <= 0.0 ? kPi : -kPi);
      value += (std::log(4.0) + logChord(q)) / 2.0;
    }
  } else {
    const cdouble plus = BIGZ + 1.0;
    value = cuLog((BIGZ - 1.0) * std::conj(plus) / std::norm(plus));
    if (BIGZ.real() > -1.0 && BIGZ.real() < 1.0) {
      const double h = CUGETDYMIMA(i);
      if (LAMBDA.imag() < 0.0 && value.imag() >= 0.0 && BIGZ.imag() <= h + CUNODETOL)
        value -= kTwoPiI;
      else if (LAMBDA.imag() >= 0.0 && value.imag() < 0.0 && BIGZ.imag() >= h - CUNODETOL)
        value += kTwoPiI;
    }
  }
  g_logz.store(BIGZ, i, value, start, end);
}

cdouble CUTIPCHI(const cdouble& z, int e) {
  cdouble a = CUGETNODEZ(e), b = CUGETNODEZ(e + 1);
  if (CUGETELTPREV(e) != 0) std::swap(a, b);
  return (z - a) / (b - a);
}

cdouble CUTIPROOT(const cdouble& CHI, int /*e*/) {
  cdouble s = cuSqrt(CHI);
  const bool strip = std::fabs(CHI.imag()) <= CUNODETOL && CHI.real() > -CUNODETOL;
  if (!strip && s.imag() <= 0.0) s = -s;
  return s;
}

cdouble CUTIPLOG(const cdouble& CHI, int e, LOGICAL& second, LOGICAL& node) {
  if (g_tiplog.hit(CHI, e)) {
    second = g_tiplog.flag1;
    node = g_tiplog.flag2;
    return g_tiplog.value;
  }
  cdouble L;
  if (std::abs(CHI - 1.0) <= CUNODETOL) {
    L = -(std::log(4.0) + logChord(e)) / 2.0;
    node = LTRUE;
  } else {
    const cdouble s = CUTIPROOT(CHI, e);
    L = cuLog((s - 1.0) / (s + 1.0));
    node = LFALSE;
  }
  second = LFALSE;
  g_tiplog.store(CHI, e, L, second, node);
  return L;
}

void PFCUBF(cdouble& omega, const cdouble& z, int i, int m) {
  omega = finish(curvedBasisRaw(z, i, true, m), i);
}

void PFCUBG(cdouble& omega, const cdouble& z, int i, int m) {
  omega = finish(curvedBasisRaw(z, i, false, m), i);
}

void PFTPBF(cdouble& omega, const cdouble& z, int i, int m) {
  if (m == 1) DUMPMODELANDSTOP("PFTPBF ERROR:  IMU = " + std::to_string(m));
  omega = finish(tipTableRaw(z, i, 0), i);
}

void PFTPBG(cdouble& omega, const cdouble& z, int i, int m) {
  cdouble g = tipTableRaw(z, i, m == 1 ? 1 : 2);
  if (m == 1) {
    if (CUGETELTPREV(i) != 0) g = -g;
  } else {
    g *= CUGETSTRAIGHTLEN(i);
  }
  omega = finish(g, i);
}

void CUPOTNODE(cdouble& omega, const cdouble& z, int p, int m, LOGICAL total) {
  if (isTrue(total)) {
    CUPOTQTOT(omega, z, p, m);
    return;
  }
  // Basis of node p on element e: curved F (p starts e) or G, tip G where p joins two elements,
  // tip F at the open end.
  auto basis = [&](int e, bool starts, bool joined) {
    cdouble part;
    if (!isTrue(LFCUTIP(e)))
      (starts ? PFCUBF : PFCUBG)(part, z, e, m);
    else
      (joined ? PFTPBG : PFTPBF)(part, z, e, m);
    return part;
  };
  const int e1 = CUGETELTPREV(p), e2 = CUGETELTNEXT(p);
  omega = 0.0;
  if (e1 != 0) omega = basis(e1, false, e2 != 0);
  if (e2 != 0) omega += basis(e2, true, e1 != 0);
}

void CUPOTQTOT(cdouble& omega, const cdouble& z, int i, int m) {
  const int e = CUGETELTPREV(i);
  const double rho = 1.0e-4 * (CUGETSTRAIGHTLEN(i) + (e != 0 ? CUGETSTRAIGHTLEN(e) : 0.0));
  const cdouble z1 = CUGETNODEZ(i);
  const bool isDoublet = doublet(i);
  auto basisPart = [&](const cdouble& at) {
    const cdouble F = curvedBasisRaw(at, i, true, m) * CUINV2PI;
    return isDoublet ? cdouble(F.imag(), -F.real()) : F;
  };
  if (std::abs(z - z1) <= rho) {
    omega = basisPart(z1 + rho);
    return;
  }
  cdouble w = cuLog((z - z1) / rho);
  if (e != 0 && isTrue(LFCUSTROPEN(CUGETISTRING(i)))) {
    const double alpha = CUGETSLOPE(e);
    if (alpha > w.imag() + kPi)
      w += kTwoPiI;
    else if (alpha < w.imag() - kPi)
      w -= kTwoPiI;
  }
  omega = w * CUINV2PI + basisPart(z);
}

void CUPOTCHEB(cdouble& omega, const cdouble& z, int i, int k) {
  if (isTrue(LFCUTIP(i)))
    CUPOTCHEBTP(omega, z, i, k);
  else
    CUPOTCHEBCU(omega, z, i, k);
}

void CUPOTCHEBCU(cdouble& omega, const cdouble& z, int i, int k) {
  omega = finish(curvedBlocksRaw(z, i, orderBlocks(i, k)), i);
}

void CUPOTCHEBTP(cdouble& omega, const cdouble& z, int i, int k) {
  omega = finish(tipBlocksRaw(z, i, orderBlocks(i, k)), i);
}

void CUPOTCURVE(cdouble& omega, const cdouble& z, int i) {
  omega = finish(curvedBlocksRaw(z, i, totalBlocks(i)), i);
}

void CUPOTTIP(cdouble& omega, const cdouble& z, int i) {
  omega = finish(tipBlocksRaw(z, i, totalBlocks(i)), i);
}

namespace {

cdouble elementPotential(const cdouble& z, int e) {
  cdouble omega;
  if (isTrue(LFCUTIP(e)))
    CUPOTTIP(omega, z, e);
  else
    CUPOTCURVE(omega, z, e);
  return omega;
}

cdouble totalDischargeTerm(const cdouble& z, int s) {
  cdouble omega;
  CUPOTQTOT(omega, z, CUGETIQELT(s), 1);
  return CUGETQTOT(s) * omega;
}

// Given (given = true) or dependent part, by the string's type.
cdouble omegaPart(int layer, const cdouble& z, bool given) {
  cdouble omega = 0.0;
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (CUGETSTRLAYER(s) != layer) continue;
    const int type = CUGETSTRTYPE(s);
    if ((type == 7) == given) {
      const int f = CUGETFIRSTELT(s);
      for (int e = f; e < f + CUGETNELT(s); ++e) omega += elementPotential(z, e);
    }
    const bool givenTotal = type == 5 || type == 7;
    const bool depTotal = type == 6 || type >= 8;
    if (given ? givenTotal : depTotal) omega += totalDischargeTerm(z, s);
  }
  return omega;
}

}  // namespace

cdouble CUOMEGAGIVEN(int layer, const cdouble& z) { return omegaPart(layer, z, true); }

cdouble CUOMEGADEP(int layer, const cdouble& z) { return omegaPart(layer, z, false); }

cdouble CUOMEGASB(int /*box*/, int layer, const cdouble& z) {
  cdouble omega = 0.0;
  cdouble part;
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (CUGETSTRLAYER(s) != layer) continue;
    if (isTrue(LFCUSTROPEN(s))) {
      const int f = CUGETFIRSTELT(s), last = f + CUGETNELT(s) - 1;
      if (CUGETNELT(s) > 0 && isTrue(LFCUTIP(f))) {
        CUPOTTIP(part, z, f);
        omega += part;
      }
      if (last > f && isTrue(LFCUTIP(last))) {
        CUPOTTIP(part, z, last);
        omega += part;
      }
    }
    if (isTrue(LFCUSTRKIND(s, 2))) omega += totalDischargeTerm(z, s);
  }
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (CUGETSTRLAYER(s) != layer) continue;
    const int f = CUGETFIRSTELT(s);
    for (int e = f; e < f + CUGETNELT(s); ++e) {
      if (isTrue(LFCUTIP(e))) continue;
      CUPOTCURVE(part, z, e);
      omega += part;
    }
  }
  return omega;
}

}  // namespace core
