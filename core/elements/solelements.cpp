/*
 * Moves the solution data of wells, line-sinks, double-root elements and doublets between the
 * global tables and a solution file. One sequence of Items calls serves both writing and reading,
 * so the order of those calls is the file layout, and a change to it makes existing files
 * unreadable. Counts come first and are checked before they size any array transfer. After
 * reading, indices, ranges and bounds are checked, and a failure leaves status nonzero. The number
 * of layers and the superblock slot count are taken from the aquifer and superblock modules, so
 * both must already match the file when a routine here runs.
 */
#include "core/elements/solelements.h"

#include <algorithm>
#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/elements/wells.h"
#include "core/numerics/chebyshev.h"
#include "core/output/solsections.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

using sol::Items;

// The superblock near lists of a point or line family: counts[b][0] entries of slot b (all
// layers), counts[b][l] those of layer l; lists[b][1..10] for the boxes, inf[1..] for the last slot.
template <int NBOXES, int NNEAR, int NMAX>
void boxLists(Items& io, std::int32_t (&counts)[NBOXES + 2][MAXSBLAYERS + 1],
              std::int32_t (&lists)[NBOXES + 1][NNEAR + 1], std::int32_t (&inf)[NMAX + 1], int n) {
  // Capped at the last row of counts. The slot numbered nb1 keeps its entries in inf, because
  // lists has no row for it: with nb1 = 5, slots 1 to 4 use lists and slot 5 uses inf.
  const int nb1 = std::min(SBGETNBOX1(), NBOXES + 1);
  const int nlay = AQGETNLAYERS();
  for (int s = 1; s <= nb1 && io.ok(); ++s) io.i4(counts[s][0]);
  // All slot totals went through in the loop before, so the length of each list is known here. The
  // range test must come before the transfer, since the total is used as its length; it applies
  // when writing too.
  for (int s = 1; s <= nb1 && io.ok(); ++s) {
    const bool last = s == nb1;
    const int room = last ? NMAX : NNEAR;
    if (counts[s][0] < 0 || counts[s][0] > room) {
      io.status = -2;
      return;
    }
    io.i4(last ? &inf[1] : &lists[s][1], counts[s][0]);
  }
  // The box slot of each element is not kept: zeros on writing, skipped on reading.
  std::int32_t slot = 0;
  for (int i = 1; i <= n && io.ok(); ++i) io.i4(slot);
  for (int L = 1; L <= nlay && io.ok(); ++L)
    for (int s = 1; s <= nb1 && io.ok(); ++s) io.i4(counts[s][L]);
  if (!io.reading() || !io.ok()) return;
  // The layers share their slot's list; every entry names an element of the family.
  for (int s = 1; s <= nb1; ++s) {
    const std::int32_t* list = s == nb1 ? inf : lists[s];
    int sum = 0;
    for (int L = 1; L <= nlay; ++L) {
      // The remainder is compared, not a sum, so a huge count from the file cannot overflow. With
      // a slot total of 5 and 3 entries in layer 1, layer 2 may hold at most 2. A refused count is
      // not added to sum.
      if (counts[s][L] < 0 || counts[s][L] > counts[s][0] - sum) io.status = -2;
      if (io.ok()) sum += counts[s][L];
    }
    // The slot total was held to the list's size before the transfer, so k stays inside the array.
    for (int k = 1; k <= counts[s][0]; ++k)
      if (list[k] < 1 || list[k] > n) io.status = -2;
  }
}

// A per-layer list with its count; false when the count is outside 0..max.
bool layerList(Items& io, std::int32_t& count, std::int32_t* list, int max) {
  // The count stands directly in front of its list. For the wells it was also part of an earlier
  // block of counts, and on reading the value here replaces that one and is the one checked.
  if (!io.count(count, max)) return false;
  io.i4(list + 1, count);
  return io.ok();
}

