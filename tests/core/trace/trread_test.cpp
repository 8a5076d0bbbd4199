// Pathline and section files read back: files written by the tracer's writers (or cut and
// corrupted copies of them) are drawn, picked from and refused.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "core/output/pens.h"
#include "core/trace/trread.h"
#include "core/trace/trsection.h"
#include "core/trace/trwindows.h"
#include "section_fixture.h"

using namespace core;

namespace {

struct Pt {
  int code;
  float x, y;
  int layer = 1;
};
using Path = std::vector<Pt>;

// Path of points (x, y) with S = x, z = 2x + 1, T = 10 x, C = 1.
Path straight(std::initializer_list<std::pair<float, float>> xy) {
  Path p;
  for (const auto& [x, y] : xy) p.push_back({p.empty() ? 0 : 1, x, y});
  return p;
}

std::vector<host::DrawOp> strokes(const std::vector<host::DrawOp>& ops) {
  std::vector<host::DrawOp> out;
  std::copy_if(ops.begin(), ops.end(), std::back_inserter(out), [](const host::DrawOp& o) {
    return o.kind == host::DrawOp::Move || o.kind == host::DrawOp::Draw;
  });
  return out;
}

}  // namespace

class ReaderTest : public SectionTest {
 protected:
  void SetUp() override {
    SectionTest::SetUp();
    PLOTCOM.LPAGE = LFALSE;  // no page pause unless a test asks for one
  }
  void writePaths(const std::vector<Path>& paths) {
    startFile("p.pth");
    for (const auto& path : paths) {
      for (const auto& p : path)
        TRWRITEPOINT(p.code, cfloat(p.x, p.y), p.layer, 2 * p.x + 1, p.x, 10 * p.x, 1);
      TRWRITEPATH(TRPATHEND);
    }
    finishFile("p.pth");
  }
  void open(const std::string& name) {
    ASSERT_EQ(fioOpen(kUnit, name, "OLD", FileForm::Unformatted), 0);
    host().clearOutput();
  }
  void pick(float x, float y, float tolerance, int side = 300) {
    store_.assign(static_cast<std::size_t>(side) * side, -1.0f);
    open("p.pth");
    count_ = 0;
    TRPICKPATH(store_.data(), side, count_, xs_, ys_, 10, kUnit, cfloat(x, y), tolerance,
               found_);
    fioClose(kUnit);
  }
  // A section file: the path (0, 0) (10, 0) (20, 0) of layer 1 at z 1, 2, 3 with the profile of
  // layer 1 (surface 7, base -3) over S 0, 10, 20, VFAC 5, then one streamline traced later.
  // damage, when given, changes the section table before it is written.
  void writeSection(float vfac = 5.0f, void (*damage)() = nullptr) {
    SectData& s = SECTDATA;
    s.N = s.NX = s.NY = 3;
    s.VFAC = vfac;
    for (int i = 0; i < 3; ++i) {
      s.S[i] = 10.0f * i, s.B[i] = -3.0f, s.D[i] = 10.0f * i;
      s.V[0][i] = 7.0f, s.W[0][i] = -3.0f;
    }
    if (damage) damage();
    TRSECTSTATE.LA = TRSECTSTATE.LB = 1;
    PLSETWINDOW(-100, -100, 100, 100);
    TRSAVEPWIN();
    PLSETWINDOW(0, -20, 20, 40);
    const float store[24] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 10, 0, 10, 2, 1, 1, 1,
                             1, 20, 0, 20, 3, 2, 1, 1};
    ASSERT_EQ(fioOpen(kUnit, "s.pth", "UNKNOWN", FileForm::Unformatted), 0);
    int status = 0;
    TRWRITESECTION(store, 3, kUnit, BIN_WRITE, status);
    ASSERT_EQ(status, 0);
    TRSETSAVING(LTRUE, kUnit);
    TRRESETWRITER();
    TRWRITEPOINT(0, cfloat(0, 0), 1, 4, 0, 0, 1);
    TRWRITEPOINT(1, cfloat(5, 0), 1, 4, 5, 1, 1);
    TRWRITEPATH(TRPATHEND);
    TRWRITEPATH(TRFILEEND);
    TRSETSAVING(LFALSE, kUnit);
    fioClose(kUnit);
    PLSETWINDOW(-100, -100, 100, 100);  // the plan view in force when reading
  }
  int readSection(float vfac, int side = 30) {
    store_.assign(static_cast<std::size_t>(side) * side, 0.0f);
    open("s.pth");
    int status = 99;
    TRREADSECTION(store_.data(), side, kUnit, status, vfac);
    fioClose(kUnit);
    return status;
  }
  // The windows the reader applied.
  std::vector<host::DrawOp> windows() {
    std::vector<host::DrawOp> out;
    for (const auto& o : host().drawing)
      if (o.kind == host::DrawOp::Window) out.push_back(o);
    return out;
  }

  std::vector<float> store_;
  int count_ = 0;
  float xs_[10] = {}, ys_[10] = {};
  LOGICAL found_ = LTRUE;
};

