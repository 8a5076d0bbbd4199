// The window in one program run, as a hydrologist works: the window typed, the aquifer, a
// reference point and a well placed with the tools and their dialogs, the well edited after a
// line typed into the core, solved from the Shortcuts window with the closed-form heads. Every
// input is played as events and kept; the orvik binary then plays the kept file in a fresh
// directory and must end with status 0 after the exit question, with the same grid and the F8
// captures.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "core/output/gridstore.h"
#include "core/shell/entry.h"
#include "gui/AppContext.h"
#include "gui/ArrayContainer.h"
#include "gui/CoreRoutines.h"
#include "gui/GraphicsWindow.h"
#include "gui/OrvikConsole.h"
#include "gui/PlotDialog.h"
#include "gui/Polygon.h"
#include "gui/Toolkit.h"
#include "gui/Aquifer.h"
#include "gui/Well.h"
#include "gui/harness/e2e_run.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;
using P = std::complex<double>;

namespace {

const char* const kSettings = R"({"testing": true})";

struct Grid {
  int nx = 0, ny = 0;
  std::vector<double> x, y, v;
  double at(int i, int j) const { return v[static_cast<std::size_t>(i + j * nx)]; }
};

// The grid file as the core reads it back.
Grid readGrid(const std::string& file) {
  aem::COREgrclearminmax();
  aem::COREreadgridfile(file.c_str());
  Grid g;
  if (aem::CORElfgrnotset() != 0) return g;
  const core::GridWin& w = core::GRIDWIN;
  g.nx = w.NX;
  g.ny = w.NY;
  g.x.assign(core::GRIDXY.X, core::GRIDXY.X + w.NX);
  g.y.assign(core::GRIDXY.Y, core::GRIDXY.Y + w.NY);
  g.v.assign(core::GRIDVALUES, core::GRIDVALUES + static_cast<std::size_t>(w.NX) * w.NY);
  return g;
}

// Pixels of the frame that differ from the background around a world point's pixel, on a ring
// of radius r pixels and width 10.
int litOnRing(const Frame& f, int cx, int cy, int r, glm::u8vec4 background) {
  int lit = 0;
  for (int dy = -r - 10; dy <= r + 10; ++dy)
    for (int dx = -r - 10; dx <= r + 10; ++dx) {
      const double d = std::hypot(dx, dy);
      if (d < r || d >= r + 10) continue;
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
      if (!nearColour(f.at(x, y), background, 40)) ++lit;
    }
  return lit;
}

class E2eRunTest : public E2eRun {
 protected:
  aem::ArrayContainer_c& store() { return *aem::app().store; }
  aem::OrvikConsole& console() { return *aem::app().console; }
  aem::Toolkit_c* input() { return view().InputToolkit(); }
  bool hasTool(const char* label) {
    for (aem::Tool_c* t : input()->Tools())
      if (std::string(t->m_label) == label) return true;
    return false;
  }
  // The strength of the core's first given well.
  double coreStrength() {
    int layer = 0, index = 1, label[16], length = 0;
    P centre;
    double radius = 0, rate = 0;
    aem::COREwlgetgiven(layer, index, centre, radius, rate, label, length);
    return rate;
  }
  std::string logText() {
    std::string log = "state " + std::to_string(static_cast<int>(console().State())) + "\n";
    for (const std::string& line : consoleLog()) log += line + "\n";
    return log;
  }
  // The core is not computing: at rest, or waiting for the console's next line.
  bool atRest() { return console().State() != aem::CoreState::Running; }
  bool idle() { return console().State() == aem::CoreState::Idle && !console().InsideCore(); }
  // Frame pixel (y from the bottom) of a world point.
  std::pair<int, int> pixel(const Frame& f, P z) {
    const auto [x, y] = at(z);
    return {x, f.height - 1 - y};
  }
  bool pressed(const char* popup) { return until([&] { return popupOpen(popup); }, 120); }
  // Leaves the focused field with Return and presses the dialog's OK.
  void okDialog(const char* popup) {
    ASSERT_TRUE(pressed(popup)) << popup;
    frame(3);
    if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
    clickWidget(popup, "OK");
    ASSERT_TRUE(until([&] { return !popupOpen(popup); }, 120)) << popup;
    frame(2);
  }
  // Fields of a dialog in their tab order, starting at the focused one.
  void fill(const std::vector<std::string>& values) {
    EventScript s;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) s.key(SDLK_TAB);
      s.key(SDLK_a, KMOD_LCTRL).type(values[i]);
    }
    s.key(SDLK_RETURN);
    act(s);
  }

  void runOne(Grid& g3);
};

}  // namespace

