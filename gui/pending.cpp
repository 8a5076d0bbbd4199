#include "gui/pending.h"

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

// pending: the view (gui/OrvikView.cpp)
void OrvikView::ShowProcessDialog(std::string_view) { record("OrvikView::ShowProcessDialog"); }
void OrvikView::ShowCalculating() { record("OrvikView::ShowCalculating"); }
void OrvikView::EndProcessDialog() { record("OrvikView::EndProcessDialog"); }
void OrvikView::ResumeAfterCore() { record("OrvikView::ResumeAfterCore"); }
void OrvikView::SetModelChanged() { record("OrvikView::SetModelChanged"); }
void OrvikView::ClearModelChanged() { record("OrvikView::ClearModelChanged"); }
void OrvikView::ResetResults() { record("OrvikView::ResetResults"); }
void OrvikView::AutoEnterResultsMode() { record("OrvikView::AutoEnterResultsMode"); }
void OrvikView::RefreshFromCore() { record("OrvikView::RefreshFromCore"); }
void OrvikView::RequestExit() { record("OrvikView::RequestExit"); }
void OrvikView::RequestFrameCapture() { record("OrvikView::RequestFrameCapture"); }
void OrvikView::PrepareForAssert() { record("OrvikView::PrepareForAssert"); }
bool OrvikView::IsResultsMode() {
  record("OrvikView::IsResultsMode");
  return false;
}
bool OrvikView::IsInputMode() {
  record("OrvikView::IsInputMode");
  return true;
}
void OrvikView::PlotLabel(bool, int, float, float, float) { record("OrvikView::PlotLabel"); }
void OrvikView::SetGridCreated() { record("OrvikView::SetGridCreated"); }
void OrvikView::ToggleInputMode() { record("OrvikView::ToggleInputMode"); }
void OrvikView::ToggleResultsMode() { record("OrvikView::ToggleResultsMode"); }
void OrvikView::ToggleLayerDialog() { record("OrvikView::ToggleLayerDialog"); }
void OrvikView::ToggleConsole() { record("OrvikView::ToggleConsole"); }
void OrvikView::ToggleShortcuts() { record("OrvikView::ToggleShortcuts"); }
void OrvikView::ToggleDemoWindow() { record("OrvikView::ToggleDemoWindow"); }
void OrvikView::ToggleBasemap() { record("OrvikView::ToggleBasemap"); }
void OrvikView::ToggleMenuBar() { record("OrvikView::ToggleMenuBar"); }
void OrvikView::HideWindows(bool) { record("OrvikView::HideWindows"); }
void OrvikView::RefreshPlotDialog() { record("OrvikView::RefreshPlotDialog"); }
void OrvikView::CallToolFrameHook() {
  record("OrvikView::CallToolFrameHook");
  DrawCurrentToolOverlay();
}
void OrvikView::CoreWindowChanged() { record("OrvikView::CoreWindowChanged"); }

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

// pending: the grid dialog (gui/GridDialog.cpp)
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
