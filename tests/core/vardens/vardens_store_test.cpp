// The variable-density point store: GUI exchange, resets, the "vdens" project block, the fit of
// a layer and the family's section of a record stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/host/headless.h"
#include "core/numerics/matsolve.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/vardens/testhooks.h"
#include "core/vardens/vardens.h"
#include "core/vardens/vdinput.h"
#include "core/warel/solstream.h"
#include "support/core_fixture.h"

using namespace core;
using soltest::patch;
using soltest::stream;

namespace {

// Work arrays of a fit of up to kMaxEq equations.
constexpr int kMaxEq = 50;
struct FitWork {
  std::vector<double> matrix = std::vector<double>(static_cast<std::size_t>(matsolveSize(kMaxEq)));
  std::vector<double> row = std::vector<double>(kMaxEq + 1), rowBuf = std::vector<double>(kMaxEq + 1);
  std::vector<int> col = std::vector<int>(kMaxEq + 1), pos = std::vector<int>(kMaxEq + 1);
  int fit(int layer, int maxeq = kMaxEq) {
    int ierr = -5;
    VDSOLVE(layer, maxeq, matrix, row, col, rowBuf, pos, ierr);
    return ierr;
  }
};

void put(int layer, double x, double y, double z, double density, int flag = 0) {
  VDPUT(layer, cdouble(x, y), density, z, flag);
}

// Every field the section carries, and the active flags, are equal.
bool sameStore(const VdData& a, const VdData& b) {
#define VD_SAME(f) (std::memcmp(&a.f, &b.f, sizeof a.f) == 0)
  return VD_SAME(VDLINEAR) && VD_SAME(NVDPT) && VD_SAME(VDDBLETOL) && VD_SAME(NVDLAY) &&
         VD_SAME(IVDPT) && VD_SAME(VDDENS) && VD_SAME(VDREL) && VD_SAME(VDX) && VD_SAME(VDY) &&
         VD_SAME(VDZ) && VD_SAME(IVDFLAG) && VD_SAME(VDCOEF) && VD_SAME(VDHSCALE) &&
         VD_SAME(VDHSCALE2) && VD_SAME(VDDELTA) && VD_SAME(VDDELTA2) && VD_SAME(VDCONST) &&
         VD_SAME(VDACCURACY) && VD_SAME(VDMAXITER) && VD_SAME(LVDACTIVE) && VD_SAME(VDRHOREF);
#undef VD_SAME
}

// Layer L with scale and DELTA 1.
void unitParams(int L) {
  VdData& d = VDDATA;
  d.VDHSCALE[L] = d.VDHSCALE2[L] = d.VDDELTA[L] = d.VDDELTA2[L] = 1.0;
}

}  // namespace

class VdStoreTest : public CoreTest {};

TEST_F(VdStoreTest, GetWalksTheLayersInOrder) {
  put(1, 1, 2, 3, 1010);
  put(3, 4, 5, 6, 1020, 1);
  put(1, 7, 8, 9, 1030);
  ASSERT_EQ(VDGETNUMBER(), 3);
  struct Case {
    int i, index, layer;
    double x, density;
    int flag;
  };
  for (const Case& c : {Case{1, 1, 1, 1, 1010, 0}, Case{2, 2, 1, 7, 1030, 0},
                        Case{3, 1, 3, 4, 1020, 1}}) {
    int i = c.i, layer = -1, flag = -1;
    cdouble z;
    double density = 0, elevation = 0;
    VDGET(i, layer, z, density, elevation, flag);
    EXPECT_EQ(i, c.index) << c.i;
    EXPECT_EQ(layer, c.layer) << c.i;
    EXPECT_EQ(z.real(), c.x) << c.i;
    EXPECT_EQ(density, c.density) << c.i;
    EXPECT_EQ(flag, c.flag) << c.i;
  }
  // Beyond the points of the layers: no layer, nothing read past the tables.
  for (int beyond : {0, 4, 100000}) {
    int i = beyond, layer = -1, flag = -1;
    cdouble z(9, 9);
    double density = 9, elevation = 9;
    VDGET(i, layer, z, density, elevation, flag);
    EXPECT_EQ(layer, 0) << beyond;
    EXPECT_EQ(density, 0.0) << beyond;
  }
  EXPECT_EQ(VDNACTIVE(1), 2);
  EXPECT_EQ(VDNACTIVE(3), 0);
  EXPECT_EQ(VDNACTIVEALL(), 2);  // over the layers in use: layer 1 alone
}

