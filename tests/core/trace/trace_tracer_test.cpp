#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/modelstate.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trpath.h"
#include "core/trace/trwindows.h"
#include "core/trace/trace_fixture.h"

using namespace core;

namespace {

struct Line {
  float x, y, z, S = 0, DIST = 0, TIME = 0, CONC = 1;
  void trace() { TRPATHLINE(x, y, z, S, DIST, TIME, CONC); }
};

std::vector<host::DrawOp> ops(host::DrawOp::Kind kind) {
  std::vector<host::DrawOp> out;
  for (const auto& op : host::headless().drawing)
    if (op.kind == kind) out.push_back(op);
  return out;
}

}  // namespace

class TracerTest : public TraceTestBase {
 protected:
  void uniform() { confined({"give", "unif 1 0", "retu"}, "-100 -100 100 100"); }
  std::vector<std::string> output() {
    std::vector<std::string> out;
    for (const auto& l : host().console)
      if (l.rfind("\\\\\\", 0) != 0) out.push_back(l);
    return out;
  }
  void clear() {
    host().console.clear();
    host().drawing.clear();
  }
  // Traces l with a pathline file of its own; the number of steps recorded.
  int recordedSteps(Line& l, const std::string& name) {
    startFile(name);
    clear();
    l.trace();
    int steps = 0;
    for (const PathItem& p : finishFile(name)) steps += p.code == 1;
    return steps;
  }
};

// A start above the water table: the two start lines with code 1 and its message, nothing drawn
// or recorded, and the model time and (in a section trace) the plan window as before.
TEST_F(TracerTest, FailedStartRestoresTimeAndWindow) {
  model({"aqui", "perm 10", "thic 10", "base 0", "poro 0.25", "retu", "refe", "100 0 8", "retu",
         "give", "unif 0.5 0", "retu", "solv", "wind -40 -40 40 40"});
  TRSAVEPWIN();
  SETTIME(4.5);
  const double saved = MODELSTATE.SAVEDTIME;
  for (const bool section : {false, true}) {
    SCOPED_TRACE(section);
    SECTDATA.LTRACESECT = LF(section);
    SECTDATA.VFAC = 1.0f;
    TRSECTSTATE.SECTWIN[0] = 0, TRSECTSTATE.SECTWIN[1] = -20;
    TRSECTSTATE.SECTWIN[2] = 100, TRSECTSTATE.SECTWIN[3] = 20;
    startFile(section ? "f1.pth" : "f2.pth");
    clear();
    Line l{-10.0f, 1.0f, 9.5f};
    l.TIME = 7.0f;
    l.trace();
    EXPECT_EQ(output(), (std::vector<std::string>{
                            "PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL POINT",
                            "CODE =      1", "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER"}));
    EXPECT_TRUE(ops(host::DrawOp::Move).empty());
    EXPECT_EQ(GETTIME(), 4.5);
    EXPECT_EQ(MODELSTATE.SAVEDTIME, saved);
    EXPECT_EQ(GRIDWIN.X1, -40.0f);
    EXPECT_EQ(GRIDWIN.X2, 40.0f);
    EXPECT_EQ(l.TIME, 7.0f);
    EXPECT_EQ(LFTRWRITTEN(), LFALSE);
    EXPECT_EQ(finishFile(section ? "f1.pth" : "f2.pth").size(), 1u);  // -1000 alone
  }
}

// After a pathline the model time is what it was, and TIME holds the end time.
TEST_F(TracerTest, ModelTimeIsRestoredAfterAPathline) {
  uniform();
  SETTIME(-2.0);
  TRDATA.LMAXTIME = LTRUE;
  TRDATA.MAXTIME = 10.0f;
  Line l{0.0f, 0.0f, 5.0f};
  l.TIME = 1.0f;
  l.trace();
  EXPECT_NEAR(l.TIME, 11.0f, 1e-5f);
  EXPECT_EQ(GETTIME(), -2.0);
}

