// Test support: restores every core table and cache to its start-up state.
#pragma once

namespace core {
void resetCoreForTest();
}
