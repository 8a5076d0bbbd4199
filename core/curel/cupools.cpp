#include "core/curel/cupools.h"

#include <algorithm>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/numerics/chebyshev.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {

const double CUTIPROOTPOLY[3][CUTIPTERMS] = {
    {1.0, -3.0, 3.0, -1.0},
    {0.0, 4.375, -5.25, 1.875},
    {0.0, -2.5, 4.0, -1.5},
};
const double CUTIPREGPOLY[3][CUTIPTERMS] = {
    {0.9142857142857143, -4.4, 5.333333333333333, -2.0},
    {1.352380952380952, 6.0, -9.25, 3.75},
    {-0.4952380952380952, -2.9333333333333336, 7.0, -3.0},
};
const double CUTIPFARCOEF[3][CUTIPFARTERMS] = {
    {-0.10158730158730156, -0.027705627705627733, -0.010656010656010628, -0.004972804972805028,
     -0.0026326614561908712, -0.0015241724220052544, -0.0009435353088603493,
     -0.0006153491144741674, -0.0004184373978424333, -0.00029445594662985686,
     -0.00021322671997334175, -0.0001582004696576711},
    {-0.6666666666666667, -0.42424242424242414, -0.30613830613830606, -0.2377622377622377,
     -0.1936651583710408, -0.16305469556243551, -0.14064573197700123, -0.12356979405034324,
     -0.11014492753623192, -0.09932367149758459, -0.0904214559386973, -0.08297285049231656},
    {0.19047619047619052, 0.09812409812409817, 0.05905205905205907, 0.03916083916083912,
     0.02775263951734544, 0.02063983488132093, 0.015922158337019043, 0.012640296393156808,
     0.010269151138716348, 0.00850241545893718, 0.007151979565772695, 0.0060973097680550314},
};

