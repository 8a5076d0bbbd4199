// The view's file actions without a window: the pending action, the overwrite question, Save As
// (Selected) followed by Save, opening a project the core reads with errors, and where the
// browsers start. The engine's sub-loop is the test's: it answers the question on the screen
// and closes the message boxes, recording both.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/units.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/FileBrowser.h"
#include "gui/app/OrvikView.h"
#include "support/headless_toolkit.h"
#include "support/polygon_fixture.h"
#include "support/view_access.h"

namespace fs = std::filesystem;
using namespace aem;
using Access = OrvikViewTestAccess;

namespace {

class FileActionsTest : public PolygonTest {
 protected:
  void SetUp() override {
    PolygonTest::SetUp();
    toolkit_.emplace();
    view_ = std::make_unique<OrvikView>();
    app().view = view_.get();
    view_->InstallMessageHandlers();
    Access::console(*view_) = &console_;
    Access::openBrowser(*view_) = std::make_shared<ImGui::FileBrowser>(0);
    Access::saveBrowser(*view_) = std::make_shared<ImGui::FileBrowser>(ImGui::FileBrowser::TypeName);
    Access::currentBrowser(*view_) = Access::openBrowser(*view_);
    app().startEventSubLoop = [this] { user(); };
    startCore();
  }
  void TearDown() override {
    Access::console(*view_) = nullptr;
    app().view = nullptr;
    view_.reset();
    toolkit_.reset();
    PolygonTest::TearDown();
  }

  // The user: answers the question on the screen, closes every message box.
  void user() {
    OrvikView& v = *view_;
    if (duringQuestion_) duringQuestion_();
    auto& questions = Access::questions(v);
    if (!questions.empty()) {
      asked_.push_back(Access::questionNames(v).front() + ": " + questions.front());
      Access::lastAnswer(v) = answer_;
      Access::lastChoice(v) = answer_;  // a question with its own buttons: the same index
      Access::lastAnswerName(v) = Access::questionNames(v).front();
      questions.pop_front();
      Access::questionNames(v).pop_front();
      Access::questionAnswers(v).pop_front();
      Access::questionOpenPopup(v).pop_front();
      Access::questionShown(v) = false;
    }
    while (!Access::messages(v).empty()) {
      boxes_.push_back(Access::messageNames(v).front() + ": " + Access::messages(v).front());
      Access::messages(v).pop_front();
      Access::messageNames(v).pop_front();
      Access::messageShowOk(v).pop_front();
      Access::messageShowPtr(v).pop_front();
      Access::messageOpenPopup(v).pop_front();
      Access::messageShown(v) = false;
    }
  }

  void pend(FileAction action, const fs::path& path) {
    Access::pendingFileAction(*view_) = action;
    Access::pendingPath(*view_) = path;
  }

  OrvikView& view() { return *view_; }
  // The file the store writes for the model (selected objects only), for comparison.
  std::string modelFile(bool selected = false) {
    const std::string path = (dir_ / "reference.dat").string();
    EXPECT_TRUE(selected ? store_.SaveSelected(path) : store_.Save(path));
    return readFile(path);
  }

