/*
 * Saves grids, bare grid values, plot state and section points to binary files, then checks what
 * comes back and what stays untouched when a read is refused. A typical test fills the global
 * tables with fakeGrid, writes them, puts a different grid in their place and reads the file back.
 * Since GRIDWIN, GRIDDEF, GRIDXY and GRIDVALUES are shared state, a Snapshot taken beforehand is
 * the reference both for restored and for unchanged tables. Transfers run on an open unit, where
 * the block routines need IOBINSTART first and a write also IOBINFINISH last, or through
 * IOBINFILE, which takes the name from LINEBUF.FILENAME.
 */
#include "core/output/gridfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/output/gridout.h"
#include "core/output/plotopen.h"
#include "core/output/sectdata.h"
#include "core/output/testhooks.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/shell/linebuf.h"
#include "core/shell/modelstate.h"
#include "grid_fixture.h"

using namespace core;

namespace {

constexpr int kUnit = 78;
constexpr int kSide = MAXGRIDSIDE;

}  // namespace

class GridFileTest : public GridTest {
 protected:
  // Runs body(unit) on a binary file opened with status (OLD or UNKNOWN).
  template <class Body>
  static void onFile(const std::string& name, const char* status, Body body) {
    // An ASSERT needs a void function, which is why results leave through a status captured by
    // reference. If the open fails, only this helper returns: body does not run, the caller's
    // status keeps its initial 0, and the recorded assertion alone marks the test as failed.
    ASSERT_EQ(fioOpen(kUnit, name, status, FileForm::Unformatted), 0);
    body(kUnit);
    fioClose(kUnit);
  }
  // UNKNOWN lets the write create the file; the read and difference helpers below use OLD and
  // depend on it being there.
  static int writeGrid(const std::string& name) {
    int status = 0;
    onFile(name, "UNKNOWN", [&](int u) { IOGRID(GRIDVALUES, kSide, BIN_WRITE, u, status); });
    return status;
  }
  static int readGrid(const std::string& name) {
    int status = 0;
    onFile(name, "OLD", [&](int u) { IOGRID(GRIDVALUES, kSide, BIN_READ, u, status); });
    return status;
  }
  // Subtracts the file's grid from GRIDVALUES in place, so a test that subtracts twice has to
  // refill the tables in between.
  static int difGrid(const std::string& name) {
    int status = 0;
    onFile(name, "OLD", [&](int u) { IODIFGRID(GRIDVALUES, kSide, u, status); });
    return status;
  }
  // Cuts a file to its first bytes.
  static void truncate(const std::string& name, std::uintmax_t bytes) {
    // resize_file throws on failure, so a cut that did not happen ends the test instead of letting
    // it go on with a whole file.
    std::filesystem::resize_file(name, bytes);
  }

  // A snapshot of the grid tables.
  struct Snapshot {
    GridWin win;
    GridDef def;
    std::vector<float> x, y, v;
    bool operator==(const Snapshot& o) const {
      // The two structs are compared as raw bytes, which takes in the kind flags of GridDef
      // without naming them. The float tables are compared by value, where a NaN would not equal
      // itself.
      return std::memcmp(&win, &o.win, sizeof win) == 0 &&
             std::memcmp(&def, &o.def, sizeof def) == 0 && x == o.x && y == o.y && v == o.v;
    }
  };
  static Snapshot snapshot() {
    Snapshot s{GRIDWIN, GRIDDEF, {}, {}, {}};
    s.x.assign(GRIDXY.X, GRIDXY.X + MAXGRIDPOINTS);
    s.y.assign(GRIDXY.Y, GRIDXY.Y + MAXGRIDPOINTS);
    // Just the first 400 stored values are kept: a change at the start of the table is noticed,
    // one further on is not.
    s.v.assign(GRIDVALUES, GRIDVALUES + 400);
    return s;
  }
};

