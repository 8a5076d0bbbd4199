#include "core/trace/trmoves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/shell/modelcounter.h"
#include "core/trace/module_state.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"

namespace core {

using namespace detail::trmoves;

namespace {

const TrBuffers& B() { return TRBUFFERS; }

}  // namespace

namespace detail::trmoves {
FinderCache pointCache;
FinderCache lineCache;
FinderCache curveCache;
LocalCache localCache;
LayerCache layerCache;
}  // namespace detail::trmoves

namespace {

// Local distance from a local coordinate to the segment -1..1 of the real axis.
float localDistance(const cfloat& Z) {
  if (Z.real() < -1.0f) return std::abs(Z + 1.0f);
  if (Z.real() > 1.0f) return std::abs(Z - 1.0f);
  return std::fabs(Z.imag());
}

// The ends of line element i, and of curvilinear element i's chord, as the buffers hold them.
cdouble lineEnd1(int i) { return {B().LNX1[i], B().LNY1[i]}; }
cdouble lineEnd2(int i) { return {B().LNX2[i], B().LNY2[i]}; }
cdouble curveEnd1(int i) { return {B().CUX1[i], B().CUY1[i]}; }
cdouble curveEnd2(int i) { return {B().CUX2[i], B().CUY2[i]}; }

// Local coordinate of a point under line element i, from its offsets in double precision.
cdouble lineLocalD(int i, const cdouble& z) {
  const cdouble z1 = lineEnd1(i), z2 = lineEnd2(i);
  return (2.0 * z - z1 - z2) / (z2 - z1);
}
cfloat lineLocal(int i, const cdouble& z) { return cfloat(lineLocalD(i, z)); }

float lineHalfWidth(int i) {
  return B().LNWIDTH[i] > 0.0f ? B().LNWIDTH[i] : TRDATA.NEIGHBORHOOD;
}

float lineWorldDistance(int i, const cdouble& z) {
  return 0.5f * B().LNLEN[i] * localDistance(lineLocal(i, z));
}

// Crossing test of the step Z0 -> Z1 against the segment -1..1.
bool crosses(const cfloat& Z0, const cfloat& Z1) {
  const float dy = Z1.imag() - Z0.imag();
  if (dy == 0.0f || Z0.imag() * Z1.imag() > 0.0f) return false;
  const float t = Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Z0.imag() / dy);
  return std::fabs(t) <= 1.0f;
}

// True when local point Z lies on the segment -1..1 within the tracer's width tolerance (world
// units) for an element of half-length hl.
bool onSegment(const cfloat& Z, float hl) {
  return std::fabs(Z.real()) <= 1.0f && hl * std::fabs(Z.imag()) <= TRWIDTHTOL();
}

bool sameStrictSign(float a, float b) { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); }

// Elevation mapped over a sink line, all in the start point's layer; stop when it leaves the
// saturated zone at the end.
LOGICAL sinkStop(int layer, const cdouble& p0, double z0, const cdouble& p1, double z1,
                 float alpha) {
  const float qn0 = trNormalDischarge(layer, p0, alpha);
  const float qn1 = trNormalDischarge(layer, p1, alpha);
  if (!sameStrictSign(qn0, qn1)) return LTRUE;
  const double x0 = p0.real(), y0 = p0.imag(), x1 = p1.real(), y1 = p1.imag();
  const float base0 = trBase(layer, x0, y0), base1 = trBase(layer, x1, y1);
  const float h0 = trSatThick(layer, x0, y0), h1 = trSatThick(layer, x1, y1);
  const double zNew = qn1 * h0 == 0.0f ? z1 : base1 + (z0 - base0) * qn0 * h1 / (qn1 * h0);
  return LF(!(base1 <= zNew && zNew <= base1 + h1));
}

// Curvilinear element: interpolation of three values at t.
float interp3(const float* w, float t) {
  if (t < -1.0f) return w[0];
  if (t < 0.0f) return w[0] * (-t) + w[1] * (1.0f + t);
  if (t < 1.0f) return w[1] * (1.0f - t) + w[2] * t;
  return w[2];
}

// Local half-width of curvilinear element i at t.
float cuHalfWidth(int i, float t) {
  float w = interp3(B().CUWIDTH[i], t);
  if (w <= 0.0f) w = TRDATA.NEIGHBORHOOD;
  return w / (0.5f * B().CULEN[i]);
}

