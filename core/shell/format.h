// Fixed-width fields written by the Fortran edit rules.
//
// Every function returns exactly w characters. A value that does not fit fills the field
// with asterisks. Reals follow the edit descriptors:
//   fmtE(v, w, d)        1PEw.d   one digit before the point: 123.4 -> "  1.23400E+02" (w=13, d=5)
//   fmtE(v, w, d, 'D')   1PDw.d   the same with the letter D
//   fmtE0(v, w, d)       Ew.d     "0." before the digits: 123.4 -> "  0.12340E+03"
//   fmtF(v, w, d)        Fw.d
//   fmtG(v, w, d)        Gw.d
// Exponents beyond +-99 drop the letter ("1.00000+100"); NaN and infinities as gfortran writes them.
// Ew.d and Gw.d with d = 0 (forms gfortran refuses) give asterisks; w <= 0 gives an empty string.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace core {

std::string fmtI(std::int64_t v, int w);                        // Iw
std::string fmtE(double v, int w, int d, char letter = 'E');    // 1PEw.d / 1PDw.d
std::string fmtE0(double v, int w, int d, char letter = 'E');   // Ew.d / Dw.d
std::string fmtF(double v, int w, int d);                       // Fw.d
std::string fmtG(double v, int w, int d);                       // Gw.d
std::string fmtA(std::string_view s, int w);                    // Aw: cut or blank-padded on the left
std::string fmtL(bool v, int w);                                // Lw

// Numbers of project lines (command text the core reads back): the shortest form that reads
// back to the same value of the value's own type, C locale: 100 -> "100", 1e-7 -> "1e-07",
// 500000 -> "5e+05", the float 0.3 -> "0.3".
std::string fmtShortest(double v);
std::string fmtShortest(float v);

// A coordinate of a place named in a message: fixed-point, to the millimetre or to the spacing of
// single precision there, whichever is coarser, trailing zeros dropped, so a user finds the
// place at any coordinate: 6000250.34 -> "6000250.3", 1e9 + 0.4 -> "1000000000", -500 -> "-500",
// 100638.1234 -> "100638.123".
// Not finite: as fmtShortest.
std::string fmtPlace(double v);
// The decimals fmtPlace writes for v (0 to 3).
int placeDecimals(double v);

// A coordinate in a field of the forms above (1PEw.d, Gw.d): as that field writes it where it
// holds the place to fmtPlace's last decimal, else with as many more digits (and columns) as it
// takes, one blank kept before it: 6000351.5 in E13.5 -> " 6.0003515E+06",
// 500347 -> "  5.00347E+05".
std::string fmtEPlace(double v, int w, int d, char letter = 'E');
std::string fmtGPlace(double v, int w, int d);

// One word or one number of a project line; a number keeps its type (float or double).
struct LinePart {
  enum class Kind { Text, Double, Float };
  LinePart(std::string_view t) : kind(Kind::Text), text(t) {}
  LinePart(const char* t) : kind(Kind::Text), text(t) {}
  LinePart(const std::string& t) : kind(Kind::Text), text(t) {}
  LinePart(double v) : kind(Kind::Double), value(v) {}
  LinePart(float v) : kind(Kind::Float), value(v) {}
  Kind kind;
  std::string_view text;
  double value = 0.0;
};

// Columns of a command line the core reads.
inline constexpr int LINECOLUMNS = 80;

// The parts joined by single blanks, the numbers in shortest form. When that line passes 80
// columns, a first part of blanks only (an indent) is left out, then the numbers are written in
// their compact forms (".25", "1e5"; the same values), then with at most 10, then 9 significant
// digits (never longer than its shortest form); `digits` tells which was used (0: every digit
// kept; compact forms only when `compactForms`). A line still too long with 9 digits is returned
// as it is.
std::string fmtLine(std::span<const LinePart> parts, int& digits, bool compactForms = true);
std::string fmtLine(std::initializer_list<LinePart> parts, int& digits, bool compactForms = true);

}  // namespace core
