// Pathlines at map coordinates: each takes the time its origin twin takes, across the places where
// a property changes (where the point rounded to single precision fell on the other side) and
// where the flow follows a solved strength closely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/units.h"
#include "core/testreset.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trinput.h"
#include "core/trace/trpath.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

std::string at(double ox, double oy, double x, double y, const char* tail = "") {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.10g %.10g%s", ox + x, oy + y, tail);
  return buf;
}

struct Path {
  double time = 0.0;
  double x = 0.0, y = 0.0, z = 0.0;  // the end, from the model's origin
};

class TraceMapTest : public CoreTest {
 protected:
  // The pathline from (x, y, z) over `distance` in the model built at (ox, oy); a positive step
  // fixes the steps.
  Path trace(const std::vector<std::string>& model, double ox, double oy, double x, double y,
             double z, float distance, float step = 0.0f) {
    const int units[1] = {-1};  // the channels on the console again, as at start-up
    SETLU(units, 1);
    runMain(model);
    TRRESET();
    int ierr = 1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, 0);
    TRSETDEFSTEPS();
    if (step > 0.0f) TRDATA.MAXSTEP = step;
    TRDATA.LMAXDIST = LTRUE;
    TRDATA.MAXDIST = distance;
    double px = ox + x, py = oy + y, pz = z;
    float S = 0, dist = 0, time = 0, conc = 1;
    TRPATHLINE(px, py, pz, S, dist, time, conc);
    EXPECT_NEAR(dist, distance, 1e-3f);
    resetCoreForTest();
    return {time, px - ox, py - oy, pz};
  }
};

