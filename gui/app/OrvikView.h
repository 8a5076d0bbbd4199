// The application view: the one object that owns the window and its renderer, the camera, the
// console, the toolkits and the dialogs. Setup reads "settings.json", creates the window and
// every long-lived GUI object and starts the core in set-up mode; the engine's loop then calls
// FrameUpdate and FrameRender about 60 times a second, and the key, mouse and window handlers.
//
// Re-entrancy: the frame handlers also run inside the core's calls (its yield, the busy dialog,
// the waits; the nesting paths are listed at the gate, gui/bridge/CoreGate.h). Frame work that enters
// the core's command loop (the first start, the exit flow, file actions, typed entries, queued
// commands, the core's refresh request) runs only where the gate allows Commands, the model
// exchange where it allows Model; otherwise it stays pending for the first frame allowed. No
// wait starts inside a frame render.
//
// Messages and questions: queued by callers, shown by the frame render as modal popups, one at a
// time (gui/app/OrvikViewMessages.cpp).
#pragma once

#include <imgui.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/basemap/Basemap.h"
#include "gui/bridge/CoreMessages.h"
#include "gui/dialogs/LayerPanel.h"
#include "sre/FrameTarget.h"

// SDL, the engine's window and glm stay out of this header (it is included widely): the view
// holds its renderer and the basemap's glm-typed state (gui/basemap/BasemapState.h) through pointers.
union SDL_Event;

namespace ImGui {
class FileBrowser;
}

namespace sre {
class FPS_Camera;
class SDLRenderer;
class Framebuffer;
class Material;
class Mesh;
class Texture;
}  // namespace sre

namespace aem {

class OrvikConsole;
class Values_c;
class Toolkit_c;
class Tool_c;
class DialogManager;
class SolveDialog;
class PlotDialog;
class GridDialog;
struct BasemapState;

// The pending file action of the Project menu and the "basemap file" setting.
enum class FileAction : int { Open = 0, Save = 1, SaveSelected = 2, LoadBasemap = 3, None = 4 };

// Settings that the dialogs read. Written by the view's Setup (the settings file) and the
// Settings menu; read by the solve dialog, the frame (plot after grid, results mode) and the menus.
extern bool gAutomaticallyGridAfterSolve;
extern bool gAutomaticallyPlotAfterGrid;
extern bool gAutoToggleResultsMode;

class OrvikView {
 public:
  OrvikView();
  virtual ~OrvikView();
  OrvikView(const OrvikView&) = delete;
  OrvikView& operator=(const OrvikView&) = delete;

  // Set-up (ends the process with status 1 on a bad settings file or a failed start).
  void Setup();
  void SetupDialogs();
  void SetupToolkits();
  void SetDisplayScale(float scale);
  // Runs the engine's loop until the exit flow stops it.
  void StartEventLoop();
  int ExitStatus() const { return m_exitStatus; }
  // The core has run its first start (initialise mode).
  bool CoreInitialized() const { return initializedOrvik; }

  // Frame cycle.
  void FrameUpdate(float deltaTime);
  void FrameRender();
  void OnKey(SDL_Event& event);
  void OnMouse(SDL_Event& event);
  // A quit event: the exit question, or, when an end signal brought it, the end of every
  // loop at once (no question, nothing saved).
  void OnQuit();
  void OnWindowEvent();
  void InitializeORVIK();
  void QueueCommand(const char* text);
  void RunStoredORVIKCommand();
  void RequestExit();
  void ShowExitDialog();

  // Modes.
  bool IsInputMode();
  bool IsResultsMode();
  void EnterInputMode();
  void EnterResultsMode();
  void ToggleInputMode();
  void ToggleResultsMode();
  void SwitchToResultsMode();
  void AutoEnterResultsMode();
  // A new model (the core's reset, or a file read with Replace) in the mode a new window starts
  // in: Input mode with its toolkit shown.
  void EnterNewModelMode();
  void SetWindowTitle(const char* path);