  std::optional<HeadlessToolkit> toolkit_;
  std::unique_ptr<OrvikView> view_;
  int answer_ = 1;  // 0 Yes, 1 No; the index of a question's own button
  std::function<void()> duringQuestion_;
  std::vector<std::string> asked_;
  std::vector<std::string> boxes_;
};

const std::string kOverwrite = "Overwrite File?: The file '";

TEST_F(FileActionsTest, ExistingFileIsReplacedOnlyAfterYesAndTheActionRunsOnce) {
  const fs::path path = dir_ / "model.dat";
  writeFile(path, "old\n");
  pend(FileAction::Save, path);
  // A frame update inside the question finds nothing pending.
  duringQuestion_ = [this] { view().ProcessFileAction(); };
  view().ProcessFileAction();
  ASSERT_EQ(asked_, std::vector<std::string>{kOverwrite + path.string() +
                                             "' already exists. Would you like to overwrite it?"});
  EXPECT_EQ(readFile(path), "old\n");
  EXPECT_EQ(Access::pendingFileAction(view()), FileAction::None);
  EXPECT_EQ(view().CurrentProjectFile(), "");

  // Yes, and with "testing" on the question leaves the path out.
  answer_ = 0;
  Access::testing(view()) = true;
  pend(FileAction::Save, path);
  view().ProcessFileAction();
  EXPECT_EQ(asked_.back(),
            "Overwrite File?: The file already exists. Would you like to overwrite it?");
  EXPECT_EQ(readFile(path), modelFile());
  EXPECT_EQ(view().CurrentProjectFile(), path.string());

  // Overwrite without asking.
  COREiosetoverwrite(true);
  asked_.clear();
  pend(FileAction::Save, path);
  view().ProcessFileAction();
  EXPECT_TRUE(asked_.empty());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(FileActionsTest, SelectedSaveBecomesCurrentAndSaveThenWritesTheWholeModel) {
  add(square(0, 0, 10), "SQ");
  const fs::path path = dir_ / "part.dat";
  pend(FileAction::SaveSelected, path);
  view().ProcessFileAction();
  EXPECT_EQ(readFile(path), modelFile(true));
  EXPECT_EQ(readFile(path).find("polygon"), std::string::npos);
  EXPECT_EQ(view().CurrentProjectFile(), path.string());
  view().QuickSave();
  EXPECT_TRUE(asked_.empty());
  EXPECT_NE(readFile(path).find("polygon\n  input SQ\n"), std::string::npos);

  // A save that fails keeps the current file and names the path.
  pend(FileAction::Save, dir_ / "missing" / "x.dat");
  view().ProcessFileAction();
  EXPECT_EQ(boxes_, std::vector<std::string>{"Error: Could not open the file " +
                                             (dir_ / "missing" / "x.dat").string() +
                                             ": No such file or directory"});
  EXPECT_EQ(view().CurrentProjectFile(), path.string());
}

TEST_F(FileActionsTest, PathsOfMoreThan256CharactersAreRefused) {
  ImGui::FileBrowser& browser = *Access::currentBrowser(view());
  browser.currentDirectory = dir_;
  const std::size_t room = 256 - dir_.string().size() - 1;
  browser.chosenNames = {std::string(room, 'a')};
  EXPECT_EQ(view().GetSelectedPath(), dir_ / std::string(room, 'a'));
  EXPECT_TRUE(boxes_.empty());
  browser.chosenNames = {std::string(room + 1, 'a')};
  EXPECT_EQ(view().GetSelectedPath(), fs::path());
  // The box says what is wrong with the name, and what did not happen: an open or a save.
  const auto refusal = [](const char* what) {
    return "Error: The path plus file name is 257 characters long; at most 256 can be used, so "
           "the file was not " + std::string(what) +
           ". Choose a shorter name or a folder nearer the top.\n";
  };
  const bool save = Access::currentBrowser(view()) == Access::saveBrowser(view());
  EXPECT_EQ(boxes_, std::vector<std::string>{refusal(save ? "saved" : "opened")});
  {
    auto& current = Access::currentBrowser(view());
    const auto kept = current;
    current = save ? Access::openBrowser(view()) : Access::saveBrowser(view());
    current->currentDirectory = dir_;
    current->chosenNames = {std::string(room + 1, 'a')};
    boxes_.clear();
    EXPECT_EQ(view().GetSelectedPath(), fs::path());
    EXPECT_EQ(boxes_, std::vector<std::string>{refusal(save ? "opened" : "saved")});
    current = kept;
    boxes_.clear();
  }

  // A confirmed choice becomes the pending action; a refused one leaves nothing pending.
  Access::chosenFileAction(view()) = FileAction::Open;
  browser.confirmed = true;
  ImGui::NewFrame();
  view().ShowFileBrowser();
  ImGui::Render();
  EXPECT_EQ(Access::pendingFileAction(view()), FileAction::None);
  EXPECT_EQ(Access::chosenFileAction(view()), FileAction::None);
  EXPECT_FALSE(browser.confirmed);

  Access::chosenFileAction(view()) = FileAction::Open;
  browser.chosenNames = {"model.dat"};
  browser.confirmed = true;
  ImGui::NewFrame();
  view().ShowFileBrowser();
  ImGui::Render();
  EXPECT_EQ(Access::pendingFileAction(view()), FileAction::Open);
  EXPECT_EQ(Access::pendingPath(view()), dir_ / "model.dat");
  EXPECT_TRUE(browser.chosenNames.empty());
}

// The "Error" boxes so far (a box's name is made unique with " #n"), those still queued included.
bool isErrorName(const std::string& name) { return name == "Error" || name.rfind("Error #", 0) == 0; }
std::vector<std::string> errorBoxes(OrvikView& v, const std::vector<std::string>& shown) {
  std::vector<std::string> boxes;
  for (const std::string& box : shown) {
    const std::size_t colon = box.find(": ");
    if (colon != std::string::npos && isErrorName(box.substr(0, colon)))
      boxes.push_back(box.substr(colon + 2));
  }
  for (std::size_t i = 0; i < Access::messages(v).size(); ++i)
    if (isErrorName(Access::messageNames(v)[i])) boxes.push_back(Access::messages(v)[i]);
  return boxes;
}

TEST_F(FileActionsTest, ProjectAddedWithErrorsLeavesNoCurrentFile) {
  writeFile(dir_ / "good.dat", "poly\ninput SQ\n0 0\n10 0\n10 10\nretu\nswitch\n  end\n");
  writeFile(dir_ / "bad.dat", "poly\ninput SQ2\n0 0\n10 0\nbogus 1 2\nretu\nswitch\n  end\n");
  view().OpenProject(dir_ / "good.dat");
  EXPECT_EQ(view().CurrentProjectFile(), (dir_ / "good.dat").string());
  EXPECT_TRUE(errorBoxes(view(), boxes_).empty());
  view().OpenProject(dir_ / "bad.dat");  // added to the model (answer 1)
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].rfind("Open Project: The model holds elements.", 0), 0u) << asked_[0];
  EXPECT_GT(console_.CoreErrorCount(), 0);
  const std::vector<std::string> errors = errorBoxes(view(), boxes_);
  ASSERT_EQ(errors.size(), 1u);
  // The first errors with their lines (a key the model has already refuses the Add before it
  // is read: here the polygon's nodes end too soon).
  EXPECT_NE(errors[0].find(" occurred while opening file:\n\nbad.dat\n\nline "),
            std::string::npos)
      << errors[0];
  // Added to, the model is no file's: "Save" writes neither the file that failed nor the one
  // opened first.
  EXPECT_EQ(view().CurrentProjectFile(), "");
  EXPECT_EQ(Access::titleFile(view()), "Unsaved model (bad.dat added, read with errors)");
  const std::string good = readFile(dir_ / "good.dat");
  EXPECT_FALSE(view().QuickSave());
  EXPECT_EQ(readFile(dir_ / "bad.dat").find("  return"), std::string::npos);
  EXPECT_EQ(readFile(dir_ / "good.dat"), good);
}

