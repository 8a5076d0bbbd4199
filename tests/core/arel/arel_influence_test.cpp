#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "arel_fixture.h"
#include "core/arel/arinfl.h"
#include "core/numerics/quadrature.h"

using namespace core;

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

cd infl(cd z, int e) {
  cfloat w;
  ARINFL(w, cfloat(z), e);
  return cd(w);
}

cd qinfl(cd z, int e) {
  cfloat w;
  ARQINFL(w, cfloat(z), e);
  return cd(w);
}

void expectRel(cd got, cd want, double rel, const char* what) {
  EXPECT_LE(std::abs(got - want), rel * std::abs(want)) << what << ": " << got << " vs " << want;
}

// The element's corners in world coordinates, as stored.
std::vector<cd> corners(int e) {
  std::vector<cd> c;
  for (int k = 2; k <= 5; ++k) c.push_back(cd(ARDATA.ARZ[e][k]));
  return c;
}

// (1/2pi) times the area integral of ln|z - z'| over the element, by triangles with apex z over
// each side (signed, so z may lie anywhere): along a side p(t), the ray to p sweeps
// d theta = Im(p'/(p - z)) dt and the radial integral of rho ln rho is F = rho^2/2 (ln rho - 1/2).
double logPotential(cd z, const std::vector<cd>& c) {
  double sum = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const cd a = c[k], d = c[(k + 1) % c.size()] - a;
    sum += testquad::integrate(
        [&](double t) {
          const cd r = a + t * d - z;
          const double rho = std::abs(r);
          if (rho == 0.0) return 0.0;
          return rho * rho / 2.0 * (std::log(rho) - 0.5) * std::imag(d / r);
        },
        0.0, 1.0, 64);
  }
  return sum / (2.0 * kPi);
}

double area(const std::vector<cd>& c) {
  double s = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k) {
    const cd a = c[k], b = c[(k + 1) % c.size()];
    s += a.real() * b.imag() - b.real() * a.imag();
  }
  return 0.5 * s;
}

}  // namespace

TEST_F(ArelTest, WorkedElementGivesItsGeometryAndValues) {
  const int e = worked();
  EXPECT_NEAR(ARDATA.ARZETA[e][2].real(), 0.96552, 1e-4);
  EXPECT_NEAR(ARDATA.ARZETA[e][2].imag(), 0.58621, 1e-4);
  EXPECT_NEAR(ARDATA.ARZETA[e][3].real(), 0.13103, 1e-4);
  EXPECT_NEAR(ARDATA.ARZETA[e][3].imag(), 0.57241, 1e-4);
  EXPECT_NEAR(ARDATA.ARZETA[e][1].real(), 0.52414, 1e-4);
  EXPECT_NEAR(ARDATA.ARZETA[e][1].imag(), 0.28966, 1e-4);
  EXPECT_NEAR(ARDATA.ARVAL[e][ARV_SCALE], 11.539, 1e-3);
  EXPECT_NEAR(ARDATA.ARAREAPART[e][1] + ARDATA.ARAREAPART[e][2], 1.0621, 1e-4);

  struct Case {
    cd z, omega, w;
    const char* what;
  };
  const Case cases[] = {
      {{4, 3}, {-15.531, -35.486}, {0.70845, -0.50939}, "inside, general form"},
      {{14, 3}, {-5.4831, -2.6032}, {-1.6346, -0.21493}, "outside, general form"},
      {{30, 25}, {11.940, 7.8603}, {-0.28729, 0.25569}, "far form"},
  };
  for (const Case& c : cases) {
    expectRel(infl(c.z, e), c.omega, 1e-4, c.what);
    expectRel(qinfl(c.z, e), c.w, 1e-4, c.what);
  }
  expectRel(infl({0, 0}, e), {-7.0916, 120.67}, 1e-4, "corner 1");
}

