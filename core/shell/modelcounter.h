// The model counter: a number that changes whenever the model or its solution may have changed
// (resets, preparations of a family, new or edited elements, solves). One-entry caches of the
// evaluators remember the counter with their answer and treat a different counter as a miss.
#pragma once

#include <cstdint>

namespace core {

std::uint64_t MODELCOUNTER();
void ADVANCEMODELCOUNTER();

}  // namespace core
