// Fixture of the tests that generate variable-strength area elements: the test polygons, given
// contours on them, the generation with its work arrays, and quadrature of the cone integral.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "../numerics/quadrature.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlgenerate.h"
#include "varel_fixture.h"

class VarelGenTest : public VarelTest {
 protected:
  using cd = core::cdouble;

  static std::vector<cd> square2() { return {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; }
  static std::vector<cd> pentagon(cd shift = 0.0) {
    return {cd(0, 0) + shift, cd(10, 0) + shift, cd(12, 6) + shift, cd(3, 9) + shift,
            cd(-1, 4) + shift};
  }
  static std::vector<cd> regular(int n, double radius) {
    std::vector<cd> z;
    for (int k = 0; k < n; ++k) z.push_back(std::polar(radius, 2.0 * std::numbers::pi * k / n));
    return z;
  }
  // A keyed polygon of these nodes; its number.
  static int polygon(const std::vector<cd>& nodes, const std::string& key) {
    std::vector<int> codes(key.begin(), key.end());
    core::BNADDPOLYGON(nodes.data(), static_cast<int>(nodes.size()), codes.data(),
                       static_cast<int>(codes.size()));
    return core::BNGETNPOLY();
  }
  // A given contour on polygon p with control points (z, s); its number.
  static int given(int p, std::initializer_list<std::pair<cd, double>> points) {
    const int c = core::MLADDCONTOUR(1, p, 1, core::MLK_GIVEN);
    for (const auto& [z, s] : points) push({.kind = 1, .contour = c, .point = z, .given = s});
    return c;
  }

  // Work arrays as the generation gets them from the core.
  struct Work {
    int maxeq = 100;
    std::vector<double> A = std::vector<double>(1251 * 1251 + 2);
    std::vector<double> row = std::vector<double>(200), rwork = std::vector<double>(200);
    std::vector<int> i1 = std::vector<int>(200), i2 = std::vector<int>(200);
  };
  // MLGENERATE in approximate (or exact) mode; its status.
  int generate(bool approximate = true, core::LOGICAL* loadedIo = nullptr) {
    core::MLSET.APPROX = approximate ? core::LTRUE : core::LFALSE;
    if (!work_) work_ = std::make_unique<Work>();
    int status = 0;
    core::LOGICAL loaded = loadedIo ? *loadedIo : core::LFALSE;
    core::MLGENERATE(work_->A, work_->maxeq, work_->row, work_->rwork, work_->i1, work_->i2,
                     status, loaded);
    if (loadedIo) *loadedIo = loaded;
    return status;
  }

  // Integral of |z - zc| over the polygon: the signed fan of triangles (zc, a, b), each by the
  // polar form int |z - zc| Im(conj(z - zc) (b - a)) / 3 dt along the side.
  static double coneIntegral(const std::vector<cd>& nodes, cd zc) {
    double sum = 0.0;
    for (std::size_t j = 0; j < nodes.size(); ++j) {
      const cd a = nodes[j], b = nodes[(j + 1) % nodes.size()];
      sum += testquad::integrate(
          [&](double t) {
            const cd r = a + t * (b - a) - zc;
            return std::abs(r) * std::imag(std::conj(r) * (b - a)) / 3.0;
          },
          0.0, 1.0, 16);
    }
    return sum;
  }
  static double perimeter(const std::vector<cd>& nodes) {
    double p = 0.0;
    for (std::size_t j = 0; j < nodes.size(); ++j) p += std::abs(nodes[(j + 1) % nodes.size()] - nodes[j]);
    return p;
  }
  static bool finite(const cd& z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

  std::unique_ptr<Work> work_;
};
