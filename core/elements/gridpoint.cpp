/*
 * Evaluates one quantity of the current layer at a grid node, choosing the arithmetic by whether
 * single precision holds the node exactly. Where a function has both forms, held nodes go through
 * the single one and others through the double one, rounded only at the result. Layer and leakage
 * boundary come from the model state, so both must be set before a grid is walked. Quantities that
 * vary with height also read GRELEVSTATE, which GRSETELEV fills.
 */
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

// Guards the signature the GRID module calls through; the other point functions share it.
static_assert(std::is_same_v<decltype(&GRHEAD), GridPointFunction>);

GrElevState GRELEVSTATE;

namespace {

// Base plus thickness of the layer's default aquifer: one value for the layer, where topAt follows
// the aquifer at the node.
float defaultTop(int layer) { return AQBASELAYER(layer) + AQTHICKLAYER(layer); }

// True where single precision holds the node: there it is taken as the grid always took it.
bool held(const cdouble& z) { return wide(narrow(z)) == z; }

// The top and base at a node, in single precision where it holds the node.
float topAt(int layer, const cdouble& z) {
  return held(z) ? AQTOPR4(layer, narrow(z)) : static_cast<float>(AQTOP(layer, z));
}
float baseAt(int layer, const cdouble& z) {
  return held(z) ? AQBASER4(layer, narrow(z)) : static_cast<float>(AQBASE(layer, z));
}

// The elevation of a given setting at the node.
float givenElevation(int layer, const cdouble& z) {
  const GrElevState& g = GRELEVSTATE;
  if (g.MODE == GRELEV_TOP) return topAt(layer, z);
  if (g.MODE == GRELEV_BASE) return baseAt(layer, z);
  // Clamps the value to the aquifer at this node: with base 2 and top 10, 15 becomes 10, 1 becomes
  // 2 and 5 stays.
  const float top = topAt(layer, z);
  const float base = baseAt(layer, z);
  if (g.ELEV > top) return top;
  return g.ELEV > base ? g.ELEV : base;
}

// The grid elevation at the node.
float elevationAt(int layer, const cdouble& z) {
  if (isTrue(GRELEVSTATE.GIVEN)) return givenElevation(layer, z);
  return topAt(layer, z);
}

// Fresh-water head (or the head with variable density) at the elevation.
float headAtElevation(int layer, const cdouble& z, float elevation) {
  // Potential and aquifer properties are taken in double at every node, held or not. The porosity
  // is fetched only because AQPROPERTIES returns it with the rest.
  const double phi = SPOMEGAD(layer, z).real();
  double k, H, base, por;
  AQPROPERTIES(layer, z, k, H, base, por);
  return static_cast<float>(
      VDHEADFROMPOT(layer, z.real(), z.imag(), elevation, phi, k, H, base));
}

// Component 0, 1 or 2 of the specific discharge at the grid elevation.
float specificDischarge(const cdouble& z, int component) {
  const int layer = GETCURLAYER();
  const float e = elevationAt(layer, z);
  double q[3];
  // All three components are computed for each call and one is kept, so gridding x, y and z
  // repeats the work three times.
  VDDISCH3D(layer, z.real(), z.imag(), e, q[0], q[1], q[2]);
  return static_cast<float>(q[component]);
}

}  // namespace

void GRSETELEV(float elevation, LOGICAL atTop, LOGICAL atBase) {
  GrElevState& g = GRELEVSTATE;
  g.ELEV = elevation;
  g.GIVEN = LTRUE;
  // The top wins when both flags are set. ELEV is stored in every case but read only in the value
  // mode.
  g.MODE = isTrue(atTop) ? GRELEV_TOP : isTrue(atBase) ? GRELEV_BASE : GRELEV_VALUE;
}