  // Hooks of the core, the store and the canvas.
  void SetModelChanged();
  void ClearModelChanged();
  bool IsModelChanged() const { return m_modelChanged; }
  // The last frame marked the contours it drew as stale: the model changed since their solve
  // (through the store or typed at the console), or the last solve did not keep its solution.
  bool StaleContoursMarked() const { return m_staleContoursMarked; }
  // A line the core wrote to the console (its "+++" messages are gathered while queued commands
  // run).
  void NoteConsoleLine(std::string_view line) {
    if (m_gatherErrors) m_consoleMessages.Line(line);
  }
  void ResetResults();
  void RefreshFromCore();
  void RefreshCanvas();
  void CallToolFrameHook();
  void RequestFrameCapture();
  void ZoomSteps(int n);
  void PlotLabel(bool dflt, int n, float start, float incr, float limit);
  void SetGridCreated();
  // The core changed the canvas window: the camera follows once the core has started.
  void CoreWindowChanged();

  // Function keys, also the core's function-key commands.
  void ToggleLayerDialog();
  // The Solve dialog on the screen (a refused value shows its message there).
  void ShowSolveDialog() { m_showSolveDialog = true; }
  void ToggleConsole();
  void ToggleShortcuts();
  void ToggleDemoWindow();
  void ToggleBasemap();
  void ToggleMenuBar();
  void HideWindows(bool withMenuBar);
  void RefreshPlotDialog();

  // Camera and world window. The world window is what the map area shows: the part of the
  // display that the docked panels leave free, less a margin of a line. A fit shows the world
  // window whole and centred there; the update takes it back from the same area, so a window
  // fitted and taken back (a project saved and opened again) stays as it was. The core is
  // handed the world of the whole visible canvas around it.
  void FitCameraToWorldWindow();
  void UpdateWorldWindowFromCamera();
  void PanView(std::pair<float, float> point);
  // The view moved so that the map area's centre shows this world point, at the same scale.
  void CentreViewOn(double x, double y);
  // After a warning's place centred the map: contours of a grid that does not reach the view
  // now are made again for it (a grid of the dialog's kind and size, then its plot, queued).
  void RegridForCentredView();
  // The map area for a world window of this width and height, in display points (y down): below
  // the menu bar, right of the panels docked at the left edge (the toolkit, the layer panel),
  // and left of or above the console docked in the bottom right corner (below or left of the
  // Shortcuts window in the top right corner), whichever shows the window larger; inset by a
  // line. Only the panels shown count: a panel switched off leaves its place to the map.
  void MapArea(float worldWidth, float worldHeight, float area[4]) const;
  // The centre of the map area for the world window the view shows (display points): where
  // the user clicks next, which a panel opening leaves free.
  ImVec2 MapCentre() const;
  // The fit of this world window (x1, y1, x2, y2).
  void FitCameraTo(const float window[4]);
  // MapArea in pixels (y down) for this world window; the whole window without the GUI.
  void MapAreaInPixels(const float window[4], float area[4]) const;
  // The map area (in pixels) for the window the view shows differs from the camera's: the
  // panels have moved since. The view follows when a window may reach the core.
  bool MapAreaMoved(float area[4]) const;
  // The map area the camera was last set for (pixels, y down); the whole window before the
  // first fit or when the window has shrunk past it.
  void CameraArea(float area[4]) const;
  // All the canvas shows (pixels, y down): the window below the menu bar. The core's window
  // covers it, so that a grid reaches every point the user sees.
  void VisibleCanvasInPixels(float area[4]) const;
  bool ViewMayFollow() const;

  // Messages, questions and the busy dialog (gui/app/OrvikViewMessages.cpp).
  void UserMessage(std::string_view text, std::string_view title, bool atFront,
                   bool waitForUser, bool showOk, bool* keepOpenFlag);
  std::string GetUniqueMessageName(std::string_view title);
  bool IsMessageNameUnique(const std::string& name);
  int YesNoQuestion(std::string_view text, std::string_view title);
  // A question with its own buttons, one per label: the index of the button pressed, or -1 when
  // it could not wait (asked in a frame render, inside another wait or a line wait).
  int ChoiceQuestion(std::string_view text, std::string_view title,
                     const std::vector<std::string>& buttons);
  int TakeQuestionAnswer(std::string_view title);
  // Queues a question under a unique name made from title and waits for the user: that name.
  std::string AskQuestion(std::string_view text, std::string_view title);
  void ShowMessages();
  void WaitForUser();
  void StopWaitingForUser();
  // The busy box "Please Wait". drawNow: frames until it is on the screen, for work without
  // progress points; otherwise the work's paced progress frames show it (a short command draws
  // none). A box still on the screen from the last busy phase is taken over, without frames.
  void ShowProcessDialog(std::string_view text, bool drawNow = true);
  void ShowCalculating();
  // The box closes in the loop's next frame.
  void ResumeAfterCore();
  void EndProcessDialog();
  void PrepareForAssert();
  // The view becomes the target of ShowUserMessage, AskYesNo and TakeQuestionAnswer.
  void InstallMessageHandlers();

