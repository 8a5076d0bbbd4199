// Aquitard points and keyed strings through the solution file: a model saved, reset and read back
// comes back exactly and writes the same file again; a string count beyond the store is refused
// and the model stays as it was.
#include "core/output/solstrat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/strinput.h"
#include "core/aquifer/strings.h"
#include "core/arel/atinput.h"
#include "core/arel/atinterp.h"
#include "core/arel/aquitard.h"
#include "core/output/solfile.h"
#include "core/shell/binrec.h"
#include "core/shell/entry.h"
#include "core/shell/fileio.h"
#include "core/shell/modelstate.h"
#include "support/core_fixture.h"

using namespace core;

namespace {

// Shared by the helpers and the crafted files below, so each user closes it before the next opens
// it.
constexpr int kUnit = 78;

// Reads the file untranslated. One that cannot be opened gives an empty vector, not an error.
std::vector<char> bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares n elements bit for bit, so doubles must agree to the last bit. A count of 0 or less is
// equal without touching the pointers. Callers pass array + 1, because the tables are used from
// index 1.
template <class T>
bool same(const T* a, const T* b, int n) {
  return n <= 0 || std::memcmp(a, b, sizeof(T) * static_cast<std::size_t>(n)) == 0;
}

class SolStratTest : public CoreTest {
 protected:
  // Two layers, an aquitard entry on a keyed square with solved RRES and FHEA points, an MRES
  // table point with a label and an LRES point on the bed, and a keyed string of a line and a
  // curve.
  void model() {
    AQCHKLAYER(2);
    // The points entered below at (1,1), (9,9) and (5,5) lie inside this square.
    const cdouble nodes[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The key is passed as character codes with its length; "POLY A" in the script then finds the
    // polygon by it, so the polygon has to be added first.
    const int key[1] = {'A'};
    BNADDPOLYGON(nodes, 4, key, 1);
    script({"POLY A", "RRES", "1 1 10", "9 9 30", "FHEA", "5 5 4", "RETU"});
    ATINPUT(WORK1, MAXEQ, WORK2, NWORK2);
    // Two parallel columns of two rows: 100 goes with 3.5 and 200 with 7.25.
    const double tab1[2] = {100.0, 200.0}, tab2[2] = {3.5, 7.25};
    int label[16];  // ATPUT reads 16 codes
    for (int& c : label) c = ' ';
    label[0] = '[';
    label[1] = 'm';
    label[2] = '1';
    label[3] = ']';
    // The script has already made points 1 to 3, so this one becomes point 4, whose label is
    // checked after the read. The next call makes point 5, with a table length of 0 and null for
    // both tables and the label.
    ATPUT(ATK_MRES, 1, 2, 0, 1, {2.5, 7.5}, 0.125, 0.0, tab1, tab2, 2, label);
    ATPUT(ATK_LRES, 1, 1, 1, 1, {6, 1}, 0.0, 40.0, nullptr, nullptr, 0, nullptr);
    // Four coordinate pairs give three nodes and two segments, since one pair only shapes the
    // curve. The test that patches the string count relies on these numbers.
    script({"INPU STRKEYQ", "TIP", "0 0", "", "10,0", "CU", "15 2", "20 0", "RETURN", "RETU"});
    STRINPUT();
    ASSERT_EQ(ATDATA.NATPT, 5) << console();
    ASSERT_EQ(ATDATA.NATPOLY, 1);
    // A solved weight must be nonzero, or the round trip would compare zeros with zeros and prove
    // nothing about the solution.
    ASSERT_NE(ATDATA.ATW[1], 0.0);
    ASSERT_NE(ATDATA.ATGCONST[1], ATDATA.ATGCONST[3]);  // two groups share the entry
    ASSERT_EQ(STRGETNSTR(), 1) << console();
  }
  // ASSERT macros return from the function they stand in, which is why this helper is void.
  // IOSOLUTION moves the whole model between IOBINSTART and IOBINFINISH, and the unit is closed
  // last.
  void write(const std::string& name) {
    int status = 0;
    ASSERT_EQ(fioOpen(kUnit, name, "UNKNOWN", FileForm::Unformatted), 0);
    IOBINSTART(BIN_WRITE, kUnit, status);
    IOSOLUTION(BIN_WRITE, kUnit, status);
    IOBINFINISH(BIN_WRITE, kUnit, status);
    fioClose(kUnit);
    ASSERT_EQ(status, 0);
  }
  // Returns the status instead of asserting 0, because some tests expect a refusal. The same
  // IOSOLUTION call is used as for writing, with the direction changed.
  int read(const std::string& name) {
    int status = 0;
    EXPECT_EQ(fioOpen(kUnit, name, "OLD", FileForm::Unformatted), 0);
    IOBINSTART(BIN_READ, kUnit, status);
    IOSOLUTION(BIN_READ, kUnit, status);
    fioClose(kUnit);
    return status;
  }
};

// Every aquitard and string value the file carries, compared with a copy.
void expectSameAquitards(const AtData& a, const AtData& b) {
  // The counts are taken from the expected copy and asserted first, since they bound the
  // comparisons that follow.
  const int na = a.NATPT, nq = a.NATPOLY;
  ASSERT_EQ(b.NATPT, na);
  ASSERT_EQ(b.NATPOLY, nq);
  EXPECT_EQ(std::vector<int>({b.NATRRES, b.NATLRES, b.NATMRES, b.NATMFHE, b.NATFHEA}),
            std::vector<int>({a.NATRRES, a.NATLRES, a.NATMRES, a.NATMFHE, a.NATFHEA}));
  EXPECT_EQ(b.ATTOL, a.ATTOL);
  for (int L = 1; L <= MAXATLAYER; ++L)
    for (int s = 1; s <= 2; ++s)
      for (auto list : {&AtData::ATPTRR, &AtData::ATPTRMR, &AtData::ATPTRH, &AtData::ATPTRMH}) {
        // Only the first n entries are compared; what lies beyond the count is not part of the
        // model. The length check is fatal, so the comparison does not run with differing lengths.
        const AtList &x = (a.*list)[L][s], &y = (b.*list)[L][s];
        ASSERT_EQ(y.n, x.n) << L << " " << s;
        EXPECT_TRUE(same(x.pt, y.pt, x.n));
      }
  for (int s = 1; s <= MAXATBED; ++s) {
    ASSERT_EQ(b.ATPTRL[s].n, a.ATPTRL[s].n);
    EXPECT_TRUE(same(a.ATPTRL[s].pt, b.ATPTRL[s].pt, a.ATPTRL[s].n));
  }
  // The members are grouped by type, because one braced list of member pointers must have a single
  // type. A new per-point array has to join the loop that matches its own type.
  for (auto p : {&AtData::ATKIND, &AtData::ATLAYER, &AtData::ATBOUND, &AtData::ATPOLY,
                 &AtData::ATMRNLEV, &AtData::ATMROFF, &AtData::ATMHNLEV, &AtData::ATMHOFF})
    EXPECT_TRUE(same(a.*p + 1, b.*p + 1, na));
  for (auto p : {&AtData::ATRES, &AtData::ATHEAD, &AtData::ATSPARE, &AtData::ATW,
                 &AtData::ATGCONST, &AtData::ATDELTA})
    EXPECT_TRUE(same(a.*p + 1, b.*p + 1, na));
  EXPECT_TRUE(same(a.ATZ + 1, b.ATZ + 1, na));
  EXPECT_TRUE(same(a.ATZ4 + 1, b.ATZ4 + 1, na));
  // Labels are compared as text through str(), not as raw bytes.
  for (int k = 1; k <= na; ++k) EXPECT_EQ(b.ATLABEL[k].str(), a.ATLABEL[k].str());
  EXPECT_TRUE(same(a.ATPOLYBN + 1, b.ATPOLYBN + 1, nq));
  EXPECT_TRUE(same(a.ATPOLYLAYER + 1, b.ATPOLYLAYER + 1, nq));
  EXPECT_TRUE(same(a.ATCONST + 1, b.ATCONST + 1, nq));
  EXPECT_TRUE(same(a.ATNPTPOLY + 1, b.ATNPTPOLY + 1, nq));
  for (int q = 1; q <= nq; ++q) EXPECT_TRUE(same(a.ATPOLYPTS[q], b.ATPOLYPTS[q], na));
  // The used lengths must agree before the pools are compared. A pool row holds two numbers, hence
  // 2 * used elements starting at row 1.
  ASSERT_EQ(b.ATMRUSED, a.ATMRUSED);
  ASSERT_EQ(b.ATMHUSED, a.ATMHUSED);
  EXPECT_TRUE(same(&a.ATMRPOOL[1][0], &b.ATMRPOOL[1][0], 2 * a.ATMRUSED));
  EXPECT_TRUE(same(&a.ATMHPOOL[1][0], &b.ATMHPOOL[1][0], 2 * a.ATMHUSED));
}

// Compares the stored strings and three values of the state. LCHANGED is left out, so a test that
// cares about it must check it itself, as the refusal test does.
void expectSameStrings(const StrStore& a, const StrStore& b, const StrState& sa,
                       const StrState& sb) {
  const int n = a.NSTR;
  ASSERT_EQ(b.NSTR, n);
  EXPECT_TRUE(same(a.IFIRST + 1, b.IFIRST + 1, n));
  EXPECT_TRUE(same(a.NNODES + 1, b.NNODES + 1, n));
  EXPECT_TRUE(same(a.NSEGS + 1, b.NSEGS + 1, n));
  EXPECT_TRUE(same(a.LOPEN + 1, b.LOPEN + 1, n));
  for (int s = 1; s <= n; ++s) EXPECT_EQ(b.KEY[s].str(), a.KEY[s].str());
  // The nodes of all strings lie one after another in shared arrays, so the length to compare is
  // the sum over the strings: 3 for the one string of model().
  int nodes = 0;
  for (int s = 1; s <= n; ++s) nodes += a.NNODES[s];
  EXPECT_TRUE(same(a.ZNODE + 1, b.ZNODE + 1, nodes));
  EXPECT_TRUE(same(a.ZTIP + 1, b.ZTIP + 1, nodes));
  EXPECT_TRUE(same(a.LLINEIN + 1, b.LLINEIN + 1, nodes));
  EXPECT_TRUE(same(a.LSTRAIGHT + 1, b.LSTRAIGHT + 1, nodes));
  EXPECT_TRUE(same(a.RARC + 1, b.RARC + 1, nodes));
  EXPECT_TRUE(same(a.CARC + 1, b.CARC + 1, nodes));
  EXPECT_EQ(sb.STOL, sa.STOL);
  EXPECT_EQ(sb.LDRAW, sa.LDRAW);
  EXPECT_EQ(sb.RESERVED, sa.RESERVED);
}

}  // namespace

TEST_F(SolStratTest, AquitardsAndStringsComeBackExactlyAndAreWrittenAgainByteForByte) {
  model();
  STRSTATE.RESERVED = 2.5;
  STRSTATE.LDRAW = LTRUE;
  // Full copies taken before the reset, as RESETALL clears the globals they are compared with. The
  // two large stores go on the heap.
  const auto at = std::make_unique<AtData>(ATDATA);
  const auto str = std::make_unique<StrStore>(STRSTORE);
  const StrState strState = STRSTATE;
  // Interpolated at a point inside the square that is not a data point, so the values depend on
  // the solved weights and constants, and are later expected back exactly.
  const double rres = ATRRES(1, 1, {3, 4}), fhead = ATFHEAD(1, 1, {3, 4});
  write("a.sol");

  RESETALL();
  // Both stores must be empty here, or the comparison could pass on data that was never read.
  ASSERT_EQ(ATDATA.NATPT, 0);
  ASSERT_EQ(STRGETNSTR(), 0);
  ASSERT_EQ(read("a.sol"), 0) << console();
  expectSameAquitards(*at, ATDATA);
  expectSameStrings(*str, STRSTORE, strState, STRSTATE);
  // Checked against literal text as well, so that a label or key already blank in the copy would
  // not pass.
  EXPECT_EQ(ATDATA.ATLABEL[4].str(), "[m1]");
  EXPECT_EQ(STRSTORE.KEY[1].str(), "STRKEYQ");
  EXPECT_EQ(ATRRES(1, 1, {3, 4}), rres);
  EXPECT_EQ(ATFHEAD(1, 1, {3, 4}), fhead);
  // The second file also covers the sections that the two comparison helpers do not look at.
  write("b.sol");
  EXPECT_EQ(bytes("a.sol"), bytes("b.sol"));
}

TEST_F(SolStratTest, StringCountBeyondTheStoreIsRefusedAndTheModelStays) {
  model();
  write("a.sol");
  std::vector<char> file = bytes("a.sol");
  // The string section: count, first node, nodes, segments, open flag, then the key.
  const std::string key = "STRKEYQ";
  // The key serves as a landmark, so the test need not know how long the sections before the
  // strings are. The count starts five 4-byte items, 20 bytes, ahead of it.
  const auto at = std::search(file.begin(), file.end(), key.begin(), key.end());
  ASSERT_NE(at, file.end());
  const std::size_t count = static_cast<std::size_t>(at - file.begin()) - 5 * 4;
  // One string, starting at node 1, with 3 nodes and 2 segments, open. Matching all five before
  // patching shows that the bytes changed below really are the count.
  const std::int32_t want[5] = {1, 1, 3, 2, LTRUE};
  ASSERT_EQ(std::memcmp(file.data() + count, want, sizeof want), 0);

  ATDATA.ATRES[1] = 99.0;  // the read replaces it; the failure must bring it back
  const auto atBefore = std::make_unique<AtData>(ATDATA);
  const auto strBefore = std::make_unique<StrStore>(STRSTORE);
  const StrState stateBefore = STRSTATE;
  // One value just above the store and one below zero. Both are patched into the same buffer at
  // the same place, so the second replaces the first and the rest of the file stays valid.
  for (const std::int32_t bad : {MAXSTR + 1, -1}) {
    std::memcpy(file.data() + count, &bad, sizeof bad);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream("bad.sol", std::ios::binary).write(file.data(), static_cast<long>(file.size()));
    host().console.clear();
    host().errors.clear();
    EXPECT_EQ(read("bad.sol"), -2) << bad;
    EXPECT_NE(console().find("I/O OF STRINGS IS ABORTED"), std::string::npos) << console();
    expectSameAquitards(*atBefore, ATDATA);
    EXPECT_EQ(ATDATA.ATRES[1], 99.0);
    expectSameStrings(*strBefore, STRSTORE, stateBefore, STRSTATE);
    // A refused read must not report the strings as changed either.
    EXPECT_EQ(STRSTATE.LCHANGED, stateBefore.LCHANGED);
  }
}

TEST_F(SolStratTest, SectionCountsBeyondTheirTablesAreRefused) {
  struct Case {
    void (*section)(int, int, int&);
    std::vector<std::int32_t> items;
    std::vector<std::string> lines;
  };
  // The first three cases end in a count beyond its table, as 1001 against 1000. In the last the
  // count of 1 is fine, but 200 nodes starting at node 2400 would end at 2599.
  const Case cases[] = {
      {ATIOSOL, {1001},
       {"+++NUMBER OF AQUITARD DATA POINTS READ FROM RESTART FILE IS  1001",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER ( 1000); I/O ABORTED+++"}},
      {ATIOSOL, {5, 301},
       {"+++NUMBER OF AQUITARD-POLYGONS READ FROM RESTART FILE IS   301",
        "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  300); I/O ABORTED+++"}},
      {STRIOSOL, {251}, {"I/O OF STRINGS IS ABORTED"}},
      // A string whose nodes run past the node store.
      {STRIOSOL, {1, 2400, 200, 199, LTRUE}, {"I/O OF STRINGS IS ABORTED"}},
  };
  for (const Case& c : cases) {
    int status = 0;
    ASSERT_EQ(fioOpen(kUnit, "crafted.sol", "UNKNOWN", FileForm::Unformatted), 0);
    IOBINSTART(BIN_WRITE, kUnit, status);
    std::vector<std::int32_t> items = c.items;
    // The zeros give a section something to read after the listed items, so that the refusal comes
    // from the count and not from missing data.
    items.resize(items.size() + 64, 0);
    IOBIN4A(items.data(), static_cast<int>(items.size()), kUnit, BIN_WRITE, status);
    IOBINFINISH(BIN_WRITE, kUnit, status);
    fioClose(kUnit);
    ASSERT_EQ(fioOpen(kUnit, "crafted.sol", "OLD", FileForm::Unformatted), 0);
    // Cleared after the write, so the console holds only what the read prints. It is compared as a
    // whole, and an extra line would fail.
    host().console.clear();
    IOBINSTART(BIN_READ, kUnit, status);
    c.section(BIN_READ, kUnit, status);
    fioClose(kUnit);
    EXPECT_EQ(status, -2) << c.items[0];
    EXPECT_EQ(host().console, c.lines) << c.items[0];
  }
  // The sections were called directly, without IOSOLUTION around them, and still no refused count
  // may remain in the stores.
  EXPECT_EQ(ATDATA.NATPT, 0);
  EXPECT_EQ(STRGETNSTR(), 0);
}
