#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/culdis.h"
#include "core/curel/cupieces.h"
#include "core/curel/cuservices.h"
#include "core/elements/superposition.h"
#include "core/solver/cuequations.h"
#include "core/solver/iterate.h"
#include "core/solver/solver.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.12g", v);
  return b;
}
std::string pt(const cdouble& z) { return num(z.real()) + " " + num(z.imag()); }

}  // namespace

// Models entered as commands: a confined aquifer of k = 10 and thickness 10 (T = 100), STRING
// polylines and SD/CUREL strings on them.
class CuEquationsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }
  void lines(const std::vector<std::string>& v) {
    for (const std::string& l : v) host().script.push_back(l);
  }
  // Aquifer, reference point (none when refHead is NaN) and uniform flow.
  void aquifer(double refHead, cdouble refZ, double q0 = 0.0, double angle = 0.0) {
    lines({"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU"});
    if (!std::isnan(refHead)) lines({"REFE", pt(refZ) + " " + num(refHead), "RETU"});
    if (q0 != 0.0) lines({"GIVE", "UNIF " + num(q0) + " " + num(angle), "RETU"});
  }
  // A circle of radius r about the origin in n arcs, counter-clockwise from (r, 0).
  void circle(const std::string& key, double r, int n) {
    lines({"STRI", "CLOS", "INPU " + key});
    for (int j = 0; j < n; ++j) {
      const double a0 = 2 * kPi * j / n, a1 = 2 * kPi * (j + 1) / n;
      std::vector<std::string> seg = {"CU"};
      if (j == 0) seg.push_back(pt(std::polar(r, a0)));
      seg.push_back(pt(std::polar(r, (a0 + a1) / 2)));
      seg.push_back(j == n - 1 ? pt(std::polar(r, 0.0)) : pt(std::polar(r, a1)));
      lines(seg);
    }
    lines({"RETURN", "RETU"});
  }
  // An open polyline of two curved segments from (-50, 0) to (50, 0), bent up then down.
  void bentLine(const std::string& key) {
    lines({"STRI", "OPEN", "INPU " + key, "CU", "-50 0", "-25 10", "0 0", "CU", "25 -10", "50 0",
           "RETURN", "RETU"});
  }
  // A string of the type keyword on the polyline with its data-point lines.
  void string(const std::string& key, const std::string& type, int dof, double factor,
              const std::vector<std::string>& data) {
    lines({"CURE", "DOF " + std::to_string(dof), "OVER " + num(factor), "STRI " + key, type,
           "boundary condition"});
    lines(data);
    lines({"return", "RETU"});
  }
  void solve(const std::string& command = "SOLV") {
    lines({command});
    runMain({});
    for (const std::string& e : host().errors)
      if (e.find("ordflt") == std::string::npos) ADD_FAILURE() << e;
  }
  // Largest difference over the points of (f(z) - f(ref)) against (g(z) - g(ref)).
  template <class F, class G>
  double worst(F f, G g, cdouble ref, std::initializer_list<cdouble> pts) {
    double w = 0;
    for (cdouble z : pts) w = std::max(w, std::fabs((f(z) - f(ref)) - (g(z) - g(ref))));
    return w;
  }
  double phi(const cdouble& z) { return SPPHID(1, z); }
  double head(const cdouble& z) { return SPHEADD(1, z); }
};


// Circles are strings of curved elements through three points of the circle each; an element
// departs from the true arc by about 1.0 (16 elements) and 0.24 (32), and the potentials near
// the circle differ from the closed forms by that order. Each case therefore checks the error
// at 16 elements and that 32 elements bring it down at the rate of the geometry.
struct CircleCase {
  const char* name;
  double q0;
  const char* type;
  std::vector<std::string> data;
  // Closed form of Phi outside and the check inside (returns the error there).
  double (*outside)(cdouble);
  double tol16, tol32;
};

