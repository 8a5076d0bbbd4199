#include "core/curel/cuservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/arcs.h"
#include "core/curel/cudata.h"
#include "core/curel/cupools.h"
#include "core/output/device.h"
#include "core/output/pens.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/curel/cu_fixture.h"

namespace {

using namespace core;

class CuServicesTest : public CuTest {
 protected:
  // The curved element -1 -> 1 with arc point 0.6i (G = 0.3i) and a straight one 1 -> 1234.5.
  void twoStrings(int layer2 = 1) {
    addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}}});
    addString({1, 0}, {{{1234.5, -0.25}}}, 6, layer2);
  }
  std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      out.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }
};

// LAMBDA of a local coordinate.
cdouble lambda(const cdouble& Z, const cdouble& G) { return Z + G * (Z * Z - 1.0); }

TEST_F(CuServicesTest, UnknownCounts) {
  EXPECT_EQ(CUNEQ(), 0);
  // One curved element with DOF 3, nodes and total discharge fixed.
  addString({-1, 0}, {{{1, 0}, cdouble{0, 0.6}, false, 3}});
  EXPECT_EQ(CUNEQ(), 3);
  EXPECT_EQ(CUNUNK(1, 1), 3);

  // Open string of three elements, every node free, free total discharge: the last element
  // counts both its nodes, the first the total discharge.
  addString({0, 0}, {{{2, 0}, {}, false, 1}, {{4, 0}}, {{6, 0}, {}, false, 2}}, 6, 1, true, true);
  CUPUTSTRFREEQ(2, LTRUE);
  EXPECT_EQ(CUNUNK(2, 1), 2 + 1 + 1);
  EXPECT_EQ(CUNUNK(2, 2), 2);
  EXPECT_EQ(CUNUNK(2, 3), 2 + 2 + 2);
  EXPECT_EQ(CUNEQ(), 3 + 8 + 1 + 3);

  // Closed string of two elements: the closing node has no free parameters, so the last element
  // counts its start node only; a drain string adds one on element 1.
  addString({10, 0}, {{{12, 0}}, {{10, 0}}}, 4, 1, false, true);
  EXPECT_EQ(CUNUNK(3, 1), 2 + 1);
  EXPECT_EQ(CUNUNK(3, 2), 2);
  EXPECT_EQ(CUNEQ(), 15 + 4);

  // The control points' shares: a node between two elements, the total discharge and a drain's
  // extra split half and half, so that either end typed first takes the same; none is lost.
  const double shares[][3] = {{1 + 2 + 1 + 0.5, 1 + 1, 2 + 1 + 2 + 0.5}, {1 + 1 + 0.5, 1 + 1 + 0.5}};
  for (int n : {2, 3}) {
    double sum = 0.0, owned = 0.0;
    for (int j = 1; j <= CUGETNELT(n); ++j) {
      EXPECT_DOUBLE_EQ(cuControlShare(n, j), shares[n - 2][j - 1]) << n << " " << j;
      sum += cuControlShare(n, j);
      owned += CUNUNK(n, j);
    }
    EXPECT_DOUBLE_EQ(sum, owned) << n;
  }
}

