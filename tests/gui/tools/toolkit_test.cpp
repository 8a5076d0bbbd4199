// Tools and toolkits on a toolkit context without back ends (default font); the mouse is driven
// through io.MousePos/MouseDown. The core's point requests reach the current toolkit.
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/bridge/External.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/tools/Toolkit.h"
#include "support/gui_fixture.h"
#include "support/headless_toolkit.h"
#include "sre/imgui_sre.h"

using namespace aem;

namespace {

// Counts its focus changes and events; may refuse the focus or hold a point.
class TestTool : public Tool_c {
 public:
  // The base constructor adds the tool to the toolkit. With accepts false the tool answers no when
  // offered the focus, which stands in for a tool that cannot be used at the moment.
  TestTool(const char* label, Toolkit_c* toolkit, bool accepts = true)
      : Tool_c(label, toolkit), accepts_(accepts) {}

  bool GainCurToolFocus() override {
    // Counted before the answer, so a refused offer shows up in gained as well.
    ++gained;
    return accepts_;
  }
  bool LoseCurToolFocus() override {
    ++lost;
    return true;
  }
  bool MouseDown(float x, float y) override { return record("down", x, y); }
  bool MouseMoved(float x, float y, bool held) override {
    return record(held ? "drag" : "move", x, y);
  }
  bool MouseUp(float x, float y) override { return record("up", x, y); }
  void DrawOverlay() override { ++overlays; }
  void OptionPanel() override { ++panels; }
  std::complex<double> GetCoordinate() override {
    // With no point set the base class answers, so tests see its default behaviour.
    return point ? *point : Tool_c::GetCoordinate();
  }
  bool HasCoordinate() override { return point.has_value(); }

  int gained = 0, lost = 0, overlays = 0, panels = 0;
  std::vector<std::string> events;
  std::optional<std::complex<double>> point;

 private:
  // Coordinates are cut to whole numbers to keep the expected strings short, so tests that compare
  // events should send whole values: (1, 2) becomes "down 1 2". Returning true reports the event
  // as handled.
  bool record(const char* what, float x, float y) {
    events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(x)) + " " +
                     std::to_string(static_cast<int>(y)));
    return true;
  }
  bool accepts_;
};

// Fixture around one toolkit drawn in a headless ImGui context. The context is made after the base
// set-up and destroyed before the base tear-down.
class Tools : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ui_.emplace();
  }
  void TearDown() override {
    ui_.reset();
    GuiTest::TearDown();
  }

  // n accepting tools labelled "T0", "T1", ...
  void addTools(int n) {
    // The label is a temporary string that ends with the statement, so this relies on the tool
    // keeping its own copy.
    for (int i = 0; i < n; ++i)
      tools_.push_back(std::make_unique<TestTool>(("T" + std::to_string(i)).c_str(), &kit_));
  }
  void frame() {
    ImGui::NewFrame();
    kit_.Draw(&open_);
    ImGui::Render();
  }
  // Press and release tool i's button as drawn in the last frame.
  void click(std::size_t i) {
    frame();  // an auto-sized window settles over two frames
    frame();
    const ImVec2 at = kit_.ButtonCenter(i);
    // A negative centre marks a button that has not been drawn; clicking there would miss it
    // without any sign.
    ASSERT_GE(at.x, 0.0f) << "button " << i << " not drawn";
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
  }
  // The index matches kit_.Tools() only while the test has made no local tools ahead of addTools.
  TestTool& tool(std::size_t i) { return *tools_[i]; }

  std::optional<HeadlessToolkit> ui_;
  Toolkit_c kit_{"Input"};
  // Declared after kit_ and so destroyed before it, while the toolkit the tools point to still
  // exists.
  std::vector<std::unique_ptr<TestTool>> tools_;
  bool open_ = true;
};

}  // namespace

