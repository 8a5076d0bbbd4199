/*
 * Appends curvilinear strings to the family's tables, removes the last one and reads stored values
 * back. LFCUSETSTR opens a string and fixes where its elements, data points, control points and
 * pools begin, each right behind those of the string before. LFCUGENERATEELEM then turns polyline
 * segments into linked elements with geometry and length, and LFCUSETSTRENGTHFLAGS reserves pools
 * by DOF and decides which strengths are unknown. These steps act on the highest string number, so
 * a string has to be complete before the next is opened.
 */
#include "core/curel/cusetup.h"

#include <cmath>
#include <string>

#include "core/aquifer/strings.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupools.h"
#include "core/curel/cuservices.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelcounter.h"

namespace core {

namespace {

void errorLine(const char* text) {
  OLINE(1) = text;
  IOLINES(3, 1);
}

constexpr char kAborted[] = "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED";

// Doublet type for walls, sink type from the drain of given total discharge on.
bool doubletType(int t) { return t == CUTYPE_LEAKY || t == CUTYPE_IMPERM; }
// Relies on the numeric order of the types: everything from CUTYPE_QDRAIN up counts as a sink, so
// a new type's number matters.
bool sinkType(int t) { return t >= CUTYPE_QDRAIN; }
bool headTypeAtTip(int t) { return t >= CUTYPE_LDIS && t <= CUTYPE_MRES; }

double distance(const cdouble& a, const cdouble& b) { return std::abs(a - b); }

// A resistance sets a finite inflow at a free end, which the square-root end of a tip element
// cannot carry (its derivative there is 0 or unbounded): such strings end in straight elements.
bool tipEnds(int t) { return t != CUTYPE_RES && t != CUTYPE_MRES; }

}  // namespace

// Judged from the polyline and type alone, so it can be asked before the string exists.
bool cuLoneTip(int g, int t) {
  return tipEnds(t) && isTrue(LFSTROPEN(g)) && STRGETNSEGS(g) == 1 &&
         isTrue(STRGETLINEIN(STRGETFIRSTNODE(g)));
}

LOGICAL LFCUSETSTR(int g, int t, int l, double q) {
  if (t < CUTYPE_LEAKY || t > CUMAXTYPE || l < 1 || l > CUMAXLAYER) {
    errorLine(kAborted);
    return LFALSE;
  }
  if (t == CUTYPE_LDIS && !isTrue(LFSTROPEN(g))) {
    errorLine("+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++");
    return LFALSE;
  }
  const int n = CUGETNSTR() + 1;
  // The checks above and this claim on a slot come before any other table write, so a refusal
  // leaves nothing to undo.
  if (!isTrue(LFCUPUTNSTR(n))) {
    errorLine(kAborted);
    return LFALSE;
  }
  const int k = CUGETNSTRLT(l, t) + 1;
  CUPUTNSTRLT(l, t, k);
  CUPUTSTRLT(k, l, t, n);
  CUPUTSTRGEOM(n, g);
  CUPUTSTRTYPE(n, t);
  CUPUTSTRLAYER(n, l);
  CUPUTSTROPEN(n, LFSTROPEN(g));
  CUPUTQTOT(n, q);
  KeyText key;
  STRGETKEY(g, key);
  LFCUPUTSTRKEY(n, key, 32);
  CUPUTSTRKIND(n, 1, LF(doubletType(t)));
  CUPUTSTRKIND(n, 2, LF(sinkType(t)));
  CUPUTNNODE(n, 0);
  CUPUTNELT(n, 0);
  // Steps by the node count, not the element count, because the end node needs a slot too. A first
  // string of 3 elements uses nodes 1 to 4, and the next one starts at 5.
  CUPUTFIRSTELT(n, n == 1 ? 1 : CUGETFIRSTELT(n - 1) + CUGETNNODE(n - 1));
  // The pool starts are noted before the string takes any pool space; LFCUDELSTR cuts the pools
  // back to just below them.
  CUPUTSTRRPTR(n, CUGETNREAL() + 1);
  CUPUTSTRCPTR(n, CUGETNCOMPLEX() + 1);
  CUPUTNBC(n, 0);
  CUPUTFIRSTBC(n, n == 1 ? 1 : CUGETFIRSTBC(n - 1) + CUGETNBC(n - 1));
  CUPUTNCP(n, 0);
  CUPUTFIRSTCP(n, n == 1 ? 1 : CUGETFIRSTCP(n - 1) + CUGETNCP(n - 1));
  return LTRUE;
}

LOGICAL LFCUGENERATEELEM(int d, double f) {
  ADVANCEMODELCOUNTER();
  const int n = CUGETNSTR();
  if (n < 1) return LTRUE;
  const int g = CUGETSTRGEOM(n);
  const int nseg = STRGETNSEGS(g);
  const bool open = isTrue(LFCUSTROPEN(n));
  const int first = CUGETFIRSTELT(n);
  const int type = CUGETSTRTYPE(n);
  // A lone tip segment has no neighbour at its inner end: it is built as a straight element.
  const bool lone = cuLoneTip(g, type);
  for (int s = 1; s <= nseg; ++s) {
    const int i = STRGETFIRSTNODE(g) + s - 1;
    const LOGICAL straight = lone ? LTRUE : LFSTRSTRAIGHT(i);
    cdouble z1, z2, tip;
    STRGETNODE(z1, i);
    STRGETNODE(z2, i + 1);
    STRGETTIP(tip, i);
    const bool lineIn = isTrue(STRGETLINEIN(i));
    // A curved segment made straight keeps its arc point on the chord's line: beyond an end,
    // the segment doubles back on itself.
    if (!lineIn && isTrue(straight)) {
      cdouble Z;
      CMAPLOC(Z, tip, z1, z2);
      // An arc point must project between the ends, at -1 and 1 in Z: for a chord from 0 to 10, a
      // point at 5 gives 0 and passes, one at 12 gives 1.4 and is refused. The negated test also
      // refuses a Z that is not a number.
      if (!(std::fabs(Z.real()) < 1.0)) {
        errorLine("+++A SEGMENT OF THE STRING FOLDS BACK: ITS ARC POINT LIES BEYOND AN END+++");
        errorLine(kAborted);
        return LFALSE;
      }
    }
    const int e = first + CUGETNELT(n);
    // Tests e + 1 because the element also stores its end node.
    if (e + 1 > CUMAXNODE) {
      errorLine(CUALLOCERROR);
      errorLine(kAborted);
      return LFALSE;
    }
    const bool hasNodes = CUGETNNODE(n) > 0;
    // Links are kept per node: the previous entry is the element ending there, the next entry the
    // one starting there, and 0 means none.
    CUPUTELTPREV(e, hasNodes ? e - 1 : 0);
    CUPUTELTPREV(e + 1, e);
    CUPUTELTNEXT(e, e);
    CUPUTELTNEXT(e + 1, 0);
    // The ring is closed again on every pass. The next segment overwrites the forward link at e +
    // 1, so only the last segment's closure remains.
    if (!open) {
      CUPUTELTPREV(first, e);
      CUPUTELTNEXT(e + 1, first);
    }
    CUPUTISTRING(e, n);
    CUPUTSTRAIGHT(e, straight);
    // Only the first segment stores its start node; later ones begin at the node already stored as
    // the previous end. The string ends up with one node more than elements.
    if (!hasNodes) {
      CUPUTNODEZ(e, z1);
      CUPUTNNODE(n, 1);
    }
    CUPUTARCZ(e, tip);
    CUPUTNELT(n, CUGETNELT(n) + 1);
    CUPUTNODEZ(e + 1, z2);
    CUPUTNNODE(n, CUGETNNODE(n) + 1);
    // Only the ends of an open string take the square-root tip formulas.
    if (lineIn && open && !lone && (s == 1 || s == nseg) && tipEnds(type)) {
      CUGEOMTIP(e);
    } else if (!isTrue(CUGEOMCURVE(e))) {
      errorLine(kAborted);
      return LFALSE;
    }
    CUPUTDOF(e, d);
    CUPUTOVERSPEC(e, f);
    // Needs the geometry set above, since the walk along a curved element samples points through
    // it.
    CUPUTARCLEN(e, isTrue(LFCUSTRAIGHT(e)) ? distance(z2, CUGETNODEZ(e)) : cuArcWalk(e, z2));
  }
  return LTRUE;
}

double cuArcWalk(int e, const cdouble& P) {
  cdouble previous = CUGETNODEZ(e);
  double length = 0.0;
  cdouble t = -0.99;
  cdouble sample = CUPOINTAT(t, e);
  // P lies before the first sample if it is no farther from the start than that sample is.
  if (distance(P, previous) <= distance(sample, previous)) return distance(P, previous);
  for (int samples = 1;; ++samples) {
    length += distance(sample, previous);
    previous = sample;
    if (t.real() >= 1.0 || samples >= 200) return length;
    t = t.real() + 0.01;
    sample = CUPOINTAT(t, e);
    // Sums chords until P is nearer to the last sample than the next sample is, then adds the
    // remaining piece. With samples 0.1 apart and P at 0.25, that is 0.1 + 0.1 + 0.05.
    if (!(distance(P, previous) > distance(sample, previous)))
      return length + distance(P, previous);
  }
}

LOGICAL LFCUSETELEMENT(int k, int d, double f) {
  const int n = CUGETNSTR();
  if (n < 1 || k < 1 || k > CUGETNELT(n)) {
    errorLine("ELEMENT NUMBER OUT OF RANGE; INPUT OF THE CURVILINEAR ELEMENT IS ABORTED");
    return LFALSE;
  }
  const int e = CUGETFIRSTELT(n) + k - 1;
  // Replaces the values given to LFCUGENERATEELEM. It has to happen before LFCUSETSTRENGTHFLAGS,
  // which reserves pools from the DOF.
  CUPUTDOF(e, d);
  CUPUTOVERSPEC(e, f);
  return LTRUE;
}

LOGICAL LFCUSETSTRENGTHFLAGS() {
  const int n = CUGETNSTR();
  if (n < 1) return LFALSE;
  const int first = CUGETFIRSTELT(n), nelt = CUGETNELT(n), nnode = CUGETNNODE(n);
  for (int e = first; e < first + nelt; ++e) {
    int dof = CUGETDOF(e);
    const LOGICAL ok = isTrue(LFCUTIP(e)) ? LFCUSETDOFTIP(e, dof) : LFCUSETDOF(e, dof);
    if (!isTrue(ok)) {
      errorLine(kAborted);
      return LFALSE;
    }
  }
  const int type = CUGETSTRTYPE(n);
  const bool open = isTrue(LFCUSTROPEN(n));
  for (int j = 1; j <= nnode; ++j) {
    const int node = first + j - 1;
    bool free1 = true, free2 = true;
    if (type == CUTYPE_GIVEN) {
      free1 = free2 = false;
    } else if (j == 1 && open) {
      // At either end of an open string the first parameter is held at zero. The second is free
      // unless the end is a tip element of a type from CUTYPE_LDIS to CUTYPE_MRES.
      free1 = false;
      free2 = !(isTrue(LFCUTIP(first)) && headTypeAtTip(type));
    } else if (j == 1) {
      free1 = type <= CUTYPE_CRACK;
    } else if (j == nnode && open) {
      free1 = false;
      free2 = !(isTrue(LFCUTIP(first + nelt - 1)) && headTypeAtTip(type));
    } else if (j == nnode) {
      // The last node of a closed string is its first node again; freeing it would count the same
      // unknowns twice.
      free1 = free2 = false;
    }
    CUPUTNODEFREE(1, node, LF(free1));
    CUPUTNODEFREE(2, node, LF(free2));
    CUPUTSTRENGTH(1, node, 0.0);
    CUPUTSTRENGTH(2, node, 0.0);
    // Clears up to CUMAXDOF rather than the DOF, because the slot may hold coefficients of a
    // removed string.
    for (int k = 1; k <= CUMAXDOF; ++k) CUPUTCHEB(k, node, 0.0);
  }
  // For CUTYPE_QDRAIN and CUTYPE_GIVEN the total discharge stays as entered; the other sink types
  // solve for it.
  CUPUTSTRFREEQ(n, LF(isTrue(LFCUSTRKIND(n, 2)) && type != CUTYPE_QDRAIN && type != CUTYPE_GIVEN));
  // Never beyond the string: a total term on another string's element would be read there.
  CUPUTIQELT(n, isTrue(LFCUTIP(first)) && nelt > 1 ? first + 1 : first);
  return LTRUE;
}

void LFCUDELSTR() {
  ADVANCEMODELCOUNTER();
  const int n = CUGETNSTR();
  if (n < 1) {
    LFCUPUTNSTR(0);
    return;
  }
  // Only the last string can go, because its pool space lies at the end. Element and point ranges
  // need no cutting back: LFCUSETSTR derives them from the string before.
  LFCUPUTNREAL(CUGETSTRRPTR(n) - 1);
  LFCUPUTNCOMPLEX(CUGETSTRCPTR(n) - 1);
  LFCUPUTNSTR(n - 1);
  const int l = CUGETSTRLAYER(n), t = CUGETSTRTYPE(n);
  CUPUTNSTRLT(l, t, CUGETNSTRLT(l, t) - 1);
}

void CUSENDNUMSTR(int& n) { n = CUGETNSTR(); }

void CUSENDSTR(int n, int& g, int& t, int& l, double& q, int& nbc, int& ncp) {
  g = CUGETSTRGEOM(n);
  t = CUGETSTRTYPE(n);
  l = CUGETSTRLAYER(n);
  q = CUGETQTOT(n);
  nbc = CUGETNBC(n);
  ncp = CUGETNCP(n);
}

void CUSENDELEMENT(int n, int k, int& d, double& f) {
  // k counts from 1, so with first element 5, k = 3 reads element 7.
  const int e = CUGETFIRSTELT(n) + k - 1;
  d = CUGETDOF(e);
  f = CUGETOVERSPEC(e);
}

void CUSENDBC(int n, int k, cdouble& z, double& res1, double& res2, double& width,
              double& porosity, double& trans, double& q, double& head, double& sephead) {
  const int b = CUGETFIRSTBC(n) + k - 1;
  z = CUGETBCZ(b);
  const CuBcValues v = cuBcValues(b);
  res1 = v.res1;
  res2 = v.res2;
  width = v.width;
  porosity = v.porosity;
  trans = v.trans;
  q = v.q;
  head = v.head;
  sephead = v.sephead;
}

}  // namespace core
