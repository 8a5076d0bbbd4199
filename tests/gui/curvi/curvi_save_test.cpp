// Curvilinear strings in the project file and the core: the "string" and "curel" blocks as exact
// texts, the selected-only blocks, the push into the STRING and SD/CUREL modules, the rebuild
// from them, and the round trip of a saved project through "switch" into a new core.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curvi_fixture.h"
#include "gui/bridge/CoreRoutines.h"

using namespace aem;

namespace {

// Tests fill store_, then compare either the text it writes or the core's tables after a push. The
// rebuild tests read those tables into fresh_, a second store, so nothing can be carried over from
// the original objects by accident.
class CurviSave : public CurviTest {
 protected:
  // fresh_ owns the strings that rebuild put into it, so they are deleted here. app().store goes
  // back to store_ because a test that called freshModel ends with the fresh store in use.
  void TearDown() override {
    clearStrings(fresh_);
    app().store = &store_;
    CurviTest::TearDown();
  }
  static void clearStrings(ArrayContainer_c& store) {
    InfArray<AEMObject_c*>& strings = store.CurviStrings();
    // Counting down keeps every remaining index valid whether or not a deletion shortens the
    // array. Clear then drops any pointers left to deleted strings.
    for (int i = strings.Count() - 1; i >= 0; --i) delete strings[i];
    strings.Clear();
  }
  // A string of the store through the nodes, straight elements.
  CurviString_c* stored(const std::vector<P>& nodes, const char* key) {
    CurviString_c* s = polyline(nodes, key);
    // polyline has registered the string in own_, and the base teardown deletes both own_ and the
    // strings of store_. Without this pop the string would be deleted twice. An empty node list is
    // allowed and gives a string without elements.
    own_.pop_back();
    store_.CurviStrings().Append(s);
    return s;
  }
  // The commands read into the core.
  void load(const std::string& commands) {
    writeFile(dir_ / "input.dat", commands + "switch\n  end\n");
    // The length of the log before the load, so that errors reported earlier are not counted
    // against these commands. The ASSERT below only leaves this helper; the calling test goes on.
    const std::size_t from = logFrom(0).size();
    console_.LoadFileIntoORVIK((dir_ / "input.dat").string());
    ASSERT_EQ(errorLines(from), std::vector<std::string>{});
  }
  std::string save(const std::string& name, bool selected = false) {
    const std::string path = (dir_ / name).string();
    // Saves through app().store and not store_, so that after freshModel the same helper writes
    // the fresh store.
    const bool saved = selected ? app().store->SaveSelected(path) : app().store->Save(path);
    EXPECT_TRUE(saved) << name;
    return readFile(path);
  }
  // The part of a saved file from the "string" block to the end of the last "curel" block.
  static std::string curvilinearBlocks(const std::string& text) {
    const std::size_t from = text.find("string\n");
    const std::size_t to = text.find("switch\n  end\n");
    // A missing marker gives an empty text. Two empty texts would compare equal, so a test that
    // compares blocks should also look for something inside them.
    if (from == std::string::npos || to == std::string::npos) return {};
    return text.substr(from, to - from);
  }
  // Both STRING and SD/CUREL emptied, then every string of the store pushed in store order.
  void push(ArrayContainer_c& store) {
    // Both modules are emptied first, so that the numbers in the core follow the store's order
    // from 1 and nothing of an earlier push remains.
    COREcureset();
    COREstrresetgui();
    InfArray<AEMObject_c*>& strings = store.CurviStrings();
    for (int i = 0; i < strings.Count(); ++i) {
      auto* s = static_cast<CurviString_c*>(strings[i]);
      // The geometry has to go first: PutToCore sends nothing for a string that has no STRING
      // number, as the loose string in the push test shows.
      s->PutGeometryToCore();
      s->PutToCore();
    }
  }
  // The store's strings made again from the core, as the store's import does.
  static void rebuild(ArrayContainer_c& store) {
    // The store must be empty before the strings are appended, because the second loop finds
    // STRING number s at index s - 1.
    clearStrings(store);
    int n = 0;
    COREstrgetnstrgui(n);
    for (int s = 1; s <= n; ++s) {
      auto* string = new CurviString_c;
      store.CurviStrings().Append(string);
      string->ReadGeometryFromCore(s);
    }
    int m = 0;
    COREcusendnumstr(m);
    // The core has one SD/CUREL record per string and layer, so several records can lead to the
    // same string. With the strings of the push test, records 2, 3 and 4 all give s = 2 and are
    // read into the string at index 1.
    for (int k = 1; k <= m; ++k) {
      const int s = COREcugetstrgeom(k);
      static_cast<CurviString_c*>(store.CurviStrings()[s - 1])->ReadDataFromCore(k, s);
    }
  }
  // One SD/CUREL record, where polyline is the STRING number from 1. The expected values are
  // listed in the order of these fields, which differs from the argument order of COREcusendstr:
  // there the discharge comes before the points. Equality is exact, also for the discharge.
  struct CoreString {
    int polyline, type, layer, points;
    double discharge;
    bool operator==(const CoreString&) const = default;
  };
  static std::vector<CoreString> coreStrings() {
    std::vector<CoreString> out;
    int m = 0;
    COREcusendnumstr(m);
    for (int k = 1; k <= m; ++k) {
      CoreString c{};
      // Needed for the call only; the number of control points is not compared.
      int controlPoints = 0;
      COREcusendstr(k, c.polyline, c.type, c.layer, c.discharge, c.points, controlPoints);
      out.push_back(c);
    }
    return out;
  }
  // A new core and the fresh store: a saved file is read as in a new run.
  void freshModel() { restartCore(fresh_); }