TEST_F(GridFileTest, GridFileRoundTrip) {
  fakeGrid(-100, -50, 100, 50, 21);
  // The column spacing is 200 / 20 = 10, so the height of 100 gives 100 / 10 + 1 = 11 rows.
  ASSERT_EQ(GRIDWIN.NY, 11);
  PUTTITLE("round trip", 10);
  ASSERT_EQ(writeGrid("g.grd"), 0);
  // 13 + 21 + 11 + 65 + 231 = 341 items in one record of 25,600 bytes.
  const auto bytes = fileBytes("g.grd");
  // A record is a 4-byte length, 6400 items of 4 bytes and the length again: 4 + 25600 + 4. It
  // keeps this size even when only 341 items are used.
  ASSERT_EQ(bytes.size(), 25608u);
  std::int32_t head, tail, nx;
  std::memcpy(&head, &bytes[0], 4);
  std::memcpy(&tail, &bytes[25604], 4);
  // The window block opens the record and NX is its eleventh word, hence ten words past the
  // leading length.
  std::memcpy(&nx, &bytes[4 + 10 * 4], 4);
  EXPECT_EQ(head, 25600);
  EXPECT_EQ(tail, 25600);
  EXPECT_EQ(nx, 21);
  // Behind the 341 items the record is filled up with zeros as far as the closing length.
  for (std::size_t k = 4 + 341 * 4; k < 25604; ++k) ASSERT_EQ(bytes[k], 0) << k;

  const Snapshot written = snapshot();
  // Kind, shape and title are all changed, so a match with the snapshot can come only from the
  // file.
  GRSETKIND(GRKIND_PSI);
  fakeGrid(0, 0, 20, 10, 3);
  PUTTITLE("other", 5);
  host().clearOutput();
  ASSERT_EQ(readGrid("g.grd"), 0);
  EXPECT_TRUE(snapshot() == written);
  // The size shown is the number of column steps, NX - 1 = 20.
  EXPECT_EQ(lines(), (std::vector<std::string>{"GRID OF HEADS; SIZE  20"}));
  const auto win = ops(host::DrawOp::Window);  // the window read is applied
  ASSERT_FALSE(win.empty());
  EXPECT_EQ(win.back().x, -100);
  EXPECT_EQ(win.back().y2, 50);
}

// The file holds a grid's places in single precision, which rounds a row at a northing of 6e6 by
// up to a quarter of a metre: read back, the grid is written as before it was saved (the ArcInfo
// file not refused for rows that seem spaced otherwise, the text grid's places to their digits).
TEST_F(GridFileTest, GridReadBackAtMapCoordinatesIsWrittenAsBefore) {
  fakeGrid(499500, 5999600, 500500, 6000450, 13);
  // Columns lie 1000 / 12 = 83.33 apart and the height of 850 holds ten such steps. A row
  // misplaced by 0.25 would be off by a share of 0.003 of that spacing, well beyond the few 1e-4
  // that GRARCINFO tolerates.
  ASSERT_EQ(GRIDWIN.NY, 11);
  // NX is read at each call, so the same lambda writes whichever grid is current; the tag keeps
  // the two sets of files apart.
  const auto files = [](const std::string& tag) {
    const int nx = GRIDWIN.NX;
    return std::vector{
        textFile(tag + ".asc", [nx](int unit) { GRARCINFO(GRIDVALUES, nx, unit); }),
        textFile(tag + ".grd", [nx](int unit) { GRSURFER(GRIDVALUES, nx, unit); }),
        textFile(tag + ".txt", [nx](int unit) { GRTEXTGRID(GRIDVALUES, nx, unit); })};
  };
  const auto before = files("before");
  // Six header lines, then three lines for each row: 13 values at five to a line make 5 + 5 + 3.
  ASSERT_EQ(before[0].size(), 6u + 11u * 3u);
  ASSERT_EQ(writeGrid("g.grd"), 0);
  fakeGrid(0, 0, 20, 10, 3);
  ASSERT_EQ(readGrid("g.grd"), 0);
  EXPECT_EQ(files("after"), before);
  EXPECT_FALSE(consoleHas("NOT SPACED"));
}

