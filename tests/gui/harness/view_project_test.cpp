// Project save and open in the running program: the save browser, a typed name and " OK "
// write the model; in a new run the open browser, a click on the file and " OK " load it, and
// the canvas shows the same elements in the same places.
#include <filesystem>
#include <fstream>
#include <functional>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/FileBrowser.h"
#include "gui/bridge/OrvikConsole.h"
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

  // The open becomes the pending file action, as a confirmed browser makes it: the view's frame
  // update carries it out (its questions wait there, outside the test's own actions).
  void pend(const std::string& file) {
    atNextUpdate([this, file] {
      Access::pendingPath(view()) = std::filesystem::absolute(file);
      Access::pendingFileAction(view()) = aem::FileAction::Open;
    });
  }
  // Opens the file as the Project menu's browser does, with the answer to a question about
  // the loaded model (-1: none expected); true when that question was asked.
  bool open(const std::string& file, int choice = -1) {
    bool asked = false;
    eachUpdate([&] {
      if (popupOpen("Open Project")) asked = true;
      return asked;
    });
    if (choice >= 0) chooseWhenShown("Open Project", choice);
    const int loads = aem::app().store->ImportCount();
    pend(file);
    EXPECT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600));
    step(5);
    return asked;
  }
  // Element counts (head wells, line-sinks) and heads at a few points after a solve.
  struct Model {
    int wells = 0;
    int linesinks = 0;
    std::vector<double> heads;
    bool operator==(const Model&) const = default;
  };
  Model solved() {
    typeLines({"solv"});
    Model m{headWells(), aem::CORElsnumber(), {}};
    for (const std::complex<double> z : {std::complex<double>(30, 40), {-60, -20}, {5, 90}})
      m.heads.push_back(core::SPHEADD(1, z));
    return m;
  }
};

// A river and a well in a uniform flow, solvable on its own.
const char* const kRiverModel =
    "aqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\nretu\ngive\nunif 1 0\nretu\n"
    "line\nhead\n-20 0 20 0 15 [river]\nretu\nwell\nhead\n0 50 14 0.3 [W1]\nretu\n"
    "switch\n  end\n";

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

// Open over a loaded model asks: "Replace" gives what one open in a fresh program gives, "Add"
// adds the file's elements to the model.
TEST_F(ProjectHarness, OpenOverAModelReplacesItOrAddsToIt) {
  std::ofstream("river.dat") << kRiverModel;
  start();
  step(3);
  EXPECT_FALSE(open("river.dat")) << "nothing to replace in a fresh program";
  const Model fresh = solved();
  ASSERT_EQ(fresh.wells, 1);
  ASSERT_EQ(fresh.linesinks, 1);

  bool savedAsked = false;
  eachUpdate([&] {
    savedAsked = savedAsked || popupOpen("Save Changes?");
    return false;
  });
  EXPECT_TRUE(open("river.dat", 0));
  EXPECT_EQ(solved(), fresh);
  EXPECT_TRUE(open("river.dat", 0));
  EXPECT_EQ(solved(), fresh);
  EXPECT_FALSE(savedAsked) << "a solve changes nothing that is saved";
  EXPECT_EQ(view().CurrentProjectFile(), (dir_ / "river.dat").string());

  EXPECT_TRUE(open("river.dat", 1));
  typeLines({"solv"});
  EXPECT_EQ(headWells(), 2);
  EXPECT_EQ(aem::CORElsnumber(), 2);
}

