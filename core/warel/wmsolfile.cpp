// The manual well-area section of the solution file.
#include <string>

#include "core/output/solsections.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/warel/bessel.h"
#include "core/warel/wmdata.h"

namespace core {

namespace {

using sol::Items;

// Work values and end flags as the set-up leaves them.
void resetWork(WmData& d) {
  d.HALF = 0.5;
  d.ZERO = 0.0;
  d.TWO = 2.0;
  d.THREE = 3.0;
  d.SIX = 6.0;
  d.INSIDEEL = 0;
  d.LSTARTFLAG = d.LENDFLAG = LFALSE;
}

}  // namespace

// The same sequence of calls writes and reads the section, so the order and lengths below are the
// file format itself, and moving one call breaks files already written. Counts read from a file go
// into locals and are tested before they serve as lengths or reach WMDATA; a refused one sets
// status to -2.
void WMIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  WmData& d = WMDATA;
  std::int32_t n = d.NWM;
  io.i4(n);
  if (!io.ok()) return;
  if (io.reading() && (n < 0 || n > MAXWM)) {
    sol::restartCountMessage("NUMBER OF BESSEL-WELL ELEMENTS", n, MAXWM, 4);
    status = -2;
    return;
  }
  // One entry longer than the table because elements are numbered from 1. When writing, the counts
  // come from NCORNER; when reading, they are overwritten by the file's.
  std::int32_t sides[MAXWM + 1] = {};
  for (int e = 1; e <= n; ++e) sides[e] = d.NCORNER[e];
  io.i4(&sides[1], n);
  if (!io.ok()) return;
  if (io.reading()) {
    int worst = 0;
    for (int e = 1; e <= n; ++e)
      if (worst == 0 || sides[e] > sides[worst]) worst = e;
    // The message names one element: the one with the most sides, unless some count is negative,
    // when the last such element is taken. Counts of 3, 7 and -1 first select element 2 and then
    // element 3.
    for (int e = 1; e <= n; ++e)
      if (sides[e] < 0) worst = e;
    if (worst > 0 && (sides[worst] > MAXWMCORNERS || sides[worst] < 0)) {
      writeLines(3, {"+++ELEMENT " + fmtI(worst, 4) + " HAS " + fmtI(sides[worst], 4) +
                     " SIDES, WHICH EXCEEDS THE MAXIMUM OF " + fmtI(MAXWMCORNERS, 4)});
      status = -2;
      return;
    }
  }
  // Both counts have passed, so the loops below stay within the tables.
  d.NWM = n;
  for (int e = 1; e <= n; ++e) d.NCORNER[e] = sides[e];
  io.c16(d.CZERO);
  resetWork(d);
  io.r8(&d.CLOSEVAL[1], n);
  for (int e = 1; e <= n && io.ok(); ++e) {
    const int s = sides[e];
    io.ch16(d.LABEL[e]);
    io.r8(&d.SIDELEN[e][1], s);
    io.c16(&d.POLE[e][1], s);
    io.r8(&d.HDIST[e][1], s);
    io.c16(&d.CORNER[e][1], s + 1);  // with the closing copy
    io.c16(&d.ZA[e][1], s);
    io.c16(&d.ZB[e][1], s);
    io.r8(&d.X1[e][1], s);
    io.r8(&d.X2[e][1], s);
    io.r8(&d.DOFF[e][1], s);
    io.i4(&d.LACTIVE[e][1], s);
  }
  io.r8(&d.STRENGTH[1], n);
  io.solved(&d.STRENGTH[1], n, "BESSEL WELLS: SOLVED STRENGTH");
  io.r8(d.TOL);
  double plain[4][NBESSELCOEF];
  const BesselTable* tabs[4] = {&BESSELI0TAB, &BESSELI1TAB, &BESSELK0TAB, &BESSELK1TAB};
  for (int t = 0; t < 4; ++t) {
    for (int k = 0; k < NBESSELCOEF; ++k) plain[t][k] = (*tabs[t])[k];
    io.r8(plain[t], NBESSELCOEF);  // fixed tables: what is read is not kept
  }
  io.r8(d.K0MOD, NBESSELCOEF);
  io.r8(d.K1MOD, NBESSELCOEF);
  std::int32_t orders[3] = {NBESSELCOEF, d.POWM, d.POWN};
  io.i4(orders, 3);
  if (!io.ok()) return;
  if (io.reading()) {
    const int m = orders[1], p = orders[2];
    // The same rule as the POWERHALF command: both powers from 1 to 6 and not equal.
    if (m < 1 || m > 6 || p < 1 || p > 6 || m == p) {
      status = -2;
      return;
    }
    d.POWM = m;
    d.POWN = p;
  }
  io.r8(d.R0);
  io.r8(d.C0);
  io.r8(d.C1);
  io.r8(d.C2);
  io.r8(&d.DILOGTAB[1], WMDILOGTERMS);
  for (int e = 1; e <= n && io.ok(); ++e) {
    const int s = sides[e];
    io.r8(&d.JCONT[e][1], s);
    for (int j = 1; j <= s; ++j) {
      io.c16(d.ALFA1[e][j], WMNEAR);
      io.c16(d.BETA[e][j], WMNEAR);
      io.c16(d.ALFA2[e][j], WMNEAR - 1);
      io.c16(d.QFAR[e][j], WMNEAR);
    }
  }
  io.r8(d.FARRAD);
  // Read into a local so that a count outside the table never replaces the present one; TERMN is
  // treated likewise further down.
  std::int32_t nfar = d.NFAR;
  io.i4(nfar);
  if (!io.ok()) return;
  if (io.reading() && (nfar < 0 || nfar > WMMAXFAR)) {
    status = -2;
    return;
  }
  d.NFAR = nfar;
  io.i4(d.NSING);
  io.r8(d.SINGRAD);
  io.i4(d.LDRAWCIRCLE);
  io.i4(d.LNOAREA);
  for (int e = 1; e <= n && io.ok(); ++e) {
    for (int j = 1; j <= sides[e]; ++j) {
      io.c16(d.ENDA[e][j], WMNEAR);
      io.c16(d.ENDB[e][j], WMNEAR);
    }
  }
  for (int e = 1; e <= n && io.ok(); ++e) io.c16(&d.LOGC[e][1], sides[e]);
  for (int e = 1; e <= n && io.ok(); ++e) {
    io.c16(d.ZWELL[e]);
    io.i4(d.QWELL[e]);
    io.i4(d.RWELL[e]);
    io.r8(d.OMEGA[e]);
    io.i4(d.LFIRSTAFTERBND[e]);
    // The limits are the ones WMWELLINPUT sets for typed wells, so a file can bring in no larger
    // coordinate or discharge than the keyboard. The corners are tested with their closing copy.
    io.field(&d.ZWELL[e], 1, kMaxCoordinate, "POSITION OF A BESSEL WELL");
    io.field(&d.QWELL[e], 1, kMaxStrength, "DISCHARGE OF A BESSEL WELL");
    io.radius(&d.RWELL[e], 1, "RADIUS OF A BESSEL WELL");
    io.field(&d.CORNER[e][1], sides[e] + 1, kMaxCoordinate, "CORNER OF A BESSEL WELL AREA");
  }
  std::int32_t terms = d.TERMN;
  io.i4(terms);
  if (!io.ok()) return;
  if (io.reading() && (terms < 0 || terms > WMDILOGTERMS)) {  // as the TERM command takes it
    status = -2;
    return;
  }
  d.TERMN = terms;
  io.r8(d.TERMDIST);
  // The logarithms lie in the file by kind first and by side second: number 0 of all sides, then
  // number 1, and so on. Kinds 0 to 3 belong to the pole and 4 to 7 to its conjugate, so k = 5 is
  // entry 1 of POLELOGC.
  for (int e = 1; e <= n && io.ok(); ++e)
    for (int k = 0; k < 8; ++k)
      for (int j = 1; j <= sides[e]; ++j)
        io.c16(k < 4 ? d.POLELOG[e][j][k] : d.POLELOGC[e][j][k - 4]);
  for (int L = 1; L <= MAXWMLAYERS; ++L) {
    io.i4(d.LAYCODE[1][L]);
    io.i4(d.LAYPRESENT[1][L]);
  }
  std::int32_t counts[12];
  // The counts are laid out layer by layer, top before bottom: the bottom count of layer 2 goes to
  // (2-1)*2 + 2-1 = 3. The array must hold at least two entries per layer.
  for (int L = 1; L <= MAXWMLAYERS; ++L)
    for (int b = 1; b <= 2; ++b) counts[(L - 1) * 2 + b - 1] = d.NLAYBND[L][b];
  io.i4(counts, 12);
  if (!io.ok()) return;
  for (int L = 1; L <= MAXWMLAYERS; ++L)
    for (int b = 1; b <= 2; ++b) d.NLAYBND[L][b] = counts[(L - 1) * 2 + b - 1];
  io.i4(&d.LINSIDE[1], n);
  // The sides' series, end records, poles and strengths follow from the wells, corners and
  // settings just read: they are made again, so that no stray table of the file reaches a head.
  if (!io.reading() || !io.ok() || n == 0) return;
  WMSETUP();
  // WMSETUP has just replaced the strengths that were tested above, so the new ones are tested as
  // well.
  io.solved(&d.STRENGTH[1], n, "BESSEL WELLS: STRENGTH");
}

}  // namespace core
