// The canvas without a window: colour tables, background, and the world window exchanged with
// the real core. Drawing into the line layers needs a context: see gpu/canvas_test.cpp.
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/output/plotwin.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/store/ProjectLine.h"
#include "gui/app/OrvikView.h"
#include "support/view_access.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "support/gui_fixture.h"
#include "support/log_capture.h"

using namespace aem;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb rgbOfCode(int code) {
  const RGB_Color c(PaletteIndexOfCode(code));
  return {c.m_r, c.m_g, c.m_b};
}

// Everything written into a temporary file by `write`.
template <class F>
std::string written(F&& write) {
  std::FILE* f = std::tmpfile();
  write(f);
  std::rewind(f);
  std::string out;
  for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
  std::fclose(f);
  return out;
}

}  // namespace

TEST(CanvasTables, ColourCodesSelectPaletteEntries) {
  const struct {
    int code;
    Rgb rgb;
  } cases[] = {
      {16, {0, 0, 0}},      {24, {0, 0, 0}},       {0, {0, 0, 0}},        {-1, {0, 0, 0}},
      {1, {40, 40, 200}},   {2, {40, 40, 200}},    {17, {150, 150, 150}}, {10, {20, 100, 20}},
      {6, {255, 255, 255}}, {15, {255, 255, 255}}, {12, {255, 0, 0}},     {20, {0, 65, 65}},
      {23, {130, 130, 0}},  {14, {255, 255, 0}},
  };
  for (const auto& c : cases) {
    const Rgb got = rgbOfCode(c.code);
    EXPECT_EQ(got.r, c.rgb.r) << "code " << c.code;
    EXPECT_EQ(got.g, c.rgb.g) << "code " << c.code;
    EXPECT_EQ(got.b, c.rgb.b) << "code " << c.code;
  }
  // Every palette entry carries the core code that selects it again.
  for (int i = 0; i < kPaletteSize; ++i)
    EXPECT_EQ(PaletteIndexOfCode(RGB_Color(i).m_iColor), i) << "palette " << i;
  const sre::Color white = RGB_Color(1).ToSreColor();
  EXPECT_NEAR(white.r, 1.0f, 1e-6f);
  EXPECT_EQ(white.a, 1.0f);
}

TEST(CanvasTables, DepthsAndLineWidths) {
  const float depths[][2] = {{0, -0.2f}, {1, -0.1f}, {2, 0.0f}, {5, 0.3f},
                             {9, 0.7f},  {12, 0.0f}, {-1, 0.0f}};
  for (const auto& d : depths) EXPECT_FLOAT_EQ(DepthOfLevel(static_cast<int>(d[0])), d[1]);
  EXPECT_EQ(LineWidthInPixels(3, 3, 1.0f), 3.0f);   // the initial pen
  EXPECT_EQ(LineWidthInPixels(6, 4, 2.0f), 14.0f);  // (5 + 2) x 2
  EXPECT_EQ(LineWidthInPixels(9, 9, 1.0f), 2.0f);   // unknown codes: base 2, no extra
  EXPECT_EQ(LineWidthInPixels(2, 2, 1.5f), 1.5f);
}

TEST(CanvasTables, EqualIndexesWithOtherMembersFailTheAssertion) {
  const RGB_Color a(5);
  EXPECT_TRUE(a == RGB_Color(5));
  EXPECT_FALSE(a == RGB_Color(6));
  const struct {
    int RGB_Color::*member;
    const char* expression;
  } cases[] = {{&RGB_Color::m_iColor, "m_iColor == rgb.m_iColor"},
               {&RGB_Color::m_r, "m_r == rgb.m_r"},
               {&RGB_Color::m_g, "m_g == rgb.m_g"},
               {&RGB_Color::m_b, "m_b == rgb.m_b"}};
  for (const auto& c : cases) {
    RGB_Color b(5);
    b.*c.member += 1;
    LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_THROW((void)(a == b), std::runtime_error) << c.expression;
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.messages(sre::LogType::Assert).size(), 1u);
    EXPECT_NE(report.find(std::string("`") + c.expression + "'"), std::string::npos) << report;
  }
}

// Every element colour code drawn on each background stays apart from it (light grey on the grey
// Input background is drawn in the contrast colour).
TEST(CanvasBackground, ElementColoursStandOutOnEveryBackground) {
  GraphicsWindow g;
  for (int background : {3, 0, 1}) {
    g.SetBackground(background);
    const RGB_Color bg(background == 0 ? 0 : background == 1 ? 1 : 3);
    for (int code = 0; code <= 23; ++code) {
      g.SetColorByType(code);
      const RGB_Color& c = g.PenColor();
      const int dr = c.m_r - bg.m_r, dg = c.m_g - bg.m_g, db = c.m_b - bg.m_b;
      EXPECT_GE(dr * dr + dg * dg + db * db, kMinColourDistance * kMinColourDistance)
          << "colour code " << code << " on background " << background;
    }
  }
  g.SetBackground(3);
  g.SetColorByType(8);  // light grey
  EXPECT_EQ(g.PenColor().m_iColor, g.GetContrastColorCode());
  g.SetColorByType(1);  // blue stays blue
  EXPECT_EQ(g.PenColor().m_iColor, 1);
}

