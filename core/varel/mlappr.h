// Variable-strength area elements: the approximate tables. Pair tables A (M + 1 values), B (M)
// and F (FTER) per (control point, side) pair, sized to the current pairs and zero-filled when
// allocated; work tables of one element for all sides of its contour; contour tables of the
// strength-weighted sums per side with the point-sink coefficient of every contour.
//
// Writers: the generation (pairs, given sums), the solver's substitution step (head-dependent
// sums), the solution-file section (fill counts, contour tables). Readers: the kernels.
#pragma once

#include <complex>
#include <vector>

#include "core/shell/text.h"
#include "core/varel/mlstore.h"

namespace core {

inline constexpr int MLAPPRMAXA = 11;   // values per side of table A
inline constexpr int MLAPPRMAXB = 10;   // of table B
inline constexpr int MLAPPRMAXF = 50;   // of table F

struct MlApprData {
  // Pair tables, 1-based (entry 0 unused).
  std::vector<std::complex<double>> pairA, pairB, pairF;
  bool allocA = false, allocB = false, allocF = false;
  int fillA = 0, fillB = 0, fillF = 0;
  // Work tables: side k's block from (k - 1) n + 1, n = M + 1, M or FTER.
  std::complex<double> workA[MAXMLSIDES * MLAPPRMAXA + 1] = {};
  std::complex<double> workB[MAXMLSIDES * MLAPPRMAXB + 1] = {};
  std::complex<double> workF[MAXMLSIDES * MLAPPRMAXF + 1] = {};
  // Contour tables: side k of contour c from n (sides of contours before c + k - 1) + 1.
  std::complex<double> contA[MAXMLTOTSIDES * MLAPPRMAXA + 1] = {};
  std::complex<double> contB[MAXMLTOTSIDES * MLAPPRMAXB + 1] = {};
  std::complex<double> contF[MAXMLTOTSIDES * MLAPPRMAXF + 1] = {};
  int lenA = 0, lenB = 0, lenF = 0;  // table lengths of the solution file
  double SINKCOEF[MAXMLCONT + 1] = {};  // point-sink coefficient per contour
};
// Written by the approximation's loading and sums and the files; read by the approximate sums.
extern MlApprData MLAPPR;

// M and FTER fit the fixed tables (2 <= M <= 10, 1 <= FTER <= 50).
bool mlApprOrdersFit();
// The three table blocks of one side.
struct MlSideBlocks {
  const std::complex<double>* A;  // M + 1 values
  const std::complex<double>* B;  // M values
  const std::complex<double>* F;  // FTER values
};
// Side k of the work tables; side g of all contours' sides in the contour tables.
MlSideBlocks mlWorkBlocks(int k);
MlSideBlocks mlContourBlocks(int g);
// Pair number of position i, side k of contour c.
int mlPairNumber(int i, int k, int c);

// Allocates the three pair tables (zero-filled) for the current contours; status nonzero after
// an allocation failure, with the two-line message.
void MLAPPRALLOC(int& status);
// Table 1 A, 2 B, 3 F: pass 1 stores values[0..n-1] as real parts of the block of pair
// (i, k, c), any other pass adds them to the imaginary parts. The fill count becomes the last
// entry written (block start - 1 for n <= 0). Other codes change nothing.
void MLAPPRPUT(int table, int i, int k, int c, const double* values, int n, int pass);
// The blocks of position i of contour c, all sides, into the work tables.
void MLAPPRLOAD(int i, int c);
// Contour tables of the given strengths (all tables cleared first, lengths set).
void MLAPPRSUMGIVEN();
// Contour tables of the head-dependent strengths (those of given contours kept).
void MLAPPRSUMDEP();
// The three fill counts through the record stream; reading allocates tables of those lengths.
void MLAPPRIOSOL(int unit, int mode, int& status);

}  // namespace core
