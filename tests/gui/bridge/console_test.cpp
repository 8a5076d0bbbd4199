// The console with the real core and the GUI's callbacks; a line wait returns at once unless a
// test puts something in it.
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ArrayContainer.h"
#include "support/core_calls.h"
#include "support/pending_calls.h"
#include "support/gui_fixture.h"

using namespace aem;

namespace {

const char* const kWellBanner = "Module=WELL;";

int countContaining(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

// Index of the first line containing part, or -1.
int indexOf(const std::vector<std::string>& lines, const std::string& part) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The second command goes to the module through the menu path; the lines the core prints while
// it is walked there stay hidden.
TEST_F(GuiTest, TypedCommandReachesTheModuleItWasLeftIn) {
  startCore();
  std::size_t from = console_.Log().size();
  type("well");
  EXPECT_EQ(console_.MenuPath(), "well#");
  EXPECT_EQ(countContaining(logFrom(from), kWellBanner), 1);
  from = console_.Log().size();
  type("xyz");
  const std::vector<std::string> lines = logFrom(from);
  EXPECT_EQ(lines.front(), "xyz");
  EXPECT_EQ(countContaining(lines, "+++ILLEGAL COMMAND IN WELL+++"), 1);
  EXPECT_EQ(countContaining(lines, kWellBanner), 1);
  EXPECT_EQ(countContaining(lines, "well"), 0);
  EXPECT_EQ(console_.MenuPath(), "well#");
  EXPECT_EQ(console_.State(), CoreState::Idle);
  EXPECT_EQ(console_.Entry(), OrvikEntry::User);
}

class ConsoleLoad : public GuiTest {
 protected:
  // A project file at dir_/sub/name (sub made) whose one comment line shows when it is read.
  std::string project(const std::string& sub, const std::string& name,
                      const std::string& body = "* project was read\n") {
    std::filesystem::create_directories(dir_ / sub);
    const std::filesystem::path path = dir_ / sub / name;
    writeFile(path, body);
    return path.string();
  }
};

TEST_F(ConsoleLoad, ShortPathsGoWholeLongOnesByFileName) {
  startCore();
  const std::string base = (dir_ / "d").string() + "/";
  for (std::size_t length : {72u, 73u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - base.size() - 4, 'p') + ".dat";
    const std::string path = project("d", name);
    ASSERT_EQ(path.size(), length);
    const std::size_t from = console_.Log().size();
    console_.LoadFileIntoORVIK(path);
    const std::vector<std::string> lines = logFrom(from);
    // The command as the core echoes it (its first 78 columns).
    const std::string command =
        length == 72 ? "switch " + path : "switch [long path placeholder] " + name;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], command.substr(0, 78));
    EXPECT_EQ(countContaining(lines, "project was read"), 1);
    EXPECT_TRUE(app().messages.empty());
  }
}

TEST_F(ConsoleLoad, DirectoryWithSeparatorCharactersLoads) {
  startCore();
  const std::string path = project("a b=(c),d;e", "model.dat");
  const std::size_t from = console_.Log().size();
  console_.LoadFileIntoORVIK(path);
  EXPECT_EQ(countContaining(logFrom(from), "project was read"), 1);
  EXPECT_FALSE(console_.Loading());
}

// One box, naming the first errors with the lines of the file they came from: an error's further
// lines under its first, the count that of the errors, and the first five of more.
TEST_F(ConsoleLoad, ErrorsOfALoadGiveOneBox) {
  const std::string illegal = "+++ILLEGAL COMMAND IN MAIN+++";
  struct Case {
    const char* file;
    std::string text;
    std::string box;
  } cases[] = {
      {"two.dat", "xyzzy\nqqqq\n",
       "2 errors occurred while opening file:\n\ntwo.dat\n\nline 1: " + illegal + "\nline 2: " +
           illegal + "\n\nSee Command Console for details.\n"},
      {"seven.dat", "a1\na2\na3\na4\na5\na6\na7\n",
       "7 errors occurred while opening file (the first 5 are listed):\n\nseven.dat\n\nline 1: " +
           illegal + "\nline 2: " + illegal + "\nline 3: " + illegal + "\nline 4: " + illegal +
           "\nline 5: " + illegal + "\n\nSee Command Console for details.\n"},
      {"cut.dat", "aqui\nperm 10\n",
       "1 error occurred while opening file:\n\ncut.dat\n\nline 2:  +++END OF FILE ENCOUNTERED; "
       "CONTROL TRANSFERRED TO KEYBOARD+++\n      +++INPUT DATA HAVE BEEN READ INCOMPLETELY "
       "AND/OR SKIPPED.+++\n\nSee Command Console for details.\n"},
  };
  startCore();
  for (const Case& c : cases) {
    app().messages.clear();
    console_.LoadFileIntoORVIK(project("e", c.file, c.text));
    ASSERT_EQ(app().messages.size(), 1u) << c.file;
    EXPECT_EQ(app().messages[0].title, "Error");
    EXPECT_EQ(app().messages[0].text, c.box);
  }
}

