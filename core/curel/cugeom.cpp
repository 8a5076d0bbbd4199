/*
 * Turns an element's stored nodes and arc point into chord length, slope, curvature parameter and
 * basis coefficients, and writes them back to the element store. Each nodal cubic in LAMBDA is
 * expanded in powers of BIGZ, which yields a polynomial to go with the logarithm close by and a
 * series in 1/BIGZ for far points. Nodes e and e + 1 must be stored first, and so must the arc
 * point of a curved element.
 */
#include "core/curel/cugeom.h"

#include <cmath>

#include "core/curel/cudata.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {

// Kind 1 is 1 at its own node, kind 2 has unit slope there: for F at LAMBDA = -1 that slope is
// -0.25 + 0.5 + 0.75 = 1.
const double CUBASIS[2][2][CUREALTERMS] = {
    {{0.5, -0.75, 0.0, 0.25}, {0.25, -0.25, -0.25, 0.25}},   // F: kind 1, kind 2
    {{0.5, 0.75, 0.0, -0.25}, {-0.25, -0.25, 0.25, 0.25}},   // G: kind 1, kind 2
};

namespace {
// The comparison also matches -0.0, which would turn the logarithm of -1 from +i pi into -i pi.
cdouble upperZero(cdouble z) { return z.imag() == 0.0 ? cdouble(z.real(), 0.0) : z; }
}  // namespace

cdouble cuSqrt(cdouble z) { return std::sqrt(upperZero(z)); }
cdouble cuLog(cdouble z) { return std::log(upperZero(z)); }

namespace {

void lengthAndSlope(int e) {
  const cdouble d = CUGETNODEZ(e + 1) - CUGETNODEZ(e);
  CUPUTSTRAIGHTLEN(e, std::hypot(d.real(), d.imag()));
  CUPUTSLOPE(e, std::atan2(d.imag(), d.real()));
}

// Real, near and far sets of both bases and kinds, with node length factors hF and hG.
void basisSets(int e, const cdouble& G, double hF, double hG) {
  const double h[2] = {hF, hG};
  for (int basis = 0; basis < 2; ++basis)
    for (int kind = 1; kind <= 2; ++kind) {
      double a[CUREALTERMS];
      // Only kind 2 is scaled: length per unit LAMBDA turns its unit slope into one per unit
      // length.
      for (int t = 0; t < CUREALTERMS; ++t)
        a[t] = CUBASIS[basis][kind - 1][t] * (kind == 2 ? h[basis] : 1.0);
      cdouble c[7], nearSet[CUNEARTERMS], farSet[CUFARTERMS];
      CUBASISZ(a, G, c);
      CUNEARCOEF(c, nearSet);
      CUFARCOEF(c, 1, CUFARTERMS, farSet);
      if (basis == 0) {
        CUPUTBFRV(CUREALTERMS, kind, e, a);
        CUPUTBFC1V(CUNEARTERMS, kind, e, nearSet);
        CUPUTBFC2V(CUFARTERMS, kind, e, farSet);
      } else {
        CUPUTBGRV(CUREALTERMS, kind, e, a);
        CUPUTBGC1V(CUNEARTERMS, kind, e, nearSet);
        CUPUTBGC2V(CUFARTERMS, kind, e, farSet);
      }
    }
}

void makeStraight(int e) {
  const double S = CUGETSTRAIGHTLEN(e);
  CUPUTSTRAIGHT(e, LTRUE);
  CUPUTBIGG(e, 0.0);
  CUPUTDYMIMA(e, 0.0);
  basisSets(e, 0.0, S / 2.0, S / 2.0);
}

}  // namespace

void CUGEOMTIP(int e) {
  CUPUTTIP(e, LTRUE);
  lengthAndSlope(e);
}