TEST_F(VdStoreTest, PutRefusesTheThousandAndFirstPointAndABadLayer) {
  for (int i = 1; i <= MAXVDPT; ++i) put(1 + i % 2, i, 0, 0, 1000);
  ASSERT_EQ(VDDATA.NVDPT, MAXVDPT);
  host().errors.clear();
  put(1, -1, -1, 0, 1000);
  EXPECT_EQ(VDDATA.NVDPT, MAXVDPT);
  EXPECT_EQ(VDGETNUMBER(), MAXVDPT);
  ASSERT_EQ(host().errors.size(), 1u);
  EXPECT_EQ(host().errors[0], "+++maximum number of density points ( 1000 )exceeded+++");
  VDRESETGUI();
  for (int bad : {0, 7, -3}) put(bad, 0, 0, 0, 1000);
  EXPECT_EQ(VDDATA.NVDPT, 0);
  EXPECT_EQ(VDGETMAX(), 1000);
}

TEST_F(VdStoreTest, ResetsDifferInTheSettingsAndTheActiveLayers) {
  put(2, 0, 0, 0, 1025);
  VDDATA.VDCONST[2] = 0.025;
  VDDATA.VDDBLETOL = 0.5;
  VDDATA.VDACCURACY = 0.1;
  VDSTATE.LVDSUSPEND = LTRUE;
  VDSETCHANGED(LFALSE);
  VDRESETGUI();
  EXPECT_EQ(VDGETNUMBER(), 0);
  EXPECT_FALSE(isTrue(VDSTATE.LVDRESOLVE[2]));
  EXPECT_EQ(VDDATA.VDDBLETOL, 0.5);
  EXPECT_TRUE(isTrue(VDSTATE.LVDSUSPEND));
  EXPECT_FALSE(isTrue(LFVDCHANGED()));
  // The GUI's push keeps a layer that held points active, with the uniform density of its
  // constant, until it pushes them again.
  EXPECT_TRUE(isTrue(LFVDACTIVE(2)));
  EXPECT_DOUBLE_EQ(VDDENSITY(2, 5, 5, 5), 1025.0);
  VDRESET();
  EXPECT_EQ(VDDATA.VDDBLETOL, -0.0001);
  EXPECT_EQ(VDDATA.VDACCURACY, 0.005);
  EXPECT_FALSE(isTrue(VDSTATE.LVDSUSPEND));
  EXPECT_TRUE(isTrue(LFVDCHANGED()));
  // The full reset leaves no density behind: the layer is as in a fresh core.
  EXPECT_FALSE(isTrue(LFVDACTIVE(2)));
  EXPECT_EQ(VDDATA.VDCONST[2], 0.0);
}

TEST_F(VdStoreTest, ProjectBlockReadsBackAsCommands) {
  VDWRITE();
  EXPECT_EQ(host().saveLines, (std::vector<std::string>{"vdens", "  dblepoint -1e-04", "  return"}));
  host().saveLines.clear();
  AQDATA.NLAYERS = 2;
  put(1, 0, 0, 0, 1010);
  VDDATA.VDHSCALE[1] = 2.0;
  VDDATA.VDDBLETOL = 0.125;
  VDWRITE();
  const std::vector<std::string> lines = host().saveLines;
  EXPECT_EQ(lines, (std::vector<std::string>{"vdens", "  dblepoint 0.125", "  layer  1",
                                             "  hscale 2", "  delta -1", "  return"}));
  // Read back as commands of a fresh store with the same point.
  VDRESET();
  VDDATA.VDHSCALE[1] = 7.0;
  put(1, 0, 0, 0, 1010);
  for (const std::string& l : lines) host().script.push_back(l);
  runMain({"stop"});
  EXPECT_EQ(VDDATA.VDDBLETOL, 0.125);
  EXPECT_EQ(VDDATA.VDHSCALE[1], 2.0);
  EXPECT_EQ(VDDATA.VDHSCALE2[1], 4.0);
  EXPECT_EQ(VDDATA.VDDELTA[1], 1.0);  // never given: the default on leaving
}

