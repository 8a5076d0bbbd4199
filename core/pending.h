// Routines that later parts of the core own but that earlier code already calls. Each does only
// what keeps the program sound until the real routine exists; its comment names its future home.
// Whoever builds a routine moves its declaration to the module header and deletes it here.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/shell/text.h"
// The array shapes of the solver members below.
#include "core/solver/contract.h"

namespace core {

// pending: variable-strength area elements (core/varel/varel.cpp)
void MLLAYOUT(int layer);
// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL();
// check submodules: each writes "+++COMMAND NOT AVAILABLE YET+++"
// pending: area element check (core/check/archeck.cpp)
void ARELCHECK();
// pending: curvilinear element check (core/check/cucheck.cpp)
void SDCURELCHECK();
// pending: trace check (core/check/trcheck.cpp)
void TRACECHECK();
// pending: VAREL check (core/check/mlcheck.cpp)
void VARELCHECK();
// pending: VARDENS check (core/check/vdcheck.cpp)
void VARDENSCHECK();
// check summaries and control-point reports: each writes nothing
// pending: area element check (core/check/archeck.cpp)
void ARCHECKSUMM();
// pending: curvilinear element check (core/check/cucheck.cpp)
void CUCHECKSUMMARY();
// pending: VAREL check (core/check/mlcheck.cpp)
void MLCHECKSUMMARY();
// pending: area element check (core/check/archeck.cpp)
void ARCHECKCONT(int mode);
// pending: curvilinear element check (core/check/cucheck.cpp)
void CUCHECKCONTROL(int mode);
// pending: VAREL check (core/check/mlcheck.cpp)
void MLCHECKCONTROL(int mode);
// pending: VAREL ELEMENT module (core/varel/mlinput.cpp)
void MLINPUT(double* work1, int maxeq, double* work2, int nwork2);
// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUT();
// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUTRESUME();
// pending: TRACE module (core/trace/trinput.cpp)
void TRINPUTSECTION();
// pending: variable-strength area elements (core/varel/mlsolfile.cpp)
void MLIOSOL(int& a, int& b, int& c, double* work1, int maxeq, double* s1, double* s2, double* s3,
             double* s4);

// pending: variable-strength area elements (core/varel/varel.cpp)
float MLPOROSITYATR4(int layer, const std::complex<float>& z);

// superposition members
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

// outline members
// pending: variable-strength area elements (core/varel/varel.cpp)
void MLWRITEBNA(int layer, int unit);

// solver members
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoReals AUXCPR1, SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoReals AUXCPR2,
           SoInts KINDCP, SoInts BLKCP, SoInts BLKEQ, int& NBLK);
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLKNOWN(int nlayers, SoReals BKNOWN, int& ncp, SoPointsIn ZCP, SoIntsIn LAYCP1,
             SoRealsIn FACCP1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoRealsIn FACCP2);
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoRealsIn AUXCPR1, SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoRealsIn AUXCPR2,
           SoIntsIn KINDCP, double& DIAGCP, SoInts CPFLAG, SoInts UNFLAG);
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLITERCHK(LOGICAL& ok, double accuracy);
// pending: variable-strength area elements (core/solver/mlequations.cpp)
void MLITERRESET();
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUPZC(int first, int nlayers, int& ncp, SoPoints ZCP, SoInts LAYCP1, SoReals FACCP1,
           SoPoints ZCP2, SoInts LAYCP2, SoReals FACCP2, SoInts KINDCP, SoInts AUXCPI,
           SoInts BLKCP, SoInts BLKEQ, int& NBLK);
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUKNOWN(int nlayers, SoReals BKNOWN, int& ncp);
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUROW(int nlayers, int icp, int& ncol, SoPointsIn ZCP, SoIntsIn LAYCP1, SoReals ROW1,
           SoPointsIn ZCP2, SoIntsIn LAYCP2, SoReals ROW2, SoIntsIn KINDCP, double& DIAGCP,
           SoIntsIn AUXCPI, SoInts CPFLAG, SoInts UNFLAG);
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUSUBST(int nlayers, SoRealsIn ROWSOL, int& ncol);
// pending: curvilinear elements (core/solver/cuequations.cpp)
void CUITERCHK(LOGICAL& ok, double accuracy);
// solution file sections: each moves nothing
// pending: curvilinear elements (core/curel/curel.cpp)
void CUIOSOL(int mode, int unit, int& status);
// layout file records: each writes nothing

// GUI entries of the families not built yet: flags false, puts and resets that store nothing,
// senders that hand back zeros.
// pending: TRACE module (core/trace/trace.cpp)
LOGICAL LFTRCURSORON();

}  // namespace core
