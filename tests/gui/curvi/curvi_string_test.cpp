// Curvilinear strings and elements: curve geometry, lengths along an element, the data points on
// it, types by layer, selection, the pick list, destruction and the key dialog.
#include <cmath>

#include "gui/curvi/curvi_fixture.h"

using namespace aem;

namespace {

using P = std::complex<double>;

// The element from (0, 0) to (100, 0) whose tip has the local coordinate 0.5i.
class CurviGeometry : public CurviTest {
 protected:
  // The local coordinate puts the nodes at -1 and 1: (2 (50 + 25i) - 100) / 100 = 0.5i.
  CurviElement_c* arc() { return keep(element({0, 0}, {50, 25}, {100, 0})); }
  // Puts the element into a fresh empty string from polyline(), so the tests use it without
  // deleting it themselves.
  CurviElement_c* keep(CurviElement_c* e) {
    polyline({})->AddElement(e);
    return e;
  }
};

TEST_F(CurviGeometry, CurvedElementThroughBothNodesWithItsMiddleBelowTheTip) {
  CurviElement_c* e = arc();
  EXPECT_FALSE(e->IsStraight());
  EXPECT_POINT_NEAR(e->m_G, P(0, 0.25), 1e-12);
  EXPECT_POINT_NEAR(e->ArcPoint(-1), P(0, 0), 1e-9);
  EXPECT_POINT_NEAR(e->ArcPoint(1), P(100, 0), 1e-9);
  // The middle (parameter 0) at local (2 - sqrt 3) i, not at the tip.
  EXPECT_POINT_NEAR(e->ArcMidParameter(), P(0, 2 - std::sqrt(3.0)), 1e-12);
  // 2 - sqrt 3 is about 0.268, the smaller root of m * m - 4 m + 1 = 0. Times the half chord of 50
  // this lifts the middle 13.4 above the chord, while the tip is 25 above it.
  EXPECT_POINT_NEAR(e->ArcMidPoint(), P(50, 50 * (2 - std::sqrt(3.0))), 1e-9);
  EXPECT_POINT_NEAR(e->ArcPoint(0), e->ArcMidPoint(), 1e-9);
  // ToArcLocal undoes ArcPoint: for a point on the curve the real part is the curve parameter
  // again.
  EXPECT_NEAR(e->ToArcLocal(e->ArcPoint(0.4)).real(), 0.4, 1e-9);
  EXPECT_EQ(e->m_modified, 1);
}

TEST_F(CurviGeometry, TipOnTheChordMakesTheElementStraightThroughItsMidpoint) {
  CurviElement_c* e = keep(element({0, 0}, {30, 0.01}, {100, 0}));
  EXPECT_TRUE(e->IsStraight());
  // The tip was given at x = 30; a straight element does not keep it there but moves it to the
  // middle of the chord.
  EXPECT_EQ(e->m_tip, P(50, 0));
  EXPECT_EQ(e->ArcMidPoint(), P(50, 0));
  // Nearly straight: closer than 0.4 tol to the chord although the straight test fails.
  CurviElement_c* c = keep(element({0, 0}, {50, 1}, {100, 0}));
  EXPECT_FALSE(c->IsStraight());
  EXPECT_TRUE(c->IsNearlyStraight(kX));
  // The tip is 1 above the chord. A tolerance of 2.0 gives a bound of 0.8, which 1 exceeds; the
  // larger kX lets the same element pass.
  EXPECT_FALSE(c->IsNearlyStraight(2.0));
}

TEST_F(CurviGeometry, ValidArcsRefuseSharpTurnsAndTipsNearTheNodes) {
  // The turns follow from the tip: 2 atan(48 / 50) = 1.530 and 2 atan(52 / 50) = 1.610. The tips
  // near a node are 4.12 and 6.08 from the start, and 1.41 and 2.24 from the end, where a much
  // smaller distance is allowed.
  struct Case {
    const char* what;
    P start, tip, end;
    bool valid;
  } cases[] = {
      {"gentle curve", {0, 0}, {50, 25}, {100, 0}, true},
      {"turn of 1.530 (pi - 1.6 = 1.542 at most)", {0, 0}, {50, 48}, {100, 0}, true},
      {"turn of 1.610", {0, 0}, {50, 52}, {100, 0}, false},
      {"tip within x of the start", {0, 0}, {4, 1}, {100, 0}, false},
      {"tip farther than x from the start", {0, 0}, {6, 1}, {100, 0}, true},
      {"tip within 0.3 x of the end", {0, 0}, {99, 1}, {100, 0}, false},
      {"tip beyond 0.3 x of the end", {0, 0}, {98, 1}, {100, 0}, true},
  };
  for (const Case& c : cases) {
    // A new element for each case has its tip at (0, 0), so the second expectation notices a tip
    // left over from the trial geometry.
    CurviElement_c e(c.start);
    EXPECT_EQ(e.TestGeometry(c.start, c.tip, c.end, kX), c.valid ? 1 : 0) << c.what;
    EXPECT_EQ(e.m_tip, P(0, 0)) << c.what;  // positions restored
  }
  // Incomplete elements are always valid.
  CurviElement_c rubber({0, 0});
  rubber.SetRubberPoint({1, 0});
  // The start and the rubber point make two of three points. The rubber point is only 1 from the
  // start, which would be refused in a complete element.
  EXPECT_EQ(rubber.m_pointsPlaced, 2);
  EXPECT_TRUE(rubber.IsValidArc(kX));
}

TEST_F(CurviGeometry, NearestPointsClampToTheNodes) {
  CurviElement_c* line = keep(straight({0, 0}, {100, 0}));
  P nearest;
  EXPECT_TRUE(line->IsNear({40, 3}, nearest, kX));
  EXPECT_POINT_NEAR(nearest, P(40, 0), 1e-12);
  // The nearest point is written even when the answer is false: the projection beyond the end is
  // held at the end node.
  EXPECT_FALSE(line->IsNear({110, 0}, nearest, kX));
  EXPECT_POINT_NEAR(nearest, P(100, 0), 1e-12);

  CurviElement_c* e = arc();
  // The curve point of the cursor's curve parameter.
  const P off = e->ArcPoint(-0.3) + P(0, 1);
  EXPECT_TRUE(e->IsNear(off, nearest, kX));
  EXPECT_POINT_NEAR(nearest, e->ArcPoint(e->ToArcLocal(off).real()), 1e-9);
  // The point found is the one with the cursor's parameter and not strictly the closest, hence a
  // bound slightly above the shift of 1.
  EXPECT_LT(std::abs(nearest - off), 1.1);
  EXPECT_FALSE(e->IsNear({-20, -5}, nearest, kX));
  EXPECT_EQ(nearest, P(0, 0));
}

TEST_F(CurviGeometry, LengthsAlongACurveAgreeWithAFineSum) {
  CurviElement_c* e = arc();
  double fine = 0.0;
  // 20000 chords with a parameter step of 1e-4 cover the range from -1 to 1.
  for (int k = 0; k < 20000; ++k) fine += std::abs(e->ArcPoint(-1 + (k + 1) * 1e-4) - e->ArcPoint(-1 + k * 1e-4));
  const double length = e->ArcLengthTo(e->m_end, 0.01);
  EXPECT_NEAR(length, fine, 1e-3 * fine);
  // Half way along and back.
  double parameter = -1.0;
  // The parameter is input and output: the walk starts at -1, the start node, and leaves the
  // parameter at the point reached. The call with the negative distance further down relies on
  // this to walk back to the start.
  const P half = e->PointAtDistance(parameter, 0.5 * length, 0.01);
  EXPECT_NEAR(e->ArcLengthTo(half, 0.01), 0.5 * length, 0.01 * length);
  EXPECT_NEAR(parameter, e->ToArcLocal(half).real(), 1e-6);
  EXPECT_POINT_NEAR(e->PointAtDistance(parameter, -0.5 * length, 0.01), P(0, 0), 0.02 * length);
  // Straight: the projection onto the chord.
  CurviElement_c* line = keep(straight({0, 0}, {0, 80}));
  EXPECT_DOUBLE_EQ(line->ArcLengthTo({7, 20}, 0.01), 20.0);
  // Set back to the start node, since the calls above have moved it.
  parameter = -1.0;
  EXPECT_POINT_NEAR(line->PointAtDistance(parameter, 60, 0.01), P(0, 60), 1e-12);
  // 60 of 80 along the chord gives -1 + 2 * 60 / 80 = 0.5.
  EXPECT_DOUBLE_EQ(parameter, 0.5);
}

// ---- data points ---------------------------------------------------------------------------

TEST_F(CurviGeometry, DataPointsLandOnTheElementSortedByPosition) {
  CurviElement_c* e = keep(straight({0, 0}, {100, 0}));
  // Points are given off the element and out of order on purpose: attaching moves them onto the
  // chord and sorts them, so the point at 80 ends up behind the one at 20 added later.
  CU_c* late = point(e, 6, {80, 4});
  CU_c* early = point(e, 6, {20, -4});
  CU_c* twin = point(e, 6, {80, -2});  // same relative position as `late`: after it
  EXPECT_EQ(late->GetPosition(), P(80, 0));
  // 20 of the length 100.
  EXPECT_EQ(early->GetRelativePosition(), 0.2);
  ASSERT_EQ(e->DataPointCount(), 3);
  EXPECT_EQ(e->DataPoint(0), early);
  EXPECT_EQ(e->DataPoint(1), late);
  EXPECT_EQ(e->DataPoint(2), twin);
  EXPECT_EQ(late->GetElement(), e);
  // Attaching again changes nothing.
  e->AttachDataPoint(late);
  EXPECT_EQ(e->DataPointCount(), 3);
}

TEST_F(CurviGeometry, DataPointsFollowAChangeOfShapeAtTheirRelativePositions) {
  CurviElement_c* e = keep(straight({0, 0}, {100, 0}));
  CU_c* cu = point(e, 2, {25, 0});
  e->SetGeometry({0, 0}, {50, 25}, {100, 0}, kX);
  // Called after the new shape is set, because the positions are computed from the stored
  // fractions on the current curve.
  e->RepositionDataPoints();
  EXPECT_EQ(cu->GetRelativePosition(), 0.25);
  const double length = e->ArcLengthTo(e->m_end, 0.01);
  // The fraction 0.25 is measured along the curve, not along the chord, so a quarter of the new
  // length lies before the point.
  EXPECT_NEAR(e->ArcLengthTo(cu->GetPosition(), 0.01), 0.25 * length, 0.01 * length);
  P nearest;
  EXPECT_TRUE(e->IsNear(cu->GetPosition(), nearest, 0.1));
}

TEST_F(CurviGeometry, QDrainPointsShareTheStringsTotalDischargeOfTheirLayer) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {100, 100}});
  auto* first = static_cast<CUQDrain_c*>(point(s->Element(0), 5, {50, 0}));
  auto* other = static_cast<CUQDrain_c*>(point(s->Element(1), 5, {100, 50}, 2));
  EXPECT_EQ(s->GetTotalDischarge(1), 10.0);
  // Built by hand so that it has its own discharge before it is attached. Attaching passes this
  // value to the string's other qdrain points of the layer, also on other elements: the first one
  // goes from 10 to 150.
  auto* second = static_cast<CUQDrain_c*>(CU_c::Create(5));
  second->m_totalDischarge = 150.0;
  second->m_position = {100, 20};
  s->Element(1)->AttachDataPoint(second);
  EXPECT_EQ(s->GetTotalDischarge(1), 150.0);
  EXPECT_EQ(first->m_totalDischarge, 150.0);
  EXPECT_EQ(other->m_totalDischarge, 10.0);  // layer 2 keeps its own
  EXPECT_EQ(s->GetTotalDischarge(2), 10.0);
  // Only a qdrain string takes a total discharge.
  s->SetTotalDischarge(7.0, 3);
  EXPECT_EQ(s->GetTotalDischarge(3), 0.0);
}

