// Variable-strength area elements with the real core: what each kind answers, the constant
// given element, visibility, the element lines of the project file, the push into the core and
// the read-back, and the check of the aquitard data an element takes its values from.
#include <cstdio>
#include <string>
#include <vector>

#include "gui/app/AppContext.h"
#include "tests/gui/varel/varel_fixture.h"

using namespace aem;

namespace {

// Square A at the origin and square B inside it, on the same side lengths throughout.
class VarelElementTest : public VarelTest {
 protected:
  // VarelTest sets up the store first; then A covers x 0 to 100 and B x 200 to 250, so the two
  // never overlap and a point such as (210, 10) lies in B alone.
  void SetUp() override {
    VarelTest::SetUp();
    a_ = add(square(0, 0, 100), "A");
    b_ = add(square(200, 0, 50), "B");
  }
  // Print writes to a FILE, so the text is captured through written and can be compared character
  // by character.
  static std::string printed(AEMObject_c* e) {
    return written([e](std::FILE* f) { e->Print(f); });
  }
  Polygon_c* a_ = nullptr;
  Polygon_c* b_ = nullptr;
};

}  // namespace

TEST_F(VarelElementTest, EachKindAnswersItsIdentity) {
  // One row holds the expected answers of one kind. The given element has no row because its name,
  // type, keyword and core kind depend on what else lies on its polygon; the next test covers it.
  struct Row {
    ML_c* e;
    const char* name;
    int type, coreKind, constant, bed, boundary;
    const char* keyword;
  };
  // The third argument is the side of the layer, 1 for the top and 0 for the bottom. Boundaries
  // count downwards, the top of layer n being n and its bottom n + 1, so this element at the
  // bottom of layer 3 answers boundary 4 and the next one, at the top of layer 3, answers 3.
  auto* res = place<MLRes_c>(a_, 3, 0, {10, 10});
  auto* mres = place<MLMRes_c>(a_, 3, 1, {20, 10});
  // Placed with side 0 on layer 2, yet boundary 2 is expected rather than 3: a phreatic element
  // answers with the top of its layer whatever side it was given.
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 2, 0, {30, 10});
  // Bed 2 lies below layer 2, hence boundary 3 in the table.
  auto* bed = leaky(a_, 2, {40, 10});
  const Row rows[] = {
      {res, "Resistance VA", 13, 2, 2, 0, 4, "resistance"},
      {bed, "Leaky VA", 14, 4, 1, 0, 3, "leaky"},
      {mres, "M-Resistance VA", 17, 3, 2, 1, 3, "mres"},
      {phreatic, "Phreatic VA", 18, 0, 2, 1, 2, "pstore"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(r.e->GetDisplayName(), r.name);
    EXPECT_EQ(r.e->GetTypeId(), r.type);
    EXPECT_EQ(r.e->GetCoreKind(), r.coreKind);
    EXPECT_EQ(r.e->FamilyConstant(), r.constant);
    EXPECT_EQ(r.e->GetSeparatingBed(), r.bed);
    EXPECT_EQ(r.e->GetBoundary(), r.boundary);
    EXPECT_STREQ(r.e->GetKeyword(), r.keyword);
    EXPECT_STREQ(r.e->GetFamilyName(), "ML");
    EXPECT_EQ(r.e->GetFamilyCode(), 4);
  }
  // A new leaky element lies in bed 1; its layer follows the bed it is given.
  MLLeaky_c fresh;
  EXPECT_EQ(fresh.GetLayer(), 1);
  // The mark is cleared by hand so that the two SetLayer calls can be told apart: setting the
  // layer it already has must not mark the element as modified, a real change must.
  fresh.m_modified = 0;
  fresh.SetLayer(1);
  EXPECT_EQ(fresh.IsModified(), 0);
  fresh.SetLayer(4);
  EXPECT_EQ(fresh.GetLayer(), 4);
  EXPECT_EQ(fresh.IsModified(), 1);
  EXPECT_STREQ(fresh.BoundaryText(0), "lkup off");
  // This is the default of the class itself; an element added with the "+VA" tool starts with a
  // thickness of 5 instead.
  EXPECT_EQ(MLRes_c().m_thickness, 10.0);
}

