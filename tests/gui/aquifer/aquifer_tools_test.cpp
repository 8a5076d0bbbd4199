// The aquifer tools and dialogs with the real core; the dialogs are drawn by the GUI toolkit
// without a back end and their items pressed by their identifiers.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/aquifer/Aquifer.h"
#include "gui/aquifer/AquiferTools.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/bridge/External.h"
#include "gui/testhooks.h"
#include "support/headless_toolkit.h"
#include "tests/gui/aquifer/aquifer_fixture.h"

using namespace aem;

namespace {

class AquiferToolTest : public AquiferFixture {
 protected:
  void SetUp() override {
    AquiferFixture::SetUp();
    ui_.emplace();
  }
  void TearDown() override {
    ui_.reset();
    AquiferFixture::TearDown();
  }

  void twoLayersAndA() { a_ = twoLayersWithPolygonA(); }

  PolyAquifer_c* lastAquifer() {
    const int n = store_.GetNumPolyAquifers();
    return n > 0 ? static_cast<PolyAquifer_c*>(store_.PolyAquifers()[n - 1]) : nullptr;
  }

  void frame() {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    ShowPolyAquiferSettings();
    ImGui::Render();
  }
  // Presses the item of the window in the next frames.
  void press(const char* window, const char* item) {
    frame();  // an auto-sized window settles over two frames
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    ASSERT_NE(w, nullptr) << window;
    ImGui::ActivateItem(w->GetID(item));
    frame();
    frame();
  }
  static bool shown(const char* window) {
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    return w != nullptr && w->Active;
  }

  Toolkit_c kit_{"Input"};
  Polygon_c* a_ = nullptr;
  std::optional<HeadlessToolkit> ui_;
};

TEST_F(AquiferToolTest, AddInsideAPolygonTakesTheValuesInForceAndRefusesASecondOne) {
  twoLayersAndA();
  PolyAquifer_c* onLayer1 = store_.NewPolyAquifer();
  onLayer1->m_layer = 1;
  onLayer1->AttachToPolygon(a_);
  onLayer1->MoveTo({50, 50});
  onLayer1->m_conductivitySet = 1;
  onLayer1->m_conductivity = 25;
  values_.SetChanged(8);
  ASSERT_TRUE(store_.PutAquifers());

  AddPolyAQTool_c tool(&kit_);
  EXPECT_EQ(tool.m_tooltip,
            "Set Global Aquifer Properties (required) or\nAdd Polygon-Aquifer (Inhomogeneity) "
            "element");
  values_.PutILayer(2);
  ASSERT_TRUE(tool.MouseDown(40, 60));
  ASSERT_EQ(store_.GetNumPolyAquifers(), 2);
  PolyAquifer_c* added = lastAquifer();
  EXPECT_EQ(added->GetLayer(), 2);
  EXPECT_EQ(added->GetPolygon(), a_);
  EXPECT_EQ(added->GetPosition(), P(40, 60));
  EXPECT_EQ(added->CountSet(), 0);
  EXPECT_DOUBLE_EQ(added->m_conductivity, 4) << "layer 2's own value";
  EXPECT_DOUBLE_EQ(added->m_base, -30);
  EXPECT_EQ(DialogManager::TopDialog(), added);
  EXPECT_EQ(a_->CountOwnedOfKindOn(kTypeAquiferInhomogeneity, 2, 0), 1);

  // Inside a polygon nested in A on layer 1 (selected, so the click is not ambiguous): A's value.
  values_.PutILayer(1);
  Polygon_c* b = add(square(10, 10, 20), "B");
  store_.Selected(ArrayContainer_c::kPolygon).Append(b);
  b->ToggleSelected();
  ASSERT_TRUE(tool.MouseDown(20, 20));
  EXPECT_EQ(lastAquifer()->GetPolygon(), b);
  EXPECT_DOUBLE_EQ(lastAquifer()->m_conductivity, 25);
  b->ToggleSelected();
  store_.Selected(ArrayContainer_c::kPolygon).Clear();

  // A second one on the same layer and polygon, or one in an "AREL" polygon: refused.
  const int before = store_.GetNumPolyAquifers();
  EXPECT_FALSE(tool.MouseDown(70, 70));
  add(square(500, 500, 10), "AREL");
  EXPECT_FALSE(tool.MouseDown(505, 505));
  EXPECT_EQ(store_.GetNumPolyAquifers(), before);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "Only one AQ element may be added per polygon per layer",
                            "AREL polygons may not contain Polygon-Aquifer points."}));
  EXPECT_EQ(app().messages.back().title, "Information");
}

