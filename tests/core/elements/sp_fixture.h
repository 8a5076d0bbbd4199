// Fixture of the superposition tests: the fatal stop caught as an exception and helpers for
// property polygons and near-equality of complex values.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aq_fixture.h"

// Polygons and the caught fatal stop come from the aquifer tests' fixture.
class SpTest : public AqTest {};

template <class T>
::testing::AssertionResult Near(const std::complex<T>& a, const std::complex<T>& b, double tol) {
  if (std::abs(std::complex<double>(a) - std::complex<double>(b)) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " by more than " << tol;
}
