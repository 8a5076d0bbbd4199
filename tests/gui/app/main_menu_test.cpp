// The main menu bar and the Shortcuts window with the GUI toolkit and no window, the real core
// behind them. Frames draw the menu bar (and the Shortcuts window) as the frame render does;
// items are found by moving the pointer over their window until the toolkit reports the item
// of that label hovered, never by pixel constants.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/FileBrowser.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/varel/Varel.h"
#include "support/pending_calls.h"
#include "support/gui_fixture.h"
#include "support/headless_toolkit.h"
#include "support/view_access.h"

using namespace aem;
using Access = OrvikViewTestAccess;

namespace {

constexpr const char* kBar = "##MainMenuBar";
constexpr const char* kMenu = "##Menu_00";     // the open menu
constexpr const char* kSubmenu = "##Menu_01";  // a submenu of it

class MainMenuTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    startCore();
    resetPendingForTest();
    view_ = std::make_unique<OrvikView>();
    app().view = view_.get();
    app().graphics = &graphics_;
    app().store = &store_;
    view_->InstallMessageHandlers();
    Access::console(*view_) = &console_;
    Access::values(*view_) = &values_;
    // The dialogs as the view's set-up makes them.
    Access::plotDialog(*view_) = std::make_shared<PlotDialog>();
    Access::gridDialog(*view_) = std::make_shared<GridDialog>(Access::plotDialog(*view_), 1, 1);
    Access::solveDialog(*view_) = new SolveDialog(Access::gridDialog(*view_));
  }
  void TearDown() override {
    // The fixture owns the console and the values.
    Access::console(*view_) = nullptr;
    Access::values(*view_) = nullptr;
    view_.reset();
    app().graphics = nullptr;
    app().store = nullptr;
    app().hoverDelay = 0.3f;
    gAutomaticallyPlotAfterGrid = true;
    resetPendingForTest();
    GuiTest::TearDown();
  }

  // One frame render's menus, with the pointer where the test put it.
  void frame() {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse_;
    io.MouseDown[0] = pressed_;
    ImGui::NewFrame();
    coreGate().SetFrameRender(true);
    view_->ShowMainMenuBar();
    if (shortcuts_) view_->ShowShortcuts();
    coreGate().SetFrameRender(false);
    ImGui::Render();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  ImGuiWindow* window(const char* name) {
    ImGuiWindow* w = ImGui::FindWindowByName(name);
    return w != nullptr && w->Active && !w->Hidden ? w : nullptr;
  }
  // The point over the item of this label in the window, one frame per probe: along the menu
  // bar; down a menu's left side, where every entry starts; over a whole other window.
  // A combo's entries are under their index.
  std::optional<ImVec2> locate(const char* name, const char* label, int index = -1) {
    ImGuiWindow* w = window(name);
    if (w == nullptr) return std::nullopt;
    const bool bar = std::string(name) == kBar;
    // The bar's items are under its "##menubar" id.
    const ImGuiID id =
        bar          ? ImGui::GetIDWithSeed(label, nullptr,
                                            ImGui::GetIDWithSeed("##menubar", nullptr, w->ID))
        : index >= 0 ? ImGui::GetIDWithSeed(label, nullptr, w->GetIDNoKeepAlive(index))
                     : w->GetIDNoKeepAlive(label);
    return locateId(name, id);
  }
  // The same for the item of this id.
  std::optional<ImVec2> locateId(const char* name, ImGuiID id) {
    ImGuiWindow* w = window(name);
    if (w == nullptr) return std::nullopt;
    const std::string n(name);
    const bool bar = n == kBar;
    const bool menu = n.rfind("##Menu_", 0) == 0 || n.rfind("##Combo_", 0) == 0;
    const ImVec2 lo = w->Pos, size = w->Size;
    const float left = ImGui::GetStyle().WindowPadding.x + 6.0f;
    const auto probe = [&](float x, float y) {
      mouse_ = ImVec2(lo.x + x, lo.y + y);
      frame();
      return GImGui->HoveredId == id;
    };
    if (bar) {
      for (float x = 1.0f; x < size.x; x += 2.0f)
        if (probe(x, size.y * 0.5f)) return mouse_;
    } else if (menu) {
      for (float y = 1.0f; y < size.y; y += 2.0f)
        if (probe(left, y)) return mouse_;
    } else {
      for (float y = 1.0f; y < size.y; y += 3.0f)
        for (float x = 1.0f; x < size.x; x += 4.0f)
          if (probe(x, y)) return mouse_;
    }
    return std::nullopt;
  }
  // A click on empty space closes the open menus.
  void closeMenus() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    clickAt(ImVec2(display.x * 0.5f, display.y - 5.0f));
  }
  void clickAt(ImVec2 p) {
    mouse_ = p;
    frame();
    pressed_ = true;
    frame();
    pressed_ = false;
    frames(2);
  }
  // Clicks the item; false when it is not there.
  bool click(const char* name, const char* label) {
    const auto p = locate(name, label);
    if (p) clickAt(*p);
    return p.has_value();
  }
  // Opens a menu of the bar and clicks one of its items (in a submenu when one is given).
  void choose(const char* menu, const char* item, const char* submenu = nullptr) {
    ASSERT_TRUE(click(kBar, menu)) << menu;
    if (submenu != nullptr) {
      ASSERT_TRUE(locate(kMenu, submenu)) << submenu;
      frames(3);
      ASSERT_TRUE(click(kSubmenu, item)) << item;
    } else {
      ASSERT_TRUE(click(kMenu, item)) << item;
    }
  }
  bool called(const std::string& name) {
    const auto& calls = pendingCalls();
    return std::find(calls.begin(), calls.end(), name) != calls.end();
  }
  const std::deque<std::string>& messages() { return Access::messages(*view_); }

  HeadlessToolkit toolkit_;
  GraphicsWindow graphics_;
  ArrayContainer_c store_;
  std::unique_ptr<OrvikView> view_;
  ImVec2 mouse_{-100.0f, -100.0f};
  bool pressed_ = false;
  bool shortcuts_ = false;
};

