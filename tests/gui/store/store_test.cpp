// The model store with the real core: kind lists, the operations over all kinds, segments, and
// the exchange with the core driven by the view's frame update.
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/bridge.h"
#include "core/solver/solver.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/aquitard/Aquitard.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviString.h"
#include "gui/density/Density.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"
#include "gui/tools/Toolkit.h"
#include "gui/varel/Varel.h"
#include "gui/well/Well.h"
#include "support/core_calls.h"
#include "support/pending_calls.h"
#include "support/gui_fixture.h"
#include "support/test_elements.h"
#include "support/view_access.h"

using namespace aem;
using P = std::complex<double>;
using Access = OrvikViewTestAccess;

namespace {

// An area or well element of a given kind, layer and separating bed (top flag or bed number).
class KindElement : public TestPolyElement {
 public:
  KindElement(const char* name, int layer, int bed) : m_bed(bed) {
    displayName = name;
    m_layer = layer;
  }
  int GetSeparatingBed() override { return m_bed; }
  int m_bed;
};

class Store : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    app().store = store_.get();
    app().view = &view_;
    app().graphics = &g_;
    Access::console(view_) = &console_;
    Access::values(view_) = &values_;
    Access::initialized(view_) = true;
    startCore();
    app().setupDone = true;
    // The first frame takes over the core's start-up tables.
    startupOut_ = frame();
    pendingCalls().clear();
    resetCoreCalls();
  }
  void TearDown() override {
    // The view owns neither the console nor the values here.
    Access::console(view_) = nullptr;
    Access::values(view_) = nullptr;
    GuiTest::TearDown();
  }
  KindElement* add(const char* name, int layer, int bed) {
    elements_.push_back(std::make_unique<KindElement>(name, layer, bed));
    EXPECT_EQ(store_->AddToKind(elements_.back().get()), 1);
    return elements_.back().get();
  }
  std::vector<AEMObject_c*> listOf(const ListRef& list) {
    std::vector<AEMObject_c*> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list[i]);
    return v;
  }
  std::vector<std::string> callsStartingWith(const std::string& prefix) {
    std::vector<std::string> v;
    for (const auto& c : pendingCalls())
      if (c.rfind(prefix, 0) == 0) v.push_back(c);
    return v;
  }
  // One frame update of the view; what it wrote on the standard output.
  std::string frame() {
    testing::internal::CaptureStdout();
    view_.FrameUpdate(0.0f);
    return testing::internal::GetCapturedStdout();
  }
  // A command file read by the core (its busy box needs a window: no view meanwhile).
  void load(const std::string& text) {
    std::ofstream("model.dat") << text;
    app().view = nullptr;
    console_.LoadFileIntoORVIK("model.dat");
    app().view = &view_;
  }

  std::unique_ptr<ArrayContainer_c> store_ = std::make_unique<ArrayContainer_c>();
  OrvikView view_;
  GraphicsWindow g_;
  std::vector<std::unique_ptr<KindElement>> elements_;
  std::string startupOut_;
};

const char* const kLayoutWrappers[] = {"COREmpplot",          "COREdrawlayout",
                                       "CORElslayout",        "COREgvlayout",
                                       "COREdrlayout",        "COREplsetmarkersize",
                                       "COREplmovedraw"};

const char* const kFlagQueries[] = {"CORElfmlchanged", "CORElfatchanged",  "CORElfbnchanged",
                                    "CORElfaqchanged", "CORElfdbchanged",  "CORElfrfchanged",
                                    "CORElfcuchanged", "CORElfstrchanged", "CORElfwlchanged",
                                    "CORElfvdchanged", "CORElfwachanged"};

const char* const kFlagResets[] = {"COREmlsetchanged", "COREwasetchanged", "COREatsetchanged",
                                   "COREdbsetchanged", "COREaqsetchanged", "COREbnsetchanged",
                                   "COREcusetchanged", "COREstrsetchanged", "COREwlsetchanged",
                                   "COREvdsetchanged", "COREputrfchanged"};

}  // namespace

