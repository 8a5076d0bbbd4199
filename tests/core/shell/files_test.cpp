/*
 * Drives the filename dialogues, file deletion, the temporary-unit pool and the text viewer with
 * scripted answers, then compares console lines, error lines, status codes, unit state and the
 * files on disk. The routines take their input from shared globals: LINEBUF.FILENAME carries a
 * name into the calls that do not prompt, IOSETTINGS holds the prefixes and the overwrite switch,
 * and IOUNITS holds the pool. Answers have to be scripted before the call that reads them. A
 * created file reaches its final name when its unit is closed, so tests close the unit before they
 * check the new contents.
 */
#include "core/shell/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/host/headless.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// Lies outside the pool's range of 21 to 25, so files opened here do not disturb what the pool
// tests count.
constexpr int kUnit = 30;

// Prefix codes count from 1 while the arrays count from 0, so PREFIX_SAVE and the like are shifted
// by one. Code 0, which the calls below pass for "no prefix", would index before the array here.
// The stored length has to follow the text, so both are set together.
void setPrefix(int code, const std::string& prefix) {
  IOSETTINGS.PREFIX[code - 1] = prefix;
  IOSETTINGS.LPREFIX[code - 1] = static_cast<int>(prefix.size());
}

// Both prompts are compared as whole console lines, so a change of one blank in the dialogue text
// breaks these tests.
const char* kCreatePrompt = "<FILENAME><R>{to abort}";
const char* kOpenPrompt = "PLEASE ENTER FILENAME; <R> TO ABORT";

// Console units open, as after start-up.
class FilesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const int list[] = {-1};
    SETLU(list, 1);
  }
  const std::vector<std::string>& lines() { return host().console; }
  const std::vector<std::string>& errors() { return host().errors; }
  // Counts whole-line matches; a line that merely contains the text does not count.
  int count(const std::string& line) {
    return static_cast<int>(std::count(lines().begin(), lines().end(), line));
  }
  // Checks the flags and the counter separately, because the two can disagree: a flag left set
  // with a count of 0 still means a unit was not given back properly.
  bool poolFree() {
    for (LOGICAL f : IOUNITS.LTEMPUSED)
      if (isTrue(f)) return false;
    return IOUNITS.NTEMPUSED == 0;
  }
};

// --- Name prompts -------------------------------------------------------------------------------

TEST_F(FilesTest, AbortAnswersGiveUpEveryPrompt) {
  // Abort is recognised in upper, lower and mixed case, with leading blanks, and with a further
  // token behind it: "  ret  7" still aborts.
  for (const char* answer : {"R", "r", "RET", "ret", "Ret", "rEt", "  ret  7"}) {
    SCOPED_TRACE(answer);
    host().clearOutput();
    // 99 is a value no check here expects, so a call that leaves the status untouched fails the
    // test.
    int st = 99;
    script({answer});
    CRFILEDIR(kUnit, FILE_TEXT, st, 0);
    EXPECT_EQ(st, FILE_ABORTED);
    script({answer});
    OPFILUDIR(kUnit, FILE_BINARY, st, 0);
    EXPECT_EQ(st, FILE_ABORTED);
    EXPECT_FALSE(fioIsOpen(kUnit));
    EXPECT_TRUE(errors().empty());
    // The output was cleared once before both dialogues, so one prompt of each sort shows that
    // neither asked a second time.
    EXPECT_EQ(count(kCreatePrompt), 1);
    EXPECT_EQ(count(kOpenPrompt), 1);
  }
}

