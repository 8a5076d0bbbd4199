// Aquitard interpolation: each group of data points (one kind, one list, one polygon entry) is
// a sum of distance functions with a constant; the solves fit weights and constants, the
// evaluations give the field at any point of a boundary or bed.
#pragma once

#include <complex>
#include <span>

namespace core {

// Fields at z. IBL counts boundary planes from the top: IBL = LAYER is the top of LAYER,
// LAYER + 1 its bottom. ATLRES takes the bed between layers IBL - 1 and IBL (its first argument
// is not used).
double ATRRES(int LAYER, int IBL, const std::complex<double>& Z);
double ATLRES(int ANY, int IBL, const std::complex<double>& Z);
double ATFHEAD(int LAYER, int IBL, const std::complex<double>& Z);
double ATMRES(int LAYER, int IBL, const std::complex<double>& Z);
double ATMFHEAD(int LAYER, int IBL, const std::complex<double>& Z);
float ATRRES4(int LAYER, int IBL, const std::complex<float>& Z);
float ATLRES4(int ANY, int IBL, const std::complex<float>& Z);
float ATFHEAD4(int LAYER, int IBL, const std::complex<float>& Z);

// |Z - ATZ(K)|, and the basis of the entry constant (1).
double ATMQBASIS(const std::complex<double>& Z, int K);
double ATCONSTBASIS(const std::complex<double>& Z);
// Table of MRES / MFHE point N at separating head H: first value below, last value above,
// linear between levels; 0 for a table without levels.
double ATMRESTAB(int N, double H);
double ATMFHEADTAB(int N, double H);

// Solves every group that holds a point numbered FIRSTNEW or higher. A is the matrix area: it
// must hold the reduced storage of NMAX equations (matsolveSize). W is cut into four pieces of
// NW/4 doubles: the row buffer and the elimination's row work.
void ATSOLVEWRK(double* A, int NMAX, double* W, int NW, int FIRSTNEW);
// All lists: RRES, FHEA per layer and boundary, LRES per bed, then MRES and MFHE. ROW and WK1
// hold at least n + 1 doubles, WK2 and WK3 at least n + 1 integers for a group of n equations;
// a group that does not fit NMAX or these arrays is reported and skipped (IERR = 1).
void ATSOLVE(std::span<double> A, int NMAX, std::span<double> ROW, std::span<double> WK1,
             std::span<int> WK2, std::span<int> WK3, int& IERR, int FIRSTNEW);
// One list (IBOUND 1 top, 2 bottom; S the bed for LRES). IERR = 1 when a group did not fit (the
// list's later groups are left) or its system was singular (that group keeps its old weights).
void ATSOLVERRES(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                 std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                 int FIRSTNEW);
void ATSOLVEFHEAD(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                  std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                  int FIRSTNEW);
void ATSOLVEMRES(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                 std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                 int FIRSTNEW);
void ATSOLVEMFHEAD(int LAYER, int IBOUND, int NMAX, std::span<double> A, std::span<double> ROW,
                   std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                   int FIRSTNEW);
void ATSOLVELRES(int S, int NMAX, std::span<double> A, std::span<double> ROW,
                 std::span<double> WK1, std::span<int> WK2, std::span<int> WK3, int& IERR,
                 int FIRSTNEW);

}  // namespace core
