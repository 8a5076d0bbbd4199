// Every family's block at map coordinates, with long labels and values that need many digits:
// saved as the window saves a project, read by a new core and store without a refused line, the
// same heads, and saved again to the same file.
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "gui/store/ArrayContainer.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

struct Case {
  const char* family;
  std::string block;
};

class ProjectRoundTripTest : public PolygonTest, public ::testing::WithParamInterface<Case> {
 protected:
  void TearDown() override {
    app().store = &fresh_;
    while (fresh_.PolygonCount() > 0) fresh_.DeletePolygon(fresh_.PolygonAt(0));
    app().store = &store_;
    PolygonTest::TearDown();
  }

  // The commands run by the core from a file; its error lines.
  std::vector<std::string> run(const std::string& name, const std::string& commands) {
    writeFile(dir_ / name, commands + "switch\n  end\n");
    const std::size_t from = logFrom(0).size();
    console_.LoadFileIntoORVIK((dir_ / name).string());
    return errorLines(from);
  }

  std::string save(const std::string& name) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(app().store->Save(path)) << name;
    return readFile(path);
  }

  ArrayContainer_c fresh_;
};

// A one-layer aquifer and its reference point east of the elements.
const std::string kAquifer =
    "aqui\nperm 10.123456\nthic 20\nbase 0\nretu\nrefe\n4513345.5 5423456.25 20.5\nretu\n";

const std::vector<std::complex<double>> kPoints = {
    {4512700.25, 5423300.5}, {4512800.5, 5423250.75}, {4512900.125, 5423400.5}, {4513100.0, 5423200.0}};

const Case kCases[] = {
    {"given well", "well\ngiven\n4512745.123 5423356.456 1234.5677 5.3000001 [RIVER_SECTION_]\nretu\n"},
    {"head well", "well\nhead\n4512745.125 5423356.375 17.123456789 5.2500001 [HEAD_WELL_LONG_]\nretu\n"},
    {"head line-sink",
     "linesink\nhead\n4512745.5 5423256.5 4512845.75 5423356.25 18.123456789 [RIVER_SECTION_]\nretu\n"},
    {"resistance line-sink",
     "linesink\nresi\n4512745.5 5423256.5 4512845.75 5423356.25 2.5000001 18.123457 4.75 "
     "[RIVER_SECT]\nretu\n"},
    {"crack at nine control points",
     "droot\ncont 9\ncrac\n-4512745.5 -5423256.5 -4512845.5 -5423356.5 1234.5677 0.25 0.3 "
     "[RIVER_SECTION_]\nretu\n"},
    // Typed in 80 columns (".25", not "0.25") among the points, in a flow it bends: the heads
    // show it kept.
    {"crack typed in 80 columns in a uniform flow",
     "given\nunif 0.01 30\nretu\ndroot\ncont 9\ncrac\n"
     "4512745.5 5423256.5 4512845.5 5423356.5 1234.5677 .2578125 .312 [RIVER_SECTION_]\nretu\n"},
    {"canal", "droot\ncanal\n4512745.5 5423256.5 4512845.75 5423356.25 12.345678 3.2500001 [RIVER_SECTION_]\nretu\n"},
    {"area element",
     "arel\ngiven\n4512745.5 5423256.5\n4512845.75 5423256.5\n4512845.75 5423356.25\n"
     "4512745.5 5423356.25\n0.00012345678\nretu\n"},
    {"polygon of its own permeability",
     "poly\ninput LAKE_SECTION_N\n4512745.5 5423256.5\n4512845.75 5423256.5\n4512845.75 5423356.25\n"
     "4512745.5 5423356.25\nretu\naqui\npoly LAKE_SECTION_N\nperm 4512795.5 5423300.5 31.234567\nretu\n"},
    {"rain and uniform flow",
     "given\nrain 1.2345678e-4 4512795.5 5423300.5 500.25 250.125 0\nunif 0.0123456789 33.333333\nretu\n"},
};

TEST_P(ProjectRoundTripTest, ReadsBackWhole) {
  const Case& c = GetParam();
  restartCore(store_);
  ASSERT_EQ(run("model.dat", kAquifer + c.block), std::vector<std::string>{});
  store_.FromORVIK();
  ASSERT_EQ(run("solve.dat", "solv\n"), std::vector<std::string>{});
  std::vector<double> heads;
  for (const auto& z : kPoints) heads.push_back(core::SPHEADD(1, z));
  const std::string first = save("first.dat");
  std::istringstream lines(first);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;

  restartCore(fresh_);
  const std::size_t from = logFrom(0).size();
  console_.LoadFileIntoORVIK((dir_ / "first.dat").string());
  EXPECT_EQ(errorLines(from), std::vector<std::string>{});
  fresh_.FromORVIK();
  EXPECT_EQ(run("solve.dat", "solv\n"), std::vector<std::string>{});
  for (std::size_t k = 0; k < kPoints.size(); ++k)
    EXPECT_NEAR(core::SPHEADD(1, kPoints[k]), heads[k], 1e-9) << kPoints[k];
  EXPECT_EQ(save("second.dat"), first);
}

INSTANTIATE_TEST_SUITE_P(Families, ProjectRoundTripTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return paramName(info.param.family); });

}  // namespace
