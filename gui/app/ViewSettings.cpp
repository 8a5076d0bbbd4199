#include "gui/app/ViewSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <picojson.h>

#include "gui/bridge/CoreRoutines.h"

namespace aem {

namespace {

constexpr const char* kFileName = "settings.json";
// The largest window side the windowing system takes, whatever the screen.
constexpr int kMaxWindowSide = 32767;

const char* yesNo(bool b) { return b ? "true" : "false"; }

class Keys {
 public:
  Keys(const picojson::object& root, std::ostream& out) : m_root(root), m_out(out) {}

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
  // A file name: one longer than any path is reported (not echoed) and ignored.
  bool path(const char* key, std::string& value) const {
    std::string name;
    if (!text(key, name)) return false;
    if (name.size() >= PATH_MAX) {
      m_out << "Error: the \"" << key << "\" in '" << kFileName << "' is " << name.size()
            << " characters long, longer than a path can be (" << PATH_MAX - 1
            << "); it is ignored." << std::endl;
      return false;
    }
    value = std::move(name);
    echo(key, value);
    return true;
  }
  // An object with two numbers (not echoed).
  bool pair(const char* key, const char* a, const char* b, double& first, double& second) const {
    const picojson::value* v =
        find(key, [](const picojson::value& x) { return x.is<picojson::object>(); });
    if (v == nullptr) return false;
    const picojson::object& o = v->get<picojson::object>();
    auto ia = o.find(a);
    auto ib = o.find(b);
    if (ia == o.end() || ib == o.end() || !ia->second.is<double>() || !ib->second.is<double>())
      return false;
    first = ia->second.get<double>();
    second = ib->second.get<double>();
    return true;
  }
  void echo(const char* key, const std::string& value) const {
    m_out << "  ... " << key << ": " << value << '\n';
  }

