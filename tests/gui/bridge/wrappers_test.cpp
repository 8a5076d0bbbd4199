// The core entry wrappers against the real core (headless host installed).
#include <gtest/gtest.h>

#include <complex>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ArrayContainer.h"
#include "gui/testhooks.h"
#include "support/pending_calls.h"
#include "support/core_fixture.h"

using namespace aem;

namespace {

class WrapperTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    resetAppForTest();
  }
  void TearDown() override {
    resetAppForTest();
    CoreTest::TearDown();
  }
  // The entry in a run mode until the host has no more lines.
  static void run(bool setup, bool initialize) {
    try {
      COREguisetup(setup, initialize);
    } catch (const host::EndOfInput&) {
    }
  }
};

}  // namespace

TEST_F(WrapperTest, LogicalResultsAndTruthArguments) {
  EXPECT_EQ(CORElfupperbnd(), 1);
  COREplsetautoclear(true);
  EXPECT_EQ(CORElfplautoclear(), 1);
  COREplsetautoclear(false);
  EXPECT_EQ(CORElfplautoclear(), 0);
  COREiosetoverwrite(true);
  EXPECT_EQ(CORElfiooverwrite(), 1);
}

TEST_F(WrapperTest, LeakageBoundaryFollowsPutBoundary) {
  EXPECT_EQ(COREgetleakbnd(), 1);
  COREputboundary(0, false);
  EXPECT_EQ(COREgetleakbnd(), 2);
  EXPECT_EQ(CORElfupperbnd(), 0);
  COREputboundary(1, false);
  EXPECT_EQ(COREgetleakbnd(), 1);
}

TEST_F(WrapperTest, StartModes) {
  // Mode 1 sets up and returns without reading a line.
  COREguisetup(true, false);
  EXPECT_NE(console().find("MAX. NR. OF EQUATIONS"), std::string::npos);
  EXPECT_EQ(host().linesRead, 0);
  // Mode 2 runs the start-up file, then reads from the console.
  writeFile(dir_ / "Initaem.dat", "* start-up file read\n");
  script({"* from the console"});
  host().clearOutput();
  run(false, true);
  EXPECT_NE(console().find("start-up file read"), std::string::npos);
  EXPECT_EQ(host().linesRead, 1);
  // Mode 0 reads its command line from the console.
  host().clearOutput();
  script({"* again"});
  run(false, false);
  EXPECT_EQ(host().linesRead, 2);
  EXPECT_EQ(console().find("start-up file read"), std::string::npos);
  // Both modes at once stop before the core is entered.
  host().clearOutput();
  EXPECT_THROW(COREguisetup(true, true), std::runtime_error);
  EXPECT_EQ(host().linesRead, 2);
  EXPECT_EQ(console(), "");
}

TEST_F(WrapperTest, PlotPointGoesInSinglePrecision) {
  COREplmovedraw({0.1, 0.2}, 1);
  ASSERT_FALSE(host().drawing.empty());
  const host::DrawOp& op = host().drawing.back();
  EXPECT_EQ(op.kind, host::DrawOp::Draw);
  EXPECT_EQ(op.x, static_cast<double>(0.1f));
  EXPECT_EQ(op.y, static_cast<double>(0.2f));
}

TEST_F(WrapperTest, ComplexAndStringResults) {
  EXPECT_EQ(COREcxtolocal({2, 0}, {0, 0}, {2, 0}), std::complex<double>(1, 0));
  EXPECT_EQ(COREcxfromlocal({-1, 0}, {0, 0}, {2, 0}), std::complex<double>(0, 0));
  const std::complex<double> c[2] = {{1, 0}, {2, 0}};
  EXPECT_EQ(COREcxseries(2, c, {3, 0}), std::complex<double>(7, 0));
  const std::string grid = COREgetgridstring();
  EXPECT_EQ(grid, "No Grid");
  EXPECT_EQ(grid.size(), 7u);
}

// A path past 80 characters reaches the core whole (no box); one past the core's 256 is refused
// there, and nothing is written under a cut name.
TEST_F(WrapperTest, LongGridPathsAreTakenWholeOrRefused) {
  std::filesystem::create_directory("sub");
  COREwritegridfile("sub/" + std::string(253, 'h'));  // 257 characters
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
  COREwritegridfile(std::string(81, 'g'));
  COREwritegridfile("short.grd");
  EXPECT_TRUE(app().messages.empty());
  EXPECT_EQ(std::filesystem::exists(std::string(81, 'g')), std::filesystem::exists("short.grd"));
}