// Kinds, layers, the runs of each kind and layer, and every element's series and poles within
// the coefficient stores (sums in 64 bits).
bool drConsistent(int nlay) {
  DrData& d = DRDATA;
  const int nd = d.NDR;
  for (int i = 1; i <= nd; ++i) {
    // The order is limited before np * order is formed. A series starting at entry p with ns terms
    // ends at p + ns - 1, so one that ends exactly at MAXDRCOEF still passes. With ns = 5, np = 2
    // and order = 3 an element may have at most 5 + 12 = 17 in DRNCP.
    const std::int64_t ns = d.DRNSER[i], np = d.DRNPOLE[i], order = d.DRORDER[i];
    if (d.DRKIND[i] < 1 || d.DRKIND[i] > NDRKINDS || d.DRLAYER[i] < 1 ||
        d.DRLAYER[i] > MAXDRLAYERS || ns < 0 || np < 0 || order < 0 || order > MAXDRORDER ||
        (np > 0 && order < 1) || d.DRIPTR[i] < 1 || d.DRJPTR[i] < 1 ||
        d.DRIPTR[i] + ns - 1 > MAXDRCOEF || d.DRJPTR[i] + np * order - 1 > MAXDRCOEF ||
        d.DRNCP[i] > ns + 2 * np * order)
      return false;
  }
  for (int L = 1; L <= nlay; ++L)
    for (int k = 1; k <= NDRKINDS; ++k) {
      // A run of n elements must end at or before nd: with nd = 10 and n = 4, first may be at most
      // 7. The start of an empty run is not tested, as nothing is read through it.
      const int n = d.DRCOUNT[k][L], first = d.DRFIRST[k][L];
      if (n < 0 || n > nd || (n > 0 && (first < 1 || first > nd - n + 1))) return false;
    }
  // The file has no runs for layers beyond the model's.
  for (int L = nlay + 1; L <= MAXDRLAYERS; ++L)
    for (int k = 1; k <= NDRKINDS; ++k) d.DRCOUNT[k][L] = 0;
  return true;
}

}  // namespace

