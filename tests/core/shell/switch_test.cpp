/*
 * Drives the SWITCH command and nested command files with scripted console lines, then checks the
 * console and error lists and the unit tables left behind. A test enters either through the main
 * loop with runMain or directly in the menu with switchMenu. From there lines come from the
 * console or from the file that is the current input, and the end of a file takes input back one
 * level. IOUNITS, IOSETTINGS, LINEBUF and SWITCHSTATE are global, so a setting made in one step
 * still holds in the next step of the same test.
 */
#include "core/shell/switch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/files.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/mainloop.h"
#include "core/shell/testhooks.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Each backslash is doubled in the source, so the banner starts with three. It goes out on the
// MESSAGES channel, so its place in the console list shows when that channel is on again.
const std::string kMainBanner =
    "\\\\\\ Main Menu; Layer=   1 Level=0  Type <COMMAND> for Command Summary///";
// The menu prints these six lines before each command it reads, which is why the log test below
// finds them twice.
const Lines kSwitchBanner = {
    "\\\\\\  ROUTINE SWITCH" + std::string(43, ' ') + "       ///",
    "<INPUT/OUTPUT/MESSAGES/ERROR>(FN)[LU]",
    "<INPUT/OUTPUT/MESSAGES/ERROR ECHO ON/OFF/APPEND>(FN)[LU]",
    "<LOG>(<ON>/<OFF>,FN)[LU]<LU><HELP><RETURN><END>",
    "<OVERWRITEFILES>(<ON>/<OFF>)<CALL>(FILENAME)<BACK>",
    "<PREFIX>[<INPUT>/<OUTPUT>/<READ>/<SAVE>/<HELP>][PREFIX]"};

// The notice at the end of a command file, on the ERROR channel.
const Lines kEndOfFile = {" +++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++",
                          "  +++INPUT DATA HAVE BEEN READ INCOMPLETELY AND/OR SKIPPED.+++"};

// Compares whole lines: a text that is only part of a longer console line does not count as found.
bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Console lines after the first line equal to from (that line excluded).
Lines after(const Lines& lines, const std::string& from) {
  // A line that was not printed gives an empty list, which the callers' size checks and
  // comparisons report as a failure.
  auto it = std::find(lines.begin(), lines.end(), from);
  return it == lines.end() ? Lines{} : Lines(it + 1, lines.end());
}

class SwitchTest : public CoreTest {
 protected:
  // The main loop on these console lines until they are used up.
  // SWIT from the main menu: the commands, then RETU.
  void switchMenu(std::initializer_list<std::string> commands) {
    // SWITCH works on the line already in LINEBUF, so SWIT has to be stored and tokenized before
    // the call. With no file name behind it the menu opens and takes the scripted commands, and
    // the RETU added last closes it.
    script(commands);
    script({"RETU"});
    LINEBUF.LINE = "SWIT";
    TOKENIZE();
    SWITCH();
  }
  // Input is the console at nesting level 1, MESSAGES on, no automatic echo.
  void expectConsoleInput() {
    // The index bases differ: LUNIT and LECHO start with input, LCHANON starts with MESSAGES.
    // Output is therefore LUNIT[3] and LECHO[3] but LCHANON[2]. LUNIT[7] is the unit kept for the
    // input echo, 11 by default.
    const IoUnits& u = IOUNITS;
    EXPECT_EQ(u.NESTLEVEL, 1);
    EXPECT_EQ(u.LUNIT[0], 45);
    EXPECT_TRUE(isTrue(u.LCHANON[0]));
    EXPECT_FALSE(isTrue(u.LECHO[0]));
    EXPECT_EQ(u.LUNIT[7], 11);
    EXPECT_FALSE(isTrue(SWITCHSTATE.SWAUTOECHO));
  }
};

}  // namespace

