// Wells and reference points of the model store with the real core: capacity, the push and the
// import, labels, the project-file lines and their round trip through the core's modules.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/bridge/CoreRoutines.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/well/Well.h"
#include "gui/well/WellTools.h"
#include "gui/testhooks.h"
#include "support/headless_toolkit.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

using Kind = ArrayContainer_c::Kind;

// Wells are made on the heap and handed to the store's lists by the tests, and TearDown frees
// them. Tests that loop over cases call TearDown and SetUp themselves between cases, so the pair
// must be able to run more than once within one test.
class WellTest : public PolygonTest {
 protected:
  // Wells, reference points and dialogs go before the base fixture is taken down, because the
  // base's part must still be alive while they are removed. Whatever a test adds to the store must
  // be covered here, or it leaks into the next case of a looping test.
  void TearDown() override {
    for (Kind kind : {Kind::kGivenWell, Kind::kHeadWell, Kind::kTheissWell, Kind::kMultiWell})
      deleteElements(kind);
    for (int i = 0; i < store_.ReferencePoints().Count(); ++i) delete store_.ReferencePoints()[i];
    // The loop above deletes the objects through the list's slots; clearing the list afterwards
    // keeps it from handing out pointers to freed points.
    store_.ReferencePoints().Clear();
    clearDialogsForTest();
    PolygonTest::TearDown();
  }

  Toolkit_c kit_{"Input"};

  // Kind and W are independent arguments, so the caller must pair them: the list of a kind is
  // later read back with casts to its class. The store's list keeps the pointer and TearDown
  // deletes the well, so the returned pointer must not be deleted directly. The changed flag is
  // left alone; a test that wants a push sets flag 3 itself.
  template <class W>
  W* addWell(Kind kind, int layer, P at, double radius = 0.3, const char* label = "") {
    auto* well = new W;
    well->m_layer = layer;
    well->m_position = at;
    well->m_radius = radius;
    if (label[0] != '\0') well->SetLabel(label);
    store_.All(kind).Append(well);
    return well;
  }

  // n plain given wells.
  void fill(Kind kind, int n) {
    for (int i = 0; i < n; ++i) {
      // Any kind other than the multi-aquifer one gets a GivenWell_c, so the function fits just
      // these two lists. The positions (0,0), (1,0), (2,0) and so on keep the wells apart.
      if (kind == Kind::kMultiWell) addWell<MWell_c>(kind, 1, {double(i), 0});
      else addWell<GivenWell_c>(kind, 1, {double(i), 0});
    }
  }

  // One well of each kind: given on givenLayer, the others on layer 1 (head on headLayer).
  void addOneOfEach(int givenLayer, int headLayer) {
    // The strength has no exact single-precision form, which makes it a real test of the rounding
    // in snapshot().
    addWell<GivenWell_c>(Kind::kGivenWell, givenLayer, {100, 200}, 0.3, "#1")->m_strength =
        1161.638;
    addWell<HeadWell_c>(Kind::kHeadWell, headLayer, {-5, 7.5}, 0.5, "H")->m_head = 12.25;
    TheissWell_c* theis = addWell<TheissWell_c>(Kind::kTheissWell, 1, {5, 5}, 0.3, "T");
    theis->m_strength = 100;
    theis->m_startTime = 2;
    theis->m_storage = 0.2;
    MWell_c* multi = addWell<MWell_c>(Kind::kMultiWell, 1, {2500, -7.5}, 0.3, "Deep");
    multi->m_strength = 100;
    // Two aquifers need a model of at least two layers before this well can be read back by the
    // core; the round-trip test puts an aquifer block in front for that.
    multi->m_aquiferCount = 2;
  }

  // The text goes through a real file because the console loads by path. The name is fixed, so a
  // second load overwrites the first, and it is the name the error box shows in the refused-radius
  // test.
  void load(const std::string& text) {
    writeFile(dir_ / "model.dat", text + "switch\n  end\n");  // ends as a saved project ends
    console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  }


