// Aquifer inhomogeneities with the real core: the push and the import through the core's
// polygon numbers, the aquifer blocks of the project file and their round trip, the limits and
// the inside tests of doublets.
#include <cstdio>
#include <string>
#include <vector>

#include "core/elements/given.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/doublet/Doublet.h"
#include "gui/app/GraphicsWindow.h"
#include "support/test_elements.h"
#include "tests/gui/aquifer/aquifer_fixture.h"

using namespace aem;

namespace {

// Checks the store's inhomogeneities against a real core by turning both sides into lists of text
// rows and comparing the lists. One helper reads the core's data, one the store's elements, and
// one sends project text through the console, so a push, an import or a file round trip is judged
// by whole models. Pushes hang on change flags: tests raise flag 2 before PushPolygonsToCore and
// flag 8 before PutAquifers, while the import looks at the core's own changed mark. The remaining
// tests cover the written blocks, the table limits, selection and deletion, and the doublets'
// inside tests.
class AquiferPolyTest : public AquiferFixture {
 protected:
  // The core's data points: "kind layer polygon value x y".
  static std::vector<std::string> coreData() {
    std::vector<std::string> rows;
    // The core counts its data from 1, so the count itself is the last valid index.
    for (int d = 1; d <= COREaqgetndata(); ++d) {
      int kind = 0, layer = 0, polygon = 0;
      double value = 0;
      P z;
      COREaqgetdata(kind, layer, polygon, d, value, z);
      // Three integers of up to 11 characters, three %g values of up to 13 and 9 fixed characters
      // make 81 at most, so no row is cut. Values and positions are compared at %g's six
      // significant digits.
      char row[120];
      std::snprintf(row, sizeof row, "%d L%d B%d %g (%g %g)", kind, layer, polygon, value,
                    z.real(), z.imag());
      rows.emplace_back(row);
    }
    return rows;
  }

  // The store's inhomogeneities: "key L layer [k H base por]" with "-" for an unset property.
  std::vector<std::string> storeRows() {
    std::vector<std::string> rows;
    for (int i = 0; i < store_.GetNumPolyAquifers(); ++i) {
      auto* a = static_cast<PolyAquifer_c*>(store_.PolyAquifers()[i]);
      auto* polygon = static_cast<Polygon_c*>(a->GetPolygon());
      // An element without a polygon shows "?", so a lost attachment gives a different row instead
      // of a null dereference.
      std::string row = std::string(polygon != nullptr ? polygon->GetKey() : "?") + " L" +
                        std::to_string(a->GetLayer());
      // The flag decides, not the number: a cleared property prints "-" whatever value is still in
      // its field.
      const auto value = [&](std::int32_t set, double v) {
        char text[40];
        std::snprintf(text, sizeof text, " %g", v);
        row += set != 0 ? text : " -";
      };
      // Conductivity, thickness, base, porosity is the order of the core's kinds 1 to 4, but not
      // the order of the push, which sends the base first.
      value(a->m_conductivitySet, a->m_conductivity);
      value(a->m_thicknessSet, a->m_thickness);
      value(a->m_baseSet, a->m_base);
      value(a->m_porositySet, a->m_porosity);
      rows.push_back(row);
    }
    return rows;
  }

  // Reports nothing itself. A caller notes the log size beforehand and looks at errorLines
  // afterwards to learn whether the text was accepted.
  void load(const std::string& text) {
    writeFile(dir_ / "model.dat", text + "switch\n  end\n");  // ends as a saved project ends
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  }
};

// Elements go out in store order, and within one element the base goes first, giving kinds 3, 1,
// 2, 4. A is the store's second polygon but the core's number 1, because "AREL" gets no number.
TEST_F(AquiferPolyTest, PushGivesEachPolygonItsCoreNumberAndTheDataInKindOrder) {
  startCore();
  global(1, 0);
  global(2, -20);
  add(square(500, 500, 10), "AREL");  // the core numbers the others without it
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(20, 20, 10), "B");
  PolyAquifer_c* onA = inhomogeneity(a, 1, {50, 50});
  onA->m_porositySet = onA->m_conductivitySet = onA->m_baseSet = onA->m_thicknessSet = 1;
  onA->m_conductivity = 25;
  onA->m_thickness = 8;
  onA->m_base = -1;
  onA->m_porosity = 0.2;
  PolyAquifer_c* onB = inhomogeneity(b, 2, {25, 25});
  onB->m_conductivitySet = 1;
  onB->m_conductivity = 3;
  PolyAquifer_c* picked = inhomogeneity(b, 1, {24, 24});
  picked->m_thicknessSet = 1;
  picked->m_thickness = 5;
  // Were it not picked, it would add the row "2 L1 B2 5 (24 24)". Its absence below shows that a
  // push passes over an element the pick list holds.
  picked->AEMObject_c::AddToPickList();  // its dialog is open

