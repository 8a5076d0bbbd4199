// The view's message and question queues, its waits and the busy dialog, with the GUI toolkit
// and no window: frames are the popups alone, the engine's sub-loop is a loop of such frames,
// and the user clicks the first button of the open popup ("OK" or "Yes").
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/OrvikView.h"
#include "support/gui_fixture.h"
#include "support/headless_toolkit.h"
#include "support/log_capture.h"
#include "support/view_access.h"

using aem::OrvikView;
using aem::OrvikViewTestAccess;

namespace {

class ViewMessagesTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    view_ = std::make_unique<OrvikView>();
    aem::app().view = view_.get();
    view_->InstallMessageHandlers();
    aem::AppContext& a = aem::app();
    a.drawFrame = [this] { frame(); };
    a.startEventSubLoop = [this] {
      ++subLoops_;
      subLoop_ = true;
      for (int i = 0; i < 500 && subLoop_; ++i) {
        if (user_) user_();
        frame();
      }
    };
    a.stopEventSubLoop = [this] { subLoop_ = false; };
  }
  void TearDown() override {
    view_.reset();
    GuiTest::TearDown();
  }

  OrvikView& view() { return *view_; }

  // One frame: the popups, with the pointer as the click in progress leaves it.
  void frame() {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse_;
    io.MouseDown[0] = click_ == 2;
    if (click_ > 0) --click_;
    ImGui::NewFrame();
    view().ShowMessages();
    ImGui::Render();
    ++frames_;
    std::map<std::string, int> open;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
      if (w->Active && !w->Hidden && (w->Flags & ImGuiWindowFlags_Popup) != 0) {
        open[w->Name] = openFrames_[w->Name] + 1;
        shown_.insert(w->Name);
      }
    openFrames_ = open;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  bool popupOpen(const std::string& name) { return openFrames_.count(name) != 0; }
  // Presses the popup's first button ("OK" or "Yes", at its bottom left) in the next frame and
  // releases it in the one after; only once the popup has settled and no click is under way.
  bool clickFirstButton(const std::string& name) {
    if (click_ > 0 || !popupOpen(name) || openFrames_[name] < 2) return false;
    ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
    const ImGuiStyle& style = ImGui::GetStyle();
    mouse_ = ImVec2(w->Pos.x + style.WindowPadding.x + 4,
                    w->Pos.y + w->Size.y - style.WindowPadding.y - 4);
    click_ = 2;
    return true;
  }
  // Frames until the popup can be clicked, the click, and the frames it takes.
  void click(const std::string& name) {
    for (int i = 0; i < 10 && !clickFirstButton(name); ++i) frame();
    ASSERT_EQ(click_, 2) << name << " not clickable";
    frames(2);
  }
  // Closes message boxes and answers questions with their first button, one popup at a time,
  // until none is queued; the names in the order they opened.
  std::vector<std::string> clickThrough(int maxPopups = 50) {
    std::vector<std::string> names;
    for (int i = 0; i < maxPopups; ++i) {
      frame();
      const auto& m = OrvikViewTestAccess::messageNames(view());
      const auto& q = OrvikViewTestAccess::questionNames(view());
      if (m.empty() && q.empty()) break;
      const std::string name =
          OrvikViewTestAccess::messageShown(view()) || q.empty() ? m.front() : q.front();
      names.push_back(name);
      click(name);
    }
    return names;
  }

  HeadlessToolkit toolkit_;
  std::unique_ptr<OrvikView> view_;
  bool subLoop_ = false;
  int subLoops_ = 0;
  int frames_ = 0;
  std::function<void()> user_;  // runs before each frame of a sub-loop
  ImVec2 mouse_{-1, -1};
  int click_ = 0;  // 2: press in the next frame, 1: release in it
  std::map<std::string, int> openFrames_;  // popups on the screen, for how many frames
  std::set<std::string> shown_;
};

