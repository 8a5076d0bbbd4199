// The project file of the model store with the real core: whole files as exact texts, the
// reports, the round trip through "switch" into a fresh core and store, and failed saves that
// keep the previous file.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/bridge/CoreRoutines.h"
#include "gui/store/ArrayContainer.h"
#include "support/pending_calls.h"
#include "support/polygon_fixture.h"

using namespace aem;

namespace {

// Splits at each newline. The newline that ends the text adds no empty last line, so "a\nb\n"
// gives two lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Fixture with two stores. load() and save() work on whichever one app().store points to, while
// aquiferBlocks() and globalAquifers() ask store_ whatever the pointer says. A round trip fills
// store_, saves it, reads the file into fresh_ through a restarted core and compares the two.
class ProjectSaveTest : public PolygonTest {
 protected:
  void TearDown() override {
    // The polygons of fresh_ are deleted while app().store points to fresh_, and the pointer goes
    // back to store_ before the base class tears down. The loop takes index 0 each time and ends
    // when the count reaches zero.
    app().store = &fresh_;
    while (fresh_.PolygonCount() > 0) fresh_.DeletePolygon(fresh_.PolygonAt(0));
    app().store = &store_;
    PolygonTest::TearDown();
  }

  // The commands read into the core, then imported into the store.
  void load(const std::string& commands) {
    // The closing lines are the ones a saved project ends with, so callers pass just their command
    // blocks.
    writeFile(dir_ / "input.dat", commands + "switch\n  end\n");
    // The log's length before the read, so that error lines from earlier steps are not counted
    // against this input.
    const std::size_t from = logFrom(0).size();
    console_.LoadFileIntoORVIK((dir_ / "input.dat").string());
    // A fatal assertion leaves this function alone: the import below is skipped, but the calling
    // test goes on. It also needs a function that returns void, which is why load() returns
    // nothing.
    ASSERT_EQ(errorLines(from), std::vector<std::string>{});
    app().store->FromORVIK();
  }

  // The result is checked with EXPECT because a fatal assertion cannot be used in a function that
  // returns a value. After a failed save the file is still read, so the caller's text comparisons
  // run as well.
  std::string save(const std::string& name, bool selected = false) {
    const std::string path = (dir_ / name).string();
    const bool saved = selected ? app().store->SaveSelected(path) : app().store->Save(path);
    EXPECT_TRUE(saved) << name;
    return readFile(path);
  }

  // The console lines logged from index `from` on that report what was written.
  std::vector<std::string> reports(std::size_t from) const {
    std::vector<std::string> lines;
    for (const std::string& line : logFrom(from))
      if (line.rfind("Wrote ", 0) == 0) lines.push_back(line);
    return lines;
  }

  // The global aquifers' blocks (with the window line and the given block) as the store writes
  // them: the start-up model has one.
  std::string aquiferBlocks() {
    // Layers count from 1 up to and including the number of layers. As the store itself produces
    // this text, an expected file built from it checks where the blocks stand, not how they are
    // worded.
    return written([this](std::FILE* f) {
      for (int layer = 1; layer <= COREaqgetnlayers(); ++layer) store_.SaveInfAquifers(f, layer);
    });
  }
  int globalAquifers() {
    int n = 0;
    // A layer without a global aquifer gives a null pointer and adds 0; the others add 1.
    for (int layer = 1; layer <= COREaqgetnlayers(); ++layer) n += store_.GetInfAquifer(layer) != nullptr;
    return n;
  }

  // A new core and an empty store: the saved file is read as in a new run.
  void freshModel() { restartCore(fresh_); }

