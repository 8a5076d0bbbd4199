// The settings file: keys, echo lines, errors, and the font the display scale gives.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <climits>
#include <sstream>

#include "gui/app/AppContext.h"
#include "gui/app/EmbeddedFont.h"
#include "gui/app/OrvikView.h"
#include "gui/app/ViewSettings.h"
#include "gui/testhooks.h"
#include "support/headless_toolkit.h"

using aem::ParseViewSettings;
using aem::ViewSettings;

namespace {

// Outcome of one parse: the return value, the settings as the call left them, and the text of each
// stream. The two texts stay apart because a test must tell a refusal written to standard output
// from a parse error written to standard error.
struct Parsed {
  bool ok;
  ViewSettings s;
  std::string out;
  std::string err;
};

// Runs ParseViewSettings on literal text, with string streams in place of the program's output. A
// null argument reaches the parser as a null pointer, which means that there is no file; an empty
// string would instead be a file without content. `Parsed p{}` makes the settings start from their
// defaults, so a key the parser ignores still shows its default afterwards.
Parsed parse(const char* json) {
  Parsed p{};
  std::ostringstream out, err;
  // A std::string must not be built from a null pointer, hence the choice here. The string is a
  // named local because its address is handed to the parser and must stay valid through the call.
  const std::string text = json != nullptr ? json : "";
  p.ok = ParseViewSettings(json != nullptr ? &text : nullptr, p.s, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// A missing file is no failure: the parse returns true, says so on standard output and leaves each
// setting checked here at its default.
TEST(ViewSettings, NoFileKeepsTheDefaults) {
  const Parsed p = parse(nullptr);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.out, "File 'settings.json' not found, using default settings.\n");
  EXPECT_EQ(p.s.width, 1130);
  EXPECT_EQ(p.s.height, 625);
  EXPECT_FALSE(p.s.HasPosition());
  EXPECT_TRUE(p.s.dpiScaling);
  EXPECT_TRUE(p.s.autoGridAfterSolve && p.s.autoPlotAfterGrid && p.s.autoToggleResultsMode);
  EXPECT_EQ(p.s.layersToShow, 3);
}

// Mixes keys that are taken with keys whose value has the wrong type. An ignored key leaves its
// default and prints no echo line, so the exact comparison of the output also proves that "display
// scale" and "auto-toggle results mode" were passed over. The echo order is not the file's order:
// the basemap line precedes the layers line although its key comes last.
TEST(ViewSettings, KeysAreEchoedAndOfTheWrongTypeIgnored) {
  const Parsed p = parse(R"({
    "display scale": "2",
    "initial app position": {"x": 0, "y": 300},
    "initial app size": {"width": 800.4, "height": 600.6},
    "testing": true,
    "font": "proggyclean",
    "number of layers to show": 4,
    "auto-toggle results mode": "no",
    "basemap file": "map.png"
  })");
  ASSERT_TRUE(p.ok) << p.err;
  EXPECT_TRUE(p.s.dpiScaling);  // a string is not a number
  EXPECT_FLOAT_EQ(p.s.displayScale, 1.0f);
  EXPECT_FALSE(p.s.HasPosition());  // both must exceed 0
  // Sizes are rounded to the nearest whole number, not cut: 800.4 becomes 800 and 600.6 becomes
  // 601. The echo line shows the rounded values.
  EXPECT_EQ(p.s.width, 800);
  EXPECT_EQ(p.s.height, 601);
  EXPECT_FALSE(p.s.proggyClean);  // the name is compared exactly
  EXPECT_TRUE(p.s.autoToggleResultsMode);
  EXPECT_EQ(p.s.layersToShow, 4);
  EXPECT_EQ(p.s.basemapFile, "map.png");
  EXPECT_EQ(p.out,
            "  ... initial app position: 0, 300\n"
            "  ... initial app size: 800, 601\n"
            "  ... testing: true\n"
            "  ... use ProggyClean font: false\n"
            "  ... basemap file: map.png\n"
            "  ... number of layers to show: 4\n");
}

// The counterpart of the ignored string scale: a real number is stored and also switches
// dpiScaling off, so an explicit scale is not combined with the one followed from the display.
TEST(ViewSettings, NumberScaleTurnsDpiFollowingOffAndExactProggyCleanIsTaken) {
  const Parsed p = parse(R"({"display scale": 2, "font": "ProggyClean",
                             "initial app position": {"x": 10, "y": 300}})");
  ASSERT_TRUE(p.ok);
  EXPECT_FALSE(p.s.dpiScaling);
  EXPECT_FLOAT_EQ(p.s.displayScale, 2.0f);
  EXPECT_TRUE(p.s.proggyClean);
  EXPECT_TRUE(p.s.HasPosition());
  EXPECT_TRUE(has(p.out, "  ... display scale: 2\n"));
  EXPECT_TRUE(has(p.out, "  ... use ProggyClean font: true\n"));
}