// A notice (a well finer than coordinates hold at its place) is no error: a load that only met
// it reports no error and shows it in a box of its own; beside an error, the errors' box counts
// only the error. The notice is given again where coordinates hold less (6e7 after 6e6).
TEST_F(ConsoleLoad, NoticesOfALoadGiveTheirOwnBox) {
  const auto well = [](const char* at) {
    return std::string("well\ngiven\n") + at + " 300 0.3\nretu\n";
  };
  startCore();
  int errors = -1;
  console_.LoadFileIntoORVIK(project("n", "notice.dat", well("500000 6000000")),
                             [&](int n) { errors = n; });
  EXPECT_EQ(errors, 0);
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].title, "Notice");
  EXPECT_EQ(app().messages[0].text,
            "1 notice given while opening file:\n\nnotice.dat\n\nline 3: +++WELL RADIUS 0.3 "
            "BELOW WHAT COORDINATES HOLD THERE+++\n       COORDINATES NEAR (500000, 6000000) ARE "
            "HELD TO 0.5\n       USE LOCAL COORDINATES: SUBTRACT AN ORIGIN SUCH AS (500000, "
            "6000000)\n\nThe model holds what the file gives.\n");

  app().messages.clear();
  console_.LoadFileIntoORVIK(project("n", "mixed.dat", well("50000000 60000000") + "xyzzy\n"),
                             [&](int n) { errors = n; });
  EXPECT_EQ(errors, 1);
  ASSERT_EQ(app().messages.size(), 2u);
  EXPECT_EQ(app().messages[0].title, "Error");
  EXPECT_EQ(app().messages[0].text,
            "1 error occurred while opening file:\n\nmixed.dat\n\nline 5: +++ILLEGAL COMMAND IN "
            "MAIN+++\n\nSee Command Console for details.\n");
  EXPECT_EQ(app().messages[1].title, "Notice");
  EXPECT_EQ(app().messages[1].text.rfind("1 notice given while opening file:\n\nmixed.dat\n\n"
                                         "line 3: +++WELL RADIUS 0.3 BELOW",
                                         0),
            0u)
      << app().messages[1].text;
}

