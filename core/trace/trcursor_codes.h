// The keyword tables of TRACE's cursor level and its commands named from them (a repeated
// keyword is named by its first entry, the one a typed word matches).
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"

namespace core {

inline constexpr std::string_view kTrCursorTables[2] = {
    "BASE SURF COOR WLL TRAC CONT MENU SECT TOL COMM POTE LAYE WGEN PERM THIC BASE PORO HEAD "
    "DISC LEAK $",
    "MARK LKUP NDIS ENDD LKUP ERLE ERHE MHEA RRES LRES CURS HELP MRES MFHE CLEA RETU $"};

consteval int trCursorCode(std::string_view word) {
  return keywordCode(kTrCursorTables, 20, word);
}

enum class TrCursorCommand {
  BASE = trCursorCode("BASE"), SURF = trCursorCode("SURF"), COOR = trCursorCode("COOR"),
  WLL = trCursorCode("WLL"), TRAC = trCursorCode("TRAC"), CONT = trCursorCode("CONT"),
  MENU = trCursorCode("MENU"), SECT = trCursorCode("SECT"), TOL = trCursorCode("TOL"),
  COMM = trCursorCode("COMM"), POTE = trCursorCode("POTE"), LAYE = trCursorCode("LAYE"),
  WGEN = trCursorCode("WGEN"), PERM = trCursorCode("PERM"), THIC = trCursorCode("THIC"),
  PORO = trCursorCode("PORO"), HEAD = trCursorCode("HEAD"), DISC = trCursorCode("DISC"),
  LEAK = trCursorCode("LEAK"), MARK = trCursorCode("MARK"), LKUP = trCursorCode("LKUP"),
  NDIS = trCursorCode("NDIS"), ENDD = trCursorCode("ENDD"), ERLE = trCursorCode("ERLE"),
  ERHE = trCursorCode("ERHE"), MHEA = trCursorCode("MHEA"), RRES = trCursorCode("RRES"),
  LRES = trCursorCode("LRES"), CURS = trCursorCode("CURS"), HELP = trCursorCode("HELP"),
  MRES = trCursorCode("MRES"), MFHE = trCursorCode("MFHE"), CLEA = trCursorCode("CLEA"),
  RETU = trCursorCode("RETU")
};

}  // namespace core
