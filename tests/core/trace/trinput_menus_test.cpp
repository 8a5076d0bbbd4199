// The step-factor and transport menus of TRACE: commands in, settings and messages out.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/aquifer/aqdata.h"
#include "core/output/plotwin.h"
#include "core/shell/bridge.h"
#include "core/shell/format.h"
#include "core/trace/trinput.h"
#include "trace_fixture.h"

using namespace core;

namespace {

// Builds the numbers in the expected messages at width 14 with 6 digits, so the padding is part of
// each match.
std::string g(float v) { return fmtG(v, 14, 6); }
// Calls the two submenu routines directly instead of going through MAIN. Lines queued in the
// host's script are the input; the results are read from the global TRDATA and from the host's
// console and error lists.
class TraceMenuTest : public TraceTestBase {
 protected:
  void SetUp() override {
    TraceTestBase::SetUp();
    // sqrt(300² + 400²) = 500, a round number for the tests that check a stored factor as length /
    // diagonal.
    confined({}, "0 0 300 400");  // diagonal 500
    TRSETDEFSTEPS();
  }
  // The menu on these lines; it stops where the lines end unless it returns first. True when it
  // returned by itself.
  bool run(const std::function<void()>& menu, std::initializer_list<std::string> lines) {
    for (const auto& l : lines) host().script.push_back(l);
    // Clearing on every call lets errors(), said() and count() see the messages of the latest call
    // only. TRDATA is not reset here, so settings carry over between calls within one test.
    host().clearOutput();
    host().stopRequested = false;  // the model's STOP
    try {
      menu();
    } catch (const host::EndOfInput&) {
      // The script ran dry while the menu still wanted input, so its RETU was refused or never
      // given.
      return false;
    }
    return true;
  }
  bool factors(std::initializer_list<std::string> lines) { return run(TRSETFACTORS, lines); }
  bool transport(std::initializer_list<std::string> lines) { return run(TRTRANSPORT, lines); }
  // Matches a whole console line, not a part of one. The expected text is trimmed on the right
  // because padded numbers and banners can end in blanks that the console lines do not keep.
  bool said(const std::string& line) {
    const auto& c = host().console;
    return std::find(c.begin(), c.end(), rtrim(line)) != c.end();
  }
  // Tells a message printed once from one printed again by a status command, which said() cannot
  // do.
  int count(const std::string& line) {
    const auto& c = host().console;
    return static_cast<int>(std::count(c.begin(), c.end(), rtrim(line)));
  }
  const std::vector<std::string>& errors() { return host().errors; }
};

// Compared whole, so the spacing counts: this text has no blanks beside the plus signs, while the
// two TRANSPORT texts do.
const std::string kFactorsIllegal = "+++ILLEGAL COMMAND IN TRACE-FACTORS+++";
const std::string kTranMissing = "+++ ILLEGAL OR MISSING PARAMETERS IN TRANSPORT +++";
const std::string kTranIllegal = "+++ ILLEGAL COMMAND IN TRANSPORT +++";

}  // namespace

TEST_F(TraceMenuTest, FactorsBannerPathAndIllegalWord) {
  // An unknown word is reported and the menu goes on reading, so the RETU after it still returns.
  EXPECT_TRUE(factors({"bogus", "retu"}));
  EXPECT_TRUE(said("\\\\\\  Module=TRACE               Level=2    Routine=SET FACTORS       ///"));
  EXPECT_TRUE(said("<BACKWARD>[<ON>/<OFF>]<WRITE>[INTVL]<HELP><RETURN>"));
  EXPECT_EQ(errors(), std::vector<std::string>{kFactorsIllegal});
  // The path is still the submenu's after the return, since no calling menu is there to send its
  // own.
  EXPECT_EQ(host().menuPath, "trace#set#");
}