TEST_F(MainMenuTest, TestingMenuOnlyWithTheTestingSetting) {
  frames(2);
  EXPECT_TRUE(locate(kBar, "Help"));
  EXPECT_FALSE(locate(kBar, "Testing"));

  Access::testing(*view_) = true;
  frames(2);
  choose("Testing", "Test ImGui Demo");
  EXPECT_TRUE(Access::showDemoWindow(*view_));
  choose("Testing", "Test Edit Tool");  // no "E" tool in this toolkit-less view: nothing
  choose("Testing", "Test Aquifer Settings");
  for (int i = 0; i < 2; ++i) {  // an auto-sized window shows from its second frame
    ImGui::NewFrame();
    ShowPolyAquiferSettings();
    ImGui::Render();
  }
  EXPECT_NE(window("Aquifer Inhomogeneity Settings"), nullptr);
}

TEST_F(MainMenuTest, ShowBasemapIsGreyedOutUntilABasemapIsLoaded) {
  Access::basemapLoaded(*view_) = true;
  frames(2);
  ASSERT_TRUE(click(kBar, "View"));
  const auto item = locate(kMenu, "Show Basemap (F7)");
  ASSERT_TRUE(item);
  EXPECT_FALSE(GImGui->HoveredIdDisabled);

  Access::basemapLoaded(*view_) = false;
  mouse_ = *item;
  frames(2);
  EXPECT_TRUE(GImGui->HoveredIdDisabled) << "greyed out without a basemap";

  Access::basemapLoaded(*view_) = true;
  frames(2);
  EXPECT_FALSE(GImGui->HoveredIdDisabled);
  clickAt(*item);
  EXPECT_FALSE(Access::basemapVisible(*view_)) << "toggled off";
}

