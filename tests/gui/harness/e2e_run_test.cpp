// The window in one program run, as a hydrologist starts a model: the window typed, the aquifer
// typed, a reference point placed with its tool and dialog, the well tool's panel set to
// given-strength wells of strength 100. Every input is played as events and kept; the orvik
// binary then plays the kept file in a fresh directory and must end with status 0 after the
// exit question, having written the F8 capture.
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
#include "gui/Well.h"
#include "gui/WellTools.h"
#include "gui/harness/e2e_run.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;
using P = std::complex<double>;

namespace {

const char* const kSettings = R"({"testing": true})";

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

  void runOne();
};

}  // namespace

void E2eRunTest::runOne() {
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
  // 2: the global aquifer, the reference point and a given-strength well.
  if (hasTool("+AQ")) {
    clickTool(input(), "+AQ");
    clickAt({-800, 800});
    ASSERT_TRUE(pressed("Global Aquifer Properties"));
    frame(3);
    fill({"0", "0.3", "10", "10"});
    okDialog("Global Aquifer Properties");
  } else {
    // Until the aquifer tool is in the program the aquifer is typed.
    for (const char* line : {"aquifer", "permeability 10", "thickness 10", "base 0",
                             "porosity 0.3", "return"}) {
      typeLine(line);
      ASSERT_TRUE(until([&] { return console().State() != aem::CoreState::Running; }));
    }
    ASSERT_TRUE(until([&] { return atRest(); })) << logText();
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
  EXPECT_EQ(aem::AddWellTool_c::s_defaultStrength, 100.0f);
  EXPECT_EQ(aem::CORElfrfset(1) != 0, true);

  // 7: the window closed, the question answered.
  answer("Exit Orvik", 0);
  closeWindow();
  until([this] { return !loopRunning(); }, 400);

}

TEST_F(E2eRunTest, WindowAquiferReferencePointAndWellPanelThenReplayedByTheProgram) {
  start(kSettings);
  step(5);
  runScript([&] { runOne(); });
  EXPECT_FALSE(loopRunning());
  EXPECT_EQ(view().ExitStatus(), 0);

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
  EXPECT_TRUE(std::filesystem::exists(run / "capture1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "capture1.png"));
}