void E2eRunTest::runOne(Grid& g3) {
  // 1: the window typed into the console.
  typeLine("window -1000 -1000 1000 1000");
  ASSERT_TRUE(until([&] { return atRest(); })) << logText();
  float w[4] = {0, 0, 0, 0};
  aem::COREplgetwin(w[0], w[1], w[2], w[3]);
  EXPECT_LE(w[0], -1000);
  EXPECT_LE(w[1], -1000);
  EXPECT_GE(w[2], 1000);
  EXPECT_GE(w[3], 1000);
  shot("window");
  // The console covers the middle of the canvas: F5 hides it between typed lines.
  act(EventScript().key(SDLK_F5));
  ASSERT_FALSE(windowRect("Command Console").has_value());

  // 2: the global aquifer, the reference point and a given-strength well.
  clickTool(input(), "+AQ");
  clickAt({-800, 800});
  ASSERT_TRUE(pressed("Global Aquifer Properties"));
  frame(3);
  fill({"0", "0.3", "10", "10"});
  okDialog("Global Aquifer Properties");
  {
    aem::InfAquifer_c* aq = store().GetInfAquifer(1);
    ASSERT_NE(aq, nullptr);
  }
  clickTool(input(), "+RF");
  clickAt({-800, 0});
  ASSERT_TRUE(pressed("Reference Point"));
  frame(3);
  fill({"20"});
  okDialog("Reference Point");
  aem::ReferencePoint* rf = store().GetReferencePoint(1);
  ASSERT_NE(rf, nullptr);
  EXPECT_EQ(rf->m_initialized, 1);
  const double px = aem::app().graphics->GetUnitsPerPixel();
  EXPECT_LE(std::abs(rf->GetPosition() - P(-800, 0)), px);

  clickTool(input(), "+WL");
  ASSERT_TRUE(until([&] { return windowRect("Add Wells").has_value(); }, 60));
  frame(3);
  if (GImGui->ActiveId != 0) act(EventScript().key(SDLK_RETURN));
  clickWidget("Add Wells", "Add Given-Strength Wells");
  clickWidget("Add Wells", "Default Strength");
  typeValue("100");
  clickWidget("Add Wells", "Close");
  EXPECT_FALSE(windowRect("Add Wells").has_value());
  clickAt({0, 0});
  okDialog("Given-Strength Well");
  const aem::ListRef given = store().All(aem::ArrayContainer_c::kGivenWell);
  ASSERT_EQ(given.Count(), 1);
  auto* well = static_cast<aem::GivenWell_c*>(given[0]);
  EXPECT_LE(std::abs(well->GetPosition()), px);

  // 3: the core waits for a line in WELL; the edit and the solve wait until it returns.
  act(EventScript().key(SDLK_F5));
  typeLine("well");
  ASSERT_TRUE(until([&] { return console().State() == aem::CoreState::WaitingForLine; }));
  EXPECT_EQ(console().MenuPath(), "well#");
  clickTool(input(), "E");
  act(EventScript().key(SDLK_F5));
  clickAt(well->GetPosition());
  ASSERT_TRUE(pressed("Given-Strength Well"));
  frame(3);
  fill({"W1", "0.3", "150"});
  okDialog("Given-Strength Well");
  ASSERT_TRUE(windowRect("Shortcuts"));
  clickWidget("Shortcuts", "Solve");
  act(EventScript().key(SDLK_F5));
  typeLine("return");
  act(EventScript().key(SDLK_F5));
  ASSERT_TRUE(until([&] { return aem::CORElfgrnotset() == 0 && atRest() &&
                                     Access::storedCommands(view()).empty(); }, 900))
      << logText();
  frame(5);
  EXPECT_EQ(aem::COREwlnumgiven(), 1);
  EXPECT_DOUBLE_EQ(coreStrength(), 150);
  EXPECT_TRUE(view().IsResultsMode());
  std::string log;
  for (const std::string& line : consoleLog()) log += line + "\n";
  EXPECT_NE(log.find("iterate 0.05 3"), std::string::npos) << log;
  EXPECT_NE(log.find("grid 100"), std::string::npos) << log;

  g3 = readGrid("C1L1B1.grd");
  ASSERT_GT(g3.nx, 1);
  {
    const double q = 150, t = 10 * 10;
    const double bigR = std::abs(rf->GetPosition() - well->GetPosition());
    int checked = 0;
    for (int j = 0; j < g3.ny; ++j)
      for (int i = 0; i < g3.nx; ++i) {
        const double r = std::abs(P(g3.x[i], g3.y[j]) - well->GetPosition());
        if (r < 1) continue;
        const double h = 20 + q / (2 * std::numbers::pi * t) * std::log(r / bigR);
        ASSERT_NEAR(g3.at(i, j), h, 1e-4) << "node " << i << ", " << j;
        ++checked;
      }
    EXPECT_GT(checked, 1000);
  }
  {
    const Frame f = shot("solved-well");
    const auto [cx, cy] = pixel(f, well->GetPosition());
    for (int r = 10; r <= 110; r += 20)
      EXPECT_GT(litOnRing(f, cx, cy, r, rgb(0, 0, 0)), 0) << "ring at " << r << " pixels";
  }

  // 7: the window closed, the question answered.
  answer("Exit Orvik", 0);
  closeWindow();
  until([this] { return !loopRunning(); }, 400);

}

TEST_F(E2eRunTest, WellSolvedFromTheShortcutsWindowThenReplayedByTheProgram) {
  start(kSettings);
  step(5);
  Grid g3;
  runScript([&] { runOne(g3); });
  EXPECT_FALSE(loopRunning());
  EXPECT_EQ(view().ExitStatus(), 0);
  ASSERT_GT(g3.nx, 1);

  // Stage 2: the binary plays the whole run in a fresh directory.
  const std::filesystem::path run = dir_ / "run1";
  std::filesystem::create_directory(run);
  std::ofstream(run / "run1.txt", std::ios::binary) << runEvents();
  std::ofstream(run / "settings.json")
      << R"({"testing": true, "play events file": "run1.txt"})";
  const std::string command =
      "cd '" + run.string() + "' && timeout 300 " ORVIK_PROGRAM " > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const Grid again = readGrid((run / "C1L1B1.grd").string());
  ASSERT_EQ(again.nx, g3.nx);
  ASSERT_EQ(again.ny, g3.ny);
  for (std::size_t k = 0; k < g3.v.size(); ++k) ASSERT_NEAR(again.v[k], g3.v[k], 1e-4) << k;
  for (const char* capture : {"capture1.png", "capture2.png"})
    EXPECT_TRUE(std::filesystem::exists(run / capture)) << capture;
}
