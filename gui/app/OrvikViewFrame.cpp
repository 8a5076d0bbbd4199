// The view's frame cycle: frame update and render, queued commands, the exit flow, the modes and
// the small hooks of the core, the store and the canvas.
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/bridge/SolveState.h"
#include "gui/app/OrvikView.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/tools/Toolkit.h"
#include "gui/aquifer/Aquifer.h"
#include "sre/Framebuffer.h"
#include "sre/Material.h"
#include "sre/Mesh.h"
#include "sre/RenderPass.h"
#include "sre/Shader.h"
#include "sre/SDLRenderer.h"
#include "sre/Camera.h"
#include "gui/basemap/BasemapState.h"

namespace aem {

namespace {

constexpr const char* kCalculating = "        Calculating...        ";

// The file-name part of a path (after the last '\\' or '/').
std::string fileNamePart(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first line of the box of a queued command's errors: a solve is named as one.
std::string erroredCommand(const std::string& command) {
  if (IsSolveCommand(command)) return "The solve (" + command + ") ended with errors:";
  return "The command '" + command + "' ended with errors:";
}

}  // namespace

bool OrvikView::CoreIdle() const { return coreGate().Allows(GateUse::Commands); }

bool OrvikView::CoreAtRest() const {
  return !coreGate().InFrameRender() && coreGate().Allows(GateUse::Model);
}

// ---------------------------------------------------------------------------------------------
// Frame update

void OrvikView::FrameUpdate(float) {
  if (m_fontRebuildPending) SetDisplayScale(m_pendingFontScale);

  // 1-2: the core's first start, then recording or playback.
  if (!initializedOrvik && !initializingOrvik) InitializeORVIK();
  if ((m_recordEvents || m_playEvents) && !m_eventsStarted) {
    if (initializedOrvik) {
      if (m_recordEvents)
        m_renderer->startRecordingEvents();
      else
        m_renderer->startPlayingEvents();
      m_eventsStarted = true;
    } else {
      requestFrames();  // nothing else may ask for the frame that starts them
    }
  }

  // 3-4: the exit flow, only with the core at rest and no other wait running (its question
  // could not wait there).
  if (m_exitRequested && !m_exitConfirmed && coreGate().MayAskExit()) ShowExitDialog();
  if (m_exitConfirmed && m_message.empty() && m_question.empty()) m_renderer->stopEventLoop();

  // 5: file actions.
  if (CoreIdle()) ProcessFileAction();

  // 6: windows lay themselves out again.
  if (m_relayoutRequest) {
    if (m_console != nullptr) m_console->RequestRelayout();
    if (m_inputToolkit != nullptr) m_inputToolkit->RequestReposition();
    if (m_resultsToolkit != nullptr) m_resultsToolkit->RequestReposition();
    m_layerPanel.RequestReposition();
    ResetPropertiesDialogs();
    if (m_solveDialog != nullptr) m_solveDialog->RequestRelayout();
    if (m_gridDialog) m_gridDialog->RequestRelayout();
    if (m_plotDialog) m_plotDialog->RequestRelayout();
    m_shortcutsReposition = true;
    m_transformBasemapReposition = true;
    m_relayoutRequest = false;
  }

  // 7: a typed command.
  if (m_console != nullptr && CoreIdle()) m_console->ProcessUserEntry();

  // 8-9: the model exchange, also while the console waits between two commands, so what a
  // typed command made is shown at once.
  ArrayContainer_c* store = app().store;
  if (store != nullptr && CoreAtRest()) {
    if (m_values != nullptr && m_values->AnyChanged() != 0) {
      store->ToORVIK();
      ResetResults();
    }
    if (CoreAtRest() && store->CoreChanged()) {
      store->FromORVIK();
      ResetResults();
    }
  }
  // A change typed at the console that the store holds nothing of (a line-sink, the uniform
  // flow) leaves the model unsolved as well: its results go as a store change's do.
  if (CoreAtRest()) {
    const bool solved = solveState().Solved(SolveState::CoreState());
    if (m_solvedAtRest && !solved) ResetResults();
    m_solvedAtRest = solved;
  }

  // 10: queued commands (not from the frames the busy box draws around a batch), then a refresh
  // the core asked for while it ran.
  if (m_runORVIKCommandNextPass && !coreGate().RunsQueuedCommands() && CoreIdle())
    RunStoredORVIKCommand();
  if (m_refreshFromCorePending && CoreIdle()) {
    m_refreshFromCorePending = false;
    RefreshFromCoreNow();
  }

  // 11: window size and the display's scale.
  if (m_renderer->getSDLWindow() != nullptr) {
    const auto [w, h] = m_renderer->getWindowSizeInPixels();
    m_width = w;
    m_height = h;
  }
  m_sizeChanged = m_width != m_lastWidth || m_height != m_lastHeight;
  if (m_dpiScaling && m_sizeChanged && app().graphics != nullptr &&
      m_renderer->getSDLWindow() != nullptr) {
    const float engine = m_renderer->getDisplayScale();
    const float current = app().graphics->GetDisplayScale();
    if (engine < current - 0.1f || engine > current + 0.1f) SetDisplayScale(engine);
  }

  // 12: camera and world window; contours made again where a warning's place moved the view.
  ApplyWorldWindowToCamera();
  if (m_regridForView && CoreAtRest()) {
    m_regridForView = false;
    RegridForCentredView();
  }

  // 13: the Testing menu's question outside the render loop.
  if (m_testYesNoOutsideRequest) {
    m_testYesNoOutsideRequest = false;
    const int answer = YesNoQuestion("Please press a button...", "Test YesNo Outside");
    const char* text = answer == 0   ? "The 'Yes' button was pressed (outside render loop)."
                       : answer == 1 ? "The 'No' button was pressed (outside render loop)."
                                     : "Question not answered -- this should not happen!";
    UserMessage(text, "Information", false, true, true, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Frame render

void OrvikView::FrameRender() {
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr || !m_camera) return;
  // Every frame counts for the pacing of the core's progress frames: a command started just
  // after one draws its first progress frame only when it lasts.
  struct Paced {
    double start = frameClock();
    ~Paced() { noteFrameDrawn(start, frameClock()); }
  } paced;

  // 1: the multisample target, rebuilt with the window size. Without a complete framebuffer
  // the frame is drawn without multisampling.
  if (m_multisampling && (m_sizeChanged || !m_frameTarget.framebuffer()) && m_width > 0 &&
      m_height > 0)
    m_frameTarget.make(m_width, m_height, m_samples);
  const bool multisample = m_multisampling && !m_skipSmoothFrame && m_frameTarget.isReady();
  m_skipSmoothFrame = false;

  // 2: the frame's pass.
  auto builder = sre::RenderPass::create()
                     .withCamera(*m_camera)
                     .withClearColor(true, graphics->GetBackgroundColor())
                     .withGUI(true)
                     .withName("Frame");
  if (multisample) builder.withFramebuffer(m_frameTarget.framebuffer());
  sre::RenderPass pass = builder.build();
  graphics->SetRenderPass(&pass);
  graphics->SetInFrameRender(true);
  struct EndOfRender {
    GraphicsWindow* g;
    ~EndOfRender() {
      g->SetRenderPass(nullptr);
      g->SetInFrameRender(false);
    }
  } endOfRender{graphics};

  // 3: the basemap.
  const bool sectionMode = m_console != nullptr && m_console->SectionMode();
  if (m_basemapLoaded && m_basemapVisible && !sectionMode && m_basemapMesh)
    m_basemapMesh->draw(pass);

  // 4: contours of a new grid, once the core is at rest (a frame drawn inside a command keeps
  // it for the next frame at rest).
  if ((gAutomaticallyPlotAfterGrid || m_plotAfterGrid) && m_gridCreated && m_plotDialog) {
    coreGate().Call(GateUse::Model, [&] {
      if (CORElfplautoclear() != 0) graphics->ClearContourPlot();
      m_plotDialog->Plot();
      m_gridCreated = false;
      m_plotAfterGrid = false;
    });
  }

  // 5: the canvas (with the tool's overlay).
  graphics->Draw(pass);

  // 6: a right or middle click on the canvas takes the keyboard from every window.
  ImGuiIO& io = ImGui::GetIO();
  if (!io.WantCaptureMouse && (ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
                               ImGui::IsMouseClicked(ImGuiMouseButton_Middle)))
    ImGui::SetWindowFocus(nullptr);

  // 7-8: the menu bar and the canvas's context menu.
  if (m_showMainMenuBar) ShowMainMenuBar();
  if (m_contextMenuAllowed && !io.WantCaptureMouse &&
      ImGui::IsMouseReleased(ImGuiMouseButton_Right))
    ImGui::OpenPopup("View context menu");
  if (ImGui::BeginPopup("View context menu")) {
    ShowViewMenu();
    ImGui::EndPopup();
  }

  // 9-11: toolkits, console and the other windows.
  if (m_currentToolkit != nullptr) m_currentToolkit->ShowOptionPanel();
  if (m_showInputToolkit && m_inputToolkit != nullptr) m_inputToolkit->Draw(&m_showInputToolkit);
  if (m_showResultsToolkit && m_resultsToolkit != nullptr)
    m_resultsToolkit->Draw(&m_showResultsToolkit);
  // Every frame: a hidden console ends the core's line wait.
  if (m_console != nullptr) m_console->Draw("Command Console", &m_showConsole);
  if (m_showShortcuts) ShowShortcuts();
  if (m_showLayerPanel) m_layerPanel.Show(&m_showLayerPanel);
  if (m_showSolveDialog && m_solveDialog != nullptr) m_solveDialog->Show(&m_showSolveDialog);
  if (m_showGridDialog && m_gridDialog) m_gridDialog->Show(&m_showGridDialog);
  if (m_showPlotDialog && m_plotDialog) m_plotDialog->Show(&m_showPlotDialog);
  if (m_showTransformBasemap) ShowTransformBasemap();
  ShowPolyAquiferSettings();
  ShowStaleContoursMark();

  // 12-14: messages and questions, then the properties popups, the demo window.
  ShowMessages();
  if (m_message.empty() && m_question.empty()) DialogManager::ShowTopDialog();
  if (m_testing && m_showDemoWindow) ImGui::ShowDemoWindow(&m_showDemoWindow);

  // 15: end of playback.
  if (m_playEvents && m_eventsStarted && !m_renderer->playingEvents()) {
    m_playEvents = false;
    m_renderer->setWindowTitle("ORVIK");
    const bool ending = m_exitRequested || coreGate().AsksExit() || m_exitConfirmed;
    if (!ending && !m_hidden)
      UserMessage(m_renderer->playingEventsAborted()
                      ? "Event playback aborted due to mouse movement by user"
                      : "Event playback is complete",
                  "Information", true, true, true, nullptr);
    // Nothing more can come to a hidden window: events that did not end it end it with status 1.
    if (!ending && m_hidden) {
      std::cerr << "Event playback is complete without an exit: stopping program" << std::endl;
      m_exitStatus = 1;
      m_confirmExit = false;
      m_exitRequested = true;
      app().exitRequested = true;
      if (coreGate().WaitsForLine()) stopEventSubLoop();
    }
  }

  // 16: a recorder that failed at set-up.
  if (m_recorderErrorPending) {
    UserMessage(m_recorderError, "Error", false, true, true, nullptr);
    m_recorderErrorPending = false;
  }

  // 17-18: finish, resolve the multisample target into the window.
  pass.finish();
  graphics->SetRenderPass(nullptr);
  graphics->SetInFrameRender(false);
  if (multisample) m_frameTarget.resolveToWindow(m_lastWidth, m_lastHeight);

  // 19-21.
  m_lastWidth = m_width;
  m_lastHeight = m_height;
  if (m_captureFrameRequest) {
    m_captureFrameRequest = false;
    m_renderer->captureFrame(&pass, true);
    if (m_console != nullptr)
      m_console->AddLine("CAPTURED IMAGE #" + std::to_string(m_renderer->numCapturedImages()));
  }
  m_escapePressed = false;
  app().escapePressed = false;

  // 22: a panel shown, hidden or moved in this frame: the next frame fits the view to the map
  // area, without waiting for input.
  float area[4];
  if (MapAreaMoved(area) && ViewMayFollow()) requestFrames();
}

// ---------------------------------------------------------------------------------------------
// Queued commands

void OrvikView::QueueCommand(const char* text) {
  m_storedCommands.emplace_back(text != nullptr ? text : "");
  m_runORVIKCommandNextPass = true;
}

void OrvikView::RunStoredORVIKCommand() {
  AEM_ASSERT(m_runORVIKCommandNextPass == true);
  m_runORVIKCommandNextPass = false;
  if (m_console == nullptr) return;
  m_console->ResetCoreErrorCount();
  CoreGate::QueuedCommands batch(coreGate());
  // The queued commands (a solve, a grid) have progress points: their paced frames show the box.
  if (m_storedCommands.size() >= 2) {
    ShowProcessDialog(kCalculating, false);
    m_processDialogShownByShell = true;
  }
  m_gatherErrors = true;
  m_gatheredErrors.clear();
  std::string failed;  // the command whose errors come first
  std::string warned;  // the solve whose warnings come first
  std::vector<std::string> warnings;
  while (!m_storedCommands.empty()) {
    const std::string command = m_storedCommands.front();
    m_storedCommands.erase(m_storedCommands.begin());
    m_commandMessages.clear();
    m_consoleMessages.Take();
    m_console->RunCommand(command);
    // A solve's messages are its warnings when it kept its solution; the rest are errors, and
    // an error drops the commands queued after it.
    const bool solve = IsSolveCommand(command);
    const bool kept = solve && solveState().Solved(SolveState::CoreState());
    std::vector<std::string> messages = std::move(m_commandMessages);
    m_commandMessages.clear();
    for (std::string& line : m_consoleMessages.Take())
      if (solve) messages.push_back(std::move(line));
    bool errors = false;
    for (const std::string& message : messages) {
      if (ClassifyCoreMessage(message, kept) == CoreMessageKind::Warning) {
        if (std::find(warnings.begin(), warnings.end(), message) != warnings.end()) continue;
        warnings.push_back(message);
        if (warned.empty()) warned = command;
        continue;
      }
      errors = true;
      if (!m_gatheredErrors.empty()) m_gatheredErrors += '\n';
      m_gatheredErrors += message;
    }
    if (failed.empty() && errors) failed = command;
    if (errors) m_storedCommands.clear();
  }
  m_gatherErrors = false;
  if (!m_gridCreated) m_plotAfterGrid = false;  // no grid came: nothing is plotted later
  if (m_processDialogShownByShell) EndProcessDialog();
  // The box names what ended with errors before the core's lines.
  if (!m_gatheredErrors.empty())
    UserMessage(erroredCommand(failed) + "\n\n" + m_gatheredErrors, "Error", false, false, true,
                nullptr);
  m_gatheredErrors.clear();
  // Another command's are its notices (what coordinates hold there, a note).
  if (!warnings.empty()) {
    const bool solve = IsSolveCommand(warned);
    const std::string kind = solve ? "warning" : "notice";
    std::string text = (solve ? "The solve (" + warned + ") kept its solution, with "
                              : "The command (" + warned + ") was carried out, with ") +
                       (warnings.size() == 1 ? "this " + kind + ":"
                                             : std::to_string(warnings.size()) + " " + kind +
                                                   "s:");
    // A remedy the window cannot make is followed, once, by where it is typed.
    std::vector<std::string> told;
    for (const std::string& warning : warnings) {
      text += "\n\n" + warning;
      const std::string typed = RemedyTypedAt(warning);
      if (typed.empty() || std::find(told.begin(), told.end(), typed) != told.end()) continue;
      told.push_back(typed);
      text += "\n" + typed;
    }
    UserMessage(text, solve ? "Solve Warnings" : "Notice", false, false, true, nullptr);
  }
}

// ---------------------------------------------------------------------------------------------
// Stale results

void OrvikView::ShowStaleContoursMark() {
  // The model's solve state, as the Grid and the Plot dialog ask it before they run; inside a
  // command (a solve under way) the mark stays as it was.
  GraphicsWindow* graphics = app().graphics;
  const bool section = m_console != nullptr && m_console->SectionMode();
  if (coreGate().AtRest())
    m_staleContoursMarked = graphics != nullptr && !section && graphics->ContoursShown() &&
                            !solveState().Solved(SolveState::CoreState());
  if (!m_staleContoursMarked) return;
  // At the top of the map, clear of its centre.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(
      ImVec2(0.5f * display.x, ImGuiBelowMenuBar() + ImGui::GetTextLineHeight()),
      ImGuiCond_Always, ImVec2(0.5f, 0.0f));
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
      ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
      ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Stale Contours", nullptr, kFlags))
    ImGui::TextColored(ImVec4(1.0f, 0.55f, 0.1f, 1.0f),
                       "Contours of an earlier solve: the model has changed since. Solve to "
                       "bring them up to date.");
  ImGui::End();
}

// ---------------------------------------------------------------------------------------------
// Exit

void OrvikView::RequestExit() {
  if (m_console != nullptr) m_console->SetEntry(OrvikEntry::ReturnPath);
  m_confirmExit = false;
  m_exitRequested = true;
  app().exitRequested = true;
}

void OrvikView::ShowExitDialog() {
  if (coreGate().AsksExit()) return;
  CoreGate::ExitQuestion asking(coreGate());
  if (!m_message.empty()) WaitForUser();
  if (m_confirmExit) {
    // With unsaved changes the question is about them (a save first, or not, or no exit);
    // otherwise only a Yes ends the program. A question that could not be answered keeps it
    // running.
    const bool goOn = ModelChangedSinceSave()
                          ? SettleUnsavedChanges(true)
                          : YesNoQuestion("Are you sure you want to exit Orvik?", "Exit Orvik") == 0;
    if (!goOn) {
      m_exitRequested = false;
      app().exitRequested = false;
      return;
    }
  }
  PrepareForAssert();
  const int captured = m_renderer->numCapturedImages();
  if (captured > 0) {
    ShowProcessDialog("Saving " + std::to_string(captured) + " captured images");
    for (int i = 0; i < 10; ++i) drawFrame();
    m_renderer->writeCapturedImages("capture");
    ResumeAfterCore();
  }
  m_exitConfirmed = true;
}

// ---------------------------------------------------------------------------------------------
// Modes

bool OrvikView::IsInputMode() {
  return m_currentToolkit != nullptr && std::string_view(m_currentToolkit->Name()) == "Input";
}

bool OrvikView::IsResultsMode() {
  return m_currentToolkit != nullptr && std::string_view(m_currentToolkit->Name()) == "Result";
}

void OrvikView::ApplyModeTitle() {
  const char* mode = IsResultsMode() ? "ORVIK (Results Mode)" : "ORVIK (Input Mode)";
  const std::string name =
      m_titleFile.empty() ? "New File" : fileNamePart(m_titleFile);
  char title[400];
  std::snprintf(title, sizeof title, "%s -- %s", mode, name.c_str());
  m_renderer->setWindowTitle(title);
}

void OrvikView::SetWindowTitle(const char* path) {
  m_currentProjectFile = path != nullptr ? std::string(path).substr(0, 256) : std::string();
  m_titleFile = m_currentProjectFile;
  ApplyModeTitle();
}

void OrvikView::EnterInputMode() {
  m_modelChanged = true;
  if (m_currentToolkit == m_resultsToolkit && m_inputToolkit != nullptr) {
    m_resultsToolkit->DropCurrentTool();
    m_currentToolkit = m_inputToolkit;
    app().toolkit = m_currentToolkit;
    if (app().graphics != nullptr) app().graphics->SetBackground(3);
    ApplyModeTitle();
    ApplyBasemapTint();
    if (m_basemapLoaded && m_autoHideBasemap) m_basemapVisible = true;
    if (m_autoToggleResultsActivity && app().graphics != nullptr) {
      app().graphics->SetShowContourPlot(false);
      app().graphics->SetShowTraceLines(false);
    }
  }
  m_modelChanged = false;
}

void OrvikView::EnterResultsMode() {
  if (m_currentToolkit == m_inputToolkit && m_resultsToolkit != nullptr) {
    m_inputToolkit->DropCurrentTool();
    m_currentToolkit = m_resultsToolkit;
    app().toolkit = m_currentToolkit;
    if (app().graphics != nullptr) app().graphics->SetBackground(0);
    ApplyModeTitle();
    ApplyBasemapTint();
    if (m_basemapLoaded && m_autoHideBasemap) m_basemapVisible = false;
    if (app().graphics != nullptr) {
      app().graphics->SetShowContourPlot(true);
      app().graphics->SetShowTraceLines(true);
    }
  }
}

void OrvikView::ToggleInputMode() {
  if (m_console != nullptr && (m_console->SectionMode() || m_console->CursorOff())) {
    UserMessage("Cannot toggle to Input Mode while in Section Mode.", "Error", false, true, true,
                nullptr);
    return;
  }
  if (IsResultsMode()) EnterInputMode();
  m_showResultsToolkit = false;
  m_showInputToolkit = !m_showInputToolkit;
}

void OrvikView::ToggleResultsMode() {
  if (IsInputMode()) EnterResultsMode();
  m_showInputToolkit = false;
  m_showResultsToolkit = !m_showResultsToolkit;
}

void OrvikView::SwitchToResultsMode() {
  if (!IsInputMode()) return;
  EnterResultsMode();
  m_showInputToolkit = false;
  m_showResultsToolkit = true;
}

void OrvikView::AutoEnterResultsMode() {
  if (gAutoToggleResultsMode) SwitchToResultsMode();
}

void OrvikView::EnterNewModelMode() {
  EnterInputMode();
  m_showInputToolkit = true;
  m_showResultsToolkit = false;
}

// ---------------------------------------------------------------------------------------------
// Hooks

void OrvikView::SetModelChanged() { m_modelChanged = true; }
void OrvikView::ClearModelChanged() { m_modelChanged = false; }

void OrvikView::ResetResults() {
  if (m_plotDialog) m_plotDialog->Reset();
  if (m_gridDialog) GridDialog::Reset();
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr) return;
  if (CORElfplautoclear() != 0) graphics->ClearContourPlot();
  graphics->ClearResultsActivity();
}

void OrvikView::RefreshFromCore() {
  if (app().store != nullptr) app().store->Redraw();
  const int layer = m_values != nullptr ? m_values->Layer() : 1;
  const int boundary = m_values != nullptr ? m_values->Boundary() : 1;
  if (m_gridDialog && !GridDialog::Current().Matches(layer, boundary) &&
      app().graphics != nullptr) {
    if (CORElfplautoclear() != 0) app().graphics->ClearContourPlot();
    app().graphics->ClearResultsActivity();
  }
  // Leaving and re-entering TRACE runs the core: one request for the first Idle frame.
  if (CoreIdle())
    RefreshFromCoreNow();
  else
    m_refreshFromCorePending = true;
}

void OrvikView::RefreshFromCoreNow() {
  if (m_console == nullptr || !m_gridDialog) return;
  const bool left = m_console->InTrace() && m_console->ExitTrace();
  const int layer = m_values != nullptr ? m_values->Layer() : 1;
  const int boundary = m_values != nullptr ? m_values->Boundary() : 1;
  GridDialog::SetLayerAndBoundary(layer, boundary);
  if (left) m_console->EnterTrace();
}

void OrvikView::CallToolFrameHook() { DrawCurrentToolOverlay(); }

void OrvikView::RequestFrameCapture() { m_captureFrameRequest = true; }

void OrvikView::PlotLabel(bool dflt, int n, float start, float incr, float limit) {
  if (m_plotDialog) m_plotDialog->RecordLevels(dflt, n, start, incr, limit);
}

void OrvikView::SetGridCreated() { m_gridCreated = true; }

void OrvikView::RegridForCentredView() {
  GraphicsWindow* graphics = app().graphics;
  if (graphics == nullptr || !m_gridDialog || !m_plotDialog || !graphics->ContoursShown()) return;
  if (m_console != nullptr && m_console->SectionMode()) return;
  // Contours of an earlier solve stay as they are (marked stale): a solve makes them again.
  if (!solveState().Solved(SolveState::CoreState())) return;
  bool covered = true;
  coreGate().Call(GateUse::Model, [&] {
    if (CORElfgrnotset() != 0) return;
    double g[4];
    COREgrgetwindow(g[0], g[1], g[2], g[3]);
    float w[4];
    COREplgetwin(w[0], w[1], w[2], w[3]);  // the window the next grid takes: all the view shows
    const double slack = 1e-5 * (static_cast<double>(w[2]) - w[0]);
    covered = g[0] <= w[0] + slack && g[1] <= w[1] + slack && g[2] >= w[2] - slack &&
              g[3] >= w[3] - slack;
  });
  if (!covered && GridDialog::CreateGrid(false)) m_plotAfterGrid = true;
}

void OrvikView::RefreshPlotDialog() {
  if (m_plotDialog) m_plotDialog->RefreshGridInfo();
}

void OrvikView::ToggleLayerDialog() { m_showLayerPanel = !m_showLayerPanel; }
void OrvikView::ToggleConsole() { m_showConsole = !m_showConsole; }
void OrvikView::ToggleShortcuts() { m_showShortcuts = !m_showShortcuts; }
void OrvikView::ToggleDemoWindow() { m_showDemoWindow = !m_showDemoWindow; }
void OrvikView::ToggleMenuBar() {
  m_showMainMenuBar = !m_showMainMenuBar;
  app().menuBarShown = m_showMainMenuBar;
}

void OrvikView::HideWindows(bool withMenuBar) {
  m_showInputToolkit = false;
  m_showResultsToolkit = false;
  m_showConsole = false;
  m_showDemoWindow = false;
  m_showShortcuts = false;
  m_showLayerPanel = false;
  m_showSolveDialog = false;
  m_showGridDialog = false;
  m_showPlotDialog = false;
  if (withMenuBar) {
    m_showMainMenuBar = false;
    app().menuBarShown = false;
  }
}

}  // namespace aem
