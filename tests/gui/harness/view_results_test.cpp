// A model typed into the console is solved from the Solve dialog: the solve and the grid run in
// the next frame under "Please Wait", the view switches to Results mode and contours the head
// grid, which the grid store keeps in C1L1B1.grd. The Shortcuts' Solve works from inside a module.
// Contours of an earlier solve are marked as stale after a change typed at the console.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/output/gridstore.h"
#include "core/shell/entry.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

class ResultsHarness : public ViewHarness {
 protected:
  // A head well in a uniform flow typed at the console, in a fixed window.
  void typeWellInUniformFlow() {
    typeLines({"fitw off", "wind -200 -200 200 200", "aqui", "perm 10", "thic 10", "base 0",
               "retu", "refe", "1000 0 20", "retu", "give", "unif 1 0", "retu", "well", "head",
               "0 0 15 0.3", "retu"});
  }
  // The grid value at a world point, from the core's current grid.
  static double gridValue(double x, double y) {
    const core::GridWin& w = core::GRIDWIN;
    int i = -1, j = -1;
    for (int k = 0; k < w.NX; ++k)
      if (std::fabs(core::GRIDXY.X[k] - x) < 1e-3) i = k;
    for (int k = 0; k < w.NY; ++k)
      if (std::fabs(core::GRIDXY.Y[k] - y) < 1e-3) j = k;
    if (i < 0 || j < 0) return NAN;
    return core::GRIDVALUES[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * w.NX];
  }
};

}  // namespace