namespace {

constexpr int kMaxNear = CUMAXDOF + 4;          // longest near block
constexpr int kMaxPoly = 2 * kMaxNear - 1;      // its coefficients in BIGZ
constexpr int kMaxCor = 2 * CUMAXDOF + 6;       // longest correction block

void clampDof(int e, int& dof) {
  if (dof < 0) {
    dof = 0;
  } else if (dof > CUMAXDOF) {
    dof = CUMAXDOF;
    OLINE(1) = "DEGREE OF FREEDOM FOR THIS ELEMENT IS SET TO THE MAXIMUM," + fmtI(CUMAXDOF, 4);
    IOLINES(3, 1);
  }
  CUPUTDOF(e, dof);
}

// Hands out pool positions from the used sizes; the sizes are stored once at the end.
struct Reservation {
  int real = CUGETNREAL();
  int complex = CUGETNCOMPLEX();
  int take(bool inReal, int count) {
    int& used = inReal ? real : complex;
    const int ptr = used + 1;
    used += count;
    return ptr;
  }
};

// The refusal of a pool that would pass its limit: the size putter's own line, nothing changed.
bool poolsFit(int needReal, int needComplex) {
  const long long r = static_cast<long long>(CUGETNREAL()) + needReal;
  const long long c = static_cast<long long>(CUGETNCOMPLEX()) + needComplex;
  if (r > CUMAXREAL) return isTrue(LFCUPUTNREAL(CUMAXREAL + 1));
  if (c > CUMAXCOMPLEX) return isTrue(LFCUPUTNCOMPLEX(CUMAXCOMPLEX + 1));
  return true;
}

// Reserves the blocks of element e, order by order, then the totals; a tip element keeps all of
// them in the real pool.
LOGICAL reserve(int e, int dof, bool tip) {
  int needReal = 0, needComplex = 0;
  int& corNeed = tip ? needReal : needComplex;
  for (int k = 0; k <= dof; ++k) {
    const CuBlockCounts c = cuBlockCounts(tip, dof, k);
    needReal += c.near;
    corNeed += c.cor + c.exp;
  }
  if (!poolsFit(needReal, needComplex)) return LFALSE;

  Reservation pool;
  for (int k = 1; k <= CUMAXDOF; ++k) {
    const bool used = k <= dof;
    const CuBlockCounts c = used ? cuBlockCounts(tip, dof, k) : CuBlockCounts{};
    CUPUTONEARPTR(k, e, used ? pool.take(true, c.near) : 0);
    CUPUTONEARCNT(k, e, c.near);
    CUPUTOFCORPTR(k, e, used ? pool.take(tip, c.cor) : 0);
    CUPUTOFCORCNT(k, e, c.cor);
    CUPUTOFEXPPTR(k, e, used ? pool.take(tip, c.exp) : 0);
    CUPUTOFEXPCNT(k, e, c.exp);
  }
  const CuBlockCounts c = cuBlockCounts(tip, dof, 0);
  CUPUTNEARPTR(e, pool.take(true, c.near));
  CUPUTNEARCNT(e, c.near);
  CUPUTFCORPTR(e, pool.take(tip, c.cor));
  CUPUTFCORCNT(e, c.cor);
  CUPUTFEXPPTR(e, pool.take(tip, c.exp));
  CUPUTFEXPCNT(e, c.exp);
  LFCUPUTNREAL(pool.real);
  LFCUPUTNCOMPLEX(pool.complex);
  return LTRUE;
}

// Near block of order k: T_(k-1)(x) times 1 - 2x^2 + x^4 (from = 0), or T_(k-1)(2x - 1) times
// x^2 - 2x^3 + x^4 (from = 2: CHI runs over 0..1, and Chebyshev polynomials of CHI itself grow
// so alike there that the higher orders of a tip element leave the equations ill-conditioned).
void nearBlock(int k, int ptr, int from) {
  double T[CUMAXDOF], w[kMaxNear] = {};
  tpolycoef(T, k);
  if (from == 2) {
    double shifted[CUMAXDOF] = {};
    for (int i = 0; i < k; ++i) {
      // (2x - 1)^i by the binomial rule, term j: C(i, j) 2^j (-1)^(i-j).
      double c = (i % 2 == 0) ? 1.0 : -1.0;
      for (int j = 0; j <= i; ++j) {
        shifted[j] += T[i] * c;
        c *= -2.0 * (i - j) / (j + 1.0);
      }
    }
    std::copy_n(shifted, k, T);
  }
  const double shape[3] = {1.0, -2.0, 1.0};
  const int step = from == 0 ? 2 : 1;
  for (int i = 0; i < k; ++i)
    for (int s = 0; s < 3; ++s) w[i + from + s * step] += shape[s] * T[i];
  CUPUTREALV(k + 4, ptr, w);
}

}  // namespace

CuBlockCounts cuBlockCounts(bool tip, int dof, int k) {
  if (k == 0)
    return {dof + 4, tip ? dof + 4 : 2 * dof + 6, tip && dof == 0 ? CUTIPFARTERMS : CUPOOLFARTERMS};
  return {k + 4, tip ? k + 4 : 2 * k + 6, CUPOOLFARTERMS};
}

void cuTipParts(const double* e, int n, double* cor, int nfar, double* far) {
  for (int p = 0; p < n; ++p) {
    double sum = 0.0;
    for (int i = 0; p + i < n; ++i) sum += e[p + i] / (2.0 * i + 1.0);
    cor[p] = 2.0 * sum;
  }
  for (int q = 1; q <= nfar; ++q) {
    double sum = 0.0;
    for (int m = 0; m < n; ++m) sum += e[m] / (2.0 * m + 2.0 * q + 1.0);
    far[q - 1] = -2.0 * sum;
  }
}

void CUCHEBNEAR(int k, int ptr) { nearBlock(k, ptr, 0); }
void CUCHEBNEARTP(int k, int ptr) { nearBlock(k, ptr, 2); }

