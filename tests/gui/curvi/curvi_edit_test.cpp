// Editing curvilinear strings: node moves under the straightening rule, the along and across
// drags, the fitted tip, attaching, removing and merging elements.
#include <cmath>

#include "gui/curvi/curvi_fixture.h"

using namespace aem;

namespace {

using P = std::complex<double>;

class CurviEdit : public CurviTest {
 protected:
  static double cross(P a, P b) { return a.real() * b.imag() - a.imag() * b.real(); }
  static double lineDistance(P p, P a, P b) { return std::abs(cross(b - a, p - a)) / std::abs(b - a); }
  // A new element of no string; the test owns it unless a string takes it.
  CurviElement_c* loose(P start, P tip, P end) {
    CurviElement_c* e = element(start, tip, end);
    loose_.push_back(e);
    return e;
  }
  void TearDown() override {
    for (CurviElement_c* e : loose_)
      if (e->m_string == nullptr) delete e;
    CurviTest::TearDown();
  }
  std::vector<CurviElement_c*> loose_;
};

// ---- one element ---------------------------------------------------------------------------

TEST_F(CurviEdit, AMoveThatLeavesTheTipCloseToTheChordMakesTheElementStraight) {
  CurviString_c* s = polyline({});
  CurviElement_c* e = element({0, 0}, {50, 3}, {100, 0});
  s->AddElement(e);
  ASSERT_FALSE(e->IsStraight());
  // The new chord passes within 0.4 x of the tip: the start lands on the line tip-end.
  P p(0, 4);
  ASSERT_EQ(e->CanSetStart(p, kX), 1);
  EXPECT_LT(lineDistance(p, {50, 3}, {100, 0}), 1e-9);
  EXPECT_EQ(e->m_start, P(0, 0)) << "a test moves nothing";
  P q(0, 4);
  e->TryMoveStart(q, kX);
  EXPECT_EQ(q, p);
  EXPECT_EQ(e->m_start, p);
  EXPECT_TRUE(e->IsStraight());
  EXPECT_POINT_NEAR(e->m_tip, 0.5 * (p + P(100, 0)), 1e-12);
  // Far from the chord the node simply moves.
  CurviElement_c* f = element({0, 0}, {50, 3}, {100, 0});
  s->AddElement(f);
  P r(0, 20);
  f->TryMoveEnd(r, kX);
  EXPECT_EQ(f->m_end, P(0, 20));
}

TEST_F(CurviEdit, NodeTestsRefuseInvalidCurvesAndCoincidentNodes) {
  CurviElement_c* e = loose({0, 0}, {50, 25}, {100, 0});
  struct Case {
    const char* what;
    bool start;
    P to;
    int ok;
  } cases[] = {
      {"start onto the end node", true, {100, 0}, 0},
      {"start within x of the tip", true, {47, 24}, 0},
      {"start behind: turn too sharp", true, {90, 5}, 0},
      {"start a little off", true, {-10, -2}, 1},
      {"end within 0.3 x of the tip", false, {51, 25}, 0},
      {"end onto the start node", false, {0, 0}, 0},
      {"end a little off", false, {110, -5}, 1},
  };
  for (const Case& c : cases) {
    P p = c.to;
    EXPECT_EQ(c.start ? e->CanSetStart(p, kX) : e->CanSetEnd(p, kX), c.ok) << c.what;
    EXPECT_EQ(e->m_start, P(0, 0));
    EXPECT_EQ(e->m_end, P(100, 0));
  }
  // An element with only its start node cannot move it; the end node needs a rubber point.
  CurviElement_c fresh({0, 0});
  P p(10, 0);
  EXPECT_EQ(fresh.CanSetStart(p, kX), 0);
  EXPECT_EQ(fresh.CanSetEnd(p, kX), 0);
  fresh.SetRubberPoint({50, 0});
  p = P(100, 0);
  EXPECT_EQ(fresh.CanSetEnd(p, kX), 1);
  EXPECT_EQ(fresh.m_pointsPlaced, 2);
}

TEST_F(CurviEdit, SharedNodeAgreesOnOnePointForBothElements) {
  CurviElement_c* a = loose({0, 0}, {50, 0}, {100, 0});
  CurviElement_c* b = loose({100, 0}, {150, 0}, {200, 0});
  // A small move of a straight pair is taken back onto the line by both.
  P p(100, 1);
  EXPECT_EQ(a->MoveSharedNode(b, p, kX), 1);
  EXPECT_POINT_NEAR(p, P(100, 0), 1e-12);
  // A larger one bends both.
  p = P(100, 30);
  EXPECT_EQ(a->MoveSharedNode(b, p, kX), 1);
  EXPECT_EQ(p, P(100, 30));
  // Onto the tip of the next element: never valid.
  p = P(150, 0);
  EXPECT_EQ(a->MoveSharedNode(b, p, kX), 0);
  EXPECT_EQ(a->m_end, P(100, 0));
  EXPECT_EQ(b->m_start, P(100, 0));
}

TEST_F(CurviEdit, DragAcrossKeepsTheStartTangentAndSlidesTheTipOnTheEndTangent) {
  CurviElement_c* e = loose({0, 0}, {50, 25}, {100, 0});
  const P oldTip = e->m_tip;
  EXPECT_EQ(e->TestMoveStartAlong({0, 0}, {0, -10}, {}, false, kX), 1);
  EXPECT_EQ(e->m_start, P(0, 0));
  e->MoveStartAlong({0, 0}, {0, -10}, {}, false, kX);
  EXPECT_EQ(e->m_start, P(0, -10));
  EXPECT_NEAR(cross(e->m_tip - e->m_start, oldTip - P(0, 0)), 0.0, 1e-9);
  EXPECT_LT(lineDistance(e->m_tip, {100, 0}, oldTip), 1e-9);
  // Along the element the node simply follows, or slides on the line to the reference point.
  CurviElement_c* f = loose({0, 0}, {50, 25}, {100, 0});
  f->MoveStartAlong({0, 0}, {10, 6}, {-50, -25}, true, kX);
  EXPECT_POINT_NEAR(f->m_start, P(10.4, 5.2), 1e-9);
  EXPECT_EQ(f->m_tip, P(50, 25));
  // Kept on the line it must stay well inside the segment tip-reference.
  EXPECT_EQ(f->TestMoveStartAlong({10.4, 5.2}, {48, 24}, {-50, -25}, true, kX), 0);
  // The end node across: its tangent kept, the tip on the start tangent.
  CurviElement_c* g = loose({0, 0}, {50, 25}, {100, 0});
  g->MoveEndAlong({100, 0}, {100, -10}, {}, false, kX);
  EXPECT_EQ(g->m_end, P(100, -10));
  EXPECT_NEAR(cross(g->m_tip - g->m_end, P(50, 25) - P(100, 0)), 0.0, 1e-9);
  EXPECT_LT(lineDistance(g->m_tip, {0, 0}, {50, 25}), 1e-9);
  // A straight element has parallel tangents: a drag across it changes nothing.
  CurviElement_c* line = loose({0, 0}, {50, 0}, {100, 0});
  EXPECT_EQ(line->TestMoveEndAlong({100, 0}, {100, 20}, {}, false, kX), 0);
  line->MoveEndAlong({100, 0}, {100, 20}, {}, false, kX);
  line->MoveStartAlong({0, 0}, {0, 20}, {}, false, kX);
  EXPECT_EQ(line->m_start, P(0, 0));
  EXPECT_EQ(line->m_tip, P(50, 0));
  EXPECT_EQ(line->m_end, P(100, 0));
}

TEST_F(CurviEdit, TipFromTheCursorPutsTheCurvesMiddleUnderIt) {
  CurviElement_c* e = loose({0, 0}, {50, 0}, {100, 0});
  EXPECT_POINT_NEAR(e->TipFromCursor({50, 50 * (2 - std::sqrt(3.0))}), P(50, 25), 1e-9);
  // Fitted without neighbours: the curve through the cursor, the element unchanged.
  P s, t, end;
  ASSERT_EQ(e->FitTip({40, 12}, {}, {}, false, s, t, end, {}, false, {}, kX), 1);
  EXPECT_EQ(s, P(0, 0));
  EXPECT_EQ(end, P(100, 0));
  EXPECT_EQ(e->m_tip, P(50, 0));
  CurviElement_c* fitted = loose(s, t, end);
  P nearest;
  EXPECT_TRUE(fitted->IsNear({40, 12}, nearest, 0.01));
  // A cursor close to the chord gives a straight element.
  ASSERT_EQ(e->FitTip({40, 0.5}, {}, {}, false, s, t, end, {}, false, {}, kX), 1);
  EXPECT_LT(lineDistance(t, s, end), 1e-9);
}

TEST_F(CurviEdit, FittedTipKeepsTheJointsSmoothWithTheNeighbours) {
  // The neighbours' tips at (-50, -20) and (150, -20): each fitted node stays on the line from
  // the neighbour's tip through the new tip, so the curve runs on without a kink.
  CurviElement_c* e = loose({0, 0}, {50, 0}, {100, 0});
  P s, t, end;
  ASSERT_EQ(e->FitTip({50, 20}, {-100, -40}, {-50, -20}, true, s, t, end, {150, -20}, true,
                      {200, -40}, kX),
            1);
  EXPECT_LT(lineDistance(s, {-50, -20}, t), 1e-9);
  EXPECT_LT(lineDistance(end, {150, -20}, t), 1e-9);
  CurviElement_c* fitted = loose(s, t, end);
  P nearest;
  EXPECT_TRUE(fitted->IsNear({50, 20}, nearest, 1.0));
  EXPECT_EQ(e->m_start, P(0, 0));
  EXPECT_EQ(e->m_end, P(100, 0));
  // Only complete elements are fitted.
  CurviElement_c open({0, 0});
  EXPECT_EQ(open.FitTip({50, 20}, {}, {}, false, s, t, end, {}, false, {}, kX), 0);
}

TEST_F(CurviEdit, RubberPointContinuesTheLineFromThePreviousPoint) {
  CurviElement_c e({0, 0});
  e.SetRubberPoint({10, 10});
  P p(50, 3);
  e.ContinueRubberPoint(p, {-100, 0}, kX);
  EXPECT_POINT_NEAR(p, P(50, 0), 1e-12);
  p = P(-50, 10);
  e.ContinueRubberPoint(p, {-100, 0}, kX);
  EXPECT_POINT_NEAR(p, P(kX, 0), 1e-12);
}

// ---- attaching -----------------------------------------------------------------------------

TEST_F(CurviEdit, NewElementsAttachAtTheFreeEnds) {
  struct Case {
    const char* what;
    P start, end;
    int index;       // where it lands
    P first, last;  // its nodes then
  } cases[] = {
      {"start at the end: appended", {202, 1}, {300, 50}, 2, {200, 0}, {300, 50}},
      {"end at the end: reversed and appended", {300, 50}, {201, -1}, 2, {200, 0}, {300, 50}},
      {"start at the start: reversed, first", {-1, 1}, {-100, 50}, 0, {-100, 50}, {0, 0}},
      {"end at the start: first", {-100, 50}, {1, 1}, 0, {-100, 50}, {0, 0}},
  };
  for (const Case& c : cases) {
    CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
    CurviElement_c* e = loose(c.start, 0.5 * (c.start + c.end) + P(0, 5), c.end);
    EXPECT_EQ(s->AttachElement(e, kX), 1) << c.what;
    ASSERT_EQ(s->Count(), 3) << c.what;
    EXPECT_EQ(s->Element(c.index), e) << c.what;
    EXPECT_EQ(e->m_start, c.first) << c.what;
    EXPECT_EQ(e->m_end, c.last) << c.what;
    EXPECT_EQ(e->m_string, s);
    EXPECT_EQ(s->m_closed, 0);
  }
}

TEST_F(CurviEdit, AnElementMeetingBothEndsClosesTheString) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  CurviElement_c* e = loose({1, 101}, {0.5, 50}, {0.5, 1});
  EXPECT_EQ(s->AttachElement(e, kX), 1);
  EXPECT_EQ(s->m_closed, 1);
  ASSERT_EQ(s->Count(), 4);
  EXPECT_EQ(s->Element(3), e);
  EXPECT_EQ(e->m_start, P(0, 100));
  EXPECT_EQ(e->m_end, P(0, 0));
  // Its tip was within 0.4 x of the new chord: made straight by the tip, never by moving the
  // node off the string.
  EXPECT_TRUE(e->IsStraight());
  EXPECT_EQ(e->m_tip, P(0, 50));
  // A closed string takes nothing more.
  CurviElement_c* f = loose({0, 0}, {-50, -5}, {-100, 0});
  EXPECT_EQ(s->AttachElement(f, kX), 0);
  EXPECT_EQ(s->Count(), 4);
}

