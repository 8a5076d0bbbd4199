// A law's residual over an area as the head change it makes: the cells' system solved as
// written, and a disc of one residual against the closed form.
#include "core/solver/lawheads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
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

// The system elimination's vector loops against one row at a time, bit for bit: counts that are
// and are not whole numbers of vectors (and odd, the last pivot alone), leakage factors over
// six decades (rows swapped late), and cells that do not leak (columns of zeros, rows that skip
// a pivot row).
TEST(LawHeadsTest, GivesTheBitsOfOneRowAtATime) {
  // e by Gaussian elimination with partial pivoting, one row and one element at a time.
  const auto byRows = [](const std::vector<LawCell>& cells, const cdouble& zref) {
    const std::size_t n = cells.size();
    std::vector<double> K(n * n), e(n, 0.0), w(n), far(n);
    for (std::size_t j = 0; j < n; ++j) {
      const LawCell& c = cells[j];
      w[j] = c.area / std::max(c.v.lambda2, 1e-6 * c.area) / (2.0 * std::numbers::pi);
      far[j] = std::log(std::max(std::abs(zref - c.z), std::sqrt(c.area)));
    }
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) {
        const double dx = cells[i].z.real() - cells[j].z.real();
        const double dy = cells[i].z.imag() - cells[j].z.imag();
        const double g = i == j ? 0.5 * std::log(cells[j].area) - 1.0611974
                                : 0.5 * std::log(dx * dx + dy * dy);
        const double kij = w[j] * (g - far[j]);
        e[i] += kij * cells[j].v.rho;
        K[i * n + j] = (i == j ? 1.0 : 0.0) - kij;
      }
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t pivot = k;
      for (std::size_t i = k + 1; i < n; ++i)
        if (std::fabs(K[i * n + k]) > std::fabs(K[pivot * n + k])) pivot = i;
      if (!(std::fabs(K[pivot * n + k]) > 0.0)) return std::vector<double>{};
      for (std::size_t j = 0; j < n; ++j) std::swap(K[k * n + j], K[pivot * n + j]);
      std::swap(e[k], e[pivot]);
      for (std::size_t i = k + 1; i < n; ++i) {
        const double f = K[i * n + k] / K[k * n + k];
        if (f == 0.0) continue;
        e[i] -= f * e[k];
        for (std::size_t j = k + 1; j < n; ++j) K[i * n + j] -= f * K[k * n + j];
      }
    }
    for (std::size_t k = n; k-- > 0;) {
      for (std::size_t j = k + 1; j < n; ++j) e[k] -= K[k * n + j] * e[j];
      e[k] /= K[k * n + k];
    }
    return e;
  };
  struct Case {
    int n;
    int dry;  // every dry-th cell does not leak (0: all leak)
  };
  for (const auto& [n, dry] : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{8, 0}, Case{13, 0},
                               Case{64, 0}, Case{71, 0}, Case{70, 2}, Case{45, 3}, Case{33, 5}}) {
    SCOPED_TRACE(testing::Message() << n << " cells, dry " << dry);
    std::vector<LawCell> cells;
    for (int k = 0; k < n; ++k) {
      const cdouble z(60.0 * std::cos(2.1 * k) + 1.7 * k, 45.0 * std::sin(0.37 * k * k));
      const double lambda2 =
          dry && k % dry == 1 ? HUGE_VAL : std::pow(10.0, 1.0 + (k * 7) % 13 / 2.0);
      cells.push_back({z, 15.0 + 11.0 * (k % 7), {std::sin(1.1 * k) + 0.3, lambda2}});
    }
    const cdouble zref(1500.0, 700.0);
    const std::vector<double> expected = byRows(cells, zref), e = lawHeads(cells, zref);
    ASSERT_EQ(e.size(), expected.size());
    ASSERT_EQ(e.size(), cells.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(e[i]), std::bit_cast<std::uint64_t>(expected[i]))
          << "cell " << i << ": " << e[i] << " against " << expected[i];
    }
  }
}
