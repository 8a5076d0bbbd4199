/*
 * Moves the area elements between the store and the solution file with one sequence of calls that
 * serves both writing and reading, so the order of the calls is the file format. ARIOSOL takes the
 * element count first, then storeRows and boxRows pass the values through the same Items object,
 * whose status stops the work after a failure. Counts are checked before they serve as a list
 * length or loop limit. Reads land directly in ARDATA, ARSET and ARSBDATA; consistent then checks
 * the cross-references before ARSETGEOM runs.
 */
#include "core/arel/ario.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/aquifer/aqdata.h"
#include "core/arel/arboxes.h"
#include "core/arel/arel.h"
#include "core/elements/superblock.h"
#include "core/output/solsections.h"
#include "core/shell/lines.h"

namespace core {

namespace {

using sol::Items;

// A list count that must lie within 0..n.
bool countOk(std::int32_t c, int n) { return c >= 0 && c <= n; }

// Element numbers of a list within 1..n.
bool listOk(const std::int32_t* list, int count, int n) {
  for (int i = 1; i <= count; ++i)
    if (list[i] < 1 || list[i] > n) return false;
  return true;
}

// Store and settings: rows 1 to 13. False when a check fails (status set).
bool storeRows(Items& io, int nlay) {
  ArData& d = ARDATA;
  ArSettings& s = ARSET;
  // A bed separates two layers, so 3 layers give 2 beds and a single layer gives none, which
  // leaves the loops over j empty.
  const int na = d.NAREL, nsep = std::clamp(nlay - 1, 0, MAXARBED);
  for (int L = 1; L <= nlay; ++L)
    for (int b = 1; b <= 2; ++b) {
      io.i4(d.ARNPTRG[L][b]);
      io.i4(d.ARNPTRR[L][b]);
      io.i4(d.ARNPTRMR[L][b]);
    }
  for (int j = 1; j <= nsep; ++j) io.i4(d.ARNPTRL[j]);
  if (!io.ok()) return false;
  for (int L = 1; L <= nlay; ++L)
    for (int b = 1; b <= 2; ++b)
      if (!countOk(d.ARNPTRG[L][b], na) || !countOk(d.ARNPTRR[L][b], na) ||
          !countOk(d.ARNPTRMR[L][b], na)) {
        io.status = -2;
        return false;
      }
  for (int j = 1; j <= nsep; ++j)
    if (!countOk(d.ARNPTRL[j], na)) {
      io.status = -2;
      return false;
    }
  for (int k : {ARK_GIVEN, ARK_RES, ARK_MRES})
    for (int b = 1; b <= 2; ++b)
      for (int L = 1; L <= nlay; ++L) {
        const ArList l = arList(k, L, b);
        io.i4(&l.e[1], *l.n);
        if (io.reading() && io.ok() && !listOk(l.e, *l.n, na)) io.status = -2;
      }
  for (int j = 1; j <= nsep; ++j) {
    io.i4(&d.ARPTRL[j][1], d.ARNPTRL[j]);
    if (io.reading() && io.ok() && !listOk(d.ARPTRL[j], d.ARNPTRL[j], na)) io.status = -2;
  }
  // Columns 2 to 5 hold corners 1 to 4.
  for (int k = 2; k <= 5; ++k)
    for (int e = 1; e <= na && io.ok(); ++e) io.xy(d.ARZ[e][k]);
  float next = na >= 1 ? d.ARVAL[1][ARV_SIGMA] : 0.0f;  // read again with the values below
  io.i4(s.ARVERTTOL);
  io.i4(s.ARFARRAD);
  // The radius fills two places in the file; on a read the second value is the one that stays.
  io.i4(s.ARFARRAD);
  io.i4(next);
  // Written as a negated comparison so that a NaN, for which > is false, is refused as well.
  if (io.reading() && io.ok() && (!(s.ARFARRAD > 0.0f) || !std::isfinite(s.ARFARRAD))) {
    writeLines(3, {"+++THE FAR-FIELD RADIUS (RARF) MUST BE POSITIVE+++"});
    io.status = -2;
    return false;
  }
  // Every value column but the scale, which the geometry rebuilds.
  for (int c : {ARV_SIGMA, ARV_RES1, ARV_RES2, ARV_SEPHEAD, ARV_HEAD1, ARV_HEAD2, ARV_HUSED1,
                ARV_HUSED2, ARV_THICK, ARV_POROSITY})
    for (int e = 1; e <= na && io.ok(); ++e) io.i4(d.ARVAL[e][c]);
  // The typed values within the bounds their command gives them.
  for (int e = 1; e <= na && io.ok(); ++e) {
    // Pointer and count span neighbouring columns of one row, two from ARV_RES1 and three from
    // ARV_SEPHEAD, so the order of the ARV_ constants matters here.
    io.field(&d.ARVAL[e][ARV_RES1], 2, kMaxResistance, "AREA ELEMENT RESISTANCE");
    io.field(&d.ARVAL[e][ARV_SEPHEAD], 3, kMaxLevel, "AREA ELEMENT HEAD");
    io.field(&d.ARVAL[e][ARV_THICK], 1, kMaxLevel, "AREA ELEMENT THICKNESS");
    io.solved(&d.ARVAL[e][ARV_SIGMA], 1, "AREA ELEMENTS: SOLVED STRENGTH");
  }
  io.i4(s.ARITERFLAG);
  for (int e = 1; e <= na && io.ok(); ++e) io.ch16(d.ARLABEL[e].data());
  io.i4(s.ARTOPSW);
  io.i4(s.ARLEAKUPSW);
  for (int k = 1; k <= 4; ++k)
    for (int b = 1; b <= 2; ++b) io.i4(s.ARDRAWSW[k][b]);
  return io.ok();
}

// Side data, kinds and the superblock lists: rows 13 to 18.
bool boxRows(Items& io, int nlay) {
  ArData& d = ARDATA;
  ArSbData& s = ARSBDATA;
  const int na = d.NAREL;
  // The number of series terms is the length of each ARSIDESER row below, which starts at index 0,
  // so it must be known and within bounds first.
  if (!io.count(s.ARNSIDESER, ARMAXSIDESER)) return false;
  if (s.ARNSIDESER < 1) {
    io.status = -2;
    return false;
  }
  for (int e = 1; e <= na && io.ok(); ++e)
    for (int h = 1; h <= 4; ++h) {
      io.r8(&s.ARSIDEPQ[e][h][1], 5);
      io.r8(&s.ARSIDESER[e][h][0], s.ARNSIDESER);
      io.i4(d.ARSIDE[e][h]);
    }
  io.i4(&d.ARTYPE[1], na);
  io.i4(s.ARSBFAR);
  io.i4(&d.ARCONVEX[1], na);
  if (!io.ok()) return false;
  const int nb1 = std::clamp(SBGETNBOX1(), 1, MAXSBSLOTS);
  io.i4(&s.ARNTOT[1], nb1);
  if (!io.ok()) return false;
  for (int b = 1; b <= nb1; ++b)
    if (!countOk(s.ARNTOT[b], arNearCapacity(b))) {
      io.status = -2;
      return false;
    }
  auto entries = [&](int b, auto&& f) {
    for (int i = 1; i <= s.ARNTOT[b] && io.ok(); ++i) f(*arNearEntry(b, i));
  };
  // Within a box the file goes column by column: the ARNEAR of all entries, then their term
  // counts, and so on.
  for (int b = 1; b <= nb1; ++b) {
    entries(b, [&](ArNearEntry& n) { io.i4(n.ARNEAR); });
    entries(b, [&](ArNearEntry& n) {
      io.i4(n.ARNEARNT);
      // A bad count sets the status, which ends the pass and keeps the term loop further down from
      // running past ARNEARTERM.
      if (io.reading() && !countOk(n.ARNEARNT, 5)) io.status = -2;
    });
    entries(b, [&](ArNearEntry& n) { io.i4(n.ARNEARCUT); });
    entries(b, [&](ArNearEntry& n) { io.i4(n.ARNEARIN); });
  }
  std::int32_t none = 0;  // per-element items without a counterpart: written 0, not read
  for (int e = 1; e <= na && io.ok(); ++e) io.i4(none);
  for (int b = 1; b <= nb1; ++b)
    entries(b, [&](ArNearEntry& n) {
      io.i4(&n.ARNEARTERM[1], n.ARNEARNT);
      for (int j = 1; j <= n.ARNEARNT; ++j)
        if (n.ARNEARTERM[j] < 1 || n.ARNEARTERM[j] > 5) io.status = -2;
    });
  for (int L = 1; L <= nlay && io.ok(); ++L)
    for (int b = 1; b <= nb1 && io.ok(); ++b) io.i4(s.ARNNEAR[b][L]);
  for (int k = 0; k < 2; ++k)
    for (int e = 1; e <= na && io.ok(); ++e) io.i4(none = 0);
  io.i4(&d.ARLAYER[1], na);
  io.i4(&d.ARBOUND[1], na);
  io.i4(&s.ARSIGN[1], na);
  io.i4(&s.ARRIN[1], na);
  io.i4(&s.ARROUT[1], na);
  return io.ok();
}

// Kinds, layers and bounds of the elements read, and every near entry naming an element.
bool consistent(int nlay) {
  const ArData& d = ARDATA;
  for (int e = 1; e <= d.NAREL; ++e) {
    const int k = d.ARTYPE[e], L = d.ARLAYER[e], b = d.ARBOUND[e];
    if (k < ARK_GIVEN || k > ARK_LEAKY || L < 1 || L > MAXARLAYER) return false;
    // ARBOUND has two meanings: a bed number 1 to 5 for a leaky element, top (1) or bottom (2) for
    // the others.
    if (k == ARK_LEAKY ? (b < 1 || b > MAXARBED) : (b < 1 || b > 2)) return false;
  }
  for (int b = 1, nb1 = SBGETNBOX1(); b <= nb1; ++b) {
    int sum = 0;
    for (int L = 1; L <= nlay; ++L) {
      const int n = ARSBDATA.ARNNEAR[b][L];
      // The layer counts share out the box's total. With ARNTOT 10 and 4 and 3 already taken, a
      // third layer may hold at most 3; comparing with the remainder also keeps the sum from
      // overflowing.
      if (n < 0 || n > ARSBDATA.ARNTOT[b] - sum) return false;
      sum += n;
    }
    for (int i = 1; i <= ARSBDATA.ARNTOT[b]; ++i) {
      // The sign of ARNEAR is not part of the element number, so it is dropped before the range
      // check.
      const int e = std::abs(arNearEntry(b, i)->ARNEAR);
      if (e < 1 || e > d.NAREL) return false;
    }
  }
  return true;
}

}  // namespace

void ARIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  ArData& d = ARDATA;
  io.i4(d.NAREL);
  if (!io.ok()) return;
  if (d.NAREL < 0 || d.NAREL > MAXAREL) {
    sol::restartCountMessage("NUMBER OF AREA-ELEMENTS", d.NAREL, MAXAREL, 4);
    status = -2;
    return;
  }
  const int nlay = std::clamp(AQGETNLAYERS(), 1, MAXARLAYER);
  if (!storeRows(io, nlay) || !boxRows(io, nlay)) return;
  if (!io.reading()) return;
  if (!consistent(nlay)) {
    status = -2;
    return;
  }
  ARSETGEOM(1);
}

}  // namespace core
