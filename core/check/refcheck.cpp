// REFERENCE CHECK: the reference point of every layer in use, the head solved there beside the
// head given, and the solved constants.
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

using namespace keywords::refcheck;

const MenuSpec kMenu{"check#reference#", "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE CHECK+++",
                     "+++ILLEGAL COMMAND IN REFERENCE CHECK+++", kTable};

void banner() {
  writeLines(2, {"\\\\\\  Module=CHECK               Level=2    Routine=REFERENCE CHECK   ///",
                 "<CONTROL><CONSTANTS><RETURN>"});
}

// Layer numbers start at 1, so the constants are indexed by the layer itself with no offset.
void constants() {
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer)
    writeLines(4, {"LAYER" + fmtI(layer, 4) + "      CONSTANT" + fmtE(RFDATA.RFCONST[layer], 14, 6)});
}

}  // namespace

// SPHEAD is evaluated in the same layer and at the same point where the head was given, so the
// last two columns can be compared directly: their difference shows how closely the present
// solution meets the reference condition.
void RFCHECKCONTROL() {
  writeLines(4, {"REFERENCE CONTROL:", "LAYER       X           Y         CALC.HEAD    MEAS.HEAD"});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer) {
    // The point is one complex number; its real part is printed as X and its imaginary part as Y.
    const cfloat z = RFDATA.RFPOINT[layer];
    writeLines(4, {fmtI(layer, 4) + "  " + fmtEPlace(z.real(), 13, 5) + fmtEPlace(z.imag(), 13, 5) +
                   fmtE(SPHEAD(layer, z), 13, 5) + fmtE(RFDATA.RFHEAD[layer], 13, 5)});
  }
}

// The handler's result is false for RETU alone, so a code that matches neither report still keeps
// the check going.
void REFERENCECHECK() {
  runCheck(kMenu, banner, [](int code) {
    if (code == CONT) RFCHECKCONTROL();
    if (code == CONS) constants();
    return code != RETU;
  });
}

}  // namespace core