TEST_F(Tools, ConstructionAppendsWithDefaults) {
  // Six characters over the 64 a label holds, to show that the excess is cut off.
  const std::string longLabel(70, 'L');
  TestTool a("+WL", &kit_), b(longLabel.c_str(), &kit_);
  ASSERT_EQ(kit_.Tools().size(), 2u);
  EXPECT_EQ(kit_.Tools()[0], &a);
  EXPECT_EQ(kit_.Tools()[1], &b);
  EXPECT_EQ(std::string(b.Label()), std::string(64, 'L'));
  EXPECT_EQ(a.Tooltip(), "MISSING TOOLTIP");
  EXPECT_FALSE(a.m_optionPanelOpen);
  EXPECT_FALSE(a.m_reposition);
  EXPECT_EQ(a.m_toolkit, &kit_);
  EXPECT_STREQ(kit_.Name(), "Input");
  EXPECT_EQ(kit_.CurrentTool(), nullptr);
}

TEST_F(Tools, EighteenButtonsStandInNineRowsOfTwo) {
  addTools(18);
  frame();
  frame();
  std::vector<float> rows;
  // Even indices stand left and odd ones right: tools 0 and 1 make row 0, tools 16 and 17 row 8.
  // Checking every left button against button 0 keeps the column straight.
  for (std::size_t i = 0; i < 18; i += 2) {
    const ImVec2 left = kit_.ButtonCenter(i), right = kit_.ButtonCenter(i + 1);
    EXPECT_EQ(left.y, right.y) << "row " << i / 2;
    EXPECT_LT(left.x, right.x) << "row " << i / 2;
    EXPECT_EQ(left.x, kit_.ButtonCenter(0).x) << "row " << i / 2;
    if (!rows.empty()) {
      EXPECT_GT(left.y, rows.back()) << "row " << i / 2;
    }
    rows.push_back(left.y);
  }
  EXPECT_EQ(rows.size(), 9u);
  // Buttons 4.44 by 1.54 characters plus the framed border on each side, 0.6 by 0.3 apart.
  ImGui::NewFrame();
  // Character sizes depend on the current font, hence the frame opened around these measurements.
  const ImVec2 chars = ImGuiSizeInChars(ImVec2(4.44f, 1.54f));
  const ImVec2 spacing = ImGuiSizeInChars(ImVec2(0.6f, 0.3f));
  const float border = 2.0f * ImGuiSeparatorTextBorderSize();
  ImGui::Render();
  // The distance between neighbouring centres is one button plus one gap: 4.44 + 0.6 = 5.04
  // characters across and 1.54 + 0.3 = 1.84 down, plus the border. Half a pixel of tolerance
  // absorbs rounding.
  EXPECT_NEAR(kit_.ButtonCenter(1).x - kit_.ButtonCenter(0).x, chars.x + border + spacing.x, 0.5f);
  EXPECT_NEAR(rows[1] - rows[0], chars.y + border + spacing.y, 0.5f);
  // Top left, below the menu bar.
  const ImGuiWindow* window = ImGui::FindWindowByName("Input");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Pos.x, 0.0f);
  EXPECT_EQ(window->Pos.y, ImGuiBelowMenuBar());
}

TEST_F(Tools, ButtonsSwitchTheCurrentTool) {
  addTools(4);
  click(1);
  EXPECT_EQ(kit_.CurrentTool(), &tool(1));
  click(2);
  EXPECT_EQ(kit_.CurrentTool(), &tool(2));
  EXPECT_EQ(tool(1).lost, 1);
  // Pressing the current tool's button again leaves none current.
  click(2);
  EXPECT_EQ(kit_.CurrentTool(), nullptr);
  EXPECT_EQ(tool(2).lost, 1);
  // Still one: the second press only takes the focus away and does not offer it again.
  EXPECT_EQ(tool(2).gained, 1);
}

