/*
 * Relays layer and boundary queries to the core and keeps the flags that tell which element
 * families have changed. The layer and boundary are asked of the core on each call, so the setters
 * compare with what it holds at that moment. PutBoundary measures against the current layer, so a
 * caller changing both sets the layer first. SetChanged raises flags, IsChanged and AnyChanged
 * read them, and ClearChanged lowers one at a time.
 */
#include "gui/bridge/OrvikValues.h"

#include "gui/store/AEMObject.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikConsole.h"

namespace aem {

namespace {
bool validCode(int code) {
  // The reference code is tested apart from the contiguous range; SetChanged and ClearChanged
  // ignore a code that fails here.
  return (code >= kChangePolygon && code <= kChangeWarel) || code == kChangeReference;
}
}  // namespace

int Values_c::Layer() const { return COREgetcurlayer(); }
int Values_c::Boundary() const { return COREgetleakbnd(); }
int Values_c::BoundaryIsTop() const { return CORElfupperbnd(); }
std::string Values_c::BoundaryText() const { return CORElfupperbnd() ? "top" : "bottom"; }
int Values_c::INumOfLayers() const { return COREaqgetnlayers(); }
int Values_c::IMaxNumOfLayers() const { return COREaqmaxlayers(); }

int Values_c::SBed() const {
  const int layer = Layer();
  AEM_ASSERT(layer > 0 && layer <= IMaxNumOfLayers());
  return BoundaryIsTop() ? layer - 1 : layer;
}

int Values_c::SBed(int top, int layer) const {
  AEM_ASSERT(layer > 0 && layer <= IMaxNumOfLayers());
  return top != 0 ? layer - 1 : layer;
}

int Values_c::LTop(int sbed, int layer) const {
  AEM_ASSERT(sbed == layer - 1 || sbed == layer);
  return sbed == layer - 1 ? 1 : 0;
}

std::string Values_c::ATop(int layer, int boundary) const {
  // Boundaries count one higher than beds: layer 2 has boundaries 2 and 3 but beds 1 and 2.
  AEM_ASSERT(boundary == layer || boundary == layer + 1);
  return boundary == layer ? "top" : "bottom";
}

void Values_c::PutILayer(int layer) {
  if (layer == Layer()) return;
  COREputilayer(layer, false, false);
  // The core may correct a layer it cannot take; the GUI only asks for layers it can.
  const int newLayer = Layer();
  AEM_ASSERT(newLayer == layer);
  if (app().console != nullptr) app().console->DisplayCommandPrompt();
}

void Values_c::PutBoundary(int boundary) {
  AEM_ASSERT(boundary != 0 && boundary <= INumOfLayers() + 1);
  AEM_ASSERT(boundary == Layer() || boundary == Layer() + 1);
  // With layer 3 current, boundary 3 gives 1 (top) and boundary 4 gives 0 (bottom).
  const int top = boundary == Layer() ? 1 : 0;
  if (top != BoundaryIsTop()) COREputboundary(top, false);
}

void Values_c::SetChanged(int code) {
  // Comes before the early return, so code 0 and changes made by the core still mark the drawing.
  MarkModelDrawingChanged();
  // The core's own callbacks (the gate's FromCore entries) change what the core already knows.
  if (code == 0 || coreGate().Depth(GateUse::FromCore) > 0) return;
  // Dependent families are not followed further, so each case must list its full set: an aquitard
  // flags itself, varel and warel.
  switch (code) {
    case kChangePolygon:
      for (int c : {kChangePolygon, kChangeVarel, kChangeAquitard, kChangeDoublet, kChangeAquifer,
                    kChangeWarel})
        m_changed[c] = 1;
      break;
    case kChangeWell:
      m_changed[kChangeWell] = m_changed[kChangeWarel] = 1;
      break;
    case kChangeAquitard:
      m_changed[kChangeAquitard] = m_changed[kChangeVarel] = m_changed[kChangeWarel] = 1;
      break;
    case kChangeAquifer:
      m_changed[kChangeAquifer] = m_changed[kChangeDoublet] = 1;
      break;
    default:
      if (validCode(code)) m_changed[code] = 1;
      break;
  }
}

void Values_c::ClearChanged(int code) {
  if (validCode(code)) m_changed[code] = 0;
}

int Values_c::AnyChanged() const {
  for (int c = kChangePolygon; c < kChangeCodes; ++c)
    if (m_changed[c] != 0) return 1;
  return 0;
}

bool Values_c::IsChanged(int code) const { return validCode(code) && m_changed[code] != 0; }

}  // namespace aem
