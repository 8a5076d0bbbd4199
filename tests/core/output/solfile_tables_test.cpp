// Items of a saved solution file of a model of every family, one at a time, set to a large value
// or a NaN: the read is refused, or the heads the model then gives are finite. A table the heads
// sum must be bounded where its sums stay finite. Every 4-byte item (integers, logicals and
// single-precision reals) and every eighth 64-bit real is tried.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/curel/cubridge.h"
#include "core/curel/cudata.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/shell/entry.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlstore.h"
#include "core/warel/wmdata.h"
#include "core/shell/testhooks.h"
#include "core/warel/testhooks.h"
#include "support/core_fixture.h"
#include "solfile_fixture.h"

namespace {

// Two layers; wells of three kinds, line-sinks of the four kinds, an area element, a pond and
// uniform flow, a crack, a doublet, VAREL elements, aquitard points, a head and a leaky
// curvilinear string, a well area, a Bessel well, density points; solved, with superblocks.
const std::vector<std::string> kModel = {
    "POLY", "INPUT P", "300 300", "400 300", "400 400", "300 400", "RETU",
    "POLY", "INPUT Q", "-400 100", "-200 100", "-200 300", "-400 300", "RETU",
    "POLY", "INPUT B", "100 100", "140 100", "140 140", "100 140", "RETU",
    "AQUI", "LAYE 2", "PERM 5", "THIC 10", "BASE -20", "PORO 0.25", "LAYE 1", "PERM 10",
    "THIC 20", "BASE 0", "RETU",
    "REFE", "1000 0 20", "RETU", "LAYE 2", "REFE", "1000 0 20", "RETU", "LAYE 1",
    "WELL", "GIVE", "30 30 20 0.5", "HEAD", "-40 20 18 0.3", "MULT 2", "-70 -70 30 0.2", "RETU",
    "LINE", "GIVE", "-20 -80 20 -70 0.05", "HEAD", "-90 60 -60 90 15", "RESI",
    "60 -60 90 -40 2 17 4", "MRES", "60 60 90 40 2 3 17.5 17 4", "RETU",
    "AREL", "RESI", "200 0 210 0 210 10 200 10 100 15", "RETU",
    "GIVE", "UNIF 0.5 0", "POND", "-100 -100 30 0.001", "RETU", "RETU",
    "VDEN", "INPU", "0 0 5 1025", "30 0 5 1030", "10 50 15 1020", "RETU", "RETU",
    "DROO", "CRACK", "160 0 180 10 5 0.1 0.3", "RETU", "RETU",
    "DOUB", "ELEM", "500 -50", "600 -50", "RETU", "RETU",
    "VARE", "POLY P", "GIVE", "320 320 0.001", "380 380 0.002", "RETU",
    "ATAR", "POLY B", "MRES", "120 105", "5 10", "15 20", "RETU", "RRES", "110 110 100",
    "130 130 200", "RETU",
    "STRI", "INPU OPEN", "CU", "-100 0", "-95 0", "-90 0", "CU", "-85 0", "-80 0", "RETURN",
    "INPU S", "TIP", "-200 -200", "-180 -200", "RETURN", "RETU",
    "CURE", "STRI OPEN", "HEAD", "element 1 3 1.5", "boundary condition", "-99 0 12 1",
    "-81 0 12 1", "return", "STRI S", "LEAKY", "BOUNDARY CONDITION", "1 20 1.5 0.5 0.3",
    "RETURN", "RETU",
    "WARE", "POLY Q", "WELL", "-300 200 100", "RESI 1", "BOUN 1", "RETU", "RETU", "RETU",
    "WARE", "MANU", "LAMB 100", "BOUN", "-250 -300", "-240 -300", "RETU", "RETU", "RETU"};
// The manual module refuses Bessel wells (two corners enclose no area): the well is stored past
// it (wmStoreWellForTest); then the solve and the boxes.
const std::vector<std::string> kSolve = {"SOLV", "SUPE", "BWIN -500 -500 700 500", "XBOX 3",
                                         "TERM 6", "SOLV", "RETU"};

const core::cdouble kPoints[] = {{50, 50},   {-90, 3},   {-190, -195}, {205, 5},
                                 {130, -70}, {350, 350}, {-300, 210},  {2000, -1500}};

class SolTablesTest : public SolFileTest {
 protected:
  static std::vector<double> heads() { return SolFileTest::heads(kPoints); }
  // good with the item whose 16-bit words start at words[first] set to value (the words may lie
  // in different records: each is written where it lies).
  static std::string put(const std::string& good, const std::vector<std::int64_t>& words,
                         std::size_t first, const void* value, std::size_t bytes) {
    std::string bad = good;
    const auto* b = static_cast<const unsigned char*>(value);
    for (std::size_t k = 0; k < bytes; ++k)
      bad[static_cast<std::size_t>(words[first + k / 2]) + k % 2] = static_cast<char>(b[k]);
    return bad;
  }
  // Reads bad when it differs from good: refused, or taken with finite heads.
  void tryFile(const std::string& good, const std::string& bad, const std::string& what) {
    if (bad == good) return;
    writeFile("bad.sol", bad);
    host().clearOutput();
    if (!read("bad.sol")) {
      ++refused;
      return;
    }
    ++taken;
    const std::vector<double> h = heads();
    for (std::size_t k = 0; k < h.size(); ++k)
      EXPECT_TRUE(std::isfinite(h[k])) << what << ": head " << k << " is " << h[k];
  }
  int refused = 0, taken = 0;
};

}  // namespace

