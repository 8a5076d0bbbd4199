// Point-in-polygon, polygon-in-polygon and crossing tests on the polygon store.
//
// The tests work in the local coordinate Z = CMAPLOC(z; z1, z2) of a side z1 -> z2, which runs
// from -1 to +1; Im Z > 0 is left of the side, so inside a counter-clockwise polygon. Tolerances
// are in local units (a fraction of half a side length).
#pragma once

#include <string>
#include <string_view>

#include "core/numerics/cmap.h"
#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

// z inside or on polygon p: box pre-test, all-left shortcut, node tolerance t, winding sum.
LOGICAL LFBNINPOLY(const cdouble& z, int p, double t);
// While one lives, LFBNINPOLY keeps each polygon's box and longest side from its first test
// instead of reading every node again at each point: for a pass of many points (the condition
// check) during which no polygon changes. Scopes nest.
class BnKeepShapes {
 public:
  BnKeepShapes();
  ~BnKeepShapes();
  BnKeepShapes(const BnKeepShapes&) = delete;
  BnKeepShapes& operator=(const BnKeepShapes&) = delete;
};
// z outside p by more than a margin of 10 t.
LOGICAL LFBNOUTPOLY(const cdouble& z, int p, double t);
// True when z lies on the outline of polygon p: within t (local units of a side) of a side.
bool bnOnOutline(const cdouble& z, int p, double t);
// z inside the closed list v[0..n).
LOGICAL LFBNINLIST(const cdouble& z, int n, const cdouble* v);
LOGICAL LFBNINLISTR4(const cfloat& z, int n, const cfloat* v);
// Polygon a inside polygon b; crossed is set when a side of a crosses a side of b.
LOGICAL LFBNPOLYINPOLY(int a, int b, LOGICAL& crossed);
// Side a1 -> a2 of a boundary (a0 before a1, a3 after a2) crosses side k of polygon b; out is
// the crossing point where one is found.
LOGICAL LFBNSIDECROSS(const cdouble& a1, const cdouble& a2, const cdouble& a0, const cdouble& a3,
                      int k, int b, cdouble& out);
// Segment p-q properly crosses segment r-s; out is the crossing point (0 when none).
LOGICAL BNSEGINTERSECT(const cdouble& p, const cdouble& q, const cdouble& r, const cdouble& s,
                       cdouble& out);

// LFBNSIDECROSS with a crossing at the end node of side k accepted and judged like one at its
// start node (the nodes before and after that end node as neighbours); used by BNINTERSECT.
LOGICAL bnSideCrossEnds(const cdouble& a1, const cdouble& a2, const cdouble& a0,
                        const cdouble& a3, int k, int b, cdouble& out);

// What keeps the outline v[0..n), closed from its last node to its first, from being a polygon,
// with the one snapping length tol (core/aquifer/aqsnap.h): a side shorter than tol (at its
// start), two sides that are not neighbours crossing (as BNSEGINTERSECT finds it; at the first
// crossing in side order), or a node within tol of a side that does not end at it (a node on its
// own side, a figure-8 through one node; at that node). Tested in that order.
enum class OutlineFault { None, ShortSide, Crosses, Touches };
OutlineFault bnOutlineFault(const cdouble* v, int n, double tol, cdouble& at);
// The snapping length an outline is entered with: the model's, or the outline's own where larger.
double bnOutlineTolerance(const cdouble* v, int n);
// The outline v[0..n) cannot be a polygon (bnOutlineFault with bnOutlineTolerance); at is the
// place. The window's polygon tool and POLYGON INPUT refuse it so.
LOGICAL BNCROSSESITSELF(const cdouble* v, int n, cdouble& at);
// The refusal of such an outline, one line, naming the fault the last BNCROSSESITSELF found at
// at (a crossing for another place): "+++POLYGON <key> CROSSES ITSELF AT x y; NOT STORED+++",
// "... TOUCHES ITSELF AT x y; ..." or "... HAS A SIDE SHORTER THAN t AT x y; ..." (without a key:
// "+++THE POLYGON ...").
std::string BNCROSSESITSELFTEXT(std::string_view key, const cdouble& at);

// An outline the area kernels cannot take: two successive vertices of v[0..n) (the last
// followed by the first) closer than kOutlineSpacing times the outline's extent (the larger side
// of its bounding box), or an extent that reaches the coordinate bound. Single-precision kernels
// give no number from about 1e-8 of the extent down.
inline constexpr double kOutlineSpacing = 1e-6;
bool crampedOutline(const cdouble* v, int n);

}  // namespace core
