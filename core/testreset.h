// Test support: every module's reset; GUI-side storages untouched.
#pragma once

namespace core {
void resetCoreForTest();
}
