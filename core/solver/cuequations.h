// The curvilinear strings' solver members. A string of type t (1 leaky wall, 2 impermeable wall,
// 3 crack, 4 drain, 5 qdrain, 6 head, 8 left-normal discharge, 9 resistance, 10 multi-resistance;
// type 7, given discharge, takes no part) has as variables its free nodal parameters (IMU 1 then
// 2 at each node), its free total discharge and the Chebyshev coefficients of its elements.
//
// Blocks, per string in order: one per node with a free parameter (not the closing node of a
// ring) holding the string's control points on the two elements meeting there; one for a free
// total discharge with the points on its carrying element; one per element with DOF > 0 holding
// its own points. Each block is overspecified as a rule and solved in the least-squares sense.
// Columns follow the same order. A drain's first control point is the reference of the others
// and has no row.
#pragma once

#include "core/numerics/cmap.h"
#include "core/shell/text.h"
#include "core/solver/contract.h"

namespace core {

void CUPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts AUXCPI,
           SoInts BLKCP, SoInts BLKEQ, int& NBLK);
// The entry of control point c of string s (none for type 7 and a drain's first point).
void CUPZCCP(int s, int c, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoPoints ZCP2,
             SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts AUXCPI);
void CUKNOWN(int nlayers, SoReals BKNOWN, int& ncp);
void CUKNOWNCP(int s, int c, int& ncp, SoReals BKNOWN);
void CUROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoIntsIn AUXCPI, SoInts CPFLAG, SoInts UNFLAG);
// Whether row icp is one of the family's own, on an element next to node i; c and e are its
// control point and element.
LOGICAL CUOWNCP(int auxcpi, int icp, int i, int& c, int& e);
void CUSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);

// Control point c of string s as CUPZC places it: its point and its element; row false for a
// drain's first point, the reference of the others, which has no row.
struct CuPlaced {
  cdouble z;
  int element = 0;
  bool row = true;
};
CuPlaced cuPlacedPoint(int s, int c);

// The check's list (core/solver/cuconditions.cpp): each string's condition, but for given
// strength, along its elements as CUROW writes it, measured between the points CUPZC places.
void CUCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);

// Flow per unit area that the present strengths carry through the bed at control point c of a
// resistance string (position z on element e, layer L): -dS/ds / width.
double CUACCURACY(const cdouble& z, int e, int L, int c);
// The same for string s alone, whose element e holds z: the terms of e's nodes, of the total
// where e carries it, and of e's own coefficients (no other term adds there).
double cuStringLeakage(int s, const cdouble& z, int e, int c);
// The resistance laws against the present solution; writes the family's accuracy line when
// there are resistance or multi-resistance strings. Sets the computed-head switch.
void CUITERCHK(LOGICAL& ok, double accuracy);

// Every control point of a leaky wall (resistance 1), crack (transmissivity) or resistance string
// (width) must carry a positive value; otherwise an error line names the string and the answer
// is false. The solver asks before it assembles.
bool cuConditionsValid();

// Recorded first and last control point of the family in the last collection.
int cuFirstCP();
int cuLastCP();

}  // namespace core
