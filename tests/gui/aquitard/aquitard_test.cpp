// Aquitard points with the real core: the push into the core's entries and points, the import
// reusing the objects, the limits, deletion and selection, and the "atard" blocks of the project
// file with their round trip through the core.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/arel/aquitard.h"
#include "core/shell/units.h"
#include "core/solver/solver.h"
#include "core/testreset.h"
#include "gui/bridge/External.h"
#include "gui/store/ArrayContainer.h"
#include "support/core_calls.h"
#include "support/grid_scratch.h"
#include "support/pending_calls.h"
#include "tests/gui/aquitard/aquitard_fixture.h"

using namespace aem;

namespace {

// Adds a second store to the fixture, so that a saved project can be read into an empty store
// while `store_` still holds the original. The helpers that import work on `app().store`,
// whichever of the two that is at the time; `save` takes its store as an argument.
class AquitardTest : public AquitardFixture {
 protected:
  void TearDown() override {
    // `fresh_` is emptied while it is the current store, points before polygons, and `store_`
    // becomes current again before the base class empties that one. In tests that never call
    // `freshModel` the loops find nothing to do.
    app().store = &fresh_;
    for (Kind kind : {kRes, kHead, kLeaky, kMRes, kMHead}) {
      // The list is a live view: its count falls with each deletion, which is what ends the loop.
      // Taking the last point each time leaves the earlier slots where they are.
      const ListRef all = fresh_.All(kind);
      while (all.Count() > 0) fresh_.DeleteAquitard(all[all.Count() - 1]);
    }
    while (fresh_.PolygonCount() > 0) fresh_.DeletePolygon(fresh_.PolygonAt(0));
    app().store = &store_;
    AquitardFixture::TearDown();
  }

  // The core's entries: "layer/polygon" each.
  static std::vector<std::string> entries() {
    // The core's arrays are used from index 1, so the row at position 0 here is entry 1, the
    // number a point carries as its mark.
    std::vector<std::string> rows;
    for (int q = 1; q <= core::ATDATA.NATPOLY; ++q)
      rows.push_back(std::to_string(core::ATDATA.ATPOLYLAYER[q]) + "/" +
                     std::to_string(core::ATDATA.ATPOLYBN[q]));
    return rows;
  }

  // Commands read into the core, then imported into the store (app().store).
  void load(const std::string& commands) {
    // The closing "switch" and "end" are added here, so the commands passed in must stop short of
    // them.
    writeFile(dir_ / "input.dat", commands + "switch\n  end\n");
    // Remembers how long the log is, so that only errors from this load count.
    const std::size_t from = logFrom(0).size();
    console_.LoadFileIntoORVIK((dir_ / "input.dat").string());
    // An ASSERT in a helper leaves only the helper: after a failed load the import is skipped, the
    // failure is recorded, and the calling test still goes on.
    ASSERT_EQ(errorLines(from), std::vector<std::string>{});
    app().store->FromORVIK();
  }

  // Each save of a test needs its own name, or the second would overwrite the first. A failed save
  // is recorded, and the file is read all the same.
  std::string save(ArrayContainer_c& store, const std::string& name) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(store.Save(path));
    return readFile(path);
  }

  // A new core and an empty store, as in a new run.
  void freshModel() {
    // The core is reset first and started again only once `fresh_` is the current store. `fresh_`
    // is not emptied here; it is still empty because the test framework builds a new fixture
    // object for each test.
    core::resetCoreForTest();
    const int list[1] = {-1};
    core::SETLU(list, 1);
    app().store = &fresh_;
    startCore();
  }

  // The text between the first "atard" and the line-sink or later blocks.
  static std::string atardBlocks(const std::string& project) {
    // The result starts with the "atard" line itself. If no "switch" follows, the length computed
    // from npos is huge and substr cuts it at the end of the text; without an "atard" block the
    // result is empty.
    const std::size_t from = project.find("atard\n");
    if (from == std::string::npos) return {};
    return project.substr(from, project.find("switch\n", from) - from);
  }

  ArrayContainer_c fresh_;
};

// A spans x 0 to 100 and B 200 to 300, so a point's x tells which polygon it belongs to. Loaded in
// this order, A becomes polygon 1 in the core and index 0 in the store.
const char* const kTwoSquares =
    "poly\ninput A\n0 0\n100 0\n100 100\n0 100\nretu\n"
    "poly\ninput B\n200 0\n300 0\n300 100\n200 100\nretu\n";

}  // namespace