TEST_F(VdStoreTest, FitReproducesTheRelativeDensities) {
  for (const bool line : {true, false}) {
    VDRESETGUI();
    VDDATA.VDLINEAR = LF(line);
    unitParams(1);
    put(1, 0, 0, 0, 1025);
    put(1, 3, 1, 2, 1010);
    put(1, -2, 4, 1, 1002, 3);  // excluded
    put(1, 1, -3, 5, 1018);
    put(1, 4, 4, 0.5, 1000);
    host().console.clear();
    FitWork w;
    ASSERT_EQ(w.fit(1), 0);
    EXPECT_EQ(std::count(host().console.begin(), host().console.end(),
                         "solving for density distribution;    6 equations"),
              1);
    double sum = 0.0;
    for (int i = 1; i <= VDDATA.NVDLAY[1]; ++i) {
      const int n = VDDATA.IVDPT[1][i];
      if (n == 3) continue;
      sum += VDDATA.VDCOEF[n];
      EXPECT_NEAR(VDDENSREL(1, VDDATA.VDX[n], VDDATA.VDY[n], VDDATA.VDZ[n]), VDDATA.VDREL[n], 1e-9)
          << line << " point " << n;
    }
    EXPECT_NEAR(sum, 0.0, 1e-12);
  }
}

TEST_F(VdStoreTest, FitRefusalsAndAnEmptyLayer) {
  unitParams(1);
  put(1, 0, 0, 0, 1025);
  put(1, 1, 0, 0, 1010);
  VDDATA.VDCOEF[1] = 0.5;
  host().console.clear();
  FitWork w;
  EXPECT_EQ(w.fit(1, 3), 1);  // 2 points + 1 does not stay below 3
  EXPECT_TRUE(host().console.empty());
  EXPECT_EQ(VDDATA.VDCOEF[1], 0.5);
  // Only excluded points: nothing to fit, the constant is 0.
  VDDATA.IVDFLAG[1] = VDDATA.IVDFLAG[2] = 1;
  VDDATA.VDCONST[1] = 0.3;
  EXPECT_EQ(w.fit(1), 0);
  EXPECT_EQ(VDDATA.VDCONST[1], 0.0);
  EXPECT_EQ(VDDATA.VDCOEF[1], 0.5);
}

TEST_F(VdStoreTest, CoincidingPointsKeepThePreviousFit) {
  unitParams(1);
  put(1, 0, 0, 0, 1025);
  put(1, 1, 1, 1, 1010);
  FitWork w;
  ASSERT_EQ(w.fit(1), 0);
  const double c1 = VDDATA.VDCOEF[1], c2 = VDDATA.VDCOEF[2], k = VDDATA.VDCONST[1];
  put(1, 1, 1, 1, 1020);  // same place, another density
  host().errors.clear();
  EXPECT_EQ(w.fit(1), VDFIT_FAILED);
  EXPECT_FALSE(host().errors.empty());  // the elimination reports the singular system
  EXPECT_EQ(VDDATA.VDCOEF[1], c1);
  EXPECT_EQ(VDDATA.VDCOEF[2], c2);
  EXPECT_EQ(VDDATA.VDCONST[1], k);
}