TEST_F(MainMenuTest, AdvancedSettingsNameTheBasemapBrightnessFields) {
  frames(2);
  ASSERT_TRUE(click(kBar, "Settings"));
  ASSERT_TRUE(locate(kMenu, "Advanced"));
  frames(3);
  ImGuiWindow* advanced = window(kSubmenu);
  ASSERT_NE(advanced, nullptr);
  // A number field with steps: its text field is the "" item under the label's id.
  const auto field = [&](const char* label) {
    return locateId(kSubmenu,
                    ImGui::GetIDWithSeed("", nullptr, advanced->GetIDNoKeepAlive(label)));
  };
  EXPECT_TRUE(field("Input Mode Basemap Brightness"));
  EXPECT_TRUE(field("Results Mode Basemap Brightness"));
  EXPECT_FALSE(field("Input Mode Basemap Brigthness"));
  closeMenus();
}

TEST_F(MainMenuTest, ViewMenuTogglesItsPanels) {
  const struct {
    const char* item;
    bool& (*flag)(OrvikView&);
  } cases[] = {{"ORVIK Console (F5)", Access::showConsole},
               {"Shortcuts (F6)", Access::showShortcuts}};
  frames(2);
  for (const auto& c : cases) {
    const bool before = c.flag(*view_);
    choose("View", c.item);
    EXPECT_NE(c.flag(*view_), before) << c.item;
  }
}

TEST_F(MainMenuTest, LayersToShowStayWithinTheModelAndTheMaximum) {
  for (int layer = 1; layer <= 3; ++layer) {
    InfAquifer_c* aquifer = store_.NewInfAquifer();
    aquifer->m_layer = layer;
    aquifer->m_base = -20.0 * (layer - 1);
    aquifer->m_conductivity = 10.0;
    aquifer->m_thickness = 10.0;
    aquifer->m_porosity = 0.2;
    aquifer->m_initialised = 1;
  }
  values_.SetChanged(8);
  ASSERT_TRUE(store_.PutAquifers());
  ASSERT_EQ(COREaqgetnlayers(), 3);
  const struct {
    int typed, kept;
    std::string message;
  } cases[] = {
      {4, 4, ""},
      {0, 3,
       "The Layer tool cannot be set to display fewer layers than contained in the model, which "
       "is 3.\n\nThe layer tool has been set to show 3 layers."},
      {9, 6,
       "The maximum number of layers in this version of ORVIK is 6.\n\nThe layer tool has been "
       "set to show 6 layers."},
  };
  for (const auto& c : cases) {
    Access::messages(*view_).clear();
    Access::messageNames(*view_).clear();
    Access::messageShowOk(*view_).clear();
    Access::messageShowPtr(*view_).clear();
    Access::messageOpenPopup(*view_).clear();
    coreGate().SetFrameRender(true);  // as from the menu: the box is queued, no wait
    EXPECT_EQ(view_->SetLayersToShow(c.typed), c.kept) << c.typed;
    coreGate().SetFrameRender(false);
    if (c.message.empty()) {
      EXPECT_TRUE(messages().empty()) << c.typed;
    } else {
      ASSERT_EQ(messages().size(), 1u) << c.typed;
      EXPECT_EQ(messages().front(), c.message);
      EXPECT_EQ(Access::messageNames(*view_).front(), "Error");
    }
  }
}

TEST_F(MainMenuTest, PlotButtonComesWithTheSettingAndTheWindowGoesBackToTheRightEdge) {
  shortcuts_ = true;
  frames(3);
  const float right = ImGui::GetIO().DisplaySize.x;
  ImGuiWindow* w = window("Shortcuts");
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->Pos.x + w->Size.x, right);
  EXPECT_TRUE(locate("Shortcuts", "Solve"));
  EXPECT_FALSE(locate("Shortcuts", "Plot")) << "plotted after each grid: no button";

  ImGui::SetWindowPos("Shortcuts", ImVec2(100.0f, 300.0f));
  frames(2);
  choose("Settings", "Automatically Plot After Grid", "Advanced");
  EXPECT_FALSE(gAutomaticallyPlotAfterGrid);
  closeMenus();
  w = window("Shortcuts");
  EXPECT_FLOAT_EQ(w->Pos.x + w->Size.x, right) << "placed at the right edge again";
  EXPECT_LT(w->Pos.y, 100.0f);

  // Each button runs its dialog's apply: it queues its command, reports what it did or tells
  // why it cannot.
  const struct {
    const char* button;
    const char* apply;
  } buttons[] = {{"Solve", "SolveDialog::Apply"},
                 {"Grid", "GridDialog::CreateGrid"},
                 {"Plot", "PlotDialog::PlotAndReport"}};
  for (const auto& b : buttons) {
    const std::size_t commands = Access::storedCommands(*view_).size();
    const std::size_t boxes = messages().size();
    const std::size_t lines = console_.Log().size();
    ASSERT_TRUE(click("Shortcuts", b.button));
    EXPECT_TRUE(called(b.apply) || Access::storedCommands(*view_).size() > commands ||
                messages().size() > boxes || console_.Log().size() > lines)
        << b.button;
  }
}