void CUCHEBFARCU(int e, int /*k*/, int nearPtr, int nearCnt, int corPtr, int corCnt, int expPtr,
                 int expCnt) {
  double near[kMaxNear];
  CUGETREALV(nearCnt, nearPtr, near, kMaxNear);
  const cdouble G = isTrue(LFCUSTRAIGHT(e)) ? cdouble{} : CUGETBIGG(e);
  cdouble c[kMaxPoly], cor[kMaxPoly], far[CUPOOLFARTERMS];
  const int nc = 2 * nearCnt - 1;
  cuLambdaPoly(near, nearCnt, G, c);
  cuRegularPart(c, nc, cor);
  cuSeriesPart(c, nc, 1, std::min(expCnt, CUPOOLFARTERMS), far);
  CUPUTCOMPLEXV(std::min(corCnt, nc - 1), corPtr, cor);
  CUPUTCOMPLEXV(std::min(expCnt, CUPOOLFARTERMS), expPtr, far);
}

void CUCHEBFARTP(int /*e*/, int /*k*/, int nearPtr, int nearCnt, int corPtr, int corCnt,
                 int expPtr, int expCnt) {
  double near[kMaxNear], cor[kMaxNear], far[CUPOOLFARTERMS];
  CUGETREALV(nearCnt, nearPtr, near, kMaxNear);
  cuTipParts(near, nearCnt, cor, std::min(expCnt, CUPOOLFARTERMS), far);
  CUPUTREALV(std::min(corCnt, nearCnt), corPtr, cor);
  CUPUTREALV(std::min(expCnt, CUPOOLFARTERMS), expPtr, far);
}

namespace {
// The order blocks of element e: every near block first, then the far blocks made from them.
void fillOrders(int e, int dof, void (*nearFn)(int, int),
                void (*farFn)(int, int, int, int, int, int, int, int)) {
  for (int k = 1; k <= dof; ++k) nearFn(k, CUGETONEARPTR(k, e));
  for (int k = 1; k <= dof; ++k)
    farFn(e, k, CUGETONEARPTR(k, e), CUGETONEARCNT(k, e), CUGETOFCORPTR(k, e),
          CUGETOFCORCNT(k, e), CUGETOFEXPPTR(k, e), CUGETOFEXPCNT(k, e));
}
}  // namespace

LOGICAL LFCUSETDOF(int e, int& dof) {
  clampDof(e, dof);
  if (!isTrue(reserve(e, dof, false))) return LFALSE;
  fillOrders(e, dof, CUCHEBNEAR, CUCHEBFARCU);
  return LTRUE;
}

LOGICAL LFCUSETDOFTIP(int e, int& dof) {
  if (CUGETELTPREV(e) != 0 && CUGETELTNEXT(e + 1) != 0) {
    OLINE(1) = "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED";
    IOLINES(3, 1);
    return LFALSE;
  }
  clampDof(e, dof);
  if (!isTrue(reserve(e, dof, true))) return LFALSE;
  fillOrders(e, dof, CUCHEBNEARTP, CUCHEBFARTP);
  return LTRUE;
}

void cuFillOrders(int e) {
  if (isTrue(LFCUTIP(e)))
    fillOrders(e, CUGETDOF(e), CUCHEBNEARTP, CUCHEBFARTP);
  else
    fillOrders(e, CUGETDOF(e), CUCHEBNEAR, CUCHEBFARCU);
}

