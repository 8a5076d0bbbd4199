// The double-root elements' solver members. Every element has as many control points as
// variables and the family forms one square block. Conditions by kind: crack (4) the discharge
// along the element against the jump of the stream function; canal (1) the potential of its
// head in the aquifer at each point; leaky wall (3) the normal discharge against the jump of the
// potential; drain (-1) the head equal to that at z1, each point's potential through its own
// aquifer (core/solver/headpair.h); impermeable wall (-2) the stream function equal to that at
// z1.
// The count member is DRNEQ (core/elements/droot.h). An end control point that lies on an end
// control point of another element of the layer with the same condition (canals of one head)
// moves a fifth of the spacing of its points into its own element, so that elements joined
// end to end solve; canals of different heads keep their points and the coincidence check
// refuses them.
#pragma once

#include "core/solver/contract.h"

namespace core {

void DRPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK);
void DRKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2,
             SoIntsIn KINDCP);
void DRROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoInts CPFLAG, SoInts UNFLAG);
// The iteration's check: met unless a drain whose condition is linearised about a head (across
// a change of aquifer where the layer is unconfined) finds the head at its start moved by more
// than the accuracy since.
void DRITERCHK(LOGICAL& ok, double accuracy);
// The check's list: each element's condition between its control points as DRPZC places them.
void DRCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);
// The solved values into the coefficient stores (first and last poles real).
void DRSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);

}  // namespace core
