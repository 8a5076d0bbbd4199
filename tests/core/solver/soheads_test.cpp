#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/solver/soheads.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

struct Case {
  const char* name;
  std::vector<std::string> lines;  // model lines after the aquifer
  bool refused;
  const char* says;  // a piece of the message when refused
};

// Canals and head wells against canals and head line-sinks: k 10, H 10, base 0.
const Case kCases[] = {
    {"canals crossing at different heads", {"DROO", "CANA", "-40 0 40 0 8 4", "0 -40 0 40 9 4", "RETU"},
     true, "CROSS AT  0.00000E+00  0.00000E+00"},
    {"canals crossing at one head", {"DROO", "CANA", "-40 0 40 0 8 4", "0 -40 0 40 8 4", "RETU"},
     false, ""},
    {"canal ending on another (T)", {"DROO", "CANA", "-40 0 40 0 8 3", "10 0 10 40 9 3", "RETU"},
     true, "MEET AT  1.00000E+01"},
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
     "LIES ON HEAD LINE-SINK NR    1 (HEAD 18.000)"},
    {"head well screen reaching the line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0.29 30 0.3", "RETU"}, true,
     "HEAD WELL NR    1"},
    {"head well screen beside the line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0.31 30 0.3", "RETU"}, false,
     ""},
    {"head well at the line-sink's end",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "50.2 0 30 0.3", "RETU"}, true,
     "LINE-SINK"},
    {"head well on a line-sink of its head",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "HEAD", "0 0 18 0.3", "RETU"}, false, ""},
    {"given well on a head line-sink",
     {"LINE", "HEAD", "-50 0 50 0 18", "RETU", "WELL", "GIVE", "0 0 30 0.3", "RETU"}, false, ""},
    {"head well on a canal", {"DROO", "CANA", "-40 0 40 0 8 4", "RETU", "WELL", "HEAD", "5 0 9 0.3", "RETU"},
     true, "LIES ON CANAL (DOUBLE ROOT  1, HEAD 8.0000)"},
};

class SoHeadsTest : public CoreTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SoHeadsTest, ContradictionsAreNamed) {
  const Case& c = GetParam();
  std::vector<std::string> lines = {"AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU",
                                    "REFE", "1000 0 20", "RETU"};
  lines.insert(lines.end(), c.lines.begin(), c.lines.end());
  runMain(lines);
  const std::size_t before = console().size();
  EXPECT_EQ(soHeadContradictions(), c.refused);
  const std::string said = console().substr(before);
  if (c.refused) {
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  } else {
    EXPECT_EQ(said, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoHeadsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
