// The GUI-side storage of the variable-strength area elements as the headless host installs it,
// reached through its callbacks and through the core's accessors.
#include <complex>
#include <vector>

#include "varel_fixture.h"
#include "core/numerics/chebyshev.h"
#include "core/numerics/dilog.h"
#include "core/shell/entry.h"
#include "gui/storage/mlstorage.h"

using namespace core;

// Gives the tests a direct view of the storage behind the accessors, so they can check array sizes
// and pointers as well as values.
class VarelStorageTest : public VarelTest {
 protected:
  // Dereferences the global pointer unchecked, so the storage must be installed before a test
  // calls this.
  aem::MLStorage_c& st() { return *aem::TheMLStorage; }
  // The run of FFCOEF at an outer index, as it lies in the storage.
  aem::InfArray<cdouble>* ffRun(int outer) { return st().FFCOEF[outer].Get(); }
};

// Reading is enough to make a slot exist. Indices count from 0, so reading 37 gives a count of 38
// and a capacity of 40, and writing 25 gives a capacity of 30.
TEST_F(VarelStorageTest, UnwrittenSlotsReadZeroAndExist) {
  ASSERT_NE(aem::TheMLStorage, nullptr);
  EXPECT_EQ(MLGETSTRENGTH(37), 0.0);
  EXPECT_EQ(st().STRENGTH.Count(), 38);
  EXPECT_EQ(st().STRENGTH.Capacity(), 40);
  cdouble z(9, 9);
  MLGETZSIDECEN(z, 5);
  EXPECT_EQ(z, cdouble{});
  EXPECT_EQ(st().ZSIDECEN.Count(), 6);
  EXPECT_TRUE(isTrue(LFMLSETZCTRL(25, {1.5, -2.5})));
  MLGETZCTRL(z, 25);
  EXPECT_EQ(z, cdouble(1.5, -2.5));
  EXPECT_EQ(st().ZCTRL.Capacity(), 30);
}

// The selector is not range checked: 1 means the first array, and 0, -1 or 5 all mean the second.
// The setter follows the same rule, as the write with 7 shows.
TEST_F(VarelStorageTest, WhichOneTakesTheFirstArrayAndAnyOtherValueTheSecond) {
  struct Case {
    int which;
    double expected;
  } cases[] = {{1, 10.0}, {2, 20.0}, {5, 20.0}, {0, 20.0}, {-1, 20.0}};
  aem::ELFMLSETRESIST(2, 1, 10.0);
  aem::ELFMLSETRESIST(2, 2, 20.0);
  aem::ELFMLSETCPHEAD(2, 1, 10.0);
  aem::ELFMLSETCPHEAD(2, 7, 20.0);
  for (const Case& c : cases) {
    EXPECT_EQ(aem::EMLGETRESIST(2, c.which), c.expected) << c.which;
    EXPECT_EQ(aem::EMLGETCPHEAD(2, c.which), c.expected) << c.which;
    EXPECT_EQ(MLGETRESIST(2, c.which), c.expected) << c.which;
  }
  EXPECT_EQ(st().RESIST2[2], 20.0);
  // The heads lie in arrays of their own, so the CPHEAD writes at the same index do not show up
  // here.
  EXPECT_EQ(MLGETHEAD(2, 2), 0.0);
}

TEST_F(VarelStorageTest, ATwoLevelGetterCreatesTheRunThatALaterSetterWrites) {
  // The outer slot holds a null pointer until something touches it. The getter below then creates
  // the run up to inner index 3, which makes a count of 4.
  EXPECT_EQ(ffRun(12), nullptr);
  cdouble r(9, 9);
  MLGETFFCOEF(r, 3, 12);
  EXPECT_EQ(r, cdouble{});
  aem::InfArray<cdouble>* run = ffRun(12);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Count(), 4);
  EXPECT_TRUE(isTrue(LFMLSETFFCOEF(3, 12, {2, 3})));
  // The same pointer as before shows that the setter wrote into the run the getter made and did
  // not replace it.
  EXPECT_EQ(ffRun(12), run);
  EXPECT_EQ((*run)[3], cdouble(2, 3));
  MLGETFFCOEF(r, 3, 12);
  EXPECT_EQ(r, cdouble(2, 3));
  // Other outer indices and the other members keep their own runs.
  MLGETANCOEF(r, 3, 12);
  EXPECT_EQ(r, cdouble{});
  MLGETFFCOEF(r, 3, 11);
  EXPECT_EQ(r, cdouble{});
}

TEST_F(VarelStorageTest, RunsAndVectorsGoInAndComeBack) {
  const std::vector<cdouble> in = {{1, 1}, {2, -1}, {0, 3}};
  // The arguments are first term, outer index and count, so this writes terms 4, 5 and 6 of run 7.
  // Term 5 is therefore in[1], and a read of 3 terms leaves the rest of the output alone.
  EXPECT_TRUE(isTrue(LFMLSETSIDESERBS(4, 7, 3, in)));
  std::vector<cdouble> out(5, cdouble(-1, -1));
  MLGETSIDESERBS(4, 7, 3, out);
  EXPECT_EQ(std::vector<cdouble>(out.begin(), out.begin() + 3), in);
  EXPECT_EQ(out[3], cdouble(-1, -1));
  cdouble r;
  MLGETSIDESERB(r, 5, 7);
  EXPECT_EQ(r, in[1]);
  // The same terms of SIDESERA are still zero, so the two families share no storage.
  MLGETSIDESERAS(4, 7, 3, out);
  EXPECT_EQ(out[0], cdouble{});

  const std::vector<double> v = {0.5, 1.5, 2.5, 3.5};
  EXPECT_TRUE(isTrue(LFMLSETFARVEC2S(4, v)));
  std::vector<double> back(4);
  MLGETFARVEC2S(4, back);
  EXPECT_EQ(back, v);
  EXPECT_EQ(MLGETFARVEC2(3), 2.5);
  MLGETFARVEC3S(4, back);
  EXPECT_EQ(back, std::vector<double>(4, 0.0));
}

