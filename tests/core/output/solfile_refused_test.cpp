// A refused solution-file read leaves the model as it was, whichever item of the file made the
// read fail: a file saved from a model with the newer families (curvilinear, area,
// variable-strength and well-area elements, density points) is corrupted and read into a changed
// model, whose heads and saved file must stay. A second model sweeps the sections of the
// curvilinear strings, the variable-strength elements and the density points, reals included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/curel/cubridge.h"
#include "core/curel/cudata.h"
#include "core/elements/families.h"
#include "core/elements/superposition.h"
#include "core/output/gridfile.h"
#include "core/output/iomodule.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/files.h"
#include "core/shell/linebuf.h"
#include "core/shell/mainloop.h"
#include "core/shell/testhooks.h"
#include "support/core_fixture.h"
#include "solfile_fixture.h"

namespace {

// Two layers; a well, an area element, three given variable-strength elements (approximate
// mode), a well-area element in layer 2 and a head-specified curvilinear string, solved.
const std::vector<std::string> kModel = {
    "POLY", "INPUT A", "-50 -50", "50 -50", "50 50", "-50 50", "RETU",
    "POLY", "INPUT C", "-300 -300", "300 -300", "300 300", "-300 300", "RETU",
    "POLY", "INPUT /V", "100 -100", "160 -100", "160 -40", "100 -40", "RETU",
    "AQUI", "LAYE 2", "PERM 5", "THIC 10", "BASE -20", "PORO 0.25", "LAYE 1", "PERM 10",
    "THIC 10", "BASE 0", "RETU",
    "REFE", "1000 0 20", "RETU", "LAYE 2", "REFE", "1000 0 20", "RETU", "LAYE 1",
    "WELL", "GIVE", "20 10 50 0.1", "RETU",
    "AREL", "GIVE", "200 0 210 0 210 10 200 10 0.001", "RETU",
    "VARE", "APPR", "POLY /V", "GIVE", "110 -90 0.001", "150 -90 0.002", "130 -50 0.003",
    "RETU",
    "WARE", "LAYE 2", "POLY C", "WELL", "-150 150 100", "RESI 100", "BOUN 2", "RETU", "RETU",
    "RETU", "LAYE 1",
    "STRI", "INPU OPEN", "CU", "-100 0", "-95 0", "-90 0", "CU", "-85 0", "-80 0", "RETURN",
    "RETU",
    "CURE", "STRI OPEN", "HEAD", "element 1 3 1.5", "boundary condition", "-99 0 12 1",
    "-81 0 12 1", "return", "RETU",
    "VDEN", "LAYE 1", "INPU", "0 0 5 1025", "30 0 5 1030", "RETU",
    "SOLV"};

// The model the file is read into: another well and another density point.
const std::vector<std::string> kChange = {"WELL", "GIVE", "30 30 80 0.1", "RETU",
                                          "VDEN", "INPU", "60 60 5 1010", "RETU", "SOLV"};

// Variable-strength resistance elements (approximate mode), whose strengths come from the solve;
// a head string and a resistance string; density points; solved.
const std::vector<std::string> kNewer = {
    "POLY", "INPUT /V", "100 -100", "160 -100", "160 -40", "100 -40", "RETU",
    "AQUI", "PERM 10", "THIC 10", "BASE 0", "RETU", "REFE", "1000 0 20", "RETU",
    "WELL", "GIVE", "20 10 50 0.1", "RETU",
    "VARE", "APPR", "POLY /V", "RESI", "110 -90 100 21", "150 -90 100 21", "130 -50 100 21",
    "RETU",
    "STRI", "INPU OPEN", "CU", "-100 0", "-95 0", "-90 0", "CU", "-85 0", "-80 0", "RETURN",
    "INPU OPEN2", "CU", "-100 -100", "-95 -100", "-90 -100", "CU", "-85 -100", "-80 -100",
    "RETURN", "RETU",
    "CURE", "STRI OPEN", "HEAD", "element 1 3 1.5", "boundary condition", "-99 0 12 1",
    "-81 0 12 1", "return", "STRI OPEN2", "RESI", "element 1 3 1.5", "boundary condition",
    "-99 -100 10 19 1", "-81 -100 10 19 1", "return", "RETU",
    "VDEN", "LAYE 1", "INPU", "0 0 5 1025", "30 0 5 1030", "RETU",
    "SOLV"};
const std::vector<std::string> kNewerChange = {"WELL", "GIVE", "30 30 80 0.1", "RETU", "SOLV"};

const core::cdouble kPoints[] = {{50, 50}, {130, -70}, {-150, 140}, {205, 5}, {-90, 3}, {0, -200}};

class SolRefusedTest : public SolFileTest {
 protected:
  static std::vector<double> heads() { return SolFileTest::heads(kPoints); }
};

}  // namespace

