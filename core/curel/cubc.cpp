#include "core/curel/cubc.h"

#include <algorithm>
#include <cmath>

#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/curel/cusetup.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

constexpr char kAborted[] = "INPUT OF THIS CURVILINEAR ELEMENT IS ABORTED";
constexpr char kBadValues[] = "+++ILLEGAL OR MISSING BOUNDARY CONDITIONS IN CURVILINEAR ELEMENT+++";
constexpr int kMaxPerElement = 100;  // control points of one element
constexpr int kWalkSamples = 200;    // samples of an element's arc walk, steps of 0.01
constexpr double kSnap = 10.0 * CUNODETOL;  // snap distance per unit of chord

void errorLine(const char* text) { writeLines(3, {text}); }

double distance(const cdouble& a, const cdouble& b) { return std::abs(a - b); }

// Sum of the arc lengths of string n's elements before element e.
double arcBefore(int n, int e) {
  double sum = 0.0;
  for (int j = CUGETFIRSTELT(n); j < e; ++j) sum += CUGETARCLEN(j);
  return sum;
}

double snapDistance(int e) { return kSnap * CUGETSTRAIGHTLEN(e); }

void putControlValues(int c, const CuBcValues& v) {
  CUPUTCPRES(c, 1, v.res1);
  CUPUTCPRES(c, 2, v.res2);
  CUPUTCPWIDTH(c, v.width);
  CUPUTCPPOROS(c, v.porosity);
  CUPUTCPTRANS(c, v.trans);
  CUPUTCPQ(c, v.q);
  CUPUTCPHEAD(c, v.head);
  CUPUTCPSEPHEAD(c, v.sephead);
}

CuBcValues blend(const CuBcValues& a, double wa, const CuBcValues& b, double wb) {
  return {wa * a.res1 + wb * b.res1,   wa * a.res2 + wb * b.res2, wa * a.width + wb * b.width,
          wa * a.porosity + wb * b.porosity, wa * a.trans + wb * b.trans, wa * a.q + wb * b.q,
          wa * a.head + wb * b.head,   wa * a.sephead + wb * b.sephead};
}


// Appends a control point to string n; false after the abort line when it cannot be stored.
bool storeControlPoint(int n, const cdouble& z, int e, double arc) {
  const int count = CUGETNCP(n) + 1;
  const int c = CUGETFIRSTCP(n) + count - 1;
  if (!isTrue(CUPUTCPZ(c, z))) {
    errorLine(kAborted);
    return false;
  }
  CUPUTNCP(n, count);
  CUPUTCPELT(c, e);
  CUPUTCPARC(c, arc);
  CUINTERPBC(n, c);
  return true;
}

// Control points of a given-discharge string: a node point at every element's start (not at
// the first node of an open string), then one at its arc point.
bool givenControlPoints(int n) {
  const int first = CUGETFIRSTELT(n), nelt = CUGETNELT(n);
  const bool open = isTrue(LFCUSTROPEN(n));
  for (int e = first; e < first + nelt; ++e) {
    if (!(open && e == first) && !isTrue(LFCUADDCON(CUGETNODEZ(e), e))) return false;
    cdouble arcPoint = CUGETARCZ(e);
    CUNEARPT(arcPoint, CUGETARCZ(e), e);
    if (!isTrue(LFCUADDCON(arcPoint, e))) return false;
  }
  return true;
}

