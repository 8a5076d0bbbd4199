// Keys of the keyed shapes, the plane-geometry helpers, and the node storages the core fills.
#include <array>
#include <complex>
#include <memory>
#include <string>

#include "gui/bridge/CoreRoutines.h"
#include "gui/store/Geometry.h"
#include "gui/store/PolyElementStorage.h"
#include "gui/storage/testhooks.h"
#include "support/core_calls.h"
#include "support/gui_fixture.h"
#include "support/test_elements.h"

using namespace aem;
using P = std::complex<double>;

namespace {

class TestShape : public Geometry_c {
 public:
  void Print(std::FILE*) override {}
  void Draw() override {}
  void DrawLocked() override {}
  void DrawHighlightedLocked() override {}
  void DrawInStateColor() override {}
  const char* GetDisplayName() override { return "polygon"; }
  int GetTypeId() override { return 1; }
  const char* GetFamilyName() override { return "BN"; }
  int GetFamilyCode() override { return 2; }
  const char* GetClassName() override { return "Polygon_c"; }
  void LinkToOwner() override {}
  void UnlinkFromOwner() override {}
  ArrayContainer_c* GetOwner() override { return nullptr; }
  int IsInsidePolygon(PolygonBase_c*) override { return 0; }
  int IsInsideOwner(PolygonBase_c*) override { return 0; }
  int IsVisible(int, int) override { return 1; }
  void DrawNodes() override {}
  void Clear() override {}
};

std::string keyCodesText(const Geometry_c& g, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(g.GetKeyCodes()[i]);
  return s;
}

}  // namespace

TEST(GeometryKey, NewShapeHasABlankKeyOf32) {
  TestShape g;
  EXPECT_STREQ(g.GetKey(), "");
  EXPECT_EQ(g.GetKeyLength(), 32);
  EXPECT_EQ(keyCodesText(g, 32), std::string(32, ' '));
  EXPECT_EQ(g.IsSelected(), 0);
  EXPECT_EQ(g.IsModified(), 1);
}

TEST(GeometryKey, SetKeyFromText) {
  const struct {
    const char* text;
    const char* key;
    int length;
    int modified;
  } cases[] = {
      {"abcde", "ABCDE", 5, 1},
      {"arel", "AREL", 4, 0},  // the area element's polygon: no user change
      {"Lake Nine", "LAKE NINE", 9, 1},
      {"0123456789abcdefghij0123456789ABCDEFGHIJ", "0123456789ABCDEFGHIJ0123456789AB", 32, 1},
  };
  for (const auto& c : cases) {
    TestShape g;
    g.m_modified = 0;
    g.SetKey(c.text);
    EXPECT_STREQ(g.GetKey(), c.key) << c.text;
    EXPECT_EQ(g.GetKeyLength(), c.length) << c.text;
    EXPECT_EQ(keyCodesText(g, c.length), c.key) << c.text;
    EXPECT_EQ(g.IsModified(), c.modified) << c.text;
    // The same key again changes nothing.
    g.m_modified = 0;
    g.SetKey(c.text);
    EXPECT_EQ(g.IsModified(), 0) << c.text;
  }
  // A shorter key keeps the codes beyond its length.
  TestShape g;
  g.SetKey("abcdef");
  g.SetKey("xy");
  EXPECT_EQ(keyCodesText(g, 6), "XYCDEF");
}

