/*
 * Exercises the curvilinear-element data store through its put and get functions. Most tests write
 * at the edge of a table, read the value back, then check that a step beyond is refused. A refusal
 * returns false and logs a line in the host's error list, while a fatal stop surfaces as an
 * exception once throwOnFatal is set. The values live in state that the calls share rather than in
 * objects passed around, so the order of puts and gets inside a test matters.
 */
#include "core/curel/cudata.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/core_fixture.h"

namespace {

using core::cdouble;
using core::isTrue;

// Expected both as the logged line of a refused put and as the message of the fatal stop when
// storage cannot grow.
const std::string kAlloc = "+++ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS+++";

class CuDataTest : public CoreTest {};

// One limit per row: the putter at the limit succeeds, one beyond is refused with the error line,
// the field (read by `probe`) keeps its value and the program goes on.
struct LimitCase {
  const char* name;
  std::function<core::LOGICAL(int)> put;  // puts a marker value at the index or count given
  // Everything is reduced to double so one comparison serves all rows. For complex tables the real
  // part is enough, because the marker carries the index there: had a put at 2501 been stored, the
  // probe would change to 2501.
  std::function<double()> probe;          // the field that a refusal must leave alone
  int limit;
  std::string error;
};

TEST_F(CuDataTest, LimitsAreRefusedWithAnErrorLine) {
  // Captured by reference in the STRKEY row, so it must outlive the case table.
  core::KeyText key("WALL");
  const std::vector<LimitCase> cases = {
      {"NSTR", [](int v) { return core::LFCUPUTNSTR(v); }, [] { return core::CUGETNSTR(); },
       250, kAlloc},
      {"NODEZ", [](int i) { return core::CUPUTNODEZ(i, cdouble(i, 1)); },
       [] { return core::CUGETNODEZ(2501).real(); }, 2500, kAlloc},
      {"BCZ", [](int i) { return core::CUPUTBCZ(i, cdouble(i, 1)); },
       [] { return core::CUGETBCZ(5001).real(); }, 5000, kAlloc},
      {"CPZ", [](int i) { return core::CUPUTCPZ(i, cdouble(i, 1)); },
       [] { return core::CUGETCPZ(110001).real(); }, 110000, kAlloc},
      {"NREAL", [](int v) { return core::LFCUPUTNREAL(v); }, [] { return core::CUGETNREAL(); },
       500000, kAlloc},
      {"NCOMPLEX", [](int v) { return core::LFCUPUTNCOMPLEX(v); },
       [] { return core::CUGETNCOMPLEX(); }, 1000000, kAlloc},
      {"STRKEY", [&key](int n) { return core::LFCUPUTSTRKEY(n, key, 32); },
       [] {
         core::KeyText k;
         core::CUGETSTRKEY(250, k);
         return k.isBlank() ? 0.0 : 1.0;
       },
       250, kAlloc},
      {"SBTOT", [](int v) { return core::CUPUTSBTOT(7, v); }, [] { return core::CUGETSBTOT(7); },
       32767, "+++Maximum size for variable \"mcusbtot\" exceeded+++"},
      {"SBPTR", [](int v) { return core::CUPUTSBPTR(3, 7, v); },
       [] { return core::CUGETSBPTR(3, 7); }, 32767,
       "+++Maximum size for variable \"jcusbptr\" exceeded+++"},
      {"SB", [](int v) { return core::CUPUTSB(7, 2, v); }, [] { return core::CUGETSB(7, 2); },
       32767, "+++Maximum size for variable \"mcusb\" exceeded+++"},
      {"SBPTRFAR", [](int v) { return core::CUPUTSBPTRFAR(9, v); },
       [] { return core::CUGETSBPTRFAR(9); }, 32767,
       "+++Maximum size for variable \"jcusbptrfar\" exceeded+++"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors are counted per row; without clearing, the line from the previous row's refusal would
    // break both the empty check and the count of one.
    host().clearOutput();
    EXPECT_TRUE(isTrue(c.put(c.limit)));
    EXPECT_TRUE(host().errors.empty());
    // Taken after the accepted put, so for a count it is the limit itself: NSTR holds 250 here and
    // must still hold 250 after 251 is refused.
    const double before = c.probe();
    const core::LOGICAL refused = c.put(c.limit + 1);
    EXPECT_FALSE(isTrue(refused));
    EXPECT_EQ(c.probe(), before);
    // An assertion that ends the test, since the next line indexes the first error.
    ASSERT_EQ(host().errors.size(), 1u);
    EXPECT_EQ(host().errors[0], c.error);
  }
  // The counts stayed at their limits; a count of 0 is always taken.
  EXPECT_EQ(core::CUGETNSTR(), 250);
  EXPECT_EQ(core::CUGETNREAL(), 500000);
  for (auto put : {core::LFCUPUTNSTR, core::LFCUPUTNREAL, core::LFCUPUTNCOMPLEX})
    EXPECT_TRUE(isTrue(put(0)));
  EXPECT_EQ(core::CUGETNSTR(), 0);
  // Left over from the NODEZ row, whose accepted put at 2500 stored (2500, 1); neither the refusal
  // at 2501 nor the zeroed counts disturbed it.
  EXPECT_EQ(core::CUGETNODEZ(2500), cdouble(2500, 1));
  core::KeyText back;
  core::CUGETSTRKEY(250, back);
  EXPECT_EQ(back.str(), "WALL");
}

TEST_F(CuDataTest, SelectorsOfStorageAndCoreFields) {
  // Storage pairs: 1 is the first member, every other value the second.
  EXPECT_TRUE(isTrue(core::CUPUTBFR(4, 2, 11, 3.5)));
  // Written with selector 2 and read with 5, which must reach the same member, while selector 1
  // still reads zero.
  EXPECT_EQ(core::CUGETBFR(4, 5, 11), 3.5);
  EXPECT_EQ(core::CUGETBFR(4, 1, 11), 0.0);
  EXPECT_TRUE(isTrue(core::CUPUTSTRENGTH(5, 11, -2.0)));
  EXPECT_EQ(core::CUGETSTRENGTH(2, 11), -2.0);
  EXPECT_TRUE(isTrue(core::CUPUTCPRES(40, 7, 9.0)));
  EXPECT_EQ(core::CUGETCPRES(40, 2), 9.0);
  EXPECT_EQ(core::CUGETCPRES(40, 1), 0.0);

  // Core pairs have exactly the rows 1 and 2.
  EXPECT_TRUE(isTrue(core::CUPUTNODEFREE(1, 11, core::LTRUE)));
  EXPECT_TRUE(isTrue(core::LFCUNODEFREE(1, 11)));
  EXPECT_FALSE(isTrue(core::LFCUNODEFREE(2, 11)));
  EXPECT_TRUE(isTrue(core::CUPUTSTRKIND(3, 2, core::LTRUE)));
  EXPECT_FALSE(isTrue(core::LFCUSTRKIND(3, 1)));
  EXPECT_TRUE(isTrue(core::LFCUSTRKIND(3, 2)));
  // Row 5 does not fall back to the second row as a storage pair would: the read answers false and
  // the put is refused. Together they leave exactly one error line.
  EXPECT_FALSE(isTrue(core::LFCUNODEFREE(5, 11)));
  EXPECT_FALSE(isTrue(core::CUPUTNODEFREE(5, 11, core::LTRUE)));
  EXPECT_EQ(host().errors, std::vector<std::string>{kAlloc});
}

TEST_F(CuDataTest, PoolSizesAreElementZeroOfThePoolStarts) {
  EXPECT_TRUE(isTrue(core::LFCUPUTNREAL(17)));
  EXPECT_TRUE(isTrue(core::LFCUPUTNCOMPLEX(29)));
  EXPECT_EQ(core::CUGETSTRRPTR(0), 17);
  EXPECT_EQ(core::CUGETSTRCPTR(0), 29);
  // Writing element 0 is writing the pool size, with its limit.
  EXPECT_TRUE(isTrue(core::CUPUTSTRRPTR(0, 40)));
  EXPECT_EQ(core::CUGETNREAL(), 40);
  // One above the complex pool's limit of 1000000, so the size stays at 29.
  EXPECT_FALSE(isTrue(core::CUPUTSTRCPTR(0, 1000001)));
  EXPECT_EQ(core::CUGETNCOMPLEX(), 29);
  // Element 1 is an ordinary start, and writing it must leave the pool size at 40.
  EXPECT_TRUE(isTrue(core::CUPUTSTRRPTR(1, 41)));
  EXPECT_EQ(core::CUGETNREAL(), 40);
}

TEST_F(CuDataTest, VectorReadsAndWrites) {
  const double terms[4] = {1.0, 2.0, 3.0, 4.0};
  core::CUPUTBGRV(4, 2, 8, terms);
  // Terms count from 1, so term 3 is terms[2], which is 3.0.
  EXPECT_EQ(core::CUGETBGR(3, 2, 8), 3.0);
  EXPECT_EQ(core::CUGETBGR(3, 1, 8), 0.0);

  double got[4] = {-1, -1, -1, -1};
  // The last argument is the capacity of the receiving buffer, checked against the count
  // requested.
  core::CUGETBGRV(4, 2, 8, got, 4);
  EXPECT_EQ(std::vector<double>(got, got + 4), std::vector<double>(terms, terms + 4));
  double none[2] = {-1, -1};
  // A count of zero or less copies nothing, so the -1 marker survives.
  core::CUGETBGRV(0, 2, 8, none, 2);
  core::CUGETBGRV(-3, 2, 8, none, 2);
  EXPECT_EQ(none[0], -1.0);

  // Pools: positions start .. start + n - 1.
  const cdouble values[3] = {{1, 1}, {2, 2}, {3, 3}};
  // Three values from position 10 fill 10 to 12, so 9 and 13 must stay zero. Reading two from 11
  // then gives the second and third values.
  core::CUPUTCOMPLEXV(3, 10, values);
  EXPECT_EQ(core::CUGETCOMPLEX(9), cdouble{});
  EXPECT_EQ(core::CUGETCOMPLEX(12), cdouble(3, 3));
  EXPECT_EQ(core::CUGETCOMPLEX(13), cdouble{});
  cdouble back[2];
  core::CUGETCOMPLEXV(2, 11, back, 2);
  EXPECT_EQ(back[0], cdouble(2, 2));
  EXPECT_EQ(back[1], cdouble(3, 3));
  // Fills the last two positions, 499999 and 500000, with 1.0 and 2.0. The read from 499998
  // therefore returns 0, 1, 2.
  core::CUPUTREALV(2, 499999, terms);
  double pool[3] = {-1, -1, -1};
  core::CUGETREALV(3, 499998, pool, 3);
  EXPECT_EQ(pool[0], 0.0);
  EXPECT_EQ(pool[2], 2.0);

  // A read larger than its buffer is a fatal stop that fills nothing.
  host().throwOnFatal = true;
  double small[3] = {-1, -1, -1};
  struct Read {
    const char* name;
    std::function<void()> read;
  };
  const Read reads[] = {
      {"basis", [&] { core::CUGETBGRV(4, 2, 8, small, 3); }},
      {"pool", [&] { core::CUGETREALV(4, 499998, small, 3); }},
  };
  for (const Read& r : reads) {
    try {
      r.read();
      ADD_FAILURE() << r.name << ": no fatal stop";
    } catch (const host::FatalStop& stop) {
      EXPECT_EQ(std::string(stop.what()), "+++ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS+++");
    }
    EXPECT_EQ(small[0], -1.0) << r.name;
  }
}

TEST_F(CuDataTest, StorageThatCannotGrowIsFatal) {
  host().throwOnFatal = true;
  core::CUStorageCallbacks failing{};
  // Answering 0 reports failure to the caller. Unlike an index beyond its limit, which is refused
  // and lets the program go on, this ends in a fatal stop.
  failing.ECUPUTQTOT = [](int, double) { return 0; };
  core::setCUStorageCallbacks(failing);
  try {
    core::CUPUTQTOT(3, 1.0);
    ADD_FAILURE() << "no fatal stop";
  } catch (const host::FatalStop& stop) {
    EXPECT_EQ(std::string(stop.what()), kAlloc);
  }
  // Entries left empty fall back to a storage that answers 0.
  EXPECT_EQ(core::CUGETNODEZ(3), cdouble{});
}

// Installs no callbacks itself, so the round trips show that the fixture's host already provides
// working storage. The neighbouring node 13 must still read zero.
TEST_F(CuDataTest, HeadlessHostInstallsTheRealStorage) {
  EXPECT_TRUE(isTrue(core::CUPUTNODEZ(12, cdouble(3.25, -7.5))));
  EXPECT_EQ(core::CUGETNODEZ(12), cdouble(3.25, -7.5));
  EXPECT_EQ(core::CUGETNODEZ(13), cdouble{});
  EXPECT_TRUE(isTrue(core::CUPUTCHEB(12, 2500, 0.125)));
  EXPECT_EQ(core::CUGETCHEB(12, 2500), 0.125);
}

TEST_F(CuDataTest, CoreTablesStartEmptyAndRefuseIndicesOutsideThem) {
  // These zero reads need tables untouched by other tests, such as the one that raises this count
  // to 250.
  EXPECT_EQ(core::CUGETNSTR(), 0);
  EXPECT_EQ(core::CUGETDOF(2500), 0);
  EXPECT_EQ(core::CUGETOVERSPEC(17), 0.0);
  EXPECT_EQ(core::CUGETSTRLT(250, 6, 10), 0);
  EXPECT_TRUE(isTrue(core::CUPUTSTRLT(250, 6, 10, 4)));
  EXPECT_EQ(core::CUGETSTRLT(250, 6, 10), 4);
  EXPECT_TRUE(isTrue(core::CUPUTONEARCNT(12, 2500, 16)));
  EXPECT_EQ(core::CUGETONEARCNT(12, 2500), 16);
  EXPECT_EQ(core::CUGETONEARCNT(11, 2500), 0);
  EXPECT_TRUE(isTrue(core::CUPUTCPELT(110000, 5)));
  EXPECT_EQ(core::CUGETCPELT(110000), 5);

  // A read outside the table answers 0 without logging: the four refused writes below account for
  // all four error lines.
  EXPECT_EQ(core::CUGETDOF(2501), 0);
  EXPECT_FALSE(isTrue(core::CUPUTDOF(2501, 3)));
  EXPECT_FALSE(isTrue(core::CUPUTONEARPTR(13, 1, 3)));
  EXPECT_FALSE(isTrue(core::CUPUTSTRLT(1, 7, 1, 3)));
  EXPECT_FALSE(isTrue(core::CUPUTCPELT(110001, 3)));
  EXPECT_EQ(host().errors.size(), 4u);
}

}  // namespace