TEST_F(ViewMessagesTest, TwoMessagesOfOneFrameShowOneAfterTheOther) {
  aem::ShowUserMessage("first", "Error", false, false);
  aem::ShowUserMessage("second", "Error", false, false);
  EXPECT_EQ(OrvikViewTestAccess::messageNames(view()),
            (std::deque<std::string>{"Error", "Error #2"}));
  frames(2);
  EXPECT_TRUE(popupOpen("Error"));
  EXPECT_FALSE(popupOpen("Error #2"));
  EXPECT_EQ(clickThrough(), (std::vector<std::string>{"Error", "Error #2"}));
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_FALSE(OrvikViewTestAccess::messageShown(view()));
}

// Many errors of one run: every one is kept and shown, and the names go on past nine.
TEST_F(ViewMessagesTest, TwelveQueuedMessagesAreAllShownAndTheProgramGoesOn) {
  for (int i = 1; i <= 12; ++i)
    aem::ShowUserMessage("error " + std::to_string(i), "Error", false, false);
  const auto& names = OrvikViewTestAccess::messageNames(view());
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[9], "Error #10");
  EXPECT_EQ(names[10], "Error #11");

  std::vector<std::string> texts;
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) {
    frames(2);
    ASSERT_FALSE(OrvikViewTestAccess::messages(view()).empty());
    texts.push_back(OrvikViewTestAccess::messages(view()).front());
    expected.push_back("error " + std::to_string(i + 1));
    click(OrvikViewTestAccess::messageNames(view()).front());
  }
  EXPECT_EQ(texts, expected);
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_TRUE(shown_.count("Error #11"));
  EXPECT_FALSE(OrvikViewTestAccess::exitRequested(view()));
  EXPECT_FALSE(aem::app().exitRequested);
}

// A name freed by a closed box is used again; only queued messages count.
TEST_F(ViewMessagesTest, NamesCountOnlyQueuedMessages) {
  aem::ShowUserMessage("a", "Error", false, false);
  aem::ShowUserMessage("b", "Error", false, false);
  click("Error");
  aem::ShowUserMessage("c", "Error", false, false);
  EXPECT_EQ(OrvikViewTestAccess::messageNames(view()),
            (std::deque<std::string>{"Error #2", "Error"}));
  EXPECT_EQ(view().GetUniqueMessageName("Information"), "Information");
}

TEST_F(ViewMessagesTest, AtFrontGoesBeforeTheQueue) {
  aem::ShowUserMessage("later", "Error", false, false);
  aem::ShowUserMessage("now", "Information", true, false);
  EXPECT_EQ(OrvikViewTestAccess::messages(view()).front(), "now");
  EXPECT_EQ(clickThrough(), (std::vector<std::string>{"Information", "Error"}));
}

// The caller waits in the sub-loop through the message and its own question, then gets Yes.
TEST_F(ViewMessagesTest, QuestionAskedWhileAMessageIsShownComesAfterIt) {
  aem::ShowUserMessage("Something went wrong.", "Error", false, false);
  frames(2);
  ASSERT_TRUE(popupOpen("Error"));

  std::vector<std::string> order;
  user_ = [&] {
    for (const char* name : {"Error", "Overwrite"})
      if ((order.empty() || order.back() != name) && clickFirstButton(name))
        order.push_back(name);
  };
  const int answer = aem::AskYesNo("Overwrite", "Overwrite the file?");
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"Error", "Overwrite"}));
  EXPECT_EQ(subLoops_, 1);
  EXPECT_FALSE(aem::coreGate().WaitsForUser());
  EXPECT_TRUE(OrvikViewTestAccess::questions(view()).empty());
}

TEST_F(ViewMessagesTest, QuestionDuringAFrameRenderAnswersLater) {
  aem::coreGate().SetFrameRender(true);
  EXPECT_EQ(aem::AskYesNo("Delete Selected", "Are you sure?"), 2);
  aem::coreGate().SetFrameRender(false);
  EXPECT_EQ(subLoops_, 0);
  EXPECT_EQ(aem::TakeQuestionAnswer("Delete Selected"), 2);  // not answered yet

  frames(2);
  ASSERT_TRUE(popupOpen("Delete Selected"));
  click("Delete Selected");
  EXPECT_EQ(aem::TakeQuestionAnswer("Another"), 2);
  EXPECT_EQ(aem::TakeQuestionAnswer("Delete Selected"), 0);
  EXPECT_EQ(aem::TakeQuestionAnswer("Delete Selected"), 2);  // taken once
}

