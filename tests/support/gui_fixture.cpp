/*
 * Adds the GUI side to the core fixture: the application context points at the fixture's own
 * console and values, and typed lines go through that console as a user's would.
 */
#include "support/gui_fixture.h"

#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/store/ArrayContainer.h"
#include "gui/testhooks.h"
#include "support/core_calls.h"
#include "support/pending_calls.h"

std::vector<int> codesOf(const std::string& text) {
  std::vector<int> codes;
  // Without the cast, a byte such as 0xE9 could become -23 instead of 233 where char is signed.
  for (char c : text) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

void GuiTest::SetUp() {
  CoreTest::SetUp();
  aem::resetAppForTest();
  aem::resetPendingForTest();
  aem::resetCoreCalls();
  aem::installCoreCallbacks();
  aem::app().console = &console_;
  aem::app().values = &values_;
}

void GuiTest::TearDown() {
  aem::resetAppForTest();
  CoreTest::TearDown();
}

void GuiTest::startCore() { console_.Initialize(); }

void GuiTest::type(const std::string& line) {
  console_.SubmitInput(line);
  console_.ProcessUserEntry();
}

void GuiTest::typeAndWait(const std::string& line, const std::function<void()>& inside) {
  bool done = false;
  aem::app().startEventSubLoop = [&] {
    if (done) return;
    // Set before the call, so a further wait opened by inside returns at once.
    done = true;
    inside();
  };
  type(line);
  // The callback refers to this function's locals and must not outlive them.
  aem::app().startEventSubLoop = nullptr;
  ASSERT_TRUE(done) << line;
}

std::vector<std::string> GuiTest::logFrom(std::size_t from) const {
  const auto& log = console_.Log();
  if (from >= log.size()) return {};
  return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
}