// Transfers the well table, then its near lists and the index lists of each layer. The checks
// after reading run in stages: indices are proved first, because later stages use them as
// subscripts.
void WLIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  WlData& d = WLDATA;
  WlWork& w = WLWORK;
  io.i4(d.NWELL);
  if (!io.ok()) return;
  // Tested before anything else is transferred, since this count sets the length of nearly all the
  // arrays that follow.
  if (d.NWELL < 0 || d.NWELL > MAXWELLS) {
    sol::restartCountMessage("NUMBER OF WELLS", d.NWELL, MAXWELLS, 5);
    status = -2;
    return;
  }
  const int nw = d.NWELL;
  for (int i = 1; i <= nw && io.ok(); ++i) io.ch16(d.WLLABEL[i].data());
  if (!io.count(d.NMAQSLOTS, MAXWELLS)) return;
  io.i4(d.WLCHKLIMIT);
  io.i4(w.ICPQFIRST);
  io.i4(w.LUSEHEADS);
  io.i4(w.ICPLAST);
  // These five blocks have a fixed length of MAXWLLAYERS, whatever the number of layers in the
  // model, while the lists further on cover only layers 1 to nlay.
  io.i4(&d.NGIVEN[1], MAXWLLAYERS);
  io.i4(&d.NHEAD[1], MAXWLLAYERS);
  io.i4(&d.NTRANS[1], MAXWLLAYERS);
  io.i4(&d.NMAQTOP[1], MAXWLLAYERS);
  io.i4(&d.NMAQPIECE[1], MAXWLLAYERS);
  io.xy(&d.ZW[1], nw);
  io.i4(&d.QW[1], nw);
  io.i4(&d.MAQQTOT[1], nw);
  io.i4(&d.MAQNL[1], nw);
  io.i4(&d.MAQHAVG[1], nw);
  io.i4(&d.MAQTRANS[1], nw);
  io.i4(&d.MAQTOP[1], nw);
  io.i4(&d.RW[1], nw);
  io.i4(&d.HW[1], nw);
  io.within(&d.HW[1], nw, 4, kMaxTime);  // heads, or starting times of transient wells
  io.i4(d.RWDEFAULT);
  io.i4(d.WLSBFAR);
  io.i4(d.WLSBBASE);
  io.i4(&d.WLLAYER[1], nw);
  io.r8(&d.THEISFAC[1], nw);
  io.r8(&d.SYIELD[1], nw);
  io.within(&d.SYIELD[1], nw, 8, kMaxStrength);
  // With no wells the range is empty and only the default radius is tested.
  if (io.reading() && io.ok() &&
      (std::any_of(&d.RW[1], &d.RW[1] + nw, radiusOutside) || radiusOutside(d.RWDEFAULT)))
    status = -2;
  if (!io.ok()) return;
  boxLists<MAXWLBOXES, MAXWLNEAR, MAXWELLS>(io, d.WLBOXCNT, d.WLBOXLST, d.WLINFLST, nw);
  const int nlay = AQGETNLAYERS();
  for (int L = 1; L <= nlay && io.ok(); ++L) {
    if (!layerList(io, d.NGIVEN[L], d.LSTGIVEN[L], MAXWELLS) ||
        !layerList(io, d.NHEAD[L], d.LSTHEAD[L], MAXWELLS) ||
        !layerList(io, d.NTRANS[L], d.LSTTRANS[L], MAXWELLS) ||
        !layerList(io, d.NMAQTOP[L], d.LSTMAQTOP[L], MAXWELLS) ||
        !layerList(io, d.NMAQPIECE[L], d.LSTMAQPIECE[L], MAXWELLS))
      return;
  }
  io.i4(d.QFACTOR);
  io.r8(d.SYDEFAULT);
  io.within(&d.SYDEFAULT, 1, 8, kMaxStrength);
  // Writing ends here. What follows checks the values read and clears the counts of unused layers.
  if (!io.reading() || !io.ok()) return;
  // Every stored index must name a well in the table.
  auto inTable = [nw](const std::int32_t* list, int n) {
    // Lists start at entry 1, so the range runs from list + 1 over n entries; an empty list
    // passes.
    return std::all_of(list + 1, list + 1 + n, [nw](std::int32_t i) { return i >= 1 && i <= nw; });
  };
  for (int L = 1; L <= nlay; ++L)
    if (!inTable(d.LSTGIVEN[L], d.NGIVEN[L]) || !inTable(d.LSTHEAD[L], d.NHEAD[L]) ||
        !inTable(d.LSTTRANS[L], d.NTRANS[L]) || !inTable(d.LSTMAQTOP[L], d.NMAQTOP[L]) ||
        !inTable(d.LSTMAQPIECE[L], d.NMAQPIECE[L]))
      status = -2;
  // Must return before the loops below, which use list entries as subscripts into HW, QW and
  // MAQNL.
  if (status != 0) return;
  // Heads of head-specified wells as their command bounds them.
  for (int L = 1; L <= nlay; ++L)
    for (int j = 1; j <= d.NHEAD[L]; ++j)
      if (!(std::fabs(d.HW[d.LSTHEAD[L][j]]) <= kMaxLevel)) status = -2;
  if (status != 0) return;
  // Given discharges, the factor included, and the factor as FACT bounds them.
  io.field(&d.QFACTOR, 1, kMaxStrength, "FACTOR OF THE WELLS");
  // The call above limits how large the factor may be; this one sets a lower limit on its
  // magnitude, so zero is refused as well.
  if (io.ok() && std::fabs(d.QFACTOR) < 1.0 / kMaxStrength) {
    sol::fieldRefused("FACTOR OF THE WELLS", 1.0 / kMaxStrength);
    status = -2;
  }
  io.field(&d.MAQQTOT[1], nw, kMaxStrength, "DISCHARGE OF A WELL");
  // Covers all wells, including those whose discharge was given. The loops below then hold given
  // and transient wells to the bound for typed values too.
  io.solved(&d.QW[1], nw, "WELLS: SOLVED DISCHARGE");
  for (int L = 1; L <= nlay; ++L) {
    for (int j = 1; j <= d.NGIVEN[L]; ++j)
      io.field(&d.QW[d.LSTGIVEN[L][j]], 1, kMaxStrength, "DISCHARGE OF A WELL");
    for (int j = 1; j <= d.NTRANS[L]; ++j)
      io.field(&d.QW[d.LSTTRANS[L][j]], 1, kMaxStrength, "DISCHARGE OF A WELL");
  }
  if (status != 0) return;
  // A multi-aquifer well spans consecutive slots and layers that exist.
  for (int L = 1; L <= nlay; ++L)
    for (int j = 1; j <= d.NMAQTOP[L]; ++j) {
      // The span counts the top slot and top layer themselves. With nw = 10 and k = 8 it may be at
      // most 3; with nlay = 3 and L = 2 at most 2.
      const int k = d.LSTMAQTOP[L][j], span = d.MAQNL[k];
      if (span < 1 || span > nw - k + 1 || span > nlay - L + 1) status = -2;
    }
  for (int i = 1; i <= nw; ++i)
    if (d.WLLAYER[i] < 1 || d.WLLAYER[i] > MAXWLLAYERS) status = -2;
  // The file has no lists for layers beyond the model's.
  for (int L = nlay + 1; L <= MAXWLLAYERS; ++L)
    d.NGIVEN[L] = d.NHEAD[L] = d.NTRANS[L] = d.NMAQTOP[L] = d.NMAQPIECE[L] = 0;
}

