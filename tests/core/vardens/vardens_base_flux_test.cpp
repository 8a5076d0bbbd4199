// The lowest layer's base carries its flux like every other layer's: the specific discharge,
// the leakage and the tracer's velocity at the base of layer 6 against the same element on the
// base of layer 5.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/trace/trvelocity.h"
#include "core/vardens/vardens.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

class VdBaseFluxTest : public CoreTest {
 protected:
  void run(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) host().script.push_back(l);
    runMain({"stop"});
  }
};

// Six layers 10 thick, bases 0, -20, ..., -100, with a given area element of 0.001 on the base
// of layer L.
std::vector<std::string> baseElementModel(int L) {
  std::vector<std::string> lines = {"aqui"};
  for (int k = 1; k <= 6; ++k)
    for (const std::string& l : {"laye " + std::to_string(k), std::string("perm 10"),
                                 std::string("thic 10"), "base " + std::to_string(-20 * (k - 1))})
      lines.push_back(l);
  lines.insert(lines.end(), {"laye 1", "retu", "refe"});
  for (int k = 1; k <= 6; ++k) lines.push_back("1000 0 " + std::to_string(30 - 20 * k));
  lines.insert(lines.end(), {"retu", "arel", "laye " + std::to_string(L), "bott", "give",
                             "-50 -50 50 -50 50 50 -50 50 0.001", "retu", "solv"});
  return lines;
}

struct BaseFlux {
  double qz = 0.0, leak = 0.0;
  float traced = 0.0f;
};

BaseFlux baseFlux(int L) {
  const double base = -20.0 * (L - 1);
  BaseFlux f;
  double qx = 0.0, qy = 0.0;
  VDDISCH3D(L, 10.0, 10.0, base, qx, qy, f.qz);
  f.leak = SPLEAKD(L, L + 1, {10.0, 10.0}, 0.0);
  float tx = 0.0f, ty = 0.0f;
  TRFLUX(10.0f, 10.0f, static_cast<float>(base) + 0.01f, tx, ty, f.traced);
  return f;
}

TEST_F(VdBaseFluxTest, LowestLayerKeepsItsBaseFlux) {
  run(baseElementModel(5));
  const BaseFlux five = baseFlux(5);
  ASSERT_GT(std::fabs(five.qz), 9e-4);
  TearDown();  // a fresh core for the second model
  SetUp();
  run(baseElementModel(6));
  const BaseFlux six = baseFlux(6);
  EXPECT_NEAR(six.qz, five.qz, 1e-9);
  EXPECT_NEAR(six.leak, five.leak, 1e-9);
  EXPECT_NEAR(six.traced, five.traced, 1e-6f);
  EXPECT_GT(std::fabs(six.traced), 9e-4f);
}

}  // namespace
