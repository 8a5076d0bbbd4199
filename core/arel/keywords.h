// The keyword tables of the area-element and aquitard menus and their commands named from them: a
// code is its keyword's place in its table (in a module of several tables, plus the row width times
// the table's index), computed at compile time, so that a name that is not a word of its table does
// not compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// AREL (arinput.cpp).
namespace arinput {
inline constexpr std::string_view kTable =
    "GIVE RESI MRES LEAK HELP RART RARF DRAW RETU RESE COMM BOTT TOP LKUP THIC PORO LAYE SBFA $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  GIVE = code("GIVE"), RESI = code("RESI"), MRES = code("MRES"), LEAK = code("LEAK"),
  HELP = code("HELP"), RART = code("RART"), RARF = code("RARF"), DRAW = code("DRAW"),
  RETU = code("RETU"), RESE = code("RESE"), COMM = code("COMM"), BOTT = code("BOTT"),
  TOP = code("TOP"), LKUP = code("LKUP"), THIC = code("THIC"), PORO = code("PORO"),
  LAYE = code("LAYE"), SBFA = code("SBFA")
};
// Token 2 of DRAW (drawSwitchCommand): the kinds in the order of their codes ARK_*, then OFF, ON.
inline constexpr std::string_view kDrawTable = "GIVE RESI MRES LEAK OFF ON $";
inline constexpr int kDrawKinds = 4;
}  // namespace arinput

// AQUITARD (atinput.cpp).
namespace atinput {
inline constexpr std::string_view kTable =
    "RRES LRES POLY DELT HELP RETU RESE LAYE COMM FHEA DRAW TOP BOTT LKUP MRES MFHE SUPP SOLV $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  RRES = code("RRES"), LRES = code("LRES"), POLY = code("POLY"), DELT = code("DELT"),
  HELP = code("HELP"), RETU = code("RETU"), RESE = code("RESE"), LAYE = code("LAYE"),
  COMM = code("COMM"), FHEA = code("FHEA"), DRAW = code("DRAW"), TOP = code("TOP"),
  BOTT = code("BOTT"), LKUP = code("LKUP"), MRES = code("MRES"), MFHE = code("MFHE"),
  SUPP = code("SUPP"), SOLV = code("SOLV")
};
// Token 2 of DRAW (drawSwitchCommand): the kinds in the order of their codes ATK_*, then OFF, ON.
inline constexpr std::string_view kDrawTable = "RRES LRES MRES FHEA MFHE OFF ON $";
inline constexpr int kDrawKinds = 5;
// The word that ends a table of levels.
inline constexpr std::string_view kLevelsTable = "RETU $";
enum LevelsWord { LEVELS_RETU = keywordCode(kLevelsTable, "RETU") };
}  // namespace atinput

}  // namespace core::keywords
