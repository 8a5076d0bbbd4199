#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/doublets.h"
#include "core/elements/linesinks.h"
#include "core/elements/sbmembers.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/elements/testhooks.h"
#include "core/elements/wells.h"
#include "core/host/headless.h"
#include "core/shell/entry.h"
#include "core/testreset.h"
#include "sp_fixture.h"

using namespace core;

namespace {

class SbTest : public SpTest {
 protected:
  // Error lines written since the last call.
  std::string errors() {
    std::string all;
    for (const auto& l : host::headless().errors) all += l + "\n";
    host::headless().errors.clear();
    return all;
  }
  void window(float x1, float y1, float x2, float y2, int nx) {
    SBCOM.SBX1 = x1;
    SBCOM.SBY1 = y1;
    SBCOM.SBX2 = x2;
    SBCOM.SBY2 = y2;
    SBCOM.NXBOX = nx;
  }
  int makeGrid() {
    int error = 1;
    SBMAKEGRID(error);
    return error;
  }
};

int addWell(int layer, cfloat z, float q, float rw = 0.1f) {
  return wlStoreWell(layer, 1, WLKIND_GIVEN, z, rw, q, PackedLabel{});
}

int addLineSink(int layer, cfloat z1, cfloat z2, float sigma) {
  const float values[5] = {sigma, 0, 0, 0, 0};
  return lsStore(layer, LSKIND_GIVEN, z1, z2, values, LabelText{}, false);
}

// A deterministic scatter of points in [0, 1).
float scatter(int i, int k) { return std::fmod(0.6180339887f * static_cast<float>(i * 7 + k * 13), 1.0f); }

}  // namespace

TEST_F(SbTest, GridMadeWholeBoxesAndBoxSearch) {
  window(0, 0, 100, 35, 4);
  ASSERT_EQ(makeGrid(), 0);
  const SbCom& s = SBCOM;
  EXPECT_EQ(s.SBSIDE, 25.0f);
  EXPECT_EQ(s.NYBOX, 2);
  EXPECT_EQ(s.NBOX, 8);
  EXPECT_EQ(s.SBX2, 100.0f);
  EXPECT_EQ(s.SBY2, 50.0f);
  EXPECT_EQ(s.SBCENTRE[9], cfloat(50, 25));
  EXPECT_NEAR(s.SBRFAR, 55.9017f, 1e-4);
  EXPECT_NEAR(s.SBRNEAR, 25.0f / std::sqrt(2.0f), 1e-5);
  EXPECT_EQ(s.SBCENTRE[6], cfloat(37.5f, 37.5f));
  EXPECT_TRUE(isTrue(LFSBON()));
  EXPECT_EQ(SBGETNBOX1(), 9);
  // The start-up tolerance is a fraction of the plot window's diagonal.
  EXPECT_GT(s.SBTOL, 0.0f);

  SBCOM.SBTOL = 0.00001f;
  struct Case {
    cfloat z;
    int box;
  } cases[] = {
      {{10, 10}, 1},        {{30, 10}, 2},     {{99, 49}, 8},
      {{25, 10}, 1},        // on the edge between columns 1 and 2: the lower column
      {{10, 25}, 1},        // on the edge between rows: the lower row
      {{-0.000005f, 10}, 1},  // just outside the window edge: still the border box
      {{-1, 10}, 9},        {{50, 51}, 9},     {{1000, -1000}, 9},
  };
  for (const auto& c : cases) EXPECT_EQ(SBBOXOF(c.z), c.box) << c.z;
}