TEST_F(ResultsHarness, WellInUniformFlowSolvedGriddedAndContouredFromTheSolveDialog) {
  start();
  step(3);
  typeWellInUniformFlow();
  ASSERT_NE(aem::CORElfsolvecheck(false), 0);

  std::vector<std::string> busy;
  eachUpdate([&, this] {
    const auto& names = Access::messageNames(view());
    for (const std::string& name : names)
      if (name == "Please Wait" && (busy.empty() || busy.back() != name)) busy.push_back(name);
    return false;
  });
  Access::showConsole(view()) = false;
  Access::showSolveDialog(view()) = true;
  ASSERT_TRUE(stepUntil([&] { return windowRect("Solve Equations").has_value(); }, 30));
  step(3);
  const ImRect solve = *windowRect("Solve Equations");
  const ImGuiStyle& style = ImGui::GetStyle();
  const int x = static_cast<int>(solve.Min.x + style.WindowPadding.x + 8);
  const int y = static_cast<int>(solve.Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
  // Every reading of the pacing's clock is a second later: the solve's and the grid's progress
  // points draw frames, which show the box.
  double seconds = aem::frameClock();
  aem::app().clock = [&seconds] { return seconds += 1.0; };
  play(EventScript().click(x, y));
  ASSERT_TRUE(stepUntil([&] { return aem::CORElfgrnotset() == 0 && busy.size() == 1 &&
                                     Access::storedCommands(view()).empty() &&
                                     !aem::app().console->InsideCore(); },
                        600))
      << busy.size() << " " << Access::storedCommands(view()).size() << " "
      << aem::CORElfgrnotset() << " " << aem::app().console->InsideCore() << " "
      << Access::messages(view()).size();
  aem::app().clock = nullptr;
  step(5);
  EXPECT_TRUE(view().IsResultsMode());
  EXPECT_FALSE(popupOpen("Please Wait"));
  std::string log;
  for (const std::string& line : consoleLog()) log += line + "\n";
  EXPECT_NE(log.find("iterate 0.05 3"), std::string::npos) << log;
  EXPECT_NE(log.find("grid 100"), std::string::npos) << log;

  // Contours around the well's pixel on the black background.
  aem::PlotDialog& plot = *Access::plotDialog(view());
  ASSERT_EQ(plot.Stored().size(), 1u);
  EXPECT_GT(plot.LastCount(), 1);
  EXPECT_EQ(plot.GridMin(), core::GRIDWIN.GRMIN);
  EXPECT_EQ(plot.GridMax(), core::GRIDWIN.GRMAX);
  Access::showSolveDialog(view()) = false;
  step(2);
  const Frame f = screenshot("contours");
  const ImVec2 well = canvasPoint(0, 0);
  const int cx = static_cast<int>(std::lround(well.x));
  const int cy = f.height - 1 - static_cast<int>(std::lround(well.y));
  const glm::u8vec4 black = rgb(0, 0, 0);
  EXPECT_TRUE(nearColour(f.at(cx + 150, cy + 150), black, 40)) << "black background";
  // Every ring around the well crosses contour lines.
  for (int r = 10; r <= 110; r += 20) {
    int lit = 0;
    for (int dy = -r - 10; dy <= r + 10; ++dy)
      for (int dx = -r - 10; dx <= r + 10; ++dx) {
        const double d = std::hypot(dx, dy);
        if (d < r || d >= r + 10) continue;
        if (!nearColour(f.at(cx + dx, cy + dy), black, 40)) ++lit;
      }
    EXPECT_GT(lit, 0) << "ring at " << r << " pixels";
  }

  // The store file read back.
  aem::COREgrclearminmax();
  aem::COREreadgridfile("C1L1B1.grd");
  ASSERT_EQ(aem::CORElfgrnotset(), 0);
  EXPECT_NEAR(gridValue(100, 0), 24.74297, 1e-4);
  EXPECT_NEAR(gridValue(-100, 0), 26.74297, 1e-4);
  EXPECT_NEAR(gridValue(0, 100), 25.74297, 1e-4);
}

namespace {

// The Shortcuts window's "Solve" button: the first of its first row.
std::pair<int, int> shortcutsSolve(const ImRect& shortcuts) {
  const ImGuiStyle& style = ImGui::GetStyle();
  return {static_cast<int>(shortcuts.Min.x + style.WindowPadding.x + 8),
          static_cast<int>(shortcuts.Min.y + ImGui::GetFrameHeight() + style.WindowPadding.y +
                           ImGui::GetFrameHeight() / 2)};
}

int countLines(const std::vector<std::string>& log, const std::string& line) {
  int n = 0;
  for (const std::string& l : log) n += l == line ? 1 : 0;
  return n;
}

}  // namespace

// Solve from the Shortcuts while the console waits inside a module: the core leaves the modules
// as typed RETURNs would, then the model is solved and gridded; each case one module deeper or
// another module, in one program run.
TEST_F(ResultsHarness, SolveFromTheShortcutsInsideAModuleLeavesTheModulesFirst) {
  start();
  step(3);
  typeWellInUniformFlow();
  aem::OrvikConsole& console = *aem::app().console;
  const std::vector<std::vector<std::string>> cases = {
      {"well"}, {"well", "head"}, {"line", "give"}, {"aqui"}, {"grid"}};
  int solves = 0;
  for (const std::vector<std::string>& lines : cases) {
    const std::string name = lines.back();
    // The lines typed one by one; once the core waits inside the module, Solve is clicked from
    // inside that wait.
    auto next = std::make_shared<std::size_t>(0);
    eachUpdate([this, &console, lines, next] {
      if (console.State() == aem::CoreState::Running) return false;
      if (*next < lines.size()) {
        console.SubmitInput(lines[(*next)++]);
        return false;
      }
      if (!aem::coreGate().WaitsForLine() || aem::coreGate().BetweenCommands()) return false;
      const std::optional<ImRect> shortcuts = windowRect("Shortcuts");
      if (!shortcuts) return false;
      const auto [x, y] = shortcutsSolve(*shortcuts);
      aem::COREgrclearminmax();
      startPlaying(EventScript().click(x, y));
      return true;
    });
    ++solves;
    ASSERT_TRUE(stepUntil([&] { return countLines(consoleLog(), "iterate 0.05 3") == solves &&
                                       aem::CORElfgrnotset() == 0 &&
                                       Access::storedCommands(view()).empty() &&
                                       !console.InsideCore(); },
                          600))
        << name;
    step(3);
    EXPECT_FALSE(console.InsideCore()) << name;
    EXPECT_TRUE(Access::messages(view()).empty()) << name;
  }
  EXPECT_EQ(countLines(consoleLog(), "grid 100"), solves);
}


// A change typed at the console leaves the model unsolved: an element the store holds (a well)
// or one only the core holds (a line-sink), the contours of the last solve go as after a change
// through the store. Kept (the plot's automatic clearing off), they are marked as stale until a
// solve; a new grid's contours carry no mark.
TEST_F(ResultsHarness, ContoursOfAnEarlierSolveGoOrAreMarkedAfterAChangeTypedAtTheConsole) {
  start();
  step(3);
  typeWellInUniformFlow();
  aem::GraphicsWindow& graphics = *aem::app().graphics;
  for (const bool kept : {false, true}) {
    if (kept) typeLines({"pset", "auto off", "retu"});
    const std::string x = kept ? "-150" : "150";
    const std::vector<std::vector<std::string>> changes = {
        {"well", "head", x + " 60 14 0.3", "retu"},
        {"line", "head", x + " -100 " + x + " -40 18", "retu"}};
    for (const std::vector<std::string>& change : changes) {
      SCOPED_TRACE(change[0] + (kept ? ", contours kept" : ""));
      typeLines({"solv", "grid 40"});
      step(5);
      ASSERT_TRUE(graphics.ContoursShown());
      EXPECT_FALSE(view().StaleContoursMarked());
      EXPECT_FALSE(windowRect("Stale Contours").has_value());
      typeLines(change);
      step(3);
      EXPECT_EQ(graphics.ContoursShown(), kept);
      EXPECT_EQ(view().StaleContoursMarked(), kept);
      EXPECT_EQ(windowRect("Stale Contours").has_value(), kept);
    }
  }
  screenshot("stale-contours");
  typeLines({"solv"});
  step(5);
  EXPECT_FALSE(view().StaleContoursMarked()) << "solved again";
}