// Per polygon (the "AREL" one not counted) and kind, one entry for each layer and boundary of
// the points not in the pick list; the points name their entry.
TEST_F(AquitardTest, PushGivesEachPolygonKindLayerAndBoundaryOneEntry) {
  // "AREL" is added first on purpose: A and B are still expected as polygons 1 and 2, which shows
  // that it takes no number.
  startCore();
  add(square(500, 500, 10), "AREL");
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(200, 0, 100), "B");
  pushPolygons();
  AT_c* r1 = place(kRes, a, 1, 1, {10, 10}, 500);
  AT_c* r2 = place(kRes, a, 1, 1, {90, 10}, 600);
  AT_c* r3 = place(kRes, a, 1, 0, {50, 50}, 700);
  AT_c* h = place(kHead, a, 1, 1, {20, 80}, 12.5);
  AT_c* picked = place(kRes, b, 1, 1, {250, 50}, 800);
  // The boundary argument 0 has no effect for a leaky point, as `place` sets only its bed; the
  // core reports it below as L1 T1.
  AT_c* leaky = place(kLeaky, b, 1, 0, {210, 10}, 900);
  auto* table = static_cast<ATTable_c*>(place(kMRes, b, 2, 0, {290, 90}));
  const double first[] = {100, 200}, second[] = {5, 8};
  table->SetRows(first, second, 2);
  r1->SetLabel("north");
  // The qualified name calls the base class version and bypasses any override in the point's
  // class. The removal at the end of the test uses the same form.
  picked->AEMObject_c::AddToPickList();  // its dialog is open

  // With the flag clear the push must do nothing at all. The 5.0 is a marker: had the push reached
  // the solver reset, it would read -1.
  values_.ClearChanged(5);
  core::SOLVCOM.COINDIST = 5.0;  // a solver reset sets -1
  store_.PutAquitardsToCore();
  EXPECT_EQ(corePoints(), std::vector<std::string>{}) << "nothing without the family's flag";
  EXPECT_EQ(core::SOLVCOM.COINDIST, 5.0);

  values_.SetChanged(5);
  // A copy of the grid before the push, compared below to show that the generation put back what
  // it borrowed.
  const std::vector<float> grid = scratchGrid();
  store_.PutAquitardsToCore();
  // In order: r1 and r2 share entry 1 (layer 1, A, top), r3 has 2 (bottom), the head point 3
  // (another kind), the leaky point 4 and the table 5. The picked point would have needed a sixth,
  // for B's top.
  EXPECT_EQ(entries(), (std::vector<std::string>{"1/1", "1/1", "1/1", "1/2", "2/2"}));
  EXPECT_EQ(corePoints(),
            (std::vector<std::string>{"1 L1 T1 B1 (10 10) 0 500 [north]",
                                      "1 L1 T1 B1 (90 10) 0 600",
                                      "1 L1 T0 B1 (50 50) 0 700",
                                      "4 L1 T1 B1 (20 80) 0 12.5",
                                      "2 L1 T1 B2 (210 10) 0 900",
                                      "3 L2 T0 B2 (290 90) 0 0 {100 5; 200 8}"}))
      << "the picked point stays out";
  EXPECT_EQ(r1->GetMark(), r2->GetMark());
  EXPECT_NE(r3->GetMark(), r1->GetMark());
  EXPECT_EQ(leaky->GetMark(), 4);
  // The interpolation is generated (it passes through the points) and the grid it borrowed is
  // read back.
  EXPECT_NEAR(COREatrres4(1, 1, {10, 10}, 0), 500, 1e-3);
  EXPECT_EQ(gridNow(grid.size()), grid);
  // A pushed point loses its modified state, while the picked one keeps it because the core has
  // not received it. The family's flag is cleared even so.
  EXPECT_EQ(r1->IsModified(), 0);
  EXPECT_EQ(h->IsModified(), 0);
  EXPECT_EQ(picked->IsModified(), 1);
  EXPECT_FALSE(values_.IsChanged(5));
  EXPECT_EQ(CORElfatchanged(), 0);
  picked->AEMObject_c::RemoveFromPickList();
}

