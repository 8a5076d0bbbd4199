// Keyed polygons: closed rings of at most 100 nodes with a key, the base of every area feature.
// PolygonBase_c holds the geometry, draws it, tests points, sides and polygons against it and
// keeps the elements placed on it; Polygon_c is the model's polygon with the key dialog, the
// node insertion and removal rules and the per-node storages of elements that keep data at
// every node. The core holds the polygons not keyed "AREL" in its own store.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "gui/store/Geometry.h"
#include "gui/store/PolyElementStorage.h"
#include "gui/storage/infarray.h"

namespace aem {

class Segment_c;

inline constexpr char kArelKey[] = "AREL";

// A node: its position and, per layer, the storages of elements that keep data at it. Copies
// share the storages; the polygon owns them.
class PolygonNode_c : public std::complex<double> {
 public:
  using StorageList = InfArray<PolyElementStorage_c*>;

  PolygonNode_c() : PolygonNode_c(std::complex<double>(0.0, 0.0)) {}
  PolygonNode_c(const std::complex<double>& position);  // NOLINT: a node is a position
  PolygonNode_c(const PolygonNode_c&) = default;
  PolygonNode_c& operator=(const PolygonNode_c&) = default;
  virtual ~PolygonNode_c() = default;

  // Into the list of its owner's layer.
  void AddStorage(PolyElementStorage_c* storage);
  int HasStorageOf(const AEMObject_c* element);
  // The node's and all its storages' changed flags.
  void SetChanged(int value);
  // A changed node marks its storages changed; every storage is refreshed for the side from
  // this node to next; the node is then unchanged.
  void UpdateStorages(const std::complex<double>& next);
  void RemoveStoragesOf(const AEMObject_c* element);
  void DeleteStorages();
  // Empties the lists without deleting (the pointers live on in a copy).
  void ForgetStorages();
  int StorageCount();

  std::int32_t m_changed = 1;
  InfArray<StorageList> m_storages{6, StorageList(10, nullptr)};
};

class PolygonBase_c : public Geometry_c {
 public:
  static constexpr int kMaxNodes = 100;
  static constexpr int kMaxOwned = 2000;

  PolygonBase_c() = default;
  ~PolygonBase_c() override;

  // "  input KEY" and one line of x and y per node.
  void Print(std::FILE* file) override;
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  void LinkToOwner() override;
  void UnlinkFromOwner() override;
  ArrayContainer_c* GetOwner() override { return m_owner; }
  // Every side, the closing one first, inside the given polygon.
  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override { return IsInsidePolygon(polygon); }
  virtual int IntersectsPolygon(PolygonBase_c* other);
  int IsVisible(int, int) override { return 1; }
  void DrawNodes() override;
  void Clear() override;
  virtual void DrawSides();
  virtual void UpdateNodeStorages(int) {}

  std::complex<double> GetNode(int i) const;
  int GetNodeCount() const { return m_nodeCount; }
  int IsClosed() const { return m_closed; }
  bool IsArel() const { return std::string_view(GetKey()) == kArelKey; }
  void SetNodePosition(int i, const std::complex<double>& point);
  int IsInsideByCore(const std::complex<double>& point);
  int IsNearNode(const std::complex<double>& point, double tolerance);
  // The first node within the tolerance whose index is not `index`: its position and index, 1;
  // 1 unchanged when only that node is near; else 0.
  int FindNearNode(const std::complex<double>& point, std::complex<double>& position,
                   int& index, double tolerance);
  // The first side within the tolerance, the closing side (number count - 1) first.
  int IsNearSide(const std::complex<double>& point, std::complex<double>& nearest,
                 double tolerance, int& side);
  int IsNearSide(const std::complex<double>& point, double tolerance);
  int SnapToNode(std::complex<double>& point, double tolerance);
  int SnapToSide(std::complex<double>& point, double tolerance);
  int SegmentTouches(const Segment_c& segment, double tolerance);
  int SegmentOnBoundary(const Segment_c& segment, double tolerance);
  int IsSelfIntersecting();
  // The first place, in side order, where two sides that are not neighbours cross, asked of the
  // core as its polygon input asks it: 1 when found.
  int FindSelfCrossing(std::complex<double>& at);
  // The refusal of an outline that crosses itself at the point, in the polygon command's words.
  std::string SelfCrossingText(const std::complex<double>& at);
  int FindSideCrossing(const std::complex<double>& p, const std::complex<double>& q,
                       std::complex<double>& point, int& index);
  int IsSameAs(PolygonBase_c* other);
  void PutToCore();
  void LoadFromCore(int polygon);

