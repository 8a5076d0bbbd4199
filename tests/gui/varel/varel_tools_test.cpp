// The tools "+VA" and "VA" with the real core: adding each kind where the user clicks, the
// aquitard-data option, area elements at their polygon's centre, refusals, selection with the
// right button, dragging inside the polygon and the option panel drawn by the GUI toolkit
// without a back end.
#include <imgui.h>
#include <imgui_internal.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gui/dialogs/DialogManager.h"
#include "gui/varel/VarelTools.h"
#include "gui/testhooks.h"
#include "support/headless_toolkit.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;

namespace {

constexpr char kNoSurfaceData[] =
    "No Aquitard (AT) data points for surface leakage have been added to this polygon.\n\nThe "
    "'Use Aquitard Data' option has been disabled.";
constexpr char kNoLayerData[] =
    "No Aquitard (AT) Resistivity data points for layer leakage (L-Resistivity) have been added "
    "to this polygon.\n\nThe 'Use Aquitard Data' option has been disabled.";
// The tool has its own wording for area elements, different from the text CheckAquitardDefaults
// gives.
constexpr char kArelNoData[] =
    "AREL polygons may not use Aquitard (AT) values.\n\nThe 'Use Aquitard Data' option has been "
    "disabled for this element.";
constexpr char kNoLeaky[] = "Leaky elements cannot be added to the current aquifer boundary.";

// Starts the core with one polygon A and both tools on one toolkit. The tools are driven by
// calling their mouse methods directly, and results are read from the store, the message list and
// the dialog manager.
class VarelToolTest : public VarelTest {
 protected:
  void SetUp() override {
    VarelTest::SetUp();
    startCore();
    a_ = add(square(0, 0, 100), "A");
    // These options are static and outlive a test. Some tests turn them off, so they are turned on
    // again here to keep the tests independent of their order.
    AddMLTool_c::s_useSurfaceAquitardData = true;
    AddMLTool_c::s_useLayerAquitardData = true;
  }
  // An open dialog is the element itself, so the dialogs are cleared before the base class takes
  // down what it set up.
  void TearDown() override {
    clearDialogsForTest();
    VarelTest::TearDown();
  }

  // The element added most recently, as the new one goes to the end of the list. Null when the
  // list is empty or its last entry is not a T.
  template <class T>
  T* last(Kind kind) {
    const ListRef all = store_.All(kind);
    return all.Count() > 0 ? dynamic_cast<T*>(all[all.Count() - 1]) : nullptr;
  }
  // Gives the core n layers through a small command file. The stream is a temporary that closes at
  // the end of its statement, so the text is on disk before the core reads it.
  void layers(int n) {
    std::ofstream("layers.dat") << "aqui\nlaye " << n << "\nretu\nswitch\n  end\n";
    console_.LoadFileIntoORVIK("layers.dat");
  }

  // Declared ahead of the tools, which take its address, and therefore destroyed after them.
  Toolkit_c kit_{"Input"};
  AddMLTool_c add_{&kit_};
  MoveMLTool_c move_{&kit_};
  Polygon_c* a_ = nullptr;
};

}  // namespace

