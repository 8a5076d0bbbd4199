/*
 * Moves the aquifer, polygon, superblock, reference, and rain and pond tables through a binary
 * stream, using the same statements for writing and reading so that both follow one field order.
 * Counts are moved and bounded before the arrays they size, because they drive the loops and table
 * indices. A refusal sets a non-zero status, and on a read some tables have been overwritten by
 * then, so the caller must restore the model. The superblock, reference and rain sections size
 * their layer arrays by AQGETNLAYERS, which must therefore already give the file's layer count
 * when they are read.
 */
#include "core/output/solsections.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/given.h"
#include "core/elements/superblock.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {
namespace sol {

// Only prints; setting the status is left to the caller.
void fieldRefused(std::string_view name, double bound) {
  writeLines(3, {"+++" + std::string(name) + " IN THE FILE BEYOND" + fmtE(bound, 12, 5) +
                 "; I/O ABORTED+++"});
}

void restartCountMessage(const std::string& what, int n, int max, int width) {
  writeLines(3, {"+++" + what + " READ FROM RESTART FILE IS " + fmtI(n, width),
                 "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + fmtI(max, width) +
                     "); I/O ABORTED+++"});
}

}  // namespace sol

namespace {

using sol::Items;

void aquiferCountMessage(const char* what, int n, int max) {
  writeLines(3, {std::string("+++THE NUMBER OF ") + what + " READ INTO THE AQUIFER MODULE ",
                 "EQUALS " + fmtI(n, 6) + " AND EXCEEDS THE MAXIMUM OF " + fmtI(max, 6)});
}

inline constexpr int MAXAQSIDES = 5000;

// Every layer, polygon and data-point number and every list length read lies in its table (the
// nesting tree, the property lists and the layer tables are indexed by them).
bool indicesFit(int nlay, int np, int nd) {
  const AqData& d = AQDATA;
  const auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  bool ok = in(d.AQMAXDEPTH, 0, MAXAQPOLY);  // 1 with no polygon
  for (int k = 1; k <= AQNKINDS; ++k) ok = ok && in(d.NAQDATAKIND[k], 0, nd);
  for (int L = 1; L <= nlay && ok; ++L)
    for (int k = 1; k <= AQNKINDS && ok; ++k) {
      // The count is tested before its list is walked: a bad count clears ok, and the inner loop
      // then makes no step into the list.
      ok = in(d.AQKINDCOUNT[L][k], 0, nd);
      for (int i = 1; i <= d.AQKINDCOUNT[L][k] && ok; ++i) ok = in(d.AQKINDLIST[L][k][i], 1, nd);
    }
  for (int p = 1; p <= np && ok; ++p) {
    // A parent of -1 or 0 is accepted beside the polygon numbers 1 to np. The data count is
    // checked here, ahead of the loop that uses it as its limit.
    ok = in(d.AQPOLYLAYER[p], 1, MAXAQLAYERS) && in(d.AQPOLYNDATA[p], 0, nd) &&
         in(d.AQPOLYPARENT[p], -1, np) && in(d.AQPOLYDEPTH[p], 0, np);
    for (int i = 1; i <= d.AQPOLYNDATA[p] && ok; ++i) ok = in(d.AQPOLYDATA[p][i], 1, nd);
  }
  // A data point may have polygon 0, but its layer and kind must be real table numbers, since
  // propertiesNormal passes both on to aqAcceptValue.
  for (int i = 1; i <= nd && ok; ++i)
    ok = in(d.AQDATALAYER[i], 1, MAXAQLAYERS) && in(d.AQDATAPOLY[i], 0, np) &&
         in(d.AQDATAKIND[i], 1, AQNKINDS);
  if (!ok) writeLines(3, {"+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++"});
  return ok;
}

// Every conductivity and thickness read can meet its partners (as at entry); the aquifer's
// parameter message otherwise.
bool propertiesNormal(int nlay) {
  const AqData& d = AQDATA;
  bool ok = true;
  // Written as "within the bound" so that a NaN, which fails every comparison, is refused too.
  const auto level = [](double b) { return std::fabs(b) <= kMaxLevel; };
  for (int L = 1; L <= nlay; ++L)
    ok = ok && aqScaleNormal(d.KLAYER[L], d.HLAYER[L]) && level(d.BLAYER[L]);
  for (int p = 1; p <= d.NAQPOLY; ++p)
    ok = ok && aqScaleNormal(d.AQPOLYK[p], d.AQPOLYH[p]) && level(d.AQPOLYB[p]);
  if (!ok) {
    writeLines(3, {"+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++"});
    return false;
  }
  // Must run after indicesFit, which has checked the kind and layer numbers used here. Values of
  // kind AQKIND_PORO are not put to aqAcceptValue.
  for (int i = 1; i <= d.NAQDATA; ++i) {
    const int kind = d.AQDATAKIND[i];
    if (kind != AQKIND_PORO && !aqAcceptValue(kind, d.AQDATALAYER[i], d.AQDATAVALUE[i]))
      return false;
  }
  return true;
}

// Every measured-head point named by a layer or group list lies in the table.
bool measuredListsFit(int nlay) {
  const AqMheadData& m = AQMHEADDATA;
  // Lists are one-based, so list[0] is never looked at; a count of 0 passes.
  const auto fits = [&m](const std::int32_t* list, int n) {
    for (int j = 1; j <= n; ++j)
      if (list[j] < 1 || list[j] > m.NMH) return false;
    return true;
  };
  for (int L = 1; L <= nlay; ++L)
    if (!fits(m.MHLIST[L], m.MHLAYERCOUNT[L])) return false;
  // Group counts are moved as a plain array without a bound, so each is checked here before fits
  // walks its list. The layer counts were already bounded when they were moved.
  for (int g = 1; g <= m.NMHPOLY; ++g)
    if (m.MHPOLYNPT[g] < 0 || m.MHPOLYNPT[g] > m.NMH || !fits(m.MHPOLYLIST[g], m.MHPOLYNPT[g]))
      return false;
  return true;
}

// Per-group table that the file moves over NM entries.
// Written and read by the aquifer section's read checks alone.
std::int32_t mhGroupScratch[MAXMH + 1];

}  // namespace

void AQIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  // A write needs the nesting tree up to date, because the reader takes the saved parents and
  // depths as they are and clears AQTREESTALE.
  if (!io.reading()) aqEnsureTree();  // the file holds the tree as it stands
  AqData& d = AQDATA;
  io.i4(d.NLAYERS);
  if (!io.ok()) return;
  // This check applies to writing as well as reading, and at least one layer is required.
  if (d.NLAYERS < 1 || d.NLAYERS > MAXAQLAYERS) {
    writeLines(3, {"+++the number of layers read equals " + fmtI(d.NLAYERS, 4) +
                       " which is more than the maximum.",
                   "the maximum is " + fmtI(MAXAQLAYERS, 4) + " +++"});
    status = -100;
    return;
  }
  const int nlay = d.NLAYERS;
  io.i4(d.NAQPOLY);
  io.i4(d.NAQDATA);
  io.i4(d.AQTOTALSIDES);
  if (!io.ok()) return;
  // Each count beyond its table gets its message; then the section stops.
  bool bad = false;
  if (d.NAQPOLY < 0 || d.NAQPOLY > MAXAQPOLY) {
    aquiferCountMessage("CONTOURS", d.NAQPOLY, MAXAQPOLY);
    bad = true;
  }
  if (d.NAQDATA < 0 || d.NAQDATA > MAXAQDATA) {
    aquiferCountMessage("DATA POINTS", d.NAQDATA, MAXAQDATA);
    bad = true;
  }
  if (d.AQTOTALSIDES < 0 || d.AQTOTALSIDES > MAXAQSIDES) {
    aquiferCountMessage("SIDES", d.AQTOTALSIDES, MAXAQSIDES);
    bad = true;
  }
  if (bad) {
    status = -2;
    return;
  }
  const int np = d.NAQPOLY, nd = d.NAQDATA;
  for (int k = 1; k <= AQNKINDS; ++k) io.i4(d.NAQDATAKIND[k]);
  io.r8(d.AQTOL);
  io.i4(d.AQMAXDEPTH);
  for (int L = 1; L <= nlay && io.ok(); ++L) {
    io.i4(&d.AQKINDCOUNT[L][1], AQNKINDS);
    io.r8(d.KLAYER[L]);
    io.r8(d.HLAYER[L]);
    io.r8(d.BLAYER[L]);
    io.r8(d.PORLAYER[L]);
    // Separating thicknesses lie between layers, so there is one fewer than layers: with nlay = 3
    // only L = 1 and L = 2 move one.
    if (L < nlay) io.r8(d.SEPTHICK[L]);
    // The lists go point by point with the kinds inside, so entry 1 of every kind precedes entry 2
    // of the first. All nd entries are moved whatever AQKINDCOUNT says, which keeps the record
    // length independent of the counts.
    for (int i = 1; i <= nd && io.ok(); ++i)
      for (int k = 1; k <= AQNKINDS; ++k) io.i4(d.AQKINDLIST[L][k][i]);
  }
  for (int p = 1; p <= np && io.ok(); ++p) {
    io.i4(d.AQPOLYBN[p]);
    io.i4(d.AQPOLYLAYER[p]);
    // The row is moved nd long, not AQPOLYNDATA long, because its own count comes after it in the
    // file.
    io.i4(&d.AQPOLYDATA[p][1], nd);
    io.i4(d.AQPOLYNDATA[p]);
    io.i4(d.AQPOLYPARENT[p]);
    io.i4(d.AQPOLYDEPTH[p]);
    io.r8(d.AQPOLYCONST[p]);
    io.r8(d.AQPOLYK[p]);
    io.r8(d.AQPOLYH[p]);
    io.r8(d.AQPOLYB[p]);
    io.r8(d.AQPOLYPOR[p]);
    io.c16(d.AQPOLYREFPOS[p]);
  }
  for (int i = 1; i <= nd && io.ok(); ++i) {
    io.i4(d.AQDATAPOLY[i]);
    io.i4(d.AQDATALAYER[i]);
    io.i4(d.AQDATAKIND[i]);
    io.r8(d.AQDATAVALUE[i]);
    io.xy(d.AQDATAPOS[i]);
    io.ch16(d.AQDATALABEL[i]);
  }
  if (!io.ok()) return;
  // The order of the two checks matters: propertiesNormal uses kind and layer numbers that
  // indicesFit must have accepted first.
  if (io.reading() && !(indicesFit(nlay, np, nd) && propertiesNormal(nlay))) {
    status = -2;
    return;
  }
  // Measured heads.
  AqMheadData& m = AQMHEADDATA;
  if (!io.count(m.NMH, MAXMH) || !io.count(m.NMHPOLY, MAXMHPOLY)) return;
  const int nm = m.NMH, ng = m.NMHPOLY;
  for (int L = 1; L <= nlay; ++L) {
    if (!io.count(m.MHLAYERCOUNT[L], MAXMH)) return;
    io.i4(&m.MHLIST[L][1], m.MHLAYERCOUNT[L]);
  }
  io.i4(&m.MHPOLY[1], nm);
  if (!io.reading()) {
    // The file gives this table nm entries although only ng are in use, so it passes through a
    // scratch array. With ng = 2 and nm = 5 the file gets two values and three zeros; clearing
    // first keeps leftovers of an earlier call out of it.
    std::fill(std::begin(mhGroupScratch), std::end(mhGroupScratch), 0);
    std::copy(&m.MHPOLYBN[1], &m.MHPOLYBN[1] + ng, &mhGroupScratch[1]);
  }
  io.i4(&mhGroupScratch[1], nm);
  // Only the ng entries in use come back, and only after the whole array was read.
  if (io.reading() && io.ok()) std::copy(&mhGroupScratch[1], &mhGroupScratch[1] + ng, &m.MHPOLYBN[1]);
  io.i4(&m.MHPOLYLAYER[1], ng);
  io.r8(&m.MHHEAD[1], nm);
  io.r8(&m.MHDELTA[1], nm);
  io.r8(&m.MHCOEF[1], nm);
  io.xy(&m.MHPOS[1], nm);
  for (int i = 1; i <= nm && io.ok(); ++i) io.ch16(m.MHLABEL[i]);
  io.r8(&m.MHPOLYCONST[1], ng);
  io.i4(&m.MHPOLYNPT[1], ng);
  // Each group list takes nm entries in the file, whatever its own count in MHPOLYNPT.
  for (int g = 1; g <= ng && io.ok(); ++g) io.i4(&m.MHPOLYLIST[g][1], nm);
  if (io.reading() && io.ok() && !measuredListsFit(nlay)) {
    status = -2;
    return;
  }
  io.i4(d.AQCONSTON);
  // Twenty words that keep their place in the file: zeros when written, dropped when read.
  std::int32_t reserved[20] = {};
  io.i4(reserved, 20);
  for (int L = 1; L <= nlay && io.ok(); ++L) io.i4(d.LAYERSET[L]);
  if (io.reading() && io.ok()) d.AQTREESTALE = LFALSE;  // the tree as it was saved
}

void BNIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  BnStore& b = BNSTORE;
  BnState& s = BNSTATE;
  io.i4(b.NBNPOLY);
  if (!io.ok()) return;
  if (b.NBNPOLY < 0 || b.NBNPOLY > MAXBNPOLY) {
    writeLines(3, {"+++NUMBER OF POLYGONS READ FROM RESTART FILE IS " + fmtI(b.NBNPOLY, 5),
                   "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXBNPOLY, 5) +
                       "); I/O ABORTED+++"});
    status = -2;
    return;
  }
  const int nb = b.NBNPOLY;
  io.i4(&b.NBNSIDES[1], nb);
  if (!io.ok()) return;
  // Each side count is bounded before it serves as the length of a row of IBNNODE below.
  for (int p = 1; p <= nb; ++p) {
    if (b.NBNSIDES[p] < 0 || b.NBNSIDES[p] > MAXBNSIDES) {
      writeLines(3, {"+++NUMBER OF SIDES OF POLYGON NR " + fmtI(p, 5) +
                         " READ FROM RESTART FILE IS " + fmtI(b.NBNSIDES[p], 5),
                     "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXBNSIDES, 5) +
                         "); I/O ABORTED+++"});
      status = -2;
      return;
    }
  }
  io.i4(b.NBNNODES);
  if (!io.ok()) return;
  if (b.NBNNODES < 0 || b.NBNNODES > MAXBNNODES) {
    writeLines(3, {"+++TOTAL NUMBER OF NODES IN MODULE POLYGON READ FROM RESTART FILE IS " +
                       fmtI(b.NBNNODES, 6),
                   "AND EXCEEDS THE MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXBNNODES, 6) +
                       "); I/O ABORTED+++"});
    status = -2;
    return;
  }
  const int nn = b.NBNNODES;
  // Every node belongs to one polygon: an index outside the store or used twice is refused.
  std::vector<bool> used(io.reading() ? static_cast<std::size_t>(nn) + 1 : 0, false);
  // The used marks are indexed by node number from 1 and exist only on a read. If polygon 1 holds
  // nodes 1, 2, 3 and polygon 2 holds 3, 4, 5, the second 3 is refused.
  for (int p = 1; p <= nb && io.ok(); ++p) {
    io.i4(&b.IBNNODE[p][1], b.NBNSIDES[p]);
    if (io.reading() && io.ok()) {
      for (int j = 1; j <= b.NBNSIDES[p] && status == 0; ++j) {
        const int k = b.IBNNODE[p][j];
        if (k < 1 || k > nn || used[static_cast<std::size_t>(k)]) {
          writeLines(3, {"+++NODE NUMBER " + fmtI(k, 6) + " OF POLYGON NR " + fmtI(p, 5) +
                             " READ FROM RESTART FILE",
                         "IS OUT OF RANGE OR USED TWICE; I/O ABORTED+++"});
          status = -2;
        } else {
          used[static_cast<std::size_t>(k)] = true;
        }
      }
    }
  }
  io.i4(s.BNTOL4);
  io.r8(s.BNTOL);
  io.xy(&b.ZBNNODE[1], nn);
  io.r8(&b.RBNSIDELEN[1], nn);
  io.r8(&b.RBNANGLE[1], nn);
  io.r8(&b.RBNPERIM[1], nb);
  io.r8(&b.RBNAREA[1], nb);
  for (int i = 1; i <= nn && io.ok(); ++i) io.ch16(b.CBNLABEL[i]);
  io.i4(s.LBNDRAW);
  // The pool's capacity occupies a word of the file; on a read it lands in this local and the
  // built-in length stays in force.
  std::int32_t capacity = BNKEYPOOLLEN;
  io.i4(capacity);
  if (!io.count(s.NBNKEYPOOL, BNKEYPOOLLEN)) return;
  const int k = s.NBNKEYPOOL;
  // Four characters to a group, rounded up, with one more group when the remainder is 3. For k = 5
  // this gives 2 groups, for k = 4 it gives 1, and for k = 7 it gives 2 + 1 = 3. The formula fixes
  // the record layout, so changing it would shift everything that follows.
  const int groups = (k + 3) / 4 + (k % 4 == 3 ? 1 : 0);
  for (int g = 0; g < groups && io.ok(); ++g) {
    // The extra group can reach beyond the end of the pool, so positions past BNKEYPOOLLEN are
    // written as blanks and not stored on a read.
    char c[4] = {' ', ' ', ' ', ' '};
    for (int j = 0; j < 4; ++j)
      if (4 * g + j < BNKEYPOOLLEN) c[j] = s.BNKEYPOOL[4 * g + j];
    std::int32_t item;
    // Copying the bytes lets the characters travel as one word without changing their order.
    std::memcpy(&item, c, 4);
    io.i4(item);
    std::memcpy(c, &item, 4);
    if (io.reading())
      for (int j = 0; j < 4; ++j)
        if (4 * g + j < BNKEYPOOLLEN) s.BNKEYPOOL[4 * g + j] = c[j];
  }
  for (int p = 1; p <= nb && io.ok(); ++p) {
    io.r8(b.RBNXMIN[p]);
    io.r8(b.RBNYMIN[p]);
    io.r8(b.RBNXMAX[p]);
    io.r8(b.RBNYMAX[p]);
  }
  // Side groups: counts, the stored sides' end points, then each group's side numbers.
  BnSideStore& g = BNSIDESTORE;
  // Group and side totals are held in locals, and the store's own group counts are replaced only
  // at the end, once every count and side number has passed.
  std::int32_t ng = g.NBNGROUPS, nsg = BNNSIDESTOTAL();
  if (!io.count(ng, MAXBNGROUPS) || !io.count(nsg, MAXBNGSIDES)) return;
  std::int32_t counts[MAXBNGROUPS + 1] = {};
  for (int k = 1; k <= ng; ++k) counts[k] = g.NBNGSIDES[k];
  io.i4(&counts[1], ng);
  if (!io.ok()) return;
  std::int32_t sum = 0;
  for (int k = 1; k <= ng; ++k) {
    // Compared with what is left rather than by adding first, so a huge count cannot overflow the
    // sum. With nsg = 10 and a first count of 6, a second count of 5 exceeds the remaining 4 and
    // is refused.
    if (counts[k] < 0 || counts[k] > nsg - sum) {
      status = -2;
      return;
    }
    sum += counts[k];
  }
  io.c16(&g.ZBNSSTART[1], nsg);
  io.c16(&g.ZBNSEND[1], nsg);
  if (!io.ok()) return;
  for (int k = 1; k <= ng && io.ok(); ++k) {
    io.i4(&g.IBNGSIDE[k][1], counts[k]);
    if (!io.reading() || !io.ok()) continue;
    for (int i = 1; i <= counts[k]; ++i)
      if (g.IBNGSIDE[k][i] < 1 || g.IBNGSIDE[k][i] > nsg) {
        status = -2;
        return;
      }
  }
  if (!io.reading() || !io.ok()) return;
  g.NBNGROUPS = ng;
  // Groups past ng are set to 0 so that no count of the previous model survives the read.
  for (int k = 1; k <= MAXBNGROUPS; ++k) g.NBNGSIDES[k] = k <= ng ? counts[k] : 0;
}

void SBIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  SbCom& c = SBCOM;
  io.i4(c.NBOX);
  io.i4(c.NXBOX);
  io.i4(c.NYBOX);
  io.i4(c.NTERMS);
  if (!io.ok()) return;
  auto fail = [&](const std::string& first, int n, int max) {
    writeLines(3, {first + fmtI(n, 6) + " ON FILE IS GREATER THAN MAX OF " + fmtI(max, 6) + " +++"});
    status = -2;
  };
  // These bounds are tested before any array is moved, because the counts are the lengths of the
  // centre, column, row and series arrays below.
  if (c.NBOX < 0 || c.NBOX > MAXSBBOXES) return fail("+++NUMBER OF BOXES, ", c.NBOX, MAXSBBOXES);
  if (c.NXBOX < 0 || c.NXBOX > MAXSBCOLS) return fail("+++NUMBER OF X-BOXES, ", c.NXBOX, MAXSBCOLS);
  if (c.NYBOX < 0 || c.NYBOX > MAXSBCOLS) return fail("+++NUMBER OF Y-BOXES, ", c.NYBOX, MAXSBCOLS);
  if (c.NTERMS < 0 || c.NTERMS > MAXSBTERMS) {
    writeLines(3, {"+++MAX NUMBER OF TERMS IN TAYLOR SERIES FOR EACH BOX, " + fmtI(c.NTERMS, 6),
                   "IS LARGER THAN THE MAXIMUM OF " + fmtI(MAXSBTERMS, 6)});
    status = -2;
    return;
  }
  io.i4(c.SBON);
  io.i4(c.SBX1);
  io.i4(c.SBY1);
  io.i4(c.SBX2);
  io.i4(c.SBY2);
  io.i4(c.SBTOL);
  io.i4(c.SBSIDE);
  io.i4(c.SBHALF);
  // The tolerance as TOL and the grid's construction keep it.
  if (io.reading() && io.ok()) {
    const bool built = c.NBOX > 0;
    const float t = c.SBTOL;
    // With boxes built the tolerance must be positive and at most SBMAXTOLSHARE times the box
    // side. Without boxes a positive value may go up to kMaxCoordinate and a negative one down to
    // -SBMAXTOLSHARE; zero is refused. The negated tests also refuse a NaN.
    if (built ? !(t > 0.0f && t <= SBMAXTOLSHARE * c.SBSIDE)
              : !(t > 0.0f ? t <= kMaxCoordinate : t < 0.0f && t >= -SBMAXTOLSHARE))
      return io.refuse("SUPERBLOCK TOLERANCE", built ? SBMAXTOLSHARE * c.SBSIDE : SBMAXTOLSHARE);
  }
  // One entry more than there are boxes, so even NBOX = 0 moves one.
  io.r8(&c.SBCENTRE[1], c.NBOX + 1);
  io.i4(c.SBRNEAR);
  io.i4(c.SBRFAR);
  io.i4(&c.SBXC[1], c.NXBOX);
  io.i4(&c.SBYC[1], c.NYBOX);
  io.i4(c.SBDRAW);
  const int nlay = AQGETNLAYERS();
  // Slots run from 0 to NBOX, so slot 0 is moved for each layer even when there are no boxes. Only
  // the NTERMS coefficients in use are in the file.
  for (int L = 1; L <= nlay && io.ok(); ++L)
    for (int s = 0; s <= c.NBOX && io.ok(); ++s) {
      io.c16(SBCOEF[L][s], c.NTERMS);
      io.solved(SBCOEF[L][s], c.NTERMS, "SUPERBLOCK: SERIES COEFFICIENT");
    }
  // The infinity box's series is not in the file: rebuilt from the tables when first needed.
  if (io.reading()) SBCOVERSTALE(true);
}

