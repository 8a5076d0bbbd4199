#include "core/solver/contract.h"

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdint>

using namespace core;

namespace {

using cd = std::complex<double>;

// A synthetic unit: complex potential z^2 (phi its real part, psi its imaginary part) and
// discharge 2 conj(z), counting where it is evaluated.
struct Unit {
  int atZ = 0, atZ2 = 0;
  cd z, z2;
  void count(const cd& at) { (at == z ? atZ : atZ2) += 1; }
};

constexpr double kUntouched = 99.0;

TEST(ContractRowTest, KindsLayersAndFactorsToEntries) {
  const cd z(1.0, 2.0), z2(3.0, -1.0), d(0.6, 0.8);
  // z^2 = -3 + 4i, z2^2 = 8 - 6i; W(z) d = (2 - 4i)(0.6 + 0.8i) = 4.4 - 0.8i.
  struct Case {
    int kind;
    double s1, s2;
    double r1, r2;
    int evalZ, evalZ2;
  };
  const double U = kUntouched;
  const Case cases[] = {
      {1, 1, 0, -3, U, 1, 0},     // potential at z
      {1, 1, 1, -3, U, 1, 0},     // not a difference: the second point is not read
      {-1, 1, -1, -3, -8, 1, 1},  // difference: each point with its own factor
      {-1, 0, 2, U, 16, 0, 1},    // the unit acts in the second layer alone
      {2, -1, 0, -4, U, 1, 0},    // stream function, negative factor
      {-2, 1, 1, 4, -6, 1, 1},    // difference of stream functions
      {3, 1, 1, -0.8, U, 1, 0},   // across: Im(W d), in the first layer alone
      {4, -1, 1, -4.4, U, 1, 0},  // along: Re(W d)
      {-4, 1, 1, 4.4, U, 1, 0},   // a discharge difference takes no second entry
      {3, 0, 1, U, U, 0, 0},      // discharge where the unit does not act
      {-1, 0, 0, U, U, 0, 0},     // nowhere
      {5, 1, 1, U, U, 0, 0},      // a family's own kind
      {0, 1, 1, U, U, 0, 0},      // an unread kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " s1 " << c.s1 << " s2 " << c.s2);
    Unit u{0, 0, z, z2};
    double r1 = kUntouched, r2 = kUntouched;
    soConditionRow(
        soCondition(c.kind), c.s1, c.s2, z, z2, d,
        [&](const cd& at) {
          u.count(at);
          return (at * at).real();
        },
        [&](const cd& at) {
          u.count(at);
          return (at * at).imag();
        },
        [&](const cd& at) {
          u.count(at);
          return 2.0 * std::conj(at);
        },
        r1, r2);
    EXPECT_DOUBLE_EQ(r1, c.r1);
    EXPECT_DOUBLE_EQ(r2, c.r2);
    EXPECT_EQ(u.atZ, c.evalZ);
    EXPECT_EQ(u.atZ2, c.evalZ2);
  }
}

TEST(ContractRowTest, UnitOfOneLayerAndUnitWithoutDischarge) {
  // A unit of layer 2 in conditions between layers 2 and 3; z2 is the direction of kinds 3, 4.
  const cd z(1.0, 2.0), z2(0.0, 1.0);
  struct Case {
    int kind, lay1, lay2;
    double r1, r2;
  };
  const double U = kUntouched;
  const Case cases[] = {
      {1, 2, 3, -3, U},     {-1, 3, 2, U, -1},  {-1, 2, 2, -3, -1},
      {-2, 3, 2, U, 0},     {4, 2, 2, 4, U},   {3, 3, 2, U, U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " layers " << c.lay1 << c.lay2);
    double r1 = kUntouched, r2 = kUntouched;
    soUnitRow(
        soCondition(c.kind), 2, c.lay1, c.lay2, z, z2,
        [](const cd& at) { return (at * at).real(); },
        [](const cd& at) { return (at * at).imag(); },
        [](const cd& at) { return 2.0 * std::conj(at); }, r1, r2);
    EXPECT_DOUBLE_EQ(r1, c.r1);
    EXPECT_DOUBLE_EQ(r2, c.r2);
  }
  // A discharge given as a real is the flow component itself, whatever the direction.
  double r1 = kUntouched, r2 = kUntouched;
  soConditionRow(
      soCondition(SOKIND_ALONG), 1.0, 1.0, z, z2, z2, [](const cd&) { return 1.0; },
      [](const cd&) { return 0.0; }, [](const cd&) { return 0.0; }, r1, r2);
  EXPECT_EQ(r1, 0.0);
  EXPECT_EQ(r2, kUntouched);
}

TEST(ContractRowTest, PointReadBackAndGuardedWrites) {
  std::array<cd, 4> zcp{cd(), cd(1, 2), cd(3, 4), cd(5, 6)};
  std::array<cd, 4> zcp2{cd(), cd(7, 8), cd(9, 10), cd(11, 12)};
  std::array<std::int32_t, 4> lay1{0, 1, 2, 3}, lay2{0, 3, 2, 1};
  std::array<std::int32_t, 4> kind{0, 1, soDifference(SOKIND_STREAM), SOKIND_FAMILY};

  const SoPoint p = soReadPoint(2, zcp, zcp2, lay1, lay2, kind);
  EXPECT_EQ(p.z, cd(3, 4));
  EXPECT_EQ(p.z2, cd(9, 10));
  EXPECT_EQ(p.lay1, 2);
  EXPECT_EQ(p.lay2, 2);
  EXPECT_EQ(p.cond.kind, SOKIND_STREAM);
  EXPECT_TRUE(p.cond.difference);

  // Index 0 and indices past the arrays read as nothing; arrays not passed read as defaults.
  for (int i : {0, 4, -1}) {
    const SoPoint q = soReadPoint(i, zcp, zcp2, lay1, lay2, kind);
    EXPECT_EQ(q.z, cd()) << i;
    EXPECT_EQ(q.lay1, 0) << i;
    EXPECT_EQ(q.cond.kind, 0) << i;
    EXPECT_FALSE(q.cond.difference) << i;
  }
  const SoPoint r = soReadPoint(3, {}, {}, lay1, lay2, kind);
  EXPECT_EQ(r.z, cd());
  EXPECT_EQ(r.lay2, 1);
  EXPECT_EQ(r.cond.kind, SOKIND_FAMILY);

  std::array<std::int32_t, 4> flag{5, 5, 5, 5};
  for (int i : {0, 2, 4, -3}) soSet(SoInts(flag), i, 7);
  EXPECT_EQ(flag, (std::array<std::int32_t, 4>{5, 5, 7, 5}));
}

}  // namespace
