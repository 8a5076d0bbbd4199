// The keyword tables of TRACE's menus and their commands named from them: a code is its keyword's
// place in its table (in a module of several tables, plus the row width times the table's index),
// computed at compile time, so that a name that is not a word of its table does not compile. A
// repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// TRACE (trinput.cpp).
namespace trinput {
inline constexpr int kWidth = 20;  // the dispatch's row width
inline constexpr std::string_view kTables[2] = {
    "SWIT HELP LAYO PLOT PAGE CURS TRAN SET WIND READ SAVE SSAV SREA PSET VIEW TOL TIME GRID "
    "STAR LAYE $",
    "RESE LKUP RETU $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum class Command {
  SWIT = code("SWIT"), HELP = code("HELP"), LAYO = code("LAYO"), PLOT = code("PLOT"),
  PAGE = code("PAGE"), CURS = code("CURS"), TRAN = code("TRAN"), SET = code("SET"),
  WIND = code("WIND"), READ = code("READ"), SAVE = code("SAVE"), SSAV = code("SSAV"),
  SREA = code("SREA"), PSET = code("PSET"), VIEW = code("VIEW"), TOL = code("TOL"),
  TIME = code("TIME"), GRID = code("GRID"), STAR = code("STAR"), LAYE = code("LAYE"),
  RESE = code("RESE"), LKUP = code("LKUP"), RETU = code("RETU")
};
// Token 2 of CURS.
inline constexpr std::string_view kCursorTable = "ON OFF $";
namespace cursor {
enum Word { ON = keywordCode(kCursorTable, "ON"), OFF = keywordCode(kCursorTable, "OFF") };
}  // namespace cursor
}  // namespace trinput

// TRACE's cursor level (trcursor.cpp, trcursor_cmds.cpp); its ON/OFF switch reads
// trinput::kCursorTable.
namespace trcursor {
inline constexpr int kWidth = 20;  // the dispatch's row width
inline constexpr std::string_view kTables[2] = {
    "BASE SURF COOR WLL TRAC CONT MENU SECT TOL COMM POTE LAYE WGEN PERM THIC BASE PORO HEAD "
    "DISC LEAK $",
    "MARK LKUP NDIS ENDD LKUP ERLE ERHE MHEA RRES LRES CURS HELP MRES MFHE CLEA RETU $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum class Command {
  BASE = code("BASE"), SURF = code("SURF"), COOR = code("COOR"), WLL = code("WLL"),
  TRAC = code("TRAC"), CONT = code("CONT"), MENU = code("MENU"), SECT = code("SECT"),
  TOL = code("TOL"), COMM = code("COMM"), POTE = code("POTE"), LAYE = code("LAYE"),
  WGEN = code("WGEN"), PERM = code("PERM"), THIC = code("THIC"), PORO = code("PORO"),
  HEAD = code("HEAD"), DISC = code("DISC"), LEAK = code("LEAK"), MARK = code("MARK"),
  LKUP = code("LKUP"), NDIS = code("NDIS"), ENDD = code("ENDD"), ERLE = code("ERLE"),
  ERHE = code("ERHE"), MHEA = code("MHEA"), RRES = code("RRES"), LRES = code("LRES"),
  CURS = code("CURS"), HELP = code("HELP"), MRES = code("MRES"), MFHE = code("MFHE"),
  CLEA = code("CLEA"), RETU = code("RETU")
};
}  // namespace trcursor

// TRACE's SECTION level (trsection.cpp).
namespace trsection {
inline constexpr std::string_view kTable = "WIND VFAC PLOT HELP VIEW LOWB RETU $";
enum Command {
  WIND = keywordCode(kTable, "WIND"), VFAC = keywordCode(kTable, "VFAC"),
  PLOT = keywordCode(kTable, "PLOT"), HELP = keywordCode(kTable, "HELP"),
  VIEW = keywordCode(kTable, "VIEW"), LOWB = keywordCode(kTable, "LOWB"),
  RETU = keywordCode(kTable, "RETU")
};
}  // namespace trsection

