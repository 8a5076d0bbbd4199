// The view's construction, set-up and fonts.
#include "gui/app/OrvikView.h"
#include "gui/polygon/PolygonTools.h"
#include "gui/well/WellTools.h"
#include "gui/aquifer/AquiferTools.h"
#include "gui/aquitard/AquitardTools.h"
#include "gui/varel/VarelTools.h"
#include "gui/dialogs/GridDialog.h"
#include "gui/dialogs/PlotDialog.h"
#include "gui/dialogs/SolveDialog.h"
#include "gui/tools/StandardTools.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/curel/cubridge.h"
#include "core/numerics/chebyshev.h"
#include "core/numerics/dilog.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/varel/mlvalues.h"
#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/basemap/BasemapState.h"
#include "gui/curvi/CurviTools.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/EmbeddedFont.h"
#include "gui/bridge/SolveState.h"
#include "gui/bridge/External.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/tools/Toolkit.h"
#include "gui/app/ViewSettings.h"
#include "gui/app/FileBrowser.h"
#include "gui/storage/custorage.h"
#include "gui/storage/mlstorage.h"
#include "sre/Camera.h"
#include "sre/Framebuffer.h"
#include "sre/Log.h"
#include "sre/Renderer.h"
#include "sre/SDLRenderer.h"

#include <backends/imgui_impl_opengl3.h>

