// The store's operations on the variable-strength area elements with the real core: the push of
// the family and its import, the check of aquitard data, removal, selection and drawing, the
// limit checks and the "varel" blocks of the project file read back by the core.
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/arel/arel.h"
#include "core/solver/solver.h"
#include "core/varel/mlgenerate.h"
#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindow.h"
#include "support/canvas_access.h"
#include "support/core_calls.h"
#include "support/grid_scratch.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;

namespace {

constexpr char kWrongDefaults[] =
    "The aquitard defaults for %d VAREL(s) are wrong.\n\nIncorrect varels are shown in red on "
    "their respective aquifer boundaries. Use the layer and edit tools to review.";

std::string wrongDefaults(int n) {
  char text[200];
  std::snprintf(text, sizeof text, kWrongDefaults, n);
  return text;
}

class VarelStoreTest : public VarelTest {
 protected:
  void TearDown() override {
    // Fillers share one object: the lists forget it before the fixture deletes the lists.
    for (Kind kind : kVarelKinds) {
      const ListRef all = store_.All(kind);
      for (int i = 0; i < all.Count(); ++i)
        if (all.slot[i] == &filler_) all.slot[i] = nullptr;
      int kept = 0;
      for (int i = 0; i < all.Count(); ++i)
        if (all.slot[i] != nullptr) all.slot[kept++] = all.slot[i];
      for (int i = kept; i < all.capacity; ++i)
        if (all.slot[i] == &filler_) all.slot[i] = nullptr;
      *all.count = kept;
    }
    VarelTest::TearDown();
  }

  // n objects that count against the store's limits but lie on no polygon.
  void fill(Kind kind, int n) {
    const ListRef all = store_.All(kind);
    for (int i = 0; i < n; ++i) all.Append(&filler_);
  }

  // A ring of n nodes around the centre.
  static std::vector<P> ring(P centre, double radius, int n) {
    std::vector<P> nodes;
    for (int i = 0; i < n; ++i) nodes.push_back(centre + std::polar(radius, 2 * M_PI * i / n));
    return nodes;
  }

  void pushPolygons() {
    values_.SetChanged(2);
    store_.PushPolygonsToCore();
  }
  void pushVarels() {
    values_.SetChanged(4);
    store_.PushVarels();
  }

  // The refusal the limit check shows; empty when it allows, "?" for a refusal without a box.
  std::string refused(TypeId kind, PolygonBase_c* polygon, int adding) {
    app().messages.clear();
    const int answer = store_.CanAddVarel(kind, polygon, adding);
    const std::vector<std::string> shown = messages();
    if (answer != 0) return "";
    return shown.empty() ? "?" : shown.front();
  }

  MLRes_c filler_;
};

}  // namespace

