// GUI operations that a later part of the GUI owns but that the bridge, the console or the model
// values already call. Each keeps its final signature and does only what keeps the program sound
// (nothing, or answers false/0) and records its call, so tests can see the order of calls. The
// comment names the future home; whoever builds the class moves it there and deletes it here.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/AEMObject.h"

namespace aem {

// Names of the pending operations called so far, in order ("ArrayContainer_c::PutWells").
std::vector<std::string>& pendingCalls();

// pending: the view's file actions, menus, shortcuts and basemap dialog are declared in
// gui/OrvikView.h, their bodies in pending.cpp.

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
  // The core changed a family since the last exchange; the store reads it back.
  bool CoreChanged();
  void FromORVIK();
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

// pending: the properties dialogs reload their fields (gui/ArrayContainer.cpp)
void ResetPropertiesDialogs();

// pending: the plot dialog (gui/PlotDialog.cpp)
class PlotDialog {
 public:
  void Show(bool* open);
  void Reset();
  void Refresh();
  void RequestRelayout();
  // Contours with the dialog's current settings.
  void PlotContours();
  void RecordLevels(bool dflt, int n, float start, float incr, float limit);
};

// pending: the grid dialog (gui/GridDialog.cpp)
class GridDialog {
 public:
  GridDialog(std::shared_ptr<PlotDialog> plot, int boundary, int layer);
  void Show(bool* open);
  void Reset();
  void RequestRelayout();
  // The stored grid belongs to this layer and boundary.
  bool Matches(int layer, int boundary);
  void Refresh(int layer, int boundary);
};

// pending: the solve dialog (gui/SolveDialog.cpp)
class SolveDialog {
 public:
  explicit SolveDialog(std::shared_ptr<GridDialog> grid);
  void Show(bool* open);
  void RequestRelayout();
};

// What the pending store drawing draws (tests); empty: nothing.
void setPendingStoreDrawForTest(std::function<void()> storeDraw);

void resetPendingForTest();

}  // namespace aem

// pending: the file browser (gui/FileBrowser.cpp)
namespace ImGui {
class FileBrowser {
 public:
  explicit FileBrowser(int flags = 0) : m_flags(flags) {}
  int Flags() const { return m_flags; }

 private:
  int m_flags;
};
}  // namespace ImGui
