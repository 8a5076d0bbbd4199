// The keyword tables of the CHECK menus and their commands named from them: a code is its keyword's
// place in its table (in a module of several tables, plus the row width times the table's index),
// computed at compile time, so that a name that is not a word of its table does not compile. A
// repeated keyword is named by its first entry, the one a typed word matches.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core::keywords {

// CHECK (check.cpp).
namespace check {
// Turns the keyword text of the check menus into named integer constants, so that the words
// matched at run time and the case labels of a dispatch are tied to the same string. A menu's
// namespace holds its table or tables, each ended by $, a consteval code() that looks a word up
// there, and an unscoped enum whose values convert to the int a command function receives. The
// table goes into the module's MenuSpec and the enum into its switch, as GIVEN CHECK and
// LINESINK-CHECK do. Codes count from 1, because runCheck takes 0 to mean that a pass has no
// command to run.
inline constexpr int kWidth = 18;  // the dispatch's row width
// Three separate strings, each with its own $. SUMM is 1 and TRAC 18, WARE is 18 + 1 = 19, and
// DENS is 2 * 18 + 1 = 37. The first two rows are full: a nineteenth word in the first would get
// 19, the code of WARE. A new word fits in the third row, which ends at SDIS = 43, unless kWidth
// grows together with the dispatch.
inline constexpr std::string_view kTables[3] = {
    "SUMM CONT OMEG DISC HEAD AQUI GIVE REFE WELL LINE AREL DROO DOUB CURE LEAK LOWE LAYE TRAC $",
    "WARE TOP BOTT HELP NDIS PERM BASE THIC SUPE MLAR RRES LRES POLY ATAR VDEN RETU VARE STRI $",
    "DENS FWHE SDAT MRES TIM TSTE SDIS $"};
// Being consteval, it takes only words known at compile time; a word typed by the user has to be
// matched at run time against the same tables.
consteval int code(std::string_view word) { return keywordCode(kTables, kWidth, word); }
// RETU is the sixteenth word of the second row, so its code is 18 + 16 = 34. It is not the highest
// code: VARE, STRI and the whole third row come after it, so a test such as "at or above RETU"
// would not single out the return.
enum Code {
  SUMM = code("SUMM"), CONT = code("CONT"), OMEG = code("OMEG"), DISC = code("DISC"),
  HEAD = code("HEAD"), AQUI = code("AQUI"), GIVE = code("GIVE"), REFE = code("REFE"),
  WELL = code("WELL"), LINE = code("LINE"), AREL = code("AREL"), DROO = code("DROO"),
  DOUB = code("DOUB"), CURE = code("CURE"), LEAK = code("LEAK"), LOWE = code("LOWE"),
  LAYE = code("LAYE"), TRAC = code("TRAC"), WARE = code("WARE"), TOP = code("TOP"),
  BOTT = code("BOTT"), HELP = code("HELP"), NDIS = code("NDIS"), PERM = code("PERM"),
  BASE = code("BASE"), THIC = code("THIC"), SUPE = code("SUPE"), MLAR = code("MLAR"),
  RRES = code("RRES"), LRES = code("LRES"), POLY = code("POLY"), ATAR = code("ATAR"),
  VDEN = code("VDEN"), RETU = code("RETU"), VARE = code("VARE"), STRI = code("STRI"),
  DENS = code("DENS"), FWHE = code("FWHE"), SDAT = code("SDAT"), MRES = code("MRES"),
  TIM = code("TIM"), TSTE = code("TSTE"), SDIS = code("SDIS")
};
}  // namespace check

// POLYGON-CHECK (bncheck.cpp).
namespace bncheck {
inline constexpr std::string_view kTable = "SUMM POLY HELP RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// The values follow the table without an edit here: a word inserted between POLY and HELP would
// move HELP from 3 to 4 and RETU from 4 to 5. The new word itself still needs its own enumerator
// before a switch can name it.
enum Command {
  SUMM = code("SUMM"), POLY = code("POLY"), HELP = code("HELP"), RETU = code("RETU")
};
}  // namespace bncheck