TEST_F(FilesTest, ReturnIsAFileName) {
  int st = 99;
  // "RETURN" begins with the abort word but is looked up as a file; the missing file brings the
  // prompt back, and "Ret" then ends the dialogue.
  script({"RETURN", "Ret"});
  OPFILUDIR(kUnit, FILE_TEXT, st, 0);
  EXPECT_EQ(st, FILE_ABORTED);
  // The console holds the typed answers as well as the prompts, which is why "RETURN" and "Ret"
  // appear between the program's own lines.
  const std::vector<std::string> want = {kOpenPrompt, "RETURN", "FILE RETURN",
                                         "DOES NOT EXIST; PLEASE ENTER NEW NAME", kOpenPrompt,
                                         "Ret"};
  EXPECT_EQ(lines(), want);

  script({"RETURN"});
  CRFILEDIR(kUnit, FILE_TEXT, st, 0);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fioIsOpen(kUnit));
  EXPECT_EQ(fioClose(kUnit), 0);  // the file takes its name at the close
  EXPECT_TRUE(fs::exists("RETURN"));
}

TEST_F(FilesTest, CreatePromptChecksTheSecondToken) {
  int st = 99;
  // The empty answer and the non-numeric second token are each refused and asked again; a numeric
  // second token passes, and the file is named by the first token alone.
  script({"", "a.dat xyz", "a.dat 12"});
  CRFILEDIR(kUnit, FILE_TEXT, st, 0);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fioIsOpen(kUnit));
  EXPECT_EQ(fioClose(kUnit), 0);
  EXPECT_TRUE(fs::exists("a.dat"));
  // An empty answer is echoed as a single blank, not as an empty line.
  const std::vector<std::string> want = {
      kCreatePrompt, " ",
      "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++", kCreatePrompt, "a.dat xyz",
      "+++ ILLEGAL OR MISSING PARAMETERS IN CRFILE +++", kCreatePrompt, "a.dat 12"};
  EXPECT_EQ(lines(), want);
  EXPECT_EQ(errors().size(), 2u);

  // The open prompt ignores further tokens and names its own routine.
  writeFile("b.dat", "x\n");
  script({"", "b.dat xyz"});
  OPFILUDIR(31, FILE_TEXT, st, 0);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(count("+++ ILLEGAL OR MISSING PARAMETERS IN OPFILU +++"), 1);
}

// --- Creating -----------------------------------------------------------------------------------

TEST_F(FilesTest, ExistingFileIsReplacedOnlyAfterYes) {
  struct Case {
    std::vector<std::string> answers;
    bool overwrite;
    int status;
    bool replaced;
    int questions;
  };
  // An empty answer or "no" leads back to the name prompt, not out of the dialogue. So the third
  // case needs "R" to abort, and the fourth names the file again and meets the question twice.
  // With the overwrite switch on, the name alone is enough and no question appears.
  const Case cases[] = {
      {{"old.dat", "yes"}, false, 0, true, 1},
      {{"old.dat", "Y"}, false, 0, true, 1},
      {{"old.dat", "", "R"}, false, FILE_ABORTED, false, 1},
      {{"old.dat", "no", "old.dat", "yes"}, false, 0, true, 2},
      {{"old.dat"}, true, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.size() * 10 + (c.overwrite ? 1 : 0));
    host().clearOutput();
    writeFile("old.dat", "old contents\n");
    IOSETTINGS.LOVERWRITE = LF(c.overwrite);
    for (const std::string& a : c.answers) host().script.push_back(a);
    int st = 99;
    CRFILEDIR(kUnit, FILE_TEXT, st, 0);
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(fioIsOpen(kUnit), c.replaced);
    // Closing puts the new, empty file in place of the old one, so it has to come before the
    // contents are read. In the aborted case nothing is open and the result is not checked.
    fioClose(kUnit);
    EXPECT_EQ(readFile("old.dat"), c.replaced ? "" : "old contents\n");
    EXPECT_EQ(count("FILE old.dat"), c.questions);
    EXPECT_EQ(count("ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO"),
              c.questions);
    // An answer left over would mean the dialogue ended sooner than the case describes.
    EXPECT_TRUE(host().script.empty());
  }
}

