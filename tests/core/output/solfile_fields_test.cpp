// Every integer item of a saved solution file set to an extreme value: the read is refused with
// the model as it was, or what the model then does with the value stays sound (under the
// sanitizer build, no access outside a table).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/output/iomodule.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/mainloop.h"
#include "core/output/plotwin.h"
#include "core/shell/testhooks.h"
#include "core/warel/testhooks.h"
#include "support/core_fixture.h"
#include "solfile_fixture.h"

namespace {

// Two layers with every family that has a section of the solution file (measured heads and a
// table point of the aquitards among them), solved with superblocks.
const std::vector<std::string> kModel = {
    "POLY", "INPUT A", "-50 -50", "50 -50", "50 50", "-50 50", "RETU",
    "POLY", "INPUT B", "100 100", "140 100", "140 140", "100 140", "RETU",
    "POLY", "INPUT C", "-300 -300", "300 -300", "300 300", "-300 300", "RETU",
    "AQUI", "LAYE 2", "PERM 5", "THIC 10", "BASE -20", "PORO 0.25", "LAYE 1", "PERM 10",
    "THIC 10", "BASE 0", "POLY A", "PERM 0 0 4", "MHEA", "10 10 12", "-10 -10 13", "RETU",
    "RETU",
    "REFE", "1000 0 20", "RETU", "LAYE 2", "REFE", "1000 0 20", "RETU", "LAYE 1",
    "GIVE", "UNIF 0.5 0", "POND", "0 0 5 0.1", "RETU", "RETU",
    "ATAR", "POLY B", "MRES", "120 105", "5 10", "15 20", "RETU", "RRES", "110 110 100",
    "130 130 200", "RETU",
    "STRI", "INPU S", "TIP", "-200 -200", "-180 -200", "RETURN", "RETU",
    "WELL", "GIVE", "20 10 50 0.1 [w1]", "HEAD", "70 -60 18 0.2", "MULT 2", "-70 -70 30 0.2",
    "RETU",
    "LINE", "GIVE", "-20 -80 20 -70 0.05", "HEAD", "-90 60 -60 90 15", "RETU",
    "DROO", "CRACK", "60 0 80 10 5 0.1 0.3", "RETU", "RETU",
    "DOUB", "ELEM", "-50 -50", "50 -50", "50 -50", "50 50", "RETU", "RETU",
    "AREL", "GIVE", "200 0 210 0 210 10 200 10 0.001", "RETU",
    "WARE", "LAYE 2", "POLY C", "WELL", "-150 150 100", "RESI 100", "BOUN 2", "RETU", "RETU",
    "RETU",
    "WARE", "MANU", "LAMB 100", "BOUN", "-250 0", "-240 0", "RETU", "RETU", "RETU"};
// The manual module refuses Bessel wells (two corners enclose no area): the well is stored past
// it (wmStoreWellForTest) so that the section keeps its fields; then the rest of the model.
const std::vector<std::string> kModelEnd = {
    "LAYE 1",
    "SOLV", "SUPE", "BWIN -300 -300 300 300", "XBOX 4", "SOLV", "RETU"};

// What the model does with what it read: every family's solver members, evaluation, listing
// and writing.
const std::vector<std::string> kUse = {"SOLV", "WIND -300 -300 300 300", "GRID 4", "CHEC", "SUMM",
                                       "RETU", "SAVE", "S", "use.sol"};

class SolFieldsTest : public SolFileTest {};

}  // namespace

TEST_F(SolFieldsTest, EveryIntegerFieldAtAnExtremeIsRefusedOrHarmless) {
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  core::wmStoreWellForTest(-245.0, 10.0, 200.0f, core::PLWINDIST(0.001f));
  runMain(kModelEnd);
  ASSERT_TRUE(host().errors.empty()) << console();
  std::vector<std::int64_t> words;
  core::traceIntegersForTest(&words);
  save("good.sol");
  core::traceIntegersForTest(nullptr);
  const std::string good = readFile("good.sol");
  ASSERT_GT(words.size(), 200u);
  ASSERT_EQ(words.size() % 2, 0u);

  // An integer's two 16-bit words may lie in different records.
  const auto at = [&words](std::size_t f, int byte) {
    return static_cast<std::size_t>(words[f + static_cast<std::size_t>(byte / 2)]) +
           static_cast<std::size_t>(byte % 2);
  };
  const std::int32_t extremes[] = {2147483647, -1, 100000};
  int refused = 0;
  for (std::size_t f = 0; f < words.size(); f += 2) {
    std::uint32_t original = 0;
    for (int k = 0; k < 4; ++k)
      original |= static_cast<std::uint32_t>(static_cast<unsigned char>(good[at(f, k)])) << (8 * k);
    for (std::int32_t v : extremes) {
      if (static_cast<std::uint32_t>(v) == original) continue;
      SCOPED_TRACE("integer " + std::to_string(f / 2) + " at byte " + std::to_string(words[f]) +
                   " set to " + std::to_string(v));
      std::string bad = good;
      for (int k = 0; k < 4; ++k)
        bad[at(f, k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
      writeFile("bad.sol", bad);
      host().clearOutput();
      if (!read("bad.sol")) {
        ++refused;
        save("after.sol");
        ASSERT_EQ(readFile("after.sol"), good) << "the refused read changed the model";
        continue;
      }
      std::filesystem::remove("use.sol");
      runMain(kUse);
      ASSERT_TRUE(read("good.sol"));
    }
  }
  // Counts, sizes and indices are refused; flags, labels and unused places are not.
  EXPECT_GT(refused, 300);
}

TEST_F(SolFieldsTest, AnAquiferListEntryBeyondItsDataIsRefused) {
  // A property list of a layer names data points by number; one beyond the data read (or below
  // 1) would index past the point tables when the model is used, so the read refuses it.
  host().throwOnFatal = true;
  core::INITGRIDSCRATCH();
  runMain(kModel);
  core::wmStoreWellForTest(-245.0, 10.0, 200.0f, core::PLWINDIST(0.001f));
  runMain(kModelEnd);
  ASSERT_TRUE(host().errors.empty()) << console();
  save("good.sol");
  const std::string good = readFile("good.sol");

  // The entry's bytes in the file: those that change when the entry is saved as a marker.
  core::AqData& d = core::AQDATA;
  ASSERT_GE(d.AQKINDCOUNT[1][1], 1);
  std::int32_t& entry = d.AQKINDLIST[1][1][1];
  const std::int32_t kept = entry;
  entry = 0x5A5A5A5A;
  save("marked.sol");
  entry = kept;
  const std::string marked = readFile("marked.sol");
  ASSERT_EQ(marked.size(), good.size());
  std::vector<std::size_t> bytes;
  for (std::size_t i = 0; i < good.size(); ++i)
    if (good[i] != marked[i]) bytes.push_back(i);
  ASSERT_EQ(bytes.size(), 4u);

  for (std::int32_t v : {0, -1, d.NAQDATA + 1, 2147483647}) {
    SCOPED_TRACE("list entry set to " + std::to_string(v));
    std::string bad = good;
    for (int k = 0; k < 4; ++k)
      bad[bytes[static_cast<std::size_t>(k)]] =
          static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
    writeFile("bad.sol", bad);
    host().clearOutput();
    EXPECT_FALSE(read("bad.sol"));
    const std::string said = console() + testing::PrintToString(host().errors);
    EXPECT_NE(said.find("ILLEGAL OR MISSING PARAMETERS IN AQUIFER"), std::string::npos) << said;
    save("after.sol");
    EXPECT_EQ(readFile("after.sol"), good) << "the refused read changed the model";
  }
}