  // Project files (gui/app/FileActions.cpp). The Project menu opens a browser of a kind (0: open a
  // project, 1: save one, 5: load a basemap) and sets the chosen action; ShowFileBrowser draws
  // the current browser every frame and makes a confirmed choice the pending action, which
  // ProcessFileAction carries out in the next Idle frame update.
  void OpenFileBrowser(const std::string& title, int kind);
  void ShowFileBrowser();
  // The confirmed path, or an empty one after refusing a path of more than 256 characters.
  std::filesystem::path GetSelectedPath();
  void ProcessFileAction();
  // When the model holds elements, asks first whether the file replaces the model (unsaved
  // changes asked about, then the model reset as the core's RESE does and the store emptied:
  // the result of opening it in a fresh program) or adds its elements to it. The core reads the
  // file; a replacing file read without errors becomes the current project file. After an add,
  // or errors, the model is no file's: no current project file ("Save" asks for a name), and
  // the title says what happened.
  void OpenProject(std::filesystem::path path);
  // Asks before an existing file is replaced (unless the core's overwrite flag is set); a saved
  // file becomes the current project file. A name without an extension gets ".dat".
  void SaveProject(const std::string& path, bool selectedOnly);
  // "Save" with a current project file: the whole model to it, asking nothing. True when saved.
  bool QuickSave();
  const std::string& CurrentProjectFile() const { return m_currentProjectFile; }
  // The model differs from the one last saved or opened (the view's window aside).
  bool ModelChangedSinceSave();
  // Unsaved changes: "Yes" saves first (through the Save As browser when there is no project
  // file; the exit or the open then follows the save), "No" goes on, "Cancel" stays. True when
  // the caller may go on now. open: the file to open (replacing the model) after such a save.
  bool SettleUnsavedChanges(bool forExit,
                            const std::optional<std::filesystem::path>& open = std::nullopt);

  // Menus, shortcuts and the basemap's transform window.
  void ShowMainMenuBar();
  void ShowViewMenu();
  void ShowShortcuts();
  void ShowTransformBasemap();
  // The mark over the map of contours the model has moved past.
  void ShowStaleContoursMark();

  // Main menu bar (gui/app/MainMenu.cpp).
  void ShowProjectMenu();
  void ShowEditMenu();
  void ShowSettingsMenu();
  void ShowUtilitiesMenu();
  void ShowTestingMenu();
  // The layer panel's layer count, kept between 1, the model's layers and the core's maximum
  // (an "Error" box for each limit met); the value kept.
  int SetLayersToShow(int n);
  bool ShowAddStringToolDialog() const { return m_showAddStringToolDialog; }
  bool ShowStringToolDialog() const { return m_showStringToolDialog; }
  bool ShowAddStringDataToolDialog() const { return m_showAddStringDataToolDialog; }

  // Basemap (gui/basemap/Basemap.cpp, its dialog gui/basemap/BasemapDialog.cpp).
  bool LoadBasemap(const std::filesystem::path& path, std::string& errorText);
  bool ReadWorldFile(const std::filesystem::path& path, std::pair<double, double>& pixelSize,
                     std::pair<double, double>& upperLeft, std::string& errorText);
  bool TransformBaseMapApply();
  // Percent 0..150 (others are clamped) of the input (results false) or results mode tint;
  // the material follows at once in its own mode. The value kept.
  int SetBasemapBrightness(bool results, int percent);
  void SetAutoHideBasemap(bool on) { m_autoHideBasemap = on; }

