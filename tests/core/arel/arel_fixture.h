// Fixture of the area-element tests: elements pushed as the GUI pushes them (ARPUT, then
// ARSETGEOM(1)) into a reset family.
#pragma once

#include <complex>
#include <initializer_list>

#include "core/arel/arel.h"
#include "support/core_fixture.h"

// Values of one element in ARPUT's argument slots P10 .. P17.
struct ArValues {
  double porosity = 0, thickness = 0, res = 0, res2 = 0, shead = 0, head = 0, hd2 = 0, sigma = 0;
};

class ArelTest : public CoreTest {
 protected:
  using cd = std::complex<double>;
  // Adds an element with corners c (any order) and computes the geometry of all elements.
  static int add(int kind, int layer, int where, std::initializer_list<cd> c,
                 ArValues v = {}) {
    const cd* p = c.begin();
    const int e = core::ARPUT(kind, layer, kind == core::ARK_LEAKY ? 1 : where,
                              kind == core::ARK_LEAKY ? where : 0, cd(), p[0], p[1], p[2], p[3],
                              v.porosity, v.thickness, v.res, v.res2, v.shead, v.head, v.hd2,
                              v.sigma, nullptr);
    core::ARSETGEOM(1);
    return e;
  }
  // The element of the worked example: corners 0, 12 + i, 11 + 8i, 1 + 7i (area 77).
  static int worked(cd shift = {}, int kind = core::ARK_GIVEN, int where = 1) {
    return add(kind, 1, where, {shift, shift + cd(12, 1), shift + cd(11, 8), shift + cd(1, 7)});
  }
};
