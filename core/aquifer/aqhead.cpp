// Head and discharge potential, transmissivity, saturated thickness and the layer of an
// elevation (declared in core/aquifer/aqdata.h).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/module_state.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/modelcounter.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::aqhead;

namespace {

// Dry, unconfined or confined, in the precision of T.
template <typename T>
T headToPot(T head, T k, T H, T base) {
  // The two wet branches meet at d = H, where both give k H^2 / 2, so the potential is continuous.
  // With k = 10, H = 20, base = 0: head 20 gives 2000 either way, head 30 gives 200 * (30 - 10) =
  // 4000.
  const T d = head - base;
  if (d <= T(0)) return T(0);
  if (d <= H) return T(0.5) * k * d * d;
  return k * H * (d - T(0.5) * H);
}

// Reached with k H^2 / 2 equal to zero, so a nonzero k leaves the thickness to blame.
[[noreturn]] void zeroStop(double k) {
  const FText<200> text(k != 0.0 ? "thickness is zero" : "hydraulic conductivity is zero");
  DUMPMODELANDSTOP(text.view());
}

// The inverse; checkZero false leaves a zero 1/2 k H^2 to the arithmetic.
template <typename T>
T potToHead(T pot, T k, T H, T base, bool checkZero) {
  // Comes before the zero check, so a dry point returns its base even where k or H is zero. Heads
  // below the base all have potential 0 and come back as the base.
  if (pot <= T(0)) return base;
  // The potential at d = H, which parts unconfined from confined flow.
  const T c = T(0.5) * k * H * H;
  if (checkZero && c == T(0)) zeroStop(static_cast<double>(k));
  if (pot <= c) return base + std::sqrt(T(2) * pot / k);
  // With k = 10, H = 20, base = 0, a potential of 4000 gives (4000 + 2000) / 200 = 30, the head it
  // came from.
  return base + (pot + c) / (k * H);
}

template <typename T>
T transKHB(T head, T k, T H, T base) {
  // k times the wet height, capped at H; a head at or below the base gives 0.
  const T d = head - base;
  if (d > H) return k * H;
  if (d >= T(0)) return k * d;
  return T(0);
}

}  // namespace

namespace detail::aqhead {
// One entry each, valid for a single point and model counter. Thickness and top are kept apart, so
// asking for both at one point does not make them evict each other.
SatCache g_satThick;
SatCache g_satTop;
FindCache g_find;
}  // namespace detail::aqhead

namespace {

// Saturated thickness at z for the current solution; base is the base there.
float saturated(int layer, const cfloat& z, float& base) {
  double k, H, b, por;
  AQPROPERTIES(layer, cdouble(z), k, H, b, por);
  const float kf = static_cast<float>(k), hf = static_cast<float>(H);
  base = static_cast<float>(b);
  // Unchecked, so k = 0 under a positive potential gives an infinite head instead of a stop; the
  // minimum below brings that back to H.
  const float head = potToHead(SPPHI(layer, z), kf, hf, base, false);
  const float s = std::min(head - base, hf);
  // A vanishing thickness is reported as 0.01, not as zero.
  return s < RTINY() * 1e15f ? 0.01f : s;
}

float cached(SatCache& cache, int layer, const cfloat& z, bool top) {
  const std::uint64_t now = MODELCOUNTER();
  // Coordinates must match exactly, and a changed model counter voids the entry.
  if (cache.stamp == now && cache.layer == layer && cache.z.real() == z.real() &&
      cache.z.imag() == z.imag())
    return cache.value;
  float base = 0.0f;
  const float s = saturated(layer, z, base);
  cache = {layer, z, top ? base + s : s, now};
  return cache.value;
}

// H and b of the layer at (x, y) rounded to float.
void layerAt(int layer, float x, float y, float& H, float& b) {
  double k, hd, bd, por;
  AQPROPERTIES(layer, cdouble(x, y), k, hd, bd, por);
  H = static_cast<float>(hd);
  b = static_cast<float>(bd);
}

// Walks down from layer 1, relying on bases that fall with the layer number. With layer 1 from 50
// to 70 and layer 2 from 10 to 40: 60 gives 1, 30 gives 2, 45 (between them) gives -1, and 80 or 5
// gives 0.
int findLayer(float x, float y, float z) {
  const int n = AQDATA.NLAYERS;
  if (n < 1) return 0;
  float H, b;
  layerAt(1, x, y, H, b);
  if (z >= b) return z <= b + H ? 1 : 0;
  for (int j = 2; j <= MAXAQLAYERS; ++j) {
    if (j > n) return 0;
    layerAt(j, x, y, H, b);
    if (z < b) continue;
    // z is already known to lie below the base of layer j - 1, so above this layer's top it is in
    // the gap between the two.
    return z <= b + H ? j : -(j - 1);
  }
  return 0;
}

}  // namespace