namespace aem {

// These values hold until Setup replaces them with the ones from the settings.
bool gAutomaticallyGridAfterSolve = true;
bool gAutomaticallyPlotAfterGrid = true;
bool gAutoToggleResultsMode = true;

namespace {

// std::exit does not unwind the stack, so the destructors of local objects in Setup and its
// callers do not run.
[[noreturn]] void endProcess() {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(1);
}

// Turns a percentage into an opaque grey, so 50 gives 0.5 in each channel. The value is not
// limited here.
sre::Color grey(int percent) {
  const float g = static_cast<float>(percent) / 100.0f;
  return sre::Color(g, g, g, 1.0f);
}

// The storages the core fills through its callback tables; a failed growth is the fatal stop.
bool createStorages() {
  // Installed before the storages are created, so that an array that fails to grow already has a
  // way to stop. The text comes with its length and need not be null-terminated.
  setInfArrayFatalStop([](const char* text, int length) {
    core::DUMPMODELANDSTOP(std::string_view(text, length));
  });
  // A storage that already exists is kept. With nothrow, a failed allocation of the object gives
  // null and so a false return, which Setup turns into its own message.
  if (TheMLStorage == nullptr) TheMLStorage = new (std::nothrow) MLStorage_c(10);
  if (TheCUStorage == nullptr) TheCUStorage = new (std::nothrow) CUStorage_c(10);
  if (TheMLStorage == nullptr || TheCUStorage == nullptr) return false;
  core::setCUStorageCallbacks(cuStorageCallbacks());
  // The storage gets its numerical routines before the core gets the callbacks, so that no
  // callback from the core can find them unset.
  setMLCoreRoutines({core::CXSERIES, core::CXSERIESINV, core::LOGEXPCOEF, core::DILOGSERIESA,
                     core::DILOGSERIESB});
  core::setMLStorageCallbacks(mlStorageCallbacks());
  return true;
}

// Takes the pointer by reference so that the caller's own variable is cleared. Deleting null does
// nothing, so members that were never created can be passed as well.
template <class T>
void deleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

// Creates just the renderer object and the basemap state; the window, toolkits and core connection
// wait for Setup. The tints set here come from the default percentages.
OrvikView::OrvikView()
    : m_renderer(std::make_unique<sre::SDLRenderer>()), m_basemap(std::make_unique<BasemapState>()) {
  std::snprintf(m_configName, sizeof m_configName, "%s", "aem.cfg");
  m_basemap->inputTint = grey(m_basemapInputPercent);
  m_basemap->resultsTint = grey(m_basemapResultsPercent);
}

// Takes down what Setup built, including after a Setup that did not finish. The tools go before
// the toolkits they were created with, and a pointer in the AppContext is cleared before its
// object is deleted, provided that it refers to this view's object.
OrvikView::~OrvikView() {
  AppContext& a = app();
  deleteAndClear(m_solveDialog);
  // Holds the addresses of the members rather than their values, so that deleteAndClear can null
  // each one. A tool added in SetupToolkits has to be listed here too.
  Tool_c** tools[] = {
      &m_addPolyAQTool, &m_movePolyAQTool, &m_addRFTool,     &m_moveRFTool,    &m_addWellTool,
      &m_moveWellTool,  &m_newPolygonTool, &m_polygonJointTool, &m_addATTool,  &m_moveATTool,
      &m_addMLTool,     &m_moveMLTool,     &m_newCurviTool,  &m_moveCurviTool, &m_addCUTool,
      &m_moveCUTool,    &m_zoomTool,       &m_editTool,      &m_crossTool,     &m_blankTool1,
      &m_traceTool,     &m_blankTool2,     &m_resultsZoomTool, &m_blankTool3};
  for (Tool_c** tool : tools) deleteAndClear(*tool);
  // The comparison has to happen while both toolkit pointers still hold their values; after the
  // deletions they are null.
  if (a.toolkit == m_inputToolkit || a.toolkit == m_resultsToolkit) a.toolkit = nullptr;
  m_currentToolkit = nullptr;
  deleteAndClear(m_inputToolkit);
  deleteAndClear(m_resultsToolkit);
  if (a.console == m_console) a.console = nullptr;
  deleteAndClear(m_console);
  if (a.values == m_values) a.values = nullptr;
  deleteAndClear(m_values);
  // These objects are reached through globals, not members. m_setupComplete, set at the end of
  // Setup, is the sign that they were filled for this view.
  if (m_setupComplete) {
    delete a.graphics;
    a.graphics = nullptr;
    delete a.store;
    a.store = nullptr;
    deleteAndClear(TheMLStorage);
    deleteAndClear(TheCUStorage);
  }
  deleteAndClear(m_dialogManager);
  m_frameTarget.release();
  // With the handlers cleared, ShowUserMessage and the question functions go back to recording in
  // the AppContext and no longer call into a view that is gone. Another view's registration is
  // left alone.
  if (a.view == this) {
    a.view = nullptr;
    a.setupDone = false;
    a.userMessage = nullptr;
    a.yesNoQuestion = nullptr;
    a.takeQuestionAnswer = nullptr;
  }
}

void OrvikView::Setup() {
  // 1-5: settings.
  ViewSettings s;
  if (!ReadViewSettings(s, std::cout, std::cerr)) endProcess();
  m_dpiScaling = s.dpiScaling;
  m_testing = s.testing;
  m_eventsFile = s.eventsFile;
  m_playEvents = s.playEvents;
  m_recordEvents = s.recordEvents;
  m_initDialogsFromFile = s.initDialogsFromFile;
  m_hidden = s.hidden;
  m_proggyClean = s.proggyClean;
  m_useOldToolConfiguration = s.useOldToolConfiguration;
  m_initialScale = s.displayScale;
  // The basemap is not loaded yet, since neither renderer nor canvas exists at this point; its
  // path and action are left pending.
  if (!s.basemapFile.empty()) {
    m_pendingPath = std::filesystem::path(s.basemapFile);
    m_pendingFileAction = FileAction::LoadBasemap;
  }
  app().hidden = m_hidden;

  // 6-7: window and renderer; a size from the file must fit the screen and the renderer.
  if (s.sizeFromFile) {
    const glm::ivec2 largest = m_renderer->largestWindowSize();
    LimitInitialAppSize(s, largest.x, largest.y, std::cout);
  }
  const uint32_t flags = m_hidden ? 0x200A : 0x2022;
  // Position and size are handed over before init builds the renderer. Without a position in the
  // settings, the choice is left to the renderer.
  if (s.HasPosition()) m_renderer->setWindowPosition({s.x, s.y});
  m_renderer->setWindowSize({s.width, s.height});
  m_renderer->init()
      .withMinimalRendering(true)
      .withSdlWindowFlags(flags)
      .withDpiScaling(m_dpiScaling)
      .build();

  // 8: the frame's samples. None in tests; none on a software renderer either, where they
  // would take most of every frame, unless "Smooth Lines" is turned on.
  const int samples = sre::frameSamplesFor(sre::graphicsInfo().glRendererText);
  // A count of 1 or less leaves m_samples at its own default, which "Smooth Lines" can then use
  // when it is turned on later.
  if (samples > 1) m_samples = samples;
  if (m_testing || samples < 2) m_multisampling = false;
  // Nobody could answer a question about leaving in a hidden window.
  if (m_hidden && !m_testing) m_confirmExit = false;

  // 9: handlers.
  m_renderer->frameUpdate = [this](float dt) { FrameUpdate(dt); };
  // The handlers capture this. The view owns the renderer through m_renderer, so they go when the
  // view goes.
  m_renderer->frameRender = [this] { FrameRender(); };
  m_renderer->windowMaximized = [this] { OnWindowEvent(); };
  m_renderer->windowRestored = [this] { OnWindowEvent(); };
  m_renderer->windowSizeChanged = [this] { OnWindowEvent(); };
  m_renderer->quitEvent = [this] { OnQuit(); };
  m_renderer->mouseEvent = [this](SDL_Event& e) { OnMouse(e); };
  m_renderer->keyEvent = [this](SDL_Event& e) { OnKey(e); };
  m_renderer->keepTyping = [this](const SDL_Event& e) {
    // Text that comes while Ctrl is held goes nowhere (Ctrl+= zooms, and the system types "="
    // as well): a shortcut never types into a field. AltGr, reported as Ctrl+Alt on some
    // systems, types as usual.
    const sre::SDLRenderer& r = *m_renderer;
    const auto held = [&r](SDL_Keycode left, SDL_Keycode right) {
      return r.isKeyPressed(left) || r.isKeyPressed(right);
    };
    if (e.type == SDL_TEXTINPUT && held(SDLK_LCTRL, SDLK_RCTRL) && !held(SDLK_LALT, SDLK_RALT))
      return true;
    // What remains is the console's decision. The null test is needed because this handler is in
    // place before SetupDialogs creates the console.
    return m_console != nullptr && m_console->KeepTyping(e);
  };
  InstallMessageHandlers();

  // 10: camera.
  m_camera = sre::FPS_Camera::create()
                 .withPosition({0.0f, -2.5f, 4.0f})
                 .withDirection({0.0f, 0.0f, -1.0f})
                 .withUpDirection({0.0f, 1.0f, 0.0f})
                 .withWorldUpDirection({0.0f, 1.0f, 0.0f})
                 .withSpeed(2.0f)
                 .withWorldHalfHeight(3.5f)
                 .build();

  // 11: toolkit settings and style.
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigInputTextCursorBlink = false;
  io.ConfigWindowsMoveFromTitleBarOnly = true;
  // With null names ImGui neither reads nor writes its settings file, so windows start from their
  // coded positions. This has to be set before the first frame, when ImGui would load the file.
  if (!m_initDialogsFromFile) {
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
  }
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FrameRounding = 3.0f;
  style.ItemSpacing = ImVec2(11.0f, 7.0f);
  style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.8f, 0.8f, 0.8f, 25.0f / 255.0f);
  // Windows and popups are opaque: nothing of the map shows through their text.
  style.Colors[ImGuiCol_WindowBg].w = 1.0f;
  style.Colors[ImGuiCol_PopupBg].w = 1.0f;
  ImGuiKeepWindowsOnDisplay();

