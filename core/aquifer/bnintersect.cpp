/*
 * Builds the polygons in which two polygons a and b overlap, one for each successful call of
 * BNINTERSECT, and leaves the result in BNISECT for the access and drawing functions. A walk
 * follows the sides of a, turns onto b where the two cross and back onto a at the next crossing,
 * until it returns to its start. The marks in LBNVISITED outlast a call, so that the next one
 * starts from a side of a not yet covered. They must therefore be cleared with BNCLEARINTERSECT
 * before another pair is taken. LFBNSEGALONGSIDE is separate and tests a segment for overlap with
 * a side.
 */
#include "core/aquifer/bnintersect.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/shell/lines.h"

namespace core {

BnIsect BNISECT{};

namespace {

// How a walk ended.
enum class End { Closed, Failed, Exhausted, Crossed };

// The walk that builds one intersection polygon of a and b.
class IsectWalk {
 public:
  IsectWalk(int a, int b, int i0, int i1, bool restricted)
      : a_(a), b_(b), na_(BNNSIDES(a)), nb_(BNNSIDES(b)), i0_(i0), i1_(i1),
        restricted_(restricted), tol_(BNSTATE.BNTOL), tn_(BNSTATE.RBNTOLNODE[0]) {}

  // Starts the polygon at z and follows a from point cur on side ka.
  End run(const cdouble& z, int ka, cdouble cur) {
    BNISECT.NBNISECT = 0;
    if (!append(z)) return End::Failed;
    return alongA(ka, cur);
  }

 private:
  cdouble nodeA(int j) const { return node(j, a_); }
  cdouble nodeB(int j) const { return node(j, b_); }
  static cdouble node(int j, int p) {
    cdouble z;
    BNGETNODE(z, j, p);
    return z;
  }
  // Brings any node number into 1 .. n: with n = 5, 0 becomes 5 and 6 becomes 1.
  static int wrap(int j, int n) { return ((j - 1) % n + n) % n + 1; }
  const cdouble& start() const { return BNISECT.ZBNISECT[1]; }

  // Side ka of a lies within nodes i0 - 1 .. i1 + 1 (cyclically) of the run.
  bool inRun(int ka) const {
    // With na = 10, i0 = 3 and i1 = 5 the span is 5, so sides 2 to 6 pass and 7 does not. The
    // modulo lets the run reach across node 1.
    const int span = i1_ - i0_ + 3;
    if (span >= na_) return true;
    return ((ka - (i0_ - 1)) % na_ + na_) % na_ < span;
  }

  bool append(const cdouble& z) {
    BnIsect& s = BNISECT;
    // A point equal to the last one means that the walk is not advancing; the false result makes
    // it fail.
    if (s.NBNISECT >= 1 && z == s.ZBNISECT[s.NBNISECT]) return false;
    if (s.NBNISECT >= MAXBNISECT) {
      writeLines(3, {"+++intersecting polygon could not be determined+++"});
      return false;
    }
    s.ZBNISECT[++s.NBNISECT] = z;
    return true;
  }

  // Nearest crossing of segment cur -> next (neighbours before, after) with the sides of poly.
  static int nearestCrossing(const cdouble& cur, const cdouble& next, const cdouble& before,
                             const cdouble& after, int poly, cdouble& x) {
    const int n = BNNSIDES(poly);
    double best = DHUGE();
    int found = 0;
    for (int k = 1; k <= n; ++k) {
      cdouble out;
      if (!isTrue(LFBNSIDECROSS(cur, next, before, after, k, poly, out))) continue;
      const double d = std::abs(out - cur);
      // Strictly smaller, so the lower side number wins a tie. x stays untouched when 0 is
      // returned.
      if (d < best) {
        best = d;
        found = k;
        x = out;
      }
    }
    return found;
  }

  // The next node of poly after side k from cur, skipping nodes within BNTOL of cur.
  cdouble nextNode(int& k, const cdouble& cur, int poly, int n) const {
    cdouble next = node(k + 1, poly);
    // k moves on with the skipped nodes, so the caller's side stays in step with next. The limit
    // of n skips ends the loop for a polygon that lies wholly within the tolerance.
    for (int skips = 0; std::abs(next - cur) < tol_ && skips < n; ++skips) {
      k = wrap(k + 1, n);
      next = node(k + 1, poly);
    }
    return next;
  }