// AQUITARD-CHECK (atcheck.cpp).
namespace atcheck {
inline constexpr std::string_view kTable =
    "SUMM CONT RANG HELP LAYO PAGE TOP BOTT LAYE LKUP STRE POLY OUTS RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), CONT = code("CONT"), RANG = code("RANG"), HELP = code("HELP"),
  LAYO = code("LAYO"), PAGE = code("PAGE"), TOP = code("TOP"), BOTT = code("BOTT"),
  LAYE = code("LAYE"), LKUP = code("LKUP"), STRE = code("STRE"), POLY = code("POLY"),
  OUTS = code("OUTS"), RETU = code("RETU")
};
// The kinds of RANG, in the order of the aquitard kinds ATK_* (atcheck.cpp checks it).
inline constexpr std::string_view kKindTable = "RRES LRES MRES FHEA MFHE $";
// The values run from RRES = 1 to MFHE = 5. Reordering the words renumbers the kinds, so a change
// has to be made in the ATK_* order as well.
enum Kind {
  KIND_RRES = keywordCode(kKindTable, "RRES"), KIND_LRES = keywordCode(kKindTable, "LRES"),
  KIND_MRES = keywordCode(kKindTable, "MRES"), KIND_FHEA = keywordCode(kKindTable, "FHEA"),
  KIND_MFHE = keywordCode(kKindTable, "MFHE")
};
}  // namespace atcheck

// DOUBLE-ROOT-CHECK (drcheck.cpp).
namespace drcheck {
inline constexpr std::string_view kTable =
    "SUMM RANG ENDS CONT POLE 0VAR PVAR HELP BVAL LAYO PAGE LAYE RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// VAR0 stands for the keyword 0VAR, because a C++ name cannot begin with a digit. The lookup still
// uses the table's spelling and gives 6.
enum Command {
  SUMM = code("SUMM"), RANG = code("RANG"), ENDS = code("ENDS"), CONT = code("CONT"),
  POLE = code("POLE"), VAR0 = code("0VAR"), PVAR = code("PVAR"), HELP = code("HELP"),
  BVAL = code("BVAL"), LAYO = code("LAYO"), PAGE = code("PAGE"), LAYE = code("LAYE"),
  RETU = code("RETU")
};
// The kinds of RANG, in the order of the double-root kinds DRCRACK.. (drcheck.cpp checks it).
inline constexpr std::string_view kKindTable = "CRAC CANA LEAK DRAI IMPE $";
// Kind numbers hold only within their own namespace: LEAK is 3 here, 4 among the area-element
// kinds and 1 among the types of cucheckmod. Passing one where another is expected would compile
// and select a different kind.
enum Kind {
  KIND_CRAC = keywordCode(kKindTable, "CRAC"), KIND_CANA = keywordCode(kKindTable, "CANA"),
  KIND_LEAK = keywordCode(kKindTable, "LEAK"), KIND_DRAI = keywordCode(kKindTable, "DRAI"),
  KIND_IMPE = keywordCode(kKindTable, "IMPE")
};
}  // namespace drcheck

// VARDENS-CHECK (vdcheck.cpp).
namespace vdcheck {
inline constexpr std::string_view kTable = "SUMM LAYE RANG CONT POTH HTPO SDIS SJUM HELP RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// Codes are just as local to their menu: LAYE is 2 here and 9 in the aquitard and well menus.
enum Command {
  SUMM = code("SUMM"), LAYE = code("LAYE"), RANG = code("RANG"), CONT = code("CONT"),
  POTH = code("POTH"), HTPO = code("HTPO"), SDIS = code("SDIS"), SJUM = code("SJUM"),
  HELP = code("HELP"), RETU = code("RETU")
};
}  // namespace vdcheck

