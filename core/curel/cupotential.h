// Complex potential of curvilinear elements: the end-point-regularised logarithm, the tip root
// and tip logarithm, the nodal bases of curved and tip elements, the unit columns of the solver
// (nodal strength, total discharge, Chebyshev order) and the element potentials of the present
// strengths, and the family's potential at a point.
//
// Every raw value g ends as g/(2 pi), times -i for a string of doublet type. Curved elements use
// the far-field series beyond |BIGZ| = 1.3, tip elements beyond |2 CHI - 1| = 3.5 (the switch
// values themselves use the near field).
//
// The logarithm and the tip logarithm keep one-entry caches keyed by the exact point, the element
// and the model counter; the element potentials of the present strengths and the curved bases
// evaluate the kept copies of their blocks (core/curel/cukept.h). The routines are not
// re-entrant.
#pragma once

#include <cstdint>

#include "core/curel/cudata.h"
#include "core/numerics/cmap.h"
#include "core/shell/modelcounter.h"
#include "core/shell/text.h"

namespace core {

inline constexpr double CUINV2PI = 0.15915494309189535;
inline constexpr double CUFARRADIUS = 1.3;  // curved elements: far field beyond |BIGZ|
inline constexpr double CUTIPSWITCH = 3.5;  // tip elements: far field beyond |2 CHI - 1|

// log((BIGZ - 1)/(BIGZ + 1)) of curved element i with its cut moved onto the element. Within the
// node zone (at most 1e-4) of BIGZ = -1 (start flag) or +1 (end flag) the modulus of
// log(z - node) is taken out and its angle kept; on the node itself, or where a tip element ends
// or starts there, the node value with the tip terms.
void CULOGZ(cdouble& value, int i, const cdouble& LAMBDA, const cdouble& BIGZ, LOGICAL& start,
            LOGICAL& end);
// log((BIGZ - 1)/(BIGZ + 1)) of curved element i with its cut moved onto the element, node zones
// left aside.
cdouble cuCurvedLog(int i, const cdouble& LAMBDA, const cdouble& BIGZ);
// Whether curved element i, in the zone of its start (or end) node, keeps its own logarithm's
// part that vanishes at the node as CULOGZ gives it: every node but one beside a tip element,
// where the near form takes the whole logarithm less the node's own share itself.
bool cuZoneKeepsOwnLog(int i, LOGICAL start, LOGICAL end);
// Whether z lies in the zone of the start node of element i, as CULOGZ tells it (CUTIPLOG for
// a tip element whose start node is its inner node; never for one that starts at its tip).
bool cuInStartZone(const cdouble& z, int i);
// Radius in metres of the node zone of node n, where its elements take their node values: the
// least of the zones they would take alone (CUNODETOL of half the chord of a curved element, of
// the chord of a tip element), a hair inside it. Every element at a joint so drops the singular
// logarithm it shares with its neighbour at the same distance, and the two cancel on both sides.
double cuNodeZone(int n);
// The node zone of node n in the local coordinate of element e (BIGZ or CHI).
double cuNodeZoneLocal(int n, int e);
// CHI of tip element e at z: 0 at its tip, 1 at its inner node.
cdouble CUTIPCHI(const cdouble& z, int e);
// Root of CHI: the principal one on the element's line strip, else the one with Im > 0.
cdouble CUTIPROOT(const cdouble& CHI, int e);
// log((s - 1)/(s + 1)) of the root s of CHI near CHI = 1, formed as log((CHI - 1)/(s + 1)^2):
// s - 1 loses its digits there, and is 0 a rounding away from the node.
cdouble cuTipZoneLog(const cdouble& chi, const cdouble& s);
// log((s - 1)/(s + 1)) of the tip root s, or the inner-node value within the node zone (at most
// 1e-4) of CHI = 1 (node flag; the near forms use the node value on the node alone); the second
// flag is always false.
cdouble CUTIPLOG(const cdouble& CHI, int e, LOGICAL& second, LOGICAL& node);
// The tip coordinate and its root and logarithm under the names the check prints them by.
inline cdouble CUCHITIP(const cdouble& z, int e) { return CUTIPCHI(z, e); }
inline cdouble CUCHISQRT(const cdouble& CHI, int e) { return CUTIPROOT(CHI, e); }
inline cdouble CUCHILOG(const cdouble& CHI, int e) {
  LOGICAL second = LFALSE, node = LFALSE;
  return CUTIPLOG(CHI, e, second, node);
}

// Bases of kind m (1 value, 2 derivative along the string): curved element F (start node) and
// G (end node); tip element F (tip node, kind 2 only: kind 1 stops the program) and G (inner
// node).
void PFCUBF(cdouble& omega, const cdouble& z, int i, int m);
void PFCUBG(cdouble& omega, const cdouble& z, int i, int m);
void PFTPBF(cdouble& omega, const cdouble& z, int i, int m);
void PFTPBG(cdouble& omega, const cdouble& z, int i, int m);

// Unit nodal strength of kind m at node p, or (total true) the unit total discharge carried by
// element p.
void CUPOTNODE(cdouble& omega, const cdouble& z, int p, int m, LOGICAL total);
// Unit total discharge at the start node of element i: a point sink plus basis F of kind m.
void CUPOTQTOT(cdouble& omega, const cdouble& z, int i, int m);
// Unit Chebyshev coefficient of order k of element i.
void CUPOTCHEB(cdouble& omega, const cdouble& z, int i, int k);
void CUPOTCHEBCU(cdouble& omega, const cdouble& z, int i, int k);
void CUPOTCHEBTP(cdouble& omega, const cdouble& z, int i, int k);
// Element i with its present strength (its total blocks).
void CUPOTCURVE(cdouble& omega, const cdouble& z, int i);
void CUPOTTIP(cdouble& omega, const cdouble& z, int i);

// One-entry cache of a value and two flags at a point of an element: a hit needs the same point
// (both parts exactly), element and model counter.
struct CuPointCache {
  std::uint64_t counter = 0;
  int element = 0;
  cdouble point;
  cdouble value;
  LOGICAL flag1 = LFALSE, flag2 = LFALSE;
  bool hit(const cdouble& p, int e) const {
    return element != 0 && e == element && counter == MODELCOUNTER() &&
           p.real() == point.real() && p.imag() == point.imag();
  }
  void store(const cdouble& p, int e, const cdouble& v, LOGICAL f1, LOGICAL f2) {
    counter = MODELCOUNTER();
    element = e;
    point = p;
    value = v;
    flag1 = f1;
    flag2 = f2;
  }
};

// Coefficients of one curved-element form (real set or near block r, regular polynomial c,
// series d) and of one tip form (root polynomial, regular polynomial, series), fetched into work
// vectors; shared with the discharge functions. k = 0 selects the element's total blocks.
inline constexpr int CUWORK = 100;
struct CuCurvedSets {
  double r[CUWORK];
  cdouble c[CUWORK], d[CUWORK];
  int nr = 0, nc = 0, nd = 0;
};
struct CuTipSets {
  double root[CUWORK], reg[CUWORK], far[CUWORK];
  int nroot = 0, nreg = 0, nfar = 0;
};
void cuBasisSets(int i, bool basisF, int m, CuCurvedSets& sets);
void cuCurvedBlocks(int i, int k, CuCurvedSets& sets);
void cuTipTable(int table, CuTipSets& sets);  // 0 tip node, 1 inner kind 1, 2 inner kind 2
void cuTipBlocks(int i, int k, CuTipSets& sets);
// BIGZ of z for element i; whether element i belongs to a string of doublet type.
cdouble cuBigZ(const cdouble& z, int i);
bool cuDoublet(int i);
// The element across the inner node of tip element e (0 for none).
int cuTipNeighbour(int e);
// The inner node of tip element e.
int cuTipInner(int e);
// Whether the inner node of tip element e joins another tip element: a string of two tip
// elements, whose inner-node terms each element then carries whole.
bool cuTipJoinsTip(int e);

// The family's sum in a layer of element terms element(z, e) and total-discharge terms
// Q unit(z, IQELT): the given part (type 7 elements, totals of types 5 and 7), the dependent
// part (other elements, totals of types 6, 8, 9, 10), or the superblock whole: first the end tip
// elements (of open strings only, or of every string) and the totals of sink strings, then the
// other elements.
enum class CuPart { Given, Dependent, SuperblockOpenTips, SuperblockAllTips };
template <class Element, class Unit>
cdouble cuFamilySum(int layer, const cdouble& z, CuPart part, Element element, Unit unit) {
  cdouble sum = 0.0;
  const bool superblock = part == CuPart::SuperblockOpenTips || part == CuPart::SuperblockAllTips;
  for (int s = 1; s <= CUGETNSTR(); ++s) {
    if (CUGETSTRLAYER(s) != layer) continue;
    const int type = CUGETSTRTYPE(s), f = CUGETFIRSTELT(s), last = f + CUGETNELT(s) - 1;
    bool total;
    if (superblock) {
      if (part == CuPart::SuperblockAllTips || isTrue(LFCUSTROPEN(s))) {
        if (last >= f && isTrue(LFCUTIP(f))) sum += element(z, f);
        if (last > f && isTrue(LFCUTIP(last))) sum += element(z, last);
      }
      total = isTrue(LFCUSTRKIND(s, 2));
    } else {
      if ((type == CUTYPE_GIVEN) == (part == CuPart::Given))
        for (int e = f; e <= last; ++e) sum += element(z, e);
      total = part == CuPart::Given ? type == CUTYPE_QDRAIN || type == CUTYPE_GIVEN
                                    : type == CUTYPE_HEAD || type >= CUTYPE_LDIS;
    }
    if (total) sum += CUGETQTOT(s) * unit(z, CUGETIQELT(s));
  }
  if (superblock)
    for (int s = 1; s <= CUGETNSTR(); ++s) {
      if (CUGETSTRLAYER(s) != layer) continue;
      const int f = CUGETFIRSTELT(s);
      for (int e = f; e < f + CUGETNELT(s); ++e)
        if (!isTrue(LFCUTIP(e))) sum += element(z, e);
    }
  return sum;
}

// The family's potential in a layer: the part of given strength (type 7 strings, total
// discharges of types 5 and 7), the part solved for, and with superblocks the whole (box unused).
cdouble CUOMEGAGIVEN(int layer, const cdouble& z);
cdouble CUOMEGADEP(int layer, const cdouble& z);
cdouble CUOMEGASB(int box, int layer, const cdouble& z);

}  // namespace core