TEST_F(ReaderTest, FileWithoutPathlinesDrawsNothing) {
  writePaths({});
  pick(0, 0, 100);
  EXPECT_FALSE(isTrue(found_));
  EXPECT_TRUE(strokes(host().drawing).empty());
  open("p.pth");
  TRREADPATHS(nullptr, 0, count_, nullptr, nullptr, 0, kUnit, cfloat(0, 0), 1, found_);
  EXPECT_TRUE(strokes(host().drawing).empty());
  EXPECT_TRUE(host().errors.empty());
}

// Every pathline is drawn; a marker is a tick across the path, after which the reader's own
// line type is in force again.
TEST_F(ReaderTest, ReadPathsDrawsEveryPathline) {
  Path b = straight({{0, 5}, {10, 5}});
  b.push_back({3, 15, 5});
  writePaths({straight({{0, 0}, {10, 0}, {20, 0}}), b});
  open("p.pth");
  found_ = LTRUE;
  TRREADPATHS(nullptr, 0, count_, nullptr, nullptr, 0, kUnit, cfloat(0, 0), 1, found_);
  EXPECT_FALSE(isTrue(found_));
  const float h = (GRIDWIN.X2 - GRIDWIN.X1) * TRDATA.MARKSIZEFAC * 0.5f;
  const auto lines = polylines(host().drawing);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (Polyline{{0, 0}, {10, 0}, {20, 0}}));
  EXPECT_EQ(lines[1], (Polyline{{0, 5}, {10, 5}, {15, 5}}));
  EXPECT_EQ(lines[2], (Polyline{{15, 5 - h}, {15, 5 + h}}));
  EXPECT_EQ(lines[3], (Polyline{{15, 5}}));
}

