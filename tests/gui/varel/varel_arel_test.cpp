// Area elements with the real core: VAREL objects on four-node polygons keyed "AREL", pushed
// into the core's area-element family, read back onto their polygons after the VARELs of their
// kind, counted and written as "arel" blocks that the core reads back.
#include <cstdio>
#include <string>
#include <vector>

#include "core/arel/arel.h"
#include "gui/app/AppContext.h"
#include "support/core_calls.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;

namespace {

// Builds one area element of each of four kinds on separate "AREL" polygons and drives them
// through the store's push, import, counting and block writing. The push and import tests start
// the core first, push, empty the store's lists, then import and compare the new objects with the
// old values. The block tests compare exact text, and one of them feeds that text back to the core
// as a project file. Two further tests cover a push without area elements and the object limits of
// the allocation. The element pointers go stale once the lists are emptied.
class ArelTest : public VarelTest {
 protected:
  // A resistance, leaky, given and multi-resistance area element, each on its own polygon.
  void addOneOfEach() {
    // Each square has a side of 10 and each position is its centre, here (5, 5), because the
    // import later sets the position from the corners.
    res_ = place<MLRes_c>(add(square(0, 0, 10), "AREL"), 1, 0, {5, 5});
    res_->m_resistance = 200;
    res_->m_head = 4.5;
    res_->m_thickness = 2;
    res_->SetLabel("r");
    // The fixture's helper stores the bed number as both layer and boundary, so this element
    // belongs to bed 2.
    bed_ = leaky(add(square(20, 0, 10), "AREL"), 2, {25, 5});
    bed_->m_resistance = 30;
    bed_->m_porosity = 0.25;
    given_ = place<MLGiven_c>(add(square(40, 0, 10), "AREL"), 1, 1, {45, 5});
    given_->m_strength = 0.001;
    mres_ = place<MLMRes_c>(add(square(60, 0, 10), "AREL"), 2, 1, {65, 5});
    mres_->m_resistance1 = 1;
    mres_->m_resistance2 = 2;
    mres_->m_sepHead = 3;
    mres_->m_head1 = 4;
    mres_->m_head2 = 5;
    mres_->m_thickness = 6;
  }

  // Empties the kinds' lists as an import of the VARELs does when the core holds none.
  void dropAll() {
    // Destroying an element also detaches it from its polygon, so the "AREL" polygons stay in the
    // store, empty, for the import to find.
    for (Kind kind : kVarelKinds) {
      const ListRef all = store_.All(kind);
      for (int i = 0; i < all.Count(); ++i) {
        delete all.slot[i];
        // No slot may keep the address of a destroyed object, since the count alone does not show
        // that a slot is stale.
        all.slot[i] = nullptr;
      }
      all.Clear();
    }
  }

  template <class T>
  T* at(Kind kind, int i) {
    // The cast gives null when the slot holds another class, so the result needs a check before
    // use.
    return dynamic_cast<T*>(store_.All(kind)[i]);
  }

  void load(const std::string& text) {
    writeFile(dir_ / "model.dat", text);
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  }

  MLRes_c* res_ = nullptr;
  MLLeaky_c* bed_ = nullptr;
  MLGiven_c* given_ = nullptr;
  MLMRes_c* mres_ = nullptr;
};

}  // namespace