TEST_F(AquitardTest, PushWithoutPointsEmptiesTheCoreWithoutGeneration) {
  startCore();
  // Loading puts the point into both core and store, so after the deletion the core still holds
  // one that the push has to remove.
  load(std::string(kTwoSquares) + "atard\npoly A\nrres\n10 10 500\nretu\n");
  ASSERT_EQ(store_.All(kRes).Count(), 1);
  store_.DeleteAquitard(store_.All(kRes)[0]);
  ASSERT_TRUE(values_.IsChanged(5)) << "a deleted point marks its family";
  // Loading may have generated too; from here only the calls of the push are counted.
  resetCoreCalls();
  core::SOLVCOM.COINDIST = 5.0;  // a solver reset sets -1
  store_.PutAquitardsToCore();
  EXPECT_EQ(corePoints(), std::vector<std::string>{});
  EXPECT_EQ(core::ATDATA.NATPOLY, 0);
  // Emptying the core still resets the solver, although no interpolation is generated.
  EXPECT_EQ(core::SOLVCOM.COINDIST, -1.0);
  EXPECT_EQ(coreCalls("COREgenaquitards"), 0);
  EXPECT_EQ(CORElfatchanged(), 0);
  EXPECT_FALSE(values_.IsChanged(5));
}

// The core's reload request pushes again only what the GUI changed, polygons first.
TEST_F(AquitardTest, RePutPushesPolygonsAndPointsOnlyWithSurfaceOrLeakyPoints) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  place(kMHead, a, 1, 1, {5, 5});
  // Both flags are set, so the missing surface or leaky point is the only thing that can hold this
  // call back.
  values_.SetChanged(5);
  values_.SetChanged(2);
  store_.RePutAquitardsToCore();
  EXPECT_EQ(corePoints(), std::vector<std::string>{}) << "a tabulated point alone";
  EXPECT_EQ(COREbngetnpoly(), 0) << "the polygons stay out too";

  place(kHead, a, 1, 1, {50, 50}, 3);
  // Cleared after placing the head point, so that nothing `place` may have marked counts as a
  // change.
  values_.ClearChanged(5);
  store_.RePutAquitardsToCore();
  EXPECT_EQ(corePoints(), std::vector<std::string>{}) << "the family's flag is clear";
  EXPECT_EQ(COREbngetnpoly(), 0);

  values_.SetChanged(5);
  store_.RePutAquitardsToCore();
  EXPECT_EQ(COREbngetnpoly(), 1);
  // Once a head point is there, the tabulated point that could not start a push goes along with
  // it, here with no rows.
  EXPECT_EQ(corePoints(), (std::vector<std::string>{"4 L1 T1 B1 (50 50) 0 3",
                                                    "5 L1 T1 B1 (5 5) 0 0 {}"}));
}