// Chord coordinate of a point under curvilinear element i, from its offsets in double precision.
cfloat cuChord(int i, const cdouble& z) {
  const double a = B().CUARG[i];
  return cfloat((2.0 * z - curveEnd1(i) - curveEnd2(i)) * cdouble(std::cos(a), -std::sin(a)) /
                static_cast<double>(B().CULEN[i]));
}

cfloat cuBigg(int i) { return {B().CUBIGG[i][0], B().CUBIGG[i][1]}; }

// The bent local coordinate of TRCULOCAL in double precision throughout.
cdouble cuLocalD(int i, const cdouble& z) {
  const double a = B().CUARG[i];
  const cdouble Z = (2.0 * z - curveEnd1(i) - curveEnd2(i)) * cdouble(std::cos(a), -std::sin(a)) /
                    static_cast<double>(B().CULEN[i]);
  return B().CUETYP[i] != 1 ? Z + cdouble(cuBigg(i)) * (Z * Z - 1.0) : Z;
}

bool cuBent(int i) { return B().CUETYP[i] != 1 && cuBigg(i) != cfloat(0.0f, 0.0f); }

// Tangent direction of curvilinear element i at chord coordinate F.
float cuTangent(int i, const cfloat& F) {
  if (B().CUETYP[i] == 1) return B().CUARG[i];
  if (F.real() <= -1.0f) return B().CUSLOPE1[i];
  if (F.real() >= 1.0f) return B().CUSLOPE2[i];
  const cfloat w = 1.0f + 2.0f * cuBigg(i) * F;
  return B().CUARG[i] + std::atan2(-w.imag(), w.real());
}

// Distance g to move along a step of length D at the half-disc around E (start inside: to just
// outside the band; outside: to just inside).
double halfDiscDistance(bool startInside, const cdouble& start, const cdouble& end,
                        const cdouble& E, double d0, double d1, double C, double D, double eps) {
  if (startInside) {
    const double beta = std::fabs(std::arg((E - end) / (start - end)));
    const double p = d1 * std::cos(beta);
    return D + eps * C + std::sqrt(std::max(0.0, p * p - d1 * d1 + C * C)) - p;
  }
  const double beta = std::fabs(std::arg((E - start) / (end - start)));
  const double p = d0 * std::cos(beta);
  return eps * C + p - std::sqrt(std::max(0.0, p * p - d0 * d0 + C * C));
}

// Moves the end of the step to horizontal distance min(MINSTEP, g) from the start.
void shorten(double x0, double y0, double z0, double& x1, double& y1, double& z1, double D,
             double g) {
  const double f = std::min(static_cast<double>(TRDATA.MINSTEP), g) / D;
  x1 = x0 + (x1 - x0) * f;
  y1 = y0 + (y1 - y0) * f;
  z1 = z0 + (z1 - z0) * f;
}

// The element of the layer taken by the finders: the first crossed one in buffer order, or
// the first whose band holds the point (near: its distance, negative outside the band) unless a
// later one is crossed or strictly nearer. 0 when none.
template <class Crossed, class Near>
int searchElements(int count, const std::int32_t* lay, int layer, Crossed crossed, Near near) {
  for (int i = 1; i <= count; ++i) {
    if (lay[i] != layer) continue;
    if (crossed(i)) return i;
    float best = near(i);
    if (best < 0.0f) continue;
    int found = i;
    for (int j = i + 1; j <= count; ++j) {
      if (lay[j] != layer) continue;
      if (crossed(j)) return j;
      const float d = near(j);
      if (d >= 0.0f && d < best) {
        found = j;
        best = d;
      }
    }
    return found;
  }
  return 0;
}

// The query of a line or curvilinear finder: the tested point P (the start in point mode, the end
// in step mode) and its layer.
struct NearQuery {
  double args[7];
  bool point;
  cdouble p0, p1, P;
  int layer;
};

// True with the cached answer when the finder was last asked the same; otherwise fills q.
bool nearPrologue(const FinderCache& cache, int count, LOGICAL mode, double x0, double y0,
                  double z0, double x1, double y1, double z1, int& number, LOGICAL& stop,
                  LOGICAL& result, NearQuery& q) {
  q = {{x0, y0, z0, x1, y1, z1, static_cast<double>(mode)}, isTrue(mode), {x0, y0}, {x1, y1},
       {}, 0};
  if (cache.answer(q.args, 7, count, number, stop, result)) return true;
  q.P = q.point ? q.p0 : q.p1;
  q.layer = q.point ? trLayer(x0, y0, z0) : trLayer(x1, y1, z1);
  return false;
}

}  // namespace

