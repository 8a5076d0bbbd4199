#include "core/arel/arcontrib.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/arel/arel.h"
#include "core/arel/arinfl.h"
#include "core/elements/superposition.h"
#include "core/shell/modelcounter.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

// Separating beds in use.
int bedsInUse() { return std::min(AQGETNLAYERS(), MAXARLAYER) - 1; }

// Calls f(e, sign) for the elements of the kinds' lists that act on layer L, in the order of
// the contribution sums: top lists +, bottom lists -, the bed above +, the bed below -.
template <class F>
void eachActing(int L, bool given, F&& f) {
  if (ARDATA.NAREL == 0 || L < 1 || L > MAXARLAYER) return;
  auto walk = [&](const ArList& list, float sign) {
    if (!list.e) return;
    for (int k = 1; k <= *list.n; ++k) f(list.e[k], sign);
  };
  if (given) {
    walk(arList(ARK_GIVEN, L, 1), 1.0f);
    walk(arList(ARK_GIVEN, L, 2), -1.0f);
    return;
  }
  walk(arList(ARK_RES, L, 1), 1.0f);
  walk(arList(ARK_RES, L, 2), -1.0f);
  walk(arList(ARK_MRES, L, 1), 1.0f);
  walk(arList(ARK_MRES, L, 2), -1.0f);
  if (L >= 2) walk(arList(ARK_LEAKY, 0, L - 1), 1.0f);
  if (L <= bedsInUse()) walk(arList(ARK_LEAKY, 0, L), -1.0f);
}

cfloat omega(int L, const cdouble& z, bool given) {
  cfloat sum;
  eachActing(L, given, [&](int e, float sign) {
    cfloat w;
    ARINFL(w, z, e);
    const float sigma = ARDATA.ARVAL[e][ARV_SIGMA];
    if (sign > 0.0f)
      sum += sigma * w;
    else
      sum -= sigma * w;
  });
  return sum;
}

float phi(int L, const cdouble& z, bool given) {
  float sum = 0.0f;
  eachActing(L, given, [&](int e, float sign) {
    const float sigma = ARDATA.ARVAL[e][ARV_SIGMA];
    if (sign > 0.0f)
      sum += sigma * ARPHIINFL(z, e);
    else
      sum -= sigma * ARPHIINFL(z, e);
  });
  return sum;
}

cfloat disch(int L, const cdouble& z, bool given) {
  cfloat sum;
  eachActing(L, given, [&](int e, float sign) {
    sum += arDischScaled(z, e, sign * ARDATA.ARVAL[e][ARV_SIGMA]);
  });
  return sum;
}

// Sum of the strengths of the elements of one list that contain z.
template <class Z>
float strengthsAt(const ArList& list, const Z& z) {
  float s = 0.0f;
  if (!list.e) return s;
  for (int k = 1; k <= *list.n; ++k) {
    const int e = list.e[k];
    if (isTrue(LFARINELEM(z, e))) s += ARDATA.ARVAL[e][ARV_SIGMA];
  }
  return s;
}

}  // namespace

cfloat AROMEGAGIVEN(int LAYER, const cdouble& z) { return omega(LAYER, z, true); }
cfloat AROMEGADEP(int LAYER, const cdouble& z) { return omega(LAYER, z, false); }
float ARPHIGIVEN(int LAYER, const cdouble& z) { return phi(LAYER, z, true); }
float ARPHIDEP(int LAYER, const cdouble& z) { return phi(LAYER, z, false); }
cfloat ARDISCHGIVEN(int LAYER, const cdouble& z) { return disch(LAYER, z, true); }
cfloat ARDISCHDEP(int LAYER, const cdouble& z) { return disch(LAYER, z, false); }

namespace {

template <class Z>
float leakGiven(int LAYER, int J, const Z& z) {
  if (ARDATA.NAREL == 0) return 0.0f;
  return strengthsAt(arList(ARK_GIVEN, LAYER, LAYER == J ? 1 : 2), z);
}

template <class Z>
float leakDep(int LAYER, int J, const Z& z) {
  if (ARDATA.NAREL == 0) return 0.0f;
  const int B = LAYER == J ? 1 : 2;
  float s = strengthsAt(arList(ARK_RES, LAYER, B), z);
  s += strengthsAt(arList(ARK_MRES, LAYER, B), z);
  if (J - 1 >= 1 && J - 1 <= bedsInUse()) s += strengthsAt(arList(ARK_LEAKY, 0, J - 1), z);
  return s;
}

}  // namespace

float ARLEAKGIVEN(int LAYER, int J, const cfloat& z, float) { return leakGiven(LAYER, J, z); }
float ARLEAKDEP(int LAYER, int J, const cfloat& z, float) { return leakDep(LAYER, J, z); }
float ARLEAKGIVEND(int LAYER, int J, const cdouble& z, float) { return leakGiven(LAYER, J, z); }
float ARLEAKDEPD(int LAYER, int J, const cdouble& z, float) { return leakDep(LAYER, J, z); }

