// The layer panel and the toolkit helpers on a toolkit context without back ends (default font),
// with the real core behind the model values; the mouse is driven through io.MousePos/MouseDown.
#include <imgui.h>

#include <optional>

#include "gui/dialogs/ImGuiMisc.h"
#include "gui/dialogs/LayerPanel.h"
#include "support/gui_fixture.h"
#include "support/headless_toolkit.h"

using namespace aem;

namespace {

// The toolkit is made after the base SetUp and dropped before the base TearDown; the panel is a
// member, so its state carries over from frame to frame within a test.
class LayerPanelTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    toolkit_.emplace();
    startCore();
  }
  void TearDown() override {
    toolkit_.reset();
    GuiTest::TearDown();
  }

  void frame() {
    ImGui::NewFrame();
    bool open = true;
    panel_.Show(&open);
    ImGui::Render();
  }
  // Hover, press and release on a button as drawn in the last frame.
  void click(bool layer, int number) {
    frame();  // an auto-sized window settles over two frames
    frame();
    // The position comes from the last drawn frame, and a negative x means that the button was not
    // drawn.
    const ImVec2 at = panel_.ButtonCenter(layer, number);
    ASSERT_GE(at.x, 0.0f) << (layer ? "layer " : "boundary ") << number << " not drawn";
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    // The mouse first rests on the button for a frame with the key up, then goes down, then up.
    // ImGui's buttons react by default to a release over the item that was pressed, so each step
    // needs its own frame.
    io.MouseDown[0] = false;
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
  }

  std::optional<HeadlessToolkit> toolkit_;
  LayerPanel panel_;
};

}  // namespace

TEST_F(LayerPanelTest, ButtonsShareARow) {
  ImGui::GetStyle().ItemSpacing.x = 8.0f;
  ImGui::NewFrame();
  const ImVec2 size = ImGuiButtonSize(3, 300.0f);
  ImGui::Render();
  // Three buttons share 300 less two gaps of 8: 284 / 3 = 94.67. A height of 0 leaves the choice
  // to ImGui.
  EXPECT_NEAR(size.x, 94.67f, 0.01f);
  EXPECT_EQ(size.y, 0.0f);
}

TEST_F(LayerPanelTest, NextLayerIsAddedAfterTheQuestion) {
  panel_.SetLayersShown(2);
  frame();
  click(true, 2);
  ASSERT_EQ(app().questions.size(), 1u);
  EXPECT_EQ(app().questions[0].title, "Add New Layer?");
  EXPECT_EQ(app().questions[0].text, "This will add Layer 2 to the model.\n\nAre you sure?");
  EXPECT_EQ(values_.Layer(), 1);
  // Until an answer is there the layer stays 1; the panel picks it up when it is next shown.
  app().recordedAnswer = 0;  // "Yes", collected in the next frame
  frame();
  EXPECT_EQ(values_.Layer(), 2);
  EXPECT_EQ(values_.Boundary(), 2);
  EXPECT_EQ(values_.INumOfLayers(), 2);
  EXPECT_EQ(panel_.LayerInformation(),
            "Layer 2 has been added to the model.\n\nPlease set the aquifer properties and "
            "reference point for Layer 2 with the +AQ and +RF tools.");
}

TEST_F(LayerPanelTest, LayersMustBeAddedInOrder) {
  // Selecting layer 2 brings the count to 2, and going back to 1 keeps it.
  values_.PutILayer(2);
  values_.PutILayer(1);
  ASSERT_EQ(values_.INumOfLayers(), 2);
  panel_.SetLayersShown(4);
  frame();
  click(true, 2);
  EXPECT_EQ(values_.Layer(), 2);
  // Two layers exist, so 3 is the first one missing and is named in the error; no question is
  // asked.
  click(true, 4);
  EXPECT_EQ(panel_.LayerError(), "Layer 3 must be added before adding Layer 4.");
  EXPECT_TRUE(app().questions.empty());
  EXPECT_EQ(values_.INumOfLayers(), 2);
}

TEST_F(LayerPanelTest, BoundaryBarsOfTheCurrentLayerOnly) {
  panel_.SetLayersShown(3);
  frame();
  // Layer n lies between boundaries n and n + 1. With layer 1 current, 1 and 2 can be set, 3
  // belongs to layers 2 and 3, and 4 is the bottom of the last layer shown.
  EXPECT_EQ(panel_.BoundaryTooltip(3), "Set this boundary by switching to layer 2 or 3");
  EXPECT_EQ(panel_.BoundaryTooltip(1), "Current aquifer boundary is top of layer 1");
  EXPECT_EQ(panel_.BoundaryTooltip(2),
            "Set aquifer boundary to bottom of layer 1\n(separating bed 1)");
  EXPECT_EQ(panel_.BoundaryTooltip(4), "Set this boundary by switching to layer 3");
  EXPECT_EQ(panel_.LayerTooltip(1), "Current aquifer layer is 1");
  EXPECT_EQ(panel_.LayerTooltip(2), "Set aquifer layer to 2");
  click(false, 2);
  EXPECT_EQ(values_.Boundary(), 2);
  click(false, 3);
  EXPECT_EQ(panel_.BoundaryError(),
            "The selected aquifer boundary must be in contact with the current aquifer layer.\n\n"
            "Please select the desired layer first, then select the boundary.");
  EXPECT_EQ(values_.Boundary(), 2);
}
