#include "core/pending.h"

#include "core/aquifer/aqdata.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/units.h"

namespace core {

namespace {
// Pending state that keeps the program sound until the owning module exists.
LOGICAL g_pendingCoinOn = LTRUE;
double g_pendingCoinDist = -1.0;

// A command whose module is not built yet.
void notAvailable() {
  OLINE(1) = "+++COMMAND NOT AVAILABLE YET+++";
  IOLINES(3, 1);
}
}  // namespace

// pending: grid store (core/output/gridstore.cpp)
void GRSETKIND(int) {}

// pending: cross-section state (core/trace/section.cpp)
void SECSETDEFAULTS() {}

// pending: aquifer layers (core/aquifer/aqdata.cpp)
void AQLAYOUT(int layer) { (void)layer; }

// pending: AQUIFER module (core/aquifer/aqinput.cpp)
void AQINPUT(double* work1, int nbase, double* work2, int nwork2) {
  (void)work1; (void)nbase; (void)work2; (void)nwork2;
  notAvailable();
}

// pending: keyed strings (core/aquifer/strings.cpp)
void STRTOLABS() {}

// pending: keyed strings (core/aquifer/strings.cpp)
void STRLAYOUT() {}

// pending: keyed strings (core/aquifer/strings.cpp)
void STRRESET() {}

// pending: keyed strings (core/aquifer/strings.cpp)
void STRSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: STRING module (core/aquifer/strinput.cpp)
void STRINPUT() { notAvailable(); }

// pending: wells (core/elements/wells.cpp)
void WLLAYOUT(int layer) { (void)layer; }

// pending: line-sinks (core/elements/linesinks.cpp)
void LSLAYOUT(int layer) { (void)layer; }

// pending: area elements (core/arel/arel.cpp)
void ARLAYOUT(int layer) { (void)layer; }

// pending: automatic well-area elements (core/warel/warel.cpp)
void WALAYOUT(int layer) { (void)layer; }

// pending: manual well-area elements (core/warel/wmanual.cpp)
void WMLAYOUT(int layer) { (void)layer; }

// pending: double-root elements (core/elements/droot.cpp)
void DRLAYOUT(int layer) { (void)layer; }

// pending: doublets (core/elements/doublets.cpp)
void DBLAYOUT(int layer) { (void)layer; }

// pending: curvilinear elements (core/curel/curel.cpp)
void CULAYOUT(int layer) { (void)layer; }

// pending: variable-strength area elements (core/varel/varel.cpp)
void MLLAYOUT(int layer) { (void)layer; }

// pending: solver (core/solver/solver.cpp)
void SOLAYOUT(int layer) { (void)layer; }

// pending: aquitards (core/arel/aquitard.cpp)
void ATLAYOUT(int layer) { (void)layer; }

// pending: superblocks (core/elements/superblock.cpp)
void SBLAYOUT() {}

// pending: MAP module (core/output/map.cpp)
void MPRESET() {}

// pending: wells (core/elements/wells.cpp)
void WLRESET() {}

// pending: line-sinks (core/elements/linesinks.cpp)
void LSRESET() {}

// pending: area elements (core/arel/arel.cpp)
void ARRESET() {}

// pending: automatic well-area elements (core/warel/warel.cpp)
void WARESET() {}

// pending: manual well-area elements (core/warel/wmanual.cpp)
void WMRESET() {}

// pending: double-root elements (core/elements/droot.cpp)
void DRRESET() {}

// pending: doublets (core/elements/doublets.cpp)
void DBRESET() {}

// pending: curvilinear elements (core/curel/curel.cpp)
void CURESET() {}

// pending: variable-strength area elements (core/varel/varel.cpp)
void MLRESET() {}

// pending: aquitards (core/arel/aquitard.cpp)
void ATRESET() {}

// pending: solver (core/solver/solver.cpp)
void SORESET() {}

// pending: TRACE module (core/trace/trace.cpp)
void TRRESET() {}

// pending: superblocks (core/elements/superblock.cpp)
void SBRESET() {}

// pending: variable density (core/trace/vardens.cpp)
void VDRESET() {}

// pending: wells (core/elements/wells.cpp)
void WLSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: aquitards (core/arel/aquitard.cpp)
void ATSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: variable-strength area elements (core/varel/varel.cpp)
void MLSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: curvilinear elements (core/curel/curel.cpp)
void CUSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: doublets (core/elements/doublets.cpp)
void DBSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: variable density (core/trace/vardens.cpp)
void VDSETCHANGED(LOGICAL flag) { (void)flag; }

// pending: automatic well-area elements (core/warel/warel.cpp)
void WASETCHANGED(LOGICAL flag) { (void)flag; }

// pending: wells (core/elements/wells.cpp)
int WLNUMBER() { return 0; }

// pending: line-sinks (core/elements/linesinks.cpp)
int LSNUMBER() { return 0; }

// pending: TRACE module (core/trace/trace.cpp)
int TRNLINECOUNTS() { return 0; }

// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL() { return 0; }

// pending: grid files (core/output/gridfile.cpp)
void IOBINFILE(void (*transfer)(float* grid, int side, int code, int unit, int& status), float* grid, int code, int side, int prefix, int& status) {
  (void)transfer; (void)grid; (void)code; (void)side; (void)prefix;
  status = 0;
}

// pending: grid files (core/output/gridfile.cpp)
void IOGRIDVALUES(float* grid, int side, int code, int unit, int& status) { (void)grid; (void)side; (void)code; (void)unit; status = 0; }

// pending: grid files (core/output/gridfile.cpp)
void IOGRIDBLOCK(float* grid, int side, int code, int unit, int& status) { (void)grid; (void)side; (void)code; (void)unit; status = 0; }

// pending: grid store (core/output/gridstore.cpp)
void GRINCR(int n, int maxgrid) { (void)n; (void)maxgrid; }

// pending: GRID module (core/output/gridinput.cpp)
LOGICAL LFPLFITWINDOW() { return LFALSE; }

// pending: GRID module (core/output/gridinput.cpp)
void GRSYNCWIN(LOGICAL fit) { (void)fit; }

// pending: WELL module (core/elements/wlinput.cpp)
void WELL() {
  notAvailable();
}

// pending: AREA ELEMENT module (core/arel/arinput.cpp)
void AREAELEMENT() {
  notAvailable();
}

// pending: IO module (core/output/iomodule.cpp)
void IO(float* grid, int maxgrid, int code) {
  (void)grid; (void)maxgrid; (void)code; notAvailable();
}

// pending: GRID module (core/output/gridinput.cpp)
void GRID(float* grid, int& shared, int maxgrid) {
  (void)grid; (void)shared; (void)maxgrid; notAvailable();
}

// pending: contour levels (core/output/conlevels.cpp)
void PLCONLEV(float* grid, double* work2) {
  (void)grid; (void)work2; notAvailable();
}

// pending: contour tracing (core/output/contour.cpp)
void PLCONTOUR(float* grid, double* work2) {
  (void)grid; (void)work2; notAvailable();
}

// pending: MAP module (core/output/map.cpp)
void MPPLOT() {
  notAvailable();
}

// pending: CHECK module (core/check/check.cpp)
void CHECKINPUT() {
  notAvailable();
}

// pending: REFERENCE module (core/elements/reference.cpp)
void REFERENCE(LOGICAL& handBack) {
  (void)handBack; handBack = LFALSE; notAvailable();
}

// pending: LINE-SINK module (core/elements/lsinput.cpp)
void LINESINK() {
  notAvailable();
}

// pending: MAP module (core/output/map.cpp)
void MAP() {
  notAvailable();
}

// pending: DOUBLE-ROOT module (core/elements/drinput.cpp)
void DOUBLEROOT() {
  notAvailable();
}

// pending: DOUBLET module (core/elements/dbinput.cpp)
void DOUBLET() {
  notAvailable();
}

// pending: SECTION module (core/trace/section.cpp)
void SECINPUT() {
  notAvailable();
}

// pending: SD/CUREL module (core/curel/cuinput.cpp)
void CUINPUT() {
  notAvailable();
}

// pending: WELL-AREL module (core/warel/wainput.cpp)
void WAINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  (void)work1; (void)maxeq; (void)work2; (void)nwork2; notAvailable();
}