TEST_F(Store, KindsByTypeId) {
  EXPECT_EQ(ArrayContainer_c::KindOfType(kTypeGivenConstVA), ArrayContainer_c::kGivenVA);
  EXPECT_EQ(ArrayContainer_c::KindOfType(kTypeMultiHeadAT), ArrayContainer_c::kMultiHeadAT);
  EXPECT_EQ(FindElementClassNamed("head at"), nullptr);  // exact case
  EXPECT_EQ(ArrayContainer_c::KindOfType(kTypeDoublet), ArrayContainer_c::kNoKind);  // growable
  EXPECT_EQ(ArrayContainer_c::KindOfType(0), ArrayContainer_c::kNoKind);
  EXPECT_EQ(ArrayContainer_c::KindOfType(kTypePolygon + 1), ArrayContainer_c::kNoKind);
  EXPECT_FALSE(store_->Visible(ArrayContainer_c::kPolygon));
  EXPECT_EQ(store_->All(ArrayContainer_c::kPolygon).capacity, 3501);
  EXPECT_EQ(store_->Selected(ArrayContainer_c::kTheissWell).capacity, 2001);
  EXPECT_EQ(store_->Visible(ArrayContainer_c::kLeakyAT).capacity, 4001);

  // Both given names share one list; a full list refuses and keeps its count.
  KindElement* a = add("Given VA", 1, 1);
  KindElement* b = add("Given Const VA", 1, 1);
  EXPECT_EQ(listOf(store_->All(ArrayContainer_c::kGivenVA)),
            (std::vector<AEMObject_c*>{a, b}));
  const ListRef wells = store_->All(ArrayContainer_c::kHeadWell);
  KindElement well("Head Well", 1, 1);
  for (int i = 0; i < 2001; ++i) ASSERT_EQ(wells.Append(&well), 1);
  EXPECT_EQ(store_->AddToKind(&well), 0);
  EXPECT_EQ(wells.Count(), 2001);
  KindElement other("Dipole", 1, 1);
  EXPECT_EQ(store_->AddToKind(&other), 0);
}

TEST_F(Store, VisibleListsAtTheBottomOfLayerTwo) {
  values_.PutILayer(2);
  values_.PutBoundary(3);
  ASSERT_EQ(values_.BoundaryIsTop(), 0);
  ASSERT_EQ(values_.SBed(), 2);
  KindElement* well1 = add("Head Well", 1, 1);
  KindElement* well2 = add("Given Well", 2, 1);
  KindElement* resTop = add("Resistance VA", 2, 1);
  KindElement* resBottom = add("Resistance VA", 2, 0);
  KindElement* resOther = add("Resistance VA", 1, 0);
  KindElement* headBottom = add("Head AT", 2, 0);
  KindElement* leaky1 = add("Leaky VA", 1, 1);
  // A leaky element's layer is its bed; it answers the bottom boundary.
  KindElement* leaky2 = add("Leaky VA", 2, 0);
  KindElement* leakyAT2 = add("Leaky AT", 2, 0);
  KindElement* phreatic = add("Phreatic VA", 2, 0);
  KindElement* resBottom2 = add("Resistance VA", 2, 0);
  store_->BuildVisibleLists();

  using A = ArrayContainer_c;
  using V = std::vector<AEMObject_c*>;
  EXPECT_EQ(listOf(store_->Visible(A::kHeadWell)), V{});
  EXPECT_EQ(listOf(store_->Visible(A::kGivenWell)), V{well2});
  EXPECT_EQ(listOf(store_->Visible(A::kResistanceVA)), (V{resBottom, resBottom2}));
  EXPECT_EQ(listOf(store_->Visible(A::kHeadAT)), V{headBottom});
  EXPECT_EQ(listOf(store_->Visible(A::kLeakyVA)), V{leaky2});
  EXPECT_EQ(listOf(store_->Visible(A::kLeakyAT)), V{leakyAT2});
  EXPECT_EQ(listOf(store_->Visible(A::kPhreaticVA)), V{phreatic});

  // Back on the top of layer 1 the lists are rebuilt, not added to.
  values_.PutILayer(1);
  values_.PutBoundary(1);
  store_->BuildVisibleLists();
  EXPECT_EQ(listOf(store_->Visible(A::kHeadWell)), V{well1});
  EXPECT_EQ(listOf(store_->Visible(A::kResistanceVA)), V{});
  EXPECT_EQ(listOf(store_->Visible(A::kLeakyVA)), V{});  // bed 0 at the top of layer 1
  (void)resTop;
  (void)resOther;
  (void)leaky1;
}