// A message of the same title made the question's name "Add Layer #2"; its answer still
// reaches the caller.
TEST_F(ViewMessagesTest, NumberedQuestionNameStillGetsItsAnswer) {
  aem::ShowUserMessage("note", "Add Layer", false, false);
  user_ = [&] {
    for (const char* name : {"Add Layer", "Add Layer #2"})
      clickFirstButton(name);
  };
  EXPECT_EQ(aem::AskYesNo("Add Layer", "Add a layer?"), 0);

  aem::ShowUserMessage("note", "Add Layer", false, false);
  aem::coreGate().SetFrameRender(true);
  EXPECT_EQ(aem::AskYesNo("Add Layer", "Add a layer?"), 2);
  aem::coreGate().SetFrameRender(false);
  EXPECT_EQ(clickThrough(), (std::vector<std::string>{"Add Layer", "Add Layer #2"}));
  EXPECT_EQ(aem::TakeQuestionAnswer("Add Layer"), 0);
}

TEST_F(ViewMessagesTest, NoWaitWhereAnotherLoopRuns) {
  struct Case {
    const char* name;
    std::function<void(OrvikView&)> set;
  };
  const Case cases[] = {
      {"frame render", [](OrvikView&) { aem::coreGate().SetFrameRender(true); }},
      {"view waits", [](OrvikView&) { aem::coreGate().SetWaitsForUser(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(view());
    aem::ShowUserMessage("text", "Error");
    EXPECT_EQ(aem::AskYesNo("Exit Orvik", "Are you sure?"), 2);
    EXPECT_EQ(subLoops_, 0);
    EXPECT_EQ(OrvikViewTestAccess::messages(view()).size(), 1u);
    EXPECT_EQ(OrvikViewTestAccess::questions(view()).size(), 1u);
    aem::coreGate().SetFrameRender(false);
    aem::coreGate().SetWaitsForUser(false);
    clickThrough();
  }
}

// Closing the last popup ends the wait and gives the console's input field the keyboard.
TEST_F(ViewMessagesTest, WaitingMessageReturnsAfterOk) {
  user_ = [&] {
    clickFirstButton("Information");
  };
  aem::ShowUserMessage("Done.", "Information");
  EXPECT_EQ(subLoops_, 1);
  EXPECT_FALSE(subLoop_);
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_FALSE(aem::coreGate().WaitsForUser());
}

// A wait whose loop cannot start (no running main loop) leaves the view free for the next.
TEST_F(ViewMessagesTest, WaitThatCouldNotStartLeavesNoFlag) {
  aem::app().startEventSubLoop = [this] { ++subLoops_; };
  aem::ShowUserMessage("one", "Error");
  EXPECT_EQ(aem::AskYesNo("Exit Orvik", "Are you sure?"), 2);
  EXPECT_EQ(subLoops_, 2);
  EXPECT_FALSE(aem::coreGate().WaitsForUser());
}

TEST_F(ViewMessagesTest, AfterAConfirmedExitMessagesAreIgnored) {
  OrvikViewTestAccess::exitConfirmed(view()) = true;
  aem::ShowUserMessage("late", "Error");
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_EQ(subLoops_, 0);
}

TEST_F(ViewMessagesTest, UnequalSequencesFailTheSizeAssertion) {
  LogCapture log;
  testing::internal::CaptureStderr();
  OrvikViewTestAccess::messages(view()).push_back("only the text");
  EXPECT_THROW(view().ShowMessages(), std::runtime_error);
  OrvikViewTestAccess::messages(view()).clear();
  OrvikViewTestAccess::questionAnswers(view()).push_back(2);
  EXPECT_THROW(view().ShowMessages(), std::runtime_error);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("m_message.size() == m_messageName.size() && m_message.size() == "
                     "m_messageShowOk.size() && m_message.size() == m_messageShowPtr.size() && "
                     "m_message.size() == m_messageOpenPopup.size()"),
            std::string::npos);
  EXPECT_NE(err.find("m_question.size() == m_questionName.size() && m_question.size() == "
                     "m_questionAnswer.size() && m_question.size() == m_questionOpenPopup.size()"),
            std::string::npos);
}

// The busy dialog: on the screen before the work, closed after its end without a click.
TEST_F(ViewMessagesTest, PleaseWaitClosesAfterTheEndOfWork) {
  OrvikViewTestAccess::initialized(view()) = true;
  view().ShowProcessDialog("        Calculating...        ");
  // Frames until it has been drawn: its first only sizes it.
  EXPECT_EQ(frames_, 2);
  EXPECT_TRUE(popupOpen("Please Wait"));
  EXPECT_TRUE(OrvikViewTestAccess::processDialogOpen(view()));
  EXPECT_EQ(OrvikViewTestAccess::messages(view()).front().size(), 30u);

  view().ShowProcessDialog("again");  // already open: nothing more
  EXPECT_EQ(OrvikViewTestAccess::messages(view()).size(), 1u);

  // The next frame takes it away; the work's end draws none.
  view().ResumeAfterCore();
  EXPECT_EQ(frames_, 2);
  aem::drawFrame();
  aem::drawFrame();
  EXPECT_FALSE(popupOpen("Please Wait"));
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_FALSE(OrvikViewTestAccess::processDialogOpen(view()));
}

TEST_F(ViewMessagesTest, NoBusyDialogBeforeTheCoreStarted) {
  view().ShowProcessDialog("        Calculating...        ");
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());
  EXPECT_EQ(frames_, 0);
}

// Opened by the shell (a file load): the core's end of work leaves it open, the shell's end
// closes it and rings the bell.
TEST_F(ViewMessagesTest, ShellBusyDialogEndsWithTheShell) {
  OrvikViewTestAccess::initialized(view()) = true;
  view().ShowCalculating();
  EXPECT_TRUE(OrvikViewTestAccess::processDialogShownByShell(view()));
  view().ShowProcessDialog("other");
  view().ResumeAfterCore();
  EXPECT_TRUE(popupOpen("Please Wait"));
  EXPECT_EQ(OrvikViewTestAccess::messages(view()).size(), 1u);

  // The bell is the BEL character on standard output.
  const auto bells = [](const std::string& out) {
    return std::count(out.begin(), out.end(), '\a');
  };
  testing::internal::CaptureStdout();
  view().EndProcessDialog();
  EXPECT_EQ(bells(testing::internal::GetCapturedStdout()), 1);
  aem::drawFrame();  // the next frames take it away
  aem::drawFrame();
  EXPECT_FALSE(popupOpen("Please Wait"));
  EXPECT_FALSE(OrvikViewTestAccess::processDialogShownByShell(view()));
  testing::internal::CaptureStdout();
  view().EndProcessDialog();  // not open: no bell
  EXPECT_EQ(bells(testing::internal::GetCapturedStdout()), 0);
}

// A box that waits cannot wait behind "Please Wait": it is queued and the developer told (on the
// standard error).
TEST_F(ViewMessagesTest, WaitingMessageUnderPleaseWaitDoesNotWait) {
  OrvikViewTestAccess::initialized(view()) = true;
  view().ShowProcessDialog("busy");
  testing::internal::CaptureStderr();
  aem::ShowUserMessage("Bad value.", "Error");
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out,
            "+++ DEVELOPER ATTENTION: Show UserMessage without waiting  for user (waitForUser "
            "set to false)\n");
  EXPECT_EQ(subLoops_, 0);
  EXPECT_EQ(OrvikViewTestAccess::messageNames(view()),
            (std::deque<std::string>{"Please Wait", "Error"}));
  view().ResumeAfterCore();
  EXPECT_EQ(clickThrough(), (std::vector<std::string>{"Error"}));
}