  // Every well and reference point as the core holds them (single precision).
  std::vector<std::string> snapshot() {
    // The rows come from the store's objects, not from the core, so a test must import before it
    // can compare what the core holds.
    std::vector<std::string> rows;
    char row[200];
    // Rounding through float puts values set in double and values returned by the core on the same
    // footing: 0.3 prints as 0.300000012 either way. Nine significant digits are enough to tell
    // any two floats apart.
    const auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    for (Kind kind : {Kind::kGivenWell, Kind::kHeadWell, Kind::kTheissWell, Kind::kMultiWell}) {
      const ListRef all = store_.All(kind);
      for (int i = 0; i < all.Count(); ++i) {
        auto* w = static_cast<Well_c*>(all[i]);
        double value = 0, extra = 0;
        if (auto* g = dynamic_cast<GivenWell_c*>(w)) value = g->m_strength;
        if (auto* h = dynamic_cast<HeadWell_c*>(w)) value = h->m_head;
        // The comma joins both assignments into one statement, so both stay under the if.
        if (auto* t = dynamic_cast<TheissWell_c*>(w)) value = t->m_strength, extra = t->m_startTime;
        if (auto* m = dynamic_cast<MWell_c*>(w)) extra = m->m_aquiferCount;
        std::snprintf(row, sizeof row, "%s L%d %.9g %.9g %.9g %.9g %.9g %s", w->GetDisplayName(),
                      w->GetLayer(), f(w->m_position.real()), f(w->m_position.imag()), f(value),
                      f(w->m_radius), extra, w->LabelText());
        rows.emplace_back(row);
      }
    }
    for (int i = 0; i < store_.GetNumReferencePoints(); ++i) {
      auto* r = static_cast<ReferencePoint*>(store_.ReferencePoints()[i]);
      // The import makes a point object for each layer, set or not. Without this skip a snapshot
      // after an import would hold rows that the one before saving lacks. Testing for 0 lets both
      // set values through, 1 from the dialog and -1 from the core.
      if (r->m_initialized == 0) continue;
      std::snprintf(row, sizeof row, "RF L%d %.9g %.9g %.9g", r->GetLayer(),
                    f(r->m_position.real()), f(r->m_position.imag()), f(r->m_head));
      rows.emplace_back(row);
    }
    return rows;
  }

  // The core numbers its wells from 1. The index is copied into a local because the call takes it
  // among its in-and-out arguments; the other results are dropped.
  static P givenInCore(int i) {
    int layer = 0, index = i, label[16], length = 0;
    P centre;
    double radius = 0, rate = 0;
    COREwlgetgiven(layer, index, centre, radius, rate, label, length);
    return centre;
  }
};

