// The keyword tables of the output menus (PSET, MAP) and their commands named from them: a code is
// its keyword's place in its table (in a module of several tables, plus the row width times the
// table's index), computed at compile time, so that a name that is not a word of its table does not
// compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// PSET (pset.cpp).
namespace pset {
inline constexpr int kWidth = 20;  // the dispatch's row width
inline constexpr std::string_view kTables[2] = {
    "COLO BW PRIN SCRE SING DUAL HELP PALE PMHI PMTY PLOT PAGE LDTY LCTY META LONG TEXT MANC DRIV "
    "MOUS $",
    "AUTO RETU $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum Key {
  COLO = code("COLO"), BW = code("BW"), PRIN = code("PRIN"), SCRE = code("SCRE"),
  SING = code("SING"), DUAL = code("DUAL"), HELP = code("HELP"), PALE = code("PALE"),
  PMHI = code("PMHI"), PMTY = code("PMTY"), PLOT = code("PLOT"), PAGE = code("PAGE"),
  LDTY = code("LDTY"), LCTY = code("LCTY"), META = code("META"), LONG = code("LONG"),
  TEXT = code("TEXT"), MANC = code("MANC"), DRIV = code("DRIV"), MOUS = code("MOUS"),
  AUTO = code("AUTO"), RETU = code("RETU")
};
// The switches read token 2 against keywords::onoff (core/shell/keywords.h).
}  // namespace pset

// MAP (map.cpp).
namespace map {
inline constexpr std::string_view kTable =
    "CURV POIN HELP SWIT SAVE READ PLOT WIND MAPW RETU RESE MAXI $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  CURV = code("CURV"), POIN = code("POIN"), HELP = code("HELP"), SWIT = code("SWIT"),
  SAVE = code("SAVE"), READ = code("READ"), PLOT = code("PLOT"), WIND = code("WIND"),
  MAPW = code("MAPW"), RETU = code("RETU"), RESE = code("RESE"), MAXI = code("MAXI")
};
}  // namespace map

// GRID's ARCINFO and SURFER sub-menus (gridout.cpp).
namespace gridout {
inline constexpr std::string_view kTable = "LAYO GRID RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command { LAYO = code("LAYO"), GRID = code("GRID"), RETU = code("RETU") };
}  // namespace gridout

// GRID (gridinput.cpp).
namespace gridinput {
inline constexpr int kWidth = 19;  // the dispatch's row width
inline constexpr std::string_view kTables[2] = {
    "TITL HEAD POTE PSI SURF BOTT WIND GRID HELP WRIT SWRI LEAK RRES LRES FHEA DENS FWHE ELEV "
    "ERLE $",
    "MHEA ERHE SXDI SYDI SZDI MRES MFHE AWRI RETU $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum class Command {
  TITL = code("TITL"), HEAD = code("HEAD"), POTE = code("POTE"), PSI = code("PSI"),
  SURF = code("SURF"), BOTT = code("BOTT"), WIND = code("WIND"), GRID = code("GRID"),
  HELP = code("HELP"), WRIT = code("WRIT"), SWRI = code("SWRI"), LEAK = code("LEAK"),
  RRES = code("RRES"), LRES = code("LRES"), FHEA = code("FHEA"), DENS = code("DENS"),
  FWHE = code("FWHE"), ELEV = code("ELEV"), ERLE = code("ERLE"), MHEA = code("MHEA"),
  ERHE = code("ERHE"), SXDI = code("SXDI"), SYDI = code("SYDI"), SZDI = code("SZDI"),
  MRES = code("MRES"), MFHE = code("MFHE"), AWRI = code("AWRI"), RETU = code("RETU")
};
// Token 2 of ELEV when it is a word: the top or the base of the layer.
inline constexpr std::string_view kElevationTable = "TOP BASE $";
namespace elevationword {
enum Word {
  TOP = keywordCode(kElevationTable, "TOP"), BASE = keywordCode(kElevationTable, "BASE")
};
}  // namespace elevationword
}  // namespace gridinput

// FIPLOT (fiplot.cpp).
namespace fiplot {
inline constexpr std::string_view kTable = "RECO HELP RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command { RECO = code("RECO"), HELP = code("HELP"), RETU = code("RETU") };
}  // namespace fiplot

}  // namespace core::keywords
