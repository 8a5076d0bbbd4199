/*
 * Checks the well table by calling its add, get and reset functions directly, without the input
 * module. Adding a well fills one or more numbered slots in WLDATA and enters them in lists per
 * layer and kind; the getters find a well again by its number within its kind. Slots and lists
 * count from 1. The tests compare slots, list counts and error texts, so a refused well must show
 * up as an error and leave the rest unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/wells.h"
#include "core/shell/modelcounter.h"
#include "core/solver/solver.h"
#include "sp_fixture.h"

using namespace core;

namespace {

const std::string kCapacity = "+++MAXIMUM NUMBER OF WELLS ( 1500 ) EXCEEDED+++";
const std::string kParams = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";

// A well label as the table functions take it: one character code per int, padded with blanks or
// cut to WLLABELCODES. The text method turns all the codes back, padding included.
struct Codes {
  int c[WLLABELCODES];
  explicit Codes(const std::string& text = "") {
    for (int i = 0; i < WLLABELCODES; ++i)
      c[i] = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[i]) : ' ';
  }
  std::string text() const {
    std::string s;
    for (int v : c) s += static_cast<char>(v);
    return s;
  }
};

// The temporary Codes lives until the call returns, so passing its array is valid only as long as
// WLADDWELL does not keep the pointer.
void addGiven(int layer, double x, double y, double q, const std::string& label = "") {
  WLADDWELL(layer, 1, WLKIND_GIVEN, cdouble(x, y), 0.3, q, Codes(label).c);
}

}  // namespace

// The counts below start from zero, so the fixture has to hand each test an empty table.
class WellTableTest : public SpTest {};

TEST_F(WellTableTest, CapacityRefusesWellsThatDoNotFitWhole) {
  for (int i = 0; i < MAXWELLS - 1; ++i) addGiven(1, i, 0, 1);
  ASSERT_EQ(WLNUMBER(), 1499);
  // A two-layer well needs two slots.
  WLADDWELL(1, 2, WLKIND_MULTI, cdouble(0, 0), 0.3, 10, Codes().c);
  // Nothing of the refused well may remain: no slot, no entry in the multi-aquifer lists.
  EXPECT_EQ(WLNUMBER(), 1499);
  EXPECT_EQ(WLNUMMULTI(), 0);
  EXPECT_EQ(WLDATA.NMAQSLOTS, 0);
  EXPECT_EQ(host().errors, std::vector<std::string>{kCapacity});
  // The slot the two-layer well could not use still takes a one-layer well.
  addGiven(1, 0, 0, 1);
  EXPECT_EQ(WLNUMBER(), 1500);
  // The 1501st of any kind.
  addGiven(1, 0, 0, 1);
  WLADDTRANS(1, cdouble(0, 0), 0.3, 1, 0, 0.1, Codes().c);
  EXPECT_EQ(WLNUMBER(), 1500);
  EXPECT_EQ(WLNUMGIVEN(), 1500);
  EXPECT_EQ(WLNUMTRANS(), 0);
  // One error each for the two-layer well, the extra given well and the transient well; the list
  // is not cleared in between.
  EXPECT_EQ(host().errors, std::vector<std::string>(3, kCapacity));
  EXPECT_EQ(WLMAXWELLS(), 1500);
}

TEST_F(WellTableTest, RatesReadBackAsGivenWhateverTheFactor) {
  AQPUTLAYER(1, 0.0, 10.0, 10.0, 0.2, LTRUE);
  AQPUTLAYER(2, -20.0, 10.0, 10.0, 0.2, LTRUE);
  // Set before the wells are added, because the factor is applied as a rate is stored: 100 * 2 =
  // 200.
  WLDATA.QFACTOR = 2.0f;
  addGiven(1, 1, 2, 100, "[G]");
  WLADDTRANS(1, cdouble(3, 4), 0.5, 100, 7, 0.25, Codes("[T]").c);
  WLADDWELL(1, 2, WLKIND_MULTI, cdouble(5, 6), 0.4, 100, Codes("[M]").c);
  EXPECT_EQ(WLDATA.QW[1], 200.0f);
  EXPECT_EQ(WLDATA.QW[2], 200.0f);
  // Slots 3 and 4 belong to the one multi-aquifer well. Each carries the well's total of 200, not
  // a share of it.
  EXPECT_EQ(WLDATA.MAQQTOT[3], 200.0f);
  EXPECT_EQ(WLDATA.MAQQTOT[4], 200.0f);

  int layer = 0, index = 1, length = 0, nl = 0;
  cdouble c;
  double r = 0, q = 0, t = 0, sy = 0;
  Codes label;
  WLGETGIVEN(layer, index, c, r, q, label.c, length);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(c, cdouble(1, 2));
  EXPECT_EQ(q, 100.0);
  EXPECT_EQ(label.text(), "[G]             ");
  EXPECT_EQ(length, 16);
  // The getters can write to the index, so it is set again before each call.
  index = 1;
  WLGETTRANS(layer, index, c, r, q, t, sy, label.c, length);
  EXPECT_EQ(c, cdouble(3, 4));
  EXPECT_EQ(r, 0.5);
  EXPECT_EQ(q, 100.0);
  EXPECT_EQ(t, 7.0);
  EXPECT_EQ(sy, 0.25);
  EXPECT_EQ(label.text(), "[T]             ");
  // Sy / (4 k b) with k = 10 and b = 10.
  EXPECT_DOUBLE_EQ(WLDATA.THEISFAC[2], 0.25 / 400.0);
  index = 1;
  WLGETMULTI(layer, nl, index, c, r, q, label.c, length);
  EXPECT_EQ(nl, 2);
  EXPECT_EQ(q, 100.0);
  EXPECT_FLOAT_EQ(static_cast<float>(r), 0.4f);
  EXPECT_EQ(label.text(), "[M]             ");
}

TEST_F(WellTableTest, MultiAquiferWellTakesOneSlotPerLayer) {
  AQCHKLAYER(4);
  // Taken before any well is added; the given well and the three-layer well together raise it by
  // one, although they fill four slots.
  const int neq = WLNEQ();
  addGiven(2, 0, 0, 1);
  WLADDWELL(2, 3, WLKIND_MULTI, cdouble(10, 20), 0.3, 50, Codes("[Deep]").c);
  const WlData& d = WLDATA;
  EXPECT_EQ(WLNUMBER(), 4);
  EXPECT_EQ(WLNUMMULTI(), 1);
  EXPECT_EQ(d.NMAQSLOTS, 3);
  for (int m = 0; m < 3; ++m) {
    // The given well has slot 1, so the pieces sit in slots 2 to 4. They lie in layers 2 to 4, and
    // each one records the top layer and the layer count of the whole well.
    const int s = 2 + m;
    EXPECT_EQ(d.WLLAYER[s], 2 + m);
    EXPECT_EQ(d.MAQTOP[s], 2);
    EXPECT_EQ(d.MAQNL[s], 3);
    EXPECT_EQ(d.ZW[s], cfloat(10, 20));
    EXPECT_EQ(d.NMAQPIECE[2 + m], 1);
    EXPECT_EQ(d.LSTMAQPIECE[2 + m][1], s);
  }
  // A multi-aquifer well is counted under its top layer alone, while NMAQPIECE counts it in every
  // layer it crosses.
  EXPECT_EQ(d.NMAQTOP[2], 1);
  EXPECT_EQ(d.NMAQTOP[3], 0);
  EXPECT_EQ(WLNEQ(), neq + 1);
  int layer = 0, nl = 0, index = 1, length = 0;
  cdouble c;
  double r, q;
  Codes label;
  WLGETMULTI(layer, nl, index, c, r, q, label.c, length);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(label.text(), "[Deep]          ");
  // A new head-dependent element asks for the coinciding-point check again.
  SOLVCOM.LCOINCHK[0] = LFALSE;
  WLADDWELL(1, 1, WLKIND_HEAD, cdouble(0, 0), 0.3, 12, Codes().c);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));
}

TEST_F(WellTableTest, GettersWalkTheLayersInOrder) {
  for (int i = 0; i < 3; ++i)
    WLADDWELL(1, 1, WLKIND_HEAD, cdouble(i, 0), 0.3, 10 + i, Codes().c);
  for (int i = 0; i < 4; ++i)
    WLADDWELL(2, 1, WLKIND_HEAD, cdouble(i, 1), 0.3, 20 + i, Codes().c);
  ASSERT_EQ(WLNUMHEAD(), 7);
  // Layer 1 holds three head wells, so the fifth overall is number 5 - 3 = 2 in layer 2, with head
  // 20 + 1 = 21. The call replaces the index with that 2.
  int layer = 0, index = 5, length = 0;
  cdouble c;
  double r, h;
  Codes label;
  WLGETHEAD(layer, index, c, r, h, label.c, length);
  EXPECT_EQ(layer, 2);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(h, 21.0);
  EXPECT_EQ(c, cdouble(1, 1));
  // Beyond the wells of the kind: zeros, not a read past the lists.
  index = 8;
  WLGETHEAD(layer, index, c, r, h, label.c, length);
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(c, cdouble(0, 0));
  EXPECT_EQ(label.text(), std::string(16, ' '));
}

TEST_F(WellTableTest, ResetsKeepOrRestoreTheSettings) {
  WLDATA.QFACTOR = 2.0f;
  WLDATA.WLSBFAR = 200.0f;
  addGiven(1, 0, 0, 5, "[A]");
  WLADDWELL(1, 2, WLKIND_MULTI, cdouble(1, 1), 0.3, 50, Codes().c);
  // Lowered first, since adding wells may have raised it; WLRESETGUI must then leave it down,
  // whereas WLRESET raises it.
  WLSETCHANGED(LFALSE);
  WLRESETGUI();
  EXPECT_EQ(WLNUMBER(), 0);
  EXPECT_EQ(WLNUMGIVEN() + WLNUMMULTI(), 0);
  EXPECT_EQ(WLDATA.NMAQSLOTS, 0);
  EXPECT_EQ(WLDATA.QFACTOR, 2.0f);
  EXPECT_EQ(WLDATA.WLSBFAR, 200.0f);
  EXPECT_FALSE(isTrue(LFWLCHANGED()));
  // The slot itself is cleared, not just the count: it held 5 * 2 = 10.
  EXPECT_EQ(WLDATA.QW[1], 0.0f);
  // Any value but zero would do, so that the zero checked below is the work of WLRESET.
  ISOLSTATE = 3;
  WLRESET();
  EXPECT_EQ(WLDATA.QFACTOR, 1.0f);
  EXPECT_EQ(WLDATA.WLSBFAR, 400.0f);
  EXPECT_TRUE(isTrue(LFWLCHANGED()));
  EXPECT_EQ(ISOLSTATE, 0);  // the solution is out of date
  // Settings no reset touches.
  EXPECT_EQ(WLDATA.RWDEFAULT, 0.3f);
  EXPECT_TRUE(isTrue(WLDATA.LWLDRAW));
}

TEST_F(WellTableTest, ChangedFlagRemembersTheCount) {
  addGiven(1, 0, 0, 5);
  addGiven(1, 1, 0, 5);
  WLSETCHANGED(LTRUE);
  EXPECT_TRUE(isTrue(LFWLCHANGED()));
  // The count of wells at the moment the flag is set.
  EXPECT_EQ(WLWORK.NWLCHANGED, 2);
  WLSETCHANGED(LFALSE);
  EXPECT_FALSE(isTrue(LFWLCHANGED()));
}

// Entries the GUI never sends but that would index the per-layer lists out of bounds.
TEST_F(WellTableTest, ImpossibleEntriesAreRefusedWhole) {
  struct Case {
    int layer, n, kind;
  };
  // Layers run from 1 to 6. The entry {5, 3} starts inside that range but would end in layer 5 + 3
  // - 1 = 7. The other cases have a bad layer, a layer count below one, or a kind WLADDWELL does
  // not take.
  const Case cases[] = {{0, 1, WLKIND_GIVEN}, {7, 1, WLKIND_HEAD}, {-3, 1, WLKIND_GIVEN},
                        {1, 0, WLKIND_MULTI}, {5, 3, WLKIND_MULTI}, {1, 1, 3},
                        {1, 1, 0},           {1, -2, WLKIND_GIVEN}};
  const int nlayers = AQGETNLAYERS();
  for (const Case& c : cases) {
    // Cleared for each case, so that each must report exactly one error of its own.
    host().clearOutput();
    WLADDWELL(c.layer, c.n, c.kind, cdouble(0, 0), 0.3, 1, Codes("[X]").c);
    EXPECT_EQ(host().errors, std::vector<std::string>{kParams}) << c.layer << " " << c.n;
    EXPECT_EQ(WLNUMBER(), 0);
  }
  WLADDTRANS(9, cdouble(0, 0), 0.3, 1, 0, 0.1, Codes().c);
  EXPECT_EQ(WLNUMBER(), 0);
  // A refused layer number must not enlarge the model either.
  EXPECT_EQ(AQGETNLAYERS(), nlayers);
  for (int l = 1; l <= MAXWLLAYERS; ++l)
    EXPECT_EQ(WLDATA.NGIVEN[l] + WLDATA.NHEAD[l] + WLDATA.NMAQPIECE[l] + WLDATA.NTRANS[l], 0);
  // The last layer itself is fine.
  WLADDWELL(5, 2, WLKIND_MULTI, cdouble(0, 0), 0.3, 1, Codes().c);
  EXPECT_EQ(WLNUMBER(), 2);
  EXPECT_EQ(WLDATA.WLLAYER[2], 6);
}

TEST_F(WellTableTest, TransientThicknessFallsBackToOne) {
  // No thickness and no reference head above the base.
  AQDATA.HLAYER[3] = 0.0;
  AQDATA.BLAYER[3] = 0.0;
  // The layer data was written directly rather than through AQPUTLAYER, so the test advances the
  // model counter itself.
  ADVANCEMODELCOUNTER();
  EXPECT_EQ(wlTransThickness(3, cdouble(0, 0), 5.0), 1.0);
  // Then the reference head above the base.
  AQDATA.BLAYER[3] = 2.0;
  ADVANCEMODELCOUNTER();
  PutRfPoint(3, 12.0, cdouble(100, 0), LTRUE);
  // The reference head 12 less the base 2 gives 10.
  EXPECT_FLOAT_EQ(static_cast<float>(wlTransThickness(3, cdouble(0, 0), 5.0)), 10.0f);
  // Thickness of the layer at the well.
  AQPUTLAYER(1, 0.0, 10.0, 8.0, 0.2, LTRUE);
  // The 8 is the layer's thickness; the 10 before it in the call above is the conductivity.
  EXPECT_EQ(wlTransThickness(1, cdouble(0, 0), 5.0), 8.0);
}
