// Fixture for core tests: a fresh temporary working directory, the headless host installed
// (output to a buffer) and every core table back at its start-up state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/host/headless.h"

// Whole file as bytes ("" when missing), and a file written with exactly these bytes.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);
// A point as a command line types it: "x y", ten significant digits, no negative zero.
std::string typedPoint(double x, double y);
// A test parameter's name from its description: letters and digits kept, anything else '_'.
std::string paramName(const char* text);

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Lines the core will read next.
  void script(std::initializer_list<std::string> lines);
  // The main loop on these lines, until STOP or the end of the lines.
  void runMain(std::initializer_list<std::string> lines);
  void runMain(const std::vector<std::string>& lines);
  host::Headless& host() { return host::headless(); }
  std::string console() const { return host::consoleText(); }

  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};