TEST_F(AquitardTest, ImportReusesObjectsInOrderAndDestroysTheSurplus) {
  startCore();
  // Two resistance points, one head, one leaky and one tabulated head point: the five that the
  // counter must show. "bott" applies to the head point, and "laye 2" with "top" to the table.
  load(std::string(kTwoSquares) +
       "atard\nlayer 1\ntop\npoly A\nrres\ndelta 0.5\n10 10 500 [r1]\n20 20 600\n"
       "bott\nfhead\n30 30 7.5\npoly B\nlkup off\nlres\n250 50 900 [bed]\n"
       "laye 2\ntop\nmfhead\n260 60 [tab]\n1 2\n3 4\nretu\nretu\n");
  ASSERT_EQ(store_.PolygonCount(), 2);
  Polygon_c* a = store_.PolygonAt(0);
  Polygon_c* b = store_.PolygonAt(1);
  ASSERT_EQ(store_.All(kRes).Count(), 2);
  ASSERT_EQ(store_.All(kHead).Count(), 1);
  ASSERT_EQ(store_.All(kLeaky).Count(), 1);
  ASSERT_EQ(store_.All(kMHead).Count(), 1);
  EXPECT_EQ(store_.AquitardCounter(), 5);
  auto* r1 = static_cast<ATRes_c*>(store_.All(kRes)[0]);
  EXPECT_EQ(r1->GetPolygon(), a);
  EXPECT_EQ(r1->GetPosition(), P(10, 10));
  EXPECT_DOUBLE_EQ(r1->m_resistance, 500);
  EXPECT_DOUBLE_EQ(r1->m_delta, 0.5);
  EXPECT_EQ(r1->GetLabel(), "r1");
  EXPECT_EQ(r1->m_boundary, 1);
  EXPECT_EQ(r1->IsModified(), 0);
  auto* head = static_cast<ATHead_c*>(store_.All(kHead)[0]);
  EXPECT_EQ(head->m_boundary, 0);
  EXPECT_DOUBLE_EQ(head->m_head, 7.5);
  auto* leaky = static_cast<ATLeaky_c*>(store_.All(kLeaky)[0]);
  EXPECT_EQ(leaky->GetPolygon(), b);
  EXPECT_EQ(leaky->GetLayer(), 1);
  EXPECT_EQ(leaky->m_layer, 1);
  EXPECT_EQ(leaky->GetSeparatingBed(), 0);
  auto* table = static_cast<ATMHead_c*>(store_.All(kMHead)[0]);
  EXPECT_EQ(table->m_layer, 2);
  ASSERT_EQ(table->m_levelCount, 2);
  // The rows count from 0, so index 1 is the second line of the table, "3 4".
  EXPECT_DOUBLE_EQ(table->m_first[1], 3);
  EXPECT_DOUBLE_EQ(table->m_second[1], 4);
  EXPECT_EQ(a->CountOwnedOfKind(kTypeResistanceAT), 2);
  // The import brings the store in line with the core, so it must not mark the family for a push
  // back.
  EXPECT_FALSE(values_.IsChanged(5));

  // One resistance point less, none of the head kind: the first object takes the core's point,
  // the selection is dropped, the rest goes.
  values_.PutILayer(1);
  // Picking searches the visible points, so layer and boundary are set and the lists rebuilt
  // first. The pick hits the second resistance point, the one that the next import destroys.
  values_.PutBoundary(1);
  store_.BuildVisibleLists();
  ASSERT_EQ(store_.PickAquitardAt(kRes, {20, 20}, 1.0), 1);
  // Builds a smaller model directly in the core: no points, then one entry for layer 1 on polygon
  // 2 (B) with a single resistance point.
  core::ATRESETGUI();
  const int q = COREataddpoly(1, 2);
  int label[16];
  // The core's labels are character codes padded with blanks, so an all-blank one must come back
  // as an empty label.
  for (int& c : label) c = ' ';
  COREatput(1, 1, 1, 0, q, {222, 22}, 0, 42, nullptr, nullptr, 0, label);
  COREatsetchanged(-1);
  store_.GetAquitardsFromCore();
  ASSERT_EQ(store_.All(kRes).Count(), 1);
  // The pointer comparison proves reuse: the object that stood on A now stands on B, with the
  // values of the core's point.
  EXPECT_EQ(store_.All(kRes)[0], r1);
  EXPECT_EQ(r1->GetPolygon(), b);
  EXPECT_EQ(r1->GetLabel(), "");
  EXPECT_EQ(a->CountOwnedOfKind(kTypeResistanceAT), 0) << "the reused point left its polygon";
  EXPECT_EQ(store_.Selected(kRes).Count(), 0);
  for (Kind kind : {kHead, kLeaky, kMRes, kMHead}) {
    EXPECT_EQ(store_.All(kind).Count(), 0) << kind;
    EXPECT_EQ(store_.All(kind).slot[0], nullptr) << kind;
    EXPECT_EQ(store_.Visible(kind).Count(), 0) << kind;
  }
  // B had owned the leaky and the tabulated point; both are gone, and the reused resistance point
  // is its only one.
  EXPECT_EQ(b->OwnedCount(), 1);
  EXPECT_EQ(store_.AquitardCounter(), 1);
}

TEST_F(AquitardTest, ImportBeyondTheStoresListsStopsTheProgramBeforeAnyChange) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  AT_c* kept = place(kHead, a, 1, 1, {5, 5});
  // Counts only a damaged core could report: the lists of 4001 cannot take them together.
  core::ATDATA.ATPTRR[1][1].n = 2001;
  // Each count would fit alone, but 2001 + 2001 = 4002 is one more than 4001, so the check has to
  // add up the kinds before it allocates.
  core::ATDATA.ATPTRH[2][1].n = 2001;
  core::ATSETCHANGED(-1);
  EXPECT_THROW(store_.GetAquitardsFromCore(), std::runtime_error);
  ASSERT_FALSE(app().messages.empty());
  EXPECT_EQ(app().messages.back().text, "Could not Allocate Aquitard element.\n\nStopping program.");
  // No resistance slot was filled and the old head point is still in place, so the stop came
  // before the first change.
  EXPECT_EQ(store_.All(kRes).Count(), 0);
  EXPECT_EQ(store_.All(kRes).slot[0], nullptr);
  EXPECT_EQ(store_.All(kHead)[0], kept);
  // The counts have no points behind them, so they are taken back before anything else reads the
  // core.
  core::ATDATA.ATPTRR[1][1].n = 0;
  core::ATDATA.ATPTRH[2][1].n = 0;
}

