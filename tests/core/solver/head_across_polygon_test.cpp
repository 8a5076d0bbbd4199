#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Every family with a head or drain condition, on the line from (25, 20) to (90, 30), which
// crosses the side x = 50 of a square of permeability 3 in an aquifer of 10 at (50, yCut).
enum class Element {
  HeadWell, HeadLineSink, Canal, Drain, HeadString, DrainString, QDrainString, HeadArea
};
constexpr double kYCut = 20.0 + 10.0 * 25.0 / 65.0;

struct Case {
  const char* name;
  Element element;
};
const Case kCases[] = {
    {"head well", Element::HeadWell},
    {"head line-sink", Element::HeadLineSink},
    {"canal", Element::Canal},
    {"drain", Element::Drain},
    {"head string", Element::HeadString},
    {"drain string", Element::DrainString},
    {"QDRAIN string", Element::QDrainString},
    {"area element of a head", Element::HeadArea},
};

// The aquifer: confined (thickness 10 under a head of 20), unconfined on one base (thickness
// 40), or unconfined with the square's base 5 m lower, where a drain's condition is no line in
// the potentials and the iteration carries it.
enum class Aquifer { Confined, Unconfined, LowerBase };

struct Model {
  Element element = Element::Canal;
  Aquifer aquifer = Aquifer::Confined;
  bool cut = false;   // the element typed as two, cut at the side
  bool flow = false;  // a uniform flow (else nothing flows: reference head 20)
  bool fine = false;  // the finest discretisation: 9 control points a canal, DOF 6 a string
};

std::string pt(double x, double y) { return typedPoint(x, y); }

std::vector<std::string> commands(const Model& m) {
  std::vector<std::string> c = {"POLY", "INPUT Q", "0 0", "50 0", "50 50", "0 50", "RETU",
                                "AQUI", "PERM 10",
                                m.aquifer == Aquifer::Confined ? "THIC 10" : "THIC 40",
                                "BASE 0", "ORDE 6", "OVER 4", "AUTO ON", "POLY Q",
                                "PERM 25 25 3"};
  if (m.aquifer == Aquifer::LowerBase) c.push_back("BASE 25 25 -5");
  c.insert(c.end(), {"RETU", "REFE", m.flow ? "-3000 500 30" : "-3000 500 20", "RETU"});
  if (m.flow) c.insert(c.end(), {"GIVE", "UNIF 1 0", "RETU"});
  // The element's pieces: whole, or cut at the side.
  std::vector<std::pair<std::string, std::string>> pieces;
  const std::string a = pt(25, 20), s = pt(50, kYCut), b = pt(90, 30);
  if (m.cut)
    pieces = {{a, s}, {s, b}};
  else
    pieces = {{a, b}};
  switch (m.element) {
    case Element::HeadWell:
      c.insert(c.end(), {"WELL", "HEAD", "48 25 20 0.3", "52 25 20 0.3", "RETU"});
      break;
    case Element::HeadLineSink:
      c.insert(c.end(), {"LINE", "HEAD"});
      for (const auto& p : pieces) c.push_back(p.first + " " + p.second + " 20");
      c.push_back("RETU");
      break;
    case Element::Canal:
    case Element::Drain:
      c.insert(c.end(), {"DROO", m.element == Element::Canal ? "CANA" : "DRAI"});
      for (const auto& p : pieces)
        c.push_back(p.first + " " + p.second +
                    (m.element != Element::Canal ? " 5" : m.fine ? " 20 9" : " 20 5"));
      c.push_back("RETU");
      break;
    case Element::HeadString:
    case Element::DrainString:
    case Element::QDrainString: {
      c.insert(c.end(), {"STRI", "OPEN"});
      if (m.cut)
        c.insert(c.end(), {"INPU S1", "CU", a, pt(37.5, 0.5 * (20 + kYCut)), s, "RETURN",
                           "INPU S2", "CU", s, pt(70, 0.5 * (kYCut + 30)), b, "RETURN"});
      else
        c.insert(c.end(), {"INPU S1", "CU", a, s, b, "RETURN"});
      c.push_back("RETU");
      c.push_back("CURE");
      if (m.fine) c.push_back("DOF 6");
      for (const char* key : {"S1", "S2"}) {
        if (!m.cut && std::string(key) == "S2") break;
        const std::string start = std::string(key) == "S1" ? a : s;
        c.push_back(std::string("STRI ") + key);
        if (m.element == Element::HeadString)
          c.insert(c.end(), {"HEAD", "boundary condition", start + " 20 1", "return"});
        else
          c.insert(c.end(), {m.element == Element::DrainString ? "DRAI" : "QDRA 0",
                             "boundary condition", start + " 1", "return"});
      }
      c.push_back("RETU");
      break;
    }
    case Element::HeadArea:
      c.insert(c.end(), {"AREL", "RESI", "30 10 80 10 80 40 30 40 100 20", "RETU"});
      break;
  }
  c.push_back("SOLV");
  return c;
}

