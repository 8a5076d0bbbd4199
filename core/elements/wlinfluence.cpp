/*
 * Evaluates what the wells stored in WLDATA add to the potential and discharge at a point, and
 * writes back only the head estimate and transmissivities of multi-aquifer wells. Each sum walks
 * the 1-based lists of one layer, multiplies a unit-well kernel by the slot's QW and adds in list
 * order. Steady kernels return single precision, while the Theis kernels work in double precision
 * and depend on the time elapsed since the well's start. The real-part sums repeat the operations
 * of the complex ones in the same order, so both must be changed together to keep giving equal
 * values.
 */
#include "core/elements/wlinfluence.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/numerics/kernellog.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"

namespace core {

bool wlVectorKernels = true;

namespace {

constexpr double kTwoPiInv = 0.15915494309189535;   // transient discharge
constexpr double kFourPiInvNeg = -0.07957747154594767;  // transient potential
constexpr double kFourPiNeg = -12.566370614359172;   // storage term
// Beyond this u the Theis terms count as zero; exp(-50) is about 2e-22, far below what the
// single-precision sums can hold.
constexpr double kUMax = 50.0;

// The per-layer arrays have an unused entry 0 and end at 6, so this test has to come before a
// layer is used as an index.
bool layerOk(int layer) { return layer >= 1 && layer <= MAXWLLAYERS; }

// Offset of a point from the centre of slot k: the difference is taken in double precision,
// so a point a fraction of a metre from a well keeps its distance at any coordinates.
struct Offset {
  float dx, dy;
};
inline Offset offsetOf(const WlData& d, int k, double zx, double zy) {
  return {static_cast<float>(zx - static_cast<double>(d.ZW[k].real())),
          static_cast<float>(zy - static_cast<double>(d.ZW[k].imag()))};
}

// Unit-well potential of slot k: 0 on and inside the rim.
inline cfloat omegaUnit(const WlData& d, int k, const cdouble& z) {
  // With a radius of 0.5 and a point 5 to the right of the centre, x = 10 and y = 0. Half the log
  // of 100 is 2.3026, and times 1/(2 pi) this gives a potential of 0.3665 with a stream function
  // of 0.
  const auto [dx, dy] = offsetOf(d, k, z.real(), z.imag());
  const double dist = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  const float rw = d.RW[k];
  // The comparison includes the rim, and it keeps the centre itself away from the logarithm of
  // zero.
  if (static_cast<double>(rw) >= dist) return cfloat(0.0f, 0.0f);
  // The principal logarithm of the quotient, without the special-case handling of clogf.
  const float x = dx / rw, y = dy / rw;
  // atan2 lies between -pi and pi, so the stream function jumps by the whole unit discharge across
  // the ray running left from the centre.
  return cfloat(d.RTWOPI * (0.5f * kernelLog(x * x + y * y)), d.RTWOPI * std::atan2(y, x));
}

// Its real part alone, by the same operations.
inline float phiUnit(const WlData& d, int k, double zx, double zy) {
  const auto [dx, dy] = offsetOf(d, k, zx, zy);
  const double dist = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  const float rw = d.RW[k];
  if (static_cast<double>(rw) >= dist) return 0.0f;
  const float x = dx / rw, y = dy / rw;
  return d.RTWOPI * (0.5f * kernelLog(x * x + y * y));
}

// acc + the real potentials of the listed wells (list[1..n]) times their discharges, added one
// after another in list order. Four wells at a time where the machine has SSE2; every value the
// same as one at a time.
float phiListScalar(const WlData& d, const std::int32_t* list, int first, int n, double zx,
                    double zy, float acc) {
  // Starting at first lets this loop finish what the four-wide loop leaves over: with n = 10 that
  // loop takes 1 to 8 and this one adds 9 and 10.
  for (int i = first; i <= n; ++i) {
    const int k = list[i];
    acc += d.QW[k] * phiUnit(d, k, zx, zy);
  }
  return acc;
}

float phiList(const WlData& d, const std::int32_t* list, int n, double zx, double zy, float acc) {
  int i = 1;
#if ORVIK_KERNEL_SSE2
  if (wlVectorKernels) {
    const __m128 half = _mm_set1_ps(0.5f), rtwopi = _mm_set1_ps(d.RTWOPI);
    // A group is taken only when four entries remain; i then stands at the first entry not yet
    // added.
    for (; i + 3 <= n; i += 4) {
      alignas(16) float ox[4], oy[4], rw[4], q[4], t[4];
      for (int j = 0; j < 4; ++j) {
        const int k = list[i + j];
        const Offset o = offsetOf(d, k, zx, zy);
        ox[j] = o.dx;
        oy[j] = o.dy;
        rw[j] = d.RW[k];
        q[j] = d.QW[k];
      }
      const __m128 dx = _mm_load_ps(ox);
      const __m128 dy = _mm_load_ps(oy);
      const __m128 r = _mm_load_ps(rw);
      // The distances are widened to double, two lanes at a time, because the scalar code also
      // compares radius and distance in double. A single-precision test could decide differently
      // for a point close to the rim.
      const __m128d dxl = _mm_cvtps_pd(dx), dxh = _mm_cvtps_pd(_mm_movehl_ps(dx, dx));
      const __m128d dyl = _mm_cvtps_pd(dy), dyh = _mm_cvtps_pd(_mm_movehl_ps(dy, dy));
      const __m128d distl = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dxl, dxl), _mm_mul_pd(dyl, dyl)));
      const __m128d disth = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dxh, dxh), _mm_mul_pd(dyh, dyh)));
      const __m128d rl = _mm_cvtps_pd(r), rh = _mm_cvtps_pd(_mm_movehl_ps(r, r));
      // Each double comparison yields a 64-bit mask. Taking the even 32-bit halves of both results
      // packs them into one mask of four lanes, in the order of the wells.
      const __m128 inside = _mm_shuffle_ps(_mm_castpd_ps(_mm_cmpge_pd(rl, distl)),
                                           _mm_castpd_ps(_mm_cmpge_pd(rh, disth)),
                                           _MM_SHUFFLE(2, 0, 2, 0));
      const __m128 x = _mm_div_ps(dx, r), y = _mm_div_ps(dy, r);
      const __m128 l = kernelLog4(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)));
      // Lanes on or inside the rim are cleared after the logarithm, so whatever it returned there,
      // even for an argument of zero, does not reach the sum.
      const __m128 phi = _mm_andnot_ps(inside, _mm_mul_ps(rtwopi, _mm_mul_ps(half, l)));
      _mm_store_ps(t, _mm_mul_ps(_mm_load_ps(q), phi));
      // The products are added one by one, since floating-point addition depends on its order and
      // a sum across the lanes could differ from the scalar result in the last bits.
      acc += t[0];
      acc += t[1];
      acc += t[2];
      acc += t[3];
    }
  }