TEST_F(ArelTest, WithoutAreaElementsThePushOnlyResetsTheFamily) {
  startCore();
  // This polygon is keyed "A", so its element is a VAREL and must not be counted or pushed as an
  // area element.
  place<MLGiven_c>(add(square(0, 0, 100), "A"), 1, 1, {50, 50});
  // An area element the core holds from before goes.
  const std::vector<int> blank(16, ' ');
  // After the kind (2, resistance) come layer, top and bed, then the centre and four corners. The
  // numbers follow the order in which COREargetelem returns them: porosity 0, thickness 5,
  // resistance 100, then head 3.
  ASSERT_EQ(COREarput(2, 1, 1, 0, {5, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, 0.0, 5.0, 100.0,
                      0.0, 0.0, 3.0, 0.0, 0.0, blank.data()),
            1);
  // The direct call above is dropped from the call counts, so the zeros below speak for the push
  // alone.
  resetCoreCalls();
  store_.PushArels();
  EXPECT_EQ(COREargetnres(), 0);
  EXPECT_EQ(coreCalls("COREarput"), 0);
  EXPECT_EQ(coreCalls("COREarsetgeom"), 0);
  EXPECT_EQ(store_.CountArels(), 0);
}

TEST_F(ArelTest, PushedAreaElementsComeBackOnTheirPolygonsAfterTheVarels) {
  startCore();
  addOneOfEach();
  store_.AddToPickList(given_);  // area elements in the pick list are pushed too
  store_.PushArels();
  ASSERT_EQ(core::ARDATA.NAREL, 4);
  // The core numbers its area elements from 1.
  for (int e = 1; e <= 4; ++e)
    EXPECT_GT(core::ARDATA.ARVAL[e][core::ARV_SCALE], 0.0f) << "the geometry of element " << e;
  EXPECT_EQ(COREargetnres(), 1);
  EXPECT_EQ(COREargetnleaky(), 1);
  EXPECT_EQ(COREargetngiven(), 1);
  EXPECT_EQ(COREargetnmres(), 1);
  for (ML_c* e : std::initializer_list<ML_c*>{res_, bed_, given_, mres_})
    EXPECT_EQ(e->IsModified(), 0) << e->GetDisplayName();
  EXPECT_EQ(store_.CountArels(), 4);

  // The import rebuilds the objects: a VAREL of the resistance kind keeps the first slot.
  store_.RemoveFromPickList(given_);
  // Counted before "P" is added, so the expected total of one more leaves no room for polygons
  // made by the import.
  const int polygons = store_.PolygonCount();
  dropAll();
  Polygon_c* plain = add(square(100, 0, 50), "P");
  MLRes_c* varel = place<MLRes_c>(plain, 1, 1, {120, 20});
  store_.ImportArels();
  EXPECT_EQ(store_.All(Kind::kResistanceVA).Count(), 2);
  EXPECT_EQ(store_.All(Kind::kResistanceVA)[0], varel);
  EXPECT_EQ(store_.PolygonCount(), polygons + 1) << "the emptied AREL polygons are taken back";
  EXPECT_EQ(store_.CountArels(), 4);
  // The list holds two resistance objects, but the VAREL on "P" does not count here.
  EXPECT_EQ(store_.CountKindArels(Kind::kResistanceVA), 1);

  auto* r = at<MLRes_c>(Kind::kResistanceVA, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->IsArel(), 1);
  EXPECT_EQ(r->GetPolygon(), store_.PolygonAt(0));
  EXPECT_EQ(r->m_layer, 1);
  EXPECT_EQ(r->m_boundary, 0);
  EXPECT_EQ(r->m_resistance, 200);
  EXPECT_EQ(r->m_head, 4.5);
  EXPECT_EQ(r->m_thickness, 2);
  EXPECT_STREQ(r->LabelText(), "[r]");
  EXPECT_EQ(r->m_position, P(5, 5)) << "the centre of the corners";
  EXPECT_EQ(r->IsModified(), 0);
  auto* l = at<MLLeaky_c>(Kind::kLeakyVA, 0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetLayer(), 2);
  EXPECT_EQ(l->m_layer, 2);
  EXPECT_EQ(l->m_resistance, 30);
  EXPECT_EQ(l->m_porosity, 0.25);
  EXPECT_EQ(l->GetPolygon(), store_.PolygonAt(1));
  auto* g = at<MLGiven_c>(Kind::kGivenVA, 0);
  ASSERT_NE(g, nullptr);
  // 0.001 has no exact binary form, so the value read back is the float widened to double. Values
  // such as 4.5 and 0.25 are exact in both and compare directly.
  EXPECT_EQ(g->m_strength, static_cast<double>(0.001f)) << "the core keeps single precision";
  EXPECT_STREQ(g->GetDisplayName(), "Given VA");
  auto* m = at<MLMRes_c>(Kind::kMResistanceVA, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::vector<double>({m->m_resistance1, m->m_resistance2, m->m_sepHead, m->m_head1,
                                 m->m_head2, m->m_thickness}),
            std::vector<double>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(m->GetPolygon(), store_.PolygonAt(3));
  // One element per polygon shows that the destroyed objects left and that no polygon was taken
  // twice.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(store_.PolygonAt(i)->AttachedCount(), 1) << i;
}

TEST_F(ArelTest, AnImportWithoutAFreePolygonMakesOne) {
  startCore();
  addOneOfEach();
  store_.PushArels();
  dropAll();
  // The user moved a corner of the given element's polygon: a new polygon is made for it.
  store_.PolygonAt(2)->SetNodePosition(0, {41, 0});
  const int polygons = store_.PolygonCount();
  store_.ImportArels();
  EXPECT_EQ(store_.PolygonCount(), polygons + 1);
  auto* g = at<MLGiven_c>(Kind::kGivenVA, 0);
  // A new polygon goes to the end of the list, so the old count is its index.
  Polygon_c* made = store_.PolygonAt(polygons);
  EXPECT_EQ(g->GetPolygon(), made);
  EXPECT_STREQ(made->GetKey(), "AREL");
  EXPECT_EQ(nodesOf(made), square(40, 0, 10));
}

TEST_F(ArelTest, BlocksOfTheProjectFile) {
  addOneOfEach();
  EXPECT_EQ(written([&](std::FILE* f) {
              // The return value is the number of elements written. The given element lies on the
              // top of layer 1, so the other two calls write nothing and the text holds a single
              // block.
              EXPECT_EQ(store_.SaveArels(kTypeGivenVA, f, 1, true), 1);
              EXPECT_EQ(store_.SaveArels(kTypeGivenVA, f, 1, false), 0);
              EXPECT_EQ(store_.SaveArels(kTypeGivenVA, f, 2, true), 0);
            }),
            "arel\n  layer 1\n  top\n  given\n  40 0\n  50 0\n  50 10\n  40 10\n  0.001 \n"
            "  return\n");
  // For the leaky kind the layer argument is matched with the bed, and the block has "lkup off"
  // where the other kinds name a side.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveArels(kTypeLeakyVA, f, 2, false); }),
            "arel\n  layer 2\n  lkup off\n  leaky\n  20 0\n  30 0\n  30 10\n  20 10\n"
            "  30 0.25 \n  return\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveArels(kTypeResistanceVA, f, 1, false); }),
            "arel\n  layer 1\n  bottom\n  resistance\n  0 0\n  10 0\n  10 10\n  0 10\n"
            "  200 4.5 2 [r]\n  return\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveArels(kTypeMResistanceVA, f, 2, true); }),
            "arel\n  layer 2\n  top\n  mres\n  60 0\n  70 0\n  70 10\n  60 10\n"
            "  1 2 3 4 5 \n  return\n");
  // A VAREL of the kind is not an area element.
  place<MLGiven_c>(add(square(100, 0, 50), "P"), 1, 1, {120, 20});
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveArels(kTypeGivenVA, f, 1, true); }).size(),
            std::string("arel\n  layer 1\n  top\n  given\n  40 0\n  50 0\n  50 10\n  40 10\n"
                        "  0.001 \n  return\n")
                .size());

  // The selected writers write only what is selected.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedArels(kTypeGivenVA, f, 1, true); }),
            "");
  EXPECT_EQ(store_.CountSelectedKindArels(Kind::kGivenVA), 0);
  // Setting the element's own flag is enough here; the test adds nothing to the store's selected
  // lists.
  given_->ToggleSelected();
  EXPECT_EQ(store_.CountSelectedKindArels(Kind::kGivenVA), 1);
  EXPECT_EQ(written([&](std::FILE* f) {
              EXPECT_EQ(store_.SaveSelectedArels(kTypeGivenVA, f, 1, true), 1);
            }),
            "arel\n  layer 1\n  top\n  given\n  40 0\n  50 0\n  50 10\n  40 10\n  0.001 \n"
            "  return\n");
}