TEST_F(VarelStoreTest, PushLeavesOutPickedElementsAndTheImportRebuildsTheLists) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(200, 0, 100), "B");
  auto* r1 = place<MLRes_c>(a, 1, 1, {10, 10});
  r1->m_resistance = 100;
  r1->m_head = 5;
  r1->m_thickness = 2;
  r1->SetLabel("r1");
  auto* r2 = place<MLRes_c>(a, 1, 1, {20, 20});
  auto* constant = place<MLGiven_c>(b, 1, 1, {250, 50});
  constant->m_strength = 0.5;
  auto* bed = leaky(a, 1, {50, 50});
  bed->m_resistance = 40;
  bed->m_porosity = 0.25;
  auto* picked = place<MLMRes_c>(b, 1, 0, {220, 20});
  store_.AddToPickList(picked);
  pushPolygons();
  // An area element already in the core, and the grid that the generation borrows.
  const std::vector<int> blank(16, ' ');
  COREarresetgui();
  ASSERT_EQ(COREarput(2, 1, 1, 0, {5, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, 0.0, 5.0, 100.0,
                      0.0, 0.0, 3.0, 0.0, 0.0, blank.data()),
            1);
  const std::vector<float> grid = scratchGrid();
  core::mlInvalidateGeneration();
  pushVarels();
  EXPECT_EQ(COREmlcountres(), 2);
  EXPECT_EQ(COREmlcountleaky(), 1);
  EXPECT_EQ(COREmlcountconst(), 1);
  EXPECT_EQ(COREmlcountgiven(), 0);
  EXPECT_EQ(COREmlcountmres(), 0) << "the picked element stays out of the core";
  EXPECT_TRUE(core::mlGenerationValid()) << "the elements are generated";
  EXPECT_EQ(gridNow(grid.size()), grid) << "the borrowed grid is read back";
  EXPECT_EQ(COREargetnres(), 0) << "the area elements follow";
  EXPECT_FALSE(values_.IsChanged(4));
  EXPECT_EQ(CORElfmlchanged(), 0);
  for (ML_c* e : std::initializer_list<ML_c*>{r1, r2, constant, bed})
    EXPECT_EQ(e->IsModified(), 0) << e->GetDisplayName();
  EXPECT_EQ(picked->IsModified(), 1);

  // Nothing to push without the family's flag.
  core::SOLVCOM.COINDIST = 5.0;  // a solver reset sets -1
  store_.PushVarels();
  EXPECT_EQ(core::SOLVCOM.COINDIST, 5.0);

  // The import reuses the objects in order, empties the selected lists and destroys the
  // surplus (the multi-resistance element the core never had).
  r1->ToggleSelected();
  store_.Selected(Kind::kResistanceVA).Append(r1);
  COREmlsetchanged(1);
  store_.ImportVarels();
  EXPECT_EQ(store_.All(Kind::kMResistanceVA).Count(), 0);
  EXPECT_EQ(store_.All(Kind::kMResistanceVA).slot[0], nullptr);
  EXPECT_EQ(store_.Selected(Kind::kResistanceVA).Count(), 0);
  EXPECT_EQ(r1->IsSelected(), 0);
  EXPECT_EQ(store_.NextAreaElementNumber(), 4);
  ASSERT_EQ(store_.All(Kind::kResistanceVA).Count(), 2);
  auto* back = dynamic_cast<MLRes_c*>(store_.All(Kind::kResistanceVA)[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPolygon(), a);
  EXPECT_EQ(back->m_position, P(10, 10));
  EXPECT_EQ(std::vector<double>({back->m_resistance, back->m_head, back->m_thickness}),
            std::vector<double>({100, 5, 2}));
  EXPECT_STREQ(back->LabelText(), "[r1]");
  auto* given = dynamic_cast<MLGiven_c*>(store_.All(Kind::kGivenVA)[0]);
  ASSERT_NE(given, nullptr);
  EXPECT_STREQ(given->GetDisplayName(), "Given Const VA");
  EXPECT_EQ(given->GetPolygon(), b);
  EXPECT_EQ(given->m_strength, 0.5);
  auto* l = dynamic_cast<MLLeaky_c*>(store_.All(Kind::kLeakyVA)[0]);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetLayer(), 1);
  EXPECT_EQ(l->m_porosity, 0.25);
  EXPECT_EQ(b->AttachedCount(), 1) << "the destroyed element left its polygon";

  // Without a change reported by the core nothing is read (the frame resets the flags).
  COREmlsetchanged(0);
  ASSERT_EQ(CORElfbnchanged() + CORElfatchanged(), 0);
  resetCoreCalls();
  store_.ImportVarels();
  EXPECT_EQ(coreCalls("COREmlgetreselement"), 0);
}