// A project whose line asks a question (a layer the model does not hold yet) is read whole: the
// question is not answered from the file, the lines after it are read, the window stays, and a
// Notice names the question's line.
TEST_F(ConsoleLoad, AQuestionInAProjectIsNotedAndTheRestRead) {
  startCore();
  struct Case {
    const char* file;
    std::string text;
    std::string note;
  } cases[] = {
      {"ends.dat", "aquifer\nperm 10\nthic 10\nbase -30\nreturn\nlayer 7\n",
       "+++NOTE: THE COMMAND FILE ENDS BEFORE THE ANSWER (YES OR NO) TO THE"},
      {"more.dat", "aquifer\nperm 10\nthic 10\nbase -30\nreturn\nlayer 2\nwell\ngiven\n"
                   "0 0 300 0.3\nretu\n",
       "line 7: +++NOTE: THE LINE AFTER THE QUESTION OF LINE 6 IS NO ANSWER (YES OR NO);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app().messages.clear();
    int errors = -1;
    console_.LoadFileIntoORVIK(project("q", c.file, c.text), [&](int n) { errors = n; });
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(app().exitRequested);
    ASSERT_EQ(app().messages.size(), 1u);
    EXPECT_EQ(app().messages[0].title, "Notice");
    EXPECT_NE(app().messages[0].text.find(c.note), std::string::npos) << app().messages[0].text;
    EXPECT_EQ(console_.State(), CoreState::Idle);
    EXPECT_EQ(console_.MenuPath(), "");
  }
  // No error: the line after the question was read as the WELL command it is.
  EXPECT_EQ(COREaqgetnlayers(), 1);
}

// Requests made while the core waits for a line run once it is back at rest, in order; the wait
// ends so that the core climbs back.
TEST_F(ConsoleLoad, RequestsDuringACoreCallRunAfterIt) {
  startCore();
  const std::string path = project("q", "queued.dat", "* queued project was read\n");
  int waits = 0, stops = 0;
  app().startEventSubLoop = [&] {
    if (++waits > 1) return;
    console_.RunCommand("* queued command");
    console_.LoadFileIntoORVIK(path);
    EXPECT_EQ(console_.State(), CoreState::WaitingForLine);
  };
  app().stopEventSubLoop = [&] { ++stops; };
  const std::size_t from = console_.Log().size();
  type("well");
  EXPECT_EQ(stops, 2);
  const std::vector<std::string> lines = logFrom(from);
  const int banner = indexOf(lines, kWellBanner);
  const int command = indexOf(lines, "* queued command");
  const int load = indexOf(lines, "queued project was read");
  EXPECT_LT(banner, command);
  EXPECT_LT(command, load);
  EXPECT_GE(banner, 0);
  EXPECT_EQ(console_.State(), CoreState::Idle);
}

TEST_F(GuiTest, GuiCommandsAreRefusedInSectionMode) {
  startCore();
  console_.SetSectionMode(true);
  resetCoreCalls();
  console_.RunCommand("grid 20");
  EXPECT_EQ(coreCalls("COREguisetup"), 0);
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].text, "Cannot run command 'grid 20' while in section mode.");
}

// The fatal stop ends the program by an exception out of the core call; the console is at rest
// again and, with the view hidden, nothing but the standard-output line was shown.
TEST_F(GuiTest, FatalStopWithHiddenViewLeavesIdle) {
  startCore();
  app().hidden = true;
  testing::internal::CaptureStdout();
  EXPECT_THROW(type("dump"), std::runtime_error);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Testing Dump Model from Core\n"), std::string::npos);
  EXPECT_TRUE(app().messages.empty());
  EXPECT_TRUE(app().exitRequested);
  EXPECT_EQ(console_.State(), CoreState::Idle);
}

TEST_F(GuiTest, FatalStopShowsItsBoxUnlessHidden) {
  startCore();
  testing::internal::CaptureStdout();
  EXPECT_THROW(type("dump"), std::runtime_error);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_NE(app().messages[0].text.find("\n\nStopping program."), std::string::npos);
}

// A core deeper than the return path gets more return steps, then the fatal stop.
TEST_F(GuiTest, ReturnStepsBeyondThePathAreBounded) {
  startCore();
  std::vector<std::string> steps;
  bool stopped = false;
  app().startEventSubLoop = [&] {
    console_.SetEntry(OrvikEntry::ReturnPath);
    try {
      for (int i = 0; i < 200; ++i) steps.push_back(console_.PullAndPrepareCommand());
    } catch (const std::runtime_error&) {
      stopped = true;
    }
    console_.SetEntry(OrvikEntry::User);
  };
  testing::internal::CaptureStdout();
  type("well");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(steps.size(), 105u);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "ret"), 105);
  EXPECT_NE(out.find("menu path: \"well#\""), std::string::npos);
}

TEST_F(GuiTest, OutputLinesOfTheConsole) {
  console_.ClearAll();
  console_.AppendChar('.');  // an empty log starts a line
  console_.AppendChar('.');
  EXPECT_EQ(console_.Log(), std::vector<std::string>{".."});
  console_.SetEntry(OrvikEntry::MenuPath);
  console_.AddUserLine("hidden while replaying");
  console_.SetEntry(OrvikEntry::User);
  console_.AddUserLine("shown");
  console_.SetSuppressErrors(true);
  console_.AddErrorMessage("+++ERROR+++");
  EXPECT_EQ(console_.Log(), (std::vector<std::string>{"..", "shown"}));
  EXPECT_EQ(console_.Messages(), std::vector<std::string>{"+++ERROR+++"});
  console_.ClearMessages();
  EXPECT_TRUE(console_.Messages().empty());
}
