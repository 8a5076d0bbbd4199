/*
 * Checks the growing arrays behind the ECUPUT and ECUGET functions, which take no storage argument
 * and work on the global TheCUStorage. The fixture therefore creates that object before each test
 * and deletes it afterwards, so no value passes from one test to the next. The tests write through
 * the functions or the callback table, read back the same way, and look into the members for
 * counts and capacities.
 */
#include "gui/storage/custorage.h"

#include <gtest/gtest.h>

namespace {

using aem::cdouble;

class CUStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { aem::TheCUStorage = new aem::CUStorage_c(10); }
  void TearDown() override {
    delete aem::TheCUStorage;
    aem::TheCUStorage = nullptr;
  }
  aem::CUStorage_c& st() { return *aem::TheCUStorage; }
};

TEST_F(CUStorageTest, FreshValuesReadZeroAndReadsExtend) {
  const int indices[] = {1, 7, 25, 1000};
  for (int i : indices) {
    EXPECT_EQ(aem::ECUGETSTRAIGHTLEN(i), 0.0);
    EXPECT_EQ(aem::ECUGETNODEZ(i), cdouble{});
    EXPECT_EQ(aem::ECUGETBFC2(30, 2, i), cdouble{});
    EXPECT_EQ(aem::ECUGETCHEB(12, i), 0.0);
    EXPECT_EQ(aem::ECUGETCPRES(i, 1), 0.0);
  }
  // Reading is enough to extend: index 33 needs 34 slots, and the capacity goes up in tens to 40.
  // The put at index 25 likewise gives 26 slots and a capacity of 30.
  EXPECT_EQ(aem::ECUGETCPQ(33), 0.0);
  EXPECT_EQ(st().cpQ.Count(), 34);
  EXPECT_EQ(st().cpQ.Capacity(), 40);
  EXPECT_EQ(aem::ECUPUTSLOPE(25, 0.5), 1);
  EXPECT_EQ(st().slope.Capacity(), 30);
  EXPECT_EQ(st().slope.Count(), 26);
}

TEST_F(CUStorageTest, SelectorPicksTheFirstMemberForOneOnly) {
  EXPECT_EQ(aem::ECUPUTBFR(3, 1, 7, 2.5), 1);
  EXPECT_EQ(aem::ECUGETBFR(3, 1, 7), 2.5);
  EXPECT_EQ(aem::ECUGETBFR(3, 2, 7), 0.0);
  EXPECT_EQ(aem::ECUGETBFR(2, 1, 7), 0.0);
  EXPECT_EQ(aem::ECUGETBFR(3, 1, 6), 0.0);

  struct Case {
    int put, get;  // selectors
  };
  // Selector 1 means the first member and anything else the second, so a value put with 2 is read
  // with 5. The selector stands first for STRENGTH, in the middle for BGC1 and last for BCRES.
  const Case same[] = {{2, 5}, {5, 2}, {0, 2}, {-1, 3}};
  for (const Case& c : same) {
    EXPECT_EQ(aem::ECUPUTSTRENGTH(c.put, 4, c.put * 10.0), 1);
    EXPECT_EQ(aem::ECUGETSTRENGTH(c.get, 4), c.put * 10.0) << c.put << " " << c.get;
    EXPECT_EQ(aem::ECUGETSTRENGTH(1, 4), 0.0);
    EXPECT_EQ(aem::ECUPUTBGC1(2, c.put, 9, cdouble(c.put, 1)), 1);
    EXPECT_EQ(aem::ECUGETBGC1(2, c.get, 9), cdouble(c.put, 1));
    EXPECT_EQ(aem::ECUPUTBCRES(3, c.put, c.put + 0.5), 1);
    EXPECT_EQ(aem::ECUGETBCRES(3, c.get), c.put + 0.5);
  }
  EXPECT_EQ(aem::ECUGETBGC1(2, 1, 9), cdouble{});
  EXPECT_EQ(aem::ECUGETBCRES(3, 1), 0.0);
}

