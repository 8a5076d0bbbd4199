#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/shell/modelstate.h"
#include "core/shell/units.h"
#include "core/testreset.h"
#include "core/trace/testhooks.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trmoves.h"
#include "core/trace/trpath.h"
#include "core/trace/trstep.h"
#include "core/trace/trwindows.h"
#include "core/trace/trace_fixture.h"

using namespace core;

namespace {

struct Move {
  float x1, y1, z1;
  LOGICAL pass = LFALSE, end = LFALSE;
  int code = -1;
};

// A move in step mode from p0 to p1 with speed V and no limits reached.
Move stepMove(float x0, float y0, float z0, float x1, float y1, float z1, float V = 1.0f) {
  Move m{x1, y1, z1};
  TRMOVE(LFALSE, x0, y0, z0, m.x1, m.y1, m.z1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, V, m.pass, m.end,
         m.code);
  return m;
}

}  // namespace

class TraceStepTest : public TraceTestBase {
 protected:
  // Layers 1 (0..10) and 2 (-20..-10) with the bed between; water leaves layer 2 upward through
  // its top inside the square |x|, |y| < 10 (flux 0.01) and enters the bed.
  void twoLayers() {
    model({"aqui", "laye 2", "perm 10", "thic 10", "base -20", "poro 0.25", "laye 1", "perm 10",
           "thic 10", "base 0", "poro 0.25", "retu", "refe", "5000 0 40", "retu", "laye 2",
           "refe", "5000 0 40", "retu", "laye 2", "arel", "give",
           "-10 -10 10 -10 10 10 -10 10 0.01", "retu", "laye 1", "solv", "wind -20 -20 20 20"});
    TRSETDEFSTEPS();
  }
  // One unconfined layer (head about 8 below the top 10) in uniform flow under rain n.
  void unconfined(const std::string& rain) {
    model({"aqui", "perm 10", "thic 10", "base 0", "poro 0.25", "retu", "refe", "100 0 8",
           "retu", "give", "unif 0.5 0", "rain " + rain + " 0 0 1000 1000", "retu", "solv",
           "wind -40 -40 40 40"});
    TRSETDEFSTEPS();
  }
  std::vector<std::string> output() {
    std::vector<std::string> out;
    for (const auto& l : host().console)
      if (l.rfind("\\\\\\", 0) != 0) out.push_back(l);
    return out;
  }
};