LOGICAL CUGEOMCURVE(int e) {
  CUPUTTIP(e, LFALSE);
  lengthAndSlope(e);
  if (isTrue(LFCUSTRAIGHT(e))) {
    makeStraight(e);
    return LTRUE;
  }
  cdouble Za;
  CMAPLOC(Za, CUGETARCZ(e), CUGETNODEZ(e), CUGETNODEZ(e + 1));
  const double X = Za.real(), Y = Za.imag();
  if (Y == 0.0) {
    makeStraight(e);
    return LTRUE;
  }
  // End angles between chord and curve. For Za = X + iY they lead to G = (-X + iY)/2, so Za = 0.5i
  // gives 0.25i.
  const double J = std::atan(Y / (X + 1.0)), K = std::atan(-Y / (X - 1.0));
  cdouble G;
  CUGAMMA(G, J, K);
  const double r = std::abs(G);
  if (r < CUMINGAMMA) {
    makeStraight(e);
    return LTRUE;
  }
  const double M = 1.0 / (2.0 * r);
  // As |G| is |Za|/2, passing this test keeps M above 1 and the square root below real.
  if (std::abs(Za) >= CUMAXARCREACH) {
    OLINE(1) = "MODULUS OF GAMMA TO LARGE";
    IOLINES(3, 1);
    return LFALSE;
  }
  const double S = CUGETSTRAIGHTLEN(e);
  // F/sin K and F/sin J are |dz/dLAMBDA| at the start and end node; Y != 0 keeps both sines from
  // zero.
  const double F = S * std::sin(J + K) / 4.0;
  CUPUTBIGG(e, G);
  CUPUTDYMIMA(e, (G.imag() / r) * (M - std::sqrt(M * M - 1.0)));
  basisSets(e, G, F / std::sin(K), F / std::sin(J));
  return LTRUE;
}

void CUGAMMA(cdouble& G, double J, double K) {
  if (J == 0.0 && K == 0.0) {
    G = 0.0;
    return;
  }
  const double L = std::tan(J), N = std::tan(K);
  G = cdouble((L - N) * 0.5 / (L + N), L * N / (L + N));
}

void cuLambdaPoly(const double* e, int n, const cdouble& G, cdouble* c) {
  c[0] = e[n - 1];
  for (int m = n - 2, deg = 0; m >= 0; --m, deg += 2) {
    // c = c (G BIGZ^2 + BIGZ - G) + e[m], from the top so that lower terms are still old.
    for (int u = deg + 2; u >= 0; --u) {
      cdouble v = 0.0;
      if (u <= deg) v -= G * c[u];
      if (u >= 1 && u - 1 <= deg) v += c[u - 1];
      if (u >= 2) v += G * c[u - 2];
      c[u] = v;
    }
    c[0] += e[m];
  }
}

// Cancels the growing part of P times the logarithm: BIGZ^2 gives -2 BIGZ - 2/(3 BIGZ) - ..., so
// out[1] = 2.
void cuRegularPart(const cdouble* c, int nc, cdouble* out) {
  for (int p = 0; p + 1 < nc; ++p) {
    cdouble sum = 0.0;
    for (int j = p + 1, d = 1; j < nc; j += 2, d += 2) sum += c[j] / static_cast<double>(d);
    out[p] = 2.0 * sum;
  }
}

// Needs first >= 1. For P = BIGZ^2 and q = 1 the coefficient is -2/(2 + 1) = -2/3.
void cuSeriesPart(const cdouble* c, int nc, int first, int last, cdouble* out) {
  for (int q = first; q <= last; ++q) {
    cdouble sum = 0.0;
    for (int j = (q % 2 == 0) ? 1 : 0; j < nc; j += 2) sum += c[j] / static_cast<double>(j + q);
    out[q - first] = -2.0 * sum;
  }
}

void CUBASISZ(const double a[4], const cdouble& G, cdouble c[7]) { cuLambdaPoly(a, 4, G, c); }

void CUNEARCOEF(const cdouble c[7], cdouble out[6]) { cuRegularPart(c, 7, out); }

void CUFARCOEF(const cdouble c[7], int first, int last, cdouble* out) {
  cuSeriesPart(c, 7, first, last, out);
}

}  // namespace core
