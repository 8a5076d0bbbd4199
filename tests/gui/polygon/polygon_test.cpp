// Keyed polygons: node edits and their refusals, drawing click by click, the project lines, the
// key rules and the unique keys, the polygon limit.
#include <cmath>
#include <cstdio>
#include <string>

#include "gui/polygon/PolygonTools.h"
#include "gui/tools/Toolkit.h"
#include "support/polygon_fixture.h"
#include "support/test_elements.h"

using namespace aem;

namespace {

// Captures what Print writes. The rewind is required: C does not let a stream switch from output
// to input without repositioning it.
std::string printed(AEMObject_c& object) {
  std::FILE* file = std::tmpfile();
  object.Print(file);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

}  // namespace

TEST_F(PolygonTest, RemovalAndInsertionRefusals) {
  Polygon_c* triangle = add({{0, 0}, {10, 0}, {0, 10}}, "T");
  Polygon_c* arel = add(square(20, 0, 10), "AREL");
  // Node 1 is dropped onto its neighbour, node 0, which in a larger polygon would join the two.
  // Here only two nodes would be left, so it is refused.
  int index = 1;
  P point = triangle->GetNode(0);
  EXPECT_EQ(triangle->RemoveNode(1.0, index, point), 0);
  EXPECT_EQ(triangle->GetNodeCount(), 3);
  // Both the real insertion and the trial report the refusal, so its message stands twice in the
  // list below.
  EXPECT_EQ(arel->InsertNode({25, -1}, 0), 0);
  EXPECT_EQ(arel->CanInsertNode({25, -1}, 0), 0);
  index = 1;
  point = arel->GetNode(2);
  EXPECT_EQ(arel->RemoveNode(1.0, index, point), 0);
  EXPECT_EQ(arel->GetNodeCount(), 4);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "Nodes cannot be removed from polygons with 3 sides.",
                            "Nodes cannot be inserted into AREL polygons.",
                            "Nodes cannot be inserted into AREL polygons.",
                            "Nodes cannot be removed from AREL polygons."}));
  // The polygon is highlighted only while its box is up.
  EXPECT_FALSE(store_.IsInPickList(arel));
  EXPECT_FALSE(store_.IsInPickList(triangle));
}