TEST_F(SolTablesTest, EveryItemLargeOrNotANumberIsRefusedOrGivesFiniteHeads) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  core::wmStoreWellForTest(-245.0, -290.0, 200.0f, core::PLWINDIST(0.001f));
  runMain(kSolve);
  ASSERT_EQ(console().find("NOT SOLVED"), std::string::npos) << console();
  std::vector<std::int64_t> ints, reals;
  core::traceIntegersForTest(&ints);
  core::traceRealsForTest(&reals);
  save("good.sol");
  core::traceIntegersForTest(nullptr);
  core::traceRealsForTest(nullptr);
  const std::string good = readFile("good.sol");
  ASSERT_TRUE(read("good.sol")) << console();
  for (double h : heads()) ASSERT_TRUE(std::isfinite(h));
  ASSERT_GT(reals.size() / 4, 1000u);

  const double wide[] = {1e12, 1e30, std::nan("")};
  const float single[] = {1e12f, 3.4e38f, std::nanf("")};
  // Every eighth real: the runs of the tables are long and alike (series, pools, basis sets).
  for (std::size_t f = 0; f < reals.size(); f += 4 * 8)
    for (double v : wide)
      tryFile(good, put(good, reals, f, &v, 8), "real at byte " + std::to_string(reals[f]) + " set to " +
                                        std::to_string(v));
  // 4-byte items: integers, logicals and single-precision reals alike.
  for (std::size_t f = 0; f < ints.size(); f += 2)
    for (float v : single)
      tryFile(good, put(good, ints, f, &v, 4), "4-byte item at byte " + std::to_string(ints[f]) +
                                       " set to " + std::to_string(v));
  EXPECT_GT(refused, 2000);
  EXPECT_GT(taken, 500);
}

