// The element object tree: labels as the GUI and the core hold them, positions, boundary words,
// change flags and the pick list, on test elements with the real model values behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dialogs/DialogManager.h"
#include "gui/store/ArrayContainer.h"
#include "gui/testhooks.h"
#include "support/pending_calls.h"
#include "support/gui_fixture.h"
#include "support/test_elements.h"

using namespace aem;

namespace {

// The core label as text, blanks kept.
std::string coreLabel(const Element_c& e) {
  // The core label is an array of kCoreLabelSize integer codes, one per character. The loop runs
  // over the full size, so the blanks behind a short label stay in the text and the comparisons
  // below see them.
  std::string text;
  for (int i = 0; i < Element_c::kCoreLabelSize; ++i) text += static_cast<char>(e.CoreLabel()[i]);
  return text;
}

// Clears the dialogs on both sides of each test. PropertiesDialogIsQueued leaves the address of
// its local element with DialogManager, and that element is gone before TearDown runs, so no later
// test may find it there.
class Elements : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    clearDialogsForTest();
  }
  void TearDown() override {
    clearDialogsForTest();
    GuiTest::TearDown();
  }
};

}  // namespace

// An unlabelled element differs from one with an empty label: its text is "" without brackets, and
// its core label is all blanks.
TEST_F(Elements, NewElementIsModifiedUnlabelledAtTheOrigin) {
  TestPoint p;
  EXPECT_EQ(p.IsModified(), 1);
  EXPECT_EQ(p.IsSelected(), 0);
  EXPECT_EQ(p.GetLayer(), values_.Layer());
  EXPECT_STREQ(p.LabelText(), "");
  EXPECT_EQ(coreLabel(p), std::string(16, ' '));
  EXPECT_EQ(p.GetPosition(), std::complex<double>(0.0, 0.0));
  EXPECT_EQ(p.IsMoved(), 0);
  EXPECT_EQ(p.GetOwner(), nullptr);
}

TEST_F(Elements, LabelsInBracketsAndAsCoreCodes) {
  struct Case {
    std::string text, label, core;
  };
  // The 16 core codes include both brackets, so 14 characters of text remain: the 20 letters a to
  // t are cut after n. "[W1]" takes 4 codes and the other 12 must be blank.
  const Case cases[] = {
      {"W1", "[W1]", "[W1]            "},
      {"abcdefghijklmnopqrst", "[abcdefghijklmn]", "[abcdefghijklmn]"},
      {"", "[]", "[]              "},
  };
  for (const Case& c : cases) {
    TestPoint p;
    // A longer label goes in first, so that characters left over from "[previous]" would show up
    // in the core label of "W1" or of the empty text.
    p.SetLabel("previous");
    p.SetModified(0);
    p.SetLabel(c.text);
    EXPECT_STREQ(p.LabelText(), c.label.c_str()) << c.text;
    EXPECT_EQ(coreLabel(p), c.core) << c.text;
    EXPECT_EQ(p.IsModified(), 1) << c.text;
    // GetLabel answers the text without its brackets, after the cut; for "[]" the expected
    // substring has length 0.
    EXPECT_EQ(p.GetLabel(), c.label.substr(1, c.label.size() - 2)) << c.text;
  }
}

TEST_F(Elements, SameLabelTextLeavesModified) {
  TestPoint p;
  p.SetLabel("well 7");
  p.SetModified(0);
  p.SetLabel("well 7");
  EXPECT_EQ(p.IsModified(), 0);
  // An empty label on an unlabelled element is the same text too.
  TestPoint fresh;
  // A new element starts as modified, so the flag has to be cleared before the test can tell
  // whether SetLabel sets it.
  fresh.SetModified(0);
  fresh.SetLabel("");
  EXPECT_EQ(fresh.IsModified(), 0);
  EXPECT_STREQ(fresh.LabelText(), "");
}

TEST_F(Elements, NumberedLabelsAreCapped) {
  // The cap is by value: 99999999 is the largest number shown, and 100000000 already becomes
  // 99999999. Negative numbers keep their sign.
  const std::pair<int, const char*> cases[] = {
      {7, "[#7]"}, {99999999, "[#99999999]"}, {100000000, "[#99999999]"},
      {123456789, "[#99999999]"}, {-12, "[#-12]"}};
  for (const auto& [n, label] : cases) {
    TestPoint p;
    p.SetLabelNumber(n);
    EXPECT_STREQ(p.LabelText(), label) << n;
  }
}