TEST_F(GridFileTest, KindLineShowsTheSizeInFull) {
  // 1001 columns give a size of four digits, one more than the three places that "SIZE  20" shows
  // for shorter numbers, so the line has to grow.
  fakeGrid(0, 0, 1000, 1, 1001);
  GRSETKIND(GRKIND_ERHE);
  IOSHOWGRIDKIND();
  EXPECT_EQ(lines().back(), "GRID OF DIFF. BETWEEN MEASURED AND EXPECTED HEADS; SIZE 1000");
  GRSETKIND(GRKIND_SXDI);  // no title: no line
  const auto n = lines().size();
  IOSHOWGRIDKIND();
  EXPECT_EQ(lines().size(), n);
}

TEST_F(GridFileTest, OversizedGridsAreRefusedBeforeAnythingIsStored) {
  fakeGrid(0, 0, 20, 10, 3);
  const Snapshot before = snapshot();
  // A window block with NX * NY = 1769^2 + 1 (1282 x 2441), then a side beyond the tables.
  const struct {
    // The first case exceeds the total by one value, the second has a small total but too long a
    // side, and the third has a negative side. A check of the product alone would let the last two
    // through.
    std::int32_t nx, ny;
    std::string size;
  } cases[] = {{1282, 2441, "3129362"}, {20000, 1, "20000"}, {-5, 3, "-15"}};
  for (const auto& c : cases) {
    onFile("big.grd", "UNKNOWN", [&](int u) {
      int st = 0;
      IOBINSTART(BIN_WRITE, u, st);
      // The sides are changed in a copy, so GRIDWIN itself still matches the snapshot at the end.
      GridWin w = GRIDWIN;
      w.NX = c.nx;
      w.NY = c.ny;
      IOBIN4A(reinterpret_cast<std::int32_t*>(&w), GRIDWINWORDS, u, BIN_WRITE, st);
      // Values follow the window so that the refusal comes from the sides and not from a file that
      // ends right behind them.
      std::vector<float> fill(30000, 1.0f);
      IOBIN4A(fill.data(), static_cast<int>(fill.size()), u, BIN_WRITE, st);
      IOBINFINISH(BIN_WRITE, u, st);
      ASSERT_EQ(st, 0);
    });
    host().clearOutput();
    EXPECT_EQ(readGrid("big.grd"), -2) << c.nx;
    // The size is right-aligned in five places, so -15 gets two blanks in front, while 3129362 is
    // wider and gets none.
    EXPECT_EQ(errors(), (std::vector<std::string>{"+++GRID TOO LARGE TO BE READ BY THIS VERSION",
                                                  "SIZE READ = " + std::string(c.size.size() < 5 ? 5 - c.size.size() : 0, ' ') +
                                                      c.size + " MAXIMUM SIZE = 3129361"}));
    host().clearOutput();
    int status = 0;
    // Called directly, the block routine makes the same check, but its message says PROGRAM where
    // IOGRID says VERSION.
    onFile("big.grd", "OLD", [&](int u) {
      IOBINSTART(BIN_READ, u, status);
      IOGRIDBLOCK(GRIDVALUES, kSide, BIN_READ, u, status);
    });
    EXPECT_EQ(status, -2);
    EXPECT_EQ(errors()[0], "+++GRID TOO LARGE TO BE READ BY THIS PROGRAM");
    EXPECT_NE(difGrid("big.grd"), 0);
    EXPECT_TRUE(snapshot() == before);
  }
}

TEST_F(GridFileTest, FailedReadsLeaveTheGridAlone) {
  // 121 x 61 points: 7,641 items in two records.
  fakeGrid(-120, -60, 120, 60, 121);
  // The spacing is 240 / 120 = 2, which gives 120 / 2 + 1 = 61 rows.
  ASSERT_EQ(GRIDWIN.NY, 61);
  ASSERT_EQ(writeGrid("g.grd"), 0);
  ASSERT_EQ(std::filesystem::file_size("g.grd"), 2u * 25608u);
  // A kind and shape unlike the file's make even a partly stored header visible in the comparison.
  GRSETKIND(GRKIND_LEAK);
  fakeGrid(0, 0, 20, 10, 3);
  const Snapshot before = snapshot();
  // Cut in the first record, and in the second, after the first 6,220 values were read.
  for (std::uintmax_t cut : {4u + 100u * 4u, 25608u + 100u}) {
    // Cutting destroys the copy, so each round starts again from the whole file.
    std::filesystem::copy_file("g.grd", "cut.grd",
                               std::filesystem::copy_options::overwrite_existing);
    truncate("cut.grd", cut);
    EXPECT_NE(readGrid("cut.grd"), 0) << cut;
    int status = 0;
    onFile("cut.grd", "OLD", [&](int u) {
      // The same cut is read through the block routine, to show that it too holds back its results
      // until the read is complete.
      IOBINSTART(BIN_READ, u, status);
      IOGRIDBLOCK(GRIDVALUES, kSide, BIN_READ, u, status);
    });
    EXPECT_NE(status, 0);
    EXPECT_TRUE(snapshot() == before) << cut;
  }
}

