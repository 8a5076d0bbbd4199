#include "core/shell/modelcounter.h"

namespace core {

namespace {
std::uint64_t g_modelCounter = 1;
}  // namespace

std::uint64_t MODELCOUNTER() { return g_modelCounter; }
void ADVANCEMODELCOUNTER() { ++g_modelCounter; }

void resetModelCounterForTest() { g_modelCounter = 1; }

}  // namespace core
