// The model values with the real core.
#include <algorithm>
#include <stdexcept>

#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "support/core_calls.h"
#include "support/gui_fixture.h"

using namespace aem;

// Marking a family also marks those that depend on it, in one direction: 8 marks 7, but 7 marks
// only itself. Codes 0, 1, 11 and 13 have no flag and leave everything clear.
TEST_F(GuiTest, ChangeFlagsFollowFamilyDependencies) {
  struct Case {
    int code;
    std::vector<int> set;
  };
  const Case cases[] = {
      {2, {2, 4, 5, 7, 8, 10}}, {3, {3, 10}}, {4, {4}}, {5, {4, 5, 10}}, {6, {6}}, {7, {7}},
      {8, {7, 8}},              {9, {9}},     {10, {10}}, {12, {12}},    {0, {}},  {11, {}},
      {1, {}},                  {13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Values_c values;
    values.SetChanged(c.code);
    // Every code is checked, not just the expected ones, so a flag set by mistake fails too.
    for (int code = 0; code <= 13; ++code) {
      const bool expected = std::find(c.set.begin(), c.set.end(), code) != c.set.end();
      EXPECT_EQ(values.IsChanged(code), expected) << "flag " << code;
    }
    EXPECT_EQ(values.AnyChanged(), c.set.empty() ? 0 : 1);
  }
  // Clearing doesn't follow the dependencies: 2 goes, while 4, set along with it, stays. Clearing
  // 11, which has no flag, disturbs nothing.
  Values_c values;
  values.SetChanged(2);
  values.ClearChanged(2);
  EXPECT_FALSE(values.IsChanged(2));
  EXPECT_TRUE(values.IsChanged(4));
  values.ClearChanged(11);
  EXPECT_EQ(values.AnyChanged(), 1);
}

TEST_F(GuiTest, SettersOfTheCurrentValueCallNothing) {
  startCore();
  values_.PutBoundary(2);  // the bottom of layer 1
  EXPECT_EQ(values_.Boundary(), 2);
  // The counters are reset after the first PutBoundary, so only the two repeated settings are
  // counted.
  resetCoreCalls();
  const std::size_t logSize = console_.Log().size();
  values_.PutILayer(1);
  values_.PutBoundary(2);
  EXPECT_EQ(coreCalls("COREputilayer"), 0);
  EXPECT_EQ(coreCalls("COREputboundary"), 0);
  EXPECT_EQ(coreCalls("COREguisetup"), 0);
  EXPECT_EQ(console_.Log().size(), logSize);
}

TEST_F(GuiTest, LayerChangeRedisplaysThePromptAndBedsFollowTheBoundary) {
  startCore();
  const std::size_t before = console_.Log().size();
  values_.PutILayer(3);
  EXPECT_EQ(values_.Layer(), 3);
  // The prompt is run again: the console shows it with the new layer.
  ASSERT_GT(console_.Log().size(), before);
  // The ASSERT above must come first, since back() on an empty log is undefined.
  EXPECT_NE(console_.Log().back().find("Main Menu; Layer=   3"), std::string::npos)
      << console_.Log().back();
  // Layer 3 lies between boundaries 3 and 4, and a boundary's bed number is one less: 2 at its
  // top, 3 at its bottom. Bed 1 and boundary 5 don't touch the layer, so asking about them throws.
  EXPECT_EQ(values_.SBed(), 2);
  EXPECT_EQ(values_.BoundaryText(), "top");
  values_.PutBoundary(4);
  EXPECT_EQ(values_.SBed(), 3);
  EXPECT_EQ(values_.BoundaryText(), "bottom");
  EXPECT_EQ(values_.SBed(1, 3), 2);
  EXPECT_EQ(values_.LTop(2, 3), 1);
  EXPECT_EQ(values_.LTop(3, 3), 0);
  EXPECT_EQ(values_.ATop(3, 4), "bottom");
  EXPECT_THROW(values_.LTop(1, 3), std::runtime_error);
  EXPECT_THROW(values_.ATop(3, 5), std::runtime_error);
  EXPECT_THROW(values_.PutBoundary(2), std::runtime_error);  // not touching layer 3
}

// Edits made while the core waits for a line are kept for the next push; what the core's own
// callbacks set is not.
TEST_F(GuiTest, EditsDuringALineWaitSetTheirFlags) {
  startCore();
  bool waited = false;
  // This hook runs inside the core's wait for a line. SetChanged stands for a user's edit, the
  // ESET call for a core callback.
  app().startEventSubLoop = [&] {
    waited = true;
    EXPECT_EQ(console_.State(), CoreState::WaitingForLine);
    values_.SetChanged(3);
    ESETGUIAUTODOUBLETS(0);
  };
  type("well");
  // Without this check, the test of flag 8 would also pass if the hook never ran.
  EXPECT_TRUE(waited);
  EXPECT_TRUE(values_.IsChanged(3));
  EXPECT_FALSE(values_.IsChanged(8));
  // The callback's value did arrive; only its change flag was held back.
  EXPECT_EQ(ELFGUIAUTODOUBLETS(), 0);
}
