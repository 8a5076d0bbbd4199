/*
 * Checks how unit numbers, console pseudo-files and file name prefixes are handled, first by
 * calling the functions in this process and then by running the built program with redirected
 * input and output. The in-process tests share the global tables IOUNITS, IOSETTINGS and LINEBUF,
 * so the fixture resets the units around each test and collects what the program sends to the GUI
 * callbacks. Tests that need console units open call openConsoles first, since lines written to a
 * console unit reach the callbacks while lines to a file unit do not. The later tests use files in
 * the current folder: they write in.txt or feed a pipe, then judge the exit status and the files
 * the program leaves.
 */
#include "core/shell/testhooks.h"
#include "core/shell/units.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "support/core_fixture.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

// The callbacks store the GUI's lines in lines_ and its errors in errors_. They capture this, and
// googletest makes a new fixture object for each test, so both lists start empty.
class UnitsTest : public CoreTest {
 protected:
  // The base set-up comes first because the later steps change the state it prepares. Removing
  // CONtmp1 to CONtmp9 lets the tests predict which name the next console unit gets.
  void SetUp() override {
    CoreTest::SetUp();
    resetUnitsForTest();  // no unit open, no console pseudo-file left
    for (char d = '1'; d <= '9'; ++d) fs::remove(std::string("CONtmp") + d);
    GuiCallbacks& cb = guiCallbacks();
    cb.showConsoleLine = [this](const int* codes, int n) { lines_.push_back(text(codes, n)); };
    cb.showConsoleError = [this](const int* codes, int n) { errors_.push_back(text(codes, n)); };
  }
  void TearDown() override {
    resetUnitsForTest();
    CoreTest::TearDown();
  }
  // The callbacks pass one character code per int and a count, with no terminator, so n alone
  // bounds the loop.
  static std::string text(const int* codes, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(codes[i]);
    return s;
  }
  // A list that starts with a negative entry copies nothing into the table, so SETLU opens the
  // console units the table already names, 45 and 46.
  void openConsoles() {
    const int none[] = {-1};
    SETLU(none, 1);
  }
  std::vector<std::string> lines_, errors_;
};

TEST_F(UnitsTest, UnitTableStartsWithItsInitialContents) {
  // A field that is added or widened changes the size and stops the build here.
  static_assert(sizeof(IoUnits) == 48 * 4, "one block of 4-byte integers");
  const IoUnits& u = IOUNITS;
  EXPECT_EQ(u.NTEMPUSED, 0);
  // Slot 1 is INPUT, on 45, and slots 2 to 4 share 46. Index 10 is the OUTPUT echo (14), index 11
  // the log (17) and indexes 12 to 16 the temporary units 21 to 25; UnitInUse relies on these
  // places.
  const int lunit[17] = {45, 46, 46, 46, 8, 9, 10, 11, 12, 13, 14, 17, 21, 22, 23, 24, 25};
  for (int k = 0; k < 17; ++k) EXPECT_EQ(u.LUNIT[k], lunit[k]) << "slot " << k + 1;
  for (LOGICAL e : u.LECHO) EXPECT_EQ(e, LFALSE);
  EXPECT_EQ(u.LLOG, LFALSE);
  for (LOGICAL t : u.LTEMPUSED) EXPECT_EQ(t, LFALSE);
  EXPECT_EQ(u.NESTLEVEL, 1);
  const int lunest[5] = {31, 32, 33, 34, 35};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(u.LUNEST[k], lunest[k]);
  for (LOGICAL on : u.LCHANON) EXPECT_EQ(on, LTRUE);
  const int ludefault[9] = {1, 2, 3, 4, 11, 12, 13, 14, 17};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(u.LUDEFAULT[k], ludefault[k]);
  EXPECT_EQ(u.LUCONIN, 45);
  EXPECT_EQ(u.LUCONOUT, 46);

  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(IOSETTINGS.PREFIX[k].isBlank());
    EXPECT_EQ(IOSETTINGS.LPREFIX[k], 0);
  }
  EXPECT_EQ(IOSETTINGS.LOVERWRITE, LFALSE);

  // One change of each kind, a table entry, a prefix length and an open file, shows that the reset
  // restores the tables and also closes units.
  IOUNITS.LUNIT[0] = 99;
  IOSETTINGS.LPREFIX[1] = 3;
  ASSERT_EQ(fioOpen(7, "x.txt", "NEW", FileForm::Formatted), 0);
  resetUnitsForTest();
  EXPECT_EQ(IOUNITS.LUNIT[0], 45);
  EXPECT_EQ(IOSETTINGS.LPREFIX[1], 0);
  EXPECT_FALSE(fioIsOpen(7));
}