// pending: SUPERBLOCK module (core/elements/sbinput.cpp)
void SUPERBLOCK() {
  notAvailable();
}

// pending: VAREL ELEMENT module (core/varel/mlinput.cpp)
void MLINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  (void)work1; (void)maxeq; (void)work2; (void)nwork2; notAvailable();
}

// pending: AQUITARD module (core/arel/atinput.cpp)
void ATINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  (void)work1; (void)maxeq; (void)work2; (void)nwork2; notAvailable();
}

// pending: VARDENS module (core/trace/vdinput.cpp)
void VDINPUT(double* work1, int maxeq, double* work2, int nwork2) {
  (void)work1; (void)maxeq; (void)work2; (void)nwork2; notAvailable();
}

// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUT() {
  notAvailable();
}

// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUTRESUME() {
  notAvailable();
}

// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUTSECTION() {
  notAvailable();
}

// pending: solver (core/solver/solver.cpp)
LOGICAL LFSOCOIN() { return g_pendingCoinOn; }

// pending: solver (core/solver/solver.cpp)
double SOGETCOINDIST() { return g_pendingCoinDist; }

// pending: solver (core/solver/solver.cpp)
double SOGETCOINFACT() { return 1e-8; }

// pending: solver (core/solver/solver.cpp)
void SOSETCOINDIST(double d) { g_pendingCoinDist = d; }

