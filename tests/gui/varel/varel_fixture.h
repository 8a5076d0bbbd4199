// Fixture for the variable-strength area elements: the aquifer fixture (polygons; the global
// aquifer of the core's start gone afterwards) with helpers that place elements of a kind on a
// polygon and keep them in the store's lists, and a push of the family as the store does it
// (contours, then elements, polygon by polygon and kind by kind).
#pragma once

#include <string>
#include <vector>

#include "gui/bridge/CoreRoutines.h"
#include "gui/varel/Varel.h"
#include "support/test_elements.h"
#include "tests/gui/aquifer/aquifer_fixture.h"

class VarelTest : public AquiferFixture {
 protected:
  using Kind = aem::ArrayContainer_c::Kind;
  static constexpr Kind kVarelKinds[] = {Kind::kResistanceVA, Kind::kLeakyVA, Kind::kGivenVA,
                                         Kind::kMResistanceVA, Kind::kPhreaticVA};

  void TearDown() override {
    // Before the polygons: an element leaves its polygon when it is destroyed.
    for (Kind kind : kVarelKinds) deleteElements(kind);
    AquiferFixture::TearDown();
  }

  // A new element of the kind on the polygon (layer, boundary flag or bed), in the store.
  template <class T>
  T* place(aem::PolygonBase_c* polygon, int layer, int top, P at) {
    auto* e = new T;
    e->m_layer = layer;
    e->m_boundary = top;
    e->m_position = at;
    store_.AddToKind(e);
    e->AttachToPolygon(polygon);
    return e;
  }
  aem::MLLeaky_c* leaky(aem::PolygonBase_c* polygon, int bed, P at) {
    aem::MLLeaky_c* e = place<aem::MLLeaky_c>(polygon, bed, bed, at);
    return e;
  }

  // An aquitard point of the kind (display name) owned by the polygon, which destroys it.
  void aquitard(aem::PolygonBase_c* polygon, const char* kind, int layer, int top) {
    auto* point = new TestPolyElement;
    point->displayName = kind;
    point->m_layer = layer;
    point->bed = top;
    polygon->AddOwned(point);
  }

  // The family to the core as the store pushes it: polygons first (when marked), then per
  // polygon not keyed "AREL" and per kind its contours and its elements.
  void push() {
    values_.SetChanged(2);
    store_.PushPolygonsToCore();
    aem::COREsoreset();
    aem::COREmlgeneratepoly();
    int k = 0;
    for (int i = 0; i < store_.PolygonCount(); ++i) {
      aem::Polygon_c* polygon = store_.PolygonAt(i);
      if (polygon->IsArel()) continue;
      for (const aem::TypeId type : {aem::kTypeGivenConstVA, aem::kTypeResistanceVA,
                                     aem::kTypeLeakyVA, aem::kTypeGivenVA,
                                     aem::kTypeMResistanceVA}) {
        polygon->PutContoursToCore(type, k);
        polygon->PutOwnedOfKindToCore(type);
      }
      ++k;
    }
  }
};
