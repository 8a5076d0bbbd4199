/*
 * Exercises aquifer polygons through the shared global AQDATA. A typical test adds polygons with
 * AQADDPOLY, attaches values to them with AQADDDATA, and runs AQPREPARE, which works out the
 * nesting and the properties a polygon inherits. Where potentials matter, a reference point
 * follows and AQSETCONST derives a constant per polygon, which AQOMEGA sums at a point. The order
 * counts, because each stage reads what the one before left in AQDATA. Refusals, resets and full
 * tables are covered too.
 */
#include <gtest/gtest.h>

#include <string>

#include "aq_fixture.h"
#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/refpoint.h"

using namespace core;

namespace {

cdouble omegaAt(int layer, const cdouble& z) {
  cdouble w;
  AQOMEGA(w, layer, z);
  return w;
}

}  // namespace

TEST_F(AqTest, NegativeSeparatingBoundaryStopsThePreparation) {
  AQCHKLAYER(3);
  // The boundary's thickness is the upper base less the top of the layer below: -11 - (-15 + 10) =
  // -6, so the pair 2 and 3 is refused.
  AQDATA.BLAYER[3] = -15.0;  // top of layer 3 at -5, above the base of layer 2 at -11
  const int c = AQADDPOLY(1, rect(0, 0, 10, 10, "A"));
  AQADDDATA(1, 1, c, 4.0, {5, 5});
  EXPECT_FALSE(isTrue(AQPREPARE(LFALSE, LFALSE)));  // silent
  EXPECT_TRUE(host().console.empty());
  EXPECT_FALSE(isTrue(AQPREPARE(LFALSE, LTRUE)));
  EXPECT_EQ(console(),
            "Negative thickness of separating boundary found between\n"
            "aquifer  2 with base at  -1.10000E+01 and\n"
            "aquifer  3 with base at  -1.50000E+01 and thickness   1.00000E+01.");
  // Between layers 1 and 2 the gap is 0 - (-11 + 10) = 1. The second entry still reads 1 and not
  // -6, so the refused value is not stored.
  EXPECT_EQ(AQDATA.SEPTHICK[1], 1.0);
  EXPECT_EQ(AQDATA.SEPTHICK[2], 1.0);
  EXPECT_EQ(AQDATA.AQPOLYDEPTH[c], 0);  // nothing further was prepared
  EXPECT_FALSE(isTrue(LFAQLAYERSET(1)));

  host().clearOutput();
  LOGICAL error = LFALSE;
  // error starts false, so a true result has to come from this call.
  AQCHECKSEP(LFALSE, 0.0, error, LTRUE, LFALSE);
  EXPECT_TRUE(isTrue(error));
  EXPECT_EQ(console(),
            "NEGATIVE THICKNESS OF SEPARATING BOUNDARY FOUND BETWEEN\n"
            "AQUIFER  2 WITH BASE AT  -1.10000E+01 AND\n"
            "AQUIFER  3 WITH BASE AT  -1.50000E+01 AND THICKNESS   1.00000E+01");

  // The top of layer 3 drops to -15, which leaves a gap of -11 + 15 = 4. Bringing the lowest base
  // from -25 to -100 moves each base by -75, so the gap survives the shift.
  AQDATA.BLAYER[3] = -25.0;
  AQCHECKSEP(LTRUE, -100.0, error, LTRUE, LFALSE);  // shifted so that the lowest base is -100
  // error was still true from the refusal above, so the call itself must clear it.
  EXPECT_FALSE(isTrue(error));
  EXPECT_EQ(AQDATA.BLAYER[1], -75.0);
  EXPECT_EQ(AQDATA.BLAYER[2], -86.0);
  EXPECT_EQ(AQDATA.BLAYER[3], -100.0);
  EXPECT_EQ(AQDATA.SEPTHICK[2], 4.0);
  for (int j = 1; j <= 3; ++j) EXPECT_TRUE(isTrue(LFAQLAYERSET(j))) << j;
  EXPECT_FALSE(isTrue(LFAQLAYERSET(4)));
  EXPECT_TRUE(isTrue(LFAQCHANGED()));
  EXPECT_EQ(AQDATA.AQCHANGEDCOUNT, 1);
}