TEST(CanvasBackground, ContrastFollowsAndTheSameBackgroundChangesNothing) {
  GraphicsWindow g;
  EXPECT_TRUE(g.IsBackgroundChanged());
  g.SetBackground(3);
  EXPECT_EQ(g.GetBackgroundColorCode(), 17);
  EXPECT_EQ(g.GetContrastColorCode(), 0);
  EXPECT_NEAR(g.GetBackgroundColor().g, 150.0f / 255.0f, 1e-6f);

  g.SetBackgroundChanged(false);
  g.SetPenWidthModifier(4);
  g.SetBackground(7);  // any other index is grey again
  EXPECT_FALSE(g.IsBackgroundChanged());
  EXPECT_EQ(g.GetPenWidthModifier(), 4);

  g.SetBackground(0);
  EXPECT_EQ(g.GetBackgroundColorCode(), 0);
  EXPECT_EQ(g.GetContrastColorCode(), 6);
  EXPECT_TRUE(g.IsBackgroundChanged());
  EXPECT_EQ(g.GetPenWidthModifier(), 3);

  g.SetBackground(1);
  EXPECT_EQ(g.GetBackgroundColorCode(), 6);
  EXPECT_EQ(g.GetContrastColorCode(), 0);
}

// The canvas window with the real core behind it.
class CanvasWindow : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app().view = &view_;
    app().graphics = &g_;
    startCore();
    g_.Canvas().SetSetByCore(false);  // the view has fitted its camera to the core's window
  }
  void window(float (&w)[4]) { g_.Canvas().GetWindow(w[0], w[1], w[2], w[3]); }
  void stored(float (&w)[4]) { g_.Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]); }
  static void coreWindow(float (&w)[4]) { core::PLGETWIN(w[0], w[1], w[2], w[3]); }
  // The core set a new window since the last call.
  bool windowChanged() {
    const bool changed = OrvikViewTestAccess::coreWindowChanged(view_);
    OrvikViewTestAccess::coreWindowChanged(view_) = false;
    return changed;
  }

  OrvikView view_;
  GraphicsWindow g_;
  CanvasCoordinates& canvas() { return g_.Canvas(); }
};

using Window = float[4];

TEST_F(CanvasWindow, CoreWindowIsNotHandedBackButALaterZoomIs) {
  windowChanged();
  type("wind 0 0 100 50");
  Window w, c;
  stored(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 100, 50}));
  EXPECT_TRUE(canvas().IsSetByCore());
  EXPECT_TRUE(windowChanged());

  // The view fits its camera and hands the wider window back: the core keeps its own.
  canvas().Set(-25, 0, 125, 50);
  coreWindow(c);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0, 0, 100, 50}));
  canvas().SetSetByCore(false);

  // A zoom by the user reaches the core; its echo is not taken as a window from the core.
  canvas().Set(10, 20, 60, 45);
  coreWindow(c);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{10, 20, 60, 45}));
  EXPECT_FALSE(canvas().IsSetByCore());
  EXPECT_FALSE(windowChanged());

  // With the core's window fixed the canvas keeps its zoom to itself.
  type("fitw off");
  canvas().Set(0, 0, 10, 10);
  coreWindow(c);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{10, 20, 60, 45}));
  // Switched on again, the core asks for the canvas window.
  type("fitw on");
  coreWindow(c);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0, 0, 10, 10}));
}

TEST_F(CanvasWindow, SectionModeWidensOncePerEntry) {
  canvas().Set(0, 0, 100, 50);
  Window w;
  const std::vector<float> plain{0, 0, 100, 50}, wide{-5, -5, 105, 55};
  console_.SetSectionMode(true);
  window(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), wide);
  window(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), plain);
  console_.SetSectionMode(false);
  window(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), plain);
  console_.SetSectionMode(true);
  window(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), wide);
}

