// The loop that every check submodule runs, and the commands most of them share:
//
//   const CheckSpec spec{{"check#given#", "+++ILLEGAL OR MISSING ...+++",
//                         "+++ILLEGAL COMMAND ...+++", "SUMM POND UNIF RAIN RETU $"}, "Or..Chck.hlp"};
//   runCheck(spec.menu, [&] { banner(layer); }, [&](int code) {
//     switch (code) { case 1: ...; break; case 5: return false; }  // false: RETU
//     return true;
//   });
//
// A pass sends the menu path (unless replaying, or the spec sends none), reports the flags of the
// previous line with the two texts, calls banner() (which writes any deferred message of the
// previous command first, then the banner), reads a line and matches token 1; a line that sets
// a flag only ends the pass. The check modules keep their state for the whole run: no model reset
// clears it.
#pragma once

#include <string_view>

#include "core/shell/module_loop.h"
#include "core/shell/tokens.h"

namespace core {

struct CheckSpec {
  MenuSpec menu;
  std::string_view help;  // page shown by HELP ("" when the submodule has none)
};

// Runs passes until command(code) answers false (RETU). LILLEGAL and LMISSING are cleared first.
template <class Banner, class Command>
void runCheck(const MenuSpec& menu, Banner&& banner, Command&& command) {
  clearParamFlags();
  for (;;) {
    const int code = menuPass(menu, banner);
    if (code != 0 && !command(code)) return;
  }
}

// HELP: the page through SHOWTEXTFILE with the help-directory prefix.
void checkHelp(std::string_view page);

// RANG's reading: token 2 as first, token 3 as last when present (else last = first). False, with
// nothing stored, when LILLEGAL is set afterwards.
bool checkReadRange(int& first, int& last);

// LAYE: GETINT reads token 2 into layer (a missing token leaves it), then the submodule's layer
// check brings it into range.
void checkLayer(int& layer, int (*layerCheck)(int));

// Clip of a listing to the elements that exist now: the last number to list of first..last when
// only 1..count are present.
inline int checkClip(int last, int count) { return last < count ? last : count; }

// LAYO: opens the plot, draw() draws, one input line is read as the pause (its content is
// discarded), the plot is finished.
void checkLayoutBegin();
void checkLayoutEnd();
template <class Draw>
void checkLayout(Draw&& draw) {
  checkLayoutBegin();
  draw();
  checkLayoutEnd();
}

}  // namespace core
