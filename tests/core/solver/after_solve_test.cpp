// What follows a solve keeps its heads: leaving the AQUIFER module, which makes the automatic
// doublets along the property polygons again, and a ZSOL refused for its parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "solver_fixture.h"

using namespace core;

namespace {

// A polygon of its own permeability with automatic doublets, a well inside and one outside.
std::vector<std::string> model(const std::string& perm) {
  return {"AQUI",  "AUTO ON", "RETU",        "POLY",          "INPUT P",   "-100 -100",
          "100 -100", "100 100", "-100 100",  "RETU",          "AQUI",      "POLY P",
          "PERM 0 0 " + perm,  "RETU",       "WELL",          "GIVE",      "0 20 100 0.3",
          "300 0 50 0.3",      "HEAD",       "-250 150 18 0.3", "RETU",    "SOLV"};
}

class AfterSolveTest : public SolverTest {
 protected:
  // Heads inside the polygon, at a vertex, on a side and outside it.
  static std::vector<double> heads() {
    std::vector<double> h;
    for (const cdouble z : {cdouble(0, 0), cdouble(50, -30), cdouble(100, 100), cdouble(0, -100),
                            cdouble(300, 5), cdouble(-400, -300)})
      h.push_back(SPHEADD(1, z));
    return h;
  }
  // The heads of the model of permeability perm solved once, from a reset core.
  std::vector<double> solvedOnce(const std::string& perm) {
    TearDown();
    SetUp();
    runMain(model(perm));
    EXPECT_FALSE(hasLine("+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++"));
    return heads();
  }
};

TEST_F(AfterSolveTest, CommandsAfterASolveLeaveItsHeads) {
  struct Case {
    const char* what;
    std::vector<std::string> after;
    const char* perm;  // of the model solved once that gives the heads
  };
  const Case cases[] = {
      {"AQUIFER entered and left", {"AQUI", "RETU"}, "50"},
      {"AQUIFER left twice", {"AQUI", "RETU", "AQUI", "LAYE 1", "RETU"}, "50"},
      {"a permeability typed again and solved", {"AQUI", "POLY P", "PERM 0 0 20", "RETU", "SOLV"},
       "20"},
      {"ZSOL with an illegal maximum", {"ZSOL 0.05 3O"}, "50"},
      {"ZSOL with an illegal accuracy, then AQUIFER left", {"ZSOL X", "AQUI", "RETU"}, "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> expected = solvedOnce(c.perm);
    TearDown();
    SetUp();
    runMain(model("50"));
    runMain(c.after);
    const std::vector<double> h = heads();
    for (std::size_t k = 0; k < h.size(); ++k) EXPECT_NEAR(h[k], expected[k], 1e-9) << k;
  }
}

}  // namespace