  End alongA(int ka, cdouble cur) {
    // Each turn that goes on has appended a point, so the capacity of ZBNISECT bounds this loop.
    for (;;) {
      const cdouble next = nextNode(ka, cur, a_, na_);
      if (restricted_ && !inRun(ka)) return End::Failed;
      BNISECT.LBNVISITED[ka] = LTRUE;
      // Moves the start a little towards next, so that the crossing or node just reached is left
      // behind before the search for the next crossing.
      cur += tol_ * BNSIDELENGTH(ka, a_) * (next - cur);
      cdouble x;
      const int kb = nearestCrossing(cur, next, nodeA(ka), nodeA(ka + 2), b_, x);
      if (kb == 0) {
        // The start is not appended again: the polygon is stored without a repeated closing node.
        if (std::abs(next - start()) < 10.0 * tn_) return End::Closed;
        if (!append(next)) return End::Failed;
        ka = wrap(ka + 1, na_);
        cur = next;
        continue;
      }
      if (std::abs(x - start()) < tn_) return End::Closed;
      if (!append(x)) return End::Failed;
      // On Crossed, alongB has set ka and cur to the side of a and the point where the walk along
      // a resumes.
      const End e = alongB(kb, x, ka, cur);
      if (e != End::Crossed) return e;
    }
  }

  // Follows b from x on side kb; on meeting a's boundary, ka and cur give where a goes on.
  End alongB(int kb, cdouble cur, int& ka, cdouble& resume) {
    // One step for each side of b: going all the way round without meeting a or the start ends as
    // Exhausted.
    for (int step = 0; step < nb_; ++step) {
      const cdouble next = nextNode(kb, cur, b_, nb_);
      cur += tol_ * BNSIDELENGTH(kb, b_) * (next - cur);
      cdouble x;
      const int k = nearestCrossing(cur, next, nodeB(kb), nodeB(kb + 2), a_, x);
      if (k == 0) {
        if (std::abs(next - start()) < tn_) return End::Closed;
        if (!append(next)) return End::Failed;
        kb = wrap(kb + 1, nb_);
        cur = next;
        continue;
      }
      if (std::abs(x - start()) < tn_) return End::Closed;
      if (!append(x)) return End::Failed;
      ka = k;
      resume = x;
      return End::Crossed;
    }
    return End::Exhausted;
  }