TEST_F(PolygonTest, InsertionThatCrossesTheRingIsUndone) {
  Polygon_c* sq = add(square(0, 0, 10), "SQ");
  const std::vector<P> before = nodesOf(sq);
  sq->m_modified = 0;
  // The new sides, from (0, 0) to (5, 20) and on to (10, 0), would cut the top side at x = 2.5 and
  // x = 7.5. Nodes and modified flag must end up as they were, and no message is given.
  EXPECT_EQ(sq->CanInsertNode({5, 20}, 0), 0);
  EXPECT_EQ(sq->InsertNode({5, 20}, 0), 0);
  EXPECT_EQ(nodesOf(sq), before);
  EXPECT_EQ(sq->IsModified(), 0);
  // A sound insertion is only tried by CanInsertNode, then made.
  EXPECT_EQ(sq->CanInsertNode({5, -5}, 0), 1);
  EXPECT_EQ(nodesOf(sq), before);
  EXPECT_EQ(sq->InsertNode({5, -5}, 0), 1);
  EXPECT_EQ(nodesOf(sq), (std::vector<P>{{0, 0}, {5, -5}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(sq->IsModified(), 1);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PolygonTest, NodeDroppedOnANeighbourIsJoinedOnANonNeighbourNothingIsRemoved) {
  Polygon_c* pentagon = add({{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, "PENTA");
  // Node 0 dropped onto node 2, not a neighbour.
  int index = 0;
  // The call returns 1 although nothing is removed, and it puts node 0's own position back into
  // point.
  P point = {15, 5};
  EXPECT_EQ(pentagon->RemoveNode(1.0, index, point), 1);
  EXPECT_EQ(pentagon->GetNodeCount(), 5);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(point, P(0, 0));
  // Node 1 dropped near node 2: node 1 goes, the index stays on the joined node.
  index = 1;
  // 0.5 from node 2, so within the tolerance of 1.0. After the joining, index 1 names the node
  // that was number 2, and point takes its exact position.
  point = {15, 5.5};
  EXPECT_EQ(pentagon->CanRemoveNode(1.0, index, point), 1);
  EXPECT_EQ(pentagon->GetNodeCount(), 5);
  EXPECT_EQ(pentagon->RemoveNode(1.0, index, point), 1);
  EXPECT_EQ(nodesOf(pentagon), (std::vector<P>{{0, 0}, {15, 5}, {10, 10}, {0, 10}}));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(point, P(15, 5));
  // Node 0 dropped onto the last node (its neighbour across the closing side).
  index = 0;
  point = {0, 10};
  EXPECT_EQ(pentagon->RemoveNode(1.0, index, point), 1);
  EXPECT_EQ(nodesOf(pentagon), (std::vector<P>{{15, 5}, {10, 10}, {0, 10}}));
}

TEST_F(PolygonTest, DrawingClosesOnAnEarlierNode) {
  struct Case {
    const char* name;
    std::vector<P> clicks;
    int closed;
    std::vector<P> nodes;
  };
  // In the second case (10, 0.5) is near node 1, so node 0 before it is dropped. In the last, the
  // side from (5, 10) to (5, -5) meets the first side at (5, 0), which replaces node 0. With only
  // two nodes there is nothing to close, so the third click becomes a node.
  const Case cases[] = {
      {"on the first node", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.5, 0}}, 1,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"on a later node: earlier nodes dropped",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}, {10, 0.5}}, 1,
       {{10, 0}, {10, 10}, {0, 10}, {-5, 5}}},
      {"near the last node: nothing added", {{0, 0}, {10, 0}, {10, 0.5}}, 0, {{0, 0}, {10, 0}}},
      {"two nodes do not close", {{0, 0}, {10, 0}, {0, 0.5}}, 0, {{0, 0}, {10, 0}, {0, 0.5}}},
      {"crossing a side closes at the crossing",
       {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}}, 1,
       {{5, 0}, {10, 0}, {10, 10}, {5, 10}}},
  };
  for (const Case& c : cases) {
    Polygon_c drawn;
    // A click that adds nothing also returns 1; the node limit below is what gives 0.
    for (const P& z : c.clicks) EXPECT_EQ(drawn.AddNodeWhileDrawing(z, 1.0), 1) << c.name;
    EXPECT_EQ(drawn.IsClosed(), c.closed) << c.name;
    EXPECT_EQ(nodesOf(&drawn), c.nodes) << c.name;
  }
}

TEST_F(PolygonTest, TheHundredAndFirstNodeDiscardsTheDrawing) {
  Polygon_c drawn;
  // 100 nodes 3 degrees apart end at 297 degrees and the next stands at 300, so the arc never
  // comes back to its start. Neighbours are about 52 apart, far beyond the tolerance of 1.0, so no
  // click is taken for an earlier node.
  const double step = 3.0 * std::acos(-1.0) / 180.0;
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(drawn.AddNodeWhileDrawing(1000.0 * std::polar(1.0, i * step), 1.0), 1);
  EXPECT_EQ(drawn.GetNodeCount(), 100);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(drawn.AddNodeWhileDrawing(1000.0 * std::polar(1.0, 100 * step), 1.0), 0);
  EXPECT_EQ(drawn.GetNodeCount(), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"The maximum number of sides for a polygon is 100."});
}

TEST_F(PolygonTest, PrintAndSameness) {
  Polygon_c* t = add({{0, 0}, {1, 0}, {0, 2}}, "T");
  EXPECT_EQ(printed(*t), "  input T\n  0 0\n  1 0\n  0 2\n");
  // The ring of T begun at its second node: neither the starting node nor the key counts for
  // sameness.
  Polygon_c* u = add({{1, 0}, {0, 2}, {0, 0}}, "U");
  Polygon_c* sq = add(square(0, 0, 1), "SQ");
  EXPECT_EQ(t->IsSameAs(u), 1);
  EXPECT_EQ(t->IsSameAs(sq), 0);
  // Asked both ways, because the two have different numbers of nodes, 3 and 4.
  EXPECT_EQ(sq->IsSameAs(t), 0);
}