TEST_F(CuServicesTest, PointAtParameter) {
  // Arcs bulging either way, and a straight element.
  const cdouble arcs[] = {{0.5, 0.6}, {3.45, 0.1}};
  addString({0, 0}, {{{2, 0}, arcs[0]}, {{4, 1}, arcs[1]}, {{6, 1}}});
  for (int e = 1; e <= 3; ++e) {
    const cdouble z1 = CUGETNODEZ(e), z2 = CUGETNODEZ(e + 1), G = CUGETBIGG(e);
    cdouble t = -1.0;
    EXPECT_LT(std::abs(CUPOINTAT(t, e) - z1), 1e-12);
    t = 1.0;
    EXPECT_LT(std::abs(CUPOINTAT(t, e) - z2), 1e-12);
    for (double s : {-0.9, -0.35, 0.0, 0.2, 0.77}) {
      t = s;
      const cdouble z = CUPOINTAT(t, e);
      cdouble Z;
      CMAPLOC(Z, z, z1, z2);
      EXPECT_LT(std::abs(lambda(Z, G) - s), 1e-12) << e << " " << s;
    }
  }
  EXPECT_GT(CUGETBIGG(1).imag(), 0.0);
  EXPECT_LT(CUGETBIGG(2).imag(), 0.0);

  // Out of range: clamped and written back; a small imaginary part is dropped.
  cdouble t(1.5, 0.0);
  EXPECT_LT(std::abs(CUPOINTAT(t, 1) - CUGETNODEZ(2)), 1e-12);
  EXPECT_EQ(t, cdouble(1.0, 0.0));
  t = cdouble(0.3, 0.2);
  const cdouble z = CUPOINTAT(t, 1);
  EXPECT_EQ(t, cdouble(0.3, 0.0));
  cdouble u = 0.3;
  EXPECT_EQ(z, CUPOINTAT(u, 1));
  t = cdouble(-1.00005, 0.00005);  // within the tolerance: left alone
  CUPOINTAT(t, 1);
  EXPECT_EQ(t, cdouble(-1.00005, 0.00005));
}

TEST_F(CuServicesTest, LayoutDrawsTheLayersStrings) {
  twoStrings(2);
  addString({0, 5}, {{{4, 5}}});
  CUPUTFIRSTCP(1, 1);
  CUPUTNCP(1, 7);
  for (int c = 1; c <= 7; ++c) CUPUTCPZ(c, {0.1 * c, 0.2});
  struct Case {
    int layer;
    bool controlPoints;
    int moves, draws, markers;
  };
  const Case cases[] = {{1, false, 2, 201, 0}, {1, true, 2, 201, 7}, {2, true, 1, 1, 0},
                        {3, true, 0, 0, 0}};
  for (const Case& c : cases) {
    CUSTATE.LDRAWCP = LF(c.controlPoints);
    host().drawing.clear();
    CULAYOUT(c.layer);
    int moves = 0, draws = 0, markers = 0;
    for (const host::DrawOp& op : host().drawing) {
      moves += op.kind == host::DrawOp::Move;
      draws += op.kind == host::DrawOp::Draw;
      if (op.kind == host::DrawOp::Marker) {
        ++markers;
        EXPECT_EQ(op.symbol, DVMARKSYMBOL(PLOTCOM.MKTAB[4]));
      }
    }
    EXPECT_EQ(moves, c.moves) << c.layer;
    EXPECT_EQ(draws, c.draws) << c.layer;
    EXPECT_EQ(markers, c.markers) << c.layer;
  }
  // The curved element's walk: 201 samples from the start node to (a hair past) the end node.
  std::vector<cdouble> path;
  cuElementPath(1, [&](int, const cdouble& z) { path.push_back(z); });
  ASSERT_EQ(path.size(), 201u);
  EXPECT_LT(std::abs(path.front() - cdouble(-1, 0)), 1e-12);
  EXPECT_LT(std::abs(path.back() - cdouble(1, 0)), 1e-9);
  EXPECT_NEAR(path[100].imag(), CUGETDYMIMA(1), 1e-12);
}

TEST_F(CuServicesTest, OutlineRecords) {
  twoStrings();
  CUPUTFIRSTCP(2, 1);
  CUPUTNCP(2, 7);
  for (int c = 1; c <= 7; ++c) CUPUTCPZ(c, {1234.5, -0.5 * c});
  CUSTATE.LDRAWCP = LTRUE;
  ASSERT_EQ(fioOpen(20, "cu.bna", "NEW", FileForm::Formatted), 0);
  CUWRITEBNA(1, 20);
  fioClose(20);
  const std::vector<std::string> got = lines(readFile(dir_ / "cu.bna"));
  ASSERT_EQ(got.size(), 203u + 3u + 8u);
  EXPECT_EQ(got[0], "\"curvilinear element\" \"\"    -201");
  EXPECT_EQ(got[1], " -1.000000000000000E+00  0.000000000000000E+00");
  // The first string has no control points: an empty announcement.
  EXPECT_EQ(got[202], "\" curvy control points \"       0");
  const std::vector<std::string> tail(got.begin() + 203, got.begin() + 207);
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "\"curvilinear element\" \"\" -2",
                      "  1.000000000000000E+00  0.000000000000000E+00",
                      "  1.234500000000000E+03 -2.500000000000000E-01",
                      "\" curvy control points \"      -7"}));
  EXPECT_EQ(got[203].size(), 27u);
  EXPECT_EQ(got[207], "  1.234500000000000E+03 -5.000000000000000E-01");
  EXPECT_EQ(got.back(), "  1.234500000000000E+03 -3.500000000000000E+00");
}