// A model with a file added is no file's: the title says so, and "Save" asks for a name rather
// than writing the merged model over either opened file.
TEST_F(ProjectHarness, SaveAfterAddAsksForANameAndWritesNoOpenedFile) {
  const std::string other =
      "well\nhead\n60 -40 13 0.3 [W2]\nretu\nswitch\n  end\n";
  std::ofstream("river.dat") << kRiverModel;
  std::ofstream("other.dat") << other;
  start();
  step(3);
  open("river.dat");
  ASSERT_EQ(view().CurrentProjectFile(), (dir_ / "river.dat").string());
  EXPECT_TRUE(open("other.dat", 1));
  ASSERT_EQ(headWells(), 2);
  EXPECT_EQ(view().CurrentProjectFile(), "");
  EXPECT_NE(title().find("Unsaved model (other.dat added)"), std::string::npos) << title();

  // Project > Save: the bar's first menu, its second entry.
  releaseConsole();
  const auto bar = windowRect("##MainMenuBar");
  ASSERT_TRUE(bar);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float project = bar->Min.x + style.WindowPadding.x + style.ItemSpacing.x * 0.5f +
                        ImGui::CalcTextSize("Project").x * 0.5f;
  play(EventScript().click(static_cast<int>(project), static_cast<int>(bar->GetCenter().y)));
  ASSERT_TRUE(popupOpen("##Menu_00"));
  const ImVec2 first = ImGui::FindWindowByName("##Menu_00")->DC.CursorStartPos;
  play(EventScript().click(
      static_cast<int>(first.x + 10),
      static_cast<int>(first.y + ImGui::GetTextLineHeightWithSpacing() + ImGui::GetFontSize() / 2)));
  EXPECT_TRUE(stepUntil([&] { return windowRect("Save##filebrowser_").has_value(); }, 60))
      << "a name is asked for";
  step(5);
  const auto text = [](const char* file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(text("river.dat"), kRiverModel);
  EXPECT_EQ(text("other.dat"), other);
}

// A project file that ends inside a module (cut short, or a line that is not text) leaves the
// core at its main menu, its messages in the console and their lines in the Error box; the
// title says the file was read with errors.
TEST_F(ProjectHarness, DamagedProjectFilesEndAtTheMainMenu) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // in the console
    std::string boxLine;  // in the box
  };
  const std::string river = kRiverModel;
  const Case cases[] = {
      {"cut.dat", river.substr(0, river.find("retu\nline")),  // inside GIVEN
       "+++END OF FILE ENCOUNTERED; CONTROL TRANSFERRED TO KEYBOARD+++",
       "line 10:  +++END OF FILE ENCOUNTERED"},
      {"binary.dat",
       std::string("aqui\nperm 10\n\x89PNG\r\n\x1a\n") + std::string(3, '\0') + "\rIHDR\nline\n",
       "+++LINE 4 OF THE COMMAND FILE IS NOT TEXT; THE FILE IS NOT READ FURTHER+++",
       "line 4: +++LINE 4 OF THE COMMAND FILE IS NOT TEXT"},
  };
  start();
  step(3);
  // Opening over the partly read model asks about its changes: not saved.
  bool answering = false;
  eachUpdate([this, &answering] {
    const bool shown = popupOpen("Save Changes?");
    if (shown && !answering) chooseWhenShown("Save Changes?", 1);
    answering = shown;
    return false;
  });
  for (const Case& c : cases) {
    std::ofstream(c.name, std::ios::binary) << c.text;
    std::string box;
    recordMessage("Error", box);
    okWhenShown("Error");
    pend(c.name);
    ASSERT_TRUE(stepUntil([&] { return !box.empty() && !popupOpen("Error"); }, 600)) << c.name;
    step(3);
    aem::OrvikConsole& console = *aem::app().console;
    EXPECT_EQ(console.MenuPath(), "") << c.name;
    bool inConsole = false;
    for (const std::string& line : consoleLog())
      inConsole = inConsole || line.find(c.message) != std::string::npos;
    EXPECT_TRUE(inConsole) << c.name;
    EXPECT_NE(box.find(c.boxLine), std::string::npos) << box;
    EXPECT_NE(title().find(std::string(c.name) + " (read with errors)"), std::string::npos)
        << title();
    EXPECT_NE(view().CurrentProjectFile(), (dir_ / c.name).string());

    // The next typed command is the main menu's.
    const std::size_t before = console.Messages().size();
    typeLines({"time 4"});
    EXPECT_EQ(console.Messages().size(), before) << c.name;
  }
}