// The count that matters is the sum over the lists: 1498 given and 1 multi-aquifer well make 1499
// and leave room for one, while 1499 and 1 make 1500 and do not. At 2000 + 1 the message carries
// 2001 instead of 1500.
TEST_F(WellTest, CapacityNamesTheLimitReachedFirst) {
  struct Case {
    int given, multi;
    const char* message;  // null: one more fits
  } cases[] = {
      {1499, 0, nullptr},
      {1500, 0, "The maximum number of Wells (1500) has been exceeded."},
      {1498, 1, nullptr},  // a multi-aquifer well counts once
      {1499, 1, "The maximum number of Wells (1500) has been exceeded."},
      {2000, 1, "The maximum number of Wells (2001) has been exceeded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Each case needs an empty store, or the wells of the case before would count too. The
    // framework's own TearDown cleans up after the last case.
    TearDown();
    SetUp();
    fill(Kind::kGivenWell, c.given);
    fill(Kind::kMultiWell, c.multi);
    AddWellTool_c tool(&kit_);
    tool.SetKind(AddWellTool_c::kGiven);
    EXPECT_EQ(tool.MouseDown(5, 5), c.message == nullptr);
    EXPECT_EQ(store_.All(Kind::kGivenWell).Count(), c.given + (c.message == nullptr ? 1 : 0));
    if (c.message == nullptr) EXPECT_TRUE(messages().empty());
    else EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    // An accepted click leaves the new well's dialog open, while a refused one must leave neither
    // a well nor a dialog behind.
    EXPECT_EQ(DialogManager::DialogCount(), c.message == nullptr ? 1u : 0u);
  }
}

// Membership of the pick list is what holds a well back from the push. The second half checks that
// the well is not forgotten: once released and reported as modified, it goes over with the others.
TEST_F(WellTest, PushInStoreOrderLeavesOutAWellWithItsDialogOpen) {
  addWell<GivenWell_c>(Kind::kGivenWell, 1, {1, 0});
  GivenWell_c* open = addWell<GivenWell_c>(Kind::kGivenWell, 1, {2, 0});
  addWell<GivenWell_c>(Kind::kGivenWell, 1, {3, 0});
  open->AddToPickList();  // as while its dialog is open
  values_.SetChanged(3);
  store_.PutWells();
  ASSERT_EQ(COREwlnumgiven(), 2);
  EXPECT_EQ(givenInCore(1), P(1, 0));
  EXPECT_EQ(givenInCore(2), P(3, 0));
  EXPECT_FALSE(values_.IsChanged(3));
  // A push must not look like a change made in the core itself. This flag is what the import test
  // expects to find set after a load.
  EXPECT_EQ(CORElfwlchanged(), 0);
  open->RemoveFromPickList();
  // The first push cleared flag 3, so the change is reported anew before pushing again.
  open->ReportModified();
  store_.PutWells();
  ASSERT_EQ(COREwlnumgiven(), 3);
  // The released well takes its store position, number 2, and is not appended behind the well at
  // (3,0).
  EXPECT_EQ(givenInCore(2), P(2, 0));
}

// The store starts with three given wells and the core with two, so the import keeps the first two
// objects, overwrites them in core order and drops the third. Pointers to the kept objects stay
// valid: the well first at (1,0) becomes the core's first, at (50,60).
TEST_F(WellTest, ImportDropsTheSurplusFromTheEndAndReloadsInCoreOrder) {
  startCore();
  GivenWell_c* first = addWell<GivenWell_c>(Kind::kGivenWell, 1, {1, 0});
  GivenWell_c* second = addWell<GivenWell_c>(Kind::kGivenWell, 1, {2, 0});
  addWell<GivenWell_c>(Kind::kGivenWell, 1, {3, 0});
  first->ToggleSelected();
  // Selection lives in two places, the well's own flag and the store's list of selected wells. The
  // test fills both so that it can see the import reset both.
  store_.Selected(Kind::kGivenWell).Append(first);
  load("well\nlayer 2\ngiven\n50 60 7 0.5 [B]\n10 20 5 0.25 [A]\nreturn\n"
       "well\nlayer 1\nhead\n0 0 12 0.3\n1 1 12 0.3\n2 2 12 0.3\nreturn\n");
  ASSERT_NE(CORElfwlchanged(), 0);
  store_.GetWellsFromCore();
  const ListRef given = store_.All(Kind::kGivenWell);
  ASSERT_EQ(given.Count(), 2);
  EXPECT_EQ(given[0], first);
  EXPECT_EQ(given[1], second);
  // The slot freed by the dropped well must be emptied, not just left beyond the count with a
  // stale pointer.
  EXPECT_EQ(given.slot[2], nullptr);
  EXPECT_EQ(first->GetPosition(), P(50, 60));
  EXPECT_EQ(first->GetLayer(), 2);
  EXPECT_EQ(first->GetLabel(), "B");
  EXPECT_EQ(first->m_strength, 7);
  EXPECT_EQ(first->IsSelected(), 0);
  EXPECT_EQ(store_.Selected(Kind::kGivenWell).Count(), 0);
  EXPECT_EQ(second->GetPosition(), P(10, 20));
  EXPECT_EQ(second->m_radius, 0.25);
  EXPECT_EQ(second->IsModified(), 0);
  EXPECT_EQ(store_.All(Kind::kHeadWell).Count(), 3);
  // Two given and three head wells are in the store after the import; the next default label
  // continues from this number.
  EXPECT_EQ(store_.WellCounter(), 5);
}

// Numbers for default labels are not given back. Three wells stand after the import, so the next
// click makes #4; one is then deleted, leaving three again, yet the following click makes #5.
// Reusing the current count would have produced a second #4.
TEST_F(WellTest, DefaultLabelsCountEveryWellEverCreated) {
  startCore();
  AddWellTool_c tool(&kit_);
  ASSERT_TRUE(tool.MouseDown(1, 1));
  // The ListRef is a live view of the list, so this one copy follows the import, the clicks and
  // the deletion below.
  const ListRef head = store_.All(Kind::kHeadWell);
  EXPECT_EQ(static_cast<Well_c*>(head[0])->GetLabel(), "#1");
  load("well\nlayer 1\nhead\n0 0 12 0.3\n1 1 12 0.3\n2 2 12 0.3\nreturn\n");
  store_.GetWellsFromCore();
  ASSERT_TRUE(tool.MouseDown(5, 5));
  ASSERT_EQ(head.Count(), 4);
  EXPECT_EQ(static_cast<Well_c*>(head[3])->GetLabel(), "#4");
  store_.DeleteHeadWell(head[0]);
  ASSERT_TRUE(tool.MouseDown(6, 6));
  // Index 3 again: the deletion closed the gap at the front, leaving three wells at 0 to 2.
  EXPECT_EQ(static_cast<Well_c*>(head[3])->GetLabel(), "#5");
}

// The expected strings fix the layout the core's commands read, spaces included. An unlabelled
// well gets no brackets at all, and a layer with no wells of a kind gives an empty string, not an
// empty block.
TEST_F(WellTest, ProjectLinesAsWritten) {
  addOneOfEach(1, 2);
  addWell<GivenWell_c>(Kind::kGivenWell, 1, {1, 2}, 0.1);  // no label

  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveGivenWells(f, 1); }),
            "well\n  layer 1\n  given\n  100 200 1161.638 0.3 [#1]\n  1 2 0 0.1\n  return\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveHeadWells(f, 2); }),
            "well\n  layer 2\n  head\n  -5 7.5 12.25 0.5 [H]\n  return\n");
  // A Theis well takes two lines: position and label first, then strength, radius, start time and
  // storage. The label therefore does not end the record as it does for the other kinds.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveTheissWells(f, 1); }),
            "well\n  layer 1\n  twell\n  5 5 [T]\n 100 0.3 2 0.2\n  return\n");
  // The number after the keyword is the well's aquifer count, which belongs to the block's
  // heading, not to the well's own line.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveMultiWells(f, 1); }),
            "well\n  layer 1\n  multi 2\n  2500 -7.5 100 0.3 [Deep]\n  return\n");
  // No block for a layer without wells of a kind.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveHeadWells(f, 1); }), "");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveTheissWells(f, 2); }), "");
}