// A project whose every line is refused by the core with a box of the window's: under the load's
// "Please Wait" no box can wait, so each joins the load's one report (the first five listed, all
// twelve counted), shown after the load; nothing goes to the standard error and nothing stops.
TEST_F(ViewMessagesTest, ProjectWithTwelveRefusedLinesGivesOneReport) {
  startCore();
  aem::app().setupDone = true;
  OrvikViewTestAccess::initialized(view()) = true;
  FILE* f = std::fopen("twelve.dat", "w");
  ASSERT_NE(f, nullptr);
  for (int i = 0; i < 12; ++i) std::fputs("pause\n", f);
  std::fclose(f);

  testing::internal::CaptureStderr();
  int errors = -1;
  console_.LoadFileIntoORVIK("twelve.dat", [&](int n) { errors = n; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(errors, 12);
  EXPECT_FALSE(OrvikViewTestAccess::processDialogOpen(view()));

  aem::drawFrame();  // the load's box goes in the next frame
  const auto texts = OrvikViewTestAccess::messages(view());
  ASSERT_EQ(texts.size(), 1u);
  std::string listed;
  for (int line = 1; line <= 5; ++line)
    listed += "line " + std::to_string(line) + ": The pause command has been disabled\n";
  EXPECT_EQ(texts[0], "12 errors occurred while opening file (the first 5 are listed):\n\n"
                      "twelve.dat\n\n" + listed + "\nSee Command Console for details.\n");
  EXPECT_EQ(clickThrough(), (std::vector<std::string>{"Error"}));
  EXPECT_FALSE(aem::app().exitRequested);
  EXPECT_EQ(console_.State(), aem::CoreState::Idle);
}

// While the core waits for a typed line (WELL), a question cannot wait: it answers 2 at once
// and the line wait goes on.
TEST_F(ViewMessagesTest, QuestionDuringALineWaitAnswersTwo) {
  startCore();
  int answer = -1;
  aem::CoreState state = aem::CoreState::Idle;
  int loopsBefore = 0;
  user_ = [&] {
    if (answer != -1) return;
    state = console_.State();
    loopsBefore = subLoops_;
    answer = aem::AskYesNo("Exit Orvik", "Are you sure you want to exit Orvik?");
    aem::stopEventSubLoop();
  };
  type("well");
  EXPECT_EQ(state, aem::CoreState::WaitingForLine);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(subLoops_, loopsBefore);  // no second loop
  EXPECT_EQ(OrvikViewTestAccess::questions(view()).size(), 1u);
  EXPECT_FALSE(aem::coreGate().WaitsForUser());
}

// Before an assertion report the recording is saved; a recording that cannot be saved is
// reported on standard error and in an "Error" box.
TEST_F(ViewMessagesTest, PrepareForAssertSavesTheRecording) {
  sre::SDLRenderer& r = view().Renderer();
  view().PrepareForAssert();  // not recording: nothing to do
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());

  bool recording = true, playing = false;
  std::string error;
  ASSERT_TRUE(r.startEventRecorder(recording, playing, "saved.txt", error)) << error;
  view().PrepareForAssert();
  EXPECT_FALSE(r.recordingEvents());
  std::ifstream saved("saved.txt");
  std::string first;
  std::getline(saved, first);
  EXPECT_EQ(first, "# File containing imgui.ini file and recorded SDL events for playback");
  EXPECT_TRUE(OrvikViewTestAccess::messages(view()).empty());

  std::filesystem::create_directory("gone");
  recording = true;
  ASSERT_TRUE(r.startEventRecorder(recording, playing, "gone/lost.txt", error)) << error;
  std::filesystem::remove_all("gone");
  aem::coreGate().SetFrameRender(true);  // as from a frame: the box cannot wait
  testing::internal::CaptureStderr();
  view().PrepareForAssert();
  const std::string err = testing::internal::GetCapturedStderr();
  aem::coreGate().SetFrameRender(false);
  EXPECT_FALSE(r.recordingEvents());
  EXPECT_NE(err.find("'gone/lost.txt' could not be opened"), std::string::npos) << err;
  ASSERT_EQ(OrvikViewTestAccess::messageNames(view()), (std::deque<std::string>{"Error"}));
  EXPECT_EQ(OrvikViewTestAccess::messages(view()).front() + "\n", err);
  EXPECT_TRUE(OrvikViewTestAccess::messageShowOk(view()).front());
}

}  // namespace
