/*
 * Checks the text that the TRAC submodule of CHECK prints about the tracing buffers. The fixture
 * solves a small model and fills the buffers once per test; each test then runs a scripted visit
 * and searches only the output of that visit. Expected counts come from TRBUFFERS itself, so they
 * follow however many elements the string yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trace/trbuffers.h"
#include "support/core_fixture.h"

using namespace core;

// A head well at the origin and an impermeable curvilinear string from (50, -20) to (50, 20) in
// uniform flow, solved, with the tracing buffers filled as the TRACE module fills them.
class CheckTraceTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* l :
         {"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "give",
          "unif 1 0", "retu", "well", "head", "0 0 15 0.3", "retu", "stri", "open", "inpu W",
          "cu", "50 -20", "50 0", "50 20", "return", "retu", "cure", "over 1", "stri W", "impe",
          "boundary condition", "50 0 1", "return", "retu", "solv"})
      host().script.push_back(l);
    runMain({});
    // Starts nonzero so that the assertion passes only if TRFILL itself reports 0; a failure here
    // keeps the test body from running.
    int ierr = -1;
    TRFILL(ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Runs the lines inside TRAC and returns only what they print: the console length is taken
  // first, which cuts off the output of the solve. The closing ret leaves TRAC and retu leaves
  // CHECK.
  std::string check(const std::vector<std::string>& lines) {
    const std::size_t from = console().size();
    host().script.push_back("chec");
    host().script.push_back("trac");
    for (const std::string& l : lines) host().script.push_back(l);
    host().script.push_back("ret");
    host().script.push_back("retu");
    host().script.push_back("stop");
    runMain({});
    return console().substr(from);
  }
};

TEST_F(CheckTraceTest, ElementsListTheFilledBuffers) {
  const std::string out = check({"elem"});
  const TrBuffers& b = TRBUFFERS;
  ASSERT_EQ(b.NPT, 1);
  ASSERT_GT(b.NCU, 0);
  EXPECT_NE(out.find("POINT #   1 X,Y,Z:         0.00000E+00  0.00000E+00"), std::string::npos);
  EXPECT_NE(out.find("NO LINE ELEMENTS HAVE BEEN SPECIFIED"), std::string::npos);
  EXPECT_EQ(out.find("NO CURVILINEAR ELEMENTS"), std::string::npos);
  EXPECT_NE(out.find("LINE #   1 X1,Y1:         5.00000E+01 -2.00000E+01"), std::string::npos);
  EXPECT_EQ(out.find("MUST BE CALLED"), std::string::npos);
}

TEST_F(CheckTraceTest, PointInsideTheWellAndNearTheString) {
  // The first point is 0.1 from the well's centre, within its radius of 0.3; the second is 0.001
  // off the string at x = 50.
  const std::string out = check({"func 0.1 0 5", "curv 50.001 0 5", "curv 300 300 5"});
  EXPECT_NE(out.find("(X,Y,Z) IS AT IPOINT =    1 , LTERM = "), std::string::npos);
  EXPECT_NE(out.find("(X,Y,Z) IS AT CU ELEMENT   1 TERM FLAG = "), std::string::npos);
  EXPECT_NE(out.find("CBXYON  :"), std::string::npos);
  // Far from every band: the not-found line, then one distance line per element.
  const std::size_t far = out.find("TRACING CU FUNCTIONS AT (X,Y,Z) =   3.00000E+02");
  // Must stop the test here, since substr throws when given npos.
  ASSERT_NE(far, std::string::npos);
  const std::string tail = out.substr(far);
  EXPECT_NE(tail.find("(X,Y,Z) IS NOT AT ANY CU ELEMENT"), std::string::npos);
  int lines = 0;
  // The leading newline keeps the not-found line, which has CU ELEMENT in mid-line, out of the
  // count.
  for (std::size_t at = tail.find("\nCU ELEMENT "); at != std::string::npos;
       at = tail.find("\nCU ELEMENT ", at + 1))
    ++lines;
  EXPECT_EQ(lines, TRBUFFERS.NCU);
}