// Transfers the line-sinks with their lists ahead of the element data. Type and layer are not
// taken from the file: both follow from the list an element stands in.
void LSIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  LsData& d = LSDATA;
  io.i4(d.NLS);
  if (!io.ok()) return;
  if (d.NLS < 0 || d.NLS > MAXLS) {
    sol::restartCountMessage("NUMBER OF LINE-SINKS", d.NLS, MAXLS, 5);
    status = -2;
    return;
  }
  const int nl = d.NLS, nlay = AQGETNLAYERS();
  // The position t in both arrays is also the order on file and gives the type t + 1 that is
  // compared with LSKIND_GIVEN. The two arrays must keep the same order as each other.
  LsCount* counts[4] = {&d.LSNGIV, &d.LSNHEAD, &d.LSNRES, &d.LSNMRES};
  LsList* lists[4] = {&d.LSGIVLIST, &d.LSHEADLIST, &d.LSRESLIST, &d.LSMRESLIST};
  for (int t = 0; t < 4; ++t) io.i4(&(*counts[t])[1], nlay);
  if (!io.ok()) return;
  // Tested for all lists before the first one is transferred, because each count is the length of
  // a transfer.
  for (int t = 0; t < 4; ++t)
    for (int L = 1; L <= nlay; ++L)
      if ((*counts[t])[L] < 0 || (*counts[t])[L] > nl) {
        status = -2;
        return;
      }
  for (int t = 0; t < 4; ++t)
    for (int L = 1; L <= nlay; ++L) io.i4(&(*lists[t])[L][1], (*counts[t])[L]);
  io.xy(&d.LSZ1[1], nl);
  io.xy(&d.LSZ2[1], nl);
  io.xy(&d.LSZC[1], nl);
  io.i4(&d.LSSIGMA[1], nl);
  io.i4(&d.LSLENGTH[1], nl);
  io.i4(&d.LSHLIN[1], nl);
  io.i4(&d.LSWIDTH[1], nl);
  io.i4(&d.LSRES1[1], nl);
  io.i4(&d.LSRES2[1], nl);
  io.i4(&d.LSSEPHEAD[1], nl);
  io.i4(&d.LSHEAD[1], nl);
  for (int i = 1; i <= nl && io.ok(); ++i) io.ch16(d.LSLABEL[i]);
  io.i4(d.LSSBFAR);
  // Type of each line-sink, from the lists; the lists rule when reading.
  static std::int32_t type[MAXLS + 1];
  // The array is static and keeps the values of the previous call, so it is cleared to give type 0
  // to an element in no list.
  std::fill(std::begin(type), std::end(type), 0);
  for (int t = 0; t < 4; ++t)
    for (int L = 1; L <= nlay; ++L)
      for (int k = 1; k <= (*counts[t])[L]; ++k) {
        // An index outside the table is only skipped here, to keep the write inside type; on
        // reading, the last loop refuses it. If an element stands in two lists, the later table
        // decides its type.
        const int i = (*lists[t])[L][k];
        if (i >= 1 && i <= nl) type[i] = t + 1;
      }
  // Each field within the bound its command gives it; a length spans at most the coordinates.
  io.field(&d.LSLENGTH[1], nl, 3.0 * kMaxCoordinate, "LINE-SINK LENGTH");
  io.field(&d.LSHLIN[1], nl, kMaxLevel, "LINE-SINK HEAD");
  io.field(&d.LSHEAD[1], nl, kMaxLevel, "LINE-SINK HEAD");
  io.field(&d.LSSEPHEAD[1], nl, kMaxLevel, "LINE-SINK SEPARATING HEAD");
  io.field(&d.LSWIDTH[1], nl, kMaxLevel, "LINE-SINK WIDTH");
  io.field(&d.LSRES1[1], nl, kMaxResistance, "LINE-SINK RESISTANCE");
  io.field(&d.LSRES2[1], nl, kMaxResistance, "LINE-SINK RESISTANCE");
  // Needs the types derived from the lists, so it must run before type itself is transferred
  // below.
  for (int i = 1; i <= nl; ++i)
    if (type[i] == LSKIND_GIVEN) io.field(&d.LSSIGMA[i], 1, kMaxStrength, "GIVEN LINE-SINK RATE");
  io.solved(&d.LSSIGMA[1], nl, "LINE-SINKS: SOLVED STRENGTH");
  // On reading this overwrites the derived types with those of the file, which nothing afterwards
  // uses.
  io.i4(&type[1], nl);
  if (!io.ok()) return;
  boxLists<MAXLSBOXES, MAXLSNEAR, MAXLS>(io, d.LSBOXCNT, d.LSBOXLST, d.LSINFLST, nl);
  if (!io.reading() || !io.ok()) return;
  // The layer of each line-sink follows from the list that holds it.
  for (int t = 0; t < 4; ++t)
    for (int L = 1; L <= nlay; ++L)
      for (int k = 1; k <= (*counts[t])[L]; ++k) {
        const int i = (*lists[t])[L][k];
        if (i < 1 || i > nl) {
          status = -2;
          return;
        }
        d.LSLAYER[i] = L;
      }
}

