// Density points of the model store with the real core: the push, the import, the "vdens"
// blocks and their round trip through the core's VARDENS module.
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "core/vardens/vardens.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/density/Density.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

// Fixture for density points that pass between the store, the core and the project text. The tests
// fill one side, run a transfer and read the other side, so they depend on the two changed flags,
// the store's for family 9 and the core's own, which decide whether a transfer does anything.
class DensityTest : public PolygonTest {
 protected:
  void TearDown() override {
    // Clearing the array does not free the points that addPoint made with new, so they are deleted
    // first.
    for (int i = 0; i < store_.DensityPoints().Count(); ++i) delete store_.DensityPoints()[i];
    store_.DensityPoints().Clear();
    PolygonTest::TearDown();
  }

  // Elevation comes before density here, while COREvdput and COREvdget take density first; both
  // are doubles, so a swap compiles without complaint.
  Density_c* addPoint(int layer, P at, double elevation, double density, int flag = 0) {
    auto* point = new Density_c;
    point->m_layer = layer;
    point->m_position = at;
    point->m_elevation = elevation;
    point->m_density = density;
    point->m_exclusion = flag;
    store_.DensityPoints().Append(point);
    return point;
  }

  struct CorePoint {
    int layer;
    P z;
    double elevation, density;
    int flag;
  };
  static std::vector<CorePoint> corePoints() {
    std::vector<CorePoint> points;
    // The core numbers its points from 1 and includes the last index.
    for (int i = 1; i <= COREvdgetnumber(); ++i) {
      CorePoint p{};
      int index = i;
      COREvdget(index, p.layer, p.z, p.density, p.elevation, p.flag);
      points.push_back(p);
    }
    return points;
  }

};

TEST_F(DensityTest, PushRunsInReverseStoreOrderOnlyWhenChanged) {
  startCore();
  addPoint(1, {1, 2}, -10, 1001);
  addPoint(1, {3, 4}, -20, 1002, 1);
  addPoint(1, {5, 6}, -30, 1003);
  values_.ClearChanged(9);
  store_.PutDensityPointsToCore();
  EXPECT_EQ(COREvdgetnumber(), 0) << "no push while the family is unchanged";

  // addPoint writes to the array directly and the flag was cleared after it, so the family has to
  // be marked by hand before a push runs.
  values_.SetChanged(9);
  // The value before the push is pinned so that the 1.0 found afterwards can only come from the
  // push.
  ASSERT_EQ(core::VDDATA.VDHSCALE[1], -1.0);
  store_.PutDensityPointsToCore();
  const std::vector<CorePoint> points = corePoints();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].z, P(5, 6));
  EXPECT_EQ(points[1].z, P(3, 4));
  EXPECT_EQ(points[1].flag, 1) << "the exclusion flag reaches the core";
  EXPECT_EQ(points[2].z, P(1, 2));
  EXPECT_DOUBLE_EQ(points[2].elevation, -10);
  EXPECT_DOUBLE_EQ(points[2].density, 1001);
  EXPECT_EQ(core::VDDATA.VDHSCALE[1], 1.0) << "the core's defaults are set after the points";
  EXPECT_FALSE(values_.IsChanged(9));
  // The push leaves the core's flag down as well, so the next import does not read back what was
  // just sent.
  EXPECT_EQ(CORElfvdchanged(), 0);

  // A second push empties the core's points first.
  values_.SetChanged(9);
  store_.PushDensity();
  // Three, not six: the points of the first push are gone.
  EXPECT_EQ(COREvdgetnumber(), 3);
}

TEST_F(DensityTest, ImportFollowsTheCoreAndDropsSurplusPoints) {
  startCore();
  Density_c* selected = addPoint(1, {9, 9}, 0, 1000);
  selected->ToggleSelected();
  // With the selected point the store holds four, two more than the core will have, so the import
  // has to drop some.
  for (int i = 0; i < 3; ++i) addPoint(1, {double(i), 0}, 0, 1000);
  COREvdresetgui();
  COREvdput(1, {7, 8}, 1010.25, -5.5, 1);
  COREvdput(1, {-1, -2}, 1020, -6, 0);
  COREvdsetchanged(1);
  store_.GetDensityPointsFromCore();
  ASSERT_EQ(store_.GetNumDensityPoints(), 2);
  // The selected point stood first in the store, yet the selection does not carry over to the
  // imported data.
  EXPECT_EQ(store_.GetNumSelectedDensityPoints(), 0);
  auto* first = static_cast<Density_c*>(store_.DensityPoints()[0]);
  EXPECT_EQ(first->m_position, P(7, 8));
  EXPECT_DOUBLE_EQ(first->m_density, 1010.25);
  EXPECT_DOUBLE_EQ(first->m_elevation, -5.5);
  EXPECT_EQ(first->m_exclusion, 1);

  // Unchanged in the core: nothing happens; an import of no points deletes them all.
  COREvdresetgui();
  COREvdsetchanged(0);
  store_.GetDensityPointsFromCore();
  // The core is already empty at this moment; the lowered flag alone keeps the two points in the
  // store.
  EXPECT_EQ(store_.GetNumDensityPoints(), 2);
  COREvdsetchanged(1);
  store_.GetDensityPointsFromCore();
  EXPECT_EQ(store_.GetNumDensityPoints(), 0);
}

