// Commands the GUI queues for the real core, the busy box and a question that waits.
#include <fstream>
#include <memory>

#include "core/shell/bridge.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

namespace {

const std::string kCalculating = "        Calculating...        ";

std::vector<float> coreWindow() {
  float w[4] = {0, 0, 0, 0};
  aem::COREplgetwin(w[0], w[1], w[2], w[3]);
  return {w[0], w[1], w[2], w[3]};
}

}  // namespace

class StoredCommands : public ViewHarness {
 protected:
  // Records the text of every "Please Wait" box put on the queue.
  void watchBusyBox() {
    eachUpdate([this] {
      const auto& names = OrvikViewTestAccess::messageNames(view());
      const auto& texts = OrvikViewTestAccess::messages(view());
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == "Please Wait") busyTexts_.push_back(texts[i]);
      return false;
    });
  }
  bool settled() {
    return OrvikViewTestAccess::storedCommands(view()).empty() &&
           !OrvikViewTestAccess::runNextPass(view()) &&
           OrvikViewTestAccess::messages(view()).empty();
  }
  std::vector<std::string> busyTexts_;
};

// A batch puts up the box and its commands' paced progress frames show it; a single command
// leaves it to the core.
TEST_F(StoredCommands, TwoShowPleaseWaitAndOneDoesNot) {
  start();
  step(3);
  std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\nretu\n"
                                "well\nhead\n0 0 15 0.3\nretu\nsolv\n";
  aem::app().console->LoadFileIntoORVIK("model.dat");
  step(3);
  watchBusyBox();
  view().QueueCommand("wind 0 0 100 50");
  ASSERT_TRUE(stepUntil([this] { return settled(); }, 100));
  step(3);
  EXPECT_TRUE(busyTexts_.empty());
  EXPECT_EQ(coreWindow(), (std::vector<float>{0, 0, 100, 50}));

  // Every reading of the pacing's clock is a second later: the grid's progress points draw frames.
  double seconds = aem::frameClock();
  aem::app().clock = [&seconds] { return seconds += 1.0; };
  view().QueueCommand("wind 0 0 300 150");
  view().QueueCommand("grid 100");
  ASSERT_TRUE(stepUntil([this] { return settled(); }, 200));
  aem::app().clock = nullptr;
  ASSERT_FALSE(busyTexts_.empty());
  EXPECT_EQ(busyTexts_.front(), kCalculating);
  EXPECT_EQ(busyTexts_.front().size(), 30u);
  EXPECT_EQ(coreWindow(), (std::vector<float>{0, 0, 300, 150}));
  step(2);  // the box goes in the loop's next frame
  EXPECT_FALSE(popupOpen("Please Wait"));
}

// The box names the command before the core's lines; a solve is named as one.
TEST_F(StoredCommands, AnErrorInTheFirstDropsTheSecond) {
  start();
  step(3);
  const std::vector<float> before = coreWindow();
  std::string box;
  recordMessage("Error", box);
  okWhenShown("Error");
  view().QueueCommand("xyzzy");
  view().QueueCommand("wind 0 0 10 10");
  ASSERT_TRUE(stepUntil([this] { return settled(); }, 400));
  EXPECT_EQ(coreWindow(), before);
  EXPECT_EQ(box.rfind("The command 'xyzzy' ended with errors:\n\n +++ILLEGAL COMMAND", 0), 0u) << box;

  // No aquifer: the solve refuses to start.
  box.clear();
  recordMessage("Error", box);
  okWhenShown("Error");
  view().QueueCommand("iterate 0.05 3");
  view().QueueCommand("grid 10");
  ASSERT_TRUE(stepUntil([&] { return settled() && !box.empty(); }, 400));
  EXPECT_EQ(box.rfind("The solve (iterate 0.05 3) ended with errors:\n\n", 0), 0u) << box;
}

TEST_F(ViewHarness, AQuestionFromTheFrameUpdateWaitsForTheClick) {
  start();
  step(3);
  std::string information;
  recordMessage("Information", information);
  int framesAsked = 0;
  eachUpdate([&] {
    if (popupOpen("Test YesNo Outside")) ++framesAsked;
    return !information.empty();
  });
  answerWhenShown("Test YesNo Outside", 0);
  okWhenShown("Information");
  OrvikViewTestAccess::testYesNoOutsideRequest(view()) = true;
  step(1);  // returns once both boxes have been answered
  EXPECT_GE(framesAsked, 4);
  EXPECT_EQ(information, "The 'Yes' button was pressed (outside render loop).");
  EXPECT_TRUE(OrvikViewTestAccess::questions(view()).empty());
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
}

TEST_F(ViewHarness, PleaseWaitFromTheCoreClosesAfterItsEndOfWork) {
  start();
  step(3);
  core::SHOWGUIBUSY();
  step(3);
  EXPECT_TRUE(popupOpen("Please Wait"));
  const Frame busy = screenshot("please-wait");
  const std::optional<ImRect> box = windowRect("Please Wait");
  ASSERT_TRUE(box.has_value());
  // The box covers the grey canvas where it stands.
  const PixelRect in = inside(*box, busy);
  EXPECT_LT(countNear(busy, in, rgb(150, 150, 150), 3), area(in) / 10);
  core::ENDGUIBUSY();
  EXPECT_TRUE(stepUntil([this] { return !popupOpen("Please Wait"); }, 20));
  EXPECT_FALSE(playing());  // no click was needed
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
}