// A pathline file whose plot state holds a window without width or height (or not finite) is
// refused with the reader's message, and the window stays as it was.
TEST_F(ReaderTest, FileWithoutASoundWindowKeepsTheWindow) {
  const GridWin good = GRIDWIN;
  ASSERT_NE(good.X1, good.X2);
  for (float bad : {0.0f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    GRIDWIN.X1 = GRIDWIN.X2 = GRIDWIN.Y1 = GRIDWIN.Y2 = 0.0f;
    GRIDWIN.X2 = bad;
    std::filesystem::remove("p.pth");
    writePaths({straight({{0, 0}, {10, 0}})});
    GRIDWIN = good;
    open("p.pth");
    TRREADPATHS(nullptr, 0, count_, nullptr, nullptr, 0, kUnit, cfloat(0, 0), 1, found_);
    fioClose(kUnit);
    EXPECT_EQ(host().errors, std::vector<std::string>{
                                 "+++ERROR IN READING GRID COMMON BLOCK WHILE READING PATHS+++"});
    EXPECT_TRUE(strokes(host().drawing).empty());
    EXPECT_EQ(GRIDWIN.X1, good.X1);
    EXPECT_EQ(GRIDWIN.X2, good.X2);
    EXPECT_EQ(GRIDWIN.Y1, good.Y1);
    EXPECT_EQ(GRIDWIN.Y2, good.Y2);
  }
}

// A point that tracing could not have given (a position or abscissa that is not finite) ends
// the read with the reader's message: it is neither drawn nor picked into the section.
TEST_F(ReaderTest, PointsThatAreNotFiniteAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    Pt bad;
  } cases[] = {{"x (and abscissa) infinite", {1, inf, 0}}, {"y not a number", {1, 20, nan}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("p.pth");
    Path path = straight({{0, 0}, {10, 0}});
    path.push_back(c.bad);
    path.push_back({1, 30, 0});
    writePaths({path});
    SECTDATA.N = 0;
    host().drawing.clear();
    pick(9, 0, 2);
    if (host().errors.empty()) {
      ADD_FAILURE() << "the refused point was read";
      continue;
    }
    EXPECT_EQ(host().errors.back(), "+++ERROR IN READING POINTS ON PATHLINES+++");
    EXPECT_EQ(SECTDATA.N, 2);  // the two points before the refused one
    for (const auto& o : host().drawing)
      EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y)) << "a refused point was drawn";
  }
}