TEST_F(SbTest, RefusedGridsKeepSuperblocksUnusable) {
  struct Case {
    float x1, y1, x2, y2;
    int nx;
    const char* message;
  } cases[] = {
      {0, 0, 100, 100, 0, "+++THE NUMBER OF BOXES MUST BE POSITIVE+++\n"},
      {0, 0, 100, 100, -3, "+++THE NUMBER OF BOXES MUST BE POSITIVE+++\n"},
      {0, 0, 1, 200, 1, "+++THE TOTAL NUMBER OF BOXES  200 EXCEEDS THE MAXIMUM OF  101\n"},
      {0, 0, 1, 1e30f, 1, "+++THE TOTAL NUMBER OF BOXES **** EXCEEDS THE MAXIMUM OF  101\n"},
      // 11 columns of one row fit the count but not the table of columns.
      {0, 0, 110, 10, 11, "+++THE NUMBER OF BOXES IN X OR IN Y EXCEEDS THE MAXIMUM OF   10+++\n"},
      // A window of no area has no box side.
      {10, 0, 5, 5, 2, "+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++\n"},
      {0, 0, 100, 0, 2, "+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++\n"},
      // Beyond single precision: an infinite box side, or rows that no count holds.
      {-3e38f, -3e38f, 3e38f, 3e38f, 2,
       "+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++\n"},
      {0, -3e38f, 1e-37f, 3e38f, 2,
       "+++THE WINDOW DEFINES A NEGATIVE AREA TO BE BOXED; PLEASE RE-ENTER+++\n"},
  };
  for (const auto& c : cases) {
    resetSuperblocksForTest();
    window(c.x1, c.y1, c.x2, c.y2, c.nx);
    EXPECT_EQ(makeGrid(), -1) << c.message;
    EXPECT_EQ(errors(), c.message);
    EXPECT_FALSE(isTrue(LFSBON())) << c.message;
    EXPECT_LE(SBCOM.NXBOX, MAXSBCOLS);
    EXPECT_LE(SBCOM.NBOX, MAXSBBOXES);
  }
  // A grid of 10 by 10 boxes is accepted.
  resetSuperblocksForTest();
  window(0, 0, 100, 95, 10);
  EXPECT_EQ(makeGrid(), 0);
  EXPECT_EQ(SBCOM.NBOX, 100);
  EXPECT_EQ(SBBOXOF(cfloat(95, 95)), 100);
}

TEST_F(SbTest, SeriesValuesAndTheirDerivative) {
  window(0, 0, 40, 40, 2);
  ASSERT_EQ(makeGrid(), 0);
  SBCOM.NTERMS = 6;
  const cdouble a[6] = {{1, 2}, {-0.5, 0.25}, {0.3, -0.1}, {0.05, 0.2}, {-0.02, 0.01}, {0.01, 0}};
  for (int b : {1, 5})
    for (int k = 0; k < 6; ++k) SBCOEF[1][b][k] = a[k];
  const float R = SBCOM.SBRNEAR;
  cfloat out;
  SBOMEGA(out, 1, 1, SBCOM.SBCENTRE[1]);
  EXPECT_TRUE(Near(out, cfloat(1, 2), 1e-6));
  SBDISCH(out, 1, 1, SBCOM.SBCENTRE[1]);
  EXPECT_TRUE(Near(out, cfloat(0.5f / R, -0.25f / R), 1e-6));
  // Discharge = -dOmega/dz in a box and in the infinity box (central differences).
  for (auto [box, z] : {std::pair{1, cfloat(12, 7)}, std::pair{5, cfloat(80, -30)},
                        std::pair{5, cfloat(-50, 60)}}) {
    const float h = 0.01f;
    cfloat p, m, w;
    SBOMEGA(p, box, 1, z + cfloat(h, 0));
    SBOMEGA(m, box, 1, z - cfloat(h, 0));
    SBDISCH(w, box, 1, z);
    const cfloat derivative = (p - m) / (2 * h);
    EXPECT_TRUE(Near(w, -derivative, 2e-3 * std::abs(w) + 1e-5)) << box << z;
  }
  // The infinity series: a_1 log d + a_2 + a_3 eta + ...
  const cdouble d = cdouble(80, -30) - cdouble(20, 20);
  const cdouble eta = static_cast<double>(SBCOM.SBRFAR) / d;
  cdouble expect = a[0] * std::log(d);
  for (int k = 1; k < 6; ++k) expect += a[k] * std::pow(eta, k - 1);
  SBOMEGA(out, 5, 1, cfloat(80, -30));
  EXPECT_TRUE(Near(out, cfloat(expect), 1e-5));
  // Slots and layers outside the tables answer zero.
  SBOMEGA(out, 6, 1, cfloat(1, 1));
  EXPECT_EQ(out, cfloat(0, 0));
  SBDISCH(out, 1, 7, cfloat(1, 1));
  EXPECT_EQ(out, cfloat(0, 0));
}