  // 12-13: basemap tints, file browsers.
  m_basemap->inputTint = grey(m_basemapInputPercent);
  m_basemap->resultsTint = grey(m_basemapResultsPercent);
  m_openBrowser = std::make_shared<ImGui::FileBrowser>(0);
  m_saveBrowser = std::make_shared<ImGui::FileBrowser>(2);  // TypeName
  m_currentBrowser = m_openBrowser;

  // 14: event recorder.
  if (m_renderer->setupEventRecorder(m_recordEvents, m_playEvents, m_eventsFile, m_recorderError)) {
    // Playing is tested first, so its title wins if both flags are set.
    m_renderer->setWindowTitle(m_playEvents    ? "ORVIK -- PLAYING EVENTS"
                              : m_recordEvents ? "ORVIK -- RECORDING EVENTS"
                                               : "ORVIK");
  } else {
    // A hidden run cannot show the error, so it is logged and the process ends. A visible one goes
    // on without the recorder and keeps the error pending.
    if (m_hidden) {
      // An exception out of the logging must not keep the process from reaching endProcess.
      try {
        SRE_LOG_ERROR("%s", m_recorderError.c_str());
      } catch (...) {
      }
      endProcess();
    }
    m_recorderErrorPending = true;
    m_renderer->setWindowTitle("ORVIK");
  }

