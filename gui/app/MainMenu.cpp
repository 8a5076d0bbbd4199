// The main menu bar (Project, Edit, View, Settings, Utilities, Help and, with the setting
// "testing", Testing) and the Shortcuts window, drawn by the frame render. Menus are drawn anew
// each frame and act in the same call; questions asked from here cannot wait, so their answers
// are collected in later frames.
#include <imgui.h>

#include <string>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/app/GuiAssert.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/tools/Toolkit.h"
#include "gui/well/WellTools.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

// The "Show Tool Tips" box writes one of these two values to app().hoverDelay, so tips are held
// back by a far longer delay.
constexpr float kToolTipsOn = 0.3f;
constexpr float kToolTipsOff = 1000.0f;

}  // namespace

// EndMainMenuBar may only be called when BeginMainMenuBar returned true, hence the early return.
// The Project, Edit and Testing functions also do work after their own menu is closed, such as
// drawing the file browser or collecting an answer, so they are called on every pass and not only
// while their menu is open.
void OrvikView::ShowMainMenuBar() {
  if (!ImGui::BeginMainMenuBar()) return;
  ShowProjectMenu();
  ShowEditMenu();
  if (ImGui::BeginMenu("View")) {
    ShowViewMenu();
    ImGui::EndMenu();
  }
  ShowSettingsMenu();
  ShowUtilitiesMenu();
  if (ImGui::BeginMenu("Help")) {
    ImGui::MenuItem("Help menu is under construction", nullptr, false, false);
    ImGui::EndMenu();
  }
  if (m_testing) ShowTestingMenu();
  ImGui::EndMainMenuBar();
}

// ---------------------------------------------------------------------------------------------
// Project and Edit

void OrvikView::ShowProjectMenu() {
  if (ImGui::BeginMenu("Project")) {
    if (ImGui::MenuItem("Open")) {
      // Opening the browser does not wait for a choice. m_chosenFileAction records what it was
      // opened for, so each item that opens it has to set the action as well.
      OpenFileBrowser("Open", 0);
      m_chosenFileAction = FileAction::Open;
    }
    // Saving writes the core's sections: only with the core at rest.
    bool save = false;
    {
      CoreWidgets widgets;
      // MenuItem stands first in the && so that the item is drawn even when the core is busy. The
      // click is carried out in save, so the file work starts after widgets has been destroyed.
      save = ImGui::MenuItem("Save") && widgets.allowed;
    }
    if (save) {
      // A project that already has a file is saved without a browser; an unnamed one takes the
      // same path as "Save As".
      if (!m_currentProjectFile.empty()) {
        QuickSave();
      } else {
        OpenFileBrowser("Save", 1);
        m_chosenFileAction = FileAction::Save;
      }
    }
    if (ImGui::MenuItem("Save As")) {
      OpenFileBrowser("Save As", 1);
      m_chosenFileAction = FileAction::Save;
    }
    if (ImGui::MenuItem("Save As (Selected)")) {
      OpenFileBrowser("Save As (Selected)", 1);
      m_chosenFileAction = FileAction::SaveSelected;
    }
    if (ImGui::MenuItem("Load Basemap")) {
      // Without a console there is no section mode to ask about, and the browser opens.
      if (m_console != nullptr && (m_console->SectionMode() || m_console->CursorOff())) {
        UserMessage("A basemap cannot be loaded while in section mode.", "Error", false, true,
                    true, nullptr);
      } else {
        OpenFileBrowser("Load Basemap (.png file)", 5);
        m_chosenFileAction = FileAction::LoadBasemap;
      }
    }
    // The recorder test comes first, so the item appears only while events are being recorded or
    // played.
    if ((m_renderer->recordingEvents() || m_renderer->playingEvents()) &&
        ImGui::MenuItem("Stop Recording Events"))
      PrepareForAssert();  // stops and saves the recording, the title back to "ORVIK"
    ImGui::Separator();
    // The same handler that Setup installs as the renderer's quitEvent, so both ways of leaving
    // behave alike.
    if (ImGui::MenuItem("Exit")) OnQuit();
    ImGui::EndMenu();
  }
  // Stands outside the menu block because the click that opens the browser also closes the menu;
  // the browser still has to be drawn in the frames that follow.
  ShowFileBrowser();
}

