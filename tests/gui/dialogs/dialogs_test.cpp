// The properties-dialog queue.
#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/dialogs/DialogManager.h"
#include "gui/testhooks.h"
#include "support/test_elements.h"

using namespace aem;

namespace {

// A dialog that stays open for a number of frames and may queue another one when it closes.
struct TestObject : TestPoint {
  // Counted down on each showing: with 2 the dialog survives the first frame and closes in the
  // second.
  int framesOpen = 1;
  int shown = 0;
  AEMObject_c* queueOnClose = nullptr;
  void PropertiesPopup() override {
    ++shown;
    if (--framesOpen > 0) return;
    // Clearing the flag is how a dialog reports that it has closed. It happens before the next one
    // is queued, so the queue grows while ShowTopDialog is still running.
    m_dialogOpen = 0;
    if (queueOnClose != nullptr) DialogManager::SetupStandardModalDialog(queueOnClose);
  }
};

class Dialogs : public testing::Test {
 protected:
  void SetUp() override { clearDialogsForTest(); }
  void TearDown() override { clearDialogsForTest(); }
};

}  // namespace

// The second object stays for two frames, so calls one and two show it, call three shows the first
// object, and call four finds an empty queue.
TEST_F(Dialogs, MostRecentShowsFirstOnePerFrame) {
  TestObject first, second;
  second.framesOpen = 2;
  DialogManager::SetupStandardModalDialog(&first);
  DialogManager::SetupStandardModalDialog(&second);
  EXPECT_EQ(first.m_dialogOpen, 1);
  EXPECT_EQ(first.m_dialogRequested, 1);
  DialogManager::ShowTopDialog();
  DialogManager::ShowTopDialog();
  EXPECT_EQ(second.shown, 2);
  EXPECT_EQ(first.shown, 0);
  EXPECT_EQ(DialogManager::TopDialog(), &first);
  DialogManager::ShowTopDialog();
  EXPECT_EQ(first.shown, 1);
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  DialogManager::ShowTopDialog();  // nothing left
}

// Removing the closed dialog must not take away the one that has just been put on top of it.
TEST_F(Dialogs, DialogQueuedByAClosingOneStays) {
  TestObject closing, next;
  closing.queueOnClose = &next;
  DialogManager::SetupStandardModalDialog(&closing);
  DialogManager::ShowTopDialog();
  ASSERT_EQ(DialogManager::DialogCount(), 1u);
  EXPECT_EQ(DialogManager::TopDialog(), &next);
  EXPECT_THROW(DialogManager::SetupStandardModalDialog(nullptr), std::runtime_error);
}