namespace {

struct LayerAt {
  float base, thick;
};

LayerAt layerAt(int layer, const cdouble& p) {
  double k, H, b, por;
  AQPROPERTIES(layer, p, k, H, b, por);
  return {static_cast<float>(b), static_cast<float>(H)};
}

int findLayer(double x, double y, double z) {
  const int n = AQGETNLAYERS();
  if (n < 1) return 0;
  const cdouble p(x, y);
  const float zf = static_cast<float>(z);
  LayerAt l = layerAt(1, p);
  if (zf >= l.base) return zf <= l.base + l.thick ? 1 : 0;
  for (int j = 2; j <= std::min(n, AQMAXLAYERS()); ++j) {
    l = layerAt(j, p);
    if (zf < l.base) continue;
    return zf <= l.base + l.thick ? j : -(j - 1);
  }
  return 0;
}

}  // namespace

int trLayer(double x, double y, double z) {
  LayerCache& c = layerCache;
  const std::uint64_t now = MODELCOUNTER();
  if (c.stamp == now && c.x == x && c.y == y && c.z == z) return c.layer;
  c = {x, y, z, findLayer(x, y, z), now};
  return c.layer;
}

float trBase(int layer, double x, double y) {
  return static_cast<float>(AQBASE(layer, cdouble(x, y)));
}

float trTop(int layer, double x, double y) {
  const LayerAt l = layerAt(layer, cdouble(x, y));
  return l.base + l.thick;
}

float trThick(int layer, double x, double y) {
  return static_cast<float>(AQTHICKSEP(layer, cdouble(x, y)));
}

float trCond(int layer, double x, double y) {
  return static_cast<float>(AQCOND(layer, cdouble(x, y)));
}

float trSatThick(int layer, double x, double y) {
  const cdouble p(x, y);
  double k, H, b, por;
  AQPROPERTIES(layer, p, k, H, b, por);
  const float kf = static_cast<float>(k), hf = static_cast<float>(H), base = static_cast<float>(b);
  // The head from the potential as the single-precision tables convert it.
  const float pot = static_cast<float>(SPPHID(layer, p));
  float head = base;
  if (pot > 0.0f) {
    const float c = 0.5f * kf * hf * hf;
    head = pot <= c ? base + std::sqrt(2.0f * pot / kf) : base + (pot + c) / (kf * hf);
  }
  const float s = std::min(head - base, hf);
  return s < RTINY() * 1e15f ? 0.01f : s;
}

float trSatTop(int layer, double x, double y) {
  return trBase(layer, x, y) + trSatThick(layer, x, y);
}

float trNormalDischarge(int layer, const cdouble& z, float alpha) {
  return -(cfloat(SPDISCHD(layer, z)) * cfloat(std::cos(alpha), std::sin(alpha))).imag();
}

LOGICAL LFTRPOINTNEAR(double x, double y, double z, int& number, LOGICAL& stop) {
  const double a[3] = {x, y, z};
  const TrBuffers& b = B();
  if (LOGICAL r; pointCache.answer(a, 3, b.NPT, number, stop, r)) return r;
  const int layer = trLayer(x, y, z);
  int found = 0;
  double best = 0.0;
  for (int i = 1; i <= b.NPT; ++i) {
    if (b.PTLAY[i] != layer) continue;
    const double d = std::hypot(x - b.PTX[i], y - b.PTY[i]);
    if (d <= b.PTRAD[i] && (found == 0 || d < best)) {
      found = i;
      best = d;
    }
  }
  number = found;
  stop = LF(found != 0 && b.PTTYP[found] != 1);
  return pointCache.store(a, 3, b.NPT, LF(found != 0), number, stop);
}

