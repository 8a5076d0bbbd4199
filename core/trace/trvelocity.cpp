#include "core/trace/trvelocity.h"

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"
#include "core/vardens/vardens.h"

namespace core {

void TRFLUX(float x, float y, float z, float& qx, float& qy, float& qz) {
  const int L = AQFINDLAYER(x, y, z);
  const cfloat p(x, y);
  qx = qy = qz = 0.0f;
  if (L > 0 && isTrue(LFVDACTIVE(L))) {
    double dx, dy, dz;
    VDDISCH3D(L, x, y, z, dx, dy, dz);
    qx = static_cast<float>(dx);
    qy = static_cast<float>(dy);
    qz = static_cast<float>(dz);
  } else if (L > 0) {
    const float h = SPHEAD(L, p);
    const cfloat W = SPDISCH(L, p);
    const float Qx = W.real(), Qy = -W.imag();
    const float H = AQSATTHICKR4(L, p);
    const float zr = z - AQBASER4(L, p);
    const float qt = SPLEAK(L, L, p, z);
    const float qb = SPLEAK(L, L + 1, p, z);
    if (H < 1e-10f) {
      qx = Qx / 1e-10f;
      qy = Qy / 1e-10f;
      qz = qb;
    } else {
      qx = Qx / H;
      qy = Qy / H;
      if (h > AQTOPR4(L, p))
        qz = qb + (zr / H) * (qt - qb);
      else
        qz = qb + (zr / H) * (qt - qb - (Qx * Qx + Qy * Qy) / (AQCONDR4(L, p) * H * H));
    }
  } else if (L < 0) {
    const int j = -L;
    qz = 0.5f * (SPLEAK(j, j + 1, p, z) + SPLEAK(j + 1, j + 1, p, z));
  }
}

float TRPOROSITY(float x, float y, float z, int L) {
  if (L == 0) return 0.0f;
  float n = 0.0f;
  int i = 0;
  LOGICAL stop;
  if (isTrue(LFTRLINENEAR(LTRUE, x, y, z, x, y, z, i, stop))) n = TRLINEPORO(i);
  if (isTrue(LFTRCUNEAR(LTRUE, x, y, z, x, y, z, i, stop))) n = TRCUPORO(i, x, y, z);
  if (n <= RTINY()) n = AQPOROR4(L, cfloat(x, y));
  return n;
}

void TRFLUXVELOCITY(float x, float y, float z, float qx, float qy, float qz, float& vx,
                    float& vy, float& vz) {
  vx = vy = vz = 0.0f;
  const int L = AQFINDLAYER(x, y, z);
  if (L == 0) return;
  const float n = TRPOROSITY(x, y, z, L);
  if (!(n > RTINY())) return;  // no pore space: no velocity
  float r = 1.0f;
  if (isTrue(TRDATA.LRETARD)) r = L > 0 ? TRDATA.RETLAYER[L] : TRDATA.RETBED[-L];
  vx = qx / n / r;
  vy = qy / n / r;
  vz = qz / n / r;
}

void TRVELOCITY(float x, float y, float z, float& vx, float& vy, float& vz) {
  float qx, qy, qz;
  TRFLUX(x, y, z, qx, qy, qz);
  TRFLUXVELOCITY(x, y, z, qx, qy, qz, vx, vy, vz);
}

}  // namespace core