// A grid made smaller than the last one leaves the old series in the slots past its infinity
// box: the sums never read them.
TEST_F(SbTest, SlotsPastTheInfinityBoxOfASmallerGridAnswerZero) {
  window(0, 0, 100, 100, 10);
  ASSERT_EQ(makeGrid(), 0);  // 10 x 10 boxes
  SBCOM.NTERMS = 3;
  for (int b = 1; b <= MAXSBSLOTS; ++b)
    for (int k = 0; k < 3; ++k) SBCOEF[1][b][k] = cdouble(1.0 + b, 0.5 * k);
  window(0, 0, 40, 40, 2);
  ASSERT_EQ(makeGrid(), 0);
  ASSERT_EQ(SBCOM.NBOX, 4);
  const cfloat z(70, 55);
  for (int box : {0, 1, 5, 6, 7, MAXSBSLOTS, MAXSBSLOTS + 1}) {
    const bool used = box >= 1 && box <= 5;
    cfloat omega, w;
    SBOMEGA(omega, box, 1, z);
    SBDISCH(w, box, 1, z);
    EXPECT_EQ(omega != cfloat(0, 0), used) << box;
    EXPECT_EQ(w != cfloat(0, 0), used) << box;
  }
}

TEST_F(SbTest, FarTestsOfPointsAndSegments) {
  window(0, 0, 100, 100, 10);  // boxes of side 10, corner radius 7.0711
  ASSERT_EQ(makeGrid(), 0);
  const cfloat c = SBCOM.SBCENTRE[1];  // (5, 5)
  // Factor 400, radius 0.1: far only beyond 47.0711 from the box centre.
  EXPECT_TRUE(isTrue(LFSBFARPT(1, c + cfloat(47.08f, 0), 400, 0.1f)));
  EXPECT_FALSE(isTrue(LFSBFARPT(1, c + cfloat(47.06f, 0), 400, 0.1f)));
  // Infinity box: inside the window shrunk by 40.
  EXPECT_TRUE(isTrue(LFSBFARPT(101, cfloat(50, 50), 400, 0.1f)));
  EXPECT_FALSE(isTrue(LFSBFARPT(101, cfloat(39, 50), 400, 0.1f)));
  // Segments: the disc about the midpoint, and the central square shrunk by 2 F L.
  EXPECT_TRUE(isTrue(LFSBFARSEG(1, cfloat(30, 5), cfloat(32, 5), 1.5f, 2)));   // 26 > 7.07 + 3
  EXPECT_FALSE(isTrue(LFSBFARSEG(1, cfloat(14, 5), cfloat(16, 5), 1.5f, 2)));  // 10 < 10.07
  EXPECT_TRUE(isTrue(LFSBFARSEG(101, cfloat(49, 50), cfloat(51, 50), 1.5f, 2)));
  EXPECT_FALSE(isTrue(LFSBFARSEG(101, cfloat(3, 50), cfloat(5, 50), 1.5f, 2)));
}

// The expansions of wells and line-sinks reproduce the direct sums away from the near boxes;
// near elements are summed directly.
TEST_F(SbTest, ExpansionsReproduceTheDirectSums) {
  double qsum = 0;
  for (int i = 0; i < 25; ++i) {
    const float q = 50.0f + 10.0f * static_cast<float>(i % 5);
    addWell(1, cfloat(400 * scatter(i, 1), 400 * scatter(i, 2)), q);
    qsum += q;
  }
  for (int i = 0; i < 6; ++i) {
    const cfloat z1(30 + 60.0f * static_cast<float>(i), 50 + 50.0f * static_cast<float>(i % 3));
    addLineSink(1, z1, z1 + cfloat(6, 3), 2.0f + static_cast<float>(i));
    qsum += 6.7 * (2.0 + i);
  }
  window(0, 0, 400, 400, 10);
  ASSERT_EQ(makeGrid(), 0);
  SBCOM.NTERMS = 30;
  SBSETUP();
  ASSERT_EQ(errors(), "");
  ASSERT_TRUE(isTrue(LFSBON()));
  // Some wells went through the series, some through the near lists.
  int listed = 0;
  for (int b = 1; b <= 100; ++b) listed += WLDATA.WLBOXCNT[b][1];
  EXPECT_GT(listed, 0);
  EXPECT_LT(listed, 25 * 100);
  EXPECT_EQ(WLDATA.WLBOXCNT[101][1], WLDATA.WLBOXCNT[101][0]);

  auto compare = [&](const cfloat& z) {
    SBSETSWITCH(LTRUE);
    const cfloat omegaSb = SPOMEGA(1, z), dischSb = SPDISCH(1, z);
    SBSETSWITCH(LFALSE);
    const cfloat omega = SPOMEGA(1, z), disch = SPDISCH(1, z);
    SBSETSWITCH(LTRUE);
    // Potentials only: the stream functions may differ across the branch cuts.
    EXPECT_NEAR(omegaSb.real(), omega.real(), 2e-5 * qsum) << z;
    EXPECT_TRUE(Near(dischSb, disch, 1e-4 * (std::abs(disch) + 1))) << z;
  };
  for (int i = 0; i < 60; ++i) compare(cfloat(400 * scatter(i, 5), 400 * scatter(i, 9)));
  // Outside the window, well away from it: the infinity box.
  for (int i = 0; i < 12; ++i) {
    const float t = 0.5236f * static_cast<float>(i);
    const cfloat z = cfloat(200, 200) + 500.0f * cfloat(std::cos(t), std::sin(t));
    ASSERT_EQ(SBBOXOF(z), 101);
    compare(z);
  }
  // Right next to a well, and on a line-sink's first end point.
  compare(WLDATA.ZW[3] + cfloat(0.15f, 0.05f));
  compare(LSDATA.LSZ1[2] + cfloat(0.5f, 0.1f));
}