// WELL-CHECK (wlcheck.cpp).
namespace wlcheck {
inline constexpr std::string_view kTable = "SUMM CONT DISC INPU RANG LAYO PAGE HELP LAYE RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), CONT = code("CONT"), DISC = code("DISC"), INPU = code("INPU"),
  RANG = code("RANG"), LAYO = code("LAYO"), PAGE = code("PAGE"), HELP = code("HELP"),
  LAYE = code("LAYE"), RETU = code("RETU")
};
// The kinds of RANG: the well lists of a layer.
inline constexpr std::string_view kKindTable = "GIVE HEAD TIME MULT $";
// GIVEN and MULTI are only the C++ names; the lookup must use GIVE and MULT as the table spells
// them. The kinds run from 1 to 4, the same numbers as the commands SUMM to INPU, and both enums
// convert to int, so the compiler does not stop a kind from being used as a command code.
enum Kind {
  GIVEN = keywordCode(kKindTable, "GIVE"), HEAD = keywordCode(kKindTable, "HEAD"),
  TIME = keywordCode(kKindTable, "TIME"), MULTI = keywordCode(kKindTable, "MULT")
};
}  // namespace wlcheck

// REFERENCE CHECK (refcheck.cpp).
namespace refcheck {
// CONT and CONS differ only in their fourth letter, so three letters could not tell them apart.
inline constexpr std::string_view kTable = "CONT CONS RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  CONT = code("CONT"), CONS = code("CONS"), RETU = code("RETU")
};
}  // namespace refcheck

// TRACE-CHECK (trcheck.cpp).
namespace trcheck {
inline constexpr std::string_view kTable = "FUNC ELEM CURV RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// Code 1 is FUNC here, as this menu has no SUMM; code shared between menus cannot take 1 to be the
// summary.
enum Command {
  FUNC = code("FUNC"), ELEM = code("ELEM"), CURV = code("CURV"), RETU = code("RETU")
};
}  // namespace trcheck

// BESSEL-WELL-CHECK (wmcheck.cpp).
namespace wmcheck {
// The two literals join into one string, so the space after BOTT is needed: without it the table
// would hold the single word BOTTD2PH and the lookups of BOTT and D2PH would fail to compile. Only
// the last literal carries the $. D2PH follows BOTT = 19 as 20, and RETU is 24.
inline constexpr std::string_view kTable =
    "SUMM WELL BOUN BVAL RANG LAYO PAGE HELP LAYE DENS PHII ALPH BETA LI2P FAR SING TEST TOP BOTT "
    "D2PH DISC JUMP APPR RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), WELL = code("WELL"), BOUN = code("BOUN"), BVAL = code("BVAL"),
  RANG = code("RANG"), LAYO = code("LAYO"), PAGE = code("PAGE"), HELP = code("HELP"),
  LAYE = code("LAYE"), DENS = code("DENS"), PHII = code("PHII"), ALPH = code("ALPH"),
  BETA = code("BETA"), LI2P = code("LI2P"), FAR = code("FAR"), SING = code("SING"),
  TEST = code("TEST"), TOP = code("TOP"), BOTT = code("BOTT"), D2PH = code("D2PH"),
  DISC = code("DISC"), JUMP = code("JUMP"), APPR = code("APPR"), RETU = code("RETU")
};
}  // namespace wmcheck

// DOUBLET-CHECK (dbcheck.cpp).
namespace dbcheck {
inline constexpr std::string_view kTable = "SUMM RANG LAYE HELP PROP NODE CONT TEST RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// RETU has to keep its place in a menu run by runCheck, whose loop returns only when the command
// function answers false.
enum Command {
  SUMM = code("SUMM"), RANG = code("RANG"), LAYE = code("LAYE"), HELP = code("HELP"),
  PROP = code("PROP"), NODE = code("NODE"), CONT = code("CONT"), TEST = code("TEST"),
  RETU = code("RETU")
};
}  // namespace dbcheck

// LINESINK-CHECK (lscheck.cpp).
namespace lscheck {
inline constexpr std::string_view kTable =
    "SUMM CONT DISC ENDS BVAL RANG LAYO PAGE HELP LAYE RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), CONT = code("CONT"), DISC = code("DISC"), ENDS = code("ENDS"),
  BVAL = code("BVAL"), RANG = code("RANG"), LAYO = code("LAYO"), PAGE = code("PAGE"),
  HELP = code("HELP"), LAYE = code("LAYE"), RETU = code("RETU")
};
// The kinds of RANG.
inline constexpr std::string_view kKindTable = "GIVE HEAD RESI MRES $";
// GIVEN = 1 and MRES = 4 also serve as the lower and upper bounds in countOf of lscheck.cpp. A
// kind added after MRES would count as 0 there, and one added between them would fall into the
// MRES default of countsOf and listOf until it gets its own case.
enum Kind {
  GIVEN = keywordCode(kKindTable, "GIVE"), HEAD = keywordCode(kKindTable, "HEAD"),
  RESI = keywordCode(kKindTable, "RESI"), MRES = keywordCode(kKindTable, "MRES")
};
}  // namespace lscheck

