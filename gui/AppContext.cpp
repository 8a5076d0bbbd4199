#include "gui/AppContext.h"

namespace aem {

namespace {
AppContext g_app;
}

AppContext& app() { return g_app; }

void resetAppForTest() { g_app = AppContext{}; }

}  // namespace aem
