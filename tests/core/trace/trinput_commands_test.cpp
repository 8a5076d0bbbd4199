// The TRACE level-1 commands that hand over to other modules: drawing and starting a run (LAYO,
// PLOT, STAR), GRID, HELP, PAGE, VIEW, PSET, SWIT, LKUP and LAYE.
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnstore.h"
#include "core/output/gridstore.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/trace/trinput.h"
#include "trace_fixture.h"

using namespace core;

namespace {

const std::string kIllegal = "+++ ILLEGAL COMMAND IN TRACE +++";
const std::string kMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++";

// A head grid of n x n points over the window, on the grid side the program starts with.
void headGrid(int n) {
  MAXGRID = MAXGRIDSIDE;
  host::headless().stopRequested = false;
  host::headless().script.push_back("grid " + std::to_string(n));
  host::headless().script.push_back("stop");
  try {
    MAIN();
  } catch (const host::EndOfInput&) {
  }
  host::headless().stopRequested = false;
}

int drawn(host::DrawOp::Kind kind) {
  int n = 0;
  for (const auto& op : host::headless().drawing) n += op.kind == kind;
  return n;
}

}  // namespace

// LAYO, PLOT and STAR draw what they draw and then start a run, which records into the default
// file; PLOT without contours to draw goes back to the menu without a run.
TEST_F(TraceInputTest, DrawingCommandsAndTheRunTheyStart) {
  headGrid(10);
  struct Case {
    std::vector<std::string> lines;
    bool run;
    int contours;  // contour plots begun
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"star"}, true, 0, ""},
      {{"layo"}, true, 0, ""},
      {{"plot", "d"}, true, 1, ""},
      {{"plot", "c"}, false, 0, ""},
      {{"plot", "l"}, false, 0, "+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front() + " " + c.lines.back());
    std::filesystem::remove(dir_ / "ORDFLT.PTH");
    host().clearOutput();
    host().script.push_back("trac");
    for (const auto& l : c.lines) host().script.push_back(l);
    host().script.push_back("retu");
    host().stopRequested = false;
    runMain({"stop"});
    EXPECT_EQ(std::filesystem::exists(dir_ / "ORDFLT.PTH"), c.run);
    if (c.run) {
      EXPECT_EQ(std::filesystem::file_size(dir_ / "ORDFLT.PTH"), 25608u);
    }
    EXPECT_EQ(drawn(host::DrawOp::BeginContours), c.contours);
    if (!c.run) {
      EXPECT_EQ(host().errors, c.error.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{c.error});
    }
    EXPECT_FALSE(isTrue(PLOTCOM.LTRACE));
  }
}

// LAYO draws the well's marker at its point; STAR draws nothing of the model.
TEST_F(TraceInputTest, LayoutDrawsTheWell) {
  trace({"star", "retu"});
  EXPECT_EQ(drawn(host::DrawOp::Marker), 0);
  host().clearOutput();
  trace({"layo", "retu"});
  ASSERT_EQ(drawn(host::DrawOp::Marker), 1);
  for (const auto& op : host().drawing) {
    if (op.kind != host::DrawOp::Marker) continue;
    EXPECT_EQ(op.x, 0.0);
    EXPECT_EQ(op.y, 0.0);
  }
}

TEST_F(TraceInputTest, PlotWithoutAGridStartsNoRun) {
  trace({"plot", "retu"});
  EXPECT_EQ(host().errors, std::vector<std::string>{"+++ MISSING GRID PARAMETERS +++"});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ORDFLT.PTH"));
}

// PLOT under MAIN takes WORK2 as doubles for the contours while WORK2's words are TRACE's
// scratch; a READ run afterwards works on the words again.
TEST_F(TraceInputTest, PlotThenReadRunUnderMain) {
  trace({"save", "RUN1.PTH", "star", "retu"});
  headGrid(10);
  host().clearOutput();
  trace({"read", "RUN1.PTH", "plot", "d", "retu"});
  EXPECT_EQ(drawn(host::DrawOp::BeginContours), 1);
  EXPECT_EQ(count("PLOTTED START LEVEL   1.868300E+01 WITH INCREMENT   7.800000E-02"), 1);
  EXPECT_FALSE(isTrue(TRRUN.LREAD));
}

// GRID inside TRACE runs the grid module on TRACE's grid array; leaving TRACE reads back the grid
// it was entered with.
TEST_F(TraceInputTest, GridInsideIsReplacedByTheEntryGrid) {
  headGrid(10);
  const std::vector<float> entry(GRIDVALUES, GRIDVALUES + 100);
  const int nx = GRIDWIN.NX;
  host().clearOutput();
  trace({"grid 20", "retu"});
  EXPECT_NE(console().find("  10 .........."), std::string::npos);  // 20 rows were computed
  EXPECT_EQ(GRIDWIN.NX, nx);
  EXPECT_EQ(std::vector<float>(GRIDVALUES, GRIDVALUES + 100), entry);
}

