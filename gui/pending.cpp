#include "gui/pending.h"

namespace aem {

namespace {
std::vector<std::string> g_calls;
bool g_autoDoublets = true;
int g_order = 6;
int g_overspec = 4;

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
void ArrayContainer_c::AddToPickList(AEMObject_c*) { record("ArrayContainer_c::AddToPickList"); }
void ArrayContainer_c::RemoveFromPickList(AEMObject_c*) {
  record("ArrayContainer_c::RemoveFromPickList");
}
bool ArrayContainer_c::IsInPickList(AEMObject_c*) {
  record("ArrayContainer_c::IsInPickList");
  return false;
}

// pending: the graphics window and its canvas (gui/GraphicsWindow.cpp)
void GraphicsWindow::SetColorByType(int) { record("GraphicsWindow::SetColorByType"); }
void GraphicsWindow::MoveTo(const std::complex<double>&) { record("GraphicsWindow::MoveTo"); }
void GraphicsWindow::LineTo(const std::complex<double>&) { record("GraphicsWindow::LineTo"); }
int GraphicsWindow::BeginContourLines(int level) {
  record("GraphicsWindow::BeginContourLines");
  return level;
}
int GraphicsWindow::BeginTraceLines(int level) {
  record("GraphicsWindow::BeginTraceLines");
  return level;
}
int GraphicsWindow::BeginSectionLines(int level) {
  record("GraphicsWindow::BeginSectionLines");
  return level;
}
void GraphicsWindow::EndContourLines() { record("GraphicsWindow::EndContourLines"); }
void GraphicsWindow::EndTraceLines() { record("GraphicsWindow::EndTraceLines"); }
void GraphicsWindow::EndSectionLines() { record("GraphicsWindow::EndSectionLines"); }
void GraphicsWindow::ClearContourPlot(bool) { record("GraphicsWindow::ClearContourPlot"); }
void GraphicsWindow::ClearResultsActivity() { record("GraphicsWindow::ClearResultsActivity"); }
void GraphicsWindow::ClearSectionLines() { record("GraphicsWindow::ClearSectionLines"); }
void GraphicsWindow::SetShowContourPlot(bool) { record("GraphicsWindow::SetShowContourPlot"); }
void GraphicsWindow::SetShowTraceLines(bool) { record("GraphicsWindow::SetShowTraceLines"); }
bool GraphicsWindow::GetShowContourPlot() {
  record("GraphicsWindow::GetShowContourPlot");
  return false;
}
double GraphicsWindow::PixelsToWorld(double pixels) {
  record("GraphicsWindow::PixelsToWorld");
  return pixels * GetUnitsPerPixel();
}
void GraphicsWindow::SetByORVIK(float, float, float, float) { record("GraphicsWindow::SetByORVIK"); }
void GraphicsWindow::PushWindowToCore() { record("GraphicsWindow::PushWindowToCore"); }
void GraphicsWindow::SaveWindow(int) { record("GraphicsWindow::SaveWindow"); }
void GraphicsWindow::RestoreWindow(int) { record("GraphicsWindow::RestoreWindow"); }
void GraphicsWindow::SetCanvasFlag(int) { record("GraphicsWindow::SetCanvasFlag"); }
// A 400 x 400 pixel canvas on the core's default window.
void GraphicsWindow::GetWindow(double& x1, double& y1, double& x2, double& y2) {
  x1 = -200.0;
  y1 = -200.0;
  x2 = 200.0;
  y2 = 200.0;
}
double GraphicsWindow::GetUnitsPerPixel() { return 1.0; }
double GraphicsWindow::GetPixelHeight() { return 400.0; }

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
