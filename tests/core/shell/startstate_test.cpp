// The start state of the large tables and the model reset: a table built in zero storage from
// ZeroStorage is the table its type's default constructor builds, and a model reset after a model
// leaves the doublet slots as the reset leaves them at start, whoever wrote them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqmhead.h"
#include "core/aquifer/tablestart.h"
#include "core/elements/doublets.h"
#include "core/elements/tablestart.h"
#include "core/output/iomodule.h"
#include "core/shell/entry.h"
#include "core/shell/modelstate.h"
#include "core/trace/tablestart.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// The bytes of a T built in zeroed storage by the constructor that make runs.
template <class T, class Make>
std::vector<unsigned char> builtInZeros(Make make) {
  void* storage = std::calloc(1, sizeof(T));
  T* t = make(storage);
  const auto* b = static_cast<const unsigned char*>(storage);
  std::vector<unsigned char> bytes(b, b + sizeof(T));
  t->~T();
  std::free(storage);
  return bytes;
}

template <class T>
void expectZeroStorageStart(const char* name) {
  const auto full = builtInZeros<T>([](void* p) { return new (p) T(); });
  const auto zero = builtInZeros<T>([](void* p) { return new (p) T(kZeroStorage); });
  EXPECT_TRUE(full == zero) << name;
}

}  // namespace

TEST(StartState, ZeroStorageTablesStartAsTheirTypes) {
  expectZeroStorageStart<AqData>("AqData");
  expectZeroStorageStart<AqMheadData>("AqMheadData");
  expectZeroStorageStart<LsData>("LsData");
  expectZeroStorageStart<WlData>("WlData");
  expectZeroStorageStart<DrData>("DrData");
  expectZeroStorageStart<GvData>("GvData");
  expectZeroStorageStart<TrData>("TrData");
}

namespace {

// What the doublet family's reset sets: the slots' coefficients, flags and control-point counts,
// the counts and the parameters.
struct DoubletSlots {
  std::vector<unsigned char> arrays;
  std::vector<std::int32_t> ncp;
  std::vector<double> parameters;

  static DoubletSlots now() {
    const DbArrays& a = DBARRAYS;
    const DbData& d = DBDATA;
    DoubletSlots s;
    for (const auto& [p, n] : {std::pair<const void*, std::size_t>{a.DBA, sizeof a.DBA},
                               {a.DBP, sizeof a.DBP}, {a.DBQ, sizeof a.DBQ},
                               {a.DBC, sizeof a.DBC}, {a.DBREADY, sizeof a.DBREADY}}) {
      const auto* b = static_cast<const unsigned char*>(p);
      s.arrays.insert(s.arrays.end(), b, b + n);
    }
    s.ncp.assign(std::begin(d.DBNCP), std::end(d.DBNCP));
    s.ncp.push_back(d.NDB);
    s.ncp.insert(s.ncp.end(), std::begin(d.NDBLAYER), std::end(d.NDBLAYER));
    s.parameters = {d.DBTOL, d.DBFARR, d.DBTOL2, double(d.DBTERMS), double(d.LDBCHANGED)};
    return s;
  }
  bool operator==(const DoubletSlots&) const = default;
};

class ModelResetTest : public CoreTest {
 protected:
  // n doublets of order 3 with strengths, expanded as after a solve.
  void doublets(int n) {
    for (int i = 1; i <= n; ++i) {
      DBPUT(1, {double(i), 0.0}, {double(i), 1.0}, 3, 2);
      for (int k = 1; k <= 3; ++k) DBARRAYS.DBA[i][k] = 0.5 * i + k;
    }
    DBEXPAND();
  }
  void save(const std::string& name) {
    script({"sol", name});
    IO(GRIDVALUES, MAXGRIDSIDE, 41);
    ASSERT_NE(console().find("SOLUTION FILE HAS BEEN WRITTEN"), std::string::npos) << console();
  }
  void read(const std::string& name) {
    script({"s", name});
    IO(GRIDVALUES, MAXGRIDSIDE, 73);
    ASSERT_NE(console().find("SOLUTION FILE HAS BEEN READ"), std::string::npos) << console();
  }
};

}  // namespace

// Doublets stored by the GUI and the generation, and ones a solution file wrote (a long table
// read before a short one leaves its tail behind the short one's count).
TEST_F(ModelResetTest, ResetAfterAModelLeavesTheDoubletSlotsAsAtStart) {
  RESETALL();
  const DoubletSlots start = DoubletSlots::now();
  doublets(10);
  save("short.sol");
  RESETALL();
  EXPECT_TRUE(DoubletSlots::now() == start) << "stored";
  doublets(2000);
  DBADDAUTO({-1.0, 0.0}, {-1.0, 1.0}, 1, 4, 2, 8);
  save("long.sol");
  RESETALL();
  EXPECT_TRUE(DoubletSlots::now() == start) << "stored and generated";
  read("long.sol");
  ASSERT_EQ(DBGETNUMBER(), 2001);
  read("short.sol");
  ASSERT_EQ(DBGETNUMBER(), 10);
  RESETALL();
  EXPECT_TRUE(DoubletSlots::now() == start) << "read";
}