TEST_F(Store, UnselectAllEmptiesEverySelectedList) {
  using A = ArrayContainer_c;
  std::vector<KindElement*> selected;
  for (const char* name : {"Head Well", "Multi Aquifer Well", "Leaky VA", "Given Const VA",
                           "Multi-Head AT", "Resistance AT"}) {
    KindElement* e = add(name, 1, 1);
    e->ToggleSelected();
    store_->Selected(A::KindOfType(e->GetTypeId())).Append(e);
    selected.push_back(e);
  }
  KindElement doublet("doublet", 1, 1), aquifer("AQ Inhomogeneity", 1, 1),
      unselectedDoublet("doublet", 1, 1);
  doublet.ToggleSelected();
  aquifer.ToggleSelected();
  store_->Doublets().Append(&doublet);
  store_->Doublets().Append(&unselectedDoublet);
  store_->PolyAquifers().Append(&aquifer);
  KindElement* given = add("Given Well", 1, 1);
  Density_c density;
  density.ToggleSelected();
  store_->DensityPoints().Append(&density);

  RecordingCurviString string("RIVER");
  store_->CurviStrings().Append(&string);

  store_->UnselectAll();
  for (int k = 0; k < A::kFixedKinds; ++k)
    EXPECT_EQ(store_->Selected(static_cast<A::Kind>(k)).Count(), 0) << k;
  for (KindElement* e : selected) EXPECT_EQ(e->IsSelected(), 0) << e->GetDisplayName();
  EXPECT_EQ(doublet.IsSelected(), 0);
  EXPECT_EQ(unselectedDoublet.IsSelected(), 0);
  EXPECT_EQ(aquifer.IsSelected(), 0);
  (void)given;
  EXPECT_EQ(density.IsSelected(), 0);
  store_->DensityPoints().Clear();
  // Then the store draws again.
  EXPECT_EQ(callsStartingWith("CurviString_c::DrawInStateColor").size(), 1u);
  store_->CurviStrings().Clear();
}

TEST_F(Store, DeleteElementFindsItsKindOrAnswersZero) {
  auto* leaky = new ATLeaky_c;  // the store deletes it
  ASSERT_EQ(store_->AddToKind(leaky), 1);
  auto* given = new MLGiven_c;  // the store deletes it
  ASSERT_EQ(store_->AddToKind(given), 1);
  auto* theiss = new TheissWell_c;  // the store deletes it
  ASSERT_EQ(store_->AddToKind(theiss), 1);
  auto* string = new KindElement("string", 1, 1);  // the store deletes it
  KindElement aquifer("Global AQ", 1, 1), stranger("Lake", 1, 1), notStored("Head AT", 1, 1);
  store_->CurviStrings().Append(string);
  store_->InfAquifers().Append(&aquifer);

  const struct {
    AEMObject_c* element;
    int found;
    const char* deletion;
  } cases[] = {
      {leaky, 1, nullptr},
      {given, 1, nullptr},
      {theiss, 1, nullptr},
      {string, 1, nullptr},
      {&aquifer, 0, nullptr},  // a global aquifer is never deleted this way
      {&stranger, 0, nullptr},
      {&notStored, 0, nullptr},
  };
  for (const auto& c : cases) {
    pendingCalls().clear();
    EXPECT_EQ(store_->DeleteElement(c.element), c.found) << c.element->GetDisplayName();
    const auto deletions = callsStartingWith("ArrayContainer_c::Delete");
    if (c.deletion != nullptr)
      EXPECT_EQ(deletions, std::vector<std::string>{c.deletion});
    else
      EXPECT_TRUE(deletions.empty());
  }
  EXPECT_EQ(store_->All(ArrayContainer_c::kTheissWell).Count(), 0);
  EXPECT_EQ(store_->All(ArrayContainer_c::kLeakyAT).Count(), 0);
  EXPECT_EQ(store_->All(ArrayContainer_c::kGivenVA).Count(), 0);
  EXPECT_EQ(store_->CurviStrings().Count(), 0);
}