// After the reset the first step is min(1.2 dmin, dmax); unlimited steps grow by 1.2 up to dmax.
TEST_F(TraceStepTest, StepLengthsGrowToTheMaximum) {
  confined({"give", "unif 1 0", "retu"}, "-100 -100 100 100");
  TRSETDEFSTEPS();
  const float dmin = TRDATA.MINSTEP, dmax = TRDATA.MAXSTEP;
  ASSERT_NEAR(dmin, 0.002f * std::sqrt(2.0f) * 200, 1e-4f);
  float x = -90, y = 0, z = 5, S = 0, DIST = 0, T = 0, C = 1;
  LOGICAL end;
  int code;
  float expected = std::min(1.2f * dmin, dmax);
  for (int k = 0; k < 14; ++k) {
    const float before = DIST;
    TRSTEP(LF(k == 0), x, y, z, S, DIST, T, C, end, code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(DIST - before, expected, 1e-4f * expected) << k;
    expected = std::min(expected * 1.2f, dmax);
  }
  EXPECT_NEAR(DIST, S, 1e-3f);
  EXPECT_NEAR(T, 2.5f * DIST, 1e-5f * T);
  EXPECT_EQ(GETTIME(), static_cast<double>(T));  // the model time is left at the step's end
}

// The saturated zone and the beds in step mode.
TEST_F(TraceStepTest, MovesAcrossTopsBasesAndBeds) {
  twoLayers();
  ASSERT_GT(SPLEAK(2, 2, cfloat(1, 1), -10), 0.0f);
  // Up out of layer 2 with the flow: into the bed at 1e-5 of the thickness above its top.
  Move m = stepMove(1, 1, -10.05f, 1, 1, -9.5f);
  EXPECT_NEAR(m.z1, -10.0f + 1e-4f, 1e-6f);
  EXPECT_EQ(m.code, 101);
  EXPECT_EQ(m.end, LFALSE);
  // Backward the flow goes down there: the end stays on the top of layer 2.
  TRDATA.LFORWARD = LFALSE;
  m = stepMove(1, 1, -10.05f, 1, 1, -9.5f);
  EXPECT_EQ(m.z1, -10.0f);
  EXPECT_EQ(m.code, 0);
  TRDATA.LFORWARD = LTRUE;
  // Within the bed nothing changes; out of it just inside the next layer.
  m = stepMove(1, 1, -5, 1, 1, -4.9f);
  EXPECT_EQ(m.z1, -4.9f);
  EXPECT_EQ(m.code, 0);
  m = stepMove(1, 1, -5, 1, 1, 0.5f);
  EXPECT_NEAR(m.z1, 1e-4f, 1e-6f);
  EXPECT_EQ(m.code, 101);
  m = stepMove(1, 1, -5, 1, 1, -10.5f);
  EXPECT_NEAR(m.z1, -10.0f - 1e-4f, 1e-5f);
  EXPECT_EQ(m.code, 101);
  // Below the base of the lowest layer without downward flow: kept just above it.
  m = stepMove(1, 1, -19.9f, 1, 1, -20.5f);
  EXPECT_NEAR(m.z1, -20.0f + 1e-4f, 1e-5f);
  EXPECT_EQ(m.code, 0);
  // A start in the bed is admitted only where water crosses it.
  float x1 = 0, y1 = 0, z1 = 0;
  LOGICAL pass = LFALSE, end = LFALSE;
  int code = -1;
  TRMOVE(LTRUE, 1, 1, -5, x1, y1, z1, 0, 0, 0, 0, 0, 1, pass, end, code);
  EXPECT_EQ(code, 0);
  TRMOVE(LTRUE, 15, 1, -5, x1, y1, z1, 0, 0, 0, 0, 0, 1, pass, end, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(end, LTRUE);
}

// A step whose end lies in another layer is made at the minimum step and ends with code 101;
// the next step starts at the minimum again.
TEST_F(TraceStepTest, LayerChangeForcesTheMinimumStep) {
  twoLayers();
  const float dmin = TRDATA.MINSTEP;
  float x = 1, y = 1, z = -10.05f, S = 0, DIST = 0, T = 0, C = 1;
  LOGICAL end;
  int code;
  TRSTEP(LTRUE, x, y, z, S, DIST, T, C, end, code);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(end, LFALSE);
  EXPECT_NEAR(z, -10.0f + 1e-4f, 1e-6f);
  EXPECT_EQ(AQFINDLAYER(x, y, z), -1);
  EXPECT_LE(DIST, dmin * 1.0001f);
  const float before = DIST;
  TRSTEP(LFALSE, x, y, z, S, DIST, T, C, end, code);
  EXPECT_NEAR(DIST - before, dmin, 1e-3f * dmin);
}

// The water table: a move ending above it is put on it while the rain drives the flow down;
// where water leaves through the top the pathline ends (code 1), also backward under rain.
TEST_F(TraceStepTest, WaterTable) {
  unconfined("0.004");
  const cfloat p(-10.0f, 1.0f);
  const float h = SPHEAD(1, p);
  ASSERT_LT(h, 9.5f);
  Move m = stepMove(-10.2f, 1, h - 0.2f, p.real(), p.imag(), h + 0.3f);
  EXPECT_NEAR(m.z1, SPHEAD(1, cfloat(m.x1, m.y1)), 1e-5f);
  EXPECT_EQ(m.code, 0);
  TRDATA.LFORWARD = LFALSE;
  m = stepMove(-10.2f, 1, h - 0.2f, p.real(), p.imag(), h + 0.3f);
  EXPECT_EQ(m.code, 1);
  EXPECT_EQ(m.end, LTRUE);
}

TEST_F(TraceStepTest, EvaporationEndsThePathlineAtTheWaterTable) {
  unconfined("-0.004");
  const float h = SPHEAD(1, cfloat(-10.0f, 1.0f));
  Move m = stepMove(-10.2f, 1, h - 0.2f, -10.0f, 1, h + 0.3f);
  EXPECT_EQ(m.code, 1);
  EXPECT_NEAR(m.z1, h, 1e-4f);
}

// The end conditions cut the move back so that the limit is met exactly; zero speeds and
// vertical moves never put a NaN into a position.
TEST_F(TraceStepTest, EndConditionsAndZeroDivisors) {
  confined({"give", "unif 1 0", "retu"}, "-100 -100 100 100");
  TRSETDEFSTEPS();
  struct Case {
    const char* name;
    float V;
    bool dist, time;
    float x1;  // expected end x of the move 0 -> 2 with distance 0 -> 2, time 0 -> 5
    int code;
  };
  const Case cases[] = {
      {"none", 0.4f, false, false, 2.0f, 0},
      {"zero speed", 0.0f, false, false, 2.0f, 201},
      {"distance 1.5", 0.4f, true, false, 1.5f, 202},
      {"time 3", 0.4f, false, true, 1.2f, 203},
  };
  for (const Case& c : cases) {
    TRDATA.LMAXDIST = LF(c.dist);
    TRDATA.MAXDIST = 1.5f;
    TRDATA.LMAXTIME = LF(c.time);
    TRDATA.MAXTIME = 3.0f;
    float x1 = 2, y1 = 0, z1 = 5;
    LOGICAL pass = LFALSE, end = LFALSE;
    int code = -1;
    TRMOVE(LFALSE, 0, 0, 5, x1, y1, z1, 2.0f, 2.0f, 0.0f, 5.0f, 0.0f, c.V, pass, end, code);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_NEAR(x1, c.x1, 1e-5f) << c.name;
    // The same move with no length: nothing moves.
    x1 = 0, y1 = 0, z1 = 5;
    TRMOVE(LFALSE, 0, 0, 5, x1, y1, z1, 2.0f, 2.0f, 0.0f, 5.0f, 0.0f, c.V, pass, end, code);
    EXPECT_EQ(x1, 0.0f) << c.name;
    EXPECT_EQ(z1, 5.0f) << c.name;
  }
  // Section range: a vertical move beyond it stays where it started.
  SECTDATA.LTRACESECT = LTRUE;
  SECTDATA.VFAC = 1.0f;
  TRSECTSTATE.LSECTRANGE = LTRUE;
  TRSECTSTATE.SMIN[1] = 0.0f;
  TRSECTSTATE.SMAX[1] = 1.0f;
  TRDATA.LMAXDIST = TRDATA.LMAXTIME = LFALSE;
  float x1 = 3, y1 = 4, z1 = 6;
  LOGICAL pass = LFALSE, end = LFALSE;
  int code = -1;
  TRMOVE(LFALSE, 3, 4, 5, x1, y1, z1, 2.0f, 1, 0, 1, 0, 0.4f, pass, end, code);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(z1, 5.0f);
  // Along the move: back to where S reaches the upper limit.
  x1 = 4, y1 = 4, z1 = 5;
  TRMOVE(LFALSE, 3, 4, 5, x1, y1, z1, 1.5f, 1, 0, 1, 0, 0.4f, pass, end, code);
  EXPECT_EQ(code, 3);
  EXPECT_NEAR(x1, 3.5f, 1e-6f);
}

// A stagnation point: the step ends with code 201 where it started.
TEST_F(TraceStepTest, StagnationPointEndsWithoutNaN) {
  confined({"well", "give", "-10 0 10 0.5", "10 0 10 0.5", "retu"}, "-20 -20 20 20");
  float x = 0, y = 0, z = 5, S = 0, DIST = 0, T = 1, C = 1;
  LOGICAL end;
  int code;
  TRSTEP(LTRUE, x, y, z, S, DIST, T, C, end, code);
  EXPECT_EQ(code, 201);
  EXPECT_EQ(end, LTRUE);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(T, 1.0f);
  EXPECT_FALSE(std::isnan(C));
  host().console.clear();
  x = 0, y = 0, z = 5, T = 1;
  TRPATHLINE(x, y, z, S, DIST, T, C);
  const auto out = output();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1], "CODE =    201");
  EXPECT_EQ(out[2], "VELOCITY TOO SMALL TO CONTINUE");
}

