/*
 * Checks the state that modules share: active layer, leakage boundary, time and steps, evaluation
 * counter and title. Most tests call the setters directly, then read the state through the getters
 * and the messages from the host's console. Several setters depend on what came before, such as a
 * repeated boundary or a saved time, so the order of calls within a test matters. The last test
 * sends whole command sequences through runMain and checks whether a layer added for a module
 * remains in the model.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/shell/modelstate.h"
#include "core/shell/tokens.h"
#include "support/core_fixture.h"

using namespace core;

class ModelStateTest : public CoreTest {};

TEST_F(ModelStateTest, NewLayerQuestion) {
  // Brings the number of layers to 2, so that layer 3 below is a new one.
  int two = 2;
  AQCHKLAYER(two);  // a two-layer model
  ASSERT_EQ(AQGETNLAYERS(), 2);

  SETLAYER(1);  // the active layer: nothing happens, nothing is written
  EXPECT_TRUE(host().console.empty());

  // Refusing leaves both values alone: layer 1 stays active and the model keeps its two layers.
  script({"no"});
  SETLAYER(3);
  EXPECT_EQ(GETLAYER(), 1);
  EXPECT_NE(console().find("YOU ARE ATTEMPTING TO ADD A NEW LAYER (NUMBER  3) TO THE MODEL..."),
            std::string::npos);
  EXPECT_NE(console().find("LAYER CHANGE CANCELLED, ACTIVE AQUIFER RESTORED TO LAYER  1"),
            std::string::npos);
  EXPECT_EQ(AQGETNLAYERS(), 2);

  // The earlier messages are removed so that the searches below can only match what the accepted
  // change writes.
  host().clearOutput();
  script({"yes"});
  SETLAYER(3);
  EXPECT_EQ(GETLAYER(), 3);
  EXPECT_EQ(AQGETNLAYERS(), 3);
  EXPECT_NE(console().find("LAYER CHANGED TO  3; PLEASE SPECIFY PROPERTIES FOR THIS NEW LAYER IN THE"),
            std::string::npos);
  EXPECT_NE(console().find("AQUIFER AND REFERENCE MODULES"), std::string::npos);
}

TEST_F(ModelStateTest, PutLayerWithoutQuestionAddsSilently) {
  // With both switches off no answer is needed and no message appears, unlike SETLAYER, which asks
  // before it adds a layer. The new layer becomes active at once.
  PUTILAYER(2, LFALSE, LFALSE);
  EXPECT_EQ(GETLAYER(), 2);
  EXPECT_EQ(AQGETNLAYERS(), 2);
  EXPECT_TRUE(host().console.empty());
}

TEST_F(ModelStateTest, LeakageBoundary) {
  // The upper boundary is selected from the start, so even this first call reports "already set".
  // The next one changes to the lower boundary and the third repeats it.
  SETLEAKBOUNDARY(LTRUE);
  SETLEAKBOUNDARY(LFALSE);
  SETLEAKBOUNDARY(LFALSE);
  // While the flag is up the call changes nothing and writes nothing: the console holds three
  // messages for four calls, and the lower boundary is still selected at the end.
  PARSERSTATE.LILLEGAL = LTRUE;  // an unreadable parameter: ignored
  SETLEAKBOUNDARY(LTRUE);
  PARSERSTATE.LILLEGAL = LFALSE;
  EXPECT_EQ(console(),
            "UPPER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION\n"
            "LOWER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION\n"
            "LOWER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION");
  EXPECT_FALSE(isTrue(LFUPPERBOUNDARY()));
}

TEST_F(ModelStateTest, SolveCheckReportsTheFirstUnreadyLayer) {
  // The argument decides only whether the reason is reported. Both calls give false, but the first
  // leaves the console empty.
  EXPECT_FALSE(isTrue(LFSOLVECHECK(LFALSE)));
  EXPECT_TRUE(host().console.empty());
  EXPECT_FALSE(isTrue(LFSOLVECHECK(LTRUE)));
  ASSERT_EQ(host().errors.size(), 2u);
  EXPECT_EQ(host().errors[0],
            "+++LAYER  1 HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++");
  EXPECT_EQ(host().errors[1],
            "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER  1+++");
  EXPECT_EQ(FIRSTFREELAYER(), 1);
}

TEST_F(ModelStateTest, TimeAndSteps) {
  // Starting from time 0, one step of 0.5 gives 0.5 and raises the step number to 1.
  SETTSTEP(0.5);
  EXPECT_EQ(ADVANCETIME(1), 0.5);
  EXPECT_EQ(GETISTEP(), 1);
  EXPECT_TRUE(isTrue(GETSTEPFLAG()));
  RESTORETIME();  // ADVANCETIME saves nothing: back to the time before the last SETTIME
  EXPECT_EQ(GETTIME(), 0.0);
  SETTIME(3.0);
  // Each SETTIME or SETTIMER4 saves the time it replaces. SETTIME(3.0) is followed by 4.0, so the
  // saved value is 3.0 and RESTORETIME() goes back to it.
  SETTIMER4(4.0f);
  RESTORETIME();
  EXPECT_EQ(GETTIME(), 3.0);
  EXPECT_FALSE(isTrue(LFTRANSIENT()));
  // The number of steps makes the model transient; the times set above did not.
  SETNSTEPS(2);
  EXPECT_TRUE(isTrue(LFTRANSIENT()));
}

TEST_F(ModelStateTest, TimeFunctionName) {
  char name[256];
  int n = -1;
  // The length comes back in n, and the comparisons use it instead of relying on a terminating
  // null.
  GETTIMEFUNCNAME(n, name, 256);
  EXPECT_EQ(n, 8);
  EXPECT_EQ(std::string(name, 8), "dflttmfn");
  // An empty name is valid: the default name is gone and the length is 0.
  SETTIMEFUNCNAME(0, "");
  GETTIMEFUNCNAME(n, name, 256);
  EXPECT_EQ(n, 0);
  // The count decides how much is taken: 5 characters of "pumpsXYZ" give "pumps".
  SETTIMEFUNCNAME(5, "pumpsXYZ");
  GETTIMEFUNCNAME(n, name, 256);
  EXPECT_EQ(std::string(name, n), "pumps");
}

TEST_F(ModelStateTest, EvaluationCounterWraps) {
  // One more than INT_MAX continues at INT_MIN. In C++ a plain signed increment would be undefined
  // at this value.
  MODELSTATE.NEVAL = INT_MAX;
  ADVANCENEVAL();
  EXPECT_EQ(GETNEVAL(), INT_MIN);
}

TEST_F(ModelStateTest, TitleIsSixteenPackedCharacters) {
  // 18 characters are offered and 16 are kept, so the last two, "ta", are lost. GETTITLE fills
  // exactly 16 characters, which is why t has no room for a null.
  PUTTITLE("Project Alpha Beta", 18);
  char t[16];
  GETTITLE(t);
  EXPECT_EQ(std::string(t, 16), "Project Alpha Be");
  SHOWTITLE(1);
  EXPECT_EQ(console(), "PROJECT:  Project Alpha Be");
}

TEST_F(ModelStateTest, ResetAllRestoresLayerOneAndTheUpperBoundary) {
  PUTILAYER(2, LFALSE, LFALSE);
  // Layer 2, the lower boundary, the time and the USA switch all differ from their starting values
  // here, so the checks can tell what RESETALL() restores from what it keeps.
  SETLEAKBOUNDARY(LFALSE);
  SETTIME(7.0);
  MODELSTATE.USA = LFALSE;
  host().clearOutput();
  RESETALL();
  EXPECT_EQ(GETLAYER(), 1);
  EXPECT_TRUE(isTrue(LFUPPERBOUNDARY()));
  EXPECT_EQ(GETTIME(), 7.0);              // time settings are kept
  EXPECT_FALSE(isTrue(MODELSTATE.USA));   // and so is the USA switch
  EXPECT_NE(console().find("UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"),
            std::string::npos);
  host().clearOutput();
  RESETALL();  // the boundary message comes even when the upper boundary is already selected
  EXPECT_NE(console().find("UPPER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION"),
            std::string::npos);
}

// A module's LAYE beyond the layers in use adds the layer for the command: when only refused
// entries went to it, the layer is withdrawn as the command ends, with the active layer, and the
// model solves as before; an element stored in it keeps it.
TEST_F(ModelStateTest, ALayerOnlyRefusedEntriesWentToIsWithdrawn) {
  // Gives layer 1 its properties, a reference point and a well, so that the model can be solved
  // before a case touches another layer.
  const std::vector<std::string> model = {"AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU",
                                          "REFE", "512000 6001000 25", "RETU",
                                          "WELL", "GIVE", "510000 6000000 400 0.3", "RETU"};
  // A layer goes away only if something was refused for it and nothing was stored: "no entry at
  // all" keeps layer 2. Where LAYE 3 was asked for, the count also returns to 1. One stored
  // element is enough to keep the layer, even after a refused one.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    int layers;  // afterwards
  } cases[] = {
      {"leaky area element below the new layer",
       {"AREL", "LAYE 2", "LEAK", "510900 5999600", "511100 5999600", "511100 5999800",
        "510900 5999800", "100", "RETU"}, 1},
      {"area element with a word for a value",
       {"AREL", "LAYE 2", "RESI", "0 0 10 0 10 10 0 10 x 20", "RETU"}, 1},
      {"line-sink with a word for a value", {"LINE", "LAYE 3", "GIVE", "0 0 10 x 1", "RETU"}, 1},
      {"an area element stored after a refused one",
       {"AREL", "LAYE 2", "RESI", "0 0 10 0 10 10 0 10 x 20", "0 0 10 0 10 10 0 10 100 20",
        "RETU"}, 2},
      {"no entry at all", {"WELL", "LAYE 2", "RETU"}, 2},
      {"given well with a word for its discharge",
       {"WELL", "LAYE 2", "GIVE", "510100 6000100 x 1", "RETU"}, 1},
      {"head well of radius 0", {"WELL", "LAYE 2", "HEAD", "510100 6000100 20 0", "RETU"}, 1},
      {"transient well with a word for its rate",
       {"WELL", "LAYE 2", "TWEL", "510100 6000100", "x 1 0", "RETU"}, 1},
      {"a given well stored after a refused one",
       {"WELL", "LAYE 2", "GIVE", "510100 6000100 x 1", "510100 6000100 500 1", "RETU"}, 2},
      {"canal with a word for a value, the entry ended by an empty line",
       {"DROO", "LAYE 2", "CANA", "510000 6000000 510010 6000000 x", "", "RETU"}, 1},
      {"string conditions: an unknown command", {"CURE", "LAYE 2", "x", "RETU"}, 1},
      {"a string's head stored after an unknown command",
       {"STRI", "OPEN", "INPU R", "CU", "510000 6000000", "510050 6000000", "510100 6000000",
        "RETURN", "RETU", "CURE", "LAYE 2", "x", "STRI R", "HEAD", "boundary condition",
        "510000 6000000 19 1", "return", "RETU"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is taken down and set up by hand so that each case starts with a fresh core. The
    // framework's own TearDown then belongs to the last SetUp.
    TearDown();
    SetUp();
    runMain(model);
    runMain(c.lines);
    EXPECT_EQ(AQGETNLAYERS(), c.layers) << console();
    // The active layer equals the layer count in every case: back to 1 after a withdrawal, still 2
    // when the layer is kept.
    EXPECT_EQ(GETLAYER(), c.layers) << console();
    host().clearOutput();
    runMain({"SOLV"});
    // A kept layer 2 has no aquifer properties or reference point, so the solve check fails for
    // it. After a withdrawal only the complete layer 1 is left and the check passes.
    EXPECT_EQ(isTrue(LFSOLVECHECK(LFALSE)), c.layers == 1);
    if (c.layers == 1) {
      EXPECT_EQ(console().find("HAS NOT BEEN INITIALIZED"), std::string::npos) << console();
    }
  }
}
