// The aquifer blocks of the project file and the polygon header that the polygon-attached kinds
// share.
#include <cstdio>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

PolyElement_c* elementOf(AEMObject_c* object) { return dynamic_cast<PolyElement_c*>(object); }

// The elements of the list in the layer and on the bed, those of the selection when asked.
bool matches(PolyElement_c* e, int layer, int bed, int selectedOnly) {
  return e != nullptr && e->GetLayer() == layer && e->GetSeparatingBed() == bed &&
         (selectedOnly == 0 || e->GoesWithSelection() != 0);
}

// A polygon carries an element of the kind in the layer and on the bed (selected when asked).
bool carries(PolygonBase_c* polygon, int type, int layer, int bed, int selectedOnly) {
  for (int i = 0; i < polygon->OwnedCount(); ++i) {
    PolyElement_c* e = elementOf(polygon->Owned(i));
    if (matches(e, layer, bed, selectedOnly) && e->GetTypeId() == type) return true;
  }
  return false;
}

std::vector<AEMObject_c*> listOf(InfArray<AEMObject_c*>& array) {
  std::vector<AEMObject_c*> list;
  for (int i = 0; i < array.Count(); ++i) list.push_back(array[i]);
  return list;
}

bool anyOnLayer(InfArray<AEMObject_c*>& array, int layer, bool selectedOnly) {
  for (int i = 0; i < array.Count(); ++i)
    if (matches(elementOf(array[i]), layer, 0, selectedOnly ? 1 : 0)) return true;
  return false;
}

// The automatic-doublet setting, "auto on" included: a core without the window's setting reads
// the file as the window does.
void writeDoubletSettings(std::FILE* file) {
  if (GetPolyAquiferAutoDoublets())
    std::fprintf(file, "  order %d\n  overspec %d\n  auto on\n", GetPolyAquiferDoubletOrder(),
                 GetPolyAquiferOverspec());
  else
    std::fputs("  auto off\n", file);
}

}  // namespace

void ArrayContainer_c::WritePolygonHeader(std::FILE* file, int layer, int top,
                                          AEMObject_c* const* list, int count,
                                          int selectedOnly) {
  PolyElement_c* first = nullptr;
  for (int i = 0; i < count && first == nullptr; ++i)
    if (matches(elementOf(list[i]), layer, top, selectedOnly)) first = elementOf(list[i]);
  if (first == nullptr) return;
  std::fprintf(file, "  layer %d\n", layer);
  if (const char* boundary = first->BoundaryText(top); boundary[0] != '\0')
    std::fprintf(file, "  %s\n", boundary);
  const int type = first->GetTypeId();
  // The given kind and its constant form count as one kind.
  std::vector<int> kinds{type};
  if (type == kTypeGivenVA) kinds.push_back(kTypeGivenConstVA);
  if (type == kTypeGivenConstVA) kinds.push_back(kTypeGivenVA);
  for (int i = 0; i < PolygonCount(); ++i) {
    Polygon_c* polygon = PolygonAt(i);
    if (polygon->IsArel()) continue;
    for (int kind : kinds) {
      if (!carries(polygon, kind, layer, top, selectedOnly)) continue;
      std::fprintf(file, "  polygon %s\n", polygon->GetKey());
      for (int k = 0; k < polygon->OwnedCount(); ++k) {
        auto* point = dynamic_cast<Point_c*>(polygon->Owned(k));
        if (point == nullptr || point->GetTypeId() != kind) continue;
        if (point->GetKeyword()[0] != '\0') std::fprintf(file, "  %s\n", point->GetKeyword());
        break;
      }
      if (selectedOnly != 0) polygon->PrintSelectedOfKind(file, kind, layer, top);
      else polygon->PrintOwnedOfKind(file, kind, layer, top);
    }
  }
}

void ArrayContainer_c::SaveInfAquifers(std::FILE* file, int layer) {
  if (GetInfAquifer(layer) == nullptr) return;
  if (layer == 1) {
    // The core writes its own blocks into the open file.
    m_saveFile = file;
    if (app().graphics != nullptr) app().graphics->Canvas().WriteWindow(file);
    else CanvasCoordinates().WriteWindow(file);
    SaveGiven(file);
    WriteDensityParameters();
  }
  for (int i = 0; i < m_infAquifers.Count(); ++i) {
    auto* aquifer = static_cast<InfAquifer_c*>(m_infAquifers[i]);
    if (aquifer->GetLayer() != layer) continue;
    std::fprintf(file, "aquifer\n  layer %d\n", layer);
    aquifer->Print(file);
  }
}

void ArrayContainer_c::SavePolyAquifers(std::FILE* file, int layer) {
  if (!anyOnLayer(m_polyAquifers, layer, false)) return;
  std::fputs("aquifer\n", file);
  writeDoubletSettings(file);
  const std::vector<AEMObject_c*> list = listOf(m_polyAquifers);
  WritePolygonHeader(file, layer, 0, list.data(), static_cast<int>(list.size()), 0);
  std::fputs("  return\n", file);
}

void ArrayContainer_c::SaveSelectedPolyAquifers(std::FILE* file, int layer) {
  if (!anyOnLayer(m_polyAquifers, layer, true)) return;
  std::fputs("aquifer\n", file);
  writeDoubletSettings(file);
  const std::vector<AEMObject_c*> list = listOf(m_polyAquifers);
  WritePolygonHeader(file, layer, 0, list.data(), static_cast<int>(list.size()), 1);
  std::fputs("  return\n", file);
}

}  // namespace aem
