/*
 * Checks what the aquifer module draws and writes for its input data: the layout of polygons and
 * point markers, the same layout as outline records in a file, and vertical sections through the
 * layers. The tests fill the shared model state (AQDATA, RFDATA, SECTDATA) directly, call the
 * routine, then read back the recorded drawing operations or the file. Both fixtures build on the
 * squares A and B. The section fixture adds a third polygon with its own base and prepares the
 * aquifer before any curve is drawn.
 */
#include "core/aquifer/aqlayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/refpoint.h"
#include "core/output/sectdata.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"

using namespace core;

namespace {

class AqLayoutTest : public AqTest {
 protected:
  void SetUp() override {
    AqTest::SetUp();
    a_ = rect(0, 0, 10, 10, "A");
    b_ = rect(20, 0, 30, 10, "B");
  }

  // Layer 1: conductivity points alternating between A and B, a thickness point in A, and two
  // measured heads in B.
  void layerOne() {
    // AQADDDATA takes the property polygon number that AQADDPOLY returns, while AQMHEADINPUT below
    // takes the outline number from rect; the two are not interchangeable. The first argument of
    // AQADDDATA is the kind of value: 1 conductivity, 2 thickness, 3 base.
    const int ca = AQADDPOLY(1, a_);
    const int cb = AQADDPOLY(1, b_);
    AQADDDATA(1, 1, ca, 5.0, {1, 1});
    AQADDDATA(1, 1, ca, 6.0, {2, 2});
    AQADDDATA(1, 1, cb, 7.0, {21, 1});
    AQADDDATA(1, 1, ca, 8.0, {3, 3});
    AQADDDATA(2, 1, ca, 20.0, {4, 4});
    // AQMHEADINPUT refuses to read points while this count is zero, so it must be set before the
    // call. COMM then ends the reading.
    AQDATA.AQPOLYCOUNT = 2;
    double delta = 0.0;
    script({"22 2 5", "23 3 6", "COMM"});
    AQMHEADINPUT(1, b_, delta);
  }

  // The drawing as text: "A"/"B" for a polygon drawn, "x,y" for a marker.
  std::vector<std::string> drawn() {
    // An outline is recognised by the x of its Move: 0 is the first node of A, 20 that of B. Other
    // squares need other x values or they come out as "?".
    std::vector<std::string> out;
    for (const auto& op : host().drawing) {
      if (op.kind == host::DrawOp::Move)
        out.push_back(op.x == 0.0 ? "A" : op.x == 20.0 ? "B" : "?");
      else if (op.kind == host::DrawOp::Marker)
        out.push_back(std::to_string(static_cast<int>(op.x)) + "," +
                      std::to_string(static_cast<int>(op.y)));
    }
    return out;
  }

  int a_ = 0, b_ = 0;
};

}  // namespace

// The outline is repeated whenever the polygon differs from that of the previous point, and again
// when a new kind of data starts: A is drawn for 3,3 and once more for 4,4. Measured heads get an
// outline for each point, so B appears twice in a row.
TEST_F(AqLayoutTest, LayoutDrawsAPolygonAtEveryChangeOfPolygon) {
  AQLAYOUT(1);
  EXPECT_TRUE(host().drawing.empty());  // nothing but the marker choice
  layerOne();
  AQLAYOUT(2);
  EXPECT_TRUE(host().drawing.empty());
  AQLAYOUT(1);
  const std::vector<std::string> expected = {"A", "1,1",  "2,2", "B",   "21,1", "A", "3,3",  // k
                                             "A", "4,4",                                     // H
                                             "B", "22,2", "B",   "23,3"};  // measured heads
  EXPECT_EQ(drawn(), expected);
  int draws = 0;
  for (const auto& op : host().drawing) draws += op.kind == host::DrawOp::Draw;
  EXPECT_EQ(draws, 6 * 4);  // each polygon closed: four sides
}

TEST_F(AqLayoutTest, OutlineRecordsFollowTheLayoutOrder) {
  ASSERT_EQ(fioOpen(20, "out.bna", "NEW", FileForm::Formatted), 0);
  // Neither this call, made before there is data, nor the one for layer 2 may add a line; the
  // total of 50 lines below would show it.
  AQWRITEBNA(1, 20);
  layerOne();
  AQWRITEBNA(2, 20);
  AQWRITEBNA(1, 20);
  fioClose(20);
  std::ifstream in("out.bna");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Polygons: header and 5 nodes; points: header and position.
  ASSERT_EQ(lines.size(), 6u * 6 + 7 * 2);
  // Twelve characters cover the quoted word, the blank, the opening quote and the one-letter key.
  // A polygon takes 6 lines and a point 2, which gives the offsets below: A at 0, its points at 6
  // and 8, B at 10.
  auto polygonAt = [&](std::size_t i, const char* key) {
    EXPECT_EQ(lines[i].substr(0, 12), std::string("\"polygon\" \"") + key) << i;
  };
  auto pointAt = [&](std::size_t i, const std::string& name, double x, double y) {
    EXPECT_EQ(lines[i], "\"" + name + "\" \"\" 1") << i;
    EXPECT_EQ(lines[i + 1], fmtE(x, 23, 15, 'D') + fmtE(y, 23, 15, 'D')) << i;
  };
  polygonAt(0, "A");
  pointAt(6, "aquifer point, hydr.cond.", 1, 1);
  pointAt(8, "aquifer point, hydr.cond.", 2, 2);
  polygonAt(10, "B");
  pointAt(16, "aquifer point, hydr.cond.", 21, 1);
  polygonAt(18, "A");
  pointAt(24, "aquifer point, hydr.cond.", 3, 3);
  polygonAt(26, "A");
  pointAt(32, "aquifer point, thickness ", 4, 4);
  polygonAt(34, "B");
  pointAt(40, "measured head point      ", 22, 2);
  polygonAt(42, "B");
  pointAt(48, "measured head point      ", 23, 3);
  // A literal record checks the number format independently of fmtE, which pointAt uses to build
  // its expected text.
  EXPECT_EQ(lines[1], "  0.000000000000000D+00  0.000000000000000D+00");
}

