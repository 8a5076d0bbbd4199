// TRACE from the console and the point tools with the real core: a well of Q 100 (radius 1) at
// the origin in uniform flow Q0 = 1 along x, one confined layer (k 10, H 20, n 0.25), the head
// 30 at (5000, 0).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "gui/app/AppContext.h"
#include "gui/tools/StandardTools.h"
#include "gui/tools/Toolkit.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

constexpr double kQ = 100.0, kQ0 = 1.0, kT = 10.0 * 20.0, kNH = 0.25 * 20.0;
constexpr double kA = kQ / (2.0 * std::numbers::pi);

const char* const kModel =
    "aqui\nperm 10\nthic 20\nbase 0\nporo 0.25\nretu\nrefe\n5000 0 30\nretu\n"
    "well\ngive\n0 0 100 1\nretu\ngive\nunif 1 0\nretu\nsolv\nwind -100 -100 100 100\n";

// Head of the well in uniform flow: Phi = -Q0 x + Q/(2 pi) ln r, fixed at the reference point.
double head(double x, double y) {
  const double phi = -kQ0 * x + kA * std::log(std::hypot(x, y));
  const double ref = -kQ0 * 5000.0 + kA * std::log(5000.0);
  return 30.0 + (phi - ref) / kT;
}

// Travel time along the axis upstream of the well, from x = -from to x = -to: the discharge
// there is Q0 + Q / (2 pi s).
double axisTime(double from, double to) {
  const auto f = [](double s) { return s / kQ0 - kA / (kQ0 * kQ0) * std::log(kQ0 * s + kA); };
  return kNH * (f(from) - f(to));
}

std::string g14(double v) { return core::fmtG(v, 14, 6); }
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The numbers of a report line: fields of width columns after the first skip columns.
std::vector<double> fields(const std::string& line, std::size_t skip, std::size_t width) {
  std::vector<double> v;
  for (std::size_t at = skip; at < line.size(); at += width)
    v.push_back(std::strtod(line.substr(at, width).c_str(), nullptr));
  return v;
}

}  // namespace

class ConsoleTrace : public PolygonTest {
 protected:
  void SetUp() override {
    PolygonTest::SetUp();
    app().toolkit = &kit_;
    startCore();
    writeFile(dir_ / "model.dat", kModel);
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
    ASSERT_EQ(console_.CoreErrorCount(), 0);
    from_ = console_.Log().size();
  }
  void TearDown() override {
    app().toolkit = nullptr;
    PolygonTest::TearDown();
  }

  // Log lines since the last call.
  std::vector<std::string> newLines() {
    std::vector<std::string> lines = logFrom(from_);
    from_ = console_.Log().size();
    return lines;
  }
  static std::vector<std::string> starting(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void expectBackToTheUser() {
    EXPECT_EQ(console_.State(), CoreState::Idle);
    EXPECT_EQ(console_.Entry(), OrvikEntry::User);
  }

  Toolkit_c kit_{"Input"};
  TraceTool_c trace_{&kit_};
  CrossTool_c cross_{&kit_};
  std::size_t from_ = 0;
};

// A click of the trace tool enters TRACE and traces from the clicked point at the panel's
// elevation; the pathline ends in the well after the travel time of the closed form. Leaving
// brings the console back to the main menu.
TEST_F(ConsoleTrace, TraceToolRunsAPathlineFromItsPoint) {
  ASSERT_TRUE(kit_.SelectToolByLabel("TR"));
  trace_.m_elevation = 12.5f;
  ASSERT_TRUE(trace_.MouseDown(-50, 0));
  EXPECT_TRUE(console_.InTrace());
  expectBackToTheUser();
  std::vector<std::string> lines = newLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "trace");
  EXPECT_TRUE(has(lines, "start"));
  EXPECT_TRUE(has(lines, "trace 12.5"));
  EXPECT_TRUE(has(lines, rtrim(" X,Y,Z               :" + g14(-50) + g14(0) + g14(12.5))));
  const auto xyz = starting(lines, " X,Y,Z               :");
  const auto end = starting(lines, " LENGTH,S3D,TIME,CONC:");
  ASSERT_EQ(xyz.size(), 2u);
  ASSERT_EQ(end.size(), 1u);
  const std::vector<double> at = fields(xyz[1], 22, 14);
  const std::vector<double> run = fields(end[0], 22, 14);
  ASSERT_EQ(at.size(), 3u);
  ASSERT_EQ(run.size(), 4u);
  EXPECT_NEAR(at[0], -1.0, 0.05);  // stopped at the well screen
  EXPECT_EQ(at[1], 0.0);
  EXPECT_EQ(at[2], 12.5);
  EXPECT_NEAR(run[0], 50.0 + at[0], 1e-4);
  EXPECT_NEAR(run[2], axisTime(50.0, -at[0]), 0.005 * run[2]);

