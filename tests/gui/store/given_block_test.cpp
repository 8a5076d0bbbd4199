// The given-elements block of the project file, written from the core's ponds, rain and uniform
// flows, and read back by the core's GIVEN module.
#include <complex>
#include <filesystem>
#include <string>

#include "core/elements/given.h"
#include "gui/bridge/CoreRoutines.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

class GivenBlockTest : public PolygonTest {
 protected:
  void threeLayers() {
    startCore();
    COREaqputlayer(1, 0.0, 10.0, 10.0, 0.3, 1);
    COREaqputlayer(2, -20.0, 10.0, 10.0, 0.3, 1);
    COREaqputlayer(3, -40.0, 10.0, 10.0, 0.3, 1);
  }
  std::string block() {
    return written([this](std::FILE* file) { store_.SaveGiven(file); });
  }
};

TEST_F(GivenBlockTest, NothingWithoutRatesOrPondsEvenRatesThatCancel) {
  threeLayers();
  EXPECT_EQ(block(), "");
  // Uniform flows of opposite signs act in their own layers: both are kept.
  core::GVSETUNIFORM(1, 0.5f, 0.0f);
  core::GVSETUNIFORM(2, -0.5f, 0.0f);
  EXPECT_EQ(block(), "given\n  layer 1\n  uniflow 0.5 0\n  layer 2\n  uniflow -0.5 0\n return\n");
  // Rain that balances a uniform flow's number is kept too.
  core::GVSETUNIFORM(2, 0.0f, 0.0f);
  core::GVSETRAIN(-0.5f, core::cfloat(0.0f, 0.0f), 10.0f, 10.0f, 0.0f);
  EXPECT_EQ(block(),
            "given\n  layer 1\n  rain -0.5 0 0 10 10 0\n  layer 1\n  uniflow 0.5 0\n return\n");
}

TEST_F(GivenBlockTest, PondsAndRainUnderLayerOneUniformFlowPerLayer) {
  threeLayers();
  core::GVSETUNIFORM(2, 0.5f, 30.0f);
  EXPECT_EQ(block(), "given\n  layer 2\n  uniflow 0.5 30\n return\n");

  core::GVADDPOND(core::cfloat(100.0f, -50.0f), 25.0f, 0.002f);
  core::GVSETRAIN(1.234e-4f, core::cfloat(0.0f, 10.0f), 500.0f, 250.0f, 0.0f);
  EXPECT_EQ(block(),
            "given\n"
            "  layer 1\n  pond\n    100 -50 25 0.002\n"
            "  layer 1\n  rain 0.0001234 0 10 500 250 0\n"
            "  layer 2\n  uniflow 0.5 30\n"
            " return\n");
}

TEST_F(GivenBlockTest, BlockReadsBackIntoTheSameValues) {
  threeLayers();
  core::GVSETUNIFORM(3, 1.25f, -60.0f);
  core::GVADDPOND(core::cfloat(-3.5f, 7.0f), 12.0f, -0.01f);
  core::GVSETRAIN(2.5e-4f, core::cfloat(1.0f, 2.0f), 300.0f, 100.0f, 45.0f);
  const std::string text = block();

  core::GVRESET();
  const std::filesystem::path path = dir_ / "given.dat";
  writeFile(path, text + "switch\n  end\n");
  console_.LoadFileIntoORVIK(path.string());
  EXPECT_TRUE(app().messages.empty());
  EXPECT_EQ(block(), text);
}

}  // namespace
