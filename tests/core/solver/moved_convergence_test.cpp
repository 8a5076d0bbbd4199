// The iteration's convergence tests measure conditions, not where the model lies or how much
// flows: a model where nothing flows converges, and a model moved to map coordinates converges
// as it does near the origin, in as many iterations and with its heads within a millimetre.
// Far from the origin the uniform flow's potential makes the solved constant large, and it is
// held in single precision; a test that counted its rounding as a misfit stopped the iteration.
// Over a leaky bed a thin unconfined layer where nothing flows keeps every head at the
// reference head and converges within a solve's passes, near the origin or at map coordinates.
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "solver_fixture.h"

using namespace core;

namespace {

using Place = std::function<std::string(double x, double y)>;

struct Model {
  const char* name;
  std::function<std::string(const Place& at)> script;
  std::vector<cdouble> probes;
};

// A resistance VAREL polygon whose given heads are the reference head, which lies far off:
// nothing flows.
std::string varelWithoutFlow(const Place& at) {
  return "POLY\nINPUT W1\n" + at(-169.65, 276.83) + "\n" + at(-264.78, 315.86) + "\n" +
         at(-354.53, 290.4) + "\n" + at(-375.36, 160.76) + "\n" + at(-331.88, 79.58) + "\n" +
         at(-213.74, 74.03) + "\n" + at(-144.61, 129.54) +
         "\nRETU\nAQUI\nPERM 47\nTHIC 8\nBASE -41\nRETU\nREFE\n" +
         at(-1076.389916, 4882.764048) + " 27\nRETU\nVARE\nPOLY W1\nRESI\n" + at(-317, 248) +
         " 391 27\n" + at(-267, 189) + " 54 27\nRETU\nSOLV\n";
}

// A storage VAREL in uniform flow beside a well, through one time step.
std::string storageVarel(const Place& at) {
  return "POLY\nINPUT S1\n" + at(-103, 150) + "\n" + at(145, 150) + "\n" + at(145, 256) + "\n" +
         at(-103, 256) +
         "\nRETU\nAQUI\nPERM 20\nTHIC 6\nBASE -46\nPORO 0.25\nRETU\nREFE\n" + at(4292.5, 2564) +
         " 20\nRETU\nGIVE\nUNIF 0.5 81\nRETU\nWELL\nGIVE\n" + at(-681, -151) +
         " 188 2\nRETU\nNSTE 1\nTSTE 3\nVARE\nPOLY S1\nSTOR\n" + at(1, 194) +
         "\n0.19 -0.0003\n0.19 0.0008\n" + at(16, 205) +
         "\n0.19 -0.0006\n0.19 0.0008\nRETU\nWIND " + at(-1000, -1000) + " " + at(1000, 1000) +
         "\nSOLV\nTSOL 0 10\n";
}

// A resistance area element in uniform flow, its given head a little off the aquifer's.
std::string resistanceArea(const Place& at) {
  return "AQUI\nPERM 10\nTHIC 10\nBASE -20\nRETU\nREFE\n" + at(3000, 0) +
         " 20\nRETU\nGIVE\nUNIF 0.5 81\nRETU\nAREL\nRESI\n" + at(100, 100) + "\n" +
         at(300, 100) + "\n" + at(300, 250) + "\n" + at(100, 250) + "\n50 26\nRETU\nSOLV\n";
}

// A resistance line-sink in uniform flow, its head a little off the aquifer's.
std::string resistanceLineSink(const Place& at) {
  return "AQUI\nPERM 20\nTHIC 10\nBASE -40\nRETU\nREFE\n" + at(1190.217167, 4856.272552) +
         " 26\nRETU\nGIVE\nUNIF 0.5 81\nRETU\nLINE\nRESI\n" + at(-516, 644) + " " +
         at(-292, 614) + " 5.5 26.2 1\nRETU\nSOLV\n";
}

const std::vector<Model> kModels = {
    {"VAREL resistance polygon where nothing flows", varelWithoutFlow,
     {{-300, 200}, {-267, 189}, {0, 0}}},
    {"storage VAREL in a step", storageVarel, {{1, 194}, {16, 205}, {100, 100}}},
    {"resistance area element in uniform flow", resistanceArea, {{200, 175}, {0, 0}}},
    {"resistance line-sink in uniform flow", resistanceLineSink, {{-404, 629}, {0, 0}}},
};

class MovedConvergenceTest : public SolverTest {
 protected:
  struct Run {
    int iterations = 0;
    std::vector<std::string> stops;
    std::vector<double> heads;
  };

