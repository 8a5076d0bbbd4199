// The "varel" blocks of the project file: one per kind, layer and boundary (the leaky kind: per
// separating bed), the elements grouped by their polygons as the core's VAREL module reads them.
#include <cstdio>
#include <vector>

#include "gui/store/ArrayContainer.h"
#include "gui/varel/Varel.h"

namespace aem {

namespace {

// The block of the kind's VARELs in the layer and on the boundary flag (all or the selected
// ones): the number of elements written. Area elements have their own blocks; the core reads no
// phreatic-storage elements, so none are written.
int writeVarelBlock(ArrayContainer_c& store, TypeId type, std::FILE* file, int layer, bool top,
                    bool selectedOnly) {
  const ArrayContainer_c::Kind k = ArrayContainer_c::KindOfType(type);
  if (k < ArrayContainer_c::kResistanceVA || k >= ArrayContainer_c::kPhreaticVA) return 0;
  const int flag = top ? 1 : 0;
  const ListRef all = store.All(k);
  std::vector<AEMObject_c*> list;
  int n = 0;
  for (int i = 0; i < all.Count(); ++i) {
    auto* e = dynamic_cast<ML_c*>(all[i]);
    if (e == nullptr || e->GetPolygon() == nullptr || e->IsArel() != 0) continue;
    if (selectedOnly && e->GoesWithSelection() == 0) continue;
    list.push_back(e);
    if (e->GetLayer() == layer && e->GetSeparatingBed() == flag) ++n;
  }
  if (n == 0) return 0;
  std::fputs("varel\n", file);
  store.WritePolygonHeader(file, layer, flag, list.data(), static_cast<int>(list.size()),
                           selectedOnly ? 1 : 0);
  std::fputs("  return\n", file);
  return n;
}

}  // namespace

int ArrayContainer_c::SaveVarels(TypeId type, std::FILE* file, int layer, bool top) {
  return writeVarelBlock(*this, type, file, layer, top, false);
}

int ArrayContainer_c::SaveSelectedVarels(TypeId type, std::FILE* file, int layer, bool top) {
  return writeVarelBlock(*this, type, file, layer, top, true);
}

}  // namespace aem