TEST_F(UnitsTest, ConsoleNames) {
  struct Case {
    std::string name;
    bool console;
  };
  // The first three letters must be all upper or all lower case and what follows must be lower
  // case, so "Con" and "CONTMP" fail. Shortened forms from "CON" to "CONtmp" count, and so does
  // one more character after "CONtmp", but not two. Trailing blanks are ignored, and the last two
  // accepted kinds show that a path or other text may stand before the seven characters.
  const Case cases[] = {
      {"CON", true},          {"con", true},           {"CONt", true},
      {"contm", true},        {"CONtmp", true},        {"CONtmpX", true},
      {"contmpx", true},      {"CONtmp7", true},       {"CONtmp1   ", true},
      {"/tmp/a/CONtmp2", true}, {"anycontmpQ", true},  {"CO", false},
      {"Con", false},         {"CONTMP", false},       {"CONTMP1", false},
      {"CONtmp12", false},    {"", false},             {"CONtmp ", true},
      {"file.txt", false},    {"CONx", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isTrue(LFCONSOLENAME(c.name)), c.console) << '"' << c.name << '"';
}

TEST_F(UnitsTest, GetConsoleName) {
  char name[256];
  // Filling with z shows that the blanks after the name were written by the call: 7 characters of
  // name and 249 blanks make 256.
  std::fill(std::begin(name), std::end(name), 'z');
  getconsolename(name, 256);
  EXPECT_EQ(std::string(name, 256), "CONtmpX" + std::string(249, ' '));

  // Six characters cannot hold the seven of "CONtmpX": the buffer is then blanked, not given a cut
  // name, and the message goes to standard output.
  char small[6];
  std::fill(std::begin(small), std::end(small), 'z');
  testing::internal::CaptureStdout();
  getconsolename(small, 6);
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(small, 6), "      ");
  EXPECT_NE(out.find("getconsolename failed -- passed string too small"), std::string::npos);
}

TEST_F(UnitsTest, SetluWithNegativeFirstEntryOpensTheConsoleUnits) {
  openConsoles();
  for (int k = 0; k < 17; ++k) EXPECT_EQ(IOUNITS.LUNIT[k], IOUNITS_INITIAL.LUNIT[k]);
  fs::path here = fs::canonical(dir_);
  // Names are given out in the order the units are opened, lowest free number first. Slots 2 to 4
  // all name 46, so it takes only one file.
  EXPECT_EQ(fioName(45), (here / "CONtmp1").string());
  EXPECT_EQ(fioName(46), (here / "CONtmp2").string());
  EXPECT_TRUE(isTrue(LFCONSOLEUNIT(45)));
  EXPECT_TRUE(isTrue(LFCONSOLEUNIT(46)));
  EXPECT_TRUE(isTrue(LFOUTCONSOLE()));
  EXPECT_FALSE(isTrue(LFCONSOLEUNIT(47)));

  IODELCONSOLE();
  EXPECT_FALSE(fioIsOpen(45));
  EXPECT_FALSE(fioIsOpen(46));
  EXPECT_FALSE(fs::exists("CONtmp1"));
  EXPECT_FALSE(fs::exists("CONtmp2"));
}

TEST_F(UnitsTest, SetluCopiesEntriesUpToTheFirstNegative) {
  // The -1 ends the copy, so 60 is never looked at and slots 3 and 4 keep 46.
  const int some[] = {50, 51, -1, 60};
  SETLU(some, 4);
  EXPECT_EQ(IOUNITS.LUNIT[0], 50);
  EXPECT_EQ(IOUNITS.LUNIT[1], 51);
  EXPECT_EQ(IOUNITS.LUNIT[2], 46);
  EXPECT_EQ(IOUNITS.LUNIT[3], 46);
  EXPECT_TRUE(isTrue(LFCONSOLEUNIT(50)));
  EXPECT_TRUE(isTrue(LFCONSOLEUNIT(51)));
  EXPECT_TRUE(isTrue(LFCONSOLEUNIT(46)));
  // The console units are opened in slot order, 50, 51, then 46, so 46 takes the third name.
  EXPECT_EQ(fioUnitOf("CONtmp3"), 46);

  resetUnitsForTest();
  // A list with all 17 entries needs no negative end mark. The first four slots become console
  // units, here 60 to 63.
  int all[17];
  for (int k = 0; k < 17; ++k) all[k] = 60 + k;
  all[4] = 0;  // zero is copied like any other number
  SETLU(all, 17);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(IOUNITS.LUNIT[k], all[k]);
  for (int u : {60, 61, 62, 63}) EXPECT_TRUE(isTrue(LFCONSOLEUNIT(u))) << u;
}