TEST_F(ArelTest, TheCoreReadsTheBlocksBackAsTheSameAreaElements) {
  startCore();
  addOneOfEach();
  std::string text;
  // Combinations without an element add no text, so the loop yields just four blocks.
  for (int layer = 1; layer <= 2; ++layer)
    for (const TypeId kind : {kTypeResistanceVA, kTypeLeakyVA, kTypeGivenVA, kTypeMResistanceVA})
      for (bool top : {true, false}) {
        // A leaky block names no side, so it is requested once per layer.
        if (kind == kTypeLeakyVA && top) continue;
        text += written([&](std::FILE* f) { store_.SaveArels(kind, f, layer, top); });
      }
  // Marks the end of the log so that only errors from the load below are examined.
  const std::size_t logged = console_.Log().size();
  // Three layers are declared ahead of the blocks because bed 2 lies between layers 2 and 3.
  load("aqui\nlaye 3\nretu\n" + text + "switch\n  end\n");
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  EXPECT_EQ(COREargetnres(), 1);
  EXPECT_EQ(COREargetnleaky(), 1);
  EXPECT_EQ(COREargetngiven(), 1);
  EXPECT_EQ(COREargetnmres(), 1);
  int layer = 0, top = 0, bed = 0, index = 1, label[16], length = 0;
  P cp, c[4];
  double porosity = 0, thickness = 0, r1 = 0, r2 = 0, sh = 0, h1 = 0, h2 = 0, strength = 0;
  // The first argument picks the kind (2 resistance, 4 leaky, 3 multi-resistance) and the index
  // counts within that kind, so each call asks for element 1.
  COREargetelem(2, layer, top, bed, index, cp, c[0], c[1], c[2], c[3], porosity, thickness, r1,
                r2, sh, h1, h2, strength, label, length);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(r1, 200);
  EXPECT_EQ(h1, 4.5);
  EXPECT_EQ(thickness, 2);
  index = 1;
  COREargetelem(4, layer, top, bed, index, cp, c[0], c[1], c[2], c[3], porosity, thickness, r1,
                r2, sh, h1, h2, strength, label, length);
  EXPECT_EQ(bed, 2);
  EXPECT_EQ(r1, 30);
  EXPECT_EQ(porosity, 0.25);
  index = 1;
  COREargetelem(3, layer, top, bed, index, cp, c[0], c[1], c[2], c[3], porosity, thickness, r1,
                r2, sh, h1, h2, strength, label, length);
  // The thickness of 6 is not part of the written block, so only the five written values are
  // compared.
  EXPECT_EQ(std::vector<double>({r1, r2, sh, h1, h2}), std::vector<double>({1, 2, 3, 4, 5}));
}