LOGICAL LFTRLINENEAR(LOGICAL mode, double x0, double y0, double z0, double x1, double y1,
                     double z1, int& number, LOGICAL& stop) {
  const TrBuffers& b = B();
  NearQuery q;
  if (LOGICAL r; nearPrologue(lineCache, b.NLN, mode, x0, y0, z0, x1, y1, z1, number, stop, r, q))
    return r;
  auto crossed = [&](int i) {
    return !q.point && crosses(lineLocal(i, q.p0), lineLocal(i, q.p1));
  };
  const int found = searchElements(b.NLN, b.LNLAY, q.layer, crossed, [&](int i) {
    const float d = lineWorldDistance(i, q.P);
    return d <= lineHalfWidth(i) ? d : -1.0f;
  });
  number = found;
  stop = LFALSE;
  if (found != 0) {
    const int code = b.LNTYP[found];
    if (code == TRSINK) {
      if (crossed(found))
        stop = sinkStop(trLayer(x0, y0, z0), q.p0, z0, q.p1, z1, b.LNARG[found]);
      else if (!q.point && onSegment(lineLocal(found, q.p1), 0.5f * b.LNLEN[found]))
        stop = LTRUE;  // a step that runs onto the sink along its line ends in it
    } else if (code != TRPASS && code != TRWALL) {
      stop = LTRUE;
    }
  }
  return lineCache.store(q.args, 7, b.NLN, LF(found != 0), number, stop);
}

LOGICAL LFTRCUNEAR(LOGICAL mode, double x0, double y0, double z0, double x1, double y1,
                   double z1, int& number, LOGICAL& stop) {
  const TrBuffers& b = B();
  NearQuery q;
  if (LOGICAL r; nearPrologue(curveCache, b.NCU, mode, x0, y0, z0, x1, y1, z1, number, stop, r, q))
    return r;
  const float N = TRDATA.NEIGHBORHOOD;
  auto crossed = [&](int i) {
    if (q.point) return false;
    if (std::abs(cuChord(i, q.p1)) > 1.0f + N / (0.5f * b.CULEN[i])) return false;
    cfloat Z0, Z1;
    TRCULOCAL(Z0, i, q.p0);
    TRCULOCAL(Z1, i, q.p1);
    return crosses(Z0, Z1);
  };
  // Local distance of P when it lies in the band of element i, else -1.
  auto nearDistance = [&](int i) {
    cfloat Z;
    TRCULOCAL(Z, i, q.P);
    const float d = localDistance(Z);
    const float U = cuHalfWidth(i, Z.real());
    if (d > U) return -1.0f;
    cfloat foot, upper, lower;
    TRCUFOOT(i, Z, 0.0f, foot, upper, lower);
    return std::abs(cuChord(i, q.P) - foot) <= U ? d : -1.0f;
  };
  const int found = searchElements(b.NCU, b.CULAY, q.layer, crossed, nearDistance);
  number = found;
  stop = LFALSE;
  if (found != 0) {
    const int kind = b.CUTYP[found];
    if (kind == TRSINK) {
      if (crossed(found)) {
        cfloat Z, foot, upper, lower;
        TRCULOCAL(Z, found, q.p0);
        TRCUFOOT(found, Z, 0.0f, foot, upper, lower);
        stop = sinkStop(trLayer(x0, y0, z0), q.p0, z0, q.p1, z1, cuTangent(found, foot));
      }
    } else if (kind != TRPASS && kind != TRWALL) {
      stop = LTRUE;
    }
  }
  return curveCache.store(q.args, 7, b.NCU, LF(found != 0), number, stop);
}

LOGICAL TRLINEZ(int i, double x0, double y0, double z0, double x1, double y1, double& z1) {
  const TrBuffers& b = B();
  const cdouble p0(x0, y0), p1(x1, y1);
  const cfloat Z0 = lineLocal(i, p0), Z1 = lineLocal(i, p1);
  const int l0 = trLayer(x0, y0, z0), l1 = trLayer(x1, y1, z1);
  const float dy = Z1.imag() - Z0.imag();
  const float t = dy > 100000.0f * RTINY()
                      ? Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Z0.imag() / dy)
                      : std::min(Z0.real(), Z1.real());
  const float dmin = TRDATA.MINSTEP;
  const float u = dmin / (0.5f * b.LNLEN[i]);
  const cdouble e1 = lineEnd1(i), e2 = lineEnd2(i);
  const bool touched =
      (std::fabs(t) <= 1.0f && (std::fabs(Z0.imag()) <= u || std::fabs(Z1.imag()) <= u)) ||
      std::abs(p0 - e1) <= dmin || std::abs(p0 - e2) <= dmin || std::abs(p1 - e1) <= dmin ||
      std::abs(p1 - e2) <= dmin;
  const int code = b.LNTYP[i];
  if (!touched) {
    if (code != TRPASS) return LFALSE;
    if (trBase(l0, x0, y0) == trBase(l1, x1, y1) && trThick(l0, x0, y0) == trThick(l1, x1, y1))
      return LFALSE;
  }
  const float base0 = trBase(l0, x0, y0), base1 = trBase(l1, x1, y1);
  const float h0 = trSatThick(l0, x0, y0), h1 = trSatThick(l1, x1, y1);
  if (code == TRSINK) {
    const float qn0 = trNormalDischarge(l0, p0, b.LNARG[i]);
    const float qn1 = trNormalDischarge(l1, p1, b.LNARG[i]);
    if (!sameStrictSign(qn0, qn1) || qn1 * h0 == 0.0f) return LTRUE;
    z1 = base1 + (z0 - base0) * qn0 * h1 / (qn1 * h0);
    z1 = std::max<double>(base1, std::min<double>(z1, base1 + h1));
  } else if (code == TRPASS || code == TRWALL) {
    if (base0 == base1 && h0 == h1) return LTRUE;
    z1 = h0 == 0.0f ? base1 : base1 + (z0 - base0) * h1 / h0;
  }
  return LTRUE;
}