  values_.SetChanged(8);
  EXPECT_TRUE(store_.PutAquifers());
  EXPECT_EQ(coreData(), (std::vector<std::string>{"3 L1 B1 -1 (50 50)", "1 L1 B1 25 (50 50)",
                                                  "2 L1 B1 8 (50 50)", "4 L1 B1 0.2 (50 50)",
                                                  "1 L2 B2 3 (25 25)"}));
  // A push settles both marks, the element's own and the store-wide flag 8.
  EXPECT_EQ(onA->IsModified(), 0);
  EXPECT_FALSE(values_.IsChanged(8));
  // The core made the doublets itself: neither flag is left for a push.
  EXPECT_FALSE(values_.IsChanged(7));
  EXPECT_EQ(CORElfaqchanged(), 0);
  EXPECT_EQ(CORElfdbchanged(), 0);
  picked->AEMObject_c::RemoveFromPickList();
}

// The element is complete from the start, yet the first call sends nothing because flag 8 is
// clear. MarkModified raises that flag, and the second call delivers the single datum, the
// conductivity.
TEST_F(AquiferPolyTest, PushPolygonsAndAquifersOnlyWithTheAquifersFlag) {
  startCore();
  global(1, 0);
  PolyAquifer_c* aquifer = inhomogeneity(add(square(0, 0, 10), "A"), 1, {5, 5});
  aquifer->m_conductivitySet = 1;
  aquifer->m_conductivity = 2;
  // Adding the polygon and the element may have left flags behind; with both clear, the first call
  // has no reason to push.
  values_.ClearChanged(8);
  values_.ClearChanged(2);
  store_.PushPolygonsAndAquifers();
  EXPECT_EQ(COREaqgetndata(), 0);
  aquifer->MarkModified();
  EXPECT_TRUE(values_.IsChanged(8));
  store_.PushPolygonsAndAquifers();
  EXPECT_EQ(COREaqgetndata(), 1);
}

