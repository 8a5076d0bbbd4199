/*
 * Exercises how area elements are stored, given their geometry, read back and counted, by calling
 * the module directly rather than through input lines. Elements and settings live in the globals
 * ARDATA and ARSET, so every check after a push or reset reads that shared state. ARPUT files an
 * element and returns its number, or 0 when it refuses; derived values such as the control point
 * are read only once the geometry has been computed. Elements, layers and boundaries count from 1,
 * and outputs are preset to odd values wherever a test must show that a call left them alone.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"

using namespace core;

namespace {

using cd = std::complex<double>;

bool hasError(const std::vector<std::string>& errors, const std::string& text) {
  return std::find(errors.begin(), errors.end(), text) != errors.end();
}

}  // namespace

TEST_F(ArelTest, CornersComeBackCounterClockwiseFromTheLongestSide) {
  struct Case {
    cfloat in[4];
    cfloat out[4];
    const char* what;
  };
  // A clockwise input is reversed, then the corners are rotated so that the longest side runs from
  // corner 1 to corner 2. Equal sides go to the first in order: the 1 by 3 rectangle has two sides
  // of length 3 and starts at (1,0). In the last case the side between (12,1) and (0,0) is
  // longest, the root of 145, and reversal makes (0,0) its start.
  const Case cases[] = {
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, "clockwise square"},
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "square keeps its order"},
      {{{0, 0}, {1, 0}, {1, 3}, {0, 3}}, {{1, 0}, {1, 3}, {0, 3}, {0, 0}}, "longest side second"},
      {{{1, 7}, {11, 8}, {12, 1}, {0, 0}}, {{0, 0}, {12, 1}, {11, 8}, {1, 7}}, "worked, clockwise"},
  };
  for (const Case& c : cases) {
    cfloat q[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    ARQUADORDER(q[0], q[1], q[2], q[3]);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(q[j], c.out[j]) << c.what << " corner " << j + 1;
  }
}

TEST_F(ArelTest, ConvexityTestAndPolygonCheck) {
  // Corner 3 lies 0.0005 local units right of side 1's line (corner 2 very slightly reflex):
  // within the tolerance; 0.0015 is not.
  EXPECT_TRUE(isTrue(LFARCONVEX({-1, 0}, {1, 0}, {3, -0.0005f}, {0, 2})));
  EXPECT_FALSE(isTrue(LFARCONVEX({-1, 0}, {1, 0}, {3, -0.0015f}, {0, 2})));
  EXPECT_TRUE(isTrue(LFARCONVEX({0, 0}, {2, 0}, {2, 2}, {0, 2})));
  // A reflex corner: the dart fails the convexity test ...
  const cd dart[4] = {{0, 0}, {4, 0}, {2, 1}, {2, 3}};
  EXPECT_FALSE(isTrue(LFARCONVEX(cfloat(dart[0]), cfloat(dart[1]), cfloat(dart[2]),
                                 cfloat(dart[3]))));
  // ... a shallow one still passes the polygon check, its corner mean lying inside; a deep one
  // does not.
  cd zc(-1, -1);
  // The corner mean is (2.5, 1.25). At x = 2.5 the side from (4,4) to (2,1) is at y = 1.75, so the
  // mean lies below it and inside.
  const cd shallow[4] = {{0, 0}, {4, 0}, {4, 4}, {2, 1}};
  EXPECT_TRUE(isTrue(ARCHECKPOLY(shallow[0], shallow[1], shallow[2], shallow[3], zc)));
  EXPECT_NEAR(std::abs(zc - cd(2.5, 1.25)), 0.0, 1e-6);
  zc = cd(-1, -1);
  // Here the mean is (2.95, 1.05), while the interior at x = 2.95 reaches only to about y = 0.16.
  // The refusal must also leave zc untouched.
  const cd deep[4] = {{0, 0}, {4, 0}, {4, 4}, {3.8, 0.2}};
  EXPECT_FALSE(isTrue(ARCHECKPOLY(deep[0], deep[1], deep[2], deep[3], zc)));
  EXPECT_EQ(zc, cd(-1, -1));
  // Degenerate quadrilaterals are refused: a repeated corner, collinear corners.
  EXPECT_FALSE(isTrue(ARCHECKPOLY({0, 0}, {0, 0}, {1, 1}, {0, 1}, zc)));
  EXPECT_FALSE(isTrue(ARCHECKPOLY({0, 0}, {1, 0}, {2, 0}, {3, 0}, zc)));
}

// The unit square has only multipoles of order 4 and 8 about its centre.
TEST_F(ArelTest, UnitSquareGeometry) {
  const int e = add(ARK_GIVEN, 1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const ArData& d = ARDATA;
  EXPECT_EQ(d.ARZETA[e][2], cfloat(1, 1));
  EXPECT_EQ(d.ARZETA[e][3], cfloat(0, 1));
  EXPECT_EQ(d.ARZETA[e][1], cfloat(0.5f, 0.5f));
  EXPECT_EQ(d.ARAREAPART[e][1], 0.0f);
  EXPECT_EQ(d.ARAREAPART[e][2], 2.0f);
  EXPECT_NEAR(d.ARVAL[e][ARV_SCALE], 1.0 / (4.0 * std::numbers::pi), 1e-7);
  for (int k = 1; k <= 10; ++k) {
    // A square looks the same after a quarter turn, so the mean of (z - centre)^k vanishes unless
    // k is a multiple of 4. That mean is -1/60 for k = 4 and 1/720 for k = 8; multiplied by -2/k
    // they give 1/120 and -1/2880. The order k is stored at index k - 1.
    const double want = k == 4 ? 1.0 / 120 : k == 8 ? -1.0 / 2880 : 0.0;
    EXPECT_NEAR(d.ARFARCOEF[e][k - 1].real(), want, 1e-7) << k;
    EXPECT_NEAR(d.ARFARCOEF[e][k - 1].imag(), 0.0, 1e-7) << k;
  }
}

TEST_F(ArelTest, PushStoresValuesAndControlPointIsTheCornerMean) {
  // The control point (50, 50), the porosity 0.3 and the strength 0.1 are decoys: the first must
  // give way to the corner mean, and the other two must be stored as 0 for this kind.
  const int e = ARPUT(ARK_MRES, 2, 2, 0, cd(50, 50), {0, 0}, {4, 0}, {4, 2}, {0, 2}, 0.3, 2.5,
                      100, 200, 7, 8, 9, 0.1, nullptr);
  ASSERT_EQ(e, 1);
  ARSETGEOM(1);
  const float* v = ARDATA.ARVAL[e];
  EXPECT_EQ(v[ARV_THICK], 2.5f);
  EXPECT_EQ(v[ARV_RES1], 100.0f);
  EXPECT_EQ(v[ARV_RES2], 200.0f);
  EXPECT_EQ(v[ARV_SEPHEAD], 7.0f);
  EXPECT_EQ(v[ARV_HEAD1], 8.0f);
  EXPECT_EQ(v[ARV_HEAD2], 9.0f);
  EXPECT_EQ(v[ARV_POROSITY], 0.0f);  // not a value of this kind
  EXPECT_EQ(v[ARV_SIGMA], 0.0f);
  EXPECT_EQ(ARDATA.ARZ[e][1], cfloat(2, 1));
  EXPECT_EQ(ARDATA.ARNPTRMR[2][2], 1);
  EXPECT_EQ(ARDATA.ARSIDE[e][1], 4.0f);
  EXPECT_EQ(ARDATA.ARSIDE[e][2], 2.0f);
}

// At a northing of 6e6 the corners' sum in single precision rounds by whole metres: the mean of
// these corners came out 5999734, half a metre off, and a leaky element's leakage 1.6e-4 off.
TEST_F(ArelTest, ControlPointAtMapCoordinatesIsTheCornerMean) {
  // Above 2^24 a float holds only even integers. Summing the northings in order gives 17998932
  // instead of 17998933, then 23998936, and a quarter of that is 5999734. The true mean ends in
  // .5, which a float can still hold at this size.
  const int e = add(ARK_LEAKY, 2, 2,
                    {{500081, 5999464}, {500640, 5999464}, {500640, 6000005}, {500081, 6000005}},
                    {.res = 1015});
  EXPECT_EQ(arControlPoint(e), cd(500360.5, 5999734.5));
  EXPECT_EQ(ARDATA.ARZ[e][1], cfloat(500360.5f, 5999734.5f));
}

TEST_F(ArelTest, ReadBackWalksTheListsInLayerAndBoundaryOrder) {
  for (int i = 0; i < 3; ++i) add(ARK_RES, 1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {.res = 1.0 + i});
  for (int i = 0; i < 4; ++i) add(ARK_RES, 1, 2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {.res = 10.0 + i});
  int layer = 0, top = -1, bed = -7, n = 5, len = 0;
  cd zc, z1, z2, z3, z4;
  double por = -1, thick = -1, res = -1, res2 = -1, shead = -1, head = -1, hd2 = -1, sigma = -1;
  int label[16] = {};
  ARGETELEM(ARK_RES, layer, top, bed, n, zc, z1, z2, z3, z4, por, thick, res, res2, shead, head,
            hd2, sigma, label, len);
  // On entry n counts through all lists of the kind; on return it is the place within one list.
  // Entry 5 passes the three elements of boundary 1 and is second in boundary 2, hence resistance
  // 11.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(res, 11.0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(bed, -7);     // not an output of this kind
  EXPECT_EQ(res2, -1.0);  // nor this
  EXPECT_EQ(len, 16);
  EXPECT_EQ(label[0], ' ');

  // Outside 1 .. count every output stays as it was (mend).
  for (const int bad : {0, 8, -1}) {
    n = bad;
    res = -1;
    layer = -3;
    ARGETELEM(ARK_RES, layer, top, bed, n, zc, z1, z2, z3, z4, por, thick, res, res2, shead,
              head, hd2, sigma, label, len);
    EXPECT_EQ(n, bad);
    EXPECT_EQ(res, -1.0);
    EXPECT_EQ(layer, -3);
  }
  EXPECT_EQ(ARGETNRES(), 7);
  EXPECT_EQ(ARGETN(), 7);
}

TEST_F(ArelTest, PushRefusesOverflowOutOfRangeAndDegenerateElements) {
  const cd sq[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto push = [&](int kind, int layer, int ib, int bed, const cd (&c)[4]) {
    return ARPUT(kind, layer, ib, bed, cd(), c[0], c[1], c[2], c[3], 0, 0, 0, 0, 0, 0, 0, 1,
                 nullptr);
  };
  const std::string parameters = "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++";
  const cd repeated[4] = {{0, 0}, {1, 0}, {1, 0}, {0, 1}};
  const cd flat[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  struct Case {
    int kind, layer, ib, bed;
    const cd (&c)[4];
  };
  // Each row breaks one rule: layer, boundary, bed, kind, a repeated corner, collinear corners.
  const Case refused[] = {{ARK_GIVEN, 7, 1, 0, sq}, {ARK_GIVEN, 1, 3, 0, sq},
                          {ARK_LEAKY, 1, 1, 6, sq}, {5, 1, 1, 0, sq},
                          {ARK_GIVEN, 1, 1, 0, repeated}, {ARK_RES, 1, 1, 0, flat}};
  for (const Case& c : refused) {
    host().clearOutput();
    EXPECT_EQ(push(c.kind, c.layer, c.ib, c.bed, c.c), 0);
    EXPECT_TRUE(hasError(host().errors, parameters));
  }
  EXPECT_EQ(ARGETN(), 0);

  for (int i = 0; i < MAXAREL; ++i) ASSERT_EQ(push(ARK_GIVEN, 1, 1, 0, sq), i + 1);
  host().clearOutput();
  // Boundary 2 is still empty, so a list count raised before the limit check would show up in
  // ARNPTRG[1][2].
  EXPECT_EQ(push(ARK_GIVEN, 1, 2, 0, sq), 0);
  EXPECT_TRUE(hasError(host().errors, "+++NUMBER OF ELEMENTS EXCEEDS MAX. (3000); LAST ENTRY VOID +++"));
  EXPECT_EQ(ARGETN(), MAXAREL);
  EXPECT_EQ(ARDATA.ARNPTRG[1][2], 0);
}

TEST_F(ArelTest, EquationCountAndResets) {
  AQCHKLAYER(2);
  const std::initializer_list<cd> sq = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  add(ARK_RES, 1, 1, sq);
  add(ARK_MRES, 2, 2, sq);
  add(ARK_RES, 3, 1, sq);    // layer not in use
  add(ARK_GIVEN, 1, 1, sq);  // no equation
  add(ARK_LEAKY, 2, 1, sq);  // bed 1
  add(ARK_LEAKY, 3, 2, sq);  // bed 2, below the layers in use
  EXPECT_EQ(AQGETNLAYERS(), 2);
  // The three are the resistance element in layer 1, the multi-resistance element in layer 2 and
  // the leaky element on bed 1.
  EXPECT_EQ(ARNEQ(), 3);

  ARSET.ARVERTTOL = 0.01f;
  ARSET.ARFARRAD = 3.0f;
  ARSET.ARDRAWSW[2][1] = LTRUE;
  ARSET.ARTOPSW = LFALSE;
  // ARRESETGUI has to come first: it drops the elements and restores ARTOPSW but keeps the
  // tolerance and radius, which ARRESET then returns to their defaults.
  ARRESETGUI();
  EXPECT_EQ(ARGETN(), 0);
  EXPECT_EQ(ARNEQ(), 0);
  EXPECT_EQ(ARSET.ARVERTTOL, 0.01f);
  EXPECT_EQ(ARSET.ARFARRAD, 3.0f);
  EXPECT_TRUE(isTrue(ARSET.ARTOPSW));
  ARRESET();
  EXPECT_EQ(ARSET.ARVERTTOL, 0.001f);
  EXPECT_EQ(ARSET.ARFARRAD, 1.5f);
  EXPECT_TRUE(isTrue(ARSET.ARDRAWSW[2][1]));  // the drawing switches stay
}
