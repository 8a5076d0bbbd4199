// A refused solution-file read leaves the model as it was, whichever item of the file made the
// read fail: a file saved from a model with the newer families (curvilinear, area,
// variable-strength and well-area elements, density points) is corrupted and read into a changed
// model, whose heads and saved file must stay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/elements/superposition.h"
#include "core/output/iomodule.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/mainloop.h"
#include "core/shell/testhooks.h"
#include "support/core_fixture.h"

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

const core::cdouble kPoints[] = {{50, 50}, {130, -70}, {-150, 140}, {205, 5}, {-90, 3}, {0, -200}};

class SolRefusedTest : public CoreTest {
 protected:
  void main(const std::vector<std::string>& lines) {
    host().script.assign(lines.begin(), lines.end());
    try {
      core::MAIN();
    } catch (const host::EndOfInput&) {
    }
    host().script.clear();
  }
  void save(const std::string& name) {
    std::filesystem::remove(name);
    script({"s", name});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, 41);
    host().script.clear();
  }
  bool read(const std::string& name) {
    const std::size_t mark = console().size();
    script({"s", name, "r"});
    core::IO(core::GRIDVALUES, core::MAXGRIDSIDE, 73);
    host().script.clear();
    return console().find("SOLUTION FILE HAS BEEN READ", mark) != std::string::npos;
  }
  static std::vector<double> heads() {
    std::vector<double> h;
    for (int layer = 1; layer <= 2; ++layer)
      for (const core::cdouble& z : kPoints) h.push_back(core::SPHEADD(layer, z));
    return h;
  }
};

}  // namespace

TEST_F(SolRefusedTest, EveryRefusedReadKeepsTheModel) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  main(kModel);
  ASSERT_TRUE(host().errors.empty()) << console();
  std::vector<std::int64_t> words;
  core::traceIntegersForTest(&words);
  save("a.sol");
  core::traceIntegersForTest(nullptr);
  const std::string fileA = readFile("a.sol");
  ASSERT_EQ(words.size() % 2, 0u);
  const std::vector<double> headsA = heads();
  main(kChange);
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