TEST_F(ArelTest, AllocationStopsAtFourThousandAndOneObjects) {
  // 4000 objects of other kinds: one more fits, two do not.
  MLGiven_c filler;
  const ListRef given = store_.All(Kind::kGivenVA);
  // The list holds the same local object 4000 times, which is enough for a check that only counts.
  for (int i = 0; i < 4000; ++i) given.Append(&filler);
  // The last two arguments are the first and last slot, both included: 0 to 0 makes 4000 + 1 =
  // 4001 objects, which fits, while 0 to 1 would make 4002.
  EXPECT_EQ(store_.AllocateVarels(Kind::kResistanceVA, 0, 0), 1);
  EXPECT_EQ(messages(), std::vector<std::string>{});
  EXPECT_EQ(store_.AllocateVarels(Kind::kResistanceVA, 0, 1), 0);
  EXPECT_EQ(store_.AllocateVarels(Kind::kLeakyVA, 0, 1), 0);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"The maximum number of varels has been exceeded."})
      << "the leaky kind refuses without a box";
  // The multi-resistance kind leaves the phreatic elements out of the sum.
  given.Clear();
  const ListRef phreatic = store_.All(Kind::kPhreaticVA);
  for (int i = 0; i < 4000; ++i) phreatic.Append(&filler);
  // Slots 0 to 5 are six objects. They fit because the 4000 phreatic entries are not counted for
  // this kind; for the given kind they are, and 4006 is refused.
  EXPECT_EQ(store_.AllocateVarels(Kind::kMResistanceVA, 0, 5), 1);
  EXPECT_EQ(store_.AllocateVarels(Kind::kGivenVA, 0, 5), 0);
  phreatic.Clear();
  // The filler is a local variable, so its address must be gone from the slots before the fixture
  // deletes the elements of these kinds.
  for (int i = 0; i < 4000; ++i) given.slot[i] = nullptr;
  for (int i = 0; i < 4000; ++i) phreatic.slot[i] = nullptr;
  EXPECT_NE(dynamic_cast<MLRes_c*>(store_.All(Kind::kResistanceVA).slot[0]), nullptr);
  EXPECT_NE(dynamic_cast<MLMRes_c*>(store_.All(Kind::kMResistanceVA).slot[5]), nullptr);
}