TEST_F(SbTest, NearWellsAreSummedDirectly) {
  window(0, 0, 100, 100, 10);
  ASSERT_EQ(makeGrid(), 0);
  // Default factor 400 and radius 0.1: near box 1 within 47.07 of (5, 5).
  const int nearWell = addWell(1, cfloat(40, 5), 100);
  const int farWell = addWell(1, cfloat(60, 5), 100);
  SBSETUP();
  EXPECT_EQ(WLDATA.WLBOXCNT[1][1], 1);
  EXPECT_EQ(WLDATA.WLBOXLST[1][1], nearWell);
  cfloat out;
  // At and inside the near well's rim: nothing from it; just outside, the direct kernel.
  WLOMEGASB(out, 1, 1, cfloat(40.05f, 5));
  EXPECT_EQ(out, cfloat(0, 0));
  WLDISCHSB(out, 1, 1, cfloat(40.05f, 5));
  EXPECT_EQ(out, cfloat(0, 0));
  WLOMEGASB(out, 1, 1, cfloat(41, 5));
  EXPECT_NEAR(out.real(), 100 / (2 * M_PI) * std::log(10.0), 1e-4);
  WLDISCHSB(out, 1, 1, cfloat(41, 5));
  EXPECT_TRUE(Near(out, cfloat(-100 / (2 * M_PI), 0), 1e-5));
  // The far well lives in box 1's series: a point of box 1 sees it through SBOMEGA only.
  SBOMEGA(out, 1, 1, cfloat(5, 5));
  EXPECT_NEAR(out.real(), 100 / (2 * M_PI) * std::log(55 / 0.1), 1e-3);
  (void)farWell;
  // Another layer lists nothing and has no series.
  WLOMEGASB(out, 1, 2, cfloat(41, 5));
  EXPECT_EQ(out, cfloat(0, 0));
}

TEST_F(SbTest, FullNearListStopsTheSetUpAndSwitchesOff) {
  AQDATA.NLAYERS = 2;
  window(0, 0, 100, 100, 10);
  ASSERT_EQ(makeGrid(), 0);
  for (int i = 0; i < 10; ++i) addWell(i < 6 ? 1 : 2, cfloat(5 + 0.5f * static_cast<float>(i), 5), 10);
  SBSETUP();
  EXPECT_EQ(errors(), "");
  EXPECT_TRUE(isTrue(LFSBON()));
  EXPECT_EQ(WLDATA.WLBOXCNT[1][0], 10);
  EXPECT_EQ(WLDATA.WLBOXCNT[1][2], 4);

  addWell(2, cfloat(9, 9), 10);  // the 11th near box 1, in layer 2
  SBSETUP();
  EXPECT_EQ(errors(),
            "+++THE NUMBER OF WELLS IN BOX NR    1 EXCEEDS THE MAXIMUMOF   10+++\n");
  EXPECT_FALSE(isTrue(LFSBON()));  // the partial series are not used
  EXPECT_EQ(WLDATA.WLBOXCNT[1][0], 10);  // the list's size, not beyond
  cfloat out;
  WLOMEGASB(out, 1, 2, cfloat(50, 50));  // reads within the list
  EXPECT_TRUE(std::isfinite(out.real()));
}

