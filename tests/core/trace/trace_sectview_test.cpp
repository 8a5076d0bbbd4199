// The section view of a trace run: SECT on a recorded pathline, pathlines traced from section
// points, the section file written by SSAV and shown by SREA, and the replay protocol.
#include <cmath>
#include <string>
#include <vector>

#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/units.h"
#include "core/trace/trdata.h"
#include "core/trace/trwindows.h"
#include "trace_cursor_fixture.h"

using namespace core;

namespace {

std::string g14(double v) { return fmtG(v, 14, 6); }

const std::string kNotFound = "+++ PATHLINE NOT FOUND ON RECORDING FILE; RE-SET TOLERANCE +++";
const std::string kLevel1 =
    "\\\\\\  Module=TRACE; Layer=   1   Level=1    Routine=INPUT             ///";

// The lines drawn into the section set with style 2 after the first such begin.
std::vector<host::DrawOp> sectionLines(const std::vector<host::DrawOp>& ops) {
  std::vector<host::DrawOp> out;
  bool in = false;
  for (const auto& op : ops) {
    if (op.kind == host::DrawOp::BeginSection && op.i == 2) {
      in = true;
    } else if (op.kind == host::DrawOp::EndSection && in) {
      break;
    } else if (in && (op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw)) {
      out.push_back(op);
    }
  }
  return out;
}

}  // namespace

class TraceSectionViewTest : public TraceCursorTestBase {
 protected:
  // Uniform flow Q0 = 1 along x in a confined layer (top 10); a pick distance of 14.
  void SetUp() override {
    TraceCursorTestBase::SetUp();
    confined({"give", "unif 1 0", "retu"}, "-100 -100 100 100");
    host().canvasWidth = 100;
    host().clearOutput();
  }
  // The lines up to and including the section submenu's PLOT; the cursor loop then waits.
  void toSection(std::vector<std::string> lines) {
    lines.push_back("plot");
    EXPECT_THROW(trace(lines), host::EndOfInput);
  }
  // Replay switched whenever the core reads line.
  void switchReplayOn(const std::string& line) {
    auto read = guiCallbacks().readALine;
    guiCallbacks().readALine = [read, line](int* codes, int& length) {
      read(codes, length);
      std::string text;
      for (int k = 0; k < length; ++k) text.push_back(static_cast<char>(codes[k]));
      if (text == line) host::headless().replay = !host::headless().replay;
    };
  }
};

TEST_F(TraceSectionViewTest, SectNeedsARecordedPathline) {
  trace({"curs off", "star", "0 0 sect", "retu"});
  EXPECT_EQ(host().errors,
            std::vector<std::string>{"+++YOU MUST CONSTRUCT A PATHLINE PRIOR TO THIS COMMAND+++"});
}

// A point far from the pathline: the not-found message, and the view stays in plan.
TEST_F(TraceSectionViewTest, SectFarFromThePathline) {
  trace({"curs off", "star", "-50 10 trac", "50 -80 sect", "50 -80 coor", "retu"});
  EXPECT_EQ(host().errors, std::vector<std::string>{kNotFound});
  EXPECT_FALSE(host().sectionMode);
  EXPECT_FALSE(host().cursorOff);
  EXPECT_EQ(count("CURSOR POSITION (X,Y): " + g14(50) + g14(-80)), 1);
  EXPECT_TRUE(starting("MIN VAL AND MAX VAL").empty());
}

