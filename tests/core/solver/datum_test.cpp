// The iteration checks measure conditions, not elevations: a model lifted by 100 m (bases,
// reference head and given heads) converges as the model itself, in as many iterations, with
// its heads 100 m higher. Each model holds dry points or elements that carry nothing, where a
// check that counted an elevation or rounding stopped the iteration or never converged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "solver_fixture.h"

using namespace core;

namespace {

struct Model {
  const char* name;
  std::function<std::string(double lift)> script;
  std::vector<cdouble> probes;
};

// A strip polygon of a higher conductivity and a deeper base, crossed by the edge of a dry zone:
// points of its sides wet on both sides, dry on one, dry on both.
std::string crossedByDryZone(double lift) {
  return "POLY\nINPUT S\n-200 -300\n200 -300\n200 300\n-200 300\nRETU\n"
         "AQUI\nPERM 10\nTHIC 20\nBASE " + num(lift) +
         "\nAUTO ON\nORDE 2\nOVER 0\nPOLY S\nPERM 0 0 30\nBASE 0 0 " + num(lift - 1) +
         "\nRETU\nREFE\n-2000 0 " + num(lift + 14) + "\nRETU\nGIVE\nUNIF 0.5 0\nRETU\n"
         "ITER 0.01 40\n";
}

// A strip polygon in a window dry everywhere.
std::string whollyDry(double lift) {
  return "POLY\nINPUT S\n-124 -1000\n160 -1000\n160 1000\n-124 1000\nRETU\n"
         "AQUI\nPERM 10\nTHIC 52\nBASE " + num(lift - 5) +
         "\nAUTO ON\nORDE 2\nOVER 1\nPOLY S\nPERM 18 0 62\nRETU\nREFE\n-3600 3470 " + num(lift + 19) +
         "\nRETU\nGIVE\nUNIF 0.9 0\nRETU\nSOLV\n";
}

// A resistance line-sink whose head is the aquifer's: it carries nothing.
std::string lineSinkAtAquiferHead(double lift) {
  return "AQUI\nPERM 20\nTHIC 10\nBASE " + num(lift - 40) + "\nRETU\nREFE\n1190.217167 4856.272552 " +
         num(lift + 26) + "\nRETU\nLINE\nRESI\n-516 644 -292 614 5.5 " + num(lift + 26) +
         " 1\nRETU\nSOLV\n";
}

// A closed resistance string whose head is the aquifer's.
std::string stringAtAquiferHead(double lift) {
  return "AQUI\nPERM 10\nTHIC 20\nBASE " + num(lift) + "\nRETU\nREFE\n4539 -2096 " +
         num(lift + 27) +
         "\nRETU\nSTRI\nCLOS\nINPU C0\n"
         "CU\n-265 -264\n-198 -260\n-127 -226\n"
         "CU\n-71 -170\n-44 -108\n"
         "CU\n-55 -55\n-99 -26\n"
         "CU\n-166 -30\n-237 -64\n"
         "CU\n-293 -120\n-320 -182\n"
         "CU\n-309 -235\n-265 -264\n"
         "RETURN\nRETU\nCURE\nSTRI C0\nRESI\nboundary condition\n-265 -264 19.5 " +
         num(lift + 27) + " 1\nreturn\nRETU\nSOLV\n";
}

// A resistance VAREL whose given heads are the aquifer's.
std::string varelAtAquiferHead(double lift) {
  const std::string point = " 294 " + num(lift + 25) + "\n";
  return "POLY\nINPUT P\n-216 -115\n293 -115\n293 394\n-216 394\nRETU\n"
         "AQUI\nPERM 8\nTHIC 9\nBASE " + num(lift - 43) + "\nRETU\n"
         "REFE\n4527.098762 -2122.587289 " + num(lift + 25) + "\nRETU\n"
         "VARE\nAPPR\nPOLY P\nRESI\n-199 383" + point + "-199 379" + point + "200 0" + point +
         "RETU\nSOLV\n";
}

const std::vector<Model> kModels = {
    {"polygon crossed by a dry zone", crossedByDryZone,
     {{-400, 0}, {-100, 0}, {-199, 10}, {0, 0}, {100, 0}, {150, 250}, {400, 0}}},
    {"polygon in a dry window", whollyDry, {{-124, 0}, {18, 0}, {300, 500}}},
    {"resistance line-sink at the aquifer's head", lineSinkAtAquiferHead,
     {{-404, 629}, {0, 0}}},
    {"resistance string at the aquifer's head", stringAtAquiferHead, {{-180, -150}, {0, 0}}},
    {"resistance VAREL at the aquifer's head", varelAtAquiferHead, {{0, 0}, {-199, 383}}},
};

class DatumTest : public SolverTest {
 protected:
  struct Run {
    int iterations = 0;
    std::vector<std::string> stops;
    std::vector<double> heads;
  };

  Run solve(const Model& m, double lift) {
    TearDown();
    SetUp();
    runMain(split(m.script(lift)));
    Run r;
    for (const std::string& l : lines()) {
      if (l.rfind("ITERATION ", 0) == 0) ++r.iterations;
      if (l.rfind("+++ITERATION STOPPED", 0) == 0 || l.rfind("+++MAXIMUM ITERATIONS", 0) == 0)
        r.stops.push_back(l);
    }
    for (const cdouble& z : m.probes) r.heads.push_back(SPHEADD(1, z));
    return r;
  }
};

TEST_F(DatumTest, LiftedModelConvergesAlike) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.name);
    const Run low = solve(m, 0.0);
    const Run high = solve(m, 100.0);
    EXPECT_GE(low.iterations, 1);
    EXPECT_TRUE(low.stops.empty()) << low.stops.front();
    EXPECT_TRUE(high.stops.empty()) << high.stops.front();
    EXPECT_EQ(high.iterations, low.iterations);
    ASSERT_EQ(high.heads.size(), low.heads.size());
    for (std::size_t i = 0; i < low.heads.size(); ++i)
      EXPECT_NEAR(high.heads[i], low.heads[i] + 100.0, 1e-6 * std::fabs(high.heads[i]))
          << "at probe " << i;
  }
}

}  // namespace
