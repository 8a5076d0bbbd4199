#include "core/arel/arboxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnoutline.h"
#include "core/arel/arinfl.h"
#include "core/elements/sbmembers.h"
#include "core/numerics/complexops.h"
#include "core/numerics/precision.h"
#include "core/numerics/sbside.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

ArSbData ARSBDATA;

namespace {

// The box of the grid that holds each covered term (one the window-centre series carries; 0 for
// a term listed near the infinity box), by element and term 1..5. Written by the set-up of the
// infinity box; read by the cover sums.
std::int32_t g_coverBox[MAXAREL + 1][6];

constexpr double kPi = 3.14159265358979323846;
const cfloat kMinusIOver2Pi(0.0f, -AR_R2PI);

// Corner k = 1..5 of element e (corner 5 is corner 1).
cfloat corner(int e, int k) { return ARDATA.ARZ[e][k == 5 ? 2 : k + 1]; }

// Gauss-Legendre rule of 32 points on [-1, 1]: exact for polynomials up to degree 63.
struct Gauss {
  std::array<double, 32> x{}, w{};
  Gauss() {
    constexpr int n = 32;
    for (int i = 0; i < n; ++i) {
      double t = std::cos(kPi * (i + 0.75) / (n + 0.5)), dp = 1.0;
      for (int it = 0; it < 100; ++it) {
        double p0 = 1.0, p1 = t;
        for (int k = 2; k <= n; ++k) {
          const double p2 = ((2.0 * k - 1.0) * t * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (t * p1 - p0) / (t * t - 1.0);
        const double step = p1 / dp;
        t -= step;
        if (std::abs(step) < 1e-16) break;
      }
      x[i] = t;
      w[i] = 2.0 / ((1.0 - t * t) * dp * dp);
    }
  }
};
const Gauss& gauss() {
  static const Gauss g;
  return g;
}

// A/(2 pi) of element e: the factor of its area term.
float areaFactor(int e) {
  const ArData& d = ARDATA;
  return d.ARVAL[e][ARV_SCALE] * (d.ARAREAPART[e][1] + d.ARAREAPART[e][2]);
}

bool slotOk(int box, int layer) {
  return box >= 1 && box <= MAXSBSLOTS && layer >= 1 && layer <= MAXSBLAYERS;
}

bool farSlot(int box) { return box > SBGETNBOX(); }

// Sign of element e in the layer; 0 when it takes no part there.
int signIn(int e, int layer) {
  const ArData& d = ARDATA;
  if (d.ARTYPE[e] == ARK_LEAKY) {
    const int bed = d.ARBOUND[e], n = AQGETNLAYERS();
    if (bed < 1 || bed > n - 1) return 0;
    if (bed == layer - 1) return 1;
    if (bed == layer) return -1;
    return 0;
  }
  if (d.ARLAYER[e] != layer) return 0;
  return d.ARBOUND[e] == 1 ? 1 : -1;
}

void overflow(int box, int limit) {
  writeLines(3, {"+++THE NR. OF AREA-SINKS IN BOX NR " + fmtI(box, 4) + ",EXCEEDS THE MAXIMUM" +
                 "OF " + fmtI(limit, 4) + "+++"});
}

// Principal logarithm of a quotient formed in double precision.
cfloat logRatio(const cfloat& a, const cfloat& b) { return std::log(cx::divWide(a, b)); }

// |Im Z| within which a point with |Re Z| < 1 lies on the side (rounding of the local
// coordinate).
constexpr float kOnSide = 1e-5f;

// log((Z - 1)/(Z + 1)), cut along the side. On the side itself the limit from inside the element
// (Im Z > 0) when the caller adds the interior term there, else the limit from outside: the jump
// of the side term then cancels against the interior term, as across the side.
cfloat sideLog(const cfloat& Z, bool inside) {
  if (std::abs(Z.imag()) <= kOnSide && std::abs(Z.real()) < 1.0f) {
    const float modulus = std::abs(cx::divWide(Z - 1.0f, Z + 1.0f));
    return {std::log(modulus), inside ? AR_PI : -AR_PI};
  }
  return logRatio(Z - 1.0f, Z + 1.0f);
}

// Unit value of side h of element e at z (the local coordinate Z given) by the closed form.
cfloat sideClosed(int e, int h, const cfloat& Z, bool inside) {
  const cfloat* p = ARSBDATA.ARSIDEPQ[e][h];
  const cfloat P = p[1] + cx::mul(Z, p[2] + cx::mul(Z, p[3]));
  const cfloat Q = p[5] + cx::mul(Z, p[4]);
  return cx::mul(kMinusIOver2Pi, cx::mul(P, sideLog(Z, inside)) + Q);
}

cfloat localCoord(const cfloat& z, const cfloat& za, const cfloat& zb) {
  return cx::divWide(2.0f * z - za - zb, zb - za);
}
// The same from a point whose offsets are formed in double precision where single does not
// hold it.
cfloat localCoord(const ArPoint& z, const cfloat& za, const cfloat& zb) {
  if (z.single) return localCoord(z.z4, za, zb);
  const cdouble n = 2.0 * z.z8 - wide(za) - wide(zb);
  return cx::divWide(cfloat(static_cast<float>(n.real()), static_cast<float>(n.imag())), zb - za);
}

// Entries of the layer in slot b: the first index and the count.
struct Range {
  int first = 0, count = 0;
};
Range layerRange(int box, int layer) {
  Range r;
  if (!slotOk(box, layer)) return r;
  const ArSbData& s = ARSBDATA;
  int offset = 0;
  for (int l = 1; l < layer; ++l) offset += std::max(s.ARNNEAR[box][l], 0);
  r.first = offset + 1;
  r.count = std::clamp(std::min(s.ARNNEAR[box][layer], arNearCapacity(box) - offset), 0,
                       arNearCapacity(box));
  return r;
}

// The near entries of the layer in slot b, with the element number, its sign and strength.
template <class F>
void forNear(int box, int layer, F&& f) {
  const Range r = layerRange(box, layer);
  for (int i = r.first; i < r.first + r.count; ++i) {
    const ArNearEntry* n = arNearEntry(box, i);
    if (!n) return;
    const int e = std::abs(n->ARNEAR);
    if (e < 1 || e > ARDATA.NAREL) continue;  // an element removed since the set-up
    f(*n, e, n->ARNEAR < 0 ? -1.0f : 1.0f, ARDATA.ARVAL[e][ARV_SIGMA]);
  }
}

}  // namespace

int arNearCapacity(int box) { return farSlot(box) ? MAXAREL : ARMAXBOXNEAR; }

ArNearEntry* arNearEntry(int box, int i) {
  if (box < 1 || box > MAXSBSLOTS || i < 1 || i > arNearCapacity(box)) return nullptr;
  if (farSlot(box)) return &ARSBDATA.ARFARNEAR[i];
  return box <= MAXSBBOXES ? &ARSBDATA.ARBOXNEAR[box][i] : nullptr;
}

cfloat arSideTerm(int e, int h, const cfloat& z) {
  const cfloat Z = localCoord(z, corner(e, h), corner(e, h + 1));
  return sideClosed(e, h, Z, Z.imag() >= 0.0f);
}

void ARBOXPREP() {
  ArData& d = ARDATA;
  ArSbData& s = ARSBDATA;
  const int nser = std::clamp(static_cast<int>(s.ARNSIDESER), 1, ARMAXSIDESER);
  for (int e = 1; e <= std::min(static_cast<int>(d.NAREL), MAXAREL); ++e) {
    // Corners in the frame of side 1 about the control point.
    const cdouble z1 = wide(corner(e, 1)), z2 = wide(corner(e, 2)), zc = wide(d.ARZ[e][1]);
    const cdouble rot = std::conj(z2 - z1) / std::abs(z2 - z1);
    cdouble w[5];
    for (int k = 1; k <= 4; ++k) w[k - 1] = (wide(corner(e, k)) - zc) * rot;
    w[4] = w[0];
    double A = 0.0;
    for (int h = 1; h <= 4; ++h) {
      const cdouble m = 0.5 * (w[h - 1] + w[h]), hv = 0.5 * (w[h] - w[h - 1]);
      const double xm = m.real(), xh = hv.real(), yh = hv.imag();
      const cdouble p0(-0.5 * xm * xm, -(A + yh * (xm - 0.5 * xh)));
      const cdouble p1(-xm * xh, -yh * xm);
      const cdouble p2(-0.5 * xh * xh, -0.5 * yh * xh);
      A += 2.0 * yh * xm;
      cfloat* pq = s.ARSIDEPQ[e][h];
      pq[1] = cfloat(p0);
      pq[2] = cfloat(p1);
      pq[3] = cfloat(p2);
      pq[4] = cfloat(2.0 * p2);
      pq[5] = cfloat(2.0 * p1);
      cfloat* ser = s.ARSIDESER[e][h];
      std::fill(ser, ser + ARMAXSIDESER, cfloat());
      for (int k = 1; k < nser; ++k)
        ser[k] = cfloat(k % 2 == 1 ? -2.0 * (p2 / (k + 2.0) + p0 / static_cast<double>(k))
                                   : -2.0 * p1 / (k + 1.0));
    }
    cfloat centre;
    BNCENTERRADII(centre, s.ARRIN[e], s.ARROUT[e], 4, &d.ARZ[e][2]);
  }
}

void ARBOXADD(int E, int H, int IBOX, const cfloat& ZC, float R1, float R2, std::span<cdouble> TMP,
              int N) {
  const ArData& d = ARDATA;
  if (E < 1 || E > d.NAREL || H < 1 || H > 5) return;
  N = std::min(N, MAXSBTERMS);
  const int room = static_cast<int>(TMP.size());
  const cdouble c = wide(ZC);
  if (H == 5) {
    const double b = areaFactor(E);
    const cdouble z1 = wide(corner(E, 1)), z2 = wide(corner(E, 2));
    const cdouble cst = -b * std::log(z2 - z1);
    if (farSlot(IBOX))
      SBSERSHIFT(N, b, cst, ZC, corner(E, 1), TMP, R2);
    else
      SBLOGEXP(N, b, cst, ZC, corner(E, 1), TMP, R1);
    return;
  }
  const cdouble za = wide(corner(E, H)), zb = wide(corner(E, H + 1));
  const cfloat* p = ARSBDATA.ARSIDEPQ[E][H];
  const cdouble p0 = wide(p[1]), p1 = wide(p[2]), p2 = wide(p[3]);
  if (!farSlot(IBOX)) {
    const cdouble dZ = 2.0 / (zb - za);
    const cdouble Zc = (2.0 * c - za - zb) / (zb - za);
    const cdouble pc[3] = {p0 + Zc * (p1 + Zc * p2), (p1 + 2.0 * p2 * Zc) * dZ, p2 * dZ * dZ};
    const cdouble qc[2] = {2.0 * p1 + 2.0 * p2 * Zc, 2.0 * p2 * dZ};
    SBSIDETAYLOR(std::min(N, room), pc, qc, cdouble(0.0, -1.0 / (2.0 * kPi)), c, za, zb, TMP, R1);
    return;
  }
  // Far slot: T = (i h/(2 pi R2)) sum_k I_(k-1) w^k, I_j = int P(s) ((delta(s) - c)/R2)^j ds.
  if (room > 0) TMP[0] = 0.0;
  if (room > 1) TMP[1] = 0.0;
  const Gauss& g = gauss();
  const cdouble mid = 0.5 * (za + zb), hv = 0.5 * (zb - za);
  const double R = R2;
  std::array<cdouble, 32> P{}, u{}, pw{};
  for (int i = 0; i < 32; ++i) {
    P[i] = g.w[i] * (p0 + g.x[i] * (p1 + g.x[i] * p2));
    u[i] = (mid + g.x[i] * hv - c) / R;
    pw[i] = 1.0;
  }
  const cdouble f = cdouble(0.0, 1.0 / (2.0 * kPi)) * hv / R;
  for (int k = 1; k <= N && k + 1 < room; ++k) {
    cdouble I = 0.0;
    for (int i = 0; i < 32; ++i) {
      I += P[i] * pw[i];
      pw[i] *= u[i];
    }
    TMP[k + 1] = f * I;
  }
}

void ARBOXES(int LAYER, int IBOX, const cfloat& ZC, float R1, float R2, int NTERM,
             std::span<cdouble> TMP, std::span<cdouble> COEF, LOGICAL& ERROR) {
  if (!slotOk(IBOX, LAYER)) return;
  ArData& d = ARDATA;
  ArSbData& s = ARSBDATA;
  if (LAYER == 1) s.ARNTOT[IBOX] = 0;
  s.ARNNEAR[IBOX][LAYER] = 0;
  const int n = std::min({NTERM, static_cast<int>(COEF.size()), static_cast<int>(TMP.size())});
  const bool far = farSlot(IBOX);
  for (int e = 1; e <= std::min(static_cast<int>(d.NAREL), MAXAREL); ++e) {
    const int sign = signIn(e, LAYER);
    if (sign == 0) continue;
    s.ARSIGN[e] = sign;
    const double f = sign * static_cast<double>(d.ARVAL[e][ARV_SIGMA]);
    int near[6] = {}, nn = 0;
    auto add = [&](int h) {
      std::fill(TMP.begin(), TMP.end(), cdouble(0.0, 0.0));
      ARBOXADD(e, h, IBOX, ZC, R1, R2, TMP, NTERM);
      for (int k = 0; k < n; ++k) COEF[k] += f * TMP[k];
      if (!far) return;
      // Covered: also into the cover of the box that holds the term.
      const cfloat a = corner(e, h == 5 ? 1 : h), b = h == 5 ? a : corner(e, h + 1);
      const int box = SBCOVERBOX((a + b) * 0.5f);
      std::fill(TMP.begin(), TMP.end(), cdouble(0.0, 0.0));
      ARBOXADD(e, h, IBOX, SBCOM.SBCENTRE[box], R1, R1, TMP, NTERM);
      SBCOVERADD(LAYER, box, f, TMP, a, b);
      g_coverBox[e][h] = box;
    };
    auto keepNear = [&](int h) {
      near[++nn] = h;
      if (far) g_coverBox[e][h] = 0;
    };
    for (int h = 1; h <= 4; ++h) {
      if (isTrue(LFSBFARSEG(IBOX, corner(e, h), corner(e, h + 1), s.ARSBFAR, d.ARSIDE[e][h])))
        add(h);
      else
        keepNear(h);
    }
    if (isTrue(LFSBFARPT(IBOX, corner(e, 1), s.ARSBFAR, d.ARSIDE[e][1])))
      add(5);
    else
      keepNear(5);
    if (nn == 0) continue;
    const int i = s.ARNTOT[IBOX] + 1;
    if (i > arNearCapacity(IBOX)) {
      overflow(IBOX, arNearCapacity(IBOX));
      ERROR = LTRUE;
      return;
    }
    s.ARNTOT[IBOX] = i;
    ++s.ARNNEAR[IBOX][LAYER];
    ArNearEntry& entry = *arNearEntry(IBOX, i);
    entry.ARNEAR = sign * e;
    entry.ARNEARNT = nn;
    std::copy(near, near + 6, entry.ARNEARTERM);
    LOGICAL inside = LFALSE, contains = LFALSE;
    const LOGICAL cut =
        SBBOXPOLY(IBOX, 4, &d.ARZ[e][2], d.ARZ[e][1], s.ARRIN[e], s.ARROUT[e], inside, contains);
    entry.ARNEARCUT = LF(isTrue(cut) || isTrue(inside));
    entry.ARNEARIN = far ? LFALSE : contains;
  }
}

namespace {

// Unit value of term h (1-4 a side, 5 the area term) of element e at z, by the side's series far
// from it, else its closed form; vertex is set when z lies on a vertex the term ends at. On a
// side, inside tells whether the interior term is added at z (sideLog).
cfloat termOmega(int e, int h, const ArPoint& z, bool inside, bool& vertex) {
  const ArSbData& s = ARSBDATA;
  const float tol = ARSET.ARVERTTOL;
  const int nser = std::clamp(static_cast<int>(s.ARNSIDESER), 1, ARMAXSIDESER);
  cfloat t;
  if (h == 5) {
    const float aL = areaFactor(e);
    const cfloat z1 = corner(e, 1), z2 = corner(e, 2);
    if (std::abs(z.from(z1)) < tol) {
      // With the corner value of side 4 (side 1 gives 0 there) the limit from inside: the
      // logarithm cancels against the two sides' and leaves i pi, and -2 offsets the jump of
      // side 4's p0 to side 1's, which carries the element's area.
      vertex = true;
      t = aL * cfloat(-2.0f, AR_PI);
    } else {
      t = aL * logRatio(z.from(z1), z2 - z1);
    }
  } else if (h >= 1 && h <= 4) {
    const cfloat za = corner(e, h), zb = corner(e, h + 1);
    const cfloat zn = corner(e, h == 4 ? 2 : h + 2);
    const cfloat Z = localCoord(z, za, zb);
    const cfloat* pq = s.ARSIDEPQ[e][h];
    if (std::abs(Z) > 2.0f * s.ARSBFAR) {
      cfloat sum, rz = cx::divWide(cfloat(1.0f, 0.0f), Z), pz = rz;
      for (int k = 1; k < nser; ++k) {
        sum += cx::mul(s.ARSIDESER[e][h][k], pz);
        pz = cx::mul(pz, rz);
      }
      t = cx::mul(kMinusIOver2Pi, sum);
    } else if (std::abs(z.from(zb)) < tol) {
      vertex = true;
      const cfloat F = localCoord(zb, za, zn);
      const cfloat J(0.0f, F.imag() < 0.0f ? 2.0f * AR_PI : 0.0f);
      const cfloat P1 = pq[1] + pq[2] + pq[3];
      const cfloat p0next = s.ARSIDEPQ[e][h == 4 ? 1 : h + 1][1];
      t = cx::mul(kMinusIOver2Pi,
                  2.0f * (p0next - pq[1]) + cx::mul(logRatio(z.from(zn), z.from(za)) + J, P1));
    } else if (std::abs(z.from(za)) < tol) {
      vertex = true;
      t = cfloat();
    } else {
      t = sideClosed(e, h, Z, inside);
    }
  }
  return t;
}

// Unit discharge of term h of element e at z (a point on a vertex is moved off it by the
// vertex tolerance); inside as for termOmega.
cfloat termDisch(int e, int h, const ArPoint& z, bool inside) {
  const ArSbData& s = ARSBDATA;
  const float tol = ARSET.ARVERTTOL;
  const int nser = std::clamp(static_cast<int>(s.ARNSIDESER), 1, ARMAXSIDESER);
  const cfloat iOverPi(0.0f, 1.0f / AR_PI);
  cfloat t;
  if (h == 5) {
    const float aL = areaFactor(e);
    const cfloat z1 = corner(e, 1);
    const cfloat offset = std::abs(z.from(z1)) < tol ? (z1 + tol) - z1 : z.from(z1);
    t = -aL * cx::divWide(cfloat(1.0f, 0.0f), offset);
  } else if (h >= 1 && h <= 4) {
    const cfloat za = corner(e, h), zb = corner(e, h + 1);
    const cfloat scale = cx::divWide(iOverPi, zb - za);
    cfloat Z = localCoord(z, za, zb);
    if (std::abs(Z) > 2.0f * s.ARSBFAR) {
      cfloat sum, rz = cx::divWide(cfloat(1.0f, 0.0f), Z), pz = cx::mul(rz, rz);
      for (int k = 1; k < nser; ++k) {
        sum += static_cast<float>(k) * cx::mul(s.ARSIDESER[e][h][k], pz);
        pz = cx::mul(pz, rz);
      }
      t = cx::mul(scale, -sum);
    } else {
      if (std::abs(z.from(za)) < tol)
        Z = localCoord(za + tol, za, zb);
      else if (std::abs(z.from(zb)) < tol)
        Z = localCoord(zb + tol, za, zb);
      const cfloat* pq = s.ARSIDEPQ[e][h];
      const cfloat P = pq[1] + cx::mul(Z, pq[2] + cx::mul(Z, pq[3]));
      const cfloat dP = pq[2] + 2.0f * cx::mul(Z, pq[3]);
      const cfloat body = cx::mul(dP, sideLog(Z, inside)) +
                          2.0f * cx::divWide(P, cx::mul(Z, Z) - 1.0f) + pq[4];
      t = cx::mul(scale, body);
    }
  }
  return t;
}

// Strength times unit(e, h) over the covered terms of the layer whose box is flagged in direct.
template <class Unit>
cfloat sumCovered(int layer, std::span<const bool> direct, Unit unit) {
  cfloat out;
  const ArData& d = ARDATA;
  for (int e = 1; e <= std::min(static_cast<int>(d.NAREL), MAXAREL); ++e) {
    const int sign = signIn(e, layer);
    if (sign == 0) continue;
    const float f = static_cast<float>(sign) * d.ARVAL[e][ARV_SIGMA];
    for (int h = 1; h <= 5; ++h) {
      const int b = g_coverBox[e][h];
      if (b >= 1 && b < static_cast<int>(direct.size()) && direct[b]) out += f * unit(e, h);
    }
  }
  return out;
}

// The terms of a listed element that the box series carries: those not in its near list.
template <class F>
void forFarTerms(const ArNearEntry& n, F&& f) {
  const int count = std::clamp(static_cast<int>(n.ARNEARNT), 0, 5);
  for (int h = 1; h <= 5; ++h) {
    bool near = false;
    for (int j = 1; j <= count; ++j) near = near || n.ARNEARTERM[j] == h;
    if (!near) f(h);
  }
}

}  // namespace

// A listed element's share is its whole value, by the functions of direct summation, less the
// terms the series carries (regular at every point of the box). Term by term the singular parts
// of the two sides and the area term at a corner cancel only to single precision of their
// local coordinates, which leaves centimetres of head and whole units of discharge there.
cfloat AROMEGASB(int IBOX, int LAYER, const cdouble& z8) {
  const ArPoint z(z8);
  cfloat omega;
  forNear(IBOX, LAYER, [&](const ArNearEntry& n, int e, float sign, float sigma) {
    const float f = sign * sigma;
    cfloat whole;
    ARINFL(whole, z8, e);
    omega += f * whole;
    forFarTerms(n, [&](int h) {
      bool vertex = false;
      omega -= f * termOmega(e, h, z, false, vertex);
    });
  });
  return omega;
}

cfloat ARDISCHSB(int IBOX, int LAYER, const cdouble& z8) {
  const ArPoint z(z8);
  cfloat w;
  forNear(IBOX, LAYER, [&](const ArNearEntry& n, int e, float sign, float sigma) {
    const float f = sign * sigma;
    w += arDischScaled(z8, e, f);
    forFarTerms(n, [&](int h) { w -= f * termDisch(e, h, z, false); });
  });
  return w;
}

cfloat AROMEGACOV(int LAYER, const cdouble& z8, std::span<const bool> direct) {
  const ArPoint z(z8);
  return sumCovered(LAYER, direct, [&](int e, int h) {
    bool vertex = false;
    return termOmega(e, h, z, false, vertex);
  });
}

cfloat ARDISCHCOV(int LAYER, const cdouble& z8, std::span<const bool> direct) {
  const ArPoint z(z8);
  return sumCovered(LAYER, direct, [&](int e, int h) { return termDisch(e, h, z, false); });
}

}  // namespace core
