// The aquitard tools, their option panel and the points' dialogs with the real core; the windows
// are drawn by the GUI toolkit without a back end and their items pressed by their identifiers.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/aquitard/AquitardTools.h"
#include "gui/varel/Varel.h"
#include "support/headless_toolkit.h"
#include "tests/gui/aquitard/aquitard_fixture.h"

using namespace aem;

namespace {

class AquitardToolTest : public AquitardFixture {
 protected:
  void SetUp() override {
    AquitardFixture::SetUp();
    ui_.emplace();
    startCore();
    a_ = add(square(0, 0, 100), "A");
    pushPolygons();
  }
  void TearDown() override {
    ui_.reset();
    // Before the points and polygons: an element leaves its polygon when it is destroyed.
    for (ML_c* element : varels_) {
      store_.All(ArrayContainer_c::KindOfType(element->GetTypeId())).Remove(element);
      delete element;
    }
    AquitardFixture::TearDown();
  }

  AT_c* last(Kind kind) {
    const ListRef all = store_.All(kind);
    return all.Count() > 0 ? static_cast<AT_c*>(all[all.Count() - 1]) : nullptr;
  }
  // An area element on polygon A that uses the aquitard data (leaky: in bed `layer`), in the
  // store. The re-check of the defaults keeps it in the store's pick list while the points it
  // needs are missing and takes it out once they are there.
  template <class T>
  T* varel(int layer, int top, P at) {
    auto* element = new T;
    element->m_layer = layer;
    element->m_boundary = top;
    element->m_position = at;
    element->m_useAquitardData = 1;
    EXPECT_EQ(store_.AddToKind(element), 1);
    element->AttachToPolygon(a_);
    varels_.push_back(element);
    return element;
  }

  // The top dialog and the tool's panel.
  static auto drawing(Tool_c* panel) {
    return [panel] {
      DialogManager::ShowTopDialog();
      if (panel != nullptr && panel->m_optionPanelOpen) panel->OptionPanel();
    };
  }
  void frame(Tool_c* panel = nullptr) { toolkitFrame(drawing(panel)); }
  void press(const char* window, const char* item, Tool_c* panel = nullptr) {
    ASSERT_TRUE(pressToolkitItem(window, item, drawing(panel))) << window;
  }

  Toolkit_c kit_{"Input"};
  Polygon_c* a_ = nullptr;
  std::vector<ML_c*> varels_;
  std::optional<HeadlessToolkit> ui_;
};

}  // namespace

TEST_F(AquitardToolTest, HeadPointTakesTheCurrentBoundaryTheDefaultsAndOpensItsDialog) {
  AddATTool_c tool(&kit_);
  EXPECT_EQ(tool.m_tooltip,
            "Add an aquitard (ATARD/AT) data point to a polygon\n - The data point may be outside "
            "the polygon\n - Right-click when active for dialog");
  EXPECT_EQ(tool.Kind(), AddATTool_c::kHead);
  EXPECT_TRUE(tool.GainCurToolFocus());
  EXPECT_TRUE(tool.m_optionPanelOpen);
  aquitardDefaults().head = 33.5f;
  aquitardDefaults().delta = 0.25f;
  values_.PutBoundary(2);  // the bottom of layer 1
  // Surface leakage on A: the bottom element lacks only a head point there and was flagged by
  // an earlier check; the top one lacks both points.
  place(kRes, a_, 1, 0, {20, 20});
  MLRes_c* bottom = varel<MLRes_c>(1, 0, {50, 50});
  MLRes_c* top = varel<MLRes_c>(1, 1, {50, 50});
  store_.AddToPickList(bottom);
  ASSERT_TRUE(tool.MouseDown(40, 60));
  AT_c* point = last(kHead);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->m_boundary, 0);
  EXPECT_EQ(point->GetLayer(), 1);
  EXPECT_EQ(point->GetPolygon(), a_);
  EXPECT_EQ(point->GetPosition(), P(40, 60));
  EXPECT_DOUBLE_EQ(static_cast<ATHead_c*>(point)->m_head, 33.5);
  EXPECT_DOUBLE_EQ(point->m_delta, 0.25);
  EXPECT_EQ(point->GetLabel(), "#1");
  EXPECT_EQ(store_.AquitardCounter(), 1);
  EXPECT_TRUE(store_.Visible(kHead).Contains(point));
  EXPECT_EQ(DialogManager::TopDialog(), point);
  EXPECT_FALSE(bottom->IsPicked()) << "right now";
  EXPECT_TRUE(top->IsPicked()) << "still wrong";
  EXPECT_EQ(messages(), std::vector<std::string>{}) << "the re-check is silent";
  EXPECT_EQ(a_->CountOwnedOfKindOn(kTypeHeadAT, 1, 0), 1);

  // Shown in the bottom boundary's view only.
  store_.BuildVisibleLists();
  EXPECT_TRUE(store_.Visible(kHead).Contains(point));
  values_.PutBoundary(1);
  store_.BuildVisibleLists();
  EXPECT_FALSE(store_.Visible(kHead).Contains(point));

  // A resistance point keeps the boundary it was made on; the counter numbers every kind.
  tool.SetKind(AddATTool_c::kResistance);
  ASSERT_TRUE(tool.MouseDown(60, 60));
  EXPECT_EQ(last(kRes)->m_boundary, 1);
  EXPECT_EQ(last(kRes)->GetLabel(), "#2");
}

