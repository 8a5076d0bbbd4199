// Field formatter: golden strings are what gfortran writes for the same edit descriptor.
#include "core/shell/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/shell/number.h"

namespace {

struct LetterCase {
  double v;
  int w, d;
  char letter;
  const char* want;
};

struct RealCase {
  double v;
  int w, d;
  const char* want;
};

// 1PEw.d / 1PDw.d: rounding ties to even on the binary value, carries, three-digit exponents,
// denormals, negative zero and fields one character too narrow.
TEST(Format, ScaledExponentForm) {
  const LetterCase cases[] = {
      {123.4, 13, 5, 'E', "  1.23400E+02"},
      {-123.4, 13, 5, 'E', " -1.23400E+02"},
      {0.0, 13, 5, 'E', "  0.00000E+00"},
      {-0.0, 13, 5, 'E', " -0.00000E+00"},
      {9.999995, 13, 5, 'E', "  1.00000E+01"},
      {9.9999951, 13, 5, 'E', "  1.00000E+01"},
      {-9.9999951, 13, 5, 'E', " -1.00000E+01"},
      {0.5, 13, 5, 'E', "  5.00000E-01"},
      {250.0, 13, 5, 'E', "  2.50000E+02"},
      {-0.5, 13, 5, 'E', " -5.00000E-01"},
      {1e100, 13, 5, 'E', "  1.00000+100"},
      {-1e100, 13, 5, 'E', " -1.00000+100"},
      {1e-100, 13, 5, 'E', "  1.00000-100"},
      {1e99, 13, 5, 'E', "  1.00000E+99"},
      {9.999996e99, 13, 5, 'E', "  1.00000+100"},
      {1e-99, 13, 5, 'E', "  1.00000E-99"},
      {9.999996e-100, 13, 5, 'E', "  1.00000E-99"},
      {4.9e-324, 13, 5, 'E', "  4.94066-324"},
      {2.2250738585072014e-308, 13, 5, 'E', "  2.22507-308"},
      {1.7976931348623157e308, 13, 5, 'E', "  1.79769+308"},
      {0.125, 8, 1, 'E', " 1.2E-01"},
      {0.375, 8, 1, 'E', " 3.8E-01"},
      {0.25, 8, 1, 'E', " 2.5E-01"},
      {2.5, 6, 0, 'E', "2.E+00"},
      {3.5, 6, 0, 'E', "4.E+00"},
      {-123.4, 11, 5, 'E', "***********"},
      {-123.4, 12, 5, 'E', "-1.23400E+02"},
      {1e100, 10, 5, 'E', "**********"},
      {1e100, 11, 5, 'E', "1.00000+100"},
      {1.0, 5, 1, 'E', "*****"},
      {1234.5678, 23, 15, 'D', "  1.234567800000000D+03"},
      {-0.1, 23, 15, 'D', " -1.000000000000000D-01"},
      {1e-200, 23, 15, 'D', "  1.000000000000000-200"},
      {0.1, 23, 15, 'D', "  1.000000000000000D-01"},
      {-0.1, 22, 15, 'D', "-1.000000000000000D-01"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::fmtE(c.v, c.w, c.d, c.letter), c.want) << c.v << " w=" << c.w << " d=" << c.d;
}

// Ew.d / Dw.d: "0." before the digits; the 0 goes when the field is one short.
TEST(Format, PlainExponentForm) {
  const LetterCase cases[] = {
      {123.4, 13, 5, 'E', "  0.12340E+03"},
      {123.456, 13, 5, 'E', "  0.12346E+03"},
      {-0.1234, 10, 4, 'E', "-.1234E+00"},
      {-0.1234, 11, 4, 'E', "-0.1234E+00"},
      {-0.1234, 9, 4, 'E', "*********"},
      {0.1234, 10, 4, 'E', "0.1234E+00"},
      {0.0, 13, 5, 'E', "  0.00000E+00"},
      {-0.0, 13, 5, 'E', " -0.00000E+00"},
      {1e100, 13, 5, 'E', "  0.10000+101"},
      {9.9999996e99, 13, 5, 'E', "  0.10000+101"},
      {9.9999996e98, 13, 5, 'E', "  0.10000+100"},
      {1e-100, 13, 5, 'E', "  0.10000E-99"},
      {4.9e-324, 13, 5, 'E', "  0.49407-323"},
      {123.456, 14, 6, 'E', "  0.123456E+03"},
      {1.0, 14, 6, 'E', "  0.100000E+01"},
      {2.0, 14, 6, 'E', "  0.200000E+01"},
      {0.1, 23, 15, 'D', "  0.100000000000000D+00"},
      {-2.5e-300, 23, 15, 'D', " -0.250000000000000-299"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::fmtE0(c.v, c.w, c.d, c.letter), c.want) << c.v << " w=" << c.w << " d=" << c.d;
}

// Fw.d: optional leading zero, sign kept on values that round to zero, overflow after rounding.
TEST(Format, FixedForm) {
  const RealCase cases[] = {
      {-0.001, 5, 2, "-0.00"},
      {0.001, 5, 2, " 0.00"},
      {-0.0, 5, 2, "-0.00"},
      {0.5, 4, 2, "0.50"},
      {-0.5, 4, 2, "-.50"},
      {0.5, 3, 2, ".50"},
      {-0.5, 3, 2, "***"},
      {1.005, 5, 2, " 1.00"},
      {0.125, 5, 2, " 0.12"},
      {0.375, 5, 2, " 0.38"},
      {1234.5675, 10, 3, "  1234.568"},
      {2.5, 8, 0, "      2."},
      {3.5, 8, 0, "      4."},
      {-0.4, 8, 0, "     -0."},
      {-0.4, 3, 0, "-0."},
      {-0.4, 2, 0, "**"},
      {0.4, 2, 0, "0."},
      {0.4, 1, 0, "*"},
      {999.994, 5, 2, "*****"},
      {999.995, 6, 2, "******"},
      {999.995, 5, 2, "*****"},
      {-99.99, 5, 2, "*****"},
      {-0.0, 7, 3, " -0.000"},
      {1e-7, 12, 6, "    0.000000"},
      {-4e-7, 12, 6, "   -0.000000"},
      {1e20, 12, 3, "************"},
      {1e20, 30, 3, "     100000000000000000000.000"},
      {0.999995, 6, 5, ".99999"},
      {0.9999951, 6, 5, "******"},
      {3.141592653589793, 20, 10, "        3.1415926536"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::fmtF(c.v, c.w, c.d), c.want) << c.v << " w=" << c.w << " d=" << c.d;
}

// Gw.d: F with four trailing blanks inside [0.1, 10**d) after rounding, plain E outside;
// an F part that does not fit stars the whole field.
TEST(Format, GeneralForm) {
  const RealCase cases[] = {
      {123.456, 14, 6, "   123.456    "},
      {0.0, 14, 6, "   0.00000    "},
      {-0.0, 14, 6, "  -0.00000    "},
      {0.1, 14, 6, "  0.100000    "},
      {0.0999999, 14, 6, "  0.999999E-01"},
      {0.09999994, 14, 6, "  0.999999E-01"},
      {0.09999996, 14, 6, "  0.100000    "},
      {999999.4, 14, 6, "   999999.    "},
      {999999.5, 14, 6, "  0.100000E+07"},
      {1e7, 14, 6, "  0.100000E+08"},
      {1e-5, 14, 6, "  0.100000E-04"},
      {-0.5, 14, 6, " -0.500000    "},
      {123456.7, 14, 6, "   123457.    "},
      {3.14159265, 13, 5, "   3.1416    "},
      {-2.5e-11, 13, 5, " -0.25000E-10"},
      {1e100, 13, 5, "  0.10000+101"},
      {99.96, 10, 3, "  100.    "},
      {99.94, 10, 3, "  99.9    "},
      {0.9996, 10, 3, "  1.00    "},
      {-12.3, 8, 3, "********"},
      {-12.3, 7, 3, "*******"},
      {9.0, 6, 2, "******"},
      {0.0, 5, 1, "*****"},
      {5.0, 5, 1, "*****"},
      {5.0, 6, 1, "5.    "},
      {0.1, 23, 15, "  0.100000000000000    "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::fmtG(c.v, c.w, c.d), c.want) << c.v << " w=" << c.w << " d=" << c.d;
}

TEST(Format, NanAndInfinityDependOnWidth) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const RealCase cases[] = {
      {inf, 2, 1, "**"},         {-inf, 3, 1, "***"},       {inf, 3, 1, "Inf"},
      {-inf, 4, 1, "-Inf"},      {inf, 7, 1, "    Inf"},    {inf, 8, 1, "Infinity"},
      {-inf, 8, 1, "    -Inf"},  {-inf, 9, 1, "-Infinity"}, {inf, 13, 5, "     Infinity"},
      {nan, 2, 1, "**"},         {nan, 3, 1, "NaN"},        {-nan, 13, 5, "          NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::fmtE(c.v, c.w, c.d), c.want) << c.v << " w=" << c.w;
    EXPECT_EQ(core::fmtE0(c.v, c.w, c.d), c.want) << c.v << " w=" << c.w;
    EXPECT_EQ(core::fmtF(c.v, c.w, c.d), c.want) << c.v << " w=" << c.w;
    EXPECT_EQ(core::fmtG(c.v, c.w, c.d), c.want) << c.v << " w=" << c.w;
  }
}

TEST(Format, IntegerTextAndLogicalFields) {
  EXPECT_EQ(core::fmtI(-1234, 5), "-1234");
  EXPECT_EQ(core::fmtI(42, 4), "  42");
  EXPECT_EQ(core::fmtI(0, 1), "0");
  EXPECT_EQ(core::fmtI(1000, 3), "***");
  EXPECT_EQ(core::fmtI(-99, 3), "-99");
  EXPECT_EQ(core::fmtI(-100, 3), "***");
  EXPECT_EQ(core::fmtI(std::numeric_limits<std::int64_t>::min(), 20), "-9223372036854775808");
  EXPECT_EQ(core::fmtI(std::numeric_limits<std::int64_t>::min(), 19), std::string(19, '*'));

  EXPECT_EQ(core::fmtA("abcdef", 3), "abc");
  EXPECT_EQ(core::fmtA("abcdef", 6), "abcdef");
  EXPECT_EQ(core::fmtA("abc", 8), "     abc");
  EXPECT_EQ(core::fmtA("", 2), "  ");

  EXPECT_EQ(core::fmtL(true, 3), "  T");
  EXPECT_EQ(core::fmtL(false, 1), "F");
}

// Every field is exactly w characters, whatever the width and digit count, including widths
// far beyond the usual ones and the forms gfortran refuses (E and G with d = 0: asterisks).
TEST(Format, FieldsAreAlwaysExactlyWide) {
  const double values[] = {0.0, -0.0, 1.0, -123.456, 9.5, 1e-300, 5e-324, -1.7976931348623157e308};
  for (double v : values) {
    for (int w = 0; w <= 40; ++w) {
      for (int d = 0; d <= w + 1; ++d) {
        for (const std::string& s : {core::fmtE(v, w, d), core::fmtE0(v, w, d), core::fmtF(v, w, d),
                                     core::fmtG(v, w, d)}) {
          ASSERT_EQ(s.size(), static_cast<std::size_t>(w)) << v << " w=" << w << " d=" << d;
          ASSERT_EQ(s.find('\0'), std::string::npos) << v << " w=" << w << " d=" << d;
        }
      }
    }
    EXPECT_EQ(core::fmtF(v, 400, 50).size(), 400u);
    EXPECT_EQ(core::fmtE(v, 420, 400).size(), 420u);
  }
  EXPECT_EQ(core::fmtE0(1.0, 13, 0), std::string(13, '*'));
  EXPECT_EQ(core::fmtG(1.0, 13, 0), std::string(13, '*'));
  // A field wider than the stack scratch: the value's full 309 integer digits.
  char digits[400];
  const int n = std::snprintf(digits, sizeof digits, "%.3f", -1.7976931348623157e308);
  EXPECT_EQ(core::fmtF(-1.7976931348623157e308, 360, 3), std::string(360 - n, ' ') + digits);
}

// Project-line numbers: the shortest text that reads back to the same value of its own type.
TEST(ProjectNumbers, ShortestFormOfTheValuesOwnType) {
  const struct {
    double v;
    const char* want;
  } cases[] = {
      {100.0, "100"},      {0.3, "0.3"},           {1e-7, "1e-07"},
      {500000.0, "5e+05"}, {1161.638, "1161.638"}, {-0.0, "-0"},
      // the float 0.3 widened to double keeps every digit it has
      {0.30000001192092896, "0.30000001192092896"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::fmtShortest(c.v), c.want) << c.v;
  EXPECT_EQ(core::fmtShortest(0.3f), "0.3");
  EXPECT_EQ(core::fmtShortest(-1234.5f), "-1234.5");
}

TEST(ProjectNumbers, LongLinesFallBackToTenThenNineDigits) {
  int digits = -1;
  const std::string label = "[abcdefghijklmn]";
  EXPECT_EQ(core::fmtLine({"  well", 4512345.123456789, -7712345.987654321, 123.45678901234567,
                           0.30000000000000004, label},
                          digits),
            "  well 4512345.123 -7712345.988 123.456789 0.3 " + label);
  EXPECT_EQ(digits, 10);

  // Floats and short lines stay in shortest form; a line of exactly 80 columns is not long.
  EXPECT_EQ(core::fmtLine({"window", 0.0f, 0.0f, 100.0f, 50.0f}, digits), "window 0 0 100 50");
  EXPECT_EQ(digits, 0);
  const std::string pad(80 - 10, 'x');
  EXPECT_EQ(core::fmtLine({pad, 0.125, 0.5}, digits).size(), 80u);
  EXPECT_EQ(digits, 0);

  // Ten digits still too long: nine; nine too long: returned at nine as it is.
  const double v = 1.2345678912345;
  const std::string text45(45, 't');
  EXPECT_EQ(core::fmtLine({text45, v, v, v}, digits), text45 + " 1.23456789 1.23456789 1.23456789");
  EXPECT_EQ(digits, 9);
  const std::string text79(79, 't');
  EXPECT_EQ(core::fmtLine({text79, v}, digits), text79 + " 1.23456789");
  EXPECT_EQ(digits, 9);

  // An indent goes before a digit does.
  const std::string word70 = "well" + std::string(66, 'w');
  EXPECT_EQ(core::fmtLine({"   ", word70, 1.25, 0.5}, digits), word70 + " 1.25 0.5");
  EXPECT_EQ(digits, 0);

  // Cut to nine digits, no number grows past its shortest form: 0.3f stays "0.3".
  const std::string text62(62, 't');
  EXPECT_EQ(core::fmtLine({text62, 1234.5677f, 0.3f, v}, digits),
            text62 + " 1234.5677 0.3 1.23456789");
  EXPECT_EQ(digits, 9);
}

// A long line keeps every digit in the compact forms a typed line may hold before any is cut.
TEST(ProjectNumbers, LongLinesKeepEveryDigitInCompactForms) {
  const struct {
    core::LinePart part;
    const char* written;
  } cases[] = {
      {0.2578125f, ".2578125"}, {-0.3125, "-.3125"},    {1.5e15f, "1.5e15"},
      {-1.25e-7, "-1.25e-7"},   {1e100, "1e100"},
      {1234.5f, "1234.5"},  // no shorter form: the line stays too long
  };
  for (const auto& c : cases) {
    const bool single = c.part.kind == core::LinePart::Kind::Float;
    const std::string shortest = single ? core::fmtShortest(static_cast<float>(c.part.value))
                                        : core::fmtShortest(c.part.value);
    // One column past the line in the shortest form.
    const std::string text(static_cast<std::size_t>(core::LINECOLUMNS) - shortest.size(), 't');
    int digits = -1;
    const std::string line = core::fmtLine({text, c.part}, digits);
    SCOPED_TRACE(line);
    EXPECT_EQ(line, text + " " + c.written);
    EXPECT_EQ(digits, shortest == c.written ? 9 : 0);
    double back = 0.0;
    ASSERT_TRUE(core::parseNumber(c.written, back));
    if (single) EXPECT_EQ(static_cast<float>(back), static_cast<float>(c.part.value));
    else EXPECT_EQ(back, c.part.value);
  }
}

TEST(ProjectNumbers, RandomDoublesReadBackBitForBit) {
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> exponent(-30.0, 30.0), mantissa(1.0, 10.0);
  std::bernoulli_distribution negative(0.5);
  for (int i = 0; i < 10000; ++i) {
    double v = mantissa(random) * std::pow(10.0, exponent(random));
    if (negative(random)) v = -v;
    const std::string text = core::fmtShortest(v);
    double back = 0.0;
    ASSERT_TRUE(core::parseNumber(text, back)) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << text;
  }
}

// A place in a message locates to the millimetre near the origin and to the single-precision
// spacing at map coordinates, never to four significant digits.
TEST(MessagePlaces, DigitsLocateThePlaceAtItsCoordinates) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {-500.0, "-500"},           {250.0, "250"},          {0.0, "0"},
      {-0.0001, "0"},             {100638.1234, "100638.123"}, {499500.0, "499500"},
      {6000250.34, "6000250.3"},  {5400196.0, "5400196"},  {1e9 + 0.4, "1000000000"},
      {12.3456789, "12.346"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::fmtPlace(c.v), c.text) << c.v;
}

// A place in a fixed field keeps the field where its digits hold it and takes the digits it needs
// where they do not (a northing of 6e6 in six digits is 10 m off), one blank kept before it.
TEST(FieldPlaces, WidenedOnlyWhereTheFieldLosesThePlace) {
  const struct {
    double v;
    int w, d;
    char form;  // E, D or G
    const char* text;
  } cases[] = {
      {500347.0, 13, 5, 'E', "  5.00347E+05"},    {1234.5, 13, 5, 'E', "  1.23450E+03"},
      {6000351.5, 13, 5, 'E', " 6.0003515E+06"},  {-6000351.5, 13, 5, 'E', " -6.0003515E+06"},
      {6000475.25, 13, 5, 'D', " 6.0004752D+06"}, {1234.5678, 13, 5, 'E', " 1.234568E+03"},
      {4512745.3, 13, 5, 'E', " 4.5127453E+06"},  {575.0, 14, 6, 'G', "   575.000    "},
      {6000042.0, 14, 6, 'G', "  6000042.    "},  {500411.66, 14, 6, 'G', " 500411.66    "},
  };
  for (const auto& c : cases) {
    const std::string text = c.form == 'G' ? core::fmtGPlace(c.v, c.w, c.d)
                                           : core::fmtEPlace(c.v, c.w, c.d, c.form);
    EXPECT_EQ(text, c.text) << c.v;
  }
}

}  // namespace
