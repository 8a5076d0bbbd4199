// Doublets of the model store with the real core: the push, the import, the orphan check and
// the "doublet" block read back through the core's DOUBLET module.
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "core/elements/doublets.h"
#include "core/solver/solver.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/doublet/Doublet.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ArrayContainer.h"
#include "support/core_calls.h"
#include "support/pending_calls.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

// Checks doublets as they pass between the GUI's store, the running core and saved text. Each test
// fills the store with addDoublet, runs a store operation and compares the outcome with
// coreDoublets, which reads the core's own list, or with the text written. start has to come
// before any of this. Automatic doublets are switched off for the fixture, because with them on
// the store neither pushes nor saves; that switch and the canvas pointer outlive a test, so
// TearDown resets both.
class DoubletTest : public PolygonTest {
 protected:
  void SetUp() override {
    PolygonTest::SetUp();
    SetPolyAquiferAutoDoublets(false);
  }
  // The core started, then a canvas of 400 x 400 pixels over (-200, -200)-(200, 200).
  void start() {
    startCore();
    app().graphics = &graphics_;
  }
  void TearDown() override {
    // The count is read again on each pass, so the loop ends only because DeleteDoublet also takes
    // the entry out of the store.
    while (store_.GetNumDoublets() > 0)
      store_.DeleteDoublet(store_.Doublets()[store_.GetNumDoublets() - 1]);
    SetPolyAquiferAutoDoublets(true);
    // The canvas is a member of this fixture and dies with it, so the global pointer must not keep
    // its address.
    app().graphics = nullptr;
    PolygonTest::TearDown();
  }

  // The store keeps the new object until it is deleted there, so callers use the returned pointer
  // but must not delete it.
  Doublet_c* addDoublet(int layer, P start, P end, int order = 6, int overspec = 4) {
    auto* doublet = new Doublet_c;
    doublet->m_layer = layer;
    doublet->SetEnds(start, end);
    doublet->m_order = order;
    doublet->m_overspec = overspec;
    store_.Doublets().Append(doublet);
    return doublet;
  }

  struct CoreDoublet {
    int layer;
    P start, end;
    int order, overspec;
  };
  static std::vector<CoreDoublet> coreDoublets() {
    std::vector<CoreDoublet> all;
    // The core numbers its doublets from 1, so the count itself is a valid index.
    for (int i = 1; i <= COREdbgetnumber(); ++i) {
      CoreDoublet d{};
      COREdbget(i, d.layer, d.start, d.end, d.order, d.overspec);
      all.push_back(d);
    }
    return all;
  }


  GraphicsWindow graphics_;
};

TEST_F(DoubletTest, PushRunsInReverseStoreOrderAndRecountsTheLayers) {
  start();
  addDoublet(1, {0, 0}, {10, 0}, 6, 4);
  addDoublet(1, {10, 0}, {10, 10}, 5, 3);
  addDoublet(1, {10, 10}, {0, 10}, 4, 2);
  values_.SetChanged(7);
  // Any value other than -1 would do; it makes the reset by the push visible below.
  core::SOLVCOM.COINDIST = 5.0;  // a solver reset sets -1
  store_.PutDoubletsToCore();
  const std::vector<CoreDoublet> pushed = coreDoublets();
  ASSERT_EQ(pushed.size(), 3u);
  // The orders 6, 5, 4 were added in that sequence and arrive as 4, 5, 6, so index 0 holds the
  // third doublet.
  EXPECT_EQ(pushed[0].start, P(10, 10));
  EXPECT_EQ(pushed[0].order, 4);
  EXPECT_EQ(pushed[1].start, P(10, 0));
  EXPECT_EQ(pushed[2].end, P(10, 0));
  EXPECT_EQ(pushed[2].overspec, 4);
  EXPECT_EQ(core::DBDATA.NDBLAYER[1], 3) << "the layers are counted again";
  EXPECT_EQ(core::SOLVCOM.COINDIST, -1.0);
  EXPECT_FALSE(values_.IsChanged(7));
  EXPECT_EQ(CORElfdbchanged(), 0);

  // The import brings them back in the core's order; a store with more loses the surplus.
  addDoublet(1, {50, 50}, {60, 60});
  COREdbsetchanged(1);
  store_.GetDoubletsFromCore();
  ASSERT_EQ(store_.GetNumDoublets(), 3);
  auto* first = static_cast<Doublet_c*>(store_.Doublets()[0]);
  EXPECT_EQ(first->GetSegment()->m_start, P(10, 10));
  EXPECT_EQ(first->m_order, 4);
  EXPECT_EQ(first->m_overspec, 2);
}