// The import makes one element per pair of layer and polygon. Four data over (1, A), (1, B) and
// (2, A) become three elements, in the order in which the pairs first appear.
TEST_F(AquiferPolyTest, ImportMergesAPolygonsDataPerLayerAndKeepsNoStaleProperty) {
  startCore();
  add(square(500, 500, 10), "AREL");
  add(square(0, 0, 100), "A");
  add(square(20, 20, 10), "B");
  // Core polygon 1 is "A", 2 is "B"; data of A on layer 1 come apart in the core's order.
  const int a1 = COREaqaddpoly(1, 1), b1 = COREaqaddpoly(1, 2), a2 = COREaqaddpoly(2, 1);
  // The arguments are kind, layer, the number from COREaqaddpoly, value and position. A's two data
  // on layer 1 stand first and last with other pairs between them, so merging neighbours only
  // would not pass.
  COREaqadddata(1, 1, a1, 25, {50, 50});
  COREaqadddata(2, 1, b1, 8, {25, 25});
  COREaqadddata(4, 2, a2, 0.1, {40, 40});
  COREaqadddata(3, 1, a1, -2, {60, 60});
  COREaqsetchanged(1);
  PolyAquifer_c* reused = inhomogeneity(nullptr, 3, {0, 0});
  reused->m_baseSet = reused->m_porositySet = 1;  // must not survive the import
  // With the reused one the store now holds five elements for three pairs in the core, so two have
  // to go.
  for (int i = 0; i < 4; ++i) inhomogeneity(nullptr, 1, {0, 0});
  store_.GetPolyAquifersFromCore();
  // In the first row it is the porosity that proves the clearing: the base flag is set again by
  // the datum -2, while nothing in the core sets a porosity for A on layer 1.
  EXPECT_EQ(storeRows(), (std::vector<std::string>{"A L1 25 - -2 -", "B L1 - 8 - -",
                                                   "A L2 - - - 0.1"}));
  auto* first = static_cast<PolyAquifer_c*>(store_.PolyAquifers()[0]);
  EXPECT_EQ(first, reused);
  EXPECT_EQ(first->GetPosition(), P(60, 60)) << "the position of the last datum";
  EXPECT_EQ(first->IsModified(), 0);
  // Each belongs to its polygon's lists only.
  EXPECT_EQ(store_.PolygonAt(1)->CountOwnedOfKind(kTypeAquiferInhomogeneity), 2);
  // PolygonAt counts from 0 with "AREL" at 0, so here its index equals the core's number: 1 is A,
  // with an element on each of two layers, and 2 is B.
  EXPECT_EQ(store_.PolygonAt(2)->CountOwnedOfKind(kTypeAquiferInhomogeneity), 1);

  // Fewer data: the reused element keeps only what the core has.
  COREaqresetgui();
  const int b = COREaqaddpoly(1, 2);
  COREaqadddata(2, 1, b, 4, {22, 22});
  COREaqsetchanged(1);
  store_.GetPolyAquifersFromCore();
  EXPECT_EQ(storeRows(), (std::vector<std::string>{"B L1 - 4 - -"}));
  // The first element belonged to A before this import and now serves B, so reuse has to take it
  // out of A's lists as well as enter it in B's.
  EXPECT_EQ(store_.PolygonAt(1)->CountOwnedOfKind(kTypeAquiferInhomogeneity), 0);
  EXPECT_EQ(store_.PolygonAt(2)->CountOwnedOfKind(kTypeAquiferInhomogeneity), 1);

  // Without a change in the core nothing is imported.
  COREaqsetchanged(0);
  COREaqresetgui();
  // The mark is lowered again after the reset, so the import has to stop at it. The one element
  // from the import before therefore stays, although the core's data were reset.
  COREaqsetchanged(0);
  store_.GetPolyAquifersFromCore();
  EXPECT_EQ(store_.GetNumPolyAquifers(), 1);
}

// B is the core's polygon 2 but the store's third. Were the number taken as a place in the store
// counted from 1, the element would come back on A.
TEST_F(AquiferPolyTest, AnArelPolygonFirstLeavesEachInhomogeneityOnItsPolygon) {
  startCore();
  global(1, 0);
  add(square(500, 500, 10), "AREL");
  add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(20, 20, 10), "B");
  values_.SetChanged(2);
  store_.PushPolygonsToCore();
  PolyAquifer_c* aquifer = inhomogeneity(b, 1, {25, 25});
  aquifer->m_conductivitySet = 1;
  aquifer->m_conductivity = 7;
  values_.SetChanged(8);
  store_.PutAquifers();
  // Raised by hand so that the import runs straight after the push and reads back what was just
  // sent.
  COREaqsetchanged(1);
  store_.GetPolyAquifersFromCore();
  EXPECT_EQ(storeRows(), (std::vector<std::string>{"B L1 7 - - -"}));
  EXPECT_EQ(b->CountOwnedOfKind(kTypeAquiferInhomogeneity), 1);
  // The core's own view: the point lies in B and takes B's conductivity.
  double k = 0, H = 0, base = 0, por = 0;
  // The point (25, 25) lies in A as well, and the layer's own conductivity is 10, so 7 can come
  // only from B's element.
  COREaqproperties(1, {25, 25}, k, H, base, por);
  EXPECT_DOUBLE_EQ(k, 7);
}