TEST_F(UnitsTest, ConsoleUnitsSkipAPseudoFileHeldElsewhere) {
  // Unit 5 holds the first name, so the console units must move on to the next two rather than
  // share it.
  ASSERT_EQ(fioOpen(5, "CONtmp1", "UNKNOWN", FileForm::Formatted), 0);
  openConsoles();
  EXPECT_EQ(fioUnitOf("CONtmp2"), 45);
  EXPECT_EQ(fioUnitOf("CONtmp3"), 46);

  int status = 77;
  IOOPENCONSOLE(45, status);  // already open: status untouched
  EXPECT_EQ(status, 77);
  IOOPENCONSOLE(47, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fioUnitOf("CONtmp4"), 47);
}

TEST_F(UnitsTest, SetluReportsAConsoleThatCannotBeOpened) {
  // A folder under each of the nine names leaves no name that can be opened as a file.
  for (char d = '1'; d <= '9'; ++d) fs::create_directory(std::string("CONtmp") + d);
  ASSERT_EQ(fioOpen(48, "err.txt", "NEW", FileForm::Formatted), 0);
  // The third entry is the unit SETLU writes its error to, so it is put on a real file that can be
  // read back.
  const int list[] = {45, 46, 48, 46};
  SETLU(list, 4);
  EXPECT_FALSE(fioIsOpen(45));
  EXPECT_FALSE(fioIsOpen(46));
  // SETLU returns no status, so a direct call that fails for the same reason supplies the number
  // expected in the message. The file must hold that one line only, though neither 45 nor 46 could
  // be opened.
  int status = 0;
  IOOPENCONSOLE(49, status);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fioIsOpen(49));
  fioClose(48);
  std::string expected = "ERROR IN OPENING FILE IN SETLU; ERROR NR=" + fmtI(status, 6) + "\n";
  EXPECT_EQ(readFile("err.txt"), expected);
}