TEST_F(Tools, RefusingToolStaysOff) {
  addTools(2);
  tools_.push_back(std::make_unique<TestTool>("NO", &kit_, false));
  click(0);
  click(2);
  EXPECT_EQ(tool(2).gained, 1);
  EXPECT_EQ(kit_.CurrentTool(), nullptr);  // the previous tool was dropped first
  EXPECT_EQ(tool(0).lost, 1);
  // The label exists, so the answer is true even though the tool refuses again; callers must look
  // at CurrentTool to learn whether it was taken.
  EXPECT_TRUE(kit_.SelectToolByLabel("NO"));
  EXPECT_EQ(kit_.CurrentTool(), nullptr);
}

TEST_F(Tools, SelectByLabelTakesTheLastExactMatch) {
  addTools(2);
  // Two tools share "Z", and a third differs by a trailing blank, which an inexact comparison
  // would mistake for the last match.
  TestTool first("Z", &kit_), second("Z", &kit_), prefix("Z ", &kit_);
  ASSERT_TRUE(kit_.SelectToolByLabel("T1"));
  // A label that is not found must leave the current tool alone, so T1 stays and has lost nothing.
  // "T" is a mere prefix of "T0" and "T1" and does not count.
  EXPECT_FALSE(kit_.SelectToolByLabel("X"));
  EXPECT_FALSE(kit_.SelectToolByLabel("T"));
  EXPECT_EQ(kit_.CurrentTool(), &tool(1));
  EXPECT_EQ(tool(1).lost, 0);
  ASSERT_TRUE(kit_.SelectToolByLabel("Z"));
  EXPECT_EQ(kit_.CurrentTool(), &second);
  EXPECT_EQ(tool(1).lost, 1);
  EXPECT_EQ(first.gained, 0);
}

TEST_F(Tools, EscapeDeselectsThenCloses) {
  addTools(2);
  click(0);
  ASSERT_EQ(kit_.CurrentTool(), &tool(0));
  // One press does one thing: the frame that handles it clears the flag, so dropping the tool does
  // not also close the window. With no tool left, the next press closes it.
  app().escapePressed = true;
  frame();
  EXPECT_EQ(kit_.CurrentTool(), nullptr);
  EXPECT_EQ(tool(0).lost, 1);
  EXPECT_FALSE(app().escapePressed);
  EXPECT_TRUE(open_);
  app().escapePressed = true;
  frame();
  EXPECT_FALSE(open_);
  EXPECT_FALSE(app().escapePressed);
}

TEST_F(Tools, RightClickOpensTheCurrentToolsPanel) {
  addTools(2);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(600.0f, 500.0f);  // on the canvas, away from the toolkit
  // Press and release go in separate frames so that ImGui sees both changes.
  io.MouseDown[1] = true;
  frame();
  io.MouseDown[1] = false;
  frame();
  // Without a current tool the right click has nothing to open, and this call must cope with that.
  kit_.ShowOptionPanel();
  EXPECT_FALSE(tool(0).m_optionPanelOpen);

  ASSERT_TRUE(kit_.SelectToolByLabel("T0"));
  // Selecting a TestTool does not open its panel, so nothing is drawn until the right click. The
  // call can stand outside a frame because TestTool's panel merely counts.
  kit_.ShowOptionPanel();
  EXPECT_EQ(tool(0).panels, 0);
  io.MouseDown[1] = true;
  frame();
  io.MouseDown[1] = false;
  frame();
  EXPECT_TRUE(tool(0).m_optionPanelOpen);
  kit_.ShowOptionPanel();
  EXPECT_EQ(tool(0).panels, 1);
}

TEST_F(Tools, TooltipAfterTheHoverDelay) {
  addTools(2);
  tool(1).m_tooltip = "Move a well";
  auto tooltipShown = [] {
    // ImGui's name for its first tooltip window. The window stays registered once made, so Active
    // is checked too, as it tells whether this frame drew it.
    const ImGuiWindow* tip = ImGui::FindWindowByName("##Tooltip_00");
    return tip != nullptr && tip->Active;
  };
  app().hoverDelay = 1000.0f;  // tool tips off
  frame();
  frame();
  ImGui::GetIO().MousePos = kit_.ButtonCenter(1);
  for (int i = 0; i < 3; ++i) frame();
  // The frame is opened by hand here, and again below, to look at the tooltip between Draw and
  // Render.
  ImGui::NewFrame();
  kit_.Draw(&open_);
  EXPECT_FALSE(tooltipShown());
  ImGui::Render();
  app().hoverDelay = 0.0f;
  ImGui::NewFrame();
  kit_.Draw(&open_);
  EXPECT_TRUE(tooltipShown());
  ImGui::Render();
}