TEST_F(FilesTest, ReplacedBinaryFileIsUnformatted) {
  writeFile("model.sol", "old");
  int st = 99;
  script({"model.sol", "yes"});
  CRFILEDIR(kUnit, FILE_BINARY, st, 0);
  ASSERT_EQ(st, 0);
  const char rec[4] = {1, 2, 3, 4};
  EXPECT_EQ(fioWriteRecord(kUnit, rec, 4), 0);
  fioClose(kUnit);
  // An unformatted record is framed by its length on both sides: 4 bytes of length, 4 of data and
  // 4 of length again give 12. A formatted file would not have this size.
  EXPECT_EQ(fs::file_size("model.sol"), 12u);
}

TEST_F(FilesTest, LongNameQuestionTakesFiveLines) {
  const std::string sub(40, 'd');
  const std::string name(40, 'n');  // 81 characters with the prefix and its separator
  fs::create_directory(sub);
  writeFile(sub + "/" + name, "x");
  setPrefix(PREFIX_SAVE, sub);
  int st = 99;
  script({name, "yes"});
  CRFILEDIR(kUnit, FILE_TEXT, st, PREFIX_SAVE);
  EXPECT_EQ(st, 0);
  const std::string full = sub + "/" + name;
  // The 81-character path is cut after 70, leaving 11 for the second line. A blank line and the
  // question, split over two lines, make up the other three.
  const std::vector<std::string> want = {kCreatePrompt,
                                         name,
                                         "FILE " + full.substr(0, 70),
                                         full.substr(70),
                                         " ",
                                         std::string(26, ' ') + "ALREADY EXISTS;",
                                         "DELETE? PLEASE ANSWER YES OR PRESS ENTER FOR NO",
                                         "yes"};
  EXPECT_EQ(lines(), want);
  EXPECT_EQ(readFile(full), "x");  // replaced at the close
  EXPECT_EQ(fioClose(kUnit), 0);
  EXPECT_EQ(readFile(full), "");
}

TEST_F(FilesTest, CreateWithPrefixAndKinds) {
  fs::create_directory("out");
  setPrefix(PREFIX_OUTPUT, "out");
  int st = 99;
  script({"grid.ra"});
  CRFILEDIR(kUnit, FILE_BINARY, st, PREFIX_OUTPUT);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(fioClose(kUnit), 0);
  EXPECT_TRUE(fs::exists("out/grid.ra"));
  EXPECT_FALSE(fs::exists("grid.ra"));

  // A kind other than 1 and 2 opens nothing, for a new file and for one that is replaced.
  host().clearOutput();
  script({"new.dat"});
  CRFILEDIR(kUnit, 3, st, 0);
  EXPECT_EQ(st, FILE_BAD_KIND);
  EXPECT_FALSE(fioIsOpen(kUnit));
  EXPECT_FALSE(fs::exists("new.dat"));
  // With overwriting on, the existing file raises no question, so the dialogue reaches the check
  // of the kind directly. The old file has to survive that refusal.
  IOSETTINGS.LOVERWRITE = LTRUE;
  script({"out/grid.ra"});
  CRFILEDIR(kUnit, 0, st, 0);
  EXPECT_EQ(st, FILE_BAD_KIND);
  EXPECT_TRUE(fs::exists("out/grid.ra"));
  EXPECT_EQ(count("+++ TYPE NOT SUPPORTED FOR CREATING A FILE +++"), 2);

  // A name in a directory that does not exist cannot be created.
  host().clearOutput();
  script({"nodir/x.dat"});
  CRFILEDIR(kUnit, FILE_TEXT, st, 0);
  EXPECT_EQ(st, FILE_CREATE_FAILED);
  EXPECT_EQ(errors(), std::vector<std::string>{"+++ ERROR DETECTED WHILE ALLOCATING FILE. PLEASE REMEDY +++"});
}

