/*
 * Puts the warel modules back to their start-up state, and offers two steering hooks: one makes a
 * side-array allocation fail, the other stores a Bessel well directly.
 */
#include "core/warel/testhooks.h"

#include <cstring>
#include <new>

#include "core/elements/superposition.h"
#include "core/warel/bessel.h"
#include "core/warel/module_state.h"
#include "core/warel/wainput.h"
#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"

namespace core {

void resetWaKernelForTest() {
  using namespace detail::bessel;
  WAKERNEL = kernelAtStart();
}

void resetWaInputForTest() {
  using namespace detail::wainput;
  g_wa = WaModule{};
}

void waFailNextAllocationForTest() {
  using namespace detail::wastore;
  g_fillSideArrays = [](WaSideStore&, int) {
    // The normal fill is put back before the throw, so just this one call fails and the next
    // allocates as usual.
    g_fillSideArrays = fillSideArrays;
    throw std::bad_alloc();
  };
}

void resetWaStoreForTest() {
  using namespace detail::wastore;
  WASYSTEM = WaSystem{};
  WASETTINGS = settingsAtStart();
  WAELEMENTS = WaElements{};
  WASIDELISTS = WaSideLists{};
  WAEVAL = WaEval{};
  std::memset(static_cast<void*>(&WASIDEWORK), 0, sizeof(WaSideWork));
  releaseArrays();
  WASIDESTORE.len1 = WASIDESTORE.len2 = WASIDESTORE.len3 = WASIDESTORE.NS = 0;
  // Also disarms a failure that was set up but not yet met by an allocation.
  g_fillSideArrays = fillSideArrays;
}

void resetWmDataForTest() {
  using namespace detail::wmdata;
  atStart(WMDATA);
}

void wmStoreWellForTest(double x, double y, float q, float radius) {
  WmData& d = WMDATA;
  // Wells count from 1: with NWM = 0 the first one goes to entry 1 of the well tables.
  const int n = ++d.NWM;
  d.LFIRSTAFTERBND[n] = LF(n == d.IBOWNER);
  WMSTOREBOUND(n);
  const int layer = GETCURLAYER();
  ++d.NLAYBND[layer][d.IBOUND];
  d.LAYCODE[n][layer] = d.IBOUND;
  d.LAYPRESENT[n][layer] = LTRUE;
  d.ZWELL[n] = {x, y};
  d.QWELL[n] = q;
  d.RWELL[n] = radius;
  WMSETUP();
}

void resetWmInputForTest() {
  using namespace detail::wminput;
  g_wm = WmModule{};
}

}  // namespace core