TEST_F(DoubletTest, AutomaticDoubletsWriteNothingPushNothingAndFindNoOrphan) {
  start();
  SetPolyAquiferAutoDoublets(true);
  addDoublet(1, {0, 0}, {10, 0});
  values_.SetChanged(7);
  // Counting starts here, so calls made while the core started are left out.
  resetCoreCalls();
  store_.PutDoubletsToCore();
  EXPECT_EQ(COREdbgetnumber(), 0);
  EXPECT_EQ(coreCalls("COREdbresetgui"), 0);
  EXPECT_FALSE(values_.IsChanged(7)) << "the flag is cleared all the same";
  EXPECT_EQ(written([&](std::FILE* f) { EXPECT_EQ(store_.SaveDoublets(f, 1), 0); }), "");
  EXPECT_EQ(store_.CheckOrphanDoublets(1), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(DoubletTest, OrphansAreDoubletsOffEveryAquiferPolygonOfTheirLayer) {
  start();
  Polygon_c* square1 = add(square(0, 0, 10), "A");
  Polygon_c* square2 = add(square(100, 0, 10), "B");
  // Without aquifer elements every doublet is an orphan.
  Doublet_c* side = addDoublet(1, {0, 0}, {10, 0});
  // Layer 0 is passed here, yet the doublet on layer 1 is counted.
  EXPECT_EQ(store_.CheckOrphanDoublets(0), 1);
  EXPECT_TRUE(side->IsPicked());

  for (const auto& [layer, polygon] : {std::pair{1, square1}, std::pair{2, square2}}) {
    PolyAquifer_c* aquifer = store_.NewPolyAquifer();
    aquifer->m_layer = layer;
    aquifer->AttachToPolygon(polygon);
  }
  Doublet_c* halfOff = addDoublet(1, {5, 0}, {5, -3});       // start on a side, end off
  Doublet_c* midSide = addDoublet(1, {10, 2}, {10, 8});      // both ends on a side
  Doublet_c* otherLayer = addDoublet(1, {100, 0}, {110, 0});  // B's aquifer is on layer 2
  // Of the four doublets on layer 1, side and midSide have both ends on A's boundary, which leaves
  // halfOff and otherLayer.
  EXPECT_EQ(store_.CheckOrphanDoublets(1), 2);
  EXPECT_FALSE(side->IsPicked()) << "found on a polygon again, it leaves the pick list";
  EXPECT_TRUE(halfOff->IsPicked());
  EXPECT_FALSE(midSide->IsPicked());
  EXPECT_TRUE(otherLayer->IsPicked());
  ASSERT_FALSE(messages().empty());
  EXPECT_EQ(messages().back(),
            "2 doublet elements are not on any aquifer polygons.\n\nOrphaned doublets are shown "
            "in red.");

  // A picked doublet is not pushed.
  values_.SetChanged(7);
  store_.PutDoubletsToCore();
  // Four are in the store and the orphan check left two picked, so two reach the core.
  EXPECT_EQ(COREdbgetnumber(), 2);
}

TEST_F(DoubletTest, SavedBlockReadsBackSilentlyWithItsValues) {
  start();
  addDoublet(2, {0, 0}, {10, 0}, 6, 4);
  // The 24 control points equal order 6 times overspec 4.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveDoublets(f, 2); }),
            "doublet\n  layer 2\n  order 6\n  overspec 4\n  controlpoints 24\n  element\n"
            "    0 0\n    10 0\n  return\n");
  addDoublet(1, {0, 0}, {10, 0}, 6, 3);
  // One third has no finite decimal form, so the exact comparison at the end passes only if the
  // text carries enough digits to restore the same double.
  addDoublet(1, {10, 0}, {10.125, 1.0 / 3.0}, 6, 3);
  const std::string block = written([&](std::FILE* f) { EXPECT_EQ(store_.SaveDoublets(f, 1), 2); });

  writeFile(dir_ / "model.dat", block + "switch\n  end\n");  // ends as a saved project ends
  // Remembers the log's length so that only lines added by the load are searched for errors.
  const std::size_t from = logFrom(0).size();
  console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  EXPECT_EQ(errorLines(from), std::vector<std::string>{});
  // Nothing was pushed in this test, so these doublets come from the file.
  const std::vector<CoreDoublet> read = coreDoublets();
  ASSERT_EQ(read.size(), 2u);
  for (const CoreDoublet& d : read) {
    EXPECT_EQ(d.layer, 1);
    EXPECT_EQ(d.order, 6);
    EXPECT_EQ(d.overspec, 3);
  }
  EXPECT_EQ(read[1].start, P(10, 0));
  EXPECT_EQ(read[1].end, P(10.125, 1.0 / 3.0));
}

}  // namespace
