// Curvilinear strings under the mouse: the free and selected ends, selected elements and data
// points found first, middle points and nodes with their neighbours, toggles by layer, the
// selection edits, the tests against a polygon, and the edit tool's clicks on strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curvi_fixture.h"
#include "gui/tools/StandardTools.h"
#include "gui/tools/Toolkit.h"
#include "gui/testhooks.h"

using namespace aem;

namespace {

class CurviHit : public CurviTest {
 protected:
  void TearDown() override {
    values_.PutILayer(1);
    CurviTest::TearDown();
  }
  // A string of the store (destroyed by the fixture).
  CurviString_c* stored(const std::vector<P>& nodes, const char* key) {
    CurviString_c* s = polyline(nodes, key);
    own_.pop_back();
    store_.CurviStrings().Append(s);
    return s;
  }
  static void select(CurviString_c* s, std::initializer_list<int> elements) {
    for (int i : elements) s->Element(i)->m_selected = 1;
  }
};

TEST_F(CurviHit, StringEndIsTheFirstNodeOrTheLastNodeUnlessNearTheLastStart) {
  // The last element is shorter than the tolerance, so a point can be near both its nodes.
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {103, 0}});
  const struct {
    P p;
    int end;
  } cases[] = {
      {{0, 1}, 1},      // the first node
      {{101.5, 0}, 0},  // near the last element's start and end: an interior node
      {{106, 0}, 1},    // the last node only
      {{50, 0}, 0},     // on an element, far from every node
      {{-10, 0}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(s->IsNearStringEnd(c.p, kX), c.end) << c.p;
  CurviString_c empty;
  EXPECT_EQ(empty.IsNearStringEnd({0, 0}, kX), 0);
}

TEST_F(CurviHit, SelectedElementsAndNodesAreFoundFirstWhateverTheirOrder) {
  // (98, 2) lies within 5 of both elements and of their shared node.
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {100, 100}});
  CurviElement_c* first = s->Element(0);
  CurviElement_c* second = s->Element(1);
  const P p(98, 2);
  CurviElement_c* found = nullptr;
  ASSERT_EQ(s->FindElementNear(p, found, kX), 1);
  EXPECT_EQ(found, first);
  second->m_selected = 1;
  ASSERT_EQ(s->FindElementNear(p, found, kX), 1);
  EXPECT_EQ(found, second);

  // The node of the selected element comes with its neighbours.
  P node;
  CurviElement_c* before = nullptr;
  CurviElement_c* after = nullptr;
  ASSERT_EQ(s->FindNodeWithNeighbours(p, node, before, after, kX), 1);
  EXPECT_EQ(node, P(100, 0));
  EXPECT_EQ(before, first);
  EXPECT_EQ(after, second);

  EXPECT_EQ(s->FindElementNear({50, 50}, found, kX), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(s->FindNodeNear({50, 50}, node, kX), 0);
}

TEST_F(CurviHit, NeighboursRunRoundAClosedStringAndStopAtTheEndsOfAnOpenOne) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
  CurviElement_c* e0 = s->Element(0);
  CurviElement_c* e1 = s->Element(1);
  CurviElement_c* e2 = s->Element(2);
  CurviElement_c* prev = nullptr;
  CurviElement_c* e = nullptr;
  CurviElement_c* next = nullptr;
  P node;
  CurviElement_c* before = nullptr;
  CurviElement_c* after = nullptr;

  ASSERT_EQ(s->FindElementByMidPoint({50, 1}, kX, prev, e, next), 1);
  EXPECT_EQ(e, e0);
  EXPECT_EQ(prev, nullptr);
  EXPECT_EQ(next, e1);
  ASSERT_EQ(s->FindElementByMidPoint({50, 50}, kX, prev, e, next), 1);
  EXPECT_EQ(e, e2);
  EXPECT_EQ(next, nullptr);
  ASSERT_EQ(s->FindNodeWithNeighbours({1, 1}, node, before, after, kX), 1);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(after, e0);
  EXPECT_EQ(s->FindElementByMidPoint({75, 0}, kX, prev, e, next), 0);

  s->m_closed = 1;
  ASSERT_EQ(s->FindElementByMidPoint({50, 1}, kX, prev, e, next), 1);
  EXPECT_EQ(prev, e2);
  ASSERT_EQ(s->FindElementByMidPoint({50, 50}, kX, prev, e, next), 1);
  EXPECT_EQ(next, e0);
  ASSERT_EQ(s->FindNodeWithNeighbours({1, 1}, node, before, after, kX), 1);
  EXPECT_EQ(before, e2);
  EXPECT_EQ(after, e0);
  // The end node of the last element when only it is selected.
  e2->m_selected = 1;
  ASSERT_EQ(s->FindNodeWithNeighbours({1, 1}, node, before, after, kX), 1);
  EXPECT_EQ(before, e2);
  EXPECT_EQ(after, e0);
}

