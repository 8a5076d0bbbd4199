// Fixture for GUI tests without a window: the core fixture's fresh directory and tables, then the
// GUI's callback table installed in the core, a console and model values in the application
// context, and nothing recorded yet. A line wait returns at once (no engine loop).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "support/core_fixture.h"

// The text as the core's character codes, one per character.
std::vector<int> codesOf(const std::string& text);

class GuiTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The core set up as the view does at start-up (set-up mode, grid scratch, prompt).
  void startCore();
  // Enter typed in the console, then the next frame update.
  void type(const std::string& line);
  // Types line; the first line wait it opens runs `inside` (later waits return at once).
  void typeAndWait(const std::string& line, const std::function<void()>& inside);
  // Log lines from index `from` on.
  std::vector<std::string> logFrom(std::size_t from) const;

  aem::OrvikConsole console_;
  aem::Values_c values_;
};
