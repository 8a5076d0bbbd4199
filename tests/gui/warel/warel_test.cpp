// Well-area elements of given wells with the real core: the chain rules, destruction, the checks
// that mark faulty chains, the push (with the two-aquifer closed form), the import from the core's
// WELL-AREL module and the "warel" block read back by it.
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "core/arel/aquitard.h"
#include "core/elements/ndisch.h"
#include "core/shell/entry.h"
#include "core/warel/wastore.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/warel/Warel.h"
#include "gui/well/Well.h"
#include "support/polygon_fixture.h"
#include "support/test_elements.h"

using namespace aem;

namespace {

using Kind = ArrayContainer_c::Kind;

// Aquifer 1 (T = 100) over aquifer 2 (T = 300).
constexpr char kTwoAquifers[] =
    "aqui\nlaye 2\nperm 30\nthic 10\nbase -20\nlaye 1\nperm 10\nthic 10\nbase 0\nretu\n";

// Discharge out of the circle of radius r around the origin in a layer, over a 64-gon.
double outflow(int layer, double r) {
  double sum = 0.0;
  for (int k = 0; k < 64; ++k) {
    const std::complex<double> a = std::polar(r, 2 * std::numbers::pi * k / 64);
    const std::complex<double> b = std::polar(r, 2 * std::numbers::pi * (k + 1) / 64);
    float error = 0.0f;
    sum -= core::SPNDISCH(layer, std::complex<float>(a), std::complex<float>(b), 0.0f, 1e-6f,
                          error, 12);
  }
  return sum;
}

class WarelChain : public PolygonTest {
 protected:
  void SetUp() override {
    PolygonTest::SetUp();
    area_ = add(square(-1000, -1000, 2000), "A");
  }

  void TearDown() override {
    // Out of the lists first: a chain leaving the pick list redraws the selected wells.
    const ListRef given = store_.All(Kind::kGivenWell);
    std::vector<AEMObject_c*> wells(given.slot, given.slot + given.Count());
    given.Clear();
    store_.Selected(Kind::kGivenWell).Clear();
    for (AEMObject_c* w : wells) delete w;
    PolygonTest::TearDown();
  }

  GivenWell_c* well(int layer, P at = {0, 0}, double strength = 100) {
    auto* w = new GivenWell_c;
    w->m_layer = layer;
    w->m_position = at;
    w->m_radius = 0.3;
    w->m_strength = strength;
    store_.All(Kind::kGivenWell).Append(w);
    return w;
  }

  // A warel on boundary b of the well's polygon, as the import makes it (top of layer b).
  Warel_c* warel(int b, PolygonBase_c* polygon = nullptr) {
    Warel_c* w = store_.NewWarel();
    w->SetLayer(b);
    w->SetTopFlag(1);
    w->AttachToPolygon(polygon != nullptr ? polygon : area_);
    return w;
  }

  // The chain of the well attached boundary by boundary; the boundaries of the chain from its head.
  static std::vector<int> boundaries(GivenWell_c* w) {
    std::vector<int> list;
    for (Warel_c* e = w->m_warels; e != nullptr; e = e->m_lower) list.push_back(e->GetBoundaryNumber());
    return list;
  }

  // An aquitard point as the store looks for it: a kind, a layer and a boundary flag (the bed
  // for leaky points, whose flag is 0) on the polygon, which owns it.
  void mark(const char* name, int layer, int bed) {
    auto* point = new TestPolyElement;
    point->displayName = name;
    point->m_layer = layer;
    point->bed = bed;
    point->AttachToPolygon(area_);
    area_->AddOwned(point);
  }
  // Leaky aquitard data under every bed from 1 to n.
  void leakyBeds(int n) {
    for (int bed = 1; bed <= n; ++bed) mark("Leaky AT", bed, 0);
  }

  // The core's aquitard points of one kind at three points of polygon 1 (it must be in the core).
  static void coreAquitard(int kind, int layer, int top, int bed, double value) {
    const int entry = core::ATADDPOLY(layer, 1);
    for (P z : {P{-500, -500}, P{500, -500}, P{0, 500}})
      core::ATPUT(kind, layer, top, bed, entry, z, 0.0, value, nullptr, nullptr, 0, nullptr);
    int firstNew = 1;
    core::GENAQUITARDS(firstNew);
  }