TEST_F(CurviHit, MiddlePointOfACurvedElementIsOnTheCurveNotAtTheTip) {
  CurviElement_c* e = element({-40, 0}, {0, 20}, {40, 0});
  const P middle = e->ArcMidPoint();
  EXPECT_NEAR(middle.imag(), 40 * (2 - std::sqrt(3.0)), 1e-9);
  EXPECT_EQ(e->IsNearMidPoint(middle + P(0, 4), kX), 1);
  EXPECT_EQ(e->IsNearMidPoint({0, 20}, kX), 0);
  delete e;
}

TEST_F(CurviHit, SelectedEndsAreTheSelectedFirstOrLastElement) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
  CurviElement_c* loose = straight({302, 3}, {400, 3});
  const P nodesOfMiddle[] = {{100, 0}, {200, 0}};
  EXPECT_EQ(s->TouchesSelectedEnd(loose, kX), 0);
  EXPECT_EQ(s->IsNearSelectedEnd({300, 0}, kX), 0);
  s->Element(1)->m_selected = 1;  // an interior element does not count
  for (const P& p : nodesOfMiddle) EXPECT_EQ(s->IsNearSelectedEnd(p, kX), 0);
  s->Element(2)->m_selected = 1;
  EXPECT_EQ(s->TouchesSelectedEnd(loose, kX), 1);
  EXPECT_EQ(s->IsNearSelectedEnd({200, 1}, kX), 1);  // either node of the end element
  s->Element(2)->m_selected = 0;
  s->Element(0)->m_selected = 1;
  EXPECT_EQ(s->TouchesSelectedEnd(loose, kX), 0);
  EXPECT_EQ(s->IsNearSelectedEnd({0, 2}, kX), 1);
  delete loose;
}

TEST_F(CurviHit, DataPointSearchesSeeTheCurrentLayerAndSelectedPointsFirst) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  CurviElement_c* e = s->Element(0);
  CU_c* a = point(e, 6, {50, 0});
  CU_c* b = point(e, 6, {52, 0});
  CU_c* other = point(e, 6, {50, 0}, 2);
  const P p(51, 0);

  EXPECT_EQ(s->FindDataPointNear(p, kX), a);
  b->m_selected = 1;
  EXPECT_EQ(s->FindDataPointNear(p, kX), b);
  EXPECT_EQ(s->CollectDataPointsNear(p, kX), (std::vector<CU_c*>{a, b}));
  EXPECT_EQ(s->CollectSelectedDataPointsNear(p, kX), (std::vector<CU_c*>{b}));
  EXPECT_EQ(s->FindDataPointNear({90, 0}, kX), nullptr);

  // The toggle takes the first point of the layer; the one of layer 2 at p is ignored.
  EXPECT_EQ(s->ToggleDataPointAt({50, 0}, kX), 1);
  EXPECT_EQ(a->m_selected, 1);
  EXPECT_EQ(other->m_selected, 0);
  EXPECT_EQ(s->ToggleDataPointAt({80, 0}, kX), 0);

  values_.PutILayer(2);
  EXPECT_EQ(s->CollectDataPointsNear(p, kX), (std::vector<CU_c*>{other}));
  EXPECT_EQ(s->ToggleDataPointAt({50, 0}, kX), 1);
  EXPECT_EQ(other->m_selected, 1);
  EXPECT_EQ(a->m_selected, 1);
}

TEST_F(CurviHit, ToggleElementAndTheAnyElementTests) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {100, 100}});
  EXPECT_EQ(s->ToggleElementAt({100, 50}, kX), 1);
  EXPECT_EQ(s->Element(1)->m_selected, 1);
  EXPECT_EQ(s->ToggleElementAt({100, 50}, kX), 1);
  EXPECT_EQ(s->Element(1)->m_selected, 0);
  EXPECT_EQ(s->ToggleElementAt({50, 50}, kX), 0);
  for (const P& p : {P(50, 3), P(103, 60)}) {
    EXPECT_EQ(s->IsNearAnyElement(p, kX), 1) << p;
    EXPECT_EQ(s->AnyElementNear(p, kX), 1) << p;
  }
  EXPECT_EQ(s->IsNearAnyElement({50, 50}, kX), 0);
  EXPECT_EQ(s->AnyElementNear({50, 50}, kX), 0);
}