TEST_F(VarelElementTest, AGivenElementIsConstantWhileItIsAloneOnItsPolygonAndBoundary) {
  auto* first = place<MLGiven_c>(a_, 1, 1, {10, 10});
  // Joins the four answers that change together into one string, so an element that switched only
  // some of them would fail the comparison.
  const auto constant = [](MLGiven_c* e) {
    return std::string(e->GetDisplayName()) + " " + std::to_string(e->GetTypeId()) + " " +
           e->GetKeyword() + " " + std::to_string(e->GetCoreKind());
  };
  // Core kind -1 goes with the constant form; the normal given element has core kind 1.
  EXPECT_EQ(constant(first), "Given Const VA 16 given const -1");
  // Another boundary, another layer or another polygon leave it constant.
  auto* bottom = place<MLGiven_c>(a_, 1, 0, {20, 10});
  auto* layer2 = place<MLGiven_c>(a_, 2, 1, {30, 10});
  auto* elsewhere = place<MLGiven_c>(b_, 1, 1, {210, 10});
  EXPECT_EQ(constant(first), "Given Const VA 16 given const -1");
  EXPECT_EQ(constant(bottom), "Given Const VA 16 given const -1");
  // The second element shares polygon, layer and side with the first, so both lose the constant
  // form, including the one that was there before and was not touched.
  auto* second = place<MLGiven_c>(a_, 1, 1, {40, 10});
  EXPECT_EQ(constant(first), "Given VA 15 given 1");
  EXPECT_EQ(constant(second), "Given VA 15 given 1");
  // The store's list holds plain pointers, so the element is taken out before it is deleted.
  // Nothing is called on first in between: its return to the constant form comes from the other
  // element's disappearance alone.
  store_.All(Kind::kGivenVA).Remove(second);
  delete second;
  EXPECT_EQ(constant(first), "Given Const VA 16 given const -1");
  // Alone on a four-node "AREL" polygon it stays a normal given element.
  Polygon_c* arel = add(square(500, 0, 10), "AREL");
  auto* area = place<MLGiven_c>(arel, 1, 1, {505, 5});
  EXPECT_EQ(constant(area), "Given VA 15 given 1");
  EXPECT_EQ(area->IsArel(), 1);
  EXPECT_EQ(first->IsArel(), 0);
  (void)layer2;
  (void)elsewhere;
}

TEST_F(VarelElementTest, VisibleOnTheirLayerBoundaryOrBedAndInTheStoreLists) {
  auto* res = place<MLRes_c>(a_, 2, 0, {10, 10});
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 2, 1, {20, 10});
  auto* bed2 = leaky(a_, 2, {30, 10});
  // A current layer and side, followed by whether each of the three elements should be visible
  // there.
  struct Case {
    int layer, top;
    bool res, phreatic, leaky;
  } cases[] = {
      {2, 0, true, true, true},    // bottom of layer 2: bed 2
      {2, 1, false, true, false},  // top of layer 2: bed 1
      {3, 1, false, false, true},  // top of layer 3: bed 2
      {1, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layer) + (c.top != 0 ? " top" : " bottom"));
    // The resistance element shows on its own side only, while the phreatic one, placed on the top
    // of layer 2, shows for both sides of that layer.
    EXPECT_EQ(res->IsVisible(c.layer, c.top), c.res ? 1 : 0);
    EXPECT_EQ(phreatic->IsVisible(c.layer, c.top), c.phreatic ? 1 : 0);
    EXPECT_EQ(bed2->IsVisible(c.layer, c.top), c.leaky ? 1 : 0);
    // The lists are built from the current layer and boundary, so both are set before the rebuild.
    // The bottom of layer 2 and the top of layer 3 both give boundary 3, which is why bed 2 is
    // visible in both cases.
    values_.PutILayer(c.layer);
    values_.PutBoundary(c.top != 0 ? c.layer : c.layer + 1);
    store_.BuildVisibleLists();
    EXPECT_EQ(store_.Visible(Kind::kLeakyVA).Count(), c.leaky ? 1 : 0);
    EXPECT_EQ(store_.Visible(Kind::kResistanceVA).Count(), c.res ? 1 : 0);
  }
}