// Both keys are valid alone, so their combination is settled rather than refused: playing wins,
// initDialogsFromFile is forced back to false, and the parse still succeeds with a note.
TEST(ViewSettings, PlayingIgnoresDialogsFromFileWithANote) {
  const Parsed p = parse(R"({"play events file": "in.txt", "initialize dialogs from file": true})");
  ASSERT_TRUE(p.ok);
  EXPECT_TRUE(p.s.playEvents);
  EXPECT_FALSE(p.s.initDialogsFromFile);
  EXPECT_TRUE(has(p.out,
                  "      NOTE: dialogs cannot be initialized from a file while playing events;\n"
                  "      dialogs will be initialized from the events file instead.\n"));
}

// The cases fall into two groups. The first two are well-formed JSON whose keys contradict each
// other, and their message goes to standard output. The last three are not a readable settings
// object, and their message goes to standard error. Both groups make the parse return false.
TEST(ViewSettings, RefusedFilesEndTheProgram) {
  const struct {
    const char* json;
    const char* line;  // on standard output, or on standard error with err
    bool err;
  } cases[] = {
      {R"({"play events file": "a.txt", "record events file": "b.txt"})",
       "Error: cannot specify both \"play events file\" and \"record events file\" in "
       "'settings.json'.\n",
       false},
      {R"({"hidden": true})",
       "Error: cannot specify \"hidden\" without also specifying \"play events file\" in "
       "'settings.json'.\n",
       false},
      {"[1, 2, 3]", "Error reading 'settings.json' file, error below:\n", true},
      {"\"text\"", "Error reading 'settings.json' file, error below:\n", true},
      {"{\"testing\": tru}", "Error reading 'settings.json' file, error below:\n", true},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.json);
    EXPECT_FALSE(p.ok) << c.json;
    // Looks for the line inside the stream instead of comparing all of it, since a parse error
    // continues with its own detail after the heading.
    EXPECT_TRUE(has(c.err ? p.err : p.out, c.line)) << c.json << "\n" << p.out << p.err;
  }
  // A top level that is not an object says so after the heading.
  EXPECT_TRUE(has(parse("[1]").err, "must be a JSON object"));
}

// The toolkit is declared before the view, so the ImGui context exists when SetDisplayScale fills
// the font atlas, and locals are destroyed in reverse order, the view first.
TEST(ViewSettings, DisplayScaleTwoGivesA26PixelFont) {
  HeadlessToolkit toolkit;
  aem::OrvikView view;
  view.SetDisplayScale(2.0f);
  ImGuiIO& io = ImGui::GetIO();
  // An assertion rather than an expectation, because the next lines index the first font.
  ASSERT_EQ(io.Fonts->Fonts.Size, 1);
  EXPECT_FLOAT_EQ(io.Fonts->Fonts[0]->FontSize, 26.0f);
  // The embedded DejaVu Sans, not the toolkit's built-in font.
  EXPECT_EQ(io.Fonts->ConfigData[0].FontDataSize, static_cast<int>(aem::kDejaVuSansSize));
  aem::resetAppForTest();
}

