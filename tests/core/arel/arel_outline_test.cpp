#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/arlayout.h"
#include "core/output/iomodule.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"

using namespace core;

namespace {

std::string outline(int layer) {
  std::filesystem::remove("outline.bna");
  fioOpen(31, "outline.bna", "UNKNOWN", FileForm::Formatted);
  ARWRITEBNA(layer, 31);
  fioClose(31);
  return readFile("outline.bna");
}

const char* const kSquare =
    "  2.50000E+02 -5.00000E-01\n"
    "  2.60000E+02 -5.00000E-01\n"
    "  2.60000E+02  9.50000E+00\n"
    "  2.50000E+02  9.50000E+00\n"
    "  2.50000E+02 -5.00000E-01\n";

class ArOutlineTest : public ArelTest {
 protected:
  static int square(int kind, int layer, int where) {
    return add(kind, layer, where, {{250, -0.5}, {260, -0.5}, {260, 9.5}, {250, 9.5}},
               {.porosity = 0.3, .thickness = 1, .res = 10, .sigma = 1});
  }
};

}  // namespace

// One record per element of a switched-on list: header by kind, five corners, the last equal to
// the first; nothing at all with every switch off.
TEST_F(ArOutlineTest, OutlineRecordsByKindAndSwitch) {
  AQCHKLAYER(2);
  square(ARK_GIVEN, 1, 1);
  square(ARK_RES, 1, 2);
  square(ARK_MRES, 1, 1);
  square(ARK_LEAKY, 1, 1);
  add(ARK_GIVEN, 1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_EQ(outline(1), "");
  for (int k = 1; k <= 4; ++k)
    for (int b = 1; b <= 2; ++b) ARSET.ARDRAWSW[k][b] = LTRUE;
  const std::string text = outline(1);
  const std::string zero =
      "\"arel given\" \"\" 5\n"
      "  0.00000E+00  0.00000E+00\n"
      "  1.00000E+00  0.00000E+00\n"
      "  1.00000E+00  1.00000E+00\n"
      "  0.00000E+00  1.00000E+00\n"
      "  0.00000E+00  0.00000E+00\n";
  EXPECT_EQ(text, std::string("\"arel given\" \"\" 5\n") + kSquare + zero +
                      "\"arel resis\" \"\" 5\n" + kSquare + "\"arel multi-resis\"  \"\" 5\n" +
                      kSquare + "\"arel leak\" \"\" 5\n" + kSquare);
  // Layer 2 sees the leaky element of bed 1 as the bed above it.
  EXPECT_EQ(outline(2), std::string("\"arel leak\" \"\" 5\n") + kSquare);
}

// A leaky element of bed 2 is drawn with layer 2 by switch 8 and with layer 3 by switch 7;
// layer 1 has no bed above, layer 6 none below.
TEST_F(ArOutlineTest, LeakyBedsInLayoutAndOutline) {
  AQCHKLAYER(6);
  square(ARK_LEAKY, 2, 2);
  square(ARK_LEAKY, 1, 1);
  square(ARK_LEAKY, 6, 5);
  ARSET.ARDRAWSW[ARK_LEAKY][2] = LTRUE;  // bed below
  auto records = [](int layer) {
    const std::string t = outline(layer);
    int n = 0;
    for (std::size_t p = t.find("arel leak"); p != std::string::npos;
         p = t.find("arel leak", p + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(records(2), 1);
  EXPECT_EQ(records(3), 0);
  EXPECT_EQ(records(6), 0);
  ARSET.ARDRAWSW[ARK_LEAKY][2] = LFALSE;
  ARSET.ARDRAWSW[ARK_LEAKY][1] = LTRUE;  // bed above
  EXPECT_EQ(records(3), 1);
  EXPECT_EQ(records(2), 1);  // bed 1
  EXPECT_EQ(records(1), 0);
  EXPECT_EQ(records(6), 1);  // bed 5
}

// The layout file of a layer with one given element: one move and four draws to its corners.
TEST_F(ArOutlineTest, LayoutFileHoldsOneMoveAndFourDraws) {
  square(ARK_GIVEN, 1, 1);
  ARSET.ARDRAWSW[ARK_GIVEN][1] = LTRUE;
  script({"l", "lay.bin"});
  IO(GRIDVALUES, MAXGRIDSIDE, 41);
  std::ifstream in("lay.bin", std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(b.size(), 64u) << console();
  auto i4 = [&](std::size_t k) {
    std::int32_t v;
    std::memcpy(&v, &b[4 + 4 * k], 4);
    return v;
  };
  auto r4 = [&](std::size_t k) {
    float v;
    std::memcpy(&v, &b[4 + 4 * k], 4);
    return v;
  };
  const float x[5] = {250, 260, 260, 250, 250}, y[5] = {-0.5f, -0.5f, 9.5f, 9.5f, -0.5f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(i4(3 * k), k == 0 ? 0 : 1) << k;
    EXPECT_EQ(r4(3 * k + 1), x[k]) << k;
    EXPECT_EQ(r4(3 * k + 2), y[k]) << k;
  }
  // Switched off: the element part is empty and the plot state follows at once.
  ARSET.ARDRAWSW[ARK_GIVEN][1] = LFALSE;
  script({"l", "lay2.bin"});
  IO(GRIDVALUES, MAXGRIDSIDE, 41);
  std::ifstream in2("lay2.bin", std::ios::binary);
  std::vector<char> b2((std::istreambuf_iterator<char>(in2)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::memcmp(&b2[4], &b[4], 4), 0);
}

// The drawing of a switched-on element: a move to corner 1 and draws to corners 2, 3, 4 and 1.
TEST_F(ArOutlineTest, DrawingIsAClosedQuadrilateral) {
  square(ARK_RES, 1, 2);
  ARLAYOUT(1);
  EXPECT_TRUE(host().drawing.empty());
  ARSET.ARDRAWSW[ARK_RES][2] = LTRUE;
  ARLAYOUT(1);
  std::vector<std::pair<host::DrawOp::Kind, cdouble>> ops;
  for (const host::DrawOp& op : host().drawing)
    if (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw)
      ops.push_back({op.kind, cdouble(op.x, op.y)});
  ASSERT_EQ(ops.size(), 5u);
  const cdouble at[5] = {{250, -0.5}, {260, -0.5}, {260, 9.5}, {250, 9.5}, {250, -0.5}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ops[i].first, i == 0 ? host::DrawOp::Move : host::DrawOp::Draw) << i;
    EXPECT_EQ(ops[i].second, at[i]) << i;
  }
}
