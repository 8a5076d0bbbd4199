/*
 * Reads the view's start settings from a JSON file. ReadViewSettings loads the text and hands it,
 * or null when the file does not open, to ParseViewSettings, which does the work on plain strings
 * and streams. Every key is optional: one that is absent or has the wrong type leaves the caller's
 * value in place. The order of the keys matters, because event playing decides how later ones are
 * treated. A false return means unusable JSON or contradictory settings; values stored before the
 * failure remain stored.
 */
#include "gui/ViewSettings.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <picojson.h>

namespace aem {

namespace {

constexpr const char* kFileName = "settings.json";

const char* yesNo(bool b) { return b ? "true" : "false"; }

// Typed lookup in the parsed object. The methods return whether a usable value was found, not the
// value itself, and leave their outputs untouched otherwise. It keeps references only, so the
// object and the stream must outlive it.
class Keys {
 public:
  Keys(const picojson::object& root, std::ostream& out) : m_root(root), m_out(out) {}

  // The returned pointer refers into the parsed object and is null for a missing key and a wrong
  // type alike.
  const picojson::value* find(const char* key, bool (*is)(const picojson::value&)) const {
    auto it = m_root.find(key);
    if (it == m_root.end() || !is(it->second)) return nullptr;
    return &it->second;
  }
  bool boolean(const char* key, bool& value) const {
    const picojson::value* v = find(key, [](const picojson::value& x) { return x.is<bool>(); });
    if (v == nullptr) return false;
    value = v->get<bool>();
    echo(key, yesNo(value));
    return true;
  }
  // Not echoed here, since callers convert or check the number first and then echo what they
  // really use.
  bool number(const char* key, double& value) const {
    const picojson::value* v = find(key, [](const picojson::value& x) { return x.is<double>(); });
    if (v == nullptr) return false;
    value = v->get<double>();
    return true;
  }
  bool text(const char* key, std::string& value) const {
    const picojson::value* v =
        find(key, [](const picojson::value& x) { return x.is<std::string>(); });
    if (v == nullptr) return false;
    value = v->get<std::string>();
    return true;
  }
  // An object with two numbers, each rounded to the nearest integer (not echoed).
  bool pair(const char* key, const char* a, const char* b, int& first, int& second) const {
    const picojson::value* v =
        find(key, [](const picojson::value& x) { return x.is<picojson::object>(); });
    if (v == nullptr) return false;
    const picojson::object& o = v->get<picojson::object>();
    auto ia = o.find(a);
    auto ib = o.find(b);
    if (ia == o.end() || ib == o.end() || !ia->second.is<double>() || !ib->second.is<double>())
      return false;
    // Numbers that no int holds count as numbers of another type.
    const double va = ia->second.get<double>(), vb = ib->second.get<double>();
    constexpr double kMax = 2147483647.0;
    // Written as a negated comparison so that NaN is refused as well. Both numbers are checked
    // before either output is set, so a pair is taken whole or not at all.
    if (!(std::fabs(va) <= kMax) || !(std::fabs(vb) <= kMax)) return false;
    // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    first = static_cast<int>(std::lround(va));
    second = static_cast<int>(std::lround(vb));
    return true;
  }
  void echo(const char* key, const std::string& value) const {
    m_out << "  ... " << key << ": " << value << '\n';
  }

