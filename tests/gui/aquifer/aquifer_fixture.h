// Fixture for the aquifer tests: the polygon fixture with helpers that place global aquifers and
// inhomogeneities in the store, and every aquifer, doublet and queued dialog gone afterwards.
#pragma once

#include "gui/aquifer/Aquifer.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/testhooks.h"
#include "support/polygon_fixture.h"

class AquiferFixture : public PolygonTest {
 protected:
  void TearDown() override {
    aem::clearDialogsForTest();
    while (store_.GetNumDoublets() > 0)
      store_.DeleteDoublet(store_.Doublets()[store_.GetNumDoublets() - 1]);
    while (store_.GetNumPolyAquifers() > 0)
      store_.DeletePolyAquifer(store_.PolyAquifers()[store_.GetNumPolyAquifers() - 1]);
    while (store_.InfAquifers().Count() > 0) {
      aem::AEMObject_c* aquifer = store_.InfAquifers()[store_.InfAquifers().Count() - 1];
      store_.InfAquifers().RemoveAt(store_.InfAquifers().Count() - 1);
      delete aquifer;
    }
    PolygonTest::TearDown();
  }

  // The layer's global aquifer (made when the store has none) with accepted values.
  aem::InfAquifer_c* global(int layer, double base, double k = 10, double H = 10,
                            double por = 0.3) {
    aem::InfAquifer_c* aquifer = store_.GetInfAquifer(layer);
    if (aquifer == nullptr) aquifer = store_.NewInfAquifer();
    aquifer->m_layer = layer;
    aquifer->m_base = base;
    aquifer->m_conductivity = k;
    aquifer->m_thickness = H;
    aquifer->m_porosity = por;
    aquifer->m_initialised = 1;
    return aquifer;
  }

  // Two layers (bases 0 and -30, k 10 and 4) and polygon "A" in the core; returns "A".
  aem::Polygon_c* twoLayersWithPolygonA() {
    startCore();
    global(1, 0, 10);
    global(2, -30, 4);
    aem::Polygon_c* a = add(square(0, 0, 100), "A");
    values_.SetChanged(2);
    store_.PushPolygonsToCore();
    values_.SetChanged(8);
    EXPECT_TRUE(store_.PutAquifers());
    return a;
  }

  // An inhomogeneity without properties on the polygon (none: unattached).
  aem::PolyAquifer_c* inhomogeneity(aem::Polygon_c* polygon, int layer, P at) {
    aem::PolyAquifer_c* aquifer = store_.NewPolyAquifer();
    aquifer->m_layer = layer;
    aquifer->AttachToPolygon(polygon);
    aquifer->m_position = at;
    return aquifer;
  }
};
