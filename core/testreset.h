// Test support: every module's reset but resetCuEquationsForTest; GUI-side storages untouched.
#pragma once

namespace core {
void resetCoreForTest();
}
