/*
 * Moves the aquitard tables and the keyed strings between memory and the solution file, using the
 * same statements for writing and reading. A value often goes from its table into a local, through
 * an Items call and back, so on writing it is put back unchanged. The main counts move first,
 * because they size the items after them. Both sections need status 0 on entry, and ATIOSOL takes
 * its layer count from AQGETNLAYERS, which must be right before it runs.
 */
#include "core/output/solstrat.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/strings.h"
#include "core/arel/aquitard.h"
#include "core/output/solsections.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

using sol::Items;

void atPointsMessage(int n) {
  sol::restartCountMessage("NUMBER OF AQUITARD DATA POINTS", n, MAXATPT, 5);
}

// Per-layer counts of one kind, top then bottom; checked after the second copy.
bool layerCounts(Items& io, AtList (&lists)[MAXATLAYER + 1][3], int nlay) {
  std::int32_t n[2][MAXATLAYER + 1] = {};
  // For two layers the file holds top 1, top 2, bottom 1, bottom 2, then the same four again. On
  // reading, the second copy replaces the first in n, so its values are the ones kept.
  for (int copy = 0; copy < 2; ++copy)
    for (int b = 1; b <= 2; ++b) {
      for (int L = 1; L <= nlay; ++L) n[b - 1][L] = lists[L][b].n;
      io.i4(&n[b - 1][1], nlay);
    }
  if (!io.ok()) return false;
  for (int b = 1; b <= 2; ++b)
    for (int L = 1; L <= nlay; ++L) {
      if (n[b - 1][L] < 0 || n[b - 1][L] > MAXATPT) {
        atPointsMessage(n[b - 1][L]);
        io.status = -2;
        return false;
      }
      lists[L][b].n = n[b - 1][L];
    }
  return true;
}

void layerLists(Items& io, AtList (&lists)[MAXATLAYER + 1][3], int nlay) {
  for (int b = 1; b <= 2; ++b)
    for (int L = 1; L <= nlay; ++L) io.i4(lists[L][b].pt, lists[L][b].n);
}

// A table pool's two columns, each moved as one run.
void poolColumns(Items& io, double (&pool)[MAXATPAIRS + 1][2], int rows) {
  // The pool is stored row by row, so each column is gathered here first: rows (5, 1) and (7, 2)
  // move as 5, 7 and then 1, 2. Being static, the buffer is shared by all calls.
  static double column[MAXATPAIRS + 1];
  for (int c = 0; c < 2; ++c) {
    for (int i = 1; i <= rows; ++i) column[i] = pool[i][c];
    io.r8(&column[1], rows);
    if (io.reading() && io.ok())
      for (int i = 1; i <= rows; ++i) pool[i][c] = column[i];
  }
}

// Every listed point lies in the entry table and every table run in its pool (64 bits).
bool atConsistent(int nlay) {
  const AtData& d = ATDATA;
  const int na = d.NATPT;
  const auto listOk = [na](const AtList& l) {
    for (int i = 0; i < l.n; ++i)
      if (l.pt[i] < 1 || l.pt[i] > na) return false;
    return true;
  };
  for (int L = 1; L <= nlay; ++L)
    for (int b = 1; b <= 2; ++b)
      if (!listOk(d.ATPTRR[L][b]) || !listOk(d.ATPTRMR[L][b]) || !listOk(d.ATPTRMH[L][b]) ||
          !listOk(d.ATPTRH[L][b]))
        return false;
  for (int s = 1; s < nlay; ++s)
    if (!listOk(d.ATPTRL[s])) return false;
  for (int q = 1; q <= d.NATPOLY; ++q) {
    if (d.ATNPTPOLY[q] < 0 || d.ATNPTPOLY[q] > na) return false;
    for (int i = 0; i < d.ATNPTPOLY[q]; ++i)
      if (d.ATPOLYPTS[q][i] < 1 || d.ATPOLYPTS[q][i] > na) return false;
  }
  // The 64-bit sum cannot wrap, however large the 4-byte values read. With 5 rows used, offset 3
  // passes with 2 levels and fails with 3.
  const auto runOk = [](std::int64_t off, std::int64_t n, std::int64_t used) {
    return off >= 0 && n >= 0 && off + n <= used;
  };
  for (int k = 1; k <= na; ++k)
    if (!runOk(d.ATMROFF[k], d.ATMRNLEV[k], d.ATMRUSED) ||
        !runOk(d.ATMHOFF[k], d.ATMHNLEV[k], d.ATMHUSED))
      return false;
  return true;
}

}  // namespace

void ATIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  AtData& d = ATDATA;
  // The counts are read into locals, so a refused one leaves NATPT and NATPOLY as they were.
  std::int32_t na = d.NATPT, nq = d.NATPOLY;
  io.i4(na);
  if (!io.ok()) return;
  if (na < 0 || na > MAXATPT) {
    atPointsMessage(na);
    status = -2;
    return;
  }
  io.i4(nq);
  if (!io.ok()) return;
  if (nq < 0 || nq > MAXATPOLY) {
    sol::restartCountMessage("NUMBER OF AQUITARD-POLYGONS", nq, MAXATPOLY, 5);
    status = -2;
    return;
  }
  d.NATPT = na;
  d.NATPOLY = nq;
  io.i4(d.NATRRES);
  io.i4(d.NATLRES);
  io.i4(d.NATMRES);
  io.i4(d.NATMFHE);
  io.i4(d.NATFHEA);
  io.r8(d.ATTOL);
  const int nlay = AQGETNLAYERS(), nsep = nlay - 1;
  if (!layerCounts(io, d.ATPTRR, nlay) || !layerCounts(io, d.ATPTRMR, nlay) ||
      !layerCounts(io, d.ATPTRMH, nlay) || !layerCounts(io, d.ATPTRH, nlay))
    return;
  std::int32_t beds[MAXATBED + 1] = {};
  for (int s = 1; s <= nsep; ++s) beds[s] = d.ATPTRL[s].n;
  io.i4(&beds[1], nsep);
  if (!io.ok()) return;
  for (int s = 1; s <= nsep; ++s) {
    if (beds[s] < 0 || beds[s] > MAXATPT) {
      atPointsMessage(beds[s]);
      status = -2;
      return;
    }
    d.ATPTRL[s].n = beds[s];
  }
  layerLists(io, d.ATPTRR, nlay);
  layerLists(io, d.ATPTRMR, nlay);
  layerLists(io, d.ATPTRMH, nlay);
  layerLists(io, d.ATPTRH, nlay);
  for (int s = 1; s <= nsep; ++s) io.i4(d.ATPTRL[s].pt, d.ATPTRL[s].n);

  // The entries' layers, then their polygons over na places (the places beyond the entry table
  // are written as 0 and skipped on reading).
  io.i4(&d.ATPOLYLAYER[1], nq);
  static std::int32_t polys[MAXATPT + 1];
  for (int i = 1; i <= na; ++i) polys[i] = i <= MAXATPOLY ? d.ATPOLYBN[i] : 0;
  io.i4(&polys[1], na);
  if (io.reading() && io.ok())
    for (int i = 1; i <= na && i <= MAXATPOLY; ++i) d.ATPOLYBN[i] = polys[i];

  io.i4(&d.ATPOLY[1], na);
  io.i4(&d.ATLAYER[1], na);
  io.i4(&d.ATKIND[1], na);
  io.i4(&d.ATBOUND[1], na);
  // Each polygon's row moves over na places, not over its own point count, which only follows in
  // the next item.
  for (int q = 1; q <= nq; ++q) io.i4(d.ATPOLYPTS[q], na);
  io.i4(&d.ATNPTPOLY[1], nq);
  io.xy(&d.ATZ4[1], na);
  io.xy(&d.ATZ[1], na);
  io.r8(&d.ATRES[1], na);
  io.r8(&d.ATHEAD[1], na);
  // The third value array of the file carries each point's group constant: an entry serves
  // groups of several kinds and lists, so its one constant cannot stand for theirs, and the
  // table's spare array holds nothing.
  io.r8(&d.ATGCONST[1], na);
  if (io.reading())
    for (int k = 1; k <= na; ++k) d.ATSPARE[k] = 0.0;
  io.r8(&d.ATW[1], na);
  io.r8(&d.ATCONST[1], nq);
  io.r8(&d.ATDELTA[1], na);

  std::int32_t t1 = d.ATMRUSED, t2 = d.ATMHUSED;
  io.i4(t1);
  io.i4(t2);
  if (!io.ok()) return;
  for (std::int32_t t : {t1, t2})
    if (t < 0 || t > MAXATPAIRS) {
      sol::restartCountMessage("NUMBER OF AQUITARD TABLE ROWS", t, MAXATPAIRS, 5);
      status = -2;
      return;
    }
  d.ATMRUSED = t1;
  d.ATMHUSED = t2;
  poolColumns(io, d.ATMRPOOL, t1);
  poolColumns(io, d.ATMHPOOL, t2);
  // The typed values within the bounds their command gives them.
  io.resistance(&d.ATRES[1], na, "AQUITARD RESISTANCE");
  io.field(&d.ATHEAD[1], na, kMaxLevel, "AQUITARD HEAD");
  // A row pairs a resistance with a head, and their bounds differ, so this pool is checked value
  // by value.
  for (int i = 1; i <= t1 && io.ok(); ++i) {
    io.resistance(&d.ATMRPOOL[i][0], 1, "AQUITARD RESISTANCE");
    io.field(&d.ATMRPOOL[i][1], 1, kMaxLevel, "AQUITARD HEAD");
  }
  // Both columns here are heads, so the rows are checked as one run from row 1: 3 rows make 6
  // values.
  io.field(&d.ATMHPOOL[1][0], 2 * t2, kMaxLevel, "AQUITARD HEAD");
  io.i4(&d.ATMRNLEV[1], na);
  io.i4(&d.ATMHNLEV[1], na);
  io.i4(&d.ATMROFF[1], na);
  io.i4(&d.ATMHOFF[1], na);
  for (int k = 1; k <= na; ++k) io.ch16(d.ATLABEL[k]);
  // This comes last because it needs the lists, polygons and pool runs together with their counts.
  // The tables are already filled by then, and a failure shows only in status, with no message.
  if (io.reading() && io.ok() && !atConsistent(nlay)) status = -2;
}

void STRIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  // Used where this section itself refuses a count, node range or node; a failure that Items
  // reports returns with its own status, without this message or the reset.
  const auto abort = [&status] {
    writeLines(3, {"I/O OF STRINGS IS ABORTED"});
    STRRESET();
    status = -2;
  };
  std::int32_t nstr = STRGETNSTR();
  io.i4(nstr);
  if (!io.ok()) return;
  if (!isTrue(STRSETNSTR(nstr))) return abort();

  std::int32_t v = 0;
  for (int s = 1; s <= nstr; ++s) {
    v = STRGETFIRSTNODE(s);
    io.i4(v);
    if (!io.ok()) return;
    if (!isTrue(STRSETFIRSTNODE(s, v))) return abort();
  }
  for (int s = 1; s <= nstr; ++s) {
    v = STRGETNNODES(s);
    io.i4(v);
    STRSETNNODES(s, v);
  }
  for (int s = 1; s <= nstr; ++s) {
    v = STRGETNSEGS(s);
    io.i4(v);
    STRSETNSEGS(s, v);
  }
  for (int s = 1; s <= nstr; ++s) {
    LOGICAL open = LFSTROPEN(s);
    io.i4(open);
    STRSETOPEN(s, open);
  }
  if (!io.ok()) return;
  // Every string's nodes must lie in the node store before any node is moved.
  int nodes = 0;
  // The limits are written as differences so that no sum of values read can overflow, and n < 0 is
  // tested first to keep those differences valid. In a store of 100, first node 91 with 10 nodes
  // ends at 100 and passes, while 92 fails. A string of 5 nodes has at most 4 segments, an empty
  // one none.
  for (int s = 1; s <= nstr; ++s) {
    const int first = STRGETFIRSTNODE(s), n = STRGETNNODES(s), segs = STRGETNSEGS(s);
    if (n < 0 || first < 1 || n > MAXSTRNODES - nodes || first - 1 > MAXSTRNODES - n ||
        segs < 0 || segs > std::max(n - 1, 0))
      return abort();
    nodes += n;
  }
  for (int s = 1; s <= nstr; ++s) {
    KeyText key;
    STRGETKEY(s, key);
    io.i4(&key, 8);
    STRSETKEY(s, key);
  }
  cdouble z;
  // Nodes move as one run, 1 to the total just summed, not string by string. Each property below
  // has its own pass because the file holds it as a separate column; merging the loops would
  // change the layout.
  for (int i = 1; i <= nodes; ++i) {
    STRGETNODE(z, i);
    io.xy(z);
    if (!io.ok()) return;
    if (!isTrue(STRSETNODE(i, z))) return abort();
  }
  for (int i = 1; i <= nodes; ++i) {
    STRGETTIP(z, i);
    io.c16(z);
    // Read with c16 and checked here, so that a tip out of bounds is named in a message; xy would
    // only set the status.
    io.field(&z, 1, kMaxCoordinate, "TIP OF A STRING");
    STRSETTIP(i, z);
  }
  for (int i = 1; i <= nodes; ++i) {
    LOGICAL f = STRGETLINEIN(i);
    io.i4(f);
    STRSETLINEIN(i, f);
  }
  for (int i = 1; i <= nodes; ++i) {
    LOGICAL f = LFSTRSTRAIGHT(i);
    io.i4(f);
    STRSETSTRAIGHT(i, f);
  }
  for (int i = 1; i <= nodes; ++i) {
    double r = STRGETARCR(i);
    io.r8(r);
    STRSETARCR(i, r);
  }
  for (int i = 1; i <= nodes; ++i) {
    STRGETARCC(z, i);
    io.c16(z);
    STRSETARCC(i, z);
  }
  io.r8(STRSTATE.RESERVED);
  io.r8(STRSTATE.STOL);
  io.i4(STRSTATE.LDRAW);
}

}  // namespace core
