#include <string>

#include "../warel/solstream.h"
#include "core/aquifer/aqdata.h"
#include "core/output/solfile.h"
#include "core/shell/entry.h"
#include "core/varel/mlcontrib.h"
#include "core/varel/mliosol.h"
#include "mlgen_fixture.h"

using namespace core;

using soltest::patch;
using soltest::stream;

namespace {

void section(int mode, int unit, int& status) { RESTARTMLAREA(mode, unit, status); }

}  // namespace

// Layer 1: a given pentagon contour with one point, then two contours that hold constant
// given elements only, so that there are more contours than elements.
class MlSolFileTest : public VarelGenTest {
 protected:
  void SetUp() override {
    VarelGenTest::SetUp();
    AQDATA.NLAYERS = 2;
    given(polygon(pentagon(), "P"), {{{5, 3}, 1.0}});
    for (int k = 0; k < 2; ++k) {
      const int c = MLADDCONTOUR(1, polygon(pentagon({20.0 + 15 * k, 0}), "C" + std::to_string(k)),
                                 1, MLK_GIVEN);
      push({.kind = -1, .contour = c, .point = {25.0 + 15 * k, 4}, .given = 0.2 + k});
    }
  }
  std::string path(const std::string& name) { return (dir_ / name).string(); }
  const cdouble probes_[3] = {{5.0, 4.0}, {30.0, 2.0}, {80.0, -20.0}};
};

TEST_F(MlSolFileTest, RoundTripKeepsBytesHeadsAndContourLayersInBothModes) {
  for (bool approximate : {true, false}) {
    SCOPED_TRACE(approximate);
    ASSERT_EQ(generate(approximate), 0);
    cdouble before[3];
    for (int i = 0; i < 3; ++i) before[i] = MLOMEGAGIVEN(1, probes_[i]);
    ASSERT_GT(MLDATA.NCONT, MLDATA.NELEM);
    const std::string a = approximate ? "a1.sol" : "a2.sol", b = approximate ? "b1.sol" : "b2.sol";
    ASSERT_EQ(stream(a, BIN_WRITE, {section}), 0);
    const MlData kept = MLDATA;
    MLDATA.NELEM = MLDATA.NCONT = MLDATA.NCONST = 0;
    for (int c = 1; c <= MAXMLCONT; ++c) MLDATA.CONTLAY[c] = MLDATA.CONTTYPE[c] = 0;
    MLFLAGS.REGEN = LFALSE;
    ASSERT_EQ(stream(a, BIN_READ, {section}), 0);
    EXPECT_EQ(isTrue(MLFLAGS.REGEN), approximate);
    EXPECT_EQ(MLDATA.NCONT, kept.NCONT);
    for (int c = 1; c <= kept.NCONT; ++c) {
      EXPECT_EQ(MLDATA.CONTLAY[c], 1) << c;
      EXPECT_EQ(MLDATA.CONTTYPE[c], MLK_GIVEN) << c;
    }
    for (int i = 0; i < 3; ++i) {
      const cdouble after = MLOMEGAGIVEN(1, probes_[i]);
      EXPECT_NEAR(after.real(), before[i].real(), 1e-9 * (1 + std::abs(before[i]))) << i;
    }
    ASSERT_EQ(stream(b, BIN_WRITE, {section}), 0);
    EXPECT_EQ(readFile(dir_ / a), readFile(dir_ / b));
  }
}

// Settings come back; thickness, porosity, the storage drawing switch and SBFA do not.
TEST_F(MlSolFileTest, SettingsComeBackButNotTheEntryDefaults) {
  MLSET.FTER = 33;
  MLSET.M = 6;
  MLSET.DRAW[3] = LTRUE;
  MLSET.DRAW[9] = LTRUE;
  MLSET.THIC[2] = 7.0;
  MLSET.SBFA = 2.0;
  ASSERT_EQ(stream("s.sol", BIN_WRITE, {section}), 0);
  MLSET = MlSettings{};
  ASSERT_EQ(stream("s.sol", BIN_READ, {section}), 0);
  EXPECT_EQ(MLSET.FTER, 33);
  EXPECT_EQ(MLSET.M, 6);
  EXPECT_TRUE(isTrue(MLSET.DRAW[3]));
  EXPECT_FALSE(isTrue(MLSET.DRAW[9]));
  EXPECT_EQ(MLSET.THIC[2], 1.0);
  EXPECT_EQ(MLSET.SBFA, 1.0);
}

