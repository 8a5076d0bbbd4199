#include "core/shell/printkey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace core;

namespace {

std::string printed(double x) {
  char t[64];
  std::snprintf(t, sizeof t, "%.15le", x);
  return t;
}

// The key read from the printed text: sign, the 16 digits, the exponent.
PrintKey keyOfText(double x) {
  const std::string t = printed(x);
  PrintKey k;
  std::size_t i = 0;
  if (t[0] == '-') {
    k.kind = 1;
    i = 1;
  }
  if (t[i] == 'i') return {0, 0, k.kind | 2u};
  if (t[i] == 'n') return {0, 0, k.kind | 4u};
  for (; t[i] != 'e'; ++i)
    if (t[i] != '.') k.digits = k.digits * 10 + static_cast<unsigned>(t[i] - '0');
  k.exponent = std::stoi(t.substr(i + 1));
  return k;
}

}  // namespace

// The key is the printed form: for every value it equals the key read from the text, so two
// values have equal keys exactly when they print alike.
TEST(PrintKey, IsThePrintedForm) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {
      0.0, -0.0, 1.0, -1.0, 0.1, 0.3, 10.0, 100.0, 1e15, 1e16, 1e-6, 1e-7, 1e36, 1e37, 1e300,
      -2.5, 5e-324, 2.2250738585072014e-308, std::numeric_limits<double>::max(), inf, -inf,
      std::nan(""), -std::nan(""),
      // Ties at the 16th digit round to the even digit.
      1000000000000000.5, 1000000000000001.5, 2000000000000000.5, 4503599627370495.5,
      // Rounding up to the next power of ten.
      9.9999999999999995e2, 9.99999999999999999e-3, 99999999999999995.0, 9.9999999999999992e35};
  for (int e = -8; e <= 38; ++e) {  // powers of ten and their neighbours
    const double p = std::pow(10.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e308), 5 * p, 0.5 * p})
      values.push_back(v);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-9.0, 38.0), sign(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::copysign(std::pow(10.0, exponent(random)), sign(random));
    values.push_back(v);
    values.push_back(std::nextafter(v, 0.0));
    // Coordinates of drawn models: a few decimals.
    values.push_back(std::round(v * 1000.0) / 1000.0);
  }
  for (double v : values) ASSERT_EQ(printKey(v), keyOfText(v)) << printed(v);
  // Neighbours that print alike share the key; a different 16th digit does not.
  EXPECT_EQ(printKey(0.1), printKey(std::nextafter(0.1, 1.0)));
  EXPECT_NE(printKey(0.1), printKey(0.1 + 1e-15));
  EXPECT_NE(printKey(0.0), printKey(-0.0));
  EXPECT_EQ(printKey(std::nan("")), printKey(std::nan("1")));
}