TEST_F(FilesTest, CreateNamedFileWithoutQuestion) {
  fs::create_directory("save");
  setPrefix(PREFIX_SAVE, "save");
  writeFile("save/lay.out", "old");
  int st = 99;
  LINEBUF.FILENAME = "lay.out";
  CRFILENAMEDIR(kUnit, FILE_TEXT, st, PREFIX_SAVE);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fioIsOpen(kUnit));
  // The unit already reports the final path although the old contents are still on disk until the
  // close.
  EXPECT_EQ(fioName(kUnit), fs::canonical("save/lay.out").string());
  EXPECT_EQ(readFile("save/lay.out"), "old");  // replaced at the close
  fioClose(kUnit);
  EXPECT_EQ(readFile("save/lay.out"), "");

  // A name that already carries the prefix is not prefixed again.
  LINEBUF.FILENAME = "save/again.out";
  CRFILENAMEDIR(kUnit, FILE_TEXT, st, PREFIX_SAVE);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(fioClose(kUnit), 0);
  EXPECT_TRUE(fs::exists("save/again.out"));
  EXPECT_TRUE(host().script.empty());
  EXPECT_TRUE(lines().empty());
}

TEST_F(FilesTest, ReplacingAFileHeldByAnotherUnitFails) {
  // Unit 40 stays open during the call, so the name is in use and the replacement has to be
  // refused with the other unit's data intact.
  ASSERT_EQ(fioOpen(40, "held.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioWriteLine(40, "keep"), 0);
  int st = 99;
  LINEBUF.FILENAME = "held.txt";
  CRFILENAMEDIR(kUnit, FILE_TEXT, st, 0);
  EXPECT_EQ(st, FILE_DELETE_FAILED);
  EXPECT_FALSE(fioIsOpen(kUnit));
  EXPECT_EQ(errors(),
            std::vector<std::string>{"+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++"});
  // Closing unit 40 afterwards shows that its line was kept and that the refused call left nothing
  // in its place.
  fioClose(40);
  EXPECT_EQ(readFile("held.txt"), "keep\n");
}

// --- Opening ------------------------------------------------------------------------------------

TEST_F(FilesTest, MissingNameMessagesSplitAt70) {
  // Names on either side of the limit: 70 characters fit the short message, while 71 give the long
  // one with a single "b" carried over to the second line.
  const std::string n70(70, 'a'), n71(71, 'b');
  int st = 99;
  script({n70, n71, "R"});
  OPFILUDIR(kUnit, FILE_TEXT, st, 0);
  EXPECT_EQ(st, FILE_ABORTED);
  const std::vector<std::string> want = {kOpenPrompt,
                                         n70,
                                         "FILE " + n70,
                                         "DOES NOT EXIST; PLEASE ENTER NEW NAME",
                                         kOpenPrompt,
                                         n71,
                                         "FILE " + n71.substr(0, 70),
                                         "b",
                                         " ",
                                         std::string(26, ' ') +
                                             "DOES NOT EXIST; PLEASE ENTER NEW NAME",
                                         kOpenPrompt,
                                         "R"};
  EXPECT_EQ(lines(), want);
  // The short form is an error batch, the long one goes to MESSAGES.
  EXPECT_EQ(errors(), (std::vector<std::string>{"FILE " + n70,
                                                "DOES NOT EXIST; PLEASE ENTER NEW NAME"}));
}

TEST_F(FilesTest, OpenByKindAndPrefix) {
  fs::create_directory("in");
  setPrefix(PREFIX_READ, "in");
  {
    // The inner scope closes the stream and flushes the bytes before the file is opened for
    // reading.
    std::ofstream f("in/data.bin", std::ios::binary);
    // One record in the unformatted layout: the length 2 in four bytes, low byte first, then "ok",
    // then the length again.
    const char rec[] = {2, 0, 0, 0, 'o', 'k', 2, 0, 0, 0};
    f.write(rec, sizeof rec);
  }
  int st = 99;
  script({"data.bin"});
  OPFILUDIR(kUnit, FILE_BINARY, st, PREFIX_READ);
  ASSERT_EQ(st, 0);
  std::vector<std::uint8_t> rec;
  EXPECT_EQ(fioReadRecord(kUnit, rec), 0);
  EXPECT_EQ(rec, (std::vector<std::uint8_t>{'o', 'k'}));
  fioClose(kUnit);

  writeFile("in/text.txt", "line one\n");
  script({"text.txt"});
  OPFILUDIR(kUnit, FILE_TEXT, st, PREFIX_READ);
  ASSERT_EQ(st, 0);
  LineText line;
  EXPECT_EQ(fioReadLine(kUnit, line), 0);
  EXPECT_EQ(line.str(), "line one");
  fioClose(kUnit);

  // The missing-file message shows the prefixed name.
  host().clearOutput();
  script({"none.txt", "r"});
  OPFILUDIR(kUnit, FILE_TEXT, st, PREFIX_READ);
  EXPECT_EQ(st, FILE_ABORTED);
  EXPECT_EQ(count("FILE in/none.txt"), 1);
}

TEST_F(FilesTest, OpenWithUnsupportedKindFails) {
  writeFile("x.txt", "x\n");
  // Starts at 0 because the check below asks for a non-zero status; an untouched variable would
  // fail it.
  int st = 0;
  script({"x.txt"});
  OPFILUDIR(kUnit, 7, st, 0);
  EXPECT_NE(st, 0);
  EXPECT_FALSE(fioIsOpen(kUnit));
  EXPECT_EQ(errors(), std::vector<std::string>{"+++ FILE TYPE NOT SUPPORTED FOR OPENING FILE +++"});
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines().back(), " ");
}

TEST_F(FilesTest, PrefixedNameTooLongIsRefused) {
  // With the separator and the 11 characters of "toolong.dat" the joined name comes to 250 + 1 +
  // 11 = 262 characters.
  const std::string longDir(250, 'p');
  setPrefix(PREFIX_OUTPUT, longDir);
  setPrefix(PREFIX_READ, longDir);
  setPrefix(PREFIX_HELP, longDir);
  int st = 0;
  script({"toolong.dat"});
  CRFILEDIR(kUnit, FILE_TEXT, st, PREFIX_OUTPUT);
  EXPECT_EQ(st, FILE_CREATE_FAILED);
  EXPECT_FALSE(fioIsOpen(kUnit));
  // The output is not cleared in this test, so the error count grows by one with each refused
  // call, from 1 to 4.
  EXPECT_EQ(errors().size(), 1u);

  LINEBUF.FILENAME = "toolong.dat";
  CRFILENAMEDIR(kUnit, FILE_TEXT, st, PREFIX_OUTPUT);
  EXPECT_EQ(st, FILE_CREATE_FAILED);
  EXPECT_EQ(errors().size(), 2u);

  // The open prompt asks again.
  script({"toolong.dat", "R"});
  OPFILUDIR(kUnit, FILE_TEXT, st, PREFIX_READ);
  EXPECT_EQ(st, FILE_ABORTED);
  EXPECT_EQ(errors().size(), 3u);

  LINEBUF.FILENAME = HELP_MAIN;
  SHOWTEXTFILE(1);
  EXPECT_EQ(errors().size(), 4u);
  EXPECT_FALSE(fioIsOpen(kUnit));
  // Looks for stray files: a name cut to fit instead of refused would leave an entry here that
  // does not begin with CONtmp.
  for (const fs::directory_entry& e : fs::directory_iterator(dir_))
    EXPECT_TRUE(e.path().filename().string().starts_with("CONtmp")) << e.path();
  EXPECT_TRUE(poolFree());
}

// --- Deleting -----------------------------------------------------------------------------------

TEST_F(FilesTest, DeleteFile) {
  writeFile("gone.dat", "x");
  int st = 99;
  LINEBUF.FILENAME = "gone.dat";
  DELETEFILE(kUnit, FILE_BINARY, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(fs::exists("gone.dat"));
  EXPECT_FALSE(fioIsOpen(kUnit));

  LINEBUF.FILENAME = "never.dat";  // nothing to delete is no error
  DELETEFILE(kUnit, FILE_TEXT, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(fs::exists("never.dat"));

  writeFile("kept.dat", "x");
  LINEBUF.FILENAME = "kept.dat";
  // An unsupported kind is refused before anything is removed, so the file has to be there
  // afterwards.
  DELETEFILE(kUnit, 5, st);
  EXPECT_EQ(st, FILE_BAD_KIND);
  EXPECT_TRUE(fs::exists("kept.dat"));

  // LINEBUF.FILENAME still holds "kept.dat" from the call before, so the next DELETEFILE aims at
  // the file unit 40 has open.
  ASSERT_EQ(fioOpen(40, "kept.dat", "OLD", FileForm::Formatted), 0);
  DELETEFILE(kUnit, FILE_TEXT, st);
  EXPECT_EQ(st, FILE_DELETE_FAILED);
  EXPECT_TRUE(fs::exists("kept.dat"));
  EXPECT_EQ(count("+++ERROR OCCURRED IN DELETING FILE; POSSIBLE ERROR IN PATH+++"), 1);
}

// --- Temporary units ----------------------------------------------------------------------------

TEST_F(FilesTest, PoolLendsFiveUnits) {
  int st = 99;
  // Units are lent from the lowest free number upwards, 21 first.
  for (int want = 21; want <= 25; ++want) {
    EXPECT_EQ(GETTEMPUNIT(1, st), want);
    EXPECT_EQ(st, 0);
  }
  // The sixth request gets unit 0 and an error status, and the count stays at 5.
  EXPECT_EQ(GETTEMPUNIT(2, st), 0);
  EXPECT_EQ(st, FILE_ABORTED);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 5);
  EXPECT_EQ(errors(), std::vector<std::string>{"+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++"});

  // Unit 23 was lent but no file was opened on it, so mode 1 reports FILE_NOT_OPEN. The unit goes
  // back to the pool all the same, and the next request fills that gap.
  FREETEMPUNIT(23, 1, st);
  EXPECT_EQ(st, FILE_NOT_OPEN);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 4);
  EXPECT_EQ(GETTEMPUNIT(1, st), 23);

  // 20 lies just below the pool's range; the refusal must not lower the count.
  FREETEMPUNIT(20, 1, st);
  EXPECT_EQ(st, FILE_NOT_TEMP);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 5);
}