TEST_F(CuEquationsTest, CirclesInUniformFlowMatchClosedForms) {
  const CircleCase cases[] = {
      {"impermeable", 1.0, "IMPE", {"100 0 1"},
       [](cdouble z) { return (-(z + 10000.0 / z)).real(); }, 1.5, 0.4},
      // c k = 50: B = R^2 c k / (2R + c k) = 2000
      {"leaky", 1.0, "LEAK", {"100 0 5 1 0.3"},
       [](cdouble z) { return (-(z + 2000.0 / z)).real(); }, 0.5, 0.15},
  };
  for (const CircleCase& c : cases) {
    for (int n : {16, 32}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(n));
      aquifer(20.0, cdouble(1000, 0), c.q0, 0.0);
      circle("RING", 100, n);
      string("RING", c.type, 2, 2.0, c.data);
      solve();
      const double err =
          worst([&](cdouble z) { return phi(z); }, c.outside, cdouble(300, 0),
                {cdouble(150, 0), cdouble(0, 150), cdouble(-120, 80), cdouble(200, -200)});
      EXPECT_LT(err, n == 16 ? c.tol16 : c.tol32);
      if (std::string(c.type) == "IMPE") {
        for (cdouble z : {cdouble(50, 0), cdouble(0, -60), cdouble(-40, 30)})
          EXPECT_NEAR(phi(z), phi(0.0), n == 16 ? 0.05 : 0.02);
      } else {
        // Inside: uniform discharge Qx = 2 Q0 R / (2R + c k) = 0.8.
        for (cdouble z : {cdouble(0, 0), cdouble(30, -20), cdouble(-50, 10)}) {
          const cdouble W = SPDISCHD(1, z);
          EXPECT_NEAR(W.real(), 0.8, n == 16 ? 0.02 : 0.006);
          EXPECT_NEAR(W.imag(), 0.0, n == 16 ? 0.02 : 0.006);
        }
      }
      TearDown();
      SetUp();
    }
  }
}

// A head circle (h = 10) around a well of 100, reference head 20 at 1000: the string takes
// 2 pi T (20 - 10)/ln 10 - 100 and the head inside follows the well alone.
TEST_F(CuEquationsTest, HeadCircleAroundAWell) {
  aquifer(20.0, cdouble(1000, 0));
  lines({"WELL", "GIVE", "0 0 100 0.3", "RETU"});
  circle("RING", 100, 16);
  string("RING", "HEAD", 2, 2.0, {"100 0 10 1"});
  solve();
  EXPECT_NEAR(CUGETQTOT(1), 2 * kPi * 100 * 10 / std::log(10.0) - 100, 10.0);
  EXPECT_NEAR(head(cdouble(50, 0)), 9.88968, 2e-3);
  EXPECT_NEAR(head(cdouble(0, -50)), 9.88968, 2e-3);
  EXPECT_NEAR(head(cdouble(1000, 0)), 20.0, 1e-5);
}

// A plate of two straight tip elements from -50 to 50: impermeable across flow along +y, the
// potential jumps by -2 Q0 sqrt(2500 - x^2) (Omega = i Q0 sqrt(z^2 - 2500)); as a drain in flow
// along +x its potential is one value along it.
TEST_F(CuEquationsTest, PlateOfTipElements) {
  const auto plate = [&](double angle, const char* type, const char* data) {
    aquifer(20.0, cdouble(1000, 0), 1.0, angle);
    lines({"STRI", "OPEN", "INPU PLATE", "TIP", "-50 0", "0 0", "TIP", "50 0", "RETURN", "RETU"});
    string("PLATE", type, 6, 2.0, {data});
    solve();
    ASSERT_TRUE(isTrue(LFCUTIP(CUGETFIRSTELT(1))));
  };
  plate(90.0, "IMPE", "0 0 1");
  for (double x : {0.01, 25.0, -25.0, 40.0}) {  // 0.01: off the node value of the middle node
    SCOPED_TRACE(x);
    const double jump = phi(cdouble(x, 1e-6)) - phi(cdouble(x, -1e-6));
    const double exact = -2 * std::sqrt(2500 - x * x);
    EXPECT_NEAR(jump, exact, 1e-3 * std::fabs(exact));
  }
  TearDown();
  SetUp();
  plate(0.0, "DRAI", "0 0 1");
  const double phi0 = phi(cdouble(0, 1e-6));
  for (double x : {-45.0, -20.0, 10.0, 35.0}) EXPECT_NEAR(phi(cdouble(x, 1e-6)), phi0, 0.05) << x;
}

