// Fixture of the superposition tests: the fatal stop caught as an exception and helpers for
// property polygons and near-equality of complex values.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "support/core_fixture.h"

class SpTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }

  // Keyed polygon of the rectangle (x0, y0)-(x1, y1); its number.
  int rect(double x0, double y0, double x1, double y1, const std::string& key) {
    const core::cdouble nodes[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(nodes, 4, codes.data(), static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }
};

template <class T>
::testing::AssertionResult Near(const std::complex<T>& a, const std::complex<T>& b, double tol) {
  if (std::abs(std::complex<double>(a) - std::complex<double>(b)) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " by more than " << tol;
}