// Re Omega = (1/2pi) area integral of ln|z - z'| - (A/2pi) ln|z2 - z1|, everywhere: inside,
// outside, beside the sides and next to the corners, far and near forms alike.
TEST_F(ArelTest, PotentialIsTheAreaIntegralOfTheLogarithm) {
  const int w = worked();
  const int sq = add(ARK_GIVEN, 1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  struct Case {
    int e;
    cd z;
  };
  const Case cases[] = {
      {w, {4, 3}},       {w, {14, 3}},        {w, {30, 25}},     {w, {6, 0.5}},
      {w, {6, 0.4999}},  {w, {11.9, 1.1}},    {w, {0.01, 0.05}}, {w, {-3, 12}},
      {sq, {0.5, 0.5}},  {sq, {0.5, -1e-4}},  {sq, {1.0001, 0.3}}, {sq, {0.999, 0.999}},
      {sq, {-0.3, 2.2}}, {sq, {1.6, 1.6}},
  };
  for (const Case& c : cases) {
    const std::vector<cd> k = corners(c.e);
    const double want =
        logPotential(c.z, k) - area(k) / (2.0 * kPi) * std::log(std::abs(k[1] - k[0]));
    EXPECT_NEAR(infl(c.z, c.e).real(), want, 2e-5 * std::max(1.0, std::abs(want))) << c.z;
  }
  EXPECT_NEAR(infl({14, 3}, w).real(), -5.48311, 2e-5 * 5.48311);
}

// Map coordinates in single precision: an element far from the origin gives the values of the
// same element at the origin.
TEST_F(ArelTest, ShiftedElementGivesTheSameValues) {
  const cd shift(4.5e5, 5.2e6);
  const int near = worked();
  const int far = worked(shift);
  for (const cd z : {cd(4, 3), cd(14, 3), cd(30, 25), cd(11, 8), cd(6, 0.5)}) {
    expectRel(infl(z + shift, far), infl(z, near), 1e-4, "potential");
    expectRel(qinfl(z + shift, far), qinfl(z, near), 1e-4, "discharge");
  }
}

// The real part solves Poisson's equation with a unit right-hand side inside and Laplace's
// outside; the discharge is minus its gradient; the stream function alone jumps on the sides.
TEST_F(ArelTest, PotentialAndDischargeAreThoseOfAUnitAreaSink) {
  const int e = worked();
  auto phi = [&](cd z) { return infl(z, e).real(); };
  const double h = 0.25;
  auto laplacian = [&](cd z) {
    return (phi(z + h) + phi(z - h) + phi(z + cd(0, h)) + phi(z - cd(0, h)) - 4.0 * phi(z)) /
           (h * h);
  };
  for (const cd z : {cd(4, 3), cd(8, 4), cd(2, 5), cd(10, 2.5)})
    EXPECT_NEAR(laplacian(z), 1.0, 1e-2) << z;
  for (const cd z : {cd(14, 3), cd(-2, 3), cd(6, 10), cd(20, -5), cd(6, -1.5)})
    EXPECT_NEAR(laplacian(z), 0.0, 1e-2) << z;

  const double d = 0.02;
  for (const cd z : {cd(4, 3), cd(14, 3), cd(30, 25), cd(6, 9), cd(10, 6)}) {
    const cd grad((phi(z + d) - phi(z - d)) / (2 * d), (phi(z + cd(0, d)) - phi(z - cd(0, d))) / (2 * d));
    const cd w = qinfl(z, e);
    EXPECT_NEAR(w.real(), -grad.real(), 2e-3) << z;
    EXPECT_NEAR(w.imag(), grad.imag(), 2e-3) << z;
  }

  const std::vector<cd> k = corners(e);
  for (std::size_t s = 0; s < 4; ++s) {
    const cd a = k[s], b = k[(s + 1) % 4];
    const cd n = cd(0, -1) * (b - a) / std::abs(b - a);  // outward normal
    for (const double t : {0.5, 0.02, 0.98}) {
      const cd p = a + t * (b - a);
      const cd in = infl(p - 1e-4 * n, e), out = infl(p + 1e-4 * n, e);
      EXPECT_NEAR(in.real(), out.real(), 1e-3) << "side " << s << " at " << t;
      if (t == 0.5) {
        EXPECT_GT(std::abs(in.imag() - out.imag()), 0.1) << "side " << s;
      }
    }
  }
}

// Where the far series takes over the near form agrees with it, and the series carries the
// area: s R = A/2pi.
TEST_F(ArelTest, FarSeriesMatchesTheNearFormAndCarriesTheArea) {
  for (const int e : {worked(), add(ARK_GIVEN, 1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}})}) {
    const std::vector<cd> k = corners(e);
    const float s = ARDATA.ARVAL[e][ARV_SCALE];
    EXPECT_NEAR(s * (ARDATA.ARAREAPART[e][1] + ARDATA.ARAREAPART[e][2]),
                area(k) / (2.0 * kPi), 1e-6 * area(k));
    const cd c(ARDATA.ARZETA[e][1]);
    for (int j = 0; j < 8; ++j) {
      const cd zeta = c + std::polar(1.5, kPi * j / 4.0 + 0.1);
      const cd z = k[0] + zeta * (k[1] - k[0]);
      const cd far = infl(z, e);
      ARSET.ARFARRAD = 100.0f;
      const cd near = infl(z, e);
      ARSET.ARFARRAD = 1.5f;
      EXPECT_NEAR(far.real(), near.real(), 1e-5 * std::abs(near)) << z;
    }
  }
}

// The discharge at a corner is the limit from inside (finite), continuous with its
// neighbourhood; the potential's corner forms give the limit of the general form.
TEST_F(ArelTest, CornersGiveFiniteLimits) {
  const int e = worked();
  const std::vector<cd> k = corners(e);
  const cd centre = (k[0] + k[1] + k[2] + k[3]) / 4.0;
  for (const cd corner : k) {
    const cd inward = (centre - corner) / std::abs(centre - corner);
    const cd w = qinfl(corner, e), nearby = qinfl(corner + 0.01 * inward, e);
    ASSERT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag())) << corner;
    EXPECT_NEAR(std::abs(w - nearby), 0.0, 0.05 * std::abs(nearby) + 0.02) << corner;
    const cd at = infl(corner, e);
    ARSET.ARVERTTOL = 0.0f;
    const cd beside = infl(corner + 1e-5 * inward, e);
    ARSET.ARVERTTOL = 0.001f;
    EXPECT_NEAR(at.real(), beside.real(), 2e-4) << corner;
  }
}

TEST_F(ArelTest, InsideTestCountsSidesAndCornersAsInside) {
  const int e = worked();
  for (const cd z : {cd(0, 0), cd(12, 1), cd(11, 8), cd(1, 7), cd(6, 0.5), cd(4, 3), cd(11.5, 4.5)})
    EXPECT_TRUE(isTrue(LFARINELEM(cfloat(z), e))) << z;
  for (const cd z : {cd(14, 3), cd(6, 0.4), cd(-0.1, 3), cd(6, 7.6)})
    EXPECT_FALSE(isTrue(LFARINELEM(cfloat(z), e))) << z;
}
