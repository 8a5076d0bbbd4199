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

// A real in a project file written by the core: the shortest text that reads back to the same
// double (2 -> "2", -0.0001 -> "-1e-04"), no field width.
std::string fmtProjectReal(double v);

}  // namespace core