// The leaky kind lies in the bed at the current boundary; there is none above layer 1.
TEST_F(AquitardToolTest, LeakyPointGoesIntoTheBedAtTheCurrentBoundary) {
  AddATTool_c tool(&kit_);
  tool.SetKind(AddATTool_c::kLeaky);
  MLLeaky_c* bed1 = varel<MLLeaky_c>(1, 1, {50, 50});
  MLLeaky_c* bed2 = varel<MLLeaky_c>(2, 2, {50, 50});
  ASSERT_TRUE(tool.MouseDown(50, 50));
  EXPECT_EQ(store_.All(kLeaky).Count(), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"Resistivity points for leaky elements cannot be "
                                                 "added to the current aquifer boundary."});
  EXPECT_TRUE(bed1->IsPicked()) << "the closing checks still run";
  EXPECT_TRUE(bed2->IsPicked());
  EXPECT_EQ(store_.AquitardCounter(), 0);

  const struct {
    int layer, boundary, bed;
  } cases[] = {{1, 2, 1}, {2, 2, 1}, {2, 3, 2}};
  for (const auto& c : cases) {
    values_.PutILayer(c.layer);
    values_.PutBoundary(c.boundary);
    ASSERT_TRUE(tool.MouseDown(50, 50));
    AT_c* point = last(kLeaky);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetLayer(), c.bed) << c.layer << "/" << c.boundary;
    EXPECT_EQ(point->m_layer, c.bed);
    EXPECT_EQ(point->GetSeparatingBed(), 0);
    EXPECT_EQ(point->IsVisible(c.layer, c.boundary == c.layer ? 1 : 0), 1);
    EXPECT_FALSE(bed1->IsPicked()) << "served from the first point on";
    EXPECT_EQ(bed2->IsPicked(), c.bed < 2) << c.layer << "/" << c.boundary;
  }
}

TEST_F(AquitardToolTest, RefusedAdditionsUseNoNumber) {
  AddATTool_c tool(&kit_);
  MLLeaky_c* wrong = varel<MLLeaky_c>(1, 1, {50, 50});
  add(square(500, 500, 10), "AREL");
  EXPECT_FALSE(tool.MouseDown(505, 505));
  EXPECT_EQ(messages(),
            std::vector<std::string>{"AREL polygons may not contain aquitard (AT) points."});
  EXPECT_FALSE(wrong->IsPicked()) << "no check ran";

  // Far from every polygon: the store says why, nothing is added, the checks run.
  app().messages.clear();
  EXPECT_TRUE(tool.MouseDown(300, 300));
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_TRUE(wrong->IsPicked()) << "the checks ran";

  // The core's 1000 points.
  for (int i = 0; i < 1000; ++i) place(kRes, nullptr, 2, 1, {0, 0});
  app().messages.clear();
  EXPECT_FALSE(tool.MouseDown(50, 50));
  EXPECT_EQ(messages(),
            std::vector<std::string>{"The maximum number of Aquitard elements is 1000."});
  EXPECT_EQ(store_.All(kHead).Count(), 0);
  EXPECT_EQ(store_.AquitardCounter(), 0);
}

TEST_F(AquitardToolTest, RightClickTogglesAPointElseThePolygon) {
  AT_c* head = place(kHead, a_, 1, 1, {50, 50});
  AT_c* table = place(kMRes, a_, 1, 1, {80, 50});
  store_.BuildVisibleLists();
  AddATTool_c add(&kit_);
  MoveATTool_c move(&kit_);
  EXPECT_TRUE(add.RightMouseDown(52, 50));
  EXPECT_EQ(head->IsSelected(), 1);
  EXPECT_TRUE(store_.Selected(kHead).Contains(head));
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_TRUE(move.RightMouseDown(52, 50));
  EXPECT_EQ(head->IsSelected(), 0);
  EXPECT_EQ(store_.Selected(kHead).Count(), 0);
  EXPECT_TRUE(move.RightMouseDown(80, 52));
  EXPECT_EQ(table->IsSelected(), 1);
  EXPECT_EQ(a_->IsSelected(), 0);
  EXPECT_TRUE(add.RightMouseDown(20, 20));
  EXPECT_EQ(a_->IsSelected(), 1);
}