void OrvikView::ShowEditMenu() {
  ArrayContainer_c* store = app().store;
  if (ImGui::BeginMenu("Edit")) {
    if (ImGui::MenuItem("Delete Selected Objects")) {
      // Runs before the question is composed, so that DeleteSelectedQuestion describes the
      // selection after it has been propagated.
      if (store != nullptr) store->PropagateSelection();
      // The title is also the key with which TakeQuestionAnswer finds the answer below: the two
      // strings must stay the same.
      YesNoQuestion(store != nullptr
                        ? store->DeleteSelectedQuestion()
                        : std::string("Are you sure you want to delete all selected objects?"),
                    "Delete Selected");
      m_deleteSelectedAsked = true;
    }
    if (ImGui::MenuItem("Un-Select All Objects") && store != nullptr) store->UnselectAll();
    ImGui::EndMenu();
  }
  // The answer of a question asked in an earlier frame; the deletion waits for the core to rest.
  if (m_deleteSelectedAsked && coreGate().Idle()) {
    // An answer is handed out once, so the Idle test has to come before it is taken. Were it taken
    // while the core is busy, a "yes" would be used up with no deletion.
    const int answer = TakeQuestionAnswer("Delete Selected");
    // 2 means that no answer has come and the flag stays set for the next frame. 0 deletes, and 1
    // merely ends the waiting.
    if (answer != 2) m_deleteSelectedAsked = false;
    if (answer == 0 && store != nullptr) store->DeleteSelected();
  }
}

// ---------------------------------------------------------------------------------------------
// View

void OrvikView::ShowViewMenu() {
  // The flags are passed by value and only set the check marks; the Toggle functions make the
  // change. The Utilities menu differs: it passes addresses and lets ImGui flip the flags.
  if (ImGui::MenuItem("Input Tools (F1)", nullptr, m_showInputToolkit)) ToggleInputMode();
  if (ImGui::MenuItem("Results Tools (F2)", nullptr, m_showResultsToolkit)) ToggleResultsMode();
  if (ImGui::MenuItem("Layer Dialog (F3)", nullptr, m_showLayerPanel)) ToggleLayerDialog();
  if (ImGui::MenuItem("ORVIK Console (F5)", nullptr, m_showConsole)) ToggleConsole();
  if (ImGui::MenuItem("Shortcuts (F6)", nullptr, m_showShortcuts)) ToggleShortcuts();
  ImGui::Separator();
  // The last argument enables the item, so it is greyed out until a basemap is loaded.
  if (ImGui::MenuItem("Show Basemap (F7)", nullptr, m_basemapVisible, m_basemapLoaded))
    ToggleBasemap();
  GraphicsWindow* graphics = app().graphics;
  if (ImGui::MenuItem("Clear Contour Plot") && graphics != nullptr)
    graphics->ClearContourPlot(false);
  if (ImGui::MenuItem("Clear Results Activity") && graphics != nullptr)
    graphics->ClearResultsActivity();
}

// ---------------------------------------------------------------------------------------------
// Settings

