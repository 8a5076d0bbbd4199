#include "core/trace/trvelocity.h"

#include "core/aquifer/aqdata.h"
#include "core/arel/arcontrib.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"
#include "core/varel/mlcontrib.h"
#include "core/vardens/vardens.h"
#include "core/warel/wmdata.h"

namespace core {

// The sums are taken at the double point (each family from its own offsets); the formulas below
// work on their single-precision values as the tables do, so that a point a float holds gets the
// values of the single-precision sums bit for bit.
void TRFLUX(double x, double y, double z, double& qx, double& qy, double& qz) {
  const int L = trLayer(x, y, z);
  const cdouble p8(x, y);
  const float zf = static_cast<float>(z);
  qx = qy = qz = 0.0;
  auto leak = [&](int layer, int boundary) {
    return static_cast<float>(SPLEAKD(layer, boundary, p8, zf));
  };
  if (L > 0 && isTrue(LFVDACTIVE(L))) {
    VDDISCH3D(L, x, y, z, qx, qy, qz);
    qx = static_cast<float>(qx);
    qy = static_cast<float>(qy);
    qz = static_cast<float>(qz);
  } else if (L > 0) {
    const float h = static_cast<float>(SPHEADD(L, p8));
    const cfloat W(SPDISCHD(L, p8));
    const float Qx = W.real(), Qy = -W.imag();
    const float H = trSatThick(L, x, y);
    const float zr = zf - trBase(L, x, y);
    const float qt = leak(L, L);
    const float qb = leak(L, L + 1);
    float fx, fy, fz;
    if (H < 1e-10f) {
      fx = Qx / 1e-10f;
      fy = Qy / 1e-10f;
      fz = qb;
    } else {
      fx = Qx / H;
      fy = Qy / H;
      if (h > trTop(L, x, y))
        fz = qb + (zr / H) * (qt - qb);
      else
        fz = qb + (zr / H) * (qt - qb - (Qx * Qx + Qy * Qy) / (trCond(L, x, y) * H * H));
    }
    qx = fx, qy = fy, qz = fz;
  } else if (L < 0) {
    const int j = -L;
    qz = 0.5f * (leak(j, j + 1) + leak(j + 1, j + 1));
  }
}

namespace {

// A bed's porosity is that of the element making it leaky there (a leaky area element, a VAREL
// polygon), else the bed's own: where single precision holds the point, as the aquifer gives it;
// elsewhere at the point in double precision, so that a point just inside an element's side
// is not taken outside it.
float bedPorosity(int L, double x, double y) {
  const float x4 = static_cast<float>(x), y4 = static_cast<float>(y);
  if (static_cast<double>(x4) == x && static_cast<double>(y4) == y)
    return AQPOROR4(L, cfloat(x4, y4));
  const cdouble z(x, y);
  float n = ARLEAKYAT(L, z);
  if (n == 0.0f) n = static_cast<float>(MLPOROSITYAT(L, z));
  if (n == 0.0f) n = WMPOROR4(L, cfloat(x4, y4));
  if (n == 0.0f) n = static_cast<float>(AQDATA.SEPPOROSITY);
  return n;
}

}  // namespace

float TRPOROSITY(double x, double y, double z, int L) {
  if (L == 0) return 0.0f;
  float n = 0.0f;
  int i = 0;
  LOGICAL stop;
  if (isTrue(LFTRLINENEAR(LTRUE, x, y, z, x, y, z, i, stop))) n = TRLINEPORO(i);
  if (isTrue(LFTRCUNEAR(LTRUE, x, y, z, x, y, z, i, stop))) n = TRCUPORO(i, x, y, z);
  if (n > RTINY()) return n;
  if (L < 0) return bedPorosity(L, x, y);
  return static_cast<float>(AQPORO(L, cdouble(x, y)));
}

void TRFLUXVELOCITY(double x, double y, double z, double qx, double qy, double qz, double& vx,
                    double& vy, double& vz) {
  vx = vy = vz = 0.0;
  const int L = trLayer(x, y, z);
  if (L == 0) return;
  const float n = TRPOROSITY(x, y, z, L);
  if (!(n > RTINY())) return;  // no pore space: no velocity
  float r = 1.0f;
  if (isTrue(TRDATA.LRETARD)) r = L > 0 ? TRDATA.RETLAYER[L] : TRDATA.RETBED[-L];
  vx = static_cast<float>(qx) / n / r;
  vy = static_cast<float>(qy) / n / r;
  vz = static_cast<float>(qz) / n / r;
}

void TRVELOCITY(double x, double y, double z, double& vx, double& vy, double& vz) {
  double qx, qy, qz;
  TRFLUX(x, y, z, qx, qy, qz);
  TRFLUXVELOCITY(x, y, z, qx, qy, qz, vx, vy, vz);
}

void TRFLUX(float x, float y, float z, float& qx, float& qy, float& qz) {
  double a, b, c;
  TRFLUX(double{x}, double{y}, double{z}, a, b, c);
  qx = static_cast<float>(a), qy = static_cast<float>(b), qz = static_cast<float>(c);
}

void TRFLUXVELOCITY(float x, float y, float z, float qx, float qy, float qz, float& vx,
                    float& vy, float& vz) {
  double a, b, c;
  TRFLUXVELOCITY(double{x}, double{y}, double{z}, double{qx}, double{qy}, double{qz}, a, b, c);
  vx = static_cast<float>(a), vy = static_cast<float>(b), vz = static_cast<float>(c);
}

void TRVELOCITY(float x, float y, float z, float& vx, float& vy, float& vz) {
  double a, b, c;
  TRVELOCITY(double{x}, double{y}, double{z}, a, b, c);
  vx = static_cast<float>(a), vy = static_cast<float>(b), vz = static_cast<float>(c);
}

}  // namespace core