// Exit after a change asks about it: Cancel stays, Yes saves to the project file and exits.
TEST_F(ProjectHarness, ExitAfterAChangeAsksAboutSaving) {
  std::ofstream("river.dat") << kRiverModel;
  start();
  step(3);
  open("river.dat");
  typeLines({"well", "head", "60 -40 13 0.3 [W2]", "retu"});
  ASSERT_EQ(headWells(), 2);

  bool exitAsked = false;
  eachUpdate([&] {
    exitAsked = exitAsked || popupOpen("Exit Orvik");
    return false;
  });
  chooseWhenShown("Save Changes?", 2);
  view().OnQuit();
  EXPECT_TRUE(stepUntil([&] { return !aem::OrvikViewTestAccess::exitRequested(view()); }, 300));
  step(5);
  EXPECT_TRUE(loopRunning());

  chooseWhenShown("Save Changes?", 0);
  view().OnQuit();
  EXPECT_TRUE(stepUntil([this] { return !loopRunning(); }, 400));
  EXPECT_FALSE(exitAsked);
  std::ifstream saved("river.dat");
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("W2"), std::string::npos) << text;
}

// A double click on a folder enters it; the pointer then moved to the empty end of the list
// hovers no file and nothing is chosen. The move comes as the window system sends it, an event
// with no warp of the pointer: the toolkit must follow the event, not SDL's cached global state
// (on X11 it goes stale once a press has grabbed the pointer).
TEST_F(ProjectHarness, DoubleClickIntoAFolderChoosesNothing) {
  std::filesystem::create_directory(dir_ / "folder");
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) std::ofstream(dir_ / "folder" / name) << "x\n";
  start();
  step(3);
  releaseConsole();
  openBrowser("Open", 0, aem::FileAction::Open);
  const ImVec2 folder = browser().ItemCenter("[D] folder");
  ASSERT_GE(folder.x, 0.0f);
  const int x = static_cast<int>(folder.x);
  const int y = static_cast<int>(folder.y);
  play(EventScript().click(x, y).click(x, y));
  ASSERT_TRUE(stepUntil([&] { return browser().ItemCenter("[F] a.dat").x >= 0.0f; }, 60));
  const ImVec2 ok = browser().ItemCenter(" OK ");
  const int awayY = static_cast<int>(ok.y) - 30;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(renderer().getSDLWindow());
  motion.motion.x = x + 5;
  motion.motion.y = awayY;
  SDL_PushEvent(&motion);
  step(4);
  EXPECT_EQ(browser().currentDirectory, dir_ / "folder");
  EXPECT_TRUE(browser().chosenNames.empty());
  EXPECT_FLOAT_EQ(ImGui::GetIO().MousePos.x, static_cast<float>(x + 5));
  EXPECT_FLOAT_EQ(ImGui::GetIO().MousePos.y, static_cast<float>(awayY));
  for (const char* row : {"[F] a.dat", "[F] b.dat", "[F] c.dat"}) {
    const ImVec2 c = browser().ItemCenter(row);
    EXPECT_GT(std::abs(c.y - ImGui::GetIO().MousePos.y), 10.0f) << row;
  }
}

// A line the core refuses while a project opens changes nothing: the model as read counts as
// opened, and opening a project again asks nothing about saving changes.
TEST_F(ProjectHarness, AnOpenWithARefusedLineLeavesNoChangesToSave) {
  std::string withError = kRiverModel;
  withError.insert(withError.find("line\nhead"), "bogus\n");
  std::ofstream("refused.dat") << withError;
  start();
  step(3);
  bool savedAsked = false;
  eachUpdate([&] {
    savedAsked = savedAsked || popupOpen("Save Changes?");
    return false;
  });
  chooseWhenShown("Save Changes?", 2);  // were it asked: Cancel, and the open stops there
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "opened over itself" : "opened");
    std::string box;
    recordMessage("Error", box);
    okWhenShown("Error");
    bool replaceAsked = false;
    if (again) {
      eachUpdate([&] { return replaceAsked = replaceAsked || popupOpen("Open Project"); });
      chooseWhenShown("Open Project", 0);
    }
    const int loads = aem::app().store->ImportCount();
    pend("refused.dat");
    ASSERT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads && !box.empty() &&
                                       !popupOpen("Error"); }, 600));
    step(3);
    EXPECT_EQ(replaceAsked, again);
    EXPECT_EQ(headWells(), 1);
    EXPECT_FALSE(view().ModelChangedSinceSave());
  }
  EXPECT_FALSE(savedAsked);
}

