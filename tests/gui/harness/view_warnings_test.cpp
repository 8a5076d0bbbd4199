// A solve's warnings in the window: a remedy that only the console can make (a tip end segment, a
// string's order) is followed by where it is typed; a click on a warning's place centres the map
// there, and contours of a grid that no longer reaches the view are made again for it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

// A head string of two curved segments (one element each) beside a reference point, shown in
// -1000 .. 1000: its heads miss toward its free end at (-500, -400), where a tip end segment is
// the remedy; dof is the order of its elements.
std::vector<std::string> headString(int dof) {
  return {"AQUI", "PERM 20", "THIC 15", "BASE 0", "RETU", "REFE", "0 3000 20", "RETU",
          "STRI", "OPEN", "INPU RIVER", "CU", "-500 -400", "-480 -200", "-500 0", "CU",
          "-480 200", "-500 400", "RETURN", "RETU", "CURE", "DOF " + std::to_string(dof),
          "STRI RIVER", "HEAD", "boundary condition", "-500 -400 10 1", "-500 400 12 1",
          "return", "RETU", "WIND -1000 -1000 1000 1000"};
}

// The same string of one segment: a lone element, whose miss at DOF 1 a higher order mends.
std::vector<std::string> loneElement() {
  std::vector<std::string> lines = headString(1);
  const std::vector<std::string> segment = {"CU", "-500 -400", "-480 0", "-500 400"};
  const auto first = lines.begin() + 11;  // the first "CU" up to the second segment's end
  lines.erase(first, first + 7);
  lines.insert(lines.begin() + 11, segment.begin(), segment.end());
  return lines;
}

class WarningsHarness : public ViewHarness {
 protected:
  // In a view just started: the model typed, then solved as the Shortcuts' Solve does (grid and
  // contours follow); the text of the "Solve Warnings" box, left open.
  std::string solveAndTakeWarnings(const std::vector<std::string>& model) {
    step(3);
    typeLines(model);
    std::string warnings;
    recordMessage("Solve Warnings", warnings);
    atNextUpdate([this] { Access::solveDialog(view())->Request(); });
    EXPECT_TRUE(stepUntil([&] { return popupOpen("Solve Warnings"); }, 900));
    step(5);
    return warnings;
  }
  // The window point of the box's first line that is a link (the pointer turns to a hand over
  // it), found by moving the pointer down the box.
  std::optional<ImVec2> firstLink(const char* popup) {
    const std::optional<ImRect> r = windowRect(popup);
    if (!r) return std::nullopt;
    const float x = r->Min.x + ImGui::GetStyle().WindowPadding.x + 20.0f;
    for (float y = r->Min.y + ImGui::GetFrameHeight(); y < r->Max.y; y += 3.0f) {
      play(EventScript().move(static_cast<int>(x), static_cast<int>(y)));
      step(2);
      if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand) return ImVec2(x, y);
    }
    return std::nullopt;
  }
};

constexpr const char* kTipTyped = "A tip end segment is typed in the Command Console (F5)";
constexpr const char* kOrderTyped =
    "The order (DOF) of a string's elements is typed in the Command Console (F5)";

}  // namespace

TEST_F(WarningsHarness, RemedyOfTheConsoleNamesWhereItIsTyped) {
  const struct {
    const char* name;
    std::vector<std::string> model;
    const char* remedy;
    const char* typed;
  } cases[] = {
      {"two elements", headString(6), "REMEDY: A TIP END SEGMENT AT THE FREE END", kTipTyped},
      {"one element at DOF 1", loneElement(), "REMEDY: A HIGHER ORDER (DOF)", kOrderTyped},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases[0]) restart();
    const std::string warnings = solveAndTakeWarnings(c.model);
    const std::size_t remedy = warnings.find(c.remedy);
    ASSERT_NE(remedy, std::string::npos) << warnings;
    const std::size_t typed = warnings.find(c.typed);
    ASSERT_NE(typed, std::string::npos) << warnings;
    EXPECT_GT(typed, remedy) << "after the warning it explains";
    EXPECT_EQ(warnings.find(c.typed, typed + 1), std::string::npos) << "said once";
    screenshot("warnings");
    okWhenShown("Solve Warnings");
    ASSERT_TRUE(stepUntil([&] { return !popupOpen("Solve Warnings"); }, 300));
  }
}

TEST_F(WarningsHarness, PlaceClickedCentresTheMapAndTheContoursCoverTheNewView) {
  start();
  solveAndTakeWarnings(headString(6));
  ASSERT_TRUE(aem::app().graphics->ContoursShown());
  const auto gridWindow = [] {
    std::array<double, 4> g{};
    aem::COREgrgetwindow(g[0], g[1], g[2], g[3]);
    return g;
  };
  const std::array<double, 4> before = gridWindow();
  const std::optional<ImVec2> link = firstLink("Solve Warnings");
  ASSERT_TRUE(link.has_value());
  play(EventScript().click(static_cast<int>(link->x), static_cast<int>(link->y)));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen("Solve Warnings"); }, 60));
  // The map's centre shows the place; a grid of the new view follows, and its contours.
  ASSERT_TRUE(stepUntil([&] { return gridWindow() != before; }, 600)) << "no new grid";
  ASSERT_TRUE(stepUntil([&] { return Access::storedCommands(view()).empty(); }, 300));
  step(10);
  float area[4];
  view().CameraArea(area);
  const ImVec2 place = canvasPoint(-500, -400);
  EXPECT_NEAR(place.x, 0.5f * (area[0] + area[2]), 2.0f);
  EXPECT_NEAR(place.y, 0.5f * (area[1] + area[3]), 2.0f);
  const std::array<double, 4> after = gridWindow();
  float w[4];
  aem::COREplgetwin(w[0], w[1], w[2], w[3]);
  const double slack = 1e-4 * (w[2] - w[0]);
  EXPECT_LE(after[0], w[0] + slack);
  EXPECT_LE(after[1], w[1] + slack);
  EXPECT_GE(after[2], w[2] - slack);
  EXPECT_GE(after[3], w[3] - slack);
  EXPECT_LT(after[0], before[0] - 100.0) << "reaches the place's side beyond the old grid";
  EXPECT_TRUE(aem::app().graphics->ContoursShown());
  screenshot("centred");
}