// A number beyond double range is a parse error like the others; a window size that is not
// positive is refused with one message and the default size kept; numbers no int holds are
// ignored.
TEST(ViewSettings, HostileNumbersAndSizes) {
  // The largest double is about 1.8e308, so 1e400 and -1e999 cannot be represented. The "zzz" case
  // shows that the number itself is refused while parsing, even under a key that has no meaning
  // for the settings.
  for (const char* json : {R"({"zzz": 1e400})", R"({"display scale": -1e999})",
                           R"({"initial app size": {"width": 1e400, "height": 2}})"}) {
    SCOPED_TRACE(json);
    const Parsed p = parse(json);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(has(p.err, "Error reading 'settings.json' file, error below:\n"
                           "a number lies beyond the range of double precision"))
        << p.err;
  }
  // Positivity is judged after rounding: a height of 0.4 becomes 0 and is refused. One bad side
  // discards the pair, so the valid width of 800 is dropped with it. The parse itself still
  // succeeds.
  for (const char* json : {R"({"initial app size": {"width": 0, "height": 0}})",
                           R"({"initial app size": {"width": -800, "height": 600}})",
                           R"({"initial app size": {"width": 800, "height": 0.4}})"}) {
    SCOPED_TRACE(json);
    const Parsed p = parse(json);
    ASSERT_TRUE(p.ok) << p.err;
    EXPECT_EQ(p.s.width, 1130);
    EXPECT_EQ(p.s.height, 625);
    EXPECT_EQ(p.out,
              "Error: the \"initial app size\" in 'settings.json' must be positive; the default "
              "size 1130, 625 is used.\n");
  }
  // These numbers fit a double, so the parser accepts them, but no int holds them. Converting such
  // a double to int is undefined in C++, so the range has to be tested on the double first. The
  // valid y of 5 does not make a position without its x.
  const Parsed p = parse(R"({"initial app size": {"width": 1e300, "height": 600},
                             "initial app position": {"x": 1e10, "y": 5},
                             "number of layers to show": 1e300})");
  ASSERT_TRUE(p.ok) << p.err;
  EXPECT_EQ(p.s.width, 1130);
  EXPECT_FALSE(p.s.HasPosition());
  EXPECT_EQ(p.s.layersToShow, 3);
  // The position no int holds is ignored; the size and the layers are reported.
  EXPECT_EQ(p.out,
            "Error: the \"initial app size\" 1e+300, 600 in 'settings.json' is larger than the "
            "screen and the renderer can hold (32767, 32767); the default size 1130, 625 is "
            "used.\n"
            "Error: the \"number of layers to show\" 1e+300 in 'settings.json' must lie between 1 "
            "and 6; the default 3 is used.\n");
}

// Nesting is bounded before the parser recurses, objects as well as arrays; brackets inside
// strings do not count; anything but white space after the object is an error.
TEST(ViewSettings, DeepNestingAndTrailingTextAreParseErrors) {
  // Builds an object whose values are nested to the given depth, with the outer object counted as
  // the first level. nested(3, '[', ']') gives {"a": [[1]]}: one object, two arrays, and the
  // number 1 inside.
  const auto nested = [](int depth, char open, char close) {
    std::string text = "{\"a\": ";
    for (int i = 1; i < depth; ++i) text += open == '{' ? "{\"a\": " : "[";
    text += "1";
    for (int i = 1; i < depth; ++i) text += close;
    return text + "}";
  };
  // The pairs around kMaxSettingsNesting pin the limit: that depth is read and one more is
  // refused. The 50000-level texts would need as many recursive calls if depth were checked too
  // late. The last case holds a zero byte after a complete object, which counts as trailing text.
  const struct {
    std::string json;
    const char* error;  // empty: read
  } cases[] = {
      {nested(aem::kMaxSettingsNesting, '[', ']'), ""},
      {nested(aem::kMaxSettingsNesting, '{', '}'), ""},
      {nested(aem::kMaxSettingsNesting + 1, '[', ']'), "values are nested more than 64 deep"},
      {nested(50000, '{', '}'), "values are nested more than 64 deep"},
      {nested(50000, '[', ']'), "values are nested more than 64 deep"},
      {"{\"font\": \"" + std::string(1000, '{') + "\\\"[\"}", ""},
      {"{\"testing\": true}\n\t \r\n", ""},
      {"{\"testing\": true} x", "text after the end of the settings at line 1"},
      {"{\"testing\": true}\n\n}", "text after the end of the settings at line 3"},
      {"{}{\"testing\": true}", "text after the end of the settings at line 1"},
      {std::string("{}\0", 3), "text after the end of the settings at line 1"},
  };
  // Calls ParseViewSettings directly because the parse helper takes a C string and would cut the
  // last case at its zero byte. The trace shows just the first 60 characters, as the deepest
  // object text is 350,001 characters long.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 60));
    ViewSettings settings;
    std::ostringstream out, err;
    const bool ok = ParseViewSettings(&c.json, settings, out, err);
    EXPECT_EQ(ok, std::string(c.error).empty());
    if (!ok) {
      // Compares the whole of standard error, so a second message or a further detail would fail
      // the test too.
      EXPECT_EQ(err.str(), std::string("Error reading 'settings.json' file, error below:\n") +
                               c.error + "\n");
    }
  }
}