TEST_F(FilesTest, FreeModesCloseOrDelete) {
  int st = 99;
  const int a = GETTEMPUNIT(1, st), b = GETTEMPUNIT(1, st), c = GETTEMPUNIT(1, st);
  ASSERT_EQ(fioOpen(a, "a.tmp", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(b, "b.tmp", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(c, "c.tmp", "NEW", FileForm::Formatted), 0);
  // Mode 1 closes the file and keeps it, mode 2 closes and deletes it, and mode 0 gives back the
  // number with the file still open.
  FREETEMPUNIT(a, 1, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(fioIsOpen(a));
  EXPECT_TRUE(fs::exists("a.tmp"));
  FREETEMPUNIT(b, 2, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(fs::exists("b.tmp"));
  FREETEMPUNIT(c, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(fioIsOpen(c));
  // The pool counts as free although unit c is still open: lending and opening are tracked
  // separately.
  EXPECT_TRUE(poolFree());
}

TEST_F(FilesTest, ReturningAUnitTwiceKeepsThePoolSound) {
  int st = 99;
  const int a = GETTEMPUNIT(1, st);
  GETTEMPUNIT(1, st);
  FREETEMPUNIT(a, 0, st);
  // The second return must not lower the count again. Two units were lent and one came back, so 1
  // has to remain; a count of 0 would contradict the flag of the unit still lent.
  FREETEMPUNIT(a, 0, st);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 1);
  host().throwOnFatal = true;
  // One unit is still out, so four more requests succeed and the fifth gets 0. Since fatal stops
  // throw here, a pool left inconsistent by the double return would show up as an exception.
  for (int k = 0; k < 4; ++k) EXPECT_NE(GETTEMPUNIT(1, st), 0);
  EXPECT_EQ(GETTEMPUNIT(1, st), 0);
}

TEST_F(FilesTest, InconsistentPoolStopsTheProgram) {
  host().throwOnFatal = true;
  IOUNITS.LTEMPUSED[0] = LTRUE;  // flag set but not counted
  int st = 0;
  EXPECT_THROW(GETTEMPUNIT(1, st), host::FatalStop);
  EXPECT_EQ(count("+++ERROR IN CREATING TEMPORARY UNIT+++"), 1);
}

TEST_F(FilesTest, AbortedPromptsReturnTheirUnits) {
  // TempUnit gives its unit back when each round ends. The first three rounds abort the open
  // prompt and the last two the create prompt, with "R" and "ret" taking turns.
  for (int k = 0; k < 5; ++k) {
    TempUnit temp(FILE_BINARY);
    ASSERT_TRUE(temp.ok());
    int st = 0;
    script({k % 2 ? "ret" : "R"});
    if (k < 3)
      OPFILUDIR(temp.unit(), FILE_BINARY, st, 0);
    else
      CRFILEDIR(temp.unit(), FILE_BINARY, st, 0);
    EXPECT_EQ(st, FILE_ABORTED);
  }
  EXPECT_TRUE(poolFree());

  // Also when the dialogue ends by an exception.
  try {
    // The exception unwinds through temp, whose destructor returns the unit before the handler
    // runs.
    TempUnit temp(FILE_TEXT);
    int st = 0;
    OPFILUDIR(temp.unit(), FILE_TEXT, st, 0);  // no answer left: the host ends the input
    FAIL();
  } catch (const host::EndOfInput&) {
  }
  EXPECT_TRUE(poolFree());
}

// --- Text and help files ------------------------------------------------------------------------

TEST_F(FilesTest, ShowTextFileLineByLine) {
  // Covers four line shapes: a carriage return is dropped, an empty line is shown as one blank, 85
  // characters are cut to 78, and a short line passes unchanged.
  writeFile("notes.txt", "first line\r\n\n" + std::string(85, 'x') + "\nlast\n");
  LINEBUF.FILENAME = "notes.txt";
  SHOWTEXTFILE(0);
  const std::vector<std::string> want = {"first line", " ", std::string(78, 'x'), "last"};
  EXPECT_EQ(lines(), want);
  EXPECT_TRUE(poolFree());
  EXPECT_FALSE(fioIsOpen(21));
}

TEST_F(FilesTest, ShowTextFileMissing) {
  LINEBUF.FILENAME = "absent.txt";
  SHOWTEXTFILE(0);
  // One character more than the 60-column name field of the one-line message, which forces the
  // long form.
  const std::string n61(61, 'm');
  LINEBUF.FILENAME = n61;
  SHOWTEXTFILE(0);
  // The short form pads the name to 60 columns, here 10 characters and 50 blanks. A missing file
  // is reported on the console without an error line.
  const std::vector<std::string> want = {
      "FILE absent.txt" + std::string(50, ' ') + " NOT ON LINE",
      "FILE " + n61, " ", " ", std::string(26, ' ') + " NOT ON LINE"};
  EXPECT_EQ(lines(), want);
  EXPECT_TRUE(errors().empty());
  EXPECT_TRUE(poolFree());
}

// What may block or never end is refused with one error line: FILE must come back.
TEST_F(FilesTest, ShowTextFileRefusesWhatIsNotARegularFile) {
  // Opening a pipe for reading can wait for a writer that does not come, and /dev/zero has no end,
  // so a viewer that simply opened and read them would hang the test.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  for (const char* name : {"/dev/zero", "pipe"}) {
    LINEBUF.FILENAME = name;
    SHOWTEXTFILE(0);
  }
  // The name is padded to 45 columns: 9 + 36 for /dev/zero and 4 + 41 for pipe.
  const std::vector<std::string> want = {
      "+++NOT A REGULAR FILE: /dev/zero" + std::string(36, ' ') + "+++",
      "+++NOT A REGULAR FILE: pipe" + std::string(41, ' ') + "+++"};
  EXPECT_EQ(errors(), want);
  EXPECT_TRUE(poolFree());
}

TEST_F(FilesTest, ShowTextFileStopsAtALineThatIsNotText) {
  // The second line holds control characters. The line before it stays shown, the message gives
  // the number 2, and the third line is not reached.
  writeFile("binary.txt", std::string("shown\nPK\x03\x04\nnot shown\n"));
  LINEBUF.FILENAME = "binary.txt";
  SHOWTEXTFILE(0);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "shown", "+++LINE 2 IS NOT TEXT; THE FILE IS NOT SHOWN FURTHER+++"}));
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_TRUE(poolFree());
}

