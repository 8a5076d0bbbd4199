#include "gui/util/FloatCompare.h"

#include <cstdio>
#include <string>

namespace aem {

namespace {
// The value printed with the given format; snprintf under the C locale, which the program
// never changes.
template <class T>
std::string printed(const char* format, T value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, static_cast<double>(value));
  return buf;
}
}  // namespace

bool AreFloatsEqual(float a, float b) { return printed("%.5le", a) == printed("%.5le", b); }
bool AreDoublesNearlyEqual(double a, double b) {
  return printed("%.5le", a) == printed("%.5le", b);
}
bool AreDoublesEqual(double a, double b) { return printed("%.15le", a) == printed("%.15le", b); }
bool ArePointsNearlyEqual(const std::complex<double>& p, const std::complex<double>& q) {
  return AreDoublesNearlyEqual(p.real(), q.real()) && AreDoublesNearlyEqual(p.imag(), q.imag());
}
bool ArePointsEqual(const std::complex<double>& p, const std::complex<double>& q) {
  return AreDoublesEqual(p.real(), q.real()) && AreDoublesEqual(p.imag(), q.imag());
}

}  // namespace aem
