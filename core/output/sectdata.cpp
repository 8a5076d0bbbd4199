#include "core/output/sectdata.h"
#include "core/output/module_state.h"

namespace core {

using namespace detail::sectdata;

namespace detail::sectdata {
SectData initial() {
  SectData s{};
  sectDefaults(s);
  return s;
}
}  // namespace detail::sectdata

SectData SECTDATA = initial();

void sectDefaults(SectData& s) {
  s.N = s.NX = s.NY = 20;
  s.VFAC = 1.0f;
  s.X1 = -1.0f;
  s.Y1 = 0.0f;
  s.X2 = 1.0f;
  s.Y2 = 0.0f;
  s.L = 2.0f;
  s.CX = 1.0f;
  s.CY = 0.0f;
}

}  // namespace core