TEST_F(MainMenuTest, ShowToolTipsSetsTheProgramWideHoverDelay) {
  shortcuts_ = true;
  frames(2);
  const auto solve = locate("Shortcuts", "Solve");
  ASSERT_TRUE(solve);
  const auto tooltipAfter = [&](int n) {
    mouse_ = ImVec2(-100.0f, -100.0f);
    frames(2);
    mouse_ = *solve;
    frames(n);
    return window("##Tooltip_00") != nullptr;
  };
  EXPECT_FALSE(tooltipAfter(5)) << "not before 0.3 s";
  EXPECT_TRUE(tooltipAfter(30)) << "after half a second";

  choose("Settings", "Show Tool Tips");
  EXPECT_EQ(app().hoverDelay, 1000.0f);
  closeMenus();
  EXPECT_FALSE(tooltipAfter(120)) << "tool tips off";
  choose("Settings", "Show Tool Tips");
  EXPECT_FLOAT_EQ(app().hoverDelay, 0.3f);
}

TEST_F(MainMenuTest, DeleteSelectedAsksAndDeletesOnlyOnYes) {
  const struct {
    int answer;
    bool deleted;
  } cases[] = {{1, false}, {0, true}};
  frames(2);
  for (const auto& c : cases) {
    resetPendingForTest();
    // A selected element the deletion destroys.
    auto* element = new MLGiven_c;
    element->ToggleSelected();
    store_.AddToKind(element);
    store_.Selected(ArrayContainer_c::kGivenVA).Append(element);
    const auto held = [&] { return store_.All(ArrayContainer_c::kGivenVA).Contains(element); };
    choose("Edit", "Delete Selected Objects");
    ASSERT_FALSE(Access::questions(*view_).empty());
    EXPECT_EQ(Access::questions(*view_).front(),
              "Are you sure you want to delete all selected objects?");
    EXPECT_TRUE(held()) << "not before the answer";
    // The box answered, as the frame's message code records it.
    Access::questions(*view_).clear();
    Access::questionNames(*view_).clear();
    Access::questionAnswers(*view_).clear();
    Access::questionOpenPopup(*view_).clear();
    Access::questionShown(*view_) = false;
    Access::lastAnswer(*view_) = c.answer;
    Access::lastAnswerName(*view_) = "Delete Selected";
    frames(2);
    EXPECT_EQ(!held(), c.deleted) << c.answer;
    if (held()) store_.DeleteVarel(element);
  }
}

