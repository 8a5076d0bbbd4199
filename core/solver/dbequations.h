// The doublets' solver members. Every control point of a doublet carries the condition that the
// heads on the two sides agree; in potential form, linearised at the current strengths, its row
// reads (T1 + T2)/2 times the doublet's own jump plus (T2 - T1) times the potential of every
// other solved strength. Each doublet forms one block of its control points and its m
// coefficients (least squares when overspecified).
//
// Column order, used by DBROW and DBSUBST alike: layers 1..NLAYERS, the doublets of each layer in
// table order, the terms k = 1..m of each doublet.
#pragma once

#include "core/shell/text.h"
#include "core/solver/contract.h"

namespace core {

// Sum of the orders of all doublets, whatever their layer.
int DBNEQ();
void DBPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK);
void DBKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2,
             SoIntsIn KINDCP);
void DBROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoRealsIn FACCP2, SoInts CPFLAG, SoInts UNFLAG);
// The solved coefficients into the table, then DBEXPAND.
void DBSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// The check's list: the head just inside each side less the head just outside, between its
// control points and on to its vertex zones (a millimetre from its ends at least). Its first scan
// takes the control points' deviations from the last DBITERCHK where the doublet stands as that
// measured it.
void DBCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);
// Equal heads on both sides within the accuracy (mean deviation of the control points farther
// than a millimetre from the doublet's ends); one report line on the output channel. Keeps each
// point's deviation for the check. True without a line when no doublet control point exists.
void DBITERCHK(LOGICAL& ok, double accuracy);

}  // namespace core
