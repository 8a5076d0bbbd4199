// The keyword tables of the aquifer, polygon and string menus and their commands named from them: a
// code is its keyword's place in its table (in a module of several tables, plus the row width times
// the table's index), computed at compile time, so that a name that is not a word of its table does
// not compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// AQUIFER (aqinput.cpp; also read by aqmhead.cpp).
namespace aqinput {
inline constexpr std::string_view kTable =
    "LAYE POLY BASE PERM THIC PORO HELP RETU RESE SYSB GLOB MHEA DELT SOLV COMM ORDE OVER AUTO $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  LAYE = code("LAYE"), POLY = code("POLY"), BASE = code("BASE"), PERM = code("PERM"),
  THIC = code("THIC"), PORO = code("PORO"), HELP = code("HELP"), RETU = code("RETU"),
  RESE = code("RESE"), SYSB = code("SYSB"), GLOB = code("GLOB"), MHEA = code("MHEA"),
  DELT = code("DELT"), SOLV = code("SOLV"), COMM = code("COMM"), ORDE = code("ORDE"),
  OVER = code("OVER"), AUTO = code("AUTO")
};
}  // namespace aqinput

// POLYGON (bninput.cpp).
namespace bninput {
inline constexpr std::string_view kTable =
    "INPU SELE HELP DRAW COMM AREA XYAV RETU RESE TNOD TSID TOL $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  INPU = code("INPU"), SELE = code("SELE"), HELP = code("HELP"), DRAW = code("DRAW"),
  COMM = code("COMM"), AREA = code("AREA"), XYAV = code("XYAV"), RETU = code("RETU"),
  RESE = code("RESE"), TNOD = code("TNOD"), TSID = code("TSID"), TOL = code("TOL")
};
}  // namespace bninput

// STRING (strinput.cpp).
namespace strinput {
inline constexpr std::string_view kTable = "INPU STOL COMM OPEN CLOS DRAW RESE HELP RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  INPU = code("INPU"), STOL = code("STOL"), COMM = code("COMM"), OPEN = code("OPEN"),
  CLOS = code("CLOS"), DRAW = code("DRAW"), RESE = code("RESE"), HELP = code("HELP"),
  RETU = code("RETU")
};
// Token 1 of a line of INPU: a segment's kind or the end of the string.
inline constexpr std::string_view kSegmentTable = "TIP CU RETURN $";
namespace segment {
enum Word {
  TIP = keywordCode(kSegmentTable, "TIP"), CU = keywordCode(kSegmentTable, "CU"),
  RETURN = keywordCode(kSegmentTable, "RETURN")
};
}  // namespace segment
}  // namespace strinput

}  // namespace core::keywords
