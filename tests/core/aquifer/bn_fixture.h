// Fixture of the polygon-store tests: polygons added as the GUI adds them, command lines set up
// for the token readers.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/shell/linebuf.h"
#include "core/shell/tokens.h"
#include "support/core_fixture.h"

class BnTest : public CoreTest {
 public:
  using Nodes = std::vector<core::cdouble>;

 protected:

  // Adds a polygon through BNADDPOLYGON; its number.
  static int add(const Nodes& nodes, const std::string& key) {
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(nodes.data(), static_cast<int>(nodes.size()), codes.data(),
                       static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }
  // Axis-parallel rectangle, counter-clockwise from its lower left corner.
  static Nodes rect(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  }
  static core::cdouble node(int i, int p) {
    core::cdouble z;
    core::BNGETNODE(z, i, p);
    return z;
  }
  static Nodes nodes(int p) {
    Nodes out;
    for (int i = 1; i <= core::BNNSIDES(p); ++i) out.push_back(node(i, p));
    return out;
  }
  static void commandLine(const std::string& text) {
    core::LINEBUF.LINE = text;
    core::TOKENIZE();
  }
  const std::vector<std::string>& errors() { return host().errors; }
};
