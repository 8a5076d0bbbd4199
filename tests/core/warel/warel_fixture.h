// Fixture of the automatic well-area tests: keyed polygons, layers and hand-made elements.
#pragma once

#include <complex>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/shell/entry.h"
#include "core/warel/bessel.h"
#include "core/warel/wagenerate.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "support/core_fixture.h"

// The helpers write straight into the global stores, so what they set up lasts until the fixture
// resets those stores. The order of calls matters: a polygon must exist before an element refers
// to its number, and the elements must be in place before generate builds anything from them.
class WarelTest : public CoreTest {
 protected:
  // A keyed polygon from its nodes; its number.
  static int polygon(std::initializer_list<core::cdouble> nodes, const std::string& key) {
    std::vector<core::cdouble> z(nodes);
    // Each character of the key becomes one integer code, so "SQ" is passed as two codes.
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(z.data(), static_cast<int>(z.size()), codes.data(),
                       static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }
  // The pentagon of the worked example.
  static int pentagon() { return polygon({{0, 0}, {10, 0}, {10, 8}, {4, 12}, {0, 8}}, "P"); }
  // Appends an element by hand; its number.
  static int element(int boundary, int pol, core::cdouble well, double lambda, double coef,
                     double radius = 0.01, int layer = 1) {
    core::WaElements& el = core::WAELEMENTS;
    // The count is raised before it serves as index, so the first element is number 1. Nothing
    // here checks the table size; the caller must stay within it.
    const int k = ++core::WASETTINGS.NWAREL;
    el.WAIBND[k] = boundary;
    el.WAIPOL[k] = pol;
    el.WAZWELL[k] = well;
    el.WALAMBDA[k] = lambda;
    el.WACOEF[k] = coef;
    // The side factor is 2 pi times the coefficient, derived here so that the two cannot disagree.
    el.WASIDEFAC[k] = core::WATWOPI * coef;
    el.WARWELL[k] = radius;
    el.WALAYWELL[k] = layer;
    el.WAQWELL[k] = 100.0;
    el.LWAINPOLY[k] = core::LFBNINPOLY(well, pol, 1e-5);
    return k;
  }
  static void layers(int n) { core::AQDATA.NLAYERS = n; }
  static void generate() {
    int ierr = 0;
    // The error code is dropped, so a test has to judge the outcome from the stores or from
    // errors().
    core::WAGENERATE(core::WORK1, core::MAXEQ, nullptr, nullptr, nullptr, nullptr, ierr);
  }
  const std::vector<std::string>& errors() { return host().errors; }
};