TEST_F(CurviGeometry, TypeOfALayerIsItsFirstDataPoints) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  point(s->Element(1), 6, {150, 0}, 2);
  point(s->Element(1), 9, {120, 0}, 3);
  point(s->Element(0), 9, {50, 0}, 3);
  EXPECT_EQ(s->GetType(1), 0);
  EXPECT_STREQ(s->GetTypeKeyword(1), "none");
  EXPECT_STREQ(s->GetTypeKeyword(2), "head");
  EXPECT_STREQ(s->GetTypeKeyword(3), "resistance");
  EXPECT_EQ(s->CountDataPoints(), 3);
  EXPECT_EQ(s->CountDataPointsOfType(9, 3), 2);
  // An element answers for its own points only: layer 2 has a type for the string, but the point
  // that gives it is on the other element.
  EXPECT_EQ(s->Element(0)->TypeInLayer(2), 0);
  EXPECT_EQ(s->GetNumNodes(), 3);
  // The index is the type number, with 0 for a layer without data points. The loop gives each type
  // a new string, so no earlier point can decide the type of the layer.
  const char* keywords[] = {"none", "leaky", "impermeable", "crack", "drain", "qdrain", "head",
                            "given", "ldischarge", "resistance", "mresistance"};
  for (int type = 1; type <= 10; ++type) {
    CurviString_c* t = polyline({{0, 0}, {10, 0}});
    point(t->Element(0), type, {5, 0}, 4);
    EXPECT_STREQ(t->GetTypeKeyword(4), keywords[type]) << type;
  }
}

