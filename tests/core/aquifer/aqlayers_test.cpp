// Property polygons in several layers: one outline in every layer (one key, or two keys with the
// same nodes) gets the automatic doublets of each layer, and where no aquitard joins the layers
// each layer's heads are those of the same layer alone. A doublet typed on the ends of one in
// another layer is stored; in its own layer it is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/elements/doublets.h"
#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// One layer of a model: its base (k 10, thickness 10 outside the polygon), the key of the square
// (0, 0)-(100, 100) that holds its polygon, the conductivity inside and the uniform flow in it.
struct Layer {
  const char* base;
  const char* key;
  const char* perm;
  const char* flow;  // UNIF line, or none
};

// The square's nodes under two keys: B runs from another node, the other way round.
const std::vector<std::string> kSquareA = {"POLY", "INPUT A", "0 0", "100 0", "100 100", "0 100",
                                           "RETU"};
const std::vector<std::string> kSquareB = {"POLY", "INPUT B", "100 0", "0 0", "0 100", "100 100",
                                           "RETU"};

void add(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The model of these layers, the first on top; every layer has the reference head 20 at
// (1000, 0), and no aquitard joins them.
std::vector<std::string> model(const std::vector<Layer>& layers) {
  std::vector<std::string> lines = kSquareA;
  for (const Layer& l : layers)
    if (std::string(l.key) == "B") {
      add(lines, kSquareB);
      break;
    }
  lines.push_back("AQUI");
  for (int j = static_cast<int>(layers.size()); j >= 1; --j)
    add(lines, {"LAYE " + std::to_string(j), "PERM 10", "THIC 10",
                std::string("BASE ") + layers[static_cast<std::size_t>(j - 1)].base});
  for (std::size_t j = 0; j < layers.size(); ++j)
    add(lines, {"LAYE " + std::to_string(j + 1), std::string("POLY ") + layers[j].key,
                std::string("PERM 50 50 ") + layers[j].perm});
  add(lines, {"RETU", "REFE", "LAYE 1"});
  for (std::size_t j = 0; j < layers.size(); ++j) lines.push_back("1000 0 20");
  add(lines, {"RETU", "GIVE"});
  for (std::size_t j = 0; j < layers.size(); ++j)
    if (layers[j].flow != nullptr) add(lines, {"LAYE " + std::to_string(j + 1), layers[j].flow});
  add(lines, {"RETU", "SOLV"});
  return lines;
}

// Points round and inside the square: either side of each side, near and on its corners,
// inside and outside.
std::vector<cdouble> probes() {
  std::vector<cdouble> z = {{50, 50}, {150, 50}, {-60, 130}, {30, 70}, {100.01, 100.01}};
  for (const double t : {0.1, 50.0, 77.7, 99.9})
    for (const double d : {-0.01, 0.01}) {
      z.push_back({t, d});
      z.push_back({100 + d, t});
      z.push_back({t, 100 + d});
      z.push_back({d, t});
    }
  return z;
}

class AqLayersTest : public CoreTest {};

}  // namespace

TEST_F(AqLayersTest, OneOutlineInEveryLayerHasDoubletsAndTheHeadsOfThatLayerAlone) {
  struct Case {
    const char* name;
    std::vector<Layer> layers;
  };
  const Case cases[] = {
      // The square of k 50 in both layers, the flow in the lower one only.
      {"two layers", {{"0", "A", "50", nullptr}, {"-30", "A", "50", "UNIF 1 0"}}},
      {"three layers, the lowest outline under another key",
       {{"0", "A", "50", "UNIF 1 0"}, {"-30", "A", "5", "UNIF 0.5 90"},
        {"-60", "B", "30", "UNIF 1 45"}}},
  };
  const std::vector<cdouble> points = probes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.layers.size());
    resetCoreForTest();
    runMain(model(c.layers));
    std::vector<int> doublets(static_cast<std::size_t>(n) + 1);
    std::vector<std::vector<double>> heads(static_cast<std::size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) {
      doublets[static_cast<std::size_t>(j)] = DBDATA.NDBLAYER[j];
      ASSERT_GT(DBDATA.NDBLAYER[j], 0) << "layer " << j;
      for (const cdouble& z : points) heads[static_cast<std::size_t>(j)].push_back(SPHEADD(j, z));
    }
    for (int j = 1; j <= n; ++j) {
      SCOPED_TRACE("layer " + std::to_string(j));
      Layer alone = c.layers[static_cast<std::size_t>(j - 1)];
      resetCoreForTest();
      runMain(model({alone}));
      ASSERT_GT(DBDATA.NDB, 0);
      EXPECT_EQ(doublets[static_cast<std::size_t>(j)], DBDATA.NDB);
      for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_NEAR(heads[static_cast<std::size_t>(j)][k], SPHEADD(1, points[k]), 1e-6)
            << "at " << points[k];
    }
  }
}

// DOUB: the ends of a doublet of layer 1, either way round, are no new doublet there, and are
// one in layer 2.
TEST_F(AqLayersTest, DoubletOnTheEndsOfOneInAnotherLayerIsStored) {
  runMain({"AQUI", "LAYE 2", "PERM 10", "THIC 10", "BASE -30", "LAYE 1", "PERM 10", "THIC 10",
           "BASE 0", "AUTO OFF", "RETU", "DOUB", "LAYE 1", "ELEM", "0 0", "100 0", "100 0", "0 0",
           "LAYE 2", "ELEM", "100 0", "0 0", "0 0", "100 0", "RETU", "STOP"});
  ASSERT_EQ(DBDATA.NDB, 2);
  EXPECT_EQ(DBDATA.DBLAYER[1], 1);
  EXPECT_EQ(DBDATA.DBLAYER[2], 2);
  EXPECT_EQ(DBDATA.DBZ1[2], cdouble(100, 0));
}
