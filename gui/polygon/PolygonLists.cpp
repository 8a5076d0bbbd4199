// The elements placed on a polygon and the storages its nodes keep for them.
#include <algorithm>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

// Keeps a polygon's bounded lists of elements and, in each node, the storages for the side that
// starts there, grouped by layer. AddOwned enters an element and passes its storage on as a
// prototype, which RefreshNodeStorages clones into the nodes that lack one before updating them. A
// node's changed flag is handed down to its storages and cleared by the update. Taking an element
// off the lists leaves its storages in place; RemoveElementStorages is a separate call. The other
// methods count, print or push the owned elements by type, layer and bed.
PolyElement_c* asPolyElement(AEMObject_c* element) { return dynamic_cast<PolyElement_c*>(element); }

// An object that is not an Element_c gives layer 0, so it matches no query for layer 1 or above.
int layerOf(AEMObject_c* element) {
  auto* e = dynamic_cast<Element_c*>(element);
  return e != nullptr ? e->GetLayer() : 0;
}

int bedOf(AEMObject_c* element) {
  PolyElement_c* e = asPolyElement(element);
  return e != nullptr ? e->GetSeparatingBed() : 0;
}

bool ofType(AEMObject_c* element, int type) {
  return element != nullptr && element->GetTypeId() == type;
}

bool picked(AEMObject_c* element) {
  return app().store != nullptr && app().store->IsInPickList(element);
}

// Layers below 1 count as 1, because AddStorage uses the result minus one as an index: layer 3
// goes to list 2, layer 0 to list 0.
int ownerLayer(PolyElementStorage_c* storage) {
  const int layer = layerOf(storage->GetOwner());
  return layer < 1 ? 1 : layer;
}

}  // namespace

// ---- PolygonNode_c --------------------------------------------------------------------------

PolygonNode_c::PolygonNode_c(const std::complex<double>& position)
    : std::complex<double>(position) {
  SetChanged(1);
}

// The node takes the storage over: RemoveStoragesOf and DeleteStorages delete what is in these
// lists.
void PolygonNode_c::AddStorage(PolyElementStorage_c* storage) {
  if (storage == nullptr) return;
  m_storages[ownerLayer(storage) - 1].Append(storage);
}

int PolygonNode_c::HasStorageOf(const AEMObject_c* element) {
  for (int l = 0; l < m_storages.Count(); ++l)
    for (int k = 0; k < m_storages[l].Count(); ++k)
      if (m_storages[l][k]->GetOwner() == element) return 1;
  return 0;
}

void PolygonNode_c::SetChanged(int value) {
  m_changed = value;
  for (int l = 0; l < m_storages.Count(); ++l)
    for (int k = 0; k < m_storages[l].Count(); ++k) m_storages[l][k]->SetChanged(value);
}

void PolygonNode_c::UpdateStorages(const std::complex<double>& next) {
  // Storages added after the node was marked do not carry its flag yet, so it is handed down again
  // before they update.
  if (m_changed != 0) SetChanged(1);
  for (int l = 0; l < m_storages.Count(); ++l)
    for (int k = 0; k < m_storages[l].Count(); ++k) m_storages[l][k]->Update(*this, next);
  SetChanged(0);
}

void PolygonNode_c::RemoveStoragesOf(const AEMObject_c* element) {
  for (int l = 0; l < m_storages.Count(); ++l) {
    StorageList& list = m_storages[l];
    // Runs backwards because RemoveAt moves the later entries down; a forward loop would skip the
    // one after each removal.
    for (int k = list.Count() - 1; k >= 0; --k) {
      if (list[k]->GetOwner() != element) continue;
      delete list[k];
      list.RemoveAt(k);
    }
  }
}

void PolygonNode_c::DeleteStorages() {
  for (int l = 0; l < m_storages.Count(); ++l)
    for (int k = 0; k < m_storages[l].Count(); ++k) delete m_storages[l][k];
  ForgetStorages();
}