// A resistance ring (c = 10, width 2, head 10 beyond the bed) with the reference head 20 at
// 1000: inside the head is one value h with Q = 2 pi R w (h - 10)/c = T (20 - h) 2 pi / ln 10,
// h = 16.8469 and Q = 860.41. Confined, so the first solve meets the law and ITERATE stops.
TEST_F(CuEquationsTest, ResistanceRingMeetsItsLawAtOnce) {
  aquifer(20.0, cdouble(1000, 0));
  circle("RING", 100, 32);
  string("RING", "RESI", 2, 2.0, {"100 0 10 10 2"});
  solve("ITER 0.05 3");
  for (cdouble z : {cdouble(0, 0), cdouble(40, 30), cdouble(-60, -20)})
    EXPECT_NEAR(head(z), 16.8469, 5e-3) << z;
  EXPECT_NEAR(CUGETQTOT(1), 860.41, 2.0);
  const std::string out = console();
  const std::size_t at = out.find("CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH");
  ASSERT_NE(at, std::string::npos);
  const std::string line = out.substr(at, out.find('\n', at) - at);
  ASSERT_EQ(line.size(), 49u + 26u) << line;
  EXPECT_EQ(line.substr(49, 13), "  5.00000E-02");
  EXPECT_LT(std::stod(line.substr(62)), 0.05);
  EXPECT_EQ(out.find("ITERATION    2"), std::string::npos);
}

// A left-normal-discharge string of curved elements across uniform flow: at every control point
// the normal discharge just left of the string equals the given value. (Tip ends force the
// strength to vanish at the ends, which this condition does not; their coefficients are checked
// below.)
TEST_F(CuEquationsTest, LeftNormalDischargeHoldsOnTheLeft) {
  aquifer(20.0, cdouble(1000, 0), 0.3, 30.0);
  bentLine("LD");
  string("LD", "LDIS", 4, 2.0, {"0 0 0.5 1"});
  solve();
  ASSERT_EQ(CUGETNSTR(), 1);
  const int c0 = CUGETFIRSTCP(1);
  ASSERT_GT(CUGETNCP(1), 4);
  for (int c = c0; c < c0 + CUGETNCP(1); ++c) {
    const cdouble z = CUGETCPZ(c);
    const cdouble t = CUUNITTAN(z, CUGETCPELT(c));
    const cdouble W = SPDISCHD(1, z + cdouble(0, 1e-6) * t);
    const double qn = -t.imag() * W.real() - t.real() * W.imag();  // -ty Qx + tx Qy
    EXPECT_NEAR(qn, 0.5, 5e-3) << c << " " << z;
  }
}