TEST_F(CuServicesTest, LayoutFileRecordsOfTheLayer) {
  twoStrings(2);
  for (int layer : {1, 2}) {
    const std::string name = "cu" + std::to_string(layer) + ".lay";
    int status = 0;
    ASSERT_EQ(fioOpen(30, name, "NEW", FileForm::Unformatted), 0);
    IOBINSTART(BIN_WRITE, 30, status);
    CUIOLAY(BIN_WRITE, 30, status, layer);
    IOBINFINISH(BIN_WRITE, 30, status);
    fioClose(30);
    ASSERT_EQ(status, 0);
    // Expected items: pen code (4 bytes) and point (two doubles) per record.
    std::string want;
    auto record = [&](std::int32_t pen, const cdouble& z) {
      char bytes[20];
      const double xy[2] = {z.real(), z.imag()};
      std::memcpy(bytes, &pen, 4);
      std::memcpy(bytes + 4, xy, 16);
      want.append(bytes, 20);
    };
    if (layer == 1) {
      cuElementPath(1, record);
      ASSERT_EQ(want.size(), 201u * 20u);
    } else {
      record(0, {1, 0});
      record(1, {1234.5, -0.25});
    }
    const std::string file = readFile(dir_ / name);
    ASSERT_GE(file.size(), 4u + want.size());
    EXPECT_EQ(file.substr(4, want.size()), want) << layer;
    EXPECT_EQ(file.substr(4 + want.size(), 20), std::string(20, '\0'));
  }
}

TEST_F(CuServicesTest, ResetEmptiesTheFamily) {
  twoStrings(2);
  CUSTATE.LCALCHEAD = LTRUE;
  CUSTATE.CHKTYPE = 9;
  CUSTATE.CHKLAYER = 3;
  CUSTATE.CHKFIRST = 2;
  CUSTATE.CHKLAST = 5;
  for (bool gui : {true, false}) {
    CUSETCHANGED(LFALSE);
    gui ? CURESETGUI() : CURESET();
    EXPECT_EQ(CUGETNSTR(), 0);
    EXPECT_EQ(CUGETNREAL(), 0);
    EXPECT_EQ(CUGETNCOMPLEX(), 0);
    EXPECT_EQ(CUGETNSTRLT(1, 6), 0);
    EXPECT_EQ(CUGETNSTRLT(2, 6), 0);
    EXPECT_FALSE(isTrue(CUSTATE.LCALCHEAD));
    EXPECT_EQ(CUSTATE.CHKTYPE, 1);
    EXPECT_EQ(CUSTATE.CHKLAYER, 1);
    EXPECT_EQ(CUSTATE.CHKFIRST, 1);
    EXPECT_EQ(CUSTATE.CHKLAST, 0);
    EXPECT_EQ(isTrue(LFCUCHANGED()), !gui);
    EXPECT_EQ(CUNEQ(), 0);
  }
  // The next string takes number 1, node 1 and pool position 1 again.
  addString({0, 0}, {{{2, 0}}});
  EXPECT_EQ(CUGETFIRSTELT(1), 1);
  EXPECT_EQ(CUGETNEARPTR(1), 1);
}

