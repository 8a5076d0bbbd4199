/*
 * Checks the double-root element functions: the map of a segment onto the circle of radius 2, the
 * potential and discharge of one element, and the influence of a single unknown. The tests enter
 * elements through the module's command lines, then write coefficients straight into DRDATA in
 * place of a solve, and compare the functions with each other, with central differences and with
 * closed formulas. DRDATA is shared and counted from 1; coefficients can be filled only after the
 * elements are entered, when their pointers are known.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "core/elements/drinfluence.h"
#include "core/elements/drinput.h"
#include "core/elements/droot.h"
#include "core/shell/fileio.h"
#include "core/shell/units.h"
#include "sp_fixture.h"

using namespace core;

namespace {

// Fills every coefficient of the table with distinct values (first and last poles real).
void fillCoefficients() {
  DrData& d = DRDATA;
  for (int k = 1; k <= d.DRNRC; ++k) d.DRRC[k] = 0.3f + 0.1f * static_cast<float>(k);
  for (int i = 1; i <= d.NDR; ++i) {
    const int np = d.DRNPOLE[i], m = d.DRORDER[i];
    for (int j = 1; j <= np; ++j)
      for (int k = 1; k <= m; ++k) {
        const float re = 0.2f * static_cast<float>(j) - 0.05f * static_cast<float>(k);
        // The end poles lie on the real axis of the zeta plane and have no variable for an
        // imaginary part, so theirs must stay 0.
        const float im = j == 1 || j == np ? 0.0f : 0.07f * static_cast<float>(j + k);
        d.DRC[d.DRJPTR[i] + (j - 1) * m + k - 1] = cfloat(re, im);
      }
  }
}

// The value of variable k of element i as the substitution would have written it.
float variableValue(int i, int k) {
  // The unknowns run in groups: n series coefficients, m real parts of the first pole, real and
  // imaginary parts in turn for the inner poles, m real parts of the last pole. That makes n +
  // 2m(np - 1); k is reduced by the size of each group it passes.
  const DrData& d = DRDATA;
  const int n = d.DRNSER[i], np = d.DRNPOLE[i], m = d.DRORDER[i];
  if (k <= n) return d.DRRC[d.DRIPTR[i] + k - 1];
  int v = k - n;
  if (v <= m) return d.DRC[d.DRJPTR[i] + v - 1].real();
  v -= m;
  if (v <= 2 * m * (np - 2)) {
    // With n = 3, np = 4, m = 1 and k = 8, v is now 4, so j = 2 + 3/2 = 3, r = 2 and o = 1: the
    // imaginary part of pole 3. With two poles the inner group is empty and this branch is
    // skipped.
    const int j = 2 + (v - 1) / (2 * m), r = v - 2 * m * (j - 2), o = (r + 1) / 2;
    const cfloat c = d.DRC[d.DRJPTR[i] + (j - 1) * m + o - 1];
    return r % 2 ? c.real() : c.imag();
  }
  v -= 2 * m * (np - 2);
  return d.DRC[d.DRJPTR[i] + (np - 1) * m + v - 1].real();
}

}  // namespace

class DrInfluenceTest : public SpTest {
 protected:
  // Runs the DOUBLE-ROOT module on these lines (RETU is added).
  void enter(std::initializer_list<std::string> lines) {
    host().clearOutput();
    script(lines);
    script({"RETU"});
    DOUBLEROOT();
  }
};

TEST_F(DrInfluenceTest, WithoutElementsTheSumsAreExactlyZero) {
  // Both start non-zero, so the test fails if the sums merely leave their argument alone when the
  // table is empty.
  cfloat w(1.0f, 1.0f), o(1.0f, 1.0f);
  DROMEGA(o, 1, cfloat(3.0f, 4.0f));
  DRDISCH(w, 1, cfloat(3.0f, 4.0f));
  EXPECT_EQ(o, cfloat(0.0f, 0.0f));
  EXPECT_EQ(w, cfloat(0.0f, 0.0f));
  EXPECT_EQ(DRNEQ(), 0);
}

TEST_F(DrInfluenceTest, MapSendsEndPointsToTheCircleAndBack) {
  enter({"DRAI", "10 20 30 40"});
  const cfloat z1(10, 20), z2(30, 40);
  cfloat zeta;
  DRZETA(zeta, z1, z1, z2);
  EXPECT_TRUE(Near(zeta, cfloat(-2.0f, 0.0f), 1e-5));
  DRZETA(zeta, z2, z1, z2);
  EXPECT_TRUE(Near(zeta, cfloat(2.0f, 0.0f), 1e-5));
  // A point to the left of z1 -> z2 maps into the upper half plane, and back.
  const cfloat z(12.0f, 31.0f);
  DRZETA(zeta, z, z1, z2);
  EXPECT_GT(zeta.imag(), 0.0f);
  EXPECT_GT(std::abs(zeta), 2.0f);
  cfloat back;
  DRZOFZETA(back, 1, zeta);
  EXPECT_TRUE(Near(back, z, 1e-4));
  // dzeta/dz against a central difference.
  cfloat d, zp, zm;
  DRDZETADZ(d, z, z1, z2, zeta, LFALSE);
  // With coordinates near 30 in single precision, a much smaller step would drown in rounding.
  const float h = 1e-2f;
  DRZETA(zp, z + h, z1, z2);
  DRZETA(zm, z - h, z1, z2);
  EXPECT_TRUE(Near(d, (zp - zm) / (2 * h), 1e-3 * std::abs(d)));
  // At an end point the derivative is unbounded; 0 comes back instead of a division by zero.
  zeta = cfloat(2.0f, 0.0f);
  DRDZETADZ(d, z2, z1, z2, zeta, LTRUE);
  EXPECT_EQ(d, cfloat(0.0f, 0.0f));
}

TEST_F(DrInfluenceTest, DischargeIsMinusTheDerivativeOfThePotentialForEveryKind) {
  // CONT and POLE stay in force for the lines that follow, so each of the five elements gets three
  // poles and 7 - 2*1*(3 - 1) = 3 series coefficients.
  enter({"CONT 7", "POLE 3 1", "CRAC", "0 0 10 0 5 0.1 0.3", "CANA", "0 20 10 25 12", "LEAK",
         "-5 -5 5 -15 2 0.1 0.3", "DRAI", "20 0 20 10", "IMPE", "30 0 40 0"});
  ASSERT_EQ(DRDATA.NDR, 5);
  fillCoefficients();
  const cfloat pts[] = {{3.0f, 4.0f}, {15.0f, -3.0f}, {-2.0f, 12.0f}, {35.0f, 2.5f}};
  for (int i = 1; i <= 5; ++i)
    for (const cfloat& z : pts) {
      cfloat w, op, om, oq, on;
      const float h = 1e-2f;
      CFDRDL(w, 1, i, z);
      CFDRDL(op, 0, i, z + h);
      CFDRDL(om, 0, i, z - h);
      CFDRDL(oq, 0, i, z + cfloat(0, h));
      CFDRDL(on, 0, i, z - cfloat(0, h));
      // Analytic: d/dz along x and along y agree.
      const cfloat dx = (op - om) / (2 * h), dy = (oq - on) / (2 * h * cfloat(0, 1));
      EXPECT_TRUE(Near(w, -dx, 2e-3 * (1 + std::abs(w)))) << "element " << i;
      EXPECT_TRUE(Near(dx, dy, 2e-3 * (1 + std::abs(w)))) << "element " << i;
    }
}

TEST_F(DrInfluenceTest, InfluencesSumToTheElementFunction) {
  // The mix has elements with four poles, with none, and with two poles of order 2, so
  // variableValue goes through each of its branches.
  enter({"CONT 9", "POLE 4 1", "CRAC", "0 0 10 0 5 0.1 0.3", "CANA", "0 20 10 25 12", "POLE 0 1",
         "CONT 3", "LEAK", "-5 -5 5 -15 2 0.1 0.3", "POLE 2 2", "CONT 6", "IMPE", "30 0 40 0"});
  ASSERT_EQ(DRDATA.NDR, 4);
  fillCoefficients();
  const cfloat z(4.0f, 7.0f);
  for (int i = 1; i <= DRDATA.NDR; ++i) {
    const DrData& d = DRDATA;
    const bool wall = d.DRKIND[i] == DRLEAKY || d.DRKIND[i] == DRIMPERM;
    cfloat pot, dis;
    for (int k = 1; k <= d.DRNCP[i]; ++k) {
      cfloat zeta, a, b;
      DRCOEF(a, 0, i, k, z, d.DRZ1[i], d.DRZ2[i], zeta, LFALSE);
      DRCOEF(b, 1, i, k, z, d.DRZ1[i], d.DRZ2[i], zeta, LTRUE);
      pot += variableValue(i, k) * a;
      dis += variableValue(i, k) * b;
    }
    // DRCOEF leaves out the factor -i that CFDRDL applies to walls. The factor sends a + ib to b -
    // ia, which exchanges the parts of potential and stream function.
    if (wall) {
      pot *= cfloat(0, -1);
      dis *= cfloat(0, -1);
    }
    cfloat o, w;
    CFDRDL(o, 0, i, z);
    CFDRDL(w, 1, i, z);
    EXPECT_TRUE(Near(pot, o, 1e-4 * (1 + std::abs(o)))) << "element " << i;
    EXPECT_TRUE(Near(dis, w, 1e-4 * (1 + std::abs(w)))) << "element " << i;
  }
}

TEST_F(DrInfluenceTest, JumpsAcrossTheElementByKind) {
  enter({"CONT 5", "CRAC", "0 0 10 0 5 0.1 0.3", "LEAK", "0 0 10 0 2 0.1 0.3"});
  fillCoefficients();
  // Above and below a point of the element (the left side is +y).
  const cfloat up(4.0f, 1e-4f), down(4.0f, -1e-4f);
  cfloat a, b;
  CFDRDL(a, 0, 1, up);
  CFDRDL(b, 0, 1, down);
  EXPECT_NEAR(a.real(), b.real(), 1e-3);     // crack: potential continuous
  EXPECT_NEAR(a.imag(), -b.imag(), 1e-3);    // stream function opposite
  // Without this, the opposite-sign check would also pass for two values near zero.
  EXPECT_GT(std::fabs(a.imag()), 1e-2);
  CFDRDL(a, 0, 2, up);
  CFDRDL(b, 0, 2, down);
  EXPECT_NEAR(a.real(), -b.real(), 1e-3);    // wall: potential opposite
  EXPECT_NEAR(a.imag(), b.imag(), 1e-3);     // stream function continuous
}

TEST_F(DrInfluenceTest, CanalOfOneCoefficientIsTheLogarithm) {
  enter({"CANA", "0 0 10 0 12"});
  ASSERT_EQ(DRDATA.DRNSER[1], 1);
  DRDATA.DRRC[1] = 6.0f;
  // The element lies on |zeta| = 2, so (Q/2 pi) log|zeta| is the same at each x: 6/(2 pi) * 0.693
  // = 0.662.
  const double expected = 6.0 / (2 * M_PI) * std::log(2.0);
  for (float x : {0.5f, 3.0f, 7.5f, 9.9f}) {
    cfloat o;
    CFDRDL(o, 0, 1, cfloat(x, 0.0f));
    EXPECT_NEAR(o.real(), expected, 1e-5) << x;
  }
  // Far away the potential is (Q/2 pi) log zeta, zeta ~ 4 R z / L for the centre at 5.
  cfloat o;
  CFDRDL(o, 0, 1, cfloat(5.0f, 1000.0f));
  // The argument of the logarithm is 4 * 2 * 1000 / 10 = 800, which gives about 0.955 * 6.685 =
  // 6.383.
  EXPECT_NEAR(o.real(), 6.0 / (2 * M_PI) * std::log(2.0 * 2 * 1000.0 / 10.0 * 2), 1e-2);
  cfloat zeta, c;
  DRCOEF(c, 0, 1, 1, cfloat(5.0f, 0.0f), DRDATA.DRZ1[1], DRDATA.DRZ2[1], zeta, LFALSE);
  EXPECT_NEAR(c.real(), std::log(2.0) / (2 * M_PI), 1e-6);
}

TEST_F(DrInfluenceTest, PolesLieOnTheUpperHalfOfTheirCircle) {
  enter({"CONT 9", "DELT 0.25", "POLE 3 2", "DRAI", "0 0 10 0"});
  ASSERT_EQ(DRDATA.DRNPOLE[1], 3);
  EXPECT_FLOAT_EQ(DRDATA.DRPOLERAD[1], 1.5f);
  cfloat p;
  // Three poles stand at 0, 90 and 180 degrees, inside the circle of radius 2.
  DRPOLE(p, 1, 1);
  EXPECT_TRUE(Near(p, cfloat(1.5f, 0.0f), 1e-6));
  DRPOLE(p, 1, 2);
  EXPECT_TRUE(Near(p, cfloat(0.0f, 1.5f), 1e-6));
  DRPOLE(p, 1, 3);
  EXPECT_TRUE(Near(p, cfloat(-1.5f, 0.0f), 1e-6));
}

TEST_F(DrInfluenceTest, IllegalPolesStopTheProgram) {
  enter({"DRAI", "0 0 10 0"});
  // Returns the text of the stop, or an empty string when f comes back normally, which then fails
  // the comparison.
  auto fatalText = [](auto&& f) -> std::string {
    try {
      f();
    } catch (const host::FatalStop& e) {
      return e.what();
    }
    return "";
  };
  cfloat p, zeta;
  EXPECT_EQ(fatalText([&] {
              DRCOEF(p, 0, 1, 2, cfloat(1, 1), DRDATA.DRZ1[1], DRDATA.DRZ2[1], zeta, LFALSE);
            }),
            "ILLEGAL NUMBER OF POLES IN CFDRDL");
  // Set by hand, because the module raises POLE 1 to two poles and would not store this state.
  DRDATA.DRNPOLE[1] = 1;
  DRDATA.DRORDER[1] = 1;
  EXPECT_EQ(fatalText([&] { CFDRDL(p, 0, 1, cfloat(1, 1)); }), "ILLEGAL CALL IN CFDRDL");
}

TEST_F(DrInfluenceTest, SumsTakeOnlyTheLayersElements) {
  enter({"CANA", "0 0 10 0 12", "LAYE 2", "CANA", "0 5 10 5 3"});
  DRDATA.DRRC[1] = 1.0f;
  DRDATA.DRRC[2] = 2.0f;
  cfloat s1, s2, c1, c2;
  const cfloat z(3.0f, 9.0f);
  DROMEGA(s1, 1, z);
  DROMEGA(s2, 2, z);
  CFDRDL(c1, 0, 1, z);
  CFDRDL(c2, 0, 2, z);
  EXPECT_EQ(s1, c1);
  EXPECT_EQ(s2, c2);
  DROMEGA(s1, 3, z);
  EXPECT_EQ(s1, cfloat(0.0f, 0.0f));
}

TEST_F(DrInfluenceTest, OutlineRecordsWithAndWithoutPoles) {
  enter({"CONT 3", "POLE 2 1", "DRAI", "1 2 3 4", "LAYE 2", "DRAI", "5 6 7 8"});
  const int unit = 40;
  ASSERT_EQ(fioOpen(unit, "out.bna", "UNKNOWN", FileForm::Formatted), 0);
  DRWRITEBNA(1, unit);
  // Set directly, since the module clears the flag on entry.
  DRDATA.DRPDRAW = LTRUE;
  DRWRITEBNA(1, unit);
  fioClose(unit);
  const std::string text = readFile("out.bna");
  const std::string seg = "\"double-root element\" \"\" -2\n"
                          "  1.00000E+00  2.00000E+00\n"
                          "  3.00000E+00  4.00000E+00\n";
  ASSERT_EQ(text.substr(0, seg.size() * 2), seg + seg);
  EXPECT_NE(text.find("\"double-root pole\" \"\" 1\n"), std::string::npos);
  EXPECT_NE(text.find("\"double-root image pole\" \"\" 1\n"), std::string::npos);
  // Segment plus two poles of two records each.
  int lines = 0;
  for (char c : text) lines += c == '\n';
  // Two outlines of 3 lines, then 2 poles * 2 records * 2 lines = 8. The element of layer 2 adds
  // nothing.
  EXPECT_EQ(lines, 3 + 3 + 8);
}
