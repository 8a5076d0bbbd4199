#include "core/pending.h"

#include <cmath>

#include "core/aquifer/aqdata.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/units.h"
#include "core/solver/solver.h"

namespace core {

namespace {
// A command whose module is not built yet.
void notAvailable() {
  OLINE(1) = "+++COMMAND NOT AVAILABLE YET+++";
  IOLINES(3, 1);
}
}  // namespace

// pending: variable-strength area elements (core/varel/varel.cpp)
void MLLAYOUT(int layer) { (void)layer; }

// pending: variable-strength area elements (core/varel/varel.cpp)

// pending: variable-strength area elements (core/varel/varel.cpp)

// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL() { return 0; }

// check submodules
// pending: area element check (core/check/archeck.cpp)
void ARELCHECK() {
  notAvailable();
}
// pending: curvilinear element check (core/check/cucheck.cpp)
void SDCURELCHECK() {
  notAvailable();
}
// pending: trace check (core/check/trcheck.cpp)
void TRACECHECK() {
  notAvailable();
}
// pending: VAREL check (core/check/mlcheck.cpp)
void VARELCHECK() {
  notAvailable();
}
// pending: VARDENS check (core/check/vdcheck.cpp)
void VARDENSCHECK() {
  notAvailable();
}

// check summaries and control-point reports
// pending: area element check (core/check/archeck.cpp)
void ARCHECKSUMM() {}
// pending: curvilinear element check (core/check/cucheck.cpp)
void CUCHECKSUMMARY() {}
// pending: VAREL check (core/check/mlcheck.cpp)
void MLCHECKSUMMARY() {}
// pending: area element check (core/check/archeck.cpp)
void ARCHECKCONT(int) {}
// pending: curvilinear element check (core/check/cucheck.cpp)
void CUCHECKCONTROL(int) {}
// pending: VAREL check (core/check/mlcheck.cpp)
void MLCHECKCONTROL(int) {}

// pending: VAREL ELEMENT module (core/varel/mlinput.cpp)
void MLINPUT(double* work1, int maxeq, double* work2, int nwork2) {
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

// pending: variable-strength area elements (core/varel/varel.cpp)

// pending: variable-strength area elements (core/varel/mlsolfile.cpp)
void MLIOSOL(int&, int&, int&, double*, int, double*, double*, double*, double*) {}

// pending: variable-strength area elements (core/varel/varel.cpp)
float MLPOROSITYATR4(int, const std::complex<float>&) { return 0.0f; }

// superposition members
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

// outline members
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLWRITEBNA(int, int) {}

// solver members
// pending: variable-strength area elements (core/solver/mlequations.cpp)
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLPZC(int, int, int&, SoPoints, SoInts, SoReals, SoReals, SoPoints, SoInts, SoReals, SoReals,
           SoInts, SoInts, SoInts, int&) {}
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLKNOWN(int, SoReals, int&, SoPointsIn, SoIntsIn, SoRealsIn, SoPointsIn, SoIntsIn,
             SoRealsIn) {}
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLROW(int, int, int&, SoPointsIn, SoIntsIn, SoReals, SoRealsIn, SoPointsIn, SoIntsIn, SoReals,
           SoRealsIn, SoIntsIn, double&, SoInts, SoInts) {}
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLSUBST(int, SoRealsIn, int&) {}
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLITERCHK(LOGICAL& ok, double) { ok = LTRUE; }
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLITERRESET() {}
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUPZC(int, int, int&, SoPoints, SoInts, SoReals, SoPoints, SoInts, SoReals, SoInts, SoInts,
           SoInts, SoInts, int&) {}
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUKNOWN(int, SoReals, int&) {}
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUROW(int, int, int&, SoPointsIn, SoIntsIn, SoReals, SoPointsIn, SoIntsIn, SoReals, SoIntsIn,
           double&, SoIntsIn, SoInts, SoInts) {}
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUSUBST(int, SoRealsIn, int&) {}
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUITERCHK(LOGICAL& ok, double) { ok = LTRUE; }
// solution file sections: each moves nothing
// pending: curvilinear elements (core/curel/curel.cpp)
void CUIOSOL(int, int, int&) {}
// layout file records: each writes nothing

// GUI entries of the families not built yet.
// pending: TRACE module (core/trace/trace.cpp)
LOGICAL LFTRCURSORON() { return LFALSE; }

}  // namespace core
