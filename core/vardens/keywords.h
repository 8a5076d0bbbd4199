// The keyword tables of the variable-density menu and their commands named from them: a code is its
// keyword's place in its table (in a module of several tables, plus the row width times the table's
// index), computed at compile time, so that a name that is not a word of its table does not
// compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// VARDENS (vdinput.cpp).
namespace vdinput {
inline constexpr int kWidth = 18;  // the dispatch's row width
inline constexpr std::string_view kTables[2] = {
    "LAYE HELP RETU RESE DENS INPU HSCA DELT RESE MANU CMAN SAVE READ ACCU MAXI TIME CONV CVPL $",
    "SUSP DBLE WRIT CUBI LINE SOLV FARC $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum Command {
  LAYE = code("LAYE"), HELP = code("HELP"), RETU = code("RETU"), RESE = code("RESE"),
  DENS = code("DENS"), INPU = code("INPU"), HSCA = code("HSCA"), DELT = code("DELT"),
  MANU = code("MANU"), CMAN = code("CMAN"), SAVE = code("SAVE"),
  READ = code("READ"), ACCU = code("ACCU"), MAXI = code("MAXI"), TIME = code("TIME"),
  CONV = code("CONV"), CVPL = code("CVPL"), SUSP = code("SUSP"), DBLE = code("DBLE"),
  WRIT = code("WRIT"), CUBI = code("CUBI"), LINE = code("LINE"), SOLV = code("SOLV"),
  FARC = code("FARC")
};
}  // namespace vdinput

}  // namespace core::keywords