TEST_F(TraceInputTest, HelpShowsTheModulePage) {
  writeFile(dir_ / "OrTrIn.hlp", "TRACE HELP PAGE\n");
  trace({"help", "retu"});
  EXPECT_EQ(count("TRACE HELP PAGE"), 1);
}

// PSET runs the plot-mode menu until its RETU; VIEW without a factor is refused; PAGE and VIEW
// with a factor return to the menu without a message.
TEST_F(TraceInputTest, PlotModeViewportAndPage) {
  trace({"pset", "retu", "view", "view 0.5", "page", "retu"});
  EXPECT_EQ(count("\\\\\\  ROUTINE SET PLOT MODE                                           ///"),
            1);
  EXPECT_EQ(host().errors, std::vector<std::string>{kMissing});
  EXPECT_EQ(count("\\\\\\  Module=TRACE; Layer=   1   Level=1    Routine=INPUT             ///"),
            5);
}

// SWIT takes TRACE's lines from a command file; at its end the input goes back to the keyboard
// and the closing "RET" leaves TRACE.
TEST_F(TraceInputTest, SwitchReadsTraceCommandsFromAFile) {
  writeFile(dir_ / "cmds", "tol 3\ncurs off\n");
  trace({"swit cmds"});
  EXPECT_FLOAT_EQ(TRRUN.TOLFAC, 3.0f / (10.0f * 200.0f));
  EXPECT_FALSE(isTrue(TRDATA.LCURSOR));
  EXPECT_FALSE(isTrue(PLOTCOM.LTRACE));
}

TEST_F(TraceInputTest, LeakageBoundary) {
  struct Case {
    const char* line;
    bool upper;
    std::string error;
  };
  for (const Case& c : {Case{"lkup off", false, ""}, Case{"lkup on", true, ""},
                        Case{"lkup", true, kMissing}, Case{"lkup xx", true, kIllegal}}) {
    SCOPED_TRACE(c.line);
    host().clearOutput();
    trace({"lkup on", c.line, "retu"});
    EXPECT_EQ(isTrue(LFUPPERBOUNDARY()), c.upper);
    EXPECT_EQ(host().errors, c.error.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.error});
  }
}

// LAYE sets the module's layer, shown in the banner, and the model's; numbers out of 1..6 are
// clamped with their message, and a missing or unreadable number changes nothing.
TEST_F(TraceInputTest, Layer) {
  struct Case {
    const char* line;
    int layer;
    std::string error;  // the last error line
  };
  for (const Case& c :
       {Case{"laye 2", 2, ""}, Case{"laye 7", 6, ": IT IS SET TO  6 NOW+++"},
        Case{"laye 0", 1, "+++LAYER NUMBER MUST BE GREATER THAN 1; IT IS SET TO 1 NOW+++"},
        Case{"laye", 3, kMissing}, Case{"laye x", 3, kIllegal}}) {
    SCOPED_TRACE(c.line);
    host().clearOutput();
    trace({"laye 3", c.line, "retu"});
    EXPECT_EQ(TRRUN.LAYER, c.layer);
    EXPECT_EQ(GETLAYER(), c.layer);
    std::string banner;
    for (const auto& l : host().console)
      if (l.rfind("\\\\\\  Module=TRACE", 0) == 0) banner = l;
    EXPECT_EQ(banner, "\\\\\\  Module=TRACE; Layer=" + fmtI(c.layer, 4) +
                          "   Level=1    Routine=INPUT             ///");
    EXPECT_EQ(host().errors.empty() ? "" : host().errors.back(), c.error);
  }
}

// More line elements than the tracer's buffers hold: the storage message, and the run ends at
// once (the recording file closed with its end code) without reaching the cursor menu.
TEST_F(TraceInputTest, TooManyElementsEndTheRunWithTheStorageMessage) {
  for (int p = 0; p < 21; ++p) {  // 2100 polygon sides
    std::vector<cdouble> nodes;
    const cdouble centre(3000.0 + 100 * p, 0);
    for (int j = 0; j < 100; ++j)
      nodes.push_back(centre + std::polar(10.0, 2 * 3.14159265358979 * j / 100));
    const std::string key = "Q" + std::to_string(p);
    const std::vector<int> codes(key.begin(), key.end());
    BNADDPOLYGON(nodes.data(), 100, codes.data(), static_cast<int>(codes.size()));
    AQADDPOLY(1, BNGETNPOLY());
  }
  trace({"star", "retu"});
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{
                "+++THERE IS NOT ENOUGH STORAGE AVAILBLE FOR PATHLINES FOR THIS PROBLEM;",
                "A LARGER VERSION OF THE PROGRAM MUST BE USED+++"}));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "ORDFLT.PTH"), 25608u);
  const auto items = pathItems(recordStream(readFile(dir_ / "ORDFLT.PTH")), 312);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].code, TRFILEEND);
  EXPECT_TRUE(isTrue(TRRUN.LFIRSTRUN));
  EXPECT_FALSE(isTrue(TRRUN.LSAVE));
}
