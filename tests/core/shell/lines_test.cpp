/*
 * Drives the line reading and writing of the core through a scripted host and compares what
 * reaches the console, the error list, the LOG and the INPUT echo. Tests fill OLINE or queue lines
 * with script(), call IOLINES, writeLines or READALINE, and then look at the host's records and at
 * LINEBUF.LINE. Units, channels and switches are shared state in IOUNITS, so the fixture sets them
 * up before each test. A recording has to be closed before it is read back. The character helpers
 * are tested without the fixture, and the last test runs menuPass over scripted commands.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/chars.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// OLINE counts from 1. Used after a batch to show that no text stays behind to turn up in the next
// one.
bool allMessagesBlank() {
  for (int k = 1; k <= 8; ++k)
    if (!OLINE(k).isBlank()) return false;
  return true;
}

}  // namespace

// Console units open, as after start-up.
class LinesTest : public CoreTest {
 protected:
  // A test that calls resetCoreForTest() itself has to repeat this SETLU call afterwards, as the
  // replay test below does.
  void SetUp() override {
    CoreTest::SetUp();
    const int list[] = {-1};
    SETLU(list, 1);
  }
  // Opens a file on the LOG unit and switches the LOG on.
  void logToFile() {
    // LLOG goes on only once the unit is open. A failing ASSERT_EQ leaves just this helper, not
    // the calling test.
    ASSERT_EQ(fioOpen(IOUNITS.LUNIT[11], "log.txt", "UNKNOWN", FileForm::Formatted), 0);
    IOUNITS.LLOG = LTRUE;
  }
  // Closing first makes sure that the text is in the file when it is read. Call it last: the LOG
  // unit is no longer open afterwards.
  std::string closedLog() {
    fioClose(IOUNITS.LUNIT[11]);
    return readFile("log.txt");
  }
};

TEST_F(LinesTest, BatchSendsCountLinesOf78ColumnsAndBlanksAllEight) {
  OLINE(1) = "FIRST";
  OLINE(2) = std::string(78, 'a') + "ZZ";  // columns 79 and 80 never reach a unit
  OLINE(3) = "THIRD";
  // The first argument is the class of the batch, the second the number of lines. OLINE(3) lies
  // beyond the count of 2, so it is not sent, yet it is blanked with the others.
  IOLINES(2, 2);
  EXPECT_EQ(host().console, (std::vector<std::string>{"FIRST", std::string(78, 'a')}));
  EXPECT_TRUE(allMessagesBlank());
}

TEST_F(LinesTest, ReplaySilencesMessagesEverywhereButNotErrors) {
  logToFile();
  host().replay = true;
  writeLines(2, {"A MESSAGE"});
  writeLines(3, {"+++AN ERROR+++"});
  writeLines(4, {"SOME OUTPUT"});
  // Under replay, class 2 is dropped from both the console and the LOG, class 3 goes to the
  // console, the error list and the LOG, and class 4 goes to the console and the LOG but is no
  // error.
  EXPECT_EQ(host().console, (std::vector<std::string>{"+++AN ERROR+++", "SOME OUTPUT"}));
  EXPECT_EQ(host().errors, (std::vector<std::string>{"+++AN ERROR+++"}));
  EXPECT_EQ(closedLog(), "+++AN ERROR+++\nSOME OUTPUT\n");
}

TEST_F(LinesTest, ChannelSwitchedOffStillReachesTheLog) {
  logToFile();
  // This switch stops the console copy only; the LOG depends on LLOG, so both lines are still
  // written there.
  IOUNITS.LCHANON[0] = LFALSE;
  writeLines(2, {"ONE", "TWO"});
  EXPECT_TRUE(host().console.empty());
  EXPECT_EQ(closedLog(), "ONE\nTWO\n");
}

// The echo and the LOG take the line read with all its 80 columns (the console 78): a value ending in column 80 is replayed
// whole from the echo or the LOG.
TEST_F(LinesTest, TypedLineShowsOnConsoleInputEchoAndLog) {
  logToFile();
  IOUNITS.LECHO[0] = LTRUE;
  IOUNITS.LUNIT[7] = IOUNITS.LUCONOUT;  // the INPUT echo on the console too
  // 9 columns, 66 blanks and 5 columns make 80, so a cut at column 78 would turn 25.25 into 25.
  const std::string line = "-3000 500" + std::string(66, ' ') + "25.25";
  ASSERT_EQ(line.size(), 80u);
  script({line});
  IOLINES(1, 0);
  EXPECT_EQ(LINEBUF.LINE.str(), line);
  // The same line arrives twice: first the console copy cut to 78 columns, then the echo with all
  // 80.
  EXPECT_EQ(host().console, (std::vector<std::string>{line.substr(0, 78), line}));
  EXPECT_EQ(closedLog(), line + "\n");
  EXPECT_TRUE(allMessagesBlank());
}

// A line refused for its length is recorded so that the recording, read back, refuses it too:
// from a file as it was written, from the console (which hands over 80 columns) with a mark past
// column 80. A comment taken cut is recorded cut.
TEST_F(LinesTest, RefusedLineIsRecordedSoThatItsReplayRefusesItToo) {
  // 13 columns and 67 zeros. The zeros only lengthen the decimals of 0.2, so the line stays valid
  // up to its last column and one more character makes it too long.
  const std::string well = "60 40 300 0.2" + std::string(67, '0');  // 80 columns, valid
  struct Case {
    const char* name;
    std::string line;
    bool fromFile;
    bool refused;
  };
  // The lines have 81, 681, 81 and 82 columns. Only the comment is over the limit and still
  // accepted, because nothing in its lost columns is a value.
  const Case cases[] = {
      {"file, one column too many", well + "1", true, true},
      {"file, text far out", well + std::string(600, ' ') + "7", true, true},
      {"console", well + "1", false, true},
      {"comment cut", "* " + well, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one test, so each needs fresh core state, and the units have to be opened
    // again after the reset.
    resetCoreForTest();
    const int list[] = {-1};
    SETLU(list, 1);
    logToFile();
    ASSERT_EQ(fioOpen(IOUNITS.LUNIT[7], "echo.txt", "UNKNOWN", FileForm::Formatted), 0);
    IOUNITS.LECHO[0] = LTRUE;
    if (c.fromFile) {
      writeFile("cmds.txt", c.line + "\nnext\n");
      ASSERT_EQ(fioOpen(1, "cmds.txt", "OLD", FileForm::Formatted), 0);
      IOUNITS.LUNIT[0] = 1;
      // With unit 1 as the input unit the channel is switched off, the state in which a command
      // file is read.
      IOUNITS.LCHANON[0] = LFALSE;
    } else {
      script({c.line, "next"});
    }
    READALINE();
    // One READALINE() call passes over a refused line and returns the one after it. The comment is
    // returned instead, shortened to 80 columns, so it starts with "* 60".
    EXPECT_EQ(LINEBUF.LINE.str().substr(0, 4), c.refused ? "next" : "* 60");
    fioClose(IOUNITS.LUNIT[7]);
    const std::string echo = readFile("echo.txt");
    const std::string first = echo.substr(0, echo.find('\n'));
    const std::string log = closedLog();
    EXPECT_EQ(log.substr(0, log.find('\n')), first);  // the LOG's messages follow
    EXPECT_EQ(first.substr(0, 80), c.line.substr(0, 80));
    // The exact text can be expected only from a file and only up to FIO_BEYOND characters past
    // column 80. The other refused lines are checked by their first 80 columns and by being longer
    // than 80.
    if (c.refused && c.fromFile && c.line.size() <= 80 + FIO_BEYOND) {
      EXPECT_EQ(first, c.line);
    }
    // Length is what carries the refusal into the replay: a refused line is recorded with more
    // than 80 columns, the accepted comment with no more than 80.
    EXPECT_EQ(first.size() > 80, c.refused);

    // Read back, the recording refuses the line again and takes the next.
    if (c.fromFile) fioClose(1);
    resetCoreForTest();
    // Without this the errors of the first reading would be counted too; the two expected below
    // belong to the replay alone.
    host().clearOutput();
    SETLU(list, 1);
    ASSERT_EQ(fioOpen(1, "echo.txt", "OLD", FileForm::Formatted), 0);
    IOUNITS.LUNIT[0] = 1;
    IOUNITS.LCHANON[0] = LFALSE;
    READALINE();
    EXPECT_EQ(LINEBUF.LINE.str().substr(0, 4), c.refused ? "next" : "* 60");
    EXPECT_EQ(host().errors.size(), c.refused ? 2u : 0u);
    fioClose(1);
  }
}

TEST_F(LinesTest, ClassesOtherThanTwoToFourRead) {
  script({"zero", "five"});
  // Class 0 reads a single line although the count is 3: "five" is still there for the next call.
  IOLINES(0, 3);
  EXPECT_EQ(LINEBUF.LINE.str(), "zero");
  IOLINES(5, 0);
  EXPECT_EQ(LINEBUF.LINE.str(), "five");
}

TEST_F(LinesTest, ErrorBatchMakesOneBoxWhileTheGuiRunsItsOwnCommands) {
  host().errorBox = true;
  writeLines(3, {"+++FIRST+++", "+++SECOND+++"});
  writeLines(3, {"+++THIRD+++"});
  // The lines of one batch are joined in one box, each with a blank before it; a new batch opens a
  // new box.
  EXPECT_EQ(host().errorBoxes,
            (std::vector<std::string>{" +++FIRST+++ +++SECOND+++", " +++THIRD+++"}));
  host().errorBox = false;
  writeLines(3, {"+++NO BOX+++"});
  // With errorBox off the number of boxes stays at 2, while the error list still grows: 2 + 1 + 1
  // = 4 lines.
  EXPECT_EQ(host().errorBoxes.size(), 2u);
  EXPECT_EQ(host().errors.size(), 4u);
}

TEST_F(LinesTest, EndOfCommandFileGivesRetAndReturnsToTheConsole) {
  writeFile("cmds.txt", "first line\n");
  ASSERT_EQ(fioOpen(1, "cmds.txt", "OLD", FileForm::Formatted), 0);
  IOUNITS.LUNIT[0] = 1;
  IOUNITS.LCHANON[0] = LFALSE;  // as while input comes from a file
  READALINE();
  EXPECT_EQ(LINEBUF.LINE.str(), "first line");
  EXPECT_TRUE(host().console.empty());  // not typed: no copy on MESSAGES

  // Text already in the buffer must not be sent along with the end-of-file notice, and it must be
  // gone afterwards.
  OLINE(3) = "LEFT OVER";
  READALINE();
  // The whole line is replaced: RET and 77 blanks fill the 80 columns, so nothing of "first line"
  // remains behind it.
  EXPECT_EQ(LINEBUF.LINE.view(), "RET" + std::string(77, ' '));
  // The notice is an error: it reaches the console, and the GUI counts it.
  const std::vector<std::string> notice = {
      " +++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++",
      "  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++"};
  EXPECT_EQ(host().errors, notice);
  EXPECT_EQ(host().console, notice);
  EXPECT_TRUE(allMessagesBlank());
  // Reaching the end undoes the whole redirection: the input unit is the console again, its
  // channel is on and the file is closed. The next READALINE() can therefore take a typed line.
  EXPECT_EQ(IOUNITS.LUNIT[0], IOUNITS.LUCONIN);
  EXPECT_TRUE(isTrue(IOUNITS.LCHANON[0]));
  EXPECT_FALSE(fioIsOpen(1));

  script({"typed"});
  READALINE();
  EXPECT_EQ(LINEBUF.LINE.str(), "typed");
}

TEST_F(LinesTest, EndOfFileNoticesAreSkippedWhenTheGuiIsExiting) {
  writeFile("empty.txt", "");
  ASSERT_EQ(fioOpen(1, "empty.txt", "OLD", FileForm::Formatted), 0);
  IOUNITS.LUNIT[0] = 1;
  // LCHANON[0] is not switched off here, so the empty console shows that no notice was sent. RET
  // is still delivered as the line read.
  host().exitRequested = true;
  IOLINES(1, 0);
  EXPECT_TRUE(host().console.empty());
  EXPECT_EQ(LINEBUF.LINE.str(), "RET");
}

TEST(CharsTest, AppendTextLineJoinsLinesBySingleBlanks) {
  char text[30];
  // The buffer is blank-filled and has no terminating null, so its contents are taken by size and
  // trimmed.
  std::memset(text, ' ', sizeof text);
  auto shown = [&] { return std::string(trimRight(std::string_view(text, sizeof text))); };
  EXPECT_TRUE(isTrue(APPENDTEXTLINE(text, "AB", 30, 8)));
  EXPECT_EQ(shown(), " AB");
  // A blank run of ten or more inside a line stays; the next line follows its last character.
  EXPECT_TRUE(isTrue(APPENDTEXTLINE(text, "C            D", 30, 14)));
  EXPECT_EQ(shown(), " AB C            D");
  // The text is 18 characters long by now, but the check counts 20. A length of 12 is therefore
  // refused although 18 + 12 is just 30, and a refusal leaves the text as it was.
  EXPECT_FALSE(isTrue(APPENDTEXTLINE(text, "TOO LONG", 30, 12)));  // 20 + 12 > 30
  EXPECT_EQ(shown(), " AB C            D");
  EXPECT_TRUE(isTrue(APPENDTEXTLINE(text, "E", 30, 10)));          // 20 + 10 fits
  EXPECT_EQ(shown(), " AB C            D E");
}

TEST(CharsTest, WordsAndLengths) {
  struct Case { std::string text; int n, k; bool found; std::string word; };
  // n limits how many characters are searched and k is the word's number from 1. With n = 7 "lake
  // river" is seen as "lake ri", so word 2 is "ri".
  const Case cases[] = {
      {"  lake  river pond ", 19, 2, true, "river"},
      {"lake river", 10, 1, true, "lake"},
      {"lake river", 7, 2, true, "ri"},   // the word ends at character n
      {"lake river", 10, 3, false, ""},
      {"     ", 5, 1, false, ""},
  };
  for (const auto& c : cases) {
    char word[8];
    std::memset(word, '.', sizeof word);
    // Both results start with wrong values, so a word that is not found has to set the length to 0
    // and found to false itself.
    int length = -1;
    LOGICAL found = LTRUE;
    GETNTHWORD(c.n, c.text, length, word, c.k, found);
    EXPECT_EQ(isTrue(found), c.found) << c.text << ' ' << c.k;
    EXPECT_EQ(length, static_cast<int>(c.word.size())) << c.text << ' ' << c.k;
    EXPECT_EQ(std::string(word, c.word.size()), c.word);
  }
}

TEST(CharsTest, PackingAndCharacterClasses) {
  // The first character goes into the lowest byte: 'A' is 0x41 at the right end. A shorter text is
  // filled up with blanks, 0x20, in the high bytes.
  EXPECT_EQ(CHAR4TOINT("ABCD"), 0x44434241);
  EXPECT_EQ(CHAR4TOINT("AB"), 0x20204241);
  char c4[4];
  INTTOCHAR4(c4, 0x44434241);
  EXPECT_EQ(std::string(c4, 4), "ABCD");
  EXPECT_EQ(std::string(1, CHUPPER('q')) + CHUPPER('Q') + CHUPPER('1') + CHLOWER('Q') +
                CHLOWER('{'),
            "QQ1q{");
  for (char c : std::string("-+.0123456789")) EXPECT_TRUE(isTrue(LFNUMBERCHAR(c))) << c;
  for (char c : std::string("eE ,a")) EXPECT_FALSE(isTrue(LFNUMBERCHAR(c))) << c;
  EXPECT_TRUE(isTrue(LFLETTER('z')));
  // '@' and '[' stand directly before 'A' and after 'Z' in ASCII, so they test both ends of the
  // letter range.
  EXPECT_FALSE(isTrue(LFLETTER('@')));
  EXPECT_FALSE(isTrue(LFLETTER('[')));
}

TEST_F(LinesTest, ModuleLoopReportsFlagsWithTheModulesTextsAndSendsItsPath) {
  const MenuSpec spec{"aqui#", "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++",
                      "+++ ILLEGAL COMMAND IN AQUIFER +++", "LAYE HELP RETU $"};
  int banners = 0;
  auto banner = [&] {
    ++banners;
    writeLines(2, {"BANNER"});
  };
  // Each pass takes one line. The unknown command, the empty line and the comment give 0; "he" is
  // enough for HELP, the second keyword, and "retu" is the third.
  script({"bogus", "", "* comment", "he", "retu"});
  std::vector<int> codes;
  for (int pass = 0; pass < 5; ++pass) {
    // Cleared before each pass, so the check shows that every pass sends the path anew.
    host().menuPath = "";
    codes.push_back(menuPass(spec, banner));
    EXPECT_EQ(host().menuPath, "aqui#");
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 2, 3}));
  EXPECT_EQ(banners, 5);
  EXPECT_EQ(host().errors, (std::vector<std::string>{"+++ ILLEGAL COMMAND IN AQUIFER +++"}));

  // A flag that is already up when the pass starts is reported with the module's own text, and the
  // command of that pass is still recognised: LAYE gives 1. The report is an error, so replay does
  // not silence it.
  PARSERSTATE.LMISSING = LTRUE;
  host().replay = true;
  host().menuPath = "";
  script({"laye"});
  EXPECT_EQ(menuPass(spec, banner), 1);
  EXPECT_EQ(host().menuPath, "");  // no path while the console replays one
  EXPECT_EQ(host().errors.back(), "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++");
}
