// The trace tool in the running program: a project with a well in uniform flow is opened,
// "TR" is pressed in Results mode, the elevation typed into its panel and a canvas point
// clicked; the console enters TRACE, traces from the point and the pathline is drawn.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/tools/StandardTools.h"
#include "gui/tools/Toolkit.h"
#include "support/canvas_access.h"
#include "support/view_access.h"
#include "tests/gui/harness/view_harness.h"

namespace {

const char* const kModel =
    "aqui\nperm 10\nthic 20\nbase 0\nporo 0.25\nretu\nrefe\n5000 0 30\nretu\n"
    "well\ngive\n0 0 100 1\nretu\ngive\nunif 1 0\nretu\nsolv\nwind -100 -100 100 100\n";

class TraceHarness : public ViewHarness {
 protected:
  // The program started and the model opened as a project file.
  void openModel() {
    start();
    step(3);
    std::ofstream(dir_ / "model.dat") << kModel;
    aem::OrvikConsole& console = *aem::app().console;
    atNextUpdate([&] { console.LoadFileIntoORVIK((dir_ / "model.dat").string()); });
    ASSERT_TRUE(
        stepUntil([&] { return console.Log().size() > 10 && !console.InsideCore(); }, 200));
    step(3);
  }
  // The console's lines from index from on, one text.
  static std::string logSince(std::size_t from) {
    const std::vector<std::string>& log = aem::app().console->Log();
    std::string text;
    for (std::size_t i = from; i < log.size(); ++i) text += log[i] + "\n";
    return text;
  }
  void clickAt(ImVec2 p) {
    play(EventScript().click(static_cast<int>(std::lround(p.x)),
                             static_cast<int>(std::lround(p.y))));
    step(3);
  }
  // Pixels of the segment from world point a to b (frame rows from the bottom) that differ
  // between the two frames, and the number looked at.
  static std::pair<int, int> changedAlong(const Frame& before, const Frame& after, ImVec2 a,
                                          ImVec2 b) {
    int changed = 0, seen = 0;
    const int n = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y));
    for (int i = 0; i <= n; ++i) {
      const float t = n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.0f;
      const int x = static_cast<int>(std::lround(a.x + t * (b.x - a.x)));
      const int y = after.height - 1 - static_cast<int>(std::lround(a.y + t * (b.y - a.y)));
      ++seen;
      // The line may fall on the next row.
      for (int dy = -1; dy <= 1; ++dy)
        if (!nearColour(before.at(x, y + dy), after.at(x, y + dy), 24)) {
          ++changed;
          break;
        }
    }
    return {changed, seen};
  }
};

}  // namespace

