#include "core/elements/droot.h"

#include <cmath>

#include "core/elements/drinput.h"
#include "core/elements/tablestart.h"
#include "core/numerics/precision.h"
#include "core/shell/bridge.h"
#include "core/solver/solver.h"

namespace core {

using detail::droot::clearTable;

namespace {

constexpr float kPi = 3.14159265f;

// Per-evaluation work (one pole's conjugated coefficients), written and read by the sums alone.
cfloat g_conj[MAXDRORDER + 1];

bool validElement(int i) { return i >= 1 && i <= DRDATA.NDR && i <= MAXDR; }

// Quotient of single-precision values formed in double precision.
cfloat div64(const cfloat& a, const cfloat& b) {
  const cdouble q = cdouble(a) / cdouble(b);
  return {static_cast<float>(q.real()), static_cast<float>(q.imag())};
}

// Pole coefficients of element i, pole j (1-based within the store); null when the store
// cannot hold them.
const cfloat* poleCoefs(int i, int j) {
  const DrData& d = DRDATA;
  const int first = d.DRJPTR[i] + (j - 1) * d.DRORDER[i];
  if (first < 1 || first + d.DRORDER[i] - 1 > MAXDRCOEF) return nullptr;
  return &d.DRC[first];
}

// F(zeta) of element i before the wall factor (deriv false) or dF/dzeta (deriv true).
cfloat function(int i, const cfloat& zeta, bool deriv) {
  const DrData& d = DRDATA;
  const cfloat w = div64(cfloat(1.0f, 0.0f), zeta);
  int n = d.DRNSER[i];
  const int first = d.DRIPTR[i];
  cfloat f(0.0f, 0.0f);
  if (d.DRKIND[i] == DRCANAL && n >= 1 && first + n - 1 <= MAXDRCOEF && first >= 1) {
    const float q = d.DRRC[first + n - 1];
    if (deriv)
      f = div64(cfloat(q * DRRTWOPI, 0.0f), zeta);
    else
      f = q * DRRTWOPI * std::log(zeta);
    --n;
  }
  if (n >= 1 && first >= 1 && first + n - 1 <= MAXDRCOEF) {
    cfloat s;
    if (deriv) {
      CINVSERRCDERR4(s, n, &d.DRRC[first], w);
      f += s;
    } else {
      CPOLYRCR4(s, n, &d.DRRC[first], w);
      f += w * s;
    }
  }
  const int np = d.DRNPOLE[i];
  const int m = d.DRORDER[i];
  if (np > 0 && m >= 1 && m <= MAXDRORDER) {
    for (int j = 1; j <= np; ++j) {
      cfloat p;
      DRPOLE(p, i, j);
      const cfloat* c = poleCoefs(i, j);
      if (!c) break;
      for (int k = 0; k < m; ++k) g_conj[k] = std::conj(c[k]);
      const cfloat q = std::conj(p);
      const cfloat t = div64(cfloat(1.0f, 0.0f), zeta - p);
      const cfloat s = div64(cfloat(1.0f, 0.0f), zeta - q);
      cfloat a, b;
      if (deriv) {
        CINVSERDERR4(a, m, c, t);
        CINVSERDERR4(b, m, g_conj, s);
        f += p * a + q * b;
      } else {
        CPOLYR4(a, m, c, t);
        CPOLYR4(b, m, g_conj, s);
        f += p * t * a + q * s * b;
      }
    }
  }
  if (d.DRKIND[i] == DRLEAKY || d.DRKIND[i] == DRIMPERM) f *= cfloat(0.0f, -1.0f);
  return f;
}

template <class Each>
void eachOfLayer(int layer, Each&& each) {
  const DrData& d = DRDATA;
  if (layer < 1 || layer > MAXDRLAYERS) return;
  for (int k = 1; k <= NDRKINDS; ++k) {
    const int first = d.DRFIRST[k][layer];
    for (int i = first; i < first + d.DRCOUNT[k][layer]; ++i)
      if (validElement(i)) each(i);
  }
}

}  // namespace

constinit DrData DRDATA{kZeroStorage};

DrData::DrData() : DRIPTR{}, DRJPTR{}, DRCOUNT{}, DRZ1{}, DRZ2{}, DRNCP{}, DRNSER{}, DRNPOLE{},
                   DRORDER{}, DRPOLERAD{}, DRRC{}, DRC{}, DRKIND{}, DRFIRST{} {
  clearTable(*this);
}

void DRZETA(cfloat& out, const cdouble& z, const cfloat& z1, const cfloat& z2) {
  // The local coordinate: from a single-precision point in single precision, else from the
  // offset 2z - z1 - z2 formed in double precision.
  const cfloat Z = heldInSingle(z)
                       ? div64(2.0f * narrow(z) - z1 - z2, z2 - z1)
                       : narrow(((z - wide(z1)) + (z - wide(z2))) / (wide(z2) - wide(z1)));
  const float R = DRDATA.DRRADIUS;
  // Z - 1 and Z + 1 keep Z's imaginary part, the sign of a zero included: on the line beyond z1
  // both roots must lie on the same side of their cut (-0 + 0 gives +0, which would put the
  // point inside the circle).
  const cfloat below(Z.real() - 1.0f, Z.imag()), above(Z.real() + 1.0f, Z.imag());
  out = R * (Z + std::sqrt(below) * std::sqrt(above));
}

void DRDZETADZ(cfloat& out, const cdouble& z, const cfloat& z1, const cfloat& z2, cfloat& zeta,
               LOGICAL flag) {
  if (!isTrue(flag)) DRZETA(zeta, z, z1, z2);
  const float R = DRDATA.DRRADIUS;
  const cfloat num = 4.0f * R * zeta * zeta;
  const cfloat den = (zeta * zeta - R * R) * (z2 - z1);
  out = den == cfloat(0.0f, 0.0f) ? cfloat(0.0f, 0.0f) : div64(num, den);
}

void DRPOLE(cfloat& out, int i, int j) {
  const int np = DRDATA.DRNPOLE[i >= 0 && i <= MAXDR ? i : 0];
  if (j < 1 || j > np) DUMPMODELANDSTOP("ILLEGAL NUMBER OF POLES IN CFDRDL");
  if (np == 1) DUMPMODELANDSTOP("ILLEGAL CALL IN CFDRDL");
  const float step = kPi / static_cast<float>(np - 1);
  const float angle = static_cast<float>(j - 1) * step;
  out = DRDATA.DRPOLERAD[i] * std::exp(cfloat(0.0f, angle));
}

void DRZOFZETA(cfloat& out, int i, const cfloat& zeta) {
  if (i < 1 || i > MAXDR) {
    out = {};
    return;
  }
  const DrData& d = DRDATA;
  const float R = d.DRRADIUS;
  const cfloat Z = (zeta / R + div64(cfloat(R, 0.0f), zeta)) / 2.0f;
  out = ((d.DRZ2[i] - d.DRZ1[i]) * Z + d.DRZ1[i] + d.DRZ2[i]) / 2.0f;
}

void CFDRDL(cfloat& out, int icall, int i, const cdouble& z) {
  out = {};
  if (!validElement(i)) return;
  const DrData& d = DRDATA;
  cfloat zeta;
  DRZETA(zeta, z, d.DRZ1[i], d.DRZ2[i]);
  if (icall != 1) {
    out = function(i, zeta, false);
    return;
  }
  cfloat dz;
  DRDZETADZ(dz, z, d.DRZ1[i], d.DRZ2[i], zeta, LTRUE);
  out = -function(i, zeta, true) * dz;
}

void DROMEGA(cfloat& out, int layer, const cdouble& z) {
  out = {};
  if (DRDATA.NDR == 0) return;
  eachOfLayer(layer, [&](int i) {
    cfloat c;
    CFDRDL(c, 0, i, z);
    out += c;
  });
}

void DRDISCH(cfloat& out, int layer, const cdouble& z) {
  out = {};
  if (DRDATA.NDR == 0) return;
  eachOfLayer(layer, [&](int i) {
    cfloat c;
    CFDRDL(c, 1, i, z);
    out += c;
  });
}

int DRNEQ() { return DRDATA.DRNRC + DRDATA.DRNCC; }

void DRRESET() {
  clearTable(DRDATA);
  DRINPUT.refused = 0;  // lines refused before the reset are no longer missed
  SOCHANGED();
}

}  // namespace core