// A line that never ends by itself stops after 10001 steps.
TEST_F(TracerTest, StepLimit) {
  uniform();
  TRDATA.MAXSTEP = TRDATA.MINSTEP = 0.001f;
  TRDATA.LOOPDIST = 1e-5f;
  TRDATA.LUSERMAXSTEP = TRDATA.LUSERMINSTEP = TRDATA.LUSERLOOPDIST = LTRUE;
  Line l{-50.0f, 0.0f, 5.0f};
  EXPECT_EQ(recordedSteps(l, "l.pth"), 10001);
  EXPECT_EQ(output(),
            std::vector<std::string>{"MAXIMUM NUMBER OF STEPS REACHED; PATHLINE TERMINATED"});
  EXPECT_NEAR(l.x, -50.0f + 10.001f, 1e-2f);
}

// Looping: a line that stays within the looping distance of the point LOOPSTEPS steps back.
TEST_F(TracerTest, LoopingInOneLayer) {
  uniform();
  TRDATA.LOOPSTEPS = 7;
  TRDATA.LOOPDIST = 1000.0f;
  TRDATA.LUSERLOOPDIST = LTRUE;
  Line l{-50.0f, 0.0f, 5.0f};
  EXPECT_EQ(recordedSteps(l, "o.pth"), 7);
  EXPECT_EQ(output(),
            std::vector<std::string>{"PATHLINE TERMINATED DUE TO LOOPING ACROSS AN ELEMENT"});
}

// Layer changes are circled in plan (not to or from layer 0), never in a section; a section
// trace is drawn at (S, VFAC z), from the window's right edge when tracing backward.
TEST_F(TracerTest, LayerChangeCirclesAndSectionPlotPoints) {
  model({"aqui", "laye 2", "perm 10", "thic 10", "base -20", "poro 0.25", "laye 1", "perm 10",
         "thic 10", "base 0", "poro 0.25", "retu", "refe", "5000 0 40", "retu", "laye 2",
         "refe", "5000 0 40", "retu", "laye 2", "arel", "give",
         "-10 -10 10 -10 10 10 -10 10 0.01", "retu", "laye 1", "solv", "wind -20 -20 20 20"});
  clear();
  startFile("c.pth");
  Line l{1.0f, 1.0f, -10.5f};
  l.trace();
  const auto circles = ops(host::DrawOp::Circle);
  std::vector<int> layers;
  for (const PathItem& p : finishFile("c.pth"))
    if (p.code >= 0 && (layers.empty() || layers.back() != p.layer)) layers.push_back(p.layer);
  EXPECT_EQ(layers, (std::vector<int>{2, -1, 1}));
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_NEAR(circles[0].r, 0.005 * PLWINDIAG(), 1e-6);

  // The same line in a section: no circles; the first point at (S, 2 z).
  TRSAVEPWIN();
  SECTDATA.LTRACESECT = LTRUE;
  SECTDATA.VFAC = 2.0f;
  TRSECTSTATE.SECTWIN[0] = -5, TRSECTSTATE.SECTWIN[1] = -50;
  TRSECTSTATE.SECTWIN[2] = 95, TRSECTSTATE.SECTWIN[3] = 50;
  for (const bool forward : {true, false}) {
    TRDATA.LFORWARD = LF(forward);
    clear();
    Line s{1.0f, 1.0f, -10.5f};
    s.S = 3.0f;
    s.trace();
    EXPECT_TRUE(ops(host::DrawOp::Circle).empty());
    const auto moves = ops(host::DrawOp::Move);
    ASSERT_FALSE(moves.empty());
    EXPECT_FLOAT_EQ(moves[0].x, forward ? 3.0f : 95.0f - 3.0f);
    EXPECT_FLOAT_EQ(moves[0].y, -21.0f);
    EXPECT_EQ(GRIDWIN.X2, 20.0f);  // the plan window again
  }
}