TEST_F(Store, DeleteSelectedRunsTheFamiliesInOrderBetweenTheModelMarks) {
  bool markedThroughout = true;
  // The curvilinear deletion purges an empty string; its destruction sees the mark.
  struct Purged : CurviString_c {
    explicit Purged(std::function<void()> seen) : m_seen(std::move(seen)) {}
    ~Purged() override { m_seen(); }
    std::function<void()> m_seen;
  };
  bool purged = false;
  store_->CurviStrings().Append(new Purged([&] {
    purged = true;
    markedThroughout = markedThroughout && Access::modelChanged(view_);
  }));
  const P square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  store_->NewPolygon(square, 4, "SELECTED");
  store_->NewPolygon(square, 4, "KEPT");
  store_->Selected(ArrayContainer_c::kPolygon).Append(store_->PolygonAt(0));
  store_->PolygonAt(0)->ToggleSelected();
  store_->DeleteSelected();
  ASSERT_EQ(store_->PolygonCount(), 1);
  EXPECT_STREQ(store_->PolygonAt(0)->GetKey(), "KEPT");
  EXPECT_TRUE(purged);
  EXPECT_EQ(store_->CurviStrings().Count(), 0);
  EXPECT_TRUE(markedThroughout);
  EXPECT_FALSE(Access::modelChanged(view_));
}

TEST_F(Store, CountsSnapsAndLimitsOfAnEmptyStore) {
  int a = 7, b = 7, c = 7;
  EXPECT_EQ(store_->CountAquitardEntries(), 0);
  store_->CountVarelContours(a, b, c);
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 0, 0}));
  a = b = 7;
  store_->CountConstantGivenVarels(a, b);
  EXPECT_EQ(std::vector<int>({a, b}), std::vector<int>({0, 0}));
  P point{3, 4};
  EXPECT_EQ(store_->SnapPoint(point, 100.0), 0);
  EXPECT_EQ(point, P(3, 4));
  EXPECT_EQ(store_->AnyPolygonHit(kTypeHeadAT, point, 1, 1), 0);

  // Without polygons the families' own checks decide.
  pendingCalls().clear();
  EXPECT_EQ(store_->CheckPolygonNodeLimits(), 1);
  EXPECT_TRUE(app().messages.empty());
}

TEST_F(Store, SelectElementGoesThroughTheFamilySelection) {
  KindElement* res = add("M-Resistance VA", 1, 1);
  KindElement* at = add("Multi-Resistance AT", 1, 1);
  PolyAquifer_c* aquifer = store_->NewPolyAquifer();
  PolyAquifer_c* elsewhere = store_->NewPolyAquifer();
  aquifer->m_layer = 1;
  elsewhere->m_layer = 2;
  at->MoveTo({5, 6});
  res->MoveTo({7, 8});
  store_->BuildVisibleLists();
  store_->SelectElement(res);
  store_->SelectElement(at);
  store_->SelectElement(aquifer);
  store_->SelectElement(elsewhere);  // not in the current layer
  store_->SelectElement(res);  // already selected: nothing
  EXPECT_TRUE(pendingCalls().empty());
  EXPECT_EQ(at->IsSelected(), 1);
  EXPECT_TRUE(store_->Selected(ArrayContainer_c::kMultiResistanceAT).Contains(at));
  EXPECT_EQ(res->IsSelected(), 1);
  EXPECT_EQ(listOf(store_->Selected(ArrayContainer_c::kMResistanceVA)),
            std::vector<AEMObject_c*>{res});
  EXPECT_EQ(aquifer->IsSelected(), 1);
  EXPECT_EQ(elsewhere->IsSelected(), 0);
  store_->DeletePolyAquifer(aquifer);
  store_->DeletePolyAquifer(elsewhere);
}