TEST_F(AquitardTest, LimitsOfPointsAndEntries) {
  startCore();
  Polygon_c* target = add(square(0, 0, 10), "T");
  Polygon_c* arel = add(square(500, 500, 10), "AREL");
  // Old messages are cleared first, so the text returned belongs to this check; a refusal without
  // a message shows up as its own answer.
  const auto refusal = [&](TypeId kind, PolygonBase_c* polygon) -> std::string {
    app().messages.clear();
    if (store_.CheckAquitardLimits(kind, polygon, 1) != 0) return "allowed";
    return app().messages.empty() ? "refused silently" : app().messages.back().text;
  };

  // 150 polygons with a resistance point on each boundary of layer 1: 300 entries.
  std::vector<Polygon_c*> used;
  for (int i = 0; i < 150; ++i) {
    // The squares are 10 wide and start 20 apart, so they do not overlap. Each gets a point on top
    // and bottom, which makes 2 x 150 = 300 entries.
    used.push_back(add(square(20.0 * i, 100, 10), ("P" + std::to_string(i)).c_str()));
    place(kRes, used.back(), 1, 1, {20.0 * i + 5, 105});
    place(kRes, used.back(), 1, 0, {20.0 * i + 5, 106});
  }
  place(kMHead, target, 1, 1, {5, 5});  // the tabulated kinds are not counted
  const std::string entries =
      "The maximum number of polygons that can be associated with Aquitard elements is 300.";
  // At 300 entries a point is allowed only if it needs no new one: its kind, layer and boundary
  // already have an entry on that polygon, or the polygon is "AREL". An unattached point is
  // refused like one on an unused polygon.
  const struct {
    TypeId kind;
    PolygonBase_c* polygon;
    std::string answer;
  } cases[] = {
      {kTypeHeadAT, target, entries},
      {kTypeResistanceAT, used[7], "allowed"},  // its entry on the top of layer 1 exists
      {kTypeHeadAT, used[7], entries},
      {kTypeLeakyAT, used[7], entries},
      {kTypeHeadAT, arel, "allowed"},
      {kTypeHeadAT, nullptr, entries},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(c.kind, c.polygon), c.answer) << FindElementClass(c.kind)->name << " on "
                                                    << (c.polygon ? c.polygon->GetKey() : "none");
  // This was the only point of its entry (P0, top), so 299 entries remain and one more fits.
  store_.DeleteAquitard(store_.All(kRes)[0]);
  EXPECT_EQ(refusal(kTypeHeadAT, target), "allowed") << "one entry fewer";

  // Points: the core's 1000 (the store already holds 299), then the store's 4001.
  for (int i = 0; i < 701; ++i) place(kHead, nullptr, 2, 1, {0, 0});
  // 299 resistance and 701 head points make 1000; the tabulated one is left out of this sum.
  // Asking for "AREL" keeps the limit on entries out of the answer.
  EXPECT_EQ(refusal(kTypeHeadAT, arel), "The maximum number of Aquitard elements is 1000.");
  store_.DeleteAquitard(store_.All(kHead)[0]);
  EXPECT_EQ(refusal(kTypeHeadAT, arel), "allowed");
  store_.DeleteAquitard(store_.All(kMHead)[0]);
  const ListRef heads = store_.All(kHead);
  // With the tabulated point gone the store holds 299 resistance and 700 head points. Filling the
  // head slots 700 to 3701 gives 3702 heads, and 299 + 3702 = 4001. Both limits are now exceeded
  // or reached, and the store's is the one reported.
  EXPECT_EQ(store_.AllocateAquitardSlots(kHead, heads.Count(), 3701), 1);
  *heads.count = 3702;
  EXPECT_EQ(refusal(kTypeHeadAT, arel), "The maximum number of Aquitard elements is 4001.");
  EXPECT_EQ(store_.AllocateAquitardSlots(kLeaky, 0, 0), 0) << "the five kinds are full";
  EXPECT_EQ(store_.All(kLeaky).slot[0], nullptr);
}