// pending: solver (core/solver/solver.cpp)
void SOCOINON() { g_pendingCoinOn = LTRUE; }

// pending: solver (core/solver/solver.cpp)
void SOCOINOFF() { g_pendingCoinOn = LFALSE; }

// pending: solver (core/solver/solver.cpp)
void SOMARKNEW() {}

// pending: solver (core/solver/solver.cpp)
void SOCOIN() {}

// pending: solver (core/solver/solver.cpp)
void SOSETCONTINUE(LOGICAL flag) { (void)flag; }

// pending: solver (core/solver/solver.cpp)
void SOSOLVE(LOGICAL iterflag) { (void)iterflag; notAvailable(); }

// pending: solver (core/solver/solver.cpp)
void ITERATE(LOGICAL iterflag) { (void)iterflag; }

// pending: superblocks (core/elements/superblock.cpp)
LOGICAL LFSBON() { return LFALSE; }

// pending: superblocks (core/elements/superblock.cpp)
void SBSETUP() {}

// pending: superblocks (core/elements/superblock.cpp)
void SBSWITCHOFF() {}

// pending: superblocks (core/elements/superblock.cpp)
void SBSETSWITCH(LOGICAL on) { (void)on; }

// pending: doublets (core/elements/doublets.cpp)
void DBZEROSOL() {}

// pending: curvilinear elements (core/curel/curel.cpp)
void CUZEROSOL() {}

// pending: variable-strength area elements (core/varel/varel.cpp)
void MLZEROSOL() {}

// pending: contour levels (core/output/conlevels.cpp)
void PLCONAUTO() {}

// pending: keyed polygons (core/aquifer/bnstore.cpp)
__attribute__((weak)) void BNRESET() {  }

// pending: keyed polygons (core/aquifer/bnstore.cpp)
__attribute__((weak)) void BNLAYOUT() {  }

// pending: keyed polygons (core/aquifer/bnstore.cpp)
__attribute__((weak)) void BNSETCHANGED(LOGICAL flag) { (void)flag;  }

// pending: POLYGON module (core/aquifer/bninput.cpp)
__attribute__((weak)) void BNINPUT(int form, int a, int b, int c, int d) { (void)form; (void)a; (void)b; (void)c; (void)d;  notAvailable(); }

// pending: contour levels (core/output/conlevels.cpp)
void PLCONAUTO(float*, double*, LOGICAL, int&, float&, float&, float&, int& status, int) {
  status = 1;
  notAvailable();
}
// pending: automatic well-area elements (core/warel/warel.cpp)
void WAALLOCATE(double*, int, double*, int) {}
// pending: variable density (core/trace/vardens.cpp)
void VDCHECKDEFAULTS(int, double*, int, double*, int) {}
// pending: aquitards (core/arel/aquitard.cpp)
void ATSOLVEWRK(double*, int, double*, int, int&) {}
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLGENSTORAGE(double*, int, double*, int) {}
// pending: variable-strength area elements (core/varel/mlsolfile.cpp)
void MLIOSOL(int&, int&, int&, double*, int, double*, double*, double*, double*) {}
// pending: arc geometry of strings (core/aquifer/arcs.cpp)
std::complex<double> CUARCPOINT(double, double, double, std::complex<double> z1,
                                std::complex<double>) {
  return z1;
}

