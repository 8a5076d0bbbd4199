// Curvilinear strings: one keyed polyline of curvilinear line elements. A string owns its
// elements in order (element i + 1 starts where element i ends; a closed string ends where it
// starts) and one total discharge per layer. An element runs from its start node to its end
// node; its tip is where the tangents at the two nodes meet, so a tip on the chord makes it
// straight and any other tip a piece of a rectangular hyperbola. An element owns the string data
// points on it, sorted by their relative position along it. A string's boundary-condition type
// in a layer is the type of its data points there (0 without any).
//
// x is the caller's tolerance in world units; W the view scale (half the diagonal of the
// canvas's world window), W * 1e-5 the coincidence tolerance of nodes.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/store/Geometry.h"
#include "gui/storage/infarray.h"

namespace aem {

class CU_c;
class CurviString_c;

// The view scale W; 1 without a canvas.
double CurviViewScale();

class CurviElement_c : public Geometry_c {
 public:
  using P = std::complex<double>;

  // Only the start node placed; DOF and overspecification from the model values' defaults.
  explicit CurviElement_c(const P& start = P(0.0, 0.0));
  // Leaves the pick list with its data points, marks itself modified, destroys its data points.
  ~CurviElement_c() override;

  void Print(std::FILE* file) override;
  void Draw() override;
  void DrawLocked() override { Draw(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  // Colour 5 selected, 12 when it or its string is picked, else 0; then Draw and DrawNodes.
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeCurviElement; }
  const char* GetFamilyName() override { return "curel"; }
  const char* GetClassName() override { return "CurviElement_c"; }
  void LinkToOwner() override;
  void UnlinkFromOwner() override {}
  ArrayContainer_c* GetOwner() override;
  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override { return IsInsidePolygon(polygon); }
  virtual int IntersectsPolygon(PolygonBase_c* polygon);
  int IsVisible(int, int) override { return 1; }
  // Itself, then its data points.
  void AddToPickList() override;
  void RemoveFromPickList() override;
  // Dots at the placed nodes while shown.
  void DrawNodes() override;
  // Back to a new element of no string (DOF 6, overspecification 2).
  void Clear() override;

  // The curve from a point on it back to the start node / on to the end node, in steps of about
  // W / 100 (closer near the node), at most 300.
  void DrawArcToStart(const P& from);
  void DrawArcToEnd(const P& from);
  // The data points of the current layer.
  void DrawDataPoints();
  void DrawDataPointsInStateColor();
  // The selected data points of every layer.
  void DrawSelectedDataPoints();
  // A plus at the middle point of a complete element.
  void DrawMidMarker();
  // The project lines of the data points of the layer, in order.
  void PrintDataPoints(std::FILE* file, int layer);

  int CountDataPointsOfType(int type, int layer);
  // The type of the element's first data point of the layer, 0 without one.
  int TypeInLayer(int layer);
  // The rubber-band point (held in the tip) while the second point is placed.
  void SetRubberPoint(const P& p);
  // Onto the element, with its relative position, in order; a qdrain point's total discharge
  // becomes the string's for its layer.
  void AttachDataPoint(CU_c* point);
  // Off the element (the point is not destroyed); false when it was not on it.
  bool DetachDataPoint(CU_c* point);
  void UpdateRelativePosition(CU_c* point);
  // Every data point back on the element at its relative position after a change of shape.
  void RepositionDataPoints();
  // By relative position; equal positions keep their order.
  void SortDataPoints();

  // Geometry. Straight: the tip lies on the chord by the STRING module's test.
  P ArcPoint(double s);
  bool IsStraight();
  void SnapTipToChord();
  bool IsNearlyStraight(double tol);
  // G, bulge and the two angles from the three points; then relinked and modified.
  void ComputeArc();
  P ToArcLocal(const P& p);
  P ArcMidParameter();
  P ArcMidPoint();
  bool IsValidArc(double tol);
  // The nearest point of the element in nearest: whether it is closer than tol.
  bool IsNear(const P& p, P& nearest, double tol);
  double ArcLengthTo(const P& p, double step);
  // The point d along the element from the parameter, which moves with it.
  P PointAtDistance(double& parameter, double d, double step);

  // Editing (the tools and the strings). Test operations leave every field as they found it.
  int CanSetStart(P& p, double x);
  int CanSetEnd(P& p, double x);
  void TryMoveStart(P& p, double x);
  void TryMoveEnd(P& p, double x);
  void MoveStartAlong(const P& a, const P& b, const P& r, bool keepOnLine, double x);
  void MoveEndAlong(const P& a, const P& b, const P& r, bool keepOnLine, double x);
  int TestMoveStartAlong(const P& a, const P& b, const P& r, bool keepOnLine, double x);
  int TestMoveEndAlong(const P& a, const P& b, const P& r, bool keepOnLine, double x);
  // Whether this end node and next's start node can both go to one point: p returns it.
  int MoveSharedNode(CurviElement_c* next, P& p, double x);
  void SetGeometry(const P& s, const P& t, const P& e, double x);
  int TestGeometry(const P& s, const P& t, const P& e, double x);
  void Reverse();
  void ContinueRubberPoint(P& p, const P& q, double x);
  P TipFromCursor(const P& p);
  int FitTip(const P& c, const P& a, const P& b, bool fixStart, P& s, P& t, P& e, const P& d,
             bool fixEnd, const P& f, double x);

  // Hit tests and selection edits (gui/curvi/CurviHit.cpp); x is the caller's tolerance. The data
  // point searches see the current layer only.
  // p near the middle point (the tip of a straight element).
  int IsNearMidPoint(const P& p, double x);
  // Selected data points first.
  CU_c* FindDataPointNear(const P& p, double x);
  std::vector<CU_c*> CollectDataPointsNear(const P& p, double x);
  std::vector<CU_c*> CollectSelectedDataPointsNear(const P& p, double x);
  // 1 when the properties dialog of at least one data point near p was queued.
  int OpenDataPointPropertiesNear(const P& p, double x);
  // Every layer's.
  void DeselectDataPoints();

  int DataPointCount() const { return m_dataPoints.Count(); }
  CU_c* DataPoint(int i) { return m_dataPoints[i]; }

  std::int32_t m_drawable = 0;
  std::int32_t m_pointsPlaced = 1;  // 1 start node, 2 and a rubber-band point, 3 complete
  std::int32_t m_shown = 1;
  double m_bulge = 0.0;
  double m_length = 0.0;
  double m_firstAngle = 0.0;
  double m_secondAngle = 0.0;
  P m_G{0.0, 0.0};
  P m_start{0.0, 0.0};
  P m_tip{0.0, 0.0};
  P m_end{0.0, 0.0};
  std::int32_t m_dof;
  double m_overspec;
  std::int32_t m_reserved = 2;
  CurviString_c* m_string = nullptr;
  InfArray<CU_c*> m_dataPoints{10, nullptr};

 private:
  // 5 selected, 12 when it or its string is picked, else 0.
  int StateColor();
  // The along/across move of one node (start when atStart): false when the across construction
  // lines are parallel (nothing moved then).
  bool MoveNodeAlong(bool atStart, const P& a, P b, const P& r, bool keepOnLine);
  int TestMoveAlong(bool atStart, const P& a, const P& b, const P& r, bool keepOnLine, double x);
  // The node moved to p as the straightening rule says (p takes the node's position).
  void MoveNodeStraightening(bool atStart, P& p, double x);
  int CanSetNode(bool atStart, P& p, double x);
};

class CurviString_c : public Geometry_c {
 public:
  using P = std::complex<double>;
  static constexpr int kDischargeSlots = 50;