// Well-area pushes: bit 0 of the flags byte starts a well's system (other bits do not), the
// confined flag reaches the core as a truth value, the read-back answers 1 or 0.
TEST_F(WrapperTest, WellAreaPushAndReadBack) {
  core::AQDATA.NLAYERS = 3;
  for (int L = 1; L <= 3; ++L) {
    core::AQDATA.KLAYER[L] = 5.0 * L;
    core::AQDATA.HLAYER[L] = 10.0;
  }
  const std::complex<double> nodes[4] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
  const int key[2] = {'S', 'Q'};
  core::BNADDPOLYGON(nodes, 4, key, 2);
  const int pol = core::BNGETNPOLY();
  const std::vector<int> label(16, ' ');

  COREwaresetgui();
  COREwaput(0x01, 2, pol, 100.0);
  COREwaput(0xFE, 3, pol, 200.0);
  COREwaputlabel(2, 2, 0, {1.0, 2.0}, 100.0, 0.2, label.data());
  ASSERT_EQ(COREwagetwells(), 1);
  int b = 0, layer = 0, ipol = 0;
  std::complex<double> z;
  double q = 0.0, rw = 0.0;
  ASSERT_EQ(COREwagetsequence(1, 2, b, layer, z, q, rw, ipol), 1);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(z, std::complex<double>(1.0, 2.0));
  EXPECT_EQ(ipol, pol);
  EXPECT_EQ(COREwagetsequence(1, 3, b, layer, z, q, rw, ipol), 0);

  // Any flags byte with bit 0 set clears boundary 3 of the previous system.
  COREwaput(0xFF, 2, pol, 100.0);
  COREwaputlabel(2, 2, 0, {50.0, 2.0}, 100.0, 0.2, label.data());
  ASSERT_EQ(COREwagetwells(), 2);
  EXPECT_EQ(COREwagetsequence(2, 1, b, layer, z, q, rw, ipol), 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(COREwagetsequence(2, 2, b, layer, z, q, rw, ipol), 0);

  // Confined: a closed top on boundary 1 is refused by the core.
  host().errors.clear();
  COREwaput(0x01, 1, pol, 100.0);
  COREwaputlabel(1, 1, 1, {-50.0, 2.0}, 100.0, 0.2, label.data());
  EXPECT_EQ(COREwagetwells(), 2);
  ASSERT_EQ(host().errors.size(), 1u);
  EXPECT_NE(host().errors[0].find("CLOSED TOP"), std::string::npos);

  COREwasetchanged(core::LTRUE);
  EXPECT_EQ(CORElfwachanged(), 1);
  COREwasetchanged(core::LFALSE);
  EXPECT_EQ(CORElfwachanged(), 0);
  EXPECT_EQ(COREwagetmaxpersystem(), 4);
}

// Area-element pushes and read-back through the wrappers: the put answers the core's element
// number (0 when refused), the read-back's index comes back as the position in its own list.
TEST_F(WrapperTest, AreaElementPushAndReadBack) {
  const std::complex<double> a{0, 0}, b{10, 0}, c{10, 10}, d{0, 10};
  std::complex<double> cp;
  EXPECT_EQ(COREarcheckpoly(a, b, c, d, cp), 1);
  EXPECT_EQ(cp, std::complex<double>(5, 5));
  EXPECT_EQ(COREarcheckpoly(a, a, c, d, cp), 0);

  const std::vector<int> label(16, ' ');
  COREarresetgui();
  EXPECT_EQ(COREarput(2, 1, 1, 0, {5, 5}, a, b, c, d, 0.0, 5.0, 100.0, 0.0, 0.0, 3.0, 0.0, 0.0,
                      label.data()),
            1);
  EXPECT_EQ(COREarput(2, 2, 2, 0, {5, 5}, a, b, c, d, 0.0, 4.0, 200.0, 0.0, 0.0, 2.0, 0.0, 0.0,
                      label.data()),
            2);
  EXPECT_EQ(COREarput(2, 7, 1, 0, {5, 5}, a, b, c, d, 0.0, 4.0, 200.0, 0.0, 0.0, 2.0, 0.0, 0.0,
                      label.data()),
            0);
  EXPECT_EQ(COREargetnres(), 2);

  int layer = 0, top = -1, bed = 0, index = 2, length = 0;
  std::complex<double> z0, z1, z2, z3, z4;
  double porosity, thickness = 0, res1 = 0, res2, sepHead, head1, head2, strength;
  std::vector<int> back(16, 0);
  COREargetelem(2, layer, top, bed, index, z0, z1, z2, z3, z4, porosity, thickness, res1, res2,
                sepHead, head1, head2, strength, back.data(), length);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(thickness, 4.0);
  EXPECT_EQ(res1, 200.0);
}
