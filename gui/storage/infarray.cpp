#include "gui/storage/infarray.h"

namespace aem {
namespace {
InfArrayFatalStop g_fatalStop = nullptr;
}  // namespace

void setInfArrayFatalStop(InfArrayFatalStop hook) { g_fatalStop = hook; }

void infArrayFatal(const char* text, int length) {
  if (g_fatalStop) g_fatalStop(text, length);
}

}  // namespace aem
