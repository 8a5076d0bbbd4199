// Fixture of the VAREL ELEMENT module tests: the module run on scripted lines, with keyed
// polygons made beforehand.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/shell/entry.h"
#include "core/varel/mlgenerate.h"
#include "core/varel/mlinput.h"
#include "varel_fixture.h"

class MlInputTest : public VarelTest {
 protected:
  using Lines = std::vector<std::string>;

  // The module on these lines (ending with RETU, or the module ends at the end of the lines).
  void run(std::initializer_list<std::string> lines) {
    script(lines);
    core::MLINPUT(core::WORK1, core::MAXEQ, core::WORK2, core::NWORK2);
  }
  // Error lines since the last call.
  Lines takeErrors() {
    Lines e = host().errors;
    host().errors.clear();
    return e;
  }
  // Console lines since the last call.
  Lines takeConsole() {
    Lines c = host().console;
    host().console.clear();
    return c;
  }
  static bool has(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  static int count(const Lines& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};