TEST_F(SbTest, LineSinkSeries) {
  window(0, 0, 100, 100, 4);  // side 25
  ASSERT_EQ(makeGrid(), 0);
  SBCOM.NTERMS = 40;
  const int n = addLineSink(1, cfloat(60, 20), cfloat(75, 28), 1.0f);
  const cfloat c = SBCOM.SBCENTRE[1];  // (12.5, 12.5)
  cdouble work[SBWORKLEN] = {};
  LSBOXEXP(n, 1, c, SBCOM.SBRNEAR, SBCOM.SBRFAR, work, SBCOM.NTERMS);
  cfloat direct;
  LSOMEGACOEF(direct, c, LSDATA.LSZ1[n], LSDATA.LSZ2[n]);
  EXPECT_EQ(cfloat(work[0]), direct);
  // Inside the box the series is the direct potential (real part; discharge in full).
  for (const cfloat z : {cfloat(1, 2), cfloat(24, 24), cfloat(20, 3)}) {
    const cdouble zeta = (cdouble(z) - cdouble(c)) / static_cast<double>(SBCOM.SBRNEAR);
    cdouble omega;
    for (int k = SBCOM.NTERMS; k >= 1; --k) omega = omega * zeta + work[k - 1];
    LSOMEGACOEF(direct, z, LSDATA.LSZ1[n], LSDATA.LSZ2[n]);
    EXPECT_NEAR(omega.real(), direct.real(), 1e-5) << z;
  }
  // The far-field series: log coefficient L/(2 pi), no constant.
  const int inf = SBGETNBOX1();
  LSBOXEXP(n, inf, SBCOM.SBCENTRE[inf], SBCOM.SBRNEAR, SBCOM.SBRFAR, work, SBCOM.NTERMS);
  EXPECT_NEAR(work[0].real(), 17.0 / (2 * M_PI), 1e-6);
  EXPECT_NEAR(work[0].imag(), 0, 1e-6);
  EXPECT_NEAR(std::abs(work[1]), 0, 1e-6);
  // At most the work buffer is written, whatever the terms.
  cdouble small[SBWORKLEN];
  for (auto& w : small) w = cdouble(9, 9);
  LSFAREXP(MAXSBTERMS, cdouble(1, 0), cdouble(0, 0), SBCOM.SBCENTRE[inf], cfloat(40, 40),
           cfloat(60, 60), std::span<cdouble>(small, 10), SBCOM.SBRFAR);
  EXPECT_EQ(small[10], cdouble(9, 9));
}

TEST_F(SbTest, ResetValues) {
  SBCOM.NXBOX = 4;
  SBCOM.SBON = LTRUE;
  SBCOM.SBDRAW = LTRUE;
  SBCOM.SBX2 = 77;
  SBRESET();
  EXPECT_FALSE(isTrue(LFSBON()));
  EXPECT_EQ(SBCOM.NXBOX, 0);
  EXPECT_EQ(SBCOM.NTERMS, 20);
  EXPECT_EQ(SBCOM.SBTOL, 0.00001f);
  EXPECT_EQ(SBCOM.SBX2, 77.0f);
}

// A property polygon (k 4 inside, 1 outside) with its doublets, wells and line-sinks, solved once:
// the heads with the box series equal those of direct summation inside, outside and near the
// sides.
TEST_F(SbTest, SuperblocksGiveTheHeadsOfDirectSummation) {
  INITGRIDSCRATCH();
  runMain({"aqui", "perm 1", "thic 10", "base 0", "poly", "input A", "-50 -50", "50 -50",
           "50 50", "-50 50", "retu", "perm 0 0 4", "retu",
           "refe", "1000 0 20", "retu",
           "give", "unif 0.5 0", "retu",
           "doub", "elem", "-50 -50", "50 -50", "50 -50", "50 50", "50 50", "-50 50", "-50 50",
           "-50 -50", "retu",
           "well", "give", "20 10 50 0.1", "-80 30 30 0.1", "head", "70 -60 18 0.2", "retu",
           "line", "give", "-20 -80 20 -70 0.05", "head", "-90 60 -60 90 15", "retu",
           "solv",
           "supe", "bwin -100 -100 100 100", "xbox 4", "solv", "retu"});
  ASSERT_EQ(errors(), "");
  ASSERT_GE(DBGETNUMBER(), 4);  // the sides', graded towards the wells beside them
  ASSERT_TRUE(isTrue(LFSBON()));
  double worst = 0.0;
  for (int j = 0; j < 20; ++j)
    for (int i = 0; i < 20; ++i) {
      const cdouble z(-95.0 + 10.0 * i + 0.3, -95.0 + 10.0 * j + 0.7);  // off the element ends
      spForceSuperblocksForTest(0);
      const double direct = SPHEADD(1, z);
      spForceSuperblocksForTest(1);
      const double boxes = SPHEADD(1, z);
      worst = std::max(worst, std::fabs(boxes - direct));
      EXPECT_NEAR(boxes, direct, 1e-3) << "at " << z;
    }
  spForceSuperblocksForTest(-1);
  EXPECT_GT(worst, 0.0);  // the box series was in use
}