TEST_F(VarelStoreTest, AnElementWithoutItsAquitardDataIsPickedAndPushedOnceTheyAreThere) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  auto* res = place<MLRes_c>(a, 1, 1, {10, 10});
  res->SetUseAquitardData(1);
  auto* bed = leaky(a, 2, {20, 20});
  bed->SetUseAquitardData(1);
  auto* plain = place<MLRes_c>(a, 1, 1, {30, 30});
  auto* given = place<MLGiven_c>(a, 1, 1, {40, 40});
  pushPolygons();

  EXPECT_EQ(store_.CheckVarelAquitardDefaults(0), 2);
  EXPECT_TRUE(messages().empty()) << "no box without asking";
  EXPECT_EQ(store_.CheckVarelAquitardDefaults(1), 2);
  EXPECT_EQ(messages(), std::vector<std::string>{wrongDefaults(2)});
  EXPECT_TRUE(store_.IsInPickList(res));
  EXPECT_TRUE(store_.IsInPickList(bed));
  EXPECT_FALSE(store_.IsInPickList(plain));
  EXPECT_FALSE(store_.IsInPickList(given));
  EXPECT_EQ(res->StateColour(9), 12) << "drawn in the pick colour";
  pushVarels();
  EXPECT_EQ(COREmlcountres(), 1);
  EXPECT_EQ(COREmlcountleaky(), 0);

  // An element whose dialog is open stays picked although its data are right.
  aquitard(a, "Resistance AT", 1, 1);
  aquitard(a, "Head AT", 1, 1);
  plain->AddToPickList();
  plain->m_dialogOpen = 1;
  EXPECT_EQ(store_.CheckVarelAquitardDefaults(1), 1);
  EXPECT_FALSE(store_.IsInPickList(res));
  EXPECT_TRUE(store_.IsInPickList(bed));
  EXPECT_TRUE(store_.IsInPickList(plain));
  plain->m_dialogOpen = 0;
  aquitard(a, "Leaky AT", 2, 0);
  EXPECT_EQ(store_.CheckVarelAquitardDefaults(1), 0);
  EXPECT_FALSE(store_.IsInPickList(bed));
  EXPECT_FALSE(store_.IsInPickList(plain));
  EXPECT_EQ(messages().size(), 2u);
  res->MarkModified();
  store_.PushVarels();
  EXPECT_EQ(COREmlcountres(), 2);
  EXPECT_EQ(COREmlcountleaky(), 1);
}

TEST_F(VarelStoreTest, RemovalDeletionAndSelectionKeepTheListsInStep) {
  Polygon_c* a = add(square(0, 0, 100), "A");
  auto* r1 = place<MLRes_c>(a, 1, 1, {10, 10});
  auto* r2 = place<MLRes_c>(a, 1, 1, {20, 20});
  auto* r3 = place<MLRes_c>(a, 1, 1, {30, 30});
  auto* bed = leaky(a, 1, {40, 40});
  auto* given = place<MLGiven_c>(a, 1, 1, {50, 50});
  auto* hidden = place<MLGiven_c>(a, 2, 1, {60, 60});
  store_.BuildVisibleLists();
  EXPECT_EQ(store_.IsGivenVarel(given), 1);
  EXPECT_EQ(store_.IsGivenVarel(r1), 0);

  // The first visible element near the point toggles; the next call takes it back.
  EXPECT_EQ(store_.ToggleVarelAt(Kind::kResistanceVA, {21, 21}, 2.0), 1);
  EXPECT_EQ(r2->IsSelected(), 1);
  EXPECT_TRUE(store_.Selected(Kind::kResistanceVA).Contains(r2));
  EXPECT_EQ(store_.ToggleVarelAt(Kind::kResistanceVA, {21, 21}, 2.0), 1);
  EXPECT_EQ(r2->IsSelected(), 0);
  EXPECT_EQ(store_.Selected(Kind::kResistanceVA).Count(), 0);
  EXPECT_EQ(store_.ToggleVarelAt(Kind::kResistanceVA, {25, 25}, 2.0), 0);
  EXPECT_EQ(store_.ToggleVarelAt(Kind::kGivenVA, {60, 60}, 2.0), 0) << "not on this layer";

  // Removal takes the element out of every list, later entries moving down; it lives on.
  store_.ToggleVarelAt(Kind::kResistanceVA, {20, 20}, 1.0);
  store_.RemoveVarel(r2);
  const ListRef all = store_.All(Kind::kResistanceVA);
  EXPECT_EQ(all.Count(), 2);
  EXPECT_EQ(all[0], r1);
  EXPECT_EQ(all[1], r3);
  EXPECT_EQ(all.slot[2], nullptr);
  EXPECT_FALSE(store_.Visible(Kind::kResistanceVA).Contains(r2));
  EXPECT_EQ(store_.Selected(Kind::kResistanceVA).Count(), 0);
  EXPECT_EQ(r2->GetPolygon(), a);
  delete r2;

  // Deleting the selected ones of every kind, through the store's element deletion too.
  for (auto [kind, e] : {std::pair{Kind::kResistanceVA, static_cast<ML_c*>(r3)},
                         std::pair{Kind::kLeakyVA, static_cast<ML_c*>(bed)},
                         std::pair{Kind::kGivenVA, static_cast<ML_c*>(hidden)}}) {
    e->ToggleSelected();
    store_.Selected(kind).Append(e);
  }
  values_.ClearChanged(4);
  store_.DeleteSelectedVarels();
  EXPECT_EQ(store_.All(Kind::kResistanceVA).Count(), 1);
  EXPECT_EQ(store_.All(Kind::kLeakyVA).Count(), 0);
  EXPECT_EQ(store_.All(Kind::kGivenVA).Count(), 1);
  for (Kind kind : kVarelKinds) EXPECT_EQ(store_.Selected(kind).Count(), 0);
  EXPECT_EQ(a->AttachedCount(), 2);
  EXPECT_TRUE(values_.IsChanged(4)) << "the core loses them at the next push";
  EXPECT_EQ(store_.DeleteElement(given), 1);
  EXPECT_EQ(store_.All(Kind::kGivenVA).Count(), 0);
  EXPECT_EQ(a->AttachedCount(), 1);
}