// The path bar of a folder four levels down fits the dialog: the current folder's button and
// the refresh button lie within it, and "..." leads to the folder above the first one shown.
TEST_F(ProjectHarness, ThePathBarOfADeepFolderFitsTheDialog) {
  const std::filesystem::path deep =
      dir_ / "models-of-the-valley" / "deeper-folder-level" / "third-level-name" / "fourth";
  std::filesystem::create_directories(deep);
  start();
  step(3);
  releaseConsole();
  openBrowser("Open", 0, aem::FileAction::Open);
  atNextUpdate([&] { browser().ChangeDirectory(deep); });
  step(4);
  const std::optional<ImRect> dialog = windowRect("Open##filebrowser_");
  ASSERT_TRUE(dialog);
  for (const char* item : {"fourth", "*", "..."}) {
    const ImVec2 c = browser().ItemCenter(item);
    EXPECT_TRUE(dialog->Contains(c)) << item << " at " << c.x << " in " << dialog->Min.x
                                     << ".." << dialog->Max.x;
  }
  clickItem("...");
  EXPECT_LT(browser().currentDirectory.string().size(), deep.string().size());
  EXPECT_EQ(deep.string().rfind(browser().currentDirectory.string(), 0), 0u);
}

// After results are shown (a solve puts the view in Results mode), a new model, read with
// "Replace" or made by the core's reset typed at the console, is shown as a new window shows
// one: Input mode with its toolkit, and the polygon's black sides on the input canvas rather
// than a black results map.
TEST_F(ProjectHarness, ANewModelAfterResultsIsShownAsInANewWindow) {
  std::ofstream("river.dat") << kRiverModel;
  std::ofstream("square.dat") << "poly\ninput SQ\n-120 -60\n-20 -60\n-20 40\n-120 40\nretu\n"
                                 "switch\n  end\n";
  start();
  step(3);
  struct Case {
    const char* name;
    std::function<void()> renew;
  };
  const Case cases[] = {
      {"Open with Replace", [&] { open("square.dat", 0); }},
      {"reset typed, then Open", [&] {
         typeLines({"rese", "y"});
         step(3);
         EXPECT_TRUE(view().IsInputMode());
         chooseWhenShown("Save Changes?", 1);  // the emptied model differs from the file's
         open("square.dat");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open("river.dat", polygons() + headWells() > 0 ? 0 : -1);
    typeLines({"solv"});
    step(3);
    ASSERT_TRUE(view().IsResultsMode());
    c.renew();
    step(3);
    ASSERT_EQ(polygons(), 1);
    EXPECT_EQ(headWells(), 0);
    EXPECT_TRUE(view().IsInputMode());
    EXPECT_TRUE(Access::showInputToolkit(view()));
    EXPECT_FALSE(Access::showResultsToolkit(view()));
    EXPECT_NE(title().find("(Input Mode)"), std::string::npos) << title();
    // The black lines are the square's sides alone: 100 by 100 units, a small part of the map.
    const Frame f = screenshot("renewed");
    const auto box = boundingBox(f, kBlack);
    ASSERT_TRUE(box);
    const ImVec2 a = canvasPoint(-120, -60), b = canvasPoint(-20, 40);
    EXPECT_NEAR(box->x1 - box->x0, std::fabs(b.x - a.x), 12.0f);
    EXPECT_NEAR(box->y1 - box->y0, std::fabs(b.y - a.y), 12.0f);
  }
}
