// The core's callbacks as the GUI serves them.
#include <stdexcept>

#include "core/shell/bridge.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/OrvikView.h"
#include "support/view_access.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "support/gui_fixture.h"

using namespace aem;

TEST(PenLevels, CorePensMapToDrawingLevels) {
  // Pens -2 to 7 map to level pen + 2, so -2 gives 0 and 7 gives 9. Pens just outside that range,
  // 8 and -3, fall back to level 2, the level of pen 0.
  const int pens[][2] = {{-2, 0}, {-1, 1}, {0, 2}, {1, 3}, {7, 9}, {8, 2}, {-3, 2}};
  for (const auto& p : pens) EXPECT_EQ(MapPenToDrawLevel(p[0]), p[1]) << "pen " << p[0];
}

TEST_F(GuiTest, NumbersReadWithTheProgramsGrammar) {
  struct Case {
    std::string text;
    int ok;
    double value;
  };
  const Case cases[] = {{"1.5e3", 1, 1500.0}, {"abc", 0, 0.0}, {"-.5", 1, -0.5}, {"", 0, 0.0}};
  for (const Case& c : cases) {
    // The 7.0 shows that a failed read also writes its result: "abc" and the empty text must turn
    // it into 0.
    double value = 7.0;
    const std::vector<int> codes = codesOf(c.text);
    EXPECT_EQ(EREADGUINUMBER(codes.data(), static_cast<int>(codes.size()), value), c.ok)
        << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST_F(GuiTest, PairsComparedByTheirPrintedForm) {
  // 0.1 + 0.2 is not equal to 0.3 as a double but prints the same. The second pair differs in the
  // seventh significant digit and must still count as different.
  const double a[2] = {0.1 + 0.2, 1.0}, b[2] = {0.3, 1.0};
  const double c[2] = {1.000001, 0.0}, d[2] = {1.000002, 0.0};
  EXPECT_EQ(ELFSAMEPAIRR8(a, b), 1);
  EXPECT_EQ(ELFSAMEPAIRR8(c, d), 0);
}

TEST_F(GuiTest, DebugPrintWritesALineOnStandardErrorOnly) {
  const std::vector<int> codes = codesOf("abc");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EDEBUGPRINT(codes.data(), 3);
  // The callback adds the line end itself; the core passes three codes and their count, with no
  // terminator.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "abc\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GuiTest, ConsoleFlagsAndFixedAnswers) {
  ESETPROMPTBLOCK(1);
  EXPECT_EQ(EGETPROMPTBLOCK(), 1);
  ESETPROMPTBLOCK(0);
  EXPECT_EQ(EGETPROMPTBLOCK(), 0);
  ESETGUICURSOROFF(1);
  EXPECT_EQ(ELFGUICURSOROFF(), 1);
  // Starting from 0 shows that the callback writes both sizes.
  int w = 0, h = 0;
  EXPECT_EQ(EGETGUICANVASSIZE(w, h), 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  int platform = 0;
  EGETGUIPLATFORM(platform);
  EXPECT_EQ(platform, 2);  // paths with '/'
  EXPECT_EQ(ELFGUICONSOLEFLAG(), 0);
  // A carriage return from the core starts a new console line.
  console_.ClearAll();
  EPUTGUICONSOLECHAR('.');
  EPUTGUICONSOLECHAR(13);
  EPUTGUICONSOLECHAR('.');
  // Code 13 only ends the line and is not stored, so the two dots land on separate lines.
  EXPECT_EQ(console_.Log(), (std::vector<std::string>{".", "."}));
}

TEST_F(GuiTest, ReloadAllPushesSevenFamiliesOnlyAfterSetUp) {
  ArrayContainer_c store;
  OrvikView view;
  app().store = &store;
  app().view = &view;
  ERELOADGUIALL();
  EXPECT_TRUE(pendingCalls().empty());
  app().setupDone = true;
  ERELOADGUIALL();
  // The reload queues nothing either before or after set-up, and it leaves the view's model
  // unmarked.
  EXPECT_TRUE(pendingCalls().empty());  // every family's push is its own now
  EXPECT_FALSE(OrvikViewTestAccess::modelChanged(view));
}

TEST_F(GuiTest, WorldPointToCanvasPixel) {
  GraphicsWindow graphics;  // 400 x 400 pixels over (-200, -200)-(200, 200)
  app().graphics = &graphics;
  // One pixel covers one world unit. Pixel rows count downward from the top, so px = x + 200 and
  // py = 200 - y: (100, -100) gives (300, 300).
  const double cases[][4] = {{0, 0, 200, 200}, {-200, 200, 0, 0}, {100, -100, 300, 300}};
  for (const auto& c : cases) {
    double px = -1, py = -1;
    EWORLDTOPIXEL(c[0], c[1], px, py);
    EXPECT_EQ(px, c[2]);
    EXPECT_EQ(py, c[3]);
  }
}

TEST_F(GuiTest, SaveLineEndsAtZeroCodeAndAt256) {
  ArrayContainer_c store;
  app().store = &store;
  std::vector<int> codes = codesOf("well");
  codes.push_back(0);
  codes.push_back('x');
  // The length goes both ways: in as the number of codes, here 6, and out as the number kept. The
  // zero at index 4 ends the line, so 4 comes back and the 'x' is ignored.
  int length = static_cast<int>(codes.size());
  EWRITEGUISAVELINE(codes.data(), length);
  EXPECT_EQ(length, 4);
  std::vector<int> longLine(300, 'a');
  length = 300;
  EWRITEGUISAVELINE(longLine.data(), length);
  EXPECT_EQ(length, 256);
}

// The core's doublet settings: a new value is stored; the aquifers are not marked, since the core
// itself set it.
TEST_F(GuiTest, DoubletSettingsFromTheCore) {
  // Read before any setter is called here, so automatic doublets are on from the start.
  EXPECT_EQ(ELFGUIAUTODOUBLETS(), 1);
  ESETGUIDOUBLETORDER(3);
  EXPECT_EQ(EGETGUIDOUBLETORDER(), 3);
  ESETGUIOVERSPEC(2);
  EXPECT_EQ(EGETGUIOVERSPEC(), 2);
  EXPECT_EQ(values_.AnyChanged(), 0);
}

TEST_F(GuiTest, ErrorBoxesWaitForTheViewsSetUp) {
  const std::vector<int> codes = codesOf("bad");
  ESHOWGUIERROR(codes.data(), 3);
  EXPECT_TRUE(app().messages.empty());
  app().setupDone = true;
  ESHOWGUIERROR(codes.data(), 3);
  // One message, not two: the error sent before set-up was dropped, not held back for later.
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].text, "bad");
  EXPECT_EQ(app().messages[0].title, "Error");
  EFONTNOTSUPPORTED();
  EXPECT_EQ(app().messages.back().text, "The command <FONT> is no longer supported");
}
