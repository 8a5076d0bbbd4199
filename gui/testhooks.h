// Test hooks of the GUI: put its program-wide state back to start-up values. Only the test
// programs link them (library orvik_gui_testhooks); the program holds none.
#pragma once

namespace aem {

// Forgets every pointer, flag and record of the application context and the frame pacing, and
// the gate's frame-render and message-wait marks.
void resetAppForTest();
// Empties the stack of properties dialogs.
void clearDialogsForTest();
// The grid dialog's record, store and plot dialog as at start-up.
void resetGridDialogForTest();
// The automatic doublets' settings as at start-up (no change is marked).
void resetPolyAquiferSettingsForTest();
// What new aquitard points take, as at start-up.
void resetAquitardDefaultsForTest();

}  // namespace aem