// Away from the nodes the left-side coefficients are the plain kind-3 coefficients taken just
// left of the element.
TEST_F(CuEquationsTest, LeftSideCoefficientsAreThePlainOnesOnTheLeft) {
  struct Case {
    const char* name;
    std::vector<std::string> segments;
  };
  const Case cases[] = {
      {"curved", {"CU", "-50 0", "-25 10", "0 0", "CU", "25 -10", "50 0"}},
      {"tips", {"TIP", "-50 0", "0 0", "TIP", "50 0"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    aquifer(20.0, cdouble(1000, 0));
    lines({"STRI", "OPEN", "INPU LD"});
    lines(k.segments);
    lines({"RETURN", "RETU"});
    string("LD", "LDIS", 4, 2.0, {"0 0 0.5 1"});
    runMain({});
    ASSERT_EQ(CUGETNSTR(), 1);
    const int f = CUGETFIRSTELT(1);
    for (int e = f; e < f + 2; ++e) {
      for (double lam : {-0.7, -0.2, 0.4, 0.8}) {
        cdouble t = lam;
        const cdouble z = CUPOINTAT(t, e);
        const cdouble u = CUUNITTAN(z, e);
        const cdouble left = z + cdouble(0, 1e-7) * u;
        const auto plain = [&](auto kernel) {
          cdouble W;
          kernel(W, left);
          return (u * W).imag();
        };
        for (int order = 1; order <= CUGETDOF(e); ++order) {
          LOGICAL flag = LFALSE;
          const double v = CULDISCHEB(z, e, e, order, flag);
          EXPECT_TRUE(isTrue(flag));
          const double p = plain([&](cdouble& W, cdouble y) { CUDISCHCHEB(W, y, e, order); });
          EXPECT_NEAR(v, p, 1e-6 * (1 + std::fabs(p))) << e << " " << lam << " k " << order;
          CULDISCHEB(z, e, e == f ? f + 1 : f, order, flag);
          EXPECT_FALSE(isTrue(flag));
        }
        for (int n = f; n <= f + 2; ++n)
          for (int m = 1; m <= 2; ++m) {
            if (!isTrue(LFCUNODEFREE(m, n))) continue;
            LOGICAL flag = LFALSE;
            const double v = CULDISNODE(z, e, n, m, flag);
            const double p =
                plain([&](cdouble& W, cdouble y) { CUDISCHNODE(W, y, n, m, LFALSE); });
            EXPECT_NEAR(v, p, 1e-6 * (1 + std::fabs(p))) << e << " " << lam << " node " << n
                                                         << " m " << m;
          }
      }
    }
    TearDown();
    SetUp();
  }
}

// A multi-resistance ring takes resistance 2 where the separating head lies below the head and
// resistance 1 otherwise: its head is that of a resistance ring of the chosen value,
// h = (10 a + 20 b)/(a + b) with a = R w / c and b = T / ln 10.
TEST_F(CuEquationsTest, MultiResistanceRingSwitchesAtTheSeparatingHead) {
  struct Case {
    double sephead, c;
  };
  for (const Case& k : {Case{5.0, 20.0}, Case{30.0, 10.0}}) {
    SCOPED_TRACE(k.sephead);
    aquifer(20.0, cdouble(1000, 0));
    circle("RING", 100, 32);
    string("RING", "MRES", 2, 2.0, {"100 0 10 20 " + num(k.sephead) + " 10 2"});
    solve("ITER 0.01 4");
    const double a = 200.0 / k.c, b = 100.0 / std::log(10.0);
    EXPECT_NEAR(head(cdouble(0, 0)), (10 * a + 20 * b) / (a + b), 5e-3);
    TearDown();
    SetUp();
  }
}

// A qdrain carries its given total and holds one potential at all its control points (to the
// least-squares residual of DOF 3 at open ends, well under 1% of the 43 the flow drops along it).
TEST_F(CuEquationsTest, QdrainHoldsOnePotentialAndItsTotal) {
  aquifer(20.0, cdouble(1000, 0), 0.5, 30.0);
  bentLine("Q");
  string("Q", "QDRA 40", 3, 2.0, {"0 0 1"});
  solve();
  EXPECT_EQ(CUGETQTOT(1), 40.0);
  const int c0 = CUGETFIRSTCP(1);
  for (int c = c0 + 1; c < c0 + CUGETNCP(1); ++c)
    EXPECT_NEAR(phi(CUGETCPZ(c)), phi(CUGETCPZ(c0)), 0.3) << c;
  // The string takes its total: the discharge through a circle of radius 200 around it.
  double q = 0;
  const int m = 2000;
  for (int j = 0; j < m; ++j) {
    const cdouble u = std::polar(1.0, 2 * kPi * (j + 0.5) / m);
    const cdouble W = SPDISCHD(1, 200.0 * u);
    q += (W.real() * u.real() - W.imag() * u.imag()) * 2 * kPi * 200.0 / m;
  }
  EXPECT_NEAR(q, -40.0, 0.05);
}

// A resistance of 0 makes the string a head condition: ITERATE converges at once instead of
// dividing the head difference by zero.
TEST_F(CuEquationsTest, ResistanceZeroIsAHeadCondition) {
  aquifer(20.0, cdouble(1000, 0));
  circle("RING", 100, 16);
  string("RING", "RESI", 2, 2.0, {"100 0 0 10 2"});
  solve("ITER 0.05 3");
  EXPECT_NEAR(head(cdouble(0, 0)), 10.0, 1e-3);
  EXPECT_EQ(console().find("MAXIMUM ITERATIONS REACHED"), std::string::npos);
  EXPECT_EQ(console().find("ITERATION    2"), std::string::npos);
}