TEST_F(TraceHarness, TraceToolDrawsAPathlineFromTheClickedPoint) {
  ASSERT_NO_FATAL_FAILURE(openModel());
  aem::OrvikConsole& console = *aem::app().console;
  ASSERT_EQ(console.CoreErrorCount(), 0);

  // F2 shows the results toolkit (after the solve the view may be in Results mode already).
  if (!aem::OrvikViewTestAccess::showResultsToolkit(view())) play(EventScript().key(SDLK_F2));
  step(3);
  ASSERT_TRUE(view().IsResultsMode());
  aem::Toolkit_c& results = *view().ResultsToolkit();
  ASSERT_TRUE(windowRect("Result").has_value());
  clickAt(results.ButtonCenter(2));
  auto* trace = dynamic_cast<aem::TraceTool_c*>(results.CurrentTool());
  ASSERT_NE(trace, nullptr);
  ASSERT_TRUE(stepUntil([&] { return windowRect("Trace Elevation").has_value(); }, 30));
  step(3);
  // The panel's field has the keyboard.
  play(EventScript().key(SDLK_a, KMOD_CTRL).type("12.5").key(SDLK_RETURN));
  step(2);
  EXPECT_EQ(trace->m_elevation, 12.5f);
  // Closed again, so that it covers nothing of the canvas.
  const ImRect panel = *windowRect("Trace Elevation");
  const ImGuiStyle& style = ImGui::GetStyle();
  clickAt(ImVec2(panel.Min.x + style.WindowPadding.x + 8,
                 panel.Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2));
  ASSERT_FALSE(windowRect("Trace Elevation").has_value());
  EXPECT_EQ(results.CurrentTool(), trace);
  EXPECT_FALSE(console.InTrace());

  // The console would cover the well.
  aem::OrvikViewTestAccess::showConsole(view()) = false;
  step(2);
  const Frame before = screenshot("before-trace");
  const std::size_t from = console.Log().size();
  clickAt(canvasPoint(-80, 0));
  ASSERT_TRUE(stepUntil([&] { return !console.InsideCore(); }, 60));
  step(3);
  EXPECT_TRUE(console.InTrace());
  const std::string lines = logSince(from);
  EXPECT_NE(lines.find("\ntrace 12.5\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("STARTING POINT OF PATHLINE:"), std::string::npos) << lines;
  EXPECT_NE(lines.find("ENDPOINT OF PATHLINE"), std::string::npos) << lines;
  // The start's elevation ends its X,Y,Z line (the clicked point is not a round number).
  EXPECT_NE(lines.find(" 12.5000\n"), std::string::npos) << lines;

  const Frame after = screenshot("after-trace");
  // Along the axis from the point to the well the pathline shows; the axis downstream of the
  // well and a parallel line away from the path stay as they were.
  const auto [onPath, pathSeen] = changedAlong(before, after, canvasPoint(-75, 0),
                                               canvasPoint(-5, 0));
  EXPECT_GE(onPath, pathSeen * 9 / 10) << onPath << " of " << pathSeen;
  const auto [downstream, downSeen] = changedAlong(before, after, canvasPoint(10, 0),
                                                   canvasPoint(75, 0));
  EXPECT_EQ(downstream, 0) << downSeen;
  const auto [aside, asideSeen] = changedAlong(before, after, canvasPoint(-75, 40),
                                               canvasPoint(-5, 40));
  EXPECT_EQ(aside, 0) << asideSeen;

  // Leaving TRACE from the console keeps the program at rest.
  atNextUpdate([&] { EXPECT_TRUE(console.ExitTrace()); });
  step(3);
  EXPECT_FALSE(console.InTrace());
  EXPECT_FALSE(console.InsideCore());
}

// A pathline traced with the tool stays on the map when TRACE is left by a typed "retu": its
// lines are still in the trace layer and still drawn.
TEST_F(TraceHarness, APathlineStaysWhenTraceIsLeftByATypedReturn) {
  ASSERT_NO_FATAL_FAILURE(openModel());
  aem::OrvikConsole& console = *aem::app().console;
  aem::OrvikViewTestAccess::showConsole(view()) = false;
  step(2);
  const Frame before = screenshot("before-trace");
  ASSERT_TRUE(view().ResultsToolkit()->SelectToolByLabel("TR"));
  clickAt(canvasPoint(-80, 0));
  ASSERT_TRUE(stepUntil([&] { return !console.InsideCore(); }, 60));
  ASSERT_TRUE(console.InTrace());
  aem::GraphicsWindow& graphics = *aem::app().graphics;
  const std::size_t traced = verticesOf(Layers::trace(graphics)).size();
  ASSERT_GT(traced, 0u);

  typeLines({"retu"});
  EXPECT_FALSE(console.InTrace());
  EXPECT_EQ(verticesOf(Layers::trace(graphics)).size(), traced);
  const Frame after = screenshot("after-return");
  const auto [onPath, pathSeen] = changedAlong(before, after, canvasPoint(-75, 0),
                                               canvasPoint(-5, 0));
  EXPECT_GE(onPath, pathSeen * 9 / 10) << onPath << " of " << pathSeen;
}

// Leaving TRACE from the section input of a picked pathline lowers the cursor-off flag too, so
// the next typed line goes to the main menu and the point tools work again.
TEST_F(TraceHarness, LeavingFromTheSectionInputEndsIt) {
  ASSERT_NO_FATAL_FAILURE(openModel());
  aem::OrvikConsole& console = *aem::app().console;
  ASSERT_TRUE(view().ResultsToolkit()->SelectToolByLabel("TR"));
  clickAt(canvasPoint(-80, 0));
  ASSERT_TRUE(stepUntil([&] { return !console.InsideCore(); }, 60));
  ASSERT_TRUE(console.InTrace());

  // A typed line leaves the core waiting for the next one: the user turns away.
  eachUpdate([&] {
    if (console.State() == aem::CoreState::WaitingForLine) aem::stopEventSubLoop();
    return false;
  });
  const std::size_t from = console.Log().size();
  atNextUpdate([&] { console.SubmitInput("sect"); });
  ASSERT_TRUE(stepUntil([&] { return console.Log().size() > from && !console.InsideCore(); }, 60));
  step(3);
  std::string lines = logSince(from);
  ASSERT_NE(lines.find("Routine=SECTION INPUT"), std::string::npos) << lines;
  ASSERT_TRUE(console.CursorOff());

  bool left = false;
  atNextUpdate([&] { left = console.ExitTrace(); });
  step(3);
  EXPECT_TRUE(left);
  EXPECT_FALSE(console.InTrace());
  EXPECT_FALSE(console.CursorOff());
  EXPECT_FALSE(console.SectionMode());
  EXPECT_FALSE(console.InsideCore());

  const std::size_t at = console.Log().size();
  atNextUpdate([&] { console.SubmitInput("well"); });
  ASSERT_TRUE(stepUntil([&] { return console.Log().size() > at && !console.InsideCore(); }, 60));
  step(3);
  lines = logSince(at);
  EXPECT_NE(lines.find("Module=WELL;"), std::string::npos) << lines;
  EXPECT_TRUE(view().ResultsToolkit()->SelectToolByLabel("CR"));
  EXPECT_NE(view().ResultsToolkit()->CurrentTool(), nullptr);
}

// The section of a traced pathline, plotted after a window typed in its menu and left with the
// trace run: the canvas shows the plan as before, and a project saved while the section was
// shown and after it holds the plan's window.
TEST_F(TraceHarness, LeavingATraceSectionBringsBackThePlan) {
  ASSERT_NO_FATAL_FAILURE(openModel());
  aem::OrvikConsole& console = *aem::app().console;
  aem::OrvikViewTestAccess::showConsole(view()) = false;
  step(3);
  const auto canvasWindow = [] {
    float w[4];
    aem::app().graphics->Canvas().GetStoredWindow(w[0], w[1], w[2], w[3]);
    return std::vector<float>(w, w + 4);
  };
  const auto saved = [&](const std::string& name) {
    const std::filesystem::path file = dir_ / name;
    atNextUpdate([&] {
      aem::OrvikViewTestAccess::pendingPath(view()) = file;
      aem::OrvikViewTestAccess::pendingFileAction(view()) = aem::FileAction::Save;
    });
    EXPECT_TRUE(stepUntil([&] { return std::filesystem::exists(file); }, 120)) << name;
    step(3);
    std::ifstream in(file);
    std::vector<double> v;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("window ", 0) == 0) {
        std::istringstream numbers(line.substr(7));
        for (double d; numbers >> d;) v.push_back(d);
      }
    return v;
  };
  const std::vector<float> plan = canvasWindow();
  const float tolerance = 1e-4f * (plan[2] - plan[0]);
  const std::vector<double> before = saved("before.dat");
  ASSERT_EQ(before.size(), 4u);

  ASSERT_TRUE(view().ResultsToolkit()->SelectToolByLabel("TR"));
  clickAt(canvasPoint(-80, 0));
  ASSERT_TRUE(stepUntil([&] { return !console.InsideCore(); }, 60));
  ASSERT_TRUE(console.InTrace());
  eachUpdate([&] {
    if (console.State() == aem::CoreState::WaitingForLine) aem::stopEventSubLoop();
    return false;
  });
  const auto submit = [&](const char* line) {
    const std::size_t from = console.Log().size();
    atNextUpdate([&] { console.SubmitInput(line); });
    ASSERT_TRUE(
        stepUntil([&] { return console.Log().size() > from && !console.InsideCore(); }, 60))
        << line;
    step(3);
  };
  for (const char* line : {"sect", "wind 0 -20 300 40", "plot"})
    ASSERT_NO_FATAL_FAILURE(submit(line));
  ASSERT_TRUE(console.SectionMode());
  screenshot("trace-section");
  const std::vector<double> during = saved("during.dat");
  ASSERT_EQ(during.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(during[k], before[k], tolerance) << "during " << k;

  ASSERT_NO_FATAL_FAILURE(submit("retu"));
  EXPECT_FALSE(console.SectionMode());
  EXPECT_FALSE(console.InTrace());
  const std::vector<float> back = canvasWindow();
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(back[k], plan[k], tolerance) << "canvas " << k;
  const std::vector<double> after = saved("after.dat");
  ASSERT_EQ(after.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(after[k], before[k], tolerance) << "after " << k;
}
