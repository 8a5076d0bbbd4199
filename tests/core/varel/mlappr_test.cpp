#include <cmath>
#include <complex>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/numerics/chebyshev.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/varel/mlappr.h"
#include "mlgen_fixture.h"

using namespace core;

class VarelApprTest : public VarelGenTest {};

TEST_F(VarelApprTest, PutStoresRealPartsThenAddsImaginaryParts) {
  const int c = given(polygon(square2(), "A"), {{{0, 0}, 1.0}, {{0.5, 0.5}, 1.0}});
  ASSERT_EQ(generate(), 0);
  const int M = MLSET.M;
  const double first[3] = {1.0, 2.0, 3.0}, second[3] = {-4.0, 5.0, 0.5};
  const int p = mlPairNumber(2, 3, c);  // point 2, side 3
  const int s = (M + 1) * (p - 1) + 1;
  MLAPPRPUT(1, 2, 3, c, first, 3, 1);
  MLAPPRPUT(1, 2, 3, c, second, 3, 0);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(MLAPPR.pairA[s + j], cdouble(first[j], second[j]));
  EXPECT_EQ(MLAPPR.fillA, s + 2);
  MLAPPRPUT(1, 2, 3, c, second, 3, 0);  // adds again
  EXPECT_EQ(MLAPPR.pairA[s], cdouble(1.0, -8.0));
  // n = 0: nothing stored, fill count at the block start - 1.
  MLAPPRPUT(3, 2, 3, c, first, 0, 1);
  EXPECT_EQ(MLAPPR.fillF, MLSET.FTER * (p - 1));
  // An unknown table code changes nothing.
  const auto before = MLAPPR.pairB;
  const int fills[3] = {MLAPPR.fillA, MLAPPR.fillB, MLAPPR.fillF};
  MLAPPRPUT(4, 2, 3, c, first, 3, 1);
  EXPECT_EQ(MLAPPR.pairB, before);
  EXPECT_EQ(MLAPPR.fillA, fills[0]);
  EXPECT_EQ(MLAPPR.fillB, fills[1]);
  EXPECT_EQ(MLAPPR.fillF, fills[2]);
  // Load: the blocks of point 2 for every side into the work tables.
  MLAPPRLOAD(2, c);
  for (int k = 1; k <= 4; ++k) {
    const int q = mlPairNumber(2, k, c);
    for (int j = 0; j <= M; ++j)
      EXPECT_EQ(MLAPPR.workA[(k - 1) * (M + 1) + 1 + j], MLAPPR.pairA[(M + 1) * (q - 1) + 1 + j]);
    EXPECT_EQ(MLAPPR.workF[(k - 1) * MLSET.FTER + 1], MLAPPR.pairF[MLSET.FTER * (q - 1) + 1]);
  }
}

// A given contour of three points: the contour part once, the element parts three times, and
// the point-sink coefficient cs SIDEVAL + sum s GVAL.
TEST_F(VarelApprTest, GivenSumsWeighTheContourAndItsElements) {
  const int c1 = given(polygon(pentagon(), "P"), {{{4, 3}, 1.0}, {{8, 5}, 2.0}, {{2, 6}, 1.5}});
  const int c2 = given(polygon(square2(), "Q"), {{{0, 0}, 3.0}});
  ASSERT_EQ(generate(), 0);
  const MlApprData& t = MLAPPR;
  const int M = MLSET.M, nf = MLSET.FTER;
  const double cs = MLGETCONTSTR(c1);
  double sink = cs * MLGETSIDEVAL(c1);
  for (int e = 1; e <= 3; ++e) sink += MLGETSTRENGTH(e) * MLGETGVAL(e);
  EXPECT_NEAR(t.SINKCOEF[c1], sink, 1e-12 * std::abs(sink));
  EXPECT_NEAR(t.SINKCOEF[c2], 3.0 * MLGETSIDEVAL(c2), 1e-12);  // one point: uniform strength
  EXPECT_EQ(t.lenA, (M + 1) * 9);
  EXPECT_EQ(t.lenF, nf * 9);
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    cdouble sa[3];
    MLGETSIDESERAS(1, k, 3, sa);
    cdouble moments[50];
    CPOLYMOMENTS(3, nf, sa, moments);
    const int a = (M + 1) * (k - 1) + 1, f = nf * (k - 1) + 1;
    cdouble expectA0 = cs * sa[0], expectF3 = cs * moments[2];
    for (int i = 1; i <= 3; ++i) {
      const int p = mlPairNumber(i, k, c1);
      expectA0 += MLGETSTRENGTH(i) * t.pairA[(M + 1) * (p - 1) + 1];
      expectF3 += MLGETSTRENGTH(i) * t.pairF[nf * (p - 1) + 3];
    }
    EXPECT_NEAR(std::abs(t.contA[a] - expectA0), 0.0, 1e-12 * std::abs(expectA0));
    EXPECT_NEAR(std::abs(t.contF[f + 2] - expectF3), 0.0, 1e-12 * std::abs(expectF3) + 1e-15);
  }
}

