// The model store's curvilinear strings: default, unique and merged keys, the key check, the
// purge, the removal of one string, the deletion of selected parts and the rebuild from the
// core.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "curvi_fixture.h"
#include "gui/bridge/CoreRoutines.h"

using namespace aem;

namespace {

// Adds two helpers that work on store_ itself, so a test can fill the string array directly and
// read its order back as keys.
class CurviStore : public CurviTest {
 protected:
  CurviString_c* stored(const std::vector<P>& nodes, const char* key) {
    CurviString_c* s = polyline(nodes, key);
    // The fixture's own_ list gives the string up before the store's array takes it, so only one
    // of the two holds it.
    own_.pop_back();
    store_.CurviStrings().Append(s);
    return s;
  }
  // The cast is unchecked and the key is read through the pointer, so the slots below Count() must
  // hold non-null curvilinear strings.
  std::vector<std::string> keys() {
    std::vector<std::string> v;
    InfArray<AEMObject_c*>& strings = store_.CurviStrings();
    for (int i = 0; i < strings.Count(); ++i)
      v.emplace_back(static_cast<CurviString_c*>(strings[i])->GetKey());
    return v;
  }
};

TEST_F(CurviStore, NewStringsGetCountedKeysMadeUnique) {
  // The number is the count of held strings plus one, so an empty store gives 1.
  CurviString_c* first = store_.NewCurviString();
  EXPECT_STREQ(first->GetKey(), "STRING_#1");
  EXPECT_EQ(first->Count(), 0);
  // One string is held, so the next candidate is STRING_#2. Renaming the first string to just that
  // forces the collision and the suffix "-1".
  first->SetKey("STRING_#2");
  EXPECT_STREQ(store_.NewCurviString()->GetKey(), "STRING_#2-1");
  stored({{0, 0}, {1, 0}}, "STRING_#5");
  stored({{0, 0}, {1, 0}}, "STRING_#5-1");
  // Four strings are held, so the candidate is STRING_#5. It is taken, and so is STRING_#5-1; the
  // suffix is appended again to the failed candidate instead of being counted up to "-2".
  EXPECT_STREQ(store_.NewCurviString()->GetKey(), "STRING_#5-1-1");
  // The comparison is on the upper-cased candidate; the candidate is returned as given.
  EXPECT_EQ(store_.MakeUniqueStringKey("string_#5"), "string_#5-1-1-1");
  EXPECT_EQ(store_.MakeUniqueStringKey("free"), "free");
}

TEST_F(CurviStore, MergedKeysDropOneMergedPrefixEach) {
  // Held for the last case: A and B merge to MERGED_A_&_B, which is taken and goes through the
  // same "-1" suffixing. The first two results are free and stay as merged.
  stored({{0, 0}, {1, 0}}, "MERGED_A_&_B");
  const struct {
    const char *key1, *key2, *merged;
  } cases[] = {
      {"A", "MERGED_B_&_C", "MERGED_A_&_B_&_C"},
      {"MERGED_X_&_Y", "Z", "MERGED_X_&_Y_&_Z"},
      {"A", "B", "MERGED_A_&_B-1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(store_.MakeMergedStringKey(c.key1, c.key2), c.merged) << c.key1 << " " << c.key2;
}

// The check writes the upper-cased key back into the caller's buffer, so it needs a writable
// array. It also compares against the other strings only: "mine" becomes MINE, the key of the
// string passed in, and is accepted, while "taken" collides with TAKEN.
TEST_F(CurviStore, KeyCheckUpperCasesAndGivesTheFirstBrokenRule) {
  CurviString_c* named = stored({{0, 0}, {1, 0}}, "MINE");
  stored({{0, 0}, {1, 0}}, "TAKEN");
  const std::string numeric = "The first character in the string key cannot be numeric.";
  const struct {
    const char* typed;
    const char* message;  // null: accepted
  } cases[] = {
      {"", "No string key has been entered."},
      {"9A", numeric.c_str()},
      {"+A", numeric.c_str()},
      {"-A", numeric.c_str()},
      {".A", numeric.c_str()},
      {"a b", "No spaces may be included in string keys."},
      {"A(1)", "String keys may not contain any of the following characters: '=' or '*' or "
               "'(' or ')'."},
      {"A=B", "String keys may not contain any of the following characters: '=' or '*' or "
              "'(' or ')'."},
      {"taken", "The string key entered has already been used."},
      {"mine", nullptr},
      {"river_1", nullptr},
  };
  for (const auto& c : cases) {
    char key[64];
    std::strcpy(key, c.typed);
    // The preset text shows that an accepted key leaves the message alone; an empty preset could
    // not tell this from a message that was cleared.
    std::string message = "untouched";
    const int valid = store_.CheckStringKey(key, named, 0, &message);
    EXPECT_EQ(valid, c.message == nullptr ? 1 : 0) << c.typed;
    EXPECT_EQ(message, c.message != nullptr ? c.message : "untouched") << c.typed;
    std::string upper = c.typed;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // This holds for refused keys too: "a b" is turned down but still comes back as "A B".
    EXPECT_STREQ(key, upper.c_str());
  }
  // With 0 as third argument the refusals above went into the string only. The call below passes 1
  // and no string, and the same text arrives as an application message.
  EXPECT_TRUE(app().messages.empty());
  char key[] = "9x";
  EXPECT_EQ(store_.CheckStringKey(key, named, 1), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{numeric});
  EXPECT_EQ(app().messages.front().title, "Error");
}

TEST_F(CurviStore, PurgeKeepsTheOrderOfTheStringsWithElements) {
  // Empty strings stand at the front, in the middle and at the end, so the purge has to close a
  // gap at each of these places.
  stored({}, "E1");
  stored({{0, 0}, {1, 0}}, "A");
  stored({}, "E2");
  stored({{0, 0}, {1, 0}}, "B");
  stored({}, "E3");
  store_.PurgeEmptyCurviStrings();
  EXPECT_EQ(keys(), (std::vector<std::string>{"A", "B"}));
  // The count is now 2, so index 2 lies just behind the last string. The slot must read null and
  // not keep the pointer to E2 that stood there before.
  EXPECT_EQ(store_.CurviStrings()[2], nullptr);
}

TEST_F(CurviStore, DeletingOneStringTakesItOutOfTheArray) {
  stored({{0, 0}, {1, 0}}, "A");
  CurviString_c* b = stored({{0, 0}, {1, 0}}, "B");
  stored({{0, 0}, {1, 0}}, "C");
  // The string is destroyed as well as taken out, so b must not be used after this call.
  store_.DeleteCurviString(b);
  EXPECT_EQ(keys(), (std::vector<std::string>{"A", "C"}));
  // A string the store does not hold is only destroyed.
  CurviString_c* loose = polyline({{0, 0}, {1, 0}}, "LOOSE");
  // The store destroys the string although it never held it; own_ has to give it up first or it
  // would keep a pointer to a destroyed object.
  own_.pop_back();
  store_.DeleteCurviString(loose);
  EXPECT_EQ(keys(), (std::vector<std::string>{"A", "C"}));
}

// One call meets a selection at three places: an inner element, the only element of a string, and
// a data point whose element is not selected.
TEST_F(CurviStore, DeletingSelectedPartsSplitsAndPurges) {
  CurviString_c* open = stored({{0, 0}, {100, 0}, {200, 0}, {300, 0}}, "OPEN");
  CurviString_c* gone = stored({{0, 100}, {100, 100}}, "GONE");
  CurviString_c* kept = stored({{0, -100}, {100, -100}}, "KEPT");
  open->Element(1)->ToggleSelected();
  gone->Element(0)->ToggleSelected();
  // Only this point is selected, so its element and the point at x = 80 have to survive.
  CU_c* dropped = point(kept->Element(0), 6, {20, -100});
  point(kept->Element(0), 6, {80, -100});
  dropped->ToggleSelected();
  store_.DeleteSelected();
  // The middle element's removal splits OPEN; GONE lost its only element.
  ASSERT_EQ(store_.CurviStrings().Count(), 3);
  EXPECT_EQ(keys()[0], "OPEN");
  EXPECT_EQ(keys()[1], "KEPT");
  EXPECT_EQ(open->Count(), 1);
  // OPEN keeps the part before the gap. The part behind it, from (200, 0) to (300, 0), becomes a
  // string of its own at the end of the array, after the emptied GONE has left.
  auto* rest = static_cast<CurviString_c*>(store_.CurviStrings()[2]);
  EXPECT_EQ(rest->Count(), 1);
  EXPECT_EQ(rest->Element(0)->m_start, P(200, 0));
  EXPECT_EQ(kept->CountDataPoints(), 1);
  EXPECT_EQ(kept->Element(0)->DataPoint(0)->GetPosition(), P(80, -100));
}

TEST_F(CurviStore, ImportRebuildsTheStringsWhenTheCoreChangedThem) {
  CurviString_c* heads = stored({{0, 0}, {100, 0}, {100, 100}}, "HEADS");
  // The two points lie in different layers and on different elements, so the rebuild has to bring
  // back both the layer and the element of a point.
  point(heads->Element(0), 6, {30, 0});
  point(heads->Element(1), 6, {100, 50}, 2);
  stored({{-50, -50}, {-10, -60}}, "PLAIN");
  // The core is reset before the loop, so that it holds just the two strings pushed there and the
  // import can be compared with them.
  COREcureset();
  COREstrresetgui();
  InfArray<AEMObject_c*>& strings = store_.CurviStrings();
  for (int i = 0; i < strings.Count(); ++i) {
    static_cast<CurviString_c*>(strings[i])->PutGeometryToCore();
    static_cast<CurviString_c*>(strings[i])->PutToCore();
  }
  // Nothing changed by the core: the store stays as it is.
  COREcusetchanged(0);
  COREstrsetchanged(0);
  // Added after the push, so the core does not know it. It tells the two imports apart: it
  // survives the first and is gone after the second.
  stored({{0, 0}, {1, 0}}, "GUI_ONLY");
  store_.GetCurviStringsFromCore();
  EXPECT_EQ(keys(), (std::vector<std::string>{"HEADS", "PLAIN", "GUI_ONLY"}));

  // One of the two change flags is enough to start the rebuild; the other still has the 0 set
  // above.
  COREstrsetchanged(1);
  store_.GetCurviStringsFromCore();
  ASSERT_EQ(keys(), (std::vector<std::string>{"HEADS", "PLAIN"}));
  // The rebuild replaces the string objects, so the string is fetched anew and the old pointer
  // heads is not used again. The reference strings stays usable because the same array is
  // refilled.
  auto* back = static_cast<CurviString_c*>(strings[0]);
  // One start node for each element: the last node, (100, 100), ends the second element and does
  // not appear.
  EXPECT_EQ(startNodes(back), (std::vector<P>{{0, 0}, {100, 0}}));
  EXPECT_EQ(back->GetType(1), 6);
  EXPECT_EQ(back->GetType(2), 6);
  EXPECT_EQ(back->CountDataPoints(), 2);
  EXPECT_EQ(static_cast<CurviString_c*>(strings[1])->GetType(1), 0);
  EXPECT_EQ(static_cast<CurviString_c*>(strings[1])->Count(), 1);
}

// The core's limits, lowered for the test, are the first failing check's.
class CurviLimits : public CurviStore {
 protected:
  // Compares pointers, so an equal key or geometry does not count as a match.
  bool picked(CurviString_c* s) {
    InfArray<AEMObject_c*>& list = store_.PickList();
    for (int i = 0; i < list.Count(); ++i)
      if (list[i] == s) return true;
    return false;
  }
};

TEST_F(CurviLimits, WithinTheLimitsNothingIsPicked) {
  CurviString_c* s = stored({{0, 0}, {100, 0}}, "A");
  point(s->Element(0), 6, {50, 0});
  // Picked beforehand, so that the check has to take the string off the list; with an empty list
  // the expectation below would prove nothing.
  s->AddToPickList();
  EXPECT_EQ(store_.CheckCurviLimits(1), 1);
  EXPECT_FALSE(picked(s));
  EXPECT_TRUE(app().messages.empty());
}

TEST_F(CurviLimits, TheStringBeyondTheGeometryLimitIsPickedAndLeftOutOfThePush) {
  const int limit = COREcugetmaxgeoms();
  // The loop runs to limit inclusive and makes limit + 1 strings of one element each, so the
  // string at index limit is the first too many.
  for (int i = 0; i <= limit; ++i) {
    // Converted outside the braces, because an int variable inside a node's braces would be a
    // narrowing conversion, which list initialization forbids.
    const double y = i;
    stored({{0, y}, {100, y}}, ("S" + std::to_string(i)).c_str());
  }
  InfArray<AEMObject_c*>& strings = store_.CurviStrings();
  auto* last = static_cast<CurviString_c*>(strings[limit]);
  EXPECT_EQ(store_.CheckCurviLimits(1), 0);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"The maximum number of string geometries has been reached."});
  EXPECT_TRUE(picked(last));
  EXPECT_FALSE(picked(static_cast<CurviString_c*>(strings[limit - 1])));

  // Marks the strings as changed before the push, so that the cleared mark below can be put down
  // to PutCurviStrings.
  values_.SetChanged(6);
  store_.PutCurviStrings();
  int n = 0;
  COREstrgetnstrgui(n);
  // The strings within the limit still go to the core; the failed check costs only the one beyond
  // it. The change marks end up cleared although that string stayed behind.
  EXPECT_EQ(n, limit);
  EXPECT_FALSE(values_.IsChanged(6));
  EXPECT_EQ(CORElfstrchanged(), 0);
  EXPECT_EQ(CORElfcuchanged(), 0);
}

TEST_F(CurviLimits, EveryTypedLayerCountsTowardTheElementStringsAndNodes) {
  // Layers 1 and 3 typed: two curvilinear strings, twice the three nodes.
  writeFile(dir_ / "layers.dat", "aqui\nlaye 3\nretu\nswitch\n  end\n");
  console_.LoadFileIntoORVIK((dir_ / "layers.dat").string());
  ASSERT_EQ(values_.INumOfLayers(), 3);
  // With two typed layers each string counts as two element strings, so max / 2 strings just fit
  // and one more breaks the limit. In the second case 20 elements have 21 nodes, which is 42 for
  // both layers, so max / 42 + 1 strings are the first too many.
  const struct {
    int elements, strings;  // the last string is the first beyond the limit
    const char* message;
  } cases[] = {
      {1, COREcugetmaxstrings() / 2 + 1,
       "The maximum number of curvilinear element strings has been reached."},
      {20, COREcugetmaxnodes() / 42 + 1,
       "The maximum number of curvilinear element nodes has been reached."},
  };
  for (const auto& c : cases) {
    std::vector<CurviString_c*> all;
    for (int i = 0; i < c.strings; ++i) {
      const double y = i;
      std::vector<P> nodes;
      for (int k = 0; k <= c.elements; ++k) nodes.emplace_back(10.0 * k, y);
      CurviString_c* s = stored(nodes, ("T" + std::to_string(i)).c_str());
      // One point in a layer types the whole string there, so both points can sit on the first
      // element and the nodes of the others still count.
      point(s->Element(0), 6, {2, y}, 1);
      point(s->Element(0), 6, {3, y}, 3);
      all.push_back(s);
    }
    EXPECT_EQ(store_.CheckCurviLimits(1), 0) << c.message;
    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    EXPECT_FALSE(picked(all[c.strings - 2])) << c.message;
    EXPECT_TRUE(picked(all[c.strings - 1])) << c.message;
    // The next case must start from nothing: old messages would spoil its comparison, and old
    // strings would add to its counts. Clear() then drops the pointers to the strings just
    // destroyed.
    app().messages.clear();
    InfArray<AEMObject_c*>& strings = store_.CurviStrings();
    for (int i = strings.Count() - 1; i >= 0; --i) delete strings[i];
    strings.Clear();
  }
}

TEST_F(CurviStore, ElementPickKeepsToTheToolsType) {
  CurviString_c* heads = stored({{0, 0}, {100, 0}}, "HEADS");
  point(heads->Element(0), 6, {10, 0});
  CurviElement_c* e = heads->Element(0);
  // The element has type 6 in layer 1 and the tool has type 1, so the pick fails and also sets the
  // caller's pointer to null.
  EXPECT_EQ(store_.PickCurviElement(e, {50, 1}, kX, 1, 1, 1), 0);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{"The curvilinear element clicked on is not of "
                                                 "the same type as the current tool."});
  EXPECT_EQ(store_.PickCurviElement(e, {50, 1}, kX, 6, 1, 0), 1);
  EXPECT_EQ(e, heads->Element(0));
  // The same tool type is accepted in layer 2, where the element has no data point and so no type
  // to contradict it.
  EXPECT_EQ(store_.PickCurviElement(e, {50, 1}, kX, 1, 2, 0), 1) << "untyped in layer 2";
  app().messages.clear();
  EXPECT_EQ(store_.PickCurviElement(e, {50, 50}, kX, 6, 1, 1), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"No curvilinear element was found."});
  P node;
  EXPECT_EQ(store_.SnapToCurviNode({99, 1}, node, kX), 1);
  EXPECT_EQ(node, P(100, 0));
  // The cursor is only 1 from the element but about 50 from both nodes; snapping looks at nodes
  // alone.
  EXPECT_EQ(store_.SnapToCurviNode({50, 1}, node, kX), 0);
}

