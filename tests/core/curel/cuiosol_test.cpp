// The curvilinear section of the solution file: a model with a string of every type saved, reset
// and read back comes back exactly and writes the same file again; a model without strings
// writes only its counts, switches, parameters and superblock tables; files whose counts or
// indices do not fit, or that end inside the section, are refused and the model stays.
#include "core/curel/cuiosol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "core/curel/cudata.h"
#include "core/elements/superposition.h"
#include "core/output/iomodule.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"
#include "core/shell/modelstate.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

constexpr int kUnit = 78;

std::vector<char> bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::string& name, const std::vector<char>& b) {
  std::ofstream(name, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

const cdouble kPoints[] = {{10.0, 55.0}, {-40.0, 330.0}, {250.0, 620.0}, {35.0, 1040.0}};

std::vector<double> heads() {
  std::vector<double> h;
  for (const auto& z : kPoints) h.push_back(SPHEADD(1, z));
  return h;
}

class SolCurelTest : public CoreTest {
 protected:
  // One string of each type on its own polyline (the leaky one closed), solved.
  void model() {
    struct S {
      const char* type;
      const char* data;
    };
    const S strings[] = {{"LEAK", "5 1 0.3"},   {"IMPE", "1"},         {"CRAC", "40 1 0.3"},
                         {"DRAI", "1"},         {"QDRA 5", "1"},       {"HEAD", "15 1"},
                         {"GIVE", "0.2 1"},     {"LDIS", "0.1 1"},     {"RESI", "10 15 2"},
                         {"MRES", "10 20 14 15 2"}};
    script({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "3000 0 20", "retu", "give",
            "unif 0.5 20", "retu", "STRI"});
    for (int k = 0; k < 10; ++k) {
      const std::string y = std::to_string(120 * k), y1 = std::to_string(120 * k + 10);
      if (k == 0)
        script({"CLOS", "INPU P0", "CU", "0 " + y, "20 " + std::to_string(120 * k - 15),
                "40 " + y, "CU", "20 " + std::to_string(120 * k + 15), "0 " + y, "RETURN"});
      else
        script({"OPEN", "INPU P" + std::to_string(k), "CU", "0 " + y, "20 " + y1, "40 " + y, "CU",
                "60 " + std::to_string(120 * k - 10), "80 " + y, "RETURN"});
    }
    script({"RETU", "CURE", "DOF 3", "OVER 2"});
    for (int k = 0; k < 10; ++k)
      script({"STRI P" + std::to_string(k), strings[k].type, "boundary condition",
              "0 " + std::to_string(120 * k) + " " + strings[k].data, "return"});
    script({"RETU", "solv"});
    GUISETUP(1);
    INITGRIDSCRATCH();
    EXPECT_THROW(GUISETUP(0), host::EndOfInput);
    ASSERT_EQ(CUGETNSTR(), 10) << console();
    for (const std::string& e : host().errors) ADD_FAILURE() << e;
    ASSERT_NE(console().find("SOLVING"), std::string::npos);
    ASSERT_NE(CUGETSTRENGTH(2, CUGETFIRSTELT(6) + 1), 0.0);
  }
  void save(const std::string& name) {
    script({"sol", name});
    IO(GRIDVALUES, MAXGRIDSIDE, 41);
  }
  void read(const std::string& name, const std::string& after = "") {
    script({"s", name});
    if (!after.empty()) script({after});
    IO(GRIDVALUES, MAXGRIDSIDE, 73);
  }
};

// Every value of the family the file carries, one by one.
struct CuValues {
  std::vector<double> reals;
  std::vector<cdouble> points;
  std::vector<int> ints;
  static CuValues now() {
    CuValues v;
    const int ns = CUGETNSTR();
    v.ints = {ns, CUGETNREAL(), CUGETNCOMPLEX(), CUSTATE.LCALCHEAD};
    int nn = 0, nbc = 0, ncp = 0;
    for (int n = 1; n <= ns; ++n) {
      nn += CUGETNNODE(n);
      nbc += CUGETNBC(n);
      ncp += CUGETNCP(n);
      for (int x : {CUGETSTRTYPE(n), CUGETSTRLAYER(n), CUGETFIRSTELT(n), CUGETNELT(n),
                    CUGETIQELT(n), CUGETFIRSTCP(n), CUGETNCP(n), LFCUSTROPEN(n)})
        v.ints.push_back(x);
      v.reals.push_back(CUGETQTOT(n));
    }
    for (int k = 1; k <= nn; ++k) {
      v.points.push_back(CUGETNODEZ(k));
      v.points.push_back(CUGETBIGG(k));
      v.reals.push_back(CUGETSTRENGTH(1, k));
      v.reals.push_back(CUGETSTRENGTH(2, k));
      v.ints.push_back(CUGETDOF(k));
      v.ints.push_back(CUGETELTNEXT(k));
      for (int t = 1; t <= CUGETDOF(k); ++t) v.reals.push_back(CUGETCHEB(t, k));
    }
    for (int i = 1; i <= CUGETNREAL(); ++i) v.reals.push_back(CUGETREAL(i));
    for (int i = 1; i <= CUGETNCOMPLEX(); ++i) v.points.push_back(CUGETCOMPLEX(i));
    for (int b = 1; b <= nbc; ++b) v.points.push_back(CUGETBCZ(b));
    for (int c = 1; c <= ncp; ++c) {
      v.points.push_back(CUGETCPZ(c));
      v.reals.push_back(CUGETCPHUSED(c));
      v.reals.push_back(CUGETCPWIDTH(c));
    }
    return v;
  }
  bool operator==(const CuValues&) const = default;
};

}  // namespace

TEST_F(SolCurelTest, EveryTypeComesBackAndIsWrittenAgainByteForByte) {
  model();
  const std::vector<double> before = heads();
  const CuValues values = CuValues::now();
  save("a.sol");
  RESETALL();
  ASSERT_EQ(CUGETNSTR(), 0);
  read("a.sol");
  ASSERT_NE(console().find("SOLUTION FILE HAS BEEN READ"), std::string::npos) << console();
  EXPECT_TRUE(CuValues::now() == values);
  KeyText key;
  CUGETSTRKEY(4, key);
  EXPECT_EQ(key.str(), "P3");
  EXPECT_EQ(heads(), before);
  save("b.sol");
  EXPECT_EQ(bytes("a.sol"), bytes("b.sol"));
}

// Without strings: the string count, 10 type counts per layer, the two pool sizes, the two
// switches, the two parameters and the superblock totals and layer tables, nothing else.
TEST_F(SolCurelTest, NoStringsWriteOnlyTheCounts) {
  CUSTATE.LCALCHEAD = LTRUE;
  CUSTATE.PARAM2 = 7.5f;
  ASSERT_EQ(fioOpen(kUnit, "c.sol", "UNKNOWN", FileForm::Unformatted), 0);
  int status = 0;
  IOBINSTART(BIN_WRITE, kUnit, status);
  CUIOSOL(BIN_WRITE, kUnit, status);
  const std::int32_t end = 0x7abcdef;
  std::int32_t mark = end;
  IOBIN4A(&mark, 1, kUnit, BIN_WRITE, status);
  IOBINFINISH(BIN_WRITE, kUnit, status);
  fioClose(kUnit);
  ASSERT_EQ(status, 0);
  const std::vector<char> b = bytes("c.sol");
  std::vector<std::int32_t> items(1 + 10 + 2 + 2 + 2 + 2 * CUSBBOXES + 1);
  std::memcpy(items.data(), b.data() + 4, items.size() * 4);
  EXPECT_EQ(items[0], 0);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(items[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(items[13], LFALSE);
  EXPECT_EQ(items[14], LTRUE);
  float p[2];
  std::memcpy(p, &items[15], sizeof p);
  EXPECT_EQ(p[0], 0.65f);
  EXPECT_EQ(p[1], 7.5f);
  for (std::size_t i = 17; i < items.size() - 1; ++i) EXPECT_EQ(items[i], 0) << i;
  EXPECT_EQ(items.back(), end);
}

// Files that cannot be taken: a DOF of 13, a per-type count beyond the strings, an element link
// beyond the nodes, a file ending inside the section. Each is refused and the model before the
// read comes back whole.
TEST_F(SolCurelTest, BadFilesAreRefusedAndTheModelStays) {
  model();
  const std::vector<double> before = heads();
  const CuValues values = CuValues::now();
  struct Case {
    const char* name;
    void (*spoil)();
    const char* message;
  };
  const int e = CUGETFIRSTELT(3);
  static int s_e;
  s_e = e;
  const Case cases[] = {
      {"dof.sol", [] { CUDATA.DOF[s_e] = 13; },
       "+++CURVILINEAR ELEMENT POLYNOMIAL DEGREE OF FREEDOM IN RESTART FILE IS    13"},
      {"types.sol", [] { CUDATA.NSTRLT[1][2] = 11; }, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
      {"link.sol", [] { CUDATA.ICUELTNEXT[s_e] = 2400; }, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
      {"block.sol", [] { CUDATA.ONEARCNT[1][s_e] = 101; }, "I/O OF CURVILINEAR ELEMENTS IS ABORTED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kept = std::make_unique<CuTables>(CUDATA);
    c.spoil();
    save(c.name);
    CUDATA = *kept;
    const std::size_t mark = console().size();
    read(c.name, "r");
    const std::string text = console().substr(mark);
    EXPECT_NE(text.find("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"), std::string::npos) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(text.find("SOLUTION FILE HAS BEEN READ"), std::string::npos);
    EXPECT_TRUE(CuValues::now() == values);
    EXPECT_EQ(heads(), before);
  }
  // A file cut short inside the section: after the first node position of string 4.
  save("whole.sol");
  std::vector<char> file = bytes("whole.sol");
  const double x = 0.0, y = 360.0;
  char pattern[16];
  std::memcpy(pattern, &x, 8);
  std::memcpy(pattern + 8, &y, 8);
  const auto at = std::search(file.begin(), file.end(), pattern, pattern + 16);
  ASSERT_NE(at, file.end());
  file.resize(static_cast<std::size_t>(at - file.begin()) + 16);
  put("short.sol", file);
  read("short.sol", "r");
  EXPECT_TRUE(CuValues::now() == values);
  EXPECT_EQ(heads(), before);
}

// Counts that the evaluation of a string's elements takes: a string with as many elements as
// nodes, an empty near, correction or expansion block of an element or of one of its orders, and
// the points of a string starting at place 0, the element of a string's total discharge outside
// the string.
// Each file is refused and the model before the read comes back whole.
TEST_F(SolCurelTest, ElementCountsTheEvaluationTakesAreRefused) {
  model();
  const std::vector<double> before = heads();
  const CuValues values = CuValues::now();
  static int s_n, s_e;
  s_n = 4;
  s_e = CUGETFIRSTELT(s_n) + 1;
  ASSERT_GE(CUGETDOF(s_e), 2);
  ASSERT_GT(CUGETNCP(s_n + 1), 0);
  ASSERT_GT(CUGETNBC(s_n + 1), 0);
  ASSERT_GE(CUGETSTRTYPE(s_n + 2), 5);
  const struct {
    const char* name;
    void (*spoil)();
  } cases[] = {
      {"elements", [] { CUDATA.NELT[s_n] = CUDATA.NNODE[s_n]; }},
      {"near", [] { CUDATA.NEARCNT[s_e] = 0; }},
      {"correction", [] { CUDATA.FCORCNT[s_e] = 0; }},
      {"expansion", [] { CUDATA.FEXPCNT[s_e] = 0; }},
      {"order near", [] { CUDATA.ONEARCNT[1][s_e] = 0; }},
      {"order correction", [] { CUDATA.OFCORCNT[2][s_e] = 0; }},
      {"order expansion", [] { CUDATA.OFEXPCNT[CUDATA.DOF[s_e]][s_e] = 0; }},
      {"first control point", [] { CUDATA.FIRSTCP[s_n + 1] = 0; }},
      {"first boundary condition", [] { CUDATA.FIRSTBC[s_n + 1] = 0; }},
      {"total element", [] { CUDATA.IQELT[s_n + 2] = 0; }},
      {"total element of another string", [] { CUDATA.IQELT[s_n + 2] = CUDATA.IQELT[s_n + 3]; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kept = std::make_unique<CuTables>(CUDATA);
    c.spoil();
    save("bad.sol");
    CUDATA = *kept;
    const std::size_t mark = console().size();
    read("bad.sol", "r");
    const std::string text = console().substr(mark);
    EXPECT_NE(text.find("I/O OF CURVILINEAR ELEMENTS IS ABORTED"), std::string::npos) << text;
    EXPECT_EQ(text.find("SOLUTION FILE HAS BEEN READ"), std::string::npos);
    EXPECT_TRUE(CuValues::now() == values);
    EXPECT_EQ(heads(), before);
    std::filesystem::remove("bad.sol");
  }
}
