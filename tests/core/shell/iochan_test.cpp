#include "core/shell/iochan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void setLine(const std::string& line) {
  LINEBUF.LINE = line;
  TOKENIZE();
}

void setPrefix(int code, const std::string& prefix) {
  IOSETTINGS.PREFIX[code - 1] = prefix;
  IOSETTINGS.LPREFIX[code - 1] = static_cast<int>(prefix.size());
}

class IoChanTest : public CoreTest {
 protected:
  // Attaches the file named by token 2 of line to unit for the OUTPUT channel (default unit 4),
  // the channel's previous file being on mark.
  LOGICAL attach(const std::string& line, int mark, int unit, LOGICAL append = LFALSE) {
    setLine(line);
    return IOATTACHFILE(append, 3, 4, mark, unit, PREFIX_OUTPUT);
  }
};

}  // namespace

TEST_F(IoChanTest, UnitChoiceRules) {
  IoUnits& u = IOUNITS;
  int mark = 0, unit = 30;
  IOSETCHANUNIT(LTRUE, mark, unit, 4);  // a chosen unit goes into the slot
  EXPECT_EQ(mark, 46);
  EXPECT_EQ(u.LUNIT[3], 30);
  unit = 99;
  IOSETCHANUNIT(LFALSE, mark, unit, 4);  // none chosen: the slot's unit is taken
  EXPECT_EQ(mark, 30);
  EXPECT_EQ(unit, 30);

  LOGICAL chosen = LFALSE;
  unit = 4;
  IOCONSOLETARGET("out.txt", chosen, unit);
  EXPECT_FALSE(isTrue(chosen));
  EXPECT_EQ(unit, 4);
  IOCONSOLETARGET("CON", chosen, unit);
  EXPECT_TRUE(isTrue(chosen));
  EXPECT_EQ(unit, 46);

  // A channel leaving the console goes to its default unit; the console unit becomes the mark.
  u.LUNIT[3] = 46;
  chosen = LFALSE;
  IOCHANDEFUNIT(chosen, 4, mark, unit, 4);
  EXPECT_TRUE(isTrue(chosen));
  EXPECT_EQ(unit, 4);
  EXPECT_EQ(mark, 46);
  EXPECT_EQ(u.LUNIT[3], 4);
  // Off the console it keeps its unit.
  chosen = LFALSE;
  IOCHANDEFUNIT(chosen, 4, mark, unit, 4);
  EXPECT_FALSE(isTrue(chosen));
  EXPECT_EQ(mark, 4);
  EXPECT_EQ(unit, 4);
  // An explicit unit as SWITCH moves a channel: the mark is taken again from the slot, so the
  // old file stays on its unit.
  chosen = LTRUE;
  unit = 30;
  IOSETCHANUNIT(chosen, mark, unit, 4);
  IOCHANDEFUNIT(chosen, 4, mark, unit, 4);
  EXPECT_EQ(mark, 30);
  EXPECT_EQ(u.LUNIT[3], 30);
}

TEST_F(IoChanTest, NewFileGetsTheOutputPrefixAndTheConsoleStaysOpen) {
  fs::create_directory("res");
  setPrefix(PREFIX_OUTPUT, "res");
  EXPECT_TRUE(isTrue(attach("OUTP out.txt", 46, 4)));
  EXPECT_TRUE(endsWith(fioNameView(4), "/res/out.txt"));
  EXPECT_TRUE(isTrue(LFCONSOLEUNIT(46)));
  EXPECT_TRUE(host().errors.empty());
}

TEST_F(IoChanTest, ExistingFileIsReplacedOnlyAfterYesOrWithOverwrite) {
  struct Case {
    LOGICAL overwrite;
    std::string answer;  // "" when no question is expected
    bool replaced;
  };
  const Case cases[] = {{LFALSE, "no", false}, {LFALSE, "", false}, {LFALSE, "yes", true},
                        {LTRUE, "", true}};
  for (const Case& c : cases) {
    fioClose(4);
    writeFile("out.txt", "old\n");
    host().clearOutput();
    IOSETTINGS.LOVERWRITE = c.overwrite;
    const bool asks = !isTrue(c.overwrite);
    if (asks) script({c.answer});
    EXPECT_EQ(isTrue(attach("OUTP out.txt", 4, 4)), c.replaced) << c.answer;
    EXPECT_EQ(host().console.size() >= 1 && host().console[0] ==
                                                "FILE ALREADY EXISTS; DELETE ? PLEASE ANSWER YES OR NO",
              asks);
    EXPECT_EQ(fioIsOpen(4), c.replaced);
    fioClose(4);
    EXPECT_EQ(readFile("out.txt"), c.replaced ? "" : "old\n") << c.answer;
  }
}

TEST_F(IoChanTest, NamingTheChannelsOwnFileAgainChangesNothing) {
  ASSERT_TRUE(isTrue(attach("OUTP out.txt", 46, 4)));
  fioWriteLine(4, "first");
  for (const std::string name : {"out.txt", "./out.txt"}) {
    EXPECT_TRUE(isTrue(attach("OUTP " + name, 4, 4))) << name;
    ASSERT_TRUE(fioIsOpen(4)) << name;
  }
  fioWriteLine(4, "second");
  fioClose(4);
  EXPECT_EQ(readFile("out.txt"), "first\nsecond\n");

  // A name that is only the tail of the file's name is another file.
  IOSETTINGS.LOVERWRITE = LTRUE;
  ASSERT_TRUE(isTrue(attach("OUTP out.txt", 4, 4)));
  EXPECT_TRUE(isTrue(attach("OUTP t.txt", 4, 4)));
  EXPECT_TRUE(endsWith(fioNameView(4), "/t.txt"));
}