TEST_F(VarelToolTest, AddsEachKindWithTheDefaultsAndOpensItsDialog) {
  EXPECT_STREQ(add_.Label(), "+VA");
  EXPECT_EQ(add_.Tooltip(),
            "Add an variable strength area element (VAREL)\nto a polygon\n - Right-click when "
            "active for dialog");
  EXPECT_EQ(add_.KindToAdd(), AddMLTool_c::kResistance);
  ASSERT_TRUE(add_.MouseDown(40, 60));
  auto* res = last<MLRes_c>(Kind::kResistanceVA);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->GetPolygon(), a_);
  EXPECT_EQ(res->m_position, P(40, 60));
  EXPECT_EQ(res->m_layer, 1);
  EXPECT_EQ(res->m_boundary, 1);
  EXPECT_STREQ(res->LabelText(), "[#1]");
  EXPECT_EQ(std::vector<double>({res->m_thickness, res->m_resistance, res->m_head}),
            std::vector<double>({5, 1000, 20}));
  EXPECT_EQ(res->m_useAquitardData, 0) << "the polygon has no aquitard data";
  // The missing data does not stop the element from being added; it only turns the option off for
  // this element and says so once.
  EXPECT_EQ(messages(), std::vector<std::string>{kNoSurfaceData});
  EXPECT_TRUE(store_.IsInPickList(res)) << "kept from the core until its dialog closes";
  EXPECT_TRUE(store_.Visible(Kind::kResistanceVA).Contains(res));
  EXPECT_EQ(DialogManager::TopDialog(), res);
  EXPECT_TRUE(values_.IsChanged(4));

  add_.SetKindToAdd(AddMLTool_c::kGiven);
  ASSERT_TRUE(add_.MouseDown(50, 50));
  auto* given = last<MLGiven_c>(Kind::kGivenVA);
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->m_strength, 0.001);
  EXPECT_STREQ(given->LabelText(), "[#2]");
  EXPECT_STREQ(given->GetDisplayName(), "Given Const VA");
  EXPECT_EQ(messages().size(), 1u) << "given elements take no aquitard data";

  // A leaky element lies in the separating bed of the boundary: none above layer 1.
  add_.SetKindToAdd(AddMLTool_c::kLeaky);
  app().messages.clear();
  // The current boundary is 1, the top of the first layer, and no bed lies there.
  EXPECT_FALSE(add_.MouseDown(30, 30));
  EXPECT_EQ(messages(), std::vector<std::string>{kNoLeaky});
  EXPECT_EQ(store_.All(Kind::kLeakyVA).Count(), 0);
  layers(2);
  // Boundary 2 is the bottom of layer 1, so the element goes into bed 1. The second layer was
  // needed for a bed to exist there.
  values_.PutBoundary(2);
  app().messages.clear();
  ASSERT_TRUE(add_.MouseDown(30, 30));
  auto* bed = last<MLLeaky_c>(Kind::kLeakyVA);
  ASSERT_NE(bed, nullptr);
  EXPECT_EQ(bed->GetLayer(), 1);
  EXPECT_EQ(bed->m_boundary, 1);
  EXPECT_EQ(bed->m_porosity, 0.3);
  EXPECT_EQ(bed->m_resistance, 1000);
  // Number 3 follows directly on 2, so the refused click above used up no number.
  EXPECT_STREQ(bed->LabelText(), "[#3]");
  EXPECT_EQ(messages(), std::vector<std::string>{kNoLayerData});

  // Numbers continue after what the last import brought.
  store_.NextAreaElementNumber() = 40;
  add_.SetKindToAdd(AddMLTool_c::kResistance);
  ASSERT_TRUE(add_.MouseDown(20, 20));
  EXPECT_STREQ(last<MLRes_c>(Kind::kResistanceVA)->LabelText(), "[#41]");
}

TEST_F(VarelToolTest, NoLeakyElementBelowTheLastLayerOfTheProgram) {
  layers(6);
  values_.PutILayer(6);
  // Boundary 7 is the bottom of layer 6, the last one, with no bed beneath it. Boundary 6 lies
  // between layers 5 and 6 and gives bed 5, although the current layer is still 6.
  values_.PutBoundary(7);
  add_.SetKindToAdd(AddMLTool_c::kLeaky);
  EXPECT_FALSE(add_.MouseDown(30, 30));
  EXPECT_EQ(messages(), std::vector<std::string>{kNoLeaky});
  values_.PutBoundary(6);
  EXPECT_TRUE(add_.MouseDown(30, 30));
  EXPECT_EQ(last<MLLeaky_c>(Kind::kLeakyVA)->GetLayer(), 5);
}