// The file carries values without a shape, so the reader takes NX and NY from GRIDWIN, which must
// still be 10 x 10 when the values return.
TEST_F(GridFileTest, GridValuesAloneFollowTheCurrentShape) {
  fakeGrid(0, 0, 9, 9, 10);
  ASSERT_EQ(GRIDWIN.NY, 10);
  int status = 0;
  onFile("v.ra", "UNKNOWN", [&](int u) {
    IOBINSTART(BIN_WRITE, u, status);
    IOGRIDVALUES(GRIDVALUES, kSide, BIN_WRITE, u, status);
    IOBINFINISH(BIN_WRITE, u, status);
  });
  ASSERT_EQ(status, 0);
  const auto bytes = fileBytes("v.ra");
  float last;
  // Item k starts at byte 4 + 4k; the hundredth and last value is therefore item 99, and item 100
  // is already fill.
  std::memcpy(&last, &bytes[4 + 99 * 4], 4);
  EXPECT_EQ(last, 27.0f);  // V(10, 10) = 9 + 2 * 9
  std::memcpy(&last, &bytes[4 + 100 * 4], 4);
  EXPECT_EQ(last, 0.0f);
  // Spoiled on purpose, so that 27 can come only from the file.
  V(10, 10) = -1.0f;
  onFile("v.ra", "OLD", [&](int u) {
    IOBINSTART(BIN_READ, u, status);
    IOGRIDVALUES(GRIDVALUES, kSide, BIN_READ, u, status);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(V(10, 10), 27.0f);
}

TEST_F(GridFileTest, FullSizeScratchFileRoundTrip) {
  fakeGrid(-200, -200, 200, 200, 10000);
  // 10000 points are asked for, but the side is held to 1769.
  ASSERT_EQ(GRIDWIN.NX, 1769);
  WRITEGRIDSCRATCH();
  // 3,129,361 values: 12,517,444 bytes in 489 records.
  EXPECT_EQ(std::filesystem::file_size("ordflt.ra"), 489u * 25608u);
  const float corner = V(1769, 1769);
  // The corner is the last value, in the last and partly filled record: 3129361 - 488 * 6400 =
  // 6161 items. It was 200 + 2 * 200 = 600, so a read that stopped early would leave the zero.
  V(1769, 1769) = 0.0f;
  READGRIDSCRATCH();
  EXPECT_EQ(V(1769, 1769), corner);
}

TEST_F(GridFileTest, NamedTransferNeverCreatesAFileToRead) {
  int status = 0;
  LINEBUF.FILENAME = "missing.grd";
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, kSide, BIN_READ, status, 0);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(std::filesystem::exists("missing.grd"));
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ERROR     4 IN OPENING FILE missing.grd"}));
  // The temporary unit has to be given back after a failed open as well, or repeated failures
  // would use the units up.
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);

  // A name of 40 characters does not fit behind the message and moves to a line of its own.
  const std::string longName(40, 'n');
  host().clearOutput();
  LINEBUF.FILENAME = longName;
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, kSide, BIN_READ, status, 0);
  ASSERT_GE(errors().size(), 2u);  // then the blank rest of the name buffer
  EXPECT_EQ(errors()[0], "+++ERROR     4 IN OPENING FILE");
  EXPECT_EQ(errors()[1], longName);

  // An empty file is a failed transfer, reported as a read.
  { std::ofstream("empty.grd"); }
  host().clearOutput();
  LINEBUF.FILENAME = "empty.grd";
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, kSide, BIN_READ, status, 0);
  EXPECT_NE(status, 0);
  EXPECT_EQ(errors(), (std::vector<std::string>{"+++ERROR IN READING, PROCESS ABORTED+++"}));
  // The failed read must not have written a record into the file.
  EXPECT_EQ(std::filesystem::file_size("empty.grd"), 0u);
}