// WAREL-CHECK (wacheck.cpp).
namespace wacheck {
inline constexpr std::string_view kTable = "SUMM WELL HELP LAYE TOL EXAC RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// TOL is looked up with its three letters as written in the table, without padding, and gets 5.
enum Command {
  SUMM = code("SUMM"), WELL = code("WELL"), HELP = code("HELP"), LAYE = code("LAYE"),
  TOL = code("TOL"), EXAC = code("EXAC"), RETU = code("RETU")
};
}  // namespace wacheck

// AREL-CHECK (archeck.cpp).
namespace archeck {
inline constexpr std::string_view kTable =
    "SUMM CONT DISC CORN BVAL RANG HELP LAYO PAGE TOP BOTT LAYE LKUP BOX RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), CONT = code("CONT"), DISC = code("DISC"), CORN = code("CORN"),
  BVAL = code("BVAL"), RANG = code("RANG"), HELP = code("HELP"), LAYO = code("LAYO"),
  PAGE = code("PAGE"), TOP = code("TOP"), BOTT = code("BOTT"), LAYE = code("LAYE"),
  LKUP = code("LKUP"), BOX = code("BOX"), RETU = code("RETU")
};
// The kinds of RANG, in the order of the area-element kinds ARK_* (archeck.cpp checks it).
inline constexpr std::string_view kKindTable = "GIVE RESI MRES LEAK $";
// RESI is 2 and MRES 3 here, one lower than the line-sink kinds of the same names, because this
// table has no HEAD. The order is tied to ARK_*, so words cannot be moved in this table alone.
enum Kind {
  KIND_GIVE = keywordCode(kKindTable, "GIVE"), KIND_RESI = keywordCode(kKindTable, "RESI"),
  KIND_MRES = keywordCode(kKindTable, "MRES"), KIND_LEAK = keywordCode(kKindTable, "LEAK")
};
}  // namespace archeck

// AQUIFER-CHECK (aqcheck.cpp).
namespace aqcheck {
inline constexpr std::string_view kTable = "SUMM POLY LAYE GLOB TEST RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), POLY = code("POLY"), LAYE = code("LAYE"), GLOB = code("GLOB"),
  TEST = code("TEST"), RETU = code("RETU")
};
}  // namespace aqcheck

// GIVEN CHECK (gvcheck.cpp).
namespace gvcheck {
inline constexpr std::string_view kTable = "SUMM POND UNIF RAIN RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// Typing RAIN gives 4, which leads to rain() in gvcheck.cpp; RETU gives 5, which has no case there
// and ends the loop through the default.
enum Command {
  SUMM = code("SUMM"), POND = code("POND"), UNIF = code("UNIF"), RAIN = code("RAIN"),
  RETU = code("RETU")
};
}  // namespace gvcheck

// STRING-CHECK (strcheck.cpp).
namespace strcheck {
inline constexpr std::string_view kTable = "SUMM RANG NODE LAYO PAGE HELP MISC RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), RANG = code("RANG"), NODE = code("NODE"), LAYO = code("LAYO"),
  PAGE = code("PAGE"), HELP = code("HELP"), MISC = code("MISC"), RETU = code("RETU")
};
}  // namespace strcheck

// SUPERBLOCK-CHECK (sbcheck.cpp).
namespace sbcheck {
inline constexpr std::string_view kTable = "SUMM RANG CENT BOX AQUI LAYE RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
// A source file should open only one menu namespace with a using directive: names such as SUMM,
// LAYE and RETU exist in several, and using one would be ambiguous if two were open.
enum Command {
  SUMM = code("SUMM"), RANG = code("RANG"), CENT = code("CENT"), BOX = code("BOX"),
  AQUI = code("AQUI"), LAYE = code("LAYE"), RETU = code("RETU")
};
}  // namespace sbcheck