// Points of the infinity box nearer the window centre than the elements its series carries (the
// series diverges there) and farther out: wells near the corners, line-sinks and an area element
// well inside the window, at several term counts. Heads and discharges equal direct summation.
TEST_F(SbTest, OutsideTheWindowSuperblocksGiveTheHeadsOfDirectSummation) {
  INITGRIDSCRATCH();
  runMain({"aqui", "perm 10", "thic 10", "base -100", "retu", "refe", "-4000 0 10", "retu",
           "well", "give", "850 850 100 0.3", "850 -850 100 0.3", "-700 820 60 0.3",
           "-830 -760 -40 0.3", "retu",
           "line", "give", "-600 -600 -520 -650 0.5", "500 400 560 480 0.4", "retu",
           "arel", "give", "-500 500 -350 500 -350 650 -500 650 0.02", "retu", "solv"});
  ASSERT_EQ(errors(), "");
  for (const char* terms : {"term 10", "term 20", "term 30"}) {
    runMain({"supe", "bwin -1000 -1000 1000 1000", "xbox 10", terms, "solv", "retu"});
    ASSERT_EQ(errors(), "") << terms;
    ASSERT_TRUE(isTrue(LFSBON()));
    int outside = 0;
    for (double beyond : {50.0, 120.0, 300.0, 800.0, 4000.0})
      for (int k = 0; k < 24; ++k) {
        const double angle = 2.0 * 3.14159265358979 * (k + 0.37) / 24.0;
        // A point beyond the window's edge by the distance given, along the ray from the centre.
        const double c = std::cos(angle), s = std::sin(angle);
        const double toEdge = 1000.0 / std::max(std::fabs(c), std::fabs(s));
        const double r = toEdge + beyond / std::max(std::fabs(c), std::fabs(s));
        const cdouble z(r * c, r * s);
        ASSERT_EQ(SBBOXOF(cfloat(z)), SBGETNBOX1()) << z;
        ++outside;
        spForceSuperblocksForTest(0);
        const double head = SPHEADD(1, z);
        const cdouble q = SPDISCHD(1, z);
        spForceSuperblocksForTest(1);
        EXPECT_NEAR(SPHEADD(1, z), head, 1e-3) << terms << " at " << z;
        EXPECT_LT(std::abs(SPDISCHD(1, z) - q), 1e-4 * std::abs(q) + 1e-6) << terms << " at " << z;
      }
    spForceSuperblocksForTest(-1);
    EXPECT_EQ(outside, 120);
  }
}

// At an end of a line-sink with no strength the others' discharge is all there is, summed
// directly or by the boxes; a line-sink with strength is infinite at its own end, not a NaN.
TEST_F(SbTest, DischargeAtLineSinkEndsIsNoNaN) {
  INITGRIDSCRATCH();
  runMain({"aqui", "perm 28", "thic 16", "base -35", "retu", "refe", "-3656 -3410 25", "retu",
           "line", "give", "-778 -117 -837 -154 0", "230 411 152 382 -0.3", "retu",
           "well", "give", "-323 70 150 0.3", "retu", "solv",
           "supe", "bwin -1000 -1000 1000 1000", "xbox 7", "term 30", "solv", "retu"});
  ASSERT_EQ(errors(), "");
  ASSERT_TRUE(isTrue(LFSBON()));
  for (int sb : {0, 1}) {
    spForceSuperblocksForTest(sb);
    for (const cfloat z : {cfloat(-778.0f, -117.0f), cfloat(-837.0f, -154.0f)}) {
      const cfloat q = SPDISCH(1, z);
      EXPECT_TRUE(std::isfinite(q.real()) && std::isfinite(q.imag())) << sb << " at " << z;
    }
    for (const cfloat z : {cfloat(230.0f, 411.0f), cfloat(152.0f, 382.0f)}) {
      const cfloat q = SPDISCH(1, z);
      EXPECT_FALSE(std::isnan(q.real()) || std::isnan(q.imag())) << sb << " at " << z;
    }
  }
  spForceSuperblocksForTest(-1);
}

