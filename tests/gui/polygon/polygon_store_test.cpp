// The store's polygons with the real core: push and import, the core's numbering beside
// "AREL" polygons, picking with the mouse and the pick list; the elements placed on a polygon
// and the storages at its nodes.
#include <cstdio>
#include <span>
#include <string>
#include <tuple>

#include "gui/bridge/CoreRoutines.h"
#include "gui/store/PolyElementStorage.h"
#include "support/polygon_fixture.h"
#include "support/test_elements.h"

using namespace aem;

namespace {

struct CorePolygon {
  std::string key;
  std::vector<std::complex<double>> nodes;
};

// p is a core number and counts from 1. The core hands the key over as character codes with a
// length, so exactly keyLength codes are turned into characters; the buffers hold 100 nodes and 32
// codes.
CorePolygon corePolygon(int p) {
  std::complex<double> nodes[100];
  int codes[32] = {};
  int n = 0, keyLength = 0;
  COREbngetpolygon(nodes, n, codes, keyLength, p);
  CorePolygon polygon;
  for (int i = 0; i < keyLength; ++i) polygon.key += static_cast<char>(codes[i]);
  polygon.nodes.assign(nodes, nodes + n);
  return polygon;
}

// Puts a polygon straight into the core, past the store, which is how two polygons with one key
// can get there. The tests that use it set the core's changed flag themselves before importing.
void addToCore(const std::vector<std::complex<double>>& nodes, const std::string& key) {
  const std::vector<int> codes = codesOf(key);
  COREbnaddpolygon(nodes.data(), static_cast<int>(nodes.size()), codes.data(),
                   static_cast<int>(codes.size()));
}

// Counts the refreshes of a storage: an Update while it is marked changed.
class CountingStorage : public PolyElementStorage_c {
 public:
  explicit CountingStorage(PolyElement_c* owner) : m_owner(owner) {}
  int StorageCode() override { return 0; }
  int StorageSubCode() override { return 0; }
  // m_changed is cleared after counting, so a second Update without a new change adds nothing.
  void Update(const std::complex<double>&, const std::complex<double>&) override {
    if (m_changed != 0) ++refreshes;
    m_changed = 0;
  }
  // The copy takes over refreshes and m_changed as they stand, so a clone of a prototype that was
  // never updated starts at 0.
  PolyElementStorage_c* Clone() override { return new CountingStorage(*this); }
  PolyElement_c* GetOwner() const override { return m_owner; }

  int refreshes = 0;

