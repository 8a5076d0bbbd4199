// Project save and open in the running program: the save browser, a typed name and " OK "
// write the model; in a new run the open browser, a click on the file and " OK " load it, and
// the canvas shows the same elements in the same places.
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/AppContext.h"
#include "gui/ArrayContainer.h"
#include "gui/FileBrowser.h"
#include "gui/OrvikConsole.h"
#include "support/view_access.h"
#include "tests/gui/harness/view_harness.h"

namespace {

using Access = aem::OrvikViewTestAccess;

class ProjectHarness : public ViewHarness {
 protected:
  ImGui::FileBrowser& browser() { return *Access::currentBrowser(view()); }
  // The browser of this kind opened as the Project menu opens it.
  void openBrowser(const char* title, int kind, aem::FileAction action) {
    atNextUpdate([this, title, kind, action] {
      view().OpenFileBrowser(title, kind);
      Access::chosenFileAction(view()) = action;
    });
    const std::string popup = std::string(title) + "##filebrowser_";
    ASSERT_TRUE(stepUntil([&] { return browser().ItemCenter(" OK ").x >= 0.0f; }, 60)) << popup;
    step(3);
  }
  void clickItem(const std::string& label) {
    const ImVec2 at = browser().ItemCenter(label);
    ASSERT_GE(at.x, 0.0f) << label;
    play(EventScript().click(static_cast<int>(at.x), static_cast<int>(at.y)));
    step(3);
  }
  // The console's input takes the keyboard at start; a click on the empty canvas left of the
  // Shortcuts window releases it, so the browser's items answer the pointer.
  void releaseConsole() {
    const std::optional<ImRect> shortcuts = windowRect("Shortcuts");
    ASSERT_TRUE(shortcuts);
    play(EventScript().click(static_cast<int>(shortcuts->Min.x) / 2,
                             static_cast<int>(shortcuts->Max.y)));
    step(3);
  }
  int polygons() { return aem::app().store->PolygonCount(); }
  int headWells() { return aem::app().store->All(aem::ArrayContainer_c::kHeadWell).Count(); }
};

const glm::u8vec4 kBlue(40, 40, 200, 255);
const glm::u8vec4 kBlack(0, 0, 0, 255);

}  // namespace

TEST_F(ProjectHarness, SavedInOneRunOpenedInTheNext) {
  start();
  step(3);
  std::ofstream("input.dat") << "poly\ninput SQ\n-120 -60\n-20 -60\n-20 40\n-120 40\nretu\n"
                                "well\nhead\n100 50 12 3 [H1]\nretu\nswitch\n  end\n";
  atNextUpdate([this] { view().OpenProject(std::filesystem::absolute("input.dat")); });
  ASSERT_TRUE(stepUntil([&] { return polygons() == 1 && headWells() == 1; }, 120));
  step(3);
  const Frame before = screenshot("model");

  releaseConsole();
  openBrowser("Save As", 1, aem::FileAction::Save);
  EXPECT_EQ(browser().currentDirectory, dir_);
  clickItem("##name");
  play(EventScript().type("saved.dat"));
  clickItem(" OK ");
  ASSERT_TRUE(stepUntil([] { return std::filesystem::exists("saved.dat"); }, 60));
  step(2);
  EXPECT_EQ(view().CurrentProjectFile(), (dir_ / "saved.dat").string());
  EXPECT_NE(title().find("saved.dat"), std::string::npos) << title();

  restart();
  step(3);
  ASSERT_EQ(polygons(), 0);
  releaseConsole();
  openBrowser("Open", 0, aem::FileAction::Open);
  clickItem("[F] saved.dat");
  clickItem(" OK ");
  ASSERT_TRUE(stepUntil([&] { return polygons() == 1 && headWells() == 1; }, 120));
  step(3);
  EXPECT_EQ(view().CurrentProjectFile(), (dir_ / "saved.dat").string());
  const Frame after = screenshot("opened");

  // The well (blue) and the polygon's sides (black) at the same pixels.
  for (const glm::u8vec4& colour : {kBlue, kBlack}) {
    const auto a = boundingBox(before, colour);
    const auto b = boundingBox(after, colour);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->x0, b->x0);
    EXPECT_EQ(a->y0, b->y0);
    EXPECT_EQ(a->x1, b->x1);
    EXPECT_EQ(a->y1, b->y1);
    EXPECT_EQ(countNear(before, whole(before), colour), countNear(after, whole(after), colour));
  }
  EXPECT_GT(countNear(after, whole(after), kBlue), 0);
}
