/*
 * Runs the steps a command menu repeats: send the path, report the last line's errors, read a
 * line, split it into tokens and match the first one. All of these share PARSERSTATE: the matcher
 * leaves its flags there, and the next menuStart turns them into a message and clears them, so a
 * module can drop a bad line and loop again. The switch commands and the leaky-layer warning work
 * on the current line or on the caller's own variables.
 */
#include "core/shell/module_loop.h"

#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/shell/keywords.h"
#include "core/shell/lines.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

void sendMenuPath(std::string_view path) {
  if (!isTrue(LFGUIREPLAY())) SENDGUIMENUPATH(path, static_cast<int>(path.size()));
}

// Both flags are cleared even when one message is written, so an error is reported once and does
// not carry into the next line. LENDLINE is left as it stands.
void reportFlags(std::string_view missingText, std::string_view illegalText) {
  ParserState& p = PARSERSTATE;
  if (isTrue(p.LMISSING))
    writeLines(3, {missingText});
  else if (isTrue(p.LILLEGAL))
    writeLines(3, {illegalText});
  p.LMISSING = LFALSE;
  p.LILLEGAL = LFALSE;
}

void menuStart(const MenuSpec& spec) {
  if (spec.sendPath) sendMenuPath(spec.path);
  reportFlags(spec.missingText, spec.illegalText);
}

int menuRead(std::string_view table) {
  IOLINES(1, 0);
  TOKENIZE();
  return menuRematch(table);
}

// A set flag outranks the position: the caller gets 0 and goes round its loop, while the flags
// stay up for the next menuStart to report.
int menuRematch(std::string_view table) {
  int position = 0;
  KWMATCH(table, 1, position);
  const ParserState& p = PARSERSTATE;
  if (isTrue(p.LMISSING) || isTrue(p.LILLEGAL) || isTrue(p.LENDLINE)) return 0;
  return position;
}

// With width 20, a match at position 3 of the second table gives 3 + 20 * 1 = 23. Only LILLEGAL
// leads on to the next table; a missing token or an ended line stops the search at once. When no
// table matches, LILLEGAL is still set on return, so the caller must test the flags before using
// the code.
int matchTables(std::span<const std::string_view> tables, int width) {
  ParserState& p = PARSERSTATE;
  int code = 0;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    p.LMISSING = p.LILLEGAL = p.LENDLINE = LFALSE;
    int position = 0;
    KWMATCH(tables[t], 1, position);
    code = position + width * static_cast<int>(t);
    if (!isTrue(p.LILLEGAL)) break;
  }
  return code;
}

void onOffSwitchCommand(LOGICAL& sw, std::string_view enabled, std::string_view disabled) {
  if (tokenPresent(2)) {
    int position = 0;
    const LOGICAL on = LFONOFF(position, 2);
    // LFONOFF answers false for OFF and also for an unreadable token, so the flags must be tested
    // before the switch is stored.
    if (paramFlagsSet()) return;
    sw = on;
  }
  writeLines(2, {isTrue(sw) ? enabled : disabled});
}

bool drawSwitchCommand(std::string_view kindTable, int kinds,
                       const std::function<LOGICAL&(int kind, int side)>& sw,
                       const std::function<std::string_view(int kind, int side)>& line,
                       std::string_view none) {
  if (tokenPresent(2)) {
    int what = 0;
    KWMATCH(kindTable, 2, what);
    if (illegal() || what < 1) return false;
    // The table lists OFF and ON after the kinds: with three kinds, 4 is OFF and 5 is ON, and
    // either sets both sides of all three kinds.
    if (what > kinds) {
      for (int k = 1; k <= kinds; ++k)
        for (int b = 1; b <= 2; ++b) sw(k, b) = what == kinds + 2 ? LTRUE : LFALSE;
    } else {
      namespace side = keywords::drawside;
      static_assert(side::TOP == 1 && side::BOTT == 2);  // the switches' sides
      int where = 0;
      KWMATCH(side::kTable, 3, where);
      if (illegal() || where < 1) return false;
      int position = 0;
      const bool on = isTrue(LFONOFF(position, 4));
      // A false answer counts as OFF only when the position says so. With token 4 missing or
      // unknown the switches keep their values, the flags stay set and the report below still
      // runs.
      if (on || position == keywords::onoff::OFF)
        for (int b = side::TOP; b <= side::BOTT; ++b)
          if (where == side::ALL || where == b) sw(what, b) = LF(on);
    }
  }
  bool any = false;
  for (int k = 1; k <= kinds; ++k)
    for (int b = 1; b <= 2; ++b)
      if (isTrue(sw(k, b))) {
        writeLines(2, {line(k, b)});
        any = true;
      }
  if (!any) writeLines(2, {none});
  return true;
}

// Writes the message alone: neither the layer nor the boundary is changed here. The flags belong
// to the caller, so they must outlive the single entry for the warning not to be repeated.
void leakyLayerWarning(int layer, int lastLayer, bool upper, bool& warnedBottom, bool& warnedTop) {
  if (layer == 1 && upper) {
    if (warnedBottom) return;
    warnedBottom = true;
    writeLines(3, {"+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE ONLY AT THE BOTTOM",
                   "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++"});
  } else if (layer == lastLayer && !upper) {
    if (warnedTop) return;
    warnedTop = true;
    writeLines(3, {"+++THE CURRENT LAYER NUMBER IS " + fmtI(lastLayer, 4) +
                       "; LEAKY ELEMENTS CAN BE ONLY AT THE TOP",
                   "   ELEMENTS WILL BE ENTERED AT THE TOP+++"});
  }
}

}  // namespace core