TEST_F(FilesTest, HelpPagesThroughThePrefix) {
  fs::create_directory("help");
  setPrefix(PREFIX_HELP, "help");
  writeFile("help/OrMnIn.hlp", "MAIN MENU HELP\n");
  writeFile("help/switch.HLP", "SWITCH HELP\n");  // written on Windows
  // A page of the right name outside the help directory must not stand in for the missing one; the
  // message below names the prefixed path.
  writeFile("OrAqIn.hlp", "not in the help directory\n");

  LINEBUF.FILENAME = HELP_MAIN;
  SHOWTEXTFILE(1);
  LINEBUF.FILENAME = HELP_SWITCH;
  SHOWTEXTFILE(1);
  LINEBUF.FILENAME = HELP_AQUIFER;
  SHOWTEXTFILE(1);
  const std::vector<std::string> want = {
      "MAIN MENU HELP", "SWITCH HELP",
      "FILE help/OrAqIn.hlp" + std::string(45, ' ') + " NOT ON LINE"};
  EXPECT_EQ(lines(), want);

  // Without the prefix the name is taken as it is, in its own case only.
  host().clearOutput();
  LINEBUF.FILENAME = "help/SWITCH.hlp";
  SHOWTEXTFILE(0);
  EXPECT_EQ(count("FILE help/SWITCH.hlp" + std::string(45, ' ') + " NOT ON LINE"), 1);
  EXPECT_TRUE(poolFree());
}

