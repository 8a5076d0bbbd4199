// A law's residual over an area as the head change it makes: the cells' system solved as
// written, and a disc of one residual against the closed form.
#include "core/solver/lawheads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace core;

namespace {

// The cells of an n x n lattice over [-a, a]^2 whose centres lie within radius a.
std::vector<LawCell> disc(double a, int n, double rho, double lambda2) {
  std::vector<LawCell> cells;
  const double h = 2.0 * a / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const cdouble z(-a + (i + 0.5) * h, -a + (j + 0.5) * h);
      if (std::abs(z) < a) cells.push_back({z, h * h, {rho, lambda2}});
    }
  return cells;
}

}  // namespace

// Over a disc of radius a with one residual rho and leakage factor lambda, e is
// -rho + C I0(r / lambda) inside and (Q / 2 pi) ln(r / R) beyond (0 at the reference R away),
// continuous with its slope at a: C = rho / (I0(x) - x I1(x) ln(a / R)), x = a / lambda.
TEST(LawHeadsTest, DiscOfOneResidualGivesTheClosedForm) {
  const double a = 100.0, rho = 0.7, R = 5000.0;
  for (const double lambda2 : {400.0, 20000.0}) {
    SCOPED_TRACE(lambda2);
    const std::vector<LawCell> cells = disc(a, 24, rho, lambda2);
    const std::vector<double> e = lawHeads(cells, cdouble(R, 0.0));
    ASSERT_EQ(e.size(), cells.size());
    const double lambda = std::sqrt(lambda2), x = a / lambda;
    const double C =
        rho / (std::cyl_bessel_i(0.0, x) - x * std::cyl_bessel_i(1.0, x) * std::log(a / R));
    double worst = 0.0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const double exact = -rho + C * std::cyl_bessel_i(0.0, std::abs(cells[i].z) / lambda);
      worst = std::max(worst, std::fabs(e[i] - exact));
    }
    EXPECT_LT(worst, 0.02 * rho);
  }
}

// Cells of residuals, areas and leakage factors that differ (rows swapped by the pivoting, an
// odd count): e meets e_i = sum_j G_ij (rho_j + e_j) a_j / lambda_j^2 to rounding.
TEST(LawHeadsTest, SolvesTheCellsSystemAsWritten) {
  std::vector<LawCell> cells;
  for (int k = 0; k < 37; ++k) {
    const cdouble z(40.0 * std::cos(1.3 * k) + 3.0 * k, 25.0 * std::sin(0.7 * k * k));
    cells.push_back({z, 20.0 + 7.0 * (k % 5), {std::sin(0.9 * k), 30.0 + 400.0 * (k % 3)}});
  }
  const cdouble zref(900.0, -300.0);
  const std::vector<double> e = lawHeads(cells, zref);
  ASSERT_EQ(e.size(), cells.size());
  double largest = 0.0, worst = 0.0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    double sum = 0.0;
    for (std::size_t j = 0; j < cells.size(); ++j) {
      const LawCell& c = cells[j];
      const double g = i == j ? 0.5 * std::log(c.area) - 1.0611974
                              : std::log(std::abs(cells[i].z - c.z));
      const double G = (g - std::log(std::abs(zref - c.z))) / (2.0 * std::numbers::pi);
      sum += G * (c.v.rho + e[j]) * c.area / c.v.lambda2;
    }
    worst = std::max(worst, std::fabs(e[i] - sum));
    largest = std::max(largest, std::fabs(e[i]));
  }
  EXPECT_GT(largest, 0.1);
  EXPECT_LT(worst, 1e-10 * largest);
}