// SECTION (section.cpp).
namespace section {
inline constexpr std::string_view kTable =
    "WIND VFAC PLOT COMP SECT BASE HEAD POTE PSI SURF HELP VIEW PAGE LOWB LAYE TOP LEAK LKUP "
    "RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum class Command {
  WIND = code("WIND"), VFAC = code("VFAC"), PLOT = code("PLOT"), COMP = code("COMP"),
  SECT = code("SECT"), BASE = code("BASE"), HEAD = code("HEAD"), POTE = code("POTE"),
  PSI = code("PSI"), SURF = code("SURF"), HELP = code("HELP"), VIEW = code("VIEW"),
  PAGE = code("PAGE"), LOWB = code("LOWB"), LAYE = code("LAYE"), TOP = code("TOP"),
  LEAK = code("LEAK"), LKUP = code("LKUP"), RETU = code("RETU")
};
}  // namespace section

// TRACE's SET (factors) and TRANSPORT levels (trinput_menus.cpp).
namespace trinput_menus {
inline constexpr std::string_view kFactorsTable =
    "INCR DECR MAXS MINS NEIG HELP WRIT MARK SIZE BACK TERM RETU $";
inline constexpr std::string_view kTransportTable = "RETU HELP LAYE BOUN RETA DECA VALU $";
namespace factor {
enum Command {
  INCR = keywordCode(kFactorsTable, "INCR"), DECR = keywordCode(kFactorsTable, "DECR"),
  MAXS = keywordCode(kFactorsTable, "MAXS"), MINS = keywordCode(kFactorsTable, "MINS"),
  NEIG = keywordCode(kFactorsTable, "NEIG"), HELP = keywordCode(kFactorsTable, "HELP"),
  WRIT = keywordCode(kFactorsTable, "WRIT"), MARK = keywordCode(kFactorsTable, "MARK"),
  SIZE = keywordCode(kFactorsTable, "SIZE"), BACK = keywordCode(kFactorsTable, "BACK"),
  TERM = keywordCode(kFactorsTable, "TERM"), RETU = keywordCode(kFactorsTable, "RETU")
};
}  // namespace factor
namespace transport {
enum Command {
  RETU = keywordCode(kTransportTable, "RETU"), HELP = keywordCode(kTransportTable, "HELP"),
  LAYE = keywordCode(kTransportTable, "LAYE"), BOUN = keywordCode(kTransportTable, "BOUN"),
  RETA = keywordCode(kTransportTable, "RETA"), DECA = keywordCode(kTransportTable, "DECA"),
  VALU = keywordCode(kTransportTable, "VALU")
};
}  // namespace transport
// Token 2 of the factors level's MARK, BACK and TERM.
inline constexpr std::string_view kMarkTable = "OFF TIME CONC $";
inline constexpr std::string_view kBackTable = "OF ON $";
inline constexpr std::string_view kTermTable = "OFF DIST TIME HEAD VELO LOOP $";
namespace mark {
enum Word {
  OFF = keywordCode(kMarkTable, "OFF"), TIME = keywordCode(kMarkTable, "TIME"),
  CONC = keywordCode(kMarkTable, "CONC")
};
}  // namespace mark
namespace back {
enum Word { OF = keywordCode(kBackTable, "OF"), ON = keywordCode(kBackTable, "ON") };
}  // namespace back
namespace term {
enum Word {
  OFF = keywordCode(kTermTable, "OFF"), DIST = keywordCode(kTermTable, "DIST"),
  TIME = keywordCode(kTermTable, "TIME"), HEAD = keywordCode(kTermTable, "HEAD"),
  VELO = keywordCode(kTermTable, "VELO"), LOOP = keywordCode(kTermTable, "LOOP")
};
}  // namespace term
}  // namespace trinput_menus

}  // namespace core::keywords
