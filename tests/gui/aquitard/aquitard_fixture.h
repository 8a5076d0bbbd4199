// Fixture for the aquitard tests: the polygon fixture with helpers that place points of each kind
// in the store and read the core's points back; every point, queued dialog and default is gone
// afterwards.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gui/aquitard/Aquitard.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/testhooks.h"
#include "support/polygon_fixture.h"

class AquitardFixture : public PolygonTest {
 protected:
  using Kind = aem::ArrayContainer_c::Kind;
  static constexpr Kind kRes = aem::ArrayContainer_c::kResistanceAT;
  static constexpr Kind kHead = aem::ArrayContainer_c::kHeadAT;
  static constexpr Kind kLeaky = aem::ArrayContainer_c::kLeakyAT;
  static constexpr Kind kMRes = aem::ArrayContainer_c::kMultiResistanceAT;
  static constexpr Kind kMHead = aem::ArrayContainer_c::kMultiHeadAT;

  void TearDown() override {
    aem::clearDialogsForTest();
    for (Kind kind : {kRes, kHead, kLeaky, kMRes, kMHead}) {
      const aem::ListRef all = store_.All(kind);
      while (all.Count() > 0) store_.DeleteAquitard(all[all.Count() - 1]);
    }
    PolygonTest::TearDown();
    aem::resetAquitardDefaultsForTest();
  }

  // A new point of the kind at the end of its list, on the polygon (none: unattached), in the
  // layer and on the boundary (top 1, bottom 0; the leaky kind: bed `layer`).
  aem::AT_c* place(Kind kind, aem::Polygon_c* polygon, int layer, int top, P at,
                   double value = 0.0) {
    const aem::ListRef all = store_.All(kind);
    const int i = all.Count();
    EXPECT_EQ(store_.AllocateAquitardSlots(kind, i, i), 1);
    auto* point = static_cast<aem::AT_c*>(all.slot[i]);
    ++*all.count;
    if (kind == kLeaky) {
      point->SetLayer(layer);
      static_cast<aem::ATLeaky_c*>(point)->m_resistance = value;
    } else {
      point->m_layer = layer;
      point->m_boundary = top;
      if (kind == kRes) static_cast<aem::ATRes_c*>(point)->m_resistance = value;
      if (kind == kHead) static_cast<aem::ATHead_c*>(point)->m_head = value;
    }
    point->AttachToPolygon(polygon);
    point->m_position = at;
    return point;
  }

  // The store's polygons into the core.
  void pushPolygons() {
    values_.SetChanged(2);
    store_.PushPolygonsToCore();
  }

  // The core's points, per kind in the store's order: "kind L<layer> T<top> B<polygon> (x y)
  // delta value label", the table kinds with their rows "{a b; c d}".
  static std::vector<std::string> corePoints() {
    std::vector<std::string> rows;
    const int kinds[] = {1, 4, 2, 3, 5};
    for (int kind : kinds) {
      const int n = kind == 1   ? aem::COREatgetnres()
                    : kind == 4 ? aem::COREatgetnhead()
                    : kind == 2 ? aem::COREatgetnleaky()
                    : kind == 3 ? aem::COREatgetnmres()
                                : aem::COREatgetnmhead();
      for (int i = 1; i <= n; ++i) {
        int layer = 0, top = 0, k = i, levels = 0, polygon = 0, length = 0;
        P z;
        double delta = 0, value = 0;
        double first[20] = {}, second[20] = {};
        int label[16];
        aem::COREatgetpoint(kind, layer, top, k, z, delta, value, first, second, levels, polygon,
                            label, length);
        std::string text;
        for (int c = 0; c < length; ++c) text += static_cast<char>(label[c]);
        text.erase(text.find_last_not_of(' ') + 1);
        char row[200];
        std::snprintf(row, sizeof row, "%d L%d T%d B%d (%g %g) %g %g", kind, layer, top,
                      polygon, z.real(), z.imag(), delta, value);
        std::string line = row;
        if (!text.empty()) line += " " + text;
        if (kind == 3 || kind == 5) {
          line += " {";
          for (int r = 0; r < levels && r < 20; ++r) {
            std::snprintf(row, sizeof row, "%s%g %g", r > 0 ? "; " : "", first[r], second[r]);
            line += row;
          }
          line += "}";
        }
        rows.push_back(line);
      }
    }
    return rows;
  }
};
