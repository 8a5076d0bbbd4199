#include <cmath>
#include <sstream>

#include "core/aquifer/bnmarks.h"
#include "core/elements/superposition.h"
#include "core/shell/fileio.h"
#include "core/shell/modelstate.h"
#include "core/warel/wmdata.h"
#include "warel_fixture.h"

using namespace core;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<int> labelCodes(const std::string& text) {
  std::vector<int> codes(16, ' ');
  for (std::size_t i = 0; i < text.size() && i < 16; ++i) codes[i] = text[i];
  return codes;
}

}  // namespace

class WaServicesTest : public WarelTest {
 protected:
  void SetUp() override {
    WarelTest::SetUp();
    layers(6);
    for (int L = 1; L <= 6; ++L) {
      AQDATA.KLAYER[L] = 5.0 * L;
      AQDATA.HLAYER[L] = 10.0;
    }
    pol_ = polygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, "SQ");
  }
  // One system: boundaries b1.. with the given resistances, then the well.
  void push(int layer, int b1, std::initializer_list<double> res, bool confined,
            cdouble z = {0.0, 0.0}, double q = 100.0, const std::string& label = "[W1]") {
    int b = b1;
    bool first = true;
    for (double r : res) {
      WAPUT(LF(first), b++, pol_, r);
      first = false;
    }
    LOGICAL conf = LF(confined);
    const std::vector<int> codes = labelCodes(label);
    WAPUTWELL(layer, b1, conf, z, q, 0.2, codes.data());
  }
  int pol_ = 0;
};

TEST_F(WaServicesTest, PushOfALeakySystem) {
  WARESETGUI();
  push(2, 2, {100.0, 200.0}, false);
  const WaElements& el = WAELEMENTS;
  ASSERT_EQ(WASETTINGS.NWAREL, 4);  // 2 boundaries x 2 modes
  EXPECT_EQ(std::string(el.WALABEL[1].view().substr(0, 4)), "[W1]");
  EXPECT_EQ(el.WALABEL[2], LabelText{});
  const WaSystem& s = WASYSTEM;
  for (int k = 1; k <= 4; ++k) {
    const int b = 2 + (k - 1) / 2, mode = 1 + (k - 1) % 2;
    EXPECT_EQ(el.WAIBND[k], b);
    EXPECT_EQ(el.WALAMBDA[k], s.EIGVAL[mode]);
    const double x = 0.2 * s.EIGVAL[mode];
    EXPECT_EQ(el.WACOEF[k], -s.WAFLOWTOP(b - 1, mode) / (WATWOPI * x * WMBESSELK1(x)));
    EXPECT_EQ(isTrue(el.LWATOP[k]), b == 2);
    EXPECT_TRUE(isTrue(el.LWAINPOLY[k]));
  }
  // The stack handed to the eigen-system is the aquifers' at the well.
  EXPECT_EQ(s.CONDSYS[2], 10.0);
  EXPECT_EQ(s.THKSYS[3], 10.0);
  EXPECT_EQ(WAGETWELLS(), 1);
  int b, layer, ipol;
  cdouble z;
  double q, rw;
  ASSERT_TRUE(isTrue(WAGETSEQUENCE(1, 1, b, layer, z, q, rw, ipol)));
  EXPECT_EQ(b, 2);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(q, 100.0);
  EXPECT_EQ(rw, 0.2);
  EXPECT_EQ(ipol, pol_);
  ASSERT_TRUE(isTrue(WAGETSEQUENCE(1, 2, b, layer, z, q, rw, ipol)));
  EXPECT_EQ(b, 3);
  EXPECT_FALSE(isTrue(WAGETSEQUENCE(1, 3, b, layer, z, q, rw, ipol)));
  EXPECT_FALSE(isTrue(WAGETSEQUENCE(2, 1, b, layer, z, q, rw, ipol)));
  EXPECT_FALSE(isTrue(WAGETSEQUENCE(0, 1, b, layer, z, q, rw, ipol)));
  EXPECT_EQ(WAGETSEQSTART(2), 5);
}

TEST_F(WaServicesTest, SystemExtentAndSequences) {
  // Resistances on 3..6: four aquifers, 16 elements, one sequence of four boundaries.
  push(3, 3, {10.0, 20.0, 30.0, 40.0}, false);
  EXPECT_EQ(WASETTINGS.NWAREL, 16);
  int b, layer, ipol;
  cdouble z;
  double q, rw;
  EXPECT_TRUE(isTrue(WAGETSEQUENCE(1, 4, b, layer, z, q, rw, ipol)));
  EXPECT_EQ(b, 6);
  // A first WAPUT clears the boundaries of the last system: one boundary, one element.
  push(3, 3, {10.0}, false);
  EXPECT_EQ(WASETTINGS.NWAREL, 17);
  EXPECT_EQ(WAGETWELLS(), 1);  // same centre, radius, discharge and layer: one sequence
  push(4, 4, {10.0}, false);
  EXPECT_EQ(WAGETWELLS(), 2);  // another layer
  push(4, 4, {10.0}, false, {0.0, 0.0}, 50.0);
  EXPECT_EQ(WAGETWELLS(), 3);  // another discharge
  EXPECT_EQ(WAGETMAXPERSYSTEM(), 4);
}