// A section file whose section-points block holds a line or points that are not finite is
// refused: the section table and the window stay.
TEST_F(ReaderTest, SectionPointsThatAreNotFiniteAreRefused) {
  const struct {
    const char* what;
    void (*damage)();
  } cases[] = {
      {"line start x", [] { SECTDATA.X1 = std::numeric_limits<float>::quiet_NaN(); }},
      {"point abscissa", [] { SECTDATA.S[1] = std::numeric_limits<float>::infinity(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeSection(5.0f, c.damage);
    SECTDATA.X1 = 0.0f;
    SECTDATA.N = 17;
    SECTDATA.VFAC = 4;
    PLSETWINDOW(-100, -100, 100, 100);
    EXPECT_EQ(readSection(0), -1);
    EXPECT_EQ(SECTDATA.N, 17);
    EXPECT_EQ(SECTDATA.VFAC, 4.0f);
    EXPECT_EQ(window(), (std::vector<float>{-100, -100, 100, 100}));
  }
}

// Only the first pathline that passes near the point is picked, and nothing of the file is
// drawn before the picked segment.
TEST_F(ReaderTest, PickTakesTheFirstQualifyingPathline) {
  writePaths({straight({{0, 0}, {10, 0}, {20, 0}}),
              straight({{0, 9}, {10, 9}, {20, 9}, {30, 9}}),
              straight({{0, 10}, {15, 10}, {30, 10}})});
  pick(15, 10, 6);
  ASSERT_TRUE(isTrue(found_));
  EXPECT_EQ(count_, 4);
  // P takes the time and concentration of Q.
  EXPECT_EQ(std::vector<float>(store_.begin(), store_.begin() + 16),
            (std::vector<float>{0, 0, 9, 0, 1, 100, 1, 1, 1, 10, 9, 10, 21, 100, 1, 1}));
  EXPECT_EQ(store_[24], 1.0f);
  EXPECT_EQ(store_[32], -1.0f);  // nothing beyond the picked pathline
  const SectData& s = SECTDATA;
  EXPECT_EQ(s.N, 4);
  EXPECT_EQ(s.NY, 4);
  EXPECT_EQ(std::vector<float>(s.S, s.S + 4), (std::vector<float>{0, 10, 20, 30}));
  EXPECT_EQ(std::vector<float>(s.B, s.B + 4), (std::vector<float>{9, 9, 9, 9}));
  EXPECT_EQ(std::vector<float>(s.D, s.D + 4), (std::vector<float>{0, 10, 20, 30}));
  EXPECT_EQ(std::vector<float>(xs_, xs_ + 4), (std::vector<float>{0, 10, 20, 30}));
  EXPECT_EQ(ys_[3], 9.0f);
  EXPECT_EQ(polylines(host().drawing), (std::vector<Polyline>{{{0, 9}, {10, 9}, {20, 9}, {30, 9}}}));
}

TEST_F(ReaderTest, FirstPointIsNeverPicked) {
  writePaths({straight({{15, 10}, {100, 100}})});
  pick(15, 10, 1);
  EXPECT_FALSE(isTrue(found_));
  EXPECT_TRUE(strokes(host().drawing).empty());
}

TEST_F(ReaderTest, LongPathlineKeepsTheFirst5000Points) {
  Path p;
  for (int i = 0; i <= 5000; ++i) p.push_back({i == 0 ? 0 : 1, static_cast<float>(i), 0});
  writePaths({p});
  pick(1, 0, 0.5f);
  ASSERT_TRUE(isTrue(found_));
  EXPECT_EQ(SECTDATA.N, 5000);
  EXPECT_EQ(SECTDATA.S[4999], 4999.0f);
  EXPECT_EQ(count_, 5001);
  EXPECT_EQ(host().errors,
            (std::vector<std::string>{"+++MAX NR. OF POINTS (= 5000) ON STREAMLINE EXCEEDED",
                                      "TOTAL NUMBER OF POINTS ON STREAMLINE= 5001 ONLY THE FIRST",
                                      "5000 POINTS ARE STORED+++"}));
}

// A store too small for the pathline keeps what fits and says so; drawing goes on.
TEST_F(ReaderTest, SmallStoreKeepsWhatFits) {
  writePaths({straight({{0, 0}, {1, 0}, {2, 0}, {3, 0}})});
  const struct {
    int side, stored;
    const char* max;
  } cases[] = {{4, 2, "     2"}, {3, 1, "     1"}};
  for (const auto& c : cases) {
    pick(1, 0, 0.5f, c.side);
    ASSERT_TRUE(isTrue(found_));
    EXPECT_EQ(count_, c.stored);
    ASSERT_GE(host().errors.size(), 2u) << c.side;
    EXPECT_EQ(host().errors[0], std::string("+++TOO MANY POINTS ON PATHLINE (MAX NUMBER= ") +
                                    c.max + ")");
    EXPECT_EQ(host().errors[1], "REMAINING POINTS NOT STORED+++");
    EXPECT_EQ(SECTDATA.N, 4);
    EXPECT_EQ(polylines(host().drawing)[0].size(), 4u);
  }
}

TEST_F(ReaderTest, SectionFileIsRedrawnAsSaved) {
  writeSection();
  ASSERT_EQ(readSection(0), 0);
  const auto asSaved = host().drawing;
  const auto w = windows();
  ASSERT_EQ(w.size(), 3u);  // the plan window of the file, the section's, the plan view again
  EXPECT_EQ(w[0].x, -100.0);
  EXPECT_EQ(w[1].y, -20.0);
  EXPECT_EQ(w[1].y2, 40.0);
  EXPECT_EQ(window(), (std::vector<float>{-100, -100, 100, 100}));
  // Bottom, surface and base of layer 1, the stored path at 5 z, the later streamline.
  const auto lines = polylines(asSaved);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], (Polyline{{0, 35}, {10, 35}, {20, 35}}));
  EXPECT_EQ(lines[3], (Polyline{{0, 5}, {10, 10}, {20, 15}}));
  EXPECT_EQ(lines[4], (Polyline{{0, 20}, {5, 20}}));
  EXPECT_EQ(SECTDATA.N, 3);
  EXPECT_EQ(TRSECTSTATE.LA, 1);

  ASSERT_EQ(readSection(5), 0);
  EXPECT_EQ(host().drawing.size(), asSaved.size());
  EXPECT_TRUE(std::equal(asSaved.begin(), asSaved.end(), host().drawing.begin(),
                         [](const host::DrawOp& a, const host::DrawOp& b) {
                           return a.kind == b.kind && a.x == b.x && a.y == b.y;
                         }));
  // Twice the stored exaggeration doubles the vertical window.
  writeSection();
  ASSERT_EQ(readSection(10), 0);
  EXPECT_EQ(windows()[1].y, -40.0);
  EXPECT_EQ(windows()[1].y2, 80.0);
  EXPECT_EQ(SECTDATA.VFAC, 10.0f);
  // With the page switch on the reader waits for a line before the section is drawn.
  PLOTCOM.LPAGE = LTRUE;
  host().script.push_back("");
  host().stopRequested = false;
  const int before = host().linesRead;
  writeSection();
  ASSERT_EQ(readSection(0), 0);
  EXPECT_EQ(host().linesRead, before + 1);
}

// A file whose profile or section points would index past the tables, whose exaggeration
// cannot scale, or that ends early is refused: the section table and the window stay.
TEST_F(ReaderTest, CorruptedSectionFilesAreRefused) {
  auto header = [&](std::int32_t a, std::int32_t b, std::int32_t n) {
    ASSERT_EQ(fioOpen(kUnit, "s.pth", "UNKNOWN", FileForm::Unformatted), 0);
    int status = 0;
    IOBINSTART(BIN_WRITE, kUnit, status);
    std::int32_t h[3] = {a, b, n};
    IOBIN4A(h, 3, kUnit, BIN_WRITE, status);
    std::vector<float> values(200, 1.0f);
    IOBIN4A(values.data(), 200, kUnit, BIN_WRITE, status);
    IOBINFINISH(BIN_WRITE, kUnit, status);
    fioClose(kUnit);
  };
  auto check = [&](const char* what) {
    SECTDATA.N = 17;
    SECTDATA.VFAC = 4;
    SECTDATA.V[0][0] = 123;
    TRSECTSTATE.LA = 2;
    PLSETWINDOW(-100, -100, 100, 100);
    EXPECT_EQ(readSection(0), -1) << what;
    EXPECT_EQ(SECTDATA.N, 17) << what;
    EXPECT_EQ(SECTDATA.VFAC, 4.0f) << what;
    EXPECT_EQ(SECTDATA.V[0][0], 123.0f) << what;
    EXPECT_EQ(TRSECTSTATE.LA, 2) << what;
    EXPECT_EQ(window(), (std::vector<float>{-100, -100, 100, 100})) << what;
    EXPECT_TRUE(strokes(host().drawing).empty()) << what;
  };
  header(1, 9, 3);
  check("b = 9");
  header(0, 1, 3);
  check("a = 0");
  header(1, 1, 6000);
  check("n = 6000");
  header(1, 1, -4);
  check("n = -4");
  writeSection(0.0f);
  check("stored factor 0");
  // A sound profile and window, then points up to the end of the data without a separator or
  // an end code: the read fails in the first pass.
  header(1, 1, 3);
  SECTDATA.N = 17;
  const int status = readSection(0, 100);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -10);
  EXPECT_EQ(SECTDATA.N, 17);
  EXPECT_EQ(SECTDATA.V[0][0], 123.0f);
  ASSERT_FALSE(host().errors.empty());  // the window of the file has no width: refused too
  EXPECT_EQ(host().errors.back(), "+++ERROR IN READING POINTS ON PATHLINES+++");
  EXPECT_EQ(window(), (std::vector<float>{-100, -100, 100, 100}));
}