// pending: solver (core/solver/solver.cpp)
void SOCHANGED() {}

// pending: doublets (core/elements/doublets.cpp)
void DBADDLINE(const std::complex<double>&, const std::complex<double>&, int, int, int, int) {}

// pending: variable density (core/trace/vardens.cpp)
LOGICAL LFVDACTIVE(int) { return LFALSE; }

// pending: variable density (core/trace/vardens.cpp)
// Without variable density: the constant-density conversion.
double VDPOTFROMHEAD(int, double, double, double, double head, double k, double H, double base) {
  return AQHEADTOPOTKHB(head, k, H, base);
}

// pending: variable density (core/trace/vardens.cpp)
double VDHEADFROMPOT(int, double, double, double, double pot, double k, double H, double base) {
  return AQPOTTOHEADKHB(pot, k, H, base);
}

// pending: area elements (core/arel/arel.cpp)
float ARLEAKYAT(int, const std::complex<float>&) { return 0.0f; }

// pending: variable-strength area elements (core/varel/varel.cpp)
float MLPOROSITYATR4(int, const std::complex<float>&) { return 0.0f; }

// pending: manual well-area elements (core/warel/wmanual.cpp)
float WMPOROSITYATR4(int, const std::complex<float>&) { return 0.0f; }

// pending: doublets (core/elements/doublets.cpp)
void DBCOUNTPOLY() {}