TEST_F(PolygonTest, PolygonKeyRules) {
  add(square(0, 0, 1), "TAKEN");
  // An empty message means that the key is valid. Signs and a point in front are refused like
  // digits, whereas a comma or slash passes. "taken" collides with "TAKEN", so case does not
  // count, and "arel" passes because no polygon is given whose sides could be checked.
  const struct {
    const char* key;
    const char* message;
  } cases[] = {
      {"3A", "The first character in the polygon key cannot be numeric."},
      {"-A", "The first character in the polygon key cannot be numeric."},
      {".A", "The first character in the polygon key cannot be numeric."},
      {"+A", "The first character in the polygon key cannot be numeric."},
      {",A", ""},
      {"/A", ""},
      {"A B", "No spaces may be included in polygon keys."},
      {"A=B", "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')'."},
      {"A(B", "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')'."},
      {"A*B", "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')'."},
      {"A)B", "Polygon keys may not contain any of the following characters: '=' or '*' or '(' or ')'."},
      {"", "No polygon key has been entered."},
      {"taken", "The key entered has already been used."},
      {"arel", ""},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(store_.ValidatePolygonKey(c.key, nullptr, 0, &reason), c.message[0] == 0 ? 1 : 0)
        << c.key;
    EXPECT_EQ(reason, c.message) << c.key;
  }
  EXPECT_TRUE(messages().empty());
  // With 1 as the third argument the reason goes to the messages; with 0 it came back only through
  // the string.
  EXPECT_EQ(store_.ValidatePolygonKey("A B", nullptr, 1), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"No spaces may be included in polygon keys."});
}

TEST_F(PolygonTest, AKeyOfItsOwnAndTheArelRules) {
  Polygon_c* sq = add(square(0, 0, 1), "SQ");
  Polygon_c* triangle = add({{0, 0}, {1, 0}, {0, 1}}, "T");
  std::string reason;
  // A polygon's own key is no duplicate for itself, even in the other case.
  EXPECT_EQ(store_.ValidatePolygonKey("sq", sq, 0, &reason), 1) << reason;
  EXPECT_EQ(store_.ValidatePolygonKey("AREL", sq, 0, &reason), 1) << reason;
  EXPECT_EQ(store_.ValidatePolygonKey("AREL", triangle, 0, &reason), 0);
  EXPECT_EQ(reason, "Polygon may not have the key 'AREL'. Polygon does not have 4 sides.");
  auto* aquitard = new TestPolyElement;  // the polygon deletes its elements
  sq->AddAttached(aquitard);
  EXPECT_EQ(store_.ValidatePolygonKey("AREL", sq, 0, &reason), 0);
  EXPECT_EQ(reason,
            "Polygon may not have the key 'AREL'. Polygon contains an element other than a VAREL "
            "point.");
}

TEST_F(PolygonTest, UniqueKeysOfDrawnPolygons) {
  Toolkit_c toolkit("Input");
  NewPolygonTool_c tool(&toolkit);
  // The fourth click, at (1, 1), is near enough to the first node to close the outline, which puts
  // the polygon into the store.
  for (const P& z : std::vector<P>{{0, 0}, {100, 0}, {0, 100}, {1, 1}})
    EXPECT_TRUE(tool.MouseDown(float(z.real()), float(z.imag())));
  ASSERT_EQ(store_.PolygonCount(), 1);
  EXPECT_STREQ(store_.PolygonAt(0)->GetKey(), "POLYGON_#1");
  EXPECT_EQ(store_.SecondPolygonCount(), 1);
  EXPECT_FALSE(store_.IsInPickList(store_.PolygonAt(0)));
  EXPECT_TRUE(values_.IsChanged(2));
  // The number is the count of polygons, still 1, so the same key would come out again and gets
  // "-1" added.
  EXPECT_EQ(store_.MakeUniquePolygonKey(), "POLYGON_#1-1");
}

