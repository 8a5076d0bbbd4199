// Density points and the model store's density-point operations.
#include "gui/store/ElementCodes.h"
#include "gui/density/Density.h"

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/External.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/store/ProjectLine.h"
#include "gui/store/StoreImport.h"

namespace aem {

namespace {

// Without a graphics window the call does nothing, so drawing code can use it unguarded.
void setColor(int code) {
  if (app().graphics != nullptr) app().graphics->SetColorByType(code);
}

int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// The cast is unchecked: the array must hold Density_c objects and nothing else, and i must be a
// valid index.
Density_c* densityAt(InfArray<AEMObject_c*>& points, int i) {
  return static_cast<Density_c*>(points[i]);
}

}  // namespace

Density_c::Density_c() { m_layer = currentLayer(); }

// The destructor takes the point off the pick list if it is picked and marks it modified before it
// unlinks from its owner, so both steps run while the link still exists.
Density_c::~Density_c() {
  if (IsPicked()) AEMObject_c::RemoveFromPickList();
  MarkModified();
  UnlinkFromOwner();
}

// The line carries neither the layer nor the exclusion flag. The layer stands in the header that
// saveDensityBlock writes ahead of the points, so a line printed alone is incomplete.
void Density_c::Print(std::FILE* file) {
  WriteProjectLine(file, {" ", m_position.real(), m_position.imag(), m_elevation, m_density});
}

void Density_c::Draw() { Geometry_c::DrawPlusMarker(m_position, 7); }

// Selection outranks picking: a point that is both is drawn in the selected color. Any other point
// takes the color that contrasts with the background.
void Density_c::DrawInStateColor() {
  if (m_selected != 0) {
    setColor(kColorSelected);
  } else if (IsPicked()) {
    setColor(kColorPicked);
  } else {
    setColor(app().graphics != nullptr ? app().graphics->GetContrastColorCode() : kColorBlack);
  }
  Draw();
}

void Density_c::PutToCore() { COREvdput(m_layer, m_position, m_density, m_elevation, m_exclusion); }

// The layer and the flag come back through local variables and are then copied to the members. The
// link to the owner is made last, when the point already has its own layer and values.
void Density_c::GetFromCore(int i) {
  int index = i;
  int layer = 0;
  int flag = 0;
  COREvdget(index, layer, m_position, m_density, m_elevation, flag);
  m_layer = layer;
  m_exclusion = flag;
  LinkToOwner();
}

// ---- the store's density points ----------------------------------------------------------------

int ArrayContainer_c::GetNumSelectedDensityPoints() {
  int n = 0;
  for (int i = 0; i < m_densityPoints.Count(); ++i) n += m_densityPoints[i]->IsSelected() != 0;
  return n;
}

// Excluded points count too, so a layer can answer 1 here and still get no block from
// SaveDensityPoints.
int ArrayContainer_c::HasDensityPoints(int layer) {
  for (int i = 0; i < m_densityPoints.Count(); ++i)
    if (densityAt(m_densityPoints, i)->GetLayer() == layer) return 1;
  return 0;
}

void ArrayContainer_c::UnselectDensityPoints() {
  for (int i = 0; i < m_densityPoints.Count(); ++i)
    if (m_densityPoints[i]->IsSelected() != 0) m_densityPoints[i]->ToggleSelected();
}

void ArrayContainer_c::DeleteDensityPoint(AEMObject_c* point) {
  DeleteFromArray(m_densityPoints, point);
}

void ArrayContainer_c::DeleteSelectedDensityPoints() {
  DeleteSelectedFromArray(m_densityPoints, [this](AEMObject_c* e) { DeleteDensityPoint(e); });
}

void ArrayContainer_c::DrawDensityPoints() {
  const int layer = currentLayer();
  for (int i = 0; i < m_densityPoints.Count(); ++i)
    if (densityAt(m_densityPoints, i)->GetLayer() == layer) m_densityPoints[i]->DrawInStateColor();
}

// Unlike DrawDensityPoints this covers the selected points of every layer, and it calls Draw
// directly, so the color in force at the call is kept.
void ArrayContainer_c::DrawSelectedDensityPoints() {
  for (int i = 0; i < m_densityPoints.Count(); ++i)
    if (m_densityPoints[i]->IsSelected() != 0) m_densityPoints[i]->Draw();
}

// The core's table is rebuilt as a whole: it is reset, then each point that is not picked is put
// again. Without the density change flag nothing happens, which makes repeated calls cheap. The
// flag is cleared last, after the core has the points.
void ArrayContainer_c::PutDensityPointsToCore() {
  if (app().values == nullptr || !app().values->IsChanged(kChangeDensity)) return;
  COREvdresetgui();
  // A picked point is skipped, yet the flag is cleared below, so that point reaches the core only
  // in a later push for which the flag has been set again.
  for (int i = m_densityPoints.Count() - 1; i >= 0; --i)
    if (!m_densityPoints[i]->IsPicked()) densityAt(m_densityPoints, i)->PutToCore();
  COREdensitydefaults();
  COREvdsetchanged(0);
  app().values->ClearChanged(kChangeDensity);
}

// Before a core module changes the points: the store's unpushed changes reach the core first.
void ArrayContainer_c::PushDensity() { PutDensityPointsToCore(); }

// The import runs only when the core reports changed points, and the selection is dropped before
// the store's array is handed over to it.
void ArrayContainer_c::GetDensityPointsFromCore() {
  if (CORElfvdchanged() == 0) return;
  const int n = COREvdgetnumber();
  UnselectDensityPoints();
  ImportFromCore<Density_c>(m_densityPoints, n);
}
namespace {

// The project file has no field for the exclusion flag: an excluded point read back would join
// the fit, so only the fitted points are written.
int saveDensityBlock(InfArray<AEMObject_c*>& points, std::FILE* file, int layer,
                     bool selectedOnly) {
  int written = 0;
  for (int i = 0; i < points.Count(); ++i) {
    Density_c* point = densityAt(points, i);
    if (point->GetLayer() != layer || point->IsExcluded()) continue;
    if (selectedOnly && point->IsSelected() == 0) continue;
    // The header is written just before the first point that passes the filters, so a layer
    // without one leaves no empty block. With three points on layer 2, one of them excluded, the
    // file gets the header, two point lines and the return, and the result is 2.
    if (written++ == 0) std::fprintf(file, "vdens\n  layer %d\n  input\n", layer);
    point->Print(file);
  }
  if (written > 0) std::fputs("  return\n", file);
  return written;
}

}  // namespace

int ArrayContainer_c::SaveDensityPoints(std::FILE* file, int layer) {
  return saveDensityBlock(m_densityPoints, file, layer, false);
}

int ArrayContainer_c::SaveSelectedDensityPoints(std::FILE* file, int layer) {
  return saveDensityBlock(m_densityPoints, file, layer, true);
}

// The parameters are written at most once, however many layers have points: with points on layers
// 2 and 3 the loop passes layer 1, writes at layer 2 and returns.
void ArrayContainer_c::WriteDensityParameters() {
  const int layers = COREaqgetnlayers();
  for (int layer = 1; layer <= layers; ++layer) {
    if (HasDensityPoints(layer) == 0) continue;
    COREvdwrite();
    return;
  }
}

}  // namespace aem
