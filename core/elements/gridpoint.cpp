#include "core/arel/atinterp.h"
#include "core/elements/gridpoint.h"

#include <type_traits>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/elements/family.h"
#include "core/elements/ndisch.h"
#include "core/elements/superposition.h"
#include "core/numerics/precision.h"
#include "core/vardens/vardens.h"

namespace core {

static_assert(std::is_same_v<decltype(&GRHEAD), GridPointFunction>);

GrElevState GRELEVSTATE;

namespace {

float defaultTop(int layer) { return AQBASELAYER(layer) + AQTHICKLAYER(layer); }

// The elevation of a given setting at the node.
float givenElevation(int layer, const cfloat& z) {
  const GrElevState& g = GRELEVSTATE;
  if (g.MODE == GRELEV_TOP) return AQTOPR4(layer, z);
  if (g.MODE == GRELEV_BASE) return AQBASER4(layer, z);
  const float top = AQTOPR4(layer, z);
  const float base = AQBASER4(layer, z);
  if (g.ELEV > top) return top;
  return g.ELEV > base ? g.ELEV : base;
}

// Fresh-water head (or the head with variable density) at the elevation.
float headAtElevation(int layer, const cfloat& z, float elevation) {
  const cdouble zd = wide(z);
  const double phi = SPOMEGAD(layer, zd).real();
  double k, H, base, por;
  AQPROPERTIES(layer, zd, k, H, base, por);
  return static_cast<float>(
      VDHEADFROMPOT(layer, zd.real(), zd.imag(), elevation, phi, k, H, base));
}

// Component 0, 1 or 2 of the specific discharge at the grid elevation.
float specificDischarge(const cfloat& z, int component) {
  const int layer = GETCURLAYER();
  const float e = GRELEVAT(layer, z);
  double q[3];
  VDDISCH3D(layer, z.real(), z.imag(), e, q[0], q[1], q[2]);
  return static_cast<float>(q[component]);
}

}  // namespace

void GRSETELEV(float elevation, LOGICAL atTop, LOGICAL atBase) {
  GrElevState& g = GRELEVSTATE;
  g.ELEV = elevation;
  g.GIVEN = LTRUE;
  g.MODE = isTrue(atTop) ? GRELEV_TOP : isTrue(atBase) ? GRELEV_BASE : GRELEV_VALUE;
}

LOGICAL GRGETELEV(float& elevation, LOGICAL& atTop, LOGICAL& atBase) {
  const GrElevState& g = GRELEVSTATE;
  const int layer = GETCURLAYER();
  atTop = LFALSE;
  atBase = LFALSE;
  if (isTrue(g.GIVEN) && g.MODE == GRELEV_VALUE) {
    elevation = g.ELEV;
    return LTRUE;
  }
  if (isTrue(g.GIVEN) && g.MODE == GRELEV_BASE) {
    elevation = AQBASELAYER(layer);
    atBase = LTRUE;
    return LTRUE;
  }
  elevation = defaultTop(layer);
  atTop = LTRUE;
  return g.GIVEN;
}

float GRELEVAT(int layer, const cfloat& z) {
  if (isTrue(GRELEVSTATE.GIVEN)) return givenElevation(layer, z);
  return AQTOPR4(layer, z);
}

float GRHEAD(const cfloat& z) {
  const int layer = GETCURLAYER();
  if (!isTrue(LFVDACTIVE(layer))) {
    const float phi = SPPHI(layer, z);
    return AQPOTTOHEADR4(layer, phi, z);
  }
  return headAtElevation(layer, z, GRELEVAT(layer, z));
}

float GRPOTE(const cfloat& z) { return SPPHI(GETCURLAYER(), z); }
float GRPSI(const cfloat& z) { return SPPSI(GETCURLAYER(), z); }
float GRSURF(const cfloat& z) { return SPSURF(GETCURLAYER(), z); }
float GRBOTT(const cfloat& z) { return AQBASER4B(GETCURLAYER(), z); }
float GRLEAK(const cfloat& z) { return SPLEAK(GETCURLAYER(), GETLEAKBND(), z, 0.0f); }
float GRRRES(const cfloat& z) { return ATRRES4(GETCURLAYER(), GETLEAKBND(), z); }
float GRLRES(const cfloat& z) { return ATLRES4(GETCURLAYER(), GETLEAKBND(), z); }
float GRFHEA(const cfloat& z) { return ATFHEAD4(GETCURLAYER(), GETLEAKBND(), z); }
float GRMHEA(const cfloat& z) { return static_cast<float>(AQMHEADPOT(GETCURLAYER(), wide(z))); }

float GRERHE(const cfloat& z) {
  const int layer = GETCURLAYER();
  const cdouble zd = wide(z);
  const double head = SPHEADD(layer, zd);
  return static_cast<float>(head - AQMHEADPOT(layer, zd));
}

float GRERLE(const cfloat& z) {
  return static_cast<float>(SPLEAKERR(GETCURLAYER(), GETLEAKBND(), wide(z), 0.0));
}
float GRMRES(const cfloat& z) {
  return static_cast<float>(ATMRES(GETCURLAYER(), GETLEAKBND(), wide(z)));
}
float GRMFHE(const cfloat& z) {
  return static_cast<float>(ATMFHEAD(GETCURLAYER(), GETLEAKBND(), wide(z)));
}

float GRSXDI(const cfloat& z) { return specificDischarge(z, 0); }
float GRSYDI(const cfloat& z) { return specificDischarge(z, 1); }
float GRSZDI(const cfloat& z) { return specificDischarge(z, 2); }

float GRFWHE(const cfloat& z) {
  const int layer = GETCURLAYER();
  const float e = isTrue(GRELEVSTATE.GIVEN) ? givenElevation(layer, z) : defaultTop(layer);
  return headAtElevation(layer, z, e);
}

float GRDENS(const cfloat& z) {
  const int layer = GETCURLAYER();
  if (!isTrue(LFVDACTIVE(layer))) return static_cast<float>(VDGETRHOREF(layer));
  const float e = GRELEVAT(layer, z);
  return static_cast<float>(VDDENSITY(layer, z.real(), z.imag(), e));
}

}  // namespace core
