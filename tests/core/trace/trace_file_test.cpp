#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/output/gridfile.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trwindows.h"
#include "core/trace/trace_fixture.h"

using namespace core;

namespace {

// Point k of a test pathline.
void writePoint(int k, Golden& g) {
  const float x = 0.5f * k, y = -1.25f * k, z = 3.0f + k, S = 0.1f * k, T = 2.0f * k,
              C = 1.0f / (1 + k);
  const int code = k == 0 ? 0 : (k % 7 == 3 ? 3 : 1), layer = 1 + k % 3;
  TRWRITEPOINT(code, cfloat(x, y), layer, z, S, T, C);
  g.point(code, x, y, z, S, T, C, layer);
}

}  // namespace

class TraceFileTest : public TraceTestBase {
 protected:
  void SetUp() override {
    TraceTestBase::SetUp();
    PLSETWINDOW(-10.0f, -20.0f, 30.0f, 40.0f);
  }
  // Pathline file of n points as one pathline.
  std::string pathFile(int n, Golden& g) {
    startFile("p.pth");
    g.plotState();
    for (int k = 0; k < n; ++k) writePoint(k, g);
    TRWRITEPATH(TRPATHEND);
    g.i32(-100);
    TRWRITEPATH(TRFILEEND);
    g.i32(-1000);
    TRSETSAVING(LFALSE, kUnit);
    fioClose(kUnit);
    return readFile("p.pth");
  }
};

