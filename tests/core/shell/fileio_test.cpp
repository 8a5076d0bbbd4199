/*
 * Checks the layer that reads and writes files by unit number, using real files in the test's
 * folder. Each test starts from a reset unit table and ends with the units closed. Calls return 0
 * for success, FIO_EOF at the end of the file and other values for errors, and the tests keep
 * these three apart. Formatted units carry text lines and unformatted ones records framed by their
 * length; a call of the wrong form is refused. Content is prepared or checked with writeFile and
 * readFile, which go around the units, so a unit's output is compared once its file has been
 * closed.
 */
#include "core/shell/fileio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/shell/files.h"
#include "core/shell/testhooks.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: as a signed char a byte from 0x80 up would give a negative index
  // into digits.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Reverses hex: each blank-separated token is one byte, so broken files can be spelled out in the
// tests byte by byte.
std::string unhex(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
  return out;
}

class FileIoTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Clears what an earlier test in the same process may have left in the unit table, which is
    // shared state.
    resetUnitsForTest();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the units are closed before the base fixture is taken down.
    fioCloseAll();
    CoreTest::TearDown();
  }
};

TEST_F(FileIoTest, OpenStatusRules) {
  int rc = fioOpen(10, "missing.txt", "OLD", FileForm::Formatted);
  EXPECT_NE(rc, 0);
  // A missing file must not look like an end of file, or a reader would take it for an empty one.
  EXPECT_NE(rc, FIO_EOF);
  EXPECT_FALSE(fioIsOpen(10));
  EXPECT_FALSE(fs::exists("missing.txt"));

  // The status words are accepted in lower, upper or mixed case.
  ASSERT_EQ(fioOpen(10, "new.txt", "new", FileForm::Formatted), 0);
  EXPECT_TRUE(fs::exists("new.txt"));
  ASSERT_EQ(fioClose(10), 0);
  // NEW demands that the file does not exist, and the one just closed does.
  EXPECT_NE(fioOpen(10, "new.txt", "NEW", FileForm::Formatted), 0);
  EXPECT_EQ(fioOpen(10, "new.txt", "Old", FileForm::Formatted), 0);
  ASSERT_EQ(fioClose(10), 0);
  EXPECT_EQ(fioOpen(11, "other.txt", "unknown", FileForm::Formatted), 0);
  EXPECT_TRUE(fs::exists("other.txt"));
  EXPECT_EQ(fioOpen(12, "new.txt", "UNKNOWN", FileForm::Formatted), 0);
  EXPECT_NE(fioOpen(13, "x.txt", "SCRATCH", FileForm::Formatted), 0);
  EXPECT_NE(fioOpen(13, "   ", "UNKNOWN", FileForm::Formatted), 0);
  // Unit 0 is no valid unit; fioUnitOf returns 0 to say that a file has none.
  EXPECT_NE(fioOpen(0, "x.txt", "UNKNOWN", FileForm::Formatted), 0);
  fs::create_directory("adir");
  EXPECT_NE(fioOpen(13, "adir", "OLD", FileForm::Formatted), 0);
  EXPECT_FALSE(fioIsOpen(13));
}

TEST_F(FileIoTest, OneFileIsConnectedToOneUnit) {
  // The folder has to exist for the system to follow the path sub/../a.txt.
  fs::create_directory("sub");
  ASSERT_EQ(fioOpen(10, "a.txt", "UNKNOWN", FileForm::Formatted), 0);
  // Four spellings of one file. The check has to compare the resolved files and not the names as
  // given.
  for (const std::string& other :
       {std::string("a.txt"), std::string("./a.txt"), std::string("sub/../a.txt"),
        (dir_ / "a.txt").string()})
    EXPECT_NE(fioOpen(11, other, "UNKNOWN", FileForm::Formatted), 0) << other;
  EXPECT_FALSE(fioIsOpen(11));
  EXPECT_EQ(fioUnitOf("./a.txt"), 10);
  // Trailing blanks are not part of a name, since names come from blank-padded text fields.
  EXPECT_EQ(fioUnitOf("sub/../a.txt   "), 10);
  EXPECT_EQ(fioUnitOf("b.txt"), 0);
  ASSERT_EQ(fioClose(10), 0);
  EXPECT_EQ(fioOpen(11, "a.txt", "OLD", FileForm::Formatted), 0);
  EXPECT_EQ(fioUnitOf("a.txt"), 11);
}