TEST_F(Elements, LabelFromCoreReplacesTextAndBlanksTheRest) {
  TestPoint p;
  p.SetLabel("long label 12");
  p.SetModified(0);
  // Four codes replace a label of 15 characters with its brackets, so the 11 old codes behind them
  // have to turn into blanks.
  const std::vector<int> codes = codesOf("[ab]");
  p.SetLabelFromCore(codes.data(), 4);
  EXPECT_STREQ(p.LabelText(), "[ab]");
  EXPECT_EQ(coreLabel(p), "[ab]            ");
  EXPECT_EQ(p.IsModified(), 1);

  // The same codes again change nothing; so do no codes.
  p.SetModified(0);
  p.SetLabelFromCore(codes.data(), 4);
  // A count of 0 returns with the old label in place; it does not empty it.
  p.SetLabelFromCore(codes.data(), 0);
  EXPECT_EQ(p.IsModified(), 0);
  EXPECT_STREQ(p.LabelText(), "[ab]");
}

TEST_F(Elements, LabelFromCoreEndsAtTheBracketOrIsDropped) {
  TestPoint p;
  const std::vector<int> trailing = codesOf("[xy]zz");
  // The count passed is 6, but the text stops at the bracket, the fourth code.
  p.SetLabelFromCore(trailing.data(), 6);
  EXPECT_STREQ(p.LabelText(), "[xy]");
  EXPECT_EQ(p.GetLabel(), "xy");

  // Without a closing bracket there is no label text, but the core keeps its codes.
  const std::vector<int> open = codesOf("[abc");
  p.SetLabelFromCore(open.data(), 4);
  EXPECT_STREQ(p.LabelText(), "");
  EXPECT_EQ(coreLabel(p), "[abc            ");
}

