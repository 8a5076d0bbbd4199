/*
 * Feeds the reference-point module scripted input lines and checks what it leaves behind: the
 * stored points and heads per layer, the layer count, the active layer, the prompts and the error
 * messages. The fixture queues the lines, runs the module once and returns its hand-back flag,
 * while the banners are picked out of the captured console to show which layer each prompt was
 * for. Console and model state carry over between runs within a test, so tests that run the module
 * repeatedly clear the output first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/testhooks.h"
#include "core/elements/reference.h"
#include "core/shell/linebuf.h"
#include "core/shell/modelstate.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "support/core_fixture.h"

using namespace core;

class ReferenceTest : public CoreTest {
 protected:
  // Runs the module on these lines; the hand-back flag.
  LOGICAL run(std::initializer_list<std::string> lines) {
    script(lines);
    // Starts true, so a false result can only have been set by the module.
    LOGICAL back = LTRUE;
    REFERENCE(back);
    return back;
  }
  std::vector<std::string> banners() {
    std::vector<std::string> out;
    for (const std::string& l : host().console)
      if (l.rfind("\\\\\\  Module=REFERENCE;", 0) == 0) out.push_back(l);
    return out;
  }
  static std::string banner(int layer) {
    return "\\\\\\  Module=REFERENCE;      Layer=     " + std::to_string(layer) +
           "  Level=1    Routine=INPUT        ///";
  }
};

// Data lines fill consecutive layers from the current one; the active layer stays.
TEST_F(ReferenceTest, DataLinesFillConsecutiveLayers) {
  // Cleared first so that the check at the end proves the module sets it.
  SOLVCOM.LCOINCHK[0] = LFALSE;
  EXPECT_FALSE(isTrue(run({"0 0 10", "100 0 12", "RETU"})));
  // One banner per prompt: two data lines and the RETU make three, the last already offering layer
  // 3 although only two layers exist.
  EXPECT_EQ(banners(), (std::vector<std::string>{banner(1), banner(2), banner(3)}));
  EXPECT_EQ(host().console[1], "(XREF,YREF,HEADREF)<HELP><LAYER>(I)");
  EXPECT_EQ(host().menuPath, "reference#");
  EXPECT_EQ(AQGETNLAYERS(), 2);
  EXPECT_EQ(GETLAYER(), 1);
  EXPECT_EQ(RFDATA.RFPOINT[1], cfloat(0.0f, 0.0f));
  EXPECT_EQ(RFDATA.RFHEAD[1], 10.0f);
  EXPECT_EQ(RFDATA.RFPOINT[2], cfloat(100.0f, 0.0f));
  EXPECT_EQ(RFDATA.RFHEAD[2], 12.0f);
  EXPECT_TRUE(isTrue(LfRfSet(1)));
  EXPECT_TRUE(isTrue(LfRfSet(2)));
  EXPECT_FALSE(isTrue(LfRfSet(3)));
  EXPECT_TRUE(isTrue(LfRfChanged()));
  EXPECT_TRUE(isTrue(SOLVCOM.LCOINCHK[0]));  // the next solve checks coinciding points
}

TEST_F(ReferenceTest, StartsAtTheCurrentLayerAndStopsAtTheLast) {
  AQCHKLAYER(2);
  SETLAYER(2);
  // A nonzero constant, to show that storing a reference point zeroes it for that layer.
  RFDATA.RFCONST[2] = 5.0f;
  run({"1 1 1", "2 2 2", "RETU"});
  EXPECT_EQ(RFDATA.RFHEAD[2], 1.0f);
  EXPECT_EQ(RFDATA.RFCONST[2], 0.0f);
  EXPECT_EQ(RFDATA.RFHEAD[3], 2.0f);
  EXPECT_EQ(AQGETNLAYERS(), 3);

  host().clearOutput();
  run({"LAYE 8", "6 6 6", "7 7 7", "RETU"});
  EXPECT_NE(host::consoleText().find("+++LAYER NUMBER MUST BE LESS THAN  7"), std::string::npos);
  EXPECT_EQ(GETLAYER(), 6);
  EXPECT_EQ(AQGETNLAYERS(), 6);
  // The first prompt still has layer 2 from the earlier run; LAYE 8 is cut to 6, and the data
  // lines cannot advance past that.
  EXPECT_EQ(banners(), (std::vector<std::string>{banner(2), banner(6), banner(6), banner(6)}));
  EXPECT_EQ(RFDATA.RFHEAD[6], 7.0f);  // the second line overwrote layer 6
  EXPECT_EQ(RFDATA.RFPOINT[6], cfloat(7.0f, 7.0f));
}

TEST_F(ReferenceTest, BadLinesStoreNothing) {
  struct Case {
    const char* line;
    const char* message;  // before the next prompt; empty for none
  };
  for (const Case c : {Case{"1 2", "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE+++"},
                       Case{"1 x 2", "+++ILLEGAL COMMAND IN REFERENCE+++"},
                       Case{"LAYE", "+++ILLEGAL OR MISSING PARAMETERS IN REFERENCE+++"},
                       Case{"LAYE two", "+++ILLEGAL COMMAND IN REFERENCE+++"},
                       Case{"", ""}, Case{"* a comment", ""}}) {
    SCOPED_TRACE(c.line);
    // Without this a point stored by an earlier case would hide which line set it.
    resetRfDataForTest();
    host().clearOutput();
    run({c.line, "RETU"});
    EXPECT_FALSE(isTrue(LfRfSet(1)));
    EXPECT_EQ(GETLAYER(), 1);
    const std::vector<std::string> b = banners();
    ASSERT_EQ(b.size(), 2u);
    // A rejected or empty line does not advance the layer, so the second prompt repeats layer 1.
    EXPECT_EQ(b[1], banner(1));
    if (*c.message)
      EXPECT_EQ(host().errors, std::vector<std::string>{c.message});
    else
      EXPECT_TRUE(host().errors.empty());
  }
}

// A word that is not the module's goes back to the main loop, still tokenized.
TEST_F(ReferenceTest, UnknownWordIsHandedBack) {
  // No RETU is needed, since the unknown word itself ends the module; the point entered before it
  // stays stored.
  EXPECT_TRUE(isTrue(run({"5 5 5", "help me"})));
  EXPECT_EQ(tokenText(1), "help");
  EXPECT_FALSE(isTrue(PARSERSTATE.LILLEGAL));
  EXPECT_TRUE(host().errors.empty());
  EXPECT_EQ(RFDATA.RFHEAD[1], 5.0f);
}