TEST_F(AqTest, NestingAndInheritedProperties) {
  // The nested polygons are added from the inside out, so parents have higher numbers than their
  // children and the nesting cannot be read from the order of entry.
  const int a = AQADDPOLY(1, rect(4, 4, 6, 6, "A"));
  const int b = AQADDPOLY(1, rect(2, 2, 8, 8, "B"));
  const int c = AQADDPOLY(1, rect(0, 0, 10, 10, "C"));
  const int x = AQADDPOLY(1, rect(20, 0, 30, 10, "X"));  // X and Y cross
  const int y = AQADDPOLY(1, rect(25, 5, 35, 15, "Y"));
  // The first argument picks the property: 1 is k, 2 is H, 3 is the base and 4 is por. The second
  // is the layer.
  AQADDDATA(1, 1, c, 5.0, {1, 1});
  AQADDDATA(3, 1, b, -1.0, {3, 3});
  AQADDDATA(3, 1, b, -2.0, {3.5, 3});  // the later one counts for the polygon
  AQADDDATA(4, 1, x, 0.1, {21, 1});
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  aqEnsureTree();  // built for its first reader
  const AqData& d = AQDATA;
  EXPECT_EQ(d.AQTOTALSIDES, 20);
  EXPECT_EQ(d.AQMAXDEPTH, 3);
  struct Expect {
    int poly, parent, depth;
    double k, H, base, por;
  } expect[] = {
      {a, b, 3, 5.0, 10.0, -2.0, 0.3},
      {b, c, 2, 5.0, 10.0, -2.0, 0.3},
      {c, 0, 1, 5.0, 10.0, 0.0, 0.3},
      {x, -1, 1, 1.0, 10.0, 0.0, 0.1},
      {y, -1, 1, 1.0, 10.0, 0.0, 0.3},
  };
  // A takes its base from B and its k from C, while H and por come from the layer. Crossing
  // polygons get parent -1 instead of 0 but keep depth 1, and Y has the layer's 0.3 although it
  // overlaps X with 0.1.
  for (const auto& e : expect) {
    EXPECT_EQ(d.AQPOLYPARENT[e.poly], e.parent) << e.poly;
    EXPECT_EQ(d.AQPOLYDEPTH[e.poly], e.depth) << e.poly;
    EXPECT_EQ(d.AQPOLYK[e.poly], e.k) << e.poly;
    EXPECT_EQ(d.AQPOLYH[e.poly], e.H) << e.poly;
    EXPECT_EQ(d.AQPOLYB[e.poly], e.base) << e.poly;
    EXPECT_EQ(d.AQPOLYPOR[e.poly], e.por) << e.poly;
  }
  EXPECT_EQ(d.AQPOLYREFPOS[b], cdouble(3.5, 3));
  EXPECT_EQ(d.AQPOLYNDATA[b], 2);
}

TEST_F(AqTest, NestedConstantsKeepTheHeadContinuousAtTheReferenceHead) {
  // Layer 1: k 1, H 10, base 0. Outer polygon: k 4, H 6, base 2; inner: k 10, the rest inherited.
  const int outer = AQADDPOLY(1, rect(0, 0, 100, 100, "OUTER"));
  const int inner = AQADDPOLY(1, rect(40, 40, 60, 60, "INNER"));
  AQADDDATA(3, 1, outer, 2.0, {1, 1});
  AQADDDATA(1, 1, outer, 4.0, {1, 1});
  AQADDDATA(2, 1, outer, 6.0, {1, 1});
  AQADDDATA(1, 1, inner, 10.0, {50, 50});
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  PutRfPoint(1, 9.0, {200, 200}, LTRUE);
  // Confined, the potential is kH(h - b) - kH²/2: 4*6*7 - 72 = 96 outside and 10*6*7 - 180 = 240
  // inside. The layer's top at 10 is above the head, so it gives 9²/2 = 40.5.
  AQSETCONST();
  // Head 9: unconfined in the layer (40.5), confined in both polygons (96 and 240).
  EXPECT_DOUBLE_EQ(AQDATA.AQPOLYCONST[outer], 96.0 - 40.5);
  // The inner constant is measured against the outer polygon and not the layer, so that the sum
  // over the nesting comes out right: 55.5 + 144 = 199.5 = 240 - 40.5.
  EXPECT_DOUBLE_EQ(AQDATA.AQPOLYCONST[inner], 240.0 - 96.0);
  EXPECT_DOUBLE_EQ(omegaAt(1, {50, 50}).real(),
                   AQDATA.AQPOLYCONST[outer] + AQDATA.AQPOLYCONST[inner]);
  EXPECT_EQ(omegaAt(1, {50, 50}).imag(), 0.0);
  EXPECT_DOUBLE_EQ(omegaAt(1, {10, 50}).real(), AQDATA.AQPOLYCONST[outer]);
  EXPECT_EQ(omegaAt(1, {150, 50}), cdouble(0, 0));
  EXPECT_EQ(omegaAt(2, {50, 50}), cdouble(0, 0));

  // A potential continuous in space plus the constants gives the reference head on both sides of
  // every side, each point converted with its own properties.
  const double h = GetRfHead(1);
  const double phi0 = AQHEADTOPOTKHB(h, 1.0, 10.0, 0.0);
  // A small step off the side puts each point clearly in one polygon or the other.
  const double e = 1e-4;
  for (double xs : {0.0, 40.0, 60.0, 100.0}) {
    for (double dx : {-e, e}) {
      const cdouble z(xs + dx, 50.0);
      EXPECT_NEAR(AQPOTTOHEAD(1, phi0 + omegaAt(1, z).real(), z), h, 1e-12) << z;
    }
  }

  AQDATA.AQCONSTON = LFALSE;
  EXPECT_FALSE(isTrue(LFAQCONSTACTIVE()));
  EXPECT_EQ(omegaAt(1, {50, 50}), cdouble(0, 0));
  // The constants are switched on again first; otherwise the zero below would come from the switch
  // and not from the clearing.
  AQDATA.AQCONSTON = LTRUE;
  AQCLEARCONST();
  EXPECT_EQ(omegaAt(1, {50, 50}), cdouble(0, 0));
}