TEST_F(GridFileTest, NamedTransferRefusesWhatIsNotARegularFile) {
  // The window's grid files and the tracer's fault grid go through the named transfer: a FIFO
  // (which would block), a device and a folder are refused by name before anything is opened,
  // in both directions, and neither the grid nor the target changes.
  ASSERT_EQ(mkfifo("pipe.grd", 0600), 0);
  std::filesystem::create_directory("folder.grd");
  // The name is padded to 45 places before the closing plus signs; a longer one would make the
  // unsigned subtraction wrap around.
  const auto notRegular = [](const std::string& name) {
    return "+++NOT A REGULAR FILE: " + name + std::string(45 - name.size(), ' ') + "+++";
  };
  const struct {
    std::string name, line;
    int status;
  } cases[] = {{"pipe.grd", notRegular("pipe.grd"), FIO_ERR_NOT_REGULAR},
               {"/dev/zero", notRegular("/dev/zero"), FIO_ERR_NOT_REGULAR},
               {"folder.grd", notRegular("folder.grd"), FIO_ERR_NOT_REGULAR}};
  fakeGrid(-100, -50, 100, 50, 21);
  const Snapshot before = snapshot();
  for (const auto& c : cases) {
    for (int mode : {BIN_READ, BIN_WRITE}) {
      host().clearOutput();
      int status = 0;
      LINEBUF.FILENAME = c.name;
      IOBINFILE(IOGRIDBLOCK, GRIDVALUES, kSide, mode, status, 0);
      EXPECT_EQ(status, c.status) << c.name << ' ' << mode;
      EXPECT_EQ(errors(), std::vector<std::string>{c.line}) << c.name << ' ' << mode;
      EXPECT_TRUE(snapshot() == before) << c.name << ' ' << mode;
      EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
    }
  }
  // The targets still have their type and the folder its emptiness, so the write attempts neither
  // replaced nor filled them.
  EXPECT_TRUE(std::filesystem::is_fifo("pipe.grd"));
  EXPECT_TRUE(std::filesystem::is_empty("folder.grd"));
}

TEST_F(GridFileTest, NamedTransferWritesAndReadsAGridBlock) {
  fakeGrid(-100, -50, 100, 50, 21);
  const Snapshot written = snapshot();
  int status = 0;
  LINEBUF.FILENAME = "store.grd";
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, kSide, BIN_WRITE, status, 0);
  ASSERT_EQ(status, 0);
  // One whole record, although the test calls neither IOBINSTART nor IOBINFINISH: the named
  // transfer does that framing itself.
  EXPECT_EQ(std::filesystem::file_size("store.grd"), 25608u);
  fakeGrid(0, 0, 20, 10, 3);
  LINEBUF.FILENAME = "store.grd";
  IOBINFILE(IOGRIDBLOCK, GRIDVALUES, kSide, BIN_READ, status, 0);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(snapshot() == written);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