LOGICAL TRCUZ(int i, double x0, double y0, double z0, double x1, double y1, double& z1) {
  const TrBuffers& b = B();
  const cdouble p0(x0, y0), p1(x1, y1);
  cfloat Z0, Z1;
  TRCULOCAL(Z0, i, p0);
  TRCULOCAL(Z1, i, p1);
  float t = 100.0f;
  if (std::abs(cuChord(i, p1)) <= 1.0f + TRDATA.NEIGHBORHOOD / (0.5f * b.CULEN[i])) {
    if (Z1.imag() == Z0.imag()) return LFALSE;
    t = Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Z0.imag() / (Z1.imag() - Z0.imag()));
  }
  if (!(Z0.imag() * Z1.imag() <= 0.0f && std::fabs(t) <= 1.0f)) {
    const float dmin = TRDATA.MINSTEP;
    const cdouble e1 = curveEnd1(i), e2 = curveEnd2(i);
    if (!(std::abs(p0 - e1) <= dmin || std::abs(p0 - e2) <= dmin || std::abs(p1 - e1) <= dmin ||
          std::abs(p1 - e2) <= dmin))
      return LFALSE;
  }
  // Direction of the element where the step crosses it.
  cfloat F(std::clamp(t, -1.0f, 1.0f), 0.0f);
  if (cuBent(i) && std::fabs(F.real()) < 1.0f) {
    cfloat Z = F, upper, lower;
    TRCUFOOT(i, Z, 0.0f, F, upper, lower);
  }
  const float alpha = cuTangent(i, F);
  const int l0 = trLayer(x0, y0, z0), l1 = trLayer(x1, y1, z1);
  const float qn0 = trNormalDischarge(l0, p0, alpha);
  const float base0 = trBase(l0, x0, y0), base1 = trBase(l1, x1, y1);
  const float h0 = trSatThick(l0, x0, y0), h1 = trSatThick(l1, x1, y1);
  const int kind = b.CUTYP[i];
  if (kind == TRSINK) {
    const float qn1 = trNormalDischarge(l1, p1, alpha);
    if (sameStrictSign(qn0, qn1) && qn1 * h0 != 0.0f) {
      z1 = base1 + h1 * qn0 / (qn1 * h0) * (z0 - base0);
      z1 = std::max<double>(base1, std::min<double>(z1, base1 + h1));
    }
  } else if (kind == TRPASS || kind == TRWALL) {
    if (base0 != base1 || h0 != h1) z1 = h0 == 0.0f ? base1 : base1 + (h1 / h0) * (z0 - base0);
  }
  return LTRUE;
}

