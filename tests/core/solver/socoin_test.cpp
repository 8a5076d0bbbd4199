#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/testhooks.h"
#include "core/elements/wells.h"
#include "core/output/plotwin.h"
#include "core/solver/socoin.h"
#include "core/solver/solver.h"
#include "core/solver/testhooks.h"
#include "solver_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;

// Control points of the test's own family, each collected with the layer it belongs to; every
// point determines one variable of its own (unit coefficient), so a model without conflicts
// solves.
struct CoinPoint {
  cdouble z;
  int kind = 1;
  int lay1 = 1;
  double fac1 = 1.0;
  int lay2 = 1;
  int auxi = 0;
  int layer = 1;  // collection layer
};
std::vector<CoinPoint> g_pts;
int g_checkCollections = 0;  // collections made while the solve state reads -1

namespace coinfamily {

int neq() { return static_cast<int>(g_pts.size()); }

void pzc(const SoCollectArgs& c) {
  const SoEquationSpans& a = c.a;
  if (SOGETCOINC() == -1) ++g_checkCollections;
  int n = 0;
  for (const CoinPoint& p : g_pts) {
    if (p.layer < c.first || p.layer > c.last) continue;
    const int k = soAppendCP(c.ncp, a.ZCP, a.LAYCP1, a.FACCP1, a.ZCP2, a.LAYCP2, a.FACCP2,
                             a.KINDCP, p.z, p.lay1, p.fac1, cdouble(), p.lay2, 1.0, p.kind);
    if (k > 0) SOEQ.AUXCPI[k] = p.auxi;
    ++n;
  }
  soCloseBlock(c.ncp, n, a.BLKCP, a.BLKEQ, c.nblk);
}

void known(const SoKnownArgs& k) {
  for (std::size_t p = 0; p < g_pts.size(); ++p) soPutKnown(k.nk, k.bknown, 1.0);
}

int g_firstCp = 0;  // the family's first point in the solve's collection

void row(const SoRowArgs& r) {
  const SoEquationSpans& a = r.a;
  a.CPFLAG[r.icp] = LFALSE;
  const int own = r.icp - g_firstCp + 1;
  for (int v = 1; v <= neq(); ++v)
    soPutColumn(r.ncol, a.ROW1, a.ROW2, a.UNFLAG, v == own ? 1.0 : 0.0, 0.0, LFALSE);
}

void subst(const SoSubstArgs& s) {
  for (int v = 1; v <= neq(); ++v) soTakeValue(s.ncol, s.rowsol);
}

void iterchk(LOGICAL& ok, double) { ok = LTRUE; }

const Family kMembers{.prefix = "TEST",
                      .neq = neq,
                      .pzc = pzc,
                      .known = known,
                      .row = row,
                      .subst = subst,
                      .iterchk = iterchk};

}  // namespace coinfamily

}  // namespace

class SoCoinTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    g_pts.clear();
    g_checkCollections = 0;
    coinfamily::g_firstCp = 2;  // after the reference point
  }

  // The family plugged in, its points following the rules of family f.
  void plugCoin(SoFamily f) {
    soCoinTestFamilyAsForTest(f);
    plugFamily(coinfamily::kMembers);
  }

  LOGICAL check() {
    SoEquations& e = SOEQ;
    return SOCOIN(e.ZCP, e.LAYCP1, e.FACCP1, e.AUXCPR1, e.ZCP2, e.LAYCP2, e.FACCP2, e.AUXCPR2,
                  e.KINDCP, e.AUXCPI, e.BLKCP, e.BLKEQ);
  }

  static void addLayer(int layer) {
    AQPUTLAYER(layer, -20.0 * (layer - 1), 10.0, 10.0, 0.2, LTRUE);
  }

  // Lines from the first that starts with prefix on, n of them.
  Lines from(const std::string& prefix, std::size_t n) const {
    const Lines all = lines();
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].rfind(prefix, 0) == 0)
        return Lines(all.begin() + static_cast<long>(k),
                     all.begin() + static_cast<long>(std::min(all.size(), k + n)));
    return {};
  }
};