  void load(const std::string& text) {
    writeFile(dir_ / "model.dat", text + "switch\n  end\n");  // ends as a saved project ends
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  }

  // Member k of the core's i-th well-area system: boundary and polygon, or {0, 0}.
  static std::pair<int, int> coreMember(int i, int k) {
    int b = 0, layer = 0, polygon = 0;
    P z;
    double q = 0, rw = 0;
    if (COREwagetsequence(i, k, b, layer, z, q, rw, polygon) == 0) return {0, 0};
    return {b, polygon};
  }

  Polygon_c* area_ = nullptr;
};

// ---- chain rules ---------------------------------------------------------------------------

TEST_F(WarelChain, ChainRulesOfAddingAWarel) {
  struct Case {
    const char* name;
    int wellLayer;
    std::vector<int> chain;  // boundaries attached first, in order
    int added;
    bool semiConfined;  // surface resistance above the chain (else confined)
    std::vector<int> after;
    const char* message;  // null: none
  } cases[] = {
      {"first on the top of the well layer", 2, {}, 2, false, {2}, nullptr},
      {"first on its bottom", 2, {}, 3, false, {3}, nullptr},
      {"first off the well layer", 2, {}, 4, false, {},
       "Warels must be added to the boundary either above or below the well layer before they "
       "can be added to the current boundary."},
      {"below the tail", 1, {2}, 3, false, {2, 3}, nullptr},
      {"above the head", 2, {3}, 2, false, {2, 3}, nullptr},
      {"past the tail", 1, {2}, 4, false, {2},
       "New warels must be added to either the boundary above the top warel or the boundary "
       "below the bottom warel."},
      {"past the head", 4, {4}, 2, false, {4},
       "New warels must be added to either the boundary above the top warel or the boundary "
       "below the bottom warel."},
      {"a boundary the chain holds", 1, {2, 3}, 3, false, {2, 3}, nullptr},
      {"fourth of a confined system", 1, {2, 3, 4}, 5, false, {2, 3, 4},
       "Each confined system of well-area elements may have only 3 warels."},
      {"fourth of a semi-confined system", 1, {1, 2, 3}, 4, true, {1, 2, 3, 4}, nullptr},
      {"fifth of a semi-confined system", 1, {1, 2, 3, 4}, 5, true, {1, 2, 3, 4},
       "Each semi-confined system of well-area elements may have only 4 warels."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    values_.PutILayer(1);
    leakyBeds(5);
    if (c.semiConfined) {
      startCore();
      values_.SetChanged(2);
      store_.PushPolygonsToCore();
      coreAquitard(core::ATK_RRES, 1, 1, 0, 50.0);
    }
    GivenWell_c* w = well(c.wellLayer);
    for (int b : c.chain) ASSERT_EQ(w->AttachWarel(warel(b), 1), 1) << b;
    app().messages.clear();
    Warel_c* added = warel(c.added);
    EXPECT_EQ(w->AttachWarel(added, 1), c.message == nullptr && c.after.size() > c.chain.size());
    EXPECT_EQ(boundaries(w), c.after);
    if (c.message != nullptr) EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    else EXPECT_TRUE(messages().empty());
    if (w->m_warels != nullptr) {
      EXPECT_EQ(w->m_warels->m_well, w);
      EXPECT_EQ(w->m_warels->m_upper, nullptr);
      for (Warel_c* e = w->m_warels; e->m_lower != nullptr; e = e->m_lower)
        EXPECT_EQ(e->m_lower->m_upper, e);
    }
    if (added->GetHead() != w->m_warels) delete added;
  }
}

TEST_F(WarelChain, AGapIsSplicedWithoutTheLengthChecks) {
  leakyBeds(5);
  GivenWell_c* w = well(1);
  for (int b : {2, 3, 4}) ASSERT_EQ(w->AttachWarel(warel(b), 1), 1);
  w->m_warels->m_lower->ToggleSelected();
  store_.DeleteSelectedWarels();  // leaves 2 and 4: a gap
  ASSERT_EQ(boundaries(w), (std::vector<int>{2, 4}));
  EXPECT_EQ(w->m_warels->CountGaps(), 1);
  // A confined chain of three is full, yet the gap takes its member back.
  EXPECT_EQ(w->AttachWarel(warel(3), 1), 1);
  EXPECT_EQ(boundaries(w), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(w->m_warels->CountGaps(), 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(WarelChain, ANewHeadNeedsLeakyDataUnderTheOldOne) {
  GivenWell_c* w = well(2);
  ASSERT_EQ(w->AttachWarel(warel(3), 1), 1);
  Warel_c* above = warel(2);
  EXPECT_EQ(w->AttachWarel(above, 1), 0);
  EXPECT_EQ(messages(),
            std::vector<std::string>{
                "The top well-area element attached to this well uses resistance AT for resistance "
                "elements.\nPlease add a resistance AT for leaky elements to the boundary below "
                "the current boundary."});
  EXPECT_EQ(boundaries(w), std::vector<int>{3});
  mark("Leaky AT", 2, 0);  // the bed at the old head's boundary
  EXPECT_EQ(w->AttachWarel(above, 1), 1);
  EXPECT_EQ(w->m_warels, above);
  EXPECT_EQ(above->m_well, w);
  EXPECT_EQ(above->m_lower->m_well, nullptr);
}

// ---- destruction ---------------------------------------------------------------------------

TEST_F(WarelChain, DeletingMembersKeepsTheChainWhole) {
  leakyBeds(5);
  GivenWell_c* w = well(1);
  for (int b : {2, 3, 4}) ASSERT_EQ(w->AttachWarel(warel(b), 1), 1);
  Warel_c* second = w->m_warels->m_lower;
  values_.ClearChanged(10);
  delete w->m_warels;
  EXPECT_EQ(w->m_warels, second);
  EXPECT_EQ(second->m_well, w);
  EXPECT_EQ(second->m_upper, nullptr);
  EXPECT_EQ(boundaries(w), (std::vector<int>{3, 4}));
  EXPECT_EQ(w->GetTopWarelBoundary(), 3);
  EXPECT_TRUE(values_.IsChanged(10));
  EXPECT_EQ(area_->OwnedCount(), 5 + 2);  // the aquitard marks and the members left
  // Selected members go from the bottom up; the last one leaves the well without a chain.
  second->ToggleSelected();
  second->m_lower->ToggleSelected();
  store_.DeleteSelectedWarels();
  EXPECT_EQ(w->m_warels, nullptr);
  EXPECT_EQ(w->HasWarels(), 0);
  EXPECT_EQ(area_->OwnedCount(), 5);
  // Deleting the polygon of a member takes the member out of its chain.
  ASSERT_EQ(w->AttachWarel(warel(2), 1), 1);
  Polygon_c* other = add(square(-50, -50, 100), "B");
  ASSERT_EQ(w->AttachWarel(warel(3, other), 1), 1);
  store_.DeletePolygon(other);
  EXPECT_EQ(boundaries(w), std::vector<int>{2});
}

// ---- checks --------------------------------------------------------------------------------

TEST_F(WarelChain, AquitardDataEachMemberNeeds) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::pair<int, int>>> marks;  // name, layer, flag
    int layer, top, head;
    const char* message;  // null: the data are there
  } cases[] = {
      {"head with leaky data under it", {{"Leaky AT", {1, 0}}}, 2, 1, 1, nullptr},
      {"head on a top with resistance and head data",
       {{"Resistance AT", {1, 1}}, {"Head AT", {1, 1}}}, 1, 1, 1, nullptr},
      {"head on a top with resistance data only", {{"Resistance AT", {1, 1}}}, 1, 1, 1,
       "No AT head for resistivity elements have been added for this coodinate."},
      {"head on a bottom with resistance data",
       {{"Resistance AT", {1, 0}}, {"Head AT", {1, 0}}}, 1, 0, 1,
       "Please add the top well area-element to the top of an aquifer or use AT resistivity for "
       "leaky elements."},
      {"head without any data", {}, 1, 1, 1,
       "No AT resistivity elements have been added for this coodinate."},
      {"member below with resistance data only", {{"Resistance AT", {2, 1}}, {"Head AT", {2, 1}}},
       2, 1, 0,
       "No AT resistivity for leaky elements have been added for this coodinate - please choose "
       "another default."},
      {"member below with leaky data", {{"Leaky AT", {2, 0}}}, 2, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const auto& m : c.marks) mark(m.first, m.second.first, m.second.second);
    EXPECT_EQ(store_.CheckWarelAT({0, 0}, c.layer, c.top, c.head, 1), c.message == nullptr);
    if (c.message != nullptr) EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    else EXPECT_TRUE(messages().empty());
    // Off the polygon no data are found.
    EXPECT_EQ(store_.CheckWarelAT({5000, 0}, c.layer, c.top, c.head, 0), 0);
  }
}

TEST_F(WarelChain, FaultyChainsAreMarkedAndLeftOutUntilMended) {
  startCore();
  load(kTwoAquifers);
  leakyBeds(5);
  values_.SetChanged(2);
  store_.PushPolygonsToCore();
  coreAquitard(core::ATK_LRES, 1, 2, 1, 100.0);
  GivenWell_c* gapped = well(1, {0, 0});
  for (int b : {2, 3, 4}) ASSERT_EQ(gapped->AttachWarel(warel(b), 1), 1);
  delete gapped->m_warels->m_lower;  // 2 and 4
  GivenWell_c* sound = well(1, {100, 0});
  ASSERT_EQ(sound->AttachWarel(warel(2), 1), 1);
  GivenWell_c* dry = well(1, {3000, 0});  // off the polygon: no aquitard data
  Polygon_c* outside = add(square(2900, -100, 200), "OUT");
  ASSERT_EQ(dry->AttachWarel(warel(2, outside), 1), 1);
  ASSERT_EQ(dry->AttachWarel(warel(3, outside), 1), 1);

  EXPECT_EQ(store_.CheckWarels(1), 1 + 2);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "1 well(s) are missing well-area elements in their sequence - please check your "
                "model",
                "2 well-area element(s) do not have the proper AT elements present - please check "
                "your model"}));
  EXPECT_TRUE(gapped->AreWarelsPicked());
  EXPECT_TRUE(gapped->m_warels->m_lower->IsPicked());
  EXPECT_TRUE(dry->AreWarelsPicked());
  EXPECT_FALSE(sound->AreWarelsPicked());
  EXPECT_EQ(store_.CountWarels(), 1);
  EXPECT_EQ(store_.CountWarelWells(), 1);