  ArrayContainer_c fresh_;
};

// Only the first "cu" of a string has three points; each later one starts where the one before
// ended and gives just its middle and end. The second element of RING, from (100, 0) to (100, 50),
// is therefore written as (100, 25) and (100, 50). The curved element is written with its tip (0,
// 20), not with the middle of its arc.
TEST_F(CurviSave, StringBlockHoldsEveryStringsGeometry) {
  CurviString_c* ring = stored({{0, 0}, {100, 0}, {100, 50}, {0, 0}}, "RING");
  ring->m_closed = 1;
  CurviString_c* bend = stored({}, "BEND");
  bend->AddElement(element({-40, 0}, {0, 20}, {40, 0}));
  stored({}, "EMPTY");  // no geometry to write

  const std::string text = written([&](std::FILE* f) { store_.SaveStringGeometries(f); });
  EXPECT_EQ(text,
            "string\n"
            "  closed\n  input RING\n"
            "  cu\n    0.0000000000e+00 0.0000000000e+00\n"
            "    5.0000000000e+01 0.0000000000e+00\n    1.0000000000e+02 0.0000000000e+00\n"
            "  cu\n"
            "    1.0000000000e+02 2.5000000000e+01\n    1.0000000000e+02 5.0000000000e+01\n"
            "  cu\n"
            "    5.0000000000e+01 2.5000000000e+01\n    0.0000000000e+00 0.0000000000e+00\n"
            "    return\n"
            "  open\n  input BEND\n"
            "  cu\n    -4.0000000000e+01 0.0000000000e+00\n"
            "    0.0000000000e+00 2.0000000000e+01\n    4.0000000000e+01 0.0000000000e+00\n"
            "    return\n"
            "  return\n");
  // The count includes the empty string, although the block above has only two.
  EXPECT_EQ(store_.GetNumCurviStrings(), 3);

  // A store without strings writes no block at all, not even the "string" and "return" lines.
  ArrayContainer_c none;
  EXPECT_EQ(written([&](std::FILE* f) { none.SaveStringGeometries(f); }), "");
}

TEST_F(CurviSave, CurelBlockOfALayerHoldsTheStringsWithATypeThere) {
  CurviString_c* drain = stored({{0, 0}, {100, 0}, {200, 0}}, "Q");
  drain->Element(1)->m_dof = 3;
  drain->Element(1)->m_overspec = 2.5;
  // The only source of the discharge in this test, set before the qdrain points are made. Two
  // points share it: the block has 150 once for the string, not 300.
  CUDefaults.qdrainDischarge = 150.0f;
  point(drain->Element(0), 5, {20, 0});
  point(drain->Element(1), 5, {150, 0});
  CurviString_c* heads = stored({{0, 50}, {100, 50}}, "H");
  point(heads->Element(0), 6, {50, 50}, 2);
  stored({}, "EMPTY");

  const auto block = [&](int layer) {
    return written([&](std::FILE* f) { store_.SaveCurel(f, layer); });
  };
  // Element 1 shows the untouched values 6 and 4, element 2 the 3 and 2.5 set above. H is absent
  // because its only point is in layer 2.
  EXPECT_EQ(block(1),
            "curel\n"
            "  layer 1\n  string Q\n  qdrain 1.50000e+02\n"
            "  element 1 6 4.000000\n  element 2 3 2.500000\n"
            "  boundary condition\n    20 0 1\n    150 0 1\n    return\n"
            "  return\n");
  EXPECT_EQ(block(2),
            "curel\n"
            "  layer 2\n  string H\n  head\n  element 1 6 4.000000\n"
            "  boundary condition\n    50 50 20 1\n    return\n"
            "  return\n");
  EXPECT_EQ(block(3), "");
  EXPECT_EQ(store_.CountCurviStringsInLayer(1), 1);
  EXPECT_EQ(store_.CountCurviStringsInLayer(2), 1);
  EXPECT_EQ(store_.CountCurviStringsInLayer(3), 0);
}

TEST_F(CurviSave, SelectedBlocksNeedTheWholeStringAndTheLayersPointsSelected) {
  CurviString_c* whole = stored({{0, 0}, {100, 0}}, "WHOLE");
  CU_c* a = point(whole->Element(0), 6, {50, 0});
  CurviString_c* part = stored({{0, 50}, {100, 50}, {200, 50}}, "PART");
  point(part->Element(0), 6, {50, 50});
  CurviString_c* lines = stored({{0, 90}, {100, 90}}, "LINES");
  point(lines->Element(0), 6, {50, 90});
  whole->ToggleSelected();
  a->m_selected = 1;
  part->Element(0)->m_selected = 1;  // one element of two
  lines->ToggleSelected();           // its point is not selected

  const std::string geometries =
      written([&](std::FILE* f) { store_.SaveSelectedStringGeometries(f); });
  EXPECT_NE(geometries.find("input WHOLE"), std::string::npos);
  EXPECT_NE(geometries.find("input LINES"), std::string::npos);
  EXPECT_EQ(geometries.find("input PART"), std::string::npos);
  // Geometry needs only the elements selected, while this block also needs the string's points of
  // the layer. LINES is thus in the first text and not in this one, which gives the counts 2 and 1
  // below.
  const std::string curel = written([&](std::FILE* f) { store_.SaveSelectedCurel(f, 1); });
  EXPECT_EQ(curel,
            "curel\n  layer 1\n  string WHOLE\n  head\n  element 1 6 4.000000\n"
            "  boundary condition\n    50 0 20 1\n    return\n  return\n");
  EXPECT_EQ(store_.CountSelectedCurviStrings(), 2);
  EXPECT_EQ(store_.CountSelectedCurviStringsInLayer(1), 1);
  // WHOLE has no point in layer 2, so no selected point is missing there, but it has no type to
  // write either.
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedCurel(f, 2); }), "");
}

