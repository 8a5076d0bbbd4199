// Fixture of the kernel tests of the variable-strength area elements: generation in either mode
// with settings for accurate far series, unit potentials with the marks cleared first, and the
// gradient by central differences.
#pragma once

#include <complex>

#include "core/aquifer/bnmarks.h"
#include "core/varel/mlomega.h"
#include "mlgen_fixture.h"

class VarelKernelTest : public VarelGenTest {
 protected:
  // Far series long enough for the accuracy tested (the start values truncate them near 1e-6).
  void SetUp() override {
    VarelGenTest::SetUp();
    core::MLSET.FCTE = 50;
    core::MLSET.FTER = core::MLSET.FZMT = 50;
    core::MLSET.FAR = core::MLSET.CFAR = 3.0;
    core::MLSET.ZMFA = 1.2;
  }
  // Generation in either mode; the exact closed forms want the zm-point polynomials well inside
  // their radius |PZM| and long dilogarithm series.
  int generateIn(bool approximate) {
    core::MLSET.FAR = approximate ? 3.0 : 2.0;
    core::MLSET.ZMFA = approximate ? 1.2 : 2.5;
    core::MLSET.TERM = approximate ? 500 : 9990;
    return generate(approximate);
  }
  static cd omegaCont(const cd& z, int c) {
    core::BNCLEARMARKS();
    cd r;
    core::MLOMEGACONT(r, z, c);
    return r;
  }
  static cd omegaEl(const cd& z, int e) {
    core::BNCLEARMARKS();
    cd r;
    core::MLOMEGAEL(r, z, e);
    return r;
  }
  // -dOmega/dz by central differences of the real part: W = -(dPhi/dx - i dPhi/dy).
  template <class F>
  static cd minusGradient(F f, const cd& z, double h = 1e-5) {
    const double dx = (f(z + h) - f(z - h)) / (2 * h);
    const double dy = (f(z + cd(0, h)) - f(z - cd(0, h))) / (2 * h);
    return -cd(dx, -dy);
  }
};