// ---- selection, pick list, destruction ------------------------------------------------------

TEST_F(CurviGeometry, SelectionOfAStringIsThatOfAllItsElements) {
  CurviString_c empty;
  // With no elements there is none unselected, so an empty string counts as selected.
  EXPECT_EQ(empty.IsSelected(), 1);
  CurviString_c* s = polyline({{0, 0}, {100, 0}, {200, 0}});
  CU_c* cu = point(s->Element(0), 4, {50, 0});
  EXPECT_EQ(s->IsSelected(), 0);
  s->Element(1)->m_selected = 1;
  s->ToggleSelected();  // not all selected: all become selected
  EXPECT_EQ(s->IsSelected(), 1);
  // Set by hand, so that the next toggle has a selected data point to clear together with the
  // elements.
  cu->m_selected = 1;
  s->ToggleSelected();
  EXPECT_EQ(s->Element(0)->IsSelected(), 0);
  EXPECT_EQ(s->Element(1)->IsSelected(), 0);
  EXPECT_EQ(cu->IsSelected(), 0);
}

TEST_F(CurviGeometry, PickingAStringPicksItsElementsAndDataPoints) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  CU_c* cu = point(s->Element(0), 1, {50, 0});
  s->AddToPickList();
  EXPECT_TRUE(s->IsPicked());
  EXPECT_TRUE(s->Element(0)->IsPicked());
  EXPECT_TRUE(cu->IsPicked());
  s->RemoveFromPickList();
  // Removing the string also removes its element and data point, or the list would not be empty.
  EXPECT_EQ(store_.PickList().Count(), 0);
  // A data point brings its string along.
  cu->AddToPickList();
  EXPECT_TRUE(s->IsPicked());
  // Works in the other direction as well: the string that came along with the data point leaves
  // with it.
  cu->RemoveFromPickList();
  EXPECT_EQ(store_.PickList().Count(), 0);
}

