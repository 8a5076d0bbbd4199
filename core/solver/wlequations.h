// The wells' solver members. A head-specified well has one variable (its discharge) and one
// condition (the potential of its head at the rim point east of the centre). A multi-aquifer
// well of NL layers has NL variables (the discharges of its pieces), NL - 1 equal-head
// conditions between each piece's layer and the bottom layer (in potential form, weighted by
// the layer transmissivities at the well's head estimate) and one condition on the sum of its
// pieces (the given total discharge, at the centre). The family's points form one square block.
//
// Column order, used by WLROW and WLSUBST alike: layer by layer, the layer's head-specified
// wells in list order, then the pieces of each multi-aquifer well whose top layer it is.
#pragma once

#include <utility>
#include <vector>

#include "core/solver/contract.h"
#include "core/shell/text.h"

namespace core {

void WLPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts BLKCP,
           SoInts BLKEQ, int& NBLK);
void WLKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2,
             SoIntsIn KINDCP);
void WLROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoInts CPFLAG, SoInts UNFLAG);
// The check's list: the head round each head well's screen against its head, and round every
// screen of a well screened in several layers against the head at its top screen's control point.
void WLCONDITIONS(int nlayers, const SoHeadAt& head, SoMeasuredList& out);
// The parameters t in [lo, hi] along z1 -> z2 of the points opposite the wells within `reach`
// lengths of it, whatever their layer (a well below bends the head above through the leakage),
// sorted: where a well bends the head along an element most. Where `flanks` is given, it is set
// to the points each such well's distance from the line on either side within (lo, hi), sorted:
// where the discharge along the element that the well draws is largest.
std::vector<double> wlOppositeWells(const cdouble& z1, const cdouble& z2, double lo, double hi,
                                    double reach, std::vector<double>* flanks = nullptr);
// The same for many elements: the wells gathered once, by their x, as the table stands.
class WlOpposite {
 public:
  WlOpposite();
  // Appends them to `out`, sorted, each once.
  void along(const cdouble& z1, const cdouble& z2, double lo, double hi, double reach,
             std::vector<double>& out) const;

 private:
  std::vector<std::pair<double, double>> wells_;  // centres, by x
};
// The solved discharges into the table (single precision, no discharge factor).
void WLSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// Equal heads of the multi-aquifer wells within the accuracy; reports the largest and the
// average error on the output channel. True without a message when there are none.
void WLITERCHK(LOGICAL& ok, double accuracy);

}  // namespace core