// Two head-specified wells on one spot: the solve stops with the report and the message, the
// strengths stay, the spot is stored for the layout's marker; a second solve stops again.
TEST_F(SoCoinTest, CoincidingHeadWellsStopTheSolve) {
  runMain({"WELL", "HEAD", "0 0 15 0.1", "0 0 12 0.1", "RETU", "SOLV"});
  const Lines expected = {
      "LAYER    1",
      "+++CONTROL POINT    2 (WELL NR    1 AT   1.00000E-01  0.00000E+00)",
      "   IS WITHIN A DISTANCE   5.65685E-06 FROM",
      "+++CONTROL POINT    3 (WELL NR    2 AT   1.00000E-01  0.00000E+00)",
      "CONFLICTING BOUNDARY CONDITIONS AT COINCIDING CONTROL POINTS; SOLUTION INVALID"};
  EXPECT_EQ(from("LAYER ", 5), expected);
  EXPECT_EQ(linesStarting("SOLVING      ").size(), 0u);  // no elimination
  EXPECT_EQ(WLDATA.QW[1], 0.0f);
  EXPECT_EQ(WLDATA.QW[2], 0.0f);
  EXPECT_EQ(ISOLSTATE, 0);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINFOUND));
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[1]));
  ASSERT_EQ(SOLVCOM.NCOINPT[1], 1);
  EXPECT_NEAR(SOLVCOM.ZCOINPT[1][1].real(), 0.1, 1e-7);

  host().drawing.clear();
  SOLAYOUT(1);
  int markers = 0;
  for (const host::DrawOp& op : host().drawing)
    if (op.kind == host::DrawOp::Marker) {
      ++markers;
      EXPECT_NEAR(op.x, 0.1, 1e-6);
    }
  EXPECT_EQ(markers, 1);

  host().clearOutput();
  runMain({"SOLV"});  // the found conflict keeps the check armed
  EXPECT_EQ(from("LAYER ", 5), expected);
}

// With the switch off the check finds nothing and the solve goes on to the elimination.
TEST_F(SoCoinTest, SwitchedOffTheSolveGoesOn) {
  runMain({"COIN OFF", "COIN", "WELL", "HEAD", "0 0 15 0.1", "0 0 12 0.1", "RETU", "SOLV"});
  EXPECT_TRUE(hasLine("CHECKING OF COINCIDING CONTROL POINTS IS DISABLED"));
  EXPECT_TRUE(linesStarting("LAYER ").empty());
  EXPECT_TRUE(linesStarting("CONFLICTING").empty());
  EXPECT_TRUE(hasLine("SOLVING      3 EQUATIONS"));
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINFOUND));
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINCHK[0]));

  host().clearOutput();
  runMain({"COIN ON", "SOLV"});
  EXPECT_EQ(linesStarting("LAYER ").size(), 0u);  // disarmed by the run while off
  runMain({"COIN 0 CHEC"});
  EXPECT_EQ(linesStarting("LAYER    1").size(), 1u);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINFOUND));
}

// COIN with a distance and CHEC runs the check at once; points within the distance but apart
// count too, and the distance entered is the one reported.
TEST_F(SoCoinTest, CoinCheckRunsAtOnce) {
  runMain({"WELL", "HEAD", "0 0 15 0.1", "0.005 0 12 0.1", "RETU", "COIN 0.01 CHEC"});
  const Lines all = lines();
  const auto cmd = std::find(all.begin(), all.end(), "COIN 0.01 CHEC");
  ASSERT_NE(cmd, all.end());
  ASSERT_GE(all.end() - cmd, 5);
  EXPECT_EQ(*(cmd + 1), "LAYER    1");
  EXPECT_EQ(*(cmd + 3), "   IS WITHIN A DISTANCE   1.00000E-02 FROM");
  EXPECT_EQ(*(cmd + 4), "+++CONTROL POINT    3 (WELL NR    2 AT   1.05000E-01  0.00000E+00)");
  EXPECT_EQ(SOGETCOINDIST(), 0.01);
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINCHK[0]));
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINFOUND));

  host().clearOutput();
  runMain({"COIN 0.001 CHEC"});  // now apart: nothing to report, the check disarmed
  EXPECT_TRUE(linesStarting("LAYER ").empty());
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINFOUND));
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINCHK[1]));
  EXPECT_EQ(SOLVCOM.NCOINPT[1], 0);
  runMain({"SOLV"});
  EXPECT_TRUE(hasLine("SOLVING      3 EQUATIONS"));
}