// The point element: a move entering a well's circle ends eps R inside it.
TEST_F(TraceStepTest, PointMoveEndsJustInsideOrOutsideTheCircle) {
  confined({"well", "give", "0 0 100 2", "retu"}, "-20 -20 20 20");
  TRSETDEFSTEPS();
  ASSERT_EQ(TRBUFFERS.NPT, 1);
  const float eps = TRWIDTHTOL();
  struct Case {
    float x0, y0, x1, y1, r;
  };
  const Case cases[] = {
      {5, 0, 1, 0, 2 * (1 - eps)},         // entering
      {1, 0, 5, 0, 2 * (1 + eps)},         // leaving
      {0, 0, 0, 4, 2 * (1 + eps)},         // from the centre
      {5, 1, 0, 1, 0},                     // entering off the centre
  };
  for (const Case& c : cases) {
    float x1 = c.x1, y1 = c.y1, z1 = 5;
    TRPOINTMOVE(1, c.x0, c.y0, 5, x1, y1, z1);
    if (c.y0 == 1) {
      EXPECT_NEAR(x1, std::sqrt(3.0f) - 2 * eps, 1e-4f);
    } else {
      EXPECT_NEAR(std::hypot(x1, y1), c.r, 1e-5f) << c.x0 << " " << c.x1;
    }
    EXPECT_EQ(z1, 5.0f);
  }
  // A move that stays outside changes nothing.
  float x1 = 6, y1 = 5, z1 = 5;
  TRPOINTMOVE(1, 5, 5, 5, x1, y1, z1);
  EXPECT_EQ(x1, 6.0f);
}

