#include "core/output/sectdata.h"

namespace core {

namespace {
SectData initial() {
  SectData s{};
  sectDefaults(s);
  return s;
}
}  // namespace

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

void resetSectDataForTest() { SECTDATA = initial(); }

}  // namespace core
