// The core entry wrappers against the real core (headless host installed).
#include <gtest/gtest.h>

#include <complex>
#include <set>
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

TEST_F(WrapperTest, EveryWrapperExists) {
  const std::set<const void*> all = {
      reinterpret_cast<const void*>(&COREautocontourlevels),
      reinterpret_cast<const void*>(&COREcxarctolocal),
      reinterpret_cast<const void*>(&COREcxfromlocal),
      reinterpret_cast<const void*>(&COREcxseries),
      reinterpret_cast<const void*>(&COREcxseriesinv),
      reinterpret_cast<const void*>(&COREcxtolocal),
      reinterpret_cast<const void*>(&COREdensitydefaults),
      reinterpret_cast<const void*>(&COREdrawlayout),
      reinterpret_cast<const void*>(&COREentertrace),
      reinterpret_cast<const void*>(&COREfirstfreelayer),
      reinterpret_cast<const void*>(&COREgenaquitards),
      reinterpret_cast<const void*>(&COREgenvarelstorage),
      reinterpret_cast<const void*>(&COREgrclearminmax),
      reinterpret_cast<const void*>(&COREguiallocwarels),
      reinterpret_cast<const void*>(&COREguisetup),
      reinterpret_cast<const void*>(&COREinitgridscratch),
      reinterpret_cast<const void*>(&COREioprefixnamegui),
      reinterpret_cast<const void*>(&CORElfplfitwindow),
      reinterpret_cast<const void*>(&CORElfsolvecheck),
      reinterpret_cast<const void*>(&COREputboundary),
      reinterpret_cast<const void*>(&COREputfilename),
      reinterpret_cast<const void*>(&COREputilayer),
      reinterpret_cast<const void*>(&COREreadgridfile),
      reinterpret_cast<const void*>(&COREreadgridscratch),
      reinterpret_cast<const void*>(&COREresumetrace),
      reinterpret_cast<const void*>(&COREresumetracesection),
      reinterpret_cast<const void*>(&COREwritegridfile),
      reinterpret_cast<const void*>(&COREaqadddata),
      reinterpret_cast<const void*>(&COREaqaddpoly),
      reinterpret_cast<const void*>(&COREaqgetdata),
      reinterpret_cast<const void*>(&COREaqgetdatabnpoly),
      reinterpret_cast<const void*>(&COREaqgetdatalayer),
      reinterpret_cast<const void*>(&COREaqgetlayer),
      reinterpret_cast<const void*>(&COREaqgetndata),
      reinterpret_cast<const void*>(&COREaqgetnlayers),
      reinterpret_cast<const void*>(&COREaqmaxdata),
      reinterpret_cast<const void*>(&COREaqmaxlayers),
      reinterpret_cast<const void*>(&COREaqmaxpoly),
      reinterpret_cast<const void*>(&COREaqprepare),
      reinterpret_cast<const void*>(&COREaqproperties),
      reinterpret_cast<const void*>(&COREaqputlayer),
      reinterpret_cast<const void*>(&COREaqresetgui),
      reinterpret_cast<const void*>(&COREaqsetchanged),
      reinterpret_cast<const void*>(&COREbnaddpolygon),
      reinterpret_cast<const void*>(&COREbnboxes),
      reinterpret_cast<const void*>(&COREbngetnpoly),
      reinterpret_cast<const void*>(&COREbngetpolygon),
      reinterpret_cast<const void*>(&COREbnmaxpoly),
      reinterpret_cast<const void*>(&COREbnmaxsides),
      reinterpret_cast<const void*>(&COREbnresetgui),
      reinterpret_cast<const void*>(&COREbnsetchanged),
      reinterpret_cast<const void*>(&COREcuarcparams),
      reinterpret_cast<const void*>(&COREcuarcpointat),
      reinterpret_cast<const void*>(&COREcudirection),
      reinterpret_cast<const void*>(&COREcusetchanged),
      reinterpret_cast<const void*>(&COREgetrfpoint),
      reinterpret_cast<const void*>(&CORElfaqchanged),
      reinterpret_cast<const void*>(&CORElfbnchanged),
      reinterpret_cast<const void*>(&CORElfbninlist),
      reinterpret_cast<const void*>(&CORElfcuargtest),
      reinterpret_cast<const void*>(&CORElfcuchanged),
      reinterpret_cast<const void*>(&CORElfcupastend),
      reinterpret_cast<const void*>(&CORElfrfchanged),
      reinterpret_cast<const void*>(&CORElfrfset),
      reinterpret_cast<const void*>(&COREputrfchanged),
      reinterpret_cast<const void*>(&COREputrfpoint),
      reinterpret_cast<const void*>(&COREputrfset),
      reinterpret_cast<const void*>(&COREstraddsegment),
      reinterpret_cast<const void*>(&COREstraddstring),
      reinterpret_cast<const void*>(&COREstrgetnstrgui),
      reinterpret_cast<const void*>(&COREstrgetsegment),
      reinterpret_cast<const void*>(&COREstrgetstring),
      reinterpret_cast<const void*>(&COREstrresetgui),
      reinterpret_cast<const void*>(&COREstrtiponline),
      reinterpret_cast<const void*>(&COREdilogseriesa),
      reinterpret_cast<const void*>(&COREdilogseriesb),
      reinterpret_cast<const void*>(&CORElogexpcoef),
      reinterpret_cast<const void*>(&COREdbcountpoly),
      reinterpret_cast<const void*>(&COREdbget),
      reinterpret_cast<const void*>(&COREdbgetnumber),
      reinterpret_cast<const void*>(&COREdbput),
      reinterpret_cast<const void*>(&COREdbresetgui),
      reinterpret_cast<const void*>(&COREdbsetchanged),
      reinterpret_cast<const void*>(&COREdrlayout),
      reinterpret_cast<const void*>(&COREgetcurlayer),
      reinterpret_cast<const void*>(&COREgetleakbnd),
      reinterpret_cast<const void*>(&COREgvgetnpond),
      reinterpret_cast<const void*>(&COREgvgetpond),
      reinterpret_cast<const void*>(&COREgvgetuniformflow),
      reinterpret_cast<const void*>(&COREgvgetrainarea),
      reinterpret_cast<const void*>(&COREgvlayout),
      reinterpret_cast<const void*>(&CORElfdbchanged),
      reinterpret_cast<const void*>(&CORElfsegnear),
      reinterpret_cast<const void*>(&CORElfupperbnd),
      reinterpret_cast<const void*>(&CORElfwlchanged),
      reinterpret_cast<const void*>(&CORElslayout),
      reinterpret_cast<const void*>(&CORElsnumber),
      reinterpret_cast<const void*>(&CORElswrite),
      reinterpret_cast<const void*>(&COREwladdtrans),
      reinterpret_cast<const void*>(&COREwladdwell),
      reinterpret_cast<const void*>(&COREwlgetgiven),
      reinterpret_cast<const void*>(&COREwlgethead),
      reinterpret_cast<const void*>(&COREwlgetmulti),
      reinterpret_cast<const void*>(&COREwlgettrans),
      reinterpret_cast<const void*>(&COREwlmaxwells),
      reinterpret_cast<const void*>(&COREwlnumgiven),
      reinterpret_cast<const void*>(&COREwlnumhead),
      reinterpret_cast<const void*>(&COREwlnummulti),
      reinterpret_cast<const void*>(&COREwlnumtrans),
      reinterpret_cast<const void*>(&COREwlresetgui),
      reinterpret_cast<const void*>(&COREwlsetchanged),
      reinterpret_cast<const void*>(&COREsoreset),
      reinterpret_cast<const void*>(&COREdrawin),
      reinterpret_cast<const void*>(&COREgetgridstring),
      reinterpret_cast<const void*>(&COREgrgetminmax),
      reinterpret_cast<const void*>(&COREgrsetkind),
      reinterpret_cast<const void*>(&COREiosetoverwrite),
      reinterpret_cast<const void*>(&CORElfgrnotset),
      reinterpret_cast<const void*>(&CORElfiooverwrite),
      reinterpret_cast<const void*>(&CORElfplautoclear),
      reinterpret_cast<const void*>(&COREmpplot),
      reinterpret_cast<const void*>(&COREplbell),
      reinterpret_cast<const void*>(&COREplendplot),
      reinterpret_cast<const void*>(&COREplgetwin),
      reinterpret_cast<const void*>(&COREplmovedraw),
      reinterpret_cast<const void*>(&COREplsetautoclear),
      reinterpret_cast<const void*>(&COREplsetmarkersize),
      reinterpret_cast<const void*>(&COREplsetwindow),
      reinterpret_cast<const void*>(&COREcugetmaxdatapts),
      reinterpret_cast<const void*>(&COREcugetmaxgeoms),
      reinterpret_cast<const void*>(&COREcugetmaxgeonodes),
      reinterpret_cast<const void*>(&COREcugetmaxnodes),
      reinterpret_cast<const void*>(&COREcugetmaxstrings),
      reinterpret_cast<const void*>(&COREcugetstrgeom),
      reinterpret_cast<const void*>(&COREcureset),
      reinterpret_cast<const void*>(&COREcusendbc),
      reinterpret_cast<const void*>(&COREcusendelement),
      reinterpret_cast<const void*>(&COREcusendnumstr),
      reinterpret_cast<const void*>(&COREcusendstr),
      reinterpret_cast<const void*>(&CORElfcugeneratecon),
      reinterpret_cast<const void*>(&CORElfcugenerateelem),
      reinterpret_cast<const void*>(&CORElfcusetbc),
      reinterpret_cast<const void*>(&CORElfcusetelement),
      reinterpret_cast<const void*>(&CORElfcusetgiven),
      reinterpret_cast<const void*>(&CORElfcusetstr),
      reinterpret_cast<const void*>(&CORElfcusetstrengthflags),
      reinterpret_cast<const void*>(&CORElfstrchanged),
      reinterpret_cast<const void*>(&COREstrsetchanged),
      reinterpret_cast<const void*>(&COREarcheckpoly),
      reinterpret_cast<const void*>(&COREargetelem),
      reinterpret_cast<const void*>(&COREargetmax),
      reinterpret_cast<const void*>(&COREargetngiven),
      reinterpret_cast<const void*>(&COREargetnleaky),
      reinterpret_cast<const void*>(&COREargetnmres),
      reinterpret_cast<const void*>(&COREargetnres),
      reinterpret_cast<const void*>(&COREarput),
      reinterpret_cast<const void*>(&COREarresetgui),
      reinterpret_cast<const void*>(&COREarsetgeom),
      reinterpret_cast<const void*>(&COREataddpoly),
      reinterpret_cast<const void*>(&COREatfhead4),
      reinterpret_cast<const void*>(&COREatgetmax),
      reinterpret_cast<const void*>(&COREatgetmaxnodes),
      reinterpret_cast<const void*>(&COREatgetmaxpoly),
      reinterpret_cast<const void*>(&COREatgetmheadnlev),
      reinterpret_cast<const void*>(&COREatgetmresnlev),
      reinterpret_cast<const void*>(&COREatgetnhead),
      reinterpret_cast<const void*>(&COREatgetnleaky),
      reinterpret_cast<const void*>(&COREatgetnmhead),
      reinterpret_cast<const void*>(&COREatgetnmres),
      reinterpret_cast<const void*>(&COREatgetnres),
      reinterpret_cast<const void*>(&COREatgetpoint),
      reinterpret_cast<const void*>(&COREatlres4),
      reinterpret_cast<const void*>(&COREatput),
      reinterpret_cast<const void*>(&COREatresetgui),
      reinterpret_cast<const void*>(&COREatrres4),
      reinterpret_cast<const void*>(&COREatsetchanged),
      reinterpret_cast<const void*>(&CORElfatchanged),
      reinterpret_cast<const void*>(&CORElfmlchanged),
      reinterpret_cast<const void*>(&COREmladdcontour),
      reinterpret_cast<const void*>(&COREmladdelement),
      reinterpret_cast<const void*>(&COREmlcountconst),
      reinterpret_cast<const void*>(&COREmlcountgiven),
      reinterpret_cast<const void*>(&COREmlcountleaky),
      reinterpret_cast<const void*>(&COREmlcountmres),
      reinterpret_cast<const void*>(&COREmlcountres),
      reinterpret_cast<const void*>(&COREmlfillsteps),
      reinterpret_cast<const void*>(&COREmlgeneratepoly),
      reinterpret_cast<const void*>(&COREmlgetgivenelement),
      reinterpret_cast<const void*>(&COREmlgetleakyelement),
      reinterpret_cast<const void*>(&COREmlgetmreselement),
      reinterpret_cast<const void*>(&COREmlgetreselement),
      reinterpret_cast<const void*>(&COREmlmaxcontours),
      reinterpret_cast<const void*>(&COREmlmaxelements),
      reinterpret_cast<const void*>(&COREmlmaxproducts),
      reinterpret_cast<const void*>(&COREmlmaxsides),
      reinterpret_cast<const void*>(&COREmlmaxtotsides),
      reinterpret_cast<const void*>(&COREmlsetchanged),
      reinterpret_cast<const void*>(&CORElfwachanged),
      reinterpret_cast<const void*>(&COREwagetmaxpersystem),
      reinterpret_cast<const void*>(&COREwagetsequence),
      reinterpret_cast<const void*>(&COREwagetwells),
      reinterpret_cast<const void*>(&COREwaput),
      reinterpret_cast<const void*>(&COREwaputlabel),
      reinterpret_cast<const void*>(&COREwaresetgui),
      reinterpret_cast<const void*>(&COREwasetchanged),
      reinterpret_cast<const void*>(&CORElftrcursoron),
      reinterpret_cast<const void*>(&CORElfvdchanged),
      reinterpret_cast<const void*>(&COREvdget),
      reinterpret_cast<const void*>(&COREvdgetnumber),
      reinterpret_cast<const void*>(&COREvdput),
      reinterpret_cast<const void*>(&COREvdresetgui),
      reinterpret_cast<const void*>(&COREvdsetchanged),
      reinterpret_cast<const void*>(&COREvdwrite),
      reinterpret_cast<const void*>(&COREnoop),
  };
  EXPECT_EQ(all.size(), 214u);
}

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

// A path longer than the core's 80 file-name characters reaches it cut, with one "Error" box.
TEST_F(WrapperTest, LongGridPathIsCutAndReported) {
  COREwritegridfile(std::string(81, 'g'));
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].title, "Error");
  COREwritegridfile("short.grd");
  EXPECT_EQ(app().messages.size(), 1u);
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
