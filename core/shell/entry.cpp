/*
 * Owns the statically allocated work arrays and offers thin entry points that lend them to the
 * routines doing the actual work. GUISETUP is the way in: mode 1 prepares units, layers and
 * MAXGRID and returns, while other modes go on to MAIN. Grid entries move GRIDVALUES to and from
 * files, and the trace entries run on private copies that COPYTRACEWORK must have filled
 * beforehand. WORK2 is shared storage that switches between doubles and floats on request, so
 * pointers into it depend on the kind last asked for.
 */
#include "core/arel/atinterp.h"
#include "core/shell/entry.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/strings.h"
#include "core/numerics/cmap.h"
#include "core/output/conlevels.h"
#include "core/output/gridfile.h"
#include "core/output/gridstore.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/varel/mliosol.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/shell/switch.h"
#include "core/shell/units.h"
#include "core/trace/trinput.h"
#include "core/vardens/vdinput.h"
#include "core/warel/wagenerate.h"
#include "core/varel/mlgui.h"

namespace core {

double WORK1[NWORK1];
Work2Storage WORK2;
int IWORK[NIWORK];
float GRIDVALUES[NGRIDVALUES];
float TRGRID[NGRIDVALUES];
float TRSCRATCH[2 * NWORK2];
// Stays 0 until GUISETUP has run with mode 1.
int MAXGRID = 0;

namespace {

// An array of T begins its lifetime over the storage at p and holds the bytes that are there:
// memmove creates the objects implicitly, launder gives the pointer to them.
template <class T>
T* liveAs(std::byte* p, std::size_t bytes) {
  std::memmove(p, p, bytes);
  return std::launder(reinterpret_cast<T*>(p));
}

const char* const kScratchGrid = "ordflt.ra";

// Start mode 1: open the channel units, title, grid side, layers, and the capacity line.
void setUp() {
  const int list[4] = {IOUNITS.LUNIT[0], IOUNITS.LUNIT[1], IOUNITS.LUNIT[2], IOUNITS.LUNIT[3]};
  SETLU(list, 4);
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign("UNNAMED");
  PUTTITLE(LINEBUF.FILENAME.view(), 16);
  // Truncates 1251 * 1.41421... = 1769.18 to 1769, which equals MAXGRIDSIDE, the row length the
  // grid arrays are dimensioned with. Change NBASE and MAXGRIDSIDE together, or the grid could
  // outgrow its storage.
  MAXGRID = static_cast<int>(NBASE * 1.4142135623730951);
  AQSTACKLAYERS();
  STRTOLABS();
  writeLines(2, {"MAX. NR. OF EQUATIONS =  " + fmtI(MAXEQ, 6) + " MAX GRID = " +
                 fmtI(static_cast<long long>(MAXGRID) * MAXGRID, 10)});
  MODELSTATE.ILAYER = 1;
  GRSETKIND(1);
}

}  // namespace

void GUISETUP(int mode) {
  if (mode == 1) {
    setUp();
    return;
  }
  if (consoleFilesMissing()) return;  // no line could be read or shown
  if (mode == 2) {
    GETGUIWINDOW();
    SWITCHINPUT("Initaem.dat");
  }
  MAIN();
}

// Switching keeps the bits and converts no numbers: two neighbouring floats are afterwards read as
// one double. Results needed across a switch must be copied out first.
double* Work2Storage::doubles() {
  if (!words_) return std::launder(reinterpret_cast<double*>(bytes_));
  words_ = false;
  return liveAs<double>(bytes_, BYTES);
}

float* Work2Storage::words() {
  if (words_) return std::launder(reinterpret_cast<float*>(bytes_));
  words_ = true;
  return liveAs<float>(bytes_, BYTES);
}

float* Work2Storage::words(float* kept) {
  // The switch has to come first, because launder needs live floats at the address; kept must
  // therefore point into this storage.
  words();
  return std::launder(kept);
}

bool Work2Storage::holds(const void* p) const {
  // std::less orders unrelated pointers consistently, which the built-in < does not promise. The
  // end is exclusive, so a pointer just past the last byte answers false.
  const std::less<const void*> before;
  return !before(p, bytes_) && before(p, bytes_ + BYTES);
}

void COPYTRACEWORK() {
  static_assert(sizeof TRSCRATCH == Work2Storage::BYTES);
  std::memcpy(TRGRID, GRIDVALUES, sizeof TRGRID);
  // bytes() leaves the live kind as it is, so taking this copy never disturbs a user of WORK2.
  // Both sides are 17503 * 8 = 140024 bytes.
  std::memcpy(TRSCRATCH, WORK2.bytes(), sizeof TRSCRATCH);
}

// TRSCRATCH is lent as two areas, the second starting NWORK2 floats in.
void ENTERTRACE() { TRINPUT(TRGRID, MAXGRIDSIDE, TRSCRATCH, TRSCRATCH + NWORK2, 2 * NWORK2); }
void RESUMETRACE() {
  TRINPUTRESUME(TRGRID, MAXGRIDSIDE, TRSCRATCH, TRSCRATCH + NWORK2, 2 * NWORK2);
}
void RESUMETRACESECTION() {
  TRINPUTSECTION(TRGRID, MAXGRIDSIDE, TRSCRATCH, TRSCRATCH + NWORK2, 2 * NWORK2);
}

void AUTOCONTOURLEVELS(int dflt, int& n, float& start, float& incr, float& end, int& status,
                       int given) {
  PLCONAUTO(GRIDVALUES, WORK2, dflt != 0 ? LTRUE : LFALSE, n, start, incr, end, status, given);
}

void READGRIDFILE(const int* codes, int n) {
  // Without a match nothing has been touched yet: the plot stays open and GRIDVALUES keeps its
  // contents.
  if (!isTrue(SetaFileInMatchCmn(codes, n))) return;
  PLENDPLOT();
  PLSAVEWIN();
  int status = 0;
  // The window is saved before this transfer and restored after it, so an early return added in
  // between would skip the restore.
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, MAXGRIDSIDE, 73, status, PREFIX_SAVE);
  PLRESTWIN();
}

