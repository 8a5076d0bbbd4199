#include <sstream>
#include <string>
#include <vector>

#include "core/shell/fileio.h"
#include "core/varel/mllayout.h"
#include "varel_fixture.h"

using namespace core;

class MlLayoutTest : public VarelTest {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    // Layer 2: contour A with two given points and a constant given element, contour B with a
    // resistance point; a leaky contour on bed 2; element 4 also listed as storage.
    a_ = MLADDCONTOUR(2, rect(0, 0, 10, 10, "A"), 1, MLK_GIVEN);
    push({.kind = 1, .layer = 2, .contour = a_, .point = {1234.567890123457, 2}});
    push({.kind = 1, .layer = 2, .contour = a_, .point = {3, -4.5}});
    push({.kind = -1, .layer = 2, .contour = a_, .point = {5, 5}, .given = 0.1});
    b_ = MLADDCONTOUR(2, rect(20, 0, 30, 10, "B"), 1, MLK_RES);
    push({.kind = 2, .layer = 2, .contour = b_, .point = {25, 5}, .resist = 10, .head = 1});
    l_ = MLADDCONTOUR(2, rect(40, 0, 50, 10, "L"), 2, MLK_LEAKY);
    push({.kind = 4, .layer = 2, .boundary = 2, .bed = 2, .contour = l_, .point = {45, 5},
          .porosity = 0.2, .resist = 10, .head = 1});
    MLSTOR.NSTORL[2] = 1;
    MLSTOR.STORELEM[2][1] = 3;
  }
  static void draw(const std::vector<int>& on) {
    for (int k = 1; k <= MAXMLDRAW; ++k) MLSET.DRAW[k] = LFALSE;
    for (int k : on) MLSET.DRAW[k] = LTRUE;
  }
  std::vector<std::string> outline(int layer) {
    const std::string name = "ml" + std::to_string(++files_) + ".bna";
    EXPECT_EQ(fioOpen(20, name, "NEW", FileForm::Formatted), 0);
    MLWRITEBNA(layer, 20);
    fioClose(20);
    std::vector<std::string> lines;
    std::istringstream in(readFile(dir_ / name));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::pair<int, int> drawn(int layer) {
    host().drawing.clear();
    MLLAYOUT(layer);
    int markers = 0, moves = 0;
    for (const host::DrawOp& op : host().drawing) {
      markers += op.kind == host::DrawOp::Marker;
      moves += op.kind == host::DrawOp::Move;
    }
    return {markers, moves};
  }
  int a_ = 0, b_ = 0, l_ = 0, files_ = 0;
};

TEST_F(MlLayoutTest, EverySwitchOffDrawsAndWritesNothing) {
  draw({});
  EXPECT_TRUE(outline(2).empty());
  EXPECT_EQ(drawn(2), std::make_pair(0, 0));
}

// Polygon block (header + 5 nodes) once for the constant element's run and once for the given
// run, then header and point per given control point.
TEST_F(MlLayoutTest, GivenContourWritesItsPolygonPerRunAndItsPoints) {
  draw({1});
  const std::vector<std::string> lines = outline(2);
  ASSERT_EQ(lines.size(), 6u + 6u + 4u);
  EXPECT_EQ(lines[0].substr(0, 9), "\"polygon\"");
  EXPECT_EQ(lines[6].substr(0, 9), "\"polygon\"");
  EXPECT_EQ(lines[12], "\"varel point\" \"given\" 1");
  EXPECT_EQ(lines[13], "  1.234567890123457E+03  2.000000000000000E+00");
  EXPECT_EQ(lines[14], "\"varel point\" \"given\" 1");
  EXPECT_EQ(lines[15], "  3.000000000000000E+00 -4.500000000000000E+00");
  // Markers only at the two given control points, none at the constant element.
  EXPECT_EQ(drawn(2).first, 2);
}

TEST_F(MlLayoutTest, EachKindFollowsItsOwnSwitch) {
  struct Case {
    int layer;
    std::vector<int> on;
    std::vector<std::string> headers;
  } cases[] = {
      {2, {3}, {"resistance"}},
      {2, {4}, {}},              // resistance bottom: the contour is on top
      {2, {8}, {"leaky"}},       // bed 2 below layer 2
      {3, {7}, {"leaky"}},       // bed 2 above layer 3
      {3, {8}, {}},
      {2, {9}, {"storage"}},
      {3, {9}, {}},
      {2, {3, 8, 9}, {"resistance", "storage", "leaky"}},  // storage in the top pass
  };
  for (const Case& c : cases) {
    draw(c.on);
    std::vector<std::string> headers;
    for (const std::string& line : outline(c.layer))
      if (line.rfind("\"varel point\"", 0) == 0)
        headers.push_back(line.substr(15, line.size() - 15 - 3));
    EXPECT_EQ(headers, c.headers) << c.layer << " " << c.on.size();
    EXPECT_EQ(drawn(c.layer).first, static_cast<int>(c.headers.size())) << c.layer;
  }
}