 private:
  PolyElement_c* m_owner;
};

// Sums over the node's nested storage lists. The static_cast holds only while every storage on the
// polygon is a CountingStorage.
int refreshesAt(Polygon_c* polygon, int node) {
  PolygonNode_c& n = polygon->m_nodes[node];
  int total = 0;
  for (int l = 0; l < n.m_storages.Count(); ++l)
    for (int k = 0; k < n.m_storages[l].Count(); ++k)
      total += static_cast<CountingStorage*>(n.m_storages[l][k])->refreshes;
  return total;
}

// Collects what PrintOwnedOfKind writes by way of a temporary file. c is an int so that EOF stays
// distinct from every character.
std::string printedKind(Polygon_c* polygon, int type, int layer, int bed) {
  std::FILE* file = std::tmpfile();
  polygon->PrintOwnedOfKind(file, type, layer, bed);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// The name settles the kind: the tests find elements named "Given VA" under kTypeGivenVA and "Head
// AT" under kTypeHeadAT. An element taken off its polygon again has to be deleted by the test.
TestPolyElement* element(const char* name, int layer, int bed) {
  auto* e = new TestPolyElement;  // deleted with its polygon
  e->displayName = name;
  e->m_layer = layer;
  e->bed = bed;
  return e;
}

}  // namespace

TEST_F(PolygonTest, PushSendsNothingWhileTheFlagIsClear) {
  add(square(0, 0, 10), "A");
  // Cleared after add, so the push meets a clear flag whatever adding did to it.
  values_.ClearChanged(2);
  store_.PushPolygonsToCore();
  EXPECT_EQ(COREbngetnpoly(), 0);
}

TEST_F(PolygonTest, PushGivesTheCoreEveryPolygonButArelInStoreOrder) {
  add(square(0, 0, 10), "A");
  // Stands between A and B in the store, so B must become core polygon 2 although it is the
  // store's third.
  add(square(20, 0, 10), "AREL");
  add({{0, 20}, {0, 30}, {10, 20}}, "B");  // clockwise
  values_.SetChanged(2);
  store_.PushPolygonsToCore();
  // A push leaves both flags clear: flag 2, so that the next push sends nothing, and the core's
  // own, so that the pushed polygons do not pass for a change made by the core.
  EXPECT_FALSE(values_.IsChanged(2));
  EXPECT_EQ(CORElfbnchanged(), 0);
  ASSERT_EQ(COREbngetnpoly(), 2);
  const CorePolygon a = corePolygon(1), b = corePolygon(2);
  EXPECT_EQ(a.key, "A");
  EXPECT_EQ(a.nodes, square(0, 0, 10));
  EXPECT_EQ(b.key, "B");
  // Counter-clockwise, the first node first.
  EXPECT_EQ(b.nodes, (std::vector<P>{{0, 20}, {10, 20}, {0, 30}}));
  EXPECT_EQ(store_.PolygonAt(0)->IsModified(), 0);
}

TEST_F(PolygonTest, PolygonBlockReadByTheCoreIsImported) {
  startCore();
  // The second key is given in lower case and comes back as "TRI". The outlines do not repeat
  // their first node, yet the imported polygon is closed.
  writeFile(dir_ / "poly.dat", "poly\ninput SQ\n0 0\n10 0\n10 10\n0 10\ninput tri\n20 0\n30 0\n20 10\nretu\n");
  console_.LoadFileIntoORVIK((dir_ / "poly.dat").string());
  ASSERT_NE(CORElfbnchanged(), 0);
  store_.ImportPolygonsFromCore();
  ASSERT_EQ(store_.PolygonCount(), 2);
  EXPECT_EQ(store_.SecondPolygonCount(), 2);
  EXPECT_STREQ(store_.PolygonAt(0)->GetKey(), "SQ");
  EXPECT_EQ(nodesOf(store_.PolygonAt(0)), square(0, 0, 10));
  EXPECT_STREQ(store_.PolygonAt(1)->GetKey(), "TRI");
  EXPECT_EQ(nodesOf(store_.PolygonAt(1)), (std::vector<P>{{20, 0}, {30, 0}, {20, 10}}));
  EXPECT_EQ(store_.PolygonAt(1)->IsClosed(), 1);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PolygonTest, DuplicateKeysFromTheCoreAreRepairedNeverDropped) {
  addToCore(square(0, 0, 10), "A");
  addToCore(square(20, 0, 10), "A");
  // A key of 32 characters cannot grow: its characters are replaced from the end.
  const std::string full(32, 'K');
  addToCore(square(40, 0, 10), full);
  addToCore(square(60, 0, 10), full);
  COREbnsetchanged(core::LTRUE);
  store_.ImportPolygonsFromCore();
  ASSERT_EQ(store_.PolygonCount(), 4);
  EXPECT_STREQ(store_.PolygonAt(0)->GetKey(), "A");
  EXPECT_STREQ(store_.PolygonAt(1)->GetKey(), "A_");
  EXPECT_EQ(nodesOf(store_.PolygonAt(1)), square(20, 0, 10));
  // The last character stays and the one before it is replaced first: 30 times K, then "_K", which
  // makes 32 characters again.
  const std::string repaired = full.substr(0, 30) + "_K";
  EXPECT_EQ(store_.PolygonAt(3)->GetKey(), repaired);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "The polygon key 'A' was a duplicate; it was changed to 'A_'",
                "The polygon key '" + full + "' was a duplicate; it was changed to '" + repaired + "'"}));
}