// Given well B is left out of a block that A opens, and the head wells, none of them selected,
// write nothing at all.
TEST_F(WellTest, SaveSelectedWritesOnlySelectedWellsTheisIncluded) {
  GivenWell_c* a = addWell<GivenWell_c>(Kind::kGivenWell, 1, {1, 1}, 0.3, "A");
  addWell<GivenWell_c>(Kind::kGivenWell, 1, {2, 2}, 0.3, "B");
  addWell<HeadWell_c>(Kind::kHeadWell, 1, {3, 3}, 0.3, "C");
  TheissWell_c* t = addWell<TheissWell_c>(Kind::kTheissWell, 1, {4, 4}, 0.3, "T");
  a->ToggleSelected();
  t->ToggleSelected();
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedGivenWells(f, 1); }),
            "well\n  layer 1\n  given\n  1 1 0 0.3 [A]\n  return\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedHeadWells(f, 1); }), "");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedTheissWells(f, 1); }),
            "well\n  layer 1\n  twell\n  4 4 [T]\n 0 0.3 0 0.3\n  return\n");
}

// Written with all the digits given, the second case would take 94 columns. The numbers are
// shortened instead, here to ten significant digits (4512345.123456789 becomes 4512345.123), and
// the label is kept whole.
TEST_F(WellTest, LongLinesStayWithinTheColumnsTheCoreReads) {
  struct Case {
    P at;
    double head, radius;
    const char* label;
    std::string line;
    bool warned;
    bool unresolved;  // the radius is below the coordinate spacing there: the core says so
  } cases[] = {
      {{-4.5e6, -7.7e6}, -1.0e8, 1000, "ABCDEFGHIJKLMN",
       "  -4500000 -7700000 -1e+08 1000 [ABCDEFGHIJKLMN]", false, false},
      {{4512345.123456789, -7712345.987654321}, 123.45678901234567, 0.30000000000000004,
       "ABCDEFGHIJKLMN", "  4512345.123 -7712345.988 123.456789 0.3 [ABCDEFGHIJKLMN]", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TearDown();
    SetUp();
    startCore();
    HeadWell_c* well = addWell<HeadWell_c>(Kind::kHeadWell, 1, c.at, c.radius, c.label);
    well->m_head = c.head;
    const std::size_t before = console_.Log().size();
    const std::string block = written([&](std::FILE* f) { store_.SaveHeadWells(f, 1); });
    EXPECT_EQ(block, "well\n  layer 1\n  head\n" + c.line + "\n  return\n");
    EXPECT_LE(c.line.size(), 80u);
    int warnings = 0;
    for (const std::string& line : logFrom(before))
      if (line.find("Warning") != std::string::npos) ++warnings;
    // The warning is counted per well: one line in the log although more than one number of the
    // well was shortened.
    EXPECT_EQ(warnings, c.warned ? 1 : 0);
    // Read back by the core: the written values and the label.
    const std::size_t loaded = console_.Log().size();
    // The log position is taken afresh before this load, so that what the save wrote to the log is
    // not searched for read errors.
    load(block);
    const auto errors = errorLines(loaded);
    // Between about 4.19 and 8.39 million neighbouring single-precision numbers lie 0.5 apart, so
    // a radius of 0.3 vanishes there while 1000 does not. The core reports it but still keeps the
    // well, as the count of 1 below requires.
    if (c.unresolved) {
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors.front().find("BELOW WHAT COORDINATES HOLD"), std::string::npos)
          << errors.front();
    } else {
      EXPECT_TRUE(errors.empty());
    }
    store_.GetWellsFromCore();
    ASSERT_EQ(store_.All(Kind::kHeadWell).Count(), 1);
    auto* back = static_cast<HeadWell_c*>(store_.All(Kind::kHeadWell)[0]);
    EXPECT_EQ(back->GetLabel(), c.label);
    // The core keeps single precision: the written numbers as it holds them.
    std::istringstream numbers(c.line);
    double x = 0, y = 0, head = 0, radius = 0;
    // The comparison starts from the printed line, not from the case's own values, because the
    // digits cut off in writing cannot come back. Reading stops before the label.
    numbers >> x >> y >> head >> radius;
    EXPECT_EQ(float(back->m_position.real()), float(x));
    EXPECT_EQ(float(back->m_position.imag()), float(y));
    EXPECT_EQ(float(back->m_head), float(head));
    EXPECT_EQ(float(back->m_radius), float(radius));
  }
}