TEST_F(VarelStoreTest, KindsAreDrawnInTheirColoursOnTheBackground) {
  // Each element records the pen colour it is drawn with.
  struct Recorder : TestPolyElement {
    void Draw() override { seen->push_back(Layers::penColour(*app().graphics)); }
    std::vector<int>* seen = nullptr;
  };
  GraphicsWindow g;
  app().graphics = &g;
  std::vector<int> seen;
  Recorder elements[5];
  const char* names[] = {"Resistance VA", "M-Resistance VA", "Leaky VA", "Given VA",
                         "Phreatic VA"};
  for (int i = 0; i < 5; ++i) {
    elements[i].displayName = names[i];
    elements[i].seen = &seen;
    store_.Visible(ArrayContainer_c::KindOfType(elements[i].GetTypeId())).Append(&elements[i]);
  }
  // Background palette entry and the colours in the order above: on a background other than
  // the grey (17) and the white (6) ones only the given kind sets its colour.
  const struct {
    int background;
    std::vector<int> colours;
  } cases[] = {{3, {1, 1, 3, 10, 0}}, {1, {18, 18, 20, 10, 9}}, {0, {6, 6, 6, 10, 10}}};
  for (const auto& c : cases) {
    g.SetBackground(c.background);
    seen.clear();
    store_.DrawVarels();
    EXPECT_EQ(seen, c.colours) << "background " << g.GetBackgroundColorCode();
  }
  // The selected lists, every kind.
  for (int i = 0; i < 5; ++i)
    store_.Selected(ArrayContainer_c::KindOfType(elements[i].GetTypeId())).Append(&elements[i]);
  seen.clear();
  store_.DrawSelectedVarels();
  EXPECT_EQ(seen.size(), 5u);
  for (Kind kind : kVarelKinds) {
    store_.Visible(kind).Clear();
    store_.Selected(kind).Clear();
  }
  app().graphics = nullptr;
}

TEST_F(VarelStoreTest, ObjectLimitsOfTheStoreAndOfTheCore) {
  Polygon_c* p = add(square(0, 0, 100), "P");
  fill(Kind::kPhreaticVA, 4001);
  EXPECT_EQ(refused(kTypeResistanceVA, p, 1), "The maximum number of varels is 4001.");
  EXPECT_EQ(refused(kTypeGivenVA, p, 1), "The maximum number of varels is 4001.");
  EXPECT_EQ(store_.CanAddGivenVarel(nullptr, 0), 1);
  store_.All(Kind::kPhreaticVA).Clear();

  // The core holds 2000 VARELs besides its area elements and constant given elements.
  fill(Kind::kResistanceVA, 2000);
  EXPECT_EQ(refused(kTypeLeakyVA, p, 1), "The maximum number of varels is 2000.");
  EXPECT_EQ(refused(kTypeLeakyVA, nullptr, 0), "");
  store_.All(Kind::kResistanceVA).Clear();
  fill(Kind::kResistanceVA, 1999);
  place<MLGiven_c>(add(square(200, 0, 10), "C"), 1, 1, {205, 5});
  place<MLRes_c>(add(square(300, 0, 10), "AREL"), 1, 1, {305, 5});
  EXPECT_EQ(refused(kTypeResistanceVA, p, 1), "") << "the 2000th besides them";
  place<MLRes_c>(p, 1, 1, {50, 50});
  EXPECT_EQ(refused(kTypeResistanceVA, p, 1), "The maximum number of varels is 2000.");
}

