// A line doublet: one straight segment on one layer with its series order and
// overspecification, carrying the jump of aquifer properties across a polygon side.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>

#include "gui/store/AEMObject.h"
#include "gui/store/ArrayContainer.h"

namespace aem {

class Doublet_c : public Element_c {
 public:
  // On the current layer with the default order and overspecification.
  Doublet_c();
  ~Doublet_c() override;

  // Order, overspecification, control points, then the two ends.
  void Print(std::FILE* file) override;
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeDoublet; }
  const char* GetFamilyName() override { return "doublet"; }
  const char* GetClassName() override { return "Doublet_c"; }
  // Through the inhomogeneity polygons the doublet lies along (the store's inside tests).
  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override;
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  void PropertiesPopup() override {}
  // Leaves the modified flag as it is.
  void PutToCore() override;
  void HighlightHook() override {}
  int IsNear(const std::complex<double>& point, double tolerance) override;
  int FamilyConstant() override { return kOnLayer; }

  // The core's doublet i (1-based).
  void GetFromCore(int i);
  Segment_c* GetSegment() { return m_segment; }
  // Sets both ends, making the segment when there is none.
  void SetEnds(const std::complex<double>& start, const std::complex<double>& end);

  std::int32_t m_order = 6;
  std::int32_t m_overspec = 4;

 private:
  Segment_c* m_segment = nullptr;
};

// The doublet's segment; none for another object or a doublet without one.
Segment_c* DoubletSegment(AEMObject_c* doublet);
// Both ends and the middle of the doublet lie on an inhomogeneity outline of its layer, within
// the tolerance (DoubletTolerance: 1e-5 of the canvas's half diagonal).
bool DoubletOnItsAquifer(ArrayContainer_c& store, AEMObject_c* doublet, double tolerance);
double DoubletTolerance();
// With automatic doublets: the store's doublets no longer on their inhomogeneity's outline (a
// polygon reshaped) are dropped; the core places new ones.
void DropStaleAutoDoublets(ArrayContainer_c& store);

}  // namespace aem