TEST_F(CurviEdit, InteriorNodesOfAnotherStringAndOtherTypesDoNotJoin) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  CurviString_c* other = polyline({{150, 80}, {201, 1}, {260, 80}}, "T");
  // The other string's second element starts on an interior node near s's end.
  EXPECT_EQ(s->AttachElement(other->Element(1), kX), 0);
  EXPECT_EQ(s->Count(), 2);
  EXPECT_EQ(other->Element(1)->m_string, other);
  // A free end of another string whose types differ in a layer: refused.
  CurviString_c* heads = polyline({{200, 2}, {300, 0}}, "H");
  point(heads->Element(0), 6, {250, 1});
  point(s->Element(0), 1, {50, 0});
  EXPECT_EQ(s->AttachElement(heads->Element(0), kX), 0);
  EXPECT_EQ(s->Count(), 2);
  EXPECT_EQ(s->SameTypes(heads), 0);
  EXPECT_EQ(s->SameTypes(nullptr), 1);
}

TEST_F(CurviEdit, ANodeNearTheStringButNotAtItsEndsSnapsWithoutJoining) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  CurviElement_c* e = loose({100, 3}, {100, 50}, {100, 100});
  EXPECT_EQ(s->AttachElement(e, kX), 0);
  EXPECT_EQ(e->m_start, P(100, 0)) << "onto the interior node";
  EXPECT_EQ(s->Count(), 2);
  EXPECT_EQ(e->m_string, nullptr);
  EXPECT_TRUE(messages().empty());
  // The node may not go there: the element is left and the user told.
  CurviElement_c* f = loose({52, 2}, {53, 4}, {100, 80});  // its tip within x of (52, 0)
  EXPECT_EQ(s->AttachElement(f, kX), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Could not attach curvilinear element to string. Adjust the element "
                            "and try again."});
}

