// One model of wells, line-sinks, a property polygon, an area element and a curvilinear string,
// solved near the origin and moved to projected coordinates: the heads at the same relative
// points (a lattice over the model, 1 m, 5 m and 20 m from each well, and 1 m and 5 m beside
// the other elements) agree within 1 mm,
// and pathlines from the same points end at the same well within 0.004 % of the travel time; and
// models of single families (double roots, superblocks over area elements, uniform flow,
// canals and head elements close together) give their heads wherever they lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/elements/superposition.h"
#include "core/shell/units.h"
#include "core/testreset.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trpath.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// A point of the model relative to its origin.
struct Rel {
  double x, y;
};

std::string at(double ox, double oy, std::initializer_list<Rel> points, const char* tail = "") {
  std::string line;
  char buf[64];
  for (const Rel& p : points) {
    std::snprintf(buf, sizeof buf, "%s%.10g %.10g", line.empty() ? "" : " ", ox + p.x, oy + p.y);
    line += buf;
  }
  return line + tail;
}

std::vector<std::string> modelLines(double ox, double oy) {
  return {"poly",
          "input Z",
          at(ox, oy, {{400, -100}}),
          at(ox, oy, {{600, -100}}),
          at(ox, oy, {{600, 100}}),
          at(ox, oy, {{400, 100}}),
          "retu",
          "aqui",
          "perm 10",
          "thic 10",
          "base -20",
          "poro 0.25",
          "auto on",
          "poly Z",
          "perm " + at(ox, oy, {{500, 0}}, " 50"),
          "retu",
          "refe",
          at(ox, oy, {{0, 3000}}, " 0"),
          "retu",
          "well",
          "head",
          at(ox, oy, {{0, 0}}, " -5 0.3"),
          "give",
          at(ox, oy, {{200, -300}}, " 500 0.3"),
          "retu",
          "line",
          "give",
          at(ox, oy, {{-300, 200}, {-100, 250}}, " 0.5"),
          "head",
          at(ox, oy, {{-300, -200}, {-150, -250}}, " -2"),
          "retu",
          "arel",
          "give",
          at(ox, oy, {{100, 300}, {300, 300}, {300, 500}, {100, 500}}, " 0.001"),
          "retu",
          "stri",
          "open",
          "inpu SK",
          "cu",
          at(ox, oy, {{-500, 0}}),
          at(ox, oy, {{-500, 100}}),
          at(ox, oy, {{-500, 200}}),
          "return",
          "retu",
          "cure",
          "laye 1",
          "stri SK",
          "give",
          "boundary condition",
          at(ox, oy, {{-500, 0}}, " 1.7 1"),
          "return",
          "retu",
          "solv",
          "wind " + at(ox, oy, {{-600, -600}, {600, 600}})};
}

// The lattice over the model and the points 1, 5 and 20 m from each well in four directions.
std::vector<Rel> probes() {
  std::vector<Rel> p;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j) p.push_back({i * 170.0 + 13.0, j * 170.0 + 7.0});
  for (const Rel w : {Rel{0, 0}, Rel{200, -300}})
    for (double r : {1.0, 5.0, 20.0})
      for (const Rel d : {Rel{1, 0}, Rel{0, 1}, Rel{-1, 0}, Rel{0, -1}})
        p.push_back({w.x + r * d.x, w.y + r * d.y});
  // 1 m and 5 m beside the line-sinks' ends and middles, the polygon's and area element's sides
  // and the string.
  for (const Rel c : {Rel{-300, 200}, Rel{-200, 225}, Rel{-100, 250}, Rel{-300, -200},
                      Rel{-225, -225}, Rel{-150, -250}, Rel{400, 0}, Rel{600, 50}, Rel{500, 100},
                      Rel{100, 400}, Rel{200, 300}, Rel{-500, 100}})
    for (double r : {1.0, 5.0})
      for (const Rel d : {Rel{0.6, 0.8}, Rel{-0.8, 0.6}, Rel{-0.6, -0.8}, Rel{0.8, -0.6}})
        p.push_back({c.x + r * d.x, c.y + r * d.y});
  return p;
}

}  // namespace

class TranslationTest : public CoreTest {};

