// Where a quick click goes: a user's pointer move and press come in one frame's events, so the
// press is judged where it lands, not where the pointer was in the frame before. A press on the
// menu bar, a panel or a box never reaches the map's tool; the next press on the map does.
#include <complex>
#include <memory>
#include <optional>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/WellTools.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using P = std::complex<double>;

class ViewClicks : public ViewHarness {
 protected:
  void SetUp() override {
    ViewHarness::SetUp();
    aem::AddWellTool_c::s_showToolDialog = false;  // its panel would cover the canvas
  }
  void TearDown() override {
    aem::AddWellTool_c::s_showToolDialog = true;
    if (view().InputToolkit() != nullptr) view().InputToolkit()->DropCurrentTool();
    ViewHarness::TearDown();
  }
  // The move there and the press in one frame, the release in the next.
  void quickClick(ImVec2 p) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    play(EventScript().moveAndPress(x, y).release(x, y));
  }
  void quickClickAt(P z) {
    const auto [x, y] = at(z);
    quickClick(ImVec2(static_cast<float>(x), static_cast<float>(y)));
  }
  // The pointer rests there for a few frames.
  void restAt(ImVec2 p) {
    play(EventScript().move(static_cast<int>(p.x), static_cast<int>(p.y)).pause(3));
  }
  // A properties dialog's "OK" (the left end of its last row), clicked quickly.
  void quickOk(const char* popup) {
    ASSERT_TRUE(stepUntil([&] { return popupOpen(popup); }, 60)) << popup;
    step(3);
    const std::optional<ImRect> r = windowRect(popup);
    ASSERT_TRUE(r.has_value());
    const ImGuiStyle& style = ImGui::GetStyle();
    quickClick(ImVec2(r->Min.x + style.WindowPadding.x + 6,
                      r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2));
    ASSERT_TRUE(stepUntil([&] { return !popupOpen(popup); }, 60)) << popup;
  }
  // From inside the box's wait: its "OK" clicked quickly once it has been up a few frames.
  void quickOkWhenShown(const char* popup) {
    auto seen = std::make_shared<int>(0);
    eachUpdate([this, popup, seen] {
      if (!popupOpen(popup) || ++*seen < 4 || playing()) return false;
      const ImVec2 p = okButton(popup);
      startPlaying(EventScript()
                       .moveAndPress(static_cast<int>(p.x), static_cast<int>(p.y))
                       .release(static_cast<int>(p.x), static_cast<int>(p.y)));
      return true;
    });
  }
  ImVec2 projectMenu() {
    const std::optional<ImRect> bar = windowRect("##MainMenuBar");
    if (!bar) return ImVec2(-1, -1);
    return ImVec2(bar->Min.x + ImGui::GetStyle().ItemSpacing.x + ImGui::CalcTextSize("Pro").x,
                  bar->GetCenter().y);
  }
  // A point on the title bar of a panel, where a press does nothing but take the panel.
  ImVec2 titleBar(const char* window) {
    const std::optional<ImRect> r = windowRect(window);
    if (!r) return ImVec2(-1, -1);
    return ImVec2(r->Min.x + ImGui::GetFontSize() * 2, r->Min.y + ImGui::GetFrameHeight() / 2);
  }
  ImVec2 toolButton(const char* label) {
    const auto& tools = view().InputToolkit()->Tools();
    for (std::size_t i = 0; i < tools.size(); ++i)
      if (std::string(tools[i]->m_label) == label) return view().InputToolkit()->ButtonCenter(i);
    return ImVec2(-1, -1);
  }
  int headWells() { return aem::app().store->All(aem::ArrayContainer_c::kHeadWell).Count(); }
  bool menuOpen() { return popupOpen("##Menu_00"); }
};

}  // namespace

// +WL, a well on the map and OK in its dialog; then a press on each of the GUI's windows, the
// pointer having rested on the map in between: no second well. The menu bar's press opens the
// menu. After the panels, the next press on the map places the second well.
TEST_F(ViewClicks, PressesOnWindowsNeverReachTheMapToolAndTheNextMapPressDoes) {
  start();
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+WL"));
  const P first(-150, 0), second(-150, -60);
  quickClickAt(first);
  quickOk("Head-Specified Well");
  step(2);
  ASSERT_EQ(headWells(), 1);

  quickClick(projectMenu());
  step(2);
  EXPECT_TRUE(menuOpen()) << "the Project menu did not open";
  EXPECT_EQ(headWells(), 1) << "the press on the menu bar placed a well";
  EXPECT_FALSE(popupOpen("Head-Specified Well"));
  quickClick(projectMenu());  // closes it
  step(2);
  ASSERT_FALSE(menuOpen());
  ASSERT_EQ(headWells(), 1);

  struct Case {
    const char* window;
  };
  const Case cases[] = {{"Layer"}, {"Shortcuts"}, {"Command Console"}, {"Input"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const ImVec2 p = titleBar(c.window);
    ASSERT_GE(p.x, 0) << "not drawn";
    restAt(ImVec2(static_cast<float>(at(second).first), static_cast<float>(at(second).second)));
    ASSERT_STREQ(view().InputToolkit()->CurrentTool()->m_label, "+WL");
    quickClick(p);
    step(2);
    EXPECT_EQ(headWells(), 1);
    EXPECT_FALSE(popupOpen("Head-Specified Well"));
  }

  // From over a panel straight onto the map: the press is the map's.
  restAt(titleBar("Layer"));
  quickClickAt(second);
  quickOk("Head-Specified Well");
  step(2);
  EXPECT_EQ(headWells(), 2);
  EXPECT_EQ(aem::COREwlnumhead(), 2);
}

// +RF on the map where the layer has its point already: the error box. OK, then a press on the
// "+WL" button changes the tool; it does not repeat the error.
TEST_F(ViewClicks, AToolButtonPressedAfterAnErrorBoxChangesTheTool) {
  start();
  step(3);
  aem::Toolkit_c& toolkit = *view().InputToolkit();
  ASSERT_TRUE(toolkit.SelectToolByLabel("+RF"));
  quickClickAt(P(-150, 0));
  quickOk("Reference Point");
  step(2);
  ASSERT_NE(aem::CORElfrfset(1), 0);

  quickOkWhenShown("Error");
  quickClickAt(P(-100, -60));
  step(3);
  ASSERT_FALSE(popupOpen("Error"));
  ASSERT_STREQ(toolkit.CurrentTool()->m_label, "+RF");

  int errors = 0;
  eachUpdate([&] {
    if (popupOpen("Error")) ++errors;
    return false;
  });
  quickClick(toolButton("+WL"));
  step(4);
  EXPECT_EQ(errors, 0) << "the press on the button went to the +RF tool";
  ASSERT_NE(toolkit.CurrentTool(), nullptr);
  EXPECT_STREQ(toolkit.CurrentTool()->m_label, "+WL");
}