int OrvikView::SetLayersToShow(int n) {
  // Returns n limited to what the core allows. With a maximum of 10 and a model of 3 layers, 12
  // becomes 10 and 2 becomes 3, each with a message, while 5 is returned as it is. Both limits are
  // read from the core, so the caller must make sure that the core is at rest.
  if (n < 1) n = 1;
  const int maximum = COREaqmaxlayers();
  if (n > maximum) {
    n = maximum;
    const std::string m = std::to_string(maximum);
    UserMessage("The maximum number of layers in this version of ORVIK is " + m +
                    ".\n\nThe layer tool has been set to show " + m + " layers.",
                "Error", false, true, true, nullptr);
  }
  const int layers = COREaqgetnlayers();
  // Tested after the maximum, so the model's own layer count has the last word. An n below 1 was
  // raised to 1 without a message, but it still gets this one when the model has more than one
  // layer.
  if (n < layers) {
    n = layers;
    const std::string m = std::to_string(layers);
    UserMessage("The Layer tool cannot be set to display fewer layers than contained in the "
                "model, which is " + m + ".\n\nThe layer tool has been set to show " + m +
                    " layers.",
                "Error", false, true, true, nullptr);
  }
  return n;
}

void OrvikView::ShowSettingsMenu() {
  if (!ImGui::BeginMenu("Settings")) return;
  GraphicsWindow* graphics = app().graphics;

  ImGui::SetNextItemWidth(ImGuiScaledWidth(10.4f));
  // The items are separated by null characters, and penWidthModifier receives the index: 0 for
  // Thin, 1 for Medium, 2 for Thick.
  ImGui::Combo("Line Width", &penWidthModifier, "Thin\0Medium\0Thick\0");
  // Runs on every pass while the menu is open, not just after a change. Indices 0, 1 and 2 become
  // the canvas's modifiers 2, 3 and 4. InitializeORVIK holds the reverse mapping, so a new width
  // must be added in both places.
  switch (penWidthModifier) {
    case 0: if (graphics != nullptr) graphics->SetPenWidthModifier(2); break;
    case 1: if (graphics != nullptr) graphics->SetPenWidthModifier(3); break;
    case 2: if (graphics != nullptr) graphics->SetPenWidthModifier(4); break;
    default: AEM_ASSERT(false && "Invalid value of penWidthModifier");
  }
  ImGui::Checkbox("Auto-Toggle Results Mode", &gAutoToggleResultsMode);
  ImGui::Checkbox("Auto-Toggle Results Activity", &m_autoToggleResultsActivity);
  if (ImGui::Checkbox("Show Tool Tips", &m_showToolTips))
    app().hoverDelay = m_showToolTips ? kToolTipsOn : kToolTipsOff;
  ImGui::Separator();

  if (ImGui::BeginMenu("Wells")) {
    ImGui::Checkbox("Show '+WL' Tool Dialog", &AddWellTool_c::s_showToolDialog);
    ImGui::EndMenu();
  }
  if (ImGui::MenuItem("Aquifer Inhomogeneity")) OpenPolyAquiferSettings();
  if (ImGui::BeginMenu("Curvilinear Strings")) {
    ImGui::Checkbox("Show '+S' Tool Dialog", &m_showAddStringToolDialog);
    ImGui::Checkbox("Show 'S' Tool Dialog", &m_showStringToolDialog);
    ImGui::Checkbox("Show '+SD' Tool Dialog", &m_showAddStringDataToolDialog);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Layers")) {
    // The field edits a copy, so that a typed count can pass through SetLayersToShow before it is
    // stored in the panel.
    int layers = m_layerPanel.LayersShown();
    ImGui::SetNextItemWidth(ImGuiScaledWidth(8.8f));
    {
      CoreWidgets widgets;  // the core's layer count bounds it: only at rest
      if (ImGui::InputInt("Number of Layers to Show", &layers, 1, 100) && widgets.allowed)
        layers = SetLayersToShow(layers);
    }
    m_layerPanel.SetLayersShown(layers);
    bool bottom = m_layerPanel.ShowBottomBoundary();
    ImGui::Checkbox("Show Bottom Boundary", &bottom);
    m_layerPanel.SetShowBottomBoundary(bottom);
    ImGui::EndMenu();
  }
  ImGui::Separator();

  if (ImGui::BeginMenu("Advanced")) {
    const float width = ImGuiScaledWidth(11.1f);
    // Also a copy: the member is not touched here, and SetBasemapBrightness receives the number as
    // typed. Its first argument is false for input mode and true for results mode.
    int input = m_basemapInputPercent;
    ImGui::SetNextItemWidth(width);
    if (ImGui::InputInt("Input Mode Basemap Brightness", &input, 1, 100))
      SetBasemapBrightness(false, input);
    int results = m_basemapResultsPercent;
    ImGui::SetNextItemWidth(width);
    if (ImGui::InputInt("Results Mode Basemap Brightness", &results, 1, 100))
      SetBasemapBrightness(true, results);
    ImGui::Checkbox("Auto-Hide Basemap for Results Mode", &m_autoHideBasemap);
    ImGui::Separator();
    bool smooth = m_multisampling;
    if (ImGui::Checkbox("Smooth Lines", &smooth)) {
      m_multisampling = smooth;
      if (smooth) m_skipSmoothFrame = true;
    }
    {
      CoreWidgets widgets;  // the core's switch: read and set only at rest
      // While the core is busy the box shows the value last read at rest. A change is written to
      // the core alone and comes back into m_overwriteShown through this read on a later pass.
      if (widgets.allowed) m_overwriteShown = CORElfiooverwrite() != 0;
      bool overwrite = m_overwriteShown;
      if (ImGui::Checkbox("Overwrite Files without Asking", &overwrite) && widgets.allowed)
        COREiosetoverwrite(overwrite);
    }
    ImGui::Separator();
    ImGui::Checkbox("Automatically Grid After Solve", &gAutomaticallyGridAfterSolve);
    // The Plot button comes and goes: the window is placed again once its new size is known.
    if (ImGui::Checkbox("Automatically Plot After Grid", &gAutomaticallyPlotAfterGrid))
      m_shortcutsRepositionIn = 2;
    ImGui::EndMenu();
  }
  ImGui::EndMenu();
}

