#include "core/arel/arlayout.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/arel/arel.h"
#include "core/output/plotprim.h"
#include "core/output/solsections.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"

namespace core {

namespace {

constexpr std::string_view kHeaders[4] = {"\"arel given\" \"\" 5", "\"arel resis\" \"\" 5",
                                          "\"arel multi-resis\"  \"\" 5", "\"arel leak\" \"\" 5"};

// The list of switch s (1..8) in the layer; empty when the switch is off or there is no bed.
ArList switchList(int s, int layer, bool switched = true) {
  const int kind = (s + 1) / 2, side = s % 2 == 1 ? 1 : 2;
  if (switched && !isTrue(ARSET.ARDRAWSW[kind][side])) return {};
  if (kind != ARK_LEAKY) return arList(kind, layer, side);
  const int bed = side == 1 ? layer - 1 : layer;
  if (bed < 1 || bed > AQMAXLAYERS() - 1) return {};
  return arList(kind, layer, bed);
}

// Calls f(kind, e) for every element of the lists of the switches `from`..`to` of the layer.
template <class F>
void walk(int layer, int from, int to, bool switched, F&& f) {
  for (int s = from; s <= to; ++s) {
    const ArList l = switchList(s, layer, switched);
    if (!l.e) continue;
    for (int i = 1; i <= *l.n; ++i) {
      const int e = l.e[i];
      if (e >= 1 && e <= ARDATA.NAREL) f((s + 1) / 2, e);
    }
  }
}

// Corners 1, 2, 3, 4 and 1 again.
const cfloat& corner(int e, int k) { return ARDATA.ARZ[e][k == 5 ? 2 : k + 1]; }

}  // namespace

void ARLAYOUT(int LAYER) {
  walk(LAYER, 1, 8, true, [](int, int e) {
    for (int k = 1; k <= 5; ++k) {
      const float p[2] = {corner(e, k).real(), corner(e, k).imag()};
      PLMOVEDRAW(p, k == 1 ? 0 : 1);
    }
  });
}

void ARWRITEBNA(int LAYER, int UNIT) {
  walk(LAYER, 1, 8, true, [UNIT](int kind, int e) {
    fioWriteLine(UNIT, std::string(kHeaders[kind - 1]));
    for (int k = 1; k <= 5; ++k)
      fioWriteLine(UNIT,
                   fmtEPlace(corner(e, k).real(), 13, 5) + fmtEPlace(corner(e, k).imag(), 13, 5));
  });
}

void ARIOLAY(int mode, int unit, int& status, int layer) {
  sol::Items io{mode, unit, status};
  auto element = [&io](int, int e) {
    for (int k = 1; k <= 5 && io.ok(); ++k) {
      std::int32_t code = k == 1 ? 0 : 1;
      io.i4(code);
      cfloat z = corner(e, k);
      io.r8(z);
    }
  };
  walk(layer, 1, 6, true, element);
  // The leaky list has no switch here; it is the bed below the layer, as switch 8 takes it.
  walk(layer, 8, 8, false, element);
}

}  // namespace core