// Twice the old maximum step doubles the lengths that follow it, window unchanged.
TEST_F(TraceMenuTest, MaxStepRescalesTheOtherLengths) {
  // A copy, not a reference: the menu changes TRDATA itself, and the old lengths are needed for
  // the ratios.
  const TrData before = TRDATA;
  const float newMax = 2 * before.MAXSTEP;
  // std::to_string keeps six decimals, so the ratio may be slightly off 2; hence the tolerances
  // below.
  EXPECT_TRUE(factors({"maxs " + std::to_string(newMax), "retu"}));
  const TrData& d = TRDATA;
  EXPECT_NEAR(d.MINSTEP, 2 * before.MINSTEP, 1e-5f);
  EXPECT_NEAR(d.NEIGHBORHOOD, 2 * before.NEIGHBORHOOD, 1e-5f);
  EXPECT_NEAR(d.LOOPDIST, 2 * before.LOOPDIST, 1e-5f);
  // MINSTEPFAC is the minimum step as a fraction of the diagonal, so it doubles with the step;
  // being 500 times smaller, it gets a tighter tolerance.
  EXPECT_NEAR(d.MINSTEPFAC, 2 * before.MINSTEPFAC, 1e-7f);
  // One MAXS marks the three lengths rescaled with it as user lengths too, not just the maximum
  // step.
  EXPECT_TRUE(isTrue(d.LUSERMAXSTEP) && isTrue(d.LUSERMINSTEP) && isTrue(d.LUSERNEIGHBOR) &&
              isTrue(d.LUSERLOOPDIST));
  EXPECT_TRUE(said("MAXIMUM STEP :" + g(d.MAXSTEP)));
  EXPECT_TRUE(said("MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:MINIMUM STEP= " + g(d.MINSTEP)));
  EXPECT_TRUE(said("NEIGHBORHOOD HAS BEEN REDUCED PROPORTIONALLY:NEIGHBORHOOD= " +
                   g(d.NEIGHBORHOOD)));
  EXPECT_TRUE(said("LOOPING DISTANCE HAS BEEN REDUCED PROPORTIONALLY:DISTANCE= " +
                   g(d.LOOPDIST)));
}

// Zero or negative lengths are refused whole; a later MAXS still rescales by a finite ratio.
TEST_F(TraceMenuTest, NonPositiveLengthsAreRefused) {
  const TrData before = TRDATA;
  for (const char* line : {"maxs 0", "mins -1", "neig 0", "maxs -3"}) {
    EXPECT_TRUE(factors({line, "retu"})) << line;
    EXPECT_EQ(errors(), std::vector<std::string>{kFactorsIllegal}) << line;
    EXPECT_EQ(TRDATA.MAXSTEP, before.MAXSTEP) << line;
    EXPECT_EQ(TRDATA.MINSTEP, before.MINSTEP) << line;
    EXPECT_EQ(TRDATA.NEIGHBORHOOD, before.NEIGHBORHOOD) << line;
    EXPECT_FALSE(isTrue(TRDATA.LUSERMAXSTEP) || isTrue(TRDATA.LUSERMINSTEP)) << line;
  }
  // The rescaling ratio is new over old maximum step. Had one of the refused zeros been stored,
  // this would divide by zero and leave MINSTEP infinite or NaN.
  EXPECT_TRUE(factors({"maxs 8", "retu"}));
  EXPECT_TRUE(std::isfinite(TRDATA.MINSTEP) && TRDATA.MINSTEP > 0);
}

TEST_F(TraceMenuTest, MinStepAndNeighbourhoodAreUserLengths) {
  // MINS without a number changes nothing and reports the current value, which is why its message
  // is counted twice below.
  EXPECT_TRUE(factors({"mins 0.5", "neig 2", "mins", "retu"}));
  EXPECT_EQ(TRDATA.MINSTEP, 0.5f);
  EXPECT_TRUE(isTrue(TRDATA.LUSERMINSTEP));
  // 0.5 / 500 = 0.001; the neighbourhood below gives 2 / 500 = 0.004.
  EXPECT_NEAR(TRDATA.MINSTEPFAC, 0.5f / 500, 1e-8f);
  EXPECT_EQ(TRDATA.NEIGHBORHOOD, 2.0f);
  EXPECT_NEAR(TRDATA.NEIGHBORFAC, 2.0f / 500, 1e-8f);
  EXPECT_EQ(count("MINIMUM STEP :" + g(0.5f)), 2);
  EXPECT_TRUE(said("NEIGHBORHOOD (DEFAULT ELEMENT WIDTH):" + g(2.0f)));
}

