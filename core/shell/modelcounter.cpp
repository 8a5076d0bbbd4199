/*
 * Holds one 64-bit count that starts at 1, so a cache entry that remembers 0 begins with a miss.
 */
#include "core/shell/modelcounter.h"
#include "core/shell/module_state.h"

namespace core {

using namespace detail::modelcounter;

namespace detail::modelcounter {
std::uint64_t g_modelCounter = 1;
}  // namespace detail::modelcounter

std::uint64_t MODELCOUNTER() { return g_modelCounter; }
void ADVANCEMODELCOUNTER() { ++g_modelCounter; }

}  // namespace core