#endif
  // Takes the remaining wells, or the whole list when the vector loop did not run, as i is then
  // still 1.
  return phiListScalar(d, list, i, n, zx, zy, acc);
}

// Unit-well discharge: 0 strictly inside the rim.
inline cfloat dischUnit(float factor, const cdouble& z, const cfloat& centre, float radius) {
  const double dx = z.real() - centre.real();
  const double dy = z.imag() - centre.imag();
  const double d2 = dx * dx + dy * dy;
  // The rim itself does get a discharge, although its potential is zero. The second test prevents
  // a division by zero at the centre of a well with zero radius.
  if (std::sqrt(d2) < static_cast<double>(radius) || d2 == 0.0) return cfloat(0.0f, 0.0f);
  // This is minus the derivative of the complex potential, -factor / (z - zw), written out with
  // the conjugate of the offset. For an offset of (3, 4) and factor 0.159155, f = -0.0063662 and
  // the result is (-0.0190986, 0.0254648), whose negative imaginary part is the y component,
  // pointing to the well.
  const double f = -static_cast<double>(factor) / d2;
  return cfloat(static_cast<float>(f * dx), static_cast<float>(-f * dy));
}

// u of a transient well at squared distance d2 after dt.
inline double theisU(const WlData& d, int k, double d2, double dt) {
  const double rw = d.RW[k];
  // The distance is held at the radius or more, so the potential is constant inside the well. With
  // a radius of 0.5 and d2 = 0.04, r2 becomes 0.25.
  const double r2 = d2 > rw * rw ? d2 : rw * rw;
  return d.THEISFAC[k] * r2 / dt;
}