TEST_F(CurviSave, PushSendsEveryLayerWithATypeAndClearsTheModifiedFlags) {
  CurviString_c* heads = stored({{0, 0}, {100, 0}}, "H");
  point(heads->Element(0), 6, {50, 0}, 2);
  CurviString_c* both = stored({{0, 50}, {100, 50}, {200, 50}}, "B");
  point(both->Element(0), 4, {50, 50}, 1);
  point(both->Element(1), 5, {150, 50}, 3);
  // The discharge comes first and the layer second. Layer 3 is where the string's qdrain point
  // lies, so the 75 appears in that record alone.
  both->SetTotalDischarge(75.0, 3);
  point(both->Element(1), 7, {120, 50}, 4);
  stored({}, "EMPTY");

  push(store_);
  int geometries = 0;
  COREstrgetnstrgui(geometries);
  EXPECT_EQ(geometries, 2);  // the empty string sends nothing
  // The core sums the given strength (1) along the string (200) itself.
  const std::vector<CoreString> expected = {
      {1, 6, 2, 1, 0.0}, {2, 4, 1, 1, 0.0}, {2, 5, 3, 1, 75.0}, {2, 7, 4, 1, 200.0}};
  EXPECT_EQ(coreStrings(), expected);
  for (CurviString_c* s : {heads, both}) {
    EXPECT_EQ(s->m_modified, 0) << s->GetKey();
    for (int i = 0; i < s->Count(); ++i) EXPECT_EQ(s->Element(i)->m_modified, 0) << s->GetKey();
  }

  // A string the store does not hold has no STRING number.
  CurviString_c* loose = polyline({{0, 90}, {50, 90}}, "LOOSE");
  point(loose->Element(0), 6, {20, 90});
  loose->PutToCore();
  EXPECT_EQ(coreStrings().size(), expected.size());
}