TEST_F(AquitardTest, DeletionLeavesEveryListAndThePolygon) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(200, 0, 100), "B");
  AT_c* onA = place(kRes, a, 1, 1, {10, 10});
  AT_c* onB = place(kHead, b, 1, 1, {210, 10});
  AT_c* leaky = place(kLeaky, b, 1, 0, {220, 10});
  store_.BuildVisibleLists();
  ASSERT_EQ(store_.Visible(kHead).Count(), 1);
  ASSERT_EQ(store_.Visible(kLeaky).Count(), 0) << "bed 1 lies at the bottom of layer 1";
  // Here 2 selects the bottom, whereas a point on the bottom stores 0 as its boundary; the top is
  // 1 in both.
  values_.PutBoundary(2);
  store_.BuildVisibleLists();
  ASSERT_EQ(store_.Visible(kLeaky).Count(), 1);
  EXPECT_EQ(leaky->IsVisible(2, 1), 1) << "and at the top of layer 2";
  values_.PutBoundary(1);
  store_.BuildVisibleLists();

  // Right-click picks toggle; the selected ones go.
  ASSERT_EQ(store_.PickAquitardAt(kHead, {211, 11}, 2.0), 1);
  ASSERT_EQ(store_.PickAquitardAt(kRes, {11, 11}, 2.0), 1);
  ASSERT_EQ(store_.PickAquitardAt(kRes, {11, 11}, 2.0), 1);
  EXPECT_EQ(onA->IsSelected(), 0);
  EXPECT_EQ(store_.Selected(kRes).Count(), 0);
  onB->AddToPickList();
  // Cleared so that the check below sees only what the deletion marks.
  values_.ClearChanged(5);
  store_.DeleteSelectedAquitards();
  EXPECT_EQ(store_.All(kHead).Count(), 0);
  EXPECT_EQ(store_.Visible(kHead).Count(), 0);
  EXPECT_EQ(store_.Selected(kHead).Count(), 0);
  EXPECT_EQ(b->CountOwnedOfKind(kTypeHeadAT), 0);
  EXPECT_FALSE(store_.IsInPickList(onB));
  EXPECT_TRUE(values_.IsChanged(5));
  b->RemoveFromPickList();

  // A deleted polygon takes its points out of the store.
  store_.DeletePolygon(a);
  EXPECT_EQ(store_.All(kRes).Count(), 0);
  EXPECT_EQ(store_.Visible(kRes).Count(), 0);
  EXPECT_EQ(store_.All(kLeaky).Count(), 1);
  (void)onA;
}

