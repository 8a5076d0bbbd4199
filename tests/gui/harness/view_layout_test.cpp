// The windows at the default window size: every panel and dialog lies wholly on the display and
// none covers the map's centre, where the user is about to click; the tool panels open beside the
// toolkit, the Plot dialog leaves the Shortcuts window free and the Solve dialog the Results
// toolkit; windows are opaque. At every window size the tests use, the add tools' panels leave
// the map's centre free.
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/tools/Toolkit.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

class LayoutHarness : public ViewHarness {
 protected:
  // The window lies on the display and away from its centre.
  void expectBesideTheMap(const char* name) {
    const std::optional<ImRect> r = windowRect(name);
    ASSERT_TRUE(r.has_value()) << name << " is not shown";
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    EXPECT_GE(r->Min.x, 0.0f) << name;
    EXPECT_GE(r->Min.y, 0.0f) << name;
    EXPECT_LE(r->Max.x, display.x) << name;
    EXPECT_LE(r->Max.y, display.y) << name;
    EXPECT_FALSE(r->Contains(ImVec2(display.x * 0.5f, display.y * 0.5f)))
        << name << " covers the display's centre";
    // The map area of a square window, in display points: x1, y1, x2, y2.
    float area[4];
    view().MapArea(400, 400, area);
    EXPECT_FALSE(r->Contains(ImVec2(0.5f * (area[0] + area[2]), 0.5f * (area[1] + area[3]))))
        << name << " covers the map's centre";
  }
  void expectApart(const char* a, const char* b) {
    const std::optional<ImRect> ra = windowRect(a), rb = windowRect(b);
    ASSERT_TRUE(ra && rb) << a << ", " << b;
    EXPECT_FALSE(ra->Overlaps(*rb)) << a << " covers " << b;
  }
  void selectTool(const char* label) {
    atNextUpdate([label] { aem::app().toolkit->SelectToolByLabel(label); });
    step(4);
  }
};

}  // namespace

TEST_F(LayoutHarness, PanelsAtTheDefaultSizeAreWhollyShownBesideTheMap) {
  start();
  step(4);
  // The console, where a model is typed, leaves the map's centre free.
  expectBesideTheMap("Command Console");
  expectApart("Command Console", "Shortcuts");
  Access::showConsole(view()) = false;
  step(2);
  for (const char* name : {"Input", "Layer", "Shortcuts"}) expectBesideTheMap(name);

  // The tool panels of the Input toolkit, one at a time, beside the toolkit.
  for (const auto& [label, panel] : std::vector<std::pair<const char*, const char*>>{
           {"+WL", "Add Wells"}, {"+VA", "Add VARELs"}, {"+AT", "Add Aquitard Elements"},
           {"+SD", "Add String Data Points (SDs)"}}) {
    selectTool(label);
    expectBesideTheMap(panel);
    expectApart(panel, "Input");
    expectApart(panel, "Layer");
  }
  selectTool("+WL");
  const Frame input = screenshot("input-panels");
  EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w, 1.0f);
  EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_PopupBg].w, 1.0f);
  const std::optional<ImRect> shortcuts = windowRect("Shortcuts");
  ASSERT_TRUE(shortcuts.has_value());
  const PixelRect inInput = inside(*shortcuts, input);
  const glm::u8vec4 overGrey = input.at(inInput.x0 + 1, inInput.y0 + 1);
  atNextUpdate([] { aem::app().toolkit->DropCurrentTool(); });
  step(2);

  // Results mode with the Solve, Grid and Plot dialogs open.
  play(EventScript().key(SDLK_F2));
  step(3);
  ASSERT_TRUE(view().IsResultsMode());
  Access::showSolveDialog(view()) = true;
  Access::showGridDialog(view()) = true;
  Access::showPlotDialog(view()) = true;
  step(4);
  for (const char* name : {"Result", "Layer", "Shortcuts", "Solve Equations",
                           "Grid Size and Type", "Plot Contours"})
    expectBesideTheMap(name);
  expectApart("Solve Equations", "Result");
  expectApart("Plot Contours", "Shortcuts");
  expectApart("Solve Equations", "Grid Size and Type");
  const Frame results = screenshot("results-dialogs");
  // Opaque: the Shortcuts window's background is the same over the grey and the black map.
  const PixelRect inResults = inside(*windowRect("Shortcuts"), results);
  EXPECT_TRUE(nearColour(results.at(inResults.x0 + 1, inResults.y0 + 1), overGrey, 1));
}

