// The solution file through the IO module: a solved model saved, reset and read back; the first
// items of the file against the header layout; a damaged file refused with the model unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/output/iomodule.h"
#include "core/output/solfile.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "support/core_fixture.h"

namespace {

// heads() samples these four points in layer 1. The last lies at 0.5 from the origin, where
// solvedModel puts its first well, so the steep part near a well is compared too.
const core::cdouble kPoints[] = {{10.0, 5.0}, {-40.0, 30.0}, {250.0, -120.0}, {0.5, 0.0}};

// The result keeps the order of kPoints, so index i means the same point before and after a read.
// The heads come from whatever model is in the core at the time of the call, so the "before" copy
// must be taken ahead of RESETALL.
std::vector<double> heads() {
  std::vector<double> h;
  for (const auto& z : kPoints) h.push_back(core::SPHEADD(1, z));
  return h;
}

// Binary mode keeps the platform from translating line ends, which would shift offsets. A file
// that cannot be opened gives an empty vector rather than an error.
std::vector<char> bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes out instead of casting the pointer, because items in the file need not be
// aligned: the first double starts at offset 4. Nothing is checked against the size of b, so the
// caller must first make sure that offset plus sizeof(T) lies inside it.
template <class T>
T at(const std::vector<char>& b, std::size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

class SolFileTest : public CoreTest {
 protected:
  // A head-specified well in uniform flow with a reference point, solved.
  void solvedModel() {
    // One string is one input line. The lines are only queued here; the main loop called below
    // takes them in order, so "solv" has to come after all elements are entered.
    script({"aqui", "perm 10", "thic 10", "base 0", "retu", "refe", "1000 0 20", "retu", "give",
            "unif 1 0", "retu", "well", "head", "0 0 15 0.3", "give", "40 40 50 0.5", "retu",
            "solv"});
    // The call with 1 comes once per test, before the loop is run with 0. A test that builds a
    // second model after RESETALL repeats just the call with 0.
    core::GUISETUP(1);
    core::INITGRIDSCRATCH();
    // The main loop runs until the script is used up.
    EXPECT_THROW(core::GUISETUP(0), host::EndOfInput);
  }
  // Command and file name must be queued before IO is called, since IO takes them from the script.
  // The console text tells whether the save worked; the helper itself checks nothing.
  void save(const std::string& name) {
    script({"sol", name});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, 41);
  }
  // after: the answer to the prompt that a failed read shows again.
  void read(const std::string& name, const std::string& after = "") {
    script({"s", name});
    // An empty answer queues no line at all, so a read that is expected to succeed leaves nothing
    // behind in the script.
    if (!after.empty()) script({after});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, 73);
  }
};

}  // namespace

TEST_F(SolFileTest, SavedModelReadAfterResetGivesTheSameHeads) {
  solvedModel();
  const std::vector<double> before = heads();
  // Set by hand after solving and zeroed again before the read, so that the 12.5 found at the end
  // can come only from the file.
  core::MODELSTATE.TIME = 12.5;
  save("model.sol");
  ASSERT_NE(console().find("SOLUTION FILE HAS BEEN WRITTEN"), std::string::npos) << console();

  core::RESETALL();
  // With the wells gone here, the two wells counted after the read must have come from the file.
  ASSERT_EQ(core::WLDATA.NWELL, 0);
  core::MODELSTATE.TIME = 0.0;
  read("model.sol");
  ASSERT_NE(console().find("SOLUTION FILE HAS BEEN READ"), std::string::npos) << console();
  EXPECT_EQ(core::WLDATA.NWELL, 2);
  EXPECT_EQ(core::MODELSTATE.TIME, 12.5);
  // No well was entered since the reset, yet the read has to report the wells as changed.
  EXPECT_TRUE(core::isTrue(core::LFWLCHANGED()));
  const std::vector<double> after = heads();
  // Comparing bytes is stricter than comparing values: the last bit must agree, and 0.0 and -0.0
  // count as different.
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof(double)), 0)
        << "point " << i << ": " << before[i] << " vs " << after[i];
}