  // A second click traces again inside the same run.
  ASSERT_TRUE(trace_.MouseDown(-50, 0));
  lines = newLines();
  EXPECT_EQ(lines.front(), "trace 12.5");
  EXPECT_EQ(starting(lines, " LENGTH,S3D,TIME,CONC:"), end);
  EXPECT_TRUE(console_.InTrace());

  EXPECT_TRUE(console_.ExitTrace());
  EXPECT_FALSE(console_.InTrace());
  expectBackToTheUser();
  lines = newLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "return");
  EXPECT_NE(lines.back().find("Main Menu"), std::string::npos);
  EXPECT_FALSE(console_.ExitTrace());
  EXPECT_TRUE(newLines().empty());

  // The next typed command goes to the main menu, not to TRACE.
  type("well");
  lines = newLines();
  EXPECT_EQ(lines.front(), "well");
  EXPECT_EQ(console_.MenuPath(), "well#");
}

// The cross tool only picks with the left button; the right one repeats the last command typed
// in TRACE at its point.
TEST_F(ConsoleTrace, CrossToolRepeatsTheLastTraceCommandAtItsPoint) {
  console_.EnterTrace();
  ASSERT_TRUE(console_.InTrace());
  newLines();
  ASSERT_TRUE(kit_.SelectToolByLabel("CR"));
  // Nothing typed in TRACE yet: nothing to repeat.
  ASSERT_TRUE(cross_.RightMouseDown(30, 40));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].rfind("No command in the TRACE module has been stored", 0), 0u);
  EXPECT_TRUE(newLines().empty());

  ASSERT_TRUE(cross_.MouseDown(30, 40));
  EXPECT_TRUE(newLines().empty());
  type("head");
  struct Case {
    double x, y;
  } const cases[] = {{30, 40}, {-50, 0}, {0, -75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    if (c.x != 30) {
      ASSERT_TRUE(cross_.RightMouseDown(c.x, c.y));
    }
    const std::vector<std::string> lines = newLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "head");
    const auto report = starting(lines, "LAYER,X,Y,HEAD:      :");
    ASSERT_EQ(report.size(), 1u);
    const std::vector<double> v = fields(report[0], 22, 4);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0], 1.0);
    const std::vector<double> xyh = fields(report[0], 28, 13);
    ASSERT_EQ(xyh.size(), 3u);
    EXPECT_EQ(xyh[0], c.x);
    EXPECT_EQ(xyh[1], c.y);
    EXPECT_NEAR(xyh[2], head(c.x, c.y), 1e-5 * xyh[2]);
    EXPECT_TRUE(console_.InTrace());
    expectBackToTheUser();
  }
  EXPECT_EQ(messages().size(), 1u);
}