void TRLINEMOVE(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  const TrBuffers& b = B();
  const int layer = b.LNLAY[i];
  if (trLayer(x0, y0, z0) != layer || trLayer(x1, y1, z1) != layer) return;
  const cdouble start(x0, y0), end(x1, y1);
  const float d0 = lineWorldDistance(i, start), d1 = lineWorldDistance(i, end);
  const float C = lineHalfWidth(i);
  const double D = std::abs(end - start);
  if ((d0 <= C && d1 <= C) || (d0 >= C && d1 >= C) || D == 0.0) return;
  const float eps = TRWIDTHTOL();
  const bool inside = d0 <= C;
  double g;
  if (d0 == 0.0f) {
    g = (1.0f + eps) * C;
  } else {
    const float hl = 0.5f * b.LNLEN[i];
    const cfloat Z0 = lineLocal(i, start), Z1 = lineLocal(i, end);
    const float X = Z1.real() - Z0.real(), Y = Z1.imag() - Z0.imag();
    const float m = inside ? 1.0f + eps : 1.0f - eps;
    const float tPlus = Y == 0.0f ? 100.0f : Z0.real() + (m * C / hl - Z0.imag()) * X / Y;
    const float tMinus = Y == 0.0f ? 100.0f : Z0.real() + (-m * C / hl - Z0.imag()) * X / Y;
    const bool upper = std::fabs(tPlus) <= 1.0f &&
                       ((!inside && hl * Z0.imag() > C) || (inside && hl * Z1.imag() > C));
    const bool lower = !upper && std::fabs(tMinus) <= 1.0f &&
                       ((!inside && hl * Z0.imag() < -C) || (inside && hl * Z1.imag() < -C));
    if (upper || lower) {
      const float S = static_cast<float>(std::sin(std::atan2(y1 - y0, x1 - x0) - b.LNARG[i]));
      if (S == 0.0f) return;  // parallel to the side line: only by rounding; step kept
      const float side = upper ? C : -C;
      g = inside ? std::fabs(hl * Z1.imag() - (1.0f + eps) * side) / std::fabs(S)
                 : std::fabs(hl * Z0.imag() - (1.0f - eps) * side) / std::fabs(S);
    } else {
      const cdouble e1 = lineEnd1(i), e2 = lineEnd2(i);
      const bool nearFirst = inside ? std::abs(start - e1) <= C : std::abs(end - e1) <= C;
      g = halfDiscDistance(inside, start, end, nearFirst ? e1 : e2, d0, d1, C, D, eps);
    }
  }
  shorten(x0, y0, z0, x1, y1, z1, D, g);
}

void TRLINEREACH(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  const TrBuffers& b = B();
  if (i < 1 || i > b.NLN) return;
  // Which case holds is read from the single-precision local coordinates, as the finders read
  // them; where the step meets the line, from the double-precision ones.
  const cdouble W0 = lineLocalD(i, cdouble(x0, y0)), W1 = lineLocalD(i, cdouble(x1, y1));
  const cfloat Z0(W0), Z1(W1);
  const float hl = 0.5f * b.LNLEN[i];
  // A step from the line itself (a start on the sink) stays; one from within the width
  // tolerance on one side is cut where it meets the line, as any other.
  if (Z0.imag() == 0.0f && onSegment(Z0, hl)) return;
  double g = 1.0;                   // fraction of the step at which it meets the element
  if (Z0.imag() * Z1.imag() <= 0.0f && Z0.imag() != Z1.imag()) {
    const double t = W0.imag() / (W0.imag() - W1.imag());
    if (std::fabs(Z0.real() + static_cast<float>(t) * (Z1.real() - Z0.real())) <= 1.0f) g = t;
  } else if (onSegment(Z1, hl) && Z1.real() != Z0.real()) {
    const double end = W0.real() < 0.0 ? -1.0 : 1.0;  // along its line, into its nearer end
    g = (end - W0.real()) / (W1.real() - W0.real());
  } else if (b.LNTYP[i] != TRSINK && std::fabs(Z1.real()) <= 1.0f) {
    // A crack or drain takes the pathline where it enters its width: the end goes across to
    // the element's line.
    const cdouble e1 = lineEnd1(i), e2 = lineEnd2(i);
    const cdouble foot = e1 + 0.5 * (W1.real() + 1.0) * (e2 - e1);
    x1 = foot.real();
    y1 = foot.imag();
    return;
  }
  g = std::clamp(g, 0.0, 1.0);
  x1 = x0 + g * (x1 - x0);
  y1 = y0 + g * (y1 - y0);
  z1 = z0 + g * (z1 - z0);
}