// For layer 1 the text is the window line, the given block and the aquifer block; for layer 2 it
// is the aquifer block alone.
TEST_F(AquiferPolyTest, GlobalBlocksWithTheWindowGivenAndDensityOnlyForLayerOne) {
  startCore();
  ASSERT_EQ(store_.GetNumInfAquifers(), 1) << "made at start-up";
  // With the core's values, so that pushing it is never refused.
  InfAquifer_c* first = store_.GetInfAquifer(1);
  ASSERT_EQ(first, store_.InfAquifers()[0]);
  EXPECT_EQ(first->m_conductivity, 1.0);
  EXPECT_EQ(first->m_thickness, 10.0);
  EXPECT_EQ(first->m_initialised, 0);
  // Taken before the push, so that only lines logged from here on count as its errors.
  const std::size_t logged = console_.Log().size();
  values_.SetChanged(8);
  EXPECT_TRUE(store_.PutAquifers());
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  global(1, 0);
  global(2, -20, 5, 10, 0.25);
  COREaqputlayer(1, 0, 10, 10, 0.3, 1);
  COREaqputlayer(2, -20, 5, 10, 0.25, 1);
  // The two numbers come back in the "uniflow 0.5 30" line. Both are exact as floats, so no
  // rounding shows in the text.
  core::GVSETUNIFORM(1, 0.5f, 30.0f);
  const std::string window = written([](std::FILE* f) { CanvasCoordinates().WriteWindow(f); });
  // The expected text below starts with this string. Were it empty, a missing window line would go
  // unnoticed.
  ASSERT_EQ(window.rfind("window ", 0), 0u);

  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveInfAquifers(f, 1); }),
            window + "given\n  layer 1\n  uniflow 0.5 30\n return\n" +
                "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 10\n"
                "    por 0.3\n  ret\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveInfAquifers(f, 2); }),
            "aquifer\n  layer 2\n  global\n    base -20\n    perm 5\n    thick 10\n"
            "    por 0.25\n  ret\n");

  // Without a global aquifer on layer 1: no window line, no given block.
  store_.InfAquifers().RemoveAt(0);
  // RemoveAt only takes the pointer out of the list. The teardown can no longer reach the aquifer,
  // so it is deleted here.
  delete first;
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveInfAquifers(f, 1); }), "");
}

// An element without properties still gets its polygon line, while a layer without elements gives
// no text at all, not even the "aquifer" line.
TEST_F(AquiferPolyTest, InhomogeneityBlocksPerLayerWithTheDoubletSettings) {
  add(square(500, 500, 10), "AREL");
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(20, 20, 10), "B");
  PolyAquifer_c* onlyK = inhomogeneity(a, 1, {50, 50});
  onlyK->m_conductivitySet = 1;
  onlyK->m_conductivity = 0.000125;
  PolyAquifer_c* empty = inhomogeneity(b, 1, {25, 25});  // no property: nothing under B
  PolyAquifer_c* all = inhomogeneity(b, 2, {25.5, 25});
  all->m_baseSet = all->m_conductivitySet = all->m_thicknessSet = all->m_porositySet = 1;
  all->m_base = -1;
  all->m_conductivity = 3;
  all->m_thickness = 9;
  all->m_porosity = 0.25;
  const auto block = [&](int layer) {
    return written([&](std::FILE* f) { store_.SavePolyAquifers(f, layer); });
  };
  EXPECT_EQ(block(1),
            "aquifer\n  order 6\n  overspec 4\n  auto on\n  layer 1\n  polygon A\n    perm 50 50 0.000125\n"
            "  polygon B\n  return\n");
  // With the setting off, the order and overspec lines disappear along with "auto on".
  SetPolyAquiferAutoDoublets(false);
  // The lines run base, perm, thick, por, the same order in which a push sends the properties, so
  // loading the text fills the core's table in the push's order.
  EXPECT_EQ(block(2),
            "aquifer\n  auto off\n  layer 2\n  polygon B\n    base 25.5 25 -1\n"
            "    perm 25.5 25 3\n    thick 25.5 25 9\n    por 25.5 25 0.25\n  return\n");
  EXPECT_EQ(block(3), "");

  // The selected ones of the layer only, with the doublet setting: B's selected element of
  // layer 2 stays out of layer 1's block.
  all->ToggleSelected();
  const auto selected = [&](int layer) {
    return written([&](std::FILE* f) { store_.SaveSelectedPolyAquifers(f, layer); });
  };
  EXPECT_EQ(selected(1), "");
  // Now one element of layer 1 is selected. A's element is not, so neither its polygon line nor
  // its perm line appears.
  empty->ToggleSelected();
  EXPECT_EQ(selected(1), "aquifer\n  auto off\n  layer 1\n  polygon B\n  return\n");
  EXPECT_EQ(selected(2),
            "aquifer\n  auto off\n  layer 2\n  polygon B\n    base 25.5 25 -1\n    perm 25.5 25 3\n"
            "    thick 25.5 25 9\n    por 25.5 25 0.25\n  return\n");
  // The count spans the layers: one selected on layer 1 and one on layer 2.
  EXPECT_EQ(store_.CountSelectedPolyAquifers(), 2);
}

