// The aquitard tools in the running program: "+AT" opens its panel, a click in a polygon adds a
// head point whose typed head reaches the core and its interpolation, drawn as a square in the
// head colour; "AT" drags it and the next frame pushes the new position.
#include <cmath>
#include <complex>
#include <optional>

#include "gui/app/AppContext.h"
#include "gui/aquitard/Aquitard.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/tools/Toolkit.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using P = std::complex<double>;

// Left of the console window.
const P kNodes[] = {{-250, -50}, {-50, -50}, {-50, 100}, {-250, 100}};
const P kInside(-150, 25);
const glm::u8vec4 kBlue(40, 40, 200, 255);

class AquitardHarness : public ViewHarness {
 protected:
  // A click a few points inside the left end of the window's last row.
  void pressLastRow(const char* window) {
    const std::optional<ImRect> r = windowRect(window);
    ASSERT_TRUE(r.has_value()) << window;
    const ImGuiStyle& style = ImGui::GetStyle();
    const int x = static_cast<int>(r->Min.x + style.WindowPadding.x + 6);
    const int y = static_cast<int>(r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
    play(EventScript().click(x, y));
    step(2);
  }
  aem::ATHead_c* headPoint() {
    const aem::ListRef all = aem::app().store->All(aem::ArrayContainer_c::kHeadAT);
    return all.Count() > 0 ? static_cast<aem::ATHead_c*>(all[0]) : nullptr;
  }
  // The core's first head point: its position and head.
  std::pair<P, double> coreHead() {
    int layer = 0, top = 0, k = 1, levels = 0, polygon = 0, label[16], length = 0;
    P z;
    double delta = 0, head = 0, first[2] = {}, second[2] = {};
    aem::COREatgetpoint(4, layer, top, k, z, delta, head, first, second, levels, polygon, label,
                        length);
    return {z, head};
  }
  // Head-coloured pixels within 4 pixels of the point.
  int blueAround(const Frame& f, P z) {
    const auto [x, y] = at(z);
    const int row = f.height - 1 - y;
    return countNear(f, PixelRect{x - 4, row - 4, x + 4, row + 4}, kBlue, 8);
  }
  double pixel() { return aem::app().graphics->GetUnitsPerPixel(); }
  // The program with polygon "A" and the "+AT" tool chosen, its panel closed.
  void startWithPolygonAndAddTool() {
    start();
    step(3);
    aem::app().store->NewPolygon(kNodes, 4, "A");
    aem::app().values->SetChanged(2);
    step(3);
    ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+AT"));
    ASSERT_TRUE(stepUntil([&] { return windowRect("Add Aquitard Elements").has_value(); }, 60));
    step(3);
    pressLastRow("Add Aquitard Elements");  // "Close"
    ASSERT_TRUE(stepUntil([&] { return !windowRect("Add Aquitard Elements").has_value(); }, 60));
  }
};

}  // namespace

TEST_F(AquitardHarness, HeadPointTypedReachesTheCoreAndIsDraggedWithItsPush) {
  startWithPolygonAndAddTool();

  clickAt(kInside);
  aem::ATHead_c* point = headPoint();
  ASSERT_NE(point, nullptr);
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  // The label has the keyboard; the head is two fields on.
  EventScript typed;
  typed.key(SDLK_TAB).key(SDLK_TAB).key(SDLK_a, KMOD_CTRL).type("15");
  play(typed);
  step(2);
  const ImVec2 ok = okButton("Surface Head Aquitard");
  play(EventScript().click(static_cast<int>(ok.x), static_cast<int>(ok.y)));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen("Surface Head Aquitard"); }, 60));
  step(3);

  EXPECT_DOUBLE_EQ(point->m_head, 15);
  EXPECT_EQ(point->GetLabel(), "#1");
  ASSERT_EQ(aem::COREatgetnhead(), 1);
  EXPECT_LE(std::abs(coreHead().first - kInside), pixel());
  EXPECT_DOUBLE_EQ(coreHead().second, 15);
  EXPECT_NEAR(aem::COREatfhead4(1, 1, kInside + P(10, 10), 0), 15, 1e-4)
      << "the core's interpolation of its one point";

  const int background = aem::app().graphics->GetBackgroundColorCode();
  ASSERT_TRUE(background == 9 || background == 17) << background;
  EXPECT_GT(blueAround(screenshot("head-point"), point->GetPosition()), 0);

  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("AT"));
  const auto [x, y] = at(point->GetPosition());
  const P target(-100, 60);
  const auto [tx, ty] = at(target);
  play(EventScript().drag(x, y, tx, ty));
  step(3);
  EXPECT_LE(std::abs(point->GetPosition() - target), pixel());
  EXPECT_LE(std::abs(coreHead().first - point->GetPosition()), 1e-3);
  const Frame moved = screenshot("head-point-moved");
  EXPECT_GT(blueAround(moved, point->GetPosition()), 0);
  EXPECT_EQ(blueAround(moved, kInside), 0);

  // A push while the next point's dialog is open (on another polygon: the dialog's pick takes
  // its polygon's points) generates the weights under a busy box; the dialog stays and its OK
  // still brings the point in.
  const P lower[] = {{-250, -180}, {-50, -180}, {-50, -80}, {-250, -80}};
  aem::app().store->NewPolygon(lower, 4, "B");
  aem::app().values->SetChanged(2);
  step(3);
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("+AT"));
  ASSERT_TRUE(stepUntil([&] { return windowRect("Add Aquitard Elements").has_value(); }, 60));
  step(3);
  pressLastRow("Add Aquitard Elements");
  clickAt({-150, -130});
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Surface Head Aquitard"); }, 60));
  aem::app().values->SetChanged(5);
  step(6);
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  const ImVec2 again = okButton("Surface Head Aquitard");
  play(EventScript().click(static_cast<int>(again.x), static_cast<int>(again.y)));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  EXPECT_EQ(aem::COREatgetnhead(), 2);
}

// Cancel in the dialog of a point the click has just added takes the point away: the polygon
// keeps the points it had, in the store and in the core. An OK keeps the next one.
TEST_F(AquitardHarness, CancelledNewPointIsTakenAway) {
  startWithPolygonAndAddTool();
  const aem::ListRef heads = aem::app().store->All(aem::ArrayContainer_c::kHeadAT);
  clickAt(kInside);
  EXPECT_EQ(heads.Count(), 1);
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  const ImVec2 cancel = cancelButton("Surface Head Aquitard");
  play(EventScript().click(static_cast<int>(cancel.x), static_cast<int>(cancel.y)));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  EXPECT_EQ(heads.Count(), 0);
  EXPECT_EQ(aem::app().store->Visible(aem::ArrayContainer_c::kHeadAT).Count(), 0);
  EXPECT_EQ(aem::COREatgetnhead(), 0);
  clickAt(kInside);
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  const ImVec2 ok = okButton("Surface Head Aquitard");
  play(EventScript().click(static_cast<int>(ok.x), static_cast<int>(ok.y)));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen("Surface Head Aquitard"); }, 60));
  step(3);
  EXPECT_EQ(heads.Count(), 1);
  EXPECT_EQ(aem::COREatgetnhead(), 1);
}