// superposition members
// pending: measured heads (core/aquifer/aqmhead.cpp)
double AQMHEADPOT(int, const std::complex<double>&) { return 0.0; }
// pending: wells (core/elements/wells.cpp)
void WLOMEGAGIVEN(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: wells (core/elements/wells.cpp)
void WLOMEGADEP(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: wells (core/elements/wells.cpp)
void WLDISCHGIVEN(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: wells (core/elements/wells.cpp)
void WLDISCHDEP(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: superblock members of wells (core/elements/wlsuper.cpp)
void WLOMEGASB(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: superblock members of wells (core/elements/wlsuper.cpp)
void WLDISCHSB(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: line-sinks (core/elements/linesinks.cpp)
void LSOMEGAGIVEN(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: line-sinks (core/elements/linesinks.cpp)
void LSOMEGADEP(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: line-sinks (core/elements/linesinks.cpp)
void LSDISCHGIVEN(std::complex<float>& out, int, std::complex<float>&) { out = {}; }
// pending: line-sinks (core/elements/linesinks.cpp)
void LSDISCHDEP(std::complex<float>& out, int, std::complex<float>&) { out = {}; }
// pending: superblock members of line-sinks (core/elements/lssuper.cpp)
void LSOMEGASB(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: superblock members of line-sinks (core/elements/lssuper.cpp)
void LSDISCHSB(std::complex<float>& out, int, int, std::complex<float>&) { out = {}; }
// pending: area elements (core/arel/arel.cpp)
std::complex<float> AROMEGAGIVEN(int, const std::complex<float>&) { return {}; }
// pending: area elements (core/arel/arel.cpp)
std::complex<float> AROMEGADEP(int, const std::complex<float>&) { return {}; }
// pending: area elements (core/arel/arel.cpp)
std::complex<float> ARDISCHGIVEN(int, const std::complex<float>&) { return {}; }
// pending: area elements (core/arel/arel.cpp)
std::complex<float> ARDISCHDEP(int, const std::complex<float>&) { return {}; }
// pending: area elements (core/arel/arel.cpp)
float ARLEAKGIVEN(int, int, const std::complex<float>&, float) { return 0.0f; }
// pending: area elements (core/arel/arel.cpp)
float ARLEAKDEP(int, int, const std::complex<float>&, float) { return 0.0f; }
// pending: area elements (core/arel/arel.cpp)
std::complex<float> AROMEGASB(int, int, const std::complex<float>&) { return {}; }
// pending: area elements (core/arel/arel.cpp)
std::complex<float> ARDISCHSB(int, int, const std::complex<float>&) { return {}; }
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUOMEGAGIVEN(int, const std::complex<double>&) { return {}; }
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUOMEGADEP(int, const std::complex<double>&) { return {}; }
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUDISCHGIVEN(int, const std::complex<double>&) { return {}; }
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUDISCHDEP(int, const std::complex<double>&) { return {}; }
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUOMEGASB(int, int, const std::complex<double>&) { return {}; }
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUDISCHSB(int, int, const std::complex<double>&) { return {}; }
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<double> WMOMEGA(int, const std::complex<double>&) { return {}; }
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<float> WMOMEGAR4(int, const std::complex<float>&) { return {}; }
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<double> WMDISCH(int, const std::complex<double>&) { return {}; }
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<float> WMDISCHR4(int, const std::complex<float>&) { return {}; }
// pending: manual well-area elements (core/warel/wmanual.cpp)
double WMLEAK(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: automatic well-area elements (core/warel/warel.cpp)
std::complex<double> WAOMEGA(int, const std::complex<double>&) { return {}; }
// pending: automatic well-area elements (core/warel/warel.cpp)
std::complex<double> WADISCH(int, const std::complex<double>&) { return {}; }
// pending: automatic well-area elements (core/warel/warel.cpp)
double WALEAK(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLOMEGAGIVEN(int, const std::complex<double>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLOMEGADEP(int, const std::complex<double>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLDISCHGIVEN(int, const std::complex<double>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLDISCHDEP(int, const std::complex<double>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLOMEGAGIVENR4(int, const std::complex<float>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLOMEGADEPR4(int, const std::complex<float>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLDISCHGIVENR4(int, const std::complex<float>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLDISCHDEPR4(int, const std::complex<float>&) { return {}; }
// pending: variable-strength area elements (core/varel/varel.cpp)
double MLLEAKGIVEN(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: variable-strength area elements (core/varel/varel.cpp)
double MLLEAKDEP(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: double-root elements (core/elements/droot.cpp)
void DROMEGA(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: double-root elements (core/elements/droot.cpp)
void DRDISCH(std::complex<float>& out, int, const std::complex<float>&) { out = {}; }
// pending: doublets (core/elements/doublets.cpp)
void DBOMEGA(int, const std::complex<double>&, std::complex<double>& out) { out = {}; }
// pending: doublets (core/elements/doublets.cpp)
void DBDISCH(int, const std::complex<double>&, std::complex<double>& out) { out = {}; }
// pending: doublets (core/elements/doublets.cpp)
void DBOMEGASB(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: doublets (core/elements/doublets.cpp)
void DBDISCHSB(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: superblocks (core/elements/superblock.cpp)
int SBBOXOF(const std::complex<float>&) { return 0; }
// pending: superblocks (core/elements/superblock.cpp)
void SBOMEGA(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: superblocks (core/elements/superblock.cpp)
void SBDISCH(std::complex<float>& out, int, int, const std::complex<float>&) { out = {}; }
// pending: aquitards (core/arel/aquitard.cpp)
double ATRRES(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: aquitards (core/arel/aquitard.cpp)
float ATRRES4(int, int, const std::complex<float>&, float) { return 0.0f; }
// pending: aquitards (core/arel/aquitard.cpp)
double ATLRES(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: aquitards (core/arel/aquitard.cpp)
float ATLRES4(int, int, const std::complex<float>&, float) { return 0.0f; }
// pending: aquitards (core/arel/aquitard.cpp)
double ATFHEAD(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: aquitards (core/arel/aquitard.cpp)
float ATFHEAD4(int, int, const std::complex<float>&, float) { return 0.0f; }
// pending: aquitards (core/arel/aquitard.cpp)
double ATMRES(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: aquitards (core/arel/aquitard.cpp)
double ATMFHEAD(int, int, const std::complex<double>&, double) { return 0.0; }
// pending: variable density (core/trace/vardens.cpp)
double VDREFDENSITY(int) { return 0.0; }
// pending: variable density (core/trace/vardens.cpp)
double VDDENSITY(int, double, double, double) { return 0.0; }
// pending: variable density (core/trace/vardens.cpp)
void VDDISCH3D(int, double, double, double, double& qx, double& qy, double& qz) {
  qx = qy = qz = 0.0;
}

}  // namespace core