// An attached element of another family with its project keyword.
class KeyedElement : public TestPolyElement {
 public:
  // The constructor enters the element in the polygon's attached list and this class does not undo
  // that, so the test has to detach it before the object ends.
  KeyedElement(const char* name, const char* keyword, int layer, int bed, const char* line,
               aem::Polygon_c* polygon)
      : m_keyword(keyword) {
    displayName = name;
    m_layer = layer;
    // The parameter hides the member, hence "this". A 1 puts the element under "top", a 0 under
    // "bottom".
    this->bed = bed;
    printText = line;
    m_polygon = polygon;
    polygon->AddAttached(this);
  }
  const char* GetKeyword() override { return m_keyword; }

 private:
  // Kept as a pointer without a copy, so the text must outlive the element; the string literals
  // used here do.
  const char* m_keyword;
};

// The header keeps the elements of the asked layer and bed, and only selected ones when asked. In
// the first case e2 falls out as a bottom element and e3 because of "AREL". Polygon order does not
// follow the list: {g2, g1} names P2's element first, yet P1 is written first.
TEST_F(AquiferPolyTest, PolygonHeaderOfTheAttachedKinds) {
  Polygon_c* p1 = add(square(0, 0, 10), "P1");
  Polygon_c* arel = add(square(20, 0, 10), "AREL");
  Polygon_c* p2 = add(square(40, 0, 10), "P2");
  KeyedElement e1("Head AT", "head", 1, 1, "    p1 top\n", p1);
  KeyedElement e2("Head AT", "head", 1, 0, "    p1 bottom\n", p1);
  KeyedElement e3("Head AT", "head", 1, 1, "    arel top\n", arel);
  KeyedElement e4("Head AT", "head", 1, 1, "    p2 top\n", p2);
  KeyedElement e5("Leaky AT", "", 2, 0, "    p2 leaky\n", p2);
  KeyedElement g1("Given VA", "given", 1, 1, "    g\n", p1);
  KeyedElement g2("Given Const VA", "given const", 1, 1, "    c\n", p2);
  const auto header = [&](std::vector<AEMObject_c*> list, int layer, int top, int selected) {
    return written([&](std::FILE* f) {
      store_.WritePolygonHeader(f, layer, top, list.data(), static_cast<int>(list.size()),
                                selected);
    });
  };
  struct Case {
    const char* what;
    std::vector<AEMObject_c*> list;
    int layer, top, selected;
    std::string expected;
  };
  const Case cases[] = {
      {"top: no AREL polygon", {&e1, &e2, &e3, &e4}, 1, 1, 0,
       "  layer 1\n  top\n  polygon P1\n  head\n    p1 top\n  polygon P2\n  head\n"
       "    p2 top\n"},
      {"bottom", {&e1, &e2, &e3, &e4}, 1, 0, 0,
       "  layer 1\n  bottom\n  polygon P1\n  head\n    p1 bottom\n"},
      {"leaky: no keyword line", {&e5}, 2, 0, 0,
       "  layer 2\n  lkup off\n  polygon P2\n    p2 leaky\n"},
      {"given and constant as one kind, each with its keyword", {&g2, &g1}, 1, 1, 0,
       "  layer 1\n  top\n  polygon P1\n  given\n    g\n  polygon P2\n  given const\n    c\n"},
      {"no element in the layer", {&e1, &e2}, 2, 1, 0, ""},
      {"selected: none", {&e1, &e4}, 1, 1, 1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(header(c.list, c.layer, c.top, c.selected), c.expected) << c.what;
  // With only e4 selected, e1 drops out and takes P1's polygon and keyword lines with it.
  e4.ToggleSelected();
  EXPECT_EQ(header({&e1, &e4}, 1, 1, 1),
            "  layer 1\n  top\n  polygon P2\n  head\n    p2 top\n");
  // The elements are local objects, while the polygons stay in the store until the teardown.
  // Without this loop the polygons would keep pointers to destroyed elements.
  for (AEMObject_c* e : std::initializer_list<AEMObject_c*>{&e1, &e2, &e3, &e4, &e5, &g1, &g2})
    static_cast<PolygonBase_c*>(static_cast<PolyElement_c*>(e)->GetPolygon())->Detach(e);
}

// The model is saved as text and also pushed, and the rows of both sides are kept. A fresh core
// that loads the text must show the same core rows, and an import from it the same store rows.
TEST_F(AquiferPolyTest, BlocksLoadedThroughSwitchGiveTheSameModel) {
  startCore();
  global(1, 0, 10, 10, 0.3);
  global(2, -30, 4, 20, 0.2);
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(20, 20, 10), "B");
  PolyAquifer_c* onA = inhomogeneity(a, 1, {50, 50});
  onA->m_conductivitySet = onA->m_porositySet = 1;
  onA->m_conductivity = 25;
  onA->m_porosity = 0.35;
  // One third has no finite decimal form, so the text has to round it. The rows show 20.3333, and
  // agreement is checked to that precision.
  PolyAquifer_c* onB = inhomogeneity(b, 2, {1.0 / 3.0 + 20, 25});
  onB->m_thicknessSet = onB->m_baseSet = 1;
  onB->m_thickness = 12.5;
  onB->m_base = -31;
  // The inhomogeneity blocks name their polygons by key, so the polygon block is written before
  // them.
  const std::string text = written([&](std::FILE* f) {
    for (int layer = 1; layer <= 2; ++layer) store_.SaveInfAquifers(f, layer);
    store_.WritePolygonBlock(f);
    for (int layer = 1; layer <= 2; ++layer) store_.SavePolyAquifers(f, layer);
  });
  // Polygons go first, because the core's aquifer data refer to them by number.
  values_.SetChanged(2);
  store_.PushPolygonsToCore();
  values_.SetChanged(8);
  ASSERT_TRUE(store_.PutAquifers());
  const std::vector<std::string> pushed = coreData();
  const std::vector<std::string> rows = storeRows();

  // Ends the first model and sets up an empty one inside the same test. The pointers taken above
  // must not be used from here on; only the copied strings carry over.
  TearDown();
  SetUp();
  startCore();
  const std::size_t logged = console_.Log().size();
  load(text);
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  ASSERT_EQ(COREaqgetnlayers(), 2);
  for (int layer = 1; layer <= 2; ++layer) {
    double base = 0, k = 0, H = 0, por = 0;
    core::LOGICAL set = 0;
    COREaqgetlayer(layer, base, k, H, por, set);
    EXPECT_DOUBLE_EQ(base, layer == 1 ? 0 : -30);
    EXPECT_DOUBLE_EQ(k, layer == 1 ? 10 : 4);
    EXPECT_DOUBLE_EQ(H, layer == 1 ? 10 : 20);
    EXPECT_DOUBLE_EQ(por, layer == 1 ? 0.3 : 0.2);
  }
  // The lines stand in the push's kind order.
  EXPECT_EQ(coreData(), pushed);
  // The polygons have to be in the store before the aquifer import, which attaches each element to
  // one of them.
  store_.ImportPolygonsFromCore();
  COREaqsetchanged(1);
  store_.GetPolyAquifersFromCore();
  EXPECT_EQ(storeRows(), rows);
}

// With argument 0 a check only answers; with 1 it also gives the message when the table is full.
// The elements are unattached and never pushed, so the answers come from counting the store's
// elements.
TEST_F(AquiferPolyTest, LimitsOfTheCoresTables) {
  startCore();
  const int maxPoly = COREaqmaxpoly(), maxData = COREaqmaxdata();
  // The counts below are built for these sizes: 299 elements and one more reach 300, and 700
  // further ones make 1000 with four properties each, which is 4000. Other sizes must stop the
  // test here.
  ASSERT_EQ(maxPoly, 300);
  ASSERT_EQ(maxData, 4000);
  for (int i = 0; i < maxPoly - 1; ++i) inhomogeneity(nullptr, 1, {0, 0});
  EXPECT_EQ(store_.IsAquiferPolygonsFull(1), 0);
  inhomogeneity(nullptr, 1, {0, 0});
  EXPECT_EQ(store_.IsAquiferPolygonsFull(0), 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(store_.IsAquiferPolygonsFull(1), 1);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"The maximum number of aquifer polygons has been reached."});

  // 1000 elements with four properties each, less one: 3999.
  for (int i = 0; i < 700; ++i) inhomogeneity(nullptr, 1, {0, 0});
  for (int i = 0; i < store_.GetNumPolyAquifers(); ++i) {
    auto* a = static_cast<PolyAquifer_c*>(store_.PolyAquifers()[i]);
    a->m_baseSet = a->m_conductivitySet = a->m_thicknessSet = a->m_porositySet = 1;
  }
  static_cast<PolyAquifer_c*>(store_.PolyAquifers()[0])->m_baseSet = 0;
  EXPECT_EQ(store_.IsAquiferDataFull(1), 0);
  static_cast<PolyAquifer_c*>(store_.PolyAquifers()[0])->m_baseSet = 1;
  EXPECT_EQ(store_.IsAquiferDataFull(1), 1);
  EXPECT_EQ(messages().back(), "The maximum number of aquifer properties has been reached.");
}