  // Only the sound chain reaches the core and the project file.
  values_.SetChanged(10);
  app().messages.clear();
  store_.PutWarelsToCore();
  EXPECT_FALSE(values_.IsChanged(10));
  EXPECT_EQ(COREwagetwells(), 1);
  int b = 0, layer = 0, polygon = 0;
  P z;
  double q = 0, rw = 0;
  ASSERT_EQ(COREwagetsequence(1, 1, b, layer, z, q, rw, polygon), 1);
  EXPECT_EQ(z, P(100, 0));
  const std::string block = written([&](std::FILE* f) { store_.SaveWarels(f, 1); });
  EXPECT_EQ(block.find("  0 0 "), std::string::npos);
  EXPECT_NE(block.find("  100 0 "), std::string::npos);

  // Mended, the chain loses its mark at the next check.
  ASSERT_EQ(gapped->AttachWarel(warel(3), 1), 1);
  app().messages.clear();
  EXPECT_EQ(store_.CheckWarels(1), 2);
  EXPECT_FALSE(gapped->AreWarelsPicked());
  EXPECT_FALSE(gapped->m_warels->m_lower->IsPicked());
  EXPECT_EQ(store_.CountWarels(), 1 + 3);
}

// ---- the core ------------------------------------------------------------------------------

// Two aquifers (T = 100 and 300) under a closed top with the bed resistance 100 from the
// aquitard data; the well in aquifer 1 carries one warel on boundary 2. Beyond the reach each
// aquifer carries its transmissivity share of the well. An "AREL" polygon ahead of the warel's
// polygon in the store does not shift the polygon number the core receives.
TEST_F(WarelChain, PushedConfinedSystemSharesTheWellByTransmissivity) {
  startCore();
  store_.DeletePolygon(area_);
  add(square(-10, -10, 20), "AREL");
  area_ = add(square(-1000, -1000, 2000), "A");
  load(std::string(kTwoAquifers) + "refe\n5000 0 20\nretu\nlaye 2\nrefe\n5000 0 20\nretu\nlaye 1\n");
  values_.SetChanged(2);
  store_.PushPolygonsToCore();
  coreAquitard(core::ATK_LRES, 1, 2, 1, 100.0);
  mark("Leaky AT", 1, 0);
  GivenWell_c* w = well(1);
  values_.SetChanged(3);
  store_.PutWells();
  ASSERT_EQ(w->AttachWarel(warel(2), 1), 1);
  EXPECT_EQ(w->m_warels->IsConfined(w->GetPosition()), 1);

  store_.PutWarelsToCore();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(COREwagetwells(), 1);
  EXPECT_EQ(coreMember(1, 1), (std::pair<int, int>{2, 1}));
  EXPECT_EQ(coreMember(1, 2), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(w->m_warels->IsModified(), 0);
  EXPECT_EQ(CORElfwachanged(), 0);

  console_.RunCommand("solv");
  for (double r : {600.0, 900.0}) {
    EXPECT_NEAR(outflow(1, r), -0.25 * 100.0, 0.1) << r;
    EXPECT_NEAR(outflow(2, r), -0.75 * 100.0, 0.1) << r;
  }
  EXPECT_NEAR(outflow(1, 50.0) + outflow(2, 50.0), -100.0, 0.1);
}

// The head of a semi-confined system takes the surface resistance of its own boundary (the top
// of layer 2, not its bottom); a confined head and the members below take the bed resistance.
TEST_F(WarelChain, PushedResistancesFollowTheSystem) {
  struct Case {
    const char* name;
    double topOfLayer2;  // surface resistance there; 0: none (confined)
    std::vector<double> expected;  // boundaries 2 and 3 as the core received them
  } cases[] = {
      {"semi-confined", 50.0, {50.0, 200.0}},
      {"confined", 0.0, {100.0, 200.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    startCore();
    load("aqui\nlaye 3\nretu\n");
    values_.SetChanged(2);
    store_.PushPolygonsToCore();
    if (c.topOfLayer2 > 0) coreAquitard(core::ATK_RRES, 2, 1, 0, c.topOfLayer2);
    coreAquitard(core::ATK_RRES, 2, 2, 0, 70.0);
    coreAquitard(core::ATK_LRES, 1, 2, 1, 100.0);
    coreAquitard(core::ATK_LRES, 2, 2, 2, 200.0);
    leakyBeds(2);
    GivenWell_c* w = well(2);
    ASSERT_EQ(w->AttachWarel(warel(2), 1), 1);
    ASSERT_EQ(w->AttachWarel(warel(3), 1), 1);
    values_.SetChanged(10);
    store_.PutWarelsToCore();
    EXPECT_TRUE(messages().empty());
    EXPECT_NEAR(core::WASYSTEM.RESBND[2], c.expected[0], 1e-3);
    EXPECT_NEAR(core::WASYSTEM.RESBND[3], c.expected[1], 1e-3);
    EXPECT_EQ(core::WASYSTEM.RESBND[4], -1.0);
  }
}

// A semi-confined system entered through the core's module comes over as a chain on the given
// well; its block reads back through the module into the same elements.
TEST_F(WarelChain, ImportedChainWritesABlockTheCoreReadsBack) {
  const std::string model = std::string(kTwoAquifers) +
      "poly\ninput A\n-1000 -1000\n1000 -1000\n1000 1000\n-1000 1000\n-1000 -1000\nretu\n"
      "well\nlayer 1\ngiven\n0 0 100 0.3\nreturn\n";
  const auto coreData = [&] {
    coreAquitard(core::ATK_RRES, 1, 1, 0, 50.0);
    coreAquitard(core::ATK_LRES, 1, 2, 1, 100.0);
  };
  startCore();
  load(model);
  coreData();
  load("ware\npoly A\nwell\n0 0 100 0.3\nboun 1\nboun 2\nretu\nretu\n");
  ASSERT_EQ(COREwagetwells(), 1);
  store_.DeletePolygon(area_);
  store_.ImportPolygonsFromCore();
  ASSERT_EQ(store_.PolygonCount(), 1);
  area_ = store_.PolygonAt(0);
  mark("Resistance AT", 1, 1);
  mark("Head AT", 1, 1);
  mark("Leaky AT", 1, 0);
  store_.GetWellsFromCore();
  store_.GetWarelsFromCore();
  const ListRef given = store_.All(Kind::kGivenWell);
  ASSERT_EQ(given.Count(), 1);
  auto* w = static_cast<GivenWell_c*>(given[0]);
  EXPECT_EQ(boundaries(w), (std::vector<int>{1, 2}));
  EXPECT_EQ(w->m_warels->GetPolygon(), area_);
  EXPECT_EQ(w->m_warels->m_lower->GetPolygon(), area_);
  EXPECT_EQ(w->m_warels->IsConfined(w->GetPosition()), 0);
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(w->AreWarelsPicked());

  // A second import replaces the chain rather than adding one.
  COREwasetchanged(core::LTRUE);
  store_.GetWarelsFromCore();
  EXPECT_EQ(boundaries(w), (std::vector<int>{1, 2}));
  EXPECT_EQ(area_->OwnedCount(), 3 + 2);

  const std::string block = written([&](std::FILE* f) { EXPECT_EQ(store_.SaveWarels(f, 1), 1); });
  EXPECT_EQ(block,
            "warel\n  layer 1\n  polygon A\n  well\n  0 0 100 0.3\n"
            "    polygon A\n    resistance auto\n    boundary 1\n"
            "    polygon A\n    resistance auto\n    boundary 2\n    return\n  return\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveWarels(f, 2); }), "");

  TearDown();
  SetUp();
  startCore();
  load(model);
  coreData();
  const std::size_t logged = console_.Log().size();
  load(block);
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  ASSERT_EQ(COREwagetwells(), 1);
  EXPECT_EQ(coreMember(1, 1), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(coreMember(1, 2), (std::pair<int, int>{2, 1}));
}

// A resistance typed in the module (RESI) belongs to its member: the member asks for no aquitard
// data, pushes that resistance in place of the aquitard data's, and its block names it, and names
// "auto" for the next member, which would otherwise take the typed one too.
TEST_F(WarelChain, ATypedResistanceIsKeptThroughImportPushAndBlock) {
  const std::string model = std::string(kTwoAquifers) +
      "poly\ninput A\n-1000 -1000\n1000 -1000\n1000 1000\n-1000 1000\n-1000 -1000\nretu\n"
      "well\nlayer 1\ngiven\n0 0 100 0.3\nreturn\n";
  startCore();
  load(model);
  coreAquitard(core::ATK_RRES, 1, 1, 0, 1000.0);  // not the typed one's
  coreAquitard(core::ATK_LRES, 1, 2, 1, 250.0);
  load("ware\npoly A\nwell\n0 0 100 0.3\nresi 40\nboun 1\nresi auto\nboun 2\nretu\nretu\n");
  ASSERT_EQ(COREwagetwells(), 1);
  EXPECT_EQ(COREwagettypedresistance(1, 1), 40.0);
  EXPECT_EQ(COREwagettypedresistance(1, 2), -1.0);
  store_.DeletePolygon(area_);
  store_.ImportPolygonsFromCore();
  area_ = store_.PolygonAt(0);
  mark("Leaky AT", 1, 0);  // for the member on boundary 2 only
  store_.GetWellsFromCore();
  store_.GetWarelsFromCore();
  const ListRef given = store_.All(Kind::kGivenWell);
  ASSERT_EQ(given.Count(), 1);
  auto* w = static_cast<GivenWell_c*>(given[0]);
  ASSERT_EQ(boundaries(w), (std::vector<int>{1, 2}));
  EXPECT_EQ(w->m_warels->TypedResistance(), 40.0);
  EXPECT_FALSE(w->m_warels->m_lower->HasTypedResistance());
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(w->AreWarelsPicked());
  EXPECT_EQ(w->m_warels->IsConfined(w->GetPosition()), 0);

  values_.SetChanged(10);
  store_.PutWarelsToCore();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(core::WASYSTEM.RESBND[1], 40.0);
  EXPECT_NEAR(core::WASYSTEM.RESBND[2], 250.0, 1e-3);
  EXPECT_EQ(COREwagettypedresistance(1, 1), 40.0);
  EXPECT_EQ(COREwagettypedresistance(1, 2), -1.0);

  const std::string block = written([&](std::FILE* f) { EXPECT_EQ(store_.SaveWarels(f, 1), 1); });
  EXPECT_EQ(block,
            "warel\n  layer 1\n  polygon A\n  well\n  0 0 100 0.3\n"
            "    polygon A\n    resistance 40\n    boundary 1\n"
            "    polygon A\n    resistance auto\n    boundary 2\n    return\n  return\n");

  TearDown();
  SetUp();
  startCore();
  load(model);
  coreAquitard(core::ATK_LRES, 1, 2, 1, 250.0);
  const std::size_t logged = console_.Log().size();
  load(block);
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  ASSERT_EQ(COREwagetwells(), 1);
  EXPECT_EQ(COREwagettypedresistance(1, 1), 40.0);
  EXPECT_EQ(COREwagettypedresistance(1, 2), -1.0);
  EXPECT_EQ(core::WASYSTEM.RESBND[1], 40.0);
  EXPECT_NEAR(core::WASYSTEM.RESBND[2], 250.0, 1e-3);
}

// Pushes and imports each check the chains; a fault is told once, not at every check, and told
// again when it comes back after it was mended.
TEST_F(WarelChain, AFaultIsToldOnceUntilMended) {
  leakyBeds(5);
  GivenWell_c* w = well(1);
  for (int b : {2, 3, 4}) ASSERT_EQ(w->AttachWarel(warel(b), 1), 1);
  const std::vector<std::string> gap = {
      "1 well(s) are missing well-area elements in their sequence - please check your model"};
  const auto deleteMiddle = [&] {
    w->m_warels->m_lower->ToggleSelected();
    store_.DeleteSelectedWarels();
  };
  deleteMiddle();
  EXPECT_EQ(store_.CheckWarels(0), 1);  // marked without a word
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(store_.CheckWarels(1), 1);
  EXPECT_EQ(messages(), gap);
  app().messages.clear();
  EXPECT_EQ(store_.CheckWarels(1), 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(w->AreWarelsPicked());

  ASSERT_EQ(w->AttachWarel(warel(3), 1), 1);
  EXPECT_EQ(store_.CheckWarels(1), 0);
  EXPECT_FALSE(w->AreWarelsPicked());
  deleteMiddle();
  EXPECT_EQ(store_.CheckWarels(1), 1);
  EXPECT_EQ(messages(), gap);
}

TEST_F(WarelChain, SaveSelectedWritesTheChainsOfSelectedWells) {
  leakyBeds(5);
  GivenWell_c* picked = well(1, {0, 0});
  GivenWell_c* other = well(1, {100, 0});
  for (GivenWell_c* w : {picked, other}) {
    ASSERT_EQ(w->AttachWarel(warel(2), 1), 1);
    ASSERT_EQ(w->AttachWarel(warel(3), 1), 1);
  }
  picked->ToggleSelected();
  other->m_warels->ToggleSelected();  // a member of an unselected well
  const std::string block =
      written([&](std::FILE* f) { EXPECT_EQ(store_.SaveSelectedWarels(f, 1), 1); });
  EXPECT_NE(block.find("  0 0 100 0.3\n"), std::string::npos);
  EXPECT_EQ(block.find("  100 0 100 0.3\n"), std::string::npos);
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "The well area-elements associated with selected (highlighted) wells have been "
                "written.",
                "Only the well area-elements associated with selected (highlighted) wells have "
                "been written."}));
  EXPECT_EQ(store_.CountSelectedWarelWells(), 1);
}

}  // namespace