// Save, tear everything down, load the text into a fresh core, import, and compare the two
// snapshots. Because the store is rebuilt in between, a match can only come from the written text.
TEST_F(WellTest, BlocksReadBackThroughTheCoreGiveTheSameWells) {
  startCore();
  addOneOfEach(2, 1);
  ReferencePoint* point = store_.NewReferencePoint();
  point->m_layer = 1;
  point->m_position = P(1000, 0);
  point->m_head = 20;
  // A point is written to the project only when it is marked as set, so one placed by hand needs
  // the mark.
  point->m_initialized = 1;
  const auto saveAll = [&](std::FILE* f) {
    for (int layer = 1; layer <= 2; ++layer) {
      store_.SaveReferencePoints(f, layer);
      store_.SaveGivenWells(f, layer);
      store_.SaveHeadWells(f, layer);
      store_.SaveTheissWells(f, layer);
      store_.SaveMultiWells(f, layer);
    }
  };
  const std::string text = written(saveAll);
  const std::vector<std::string> before = snapshot();
  EXPECT_NE(text.find("reference\n  layer 1\n  1000 0 20\n  return\n"), std::string::npos);
  TearDown();
  SetUp();
  startCore();
  const std::size_t logged = console_.Log().size();
  // The project's aquifer block comes first and gives the model its layers.
  load("aqui\nlaye 2\nretu\n" + text);
  EXPECT_EQ(errorLines(logged), std::vector<std::string>{});
  store_.GetWellsFromCore();
  store_.GetReferencePointsFromCore();
  EXPECT_EQ(snapshot(), before);
  // Equal snapshots prove little if both are short; four wells and one reference point make five
  // rows.
  EXPECT_EQ(before.size(), 5u);
}

// A project saved with a radius the well commands now refuse: the box of the opening names the
// well's line, and the other wells of the block are read.
TEST_F(WellTest, ProjectWithARefusedRadiusNamesItsLineAndKeepsTheOthers) {
  startCore();
  app().messages.clear();
  load("well\ngive\n10 10 100 1e-4 [tiny]\n20 20 100 0.3 [kept]\nretu\n");
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "1 error occurred while opening file:\n\nmodel.dat\n\nline 3: "
                            "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++\n\nSee Command Console "
                            "for details.\n"});
  store_.GetWellsFromCore();
  EXPECT_EQ(snapshot(), std::vector<std::string>{"Given Well L1 20 20 100 0.300000012 0 [kept]"});
}

TEST_F(WellTest, ReferencePointsOnePerLayerAndOnlySetOnesWritten) {
  startCore();
  load("reference\nlayer 1\n1000 0 20\nreturn\nwell\nlayer 3\nhead\n0 0 10 0.3\nreturn\n");
  // Naming layer 3 in the well block is enough for the core to have three layers, though no
  // aquifer block was loaded.
  ASSERT_EQ(COREaqgetnlayers(), 3);
  store_.GetReferencePointsFromCore();
  ASSERT_EQ(store_.GetNumReferencePoints(), 3);
  for (int layer = 1; layer <= 3; ++layer) {
    ReferencePoint* point = store_.GetReferencePoint(layer);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(IsReferencePointInitialized(point), layer == 1 ? 1 : 0);
  }
  // Set by the core's own command: the core's true value.
  EXPECT_EQ(store_.GetReferencePoint(1)->m_initialized, -1);
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveReferencePoints(f, 1); }),
            "reference\n  layer 1\n  1000 0 20\n  return\n");
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveReferencePoints(f, 2); }), "");

  // "+RF" on a set layer refuses; on layer 2 it takes the layer's object to the click.
  AddRFTool_c add(&kit_);
  values_.PutILayer(1);
  // The click reports true even though it is refused, so the message and the missing dialog are
  // what tell a refusal from a placement.
  EXPECT_TRUE(add.MouseDown(5, 5));
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Only one reference point can be added per layer.\n\nView or modify "
                            "the existing point with the Edit tool."});
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  values_.PutILayer(2);
  ASSERT_TRUE(add.MouseDown(30, 40));
  // The import already made an object for layer 2. The tool must reuse it, keeping the count at 3,
  // or the layer would end up with two points.
  EXPECT_EQ(store_.GetNumReferencePoints(), 3);
  EXPECT_EQ(store_.GetReferencePoint(2)->GetPosition(), P(30, 40));
  EXPECT_EQ(DialogManager::TopDialog(), store_.GetReferencePoint(2));
}

