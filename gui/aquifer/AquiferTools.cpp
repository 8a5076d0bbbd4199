/*
 * Turns mouse clicks and drags on the model into new, edited, selected or moved aquifer elements.
 * The adding tool asks the store which polygon can take the click, and from the answer goes either
 * to the layer's global aquifer or through a chain of refusals to a new inhomogeneity filled with
 * the core's values. The moving tool supplies its base class with two steps, finding an element
 * and placing it. Both tools work through the application's single store and the layer currently
 * shown, and share one right-button routine.
 */
#include "gui/aquifer/AquiferTools.h"

#include <complex>
#include <cstdio>
#include <string>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/app/GuiAssert.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

ArrayContainer_c* store() { return app().store; }

// Falls back to layer 1 while the application has no values object.
int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// The inhomogeneity of the current layer under the right button, else the polygon.
void pickAquiferOrPolygon(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr) return;
  const std::complex<double> p(x, y);
  if (s->TogglePickPolyAquifer(p, ToolPickDistance()) == 0) s->PickPolygonAt(p);
}

// The polygons (the AREL ones only) the point lies in.
int polygonsAt(ArrayContainer_c& s, const std::complex<double>& p, bool arelOnly) {
  int n = 0;
  for (int i = 0; i < s.PolygonCount(); ++i) {
    Polygon_c* polygon = s.PolygonAt(i);
    if (polygon != nullptr && (!arelOnly || polygon->IsArel()) && polygon->IsInsideByCore(p) != 0)
      ++n;
  }
  return n;
}

// Null when the aquifer has no polygon or its owner is not a polygon type, so callers must test
// the result.
PolygonBase_c* polygonOf(PolyAquifer_c* aquifer) {
  return dynamic_cast<PolygonBase_c*>(aquifer->GetPolygon());
}

}  // namespace

// ---- AddPolyAQTool_c ----------------------------------------------------------------------------

AddPolyAQTool_c::AddPolyAQTool_c(Toolkit_c* toolkit) : Tool_c("+AQ", toolkit) {
  m_tooltip =
      "Set Global Aquifer Properties (required) or\nAdd Polygon-Aquifer (Inhomogeneity) element";
}

