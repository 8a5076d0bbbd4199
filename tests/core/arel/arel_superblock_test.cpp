#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

#include "arel_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/arel/arboxes.h"
#include "core/arel/arinfl.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/elements/testhooks.h"
#include "core/shell/entry.h"
#include "core/shell/text.h"
#include "core/testreset.h"

using namespace core;

namespace {

class ArSbTest : public ArelTest {
 protected:
  std::string errors() {
    std::string all;
    for (const auto& l : host().errors) all += l + "\n";
    host().errors.clear();
    return all;
  }
  static int grid(float x1, float y1, float x2, float y2, int nx, int nterms = 30) {
    SBCOM.SBX1 = x1;
    SBCOM.SBY1 = y1;
    SBCOM.SBX2 = x2;
    SBCOM.SBY2 = y2;
    SBCOM.NXBOX = nx;
    int error = 1;
    SBMAKEGRID(error);
    SBCOM.NTERMS = nterms;
    return error;
  }
  // The five terms of element e and, inside, the interior term.
  static cfloat fiveTerms(int e, const cfloat& z) {
    const ArData& d = ARDATA;
    cfloat sum;
    for (int h = 1; h <= 4; ++h) sum += arSideTerm(e, h, z);
    const float b = d.ARVAL[e][ARV_SCALE] * (d.ARAREAPART[e][1] + d.ARAREAPART[e][2]);
    sum += b * std::log(cfloat(cd(z - d.ARZ[e][2]) / cd(d.ARZ[e][3] - d.ARZ[e][2])));
    if (isTrue(LFARINELEM(z, e))) sum += ARINTERIOR(z, e);
    return sum;
  }
  // Potential and discharge of layer l with superblocks on and off.
  struct Pair {
    cfloat omegaSb, omega, dischSb, disch;
  };
  static Pair both(int layer, const cfloat& z) {
    Pair p;
    spForceSuperblocksForTest(1);
    p.omegaSb = SPOMEGA(layer, z);
    p.dischSb = SPDISCH(layer, z);
    spForceSuperblocksForTest(0);
    p.omega = SPOMEGA(layer, z);
    p.disch = SPDISCH(layer, z);
    spForceSuperblocksForTest(-1);
    return p;
  }
};

}  // namespace

// The unit square: p2 = 0 on the sides parallel to y', and side 4 in the frame about the
// control point.
TEST_F(ArSbTest, SidePolynomialsOfTheUnitSquare) {
  const int e = add(ARK_GIVEN, 1, 1, {cd(0, 0), cd(1, 0), cd(1, 1), cd(0, 1)});
  ARBOXPREP();
  const auto& pq = ARSBDATA.ARSIDEPQ[e];
  EXPECT_EQ(pq[2][3], cfloat(0, 0));
  EXPECT_EQ(pq[4][3], cfloat(0, 0));
  EXPECT_NEAR(std::abs(pq[4][1] - cfloat(-0.125f, -0.75f)), 0.0, 1e-7);
  EXPECT_NEAR(std::abs(pq[4][2] - cfloat(0.0f, -0.25f)), 0.0, 1e-7);
  EXPECT_NEAR(ARSBDATA.ARRIN[e], 0.5f, 1e-6);
  EXPECT_NEAR(ARSBDATA.ARROUT[e], std::sqrt(0.5f), 1e-6);
  // The side series: odd k from p0 and p2, even k from p1.
  for (int k = 1; k < 9; ++k) {
    const cfloat want = k % 2 ? -2.0f * (pq[4][3] / (k + 2.0f) + pq[4][1] / float(k))
                              : -2.0f * pq[4][2] / (k + 1.0f);
    EXPECT_NEAR(std::abs(ARSBDATA.ARSIDESER[e][4][k] - want), 0.0, 1e-7) << k;
  }
}

