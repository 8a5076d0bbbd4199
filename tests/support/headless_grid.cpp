// orvik_headless_grid PROJECT OUT [X1 Y1 X2 Y2]: the headless core loads the project with the
// GUI's answers on automatic doublets (on, order 6, overspecification 4), takes the window when
// one is given, solves with "iterate 0.05 3", grids with "grid 100" and writes the grid to OUT as
// text: nx and ny, the nodes' x, then their y, then the values row by row from the first y. Exit
// status 1 when no grid was made.
// orvik_headless_grid --lines LINES OUT: the headless core runs the command lines of the file
// LINES instead, and writes the grid they made in the same way.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/host/headless.h"
#include "core/output/gridstore.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"

namespace {

// The core's current grid as text into the file; 1 when no grid was made or the file failed.
int writeGrid(const char* file) {
  if (core::LFGRNOTSET() != 0) return 1;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return 1;
  const core::GridWin& w = core::GRIDWIN;
  std::fprintf(out, "%d %d\n", w.NX, w.NY);
  for (int i = 0; i < w.NX; ++i) std::fprintf(out, "%.17g\n", static_cast<double>(core::GRIDXY.X[i]));
  for (int j = 0; j < w.NY; ++j) std::fprintf(out, "%.17g\n", static_cast<double>(core::GRIDXY.Y[j]));
  for (long k = 0; k < static_cast<long>(w.NX) * w.NY; ++k)
    std::fprintf(out, "%.17g\n", static_cast<double>(core::GRIDVALUES[k]));
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4 && argc != 7) {
    std::fprintf(stderr, "usage: orvik_headless_grid PROJECT OUT [X1 Y1 X2 Y2]\n");
    return 2;
  }
  const bool lines = std::string(argv[1]) == "--lines";
  if (lines && argc != 4) {
    std::fprintf(stderr, "usage: orvik_headless_grid --lines LINES OUT\n");
    return 2;
  }
  host::installHeadless(true);
  host::Headless& h = host::headless();
  h.keepDrawing = false;
  if (lines) {
    std::ifstream in(argv[2]);
    for (std::string line; std::getline(in, line);) h.script.push_back(line);
    host::runCore();
    return writeGrid(argv[3]);
  }
  h.autoDoublets = true;
  h.doubletOrder = 6;
  h.overspec = 4;
  if (argc == 7)
    h.script.push_back(std::string("window ") + argv[3] + " " + argv[4] + " " + argv[5] + " " +
                       argv[6]);
  h.script.push_back("iterate 0.05 3");
  h.script.push_back("grid 100");
  host::installProjectLoading({argv[1]});
  host::runCore();
  return writeGrid(argv[2]);
}
