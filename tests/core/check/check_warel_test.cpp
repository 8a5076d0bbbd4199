#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "core/warel/testhooks.h"
#include "support/core_fixture.h"

namespace {

// The numbers after the title on each console line that starts with it.
std::vector<std::vector<double>> valuesOf(const std::string& text, const std::string& title) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(title, 0) != 0) continue;
    std::istringstream fields(line.substr(title.size()));
    std::vector<double> row;
    for (double v; fields >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// |analytic - quotient| of a "CW,CDER" line: real and imaginary parts of both.
double gap(const std::vector<double>& row) {
  return std::abs(std::complex<double>(row[0] - row[2], row[1] - row[3]));
}

}  // namespace

class CheckWarelTest : public CoreTest {};

// The derivative test at a point off the sides and the well: halving the step halves the gap
// between the analytic derivatives and the forward quotients of the side kernel, the regular
// polynomial and the side potential.
TEST_F(CheckWarelTest, DerivativeTestConvergesLinearly) {
  // The module refuses Bessel wells (two corners enclose no area): the well is stored directly.
  runMain({"ware", "manu", "lamb 100", "boun", "-50 0", "50 0", "retu", "retu"});
  core::wmStoreWellForTest(0.0, 10.0, 200.0f, 0.3f);
  runMain({"chec", "ware", "exac", "test -7 9 0.01", "test -7 9 0.005",
           "test -7 9 0.01 2", "test -7 9 0.005 2", "retu", "retu", "retu", "stop"});
  const auto cw = valuesOf(console(), "CW,CDER ");
  const auto dd = valuesOf(console(), "DD,DDER ");
  ASSERT_EQ(cw.size(), 16u);
  ASSERT_EQ(dd.size(), 4u);
  for (int run = 0; run < 2; ++run) {
    for (int line = 1; line <= 3; ++line) {
      SCOPED_TRACE(testing::Message() << "side " << run + 1 << " line " << line + 1);
      const double coarse = gap(cw[8 * run + line]), fine = gap(cw[8 * run + 4 + line]);
      ASSERT_GT(coarse, 0.0);
      EXPECT_NEAR(fine / coarse, 0.5, 0.05);
    }
    // Off a two-corner boundary the area term is absent: both columns are 0.
    EXPECT_EQ(dd[2 * run], (std::vector<double>{0.0, 0.0}));
  }
}