TEST_F(SolRefusedTest, EveryRefusedReadKeepsTheModel) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  ASSERT_TRUE(host().errors.empty()) << console();
  std::vector<std::int64_t> words;
  core::traceIntegersForTest(&words);
  save("a.sol");
  core::traceIntegersForTest(nullptr);
  const std::string fileA = readFile("a.sol");
  ASSERT_EQ(words.size() % 2, 0u);
  const std::vector<double> headsA = heads();
  runMain(kChange);
  ASSERT_TRUE(host().errors.empty()) << console();
  save("b.sol");
  const std::string fileB = readFile("b.sol");
  const std::vector<double> before = heads();
  ASSERT_NE(before, headsA);
  for (double h : before) ASSERT_TRUE(std::isfinite(h));

  const auto at = [&words](std::size_t f, int byte) {
    return static_cast<std::size_t>(words[f + static_cast<std::size_t>(byte / 2)]) +
           static_cast<std::size_t>(byte % 2);
  };
  int refused = 0;
  for (std::size_t f = 0; f < words.size(); f += 2) {
    for (std::int32_t v : {-1}) {
      SCOPED_TRACE("integer " + std::to_string(f / 2) + " set to " + std::to_string(v));
      std::string bad = fileA;
      for (int k = 0; k < 4; ++k)
        bad[at(f, k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
      if (bad == fileA) continue;
      writeFile("bad.sol", bad);
      host().clearOutput();
      if (read("bad.sol")) {
        ASSERT_TRUE(read("b.sol"));
        continue;
      }
      ++refused;
      const std::vector<double> after = heads();
      for (std::size_t k = 0; k < before.size(); ++k)
        ASSERT_EQ(after[k], before[k]) << "head " << k << " changed by the refused read\n"
                                       << console();
      save("after.sol");
      ASSERT_EQ(readFile("after.sol"), fileB) << "the refused read changed the model";
    }
  }
  EXPECT_GT(refused, 50);
}

// Items of the newer families' sections, integers set to -1 and reals to a NaN and an
// infinity: a file with such a real is refused, and every refused read keeps the heads (so the
// strengths of the variable-strength elements that the solve gave) and the saved model. Each
// section's items are taken where the item type changes and at a stride (about 24 a section),
// so that every run of values is hit and the sweep stays short.
TEST_F(SolRefusedTest, NewerSectionsRefusedKeepTheModel) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kNewer);
  ASSERT_TRUE(host().errors.empty()) << console();
  std::vector<std::int64_t> ints, reals;
  core::traceIntegersForTest(&ints);
  core::traceRealsForTest(&reals);
  save("a.sol");
  core::traceIntegersForTest(nullptr);
  core::traceRealsForTest(nullptr);
  const std::string fileA = readFile("a.sol");

  // The chosen items, in file order: the index of the first word offset and the item's kind.
  struct Item {
    std::int64_t offset;
    std::size_t first;
    bool real;
  };
  std::vector<Item> chosen;
  {
    const auto counts = tailSections();
    std::size_t ni = ints.size() / 2, nr = reals.size() / 4;
    std::vector<std::vector<Item>> sections;
    for (auto c = counts.rbegin(); c != counts.rend(); ++c) {
      ASSERT_LE(c->first, ni);
      ASSERT_LE(c->second, nr);
      std::vector<Item> items;
      for (std::size_t k = ni - c->first; k < ni; ++k) items.push_back({ints[2 * k], 2 * k, false});
      for (std::size_t k = nr - c->second; k < nr; ++k) items.push_back({reals[4 * k], 4 * k, true});
      ni -= c->first;
      nr -= c->second;
      std::sort(items.begin(), items.end(),
                [](const Item& a, const Item& b) { return a.offset < b.offset; });
      const std::size_t stride = std::max<std::size_t>(1, items.size() / 16);
      for (std::size_t k = 0; k < items.size(); ++k)
        if (k % stride == 0 || items[k].real != items[k - 1].real || k + 1 == items.size())
          chosen.push_back(items[k]);
    }
  }
  ASSERT_GT(chosen.size(), 40u);
  ASSERT_LT(chosen.size(), 400u);

  runMain(kNewerChange);
  ASSERT_TRUE(host().errors.empty()) << console();
  save("b.sol");
  const std::string fileB = readFile("b.sol");
  const std::vector<double> before = heads();
  for (double h : before) ASSERT_TRUE(std::isfinite(h));

  const std::uint64_t nan = 0x7ff8000000000000u, inf = 0x7ff0000000000000u;
  int refused = 0;
  for (const Item& item : chosen) {
    const std::vector<std::int64_t>& words = item.real ? reals : ints;
    const std::size_t bytes = item.real ? 8 : 4;
    for (std::uint64_t v : item.real ? std::vector<std::uint64_t>{nan, inf}
                                     : std::vector<std::uint64_t>{0xffffffffu}) {
      SCOPED_TRACE("item at " + std::to_string(item.offset) + " set to " + std::to_string(v));
      std::string bad = fileA;
      for (std::size_t k = 0; k < bytes; ++k)
        bad[static_cast<std::size_t>(words[item.first + k / 2]) + k % 2] =
            static_cast<char>((v >> (8 * k)) & 0xFF);
      if (bad == fileA) continue;
      writeFile("bad.sol", bad);
      host().clearOutput();
      if (read("bad.sol")) {
        ASSERT_FALSE(item.real) << "a file with a real that is not finite was read";
        ASSERT_TRUE(read("b.sol"));
        continue;
      }
      ++refused;
      const std::vector<double> after = heads();
      for (std::size_t k = 0; k < before.size(); ++k)
        ASSERT_EQ(after[k], before[k]) << "head " << k << " changed by the refused read\n"
                                       << console();
      save("after.sol");
      ASSERT_EQ(readFile("after.sol"), fileB) << "the refused read changed the model";
    }
  }
  EXPECT_GT(refused, 40);
}