  // Elements placed on the polygon (gui/polygon/PolygonLists.cpp).
  void AddOwned(AEMObject_c* element);
  void AddAttached(AEMObject_c* element);
  int RemoveOwned(AEMObject_c* element);
  void Detach(AEMObject_c* element);
  // A kind is a type id (TypeId).
  int CountOwnedOfKind(int type);
  int CountOwnedOfKindOn(int type, int layer, int bed);
  int IsKindFreeOn(int type, int layer, int bed);
  // 1 when exactly one given element of the store is attached on the layer and bed, except on
  // a four-node "AREL" polygon holding one element.
  int HasSingleAttachedOn(int layer, int bed);
  void CountOwnedLayerBeds(int type, int& pairs, int& pairSides, int& elementSides);
  int PutOwnedOfKindToCore(int type);
  void PutContoursToCore(int type, double value);
  void PrintOwnedOfKind(std::FILE* file, int type, int layer, int bed);
  void PrintSelectedOfKind(std::FILE* file, int type);
  // Those that go with the selection (PolyElement_c::GoesWithSelection), of the layer and bed
  // only (a polygon written once per layer and bed).
  void PrintSelectedOfKind(std::FILE* file, int type, int layer, int bed);
  // Written by a save of the selection: selected, or holding a selected element (whose block
  // names the polygon).
  int GoesWithSelection();
  // Every owned element through the store's per-element operation of its commands.
  void ProcessOwned();
  // A node storage for the element (none in the base).
  virtual void AddStoragePrototype(PolyElementStorage_c* storage) { delete storage; }

  int OwnedCount() const { return m_ownedCount; }
  AEMObject_c* Owned(int i) const { return m_owned[i]; }
  int AttachedCount() const { return m_attachedCount; }

  std::int32_t m_closed = 0;
  std::int32_t m_lineStyle = 1;
  InfArray<PolygonNode_c> m_nodes{kMaxNodes, PolygonNode_c()};
  std::complex<double> m_coreNodes[kMaxNodes];
  std::int32_t m_nodeCount = 0;
  ArrayContainer_c* m_owner = nullptr;
  std::int32_t m_ownedCount = 0;
  AEMObject_c* m_owned[kMaxOwned] = {};
  std::int32_t m_attachedCount = 0;
  AEMObject_c* m_attached[kMaxOwned] = {};

 protected:
  // Copies the nodes into the core's node block.
  void CopyNodesOut();
  // Node i from the block, changed; i at most the count.
  void SetNode(int i, const std::complex<double>& position);
};

class Polygon_c : public PolygonBase_c {
 public:
  // Empty, open, blank key: the polygon being drawn, or a target of reading from the core.
  Polygon_c() = default;
  Polygon_c(const std::complex<double>* nodes, int count, const char* key);
  ~Polygon_c() override;

  const char* GetFamilyName() override { return "polygon"; }
  int GetTypeId() override { return kTypePolygon; }
  const char* GetClassName() override { return "Polygon_c"; }
  void AddToPickList() override;
  void RemoveFromPickList() override;
  // The "Polygon Key" dialog.
  void PropertiesPopup() override;
  void UpdateNodeStorages(int node) override;

  // One click of the new-polygon tool: 1, or 0 when the side limit discarded the drawing.
  int AddNodeWhileDrawing(const std::complex<double>& point, double tolerance);
  // After node a: 1, or 0 (refused or undone).
  int InsertNode(const std::complex<double>& point, int a);
  int CanInsertNode(const std::complex<double>& point, int a);
  // A node dropped on a neighbour is removed: the index and point follow the joined node.
  int RemoveNode(double tolerance, int& index, std::complex<double>& point);
  int CanRemoveNode(double tolerance, int index, const std::complex<double>& point);
  int CheckElementsInside(int show);
  int CheckArelControlPoint(std::complex<double>& point, int show);
  int CanAddNodes(int adding);
  // Whether the polygon may take the key "AREL" (any other key); the reason when not.
  int CanBecomeArel(std::string* reason);
  int CanLeaveArel(std::string* reason);

  // Node storages (gui/polygon/PolygonLists.cpp).
  void AddStoragePrototype(PolyElementStorage_c* storage) override;
  void RemoveElementStorages(AEMObject_c* element);
  void RefreshNodeStorages();
  InfArray<PolyElementStorage_c*>& Prototypes() { return m_prototypes; }

  // The message in an "Error" box while the polygon is in the pick list.
  void RefuseEdit(const char* text);

 private:
  // Node a out (later nodes down); the freed slot forgets its pointers.
  PolygonNode_c TakeNode(int a);
  void PutNodeBack(int a, const PolygonNode_c& node);
  // The neighbour of node a within t of the point, -1 when none, -2 (after its box) when the
  // node may not be removed.
  int JoinedNeighbour(double t, int a, const std::complex<double>& point);
  // The elements' check after a node edit (no messages).
  bool RingAcceptable();

  InfArray<PolyElementStorage_c*> m_prototypes{10, nullptr};
  bool m_popupOpen = false;
  char m_editKey[kKeyLength + 1] = {};
  std::string m_reason;
};

}  // namespace aem