// Both points start at the origin, so the click hits them equally and just the layer can decide.
// Flag 12 at the end is what lets the next push of reference points take the new position over.
TEST_F(WellTest, MoveReferenceToolIgnoresOtherLayers) {
  ReferencePoint* one = store_.NewReferencePoint();
  one->m_layer = 1;
  ReferencePoint* two = store_.NewReferencePoint();
  two->m_layer = 2;
  values_.PutILayer(2);
  MoveRFTool_c move(&kit_);
  move.MouseDown(0, 0);
  EXPECT_EQ(move.HeldPoint(), two);
  move.MouseMoved(10, 10, true);
  move.MouseUp(20, 0);
  EXPECT_EQ(two->GetPosition(), P(20, 0));
  EXPECT_EQ(one->GetPosition(), P(0, 0));
  EXPECT_FALSE(two->IsPicked());
  EXPECT_TRUE(values_.IsChanged(12));
}

// The click lands exactly on the well, which also lies inside the square from (0,0) to (10,10).
// Since the multi-aquifer well does not take the click, the polygon under it is selected.
TEST_F(WellTest, RightClickNextToAMultiAquiferWellFallsThroughToPolygons) {
  addWell<MWell_c>(Kind::kMultiWell, 1, {5, 5})->m_aquiferCount = 2;
  add(square(0, 0, 10), "SQ");
  AddWellTool_c tool(&kit_);
  tool.RightMouseDown(5, 5);
  EXPECT_EQ(store_.Selected(Kind::kMultiWell).Count(), 0);
  EXPECT_EQ(store_.Selected(Kind::kPolygon).Count(), 1);
}

TEST_F(WellTest, RightClickTogglesHeadWellsOfTheLayerAndGivenWellsOfAnyLayer) {
  HeadWell_c* head = addWell<HeadWell_c>(Kind::kHeadWell, 1, {0, 0});
  addWell<HeadWell_c>(Kind::kHeadWell, 2, {50, 0});
  GivenWell_c* given = addWell<GivenWell_c>(Kind::kGivenWell, 1, {100, 0});
  // The wells were put straight into the store's lists, so the visible lists are rebuilt before
  // picking.
  store_.BuildVisibleLists();
  EXPECT_EQ(store_.PickWellAt({1, 0}, 5), 1);
  EXPECT_EQ(head->IsSelected(), 1);
  EXPECT_EQ(store_.PickWellAt({50, 0}, 5), 0);  // another layer's head well
  EXPECT_EQ(store_.PickWellAt({100, 1}, 5), 1);
  EXPECT_EQ(store_.Selected(Kind::kGivenWell).Count(), 1);
  // A second hit on the same well takes the selection back, from the flag and from the list alike.
  EXPECT_EQ(store_.PickWellAt({0, 1}, 5), 1);
  EXPECT_EQ(head->IsSelected(), 0);
  EXPECT_EQ(store_.Selected(Kind::kHeadWell).Count(), 0);
  // Of the wells hit above, just the given one is still selected, so it goes and both head wells
  // stay. Its pointer must not be used after this.
  store_.DeleteSelectedWells();
  EXPECT_EQ(store_.All(Kind::kGivenWell).Count(), 0);
  EXPECT_EQ(store_.All(Kind::kHeadWell).Count(), 2);
  (void)given;
  // A given well of another layer without a chain: the search goes on to the head wells.
  GivenWell_c* deeper = addWell<GivenWell_c>(Kind::kGivenWell, 2, {0, 0});
  EXPECT_EQ(store_.PickWellAt({0, 0}, 5), 1);
  EXPECT_EQ(deeper->IsSelected(), 0);
  EXPECT_EQ(head->IsSelected(), 1);
}

// A press that finds no movable well must leave the following move and release without effect,
// which the multi-aquifer well shows by staying at (50,0).
TEST_F(WellTest, MoveToolDragsGivenHeadAndTheisWellsButNotMultiAquiferOnes) {
  MWell_c* multi = addWell<MWell_c>(Kind::kMultiWell, 1, {50, 0});
  multi->m_aquiferCount = 1;
  TheissWell_c* theis = addWell<TheissWell_c>(Kind::kTheissWell, 1, {0, 0});
  store_.BuildVisibleLists();
  MoveWellTool_c move(&kit_);
  move.MouseDown(50, 1);
  EXPECT_EQ(move.PickedWell(), nullptr);
  move.MouseMoved(60, 10, true);
  move.MouseUp(60, 10);
  EXPECT_EQ(multi->GetPosition(), P(50, 0));
  // Cleared here so that finding flag 3 set at the end proves the drag raised it.
  values_.ClearChanged(3);
  move.MouseDown(1, 1);
  ASSERT_EQ(move.PickedWell(), theis);
  EXPECT_TRUE(theis->IsPicked());
  move.MouseMoved(10, 10, true);
  // The well jumps to the cursor instead of keeping the grab offset: taken at (1,1) while standing
  // at (0,0), it lands on (10,10), not (9,9).
  EXPECT_EQ(theis->GetPosition(), P(10, 10));
  move.MouseUp(20, -5);
  EXPECT_EQ(theis->GetPosition(), P(20, -5));
  EXPECT_FALSE(theis->IsPicked());
  EXPECT_TRUE(values_.IsChanged(3));
  EXPECT_EQ(move.PickedWell(), nullptr);
}