TEST_F(SwitchTest, DirectFormRunsTheFileEchoedWithMessagesOff) {
  writeFile("cmds.dat", "TIME 2.5\n");
  runMain({"SWIT cmds.dat", "TIME 7"});
  // File lines are echoed; the main banner (MESSAGES) is silent until input is back.
  EXPECT_EQ(host().console, (Lines{"SWIT cmds.dat", "TIME 2.5",
                                   "CURRENT TIME IS   2.50000E+00  UNITS", kEndOfFile[0],
                                   kEndOfFile[1], kMainBanner, "TIME 7",
                                   "CURRENT TIME IS   7.00000E+00  UNITS", kMainBanner}));
  expectConsoleInput();
  EXPECT_FALSE(fioIsOpen(1));
}

TEST_F(SwitchTest, ProjectPathWithBlanksLoadsThroughTheGui) {
  writeFile("my project.dat", "TIME 3\n");
  fs::create_directory("elsewhere");
  // LPREFIX holds the length of the prefix, 9 for "elsewhere". The prefix has no slash of its own;
  // the last part of this test shows one being put in, as "elsewhere/my".
  IOSETTINGS.PREFIX[0] = "elsewhere";  // the GUI's path gets no INPUT prefix
  IOSETTINGS.LPREFIX[0] = 9;
  // The path is handed over as character codes, not through the command line, where the tokenizer
  // would split it at the blank. The typed line holds only "my".
  guiCallbacks().passLoadPath = [] {
    const std::string path = "my project.dat";
    std::vector<int> codes(path.begin(), path.end());
    PUTFILENAME(codes.data(), static_cast<int>(codes.size()));
  };
  host().loading = true;
  runMain({"switch my"});
  EXPECT_EQ(host().console,
            (Lines{"switch my", "TIME 3", "CURRENT TIME IS   3.00000E+00  UNITS", kEndOfFile[0],
                   kEndOfFile[1], kMainBanner}));
  expectConsoleInput();

  // A SWIT line in the project file names its own file.
  writeFile("my project.dat", "SWIT next.dat\n");
  // This file lies in the prefix folder because its name comes from a SWIT line, and such names do
  // get the INPUT prefix even while a project is loading.
  writeFile("elsewhere/next.dat", "TIME 8\n");
  int handedOver = 0;
  guiCallbacks().passLoadPath = [&handedOver] {
    // Were the nested SWIT to ask the GUI for its path again, the project would call itself
    // without end. The exception breaks that loop, and the count of 2 then fails the check below.
    if (++handedOver > 1) throw host::EndOfInput();  // the project would be read again
    const std::string path = "my project.dat";
    std::vector<int> codes(path.begin(), path.end());
    PUTFILENAME(codes.data(), static_cast<int>(codes.size()));
  };
  host().clearOutput();
  runMain({"switch my"});
  EXPECT_EQ(handedOver, 1);
  EXPECT_TRUE(contains(host().console, "CURRENT TIME IS   8.00000E+00  UNITS"));
  expectConsoleInput();

  // Not loading: the name comes from the line and gets the prefix; the menu follows.
  host().loading = false;
  host().clearOutput();
  runMain({"switch my"});
  const Lines expected = {"switch my", "FILE elsewhere/my",
                          "DOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME"};
  // The three message lines and the first banner line are read by position, so the list must hold
  // at least four entries.
  ASSERT_GE(host().console.size(), 4u);
  EXPECT_EQ(Lines(host().console.begin(), host().console.begin() + 3), expected);
  EXPECT_EQ(host().console[3], kSwitchBanner[0]);
}