double AQHEADTOPOTKHB(double head, double k, double H, double base) {
  return headToPot(head, k, H, base);
}

// Stops the program when the potential is positive and k H^2 / 2 is zero.
double AQPOTTOHEADKHB(double pot, double k, double H, double base) {
  return potToHead(pot, k, H, base, true);
}

double AQHEADTOPOT(int layer, double head, const cdouble& z) {
  double k, H, b, por;
  AQPROPERTIES(layer, z, k, H, b, por);
  // Where LFVDACTIVE holds for the layer, the conversion is left to VDPOTFROMHEAD, which also gets
  // the layer's top, b + H.
  if (isTrue(LFVDACTIVE(layer))) return VDPOTFROMHEAD(layer, z.real(), z.imag(), b + H, head, k, H, b);
  return headToPot(head, k, H, b);
}

float AQHEADTOPOTR4(int layer, float head, const cfloat& z) {
  const cdouble zd(z);
  double k, H, b, por;
  AQPROPERTIES(layer, zd, k, H, b, por);
  if (isTrue(LFVDACTIVE(layer)))
    return static_cast<float>(
        VDPOTFROMHEAD(layer, zd.real(), zd.imag(), b + H, static_cast<double>(head), k, H, b));
  // The properties are rounded first, so the whole formula runs in float and can differ from
  // AQHEADTOPOT in the last digits.
  return headToPot(head, static_cast<float>(k), static_cast<float>(H), static_cast<float>(b));
}

double AQPOTTOHEAD(int layer, double pot, const cdouble& z) {
  double k, H, b, por;
  AQPROPERTIES(layer, z, k, H, b, por);
  if (isTrue(LFVDACTIVE(layer))) return VDHEADFROMPOT(layer, z.real(), z.imag(), b + H, pot, k, H, b);
  return potToHead(pot, k, H, b, true);
}

float AQPOTTOHEADR4(int layer, float pot, const cfloat& z) {
  const cdouble zd(z);
  double k, H, b, por;
  AQPROPERTIES(layer, zd, k, H, b, por);
  if (isTrue(LFVDACTIVE(layer)))
    return static_cast<float>(
        VDHEADFROMPOT(layer, zd.real(), zd.imag(), b + H, static_cast<double>(pot), k, H, b));
  return potToHead(pot, static_cast<float>(k), static_cast<float>(H), static_cast<float>(b), true);
}

double AQTRANSKHB(double head, double k, double H, double base) {
  return transKHB(head, k, H, base);
}

double AQTRANS(int layer, double head, const cdouble& z) {
  double k, H, b, por;
  AQPROPERTIES(layer, z, k, H, b, por);
  return transKHB(head, k, H, b);
}

float AQTRANSR4(int layer, float head, const cfloat& z) {
  double k, H, b, por;
  AQPROPERTIES(layer, cdouble(z), k, H, b, por);
  return transKHB(head, static_cast<float>(k), static_cast<float>(H), static_cast<float>(b));
}

float AQSATTHICKR4(int layer, const cfloat& z) { return cached(g_satThick, layer, z, false); }
// Base plus thickness, so the 0.01 minimum carries into the top as well.
float AQSATTOPR4(int layer, const cfloat& z) { return cached(g_satTop, layer, z, true); }

int AQFINDLAYER(float x, float y, float z) {
  FindCache& c = g_find;
  const std::uint64_t now = MODELCOUNTER();
  if (c.stamp == now && c.x == x && c.y == y && c.z == z) return c.result;
  c = {x, y, z, findLayer(x, y, z), now};
  return c.result;
}

}  // namespace core
