/*
 * Builds the equations that fix one potential constant per layer and stores the solved constants.
 * RfPzc and RfKnown supply the control points and right-hand sides, RfRow the coefficients, and
 * RfSubst takes the solution back. Points and known values pair up by layer order alone, and
 * RfSubst must read the columns in the order RfRow writes them. The constants live in RFDATA,
 * where RfConstFromCondition can later correct them in place.
 */
#include "core/solver/rfequations.h"

#include <cmath>
#include <cstdlib>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"

namespace core {

void RfPzc(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK) {
  int added = 0;
  for (int L = first; L <= nlayers && L <= nRfMxL; ++L) {
    // Layers below 1 are passed over uncounted: first = -1 with nlayers = 1 closes a block of one
    // point, not three.
    if (L < 1) continue;
    const cdouble z(RFDATA.RFPOINT[L]);
    soAppendCP(ncp, ZCP, LAYCP1, FACCP1, ZCP2, LAYCP2, FACCP2, KINDCP, z, L, 1.0, cdouble(), L,
               1.0, SOKIND_POTENTIAL);
    ++added;
  }
  soCloseBlock(ncp, added, BLKCP, BLKEQ, NBLK);
}

void RfKnown(int nlayers, SoReals BKNOWN, int& ncp) {
  for (int L = 1; L <= nlayers && L <= nRfMxL; ++L) {
    const cdouble z(RFDATA.RFPOINT[L]);
    const double phi = AQHEADTOPOT(L, static_cast<double>(RFDATA.RFHEAD[L]), z);
    soPutKnown(ncp, BKNOWN, phi - SPOMEGAGIVEND(L, z).real());
  }
}

void RfRow(int nlayers, int icp, int& ncol, SoPointsIn, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double&, SoInts CPFLAG,
           SoInts UNFLAG) {
  const SoPoint p = soReadPoint(icp, {}, {}, LAYCP1, LAYCP2, KINDCP);
  soSet(CPFLAG, icp, LFALSE);
  // The constant of layer k: potential 1 in its layer, no stream function and no discharge.
  for (int k = 1; k <= nlayers; ++k) {
    double r1 = 0.0, r2 = 0.0;
    soUnitRow(
        p.cond, k, p.lay1, p.lay2, p.z, p.z2, [](const cdouble&) { return 1.0; },
        [](const cdouble&) { return 0.0; }, [](const cdouble&) { return 0.0; }, r1, r2);
    soPutColumn(ncol, ROW1, ROW2, UNFLAG, r1, r2, LFALSE);
  }
}

void RfSubst(int nlayers, SoRealsIn ROWSOL, int& ncol) {
  for (int k = 1; k <= nlayers; ++k) {
    // Taken before the bound test, so that a layer beyond nRfMxL still uses up its column.
    const double c = soTakeValue(ncol, ROWSOL);
    if (k <= nRfMxL) RFDATA.RFCONST[k] = RfKeptConst(c);
  }
}

void RfConstFromCondition() {
  // The elements whole, as the solve's rows take them: the box series' own error at the
  // reference point would move every head of the layer.
  const LOGICAL boxes = SBCOM.SBON;
  SBCOM.SBON = LFALSE;
  for (int L = 1; L <= AQGETNLAYERS() && L <= nRfMxL; ++L) {
    double& c = RFDATA.RFCONST[L];
    // The negated test also skips a constant that is NaN.
    if (!(std::fabs(c) >= kRfWholeConst)) continue;
    const cdouble z(RFDATA.RFPOINT[L]);
    // Adds the misfit at the reference point to the constant instead of replacing it, so the
    // strengths must be in place first.
    c += AQHEADTOPOT(L, static_cast<double>(RFDATA.RFHEAD[L]), z) - SPPHID(L, z);
  }
  SBCOM.SBON = boxes;
}

}  // namespace core