void RfIoSol(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  RfData& r = RFDATA;
  const int nlay = AQGETNLAYERS();
  io.i4(&r.RFHEAD[1], nlay);
  io.within(&r.RFHEAD[1], nlay, 4, kMaxLevel);
  io.xy(&r.RFPOINT[1], nlay);
  // The file holds the constant in single precision, as it always has; a constant a layer keeps
  // whole is made again from the reference condition once the whole file is read.
  float constant[nRfMxL + 1] = {};
  // The second limit keeps k inside the local array. Narrowing loses digits: 16777217 goes to the
  // file as 16777216.
  for (int k = 1; k <= nlay && k <= nRfMxL; ++k) constant[k] = static_cast<float>(r.RFCONST[k]);
  io.i4(&constant[1], nlay);
  io.solved(&constant[1], nlay, "REFERENCE: SOLVED CONSTANT");
  // Skipped on a write, so saving never rounds the double-precision constants in the model.
  if (io.reading() && io.ok())
    for (int k = 1; k <= nlay && k <= nRfMxL; ++k) r.RFCONST[k] = static_cast<double>(constant[k]);
  io.i4(&r.RFSET[1], nlay);
}

void GVIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  GvData& g = GVDATA;
  io.i4(g.NPOND);
  if (!io.ok()) return;
  if (g.NPOND < 0 || g.NPOND > MAXPONDS) {
    writeLines(3, {"+++NUMBER OF PONDS READ FROM RESTART FILE IS " + fmtI(g.NPOND, 5),
                   "AND EXCEEDS MACIMUM ALLOWABLE NUMBER (" + fmtI(MAXPONDS, 5) +
                       "); I/O ABORTED+++"});
    status = -2;
    return;
  }
  const int nlay = AQGETNLAYERS(), np = g.NPOND;
  io.i4(g.RAINN);
  io.within(&g.RAINN, 1, 4, kMaxStrength);
  io.xy(g.RAINZC);
  // Seven words in the file, of which the last two are zero fillers. A read fills this local copy,
  // and the five settings reach GVDATA only after the checks below.
  float settings[7] = {g.RAINA2, g.RAINB2, g.RAINALPHA, g.RAINCOS, g.RAINSIN, 0.0f, 0.0f};
  // i4 moves four-byte items, and is used here for floats.
  io.i4(settings, 7);
  io.within(settings, 2, 4, kMaxCoordinate * kMaxCoordinate);  // the squared axes
  io.r8(&g.UNIFFACTOR[1], nlay);
  io.i4(&g.UNIFQ0[1], nlay);
  io.within(&g.UNIFQ0[1], nlay, 4, kMaxStrength);
  io.xy(&g.PONDZC[1], np);
  io.i4(&g.PONDR[1], np);
  io.i4(&g.PONDN[1], np);
  io.within(&g.PONDN[1], np, 4, kMaxStrength);
  if (io.reading() && io.ok() && std::any_of(&g.PONDR[1], &g.PONDR[1] + np, radiusOutside))
    status = -2;
  if (io.reading() && io.ok()) {
    g.RAINA2 = settings[0];
    g.RAINB2 = settings[1];
    g.RAINALPHA = settings[2];
    g.RAINCOS = settings[3];
    g.RAINSIN = settings[4];
    // The angle as typed is not kept in the file: it follows from the direction factor.
    for (int L = 1; L <= nlay; ++L) {
      const cfloat f = g.UNIFFACTOR[L];
      // The angle is minus the argument of the factor, divided by GVDEGREE: a factor of (0, -1)
      // has argument -pi/2, which gives pi/2 over GVDEGREE. A zero factor has no direction and
      // gets angle 0.
      g.UNIFANGLE[L] = (f == cfloat(0.0f, 0.0f)) ? 0.0f : -std::atan2(f.imag(), f.real()) / GVDEGREE;
    }
  }
}

}  // namespace core