// Transfers the double-root elements. The runs per kind and layer come before the number of
// elements, so they can be checked only at the end, by drConsistent.
void DRIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  DrData& d = DRDATA;
  const int nlay = AQGETNLAYERS();
  // The file goes layer by layer with the kinds inside, although the table is indexed by kind
  // first.
  for (int L = 1; L <= nlay; ++L)
    for (int k = 1; k <= NDRKINDS; ++k) io.i4(d.DRCOUNT[k][L]);
  for (int L = 1; L <= nlay; ++L)
    for (int k = 1; k <= NDRKINDS; ++k) io.i4(d.DRFIRST[k][L]);
  io.i4(d.NDR);
  if (!io.ok()) return;
  if (d.NDR < 0 || d.NDR > MAXDR) {
    sol::restartCountMessage("NUMBER OF DOUBLE-ROOT ELEMENTS", d.NDR, MAXDR, 4);
    status = -2;
    return;
  }
  // Returns nothing, so that a caller can report and leave in one return statement.
  auto tooMany = [&](const char* what, int n) {
    writeLines(3, {std::string("+++NUMBER OF VARIABLES IN ") + what + " READ FROM FILE IS " +
                       fmtI(n, 5),
                   "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXDRCOEF, 5) +
                       "); I/O ABORTED+++"});
    status = -2;
  };
  io.i4(d.DRNRC);
  if (!io.ok()) return;
  // Both store sizes are tested before use, as they are the lengths of the coefficient transfers
  // further down.
  if (d.DRNRC < 0 || d.DRNRC > MAXDRCOEF) return tooMany("CENTRAL POLYNOMIALS", d.DRNRC);
  io.i4(d.DRNCC);
  if (!io.ok()) return;
  if (d.DRNCC < 0 || d.DRNCC > MAXDRCOEF) return tooMany("EXPANSIONS ABOUT POLES", d.DRNCC);
  const int nd = d.NDR;
  // These four values alternate element by element, unlike the whole columns that follow.
  for (int i = 1; i <= nd && io.ok(); ++i) {
    io.i4(d.DRIPTR[i]);
    io.i4(d.DRJPTR[i]);
    io.i4(d.DRKIND[i]);
    io.i4(d.DRLAYER[i]);
  }
  io.xy(&d.DRZ1[1], nd);
  io.xy(&d.DRZ2[1], nd);
  io.i4(&d.DRNCP[1], nd);
  io.i4(&d.DRNSER[1], nd);
  io.i4(&d.DRNPOLE[1], nd);
  io.i4(&d.DRORDER[1], nd);
  io.i4(&d.DRPOLERAD[1], nd);
  // Labels, one word of each element per table.
  for (int w = 0; w < 4 && io.ok(); ++w)
    for (int i = 1; i <= nd; ++i) io.i4(d.DRLABEL[i][static_cast<std::size_t>(w)]);
  io.i4(&d.DRRC[1], d.DRNRC);
  io.r8(&d.DRC[1], d.DRNCC);
  // The per-element values and the family settings.
  for (float* column : {d.DRTRANS, d.DRSPARE, d.DRHEAD, d.DRRESIST, d.DRWIDTH, d.DRPOROS})
    io.i4(column + 1, nd);
  io.i4(d.DRTOL);
  io.i4(d.DRRADIUS);
  io.i4(d.DRPDRAW);
  // The typed values within the bounds their command gives them.
  io.field(&d.DRTRANS[1], nd, kMaxStrength, "DOUBLE ROOT TRANSMISSIVITY");
  io.field(&d.DRHEAD[1], nd, kMaxLevel, "DOUBLE ROOT HEAD");
  io.field(&d.DRRESIST[1], nd, kMaxResistance, "DOUBLE ROOT RESISTANCE");
  io.field(&d.DRWIDTH[1], nd, kMaxLevel, "DOUBLE ROOT WIDTH");
  if (!io.reading() || !io.ok()) return;
  // The circle's radius within the bounds RAD takes, and each element's poles' radius (a share
  // of the radius when it was stored) within them too.
  if (!(d.DRRADIUS >= DRMINPOLERADIUS)) return io.refuse("DOUBLE ROOT RADIUS", DRMINPOLERADIUS);
  // Written as a negated comparison so that a NaN, for which any comparison is false, is refused
  // too.
  if (!(d.DRRADIUS <= DRMAXPOLERADIUS)) return io.refuse("DOUBLE ROOT RADIUS", DRMAXPOLERADIUS);
  for (int i = 1; i <= nd; ++i) {
    if (!(d.DRPOLERAD[i] > 0.0f)) return io.refuse("DOUBLE ROOT POLE RADIUS", 0.0);
    if (!(d.DRPOLERAD[i] <= DRMAXPOLERADIUS))
      return io.refuse("DOUBLE ROOT POLE RADIUS", DRMAXPOLERADIUS);
  }
  // Comes last because it relates counts, runs and pointers to each other and needs all of them
  // read.
  if (!drConsistent(nlay)) status = -2;
}