TEST_F(CurviHit, FullySelectedInALayerNeedsEveryElementAndEveryPointOfTheLayer) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  CU_c* one = point(s->Element(0), 6, {50, 0});
  CU_c* two = point(s->Element(1), 7, {150, 0}, 2);
  EXPECT_EQ(s->IsFullySelectedInLayer(1), 0);
  select(s, {0, 1});
  EXPECT_EQ(s->IsFullySelectedInLayer(1), 0);  // its point of layer 1 is not
  EXPECT_EQ(s->IsFullySelectedInLayer(3), 1);  // no point in layer 3
  one->m_selected = 1;
  EXPECT_EQ(s->IsFullySelectedInLayer(1), 1);
  EXPECT_EQ(s->IsFullySelectedInLayer(2), 0);
  two->m_selected = 1;
  EXPECT_EQ(s->IsFullySelectedInLayer(2), 1);

  // Clearing deselects every element and the points of every layer.
  s->ClearSelection();
  EXPECT_EQ(s->Element(0)->m_selected + s->Element(1)->m_selected, 0);
  EXPECT_EQ(one->m_selected + two->m_selected, 0);
}

TEST_F(CurviHit, DeletingSelectedDataPointsKeepsTheOthersInOrder) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  CurviElement_c* e = s->Element(0);
  CU_c* a = point(e, 6, {10, 0});
  CU_c* b = point(e, 6, {20, 0});
  CU_c* c = point(e, 6, {30, 0}, 2);
  CU_c* d = point(e, 6, {40, 0});
  b->m_selected = 1;
  c->m_selected = 1;  // another layer's selected point goes too
  store_.AddToPickList(b);
  s->DeleteSelectedDataPoints();
  ASSERT_EQ(e->DataPointCount(), 2);
  EXPECT_EQ(e->DataPoint(0), a);
  EXPECT_EQ(e->DataPoint(1), d);
  EXPECT_EQ(store_.PickList().Count(), 0);
}

TEST_F(CurviHit, DeletingSelectedElementsSplitsAnOpenStringIntoStringsOfTheStore) {
  CurviString_c* s = stored({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}, "A");
  CurviElement_c* e0 = s->Element(0);
  CurviElement_c* e2 = s->Element(2);
  CurviElement_c* e4 = s->Element(4);
  point(s->Element(1), 6, {15, 0});
  select(s, {1, 3});
  s->DeleteSelectedElements();

  // e0 stays; e2 and e4 went to new strings of the store, keeping their selection state.
  ASSERT_EQ(s->Count(), 1);
  EXPECT_EQ(s->Element(0), e0);
  InfArray<AEMObject_c*>& strings = store_.CurviStrings();
  ASSERT_EQ(strings.Count(), 3);
  std::vector<CurviElement_c*> moved;
  for (int i = 1; i < strings.Count(); ++i) {
    auto* rest = static_cast<CurviString_c*>(strings[i]);
    ASSERT_EQ(rest->Count(), 1);
    moved.push_back(rest->Element(0));
    EXPECT_EQ(rest->Element(0)->m_string, rest);
    EXPECT_EQ(rest->Element(0)->m_selected, 0);
  }
  EXPECT_EQ(moved, (std::vector<CurviElement_c*>{e4, e2}));
}

