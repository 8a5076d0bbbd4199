#include "core/arel/atinterp.h"
#include "core/elements/superposition.h"

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/refpoint.h"
#include "core/arel/arboxes.h"
#include "core/arel/arcontrib.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/sbmembers.h"
#include "core/elements/superblock.h"
#include "core/elements/wlinfluence.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupotential.h"
#include "core/shell/modelstate.h"
#include "core/trace/vardens.h"
#include "core/varel/mlcontrib.h"
#include "core/warel/warel.h"
#include "core/warel/wmdata.h"

namespace core {

namespace {

bool superblocksOn() { return isTrue(LFSBON()); }

cdouble wide(const cfloat& c) { return {c.real(), c.imag()}; }
cfloat narrow(const cdouble& c) { return {static_cast<float>(c.real()), static_cast<float>(c.imag())}; }

// Each member is called in its own statement: the order of the calls is part of the sum (the
// line-sink discharge members may move the point for the members after them).

// Potential members 1-9: the elements of given strength.
cdouble omegaGiven(int layer, const cfloat& z4, const cdouble& z8) {
  cdouble sum;
  AQOMEGA(sum, layer, z8);
  cfloat c;
  GVOMEGA(c, layer, z4);
  sum += wide(c);
  WLOMEGAGIVEN(c, layer, z4);
  sum += wide(c);
  LSOMEGAGIVEN(c, layer, z4);
  sum += wide(c);
  sum += wide(AROMEGAGIVEN(layer, z4));
  sum += CUOMEGAGIVEN(layer, z8);
  sum += WMOMEGA(layer, z8);
  sum += WAOMEGA(layer, z8);
  sum += MLOMEGAGIVEN(layer, z8);
  return sum;
}

// Potential members 10-17: the reference constant and the strengths solved for.
cdouble omegaDep(int layer, const cfloat& z4, const cdouble& z8) {
  cfloat c;
  GetRfConst(c, layer, z8);
  cdouble sum = wide(c);
  WLOMEGADEP(c, layer, z4);
  sum += wide(c);
  LSOMEGADEP(c, layer, z4);
  sum += wide(c);
  sum += wide(AROMEGADEP(layer, z4));
  DROMEGA(c, layer, z4);
  sum += wide(c);
  cdouble d;
  DBOMEGA(layer, z8, d);
  sum += d;
  sum += CUOMEGADEP(layer, z8);
  sum += MLOMEGADEP(layer, z8);
  return sum;
}

// Superblock branch: the property-polygon constants, the whole families in single precision,
// then the near elements of the point's box and the box series.
cdouble omegaBoxes(int layer, const cfloat& z4, const cdouble& z8) {
  const int box = SBBOXOF(z4);
  cdouble constants;
  AQOMEGA(constants, layer, z8);
  cfloat s, c;
  GVOMEGA(s, layer, z4);
  s += WMOMEGAR4(layer, z4);
  s += MLOMEGAGIVENR4(layer, z4);
  GetRfConst(c, layer, z8);
  s += c;
  DROMEGA(c, layer, z4);
  s += c;
  s += MLOMEGADEPR4(layer, z4);
  cdouble sum = wide(s);
  WLOMEGASB(c, box, layer, z4);
  sum += wide(c);
  LSOMEGASB(c, box, layer, z4);
  sum += wide(c);
  sum += wide(AROMEGASB(box, layer, z4));
  DBOMEGASB(c, box, layer, z4);
  sum += wide(c);
  sum += CUOMEGASB(box, layer, z8);
  SBOMEGA(c, box, layer, z4);
  sum += wide(c);
  return sum + constants;
}

cdouble omega(int layer, const cfloat& z4, const cdouble& z8) {
  ADVANCENEVAL();
  if (superblocksOn()) return omegaBoxes(layer, z4, z8);
  const cdouble given = omegaGiven(layer, z4, z8);
  const cdouble dep = omegaDep(layer, z4, z8);
  return dep + given;
}

// The real parts of the sums above alone, member by member in the same order: the families
// with a real-part member skip their stream function; the others give their complex value.
double phiGiven(int layer, const cfloat& z4, const cdouble& z8) {
  cdouble a;
  AQOMEGA(a, layer, z8);
  double sum = a.real();
  cfloat c;
  GVOMEGA(c, layer, z4);
  sum += c.real();
  sum += WLPHIGIVEN(layer, z4);
  sum += LSPHIGIVEN(layer, z4);
  sum += ARPHIGIVEN(layer, z4);
  sum += CUOMEGAGIVEN(layer, z8).real();
  sum += WMOMEGA(layer, z8).real();
  sum += WAOMEGA(layer, z8).real();
  sum += MLOMEGAGIVEN(layer, z8).real();
  return sum;
}

double phiDep(int layer, const cfloat& z4, const cdouble& z8) {
  cfloat c;
  GetRfConst(c, layer, z8);
  double sum = c.real();
  sum += WLPHIDEP(layer, z4);
  sum += LSPHIDEP(layer, z4);
  sum += ARPHIDEP(layer, z4);
  DROMEGA(c, layer, z4);
  sum += c.real();
  cdouble d;
  DBOMEGA(layer, z8, d);
  sum += d.real();
  sum += CUOMEGADEP(layer, z8).real();
  sum += MLOMEGADEP(layer, z8).real();
  return sum;
}

// The real part of omega(): the same value, the same evaluation count.
double phi(int layer, const cfloat& z4, const cdouble& z8) {
  ADVANCENEVAL();
  if (superblocksOn()) return omegaBoxes(layer, z4, z8).real();
  const double given = phiGiven(layer, z4, z8);
  const double dep = phiDep(layer, z4, z8);
  return dep + given;
}

// Discharge members 1-8; members 1-4 are added in single precision and share one working copy
// of the point.
cdouble dischGiven(int layer, const cfloat& z4, const cdouble& z8) {
  cfloat zw = z4;
  cfloat s, c;
  GVDISCH(s, layer, zw);
  WLDISCHGIVEN(c, layer, zw);
  s += c;
  LSDISCHGIVEN(c, layer, zw);
  s += c;
  s += ARDISCHGIVEN(layer, zw);
  cdouble sum = wide(s);
  sum += WMDISCH(layer, z8);
  sum += CUDISCHGIVEN(layer, z8);
  sum += WADISCH(layer, z8);
  sum += MLDISCHGIVEN(layer, z8);
  return sum;
}

// Discharge members 9-15; the single-precision ones share a second working copy.
cdouble dischDep(int layer, const cfloat& z4, const cdouble& z8) {
  cfloat zw = z4;
  cfloat c;
  WLDISCHDEP(c, layer, zw);
  cdouble sum = wide(c);
  LSDISCHDEP(c, layer, zw);
  sum += wide(c);
  sum += wide(ARDISCHDEP(layer, zw));
  DRDISCH(c, layer, zw);
  sum += wide(c);
  cdouble d;
  DBDISCH(layer, z8, d);
  sum += d;
  sum += CUDISCHDEP(layer, z8);
  sum += MLDISCHDEP(layer, z8);
  return sum;
}

cdouble dischBoxes(int layer, const cfloat& z4, const cdouble& z8) {
  cfloat zw = z4;
  const int box = SBBOXOF(zw);
  cfloat s, c;
  GVDISCH(s, layer, zw);
  s += WMDISCHR4(layer, zw);
  s += MLDISCHGIVENR4(layer, zw);
  DRDISCH(c, layer, zw);
  s += c;
  s += MLDISCHDEPR4(layer, zw);
  cdouble sum = wide(s);
  LSDISCHSB(c, box, layer, zw);
  sum += wide(c);
  DBDISCHSB(c, box, layer, zw);
  sum += wide(c);
  sum += wide(ARDISCHSB(box, layer, zw));
  sum += CUDISCHSB(box, layer, z8);
  WLDISCHSB(c, box, layer, zw);
  sum += wide(c);
  SBDISCH(c, box, layer, zw);
  sum += wide(c);
  return sum;
}

cdouble disch(int layer, const cfloat& z4, const cdouble& z8) {
  if (superblocksOn()) return dischBoxes(layer, z4, z8);
  const cdouble given = dischGiven(layer, z4, z8);
  const cdouble dep = dischDep(layer, z4, z8);
  return dep + given;
}

// Vertical-flux members 1-5; 1 and 2 are added in single precision.
double leakGiven(int layer, int boundary, const cfloat& z4, float e4, const cdouble& z8,
                 double e8) {
  float s = GVLEAK(layer, boundary, z4, e4);
  s += ARLEAKGIVEN(layer, boundary, z4, e4);
  double sum = s;
  sum += WMLEAK(layer, boundary, z8, e8);
  sum += WALEAK(layer, boundary, z8, e8);
  sum += MLLEAKGIVEN(layer, boundary, z8, e8);
  return sum;
}

double leak(int layer, int boundary, const cfloat& z4, float e4, const cdouble& z8, double e8) {
  const double given = leakGiven(layer, boundary, z4, e4, z8, e8);
  double dep = ARLEAKDEP(layer, boundary, z4, e4);
  dep += MLLEAKDEP(layer, boundary, z8, e8);
  return dep + given;
}

// Head at the elevation from the discharge potential, with the variable-density conversion.
double densityHead(int layer, const cdouble& z, double phi, double elevation) {
  double k, H, base, por;
  AQPROPERTIES(layer, z, k, H, base, por);
  return VDHEADFROMPOT(layer, z.real(), z.imag(), elevation, phi, k, H, base);
}

}  // namespace

cfloat SPOMEGA(int layer, const cfloat& z) { return narrow(omega(layer, z, wide(z))); }
cdouble SPOMEGAD(int layer, const cdouble& z) { return omega(layer, narrow(z), z); }

cfloat SPOMEGAGIVEN(int layer, const cfloat& z) {
  return narrow(omegaGiven(layer, z, wide(z)));
}
cdouble SPOMEGAGIVEND(int layer, const cdouble& z) { return omegaGiven(layer, narrow(z), z); }

cfloat SPDISCH(int layer, const cfloat& z) { return narrow(disch(layer, z, wide(z))); }
cdouble SPDISCHD(int layer, const cdouble& z) { return disch(layer, narrow(z), z); }
cdouble SPDISCHGIVEND(int layer, const cdouble& z) { return dischGiven(layer, narrow(z), z); }

float SPPHI(int layer, const cfloat& z) { return static_cast<float>(phi(layer, z, wide(z))); }
double SPPHID(int layer, const cdouble& z) { return phi(layer, narrow(z), z); }
float SPPSI(int layer, const cfloat& z) { return SPOMEGA(layer, z).imag(); }

float SPHEAD(int layer, const cfloat& z) { return static_cast<float>(SPHEADD(layer, wide(z))); }

double SPHEADD(int layer, const cdouble& z) {
  const double potential = SPPHID(layer, z);
  if (!isTrue(LFVDACTIVE(layer))) return AQPOTTOHEAD(layer, potential, z);
  const double top = AQTOP(layer, z);
  return densityHead(layer, z, potential, top);
}

double SPHEADZD(int layer, const cdouble& z, double elevation) {
  return densityHead(layer, z, SPPHID(layer, z), elevation);
}

float SPSURF(int layer, const cfloat& z) {
  const float head = static_cast<float>(SPHEADD(layer, wide(z)));
  const float top = AQTOPR4(layer, z);
  return top < head ? top : head;
}

double SPSURFD(int layer, const cdouble& z) {
  const double head = SPHEADD(layer, z);
  const double top = AQTOP(layer, z);
  return top < head ? top : head;
}

double SPMHEAD(int layer, const cdouble& z) { return AQMHEADPOT(layer, z); }

double SPHEADERRD(int layer, const cdouble& z) {
  const double head = SPHEADD(layer, z);
  return head - AQMHEADPOT(layer, z);
}

float SPLEAK(int layer, int boundary, const cfloat& z, float elevation) {
  return static_cast<float>(leak(layer, boundary, z, elevation, wide(z), elevation));
}
double SPLEAKD(int layer, int boundary, const cdouble& z, double elevation) {
  return leak(layer, boundary, narrow(z), static_cast<float>(elevation), z, elevation);
}
float SPLEAKGIVEN(int layer, int boundary, const cfloat& z, float elevation) {
  return static_cast<float>(leakGiven(layer, boundary, z, elevation, wide(z), elevation));
}
double SPLEAKGIVEND(int layer, int boundary, const cdouble& z, double elevation) {
  return leakGiven(layer, boundary, narrow(z), static_cast<float>(elevation), z, elevation);
}

float SPPHIZERO(int, const cfloat&) { return 0.0f; }
double SPPHIZEROD(int, const cdouble&) { return 0.0; }

double SPATFHEADD(int layer, int boundary, const cdouble& z, double elevation) {
  (void)elevation;
  return ATFHEAD(layer, boundary, z);
}
double SPATLRESD(int layer, int boundary, const cdouble& z, double elevation) {
  (void)elevation;
  return ATLRES(layer, boundary, z);
}
double SPATRRESD(int layer, int boundary, const cdouble& z, double elevation) {
  (void)elevation;
  return ATRRES(layer, boundary, z);
}
float SPATRRES(int layer, int boundary, const cfloat& z, float elevation) {
  (void)elevation;
  return ATRRES4(layer, boundary, z);
}
float SPATLRES(int layer, int boundary, const cfloat& z, float elevation) {
  (void)elevation;
  return ATLRES4(layer, boundary, z);
}

int GETCURLAYER() { return GETLAYER(); }
LOGICAL LFUPPERBND() { return LFUPPERBOUNDARY(); }
int GETLEAKBND() { return isTrue(LFUPPERBOUNDARY()) ? GETLAYER() : GETLAYER() + 1; }
LOGICAL LFUSA() { return MODELSTATE.USA; }

}  // namespace core
