/*
 * Writes the current layer's geometry as pen records: a code, a point and, for circles, a radius.
 * IOLAYOUT fetches the layer number once and passes it to each family's iolay in the order of
 * kLayoutFileOrder. The family routines walk their own tables from index 1. All of them share one
 * status, so a failed write ends the walk and keeps the later families from starting.
 */
#include "core/output/layfile.h"

#include <cstdint>

#include "core/elements/droot.h"
#include "core/elements/families.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/output/solsections.h"
#include "core/arel/arlayout.h"
#include "core/curel/cuservices.h"

namespace core {

namespace {

void pen(sol::Items& io, std::int32_t code, cfloat z) {
  io.i4(code);
  io.r8(z);
}

}  // namespace

void GVIOLAY(int mode, int unit, int& status, int layer) {
  // Ponds go out with layer 1 only, so the file of a higher layer holds none.
  if (layer > 1) return;
  sol::Items io{mode, unit, status};
  GvData& g = GVDATA;
  for (int i = 1; i <= g.NPOND && io.ok(); ++i) {
    pen(io, -2, g.PONDZC[i]);
    io.i4(g.PONDR[i]);
  }
}

void WLIOLAY(int mode, int unit, int& status, int /*layer*/) {
  sol::Items io{mode, unit, status};
  const WlData& d = WLDATA;
  for (int i = 1; i <= d.NWELL && io.ok(); ++i) pen(io, -1, d.ZW[i]);
}

void LSIOLAY(int mode, int unit, int& status, int layer) {
  if (layer < 1 || layer > MAXLSLAYERS) return;
  sol::Items io{mode, unit, status};
  const LsData& d = LSDATA;
  const LsCount* counts[4] = {&d.LSNGIV, &d.LSNHEAD, &d.LSNRES, &d.LSNMRES};
  const LsList* lists[4] = {&d.LSGIVLIST, &d.LSHEADLIST, &d.LSRESLIST, &d.LSMRESLIST};
  for (int t = 0; t < 4; ++t)
    for (int k = 1; k <= (*counts[t])[layer] && io.ok(); ++k) {
      const int i = (*lists[t])[layer][k];
      // An index outside 1..MAXLS would read past the end-point tables, so that entry is skipped
      // and the rest of the list still goes out.
      if (i < 1 || i > MAXLS) continue;
      pen(io, 0, d.LSZ1[i]);
      pen(io, 1, d.LSZ2[i]);
    }
}

void DRIOLAY(int mode, int unit, int& status, int /*layer*/) {
  sol::Items io{mode, unit, status};
  const DrData& d = DRDATA;
  for (int i = 1; i <= d.NDR && io.ok(); ++i) {
    pen(io, 0, d.DRZ1[i]);
    pen(io, 1, d.DRZ2[i]);
  }
}

void IOLAYOUT(int mode, int unit, int& status) {
  const int layer = GETCURLAYER();
  for (const Family* f : kLayoutFileOrder) {
    if (status != 0) return;
    f->iolay(mode, unit, status, layer);
  }
}

}  // namespace core
