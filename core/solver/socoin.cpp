#include "core/solver/socoin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/solver/module_state.h"

namespace core {

using namespace detail::socoin;

namespace detail::socoin {
SoFamily g_testFamilyAs = SOFTEST;
}  // namespace detail::socoin

namespace {

// The arrays of the check as it reads them.
struct Points {
  SoPoints ZCP;
  SoInts LAYCP1;
  SoReals FACCP1;
  SoInts LAYCP2;
  SoInts KINDCP;
  SoInts AUXCPI;
};

// Family of point n of a collection whose family f ends after end[f].
SoFamily familyOf(const int (&end)[NSOFAMILIES], int n) {
  for (int f = 0; f < NSOFAMILIES; ++f)
    if (n <= end[f]) return f == SOFTEST ? g_testFamilyAs : static_cast<SoFamily>(f);
  return SOFTEST;
}

int firstOf(const int (&end)[NSOFAMILIES], int n) {
  int first = 1;
  for (int f = 0; f < NSOFAMILIES; ++f) {
    if (n <= end[f]) return first;
    first = end[f] + 1;
  }
  return first;
}

// The layer boundary of an area-element point: its own layer's top for a leaky condition; for a
// resistance condition the top when the factor is positive, else the bottom (the sign of a zero
// factor, which a dry point takes, tells it too).
int boundaryOf(const Points& p, int n) {
  if (p.KINDCP[n] == SOKIND_POTENTIAL)
    return !std::signbit(p.FACCP1[n]) ? p.LAYCP1[n] : p.LAYCP1[n] + 1;
  return p.LAYCP1[n];
}

bool isLineFamily(SoFamily f) { return f == SOFWL || f == SOFLS || f == SOFDR; }

// Points i < j of equal quantity (not a family's own kind) lying together: do their conditions
// contradict?
bool conflicts(const Points& p, SoFamily fi, SoFamily fj, int i, int j) {
  const int ki = p.KINDCP[i], kj = p.KINDCP[j];
  if (fi == SOFRF && ki == kj && isLineFamily(fj)) return true;
  if (fi == SOFWL && ki == kj && fj == SOFWL &&
      !(ki == soDifference(SOKIND_POTENTIAL) && p.LAYCP2[i] == p.LAYCP2[j]))
    return true;
  if (fi == SOFWL && ki == kj && (fj == SOFLS || fj == SOFDR)) return true;
  if (fi == SOFLS && ki == kj && (fj == SOFLS || fj == SOFDR)) return true;
  if ((fi == SOFAR && fj == SOFAR) || (fi == SOFML && fj == SOFML))
    return boundaryOf(p, i) == boundaryOf(p, j);
  if (ki != kj) return false;
  if (fi == SOFDR && fj == SOFDR) return true;
  if (fi == SOFCU && fj == SOFCU) return p.AUXCPI[i] != p.AUXCPI[j];
  if (fi == SOFDB && fj == SOFDB) return p.LAYCP2[i] != 0 && p.LAYCP2[j] != 0;
  return false;
}

constexpr std::size_t kColumns = 78;  // columns of a message line that reach a unit

// Appends a line to the batch in OLINE(1..8).
void put(int& count, std::string_view line) {
  if (count < 8) OLINE(++count) = line;
}

// The description of point n of the layer's collection, number m among its family's points.
// A text too long for one line goes on with its coordinates on a second.
void describe(int& count, const Points& p, SoFamily f, int n, int m) {
  std::string s = "+++CONTROL POINT " + fmtI(n, 4);
  const std::string nr = fmtI(m, 4);
  switch (f) {
    case SOFRF: s += " (REFERENCE POINT AT "; break;
    case SOFWL: s += " (WELL NR " + nr + " AT "; break;
    case SOFLS: s += " (LINESINK NR " + nr + " AT "; break;
    case SOFDR: s += " (DROOT CTRL PT " + nr + " AT "; break;
    case SOFCU: s += " (CURVILINEAR CTRL PT " + nr + " AT "; break;
    case SOFDB: s += " (DOUBLET CTRL PT NR " + nr + " AT "; break;
    case SOFAR:
    case SOFML:
      s += soCondition(p.KINDCP[n]).difference ? " (LK BNDRY " : " (RS BNDRY ";
      s += fmtI(boundaryOf(p, n), 4);
      s += f == SOFAR ? " AREL NR " : " MLAREL NR ";
      s += nr + " AT";
      break;
    default: s += " AT "; break;
  }
  const std::string xy =
      fmtEPlace(p.ZCP[n].real(), 13, 5) + fmtEPlace(p.ZCP[n].imag(), 13, 5) + ")";
  if (s.size() + xy.size() <= kColumns) {
    put(count, s + xy);
  } else {
    put(count, s);
    put(count, xy);
  }
}

// The double root of layer L that holds the family's m-th control point of the layer, 0 when
// none (the family collects a layer's points kind by kind, in table order).
int drootOfPoint(int L, int m) {
  const DrData& d = DRDATA;
  if (L < 1 || L > MAXDRLAYERS) return 0;
  for (int k = 1; k <= NDRKINDS; ++k)
    for (int i = d.DRFIRST[k][L]; i < d.DRFIRST[k][L] + d.DRCOUNT[k][L]; ++i) {
      if (i < 1 || i > d.NDR || i > MAXDR) continue;
      if (m <= d.DRNCP[i]) return i;
      m -= d.DRNCP[i];
    }
  return 0;
}

// The doublet of layer L that holds the family's m-th control point of the layer, 0 when none
// (DBPZC collects a layer's doublets in table order).
int doubletOfPoint(int L, int m) {
  const DbData& d = DBDATA;
  for (int i = 1; i <= d.NDB && i <= MAXDB; ++i) {
    if (d.DBLAYER[i] != L) continue;
    const int n = std::min<int>(d.DBNCP[i], MAXDBCP);
    if (m <= n) return i;
    m -= n;
  }
  return 0;
}

// Doublets a and b lie on one line over a stretch longer than dist, or cross away from their
// ends: two conditions of one jump there. Pieces of a side that only meet at a node hold their conditions either side of it, and
// the points of one doublet are points of one series: neither depends on how close they lie.
bool doubletsOverlap(int a, int b, double dist) {
  const DbData& d = DBDATA;
  const cdouble p = d.DBZ1[a], e = d.DBZ2[a] - d.DBZ1[a];
  const double len = std::abs(e);
  if (!(len > 0.0)) return true;
  const cdouble u = e / len;
  const auto local = [&p, &u](const cdouble& z) { return (z - p) * std::conj(u); };
  const cdouble q1 = local(d.DBZ1[b]), q2 = local(d.DBZ2[b]);
  const double off = std::max(dist, 1e-9 * len);
  if (std::fabs(q1.imag()) > off || std::fabs(q2.imag()) > off) {
    // At an angle: sides that meet at a corner hold their conditions either side of it.
    const cdouble ends[2] = {d.DBZ1[a], d.DBZ2[a]};
    for (const cdouble& z : ends)
      if (std::abs(z - d.DBZ1[b]) <= off || std::abs(z - d.DBZ2[b]) <= off) return false;
    return true;
  }
  const double lo = std::max(0.0, std::min(q1.real(), q2.real()));
  const double hi = std::min(len, std::max(q1.real(), q2.real()));
  return hi - lo > off;
}

// Which two double roots meet at a conflicting point, and how to part them.
void describeJoint(int& count, int a, int b, double dist) {
  if (a == 0 || b == 0) return;
  const DrData& d = DRDATA;
  const std::string pair = "+++DOUBLE ROOTS" + fmtI(a, 3) + " AND" + fmtI(b, 3);
  if (d.DRKIND[a] == DRCANAL && d.DRKIND[b] == DRCANAL && d.DRHEAD[a] != d.DRHEAD[b]) {
    auto head = [](float h) {
      std::string t = fmtG(h, 13, 5);
      t.erase(0, t.find_first_not_of(' '));
      return t.substr(0, t.find_last_not_of(' ') + 1);
    };
    put(count, pair + " MEET WITH HEADS " + head(d.DRHEAD[a]) + " AND " + head(d.DRHEAD[b]));
    put(count, "   GIVE THEM ONE HEAD OR MOVE THEIR ENDS MORE THAN" + fmtE(dist, 13, 5) +
                   " APART+++");
  } else {
    put(count, pair + " SHARE THIS CONTROL POINT");
    put(count, "   MOVE ONE OF THEM, OR ITS ENDS, MORE THAN" + fmtE(dist, 13, 5) + " AWAY+++");
  }
}

// Checks the ncp points of layer L's collection; true when a pair conflicts.
bool checkLayer(const Points& p, const int (&end)[NSOFAMILIES], int ncp, int L) {
  SolvCom& s = SOLVCOM;
  const double d = s.COINDIST;
  bool found = false;
  for (int i = 1; i < ncp; ++i) {
    const int ki = soCondition(p.KINDCP[i]).kind;
    if (ki == SOKIND_FAMILY) continue;
    for (int j = i + 1; j <= ncp; ++j) {
      if (soCondition(p.KINDCP[j]).kind != ki) continue;
      const cdouble dz = p.ZCP[i] - p.ZCP[j];
      // |dz| is at least either component: most pairs are decided without the root.
      if (std::fabs(dz.real()) > d || std::fabs(dz.imag()) > d || std::abs(dz) > d) continue;
      const SoFamily fi = familyOf(end, i), fj = familyOf(end, j);
      if (!conflicts(p, fi, fj, i, j)) continue;
      if (fi == SOFDB && fj == SOFDB) {
        const int a = doubletOfPoint(L, i - firstOf(end, i) + 1);
        const int b = doubletOfPoint(L, j - firstOf(end, j) + 1);
        if (a != 0 && b != 0 && (a == b || !doubletsOverlap(a, b, d))) continue;
      }
      if (!found) writeLines(3, {"LAYER " + fmtI(L, 4)});
      found = true;
      // The store keeps the first MAXCOINPT points for the markers; later pairs are only
      // reported.
      if (s.NCOINPT[L] < MAXCOINPT) s.ZCOINPT[L][++s.NCOINPT[L]] = p.ZCP[j];
      s.LCOINFOUND = LTRUE;
      s.LCOINCHK[L] = LTRUE;
      int count = 0;
      describe(count, p, fi, i, i - firstOf(end, i) + 1);
      put(count, "   IS WITHIN A DISTANCE " + fmtE(d, 13, 5) + " FROM");
      describe(count, p, fj, j, j - firstOf(end, j) + 1);
      if (fi == SOFDR && fj == SOFDR)
        describeJoint(count, drootOfPoint(L, i - firstOf(end, i) + 1),
                      drootOfPoint(L, j - firstOf(end, j) + 1), d);
      IOLINES(3, count);
    }
  }
  return found;
}

}  // namespace

LOGICAL SOCOIN(SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1, SoReals AUXCPR1, SoPoints ZCP2,
               SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2, SoInts KINDCP, SoInts AUXCPI,
               SoInts BLKCP, SoInts BLKEQ) {
  SolvCom& s = SOLVCOM;
  if (!isTrue(ITERCOM.LCOINON)) {
    s.LCOINFOUND = LFALSE;
    s.LCOINCHK[0] = LFALSE;
    return LFALSE;
  }
  if (s.COINDIST == -1.0) s.COINDIST = static_cast<double>(PLWINDIAG()) * s.COINFACT;

  const int savedState = ISOLSTATE;
  ISOLSTATE = -1;
  s.LCOINFOUND = LFALSE;
  const int nlayers = std::min(AQGETNLAYERS(), MAXSOLAYERS);
  const Points p{ZCP, LAYCP1, FACCP1, LAYCP2, KINDCP, AUXCPI};
  // Points the arrays hold; a larger collection is refused by the solve itself.
  const int room = static_cast<int>(
      std::min({ZCP.size(), LAYCP1.size(), FACCP1.size(), LAYCP2.size(), KINDCP.size(),
                AUXCPI.size()})) - 1;
  for (int L = 1; L <= MAXSOLAYERS; ++L) {
    s.LCOINCHK[L] = LFALSE;
    s.NCOINPT[L] = 0;
  }
  for (int L = 1; L <= nlayers; ++L) {
    int ncp = 0, nblk = 1;
    int end[NSOFAMILIES];
    soCollectCP(L, L, ncp, ZCP, LAYCP1, FACCP1, AUXCPR1, ZCP2, LAYCP2, FACCP2, AUXCPR2, KINDCP,
                AUXCPI, BLKCP, BLKEQ, nblk, end);
    checkLayer(p, end, std::min(ncp, room), L);
  }
  ISOLSTATE = savedState;
  s.LCOINCHK[0] = LFALSE;
  return s.LCOINFOUND;
}

}  // namespace core