void TRCUREACH(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  const TrBuffers& b = B();
  if (i < 1 || i > b.NCU) return;
  const cdouble p0(x0, y0), p1(x1, y1);
  cfloat Z0, Z1;
  TRCULOCAL(Z0, i, p0);
  TRCULOCAL(Z1, i, p1);
  // A step from the string itself, or one that does not change sides, is kept; a step from
  // within the width tolerance on one side is cut where it crosses, as any other.
  if (Z0.imag() == 0.0f && onSegment(Z0, 0.5f * b.CULEN[i])) return;
  if (Z0.imag() * Z1.imag() > 0.0f) {
    // A crack or drain takes the pathline where it enters its width: the end goes across to
    // the string, along the chord's normal, over at most twice the width.
    if (b.CUTYP[i] == TRSINK || Z1.imag() == 0.0f) return;
    const double reach = 2.0f * cuHalfWidth(i, Z1.real()) * 0.5f * b.CULEN[i];
    const double toward = Z1.imag() > 0.0f ? -1.0 : 1.0;
    const double a = b.CUARG[i];
    const cdouble q = p1 + reach * toward * cdouble(-std::sin(a), std::cos(a));
    cfloat Zq;
    TRCULOCAL(Zq, i, q);
    if (Zq.imag() * Z1.imag() > 0.0f) return;
    const double side = cuLocalD(i, p1).imag();
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 48; ++k) {
      const double t = 0.5 * (lo + hi);
      (cuLocalD(i, p1 + t * (q - p1)).imag() * side > 0.0 ? lo : hi) = t;
    }
    const cdouble foot = p1 + 0.5 * (lo + hi) * (q - p1);
    x1 = foot.real();
    y1 = foot.imag();
    return;
  }
  // The bent coordinate is not linear along the step: the side change is found by halving, in
  // double precision down to the spacing of the point.
  const double side = cuLocalD(i, p0).imag();
  double a = 0.0, c = 1.0;  // a on the start's side, c on or past the element
  for (int k = 0; k < 48; ++k) {
    const double t = 0.5 * (a + c);
    (cuLocalD(i, p0 + t * (p1 - p0)).imag() * side > 0.0 ? a : c) = t;
  }
  const double g = 0.5 * (a + c);
  x1 = x0 + g * (x1 - x0);
  y1 = y0 + g * (y1 - y0);
  z1 = z0 + g * (z1 - z0);
}

void TRCUMOVE(int i, double x0, double y0, double z0, double& x1, double& y1, double& z1) {
  const TrBuffers& b = B();
  const int layer = b.CULAY[i];
  if (trLayer(x0, y0, z0) != layer || trLayer(x1, y1, z1) != layer) return;
  const cdouble start(x0, y0), end(x1, y1);
  cfloat Z0, Z1;
  TRCULOCAL(Z0, i, start);
  TRCULOCAL(Z1, i, end);
  const float bd = localDistance(Z0), ad = localDistance(Z1);
  const float U = cuHalfWidth(i, Z1.real());
  const double D = std::abs(end - start);
  if ((bd <= U && ad <= U) || (bd >= U && ad >= U) || D == 0.0) return;
  const float eps = TRWIDTHTOL();
  const bool inside = bd <= U;
  const float X = Z1.real() - Z0.real(), Y = Z1.imag() - Z0.imag();
  const float m = inside ? 1.0f + eps : 1.0f - eps;
  const float tPlus = Y == 0.0f ? 100.0f : Z0.real() + (m * U - Z0.imag()) * X / Y;
  const float tMinus = Y == 0.0f ? 100.0f : Z0.real() + (-m * U - Z0.imag()) * X / Y;
  const bool upper = std::fabs(tPlus) <= 1.0f &&
                     ((bd > U && Z0.imag() > U) || (ad > U && Z1.imag() > U));
  const bool lower = !upper && std::fabs(tMinus) <= 1.0f &&
                     ((bd > U && Z0.imag() < -U) || (ad > U && Z1.imag() < -U));
  double g;
  if (upper || lower) {
    const float S = std::sin(std::atan2(Y, X));
    if (S == 0.0f) return;  // parallel to the side line: only by rounding; step kept
    const float side = upper ? U : -U;
    g = inside ? std::fabs(Z1.imag() - (1.0f + eps) * side) / std::fabs(S)
               : std::fabs(Z0.imag() - (1.0f - eps) * side) / std::fabs(S);
  } else {
    const bool nearStart = (bd <= U && std::abs(Z0 + 1.0f) <= U) ||
                           (ad <= U && std::abs(Z1 + 1.0f) <= U);
    const cdouble E(nearStart ? -1.0 : 1.0, 0.0);
    g = halfDiscDistance(inside, cdouble(Z0), cdouble(Z1), E, bd, ad, U, std::abs(Z1 - Z0), eps);
  }
  shorten(x0, y0, z0, x1, y1, z1, D, g * 0.5f * b.CULEN[i]);
}