// A uniform flow at a northing of 6e6 makes the reference constant some millions, which single
// precision (the file's) holds to 0.25: the heads keep the origin twin's, before the save and
// after the read.
TEST_F(SolFileTest, MapModelKeepsTheOriginHeadsThroughTheFile) {
  // Builds the same model at any offset: the reference point and the well move by (x0, y0), while
  // the flow, the head and the rate stay. std::to_string writes six decimals, so x0 = 5e5 with x =
  // 300 becomes "500300.000000".
  const auto model = [](double x0, double y0) {
    auto p = [&](double x, double y) { return std::to_string(x0 + x) + " " + std::to_string(y0 + y); };
    return std::vector<std::string>{"aqui", "perm 10", "thic 10", "base 0", "retu", "refe",
                                    p(300, 2000) + " 20", "retu", "give", "unif 0.4 90", "retu",
                                    "well", "give", p(0, 0) + " 300 0.3", "retu", "solv"};
  };
  // Coordinates relative to the model's own origin; headsAt adds the shift. The first one is the
  // reference point, where the head is given as 20. The name hides the function template at inside
  // this test.
  const core::cdouble at[] = {{300, 2000}, {50, 0}, {-200, 150}, {400, -300}};
  auto headsAt = [&](core::cdouble shift) {
    std::vector<double> h;
    for (const core::cdouble& z : at) h.push_back(core::SPHEADD(1, z + shift));
    return h;
  };
  for (const std::string& line : model(0, 0)) script({line});
  core::GUISETUP(1);
  core::INITGRIDSCRATCH();
  EXPECT_THROW(core::GUISETUP(0), host::EndOfInput);
  const std::vector<double> origin = headsAt({});

  // The origin model must be gone before the shifted lines are run, or both wells would act
  // together.
  core::RESETALL();
  const core::cdouble shift(5e5, 6e6);
  for (const std::string& line : model(shift.real(), shift.imag())) script({line});
  EXPECT_THROW(core::GUISETUP(0), host::EndOfInput);
  const std::vector<double> moved = headsAt(shift);
  // A tolerance is needed here because doubles near 6e6 are about 1e-9 apart, so the shifted
  // coordinates round differently from those at the origin.
  for (std::size_t i = 0; i < moved.size(); ++i) EXPECT_NEAR(moved[i], origin[i], 1e-6) << "point " << i;

  save("map.sol");
  core::RESETALL();
  read("map.sol");
  ASSERT_NE(console().find("SOLUTION FILE HAS BEEN READ"), std::string::npos) << console();
  const std::vector<double> after = headsAt(shift);
  // The comparison is with the moved model, not the origin twin, so exact equality can be asked
  // for: both sides use the same large coordinates.
  for (std::size_t i = 0; i < moved.size(); ++i)
    EXPECT_EQ(std::memcmp(&moved[i], &after[i], sizeof(double)), 0)
        << "point " << i << ": " << moved[i] << " vs " << after[i];
}