TEST_F(VdStoreTest, SectionSizesAndRoundTrip) {
  // Empty store: 170 words in one record.
  int status = 0;
  ASSERT_EQ(fioOpen(soltest::kUnit, "empty.vd", "UNKNOWN", FileForm::Unformatted), 0);
  IOBINSTART(BIN_WRITE, soltest::kUnit, status);
  VDIOSOL(BIN_WRITE, soltest::kUnit, status);
  EXPECT_EQ(BINRECORD.NPOS, 170);
  IOBINFINISH(BIN_WRITE, soltest::kUnit, status);
  fioClose(soltest::kUnit);
  EXPECT_EQ(readFile(dir_ / "empty.vd").size(), 25608u);

  for (int i = 1; i <= 400; ++i) put(i <= 150 ? 1 : 2, i, -i, 0.5 * i, 1000 + i % 7, i % 5 == 0);
  for (int n = 1; n <= 400; ++n) VDDATA.VDCOEF[n] = 1e-3 * n;
  VDDATA.VDLINEAR = LFALSE;
  VDDATA.VDRHOREF[4] = 1001.5;
  VDDATA.VDHSCALE[2] = 3.0;
  VDDATA.VDHSCALE2[2] = 9.0;
  VDDATA.VDDELTA[1] = 0.5;
  VDDATA.VDDELTA2[1] = 0.25;
  VDDATA.VDCONST[2] = -0.01;
  VDDATA.VDMAXITER = 33;
  VDDATA.VDACCURACY = 0.02;
  VDDATA.VDDBLETOL = 0.75;
  ASSERT_EQ(fioOpen(soltest::kUnit, "full.vd", "UNKNOWN", FileForm::Unformatted), 0);
  IOBINSTART(BIN_WRITE, soltest::kUnit, status);
  VDIOSOL(BIN_WRITE, soltest::kUnit, status);
  EXPECT_EQ(BINRECORD.NPOS, 170 + 38 * 400 - 12800);  // 30,740 bytes: into the second record
  IOBINFINISH(BIN_WRITE, soltest::kUnit, status);
  fioClose(soltest::kUnit);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(readFile(dir_ / "full.vd").size(), 51216u);

  const VdData saved = VDDATA;
  resetVardensForTest();
  EXPECT_FALSE(isTrue(LFVDACTIVE(2)));
  EXPECT_EQ(stream("full.vd", BIN_READ, {VDIOSOL}), 0);
  EXPECT_TRUE(sameStore(VDDATA, saved));
  EXPECT_TRUE(isTrue(LFVDACTIVE(1)));
  EXPECT_TRUE(isTrue(LFVDACTIVE(2)));
  EXPECT_FALSE(isTrue(LFVDACTIVE(3)));
}

// A count beyond the pool or an index outside the points: the store stays as it was.
TEST_F(VdStoreTest, BadSectionLeavesTheStoreUnchanged) {
  put(1, 1, 2, 3, 1010);
  put(2, 4, 5, 6, 1020);
  put(2, 7, 8, 9, 1030);
  ASSERT_EQ(stream("good.vd", BIN_WRITE, {VDIOSOL}), 0);
  const std::string good = readFile(dir_ / "good.vd");
  VDRESETGUI();
  put(3, 9, 9, 9, 1005);
  const VdData before = VDDATA;
  const int N = 3;
  const std::size_t items = 4;  // after the record's length word
  struct Case {
    const char* what;
    std::size_t offset;
    std::int32_t value;
  };
  const Case cases[] = {
      {"count 1001", items, 1001},
      {"negative count", items, -1},
      {"layer count above N", items + 4, 4},
      {"index 0", items + 28 + 4 * N + 4 * N, 0},          // IVDPT(1, 2)
      {"index beyond N", items + 28 + 4 * N + 4 * N + 4, 4},  // IVDPT(2, 2)
  };
  for (const Case& c : cases) {
    writeFile(dir_ / "bad.vd", good);
    patch(dir_ / "bad.vd", c.offset, c.value);
    EXPECT_EQ(stream("bad.vd", BIN_READ, {VDIOSOL}), -2) << c.what;
    EXPECT_TRUE(sameStore(VDDATA, before)) << c.what;
  }
  // A file cut short: the stream's error, nothing taken over.
  writeFile(dir_ / "short.vd", good.substr(0, 100));
  EXPECT_NE(stream("short.vd", BIN_READ, {VDIOSOL}), 0);
  EXPECT_TRUE(sameStore(VDDATA, before));
  EXPECT_EQ(stream("good.vd", BIN_READ, {VDIOSOL}), 0);
  EXPECT_EQ(VDGETNUMBER(), 3);
}