TEST_F(CuServicesTest, ZeroSolutionKeepsGivenStrengthsAndRebuildsTotals) {
  addString({0, 0}, {{{2, 0}, cdouble{1, 0.5}, false, 2}}, 9, 1, true, true);  // resistance
  addString({5, 0}, {{{7, 0}, {}, false, 1}}, 7);                          // given discharge
  addString({9, 0}, {{{11, 0}}}, 5);                                        // qdrain
  CUPUTSTRFREEQ(1, LTRUE);
  for (int p = 1; p <= 6; ++p) {
    CUPUTSTRENGTH(1, p, 1.0 + p);
    CUPUTSTRENGTH(2, p, 0.5 * p);
  }
  CUPUTCHEB(1, 1, 3.0);
  CUPUTCHEB(2, 1, -1.0);
  CUPUTCHEB(1, 3, 2.0);
  for (int n = 1; n <= 3; ++n) CUPUTQTOT(n, 10.0 * n);
  for (int n = 1; n <= 3; ++n) CUCOEFS(n);
  const double givenNear = CUGETREAL(CUGETNEARPTR(3));

  CUZEROSOL();
  for (int p : {1, 2, 5, 6}) {
    EXPECT_EQ(CUGETSTRENGTH(1, p), 0.0);
    EXPECT_EQ(CUGETSTRENGTH(2, p), 0.0);
  }
  EXPECT_EQ(CUGETCHEB(1, 1), 0.0);
  EXPECT_EQ(CUGETCHEB(2, 1), 0.0);
  EXPECT_EQ(CUGETQTOT(1), 0.0);
  // The given-discharge string and the qdrain's given total stay.
  EXPECT_EQ(CUGETSTRENGTH(1, 3), 4.0);
  EXPECT_EQ(CUGETCHEB(1, 3), 2.0);
  EXPECT_EQ(CUGETQTOT(2), 20.0);
  EXPECT_EQ(CUGETQTOT(3), 30.0);
  EXPECT_EQ(CUGETREAL(CUGETNEARPTR(3)), givenNear);
  // The zeroed strings' totals are zero.
  for (int e : {1, 5}) {
    for (int t = 0; t < CUGETNEARCNT(e); ++t) EXPECT_EQ(CUGETREAL(CUGETNEARPTR(e) + t), 0.0);
    for (int t = 0; t < CUGETFCORCNT(e); ++t)
      EXPECT_EQ(CUGETCOMPLEX(CUGETFCORPTR(e) + t), cdouble{});
    for (int t = 0; t < CUGETFEXPCNT(e); ++t)
      EXPECT_EQ(CUGETCOMPLEX(CUGETFEXPPTR(e) + t), cdouble{});
  }
}

TEST_F(CuServicesTest, ResistanceFactorAtAControlPoint) {
  const cdouble z(3.0, 4.0);
  CUPUTCPRES(1, 1, 2.0);
  CUPUTCPRES(1, 2, 5.0);
  CUPUTCPSEPHEAD(1, 12.0);
  struct Case {
    int type;
    double head, resistance;
  };
  const Case cases[] = {{10, 12.0, 2.0}, {10, 12.001, 5.0}, {9, 12.001, 2.0}, {6, 8.0, 0.0}};
  for (const Case& c : cases) {
    CUPUTCPHEAD(1, c.head);
    CUPUTCPHUSED(1, -1.0);
    const double got = CUCPRESIST(z, 1, c.type, 1, 1);
    EXPECT_DOUBLE_EQ(got, c.resistance * AQTRANS(1, c.head, z)) << c.type << " " << c.head;
    EXPECT_EQ(CUGETCPHUSED(1), c.head);
  }
  EXPECT_FALSE(isTrue(CUSTATE.LCALCHEAD));
}

TEST_F(CuServicesTest, Capacities) {
  EXPECT_EQ(CUGETMAXSTRINGS(), 250);
  EXPECT_EQ(CUGETMAXNODES(), 2500);
  EXPECT_EQ(CUGETMAXDATAPTS(), 5000);
  EXPECT_EQ(CUGETMAXGEOMS(), 250);
  EXPECT_EQ(CUGETMAXGEONODES(), 2500);
}

}  // namespace
