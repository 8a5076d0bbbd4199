// The area elements' solver members. Every resistance, multi-resistance and leaky area element
// has one variable (its strength sigma, the upward flux per unit area) and one condition at its
// control point, linearised about the control-point head h_u of ARCTRLEQ (T its transmissivity):
//   top of layer L:     Phi/T - c sigma = h1 - y + c G          y = (Phi_given - Phi(h_u))/T + h_u
//   bottom of layer L:  -Phi/T - c sigma = -h1 + y + c G
//   leaky, bed lb:      Phi_lb+1/T_lb+1 - Phi_lb/T_lb - c sigma = y_lb - y_lb+1 + c (G_lb + G_lb+1)/2
// with c the resistance in force (a multi-resistance element compares its separating head with
// h_u) and G the vertical flux of the given-strength elements through the element's boundary.
//
// Order of columns and control points, used by every member: resistance elements (layers in use,
// top then bottom, list order), multi-resistance elements (the same), leaky elements (beds
// between the layers in use). The family's points form one square block.
#pragma once

#include "core/shell/text.h"
#include "core/solver/contract.h"

namespace core {

void ARPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK);
void ARKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2);
void ARROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoInts CPFLAG, SoInts UNFLAG);
// The check's list: each element's law over its area (core/solver/lawheads.h), its control point
// where ARPZC places it.
void ARCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);
// The solved strengths into ARVAL column 1 (single precision).
void ARSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// The conditions against the current solution, per kind (resistance, multi-resistance, leaky):
// largest |flux from the head difference - computed flux| over the mean |sigma|, reported on the
// output channel and kept; ok when the largest kept ratio is within the accuracy. A kind with
// nothing to check forgets its ratio. Switches the control-point heads to the current solution.
void ARITERCHK(LOGICAL& ok, double accuracy);
// Forgets the kept ratios.
void ARITERRESET();

}  // namespace core
