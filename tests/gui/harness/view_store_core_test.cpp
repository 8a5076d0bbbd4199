// The store and the core hold the same model: elements typed at the console are drawn and saved
// (a reopened project solves to the same heads, a well-area element with its typed resistance),
// a deleted polygon takes its automatic doublets with it, and an Add whose polygon key the model
// has already gives the file's polygon a key of its own.
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/elements/superposition.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/harness/view_harness.h"
#include "gui/polygon/Polygon.h"
#include "gui/store/ArrayContainer.h"
#include "support/two_layer_project.h"
#include "support/view_access.h"

using Access = aem::OrvikViewTestAccess;

namespace {


// One layer, a lake polygon with automatic doublets, one well.
const char* const kLake =
    "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.3\n  ret\n"
    "reference\n  layer 1\n  1000 0 25\n  return\n"
    "polygon\n  input LAKE\n  169 226\n  344 226\n  475 96\n  169 51\n  return\n"
    "aquifer\n  order 6\n  overspec 4\n  auto on\n  layer 1\n  polygon LAKE\n"
    "    perm 256 139 50\n  return\n"
    "well\n  layer 1\n  given\n  81.8 139.2 200 0.03 [W1]\n  return\nswitch\n  end\n";

class StoreCoreHarness : public ViewHarness {
 protected:
  aem::ArrayContainer_c& store() { return *aem::app().store; }
  int givenWells() { return store().All(aem::ArrayContainer_c::kGivenWell).Count(); }
  std::vector<double> heads(const std::vector<std::complex<double>>& points) {
    std::vector<double> h;
    for (const auto& z : points) h.push_back(core::SPHEADD(1, z));
    return h;
  }
  static std::string text(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int consoleCount(const std::string& part) {
    int n = 0;
    for (const std::string& line : consoleLog()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

}  // namespace

// The well-area element typed at the console: in the store, drawn with its well, saved, and the
// reopened project solves to the same heads with the same well-area element in the core.
TEST_F(StoreCoreHarness, AWellAreaElementTypedAtTheConsoleIsSavedAndReopened) {
  std::ofstream("two.dat") << kTwoLayerProject;
  start();
  step(3);
  openProject("two.dat");
  ASSERT_EQ(givenWells(), 2);
  typeLines({"ware", "appr", "poly POLYGON_#1", "well", "180 140 500 0.3 [WA1]", "resi auto",
             "boun 2", "retu", "retu", "retu"});
  step(5);
  EXPECT_EQ(aem::COREwagetwells(), 1);
  EXPECT_EQ(store().CountWarelWells(), 1) << "the store holds the element";
  EXPECT_EQ(givenWells(), 3) << "with the given well it belongs to";
  // The notice that says so, whole and titled as a notice.
  const std::string notice =
      "1 well-area element(s) had a well that is not among the model's given wells. Each such "
      "well was added as a given well (its position, discharge, radius and label), as a "
      "well-area element models the leakage that its given well draws.";
  int told = 0;
  for (std::size_t i = 0; i < Access::messages(view()).size(); ++i)
    if (Access::messages(view())[i].find("added as a given well") != std::string::npos) {
      ++told;
      EXPECT_EQ(Access::messages(view())[i], notice);
      EXPECT_EQ(Access::messageNames(view())[i], "Information");
    }
  EXPECT_EQ(told, 1);
  while (!Access::messages(view()).empty()) {
    const std::size_t n = Access::messages(view()).size();
    const std::string name = Access::messageNames(view()).front();
    okWhenShown(name.c_str());
    ASSERT_TRUE(stepUntil([&] { return Access::messages(view()).size() < n; }, 300));
  }
  typeLines({"solv"});
  const std::vector<std::complex<double>> points = {{180, 150}, {0, 0}, {300, 120}};
  const std::vector<double> solved = heads(points);

  atNextUpdate([this] { view().SaveProject((dir_ / "saved.dat").string(), false); });
  step(5);
  const std::string saved = text("saved.dat");
  EXPECT_NE(saved.find("warel"), std::string::npos) << saved;
  // The label in one pair of brackets, as typed.
  EXPECT_NE(saved.find("180 140 500 0.3 [WA1]"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("[["), std::string::npos) << saved;

  restart();
  step(3);
  openProject("saved.dat");
  EXPECT_EQ(aem::COREwagetwells(), 1);
  EXPECT_EQ(store().CountWarelWells(), 1);
  EXPECT_EQ(givenWells(), 3);
  typeLines({"solv"});
  const std::vector<double> reopened = heads(points);
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(reopened[i], solved[i], 1e-6) << i;
  // Saved again from the reopened project: the same line.
  atNextUpdate([this] { view().SaveProject((dir_ / "again.dat").string(), false); });
  step(5);
  const std::string again = text("again.dat");
  EXPECT_NE(again.find("180 140 500 0.3 [WA1]"), std::string::npos) << again;
  EXPECT_EQ(again.find("[["), std::string::npos) << again;
}

// A well-area element typed at the console with a resistance of its own (RESI) keeps it: it asks
// for no aquitard data, the solve takes it (the reach 4 sqrt(kHc): 565.7 for c = 100 where the
// aquitard data's 1000 give 1789), the saved block names it and the reopened project solves
// with it again.
TEST_F(StoreCoreHarness, AWellAreaResistanceTypedAtTheConsoleIsKept) {
  const std::string model =
      "aquifer\n  layer 1\n  global\n    base 0\n    perm 10\n    thick 20\n    por 0.25\n  ret\n"
      "reference\n  layer 1\n  1500 0 25\n  return\n"
      "polygon\n  input BLOCK\n  500 0\n  800 0\n  800 300\n  500 300\n  return\n"
      "well\n  layer 1\n  given\n  0 0 500 0.3 [PW1]\n  return\n";
  const std::string aquitard =
      "atard\n  layer 1\n  top\n  polygon BLOCK\n  rresistivity\n  delta 0\n  700 80 1000\n"
      "  return\natard\n  layer 1\n  top\n  polygon BLOCK\n  fhead\n  delta 0\n  590 200 20\n"
      "  return\n";
  const struct {
    const char* name;
    std::string text;
    const char* saved;
  } cases[] = {
      {"no aquitard data", model, "kept.dat"},
      {"the aquitard data's own resistance at the well", model + aquitard, "kept_at.dat"},
  };
  const std::vector<std::complex<double>> points = {{600, 100}, {0, 100}, {1000, 0}};
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    step(3);
    std::ofstream("block.dat") << c.text << "switch\n  end\n";
    openProject("block.dat");
    closeMessages();
    typeLines({"WARE", "POLY BLOCK", "WELL", "650 150 100 0.3 [WA1]", "RESI 100", "BOUN 1",
               "RETU", "RETU", "RETU"});
    std::string boxes = closeMessages();
    EXPECT_EQ(boxes.find("Error"), std::string::npos) << boxes;
    ASSERT_EQ(store().CountWarelWells(), 1) << boxes;
    typeLines({"solv"});
    boxes += closeMessages();
    EXPECT_EQ(consoleCount("(REACH 565.7)"), 1) << boxes;
    const std::vector<double> solved = heads(points);

    atNextUpdate([&] { view().SaveProject((dir_ / c.saved).string(), false); });
    step(5);
    const std::string saved = text(c.saved);
    EXPECT_NE(saved.find("    polygon BLOCK\n    resistance 100\n    boundary 1\n"),
              std::string::npos)
        << saved;

    restart();
    step(3);
    boxes = openProject(c.saved) + closeMessages();
    EXPECT_EQ(boxes.find("Error"), std::string::npos) << boxes;
    typeLines({"solv"});
    boxes += closeMessages();
    EXPECT_EQ(consoleCount("(REACH 565.7)"), 1) << boxes;
    const std::vector<double> reopened = heads(points);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(reopened[i], solved[i], 1e-6) << i;
  }
}

// Other families typed at the console reach the saved project too: a reopened model solves to
// the same heads.
TEST_F(StoreCoreHarness, FamiliesTypedAtTheConsoleAreSaved) {
  start();
  step(3);
  typeLines({"aqui", "perm 10", "thic 20", "base 0", "retu", "refe", "1000 0 25", "retu",
             "give", "unif 0.5 0", "retu", "well", "given", "0 0 100 0.3", "retu", "well",
             "head", "-100 50 22 0.3", "retu", "line", "head", "50 -50 80 -60 21", "retu",
             "poly", "inpu SQ", "100 100", "200 100", "200 200", "100 200", "retu",
             "aqui", "auto on", "poly SQ", "perm 50", "retu"});
  typeLines({"solv"});
  const std::vector<std::complex<double>> points = {{10, 10}, {150, 150}, {-50, -80}};
  const std::vector<double> solved = heads(points);
  atNextUpdate([this] { view().SaveProject((dir_ / "typed.dat").string(), false); });
  step(5);
  restart();
  step(3);
  openProject("typed.dat");
  typeLines({"solv"});
  const std::vector<double> reopened = heads(points);
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(reopened[i], solved[i], 1e-6) << i;
}

// A deleted polygon takes its automatic doublets from the store and the core: nothing of it is
// drawn and the next solve has no doublets.
TEST_F(StoreCoreHarness, ADeletedPolygonTakesItsAutomaticDoublets) {
  std::ofstream("lake.dat") << kLake;
  start();
  step(3);
  openProject("lake.dat");
  typeLines({"solv"});
  step(5);
  ASSERT_GT(aem::COREdbgetnumber(), 0);
  ASSERT_GT(store().Doublets().Count(), 0);
  atNextUpdate([this] {
    store().DeleteElement(store().PolygonAt(0));
  });
  step(5);
  EXPECT_EQ(store().PolygonCount(), 0);
  EXPECT_EQ(store().Doublets().Count(), 0) << "not drawn";
  const int before = consoleCount("DOUBLETS");
  const std::size_t from = consoleLog().size();
  typeLines({"solv"});
  EXPECT_EQ(aem::COREdbgetnumber(), 0) << "not in the core";
  EXPECT_EQ(store().Doublets().Count(), 0);
  EXPECT_GT(consoleCount("DOUBLETS"), before);
  const std::vector<std::string> log = consoleLog();
  for (std::size_t i = from; i < log.size(); ++i) {
    const std::string& line = log[i];
    if (line.find("DOUBLETS") != std::string::npos) {
      EXPECT_EQ(line.find(" 24"), std::string::npos) << line;
    }
  }
  // Only the well is left: the head is the well's in the uniform aquifer.
  atNextUpdate([this] { view().SaveProject((dir_ / "after.dat").string(), false); });
  step(5);
  EXPECT_EQ(text("after.dat").find("doublet"), std::string::npos);
}

// An Add whose polygon key the model has already (in any case) gives the file's polygon a key
// of its own ("LAKE-1"), and the file's conductivity inside it follows it; a file of new keys
// keeps them.
TEST_F(StoreCoreHarness, AnAddWithATakenPolygonKeyRenamesTheFilesPolygon) {
  std::ofstream("lake.dat") << kLake;
  // The same lake 600 m south, under the key in lower case.
  std::string again = kLake;
  for (const auto& [from, to] :
       std::vector<std::pair<std::string, std::string>>{{"input LAKE", "input lake"},
                                                         {"polygon LAKE", "polygon lake"},
                                                         {"169 226", "169 -374"},
                                                         {"344 226", "344 -374"},
                                                         {"475 96", "475 -504"},
                                                         {"169 51", "169 -549"},
                                                         {"perm 256 139 50", "perm 256 -461 80"},
                                                         {"81.8 139.2", "81.8 -460.8"}})
    again.replace(again.find(from), from.size(), to);
  std::ofstream("again.dat") << again;
  std::string other = kLake;
  other.replace(other.find("input LAKE"), 10, "input POND");
  other.replace(other.find("polygon LAKE"), 12, "polygon POND");
  other.replace(other.find("169 226"), 7, "169 826");
  other.replace(other.find("344 226"), 7, "344 826");
  other.replace(other.find("475 96"), 6, "475 696");
  other.replace(other.find("169 51"), 6, "169 651");
  other.replace(other.find("perm 256 139"), 12, "perm 256 739");
  std::ofstream("other.dat") << other;
  start();
  step(3);
  openProject("lake.dat");
  ASSERT_EQ(store().PolygonCount(), 1);
  const std::string notice = openProject("again.dat", 1) + closeMessages();
  EXPECT_NE(notice.find("the file's polygon LAKE is now LAKE-1"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("Error"), std::string::npos) << notice;
  EXPECT_EQ(givenWells(), 2);
  ASSERT_EQ(store().PolygonCount(), 2);
  EXPECT_STREQ(store().PolygonAt(0)->GetKey(), "LAKE");
  EXPECT_STREQ(store().PolygonAt(1)->GetKey(), "LAKE-1");

  openProject("other.dat", 1);
  closeMessages();
  ASSERT_EQ(store().PolygonCount(), 3);
  EXPECT_STREQ(store().PolygonAt(2)->GetKey(), "POND");
  atNextUpdate([this] { view().SaveProject((dir_ / "all.dat").string(), false); });
  step(5);
  const std::string saved = text("all.dat");
  for (const char* block :
       {"  polygon LAKE\n    perm 256 139 50", "  polygon LAKE-1\n    perm 256 -461 80",
        "  polygon POND\n    perm 256 739 50"})
    EXPECT_NE(saved.find(block), std::string::npos) << block << " in " << saved;
}

// Each of the families below typed at the console into a model of two layers reaches the store
// and the saved project: the reopened project holds the family's block and solves to the same
// heads in both layers.
TEST_F(StoreCoreHarness, EachFamilyTypedAtTheConsoleIsSavedAndReopened) {
  const std::vector<std::string> base = {
      "aquifer", "layer 1", "global", "base 0", "perm 10", "thick 20", "por 0.3", "ret",
      "aquifer", "layer 2", "global", "base -40", "perm 5", "thick 20", "por 0.3", "ret",
      "reference", "layer 1", "1000 0 25", "return", "reference", "layer 2", "1000 0 25",
      "return", "polygon", "input SQ", "100 100", "300 100", "300 250", "100 250", "return",
      "well", "layer 1", "given", "0 0 200 0.03 [W1]", "return"};
  const struct {
    const char* family;
    const char* block;  // the saved project's block of the family
    std::vector<std::string> lines;
  } cases[] = {
      // The aquitard's points give the resistance and the head of the VAREL on its top.
      {"aquitards", "atard",
       {"atard", "layer 1", "top", "polygon SQ", "rres", "200 180 100 [R1]", "250 150 100",
        "fhead", "200 180 30 [H1]", "250 150 30", "return", "varel", "layer 1", "top",
        "polygon SQ", "resi", "200 180", "250 150", "150 120", "return"}},
      {"VAREL", "varel",
       {"varel", "polygon SQ", "given", "200 200 0.001 [V1]", "250 150 0.002 [V2]", "return"}},
      {"area elements", "arel",
       {"arel", "given", "-300 -350", "-150 -350", "-150 -200", "-300 -200", "-0.002",
        "return"}},
      {"curvilinear strings", "curel",
       {"string", "open", "input RIVER", "cu", "-381.6 -53.39", "-276.6 -97.16",
        "-162.8 -132.17", "cu", "-67.47 -161.5", "38.51 -175.93", "return", "return", "curel",
        "layer 1", "string RIVER", "head", "element 1 6 4", "element 2 6 4",
        "boundary condition", "-329.14 -74.50 20 1", "30.0 -174.0 18 1", "return", "return"}},
      {"density points", "vdens",
       {"vdens", "layer 1", "input", "0 0 10 1000", "100 0 10 1010", "0 100 10 1025",
        "return"}},
  };
  const std::vector<std::complex<double>> points = {{200, 180}, {-50, 20}, {-220, -280}};
  const auto bothLayers = [&] {
    std::vector<double> h = heads(points);
    for (const auto& z : points) h.push_back(core::SPHEADD(2, z));
    return h;
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    restart();
    step(3);
    std::vector<std::string> lines = base;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    typeLines(lines);
    std::string boxes = closeMessages();
    typeLines({"solv"});
    boxes += closeMessages();
    const std::vector<double> solved = bothLayers();
    const std::string file = std::string(c.block) + ".dat";
    atNextUpdate([this, file] { view().SaveProject((dir_ / file).string(), false); });
    step(5);
    const std::string saved = text(file);
    EXPECT_NE(saved.find("\n" + std::string(c.block)), std::string::npos) << saved;
    restart();
    step(3);
    boxes += openProject(file) + closeMessages();
    typeLines({"solv"});
    boxes += closeMessages();
    const std::vector<double> reopened = bothLayers();
    for (std::size_t i = 0; i < solved.size(); ++i)
      EXPECT_NEAR(reopened[i], solved[i], 1e-6) << "point " << i % points.size() << ", layer "
                                                 << 1 + i / points.size() << "\n"
                                                 << boxes << saved;
  }
}
