#include "core/trace/trmoves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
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
}  // namespace detail::trmoves

namespace {

// Local distance from a local coordinate to the segment -1..1 of the real axis.
float localDistance(const cfloat& Z) {
  if (Z.real() < -1.0f) return std::abs(Z + 1.0f);
  if (Z.real() > 1.0f) return std::abs(Z - 1.0f);
  return std::fabs(Z.imag());
}

cfloat lineLocal(int i, const cfloat& z) {
  const cfloat z1(B().LNX1[i], B().LNY1[i]), z2(B().LNX2[i], B().LNY2[i]);
  return (2.0f * z - z1 - z2) / (z2 - z1);
}

float lineHalfWidth(int i) {
  return B().LNWIDTH[i] > 0.0f ? B().LNWIDTH[i] : TRDATA.NEIGHBORHOOD;
}

float lineWorldDistance(int i, const cfloat& z) {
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
LOGICAL sinkStop(int layer, const cfloat& p0, float z0, const cfloat& p1, float z1, float alpha) {
  const float qn0 = trNormalDischarge(layer, p0, alpha);
  const float qn1 = trNormalDischarge(layer, p1, alpha);
  if (!sameStrictSign(qn0, qn1)) return LTRUE;
  const float base0 = AQBASER4(layer, p0), base1 = AQBASER4(layer, p1);
  const float h0 = AQSATTHICKR4(layer, p0), h1 = AQSATTHICKR4(layer, p1);
  const float zNew = qn1 * h0 == 0.0f ? z1 : base1 + (z0 - base0) * qn0 * h1 / (qn1 * h0);
  return LF(!(base1 <= zNew && zNew <= AQSATTOPR4(layer, p1)));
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

cfloat cuChord(int i, const cfloat& z) {
  const cfloat z1(B().CUX1[i], B().CUY1[i]), z2(B().CUX2[i], B().CUY2[i]);
  const float a = B().CUARG[i];
  return (2.0f * z - z1 - z2) * cfloat(std::cos(a), -std::sin(a)) / B().CULEN[i];
}

cfloat cuBigg(int i) { return {B().CUBIGG[i][0], B().CUBIGG[i][1]}; }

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
float halfDiscDistance(bool startInside, const cfloat& start, const cfloat& end, const cfloat& E,
                       float d0, float d1, float C, float D, float eps) {
  if (startInside) {
    const float beta = std::fabs(std::arg((E - end) / (start - end)));
    const float p = d1 * std::cos(beta);
    return D + eps * C + std::sqrt(std::max(0.0f, p * p - d1 * d1 + C * C)) - p;
  }
  const float beta = std::fabs(std::arg((E - start) / (end - start)));
  const float p = d0 * std::cos(beta);
  return eps * C + p - std::sqrt(std::max(0.0f, p * p - d0 * d0 + C * C));
}

// Moves the end of the step to horizontal distance min(MINSTEP, g) from the start.
void shorten(float x0, float y0, float z0, float& x1, float& y1, float& z1, float D, float g) {
  const float f = std::min(TRDATA.MINSTEP, g) / D;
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
  float args[7];
  bool point;
  cfloat p0, p1, P;
  int layer;
};

// True with the cached answer when the finder was last asked the same; otherwise fills q.
bool nearPrologue(const FinderCache& cache, int count, LOGICAL mode, float x0, float y0, float z0,
                  float x1, float y1, float z1, int& number, LOGICAL& stop, LOGICAL& result,
                  NearQuery& q) {
  q = {{x0, y0, z0, x1, y1, z1, static_cast<float>(mode)}, isTrue(mode), {x0, y0}, {x1, y1},
       {}, 0};
  if (cache.answer(q.args, 7, count, number, stop, result)) return true;
  q.P = q.point ? q.p0 : q.p1;
  q.layer = q.point ? AQFINDLAYER(x0, y0, z0) : AQFINDLAYER(x1, y1, z1);
  return false;
}

}  // namespace

float trNormalDischarge(int layer, const cfloat& z, float alpha) {
  return -(SPDISCH(layer, z) * cfloat(std::cos(alpha), std::sin(alpha))).imag();
}

LOGICAL LFTRPOINTNEAR(float x, float y, float z, int& number, LOGICAL& stop) {
  const float a[3] = {x, y, z};
  const TrBuffers& b = B();
  if (LOGICAL r; pointCache.answer(a, 3, b.NPT, number, stop, r)) return r;
  const int layer = AQFINDLAYER(x, y, z);
  int found = 0;
  float best = 0.0f;
  for (int i = 1; i <= b.NPT; ++i) {
    if (b.PTLAY[i] != layer) continue;
    const float d = std::hypot(x - b.PTX[i], y - b.PTY[i]);
    if (d <= b.PTRAD[i] && (found == 0 || d < best)) {
      found = i;
      best = d;
    }
  }
  number = found;
  stop = LF(found != 0 && b.PTTYP[found] != 1);
  return pointCache.store(a, 3, b.NPT, LF(found != 0), number, stop);
}

LOGICAL LFTRLINENEAR(LOGICAL mode, float x0, float y0, float z0, float x1, float y1, float z1,
                     int& number, LOGICAL& stop) {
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
        stop = sinkStop(AQFINDLAYER(x0, y0, z0), q.p0, z0, q.p1, z1, b.LNARG[found]);
      else if (!q.point && onSegment(lineLocal(found, q.p1), 0.5f * b.LNLEN[found]))
        stop = LTRUE;  // a step that runs onto the sink along its line ends in it
    } else if (code != TRPASS && code != TRWALL) {
      stop = LTRUE;
    }
  }
  return lineCache.store(q.args, 7, b.NLN, LF(found != 0), number, stop);
}