  int a_, b_, na_, nb_, i0_, i1_;
  bool restricted_;
  double tol_, tn_;
};

bool allVisited(int n) {
  for (int j = 1; j <= n; ++j)
    if (!isTrue(BNISECT.LBNVISITED[j])) return false;
  return true;
}

void copyPolygon(int p) {
  const int n = std::min(BNNSIDES(p), MAXBNISECT);
  for (int j = 1; j <= n; ++j) BNGETNODE(BNISECT.ZBNISECT[j], j, p);
  BNISECT.NBNISECT = n;
}

// True when each node of a equals some node of b exactly, without tolerance and in any order.
bool nodesWithin(int a, int b) {
  const int na = BNNSIDES(a), nb = BNNSIDES(b);
  for (int i = 1; i <= na; ++i) {
    cdouble z;
    BNGETNODE(z, i, a);
    bool match = false;
    for (int k = 1; k <= nb && !match; ++k) {
      cdouble w;
      BNGETNODE(w, k, b);
      match = z == w;
    }
    if (!match) return false;
  }
  return true;
}

}  // namespace

void BNCLEARINTERSECT() {
  BNISECT.NBNISECT = 0;
  std::fill(std::begin(BNISECT.LBNVISITED), std::end(BNISECT.LBNVISITED), LFALSE);
}

void BNINTERSECT(int& attempt, int a, int b, LOGICAL& found, LOGICAL& done) {
  found = LFALSE;
  done = LTRUE;
  BNISECT.NBNISECT = 0;
  const int na = BNNSIDES(a), nb = BNNSIDES(b);
  if (na < 1 || nb < 1) return;
  if (a == b || nodesWithin(a, b)) {
    copyPolygon(a);
    found = LTRUE;
    return;
  }
  BnIsect& s = BNISECT;
  // Takes the first run of unvisited sides of a. With 6 sides and 1, 2 and 5 visited, i0 = 3 and
  // i1 = 4. When all are visited, found stays false and done true.
  int i0 = 1;
  while (i0 <= na && isTrue(s.LBNVISITED[i0])) ++i0;
  if (i0 > na) return;
  int i1 = i0;
  while (i1 < na && !isTrue(s.LBNVISITED[i1 + 1])) ++i1;

  const double tol = BNSTATE.BNTOL, tn = BNSTATE.RBNTOLNODE[0];
  cdouble first, second;
  BNGETNODE(first, i0, a);
  BNGETNODE(second, i0 + 1, a);
  // A point just past the first node is tested instead of the node itself, which may lie on the
  // boundary of b.
  const cdouble p = first + 10.0 * tol * BNSIDELENGTH(1, a) * (second - first);
  IsectWalk walk(a, b, i0, i1, attempt > 1);

  End end;
  // Starting inside b, the first node is itself a corner of the intersection; otherwise the walk
  // has to start at a crossing.
  if (isTrue(LFBNINPOLY(p, b, tn))) {
    end = walk.run(first, i0, p);
  } else {
    int kaFound = 0;
    cdouble x;
    for (int ka = i0; ka <= i1 && kaFound == 0; ++ka) {
      // Sides passed over without a crossing are marked too, so that a later call does not search
      // them again.
      s.LBNVISITED[ka] = LTRUE;
      cdouble a0, a1, a2, a3;
      BNGETNODE(a0, ka - 1, a);
      BNGETNODE(a1, ka, a);
      BNGETNODE(a2, ka + 1, a);
      BNGETNODE(a3, ka + 2, a);
      double best = DHUGE();
      for (int kb = 1; kb <= nb; ++kb) {
        cdouble out;
        if (!isTrue(bnSideCrossEnds(a1, a2, a0, a3, kb, b, out))) continue;
        const double d = std::abs(out - a1);
        // The crossing nearest to the side's first node is where a first meets b along this side.
        if (d < best) {
          best = d;
          kaFound = ka;
          x = out;
        }
      }
    }
    if (kaFound == 0) {
      if (attempt == 1) {  // no crossing at all: is b inside a?
        cdouble b1, b2, local, inward;
        BNGETNODE(b1, 1, b);
        BNGETNODE(b2, 2, b);
        CMAPLOC(local, (b1 + b2) / 2.0, b1, b2);
        // The midpoint of side 1 of b has local coordinate 0; adding tol * i shifts it to the left
        // of the side, which is inward for nodes in counterclockwise order.
        CMAPGLOB(inward, local + cdouble{0.0, tol}, b1, b2);
        if (isTrue(LFBNINPOLY(inward, a, tn))) {
          copyPolygon(b);
          found = LTRUE;
        }
      }
      attempt = 1;
      return;
    }
    end = walk.run(x, kaFound, x);
  }

  switch (end) {
    case End::Closed:
      found = LTRUE;
      // While sides of a remain unvisited, done is false and another call may find a further
      // polygon.
      done = LF(allVisited(na));
      break;
    // Nothing is found here, but done can still be false, so the remaining sides get their turn.
    case End::Exhausted: done = LF(allVisited(na)); break;
    default: break;  // failed: found false, done true
  }
}

int BNNINTERSECT() { return BNISECT.NBNISECT; }

void BNGETINTERSECTNODE(cdouble& z, int i) {
  const int n = BNISECT.NBNISECT;
  if (n < 1) {
    z = {};
    return;
  }
  // The index is cyclic: with 4 nodes, 5 gives node 1 and 0 gives node 4.
  z = BNISECT.ZBNISECT[((i - 1) % n + n) % n + 1];
}

void BNDRAWINTERSECT() {
  const int n = BNISECT.NBNISECT;
  // The extra step n + 1 draws back to the first node and closes the outline.
  for (int j = 1; j <= n + 1 && n > 0; ++j) {
    const cdouble& z = BNISECT.ZBNISECT[j > n ? 1 : j];
    const float point[2] = {static_cast<float>(z.real()), static_cast<float>(z.imag())};
    PLMOVEDRAW(point, j == 1 ? PLMOVE : PLDRAW);
  }
}

LOGICAL LFBNSEGALONGSIDE(const cdouble& p, const cdouble& q, int& side, int b, LOGICAL& same,
                         LOGICAL& opposite, double& overlap, double& area) {
  const int n = BNNSIDES(b);
  const double tol = BNSTATE.BNTOL;
  for (side = 1; side <= n; ++side) {
    cdouble s1, s2, zp, zq;
    BNGETNODE(s1, side, b);
    BNGETNODE(s2, side + 1, b);
    // In the side's local frame its nodes are at -1 and +1, so the imaginary parts measure the
    // distance from its line relative to half its length.
    CMAPLOC(zp, p, s1, s2);
    CMAPLOC(zq, q, s1, s2);
    same = LF(zq.real() > zp.real());
    opposite = LF(zp.real() > zq.real());
    if (std::abs(zp.imag() - zq.imag()) > tol) continue;
    if (std::abs(zp.imag()) > tol || std::abs(zq.imag()) > tol) continue;
    const double lo = std::min(zp.real(), zq.real()), hi = std::max(zp.real(), zq.real());
    // Segments that merely touch a node of the side are passed over.
    if (hi <= -1.0 || lo >= 1.0) continue;
    const double ov = std::min(hi, 1.0) - std::max(lo, -1.0);
    if (ov > tol) {
      // The side is 2 long in local units. For a side of length 10 and a segment from -0.5 to 2,
      // ov = 1.5 and the overlap is 7.5.
      overlap = ov * BNSIDELENGTH(side, b) / 2.0;
      area = BNAREA(b);
      return LTRUE;
    }
    overlap = ov;
  }
  return LFALSE;
}

}  // namespace core