// Refused wells add nothing and leave the table as it was.
TEST_F(WaServicesTest, RefusedWells) {
  struct Case { int layer, b1; std::vector<double> res; bool confined; };
  const Case cases[] = {
      {2, 2, {10.0, 20.0, 30.0, 40.0}, true},  // closed top: five aquifers
      {1, 1, {10.0}, true},                    // closed top above boundary 1
      {5, 2, {10.0, 20.0}, false},             // well below its system
      {1, 2, {10.0}, false},                   // well above its system
      {2, 2, {-1.0}, false}};                  // no resistance on the first boundary
  for (const Case& c : cases) {
    host().errors.clear();
    int b = c.b1;
    for (std::size_t i = 0; i < c.res.size(); ++i) WAPUT(LF(i == 0), b++, pol_, c.res[i]);
    LOGICAL conf = LF(c.confined);
    WAPUTWELL(c.layer, c.b1, conf, {0.0, 0.0}, 100.0, 0.2, labelCodes("[X]").data());
    EXPECT_EQ(WASETTINGS.NWAREL, 0) << c.layer << " " << c.b1;
    EXPECT_EQ(errors().size(), 1u) << c.layer << " " << c.b1;
  }
  // A closed top over aquifers 1..3 (boundaries 2, 3) with the well in 3 is accepted.
  push(3, 2, {10.0, 20.0}, true);
  EXPECT_EQ(WASETTINGS.NWAREL, 4);
  EXPECT_FALSE(isTrue(WAELEMENTS.LWATOP[1]));
}

TEST_F(WaServicesTest, FullTableRefusesTheWholeWell) {
  for (int k = 1; k <= 992; ++k) element(1, pol_, {1.0 * k, 0.0}, 0.1, 1.0);
  const LabelText before = WAELEMENTS.WALABEL[993];
  push(2, 2, {10.0, 20.0, 30.0}, false);  // 9 elements, 8 free
  EXPECT_EQ(WASETTINGS.NWAREL, 992);
  EXPECT_EQ(WAELEMENTS.WALABEL[993], before);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "+++MAXIMUM NUMBER OF BESSEL WELLS, 1000 EXCEEDED+++");
  push(2, 2, {10.0, 20.0}, false);  // 4 fit
  EXPECT_EQ(WASETTINGS.NWAREL, 996);
}

TEST_F(WaServicesTest, Resets) {
  push(2, 2, {100.0}, false);
  WASETTINGS.NTNEAR = 20;
  WASETTINGS.NTFAR = 30;
  WASETTINGS.LWAMANUAL = LTRUE;
  WASETTINGS.LWACHANGED = LFALSE;
  generate();
  ASSERT_TRUE(WASIDESTORE.allocated);
  WARESETGUI();
  EXPECT_EQ(WASETTINGS.NWAREL, 0);
  EXPECT_FALSE(WASIDESTORE.allocated);
  EXPECT_EQ(WASETTINGS.NTNEAR, 20);
  EXPECT_EQ(WASETTINGS.NTFAR, 30);
  EXPECT_TRUE(isTrue(WASETTINGS.LWAMANUAL));
  EXPECT_FALSE(isTrue(LFWACHANGED()));
  WARESET();
  EXPECT_EQ(WASETTINGS.NTNEAR, 10);
  EXPECT_EQ(WASETTINGS.NTFAR, 15);
  EXPECT_FALSE(isTrue(WASETTINGS.LWAMANUAL));
  EXPECT_TRUE(isTrue(LFWACHANGED()));
  WASETCHANGED(LFALSE);
  EXPECT_FALSE(isTrue(LFWACHANGED()));
}

TEST_F(WaServicesTest, LayoutAndOutline) {
  // Two modes of one well on boundary 1: one marker and one point record, two circles.
  layers(1);
  push(1, 1, {100.0}, false, {0.0, 0.0});
  push(1, 1, {100.0}, false, {0.0, 0.0});
  ASSERT_EQ(WASETTINGS.NWAREL, 2);
  generate();
  WASETTINGS.LWADRAW = WASETTINGS.LWADRAWTOP = WASETTINGS.LWADRAWCIRC = LTRUE;
  host().drawing.clear();
  WALAYOUT(1);
  int markers = 0, circles = 0, draws = 0;
  for (const host::DrawOp& op : host().drawing) {
    markers += op.kind == host::DrawOp::Marker;
    circles += op.kind == host::DrawOp::Circle;
    draws += op.kind == host::DrawOp::Draw;
  }
  EXPECT_EQ(markers, 1);
  EXPECT_EQ(circles, 2);
  EXPECT_EQ(draws, WASIDELISTS.NSIDEBND[1]);
  ASSERT_EQ(fioOpen(20, "wa.bna", "NEW", FileForm::Formatted), 0);
  WAWRITEBNA(1, 20);
  fioClose(20);
  const std::vector<std::string> lines = linesOf(readFile(dir_ / "wa.bna"));
  ASSERT_EQ(lines.size(), 3u * WASIDELISTS.NSIDEBND[1] + 2u);
  EXPECT_EQ(lines[lines.size() - 2], "\"Warel point\" \"given\" 1");
  // The lower boundary selected with draw-bottom off: nothing drawn or written.
  SETLEAKBOUNDARY(LFALSE);
  host().drawing.clear();
  WALAYOUT(1);
  EXPECT_TRUE(host().drawing.empty());
  ASSERT_EQ(fioOpen(21, "wb.bna", "NEW", FileForm::Formatted), 0);
  WAWRITEBNA(1, 21);
  fioClose(21);
  EXPECT_EQ(readFile(dir_ / "wb.bna"), "");
}

// Exact mode hands the system to the manual family, whose two corner slots no polygon fits.
TEST_F(WaServicesTest, ExactModeRefusesEveryPolygon) {
  WASETTINGS.LWAMANUAL = LTRUE;
  push(2, 2, {100.0}, false);
  EXPECT_EQ(WASETTINGS.NWAREL, 0);
  EXPECT_EQ(WMDATA.NWM, 0);
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_EQ(errors()[0], "+++MAXIMUM NUMBER OF CORNERS    2 EXCEEDED+++");
  EXPECT_EQ(errors()[2], "   WELL NOT ADDED (USE APPROXIMATE)+++");
}