// Each number is taken only within the range the program can use; any other is reported on one
// line and the key keeps its default.
TEST(ViewSettings, NumbersOutsideTheirRangeKeepTheDefault) {
  // The error text holds the key and the number as a stream prints it, with six significant
  // digits: 1e6 appears as 1e+06, while 100000 stays as written. The accepted rows include both
  // ends of the layer range, 1 and 6, and the upper end of the scale, 4, with 4.01 refused.
  const struct {
    const char* json;
    const char* error;  // empty: taken
  } cases[] = {
      {R"({"display scale": 0.5})", ""},
      {R"({"display scale": 4})", ""},
      {R"({"display scale": 0.001})", "\"display scale\" 0.001"},
      {R"({"display scale": 0.0384})", "\"display scale\" 0.0384"},
      {R"({"display scale": 0})", "\"display scale\" 0"},
      {R"({"display scale": -2})", "\"display scale\" -2"},
      {R"({"display scale": 4.01})", "\"display scale\" 4.01"},
      {R"({"display scale": 50})", "\"display scale\" 50"},
      {R"({"display scale": 1e10})", "\"display scale\" 1e+10"},
      {R"({"display scale": 3.4e38})", "\"display scale\" 3.4e+38"},
      {R"({"number of layers to show": 1})", ""},
      {R"({"number of layers to show": 6})", ""},
      {R"({"number of layers to show": 0})", "\"number of layers to show\" 0"},
      {R"({"number of layers to show": 7})", "\"number of layers to show\" 7"},
      {R"({"number of layers to show": 1e6})", "\"number of layers to show\" 1e+06"},
      {R"({"number of layers to show": -1e9})", "\"number of layers to show\" -1e+09"},
      {R"({"initial app size": {"width": 32767, "height": 1}})", ""},
      {R"({"initial app size": {"width": 100000, "height": 1}})", "\"initial app size\" 100000, 1"},
      {R"({"initial app size": {"width": 800, "height": 1e20}})", "\"initial app size\" 800, 1e+20"},
  };
  const ViewSettings defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const Parsed p = parse(c.json);
    ASSERT_TRUE(p.ok) << p.err;
    // For an accepted number it is enough that no error is printed; the stored value is not
    // compared here.
    if (std::string(c.error).empty()) {
      EXPECT_EQ(p.out.find("Error"), std::string::npos) << p.out;
      continue;
    }
    // rfind with start position 0 can match only at the beginning, so this is a prefix test: the
    // error must be the first thing printed.
    EXPECT_EQ(p.out.rfind(std::string("Error: the ") + c.error + " in 'settings.json' ", 0), 0u)
        << p.out;
    // One line in total also means that a refused key is not echoed as if it had been taken.
    EXPECT_EQ(std::count(p.out.begin(), p.out.end(), '\n'), 1) << p.out;
    // Each file sets a single key, so all the fields can be compared with the defaults whichever
    // key was refused.
    EXPECT_EQ(p.s.displayScale, defaults.displayScale);
    EXPECT_TRUE(p.s.dpiScaling);
    EXPECT_EQ(p.s.layersToShow, defaults.layersToShow);
    // Width and height are compared together because they are refused together: with a height of
    // 1e20 the valid width of 800 is not kept.
    EXPECT_EQ(std::make_pair(p.s.width, p.s.height),
              std::make_pair(defaults.width, defaults.height));
  }
}