// Nodal strengths and total discharge of a given-discharge string from the discharges of its
// control points: along every element the strength's derivative at the arc control point is
// minus the discharge there. Answers the total discharge.
double marchGiven(int n) {
  const int first = CUGETFIRSTELT(n), nelt = CUGETNELT(n), firstCp = CUGETFIRSTCP(n);
  const bool open = isTrue(LFCUSTROPEN(n));
  auto q = [](int c) { return CUGETCPQ(c); };
  auto S = [](int m, int j) { return CUGETSTRENGTH(m, j); };
  auto put = [](int m, int j, double v) { CUPUTSTRENGTH(m, j, v); };
  int c = firstCp;  // next control point not yet taken
  double Q = 0.0;
  for (int k = 1; k <= nelt; ++k) {
    const int e = first + k - 1, a = e, b = e + 1;
    const bool tip = isTrue(LFCUTIP(e));
    if (k == 1) {
      put(1, a, 0.0);
      if (!open) put(2, a, -q(c++));
      else if (tip) put(2, a, 0.0);
    } else {
      ++c;  // the node point of a, taken for S2(a) with the previous element
    }
    const int arc = c++;
    if (k == 1 && open && !tip) put(2, a, -q(arc));
    const cdouble z = CUGETCPZ(arc);
    const double A = CUSTRNODEDER(z, e, a, 1), B = CUSTRNODEDER(z, e, a, 2);
    const double C = CUSTRNODEDER(z, e, b, 1), E = CUSTRNODEDER(z, e, b, 2);
    auto balanceS1b = [&] { return (-q(arc) - A * S(1, a) - B * S(2, a) - E * S(2, b)) / C; };
    // A tip element takes the discharge of its arc point times its length (its strength changes
    // by that amount along it, as a curved element's does for a linear discharge); its tip
    // coefficient, left free for this, meets the discharge at the arc point.
    const double tipTotal = q(arc) * CUGETARCLEN(e);
    if (k < nelt) {
      put(2, b, -q(c));
      put(1, b, tip ? S(1, a) - tipTotal : balanceS1b());
      if (tip && open && k == 1) put(2, a, (-q(arc) - C * S(1, b) - E * S(2, b)) / B);
    } else if (nelt == 1) {
      // One element: its end derivative from the next point of a ring (back at the start), the
      // arc point of an open string, 0 at a free tip.
      put(2, b, !open ? -q(firstCp) : tip ? 0.0 : -q(arc));
      put(1, b, balanceS1b());
    } else if (open && !tip) {
      put(2, b, -q(arc));
      Q = -balanceS1b();
      put(1, b, 0.0);
    } else {
      put(1, b, 0.0);
      put(2, b, open ? 0.0 : -q(firstCp));
      Q = (tip ? tipTotal : (-q(arc) - B * S(2, a) - E * S(2, b)) / A) - S(1, a);
      if (tip && open) put(2, b, (-q(arc) - A * tipTotal - B * S(2, a)) / E);
    }
  }
  if (nelt == 1) {  // open or a ring, its total is the strength it gains along it
    Q = -S(1, first + 1);
    put(1, first + 1, 0.0);
  } else {
    for (int j = CUGETIQELT(n) + 1; j <= first + nelt - 1; ++j) put(1, j, S(1, j) + Q);
  }
  return Q;
}

}  // namespace

// Point of element e at parameter t: on the chord for a tip element.
cdouble cuElementPoint(int e, double t) {
  if (isTrue(LFCUTIP(e))) {
    cdouble z;
    CMAPGLOB(z, t, CUGETNODEZ(e), CUGETNODEZ(e + 1));
    return z;
  }
  cdouble p = t;
  return CUPOINTAT(p, e);
}

// Real parameter of z on element e (unclamped): the chord coordinate of a tip element, else
// LAMBDA.
double cuElementParameter(const cdouble& z, int e) {
  if (isTrue(LFCUTIP(e))) {
    cdouble Z;
    CMAPLOC(Z, z, CUGETNODEZ(e), CUGETNODEZ(e + 1));
    return Z.real();
  }
  return CULAMBDA(cuBigZ(z, e), e).real();
}

LOGICAL CUSTRPOS(int n, cdouble& z, int& e, double& arc) {
  const int first = CUGETFIRSTELT(n), nelt = CUGETNELT(n);
  if (nelt < 1) {
    errorLine(kAborted);
    return LFALSE;
  }
  int best = 0;
  cdouble point;
  double bestDistance = 0.0;
  for (int j = first; j < first + nelt; ++j) {
    double t = std::clamp(cuElementParameter(z, j), -1.0, 1.0);
    const double snap = snapDistance(j);
    if (distance(z, CUGETNODEZ(j)) <= snap) t = -1.0;
    if (distance(z, CUGETNODEZ(j + 1)) <= snap) t = 1.0;
    const cdouble candidate = cuElementPoint(j, t);
    const double d = distance(z, candidate);
    if (best == 0 || d < bestDistance) {
      best = j;
      point = candidate;
      bestDistance = d;
    }
  }
  if (best < first + nelt - 1 && distance(z, CUGETNODEZ(best + 1)) <= snapDistance(best)) {
    ++best;
    point = CUGETNODEZ(best);
  }
  z = point;
  e = best;
  arc = arcBefore(n, best) + CUARCDIST(point, best);
  return LTRUE;
}

