// Closing the program: the question, its answers, a message that must be read first, and a
// close while the core waits for a line.
#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::CoreState;
using aem::OrvikViewTestAccess;

namespace {

// Only queues the event. SDL copies it, so the local may go out of scope, and the program reacts
// once a later frame polls the queue.
void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(ViewHarness, CloseAsksNoKeepsRunningAndALaterYesEndsWithStatusZero) {
  start();
  step(3);
  // Armed before the quit is pushed, so that the answer is ready when the box opens. Button 1 is
  // No, button 0 is Yes.
  answerWhenShown("Exit Orvik", 1);
  pushQuit();
  step(3);
  EXPECT_TRUE(loopRunning());
  // A No has to clear the request as well as leave the exit unconfirmed; the second close below
  // relies on being asked afresh.
  EXPECT_FALSE(OrvikViewTestAccess::exitRequested(view()));
  EXPECT_FALSE(OrvikViewTestAccess::exitConfirmed(view()));
  EXPECT_FALSE(popupOpen("Exit Orvik"));

  step(5);
  answerWhenShown("Exit Orvik", 0);
  pushQuit();
  EXPECT_TRUE(stepUntil([this] { return !loopRunning(); }, 200));
  EXPECT_TRUE(OrvikViewTestAccess::exitConfirmed(view()));
  EXPECT_EQ(view().ExitStatus(), 0);
}

TEST_F(ViewHarness, AQueuedMessageDelaysTheEndUntilClosed) {
  start();
  step(3);
  view().UserMessage("Read me first.", "Information", false, false, true, nullptr);
  int framesWithBox = 0;
  eachUpdate([&] {
    if (popupOpen("Information") && loopRunning()) ++framesWithBox;
    return !loopRunning();
  });
  // The box stays for a while before the user closes it.
  eachUpdate([&] {
    if (framesWithBox < 20) return false;
    okWhenShown("Information");
    return true;
  });
  view().RequestExit();  // no question: the core's STOP
  EXPECT_TRUE(stepUntil([this] { return !loopRunning(); }, 300));
  EXPECT_GE(framesWithBox, 20);
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_EQ(view().ExitStatus(), 0);
}

TEST_F(ViewHarness, CloseDuringALineWaitAsksOnlyAfterTheCoreReturned) {
  start();
  step(3);
  aem::OrvikConsole& console = *aem::app().console;
  console.SubmitInput("well");
  bool closed = false;
  bool askedWhileInside = false;
  // Starts as Running so that the Idle check below fails if the box never opens.
  CoreState stateWhenAsked = CoreState::Running;
  eachUpdate([&] {
    if (!closed && console.State() == CoreState::WaitingForLine) {
      pushQuit();
      closed = true;
    }
    if (popupOpen("Exit Orvik")) {
      stateWhenAsked = console.State();
      return true;
    }
    // Catches a question queued while the core is still inside its wait, even before its box is
    // drawn.
    if (closed && !OrvikViewTestAccess::questions(view()).empty() &&
        console.State() != CoreState::Idle)
      askedWhileInside = true;
    return false;
  });
  answerWhenShown("Exit Orvik", 1);
  // The request flag is also clear before the quit, so without `closed` this wait could end at
  // once.
  EXPECT_TRUE(stepUntil(
      [&] { return closed && !OrvikViewTestAccess::exitRequested(view()); }, 400));
  EXPECT_TRUE(closed);
  EXPECT_FALSE(askedWhileInside);
  EXPECT_EQ(stateWhenAsked, CoreState::Idle);
  // The close ends the line wait but leaves the core in the well menu.
  EXPECT_EQ(console.MenuPath(), "well#");
  step(5);
  EXPECT_TRUE(loopRunning());
  EXPECT_FALSE(OrvikViewTestAccess::exitConfirmed(view()));
  EXPECT_EQ(console.State(), CoreState::Idle);
}