TEST_F(AquiferToolTest, AddOutsideEveryPolygonOpensTheLayersGlobalAquifer) {
  twoLayersAndA();
  AddPolyAQTool_c tool(&kit_);
  values_.PutILayer(2);
  ASSERT_TRUE(tool.MouseDown(300, 300));
  EXPECT_EQ(store_.GetNumPolyAquifers(), 0);
  EXPECT_EQ(DialogManager::TopDialog(), store_.GetInfAquifer(2));

  // A layer without one gets a new one.
  clearDialogsForTest();
  InfAquifer_c* second = store_.GetInfAquifer(2);
  for (int i = 0; i < store_.InfAquifers().Count(); ++i)
    if (store_.InfAquifers()[i] == second) store_.InfAquifers().RemoveAt(i);
  delete second;
  ASSERT_TRUE(tool.MouseDown(300, 300));
  InfAquifer_c* made = store_.GetInfAquifer(2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DialogManager::TopDialog(), made);
  EXPECT_EQ(store_.GetNumPolyAquifers(), 0);
}

// A click inside polygons none of which is taken alone (nested ones, an ordinary one over an AREL
// one) opens no global dialog: an error says how to choose (inside AREL polygons only, that they
// take none), and a polygon selected with the right button then takes the click.
TEST_F(AquiferToolTest, AmbiguousClickSaysHowToChooseAndTheSelectedPolygonTakesIt) {
  twoLayersAndA();
  Polygon_c* inner = add(square(10, 10, 20), "INNER");
  add(square(200, 0, 20), "AREL");
  add(square(210, 10, 20), "OVER");
  AddPolyAQTool_c tool(&kit_);
  values_.PutILayer(1);
  const std::string choose =
      "More than one polygon was found. Please select (highlight) a single polygon (click with "
      "the right mouse button).";
  for (const P at : {P(20, 20), P(215, 15)}) {
    app().messages.clear();
    EXPECT_FALSE(tool.MouseDown(static_cast<float>(at.real()), static_cast<float>(at.imag())))
        << at;
    EXPECT_EQ(DialogManager::TopDialog(), nullptr) << at << ": no global aquifer dialog";
    EXPECT_EQ(store_.GetNumPolyAquifers(), 0) << at;
    EXPECT_EQ(messages(), std::vector<std::string>{choose}) << at;
    EXPECT_EQ(app().messages.back().title, "Error");
  }
  // Inside AREL polygons only (two overlapping ones): the AREL refusal, no global dialog either.
  add(square(300, 0, 20), "AREL");
  add(square(310, 10, 20), "AREL");
  app().messages.clear();
  EXPECT_FALSE(tool.MouseDown(315, 15));
  EXPECT_EQ(DialogManager::TopDialog(), nullptr);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"AREL polygons may not contain Polygon-Aquifer points."});
  // Right-clicked until the inner one is selected: the click adds its inhomogeneity.
  for (int i = 0; i < 3 && inner->IsSelected() == 0; ++i) tool.RightMouseDown(20, 20);
  ASSERT_EQ(inner->IsSelected(), 1);
  ASSERT_EQ(store_.Selected(ArrayContainer_c::kPolygon).Count(), 1);
  ASSERT_TRUE(tool.MouseDown(20, 20));
  ASSERT_EQ(store_.GetNumPolyAquifers(), 1);
  EXPECT_EQ(lastAquifer()->GetPolygon(), inner);
}