TEST_F(Tools, RepositionReachesEveryTool) {
  addTools(3);
  kit_.RequestReposition();
  EXPECT_TRUE(kit_.m_reposition);
  for (const auto& t : tools_) EXPECT_TRUE(t->m_reposition);
  // This draws the toolkit window but no option panel, so the toolkit's own flag is cleared while
  // the tools' flags stay up.
  frame();
  EXPECT_FALSE(kit_.m_reposition);  // the window was placed
  EXPECT_TRUE(tool(0).m_reposition);  // each option panel clears its own
}

TEST_F(Tools, MouseEventsGoToTheCurrentTool) {
  addTools(2);
  // False tells the caller that no tool used the event.
  EXPECT_FALSE(kit_.MouseDown(1.0f, 2.0f));
  EXPECT_FALSE(kit_.RightMouseDown(1.0f, 2.0f));
  ASSERT_TRUE(kit_.SelectToolByLabel("T1"));
  EXPECT_TRUE(kit_.MouseDown(1.0f, 2.0f));
  EXPECT_TRUE(kit_.MouseMoved(3.0f, 4.0f, true));
  EXPECT_TRUE(kit_.MouseMoved(5.0f, 6.0f, false));
  EXPECT_TRUE(kit_.MouseUp(7.0f, 8.0f));
  EXPECT_TRUE(kit_.RightMouseDown(0.0f, 0.0f));  // the base answers true
  EXPECT_TRUE(kit_.RightMouseUp(0.0f, 0.0f));
  // The right-button events are missing because TestTool does not override them, and the moves
  // differ by the held flag.
  EXPECT_EQ(tool(1).events,
            (std::vector<std::string>{"down 1 2", "drag 3 4", "move 5 6", "up 7 8"}));
  EXPECT_TRUE(tool(0).events.empty());
}

TEST_F(Tools, OverlayOfTheCurrentToolkitsTool) {
  addTools(2);
  DrawCurrentToolOverlay();  // no current toolkit
  app().toolkit = &kit_;
  DrawCurrentToolOverlay();  // no current tool
  ASSERT_TRUE(kit_.SelectToolByLabel("T1"));
  DrawCurrentToolOverlay();
  EXPECT_EQ(tool(0).overlays, 0);
  EXPECT_EQ(tool(1).overlays, 1);
}

TEST_F(Tools, CoordinatesForTheCore) {
  addTools(2);
  app().toolkit = &kit_;
  // Started at 9 so that the zeros below prove the outputs were written even when there is no
  // point.
  float x = 9.0f, y = 9.0f;
  EXPECT_EQ(ELFGUIHASPOINT(), 0);
  EGETGUIPOINT(x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  // One message after two calls: asking whether there is a point stays silent, while fetching a
  // missing one reports it.
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].title, "Error");
  EXPECT_EQ(app().messages[0].text,
            "This command requires a coordinate. Please select a tool, for example the 'CR' "
            "(Cross) tool, and use it to select a point.");

  // A tool without a point says so.
  ASSERT_TRUE(kit_.SelectToolByLabel("T0"));
  EXPECT_EQ(ELFGUIHASPOINT(), 0);
  EXPECT_EQ(kit_.GetCoordinate(), std::complex<double>(0.0, 0.0));
  ASSERT_EQ(app().messages.size(), 2u);
  EXPECT_EQ(app().messages[1].text,
            "ORVIK requested a coordinate but current tool does not provide coordinates -- "
            "please select, for example, the 'CR' (Cross) tool.");

  // Both values are exact in single precision, so the narrowing to float below can be compared for
  // equality.
  tool(0).point = std::complex<double>(12.5, -3.25);
  EXPECT_EQ(ELFGUIHASPOINT(), 1);
  EGETGUIPOINT(x, y);
  EXPECT_EQ(x, 12.5f);
  EXPECT_EQ(y, -3.25f);
  EXPECT_EQ(app().messages.size(), 2u);
}