// A valid file added after one that selected a polygon in AQUIFER is read without an error, and
// the Notice names the settings the model takes from it.
TEST_F(FileActionsTest, AddReadsAValidFileWithoutErrorsAndNamesTheSettingsItTakes) {
  writeFile(dir_ / "lake.dat",
            "aquifer\n  perm 10\n  thic 20\n  base 0\n  por 0.3\n  ret\n"
            "polygon\n  input LAKE\n  200 200\n  500 200\n  500 500\n  200 500\n  return\n"
            "aquifer\n  polygon LAKE\n    perm 350 350 50\n  return\nswitch\n  end\n");
  writeFile(dir_ / "local.dat",
            "aquifer\n  perm 10\n  thic 20\n  base 0\n  por 0.3\n  ret\n"
            "given\n  rain 0.001 0 0 500 500 0\n  uniflow 0.5 30\n  return\n"
            "well\n  given\n  0 0 300 0.3 [W1]\n  return\nswitch\n  end\n");
  view().OpenProject(dir_ / "lake.dat");
  ASSERT_TRUE(errorBoxes(view(), boxes_).empty());
  view().OpenProject(dir_ / "local.dat");  // added to the model (answer 1)
  EXPECT_EQ(errorBoxes(view(), boxes_), std::vector<std::string>{});
  EXPECT_EQ(Access::titleFile(view()), "Unsaved model (local.dat added)");
  std::string notice;
  for (const std::string& box : boxes_)
    if (box.rfind("Notice: ", 0) == 0) notice = box;
  EXPECT_NE(notice.find("\n  uniform flow of layer 1: 0.5 at 30 degrees from the file; the model "
                        "had none"),
            std::string::npos)
      << notice;
  EXPECT_NE(notice.find("\n  rain: 0.001 in an ellipse of axes 500 and 500 at (0, 0), turned 0 "
                        "degrees from the file; the model had none"),
            std::string::npos)
      << notice;
}

// After Save As (Selected) the current file holds a part of the model: the unsaved-changes
// question says the whole model goes into it.
TEST_F(FileActionsTest, SaveChangesQuestionNamesTheFileTheWholeModelGoesInto) {
  writeFile(dir_ / "model.dat", "poly\ninput SQ\n0 0\n10 0\n10 10\nretu\nswitch\n  end\n");
  view().OpenProject(dir_ / "model.dat");
  const fs::path part = dir_ / "part.dat";
  pend(FileAction::SaveSelected, part);
  view().ProcessFileAction();
  ASSERT_EQ(view().CurrentProjectFile(), part.string());
  add(square(20, 0, 10), "SQ2");
  ASSERT_TRUE(view().ModelChangedSinceSave());
  asked_.clear();
  answer_ = 1;  // No
  EXPECT_TRUE(view().SettleUnsavedChanges(false));
  EXPECT_EQ(asked_, std::vector<std::string>{
                        "Save Changes?: The model has changed since it was last saved or opened. "
                        "Save the whole model into '" + part.string() + "' first?"});
}