// The five terms plus the interior term equal the unit potential, inside and outside, for the
// worked element at its place and shifted far away.
TEST_F(ArSbTest, FiveTermsEqualTheUnitPotential) {
  for (cd shift : {cd(0, 0), cd(1000, 500)}) {
    resetCoreForTest();
    const int e = worked(shift);
    ARBOXPREP();
    const cfloat s(static_cast<float>(shift.real()), static_cast<float>(shift.imag()));
    cfloat inside;
    ARINFL(inside, cfloat(4, 3) + s, e);
    EXPECT_NEAR(inside.real(), -15.531, 0.01);  // the worked element's value at 4 + 3i
    for (cfloat z : {cfloat(4, 3), cfloat(6, 4), cfloat(11, 2), cfloat(20, 5), cfloat(-7, -3),
                     cfloat(6, 12)}) {
      cfloat direct;
      ARINFL(direct, z + s, e);
      const cfloat terms = fiveTerms(e, z + s);
      // Far from the origin single precision keeps about four digits of the corners' squares.
      const double tol = shift == cd(0, 0) ? 1e-5 : 2e-3;
      EXPECT_NEAR(terms.real(), direct.real(), tol * (1 + std::abs(direct.real())))
          << shift << " at " << z;
    }
  }
}

namespace {

// 40 quadrilaterals of the four kinds over a 400 by 400 square, on layers 1 and 2 and bed 1,
// with strengths of both signs.
using cd = std::complex<double>;

void mixedElements() {
  AQCHKLAYER(2);
  for (int i = 0; i < 40; ++i) {
    const int col = i % 8, row = i / 8;
    const cd o(20.0 + 48.0 * col + 3.0 * (row % 2), 30.0 + 75.0 * row + 2.0 * (col % 3));
    const cd c[4] = {o, o + cd(14, 1.5), o + cd(12.5, 11), o + cd(-1, 9.5 + 0.3 * (i % 4))};
    const int kind = 1 + i % 4, layer = 1 + (i / 4) % 2,
              where = kind == ARK_LEAKY ? 1 : 1 + i % 3 % 2;
    const int e = ARPUT(kind, layer, kind == ARK_LEAKY ? 1 : where, kind == ARK_LEAKY ? where : 0,
                        cd(), c[0], c[1], c[2], c[3], 0.3, 1, 10, 20, 5, 5, 5,
                        0.002 * (1 + i % 5) * (i % 3 == 0 ? -1 : 1), nullptr);
    ASSERT_GT(e, 0);
    ARDATA.ARVAL[e][ARV_SIGMA] = 0.002f * static_cast<float>(1 + i % 5) * (i % 3 == 0 ? -1.f : 1.f);
  }
  ARSETGEOM(1);
}

}  // namespace

// Box series plus near terms equal the direct sums at points outside and inside elements, in
// both layers, within the window and in the far slot; the discharge too. With the far-field
// factor 1 the nine-term side series, used from |Z| > 2 on, limit the discharge to about 1e-3
// of the element's share; with factor 2 both agree to single precision.
TEST_F(ArSbTest, SuperblockSumsEqualDirectSums) {
  mixedElements();
  ASSERT_EQ(grid(0, 0, 400, 400, 5), 0);
  for (const float factor : {1.0f, 2.0f}) {
    ARSBDATA.ARSBFAR = factor;
    SBSETUP();
    ASSERT_EQ(errors(), "");
    ASSERT_TRUE(isTrue(LFSBON()));
    int listed = 0;
    for (int b = 1; b <= 25; ++b) listed += ARSBDATA.ARNTOT[b];
    EXPECT_GT(listed, 0);
    // The discharge scale of one element: strength times side, 0.15.
    const double tolQ = factor == 1.0f ? 1e-4 : 1e-6;
    auto check = [&](int layer, const cfloat& z) {
      const Pair p = both(layer, z);
      EXPECT_NEAR(p.omegaSb.real(), p.omega.real(), 1e-5 * (1 + std::abs(p.omega.real())))
          << factor << " layer " << layer << " at " << z;
      EXPECT_NEAR(std::abs(p.dischSb - p.disch), 0.0, tolQ)
          << factor << " layer " << layer << " at " << z;
    };
    for (int layer = 1; layer <= 2; ++layer) {
      for (int i = 0; i < 40; ++i)
        check(layer, cfloat(5.0f + 390.0f * std::fmod(0.618034f * float(i * 7 + 3), 1.0f),
                            5.0f + 390.0f * std::fmod(0.618034f * float(i * 13 + 5), 1.0f)));
      for (int e = 1; e <= ARDATA.NAREL; e += 3) check(layer, ARDATA.ARZ[e][1]);  // inside
      for (int i = 0; i < 8; ++i)
        check(layer, cfloat(200, 200) + 700.0f * std::polar(1.0f, 0.785f * float(i)));
    }
  }
}