// A push from an Idle frame leaves TRACE first; a push the core asks for while it runs leaves
// TRACE as it is.
TEST_F(ConsoleTrace, StorePushLeavesTraceOnlyFromAnIdleFrame) {
  console_.EnterTrace();
  ASSERT_TRUE(console_.InTrace());
  newLines();
  const int pushes = store_.PushCount();

  core::GuiCallbacks& cb = core::guiCallbacks();
  const auto showLine = cb.showConsoleLine;
  CoreState stateAtPush = CoreState::Idle;
  bool pushed = false;
  cb.showConsoleLine = [&](const int* codes, int n) {
    if (!pushed) {
      pushed = true;
      stateAtPush = console_.State();
      store_.ToORVIK();
    }
    showLine(codes, n);
  };
  type("tol 5");
  cb.showConsoleLine = showLine;
  ASSERT_TRUE(pushed);
  EXPECT_EQ(stateAtPush, CoreState::Running);
  EXPECT_EQ(store_.PushCount(), pushes + 1);
  EXPECT_TRUE(console_.InTrace());
  EXPECT_FALSE(has(newLines(), "return"));

  store_.ToORVIK();
  EXPECT_EQ(store_.PushCount(), pushes + 2);
  EXPECT_FALSE(console_.InTrace());
  expectBackToTheUser();
  const std::vector<std::string> lines = newLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "return");
}

// A GUI command run from TRACE leaves it, runs at the main menu and enters TRACE again.
TEST_F(ConsoleTrace, GuiCommandRunsOutsideTraceAndComesBack) {
  console_.EnterTrace();
  newLines();
  console_.RunCommand("solv");
  EXPECT_TRUE(console_.InTrace());
  expectBackToTheUser();
  const std::vector<std::string> lines = newLines();
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  ASSERT_TRUE(has(lines, "return"));
  ASSERT_TRUE(has(lines, "solv"));
  ASSERT_TRUE(has(lines, "start"));
  EXPECT_LT(at("return"), at("solv"));
  EXPECT_LT(at("solv"), at("trace"));
  EXPECT_LT(at("trace"), at("start"));
}

// The GUI's own TRACE calls come back without waiting for a typed line; only a line typed in
// TRACE leaves the core waiting for the next one, as in every module. A wait that started
// inside the trace tool's click would hold its command back until the user typed something.
TEST_F(ConsoleTrace, GuiTraceCallsDoNotWaitForTheUser) {
  int waits = 0;
  app().startEventSubLoop = [&] { ++waits; };
  app().stopEventSubLoop = [] {};
  ASSERT_TRUE(kit_.SelectToolByLabel("TR"));
  ASSERT_TRUE(trace_.MouseDown(-50, 0));
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(console_.InTrace());
  EXPECT_EQ(starting(newLines(), "ENDPOINT OF PATHLINE").size(), 1u);

  type("coor");
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(starting(newLines(), "CURSOR POSITION (X,Y):").size(), 1u);

  ASSERT_TRUE(kit_.SelectToolByLabel("CR"));
  ASSERT_TRUE(cross_.RightMouseDown(20, 20));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(starting(newLines(), "CURSOR POSITION (X,Y):").size(), 1u);

  EXPECT_TRUE(console_.ExitTrace());
  EXPECT_EQ(waits, 1);
  EXPECT_FALSE(console_.InTrace());
  expectBackToTheUser();
}

// A click of the trace tool while the core waits for a line typed in TRACE stops the wait; the
// trace runs in the next frame update, from the clicked point.
TEST_F(ConsoleTrace, TraceToolClickDuringALineWaitRunsInTheNextUpdate) {
  console_.EnterTrace();
  ASSERT_TRUE(kit_.SelectToolByLabel("TR"));
  trace_.m_elevation = 5.0f;
  int waits = 0, stops = 0;
  app().startEventSubLoop = [&] {
    if (++waits == 1) {
      EXPECT_TRUE(trace_.MouseDown(-50, 0));
    }
  };
  app().stopEventSubLoop = [&] { ++stops; };
  newLines();
  type("tol");
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(stops, 1);
  std::vector<std::string> lines = newLines();
  EXPECT_FALSE(has(lines, "trace 5"));
  EXPECT_TRUE(console_.InTrace());
  expectBackToTheUser();

  console_.ProcessUserEntry();
  lines = newLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "trace 5");
  EXPECT_TRUE(has(lines, rtrim(" X,Y,Z               :" + g14(-50) + g14(0) + g14(5))));
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(console_.InTrace());
  expectBackToTheUser();
}