TEST_F(TraceMenuTest, RetuRefusedWhileMinStepNotBelowMaxStep) {
  const float maxStep = TRDATA.MAXSTEP;
  // Equal steps already break the condition. RETU then keeps the menu open, the script runs out
  // and run() gives false.
  EXPECT_FALSE(factors({"mins " + std::to_string(maxStep), "retu"}));
  ASSERT_EQ(errors().size(), 3u);
  EXPECT_EQ(errors()[0], "+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE");
  EXPECT_EQ(errors()[2], rtrim("MAXSTEP=" + g(maxStep) + ", MINSTEP=" + g(TRDATA.MINSTEP)));
  // The same RETU is accepted once the minimum lies below the maximum, so the refusal does not
  // outlast its cause.
  EXPECT_TRUE(factors({"mins 0.1", "retu"}));
}

TEST_F(TraceMenuTest, IncreaseDecreaseAndWriting) {
  // DECR and WRIT without a number only report: the decrease factor is still 0.8 and writing is
  // still off.
  EXPECT_TRUE(factors({"incr 1.5", "decr", "writ", "retu"}));
  EXPECT_EQ(TRDATA.INCREASE, 1.5f);
  EXPECT_TRUE(said("INCREASE FACTOR :" + g(1.5f)));
  EXPECT_TRUE(said("DECREASE FACTOR :" + g(0.8f)));
  EXPECT_TRUE(said("WRITING DISABLED"));

  EXPECT_TRUE(factors({"writ 2.5", "retu"}));
  EXPECT_TRUE(isTrue(TRDATA.LWRITE));
  EXPECT_EQ(TRDATA.WRITEINTERVAL, 2.5f);
  EXPECT_TRUE(said("WRITING TO OUTPUT DEVICE AFTER INTERVAL" + g(2.5f)));
  for (const char* line : {"writ 0", "writ -2"}) {
    // Writing is switched on first, so that the zero or negative interval has something to switch
    // off. It does so silently, with neither a message nor an error.
    EXPECT_TRUE(factors({"writ 2.5", line, "retu"}));
    EXPECT_FALSE(isTrue(TRDATA.LWRITE)) << line;
    EXPECT_FALSE(said("WRITING DISABLED")) << line;
    EXPECT_TRUE(errors().empty()) << line;
  }
}

TEST_F(TraceMenuTest, Markers) {
  // The sign of the interval is dropped: -5 is stored as 5.
  EXPECT_TRUE(factors({"mark time -5", "retu"}));
  EXPECT_EQ(TRDATA.MARKINTERVAL, 5.0f);
  EXPECT_TRUE(isTrue(TRDATA.LTIMEMARK) && !isTrue(TRDATA.LCONCMARK));
  EXPECT_TRUE(said("USER TIME: " + g(5) + " TIME IN PROGRAM UNITS: " + g(5)));

  EXPECT_TRUE(factors({"mark conc 0.25", "mark", "retu"}));
  // Time and concentration markers exclude each other; choosing one clears the other's flag.
  EXPECT_TRUE(isTrue(TRDATA.LCONCMARK) && !isTrue(TRDATA.LTIMEMARK));
  // Once from setting the interval and once from the bare MARK, which reports the current choice.
  EXPECT_EQ(count("MARKER ON PATHLINE FOR CONCENTRATION INTERVAL" + g(0.25f)), 2);

  // A missing interval does nothing and says nothing.
  EXPECT_TRUE(factors({"mark time", "retu"}));
  EXPECT_TRUE(isTrue(TRDATA.LCONCMARK));
  EXPECT_TRUE(errors().empty());

  EXPECT_TRUE(factors({"mark off", "retu"}));
  EXPECT_FALSE(isTrue(TRDATA.LCONCMARK) || isTrue(TRDATA.LTIMEMARK));
  EXPECT_TRUE(said("MARKER SWITCHED OFF"));
}

// The size entered is the size reported and drawn, whatever the window's shape.
TEST_F(TraceMenuTest, MarkerSizeIsKeptAgainstTheDiagonal) {
  EXPECT_TRUE(factors({"size 10", "size", "retu"}));
  // The size is stored as a fraction of the diagonal, 10 / 500 = 0.02, and PLWINDIST turns it back
  // into a length, 0.02 * 500 = 10.
  EXPECT_NEAR(PLWINDIST(TRDATA.MARKSIZEFAC), 10.0f, 1e-4f);
  EXPECT_TRUE(said("CURRENT MARKER SIZE IS" + g(PLWINDIST(TRDATA.MARKSIZEFAC))));
  EXPECT_NEAR(TRDATA.MARKSIZEFAC, 10.0f / 500, 1e-7f);
}