TEST_F(VarelApprTest, WithoutElementsTheSumsLeaveTheTables) {
  MLAPPR.contA[1] = 7.0;
  MLAPPR.lenA = 3;
  MLAPPRSUMGIVEN();
  EXPECT_EQ(MLAPPR.contA[1], cdouble(7.0));
  EXPECT_EQ(MLAPPR.lenA, 3);
  MLAPPRSUMDEP();
  EXPECT_EQ(MLAPPR.contA[1], cdouble(7.0));
}

// Head-dependent sums skip parameter-estimation elements; when the first element of a contour
// is skipped, its contour part comes with the next one. Given contours keep their sums.
TEST_F(VarelApprTest, DependentSumsSkipExtraElements) {
  const int pg = polygon(square2(), "G"), pr = polygon(pentagon({10, 0}), "R");
  const int cg = given(pg, {{{0, 0}, 2.0}});
  const int cr = MLADDCONTOUR(1, pr, 1, MLK_RES);
  push({.kind = 2, .contour = cr, .point = {14, 3}, .extra = true});
  push({.kind = 2, .contour = cr, .point = {16, 4}});
  push({.kind = 2, .contour = cr, .point = {13, 6}});
  ASSERT_EQ(generate(), 0);
  const double givenSink = MLAPPR.SINKCOEF[cg];
  ASSERT_NEAR(givenSink, 2.0 * 4.0, 1e-12);
  for (int e = 2; e <= 4; ++e) LFMLSETSTRENGTH(e, 0.1 * e);
  LFMLSETCONTSTR(cr, 0.5);
  MLAPPRSUMDEP();
  double sink = 0.5 * MLGETSIDEVAL(cr);
  for (int i = 2; i <= 3; ++i) sink += 0.1 * (i + 1) * MLGETGVAL(MLGETSUMOFPOINTS(cr - 1) + i);
  EXPECT_NEAR(MLAPPR.SINKCOEF[cr], sink, 1e-12 * std::abs(sink));
  EXPECT_EQ(MLAPPR.SINKCOEF[cg], givenSink);
}

// The solution file carries the fill counts; reading allocates zero-filled pair tables of
// exactly those lengths.
TEST_F(VarelApprTest, SolutionFileAllocatesEmptyTablesOfTheRecordedLengths) {
  given(polygon(square2(), "A"), {{{0, 0}, 1.0}, {{0.3, 0.1}, 2.0}});
  ASSERT_EQ(generate(), 0);
  const int fills[3] = {MLAPPR.fillA, MLAPPR.fillB, MLAPPR.fillF};
  ASSERT_GT(fills[0], 0);
  const std::string name = (dir_ / "appr.sol").string();
  for (const int mode : {BIN_WRITE, BIN_READ}) {
    if (mode == BIN_READ) MLAPPR.fillA = MLAPPR.fillB = MLAPPR.fillF = -5;
    int status = 0;
    ASSERT_EQ(fioOpen(77, name, mode == BIN_READ ? "OLD" : "UNKNOWN", FileForm::Unformatted), 0);
    IOBINSTART(mode, 77, status);
    MLAPPRIOSOL(77, mode, status);
    if (mode != BIN_READ) IOBINFINISH(mode, 77, status);
    fioClose(77);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(MLAPPR.fillA, fills[0]);
  EXPECT_EQ(MLAPPR.pairA.size(), static_cast<std::size_t>(fills[0]) + 1);
  EXPECT_EQ(MLAPPR.pairF.size(), static_cast<std::size_t>(fills[2]) + 1);
  for (const cdouble& v : MLAPPR.pairA) EXPECT_EQ(v, cdouble(0.0));
}

// With one layer in use the leaky lists are not visited.
TEST_F(VarelApprTest, OneLayerVisitsNoLeakyElements) {
  const int c = given(polygon(square2(), "G"), {{{0, 0}, 2.0}});
  ASSERT_EQ(generate(), 0);
  // A leaky contour's element listed in bed 1, as a two-layer model would hold it.
  MlData& d = MLDATA;
  d.CONTTYPE[c] = MLK_LEAKY;
  d.PTRL[1].n = 1;
  d.PTRL[1].e[1] = 1;
  d.NHEADDEP = 1;
  LFMLSETSTRENGTH(1, 5.0);
  ASSERT_EQ(AQGETNLAYERS(), 1);
  MLAPPRSUMDEP();
  EXPECT_EQ(MLAPPR.SINKCOEF[c], 0.0);  // cleared, nothing added
}