TEST_F(AquiferToolTest, DragNeverLeavesThePolygonAndReleasesOutside) {
  twoLayersAndA();
  PolyAquifer_c* aquifer = store_.NewPolyAquifer();
  aquifer->m_layer = 1;
  aquifer->AttachToPolygon(a_);
  aquifer->MoveTo({50, 50});
  MovePolyAQTool_c tool(&kit_);
  EXPECT_TRUE(tool.GainCurToolFocus());

  ASSERT_TRUE(tool.MouseDown(300, 300));
  EXPECT_EQ(tool.HeldAquifer(), nullptr);
  ASSERT_TRUE(tool.MouseDown(51, 50));
  ASSERT_EQ(tool.HeldAquifer(), aquifer);
  EXPECT_TRUE(aquifer->IsPicked());
  EXPECT_THROW(tool.GainCurToolFocus(), std::runtime_error) << "an element is held";
  tool.MouseMoved(90, 20, true);
  EXPECT_EQ(aquifer->GetPosition(), P(90, 20));
  tool.MouseMoved(130, 20, true);
  EXPECT_EQ(aquifer->GetPosition(), P(90, 20));
  values_.ClearChanged(8);
  tool.MouseUp(140, 20);
  EXPECT_EQ(aquifer->GetPosition(), P(90, 20));
  EXPECT_FALSE(aquifer->IsPicked());
  EXPECT_EQ(tool.HeldAquifer(), nullptr);
  EXPECT_TRUE(values_.IsChanged(8));
  EXPECT_TRUE(tool.GainCurToolFocus());
}

// The core takes no element the pick list holds: a drag must let its element go for the next
// push to carry it at its new place.
TEST_F(AquiferToolTest, DraggedInhomogeneityReachesTheCoreAtItsNewPlace) {
  twoLayersAndA();
  PolyAquifer_c* aquifer = inhomogeneity(a_, 1, {50, 50});
  aquifer->m_conductivitySet = 1;
  aquifer->m_conductivity = 25;
  MovePolyAQTool_c tool(&kit_);
  tool.MouseDown(50, 50);
  tool.MouseMoved(60, 55, true);
  tool.MouseUp(70, 80);
  ASSERT_TRUE(values_.IsChanged(8));
  EXPECT_TRUE(store_.PutAquifers());
  ASSERT_EQ(COREaqgetndata(), 1);
  int kind = 0, layer = 0, polygon = 0;
  double value = 0;
  P z;
  COREaqgetdata(kind, layer, polygon, 1, value, z);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(value, 25);
  EXPECT_EQ(z, P(70, 80));
}

TEST_F(AquiferToolTest, RightClickSelectsAnInhomogeneityOfTheLayerElseThePolygon) {
  twoLayersAndA();
  PolyAquifer_c* aquifer = store_.NewPolyAquifer();
  aquifer->m_layer = 2;
  aquifer->AttachToPolygon(a_);
  aquifer->MoveTo({50, 50});
  AddPolyAQTool_c add(&kit_);
  MovePolyAQTool_c move(&kit_);
  // Layer 1: the inhomogeneity of layer 2 is passed over, the polygon is picked.
  add.RightMouseDown(50, 50);
  EXPECT_EQ(aquifer->IsSelected(), 0);
  EXPECT_EQ(a_->IsSelected(), 1);
  values_.PutILayer(2);
  move.RightMouseDown(50, 50);
  EXPECT_EQ(aquifer->IsSelected(), 1);
}