// Save As of a name without an extension writes it with ".dat", which the Open browser lists.
TEST_F(FileActionsTest, SaveAddsDatToANameWithoutExtension) {
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"model", "model.dat"}, {"model.DAT", "model.DAT"}, {"notes.txt", "notes.txt"}};
  for (const auto& c : cases) {
    pend(FileAction::Save, dir_ / c.chosen);
    view().ProcessFileAction();
    EXPECT_EQ(readFile(dir_ / c.written), modelFile()) << c.chosen;
    EXPECT_EQ(view().CurrentProjectFile(), (dir_ / c.written).string());
  }
  EXPECT_FALSE(fs::exists(dir_ / "model"));
}

// A missing or unreadable project: an "Error" box, the core is not asked, and title and current
// project file stay as they were.
TEST_F(FileActionsTest, FailedOpenSaysSoAndKeepsTitleAndCurrentFile) {
  writeFile(dir_ / "good.dat", "poly\ninput SQ\n0 0\n10 0\n10 10\nretu\nswitch\n  end\n");
  fs::create_directories(dir_ / "folder.dat");
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"gone.dat", "' does not exist."},
      {"folder.dat", "' cannot be read."},
  };
  view().OpenProject(dir_ / "good.dat");
  ASSERT_EQ(view().CurrentProjectFile(), (dir_ / "good.dat").string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = errorBoxes(view(), boxes_).size();
    const std::size_t logged = console_.Log().size();
    view().OpenProject(dir_ / c.name);
    const std::vector<std::string> errors = errorBoxes(view(), boxes_);
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_EQ(errors.back(), "The file '" + (dir_ / c.name).string() + c.message);
    EXPECT_EQ(view().CurrentProjectFile(), (dir_ / "good.dat").string());
    EXPECT_EQ(Access::titleFile(view()), (dir_ / "good.dat").string());
    EXPECT_EQ(console_.Log().size(), logged) << "the core was not asked";
  }
}

TEST_F(FileActionsTest, BrowsersStartInTheWorkingDirectoryJoinedWithThePrefix) {
  fs::create_directories(dir_ / "in");
  fs::create_directories(dir_ / "out");
  core::IOSETTINGS.PREFIX[core::PREFIX_INPUT - 1] = "in";
  core::IOSETTINGS.LPREFIX[core::PREFIX_INPUT - 1] = 2;
  core::IOSETTINGS.PREFIX[core::PREFIX_OUTPUT - 1] = "out/";
  core::IOSETTINGS.LPREFIX[core::PREFIX_OUTPUT - 1] = 4;
  ImGui::NewFrame();
  view().OpenFileBrowser("Open", 0);
  ImGui::FileBrowser& open = *Access::currentBrowser(view());
  EXPECT_EQ(&open, Access::openBrowser(view()).get());
  EXPECT_EQ(open.currentDirectory, dir_ / "in");
  EXPECT_EQ(open.PopupName(), "Open##filebrowser_");
  EXPECT_EQ(open.ExtensionFilters(), (std::vector<std::string>{".dat", ".*"}));
  EXPECT_TRUE(open.openRequest);
  EXPECT_TRUE(open.statusText.empty());

  view().OpenFileBrowser("Save As", 1);
  ImGui::FileBrowser& save = *Access::currentBrowser(view());
  EXPECT_EQ(&save, Access::saveBrowser(view()).get());
  EXPECT_EQ(save.currentDirectory, dir_ / "out");

  view().OpenFileBrowser("Load Basemap (.png file)", 5);
  EXPECT_EQ(Access::currentBrowser(view())->currentDirectory, dir_);
  EXPECT_EQ(Access::currentBrowser(view())->ExtensionFilters(), std::vector<std::string>{".png"});

  // A prefix naming a missing directory: the working directory and the error.
  fs::remove(dir_ / "in");
  view().OpenFileBrowser("Open", 0);
  EXPECT_EQ(open.currentDirectory, dir_);
  EXPECT_EQ(open.statusText.rfind("last error: ", 0), 0u);
  ImGui::Render();
}

}  // namespace