// The dialogs and the option panel, drawn by the GUI toolkit without a back end; buttons are
// pressed by their identifiers.
class WellDialogTest : public WellTest {
 protected:
  // The core's reference point of the layer, which must be set.
  static P corePoint(int layer) {
    // The head is asked for but not used. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    double head = -1;
    P at;
    core::LOGICAL set = 0;
    COREgetrfpoint(layer, head, at, set);
    EXPECT_NE(set, 0);
    return at;
  }
  void SetUp() override {
    WellTest::SetUp();
    // The toolkit is built after the base fixture and dropped before it in TearDown. The optional
    // lets its life follow these calls, not the fixture object's.
    ui_.emplace();
  }
  void TearDown() override {
    ui_.reset();
    WellTest::TearDown();
  }
  void frame(Tool_c* panel = nullptr) {
    // Everything drawn must lie between NewFrame and Render. The top dialog is drawn in each
    // frame, the option panel just when a tool is passed.
    ImGui::NewFrame();
    DialogManager::ShowTopDialog();
    if (panel != nullptr) panel->OptionPanel();
    ImGui::Render();
  }
  // Presses the item of the window in the next frames.
  void press(const char* window, const char* item, Tool_c* panel = nullptr) {
    frame(panel);  // an auto-sized window settles over two frames
    frame(panel);
    // The window exists only once it has been drawn, hence the frames before. A failed ASSERT
    // leaves this helper but not the calling test, which runs on.
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    ASSERT_NE(w, nullptr) << window;
    // The identifier is hashed from the window's root, so this reaches items that are not nested
    // under a further pushed identifier. The request is queued and takes effect in a later frame,
    // so frames must follow.
    ImGui::ActivateItem(w->GetID(item));
    frame(panel);
    frame(panel);
  }

  std::optional<HeadlessToolkit> ui_;
};

TEST_F(WellDialogTest, NewHeadWellReachesTheCoreOnlyAfterOK) {
  startCore();
  AddWellTool_c tool(&kit_);
  ASSERT_TRUE(tool.MouseDown(3, 4));
  auto* well = static_cast<HeadWell_c*>(store_.All(Kind::kHeadWell)[0]);
  EXPECT_EQ(well->m_head, 10.0);
  // The panel's default is a float, so the stored radius is the widened 0.03f, which differs from
  // the double 0.03.
  EXPECT_EQ(well->m_radius, double(0.03f));
  frame();
  EXPECT_TRUE(well->IsPicked());
  values_.SetChanged(3);
  store_.PutWells();
  // The push ran with flag 3 set, yet the well is held back because it is on the pick list while
  // its dialog is open.
  EXPECT_EQ(COREwlnumhead(), 0);
  press("Head-Specified Well", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_FALSE(well->IsPicked());
  // The push above used up the flag, so its being set again comes from OK.
  EXPECT_TRUE(values_.IsChanged(3));
  store_.PutWells();
  EXPECT_EQ(COREwlnumhead(), 1);
  EXPECT_EQ(well->IsModified(), 0);
  // OK without a change: nothing to push.
  well->OpenPropertiesDialog();
  press("Head-Specified Well", "OK");
  EXPECT_EQ(DialogManager::DialogCount(), 0u);
  EXPECT_EQ(well->IsModified(), 0);
  EXPECT_FALSE(values_.IsChanged(3));
}

// The refusal must not half-close anything: the dialog, its open mark and the pick-list entry all
// stay, so the user can correct the value.
TEST_F(WellDialogTest, RadiusOfZeroIsRefusedAndTheDialogStays) {
  GivenWell_c* well = addWell<GivenWell_c>(Kind::kGivenWell, 1, {0, 0}, 0.0);
  well->OpenPropertiesDialog();
  press("Given-Strength Well", "OK");
  EXPECT_EQ(messages(),
            std::vector<std::string>{"The well radius must lie between 0.001 and 1e+15."});
  EXPECT_EQ(DialogManager::DialogCount(), 1u);
  EXPECT_EQ(well->m_dialogOpen, 1);
  EXPECT_TRUE(well->IsPicked());
  store_.DeleteGivenWell(well);  // leaves the pick list with it
  // A leftover entry would point to a freed well.
  EXPECT_EQ(store_.PickList().Count(), 0);
}

TEST_F(WellDialogTest, PanelDefaultsAndTheWellAreaChoice) {
  AddWellTool_c tool(&kit_);
  tool.SetKind(AddWellTool_c::kGiven);
  EXPECT_TRUE(tool.GainCurToolFocus());
  EXPECT_TRUE(tool.m_optionPanelOpen);
  press("Add Wells", "Add Well-Area Elements", &tool);
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Well-Area Elements are under construction and are not available "
                            "yet in the GUI"});
  EXPECT_EQ(tool.Kind(), AddWellTool_c::kGiven);
  press("Add Wells", "Close", &tool);
  EXPECT_FALSE(tool.m_optionPanelOpen);
  // The defaults are single precision.
  const float radius = AddWellTool_c::s_defaultRadius;
  AddWellTool_c::s_defaultRadius = 0.1f;
  ASSERT_TRUE(tool.MouseDown(1, 1));
  AddWellTool_c::s_defaultRadius = radius;
  auto* well = static_cast<GivenWell_c*>(store_.All(Kind::kGivenWell)[0]);
  EXPECT_EQ(well->m_radius, static_cast<double>(0.1f));
  EXPECT_EQ(well->m_strength, 1.0);
}