double dryPointHead(int L, const cdouble& z, double b, double phi, double used,
                    double entered, DryMemory& m, bool& dry) {
  const double T = used > b ? AQTRANS(L, used, z) : 0.0;
  const double h = T > 0.0 ? used + (phi - AQHEADTOPOT(L, used, z)) / T : b;
  if (used != entered && h > b) {
    m.set = false;
    return h;
  }
  m = {h, phi, T > 0.0};
  dry = true;
  return b;
}

void dryPointPass(DryPoint& p, double used) {
  const std::uint64_t now = MODELCOUNTER();
  if (p.seen && p.pass == now) return;
  p.seen = true;
  p.pass = now;
  p.before = used;
  p.kept = p.made;
  p.made = DryMemory{};
}

double wetAfterDry(int L, const cdouble& z, double b, double phi, const DryMemory& m) {
  double hi = AQPOTTOHEAD(L, phi, z);
  if (!(m.set && m.head != b && (m.phi - phi) / (m.head - b) < 0.0)) return hi;
  // The aquifer's potential rises from 0 at the base, the response line falls from phi there:
  // one crossing, below the solution's head.
  const double slope = (m.phi - phi) / (m.head - b);
  double lo = b;
  for (int i = 0; i < 200 && lo < hi; ++i) {
    const double mid = lo + (hi - lo) / 2.0;
    if (mid <= lo || mid >= hi) break;
    (AQHEADTOPOT(L, mid, z) < phi + slope * (mid - b) ? lo : hi) = mid;
  }
  return hi;
}

namespace {
// Per element and side (resistance: slot 0; leaky: SIDE - 1).
DryPoint g_dryPoints[MAXAREL + 1][2];
}  // namespace

void arDryMemoryReset() {
  for (auto& e : g_dryPoints) e[0] = e[1] = DryPoint{};
}

float ARCTRLEQ(int L, int e, int KIND, int SIDE, bool& dry) {
  ArData& d = ARDATA;
  if (SOGETCOINC() > 0) ARSET.ARITERFLAG = LTRUE;
  const cfloat zc = d.ARZ[e][1];
  const cdouble zd = arControlPoint(e);
  const float h0 = KIND == ARK_LEAKY ? AQBASER4(L, zc) + AQTHICKR4(L, zc) : d.ARVAL[e][ARV_HEAD1];
  const double phi = SPPHID(L, zd);
  const float phis = static_cast<float>(phi);
  float h;
  float& used = d.ARVAL[e][KIND == ARK_LEAKY ? 7 + SIDE : ARV_HUSED1];
  DryPoint& point = g_dryPoints[e][KIND == ARK_LEAKY ? SIDE - 1 : 0];
  dryPointPass(point, used);
  dry = false;
  if (!isTrue(LFVDACTIVE(L))) {
    const float base = AQBASER4(L, zc);
    if (!isTrue(ARSET.ARITERFLAG)) {
      // A leaky element's layer top stands above a water table the solution in force already
      // shows (the reference pre-solve's at least): linearised there, an unconfined layer's
      // heads land far off and take more passes than a solve gives to come back.
      h = h0;
      if (KIND == ARK_LEAKY && phis > SPPHIZERO(L, zc))
        h = std::min(h0, AQPOTTOHEADR4(L, phis, zc));
    } else if (!(phis > SPPHIZERO(L, zc)))
      h = static_cast<float>(dryPointHead(L, zd, base, phi, point.before, h0, point.made, dry));
    else if (point.before == base && point.kept.set)
      h = static_cast<float>(wetAfterDry(L, zd, base, phi, point.kept));
    else
      h = AQPOTTOHEADR4(L, phis, zc);
  } else {
    double k, H, base, por;
    AQPROPERTIES(L, zd, k, H, base, por);
    const double elevation = SIDE == 2 ? base + H : base;
    h = static_cast<float>(VDHEADFROMPOT(L, zd.real(), zd.imag(), elevation, phi, k, H, base));
    // Under variable density the potential is kH times the head at any level: the
    // linearisation's slope is kH, not the transmissivity of a water table below the top.
    used = h;
    return static_cast<float>(k * H);
  }
  used = h;
  return dry ? 0.0f : AQTRANSR4(L, h, zc);
}

float ARCTRLEQ(int L, int e, int KIND, int SIDE) {
  bool dry = false;
  return ARCTRLEQ(L, e, KIND, SIDE, dry);
}

namespace {
template <class Z>
float leakyPorosity(int L, const Z& z) {
  const ArList list = arList(ARK_LEAKY, 0, -L);
  float por = 0.0f;
  if (!list.e) return por;
  for (int k = 1; k <= *list.n; ++k) {
    const int e = list.e[k];
    if (isTrue(LFARINELEM(z, e))) por = ARDATA.ARVAL[e][ARV_POROSITY];
  }
  return por;
}
}  // namespace

float ARLEAKYAT(int L, const cfloat& z) { return leakyPorosity(L, z); }
float ARLEAKYAT(int L, const cdouble& z) { return leakyPorosity(L, z); }

}  // namespace core