TEST_F(AquiferToolTest, GlobalDialogKeepsARefusedLayerOpenWithTheCoresMessages) {
  twoLayersAndA();
  // Layer 2 would reach above layer 1's base.
  InfAquifer_c* second = store_.GetInfAquifer(2);
  second->m_base = -5;
  second->m_initialised = 0;
  second->OpenPropertiesDialog();
  const std::size_t logged = console_.Log().size();
  press("Global Aquifer Properties", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 1u);
  EXPECT_EQ(second->m_initialised, 0);
  EXPECT_TRUE(shown("Global Aquifer Error"));
  ASSERT_FALSE(console_.Messages().empty());
  EXPECT_EQ(console_.Messages()[0], "Negative thickness of separating boundary found between");
  for (const std::string& line : logFrom(logged))
    EXPECT_EQ(line.find("Negative thickness"), std::string::npos) << "not echoed: " << line;

  press("Global Aquifer Error", "OK");
  EXPECT_FALSE(shown("Global Aquifer Error"));
  press("Global Aquifer Properties", "Cancel");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_DOUBLE_EQ(second->m_base, -5) << "values stay";
  EXPECT_EQ(second->m_initialised, 0);

  // Accepted: closed, initialised, in the core.
  second->m_base = -40;
  second->OpenPropertiesDialog();
  press("Global Aquifer Properties", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(second->m_initialised, 1);
  double base = 0, k = 0, H = 0, por = 0;
  core::LOGICAL set = 0;
  COREaqgetlayer(2, base, k, H, por, set);
  EXPECT_DOUBLE_EQ(base, -40);
  EXPECT_NE(set, 0);
}

TEST_F(AquiferToolTest, InhomogeneityDialogAppliesAClearedBoxAtOnceAndNeedsOneProperty) {
  twoLayersAndA();
  PolyAquifer_c* aquifer = store_.NewPolyAquifer();
  aquifer->m_layer = 1;
  aquifer->AttachToPolygon(a_);
  aquifer->MoveTo({50, 50});
  aquifer->m_conductivitySet = aquifer->m_baseSet = 1;
  aquifer->m_conductivity = 25;
  aquifer->m_base = -2;
  aquifer->SetModified(0);
  aquifer->OpenPropertiesDialog();
  frame();
  EXPECT_TRUE(aquifer->IsPicked());
  press("Aquifer Inhomogeneity", "Permeability");
  EXPECT_EQ(aquifer->m_conductivitySet, 0) << "before OK";
  EXPECT_EQ(aquifer->IsModified(), 1);
  EXPECT_EQ(DialogManager::DialogCount(), 1u);
  press("Aquifer Inhomogeneity", "Base");
  EXPECT_EQ(aquifer->m_baseSet, 0);
  press("Aquifer Inhomogeneity", "OK");
  EXPECT_TRUE(shown("Aquifer Inhomogeneity Error"));
  EXPECT_EQ(DialogManager::DialogCount(), 1u);
  press("Aquifer Inhomogeneity Error", "OK");

  press("Aquifer Inhomogeneity", "Porosity");
  values_.ClearChanged(8);
  press("Aquifer Inhomogeneity", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(aquifer->m_porositySet, 1);
  EXPECT_NEAR(aquifer->m_porosity, 0.3, 1e-6) << "the value in force shown before the tick";
  EXPECT_FALSE(aquifer->IsPicked());
  EXPECT_TRUE(values_.IsChanged(8));
}

TEST_F(AquiferToolTest, SettingsDialogStoresItsChoicesAndNeverAnOrderBelowOne) {
  startCore();
  ESETGUIDOUBLETORDER(0);  // outside 1 to 6: not taken
  EXPECT_EQ(GetPolyAquiferDoubletOrder(), 6);
  ESETGUIOVERSPEC(-3);
  EXPECT_FALSE(values_.IsChanged(8));
  OpenPolyAquiferSettings();
  press("Aquifer Inhomogeneity Settings", "Manually Enter Doublets");
  values_.ClearChanged(8);
  press("Aquifer Inhomogeneity Settings", "OK");
  EXPECT_FALSE(shown("Aquifer Inhomogeneity Settings"));
  EXPECT_FALSE(GetPolyAquiferAutoDoublets());
  EXPECT_EQ(GetPolyAquiferDoubletOrder(), 6);
  EXPECT_EQ(GetPolyAquiferOverspec(), 1);
  EXPECT_TRUE(values_.IsChanged(8));

  // OK without a change marks nothing.
  OpenPolyAquiferSettings();
  values_.ClearChanged(8);
  press("Aquifer Inhomogeneity Settings", "OK");
  EXPECT_FALSE(values_.IsChanged(8));
}

}  // namespace