TEST_F(Store, SegmentSamplesEndsAndSnaps) {
  // 25 units: the midpoint and the parameters -0.2 and 0.6 besides the ends.
  const Segment_c s({0, 0}, {25, 0});
  const auto samples = s.SamplePoints();
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_NEAR(std::abs(samples[0] - P(10, 0)), 0.0, 1e-12);
  EXPECT_NEAR(std::abs(samples[1] - P(20, 0)), 0.0, 1e-12);
  EXPECT_TRUE(Segment_c({1, 1}, {1, 1}).SamplePoints().empty());
  EXPECT_TRUE(Segment_c({0, 0}, {0, 9}).SamplePoints().empty());
  EXPECT_EQ(Segment_c({0, 0}, {0, 45}).SamplePoints().size(), 4u);

  // Near both ends the start wins; near the end only, the end.
  Segment_c shortOne({0, 0}, {1, 0});
  P p{0.5, 0.1};
  EXPECT_EQ(shortOne.SnapToEnd(p, 2.0), 1);
  EXPECT_EQ(p, P(0, 0));
  p = {1.2, 0};
  EXPECT_EQ(shortOne.SnapToEnd(p, 0.5), 1);
  EXPECT_EQ(p, P(1, 0));
  p = {5, 5};
  EXPECT_EQ(shortOne.SnapToEnd(p, 0.5), 0);
  EXPECT_EQ(p, P(5, 5));

  // The distance: the core's near-segment test, else the ends.
  Segment_c seg({0, 0}, {10, 0});
  double d = -1;
  EXPECT_EQ(seg.DistanceTo({5, 0.5}, d, 1.0), 1);
  EXPECT_DOUBLE_EQ(d, std::abs(P(5, 0.5)));
  EXPECT_EQ(coreCalls("CORElfsegnear"), 1);
  EXPECT_EQ(seg.DistanceTo({13, 4}, d, 1.0), 0);
  EXPECT_DOUBLE_EQ(d, 5.0);  // to the end
  Segment_c point({2, 2}, {2, 2});
  EXPECT_EQ(point.DistanceTo({2, 3}, d, 1.0), 1);
  EXPECT_EQ(point.DistanceTo({2, 4}, d, 1.0), 0);
  EXPECT_DOUBLE_EQ(d, 2.0);
  EXPECT_EQ(coreCalls("CORElfsegnear"), 2);
  EXPECT_EQ(seg.TouchesPolygon(nullptr), 0);
}

TEST_F(Store, DrawInInputModeCallsTheCoreLayoutsAndTheFamiliesInOrder) {
  // Strings are drawn in store order, each whatever its layers.
  RecordingCurviString a("A"), b("B");
  store_->CurviStrings().Append(&a);
  store_->CurviStrings().Append(&b);
  values_.PutILayer(2);
  store_->Draw();
  for (const char* w : {"COREmpplot", "CORElslayout", "COREgvlayout", "COREdrlayout"})
    EXPECT_EQ(coreCalls(w), 1) << w;
  EXPECT_EQ(coreCalls("COREdrawlayout"), 0);
  EXPECT_EQ(pendingCalls(), (std::vector<std::string>{"CurviString_c::DrawInStateColor A",
                                                      "CurviString_c::DrawInStateColor B"}));

  // Before the set-up and in section mode nothing is drawn.
  for (int pass = 0; pass < 2; ++pass) {
    resetCoreCalls();
    pendingCalls().clear();
    app().setupDone = pass != 0;
    console_.SetSectionMode(pass != 0);
    store_->Draw();
    EXPECT_EQ(coreCalls("COREmpplot"), 0);
    EXPECT_TRUE(pendingCalls().empty());
  }
  // In Results mode the store draws the core's map and layout, no strings.
  app().setupDone = true;
  console_.SetSectionMode(false);
  Toolkit_c results("Result");
  Access::currentToolkit(view_) = &results;
  resetCoreCalls();
  store_->Draw();
  Access::currentToolkit(view_) = nullptr;
  EXPECT_EQ(coreCalls("COREdrawlayout"), 1);
  EXPECT_TRUE(pendingCalls().empty());
  store_->CurviStrings().Clear();
}

