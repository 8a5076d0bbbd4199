// Fixture of the variable-strength area element tests: keyed polygons and pushes as the GUI
// makes them.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlreset.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "support/core_fixture.h"

class VarelTest : public CoreTest {
 protected:
  // Axis-parallel keyed rectangle; its polygon number.
  static int rect(double x1, double y1, double x2, double y2, const std::string& key) {
    const core::cdouble nodes[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(nodes, 4, codes.data(), static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }
  // The 16 codes of a label text, blank-padded.
  static std::vector<int> codes(const std::string& text) {
    std::vector<int> c(16, ' ');
    for (std::size_t k = 0; k < text.size() && k < 16; ++k) c[k] = text[k];
    return c;
  }
  static std::string text(const int* label) {
    std::string s;
    for (int k = 0; k < 16; ++k) s += static_cast<char>(label[k]);
    return s;
  }

  // One element as the GUI pushes it; the resistivity comes back in `resist`.
  struct Push {
    int kind = 1, layer = 1, boundary = 1, bed = 1, lookup = 0, contour = 1;
    core::cdouble point{};
    bool extra = false;
    double porosity = 0.0, thickness = 0.0, resist = 0.0, head = 0.0, given = 0.0;
    std::string label = "";
  };
  static Push push(Push p) {
    const std::vector<int> label = codes(p.label);
    core::MLADDELEMENT(p.kind, p.layer, p.boundary, p.bed, p.lookup, p.contour, p.point,
                       p.extra ? core::LTRUE : core::LFALSE, p.porosity, p.thickness, p.resist,
                       -1.0, -1.0, p.head, -1.0, p.given, label.data());
    return p;
  }
  const std::vector<std::string>& errors() { return host().errors; }
};