// Near a corner: the side that ends there takes the corner value, the next side 0, and the
// interior term is added; the sum equals the unit potential there. On corner 1 itself the
// potential and the discharge are finite. A bottom element gives the exact negative; an empty
// near list gives 0.
TEST_F(ArSbTest, CornersAndSigns) {
  const int e = worked();
  ARDATA.ARVAL[e][ARV_SIGMA] = 1.0f;
  ASSERT_EQ(grid(-20, -20, 40, 40, 3), 0);  // the element is near the middle box
  SBSETUP();
  ASSERT_EQ(errors(), "");
  const int box = SBBOXOF(cfloat(6, 4));
  ASSERT_EQ(ARSBDATA.ARNNEAR[box][1], 1);
  const cfloat z2 = ARDATA.ARZ[e][3];
  // Within ARVERTTOL of a corner both take a corner value: they differ by about the gradient
  // times the distance; elsewhere they agree.
  for (const cfloat z : {z2 + cfloat(0.0004f, 0.0003f), z2 - cfloat(0.0005f, 0.0f),
                         ARDATA.ARZ[e][4] + cfloat(0.0002f, -0.0001f)}) {
    const Pair p = both(1, z);
    EXPECT_NEAR(p.omegaSb.real(), p.omega.real(), 5e-3) << z;
  }
  for (const cfloat z : {z2 - cfloat(0.01f, 0.0f), cfloat(6, 4), z2 + cfloat(0.01f, 0.01f)}) {
    const Pair p = both(1, z);
    EXPECT_NEAR(p.omegaSb.real(), p.omega.real(), 1e-5 * (1 + std::abs(p.omega.real()))) << z;
  }
  for (int k = 2; k <= 5; ++k) {
    const cfloat at = ARDATA.ARZ[e][k];
    const cfloat omega = AROMEGASB(SBBOXOF(at), 1, at), w = ARDISCHSB(SBBOXOF(at), 1, at);
    EXPECT_TRUE(std::isfinite(omega.real()) && std::isfinite(omega.imag())) << k;
    EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag())) << k;
  }
  const cfloat z(5, 5);
  const cfloat top = AROMEGASB(box, 1, z), wTop = ARDISCHSB(box, 1, z);
  ARDATA.ARBOUND[e] = 2;
  SBSETUP();
  EXPECT_EQ(AROMEGASB(box, 1, z), -top);
  EXPECT_EQ(ARDISCHSB(box, 1, z), -wTop);
  EXPECT_EQ(AROMEGASB(box, 2, z), cfloat(0, 0));  // layer 2 lists nothing
  EXPECT_EQ(ARDISCHSB(box, 2, z), cfloat(0, 0));
}

// A box far from everything takes all five terms of every element; the eleventh element near
// one box stops the set-up with the family's line and superblocks go off.
TEST_F(ArSbTest, FarBoxesAndFullNearLists) {
  auto element = [](int i) {
    const cd o(29.0 + 0.2 * i, 49.0 + 0.1 * i);
    add(ARK_GIVEN, 1, 1, {o, o + cd(1, 0), o + cd(1, 1), o + cd(0, 1)}, {.sigma = 1});
  };
  for (int i = 0; i < 10; ++i) element(i);
  ASSERT_EQ(grid(0, 0, 100, 100, 5), 0);
  SBSETUP();
  EXPECT_EQ(errors(), "");
  EXPECT_TRUE(isTrue(LFSBON()));
  EXPECT_EQ(ARSBDATA.ARNTOT[12], 10);
  EXPECT_EQ(ARSBDATA.ARNTOT[1], 0);
  EXPECT_EQ(ARSBDATA.ARNTOT[7], 0);
  // Box 1 carries every element in its series: the series alone gives the direct potential.
  const cfloat z(8, 6);
  const Pair p = both(1, z);
  EXPECT_NEAR(p.omegaSb.real(), p.omega.real(), 1e-5 * std::abs(p.omega.real()));
  element(10);
  SBSETUP();
  EXPECT_EQ(errors(), "+++THE NR. OF AREA-SINKS IN BOX NR   12,EXCEEDS THE MAXIMUMOF   10+++\n");
  EXPECT_FALSE(isTrue(LFSBON()));
}

