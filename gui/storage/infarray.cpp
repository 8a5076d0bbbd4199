#include "gui/storage/infarray.h"

namespace aem {
namespace detail {
InfArrayAllocationGate infArrayGate = nullptr;
}  // namespace detail

namespace {
// Written by setInfArrayFatalStop (the host at start); read by infArrayFatal.
InfArrayFatalStop g_fatalStop = nullptr;
}  // namespace

bool infArrayMayAllocate(std::int64_t slots) {
  return detail::infArrayGate == nullptr || detail::infArrayGate(slots);
}

void setInfArrayFatalStop(InfArrayFatalStop hook) { g_fatalStop = hook; }

void infArrayFatal(const char* text, int length) {
  if (g_fatalStop) g_fatalStop(text, length);
}

}  // namespace aem