TEST_F(Elements, OverlongLabelFromCoreIsRefused) {
  // The element's output when it is given the 17 codes of text: on the standard error only.
  auto fromCore = [](TestPoint& p, const std::string& text) {
    const std::vector<int> codes = codesOf(text);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
    // returns a string.
    EXPECT_EQ(codes.size(), 17u);
    p.SetModified(0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.SetLabelFromCore(codes.data(), static_cast<int>(codes.size()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return testing::internal::GetCapturedStderr();
  };
  TestPoint p;
  p.SetLabel("kept");
  // 15 letters and two brackets make 17 codes, one more than the core label holds. The label is
  // refused whole, not cut as SetLabel does.
  EXPECT_EQ(fromCore(p, "[abcdefghijklmno]"), "error allocating label occured\n");
  EXPECT_STREQ(p.LabelText(), "[kept]");
  EXPECT_EQ(coreLabel(p), "[kept]          ");
  // The refused call still marks the element as modified, though both forms of its label are
  // unchanged.
  EXPECT_EQ(p.IsModified(), 1);

  // Without a "]" and equal to the whole core label: the comparison stops at the end of the
  // core label and the label is refused.
  TestPoint q;
  const std::vector<int> open = codesOf("[abc");
  q.SetLabelFromCore(open.data(), 4);
  EXPECT_EQ(fromCore(q, "[abc            x"), "error allocating label occured\n");
  EXPECT_EQ(coreLabel(q), "[abc            ");
  EXPECT_EQ(q.IsModified(), 1);
}

TEST_F(Elements, MoveToComparesExactly) {
  TestPoint p;
  p.SetModified(0);
  p.MoveTo({0.0, -0.0});  // -0.0 equals 0.0
  EXPECT_EQ(p.IsMoved(), 0);
  EXPECT_EQ(p.IsModified(), 0);
  // No tolerance applies: a step of 1e-300 counts as a move.
  p.MoveTo({0.0, 1e-300});
  EXPECT_EQ(p.IsMoved(), 1);
  EXPECT_EQ(p.IsModified(), 1);
  EXPECT_EQ(p.GetPosition(), std::complex<double>(0.0, 1e-300));
}

TEST_F(Elements, NearMeansWithinTheToleranceInclusive) {
  TestPoint p;
  p.MoveTo({3.0, 4.0});
  // The distance from (3, 4) to the origin is exactly 5, so this case lies on the limit itself.
  EXPECT_EQ(p.IsNear({0.0, 0.0}, 5.0), 1);
  EXPECT_EQ(p.IsNear({0.0, 0.0}, 4.999), 0);
  EXPECT_EQ(Element_c::IsWithinDistance({1.0, 1.0}, {1.0, 1.0}, 0.0), 1);
}

TEST_F(Elements, BoundaryWordsByKind) {
  struct Case {
    const char* kind;
    int flag;
    const char* word;
  };
  // The word follows from the display name and the flag: the leaky kinds here answer "lkup on" or
  // "lkup off", the others "top" or "bottom". A flag of 2 gives "top" for "Resistance VA".
  const Case cases[] = {{"Leaky AT", 1, "lkup on"}, {"Leaky AT", 0, "lkup off"},
                        {"Leaky VA", 1, "lkup on"}, {"Head AT", 1, "top"},
                        {"Head AT", 0, "bottom"},   {"Resistance VA", 2, "top"}};
  for (const Case& c : cases) {
    TestPolyElement e;
    e.displayName = c.kind;
    EXPECT_STREQ(e.BoundaryText(c.flag), c.word) << c.kind << " " << c.flag;
  }
}

// Changes travel in two steps: an edit marks the element, and ReportModified passes the mark on to
// the flag of its family code. MarkModified does both at once.
TEST_F(Elements, ReportedChangesSetTheFamilyFlag) {
  TestPolyElement e;
  e.familyCode = 5;
  e.SetModified(0);
  e.ReportModified();  // not modified: nothing to push
  EXPECT_FALSE(values_.IsChanged(5));
  e.SetLayer(e.GetLayer());
  EXPECT_EQ(e.IsModified(), 0);
  e.SetLayer(e.GetLayer() + 1);
  EXPECT_EQ(e.IsModified(), 1);
  EXPECT_FALSE(values_.IsChanged(5));  // edits only mark the element
  e.ReportModified();
  EXPECT_TRUE(values_.IsChanged(5));

  TestPoint w;
  // Another code than 5, whose flag is already set by now.
  w.familyCode = 3;
  w.SetModified(0);
  w.MarkModified();
  EXPECT_EQ(w.IsModified(), 1);
  EXPECT_TRUE(values_.IsChanged(3));
}

TEST_F(Elements, ExtraMarksModifiedButTheMarkDoesNot) {
  TestPolyElement e;
  e.SetModified(0);
  // Extra is 0 from the start, so setting it to 0 is no change and leaves the flag alone.
  e.SetExtra(0);
  e.SetMark(4);
  EXPECT_EQ(e.IsModified(), 0);
  EXPECT_EQ(e.GetMark(), 4);
  e.SetExtra(1);
  EXPECT_EQ(e.IsExtra(), 1);
  EXPECT_EQ(e.IsModified(), 1);
}

TEST_F(Elements, AttachedElementGoesToThePickListWithItsPolygon) {
  ArrayContainer_c store;
  app().store = &store;
  TestPolyElement polygonStandIn, element;
  element.AddToPickList();
  EXPECT_TRUE(store.IsInPickList(&element));
  EXPECT_FALSE(store.IsInPickList(&polygonStandIn));
  // Empties the pick list of the element again, so that the attached case below starts with
  // neither of the two in it.
  element.RemoveFromPickList();

  // From here on m_polygon ties the two together: adding or removing the element does the same to
  // the polygon.
  element.m_polygon = &polygonStandIn;
  element.AddToPickList();
  EXPECT_TRUE(store.IsInPickList(&element));
  EXPECT_TRUE(store.IsInPickList(&polygonStandIn));
  element.RemoveFromPickList();
  EXPECT_FALSE(store.IsInPickList(&element));
  EXPECT_FALSE(store.IsInPickList(&polygonStandIn));
}

TEST_F(Elements, InsideTestsWithoutAPolygonAnswerZero) {
  TestPoint p;
  TestPolyElement e;
  EXPECT_EQ(p.IsInsidePolygon(nullptr), 0);
  EXPECT_EQ(p.IsInsideOwner(nullptr), 0);
  EXPECT_EQ(e.IsInsidePolygon(nullptr), 0);  // not attached
  EXPECT_EQ(e.IsInsideOwner(nullptr), 0);
  // Nothing builds sub-containers: linking finds no owner.
  e.MoveTo({10.0, 10.0});
  EXPECT_EQ(e.GetOwner(), nullptr);
}

TEST_F(Elements, PropertiesDialogIsQueued) {
  TestPoint p;
  p.OpenPropertiesDialog();
  EXPECT_EQ(DialogManager::TopDialog(), &p);
  EXPECT_EQ(p.m_dialogOpen, 1);
  EXPECT_EQ(p.m_dialogRequested, 1);
}
