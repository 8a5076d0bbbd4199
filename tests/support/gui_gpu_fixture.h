// Fixture for GUI tests in a window (label gpu): the GPU fixture's window and directory, the core
// at its start-up tables with the console unit list of a fresh run, and the GUI's callback table
// installed with an empty application context and nothing recorded yet.
#pragma once

#include "core/shell/units.h"
#include "core/testreset.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/External.h"
#include "gui/store/ArrayContainer.h"
#include "gui/testhooks.h"
#include "support/pending_calls.h"
#include "support/gpu_fixture.h"

class GuiGpuTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    core::resetCoreForTest();
    const int list[1] = {-1};
    core::SETLU(list, 1);
    aem::resetAppForTest();
    aem::resetPendingForTest();
    aem::installCoreCallbacks();
  }
  void TearDown() override {
    aem::resetAppForTest();
    aem::resetPendingForTest();
    core::resetCoreForTest();
    GpuTest::TearDown();
  }
};