TEST_F(FilesTest, ShowTextFileLeavesOtherTemporaryUnitsAlone) {
  writeFile("page.txt", "page\n");
  int st = 0;
  const int a = GETTEMPUNIT(1, st), b = GETTEMPUNIT(1, st);
  ASSERT_EQ(fioOpen(b, "mine.tmp", "NEW", FileForm::Formatted), 0);
  // Leaves a gap below the unit still lent: 21 is free, 22 is out and the count is 1. The viewer
  // has to borrow 21 and give back that same number; working from the count instead could close or
  // release unit b.
  FREETEMPUNIT(a, 0, st);  // one unit lent: the second
  LINEBUF.FILENAME = "page.txt";
  SHOWTEXTFILE(0);
  EXPECT_EQ(lines(), std::vector<std::string>{"page"});
  EXPECT_TRUE(fioIsOpen(b));
  EXPECT_EQ(fioName(b), fs::canonical("mine.tmp").string());
  EXPECT_EQ(IOUNITS.NTEMPUSED, 1);
  EXPECT_FALSE(isTrue(IOUNITS.LTEMPUSED[0]));
  EXPECT_TRUE(isTrue(IOUNITS.LTEMPUSED[1]));

  // With all five lent nothing is shown and no unit changes hands.
  for (int k = 0; k < 4; ++k) GETTEMPUNIT(1, st);
  host().clearOutput();
  SHOWTEXTFILE(0);
  EXPECT_EQ(lines(), std::vector<std::string>{"+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++"});
  EXPECT_EQ(IOUNITS.NTEMPUSED, 5);
  EXPECT_TRUE(fioIsOpen(b));
}

TEST_F(FilesTest, HelpPageNames) {
  EXPECT_EQ(std::size(HELP_PAGES), 43u);
  std::vector<std::string_view> names(std::begin(HELP_PAGES), std::end(HELP_PAGES));
  std::sort(names.begin(), names.end());
  // Sorting first puts equal names side by side, so finding no adjacent pair proves that no page
  // is listed twice.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (std::string_view n : names) EXPECT_TRUE(n.ends_with(".hlp")) << n;
}

}  // namespace