TEST_F(CurviEdit, StringEndsAndSnapPoints) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  EXPECT_EQ(s->IsAtStringEnd({200, 5e-6}), 1);
  EXPECT_EQ(s->IsAtStringEnd({200, 2e-5}), 0);
  EXPECT_EQ(s->IsAtStringEnd({100, 0}), 0);
  P q, tip;
  EXPECT_EQ(s->FindJoinNode({198, 1}, q, tip, kX), 1);
  EXPECT_EQ(q, P(200, 0));
  EXPECT_EQ(s->FindSnapPoint({101, 2}, q, kX), 1);
  EXPECT_EQ(q, P(100, 0));
  EXPECT_EQ(s->FindSnapPoint({60, 2}, q, kX), 1);
  EXPECT_POINT_NEAR(q, P(60, 0), 1e-12);
  EXPECT_EQ(s->FindSnapPoint({60, 20}, q, kX), 0);
  CurviString_c empty;
  EXPECT_EQ(empty.IsAtStringEnd({0, 0}), 0);
  EXPECT_EQ(empty.FindJoinNode({0, 0}, q, tip, kX), 1);
}

// ---- removing and merging ------------------------------------------------------------------

TEST_F(CurviEdit, RemovingAMiddleElementSplitsAnOpenStringAndOpensAClosedOne) {
  CurviString_c* open = polyline({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}});
  CurviElement_c* middle = open->Element(2);
  CurviString_c* rest = open->RemoveElement(middle);
  ASSERT_NE(rest, nullptr);
  ASSERT_NE(rest, open);
  EXPECT_EQ(startNodes(open), (std::vector<P>{{0, 0}, {100, 0}}));
  EXPECT_EQ(startNodes(rest), (std::vector<P>{{300, 0}, {400, 0}}));
  EXPECT_EQ(rest->Element(0)->m_string, rest);
  EXPECT_EQ(store_.CurviStrings().Count(), 1) << "the new string is the store's";
  EXPECT_EQ(middle->m_string, open) << "the removed element still names its string";
  delete middle;
  EXPECT_EQ(open->RemoveElement(middle), nullptr);

  CurviString_c* ring = polyline({{0, 0}, {100, 0}, {200, 0}, {200, 100}, {100, 100}, {0, 0}});
  ring->m_closed = 1;
  CurviElement_c* third = ring->Element(2);
  EXPECT_EQ(ring->RemoveElement(third), ring);
  delete third;
  EXPECT_EQ(ring->m_closed, 0);
  EXPECT_EQ(startNodes(ring), (std::vector<P>{{200, 100}, {100, 100}, {0, 0}, {100, 0}}));
  // The last element of a closed string: it opens.
  ring->m_closed = 1;
  CurviElement_c* last = ring->Element(3);
  EXPECT_EQ(ring->RemoveElement(last), ring);
  delete last;
  EXPECT_EQ(ring->m_closed, 0);
  EXPECT_EQ(ring->Count(), 3);
}

