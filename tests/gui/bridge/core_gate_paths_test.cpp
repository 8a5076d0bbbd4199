// Paths into the core from the window's tools, dialogs and drawing, each through the gate: inside
// a command (the core's line read inside WELL) they leave the core alone, at rest they work.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>

#include "gui/aquifer/Aquifer.h"
#include "gui/aquifer/AquiferTools.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/LayerPanel.h"
#include "gui/well/Well.h"
#include "gui/well/WellTools.h"
#include "gui/testhooks.h"
#include "support/core_calls.h"
#include "support/headless_toolkit.h"
#include "tests/gui/aquifer/aquifer_fixture.h"

using namespace aem;

namespace {

class CoreGatePathTest : public AquiferFixture {
 protected:
  void SetUp() override {
    AquiferFixture::SetUp();
    app().drawFrame = [] {};
    app().yieldFrame = [] {};
    app().stopEventSubLoop = [] {};
    ui_.emplace();
  }
  void TearDown() override {
    ui_.reset();
    for (int i = 0; i < store_.ReferencePoints().Count(); ++i) delete store_.ReferencePoints()[i];
    store_.ReferencePoints().Clear();
    AquiferFixture::TearDown();
  }

  void twoLayersAndA() { a_ = twoLayersWithPolygonA(); }

  // One toolkit frame: the top properties dialog and the layer panel.
  void frame() {
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    bool open = true;
    panel_.Show(&open);
    ImGui::Render();
  }
  void press(const char* window, const char* item) {
    frame();  // an auto-sized window settles over two frames
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    ASSERT_NE(w, nullptr) << window;
    ImGui::ActivateItem(w->GetID(item));
    frame();
    frame();
  }
  // Hover, press and release on a layer-panel button as drawn in the last frame.
  void click(bool layer, int number) {
    frame();
    frame();
    const ImVec2 at = panel_.ButtonCenter(layer, number);
    ASSERT_GE(at.x, 0.0f);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    for (bool down : {false, true, false}) {
      io.MouseDown[0] = down;
      frame();
    }
  }
  static bool shown(const char* window) {
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    return w != nullptr && w->Active;
  }

  Toolkit_c kit_{"Input"};
  Polygon_c* a_ = nullptr;
  LayerPanel panel_;
  std::optional<HeadlessToolkit> ui_;
};

}  // namespace

// Each path's effect inside a command (the core's line read inside WELL: not at rest) and then
// at rest (after RETU). Inside, a tool's click does nothing, a dialog's widgets that call the core
// are disabled, a dialog whose opening sets the core waits, drawing keeps the core's last answer.
TEST_F(CoreGatePathTest, ToolsDialogsAndDrawingEnterTheCoreOnlyAtRest) {
  twoLayersAndA();
  ReferencePoint* drawn = store_.NewReferencePoint();
  drawn->m_layer = 1;
  AddRFTool_c addReference(&kit_);
  AddPolyAQTool_c addAquifer(&kit_);
  struct Case {
    const char* path;
    std::function<void()> prepare;
    std::function<double()> effect;  // acts, then answers what it changed
    double inside, atRest;
  };
  const auto coreBase = [](int layer) {
    double base = 0, k = 0, H = 0, por = 0;
    core::LOGICAL set = 0;
    COREaqgetlayer(layer, base, k, H, por, set);
    return base;
  };
  ReferencePoint* opened = nullptr;
  Case cases[] = {
      {"+RF click asks whether the layer's point is set",
       [&] { values_.PutILayer(2); },  // no point on layer 2 yet
       [&] {
         addReference.MouseDown(5, 5);
         return static_cast<double>(store_.GetNumReferencePoints());
       },
       1, 2},
      {"reference point's crosshair asks the core's flag", [] {},
       [&] {
         resetCoreCalls();
         drawn->Draw();
         return static_cast<double>(coreCalls("CORElfrfset"));
       },
       0, 1},
      {"+AQ click takes the properties in force", [] {},
       [&] {
         addAquifer.MouseDown(50, 50);
         return static_cast<double>(store_.GetNumPolyAquifers());
       },
       0, 1},
      {"layer panel's boundary bar sets the core's boundary",
       [&] {
         values_.PutILayer(1);
         if (values_.Boundary() != 1) values_.PutBoundary(1);
         panel_.SetLayersShown(2);
       },
       [&] {
         click(false, 2);
         return static_cast<double>(values_.Boundary());
       },
       1, 2},
      {"global aquifer's OK pushes the aquifers",
       [&] {
         InfAquifer_c* second = store_.GetInfAquifer(2);
         second->m_base = -40;
         second->m_initialised = 0;  // OK marks it changed
         second->OpenPropertiesDialog();
       },
       [&] {
         press("Global Aquifer Properties", "OK");
         return coreBase(2);
       },
       -30, -40},
      {"reference point's dialog sets the core's flag when it opens",
       [&] {
         opened = store_.GetReferencePoint(2);  // the +RF click's
         ASSERT_NE(opened, nullptr);
         ASSERT_EQ(CORElfrfset(2), 0);
         opened->OpenPropertiesDialog();
       },
       [&] {
         frame();
         return (CORElfrfset(2) != 0 ? 1.0 : 0.0) + (shown("Reference Point") ? 2.0 : 0.0);
       },
       0, 3},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.path);
    clearDialogsForTest();
    c.prepare();
    double inside = 0;
    typeAndWait("well", [&] {
      ASSERT_FALSE(coreGate().Allows(GateUse::Model));
      inside = c.effect();
    });
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(coreGate().Depth(), 0);
    type("retu");
    ASSERT_TRUE(coreGate().Allows(GateUse::Model));
    EXPECT_EQ(c.effect(), c.atRest);
  }
}
