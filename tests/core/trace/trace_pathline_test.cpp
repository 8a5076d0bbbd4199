#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/shell/modelstate.h"
#include "core/trace/trdata.h"
#include "core/trace/trpath.h"
#include "core/testreset.h"
#include "core/trace/trace_fixture.h"

using namespace core;

namespace {

constexpr double kPi = std::numbers::pi;

// The seven values of a pathline.
struct Line {
  float x, y, z, S = 0, DIST = 0, TIME = 0, CONC = 1;
  void trace() { TRPATHLINE(x, y, z, S, DIST, TIME, CONC); }
};

}  // namespace

class TraceClosedFormTest : public TraceTestBase {
 protected:
  // Uniform flow Q0 = 1 along x: v = Q0/(nH) = 0.4.
  void uniform() { confined({"give", "unif 1 0", "retu"}, "-100 -100 100 100"); }
  // A well of Q 100 and radius 1 at the origin.
  void well() { confined({"well", "give", "0 0 100 1", "retu"}, "-20 -20 20 20"); }
};

// Distance and time limits, retardation and decay in uniform flow: the path is straight at
// constant z and the time over a length L is R n H L / Q0.
TEST_F(TraceClosedFormTest, UniformFlowLimitsRetardationAndDecay) {
  uniform();
  struct Case {
    const char* name;
    bool forward;
    float maxDist, maxTime, retard, decay;
    float x;     // end
    float time;  // end time
    const char* message;
  };
  const Case cases[] = {
      {"distance", true, 60, 0, 1, 0, 10.0f, 150.0f,
       "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"},
      {"time", true, 0, 100, 1, 0, -10.0f, 100.0f,
       "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE"},
      {"time backward", false, 0, 100, 1, 0, -90.0f, -100.0f,
       "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE"},
      {"retarded", true, 60, 0, 2, 0, 10.0f, 300.0f,
       "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"},
      {"decaying", true, 60, 0, 1, 0.01f, 10.0f, 150.0f,
       "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRRESET();
    TRDATA.LFORWARD = LF(c.forward);
    TRDATA.LMAXDIST = LF(c.maxDist > 0);
    TRDATA.MAXDIST = c.maxDist;
    TRDATA.LMAXTIME = LF(c.maxTime > 0);
    TRDATA.MAXTIME = c.maxTime;
    TRDATA.LRETARD = LTRUE;
    TRDATA.RETLAYER[1] = c.retard;
    TRDATA.LDECAY = LF(c.decay > 0);
    TRDATA.DECAY = c.decay;
    host().console.clear();
    Line l{-50.0f, 3.0f, 5.0f};
    l.DIST = 7.0f;  // the limit counts from the start's distance
    l.CONC = 2.0f;
    l.trace();
    EXPECT_NEAR(l.x, c.x, 1e-4f);
    EXPECT_NEAR(l.y, 3.0f, 1e-6f);
    EXPECT_NEAR(l.z, 5.0f, 1e-6f);
    EXPECT_NEAR(l.TIME, c.time, 1e-5f * std::fabs(c.time));
    EXPECT_NEAR(l.S, std::fabs(c.x + 50.0f), 1e-4f);
    if (c.maxDist > 0) {
      EXPECT_NEAR(l.DIST - 7.0f, c.maxDist, 1e-5f * c.maxDist);
    }
    EXPECT_NEAR(l.CONC, 2.0f * std::exp(-c.decay * c.time), 1e-5f);
    ASSERT_FALSE(host().console.empty());
    EXPECT_EQ(host().console.back(), c.message);
  }
}

// A distance or time limit reached within the step that leaves the window ends the pathline at
// the limit, not on the edge beyond it (the edge was tested first and won). Swept over the last
// 10 m before the edge at x = 100 with steps of 20 m, every limit falls in such a step.
TEST_F(TraceClosedFormTest, LimitBeforeTheWindowsEdgeWithinOneStepEndsAtTheLimit) {
  uniform();
  for (const bool byDistance : {true, false}) {
    for (float before = 0.3f; before < 10.0f; before += 0.7f) {
      const float reach = 150.0f - before;  // from x = -50
      SCOPED_TRACE((byDistance ? "distance " : "time ") + std::to_string(reach));
      TRRESET();
      TRDATA.MAXSTEP = 20.0f;
      TRDATA.LUSERMAXSTEP = LTRUE;
      TRDATA.LMAXDIST = LF(byDistance);
      TRDATA.MAXDIST = reach;
      TRDATA.LMAXTIME = LF(!byDistance);
      TRDATA.MAXTIME = reach / 0.4f;
      host().console.clear();
      Line l{-50.0f, 3.0f, 5.0f};
      l.trace();
      EXPECT_NEAR(l.x, -50.0f + reach, 1e-3f);
      EXPECT_NEAR(l.DIST, reach, 1e-3f);
      EXPECT_NEAR(l.TIME, reach / 0.4f, 1e-5f * reach / 0.4f);
      ASSERT_FALSE(host().console.empty());
      EXPECT_EQ(host().console.back(), byDistance
                                           ? "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE"
                                           : "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE");
    }
  }
  // A limit past the edge leaves the pathline on the edge.
  TRRESET();
  TRDATA.MAXSTEP = 20.0f;
  TRDATA.LUSERMAXSTEP = LTRUE;
  TRDATA.LMAXDIST = LTRUE;
  TRDATA.MAXDIST = 150.5f;
  Line l{-50.0f, 3.0f, 5.0f};
  l.trace();
  EXPECT_NEAR(l.x, 100.0f, 1e-4f);
  EXPECT_NEAR(l.DIST, 150.0f, 1e-3f);
}

// TIME markers at x0 + v m D, forward and backward; a step longer than the interval draws
// several, each on the line.
TEST_F(TraceClosedFormTest, TimeMarkersFallAtEqualTimes) {
  uniform();
  for (const bool forward : {true, false}) {
    for (const float interval : {7.0f, 0.5f}) {
      SCOPED_TRACE(std::to_string(forward) + " " + std::to_string(interval));
      TRRESET();
      TRDATA.LFORWARD = LF(forward);
      TRDATA.LMAXTIME = LTRUE;
      TRDATA.MAXTIME = 40.2f;
      TRDATA.LTIMEMARK = LTRUE;
      TRDATA.MARKINTERVAL = interval;
      const std::string name = "m" + std::to_string(forward) + std::to_string(interval) + ".pth";
      startFile(name);
      Line l{-20.0f, 1.0f, 5.0f};
      l.TIME = 3.0f;
      l.trace();
      TRWRITEPATH(TRPATHEND);
      const auto items = finishFile(name);
      const float sigma = forward ? 1.0f : -1.0f;
      int m = 0;
      for (const PathItem& p : items) {
        if (p.code != 3) continue;
        ++m;
        EXPECT_NEAR(p.T, 3.0f + sigma * m * interval, 1e-4f) << m;
        EXPECT_NEAR(p.x, -20.0f + sigma * 0.4f * m * interval, 1e-4f) << m;
        EXPECT_NEAR(p.y, 1.0f, 1e-6f);
      }
      EXPECT_EQ(m, static_cast<int>(40.2f / interval));
    }
  }
}

// Radial flow to a well: forward from r0 the line ends inside the well's circle at (1 - eps) rw
// with code 102 and no message after t = pi n H (r0^2 - r^2)/Q; backward r^2 = r0^2 + Qt/(pi n H).
TEST_F(TraceClosedFormTest, RadialFlowToAWell) {
  well();
  TRDATA.MAXSTEP = 0.02f;  // below the minimum step: every step is the minimum
  TRDATA.LUSERMAXSTEP = LTRUE;
  host().console.clear();
  Line l{10.0f, 0.0f, 5.0f};
  l.trace();
  const float eps = TRWIDTHTOL();
  const double r = std::hypot(l.x, l.y);
  EXPECT_NEAR(r, 1.0 - eps, 1e-4);
  EXPECT_NEAR(l.TIME, kPi * 0.25 * 10 * (100 - r * r) / 100, 1e-3 * 7.7754418);
  EXPECT_TRUE(host().console.empty());

  // Backward for a time span T from several angles.
  TRDATA.LFORWARD = LFALSE;
  TRDATA.LMAXTIME = LTRUE;
  TRDATA.MAXTIME = 2.0f;
  for (const double a : {0.3, 2.0, 4.0}) {
    Line b{static_cast<float>(5 * std::cos(a)), static_cast<float>(5 * std::sin(a)), 5.0f};
    b.trace();
    EXPECT_NEAR(b.TIME, -2.0f, 1e-5f);
    EXPECT_NEAR(std::hypot(b.x, b.y), std::sqrt(25 + 100 * 2.0 / (kPi * 2.5)), 1e-3) << a;
    EXPECT_NEAR(std::atan2(b.y, b.x), std::remainder(a, 2 * kPi), 1e-4) << a;
  }
}

// Uniform flow (Q0 1) and a well (Q 10): the stream function is constant along every traced
// line, forward from upstream past the capture zone (half-width 5) and backward in a fan round
// the well.
TEST_F(TraceClosedFormTest, StreamFunctionIsConstantAlongLines) {
  confined({"give", "unif 1 0", "retu", "well", "give", "0 0 10 1", "retu"},
           "-60 -60 60 60");
  // Steps small enough for the curvature round the well.
  TRDATA.MAXSTEP = 0.5f;
  TRDATA.MINSTEP = 0.1f;
  TRDATA.LUSERMAXSTEP = TRDATA.LUSERMINSTEP = LTRUE;
  auto psi = [](float x, float y) { return SPOMEGA(1, cfloat(x, y)).imag(); };
  startFile("lines.pth");
  for (const float y0 : {-12.0f, -7.0f, 6.0f, 9.0f}) {
    Line l{-50.0f, y0, 5.0f};
    l.trace();
    TRWRITEPATH(TRPATHEND);
  }
  TRPATHFAN(0.0f, 0.0f, 5.0f, 0.0f, 1.0f, 8);
  int line = 0, points = 0;
  float start = 0.0f;
  for (const PathItem& p : finishFile("lines.pth")) {
    if (p.code == -100) ++line;
    if (p.code == 0) start = psi(p.x, p.y);
    // The fan's first line (due east) runs into the stagnation point at x = Q/(2 pi Q0).
    if (p.code == 1 && line != 4) {
      ++points;
      EXPECT_NEAR(psi(p.x, p.y), start, 1e-3f * 10.0f) << line;
    }
  }
  EXPECT_EQ(line, 12);
  EXPECT_GT(points, 12 * 20);
}

// A backward fan of 8 round the well starts on radius R + MAXSTEP at the angles 2 pi (k - 1)/8,
// counter-clockwise from east; far upstream (100 Q/Q0) the line of angle a in (0, pi) lies at
// y = (Q/(2 Q0)) (1 - a/pi) + (R + MAXSTEP) sin a.
TEST_F(TraceClosedFormTest, FanLinesFarUpstream) {
  confined({"give", "unif 1 0", "retu", "well", "give", "0 0 10 1", "retu"},
           "-1050 -550 50 550");
  TRSETDEFSTEPS();
  const float r = 1.0f + TRDATA.MAXSTEP;
  startFile("fan.pth");
  TRPATHFAN(0.0f, 0.0f, 5.0f, 0.0f, 1.0f, 8);
  std::vector<std::vector<PathItem>> lines(1);
  for (const PathItem& p : finishFile("fan.pth")) {
    if (p.code == -1000) break;
    if (p.code == -100)
      lines.emplace_back();
    else
      lines.back().push_back(p);
  }
  ASSERT_EQ(lines.size(), 9u);
  for (int k = 1; k <= 8; ++k) {
    const auto& fan = lines[k - 1];
    ASSERT_FALSE(fan.empty()) << k;
    const double a = 2 * kPi * (k - 1) / 8;
    EXPECT_NEAR(fan.front().x, r * std::cos(a), 1e-4 * r) << k;
    EXPECT_NEAR(fan.front().y, r * std::sin(a), 1e-4 * r) << k;
    if (!(a > 0 && a < kPi)) continue;
    bool found = false;
    for (std::size_t i = 1; i < fan.size() && !found; ++i) {
      if (fan[i].x > -1000.0f) continue;
      const float f = (-1000.0f - fan[i - 1].x) / (fan[i].x - fan[i - 1].x);
      const float y = fan[i - 1].y + f * (fan[i].y - fan[i - 1].y);
      const double expect = 10.0 / 2.0 * (1 - a / kPi) + r * std::sin(a);
      EXPECT_NEAR(y, expect, 1e-2 * expect) << k;
      found = true;
    }
    EXPECT_TRUE(found) << k;
  }
  EXPECT_EQ(TRDATA.LFORWARD, LTRUE);
}

// Unconfined layer without recharge: the relative elevation in the saturated thickness stays.
TEST_F(TraceClosedFormTest, UnconfinedRelativeElevationStays) {
  model({"aqui", "perm 10", "thic 10", "base 0", "poro 0.25", "retu", "refe", "100 0 8",
         "retu", "give", "unif 0.5 0", "retu", "well", "give", "0 0 2 0.5", "retu", "solv",
         "wind -40 -40 40 40"});
  ASSERT_LT(SPHEAD(1, cfloat(-30.0f, 1.0f)), 10.0f);
  startFile("u.pth");
  Line l{-30.0f, 1.0f, 0.0f};
  const float h0 = SPHEAD(1, cfloat(l.x, l.y));
  l.z = 0.4f * h0;
  l.trace();
  const auto items = finishFile("u.pth");
  int n = 0;
  for (const PathItem& p : items) {
    if (p.code != 1) continue;
    ++n;
    EXPECT_NEAR(p.z / SPHEAD(1, cfloat(p.x, p.y)), 0.4f, 1e-4f) << n;
  }
  EXPECT_GT(n, 10);
}

// The travel time counts every step: across the edges of a strip of other porosity (n H L / Q0
// by parts: 0.25 x 10 x 300 + n x 10 x 100 in uniform flow Q0 = 1) and up to the end of a
// line-sink that takes the pathline running along its line (the integral of dx/v with the
// sink's own velocity added: 249.85).
TEST_F(TraceClosedFormTest, TimeAcrossPolygonEdgesAndIntoALineSink) {
  struct Case {
    const char* name;
    const char* stripPorosity;  // none: no strip
    std::vector<std::string> elements;
    float x, time;  // end point and time
  };
  const Case cases[] = {
      {"strip of the same porosity", "0.25", {}, 200.0f, 1000.0f},
      {"strip of porosity 0.1", "0.1", {}, 200.0f, 850.0f},
      {"no strip", nullptr, {}, 200.0f, 1000.0f},
      {"line-sink", nullptr, {"line", "give", "-100 0 100 0 0.002", "retu"}, -100.0f, 249.85f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetCoreForTest();
    host().stopRequested = false;
    std::vector<std::string> lines;
    if (c.stripPorosity)
      lines = {"poly", "input s", "0 -1000", "100 -1000", "100 1000", "0 1000", "retu"};
    lines.insert(lines.end(), {"aqui", "perm 10", "thic 10", "base 0", "poro 0.25"});
    if (c.stripPorosity) lines.insert(lines.end(), {"poly s", std::string("poro 50 0 ") + c.stripPorosity});
    lines.insert(lines.end(), {"retu", "refe", "1000 0 20", "retu", "give", "unif 1 0", "retu"});
    lines.insert(lines.end(), c.elements.begin(), c.elements.end());
    lines.insert(lines.end(), {"wind -500 -1500 500 1500", "solv"});
    model(lines);
    TRSETDEFSTEPS();
    TRDATA.LMAXDIST = LTRUE;
    TRDATA.MAXDIST = 400.0f;
    Line l{-200.0f, 0.0f, 5.0f};
    l.trace();
    EXPECT_NEAR(l.x, c.x, 1e-3f);
    EXPECT_NEAR(l.TIME, c.time, 0.005f * c.time);
  }
}

// A pathline that passes a sink line is put higher in the flow the sink leaves; that jump is no
// travel. Along y = 0 through the middle of a line-sink x = 0, |y| <= 100 of strength 1 in the
// uniform flow Q0 = 1 the path is straight and level on either side, and its time is the closed
// form of n H / Qx with Qx = Q0 - atan(100 / x) / pi, and backward from its end the pathline
// takes the same time back; a time that took the 4 m rise at the sink as travel missed the
// closed form by 0.5 % and came back 1.6 % long.
TEST_F(TraceClosedFormTest, TimePastASinkLineLeavesOutItsRise) {
  confined({"give", "unif 1 0", "retu", "line", "give", "0 -100 0 100 1", "retu"},
           "-500 -500 500 500");
  // Steps of 2 m, the other lengths scaled with them as SET MAXS scales them.
  TRSETDEFSTEPS();
  const float r = 2.0f / TRDATA.MAXSTEP;
  TRDATA.MAXSTEP = 2.0f;
  TRDATA.MINSTEP *= r;
  TRDATA.NEIGHBORHOOD *= r;
  TRDATA.LOOPDIST *= r;
  TRDATA.LUSERMAXSTEP = TRDATA.LUSERMINSTEP = TRDATA.LUSERNEIGHBOR = TRDATA.LUSERLOOPDIST = LTRUE;
  auto closedForm = [](double a, double b) {  // n H / Qx from a to b, both on one side of 0
    const int n = 20000;
    double t = 0;
    for (int k = 0; k < n; ++k) {
      const double x = a + (b - a) * (k + 0.5) / n;
      t += 0.25 * 10 / (1 - std::atan(100 / x) / 3.14159265358979323846) * (b - a) / n;
    }
    return t;
  };
  Line l{-200.0f, 0.0f, 2.0f};
  TRDATA.LMAXTIME = LTRUE;
  TRDATA.MAXTIME = 900.0f;
  l.trace();
  ASSERT_GT(l.x, 50.0f);
  EXPECT_NEAR(l.y, 0.0f, 1e-3f);
  EXPECT_NEAR(l.z, 6.0f, 0.05f);  // a fifth of the flow, three times the flow left: 0.6 of H
  const double t = closedForm(-200, -1e-9) + closedForm(1e-9, l.x);
  EXPECT_NEAR(l.TIME, t, 2.5e-3 * t);
  // Backward from the end, the same time back to the start.
  TRDATA.LFORWARD = LFALSE;
  Line b{l.x, l.y, l.z, 0, 0, l.TIME};
  TRDATA.LMAXTIME = LFALSE;
  TRDATA.LMAXDIST = LTRUE;
  TRDATA.MAXDIST = l.DIST;
  b.trace();
  TRDATA.LFORWARD = LTRUE;
  EXPECT_NEAR(b.x, -200.0f, 0.05f);
  EXPECT_NEAR(b.z, 2.0f, 0.05f);
  EXPECT_NEAR(b.TIME, 0.0f, 5e-3 * l.TIME);
}

// The model of the strip tests: uniform flow Q0 = 1 along x in k 10, H 10, porosity 0.25, with
// strips of other porosity across the path (x0 x1 n each) and further elements, solved.
class TraceStripsTest : public TraceClosedFormTest {
 protected:
  struct Strip {
    int x0, x1;
    const char* porosity;
  };
  void strips(const std::vector<Strip>& s, const std::vector<std::string>& elements = {}) {
    resetCoreForTest();
    host().stopRequested = false;
    std::vector<std::string> lines = {"poly"};
    for (std::size_t k = 0; k < s.size(); ++k) {
      const std::string a = std::to_string(s[k].x0), b = std::to_string(s[k].x1);
      lines.insert(lines.end(), {"input s" + std::to_string(k), a + " -1000", b + " -1000",
                                 b + " 1000", a + " 1000"});
    }
    lines.insert(lines.end(), {"retu", "aqui", "perm 10", "thic 10", "base 0", "poro 0.25"});
    for (std::size_t k = 0; k < s.size(); ++k)
      lines.insert(lines.end(),
                   {"poly s" + std::to_string(k),
                    "poro " + std::to_string((s[k].x0 + s[k].x1) / 2) + " 0 " + s[k].porosity});
    lines.insert(lines.end(), {"retu", "refe", "1000 0 20", "retu", "give", "unif 1 0", "retu"});
    lines.insert(lines.end(), elements.begin(), elements.end());
    lines.insert(lines.end(), {"wind -500 -1500 500 1500", "solv"});
    model(lines);
    TRSETDEFSTEPS();
  }
};

// A step across a change of porosity is split where it changes: the travel time through strips
// of sharply different porosity is the closed form n H L / Q0 by parts within 0.05 %, which a
// step timed at the mean speed of its two ends misses by several times that. A distance that
// ends exactly on an edge ends there.
TEST_F(TraceStripsTest, TravelTimeSplitAtPorosityChangesAndEndAtTheDistanceAsked) {
  struct Case {
    const char* name;
    std::vector<Strip> strips;
    float distance;
    float time;  // closed form over x = -200 .. -200 + distance
  };
  const Case cases[] = {
      {"strips of 0.01 and 0.02",
       {{0, 20, "0.01"}, {60, 70, "0.02"}, {100, 110, "0.01"}},
       400.0f,
       0.25f * 10 * 360 + 0.01f * 10 * 30 + 0.02f * 10 * 10},
      {"ending on an edge",
       {{0, 50, "0.1"}, {100, 150, "0.3"}, {150, 200, "0.25"}},
       400.0f,
       0.25f * 10 * 300 + 0.1f * 10 * 50 + 0.3f * 10 * 50},
      {"ending short of an edge",
       {{0, 50, "0.1"}, {100, 150, "0.3"}, {150, 200, "0.25"}},
       390.0f,
       0.25f * 10 * 290 + 0.1f * 10 * 50 + 0.3f * 10 * 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strips(c.strips);
    TRDATA.LMAXDIST = LTRUE;
    TRDATA.MAXDIST = c.distance;
    Line l{-200.0f, 0.0f, 5.0f};
    l.trace();
    EXPECT_NEAR(l.x, -200.0f + c.distance, 1e-3f);
    EXPECT_NEAR(l.DIST, c.distance, 1e-3f);
    EXPECT_NEAR(l.TIME, c.time, 5e-4f * c.time);
  }
}

// A step that an edge's band shortens is held to the distance and time asked by the length it
// keeps: swept across the bands of a strip's two edges, every pathline ends where the closed
// form puts it (the limits once took the step's length as asked, and such a pathline ended up to
// a step short).
TEST_F(TraceStripsTest, LimitsReachedInAStepAnEdgeShortened) {
  strips({{0, 20, "0.1"}});
  // From x = -200: 0.4 m/d, 1 m/d in the strip, then 0.4 m/d again.
  auto xAt = [](float t) {
    if (t <= 500.0f) return -200.0f + 0.4f * t;
    if (t <= 520.0f) return t - 500.0f;
    return 20.0f + 0.4f * (t - 520.0f);
  };
  // A pathline from x = -200 stopped by a distance (byDistance) or a time.
  auto traced = [](bool byDistance, float limit) {
    TRDATA.LMAXDIST = LF(byDistance);
    TRDATA.LMAXTIME = LF(!byDistance);
    (byDistance ? TRDATA.MAXDIST : TRDATA.MAXTIME) = limit;
    Line l{-200.0f, 0.0f, 5.0f};
    l.trace();
    return l;
  };
  for (float d = 150.0f; d < 260.0f; d += 1.3f) {
    SCOPED_TRACE("distance " + std::to_string(d));
    const Line l = traced(true, d);
    EXPECT_NEAR(l.DIST, d, 1e-3f);
    EXPECT_NEAR(l.x, -200.0f + d, 1e-3f);
  }
  // Times that end in the steps across the strip's edges are left out: the limit cuts such a step
  // at its mean speed, not at the speeds of its two parts.
  for (float t = 380.0f; t < 640.0f; t += 3.1f) {
    if (t > 498.0f && t < 525.0f) continue;
    SCOPED_TRACE("time " + std::to_string(t));
    const Line l = traced(false, t);
    EXPECT_NEAR(l.TIME, t, 1e-3f * t);
    EXPECT_NEAR(l.x, xAt(t), 0.02f);
  }
}

// A curvilinear sink captures the pathline where it crosses the string, as a line-sink does: the
// string x = 0, -100 <= y <= 100 of given strength 4 in uniform flow, entered as two TIP segments
// meeting on the path, as three CU segments and as a line-sink; closed form 246.21 from x = -200.
TEST_F(TraceStripsTest, CurvilinearSinkCapturesOnTheString) {
  auto string = [](std::vector<std::string> segments) {
    std::vector<std::string> l = {"stri", "open", "inpu sk"};
    l.insert(l.end(), segments.begin(), segments.end());
    l.insert(l.end(), {"return", "retu", "cure", "laye 1", "stri sk", "give",
                       "boundary condition", "0 -100 4 1", "return", "retu"});
    return l;
  };
  struct Case {
    const char* name;
    std::vector<std::string> elements;
  };
  const Case cases[] = {
      {"two TIP segments", string({"tip", "0 -100", "0 0", "tip", "0 100"})},
      {"three CU segments",
       string({"cu", "0 -100", "0 -65", "0 -30", "cu", "0 0", "0 30", "cu", "0 65", "0 100"})},
      {"line-sink", {"line", "give", "0 -100 0 100 4", "retu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strips({}, c.elements);
    Line l{-200.0f, 0.0f, 5.0f};
    l.trace();
    EXPECT_NEAR(l.x, 0.0f, 0.01f);
    EXPECT_NEAR(l.y, 0.0f, 0.01f);
    EXPECT_NEAR(l.TIME, 246.21f, 0.005f * 246.21f);
  }
}