// ---------------------------------------------------------------------------------------------
// Utilities and Testing

void OrvikView::ShowUtilitiesMenu() {
  if (!ImGui::BeginMenu("Utilities")) return;
  ImGui::MenuItem("Solve Dialog", nullptr, &m_showSolveDialog);
  ImGui::MenuItem("Grid Dialog", nullptr, &m_showGridDialog);
  ImGui::MenuItem("Plot Dialog", nullptr, &m_showPlotDialog);
  // ImGui flips the flag before MenuItem returns true, so the flag tested here is the new state.
  // Switching the window off therefore never asks for a basemap.
  if (ImGui::MenuItem("Transform Basemap", nullptr, &m_showTransformBasemap) &&
      m_showTransformBasemap && !m_basemapLoaded) {
    UserMessage("Please load a basemap before transforming basemap.", "Error", false, true, true,
                nullptr);
    // Takes back the flip, or the window would be left switched on with no basemap to transform.
    m_showTransformBasemap = false;
  }
  ImGui::EndMenu();
}

void OrvikView::ShowTestingMenu() {
  if (ImGui::BeginMenu("Testing")) {
    if (ImGui::MenuItem("Test Yes/No Question inside render loop")) {
      // Asked in the middle of a frame, so the answer is picked up by the block after the menu,
      // under the same title.
      YesNoQuestion("Please press a button...", "Test YesNo Inside");
      m_testYesNoInsideAsked = true;
    }
    if (ImGui::MenuItem("Test Yes/No Question outside render loop"))
      m_testYesNoOutsideRequest = true;
    if (ImGui::MenuItem("Test Edit Tool") && m_currentToolkit != nullptr)
      m_currentToolkit->SelectToolByLabel("E");
    if (ImGui::MenuItem("Test Aquifer Settings")) OpenPolyAquiferSettings();
    ImGui::MenuItem("Test ImGui Demo", nullptr, &m_showDemoWindow);
    if (ImGui::MenuItem("Test Orvik Assert")) {
      // AEM_ASSERT runs the attached view's preparation again before it reports, so
      // PrepareForAssert must tolerate being called twice in a row.
      PrepareForAssert();
      AEM_ASSERT(false && "Testing ORVIK_ASSERT");
    }
    if (ImGui::MenuItem("Test Dump Model")) {
      // Set before the call so that the dump can already see that it is a test.
      app().dumpTest = true;
      eDumpModelAndStop("Testing Dump Model");
    }
    ImGui::EndMenu();
  }
  // Outside the menu block because the menu has closed by the time an answer arrives. The flag
  // stays set as long as the answer is 2.
  if (m_testYesNoInsideAsked) {
    const int answer = TakeQuestionAnswer("Test YesNo Inside");
    if (answer != 2) {
      m_testYesNoInsideAsked = false;
      UserMessage(answer == 0 ? "The 'Yes' button was pressed (inside render loop)."
                              : "The 'No' button was pressed (inside render loop).",
                  "Information", false, true, true, nullptr);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Shortcuts

void OrvikView::ShowShortcuts() {
  // The Plot setting starts this count at 2: one pass takes it to 1, the next to 0, and only then
  // is the window placed again. At 0 the count rests and the && stops the decrement from going
  // below it.
  if (m_shortcutsRepositionIn > 0 && --m_shortcutsRepositionIn == 0) m_shortcutsReposition = true;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The pivot (1, 0) makes the given point the window's top right corner, so it hangs at the right
  // edge just below the menu bar whatever its width.
  ImGuiPlaceNextWindow(ImVec2(display.x, ImGuiBelowMenuBar()), m_shortcutsReposition,
                       ImVec2(1.0f, 0.0f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
  // Keeps the appearing window from taking the keyboard away from someone typing in the console.
  if (m_console != nullptr && m_console->WindowFocused())
    flags |= ImGuiWindowFlags_NoFocusOnAppearing;
  // Begin returns false when the window is collapsed, for instance. End must be called even then,
  // unlike EndMenu after a BeginMenu that returned false.
  if (!ImGui::Begin("Shortcuts", &m_showShortcuts, flags)) {
    ImGui::End();
    return;
  }
  // As the dialogs' Apply. Solve also from inside a module: the modules are left first.
  {
    // Read once and kept, so that BeginDisabled and EndDisabled stay paired even if Request
    // changes what Requestable would return.
    const bool solvable = SolveDialog::Requestable();
    if (!solvable) ImGui::BeginDisabled();
    if (ImGui::Button("Solve") && solvable && m_solveDialog != nullptr) m_solveDialog->Request();
    if (!solvable) ImGui::EndDisabled();
    ImGuiDelayedTooltip("Solve the system of equations\n(equivalent to Solve Dialog Apply)");
    ImGui::SameLine();
    // Created after the Solve button, which has its own condition, and alive to the end of the
    // block, so that it covers both Grid and Plot.
    CoreWidgets widgets;
    if (ImGui::Button("Grid") && widgets.allowed && m_gridDialog) m_gridDialog->CreateGrid();
    ImGuiDelayedTooltip("Create a grid (equivalent\nto Grid Dialog Apply)");
    // When gridding already plots by itself, the separate button is left out and the window
    // shrinks to fit.
    if (!gAutomaticallyPlotAfterGrid) {
      ImGui::SameLine();
      if (ImGui::Button("Plot") && widgets.allowed && m_plotDialog) m_plotDialog->PlotAndReport();
      ImGuiDelayedTooltip("Plot contours (equivalent\nto Plot Dialog Apply)");
    }
  }
  // Called before End, while Shortcuts is still ImGui's current window.
  ImGuiCloseOnEscape(&m_showShortcuts);
  ImGui::End();
}

}  // namespace aem