// The solution file carries the box series but not the infinity box's: after a read the heads
// outside the window come from the elements read, not from the series of the model before.
TEST_F(SbTest, InfinityBoxSeriesAfterASolutionFileRead) {
  INITGRIDSCRATCH();
  const std::string file = "sb.sol";  // in the test's own working directory
  runMain({"aqui", "perm 10", "thic 10", "base -100", "retu", "refe", "-4000 0 10", "retu",
           "well", "give", "300 300 100 0.3", "-200 -100 50 0.3", "retu",
           "supe", "bwin -1000 -1000 1000 1000", "xbox 4", "term 20", "retu", "solv",
           "save", "sol", file});
  ASSERT_EQ(errors(), "");
  const cdouble far(-5000.0, 1200.0);
  const double saved = SPHEADD(1, far);
  runMain({"well", "give", "100 -400 500 0.3", "retu", "solv"});
  ASSERT_GT(std::fabs(SPHEADD(1, far) - saved), 0.1);  // the extra well is felt out there
  runMain({"read", "s", file});
  ASSERT_EQ(errors(), "");
  ASSERT_EQ(WLDATA.NWELL, 2);
  EXPECT_NEAR(SPHEADD(1, far), saved, 1e-4);
}

// Families the box series cannot carry and points where a near term has a branch: transient
// wells (whose Theis terms enter whole) and points on the sides and corners of area elements.
// At 42 points inside the window, on its box lines and edges and outside, and at points on the
// elements, heads and discharges with superblocks equal those of direct summation. Every corner
// of the area elements is taken with the eight points 1 mm round it: corner 1 of an element
// whose sides differ in length, and the cancelling singular terms of two sides at any corner,
// are where the near terms went wrong.
TEST_F(SbTest, TransientWellsAndAreaElementSidesGiveTheResultsOfDirectSummation) {
  const std::vector<std::string> aquifer = {"aqui", "perm 10", "thic 10", "base -100", "retu",
                                            "refe", "-6000 0 10", "retu"};
  struct Case {
    const char* name;
    std::vector<std::string> model;
    std::vector<cdouble> own;  // points on or by the case's elements
    std::vector<cdouble> corners;  // element corners, each with the points 1 mm round it
  } cases[] = {
      {"one transient well",
       {"well", "twel", "850 850", "100 0.3 0 0.2", "retu", "time 50"},
       {{800, 800}, {850.5, 850}, {850, 1000}, {1000, 850}, {1050, 850}, {900, 1100},
        {700, 850}, {850, 600}},
       {}},
      {"three transient wells",
       {"well", "twel", "850 850", "100 0.3 0 0.2", "-300 200", "60 0.3 10 0.2", "1020 -400",
        "-80 0.3 30 0.2", "give", "-600 -700 30 0.3", "retu", "time 50"},
       {{-300, 150}, {-400, 200}, {-200, 200}, {1000, -400}, {1040, -400}, {800, 800},
        {1100, -300}, {-600, -650}},
       {}},
      {"area element sides",
       {"arel", "give", "300 -650 450 -650 450 -500 300 -500 -0.002",
        "-380 420 -180 400 -200 600 -400 610 0.001",
        "-163 -341 -4 -341 -4 -176 -163 -176 0.0026",
        // Its corner (-801, -801) in box 1, whose series carries its top side.
        "-801 -801 -781 -801 -781 -721 -801 -721 0.003", "retu"},
       {{450, -600}, {400, -500}, {300, -600}, {400, -650}, {-280, 410}, {-190, 500},
        {-4, -300}, {-100, -341}},
       {{300, -650}, {450, -650}, {450, -500}, {300, -500}, {-380, 420}, {-180, 400},
        {-200, 600}, {-400, 610}, {-163, -341}, {-4, -341}, {-4, -176}, {-163, -176},
        {-801, -801}, {-781, -801}}},
  };
  for (const Case& c : cases) {
    resetCoreForTest();
    INITGRIDSCRATCH();
    std::vector<std::string> lines = aquifer;
    lines.insert(lines.end(), c.model.begin(), c.model.end());
    lines.insert(lines.end(), {"supe", "bwin -1000 -1000 1000 1000", "xbox 10", "term 30", "retu",
                               "solv"});
    runMain(lines);
    ASSERT_EQ(errors(), "") << c.name;
    ASSERT_TRUE(isTrue(LFSBON())) << c.name;
    std::vector<cdouble> points = c.own;
    for (const cdouble& corner : c.corners) {
      points.push_back(corner);
      for (int k = 0; k < 8; ++k)  // 1 mm away in eight directions
        points.push_back(corner + std::polar(0.001, 0.785398163 * k));
    }
    const std::size_t own = points.size();
    for (int i = 0; i < 18; ++i)  // inside
      points.emplace_back(-990.0 + 1980.0 * scatter(i, 1), -990.0 + 1980.0 * scatter(i, 2));
    for (int i = 0; i < 8; ++i)  // on box lines
      points.emplace_back(-800.0 + 200.0 * i, i % 2 ? 123.0 : -600.0);
    for (int i = 0; i < 8; ++i)  // on the window's edges and corners
      points.emplace_back(i < 4 ? 1000.0 * (i % 2 ? 1 : -1) : 250.0 * i - 1500.0,
                          i < 4 ? 1000.0 * (i / 2 ? 1 : -1) + (i == 0 ? 0.0 : 500.0 * (i % 2 - 1))
                                : (i % 2 ? -1000.0 : 1000.0));
    for (int i = 0; i < 8; ++i)  // outside
      points.push_back(std::polar(1100.0 + 600.0 * (i % 4), 0.3 + 0.785 * i));
    ASSERT_EQ(points.size() - own, 42u);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const cdouble z = points[i];
      spForceSuperblocksForTest(0);
      const double head = SPHEADD(1, z);
      const cdouble q = SPDISCHD(1, z);
      spForceSuperblocksForTest(1);
      EXPECT_NEAR(SPHEADD(1, z), head, i < own ? 1e-4 : 1e-3) << c.name << " at " << z;
      EXPECT_LT(std::abs(SPDISCHD(1, z) - q), 2e-3 * std::abs(q) + 1e-6) << c.name << " at " << z;
    }
    spForceSuperblocksForTest(-1);
  }
}

