// An Add names each setting the model takes from the added file.
#include <filesystem>
#include <string>
#include <vector>

#include "gui/aquifer/Aquifer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/StoreAdd.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

// The fixture adds nothing to PolygonTest but a suite name. One test takes a ModelBeforeAdd, loads
// a file through the console and checks the sentences built from the difference; the other sets up
// by hand the state a load leaves behind and runs only the rekeying.
class StoreAddTest : public PolygonTest {};

TEST_F(StoreAddTest, SettingsTheFileSetsAreNamedAndNothingWhenItSetsNone) {
  startCore();
  COREaqputlayer(1, 0.0, 10.0, 10.0, 0.3, 1);
  // Read first so that the settings file can ask for the opposite, which makes the load a change
  // whichever value the core starts with.
  const bool autoDoublets = GetPolyAquiferAutoDoublets();
  const std::filesystem::path plain = dir_ / "plain.dat";
  // A lone well adds an element but sets nothing, so the list must be empty.
  writeFile(plain, "well\n  given\n  0 0 100 0.3\n  return\nswitch\n  end\n");
  ModelBeforeAdd before = TakeModelBeforeAdd(store_);
  console_.LoadFileIntoORVIK(plain.string());
  EXPECT_EQ(SettingsTakenByAdd(before), std::vector<std::string>{});

  const std::filesystem::path settings = dir_ / "settings.dat";
  writeFile(settings,
            "aquifer\n  layer 2\n  perm 5\n  thic 10\n  base -20\n  por 0.3\n  auto " +
                std::string(autoDoublets ? "off" : "on") +
                "\n  ret\ngiven\n  layer 1\n  rain 0.001 0 10 500 250 0\n  layer 2\n"
                "  uniflow 0.5 30\n return\nswitch\n  end\n");
  // Taken afresh after the plain load, so the comparison covers the second file alone.
  before = TakeModelBeforeAdd(store_);
  console_.LoadFileIntoORVIK(settings.string());
  const std::string was = autoDoublets ? "on" : "off", is = autoDoublets ? "off" : "on";
  // The order counts: uniform flow comes before rain here, though the file gives rain first.
  EXPECT_EQ(SettingsTakenByAdd(before),
            (std::vector<std::string>{
                "layers: 2 from the file; the model had 1",
                "uniform flow of layer 2: 0.5 at 30 degrees from the file; the model had none",
                "rain: 0.001 in an ellipse of axes 500 and 250 at (0, 10), turned 0 degrees from "
                "the file; the model had none",
                "automatic doublets: " + is + " from the file; the model had " + was}));
  // Puts back the value that the loaded file flipped.
  SetPolyAquiferAutoDoublets(autoDoublets);
}

// The model's POLYGON_#1 and POLYGON_#2 set aside while the file's two came in under those
// keys: the file's take the next numbers above every default key, #4 and #5 past the model's #3,
// one after the other, and the model's have theirs back.
TEST_F(StoreAddTest, RenamedPolygonKeysTakeTheNextFreeNumbersInTurn) {
  // The set-aside pair goes in first because the last two checks find it at indexes 0 and 1.
  add(square(0, 0, 10), "ADDED_ASIDE_P1");
  add(square(20, 0, 10), "ADDED_ASIDE_P2");
  add(square(40, 0, 10), "POLYGON_#3");
  Polygon_c* first = add(square(0, 20, 10), "POLYGON_#1");
  Polygon_c* second = add(square(20, 20, 10), "POLYGON_#2");
  KeysSetAside aside;
  // Each pair holds the model's own key, then the key its polygon bears meanwhile.
  aside.polygons = {{"POLYGON_#1", "ADDED_ASIDE_P1"}, {"POLYGON_#2", "ADDED_ASIDE_P2"}};
  EXPECT_EQ(RekeyAddedStringsAndPolygons(store_, aside),
            (std::vector<std::string>{
                "the file's polygon POLYGON_#1 is now POLYGON_#4 (the model has a polygon "
                "POLYGON_#1)",
                "the file's polygon POLYGON_#2 is now POLYGON_#5 (the model has a polygon "
                "POLYGON_#2)"}));
  EXPECT_EQ(std::string(first->GetKey()), "POLYGON_#4");
  EXPECT_EQ(std::string(second->GetKey()), "POLYGON_#5");
  EXPECT_EQ(std::string(store_.PolygonAt(0)->GetKey()), "POLYGON_#1");
  EXPECT_EQ(std::string(store_.PolygonAt(1)->GetKey()), "POLYGON_#2");
}

}  // namespace