TEST_F(PolygonTest, CoreNumbersSkipArelPolygons) {
  Polygon_c* arel = add(square(20, 0, 10), "AREL");
  Polygon_c* p = add(square(0, 0, 10), "P");
  Polygon_c* q = add(square(40, 0, 10), "Q");
  // Numbers start at 1 and leave out AREL: with AREL, P and Q in the store, P is 1 and Q is 2. A
  // number out of range gives a null pointer, and an AREL polygon has the number 0.
  EXPECT_EQ(store_.PolygonOfCoreNumber(1), p);
  EXPECT_EQ(store_.PolygonOfCoreNumber(2), q);
  EXPECT_EQ(store_.PolygonOfCoreNumber(3), nullptr);
  EXPECT_EQ(store_.PolygonOfCoreNumber(0), nullptr);
  EXPECT_EQ(store_.CoreNumberOfPolygon(p), 1);
  EXPECT_EQ(store_.CoreNumberOfPolygon(q), 2);
  EXPECT_EQ(store_.CoreNumberOfPolygon(arel), 0);
  values_.SetChanged(2);
  store_.PushPolygonsToCore();
  EXPECT_EQ(corePolygon(1).key, "P");
  EXPECT_EQ(corePolygon(2).key, "Q");
}

TEST_F(PolygonTest, RightClicksStepThroughOverlappingPolygons) {
  // A covers 0 to 10, B -5 to 15 and C 2 to 22 in both directions, so (5, 5) lies in all three.
  // AWAY is never hit and must stay out of the selection.
  Polygon_c* a = add(square(0, 0, 10), "A");
  Polygon_c* b = add(square(-5, -5, 20), "B");
  Polygon_c* c = add(square(2, 2, 20), "C");
  Polygon_c* away = add(square(100, 0, 10), "AWAY");
  const ListRef selected = store_.Selected(ArrayContainer_c::kPolygon);
  // Writes the selection as one string, for example "AB--:2". The letters come from the polygons'
  // own flags and the number from the store's list, so the two are checked against each other.
  const auto state = [&] {
    std::string s;
    for (Polygon_c* p : {a, b, c, away}) s += p->IsSelected() != 0 ? p->GetKey() : "-";
    return s + ":" + std::to_string(selected.Count());
  };
  // Clicks at one point pass from A to B to C, then to none, and the fifth starts over with A.
  const char* expected[] = {"A---:1", "-B--:1", "--C-:1", "----:0", "A---:1"};
  for (const char* e : expected) {
    store_.PickPolygonAt({5, 5});
    EXPECT_EQ(state(), e);
  }
  // Selected: A, and B picked outside A: a click inside all selects the rest, then none.
  store_.PickPolygonAt({-3, -3});
  EXPECT_EQ(state(), "AB--:2");
  store_.PickPolygonAt({5, 5});
  EXPECT_EQ(state(), "ABC-:3");
  store_.PickPolygonAt({5, 5});
  EXPECT_EQ(state(), "----:0");
}

TEST_F(PolygonTest, PickListHoldsAnElementWithItsPolygon) {
  Polygon_c* polygon = add(square(0, 0, 10), "A");
  TestPolyElement* e = element("Given VA", 1, 1);
  polygon->AddAttached(e);
  e->m_polygon = polygon;
  e->AddToPickList();
  // A repeated add must not make a second entry: the count stays 2, the element and its polygon.
  e->AddToPickList();
  EXPECT_TRUE(store_.IsInPickList(e));
  EXPECT_TRUE(store_.IsInPickList(polygon));
  EXPECT_EQ(store_.PickList().Count(), 2);
  e->RemoveFromPickList();
  EXPECT_FALSE(store_.IsInPickList(e));
  EXPECT_FALSE(store_.IsInPickList(polygon));
  EXPECT_EQ(store_.PickList().Count(), 0);
  // The polygon's own entry brings its elements along.
  polygon->AddToPickList();
  EXPECT_TRUE(store_.IsInPickList(e));
  polygon->RemoveFromPickList();
  EXPECT_EQ(store_.PickList().Count(), 0);
}