TEST_F(DensityTest, BlocksHoldShortestNumbersAndLeaveOutExcludedPoints) {
  startCore();
  addPoint(1, {1.5, -2}, -30, 1025.5);
  addPoint(1, {0.1, 123456.789}, 2.25, 1000, 1);
  // Flag 2 does not exclude a point: only the one with flag 1 is missing from the block below.
  Density_c* last = addPoint(1, {-7, 8}, 0, 1e3, 2);
  EXPECT_EQ(written([&](std::FILE* f) { EXPECT_EQ(store_.SaveDensityPoints(f, 1), 2); }),
            "vdens\n  layer 1\n  input\n  1.5 -2 -30 1025.5\n  -7 8 0 1000\n  return\n");
  // A layer without points returns 0 and writes nothing, not even the block's header.
  EXPECT_EQ(written([&](std::FILE* f) { EXPECT_EQ(store_.SaveDensityPoints(f, 2), 0); }), "");

  last->ToggleSelected();
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedDensityPoints(f, 1); }),
            "vdens\n  layer 1\n  input\n  -7 8 0 1000\n  return\n");
  last->ToggleSelected();
  EXPECT_EQ(written([&](std::FILE* f) { store_.SaveSelectedDensityPoints(f, 1); }), "");
}

TEST_F(DensityTest, ParametersAreWrittenOnlyWhenSomeLayerHoldsAPoint) {
  startCore();
  std::FILE* file = std::tmpfile();
  store_.SaveFile() = file;
  // Reads the file from its start to its end. That leaves the position at the end, so a later
  // write appends.
  const auto contents = [file] {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
  };
  store_.WriteDensityParameters();
  EXPECT_EQ(contents(), "");
  addPoint(1, {0, 0}, 0, 1000);
  store_.WriteDensityParameters();
  EXPECT_EQ(contents().rfind("vdens\n", 0), 0u) << contents();
  // The store must not keep a pointer to a file that is closed on the next line.
  store_.SaveFile() = nullptr;
  std::fclose(file);
}

TEST_F(DensityTest, SavedBlockLoadsBackThroughTheCore) {
  startCore();
  addPoint(1, {100.125, -3.5}, -12.5, 1025.5);
  // One third has no finite decimal form, so it comes back equal only if enough digits are
  // written.
  addPoint(1, {1.0 / 3.0, 2e6}, 0.1, 1000.75);
  addPoint(1, {4, 4}, 0, 1030, 1);
  const std::string block = written([&](std::FILE* f) { store_.SaveDensityPoints(f, 1); });
  struct Values {
    P z;
    double elevation, density;
  };
  std::vector<Values> before;
  for (int i = 0; i < 2; ++i) {
    auto* point = static_cast<Density_c*>(store_.DensityPoints()[i]);
    // Values are copied because the import below may overwrite or delete the points themselves.
    before.push_back({point->m_position, point->m_elevation, point->m_density});
  }

  writeFile(dir_ / "model.dat", block + "switch\n  end\n");  // ends as a saved project ends
  // Marks the log's length, so that only errors from this load are counted.
  const std::size_t from = logFrom(0).size();
  console_.LoadFileIntoORVIK((dir_ / "model.dat").string());
  EXPECT_TRUE(errorLines(from).empty());
  store_.GetDensityPointsFromCore();
  ASSERT_EQ(store_.GetNumDensityPoints(), 2) << "the excluded point stays out";
  for (int i = 0; i < 2; ++i) {
    auto* point = static_cast<Density_c*>(store_.DensityPoints()[i]);
    EXPECT_EQ(point->m_position, before[i].z);
    EXPECT_DOUBLE_EQ(point->m_elevation, before[i].elevation);
    EXPECT_DOUBLE_EQ(point->m_density, before[i].density);
    EXPECT_EQ(point->m_exclusion, 0);
  }
}

}  // namespace