TEST(GeometryKey, SetKeyFromCoreCodes) {
  TestShape g;
  g.SetKey("lake");
  g.m_modified = 0;
  const std::vector<int> river = codesOf("river");
  g.SetKeyFromCodes(river.data(), 0);  // the length only
  EXPECT_EQ(g.GetKeyLength(), 0);
  EXPECT_STREQ(g.GetKey(), "LAKE");
  EXPECT_EQ(g.IsModified(), 0);

  g.SetKeyFromCodes(river.data(), 5);
  EXPECT_STREQ(g.GetKey(), "RIVER");
  EXPECT_EQ(keyCodesText(g, 5), "RIVER");
  EXPECT_EQ(g.GetKeyLength(), 5);
  EXPECT_EQ(g.IsModified(), 1);

  // The core's "arel" is an area element's polygon; equal codes change nothing.
  const std::vector<int> arel = codesOf("arel");
  TestShape a;
  a.m_modified = 0;
  a.SetKeyFromCodes(arel.data(), 4);
  EXPECT_STREQ(a.GetKey(), "AREL");
  EXPECT_EQ(a.IsModified(), 0);
  const std::vector<int> upper = codesOf("RIVER");
  g.m_modified = 0;
  g.SetKeyFromCodes(upper.data(), 5);
  EXPECT_EQ(g.IsModified(), 0);
  // More than 32 codes keep 32.
  const std::vector<int> longer = codesOf(std::string(40, 'k'));
  g.SetKeyFromCodes(longer.data(), 40);
  EXPECT_EQ(g.GetKeyLength(), 32);
  EXPECT_EQ(std::string(g.GetKey()), std::string(32, 'K'));
}

TEST(GeometryLines, IntersectionsOfLines) {
  const struct {
    P p1, p2, q1, q2;
    int found;
    P at;
  } cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1}},
      {{0, 0}, {1, 0}, {0, 1}, {5, 1}, 0, {}},     // both horizontal
      {{3, 0}, {3, 1}, {4, 0}, {4, 9}, 0, {}},     // both vertical
      {{0, 0}, {1, 2}, {1, 0}, {2, 2}, 0, {}},     // equal slopes
      {{0, 1}, {4, 3}, {2, -5}, {2, 7}, 1, {2, 2}},  // the second vertical
      {{-1, -5}, {-1, 5}, {0, 0}, {2, 4}, 1, {-1, -2}},  // the first vertical
      {{0, 0}, {1, 1}, {10, 0}, {11, 0}, 1, {0, 0}},  // beyond both segments
  };
  for (const auto& c : cases) {
    P at{99, 99};
    EXPECT_EQ(Geometry_c::IntersectLines(c.p1, c.p2, c.q1, c.q2, at), c.found) << c.p1 << c.p2;
    if (c.found) {
      EXPECT_NEAR(at.real(), c.at.real(), 1e-12) << c.p1 << c.p2;
      EXPECT_NEAR(at.imag(), c.at.imag(), 1e-12) << c.p1 << c.p2;
    }
  }
}

TEST(GeometryLines, ProperCrossingsOnly) {
  const struct {
    P a1, a2, b1, b2;
    int crossing;
    P at;
  } cases[] = {
      {{0, 0}, {4, 4}, {0, 4}, {4, 0}, 1, {2, 2}},
      {{0, 0}, {4, 0}, {2, -1}, {2, 3}, 1, {2, 0}},     // horizontal and vertical
      {{0, 0}, {4, 4}, {2, 2}, {6, 6}, 0, {}},          // collinear, overlapping
      {{0, 0}, {2, 2}, {2, 2}, {4, 0}, 0, {}},          // touching at an end
      {{0, 0}, {4, 0}, {2, 0}, {2, 3}, 0, {}},          // an end on the other segment
      {{0, 0}, {1, 1}, {3, 0}, {2, 1}, 0, {}},          // lines cross beyond the segments
      {{0, 0}, {4, 1}, {0, 1}, {4, 2}, 0, {}},          // parallel
  };
  for (const auto& c : cases) {
    P at{99, 99};
    EXPECT_EQ(Geometry_c::SegmentsCross(c.a1, c.a2, c.b1, c.b2, at), c.crossing)
        << c.a1 << c.a2 << c.b1 << c.b2;
    if (c.crossing) {
      EXPECT_NEAR(std::abs(at - c.at), 0.0, 1e-12);
    }
  }
}

TEST_F(GuiTest, ProjectionOntoALineThroughTheCore) {
  P z{3, 4};
  Geometry_c::ProjectOntoLine(z, {0, 0}, {10, 0});
  EXPECT_NEAR(std::abs(z - P(3, 0)), 0.0, 1e-12);
  z = {0, 2};
  Geometry_c::ProjectOntoLine(z, {0, 0}, {2, 2});
  EXPECT_NEAR(std::abs(z - P(1, 1)), 0.0, 1e-12);
  // Beyond the end the projection stays on the line.
  z = {-4, 6};
  Geometry_c::ProjectOntoLine(z, {0, 0}, {0, 1});
  EXPECT_NEAR(std::abs(z - P(0, 6)), 0.0, 1e-12);
  // A line of no length: its point; the core is not asked.
  resetCoreCalls();
  z = {7, 7};
  Geometry_c::ProjectOntoLine(z, {1, 2}, {1, 2});
  EXPECT_EQ(z, P(1, 2));
  EXPECT_EQ(coreCalls("COREcxtolocal"), 0);
}