TEST_F(CurviStore, DataPointPickOffersAnotherPointNearFirst) {
  CurviString_c* a = stored({{0, 0}, {100, 0}}, "A");
  CU_c* only = point(a->Element(0), 6, {50, 0});
  // The pointer is input and output: it brings the point held so far and receives the picked one.
  CU_c* held = only;
  EXPECT_EQ(store_.PickCurviDataPoint(held, {50, 1}, kX), 1);
  EXPECT_EQ(held, only) << "the only point near is given again";
  // The cursor (50, 1) is 1 away from the points of both strings, so distance cannot decide; the
  // point not yet held is taken.
  CurviString_c* b = stored({{0, 2}, {100, 2}}, "B");
  CU_c* other = point(b->Element(0), 6, {50, 2});
  held = only;
  EXPECT_EQ(store_.PickCurviDataPoint(held, {50, 1}, kX), 1);
  EXPECT_EQ(held, other);
  held = nullptr;
  EXPECT_EQ(store_.PickCurviDataPoint(held, {50, 60}, kX), 0);
  EXPECT_EQ(held, nullptr);
  // At (50, 2.5) the point of B is 0.5 away and that of A 2.5. The second call, far from both
  // strings, finds no element and returns 0.
  EXPECT_EQ(store_.ToggleCurviDataPointAt({50, 2.5}, kX), 1);
  EXPECT_EQ(store_.ToggleCurviElementAt({20, 60}, kX), 0);
}

}  // namespace