TEST_F(Store, FrameWithNothingChangedOnlyAsksTheFlags) {
  EXPECT_EQ(startupOut_, "");  // the start-up's import writes nothing on the standard output
  EXPECT_EQ(store_->ImportCount(), 1);
  core::SOLVCOM.COINDIST = 5.0;  // a solver reset sets -1
  EXPECT_EQ(frame(), "");
  for (const char* q : kFlagQueries) EXPECT_EQ(coreCalls(q), 1) << q;
  for (const char* r : kFlagResets) EXPECT_EQ(coreCalls(r), 0) << r;
  EXPECT_EQ(core::SOLVCOM.COINDIST, 5.0) << "no solver reset";
  EXPECT_TRUE(callsStartingWith("ArrayContainer_c::").empty());
}

TEST_F(Store, PushedFamiliesAreNotImportedBack) {
  load("poly\ninput A\n0 0\n10 0\n10 10\n0 10\n0 0\nretu\n");
  ASSERT_EQ(CORElfbnchanged(), 1);
  values_.SetChanged(2);
  pendingCalls().clear();
  resetCoreCalls();
  const std::string out = frame();
  EXPECT_EQ(out, "");
  // A polygon change pushes the aquifers again.
  EXPECT_EQ(coreCalls("COREaqresetgui"), 1);
  EXPECT_EQ(store_->PushCount(), 1);
  EXPECT_EQ(store_->ImportCount(), 1);  // the start-up's only
  EXPECT_EQ(values_.AnyChanged(), 0);
  EXPECT_EQ(CORElfbnchanged(), 0);
  EXPECT_EQ(CORElfmlchanged(), 0);
  EXPECT_EQ(CORElfatchanged(), 0);
  EXPECT_EQ(CORElfaqchanged(), 0);
  // The families in their order, each check before its push.
  EXPECT_TRUE(callsStartingWith("ArrayContainer_c::").empty());
  // The curvilinear strings are checked; with their flag clear they are not pushed.
  EXPECT_EQ(coreCalls("COREcugetmaxgeoms"), 1);
  EXPECT_EQ(coreCalls("COREcureset"), 0);
  EXPECT_EQ(coreCalls("COREwaresetgui"), 1);  // the well-area elements go with the polygons
  EXPECT_EQ(frame(), "");
}

TEST_F(Store, TypedPolygonIsImportedAndItsDependentFlagsReset) {
  values_.SetChanged(3);  // wells: not touched by a polygon change
  load("poly\ninput A\n0 0\n10 0\n10 10\n0 10\n0 0\nretu\n");
  bool before[13];
  for (int code = 0; code < 13; ++code) before[code] = values_.IsChanged(code);
  resetCoreCalls();
  testing::internal::CaptureStdout();
  ASSERT_TRUE(store_->CoreChanged());
  store_->FromORVIK();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(store_->ImportCount(), 2);
  for (const char* r : {"COREmlsetchanged", "COREwasetchanged", "COREatsetchanged",
                        "COREaqsetchanged", "COREbnsetchanged"})
    EXPECT_EQ(coreCalls(r), 1) << r;
  for (const char* r : {"COREdbsetchanged", "COREcusetchanged", "COREwlsetchanged",
                        "COREvdsetchanged", "COREputrfchanged"})
    EXPECT_EQ(coreCalls(r), 0) << r;
  for (int code = 0; code < 13; ++code) {
    const bool cleared = code == 4 || code == 10 || code == 5 || code == 8 || code == 2;
    EXPECT_EQ(values_.IsChanged(code), cleared ? false : before[code]) << code;
  }
  EXPECT_TRUE(values_.IsChanged(3));
  EXPECT_FALSE(store_->CoreChanged());
  ASSERT_EQ(store_->PolygonCount(), 1);
  EXPECT_STREQ(store_->PolygonAt(0)->GetKey(), "A");
}

