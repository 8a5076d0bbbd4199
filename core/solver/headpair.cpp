/*
 * Turns the condition that two points have equal heads into one linear equation in their
 * potentials, even where their aquifer properties differ. soHeadPair linearises both potentials
 * about one head h0. soHeadPairKnown then forms the right-hand side from that pair, less the given
 * potentials.
 */
#include "core/solver/headpair.h"

#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/superposition.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

struct Props {
  double k = 0.0, H = 0.0, b = 0.0;
};

Props propsAt(int L, const cdouble& z) {
  Props p;
  double por = 0.0;
  AQPROPERTIES(L, z, p.k, p.H, p.b, por);
  return p;
}

// The potential of h0 and its slope; a point dry at h0 takes the slope of a saturated layer.
struct Line {
  double pot, trans;
  bool confined, dry;
};
Line lineAt(const Props& p, double h0) {
  const double d = h0 - p.b;
  const bool dry = !(d > 0.0);
  const double t = AQTRANSKHB(h0, p.k, p.H, p.b);
  return {AQHEADTOPOTKHB(h0, p.k, p.H, p.b), dry || !(t > 0.0) ? p.k * p.H : t, d >= p.H, dry};
}

}  // namespace

SoHeadPair soHeadPair(int L1, const cdouble& z, int L2, const cdouble& z2, double& h0) {
  SoHeadPair r;
  if (isTrue(LFVDACTIVE(L1)) || isTrue(LFVDACTIVE(L2))) return r;
  const Props a = propsAt(L1, z), b = propsAt(L2, z2);
  if (a.k == b.k && a.H == b.H && a.b == b.b) return r;
  // A NaN h0 is filled in through the reference, so the caller's later points can be linearised
  // about the same head.
  if (std::isnan(h0)) h0 = soHeldHeadStart(L2, z2);
  const Line la = lineAt(a, h0), lb = lineAt(b, h0);
  r.same = false;
  // Each potential changes by its transmissivity times the common head change: transmissivities 20
  // and 10 give fac1 = 0.5.
  r.fac1 = lb.trans / la.trans;
  r.fac2 = 1.0;
  r.pot1 = la.pot;
  r.pot2 = lb.pot;
  // Unconfined potentials over one base keep a constant ratio at every head, so linearising them
  // loses nothing.
  r.exact = !la.dry && !lb.dry &&
            ((la.confined && lb.confined) || (!la.confined && !lb.confined && a.b == b.b));
  return r;
}

double soHeadPairKnown(const SoHeadPair& p, double given1, double given2) {
  if (p.same) return given2 - given1;
  return p.fac1 * (p.pot1 - given1) - p.fac2 * (p.pot2 - given2);
}

double soHeldHeadStart(int L, const cdouble& z2) {
  if (ISOLSTATE != 0) return SPHEADD(L, z2);
  if (isTrue(LfRfSet(L))) return GetRfHead(L);
  return AQTOP(L, z2);
}

}  // namespace core
