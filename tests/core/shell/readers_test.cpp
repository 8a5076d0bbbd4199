/*
 * Tests the routines that take values, keywords, labels and yes-or-no answers from the input line.
 * For most of them setLine() puts text in LINEBUF.LINE and splits it into tokens; the reader then
 * picks tokens by position and reports through LMISSING and LILLEGAL in PARSERSTATE. The question
 * tests feed lines with script() or a command file instead, and check which line the next read
 * returns. That shows whether a line was used up as an answer or left as a command.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/wells.h"
#include "core/shell/bridge.h"
#include "core/elements/superposition.h"
#include "core/shell/chars.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/testreset.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// TOKENIZE() has to follow the assignment, because the readers work on the tokens. Without it they
// would still see those of the previous line.
void setLine(const std::string& text) {
  LINEBUF.LINE = text;
  TOKENIZE();
}

// An absent token raises both flags, an unreadable one only LILLEGAL; the tests tell the two cases
// apart by this.
bool missing() { return isTrue(PARSERSTATE.LMISSING); }
bool illegal() { return isTrue(PARSERSTATE.LILLEGAL); }

}  // namespace

class ReadersTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const int list[] = {-1};
    SETLU(list, 1);
  }
};

TEST_F(ReadersTest, SingleValuesKeepTheTargetOnlyWhenTheTokenIsMissing) {
  std::int32_t i = 5;
  // The line has no token 2, so the target keeps its 5. With "two" the token exists but is no
  // number, and the target becomes 0.
  setLine("LAYE");
  GETINT(i, 2);
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(missing() && illegal());
  setLine("LAYE two");
  GETINT(i, 2);
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(illegal());
  EXPECT_FALSE(missing());
  double d = 1.0;
  setLine("TIME 2.5");
  GETDBLE(d, 2);
  EXPECT_EQ(d, 2.5);
}

// A value beyond single range is refused as a missing one by every single-precision reader:
// nothing is stored (the pair readers that reset first leave their reset), and a radius
// beyond the range is no label.
TEST_F(ReadersTest, SingleReadersStoreNothingBeyondSingleRange) {
  float f = 5.0f;
  // The largest single-precision value is about 3.4e38, so 1e39 can be read as a number but does
  // not fit the target.
  setLine("FACT 1e39");
  GETREAL(f, 2);
  EXPECT_EQ(f, 5.0f);
  EXPECT_TRUE(missing() && illegal());

  float keep[2] = {7.0f, 8.0f};
  // One bad value refuses the pair, in either place: the readable 2 is not stored on its own.
  for (const char* line : {"P 1e39 2", "P 2 -1e39"}) {
    setLine(line);
    GETREAL2KEEP(keep, 2);
    EXPECT_EQ(keep[0], 7.0f) << line;
    EXPECT_EQ(keep[1], 8.0f) << line;
    EXPECT_TRUE(missing()) << line;
  }
  float pair[2] = {7.0f, 8.0f};
  // GETREAL2 sets the pair to zero first and stores only a complete pair, so the readable 3 is
  // dropped as well.
  setLine("P 3 1e39");
  GETREAL2(pair, 2);
  EXPECT_EQ(pair[0], 0.0f);
  EXPECT_EQ(pair[1], 0.0f);
  EXPECT_TRUE(missing());

  // Token 4 is the radius. When it is out of range the radius keeps its 0.5, and the label behind
  // it in the first line is not taken either.
  for (const char* line : {"10 20 5 1e39 [w]", "10 20 5 1e39"}) {
    setLine(line);
    int p = 4;
    float radius = 0.5f;
    LOGICAL found = LFALSE;
    LabelText label;
    PackedLabel packed;
    readRadiusLabel(p, radius, found, label, packed);
    EXPECT_EQ(radius, 0.5f) << line;
    EXPECT_FALSE(isTrue(found)) << line;
    EXPECT_TRUE(missing() && illegal()) << line;
  }
  // A label where the radius would be is still taken.
  setLine("10 20 5 [w]");
  int p = 4;
  float radius = 0.5f;
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed;
  readRadiusLabel(p, radius, found, label, packed);
  EXPECT_TRUE(isTrue(found));
  EXPECT_FALSE(missing() || illegal());
}

TEST_F(ReadersTest, PairsResetKeepOrAdvance) {
  float pair[2] = {7.0f, 8.0f};
  setLine("P 1.5");
  GETREAL2(pair, 2);
  EXPECT_EQ(pair[0], 0.0f);
  EXPECT_EQ(pair[1], 0.0f);
  EXPECT_TRUE(missing());

  float kept[2] = {7.0f, 8.0f};
  // The same incomplete line as above, but this reader leaves the old 7 and 8 in place of zeros.
  setLine("P 1.5");
  GETREAL2KEEP(kept, 2);
  EXPECT_EQ(kept[0], 7.0f);
  EXPECT_EQ(kept[1], 8.0f);
  setLine("P 1.5 -2");
  GETREAL2KEEP(kept, 2);
  EXPECT_EQ(kept[0], 1.5f);
  EXPECT_EQ(kept[1], -2.0f);

  double next[2] = {3.0, 4.0};
  int n = 2;
  // Reading starts at token 2: 1 is stored, x gives 0, and n moves past both tokens to 4 in spite
  // of the error.
  setLine("P 1 x 5");
  NEXTDBLE2(next, n);  // unreadable: the values read, LILLEGAL, n + 2
  EXPECT_EQ(n, 4);
  EXPECT_EQ(next[0], 1.0);
  EXPECT_EQ(next[1], 0.0);
  EXPECT_TRUE(illegal());
  float xy[2] = {3.0f, 4.0f};
  n = 2;
  // With the second value absent even the readable 1 is given up. The position still advances, so
  // NEXTREAL starts at 4, finds no token, returns 0 and leaves n at 5.
  setLine("P 1");
  NEXTREAL2(xy, n);  // missing: the zero pair, n + 2
  EXPECT_EQ(n, 4);
  EXPECT_EQ(xy[0], 0.0f);
  EXPECT_EQ(xy[1], 0.0f);
  EXPECT_EQ(NEXTREAL(n), 0.0f);
  EXPECT_EQ(n, 5);
}

TEST_F(ReadersTest, OnOffAndTokenCounts) {
  struct Case { std::string line; bool result; bool missing, illegal; };
  // False has three meanings here: OFF, an unreadable word and a missing one. Only the flags tell
  // them apart.
  const Case cases[] = {
      {"USA on", true, false, false},  {"USA OFF", false, false, false},
      {"USA maybe", false, false, true}, {"USA", false, true, true},
  };
  for (const auto& c : cases) {
    setLine(c.line);
    int position = 0;
    EXPECT_EQ(isTrue(LFONOFF(position, 2)), c.result) << c.line;
    EXPECT_EQ(missing(), c.missing) << c.line;
    EXPECT_EQ(illegal(), c.illegal) << c.line;
  }
  // The keyword may stand anywhere in the line. found is its number in the list, so OFF gives 2;
  // position is its token, also 2; count is the number of tokens, 3.
  setLine("12 off 3");
  EXPECT_EQ(NTOKENS(), 3);
  int found = -1, position = 0, count = 0;
  KWSEARCH("ON OFF $", found, position, count);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(count, 3);
  // Without a keyword the result is 0 and LILLEGAL is raised. The empty line below also gives 0,
  // with a count of 0.
  setLine("1 2");
  KWSEARCH("ON OFF $", found, position, count);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(illegal());
  setLine("");
  KWSEARCH("ON OFF $", found, position, count);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ReadersTest, KeywordSearchRunsAFunctionKeyOnce) {
  int toggles = 0;
  guiCallbacks().toggleResultsMode = [&toggles] { ++toggles; };
  // F2 must run the callback exactly once over TOKENIZE() and KWSEARCH() together. The search then
  // finds no keyword and LENDLINE is set.
  setLine("F2 a b");
  int found = -1, position = 0, count = 0;
  KWSEARCH("ON OFF $", found, position, count);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(isTrue(PARSERSTATE.LENDLINE));
}

TEST_F(ReadersTest, Labels) {
  struct Case { std::string line; bool found; std::string label; };
  // An underscore stands for a blank. A long label is cut to 16 characters but keeps its closing
  // bracket: 14 letters and two brackets. Of two labels the last one counts, and without any the
  // label becomes blank, replacing "junk".
  const Case cases[] = {
      {"10 20 5 [WELL_1]", true, "[WELL 1]"},
      {"1 2 [ABCDEFGHIJKLMNOPQRST]", true, "[ABCDEFGHIJKLMN]"},
      {"[first] 1 2 [second]", true, "[second]"},
      {"1 2 3", false, ""},
  };
  for (const auto& c : cases) {
    setLine(c.line);
    LOGICAL found = LFALSE;
    LabelText label("junk");
    PackedLabel packed{};
    GETLABEL(found, label, packed);
    EXPECT_EQ(isTrue(found), c.found) << c.line;
    EXPECT_EQ(label, LabelText(c.label)) << c.line;
    // The packed form holds the same 16 characters as four words of four, so unpacking it has to
    // give the label back.
    for (int w = 0; w < 4; ++w)
      EXPECT_EQ(packed[w], CHAR4TOINT(label.view().substr(4 * w, 4))) << c.line;
    LabelText back;
    LABELFROMINTS(packed, back);
    EXPECT_EQ(back, label);
  }
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed{};
  // Takes the label from the given text instead of the input line, even when other characters
  // stand directly before the bracket.
  GETLABELSTR("x[A_B]", found, label, packed);
  EXPECT_TRUE(isTrue(found));
  EXPECT_EQ(label.str(), "[A B]");
  EXPECT_EQ(packed[0], CHAR4TOINT("[A B"));

  const PackedLabel table[2] = {packed, PackedLabel{CHAR4TOINT("[Z] "), CHAR4TOINT("    "),
                                                    CHAR4TOINT("    "), CHAR4TOINT("    ")}};
  // The index counts from 1: 2 is the second entry. Index 3 lies past the two entries and gives a
  // blank label.
  LABELFROMTABLE(2, label, table);
  EXPECT_EQ(label.str(), "[Z]");
  LABELFROMTABLE(3, label, table);
  EXPECT_TRUE(label.isBlank());
}

TEST_F(ReadersTest, SureAsksUntilYesOrNo) {
  host().scriptTyped = true;  // typed at the console: the question waits for its answer
  // Three lines are needed for one answer: the empty line, shown as a single blank, and "maybe"
  // each bring the question back, and only "yes" ends it.
  script({"", "maybe", "yes"});
  EXPECT_TRUE(isTrue(LFSURE()));
  const std::string ask = "ARE YOU SURE? PLEASE ANSWER YES OR NO";
  EXPECT_EQ(host().console,
            (std::vector<std::string>{ask, " ", ask, "maybe", ask, "yes", "ACTION TAKEN"}));
  host().console.clear();
  // Words after the "No" do not matter.
  script({"No thanks"});
  EXPECT_FALSE(isTrue(LFSURE()));
  EXPECT_EQ(host().console, (std::vector<std::string>{ask, "No thanks", "NO ACTION TAKEN"}));
}

// A script's line that does not answer a question is read again as the next command: the
// question is not asked again, and nothing after it is taken as an answer.
TEST_F(ReadersTest, ScriptLineThatDoesNotAnswerIsReadAsTheNextCommand) {
  const std::string ask = "ARE YOU SURE? PLEASE ANSWER YES OR NO";
  struct Case {
    const char* line;
    bool sure;       // LFSURE's answer
    bool answered;   // the line was taken as the answer
  };
  for (const Case& c : {Case{"yes", true, true}, Case{"No", false, true},
                        Case{"stop", false, false}, Case{"", false, false}}) {
    SCOPED_TRACE(c.line);
    host().console.clear();
    // When the line is read again as a command, "after" is still waiting in the script. It would
    // come first in the next case if it were not removed.
    host().script.clear();
    script({c.line, "after"});
    // A line that is no answer counts as a refusal: "stop" and the empty line both give false,
    // just as "No" does.
    EXPECT_EQ(isTrue(LFSURE()), c.sure);
    EXPECT_EQ(host().console.front(), ask);
    EXPECT_EQ(std::count(host().console.begin(), host().console.end(), ask), 1);
    IOLINES(1, 0);
    // Only the first 5 columns are compared, so the expected text is filled up with blanks: "stop"
    // becomes "stop " and the empty line five blanks.
    const std::string next = c.answered ? "after" : (std::string(c.line) + "     ").substr(0, 5);
    EXPECT_EQ(LINEBUF.LINE.view().substr(0, 5), next);
  }
  // The file-replacing question: an empty line is its "no", another line a command.
  host().script.clear();
  script({"", "well"});
  EXPECT_FALSE(isTrue(LFYES()));
  IOLINES(1, 0);
  EXPECT_EQ(LINEBUF.LINE.view().substr(0, 4), "well");
  script({"well", "after"});
  EXPECT_FALSE(isTrue(LFYES()));
  IOLINES(1, 0);
  EXPECT_EQ(LINEBUF.LINE.view().substr(0, 4), "well");
}

// A project that selects a layer the model does not hold: the question is not answered from
// the file, the layer is kept, the notice names the question's line and nothing read after it
// is lost, in the file or typed after it.
TEST_F(ReadersTest, QuestionInACommandFileSwallowsNothing) {
  struct Case {
    const char* name;
    std::string file;
    std::string note;  // the notice's first line
  };
  const std::string model = "aquifer\nperm 10\nthic 10\nbase -30\nreturn\nreference\n"
                            "1000 -2000 20\nreturn\n";
  const Case cases[] = {
      {"the file ends at the question", model + "layer 7\n",
       "+++NOTE: THE COMMAND FILE ENDS BEFORE THE ANSWER (YES OR NO) TO THE"},
      {"a command follows", model + "layer 2\nwell\ngive\n0 0 100\nreturn\n",
       "+++NOTE: THE LINE AFTER THE QUESTION OF LINE 9 IS NO ANSWER (YES OR NO);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetCoreForTest();
    host().clearOutput();
    writeFile("p.dat", c.file);
    // The lines after the switch command stand for what is typed once the file has ended. They
    // have to work as usual, which the added well shows.
    runMain({"switch p.dat", "well", "give", "50 0 100", "return"});
    EXPECT_EQ(AQGETNLAYERS(), 1);
    EXPECT_EQ(GETCURLAYER(), 1);
    // The typed well is always stored. When the file also holds a well command, its own well comes
    // on top, giving 2, which proves that the line after the question was carried out.
    EXPECT_EQ(WLDATA.NGIVEN[1], c.file.find("well") == std::string::npos ? 1 : 2);
    ASSERT_FALSE(host().errors.empty());
    EXPECT_EQ(host().errors.front(), c.note);
    EXPECT_LE(std::count(host().console.begin(), host().console.end(),
                         "ARE YOU SURE? PLEASE ANSWER YES OR NO"),
              1);  // asked once at most (a file's messages are not shown)
    // The notice about the missing answer must not be joined by the usual end-of-file error.
    for (const std::string& e : host().errors) EXPECT_EQ(e.find("END OF FILE"), std::string::npos);
  }
}

TEST_F(ReadersTest, AnswersAndFreshLineReaders) {
  script({"y", ""});
  EXPECT_TRUE(isTrue(LFYES()));
  LOGICAL empty = LFALSE;
  // An empty line gives false like any other answer, but also sets empty, so the caller can tell
  // it from a real no.
  EXPECT_FALSE(isTrue(LFANSWER('Y', empty)));
  EXPECT_TRUE(isTrue(empty));

  int counter = 0;
  // READREAL2 reads a fresh line itself, so no setLine() is needed. The values start at the first
  // token, and the counter goes from 0 to 2 for the pair.
  script({"1.5 2.5"});
  float pair[2];
  READREAL2(pair, counter);
  EXPECT_EQ(pair[1], 2.5f);
  EXPECT_EQ(counter, 2);
}