// The distance derived from the window stays when the window changes and is derived again
// after SORESET; an entered distance survives SOCHANGED.
TEST_F(SoCoinTest, DistanceFromTheWindowKeptUntilReset) {
  EXPECT_EQ(SOGETCOINDIST(), -1.0);
  const double first = static_cast<double>(PLWINDIAG()) * 1e-8;
  EXPECT_FALSE(isTrue(check()));
  EXPECT_EQ(SOGETCOINDIST(), first);

  PLSETWINDOW(-10.0f, -10.0f, 10.0f, 10.0f);
  const double second = static_cast<double>(PLWINDIAG()) * 1e-8;
  ASSERT_NE(first, second);
  check();
  EXPECT_EQ(SOGETCOINDIST(), first);
  SOCHANGED();
  check();
  EXPECT_EQ(SOGETCOINDIST(), first);
  SORESET();
  EXPECT_EQ(SOGETCOINDIST(), -1.0);
  check();
  EXPECT_EQ(SOGETCOINDIST(), second);

  SOSETCOINDIST(0.25);
  SOCHANGED();
  check();
  EXPECT_EQ(SOGETCOINDIST(), 0.25);
}

// Close points with compatible conditions: the check runs once, disarms itself and the model
// solves; later iterations skip it until an element is added.
TEST_F(SoCoinTest, CompatiblePointsPassAndTheCheckDisarms) {
  g_pts = {{cdouble(5, 5), 1, 1, 1.0, 0, 7}, {cdouble(5, 5), 1, 1, 1.0, 0, 7}};
  plugCoin(SOFCU);  // curvilinear points of one string
  runMain({"SOLV"});
  EXPECT_EQ(g_checkCollections, 1);
  EXPECT_TRUE(linesStarting("LAYER ").empty());
  EXPECT_TRUE(hasLine("SOLVING      3 EQUATIONS"));
  EXPECT_FALSE(isTrue(SOLVEFAIL));
  EXPECT_EQ(ISOLSTATE, 1);
  runMain({"ITER 0.05 1"});
  EXPECT_EQ(g_checkCollections, 1);
  SOMARKNEW();
  runMain({"ITER 0.05 1"});
  EXPECT_EQ(g_checkCollections, 2);
}

// The check collects with the solve state at -1 and restores it; the former contents of the
// arrays are replaced by the last layer's collection.
TEST_F(SoCoinTest, SolveStateDuringTheCheck) {
  g_pts = {{cdouble(1, 1)}};
  plugCoin(SOFLS);
  ISOLSTATE = 4;
  check();
  EXPECT_EQ(g_checkCollections, 1);
  EXPECT_EQ(ISOLSTATE, 4);
}

