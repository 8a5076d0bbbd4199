// The core's "+++" messages told apart in one place: a kept solve's are warnings (but what says
// a solve was given up), notices ("+++WARNING", "+++NOTE", what coordinates hold) anywhere; the
// rest are errors. Console lines
// are gathered into whole messages, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/bridge/CoreMessages.h"

using aem::ClassifyCoreMessage;
using aem::CoreMessageKind;

// The same VAREL text stands twice with only keptSolve changed, so the flag alone turns Warning
// into Error. Rows with keptSolve true that still expect Error tell of an abandoned solve, or lack
// the "+++" prefix. The " +++ warning" row shows that leading blanks, lower case and a missing
// colon don't hide a notice.
TEST(CoreMessages, KindsByPrefixAndSolveOutcome) {
  const struct {
    const char* text;
    bool keptSolve;
    CoreMessageKind kind;
  } cases[] = {
      {"+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++", true,
       CoreMessageKind::Warning},
      {"+++VAREL POLYGON P, SIDE   4:\n   USE EXAC, OR SHORTER SIDES+++", true,
       CoreMessageKind::Warning},
      {"+++VAREL POLYGON P, SIDE   4:\n   USE EXAC, OR SHORTER SIDES+++", false,
       CoreMessageKind::Error},
      {"+++WARNING: CONDITION MISSED AT WELL W+++", false, CoreMessageKind::Warning},
      {"  +++ warning condition missed+++", false, CoreMessageKind::Warning},
      {"+++NOTE: ACCURACY RAISED+++", false, CoreMessageKind::Warning},
      {"+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION\nPROCESS ABORTED.+++", true,
       CoreMessageKind::Error},
      {"+++AREA ELEMENT 3 HAS A DRY CONTROL POINT; NO SOLUTION+++", true, CoreMessageKind::Error},
      {"+++LAYER  1 HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++", true,
       CoreMessageKind::Error},
      {"Global Aquifer properties are not set.", true, CoreMessageKind::Error},
      {"+++ILLEGAL OR MISSING PARAMETERS IN WELL+++", false, CoreMessageKind::Error},
      // Notices: features kept though finer than coordinates hold, wherever they come.
      {"+++WELL RADIUS 0.3 BELOW WHAT COORDINATES HOLD THERE+++\n   COORDINATES NEAR (500000, "
       "6000000) ARE HELD TO 0.5",
       false, CoreMessageKind::Warning},
      {"+++PATHLINE STEP 0.001 BELOW WHAT COORDINATES HOLD: STEPS OF 0.125+++", false,
       CoreMessageKind::Warning},
      {"+++POLYGON SIDE OF 1.5 BELOW 100 TIMES WHAT COORDINATES HOLD THERE+++", false,
       CoreMessageKind::Warning},
      {"+++LINE-SINK TOO SHORT FOR WHERE IT LIES; NOT STORED+++\n   COORDINATES NEAR (1, 2) ARE "
       "HELD TO 0.5",
       false, CoreMessageKind::Error},
  };
  // The flag is printed with the text because two rows share one text. The last row carries the
  // same "COORDINATES NEAR ... HELD TO" continuation as the well radius row yet is an Error, so
  // that line by itself must not make a notice.
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyCoreMessage(c.text, c.keptSolve), c.kind) << c.text << " " << c.keptSolve;
}