TEST_F(SolFileTest, EveryFamilyComesBackAndIsWrittenAgainByteForByte) {
  // Puts at least one element of each kind checked below into the model: a polygon used by the
  // aquifer, a pond, two wells, two line-sinks, a crack and a doublet. Labels in brackets are
  // there so that text goes through the file as well as numbers.
  script({"POLY", "INPUT A", "0 0", "100 0", "100 100", "0 100", "RETU", "RETU", "aqui",
          "perm 10", "thic 10", "base 0", "auto off", "POLY A", "PERM 50 50 5", "RETU", "refe", "1000 0 20",
          "retu", "give", "unif 1 30", "pond", "300 300 20 0.001", "retu", "retu", "well", "head",
          "0 0 15 0.3 [w1]", "give", "40 40 50 0.5", "retu", "line", "give",
          "-50 60 50 60 0.05 [recharge]", "head", "-20 -30 20 -30 15 [river]", "retu", "droo",
          "crack", "200 0 210 0 5 0.1 0.3 [C_1]", "retu", "retu", "doub", "elem", "-200 0",
          "-200 50", "retu", "retu", "solv"});
  core::GUISETUP(1);
  core::INITGRIDSCRATCH();
  EXPECT_THROW(core::GUISETUP(0), host::EndOfInput);
  // The counts are checked before saving, because an element that the script failed to create
  // would be missing on both sides of the round trip and go unnoticed.
  ASSERT_EQ(core::AQDATA.NAQPOLY, 1) << console();
  ASSERT_EQ(core::LSDATA.NLS, 2);
  ASSERT_EQ(core::DRDATA.NDR, 1);
  ASSERT_EQ(core::DBDATA.NDB, 1);
  ASSERT_EQ(core::GVDATA.NPOND, 1);
  const std::vector<double> before = heads();
  save("a.sol");

  core::RESETALL();
  ASSERT_EQ(core::BNSTORE.NBNPOLY, 0);
  read("a.sol");
  EXPECT_EQ(core::BNSTORE.NBNPOLY, 1);
  EXPECT_EQ(core::AQDATA.NAQPOLY, 1);
  // Tables count from 1, so slot 2 is the line-sink entered second, the head-specified one.
  EXPECT_EQ(core::LSDATA.LSLABEL[2].str(), "[river]");
  EXPECT_EQ(core::LSDATA.LSLAYER[2], 1);
  EXPECT_EQ(core::DBDATA.NDB, 1);
  const std::vector<double> after = heads();
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof(double)), 0)
        << "point " << i << ": " << before[i] << " vs " << after[i];
  // Heads at four points cannot reveal a lost label or switch. Writing the restored model again
  // and comparing the files covers the stored values that no head depends on.
  save("b.sol");
  EXPECT_EQ(bytes("a.sol"), bytes("b.sol"));
}

TEST_F(SolFileTest, FileBeginsWithTheSolutionHeaderAndTheAquiferCounts) {
  solvedModel();
  // The five values differ from one another, so two swapped fields would show. The fractions are
  // exact in binary, which lets the checks below use plain equality.
  core::MODELSTATE.TIME = 3.25;
  core::MODELSTATE.TIME2 = 7.5;
  core::MODELSTATE.NSTEPS = 4;
  core::MODELSTATE.ISTEP = 2;
  core::MODELSTATE.TSTEP = 0.125;
  save("head.sol");
  const std::vector<char> b = bytes("head.sol");
  // One record takes 4 + 25600 + 4 = 25608 bytes. This must hold before at() is used, and the next
  // check shows that the last record is filled up to full length too.
  ASSERT_GE(b.size(), 25608u);
  EXPECT_EQ(b.size() % 25608, 0u);
  EXPECT_EQ(at<std::int32_t>(b, 0), 25600);                  // record length
  const std::size_t h = 4;
  EXPECT_EQ(at<double>(b, h), 3.25);                         // simulation time
  EXPECT_EQ(at<double>(b, h + 8), 7.5);                      // second time value
  EXPECT_EQ(at<std::int32_t>(b, h + 16), 4);                 // number of steps
  EXPECT_EQ(at<std::int32_t>(b, h + 20), 2);                 // current step
  EXPECT_EQ(at<double>(b, h + 24), 0.125);                   // step length
  // The header takes 8 + 8 + 4 + 4 + 8 = 32 bytes, so the aquifer section starts at byte 36 of the
  // file. The damage test below patches its counts at the fixed offsets 36 and 40.
  const std::size_t aq = h + 32;
  EXPECT_EQ(at<std::int32_t>(b, aq), 1);                     // layers
  EXPECT_EQ(at<std::int32_t>(b, aq + 4), 0);                 // aquifer polygons
  EXPECT_EQ(at<std::int32_t>(b, aq + 8), 0);                 // data points
  EXPECT_EQ(at<std::int32_t>(b, aq + 12), 0);                // sides
  EXPECT_EQ(at<double>(b, aq + 32), core::AQDATA.AQTOL);     // after four kind counts
  // Layer 1: four kind counts, then k, H, base, porosity.
  EXPECT_EQ(at<double>(b, aq + 44 + 16), 10.0);
  // The values from the script follow as doubles, 8 bytes apart: this one is at 36 + 44 + 24 =
  // 104.
  EXPECT_EQ(at<double>(b, aq + 44 + 24), 10.0);
  EXPECT_EQ(at<double>(b, aq + 44 + 32), 0.0);
  EXPECT_EQ(at<std::int32_t>(b, 25604), 25600);              // closing length of record 1
}

