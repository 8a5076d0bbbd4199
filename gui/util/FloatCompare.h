// Equality of numbers and points by their printed form.
#pragma once

#include <complex>

namespace aem {

// Equal when both values print the same: "%.5le" (nearly) or "%.15le", C locale. 0.0 and -0.0
// differ under both.
bool AreFloatsEqual(float a, float b);
bool AreDoublesNearlyEqual(double a, double b);
bool AreDoublesEqual(double a, double b);
bool ArePointsNearlyEqual(const std::complex<double>& p, const std::complex<double>& q);
bool ArePointsEqual(const std::complex<double>& p, const std::complex<double>& q);

}  // namespace aem
