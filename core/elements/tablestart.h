// The constant start of the element families' tables (core/shell/zerostart.h): included where
// the tables are defined and by the test that compares them with their default constructors.
#pragma once

#include <algorithm>
#include <iterator>

#include "core/elements/droot.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"

namespace core {

namespace detail::droot {
// The contents after a reset.
constexpr void clearTable(DrData& d) {
  d.DRTOL = 0.001f;
  d.DRRADIUS = 2.0f;
  d.NDR = 0;
  d.DRIPTR[1] = 1;
  d.DRJPTR[1] = 1;
  d.DRNRC = 0;
  d.DRNCC = 0;
  d.DRPDRAW = LFALSE;
  for (auto& row : d.DRCOUNT)
    for (auto& c : row) c = 0;
  for (int i = 0; i <= MAXDR; ++i) {
    d.DRLAYER[i] = 1;
    d.DRTRANS[i] = 0.0f;
    d.DRSPARE[i] = 0.0f;
    d.DRHEAD[i] = 0.0f;
    d.DRRESIST[i] = 0.0f;
    d.DRWIDTH[i] = 1.0f;
    d.DRPOROS[i] = 0.3f;
    d.DRLABEL[i] = PackedLabel{0x20202020, 0x20202020, 0x20202020, 0x20202020};
  }
}
}  // namespace detail::droot

namespace detail::given {
// The values GVRESET restores; the pond slots' centres and radii stay.
constexpr void resetValues(GvData& g) {
  g.RAINN = 0.0f;
  g.RAINZC = cfloat(0.0f, 0.0f);
  g.RAINA2 = 1.0f;
  g.RAINB2 = 1.0f;
  g.RAINALPHA = 0.0f;
  g.RAINCOS = 1.0f;
  g.RAINSIN = 0.0f;
  for (int l = 0; l <= MAXGVLAYERS; ++l) {
    g.UNIFQ0[l] = 0.0f;
    g.UNIFANGLE[l] = 0.0f;
    g.UNIFFACTOR[l] = cfloat(1.0f, 0.0f);
  }
  g.NPOND = 0;
  for (int i = 0; i <= MAXPONDS; ++i) g.PONDN[i] = 0.0f;
}
}  // namespace detail::given

// Every field named, so the table is a constant: the start-up contents, those not zero written.
constexpr LsData::LsData(ZeroStorage)
    : LSTWOPIINV{}, NLS{}, LSGIVLIST{}, LSNGIV{}, LSHEADLIST{}, LSNHEAD{}, LSRESLIST{}, LSNRES{},
      LSMRESLIST{}, LSNMRES{}, LSZ1{}, LSZ2{}, LSZC{}, LSSIGMA{}, LSRES1{}, LSRES2{}, LSSEPHEAD{},
      LSHEAD{}, LSHLIN{}, LSWIDTH{}, LSITFLAG{}, LSLABEL{}, LSSBFAR{}, LSLAYER{}, LSLENGTH{},
      LSBOXCNT{}, LSBOXLST{}, LSINFLST{} {
  LSTWOPIINV = 0.15915494f;
  std::fill(std::begin(LSLAYER), std::end(LSLAYER), 1);
  LSSBFAR = 1.0f;
}

// Every field named, so the table is a constant: the start-up contents, those not zero written.
constexpr WlData::WlData(ZeroStorage)
    : RTWOPI{}, WLCHKLIMIT{}, ZW{}, QW{}, RW{}, HW{}, NWELL{}, LSTGIVEN{}, NMAQSLOTS{}, LSTHEAD{},
      LSTMAQTOP{}, MAQTOP{}, MAQHAVG{}, MAQTRANS{}, NGIVEN{}, NHEAD{}, NMAQTOP{}, NMAQPIECE{},
      LSTMAQPIECE{}, QFACTOR{}, LSTTRANS{}, MAQQTOT{}, MAQNL{}, NTRANS{}, WLLABEL{}, RWDEFAULT{},
      THEISFAC{}, SYIELD{}, SYDEFAULT{}, WLSBFAR{}, WLLAYER{}, WLSBBASE{}, WLBOXCNT{}, WLBOXLST{},
      WLINFLST{}, LWLDRAW{}, EXPINTCOEF{} {
  RTWOPI = 0.15915494f;
  WLCHKLIMIT = 0.05f;
  QFACTOR = 1.0f;
  RWDEFAULT = 0.3f;
  WLSBFAR = 400.0f;
  WLSBBASE = 400.0f;
  LWLDRAW = LTRUE;
  std::copy(std::begin(WLE1COEF), std::end(WLE1COEF), std::begin(EXPINTCOEF));
}

constexpr DrData::DrData(ZeroStorage)
    : DRTOL{}, DRRADIUS{}, DRPDRAW{}, NDR{}, DRIPTR{}, DRJPTR{}, DRCOUNT{}, DRNRC{}, DRNCC{},
      DRTRANS{}, DRSPARE{}, DRHEAD{}, DRRESIST{}, DRWIDTH{}, DRPOROS{}, DRZ1{}, DRZ2{}, DRNCP{},
      DRNSER{}, DRNPOLE{}, DRORDER{}, DRPOLERAD{}, DRRC{}, DRC{}, DRKIND{}, DRFIRST{}, DRLABEL{},
      DRLAYER{} {
  detail::droot::clearTable(*this);
}

constexpr GvData::GvData(ZeroStorage)
    : RAINN{}, RAINZC{}, RAINA2{}, RAINB2{}, RAINALPHA{}, RAINCOS{}, RAINSIN{}, UNIFANGLE{},
      UNIFFACTOR{}, UNIFQ0{}, PONDZC{}, PONDR{}, PONDN{}, NPOND{} {
  detail::given::resetValues(*this);
}

}  // namespace core