TEST_F(ReaderTest, SectionFileTooLargeForTheStore) {
  writeSection();
  SECTDATA.N = 17;
  EXPECT_EQ(readSection(0, 2), -10);  // room for one triple of three
  EXPECT_EQ(host().errors, (std::vector<std::string>{
                               "+++PATHLINE FILE TOO LARGE TO BE READ BY PROGRAM, PROCESS "
                               "ABORTED+++"}));
  EXPECT_TRUE(strokes(host().drawing).empty());
  EXPECT_EQ(SECTDATA.N, 17);
  EXPECT_EQ(readSection(0, 3), 0);  // three triples fill nine values
}

TEST_F(ReaderTest, LayerRangeOfTheStoredPoints) {
  const struct {
    std::vector<float> layers;
    int lowest, highest;
  } cases[] = {{{3, 2, 4, 0, -2, 3}, 2, 4}, {{5}, 5, 5}, {{0, 2, 3}, 0, 3}, {{}, 0, 0}};
  for (const auto& c : cases) {
    std::vector<float> store(8 * c.layers.size() + 8, 0.0f);
    for (std::size_t i = 0; i < c.layers.size(); ++i) store[8 * i + 7] = c.layers[i];
    int lowest = -9, highest = -9;
    TRLAYERRANGE(store.data(), static_cast<int>(c.layers.size()), lowest, highest);
    EXPECT_EQ(lowest, c.lowest);
    EXPECT_EQ(highest, c.highest);
  }
}