  sre::SDLRenderer& Renderer() { return *m_renderer; }
  sre::FPS_Camera* GetCamera() { return m_camera.get(); }
  Toolkit_c* InputToolkit() { return m_inputToolkit; }
  Toolkit_c* ResultsToolkit() { return m_resultsToolkit; }

 private:
  // The gate allows Commands: Idle, outside a frame render.
  bool CoreIdle() const;
  // The gate allows Model, outside a frame render: the model exchange, the core's layouts and
  // the world window may run; commands may not.
  bool CoreAtRest() const;
  void ApplyModeTitle();
  // The basemap material takes the current mode's tint.
  void ApplyBasemapTint();
  void RefreshFromCoreNow();
  // Update step 12: fit and update as the world window, the window size or the camera changed.
  void ApplyWorldWindowToCamera();
  // The camera's zoom, refused where the window would pass the float resolution of its
  // coordinates.
  void Zoom(float amount);
  bool ZoomWithinLimit(float amount) const;
  float HalfHeight() const;
  void LoadFonts(float scale);
  // The front message's box (ShowMessages); true on the frame it closes.
  bool messageBox(const std::string& name, const std::string& text, bool showOk, bool open);

  friend struct OrvikViewTestAccess;

  // Lifecycle.
  bool m_setupComplete = false;
  bool m_modelChanged = false;
  bool initializedOrvik = false;
  bool initializingOrvik = false;
  int m_exitStatus = 0;
  bool m_exitConfirmed = false;
  bool m_exitRequested = false;
  bool m_confirmExit = true;
  bool m_refreshFromCorePending = false;

  // Core command queue.
  std::vector<std::string> m_storedCommands;
  bool m_runORVIKCommandNextPass = false;
  // While the queued commands run, their "Error" boxes are gathered here and shown as one box
  // at the end: the whole report of the command, not each part of it on its own.
  bool m_gatherErrors = false;
  std::string m_gatheredErrors;
  // The boxes of the command that runs, and the "+++" messages of its console lines; after a
  // solve they are told apart (CoreMessages.h): its warnings go to one "Solve Warnings" box.
  std::vector<std::string> m_commandMessages;
  CoreMessageGatherer m_consoleMessages;

  // Messages and questions: parallel sequences, front = on the screen.
  std::deque<std::string> m_message;
  std::deque<std::string> m_messageName;
  std::deque<bool> m_messageShowOk;
  std::deque<bool*> m_messageShowPtr;
  std::deque<bool> m_messageOpenPopup;
  std::deque<std::string> m_question;
  std::deque<std::string> m_questionName;
  std::deque<int> m_questionAnswer;
  std::deque<bool> m_questionOpenPopup;
  int m_lastAnswer = 2;
  std::string m_lastAnswerName;
  bool m_messageShown = false;
  int m_popupFrames = 0;  // frames the box on the screen has been drawn
  bool m_questionShown = false;
  bool m_processDialogOpen = false;
  bool m_processDialogShownByShell = false;

  // Settings.
  bool m_dpiScaling = true;
  bool m_hidden = false;
  bool m_testing = false;
  bool m_staleContoursMarked = false;
  bool m_solvedAtRest = false;  // the model was solved at the last frame at rest
  bool m_initDialogsFromFile = false;
  bool m_proggyClean = false;
  bool m_useOldToolConfiguration = false;
  std::string m_eventsFile;
  bool m_recordEvents = false;
  bool m_playEvents = false;
  bool m_eventsStarted = false;
  std::string m_recorderError;
  bool m_recorderErrorPending = false;
  float m_initialScale = 1.0f;