// Empties the lists without deleting the storages. On its own it suits only storages that
// something else still holds; DeleteStorages frees them first.
void PolygonNode_c::ForgetStorages() {
  for (int l = 0; l < m_storages.Count(); ++l) m_storages[l].Clear();
  m_storages.Clear();
}

int PolygonNode_c::StorageCount() {
  int n = 0;
  for (int l = 0; l < m_storages.Count(); ++l) n += m_storages[l].Count();
  return n;
}

// ---- element lists --------------------------------------------------------------------------

void PolygonBase_c::AddOwned(AEMObject_c* element) {
  // A null element or a full list is ignored without a report to the caller.
  if (element == nullptr || m_ownedCount >= kMaxOwned) return;
  m_owned[m_ownedCount++] = element;
  if (PolyElement_c* e = asPolyElement(element)) AddStoragePrototype(e->CreateNodeStorage());
}

void PolygonBase_c::AddAttached(AEMObject_c* element) {
  // Both limits are tested before either list changes, so an element cannot end up attached but
  // not owned.
  if (element == nullptr || m_attachedCount >= kMaxOwned || m_ownedCount >= kMaxOwned) return;
  m_attached[m_attachedCount++] = element;
  AddOwned(element);
}

namespace {
// Removes every occurrence and returns the count that remains. Going backwards keeps the indices
// still to be visited valid: for A B A and element A, index 2 goes first, then index 0, which
// leaves B and a count of 1. Freed slots are set to null.
int removeAll(AEMObject_c** list, std::int32_t& count, AEMObject_c* element) {
  for (int i = count - 1; i >= 0; --i) {
    if (list[i] != element) continue;
    std::copy(list + i + 1, list + count, list + i);
    list[--count] = nullptr;
  }
  return count;
}
}  // namespace

int PolygonBase_c::RemoveOwned(AEMObject_c* element) {
  return removeAll(m_owned, m_ownedCount, element);
}

// An attached element is in the owned list too, so both are cleared of it. The element itself is
// not deleted.
void PolygonBase_c::Detach(AEMObject_c* element) {
  removeAll(m_attached, m_attachedCount, element);
  RemoveOwned(element);
}

int PolygonBase_c::CountOwnedOfKind(int type) {
  int n = 0;
  for (int i = 0; i < m_ownedCount; ++i) n += ofType(m_owned[i], type) ? 1 : 0;
  return n;
}

int PolygonBase_c::CountOwnedOfKindOn(int type, int layer, int bed) {
  int n = 0;
  for (int i = 0; i < m_ownedCount; ++i)
    if (ofType(m_owned[i], type) && layerOf(m_owned[i]) == layer && bedOf(m_owned[i]) == bed) ++n;
  return n;
}

int PolygonBase_c::IsKindFreeOn(int type, int layer, int bed) {
  // An AREL polygon never reports a kind as free, even when nothing is attached to it.
  if (IsArel()) return 0;
  for (int i = 0; i < m_attachedCount; ++i)
    if (ofType(m_attached[i], type) && layerOf(m_attached[i]) == layer &&
        bedOf(m_attached[i]) == bed)
      return 0;
  return 1;
}

// Answers 1 for exactly one matching element; none and two or more both give 0. An AREL polygon
// with four nodes and a single owned element gives 0 before anything is counted.
int PolygonBase_c::HasSingleAttachedOn(int layer, int bed) {
  if (IsArel() && m_ownedCount == 1 && m_nodeCount == 4) return 0;
  int n = 0;
  for (int i = 0; i < m_attachedCount; ++i) {
    AEMObject_c* e = m_attached[i];
    // Given elements only (the others have contours of their own kinds), found by the store's
    // list: a given element's name depends on this answer.
    const bool held =
        app().store != nullptr && app().store->All(ArrayContainer_c::kGivenVA).Contains(e);
    if (held && layerOf(e) == layer && bedOf(e) == bed) ++n;
  }
  return n == 1 ? 1 : 0;
}