TEST_F(VarelElementTest, ElementLinesOfEachKindWithAndWithoutAquitardData) {
  // The values are picked for their printed form: a fraction and a negative coordinate here, a
  // tiny resistance and a long coordinate further down, and a label whose space must become an
  // underscore.
  auto* given = place<MLGiven_c>(a_, 1, 1, {10.5, -2});
  given->m_strength = 0.001;
  given->SetLabel("well field");
  auto* res = place<MLRes_c>(a_, 1, 1, {1, 2});
  res->m_resistance = 250;
  res->m_head = 12.5;
  res->m_thickness = 3;
  auto* bed = leaky(a_, 1, {3, 4});
  bed->m_resistance = 1e-7;
  bed->m_porosity = 0.3;
  auto* mres = place<MLMRes_c>(a_, 1, 0, {123456.789, 0.25});
  mres->m_thickness = 2;
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 1, 1, {5, 6});
  phreatic->m_storage = 0.2;
  // The texts are compared exactly, so the leading blanks count (three for given and phreatic, two
  // for the others), as does the blank that ends a line without a label.
  EXPECT_EQ(printed(given), "   10.5 -2 0.001 [well_field]\n");
  EXPECT_EQ(printed(res), "  1 2 250 12.5 3 \n");
  EXPECT_EQ(printed(bed), "  3 4 1e-07 0.3 \n");
  // Only the position and the thickness are written for this kind, even though the aquitard flag
  // was never set.
  EXPECT_EQ(printed(mres), "  123456.789 0.25 2 \n");
  EXPECT_EQ(printed(phreatic), "   5 6 0.2 \n");
  // With the aquitard data the resistances (and the head) come from the aquitard points.
  res->SetUseAquitardData(1);
  bed->SetUseAquitardData(1);
  // The line shrinks from "1 2 250 12.5 3" to "1 2 3": position and thickness stay, resistance and
  // head are left out. The leaky line loses its resistance and keeps the porosity.
  EXPECT_EQ(printed(res), "  1 2 3 \n");
  EXPECT_EQ(printed(bed), "  3 4 0.3 \n");
  EXPECT_EQ(VarelUsesAquitardData(res), 1);
  EXPECT_EQ(VarelUsesAquitardData(given), 0);
}