TEST_F(CanvasWindow, WindowLineOfAProjectFile) {
  canvas().Set(0, 0, 100, 50);
  EXPECT_EQ(written([&](std::FILE* f) { canvas().WriteWindow(f); }),
            "window 0 0 100 50\nfitwindow\n");
  // Single-precision corners in their own shortest form.
  canvas().Set(0.3f, -1161.638f, 4512345.5f, 1e-7f);
  EXPECT_EQ(written([&](std::FILE* f) { canvas().WriteWindow(f); }),
            "window 0.3 -1161.638 4512345.5 1e-07\nfitwindow\n");
  // A fixed core window is written as the core has it.
  type("fitw off");
  type("wind -10 -20 30 40");
  canvas().Set(0, 0, 1, 1);
  EXPECT_EQ(written([&](std::FILE* f) { canvas().WriteWindow(f); }), "window -10 -20 30 40\n");
}

TEST_F(CanvasWindow, WindowsWithoutAreaAreRefusedAndThePreviousKept) {
  canvas().Set(0, 0, 100, 50);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float bad[][4] = {{5, 0, 5, 10}, {0, 5, 10, 5}, {10, 0, 5, 10}, {nan, 0, 10, 10},
                          {0, 0, 10, nan}};
  Window w, c;
  for (const auto& b : bad) {
    canvas().Set(b[0], b[1], b[2], b[3]);
    stored(w);
    EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 100, 50}));
  }
  coreWindow(c);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0, 0, 100, 50}));

  console_.ClearAll();
  windowChanged();
  ESETGUIWINDOW(1, 1, 1, 2);
  stored(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 100, 50}));
  EXPECT_FALSE(canvas().IsSetByCore());
  EXPECT_FALSE(windowChanged());
  EXPECT_EQ(console_.Messages(),
            std::vector<std::string>{"Bad canvas coordinates in CanvasCoordinates::Set."});
}

TEST_F(CanvasWindow, UnitsPerPixelKeepTheLastUsableValue) {
  g_.SetUnitsPerPixel(0.5);
  g_.SetUnitsPerPixel(0.0);
  g_.SetUnitsPerPixel(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(g_.GetUnitsPerPixel(), 0.5);
  EXPECT_EQ(g_.PixelsToWorld(7), 3.5);
  EXPECT_EQ(EGETGUIPICKDIST(), 3.5f);
}

TEST_F(CanvasWindow, SaveSlotsRestoreOnceThroughTheCoresRoute) {
  type("fitw off");  // no plot re-opened by a push: the core itself uses slot 1 then
  canvas().Set(0, 0, 100, 50);
  canvas().SaveWindow(1);
  canvas().Set(0, 0, 10, 10);
  canvas().SaveWindow(2);
  canvas().Set(1, 2, 3, 4);
  Window w;
  canvas().RestoreWindow(1);
  stored(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 100, 50}));
  EXPECT_TRUE(canvas().IsSetByCore());
  canvas().Set(1, 2, 3, 4);
  canvas().RestoreWindow(1);  // used up
  stored(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{1, 2, 3, 4}));
  canvas().RestoreWindow(2);
  stored(w);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0, 0, 10, 10}));
  EXPECT_NEAR(canvas().HalfDiagonal(), 0.5 * std::sqrt(200.0), 1e-12);
}

TEST_F(CanvasWindow, TakesTheCoresWindowAtSetUp) {
  core::PLSETWINDOW(-3, -4, 5, 6);
  GraphicsWindow fresh;
  fresh.TakeCoreWindow();
  Window w;
  fresh.Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{-3, -4, 5, 6}));
  EXPECT_TRUE(fresh.Canvas().IsSetByCore());
}

TEST_F(GuiTest, OverlongProjectLineWarnsOnce) {
  console_.ClearAll();
  const std::string text = written([](std::FILE* f) {
    WriteProjectLine(f, {"  well", 4512345.123456789, -7712345.987654321, 123.45678901234567,
                         0.30000000000000004, "[abcdefghijklmn]"});
    WriteProjectLine(f, {"  window", 1.0, 2.0});
  });
  EXPECT_EQ(text, "  well 4512345.123 -7712345.988 123.456789 0.3 [abcdefghijklmn]\n  window 1 2\n");
  ASSERT_EQ(console_.Log().size(), 1u);
  EXPECT_NE(console_.Log()[0].find("10 significant digits"), std::string::npos);
  EXPECT_NE(console_.Log()[0].find("  well 4512345.123"), std::string::npos);
}

// Values held by the core in single precision come back as the numbers typed; doubles that no
// float holds keep their own shortest form.
TEST_F(GuiTest, ProjectNumbersOfSinglePrecisionValuesAreShort) {
  const std::string text = written([](std::FILE* f) {
    WriteProjectLine(f, {" ", static_cast<double>(0.3f), static_cast<double>(1.234e-4f),
                         static_cast<double>(4512345.5f), 0.3, 4512345.25});
  });
  EXPECT_EQ(text, "  0.3 0.0001234 4512345.5 0.3 4512345.25\n");
}