TEST_F(CurviGeometry, DestroyingAStringLeavesThePickListAndMarksTheFamily) {
  // Made with new and not through polyline(), because the test destroys the string itself.
  auto* s = new CurviString_c;
  s->AddElement(straight({0, 0}, {100, 0}));
  CU_c* cu = point(s->Element(0), 6, {50, 0});
  s->AddToPickList();
  cu->m_selected = 1;
  // Cleared right before the deletion, so the mark found afterwards can only come from the
  // destruction.
  values_.ClearChanged(6);
  delete s;
  EXPECT_EQ(store_.PickList().Count(), 0);
  EXPECT_TRUE(values_.IsChanged(6));
  // A single data point destroyed by itself.
  CurviString_c* t = polyline({{0, 0}, {100, 0}});
  CU_c* lone = point(t->Element(0), 6, {30, 0});
  lone->AddToPickList();
  values_.ClearChanged(6);
  // The point is taken out of its element first; the element lives on and would otherwise keep a
  // pointer to a destroyed point.
  t->Element(0)->m_dataPoints.RemoveAt(0);
  delete lone;
  EXPECT_FALSE(store_.IsInPickList(lone));
  EXPECT_TRUE(values_.IsChanged(6));
}

TEST_F(CurviGeometry, ClearedElementIsANewOneOfNoString) {
  // Both values differ from the 6 and 2.0 expected after Clear(), which shows that a cleared
  // element gets fixed values while a new one takes these shared ones.
  values_.m_curviDof = 3;
  values_.m_curviOverspec = 1.5;
  CurviString_c* s = polyline({{0, 0}, {100, 0}});
  EXPECT_EQ(s->Element(0)->m_dof, 3) << "a new element takes the shared defaults";
  EXPECT_EQ(s->Element(0)->m_overspec, 1.5);
  CurviElement_c* e = s->Element(0);
  e->m_selected = 1;
  e->m_shown = 0;
  e->Clear();
  EXPECT_EQ(e->m_pointsPlaced, 1);
  EXPECT_EQ(e->m_drawable, 0);
  EXPECT_EQ(e->m_shown, 1);
  EXPECT_EQ(e->m_selected, 0);
  EXPECT_EQ(e->m_string, nullptr);
  EXPECT_EQ(e->m_dof, 6);
  EXPECT_EQ(e->m_overspec, 2.0);
  // Clear() has cut the element's link to its string, but the string's array still holds the
  // pointer. Emptying the array first keeps the string from reaching the element deleted next.
  s->m_elements.Clear();
  delete e;
}