TEST_F(AqTest, PropertiesOnBothSidesOfASegment) {
  const int p = AQADDPOLY(1, rect(0, 0, 10, 10, "P"));
  AQADDDATA(1, 1, p, 3.0, {5, 5});
  const int q = AQADDPOLY(1, rect(50, 50, 60, 60, "Q"));  // a data point of Q's lies elsewhere
  AQADDDATA(2, 1, q, 4.0, {55, 55});
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  PutRfPoint(1, 12.0, {100, 100}, LTRUE);
  AQSETCONST();
  // With the head at 12 all is confined, and the potential is k(10*12 - 50) = 70k: 210 for k = 3
  // and 70 for the layer.
  const double cp = AQDATA.AQPOLYCONST[p];
  EXPECT_DOUBLE_EQ(cp, 210.0 - 70.0);

  // Starts true, so the first false result shows that the call wrote it.
  LOGICAL none = LTRUE;
  double kp, hp, bp, km, hm, bm, sum, jump;
  // Along the bottom side in its own direction: the polygon lies to the left.
  AQSIDEPROPS(1, {2, 0}, {8, 0}, none, kp, hp, bp, km, hm, bm, sum, jump);
  EXPECT_FALSE(isTrue(none));
  EXPECT_EQ(kp, 3.0);
  EXPECT_EQ(hp, 10.0);
  EXPECT_EQ(bp, 0.0);
  EXPECT_EQ(km, 1.0);
  EXPECT_EQ(hm, 10.0);
  EXPECT_EQ(bm, 0.0);
  // sum is the total of the constants on the left, and jump is left minus right. Reversing the
  // direction therefore gives 0 and -cp.
  EXPECT_DOUBLE_EQ(sum, cp);
  EXPECT_DOUBLE_EQ(jump, cp);
  // Reversed: the polygon lies to the right.
  AQSIDEPROPS(1, {8, 0}, {2, 0}, none, kp, hp, bp, km, hm, bm, sum, jump);
  EXPECT_FALSE(isTrue(none));
  EXPECT_EQ(kp, 1.0);
  EXPECT_EQ(km, 3.0);
  EXPECT_DOUBLE_EQ(sum, 0.0);
  EXPECT_DOUBLE_EQ(jump, -cp);
  // Off every side, or in another layer.
  AQSIDEPROPS(1, {2, 1}, {8, 1}, none, kp, hp, bp, km, hm, bm, sum, jump);
  EXPECT_TRUE(isTrue(none));
  AQSIDEPROPS(2, {2, 0}, {8, 0}, none, kp, hp, bp, km, hm, bm, sum, jump);
  EXPECT_TRUE(isTrue(none));
}