TEST_F(VarelElementTest, PushedElementsComeBackFromTheCoreOnTheirPolygons) {
  startCore();
  // The core numbers its polygons without the "AREL" ones: B is its polygon 2.
  add(square(500, 500, 10), "AREL");
  // C is the fourth polygon added but the third one the core knows, because the "AREL" one is
  // skipped. The check on l.GetPolygon() below would fail if the core's number were used directly
  // as a position in the store.
  Polygon_c* c = add(square(300, 0, 50), "C");
  // Alone on B at this layer and side, it goes to the core as a constant element and is counted by
  // COREmlcountconst.
  auto* given = place<MLGiven_c>(b_, 1, 1, {220, 20});
  given->m_strength = 0.5;
  given->SetLabel("g");
  auto* res = place<MLRes_c>(a_, 1, 0, {50, 50});
  res->m_resistance = 100;
  res->m_head = 3;
  res->m_thickness = 4;
  res->SetExtra(1);
  auto* bed = leaky(c, 1, {320, 20});
  bed->m_resistance = 50;
  bed->m_porosity = 0.25;
  auto* mres = place<MLMRes_c>(a_, 2, 1, {40, 40});
  // Each value differs from the others, so two that were swapped on the way to the core or back
  // could not go unnoticed.
  mres->m_resistance1 = 1;
  mres->m_resistance2 = 2;
  mres->m_sepHead = 5;
  mres->m_head1 = 6;
  mres->m_head2 = 7;
  mres->m_thickness = 8;
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 1, 1, {60, 60});
  // The push clears the modified mark of what it hands over. The phreatic element has core kind 0
  // and keeps its mark.
  push();
  EXPECT_EQ(COREmlcountconst(), 1);
  EXPECT_EQ(COREmlcountres(), 1);
  EXPECT_EQ(COREmlcountleaky(), 1);
  EXPECT_EQ(COREmlcountmres(), 1);
  for (ML_c* e : std::initializer_list<ML_c*>{given, res, bed, mres})
    EXPECT_EQ(e->IsModified(), 0) << e->GetDisplayName();
  EXPECT_EQ(phreatic->IsModified(), 1) << "not pushed";

  // Read back into fresh objects.
  MLGiven_c g;
  // The index counts from 1 among the elements of the kind in the core, not among those in the
  // store.
  g.ImportVarel(1);
  EXPECT_EQ(g.GetPolygon(), b_);
  EXPECT_EQ(g.m_position, P(220, 20));
  EXPECT_EQ(g.m_strength, 0.5);
  // LabelText returns the label in brackets, although it was set without them.
  EXPECT_STREQ(g.LabelText(), "[g]");
  EXPECT_EQ(g.m_boundary, 1);
  MLRes_c r;
  r.ImportVarel(1);
  EXPECT_EQ(r.GetPolygon(), a_);
  EXPECT_EQ(r.m_boundary, 0);
  EXPECT_EQ(r.m_extra, 1);
  EXPECT_EQ(r.m_resistance, 100);
  EXPECT_EQ(r.m_head, 3);
  EXPECT_EQ(r.m_thickness, 4);
  EXPECT_EQ(r.IsModified(), 0);
  MLLeaky_c l;
  l.ImportVarel(1);
  EXPECT_EQ(l.GetPolygon(), c);
  // The bed number comes back both through GetLayer and in the layer field itself.
  EXPECT_EQ(l.GetLayer(), 1);
  EXPECT_EQ(l.m_layer, 1);
  EXPECT_EQ(l.m_resistance, 50);
  EXPECT_EQ(l.m_porosity, 0.25);
  MLMRes_c m;
  m.ImportVarel(1);
  EXPECT_EQ(m.GetPolygon(), a_);
  EXPECT_EQ(m.m_layer, 2);
  // The core takes the multi-resistance values from the aquitard data: only the thickness
  // comes back, the others stay as they were.
  m.m_head2 = 9;
  m.ImportVarel(1);
  // The second import leaves the 9 in m_head2 alone and sets the thickness to 8 again. The four
  // zeros are the values the new object started with, not the 1, 2, 5 and 6 of the original.
  EXPECT_EQ(std::vector<double>({m.m_resistance1, m.m_resistance2, m.m_sepHead, m.m_head1,
                                 m.m_head2, m.m_thickness}),
            std::vector<double>({0, 0, 0, 0, 9, 8}));
  // The read-back objects sit on the polygons beside the originals.
  EXPECT_EQ(b_->AttachedCount(), 2);
}

TEST_F(VarelElementTest, AnElementInThePickListStaysOutOfTheCore) {
  startCore();
  auto* kept = place<MLRes_c>(a_, 1, 1, {10, 10});
  auto* picked = place<MLRes_c>(a_, 1, 1, {20, 20});
  // Both elements are alike in polygon, layer and side, so the pick list is the only thing that
  // can keep this one from being pushed.
  store_.AddToPickList(picked);
  push();
  EXPECT_EQ(COREmlcountres(), 1);
  EXPECT_EQ(kept->IsModified(), 0);
  // The mark stays set, so the element still counts as changed after the push that passed it over.
  EXPECT_EQ(picked->IsModified(), 1);
  // Destroyed, it leaves the pick list and its polygon.
  store_.All(Kind::kResistanceVA).Remove(picked);
  delete picked;
  EXPECT_FALSE(store_.IsInPickList(picked));
  // Only kept is left. Both counts must drop, for a polygon that still counted the deleted element
  // would hold a dangling pointer.
  EXPECT_EQ(a_->AttachedCount(), 1);
  EXPECT_EQ(a_->OwnedCount(), 1);
}