// A file name no path can be is told on one line, without its text, and not taken; one that
// fits a path is taken. "record events file" beside a played file is not a conflict then.
TEST(ViewSettings, FileNamesLongerThanAPathAreIgnored) {
  // PATH_MAX includes the terminating null character, so a path has at most PATH_MAX - 1
  // characters. The first string sits on that limit, the second is one beyond it and the third is
  // 1,048,576 characters long. Their different letters let the loop tell which one a case
  // contains.
  const std::string fits(PATH_MAX - 1, 'a');
  const std::string longest(PATH_MAX, 'b');
  const std::string megabyte(1 << 20, 'c');
  // In the case with both event keys, the overlong recording name is dropped before the two keys
  // are checked against each other, so "e.txt" is still played.
  const struct {
    std::string json;
    const char* key;   // refused, or null when taken
    bool playing;      // what is played after all
  } cases[] = {
      {R"({"play events file": ")" + fits + "\"}", nullptr, true},
      {R"({"play events file": ")" + longest + "\"}", "play events file", false},
      {R"({"play events file": ")" + megabyte + "\"}", "play events file", false},
      {R"({"record events file": ")" + megabyte + "\"}", "record events file", false},
      {R"({"play events file": "e.txt", "record events file": ")" + megabyte + "\"}",
       "record events file", true},
      {R"({"basemap file": ")" + longest + "\"}", "basemap file", false},
      {R"({"basemap file": ")" + megabyte + "\"}", "basemap file", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 40));
    const Parsed p = parse(c.json.c_str());
    ASSERT_TRUE(p.ok) << p.out.substr(0, 200);
    EXPECT_EQ(p.s.playEvents, c.playing);
    EXPECT_FALSE(p.s.recordEvents);
    // Only the name that just fits has no refused key; it must arrive whole and without an error.
    if (c.key == nullptr) {
      EXPECT_EQ(p.s.eventsFile, fits);
      EXPECT_EQ(p.out.find("Error"), std::string::npos);
      continue;
    }
    // The expected message gives the length of the refused name, which is recovered here by
    // searching the case's text for the megabyte string.
    const std::string size = c.json.find(megabyte) != std::string::npos
                                 ? std::to_string(megabyte.size())
                                 : std::to_string(longest.size());
    // The exact comparison also proves that the long name itself is not printed. The echo of
    // "e.txt" comes before the error about the recording name.
    EXPECT_EQ(p.out, (c.playing ? std::string("  ... play events file: e.txt\n") : "") +
                         "Error: the \"" + c.key + "\" in 'settings.json' is " + size +
                         " characters long, longer than a path can be (" +
                         std::to_string(PATH_MAX - 1) + "); it is ignored.\n");
    EXPECT_EQ(p.s.basemapFile, "");
    EXPECT_EQ(p.s.eventsFile, c.playing ? "e.txt" : "");
  }
}

// The screen and the renderer bound a size from the file, never the default one.
TEST(ViewSettings, SizeLargerThanTheScreenTakesTheDefault) {
  // Each size lies within the 32767 the parser allows, so the parse accepts it and the limit
  // passed to LimitInitialAppSize decides. 1280 by 1024 equals that limit and is kept; 1281
  // exceeds it by one in width alone and is refused.
  const struct {
    const char* json;
    bool fits;
  } cases[] = {
      {R"({"initial app size": {"width": 1280, "height": 1024}})", true},
      {R"({"initial app size": {"width": 1281, "height": 600}})", false},
      {R"({"initial app size": {"width": 16384, "height": 16384}})", false},
      {R"({"initial app size": {"width": 20000, "height": 625}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Not const, since LimitInitialAppSize changes the settings in place.
    Parsed p = parse(c.json);
    ASSERT_TRUE(p.ok);
    // Copied before the call, because a refusal overwrites both sides and the message must name
    // the size that was given.
    const std::pair<int, int> given(p.s.width, p.s.height);
    std::ostringstream out;
    EXPECT_EQ(aem::LimitInitialAppSize(p.s, 1280, 1024, out), c.fits);
    if (c.fits) {
      EXPECT_EQ(std::make_pair(p.s.width, p.s.height), given);
      EXPECT_EQ(out.str(), "");
    } else {
      EXPECT_EQ(std::make_pair(p.s.width, p.s.height), std::make_pair(1130, 625));
      EXPECT_EQ(out.str(), "Error: the \"initial app size\" " + std::to_string(given.first) +
                               ", " + std::to_string(given.second) +
                               " in 'settings.json' is larger than the screen and the renderer "
                               "can hold (1280, 1024); the default size 1130, 625 is used.\n");
    }
  }
  // The default width of 1130 exceeds the limit of 100, yet the call returns true and changes
  // nothing: there is no other size to fall back on.
  ViewSettings defaults;
  std::ostringstream out;
  EXPECT_TRUE(aem::LimitInitialAppSize(defaults, 100, 100, out));
  EXPECT_EQ(defaults.width, 1130);
}
