#include "gui/storage/infarray.h"
#include "gui/storage/testhooks.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_fatal;  // texts handed to the fatal stop, which returns here

class InfArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fatal.clear();
    aem::setInfArrayFatalStop([](const char* text, int length) { g_fatal.emplace_back(text, length); });
  }
  void TearDown() override { aem::setInfArrayFatalStop(nullptr); }
};

// Every slot of the block: those in use and the spare ones beyond the count.
template <class T>
std::vector<T> block(const aem::InfArray<T>& a) {
  std::vector<T> v;
  for (int j = 0; j < a.Capacity(); ++j) v.push_back(a.Slot(j));
  return v;
}

TEST_F(InfArrayTest, GrowsInStepsAndFillsWithTheDefault) {
  aem::InfArray<double> a(10, -1.0);
  a[25] = 7.0;
  EXPECT_EQ(a.Capacity(), 30);
  EXPECT_EQ(a.Count(), 26);
  EXPECT_EQ(a.Error(), 0);
  std::vector<double> expected(30, -1.0);
  expected[25] = 7.0;
  EXPECT_EQ(block(a), expected);

  // Reading below the count changes nothing; reading beyond it extends the count only.
  EXPECT_EQ(a[3], -1.0);
  EXPECT_EQ(a.Count(), 26);
  EXPECT_EQ(a[28], -1.0);
  EXPECT_EQ(a.Count(), 29);
  EXPECT_EQ(a.Capacity(), 30);

  // A negative index is refused and changes nothing.
  EXPECT_EQ(a.ExtendTo(-1), 0);
  EXPECT_EQ(a.Count(), 29);
  EXPECT_TRUE(g_fatal.empty());
}

TEST_F(InfArrayTest, DefaultConstructionAndIncrementBelowOne) {
  aem::InfArray<int> a;
  EXPECT_EQ(a.Increment(), 10);
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.Default(), 0);
  // An increment of 0 would never make room: it is taken as 1.
  aem::InfArray<int> b(0, 5);
  EXPECT_EQ(b.Increment(), 1);
  EXPECT_EQ(b[2], 5);
  EXPECT_EQ(b.Capacity(), 3);
}

TEST_F(InfArrayTest, RemoveAtAppendAndClear) {
  struct Case {
    int index;
    std::vector<int> after;  // whole block afterwards
    int count;
  };
  const Case cases[] = {
      {-1, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}, 5},
      {5, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}, 5},
      {4, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0}, 4},
      {0, {2, 3, 4, 5, 0, 0, 0, 0, 0, 0}, 4},
      {2, {1, 2, 4, 5, 0, 0, 0, 0, 0, 0}, 4},
  };
  for (const Case& c : cases) {
    aem::InfArray<int> a(10, 0);
    for (int v = 1; v <= 5; ++v) a.Append(v);
    a.RemoveAt(c.index);
    EXPECT_EQ(block(a), c.after) << "index " << c.index;
    EXPECT_EQ(a.Count(), c.count) << "index " << c.index;
  }

  aem::InfArray<int> a(4, 9);
  for (int v = 1; v <= 5; ++v) a.Append(v);
  EXPECT_EQ(a.Capacity(), 8);
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), 8);
  EXPECT_EQ(block(a), std::vector<int>(8, 9));
}

TEST_F(InfArrayTest, AssignmentCopiesEverySlotAndItsSettings) {
  aem::InfArray<double> other(20, 2.5);
  other[0] = 1.0;
  other[2] = 3.0;
  ASSERT_EQ(other.Capacity(), 20);
  ASSERT_EQ(other.Count(), 3);

  aem::InfArray<double> a(7, 0.0);
  a[40] = 8.0;  // a larger block than other's
  a = other;
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.Capacity(), 20);
  EXPECT_EQ(a.Increment(), 20);
  EXPECT_EQ(a.Default(), 2.5);
  EXPECT_EQ(block(a), block(other));
  // The copy is deep and grows by the copied increment.
  a[0] = -1.0;
  EXPECT_EQ(other[0], 1.0);
  a[20] = 4.0;
  EXPECT_EQ(a.Capacity(), 40);
  EXPECT_EQ(a[19], 2.5);

  aem::InfArray<double>& self = a;
  a = self;
  EXPECT_EQ(a.Count(), 21);
  EXPECT_EQ(a[0], -1.0);
}