TEST_F(IoChanTest, UnitUsedByAnotherChannelIsRefused) {
  ASSERT_TRUE(isTrue(attach("OUTP out.txt", 46, 4)));
  IOUNITS.LUNIT[3] = 4;
  setLine("MESS msgs.txt");
  EXPECT_FALSE(isTrue(IOATTACHFILE(LFALSE, 3, 2, 4, 4, PREFIX_OUTPUT)));
  // Two lines, the second empty.
  EXPECT_EQ(host().console,
            (std::vector<std::string>{
                "+++CANNOT CLOSE UNIT   4 WHICH IS IN USE. PLEASE SPECIFY ALTERNATIVE+++", " "}));
  EXPECT_TRUE(endsWith(fioNameView(4), "/out.txt"));
  EXPECT_FALSE(fs::exists("msgs.txt"));
}

TEST_F(IoChanTest, FileHeldByAnotherUnitIsRefused) {
  ASSERT_EQ(fioOpen(12, "out.txt", "UNKNOWN", FileForm::Formatted), 0);
  EXPECT_FALSE(isTrue(attach("OUTP out.txt", 4, 4)));
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{
                "+++FILE out.txt",
                "CANNOT BE ATTACHED TO MORE THAN ONE UNIT PLEASE ENTER UNIT AS  12+++"}));
  EXPECT_FALSE(fioIsOpen(4));
}

TEST_F(IoChanTest, DeviceNamesGetNoPrefixAndNoFile) {
  setPrefix(PREFIX_OUTPUT, "res");
  const std::pair<std::string, std::string> cases[] = {
      {"PR1", "PRN"}, {"pr1", "PRN"}, {"PRN", "PRN"}, {"LPT1", "LPT1"}, {"nul", "NUL"}};
  for (const auto& [given, device] : cases) {
    EXPECT_TRUE(isTrue(attach("OUTP " + given, 4, 4))) << given;
    EXPECT_EQ(fioNameView(4), device) << given;
  }
  EXPECT_TRUE(host().errors.empty());
  EXPECT_FALSE(fs::exists("res"));
}

TEST_F(IoChanTest, PreviousUnitNotOpenRefusesTheMove) {
  // The log moved to unit 30 while its unit 17 was never opened.
  setLine("LOG ON log2.txt 30");
  EXPECT_FALSE(isTrue(IOATTACHFILE(LFALSE, 4, 17, 17, 30, PREFIX_OUTPUT)));
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{"+++ERROR IN CLOSING FILE: log2.txt" + std::string(37, ' ') +
                                      "+++"}));
  EXPECT_FALSE(fioIsOpen(30));
}

TEST_F(IoChanTest, AppendKeepsEveryOldLineByteForByte) {
  const std::string old = "short\n" + std::string(100, 'x') + "\ntrailing   \n\ndos line\r\n" +
                          "last line without a line end";
  writeFile("old.txt", old);
  ASSERT_TRUE(isTrue(attach("OUTP old.txt", 4, 4, LTRUE)));
  fioWriteLine(4, "new");
  fioClose(4);
  EXPECT_EQ(readFile("old.txt"), old + "\nnew\n");
  EXPECT_FALSE(fs::exists("SLTEMP.DAT"));
  EXPECT_TRUE(host().console.empty());  // no question

  // A file that does not exist yet is created.
  ASSERT_TRUE(isTrue(attach("OUTP fresh.txt", 4, 4, LTRUE)));
  fioWriteLine(4, "one");
  fioClose(4);
  EXPECT_EQ(readFile("fresh.txt"), "one\n");
}

TEST_F(IoChanTest, AppendThatCannotBeMadeGoesToTheNullDevice) {
  ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);  // exists, but cannot be written at its end
  EXPECT_TRUE(isTrue(attach("OUTP pipe.txt", 4, 4, LTRUE)));
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{
                "+++ERROR IN APPENDING TO FILE: pipe.txt" + std::string(32, ' ') + "+++",
                "+++ECHO IS BEING SENT TO THE NUL DEVICE+++"}));
  EXPECT_EQ(fioNameView(4), "NUL");
}

TEST_F(IoChanTest, OpeningErrorNamesLongTargetsInPieces) {
  const std::string dir = "a_directory_with_a_name_long_enough_to_need_pieces";  // 50 characters
  fs::create_directories(dir);
  setPrefix(PREFIX_OUTPUT, dir);
  EXPECT_FALSE(isTrue(attach("OUTP sub/x", 46, 4)));  // no folder "sub" to make the file in
  // Five lines; blank pieces show as one blank. Then the channel it was meant for.
  EXPECT_EQ(host().console,
            (std::vector<std::string>{"+++ERROR IN OPENING FILE", dir + "/sub/x", " ", " ",
                                      std::string(26, ' ') + "+++",
                                      "   FOR OUTPUT; NOTHING IS ATTACHED+++"}));

  host().clearOutput();
  setPrefix(PREFIX_OUTPUT, "");
  EXPECT_FALSE(isTrue(attach("OUTP e/x", 46, 4)));
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{"+++ERROR IN OPENING FILE e/x" + std::string(42, ' ') + "+++",
                                      "   FOR OUTPUT; NOTHING IS ATTACHED+++"}));

  // A folder is named as one, as a FIFO is, and nothing is asked about replacing it.
  host().clearOutput();
  fs::create_directory("d");
  EXPECT_FALSE(isTrue(attach("OUTP d", 46, 4)));
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{"+++NOT A REGULAR FILE: d" + std::string(44, ' ') + "+++",
                                      "   FOR OUTPUT; NOTHING IS ATTACHED+++"}));
  EXPECT_TRUE(fs::is_directory("d"));
}
