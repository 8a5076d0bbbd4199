/*
 * Exercises the tracer's settings and the buffers it searches for wells, line elements and
 * curvilinear elements. The helpers put elements straight into the global model stores. The
 * fixture's fill() then runs TRFILL, which copies them into TRBUFFERS, and the finders answer from
 * that copy, so a model change shows only after another fill. Settings live in the global TRDATA,
 * where window-dependent lengths come from factors that TRRESET sets and TRSETDEFSTEPS applies.
 * Element and buffer indices start at 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/aquifer/aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/curel/cudata.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/output/plotwin.h"
#include "core/shell/modelstate.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"

using namespace core;

namespace {

const int kLabel[WLLABELCODES] = {};
const LabelText kNoLabel;

void well(int layer, cdouble centre, double radius, double rate = 10.0) {
  WLADDWELL(layer, 1, WLKIND_GIVEN, centre, radius, rate, kLabel);
}

int lineSink(int layer, cfloat z1, cfloat z2, float width = 0.0f) {
  const float v[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const int n = lsStore(layer, LSKIND_GIVEN, z1, z2, v, kNoLabel, false);
  // The width is not an argument of lsStore, so it goes into the store afterwards, at the index
  // that call returned.
  LSDATA.LSWIDTH[n] = width;
  return n;
}

// One double-root element of a kind in layer 1, kept in the kind order the fill walks.
void droot(int kind, cfloat z1, cfloat z2, float width, float poro) {
  DrData& d = DRDATA;
  const int i = ++d.NDR;
  d.DRKIND[i] = kind;
  d.DRLAYER[i] = 1;
  d.DRZ1[i] = z1;
  d.DRZ2[i] = z2;
  d.DRWIDTH[i] = width;
  d.DRPOROS[i] = poro;
  // A kind is found through its first index and a count, which describes one unbroken run. Add all
  // elements of one kind before starting the next, or the run would take in elements of another
  // kind.
  if (d.DRCOUNT[kind][1] == 0) d.DRFIRST[kind][1] = i;
  ++d.DRCOUNT[kind][1];
}

// A regular polygon of n sides in an aquifer layer.
void aqPolygon(int layer, cdouble centre, double radius, int n, const std::string& key) {
  std::vector<cdouble> nodes;
  // Nodes start at angle 0 and go counterclockwise. The first node is not repeated at the end, so
  // n nodes give n sides.
  for (int j = 0; j < n; ++j)
    nodes.push_back(centre + std::polar(radius, 2 * 3.14159265358979 * j / n));
  std::vector<int> codes(key.begin(), key.end());
  BNADDPOLYGON(nodes.data(), n, codes.data(), static_cast<int>(codes.size()));
  // BNGETNPOLY() serves as the number of the polygon just added, so no other polygon may be added
  // between these two calls.
  AQADDPOLY(layer, BNGETNPOLY());
}

}  // namespace

class TraceTest : public AqTest {
 protected:
  void SetUp() override {
    AqTest::SetUp();
    AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.25, LTRUE);
  }
  int fill() {
    // Starts at a value no test expects, so a TRFILL that left the code unset would fail the
    // checks for 0 and 1.
    int ierr = -7;
    TRFILL(ierr);
    return ierr;
  }
};

TEST_F(TraceTest, SettingsAtStartAndAfterReset) {
  const TrData& d = TRDATA;
  // These starting factors differ from the ones TRRESET gives, for example 0.008 against 0.01 for
  // MAXSTEPFAC, so they must be read before the reset.
  EXPECT_EQ(d.MAXSTEPFAC, 0.008f);
  EXPECT_EQ(d.MINSTEPFAC, 0.0015f);
  EXPECT_EQ(d.NEIGHBORFAC, 0.005f);
  EXPECT_EQ(d.LOOPDISTFAC, 0.0045f);
  EXPECT_EQ(d.LCURSOR, LTRUE);
  // Each field gets a value other than its reset value, so the checks below can tell a field that
  // was restored from one that was left alone.
  TRDATA.MAXSTEP = 3.0f;
  TRDATA.LOOPDIST = 4.0f;
  TRDATA.LCURSOR = LFALSE;
  TRDATA.LFORWARD = LFALSE;
  TRDATA.LRETARD = LTRUE;
  TRDATA.RETBED[5] = 7.0f;
  TRDATA.DECAY = 0.5f;
  TRDATA.LOOPSTEPS = 3;
  TRDATA.LUSERMAXSTEP = LTRUE;
  TRRESET();
  EXPECT_EQ(d.MAXSTEPFAC, 0.01f);
  EXPECT_EQ(d.MINSTEPFAC, 0.002f);
  EXPECT_EQ(d.NEIGHBORFAC, 0.01f);
  EXPECT_EQ(d.LOOPDISTFAC, 0.006f);
  EXPECT_EQ(d.INCREASE, 1.2f);
  EXPECT_EQ(d.DECREASE, 0.8f);
  EXPECT_EQ(d.LOOPSTEPS, 20);
  EXPECT_EQ(d.MARKINTERVAL, 0.1f);
  EXPECT_EQ(d.MARKSIZEFAC, 0.03f);
  EXPECT_EQ(d.LWRITE, LFALSE);
  EXPECT_EQ(d.WRITEINTERVAL, 1.0f);
  EXPECT_EQ(d.RETBED[5], 1.0f);
  EXPECT_EQ(d.RETLAYER[6], 1.0f);
  EXPECT_EQ(d.CONC0, 1.0f);
  EXPECT_EQ(d.DECAY, 0.0f);
  EXPECT_EQ(d.LRETARD, LFALSE);
  EXPECT_EQ(d.LUSERMAXSTEP, LFALSE);
  EXPECT_TRUE(isTrue(LFTRFORWARD()));
  // Lengths and the cursor flag are left alone.
  EXPECT_EQ(d.MAXSTEP, 3.0f);
  EXPECT_EQ(d.LOOPDIST, 4.0f);
  EXPECT_EQ(d.LCURSOR, LFALSE);
}

TEST_F(TraceTest, DefaultStepsFollowTheWindowUnlessUserSet) {
  TRRESET();
  // The diagonal is 100 * sqrt(2) = 141.42. With the reset factors this gives 0.01 * 141.42 =
  // 1.4142 for MAXSTEP, 0.002 * 141.42 = 0.2828 for MINSTEP and 0.006 * 141.42 = 0.8485 for
  // LOOPDIST.
  PLSETWINDOW(0.0f, 0.0f, 100.0f, 100.0f);
  ASSERT_NEAR(PLWINDIAG(), 141.42136f, 1e-4f);
  TRSETDEFSTEPS();
  EXPECT_NEAR(TRDATA.MAXSTEP, 1.4142136f, 1e-6f);
  EXPECT_NEAR(TRDATA.MINSTEP, 0.28284271f, 1e-6f);
  EXPECT_NEAR(TRDATA.NEIGHBORHOOD, 1.4142136f, 1e-6f);
  EXPECT_NEAR(TRDATA.LOOPDIST, 0.84852814f, 1e-6f);
  EXPECT_NEAR(TRWIDTHTOL(), 0.0028284271f, 1e-8f);
  TRDATA.MINSTEP = 0.5f;
  // The flag makes TRSETDEFSTEPS keep 0.5; without it the call would put 0.2828 back.
  TRDATA.LUSERMINSTEP = LTRUE;
  TRSETDEFSTEPS();
  EXPECT_EQ(TRDATA.MINSTEP, 0.5f);
}

TEST_F(TraceTest, DecayCapsTheExponentWithTwoLines) {
  TRRESET();
  EXPECT_EQ(TRDECAY(2.5f, 1000.0f, 0.0f), 2.5f);  // no decay
  TRDATA.DECAY = 0.1f;
  EXPECT_NEAR(TRDECAY(1.0f, 10.0f, 0.0f), std::exp(-1.0f), 1e-7f);  // forward decays
  EXPECT_NEAR(TRDECAY(1.0f, 0.0f, 10.0f), std::exp(1.0f), 1e-6f);   // backward grows
  EXPECT_TRUE(host().errors.empty());
  TRDATA.DECAY = 1.0f;
  // Going back 50 time units at rate 1 asks for exp(50). The exponent is held at 40, and exp(40) =
  // 2.3538527e17 multiplies the starting 3.0.
  EXPECT_NEAR(TRDECAY(3.0f, 0.0f, 50.0f) / (3.0f * 2.3538527e17f), 1.0f, 1e-6f);
  ASSERT_EQ(host().errors.size(), 2u);
  EXPECT_NE(host().errors[0].find("THE DECAY RATE IS TOO HIGH; YOUR FACTOR IS   1.00000E+00"),
            std::string::npos);
  EXPECT_NE(host().errors[1].find("THE EXPONENT IN THE DECAY EQ. IS SET TO A MAX OF   4.00000E+01"),
            std::string::npos);
}

TEST_F(TraceTest, FillCopiesWellsLinesAndPolygonSides) {
  AQPUTLAYER(2, -30.0, 5.0, 10.0, 0.3, LTRUE);
  // The layer 2 well is stored first on purpose: the fill has to put the layer 1 well ahead of it.
  well(2, {5, 6}, 0.5);
  well(1, {1, 2}, 0.25);
  lineSink(1, {0, 0}, {3, 4}, 2.0f);
  droot(DRCRACK, {10, 0}, {10, 8}, 0.5f, 0.1f);
  droot(DRDRAIN, {20, 0}, {20, 8}, 0.7f, 0.2f);
  aqPolygon(1, {100, 100}, 10.0, 4, "P1");
  ASSERT_EQ(fill(), 0);
  const TrBuffers& b = TRBUFFERS;
  ASSERT_EQ(b.NPT, 2);
  EXPECT_EQ(b.PTLAY[1], 1);  // layer 1 first
  EXPECT_EQ(b.PTX[1], 1.0f);
  EXPECT_EQ(b.PTRAD[1], 0.25f);
  // PTZ holds the top of the well's layer: 0 + 10 = 10 here, and -30 + 10 = -20 for the well in
  // layer 2.
  EXPECT_EQ(b.PTZ[1], 10.0f);
  EXPECT_EQ(b.PTZ[2], -20.0f);
  EXPECT_EQ(b.PTTYP[2], 2);
  // One line-sink, two double-root elements and four polygon sides, in that order; the indices
  // below rely on it.
  ASSERT_EQ(b.NLN, 1 + 2 + 4);
  EXPECT_EQ(TRNLINEELEMS(), 7);
  EXPECT_EQ(b.LNTYP[1], TRSINK);
  EXPECT_EQ(b.LNLEN[1], 5.0f);
  EXPECT_EQ(b.LNWIDTH[1], 2.0f);
  EXPECT_EQ(b.LNPORO[1], 0.0f);
  EXPECT_EQ(b.LNTYP[2], TRCRACK);
  EXPECT_EQ(b.LNWIDTH[2], 0.5f);
  EXPECT_EQ(TRLINEPORO(2), 0.1f);
  EXPECT_EQ(b.LNTYP[3], TRDRAIN);  // a drain keeps neither width nor porosity
  EXPECT_EQ(b.LNWIDTH[3], 0.0f);
  EXPECT_EQ(b.LNPORO[3], 0.0f);
  // Four sides, the last from the fourth node back to the first.
  for (int k = 4; k <= 7; ++k) EXPECT_EQ(b.LNTYP[k], TRPASS);
  // The nodes are (110,100), (100,110), (90,100) and (100,90), so side 7 runs from (100,90) to
  // (110,100) and is 10 * sqrt(2) long.
  EXPECT_NEAR(b.LNX1[4], 110.0f, 1e-4f);
  EXPECT_NEAR(b.LNX2[7], 110.0f, 1e-4f);
  EXPECT_NEAR(b.LNY2[7], 100.0f, 1e-4f);
  EXPECT_NEAR(b.LNX1[7], 100.0f, 1e-4f);
  EXPECT_NEAR(b.LNY1[7], 90.0f, 1e-4f);
  EXPECT_NEAR(b.LNLEN[7], 10.0f * std::sqrt(2.0f), 1e-4f);
}

TEST_F(TraceTest, LineSinksBeyondTheLayersInUseGiveNoMismatch) {
  lineSink(5, {0, 0}, {1, 0});  // a 1-layer model
  well(1, {0, 0}, 1.0);
  ASSERT_EQ(fill(), 0);
  EXPECT_EQ(TRBUFFERS.NLN, 1);
  // The line-sink is copied with its own layer number, although the model has no layer 5.
  EXPECT_EQ(TRBUFFERS.LNLAY[1], 5);
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(TraceTest, BufferCapacities) {
  // Line elements: 1500 line-sinks and five 100-sided polygons fill 2000 exactly.
  for (int i = 0; i < MAXLS; ++i) lineSink(1, {float(i), 0}, {float(i), 1});
  for (int p = 0; p < 5; ++p) aqPolygon(1, {3000.0 + 100 * p, 0}, 10.0, 100, "Q" + std::to_string(p));
  well(1, {0, 0}, 1.0);
  ASSERT_EQ(fill(), 0);
  EXPECT_EQ(TRBUFFERS.NLN, 2000);
  EXPECT_EQ(TRBUFFERS.NPT, 1);
  // One more line element: refused, the buffers as they were.
  droot(DRCANAL, {0, 5}, {1, 5}, 0.0f, 0.0f);
  // This well comes with the refused line element, so NPT staying at 1 shows that a refused fill
  // leaves the point buffer untouched too.
  well(1, {7, 7}, 1.0);
  EXPECT_EQ(fill(), 1);
  EXPECT_EQ(TRBUFFERS.NLN, 2000);
  EXPECT_EQ(TRBUFFERS.NPT, 1);
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(TraceTest, CurvilinearCapacity) {
  ASSERT_TRUE(isTrue(LFCUPUTNSTR(1)));
  CUPUTFIRSTELT(1, 1);
  CUPUTSTRTYPE(1, 5);  // qdrain
  CUPUTSTRLAYER(1, 1);
  CUPUTSTRAIGHT(1, LTRUE);
  // The string begins at element 1, so its element count alone decides how many entries the fill
  // needs: 900 fit, 901 are refused and the earlier 900 stay.
  CUPUTNELT(1, 900);
  ASSERT_EQ(fill(), 0);
  EXPECT_EQ(TRBUFFERS.NCU, 900);
  EXPECT_EQ(TRBUFFERS.CUTYP[1], TRCRACK);  // qdrain traces as a crack
  EXPECT_EQ(TRNCURVELEMS(), 900);
  CUPUTNELT(1, 901);
  EXPECT_EQ(fill(), 1);
  EXPECT_EQ(TRBUFFERS.NCU, 900);
}

TEST_F(TraceTest, FindPointCountsTheRadiusAndTheLayer) {
  AQPUTLAYER(2, -30.0, 5.0, 10.0, 0.3, LTRUE);
  well(2, {0, 0}, 2.0);
  well(1, {0, 0}, 1.0);
  ASSERT_EQ(fill(), 0);
  int i = -1;
  EXPECT_TRUE(isTrue(TRFINDPOINT(1.0f, 0.0f, 5.0f, i, 1.0f)));  // at exactly r
  // Index 1 is the well added second, because the buffer is ordered by layer. z = 5 lies in layer
  // 1 (0 to 10) and z = -25 in layer 2 (-30 to -20).
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(isTrue(TRFINDPOINT(1.5f, 0.0f, 5.0f, i, 1.0f)));
  // A search without a hit sets the index to 0 and does not keep the previous one.
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(isTrue(TRFINDPOINT(1.5f, 0.0f, -25.0f, i, 1.5f)));  // the layer-2 well
  EXPECT_EQ(i, 2);
  float d = -1.0f;
  // Point 2 is in layer 2 while z = 5 is in layer 1, so there is no distance and d is set to 0.
  EXPECT_FALSE(isTrue(TRPOINTDIST(2, 3.0f, 4.0f, 5.0f, d)));
  EXPECT_EQ(d, 0.0f);
  EXPECT_TRUE(isTrue(TRPOINTDIST(1, 3.0f, 4.0f, 5.0f, d)));
  // The distance runs to the well's centre: sqrt(9 + 16) = 5, with the radius of 1 not subtracted.
  EXPECT_EQ(d, 5.0f);
}

TEST_F(TraceTest, PointFinderPrefersTheFirstUnlessALaterIsStrictlyNearer) {
  well(1, {0, 0}, 2.0);
  well(1, {1, 0}, 2.0);
  ASSERT_EQ(fill(), 0);
  int n = -1;
  LOGICAL stop = LFALSE;
  EXPECT_TRUE(isTrue(LFTRPOINTNEAR(0.5f, 0.0f, 5.0f, n, stop)));  // a tie: the first
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(isTrue(stop));
  // The distances are now 0.75 to the first well and 0.25 to the second, so the later one wins.
  EXPECT_TRUE(isTrue(LFTRPOINTNEAR(0.75f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 2);
  // The distances of 5 and 4 both exceed the radius of 2, which clears the index and the stop
  // flag.
  EXPECT_FALSE(isTrue(LFTRPOINTNEAR(5.0f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(isTrue(stop));
  // Moving a well and filling again changes the answer for the same point and count.
  WLDATA.ZW[1] = cfloat(5.0f, 0.0f);
  // The previous query at (5, 0) found nothing. A finder that reused its answer because the point
  // and the number of wells are the same would still return 0 here.
  ASSERT_EQ(fill(), 0);
  EXPECT_TRUE(isTrue(LFTRPOINTNEAR(5.0f, 0.0f, 5.0f, n, stop)));
  EXPECT_EQ(n, 1);
}
