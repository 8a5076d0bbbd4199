// The constant start of the trace settings (core/shell/zerostart.h): included where the table is
// defined and by the test that compares it with its default constructor.
#pragma once

#include "core/trace/trdata.h"

namespace core {

namespace detail::trdata {
// Everything TRRESET writes; the fractions are the caller's.
constexpr void setDefaults(TrData& d, float maxFac, float minFac, float neighborFac,
                           float loopFac) {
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
}  // namespace detail::trdata

constexpr TrData::TrData(ZeroStorage)
    : MAXSTEP{}, MINSTEP{}, NEIGHBORHOOD{}, MAXSTEPFAC{}, MINSTEPFAC{}, NEIGHBORFAC{}, INCREASE{},
      DECREASE{}, LFORWARD{}, LUSERMAXSTEP{}, LUSERMINSTEP{}, LUSERNEIGHBOR{}, LMINVEL{},
      LMAXDIST{}, LMAXTIME{}, LMINHEAD{}, MINVEL{}, MAXDIST{}, MAXTIME{}, MINHEAD{}, LOOPSTEPS{},
      LOOPDIST{}, LOOPDISTFAC{}, LUSERLOOPDIST{}, LTIMEMARK{}, LCONCMARK{}, MARKINTERVAL{},
      MARKSIZEFAC{}, LWRITE{}, WRITEINTERVAL{}, UNUSED1{}, LRETARD{}, RETLAYER{}, RETBED{},
      CONC0{}, LDECAY{}, DECAY{}, UNUSED2{}, LCURSOR{} {
  LCURSOR = LTRUE;
  detail::trdata::setDefaults(*this, 0.008f, 0.0015f, 0.005f, 0.0045f);
}

}  // namespace core