TEST_F(PolygonTest, StoragePrototypesAndTheirRefresh) {
  Polygon_c* polygon = add({{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, "A");
  TestPolyElement* e = element("Phreatic VA", 1, 0);
  polygon->AddOwned(e);
  polygon->AddStoragePrototype(new CountingStorage(e));
  // Same owner and same codes as the first, so the polygon keeps a single prototype and each node
  // a single clone.
  polygon->AddStoragePrototype(new CountingStorage(e));
  EXPECT_EQ(polygon->Prototypes().Count(), 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(polygon->m_nodes[i].StorageCount(), 1) << i;
    EXPECT_EQ(refreshesAt(polygon, i), 1) << i;
  }
  polygon->SetNodePosition(3, {11, 11});
  polygon->RefreshNodeStorages();
  // The counts follow the side that starts at each node. Moving node 3 changes side 2, from node 2
  // to 3, and side 3, from node 3 to 4, so these two are refreshed a second time and the others
  // stay at 1.
  const int expected[] = {1, 1, 2, 2, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(refreshesAt(polygon, i), expected[i]) << i;
  // Takes away the prototype and its clones at the nodes in one call; they hold a plain pointer to
  // the element.
  polygon->RemoveElementStorages(e);
  EXPECT_EQ(polygon->Prototypes().Count(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(polygon->m_nodes[i].StorageCount(), 0) << i;
}

TEST_F(PolygonTest, ContourNumbersPerLayerAndBed) {
  Polygon_c* polygon = add(square(0, 0, 10), "A");
  TestPolyElement* bed1 = element("Given VA", 1, 1);
  TestPolyElement* bed2 = element("Given VA", 1, 2);
  TestPolyElement* bed0 = element("Given VA", 1, 0);
  TestPolyElement* other = element("Leaky VA", 1, 1);
  for (TestPolyElement* e : {bed1, bed2, bed0, other}) polygon->AddAttached(e);
  // The counter is static and may have moved on already, so the numbers are checked relative to
  // its value here.
  const int first = TestPolyElement::nextContour;
  polygon->PutContoursToCore(kTypeGivenVA, 0.0);
  // Beds 1 and 2 of layer 1 share one contour number, bed 0 takes the next, and the element of
  // another kind keeps mark 0.
  EXPECT_EQ(bed1->GetMark(), first + 1);
  EXPECT_EQ(bed2->GetMark(), first + 1);
  EXPECT_EQ(bed0->GetMark(), first + 2);
  EXPECT_EQ(other->GetMark(), 0);
  int pairs = 0, pairSides = 0, elementSides = 0;
  // The pairs are (1, 1), (1, 2) and (1, 0). On a square they have 3 * 4 = 12 sides, and so do the
  // three elements of this kind.
  polygon->CountOwnedLayerBeds(kTypeGivenVA, pairs, pairSides, elementSides);
  EXPECT_EQ(pairs, 3);  // counted apart here: beds 1 and 2 differ
  EXPECT_EQ(pairSides, 12);
  EXPECT_EQ(elementSides, 12);

  Polygon_c* arel = add(square(20, 0, 10), "AREL");
  TestPolyElement* area = element("Given VA", 1, 1);
  arel->AddAttached(area);
  const int before = TestPolyElement::nextContour;
  arel->PutContoursToCore(kTypeGivenVA, 0.0);
  EXPECT_EQ(TestPolyElement::nextContour, before);
  EXPECT_EQ(area->GetMark(), 0);
  // The three results still hold 3, 12 and 12 from the call above, so a sum of 0 shows that they
  // are reset for an AREL polygon too.
  arel->CountOwnedLayerBeds(kTypeGivenVA, pairs, pairSides, elementSides);
  EXPECT_EQ(pairs + pairSides + elementSides, 0);
}

TEST_F(PolygonTest, ElementsMarkedExtraArePrintedAfterTheOthers) {
  Polygon_c* polygon = add(square(0, 0, 10), "A");
  TestPolyElement* one = element("Given VA", 1, 1);
  TestPolyElement* two = element("Given VA", 1, 1);
  TestPolyElement* three = element("Given VA", 1, 1);
  TestPolyElement* elsewhere = element("Given VA", 2, 1);
  one->printText = "  one\n";
  two->printText = "  two\n";
  three->printText = "  three\n";
  elsewhere->printText = "  layer two\n";
  // The marked element moves behind the line "extra"; once the mark is cleared, the order of
  // attaching returns.
  two->SetExtra(1);
  for (TestPolyElement* e : {one, two, three, elsewhere}) polygon->AddAttached(e);
  EXPECT_EQ(printedKind(polygon, kTypeGivenVA, 1, 1), "  one\n  three\n  extra\n  two\n");
  two->SetExtra(0);
  EXPECT_EQ(printedKind(polygon, kTypeGivenVA, 1, 1), "  one\n  two\n  three\n");
}

TEST_F(PolygonTest, ElementListsCountAndDetach) {
  Polygon_c* polygon = add(square(0, 0, 10), "A");
  TestPolyElement* attached = element("Given VA", 1, 1);
  TestPolyElement* owned = element("Head AT", 1, 1);
  polygon->AddAttached(attached);
  polygon->AddOwned(owned);
  // The owned list holds attached elements as well: one AddAttached and one AddOwned make 2, of
  // which 1 counts as attached.
  EXPECT_EQ(polygon->OwnedCount(), 2);
  EXPECT_EQ(polygon->AttachedCount(), 1);
  EXPECT_EQ(polygon->CountOwnedOfKind(kTypeHeadAT), 1);
  EXPECT_EQ(polygon->CountOwnedOfKindOn(kTypeGivenVA, 1, 1), 1);
  EXPECT_EQ(polygon->CountOwnedOfKindOn(kTypeGivenVA, 2, 1), 0);
  EXPECT_EQ(polygon->IsKindFreeOn(kTypeGivenVA, 1, 1), 0);
  EXPECT_EQ(polygon->IsKindFreeOn(kTypeGivenVA, 1, 0), 1);
  // An attached element counts in both lists, so Detach has to lower both counts.
  polygon->Detach(attached);
  EXPECT_EQ(polygon->OwnedCount(), 1);
  EXPECT_EQ(polygon->AttachedCount(), 0);
  EXPECT_EQ(polygon->RemoveOwned(owned), 0);
  // Off the polygon, the elements belong to the test again. Deleting them while the polygon still
  // listed them would lead to a second delete.
  delete attached;
  delete owned;
}

TEST_F(PolygonTest, StoreSnapsOntoTheNodesOfASelectedPolygon) {
  Polygon_c* polygon = add(square(0, 0, 10), "A");
  store_.PickPolygonAt({5, 5});
  ASSERT_EQ(polygon->IsSelected(), 1);
  // 0.4 and 0.3 away from the corner (10, 10), a distance of 0.5 and so within the tolerance of
  // 1.0.
  P point{10.4, 9.7};
  EXPECT_EQ(store_.SnapPoint(point, 1.0), 1);
  EXPECT_EQ(point, P(10, 10));
  // Half a unit above the top side and about 5 from the nearest node, so the point goes onto the
  // side. That position is computed, hence the small tolerance in the check.
  point = {5, 10.5};
  EXPECT_EQ(store_.SnapPoint(point, 1.0), 1);
  EXPECT_NEAR(point.imag(), 10.0, 1e-12);
}

TEST_F(PolygonTest, UnfixableDuplicateGetsAUniqueKeyAndKeepsItsPlace) {
  // Every repair of the last key is taken already.
  std::string key(32, 'K');
  addToCore(square(0, 0, 10), key);
  // Each pass turns one more K into an underscore, from index 30 down to 0, and adds that key: 31
  // keys beside the plain one. Index 31 keeps its K, as it does in the repair.
  for (int j = 30; j >= 0; --j) {
    key[j] = '_';
    addToCore(square(0, 0, 10), key);
  }
  // The 33rd polygon, at index 32. Its nodes at x = 50 tell it apart from the 32 before it, which
  // all share one square.
  addToCore(square(50, 0, 10), std::string(32, 'K'));
  addToCore(square(80, 0, 10), "LAST");
  COREbnsetchanged(core::LTRUE);
  store_.ImportPolygonsFromCore();
  ASSERT_EQ(store_.PolygonCount(), 34);
  EXPECT_STREQ(store_.PolygonAt(32)->GetKey(), "POLYGON_#32");
  EXPECT_EQ(nodesOf(store_.PolygonAt(32)), square(50, 0, 10));
  EXPECT_STREQ(store_.PolygonAt(33)->GetKey(), "LAST");
  // Nothing was dropped or moved and there is no AREL polygon here, so core number 34 is still
  // store index 33.
  EXPECT_EQ(store_.PolygonOfCoreNumber(34), store_.PolygonAt(33));
  EXPECT_EQ(messages(), std::vector<std::string>{"The polygon key '" + std::string(32, 'K') +
                                                 "' was a duplicate; it was changed to "
                                                 "'POLYGON_#32'"});
}

TEST_F(PolygonTest, ProjectBlockLeavesOutArelPolygons) {
  add({{0, 0}, {1, 0}, {0, 2}}, "T");
  add(square(5, 5, 1), "AREL");
  Polygon_c* s = add({{0.5, 0}, {1, 0}, {0, 2}}, "S");
  const auto block = [this](bool selected) {
    std::FILE* file = std::tmpfile();
    if (selected) store_.WriteSelectedPolygonBlock(file);
    else store_.WritePolygonBlock(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  };
  EXPECT_EQ(block(false),
            "polygon\n  input T\n  0 0\n  1 0\n  0 2\n  input S\n  0.5 0\n  1 0\n  0 2\n  return\n");
  // With nothing selected, not even the heading and the closing "return" are written.
  EXPECT_EQ(block(true), "");
  s->ToggleSelected();
  EXPECT_EQ(block(true), "polygon\n  input S\n  0.5 0\n  1 0\n  0 2\n  return\n");
}

TEST_F(PolygonTest, PolygonOfANewElement) {
  Polygon_c* a = add(square(0, 0, 10), "A");
  Polygon_c* b = add(square(5, 5, 10), "B");
  Polygon_c* freeArel = add(square(100, 0, 10), "AREL");
  Polygon_c* occupied = add(square(200, 0, 10), "AREL");
  occupied->AddAttached(element("Given VA", 1, 1));
  // With inside 1 the point must lie in the polygon, with 0 a selected polygon also serves a point
  // outside it. The text is the last message, taken only if this call added one, so that an
  // earlier message cannot pass for its own.
  const auto find = [this](P z, int inside) {
    Polygon_c* found = nullptr;
    const std::size_t before = aem::app().messages.size();
    const int ok = store_.FindPolygonForElement(found, z, inside, 1);
    std::string text = aem::app().messages.size() > before ? aem::app().messages.back().text : "";
    return std::make_tuple(ok, found, text);
  };
  using R = std::tuple<int, Polygon_c*, std::string>;
  // A single polygon at the point is taken at once, but an AREL one only while it has no element.
  EXPECT_EQ(find({2, 2}, 1), R(1, a, ""));
  EXPECT_EQ(find({105, 5}, 1), R(1, freeArel, ""));
  EXPECT_EQ(find({205, 5}, 1), R(0, nullptr, "Multiple elements cannot be added to AREL polygons."));
  EXPECT_EQ(find({7, 7}, 1),
            R(0, nullptr,
              "More than one polygon was found. Please select (highlight) a single polygon (click "
              "with the right mouse button)."));
  // An ordinary polygon over a free AREL one: both are found, and the message says how to choose.
  add(square(108, 8, 10), "C");
  EXPECT_EQ(find({109, 9}, 1),
            R(0, nullptr,
              "More than one polygon was found. Please select (highlight) a single polygon (click "
              "with the right mouse button)."));
  // No polygon lies here. The search fails for both values of inside, but only with 0 does the
  // message offer selecting a polygon as a way out.
  EXPECT_EQ(find({50, 50}, 1), R(0, nullptr, "Element must be added inside a polygon."));
  EXPECT_EQ(find({50, 50}, 0),
            R(0, nullptr,
              "Mouse click was not inside a polygon. Please either click inside a polygon or "
              "select (highlight) a polygon (click with the right mouse button) to associate it "
              "with this point."));
  // A selected polygon decides between overlapping ones, or for a point outside it.
  store_.PickPolygonAt({12, 12});
  ASSERT_EQ(b->IsSelected(), 1);
  EXPECT_EQ(find({7, 7}, 1), R(1, b, ""));
  EXPECT_EQ(find({50, 50}, 0), R(1, b, ""));
  EXPECT_EQ(find({2, 2}, 0), R(1, b, ""));
  EXPECT_EQ(find({50, 50}, 1),
            R(0, nullptr, "Element must be added inside the selected (highlighted) polygon."));
  // (2, 2) lies in A alone, so A joins B in the selection, which then no longer decides.
  store_.PickPolygonAt({2, 2});
  EXPECT_EQ(find({50, 50}, 0),
            R(0, nullptr,
              "Multiple polygons are currently selected (highlighted). Please select only one "
              "polygon to add elements."));
  // No messages when not asked for.
  Polygon_c* found = nullptr;
  const std::size_t before = aem::app().messages.size();
  EXPECT_EQ(store_.FindPolygonForElement(found, {300, 300}, 1, 0), 0);
  EXPECT_EQ(aem::app().messages.size(), before);
}

// A project file's outline that crosses itself is refused on reading, named with the place where
// it crosses; the polygons and the aquifer data after it are read.
TEST_F(PolygonTest, BowTieInAProjectFileIsRefusedAndTheRestRead) {
  startCore();
  // The first side of Q0 runs from (0, 0) to (100, 100) and the third from (100, 0) to (0, 100);
  // they cross at (50, 50), the place named in the message.
  writeFile(dir_ / "bow.dat",
            "poly\ninput Q0\n0 0\n100 100\n100 0\n0 100\ninput SQ\n200 0\n300 0\n300 100\n"
            "200 100\nretu\naquifer\nlayer 1\npolygon Q0\nperm 50 20 1000\npolygon SQ\n"
            "perm 250 50 7\nretu\nswitch\nend\n");
  console_.LoadFileIntoORVIK((dir_ / "bow.dat").string());
  store_.ImportPolygonsFromCore();
  ASSERT_EQ(store_.PolygonCount(), 1);
  EXPECT_STREQ(store_.PolygonAt(0)->GetKey(), "SQ");
  // The messages are joined and searched instead of compared as a list, so others may stand beside
  // this one; on a failure the whole text is printed.
  std::string all;
  for (const std::string& m : messages()) all += m + "\n";
  EXPECT_NE(all.find("+++POLYGON Q0 CROSSES ITSELF AT  5.00000D+01  5.00000D+01; NOT STORED+++"),
            std::string::npos)
      << all;
}