TEST_F(UnitsTest, UnitInUse) {
  openConsoles();
  ASSERT_EQ(fioOpen(4, "out.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(1, "in.txt", "NEW", FileForm::Formatted), 0);
  IoUnits& u = IOUNITS;
  // The first argument of LFUNITINUSE is the default unit of the channel being changed, the second
  // the unit wanted for it. A channel may keep its own unit, but another channel may not take it.
  u.LUNIT[3] = 4;  // OUTPUT on its default unit

  // A console unit is never in use, even as the INPUT unit.
  EXPECT_FALSE(isTrue(LFUNITINUSE(4, 45)));
  EXPECT_FALSE(isTrue(LFUNITINUSE(2, 46)));
  // OUTPUT's own unit, not shared.
  EXPECT_FALSE(isTrue(LFUNITINUSE(4, 4)));
  // ... but in use when another channel is changed.
  EXPECT_TRUE(isTrue(LFUNITINUSE(2, 4)));

  // The INPUT unit (a file) is in use whatever defunit says.
  u.LUNIT[0] = 1;
  EXPECT_TRUE(isTrue(LFUNITINUSE(1, 1)));
  EXPECT_TRUE(isTrue(LFUNITINUSE(4, 1)));

  // Echo units count only while their echo is on.
  u.LUNIT[10] = 30;  // OUTPUT echo
  EXPECT_FALSE(isTrue(LFUNITINUSE(4, 30)));
  // Echo flag 3 belongs to the unit at index 10. With the flag on, 30 is refused to OUTPUT (4) but
  // not to the echo itself, whose default unit is 14.
  u.LECHO[3] = LTRUE;
  EXPECT_TRUE(isTrue(LFUNITINUSE(4, 30)));
  EXPECT_FALSE(isTrue(LFUNITINUSE(14, 30)));

  // The log likewise.
  EXPECT_FALSE(isTrue(LFUNITINUSE(4, 17)));
  u.LLOG = LTRUE;
  EXPECT_TRUE(isTrue(LFUNITINUSE(4, 17)));
  EXPECT_FALSE(isTrue(LFUNITINUSE(17, 17)));

  // Temporary units while handed out.
  EXPECT_FALSE(isTrue(LFUNITINUSE(4, 23)));
  // Flag 2 belongs to the third temporary unit: 21, 22, 23.
  u.LTEMPUSED[2] = LTRUE;
  EXPECT_TRUE(isTrue(LFUNITINUSE(4, 23)));

  EXPECT_FALSE(isTrue(LFUNITINUSE(4, 99)));
}

TEST_F(UnitsTest, WriteLineToAFile) {
  ASSERT_EQ(fioOpen(20, "out.txt", "NEW", FileForm::Formatted), 0);
  std::string line(80, ' ');
  line.replace(0, 5, "hello");
  // Columns 79 and 80 lie beyond the length of 78 passed below and must not reach the file.
  line[78] = '7';
  line[79] = '8';
  IOWRITELINE(2, 20, line, 78);
  IOWRITELINE(3, 20, line, 78);  // class makes no difference for a file
  // A blank line is written as a single blank, not as an empty line. Elsewhere trailing blanks are
  // dropped, and a length greater than the text, as with "abc", adds nothing.
  IOWRITELINE(4, 20, std::string(80, ' '), 78);
  IOWRITELINE(4, 20, "abc   ", 80);
  std::string full(80, 'f');
  IOWRITELINE(4, 20, full, 80);
  ASSERT_EQ(fioClose(20), 0);
  EXPECT_EQ(readFile("out.txt"), "hello\nhello\n \nabc\n" + full + "\n");
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(UnitsTest, WriteLineToTheConsoleGoesToTheGui) {
  openConsoles();
  std::string line = "  console text" + std::string(66, ' ');
  IOWRITELINE(2, 46, line, 78);
  IOWRITELINE(3, 46, "+++BAD+++", 78);
  IOWRITELINE(4, 46, std::string(80, ' '), 78);
  // A blank line of class 3 goes to the ordinary callback, not the error one, which is why three
  // lines and only one error are expected.
  IOWRITELINE(3, 46, std::string(80, ' '), 78);
  ASSERT_EQ(lines_.size(), 3u);
  EXPECT_EQ(lines_[0], "  console text");
  EXPECT_EQ(lines_[1], " ");
  EXPECT_EQ(lines_[2], " ");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "+++BAD+++");

  fioClose(46);  // flush the pseudo-file: nothing went into it
  EXPECT_EQ(readFile("CONtmp2"), "");
}

TEST_F(UnitsTest, DeviceUnits) {
  // The folder makes "PRN/out.txt" a path that can be created, which shows that a device name
  // counts only as the whole name. Unit 20 is still the device, though a folder of that name
  // exists.
  fs::create_directory("PRN");
  ASSERT_EQ(fioOpen(20, "PRN", "OLD", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(21, "lpt1", "OLD", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(22, "PRN/out.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(23, "NUL", "OLD", FileForm::Formatted), 0);
  EXPECT_TRUE(isTrue(LFDEVICEUNIT(20)));
  EXPECT_TRUE(isTrue(LFDEVICEUNIT(21)));
  EXPECT_FALSE(isTrue(LFDEVICEUNIT(22)));
  EXPECT_FALSE(isTrue(LFDEVICEUNIT(23)));
  EXPECT_FALSE(isTrue(LFDEVICEUNIT(24)));
  IOWRITELINE(2, 20, "to the printer", 78);
  IOWRITELINE(2, 22, "to the file", 78);
  fioClose(22);
  EXPECT_EQ(readFile("PRN/out.txt"), "to the file\n");
}

TEST_F(UnitsTest, PrefixName) {
  struct Case {
    const char* what;
    int platform;
    int code;
    std::string prefix;
    std::string name;
    std::string result;
  };
  // Platform 1 joins with a back-slash, platform 2 with a slash. Only the platform's own separator
  // counts as the end of a prefix, so "out/" on platform 1 still gets a back-slash. A bare drive
  // gets none, and a name with a drive or a leading separator ignores the prefix.
  const Case cases[] = {
      {"separator added", 2, 2, "out", "a.dat", "out/a.dat"},
      {"prefix ends in separator", 2, 2, "out/", "a.dat", "out/a.dat"},
      {"bare drive", 2, 2, "C:", "a.dat", "C:a.dat"},
      {"back-slash platform", 1, 2, "out", "a.dat", "out\\a.dat"},
      {"back-slash prefix", 1, 2, "out\\", "a.dat", "out\\a.dat"},
      {"slash prefix on back-slash platform", 1, 2, "out/", "a.dat", "out/\\a.dat"},
      {"drive letter name", 2, 2, "out", "D:a.dat", "D:a.dat"},
      {"absolute name", 2, 2, "out", "/abs/a.dat", "/abs/a.dat"},
      {"code 0", 2, 0, "out", "a.dat", "a.dat"},
      {"code 6", 2, 6, "out", "a.dat", "a.dat"},
      {"other code's prefix empty", 2, 3, "", "a.dat", "a.dat"},
  };
  for (const Case& c : cases) {
    resetUnitsForTest();
    int platform = c.platform;
    guiCallbacks().platform = [platform] { return platform; };
    // Codes 1 to 5 use entry code - 1. Codes 0 and 6 have no entry, so their prefix is put in
    // entry 1, where it must have no effect.
    IOSETTINGS.PREFIX[c.code >= 1 && c.code <= 5 ? c.code - 1 : 1] = c.prefix;
    IOSETTINGS.LPREFIX[c.code >= 1 && c.code <= 5 ? c.code - 1 : 1] =
        static_cast<int>(c.prefix.size());
    LINEBUF.FILENAME = c.name;
    EXPECT_TRUE(isTrue(IOPREFIXNAME(c.code))) << c.what;
    EXPECT_EQ(LINEBUF.FILENAME.str(), c.result) << c.what;
  }
}

TEST_F(UnitsTest, PrefixNameRefusesANameThatDoesNotFit) {
  // The refusal is reported on a console unit, so the consoles must be open for it to arrive in
  // errors_.
  openConsoles();
  guiCallbacks().platform = [] { return 2; };
  std::string prefix(100, 'p');
  IOSETTINGS.PREFIX[1] = prefix;
  IOSETTINGS.LPREFIX[1] = 100;

  std::string fits(155, 'n');  // 100 + separator + 155 = 256
  LINEBUF.FILENAME = fits;
  EXPECT_TRUE(isTrue(IOPREFIXNAME(2)));
  EXPECT_EQ(LINEBUF.FILENAME.str(), prefix + "/" + fits);
  EXPECT_TRUE(errors_.empty());

  std::string tooLong(156, 'n');
  // 100 + 1 + 156 = 257 is one more than fits. The name must then stay as it was, neither joined
  // nor cut.
  LINEBUF.FILENAME = tooLong;
  EXPECT_FALSE(isTrue(IOPREFIXNAME(2)));
  EXPECT_EQ(LINEBUF.FILENAME.str(), tooLong);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].substr(0, 3), "+++");
  EXPECT_NE(errors_[0].find("TOO LONG"), std::string::npos);
}

TEST_F(UnitsTest, PrefixForTheGui) {
  struct Case {
    int platform;
    std::string prefix;
    std::string result;
  };
  const Case cases[] = {
      {1, "", ""},          {1, "..", "..\\"},      {2, "..", "../"},
      {2, "dir", "dir/"},   {2, "dir/", "dir/"},    {1, "C:", "C:"},
      {1, "d\\", "d\\"},
  };
  for (const Case& c : cases) {
    int platform = c.platform;
    guiCallbacks().platform = [platform] { return platform; };
    IOSETTINGS.PREFIX[4] = c.prefix;
    IOSETTINGS.LPREFIX[4] = static_cast<int>(c.prefix.size());
    int out[257];
    int length = -1;
    char sep = IOPREFIXNAMEGUI(out, 5, length);
    EXPECT_EQ(sep, platform == 1 ? '\\' : '/');
    EXPECT_EQ(text(out, length), c.result) << c.prefix;
  }
  int out[257];
  int length = -1;
  // Code 0 gives an empty result although entry 4 still holds the last case's prefix.
  IOPREFIXNAMEGUI(out, 0, length);
  EXPECT_EQ(length, 0);
}

}  // namespace

// However orvik-core ends (STOP typed in MAIN or in a module, or the end of its input), it leaves
// no console pseudo-file behind.
TEST_F(UnitsTest, OrvikCoreLeavesNoConsolePseudoFiles) {
  // "WIND" and the empty text never say STOP, so they end at the end of the input.
  for (const char* input : {"STOP", "stop now", "WELL\nSTOP", "AQUI\nPOLY\nstop", "WIND", ""}) {
    writeFile("in.txt", std::string(input) + "\n");
    ASSERT_EQ(std::system(ORVIK_CORE_EXE " < in.txt > out.txt"), 0) << input;
    EXPECT_FALSE(fs::exists("CONtmp1")) << input;
    EXPECT_FALSE(fs::exists("CONtmp2")) << input;
    // This text shows that the program really ran, since missing pseudo-files alone would not.
    EXPECT_NE(readFile("out.txt").find("MAX. NR. OF EQUATIONS"), std::string::npos);
  }
}

namespace {

// orvik-core's exit status, or 128 + the signal that ended it, or 124 when it ran past the
// guard (it is then killed).
int runCoreProgram(const std::string& input) {
  writeFile("in.txt", input);
  const int status = std::system("timeout -s KILL 20 " ORVIK_CORE_EXE " < in.txt > out.txt 2> err.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int count(const std::string& text, const std::string& part) {
  // The search moves on by one character, so overlapping matches count: "aa" is found twice in
  // "aaa".
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// orvik-core running with its standard input on a pipe.
class RunningCore {
 public:
  // When the pipe or the fork fails, pid_ stays -1 and started() is false, so tests must check it
  // before sending anything.
  RunningCore() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child must close its copy of the write end, or it would never see the end of its input
      // when the parent closes the other copy.
      dup2(fds[0], 0);
      close(fds[0]);
      close(fds[1]);
      if (freopen("out.txt", "w", stdout) == nullptr || freopen("err.txt", "w", stderr) == nullptr)
        _exit(126);
      execl(ORVIK_CORE_EXE, ORVIK_CORE_EXE, static_cast<char*>(nullptr));
      // _exit is used because a child that could not start the program must not run the test
      // process's own exit handlers.
      _exit(127);
    }
    close(fds[0]);
    input_ = fds[1];
  }
  ~RunningCore() {
    if (input_ >= 0) close(input_);
    // Reached with the program still running when a test stops early. The ended_ flag keeps a
    // process id that was already waited for, and may have been reused, from being signalled.
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0 && input_ >= 0; }
  void send(const std::string& lines) {
    // A failed ASSERT here returns from send only; the test itself goes on.
    ASSERT_EQ(write(input_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  }
  // Waits, however long the program takes, until the file holds the text: true; false when the
  // program ends first.
  bool fileHolds(const std::string& path, const std::string& text) {
    for (;;) {
      if (readFile(path).find(text) != std::string::npos) return true;
      int status = 0;
      // WNOHANG makes this a poll: the id comes back only once the program has ended.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        // Read again, because the text may have been written between the first read and the
        // program's end.
        return readFile(path).find(text) != std::string::npos;
      }
      usleep(10000);
    }
  }
  // The status the program ended with (128 + a signal).
  int end(int signal = 0) {
    // The signal goes before the input is closed; otherwise the program could end normally at the
    // end of its input and the signal would not be what ended it.
    if (signal != 0) kill(pid_, signal);
    close(input_);
    input_ = -1;
    int status = 0;
    ended_ = waitpid(pid_, &status, 0) == pid_;
    if (!ended_) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  bool ended_ = false;
};

const std::string kModel =
    "aqui\nperm 10\nthic 20\nbase 0\nretu\nrefe\n1000 0 20\nretu\nwell\ngive\n30 30 20 0.5\n"
    "retu\nsolv\n";
// The head at 50 50 by hand: the potential at the reference point is 0.5 * 10 * 20^2 = 2000. The
// well of 20 at 30 30 adds 20 / (2 pi) * ln(28.28 / 970.46) = -11.25. The head is then sqrt(2 *
// 1988.75 / 10) = 19.9437.
const std::string kHeadLine = "  1  5.00000E+01  5.00000E+01  1.99437E+01";

}  // namespace

// A folder where no console pseudo-file can be made: one message on standard error naming the
// folder and the cause, status 1, at once (no recursion into the end of the input).
TEST_F(UnitsTest, OrvikCoreEndsWithAMessageWhereNoConsoleFileCanBeMade) {
  struct Case {
    const char* name;
    std::function<void()> make;  // in the folder "run"
    const char* cause;
  };
  std::vector<Case> cases = {
      {"folders named CONtmp1..CONtmp9",
       [] {
         for (char d = '1'; d <= '9'; ++d) fs::create_directory(std::string("run/CONtmp") + d);
       },
       "CONtmp9 is a folder"}};
  if (geteuid() != 0)  // root writes into any folder
    cases.push_back({"a read-only folder",
                     [] { fs::permissions("run", fs::perms::owner_read | fs::perms::owner_exec); },
                     "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directory("run");
    c.make();
    // The input and both outputs stay outside "run", so the shell can open them even when that
    // folder is read-only.
    writeFile("in.txt", kModel + "chec\nhead 50 50\nretu\nstop\n");
    const int status =
        std::system("cd run && " ORVIK_CORE_EXE " < ../in.txt > ../out.txt 2> ../err.txt");
    // Write permission is needed to delete the folder, and this comes before the assertions so
    // that a failure leaves no read-only folder behind.
    fs::permissions("run", fs::perms::owner_all);
    fs::remove_all("run");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile("out.txt").find("5.00000E+01"), std::string::npos);  // no command ran
    const std::string err = readFile("err.txt");
    EXPECT_EQ(count(err, "+++CANNOT MAKE A CONSOLE FILE (CONtmp1 TO CONtmp9) IN THE FOLDER "), 1)
        << err;
    EXPECT_NE(err.find(fs::canonical(dir_).string() + "/run: " + c.cause), std::string::npos)
        << err;
  }
}

// Standard input ends its lines at LF, CR LF or a CR alone, as a command file does.
TEST_F(UnitsTest, OrvikCoreReadsLinesEndedByCrLfOrBoth) {
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"CR", "time 3\rtime\rstop\r"},
      {"CR LF", "time 3\r\ntime\r\nstop\r\n"},
      {"LF", "time 3\ntime\nstop\n"},
      {"mixed, a blank line between CR and CR LF", "time 3\r\r\ntime\nstop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(runCoreProgram(c.input), 0);
    const std::string out = readFile("out.txt");
    // Both "time 3" and the bare "time" report the time, so two reports show that the lines were
    // separated properly. The mixed case also ends without a line end after "stop".
    EXPECT_EQ(count(out, "CURRENT TIME IS   3.00000E+00  UNITS"), 2) << out;
    EXPECT_EQ(count(out, "\nstop\n"), 1) << out;
  }
}

// A report sent to a file is on disk while the program waits for its next command: after OUTPUT
// has moved back to the console, and with OUTPUT still on the file when the program is ended by
// SIGTERM or SIGINT.
TEST_F(UnitsTest, OutputFilesHoldTheirReportsBeforeTheProgramEnds) {
  {
    SCOPED_TRACE("OUTPUT moved back to the console");
    RunningCore core;
    ASSERT_TRUE(core.started());
    core.send(kModel + "switch\noutp h.txt\nretu\nchec\nhead 50 50\nretu\nswitch\noutp con\nretu\n");
    // The pipe is still open, so the program is waiting for a command and the text cannot come
    // from files being closed at exit.
    EXPECT_TRUE(core.fileHolds("h.txt", kHeadLine)) << readFile("h.txt");
    core.send("stop\n");
    EXPECT_EQ(core.end(), 0);
    // Without this the next run's fileHolds could find the text left by this one.
    fs::remove("h.txt");
  }
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    RunningCore core;
    ASSERT_TRUE(core.started());
    core.send(kModel + "switch\noutp h.txt\nretu\nchec\nhead 50 50\nretu\n");
    EXPECT_TRUE(core.fileHolds("h.txt", kHeadLine));
    // 143 for SIGTERM and 130 for SIGINT.
    EXPECT_EQ(core.end(sig), 128 + sig);
    EXPECT_NE(readFile("h.txt").find(kHeadLine), std::string::npos) << readFile("h.txt");
    fs::remove("h.txt");
  }
}