// Permeability 3 in the polygon, 19 around it; the pathline leaves through its upper side.
std::vector<std::string> polygonModel(double ox, double oy) {
  return {"poly", "input P1", at(ox, oy, -348, -183), at(ox, oy, 11, -183), at(ox, oy, 11, 94),
          at(ox, oy, -348, 94), "retu", "aqui", "perm 19", "thic 43", "base -6", "poro 0.25",
          "auto on", "poly P1", "perm " + at(ox, oy, -168.5, -44.5, " 3"), "retu", "refe",
          at(ox, oy, -4092.5, 2873, " 28"), "retu", "well", "give", at(ox, oy, 99, 271, " 153 0.3"),
          "retu", "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000), "solv"};
}

// Where the side was found at the point rounded to single precision, the part of the step on
// the wrong side of it went at the other side's speed: 1.7e-4 of the time apart from the origin
// at (5e5, 6e6).
TEST_F(TraceMapTest, TimeAcrossAPolygonSideHoldsAtEveryStepAndPlace) {
  const auto across = [&](double ox, double oy, float step) {
    const Path p = trace(polygonModel(ox, oy), ox, oy, -283.5, -77.5, 6.9, 289.0f, step);
    EXPECT_GT(p.y, 94.0);  // across the side
    return p.time;
  };
  const double fine = across(0, 0, 0.1f);
  const double near = across(0, 0, 0.0f);
  EXPECT_NEAR(near, fine, 1e-3 * fine);
  EXPECT_NEAR(across(5e5, 6e6, 0.0f), near, 4e-5 * near);
}

// Two layers; the bed between them leaky over a quadrilateral whose side from (50, 150) to
// (0, 0) is oblique, porosity 0.05 there (the bed's own 0.25 elsewhere); a well in layer 2 draws
// the water down through it.
std::vector<std::string> bedModel(double ox, double oy) {
  return {"aqui", "perm 20", "thic 10", "base -30", "poro 0.25", "laye 2", "perm 30", "thic 12",
          "base -48", "poro 0.25", "laye 1", "retu", "refe", at(ox, oy, 0, 3000, " 24"), "retu",
          "laye 2", "refe", at(ox, oy, 0, 3000, " 24"), "retu", "laye 1", "arel", "laye 1", "leak",
          at(ox, oy, 0, 0), at(ox, oy, 200, 0), at(ox, oy, 200, 150), at(ox, oy, 50, 150),
          "200 0.05", "laye 1", "retu", "well", "laye 2", "give", at(ox, oy, 100, 75, " 300 1"),
          "laye 1", "retu", "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000),
          "solv"};
}

// (25.125, 75.3) lies 0.025 m inside the side; at (5e5, 6e6) single precision holds it as
// (25.125, 75.5), outside, where the bed's porosity is 0.25: the pathline took 488.7 d
// there against 148.5 d at the origin.
TEST_F(TraceMapTest, TimeThroughABedBesideAnObliqueSideHoldsAtEveryPlace) {
  const auto down = [&](double ox, double oy, double x) {
    const Path p = trace(bedModel(ox, oy), ox, oy, x, 75.3, -33.0, 20.0f);
    EXPECT_LT(p.z, -36.0);  // through the bed into layer 2
    return p.time;
  };
  const double near = down(0, 0, 25.125);
  const double inside = down(0, 0, 25.5);  // well inside: the element's porosity
  EXPECT_NEAR(near, inside, 0.05 * inside);
  EXPECT_NEAR(down(5e5, 6e6, 25.125), near, 4e-5 * near);
}

// A pathline in a uniform flow of speed 0.4 that leaves the window [-200, 200] x [-200, 200]
// ends on the window's edge wherever the model lies, after the time the flow takes to the edge:
// at (5e5, 6e6) the window test took the point rounded to single precision and the last step
// ended up to a step past the edge (509.961 d against 507.774 d at the origin).
TEST_F(TraceMapTest, APathlineLeavingTheWindowEndsOnItsEdge) {
  struct Place {
    double x, y;
  };
  const double pi = 3.14159265358979323846;
  for (const double angle : {-100.0, 10.0, 80.0, 200.0}) {
    const double ux = std::cos(angle * pi / 180.0), uy = std::sin(angle * pi / 180.0);
    // From the start (10, -20), along (ux, uy), to the first side crossed.
    const double reach = std::min((ux > 0 ? 200.0 - 10.0 : -200.0 - 10.0) / ux,
                                  (uy > 0 ? 200.0 + 20.0 : -200.0 + 20.0) / uy);
    const double exact = reach / 0.4;
    for (const Place o : {Place{0, 0}, Place{5e5, 6e6}, Place{4.5e6, 5.4e6}}) {
      SCOPED_TRACE("angle " + std::to_string(angle) + " at (" + std::to_string(o.x) + ", " +
                   std::to_string(o.y) + ")");
      const int units[1] = {-1};
      SETLU(units, 1);
      runMain({"aqui", "perm 10", "thic 10", "base 0", "poro 0.25", "retu", "refe",
               at(o.x, o.y, 0, 0, " 20"), "retu", "give", "unif 1 " + std::to_string(angle),
               "retu", "solv", "wind " + at(o.x, o.y, -200, -200) + " " + at(o.x, o.y, 200, 200)});
      TRRESET();
      int ierr = 1;
      TRFILL(ierr);
      EXPECT_EQ(ierr, 0);
      TRSETDEFSTEPS();
      double x = o.x + 10.0, y = o.y - 20.0, z = 5.0;
      float S = 0, dist = 0, time = 0, conc = 1;
      TRPATHLINE(x, y, z, S, dist, time, conc);
      resetCoreForTest();
      EXPECT_NEAR(time, exact, 1e-4 * exact);
      // On an edge, not past it.
      const double rx = x - o.x, ry = y - o.y;
      EXPECT_LE(std::max(std::fabs(rx), std::fabs(ry)), 200.0);
      EXPECT_NEAR(std::max(std::fabs(rx), std::fabs(ry)), 200.0, 1e-6);
    }
  }
}

// Rain on a confined layer whose heads lie within a few millimetres of the line-sink's head: the
// flow is the rain's mound and the line-sink's draw, so the time follows the line-sink's strength
// closely. Its condition was formed in single precision where single precision holds its control
// point (near the origin) and in double elsewhere: a head line-sink's pathline took 12 d (9e-5)
// longer at (5e5, 6e6) than at the origin, a resistance line-sink's 4 d.
std::vector<std::string> rainModel(double ox, double oy, const std::string& kind,
                                   const std::string& tail) {
  return {"aqui", "perm 20", "thic 13", "base -37", "poro 0.25", "auto off", "orde 2", "over 0",
          "retu", "refe", at(ox, oy, 2439.5, 4364.5, " 19"), "retu", "well", "give",
          at(ox, oy, 768, -686, " 102 0.3"), "retu", "give",
          "rain 4e-05 " + at(ox, oy, 294, 99, " 184 499 170"),
          "pond " + at(ox, oy, -454, -578, " 100 0.0012"), "retu", "line", kind,
          at(ox, oy, -56, 229) + " " + at(ox, oy, -15.5, 259.5, tail.c_str()), "retu",
          "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000), "solv"};
}

TEST_F(TraceMapTest, TimeUnderRainBesideALineSinkHoldsAtEveryPlace) {
  struct Kind {
    const char* name;
    const char* tail;
  };
  for (const Kind k : {Kind{"head", " 19"}, Kind{"resi", " 0.01 19 1"},
                       Kind{"mres", " 0.01 0.02 19 19 1"}}) {
    SCOPED_TRACE(k.name);
    const auto time = [&](double ox, double oy) {
      const Path p = trace(rainModel(ox, oy, k.name, k.tail), ox, oy, 193, -153, -33.1, 199.0f);
      EXPECT_LT(p.z, -35.0);  // sunk under the rain
      return p.time;
    };
    const double near = time(0, 0);
    EXPECT_NEAR(time(5e5, 6e6), near, 1e-6 * near);
    EXPECT_NEAR(time(4.5e6, 5.4e6), near, 1e-6 * near);
  }
}

// A head line-sink among the other families: its condition, formed in single precision near the
// origin and in double elsewhere, moved the time of a pathline beside a multi-resistance area
// element by 8e-5 between the origin and (5e5, 6e6), and of one ending on a closed head string
// under superblocks by 1.5e-4. The whole TRAC command, its time as printed.
std::vector<std::string> areaMresModel(double ox, double oy) {
  return {"aqui", "perm 18", "thic 55", "base -5", "poro 0.25", "auto off", "orde 2", "over 0",
          "retu", "refe", at(ox, oy, -4557.5, 2056.5, " 23"), "retu", "well", "give",
          at(ox, oy, -277, 48, " 149 0.3"), "retu", "arel", "mres", at(ox, oy, 673, 546.5),
          at(ox, oy, 558, 560), at(ox, oy, 519, 357), at(ox, oy, 702.5, 404), "39 192 -9 20 28",
          "retu", "line", "head", at(ox, oy, -149, -473) + " " + at(ox, oy, -108.5, -442.5, " 23"),
          "retu", "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000), "solv",
          "trac", "curs off", "laye 1", "set", "term dist 396", "retu", "star",
          at(ox, oy, -303, -241.5, " trac 11.5"), "menu", "retu"};
}

std::vector<std::string> closedStringModel(double ox, double oy) {
  return {"aqui", "perm 46", "thic 6", "base -41", "poro 0.25", "auto off", "orde 2", "over 0",
          "retu", "refe", at(ox, oy, 4539, 2097, " 22"), "retu", "well", "give",
          at(ox, oy, 250, -620, " 101 0.3"), "retu", "stri", "clos", "inpu C1", "cu",
          at(ox, oy, -244.5, -239), at(ox, oy, -123.5, -185.5), at(ox, oy, -45, -81.5), "cu",
          at(ox, oy, -38.5, 33.5), at(ox, oy, -106.5, 115.5), "cu", at(ox, oy, -223.5, 133),
          at(ox, oy, -344.5, 79.5), "cu", at(ox, oy, -423, -24.5), at(ox, oy, -429.5, -139.5),
          "cu", at(ox, oy, -361.5, -221.5), at(ox, oy, -244.5, -239), "return", "retu", "cure",
          "laye 1", "stri C1", "head", "boundary condition", at(ox, oy, -244.5, -239, " 24 1"),
          "return", "retu", "line", "head",
          at(ox, oy, -553, 325) + " " + at(ox, oy, -512.5, 355.5, " 22"), "retu", "arel", "resi",
          at(ox, oy, 303, -438), at(ox, oy, 503, -438), at(ox, oy, 503, -288),
          at(ox, oy, 303, -288), "52 25", "retu",
          "wind " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000), "supe",
          "bwin " + at(ox, oy, -1000, -1000) + " " + at(ox, oy, 1000, 1000), "xbox 5", "term 30",
          "retu", "solv", "trac", "curs off", "laye 1", "set", "term dist 330", "retu", "star",
          at(ox, oy, -292.5, -84, " trac -39.2"), "menu", "retu"};
}

// A pathline that ends on an open head string of two curved elements: the tracer took the
// string's nodes rounded to single precision (0.5 m at a northing of 6e6), where the core's string
// lies at its nodes as typed, and stopped 0.17 m short of it at (5e5, 6e6) after 21.954 d, where
// its origin twin takes 22.353 d.
std::vector<std::string> openStringModel(double ox, double oy) {
  return {"aqui", "perm 20.7", "thic 18.1", "base -30", "poro 0.25", "retu", "refe",
          at(ox, oy, 2500, 1500, " 20"), "retu", "give", "unif 0.2 242.554", "retu", "stri",
          "open", "inpu CS", "cu", at(ox, oy, -120, 368.4583), at(ox, oy, -60, 401.3809),
          at(ox, oy, 0, 410.3087), "cu", at(ox, oy, 60, 417.3166), at(ox, oy, 120, 424.3245),
          "return", "retu", "cure", "laye 1", "dof 6", "stri CS", "head", "boundary condition",
          at(ox, oy, -120, 368.4583, " 16.7624 1"), "return", "retu",
          "wind " + at(ox, oy, -700, -700) + " " + at(ox, oy, 700, 700), "solv", "trac",
          "curs off", "set", "term dist 800", "retu", "star", at(ox, oy, 37.625, 425, " trac 5"),
          "menu", "retu"};
}

// The TRAC command took its typed start rounded to single precision: 37.625 became 37.5 at an
// easting of 4.5e6, and the pathline took 22.394 d (1.8e-3 more).
TEST_F(TraceMapTest, APathlineEndsOnAnOpenHeadStringAsAtTheOrigin) {
  // The whole TRAC command's time as printed, and its end from the model's origin.
  const auto trac = [&](double ox, double oy) {
    const int units[1] = {-1};
    SETLU(units, 1);
    const size_t before = console().size();  // the console keeps the earlier runs' text
    runMain(openStringModel(ox, oy));
    const std::string out = console().substr(before);
    Path p{0.0, TRCURSOR.XS - ox, TRCURSOR.YS - oy, TRCURSOR.ZS};
    resetCoreForTest();
    const std::string key = "LENGTH,S3D,TIME,CONC:";
    const size_t at = out.rfind(key);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return p;
    double length = 0, s3d = 0;
    EXPECT_EQ(std::sscanf(out.c_str() + at + key.size(), "%lf %lf %lf", &length, &s3d, &p.time),
              3);
    return p;
  };
  const Path near = trac(0, 0);
  EXPECT_NEAR(near.time, 22.353, 1e-3);
  struct Place {
    double x, y;
  };
  for (const Place o : {Place{5e5, 6e6}, Place{4.5e6, 5.4e6}}) {
    SCOPED_TRACE("at (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")");
    const Path p = trac(o.x, o.y);
    EXPECT_NEAR(p.time, near.time, 1e-4 * near.time);
    // The string's nodes are typed to ten digits there: a millimetre apart at most.
    EXPECT_LT(std::hypot(p.x - near.x, p.y - near.y), 1e-3);
    EXPECT_NEAR(p.z, near.z, 1e-3);
  }
}

TEST_F(TraceMapTest, TimeBesideAHeadLineSinkAmongOtherFamiliesHoldsAtEveryPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> (*model)(double, double);
  };
  for (const Case c : {Case{"multi-resistance area element", areaMresModel},
                       Case{"closed head string", closedStringModel}}) {
    SCOPED_TRACE(c.name);
    const auto time = [&](double ox, double oy) {
      const int units[1] = {-1};
      SETLU(units, 1);
      const size_t before = console().size();  // the console keeps the earlier runs' text
      runMain(c.model(ox, oy));
      const std::string out = console().substr(before);
      resetCoreForTest();
      const std::string key = "LENGTH,S3D,TIME,CONC:";
      const size_t at = out.rfind(key);
      EXPECT_NE(at, std::string::npos);
      if (at == std::string::npos) return 0.0;
      double length = 0, s3d = 0, t = 0;
      EXPECT_EQ(std::sscanf(out.c_str() + at + key.size(), "%lf %lf %lf", &length, &s3d, &t), 3);
      EXPECT_GT(t, 0.0);
      return t;
    };
    const double near = time(0, 0);
    EXPECT_NEAR(time(5e5, 6e6), near, 1e-5 * near);
    EXPECT_NEAR(time(4.5e6, 5.4e6), near, 1e-5 * near);
  }
}

}  // namespace