// The default radius typed into the panel and ended with Enter: one the well commands refuse is
// refused with the dialogs' message and the default stands; one they take becomes the default.
TEST_F(WellDialogTest, PanelRefusesADefaultRadiusTheWellCommandsRefuse) {
  // The range holds on both sides: 0 and 1e-4 are too small, 2e15 is too large, and the lower
  // limit 0.001 itself is accepted.
  const struct {
    const char* typed;
    float stored;
    const char* message;
  } cases[] = {
      {"1e-4", 0.03f, "The default radius must lie between 0.001 and 1e+15."},
      {"0", 0.03f, "The default radius must lie between 0.001 and 1e+15."},
      {"2e15", 0.03f, "The default radius must lie between 0.001 and 1e+15."},
      {"0.001", 0.001f, nullptr},
  };
  const float radius = AddWellTool_c::s_defaultRadius;
  AddWellTool_c tool(&kit_);
  ImGuiIO& io = ImGui::GetIO();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    AddWellTool_c::s_defaultRadius = 0.03f;
    app().messages.clear();
    frame();  // the panel appears afresh: its radius field has the focus
    frame(&tool);
    frame(&tool);
    io.AddInputCharactersUTF8(c.typed);
    frame(&tool);
    // Enter counts when the key goes from up to down between frames, so it is released again two
    // lines on; a key left down would not register as a new press in the next case.
    io.KeysDown[ImGuiKey_Enter] = true;
    frame(&tool);
    io.KeysDown[ImGuiKey_Enter] = false;
    frame(&tool);
    frame(&tool);
    EXPECT_EQ(AddWellTool_c::s_defaultRadius, c.stored);
    EXPECT_EQ(messages(), c.message != nullptr ? std::vector<std::string>{c.message}
                                               : std::vector<std::string>{});
  }
  AddWellTool_c::s_defaultRadius = radius;
}

TEST_F(WellDialogTest, DraggedReferencePointReachesTheCore) {
  startCore();
  ReferencePoint* point = store_.NewReferencePoint();
  point->m_layer = 1;
  point->MoveTo({7, 8});
  point->OpenPropertiesDialog();
  frame();
  press("Reference Point", "OK");
  // This push uses up flag 12, so the second one carries (30,40) to the core only if the drag has
  // raised the flag again.
  store_.PutReferencePoints();
  MoveRFTool_c move(&kit_);
  move.MouseDown(7, 8);
  move.MouseMoved(15, 8, true);
  move.MouseUp(30, 40);
  store_.PutReferencePoints();
  EXPECT_EQ(corePoint(1), P(30, 40));
}

// Two marks are involved. Drawing the dialog sets the core's flag for the layer, while the
// object's own m_initialized stays 0 until OK. Opening alone, before a frame is drawn, changes
// neither.
TEST_F(WellDialogTest, OpeningTheReferenceDialogSetsTheCoreFlag) {
  startCore();
  ReferencePoint* point = store_.NewReferencePoint();
  point->m_layer = 1;
  point->MoveTo({7, 8});
  point->OpenPropertiesDialog();
  EXPECT_EQ(CORElfrfset(1), 0);
  frame();
  EXPECT_NE(CORElfrfset(1), 0);
  EXPECT_EQ(point->m_initialized, 0);
  press("Reference Point", "OK");
  EXPECT_EQ(point->m_initialized, 1);
  EXPECT_EQ(IsReferencePointInitialized(point), 1);
  EXPECT_TRUE(values_.IsChanged(12));
  store_.PutReferencePoints();
  double head = -1;
  P at;
  core::LOGICAL set = 0;
  COREgetrfpoint(1, head, at, set);
  EXPECT_EQ(at, P(7, 8));
  EXPECT_NE(set, 0);
  EXPECT_FALSE(values_.IsChanged(12));
}

}  // namespace