// A file may not bring in what typed input refuses for a string's rows: a resistance string's
// width of zero or below, at a control point or a data point. The read is refused and the heads
// stay; the solve that follows is not refused.
TEST_F(SolRefusedTest, StringWidthsThatInputRefusesAreRefused) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kNewer);
  ASSERT_TRUE(host().errors.empty()) << console();
  ASSERT_EQ(core::CUGETSTRTYPE(2), 9);  // the resistance string
  struct Case {
    const char* what;
    double (*get)(int);
    core::LOGICAL (*put)(int, double);
    int index;
    double value;
  };
  const Case cases[] = {
      {"control point width 0", core::CUGETCPWIDTH, core::CUPUTCPWIDTH, core::CUGETFIRSTCP(2), 0.0},
      {"last control point width -1", core::CUGETCPWIDTH, core::CUPUTCPWIDTH,
       core::CUGETFIRSTCP(2) + core::CUGETNCP(2) - 1, -1.0},
      {"data point width 0", core::CUGETBCWIDTH, core::CUPUTBCWIDTH, core::CUGETFIRSTBC(2), 0.0},
  };
  save("good.sol");
  const std::string good = readFile("good.sol");
  const std::vector<double> before = heads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double kept = c.get(c.index);
    ASSERT_GT(kept, 0.0);
    c.put(c.index, c.value);
    save("bad.sol");
    c.put(c.index, kept);
    host().clearOutput();
    EXPECT_FALSE(read("bad.sol"));
    EXPECT_NE(console().find("I/O OF CURVILINEAR ELEMENTS IS ABORTED"), std::string::npos);
    EXPECT_EQ(heads(), before);
    save("after.sol");
    EXPECT_EQ(readFile("after.sol"), good);
  }
  runMain({"SOLV"});
  EXPECT_EQ(console().find("WIDTH, RESISTANCE OR TRANSMISSIVITY"), std::string::npos);
}