TEST_F(VarelStoreTest, ContourAndSideLimits) {
  // 300 contours: a polygon with no element on the boundary yet opens one more.
  std::vector<Polygon_c*> full;
  for (int i = 0; i < 300; ++i) {
    full.push_back(add(square(20.0 * i, 0, 10), "K"));
    place<MLRes_c>(full.back(), 1, 1, {20.0 * i + 5, 5});
  }
  Polygon_c* fresh = add(square(0, 100, 10), "FRESH");
  EXPECT_EQ(refused(kTypeResistanceVA, fresh, 1),
            "The maximum number of polygons that can be associated with varels is 300.");
  EXPECT_EQ(refused(kTypeResistanceVA, full[7], 1), "") << "its contour exists";
  EXPECT_EQ(refused(kTypeGivenVA, fresh, 1), "The maximum number of given varels is 300.");
  app().messages.clear();
  EXPECT_EQ(store_.CanAddGivenVarel(nullptr, 1), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"The maximum number given varel polygons is 300."});
  EXPECT_EQ(refused(kTypeResistanceVA, nullptr, 0), "") << "the model as it stands";

  // A leaky element's contour is its separating bed: bed 1 is the top of layer 2.
  values_.PutILayer(2);
  values_.PutBoundary(2);
  ASSERT_EQ(values_.SBed(), 1);
  leaky(full[3], 1, {65, 5});
  leaky(full[4], 2, {85, 5});
  EXPECT_EQ(refused(kTypeLeakyVA, full[3], 1), "");
  EXPECT_EQ(refused(kTypeLeakyVA, full[4], 1),
            "The maximum number of polygons that can be associated with varels is 300.");
}

TEST_F(VarelStoreTest, SidesOfTheContoursAndOfTheElements) {
  // 45 contours of 100 sides: a new one of 100 sides is too many, an element on one is not.
  std::vector<Polygon_c*> rings;
  for (int i = 0; i < 45; ++i) {
    rings.push_back(add(ring({300.0 * i, 0}, 100, 100), "R"));
    place<MLRes_c>(rings.back(), 1, 1, {300.0 * i, 0});
  }
  Polygon_c* fresh = add(ring({0, 500}, 100, 100), "FRESH");
  EXPECT_EQ(refused(kTypeResistanceVA, fresh, 1),
            "The maximum total number of varel polygon sides is 4500.");
  EXPECT_EQ(refused(kTypeResistanceVA, rings[2], 1), "");

  // 450 elements on one polygon of 100 sides: one more is too many element sides.
  for (int i = 0; i < 405; ++i) place<MLRes_c>(rings[0], 1, 1, {1.0 + 0.1 * i, 0});
  EXPECT_EQ(refused(kTypeResistanceVA, rings[0], 1), "The maximum number of varel sides is 45000.");
  EXPECT_EQ(refused(kTypeResistanceVA, nullptr, 0), "");
}

TEST_F(VarelStoreTest, AreaElementLimit) {
  Polygon_c* holders[] = {add(square(0, 0, 10), "AREL"), add(square(20, 0, 10), "AREL")};
  Polygon_c* free = add(square(40, 0, 10), "AREL");
  for (int i = 0; i < 2999; ++i) place<MLRes_c>(holders[i % 2], 1, 1, {5.0 + 20 * (i % 2), 5});
  EXPECT_EQ(store_.CountArels(), 2999);
  EXPECT_EQ(refused(kTypeGivenVA, free, 1), "") << "the 3000th";
  place<MLRes_c>(holders[0], 1, 1, {5, 5});
  EXPECT_EQ(refused(kTypeGivenVA, free, 1), "The maximum number of ARELs is 3000");
  EXPECT_EQ(refused(kTypeLeakyVA, nullptr, 0), "");
  place<MLRes_c>(holders[1], 1, 1, {25, 5});
  EXPECT_EQ(refused(kTypeLeakyVA, nullptr, 0), "The maximum number of ARELs is 3000");
}

