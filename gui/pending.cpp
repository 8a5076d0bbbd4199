#include "gui/pending.h"

#include "gui/OrvikView.h"
#include "gui/Toolkit.h"

namespace aem {

namespace {
std::vector<std::string> g_calls;
bool g_autoDoublets = true;
int g_order = 6;
int g_overspec = 4;
std::function<void()> g_storeDraw;

void record(const char* name) { g_calls.emplace_back(name); }
void recordSized(const char* name, int size) {
  g_calls.push_back(std::string(name) + " " + std::to_string(size));
}
}  // namespace

std::vector<std::string>& pendingCalls() { return g_calls; }

void resetPendingForTest() {
  g_calls.clear();
  g_autoDoublets = true;
  g_order = 6;
  g_overspec = 4;
  g_storeDraw = nullptr;
}

void setPendingStoreDrawForTest(std::function<void()> storeDraw) {
  g_storeDraw = std::move(storeDraw);
}

// pending: file actions, menus, shortcuts and the basemap dialog of the view
void OrvikView::ProcessFileAction() { record("OrvikView::ProcessFileAction"); }
void OrvikView::ShowMainMenuBar() { record("OrvikView::ShowMainMenuBar"); }
void OrvikView::ShowViewMenu() { record("OrvikView::ShowViewMenu"); }
void OrvikView::ShowShortcuts() { record("OrvikView::ShowShortcuts"); }
void OrvikView::ShowTransformBasemap() { record("OrvikView::ShowTransformBasemap"); }

// pending: the model store (gui/ArrayContainer.cpp)
void ArrayContainer_c::ToORVIK() { record("ArrayContainer_c::ToORVIK"); }
void ArrayContainer_c::PushPolygonsToCore() { record("ArrayContainer_c::PushPolygonsToCore"); }
void ArrayContainer_c::PushPolygonsAndAquifers() {
  record("ArrayContainer_c::PushPolygonsAndAquifers");
}
void ArrayContainer_c::RePutAquitardsToCore() {
  record("ArrayContainer_c::RePutAquitardsToCore");
}
void ArrayContainer_c::PushVarels() { record("ArrayContainer_c::PushVarels"); }
void ArrayContainer_c::PutWarelsToCore() { record("ArrayContainer_c::PutWarelsToCore"); }
void ArrayContainer_c::PutWells() { record("ArrayContainer_c::PutWells"); }
void ArrayContainer_c::PutDoubletsToCore() { record("ArrayContainer_c::PutDoubletsToCore"); }
bool ArrayContainer_c::CoreChanged() { return false; }
void ArrayContainer_c::FromORVIK() { record("ArrayContainer_c::FromORVIK"); }
void ArrayContainer_c::PushDensity() { record("ArrayContainer_c::PushDensity"); }
void ArrayContainer_c::CheckCurviLimits(int) { record("ArrayContainer_c::CheckCurviLimits"); }
void ArrayContainer_c::PutCurviStrings() { record("ArrayContainer_c::PutCurviStrings"); }
void ArrayContainer_c::CheckVarelAquitardDefaults(int) {
  record("ArrayContainer_c::CheckVarelAquitardDefaults");
}
void ArrayContainer_c::CheckOrphanDoublets(int) {
  record("ArrayContainer_c::CheckOrphanDoublets");
}
void ArrayContainer_c::CheckWarels(int) { record("ArrayContainer_c::CheckWarels"); }
void ArrayContainer_c::Redraw() { record("ArrayContainer_c::Redraw"); }
void ArrayContainer_c::WriteSaveLine(std::string_view) {
  record("ArrayContainer_c::WriteSaveLine");
}
void ArrayContainer_c::Draw() {
  record("ArrayContainer_c::Draw");
  if (g_storeDraw) g_storeDraw();
}
void ArrayContainer_c::AddToPickList(AEMObject_c*) { record("ArrayContainer_c::AddToPickList"); }
void ArrayContainer_c::RemoveFromPickList(AEMObject_c*) {
  record("ArrayContainer_c::RemoveFromPickList");
}
bool ArrayContainer_c::IsInPickList(AEMObject_c*) {
  record("ArrayContainer_c::IsInPickList");
  return false;
}

// pending: the standard tools (gui/StandardTools.cpp)
void MarkToolPoint() { record("MarkToolPoint"); }

// pending: geometry objects and markers (gui/Geometry.cpp)
void Geometry_c::DrawCircle(const std::complex<double>&, double) {
  record("Geometry_c::DrawCircle");
}
// Markers record their size: "Geometry_c::DrawSquareMarker 3".
void Geometry_c::DrawCircleMarker(const std::complex<double>&, int size) {
  recordSized("Geometry_c::DrawCircleMarker", size);
}
void Geometry_c::DrawSquareMarker(const std::complex<double>&, int size) {
  recordSized("Geometry_c::DrawSquareMarker", size);
}
void Geometry_c::DrawStarMarker(const std::complex<double>&, int size) {
  recordSized("Geometry_c::DrawStarMarker", size);
}
void Geometry_c::DrawPlusMarker(const std::complex<double>&, int size) {
  recordSized("Geometry_c::DrawPlusMarker", size);
}
void Geometry_c::DrawFilledSquareMarker(const std::complex<double>&, int size) {
  recordSized("Geometry_c::DrawFilledSquareMarker", size);
}
void Geometry_c::DrawTriangleMarker(const std::complex<double>&, int size) {
  recordSized("Geometry_c::DrawTriangleMarker", size);
}

void ResetPropertiesDialogs() { record("ResetPropertiesDialogs"); }

// pending: the plot dialog (gui/PlotDialog.cpp)
void PlotDialog::Show(bool*) {}
void PlotDialog::Reset() { record("PlotDialog::Reset"); }
void PlotDialog::Refresh() { record("PlotDialog::Refresh"); }
void PlotDialog::RequestRelayout() {}
void PlotDialog::PlotContours() { record("PlotDialog::PlotContours"); }
void PlotDialog::RecordLevels(bool, int, float, float, float) {
  record("PlotDialog::RecordLevels");
}

// pending: the grid dialog (gui/GridDialog.cpp)
GridDialog::GridDialog(std::shared_ptr<PlotDialog>, int, int) {}
void GridDialog::Show(bool*) {}
void GridDialog::Reset() { record("GridDialog::Reset"); }
void GridDialog::RequestRelayout() {}
bool GridDialog::Matches(int, int) { return true; }
void GridDialog::Refresh(int, int) { record("GridDialog::Refresh"); }

// pending: the solve dialog (gui/SolveDialog.cpp)
SolveDialog::SolveDialog(std::shared_ptr<GridDialog>) {}
void SolveDialog::Show(bool*) {}
void SolveDialog::RequestRelayout() {}

void GridDialogSetKind(int) { record("GridDialog::SetKind"); }
void GridDialogStoreGrid(int) { record("GridDialog::StoreGrid"); }

// pending: the aquifer inhomogeneities' settings (gui/AquiferElement.cpp)
bool GetPolyAquiferAutoDoublets() { return g_autoDoublets; }
void SetPolyAquiferAutoDoublets(bool on) { g_autoDoublets = on; }
int GetPolyAquiferDoubletOrder() { return g_order; }
void SetPolyAquiferDoubletOrder(int order) { g_order = order; }
int GetPolyAquiferOverspec() { return g_overspec; }
void SetPolyAquiferOverspec(int overspec) { g_overspec = overspec; }

// pending: the model store's first global aquifer (gui/AquiferElement.cpp)
void CreateFirstGlobalAquifer() { record("CreateFirstGlobalAquifer"); }

// pending: the polygons (gui/Polygon.cpp)
int PolygonBase_c::IsInsideByCore(const std::complex<double>&) {
  record("PolygonBase_c::IsInsideByCore");
  return 0;
}

}  // namespace aem