TEST_F(TraceFileTest, EmptyPathlineFile) {
  startFile("e.pth");
  TRWRITEPATH(TRFILEEND);
  fioClose(kUnit);
  const std::string bytes = readFile("e.pth");
  ASSERT_EQ(bytes.size(), 25608u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x64\x00\x00", 4));
  EXPECT_EQ(bytes.substr(4 + 312, 4), "\x18\xFC\xFF\xFF");
  EXPECT_EQ(bytes.substr(320, 25600 - 316), std::string(25600 - 316, '\0'));
  EXPECT_EQ(bytes.substr(25604), std::string("\x00\x64\x00\x00", 4));
  Golden g;
  g.plotState();
  g.i32(-1000);
  EXPECT_EQ(bytes, g.file());
}

// 790 points fill the first record exactly with -100 and -1000; the 791st straddles it.
TEST_F(TraceFileTest, PointRecordsAcrossTheRecordBoundary) {
  {
    Golden g;
    const std::string bytes = pathFile(790, g);
    EXPECT_EQ(g.data.size(), 25600u);
    EXPECT_EQ(bytes.size(), 25608u);  // no empty record follows
    EXPECT_EQ(bytes, g.file());
    EXPECT_EQ(bytes.substr(4 + 312 + 790 * 32, 4), "\x9C\xFF\xFF\xFF");
  }
  std::filesystem::remove("p.pth");
  {
    Golden g;
    const std::string bytes = pathFile(791, g);
    EXPECT_EQ(bytes.size(), 2u * 25608u);
    EXPECT_EQ(bytes, g.file());
    // The 791st point: code and x in the first record, the rest in the second.
    const std::string stream = recordStream(bytes);
    EXPECT_EQ(stream.substr(25592, 32), g.data.substr(25592, 32));
    const auto items = pathItems(stream, 312);
    ASSERT_EQ(items.size(), 793u);
    EXPECT_EQ(items[790].code, 1);
    EXPECT_EQ(items[790].layer, 1 + 790 % 3);
    EXPECT_FLOAT_EQ(items[790].y, -1.25f * 790);
  }
  EXPECT_EQ(LFTRWRITTEN(), LTRUE);
}

// Nothing is written while the saving flag is off.
TEST_F(TraceFileTest, WritesOnlyWhileSaving) {
  startFile("s.pth");
  TRSETSAVING(LFALSE, kUnit);
  TRWRITEPOINT(1, cfloat(1, 2), 1, 3, 4, 5, 6);
  TRWRITEPATH(TRPATHEND);
  EXPECT_EQ(LFTRWRITTEN(), LFALSE);
  TRSETSAVING(LTRUE, kUnit);
  TRWRITEPATH(TRFILEEND);
  fioClose(kUnit);
  Golden g;
  g.plotState();
  g.i32(-1000);
  EXPECT_EQ(readFile("s.pth"), g.file());
}

// A failed write is reported at every bare code until the writer is reset; the next file is
// then written completely.
TEST_F(TraceFileTest, FailedWriteThenANewFile) {
  TRSETSAVING(LTRUE, kUnit);  // the unit holds no file: the first full record fails
  TRRESETWRITER();
  Golden lost;
  for (int k = 0; k < 801; ++k) writePoint(k, lost);
  EXPECT_NE(TRWRITER.STATUS, 0);
  host().errors.clear();
  TRWRITEPATH(TRPATHEND);
  TRWRITEPATH(TRPATHEND);
  ASSERT_EQ(host().errors.size(), 2u);
  EXPECT_EQ(host().errors[0], "+++ERROR DETECTED IN WRITING FLOW PATH+++");

  Golden g;
  const std::string bytes = pathFile(3, g);
  EXPECT_EQ(bytes, g.file());
  EXPECT_EQ(TRWRITER.STATUS, 0);
}

// Section file: profile block, direction, plan window, stored points, -100, plot state,
// section points, then the streamlines traced while it stays open.
TEST_F(TraceFileTest, SectionFileLayout) {
  SectData& s = SECTDATA;
  s.N = s.NX = s.NY = 3;
  s.VFAC = 5.0f;
  s.X1 = 1, s.Y1 = 2, s.X2 = 3, s.Y2 = 4, s.L = 2.8f, s.CX = 0.7f, s.CY = 0.7f;
  s.LTRACESECT = LTRUE;
  for (int i = 0; i < 3; ++i) {
    s.S[i] = 10.0f * i, s.B[i] = -1.0f * i, s.D[i] = 0.5f * i;
    for (int k = 0; k < MAXSECTLAYERS; ++k) s.V[k][i] = 100.0f * k + i, s.W[k][i] = -100.0f * k - i;
  }
  TRSECTSTATE.LA = 2;
  TRSECTSTATE.LB = 3;
  TRSAVEPWIN();  // plan window -10 -20 30 40
  PLSETWINDOW(0.0f, -50.0f, 100.0f, 50.0f);  // the section's window in force
  TRDATA.LFORWARD = LFALSE;
  const float store[16] = {0, 1.5f, 2.5f, 0.0f, 7.0f, 0.0f, 1.0f, 2,
                           1, 3.5f, 4.5f, 2.0f, 6.5f, -3.0f, 0.5f, 2};
  ASSERT_EQ(fioOpen(kUnit, "s.pth", "NEW", FileForm::Unformatted), 0);
  int status = 0;
  TRWRITESECTION(store, 2, kUnit, BIN_WRITE, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(GRIDWIN.X1, 0.0f);  // the section window is back in force
  EXPECT_EQ(GRIDWIN.Y2, 50.0f);
  TRSETSAVING(LTRUE, kUnit);
  TRRESETWRITER();
  TRWRITEPOINT(0, cfloat(9, 8), 3, 7, 6, 5, 4);
  TRWRITEPATH(TRPATHEND);
  TRWRITEPATH(TRFILEEND);
  fioClose(kUnit);

  Golden g;
  for (int v : {2, 3, 3}) g.i32(v);
  for (int k = 2; k <= 3; ++k) {
    for (int i = 0; i < 3; ++i) g.f32(100.0f * (k - 1) + i);
    for (int i = 0; i < 3; ++i) g.f32(-100.0f * (k - 1) - i);
  }
  EXPECT_EQ(g.data.size(), 12u + 8u * 3u * 2u);
  g.i32(0);  // backward
  for (float v : {-10.0f, -20.0f, 30.0f, 40.0f}) g.f32(v);
  g.point(0, 1.5f, 2.5f, 7.0f, 0.0f, 0.0f, 1.0f, 2);
  g.point(1, 3.5f, 4.5f, 6.5f, 2.0f, -3.0f, 0.5f, 2);
  g.i32(-100);
  g.plotState();
  const std::size_t points = g.data.size();
  for (int v : {3, 3, 3}) g.i32(v);
  for (float v : {5.0f, 1.0f, 2.0f, 3.0f, 4.0f, 2.8f, 0.7f, 0.7f}) g.f32(v);
  g.i32(-1);
  for (const float* a : {s.S, s.B, s.D})
    for (int i = 0; i < 3; ++i) g.f32(a[i]);
  EXPECT_EQ(g.data.size() - points, 48u + 12u * 3u);
  g.point(0, 9, 8, 7, 6, 5, 4, 3);
  g.i32(-100);
  g.i32(-1000);
  EXPECT_EQ(readFile("s.pth"), g.file());
}

class TraceListingTest : public TraceTestBase {
 protected:
  void SetUp() override {
    TraceTestBase::SetUp();
    TRDATA.LWRITE = LTRUE;
    host().console.clear();
  }
};

TEST_F(TraceListingTest, HeadersOfTheFourVariants) {
  struct Case {
    bool transport, forward;
    const char* header;
  };
  const Case cases[] = {
      {false, true, "LAYER        X             Y             Z             S             T"},
      {false, false, "LAYER        X             Y             Z             S      T [BACK]"},
      {true, true, "LAYER        X             Y             Z CONCENTRATION          TIME"},
      {true, false, "LAYER        X             Y             Z CONCENTRATION   TIME [BACK]"},
  };
  for (const Case& c : cases) {
    TRDATA.LDECAY = LF(c.transport);
    TRDATA.LFORWARD = LF(c.forward);
    host().console.clear();
    TRLISTPOINT(LTRUE, 2, 123.456f, -0.5f, 0.0f, 7.0f, 0.0f, -3.0f, 0.25f);
    ASSERT_EQ(host().console.size(), 2u);
    EXPECT_EQ(host().console[0], c.header);
    // The start row at once: x, y, z, then C with transport or S without, then T.
    EXPECT_EQ(host().console[1], std::string("  2    1.23456E+02 -5.00000E-01  0.00000E+00") +
                                     (c.transport ? "  2.50000E-01" : "  7.00000E+00") +
                                     " -3.00000E+00");
  }
}

// One row per interval passed; a step past several marks prints one row and the next mark is
// the first mark + k interval not below the length reached.
TEST_F(TraceListingTest, RowsAtTheListingInterval) {
  TRDATA.WRITEINTERVAL = 2.0f;
  TRLISTPOINT(LTRUE, 1, 0, 0, 0, 0, 0.5f, 0, 1);  // mark 0.5 -> 2.5
  const float lengths[] = {1.0f, 2.4f, 2.5f, 3.0f, 9.9f, 10.4f, 10.6f};
  const bool listed[] = {false, false, true, false, true, false, true};
  std::size_t rows = 2;
  for (int k = 0; k < 7; ++k) {
    TRLISTPOINT(LFALSE, 1, lengths[k], 0, 0, 0, lengths[k], 0, 1);
    if (listed[k]) ++rows;
    EXPECT_EQ(host().console.size(), rows) << lengths[k];
  }
  EXPECT_FLOAT_EQ(TRWRITER.NEXTMARK, 12.5f);  // 9.9 passed 4.5, 6.5 and 8.5: next 10.5, 12.5
  EXPECT_EQ(host().console.back().substr(0, 18), "  1    1.06000E+01");
}

// An interval of 0 or less lists every point instead of never finishing.
TEST_F(TraceListingTest, NonPositiveIntervalListsEveryPoint) {
  for (const float interval : {0.0f, -1.0f}) {
    TRDATA.WRITEINTERVAL = interval;
    host().console.clear();
    TRLISTPOINT(LTRUE, 1, 0, 0, 0, 0, 0.0f, 0, 1);
    for (const float l : {0.0f, 0.5f, 0.5f, 3.0f}) TRLISTPOINT(LFALSE, 1, 0, 0, 0, 0, l, 0, 1);
    EXPECT_EQ(host().console.size(), 6u) << interval;
  }
}

TEST_F(TraceListingTest, NothingWhileTheListingIsOff) {
  TRDATA.LWRITE = LFALSE;
  TRLISTPOINT(LTRUE, 1, 0, 0, 0, 0, 0, 0, 1);
  TRLISTPOINT(LFALSE, 1, 0, 0, 0, 0, 5, 0, 1);
  EXPECT_TRUE(host().console.empty());
}

// The curve tables hold every section point: a section of 600 points writes all of them.
TEST_F(TraceFileTest, ProfileBlockNeverReadsPastTheCurveTables) {
  SECTDATA.N = SECTDATA.NX = SECTDATA.NY = 600;
  TRSECTSTATE.LA = TRSECTSTATE.LB = 1;
  ASSERT_EQ(fioOpen(kUnit, "long.pth", "NEW", FileForm::Unformatted), 0);
  int status = 0;
  TRWRITESECTION(nullptr, 0, kUnit, BIN_WRITE, status);
  ASSERT_EQ(status, 0);
  TRSETSAVING(LTRUE, kUnit);
  TRRESETWRITER();
  TRWRITEPATH(TRFILEEND);
  fioClose(kUnit);
  const std::string stream = recordStream(readFile("long.pth"));
  EXPECT_EQ(i32At(stream, 0), 1);
  EXPECT_EQ(i32At(stream, 4), 1);
  EXPECT_EQ(i32At(stream, 8), 600);
  const std::size_t after = 12 + 8 * 600;  // then the direction, the window and -100
  EXPECT_EQ(i32At(stream, after + 4 + 16), -100);
  EXPECT_EQ(i32At(stream, after + 4 + 16 + 4 + 312), 600);  // the section points block
}