// Both elements stand at (50, 50), so only the layer tells them apart.
TEST_F(AquiferPolyTest, SelectionFindingAndDeletion) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  PolyAquifer_c* one = inhomogeneity(a, 1, {50, 50});
  PolyAquifer_c* two = inhomogeneity(a, 2, {50, 50});
  PolyAquifer_c* found = nullptr;
  // The point is 2 from the elements, within the reach of 3; the next one is 10 away and misses.
  EXPECT_EQ(store_.FindPolyAquiferAt({52, 50}, 3, 2, found), 1);
  EXPECT_EQ(found, two);
  EXPECT_EQ(store_.FindPolyAquiferAt({60, 50}, 3, 2, found), 0);
  // A miss also resets the pointer, which still held the element found before.
  EXPECT_EQ(found, nullptr);
  // The current layer is 1.
  EXPECT_EQ(store_.TogglePickPolyAquifer({51, 50}, 3), 1);
  EXPECT_EQ(one->IsSelected(), 1);
  EXPECT_EQ(two->IsSelected(), 0);
  two->ToggleSelected();
  EXPECT_EQ(a->CountOwnedOfKind(kTypeAquiferInhomogeneity), 2);
  // Lowered so that the flag seen after the deletion is the deletion's own doing.
  values_.ClearChanged(8);
  store_.DeleteSelectedPolyAquifers();
  EXPECT_EQ(store_.GetNumPolyAquifers(), 0);
  EXPECT_EQ(a->CountOwnedOfKind(kTypeAquiferInhomogeneity), 0);
  EXPECT_TRUE(values_.IsChanged(8));

  // A deleted polygon takes its inhomogeneities with it.
  inhomogeneity(a, 1, {50, 50});
  store_.DeletePolygon(a);
  EXPECT_EQ(store_.GetNumPolyAquifers(), 0);
}

