#include "core/output/sectdata.h"

namespace core {

SectData SECTDATA;

void resetSectDataForTest() { SECTDATA = SectData{}; }

}  // namespace core