// Outside the window, from the reach of the elements that the window-centre series carries to
// twice that distance, the series converges too slowly for its terms: the boxes' series and the
// elements themselves serve there. Strong wells of both signs near the window's corners, and
// points on rings between the reach and twice it, at three term counts.
TEST_F(SbTest, HeadsBetweenTheReachAndTwiceItEqualDirectSummation) {
  INITGRIDSCRATCH();
  runMain({"aqui", "perm 1", "thic 10", "base -1000", "retu", "refe", "-6000 0 10", "retu",
           "well", "give", "850 850 2000 0.3", "-850 -850 2000 0.3", "850 -850 -2000 0.3",
           "-850 850 -2000 0.3", "retu", "solv"});
  ASSERT_EQ(errors(), "");
  for (const char* terms : {"term 10", "term 20", "term 30"}) {
    runMain({"supe", "bwin -1000 -1000 1000 1000", "xbox 10", terms, "solv", "retu"});
    ASSERT_EQ(errors(), "") << terms;
    ASSERT_TRUE(isTrue(LFSBON()));
    const double reach = std::hypot(850.0, 850.0);
    int compared = 0;
    for (double ratio = 1.05; ratio < 2.0; ratio += 0.05)
      for (int k = 0; k < 16; ++k) {
        // Most of the points near the diagonals, where the wells lie.
        const double angle = 0.785398 * (1 + 2 * (k / 4)) + 0.04 * (k % 4 - 1.5);
        const cdouble z = std::polar(ratio * reach, angle);
        if (SBBOXOF(cfloat(z)) != SBGETNBOX1()) continue;  // inside the window
        ++compared;
        spForceSuperblocksForTest(0);
        const double head = SPHEADD(1, z);
        spForceSuperblocksForTest(1);
        EXPECT_NEAR(SPHEADD(1, z), head, 1e-4) << terms << " at " << z;
      }
    spForceSuperblocksForTest(-1);
    EXPECT_GT(compared, 200) << terms;
  }
}
