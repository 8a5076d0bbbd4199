// The TRACE level-1 menu through MAIN's TRAC: messages, settings and the files of a trace run.
#include <algorithm>
#include <filesystem>

#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/modelstate.h"
#include "core/trace/trinput.h"
#include "trace_fixture.h"

using namespace core;

namespace {

const std::string kIllegal = "+++ ILLEGAL COMMAND IN TRACE +++";
const std::string kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++";

}  // namespace

TEST_F(TraceInputTest, BannerErrorsAndEmptyLine) {
  trace({"bogus", "", "curs", "curs xx", "retu"});
  EXPECT_EQ(count("\\\\\\  Module=TRACE; Layer=   1   Level=1    Routine=INPUT             ///"),
            5);
  EXPECT_EQ(count("<WINDOW>(X1,Y1,X2,Y2)<VIEWPORT>(FACTOR)[X1,Y1]<RETURN><HELP>"), 5);
  EXPECT_EQ(errors(), (std::vector<std::string>{kIllegal, kMissing, kIllegal}));
  EXPECT_TRUE(isTrue(TRDATA.LCURSOR));
  EXPECT_FALSE(isTrue(PLOTCOM.LTRACE));
}

TEST_F(TraceInputTest, CursorSwitch) {
  trace({"curs off", "retu"});
  EXPECT_FALSE(isTrue(LFTRCURSORON()));
  trace({"curs on", "retu"});
  EXPECT_TRUE(isTrue(LFTRCURSORON()));
}

// The tolerance entered holds for this window and scales with its width.
TEST_F(TraceInputTest, ToleranceFollowsTheWindowWidth) {
  trace({"tol 5", "tol", "wind -200 -100 200 100", "tol", "retu"});
  EXPECT_EQ(count("THE CURRENT VALUE OF THE TOLERANCE IS : " + fmtG(5, 14, 6)), 1);
  EXPECT_EQ(count("THE CURRENT VALUE OF THE TOLERANCE IS : " + fmtG(10, 14, 6)), 1);
}

TEST_F(TraceInputTest, StartTimeIsKeptOnLeaving) {
  trace({"time", "time 100", "retu"});
  EXPECT_EQ(count("STARTING TIME FOR ALL PATHLINES SET TO " + fmtG(0, 14, 6)), 1);
  EXPECT_EQ(GETTIMEASR4(), 100.0f);
  EXPECT_EQ(TRRUN.TSTART, 100.0f);
}

TEST_F(TraceInputTest, ResetAsksFirstAndKeepsTheCursorSwitch) {
  trace({"curs off", "set", "incr 3", "retu", "rese", "no", "retu"});
  EXPECT_EQ(TRDATA.INCREASE, 3.0f);
  trace({"rese", "yes", "retu"});
  EXPECT_EQ(TRDATA.INCREASE, 1.2f);
  EXPECT_FALSE(isTrue(TRDATA.LCURSOR));
}

TEST_F(TraceInputTest, MenusAreReachedAndLeft) {
  trace({"tran", "reta 2", "retu", "set", "back on", "retu", "retu"});
  EXPECT_EQ(TRDATA.RETLAYER[1], 2.0f);
  EXPECT_FALSE(isTrue(LFTRFORWARD()));
}

// STAR without SAVE or READ records into the default file: its plot state and, once the run
// ends, the end code (one record).
TEST_F(TraceInputTest, StartRecordsIntoTheDefaultFile) {
  trace({"star", "retu"});
  EXPECT_EQ(std::filesystem::file_size(dir_ / "ORDFLT.PTH"), 25608u);
  const auto items = pathItems(recordStream(readFile(dir_ / "ORDFLT.PTH")), 312);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].code, TRFILEEND);
  std::filesystem::remove(dir_ / "ORDFLT.PTH");
  trace({"star", "star", "retu"});
  EXPECT_EQ(std::filesystem::file_size(dir_ / "ORDFLT.PTH"), 25608u);
}

TEST_F(TraceInputTest, SaveNamesTheRecordingFile) {
  trace({"save", "RUN1.PTH", "star", "retu"});
  EXPECT_EQ(std::filesystem::file_size(dir_ / "RUN1.PTH"), 25608u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ORDFLT.PTH"));
}

// The grid is saved at entry and read back when the run ends.
TEST_F(TraceInputTest, GridComesBackAfterARun) {
  const int saved = MAXGRID;
  MAXGRID = 40;
  GRIDVALUES[0] = 7.0f, GRIDVALUES[40 * 40 - 1] = -3.0f;
  trace({"star", "retu"});
  MAXGRID = saved;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ORDFLT.GRD"));
  EXPECT_EQ(GRIDVALUES[0], 7.0f);
  EXPECT_EQ(GRIDVALUES[40 * 40 - 1], -3.0f);
}

TEST_F(TraceInputTest, CopyTraceWorkCopiesTheGrid) {
  GRIDVALUES[5] = 42.0f;
  COPYTRACEWORK();
  EXPECT_EQ(TRGRID[5], 42.0f);
}

// Files left open by an entry that never returned are closed by the next one.
TEST_F(TraceInputTest, RepeatedEntriesNeverExhaustTheUnits) {
  trace({"save", "RUN0.PTH", "retu"});
  for (int i = 1; i <= 10; ++i) {
    host().clearOutput();
    host().script.push_back("trac");
    for (const std::string& l : std::vector<std::string>{"save", "RUN" + std::to_string(i) + ".PTH",
                                                           "read", "RUN0.PTH"})
      host().script.push_back(l);
    host().stopRequested = false;
    try {
      runMain({});
    } catch (const host::EndOfInput&) {
    }
    EXPECT_TRUE(isTrue(TRRUN.LSAVE)) << i;
    EXPECT_TRUE(isTrue(TRRUN.LREAD)) << i;
  }
}

// A replayed RETU returns at once: files, flags and the trace state stay; no menu path is sent.
TEST_F(TraceInputTest, ReplayedReturnKeepsEverything) {
  host().menuPath = "none";
  host().replay = true;
  host().inTrace = true;
  for (const char* l : {"save", "RUN1.PTH", "retu"}) host().script.push_back(l);
  host().stopRequested = false;
  TRINPUT(GRIDVALUES, MAXGRID, WORK2.words(), WORK2.words() + NWORK2, 2 * NWORK2);
  EXPECT_TRUE(isTrue(TRRUN.LSAVE));
  EXPECT_TRUE(isTrue(PLOTCOM.LTRACE));
  EXPECT_TRUE(host().inTrace);
  EXPECT_EQ(host().menuPath, "none");
  host().replay = false;
  host().script.push_back("retu");
  TRINPUT(GRIDVALUES, MAXGRID, WORK2.words(), WORK2.words() + NWORK2, 2 * NWORK2);
  EXPECT_FALSE(isTrue(PLOTCOM.LTRACE));
  EXPECT_EQ(host().menuPath, "ret#");
}