TEST_F(Store, PushAskedByTheCoreDuringAPushDoesNothing) {
  values_.SetChanged(5);
  int nested = 0;
  // The curvilinear limit check unpicks every string within the limits, once per check (5).
  struct Asking : CurviString_c {
    explicit Asking(std::function<void()> ask) : m_ask(std::move(ask)) {}
    void RemoveFromPickList() override {
      m_ask();
      CurviString_c::RemoveFromPickList();
    }
    std::function<void()> m_ask;
  };
  store_->CurviStrings().Append(new Asking([&] {
    if (nested++ == 0) core::guiCallbacks().pushModel();
  }));
  const std::string out = frame();
  EXPECT_EQ(out, "");
  EXPECT_EQ(store_->PushCount(), 1);
  EXPECT_EQ(nested, 5);
  EXPECT_FALSE(store_->IsBusy());
  delete store_->CurviStrings()[0];
  store_->CurviStrings().Clear();
}

// While the core waits for a line or runs, a frame neither pushes nor imports nor asks the core
// for layouts; the core's own push request runs at once; the first Idle frame catches up.
TEST_F(Store, FramesInsideTheCoreLeaveTheExchangeToTheFirstIdleFrame) {
  struct Inside {
    CoreState state = CoreState::Idle;
    std::string out;
    int pushes = -1, imports = -1, layoutCalls = -1;
  };
  const auto insideFrame = [&](Inside& seen) {
    seen.state = console_.State();
    values_.SetChanged(3);
    resetCoreCalls();
    seen.out = frame();
    seen.pushes = store_->PushCount();
    seen.imports = store_->ImportCount();
    store_->Draw();
    seen.layoutCalls = 0;
    for (const char* w : kLayoutWrappers) seen.layoutCalls += coreCalls(w);
  };

  // Waiting for a line in WELL, with the wells edited and the polygons changed by the core.
  load("poly\ninput A\n0 0\n10 0\n10 10\n0 10\n0 0\nretu\n");
  ASSERT_EQ(CORElfbnchanged(), 1);
  const int pushesBefore = store_->PushCount();
  const int importsBefore = store_->ImportCount();
  Inside waiting;
  int pushedInWait = -1;
  app().startEventSubLoop = [&] {
    if (waiting.state != CoreState::Idle) return;
    insideFrame(waiting);
    testing::internal::CaptureStdout();
    core::guiCallbacks().pushModel();  // the core asks for the model: pushed at once
    testing::internal::GetCapturedStdout();
    pushedInWait = store_->PushCount();
  };
  app().stopEventSubLoop = [] {};
  type("well");
  EXPECT_EQ(waiting.state, CoreState::WaitingForLine);
  EXPECT_EQ(waiting.out, "");
  EXPECT_EQ(waiting.pushes, pushesBefore);
  EXPECT_EQ(waiting.imports, importsBefore);
  EXPECT_EQ(waiting.layoutCalls, 0);
  EXPECT_EQ(pushedInWait, pushesBefore + 1);

  // Running: a frame drawn while the core shows a console line.
  Inside running;
  core::GuiCallbacks& cb = core::guiCallbacks();
  const auto showLine = cb.showConsoleLine;
  cb.showConsoleLine = [&](const int* codes, int n) {
    if (running.state == CoreState::Idle) insideFrame(running);
    showLine(codes, n);
  };
  type("retu");
  cb.showConsoleLine = showLine;
  EXPECT_EQ(running.state, CoreState::Running);
  EXPECT_EQ(running.out, "");
  EXPECT_EQ(running.pushes, pushesBefore + 1);
  EXPECT_EQ(running.imports, importsBefore);
  EXPECT_EQ(running.layoutCalls, 0);

  // The first Idle frame pushes the edits and imports the core's polygons.
  ASSERT_EQ(console_.State(), CoreState::Idle);
  ASSERT_TRUE(values_.IsChanged(3));
  const std::string out = frame();
  EXPECT_EQ(out, "");
  EXPECT_EQ(store_->PushCount(), pushesBefore + 2);
  EXPECT_EQ(store_->ImportCount(), importsBefore + 1);
  EXPECT_FALSE(values_.IsChanged(3));
}


TEST(PropertiesDialogs, ReloadOnceAfterAReset) {
  ResetPropertiesDialogs();
  EXPECT_TRUE(TakePropertiesReload(PropertiesDialog::Polygon));
  EXPECT_FALSE(TakePropertiesReload(PropertiesDialog::Polygon));
  EXPECT_TRUE(TakePropertiesReload(PropertiesDialog::ReferencePoint));
}