TEST_F(AqTest, ResetsAndTheChangedFlag) {
  AQCHKLAYER(3);
  // Values away from their defaults, so that what each reset restores and what it leaves can be
  // told apart.
  ASSERT_TRUE(aqSetLayerValue(1, 2, 7.0));
  AQDATA.BLAYER[1] = 5.0;
  AQDATA.AQCURPOLY = 4;
  AQDATA.AQPOLYCOUNT = 4;
  AQDATA.AQCONSTON = LFALSE;
  AQADDDATA(1, 1, AQADDPOLY(1, rect(0, 0, 10, 10, "A")), 2.0, {1, 1});
  ASSERT_TRUE(isTrue(AQPREPARE(LTRUE, LFALSE)));
  // The flag is lowered here so that finding it raised later is the work of AQRESETGUI.
  EXPECT_FALSE(isTrue(AQSETCHANGED(LFALSE)));
  EXPECT_FALSE(isTrue(LFAQCHANGED()));

  AQRESETGUI();
  // d is a reference, so it shows the store after either reset.
  const AqData& d = AQDATA;
  EXPECT_EQ(d.NAQPOLY, 0);
  EXPECT_EQ(d.NAQDATA, 0);
  EXPECT_EQ(d.AQKINDCOUNT[1][1], 0);
  EXPECT_EQ(d.KLAYER[2], 1.0);
  EXPECT_TRUE(isTrue(LFAQCHANGED()));
  EXPECT_EQ(d.NLAYERS, 3);
  EXPECT_EQ(d.BLAYER[1], 5.0);
  EXPECT_TRUE(isTrue(LFAQLAYERSET(2)));
  EXPECT_EQ(d.AQCURPOLY, 4);
  EXPECT_EQ(d.AQPOLYCOUNT, 4);  // the GUI's reset leaves the count of POLY commands

  AQRESET();
  EXPECT_EQ(d.NLAYERS, 1);
  EXPECT_EQ(d.BLAYER[1], 0.0);
  // Default bases lie 11 apart, a thickness of 10 plus a boundary of 1, hence -11 * 5 for layer 6.
  EXPECT_EQ(d.BLAYER[6], -55.0);
  EXPECT_FALSE(isTrue(LFAQLAYERSET(2)));
  EXPECT_EQ(d.AQCURPOLY, 0);
  EXPECT_EQ(d.AQPOLYCOUNT, 0);  // the module's RESET starts the count of POLY commands again
  EXPECT_FALSE(isTrue(d.AQCONSTON));
  EXPECT_TRUE(isTrue(LFAQNOPOLY()));
}

TEST_F(AqTest, CapacitiesAndDataQueries) {
  const int bn = rect(0, 0, 10, 10, "A");
  // The same stored boundary serves for all the entries, as AQADDPOLY accepts duplicates. It
  // returns the new entry's number, or 0 once the table is full.
  for (int i = 1; i <= MAXAQPOLY; ++i) ASSERT_EQ(AQADDPOLY(1, bn), i);
  EXPECT_EQ(AQADDPOLY(1, bn), 0);
  for (int i = 1; i <= MAXAQDATA; ++i) AQADDDATA(4, 1, 2, 0.25, {1, 1});
  EXPECT_TRUE(host().errors.size() == 1u);
  AQADDDATA(4, 1, 2, 0.25, {1, 1});
  // The data table is already full here, yet the message is about the parameters, so these are
  // checked before the capacity.
  AQADDDATA(1, 7, 2, 1.0, {1, 1});  // no such layer
  ASSERT_EQ(host().errors.size(), 3u);
  EXPECT_EQ(host().errors[0], "+++MAXIMUM NUMBER OF CONTOURS  300 EXCEEDED+++");
  EXPECT_EQ(host().errors[1], "+++NUMBER OF DATA POINTS EXCEEDS MAX. (4000); LAST ENTRY VOID +++");
  EXPECT_EQ(host().errors[2], "+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++");
  EXPECT_EQ(AQGETNDATA(), MAXAQDATA);
  EXPECT_EQ(AQDATA.AQKINDCOUNT[1][4], MAXAQDATA);
  ASSERT_TRUE(isTrue(AQPREPARE(LFALSE, LFALSE)));
  EXPECT_EQ(AQDATA.AQPOLYNDATA[2], MAXAQDATA);

  int kind, layer, poly;
  double value;
  cdouble z;
  AQGETDATA(kind, layer, poly, 17, value, z);
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(layer, 1);
  // The query answers with the number of the stored boundary, not with the entry number 2 given to
  // AQADDDATA.
  EXPECT_EQ(poly, bn);
  EXPECT_EQ(value, 0.25);
  EXPECT_EQ(z, cdouble(1, 1));
  EXPECT_EQ(AQGETDATABNPOLY(1), bn);
  EXPECT_EQ(AQGETDATALAYER(MAXAQDATA + 1), 0);
  // Of the many entries sharing this boundary, the first is found. An unknown boundary gives 0.
  EXPECT_EQ(AQFINDPOLY(bn), 1);
  EXPECT_EQ(AQFINDPOLY(bn + 1), 0);
}
