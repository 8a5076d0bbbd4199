// Fixture of the aquitard tests: keyed polygons and a reset aquitard store.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/arel/aquitard.h"
#include "support/core_fixture.h"

class AquitardTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core::ATRESET();
  }
  // Axis-parallel keyed rectangle; its polygon number.
  static int rect(double x1, double y1, double x2, double y2, const std::string& key) {
    const core::cdouble nodes[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(nodes, 4, codes.data(), static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }
  // A GUI point without table or label.
  static void put(int kind, int layer, int bound, int bed, int entry, core::cdouble z,
                  double value) {
    core::ATPUT(kind, layer, bound, bed, entry, z, 0.0, value, nullptr, nullptr, 0, nullptr);
  }
  const std::vector<std::string>& errors() { return host().errors; }
};
