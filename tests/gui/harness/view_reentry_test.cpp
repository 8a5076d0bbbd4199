// Frames drawn while the core is inside a command: nothing that enters the core or rewrites its
// tables runs before the core is at rest again. A push shows as its first family push.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/harness/view_harness.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "support/view_access.h"

using aem::CoreState;
using aem::OrvikViewTestAccess;

namespace {

std::vector<float> coreWindow() {
  float w[4] = {0, 0, 0, 0};
  aem::COREplgetwin(w[0], w[1], w[2], w[3]);
  return {w[0], w[1], w[2], w[3]};
}

// The polygon push clears the polygons' change flag.
bool polygonsPushed() { return !aem::app().values->IsChanged(2); }

bool called(const std::string& name) {
  const auto& calls = aem::pendingCalls();
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

}  // namespace

TEST_F(ViewHarness, DuringALineWaitNothingRunsOrPushesUntilTheCoreReturned) {
  start();
  step(3);
  aem::OrvikConsole& console = *aem::app().console;
  const std::vector<float> before = coreWindow();
  // A string of the store shows the store's redraw.
  aem::RecordingCurviString river("RIVER");
  aem::app().store->CurviStrings().Append(&river);
  console.SubmitInput("well");
  int waited = 0;
  std::vector<std::string> early;
  eachUpdate([&] {
    if (console.State() != CoreState::WaitingForLine) return false;
    if (waited++ == 0) {
      // A dialog queues a command, the user edits an element, a file action waits, the core
      // asks for a refresh (the store redraws at once, the grid part waits).
      view().QueueCommand("wind 0 0 10 10");
      aem::app().values->SetChanged(2);
      aem::OrvikViewTestAccess::pendingPath(view()) = std::filesystem::absolute("reentry.dat");
      aem::OrvikViewTestAccess::pendingFileAction(view()) = aem::FileAction::Save;
      aem::pendingCalls().clear();
      view().RefreshFromCore();
      // The store's redraw shows as its families' drawing.
      if (!called("CurviString_c::DrawInStateColor RIVER")) early.emplace_back("no redraw");
    }
    if (polygonsPushed()) early.emplace_back("ArrayContainer_c::PushPolygonsToCore");
    if (std::filesystem::exists("reentry.dat")) early.emplace_back("file action");
    // The grid dialog's refresh waits for the first Idle frame.
    if (!OrvikViewTestAccess::refreshFromCorePending(view())) early.emplace_back("grid refresh");
    if (coreWindow() != before) early.emplace_back("wind");
    if (waited < 30) return false;
    aem::stopEventSubLoop();  // the user leaves the console: WELL returns
    return true;
  });
  step(1);  // returns when the wait has ended
  EXPECT_EQ(waited, 30);
  EXPECT_TRUE(early.empty()) << early.front();
  EXPECT_EQ(console.State(), CoreState::Idle);
  step(1);
  EXPECT_TRUE(polygonsPushed());
  EXPECT_TRUE(std::filesystem::exists("reentry.dat"));
  EXPECT_FALSE(OrvikViewTestAccess::refreshFromCorePending(view()));
  EXPECT_EQ(coreWindow(), (std::vector<float>{0, 0, 10, 10}));
  aem::app().store->CurviStrings().Clear();
}

TEST_F(ViewHarness, FramesKeepComingDuringALongGridAndNothingIsPushed) {
  start();
  step(3);
  std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\nretu\n"
                                "give\nunif 1 0\nretu\nwell\nhead\n0 0 15 0.3\nretu\nsolv\n"
                                "grid\nwind -100 -100 100 100\ngrid 100\nretu\n";
  aem::OrvikConsole& console = *aem::app().console;
  // Every reading of the clock is a second later.
  double seconds = 0;
  aem::app().clock = [&seconds] { return seconds += 1.0; };
  const aem::YieldCounts before = aem::yieldCounts();
  int inside = 0;
  bool pushedInside = false;
  eachUpdate([&] {
    if (console.State() == CoreState::Idle) return false;
    if (inside++ == 0) {
      aem::app().values->SetChanged(2);
      aem::pendingCalls().clear();
    }
    if (polygonsPushed()) pushedInside = true;
    return false;
  });
  console.LoadFileIntoORVIK("model.dat");
  EXPECT_EQ(console.State(), CoreState::Idle);
  const long progressFrames = aem::yieldCounts().frames - before.frames;
  EXPECT_GE(progressFrames, std::max(2L, fewestProgressFrames(before)));
  EXPECT_GE(inside, progressFrames);
  EXPECT_FALSE(pushedInside);
  std::string log;
  for (const std::string& line : consoleLog()) log += line + "\n";
  EXPECT_NE(log.find(".........."), std::string::npos) << log;
  step(1);
  EXPECT_TRUE(polygonsPushed());
}

TEST_F(ViewHarness, HidingTheConsoleEndsTheCoresLineWait) {
  start();
  step(3);
  aem::OrvikConsole& console = *aem::app().console;
  console.SubmitInput("well");
  bool hidden = false;
  int waited = 0;
  eachUpdate([&] {
    if (console.State() != CoreState::WaitingForLine) return hidden;
    if (!hidden) {
      hidden = true;
      startPlaying(EventScript().key(SDLK_F5));
    }
    if (++waited < 200) return false;
    aem::stopEventSubLoop();  // the hidden console did not end the wait
    return true;
  });
  EXPECT_TRUE(stepUntil([&] { return hidden && console.State() == CoreState::Idle; }, 300));
  EXPECT_TRUE(hidden);
  EXPECT_LT(waited, 200);
  EXPECT_FALSE(windowRect("Command Console").has_value());
}
