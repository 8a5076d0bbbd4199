// Global aquifers of the model store with the real core: the import, the push of one layer and
// the "global" group of the project file.
#include <string>

#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreRoutines.h"
#include "tests/gui/aquifer/aquifer_fixture.h"

using namespace aem;

namespace {

// Checks that the global aquifers agree between the store and a real core in both directions, and
// that their file group is written as expected. Imports run only while the core's changed mark is
// up, and pushes through PutAquifers only while flag 8 is up, so tests set these first. Values are
// read back through a separate aquifer object or straight from the store's list.
class AquiferTest : public AquiferFixture {};

TEST_F(AquiferTest, ImportGivesOneAquiferPerLayerAndDropsTheSurplus) {
  startCore();
  COREaqputlayer(1, 0.0, 10.0, 20.0, 0.25, 1);
  COREaqputlayer(2, -40.0, 3.5, 15.0, 0.3, 0);
  // The base 99 occurs nowhere in the core, so an aquifer that kept its old values would show up
  // below.
  for (int i = 0; i < 3; ++i) store_.NewInfAquifer()->m_base = 99.0;
  COREaqsetchanged(1);
  store_.GetInfAquifersFromCore();

  ASSERT_EQ(store_.GetNumInfAquifers(), 2);
  struct Want {
    int layer;
    double base, k, H, por;
    int initialised;
  };
  const Want want[] = {{1, 0.0, 10.0, 20.0, 0.25, 1}, {2, -40.0, 3.5, 15.0, 0.3, 0}};
  for (const Want& w : want) {
    InfAquifer_c* aquifer = store_.GetInfAquifer(w.layer);
    ASSERT_NE(aquifer, nullptr) << w.layer;
    // After an import the list runs in layer order: layer 1 at index 0, layer 2 at index 1.
    EXPECT_EQ(aquifer, store_.InfAquifers()[w.layer - 1]);
    EXPECT_DOUBLE_EQ(aquifer->m_base, w.base);
    EXPECT_DOUBLE_EQ(aquifer->m_conductivity, w.k);
    EXPECT_DOUBLE_EQ(aquifer->m_thickness, w.H);
    EXPECT_DOUBLE_EQ(aquifer->m_porosity, w.por);
    EXPECT_EQ(aquifer->m_initialised, w.initialised);
    EXPECT_EQ(aquifer->IsModified(), 0);
  }
  EXPECT_EQ(store_.GetInfAquifer(3), nullptr);

  // No change in the core: the store keeps its own values.
  store_.GetInfAquifer(1)->m_base = 5.0;
  // The core still has base 0 for layer 1, so an import in spite of the lowered mark would
  // overwrite the 5.
  COREaqsetchanged(0);
  store_.GetInfAquifersFromCore();
  EXPECT_DOUBLE_EQ(store_.GetInfAquifer(1)->m_base, 5.0);
}

TEST_F(AquiferTest, PushedLayerReadsBackFromTheCore) {
  startCore();
  InfAquifer_c* aquifer = store_.NewInfAquifer();
  aquifer->m_layer = 2;
  aquifer->m_base = -12.5;
  aquifer->m_conductivity = 7.0;
  aquifer->m_thickness = 30.0;
  aquifer->m_porosity = 0.2;
  aquifer->m_initialised = 1;
  aquifer->PutToCore();

  // A separate object that is not in the store, so the values checked can have come only from the
  // core.
  InfAquifer_c loaded;
  loaded.LoadFromCore(2);
  EXPECT_EQ(loaded.m_layer, 2);
  EXPECT_DOUBLE_EQ(loaded.m_base, -12.5);
  EXPECT_DOUBLE_EQ(loaded.m_conductivity, 7.0);
  EXPECT_DOUBLE_EQ(loaded.m_thickness, 30.0);
  EXPECT_DOUBLE_EQ(loaded.m_porosity, 0.2);
  EXPECT_EQ(loaded.m_initialised, 1);
}

// With base -20 layer 2 reaches up to -10 and leaves a bed of 10 below layer 1. With base -5 it
// reaches 5, above layer 1's base, and the answer is false.
TEST_F(AquiferTest, PushAnswersWhetherTheSeparatingBedsHold) {
  struct Case {
    double base2;  // layer 2 reaches base2 + 10 under layer 1's base 0
    bool accepted;
  };
  for (const Case c : {Case{-20.0, true}, Case{-5.0, false}}) {
    TearDown();  // a fresh core and store for each case
    SetUp();
    startCore();
    for (int layer = 1; layer <= 2; ++layer) {
      InfAquifer_c* aquifer = store_.NewInfAquifer();
      aquifer->m_layer = layer;
      aquifer->m_base = layer == 1 ? 0.0 : c.base2;
      aquifer->m_conductivity = 10.0;
      aquifer->m_thickness = 10.0;
      aquifer->m_porosity = 0.2;
      aquifer->m_initialised = 1;
    }
    // With the flag down PutAquifers answers true without pushing, so true alone does not mean
    // that the core has the values.
    values_.ClearChanged(8);
    EXPECT_TRUE(store_.PutAquifers()) << "nothing to push";
    EXPECT_EQ(COREaqgetnlayers(), 1) << "nothing pushed";

    values_.SetChanged(8);
    // A refusal takes nothing back: layer 2 is in the core with the refused base, and the flags
    // are down as after an accepted push.
    EXPECT_EQ(store_.PutAquifers(), c.accepted) << c.base2;
    EXPECT_EQ(COREaqgetnlayers(), 2);
    EXPECT_EQ(values_.IsChanged(8), 0);
    EXPECT_EQ(CORElfaqchanged(), 0);
    InfAquifer_c loaded;
    loaded.LoadFromCore(2);
    EXPECT_DOUBLE_EQ(loaded.m_base, c.base2);
  }
}

// Print gives only the "global" group; the "aquifer" and layer lines around it come from the
// store's save. The small conductivity keeps its six digits and is written without an exponent.
TEST_F(AquiferTest, GlobalGroupWritesTheFourProperties) {
  InfAquifer_c aquifer;
  aquifer.m_base = -10.0;
  aquifer.m_conductivity = 0.000123456;
  aquifer.m_thickness = 25.5;
  aquifer.m_porosity = 0.3;
  EXPECT_EQ(written([&](std::FILE* f) { aquifer.Print(f); }),
            "  global\n    base -10\n    perm 0.000123456\n    thick 25.5\n    por 0.3\n  ret\n");
}

}  // namespace