TEST_F(VarelElementTest, AquitardChecksNameWhatIsMissing) {
  // Three texts for a resistance element: neither kind of point found, only the head missing, only
  // the resistance missing.
  const char* surfaceBoth =
      "No Aquitard (AT) data points for surface leakage have been added to this polygon.\n\n"
      "The 'Use Aquitard Data' option has been disabled.";
  const char* surfaceHead =
      "No Aquitard (AT) Head data points for surface leakage have been added to this polygon."
      "\n\nThe 'Use Aquitard Data' option has been disabled.";
  const char* surfaceRes =
      "No Aquitard (AT) Resistivity data points for surface leakage (R-Resistivity) have been "
      "added to this polygon.\n\nThe 'Use Aquitard Data' option has been disabled.";
  auto* res = place<MLRes_c>(a_, 1, 1, {10, 10});
  // A result of 1 means there is nothing to object to, and without the flag no points are needed.
  EXPECT_EQ(res->CheckAquitardDefaults(1), 1) << "the flag is off";
  res->SetUseAquitardData(1);
  EXPECT_EQ(res->CheckAquitardDefaults(0), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{}) << "show 0 says nothing";
  EXPECT_EQ(res->CheckAquitardDefaults(1), 0);
  // Points on the wrong boundary do not serve it.
  aquitard(a_, "Head AT", 1, 0);
  // The element sits at the top of layer 1. The head point at the bottom of layer 1 and this one
  // at the top of layer 2 both miss it, so the text is still the one for neither found.
  aquitard(a_, "Resistance AT", 2, 1);
  EXPECT_EQ(res->CheckAquitardDefaults(1), 0);
  // Now the resistance is found and only the head is missing, which changes the text.
  aquitard(a_, "Resistance AT", 1, 1);
  EXPECT_EQ(res->CheckAquitardDefaults(1), 0);
  aquitard(b_, "Head AT", 1, 1);  // a polygon that does not hold the point
  EXPECT_EQ(res->CheckAquitardDefaults(1), 0);
  aquitard(a_, "Head AT", 1, 1);
  EXPECT_EQ(res->CheckAquitardDefaults(1), 1);
  EXPECT_EQ(res->UsesAquitardData(), 1) << "the check leaves the flag";
  // B already holds the head point added above, so for this element only the resistance is
  // missing.
  auto* other = place<MLRes_c>(b_, 1, 1, {210, 10});
  other->SetUseAquitardData(1);
  EXPECT_EQ(other->CheckAquitardDefaults(1), 0);
  // One message for each failing check that was asked to show it, in call order: two with neither
  // kind found, two without the head, and the one for B without the resistance. The call with 0
  // left none.
  EXPECT_EQ(messages(),
            (std::vector<std::string>{surfaceBoth, surfaceBoth, surfaceHead, surfaceHead,
                                      surfaceRes}));
  EXPECT_EQ(app().messages.back().title, "Information");

  // Leaky: the "Leaky AT" points of its bed, taken as layer and bottom.
  app().messages.clear();
  auto* bed = leaky(a_, 2, {20, 20});
  bed->SetUseAquitardData(1);
  // This point belongs to bed 1, below layer 1, and does not serve an element in bed 2; the next
  // one, at the bottom of layer 2, does.
  aquitard(a_, "Leaky AT", 1, 0);
  EXPECT_EQ(bed->CheckAquitardDefaults(1), 0);
  aquitard(a_, "Leaky AT", 2, 0);
  EXPECT_EQ(bed->CheckAquitardDefaults(1), 1);
  EXPECT_EQ(messages().size(), 1u);

  // Multi-resistance: both tabulated kinds, always; errors rather than information.
  app().messages.clear();
  // The flag is not set here, and the check still fails: this kind needs its points in either
  // case.
  auto* mres = place<MLMRes_c>(a_, 1, 0, {30, 30});
  EXPECT_EQ(mres->CheckAquitardDefaults(1), 0);
  aquitard(a_, "Multi-Head AT", 1, 0);
  EXPECT_EQ(mres->CheckAquitardDefaults(1), 0);
  aquitard(a_, "Multi-Resistance AT", 1, 0);
  EXPECT_EQ(mres->CheckAquitardDefaults(1), 1);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "No Aquitard (AT) data points for Multi-Resistance elements have been added to "
                "this polygon.\n\nPlease use the AT tool to add them.",
                "No Aquitard (AT) Multi-Resistivity data points have been added to this "
                "polygon.\n\nPlease use the AT tool to add them."}));
  EXPECT_EQ(app().messages.back().title, "Error");

  // Given and phreatic elements have no check.
  EXPECT_EQ(place<MLGiven_c>(b_, 1, 1, {220, 20})->CheckAquitardDefaults(1), 1);
  EXPECT_EQ(place<MLPhreaticStorage_c>(b_, 1, 1, {230, 20})->CheckAquitardDefaults(1), 1);
}