// With ARSBFAR = 1 a side is near when its midpoint lies within R1 plus its length of the box
// centre. A leaky element of bed 2 in three layers enters layer 2 with -1 and layer 3 with +1;
// one of bed 1 in one layer enters nothing.
TEST_F(ArSbTest, NearSidesAndLeakyBeds) {
  ASSERT_EQ(grid(0, 0, 100, 100, 5), 0);
  const float R1 = SBCOM.SBRNEAR;
  // A 4 by 4 square whose left side's midpoint lies R1 + 4 - 0.01 right of box 13's centre
  // (50, 50), its right side 4 further.
  const double x = 50.0 + R1 + 4 - 0.01;
  const int e =
      add(ARK_GIVEN, 1, 1, {cd(x, 48), cd(x + 4, 48), cd(x + 4, 52), cd(x, 52)}, {.sigma = 1});
  SBSETUP();
  ASSERT_EQ(ARSBDATA.ARNTOT[13], 1);
  const ArNearEntry& n = *arNearEntry(13, 1);
  EXPECT_EQ(n.ARNEAR, e);
  ASSERT_EQ(n.ARNEARNT, 1);
  EXPECT_EQ(n.ARNEARTERM[1], 4);  // the left side, from (x, 52) to (x, 48)

  resetCoreForTest();
  ASSERT_EQ(grid(0, 0, 100, 100, 5), 0);
  AQCHKLAYER(3);
  const int leaky = add(ARK_LEAKY, 2, 2, {cd(49, 49), cd(51, 49), cd(51, 51), cd(49, 51)},
                        {.porosity = 0.3, .res = 10});
  SBSETUP();
  ASSERT_EQ(ARSBDATA.ARNNEAR[13][1], 0);
  ASSERT_EQ(ARSBDATA.ARNNEAR[13][2], 1);
  ASSERT_EQ(ARSBDATA.ARNNEAR[13][3], 1);
  EXPECT_EQ(arNearEntry(13, 1)->ARNEAR, -leaky);
  EXPECT_EQ(arNearEntry(13, 2)->ARNEAR, leaky);

  resetCoreForTest();
  ASSERT_EQ(grid(0, 0, 100, 100, 5), 0);
  add(ARK_LEAKY, 1, 1, {cd(49, 49), cd(51, 49), cd(51, 51), cd(49, 51)}, {.res = 10});
  ARDATA.ARVAL[1][ARV_SIGMA] = 1.0f;
  ASSERT_EQ(AQGETNLAYERS(), 1);
  SBSETUP();
  int total = 0;
  for (int b = 1; b <= 26; ++b) total += ARSBDATA.ARNTOT[b];
  EXPECT_EQ(total, 0);
  EXPECT_EQ(SBCOEF[1][1][0], cdouble(0, 0));
}

