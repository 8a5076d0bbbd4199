// Area elements at a point: the family's OMEGA, DISCH and LEAK members (given and solved
// strengths), the control-point heads of the head-dependent elements and the leaky-bed queries.
//
// Signs: an element on the top of a layer adds sigma times its unit function there, one on the
// bottom subtracts it; a leaky element of bed j subtracts in layer j and adds in layer j + 1.
// The LEAK members return the unsigned sum of the strengths of the elements containing the
// point on the boundary asked for: the upward flux through it.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

cfloat AROMEGAGIVEN(int LAYER, const cdouble& z);
cfloat AROMEGADEP(int LAYER, const cdouble& z);
// The real parts of AROMEGAGIVEN and AROMEGADEP alone (the same values).
float ARPHIGIVEN(int LAYER, const cdouble& z);
float ARPHIDEP(int LAYER, const cdouble& z);
cfloat ARDISCHGIVEN(int LAYER, const cdouble& z);
cfloat ARDISCHDEP(int LAYER, const cdouble& z);
// Boundary: the top of layer J (the top of LAYER when J = LAYER, its bottom otherwise). The
// elevation is not used.
float ARLEAKGIVEN(int LAYER, int J, const cfloat& z, float elevation);
float ARLEAKDEP(int LAYER, int J, const cfloat& z, float elevation);
// The same at a point held in double precision (the inside tests from its offsets in double).
float ARLEAKGIVEND(int LAYER, int J, const cdouble& z, float elevation);
float ARLEAKDEPD(int LAYER, int J, const cdouble& z, float elevation);

// Head at the control point of element e seen from layer L (KIND 2, 3 or 4; SIDE 2 when the
// element lies on the top of L, 1 on its bottom): the entered head (leaky: the layer top) or,
// once ITERATE runs, the head of the current solution. Stores it in ARVAL column 8 (leaky:
// 7 + SIDE) and returns the transmissivity at that head. Where the solution leaves the layer
// dry there, the head is dryPointHead's (from the head stored before); when that is the base,
// dry is set and 0 returned: the law takes its leakage at the base, with no transmissivity.
float ARCTRLEQ(int L, int e, int KIND, int SIDE, bool& dry);
// The same without asking whether the point is dry.
float ARCTRLEQ(int L, int e, int KIND, int SIDE);
// What a point's passes learn of the solution's response while its law is taken at the base:
// the law's head and the solution's potential of the wet linearisation that came out dry.
struct DryMemory {
  double head = 0.0, phi = 0.0;
  bool set = false;
};
// A control point's state across passes. A pass may collect its points more than once (the
// coincidence check): what it reads is fixed at its first call, so every call gives one answer.
struct DryPoint {
  std::uint64_t pass = 0;  // the model counter of the pass
  bool seen = false;
  double before = 0.0;  // the head the last pass linearised about
  DryMemory kept;       // made by the last pass, read by this one
  DryMemory made;       // made by this pass
};
// Opens the pass for p at its first call, `used` being the head stored by the last pass.
void dryPointPass(DryPoint& p, double used);

// The head about which to linearise a control point of layer L at z (base b there) that the
// solution (of potential phi there) leaves dry, the last pass having linearised it about head
// `used`:
// - after the entered head (`entered`, no head of a solution) or the base: the base, and dry is
//   set: the law takes its leakage at the base, exact where the law's head is dry too;
// - after a solution's head: the head that linearisation puts here, (phi less the potential of
//   `used`) / T + used, where it lies above the base (else the base, dry). It is never below the
//   law's own head (the potential grows faster than any tangent), so the passes come down to
//   that head without swinging between the dry row and a wet one.
// A wet linearisation that leads to the base is kept in m for wetAfterDry.
double dryPointHead(int L, const cdouble& z, double b, double phi, double used,
                    double entered, DryMemory& m, bool& dry);
// The head about which to linearise a point that the law at the base (the last pass) left wet
// with potential phi (base b): the solution's response is a line through this pass and the one
// kept in m, and the head where it meets the aquifer's potential lies between the base and the
// law's head. Without a memory that fits, the solution's head.
double wetAfterDry(int L, const cdouble& z, double b, double phi, const DryMemory& m);

// Forgets the area elements' memories of dry points (a new model, a reset).
void arDryMemoryReset();

// Porosity of the last leaky element of bed -L containing z; 0 when none.
float ARLEAKYAT(int L, const cfloat& z);
// The same for a point held in double precision (its offsets from the corners in double).
float ARLEAKYAT(int L, const cdouble& z);

}  // namespace core
