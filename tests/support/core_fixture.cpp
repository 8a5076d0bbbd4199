/*
 * Gives each test a fresh core in a temporary folder of its own and runs the core's main loop on
 * scripted lines. SetUp enters the folder and resets the core, and TearDown undoes both. Lines are
 * queued in the headless host, where the main loop reads them.
 */
#include "support/core_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/shell/mainloop.h"
#include "core/shell/units.h"
#include "core/testreset.h"
#include "gui/storage/custorage.h"
#include "gui/storage/mlstorage.h"

void CoreTest::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvik-test.XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  ASSERT_NE(made, nullptr);
  dir_ = made;
  std::filesystem::current_path(dir_);
  // Empty GUI-side storages, as a fresh program has (the host creates them when missing).
  delete aem::TheCUStorage;
  aem::TheCUStorage = nullptr;
  delete aem::TheMLStorage;
  aem::TheMLStorage = nullptr;
  host::installHeadless(false);
  core::resetCoreForTest();
  // As at start-up: the channel units are open on the console pseudo-files.
  const int list[1] = {-1};
  core::SETLU(list, 1);
}

void CoreTest::TearDown() {
  core::resetCoreForTest();
  std::filesystem::current_path(oldDir_);
  // With an error code, a folder that cannot be removed does not throw out of TearDown.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void CoreTest::script(std::initializer_list<std::string> lines) {
  for (const auto& l : lines) host::headless().script.push_back(l);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string typedPoint(double x, double y) {
  char b[80];
  // Adding 0.0 turns a negative zero into a plain one, so it prints as 0 and not -0.
  std::snprintf(b, sizeof b, "%.10g %.10g", x + 0.0, y + 0.0);
  return b;
}

std::string paramName(const char* text) {
  std::string n;
  // The cast matters because isalnum is undefined for negative char values. "a-b c" becomes a_b_c,
  // and so does "a b-c".
  for (const char* p = text; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void CoreTest::runMain(std::initializer_list<std::string> lines) {
  runMain(std::vector<std::string>(lines));
}

void CoreTest::runMain(const std::vector<std::string>& lines) {
  for (const auto& l : lines) host::headless().script.push_back(l);
  // Running out of scripted lines is the normal end of a run; any other exception still reaches
  // the test.
  try {
    core::MAIN();
  } catch (const host::EndOfInput&) {
  }
}
