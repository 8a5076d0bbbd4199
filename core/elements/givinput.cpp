/*
 * Runs the menu loop that turns typed lines into calls of the given-flow setters. Each command
 * reads its tokens, checks their ranges and stores only when nothing was found illegal, so a
 * refused line leaves the table as it was. Refusals travel through the flags in PARSERSTATE.
 * SOCHANGED follows every stored uniform flow, rain area or pond. The pond loop can hand its last
 * line back to the menu as a command.
 */
#include "core/elements/givinput.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/elements/given.h"
#include "core/elements/keywords.h"
#include "core/elements/superposition.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

namespace {

using namespace keywords::givinput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN GIVEN+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN GIVEN+++";
constexpr std::string_view kPondMissing = "+++ILLEGAL OR MISSING PARAMETERS IN POND+++";
const MenuSpec kMenu{"given#", kMissing, kIllegal, kTable};

// Refuses the line with the module's parameter message on the next pass.
void refuseParameters() {
  PARSERSTATE.LMISSING = LTRUE;
  PARSERSTATE.LILLEGAL = LTRUE;
}

void banner(int layer) {
  writeLines(2, {"\\\\\\  Module=GIVEN; Layer=" + fmtI(layer, 4) +
                     "   Level=1    Routine=INPUT             ///",
                 "<LAYER><UNIFLOW>(Q0)[ANG]<RAIN>(N,XC,YC,A,B)[ANG]<HELP><POND><RESET>",
                 "<RETURN>"});
}

// Token 1 is the command word, so "UNIF 0.5 90" has q0 = 0.5 in token 2 and the angle in token 3;
// without an angle the flow runs along x.
void uniform(int layer) {
  const float q0 = TOKENREAL(2);
  const float angle = tokenPresent(3) ? TOKENREAL(3) : 0.0f;
  refuseBeyond(q0, kMaxStrength);
  if (illegal()) return;
  GVSETUNIFORM(layer, q0, angle);
  SOCHANGED();
}

void rain() {
  const float n = TOKENREAL(2);
  float centre[2];
  // Fills the centre from tokens 3 and 4.
  GETREAL2(centre, 3);
  const float a = TOKENREAL(5);
  const float b = TOKENREAL(6);
  const float angle = tokenPresent(7) ? TOKENREAL(7) : 0.0f;
  refuseBeyond(n, kMaxStrength);
  refuseBeyond(a, kMaxCoordinate);
  refuseBeyond(b, kMaxCoordinate);
  if (illegal()) return;
  // Tests the squares because their sum is the divisor of the rain potential. One zero axis
  // passes: with a = 0 the potential becomes -(n/2) t^2, which varies along the A axis only.
  if (a * a + b * b == 0.0f) {  // no axes: the rain potential has no shape
    refuseParameters();
    return;
  }
  GVSETRAIN(n, cfloat(centre[0], centre[1]), a, b, angle);
  SOCHANGED();
}

enum class PondEnd { Resume, Command };

// The pond input loop. Command: the current line holds a GIVEN command to be matched.
PondEnd ponds() {
  for (;;) {
    writeLines(2, {"\\\\\\  Module=GIVEN               Level=1    Routine=GIVEN POND        ///",
                   "(XC,YC,RAD,EXTRACTION RATE)"});
    IOLINES(1, 0);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    if (illegal()) return PondEnd::Resume;
    // A line that starts with a letter ends the pond input and is kept for the menu, so RAIN or
    // RETU can be typed straight at the pond prompt.
    if (isTrue(LFLETTER(c))) return PondEnd::Command;
    float centre[2];
    // Pond lines carry no command word, so the numbers start at token 1.
    GETREAL2(centre, 1);
    const float radius = TOKENREAL(3);
    const float rate = TOKENREAL(4);
    refuseBeyond(radius, kMaxCoordinate);
    refuseBeyond(rate, kMaxStrength);
    if (illegal() || missing()) {
      writeLines(3, {kPondMissing});
      // An illegal token leaves the pond loop; a missing one only asks for the line again.
      if (illegal()) return PondEnd::Resume;
      continue;
    }
    if (radiusOutside(radius)) {  // a pond needs an area its rate can spread over
      writeLines(3, {kPondMissing});
      continue;
    }
    if (GVADDPOND(cfloat(centre[0], centre[1]), radius, rate))
      SOCHANGED();
    else
      writeLines(3, {"+++MAX. NUMBER OF PONDS, " + fmtI(MAXPONDS, 4) + " EXCEEDED+++"});
  }
}

}  // namespace

void GIVEN() {
  int layer = GETCURLAYER();
  // Cleared on entry so that a refusal left by an earlier command is not taken for one of this
  // module.
  PARSERSTATE.LMISSING = LFALSE;
  PARSERSTATE.LILLEGAL = LFALSE;
  bool pending = false;  // the current line waits to be matched
  for (;;) {
    // The lambda is built anew on each pass and copies the layer, so the banner shows the one LAYE
    // has just set.
    const int command = menuNext(kMenu, pending, [layer] { banner(layer); });
    switch (command) {
      case POND:
        pending = ponds() == PondEnd::Command;
        break;
      case UNIF:
        uniform(layer);
        break;
      case RAIN:
        rain();
        break;
      case HELP:
        BLANKFILL(static_cast<int>(FILENAMELEN), LINEBUF.FILENAME.data());
        LINEBUF.FILENAME.assign(HELP_GIVEN);
        SHOWTEXTFILE(1);
        break;
      case LAYE: layer = moduleLayerCommand(layer); break;
      case RETU:
        return;
      case RESE:
        // Takes no layer: after the confirmation the uniform flow of all layers goes, along with
        // rain and ponds.
        if (isTrue(LFSURE())) GVRESET();
        break;
      default:
        break;
    }
  }
}

}  // namespace core