TEST_F(TraceMenuTest, Direction) {
  EXPECT_TRUE(factors({"back on", "retu"}));
  EXPECT_FALSE(isTrue(LFTRFORWARD()));
  EXPECT_TRUE(said("CURRENT TRACING DIRECTION SET TO: BACKWARD IN TIME"));
  EXPECT_TRUE(factors({"back xx", "back off", "retu"}));
  EXPECT_TRUE(isTrue(LFTRFORWARD()));
  // Only BACK OFF prints this line; the refused "xx" gives an error and no direction message.
  EXPECT_EQ(count("CURRENT TRACING DIRECTION SET TO:  FORWARD IN TIME"), 1);
  EXPECT_EQ(errors(), std::vector<std::string>{kFactorsIllegal});
}

TEST_F(TraceMenuTest, EndConditions) {
  // The conditions are independent and can all be active together. The closing bare TERM lists
  // them, so each message counted below appears twice.
  EXPECT_TRUE(factors({"term dist 50", "term time 7", "term head -2", "term velo 0.001",
                       "term loop 30 1.5", "term", "retu"}));
  // A reference, so the checks after the second call see the values TERM OFF leaves behind.
  const TrData& d = TRDATA;
  EXPECT_TRUE(isTrue(d.LMAXDIST) && isTrue(d.LMAXTIME) && isTrue(d.LMINHEAD) &&
              isTrue(d.LMINVEL));
  EXPECT_EQ(d.MAXDIST, 50.0f);
  EXPECT_EQ(d.MINHEAD, -2.0f);
  EXPECT_EQ(d.LOOPSTEPS, 30);
  EXPECT_EQ(d.LOOPDIST, 1.5f);
  EXPECT_TRUE(isTrue(d.LUSERLOOPDIST));
  EXPECT_EQ(count("PATHLINE WILL BE STOPPED AT MAXIMUM DISTANCE: " + g(50)), 2);
  EXPECT_EQ(count("PATHLINE WILL BE STOPPED AT MINIMUM HEAD:     " + g(-2)), 2);
  EXPECT_EQ(count("PATHLINE WILL BE STOPPED IF  30 STEPS TRAVEL LESS THAN " + g(1.5f) +
                  " DISTANCE"),
            2);

  // TERM OFF clears the four limits but not the loop check. TERM LOOP 5 lacks its distance and is
  // ignored whole, without an error: the steps stay 30, not 5.
  EXPECT_TRUE(factors({"term off", "term loop 5", "retu"}));
  EXPECT_FALSE(isTrue(d.LMAXDIST) || isTrue(d.LMAXTIME) || isTrue(d.LMINHEAD) ||
               isTrue(d.LMINVEL));
  EXPECT_EQ(d.MAXDIST, 0.0f);
  EXPECT_EQ(d.LOOPSTEPS, 30);
  EXPECT_EQ(d.LOOPDIST, 1.5f);
  EXPECT_TRUE(said("PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD"));
  EXPECT_TRUE(errors().empty());
}

TEST_F(TraceMenuTest, FactorsTermStatusAtStart) {
  EXPECT_TRUE(factors({"term", "retu"}));
  EXPECT_TRUE(said("PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE"));
  EXPECT_TRUE(said("PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY"));
  // Unlike the other conditions, the loop check is active from the start, with 20 steps.
  EXPECT_TRUE(said("PATHLINE WILL BE STOPPED IF  20 STEPS TRAVEL LESS THAN " +
                   g(TRDATA.LOOPDIST) + " DISTANCE"));
}

// ---- TRANSPORT ----

TEST_F(TraceMenuTest, TransportBannerAndErrors) {
  // A missing number and an unreadable one give different messages, in the order of the lines.
  // Neither touches the factor, which stays 1.
  EXPECT_TRUE(transport({"bogus", "reta", "reta x", "retu"}));
  EXPECT_TRUE(said("\\\\\\  Module=TRACE; Layer=   1   Level=2    Routine=INPUT TRANSPORT   ///"));
  EXPECT_EQ(errors(), (std::vector<std::string>{kTranIllegal, kTranMissing, kTranIllegal}));
  EXPECT_FALSE(isTrue(TRDATA.LRETARD));
  EXPECT_EQ(TRDATA.RETLAYER[1], 1.0f);
  EXPECT_EQ(host().menuPath, "trace#transport#");
}