TEST_F(FileIoTest, ReopeningTheSameFileOnTheSameUnitChangesNothing) {
  ASSERT_EQ(fioOpen(10, "a.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioWriteLine(10, "one"), 0);
  // NEW would fail on an existing file, but this file is already on this unit, so the call
  // succeeds and keeps the position: "two" lands after "one".
  EXPECT_EQ(fioOpen(10, "./a.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioWriteLine(10, "two"), 0);
  ASSERT_EQ(fioClose(10), 0);
  EXPECT_EQ(readFile("a.txt"), "one\ntwo\n");
}

TEST_F(FileIoTest, OpeningAUnitOnAnotherFileClosesTheFirstKeepingIt) {
  ASSERT_EQ(fioOpen(10, "a.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioWriteLine(10, "kept"), 0);
  // Opening b.txt closes a.txt first, so its line is on disk at once and the file is free for
  // another unit.
  ASSERT_EQ(fioOpen(10, "b.txt", "NEW", FileForm::Formatted), 0);
  EXPECT_EQ(readFile("a.txt"), "kept\n");
  EXPECT_EQ(fioUnitOf("a.txt"), 0);
  EXPECT_EQ(fioUnitOf("b.txt"), 10);
  EXPECT_EQ(fioOpen(11, "a.txt", "OLD", FileForm::Formatted), 0);
}

TEST_F(FileIoTest, CloseKeepsOrDeletes) {
  ASSERT_EQ(fioOpen(10, "a.txt", "NEW", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(11, "b.txt", "NEW", FileForm::Formatted), 0);
  EXPECT_EQ(fioClose(10), 0);
  // The second argument asks for the file to be deleted; without it a close keeps the file.
  EXPECT_EQ(fioClose(11, true), 0);
  EXPECT_TRUE(fs::exists("a.txt"));
  EXPECT_FALSE(fs::exists("b.txt"));
  EXPECT_EQ(fioClose(12), 0);  // not open: no error
  EXPECT_FALSE(fioIsOpen(10));
  EXPECT_EQ(fioName(10), "");
}

TEST_F(FileIoTest, AOneCommandFileCutShortByTheProgramsEndKeepsTheEarlierFile) {
  writeFile("ordflt.ra", "whole grid");
  writeFile("trace.sav", "old traces");
  {
    // A grid being written when the program ends (fioCloseAll runs at its end).
    TempUnit grid(FILE_BINARY);
    ASSERT_TRUE(grid.ok());
    // The new content does not go into ordflt.ra directly: until the close the earlier file stays
    // whole under its name.
    ASSERT_EQ(fioOpenReplace(grid.unit(), "ordflt.ra", FileForm::Unformatted), 0);
    ASSERT_EQ(fioWriteRecord(grid.unit(), "half", 4), 0);
    // A file left open across commands on purpose takes its name as before.
    ASSERT_EQ(fioOpenReplace(60, "trace.sav", FileForm::Unformatted), 0);
    ASSERT_EQ(fioWriteRecord(60, "new traces", 10), 0);
    // The TempUnit still holds its unit here, which marks the file as unfinished, so closing drops
    // it. Unit 60 has no such holder and its file replaces the old one.
    fioCloseAll();
  }
  EXPECT_EQ(readFile("ordflt.ra"), "whole grid");
  EXPECT_NE(readFile("trace.sav"), "old traces");
  // rfind with position 0 tests for a prefix: no working file whose name begins with .ordflt may
  // be left behind.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().rfind(".ordflt", 0), std::string::npos)
        << entry.path();

  // Given back by its command, the unit's next file is kept at the end as any other.
  {
    TempUnit grid(FILE_BINARY);
    ASSERT_EQ(fioOpenReplace(grid.unit(), "ordflt.ra", FileForm::Unformatted), 0);
    ASSERT_EQ(fioWriteRecord(grid.unit(), "whole", 5), 0);
    // An explicit close by the command counts as finished and puts the new file in place of the
    // old.
    EXPECT_EQ(fioClose(grid.unit()), 0);
  }
  // Just the difference is checked, because the file holds a framed record: 4 + 5 + 4 = 13 bytes
  // and not the bare word.
  EXPECT_NE(readFile("ordflt.ra"), "whole grid");
}

TEST_F(FileIoTest, NamesAreCanonicalAbsolutePaths) {
  // The test folder may itself be reached through a symbolic link, so the expected names start
  // from its resolved path.
  fs::path here = fs::canonical(dir_);
  fs::create_directory("sub");
  ASSERT_EQ(fioOpen(10, "CONtmp1", "unknown", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(11, "sub/../b.txt   ", "NEW", FileForm::Formatted), 0);
  EXPECT_EQ(fioName(10), (here / "CONtmp1").string());
  EXPECT_EQ(fioName(11), (here / "b.txt").string());
  EXPECT_EQ(fioNameView(11), fioName(11));

  EXPECT_TRUE(fioExists("b.txt"));
  EXPECT_TRUE(fioExists("b.txt   "));
  EXPECT_FALSE(fioExists("c.txt"));
  EXPECT_TRUE(fioExists("sub"));  // a folder exists: the readers then refuse it by name
  EXPECT_TRUE(fioIsFolder("sub/"));
  EXPECT_FALSE(fioIsFolder("b.txt"));
  EXPECT_FALSE(fioIsFolder("c.txt"));
  // A device name counts as existing although the folder has no such file.
  EXPECT_TRUE(fioExists("NUL"));
}

// Each record: length, bytes, length; lengths are 4-byte little-endian.
TEST_F(FileIoTest, UnformattedRecordFramingIsByteExact) {
  ASSERT_EQ(fioOpen(20, "rec.bin", "NEW", FileForm::Unformatted), 0);
  const char abc[] = {'A', 'B', 'C'};
  std::vector<unsigned char> big(300);
  // The values wrap at 256, so the last byte, number 299, is 43 = 0x2b.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i);
  ASSERT_EQ(fioWriteRecord(20, abc, 3), 0);
  // With length 0 the pointer is not used and may be null. The record is still written, as two
  // zero lengths.
  ASSERT_EQ(fioWriteRecord(20, nullptr, 0), 0);
  ASSERT_EQ(fioWriteRecord(20, big.data(), big.size()), 0);
  ASSERT_EQ(fioClose(20), 0);

  std::string bytes = readFile("rec.bin");
  ASSERT_EQ(bytes.size(), 11u + 8u + 308u);
  EXPECT_EQ(hex(bytes.substr(0, 19)),
            "03 00 00 00 41 42 43 03 00 00 00 "
            "00 00 00 00 00 00 00 00");
  EXPECT_EQ(hex(bytes.substr(19, 6)), "2c 01 00 00 00 01");
  // Offset 302 in the record is 4 length bytes plus 298 data bytes, so this shows the last two
  // data bytes, 2a 2b, and the start of the trailing length, 300 = 0x012c.
  EXPECT_EQ(hex(bytes.substr(19 + 302, 6)), "2a 2b 2c 01 00 00");

  ASSERT_EQ(fioOpen(20, "rec.bin", "OLD", FileForm::Unformatted), 0);
  std::vector<std::uint8_t> rec;
  ASSERT_EQ(fioReadRecord(20, rec), 0);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "ABC");
  // An empty record is a success with no bytes, distinct from the end of the file.
  ASSERT_EQ(fioReadRecord(20, rec), 0);
  EXPECT_TRUE(rec.empty());
  unsigned char head[4] = {};
  ASSERT_EQ(fioReadRecord(20, head, 4), 0);  // the rest of the record is passed over
  EXPECT_EQ(head[3], 3);
  EXPECT_EQ(fioReadRecord(20, rec), FIO_EOF);

  ASSERT_EQ(fioRewind(20), 0);
  unsigned char four[4];
  // Asking for more bytes than the record has is an error, yet the position moves on, so the next
  // read gives the empty second record.
  EXPECT_EQ(fioReadRecord(20, four, 4), FIO_ERR_RECORD);  // record of 3 bytes
  ASSERT_EQ(fioReadRecord(20, rec), 0);                   // the short record was passed over
  EXPECT_TRUE(rec.empty());
}

TEST_F(FileIoTest, BrokenRecordFramesAreErrorsNotEndOfFile) {
  struct Case {
    const char* what;
    const char* bytes;
  };
  // End of file is right only when the file stops between two records. These files stop inside one
  // or have lengths that disagree or are negative.
  const Case cases[] = {
      {"trailing length differs", "02 00 00 00 41 42 03 00 00 00"},
      {"trailing length missing", "02 00 00 00 41 42 02 00"},
      {"body cut short", "08 00 00 00 41 42"},
      {"leading length cut short", "02 00"},
      {"negative length", "ff ff ff ff 41 42 ff ff ff ff"},
  };
  for (const Case& c : cases) {
    writeFile("bad.bin", unhex(c.bytes));
    ASSERT_EQ(fioOpen(20, "bad.bin", "OLD", FileForm::Unformatted), 0);
    std::vector<std::uint8_t> rec;
    int rc = fioReadRecord(20, rec);
    EXPECT_NE(rc, 0) << c.what;
    EXPECT_NE(rc, FIO_EOF) << c.what;
    // Without this close the next open would find the same file on the same unit and change
    // nothing, so the next case would not start at the beginning.
    ASSERT_EQ(fioClose(20), 0);
  }
}

TEST_F(FileIoTest, FormattedLinesAreEightyColumns) {
  std::string long100(100, 'x');
  // Marks column 80, the last one kept, and column 81, the first one dropped.
  long100[79] = 'L';
  long100[80] = 'M';
  // With 79 characters the CR falls in column 80. It must count as part of the line end and leave
  // a blank there.
  std::string cr79 = std::string(79, 'y');
  writeFile("in.txt", "short\r\n" + long100 + "\n" + cr79 + "\r\n\r\n" + "a\rb\n" + "last");

  ASSERT_EQ(fioOpen(30, "in.txt", "OLD", FileForm::Formatted), 0);
  LineText line;
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_EQ(line.view(), "short" + std::string(75, ' '));
  EXPECT_FALSE(fioLineCut(30));
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_EQ(line.view(), long100.substr(0, 80));
  EXPECT_TRUE(fioLineCut(30));  // the rest of the line was dropped
  EXPECT_EQ(fioLineCutColumn(30), 100);  // its last column named in the refusal
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_EQ(line.view(), cr79 + " ");
  EXPECT_FALSE(fioLineCut(30));
  // The cut belongs to the line read last, so a line that fits resets it.
  EXPECT_EQ(fioLineCutColumn(30), 0);
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_TRUE(line.isBlank());
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_EQ(line.str(), "a");  // a CR alone ends a line too
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_EQ(line.str(), "b");
  ASSERT_EQ(fioReadLine(30, line), 0);
  EXPECT_EQ(line.str(), "last");  // a last line without line end still counts
  EXPECT_EQ(fioReadLine(30, line), FIO_EOF);
  // Reading again at the end gives the end again, not an error.
  EXPECT_EQ(fioReadLine(30, line), FIO_EOF);

  ASSERT_EQ(fioRewind(30), 0);
  std::string text;
  // fioReadText gives the line at its own length, neither padded nor cut to 80 columns.
  ASSERT_EQ(fioReadText(30, text), 0);
  EXPECT_EQ(text, "short");
  ASSERT_EQ(fioReadText(30, text), 0);
  EXPECT_EQ(text, long100);
}

// A file without line ends (or one that never ends) still gives lines: each ends at the limit
// and what follows begins the next.
TEST_F(FileIoTest, ALineEndsAtTheLimitWithoutALineEnd) {
  // The first two stretches have no line end between them, so the limit alone has to divide them.
  writeFile("long.txt", std::string(FIO_MAXLINE, 'a') + std::string(FIO_MAXLINE, 'b') + "cc\nd");
  ASSERT_EQ(fioOpen(30, "long.txt", "OLD", FileForm::Formatted), 0);
  std::string text;
  for (const std::string& want : {std::string(FIO_MAXLINE, 'a'), std::string(FIO_MAXLINE, 'b'),
                                  std::string("cc"), std::string("d")}) {
    ASSERT_EQ(fioReadText(30, text), 0);
    EXPECT_EQ(text, want);
  }
  EXPECT_EQ(fioReadText(30, text), FIO_EOF);
  // Pieces ended by the limit count as lines, and the read that met the end of the file does not.
  EXPECT_EQ(fioLineNumber(30), 4);

  ASSERT_EQ(fioRewind(30), 0);
  LineText line;
  // fioReadLine keeps 80 columns but passes over the rest up to the limit, so the second line
  // starts with b and not with more of the a's.
  for (char c : {'a', 'b', 'c', 'd'}) {
    ASSERT_EQ(fioReadLine(30, line), 0);
    EXPECT_EQ(line.view()[0], c);
  }
  EXPECT_EQ(fioReadLine(30, line), FIO_EOF);
}

// A line with a control character is not text: refused, and counted, so the caller can name it.
TEST_F(FileIoTest, LinesWithControlCharactersAreNotText) {
  struct Case {
    std::string line;
    bool text;
  };
  // Tab, form feed, vertical tab and bytes from 0x80 up are text; NUL, escape, 0x01 and DEL are
  // not. The string with a NUL needs its length given, as it would otherwise end at "a".
  const Case cases[] = {
      {"well\t1 2", true},          {"page\fbreak\vtab", true},
      {"caf\xc3\xa9 \x80\xff", true}, {std::string("a\0b", 3), false},
      {"\x1b[2J", false},           {"del\x7f", false},
      {std::string(90, 'x') + '\x01', false},  // past the 80 columns as well
  };
  std::string file;
  for (const Case& c : cases) file += c.line + "\n";
  writeFile("mixed.txt", file);
  ASSERT_EQ(fioOpen(30, "mixed.txt", "OLD", FileForm::Formatted), 0);
  int number = 0;
  for (const Case& c : cases) {
    LineText line;
    // A known content shows that a refused line leaves the caller's variable unchanged.
    line = "before";
    const int rc = fioReadLine(30, line);
    EXPECT_EQ(rc, c.text ? 0 : FIO_ERR_TEXT) << hex(c.line);
    if (!c.text) {
      EXPECT_EQ(line.str(), "before") << hex(c.line);
    }
    // A refused line is still consumed and counted, so the number names that line and the next
    // read goes on after it.
    EXPECT_EQ(fioLineNumber(30), ++number);
  }
  EXPECT_EQ(fioLineNumber(31), 0);  // not open
}

TEST_F(FileIoTest, RegularFilesAndTheRest) {
  writeFile("plain.txt", "x\n");
  // Links are followed: a link to a regular file counts as regular.
  fs::create_symlink("plain.txt", "link.txt");
  fs::create_directory("dir");
  // Opening a FIFO for reading normally waits for a writer, so the check has to judge the file
  // without opening it.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  EXPECT_TRUE(fioIsRegular("plain.txt"));
  EXPECT_TRUE(fioIsRegular("link.txt  "));  // blank-padded names
  for (const char* name : {"dir", "fifo", "/dev/zero", "/dev/null", "absent.txt", ""})
    EXPECT_FALSE(fioIsRegular(name)) << name;
}

TEST_F(FileIoTest, EndOfFileIsDistinctFromErrors) {
  writeFile("empty.txt", "");
  ASSERT_EQ(fioOpen(30, "empty.txt", "OLD", FileForm::Formatted), 0);
  LineText line;
  EXPECT_EQ(fioReadLine(30, line), FIO_EOF);

  int notOpen = fioReadLine(31, line);
  EXPECT_NE(notOpen, 0);
  EXPECT_NE(notOpen, FIO_EOF);
  EXPECT_NE(fioWriteLine(31, "x"), 0);
  // Fortran runtimes may create a file named after the unit on a write to an unopened unit; this
  // layer must not.
  EXPECT_FALSE(fs::exists("fort.31"));

  ASSERT_EQ(fioOpen(32, "bin.dat", "NEW", FileForm::Unformatted), 0);
  int wrongForm = fioReadLine(32, line);
  EXPECT_NE(wrongForm, 0);
  EXPECT_NE(wrongForm, FIO_EOF);
  // Unit 30 is open as formatted, so a record write is refused, the counterpart of the line read
  // on unit 32.
  EXPECT_NE(fioWriteRecord(30, "x", 1), 0);
}

// Sequential access: a write makes its record the last one of the file.
TEST_F(FileIoTest, WritesFollowSequentialAccess) {
  writeFile("old.txt", "first\nsecond\nthird\n");
  ASSERT_EQ(fioOpen(10, "old.txt", "UNKNOWN", FileForm::Formatted), 0);
  // UNKNOWN leaves an existing file's content and stands at its start. This write then makes its
  // line the last, so all three old lines go.
  ASSERT_EQ(fioWriteLine(10, "new"), 0);
  ASSERT_EQ(fioClose(10), 0);
  EXPECT_EQ(readFile("old.txt"), "new\n");

  writeFile("old.txt", "first\nsecond\nthird\n");
  ASSERT_EQ(fioOpen(10, "old.txt", "OLD", FileForm::Formatted), 0);
  LineText line;
  ASSERT_EQ(fioReadLine(10, line), 0);
  // The write follows the first line, so it replaces the second and drops the third, and the next
  // read meets the end.
  ASSERT_EQ(fioWriteLine(10, "2nd"), 0);
  EXPECT_EQ(fioReadLine(10, line), FIO_EOF);
  ASSERT_EQ(fioClose(10), 0);
  EXPECT_EQ(readFile("old.txt"), "first\n2nd\n");

  // The last argument opens the file at its end, so writing adds to the lines already there.
  ASSERT_EQ(fioOpen(10, "old.txt", "OLD", FileForm::Formatted, true), 0);
  ASSERT_EQ(fioWriteLine(10, "appended"), 0);
  ASSERT_EQ(fioWriteLine(10, ""), 0);
  ASSERT_EQ(fioRewind(10), 0);
  ASSERT_EQ(fioReadLine(10, line), 0);
  EXPECT_EQ(line.str(), "first");
  ASSERT_EQ(fioClose(10), 0);
  EXPECT_EQ(readFile("old.txt"), "first\n2nd\nappended\n\n");
}

TEST_F(FileIoTest, WindowsDeviceNames) {
  ASSERT_EQ(fioOpen(40, "nul", "UNKNOWN", FileForm::Formatted), 0);
  // Devices are exempt from the rule of one file to one unit, and OLD succeeds without a file.
  ASSERT_EQ(fioOpen(41, "NUL", "OLD", FileForm::Formatted), 0);  // several units at once
  EXPECT_EQ(fioName(40), "NUL");
  EXPECT_EQ(fioWriteLine(40, "gone"), 0);
  LineText line;
  // The null device swallows what is written and reads as an empty file.
  EXPECT_EQ(fioReadLine(41, line), FIO_EOF);
  EXPECT_TRUE(fioIsNullDevice("Nul"));
  EXPECT_EQ(fioUnitOf("NUL"), 40);

  ASSERT_EQ(fioOpen(42, "prn", "OLD", FileForm::Formatted), 0);
  ASSERT_EQ(fioOpen(43, "Lpt1", "OLD", FileForm::Formatted), 0);
  EXPECT_EQ(fioName(42), "PRN");
  EXPECT_EQ(fioName(43), "LPT1");
  EXPECT_EQ(fioUnitOf("PRN"), 42);
  EXPECT_EQ(fioWriteLine(42, "printed"), 0);
  // Asking to delete a device on close is no error.
  EXPECT_EQ(fioClose(42, true), 0);

  // Only the exact names are devices.
  for (const char* name : {"PRN.txt", "sub/PRN", "NULL", "COM3"}) {
    EXPECT_FALSE(fioIsNullDevice(name)) << name;
  }
  fs::create_directory("sub");
  // With a folder in front the name is an ordinary file, which keeps its full path and is really
  // created.
  ASSERT_EQ(fioOpen(44, "sub/PRN", "NEW", FileForm::Formatted), 0);
  EXPECT_EQ(fioName(44), (fs::canonical(dir_) / "sub/PRN").string());
  fioCloseAll();
  EXPECT_TRUE(fs::exists("sub/PRN"));
  // Using the devices must not leave files of those names in the folder.
  for (const char* dev : {"NUL", "PRN", "LPT1"}) EXPECT_FALSE(fs::exists(dev)) << dev;
}

}  // namespace