inline float theisPot(const WlData& d, int k, const cdouble& z, double t) {
  const double dt = t - static_cast<double>(d.HW[k]);
  // For a transient slot HW holds the starting time, not a head. Until then the well adds nothing,
  // and the division by dt in theisU is never reached with zero.
  if (dt <= 0.0) return 0.0f;
  const double dx = z.real() - d.ZW[k].real();
  const double dy = z.imag() - d.ZW[k].imag();
  // u cannot be const, because WLEXPINT takes it by reference and may replace a zero.
  double u = theisU(d, k, dx * dx + dy * dy, dt);
  return static_cast<float>(kFourPiInvNeg * WLEXPINT(u));
}

inline cfloat theisDisch(const WlData& d, int k, const cdouble& z, double t) {
  const double dt = t - static_cast<double>(d.HW[k]);
  if (dt <= 0.0) return cfloat(0.0f, 0.0f);
  const double dx = z.real() - d.ZW[k].real();
  const double dy = z.imag() - d.ZW[k].imag();
  const double d2 = dx * dx + dy * dy;
  const double rw = d.RW[k];
  const double r2 = d2 > rw * rw ? d2 : rw * rw;
  const double u = d.THEISFAC[k] * r2 / dt;
  // Written as a negated comparison so that a NaN also ends in zero. The r2 test covers a point at
  // the centre of a well with zero radius.
  if (!(u <= kUMax) || r2 == 0.0) return cfloat(0.0f, 0.0f);
  // Inside the rim r2 stays at the squared radius while dx and dy shrink, so the discharge falls
  // linearly to zero at the centre instead of stopping at the rim like the steady kernel.
  const double f = -std::exp(-u) * kTwoPiInv / r2;
  return cfloat(static_cast<float>(f * dx), static_cast<float>(-f * dy));
}

// Adds the discharges of the layer's transient wells at the current time to out, well by well.
void addTransientDisch(const WlData& d, int layer, const cdouble& z, cfloat& out) {
  const int nt = d.NTRANS[layer];
  if (nt == 0) return;
  // The time is fetched once, so the whole sum refers to the same moment, and not at all in a
  // layer without transient wells.
  const double t = GETTIME();
  for (int i = 1; i <= nt; ++i) {
    const int k = d.LSTTRANS[layer][i];
    out += d.QW[k] * theisDisch(d, k, z, t);
  }
}

// Indexed by the first argument eachWell passes to its callback; the order must match the numbers
// 0 to 3 there.
const char* const kOutlineNames[4] = {"disch.spec.well", "head  spec.well", "multi-aquifer well",
                                      "transient well"};

}  // namespace

void WLOMEGACOEF(cfloat& out, const cdouble& z, int slot) {
  // Only the bounds of the table are checked, not NWELL; the caller answers for the slot being in
  // use.
  if (slot < 1 || slot > MAXWELLS) {
    out = cfloat(0.0f, 0.0f);
    return;
  }
  out = omegaUnit(WLDATA, slot, z);
}

float WLPHICOEF(const cdouble& z, int slot) {
  if (slot < 1 || slot > MAXWELLS) return 0.0f;
  return phiUnit(WLDATA, slot, z.real(), z.imag());
}

float WLPHIGIVEN(int layer, const cdouble& z) {
  if (!layerOk(layer)) return 0.0f;
  const WlData& d = WLDATA;
  float phi = phiList(d, d.LSTGIVEN[layer], d.NGIVEN[layer], z.real(), z.imag(), 0.0f);
  const int nt = d.NTRANS[layer];
  if (nt == 0) return phi;
  const double t = GETTIME();
  for (int i = 1; i <= nt; ++i) {
    const int k = d.LSTTRANS[layer][i];
    phi += d.QW[k] * theisPot(d, k, z, t);
  }
  return phi;
}

float WLPHIDEP(int layer, const cdouble& z) {
  if (!layerOk(layer)) return 0.0f;
  const WlData& d = WLDATA;
  const float phi = phiList(d, d.LSTHEAD[layer], d.NHEAD[layer], z.real(), z.imag(), 0.0f);
  // The sum of the head-specified wells is carried in as the starting value, which keeps the order
  // of additions the same as in WLOMEGADEP.
  return phiList(d, d.LSTMAQPIECE[layer], d.NMAQPIECE[layer], z.real(), z.imag(), phi);
}

