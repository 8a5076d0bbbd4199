// Fixture for the aquifer-property tests: keyed polygons made of rectangles, and the fatal stop
// caught as an exception.
#pragma once

#include <string>
#include <vector>

#include "core/aquifer/bnstore.h"
#include "core/numerics/cmap.h"
#include "support/core_fixture.h"

class AqTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }

  // Keyed polygon of the rectangle (x0, y0)-(x1, y1); its number.
  int rect(double x0, double y0, double x1, double y1, const std::string& key) {
    const core::cdouble nodes[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(nodes, 4, codes.data(), static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }

  // The text of the fatal stop that f runs into; empty when it returns.
  template <typename F>
  std::string fatalText(F f) {
    try {
      f();
    } catch (const host::FatalStop& e) {
      std::string s = e.what();
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    }
    return {};
  }
};
