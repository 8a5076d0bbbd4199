// Results only of a solved model: after a project is opened, or the model changed at the
// console or in the store, a grid or a pathline asked for is refused with a "Not Solved" box
// until the model is solved again; a solve with its automatic grid goes through.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/bridge/SolveState.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/harness/view_harness.h"
#include "gui/store/ArrayContainer.h"
#include "gui/well/Well.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {

// Two given wells; unsolved, the head at the origin is 10.3576, solved 24.3643.
const char* const kTwoWells =
    "window -200 -253.82935 200 253.82933\nfitwindow\naquifer\n  layer 1\n  global\n"
    "    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\nreference\n  layer 1\n"
    "  1000 0 25\n  return\nwell\n  layer 1\n  given\n  81.83808 139.16849 200 0.03 [#1]\n"
    "  -93.21663 69.14659 200 0.03 [#2]\n  return\nswitch\n  end\n";

class SolvedHarness : public ViewHarness {
 protected:
  void open(const std::string& file) {
    const int loads = aem::app().store->ImportCount();
    atNextUpdate([this, file] {
      Access::pendingPath(view()) = std::filesystem::absolute(file);
      Access::pendingFileAction(view()) = aem::FileAction::Open;
    });
    ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
    step(5);
  }
  // Asks for a grid as the Shortcuts' Grid does; whether a grid was made, and the "Not Solved"
  // box's text (closed again).
  bool grid(std::string& refusal) {
    refusal.clear();
    aem::COREgrclearminmax();
    const int before = countGrids();
    atNextUpdate([] { aem::GridDialog::CreateGrid(); });
    step(3);
    EXPECT_TRUE(stepUntil([&] { return Access::storedCommands(view()).empty(); }, 300));
    step(3);
    auto& names = Access::messageNames(view());
    if (!names.empty() && names.front() == "Not Solved") refusal = Access::messages(view()).front();
    if (!refusal.empty()) {
      okWhenShown("Not Solved");
      EXPECT_TRUE(stepUntil([&] { return Access::messages(view()).empty(); }, 120));
    }
    return countGrids() > before;
  }
  int countGrids() {
    int n = 0;
    for (const std::string& l : consoleLog()) n += l == "grid 100" ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(SolvedHarness, GridOfAChangedModelIsRefusedUntilItIsSolved) {
  std::ofstream("m1.dat") << kTwoWells;
  start();
  step(3);
  open("m1.dat");
  std::string refusal;
  EXPECT_FALSE(grid(refusal)) << "opened, never solved";
  EXPECT_NE(refusal.find("not solved"), std::string::npos) << refusal;
  EXPECT_NEAR(core::SPHEADD(1, {0.0, 0.0}), 10.3576, 1e-3) << "the core as opened";

  typeLines({"solv"});
  EXPECT_NEAR(core::SPHEADD(1, {0.0, 0.0}), 24.3643, 1e-3);
  EXPECT_TRUE(grid(refusal)) << refusal;
  EXPECT_TRUE(refusal.empty());

  // A well typed at the console.
  typeLines({"well", "given", "0 100 50 0.3", "retu"});
  EXPECT_FALSE(grid(refusal));
  EXPECT_FALSE(refusal.empty());
  typeLines({"solv"});
  EXPECT_TRUE(grid(refusal)) << refusal;

  // A well's discharge changed in the store, as its dialog changes it.
  atNextUpdate([] {
    aem::ArrayContainer_c& store = *aem::app().store;
    auto* well = static_cast<aem::GivenWell_c*>(store.All(aem::ArrayContainer_c::kGivenWell)[0]);
    well->m_strength = 400.0;
    aem::app().values->SetChanged(aem::kChangeWell);
  });
  step(5);
  EXPECT_FALSE(grid(refusal));
  EXPECT_FALSE(refusal.empty());

  // A quantity of the aquifer alone needs no solution.
  atNextUpdate([] { aem::GridDialog::ChooseType(aem::GridType::BaseElevation); });
  step(3);
  EXPECT_TRUE(grid(refusal)) << refusal;
  atNextUpdate([] { aem::GridDialog::ChooseType(aem::GridType::Head); });
  step(3);

  // A solve that fails keeps the model unsolved.
  typeLines({"iterate x 3"});
  EXPECT_FALSE(aem::solveState().Solved(aem::SolveState::CoreState()));
}

namespace {

// A VAREL polygon whose approximate heads miss near a well: its solve is kept with a warning.
const char* const kVarelSide =
    "polygon\n  input P\n  -3 -2000\n  2000 -2000\n  2000 2000\n  -3 2000\n  return\n"
    "aquifer\n  perm 10\n  thic 10\n  base 0\n  return\nreference\n  4000 0 20\n  return\n"
    "well\n  given\n  0 0 1000 0.3 [W]\n  return\n"
    "vare\n  appr\n  poly P\n  resi\n  0.5 0 100 20\n  5 0 100 20\n  0 5 100 20\n"
    "  0 -5 100 20\n  30 0 100 20\n  0 30 100 20\n  0 -30 100 20\n  200 0 100 20\n"
    "  0 200 100 20\n  0 -200 100 20\n  return\n  return\nwindow -1000 -1000 1000 1000\n";

// One layer, a lake polygon with automatic doublets (they need iterations), one well.
const char* const kLake =
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\n"
    "polygon\n  input LAKE\n  169 226\n  344 226\n  475 96\n  169 51\n  return\n"
    "aquifer\n  order 6\n  overspec 4\n  auto on\n  layer 1\n  polygon LAKE\n"
    "    perm 256 139 50\n  return\n"
    "well\n  layer 1\n  given\n  81.8 139.2 200 0.03 [W1]\n  return\nswitch\n  end\n";

}  // namespace

// Solve as the Shortcuts' Solve does: the warnings of a kept solve are one "Solve Warnings" box,
// each once, no "Error" box, and the automatic grid is made.
TEST_F(SolvedHarness, TheWarningsOfAKeptSolveAreOneBoxAndTheGridFollows) {
  std::ofstream("varel.dat") << kVarelSide;
  std::ofstream("lake.dat") << kLake;
  start();
  const struct {
    const char* file;
    int iterations;
    std::vector<std::string> warnings;  // parts of the box's text, each once
  } cases[] = {
      {"varel.dat", 3, {"+++VAREL POLYGON P, SIDE   4:", "USE EXAC, OR SHORTER SIDES"}},
      {"lake.dat", 1, {"+++MAXIMUM ITERATIONS REACHED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    restart();
    step(3);
    open(c.file);
    const int grids = countGrids();
    std::string warnings;
    recordMessage("Solve Warnings", warnings);
    atNextUpdate([this, &c] {
      Access::solveDialog(view())->SetMaxIterations(c.iterations);
      Access::solveDialog(view())->m_accuracy = c.iterations == 1 ? 1e-5f : 0.05f;
      Access::solveDialog(view())->Request();
    });
    ASSERT_TRUE(stepUntil([&] { return !warnings.empty(); }, 600));
    stepUntil([&] { return Access::storedCommands(view()).empty(); }, 300);
    step(3);
    for (const std::string& part : c.warnings) {
      const std::size_t at = warnings.find(part);
      EXPECT_NE(at, std::string::npos) << part << "\n" << warnings;
      if (at != std::string::npos) {
        EXPECT_EQ(warnings.find(part, at + 1), std::string::npos) << "once";
      }
    }
    EXPECT_NE(warnings.find("kept its solution"), std::string::npos) << warnings;
    for (const std::string& name : Access::messageNames(view()))
      EXPECT_EQ(name.rfind("Error", 0), std::string::npos) << name;
    EXPECT_EQ(countGrids(), grids + 1) << "the automatic grid is made";
    EXPECT_TRUE(aem::solveState().Solved(aem::SolveState::CoreState()));
    while (!Access::messages(view()).empty()) {
      const std::size_t n = Access::messages(view()).size();
      const std::string name = Access::messageNames(view()).front();
      okWhenShown(name.c_str());
      ASSERT_TRUE(stepUntil([&] { return Access::messages(view()).size() < n; }, 300));
    }
  }
}

// A head line-sink that misses its head near its end, in a view far from it: the line of the
// "Solve Warnings" box that names the place is a link (the pointer over it is a hand); a click
// on it closes the box, and the map area's centre then shows that place at the scale it had.
TEST_F(SolvedHarness, AClickOnAWarningsPlaceCentresTheMapThere) {
  std::ofstream("miss.dat") << "aquifer\n  perm 10\n  thick 10\n  base 0\n  ret\n"
                               "reference\n  1000 0 20\n  return\nline\n  head\n"
                               "  -20 0 20 0 15\n  return\nwindow 200 200 400 400\n";
  start();
  step(3);
  open("miss.dat");
  std::string warnings;
  recordMessage("Solve Warnings", warnings);
  atNextUpdate([this] { Access::solveDialog(view())->Request(); });
  ASSERT_TRUE(stepUntil([&] { return popupOpen("Solve Warnings"); }, 600));
  step(6);
  EXPECT_NE(warnings.find("OFF BY"), std::string::npos) << warnings;
  const float* shown = Access::shownWindow(view());
  const float width = shown[2] - shown[0];
  EXPECT_NEAR(0.5f * (shown[0] + shown[2]), 300.0f, 0.01f * width) << "as opened";
  // The pointer down the box's text, half a line at a time, until it is a hand.
  const std::optional<ImRect> box = windowRect("Solve Warnings");
  ASSERT_TRUE(box.has_value());
  std::optional<ImVec2> link;
  const float line = ImGui::GetTextLineHeight();
  for (float y = box->Min.y + line; y < box->Max.y && !link; y += 0.5f * line) {
    const ImVec2 p(box->Min.x + 4.0f * line, y);
    play(EventScript().move(static_cast<int>(p.x), static_cast<int>(p.y)));
    step(1);
    if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand) link = p;
  }
  ASSERT_TRUE(link.has_value()) << "no link in\n" << warnings;
  screenshot("warning-link");
  play(EventScript().click(static_cast<int>(link->x), static_cast<int>(link->y)));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen("Solve Warnings"); }, 60));
  step(5);
  EXPECT_NEAR(0.5f * (shown[0] + shown[2]), -19.6f, 0.01f * width);
  EXPECT_NEAR(0.5f * (shown[1] + shown[3]), 0.0f, 0.01f * width);
  EXPECT_NEAR(shown[2] - shown[0], width, 0.01f * width) << "the same scale";
}