// The manual well-area's side series, end records and strength follow from its well and
// corners and are made again when the file is read, so a stray one changes no head; the VARELs'
// contour sums the heads add as read are refused beyond the bound of solved values, and the heads
// stay.
TEST_F(SolTablesTest, WellAreaTablesAreRemadeAndVarelSumsBounded) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  core::wmStoreWellForTest(-245.0, -290.0, 200.0f, core::PLWINDIST(0.001f));
  runMain(kSolve);
  ASSERT_EQ(console().find("NOT SOLVED"), std::string::npos) << console();
  ASSERT_EQ(core::WMDATA.NWM, 1);
  ASSERT_TRUE(core::isTrue(core::MLSET.APPROX));
  ASSERT_GT(core::MLAPPR.lenF, 0);
  save("good.sol");
  const std::vector<double> before = heads();
  for (double h : before) ASSERT_TRUE(std::isfinite(h));

  core::WmData& w = core::WMDATA;
  core::MlApprData& a = core::MLAPPR;
  const double huge = 3.4e38;
  struct Case {
    const char* what;
    bool refused;
    std::function<void()> stray;
  };
  const Case cases[] = {
      {"a far-field coefficient of a side", false, [&] { w.QFAR[1][1][0] = {0.0, huge}; }},
      {"the first end record of a side", false, [&] { w.ENDA[1][1][0] = huge; }},
      {"the last end record of a side", false, [&] { w.ENDB[1][2][0] = {huge, -huge}; }},
      {"a near-field coefficient", false, [&] { w.ALFA1[1][2][3] = 1e12; }},
      {"a continuity constant", false, [&] { w.JCONT[1][2] = 1e12; }},
      {"the strength", false, [&] { w.STRENGTH[1] *= 1e6; }},
      {"a contour's series", true, [&] { a.contA[1] = huge; }},
      {"a contour's far-field sum", true, [&] { a.contF[a.lenF] = {0.0, -1e31}; }},
      {"a contour's point-sink coefficient", true, [&] { a.SINKCOEF[1] = huge; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::WmData keptW = w;
    const auto keptA = std::make_unique<core::MlApprData>(a);
    c.stray();
    save("bad.sol");
    w = keptW;
    a = *keptA;
    host().clearOutput();
    EXPECT_EQ(read("bad.sol"), !c.refused) << console();
    if (c.refused) {
      EXPECT_NE(console().find("VAREL: SOLVED SERIES"), std::string::npos) << console();
    }
    EXPECT_EQ(heads(), before);
  }
  ASSERT_TRUE(read("good.sol"));
  EXPECT_EQ(heads(), before);
}

namespace {

// A head string of a curved and a straight element, a leaky string of two tip elements; solved.
const std::vector<std::string> kStrings = {
    "AQUI", "PERM 10", "THIC 20", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "30 30 20 0.5", "RETU",
    "STRI", "INPU OPEN", "CU", "-100 0", "-95 3", "-90 0", "CU", "-85 0", "-80 0", "RETURN",
    "OPEN", "INPU S", "TIP", "-200 -200", "-190 -200", "TIP", "-180 -200", "RETURN", "RETU",
    "CURE", "STRI OPEN", "HEAD", "element 1 3 1.5", "boundary condition", "-99 0 12 1",
    "-81 0 12 1", "return", "STRI S", "LEAKY", "BOUNDARY CONDITION", "1 20 1.5 0.5 0.3",
    "RETURN", "RETU", "SOLV"};

}  // namespace

// The strings' element tables that geometry makes are made again when the file is read: one
// that strays from its element's geometry refuses the file, naming the element, and the heads
// stay; total blocks are made again from the solved values, so a stray one changes no head.
TEST_F(SolTablesTest, StringTablesAreThoseOfTheirGeometry) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kStrings);
  ASSERT_TRUE(host().errors.empty()) << console();
  const int curved = core::CUGETFIRSTELT(1), straight = curved + 1;
  int tip = 0;
  for (int n = 1; n <= core::CUGETNSTR(); ++n)
    for (int e = core::CUGETFIRSTELT(n); e < core::CUGETFIRSTELT(n) + core::CUGETNELT(n); ++e)
      if (core::isTrue(core::LFCUTIP(e))) tip = e;
  ASSERT_EQ(core::CUGETNSTR(), 2);
  ASSERT_FALSE(core::isTrue(core::LFCUSTRAIGHT(curved)));
  ASSERT_TRUE(core::isTrue(core::LFCUSTRAIGHT(straight)));
  ASSERT_NE(tip, 0);
  save("good.sol");
  const std::vector<double> before = heads();
  for (double h : before) ASSERT_TRUE(std::isfinite(h));

  using core::cdouble;
  // Each case strays one value and answers a function that puts it back.
  struct Case {
    const char* what;
    const char* refusal;  // nullptr: the read is taken
    std::function<std::function<void()>()> stray;
  };
  const auto real = [](double (*get)(int), core::LOGICAL (*put)(int, double), int i, double v) {
    const double kept = get(i);
    put(i, v);
    return std::function<void()>([=] { put(i, kept); });
  };
  const auto complex = [](int i, cdouble v) {
    const cdouble kept = core::CUGETCOMPLEX(i);
    core::CUPUTCOMPLEX(i, v);
    return std::function<void()>([=] { core::CUPUTCOMPLEX(i, kept); });
  };
  const char* kGeometry = "DO NOT MATCH ITS GEOMETRY";
  const Case cases[] = {
      {"far basis term of a straight element", kGeometry,
       [&] {
         const cdouble kept = core::CUGETBFC2(1, 1, straight);
         core::CUPUTBFC2(1, 1, straight, 1e20);
         return std::function<void()>([=] { core::CUPUTBFC2(1, 1, straight, kept); });
       }},
      {"real basis term of a curved element", kGeometry,
       [&] {
         const double kept = core::CUGETBGR(3, 2, curved);
         core::CUPUTBGR(3, 2, curved, kept * (1 + 1e-6));
         return std::function<void()>([=] { core::CUPUTBGR(3, 2, curved, kept); });
       }},
      {"curvature", kGeometry,
       [&] {
         const cdouble kept = core::CUGETBIGG(curved);
         core::CUPUTBIGG(curved, kept + cdouble(0, 1e-3));
         return std::function<void()>([=] { core::CUPUTBIGG(curved, kept); });
       }},
      {"chord length", kGeometry,
       [&] { return real(core::CUGETSTRAIGHTLEN, core::CUPUTSTRAIGHTLEN, straight, 6.0); }},
      {"slope of the tip element", kGeometry,
       [&] { return real(core::CUGETSLOPE, core::CUPUTSLOPE, tip, 0.5); }},
      {"order near block of the tip element", kGeometry,
       [&] {
         const int i = core::CUGETONEARPTR(1, tip) + 2;
         return real(core::CUGETREAL, core::CUPUTREAL, i, core::CUGETREAL(i) + 1.0);
       }},
      {"order expansion block of the curved element", kGeometry,
       [&] { return complex(core::CUGETOFEXPPTR(2, curved) + 5, 1e99); }},
      {"order block count", "I/O OF CURVILINEAR ELEMENTS IS ABORTED",
       [&] {
         const int kept = core::CUGETONEARCNT(1, curved);
         core::CUPUTONEARCNT(1, curved, kept - 1);
         return std::function<void()>([=] { core::CUPUTONEARCNT(1, curved, kept); });
       }},
      {"total near block", nullptr,
       [&] {
         const int i = core::CUGETNEARPTR(curved);
         return real(core::CUGETREAL, core::CUPUTREAL, i, 1e99);
       }},
      {"total expansion block", nullptr,
       [&] { return complex(core::CUGETFEXPPTR(straight) + 3, 1e99); }},
      {"tip element's total expansion block", nullptr,
       [&] {
         const int i = core::CUGETFEXPPTR(tip);
         return real(core::CUGETREAL, core::CUPUTREAL, i, -1e99);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::function<void()> back = c.stray();
    save("bad.sol");
    back();
    host().clearOutput();
    EXPECT_EQ(read("bad.sol"), c.refusal == nullptr) << console();
    if (c.refusal != nullptr) {
      EXPECT_NE(console().find(c.refusal), std::string::npos) << console();
    }
    EXPECT_EQ(heads(), before);
  }
  ASSERT_TRUE(read("good.sol"));
  EXPECT_EQ(heads(), before);
}

// Every real of the strings' section set to 1e99: the read is refused or the heads are finite.
TEST_F(SolTablesTest, StringRealsLargeAreRefusedOrGiveFiniteHeads) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kStrings);
  ASSERT_TRUE(host().errors.empty()) << console();
  std::vector<std::int64_t> reals;
  core::traceRealsForTest(&reals);
  save("good.sol");
  core::traceRealsForTest(nullptr);
  const std::string good = readFile("good.sol");
  // The strings' section opens the tail of the file.
  std::size_t tail = 0;
  const auto sections = tailSections();
  for (const auto& s : sections) tail += s.second;
  const std::size_t first = reals.size() / 4 - tail, count = sections.front().second;
  ASSERT_GT(count, 200u);

  const double v = 1e99;
  for (std::size_t k = first; k < first + count; ++k)
    tryFile(good, put(good, reals, 4 * k, &v, 8), "real " + std::to_string(k - first));
  EXPECT_GT(refused, 50);
  EXPECT_GT(taken, 25);
}