namespace {

// Adds w times the block at ptr (count n, capped at cap) to total.
void addBlock(double* total, int cap, double w, int ptr, int n) {
  double v[kMaxPoly];
  n = std::min(n, cap);
  CUGETREALV(n, ptr, v, kMaxPoly);
  for (int t = 0; t < n; ++t) total[t] += w * v[t];
}
void addBlock(cdouble* total, int cap, double w, int ptr, int n) {
  cdouble v[kMaxPoly];
  n = std::min(n, cap);
  CUGETCOMPLEXV(n, ptr, v, kMaxPoly);
  for (int t = 0; t < n; ++t) total[t] += w * v[t];
}
void putBlock(int n, int ptr, const double* v) { CUPUTREALV(n, ptr, v); }
void putBlock(int n, int ptr, const cdouble* v) { CUPUTCOMPLEXV(n, ptr, v); }

// Adds the Chebyshev terms of element e to the nodal part of its totals and stores the totals;
// C is real for a tip element's correction and expansion, complex otherwise.
template <class C>
void finishTotals(int e, double* near, C* cor, int corCap, C* far) {
  for (int k = 1; k <= CUGETDOF(e); ++k) {
    const double a = CUGETCHEB(k, e);
    addBlock(near, kMaxNear, a, CUGETONEARPTR(k, e), CUGETONEARCNT(k, e));
    addBlock(cor, corCap, a, CUGETOFCORPTR(k, e), CUGETOFCORCNT(k, e));
    addBlock(far, CUPOOLFARTERMS, a, CUGETOFEXPPTR(k, e), CUGETOFEXPCNT(k, e));
  }
  putBlock(std::min(CUGETNEARCNT(e), kMaxNear), CUGETNEARPTR(e), near);
  putBlock(std::min(CUGETFCORCNT(e), corCap), CUGETFCORPTR(e), cor);
  putBlock(std::min(CUGETFEXPCNT(e), CUPOOLFARTERMS), CUGETFEXPPTR(e), far);
}

void tipTotals(int e) {
  double near[kMaxNear] = {}, cor[kMaxNear] = {}, far[CUPOOLFARTERMS] = {};
  const double S = CUGETSTRAIGHTLEN(e);
  // Weights of the tip-node basis and the inner node's two bases: the tip at node e when no
  // element ends there, otherwise at node e + 1.
  double w[3];
  if (CUGETELTPREV(e) == 0) {
    w[0] = CUGETSTRENGTH(2, e);
    w[1] = CUGETSTRENGTH(1, e + 1);
    w[2] = S * CUGETSTRENGTH(2, e + 1);
  } else {
    w[0] = CUGETSTRENGTH(2, e + 1);
    w[1] = -CUGETSTRENGTH(1, e);
    w[2] = S * CUGETSTRENGTH(2, e);
  }
  for (int b = 0; b < 3; ++b) {
    for (int t = 0; t < CUTIPTERMS; ++t) {
      near[t] += w[b] * CUTIPROOTPOLY[b][t];
      cor[t] += w[b] * CUTIPREGPOLY[b][t];
    }
    for (int t = 0; t < CUTIPFARTERMS; ++t) far[t] += w[b] * CUTIPFARCOEF[b][t];
  }
  finishTotals(e, near, cor, kMaxNear, far);
}

void curveTotals(int e) {
  double near[kMaxNear] = {};
  cdouble cor[kMaxCor] = {}, far[CUPOOLFARTERMS] = {};
  const double s[4] = {CUGETSTRENGTH(1, e), CUGETSTRENGTH(2, e), CUGETSTRENGTH(1, e + 1),
                       CUGETSTRENGTH(2, e + 1)};
  for (int imu = 1; imu <= 2; ++imu) {
    const double wF = s[imu - 1], wG = s[imu + 1];
    double rF[CUREALTERMS], rG[CUREALTERMS];
    cdouble nF[CUNEARTERMS], nG[CUNEARTERMS], fF[CUFARTERMS], fG[CUFARTERMS];
    CUGETBFRV(CUREALTERMS, imu, e, rF, CUREALTERMS);
    CUGETBGRV(CUREALTERMS, imu, e, rG, CUREALTERMS);
    CUGETBFC1V(CUNEARTERMS, imu, e, nF, CUNEARTERMS);
    CUGETBGC1V(CUNEARTERMS, imu, e, nG, CUNEARTERMS);
    CUGETBFC2V(CUFARTERMS, imu, e, fF, CUFARTERMS);
    CUGETBGC2V(CUFARTERMS, imu, e, fG, CUFARTERMS);
    for (int t = 0; t < CUREALTERMS; ++t) near[t] += wF * rF[t] + wG * rG[t];
    for (int t = 0; t < CUNEARTERMS; ++t) cor[t] += wF * nF[t] + wG * nG[t];
    for (int t = 0; t < CUFARTERMS; ++t) far[t] += wF * fF[t] + wG * fG[t];
  }
  finishTotals(e, near, cor, kMaxCor, far);
}

}  // namespace

void CUCOEFS(int n) {
  const int f = CUGETFIRSTELT(n);
  for (int e = f; e < f + CUGETNELT(n); ++e) {
    if (isTrue(LFCUTIP(e)))
      tipTotals(e);
    else
      curveTotals(e);
  }
}

}  // namespace core