LOGICAL LFTRCUNEAR(LOGICAL mode, float x0, float y0, float z0, float x1, float y1, float z1,
                   int& number, LOGICAL& stop) {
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
        stop = sinkStop(AQFINDLAYER(x0, y0, z0), q.p0, z0, q.p1, z1, cuTangent(found, foot));
      }
    } else if (kind != TRPASS && kind != TRWALL) {
      stop = LTRUE;
    }
  }
  return curveCache.store(q.args, 7, b.NCU, LF(found != 0), number, stop);
}

LOGICAL TRLINEZ(int i, float x0, float y0, float z0, float x1, float y1, float& z1) {
  const TrBuffers& b = B();
  const cfloat p0(x0, y0), p1(x1, y1);
  const cfloat Z0 = lineLocal(i, p0), Z1 = lineLocal(i, p1);
  const int l0 = AQFINDLAYER(x0, y0, z0), l1 = AQFINDLAYER(x1, y1, z1);
  const float dy = Z1.imag() - Z0.imag();
  const float t = dy > 100000.0f * RTINY()
                      ? Z0.real() + (Z1.real() - Z0.real()) * std::fabs(Z0.imag() / dy)
                      : std::min(Z0.real(), Z1.real());
  const float dmin = TRDATA.MINSTEP;
  const float u = dmin / (0.5f * b.LNLEN[i]);
  const cfloat e1(b.LNX1[i], b.LNY1[i]), e2(b.LNX2[i], b.LNY2[i]);
  const bool touched =
      (std::fabs(t) <= 1.0f && (std::fabs(Z0.imag()) <= u || std::fabs(Z1.imag()) <= u)) ||
      std::abs(p0 - e1) <= dmin || std::abs(p0 - e2) <= dmin || std::abs(p1 - e1) <= dmin ||
      std::abs(p1 - e2) <= dmin;
  const int code = b.LNTYP[i];
  if (!touched) {
    if (code != TRPASS) return LFALSE;
    if (AQBASER4(l0, p0) == AQBASER4(l1, p1) && AQTHICKR4(l0, p0) == AQTHICKR4(l1, p1))
      return LFALSE;
  }
  const float base0 = AQBASER4(l0, p0), base1 = AQBASER4(l1, p1);
  const float h0 = AQSATTHICKR4(l0, p0), h1 = AQSATTHICKR4(l1, p1);
  if (code == TRSINK) {
    const float qn0 = trNormalDischarge(l0, p0, b.LNARG[i]);
    const float qn1 = trNormalDischarge(l1, p1, b.LNARG[i]);
    if (!sameStrictSign(qn0, qn1) || qn1 * h0 == 0.0f) return LTRUE;
    z1 = base1 + (z0 - base0) * qn0 * h1 / (qn1 * h0);
    z1 = std::max(base1, std::min(z1, AQSATTOPR4(l1, p1)));
  } else if (code == TRPASS || code == TRWALL) {
    if (base0 == base1 && h0 == h1) return LTRUE;
    z1 = h0 == 0.0f ? base1 : base1 + (z0 - base0) * h1 / h0;
  }
  return LTRUE;
}

