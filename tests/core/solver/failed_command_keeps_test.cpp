// A solve command that fails leaves every solved strength as it was: a model of each family is
// solved, two head wells of different heads are added at one point, and ZSOL, SOLV, ITER or
// REIT, failing on them, must leave the heads bit for bit as the solve before gave them.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

using Lines = std::vector<std::string>;

Lines join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One layer (k 10, H 20, base 0) and its reference point; every case types its own elements.
const Lines kAquifer = {"AQUI",   "PERM 10", "THIC 20", "BASE 0",    "AUTO OFF", "ORDE 6",
                        "OVER 4", "RETU",    "REFE",    "1000 0 20", "RETU"};

// An open curvilinear head string of two elements along y = 60.
const Lines kHeadString = {"STRI", "OPEN", "INPU R", "CU", "-100 60", "0 60", "100 60",
                           "RETURN", "RETU", "CURE", "STRI R", "HEAD", "boundary condition",
                           "-100 60 19 1", "return", "RETU"};

struct Family {
  const char* name;
  Lines model;  // after the aquifer's lines
};

const Lines kGivenWell = {"WELL", "GIVE", "0 0 500 0.3", "RETU"};
const Lines kTransient = {"WELL", "TWEL", "20 20", "300 0.3 0 0.2", "RETU", "TIME 1"};

const std::vector<Family> kFamilies = {
    {"curvilinear head string", join({kHeadString, kGivenWell})},
    {"transient well beside a head string", join({kHeadString, kGivenWell, kTransient})},
    {"transient well", join({kGivenWell, kTransient, {"WELL", "HEAD", "-80 40 19 0.3", "RETU"}})},
    {"head and given wells", {"WELL", "GIVE", "0 0 500 0.3", "HEAD", "-80 40 19 0.3", "RETU"}},
    {"line-sinks of head, resistance and multi-resistance",
     join({kGivenWell,
           {"LINE", "HEAD", "-100 60 0 60 19", "RESI", "0 -60 100 -60 2 18 4", "MRES",
            "-100 -60 -20 -60 2 5 18.5 18 4", "RETU"}})},
    {"area elements of resistance",
     join({kGivenWell,
           {"AREL", "RESI", "-60 -60", "-20 -60", "-20 -20", "-60 -20", "100 19", "RETU"}})},
    {"variable-strength area element",
     join({{"POLY", "INPUT /V", "-60 -60", "-20 -60", "-20 -20", "-60 -20", "RETU"},
           kGivenWell,
           {"VARE", "EXAC", "POLY /V", "RESI", "-50 -50 100 19", "-30 -50 100 19",
            "-50 -30 100 18.5", "-30 -30 100 18.5", "RETU"}})},
    {"double roots: a canal and a crack",
     join({kGivenWell,
           {"DROO", "CANA", "-100 -60 100 -60 18", "CRAC", "60 -40 60 40 5000 0.1 0.3", "RETU",
            "RETU"}})},
    {"automatic doublets of a property polygon",
     join({{"POLY", "INPUT SQ", "-60 -60", "-20 -60", "-20 -20", "-60 -20", "RETU"},
           {"AQUI", "AUTO ON", "POLY SQ", "PERM 0 0 40", "RETU"}, kGivenWell,
           {"WELL", "HEAD", "-80 40 19 0.3", "RETU"}})},
};

const char* const kCommands[] = {"ZSOL 0.01 20", "SOLV", "ITER 0.01 20", "REIT 0.01 20"};

// Two head wells of different heads at one point: every solve of the model fails.
const Lines kConflict = {"WELL", "HEAD", "50 50 15 0.1", "50 50 12 0.1", "RETU"};

class FailedCommandKeepsTest : public CoreTest {
 protected:
  static std::vector<double> heads() {
    std::vector<double> h;
    for (const cdouble z : {cdouble(10, 10), cdouble(-40, 30), cdouble(120, -80),
                            cdouble(-40, -40), cdouble(0, 61)})
      h.push_back(SPHEADD(1, z));
    return h;
  }
};

TEST_F(FailedCommandKeepsTest, EveryFamilyKeepsItsStrengthsWhenTheCommandFails) {
  for (const Family& f : kFamilies) {
    for (const char* command : kCommands) {
      SCOPED_TRACE(std::string(f.name) + ", " + command);
      TearDown();
      SetUp();
      runMain(join({kAquifer, f.model, {"SOLV"}}));
      const std::vector<double> before = heads();
      for (const double h : before) ASSERT_TRUE(std::isfinite(h));
      ASSERT_EQ(console().find("INVALID"), std::string::npos);
      runMain(join({kConflict, {command}}));
      ASSERT_NE(console().find("SOLUTION INVALID"), std::string::npos);
      const std::vector<double> after = heads();
      for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(after[k], before[k]) << k;
    }
  }
}

}  // namespace
