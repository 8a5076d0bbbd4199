// The variable-strength area elements' solver members. Head-dependent contours (resistance,
// multi-resistance, leaky) and, at time steps 1 and later, storage contours take part. The
// strength of a contour is its constant plus a cone per element; the variables are the cone
// strengths and, for a contour of more than one variable, the constant. A contour of one
// control point has only its constant.
//
// Control points, in the order every member walks: resistance (layers, top then bottom,
// contours in number order, list order within), multi-resistance, leaky (beds), storage. A
// contour forms one block of its points (parameter-estimation contours: their measured points)
// with its variables less one, followed by a one-row block stating that its cone strengths sum
// to 0. The condition at an element's control point, linearised about the head of MLCPTRANS:
//   resistance, top:   Phi/T - c gamma = h1 - y + c G    (bottom: the same with -Phi/T)
//   leaky, bed lb:     Phi_lb+1/T_lb+1 - Phi_lb/T_lb - c gamma = y_lb - y_lb+1 + c G
//   storage:           Phi/T - dt/(2Y) gamma = the head and strengths of the previous step
// A resistance or multi-resistance point that the solution leaves dry holds its head at the
// base; its row, of the family's own kind, fixes the leakage the law gives there:
//   -c gamma = h1 - base + c G    (bottom: -h1 + base + c G)
// Any other point with no transmissivity refuses the solve (SOLVEFAIL) with an error line.
#pragma once

#include "core/shell/text.h"
#include "core/solver/contract.h"

namespace core {

void MLPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoReals AUXCPR1, SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2,
           SoInts KINDCP, SoInts BLKCP, SoInts BLKEQ, int& NBLK);
void MLKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2);
void MLROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoRealsIn AUXCPR1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoRealsIn AUXCPR2,
           SoIntsIn KINDCP, double& DIAGCP, SoInts CPFLAG, SoInts UNFLAG);
// The check's list: the law of each resistance, multi-resistance and leaky contour over its
// polygon (core/solver/lawheads.h), its control points where MLPZC places them.
void MLCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);
// The solved strengths into the family; the approximate contour tables rebuilt.
void MLSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// The conditions against the current solution per kind (resistance, multi-resistance, leaky,
// storage), reported on the messages channel; ok when the largest kept ratio is within the
// accuracy. A kind with nothing to check forgets its ratio. Records the storage head and
// strength of the current step and switches the control-point heads to the solution.
void MLITERCHK(LOGICAL& ok, double accuracy);
// Forgets the kept ratios.
void MLITERRESET();
// The regeneration mark: the family's generated data are regenerated before the next solve.
// Returns whether a regeneration ran.
bool mlRegenerateForSolve();

}  // namespace core