  // 15-16.
  app().graphics = new GraphicsWindow();
  SetupDialogs();

  // 17: published settings and the layer panel.
  gAutomaticallyGridAfterSolve = s.autoGridAfterSolve;
  gAutomaticallyPlotAfterGrid = s.autoPlotAfterGrid;
  gAutoToggleResultsMode = s.autoToggleResultsMode;
  m_layerPanel.SetLayersShown(s.layersToShow);
  m_layerPanel.SetShowBottomBoundary(s.showBottomBoundary);

  // 18: model store and storages.
  app().store = new ArrayContainer_c();
  if (!createStorages()) {
    std::cerr << "No memory available for Varel or Curel storage." << std::endl;
    endProcess();
  }

  // 19: the core in set-up mode, toolkits, fonts.
  installCoreCallbacks();
  m_showConsole = true;
  // Comes after the store, the storages and the core callbacks are in place, and before the canvas
  // takes over the core's window.
  m_console->Initialize();
  app().graphics->TakeCoreWindow();
  SetupToolkits();
  m_showInputToolkit = true;
  m_showResultsToolkit = false;
  // Records the panels' present states as already seen, so it must follow the show flags set
  // above; otherwise their first values would look like changes.
  for (int panel = 0; panel < kPanels; ++panel)
    m_panelStateSeen[panel] = PanelState(static_cast<Panel>(panel));
  // Called before m_setupComplete is set, so that this first scaling does not request a new
  // layout.
  SetDisplayScale(m_initialScale);
  m_setupComplete = true;
  app().setupDone = true;
}

void OrvikView::SetupDialogs() {
  // Starts from a fresh solve state before any dialog is built. The dialogs form a chain, plot to
  // grid to solve, in which each is handed the one before it, so the order of creation is fixed.
  solveState() = SolveState();
  m_plotDialog = std::make_shared<PlotDialog>();
  // A temporary object that supplies the layer and boundary the grid dialog starts with. The
  // lasting one, published as app().values, is created further down.
  const Values_c current;
  m_gridDialog = std::make_shared<GridDialog>(m_plotDialog, current.Layer(), current.Boundary());
  m_solveDialog = new SolveDialog(m_gridDialog);
  m_console = new OrvikConsole();
  app().console = m_console;
  m_values = new Values_c();
  app().values = m_values;
  m_dialogManager = new DialogManager();
}

void OrvikView::SetupToolkits() {
  // The tools append themselves to their toolkit in this order.
  m_inputToolkit = new Toolkit_c("Input");
  // The aquifer pair has two possible places: first of all, or after the polygon tools with the
  // old configuration. Exactly one of the two calls below runs, so the pair is created once.
  const auto addAquiferTools = [&] {
    m_addPolyAQTool = new AddPolyAQTool_c(m_inputToolkit);
    m_movePolyAQTool = new MovePolyAQTool_c(m_inputToolkit);
  };
  if (!m_useOldToolConfiguration) addAquiferTools();
  m_addRFTool = new AddRFTool_c(m_inputToolkit);
  m_moveRFTool = new MoveRFTool_c(m_inputToolkit);
  m_addWellTool = new AddWellTool_c(m_inputToolkit);
  m_moveWellTool = new MoveWellTool_c(m_inputToolkit);
  m_newPolygonTool = new NewPolygonTool_c(m_inputToolkit);
  m_polygonJointTool = new PolygonJointTool_c(m_inputToolkit);
  if (m_useOldToolConfiguration) addAquiferTools();
  m_addATTool = new AddATTool_c(m_inputToolkit);
  m_moveATTool = new MoveATTool_c(m_inputToolkit);
  m_addMLTool = new AddMLTool_c(m_inputToolkit);
  m_moveMLTool = new MoveMLTool_c(m_inputToolkit);
  m_newCurviTool = new NewCurviTool_c(m_inputToolkit);
  m_moveCurviTool = new MoveCurviTool_c(m_inputToolkit);
  m_addCUTool = new AddCUTool_c(m_inputToolkit);
  m_moveCUTool = new MoveCUTool_c(m_inputToolkit);
  m_zoomTool = new ZoomTool(m_inputToolkit);
  m_editTool = new EditTool_c(m_inputToolkit);
  m_resultsToolkit = new Toolkit_c("Result");
  m_crossTool = new CrossTool_c(m_resultsToolkit);
  // ImGui does not display what follows "##" but uses it for the widget's identity, so the blank
  // tools need labels that differ.
  m_blankTool1 = new BlankTool_c("##8", m_resultsToolkit);
  m_traceTool = new TraceTool_c(m_resultsToolkit);
  m_blankTool2 = new BlankTool_c("##9", m_resultsToolkit);
  m_resultsZoomTool = new ZoomTool(m_resultsToolkit);
  m_blankTool3 = new BlankTool_c("##10", m_resultsToolkit);
  // Input is the starting mode, in step with m_showInputToolkit in Setup. The toolkit is published
  // before the title is applied.
  m_currentToolkit = m_inputToolkit;
  app().toolkit = m_currentToolkit;
  ApplyModeTitle();
  if (app().graphics != nullptr) app().graphics->SetBackground(3);
}

// Applies a new scale to the fonts, the ImGui style and the canvas, in that order, or puts it off
// to the next frame when called while one is being built.
void OrvikView::SetDisplayScale(float scale) {
  // Written as !(scale > 0) so that NaN is turned away too; isfinite catches infinity.
  if (!(scale > 0.0f) || !std::isfinite(scale)) return;
  ImGuiContext* context = ImGui::GetCurrentContext();
  if (context != nullptr && context->WithinFrameScope) {
    // The atlas is locked inside a frame: rebuilt at the start of the next one.
    m_fontRebuildPending = true;
    // Only the latest request is kept: a second call within the same frame replaces the first.
    m_pendingFontScale = scale;
    return;
  }
  // A scale applied now overrides an older one still waiting, which would otherwise undo it at the
  // next frame.
  m_fontRebuildPending = false;
  if (context != nullptr) {
    LoadFonts(scale);
    // ScaleAllSizes multiplies the sizes as they stand, so it needs the ratio: going from 1.5 to 2
    // gives about 1.33. The old scale must be read before SetDisplayScale below, or the ratio
    // would be 1 and the style would not change.
    const float current = app().graphics != nullptr ? app().graphics->GetDisplayScale() : 1.0f;
    ImGui::GetStyle().ScaleAllSizes(scale / current);
  }
  if (app().graphics != nullptr) app().graphics->SetDisplayScale(scale);
  if (m_setupComplete) m_relayoutRequest = true;
}

void OrvikView::LoadFonts(float scale) {
  // Leaves the atlas alone, so ImGui's built-in font is used and the scale does not affect the
  // text size.
  if (m_proggyClean) return;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontConfig config;
  // The font data is a constant array in the program. Were the atlas its owner, ImGui would try to
  // free it when the fonts are cleared.
  config.FontDataOwnedByAtlas = false;
  // The size is rounded to whole pixels: a scale of 1.25 gives 16.25 and so 16.
  io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(kDejaVuSans),
                                 static_cast<int>(kDejaVuSansSize), std::roundf(13.0f * scale),
                                 &config);
  io.Fonts->Build();
  // The rebuilt atlas reaches the screen only through a new texture, which needs the window's
  // graphics context.
  if (m_renderer->getSDLWindow() != nullptr) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

void OrvikView::StartEventLoop() { m_renderer->startEventLoop(); }

void OrvikView::InitializeORVIK() {
  // Meant to run once: a second call, or one made from within StartInitialize, ends in the
  // assertion.
  AEM_ASSERT(!initializedOrvik && !initializingOrvik);
  initializingOrvik = true;
  if (m_console != nullptr) m_console->StartInitialize();
  // Set before initializingOrvik is cleared, so that there is no moment after the start at which
  // both flags are false.
  initializedOrvik = true;
  initializingOrvik = false;
  // Brings the Settings menu's combo in line with the canvas, the reverse of the switch in
  // ShowSettingsMenu: 2, 3 and 4 become 0, 1 and 2. Without a canvas, 3 stands in and gives
  // Medium.
  const int modifier = app().graphics != nullptr ? app().graphics->GetPenWidthModifier() : 3;
  switch (modifier) {
    case 2: penWidthModifier = 0; break;
    case 3: penWidthModifier = 1; break;
    case 4: penWidthModifier = 2; break;
    default: AEM_ASSERT(false && "Invalid value of penWidthModifier");
  }
}

}  // namespace aem