LOGICAL TRCUZ(int i, float x0, float y0, float z0, float x1, float y1, float& z1) {
  const TrBuffers& b = B();
  const cfloat p0(x0, y0), p1(x1, y1);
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
    const cfloat e1(b.CUX1[i], b.CUY1[i]), e2(b.CUX2[i], b.CUY2[i]);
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
  const int l0 = AQFINDLAYER(x0, y0, z0), l1 = AQFINDLAYER(x1, y1, z1);
  const float qn0 = trNormalDischarge(l0, p0, alpha);
  const float base0 = AQBASER4(l0, p0), base1 = AQBASER4(l1, p1);
  const float h0 = AQSATTHICKR4(l0, p0), h1 = AQSATTHICKR4(l1, p1);
  const int kind = b.CUTYP[i];
  if (kind == TRSINK) {
    const float qn1 = trNormalDischarge(l1, p1, alpha);
    if (sameStrictSign(qn0, qn1) && qn1 * h0 != 0.0f) {
      z1 = base1 + h1 * qn0 / (qn1 * h0) * (z0 - base0);
      z1 = std::max(base1, std::min(z1, AQSATTOPR4(l1, p1)));
    }
  } else if (kind == TRPASS || kind == TRWALL) {
    if (base0 != base1 || h0 != h1) z1 = h0 == 0.0f ? base1 : base1 + (h1 / h0) * (z0 - base0);
  }
  return LTRUE;
}

void TRLINEMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const TrBuffers& b = B();
  const int layer = b.LNLAY[i];
  if (AQFINDLAYER(x0, y0, z0) != layer || AQFINDLAYER(x1, y1, z1) != layer) return;
  const cfloat start(x0, y0), end(x1, y1);
  const float d0 = lineWorldDistance(i, start), d1 = lineWorldDistance(i, end);
  const float C = lineHalfWidth(i);
  const float D = std::abs(end - start);
  if ((d0 <= C && d1 <= C) || (d0 >= C && d1 >= C) || D == 0.0f) return;
  const float eps = TRWIDTHTOL();
  const bool inside = d0 <= C;
  float g;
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
      const float S = std::sin(std::atan2(y1 - y0, x1 - x0) - b.LNARG[i]);
      if (S == 0.0f) return;  // parallel to the side line: only by rounding; step kept
      const float side = upper ? C : -C;
      g = inside ? std::fabs(hl * Z1.imag() - (1.0f + eps) * side) / std::fabs(S)
                 : std::fabs(hl * Z0.imag() - (1.0f - eps) * side) / std::fabs(S);
    } else {
      const cfloat e1(b.LNX1[i], b.LNY1[i]), e2(b.LNX2[i], b.LNY2[i]);
      const bool nearFirst = inside ? std::abs(start - e1) <= C : std::abs(end - e1) <= C;
      g = halfDiscDistance(inside, start, end, nearFirst ? e1 : e2, d0, d1, C, D, eps);
    }
  }
  shorten(x0, y0, z0, x1, y1, z1, D, g);
}

void TRLINEREACH(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const TrBuffers& b = B();
  if (i < 1 || i > b.NLN) return;
  const cfloat Z0 = lineLocal(i, cfloat(x0, y0)), Z1 = lineLocal(i, cfloat(x1, y1));
  const float hl = 0.5f * b.LNLEN[i];
  // A step from the line itself (a start on the sink) stays; one from within the width
  // tolerance on one side is cut where it meets the line, as any other.
  if (Z0.imag() == 0.0f && onSegment(Z0, hl)) return;
  float g = 1.0f;                   // fraction of the step at which it meets the element
  if (Z0.imag() * Z1.imag() <= 0.0f && Z0.imag() != Z1.imag()) {
    const float t = Z0.imag() / (Z0.imag() - Z1.imag());
    if (std::fabs(Z0.real() + t * (Z1.real() - Z0.real())) <= 1.0f) g = t;
  } else if (onSegment(Z1, hl) && Z1.real() != Z0.real()) {
    const float end = Z0.real() < 0.0f ? -1.0f : 1.0f;  // along its line, into its nearer end
    g = (end - Z0.real()) / (Z1.real() - Z0.real());
  } else if (b.LNTYP[i] != TRSINK && std::fabs(Z1.real()) <= 1.0f) {
    // A crack or drain takes the pathline where it enters its width: the end goes across to
    // the element's line.
    const cfloat e1(b.LNX1[i], b.LNY1[i]), e2(b.LNX2[i], b.LNY2[i]);
    const cfloat foot = e1 + 0.5f * (Z1.real() + 1.0f) * (e2 - e1);
    x1 = foot.real();
    y1 = foot.imag();
    return;
  }
  g = std::clamp(g, 0.0f, 1.0f);
  x1 = x0 + g * (x1 - x0);
  y1 = y0 + g * (y1 - y0);
  z1 = z0 + g * (z1 - z0);
}