TEST_F(MainMenuTest, FileEntriesOpenTheirBrowsers) {
  Access::openBrowser(*view_) = std::make_shared<ImGui::FileBrowser>(0);
  Access::saveBrowser(*view_) = std::make_shared<ImGui::FileBrowser>(2);
  frames(2);
  // Each entry opens the browser of its kind under its caption and chooses its action.
  const struct {
    const char* item;
    bool save;
    FileAction action;
  } cases[] = {{"Open", false, FileAction::Open},
               {"Save", true, FileAction::Save},
               {"Save As (Selected)", true, FileAction::SaveSelected},
               {"Load Basemap", false, FileAction::LoadBasemap}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Access::currentBrowser(*view_).reset();
    choose("Project", c.item);
    EXPECT_EQ(Access::currentBrowser(*view_),
              c.save ? Access::saveBrowser(*view_) : Access::openBrowser(*view_));
    EXPECT_EQ(Access::chosenFileAction(*view_), c.action);
  }

  // With a project file "Save" writes it at once; no basemap in section mode.
  Access::chosenFileAction(*view_) = FileAction::None;
  Access::currentBrowser(*view_).reset();
  const std::string path = (dir_ / "model.dat").string();
  Access::currentProjectFile(*view_) = path;
  choose("Project", "Save");
  EXPECT_TRUE(std::filesystem::exists(path));
  console_.SetSectionMode(true);
  choose("Project", "Load Basemap");
  console_.SetSectionMode(false);
  EXPECT_EQ(Access::currentBrowser(*view_), nullptr);
  EXPECT_EQ(Access::chosenFileAction(*view_), FileAction::None);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages().front(), "A basemap cannot be loaded while in section mode.");
}

TEST_F(MainMenuTest, TransformBasemapNeedsABasemap) {
  frames(2);
  choose("Utilities", "Transform Basemap");
  EXPECT_FALSE(Access::showTransformBasemap(*view_));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages().front(), "Please load a basemap before transforming basemap.");

  Access::basemapLoaded(*view_) = true;
  choose("Utilities", "Transform Basemap");
  EXPECT_TRUE(Access::showTransformBasemap(*view_));
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(MainMenuTest, LineWidthSetsThePenWidthModifier) {
  frames(2);
  const struct {
    const char* choice;
    int index, modifier;
  } cases[] = {{"Thick", 2, 4}, {"Thin", 0, 2}, {"Medium", 1, 3}};
  for (const auto& c : cases) {
    choose("Settings", "Line Width");
    const auto entry = locate("##Combo_01", c.choice, c.index);
    ASSERT_TRUE(entry) << c.choice;
    clickAt(*entry);
    EXPECT_EQ(graphics_.GetPenWidthModifier(), c.modifier) << c.choice;
    closeMenus();
  }
}

}  // namespace

// Items that enter the core (Save writes the core's sections, the Shortcuts run their dialogs'
// Apply) do nothing while the core is inside a command (its line read inside WELL) and work at
// rest; the Shortcuts' Solve pressed inside the command runs once the core has left it.
TEST_F(MainMenuTest, ItemsThatEnterTheCoreWaitForItAtRest) {
  shortcuts_ = true;
  const std::filesystem::path saved = dir_ / "quick.dat";
  Access::currentProjectFile(*view_) = saved.string();
  const auto done = [&] {
    return static_cast<int>(Access::storedCommands(*view_).size() + messages().size()) +
           (std::filesystem::exists(saved) ? 100 : 0);
  };
  const struct {
    const char* item;
    std::function<void()> press;
    int effect;  // at rest: 100 for the saved file, 1 for a queued command or a box
    int fromInside = 0;  // of the press inside WELL, once the core has left it
  } cases[] = {
      {"Project > Save",
       [&] {
         if (click(kBar, "Project")) click(kMenu, "Save");
         closeMenus();
       },
       100},
      {"Shortcuts > Grid", [&] { click("Shortcuts", "Grid"); }, 1},
      {"Shortcuts > Solve", [&] { click("Shortcuts", "Solve"); }, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    frames(3);
    std::filesystem::remove(saved);
    Access::storedCommands(*view_).clear();
    const int before = done();
    int inside = -1;
    bool waited = false;
    app().startEventSubLoop = [&] {
      if (waited) return;
      waited = true;
      EXPECT_FALSE(coreGate().Allows(GateUse::Model));
      c.press();
      inside = done() - before;
    };
    type("well");
    app().startEventSubLoop = nullptr;
    ASSERT_TRUE(waited);
    EXPECT_EQ(inside, 0);
    type("retu");
    ASSERT_TRUE(coreGate().Allows(GateUse::Model));
    c.press();
    EXPECT_EQ(done() - before, c.effect + c.fromInside);
  }
}
