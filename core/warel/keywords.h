// The keyword tables of the well-area modules' menus and their commands named from them: a code is
// its keyword's place in its table (in a module of several tables, plus the row width times the
// table's index), computed at compile time, so that a name that is not a word of its table does not
// compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// WAREL MANUAL, the Bessel wells (wminput.cpp).
namespace wminput {
inline constexpr std::string_view kTable =
    "GIVE R0 POWE BOUN TERM FAR SING LAYE COMM DRAW RETU RESE TOP BOTT LAMB HELP AUTO $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  GIVE = code("GIVE"), R0 = code("R0"), POWE = code("POWE"), BOUN = code("BOUN"),
  TERM = code("TERM"), FAR = code("FAR"), SING = code("SING"), LAYE = code("LAYE"),
  COMM = code("COMM"), DRAW = code("DRAW"), RETU = code("RETU"), RESE = code("RESE"),
  TOP = code("TOP"), BOTT = code("BOTT"), LAMB = code("LAMB"), HELP = code("HELP"),
  AUTO = code("AUTO")
};
}  // namespace wminput

// WAREL (wainput.cpp).
namespace wainput {
inline constexpr std::string_view kTable =
    "WELL R0 POWE POLY TERM FAR FTER LAYE COMM DRAW RETU RESE APPR EXAC MANU HELP CIRC OVER $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  WELL = code("WELL"), R0 = code("R0"), POWE = code("POWE"), POLY = code("POLY"),
  TERM = code("TERM"), FAR = code("FAR"), FTER = code("FTER"), LAYE = code("LAYE"),
  COMM = code("COMM"), DRAW = code("DRAW"), RETU = code("RETU"), RESE = code("RESE"),
  APPR = code("APPR"), EXAC = code("EXAC"), MANU = code("MANU"), HELP = code("HELP"),
  CIRC = code("CIRC"), OVER = code("OVER")
};
// Token 2 of DRAW: a side (then ON or OFF in token 3) or both sides at once.
namespace drawswitch {
inline constexpr std::string_view kTable = "TOP BOTT ON OFF $";
enum Word {
  TOP = keywordCode(kTable, "TOP"), BOTT = keywordCode(kTable, "BOTT"),
  ON = keywordCode(kTable, "ON"), OFF = keywordCode(kTable, "OFF")
};
}  // namespace drawswitch
// The boundary sub-menu.
namespace bound {
inline constexpr std::string_view kTable = "BOUN POLY RESI HELP RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  BOUN = code("BOUN"), POLY = code("POLY"), RESI = code("RESI"), HELP = code("HELP"),
  RETU = code("RETU")
};
// Token 2 of RESI when it is a word.
inline constexpr std::string_view kResistanceTable = "AUTO $";
}  // namespace bound
}  // namespace wainput

}  // namespace core::keywords
