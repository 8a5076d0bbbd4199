// GUI operations that a later part of the GUI owns but that the bridge, the console or the model
// values already call. Each keeps its final signature and does only what keeps the program sound
// (nothing, or answers false/0) and records its call, so tests can see the order of calls. The
// comment names the future home; whoever builds the class moves it there and deletes it here.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/AEMObject.h"

namespace aem {

// Names of the pending operations called so far, in order ("ArrayContainer_c::PutWells").
std::vector<std::string>& pendingCalls();

// pending: the view (gui/OrvikView.cpp)
class OrvikView {
 public:
  void ShowProcessDialog(std::string_view text);
  void ShowCalculating();
  void EndProcessDialog();
  void ResumeAfterCore();
  void SetModelChanged();
  void ClearModelChanged();
  void ResetResults();
  void AutoEnterResultsMode();
  void RefreshFromCore();
  void RequestExit();
  void RequestFrameCapture();
  void PrepareForAssert();
  bool IsResultsMode();
  bool IsInputMode();
  void PlotLabel(bool dflt, int n, float start, float incr, float limit);
  void SetGridCreated();
  void ToggleInputMode();
  void ToggleResultsMode();
  void ToggleLayerDialog();
  void ToggleConsole();
  void ToggleShortcuts();
  void ToggleDemoWindow();
  void ToggleBasemap();
  void ToggleMenuBar();
  void HideWindows(bool withMenuBar);
  void RefreshPlotDialog();
  // The current tool draws its overlay into the canvas (from GraphicsWindow::Draw).
  void CallToolFrameHook();
  // The core changed the canvas window: the camera is fitted to it, at once once the core has
  // been initialised, else in the next frame update.
  void CoreWindowChanged();
};

// pending: the model store (gui/ArrayContainer.cpp)
class ArrayContainer_c {
 public:
  void ToORVIK();
  void PushPolygonsToCore();
  void PushPolygonsAndAquifers();
  void RePutAquitardsToCore();
  void PushVarels();
  void PutWarelsToCore();
  void PutWells();
  void PutDoubletsToCore();
  void PushDensity();
  void CheckCurviLimits(int report);
  void PutCurviStrings();
  void CheckVarelAquitardDefaults(int report);
  void CheckOrphanDoublets(int report);
  void CheckWarels(int report);
  void Redraw();
  void WriteSaveLine(std::string_view line);
  // Every visible element into the canvas's model layer; the core's layouts through its
  // core-layout route, in Idle frames only.
  void Draw();
  // The pick list: objects picked with the mouse or marked faulty by a model check.
  void AddToPickList(AEMObject_c* object);
  void RemoveFromPickList(AEMObject_c* object);
  bool IsInPickList(AEMObject_c* object);
};

// pending: the standard tools (gui/StandardTools.cpp)
// The current tool draws the mark of its selected point.
void MarkToolPoint();

// pending: geometry objects and markers (gui/Geometry.cpp)
class Geometry_c {
 public:
  static void DrawCircle(const std::complex<double>& centre, double radius);
  static void DrawCircleMarker(const std::complex<double>& point, int size);
  static void DrawSquareMarker(const std::complex<double>& point, int size);
  static void DrawStarMarker(const std::complex<double>& point, int size);
  static void DrawPlusMarker(const std::complex<double>& point, int size);
  static void DrawFilledSquareMarker(const std::complex<double>& point, int size);
  static void DrawTriangleMarker(const std::complex<double>& point, int size);
};

// pending: the grid dialog (gui/GridDialog.cpp)
void GridDialogSetKind(int code);
void GridDialogStoreGrid(int code);

// pending: the aquifer inhomogeneities' automatic-doublet settings, initially on, 6, 4
// (gui/AquiferElement.cpp); the setters only store
bool GetPolyAquiferAutoDoublets();
void SetPolyAquiferAutoDoublets(bool on);
int GetPolyAquiferDoubletOrder();
void SetPolyAquiferDoubletOrder(int order);
int GetPolyAquiferOverspec();
void SetPolyAquiferOverspec(int overspec);

// pending: the model store's first global aquifer (gui/AquiferElement.cpp)
void CreateFirstGlobalAquifer();

// pending: the polygons (gui/Polygon.cpp)
class PolygonBase_c : public AEMObject_c {
 public:
  // 1 when the point lies inside the polygon, by the core's test.
  int IsInsideByCore(const std::complex<double>& point);
};

// What the pending store drawing draws (tests); empty: nothing.
void setPendingStoreDrawForTest(std::function<void()> storeDraw);

void resetPendingForTest();

}  // namespace aem