// A resize down to 700 x 420 and back to the default size: the docked panels dock again where
// they were (the Layer panel, which the small window pushed beside the toolkit, back at the
// bottom left corner), and the map area is what it was.
TEST_F(LayoutHarness, AfterAResizeDownAndUpTheDockedPanelsDockAgain) {
  start();
  step(4);
  const char* const docked[] = {"Input", "Layer", "Shortcuts", "Command Console"};
  std::vector<ImRect> before;
  for (const char* name : docked) {
    ASSERT_TRUE(windowRect(name).has_value()) << name;
    before.push_back(*windowRect(name));
  }
  float area[4];
  view().MapArea(400, 400, area);
  const auto [w0, h0] = renderer().getWindowSize();
  for (const auto& [w, h] : {std::pair{700, 420}, std::pair{w0, h0}}) {
    SDL_SetWindowSize(renderer().getSDLWindow(), w, h);
    step(6);
  }
  screenshot("after-resize");
  for (std::size_t i = 0; i < std::size(docked); ++i) {
    const std::optional<ImRect> r = windowRect(docked[i]);
    ASSERT_TRUE(r.has_value()) << docked[i];
    EXPECT_NEAR(r->Min.x, before[i].Min.x, 1.0f) << docked[i];
    EXPECT_NEAR(r->Min.y, before[i].Min.y, 1.0f) << docked[i];
    EXPECT_NEAR(r->Max.x, before[i].Max.x, 1.0f) << docked[i];
    EXPECT_NEAR(r->Max.y, before[i].Max.y, 1.0f) << docked[i];
  }
  float again[4];
  view().MapArea(400, 400, again);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(again[k], area[k], 1.0f) << k;
}

// The add tools' option panels at every window size the tests use: wholly on the display and
// clear of the map's centre (the middle of the world window shown), where the user clicks next.
TEST_F(LayoutHarness, AddToolPanelsLeaveTheMapsCentreFreeAtEveryWindowSize) {
  start();
  typeLines({"window 0 0 1000 1000"});
  step(4);
  const auto [w0, h0] = renderer().getWindowSize();
  for (const auto& [w, h] : {std::pair{700, 420}, std::pair{500, 700}, std::pair{900, 300},
                             std::pair{640, 480}, std::pair{w0, h0}}) {
    SDL_SetWindowSize(renderer().getSDLWindow(), w, h);
    step(6);
    for (const auto& [label, panel] : std::vector<std::pair<const char*, const char*>>{
             {"+WL", "Add Wells"}, {"+SD", "Add String Data Points (SDs)"},
             {"+VA", "Add VARELs"}, {"+AT", "Add Aquitard Elements"}}) {
      SCOPED_TRACE(::testing::Message() << label << " at " << w << " x " << h);
      selectTool(label);
      const std::optional<ImRect> r = windowRect(panel);
      ASSERT_TRUE(r.has_value());
      const ImVec2 display = ImGui::GetIO().DisplaySize;
      EXPECT_GE(r->Min.x, 0.0f);
      EXPECT_GE(r->Min.y, 0.0f);
      EXPECT_LE(r->Max.x, display.x);
      EXPECT_LE(r->Max.y, display.y);
      const ImVec2 c = canvasPoint(500, 500);
      EXPECT_FALSE(r->Overlaps(ImRect(c.x - 4, c.y - 4, c.x + 4, c.y + 4)))
          << "covers the map's centre (" << c.x << ", " << c.y << ")";
      atNextUpdate([] { aem::app().toolkit->DropCurrentTool(); });
      step(2);
    }
  }
}