  // Window and drawing.
  std::unique_ptr<sre::SDLRenderer> m_renderer;
  std::shared_ptr<sre::FPS_Camera> m_camera;
  int m_width = 0;
  int m_height = 0;
  int m_lastWidth = 0;
  int m_lastHeight = 0;
  bool m_sizeChanged = false;
  bool m_fitCameraRequest = true;
  bool m_coreWindowChanged = false;
  // The map area of the last fit in pixels (x0, y0 from the top left, x1, y1); the whole window
  // before the first. Until the user moves the camera (m_fitHolds), the window of the last fit
  // is fitted again whenever the area moves (panels finding their places in the first frames,
  // a re-layout, a panel shown or hidden, a console resized) or the size changes: the window
  // shown stays the one that was asked for. After a move the camera stays where the user put
  // it and the world window follows the area.
  float m_mapArea[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_fitWindow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool m_fitHolds = false;
  // The panels the map area leaves room for (the toolkit, the layer panel, the console, the
  // shortcuts, and the menu bar above them): as the last fit of a window saw them (shown, and
  // where), their shown states as the camera last saw them, and which were shown or hidden since
  // that fit while the fit holds (a function key, a menu entry, a close button, the core): the
  // map area takes those as the fit saw them, so the map keeps its place and scale and the world
  // window (the saved window line) stays the fitted one.
  enum Panel { kToolkitPanel, kLayerPanel, kConsolePanel, kShortcutsPanel, kMenuBarPanel, kPanels };
  struct PanelsAtFit {
    bool shown[kPanels] = {};
    float rect[kPanels][4] = {};  // display points; the menu bar's bottom is its rect[3]
    bool held[kPanels] = {};
  };
  PanelsAtFit m_fitPanels;
  int m_panelStateSeen[kPanels] = {};
  // The panel's state to compare (the toolkit's: which is shown); the panel as it is on the
  // screen (display points), and as the map area takes it: as the fit saw it when held. Whether
  // it is shown.
  int PanelState(Panel panel) const;
  bool PanelOnScreen(Panel panel, float rect[4]) const;
  bool PanelForMapArea(Panel panel, float rect[4]) const;
  bool AnyPanelHeld() const;
  void ReleasePanels();
  // The world window the camera last gave the canvas.
  float m_shownWindow[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // A held fit that a new window from the core ended, until its window comes back.
  struct HeldFit {
    float fit[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float shown[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PanelsAtFit panels;
  };
  HeldFit m_kept;
  bool m_heldKept = false;
  int m_samples = 4;  // of the multisample target
  sre::FrameTarget m_frameTarget;
  bool m_multisampling = true;  // off from the start in tests and on a software renderer
  bool m_captureFrameRequest = false;
  bool m_relayoutRequest = false;
  bool m_escapePressed = false;
  // The world point under the pointer at the last mouse event the view got (a pan moves the
  // view from it), that event's window pixel, and whether the left drag under way is followed.
  float m_lastMouseX = 0.0f;
  float m_lastMouseY = 0.0f;
  int m_lastMousePixelX = 0;
  int m_lastMousePixelY = 0;
  bool m_lastMouseSeen = false;
  bool m_leftDragFollowed = false;
  int penWidthModifier = 1;
  bool m_fontRebuildPending = false;
  float m_pendingFontScale = 1.0f;

  // Windows shown.
  bool m_showDemoWindow = false;
  bool m_showMainMenuBar = true;
  bool m_showConsole = false;
  bool m_showInputToolkit = false;
  bool m_showResultsToolkit = false;
  bool m_showShortcuts = true;
  bool m_contextMenuAllowed = true;
  bool m_gridCreated = false;
  bool m_regridForView = false;  // a warning's place centred the map
  bool m_plotAfterGrid = false;  // the queued grid is plotted whatever the setting
  bool m_showLayerPanel = true;
  bool m_showSolveDialog = false;
  bool m_showGridDialog = false;
  bool m_showPlotDialog = false;
  bool m_showTransformBasemap = false;
  bool m_autoToggleResultsActivity = true;
  bool m_overwriteShown = false;  // the core's overwrite switch as last read at rest
  bool m_testYesNoOutsideRequest = false;
  bool m_testYesNoInsideAsked = false;
  bool m_deleteSelectedAsked = false;
  bool m_shortcutsReposition = true;
  int m_shortcutsRepositionIn = 0;  // frames until the Shortcuts window is placed again
  // "Smooth Lines" is m_multisampling; the frame it is turned on in is drawn without.
  bool m_skipSmoothFrame = false;
  bool m_showToolTips = true;
  bool m_showAddStringToolDialog = true;
  bool m_showStringToolDialog = true;
  bool m_showAddStringDataToolDialog = true;

  // Basemap.
  bool m_basemapLoaded = false;
  bool m_basemapVisible = true;
  std::wstring m_basemapPath;
  std::shared_ptr<sre::Mesh> m_basemapMesh;
  std::shared_ptr<sre::Texture> m_basemapTexture;
  int m_basemapInputPercent = 80;
  int m_basemapResultsPercent = 40;
  bool m_autoHideBasemap = false;
  bool m_basemapHiddenByMode = false;
  std::shared_ptr<sre::Material> m_basemapMaterial;
  std::string m_basemapError;
  // Tints, load-time placement and translation.
  std::unique_ptr<BasemapState> m_basemap;
  // The "Transform Basemap" window: the scale and the two-point calculator.
  float m_basemapScale = 1.0f;
  BasemapPoints m_basemapPoints;
  std::optional<BasemapFit> m_basemapFit;
  bool m_calculateBasemapTransform = false;
  bool m_copyBasemapTransform = false;
  bool m_showBasemapNote = true;
  bool m_transformBasemapReposition = true;

  // File actions and browsers.
  FileAction m_chosenFileAction = FileAction::None;
  FileAction m_pendingFileAction = FileAction::None;
  std::filesystem::path m_pendingPath;
  std::shared_ptr<ImGui::FileBrowser> m_openBrowser;
  std::shared_ptr<ImGui::FileBrowser> m_saveBrowser;
  std::shared_ptr<ImGui::FileBrowser> m_currentBrowser;
  std::string m_currentProjectFile;
  std::string m_titleFile;  // the file the title names
  // The model as last saved or opened (its project text without the window); taken in the
  // first Idle frame and after each save and each open that replaced the model.
  std::optional<std::string> m_savedModel;
  int m_idleFramesAtStart = 0;  // Idle frame updates until m_savedModel is first taken
  // After the Save As browser that "Yes" opened: exit, or open this file replacing the model.
  bool m_exitAfterSave = false;
  std::optional<std::filesystem::path> m_openAfterSave;
  // The answer already given for the next OpenProject: 0 replace, 1 add, -1 ask.
  int m_openChoice = -1;
  // The index of the button last pressed in a question with its own buttons, -1 for none; the
  // labels of such questions by popup name.
  int m_lastChoice = -1;
  std::vector<std::pair<std::string, std::vector<std::string>>> m_questionButtons;

  // Owned objects.
  SolveDialog* m_solveDialog = nullptr;
  std::shared_ptr<PlotDialog> m_plotDialog;
  std::shared_ptr<GridDialog> m_gridDialog;
  DialogManager* m_dialogManager = nullptr;
  OrvikConsole* m_console = nullptr;
  Values_c* m_values = nullptr;
  Toolkit_c* m_inputToolkit = nullptr;
  Toolkit_c* m_resultsToolkit = nullptr;
  Toolkit_c* m_currentToolkit = nullptr;
  LayerPanel m_layerPanel;

  // Tools, in the destructor's order.
  Tool_c* m_addPolyAQTool = nullptr;
  Tool_c* m_movePolyAQTool = nullptr;
  Tool_c* m_addRFTool = nullptr;
  Tool_c* m_moveRFTool = nullptr;
  Tool_c* m_addWellTool = nullptr;
  Tool_c* m_moveWellTool = nullptr;
  Tool_c* m_newPolygonTool = nullptr;
  Tool_c* m_polygonJointTool = nullptr;
  Tool_c* m_addATTool = nullptr;
  Tool_c* m_moveATTool = nullptr;
  Tool_c* m_addMLTool = nullptr;
  Tool_c* m_moveMLTool = nullptr;
  Tool_c* m_newCurviTool = nullptr;
  Tool_c* m_moveCurviTool = nullptr;
  Tool_c* m_addCUTool = nullptr;
  Tool_c* m_moveCUTool = nullptr;
  Tool_c* m_zoomTool = nullptr;
  Tool_c* m_editTool = nullptr;
  Tool_c* m_crossTool = nullptr;
  Tool_c* m_blankTool1 = nullptr;
  Tool_c* m_traceTool = nullptr;
  Tool_c* m_blankTool2 = nullptr;
  Tool_c* m_resultsZoomTool = nullptr;
  Tool_c* m_blankTool3 = nullptr;

  char m_configName[300] = {};
};

}  // namespace aem