// A pool written slot by slot (a closed string of 260 elements at DOF 12) grows by half its
// capacity once past 4096 slots: a few dozen copies of the block, where steps of ten slots made
// one every ten slots and the entry took time growing with the square of the segments.
TEST_F(CUStorageTest, APoolFilledSlotBySlotIsCopiedFewTimes) {
  int growths = 0, capacity = st().complexPool.Capacity();
  const int n = 200000;
  for (int p = 1; p <= n; ++p) {
    ASSERT_EQ(aem::ECUPUTCOMPLEX(p, cdouble(p, -p)), 1);
    if (st().complexPool.Capacity() != capacity) {
      ++growths;
      capacity = st().complexPool.Capacity();
    }
  }
  // Steps of ten up to 4096 make about 410 growths, and growing by half from there to 200000 about
  // 10 more. The limit of 449 leaves some room, while steps of ten throughout would need about
  // 20000.
  EXPECT_LT(growths, 4096 / 10 + 40);
  EXPECT_LE(capacity, n + n / 2 + 10);
  for (const int p : {1, 4096, 4097, n})
    EXPECT_EQ(aem::ECUGETCOMPLEX(p), cdouble(p, -p)) << p;
  EXPECT_EQ(aem::ECUGETCOMPLEX(n + 1), cdouble{});
}

TEST_F(CUStorageTest, NestedMembersGrowByTen) {
  EXPECT_EQ(aem::ECUPUTCHEB(12, 31, 4.0), 1);
  // Index 12 makes 13 outer members in a capacity of 20. Only member 12 gets slots, 40 of them for
  // index 31; member 11 exists but stays empty.
  EXPECT_EQ(st().cheb.Count(), 13);
  EXPECT_EQ(st().cheb.Capacity(), 20);
  EXPECT_EQ(st().cheb[12].Capacity(), 40);
  EXPECT_EQ(st().cheb[12].Increment(), 10);
  EXPECT_EQ(st().cheb[11].Count(), 0);
  EXPECT_EQ(aem::ECUGETCHEB(12, 31), 4.0);
}

TEST_F(CUStorageTest, TableReachesEveryField) {
  // Each callback of the table stores into and reads from its own member.
  const core::CUStorageCallbacks cb = aem::cuStorageCallbacks();
  // Each field gets the next whole number, so r ends one above the number of fields.
  double r = 1.0;
#define CU_CHECK_I(stem, type)                                               \
  EXPECT_EQ(cb.ECUPUT##stem(5, type(r)), 1) << #stem;                        \
  EXPECT_EQ(cb.ECUGET##stem(5), type(r)) << #stem;                           \
  r += 1.0;
#define CU_CHECK_2(stem, type)                                               \
  EXPECT_EQ(cb.ECUPUT##stem(2, 5, type(r)), 1) << #stem;                     \
  EXPECT_EQ(cb.ECUGET##stem(2, 5), type(r)) << #stem;                        \
  r += 1.0;
#define CU_CHECK_TSI(stem, type)                                             \
  EXPECT_EQ(cb.ECUPUT##stem(2, 1, 5, type(r)), 1) << #stem;                  \
  EXPECT_EQ(cb.ECUGET##stem(2, 1, 5), type(r)) << #stem;                     \
  r += 1.0;
#define CU_CHECK_KI CU_CHECK_2
#define CU_CHECK_SI CU_CHECK_2
#define CU_CHECK_IS CU_CHECK_2
#define CU_CHECK(stem, shape, type) CU_CHECK_##shape(stem, type)
  CU_STORAGE_FIELDS(CU_CHECK)
#undef CU_CHECK
  // 37 distinct values: no two fields share a member.
  double seen = 0.0;
#define CU_SUM_I(stem, type) seen += std::real(cdouble(cb.ECUGET##stem(5)));
#define CU_SUM_2(stem, type) seen += std::real(cdouble(cb.ECUGET##stem(2, 5)));
#define CU_SUM_TSI(stem, type) seen += std::real(cdouble(cb.ECUGET##stem(2, 1, 5)));
#define CU_SUM_KI CU_SUM_2
#define CU_SUM_SI CU_SUM_2
#define CU_SUM_IS CU_SUM_2
#define CU_SUM(stem, shape, type) CU_SUM_##shape(stem, type)
  CU_STORAGE_FIELDS(CU_SUM)
#undef CU_SUM
  EXPECT_EQ(r, 38.0);
  // 1 to 37 add up to 703. The sums are read after all writes, so if two fields shared a member,
  // the earlier one would return the later, larger number and the total would be higher.
  EXPECT_EQ(seen, 37.0 * 38.0 / 2.0);
}

}  // namespace