 private:
  const picojson::object& m_root;
  std::ostream& m_out;
};

// The deepest nesting of arrays and objects in the text, outside strings; the parser recurses
// once per level, so this is known before it runs.
int nesting(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char ch : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The parser's error text, empty when the text is one JSON value with nothing but white space
// after it.
std::string parseJson(const std::string& text, picojson::value& root) {
  if (nesting(text) > kMaxSettingsNesting)
    return "values are nested more than " + std::to_string(kMaxSettingsNesting) + " deep";
  std::string error;
  std::string::const_iterator end;
  try {
    end = picojson::parse(root, text.begin(), text.end(), &error);
  } catch (const std::overflow_error&) {  // the parser's refusal of a number beyond double range
    return "a number lies beyond the range of double precision";
  }
  if (!error.empty()) return error;
  const auto rest = std::find_if(end, text.end(), [](char ch) {
    return ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r';
  });
  if (rest == text.end()) return "";
  const auto line = 1 + std::count(text.begin(), rest, '\n');
  return "text after the end of the settings at line " + std::to_string(line);
}

std::string number(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

void sizeTooLarge(std::ostream& out, const std::string& width, const std::string& height,
                  int largestWidth, int largestHeight, const ViewSettings& defaults) {
  out << "Error: the \"initial app size\" " << width << ", " << height << " in '" << kFileName
      << "' is larger than the screen and the renderer can hold (" << largestWidth << ", "
      << largestHeight << "); the default size " << defaults.width << ", " << defaults.height
      << " is used." << std::endl;
}

}  // namespace

bool LimitInitialAppSize(ViewSettings& s, int largestWidth, int largestHeight, std::ostream& out) {
  if (!s.sizeFromFile || (s.width <= largestWidth && s.height <= largestHeight)) return true;
  const ViewSettings defaults;
  sizeTooLarge(out, std::to_string(s.width), std::to_string(s.height), largestWidth,
               largestHeight, defaults);
  s.width = defaults.width;
  s.height = defaults.height;
  s.sizeFromFile = false;
  return false;
}

bool ParseViewSettings(const std::string* text, ViewSettings& s, std::ostream& out,
                       std::ostream& err) {
  if (text == nullptr) {
    out << "File '" << kFileName << "' not found, using default settings." << std::endl;
    return true;
  }
  picojson::value root;
  const std::string error = parseJson(*text, root);
  if (!error.empty()) {
    err << "Error reading '" << kFileName << "' file, error below:\n" << error << std::endl;
    return false;
  }
  if (!root.is<picojson::object>()) {
    err << "Error reading '" << kFileName << "' file, error below:\n"
        << "The top level of '" << kFileName << "' must be a JSON object." << std::endl;
    return false;
  }
  const Keys keys(root.get<picojson::object>(), out);

  const ViewSettings defaults;
  double scale = 0.0;
  if (keys.number("display scale", scale)) {
    if (scale >= kMinDisplayScale && scale <= kMaxDisplayScale) {
      s.displayScale = static_cast<float>(scale);
      s.dpiScaling = false;
      keys.echo("display scale", number(s.displayScale));
    } else {
      out << "Error: the \"display scale\" " << number(scale) << " in '" << kFileName
          << "' must lie between " << kMinDisplayScale << " and " << kMaxDisplayScale
          << "; the default scale is used." << std::endl;
    }
  }
  double x = 0.0, y = 0.0;
  // Numbers that no int holds count as numbers of another type.
  constexpr double kIntMax = 2147483647.0;
  if (keys.pair("initial app position", "x", "y", x, y) && std::fabs(x) <= kIntMax &&
      std::fabs(y) <= kIntMax) {
    s.x = static_cast<int>(std::lround(x));
    s.y = static_cast<int>(std::lround(y));
    keys.echo("initial app position", std::to_string(s.x) + ", " + std::to_string(s.y));
  }
  double width = 0.0, height = 0.0;
  if (keys.pair("initial app size", "width", "height", width, height)) {
    const double w = std::round(width), h = std::round(height);
    if (!(w > 0.0 && h > 0.0)) {
      out << "Error: the \"initial app size\" in '" << kFileName
          << "' must be positive; the default size " << s.width << ", " << s.height
          << " is used." << std::endl;
    } else if (w > kMaxWindowSide || h > kMaxWindowSide) {
      sizeTooLarge(out, number(w), number(h), kMaxWindowSide, kMaxWindowSide, defaults);
    } else {
      s.width = static_cast<int>(w);
      s.height = static_cast<int>(h);
      s.sizeFromFile = true;
      keys.echo("initial app size", std::to_string(s.width) + ", " + std::to_string(s.height));
    }
  }
  keys.boolean("testing", s.testing);
  if (keys.path("play events file", s.eventsFile)) s.playEvents = true;
  std::string recordFile;
  if (keys.path("record events file", recordFile)) {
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
    s.proggyClean = font == "ProggyClean";
    out << "  ... use ProggyClean font: " << yesNo(s.proggyClean) << '\n';
  }
  keys.boolean("automatically grid after solve", s.autoGridAfterSolve);
  keys.boolean("automatically plot after grid", s.autoPlotAfterGrid);
  keys.path("basemap file", s.basemapFile);
  double layers = 0.0;
  if (keys.number("number of layers to show", layers)) {
    // The Settings menu's range: 1 up to the most layers a model may have.
    const int most = COREaqmaxlayers();
    const double n = std::round(layers);
    if (n >= 1.0 && n <= most) {
      s.layersToShow = static_cast<int>(n);
      keys.echo("number of layers to show", std::to_string(s.layersToShow));
    } else {
      out << "Error: the \"number of layers to show\" " << number(layers) << " in '"
          << kFileName << "' must lie between 1 and " << most << "; the default "
          << defaults.layersToShow << " is used." << std::endl;
    }
  }
  keys.boolean("show boundary of bottom layer", s.showBottomBoundary);
  keys.boolean("auto-toggle results mode", s.autoToggleResultsMode);
  keys.boolean("use old tool configuration", s.useOldToolConfiguration);
  out.flush();

  if (s.hidden && !s.playEvents) {
    out << "Error: cannot specify \"hidden\" without also"
        << " specifying \"play events file\" in '" << kFileName << "'." << std::endl;
    return false;
  }
  return true;
}

bool ReadViewSettings(ViewSettings& settings, std::ostream& out, std::ostream& err) {
  out << "Reading '" << kFileName << "' file ..." << std::endl;
  // Only a regular file is opened: a pipe would block the start and a device never end.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(kFileName, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    err << "File '" << kFileName << "' is not a regular file and cannot be read." << std::endl;
    return false;
  }
  std::ifstream file(kFileName, std::ios::binary);
  if (!file) return ParseViewSettings(nullptr, settings, out, err);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseViewSettings(&text, settings, out, err);
}

}  // namespace aem