// The multi-resistance element passes without a message, even with the flag set and no points on
// its polygon.
TEST_F(VarelElementTest, AreaElementsMayNotUseAquitardData) {
  struct Case {
    const char* kind;
    int expected;
  } cases[] = {{"Resistance VA", 0}, {"Leaky VA", 0}, {"M-Resistance VA", 1}};
  int x = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    app().messages.clear();
    Polygon_c* arel = add(square(x, 0, 10), "AREL");
    ML_c* e = nullptr;
    if (std::string(c.kind) == "Resistance VA") e = place<MLRes_c>(arel, 1, 1, {x + 5.0, 5});
    else if (std::string(c.kind) == "Leaky VA") e = leaky(arel, 1, {x + 5.0, 5});
    else e = place<MLMRes_c>(arel, 1, 1, {x + 5.0, 5});
    e->SetUseAquitardData(1);
    EXPECT_EQ(e->CheckAquitardDefaults(1), c.expected);
    EXPECT_EQ(messages(), c.expected == 1
                              ? std::vector<std::string>{}
                              : std::vector<std::string>{
                                    "AREL elements may not use Aquitard (AT) data."});
    // Each polygon is 10 wide, so a step of 100 keeps the three apart and each element falls into
    // its own.
    x += 100;
  }
}

TEST_F(VarelElementTest, KindColoursFollowTheBackground) {
  auto* res = place<MLRes_c>(a_, 1, 1, {10, 10});
  auto* mres = place<MLMRes_c>(a_, 1, 1, {15, 10});
  auto* given = place<MLGiven_c>(a_, 1, 1, {20, 10});
  auto* bed = leaky(a_, 1, {30, 10});
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 1, 1, {40, 10});
  struct Case {
    ML_c* e;
    int dark, darkest, light, other;  // backgrounds 9, 17, 6 and 3
  } cases[] = {{res, 1, 1, 18, -1},   {mres, 1, 1, 18, -1},    {bed, 3, 3, 20, -1},
               {given, 10, 10, 10, 10}, {phreatic, 0, 0, 9, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e->GetDisplayName());
    EXPECT_EQ(c.e->StateColour(9), c.dark);
    EXPECT_EQ(c.e->StateColour(17), c.darkest);
    EXPECT_EQ(c.e->StateColour(6), c.light);
    EXPECT_EQ(c.e->StateColour(3), c.other);
  }
  store_.AddToPickList(given);
  EXPECT_EQ(given->StateColour(9), 12);
  // The element is still in the pick list here, so colour 5 instead of 12 shows that the selection
  // takes precedence.
  given->ToggleSelected();
  EXPECT_EQ(given->StateColour(9), 5) << "selected before picked";
}