// ---- key dialog ----------------------------------------------------------------------------

using CurviKeyDialog = CurviDialogTest;

TEST_F(CurviKeyDialog, OkStoresTheTypedKeyUpperCasedAndLeavesThePickList) {
  CurviString_c* s = polyline({{0, 0}, {100, 0}}, "");
  // Both change marks are cleared, so that the mark checked at the end comes from the dialog.
  s->m_modified = 0;
  values_.ClearChanged(6);
  DialogManager::SetupStandardModalDialog(s);
  frame();
  EXPECT_TRUE(s->IsPicked());
  // The first frame opens the dialog and picks the string; the window is looked up after one more.
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName("String Key");
  ASSERT_NE(w, nullptr);
  // A click into the key field, the dialog's first item.
  ImGuiIO& io = ImGui::GetIO();
  // Slightly inside the left edge and half a line below the start of the window's contents, which
  // is the middle of the first item's height.
  io.MousePos = ImVec2(w->DC.CursorStartPos.x + 4.0f,
                       w->DC.CursorStartPos.y + 0.5f * ImGui::GetFrameHeight());
  frame();
  // Press and release need a frame each, because ImGui finds a click by comparing the button with
  // its state in the previous frame.
  io.MouseDown[0] = true;
  frame();
  io.MouseDown[0] = false;
  frame();
  // The characters are only queued here; the frames that follow hand them to the active field, so
  // the click has to come first.
  io.AddInputCharactersUTF8("canal_7");
  frame();
  frame();
  press("String Key", "OK");
  EXPECT_STREQ(s->GetKey(), "CANAL_7");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(store_.PickList().Count(), 0);
  EXPECT_TRUE(values_.IsChanged(6));
}

}  // namespace
