#include "core/trace/trdata.h"

#include <cmath>

#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"

namespace core {

namespace {

// Everything TRRESET writes; the fractions are the caller's.
constexpr void setDefaults(TrData& d, float maxFac, float minFac, float neighborFac, float loopFac) {
  d.MAXSTEPFAC = maxFac;
  d.MINSTEPFAC = minFac;
  d.NEIGHBORFAC = neighborFac;
  d.LOOPDISTFAC = loopFac;
  d.INCREASE = 1.2f;
  d.DECREASE = 0.8f;
  d.LFORWARD = LTRUE;
  d.LUSERMAXSTEP = d.LUSERMINSTEP = d.LUSERNEIGHBOR = d.LUSERLOOPDIST = LFALSE;
  d.LMINVEL = d.LMAXDIST = d.LMAXTIME = d.LMINHEAD = LFALSE;
  d.MINVEL = d.MAXDIST = d.MAXTIME = d.MINHEAD = 0.0f;
  d.LOOPSTEPS = 20;
  d.LTIMEMARK = d.LCONCMARK = LFALSE;
  d.MARKINTERVAL = 0.1f;
  d.MARKSIZEFAC = 0.03f;
  d.LWRITE = LFALSE;
  d.WRITEINTERVAL = 1.0f;
  d.LRETARD = LFALSE;
  for (float& r : d.RETLAYER) r = 1.0f;
  for (float& r : d.RETBED) r = 1.0f;
  d.CONC0 = 1.0f;
  d.LDECAY = LFALSE;
  d.DECAY = 0.0f;
}

}  // namespace

constexpr TrData::TrData(ZeroStorage)
    : MAXSTEP{}, MINSTEP{}, NEIGHBORHOOD{}, MAXSTEPFAC{}, MINSTEPFAC{}, NEIGHBORFAC{}, INCREASE{},
      DECREASE{}, LFORWARD{}, LUSERMAXSTEP{}, LUSERMINSTEP{}, LUSERNEIGHBOR{}, LMINVEL{},
      LMAXDIST{}, LMAXTIME{}, LMINHEAD{}, MINVEL{}, MAXDIST{}, MAXTIME{}, MINHEAD{}, LOOPSTEPS{},
      LOOPDIST{}, LOOPDISTFAC{}, LUSERLOOPDIST{}, LTIMEMARK{}, LCONCMARK{}, MARKINTERVAL{},
      MARKSIZEFAC{}, LWRITE{}, WRITEINTERVAL{}, UNUSED1{}, LRETARD{}, RETLAYER{}, RETBED{},
      CONC0{}, LDECAY{}, DECAY{}, UNUSED2{}, LCURSOR{} {
  LCURSOR = LTRUE;
  setDefaults(*this, 0.008f, 0.0015f, 0.005f, 0.0045f);
}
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