TEST_F(CurviEdit, InsertingPlacesBeforeTheIndexOrAppends) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  CurviElement_c* a = straight({-100, 0}, {0, 0});
  s->InsertElement(a, 0);
  CurviElement_c* b = straight({200, 0}, {300, 0});
  s->InsertElement(b, 99);
  EXPECT_EQ(startNodes(s), (std::vector<P>{{-100, 0}, {0, 0}, {100, 0}, {200, 0}}));
  EXPECT_EQ(a->m_string, s);
}

TEST_F(CurviEdit, MergingJoinsTheOtherStringElementByElement) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}}, "A");
  auto* other = static_cast<CurviString_c*>(store_.NewCurviString());
  other->AddElement(straight({300, 0}, {200, 0}));
  other->AddElement(straight({200, 0}, {101, 1}));
  EXPECT_EQ(s->MergeStrings(other, kX), 1);
  EXPECT_EQ(startNodes(s), (std::vector<P>{{0, 0}, {100, 0}, {200, 0}}));
  EXPECT_EQ(s->Element(2)->m_end, P(300, 0));
  for (int i = 0; i < s->Count(); ++i) EXPECT_EQ(s->Element(i)->m_string, s);
  EXPECT_STREQ(s->GetKey(), "MERGED_A_&_STRING_#1");
  EXPECT_EQ(store_.CurviStrings().Count(), 0) << "the emptied string is purged";
  // A string merged with itself closes when its last element meets its start.
  CurviString_c* u = polyline({{0, 0}, {100, 0}, {100, 100}, {1, 1}});
  EXPECT_EQ(u->MergeStrings(u, kX), 1);
  EXPECT_EQ(u->m_closed, 1);
  EXPECT_EQ(u->Element(2)->m_end, P(0, 0));
  // Strings that do not touch stay apart.
  CurviString_c* far = polyline({{500, 500}, {600, 500}}, "F");
  EXPECT_EQ(s->MergeStrings(far, kX), 0);
  EXPECT_EQ(far->Count(), 1);
}

}  // namespace