  CurviString_c();
  // Leaves the pick list, marks itself modified and destroys its elements.
  ~CurviString_c() override;

  void Print(std::FILE* file) override;
  // Each element, then its data points of the current layer.
  void Draw() override;
  void DrawLocked() override { Draw(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeCurviString; }
  const char* GetFamilyName() override { return "string"; }
  const char* GetClassName() override { return "CurviString_c"; }
  void LinkToOwner() override;
  void UnlinkFromOwner() override { m_owner = nullptr; }
  ArrayContainer_c* GetOwner() override { return m_owner; }
  // Every element inside (also when there is none).
  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override { return IsInsidePolygon(polygon); }
  int IntersectsPolygon(PolygonBase_c* polygon);
  // Every element selected (also when there is none).
  int IsSelected() override;
  // All selected: all deselected with their data points; otherwise all selected.
  void ToggleSelected() override;
  int IsVisible(int, int) override { return 1; }
  void AddToPickList() override;
  void RemoveFromPickList() override;
  // The key dialog.
  void PropertiesPopup() override;
  // Circles at the nodes of the shown elements.
  void DrawNodes() override;
  void Clear() override {}

  int GetType(int layer);
  const char* GetTypeKeyword(int layer);
  // For a qdrain string of the layer: the string's and every qdrain point's total discharge.
  void SetTotalDischarge(double value, int layer);
  double GetTotalDischarge(int layer) const;
  void DrawSelected();
  int GetNumNodes() const { return m_elements.Count() + 1; }
  int CountDataPoints();
  int CountDataPointsOfType(int type, int layer);

  int Count() const { return m_elements.Count(); }
  CurviElement_c* Element(int i) { return m_elements[i]; }
  int IndexOf(const CurviElement_c* element) const;

  // Structure.
  void AddElement(CurviElement_c* e);
  void InsertElement(CurviElement_c* e, int i);
  // The string that now holds the elements after e (this one or a new one); null when e is not
  // in the string. e is not destroyed.
  CurviString_c* RemoveElement(CurviElement_c* e);
  int SameTypes(CurviString_c* other);
  // Appends, prepends or closes with e: 1 when e became part of the string.
  int AttachElement(CurviElement_c* e, double x);
  int MergeStrings(CurviString_c* other, double x);
  int FindJoinNode(const P& p, P& node, P& tip, double x);
  int FindSnapPoint(const P& p, P& q, double x);
  // p within 1e-5 of a free end.
  int IsAtStringEnd(const P& p);
  void SetKeyAndRelink(const char* key);

  // Hit tests and selection edits (gui/curvi/CurviHit.cpp); x is the caller's tolerance. Two-pass
  // searches look at the selected elements (or data points) first; data points are those of the
  // current layer.
  int FindElementNear(const P& p, CurviElement_c*& e, double x);
  CU_c* FindDataPointNear(const P& p, double x);
  std::vector<CU_c*> CollectDataPointsNear(const P& p, double x);
  std::vector<CU_c*> CollectSelectedDataPointsNear(const P& p, double x);
  // The first data point (element) near p toggled and redrawn: 1, else 0.
  int ToggleDataPointAt(const P& p, double x);
  int ToggleElementAt(const P& p, double x);
  // The dialogs of the data points near p on the selected elements near p: 1 when one opened.
  int OpenDataPointPropertiesNear(const P& p, double x);
  // Stops at the first element near p / tests every element.
  int IsNearAnyElement(const P& p, double x);
  int AnyElementNear(const P& p, double x);
  // The element whose middle point is near p with the elements before and after it (round the
  // string when closed, else null at the ends).
  int FindElementByMidPoint(const P& p, double x, CurviElement_c*& prev, CurviElement_c*& e,
                            CurviElement_c*& next);
  int FindNodeNear(const P& p, P& node, double x);
  int FindNodeWithNeighbours(const P& p, P& node, CurviElement_c*& before,
                             CurviElement_c*& after, double x);
  // The string's first node, or its last node unless p is nearer the last element's start.
  int IsNearStringEnd(const P& p, double x);
  // A node of e (or p) near a node of a selected first or last element.
  int TouchesSelectedEnd(CurviElement_c* e, double x);
  int IsNearSelectedEnd(const P& p, double x);
  // Every element selected and, on them, every data point of the layer.
  int IsFullySelectedInLayer(int layer);
  void ClearSelection();
  void DeleteSelectedDataPoints();
  // A removal inside an open string moves the elements after it to a new string of the store.
  void DeleteSelectedElements();

  // The project file and the core (gui/curvi/CurviSave.cpp, gui/curvi/CurviExchange.cpp).
  // The layer's body of the "curel" block.
  void PrintCurel(std::FILE* file, int layer);
  // Into the STRING module, then the curvilinear data of every layer with a type (the string's
  // STRING number is its place in the store plus 1); nothing for a string without elements.
  void PutGeometryToCore();
  void PutToCore();
  // From the STRING module's string s; from the SD/CUREL module's string k on it.
  void ReadGeometryFromCore(int s);
  void ReadDataFromCore(int k, int s);

  std::int32_t m_closed = 0;
  InfArray<CurviElement_c*> m_elements{10, nullptr};
  CurviElement_c* m_leading = nullptr;
  CurviElement_c* m_trailing = nullptr;
  ArrayContainer_c* m_owner = nullptr;
  double m_totalDischarge[kDischargeSlots] = {};

 private:
  // Step 5 of AttachElement: a free node of e moved onto a snap point of the string.
  int SnapElement(CurviElement_c* e, double x);
  // Attaching with e's node (start when atStart) meeting the string's end element node.
  enum class Meet { None, Start, End };
  Meet Meets(CurviElement_c* e, bool atStart, CurviElement_c* k, double x);

  char m_editKey[kKeyLength + 1] = {};
  std::string m_keyError;
};

}  // namespace aem
