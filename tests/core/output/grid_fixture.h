// Fixture of the grid tests: an accepted window, a fake point function (x + 2y), grid values and
// the lines of text files.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"
#include "plot_fixture.h"

class GridTest : public PlotTest {
 protected:
  static constexpr int kM = core::MAXGRIDSIDE;

  static float fakeXY(const core::cdouble& z) { return static_cast<float>(z.real() + 2.0 * z.imag()); }
  static core::GridFirstFunctions fakes() {
    core::GridFirstFunctions f;
    f.fill(fakeXY);
    return f;
  }

  // Accepts the window as the GUI hands it over.
  static void window(float x1, float y1, float x2, float y2) { core::PLSETWINDOW(x1, y1, x2, y2); }

  // Window, lattice of p points in x and the fake function in it (no GUI hand-offs).
  static void fakeGrid(float x1, float y1, float x2, float y2, int p) {
    window(x1, y1, x2, y2);
    int ld = 0;
    core::GRLATTICE(core::GRIDVALUES, ld, p, kM);
    core::GRFILL(core::GRIDVALUES, ld, fakeXY);
    core::GRMINMAX(core::GRIDVALUES, ld);
  }

  // V(i, j), 1-based.
  static float& V(int i, int j) {
    return core::GRIDVALUES[static_cast<std::size_t>(i - 1) +
                            static_cast<std::size_t>(j - 1) *
                                static_cast<std::size_t>(core::GRIDWIN.NX)];
  }

  static std::vector<std::string> fileLines(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // Runs write(unit) on a new text file and returns its lines.
  template <class Write>
  static std::vector<std::string> textFile(const std::string& name, Write write) {
    constexpr int unit = 77;
    EXPECT_EQ(core::fioOpen(unit, name, "NEW", core::FileForm::Formatted), 0);
    write(unit);
    core::fioClose(unit);
    return fileLines(name);
  }

  bool consoleHas(const std::string& text) {
    for (const auto& l : lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};