// "-1" appended until the key no longer fits: the candidates are tested as they would be stored.
TEST_F(PolygonTest, UniqueKeyNeverPassesThirtyTwoCharactersNorRepeatsOne) {
  // The loop adds eleven keys of 11, 13 and so on up to 31 characters and leaves key at 33. Cut to
  // 31 and given one "-", it fills the 32 allowed. That makes 12 polygons, so the search starts
  // from "POLYGON_#12" and finds each longer key taken.
  std::string key = "POLYGON_#12";
  for (int i = 0; i <= 10; ++i, key += "-1") add(square(i, 0, 1), key.c_str());
  key.resize(31);
  add(square(20, 0, 1), (key + "-").c_str());
  ASSERT_EQ(store_.PolygonCount(), 12);
  ASSERT_EQ(std::string(store_.PolygonAt(11)->GetKey()).size(), 32u);
  const std::string made = store_.MakeUniquePolygonKey();
  EXPECT_LE(made.size(), 32u);
  for (int i = 0; i < store_.PolygonCount(); ++i) EXPECT_NE(made, store_.PolygonAt(i)->GetKey());
  // One more "-1" would be cut to the 32-character key that is already there, so the suffix moves
  // on to "-2".
  EXPECT_EQ(made, "POLYGON_#12-2");
}

TEST_F(PolygonTest, DrawingIsRefusedAtThePolygonLimit) {
  const std::vector<P> nodes = square(0, 0, 1);
  for (int i = 0; i < 2499; ++i) add(nodes, ("K" + std::to_string(i)).c_str());
  Toolkit_c toolkit("Input");
  NewPolygonTool_c tool(&toolkit);
  EXPECT_FALSE(tool.MouseDown(50, 50));
  EXPECT_EQ(messages(), std::vector<std::string>{"The maximum number of polygons (2499) has been exceeded."});
  // "AREL" polygons do not count against the core's limit.
  store_.PolygonAt(0)->SetKey("AREL");
  // 2498 polygons now count, one below the limit, so the click that was refused starts a drawing.
  EXPECT_TRUE(tool.MouseDown(50, 50));
}

TEST_F(PolygonTest, JointToolInsertsANodeWhenTheDragLeavesTheSide) {
  Polygon_c* triangle = add({{-250, -50}, {-50, -50}, {-150, 100}}, "T");
  Toolkit_c toolkit("Input");
  PolygonJointTool_c tool(&toolkit);
  // Released before leaving the side: nothing inserted.
  EXPECT_TRUE(tool.MouseDown(-150, -50));
  EXPECT_TRUE(tool.MouseMoved(-150, -52, true));
  EXPECT_TRUE(tool.MouseUp(-150, -52));
  EXPECT_EQ(triangle->GetNodeCount(), 3);
  EXPECT_TRUE(tool.MouseDown(-150, -50));
  EXPECT_TRUE(tool.MouseMoved(-150, -75, true));
  EXPECT_TRUE(tool.MouseMoved(-150, -100, true));
  EXPECT_TRUE(tool.MouseUp(-150, -100));
  EXPECT_EQ(nodesOf(triangle), (std::vector<P>{{-250, -50}, {-150, -100}, {-50, -50}, {-150, 100}}));
  EXPECT_TRUE(values_.IsChanged(2));
  // front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(messages().empty()) << messages().front();
}