// The pair rules, each with the texts of the two points in layer 1 (the reference point is
// control point 1, the family's points follow).
TEST_F(SoCoinTest, ConflictRules) {
  struct Case {
    const char* name;
    SoFamily family;
    CoinPoint a, b;
    bool conflict;
    const char* textA;  // lines of the first point joined by "|"
  };
  const cdouble z(3.0, -4.0);
  const Case cases[] = {
      {"line-sinks", SOFLS, {z, 1}, {z, 1}, true,
       "+++CONTROL POINT    2 (LINESINK NR    1 AT   3.00000E+00 -4.00000E+00)"},
      {"line-sinks, signs differ", SOFLS, {z, -1}, {z, 1}, false, ""},
      {"line-sinks, other quantity", SOFLS, {z, 1}, {z, 2}, false, ""},
      {"double-roots", SOFDR, {z, 3}, {z, 3}, true,
       "+++CONTROL POINT    2 (DROOT CTRL PT    1 AT   3.00000E+00 -4.00000E+00)"},
      {"double-roots, kind 5", SOFDR, {z, 5}, {z, 5}, false, ""},
      {"double-roots, signs differ", SOFDR, {z, -2}, {z, 2}, false, ""},
      {"curvilinear, two strings", SOFCU, {z, 1, 1, 1.0, 1, 1}, {z, 1, 1, 1.0, 1, 2}, true,
       "+++CONTROL POINT    2 (CURVILINEAR CTRL PT    1 AT   3.00000E+00 -4.00000E+00)"},
      {"curvilinear, one string", SOFCU, {z, 1, 1, 1.0, 1, 3}, {z, 1, 1, 1.0, 1, 3}, false, ""},
      {"doublets", SOFDB, {z, 1, 1, 1.0, 2}, {z, 1, 1, 1.0, 3}, true,
       "+++CONTROL POINT    2 (DOUBLET CTRL PT NR    1 AT   3.00000E+00 -4.00000E+00)"},
      {"doublets, one without second layer", SOFDB, {z, 1, 1, 1.0, 2}, {z, 1, 1, 1.0, 0}, false,
       ""},
      {"area elements, leaky", SOFAR, {z, -1, 2}, {z, -1, 2}, true,
       "+++CONTROL POINT    2 (LK BNDRY    2 AREL NR    1 AT|  3.00000E+00 -4.00000E+00)"},
      {"area elements, resistance on the top", SOFAR, {z, 1, 2, 0.5}, {z, -1, 2}, true,
       "+++CONTROL POINT    2 (RS BNDRY    2 AREL NR    1 AT|  3.00000E+00 -4.00000E+00)"},
      {"area elements, resistance on the bottom", SOFAR, {z, 1, 2, -0.5}, {z, -1, 2}, false, ""},
      {"area elements, bottom of one is top of next", SOFAR, {z, 1, 1, -0.5}, {z, -1, 2}, true,
       "+++CONTROL POINT    2 (RS BNDRY    2 AREL NR    1 AT|  3.00000E+00 -4.00000E+00)"},
      // A dry point's factor is 0, its sign telling the boundary.
      {"area elements, dry on the bottom", SOFAR, {z, 1, 1, -0.0}, {z, -1, 2}, true,
       "+++CONTROL POINT    2 (RS BNDRY    2 AREL NR    1 AT|  3.00000E+00 -4.00000E+00)"},
      {"area elements, dry on the top", SOFAR, {z, 1, 2, 0.0}, {z, -1, 2}, true,
       "+++CONTROL POINT    2 (RS BNDRY    2 AREL NR    1 AT|  3.00000E+00 -4.00000E+00)"},
      {"variable-strength area elements", SOFML, {z, -1, 1}, {z, 1, 1, 2.0}, true,
       "+++CONTROL POINT    2 (LK BNDRY    1 MLAREL NR    1 AT|  3.00000E+00 -4.00000E+00)"},
      {"variable-strength area elements apart", SOFML, {z, -1, 2}, {z, 1, 1, 2.0}, false, ""},
      {"no family's rules", SOFTEST, {z, 1}, {z, 1}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().clearOutput();
    g_pts = {c.a, c.b};
    plugCoin(c.family);
    EXPECT_EQ(isTrue(check()), c.conflict);
    EXPECT_EQ(isTrue(SOLVCOM.LCOINCHK[1]), c.conflict);
    EXPECT_EQ(SOLVCOM.NCOINPT[1], c.conflict ? 1 : 0);
    if (!c.conflict) {
      EXPECT_TRUE(host().errors.empty());
      continue;
    }
    // The lines of the report, those of one point joined by "|".
    std::vector<std::string> parts(1);
    for (std::size_t k = 1; k < host().errors.size(); ++k) {
      const std::string& l = host().errors[k];
      if (l.rfind("   IS WITHIN", 0) == 0) {
        parts.push_back(l);
        parts.emplace_back();
      } else {
        parts.back() += (parts.back().empty() ? "" : "|") + l;
      }
    }
    EXPECT_EQ(host().errors[0], "LAYER    1");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], c.textA);
    EXPECT_EQ(parts[1], "   IS WITHIN A DISTANCE   5.65685E-06 FROM");
    EXPECT_EQ(parts[2].substr(0, 21), "+++CONTROL POINT    3");
    EXPECT_NE(parts[2].find("    2 AT"), std::string::npos) << parts[2];
  }
}