void PolygonBase_c::CountOwnedLayerBeds(int type, int& pairs, int& pairSides,
                                        int& elementSides) {
  pairs = pairSides = elementSides = 0;
  if (IsArel()) return;
  // Layer and bed pairs count once, elements every time. Three elements on (1,0), (1,0) and (2,0)
  // of a four-sided polygon give 2 pairs, 8 pair sides and 12 element sides.
  std::vector<std::pair<int, int>> seen;
  int elements = 0;
  for (int i = 0; i < m_ownedCount; ++i) {
    if (!ofType(m_owned[i], type)) continue;
    ++elements;
    const std::pair<int, int> pair{layerOf(m_owned[i]), bedOf(m_owned[i])};
    if (std::find(seen.begin(), seen.end(), pair) == seen.end()) seen.push_back(pair);
  }
  pairs = static_cast<int>(seen.size());
  pairSides = pairs * m_nodeCount;
  elementSides = elements * m_nodeCount;
}

int PolygonBase_c::PutOwnedOfKindToCore(int type) {
  int pushed = 0;
  for (int i = 0; i < m_ownedCount; ++i) {
    // Elements in the pick list are held back from the core, so the result is 0 when all those of
    // this type are picked.
    if (!ofType(m_owned[i], type) || picked(m_owned[i])) continue;
    auto* e = dynamic_cast<Element_c*>(m_owned[i]);
    if (e == nullptr) continue;
    e->PutToCore();
    pushed = 1;
  }
  return pushed;
}

void PolygonBase_c::PutContoursToCore(int type, double value) {
  if (IsArel()) return;
  static constexpr int kMaxPairs = 2000;
  struct Pair {
    int key;
    int contour;
  };
  std::vector<Pair> pairs;
  for (int i = 0; i < m_ownedCount; ++i) {
    if (!ofType(m_owned[i], type) || picked(m_owned[i])) continue;
    PolyElement_c* e = asPolyElement(m_owned[i]);
    if (e == nullptr) continue;
    const int layer = e->GetLayer();
    const int bed = e->GetSeparatingBed();
    // Folds layer and bed into one number: layer 3 gives 6 for bed 0 and 5 for any other bed,
    // while layer 2 gives 4 and 3, so layers do not collide.
    const int key = bed == 0 ? 2 * layer : 2 * layer - 1;
    const auto found =
        std::find_if(pairs.begin(), pairs.end(), [key](const Pair& p) { return p.key == key; });
    // Only the first element of a pair sends layer data to the core; later ones take over its
    // contour number as their mark.
    if (found != pairs.end()) {
      e->SetMark(found->contour);
      continue;
    }
    const int contour = e->PutLayerDataToCore(layer, value, bed, e->GetCoreKind());
    e->SetMark(contour);
    if (static_cast<int>(pairs.size()) < kMaxPairs) pairs.push_back({key, contour});
  }
}

namespace {
void printGroups(std::FILE* file, const std::vector<PolyElement_c*>& elements) {
  // Ordinary elements are printed in the first pass, the extra ones in a second pass under a
  // single "extra" line, which is left out when there are none.
  bool extra = false;
  for (PolyElement_c* e : elements) {
    if (e->IsExtra() != 0) extra = true;
    else e->Print(file);
  }
  if (!extra) return;
  std::fputs("  extra\n", file);
  for (PolyElement_c* e : elements)
    if (e->IsExtra() != 0) e->Print(file);
}
}  // namespace

void PolygonBase_c::PrintOwnedOfKind(std::FILE* file, int type, int layer, int bed) {
  std::vector<PolyElement_c*> elements;
  for (int i = 0; i < m_ownedCount; ++i) {
    PolyElement_c* e = asPolyElement(m_owned[i]);
    if (e != nullptr && ofType(e, type) && e->GetLayer() == layer && e->GetSeparatingBed() == bed)
      elements.push_back(e);
  }
  printGroups(file, elements);
}

void PolygonBase_c::PrintSelectedOfKind(std::FILE* file, int type) {
  std::vector<PolyElement_c*> elements;
  for (int i = 0; i < m_ownedCount; ++i) {
    PolyElement_c* e = asPolyElement(m_owned[i]);
    if (e != nullptr && ofType(e, type) && e->GoesWithSelection() != 0) elements.push_back(e);
  }
  printGroups(file, elements);
}