TEST_F(CurviSave, RebuildFromTheCoreGivesTheStringsBack) {
  CurviString_c* ring = stored({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, "RING");
  ring->m_closed = 1;
  ring->Element(2)->m_dof = 4;
  ring->Element(2)->m_overspec = 3.0;
  auto* head = static_cast<CUHead_c*>(point(ring->Element(0), 6, {25, 0}));
  head->m_head = 12.5;
  head->m_width = 2.0;
  point(ring->Element(1), 6, {100, 60});
  CurviString_c* drain = stored({}, "CURVED");
  drain->AddElement(element({-40, 0}, {0, 20}, {40, 0}));
  CUDefaults.qdrainDischarge = 30.0f;
  point(drain->Element(0), 5, drain->Element(0)->ArcPoint(-0.3), 2);
  // There is no point in layer 4, so this value is not sent to the core and reads back as 0 at the
  // end of the test.
  drain->m_totalDischarge[4] = 9.0;

  push(store_);
  rebuild(fresh_);
  InfArray<AEMObject_c*>& strings = fresh_.CurviStrings();
  ASSERT_EQ(strings.Count(), 2);
  auto* r = static_cast<CurviString_c*>(strings[0]);
  auto* d = static_cast<CurviString_c*>(strings[1]);
  EXPECT_STREQ(r->GetKey(), "RING");
  EXPECT_EQ(r->m_closed, 1);
  ASSERT_EQ(r->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_POINT_NEAR(r->Element(i)->m_start, ring->Element(i)->m_start, 1e-12);
    EXPECT_POINT_NEAR(r->Element(i)->m_end, ring->Element(i)->m_end, 1e-12);
    EXPECT_EQ(r->Element(i)->m_string, r);
    EXPECT_EQ(r->Element(i)->m_pointsPlaced, 3);
    EXPECT_EQ(r->Element(i)->m_drawable, 1);
  }
  EXPECT_EQ(r->Element(2)->m_dof, 4);
  EXPECT_EQ(r->Element(2)->m_overspec, 3.0);
  ASSERT_EQ(r->Element(0)->DataPointCount(), 1);
  ASSERT_EQ(r->Element(1)->DataPointCount(), 1);
  auto* back = dynamic_cast<CUHead_c*>(r->Element(0)->DataPoint(0));
  ASSERT_NE(back, nullptr);
  EXPECT_POINT_NEAR(back->GetPosition(), P(25, 0), 1e-9);
  EXPECT_EQ(back->m_head, 12.5);
  EXPECT_EQ(back->m_width, 2.0);
  EXPECT_EQ(back->GetLayer(), 1);
  // The point at x = 25 on an element of length 100 lies at 25 / 100 = 0.25 from its start.
  EXPECT_NEAR(back->GetRelativePosition(), 0.25, 1e-9);

  // The curved element and its qdrain point in layer 2; only layer 2's total discharge is set.
  EXPECT_STREQ(d->GetKey(), "CURVED");
  EXPECT_EQ(d->m_closed, 0);
  ASSERT_EQ(d->Count(), 1);
  EXPECT_POINT_NEAR(d->Element(0)->m_tip, P(0, 20), 1e-9);
  EXPECT_FALSE(d->Element(0)->IsStraight());
  ASSERT_EQ(d->Element(0)->DataPointCount(), 1);
  CU_c* q = d->Element(0)->DataPoint(0);
  EXPECT_EQ(q->GetTypeId(), 5);
  EXPECT_EQ(q->GetLayer(), 2);
  EXPECT_POINT_NEAR(q->GetPosition(), drain->Element(0)->ArcPoint(-0.3), 1e-6);
  EXPECT_EQ(static_cast<CUQDrain_c*>(q)->m_totalDischarge, 30.0);
  EXPECT_EQ(d->GetTotalDischarge(2), 30.0);
  EXPECT_EQ(d->GetTotalDischarge(4), 0.0);
  // A data point that fits no element would be discarded with a message, so an empty list confirms
  // that each one found its place.
  EXPECT_TRUE(app().messages.empty());
}

TEST_F(CurviSave, ReadingKeepsTheOtherLayersDischargeAndDiscardsPointsOffTheString) {
  CurviString_c* drain = stored({{0, 0}, {100, 0}}, "D");
  CUDefaults.qdrainDischarge = 40.0f;
  point(drain->Element(0), 5, {60, 0}, 1);
  push(store_);

  // The core's string read onto a string that lies elsewhere.
  CurviString_c* elsewhere = polyline({{0, 500}, {100, 500}}, "ELSEWHERE");
  elsewhere->m_totalDischarge[2] = 7.0;
  // Reads record 1 with STRING number 1, whose point (60, 0) is 500 away from this string. The
  // point is dropped with one message, yet the discharge of layer 1 is still taken over and the 7
  // of layer 2 stays.
  elsewhere->ReadDataFromCore(1, 1);
  EXPECT_EQ(elsewhere->GetTotalDischarge(1), 40.0);
  EXPECT_EQ(elsewhere->GetTotalDischarge(2), 7.0);
  EXPECT_EQ(elsewhere->CountDataPoints(), 0);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"Error reading the 'qdrain CU' string data point located at "
                                     "(6.000000000000000e+01,0.000000000000000e+00); point "
                                     "discarded."});
  EXPECT_EQ(app().messages.front().title, "Error");
}

