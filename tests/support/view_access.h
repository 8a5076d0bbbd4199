// Test access to the view's private state.
#pragma once

#include "gui/app/OrvikView.h"
#include "gui/basemap/BasemapState.h"
#include "sre/SDLRenderer.h"
#include "sre/Camera.h"

namespace aem {

// Lets tests read and set OrvikView's private members and run a few of its private methods,
// without widening the view's public interface. It holds no state: each function takes the view
// and most return a reference straight into it, so assigning to the result changes the view at
// once. Such a write runs no view code, so a test that sets one field must itself bring related
// fields into the state it wants. The zoom, half-height and world-window functions instead call
// the view's own methods. References stay valid no longer than the view, and access depends on
// OrvikView naming this struct as a friend.
struct OrvikViewTestAccess {
  static bool& modelChanged(OrvikView& v) { return v.m_modelChanged; }
  static bool& showAddStringToolDialog(OrvikView& v) { return v.m_showAddStringToolDialog; }
  static bool& showStringToolDialog(OrvikView& v) { return v.m_showStringToolDialog; }
  static bool& showAddStringDataToolDialog(OrvikView& v) { return v.m_showAddStringDataToolDialog; }
  static bool& coreWindowChanged(OrvikView& v) { return v.m_coreWindowChanged; }
  static bool& fitCameraRequest(OrvikView& v) { return v.m_fitCameraRequest; }
  // The world window the map area shows (x1, y1, x2, y2).
  static const float* shownWindow(const OrvikView& v) { return v.m_shownWindow; }
  static bool& initialized(OrvikView& v) { return v.initializedOrvik; }
  static bool& setupComplete(OrvikView& v) { return v.m_setupComplete; }
  static bool& exitRequested(OrvikView& v) { return v.m_exitRequested; }
  static bool& exitConfirmed(OrvikView& v) { return v.m_exitConfirmed; }
  static bool& confirmExit(OrvikView& v) { return v.m_confirmExit; }
  static bool& processDialogOpen(OrvikView& v) { return v.m_processDialogOpen; }
  static bool& processDialogShownByShell(OrvikView& v) { return v.m_processDialogShownByShell; }
  static bool& messageShown(OrvikView& v) { return v.m_messageShown; }
  static bool& questionShown(OrvikView& v) { return v.m_questionShown; }
  static bool& captureFrameRequest(OrvikView& v) { return v.m_captureFrameRequest; }
  static bool& multisampling(OrvikView& v) { return v.m_multisampling; }
  // The shared pointer is const here, so a test can inspect the framebuffer but not put another in
  // its place. The frame target's framebuffer() has to return a reference too; returning by value
  // would leave this one dangling.
  static const std::shared_ptr<sre::Framebuffer>& multisampleFramebuffer(OrvikView& v) {
    return v.m_frameTarget.framebuffer();
  }
  static bool& dpiScaling(OrvikView& v) { return v.m_dpiScaling; }
  static bool& showConsole(OrvikView& v) { return v.m_showConsole; }
  static bool& showSolveDialog(OrvikView& v) { return v.m_showSolveDialog; }
  static bool& showInputToolkit(OrvikView& v) { return v.m_showInputToolkit; }
  static bool& showResultsToolkit(OrvikView& v) { return v.m_showResultsToolkit; }
  static bool& testYesNoOutsideRequest(OrvikView& v) { return v.m_testYesNoOutsideRequest; }
  static bool& refreshFromCorePending(OrvikView& v) { return v.m_refreshFromCorePending; }
  static bool& runNextPass(OrvikView& v) { return v.m_runORVIKCommandNextPass; }
  static std::vector<std::string>& storedCommands(OrvikView& v) { return v.m_storedCommands; }
  static std::deque<std::string>& messages(OrvikView& v) { return v.m_message; }
  static std::deque<std::string>& messageNames(OrvikView& v) { return v.m_messageName; }
  static std::deque<bool>& messageShowOk(OrvikView& v) { return v.m_messageShowOk; }
  // The elements are pointers to flags, where messageShowOk holds the flags themselves. A test
  // that pushes an entry must keep the bool it points to alive for as long as the view may use it.
  static std::deque<bool*>& messageShowPtr(OrvikView& v) { return v.m_messageShowPtr; }
  // A std::deque<bool> stores real bool objects, unlike std::vector<bool>, so a test can bind a
  // bool& to one element and change it in place.
  static std::deque<bool>& messageOpenPopup(OrvikView& v) { return v.m_messageOpenPopup; }
  static std::deque<std::string>& questions(OrvikView& v) { return v.m_question; }
  static std::deque<std::string>& questionNames(OrvikView& v) { return v.m_questionName; }
  static std::deque<int>& questionAnswers(OrvikView& v) { return v.m_questionAnswer; }
  static std::deque<bool>& questionOpenPopup(OrvikView& v) { return v.m_questionOpenPopup; }
  static int& lastAnswer(OrvikView& v) { return v.m_lastAnswer; }
  static std::string& lastAnswerName(OrvikView& v) { return v.m_lastAnswerName; }
  static int& lastChoice(OrvikView& v) { return v.m_lastChoice; }
  // This is the view's stored number: writing it does not resize a window or recompute anything
  // that was derived from the old width.
  static int& width(OrvikView& v) { return v.m_width; }
  static int& height(OrvikView& v) { return v.m_height; }
  static std::shared_ptr<sre::FPS_Camera>& camera(OrvikView& v) { return v.m_camera; }
  static float& lastMouseX(OrvikView& v) { return v.m_lastMouseX; }
  static float& lastMouseY(OrvikView& v) { return v.m_lastMouseY; }
  // Returned by value, because the view works it out in a method; a test can compare it but has to
  // change the view's state to alter it.
  static float halfHeight(OrvikView& v) { return v.HalfHeight(); }
  static void zoom(OrvikView& v, float amount) { v.Zoom(amount); }
  static void applyWorldWindow(OrvikView& v) { v.ApplyWorldWindowToCamera(); }
  // Separate string from titleFile: assigning one leaves the other as it was, so a test that needs
  // both to agree sets both.
  static std::string& currentProjectFile(OrvikView& v) { return v.m_currentProjectFile; }
  static std::string& titleFile(OrvikView& v) { return v.m_titleFile; }
  static FileAction& chosenFileAction(OrvikView& v) { return v.m_chosenFileAction; }
  static FileAction& pendingFileAction(OrvikView& v) { return v.m_pendingFileAction; }
  static std::filesystem::path& pendingPath(OrvikView& v) { return v.m_pendingPath; }
  static std::shared_ptr<ImGui::FileBrowser>& openBrowser(OrvikView& v) { return v.m_openBrowser; }
  static std::shared_ptr<ImGui::FileBrowser>& saveBrowser(OrvikView& v) { return v.m_saveBrowser; }
  // A shared pointer of its own. If it holds the same browser as openBrowser, assigning a new one
  // to openBrowser leaves this on the old object and keeps that alive.
  static std::shared_ptr<ImGui::FileBrowser>& currentBrowser(OrvikView& v) {
    return v.m_currentBrowser;
  }
  static bool& testing(OrvikView& v) { return v.m_testing; }
  // A reference to the raw pointer, so a test can swap the object the view uses. Assigning does
  // not delete the previous object; keep the old pointer if it must be restored or freed.
  static OrvikConsole*& console(OrvikView& v) { return v.m_console; }
  static Values_c*& values(OrvikView& v) { return v.m_values; }
  static Toolkit_c*& inputToolkit(OrvikView& v) { return v.m_inputToolkit; }
  static Toolkit_c*& resultsToolkit(OrvikView& v) { return v.m_resultsToolkit; }
  // Deleting a toolkit this also points to leaves it dangling, since changing inputToolkit or
  // resultsToolkit does not update it.
  static Toolkit_c*& currentToolkit(OrvikView& v) { return v.m_currentToolkit; }
  static std::shared_ptr<GridDialog>& gridDialog(OrvikView& v) { return v.m_gridDialog; }
  // The panel is a reference, so take it with auto&; plain auto would make a copy and changes
  // would not reach the view.
  static LayerPanel& layerPanel(OrvikView& v) { return v.m_layerPanel; }
  static bool& showLayerPanel(OrvikView& v) { return v.m_showLayerPanel; }
  static bool& showGridDialog(OrvikView& v) { return v.m_showGridDialog; }
  static bool& showPlotDialog(OrvikView& v) { return v.m_showPlotDialog; }
  static bool& gridCreated(OrvikView& v) { return v.m_gridCreated; }
  // Menus, settings and the basemap.
  static SolveDialog*& solveDialog(OrvikView& v) { return v.m_solveDialog; }
  static std::shared_ptr<PlotDialog>& plotDialog(OrvikView& v) { return v.m_plotDialog; }
  static bool& showShortcuts(OrvikView& v) { return v.m_showShortcuts; }
  static bool& showDemoWindow(OrvikView& v) { return v.m_showDemoWindow; }
  static bool& showTransformBasemap(OrvikView& v) { return v.m_showTransformBasemap; }
  static bool& basemapLoaded(OrvikView& v) { return v.m_basemapLoaded; }
  static bool& basemapVisible(OrvikView& v) { return v.m_basemapVisible; }
  static bool& autoHideBasemap(OrvikView& v) { return v.m_autoHideBasemap; }
  // Reached through m_basemap, so that must point to an object before the call, unlike the flags
  // above, which lie in the view itself.
  static sre::Color& basemapInputTint(OrvikView& v) { return v.m_basemap->inputTint; }
  static sre::Color& basemapResultsTint(OrvikView& v) { return v.m_basemap->resultsTint; }
  static std::shared_ptr<sre::Mesh>& basemapMesh(OrvikView& v) { return v.m_basemapMesh; }
  static std::shared_ptr<sre::Material>& basemapMaterial(OrvikView& v) {
    return v.m_basemapMaterial;
  }
  static float& basemapScale(OrvikView& v) { return v.m_basemapScale; }
  // Needs m_basemap set, as the tints do, whereas basemapScale is a field of the view and can be
  // used without it.
  static glm::vec3& basemapTranslation(OrvikView& v) { return v.m_basemap->translation; }
  static BasemapPoints& basemapPoints(OrvikView& v) { return v.m_basemapPoints; }
  static bool& calculateBasemapTransform(OrvikView& v) { return v.m_calculateBasemapTransform; }
  static bool& copyBasemapTransform(OrvikView& v) { return v.m_copyBasemapTransform; }
};

}  // namespace aem