void WLDISCHCOEF(cfloat& out, const cdouble& z, const cfloat& centre, float radius) {
  out = dischUnit(WLDATA.RTWOPI, z, centre, radius);
}

void WLOMEGAGIVEN(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const WlData& d = WLDATA;
  const std::int32_t* list = d.LSTGIVEN[layer];
  for (int i = 1, n = d.NGIVEN[layer]; i <= n; ++i) {
    const int k = list[i];
    out += d.QW[k] * omegaUnit(d, k, z);
  }
  const int nt = d.NTRANS[layer];
  if (nt == 0) return;
  const double t = GETTIME();
  // Transient wells change the real part only; the imaginary part stays that of the steady wells.
  float phi = out.real();
  for (int i = 1; i <= nt; ++i) {
    const int k = d.LSTTRANS[layer][i];
    phi += d.QW[k] * theisPot(d, k, z, t);
  }
  out.real(phi);
}

void WLOMEGADEP(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const WlData& d = WLDATA;
  for (int i = 1, n = d.NHEAD[layer]; i <= n; ++i) {
    const int k = d.LSTHEAD[layer][i];
    out += d.QW[k] * omegaUnit(d, k, z);
  }
  for (int i = 1, n = d.NMAQPIECE[layer]; i <= n; ++i) {
    const int k = d.LSTMAQPIECE[layer][i];
    out += d.QW[k] * omegaUnit(d, k, z);
  }
}

void WLDISCHGIVEN(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const WlData& d = WLDATA;
  for (int i = 1, n = d.NGIVEN[layer]; i <= n; ++i) {
    const int k = d.LSTGIVEN[layer][i];
    out += d.QW[k] * dischUnit(d.RTWOPI, z, d.ZW[k], d.RW[k]);
  }
  addTransientDisch(d, layer, z, out);
}

void WLDISCHDEP(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (!layerOk(layer)) return;
  const WlData& d = WLDATA;
  for (int i = 1, n = d.NHEAD[layer]; i <= n; ++i) {
    const int k = d.LSTHEAD[layer][i];
    out += d.QW[k] * dischUnit(d.RTWOPI, z, d.ZW[k], d.RW[k]);
  }
  for (int i = 1, n = d.NMAQPIECE[layer]; i <= n; ++i) {
    const int k = d.LSTMAQPIECE[layer][i];
    out += d.QW[k] * dischUnit(d.RTWOPI, z, d.ZW[k], d.RW[k]);
  }
}

float WLPHITRANS(int layer, const cdouble& z) {
  if (!layerOk(layer)) return 0.0f;
  const WlData& d = WLDATA;
  const int nt = d.NTRANS[layer];
  if (nt == 0) return 0.0f;
  const double t = GETTIME();
  float phi = 0.0f;
  for (int i = 1; i <= nt; ++i) {
    const int k = d.LSTTRANS[layer][i];
    phi += d.QW[k] * theisPot(d, k, z, t);
  }
  return phi;
}

void WLDISCHTRANS(cfloat& out, int layer, const cdouble& z) {
  out = cfloat(0.0f, 0.0f);
  if (layerOk(layer)) addTransientDisch(WLDATA, layer, z, out);
}

double WLDPOTDT(int layer, const cdouble& z, double t) {
  if (!layerOk(layer)) return 0.0;
  const WlData& d = WLDATA;
  double sum = 0.0;
  for (int i = 1, n = d.NTRANS[layer]; i <= n; ++i) {
    const int k = d.LSTTRANS[layer][i];
    sum += d.QW[k] * WLTHEISDPDT(z, t, k);
  }
  return static_cast<float>(sum);
}

double WLEXPINT(double& u) {
  const double* a = WLE1COEF;
  if (u <= 1.0) {
    // The logarithm of zero is avoided by changing the caller's own variable.
    if (u == 0.0) u = DTINY();
    // At u = 1 the series gives 0.219384, and the rational form below gives the same to six
    // decimals, so the change of formula leaves no visible step.
    return ((((a[5] * u + a[4]) * u + a[3]) * u + a[2]) * u + a[1]) * u + a[0] - std::log(u);
  }
  if (u <= kUMax)
    return ((u + a[6]) * u + a[7]) / ((u + a[8]) * u + a[9]) / (u * std::exp(u));
  return 0.0;
}