void TRCULOCAL(cfloat& result, int i, const cdouble& point) {
  LocalCache& c = localCache;
  const double x = point.real(), y = point.imag();
  if (c.valid && c.i == i && c.fill == trFillGeneration() &&
      std::memcmp(&c.x, &x, sizeof x) == 0 && std::memcmp(&c.y, &y, sizeof y) == 0) {
    result = c.Z;
    return;
  }
  cfloat Z = cuChord(i, point);
  if (B().CUETYP[i] != 1) Z = Z + cuBigg(i) * (Z * Z - 1.0f);
  c = {true, x, y, i, trFillGeneration(), Z};
  result = Z;
}

namespace {

// The two solutions of Z + c(Z^2 - 1) = T (plus and minus sign of the root), each formed
// without cancellation in double precision.
void invertBend(const cfloat& cf, const cfloat& Tf, cfloat& plus, cfloat& minus) {
  const cdouble c(cf), T(Tf);
  const cdouble s = 0.5 * std::sqrt((1.0 / c) * (1.0 / c + 4.0 * T) + 4.0);
  const cdouble h = -1.0 / (2.0 * c);
  const cdouble p = h + s, m = h - s;
  const cdouble product = -(c + T) / c;  // the roots' product
  if (std::abs(p) >= std::abs(m)) {
    plus = cfloat(p);
    minus = cfloat(product / p);
  } else {
    minus = cfloat(m);
    plus = cfloat(product / m);
  }
}

}  // namespace

void TRCUFOOT(int i, cfloat& Z, float offset, cfloat& foot, cfloat& upper, cfloat& lower) {
  if (std::fabs(Z.imag()) > 1e-5f) Z = cfloat(std::clamp(Z.real(), -1.0f, 1.0f), 0.0f);
  const float t = std::clamp(Z.real(), -1.0f, 1.0f);
  if (!cuBent(i)) {
    foot = t;
    upper = cfloat(t, offset);
    lower = cfloat(t, -offset);
    return;
  }
  const cfloat c = cuBigg(i);
  cfloat plus, minus;
  if (t == 1.0f || t == -1.0f) {
    foot = t;
  } else {
    invertBend(c, cfloat(t, 0.0f), plus, minus);
    const float h = B().CUMAXY[i];
    const bool past = (h > 0.0f && plus.imag() > h + 1e-5f) || (h < 0.0f && plus.imag() < h - 1e-5f);
    foot = past ? minus : plus;
  }
  auto nearer = [&](const cfloat& T) {
    invertBend(c, T, plus, minus);
    return std::abs(plus - foot) < std::abs(minus - foot) ? plus : minus;
  };
  upper = nearer(cfloat(t, offset));
  lower = nearer(cfloat(t, -offset));
}

LOGICAL TRCUDIST(int i, double x, double y, double z, float& d) {
  d = 0.0f;
  if (i < 1 || i > B().NCU || trLayer(x, y, z) != B().CULAY[i]) return LFALSE;
  cfloat Z;
  TRCULOCAL(Z, i, cdouble(x, y));
  d = localDistance(Z);
  return LTRUE;
}

float TRCUWIDTH(int i, double x, double y, double z) {
  (void)z;
  cfloat Z;
  TRCULOCAL(Z, i, cdouble(x, y));
  return interp3(B().CUWIDTH[i], Z.real());
}

float TRCUPORO(int i, double x, double y, double z) {
  (void)z;
  cfloat Z;
  TRCULOCAL(Z, i, cdouble(x, y));
  return interp3(B().CUPORO[i], Z.real());
}

LOGICAL TRLINEZ(int i, float x0, float y0, float z0, float x1, float y1, float& z1) {
  double z = z1;
  const LOGICAL r = TRLINEZ(i, double{x0}, double{y0}, double{z0}, double{x1}, double{y1}, z);
  z1 = static_cast<float>(z);
  return r;
}

void TRLINEMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  double x = x1, y = y1, z = z1;
  TRLINEMOVE(i, double{x0}, double{y0}, double{z0}, x, y, z);
  x1 = static_cast<float>(x), y1 = static_cast<float>(y), z1 = static_cast<float>(z);
}

}  // namespace core
