/*
 * Puts module-level state back to start-up contents, so one test does not inherit what another
 * left behind. Most hooks overwrite a block with a freshly built value or call the module's own
 * startValues. Two reach further: the aquifer data reset also empties the evaluator caches and the
 * arrangements, and the node store reset also resets the side marks and the intersection buffer.
 */
#include "core/aquifer/testhooks.h"

#include "core/aquifer/aqarrange.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqinput.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/bnintersect.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/module_state.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/strings.h"

namespace core {

void resetAqDataForTest() {
  using namespace detail::aqdata;
  startValues(AQDATA);
  g_inside = InsideCache{};
  // Results cached from the previous table must go with it, or a later evaluation could still
  // return them.
  resetAqEvalCachesForTest();
  aqForgetArrangements();
}

void resetAqEvalCachesForTest() {
  using namespace detail::aqhead;
  g_satThick = SatCache{};
  g_satTop = SatCache{};
  g_find = FindCache{};
}

void resetAqInputForTest() {
  using namespace detail::aqinput;
  g_state = AqInputState{};
}

void resetAqMheadForTest() {
  using namespace detail::aqmhead;
  startValues(AQMHEADDATA);
}

void resetArcsForTest() {
  using namespace detail::arcs;
  g_changed = CuChanged{};
}

void resetBnIntersectForTest() { BNISECT = BnIsect{}; }

void resetBnMarksForTest() { BNSIDESTORE = BnSideStore{}; }

void resetBnStoreForTest() {
  BnStore& b = BNSTORE;
  for (int k = 0; k <= MAXBNNODES; ++k) b.CBNLABEL[k].clear();  // as at start
  b.NBNNODES = b.IBNSELECT = b.NBNPOLY = 0;
  std::fill(std::begin(b.NBNSIDES), std::end(b.NBNSIDES), 0);
  std::fill(std::begin(b.ZBNNODE), std::end(b.ZBNNODE), cdouble{});
  for (auto& row : b.IBNNODE) std::fill(std::begin(row), std::end(row), 0);
  // These loops see only pointers, so the lengths are spelled out: node tables here, polygon
  // tables below, each with the extra slot 0.
  for (double* t : {b.RBNSIDELEN, b.RBNANGLE}) std::fill(t, t + MAXBNNODES + 1, 0.0);
  for (double* t : {b.RBNPERIM, b.RBNAREA, b.RBNXMIN, b.RBNYMIN, b.RBNXMAX, b.RBNYMAX})
    std::fill(t, t + MAXBNPOLY + 1, 0.0);
  std::fill(std::begin(b.ZBNWORK), std::end(b.ZBNWORK), cdouble{});
  BNSTATE = BnState{};
  resetBnMarksForTest();
  resetBnIntersectForTest();
}

void resetRfDataForTest() { RFDATA = RfData{}; }

void resetStringsForTest() {
  using namespace detail::strings;
  STRSTORE = StrStore{};
  STRSTATE = StrState{};
  g_refused = false;
}

}  // namespace core