void PolygonBase_c::PrintSelectedOfKind(std::FILE* file, int type, int layer, int bed) {
  std::vector<PolyElement_c*> elements;
  for (int i = 0; i < m_ownedCount; ++i) {
    PolyElement_c* e = asPolyElement(m_owned[i]);
    if (e != nullptr && ofType(e, type) && e->GoesWithSelection() != 0 && e->GetLayer() == layer &&
        e->GetSeparatingBed() == bed)
      elements.push_back(e);
  }
  printGroups(file, elements);
}

// A polygon goes along when it is selected itself or when any element it owns is.
int PolygonBase_c::GoesWithSelection() {
  if (IsSelected() != 0) return 1;
  for (int i = 0; i < m_ownedCount; ++i)
    if (m_owned[i] != nullptr && m_owned[i]->IsSelected() != 0) return 1;
  return 0;
}

void PolygonBase_c::ProcessOwned() {
  if (app().store == nullptr) return;
  for (int i = 0; i < m_ownedCount; ++i) app().store->SelectElement(m_owned[i]);
}

// ---- node storages --------------------------------------------------------------------------

void Polygon_c::AddStoragePrototype(PolyElementStorage_c* storage) {
  // Takes ownership of the storage. There is one prototype per owner, so a second one for the same
  // element is deleted here and the caller must not use the pointer afterwards.
  if (storage == nullptr) return;
  for (int k = 0; k < m_prototypes.Count(); ++k) {
    if (m_prototypes[k]->GetOwner() == storage->GetOwner()) {
      delete storage;
      return;
    }
  }
  m_prototypes.Append(storage);
  RefreshNodeStorages();
}

void Polygon_c::RemoveElementStorages(AEMObject_c* element) {
  for (int k = m_prototypes.Count() - 1; k >= 0; --k) {
    if (m_prototypes[k]->GetOwner() != element) continue;
    delete m_prototypes[k];
    m_prototypes.RemoveAt(k);
  }
  for (int i = 0; i < m_nodeCount; ++i) m_nodes[i].RemoveStoragesOf(element);
}

void Polygon_c::RefreshNodeStorages() {
  // Works in a fixed order: fill in missing clones, mark the neighbours of moved nodes, update,
  // then clear the owners' modified flags.
  const int n = m_nodeCount;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < m_prototypes.Count(); ++k)
      if (m_nodes[i].HasStorageOf(m_prototypes[k]->GetOwner()) == 0)
        m_nodes[i].AddStorage(m_prototypes[k]->Clone());
  // A moved node changes the side that ends at it too.
  std::vector<int> marked;
  for (int i = 0; i < n; ++i)
    if (m_nodes[i].m_changed != 0) marked.push_back(i == 0 ? n - 1 : i - 1);
  for (int i : marked) m_nodes[i].SetChanged(1);
  // The last node's side closes the polygon, so its next point is node 0.
  for (int i = 0; i < n; ++i) m_nodes[i].UpdateStorages(GetNode(i + 1 < n ? i + 1 : 0));
  for (int k = 0; k < m_prototypes.Count(); ++k)
    if (PolyElement_c* owner = m_prototypes[k]->GetOwner()) owner->m_modified = 0;
}

// Brings one node up to date, with missing clones added first. The side that ends at this node
// belongs to the node before it and is not updated here.
void Polygon_c::UpdateNodeStorages(int node) {
  if (node < 0 || node >= m_nodeCount) return;
  for (int k = 0; k < m_prototypes.Count(); ++k)
    if (m_nodes[node].HasStorageOf(m_prototypes[k]->GetOwner()) == 0)
      m_nodes[node].AddStorage(m_prototypes[k]->Clone());
  m_nodes[node].UpdateStorages(GetNode(node + 1 < m_nodeCount ? node + 1 : 0));
}

}  // namespace aem