// The section range of a layer runs from where the path enters it to where it leaves it.
TEST_F(ReaderTest, DrawStoredSetsTheSectionRange) {
  AQDATA.NLAYERS = 3;
  const float layers[] = {1, 1, 2, 2, 0, 3};
  std::vector<float> store;
  for (int i = 0; i < 6; ++i)
    store.insert(store.end(), {i == 0 ? 0.0f : 1.0f, 0, 0, 10.0f * i, 1.0f, 0, 0, layers[i]});
  SECTDATA.VFAC = 2;
  PLSETWINDOW(0, -10, 100, 10);
  host().clearOutput();
  TRDRAWSTORED(store.data(), 6, LTRUE);
  const TrSectState& t = TRSECTSTATE;
  EXPECT_EQ((std::vector<float>{t.SMIN[1], t.SMAX[1], t.SMIN[2], t.SMAX[2], t.SMIN[3]}),
            (std::vector<float>{0, 20, 20, 50, 50}));
  EXPECT_EQ(t.SMAX[3], RHUGE());
  const auto lines = polylines(host().drawing);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].front(), (std::pair<double, double>{100, 2}));
  EXPECT_EQ(lines[0].back(), (std::pair<double, double>{50, 2}));
}

TEST_F(ReaderTest, FindStart) {
  const struct {
    std::vector<float> A, xs;
    int limit;
    float abscissa;
    float x, value;
    int status;
    const char* message;
  } cases[] = {
      {{10, 20, 30}, {100, 110, 120}, 3, 15, 105, 15, 0, nullptr},
      // before A(1): extrapolated
      {{10, 20, 30}, {100, 110, 120}, 3, 5, 95, 5, 0, nullptr},
      {{10, 20, 30}, {100, 110, 120}, 3, 35, 0, -7, -1, "+++STARTING POINT NOT FOUND+++"},
      {{10}, {100}, 3, 5, 100, 10, -1, "+++STARTING POINT NOT FOUND+++"},
      {{10, 20, 30}, {100, 110, 120}, 1, 5, 100, 10, -1,
       "+++STARTING POINT OUT OF RANGE; MOVE FIRST POINT FORWARD+++"},
      // a point repeated (a step that ended where it began) gives an interval without length
      {{10, 10, 20}, {100, 100, 110}, 3, 5, 95, 5, 0, nullptr},
  };
  const float ys[] = {0, 0, 0};
  for (const auto& c : cases) {
    SECTDATA.N = static_cast<int>(c.A.size());
    std::copy(c.A.begin(), c.A.end(), SECTDATA.S);
    const float* xs = c.xs.data();
    host().clearOutput();
    cfloat start(-1, -1);
    float value = -7;
    int status = 9;
    TRFINDSTART(start, xs, ys, c.limit, c.abscissa, value, status);
    EXPECT_EQ(status, c.status) << c.abscissa;
    EXPECT_FLOAT_EQ(start.real(), c.x) << c.abscissa;
    EXPECT_EQ(start.imag(), 0.0f);
    EXPECT_EQ(value, c.value) << c.abscissa;
    if (c.message)
      EXPECT_EQ(host().errors, (std::vector<std::string>{c.message}));
    else
      EXPECT_TRUE(host().errors.empty());
  }
}