// Corrupted counts and indices end the section with -2 and the message; the program runs on.
TEST_F(MlSolFileTest, CountsAndIndicesBeyondTheirTablesAbortTheRead) {
  ASSERT_EQ(generate(true), 0);
  ASSERT_EQ(stream("m.sol", BIN_WRITE, {section}), 0);
  const std::string model = readFile(dir_ / "m.sol");
  const int nc = MLDATA.NCONT;
  // Items follow the record's 4-byte length word. Record 10 starts after 3 counts, the sides,
  // 3 counts, 2 layers x 2 x 4 and one bed count.
  const std::size_t ptrs = 4u * (1 + 3 + nc + 3 + 16 + 1);
  struct Case {
    std::size_t offset;
    std::int32_t value;
    std::string first, second;
  } cases[] = {
      {4, 2001, "+++NUMBER OF MLAREA-ELEMENTS READ FROM RESTART FILE IS  2001",
       "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER ( 2000); I/O ABORTED+++"},
      {12, 301, "+++NUMBER OF MLAREA-POLYGONS READ FROM RESTART FILE IS   301",
       "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  300); I/O ABORTED+++"},
      {16, 101, "+++THE NUMBER OF SIDES READ FROM THE RESTART FILE FOR POLYGON NR      1",
       "IS LARGER THAN THE MAXIMUM OF    100 IN MLAREA; I/O ABORTED+++"},
      {ptrs, 40000, "", ""},
      {4u * (1 + 3 + nc + 3), 2001, "", ""},  // count of the first given list
  };
  writeFile(dir_ / "m.sol", model);
  EXPECT_EQ(stream("m.sol", BIN_READ, {section}), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    writeFile(dir_ / "m.sol", model);
    patch(dir_ / "m.sol", c.offset, c.value);
    host().errors.clear();
    EXPECT_EQ(stream("m.sol", BIN_READ, {section}), -2);
    ASSERT_FALSE(errors().empty());
    if (!c.first.empty()) {
      ASSERT_EQ(errors().size(), 2u);
      EXPECT_EQ(errors()[0], c.first);
      EXPECT_EQ(errors()[1], c.second);
    }
    EXPECT_LE(MLDATA.NELEM, MAXMLELEM);
    EXPECT_LE(MLDATA.NCONT, MAXMLCONT);
  }
}

// A file with too many elements in the family's section: the driver puts the model before the
// read back, values in the GUI-side storage included.
TEST_F(MlSolFileTest, FailedReadPutsThePreviousModelBack) {
  ASSERT_EQ(generate(true), 0);
  ASSERT_EQ(stream("s.sol", BIN_WRITE, {section}), 0);
  ASSERT_EQ(stream("f.sol", BIN_WRITE, {IOSOLUTION}), 0);
  const std::string head = readFile(dir_ / "s.sol").substr(4, 64);
  const std::size_t at = readFile(dir_ / "f.sol").find(head);
  ASSERT_NE(at, std::string::npos);
  patch(dir_ / "f.sol", at, 2001);
  MLSET.RMLT = 3e-5;
  ASSERT_TRUE(isTrue(LFMLSETZCTRL(1, {6, 2})));
  const cdouble before = MLOMEGAGIVEN(1, probes_[0]);
  const int ncont = MLDATA.NCONT;
  host().errors.clear();
  EXPECT_EQ(stream("f.sol", BIN_READ, {IOSOLUTION}), -2);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[0], "+++NUMBER OF MLAREA-ELEMENTS READ FROM RESTART FILE IS  2001");
  EXPECT_EQ(MLSET.RMLT, 3e-5);
  EXPECT_EQ(MLDATA.NCONT, ncont);
  cdouble z;
  MLGETZCTRL(z, 1);
  EXPECT_EQ(z, cdouble(6, 2));
  EXPECT_EQ(MLOMEGAGIVEN(1, probes_[0]), before);
}

// Checks hold in both directions: a writer with too many far-field terms stops with both lines.
TEST_F(MlSolFileTest, TooManyFarFieldTermsStopTheSection) {
  MLSET.FTER = 51;
  host().errors.clear();
  EXPECT_EQ(stream("f.sol", BIN_WRITE, {section}), -2);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[0], "+++THE NUMBER OF FAR-FIELD TERMS READ IS LARGER THAN THE    MAXIMUM OF");
  EXPECT_EQ(errors()[1], "       50 IO ABORTED+++");
}

// Settings that input refuses are refused on reading too: far-field terms below 3 and a
// far-field factor that is not positive end the section with -2 and the input's message.
TEST_F(MlSolFileTest, SettingsThatInputRefusesAbortTheRead) {
  struct Case {
    const char* name;
    void (*set)(MlSettings&);
    std::string first;
  } cases[] = {
      {"FTER 2", [](MlSettings& s) { s.FTER = 2; },
       "+++THE NUMBER OF FAR-FIELD TERMS (FTER) MUST LIE BETWEEN 3 AND 50+++"},
      {"FTER -1", [](MlSettings& s) { s.FTER = -1; },
       "+++THE NUMBER OF FAR-FIELD TERMS (FTER) MUST LIE BETWEEN 3 AND 50+++"},
      {"FCTE 0", [](MlSettings& s) { s.FCTE = 0; },
       "+++THE NUMBER OF FAR-FIELD TERMS OF THE CONSTANT COMPONENT (FCTE) MUST LIE"},
      {"FAR 0", [](MlSettings& s) { s.FAR = 0.0; },
       "+++THE FAR-FIELD FACTOR (FAR) MUST BE POSITIVE+++"},
      {"FAR -1e6", [](MlSettings& s) { s.FAR = -1e6; },
       "+++THE FAR-FIELD FACTOR (FAR) MUST BE POSITIVE+++"},
  };
  ASSERT_EQ(generate(true), 0);
  const MlSettings good = MLSET;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MLSET = good;
    c.set(MLSET);
    ASSERT_EQ(stream("f.sol", BIN_WRITE, {section}), 0);
    MLSET = good;
    host().errors.clear();
    EXPECT_EQ(stream("f.sol", BIN_READ, {section}), -2);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], c.first);
  }
}
