// The file browser on a toolkit context without back ends: filters, the listing and its order,
// choosing, typing and confirming, directory changes and their failures. The mouse is driven
// through io.MousePos/MouseDown at the widgets as the browser drew them in the last frame.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gui/app/FileBrowser.h"
#include "support/core_fixture.h"
#include "support/headless_toolkit.h"

namespace fs = std::filesystem;
using ImGui::FileBrowser;

namespace {

class FileBrowserTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    toolkit_.emplace();
    root_ = dir_ / "listing";
    fs::create_directory(root_);
    fs::create_directory(root_ / "b");
    fs::create_directory(root_ / "!a");
    fs::create_directory(root_ / "$Recycle");
    std::ofstream(root_ / "model.DAT") << "x";
    std::ofstream(root_ / "notes.txt") << "x";
    std::ofstream(root_ / "Zeta.dat") << "x";
  }
  void TearDown() override {
    toolkit_.reset();
    CoreTest::TearDown();
  }

  void frame(FileBrowser& browser) {
    ImGui::NewFrame();
    browser.Draw();
    ImGui::Render();
  }
  // Opened in the test directory and settled.
  void open(FileBrowser& browser) {
    browser.SetExtensionFilters({".dat", ".DAT", ".*"});
    ASSERT_TRUE(browser.ChangeDirectory(root_));
    browser.openRequest = true;
    for (int i = 0; i < 3; ++i) frame(browser);
  }
  bool drawn(const FileBrowser& browser, const std::string& label) const {
    return browser.ItemCenter(label).x >= 0.0f;
  }
  void press(FileBrowser& browser, bool down) {
    ImGui::GetIO().MouseDown[0] = down;
    frame(browser);
  }
  void moveTo(FileBrowser& browser, const std::string& label) {
    const ImVec2 at = browser.ItemCenter(label);
    ASSERT_GE(at.x, 0.0f) << label << " not drawn";
    ImGui::GetIO().MousePos = at;
    press(browser, false);
  }
  void click(FileBrowser& browser, const std::string& label) {
    moveTo(browser, label);
    press(browser, true);
    press(browser, false);
    // Long enough that the next click is no double click.
    for (int i = 0; i < 30; ++i) frame(browser);
  }
  void doubleClick(FileBrowser& browser, const std::string& label) {
    moveTo(browser, label);
    press(browser, true);
    press(browser, false);
    press(browser, true);
    press(browser, false);
    frame(browser);
  }

  std::optional<HeadlessToolkit> toolkit_;
  fs::path root_;
};

TEST_F(FileBrowserTest, FiltersAreLowerCaseWithoutRepeats) {
  FileBrowser browser;
  browser.SetExtensionFilters({".dat", ".DAT", ".*"});
  EXPECT_EQ(browser.ExtensionFilters(), (std::vector<std::string>{".dat", ".*"}));
  EXPECT_EQ(browser.CurrentFilter(), 0);
  EXPECT_TRUE(browser.ExtensionPasses(".DAT"));
  EXPECT_FALSE(browser.ExtensionPasses(""));
  EXPECT_FALSE(browser.ExtensionPasses(".txt"));
  browser.SetExtensionFilters({".png", ".PNG"});
  EXPECT_EQ(browser.ExtensionFilters(), std::vector<std::string>{".png"});
  browser.SetExtensionFilters({});
  EXPECT_TRUE(browser.ExtensionPasses(".txt"));
  browser.SetCaption("Open");
  EXPECT_EQ(browser.PopupName(), "Open##filebrowser_");
}

TEST_F(FileBrowserTest, ListingOrderFiltersAndHiddenNames) {
  FileBrowser browser;
  ASSERT_TRUE(browser.ChangeDirectory(root_));
  std::vector<std::string> labels;
  for (const auto& entry : browser.Entries()) labels.push_back(entry.label);
  // Directories first; '!' sorts before ".."; upper case before lower case.
  EXPECT_EQ(labels, (std::vector<std::string>{"[D] !a", "[D] $Recycle", "[D] ..", "[D] b",
                                              "[F] Zeta.dat", "[F] model.DAT", "[F] notes.txt"}));

  open(browser);
  EXPECT_TRUE(drawn(browser, "[F] model.DAT"));
  EXPECT_TRUE(drawn(browser, "[F] Zeta.dat"));
  EXPECT_TRUE(drawn(browser, "[D] b"));
  EXPECT_FALSE(drawn(browser, "[F] notes.txt"));
  EXPECT_FALSE(drawn(browser, "[D] $Recycle"));
  // The other filter from the combo box lists every file.
  click(browser, "##type_filters");
  click(browser, ".*");
  EXPECT_EQ(browser.CurrentFilter(), 1);
  EXPECT_TRUE(drawn(browser, "[F] notes.txt"));
  EXPECT_FALSE(drawn(browser, "[D] $Recycle"));
}