// A model of two layers with strings of every kind of block, saved, read by a new core, made
// again from its tables and saved once more.
TEST_F(CurviSave, ProjectRoundTripGivesTheSameFile) {
  app().graphics = nullptr;  // the file's window line needs a view with a canvas
  startCore();
  load("aqui\nperm 10\nthic 10\nbase 0\nlaye 2\nperm 5\nthic 10\nbase -20\nretu\n");
  // The strings below have points in layer 2, so the test stops here if the core did not accept
  // both layers.
  ASSERT_EQ(COREaqgetnlayers(), 2);
  CurviString_c* ring = stored({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, "RING");
  ring->m_closed = 1;
  point(ring->Element(0), 1, {50, 0});
  point(ring->Element(1), 1, {100, 30});
  CurviString_c* drain = stored({{200, 0}, {300, 0}, {400, 0}}, "DRAIN");
  drain->Element(0)->m_dof = 2;
  CUDefaults.qdrainDischarge = 150.0f;
  point(drain->Element(1), 5, {350, 0}, 2);
  point(drain->Element(0), 6, {220, 0});
  CurviString_c* bend = stored({}, "BEND");
  bend->AddElement(element({-40, -100}, {0, -80}, {40, -100}));
  point(bend->Element(0), 2, {-40, -100}, 2);

  const std::size_t from = logFrom(0).size();
  const std::string first = save("first.dat");
  const std::string blocks = curvilinearBlocks(first);
  EXPECT_NE(blocks.find("  qdrain 1.50000e+02\n"), std::string::npos);
  EXPECT_NE(blocks.find("  layer 1\n  string DRAIN\n  head\n"), std::string::npos);
  EXPECT_NE(blocks.find("  layer 2\n  string BEND\n  impermeable\n"), std::string::npos);
  const std::string path = (dir_ / "first.dat").string();
  std::vector<std::string> reported;
  for (const std::string& line : logFrom(from))
    if (line.find("string geometries") != std::string::npos ||
        line.find("curvilinear strings") != std::string::npos)
      reported.push_back(line);
  // Three geometries but four curvilinear strings, because a string counts once per layer: RING in
  // layer 1, DRAIN in layers 1 and 2, BEND in layer 2.
  EXPECT_EQ(reported, (std::vector<std::string>{
                          "Wrote 3 string geometries to the file '" + path + "'",
                          "Wrote 4 curvilinear strings to the file '" + path + "'"}));

  // With a new core, the strings rebuilt below can come only from the saved file. The log position
  // is taken after the restart, so only messages of the reading count.
  freshModel();
  const std::size_t read = logFrom(0).size();
  console_.LoadFileIntoORVIK(path);
  EXPECT_EQ(errorLines(read), std::vector<std::string>{});
  rebuild(fresh_);
  ASSERT_EQ(fresh_.GetNumCurviStrings(), 3);
  // Only the curvilinear blocks are compared, not the rest of the project file. The searches above
  // have already shown that the first text is not empty.
  EXPECT_EQ(curvilinearBlocks(save("second.dat")), blocks);
}

}  // namespace
