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

#include <complex>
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
// The same from tokens n and n + 1.
bool checkReadRangeFrom(int n, int& first, int& last);

// A range over the per-layer list of one element kind, set by RANG kindword NR1 [NR2].
struct KindRange {
  int kind = 1;
  int first = 1;
  int last = 1;
  bool set = false;
  int count = 0;  // of the range kind in the layer, as the last RANG found it
};

// RANG kindword NR1 [NR2]: token 2 matched against kinds, NR1 from token 3, NR2 from token 4 (else
// NR1). Nothing changes when a flag is set afterwards. Otherwise NR1 below 1 becomes 1, the range is
// stored and set, and with n = count(layer, kind) the START (n < NR1) or END (n < NR2) message
// "+++... ADDRESS OUT OF RANGE, THERE ARE " n " SUCH" noun is written; NR2 is lowered to n.
void checkRangeByKind(KindRange& range, std::string_view kinds, int layer,
                      int (*count)(int layer, int kind), std::string_view noun);
// RANG's clamping against the c elements of the kind: a first number above c writes "+++START
// ADDRESS OUT OF RANGE, THERE ARE " c suffix and becomes c (with c = 0 nothing is stored), a last
// number above c writes the END message and becomes c; then kind, first and last are stored and
// the range is set.
void checkStoreRange(KindRange& range, int kind, int first, int last, int c,
                     std::string_view suffix);
// The range fitted to a new layer holding n elements of its kind: NR1 becomes 0 when n < NR1, NR2
// becomes n when n < NR2, and the range is no longer set when either is 0.
void checkFitRange(KindRange& range, int n);

// LAYE: GETINT reads token 2 into layer (a missing token leaves it), then the submodule's layer
// check brings it into range.
void checkLayer(int& layer, int (*layerCheck)(int));
// The same where an unreadable number changes nothing: the check runs only when token 2 was read.
void checkLayerRead(int& layer, int (*layerCheck)(int));

// Clip of a listing to the elements that exist now: the last number to list of first..last when
// only 1..count are present.
inline int checkClip(int last, int count) { return last < count ? last : count; }

// The deferred range message of the previous command, when it asked for one ("+++YOU MUST SET
// THE RANGE FIRST+++", ERROR channel); the request is cleared.
void checkRangeMessage(bool& requested);

// LKUP [ON or OFF]: ON or OFF in token 2 sets the switch (another word raises the parser flags and
// leaves it); then the switch as it stands: onText or offText on the MESSAGES channel.
void checkUpperSwitch(LOGICAL& sw, std::string_view onText, std::string_view offText);

// Heads at z above (hu, the base of layer u) and below (hl, the top of layer u + 1) the bed below
// layer u, and the density correction of the bed where variable density is active in either
// layer (0 otherwise, with both heads at the aquifer tops).
void checkBedHeads(int u, const std::complex<double>& z, float& hu, float& hl, double& correction);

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

// LAYO of a family: the layout when it has elements, otherwise a new page as PAGE makes.
void checkPage();
template <class Draw>
void checkLayoutOrPage(bool any, Draw&& draw) {
  if (any)
    checkLayout(draw);
  else
    checkPage();
}

}  // namespace core