// Points beside the element on both sides of the side, on the element and off it, and far off.
std::vector<cdouble> places() {
  return {{30, 20.8}, {40, 22.3}, {45, 23.5}, {55, 24.6}, {60, 25.4}, {75, 27.7},
          {35, 25},   {65, 20},   {20, 40},   {100, 0},   {-275, -275}, {1000, 1000}};
}

}  // namespace

class HeadAcrossPolygonTest : public CoreTest {
 protected:
  std::vector<double> heads(const Model& m) {
    resetCoreForTest();
    runMain(commands(m));
    std::vector<double> h;
    for (const cdouble& z : places()) h.push_back(SPHEADD(1, z));
    return h;
  }
};

// Where nothing flows, an element whose head is the reference head takes no water, whichever
// side of the polygon its control points lie on: every head is the reference. A condition turned
// into a potential in the aquifer of one point, or a drain holding one potential instead of one
// head, puts water in and moves the heads by metres.
TEST_F(HeadAcrossPolygonTest, NothingFlowsAcrossTheSide) {
  for (const Aquifer aquifer : {Aquifer::Confined, Aquifer::Unconfined, Aquifer::LowerBase})
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (aquifer == Aquifer::Confined     ? ", confined"
                                          : aquifer == Aquifer::Unconfined ? ", unconfined"
                                                                           : ", lower base"));
      const std::vector<double> h = heads({c.element, aquifer, false, false});
      for (std::size_t i = 0; i < h.size(); ++i)
        EXPECT_NEAR(h[i], 20.0, 1e-3) << "at " << places()[i];
    }
}

// In a uniform flow (the canal and the string at their finest) the whole element holds its head
// of 20 beside itself within what its terms can follow of the jump of its inflow at the side, and
// away from it gives the heads of the element cut at the side. A canal and a head line-sink are
// cut at the side before the solve, so whole they are the element cut (a whole canal missed by
// 1.6 m near its end); a string holds it within 2 m, a line-sink (one strength a piece, its head
// held at its centre) 1.2 m off near its end. With the head turned into a potential at the
// midpoint only, the whole canal is 20 to 50 m off.
TEST_F(HeadAcrossPolygonTest, CutAtTheSideAsWhole) {
  struct Form {
    Element element;
    double beside, away;
  };
  for (const Form f : {Form{Element::Canal, 0.1, 1e-4}, Form{Element::HeadLineSink, 1.5, 1e-4},
                       Form{Element::HeadString, 2.0, 0.5}}) {
    SCOPED_TRACE(f.element == Element::Canal ? "canal" : f.element == Element::HeadLineSink
                                                             ? "head line-sink"
                                                             : "head string");
    const std::vector<double> whole = heads({f.element, Aquifer::Confined, false, true, true});
    const std::vector<double> cut = heads({f.element, Aquifer::Confined, true, true, true});
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (i < 6) {  // beside the element
        EXPECT_NEAR(whole[i], 20.0, f.beside) << "at " << places()[i];
      }
      EXPECT_NEAR(whole[i], cut[i], f.away) << "at " << places()[i];
    }
  }
}

// A drain in a uniform flow, unconfined, its start on a base 5 m below that of its other end:
// equal heads are no line in the potentials there, and the iteration carries the condition
// until the drain holds one head on both sides of the side (within its discretisation).
TEST_F(HeadAcrossPolygonTest, DrainOnTwoBasesHoldsOneHead) {
  for (const Case& c : kCases) {
    if (c.element != Element::Drain && c.element != Element::DrainString &&
        c.element != Element::QDrainString)
      continue;
    SCOPED_TRACE(c.name);
    const std::vector<double> h = heads({c.element, Aquifer::LowerBase, false, true});
    // The first six places lie beside the element, three on each side of the side.
    const auto [lo, hi] = std::minmax_element(h.begin(), h.begin() + 6);
    EXPECT_LT(*hi - *lo, 0.03);
  }
}