LOGICAL LFCUSETBC(cdouble& z, double res1, double res2, double width, double porosity,
                  double trans, double q, double head, double sephead) {
  const int n = CUGETNSTR();
  if (n < 1 || CUGETNELT(n) < 1) {
    errorLine(kAborted);
    return LFALSE;
  }
  const CuBcValues v{res1, res2, width, porosity, trans, q, head, sephead};
  if (!cuBcValuesUsable(CUGETSTRTYPE(n), v)) {
    errorLine(kBadValues);
    return LFALSE;
  }
  int e = 0;
  double arc = 0.0;
  CUSTRPOS(n, z, e, arc);
  const int count = CUGETNBC(n) + 1;
  const int b = CUGETFIRSTBC(n) + count - 1;
  if (!isTrue(CUPUTBCZ(b, z))) {
    errorLine(kAborted);
    return LFALSE;
  }
  CUPUTNBC(n, count);
  CUPUTBCELT(b, e);
  CUPUTBCARC(b, arc);
  CUPUTBCRES(b, 1, res1);
  CUPUTBCRES(b, 2, res2);
  CUPUTBCWIDTH(b, width);
  CUPUTBCPOROS(b, porosity);
  CUPUTBCTRANS(b, trans);
  CUPUTBCQ(b, q);
  CUPUTBCHEAD(b, head);
  CUPUTBCSEPHEAD(b, sephead);
  if (count > 1 && CUGETBCARC(b - 1) >= arc) {
    writeLines(3, {"+++CURVILINEAR ELEMENT BOUNDARY CONDITION, " + fmtI(count, 4) + ", IS IGNORED;",
                   "   THIS BOUNDARY CONDITION IS CLOSER TO THE START' OF THE STRING",
                   "   THAN A PREVIOUS BOUNDARY CONDITION FOR THIS STRING+++"});
    CUPUTNBC(n, count - 1);
  }
  return LTRUE;
}

LOGICAL LFCUREADBC(cdouble& z, double& res1, double& res2, double& width, double& porosity,
                   double& trans, double& q, double& head, double& sephead) {
  clearParamFlags();
  double xy[2] = {z.real(), z.imag()};
  GETDBLE2KEEP(xy, 1);
  z = cdouble(xy[0], xy[1]);
  res1 = res2 = width = porosity = trans = q = head = sephead = 0.0;
  // Tokens 3.. of a data line, indexed by type.
  static_assert(CUTYPE_LEAKY == 1 && CUTYPE_MRES == CUMAXTYPE);
  double* const fields[CUMAXTYPE + 1][5] = {
      {},
      {&res1, &width, &porosity},               // CUTYPE_LEAKY
      {&width},                                 // CUTYPE_IMPERM
      {&trans, &width, &porosity},              // CUTYPE_CRACK
      {&width},                                 // CUTYPE_DRAIN
      {&width},                                 // CUTYPE_QDRAIN
      {&head, &width},                          // CUTYPE_HEAD
      {&q, &width},                             // CUTYPE_GIVEN
      {&q, &width},                             // CUTYPE_LDIS
      {&res1, &head, &width},                   // CUTYPE_RES
      {&res1, &res2, &sephead, &head, &width}};  // CUTYPE_MRES
  const int type = CUGETSTRTYPE(CUGETNSTR());
  if (type >= CUTYPE_LEAKY && type <= CUMAXTYPE)
    for (int k = 0; k < 5 && fields[type][k] != nullptr; ++k) GETDBLE(*fields[type][k], k + 3);
  // Heads, discharges, resistances, transmissivities and widths beyond their bounds would
  // overflow the sums.
  refuseBeyond(head, kMaxLevel);
  refuseBeyond(sephead, kMaxLevel);
  refuseBeyond(q, kMaxStrength);
  refuseResistance(res1);
  refuseResistance(res2);
  refuseBeyond(trans, kMaxStrength);
  refuseBeyond(width, kMaxLevel);
  const ParserState& p = PARSERSTATE;
  if (!isTrue(p.LILLEGAL) && !isTrue(p.LMISSING)) return LTRUE;
  if (!isTrue(p.LENDLINE) && tokenPresent(1)) errorLine(kBadValues);  // not a blank line
  return LFALSE;
}