namespace {

// Wells, line-sinks and an area element under a grid of 3 by 2 boxes; solved with the boxes on.
const std::vector<std::string> kBoxes = {
    "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "37 23 50 0.2", "-120 40 30 0.1", "RETU",
    "LINE", "HEAD", "-50 -50 -40 -60 18", "GIVE", "60 -30 80 -20 0.5", "RETU",
    "AREL", "GIVE", "20 -80 40 -80 40 -60 20 -60 0.001", "RETU",
    "SOLV", "SUPE", "BWIN -150 -100 150 100", "XBOX 3", "RETU", "SOLV"};

const core::cdouble kBoxPoints[] = {{37, 23.5}, {-120, 41}, {0, 0}, {-45, -50}, {30, -70},
                                    {140, 90},  {400, -300}};

}  // namespace

// The superblock grid a file holds must be the one its corner, side and counts of boxes make, or
// the file is refused and the heads stay; the series are made again from the solved strengths,
// so a stray coefficient changes no head.
TEST_F(SolTablesTest, SuperblockTablesAreThoseOfTheirModel) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kBoxes);
  ASSERT_TRUE(host().errors.empty()) << console();
  ASSERT_TRUE(core::isTrue(core::LFSBON()));
  ASSERT_EQ(core::SBCOM.NBOX, 6);
  const auto boxHeads = [] {
    std::vector<double> h;
    for (const core::cdouble& z : kBoxPoints) h.push_back(core::SPHEADD(1, z));
    return h;
  };
  save("good.sol");
  const std::vector<double> before = boxHeads();
  for (double h : before) ASSERT_TRUE(std::isfinite(h));

  struct Case {
    const char* what;
    bool refused;
    std::function<void()> stray;
  };
  core::SbCom& s = core::SBCOM;
  // Ten times the difference another build's rounding may leave (a millionth of the window's
  // largest coordinate, 150): a grid only that far off is still another grid.
  const float off = 1e-5f * 150.0f;
  const Case cases[] = {
      {"a box centre", true, [&] { s.SBCENTRE[2] += core::cfloat(25.0f, 0.0f); }},
      {"a box centre a little off", true, [&] { s.SBCENTRE[4] += core::cfloat(0.0f, off); }},
      {"a row centre a little off", true, [&] { s.SBYC[2] -= off; }},
      {"the near radius a little off", true, [&] { s.SBRNEAR += off; }},
      {"the window centre", true, [&] { s.SBCENTRE[7] = core::cfloat(3.4e38f, 0.0f); }},
      {"a column centre", true, [&] { s.SBXC[1] = 1e12f; }},
      {"the window's lower-left corner", true, [&] { s.SBX1 = 3.4e38f; }},
      {"the box side", true, [&] { s.SBSIDE *= 1.5f; }},
      {"the far radius", true, [&] { s.SBRFAR *= 2.0f; }},
      {"a series coefficient", false, [&] { core::SBCOEF[1][1][0] = 1e12; }},
      {"a series coefficient of the last box", false,
       [&] { core::SBCOEF[1][6][3] = core::cdouble(-1e25, 1e25); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::SbCom kept = s;
    core::cdouble coef[core::MAXSBSLOTS + 1][core::MAXSBTERMS];
    std::memcpy(coef, core::SBCOEF[1], sizeof coef);
    c.stray();
    save("bad.sol");
    s = kept;
    std::memcpy(core::SBCOEF[1], coef, sizeof coef);
    host().clearOutput();
    EXPECT_EQ(read("bad.sol"), !c.refused) << console();
    if (c.refused) {
      EXPECT_NE(console().find("SUPERBLOCK BOXES IN THE FILE DO NOT MATCH"), std::string::npos)
          << console();
    }
    EXPECT_EQ(boxHeads(), before);
  }
  ASSERT_TRUE(read("good.sol"));
  EXPECT_EQ(boxHeads(), before);
}

// By hand (--gtest_also_run_disabled_tests): every 4-byte item and every 64-bit real of the
// model of every family above, superblocks on, at 1e12, 3.4e38 and NaN; the items read whose
// heads are not finite are listed with their section.
TEST_F(SolTablesTest, DISABLED_EveryItemOfEveryFamilyAtExtremes) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  core::wmStoreWellForTest(-245.0, -290.0, 200.0f, core::PLWINDIST(0.001f));
  runMain(kSolve);
  ASSERT_TRUE(core::isTrue(core::LFSBON()));
  std::vector<std::int64_t> ints, reals;
  core::traceIntegersForTest(&ints);
  core::traceRealsForTest(&reals);
  save("good.sol");
  core::traceIntegersForTest(nullptr);
  core::traceRealsForTest(nullptr);
  const std::string good = readFile("good.sol");
  // Each family's items, then the plot state's: the file's last sections.
  std::vector<std::string> names;
  std::vector<std::pair<std::size_t, std::size_t>> counts;
  {
    std::vector<std::int64_t> i2, r2;
    core::TempUnit unit(core::FILE_BINARY);
    int status = unit.status();
    core::LINEBUF.FILENAME = "sections.sol";
    core::CRFILENAMEDIR(unit.unit(), core::FILE_BINARY, status, 3);
    core::traceIntegersForTest(&i2);
    core::traceRealsForTest(&r2);
    core::IOBINSTART(core::BIN_WRITE, unit.unit(), status);
    const auto section = [&](const std::string& name, auto write) {
      const std::size_t i0 = i2.size(), r0 = r2.size();
      write();
      names.push_back(name);
      counts.emplace_back((i2.size() - i0) / 2, (r2.size() - r0) / 4);
    };
    for (const core::Family* f : core::kSolutionFileOrder)
      section(f->prefix, [&] { f->iosol(core::BIN_WRITE, unit.unit(), status); });
    section("PLOT", [&] { core::IOPLOTSTATE(core::BIN_WRITE, unit.unit(), status); });
    core::IOBINFINISH(core::BIN_WRITE, unit.unit(), status);
    core::traceIntegersForTest(nullptr);
    core::traceRealsForTest(nullptr);
  }
  const auto sectionOf = [&](std::size_t item, bool real) {
    std::size_t total = (real ? reals.size() / 4 : ints.size() / 2), end = total;
    for (std::size_t k = counts.size(); k-- > 0;) {
      const std::size_t n = real ? counts[k].second : counts[k].first;
      if (item + n >= end) return names[k] + " item " + std::to_string(item - (end - n));
      end -= n;
    }
    return std::string("HEAD item ") + std::to_string(item);
  };
  std::map<std::string, int> failing;
  const auto tryItem = [&](const std::string& bad, const std::string& what) {
    if (bad == good) return;
    writeFile("bad.sol", bad);
    host().clearOutput();
    if (!read("bad.sol")) {
      ++refused;
      return;
    }
    ++taken;
    for (double h : heads())
      if (!std::isfinite(h)) {
        ++failing[what];
        break;
      }
  };
  const double wide[] = {1e12, 3.4e38, std::nan("")};
  const float single[] = {1e12f, 3.4e38f, std::nanf("")};
  for (std::size_t f = 0; f < reals.size(); f += 4)
    for (double v : wide) tryItem(put(good, reals, f, &v, 8), "real " + sectionOf(f / 4, true));
  for (std::size_t f = 0; f < ints.size(); f += 2)
    for (float v : single) tryItem(put(good, ints, f, &v, 4), "4-byte " + sectionOf(f / 2, false));
  std::printf("refused %d, taken %d, not finite %zu items\n", refused, taken, failing.size());
  for (const auto& [what, n] : failing) std::printf("  %s (%d of 3 values)\n", what.c_str(), n);
  EXPECT_TRUE(failing.empty());
}
