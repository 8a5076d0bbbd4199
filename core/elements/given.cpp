/*
 * Sums the potential, discharge and vertical flux of flows whose strengths are prescribed, all
 * read from the one static table GVDATA. The setters store derived values next to the inputs
 * (squared axes, cosine and sine, e^(-i angle)), and the sums read only those, so a change has to
 * go through a setter. Ponds and rain act in layer 1 alone, the uniform flow in layers 1 to 6.
 * Potential, discharge and leakage are separate closed forms of the same flows: a changed sign or
 * formula in one must be carried into the others.
 */
#include "core/elements/given.h"

#include <cmath>

#include "core/elements/tablestart.h"
#include "core/output/plotprim.h"

namespace core {

using detail::given::resetValues;

// Pond centres and radii are zeroed here because the reset leaves them as they are.
GvData::GvData() {
  for (int i = 0; i <= MAXPONDS; ++i) {
    PONDZC[i] = cfloat(0.0f, 0.0f);
    PONDR[i] = 0.0f;
  }
  resetValues(*this);
}

constinit GvData GVDATA{kZeroStorage};

namespace {

bool layerInRange(int layer) { return layer >= 1 && layer <= MAXGVLAYERS; }

// Offset d = z - zc and its length, formed in double and rounded to single.
struct Offset {
  cfloat d;
  float r;
};
Offset offset(const cdouble& z, const cfloat& zc) {
  const double dx = z.real() - static_cast<double>(zc.real());
  const double dy = z.imag() - static_cast<double>(zc.imag());
  return {cfloat(static_cast<float>(dx), static_cast<float>(dy)),
          static_cast<float>(std::sqrt(dx * dx + dy * dy))};
}
Offset offset(const cfloat& z, const cfloat& zc) { return offset(cdouble(z), zc); }

// Rain axes coordinates of z: t along the A axis, u across it.
void rainAxes(const GvData& g, const cfloat& z, float& t, float& u) {
  const float dx = z.real() - g.RAINZC.real();
  const float dy = z.imag() - g.RAINZC.imag();
  t = dx * g.RAINCOS + dy * g.RAINSIN;
  u = dy * g.RAINCOS - dx * g.RAINSIN;
}
void rainAxes(const GvData& g, const cdouble& z, float& t, float& u) {
  // A point without loss in single precision takes the overload above, so it gets the same t and u
  // whichever type the caller holds.
  if (heldInSingle(z)) {
    rainAxes(g, cfloat(static_cast<float>(z.real()), static_cast<float>(z.imag())), t, u);
    return;
  }
  const Offset o = offset(z, g.RAINZC);
  t = o.d.real() * g.RAINCOS + o.d.imag() * g.RAINSIN;
  u = o.d.imag() * g.RAINCOS - o.d.real() * g.RAINSIN;
}

// The ponds' potential at z (layer 1).
template <class Z>
cfloat pondsOmega(const GvData& g, const Z& z) {
  cfloat sum(0.0f, 0.0f);
  for (int i = 1; i <= g.NPOND; ++i) {
    const Offset o = offset(z, g.PONDZC[i]);
    const float R = g.PONDR[i];
    cfloat p;
    // The real part is 0 at r = R in both branches, so the potential is continuous over the rim.
    // With R = 10, r = 5 gives -(100 - 25)/4 = -18.75 and r = 20 gives 50 ln 2 = 34.7. The centre
    // of a pond with R > 0 takes the inside branch, so the logarithm never meets d = 0.
    if (o.r >= R)
      p = (R * R / 2.0f) * std::log(o.d / R);
    else
      p = cfloat(-(R * R - o.r * o.r) / 4.0f, 0.0f);
    sum += g.PONDN[i] * p;
  }
  return sum;
}

// The rain's potential at z (layer 1, rain on).
template <class Z>
float rainOmega(const GvData& g, const Z& z) {
  float t, u;
  rainAxes(g, z, t, u);
  // The Laplacian is -RAINN whatever the axes; they only shape the equipotentials into ellipses.
  // A^2 + B^2 must not be 0.
  return -(g.RAINN / 2.0f) * (g.RAINB2 * t * t + g.RAINA2 * u * u) / (g.RAINA2 + g.RAINB2);
}

}  // namespace

void GVOMEGA(cfloat& omega, int layer, const cfloat& z) {
  const GvData& g = GVDATA;
  cfloat sum(0.0f, 0.0f);
  if (layer == 1) sum = pondsOmega(g, z);
  if (layerInRange(layer)) sum -= g.UNIFQ0[layer] * g.UNIFFACTOR[layer] * z;
  if (layer == 1 && g.RAINN != 0.0f) sum += rainOmega(g, z);
  omega = sum;
}

void GVOMEGAD(cdouble& omega, int layer, const cdouble& z) {
  const GvData& g = GVDATA;
  cfloat local(0.0f, 0.0f);
  if (layer == 1) local = pondsOmega(g, z);
  if (layer == 1 && g.RAINN != 0.0f) local += rainOmega(g, z);
  // Widened before the uniform term joins, which would otherwise be rounded to single again.
  omega = cdouble(local);
  if (layerInRange(layer))
    omega -= static_cast<double>(g.UNIFQ0[layer]) * cdouble(g.UNIFFACTOR[layer]) * z;
}

double GVUNIFSIZE(int layer, const cdouble& z) {
  if (!layerInRange(layer)) return 0.0;
  return std::fabs(static_cast<double>(GVDATA.UNIFQ0[layer])) * std::abs(z);
}

void GVDISCH(cfloat& w, int layer, const cdouble& z) {
  const GvData& g = GVDATA;
  cfloat sum(0.0f, 0.0f);
  if (layer == 1) {
    for (int i = 1; i <= g.NPOND; ++i) {
      const Offset o = offset(z, g.PONDZC[i]);
      const float R = g.PONDR[i];
      cfloat p;
      // These are -d/dz of the potential outside, with conj(d)/r^2 standing for 1/d, and minus the
      // gradient inside. Both give -conj(d)/2 at the rim.
      if (o.r >= R)
        p = -(R * R / 2.0f) * std::conj(o.d) / (o.r * o.r);
      else
        p = -std::conj(o.d) / 2.0f;
      sum += g.PONDN[i] * p;
    }
  }
  if (layerInRange(layer)) sum += g.UNIFQ0[layer] * g.UNIFFACTOR[layer];
  if (layer == 1 && g.RAINN != 0.0f) {
    float t, u;
    rainAxes(g, z, t, u);
    const float s = g.RAINA2 + g.RAINB2;
    // The flow along t and u, turned back to x and y; the sum takes qx - i qy.
    const float qx = g.RAINN * (g.RAINB2 * t * g.RAINCOS - g.RAINA2 * u * g.RAINSIN) / s;
    const float qy = g.RAINN * (g.RAINB2 * t * g.RAINSIN + g.RAINA2 * u * g.RAINCOS) / s;
    sum += cfloat(qx, -qy);
  }
  w = sum;
}

float GVLEAK(int layer, int boundary, const cdouble& z, float) {
  if (layer != 1 || boundary != 1) return 0.0f;
  const GvData& g = GVDATA;
  // Rain enters as negative flux over the whole plane and extraction as positive, so rain 0.002
  // and a pond of 0.01 give 0.008 inside the pond. Overlapping ponds add up.
  float q = -g.RAINN;
  for (int i = 1; i <= g.NPOND; ++i)
    if (offset(z, g.PONDZC[i]).r < g.PONDR[i]) q += g.PONDN[i];
  return q;
}

void GVLAYOUT(int layer) {
  if (layer > 1) return;
  const GvData& g = GVDATA;
  for (int i = 1; i <= g.NPOND; ++i) {
    const float centre[2] = {g.PONDZC[i].real(), g.PONDZC[i].imag()};
    PLCIRCLE(centre, g.PONDR[i]);
  }
}

void GVRESET() { resetValues(GVDATA); }

void GVSETUNIFORM(int layer, float q0, float angleDegrees) {
  if (!layerInRange(layer)) return;
  GvData& g = GVDATA;
  g.UNIFQ0[layer] = q0;
  g.UNIFANGLE[layer] = angleDegrees;
  // The minus sign fits W = Qx - iQy: 90 degrees gives -i, hence Qy = q0.
  g.UNIFFACTOR[layer] = std::exp(cfloat(0.0f, -angleDegrees * GVDEGREE));
}

void GVSETRAIN(float n, const cfloat& centre, float a, float b, float angleDegrees) {
  GvData& g = GVDATA;
  g.RAINN = n;
  g.RAINZC = centre;
  g.RAINA2 = a * a;
  g.RAINB2 = b * b;
  g.RAINALPHA = angleDegrees * GVDEGREE;
  g.RAINCOS = std::cos(g.RAINALPHA);
  g.RAINSIN = std::sin(g.RAINALPHA);
}

// The radius must be positive, since the potential divides by it; that is left to the caller.
bool GVADDPOND(const cfloat& centre, float radius, float rate) {
  GvData& g = GVDATA;
  if (g.NPOND >= MAXPONDS) return false;
  const int i = ++g.NPOND;
  g.PONDZC[i] = centre;
  g.PONDR[i] = radius;
  g.PONDN[i] = rate;
  return true;
}

void GVGETPOND(int i, cdouble& centre, double& radius, double& rate) {
  // The bound is the table size, not NPOND: a slot past the count answers whatever it still holds.
  if (i < 1 || i > MAXPONDS) {
    centre = cdouble(0.0, 0.0);
    radius = rate = 0.0;
    return;
  }
  const GvData& g = GVDATA;
  centre = cdouble(g.PONDZC[i]);
  radius = g.PONDR[i];
  rate = g.PONDN[i];
}

int GVGETNPOND() { return GVDATA.NPOND; }

void GVGETUNIFORM(int layer, double& q0, double& angleDegrees) {
  if (!layerInRange(layer)) {
    q0 = angleDegrees = 0.0;
    return;
  }
  q0 = GVDATA.UNIFQ0[layer];
  angleDegrees = GVDATA.UNIFANGLE[layer];
}

void GVGETRAINAREA(double& n, cdouble& centre, double& a, double& b, double& angleDegrees) {
  const GvData& g = GVDATA;
  n = g.RAINN;
  centre = cdouble(g.RAINZC);
  a = std::sqrt(g.RAINA2);
  b = std::sqrt(g.RAINB2);
  angleDegrees = g.RAINALPHA / 0.017453292f;
}

}  // namespace core