// Commands of the module run through MAIN.
class VdModuleTest : public CoreTest {};

TEST_F(VdModuleTest, ScaleAndDeltaMarkOnlyALayerWithPoints) {
  runMain({"vden", "susp", "laye 1", "inpu", "0 0 5 1025", "hsca 2", "laye 2", "delt 3", "retu",
           "vden", "retu", "stop"});
  EXPECT_EQ(VDDATA.VDHSCALE[1], 2.0);
  EXPECT_EQ(VDDATA.VDHSCALE2[1], 4.0);
  EXPECT_EQ(VDDATA.VDDELTA[2], 3.0);
  EXPECT_EQ(VDDATA.VDDELTA2[2], 9.0);
  EXPECT_TRUE(isTrue(VDSTATE.LVDRESOLVE[1]));
  EXPECT_FALSE(isTrue(VDSTATE.LVDRESOLVE[2]));  // no points there
  // Suspended in the first visit; the marks wait for the second, whose return fits layer 1.
  const std::string text = console();
  const std::size_t fit = text.find("solving for density distribution;    2 equations");
  ASSERT_NE(fit, std::string::npos);
  EXPECT_GT(fit, text.rfind("vden"));
  EXPECT_EQ(text.find("solving", fit + 1), std::string::npos);
}

TEST_F(VdModuleTest, HandSetRepresentationAndTheGuiCount) {
  // The points are fitted on leaving the first visit; the second sets the layer by hand.
  runMain({"vden", "laye 1", "dens 1000", "inpu", "0 0 5", "1 0 5", "retu", "vden",
           "manu 0.01 2 3 4 0.5", "cman 0.02 5 6 7 0.25", "laye 2", "cman 1 1 1 1 1", "retu",
           "stop"});
  const VdData& d = VDDATA;
  EXPECT_EQ(d.NVDPT, 3);
  EXPECT_EQ(d.NVDLAY[1], 1);
  EXPECT_EQ(d.VDCONST[1], 0.02);
  const int n = d.IVDPT[1][1];
  EXPECT_EQ(n, 3);
  EXPECT_EQ(d.VDX[n], 5.0);
  EXPECT_EQ(d.VDCOEF[n], 0.25);
  EXPECT_EQ(d.NVDLAY[2], 0);  // CMAN without a first point changes nothing
  EXPECT_EQ(VDGETNUMBER(), 1);  // the points left without a layer are not offered to the GUI
  int i = 2, layer = -1, flag;
  cdouble z;
  double density, elevation;
  VDGET(i, layer, z, density, elevation, flag);
  EXPECT_EQ(layer, 0);
  EXPECT_NE(console().find("+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++"), std::string::npos);
}

TEST_F(VdModuleTest, DuplicateTestSkipsExcludedPointsAndFixesTheTolerance) {
  put(1, 0, 0, 0, 1000);
  put(1, 10, 0, 0, 1000, 1);
  const double tol = VDDATA.VDDBLETOL;
  ASSERT_LT(tol, 0.0);
  EXPECT_TRUE(isTrue(LFVDDUPLICATE(1, 0.001, 0, 0)));
  const double absolute = VDDATA.VDDBLETOL;
  EXPECT_GT(absolute, 0.0);
  EXPECT_NEAR(absolute, PLWINDIST(0.0001f), 1e-9);
  EXPECT_FALSE(isTrue(LFVDDUPLICATE(1, 10, 0, 0)));  // excluded
  EXPECT_FALSE(isTrue(LFVDDUPLICATE(2, 0, 0, 0)));   // another layer
  EXPECT_FALSE(isTrue(LFVDDUPLICATE(1, absolute, 0, 0)));  // exactly at the tolerance
  EXPECT_EQ(VDDATA.VDDBLETOL, absolute);
}
