/*
 * Checks plot recording, in which PL calls append number codes to a file while FPCOM.LRECORD is
 * set. The finished file is read back as raw bytes against a hand-built Golden file, as items with
 * the header, or as codes alone. A recording holds a unit from a shared pool, so tests also check
 * that ending, failing or aborting it gives the unit back.
 */
#include "core/output/fiplot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/plotwin.h"
#include "core/shell/fileio.h"
#include "core/shell/units.h"
#include "plot_fixture.h"

using namespace core;
namespace fs = std::filesystem;

using Codes = std::vector<std::int32_t>;

namespace {

// Golden bytes built from the file layout: 4-byte little-endian items in 256-byte records.
struct Golden {
  std::vector<unsigned char> items;
  void i4(std::int32_t v) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    items.insert(items.end(), b, b + 4);
  }
  void r4(float v) {
    std::int32_t i;
    std::memcpy(&i, &v, 4);
    i4(i);
  }
  std::vector<unsigned char> file() const {
    std::vector<unsigned char> out;
    std::vector<unsigned char> padded = items;
    // Rounds up to whole records and fills with zeros: the page's 35 items are 140 bytes, and (140
    // + 255) / 256 = 1 record. A length that already fits gets no extra record.
    padded.resize((padded.size() + 255) / 256 * 256, 0);
    const unsigned char frame[4] = {0x00, 0x01, 0x00, 0x00};  // 256
    for (std::size_t pos = 0; pos < padded.size(); pos += 256) {
      out.insert(out.end(), frame, frame + 4);
      out.insert(out.end(), padded.begin() + static_cast<long>(pos),
                 padded.begin() + static_cast<long>(pos) + 256);
      out.insert(out.end(), frame, frame + 4);
    }
    return out;
  }
};

}  // namespace

class FiplotTest : public PlotTest {
 protected:
  bool poolFree() { return IOUNITS.NTEMPUSED == 0; }
};

TEST_F(FiplotTest, PageRecordingMatchesTheLayout) {
  PLRESET();
  // The view is set before recording starts, so the header carries it: 0.5 of 32767 is 16383.5,
  // written as 16384. PLPAGE then repeats the four numbers after code 103.
  commandLine("VIEW 1 0.5 0");
  PLVIEW();
  startRecording("page.plt");
  PLPAGE();
  stopRecording();

  Golden g;
  for (int k = 0; k < 4; ++k) g.i4(0x20202020);  // title
  for (float v : {-200.0f, -200.0f, 200.0f, 200.0f, 0.0f, 0.0f}) g.r4(v);
  g.i4(20);
  g.i4(0);
  g.r4(1.0f);                                     // PLSCALE
  for (std::int32_t v : {16384, 0, 32767, 32767}) g.i4(v);
  g.r4(1.0f);                                     // VIEWFACTOR
  for (std::int32_t v : {32767, 32767, 0, 0}) g.i4(v);
  for (std::int32_t v : {100, 101, 241, 261, 103, 16384, 0, 32767, 32767, 201, 281, 221, -1000})
    g.i4(v);
  EXPECT_EQ(fileBytes("page.plt"), g.file());
  EXPECT_FALSE(isTrue(FPCOM.LRECORD));
  EXPECT_TRUE(poolFree());
}

TEST_F(FiplotTest, EntriesStraddleRecords) {
  startRecording("long.plt");
  for (int k = 0; k < 60; ++k) PLSETPEN(1 + k % 10);  // 120 items after the 22 of the header
  stopRecording();
  const auto items = recordedItems("long.plt");
  ASSERT_EQ(items.size(), 192u);  // 143 items in three records
  // A record holds 64 items, so the second record begins at k = 21 (item 22 + 42 = 64) and the
  // third at k = 53 (item 128); the codes must run on across both.
  for (int k = 0; k < 60; ++k) {
    EXPECT_EQ(items[22 + 2 * k], 201 + k % 10);
    EXPECT_EQ(items[23 + 2 * k], 281 + k % 10);
  }
  EXPECT_EQ(items[142], FPENDCODE);
  for (std::size_t k = 143; k < items.size(); ++k) EXPECT_EQ(items[k], 0);
}

TEST_F(FiplotTest, OffTwiceAndCloseAtStop) {
  startRecording("a.plt");
  stopRecording();
  const auto size = fs::file_size("a.plt");
  stopRecording();
  EXPECT_EQ(fs::file_size("a.plt"), size);
  EXPECT_TRUE(errors().empty());

  startRecording("b.plt");
  FPCLOSE();
  FPCLOSE();
  EXPECT_EQ(recordedCodes("b.plt"), (Codes{FPENDCODE}));
  EXPECT_TRUE(poolFree());
  FPRECORD(100);  // recording off: nothing
  EXPECT_EQ(recordedCodes("b.plt"), (Codes{FPENDCODE}));
}

TEST_F(FiplotTest, SecondRecordingFinishesTheFirst) {
  startRecording("first.plt");
  PLSETLTYPE(2);
  // Starting again without a stop must end the first file with its own end code, and line type 3
  // must go to the second file alone.
  startRecording("second.plt");
  PLSETLTYPE(3);
  FPCLOSE();
  EXPECT_EQ(recordedCodes("first.plt"), (Codes{222, FPENDCODE}));
  EXPECT_EQ(recordedCodes("second.plt"), (Codes{223, FPENDCODE}));
  EXPECT_TRUE(poolFree());
}

TEST_F(FiplotTest, FailedEntryStopsRecordingAndReturnsTheUnit) {
  startRecording("fail.plt");
  fioClose(FPCOM.UNIT);  // the next full record cannot be written
  // Items gather until a record is full, so the error comes late: the header leaves 64 - 22 = 42
  // places, which 60 calls fill even at one item each. The limit also ends the loop if recording
  // never stops.
  for (int k = 0; k < 60 && isTrue(FPCOM.LRECORD); ++k) PLSETMARK(1);
  EXPECT_FALSE(isTrue(FPCOM.LRECORD));
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++"}));
  EXPECT_TRUE(poolFree());
  stopRecording();  // nothing left to finish
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(FiplotTest, AbortedNameLeavesRecordingOff) {
  script({"RECO ON", "R", "RETU"});
  FIPLOT();
  EXPECT_FALSE(isTrue(FPCOM.LRECORD));
  EXPECT_TRUE(poolFree());
}

TEST_F(FiplotTest, MenuReportsBadInput) {
  // RECO without a word is a parameter error, but a wrong word after it gives the same message as
  // an unknown command.
  script({"RECO", "RECO MAYBE", "FOO", "RETU"});
  FIPLOT();
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ILLEGAL OR MISSING PARAMETERS IN FIPLOT+++",
                                                "+++ILLEGAL COMMAND IN FIPLOT+++",
                                                "+++ILLEGAL COMMAND IN FIPLOT+++"}));
  ASSERT_GE(lines().size(), 2u);
  EXPECT_EQ(lines()[0], "\\\\\\  Module=FIPLOT              Level=1    Routine=INPUT             ///");
  EXPECT_EQ(lines()[1], "<RECORDING>(<ON>/<OFF>)<HELP><RETURN>");
  EXPECT_FALSE(isTrue(FPCOM.LRECORD));
}

TEST_F(FiplotTest, ColoursOffRecordNoPen) {
  // PLSETPEN writes two items with colours on; here the file holds only the end code.
  PLOTCOM.LCOLOR = LFALSE;
  startRecording("bw.plt");
  PLSETPEN(3);
  FPCLOSE();
  EXPECT_EQ(recordedCodes("bw.plt"), (Codes{FPENDCODE}));
}