TEST_F(TranslationTest, HeadsOfAMovedModelAgreeWithinAMillimetre) {
  runMain(modelLines(0, 0));
  const std::vector<Rel> points = probes();
  std::vector<double> near;
  for (const Rel& p : points) near.push_back(SPHEADD(1, cdouble(p.x, p.y)));
  ASSERT_TRUE(std::isfinite(near[0]));

  struct Place {
    double x, y;
  };
  for (const Place o : {Place{5e5, 5e5}, Place{5e5, 6e6}}) {
    resetCoreForTest();
    runMain(modelLines(o.x, o.y));
    double worst = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const double h = SPHEADD(1, cdouble(o.x + points[k].x, o.y + points[k].y));
      EXPECT_NEAR(h, near[k], 1e-3) << "moved to (" << o.x << ", " << o.y << "), point ("
                                    << points[k].x << ", " << points[k].y << ")";
      worst = std::max(worst, std::fabs(h - near[k]));
    }
    RecordProperty("worst_at_" + std::to_string(static_cast<long>(o.y)), std::to_string(worst));
  }
}

// Pathlines from 30 m round each well (and from between them) traced forward: each ends at a
// well, the same one at (5e5, 5e5) and at (5e5, 6e6) as near the origin, after the same time
// within 0.004 % and at the same place within 0.2 mm. At a northing of 6e6, where the tables hold
// coordinates to 0.5, the wells' radius of 0.3 is said not to be held, but the tracer's point
// is held in double precision and its pathlines end where they do near the origin.
TEST_F(TranslationTest, PathlinesOfAMovedModelEndAtTheSameWellInTheSameTime) {
  struct Well {
    double x, y, r;
  };
  const Well wells[] = {{0, 0, 0.3}, {200, -300, 0.3}};
  std::vector<Rel> starts = {{100, -150}, {150, -100}};
  for (const Well& w : wells)
    for (int k = 0; k < 6; ++k) {
      const double a = k * 1.0471975511965976 + 0.2;
      starts.push_back({w.x + 30 * std::cos(a), w.y + 30 * std::sin(a)});
    }
  struct End {
    int well;  // index into wells, -1 elsewhere
    double time;
    Rel at;  // the end relative to the model's origin
  };
  auto traceAll = [&](double ox, double oy) {
    TRRESET();
    int ierr = 1;
    TRFILL(ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<End> ends;
    for (const Rel& s : starts) {
      double x = ox + s.x, y = oy + s.y, z = -15.0;
      float S = 0, dist = 0, time = 0, conc = 1;
      TRPATHLINE(x, y, z, S, dist, time, conc);
      End e{-1, time, {x - ox, y - oy}};
      for (int k = 0; k < 2; ++k) {
        const double r = std::hypot(x - (ox + wells[k].x), y - (oy + wells[k].y));
        if (r < wells[k].r + 1.0) e.well = k;
      }
      ends.push_back(e);
    }
    return ends;
  };

  runMain(modelLines(0, 0));
  const std::vector<End> near = traceAll(0, 0);
  for (std::size_t k = 0; k < near.size(); ++k) {
    EXPECT_NE(near[k].well, -1) << "start " << k << " near the origin ends at no well";
    EXPECT_GT(near[k].time, 0.0);
  }
  for (const Rel o : {Rel{5e5, 5e5}, Rel{5e5, 6e6}}) {
    resetCoreForTest();
    const int units[1] = {-1};  // the channels on the console again, as at start-up
    SETLU(units, 1);
    host().clearOutput();
    runMain(modelLines(o.x, o.y));
    const bool told = console().find("+++WELL RADIUS 0.3 BELOW") != std::string::npos;
    EXPECT_EQ(told, o.y > 1e6);
    const std::vector<End> moved = traceAll(o.x, o.y);
    for (std::size_t k = 0; k < near.size(); ++k) {
      SCOPED_TRACE("moved to (" + std::to_string(o.x) + ", " + std::to_string(o.y) +
                   "), start " + std::to_string(k));
      EXPECT_EQ(moved[k].well, near[k].well);
      EXPECT_NEAR(moved[k].time, near[k].time, 4e-5 * near[k].time);
      EXPECT_LT(std::hypot(moved[k].at.x - near[k].at.x, moved[k].at.y - near[k].at.y), 2e-4);
    }
  }
}

namespace {

// A model of one family, built at the origin (ox, oy) of its coordinates.
using ModelAt = std::vector<std::string> (*)(double ox, double oy);

struct MovedCase {
  const char* name;
  ModelAt model;
  std::vector<Rel> probes;  // relative to the model's origin
  double expected;          // the head at the first probe wherever the model lies (NaN: none)
  double within;
  bool falling;  // heads fall from probe to probe
};

std::vector<std::string> aquiferAt(const char* perm, const char* thic, const char* base,
                                   std::string reference) {
  return {"aqui", std::string("perm ") + perm, std::string("thic ") + thic,
          std::string("base ") + base, "retu", "refe", std::move(reference), "retu"};
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A line-sink of the kind from (0, 0) to (101, 100.5), whose midpoint single precision holds
// near the origin but not at map coordinates.
std::vector<std::string> obliqueLineSink(double ox, double oy, const char* kind,
                                         const char* values) {
  return joined(aquiferAt("5", "10", "-38", at(ox, oy, {{-3000, 3000}}, " 40")),
                {"line", kind, at(ox, oy, {{0, 0}, {101, 100.5}}, values), "retu", "solv"});
}
const std::vector<Rel> kObliqueProbes = {{50.5, 50.25}, {300, 300}, {50.5, 51.25}, {20, 21}};

// A line-sink of the kind across a uniform flow, its ends and centre held by single precision
// wherever it lies, in an unconfined aquifer of low heads: its condition's known value, the
// head's potential less the flow's (millions at map coordinates), taken in single precision
// moved heads by millimetres. The resistance kinds iterate, as their laws ask.
std::vector<std::string> lineSinkInUniformFlow(double ox, double oy, const char* kind,
                                               const char* values) {
  std::vector<std::string> model =
      joined(aquiferAt("20", "10", "0", at(ox, oy, {{-2208, 1169}}, " 7")),
             {"give", "unif 1 0", "retu", "line", kind,
              at(ox, oy, {{-116, 128}, {112, 56}}, values), "retu", "solv"});
  if (std::string(kind) != "head") model.push_back("iter 5");
  return model;
}
const std::vector<Rel> kUniformLineProbes = {
    {-7.7447, 135.4459}, {0, 100}, {-2, 93}, {-2, 91}, {-60, 110.3}, {50, 70}};

// A resistance area element under superblocks.
std::vector<std::string> boxedArea(double ox, double oy, const char* values) {
  return joined(aquiferAt("10", "10", "-20", at(ox, oy, {{-3000, 0}}, " 20")),
                {"arel", "resi", at(ox, oy, {{100, 100}}), at(ox, oy, {{300, 100}}),
                 at(ox, oy, {{300, 250}}), at(ox, oy, {{100, 250}}), values, "retu", "supe",
                 "bwin " + at(ox, oy, {{-1000, -1000}, {1000, 1000}}), "xbox 8", "term 30",
                 "retu", "wind " + at(ox, oy, {{-1000, -1000}, {1000, 1000}}), "solv"});
}
// Beside the element's lower side, at points single precision does not hold at map coordinates.
const std::vector<Rel> kBoxedProbes = {{200.25, 100.25}, {200.25, 99.75}, {100.25, 175.5},
                                       {299.75, 249.75}};

// The models of issue-style reproductions, each near its own origin: a leaky wall beside a
// well, a short oblique leaky wall in a uniform flow at 9 control points, a resistance area
// element under superblocks whose box lines cross it, a given area element probed beside its
// sides, a uniform flow alone, canals of two heads 5 m apart, a head well 4 m from a head
// line-sink of another head, line-sinks of each solved kind whose midpoint single precision does
// not hold, line-sinks of each solved kind in a uniform flow, and an area element under
// superblocks probed where single precision does not hold.
const MovedCase kMovedCases[] = {
    {"leaky wall beside a well",
     [](double ox, double oy) {
       return joined(aquiferAt("44", "13", "-56", at(ox, oy, {{3632, 3437}}, " 20")),
                     {"well", "give", at(ox, oy, {{-26, 254}}, " 523 0.3"), "retu", "droo",
                      "cont 4", "leak", at(ox, oy, {{-287, 162}, {-70, 224}}, " 9 1 0.3"), "retu",
                      "solv"});
     },
     {{-180, 196}, {-178.5, 200.3}, {-178.5, 192.3}, {-120, 210.7}, {-250, 171.9}, {-26, 252}},
     19.4989, 0.01, false},
    {"leaky wall in a uniform flow at 9 control points",
     [](double ox, double oy) {
       return joined(aquiferAt("10", "10", "0", at(ox, oy, {{-2000, 0}}, " 20")),
                     {"give", "unif 0.5 30", "retu", "droo", "cont 9", "leak",
                      at(ox, oy, {{638, 223}, {702, 147}}, " 10 0.3 0.3"), "retu", "solv"});
     },
     {{672, 185}, {671.2, 184.3}, {672.8, 185.7}, {650, 210}, {690, 165}, {700, 100}}, 7.53951,
     0.005, false},
    {"resistance area element under superblocks",
     [](double ox, double oy) {
       return joined(aquiferAt("25", "9", "-28", at(ox, oy, {{-4976, 492}}, " 16")),
                     {"arel", "resi", at(ox, oy, {{-234, 481}}), at(ox, oy, {{-444, 489}}),
                      at(ox, oy, {{-376, 289}}), at(ox, oy, {{-231, 352}}), "217 23", "retu",
                      "supe", "bwin " + at(ox, oy, {{-1000, -1000}, {1000, 1000}}), "xbox 8",
                      "term 30", "retu", "wind " + at(ox, oy, {{-1000, -1000}, {1000, 1000}}),
                      "solv"});
     },
     // On the box lines x = -250 and y = 250 (and beside them), inside and outside the element.
     {{-250, 345}, {-255, 345}, {-250.001, 345}, {-249.999, 345}, {-300, 250}, {-300, 250.5},
      {-250, 250}, {-500, 400}, {-250, 600}, {0, 0}},
     17.8566, 1e-3, false},
    // A point at a northing of 6e6 is held to 0.5 m in single precision: across a side the
    // head changes by 5 mm per 0.5 m.
    {"given area element beside its sides",
     [](double ox, double oy) {
       return joined(aquiferAt("10", "10", "0", at(ox, oy, {{1000, 0}}, " 30")),
                     {"arel", "give",
                      at(ox, oy, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, " 0.05"),
                      "retu", "solv"});
     },
     {{0, 100.2}, {30, 99.8}, {0, -100.1}, {-50, -99.9}, {100.01, 20}, {-99.9, -70}, {0, 0}},
     NAN, 0.0, false},
    // Along x: the flow's direction is exact (at 90 degrees its single-precision cosine tilts
    // the potential by 0.2 at an easting of 4.5e6, which the reference constant, held to 0.5
    // there, may not take up).
    {"uniform flow",
     [](double ox, double oy) {
       return joined(aquiferAt("10", "10", "0", at(ox, oy, {{5000, 0}}, " 30")),
                     {"give", "unif 1 0", "retu", "solv"});
     },
     {{0.1, 0}, {0.2, 0}, {0.3, 0}, {0.4, 0}, {0.5, 0}}, 79.999, 1e-3, true},
    {"canals of two heads 5 m apart",
     [](double ox, double oy) {
       return joined(aquiferAt("10", "10", "0", at(ox, oy, {{1000, 0}}, " 20")),
                     {"droo", "cana", at(ox, oy, {{-1040, 0}, {-960, 0}}, " 8 4"),
                      at(ox, oy, {{-990, 5}, {-990, 45}}, " 9 4"), "retu", "solv"});
     },
     {{-990, 2.5}, {-1000, -10}, {-980, 20}}, NAN, 0.0, false},
    {"head well 4 m from a head line-sink",
     [](double ox, double oy) {
       return joined(aquiferAt("10", "10", "0", at(ox, oy, {{1000, 0}}, " 20")),
                     {"line", "head", at(ox, oy, {{-50, 0}, {50, 0}}, " 18"), "retu", "well",
                      "head", at(ox, oy, {{0, 4}}, " 30 0.3"), "retu", "solv"});
     },
     {{0, 2}, {0, 4.3}, {20, -5}}, NAN, 0.0, false},
    // Its control point the midpoint in double precision: the head there is the line-sink's.
    {"head line-sink off the single-precision midpoint",
     [](double ox, double oy) { return obliqueLineSink(ox, oy, "head", " 0"); }, kObliqueProbes,
     0.0, 1e-4, false},
    {"resistance line-sink off the single-precision midpoint",
     [](double ox, double oy) { return obliqueLineSink(ox, oy, "resi", " 0.5 0 2"); },
     kObliqueProbes, NAN, 0.0, false},
    {"multi-resistance line-sink off the single-precision midpoint",
     [](double ox, double oy) { return obliqueLineSink(ox, oy, "mres", " 0.5 2 0 5 2"); },
     kObliqueProbes, NAN, 0.0, false},
    {"head line-sink in a uniform flow",
     [](double ox, double oy) { return lineSinkInUniformFlow(ox, oy, "head", " 4.9"); },
     kUniformLineProbes, NAN, 0.0, false},
    {"resistance line-sink in a uniform flow",
     [](double ox, double oy) { return lineSinkInUniformFlow(ox, oy, "resi", " 0.5 4.9 2"); },
     kUniformLineProbes, NAN, 0.0, false},
    {"multi-resistance line-sink in a uniform flow",
     [](double ox, double oy) {
       return lineSinkInUniformFlow(ox, oy, "mres", " 0.5 5 4 4.9 2");
     },
     kUniformLineProbes, NAN, 0.0, false},
    // The heads of the same model without superblocks.
    {"area element under superblocks at points off single precision",
     [](double ox, double oy) { return boxedArea(ox, oy, "50 25"); }, kBoxedProbes, 23.6013,
     1e-4, false},
    {"area element of low resistance under superblocks at points off single precision",
     [](double ox, double oy) { return boxedArea(ox, oy, "1 40"); }, kBoxedProbes, NAN, 0.0,
     false},
};

class MovedModelTest : public CoreTest, public ::testing::WithParamInterface<MovedCase> {};

// Each model is solved near its origin and moved to (1e5, 1e5), (5e5, 6e6) and (4.5e6, 5.4e6):
// it solves there (no singular system, no refusal), and its heads at the same relative points
// agree with the origin's within 1 mm (and with the head the model should give).
TEST_P(MovedModelTest, HeadsAgreeWithTheModelNearTheOrigin) {
  const MovedCase& c = GetParam();
  struct Place {
    double x, y;
  };
  std::vector<double> near;
  for (const Place o : {Place{0, 0}, Place{1e5, 1e5}, Place{5e5, 6e6}, Place{4.5e6, 5.4e6}}) {
    SCOPED_TRACE("moved to (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")");
    resetCoreForTest();
    host().clearOutput();
    runMain(c.model(o.x, o.y));
    EXPECT_EQ(console().find("SINGULAR"), std::string::npos) << console();
    EXPECT_EQ(console().find("NOT SOLVED"), std::string::npos) << console();
    std::vector<double> heads;
    for (const Rel& p : c.probes) heads.push_back(SPHEADD(1, cdouble(o.x + p.x, o.y + p.y)));
    if (!std::isnan(c.expected)) {
      EXPECT_NEAR(heads[0], c.expected, c.within);
    }
    for (std::size_t k = 1; c.falling && k < heads.size(); ++k) {
      EXPECT_LT(heads[k], heads[k - 1]) << "probe " << k;
    }
    if (near.empty()) {
      near = heads;
      continue;
    }
    for (std::size_t k = 0; k < heads.size(); ++k) {
      EXPECT_NEAR(heads[k], near[k], 1e-3)
          << "probe (" << c.probes[k].x << ", " << c.probes[k].y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, MovedModelTest, ::testing::ValuesIn(kMovedCases),
                         [](const ::testing::TestParamInfo<MovedCase>& info) {
                           return paramName(info.param.name);
                         });

}  // namespace