// A fan: backward whatever the direction was, the direction restored, -100 after every line
// even when its start fails; no lines for N <= 0.
TEST_F(TracerTest, FanDirectionAndSeparators) {
  uniform();
  for (const bool forward : {true, false}) {
    TRDATA.LFORWARD = LF(forward);
    startFile(forward ? "fan1.pth" : "fan2.pth");
    clear();
    TRPATHFAN(0.0f, 0.0f, 50.0f, 0.0f, 1.0f, 3);  // above the aquifer: no line starts
    EXPECT_EQ(output().size(), 9u);
    EXPECT_EQ(output()[1], "CODE =      1");
    TRPATHFAN(0.0f, 0.0f, 5.0f, 0.0f, 1.0f, 0);
    TRPATHFAN(0.0f, 0.0f, 5.0f, 0.0f, 1.0f, -2);
    TRPATHFAN(0.0f, 0.0f, 5.0f, 2.0f, 1.0f, 1);
    EXPECT_EQ(TRDATA.LFORWARD, LF(forward));
    std::vector<int> codes;
    float lastT = 0, lastX = 0;
    for (const PathItem& p : finishFile(forward ? "fan1.pth" : "fan2.pth")) {
      if (p.code <= 0) codes.push_back(p.code);
      if (p.code >= 0) lastT = p.T, lastX = p.x;
    }
    EXPECT_EQ(codes, (std::vector<int>{-100, -100, -100, 0, -100, -1000}));
    EXPECT_LT(lastT, 2.0f);  // backward in time
    EXPECT_LT(lastX, -90.0f);
  }
}

// A marker is a tick across the path of length PLWINDIST(size factor), centred on the marker.
TEST_F(TracerTest, MarkerTickAcrossThePath) {
  uniform();
  TRDATA.LTIMEMARK = LTRUE;
  TRDATA.MARKINTERVAL = 10.0f;
  TRDATA.LMAXTIME = LTRUE;
  TRDATA.MAXTIME = 15.0f;
  clear();
  Line l{-20.0f, 2.0f, 5.0f};
  l.trace();
  std::vector<host::DrawOp> d;
  for (const auto& op : host().drawing)
    if (op.kind != host::DrawOp::Color) d.push_back(op);
  const double r = 0.03 * PLWINDIAG();
  bool found = false;
  for (std::size_t i = 0; i + 1 < d.size(); ++i) {
    if (d[i].kind != host::DrawOp::Move || d[i + 1].kind != host::DrawOp::Draw) continue;
    if (std::fabs(d[i].x - d[i + 1].x) > 1e-6) continue;
    EXPECT_NEAR(d[i].x, -16.0, 1e-4);
    EXPECT_NEAR(std::fabs(d[i + 1].y - d[i].y), r, 1e-4);
    EXPECT_NEAR(0.5 * (d[i].y + d[i + 1].y), 2.0, 1e-5);
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST_F(TracerTest, EndMessages) {
  const std::pair<int, const char*> cases[] = {
      {1, "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER"},
      {201, "VELOCITY TOO SMALL TO CONTINUE"},
      {202, "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"},
      {203, "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE"},
      {204, "HEAD AT PATHLINE REACHED SPECIFIED VALUE"},
      {205, "PATHLINE TERMINATED DUE TO LOOPING ACROSS AN ELEMENT"},
      {206, "MAXIMUM NUMBER OF STEPS REACHED; PATHLINE TERMINATED"}};
  for (const auto& [code, text] : cases) {
    clear();
    TRENDMESSAGE(code);
    EXPECT_EQ(output(), std::vector<std::string>{text}) << code;
  }
  for (const int code : {0, 2, 3, 101, 102, 103, 104, 207}) {
    clear();
    TRENDMESSAGE(code);
    EXPECT_TRUE(output().empty()) << code;
  }
}