TEST_F(GridFileTest, DifferenceGridSubtractsACorrespondingGrid) {
  GRSETKIND(GRKIND_MHEA);
  fakeGrid(-100, -50, 100, 50, 21);
  ASSERT_EQ(writeGrid("g.grd"), 0);
  host().clearOutput();
  ASSERT_EQ(difGrid("g.grd"), 0);
  EXPECT_TRUE(lines().empty());
  // This value was 100 + 2 * 50 = 200 before the same grid was subtracted. The minimum and maximum
  // must follow the new values too.
  EXPECT_EQ(V(21, 11), 0.0f);
  EXPECT_EQ(GRIDWIN.GRMIN, 0.0f);
  EXPECT_EQ(GRIDWIN.GRMAX, 0.0f);

  // Another kind: the file's warning and the current kind line; the subtraction goes on.
  GRSETKIND(GRKIND_ERLE);
  // The first subtraction left zeros, so the grid is computed afresh while the kind just set is
  // kept.
  fakeGrid(-100, -50, 100, 50, 21);
  host().clearOutput();
  ASSERT_EQ(difGrid("g.grd"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "WARNING:GRID TO BE SUBTRACTED CONTAINS MEASURED HEAD",
                         "; CURRENT GRID IS:", "GRID OF ERROR IN LEAKAGE; SIZE  20"}));
  EXPECT_EQ(V(7, 3), 0.0f);

  GRSETKIND(GRKIND_POTE);
  fakeGrid(-100, -50, 100, 50, 21);
  host().clearOutput();
  ASSERT_EQ(difGrid("g.grd"), 0);
  ASSERT_EQ(lines().size(), 3u);
  EXPECT_EQ(lines()[2], "GRID OF POTENTIALS; SIZE  20");
}