TEST_F(VarelToolTest, TheAquitardOptionFollowsTheDataOfThePolygon) {
  aquitard(a_, "Resistance AT", 1, 1);
  aquitard(a_, "Head AT", 1, 1);
  ASSERT_TRUE(add_.MouseDown(40, 60));
  EXPECT_EQ(last<MLRes_c>(Kind::kResistanceVA)->m_useAquitardData, 1);
  EXPECT_TRUE(messages().empty());
  // With the option off, the tool does not ask for the data even though the polygon has it, and
  // gives no message.
  AddMLTool_c::s_useSurfaceAquitardData = false;
  ASSERT_TRUE(add_.MouseDown(40, 70));
  EXPECT_EQ(last<MLRes_c>(Kind::kResistanceVA)->m_useAquitardData, 0);
  EXPECT_TRUE(messages().empty());
  // Neither element fails: the first finds both kinds of points and the second does not use them.
  EXPECT_EQ(store_.CheckVarelAquitardDefaults(0), 0);
}

TEST_F(VarelToolTest, AnAreaElementSitsAtItsPolygonsCentreAndTakesNoAquitardData) {
  Polygon_c* arel = add(square(400, 0, 10), "AREL");
  ASSERT_TRUE(add_.MouseDown(402, 8));
  auto* res = last<MLRes_c>(Kind::kResistanceVA);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->GetPolygon(), arel);
  // The click was at (402, 8), but the element goes to the centre of the square from 400 to 410.
  // The centre is computed, hence the small tolerance.
  EXPECT_NEAR(res->m_position.real(), 405, 1e-4);
  EXPECT_NEAR(res->m_position.imag(), 5, 1e-4);
  EXPECT_EQ(res->m_useAquitardData, 0);
  EXPECT_EQ(messages(), std::vector<std::string>{kArelNoData});
  EXPECT_EQ(store_.CountArels(), 1);

  // A second element in the same polygon is refused by the polygon lookup; nothing is added.
  ASSERT_TRUE(add_.MouseDown(404, 4));
  EXPECT_EQ(store_.All(Kind::kResistanceVA).Count(), 1);
  // A click outside every polygon adds nothing.
  EXPECT_TRUE(add_.MouseDown(-50, -50));
  EXPECT_EQ(store_.All(Kind::kResistanceVA).Count(), 1);
  // Still 1 after the two clicks that added nothing, though both were answered with true.
  EXPECT_EQ(store_.NextAreaElementNumber(), 1);
}

TEST_F(VarelToolTest, ALimitRefusalAddsNothing) {
  MLGiven_c filler;
  const ListRef phreatic = store_.All(Kind::kPhreaticVA);
  // The limit covers all kinds together: the phreatic list is filled with one and the same
  // pointer, and a resistance element is then refused.
  for (int i = 0; i < 4001; ++i) phreatic.Append(&filler);
  EXPECT_FALSE(add_.MouseDown(40, 60));
  EXPECT_EQ(messages(), std::vector<std::string>{"The maximum number of varels is 4001."});
  EXPECT_EQ(store_.All(Kind::kResistanceVA).Count(), 0);
  // The slot itself is checked too, so that no pointer to a discarded element stays behind an
  // apparently empty list.
  EXPECT_EQ(store_.All(Kind::kResistanceVA).slot[0], nullptr);
  EXPECT_EQ(store_.NextAreaElementNumber(), 0);
  EXPECT_EQ(a_->AttachedCount(), 0);
  // The filler is a local variable, so its pointers are removed before the test ends and the store
  // is taken down.
  for (int i = 0; i < 4001; ++i) phreatic.slot[i] = nullptr;
  phreatic.Clear();
}