// A message opens at a line starting with "+++" and runs to one ending in "+++", which may be the
// same line; what lies between messages, such as "ITERATION    1", is dropped. The first copy
// closes with trailing blanks and the second without, so these must be trimmed before comparing or
// the repeat would count as new.
TEST(CoreMessages, ConsoleLinesGatheredIntoWholeMessagesOnce) {
  aem::CoreMessageGatherer g;
  for (const char* line : {"ITERATION    1", "+++WELL-AREA WELL [WA1] AT (180.0, 140.0), BOUNDARY 2:",
                           "   91.59 % OF ITS LEAKAGE FALLS OUTSIDE ITS POLYGON AND IS LOST;",
                           "   USE A VAREL ELEMENT IN EXACT MODE+++   ", "ITERATION    2",
                           "+++WELL-AREA WELL [WA1] AT (180.0, 140.0), BOUNDARY 2:",
                           "   91.59 % OF ITS LEAKAGE FALLS OUTSIDE ITS POLYGON AND IS LOST;",
                           "   USE A VAREL ELEMENT IN EXACT MODE+++",
                           "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++",
                           "DONE", "+++CUT SHORT"})
    g.Line(line);
  // Lines are joined by a newline with their indentation kept, in order of first appearance.
  // "+++CUT SHORT" never gets its closing mark, and Take must still hand it over rather than lose
  // the end of the output.
  EXPECT_EQ(g.Take(),
            (std::vector<std::string>{
                "+++WELL-AREA WELL [WA1] AT (180.0, 140.0), BOUNDARY 2:\n"
                "   91.59 % OF ITS LEAKAGE FALLS OUTSIDE ITS POLYGON AND IS LOST;\n"
                "   USE A VAREL ELEMENT IN EXACT MODE+++",
                "+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++",
                "+++CUT SHORT"}));
  // Take also empties the gatherer, so a second call reports nothing twice.
  EXPECT_TRUE(g.Take().empty());
}

// Case and arguments don't matter, but the whole first word does: "solv" passes while "sol" is too
// short, and "itera2" is refused although it shares five letters with "iterate". Comparing only
// the first four letters would let it through.
TEST(CoreMessages, SolveCommandsByTheirFirstWord) {
  for (const char* c : {"iterate 0.05 3", "zsolve 0.05 3", "solv", "REIT", "tsol 0 1"})
    EXPECT_TRUE(aem::IsSolveCommand(c)) << c;
  for (const char* c : {"grid 100", "sol", "plot", "itera2"})
    EXPECT_FALSE(aem::IsSolveCommand(c)) << c;
}

// The remedies that the window's tools cannot make, as the condition check words them, are
// followed by where they are typed; the others (the doublets' order is the window's) by nothing.
TEST(CoreMessages, RemediesTypedOnlyInTheConsoleSayWhere) {
  // The text is left open on purpose: each case appends its REMEDY line and the closing "+++". The
  // numbers agree with each other: 1 % of 9.929 is 0.09929, and the miss of 1.043 is about ten
  // times that.
  const std::string miss =
      "+++WARNING: CONDITION MISSED: HEAD STRING 1, LAYER 1\n"
      "   HEAD ALONG IT OFF BY 1.043 AT (-500, -400)\n"
      "   (BOUND 0.09929: 1 % OF THE RANGE OF HEADS HELD, 9.929)\n";
  // Two remedies begin "A HIGHER ORDER" and differ in the word in brackets: (DOF) gets a line,
  // (ORDE) none. Matching on the opening words alone would mix them up.
  const struct {
    const char* remedy;
    const char* typed;  // the start of the line, or none
  } cases[] = {
      {"A TIP END SEGMENT AT THE FREE END (TIP IN PLACE OF CU)",
       "A tip end segment is typed in the Command Console (F5): in STRING, "},
      {"A HIGHER ORDER (DOF), OR SHORTER ELEMENTS",
       "The order (DOF) of a string's elements is typed in the Command Console (F5): in CUREL, "},
      {"SHORTER ELEMENTS", nullptr},
      {"SHORTER ELEMENTS NEXT TO THE WELL BESIDE IT", nullptr},
      {"A HIGHER ORDER (ORDE), OR SHORTER SIDES (MORE VERTICES)", nullptr},
  };
  for (const auto& c : cases) {
    const std::string typed = aem::RemedyTypedAt(miss + "   REMEDY: " + c.remedy + "+++");
    // An expected nullptr means an empty answer. Otherwise rfind with position 0 can match only at
    // the very start, making it a starts-with test; the rest of the line may be reworded freely.
    if (c.typed == nullptr)
      EXPECT_EQ(typed, "") << c.remedy;
    else
      EXPECT_EQ(typed.rfind(c.typed, 0), 0u) << c.remedy << ": " << typed;
  }
  EXPECT_EQ(aem::RemedyTypedAt("+++CUT SHORT: A TIP END SEGMENT AT THE FREE END+++"), "")
      << "named outside a remedy";
}