TEST_F(VarelElementTest, TheCoreReadsTheElementLinesBack) {
  startCore();
  // Placed first, but on B. The lines are written polygon by polygon, so it comes after the two
  // elements of A in the file and in the core.
  auto* only = place<MLGiven_c>(b_, 1, 1, {210, 10});
  only->m_strength = 0.002;
  only->SetLabel("alone");
  auto* g1 = place<MLGiven_c>(a_, 1, 1, {10, 10});
  g1->m_strength = 0.5;
  auto* g2 = place<MLGiven_c>(a_, 1, 1, {20, 10});
  g2->m_strength = 0.25;
  auto* res = place<MLRes_c>(a_, 1, 0, {30, 30});
  res->m_resistance = 100;
  res->m_head = 2.5;
  res->m_thickness = 3;
  auto* bed = leaky(a_, 1, {40, 40});
  bed->m_resistance = 50;
  bed->m_porosity = 0.3;
  // One block per kind, layer and boundary, as the store writes them.
  const auto block = [&](Kind kind, int layer, int top) {
    const ListRef all = store_.All(kind);
    return written([&](std::FILE* f) {
      std::fputs("varel\n", f);
      store_.WritePolygonHeader(f, layer, top, all.slot, all.Count(), 0);
      std::fputs("  return\n", f);
    });
  };
  const std::string given = block(Kind::kGivenVA, 1, 1);
  EXPECT_EQ(given,
            "varel\n  layer 1\n  top\n  polygon A\n  given\n   10 10 0.5 \n   20 10 0.25 \n"
            "  polygon B\n  given const\n   210 10 0.002 [alone]\n  return\n");
  const std::string polygons = written([&](std::FILE* f) { store_.WritePolygonBlock(f); });
  // The length of the log before loading, so that only errors from this file are looked at.
  const std::size_t logged = console_.Log().size();
  // The element lines name their polygons, so the polygon block stands ahead of them in the file.
  writeFile(dir_ / "model.dat", polygons + given + block(Kind::kResistanceVA, 1, 0) +
                                    block(Kind::kLeakyVA, 1, 0) + "switch\n  end\n");
  console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  // Nothing was pushed in this test, so the counts come from the file alone. The two on A are
  // normal given elements, the lone one on B is constant.
  EXPECT_EQ(COREmlcountgiven(), 2);
  EXPECT_EQ(COREmlcountconst(), 1);
  EXPECT_EQ(COREmlcountres(), 1);
  EXPECT_EQ(COREmlcountleaky(), 1);
  MLGiven_c g;
  // One index runs over both forms: 1 and 2 are the elements of A, 3 the constant one of B. After
  // the loop g holds the third, whose label is checked next.
  for (int i = 1; i <= 3; ++i) {
    g.ImportVarel(i);
    EXPECT_EQ(g.m_strength, i == 1 ? 0.5 : i == 2 ? 0.25 : 0.002) << i;
  }
  EXPECT_STREQ(g.LabelText(), "[alone]");
  MLRes_c r;
  r.ImportVarel(1);
  EXPECT_EQ(std::vector<double>({r.m_resistance, r.m_head, r.m_thickness}),
            std::vector<double>({100, 2.5, 3}));
  EXPECT_EQ(r.m_boundary, 0);
  MLLeaky_c l;
  l.ImportVarel(1);
  EXPECT_EQ(l.m_resistance, 50);
  EXPECT_EQ(l.m_porosity, 0.3);
}

TEST_F(VarelElementTest, DestroyedElementsLeaveTheirPolygonAndItsNodeStorages) {
  auto* phreatic = place<MLPhreaticStorage_c>(a_, 1, 1, {10, 10});
  auto* given = place<MLGiven_c>(a_, 1, 1, {20, 10});
  // A phreatic element brings a prototype to its polygon and one storage to each node. Both are
  // confirmed first, since the zeros expected later would prove nothing otherwise.
  ASSERT_EQ(a_->Prototypes().Count(), 1);
  for (int i = 0; i < a_->GetNodeCount(); ++i) ASSERT_EQ(a_->m_nodes[i].StorageCount(), 1);
  store_.All(Kind::kPhreaticVA).Remove(phreatic);
  delete phreatic;
  EXPECT_EQ(a_->Prototypes().Count(), 0);
  for (int i = 0; i < a_->GetNodeCount(); ++i) EXPECT_EQ(a_->m_nodes[i].StorageCount(), 0) << i;
  EXPECT_EQ(a_->AttachedCount(), 1);
  // 4 is the family code the elements answer. The mark is cleared here so that only the deletion
  // below can set it again.
  values_.ClearChanged(4);
  store_.All(Kind::kGivenVA).Remove(given);
  delete given;
  EXPECT_EQ(a_->AttachedCount(), 0);
  EXPECT_EQ(a_->OwnedCount(), 0);
  EXPECT_TRUE(values_.IsChanged(4)) << "the family is pushed again";
}

TEST_F(VarelElementTest, APolygonWhoseElementUsesAquitardDataCannotBecomeAnAreaElement) {
  Polygon_c* quad = add(square(500, 0, 10), "Q");
  auto* res = place<MLRes_c>(quad, 1, 1, {505, 5});
  std::string reason;
  // An element on the polygon is no obstacle by itself; the flag set on the next line is the only
  // change before the refusal.
  EXPECT_EQ(quad->CanBecomeArel(&reason), 1);
  res->SetUseAquitardData(1);
  EXPECT_EQ(quad->CanBecomeArel(&reason), 0);
  EXPECT_EQ(reason, "VAREL point in polygon uses ATARD data.");
}