TEST_F(VarelToolTest, RightButtonSelectsAnElementElseThePolygon) {
  auto* res = place<MLRes_c>(a_, 1, 1, {20, 20});
  auto* given = place<MLGiven_c>(a_, 1, 1, {22, 22});
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 1, 1, {80, 80});
  store_.BuildVisibleLists();
  // The resistance list comes first.
  EXPECT_TRUE(add_.RightMouseDown(21, 21));
  // The click at (21, 21) is equally far from both elements, so the order of the lists decides.
  EXPECT_EQ(res->IsSelected(), 1);
  EXPECT_EQ(given->IsSelected(), 0);
  // The add tool leaves phreatic-storage elements out: the polygon is picked instead.
  EXPECT_TRUE(add_.RightMouseDown(80, 80));
  EXPECT_EQ(phreatic->IsSelected(), 0);
  EXPECT_EQ(a_->IsSelected(), 1);
  EXPECT_TRUE(move_.RightMouseDown(80, 80));
  EXPECT_EQ(phreatic->IsSelected(), 1);
  EXPECT_TRUE(store_.Selected(Kind::kPhreaticVA).Contains(phreatic));
  EXPECT_TRUE(move_.RightMouseDown(21, 21));
  // The resistance element was still selected from the first click, and a second right click on it
  // switches the selection off.
  EXPECT_EQ(res->IsSelected(), 0);
}

TEST_F(VarelToolTest, DraggingKeepsTheElementInsideItsPolygon) {
  EXPECT_STREQ(move_.Label(), "VA");
  EXPECT_EQ(move_.Tooltip(), "Move a variable strength area element (VAREL)");
  auto* res = place<MLRes_c>(a_, 1, 1, {20, 20});
  store_.BuildVisibleLists();
  // The family mark is cleared as well, so that its return after the release can be put down to
  // the drag.
  res->m_modified = 0;
  values_.ClearChanged(4);
  EXPECT_FALSE(move_.MouseMoved(30, 30, true)) << "no button down";

  ASSERT_TRUE(move_.GainCurToolFocus());
  ASSERT_TRUE(move_.MouseDown(22, 18));
  EXPECT_EQ(move_.Grabbed(), res);
  // While it is held the element is in the pick list and so kept from the core; the release takes
  // it out and marks the family as changed.
  EXPECT_TRUE(store_.IsInPickList(res));
  EXPECT_TRUE(move_.MouseMoved(60, 60, true));
  // The element jumps to the mouse: the offset between the press at (22, 18) and its place at (20,
  // 20) is not kept.
  EXPECT_EQ(res->m_position, P(60, 60));
  EXPECT_TRUE(move_.MouseMoved(150, 60, true));
  EXPECT_EQ(res->m_position, P(60, 60)) << "outside: it stays at the last inside point";
  EXPECT_TRUE(move_.MouseUp(160, 70));
  EXPECT_EQ(res->m_position, P(60, 60)) << "released outside: it stays too";
  EXPECT_FALSE(store_.IsInPickList(res));
  EXPECT_TRUE(values_.IsChanged(4));
  EXPECT_EQ(move_.ButtonDown(), 0);

  // A press on nothing holds nothing; the release still runs the check.
  ASSERT_TRUE(move_.MouseDown(90, 5));
  EXPECT_EQ(move_.Grabbed(), nullptr);
  EXPECT_TRUE(move_.MouseMoved(91, 6, true));
  EXPECT_TRUE(move_.MouseUp(91, 6));
  EXPECT_EQ(res->m_position, P(60, 60));
}

TEST_F(VarelToolTest, DraggedOffItsAquitardDataAnElementIsPickedAfterTheRelease) {
  // This polygon lies inside A and covers 10 to 30 both ways. The element belongs to A but finds
  // its data here, because the check goes by the polygons that hold its position.
  Polygon_c* data = add(square(10, 10, 20), "DATA");
  aquitard(data, "Resistance AT", 1, 1);
  aquitard(data, "Head AT", 1, 1);
  auto* res = place<MLRes_c>(a_, 1, 1, {20, 20});
  res->SetUseAquitardData(1);
  store_.BuildVisibleLists();
  ASSERT_EQ(store_.CheckVarelAquitardDefaults(0), 0);
  ASSERT_TRUE(move_.MouseDown(20, 20));
  // (70, 70) is still inside A, so the move is allowed, but it is outside the polygon with the
  // data.
  move_.MouseMoved(70, 70, true);
  EXPECT_TRUE(move_.MouseUp(70, 70));
  // It stays picked, and so out of the core, because its data can no longer be found.
  EXPECT_TRUE(store_.IsInPickList(res));
  EXPECT_EQ(res->StateColour(9), 12);
  EXPECT_EQ(messages().size(), 1u);
  ASSERT_TRUE(move_.MouseDown(70, 70));
  // There is no move in between: the release itself puts the element at (15, 15), where the data
  // is found again and the pick is dropped.
  move_.MouseUp(15, 15);
  EXPECT_FALSE(store_.IsInPickList(res));
}

