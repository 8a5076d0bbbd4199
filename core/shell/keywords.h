// The keyword tables of MAIN's and SWITCH's menus and their commands named from them: a code is its
// keyword's place in its table (in a module of several tables, plus the row width times the table's
// index), computed at compile time, so that a name that is not a word of its table does not
// compile. A repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// MAIN (mainloop.cpp).
namespace mainloop {
inline constexpr int kWidth = 18;  // the dispatch's row width
inline constexpr std::string_view kTables[4] = {
    "AQUI GIVE HELP WELL AREL SAVE WIND GRID PLOT READ SOLV VIEW LAYO CHEC REFE TITL SWIT ITER $",
    "LINE PAUS PAGE FIPL ZSOL CURS MAP LAYE DROO TRAC DOUB PSET SEC COMM MATR RETU COIN REIT $",
    "RESE FILE CURE WARE LKUP SUPE BOXS MLAR POLY UPPE ATAR DELE FONT STOP VARE STRI RESU LOGS $",
    "VDEN USA TIME TSTE NSTE TSOL TSAV FITW SD DUMP $"};
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
enum class Command {
  AQUI = code("AQUI"), GIVE = code("GIVE"), HELP = code("HELP"), WELL = code("WELL"),
  AREL = code("AREL"), SAVE = code("SAVE"), WIND = code("WIND"), GRID = code("GRID"),
  PLOT = code("PLOT"), READ = code("READ"), SOLV = code("SOLV"), VIEW = code("VIEW"),
  LAYO = code("LAYO"), CHEC = code("CHEC"), REFE = code("REFE"), TITL = code("TITL"),
  SWIT = code("SWIT"), ITER = code("ITER"), LINE = code("LINE"), PAUS = code("PAUS"),
  PAGE = code("PAGE"), FIPL = code("FIPL"), ZSOL = code("ZSOL"), CURS = code("CURS"),
  MAP = code("MAP"), LAYE = code("LAYE"), DROO = code("DROO"), TRAC = code("TRAC"),
  DOUB = code("DOUB"), PSET = code("PSET"), SEC = code("SEC"), COMM = code("COMM"),
  MATR = code("MATR"), RETU = code("RETU"), COIN = code("COIN"), REIT = code("REIT"),
  RESE = code("RESE"), FILE = code("FILE"), CURE = code("CURE"), WARE = code("WARE"),
  LKUP = code("LKUP"), SUPE = code("SUPE"), BOXS = code("BOXS"), MLAR = code("MLAR"),
  POLY = code("POLY"), UPPE = code("UPPE"), ATAR = code("ATAR"), DELE = code("DELE"),
  FONT = code("FONT"), STOP = code("STOP"), VARE = code("VARE"), STRI = code("STRI"),
  RESU = code("RESU"), LOGS = code("LOGS"), VDEN = code("VDEN"), USA = code("USA"),
  TIME = code("TIME"), TSTE = code("TSTE"), NSTE = code("NSTE"), TSOL = code("TSOL"),
  TSAV = code("TSAV"), FITW = code("FITW"), SD = code("SD"), DUMP = code("DUMP")
};
}  // namespace mainloop

// SWITCH (switch.cpp).
namespace switchmenu {
inline constexpr std::string_view kTable =
    "INPU MESS ERRO OUTP HELP LU LOG END PREF Y CALL BACK OVER RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  INPU = code("INPU"), MESS = code("MESS"), ERRO = code("ERRO"), OUTP = code("OUTP"),
  HELP = code("HELP"), LU = code("LU"), LOG = code("LOG"), END = code("END"), PREF = code("PREF"),
  Y = code("Y"), CALL = code("CALL"), BACK = code("BACK"), OVER = code("OVER"), RETU = code("RETU")
};
// Token 2 of a channel command or of PREF (ECHO, then the prefixes' channels), and the switch word.
inline constexpr std::string_view kSecondWords = "ECHO INPU OUTP READ SAVE HELP $";
inline constexpr std::string_view kSwitchWords = "ON OFF APP $";
enum SecondWord { ECHO = keywordCode(kSecondWords, "ECHO") };
enum SwitchWord {
  ON = keywordCode(kSwitchWords, "ON"), OFF = keywordCode(kSwitchWords, "OFF"),
  APP = keywordCode(kSwitchWords, "APP")
};
}  // namespace switchmenu

// A token ON or OFF, as every module's switches read it (readers.cpp's LFONOFF and the modules
// that match it themselves).
namespace onoff {
inline constexpr std::string_view kTable = "ON OFF $";
enum Word { ON = keywordCode(kTable, "ON"), OFF = keywordCode(kTable, "OFF") };
}  // namespace onoff

// The side of a DRAW switch (module_loop.cpp's drawSwitchCommand, VAREL's storage warning).
namespace drawside {
inline constexpr std::string_view kTable = "TOP BOTT ALL $";
enum Side {
  TOP = keywordCode(kTable, "TOP"), BOTT = keywordCode(kTable, "BOTT"),
  ALL = keywordCode(kTable, "ALL")
};
}  // namespace drawside

// MAIN's COIN command: token 2 ON or OFF (onoff), token 3 after a distance CHEC.
namespace coin {
inline constexpr std::string_view kCheckTable = "CHEC $";
enum Word { CHEC = keywordCode(kCheckTable, "CHEC") };
}  // namespace coin

}  // namespace core::keywords