double WLTHEISDPDT(const cdouble& z, double t, int slot) {
  if (slot < 1 || slot > MAXWELLS) return 0.0;
  const WlData& d = WLDATA;
  const double dt = t - static_cast<double>(d.HW[slot]);
  if (dt <= DTINY()) return 0.0;
  const cdouble dz = z - cdouble(d.ZW[slot]);
  const double u = theisU(d, slot, std::norm(dz), dt);
  if (!(u <= kUMax)) return 0.0;
  // Since u is proportional to 1/dt, the time derivative of E1(u) is exp(-u)/dt. With a specific
  // yield of 0.2, u = 0.01 and dt = 10 this returns about -0.001576.
  return std::exp(-u) * (d.SYIELD[slot] / kFourPiNeg) / dt;
}

void WLMAQHEAD(int j, int layer) {
  // The flag is set before the arguments are checked and is never cleared here, so later calls
  // keep using computed heads until other code resets it.
  if (SOGETCOINC() > 0) WLWORK.LUSEHEADS = LTRUE;
  WlData& d = WLDATA;
  if (!layerOk(layer) || j < 1 || j > d.NMAQTOP[layer]) return;
  const int k = d.LSTMAQTOP[layer][j];
  const int nl = d.MAQNL[k];
  // The well occupies nl consecutive slots and layers, and both ranges must fit before the loops
  // index them. From layer 5, two layers are accepted and three are not.
  if (nl < 1 || k + nl - 1 > MAXWELLS || layer + nl - 1 > MAXWLLAYERS) return;
  // The rim in double precision, as the control points take it.
  const cdouble rim(static_cast<double>(d.ZW[k].real()) + static_cast<double>(d.RW[k]),
                    d.ZW[k].imag());
  const cfloat zc(static_cast<float>(rim.real()), static_cast<float>(rim.imag()));
  float sum = 0.0f;
  for (int m = 1; m <= nl; ++m) {
    const int l = layer + m - 1;
    sum += isTrue(WLWORK.LUSEHEADS) ? static_cast<float>(SPHEADD(l, rim)) : GetRfHeadR4(l);
  }
  // One mean head serves the whole well: layer heads of 10, 12 and 14 give 12. The
  // transmissivities need a second loop because each is evaluated at this mean.
  const float havg = sum / static_cast<float>(nl);
  for (int m = 1; m <= nl; ++m) {
    d.MAQHAVG[k + m - 1] = havg;
    d.MAQTRANS[k + m - 1] = AQTRANSR4(layer + m - 1, havg, zc);
  }
}

namespace {

// Calls f(name, slot) for every well of the layer: discharge-specified, head-specified,
// multi-aquifer pieces, transient.
template <class F>
void eachWell(int layer, F&& f) {
  const WlData& d = WLDATA;
  for (int i = 1; i <= d.NGIVEN[layer]; ++i) f(0, d.LSTGIVEN[layer][i]);
  for (int i = 1; i <= d.NHEAD[layer]; ++i) f(1, d.LSTHEAD[layer][i]);
  // This is the list of pieces rather than of top layers, so a multi-aquifer well appears in each
  // layer it is screened in.
  for (int i = 1; i <= d.NMAQPIECE[layer]; ++i) f(2, d.LSTMAQPIECE[layer][i]);
  for (int i = 1; i <= d.NTRANS[layer]; ++i) f(3, d.LSTTRANS[layer][i]);
}

}  // namespace

void WLLAYOUT(int layer) {
  if (!isTrue(WLDATA.LWLDRAW) || !layerOk(layer)) return;
  eachWell(layer, [](int, int k) {
    const float p[2] = {WLDATA.ZW[k].real(), WLDATA.ZW[k].imag()};
    PLMOVEDRAW(p, -1);
  });
}

void WLWRITEBNA(int layer, int unit) {
  if (!isTrue(WLDATA.LWLDRAW) || !layerOk(layer)) return;
  eachWell(layer, [unit](int name, int k) {
    // Each well takes two lines: the name, an empty second name and a point count of 1, then the
    // coordinates.
    fioWriteLine(unit, "\"" + std::string(kOutlineNames[name]) + "\" \"\" 1");
    fioWriteLine(unit,
                 fmtEPlace(WLDATA.ZW[k].real(), 13, 5) + fmtEPlace(WLDATA.ZW[k].imag(), 13, 5));
  });
}

}  // namespace core