TEST_F(VarelStorageTest, SeriesAreEvaluatedInPlaceOverTheirWholeRun) {
  const std::vector<cdouble> c = {{1, 0}, {0.5, -1}, {-2, 0.25}, {0.1, 0.1}, {3, 1}};
  for (int k = 1; k <= 5; ++k) LFMLSETFFCOEF(k, 2, c[k - 1]);
  const cdouble z(0.3, -0.7);
  struct Case {
    int n, first;
  } cases[] = {{5, 1}, {3, 1}, {3, 2}, {1, 5}};
  // Terms count from 1 and the vector from 0, hence the offset first - 1. The case {1, 5} uses
  // only the last coefficient, 3 + i. Exact equality is asked for because both sides should do the
  // same arithmetic on the same numbers.
  for (const Case& k : cases) {
    cdouble expected, inverse, got, gotInverse;
    CXSERIES(expected, k.n, c.data() + k.first - 1, z);
    CXSERIESINV(inverse, k.n, c.data() + k.first - 1, z);
    MLFFPOLY(got, k.n, k.first, 2, z);
    MLFFPOLYINV(gotInverse, k.n, k.first, 2, z);
    EXPECT_EQ(got, expected) << k.n << " from " << k.first;
    EXPECT_EQ(gotInverse, inverse) << k.n << " from " << k.first;
  }
  // A run that starts late is made valid up to its last term before it is read: terms 6 .. 12
  // exist afterwards (0), so the series sees only the terms written.
  cdouble got;
  // Terms 5 to 12 are asked for, so index 12 must exist and the count becomes 13. Only term 5 was
  // ever written, which is why a series of one term is the expected value.
  MLFFPOLY(got, 8, 5, 2, z);
  EXPECT_EQ(ffRun(2)->Count(), 13);
  cdouble expected;
  CXSERIES(expected, 1, c.data() + 4, z);
  EXPECT_EQ(got, expected);
  MLSIDESERBPOLY(got, 8, 5, 9, z);
  EXPECT_EQ(st().SIDESERB[9].Get()->Count(), 13);
  MLANPOLY(got, 2, 1, 3, z);
  MLBNPOLY(got, 2, 1, 3, z);
  EXPECT_EQ(st().ANCOEF[3].Get()->Count(), 3);
  EXPECT_EQ(st().BNCOEF[3].Get()->Count(), 3);
}

TEST_F(VarelStorageTest, SideSeriesAndDilogarithmSeriesRunOnTheStoredRuns) {
  // LOGEXPCOEF over the side's SIDESERA run into its SIDESERB run, from term 2.
  const std::vector<cdouble> a = {{0.5, 0.1}, {-0.2, 0.3}, {0.25, 0}};
  LFMLSETSIDESERAS(2, 4, 3, a);
  const int nb = 6, na = 3;
  const cdouble s(0, -0.15915494309189535), b(0, 0), lo(-1, 0), hi(1, 0);
  // The work array holds nb + na + 2 = 11 entries. It is compared in full below, so the stored
  // version has to leave the same intermediate values as the direct call.
  std::vector<cdouble> work(nb + na + 2), expectedWork(nb + na + 2), expected(nb);
  LOGEXPCOEF(nb, na, a.data(), {}, s, b, lo, hi, expected.data(), 1.0, expectedWork.data());
  MLSIDESERIES(2, 4, nb, na, {}, s, b, lo, hi, 1.0, work.data());
  std::vector<cdouble> got(nb);
  // Read from term 2, where MLSIDESERIES started writing; reading from term 1 would shift the
  // results by one place.
  MLGETSIDESERBS(2, 4, nb, got);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(work, expectedWork);

  // DILOGSERIESA into FARVEC1, DILOGSERIESB from FARVEC2 into FARVEC3.
  const double coef[] = {1.0, 0.4, -0.3, 0.2};
  std::vector<double> g(8), h(8);
  DILOGSERIESA(1.5, 8, 4, coef, g.data());
  MLFARVEC1DILOG(1.5, 8, 4, coef);
  std::vector<double> vec(8);
  MLGETFARVEC1S(8, vec);
  EXPECT_EQ(vec, g);
  DILOGSERIESB(8, g.data(), h.data());
  // MLFARVECDILOG takes its input from FARVEC2, not from the FARVEC1 just filled, so g has to be
  // copied there first.
  LFMLSETFARVEC2S(8, g);
  MLFARVECDILOG(8);
  MLGETFARVEC3S(8, vec);
  EXPECT_EQ(vec, h);
}