TEST_F(CurviHit, DeletingSelectedElementsOfAClosedStringOpensItFirst) {
  CurviString_c* s = stored({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, "RING");
  s->m_closed = 1;
  CurviElement_c* e0 = s->Element(0);
  CurviElement_c* e2 = s->Element(2);
  select(s, {1, 3});
  s->DeleteSelectedElements();
  EXPECT_EQ(s->m_closed, 0);
  InfArray<AEMObject_c*>& strings = store_.CurviStrings();
  ASSERT_EQ(strings.Count(), 2);
  auto* rest = static_cast<CurviString_c*>(strings[1]);
  ASSERT_EQ(s->Count(), 1);
  ASSERT_EQ(rest->Count(), 1);
  EXPECT_EQ(s->Element(0), e0);
  EXPECT_EQ(rest->Element(0), e2);

  // Everything selected: the string is left empty.
  select(s, {0});
  s->DeleteSelectedElements();
  EXPECT_EQ(s->Count(), 0);
}

// A curve from (-40, 0) over (0, 10.7) to (40, 0) against polygons: boxes around it, a notch
// that cuts the curve between a node and its middle, and small boxes that hold one part only.
TEST_F(CurviHit, CurvedElementIsInsideOnlyWhenItsWholeCurveIs) {
  CurviElement_c* curve = element({-40, 0}, {0, 20}, {40, 0});
  CurviElement_c* chord = straight({-40, 0}, {40, 0});
  ASSERT_FALSE(curve->IsStraight());
  const P onCurve = curve->ArcPoint(-0.5);
  ASSERT_GT(onCurve.imag(), 5.0) << onCurve;
  const std::vector<P> around = {{-50, -5}, {50, -5}, {50, 15}, {-50, 15}};
  const std::vector<P> low = {{-50, -5}, {50, -5}, {50, 8}, {-50, 8}};
  const std::vector<P> notch = {{-50, -5}, {50, -5}, {50, 15}, {onCurve.real() + 5, 15},
                                {onCurve.real(), 2}, {onCurve.real() - 5, 15}, {-50, 15}};
  const std::vector<P> atSample = {onCurve + P(-10, -4), onCurve + P(10, -4), onCurve + P(10, 4),
                                   onCurve + P(-10, 4)};
  const std::vector<P> atNode = {{-45, -3}, {-35, -3}, {-35, 3}, {-45, 3}};
  const std::vector<P> away = square(100, 100, 10);
  const struct {
    const char* name;
    const std::vector<P>& nodes;
    int curveInside, curveIntersects, chordInside, chordIntersects;
  } cases[] = {
      {"around", around, 1, 1, 1, 1},
      {"middle bulges out", low, 0, 1, 1, 1},
      {"notch between node and middle", notch, 0, 1, 1, 1},
      {"one sample only", atSample, 0, 1, 0, 0},
      {"one node only", atNode, 0, 1, 0, 1},
      {"away", away, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Polygon_c* polygon = add(c.nodes, c.name);
    EXPECT_EQ(curve->IsInsidePolygon(polygon), c.curveInside) << c.name;
    EXPECT_EQ(curve->IntersectsPolygon(polygon), c.curveIntersects) << c.name;
    EXPECT_EQ(chord->IsInsidePolygon(polygon), c.chordInside) << c.name;
    EXPECT_EQ(chord->IntersectsPolygon(polygon), c.chordIntersects) << c.name;
  }
  EXPECT_EQ(curve->IsInsidePolygon(nullptr), 0);
  delete curve;
  delete chord;
}

TEST_F(CurviHit, CurveWithNodesOnThePolygonSideIsStillInside) {
  // Nodes on the polygon's bottom side touch it; the curve between them lies inside.
  CurviElement_c* curve = element({-40, 0}, {0, 20}, {40, 0});
  Polygon_c* polygon = add({{-50, 0}, {50, 0}, {50, 15}, {-50, 15}}, "EDGE");
  EXPECT_EQ(curve->IsInsidePolygon(polygon), 1);
  delete curve;
}

// ---- the edit tool on strings ----------------------------------------------------------------

class CurviEditTool : public CurviHit {
 protected:
  void click(const P& at) {
    edit_.MouseDown(static_cast<float>(at.real()), static_cast<float>(at.imag()));
    edit_.MouseUp(static_cast<float>(at.real()), static_cast<float>(at.imag()));
  }
  // The one dialog the click queued (null when none or several), then the queue emptied.
  AEMObject_c* queued() {
    AEMObject_c* top = DialogManager::DialogCount() == 1 ? DialogManager::TopDialog() : nullptr;
    if (top != nullptr) top->m_dialogOpen = top->m_dialogRequested = 0;
    clearDialogsForTest();
    return top;
  }
  Toolkit_c kit_{"Input"};
  EditTool_c edit_{&kit_};
};

TEST_F(CurviEditTool, ClicksOnStringsOpenTheDialogsOfTheirPointsOrTheString) {
  CurviString_c* s = stored({{0, 0}, {100, 0}, {200, 0}}, "S");
  CU_c* a = point(s->Element(0), 6, {50, 0});
  CU_c* b = point(s->Element(1), 6, {150, 0});
  point(s->Element(1), 6, {150, 0}, 2);  // another layer's point at the same place

  // A data point of the layer, selected or not.
  click({50, 0});
  EXPECT_EQ(queued(), a);
  b->m_selected = 1;
  click({150, 0});
  EXPECT_EQ(queued(), b);
  // An element without a point near the click: the string's key dialog.
  click({120, 0});
  EXPECT_EQ(queued(), s);
}

}  // namespace