// SD/CUREL-CHECK (cucheckmod.cpp).
namespace cucheckmod {
inline constexpr std::string_view kTable =
    "SUMM CONT NODE BVAL RANG LAYO PAGE HELP LAYE STRE FUNC LAMB COEF RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), CONT = code("CONT"), NODE = code("NODE"), BVAL = code("BVAL"),
  RANG = code("RANG"), LAYO = code("LAYO"), PAGE = code("PAGE"), HELP = code("HELP"),
  LAYE = code("LAYE"), STRE = code("STRE"), FUNC = code("FUNC"), LAMB = code("LAMB"),
  COEF = code("COEF"), RETU = code("RETU")
};
// The boundary-condition types of a range and the entries of STRE, named from their tables.
inline constexpr std::string_view kTypeTable =
    "LEAK IMPE CRAC DRAI QDRA HEAD GIVE LDIS RESI MRES $";
inline constexpr std::string_view kStrengthTable = "ENTE QENT TCOE $";
namespace bc {
// The nested namespace keeps these unscoped names apart from the commands, so they are written
// bc::HEAD and so on. LEAK is 1, HEAD is 6 and MRES is 10.
enum Type {
  LEAK = keywordCode(kTypeTable, "LEAK"), IMPE = keywordCode(kTypeTable, "IMPE"),
  CRAC = keywordCode(kTypeTable, "CRAC"), DRAI = keywordCode(kTypeTable, "DRAI"),
  QDRA = keywordCode(kTypeTable, "QDRA"), HEAD = keywordCode(kTypeTable, "HEAD"),
  GIVE = keywordCode(kTypeTable, "GIVE"), LDIS = keywordCode(kTypeTable, "LDIS"),
  RESI = keywordCode(kTypeTable, "RESI"), MRES = keywordCode(kTypeTable, "MRES")
};
}  // namespace bc
// These codes, 1 to 3, index kStrengthTable and are unrelated to the command codes; STRE itself is
// command 10.
enum Strength {
  ENTE = keywordCode(kStrengthTable, "ENTE"), QENT = keywordCode(kStrengthTable, "QENT"),
  TCOE = keywordCode(kStrengthTable, "TCOE")
};
}  // namespace cucheckmod

// VAREL-CHECK (mlcheck.cpp, mlcheckprobe.cpp).
namespace mlcheck {
// One table again, split over two literals: the space after CAPG keeps it apart from CDIS. The
// first literal holds 18 words, so CDIS is 19 and RETU, the last, is 31.
inline constexpr std::string_view kTable =
    "SUMM CONT DISC BASI BVAL RANG HELP LAYO PAGE TOP BOTT LAYE LKUP STRE INPU POLY DENS CAPG "
    "CDIS PARA APOT ALEA ADIS AHEA FAR JUMP TEST EXAM PLEA LZER RETU $";
consteval int code(std::string_view word) { return keywordCode(kTable, word); }
enum Command {
  SUMM = code("SUMM"), CONT = code("CONT"), DISC = code("DISC"), BASI = code("BASI"),
  BVAL = code("BVAL"), RANG = code("RANG"), HELP = code("HELP"), LAYO = code("LAYO"),
  PAGE = code("PAGE"), TOP = code("TOP"), BOTT = code("BOTT"), LAYE = code("LAYE"),
  LKUP = code("LKUP"), STRE = code("STRE"), INPU = code("INPU"), POLY = code("POLY"),
  DENS = code("DENS"), CAPG = code("CAPG"), CDIS = code("CDIS"), PARA = code("PARA"),
  APOT = code("APOT"), ALEA = code("ALEA"), ADIS = code("ADIS"), AHEA = code("AHEA"),
  FAR = code("FAR"), JUMP = code("JUMP"), TEST = code("TEST"), EXAM = code("EXAM"),
  PLEA = code("PLEA"), LZER = code("LZER"), RETU = code("RETU")
};
// The kinds of RANG (MlCheckKind).
inline constexpr std::string_view kKindTable = "GIVE RESI MRES LEAK CONS STOR $";
}  // namespace mlcheck

}  // namespace core::keywords
