// Well-area elements: each tells the core that the leakage through one aquifer boundary around a
// given well is modelled by the well-area elements of its WELL-AREL module. A warel lies on one
// boundary (the top or the bottom of its layer) and is attached to one polygon; the warels of a
// given well form a chain ordered from the upper boundary down. The chain's head holds the well
// and the well holds the head; every link is mutual and boundary numbers grow strictly down the
// chain. Warels enter the GUI only through the import of the core's well-area elements.
// The position of a warel is not used: every geometric operation uses its well's position.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>

#include "gui/store/AEMObject.h"

namespace aem {

class GivenWell_c;

class Warel_c : public PolyElement_c {
 public:
  // Layer 0, on the bottom, alone.
  Warel_c();
  // Leaves the chain (the neighbours are joined; the next member becomes the head and takes the
  // well; the well loses its chain when this was the only member), the pick list and its polygon.
  ~Warel_c() override;

  // The chain's lines of the "warel" block (from the head, whatever member is asked).
  void Print(std::FILE* file) override;
  // A circle marker at the well position; nothing without a well.
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  // Colour 12 in the pick list, else 5 when selected, else 10.
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeWarel; }
  const char* GetFamilyName() override { return "Well Area-Element"; }
  const char* GetClassName() override { return "Warel_c"; }
  void LinkToOwner() override;
  void UnlinkFromOwner() override;
  // This member's answer and, below it, the lower neighbour's too.
  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override;
  // On the viewed boundary: the layer when top is set, else the layer plus 1.
  int IsVisible(int layer, int top) override;
  // WAPUT of this member, then of the members below it; after the tail the well itself.
  void PutToCore() override;
  void HighlightHook() override { DrawHighlightedLocked(); }
  int FamilyConstant() override { return kOnLayer; }
  const char* GetKeyword() override { return "warel"; }
  // Registers with the polygon (its element list) when it differs.
  void AttachToPolygon(PolygonBase_c* polygon) override;
  int PutLayerDataToCore(int, double, int, int) override { return 0; }
  int GetSeparatingBed() override { return m_topFlag; }

  // Chain operations.
  Warel_c* GetHead();
  Warel_c* GetTail();
  GivenWell_c* GetWell() { return GetHead()->m_well; }
  // The layer on a top boundary, the layer plus 1 on a bottom one.
  int GetBoundaryNumber() const { return m_topFlag != 0 ? m_layer : m_layer + 1; }
  // The separating bed at the boundary: the layer minus the top flag.
  int GetBed() const { return m_layer - m_topFlag; }
  void SetTopFlag(int flag);
  // On the head of this warel's chain: the well takes the head as its chain.
  void SetWell(GivenWell_c* well);
  // Mutual links; null unlinks this side only.
  void LinkBelow(Warel_c* w);
  void LinkAbove(Warel_c* w);
  // The chain's system is confined at the point: the head has no typed resistance and its
  // surface resistance there is at most 0.
  int IsConfined(const std::complex<double>& point);
  // The resistance of this member's boundary typed at the console (the core's RESI); without
  // one (0 or below) the aquitard data at the well give it.
  bool HasTypedResistance() const { return m_typedResistance > 0.0; }
  double TypedResistance() const { return m_typedResistance; }
  void SetTypedResistance(double resistance);
  // The chain rules for a new warel w, followed down (up) from this member: 1 when w went in.
  // report 1 shows a refusal's reason in an "Error" box.
  int InsertBelow(Warel_c* w, int report);
  int InsertAbove(Warel_c* w, int report);
  // Over this member and those below: the members without their aquitard data (a typed
  // resistance needs none), and those off the boundary after their upper neighbour's. A head
  // with a nonzero count marks its chain.
  int CountMissingAT();
  int CountGaps();
  int AreAllSelected();
  int IsAnySelected();
  // Visits of the whole chain.
  void PickAll();
  void UnpickAll();
  void SelectAll();
  void DeselectAll();
  void DrawSelected();
  // Destroys the selected members from the bottom up; the chain of the well stays consistent.
  static void DestroySelected(Warel_c* head);
  // Destroys every member, from the head down.
  static void DestroyChain(Warel_c* head);
  // The member on boundary layer (top) or layer + 1 (bottom), or none.
  Warel_c* FindOnBoundary(int layer, int top);
  // This warel as member 1 of the core's i-th well-area system, then its other members. 0 (and
  // nothing kept) when the core has no such well or the store no given well that matches.
  int GetFromCore(int i);

  std::int32_t m_topFlag = 0;
  double m_typedResistance = -1.0;
  bool m_faultTold = false;  // the head's: the checks have reported this chain's fault
  Warel_c* m_upper = nullptr;
  Warel_c* m_lower = nullptr;
  GivenWell_c* m_well = nullptr;  // the head's only

 private:
  std::complex<double> WellPosition();
};

}  // namespace aem
