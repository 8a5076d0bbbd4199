/*
 * Moves the whole store of variable-strength elements through a binary record stream, with one
 * sequence of calls for both reading and writing. MLIOSOL runs the blocks in file order, and each
 * block works through Io, which shares one status with the caller so that the first failure ends
 * the section. Counts come first because they set the length of later records and the range of
 * later indices. After a read the contour tables are completed and the generated members built
 * before the storage records follow. mlKeepModel copies the model before a read; mlRestoreModel
 * puts it back.
 */
#include "core/varel/mliosol.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/numerics/dilog.h"
#include "core/output/solsections.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/text.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {
namespace {

constexpr const char* kAbort = "); I/O ABORTED+++";

// One pass over the section. Counts and indices read are checked before they are used; a bad
// one sets status -2 and every later transfer does nothing.
struct Io {
  int mode, unit;
  // A reference to the caller's status: a refusal set here reaches the caller of MLIOSOL and makes
  // ok() false for the rest of the pass.
  int& status;
  bool reading() const { return mode == BIN_READ; }
  bool ok() const { return status == 0; }

  void i4(std::int32_t* p, int n = 1) { IOBIN4A(p, n, unit, mode, status); }
  void r8(double* p, int n = 1) {
    IOBIN8A(p, n, unit, mode, status);
    realsOk(p, n);
  }
  void c16(cdouble* p, int n = 1) {
    IOBIN16A(p, n, unit, mode, status);
    realsOk(p, n);
  }
  // A real read that is not finite or lies beyond the bound of file reals refuses the file.
  template <class T>
  void realsOk(const T* p, int n) {
    if (reading() && ok() && !sol::realsWithin(p, n, static_cast<int>(sizeof(T)))) status = -2;
  }
  // A count or index read: false (and status -2) when outside lo..hi.
  bool within(std::int32_t v, int lo, int hi) {
    // After an earlier failure the answer is false without a second message, so a caller need test
    // only this result. The range test itself also runs when writing.
    if (!ok()) return false;
    if (v >= lo && v <= hi) return true;
    writeLines(3, {"+++VALUE " + fmtI(v, 8) + " READ FROM RESTART FILE IS OUT OF RANGE IN MLAREA",
                   "   (" + fmtI(lo, 6) + " .." + fmtI(hi, 6) + "); I/O ABORTED+++"});
    status = -2;
    return false;
  }
  // Entries 1..n of a fixed table, each checked against lo..hi.
  bool ints(std::int32_t* p, int n, int lo, int hi) {
    // The tables are 1-based, so entry 0 is not transferred. All n entries land in the table
    // before the first is checked, hence n must already have been held against the table's
    // capacity.
    i4(p + 1, n);
    for (int k = 1; k <= n && ok(); ++k)
      if (!within(p[k], lo, hi)) return false;
    return ok();
  }
  // For values reached through accessors: each passes through a local, and set is called only
  // after a good read, so a refused value does not get into the store.
  template <typename Get, typename Set>
  void reals(int n, Get get, Set set) {
    for (int k = 1; k <= n && ok(); ++k) {
      double v = get(k);
      r8(&v);
      if (reading() && ok()) set(k, v);
    }
  }
  template <typename Get, typename Set>
  void complexes(int n, Get get, Set set, double bound = sol::kMaxFileReal,
                 const char* name = nullptr) {
    for (int k = 1; k <= n && ok(); ++k) {
      cdouble v;
      get(v, k);
      c16(&v);
      // The bound applies to the larger coordinate and not to the distance from the origin: 3 + 4i
      // has size 4 here, not 5.
      if (name) beyond(std::max(std::fabs(v.real()), std::fabs(v.imag())), bound, name);
      if (reading() && ok()) set(k, v);
    }
  }
  // The same for a field with a typed bound, which names it when the file is refused.
  template <typename Get, typename Set>
  void field(int n, Get get, Set set, double bound, const char* name) {
    for (int k = 1; k <= n && ok(); ++k) {
      double v = get(k);
      r8(&v);
      // Tested between the transfer and set, so a value over its bound is named in the message and
      // the stored one stays as it was.
      beyond(std::fabs(v), bound, name);
      if (reading() && ok()) set(k, v);
    }
  }
  // A solved table: its reals within the bound of solved values.
  template <class T>
  void solved(const T* p, int n, const char* name) {
    // Unlike field(), this looks at a table that the transfer has already filled; after a refusal
    // the table holds the refused values until the model is restored.
    if (!reading() || !ok() || sol::realsWithin(p, n, static_cast<int>(sizeof(T)), sol::kMaxSolved))
      return;
    sol::fieldRefused(name, sol::kMaxSolved);
    status = -2;
  }
  void beyond(double size, double bound, const char* name) {
    if (!reading() || !ok() || size <= bound) return;
    sol::fieldRefused(name, bound);
    status = -2;
  }
};

// Neither the layer count nor the bed count is a record of this section. They decide how many list
// records follow, so the aquifer data must already match the file when it is read, or the stream
// falls out of step.
int layersInUse() { return std::clamp(AQGETNLAYERS(), 0, MAXMLLAYER); }
int bedsInUse() { return std::clamp(AQGETNSEPBOUND(), 0, MAXMLBED); }

// Records 1..14: counts, then the lists.
bool countsAndLists(Io& io, MlData& d) {
  // The three counts are handled in locals, so the store keeps its old counts until the new ones
  // have passed.
  std::int32_t nelem = d.NELEM, nconst = d.NCONST, ncont = d.NCONT;
  io.i4(&nelem);
  io.i4(&nconst);
  if (!io.ok()) return false;
  if (nelem > MAXMLELEM) {
    writeLines(3, {"+++NUMBER OF MLAREA-ELEMENTS READ FROM RESTART FILE IS " + fmtI(nelem, 5),
                   "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXMLELEM, 5) + kAbort});
    io.status = -2;
    return false;
  }
  io.i4(&ncont);
  if (!io.ok()) return false;
  if (ncont > MAXMLCONT) {
    writeLines(3, {"+++NUMBER OF MLAREA-POLYGONS READ FROM RESTART FILE IS " + fmtI(ncont, 5),
                   "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXMLCONT, 5) + kAbort});
    io.status = -2;
    return false;
  }
  if (nconst > MAXMLCONST) {
    writeLines(3, {"+++NUMBER OF CONSTANT MLAREA-ELEMENTS READ FROM RESTART FILE IS " +
                       fmtI(nconst, 5),
                   "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + fmtI(MAXMLCONST, 5) + kAbort});
    io.status = -2;
    return false;
  }
  // The tests above give the overflow messages; this one catches negative counts, which would pass
  // them.
  if (!io.within(nelem, 0, MAXMLELEM) || !io.within(nconst, 0, MAXMLCONST) ||
      !io.within(ncont, 0, MAXMLCONT))
    return false;
  d.NELEM = nelem;
  d.NCONT = ncont;
  if (!io.ints(d.NCONTSIDE, ncont, 0, MAXMLINDEX)) return false;
  io.i4(&d.NGIVEN);
  io.i4(&d.NHEADDEP);
  // The constant count is transferred a second time. The later value is the one kept, which is why
  // it is checked again before NCONST is set.
  io.i4(&nconst);
  if (!io.within(d.NGIVEN, 0, nelem) || !io.within(d.NHEADDEP, 0, nelem) ||
      !io.within(nconst, 0, MAXMLCONST))
    return false;
  d.NCONST = nconst;

  const int nl = layersInUse(), nb = bedsInUse();
  for (int L = 1; L <= nl; ++L)
    for (int B = 1; B <= 2; ++B) {
      io.i4(&d.PTRS[L][B].n);
      io.i4(&d.PTRSC[L][B].n);
      io.i4(&d.PTRR[L][B].n);
      io.i4(&d.PTRMR[L][B].n);
      if (!io.within(d.PTRS[L][B].n, 0, nelem) || !io.within(d.PTRSC[L][B].n, 0, nconst) ||
          !io.within(d.PTRR[L][B].n, 0, nelem) || !io.within(d.PTRMR[L][B].n, 0, nelem))
        return false;
    }
  for (int b = 1; b <= nb; ++b) {
    io.i4(&d.PTRL[b].n);
    if (!io.within(d.PTRL[b].n, 0, nelem)) return false;
  }
  // The lists run by kind, then boundary, then layer, whereas their counts ran by layer first.
  // This is the order of the records, so the loops cannot be interchanged without breaking
  // existing files.
  for (auto* lists : {&d.PTRS, &d.PTRR, &d.PTRMR})
    for (int B = 1; B <= 2; ++B)
      for (int L = 1; L <= nl; ++L)
        if (!io.ints((*lists)[L][B].e, (*lists)[L][B].n, 1, nelem)) return false;
  for (int B = 1; B <= 2; ++B)
    for (int L = 1; L <= nl; ++L)
      if (!io.ints(d.PTRSC[L][B].e, d.PTRSC[L][B].n, 1, nconst)) return false;
  for (int b = 1; b <= nb; ++b)
    if (!io.ints(d.PTRL[b].e, d.PTRL[b].n, 1, nelem)) return false;
  return io.ok();
}

// Records 15..40: settings, values, labels and the index tables of elements and contours.
bool valuesAndTables(Io& io, MlData& d, MlSettings& s) {
  const int ne = d.NELEM, nc = d.NCONT, nk = d.NCONST;
  io.r8(&s.RMLT);
  io.r8(&s.FAR);
  io.r8(&s.CFAR);
  io.r8(&s.ZMFA);
  io.r8(&s.ROOT1);
  io.r8(&s.ROOT2);
  // The negated comparison also refuses NaN, for which FAR <= 0 would be false.
  if (io.reading() && io.ok() && (!(s.FAR > 0.0) || !std::isfinite(s.FAR))) {
    writeLines(3, {"+++THE FAR-FIELD FACTOR (FAR) MUST BE POSITIVE+++"});
    io.status = -2;
    return false;
  }
  io.field(ne, MLGETGIVENSTR, LFMLSETGIVENSTR, kMaxStrength, "VAREL GIVEN STRENGTH");
  io.field(ne, MLGETSTRENGTH, LFMLSETSTRENGTH, sol::kMaxSolved, "VAREL: SOLVED STRENGTH");
  if (!io.ints(d.SUMOFSIDES, nc, 0, MAXMLINDEX)) return false;
  io.field(nk, MLGETCONSTSTR, LFMLSETCONSTSTR, kMaxStrength, "VAREL CONSTANT STRENGTH");
  io.field(nc, MLGETCONTSTR, LFMLSETCONTSTR, sol::kMaxSolved, "VAREL: SOLVED STRENGTH");
  io.complexes(ne, MLGETZCTRL, LFMLSETZCTRL, kMaxCoordinate, "VAREL CONTROL POINT");
  io.complexes(nk, MLGETZCONST, LFMLSETZCONST, kMaxCoordinate, "VAREL CONSTANT POINT");
  io.complexes(nc, MLGETZCONTCEN, LFMLSETZCONTCEN, kMaxCoordinate, "VAREL POLYGON CENTRE");
  for (int j = 1; j <= 2; ++j)
    io.field(ne, [j](int e) { return MLGETRESIST(e, j); },
             [j](int e, double v) { return LFMLSETRESIST(e, j, v); }, kMaxResistance,
             "VAREL RESISTANCE");
  io.i4(d.LKUP + 1, ne);
  io.field(ne, MLGETSEPHEAD, LFMLSETSEPHEAD, kMaxLevel, "VAREL HEAD");
  for (int j = 1; j <= 2; ++j)
    io.field(ne, [j](int e) { return MLGETHEAD(e, j); },
             [j](int e, double v) { return LFMLSETHEAD(e, j, v); }, kMaxLevel, "VAREL HEAD");
  // These values have no bound of their own and pass only the general check of file reals in r8;
  // the same holds for the porosities below.
  for (int j = 1; j <= 2; ++j)
    io.reals(ne, [j](int e) { return MLGETCPHEAD(e, j); },
             [j](int e, double v) { return LFMLSETCPHEAD(e, j, v); });
  io.field(ne, MLGETTHICK, LFMLSETTHICK, kMaxLevel, "VAREL THICKNESS");
  io.reals(ne, MLGETPOROSITY, LFMLSETPOROSITY);
  io.i4(&MLFLAGS.HEADITER);
  for (int e = 1; e <= ne; ++e) io.i4(d.LABEL[e].data(), 4);
  for (int k = 1; k <= nk; ++k) io.i4(d.LABELC[k].data(), 4);
  // With no contours the range 1..0 is empty, so a file that has elements but no polygon is
  // refused here.
  if (!io.ints(d.CONT, ne, 1, nc)) return false;
  // Layers: one entry per element; contours beyond the first NELEM are rebuilt after reading.
  for (int i = 1; i <= ne && io.ok(); ++i) {
    // The record holds one value per element although the table is per contour. With 5 elements
    // and 3 contours, entries 4 and 5 are written as 0 and skipped on reading; with 2 elements and
    // 3 contours, contour 3 is not in the file and gets its layer in rebuildContours.
    std::int32_t v = i <= std::min(nc, MAXMLCONT) ? d.CONTLAY[i] : 0;
    io.i4(&v);
    if (io.reading() && i <= nc && !io.within(v, 0, MAXMLLAYER)) return false;
    if (io.reading() && io.ok() && i <= nc) d.CONTLAY[i] = v;
  }
  if (!io.ints(d.BNPTRCONT, nc, 0, MAXMLINDEX)) return false;
  io.i4(d.SOLVERWORDS, 4);
  if (!io.ints(d.CONTROW, ne, 0, MAXMLINDEX)) return false;
  if (!io.ints(d.CONTC, nk, 1, nc)) return false;
  if (!io.ints(d.ADCONSTCONT, nc, 0, nk)) return false;
  if (!io.ok()) return false;

  // Sides per contour and in all.
  for (int c = 1; c <= nc; ++c)
    if (d.NCONTSIDE[c] > MAXMLSIDES) {
      writeLines(3, {"+++THE NUMBER OF SIDES READ FROM THE RESTART FILE FOR POLYGON NR " +
                         fmtI(c, 6),
                     "IS LARGER THAN THE MAXIMUM OF " + fmtI(MAXMLSIDES, 6) +
                         " IN MLAREA; I/O ABORTED+++"});
      io.status = -2;
      return false;
    }
  if (nc > 0 && d.NCONTSIDE[nc] > 0) {
    // SUMOFSIDES is a running sum, so the total is the sum before the last polygon plus its own
    // sides: polygons of 4, 3 and 5 sides give 7 + 5 = 12.
    const int t = d.SUMOFSIDES[nc - 1] + d.NCONTSIDE[nc];
    if (t > MAXMLTOTSIDES) {
      writeLines(3, {"+++THE TOTAL NUMBER OF SIDES READ FROM THE RESTART FILE IS " + fmtI(t, 8),
                     "   AND IS LARGER THAN THE MAXIMUM OF " + fmtI(MAXMLTOTSIDES, 8) +
                         "I/O ABORTED+++"});
      io.status = -2;
      return false;
    }
  }
  return true;
}

// Records 41..62: the remaining settings, kinds and PA points.
bool settingsAndPa(Io& io, MlData& d, MlSettings& s) {
  const int ne = d.NELEM, nc = d.NCONT;
  io.r8(&s.NODE);
  io.i4(&s.FTER);
  io.i4(&s.FZMT);
  io.i4(&s.FCTE);
  if (!io.ok()) return false;
  if (s.FTER > MLAPPRMAXF) {
    writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS READ IS LARGER THAN THE    MAXIMUM OF",
                   "   " + fmtI(MLAPPRMAXF, 6) + " IO ABORTED+++"});
    io.status = -2;
    return false;
  }
  if (s.FCTE > MLAPPRMAXF) {
    writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS FOR THE CONSTANT COMPONENT READ IS ",
                   "   LARGER THAN THE MAXIMUM OF " + fmtI(MLAPPRMAXF, 6) + " IO ABORTED+++"});
    io.status = -2;
    return false;
  }
  // Fewer than 3 terms: the series the sides use would have none.
  if (io.reading() && s.FTER < 3) {
    writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS (FTER) MUST LIE BETWEEN 3 AND 50+++"});
    io.status = -2;
    return false;
  }
  if (io.reading() && s.FCTE < 3) {
    writeLines(3, {"+++THE NUMBER OF FAR-FIELD TERMS OF THE CONSTANT COMPONENT (FCTE) MUST LIE",
                   "   BETWEEN 3 AND 50+++"});
    io.status = -2;
    return false;
  }
  io.i4(&s.TERM);
  io.i4(&s.LKUPSW);
  io.i4(&s.TOPSW);
  io.i4(s.DRAW + 1, 8);
  io.i4(&s.M);
  io.r8(&s.OVERSPEC);
  io.i4(&s.APPROX);
  if (!io.ints(d.TYPE, ne, MLK_GIVEN, MLK_STOR)) return false;
  io.i4(d.PAREST + 1, ne);
  if (!io.ints(d.CONTAUXN, nc, 0, MAXMLINDEX)) return false;
  // NPATOT() is used as a reference, so the count is stored first and checked afterwards; the
  // point records below take their length from it.
  io.i4(&d.NPATOT());
  if (!io.within(d.NPATOT(), 0, MAXMLPA)) return false;
  const int np = d.NPATOT();
  io.i4(d.CONTPAREST + 1, nc);
  io.c16(d.ZPA + 1, np);
  io.r8(d.PAHEAD + 1, np);
  if (!io.ints(d.PALAYER, np, 0, MAXMLLAYER)) return false;
  if (!io.ints(d.PACONT, np, 0, nc)) return false;
  if (!io.ints(d.PAIND, nc, 0, MAXMLPA)) return false;
  // PAIND[c] is the length of each contour's own index list. It has been checked on the line
  // above, which must stay ahead of this loop.
  for (int c = 1; c <= nc; ++c)
    if (!io.ints(d.PAPTR[c], d.PAIND[c], 0, np)) return false;
  return io.ok();
}

// Records 63..70.
bool approximateBlock(Io& io, MlData& d) {
  MlApprData& t = MLAPPR;
  const int nc = d.NCONT;
  // The lengths go through locals because they size the series reads that follow: each must fit
  // the number of sides times the order of its series before it replaces the stored one.
  std::int32_t len[3] = {t.lenA, t.lenB, t.lenF};
  io.i4(len, 3);
  if (!io.within(len[0], 0, MAXMLTOTSIDES * MLAPPRMAXA) ||
      !io.within(len[1], 0, MAXMLTOTSIDES * MLAPPRMAXB) ||
      !io.within(len[2], 0, MAXMLTOTSIDES * MLAPPRMAXF))
    return false;
  t.lenA = len[0];
  t.lenB = len[1];
  t.lenF = len[2];
  // The contours' sums of the solved strengths times their series: the heads add them as read.
  io.c16(t.contA + 1, t.lenA);
  io.c16(t.contB + 1, t.lenB);
  io.c16(t.contF + 1, t.lenF);
  io.r8(t.SINKCOEF + 1, nc);
  // The series were transferred as whole tables, so the tighter bound of solved values is applied
  // to them here, after all four have been read.
  io.solved(t.contA + 1, t.lenA, "VAREL: SOLVED SERIES");
  io.solved(t.contB + 1, t.lenB, "VAREL: SOLVED SERIES");
  io.solved(t.contF + 1, t.lenF, "VAREL: SOLVED SERIES");
  io.solved(t.SINKCOEF + 1, nc, "VAREL: SOLVED SERIES");
  if (!io.ints(d.CONTTYPE, nc, 0, MLK_STOR)) return false;
  if (!io.ints(d.CONTBOUND, nc, 0, MAXMLLAYER)) return false;
  MLAPPRIOSOL(io.unit, io.mode, io.status);
  MLFLAGS.REGEN = LTRUE;
  return io.ok();
}

// Records 71..77.
void storageBlock(Io& io) {
  MlStorageData& st = MLSTOR;
  const int nl = layersInUse();
  io.i4(&MLDATA.NSTOR);
  if (!io.within(MLDATA.NSTOR, 0, MAXMLSTOR)) return;
  const int ns = MLDATA.NSTOR;
  for (int L = 1; L <= nl; ++L) {
    io.i4(&st.NSTORL[L]);
    if (!io.within(st.NSTORL[L], 0, ns)) return;
  }
  io.r8(st.STORWEIGHT + 1, ns);
  io.r8(st.STORCONST + 1, MLDATA.NCONT);
  io.i4(st.STORWORDS, 2);
  // The number of time steps comes from the model and not from this section, so the time data must
  // be in place before the read. It is checked only when there are storage elements, since
  // otherwise no history is moved.
  const int n = GETNSTEPS();
  if (ns > 0 && !io.within(n, 0, MAXMLSTEP)) return;
  for (int j = 1; j <= ns && io.ok(); ++j) {
    // Histories start at index 0: with n = 3 the four entries 0..3 are moved.
    io.r8(st.STORSY[j], n + 1);
    io.r8(st.STOREXTR[j], n + 1);
    io.r8(st.STORSTRHIST[j], n + 1);
    io.r8(st.STORHEADHIST[j], n + 1);
  }
  for (int L = 1; L <= nl && io.ok(); ++L) {
    // All ns entries are moved for every layer in use, whatever its own count NSTORL says, and 0
    // is accepted as an entry.
    if (!io.ints(st.STORELEM[L], ns, 0, MLDATA.NELEM)) return;
    if (!io.ints(st.STORINDEX[L], ns, 0, ns)) return;
  }
}

// Layers, kinds and boundaries of the contours from the element and constant lists, where the
// file does not hold them: layers beyond the first NELEM contours, kinds and boundaries in exact
// mode.
void rebuildContours(MlData& d, bool kinds) {
  auto mark = [&](int c, int layer, int kind, int bound) {
    if (c < 1 || c > d.NCONT) return;
    // A nonzero layer from the file is kept. Kind and boundary are overwritten at each call, so
    // the last list that names a contour decides them.
    if (c > d.NELEM || d.CONTLAY[c] == 0) d.CONTLAY[c] = layer;
    if (kinds) {
      d.CONTTYPE[c] = kind;
      d.CONTBOUND[c] = bound;
    }
  };
  for (int L = 1; L <= MAXMLLAYER; ++L)
    for (int B = 1; B <= 2; ++B) {
      // Constant elements find their contour through CONTC, the other kinds through CONT.
      for (int i = 1; i <= d.PTRSC[L][B].n; ++i) mark(d.CONTC[d.PTRSC[L][B].e[i]], L, MLK_GIVEN, B);
      for (int i = 1; i <= d.PTRS[L][B].n; ++i) mark(d.CONT[d.PTRS[L][B].e[i]], L, MLK_GIVEN, B);
      for (int i = 1; i <= d.PTRR[L][B].n; ++i) mark(d.CONT[d.PTRR[L][B].e[i]], L, MLK_RES, B);
      for (int i = 1; i <= d.PTRMR[L][B].n; ++i) mark(d.CONT[d.PTRMR[L][B].e[i]], L, MLK_MRES, B);
    }
  // A leaky contour is entered from the layer below its bed.
  for (int b = 1; b <= MAXMLBED; ++b)
    for (int i = 1; i <= d.PTRL[b].n; ++i) mark(d.CONT[d.PTRL[b].e[i]], b + 1, MLK_LEAKY, b);
}

// Snapshot of the values in the GUI-side storage.
struct ValueSnapshot {
  // Columns of elem: 0..4 are the values in the order of the reals table in mlKeepModel, 5 and 6
  // the resistances, 7 and 8 the heads, 9 and 10 the values of MLGETCPHEAD. Entry 0 of each vector
  // is unused.
  std::vector<double> elem[11], cont, cons;
  std::vector<cdouble> zc, zk, zcen;
};
// Written by mlKeepModel; read by mlRestoreModel.
ValueSnapshot g_values;
// The tables as before the read: written by mlKeepModel, read by mlRestoreModel.
MlData g_data;
MlSettings g_set;
MlStorageData g_stor;
MlFlags g_flags;
MlApprData g_appr;
bool g_generated = false;  // a read ran the generation since mlKeepModel
bool g_valid = false;      // the generated members were complete at mlKeepModel

}  // namespace

void MLIOSOL(int& mode, int& unit, int& status, double* work1, int maxeq, double* w2a,
             double* w2b, double* w2c, double* w2d) {
  (void)w2c;
  (void)w2d;
  Io io{mode, unit, status};
  MlData& d = MLDATA;
  MlSettings& s = MLSET;
  if (!countsAndLists(io, d) || !valuesAndTables(io, d, s) || !settingsAndPa(io, d, s)) return;
  // APPROX has just been transferred with the settings, and it decides whether the approximate
  // block is present in the stream, so it cannot be tested any earlier.
  const bool approx = isTrue(s.APPROX);
  if (approx && !approximateBlock(io, d)) return;
  if (io.reading() && io.ok()) {
    // In approximate mode the kinds and boundaries were read with that block and must not be
    // overwritten from the lists.
    rebuildContours(d, !approx);
    if (d.NELEM > 0 && !approx) DILOGTABINIT();
    if (d.NCONST > 0 || d.NELEM > 0) {
      LOGICAL loaded = LTRUE;
      int gen = 0;
      // Set before the call, so that mlRestoreModel also rebuilds the old members when this
      // generation fails halfway.
      g_generated = true;
      // The size of a quarter is taken from the distance between the two pointers, so w2a and w2b
      // must lie in the same array, w2b behind w2a.
      mlGenerateWith(work1, maxeq, w2a, w2b, static_cast<std::size_t>(w2b - w2a), gen, loaded);
      // Any nonzero result refuses the file with status -2; only -2 adds a message here.
      if (gen != 0) {
        if (gen == -2)
          writeLines(3, {"+++THE SUM OF THE PRODUCTS OF MLAREA ELEMENTS AND THE NUMBER 'OF POLYGONS",
                         "READ FROM THE RESTART FILE IS EXCEEDS THE MAXIMUM ",
                         "THE I/O PROCESS HAS BEEN ABORTED+++"});
        status = -2;
        return;
      }
    }
  }
  // Reached in both directions. It returns nothing because it is the last block, and a failure
  // shows in status alone.
  storageBlock(io);
}

void mlKeepModel() {
  g_generated = false;
  // Noted so that mlRestoreModel can leave the generation marked invalid if it was so before the
  // read.
  g_valid = mlGenerationValid();
  g_data = MLDATA;
  g_set = MLSET;
  g_stor = MLSTOR;
  g_flags = MLFLAGS;
  g_appr = MLAPPR;
  ValueSnapshot& v = g_values;
  const int ne = MLDATA.NELEM, nc = MLDATA.NCONT, nk = MLDATA.NCONST;
  // putBack holds the matching setters in the same positions; a change to one table needs the same
  // change in the other.
  double (*reals[])(int) = {MLGETGIVENSTR, MLGETSTRENGTH, MLGETSEPHEAD, MLGETTHICK, MLGETPOROSITY};
  // One more than the count because of the 1-based index; with no elements the vectors have size 1
  // and the loops below do not run.
  for (int k = 0; k < 11; ++k) v.elem[k].assign(static_cast<std::size_t>(ne) + 1, 0.0);
  for (int e = 1; e <= ne; ++e) {
    for (int k = 0; k < 5; ++k) v.elem[k][e] = reals[k](e);
    for (int j = 1; j <= 2; ++j) {
      v.elem[4 + j][e] = MLGETRESIST(e, j);
      v.elem[6 + j][e] = MLGETHEAD(e, j);
      v.elem[8 + j][e] = MLGETCPHEAD(e, j);
    }
  }
  v.cont.assign(static_cast<std::size_t>(nc) + 1, 0.0);
  v.zcen.assign(static_cast<std::size_t>(nc) + 1, 0.0);
  for (int c = 1; c <= nc; ++c) {
    v.cont[c] = MLGETCONTSTR(c);
    MLGETZCONTCEN(v.zcen[c], c);
  }
  v.cons.assign(static_cast<std::size_t>(nk) + 1, 0.0);
  v.zk.assign(static_cast<std::size_t>(nk) + 1, 0.0);
  for (int k = 1; k <= nk; ++k) {
    v.cons[k] = MLGETCONSTSTR(k);
    MLGETZCONST(v.zk[k], k);
  }
  v.zc.assign(static_cast<std::size_t>(ne) + 1, 0.0);
  for (int e = 1; e <= ne; ++e) MLGETZCTRL(v.zc[e], e);
}

namespace {

// The tables and the storage values as mlKeepModel found them.
void putBack() {
  MLDATA = g_data;
  MLSET = g_set;
  MLSTOR = g_stor;
  MLFLAGS = g_flags;
  MLAPPR = g_appr;
  const ValueSnapshot& v = g_values;
  LOGICAL (*reals[])(int, double) = {LFMLSETGIVENSTR, LFMLSETSTRENGTH, LFMLSETSEPHEAD,
                                     LFMLSETTHICK, LFMLSETPOROSITY};
  // Counts come from the snapshot's own vectors. Values of elements beyond them, brought in by a
  // larger file, are not reset; the restored NELEM leaves them out. Without an earlier mlKeepModel
  // the vectors are empty and no value is set, yet the tables above are still overwritten.
  const int ne = static_cast<int>(v.zc.size()) - 1;
  for (int e = 1; e <= ne; ++e) {
    for (int k = 0; k < 5; ++k) reals[k](e, v.elem[k][e]);
    for (int j = 1; j <= 2; ++j) {
      LFMLSETRESIST(e, j, v.elem[4 + j][e]);
      LFMLSETHEAD(e, j, v.elem[6 + j][e]);
      LFMLSETCPHEAD(e, j, v.elem[8 + j][e]);
    }
    LFMLSETZCTRL(e, v.zc[e]);
  }
  for (int c = 1; c + 1 <= static_cast<int>(v.cont.size()); ++c) {
    LFMLSETCONTSTR(c, v.cont[c]);
    LFMLSETZCONTCEN(c, v.zcen[c]);
  }
  for (int k = 1; k + 1 <= static_cast<int>(v.cons.size()); ++k) {
    LFMLSETCONSTSTR(k, v.cons[k]);
    LFMLSETZCONST(k, v.zk[k]);
  }
}

}  // namespace

void mlRestoreModel() {
  // Done before the generation, which has to work from the previous tables and not from those of
  // the file.
  putBack();
  if (g_generated) {
    // The read generated from its own tables: build the previous model's members again. The
    // generation also sets strengths and contour constants (the given solves), which the model
    // may hold from a later solve: they are put back after it.
    g_generated = false;
    int status = 0;
    LOGICAL loaded = LFALSE;
    // The same division of the second work array into quarters that MLIOSOL expects from its
    // caller.
    const std::size_t quarter = NWORK2 / 4;
    mlGenerateWith(WORK1, MAXEQ, WORK2, WORK2 + quarter, quarter, status, loaded);
    putBack();
    if (!g_valid) mlInvalidateGeneration();
  }
}

}  // namespace core
