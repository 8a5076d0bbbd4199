// Fixture of the VAREL-CHECK tests: aquifers, contours pushed as the GUI pushes them, and the
// check run on script lines.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../varel/mlkernel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/check/mlcheck.h"
#include "core/shell/entry.h"
#include "core/varel/mlgenerate.h"

class VarelCheckTest : public VarelKernelTest {
 protected:
  using cd = core::cdouble;

  void SetUp() override {
    VarelKernelTest::SetUp();
    host().throwOnFatal = true;
  }

  // One layer (k 10, thickness 10, base 0) with reference head 20 at (1000, 0), uniform flow 1
  // and a head-specified well, as the well-solve transcript builds it.
  void aquifer(const std::string& thickness = "10") {
    runMain({"AQUI", "PERM 10", "THIC " + thickness, "BASE 0", "RETU", "REFE", "1000 0 20",
             "RETU", "GIVE", "UNIF 1 0", "RETU", "WELL", "HEAD", "0 0 15 0.3", "RETU"});
  }
  // Two layers: layer 2 with base -20 below layer 1.
  void twoLayers() {
    core::AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, core::LTRUE);
    core::AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, core::LTRUE);
    core::AQCHKLAYER(2);
    runMain({"REFE", "1000 0 20", "1000 0 18", "RETU"});
  }
  static int square(double x, double y, double size, const std::string& key) {
    return polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, key);
  }
  // A contour of this kind on polygon p with elements at the points (label "name<k>"); leaky
  // contours lie on bed `boundary`.
  int contourOn(int p, int kind, int layer, int boundary, const std::vector<cd>& points,
                Push proto, const std::string& name) {
    const int c = core::MLADDCONTOUR(layer, p, boundary, kind);
    int k = 0;
    for (const cd& z : points) {
      Push e = proto;
      e.kind = kind;
      e.layer = layer;
      e.boundary = boundary;
      e.bed = boundary;
      e.contour = c;
      e.point = z;
      e.label = "[" + name + std::to_string(++k) + "]";
      push(e);
    }
    return c;
  }
  static void generateStorage() {
    core::GENVARELSTORAGE();
    ASSERT_TRUE(core::mlGenerationValid());
  }

  // VAREL-CHECK on these lines (ended at RETU or at the end of the script); the console lines
  // it wrote.
  std::vector<std::string> check(const std::vector<std::string>& lines) {
    host().clearOutput();
    for (const std::string& l : lines) host().script.push_back(l);
    try {
      core::VARELCHECK();
    } catch (const host::EndOfInput&) {
    }
    return host().console;
  }
  // The console lines without the banner and menu-path lines, and without the echo of typed
  // lines.
  std::vector<std::string> report(const std::vector<std::string>& lines) {
    std::vector<std::string> all = check(lines), kept;
    static const std::vector<std::string> banner = {
        "\\\\\\  MODULE=CHECK", "<SUMMARY><LAYER>", "<RANGE>(<GIVEN>", "<DISCHARGE><BVAL>",
        "<BASIS><PLEAK>"};
    for (const std::string& l : all) {
      const bool skip = std::any_of(banner.begin(), banner.end(), [&](const std::string& b) {
        return l.rfind(b, 0) == 0;
      }) || std::find(lines.begin(), lines.end(), l) != lines.end();
      if (!skip) kept.push_back(l);
    }
    return kept;
  }
  static int count(const std::vector<std::string>& lines, const std::string& needle) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(needle) != std::string::npos;
    }));
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};