LOGICAL GRGETELEV(float& elevation, LOGICAL& atTop, LOGICAL& atBase) {
  const GrElevState& g = GRELEVSTATE;
  const int layer = GETCURLAYER();
  atTop = LFALSE;
  atBase = LFALSE;
  if (isTrue(g.GIVEN) && g.MODE == GRELEV_VALUE) {
    // The value as typed, without the clamping each node applies.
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
  // Reached by the top form and by no setting at all; both answer the default top with atTop set,
  // and only the returned flag tells them apart.
  return g.GIVEN;
}

// Widening is exact, so a point given in single always takes the single-precision route.
float GRELEVAT(int layer, const cfloat& z) { return elevationAt(layer, wide(z)); }

float GRHEAD(const cdouble& z) {
  const int layer = GETCURLAYER();
  // With variable density the head depends on height, so the grid elevation comes in; otherwise
  // the potential alone gives the head.
  if (isTrue(LFVDACTIVE(layer))) return headAtElevation(layer, z, elevationAt(layer, z));
  if (!held(z)) return static_cast<float>(AQPOTTOHEAD(layer, SPPHID(layer, z), z));
  const cfloat zf = narrow(z);
  return AQPOTTOHEADR4(layer, SPPHI(layer, zf), zf);
}

float GRPOTE(const cdouble& z) {
  const int layer = GETCURLAYER();
  return held(z) ? SPPHI(layer, narrow(z)) : static_cast<float>(SPPHID(layer, z));
}
float GRPSI(const cdouble& z) {
  const int layer = GETCURLAYER();
  // The double route takes the stream function as the imaginary part of the full complex
  // potential.
  return held(z) ? SPPSI(layer, narrow(z)) : static_cast<float>(SPOMEGAD(layer, z).imag());
}
float GRSURF(const cdouble& z) {
  const int layer = GETCURLAYER();
  return held(z) ? SPSURF(layer, narrow(z)) : static_cast<float>(SPSURFD(layer, z));
}
float GRBOTT(const cdouble& z) {
  const int layer = GETCURLAYER();
  return held(z) ? AQBASER4B(layer, narrow(z)) : static_cast<float>(AQBASE(layer, z));
}
float GRLEAK(const cdouble& z) {
  const int layer = GETCURLAYER();
  // The elevation argument is a fixed 0, not the grid elevation.
  return held(z) ? SPLEAK(layer, GETLEAKBND(), narrow(z), 0.0f)
                 : static_cast<float>(SPLEAKD(layer, GETLEAKBND(), z, 0.0));
}
float GRRRES(const cdouble& z) {
  const int layer = GETCURLAYER();
  return held(z) ? ATRRES4(layer, GETLEAKBND(), narrow(z))
                 : static_cast<float>(ATRRES(layer, GETLEAKBND(), z));
}
float GRLRES(const cdouble& z) {
  const int layer = GETCURLAYER();
  return held(z) ? ATLRES4(layer, GETLEAKBND(), narrow(z))
                 : static_cast<float>(ATLRES(layer, GETLEAKBND(), z));
}
float GRFHEA(const cdouble& z) {
  const int layer = GETCURLAYER();
  return held(z) ? ATFHEAD4(layer, GETLEAKBND(), narrow(z))
                 : static_cast<float>(ATFHEAD(layer, GETLEAKBND(), z));
}
float GRMHEA(const cdouble& z) { return static_cast<float>(AQMHEADPOT(GETCURLAYER(), z)); }

float GRERHE(const cdouble& z) {
  const int layer = GETCURLAYER();
  const double head = SPHEADD(layer, z);
  // Subtracted in double and then rounded, which keeps a small difference of two large heads.
  // Positive where the computed head lies above the AQMHEADPOT value.
  return static_cast<float>(head - AQMHEADPOT(layer, z));
}

float GRERLE(const cdouble& z) {
  return static_cast<float>(SPLEAKERR(GETCURLAYER(), GETLEAKBND(), z, 0.0));
}
float GRMRES(const cdouble& z) {
  return static_cast<float>(ATMRES(GETCURLAYER(), GETLEAKBND(), z));
}
float GRMFHE(const cdouble& z) {
  return static_cast<float>(ATMFHEAD(GETCURLAYER(), GETLEAKBND(), z));
}

float GRSXDI(const cdouble& z) { return specificDischarge(z, 0); }
float GRSYDI(const cdouble& z) { return specificDischarge(z, 1); }
float GRSZDI(const cdouble& z) { return specificDischarge(z, 2); }

float GRFWHE(const cdouble& z) {
  const int layer = GETCURLAYER();
  // Without a setting this uses the default aquifer's top, one elevation for the whole grid, where
  // elevationAt would follow the top at each node. Swapping in elevationAt would change the
  // results wherever the two tops differ.
  const float e = isTrue(GRELEVSTATE.GIVEN) ? givenElevation(layer, z) : defaultTop(layer);
  return headAtElevation(layer, z, e);
}

float GRDENS(const cdouble& z) {
  const int layer = GETCURLAYER();
  // Without variable density the layer has one reference density, and no elevation is worked out.
  if (!isTrue(LFVDACTIVE(layer))) return static_cast<float>(VDGETRHOREF(layer));
  return static_cast<float>(VDDENSITY(layer, z.real(), z.imag(), elevationAt(layer, z)));
}

}  // namespace core