TEST_F(SwitchTest, FourCallsNestAndAFifthUnwindsToTheConsole) {
  // Each file opens the menu, calls the next one and has a TIME line that would show if it went on
  // after its CALL. The console calls c1.dat, c1.dat calls c2.dat and so on, so the CALL of c5.dat
  // in c4.dat is the fifth and is refused.
  for (int k = 1; k <= 4; ++k)
    writeFile("c" + std::to_string(k) + ".dat",
              "SWIT\nCALL c" + std::to_string(k + 1) + ".dat\nTIME " + std::to_string(k) + "\n");
  writeFile("c5.dat", "TIME 5\n");
  runMain({"SWIT", "CALL c1.dat", "TIME 9"});
  EXPECT_EQ(host().errors,
            (Lines{"+++YOU HAVE REACHED THE MAX.LEVEL OF NESTING; NO FURTHER FILES READ+++"}));
  // The refusal has to close the whole chain, not just the innermost file, so no unit of the
  // nested files may stay open.
  for (int unit = 31; unit <= 35; ++unit) EXPECT_FALSE(fioIsOpen(unit)) << unit;
  expectConsoleInput();
  // No file ran a line after its CALL; the console goes on.
  const Lines rest = after(host().console, host().errors[0]);
  EXPECT_EQ(rest, (Lines{kMainBanner, "TIME 9", "CURRENT TIME IS   9.00000E+00  UNITS",
                         kMainBanner}));
}

TEST_F(SwitchTest, EndOfACalledFileContinuesTheCallerAfterItsCall) {
  writeFile("outer.dat", "SWIT\nCALL inner.dat\nRETU\nTIME 2\n");
  writeFile("inner.dat", "TIME 1\n");
  runMain({"SWIT outer.dat"});
  const Lines& c = host().console;
  // RETU and TIME 2 follow the notice for inner.dat, so outer.dat goes on at the line after its
  // CALL and not from its top. The notice comes once for each file, while the main banner waits
  // until both have ended.
  const Lines expected = {"SWIT outer.dat", "SWIT", "CALL inner.dat", "TIME 1",
                          "CURRENT TIME IS   1.00000E+00  UNITS", kEndOfFile[0], kEndOfFile[1],
                          "RETU", "TIME 2", "CURRENT TIME IS   2.00000E+00  UNITS",
                          kEndOfFile[0], kEndOfFile[1], kMainBanner};
  EXPECT_EQ(c, expected);
  expectConsoleInput();
}

