// The line-sinks' solver members. Every head, resistance and multi-resistance line-sink has one
// variable (its strength per unit length) and one condition at its centre, in potential form:
//   head:        Phi(zc) = Phi(head)
//   resistance:  Phi(zc) - (f/width) sigma - f lambda = Phi(H) + f (head - H)/c
// with f = LSRESFACTOR, H the head it linearises about (LSHLIN), c the resistance in force and
// lambda the vertical flux of the given-strength elements at the centre. Given line-sinks have
// no variable; they enter the known values through the given-strength sums.
//
// Order of columns and control points, used by every member: layer by layer, the layer's head,
// then resistance, then multi-resistance line-sinks, each in list order. The family's points
// form one square block.
#pragma once

#include "core/shell/text.h"
#include "core/solver/contract.h"

namespace core {

// Head, resistance and multi-resistance line-sinks of the layers in use.
int LSNEQ();
void LSPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK);
void LSKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2,
             SoIntsIn KINDCP);
void LSROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoInts CPFLAG, SoInts UNFLAG);
// The check's list: each line-sink's head along it against its head (a resistance line-sink's:
// the head at its centre), its control point at its placed centre.
void LSCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);
// The solved strengths into the table (single precision).
void LSSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// The resistance conditions against the current solution: the largest of (flux through the bed
// - sigma/width - lambda) / (mean |sigma/width + lambda| of the layer) within the accuracy.
// Switches the linearisation about the current heads on for good. Reports on the output channel
// when there are resistance line-sinks; true without a report when there are none.
void LSITERCHK(LOGICAL& ok, double accuracy);

}  // namespace core
