// The command-module loop that every menu of the core runs. The keyword table and the codes
// named from it live in the folder's keywords.h:
//
//   inline constexpr std::string_view kTable = "LAYE POLY ... RETU $";
//   enum Command { LAYE = keywordCode(kTable, "LAYE"), ..., RETU = keywordCode(kTable, "RETU") };
//
//   const MenuSpec spec{"aqui#", "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++",
//                       "+++ ILLEGAL COMMAND IN AQUIFER +++", kTable};
//   for (;;) {
//     switch (menuPass(spec, [] { writeLines(2, {"\\\\\\  MODULE=...", "<LAYER>..."}); })) {
//       case 0: continue;               // bad, empty, comment, STOP or function-key line
//       case LAYE: ...                  // token 1 matched LAYE
//       case RETU: return;
//     }
//   }
//
// A pass sends the menu path to the GUI console (unless it is replaying one), reports the flags
// left by the previous line with the module's two error texts and clears them, writes the banner,
// reads a line, tokenizes it and matches token 1.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "core/shell/text.h"

namespace core {

struct MenuSpec {
  std::string_view path;         // menu path that re-enters the module ("aqui#"; "" for none)
  std::string_view missingText;  // written whole on the ERROR channel when LMISSING is set
  std::string_view illegalText;  // written when LILLEGAL alone is set
  std::string_view table;        // keyword table of token 1
  bool sendPath = true;          // false: the module gives the console no path at all
};

// SENDGUIMENUPATH(path) unless the GUI console is replaying a path.
void sendMenuPath(std::string_view path);
// The missing-parameter text when LMISSING is set, otherwise the illegal-command text when
// LILLEGAL is set (ERROR channel, one line); then clears both flags.
void reportFlags(std::string_view missingText, std::string_view illegalText);
// Menu path (when spec.sendPath) and flag report.
void menuStart(const MenuSpec& spec);
// Reads a line, tokenizes it and matches token 1 against table: the position, or 0 when
// LMISSING, LILLEGAL or LENDLINE is set.
int menuRead(std::string_view table);

// Token 1 of the line already in LINE matched again, without a new read (a data loop ended on a
// command): the position, or 0 when LMISSING, LILLEGAL or LENDLINE is set.
int menuRematch(std::string_view table);

// Token 1 matched against several tables in turn, the three flags cleared before each attempt:
// the position in the first table that matches plus width times the table's index (0-based), with
// the flags as the last attempt left them.
int matchTables(std::span<const std::string_view> tables, int width);

// The code that matchTables (or, for one table, menuRead) gives the keyword `word` of `tables`.
// Modules name their codes with it at compile time, so a name that is not a whole word of its
// tables, or that lies beyond its row's width, does not compile.
constexpr int keywordCode(std::span<const std::string_view> tables, int width,
                          std::string_view word) {
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const std::string_view table = tables[t];
    int number = 1;
    std::size_t begin = 0;
    while (begin < table.size() && table[begin] != '$') {
      std::size_t end = table.find(' ', begin);
      if (end == std::string_view::npos) end = table.size();
      if (table.substr(begin, end - begin) == word) {
        if (width > 0 && number > width) throw "keyword beyond its row's width";
        return number + width * static_cast<int>(t);
      }
      ++number;
      begin = end + 1;
    }
  }
  throw "keyword not in its table";
}
constexpr int keywordCode(std::string_view table, std::string_view word) {
  const std::string_view tables[1] = {table};
  return keywordCode(tables, 0, word);
}

// A module's DRAW command over its outline switches, kinds 1..kinds with a top (1) and a bottom
// (2) switch each: token 2 against kindTable (the kinds, then OFF and ON), for a kind token 3
// against "TOP BOTT ALL $" and token 4 ON or OFF. False, with nothing reported, when token 2 or 3
// is not recognised; otherwise the switches that are on are reported, one line each from
// line(kind, side), or the single line `none`.
bool drawSwitchCommand(std::string_view kindTable, int kinds,
                       const std::function<LOGICAL&(int kind, int side)>& sw,
                       const std::function<std::string_view(int kind, int side)>& line,
                       std::string_view none);

// A module's DRAW command over one switch: an ON or OFF in token 2 sets it, then the state is
// reported with the enabled or disabled line. Without token 2 only the report; a token 2 that is
// neither leaves the switch and reports nothing (the flag is reported at the next pass).
void onOffSwitchCommand(LOGICAL& sw, std::string_view enabled, std::string_view disabled);

// The warning of a leaky entry in an end layer, once per call of the module: in layer 1 with
// leaky entries on the upper boundary (they go to the bottom), in lastLayer with leaky entries on
// the lower boundary (they go to the top). The two flags remember each warning.
void leakyLayerWarning(int layer, int lastLayer, bool upper, bool& warnedBottom, bool& warnedTop);

// One pass of the loop; banner() writes the module's banner.
template <class Banner>
int menuPass(const MenuSpec& spec, Banner&& banner) {
  menuStart(spec);
  banner();
  return menuRead(spec.table);
}

// A pass of the loop, or, when rematch is set, the current line matched again (rematch cleared).
template <class Banner>
int menuNext(const MenuSpec& spec, bool& rematch, Banner&& banner) {
  if (rematch) {
    rematch = false;
    return menuRematch(spec.table);
  }
  return menuPass(spec, banner);
}

}  // namespace core