TEST_F(VarelStoreTest, BlocksOfTheProjectFileAreReadBackByTheCore) {
  startCore();
  Polygon_c* a = add(square(0, 0, 100), "A");
  Polygon_c* b = add(square(200, 0, 100), "B");
  // On the top of layer 1 a constant given element on A and two given ones on B: one block.
  auto* constant = place<MLGiven_c>(a, 1, 1, {50, 50});
  constant->m_strength = 0.5;
  constant->SetLabel("c");
  place<MLGiven_c>(b, 1, 1, {210, 10})->m_strength = 0.25;
  place<MLGiven_c>(b, 1, 1, {220, 20})->m_strength = 0.75;
  auto* res = place<MLRes_c>(a, 1, 0, {30, 30});
  res->m_resistance = 100;
  res->m_head = 5;
  res->m_thickness = 2;
  auto* bed = leaky(a, 1, {40, 40});
  bed->m_resistance = 40;
  bed->m_porosity = 0.25;
  place<MLPhreaticStorage_c>(a, 1, 1, {60, 60});
  place<MLGiven_c>(add(square(400, 0, 10), "AREL"), 1, 1, {405, 5});  // an area element

  const auto block = [&](TypeId kind, int layer, bool top, bool selected = false) {
    return written([&](std::FILE* f) {
      if (selected) store_.SaveSelectedVarels(kind, f, layer, top);
      else store_.SaveVarels(kind, f, layer, top);
    });
  };
  EXPECT_EQ(block(kTypeGivenVA, 1, true),
            "varel\n  layer 1\n  top\n  polygon A\n  given const\n   50 50 0.5 [c]\n"
            "  polygon B\n  given\n   210 10 0.25 \n   220 20 0.75 \n  return\n");
  EXPECT_EQ(block(kTypeLeakyVA, 1, false),
            "varel\n  layer 1\n  lkup off\n  polygon A\n  leaky\n  40 40 40 0.25 \n  return\n");
  EXPECT_EQ(block(kTypeResistanceVA, 1, false),
            "varel\n  layer 1\n  bottom\n  polygon A\n  resistance\n  30 30 100 5 2 \n"
            "  return\n");
  for (const auto& [kind, layer, top] : {std::tuple{kTypeGivenVA, 1, false},
                                         std::tuple{kTypeResistanceVA, 1, true},
                                         std::tuple{kTypeLeakyVA, 2, false},
                                         std::tuple{kTypePhreaticVA, 1, true}})
    EXPECT_EQ(block(kind, layer, top), "")
        << FindElementClass(kind)->name << " " << layer << " " << top;
  EXPECT_EQ(block(kTypeResistanceVA, 1, false, true), "") << "nothing selected";
  res->ToggleSelected();
  EXPECT_EQ(block(kTypeResistanceVA, 1, false, true), block(kTypeResistanceVA, 1, false));
  EXPECT_EQ(block(kTypeGivenVA, 1, true, true), "");
  std::FILE* scratch = std::tmpfile();
  EXPECT_EQ(store_.SaveVarels(kTypeGivenVA, scratch, 1, true), 3);
  std::fclose(scratch);

  // The core reads the blocks back as the same elements.
  std::string text;
  for (const auto& [kind, top] : {std::pair{kTypeResistanceVA, false},
                                  std::pair{kTypeLeakyVA, false}, std::pair{kTypeGivenVA, true}})
    text += block(kind, 1, top);
  pushPolygons();
  values_.ClearChanged(4);
  std::FILE* file = std::fopen("varels.dat", "w");
  std::fputs(("aqui\nlaye 2\nretu\n" + text + "switch\n  end\n").c_str(), file);
  std::fclose(file);
  const std::size_t logged = console_.Log().size();
  console_.LoadFileIntoORVIK("varels.dat");
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  EXPECT_EQ(COREmlcountres(), 1);
  EXPECT_EQ(COREmlcountleaky(), 1);
  EXPECT_EQ(COREmlcountgiven(), 2);
  EXPECT_EQ(COREmlcountconst(), 1);
  MLRes_c back;
  back.ImportVarel(1);
  EXPECT_EQ(back.GetPolygon(), a);
  EXPECT_EQ(back.m_position, P(30, 30));
  EXPECT_EQ(std::vector<double>({back.m_resistance, back.m_head, back.m_thickness}),
            std::vector<double>({100, 5, 2}));
  EXPECT_EQ(back.m_boundary, 0);
  back.AttachToPolygon(nullptr);
}