TEST_F(InfArrayTest, NestedArraysGrowWithCopiesOfTheDefaultInnerArray) {
  using Inner = aem::InfArray<double>;
  aem::InfArray<Inner> outer(10, Inner(3, 0.5));
  outer[2][4] = 6.0;
  EXPECT_EQ(outer.Count(), 3);
  EXPECT_EQ(outer[2].Capacity(), 6);
  EXPECT_EQ(outer[2][1], 0.5);
  EXPECT_EQ(outer[1].Count(), 0);
  EXPECT_EQ(outer[1].Increment(), 3);
  EXPECT_EQ(outer.Default().Count(), 0);

  // Growing the outer array keeps the inner values; a copy of the whole is independent.
  outer[15][0] = 1.0;
  EXPECT_EQ(outer[2][4], 6.0);
  aem::InfArray<Inner> copy(outer);
  copy[2][4] = -6.0;
  EXPECT_EQ(outer[2][4], 6.0);
  EXPECT_EQ(copy[15][0], 1.0);
}

TEST_F(InfArrayTest, PointerCreatesItsArrayAtFirstUse) {
  aem::InfArrayPtr<std::complex<double>> p;
  EXPECT_EQ(p.Get(), nullptr);
  p[0] = {1.0, 2.0};
  ASSERT_NE(p.Get(), nullptr);
  EXPECT_EQ(p.Get()->Count(), 1);
  EXPECT_EQ(p.Get()->Increment(), 10);

  aem::InfArray<aem::InfArrayPtr<std::complex<double>>> list;
  list[0][3] = {5.0, 0.0};
  list[12][0] = {1.0, 0.0};  // the growth moves the pointers over
  EXPECT_EQ(list[0][3], std::complex<double>(5.0, 0.0));
  EXPECT_EQ(list[1].Get(), nullptr);
}

// An element whose construction fails as an allocation does once its budget is spent.
struct Fragile {
  static int budget;  // constructions still allowed; negative: unlimited
  int v = 0;
  Fragile() {
    if (budget == 0) throw std::bad_alloc();
    if (budget > 0) --budget;
  }
  Fragile(int x) : v(x) {}
  Fragile(const Fragile&) = default;
  Fragile& operator=(const Fragile&) = default;
  bool operator==(const Fragile& o) const { return v == o.v; }
};
int Fragile::budget = -1;

TEST_F(InfArrayTest, FailedGrowthSetsTheFlagAndReportsOnce) {
  aem::InfArray<Fragile> a(10, Fragile(4));
  Fragile::budget = -1;
  a[5] = Fragile(1);
  Fragile::budget = 3;  // the next block of 20 cannot be made
  EXPECT_EQ(a.ExtendTo(12), 0);
  Fragile::budget = -1;
  EXPECT_EQ(a.Error(), 1);
  EXPECT_EQ(a.Capacity(), 10);
  EXPECT_EQ(a.Count(), 6);
  EXPECT_EQ(a.Slot(5).v, 1);
  ASSERT_EQ(g_fatal.size(), 1u);
  EXPECT_EQ(g_fatal[0], "No memory available to complete action.");
  EXPECT_EQ(g_fatal[0].size(), 39u);

  // The index operation answers the default value; an append adds nothing.
  Fragile::budget = 0;
  EXPECT_EQ(a[12].v, 4);
  a.Append(Fragile(8));
  for (int j = a.Count(); j < a.Capacity(); ++j) a.Append(Fragile(8));
  a.Append(Fragile(9));
  EXPECT_EQ(a.Count(), 10);
  EXPECT_EQ(a.Error(), 1);

  // The next successful growth clears the flag.
  Fragile::budget = -1;
  EXPECT_EQ(a.ExtendTo(12), 1);
  EXPECT_EQ(a.Error(), 0);
  EXPECT_EQ(a.Capacity(), 20);
}

TEST_F(InfArrayTest, FailedCopyKeepsTheSlotsCopied) {
  Fragile::budget = -1;
  aem::InfArray<Fragile> other(5, Fragile(0));
  for (int v = 1; v <= 12; ++v) other.Append(Fragile(v));
  ASSERT_EQ(other.Capacity(), 15);

  aem::InfArray<Fragile> a(5, Fragile(0));
  Fragile::budget = 10;  // the first block of 5 is made, the second (10 slots) is not
  a = other;
  Fragile::budget = -1;
  ASSERT_EQ(g_fatal.size(), 2u);
  EXPECT_EQ(g_fatal[0], "No memory available to complete action.");
  EXPECT_EQ(g_fatal[1], "Memory error in InfArray operator=.");
  EXPECT_EQ(g_fatal[1].size(), 35u);
  EXPECT_EQ(a.Capacity(), 5);
  EXPECT_EQ(a.Count(), 5);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(a.Slot(j).v, j + 1);
}

}  // namespace