// Returns true only on the two paths that open a dialog; each refusal returns false before an
// element has been created, so there is nothing to undo.
bool AddPolyAQTool_c::MouseDown(float x, float y) {
  ArrayContainer_c* s = store();
  if (s == nullptr || !coreGate().Allows(GateUse::Model)) return false;
  const std::complex<double> p(x, y);
  const int layer = currentLayer();
  Polygon_c* polygon = nullptr;
  if (s->FindPolygonForElement(polygon, p, 1, 0) == 0 || polygon == nullptr) {
    // Inside polygons none of which could be taken (they overlap there, another is selected):
    // the store says why and how to choose; the global properties are set outside every one.
    if (const int inside = polygonsAt(*s, p, false); inside > 0) {
      // Equal counts mean that every polygon around the point is AREL. With two polygons there,
      // one of them AREL, the counts are 2 and 1, and the store gives the explanation instead.
      if (inside == polygonsAt(*s, p, true))
        ShowUserMessage("AREL polygons may not contain Polygon-Aquifer points.", "Information");
      else
        s->FindPolygonForElement(polygon, p, 1, 1);
      return false;
    }
    InfAquifer_c* aquifer = s->GetInfAquifer(layer);
    // A layer without a global aquifer gets one here, so the dialog has an object to edit; its
    // layer number decides which block of the project file it is saved in.
    if (aquifer == nullptr) {
      aquifer = s->NewInfAquifer();
      aquifer->SetLayer(layer);
    }
    aquifer->OpenPropertiesDialog();
    return true;
  }
  // Tested only after the global branch has returned, so full arrays do not block editing the
  // global properties.
  if (s->IsAquiferDataFull(1) != 0 || s->IsAquiferPolygonsFull(1) != 0) return false;
  if (polygon->IsArel()) {
    ShowUserMessage("AREL polygons may not contain Polygon-Aquifer points.", "Information");
    return false;
  }
  if (polygon->CountOwnedOfKindOn(kTypeAquiferInhomogeneity, layer, 0) >= 1) {
    ShowUserMessage("Only one AQ element may be added per polygon per layer", "Information");
    return false;
  }
  // The core refuses a property polygon with the outline of another of the layer.
  for (int i = 0; i < s->PolygonCount(); ++i) {
    Polygon_c* other = s->PolygonAt(i);
    // Only a different, non-AREL polygon that already carries an inhomogeneity on this layer can
    // cause the refusal; the same outline used on another layer passes.
    if (other == polygon || other == nullptr || other->IsArel() ||
        other->CountOwnedOfKindOn(kTypeAquiferInhomogeneity, layer, 0) == 0 ||
        polygon->IsSameAs(other) == 0)
      continue;
    char number[8];
    // Pads the number to four places: layer 3 gives three spaces and a 3, directly after the word
    // LAYER.
    std::snprintf(number, sizeof number, "%4d", layer);
    ShowUserMessage(std::string("+++POLYGON ") + polygon->GetKey() + " HAS THE OUTLINE OF POLYGON " +
                        other->GetKey() + ",\n   PROPERTY POLYGON OF LAYER" + number +
                        "; REFUSED: ITS VALUES GO UNDER " + other->GetKey() + "+++",
                    "Error");
    return false;
  }
  PolyAquifer_c* aquifer = s->NewPolyAquifer();
  aquifer->SetLayer(layer);
  // The dialog shows the values in force at the click until a property is ticked.
  double k = 0.0, H = 0.0, base = 0.0, por = 0.0;
  // The variables start at zero because the core fills them through the gate; the new element then
  // takes them as its initial values.
  coreGate().Call(GateUse::Model, [&] { COREaqproperties(layer, p, k, H, base, por); });
  aquifer->m_baseSet = aquifer->m_conductivitySet = 0;
  aquifer->m_thicknessSet = aquifer->m_porositySet = 0;
  aquifer->m_conductivity = k;
  aquifer->m_thickness = H;
  aquifer->m_base = base;
  aquifer->m_porosity = por;
  aquifer->AttachToPolygon(polygon);
  aquifer->MoveTo(p);
  DialogManager::SetupNewElementDialog(aquifer);
  s->CheckOrphanDoublets(0);
  return true;
}

bool AddPolyAQTool_c::RightMouseDown(float x, float y) {
  pickAquiferOrPolygon(x, y);
  return true;
}

// ---- MovePolyAQTool_c ---------------------------------------------------------------------------

MovePolyAQTool_c::MovePolyAQTool_c(Toolkit_c* toolkit) : MovePointTool_c("AQ", toolkit) {
  m_tooltip = "Move a Polygon-Aquifer (Inhomogeneity) element";
}

bool MovePolyAQTool_c::GainCurToolFocus() {
  AEM_ASSERT(Dragged() == nullptr);
  return MovePointTool_c::GainCurToolFocus();
}

// The cast is unchecked and relies on Pick handing over nothing but PolyAquifer_c; with nothing
// held the result is null.
PolyAquifer_c* MovePolyAQTool_c::HeldAquifer() const {
  return static_cast<PolyAquifer_c*>(Dragged());
}

Point_c* MovePolyAQTool_c::Pick(const std::complex<double>& p, double tolerance) {
  PolyAquifer_c* aquifer = nullptr;
  store()->FindPolyAquiferAt(p, tolerance, currentLayer(), aquifer);
  return aquifer;
}

void MovePolyAQTool_c::Place(Point_c* element, const std::complex<double>& p) {
  PolygonBase_c* polygon = polygonOf(static_cast<PolyAquifer_c*>(element));
  // During a drag across the outline the element stays at the last accepted position, and one
  // without a polygon does not move at all.
  if (polygon != nullptr && polygon->IsInsideByCore(p) != 0) element->MoveTo(p);
}

bool MovePolyAQTool_c::RightMouseDown(float x, float y) {
  pickAquiferOrPolygon(x, y);
  return true;
}

}  // namespace aem
