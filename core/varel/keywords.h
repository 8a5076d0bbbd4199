// The keyword tables of the VAREL menu and their commands named from them: a code is its keyword's
// place in its table (in a module of several tables, plus the row width times the table's index),
// computed at compile time, so that a name that is not a word of its table does not compile. A
// repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// VAREL (mlinput.cpp).
namespace mlinput {
inline constexpr int kWidth = 18;  // the dispatch's row width
inline constexpr std::string_view kTables[2] = {
    "GIVE RESI MRES LEAK HELP RMLT FTER DRAW RETU RESE COMM BOTT TOP LKUP THIC PORO LAYE SBFA $",
    "POLY FAR TERM ROOT FCTE CFAR ZMFA NODE DELT FZMT APPR APTE OVER EXTR EXAC PARE PUTA STOR $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum Command {
  GIVE = code("GIVE"), RESI = code("RESI"), MRES = code("MRES"), LEAK = code("LEAK"),
  HELP = code("HELP"), RMLT = code("RMLT"), FTER = code("FTER"), DRAW = code("DRAW"),
  RETU = code("RETU"), RESE = code("RESE"), COMM = code("COMM"), BOTT = code("BOTT"),
  TOP = code("TOP"), LKUP = code("LKUP"), THIC = code("THIC"), PORO = code("PORO"),
  LAYE = code("LAYE"), SBFA = code("SBFA"), POLY = code("POLY"), FAR = code("FAR"),
  TERM = code("TERM"), ROOT = code("ROOT"), FCTE = code("FCTE"), CFAR = code("CFAR"),
  ZMFA = code("ZMFA"), NODE = code("NODE"), DELT = code("DELT"), FZMT = code("FZMT"),
  APPR = code("APPR"), APTE = code("APTE"), OVER = code("OVER"), EXTR = code("EXTR"),
  EXAC = code("EXAC"), PARE = code("PARE"), PUTA = code("PUTA"), STOR = code("STOR")
};
// Token 2 of DRAW (drawSwitchCommand): the kinds in the order of their codes MLK_*, then OFF, ON.
inline constexpr std::string_view kDrawTable = "GIVE RESI MRES LEAK STOR OFF ON $";
inline constexpr int kDrawKinds = 5;
// Token 2 of GIVE: a constant strength or one given by a polygon; token 2 or 3 of the other
// kinds: POLY.
inline constexpr std::string_view kStrengthTable = "CONS POLY $";
inline constexpr std::string_view kPolygonTable = "POLY $";
enum StrengthWord {
  STRENGTH_CONS = keywordCode(kStrengthTable, "CONS"),
  STRENGTH_POLY = keywordCode(kStrengthTable, "POLY")
};
}  // namespace mlinput

}  // namespace core::keywords