// The reference point and wells conflict with the wells and lines at their spot; the pieces of
// multi-aquifer wells only with pieces reaching another bottom layer.
TEST_F(SoCoinTest, ReferencePointAndWellRules) {
  for (const SoFamily f : {SOFLS, SOFDR}) {
    SCOPED_TRACE(f);
    host().clearOutput();
    g_pts = {{cdouble(1000, 0), 1}};
    plugCoin(f);
    EXPECT_TRUE(isTrue(check()));
    EXPECT_EQ(host().errors.at(1),
              "+++CONTROL POINT    1 (REFERENCE POINT AT   1.00000E+03  0.00000E+00)");
  }
  host().clearOutput();
  g_pts = {{cdouble(1000, 0), 2}};  // stream function: another quantity
  EXPECT_FALSE(isTrue(check()));

  runMain({"WELL", "HEAD", "50 0 15 0.5", "RETU"});
  host().clearOutput();
  g_pts = {{cdouble(50.5, 0), 1}};
  plugCoin(SOFDR);
  EXPECT_TRUE(isTrue(check()));
  EXPECT_EQ(host().errors.at(1),
            "+++CONTROL POINT    2 (WELL NR    1 AT   5.05000E+01  0.00000E+00)");
  EXPECT_EQ(host().errors.at(3),
            "+++CONTROL POINT    3 (DROOT CTRL PT    1 AT   5.05000E+01  0.00000E+00)");
}

TEST_F(SoCoinTest, MultiAquiferWellPieces) {
  addLayer(2);
  addLayer(3);
  // Well 1 in layers 1-2 and well 2 in layers 1-3 on one spot: the piece of well 1 conflicts
  // with both pieces of well 2, which end in another layer; those two do not.
  runMain({"WELL", "MULT 2", "0 0 100 0.3", "MULT 3", "0 0 100 0.3", "RETU"});
  host().clearOutput();
  EXPECT_TRUE(isTrue(check()));
  const Lines expected = {
      "LAYER    1",
      "+++CONTROL POINT    2 (WELL NR    1 AT   3.00000E-01  0.00000E+00)",
      "   IS WITHIN A DISTANCE   5.65685E-06 FROM",
      "+++CONTROL POINT    3 (WELL NR    2 AT   3.00000E-01  0.00000E+00)",
      "+++CONTROL POINT    2 (WELL NR    1 AT   3.00000E-01  0.00000E+00)",
      "   IS WITHIN A DISTANCE   5.65685E-06 FROM",
      "+++CONTROL POINT    4 (WELL NR    3 AT   3.00000E-01  0.00000E+00)"};
  EXPECT_EQ(host().errors, expected);

  resetWellsForTest();
  runMain({"WELL", "MULT 2", "0 0 100 0.3", "MULT 2", "0 0 100 0.3", "RETU"});
  host().clearOutput();
  EXPECT_FALSE(isTrue(check()));
  EXPECT_TRUE(host().errors.empty());
}

// Each layer is checked on its own; only the layers with conflicts are reported and marked, and
// the store keeps the first points of a layer with more conflicts than it holds.
TEST_F(SoCoinTest, LayersAndTheStoreLimit) {
  addLayer(2);
  for (int k = 0; k < MAXCOINPT + 1; ++k) {
    const cdouble z(k, 50.0);
    g_pts.push_back({z, 1, 2, 1.0, 2, 0, 2});
    g_pts.push_back({z, 1, 2, 1.0, 2, 0, 2});
  }
  g_pts.push_back({cdouble(1, 1), 1, 1, 1.0, 1, 0, 1});  // layer 1: alone
  plugCoin(SOFDR);
  SOLVCOM.LCOINCHK[1] = LTRUE;  // marks of an earlier check
  SOLVCOM.NCOINPT[1] = 3;
  EXPECT_TRUE(isTrue(check()));
  EXPECT_EQ(linesStarting("LAYER ").size(), 1u);
  EXPECT_TRUE(hasLine("LAYER    2"));
  EXPECT_EQ(linesStarting("   IS WITHIN A DISTANCE ").size(), MAXCOINPT + 1u);
  EXPECT_FALSE(isTrue(SOLVCOM.LCOINCHK[1]));
  EXPECT_EQ(SOLVCOM.NCOINPT[1], 0);
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[2]));
  EXPECT_EQ(SOLVCOM.NCOINPT[2], MAXCOINPT);
  EXPECT_EQ(SOLVCOM.ZCOINPT[2][MAXCOINPT], cdouble(MAXCOINPT - 1, 50.0));
  // Numbers in the layer's collection: the reference point of layer 2 comes first.
  EXPECT_TRUE(hasLine("+++CONTROL POINT    2 (DROOT CTRL PT    1 AT   0.00000E+00  5.00000E+01)"));
}