TEST_F(VarelToolTest, AnAreaElementRefusesToMoveOnce) {
  Polygon_c* arel = add(square(400, 0, 10), "AREL");
  auto* res = place<MLRes_c>(arel, 1, 1, {405, 5});
  store_.BuildVisibleLists();
  ASSERT_TRUE(move_.MouseDown(405, 5));
  EXPECT_FALSE(move_.MouseMoved(406, 6, true));
  EXPECT_EQ(messages(), std::vector<std::string>{"The control points of ARELs cannot be moved."});
  // The refusal also ends the hold, so the element does not stay in the pick list and out of the
  // core.
  EXPECT_FALSE(store_.IsInPickList(res));
  EXPECT_FALSE(move_.MouseMoved(407, 7, true)) << "the drag has ended";
  EXPECT_TRUE(move_.MouseUp(407, 7));
  EXPECT_EQ(res->m_position, P(405, 5));
  EXPECT_EQ(messages().size(), 1u);
  // A click without a drag leaves it at the centre too.
  ASSERT_TRUE(move_.MouseDown(406, 6));
  EXPECT_TRUE(move_.MouseUp(406, 6));
  EXPECT_EQ(res->m_position, P(405, 5));
}

TEST_F(VarelToolTest, OptionPanelChoosesTheKindAndTheAquitardOptions) {
  HeadlessToolkit ui;
  ASSERT_TRUE(kit_.SelectToolByLabel("+VA"));
  EXPECT_EQ(add_.IsActive(), 1);
  EXPECT_TRUE(add_.m_optionPanelOpen);
  // Draws the panel only while it is open, so the frames after "Close" run without it.
  const auto frame = [&] {
    ImGui::NewFrame();
    if (add_.m_optionPanelOpen) add_.OptionPanel();
    ImGui::Render();
  };
  // The first frames make sure the window exists before it is looked up. ActivateItem only queues
  // the activation, which takes effect when the item is drawn in the next frame.
  const auto press = [&](const char* item) {
    frame();
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName("Add VARELs");
    ASSERT_NE(w, nullptr);
    // The ID is made from the full label, so the text must match exactly, including the blank at
    // the end of the leaky entry below.
    ImGui::ActivateItem(w->GetID(item));
    frame();
    frame();
  };
  press("Add Given-Strength VARELs");
  EXPECT_EQ(add_.KindToAdd(), AddMLTool_c::kGiven);
  press("Add Layer-Leakage (Leaky) VARELs ");
  EXPECT_EQ(add_.KindToAdd(), AddMLTool_c::kLeaky);
  // Both options were turned on in SetUp, so one press of each box turns it off.
  press("Use Layer-Leakage Aquitard Data");
  EXPECT_FALSE(AddMLTool_c::s_useLayerAquitardData);
  press("Use Surface-Leakage Aquitard Data");
  EXPECT_FALSE(AddMLTool_c::s_useSurfaceAquitardData);
  press("Add Surface-Leakage (Resistance) VARELs");
  EXPECT_EQ(add_.KindToAdd(), AddMLTool_c::kResistance);
  press("Close");
  EXPECT_FALSE(add_.m_optionPanelOpen);
  kit_.DropCurrentTool();
  EXPECT_EQ(add_.IsActive(), 0);
}
