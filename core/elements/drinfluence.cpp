/*
 * Works out how much one unit of a single unknown of an element adds to the complex potential or
 * discharge at a point. DRCOEF moves the point into the zeta plane, then takes variable k as a
 * series power, a canal's logarithm or, through poleVariable, a pole term paired with its
 * conjugate. The layout and outline routines walk the same DRDATA table by layer and map each pole
 * from zeta back to z.
 */
#include "core/elements/drinfluence.h"

#include <cmath>
#include <string>

#include "core/elements/droot.h"
#include "core/output/plotprim.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"

namespace core {

namespace {

// Dividing in double keeps the squared modulus of b from overflowing or vanishing as it could in
// float; the result is rounded once.
cfloat div64(const cfloat& a, const cfloat& b) {
  const cdouble q = cdouble(a) / cdouble(b);
  return {static_cast<float>(q.real()), static_cast<float>(q.imag())};
}

cfloat power(const cfloat& x, int n) {
  cfloat r(1.0f, 0.0f);
  for (int j = 0; j < n; ++j) r *= x;
  return r;
}

// Pole j, order k and part (true: imaginary) of pole variable v = K - N (v >= 1).
void poleVariable(int v, int np, int m, int& j, int& k, bool& imaginary) {
  imaginary = false;
  if (v <= m) {
    j = 1;
    k = v;
  } else if (np >= 2 && v <= m + 2 * m * (np - 2)) {
    // With np = 3 and m = 2, v = 6 gives u = 4, j = 2, r = 4, k = 2, imaginary; v = 7 goes to the
    // last pole with k = 1.
    const int u = v - m;
    j = 2 + (u - 1) / (2 * m);
    const int r = u - 2 * m * (j - 2);
    k = (r + 1) / 2;
    imaginary = r % 2 == 0;
  } else {
    j = np;
    k = v - 2 * m * (np - 1) + m;
  }
}

bool layerElement(int i, int layer) { return DRDATA.DRLAYER[i] == layer; }

void point(const cfloat& z, int mode) {
  const float p[2] = {z.real(), z.imag()};
  PLMOVEDRAW(p, mode);
}

std::string record(const cfloat& z) {
  return fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5);
}

}  // namespace

void DRCOEF(cfloat& out, int icall, int i, int k, const cdouble& z, const cfloat& z1,
            const cfloat& z2, cfloat& zeta, LOGICAL flag) {
  out = {};
  // Done before the index check, so zeta is filled even when the result stays zero, and a caller
  // can reuse it for the next k.
  if (!isTrue(flag)) DRZETA(zeta, z, z1, z2);
  if (i < 1 || i > MAXDR || k < 1) return;
  const DrData& d = DRDATA;
  const int n = d.DRNSER[i];
  const bool discharge = icall == 1;
  cfloat dz;
  if (discharge) DRDZETADZ(dz, z, z1, z2, zeta, LTRUE);
  if (k <= n) {
    const bool canalQ = d.DRKIND[i] == DRCANAL && k == n;
    if (canalQ) {
      out = discharge ? -DRRTWOPI * div64(dz, zeta) : std::log(zeta) * DRRTWOPI;
    } else {
      const cfloat w = div64(cfloat(1.0f, 0.0f), zeta);
      // Discharge is minus the z derivative of the potential: k = 2 gives w^2 and 2 w^3 dz.
      out = discharge ? static_cast<float>(k) * power(w, k + 1) * dz : power(w, k);
    }
    return;
  }
  const int np = d.DRNPOLE[i];
  const int m = d.DRORDER[i];
  int j = 1, order = 1;
  bool imaginary = false;
  if (m >= 1) poleVariable(k - n, np, m, j, order, imaginary);
  // A variable past the last one shows as order > m; np + 1 then names a pole the element lacks.
  if (m < 1 || order > m || order < 1) j = np + 1;  // beyond the element's variables
  cfloat p;
  DRPOLE(p, i, j);
  const cfloat q = std::conj(p);
  const cfloat t = div64(cfloat(1.0f, 0.0f), zeta - p);
  const cfloat s = div64(cfloat(1.0f, 0.0f), zeta - q);
  const int e = discharge ? order + 1 : order;
  const cfloat a = p * power(t, e), b = q * power(s, e);
  // A coefficient x + iy contributes (x + iy)a + (x - iy)b, hence these two unit parts. For a real
  // pole a equals b and the imaginary part would vanish, so the end poles have none.
  cfloat v = imaginary ? cfloat(0.0f, 1.0f) * (a - b) : a + b;
  if (discharge) v *= static_cast<float>(order) * dz;
  out = v;
}

void DRLAYOUT(int layer) {
  const DrData& d = DRDATA;
  for (int i = 1; i <= d.NDR && i <= MAXDR; ++i) {
    if (!layerElement(i, layer)) continue;
    point(d.DRZ1[i], PLMOVE);
    point(d.DRZ2[i], PLDRAW);
    if (d.DRNPOLE[i] <= 0 || !isTrue(d.DRPDRAW)) continue;
    for (int j = 1; j <= d.DRNPOLE[i]; ++j) {
      cfloat p, z;
      DRPOLE(p, i, j);
      DRZOFZETA(z, i, p);
      point(z, PLMARK);
      // The end poles are real, so their two marks coincide.
      DRZOFZETA(z, i, std::conj(p));
      point(z, PLMARK);
    }
  }
}

void DRWRITEBNA(int layer, int unit) {
  const DrData& d = DRDATA;
  for (int i = 1; i <= d.NDR && i <= MAXDR; ++i) {
    if (!layerElement(i, layer)) continue;
    // The last number counts the points that follow; a negative count means an open line in BNA.
    fioWriteLine(unit, "\"double-root element\" \"\" -2");
    fioWriteLine(unit, record(d.DRZ1[i]));
    fioWriteLine(unit, record(d.DRZ2[i]));
    if (d.DRNPOLE[i] <= 0 || !isTrue(d.DRPDRAW)) continue;
    for (int j = 1; j <= d.DRNPOLE[i]; ++j) {
      cfloat p, z;
      DRPOLE(p, i, j);
      DRZOFZETA(z, i, p);
      fioWriteLine(unit, "\"double-root pole\" \"\" 1");
      fioWriteLine(unit, record(z));
      DRZOFZETA(z, i, std::conj(p));
      fioWriteLine(unit, "\"double-root image pole\" \"\" 1");
      fioWriteLine(unit, record(z));
    }
  }
}

}  // namespace core