// SECT picks the recorded pathline and draws it at (distance along the path, elevation) over
// its layer range; TRAC at a section point starts at the plan point that far along the path.
TEST_F(TraceSectionViewTest, SectionOfTheRecordedPathline) {
  toSection({"curs off", "star", "-50 10 trac", "-20 10 sect"});
  EXPECT_TRUE(host().sectionMode);
  EXPECT_FALSE(host().cursorOff);
  EXPECT_EQ(TRSECTSTATE.LA, 1);
  EXPECT_EQ(TRSECTSTATE.LB, 1);
  EXPECT_EQ(count("\\\\\\  Module=TRACE (SECTION - CURSOR OFF)   Level=1   Routine=INPUT   ///"),
            1);
  const auto lines = sectionLines(host().drawing);
  ASSERT_GT(lines.size(), 10u);
  // The kept points begin at the segment picked within the pick distance (14) of the point.
  EXPECT_EQ(lines.front().x, SECTDATA.S[0]);
  EXPECT_GE(lines.front().x, 30.0 - 14.0 - 3.0);
  EXPECT_LE(lines.front().x, 30.0);
  EXPECT_NEAR(lines.back().x, 150.0, 3.0);
  for (const auto& op : lines) EXPECT_NEAR(op.y, 10.0 * SECTDATA.VFAC, 1e-4);

  host().clearOutput();
  resume({"60 5 trac", "retu"});
  EXPECT_EQ(count(" X,Y,Z               :" + g14(10) + g14(10) + g14(5)), 1);
  EXPECT_EQ(count(" S0,S0(3D),TIME,CONC.:" + g14(60) + g14(0) + g14(0) + g14(1)), 1);
  EXPECT_FALSE(host().sectionMode);
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

// Tracing backward the section is mirrored: a section point x stands for the distance X2 - x.
TEST_F(TraceSectionViewTest, BackwardPathlineIsMirrored) {
  toSection({"set", "back on", "retu", "curs off", "star", "50 10 trac", "20 10 sect"});
  const float x2 = GRIDWIN.X2;
  const auto lines = sectionLines(host().drawing);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_FLOAT_EQ(lines.front().x, x2 - SECTDATA.S[0]);
  EXPECT_NEAR(lines.back().x, x2 - 150.0, 3.0);
  EXPECT_NEAR(x2, 150.0, 3.0);

  host().clearOutput();
  resume({fmtShortest(x2 - 60.0f) + " 5 trac", "retu"});
  EXPECT_EQ(count("STARTING POINT OF PATHLINE (TRACING BACKWARD IN TIME):"), 1);
  EXPECT_EQ(count(" X,Y,Z               :" + g14(-10) + g14(10) + g14(5)), 1);
}

// The stored point keeps its view coordinates: repeated commands at it report the same
// elevation (the point divided by the vertical factor once per command).
TEST_F(TraceSectionViewTest, RepeatedCommandsKeepThePoint) {
  toSection({"curs off", "star", "-50 10 trac", "-20 10 sect", "vfac 10"});
  ASSERT_EQ(SECTDATA.VFAC, 10.0f);
  host().clearOutput();
  resume({"60 50 coor", "coor", "coor", "coor", "coor", "coor", "retu"});
  EXPECT_EQ(count("CURSOR POSITION (X,Y): " + g14(60) + g14(5)), 6);
}

// RETU typed in the submenu leaves TRACE and the section mode.
TEST_F(TraceSectionViewTest, ReturnFromTheSubmenuLeavesTrace) {
  trace({"curs off", "star", "-50 10 trac", "-20 10 sect", "retu"});
  EXPECT_FALSE(host().sectionMode);
  EXPECT_FALSE(host().cursorOff);
  EXPECT_FALSE(host().inTrace);
  EXPECT_EQ(host().menuPath, "ret#");
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}

// SSAV, SECT and PLOT, two pathlines and RETU: the section view, both pathlines and the end
// code in the file; SREA and STAR show it and wait for one line.
TEST_F(TraceSectionViewTest, SavedSectionIsShownAgain) {
  toSection({"ssav", "S.SEC", "curs off", "star", "-50 10 trac", "-20 10 sect"});
  // The section view as written: profile, direction, plan window, kept points, plot state and
  // section points.
  const SectData s = SECTDATA;
  const GridWin win = GRIDWIN;
  const GridDef def = GRIDDEF;
  const int kept = TRCURSOR.KEPT;
  ASSERT_GT(kept, 10);
  Golden g;
  for (int v : {1, 1, s.N}) g.i32(v);
  for (int i = 0; i < s.N; ++i) g.f32(s.V[0][i]);
  for (int i = 0; i < s.N; ++i) g.f32(s.W[0][i]);
  g.i32(LTRUE);
  for (float v : TRSECTSTATE.PLANWIN) g.f32(v);
  for (int i = 0; i < kept; ++i) {
    const float* p = grid_.data() + 8 * i;
    g.point(static_cast<int>(p[0]), p[1], p[2], p[4], p[3], p[5], p[6],
            static_cast<int>(p[7]));
  }
  g.i32(-100);
  g.plotState(win, def);
  for (int v : {s.N, s.NX, s.NY}) g.i32(v);
  for (float v : {s.VFAC, s.X1, s.Y1, s.X2, s.Y2, s.L, s.CX, s.CY}) g.f32(v);
  g.i32(LTRUE);
  for (const float* a : {s.S, s.B, s.D})
    for (int i = 0; i < s.N; ++i) g.f32(a[i]);

  resume({"60 5 trac", "90 3 trac", "retu"});
  const std::string bytes = readFile(dir_ / "S.SEC");
  const std::string stream = recordStream(bytes);
  ASSERT_GT(stream.size(), g.data.size());
  EXPECT_EQ(stream.substr(0, g.data.size()), g.data);
  const auto items = pathItems(stream, g.data.size());
  std::vector<PathItem> starts;
  int ends = 0;
  for (const PathItem& p : items) {
    if (p.code == 0) starts.push_back(p);
    if (p.code == -100) ++ends;
  }
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(items.back().code, -1000);
  EXPECT_NEAR(starts[0].S, 60.0f, 1e-4f);
  EXPECT_EQ(starts[0].z, 5.0f);
  EXPECT_NEAR(starts[1].S, 90.0f, 1e-4f);
  EXPECT_EQ(starts[1].z, 3.0f);
  // The whole file is a sequence of full records.
  EXPECT_EQ(bytes.size() % 25608, 0u);

  host().clearOutput();
  PLOTCOM.LPAGE = LFALSE;  // no page pause of the reader: the one line is the display's own
  trace({"srea", "S.SEC", "star", "any line", "retu"});
  EXPECT_TRUE(host().errors.empty()) << host().errors[0];
  EXPECT_EQ(count(kLevel1), 3);  // entry, after SREA, after the display
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
  bool shown = false;
  for (const auto& op : host().drawing)
    if (op.kind == host::DrawOp::Window && op.x == win.X1 && op.x2 == win.X2) shown = true;
  EXPECT_TRUE(shown);
}

// A section save file that was never written is released when the run ends, by MENU and by
// RETU alike.
TEST_F(TraceSectionViewTest, UnwrittenSectionFileIsReleased) {
  for (const char* last : {"menu", "retu"}) {
    std::vector<std::string> lines = {"ssav", std::string("S") + last + ".SEC", "star", last};
    if (std::string(last) == "menu") lines.push_back("retu");
    trace(lines);
    EXPECT_EQ(IOUNITS.NTEMPUSED, 0) << last;
    EXPECT_FALSE(isTrue(TRRUN.LSSAVE)) << last;
  }
}

// The cursor loop returns without acting when a replay begins or ends with the line it reads.
TEST_F(TraceSectionViewTest, ReplayBeginningOrEndingReturns) {
  switchReplayOn("tol 7");
  switchReplayOn("tol 8");
  trace({"star", "tol 7", "tol 8"});
  EXPECT_TRUE(host().replay);
  EXPECT_TRUE(host().inTrace);
  resume({});
  EXPECT_FALSE(host().replay);
  EXPECT_TRUE(starting("RTOL=").empty());
  resume({"tol 9", "retu"});
  EXPECT_EQ(starting("RTOL=").size(), 1u);
  EXPECT_EQ(count("RTOL=" + g14(9)), 1);
  EXPECT_FALSE(host().inTrace);
}

// A replayed RETU in the submenu returns through all levels and changes nothing; the submenu is
// resumed by TRINPUTSECTION.
TEST_F(TraceSectionViewTest, ReplayedReturnInTheSubmenu) {
  EXPECT_THROW(trace({"curs off", "star", "-50 10 trac", "-20 10 sect"}), host::EndOfInput);
  ASSERT_TRUE(host().cursorOff);
  host().replay = true;
  host().menuPath = "none";
  resumeSection({"retu"});
  EXPECT_TRUE(host().cursorOff);
  EXPECT_TRUE(host().inTrace);
  EXPECT_TRUE(isTrue(SECTDATA.LTRACESECT));
  EXPECT_EQ(host().menuPath, "none");

  host().replay = false;
  host().clearOutput();
  resumeSection({"plot", "60 5 coor", "retu"});
  EXPECT_FALSE(host().cursorOff);
  EXPECT_EQ(count("CURSOR POSITION (X,Y): " + g14(60) + g14(5)), 1);
  EXPECT_FALSE(host().sectionMode);
  EXPECT_EQ(host().menuPath, "ret#");
}

// After the submenu, a line read while the console replays returns to the GUI at once.
TEST_F(TraceSectionViewTest, ReplayAfterTheSubmenuReturns) {
  switchReplayOn("plot");
  trace({"curs off", "star", "-50 10 trac", "-20 10 sect", "plot", "60 5 coor"});
  EXPECT_TRUE(starting("CURSOR POSITION").empty());
  EXPECT_FALSE(isTrue(TRRUN.LSECTRETURN));
  host().replay = false;
  resume({"60 5 coor", "retu"});
  EXPECT_EQ(count("CURSOR POSITION (X,Y): " + g14(60) + g14(5)), 1);
}

// In the section view SECT and WGEN are refused with their messages.
TEST_F(TraceSectionViewTest, RefusedInTheSectionView) {
  toSection({"curs off", "star", "-50 10 trac", "-20 10 sect"});
  host().clearOutput();
  resume({"60 5 sect", "60 5 wgen 4", "retu"});
  EXPECT_EQ(host().errors,
            std::vector<std::string>{"+++ THERE IS NO STREAMLINE TO BE PLOTTED IN SECTION +++"});
  EXPECT_EQ(count("+++PATHLINE NOT GENERATED FROM WELL: WINDOW IS IN SECTION VIEW+++"), 1);
}

// A pathline file opened by READ: STAR draws it, SECT picks from it and releases it.
TEST_F(TraceSectionViewTest, SectPicksFromTheReadingFile) {
  trace({"save", "RUN.PTH", "curs off", "star", "-50 10 trac", "retu"});
  host().clearOutput();
  toSection({"read", "RUN.PTH", "curs off", "star", "-20 10 sect"});
  EXPECT_TRUE(host().errors.empty()) << host().errors[0];
  EXPECT_FALSE(isTrue(TRRUN.LREAD));
  EXPECT_GT(TRCURSOR.KEPT, 10);
  EXPECT_TRUE(host().sectionMode);
  resume({"retu"});
  EXPECT_EQ(IOUNITS.NTEMPUSED, 0);
}
