#include "core/pending.h"

namespace core {

// pending: curvilinear elements (core/curel/curel.cpp)
int CUNUMBERALL() { return 0; }

}  // namespace core
