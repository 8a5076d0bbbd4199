// The keyword tables of the element modules' menus (wells, line-sinks, given, superblocks,
// doublets, double roots) and their commands named from them: a code is its keyword's place in its
// table (in a module of several tables, plus the row width times the table's index), computed at
// compile time, so that a name that is not a word of its table does not compile. A repeated keyword
// is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// WELL (wlinput.cpp).
namespace wlinput {
inline constexpr std::string_view kTable =
    "GIVE HEAD HELP FACT LAYE COMM RETU SBFA RESE MULT DRAW TWEL SYIE $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  GIVE = code("GIVE"), HEAD = code("HEAD"), HELP = code("HELP"), FACT = code("FACT"),
  LAYE = code("LAYE"), COMM = code("COMM"), RETU = code("RETU"), SBFA = code("SBFA"),
  RESE = code("RESE"), MULT = code("MULT"), DRAW = code("DRAW"), TWEL = code("TWEL"),
  SYIE = code("SYIE")
};
}  // namespace wlinput

// LINE-SINK (lsinput.cpp).
namespace lsinput {
inline constexpr std::string_view kTable =
    "GIVE HEAD RESI MRES HELP FCHA COMM RETU RESE LAYE SBFA $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  GIVE = code("GIVE"), HEAD = code("HEAD"), RESI = code("RESI"), MRES = code("MRES"),
  HELP = code("HELP"), FCHA = code("FCHA"), COMM = code("COMM"), RETU = code("RETU"),
  RESE = code("RESE"), LAYE = code("LAYE"), SBFA = code("SBFA")
};
}  // namespace lsinput

// GIVEN (givinput.cpp).
namespace givinput {
inline constexpr std::string_view kTable = "POND UNIF RAIN HELP LAYE RETU RESE $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  POND = code("POND"), UNIF = code("UNIF"), RAIN = code("RAIN"), HELP = code("HELP"),
  LAYE = code("LAYE"), RETU = code("RETU"), RESE = code("RESE")
};
}  // namespace givinput

// SUPERBLOCK (sbinput.cpp).
namespace sbinput {
inline constexpr std::string_view kTable = "BWIN XBOX HELP DRAW TOL TERM SOLV ON OFF RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  BWIN = code("BWIN"), XBOX = code("XBOX"), HELP = code("HELP"), DRAW = code("DRAW"),
  TOL = code("TOL"), TERM = code("TERM"), SOLV = code("SOLV"), ON = code("ON"), OFF = code("OFF"),
  RETU = code("RETU")
};
// Token 2 of BWIN when it is a word: the plot window.
inline constexpr std::string_view kWindowTable = "WIND $";
}  // namespace sbinput

// DOUBLET (dbinput.cpp).
namespace dbinput {
inline constexpr std::string_view kTable =
    "ORDE OVER LAYE ELEM HELP TOLE FAR TERM MINT CONT RETU RESE $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  ORDE = code("ORDE"), OVER = code("OVER"), LAYE = code("LAYE"), ELEM = code("ELEM"),
  HELP = code("HELP"), TOLE = code("TOLE"), FAR = code("FAR"), TERM = code("TERM"),
  MINT = code("MINT"), CONT = code("CONT"), RETU = code("RETU"), RESE = code("RESE")
};
}  // namespace dbinput

// DOUBLE-ROOT (drinput.cpp).
namespace drinput {
inline constexpr std::string_view kTable =
    "CRAC CANA LEAK DRAI IMPE HELP RAD TOL POLE CONT DELT PDRAW RETU RESE COMM LAYE $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  CRAC = code("CRAC"), CANA = code("CANA"), LEAK = code("LEAK"), DRAI = code("DRAI"),
  IMPE = code("IMPE"), HELP = code("HELP"), RAD = code("RAD"), TOL = code("TOL"),
  POLE = code("POLE"), CONT = code("CONT"), DELT = code("DELT"), PDRAW = code("PDRAW"),
  RETU = code("RETU"), RESE = code("RESE"), COMM = code("COMM"), LAYE = code("LAYE")
};
}  // namespace drinput

// REFERENCE (reference.cpp).
namespace reference {
inline constexpr std::string_view kTable = "LAYE RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command { LAYE = code("LAYE"), RETU = code("RETU") };
}  // namespace reference

}  // namespace core::keywords