TEST_F(FileBrowserTest, ChosenFileClickedAgainIsDroppedAndOkThenDoesNothing) {
  FileBrowser browser;
  open(browser);
  click(browser, "[F] model.DAT");
  EXPECT_EQ(browser.chosenNames, std::set<fs::path>{"model.DAT"});
  EXPECT_STREQ(browser.TypedName(), "model.DAT");
  click(browser, "[F] model.DAT");
  EXPECT_TRUE(browser.chosenNames.empty());
  EXPECT_STREQ(browser.TypedName(), "");
  click(browser, " OK ");
  EXPECT_FALSE(browser.confirmed);
  EXPECT_TRUE(drawn(browser, " OK ")) << "the popup stays open";

  // A directory is never chosen, so " OK " confirms nothing either.
  click(browser, "[D] b");
  click(browser, " OK ");
  EXPECT_FALSE(browser.confirmed);

  click(browser, "[F] Zeta.dat");
  click(browser, " OK ");
  EXPECT_TRUE(browser.confirmed);
  EXPECT_EQ(browser.chosenNames, std::set<fs::path>{"Zeta.dat"});
  EXPECT_FALSE(drawn(browser, " OK ")) << "closed";
}

TEST_F(FileBrowserTest, TypedNewNameIsConfirmed) {
  FileBrowser browser(FileBrowser::TypeName);
  open(browser);
  click(browser, "##name");
  ImGui::GetIO().AddInputCharactersUTF8("new.dat");
  frame(browser);
  frame(browser);
  EXPECT_EQ(browser.chosenNames, std::set<fs::path>{"new.dat"});
  click(browser, " OK ");
  EXPECT_TRUE(browser.confirmed);
  EXPECT_FALSE(fs::exists(root_ / "new.dat"));
  browser.ResetChoice();
  EXPECT_FALSE(browser.confirmed);
  EXPECT_TRUE(browser.chosenNames.empty());
}

// Enter in the name field confirms a typed name as " OK " does; with no name it confirms
// nothing and the browser stays open.
TEST_F(FileBrowserTest, EnterConfirmsATypedName) {
  const auto enter = [&](FileBrowser& browser) {
    ImGui::GetIO().KeysDown[ImGuiKey_Enter] = true;
    frame(browser);
    ImGui::GetIO().KeysDown[ImGuiKey_Enter] = false;
    frame(browser);
  };
  FileBrowser browser(FileBrowser::TypeName);
  open(browser);
  click(browser, "##name");
  enter(browser);
  EXPECT_FALSE(browser.confirmed);
  EXPECT_TRUE(drawn(browser, " OK ")) << "still open";

  click(browser, "##name");
  ImGui::GetIO().AddInputCharactersUTF8("typed.dat");
  frame(browser);
  frame(browser);
  enter(browser);
  EXPECT_TRUE(browser.confirmed);
  EXPECT_EQ(browser.chosenNames, std::set<fs::path>{"typed.dat"});
  EXPECT_FALSE(drawn(browser, " OK ")) << "closed";
}

TEST_F(FileBrowserTest, DirectoriesAreEnteredAndTheRootIsItsOwnParent) {
  FileBrowser browser;
  open(browser);
  doubleClick(browser, "[D] b");
  EXPECT_EQ(browser.currentDirectory, root_ / "b");
  // The path buttons: the root, then each directory name; the one above goes back.
  EXPECT_TRUE(drawn(browser, "/"));
  click(browser, root_.filename().string());
  EXPECT_EQ(browser.currentDirectory, root_);
  doubleClick(browser, "[D] ..");
  EXPECT_EQ(browser.currentDirectory, root_.parent_path());

  click(browser, "/");
  EXPECT_EQ(browser.currentDirectory, fs::path("/"));
  doubleClick(browser, "[D] ..");
  EXPECT_EQ(browser.currentDirectory, fs::path("/"));

  // A double click on a file confirms it at once.
  ASSERT_TRUE(browser.ChangeDirectory(root_));
  frame(browser);
  doubleClick(browser, "[F] model.DAT");
  EXPECT_TRUE(browser.confirmed);
  EXPECT_EQ(browser.chosenNames, std::set<fs::path>{"model.DAT"});
}

TEST_F(FileBrowserTest, MissingDirectoryFallsBackToTheWorkingDirectory) {
  FileBrowser browser;
  EXPECT_FALSE(browser.ChangeDirectory(root_ / "missing"));
  EXPECT_EQ(browser.currentDirectory, fs::current_path());
  EXPECT_EQ(browser.statusText.rfind("last error: ", 0), 0u);
  EXPECT_NE(browser.statusText.find("missing"), std::string::npos);
  // A relative directory is made absolute.
  EXPECT_TRUE(browser.ChangeDirectory("listing/b/"));
  EXPECT_EQ(browser.currentDirectory, fs::current_path() / "listing" / "b");
}

}  // namespace
