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
#include "gui/ArrayContainer.h"
#include "gui/Geometry.h"

namespace aem {

// Names of the pending operations called so far, in order ("ArrayContainer_c::PutWells").
std::vector<std::string>& pendingCalls();

// pending: the view's file actions, menus, shortcuts and basemap dialog are declared in
// gui/OrvikView.h, their bodies in pending.cpp.

// pending: the standard tools (gui/StandardTools.cpp)
// The current tool draws the mark of its selected point.
void MarkToolPoint();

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

// pending: the variable-strength area elements (gui/Varel.cpp)
// 1 when the element takes its resistivity from aquitard data or is leaky with its look-up
// flag set.
int VarelUsesAquitardData(AEMObject_c* element);

// pending: the well-area elements (gui/Warel.cpp): what a given well asks of its chain. The
// chain is entered at any of its elements; none exist until the family does.
enum class WarelAction { Pick, Unpick, Unselect, Select, DrawSelected, DeleteSelected };
AEMObject_c* WarelTop(AEMObject_c* chain);
AEMObject_c* WarelBottom(AEMObject_c* chain);
// Boundary number of an element (layer on a top boundary, layer + 1 on a bottom one).
int WarelBoundary(AEMObject_c* element);
AEMObject_c* WarelOnBoundary(AEMObject_c* chain, int boundary);
AEMObject_c* WarelPolygon(AEMObject_c* element);
// The action on every element the action applies to (Select: the unselected ones, ...).
void WarelChainDo(AEMObject_c* chain, WarelAction action);
// The number of elements the action would apply to.
int WarelChainCount(AEMObject_c* chain, WarelAction action);
// Into the chain above, else below its top element: 1 when it went in.
int WarelInsert(AEMObject_c* chain, AEMObject_c* element);
void WarelSetWell(AEMObject_c* element, AEMObject_c* well);
int WarelCountMissingAT(AEMObject_c* top);
int WarelCountGaps(AEMObject_c* top);
int WarelIsConfined(AEMObject_c* top);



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

// What the families' pending drawing draws (tests), from the store's Draw; empty: nothing.
void setPendingStoreDrawForTest(std::function<void()> storeDraw);

// Called with the name of every pending operation as it is recorded (tests).
void setPendingCallHookForTest(std::function<void(const std::string&)> hook);

void resetPendingForTest();

}  // namespace aem