namespace {

class AqSectionTest : public AqLayoutTest {
 protected:
  // Layer 1: k 1, H 10, base 0; polygon R over x >= 6 with the base data points -4 and -6 (the
  // polygon takes the last, the per-kind rule the first). Section points x = 0, 5, 10 on y = 0,
  // plotted at 100, 105, 110 with the vertical factor 2.
  void SetUp() override {
    AqLayoutTest::SetUp();
    AQDATA.BLAYER[1] = 0.0;
    // Of the section points only x = 10 lies in R, so only the third height of a curve differs.
    // Its base is -6, plotted at -12 with the factor 2; the point -4 would have given -8.
    const int r = AQADDPOLY(1, rect(6, -5, 20, 5, "R"));
    AQADDDATA(3, 1, r, -4.0, {7, 0});
    AQADDDATA(3, 1, r, -6.0, {8, 0});
    ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
    SectData& s = SECTDATA;
    s.N = 3;
    s.VFAC = 2.0f;
    s.S[0] = 100.0f;
    s.S[1] = 105.0f;
    s.S[2] = 110.0f;
  }

  struct Pt {
    double x, y;
    bool move;
    bool operator==(const Pt&) const = default;
  };
  // Returns the pen movements since the last call and empties the drawing, so successive checks in
  // one test do not see each other's curves.
  std::vector<Pt> path() {
    std::vector<Pt> out;
    for (const auto& op : host().drawing)
      if (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw)
        out.push_back({op.x, op.y, op.kind == host::DrawOp::Move});
    host().drawing.clear();
    return out;
  }
  static std::vector<Pt> line(double y0, double y1, double y2) {
    return {{100, y0, true}, {105, y1, false}, {110, y2, false}};
  }
  static std::vector<Pt> join(std::initializer_list<std::vector<Pt>> parts) {
    std::vector<Pt> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
};

}  // namespace

TEST_F(AqSectionTest, CurvesInTheirOrderAndTheWaterTable) {
  // With k = 1 the unconfined potential is half the square of the water depth, so 18 gives a depth
  // of 6: plotted at 12 over base 0, and at 0 over base -6.
  RFDATA.RFCONST[1] = 18.0f;  // unconfined everywhere: head = base + 6
  AQSECTION(1, 1, 0, 0, 10, 0, LTRUE, LTRUE, LTRUE, LTRUE, LFALSE);
  EXPECT_EQ(path(), join({line(0, 0, -12),    // base
                          line(20, 20, 8),    // top
                          line(12, 12, 0),    // water table
                          line(0, 0, -12)}));  // base from the base data points
  // The water table is held between base and top. Zero and negative potentials give the base; 80
  // exceeds 50, the potential at which a layer 10 thick is just full, and gives the top.
  struct Case {
    float phi;
    std::vector<Pt> water;
  } cases[] = {
      {0.0f, line(0, 0, -12)},  // dry: at the base
      {-5.0f, line(0, 0, -12)},
      {80.0f, line(20, 20, 8)},  // confined: not above the top
  };
  for (const Case& c : cases) {
    RFDATA.RFCONST[1] = c.phi;
    AQSECTION(1, 1, 0, 0, 10, 0, LFALSE, LFALSE, LFALSE, LTRUE, LFALSE);
    EXPECT_EQ(path(), c.water) << c.phi;
  }
}

TEST_F(AqSectionTest, ReverseLayerOrderAndNothingToDraw) {
  // The last flag turns the heights round while the plotted positions still run from 100 to 110,
  // so the base in R comes first.
  AQSECTION(1, 1, 0, 0, 10, 0, LTRUE, LFALSE, LFALSE, LFALSE, LTRUE);
  EXPECT_EQ(path(), line(-12, 0, 0));
  AQCHKLAYER(2);
  AQSECTION(1, 2, 0, 0, 10, 0, LTRUE, LFALSE, LFALSE, LFALSE, LFALSE);
  // The lower layer is drawn first. Its base is level at -11, plotted at -22, because R belongs to
  // layer 1 only.
  EXPECT_EQ(path(), join({line(-22, -22, -22), line(0, 0, -12)}));
  // Two ways to draw nothing: no curve chosen, and a first layer above the last in number. One
  // check after both calls covers them, since path() collects everything drawn since it was last
  // emptied.
  AQSECTION(1, 1, 0, 0, 10, 0, LFALSE, LFALSE, LFALSE, LFALSE, LFALSE);
  AQSECTION(2, 1, 0, 0, 10, 0, LTRUE, LTRUE, LTRUE, LTRUE, LFALSE);
  EXPECT_TRUE(path().empty());
}