// Transfers the doublets as one record per element, whose length depends on its order and its
// number of control points. A bad count, order or layer gives status -100 here, where the other
// families give -2.
void DBIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  DbData& d = DBDATA;
  DbArrays& a = DBARRAYS;
  io.i4(d.NDB);
  if (!io.ok()) return;
  if (d.NDB < 0 || d.NDB > MAXDB) {
    writeLines(3, {"+++TOO MANY DOUBLETS READ FROM RESTART FILE; ",
                   "THE NUMBER READ IS " + fmtI(d.NDB, 6) + " AND THE MAXIMUM IS " +
                       fmtI(MAXDB, 6)});
    status = -100;
    return;
  }
  const int nlay = AQGETNLAYERS(), nd = d.NDB;
  for (int L = 1; L <= nlay; ++L) io.i4(d.NDBLAYER[L]);
  io.r8(d.DBTOL);
  io.r8(d.DBFARR);
  // Holds the place of two integers in the layout: zeros are written, and values read are dropped.
  std::int32_t spare[2] = {0, 0};
  // Checked at once because it is the number of far-field coefficients in each doublet's record.
  if (!io.count(d.DBTERMS, MAXDBFAR, -100)) return;
  io.i4(d.DBMINTERMS);
  io.i4(spare, 2);
  io.r8(d.DBTOL2);
  const int nf = d.DBTERMS;
  // Written once for each control point of all doublets: two doublets with 4 and 6 points give 10
  // groups of three zeros. On reading it only receives values that are dropped.
  double zero[3] = {0.0, 0.0, 0.0};
  int s = 0;
  for (int i = 1; i <= nd && io.ok(); ++i) {
    io.r8(a.DBSIDE[i], NDBSIDE);
    io.xy(d.DBZ1[i]);
    io.xy(d.DBZ2[i]);
    io.r8(d.DBLEN[i]);
    io.field(&d.DBLEN[i], 1, 3.0 * kMaxCoordinate, "DOUBLET LENGTH");
    io.i4(d.DBORDER[i]);
    io.i4(d.DBOVER[i]);
    io.i4(d.DBLAYER[i]);
    if (!io.ok()) return;
    const int k = d.DBORDER[i];
    // The order must be proved before the loops use it as a subscript; order 0 is allowed and
    // transfers no strengths.
    if (k < 0 || k > MAXDBORDER || d.DBLAYER[i] < 1 || d.DBLAYER[i] > MAXDBLAYERS) {
      status = -100;
      return;
    }
    // DBQ has one entry fewer than the other two. For order 2 the sequence is A1, P1, Q1, A2, P2.
    for (int m = 1; m <= k; ++m) {
      io.r8(a.DBA[i][m]);
      io.r8(a.DBP[i][m]);
      if (m < k) io.r8(a.DBQ[i][m]);
    }
    io.r8(&a.DBC[i][1], nf);
    for (int m = 1; m <= k; ++m) {
      io.solved(&a.DBA[i][m], 1, "DOUBLETS: SOLVED STRENGTH");
      io.solved(&a.DBP[i][m], 1, "DOUBLETS: SOLVED STRENGTH");
      if (m < k) io.solved(&a.DBQ[i][m], 1, "DOUBLETS: SOLVED STRENGTH");
    }
    io.solved(&a.DBC[i][1], nf, "DOUBLETS: SOLVED COEFFICIENT");
    io.i4(a.DBREADY[i]);
    // Only keeps the position of one integer in the record; zero is written, and the value read is
    // not used.
    std::int32_t index = 0;
    io.i4(index);
    // The count is checked before it becomes the length of the next transfer, and s adds it up for
    // the block after the last doublet.
    if (!io.count(d.DBNCP[i], MAXDBCP, -100)) return;
    io.c16(&a.DBZCP[i][1], d.DBNCP[i]);
    s += d.DBNCP[i];
  }
  // Three tables of one entry per control point; the family keeps none of them.
  for (int k = 0; k < s && io.ok(); ++k) io.r8(zero, 3);
  if (!io.reading() || !io.ok()) return;
  // The Chebyshev tables are not in the file, so after reading they are requested for each order
  // from 1 up to that of each doublet.
  for (int i = 1; i <= nd; ++i)
    for (int k = 1; k <= d.DBORDER[i]; ++k) {
      // A fresh copy for each call, so nf stays the same whatever the call does with its argument.
      int nfar = nf;
      CHEBTABLES(k, nfar);
    }
}

}  // namespace core
