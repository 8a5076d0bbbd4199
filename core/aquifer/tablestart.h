// The constant start of the aquifer family's large tables (core/shell/zerostart.h): included
// where the tables are defined and by the test that compares them with their default constructors.
#pragma once

#include <algorithm>
#include <iterator>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"

namespace core {

namespace detail::aqdata {
// The start values that are not zero.
constexpr void startNonZero(AqData& a) {
  a.NLAYERS = 1;
  for (int j = 0; j <= MAXAQLAYERS; ++j) {
    a.KLAYER[j] = 1.0;
    a.HLAYER[j] = 10.0;
    a.PORLAYER[j] = 0.3;
    a.BLAYER[j] = -11.0 * (j - 1) + 0.0;  // + 0.0: layer 1 gets 0, not -0
  }
  std::fill(std::begin(a.SEPTHICK), std::end(a.SEPTHICK), 1.0);
  a.SEPPOROSITY = static_cast<double>(0.3f);
  a.AQTOL = 1e-5;
  a.AQCONSTON = LTRUE;
  std::fill(std::begin(a.AQDATAPOLY), std::end(a.AQDATAPOLY), 1);
  for (auto& label : a.AQDATALABEL) label.blank();
}
}  // namespace detail::aqdata

// Every field named, so the table is a constant.
constexpr AqData::AqData(ZeroStorage)
    : NLAYERS{}, KLAYER{}, HLAYER{}, BLAYER{}, PORLAYER{}, SEPTHICK{}, SEPPOROSITY{}, LAYERSET{},
      AQTOL{}, NAQPOLY{}, AQPOLYBN{}, AQPOLYLAYER{}, AQPOLYK{}, AQPOLYH{}, AQPOLYB{}, AQPOLYPOR{},
      AQPOLYPARENT{}, AQPOLYDEPTH{}, AQMAXDEPTH{}, AQPOLYCONST{}, AQPOLYREFPOS{}, AQPOLYNDATA{},
      AQPOLYDATA{}, AQTOTALSIDES{}, AQPOLYCOUNT{}, AQCURPOLY{}, AQCONSTON{}, AQTREESTALE{},
      NAQDATA{}, NAQDATAKIND{}, AQDATAKIND{}, AQDATALAYER{}, AQDATAPOLY{}, AQDATAVALUE{},
      AQDATAPOS{}, AQDATALABEL{}, AQKINDCOUNT{}, AQKINDLIST{}, AQCHANGED{}, AQCHANGEDCOUNT{} {
  detail::aqdata::startNonZero(*this);
}

// Every field named, so the table is a constant; the labels start blank.
constexpr AqMheadData::AqMheadData(ZeroStorage)
    : NMH{}, NMHPOLY{}, MHLAYERCOUNT{}, MHLIST{}, MHPOLY{}, MHPOS{}, MHHEAD{}, MHDELTA{},
      MHLABEL{}, MHCOEF{}, MHPOLYBN{}, MHPOLYLAYER{}, MHPOLYCONST{}, MHPOLYNPT{}, MHPOLYLIST{},
      MHSHAPE{} {}

}  // namespace core