  // Filled from a saved file, so whatever the file lacks is missing here too and cannot be made up
  // for by store_.
  ArrayContainer_c fresh_;
};

// The order matters to the tests: SQ becomes polygon 0 and TRI polygon 1.
const char* const kPolygons =
    "poly\ninput SQ\n-50 -50\n50 -50\n50 50\n-50 50\nretu\n"
    "poly\ninput TRI\n100 0\n200 0\n150 80\nretu\n";

TEST_F(ProjectSaveTest, PolygonsLineSinksAndDoubleRootsAloneGiveOnlyTheirBlocks) {
  startCore();
  load(std::string(kPolygons) +
       "linesink\nhead\n4512345.5 10 4512400 10 12.5 [ls]\nretu\n"
       "droot\ndrain\n0 0 10 0 [d]\nretu\n");
  // Added straight to the store, after the import. It must not show up in the polygon block
  // expected below, which holds SQ and TRI alone.
  store_.NewPolygon(square(500, 500, 10).data(), 4, "AREL");

  const std::size_t from = logFrom(0).size();
  const std::string text = save("plain.dat");
  // Some expected values were not in the input: the "rad" and "tol" lines and the 1 before the
  // drain's label. Line-sink coordinates carry eight decimals of the mantissa, so 4512345.5 is
  // written as 4.51234550E+06, in steps of 0.01.
  EXPECT_EQ(text,
            "  return\n" + aquiferBlocks() +
            "polygon\n"
            "  input SQ\n  -50 -50\n  50 -50\n  50 50\n  -50 50\n"
            "  input TRI\n  100 0\n  200 0\n  150 80\n"
            "  return\n"
            "linesink\n  layer  1\n  head\n"
            "   4.51234550E+06  1.00000000E+01\n"
            "   4.51240000E+06  1.00000000E+01\n"
            "   1.25000000E+01 [ls]\n"
            "  return\n"
            "droot\n  rad 2\n  tol 0.001\n  layer 1\n  drain\n  0 0 10 0 1 [d]\n  return\n"
            "switch\n  end\n");

  // Every report in its order and wording; the "AREL" polygon is not counted.
  const std::string path = (dir_ / "plain.dat").string();
  const char* const counted[] = {
      "global aquifers to the file", "reference points to the file", "polygons to the file",
      "poly-aquifers to the file", "Given Wells to the file", "Warels to the file",
      "Head Specified Wells to the file", "Theiss Wells to the file",
      "Multi-Aquifer Wells to the file", "Resistance atards to the file",
      "Head atards to the file", "Leaky atards to the file",
      "Multi-Resistance atards to the file", "Multi-Head atards to the file",
      "Resistance varels to the file", "Leaky varels to the file", "Given varels to the file",
      "Multi-Resistance varels to the file", "Phreatic Storage varels to the file",
      "Resistance arels to the file", "Leaky arels to the file", "Given arels to the file",
      "Multi-Resistance arels to the file", "linesinks to the file",
      "double-root elements to the file", "string geometries to the file",
      "curvilinear strings to the file", "doublets to the file", "density points to the file",
      "warel sequences to the file"};
  std::vector<std::string> expected;
  for (const char* what : counted) {
    const std::string w(what);
    // The count is chosen by how the wording begins. "poly-aquifers" does not begin with
    // "polygons" and so falls through to 0, like the kinds that the input does not contain.
    const int n = w.rfind("global", 0) == 0     ? globalAquifers()
                  : w.rfind("polygons", 0) == 0    ? 2
                  : w.rfind("linesinks", 0) == 0   ? 1
                  : w.rfind("double-root", 0) == 0 ? 1
                                                   : 0;
    expected.push_back("Wrote " + std::to_string(n) + " " + w + " '" + path + "'");
  }
  // Comparing the whole list catches a missing, an extra or a swapped report, not just a wrong
  // count.
  EXPECT_EQ(reports(from), expected);
  EXPECT_TRUE(app().messages.empty());
}

TEST_F(ProjectSaveTest, SelectedFileHoldsTheFrameAndTheSelectedObjects) {
  startCore();
  load(std::string(kPolygons) +
       "well\nlayer 1\nhead\n10 10 12 0.5 [H1]\nretu\n"
       "refe\n100 100 10\nretu\n"
       "linesink\nhead\n0 10 40 10 12.5\nretu\n");
  ASSERT_EQ(COREaqgetnlayers(), 1);
  const std::size_t from = logFrom(0).size();
  // Nothing is selected yet. The save must still succeed and write a file that can be read.
  const std::string nothing = save("none.dat", true);
  // No line-sinks, no polygon, no well; the reference point and the end.
  EXPECT_EQ(nothing.find("linesink"), std::string::npos);
  EXPECT_EQ(nothing.find("polygon"), std::string::npos);
  EXPECT_EQ(nothing.find("well"), std::string::npos);
  EXPECT_EQ(nothing.rfind("  return\n", 0), 0u);
  EXPECT_NE(nothing.find("reference\n  layer 1\n  100 100 10\n  return\n"), std::string::npos);
  // 13 is the length of the closing text: 7 characters for "switch" and 6 for "  end", newlines
  // included.
  EXPECT_EQ(nothing.substr(nothing.size() - 13), "switch\n  end\n");
  const std::vector<std::string> lines = reports(from);
  ASSERT_EQ(lines.size(), 27u);  // no Warels, linesinks or double-root line
  const std::string path = (dir_ / "none.dat").string();
  EXPECT_EQ(lines[1], "Wrote 1 reference points to the file '" + path + "'");
  EXPECT_EQ(lines[2], "Wrote 0 polygons to the file '" + path + "'");
  // Theiss Wells stand at index 7 in a full save. Here the Warels line before them is left out,
  // which moves them to 6. The total drops from 30 to 27 in the same way.
  EXPECT_EQ(lines[6], "Wrote 0 Theiss Wells to the file '" + path + "'");

  // Selecting is done in two steps, the object's own flag and the store's list of selected
  // polygons; the test sets both. Index 1 is TRI.
  store_.PolygonAt(1)->ToggleSelected();
  store_.Selected(ArrayContainer_c::kPolygon).Append(store_.PolygonAt(1));
  const std::string some = save("some.dat", true);
  EXPECT_NE(some.find("polygon\n  input TRI\n"), std::string::npos);
  EXPECT_EQ(some.find("input SQ"), std::string::npos);
}

// A lake: its conductivity and its resistance VARELs belong to the polygon (Delete Selected takes
// them along), so a save of the polygon alone writes them, and the file reads back into the same
// lake; the well outside stays out.
TEST_F(ProjectSaveTest, SelectedPolygonSavesWithItsConductivityAndVarels) {
  startCore();
  // The permeability point 650 150 is the centre of the lake, and the four VAREL points lie within
  // its 500 to 800 by 0 to 300 square. The well at 0 0 lies outside.
  load("poly\ninput LAKE\n500 0\n800 0\n800 300\n500 300\nretu\n"
       "aqui\nperm 10\nthic 20\nbase 0\npor 0.25\nauto on\npoly LAKE\nperm 650 150 50\nretu\n"
       "well\nlayer 1\ngiven\n0 0 500 0.3 [PW1]\nretu\n"
       "varel\nlayer 1\ntop\npolygon LAKE\nresistance\n"
       "572 198 1000 20 5 [#1]\n735 216 1000 20 5 [#2]\n572 44 1000 20 5 [#3]\n"
       "735 44 1000 20 5 [#4]\nretu\n");
  ASSERT_EQ(store_.PolygonCount(), 1);
  store_.PolygonAt(0)->ToggleSelected();
  store_.Selected(ArrayContainer_c::kPolygon).Append(store_.PolygonAt(0));
  const std::string lake = save("lake.dat", true);
  EXPECT_NE(lake.find("  polygon LAKE\n    perm 650 150 50\n"), std::string::npos) << lake;
  for (const char* varel : {"572 198 1000 20 5 [#1]", "735 216 1000 20 5 [#2]",
                            "572 44 1000 20 5 [#3]", "735 44 1000 20 5 [#4]"})
    EXPECT_NE(lake.find(varel), std::string::npos) << varel << " in\n" << lake;
  EXPECT_EQ(lake.find("PW1"), std::string::npos) << lake;

  freshModel();
  const std::size_t from = logFrom(0).size();
  console_.LoadFileIntoORVIK((dir_ / "lake.dat").string());
  EXPECT_EQ(errorLines(from), std::vector<std::string>{});
  fresh_.FromORVIK();
  EXPECT_EQ(fresh_.PolyAquifers().Count(), 1);
  EXPECT_EQ(fresh_.All(ArrayContainer_c::kResistanceVA).Count(), 4);
  EXPECT_EQ(fresh_.All(ArrayContainer_c::kGivenWell).Count(), 0);
}

TEST_F(ProjectSaveTest, UniformFlowOfLayerTwoAfterTheWindowLine) {
  startCore();
  load("aqui\nperm 10\nthic 10\nbase 0\nretu\nwell\nlayer 2\nhead\n0 0 12 0.3\nretu\n"
       "given\nlayer 2\nunif 0.5 30\nretu\n");
  const std::string text = save("flow.dat");
  // The leading newline ties the match to the start of a line.
  const std::size_t window = text.find("\nwindow ");
  ASSERT_NE(window, std::string::npos);
  const std::size_t given = text.find("given\n  layer 2\n  uniflow 0.5 30\n return\n");
  // This has to be fatal: npos is the largest value of its type, so with the block missing the
  // order check below would pass.
  ASSERT_NE(given, std::string::npos);
  EXPECT_LT(window, given);
}

// The model as the core holds it, saved, read into a new core and store and saved again.
const char* const kModel =
    "aqui\nperm 10\nthic 10\nbase 0\nlaye 2\nperm 5\nthic 10\nbase -20\nretu\n"
    "poly\ninput SQ\n-50 -50\n50 -50\n50 50\n-50 50\nretu\n"
    "well\nlayer 2\ngiven\n100 200 50 0.3 [Pump_1]\n-100.5 20 7.5 0.25\nhead\n10 10 12 0.5 [H1]\n"
    "retu\n"
    "well\nlayer 1\ntwell\n5 5 [T]\n100 0.3 0 0.2\nretu\n"
    "refe\n100 100 10\nretu\n"
    "linesink\nlayer 1\nhead\n4512345.5 10 4512400 10 12.5 [ls]\nretu\n"
    "droot\nlayer 1\ncrack\n0 0 10 0 100 0.5 0.25\ncanal\n0 5 10 5 12.5 3\nleak\n"
    "0 9 10 9 250 0.75 0.35 [wall]\ndrain\n20 0 30 0\nimperm\n20 5 30 5\ncont 5\n"
    "pole 2 1\nlayer 2\ndrain\n40 40 50 50 5 [poles]\nretu\n";

TEST_F(ProjectSaveTest, RoundTripGivesTheSameFile) {
  startCore();
  load(kModel);
  const std::string first = save("first.dat");
  // A line of exactly 80 characters still passes.
  for (const std::string& line : linesOf(first)) EXPECT_LE(line.size(), 80u) << line;
  // The line-sink end comes back exactly.
  EXPECT_NE(first.find("   4.51234550E+06  1.00000000E+01\n"), std::string::npos);
  EXPECT_NE(first.find("  twell\n"), std::string::npos);
  EXPECT_NE(first.find("droot\n"), std::string::npos);

  freshModel();
  const std::size_t from = logFrom(0).size();
  console_.LoadFileIntoORVIK((dir_ / "first.dat").string());
  EXPECT_EQ(errorLines(from), std::vector<std::string>{});
  fresh_.FromORVIK();
  EXPECT_EQ(fresh_.PolygonCount(), 1);
  EXPECT_EQ(fresh_.All(ArrayContainer_c::kTheissWell).Count(), 1);
  // Five elements on layer 1 (crack, canal, leak, drain, imperm) and the drain on layer 2. The
  // "cont" and "pole" lines add none.
  EXPECT_EQ(COREdrnumber(), 6);
  // Equal files alone would not reveal something that the first save had already dropped, hence
  // the searches and counts above.
  EXPECT_EQ(save("second.dat"), first);
}

TEST_F(ProjectSaveTest, RoundTripWithAquifersRainAndInhomogeneity) {
  startCore();
  // SQ comes first because the aquifer block refers to it by name. From kModel only the part from
  // its first "well" on is used, which leaves out its own aquifer and polygon blocks.
  load("poly\ninput SQ\n-50 -50\n50 -50\n50 50\n-50 50\nretu\n"
       "aqui\nperm 10\nthic 10\nbase 0\nlaye 2\nperm 5\nthic 10\nbase -20\nlaye 1\n"
       "poly SQ\nperm 0 0 50\nretu\n" +
       std::string(kModel).substr(std::string(kModel).find("well")) +
       "well\nlayer 1\nmulti 2\n2500 -7.5 100 0.3 [Deep]\nretu\n"
       "given\nlayer 1\nrain 1.234e-4 0 0 500 250 0\nlayer 2\nunif 0.5 30\nretu\n");
  const std::string first = save("first.dat");
  // Typed as 1.234e-4, written without an exponent.
  EXPECT_NE(first.find("  rain 0.0001234 0 0 500 250 0\n"), std::string::npos);
  EXPECT_NE(first.find("  multi 2\n"), std::string::npos);
  for (const std::string& line : linesOf(first)) EXPECT_LE(line.size(), 80u) << line;

  freshModel();
  const std::size_t from = logFrom(0).size();
  console_.LoadFileIntoORVIK((dir_ / "first.dat").string());
  EXPECT_EQ(errorLines(from), std::vector<std::string>{});
  fresh_.FromORVIK();
  EXPECT_EQ(fresh_.PolyAquifers().Count(), 1);
  EXPECT_EQ(save("second.dat"), first);
}

TEST_F(ProjectSaveTest, MissingDirectoryIsReportedAndNothingElse) {
  startCore();
  const std::size_t from = logFrom(0).size();
  const std::string path = (dir_ / "missing" / "model.dat").string();
  EXPECT_FALSE(store_.Save(path));
  // Fatal, because the next lines index the first message.
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].text,
            "Could not open the file " + path + ": No such file or directory");
  EXPECT_EQ(app().messages[0].title, "Error");
  EXPECT_TRUE(reports(from).empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST_F(ProjectSaveTest, TargetThatCannotBeReplacedIsReported) {
  startCore();
  const std::filesystem::path path = dir_ / "taken.dat";
  // A directory with something in it stands where the file should go, so the finished file cannot
  // take its place.
  std::filesystem::create_directories(path / "inside");
  const std::size_t from = logFrom(0).size();
  EXPECT_FALSE(store_.Save(path.string()));
  ASSERT_EQ(app().messages.size(), 1u);
  EXPECT_EQ(app().messages[0].text, "Could not overwrite '" + path.string() + "': Is a directory");
  EXPECT_TRUE(reports(from).empty());
  EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
  int files = 0;
  // Names that begin with ".taken.dat." belong to the new file before it takes the target's name;
  // none may be left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files += entry.path().filename().string().rfind(".taken.dat.", 0) == 0;
  EXPECT_EQ(files, 0) << "the new file is removed";
}

// A save in a child process whose files may not grow past 64 bytes: the write fails.
TEST_F(ProjectSaveTest, FailedWriteKeepsTheOldFile) {
  startCore();
  load(kPolygons);
  const std::filesystem::path path = dir_ / "model.dat";
  writeFile(path, "old project\n");
  const auto files = [this] {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path());
    // The order of a directory listing is unspecified, so the names are sorted to make two
    // listings comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::filesystem::path> before = files();
  // Output still in the buffers would be copied into the child and could come out twice.
  std::fflush(nullptr);
  // The size limit is set in a child because it holds for the whole process and would otherwise
  // hit the tests that follow.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process. Ignored, it lets the write fail with "File too
    // large", so that Save can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::size_t from = logFrom(0).size();
    const bool saved = store_.Save(path.string());
    const bool box = app().messages.size() == 1 &&
                     app().messages[0].text ==
                         "Could not write the file " + path.string() + ": File too large" &&
                     app().messages[0].title == "Error";
    // An assertion failing in the child would not reach the parent's results, so the checks are
    // folded into the exit status: 0 if all hold, 1 if not. _exit also skips the exit handlers
    // inherited from the parent.
    _exit(!saved && box && reports(from).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // If a signal ended the child, the exit status read below would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saved, or no error box, or a report line";
  EXPECT_EQ(readFile(path), "old project\n");
  EXPECT_EQ(files(), before) << "a file of the failed save is left";
}

TEST_F(ProjectSaveTest, ReplacedFileKeepsItsPermissions) {
  startCore();
  const std::filesystem::path path = dir_ / "model.dat";
  writeFile(path, "old\n");
  // Read and write for the owner and read for the group, 0640: a mode that a newly created file is
  // unlikely to get by itself.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(store_.Save(path.string()));
  EXPECT_EQ(readFile(path), "  return\n" + aquiferBlocks() + "switch\n  end\n");
  // The mask keeps the read, write and execute bits and leaves out the set-id and sticky bits.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

}  // namespace