TEST_F(GuiTest, PhreaticStorageIsRefreshedOnlyAfterItsElementMoved) {
  TestPolyElement owner;
  MLPhreaticStorageStorage_c storage(&owner);
  EXPECT_EQ(storage.GetChanged(), 1);
  EXPECT_EQ(storage.StorageCode(), 37);
  EXPECT_EQ(storage.StorageSubCode(), 11);
  EXPECT_EQ(storage.GetData(), nullptr);
  EXPECT_EQ(storage.Values().Increment(), 15);
  for (int k = 0; k < 3; ++k) storage.Values().Append({9, 9});

  // Never moved: nothing happens.
  storage.Update({0, 0}, {1, 0});
  EXPECT_EQ(storage.GetChanged(), 1);
  EXPECT_EQ(storage.Values().Count(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(storage.Values().Slot(k), P(9, 9)) << k;

  // Moved: the core fills the values in use with multiples of the position.
  owner.MoveTo({2, 1});
  ASSERT_EQ(owner.IsMoved(), 1);
  storage.Update({0, 0}, {1, 0});
  EXPECT_EQ(storage.GetChanged(), 0);
  EXPECT_DOUBLE_EQ(storage.GetCoreValue(), 4.0);
  auto& v = storage.Values();
  ASSERT_EQ(v.Count(), 6);
  const std::array<P, 6> expected = {P(2, 1), P(4, 2), P(6, 3), P(0, 0), P(0, 0), P(0, 0)};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v.Slot(k), expected[k]) << k;

  // Unchanged storage of an unmodified element: no refresh.
  owner.SetModified(0);
  storage.Update({0, 0}, {1, 0});
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v.Slot(k), expected[k]) << k;
  // A modified element refreshes all six values now in use.
  owner.SetModified(1);
  storage.Update({0, 0}, {1, 0});
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v.Slot(k), P(2, 1) * double(k + 1)) << k;

  // The clone has the same owner, flag, core value and values, in a block of its own.
  storage.SetChanged(1);
  std::unique_ptr<PolyElementStorage_c> copy(storage.Clone());
  auto* clone = dynamic_cast<MLPhreaticStorageStorage_c*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetOwner(), &owner);
  EXPECT_EQ(clone->GetChanged(), 1);
  EXPECT_DOUBLE_EQ(clone->GetCoreValue(), 4.0);
  ASSERT_EQ(clone->Values().Count(), 6);
  EXPECT_EQ(clone->Values().Capacity(), v.Capacity());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(clone->Values().Slot(k), v.Slot(k));
  EXPECT_NE(clone->Values().Data(), v.Data());

  // No box of any kind on the screen.
  EXPECT_TRUE(app().messages.empty());
}

// A storage that cannot grow stops the program through the core's fatal stop, which the GUI
// shows in an "Error" box before it ends the program.
TEST_F(GuiTest, RefusedGrowthOfAStorageReachesTheFatalStop) {
  TestPolyElement owner;
  MLPhreaticStorageStorage_c storage(&owner);
  setInfArrayAllocationGateForTest([](std::int64_t slots) { return slots <= 15; });
  testing::internal::CaptureStdout();
  EXPECT_THROW(storage.Values()[20] = P(1.0, 0.0), std::runtime_error);
  const std::string out = testing::internal::GetCapturedStdout();
  setInfArrayAllocationGateForTest(nullptr);
  EXPECT_EQ(out, "No memory available to complete action.\n");
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].text, "No memory available to complete action.\n\nStopping program.");
  EXPECT_EQ(app().messages[0].title, "Error");
  EXPECT_EQ(storage.Values().Error(), 1);
  EXPECT_EQ(storage.Values().Capacity(), 0);
}