// A doublet lying along an inhomogeneity polygon of its layer is inside when that polygon is
// inside; otherwise its own points decide.
TEST_F(AquiferPolyTest, DoubletsInsideThroughTheInhomogeneityPolygonsTheyLieAlong) {
  Polygon_c* outer = add(square(0, 0, 100), "OUTER");
  Polygon_c* inner = add(square(20, 20, 10), "INNER");
  // It spans x from 90 to 110 while OUTER ends at 100. Its left side is within OUTER, so a doublet
  // there would count as inside by its own points, but the answer is 0.
  Polygon_c* across = add(square(90, 40, 20), "ACROSS");  // half outside OUTER
  inhomogeneity(inner, 1, {25, 25});
  inhomogeneity(across, 1, {95, 50});
  struct Case {
    const char* what;
    P start, end;
    int layer;
    int insideOuter;
  };
  const Case cases[] = {
      {"along INNER, which lies inside", {20, 20}, {30, 20}, 1, 1},
      {"along ACROSS's side inside OUTER: ACROSS is not inside", {90, 45}, {90, 55}, 1, 0},
      {"touching INNER with one end", {30, 25}, {40, 25}, 1, 1},
      {"along INNER on a layer without it: by its own points", {20, 20}, {30, 20}, 2, 1},
      {"off every polygon, outside", {200, 0}, {210, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    Segment_c segment(c.start, c.end);
    EXPECT_EQ(store_.IsDoubletInsidePolygon(outer, segment, c.layer), c.insideOuter) << c.what;
  }
  // The doublet's own test goes through the store.
  auto* doublet = new Doublet_c;
  doublet->m_layer = 1;
  doublet->SetEnds({90, 45}, {90, 55});
  // From here the store holds the doublet, and the fixture's teardown deletes it.
  store_.Doublets().Append(doublet);
  EXPECT_EQ(doublet->IsInsidePolygon(outer), 0);
  EXPECT_EQ(doublet->IsInsideOwner(outer), 0);
}

}  // namespace
