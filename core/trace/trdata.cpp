/*
 * Gives the shared trace record its default values, fits the four lengths to the plot window and
 * works out decay and tolerance from it; a window must be in force before the default lengths are
 * taken.
 */
#include "core/trace/trdata.h"

#include <cmath>

#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/trace/tablestart.h"

namespace core {

using detail::trdata::setDefaults;

constinit TrData TRDATA{kZeroStorage};

TrData::TrData()
    : MAXSTEP(0), MINSTEP(0), NEIGHBORHOOD(0), LOOPDIST(0), UNUSED1{}, UNUSED2{},
      LCURSOR(LTRUE) {
  setDefaults(*this, 0.008f, 0.0015f, 0.005f, 0.0045f);
}

void TRRESET() { setDefaults(TRDATA, 0.01f, 0.002f, 0.01f, 0.006f); }

LOGICAL LFTRFORWARD() { return TRDATA.LFORWARD; }

float TRWIDTHTOL() { return 0.01f * TRDATA.MINSTEP; }

float TRDECAY(float c0, float t, float t0) {
  const float lambda = TRDATA.DECAY;
  float e = lambda * (t0 - t);
  // A rate of 0.5 at 100 time units before t0 gives an exponent of 50; held at 40, the factor
  // stops near 2.4E17 and stays well inside single precision.
  if (e > 40.0f) {
    OLINE(1) = "THE DECAY RATE IS TOO HIGH; YOUR FACTOR IS " + fmtE(lambda, 13, 5);
    OLINE(2) = "THE EXPONENT IN THE DECAY EQ. IS SET TO A MAX OF " + fmtE(40.0, 13, 5);
    IOLINES(3, 2);
    e = 40.0f;
  }
  return c0 * std::exp(e);
}

void TRSETDEFSTEPS() {
  TrData& d = TRDATA;
  if (!isTrue(d.LUSERMAXSTEP)) d.MAXSTEP = PLWINDIST(d.MAXSTEPFAC);
  if (!isTrue(d.LUSERMINSTEP)) d.MINSTEP = PLWINDIST(d.MINSTEPFAC);
  if (!isTrue(d.LUSERNEIGHBOR)) d.NEIGHBORHOOD = PLWINDIST(d.NEIGHBORFAC);
  if (!isTrue(d.LUSERLOOPDIST)) d.LOOPDIST = PLWINDIST(d.LOOPDISTFAC);
}

}  // namespace core