// Flow converging on a line sink that the tracer does not stop at: the step reaches the minimum
// and the two direction lines end the pathline without an end message.
TEST_F(TraceStepTest, ConvergingFlowPrintsTheDirectionLines) {
  confined({"line", "give", "0 -10 0 10 1", "retu"}, "-20 -20 20 20");
  TRBUFFERS.NLN = 0;
  resetTraceMovesForTest();
  host().console.clear();
  float x = -5, y = 0.3f, z = 5, S = 0, DIST = 0, T = 0, C = 1;
  TRPATHLINE(x, y, z, S, DIST, T, C);
  const auto out = output();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].substr(0, 38), "VELOCITY CHANGED DIRECTIONS AT X,Y,Z: ");
  EXPECT_EQ(out[0].size(), 38u + 39u);
  EXPECT_EQ(out[1], "PATHLINE TERMINATED");
  EXPECT_LT(std::fabs(x), 2 * TRDATA.MINSTEP);
}

// Steps far below what single-precision coordinates hold at a place are taken as asked: the
// pathline's point is double precision, so in uniform flow it moves by every step. Only below
// four spacings of double-precision values at the place is a step floored, and said once.
TEST_F(TraceStepTest, StepsBelowTheSinglePrecisionSpacingMoveThePoint) {
  struct Case {
    double x, y;   // the place
    float step;    // MINSTEP and MAXSTEP asked for
    float taken;   // the step taken
    bool told;
  };
  const Case cases[] = {{0, 0, 0.01f, 0.01f, false},
                        {5e5, 6e6, 0.01f, 0.01f, false},      // single precision holds 0.5
                        {5e5, 6e6, 1e-6f, 1e-6f, false},
                        {1e9, 1e9, 1e-8f, 4.76837158203125e-7f, true}};  // double: 1.2e-7
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.step));
    auto at = [&](double dx, double dy) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.17g %.17g", c.x + dx, c.y + dy);
      return std::string(buf);
    };
    resetCoreForTest();
    const int units[1] = {-1};  // the channels on the console again, as at start-up
    SETLU(units, 1);
    host().clearOutput();
    runMain({"aqui", "perm 10", "thic 10", "base 0", "poro 0.25", "retu", "refe",
             at(5000, 0) + " 60", "retu", "give", "unif 1 0", "retu", "solv",
             "wind " + at(-1000, -1000) + " " + at(1000, 1000)});
    TRRESET();
    int ierr = 1;
    TRFILL(ierr);
    ASSERT_EQ(ierr, 0);
    TRSETDEFSTEPS();
    TRDATA.MINSTEP = TRDATA.MAXSTEP = c.step;
    host().console.clear();
    double x = c.x, y = c.y, z = 5;
    float S = 0, DIST = 0, T = 0, C = 1;
    LOGICAL end;
    int code;
    for (int k = 0; k < 10; ++k) {
      TRSTEP(LF(k == 0), x, y, z, S, DIST, T, C, end, code);
      ASSERT_EQ(code, 0) << k;
    }
    EXPECT_NEAR(x - c.x, 10.0 * c.taken, 1e-3 * c.taken);
    EXPECT_NEAR(y, c.y, 1e-3 * c.taken);
    EXPECT_NEAR(T, 2.5f * DIST, 1e-4f * T);  // q = 0.1, n = 0.25
    const auto out = output();
    EXPECT_EQ(!out.empty() && out[0].rfind("+++PATHLINE STEP", 0) == 0, c.told);
  }
}