TEST_F(SwitchTest, FileEndHandsTheReaderRetAndUnwindsOneLevel) {
  writeFile("outer.dat", "RETU\nTIME 9\n");
  writeFile("inner.dat", "");
  IoUnits& u = IOUNITS;
  ASSERT_EQ(fioOpen(1, "outer.dat", "OLD", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(32, "inner.dat", "OLD", FileForm::Formatted), 0);
  // Builds by hand the state of a file called from another: unit 32 is the current input at level
  // 2, and LUNEST[0] keeps unit 1 as the input to go back to.
  u.LUNEST[0] = 1;
  u.NESTLEVEL = 2;
  u.LUNIT[0] = 32;
  READALINE();  // the end of inner.dat; the SWITCH menu reads RETU from outer.dat
  EXPECT_EQ(LINEBUF.LINE.trimmed(), "RET");
  EXPECT_EQ(u.NESTLEVEL, 1);
  EXPECT_EQ(u.LUNIT[0], 1);
  EXPECT_FALSE(fioIsOpen(32));
  // The RETU line of outer.dat was used up during the first call, so the next line handed out is
  // TIME 9.
  READALINE();
  EXPECT_EQ(LINEBUF.LINE.trimmed(), "TIME 9");
}

// A command file that switches to a file read as input now would read itself without end: each
// form is refused with one error line, and the SWITCH menu reads on in the file.
TEST_F(SwitchTest, AFileThatSwitchesToItselfIsRefusedInEveryForm) {
  struct Case {
    const char* form;
    std::string self;   // self.dat
    std::string other;  // other.dat, when used
    std::string start;
  };
  // In the last case self.dat calls other.dat, which calls self.dat again. The check must
  // therefore cover all files open as input, not just the current one. After the refusal other.dat
  // runs to its end, and self.dat goes on to TIME 3 as in the other cases.
  const Case cases[] = {
      {"direct", "SWIT self.dat\nRETU\nTIME 3\n", "", "SWIT self.dat"},
      {"menu, name on the next line", "SWIT\nINPU self.dat\nRETU\nTIME 3\n", "",
       "SWIT self.dat"},
      {"call", "SWIT\nCALL self.dat\nRETU\nTIME 3\n", "", "SWIT self.dat"},
      {"call through another file", "SWIT\nCALL other.dat\nRETU\nTIME 3\n",
       "SWIT\nCALL self.dat\nRETU\nTIME 4\n", "SWIT self.dat"},
  };
  // The name is padded to 45 columns: 8 characters of self.dat and 37 blanks.
  const std::string refusal = "+++ALREADY READ AS INPUT: self.dat" + std::string(37, ' ') + "+++";
  for (const Case& c : cases) {
    host().clearOutput();
    writeFile("self.dat", c.self);
    writeFile("other.dat", c.other);
    runMain({c.start, "TIME 9"});
    ASSERT_FALSE(host().errors.empty()) << c.form;
    EXPECT_EQ(host().errors[0], refusal) << c.form;
    // End-of-file notices also go to the error list, so the refusal is counted by itself. A second
    // one would mean that the file had been started again.
    EXPECT_EQ(std::count(host().errors.begin(), host().errors.end(), refusal), 1) << c.form;
    EXPECT_TRUE(contains(host().console, "CURRENT TIME IS   3.00000E+00  UNITS")) << c.form;
    EXPECT_TRUE(contains(host().console, "CURRENT TIME IS   9.00000E+00  UNITS")) << c.form;
    expectConsoleInput();
  }
}

// What may block or never end is refused as input, the start-up file too.
TEST_F(SwitchTest, InputThatIsNotARegularFileIsRefused) {
  // Opening a FIFO for reading waits until something opens it for writing, and /dev/zero has no
  // end, so the kind of file must be known before the first read. Without that the test would hang
  // instead of failing.
  ASSERT_EQ(::mkfifo("Initaem.dat", 0600), 0);
  SWITCHINPUT("Initaem.dat");
  runMain({"SWIT /dev/zero", "RETU", "TIME 9"});  // refused as a missing file: the menu
  // Both names fill the same 45 columns: 11 characters and 34 blanks, then 9 and 36.
  EXPECT_EQ(host().errors,
            (Lines{"+++NOT A REGULAR FILE: Initaem.dat" + std::string(34, ' ') + "+++",
                   "+++NOT A REGULAR FILE: /dev/zero" + std::string(36, ' ') + "+++"}));
  EXPECT_TRUE(contains(host().console, "CURRENT TIME IS   9.00000E+00  UNITS"));
  expectConsoleInput();
}

// A binary file stops at its first line that is not text, with one message naming it.
TEST_F(SwitchTest, ACommandFileStopsAtALineThatIsNotText) {
  writeFile("bin.dat", std::string("TIME 3\n\x7f" "ELF\x02\x01\nTIME 4\n"));
  runMain({"SWIT bin.dat", "TIME 9"});
  EXPECT_EQ(host().errors,
            (Lines{"+++LINE 2 OF THE COMMAND FILE IS NOT TEXT; THE FILE IS NOT READ FURTHER+++"}));
  EXPECT_FALSE(contains(host().console, "CURRENT TIME IS   4.00000E+00  UNITS"));
  EXPECT_TRUE(contains(host().console, "CURRENT TIME IS   9.00000E+00  UNITS"));
  expectConsoleInput();
}

TEST_F(SwitchTest, MissingInputFileWithAUnitLeavesInputWhereItWas) {
  // A unit number behind the name must not move input to that unit when the file is missing.
  switchMenu({"INPU nofile.dat 7", "OVER ON"});
  EXPECT_TRUE(contains(host().console, "FILE nofile.dat"));
  EXPECT_TRUE(contains(host().console,
                       "DOES NOT EXIST; PLEASE ISSUE INPUT COMMAND WITH NEW FILENAME"));
  EXPECT_TRUE(isTrue(IOSETTINGS.LOVERWRITE));  // the next command still came from the console
  // An empty script shows that the closing RETU was read from the console too.
  EXPECT_TRUE(host().script.empty());
  expectConsoleInput();
}

TEST_F(SwitchTest, MissingCalledFileBackAndEndAtLevelOne) {
  switchMenu({"CALL nofile.dat", "BACK", "END"});
  EXPECT_EQ(host().errors,
            (Lines{"+++FILE DOES NOT EXIST+++",
                   "+++YOU ARE DOWN TO THE LOWEST LEVEL OF NESTING; NO ACTION TAKEN+++"}));
  // END at level 1 on the console returns at once: RETU is left unread.
  EXPECT_EQ(host().script, (std::deque<std::string>{"RETU"}));
  expectConsoleInput();
}

TEST_F(SwitchTest, PrefixesAreSetClearedAndListed) {
  const std::string help(60, 'h');
  // PREF SAVE first sets a prefix and then, given without one, clears it. The entries of PREFIX
  // and LPREFIX are in the order input, output, read, save, help.
  switchMenu({"PREF INPU in", "PREF OUTP out/", "PREF SAVE sv", "PREF SAVE", "PREF BOGUS",
              "PREF ECHO x", "PREF HELP " + help, "PREF"});
  const IoSettings& io = IOSETTINGS;
  EXPECT_EQ(io.PREFIX[0].trimmed(), "in");
  EXPECT_EQ(io.LPREFIX[0], 2);
  EXPECT_EQ(io.PREFIX[1].trimmed(), "out/");
  EXPECT_EQ(io.PREFIX[3].trimmed(), "");
  EXPECT_EQ(io.LPREFIX[3], 0);
  EXPECT_EQ(io.LPREFIX[4], 60);
  // A word that names no prefix changes none.
  EXPECT_EQ(host().errors, (Lines{"+++ILLEGAL COMMAND IN SWITCH+++",
                                  "+++ILLEGAL OR MISSING PARAMETERS IN SWITCH+++"}));
  // A prefix of 56 characters or more: every prefix on five lines.
  const Lines listing = after(host().console, "PREF");
  // Five prefixes at five lines each make 25. The search finds the bare PREF alone, since the
  // earlier commands are longer lines.
  ASSERT_GE(listing.size(), 25u);
  EXPECT_EQ(Lines(listing.begin(), listing.begin() + 25),
            (Lines{"INPUT  PREFIX:", "in", " ", " ", " ", "OUTPUT PREFIX:", "out/", " ", " ", " ",
                   "READ   PREFIX:", " ", " ", " ", " ", "SAVE   PREFIX:", " ", " ", " ", " ",
                   "HELP   PREFIX:", help, " ", " ", " "}));

  host().clearOutput();
  // Clearing the prefix of 60 characters leaves only short ones, so the listing goes back to one
  // line for each.
  switchMenu({"PREF HELP", "PREF"});
  const Lines shortListing = after(host().console, "PREF");
  ASSERT_GE(shortListing.size(), 5u);
  EXPECT_EQ(Lines(shortListing.begin(), shortListing.begin() + 5),
            (Lines{"INPUT  PREFIX: in", "OUTPUT PREFIX: out/", "READ   PREFIX:",
                   "SAVE   PREFIX:", "HELP   PREFIX:"}));
}

TEST_F(SwitchTest, ChannelNulDisablesAndAnotherNameEnables) {
  switchMenu({"OUTP NUL"});
  EXPECT_FALSE(isTrue(IOUNITS.LCHANON[2]));
  EXPECT_EQ(IOUNITS.LUNIT[3], 46);
  // Channel 4 is OUTPUT, still on unit 46 but disabled. LOST is looked for only after the channel
  // is on again, so text held back and written later would be found as well.
  writeLines(4, {"LOST"});
  switchMenu({"OUTP CON"});
  EXPECT_TRUE(isTrue(IOUNITS.LCHANON[2]));
  writeLines(4, {"SHOWN"});
  EXPECT_FALSE(contains(host().console, "LOST"));
  EXPECT_TRUE(contains(host().console, "SHOWN"));
}

TEST_F(SwitchTest, EchoOffLeavesTheChannelFlagAlone) {
  // MESS NUL is placed between the two echo commands so that the MESSAGES and OUTPUT flags differ.
  // ECHO OFF would show if it changed either of them. It closes unit 14 but leaves that number in
  // LUNIT[10] for the next echo.
  switchMenu({"OUTP ECHO ON e.txt", "MESS NUL", "OUTP ECHO OFF"});
  const IoUnits& u = IOUNITS;
  EXPECT_FALSE(isTrue(u.LCHANON[0]));  // MESS NUL
  EXPECT_TRUE(isTrue(u.LCHANON[2]));   // OUTPUT still writes
  EXPECT_FALSE(isTrue(u.LECHO[3]));
  EXPECT_EQ(u.LUNIT[10], 14);
  EXPECT_FALSE(fioIsOpen(14));
  EXPECT_TRUE(fs::exists("e.txt"));
}

TEST_F(SwitchTest, ReservedUnitsAreRefused) {
  for (const std::string command : {"OUTP x.txt 9", "ERRO ECHO ON x.txt 23", "LOG ON x.txt 8"}) {
    host().clearOutput();
    switchMenu({command});
    EXPECT_EQ(host().errors, (Lines{"+++LOGICAL UNITS   8,  9, 10, 21, 22, 23, 24, 25",
                                    "ARE RESERVED, PLEASE ENTER ALTERNATIVE+++"}))
        << command;
  }
  // The unit has to be refused before the file is opened, or an empty x.txt would be left behind.
  EXPECT_FALSE(fs::exists("x.txt"));
  EXPECT_FALSE(isTrue(IOUNITS.LLOG));
  EXPECT_FALSE(isTrue(IOUNITS.LECHO[2]));
  EXPECT_EQ(IOUNITS.LUNIT[3], 46);
}

TEST_F(SwitchTest, LogOnWithoutANameStartsAFreshLogTxt) {
  writeFile("log.txt", "old\n");
  switchMenu({"LOG ON", "Y", "LOG OFF"});
  // Logging starts after the LOG ON line and takes in the LOG OFF line. Y stands behind a full
  // banner, so the menu read it as a command of its own, and the old text is gone without a
  // question.
  std::string expected;
  for (const std::string& l : kSwitchBanner) expected += l + "\n";
  expected += "Y\n";
  for (const std::string& l : kSwitchBanner) expected += l + "\n";
  expected += "LOG OFF\n";
  EXPECT_EQ(readFile("log.txt"), expected);
  EXPECT_FALSE(isTrue(IOUNITS.LLOG));
  EXPECT_FALSE(fioIsOpen(17));
}

TEST_F(SwitchTest, OverwriteSwitch) {
  switchMenu({"OVER ON"});
  EXPECT_TRUE(isTrue(IOSETTINGS.LOVERWRITE));
  // None of these three forms may change the switch, which is still ON from the menu call before.
  switchMenu({"OVER APP", "OVER", "OVER MAYBE"});
  EXPECT_TRUE(isTrue(IOSETTINGS.LOVERWRITE));
  EXPECT_EQ(host().errors, (Lines{"+++ILLEGAL COMMAND IN SWITCH+++",
                                  "+++ILLEGAL OR MISSING PARAMETERS IN SWITCH+++",
                                  "+++ILLEGAL COMMAND IN SWITCH+++"}));
  switchMenu({"OVER OFF"});
  EXPECT_FALSE(isTrue(IOSETTINGS.LOVERWRITE));
}

TEST_F(SwitchTest, UnitListing) {
  // Paths longer than 32 characters are listed on five lines.
  const std::string deep = "a_subdirectory_to_make_long_paths";
  fs::create_directory(deep);
  resetUnitsForTest();
  fs::current_path(deep);
  const int none[] = {-1};
  SETLU(none, 1);
  int status = 0;
  // Takes unit 21 so that the last line of the listing has a temporary unit to show.
  ASSERT_EQ(GETTEMPUNIT(FILE_TEXT, status), 21);
  switchMenu({"OUTP ECHO ON PRN", "LOG ON", "LU"});
  const std::string con1 = fioName(45), con2 = fioName(46), log = fioName(17);
  ASSERT_GT(con1.size(), 32u);
  // A name on five lines: 70, 80, 80 and 26 characters, however long the folder's path is.
  auto five = [](const std::string& head, const std::string& name) {
    // substr throws when it starts beyond the end of the string, hence the test of from. An empty
    // part is printed as one blank: a name of 100 characters gives 70, then 30, then two blank
    // lines.
    auto cut = [&](std::size_t from, std::size_t n) {
      std::string part = from < name.size() ? name.substr(from, n) : "";
      return part.empty() ? std::string(" ") : part;
    };
    return Lines{head, " FILE= " + name.substr(0, 70), cut(70, 80), cut(150, 80), cut(230, 26)};
  };
  Lines expected;
  for (const Lines& block :
       {five("INPUT             ON LU   45", con1), five("MESSAGES          ON LU   46", con2),
        five("ERROR MESS.       ON LU   46", con2), five("OUTPUT            ON LU   46", con2),
        Lines{"INPUT ECHO DEFAULT   LU   11", "MESSAGE ECHO DEFAULT LU   12",
              "ERROR ECHO DEFAULT   LU   13", "OUTPUT ECHO       ON LU   14 FILE= PRN"},
        five("LOGGING           ON LU   17", log), Lines{"LU FOR TEMPORARY USE     21"}})
    expected.insert(expected.end(), block.begin(), block.end());
  const Lines listing = after(host().console, "LU");
  ASSERT_GE(listing.size(), expected.size());
  EXPECT_EQ(Lines(listing.begin(), listing.begin() + static_cast<long>(expected.size())),
            expected);
  // The working directory belongs to the whole process, so it is set back before the test ends.
  fs::current_path(dir_);
}

TEST_F(SwitchTest, StartUpFileWithoutRetuReturnsWhenItEnds) {
  SWITCHINPUT("Initaem.dat");  // missing: nothing happens, nothing is said
  EXPECT_TRUE(host().console.empty());
  // The start-up file is read as SWITCH commands from its first line, with no SWIT in front. Its
  // end has to close the menu in place of the RETU it lacks.
  writeFile("Initaem.dat", "OVER ON\n");
  SWITCHINPUT("Initaem.dat");
  EXPECT_TRUE(isTrue(IOSETTINGS.LOVERWRITE));
  expectConsoleInput();
  EXPECT_EQ(host().console, (Lines{"OVER ON", kEndOfFile[0], kEndOfFile[1]}));
}

TEST_F(SwitchTest, AFileSwitchedToDoesNotWriteIntoThePolygonAnEarlierFileSelected) {
  writeFile("lake.dat",
            "aquifer\n  perm 10\n  thic 20\n  base 0\n  ret\n"
            "polygon\n  input LAKE\n  200 200\n  500 200\n  500 500\n  200 500\n  return\n"
            "aquifer\n  polygon LAKE\n    perm 350 350 50\n  return\n");
  writeFile("layer.dat", "aquifer\n  perm 5\n  thic 30\n  ret\n");
  // Were LAKE still selected when layer.dat starts, perm 5 would go to the polygon and the layer
  // would keep the 10 and 20 from lake.dat.
  runMain({"SWIT lake.dat", "SWIT layer.dat"});
  // Only end-of-file notices are allowed here: any other error would mean that a line was refused
  // and the values below prove nothing.
  for (const std::string& line : host().errors) EXPECT_TRUE(contains(kEndOfFile, line)) << line;
  double base = 0.0, k = 0.0, thickness = 0.0, porosity = 0.0;
  LOGICAL set = LFALSE;
  AQGETLAYER(1, base, k, thickness, porosity, set);
  EXPECT_EQ(k, 5.0);
  EXPECT_EQ(thickness, 30.0);
}
