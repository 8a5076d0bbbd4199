// Property polygons: adding polygons and data points, preparing the tables (separating
// boundaries, nesting, property assignment), the potential constants of nested polygons, the
// properties on both sides of a boundary segment, automatic line doublets and the resets.
//
// The constant of a polygon is the jump of the discharge potential of the layer's reference head
// from its parent's properties (the layer's for a polygon without a parent) to its own, so that
// the constants of all polygons containing a point add up to the jump from the infinite aquifer
// to the innermost polygon, and the head is continuous across each polygon's side at the
// reference head.
#pragma once

#include <functional>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

// GUI entries.
void AQRESETGUI();
// Appends a property polygon; the new NAQPOLY, or 0 when 300 are stored already (refused with
// the family's limit message).
int AQADDPOLY(int layer, int bnPoly);
// Appends a data point of the kind (1 k, 2 H, 3 base, 4 porosity) to the layer's list; a kind
// outside 1..4 is stored without entering a list. Refused with a message: a layer outside 1..6,
// a conductivity or thickness of 0 or less, a 4001st data point.
void AQADDDATA(int kind, int layer, int poly, double value, const cdouble& z);
// Separating boundaries, data points per polygon, the nesting tree marked stale, automatic doublets;
// false (with the three-line report when entered or lowerCase) on a negative separating boundary.
LOGICAL AQPREPARE(LOGICAL entered, LOGICAL lowerCase);
LOGICAL AQSETCHANGED(LOGICAL flag);
LOGICAL LFAQCHANGED();
int AQGETNDATA();
void AQGETDATA(int& kind, int& layer, int& bnPoly, int d, double& value, cdouble& z);
int AQGETDATALAYER(int d);
int AQGETDATABNPOLY(int d);
int AQMAXDATA();
int AQMAXPOLY();

// Core entries.
// AQPREPARE after shifting the bases of the layers in use so that the lowest equals sysBase
// (when sysFlag); error tells whether a negative separating boundary stopped it.
void AQCHECKSEP(LOGICAL sysFlag, double sysBase, LOGICAL& error, LOGICAL entered,
                LOGICAL lowerCase);
// The nesting tree of the property polygons and their properties. AQPREPARE only marks it stale;
// aqEnsureTree builds it when stale, and every reader of the tree (AQPROPERTIES, AQSETCONST,
// AQSIDEPROPS, the solution file) calls it first, so that a model entered one polygon at a time
// builds it once.
void AQBUILDTREE();
void aqEnsureTree();
void AQSETCONST();
void AQCLEARCONST();
LOGICAL LFAQCONSTACTIVE();
// The constants of the layer's polygons containing z, as (sum, 0); 0 when the constants are off.
void AQOMEGA(cdouble& omega, int layer, const cdouble& z);
// Properties left (+) and right (-) of the segment z1 -> z2 of the layer's property polygons.
void AQSIDEPROPS(int layer, const cdouble& z1, const cdouble& z2, LOGICAL& none, double& kPlus,
                 double& hPlus, double& bPlus, double& kMinus, double& hMinus, double& bMinus,
                 double& constSum, double& constJump);
void AQMAKEDOUBLETS(int order, int overspec);
// Before a solve: the automatic doublets made again where the elements they are graded towards
// (core/aquifer/aqgrade.h) have changed since they were made, unless the doublets have (other
// than by a failed solve putting back those it replaced). beforeRemaking, when given, runs just
// before they are made again.
void aqRegradeDoublets(const std::function<void()>& beforeRemaking = {});
void AQRESET();
int AQFINDPOLY(int bnPoly);
LOGICAL LFAQNOPOLY();

}  // namespace core