 private:
  const picojson::object& m_root;
  std::ostream& m_out;
};

}  // namespace

bool ParseViewSettings(const std::string* text, ViewSettings& s, std::ostream& out,
                       std::ostream& err) {
  // Null stands for a missing file and counts as success. An empty file is different: its text
  // goes to the parser.
  if (text == nullptr) {
    out << "File '" << kFileName << "' not found, using default settings." << std::endl;
    return true;
  }
  picojson::value root;
  std::string error;
  try {
    error = picojson::parse(root, *text);
  } catch (const std::overflow_error&) {  // the parser's refusal of a number beyond double range
    error = "a number lies beyond the range of double precision";
  }
  if (!error.empty()) {
    err << "Error reading '" << kFileName << "' file, error below:\n" << error << std::endl;
    return false;
  }
  // Valid JSON such as [1, 2] gets past the parser but has no keys to look up.
  if (!root.is<picojson::object>()) {
    err << "Error reading '" << kFileName << "' file, error below:\n"
        << "The top level of '" << kFileName << "' must be a JSON object." << std::endl;
    return false;
  }
  const Keys keys(root.get<picojson::object>(), out);

  double scale = 0.0;
  if (keys.number("display scale", scale)) {
    s.displayScale = static_cast<float>(scale);
    // An explicit scale replaces the automatic scaling.
    s.dpiScaling = false;
    std::ostringstream v;
    v << s.displayScale;
    keys.echo("display scale", v.str());
  }
  if (keys.pair("initial app position", "x", "y", s.x, s.y))
    keys.echo("initial app position", std::to_string(s.x) + ", " + std::to_string(s.y));
  {
    // Read into copies, so a refused size such as 800 by 0 changes neither dimension and the
    // message can still name the size in use.
    int width = s.width, height = s.height;
    if (keys.pair("initial app size", "width", "height", width, height)) {
      if (width > 0 && height > 0) {
        s.width = width;
        s.height = height;
        keys.echo("initial app size", std::to_string(width) + ", " + std::to_string(height));
      } else {
        out << "Error: the \"initial app size\" in '" << kFileName
            << "' must be positive; the default size " << s.width << ", " << s.height
            << " is used." << std::endl;
      }
    }
  }
  keys.boolean("testing", s.testing);
  if (keys.text("play events file", s.eventsFile)) {
    s.playEvents = true;
    keys.echo("play events file", s.eventsFile);
  }
  // Playing and recording share s.eventsFile, so the name is held apart until it is certain that
  // no events are played; otherwise it would overwrite the play file's name.
  std::string recordFile;
  if (keys.text("record events file", recordFile)) {
    keys.echo("record events file", recordFile);
    if (s.playEvents) {
      out << "Error: cannot specify both \"play events file\" and"
          << " \"record events file\" in '" << kFileName << "'." << std::endl;
      return false;
    }
    s.eventsFile = recordFile;
    s.recordEvents = true;
  }
  bool fromFile = false;
  if (keys.boolean("initialize dialogs from file", fromFile)) {
    // Needs the play key to have been handled already. While playing, the value has been echoed
    // but is not stored.
    if (s.playEvents) {
      const char* dashes = "      ----------------------------------";
      out << dashes << '\n'
          << "      NOTE: dialogs cannot be initialized from a file while playing events;\n"
          << "      dialogs will be initialized from the events file instead.\n"
          << dashes << '\n';
    } else {
      s.initDialogsFromFile = fromFile;
    }
  }
  keys.boolean("hidden", s.hidden);
  std::string font;
  if (keys.text("font", font)) {
    // The comparison is exact; any other font name switches this font off.
    s.proggyClean = font == "ProggyClean";
    out << "  ... use ProggyClean font: " << yesNo(s.proggyClean) << '\n';
  }
  keys.boolean("automatically grid after solve", s.autoGridAfterSolve);
  keys.boolean("automatically plot after grid", s.autoPlotAfterGrid);
  if (keys.text("basemap file", s.basemapFile)) keys.echo("basemap file", s.basemapFile);
  double layers = 0.0;
  // The bound keeps the rounded value within int: 2.6 gives 3, while 5e9 is skipped without an
  // echo and the old count stays.
  if (keys.number("number of layers to show", layers) && std::fabs(layers) <= 1e9) {
    s.layersToShow = static_cast<int>(std::lround(layers));
    keys.echo("number of layers to show", std::to_string(s.layersToShow));
  }
  keys.boolean("show boundary of bottom layer", s.showBottomBoundary);
  keys.boolean("auto-toggle results mode", s.autoToggleResultsMode);
  keys.boolean("use old tool configuration", s.useOldToolConfiguration);
  // The echoed lines end in a plain newline, so they are flushed together here.
  out.flush();

  // Checked after all keys have been read, and against the final values, so settings passed in by
  // the caller count too.
  if (s.hidden && !s.playEvents) {
    out << "Error: cannot specify \"hidden\" without also"
        << " specifying \"play events file\" in '" << kFileName << "'." << std::endl;
    return false;
  }
  return true;
}

bool ReadViewSettings(ViewSettings& settings, std::ostream& out, std::ostream& err) {
  out << "Reading '" << kFileName << "' file ..." << std::endl;
  // The name is relative, so the file is looked up in the working directory. Binary mode passes
  // its bytes to the parser unchanged.
  std::ifstream file(kFileName, std::ios::binary);
  // Any failure to open, not just a missing file, leads to the default settings.
  if (!file) return ParseViewSettings(nullptr, settings, out, err);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseViewSettings(&text, settings, out, err);
}

}  // namespace aem