// The node stays at the last good position, which the core must receive too; the refusal says
// where the outline would cross itself.
TEST_F(PolygonTest, JointToolStopsACrossingDragAtTheLastGoodPosition) {
  Polygon_c* quad = add({{-250, -50}, {-150, -100}, {-50, -50}, {-150, 100}}, "Q");
  Toolkit_c toolkit("Input");
  PolygonJointTool_c tool(&toolkit);
  // Cleared so that the check after the drag shows that the drag itself set the flag.
  values_.ClearChanged(2);
  EXPECT_TRUE(tool.MouseDown(-150, -100));
  EXPECT_TRUE(tool.MouseMoved(-225, -37.5, true));
  // From (-300, 25) to node 2 the side would cut the one from (-150, 100) to (-250, -50) at
  // (-216.667, 0), the place in the message. The drag ends here, so the release that follows moves
  // nothing.
  EXPECT_FALSE(tool.MouseMoved(-300, 25, true));
  EXPECT_FALSE(tool.IsDragging());
  EXPECT_TRUE(tool.MouseUp(-300, 25));
  EXPECT_EQ(quad->GetNode(1), P(-225, -37.5));
  EXPECT_EQ(quad->IsSelfIntersecting(), 0);
  EXPECT_TRUE(values_.IsChanged(2));
  // A node dropped on a node that is not its neighbour is not removed.
  EXPECT_TRUE(tool.MouseDown(-225, -37.5));
  // 1 away from node 3. The node takes that position exactly, but its neighbours are nodes 0 and
  // 2, so both nodes stay.
  EXPECT_TRUE(tool.MouseMoved(-150, 99, true));
  EXPECT_TRUE(tool.MouseUp(-150, 99));
  EXPECT_EQ(quad->GetNodeCount(), 4);
  EXPECT_EQ(quad->GetNode(1), P(-150, 100));
  // The stopped drag said where the outline would have crossed itself, once.
  EXPECT_EQ(messages(), std::vector<std::string>{"+++POLYGON Q CROSSES ITSELF AT -2.16667D+02  "
                                                 "0.00000D+00; NOT STORED+++"});
}

TEST_F(PolygonTest, NewPolygonSnapsOntoExistingNodesAndSides) {
  add(square(0, 0, 100), "A");
  Toolkit_c toolkit("Input");
  NewPolygonTool_c tool(&toolkit);
  // Onto a node, onto a side, then free; the last click closes on the first node.
  for (const P& z : std::vector<P>{{103, 2}, {104, 58}, {200, 0}, {101, -1}})
    EXPECT_TRUE(tool.MouseDown(float(z.real()), float(z.imag())));
  ASSERT_EQ(store_.PolygonCount(), 2);
  // (103, 2) went to the corner (100, 0) and (104, 58) straight across to the side x = 100, while
  // (200, 0) had nothing near it.
  EXPECT_EQ(nodesOf(store_.PolygonAt(1)), (std::vector<P>{{100, 0}, {100, 58}, {200, 0}}));
  EXPECT_FALSE(tool.IsDrawing());
  // A click while drawing the next one continues it; the drawn polygon is highlighted.
  EXPECT_TRUE(tool.MouseDown(300, 300));
  EXPECT_TRUE(tool.IsDrawing());
  // Index 2 is the count itself: the polygon being drawn can be reached there before it is
  // counted.
  EXPECT_TRUE(store_.IsInPickList(store_.PolygonAt(2)));
  EXPECT_EQ(store_.PolygonCount(), 2);
}

TEST_F(PolygonTest, DeletingAPolygonKeepsTheOthersInOrderAndLeavesTheSelection) {
  Polygon_c* a = add(square(0, 0, 10), "A");
  add(square(20, 0, 10), "B");
  Polygon_c* c = add(square(40, 0, 10), "C");
  // The two squares do not overlap, so the second pick adds A to the selection beside C.
  store_.PickPolygonAt({45, 5});
  store_.PickPolygonAt({5, 5});
  ASSERT_EQ(store_.Selected(ArrayContainer_c::kPolygon).Count(), 2);
  store_.DeletePolygon(c);
  EXPECT_EQ(store_.Selected(ArrayContainer_c::kPolygon).Count(), 1);
  EXPECT_EQ(store_.Selected(ArrayContainer_c::kPolygon)[0], a);
  store_.DeleteSelectedPolygons();
  ASSERT_EQ(store_.PolygonCount(), 1);
  EXPECT_STREQ(store_.PolygonAt(0)->GetKey(), "B");
  EXPECT_EQ(store_.IndexOfPolygon(a), -1);
}
