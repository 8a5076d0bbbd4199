// The menus in the running program: the canvas's context menu against the current tool, the
// demo window only with the setting "testing", and the Edit menu's question answered by a click.
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/tools/Toolkit.h"
#include "gui/harness/view_harness.h"
#include "support/pending_calls.h"
#include "support/view_access.h"

namespace {

// A tool that counts the right button presses it gets.
class RightTool : public aem::Tool_c {
 public:
  explicit RightTool(aem::Toolkit_c* toolkit) : Tool_c("R", toolkit) {}
  bool MouseDown(float, float) override { return true; }
  bool MouseMoved(float, float, bool) override { return true; }
  bool MouseUp(float, float) override { return true; }
  bool RightMouseDown(float, float) override {
    ++presses;
    return true;
  }
  int presses = 0;
};

}  // namespace

class ViewMenu : public ViewHarness {
 protected:
  void TearDown() override {
    if (view().InputToolkit() != nullptr) view().InputToolkit()->DropCurrentTool();
    ViewHarness::TearDown();
    tool_.reset();
  }
  // A window point over empty canvas, away from every window of the GUI.
  ImVec2 emptyCanvas() {
    for (float x = 0.3f; x < 0.9f; x += 0.1f)
      for (float y = 0.3f; y < 0.9f; y += 0.1f) {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const ImVec2 p(display.x * x, display.y * y);
        bool covered = false;
        for (const char* w : {"Command Console", "Input", "Layer", "Shortcuts", "##MainMenuBar"})
          if (auto r = windowRect(w)) covered = covered || r->Contains(p);
        if (!covered) return p;
      }
    ADD_FAILURE() << "no empty canvas";
    return ImVec2(0, 0);
  }
  // The canvas's context menu is on the screen (a popup of the frame outside every window).
  bool contextMenuOpen() {
    ImGuiWindow* frame = ImGui::FindWindowByName("Debug##Default");
    if (frame == nullptr) return false;
    char name[32];
    std::snprintf(name, sizeof name, "##Popup_%08x",
                  ImGui::GetIDWithSeed("View context menu", nullptr, frame->ID));
    return popupOpen(name);
  }
  std::unique_ptr<RightTool> tool_;
};

TEST_F(ViewMenu, RightClickOnTheCanvasOpensTheViewMenuUnlessAToolTakesIt) {
  start();
  step(3);
  const ImVec2 p = emptyCanvas();
  play(EventScript().rightClick(static_cast<int>(p.x), static_cast<int>(p.y)));
  EXPECT_TRUE(contextMenuOpen());
  screenshot("context-menu");
  play(EventScript().key(SDLK_ESCAPE));
  play(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
  ASSERT_FALSE(contextMenuOpen());

  tool_ = std::make_unique<RightTool>(view().InputToolkit());
  ASSERT_TRUE(view().InputToolkit()->SelectToolByLabel("R"));
  step(2);
  play(EventScript().rightClick(static_cast<int>(p.x), static_cast<int>(p.y)));
  EXPECT_EQ(tool_->presses, 1);
  EXPECT_FALSE(contextMenuOpen());
}

TEST_F(ViewMenu, DemoWindowOnlyWithTheTestingSetting) {
  start();
  step(3);
  play(EventScript().key(SDLK_F6, KMOD_LSHIFT));
  step(2);
  EXPECT_FALSE(windowRect("Dear ImGui Demo"));
}

TEST_F(ViewMenu, DemoWindowWithTheTestingSetting) {
  start(R"({"testing": true})");
  step(3);
  play(EventScript().key(SDLK_F6, KMOD_LSHIFT));
  step(2);
  EXPECT_TRUE(windowRect("Dear ImGui Demo"));
}

// The question of Edit → "Delete Selected Objects" is asked inside the frame render; its answer,
// a played click on "Yes", is collected in a later frame and deletes the selected well only.
TEST_F(ViewMenu, DeleteSelectedDeletesAfterAYesClicked) {
  start();
  step(3);
  std::ofstream("model.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\n"
                                "well\nhead\n0 0 15 0.3\n50 0 15 0.3\nretu\n";
  aem::app().console->LoadFileIntoORVIK("model.dat");
  step(3);
  aem::ArrayContainer_c& store = *aem::app().store;
  const aem::ListRef wells = store.All(aem::ArrayContainer_c::kHeadWell);
  ASSERT_EQ(wells.Count(), 2);
  aem::AEMObject_c* picked = nullptr;
  atNextUpdate([&] {
    store.PickWellAt({0.0, 0.0}, 1.0);
    picked = store.Selected(aem::ArrayContainer_c::kHeadWell)[0];
  });
  step(2);
  ASSERT_EQ(store.Selected(aem::ArrayContainer_c::kHeadWell).Count(), 1);
  const aem::AEMObject_c* kept = wells[0] == picked ? wells[1] : wells[0];

  // "Edit" is the bar's second menu, after "Project"; its first entry is the deletion.
  const auto bar = windowRect("##MainMenuBar");
  ASSERT_TRUE(bar);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float edit = bar->Min.x + style.WindowPadding.x + style.ItemSpacing.x * 0.5f +
                     ImGui::CalcTextSize("Project").x + 2 * style.ItemSpacing.x +
                     ImGui::CalcTextSize("Edit").x * 0.5f;
  play(EventScript().click(static_cast<int>(edit), static_cast<int>(bar->GetCenter().y)));
  ASSERT_TRUE(popupOpen("##Menu_00"));
  const ImVec2 first = ImGui::FindWindowByName("##Menu_00")->DC.CursorStartPos;
  answerWhenShown("Delete Selected", 0);
  play(EventScript().click(static_cast<int>(first.x + 10),
                           static_cast<int>(first.y + ImGui::GetFontSize() / 2)));
  EXPECT_TRUE(stepUntil([&] { return wells.Count() == 1; }));
  ASSERT_EQ(wells.Count(), 1);
  EXPECT_EQ(wells[0], kept);
  step(3);
  EXPECT_EQ(aem::COREwlnumhead(), 1) << "the deletion reached the core";
}