namespace {

// Refuses every block of more than 20 slots.
bool upToTwenty(std::int64_t slots) { return slots <= 20; }

class RefusedAllocation : public InfArrayTest {
 protected:
  void TearDown() override {
    aem::setInfArrayAllocationGateForTest(nullptr);
    InfArrayTest::TearDown();
  }
};

std::vector<std::int64_t> g_asked;  // block sizes the recording gate was asked for

bool recordEvery(std::int64_t slots) {
  g_asked.push_back(slots);
  return true;
}

TEST_F(RefusedAllocation, CopyIntoASmallerBlockMakesOneBlockOfTheSourceCapacity) {
  aem::InfArray<std::complex<double>> other(3, {0.0, -1.0});
  for (int v = 0; v < 3000; ++v) other.Append({v * 1.0, 0.0});

  // An empty array, one with a block too small, and a copy constructed from other.
  aem::InfArray<std::complex<double>> fresh;
  aem::InfArray<std::complex<double>> small(4, {9.0, 9.0});
  small[6] = {1.0, 2.0};
  g_asked.clear();
  aem::setInfArrayAllocationGateForTest(recordEvery);
  fresh = other;
  small = other;
  aem::InfArray<std::complex<double>> constructed(other);
  aem::setInfArrayAllocationGateForTest(nullptr);
  EXPECT_EQ(g_asked, (std::vector<std::int64_t>{3000, 3000, 3000}));
  for (const auto* a : {&fresh, &small, &constructed}) {
    EXPECT_EQ(a->Count(), 3000);
    EXPECT_EQ(a->Capacity(), 3000);
    EXPECT_EQ(a->Increment(), 3);
    EXPECT_EQ(a->Error(), 0);
    EXPECT_EQ(block(*a), block(other));
  }
  EXPECT_TRUE(g_fatal.empty());

  // Nested arrays: one block for the outer array, one for each inner array that has slots.
  aem::InfArray<aem::InfArray<double>> outer(2, aem::InfArray<double>(5, 0.5));
  for (int i = 0; i < 7; ++i) outer[i][3 * i] = i;
  g_asked.clear();
  aem::setInfArrayAllocationGateForTest(recordEvery);
  aem::InfArray<aem::InfArray<double>> copy;
  copy = outer;
  aem::setInfArrayAllocationGateForTest(nullptr);
  EXPECT_EQ(g_asked, (std::vector<std::int64_t>{8, 5, 5, 10, 10, 15, 20, 20}));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(block(copy[i]), block(outer[i])) << "inner " << i;
}

TEST_F(RefusedAllocation, CopyRefusedAsOneBlockGrowsStepwiseAndKeepsWhatItCopied) {
  aem::InfArray<double> other(5, -1.0);
  for (int v = 1; v <= 12; ++v) other.Append(v);
  ASSERT_EQ(other.Capacity(), 15);

  aem::setInfArrayAllocationGateForTest([](std::int64_t slots) { return slots <= 10; });
  aem::InfArray<double> a(5, 0.0);
  a = other;
  aem::setInfArrayAllocationGateForTest(nullptr);
  ASSERT_EQ(g_fatal.size(), 2u);
  EXPECT_EQ(g_fatal[0], "No memory available to complete action.");
  EXPECT_EQ(g_fatal[1], "Memory error in InfArray operator=.");
  EXPECT_EQ(a.Capacity(), 10);
  EXPECT_EQ(a.Count(), 10);
  EXPECT_EQ(a.Error(), 1);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(a.Slot(j), j + 1.0);
}

TEST_F(RefusedAllocation, EveryGrowingOperationAnswersZeroOrTheDefault) {
  aem::setInfArrayAllocationGateForTest(upToTwenty);
  aem::InfArray<std::complex<double>> a(10, {7.0, 0.0});
  a[12] = {1.0, 1.0};
  ASSERT_EQ(a.Capacity(), 20);
  EXPECT_EQ(a.ExtendTo(20), 0);
  EXPECT_EQ(a.Grow(), 0);
  EXPECT_EQ(a[25], std::complex<double>(7.0, 0.0));
  for (int j = a.Count(); j < 20; ++j) a.Append({2.0, 0.0});
  a.Append({3.0, 0.0});
  EXPECT_EQ(a.Count(), 20);
  EXPECT_EQ(a.Capacity(), 20);
  EXPECT_EQ(a.Error(), 1);
  EXPECT_EQ(a.Slot(12), std::complex<double>(1.0, 1.0));
  ASSERT_EQ(g_fatal.size(), 4u);
  for (const std::string& text : g_fatal) EXPECT_EQ(text, "No memory available to complete action.");

  // The pointer's first array is refused too: its default value answers.
  aem::setInfArrayAllocationGateForTest([](std::int64_t) { return false; });
  aem::InfArrayPtr<std::complex<double>> p;
  EXPECT_EQ(p[0], std::complex<double>(0.0, 0.0));
  ASSERT_NE(p.Get(), nullptr);
  EXPECT_EQ(p.Get()->Count(), 0);
}

}  // namespace