void TRCUREACH(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const TrBuffers& b = B();
  if (i < 1 || i > b.NCU) return;
  const cfloat p0(x0, y0), p1(x1, y1);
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
    const float reach = 2.0f * cuHalfWidth(i, Z1.real()) * 0.5f * b.CULEN[i];
    const float toward = Z1.imag() > 0.0f ? -1.0f : 1.0f;
    const cfloat q = p1 + reach * toward * cfloat(-std::sin(b.CUARG[i]), std::cos(b.CUARG[i]));
    cfloat Zq;
    TRCULOCAL(Zq, i, q);
    if (Zq.imag() * Z1.imag() > 0.0f) return;
    float a = 0.0f, c = 1.0f;
    for (int k = 0; k < 24; ++k) {
      const float t = 0.5f * (a + c);
      cfloat Z;
      TRCULOCAL(Z, i, p1 + t * (q - p1));
      (Z.imag() * Z1.imag() > 0.0f ? a : c) = t;
    }
    const cfloat foot = p1 + 0.5f * (a + c) * (q - p1);
    x1 = foot.real();
    y1 = foot.imag();
    return;
  }
  // The bent coordinate is not linear along the step: the side change is found by halving.
  float a = 0.0f, c = 1.0f;  // a on the start's side, c on or past the element
  for (int k = 0; k < 24; ++k) {
    const float t = 0.5f * (a + c);
    cfloat Z;
    TRCULOCAL(Z, i, p0 + t * (p1 - p0));
    (Z.imag() * Z0.imag() > 0.0f ? a : c) = t;
  }
  const float g = 0.5f * (a + c);
  x1 = x0 + g * (x1 - x0);
  y1 = y0 + g * (y1 - y0);
  z1 = z0 + g * (z1 - z0);
}

void TRCUMOVE(int i, float x0, float y0, float z0, float& x1, float& y1, float& z1) {
  const TrBuffers& b = B();
  const int layer = b.CULAY[i];
  if (AQFINDLAYER(x0, y0, z0) != layer || AQFINDLAYER(x1, y1, z1) != layer) return;
  const cfloat start(x0, y0), end(x1, y1);
  cfloat Z0, Z1;
  TRCULOCAL(Z0, i, start);
  TRCULOCAL(Z1, i, end);
  const float bd = localDistance(Z0), ad = localDistance(Z1);
  const float U = cuHalfWidth(i, Z1.real());
  const float D = std::abs(end - start);
  if ((bd <= U && ad <= U) || (bd >= U && ad >= U) || D == 0.0f) return;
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
  float g;
  if (upper || lower) {
    const float S = std::sin(std::atan2(Y, X));
    if (S == 0.0f) return;  // parallel to the side line: only by rounding; step kept
    const float side = upper ? U : -U;
    g = inside ? std::fabs(Z1.imag() - (1.0f + eps) * side) / std::fabs(S)
               : std::fabs(Z0.imag() - (1.0f - eps) * side) / std::fabs(S);
  } else {
    const bool nearStart = (bd <= U && std::abs(Z0 + 1.0f) <= U) ||
                           (ad <= U && std::abs(Z1 + 1.0f) <= U);
    const cfloat E(nearStart ? -1.0f : 1.0f, 0.0f);
    g = halfDiscDistance(inside, Z0, Z1, E, bd, ad, U, std::abs(Z1 - Z0), eps);
  }
  shorten(x0, y0, z0, x1, y1, z1, D, g * 0.5f * b.CULEN[i]);
}

void TRCULOCAL(cfloat& result, int i, const cfloat& point) {
  LocalCache& c = localCache;
  const float x = point.real(), y = point.imag();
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

LOGICAL TRCUDIST(int i, float x, float y, float z, float& d) {
  d = 0.0f;
  if (i < 1 || i > B().NCU || AQFINDLAYER(x, y, z) != B().CULAY[i]) return LFALSE;
  cfloat Z;
  TRCULOCAL(Z, i, cfloat(x, y));
  d = localDistance(Z);
  return LTRUE;
}

float TRCUWIDTH(int i, float x, float y, float z) {
  (void)z;
  cfloat Z;
  TRCULOCAL(Z, i, cfloat(x, y));
  return interp3(B().CUWIDTH[i], Z.real());
}

float TRCUPORO(int i, float x, float y, float z) {
  (void)z;
  cfloat Z;
  TRCULOCAL(Z, i, cfloat(x, y));
  return interp3(B().CUPORO[i], Z.real());
}

}  // namespace core