TEST_F(SolFileTest, DamagedFilesAreRefusedAndTheModelStaysAsItWas) {
  solvedModel();
  const std::vector<double> before = heads();
  save("good.sol");
  const std::vector<char> good = bytes("good.sol");

  struct Case {
    const char* name;
    std::vector<char> content;
    const char* message;  // besides the I/O error line; empty for none
  };
  // Offset 36 is the layer count: 4 bytes of record length plus 32 of header. Everything else in
  // the copy stays valid, so the refusal can only be due to the count.
  std::vector<char> badLayers = good;
  const std::int32_t seven = 7;
  std::memcpy(badLayers.data() + 36, &seven, 4);
  // Offset 40 is the aquifer polygon count, the item after the layers. The value 301 is one above
  // the maximum of 300, which tests the limit itself.
  std::vector<char> badPolys = good;
  const std::int32_t big = 301;
  std::memcpy(badPolys.data() + 40, &big, 4);
  // The first case is cut to 100 bytes, far less than one record of 25608, so the read fails
  // before a count can be judged and just the general error line is expected.
  const Case cases[] = {
      {"short.sol", std::vector<char>(good.begin(), good.begin() + 100), ""},
      {"layers.sol", badLayers, "+++the number of layers read equals    7 which is more than"},
      {"polys.sol", badPolys, "EQUALS    301 AND EXCEEDS THE MAXIMUM OF    300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner block closes the stream, so the bytes are on disk before the file is read.
      std::ofstream out(c.name, std::ios::binary);
      out.write(c.content.data(), static_cast<std::streamsize>(c.content.size()));
    }
    // The console text keeps growing, so the checks look only at what comes after this mark.
    // Otherwise the error line of one case would satisfy the next.
    const std::size_t mark = console().size();
    read(c.name, "r");
    const std::string text = console().substr(mark);
    EXPECT_NE(text.find("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"), std::string::npos) << text;
    if (*c.message) {
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
    EXPECT_EQ(text.find("SOLUTION FILE HAS BEEN READ"), std::string::npos);
    // All cases run against the same model in turn, so a change left by one refused file would
    // show here or in a later case.
    EXPECT_EQ(core::WLDATA.NWELL, 2);
    EXPECT_EQ(heads(), before);
  }
}

TEST_F(SolFileTest, TransientStepIsSavedUnderTheTimeFunctionName) {
  solvedModel();
  core::MODELSTATE.LSTEP = core::LTRUE;
  core::MODELSTATE.ISTEP = 7;
  core::MODELSTATE.TIME = 70.0;
  // The step number fills three places padded with underscores: step 7 gives the ending "__7".
  core::ITSAVETRANSIENT();
  ASSERT_TRUE(std::filesystem::exists("dflttmfn.__7")) << console();
  core::RESETALL();
  read("dflttmfn.__7");
  EXPECT_EQ(core::WLDATA.NWELL, 2);
  EXPECT_EQ(core::MODELSTATE.TIME, 70.0);

  // Without the step flag nothing is written.
  core::MODELSTATE.LSTEP = core::LFALSE;
  // A new step number is used because the file of step 7 already exists and would hide whether
  // this call wrote one.
  core::MODELSTATE.ISTEP = 8;
  core::ITSAVETRANSIENT();
  EXPECT_FALSE(std::filesystem::exists("dflttmfn.__8"));
}