void CUINTERPBC(int n, int c) { putControlValues(c, cuBcValuesAt(n, CUGETCPARC(c))); }

CuBcValues cuBcValuesAt(int n, double s) {
  const int nb = CUGETNBC(n), b1 = CUGETFIRSTBC(n), bN = b1 + nb - 1;
  if (nb < 1) return {};
  const double a1 = CUGETBCARC(b1), aN = CUGETBCARC(bN);
  const bool open = isTrue(LFCUSTROPEN(n));
  const int first = CUGETFIRSTELT(n);
  const double total = arcBefore(n, first + CUGETNELT(n));
  // A closed string's stretch from its last data point across its closing point to its first;
  // none when they sit at its last and first nodes: then, as on an open string, each end point
  // takes the values of the data point there.
  const bool across = !open && a1 + total - aN > 0.0;
  int i1 = b1, i2 = b1;
  double w1 = 1.0, w2 = 0.0;
  if (nb == 1) {
    // every control point takes the one data point's values
  } else if (s <= a1) {
    if (across) {
      i1 = bN;
      w1 = (a1 - s) / (a1 + total - aN);
      w2 = (s + total - aN) / (total + a1 - aN);
    }
  } else if (s >= aN) {
    i1 = bN;
    i2 = across ? b1 : bN;
    if (across) {
      w1 = (a1 + total - s) / (a1 + total - aN);
      w2 = (s - aN) / (total + a1 - aN);
    }
  } else {
    for (int j = b1; j < bN; ++j) {
      const double aj = CUGETBCARC(j), ak = CUGETBCARC(j + 1);
      if (aj <= s && s <= ak) {
        i1 = j;
        i2 = j + 1;
        w1 = (ak - s) / (ak - aj);
        w2 = (s - aj) / (ak - aj);
      }
    }
  }
  return blend(cuBcValues(i1), w1, cuBcValues(i2), w2);
}

LOGICAL LFCUGENERATECON() {
  const int n = CUGETNSTR();
  if (n < 1) return LFALSE;
  if (CUGETNBC(n) < 1) {  // nothing to interpolate from
    errorLine(kAborted);
    return LFALSE;
  }
  const int first = CUGETFIRSTELT(n);
  // On a ring that is no wall, as many equally spaced points as unknowns leave a pattern of
  // strengths whose potential vanishes at every point of a ring of like elements (a square, a
  // circle of equal arcs): each element takes at least one point more than its unknowns.
  const bool ring = !isTrue(LFCUSTROPEN(n)) && !isTrue(LFCUSTRKIND(n, 1));
  cdouble z[kMaxPerElement];
  double arc[kMaxPerElement];
  for (int k = 1; k <= CUGETNELT(n); ++k) {
    const int e = first + k - 1;
    const double share = cuControlShare(n, k);
    double x = CUGETOVERSPEC(e) * share + 0.5;
    if (ring && share > 0.0) x = std::max(x, std::floor(share) + 1.0);
    const int m = x >= kMaxPerElement ? kMaxPerElement : !(x >= 1.0) ? 0 : static_cast<int>(x);
    if (m < 1) continue;
    const int placed = CUCONPOS(k, m, z, arc);
    for (int i = 0; i < placed; ++i)
      if (!storeControlPoint(n, z[i], e, arc[i])) return LFALSE;
  }
  return LTRUE;
}

