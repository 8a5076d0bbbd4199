// The reference point's solver members: one variable per layer in use (the layer's potential
// constant) and one equation per layer (the discharge potential at the layer's reference point
// equals the potential of its reference head). The constants' coefficients also enter every
// other family's potential conditions through RfRow.
#pragma once

#include "core/solver/contract.h"

namespace core {

// One control point of kind 1 per layer first..nlayers at the layer's reference point, closed
// as one square block.
void RfPzc(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK);
// Potential of the reference head minus the given-strength potential, layers 1..nlayers.
void RfKnown(int nlayers, SoReals BKNOWN, int& ncp);
// The layer-constant columns of control point icp: coefficient 1 in the column of its first
// layer for a potential condition (kind 1 or -1), and in ROW2 at its second layer's column for
// a difference of potentials (kind -1); zeros for every other kind. Clears CPFLAG(icp).
void RfRow(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoInts CPFLAG, SoInts UNFLAG);
// The solved constants into the reference data, as RfKeptConst keeps them.
void RfSubst(int nlayers, SoRealsIn ROWSOL, int& ncol);

// A constant read from a solution file, which holds it in single precision: where the layer
// keeps it whole (RfKeptConst), made again from the reference condition, the potential of the
// reference head at the reference point, with the strengths read.
void RfConstFromCondition();

}  // namespace core
