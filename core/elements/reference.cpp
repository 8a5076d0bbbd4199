/*
 * Reads reference points and heads line by line and stores each for a layer held locally in the
 * loop. A line that starts with a letter is matched as a command, and any other is stored as data,
 * after which the layer moves on. Starting at layer 1, two data lines can thus fill layers 1 and 2
 * without a layer command between them.
 */
#include "core/elements/reference.h"

#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/keywords.h"
#include "core/elements/superposition.h"
#include "core/shell/chars.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

namespace {

using namespace keywords::reference;

const MenuSpec kMenu{"reference#", "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE+++",
                     "+++ILLEGAL COMMAND IN REFERENCE+++", kTable};

void banner(int layer) {
  writeLines(2, {"\\\\\\  Module=REFERENCE;      Layer=  " + fmtI(layer, 4) +
                     "  Level=1    Routine=INPUT        ///",
                 "(XREF,YREF,HEADREF)<HELP><LAYER>(I)"});
}

// A data line for the module layer; the layer advances to the next one.
void store(int& layer) {
  float xy[2];
  GETREAL2(xy, 1);
  const float head = TOKENREAL(3);
  refuseBeyond(head, kMaxLevel);
  // Leaving here keeps the layer too, so a retyped line goes to the layer that was refused.
  if (paramFlagsSet()) return;  // reported before the next prompt
  if (layer > AQGETNLAYERS()) layer = AQCHKLAYER(layer);
  PutRfPoint(layer, static_cast<double>(head),
             cdouble(static_cast<double>(xy[0]), static_cast<double>(xy[1])), LTRUE);
  PutRfChanged(LTRUE);
  // At MAXAQLAYERS the layer stays put, and a further data line replaces the point just stored.
  if (layer < MAXAQLAYERS) layer = AQCHKLAYERNR(layer + 1);
  SOMARKNEW();
}

}  // namespace

void REFERENCE(LOGICAL& handBack) {
  handBack = LFALSE;
  int layer = GETCURLAYER();
  PARSERSTATE.LILLEGAL = LFALSE;
  PARSERSTATE.LMISSING = LFALSE;
  for (;;) {
    menuStart(kMenu);
    banner(layer);
    IOLINES(1, 0);
    TOKENIZE();
    if (!tokenPresent(1) || isTrue(PARSERSTATE.LENDLINE)) continue;  // empty or comment line
    char c = ' ';
    TOKENCHAR(c, 1);
    if (missing()) continue;
    if (!isTrue(LFLETTER(c))) {
      store(layer);
      continue;
    }
    int position = 0;
    KWMATCH(kTable, 1, position);
    // The flag is cleared before returning, so the caller does not find an error pending for a
    // line it has yet to match.
    if (illegal() && !missing()) {  // not ours: MAIN takes the line
      PARSERSTATE.LILLEGAL = LFALSE;
      handBack = LTRUE;
      return;
    }
    if (paramFlagsSet() || isTrue(PARSERSTATE.LENDLINE)) continue;
    if (position == RETU) return;
    layer = moduleLayerCommand(layer);  // LAYE
  }
}

}  // namespace core