// An option panel the user dragged by its title bar keeps its place when the windows lay
// themselves out again; one left where it opened, or moved only by the toolkit (kept on the
// display), is placed again.
TEST_F(Tools, OptionPanelDraggedAwayKeepsItsPlaceWhenTheWindowsLayOutAgain) {
  ImGuiIO& io = ImGui::GetIO();
  // Outside the display, so the mouse hovers no window while they settle.
  io.MousePos = ImVec2(-100.0f, -100.0f);
  bool dragged = false, left = false, kept = false;
  const auto panel = [](const char* title, bool& reposition) {
    // Called ahead of Begin, since it decides where the window about to be opened goes; the flag
    // is passed by reference and so can be cleared there.
    ImGuiPlaceClearOfMapCentre(title, reposition);
    ImGui::Begin(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted("All SDs will be added in Layer 1");
    ImGui::End();
  };
  bool others = false;  // the other two open once "Dragged" has been dragged
  // The panels open at the same place, so one lying over "Dragged" would take the press meant for
  // its title bar.
  const auto panels = [&] {
    panel("Dragged", dragged);
    if (!others) return;
    panel("Left", left);
    panel("Kept", kept);
  };
  // The lookup is not checked for null, so the window must have been drawn at least once.
  const auto pos = [](const char* title) { return ImGui::FindWindowByName(title)->Pos; };
  for (int i = 0; i < 4; ++i) toolkitFrame(panels);
  const ImVec2 opened = pos("Dragged");

  // "Dragged" by its title bar 200 points right and down; "Kept" moved by the toolkit.
  const ImVec2 grip(opened.x + 30.0f, opened.y + 0.5f * ImGui::GetFrameHeight());
  io.MousePos = grip;
  toolkitFrame(panels);
  io.MouseDown[0] = true;
  toolkitFrame(panels);
  // Four steps of 50, a frame apiece, because ImGui moves a dragged window once per frame to
  // follow the mouse.
  for (float d = 50.0f; d <= 200.0f; d += 50.0f) {
    io.MousePos = ImVec2(grip.x + d, grip.y + d);
    toolkitFrame(panels);
  }
  io.MouseDown[0] = false;
  toolkitFrame(panels);
  io.MousePos = ImVec2(-100.0f, -100.0f);
  toolkitFrame(panels);
  const ImVec2 moved = pos("Dragged");
  ASSERT_NEAR(moved.x, opened.x + 200.0f, 1.0f);
  ASSERT_NEAR(moved.y, opened.y + 200.0f, 1.0f);
  others = true;
  for (int i = 0; i < 4; ++i) toolkitFrame(panels);
  ASSERT_EQ(pos("Left").x, opened.x);
  // Moves the window by code with no mouse involved, so it must not count as the user's choice.
  ImGui::SetWindowPos("Kept", ImVec2(opened.x + 100.0f, opened.y + 100.0f));
  toolkitFrame(panels);

  // Asks for a new layout of the three panels at once; what differs is how each came to its
  // present position.
  dragged = left = kept = true;
  for (int i = 0; i < 3; ++i) toolkitFrame(panels);
  EXPECT_NEAR(pos("Dragged").x, moved.x, 1.0f) << "where the user put it";
  EXPECT_NEAR(pos("Dragged").y, moved.y, 1.0f);
  EXPECT_NEAR(pos("Left").x, opened.x, 1.0f) << "placed again";
  EXPECT_NEAR(pos("Kept").x, opened.x, 1.0f) << "placed again";
  EXPECT_NEAR(pos("Kept").y, opened.y, 1.0f);
}
