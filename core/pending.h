// Routines that later parts of the core own but that earlier code already calls. Each does only
// what keeps the program sound until the real routine exists; its comment names its future home.
// Whoever builds a routine moves its declaration to the module header and deletes it here.
#pragma once

#include <complex>
#include <string_view>

#include "core/shell/text.h"

namespace core {

// pending: grid store (core/output/gridstore.cpp)
void GRSETKIND(int kind);
// pending: cross-section state (core/trace/section.cpp)
void SECSETDEFAULTS();

// pending: aquifer layers (core/aquifer/aqdata.cpp)
void AQLAYOUT(int layer);
// pending: AQUIFER module (core/aquifer/aqinput.cpp)
void AQINPUT(double* work1, int nbase, double* work2, int nwork2);
// pending: keyed strings (core/aquifer/strings.cpp)
void STRTOLABS();
// pending: keyed strings (core/aquifer/strings.cpp)
void STRLAYOUT();
// pending: keyed strings (core/aquifer/strings.cpp)
void STRRESET();
// pending: keyed strings (core/aquifer/strings.cpp)
void STRSETCHANGED(LOGICAL flag);
// pending: STRING module (core/aquifer/strinput.cpp)
void STRINPUT();
// pending: wells (core/elements/wells.cpp)
void WLLAYOUT(int layer);
// pending: line-sinks (core/elements/linesinks.cpp)
void LSLAYOUT(int layer);
// pending: area elements (core/arel/arel.cpp)
void ARLAYOUT(int layer);
// pending: automatic well-area elements (core/warel/warel.cpp)
void WALAYOUT(int layer);
// pending: manual well-area elements (core/warel/wmanual.cpp)
void WMLAYOUT(int layer);
// pending: double-root elements (core/elements/droot.cpp)
void DRLAYOUT(int layer);
// pending: doublets (core/elements/doublets.cpp)
void DBLAYOUT(int layer);
// pending: curvilinear elements (core/curel/curel.cpp)
void CULAYOUT(int layer);
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLLAYOUT(int layer);
// pending: solver (core/solver/solver.cpp)
void SOLAYOUT(int layer);
// pending: aquitards (core/arel/aquitard.cpp)
void ATLAYOUT(int layer);
// pending: superblocks (core/elements/superblock.cpp)
void SBLAYOUT();
// pending: MAP module (core/output/map.cpp)
void MPRESET();
// pending: wells (core/elements/wells.cpp)
void WLRESET();
// pending: line-sinks (core/elements/linesinks.cpp)
void LSRESET();
// pending: area elements (core/arel/arel.cpp)
void ARRESET();
// pending: automatic well-area elements (core/warel/warel.cpp)
void WARESET();
// pending: manual well-area elements (core/warel/wmanual.cpp)
void WMRESET();
// pending: double-root elements (core/elements/droot.cpp)
void DRRESET();
// pending: doublets (core/elements/doublets.cpp)
void DBRESET();
// pending: curvilinear elements (core/curel/curel.cpp)
void CURESET();
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLRESET();
// pending: aquitards (core/arel/aquitard.cpp)
void ATRESET();
// pending: solver (core/solver/solver.cpp)
void SORESET();
// pending: TRACE module (core/trace/trace.cpp)
void TRRESET();
// pending: superblocks (core/elements/superblock.cpp)
void SBRESET();
// pending: variable density (core/trace/vardens.cpp)
void VDRESET();
// pending: wells (core/elements/wells.cpp)
void WLSETCHANGED(LOGICAL flag);
// pending: aquitards (core/arel/aquitard.cpp)
void ATSETCHANGED(LOGICAL flag);
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLSETCHANGED(LOGICAL flag);
// pending: curvilinear elements (core/curel/curel.cpp)
void CUSETCHANGED(LOGICAL flag);
// pending: doublets (core/elements/doublets.cpp)
void DBSETCHANGED(LOGICAL flag);
// pending: variable density (core/trace/vardens.cpp)
void VDSETCHANGED(LOGICAL flag);
// pending: automatic well-area elements (core/warel/warel.cpp)
void WASETCHANGED(LOGICAL flag);
// pending: wells (core/elements/wells.cpp)
int WLNUMBER();
// pending: line-sinks (core/elements/linesinks.cpp)
int LSNUMBER();
// pending: TRACE module (core/trace/trace.cpp)
int TRNLINECOUNTS();
// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL();
// pending: grid files (core/output/gridfile.cpp)
void IOBINFILE(void (*transfer)(float* grid, int side, int code, int unit, int& status), float* grid, int code, int side, int prefix, int& status);
// pending: grid files (core/output/gridfile.cpp)
void IOGRIDVALUES(float* grid, int side, int code, int unit, int& status);
// pending: grid files (core/output/gridfile.cpp)
void IOGRIDBLOCK(float* grid, int side, int code, int unit, int& status);
// pending: grid store (core/output/gridstore.cpp)
void GRINCR(int n, int maxgrid);
// pending: GRID module (core/output/gridinput.cpp)
LOGICAL LFPLFITWINDOW();
// pending: GRID module (core/output/gridinput.cpp)
void GRSYNCWIN(LOGICAL fit);
// pending: WELL module (core/elements/wlinput.cpp)
void WELL();
// pending: AREA ELEMENT module (core/arel/arinput.cpp)
void AREAELEMENT();
// pending: IO module (core/output/iomodule.cpp)
void IO(float* grid, int maxgrid, int code);
// pending: GRID module (core/output/gridinput.cpp)
void GRID(float* grid, int& shared, int maxgrid);
// pending: contour levels (core/output/conlevels.cpp)
void PLCONLEV(float* grid, double* work2);
// pending: contour tracing (core/output/contour.cpp)
void PLCONTOUR(float* grid, double* work2);
// pending: MAP module (core/output/map.cpp)
void MPPLOT();
// pending: CHECK module (core/check/check.cpp)
void CHECKINPUT();
// pending: REFERENCE module (core/elements/reference.cpp)
void REFERENCE(LOGICAL& handBack);
// pending: LINE-SINK module (core/elements/lsinput.cpp)
void LINESINK();
// pending: MAP module (core/output/map.cpp)
void MAP();
// pending: DOUBLE-ROOT module (core/elements/drinput.cpp)
void DOUBLEROOT();
// pending: DOUBLET module (core/elements/dbinput.cpp)
void DOUBLET();
// pending: SECTION module (core/trace/section.cpp)
void SECINPUT();
// pending: SD/CUREL module (core/curel/cuinput.cpp)
void CUINPUT();
// pending: WELL-AREL module (core/warel/wainput.cpp)
void WAINPUT(double* work1, int maxeq, double* work2, int nwork2);
// pending: SUPERBLOCK module (core/elements/sbinput.cpp)
void SUPERBLOCK();
// pending: VAREL ELEMENT module (core/varel/mlinput.cpp)
void MLINPUT(double* work1, int maxeq, double* work2, int nwork2);
// pending: AQUITARD module (core/arel/atinput.cpp)
void ATINPUT(double* work1, int maxeq, double* work2, int nwork2);
// pending: VARDENS module (core/trace/vdinput.cpp)
void VDINPUT(double* work1, int maxeq, double* work2, int nwork2);
// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUT();
// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUTRESUME();
// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUTSECTION();
// pending: solver (core/solver/solver.cpp)
LOGICAL LFSOCOIN();
// pending: solver (core/solver/solver.cpp)
double SOGETCOINDIST();
// pending: solver (core/solver/solver.cpp)
double SOGETCOINFACT();
// pending: solver (core/solver/solver.cpp)
void SOSETCOINDIST(double d);
// pending: solver (core/solver/solver.cpp)
void SOCOINON();
// pending: solver (core/solver/solver.cpp)
void SOCOINOFF();
// pending: solver (core/solver/solver.cpp)
void SOMARKNEW();
// pending: solver (core/solver/solver.cpp)
void SOCOIN();
// pending: solver (core/solver/solver.cpp)
void SOSETCONTINUE(LOGICAL flag);
// pending: solver (core/solver/solver.cpp)
void SOSOLVE(LOGICAL iterflag);
// pending: solver (core/solver/solver.cpp)
void ITERATE(LOGICAL iterflag);
// pending: superblocks (core/elements/superblock.cpp)
LOGICAL LFSBON();
// pending: superblocks (core/elements/superblock.cpp)
void SBSETUP();
// pending: superblocks (core/elements/superblock.cpp)
void SBSWITCHOFF();
// pending: superblocks (core/elements/superblock.cpp)
void SBSETSWITCH(LOGICAL on);
// pending: doublets (core/elements/doublets.cpp)
void DBZEROSOL();
// pending: curvilinear elements (core/curel/curel.cpp)
void CUZEROSOL();
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLZEROSOL();
// pending: contour levels (core/output/conlevels.cpp)
void PLCONAUTO();
// pending: keyed polygons (core/aquifer/bnstore.cpp)
void BNRESET();
// pending: keyed polygons (core/aquifer/bnstore.cpp)
void BNLAYOUT();
// pending: keyed polygons (core/aquifer/bnstore.cpp)
void BNSETCHANGED(LOGICAL flag);
// pending: POLYGON module (core/aquifer/bninput.cpp)
void BNINPUT(int form, int a, int b, int c, int d);

// pending: contour levels (core/output/conlevels.cpp)
void PLCONAUTO(float* grid, double* work, LOGICAL dflt, int& n, float& start, float& incr, float& end,
               int& status, int given);
// pending: automatic well-area elements (core/warel/warel.cpp)
void WAALLOCATE(double* work1, int maxeq, double* work2, int nwork2);
// pending: variable density (core/trace/vardens.cpp)
void VDCHECKDEFAULTS(int flag, double* work1, int maxeq, double* work2, int nwork2);
// pending: aquitards (core/arel/aquitard.cpp)
void ATSOLVEWRK(double* work1, int maxeq, double* work2, int nwork2, int& arg);
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLGENSTORAGE(double* work1, int maxeq, double* work2, int nwork2);
// pending: variable-strength area elements (core/varel/mlsolfile.cpp)
void MLIOSOL(int& a, int& b, int& c, double* work1, int maxeq, double* s1, double* s2, double* s3,
             double* s4);
// pending: arc geometry of strings (core/aquifer/arcs.cpp)
std::complex<double> CUARCPOINT(double t, double t1, double t2, std::complex<double> z1,
                                std::complex<double> z2);

// pending: solver (core/solver/solver.cpp)
void SOCHANGED();
// pending: doublets (core/elements/doublets.cpp)
void DBADDLINE(const std::complex<double>& start, const std::complex<double>& end, int layer,
               int order, int overspec, int ncontrol);

// pending: variable density (core/trace/vardens.cpp)
LOGICAL LFVDACTIVE(int layer);
// pending: variable density (core/trace/vardens.cpp)
double VDPOTFROMHEAD(int layer, double x, double y, double top, double head, double k, double H,
                     double base);
// pending: variable density (core/trace/vardens.cpp)
double VDHEADFROMPOT(int layer, double x, double y, double top, double pot, double k, double H,
                     double base);
// pending: area elements (core/arel/arel.cpp)
float ARLEAKYAT(int boundary, const std::complex<float>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
float MLPOROSITYATR4(int layer, const std::complex<float>& z);
// pending: manual well-area elements (core/warel/wmanual.cpp)
float WMPOROSITYATR4(int layer, const std::complex<float>& z);
// pending: doublets (core/elements/doublets.cpp)
void DBCOUNTPOLY();

// superposition members
// pending: measured heads (core/aquifer/aqmhead.cpp)
double AQMHEADPOT(int layer, const std::complex<double>& z);
// pending: wells (core/elements/wells.cpp)
void WLOMEGAGIVEN(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: wells (core/elements/wells.cpp)
void WLOMEGADEP(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: wells (core/elements/wells.cpp)
void WLDISCHGIVEN(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: wells (core/elements/wells.cpp)
void WLDISCHDEP(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: superblock members of wells (core/elements/wlsuper.cpp)
void WLOMEGASB(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: superblock members of wells (core/elements/wlsuper.cpp)
void WLDISCHSB(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: line-sinks (core/elements/linesinks.cpp)
void LSOMEGAGIVEN(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: line-sinks (core/elements/linesinks.cpp)
void LSOMEGADEP(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: line-sinks (core/elements/linesinks.cpp)
void LSDISCHGIVEN(std::complex<float>& out, int layer, std::complex<float>& z);
// pending: line-sinks (core/elements/linesinks.cpp)
void LSDISCHDEP(std::complex<float>& out, int layer, std::complex<float>& z);
// pending: superblock members of line-sinks (core/elements/lssuper.cpp)
void LSOMEGASB(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: superblock members of line-sinks (core/elements/lssuper.cpp)
void LSDISCHSB(std::complex<float>& out, int box, int layer, std::complex<float>& z);
// pending: area elements (core/arel/arel.cpp)
std::complex<float> AROMEGAGIVEN(int layer, const std::complex<float>& z);
// pending: area elements (core/arel/arel.cpp)
std::complex<float> AROMEGADEP(int layer, const std::complex<float>& z);
// pending: area elements (core/arel/arel.cpp)
std::complex<float> ARDISCHGIVEN(int layer, const std::complex<float>& z);
// pending: area elements (core/arel/arel.cpp)
std::complex<float> ARDISCHDEP(int layer, const std::complex<float>& z);
// pending: area elements (core/arel/arel.cpp)
float ARLEAKGIVEN(int layer, int boundary, const std::complex<float>& z, float elevation);
// pending: area elements (core/arel/arel.cpp)
float ARLEAKDEP(int layer, int boundary, const std::complex<float>& z, float elevation);
// pending: area elements (core/arel/arel.cpp)
std::complex<float> AROMEGASB(int box, int layer, const std::complex<float>& z);
// pending: area elements (core/arel/arel.cpp)
std::complex<float> ARDISCHSB(int box, int layer, const std::complex<float>& z);
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUOMEGAGIVEN(int layer, const std::complex<double>& z);
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUOMEGADEP(int layer, const std::complex<double>& z);
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUDISCHGIVEN(int layer, const std::complex<double>& z);
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUDISCHDEP(int layer, const std::complex<double>& z);
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUOMEGASB(int box, int layer, const std::complex<double>& z);
// pending: curvilinear elements (core/curel/curel.cpp)
std::complex<double> CUDISCHSB(int box, int layer, const std::complex<double>& z);
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<double> WMOMEGA(int layer, const std::complex<double>& z);
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<float> WMOMEGAR4(int layer, const std::complex<float>& z);
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<double> WMDISCH(int layer, const std::complex<double>& z);
// pending: manual well-area elements (core/warel/wmanual.cpp)
std::complex<float> WMDISCHR4(int layer, const std::complex<float>& z);
// pending: manual well-area elements (core/warel/wmanual.cpp)
double WMLEAK(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: automatic well-area elements (core/warel/warel.cpp)
std::complex<double> WAOMEGA(int layer, const std::complex<double>& z);
// pending: automatic well-area elements (core/warel/warel.cpp)
std::complex<double> WADISCH(int layer, const std::complex<double>& z);
// pending: automatic well-area elements (core/warel/warel.cpp)
double WALEAK(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLOMEGAGIVEN(int layer, const std::complex<double>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLOMEGADEP(int layer, const std::complex<double>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLDISCHGIVEN(int layer, const std::complex<double>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<double> MLDISCHDEP(int layer, const std::complex<double>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLOMEGAGIVENR4(int layer, const std::complex<float>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLOMEGADEPR4(int layer, const std::complex<float>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLDISCHGIVENR4(int layer, const std::complex<float>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
std::complex<float> MLDISCHDEPR4(int layer, const std::complex<float>& z);
// pending: variable-strength area elements (core/varel/varel.cpp)
double MLLEAKGIVEN(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: variable-strength area elements (core/varel/varel.cpp)
double MLLEAKDEP(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: double-root elements (core/elements/droot.cpp)
void DROMEGA(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: double-root elements (core/elements/droot.cpp)
void DRDISCH(std::complex<float>& out, int layer, const std::complex<float>& z);
// pending: doublets (core/elements/doublets.cpp)
void DBOMEGA(int layer, const std::complex<double>& z, std::complex<double>& out);
// pending: doublets (core/elements/doublets.cpp)
void DBDISCH(int layer, const std::complex<double>& z, std::complex<double>& out);
// pending: doublets (core/elements/doublets.cpp)
void DBOMEGASB(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: doublets (core/elements/doublets.cpp)
void DBDISCHSB(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: superblocks (core/elements/superblock.cpp)
int SBBOXOF(const std::complex<float>& z);
// pending: superblocks (core/elements/superblock.cpp)
void SBOMEGA(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: superblocks (core/elements/superblock.cpp)
void SBDISCH(std::complex<float>& out, int box, int layer, const std::complex<float>& z);
// pending: aquitards (core/arel/aquitard.cpp)
double ATRRES(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: aquitards (core/arel/aquitard.cpp)
float ATRRES4(int layer, int boundary, const std::complex<float>& z, float elevation);
// pending: aquitards (core/arel/aquitard.cpp)
double ATLRES(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: aquitards (core/arel/aquitard.cpp)
float ATLRES4(int layer, int boundary, const std::complex<float>& z, float elevation);
// pending: aquitards (core/arel/aquitard.cpp)
double ATFHEAD(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: aquitards (core/arel/aquitard.cpp)
float ATFHEAD4(int layer, int boundary, const std::complex<float>& z, float elevation);
// pending: aquitards (core/arel/aquitard.cpp)
double ATMRES(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: aquitards (core/arel/aquitard.cpp)
double ATMFHEAD(int layer, int boundary, const std::complex<double>& z, double elevation);
// pending: variable density (core/trace/vardens.cpp)
double VDREFDENSITY(int layer);
// pending: variable density (core/trace/vardens.cpp)
double VDDENSITY(int layer, double x, double y, double z);
// pending: variable density (core/trace/vardens.cpp)
void VDDISCH3D(int layer, double x, double y, double z, double& qx, double& qy, double& qz);

}  // namespace core