// A solved model with a property polygon and its doublets, a well and area elements of the
// kinds solved for: heads with superblocks equal those of direct summation. With the far-field
// factor 1 the nine-term side series leave about 2e-5 of the head; with factor 2 (SBFA 4) the
// sums agree to 1e-5 and better.
TEST_F(ArSbTest, ModelHeadsWithAndWithoutSuperblocks) {
  INITGRIDSCRATCH();
  runMain({"aqui", "perm 1", "thic 10", "base 0", "poly", "input A", "-50 -50", "50 -50",
           "50 50", "-50 50", "retu", "perm 0 0 4", "retu", "refe", "1000 0 20", "retu", "give",
           "unif 0.5 0", "retu", "doub", "elem", "-50 -50", "50 -50", "50 -50", "50 50", "50 50",
           "-50 50", "-50 50", "-50 -50", "retu", "well", "give", "20 10 50 0.1", "retu",
           "arel", "give", "-80 -80 -60 -80 -60 -65 -80 -62 0.002", "resi",
           "10 -40 30 -40 30 -20 10 -25 50 25", "-30 60 -10 60 -12 75 -30 80 80 22", "retu",
           "solv", "supe", "bwin -100 -100 100 100", "xbox 4", "solv", "retu"});
  ASSERT_EQ(errors(), "");
  ASSERT_EQ(ARDATA.NAREL, 3);
  for (const double tol : {4e-5, 1e-5}) {
    if (tol < 2e-5) runMain({"arel", "sbfa 4", "retu", "supe", "solv", "retu"});
    ASSERT_TRUE(isTrue(LFSBON()));
    double worst = 0.0;
    for (int j = 0; j < 20; ++j)
      for (int i = 0; i < 20; ++i) {
        const cdouble z(-95.0 + 10.0 * i + 0.3, -95.0 + 10.0 * j + 0.7);
        spForceSuperblocksForTest(0);
        const double direct = SPHEADD(1, z);
        spForceSuperblocksForTest(1);
        const double boxes = SPHEADD(1, z);
        worst = std::max(worst, std::fabs(boxes - direct));
        EXPECT_NEAR(boxes, direct, tol * std::fabs(direct)) << "at " << z;
      }
    spForceSuperblocksForTest(-1);
    EXPECT_GT(worst, 0.0);
  }
}

// Elements reaching out of the window or lying wholly outside it: points of the far slot inside
// them take the interior term too. In superblock mode the discharge is minus the gradient of the potential, inside and
// outside the elements.
TEST_F(ArSbTest, FarSlotInsideAnElementAndTheGradient) {
  const int e = add(ARK_GIVEN, 1, 1, {cd(62, 40), cd(122, 40), cd(122, 60), cd(62, 60)});
  ARDATA.ARVAL[e][ARV_SIGMA] = 0.01f;
  worked();
  ARDATA.ARVAL[2][ARV_SIGMA] = -0.02f;
  const int out = add(ARK_GIVEN, 1, 1, {cd(150, 150), cd(170, 150), cd(170, 172), cd(150, 170)});
  ARDATA.ARVAL[out][ARV_SIGMA] = 0.03f;
  ASSERT_EQ(grid(0, 0, 100, 100, 5), 0);
  SBSETUP();
  ASSERT_EQ(errors(), "");
  for (const cfloat z : {cfloat(110, 50), cfloat(120, 45), cfloat(140, 50), cfloat(160, 160)}) {
    ASSERT_EQ(SBBOXOF(z), 26);
    const Pair p = both(1, z);
    EXPECT_NEAR(p.omegaSb.real(), p.omega.real(), 1e-5 * (1 + std::abs(p.omega.real()))) << z;
  }
  spForceSuperblocksForTest(1);
  const float h = 0.01f;
  for (const cfloat z : {cfloat(6, 4), cfloat(95, 52), cfloat(110, 50), cfloat(50, 70)}) {
    const float dx = (SPOMEGA(1, z + cfloat(h, 0)).real() - SPOMEGA(1, z - cfloat(h, 0)).real()) /
                     (2 * h);
    const float dy = (SPOMEGA(1, z + cfloat(0, h)).real() - SPOMEGA(1, z - cfloat(0, h)).real()) /
                     (2 * h);
    const cfloat w = SPDISCH(1, z);
    EXPECT_NEAR(w.real(), -dx, 2e-3 * (1 + std::abs(w))) << z;
    EXPECT_NEAR(w.imag(), dy, 2e-3 * (1 + std::abs(w))) << z;
  }
  spForceSuperblocksForTest(-1);
}
