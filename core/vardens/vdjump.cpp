// Streamline elevation across a change of aquifer properties.
#include "core/vardens/vdjump.h"

#include <algorithm>
#include <cmath>

#include "core/elements/superposition.h"
#include "core/numerics/rootcheb.h"
#include "core/vardens/vardens.h"

namespace core {

namespace {

// Root searches pass only an elevation to their functions, so VDJUMP leaves its other inputs here
// first. The state is shared: a nested or concurrent VDJUMP call would overwrite the inputs of the
// one running.
VdJumpState& J() { return VDDATA.JUMP; }

// Normal discharge (Qx nx + Qy ny) at a point of the layer.
double normalDischarge(double x, double y) {
  const cdouble Q = SPDISCHD(J().layer, cdouble(x, y));
  // The complex discharge is Qx - i Qy, hence the minus sign before the imaginary part.
  return Q.real() * J().nx - Q.imag() * J().ny;
}

double normalDischargeR4(double x, double y) {
  const cfloat Q = SPDISCH(J().layer, cfloat(static_cast<float>(x), static_cast<float>(y)));
  return static_cast<double>(Q.real()) * J().nx - static_cast<double>(Q.imag()) * J().ny;
}

// Discharge of a side between its base b and the elevation z.
double below(double Qn, double z, double b, double H) { return z > b ? Qn * (z - b) / H : 0.0; }

// Near-side minus far-side discharge below the same z. Positive means the far side carries less
// below z, so the streamline has to rise.
double balanceAt(double z) {
  const VdJumpState& s = J();
  return below(s.Qni, z, s.bi, s.Hi) - below(s.Qno, z, s.bo, s.Ho);
}

// A root of f in [lo, hi] from start; false when the search fails.
bool root(RealFunction f, double lo, double hi, double start, double& z) {
  int fail = 0;
  z = NEWTONRAPHSON(f, lo, hi, VDDATA.VDACCURACY, start, 0, VDDATA.VDMAXITER, fail);
  return fail == 0;
}

}  // namespace

double VDJUMPQNOUT(double) { return normalDischarge(J().xo, J().yo) / J().Ho; }
double VDJUMPQNIN(double) { return normalDischarge(J().xi, J().yi) / J().Hi; }
// With target 5, Qno 10, bo 0 and Ho 20 the root is z = 10, since 10 * 10 / 20 = 5.
double VDJUMPDOUT(double z) { return J().target - below(J().Qno, z, J().bo, J().Ho); }
double VDJUMPDIN(double z) { return J().target - below(J().Qni, z, J().bi, J().Hi); }

void VDJUMP(int layer, double xi, double yi, double zi, double xo, double yo, double& zo,
            double nx, double ny, double kappaIn, double kappaOut, double bi, double ti,
            double bo, double to, LOGICAL& turnsBack, LOGICAL& noRoot) {
  (void)kappaIn;
  (void)kappaOut;
  VdJumpState& s = J();
  // The initializer is positional and must follow the field order of VdJumpState. Both thicknesses
  // are later divisors.
  s = VdJumpState{layer, xi, yi, zi, xo, yo, nx, ny, bi, ti, ti - bi, bo, to, to - bo,
                  0.0, 0.0, 0.0, 0.0};
  turnsBack = noRoot = LFALSE;
  // When noRoot is set, the caller gets the arriving elevation back.
  zo = zi;
  const double acc = VDDATA.VDACCURACY;
  // The near-side flow crosses along the normal.
  const double qnIn = VDJUMPQNIN(zi);
  // Only the stored normal is turned. This must precede Qni, Qno and the target, which all take
  // their sign from it.
  if (qnIn < 0.0) {
    s.nx = -s.nx;
    s.ny = -s.ny;
  }
  const double qnNear = VDJUMPQNIN(zi);
  const auto farAgrees = [&](double z) { return isTrue(LFVDSAMESIGN(VDJUMPQNOUT(z), qnNear)); };
  s.Qni = normalDischargeR4(xi, yi);
  s.Qno = normalDischargeR4(xo, yo);
  s.target = below(s.Qni, zi, bi, s.Hi);
  double w = balanceAt(zi);
  // At a shared base both discharges are zero and give no direction, so the balance is retaken one
  // accuracy step inside the near side. The target keeps the true zi.
  if (w == 0.0) {
    if (std::fabs(zi - ti) < acc) w = balanceAt(zi - acc);
    else if (std::fabs(zi - bi) < acc) w = balanceAt(zi + acc);
  }
  s.balance = w;
  const bool small = w < 0.0001 * s.Qni;
  const bool up = w >= 0.0;
  double lo, hi, start;
  if (up) {
    lo = std::max(zi, bo);
    hi = to;
    start = lo + acc;
    // No room is left above. A balance under 0.0001 of Qni counts as met at the far top; a larger
    // one cannot be met.
    if (to <= start) {
      if (!small) {
        noRoot = LTRUE;
        return;
      }
      if (farAgrees(to)) {
        zo = to;
        return;
      }
    }
  } else {
    lo = bo;
    hi = std::min(zi, to);
    start = hi - acc;
    if (bo > start && farAgrees(bo)) {
      zo = bo;
      return;
    }
  }
  if (below(s.Qno, start, bo, s.Ho) < 0.0 || (bo <= zi && !farAgrees(zi))) {
    double z0;
    if (root(VDJUMPQNOUT, bo, to, start, z0))
      start = up ? std::max(start, z0 + 10.0 * acc) : std::min(start, z0 - 10.0 * acc);
  }
  double z;
  // A root counts only where the far-side flow has the sign of the near-side flow.
  if (root(VDJUMPDOUT, lo, hi, start, z) && farAgrees(z)) {
    zo = z;
    return;
  }
  // The streamline turns back: its mirror above (or below) the near side's turning point.
  double turn;
  const bool found = up ? root(VDJUMPQNIN, zi, ti, zi, turn) : root(VDJUMPQNIN, bi, zi, zi, turn);
  if (found) {
    // With zi = 4 and turn = 6 the search starts at 8, clamped into its bracket.
    const double from = 2.0 * turn - zi;
    const bool again = up ? root(VDJUMPDIN, turn, ti, std::clamp(from, turn, ti), z)
                          : root(VDJUMPDIN, bi, turn, std::clamp(from, bi, turn), z);
    if (again) {
      // Here zo is an elevation on the near side, not the far one.
      zo = z;
      turnsBack = LTRUE;
      return;
    }
  }
  noRoot = LTRUE;
}

void VDJUMPR4(int layer, float xi, float yi, float zi, float xo, float yo, float& zo, float nx,
              float ny, float kappaIn, float kappaOut, float bi, float Hi, float bo, float Ho,
              LOGICAL& turnsBack, LOGICAL& noRoot) {
  double z = 0.0;
  // The tops are rebuilt as base plus thickness in double. VDJUMP sets z on every path.
  VDJUMP(layer, xi, yi, zi, xo, yo, z, nx, ny, kappaIn, kappaOut, bi,
         static_cast<double>(bi) + Hi, bo, static_cast<double>(bo) + Ho, turnsBack, noRoot);
  zo = static_cast<float>(z);
}

}  // namespace core
