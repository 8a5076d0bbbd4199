#include "gui/storage/infarray.h"

namespace aem {
namespace {
InfArrayFatalStop g_fatalStop = nullptr;
InfArrayAllocationGate g_gate = nullptr;
}  // namespace

void setInfArrayAllocationGateForTest(InfArrayAllocationGate gate) { g_gate = gate; }

bool infArrayMayAllocate(std::int64_t slots) { return g_gate == nullptr || g_gate(slots); }

void setInfArrayFatalStop(InfArrayFatalStop hook) { g_fatalStop = hook; }

void infArrayFatal(const char* text, int length) {
  if (g_fatalStop) g_fatalStop(text, length);
}

}  // namespace aem