TEST_F(GridFileTest, DifferenceGridNeedsTheSameLattice) {
  // The two left edges are different floats, but both print as 1.00000E+02, and that is the
  // precision at which windows are compared.
  fakeGrid(100.0001f, -50, 200, 50, 21);
  ASSERT_EQ(writeGrid("g.grd"), 0);
  // Windows that print alike with six digits correspond.
  fakeGrid(100.0002f, -50, 200, 50, 21);
  ASSERT_EQ(difGrid("g.grd"), 0);

  // The windows still print alike; with a spacing of 10 instead of 5 there are 11 x 11 points
  // against 21 x 21, and the counts alone cause the refusal.
  fakeGrid(100, -50, 200, 50, 11);
  const Snapshot before = snapshot();
  host().clearOutput();
  EXPECT_EQ(difGrid("g.grd"), -1);
  EXPECT_EQ(errors(), (std::vector<std::string>{
                          "GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:",
                          "WINDOW CURRENT GRID   :   1.00000E+02 -5.00000E+01  2.00000E+02  5.00000E+01",
                          "WINDOW GRID TO BE READ:   1.00000E+02 -5.00000E+01  2.00000E+02  5.00000E+01",
                          "NR OF GRIDPOINTS NX,NY CURRENT GRID   :     11    11",
                          "NR OF GRIDPOINTS NX,NY GRID TO BE READ:     21    21"}));
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(GridFileTest, DifferenceGridSubtractsOnlyACompleteGrid) {
  fakeGrid(-120, -60, 120, 60, 121);
  ASSERT_EQ(writeGrid("g.grd"), 0);
  // The first record stays whole. A subtraction made while reading would already have changed the
  // leading values, which the snapshot covers.
  truncate("g.grd", 25608 + 100);
  const Snapshot before = snapshot();
  EXPECT_NE(difGrid("g.grd"), 0);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(GridFileTest, PlotStateBlockRoundTripAndShapeCheck) {
  fakeGrid(-100, -50, 100, 50, 21);
  GRIDDEF.VIEWFACTOR = 2.5f;
  int status = 0;
  onFile("p.sta", "UNKNOWN", [&](int u) {
    IOBINSTART(BIN_WRITE, u, status);
    IOPLOTSTATE(BIN_WRITE, u, status);
    IOBINFINISH(BIN_WRITE, u, status);
  });
  ASSERT_EQ(status, 0);
  const GridWin win = GRIDWIN;
  const GridDef def = GRIDDEF;
  // Clears the state in memory, so the comparison below tests what the file brings back.
  PLRESET();
  onFile("p.sta", "OLD", [&](int u) {
    IOBINSTART(BIN_READ, u, status);
    IOPLOTSTATE(BIN_READ, u, status);
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(std::memcmp(&GRIDWIN, &win, sizeof win), 0);
  EXPECT_EQ(std::memcmp(&GRIDDEF, &def, sizeof def), 0);

  // A block whose grid could not be held is refused.
  GRIDWIN.NX = 10001;
  onFile("p.sta", "UNKNOWN", [&](int u) {
    IOBINSTART(BIN_WRITE, u, status);
    IOPLOTSTATE(BIN_WRITE, u, status);
    IOBINFINISH(BIN_WRITE, u, status);
  });
  // Back to 21 before the read, so that taking the refused window would show as 10001.
  GRIDWIN.NX = 21;
  onFile("p.sta", "OLD", [&](int u) {
    IOBINSTART(BIN_READ, u, status);
    IOPLOTSTATE(BIN_READ, u, status);
  });
  EXPECT_EQ(status, -2);
  EXPECT_EQ(GRIDWIN.NX, 21);

  // A block cut after the window: neither the window nor the definition is taken.
  GRIDWIN.X1 = -7.0f;
  onFile("p.sta", "UNKNOWN", [&](int u) {
    IOBINSTART(BIN_WRITE, u, status);
    IOPLOTSTATE(BIN_WRITE, u, status);
    IOBINFINISH(BIN_WRITE, u, status);
  });
  ASSERT_EQ(status, 0);
  const std::uintmax_t whole = std::filesystem::file_size("p.sta");
  GRIDWIN.X1 = -100.0f;
  const Snapshot before = snapshot();
  // Both cuts remove the record's closing length, its last four bytes, and so leave the record
  // incomplete.
  for (std::uintmax_t cut : {whole - 8, whole - 4 * GRIDDEFWORDS}) {
    std::filesystem::copy_file("p.sta", "cut.sta", std::filesystem::copy_options::overwrite_existing);
    truncate("cut.sta", cut);
    status = 0;
    onFile("cut.sta", "OLD", [&](int u) {
      IOBINSTART(BIN_READ, u, status);
      IOPLOTSTATE(BIN_READ, u, status);
    });
    EXPECT_NE(status, 0) << cut;
    EXPECT_TRUE(snapshot() == before) << cut;
  }
}

TEST_F(GridFileTest, SectionPointsBlockHoldsAtMost5000Points) {
  // The last two cases exceed the limit in just one of the three counts, so each refusal shows
  // that NX and NY are checked and not N alone.
  const struct {
    std::int32_t n, m, k;
    bool ok;
  } cases[] = {{5000, 5000, 5000, true}, {5001, 5001, 5001, false}, {3, 5001, 3, false},
               {3, 3, 6000, false}};
  for (const auto& c : cases) {
    SECTDATA.N = c.n;
    SECTDATA.NX = c.m;
    SECTDATA.NY = c.k;
    SECTDATA.VFAC = 2.0f;
    SECTDATA.S[2] = 7.0f;
    SECTDATA.D[2] = 9.0f;
    int status = 0;
    onFile("s.trc", "UNKNOWN", [&](int u) {
      // Written item by item, as a file of another program might hold it.
      IOBINSTART(BIN_WRITE, u, status);
      // Twelve words are written in one run starting at N, so this depends on the order of the
      // members in SECTDATA.
      IOBIN4A(&SECTDATA.N, 12, u, BIN_WRITE, status);
      std::vector<float> table(static_cast<std::size_t>(c.n + c.m + c.k), 1.0f);
      IOBIN4A(table.data(), static_cast<int>(table.size()), u, BIN_WRITE, status);
      IOBINFINISH(BIN_WRITE, u, status);
    });
    // Clears what was set for writing, so the values checked below come from the file or from the
    // start-up state.
    resetSectDataForTest();
    host().clearOutput();
    onFile("s.trc", "OLD", [&](int u) {
      IOBINSTART(BIN_READ, u, status);
      IOSECTPTS(BIN_READ, u, status);
    });
    if (c.ok) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(SECTDATA.N, 5000);
      EXPECT_EQ(SECTDATA.VFAC, 2.0f);
      EXPECT_EQ(SECTDATA.D[4999], 1.0f);
      continue;
    }
    EXPECT_EQ(status, -1) << c.n << " " << c.m << " " << c.k;
    EXPECT_EQ(SECTDATA.N, 20);  // the start-up count stays
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1], "   WHICH IS LARGER THAN THE MAXIMUM ALLOWABLE OF   5000+++");
  }
  // The message of the last case names the offending count, 6000, and not N, which was 3.
  EXPECT_EQ(errors()[0], "+++THE NUMBER OF POINTS READ IN SECTION EQUALS   6000");
}
