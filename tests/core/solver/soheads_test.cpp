/*
 * Feeds short model scripts to the main loop, one per table row, and then asks
 * soHeadContradictions directly whether the heads entered contradict each other. A row gives the
 * script, the expected answer and, for a refusal, a piece of the text that must appear on the
 * console. The rows pair canals, drains, head line-sinks, head wells and curvilinear head strings
 * that cross, touch, join or just miss each other, some at coordinates so large that float spacing
 * matters. None of the scripts solves, so the answer comes from the input alone. Script, check and
 * console comparison must run in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/solver/soheads.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// One row of the table: a model and the verdict expected for it. Many rows come in pairs that
// differ in a single number, so that a change to a tolerance or a rule shows up as one row failing
// beside its neighbour.
struct Case {
  const char* name;
  // They follow the reference point too and start outside any module, so each row enters its own
  // modules and leaves the last one with RETU.
  std::vector<std::string> lines;  // model lines after the aquifer
  // The expected return value. With a well radius of 0.3 and a line-sink along y = 0, a well at y
  // = 0.29 reaches the line and is refused, while one at y = 0.31 stays 0.01 clear and is
  // accepted.
  bool refused;
  // Empty in the accepted rows, where it is not read. A refused row needs real text here, since an
  // empty piece is found in any string and would check nothing.
  const char* says;  // a piece of the message when refused
};

// Canals and head wells against canals and head line-sinks: k 10, H 10, base 0.
const Case kCases[] = {
    {"canals crossing at different heads", {"DROO", "CANA", "-40 0 40 0 8 4", "0 -40 0 40 9 4", "RETU"},
     true, "CROSS AT (0, 0)"},
    {"canals crossing at one head", {"DROO", "CANA", "-40 0 40 0 8 4", "0 -40 0 40 8 4", "RETU"},
     false, ""},
    {"canal ending on another (T)", {"DROO", "CANA", "-40 0 40 0 8 3", "10 0 10 40 9 3", "RETU"},
     true, "MEET AT (10, 0)"},
    {"canals joined end to end", {"DROO", "CANA", "-40 -30 0 0 8 4", "0 0 40 -30 9 4", "RETU"},
     true, "HEADS 8.0000 AND 9.0000"},
    {"canal ends 1e-3 apart", {"DROO", "CANA", "-40 0 40 0 8 4", "40.001 0 80 0 9 4", "RETU"},
     false, ""},
    {"canals in different layers",
     {"DROO", "CANA", "-40 0 40 0 8 4", "LAYE 2", "CANA", "0 -40 0 40 9 4", "RETU"}, false, ""},
    {"drain joining canals of two heads",
     {"DROO", "CANA", "-40 0 0 0 8 4", "0 30 40 30 9 4", "DRAI", "0 0 0 30 4", "RETU"}, true,
     "ARE JOINED BY DRAIN (DOUBLE ROOT  3)"},
    {"two drains in a row joining them",
     {"DROO", "CANA", "-40 0 0 0 8 4", "0 30 40 30 9 4", "DRAI", "0 0 0 15 4", "0 15 0 30 4",
      "RETU"},
     true, "JOINED BY DRAIN"},
    {"drains apart between them",
     {"DROO", "CANA", "-40 0 0 0 8 4", "0 30 40 30 9 4", "DRAI", "0 0 0 14 4", "0 16 0 30 4",
      "RETU"},
     false, ""},
    {"drain touching one canal", {"DROO", "CANA", "-40 0 0 0 8 4", "DRAI", "0 0 0 30 4", "RETU"},
     false, ""},
    {"head well on a head line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0 30 0.3", "RETU"}, true,
     "LIES ON HEAD LINE-SINK 1 (HEAD 18.000)"},
    {"head well screen reaching the line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0.29 30 0.3", "RETU"}, true,
     "HEAD WELL 1 OF LAYER 1"},
    {"head well screen beside the line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0.31 30 0.3", "RETU"}, false,
     ""},
    {"head well at the line-sink's end",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "50.2 0 30 0.3", "RETU"}, true,
     "LINE-SINK"},
    // Nothing fixes the discharge of a head well on a line of its own head.
    {"head well on a line-sink of its head",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0 18 0.3", "RETU"}, true,
     "LIES ON HEAD LINE-SINK 1, ITS OWN HEAD: NOTHING FIXES ITS DISCHARGE"},
    {"head well on a canal of its head",
     {"DROO", "CANA", "-40 0 40 0 8 4", "RETU", "WELL", "GIVE", "0 30 50 0.3", "HEAD", "5 0 8 0.3",
      "RETU"},
     true, "HEAD WELL 2 OF LAYER 1 (HEAD 8.0000) AT (5, 0)"},
    {"given well on a head line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "GIVE", "0 0 30 0.3", "RETU"}, false, ""},
    {"head well on a canal", {"DROO", "CANA", "-40 0 40 0 8 4", "RETU", "WELL", "HEAD", "5 0 9 0.3", "RETU"},
     true, "LIES ON CANAL (DOUBLE ROOT  1, HEAD 8.0000)"},
    // Touching within the touch distance but not exactly: 2e-6 at the origin (two spacings of
    // coordinates at 40 are 7.6e-6), 0.6 m at a northing of 6e6 (spacing 0.5).
    {"canal ending 2e-6 from another", {"DROO", "CANA", "-40 0 40 0 8 4", "10 2e-6 10 40 9 4", "RETU"},
     true, "MEET AT (10, 0)"},
    {"canal ending 0.6 m from another at 6e6",
     {"DROO", "CANA", "511960 6000000 512040 6000000 8 4", "512010 6000000.6 512010 6000045 9 4",
      "RETU"},
     true, "MEET AT (512010, 6000000)"},
    {"canals 5 m apart at 6e6",
     {"DROO", "CANA", "511960 6000000 512040 6000000 8 4", "512010 6000005 512010 6000045 9 4",
      "RETU"},
     false, ""},
    // At zone-prefixed eastings (spacing 4 in x, 0.5 in y) a gap is measured by the spacing
    // along it: 6 m in y parts two canals, 4 m in x (one spacing) does not.
    {"canals 6 m apart in y at a zone-prefixed easting",
     {"DROO", "CANA", "35512295 5400000 35512395 5400000 18 4",
      "35512295 5400006 35512395 5400006 17 4", "RETU"},
     false, ""},
    {"canals 4 m apart in x at a zone-prefixed easting",
     {"DROO", "CANA", "35512296 5400000 35512296 5400100 18 4",
      "35512300 5400000 35512300 5400100 17 4", "RETU"},
     true, "MEET AT"},
    {"head well 5 m from a head line-sink at a zone-prefixed easting",
     {"LINE", "HEAD", "35512295 5400000 35512395 5400000 18", "RETU", "WELL", "HEAD",
      "35512345 5400005 17 0.3", "RETU"},
     false, ""},
    {"head well 4 m from a head line-sink at 6e6",
     {"LINE", "HEAD", "511950 6000000 512050 6000000 18", "RETU", "WELL", "HEAD",
      "512000 6000004 30 0.3", "RETU"},
     false, ""},
    {"head well on a head line-sink at 6e6",
     {"LINE", "HEAD", "511950 6000000 512050 6000000 18", "RETU", "WELL", "HEAD",
      "512000 6000000.5 30 0.3", "RETU"},
     true, "AT (512000, 6000000.5)"},
    {"head line-sinks of two heads crossing",
     {"LINE", "HEAD", "-50 0 50 0 18", "0 -50 0 50 19", "RETU"}, true,
     "HEAD LINE-SINKS 1 AND 2 OF HEADS 18.000 AND 19.000"},
    {"head line-sinks of one head crossing",
     {"LINE", "HEAD", "-50 0 50 0 18", "0 -50 0 50 18", "RETU"}, false, ""},
    {"head line-sinks of two heads joined end to end",
     {"LINE", "HEAD", "-50 0 0 0 18", "0 0 50 0 19", "RETU"}, false, ""},
    {"head line-sink ending on another of another head",
     {"LINE", "HEAD", "-50 0 50 0 18", "0 0 0 50 19", "RETU"}, false, ""},
    {"head line-sink crossing a canal of another head",
     {"LINE", "HEAD", "0 -50 0 50 18", "RETU", "DROO", "CANA", "-40 0 40 0 8 4", "RETU"}, true,
     "HEAD LINE-SINK 1 AND DOUBLE ROOT  1 (CANAL), HEADS 18.000 AND 8.0000"},
    {"head well on a curvilinear head string",
     {"STRI", "INPU S", "CU", "-40 0", "0 0", "40 0", "RETURN", "RETU", "CURE", "STRI S", "HEAD",
      "boundary condition", "-40 0 12 1", "40 0 12 1", "return", "RETU", "WELL", "HEAD",
      "0 0 30 0.3", "RETU"},
     true, "LIES ON HEAD STRING   1 (HEAD 12.000 THERE)"},
    {"head well on a curvilinear head string where it has that head",
     {"STRI", "INPU S", "CU", "-40 0", "0 0", "40 0", "RETURN", "RETU", "CURE", "STRI S", "HEAD",
      "boundary condition", "-40 0 10 1", "40 0 14 1", "return", "RETU", "WELL", "HEAD",
      "0 0 12 0.3", "RETU"},
     true, "LIES ON HEAD STRING   1, ITS OWN HEAD"},
    {"head well beside a curvilinear head string",
     {"STRI", "INPU S", "CU", "-40 0", "0 0", "40 0", "RETURN", "RETU", "CURE", "STRI S", "HEAD",
      "boundary condition", "-40 0 12 1", "40 0 12 1", "return", "RETU", "WELL", "HEAD",
      "0 0.5 30 0.3", "RETU"},
     false, ""},
};

// Takes the row through WithParamInterface because CoreTest already brings in the gtest base
// class; TestWithParam would bring it in a second time.
class SoHeadsTest : public CoreTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SoHeadsTest, ContradictionsAreNamed) {
  const Case& c = GetParam();
  // Layer with its top at 10, so canal heads of 8 and 9 lie below the top and line-sink heads of
  // 18 above it. Each RETU leaves a module, so the row's first word is read at the top level.
  std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU",
                                    "REFE", "1000 0 20", "RETU"};
  // Appended last, so that the aquifer and the reference point exist before any element is
  // entered.
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  runMain(lines);
  // The main loop echoes the script to the console. Marking the end here, after the run and before
  // the check, keeps that echo out of the comparison.
  const std::size_t before = console().size();
  // EXPECT rather than ASSERT, so a wrong verdict still lets the text be compared and shown.
  EXPECT_EQ(soHeadContradictions(), c.refused);
  // When the check prints nothing, the mark equals the length and substr gives an empty string,
  // which is what the accepted rows need.
  const std::string said = console().substr(before);
  if (c.refused) {
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  } else {
    // An accepted model must leave the console untouched; even a harmless note would fail here.
    EXPECT_EQ(said, "");
  }
}

// Makes one test of each row, so a failing row is reported by itself and the others still run.
INSTANTIATE_TEST_SUITE_P(Cases, SoHeadsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The row names hold spaces, hyphens and parentheses, which gtest does
                           // not accept in test names. The converted names must also differ from
                           // each other, as gtest rejects duplicates.
                           return paramName(info.param.name);
                         });

}  // namespace