TEST_F(AquitardToolTest, DragMovesThePointAndReleasingForgetsIt) {
  AT_c* point = place(kLeaky, a_, 1, 0, {50, 50});
  values_.PutBoundary(2);
  store_.BuildVisibleLists();
  point->SetModified(0);
  values_.ClearChanged(5);
  MoveATTool_c tool(&kit_);
  EXPECT_EQ(tool.m_tooltip, "Move an aquitard (ATARD/AT) data point");
  EXPECT_TRUE(tool.GainCurToolFocus());

  // Nothing under the button: nothing moves, releasing clears the state.
  ASSERT_TRUE(tool.MouseDown(300, 300));
  EXPECT_EQ(tool.DraggedPoint(), nullptr);
  tool.MouseMoved(60, 60, true);
  EXPECT_EQ(point->GetPosition(), P(50, 50));
  tool.MouseUp(60, 60);
  EXPECT_FALSE(values_.IsChanged(5));

  ASSERT_TRUE(tool.MouseDown(53, 50));
  ASSERT_EQ(tool.DraggedPoint(), point);
  EXPECT_TRUE(point->IsPicked());
  tool.MouseMoved(60, 40, true);
  EXPECT_EQ(point->GetPosition(), P(60, 40));
  EXPECT_FALSE(values_.IsChanged(5)) << "reported when released";
  tool.MouseUp(150, 40);  // outside the polygon: the point may lie there
  EXPECT_EQ(point->GetPosition(), P(150, 40));
  EXPECT_FALSE(point->IsPicked());
  EXPECT_FALSE(a_->IsPicked());
  EXPECT_EQ(tool.DraggedPoint(), nullptr);
  EXPECT_TRUE(values_.IsChanged(5));
  tool.MouseMoved(10, 10, true);
  EXPECT_EQ(point->GetPosition(), P(150, 40));
}

TEST_F(AquitardToolTest, OptionPanelChoosesTheKind) {
  AddATTool_c tool(&kit_);
  tool.GainCurToolFocus();
  press("Add Aquitard Elements", "Add Resistance Data Point Layer Leakage", &tool);
  EXPECT_EQ(tool.Kind(), AddATTool_c::kLeaky);
  press("Add Aquitard Elements", "Add Resistance Data Point for Surface Leakage", &tool);
  EXPECT_EQ(tool.Kind(), AddATTool_c::kResistance);
  press("Add Aquitard Elements", "Close", &tool);
  EXPECT_FALSE(tool.m_optionPanelOpen);
}

// OK puts the point at its edited position; a value equal at 5 digits to the float the dialog
// shows keeps its own digits.
TEST_F(AquitardToolTest, DialogOKMovesThePointAndKeepsValuesEqualAtFiveDigits) {
  auto* point = static_cast<ATRes_c*>(place(kRes, a_, 1, 1, {50, 50}, 1000.00001));
  point->m_delta = 0.1234567;
  point->SetLabel("r");
  point->SetModified(0);
  values_.ClearChanged(5);
  point->OpenPropertiesDialog();
  frame();
  EXPECT_TRUE(toolkitWindowShown("Surface Resistance Aquitard"));
  EXPECT_TRUE(point->IsPicked());
  point->m_position = {70, 20};  // as the coordinate inputs edit it
  press("Surface Resistance Aquitard", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_FALSE(point->IsPicked());
  EXPECT_EQ(point->GetPosition(), P(70, 20));
  EXPECT_EQ(point->IsMoved(), 1);
  EXPECT_DOUBLE_EQ(point->m_resistance, 1000.00001);
  EXPECT_DOUBLE_EQ(point->m_delta, 0.1234567);
  EXPECT_EQ(point->GetLabel(), "r");
  EXPECT_TRUE(values_.IsChanged(5));

  // The leaky kind's dialog names its bed.
  AT_c* leaky = place(kLeaky, a_, 2, 0, {30, 30});
  leaky->OpenPropertiesDialog();
  frame();
  frame();
  EXPECT_TRUE(toolkitWindowShown("Layer Leakage Aquitard"));
  press("Layer Leakage Aquitard", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
}