TEST_F(AquitardTest, BlocksPerKindLayerAndBoundary) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(200, 0, 100), "B");
  add(square(500, 500, 10), "AREL");
  AT_c* r = place(kRes, a, 1, 1, {10.25, 10}, 500);
  // The blank in the label is written as an underscore, as "[r_1]" below.
  r->SetLabel("r 1");
  r->m_delta = 1e-7;
  place(kRes, b, 1, 1, {210, 10}, 1e-7);
  place(kRes, a, 1, 0, {50, 50}, 700);
  place(kLeaky, b, 2, 0, {250, 50}, 900);
  auto* table = static_cast<ATTable_c*>(place(kMRes, a, 2, 1, {60, 60}));
  const double first[] = {100, 200}, second[] = {5.5, 8};
  table->SetRows(first, second, 2);
  table->SetLabel("tab");

  // Gives the returned number of points and the written text as one string, so "0:" means that
  // nothing was written, not even a block header.
  const auto block = [&](TypeId kind, int layer, bool top, bool selected = false) {
    int n = -1;
    std::string text = written([&](std::FILE* f) {
      n = selected ? store_.SaveSelectedAquitards(kind, f, layer, top)
                   : store_.SaveAquitards(kind, f, layer, top);
    });
    return std::to_string(n) + ":" + text;
  };
  // Both polygons share one block with one "return"; each polygon line is followed again by the
  // kind and its delta.
  EXPECT_EQ(block(kTypeResistanceAT, 1, true),
            "2:atard\n  layer 1\n  top\n"
            "  polygon A\n  rresistivity\n  delta 1e-07\n  10.25 10 500 [r_1]\n"
            "  polygon B\n  rresistivity\n  delta 0\n  210 10 1e-07\n  return\n");
  EXPECT_EQ(block(kTypeResistanceAT, 1, false),
            "1:atard\n  layer 1\n  bottom\n  polygon A\n  rresistivity\n  delta 0\n"
            "  50 50 700\n  return\n");
  // A leaky block has "lkup off" where the others name top or bottom.
  EXPECT_EQ(block(kTypeLeakyAT, 2, false),
            "1:atard\n  layer 2\n  lkup off\n  polygon B\n  lresistivity\n  delta 0\n"
            "  250 50 900\n  return\n");
  // The first "return" ends the table's rows, the second the block.
  EXPECT_EQ(block(kTypeMultiResistanceAT, 2, true),
            "1:atard\n  layer 2\n  top\n  polygon A\n  mresistivity\n  delta 0\n  60 60 [tab]\n"
            "  100 5.5\n  200 8\n  return\n  return\n");
  EXPECT_EQ(block(kTypeLeakyAT, 1, false), "0:");
  EXPECT_EQ(block(kTypeHeadAT, 1, true), "0:");
  EXPECT_EQ(block(kTypeResistanceAT, 1, true, true), "0:");
  store_.BuildVisibleLists();
  // Only B's point is selected, so the block must leave out polygon A although it has a point on
  // the same boundary.
  store_.PickAquitardAt(kRes, {210, 10}, 1.0);
  EXPECT_EQ(block(kTypeResistanceAT, 1, true, true),
            "1:atard\n  layer 1\n  top\n  polygon B\n  rresistivity\n  delta 0\n"
            "  210 10 1e-07\n  return\n");
}

// Every kind saved, read by a new core, imported and saved again gives the same file; the
// values the core interpolates come back with it.
TEST_F(AquitardTest, ProjectRoundTripThroughTheCore) {
  startCore();
  // Two aquifer layers are defined because the tabulated points lie in layer 2.
  load(std::string(kTwoSquares) +
       "aqui\nperm 10\nthic 10\nbase 0\nlaye 2\nperm 5\nthic 10\nbase -20\nretu\n"
       "atard\nlayer 1\ntop\npoly A\nrres\ndelta 0.25\n10 10 500 [r1]\n90 90 700\n"
       "fhead\n20 80 12.5\n50 50 13\nbott\nrres\n40 40 250\npoly B\nlkup off\nlres\n"
       "250 50 900 [bed]\nlaye 2\ntop\nmres\n260 60\n100 1\n200 2\nretu\nmfhead\n270 70 [t]\n"
       "3 4\nretu\nretu\n");
  ASSERT_EQ(store_.All(kRes).Count(), 3);
  // Taken between the two points on A's top, so it depends on the interpolation and not just on a
  // stored value.
  const float rres = COREatrres4(1, 1, {50, 50}, 0);
  const std::string first = save(store_, "first.dat");
  const std::string blocks = atardBlocks(first);
  EXPECT_NE(blocks.find("  polygon A\n  rresistivity\n  delta 0.25\n  10 10 500 [r1]\n"),
            std::string::npos)
      << blocks;
  EXPECT_NE(blocks.find("  layer 1\n  lkup off\n  polygon B\n  lresistivity\n"), std::string::npos)
      << blocks;
  const std::vector<std::string> log = logFrom(0);
  // The 3 covers both boundaries: two points on the top and one on the bottom, written in separate
  // blocks.
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Wrote 3 Resistance atards to the file '" + (dir_ / "first.dat").string() +
                          "'"),
            log.end());

  freshModel();
  // The final "switch" part of the saved file is cut off because `load` adds its own.
  load(first.substr(0, first.rfind("switch\n")));
  EXPECT_EQ(fresh_.All(kRes).Count(), 3);
  EXPECT_EQ(fresh_.All(kHead).Count(), 2);
  EXPECT_EQ(fresh_.All(kLeaky).Count(), 1);
  EXPECT_EQ(fresh_.All(kMRes).Count(), 1);
  EXPECT_EQ(fresh_.All(kMHead).Count(), 1);
  EXPECT_FLOAT_EQ(COREatrres4(1, 1, {50, 50}, 0), rres);
  // Comparing the whole text covers every value the file holds, also those not checked one by one
  // above.
  EXPECT_EQ(save(fresh_, "second.dat"), first);
}