  Run solve(const Model& m, cdouble shift) {
    TearDown();
    SetUp();
    const Place at = [shift](double x, double y) {
      return num(x + shift.real()) + " " + num(y + shift.imag());
    };
    runMain(split(m.script(at)));
    Run r;
    for (const std::string& l : lines()) {
      if (l.rfind("ITERATION ", 0) == 0) ++r.iterations;
      if (l.rfind("+++ITERATION STOPPED", 0) == 0 || l.rfind("+++MAXIMUM ITERATIONS", 0) == 0)
        r.stops.push_back(l);
    }
    for (const cdouble& z : m.probes) r.heads.push_back(SPHEADD(1, z + shift));
    return r;
  }
};

TEST_F(MovedConvergenceTest, ModelConvergesAtMapCoordinatesAsAtTheOrigin) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.name);
    const Run origin = solve(m, {0.0, 0.0});
    const Run moved = solve(m, {500000.0, 6000000.0});
    EXPECT_GE(origin.iterations, 1);
    EXPECT_TRUE(origin.stops.empty()) << origin.stops.front();
    EXPECT_TRUE(moved.stops.empty()) << moved.stops.front();
    EXPECT_EQ(moved.iterations, origin.iterations);
    ASSERT_EQ(moved.heads.size(), origin.heads.size());
    for (std::size_t i = 0; i < origin.heads.size(); ++i)
      EXPECT_NEAR(moved.heads[i], origin.heads[i], 1e-3) << "at probe " << i;
  }
}

// Two layers, both reference heads H, a leaky area element between them under layer 1, whose
// top stands far above its water table, and a resistance area element of head H in layer 1.
struct StillBed {
  double saturated, perm, resistance;
};

std::string stillBed(const StillBed& b, const Place& at) {
  const double H = 3.0;
  return "AQUI\nLAYE 1\nPERM " + num(b.perm) + "\nTHIC 20\nBASE " + num(H - b.saturated) +
         "\nLAYE 2\nPERM 10\nTHIC 10\nBASE -25\nLAYE 1\nRETU\nREFE\n" +
         at(12862.1963, 7717.3178) + " " + num(H) + "\nRETU\nLAYE 2\nREFE\n" +
         at(-12862.1963, 7717.3178) + " " + num(H) + "\nRETU\nLAYE 1\nAREL\nLEAK\n" +
         at(1187.0598, 126.0755) + "\n" + at(581.9955, 2319.3442) + "\n" +
         at(-1327.949, 927.1724) + "\n" + at(-1903.8831, -1642.2294) + "\n" +
         num(b.resistance) + "\nRETU\nAREL\nRESI\n" + at(-531, -531) + "\n" + at(-369, -531) +
         "\n" + at(-369, -369) + "\n" + at(-531, -369) + "\n171 " + num(H) + "\nRETU\nSOLV\n";
}

TEST_F(MovedConvergenceTest, ThinUnconfinedLayerOverALeakyBedKeepsItsStillHeads) {
  const StillBed kBeds[] = {
      {3.0, 10, 500440.6}, {3.0, 10, 440.6}, {2.0, 8, 1000}, {2.8, 25, 272}, {6.8, 8, 1000},
  };
  const std::vector<cdouble> probes = {{1187.0598, 126.0755}, {-200, 120}, {-450, -450}, {-3000, 0}};
  for (const StillBed& b : kBeds)
    for (const cdouble shift : {cdouble(0.0, 0.0), cdouble(500000.0, 6000000.0)}) {
      SCOPED_TRACE("saturated " + num(b.saturated) + ", PERM " + num(b.perm) + ", c " +
                   num(b.resistance) + (shift == 0.0 ? ", origin" : ", map"));
      TearDown();
      SetUp();
      runMain(split(stillBed(b, [shift](double x, double y) {
        return num(x + shift.real()) + " " + num(y + shift.imag());
      })));
      for (const std::string& l : lines())
        EXPECT_TRUE(l.rfind("+++MAXIMUM", 0) != 0 && l.rfind("+++ITERATION STOPPED", 0) != 0) << l;
      for (const cdouble& z : probes)
        for (int L = 1; L <= 2; ++L)
          EXPECT_NEAR(SPHEADD(L, z + shift), 3.0, 1e-5) << "layer " << L << " at " << z;
    }
}

// Solved again once the well that drew the heads down is gone: nothing flows, and the passes
// start from the drawn-down heads, so the leakage and its misfit shrink together; measured
// against the least leakage the heads tell from none, the third pass meets the accuracy.
TEST_F(MovedConvergenceTest, StillModelAfterAPumpedOneConvergesWithinASolve) {
  runMain(split(
      "AQUI\nLAYE 1\nPERM 10\nTHIC 20\nBASE 0\nLAYE 2\nPERM 10\nTHIC 10\nBASE -25\nLAYE 1\n"
      "RETU\nREFE\n12862.1963 7717.3178 3\nRETU\nLAYE 2\nREFE\n-12862.1963 7717.3178 3\nRETU\n"
      "LAYE 1\nAREL\nLEAK\n1187.0598 126.0755\n581.9955 2319.3442\n-1327.949 927.1724\n"
      "-1903.8831 -1642.2294\n1000\nRETU\nWELL\nGIVE\n-200 500 200 0.3\nRETU\nSOLV\n"));
  ASSERT_LT(SPHEADD(1, {-200, 520}), 2.9);
  host().clearOutput();
  runMain(split("WELL\nRESE\nY\nRETU\nSOLV\n"));
  EXPECT_EQ(console().find("MAXIMUM ITERATIONS"), std::string::npos) << console();
  for (int L = 1; L <= 2; ++L) EXPECT_NEAR(SPHEADD(L, {-200, 520}), 3.0, 1e-4) << "layer " << L;
}

}  // namespace