void WRITEGRIDFILE(const int* codes, int n) {
  if (!isTrue(SetaFileInMatchCmn(codes, n))) return;
  DRAWIN();
  PLENDPLOT();
  int status = 0;
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, MAXGRIDSIDE, 41, status, PREFIX_SAVE);
}

void INITGRIDSCRATCH() {
  if (isTrue(LFGRNOTSET())) {
    PLAPPLYWIN();
    int ld = 0;
    GRINCR(GRIDVALUES, ld, MAXGRIDSIDE);
  } else {
    DRAWIN();
    PLENDPLOT();
  }
  // This overwrites the shared FILENAME, so a caller that still needs the earlier name must keep
  // its own copy.
  LINEBUF.FILENAME.assign(kScratchGrid);
  int status = 0;
  IOBINFILE(IOGRIDVALUES, GRIDVALUES, MAXGRIDSIDE, 41, status, PREFIX_SAVE);
}

void READGRIDSCRATCH() {
  LINEBUF.FILENAME.assign(kScratchGrid);
  int status = 0;
  IOBINFILE(IOGRIDVALUES, GRIDVALUES, MAXGRIDSIDE, 73, status, PREFIX_SAVE);
}

void WRITEGRIDSCRATCH() {
  DRAWIN();
  PLENDPLOT();
  LINEBUF.FILENAME.assign(kScratchGrid);
  int status = 0;
  IOBINFILE(IOGRIDVALUES, GRIDVALUES, MAXGRIDSIDE, 41, status, PREFIX_SAVE);
}

void GUIALLOCWARELS() { WAGUIGENERATE(WORK1, MAXEQ, WORK2, NWORK2); }
// Also lends IWORK, whose 2 * (2500 + 1) = 5002 integers serve the elimination; the status stays
// local.
void DENSITYDEFAULTS() {
  int status = 0;
  VDCHECKDEFAULTS(status, WORK1, MAXEQ, WORK2, NWORK2, IWORK);
}
void GENAQUITARDS(int& arg) { ATSOLVEWRK(WORK1, MAXEQ, WORK2, NWORK2, arg); }
void GENVARELSTORAGE() { MLGENSTORAGE(WORK1, MAXEQ, WORK2, NWORK2); }
// MLIOSOL takes WORK2 as four quarters.
constexpr int kWork2Quarter = NWORK2 / 4;
void RESTARTMLAREA(int& a, int& b, int& c) {
  MLIOSOL(a, b, c, WORK1, MAXEQ, WORK2, WORK2 + kWork2Quarter, WORK2 + 2 * kWork2Quarter,
          WORK2 + 3 * kWork2Quarter);
}
// Answers 1251, the base before the factor sqrt(2), and not the grid side 1769 held in MAXGRID.
int MAXGRIDBASE() { return NBASE; }

void CXTOLOCAL(std::complex<double>& out, const std::complex<double>& z,
               const std::complex<double>& z1, const std::complex<double>& z2) {
  CMAPLOC(out, z, z1, z2);
}
void CXFROMLOCAL(std::complex<double>& out, const std::complex<double>& Z,
                 const std::complex<double>& z1, const std::complex<double>& z2) {
  CMAPGLOB(out, Z, z1, z2);
}
void CXARCTOLOCAL(std::complex<double>& out, const std::complex<double>& t,
                  const std::complex<double>& a, double r, const std::complex<double>& z1,
                  const std::complex<double>& z2) {
  CUARCPOINT(out, t, a, r, z1, z2);
}
void CXSERIES(std::complex<double>& out, int n, const std::complex<double>* c,
              const std::complex<double>& z) {
  CPOLY(out, n, c, z);
}
void CXSERIESINV(std::complex<double>& out, int n, const std::complex<double>* c,
                 const std::complex<double>& z) {
  CINVSERDER(out, n, c, z);
}

}  // namespace core