TEST_F(TraceMenuTest, RetardationOfLayerAndBoundary) {
  EXPECT_TRUE(transport({"reta 2", "retu"}));
  EXPECT_EQ(TRDATA.RETLAYER[1], 2.0f);
  EXPECT_TRUE(isTrue(TRDATA.LRETARD));
  EXPECT_TRUE(said("LAYER                1 TRACING WITH RETARDATION FACTOR" + g(2)));

  // BOUN redirects the RETA lines that follow from the layer to boundary 2. The later RETA 4
  // replaces the 3.
  EXPECT_TRUE(transport({"boun 2", "reta 3", "valu", "reta 4", "retu"}));
  EXPECT_EQ(TRDATA.RETBED[2], 4.0f);
  EXPECT_GE(AQGETNLAYERS(), 3);
  EXPECT_TRUE(said("SEPERATING BOUNDARY 2 TRACING WITH RETARDATION FACTOR" + g(3)));
  // Boundary mode survives leaving the menu.
  EXPECT_TRUE(transport({"reta 5", "retu"}));
  EXPECT_EQ(TRDATA.RETBED[2], 5.0f);
  // The layer's own factor is untouched by the RETA lines given in boundary mode.
  EXPECT_EQ(TRDATA.RETLAYER[1], 2.0f);
}

// Zero or negative factors would stop or reverse the particle.
TEST_F(TraceMenuTest, NonPositiveRetardationRefused) {
  for (const char* line : {"reta 0", "reta -1"}) {
    EXPECT_TRUE(transport({line, "retu"})) << line;
    // A readable number out of range gets the missing-parameter message, not the illegal-command
    // one that "reta x" gets.
    EXPECT_EQ(errors(), std::vector<std::string>{kTranMissing}) << line;
    EXPECT_EQ(TRDATA.RETLAYER[1], 1.0f) << line;
    EXPECT_FALSE(isTrue(TRDATA.LRETARD)) << line;
  }
}

TEST_F(TraceMenuTest, Decay) {
  EXPECT_TRUE(transport({"deca", "retu"}));
  EXPECT_FALSE(isTrue(TRDATA.LDECAY));
  EXPECT_TRUE(said("NO DECAY OF CONTAMINANT THAT WILL BE TRACED"));

  // The second DECA has only a concentration: it replaces the 2 by 5 and keeps the coefficient
  // 0.1, so the coefficient line is printed twice.
  EXPECT_TRUE(transport({"deca 2 0.1", "deca 5", "retu"}));
  EXPECT_TRUE(isTrue(TRDATA.LDECAY));
  EXPECT_EQ(TRDATA.CONC0, 5.0f);
  EXPECT_EQ(TRDATA.DECAY, 0.1f);
  EXPECT_TRUE(said("TRACING WITH INITIAL CONCENTRATION: " + g(5)));
  EXPECT_EQ(count("             DECAY COEFFICIENT:     " + g(0.1f)), 2);

  // A zero concentration switches decay off and clears the coefficient as well.
  EXPECT_TRUE(transport({"deca 0", "retu"}));
  EXPECT_FALSE(isTrue(TRDATA.LDECAY));
  EXPECT_EQ(TRDATA.CONC0, 0.0f);
  EXPECT_EQ(TRDATA.DECAY, 0.0f);
}

TEST_F(TraceMenuTest, ValuesListOnlyFactorsOtherThanOne) {
  // A factor of 1 means no retardation, so entering it leaves LRETARD off.
  EXPECT_TRUE(transport({"reta 1", "valu", "retu"}));
  EXPECT_FALSE(isTrue(TRDATA.LRETARD));
  EXPECT_TRUE(said("NO RETARDATION IN TRACING"));

  EXPECT_TRUE(transport({"laye 2", "reta 3", "laye 1", "reta 1", "valu", "retu"}));
  // Setting layer 1 to 1 last does not clear the flag, because layer 2 still has 3.
  EXPECT_TRUE(isTrue(TRDATA.LRETARD));
  // Layer 2 is reported by its RETA and again by VALU; layer 1 only by its RETA, since VALU skips
  // a factor of 1.
  EXPECT_EQ(count("LAYER                2 TRACING WITH RETARDATION FACTOR" + g(3)), 2);
  EXPECT_EQ(count("LAYER                1 TRACING WITH RETARDATION FACTOR" + g(1)), 1);
  EXPECT_FALSE(said("NO RETARDATION IN TRACING"));
}