int CUCONPOS(int k, int m, cdouble* z, double* arc) {
  const int n = CUGETNSTR();
  const int e = CUGETFIRSTELT(n) + k - 1;
  m = std::min(m, kMaxPerElement);
  if (m < 1) return 0;
  const double h = CUGETARCLEN(e) / m, before = arcBefore(n, e);
  cdouble previous = CUGETNODEZ(e);
  double walked = 0.0, target = h / 2.0, t = -1.0;
  int placed = 0;
  for (int sample = 1; sample <= kWalkSamples; ++sample) {
    t += 0.01;
    const cdouble next = cuElementPoint(e, t);
    const double d = distance(next, previous), reached = walked + d;
    while (target <= reached) {
      const double fraction = d > 0.0 ? (target - walked) / d : 0.0;
      const cdouble p = previous + fraction * (next - previous);
      // Back onto the element from the chord between two samples.
      const cdouble onElement = cuElementPoint(e, std::clamp(cuElementParameter(p, e), -1.0, 1.0));
      z[placed] = onElement;
      arc[placed] = before + walked + distance(onElement, previous);
      if (++placed == m) return placed;
      target += h;
    }
    walked = reached;
    previous = next;
  }
  return placed;
}

LOGICAL LFCUADDCON(const cdouble& z, int e) {
  const int n = CUGETNSTR();
  return LF(storeControlPoint(n, z, e, arcBefore(n, e) + CUARCDIST(z, e)));
}

LOGICAL LFCUSETGIVEN() {
  const int n = CUGETNSTR();
  if (n < 1 || CUGETSTRTYPE(n) != CUTYPE_GIVEN) return LFALSE;
  if (CUGETNBC(n) < 1) {
    errorLine(kAborted);
    LFCUDELSTR();
    return LFALSE;
  }
  LFCUPUTNREAL(CUGETSTRRPTR(n) - 1);
  LFCUPUTNCOMPLEX(CUGETSTRCPTR(n) - 1);
  const int first = CUGETFIRSTELT(n);
  for (int e = first; e < first + CUGETNELT(n); ++e) {
    int dof = 0;
    if (!isTrue(isTrue(LFCUTIP(e)) ? LFCUSETDOFTIP(e, dof) : LFCUSETDOF(e, dof))) {
      LFCUDELSTR();
      return LFALSE;
    }
    CUPUTOVERSPEC(e, 1.0);
  }
  CUPUTNCP(n, 0);
  if (!givenControlPoints(n)) {
    LFCUDELSTR();
    return LFALSE;
  }
  CUPUTQTOT(n, marchGiven(n));
  CUCOEFS(n);
  return LTRUE;
}

double CUARCDIST(const cdouble& z, int e) {
  return isTrue(LFCUSTRAIGHT(e)) ? distance(z, CUGETNODEZ(e)) : cuArcWalk(e, z);
}

void CUNEARPT(cdouble& out, const cdouble& z, int e) {
  if (isTrue(LFCUSTRAIGHT(e))) {
    out = z;
    return;
  }
  double bestDistance = 0.0;
  for (int i = 1; i <= 39; ++i) {
    const cdouble sample = cuElementPoint(e, -1.0 + 0.05 * i);
    const double d = distance(z, sample);
    if (i == 1 || d < bestDistance) {
      out = sample;
      bestDistance = d;
    }
  }
}

CuBcValues cuBcValues(int b) {
  return {CUGETBCRES(b, 1), CUGETBCRES(b, 2), CUGETBCWIDTH(b), CUGETBCPOROS(b),
          CUGETBCTRANS(b),  CUGETBCQ(b),      CUGETBCHEAD(b),  CUGETBCSEPHEAD(b)};
}

bool cuBcValuesUsable(int type, const CuBcValues& v) {
  if (type == CUTYPE_LEAKY) return v.res1 > 0.0;
  if (type == CUTYPE_CRACK) return v.trans > 0.0;
  if (type == CUTYPE_RES || type == CUTYPE_MRES) return v.width > 0.0;
  return true;
}

}  // namespace core
