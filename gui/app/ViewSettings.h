// The program's settings file "settings.json" in the working directory: a JSON object whose keys
// are looked up in a fixed order. A key that is absent or of another JSON type is ignored; each
// key used is echoed as "  ... key: value". A number outside the range the program can use is
// reported on its own line and the key's default kept, and so is a file name longer than a path
// can be (PATH_MAX), without its text. Values nested deeper than kMaxSettingsNesting, and text
// after the object, make the file unreadable.
#pragma once

#include <iosfwd>
#include <string>

namespace aem {

constexpr int kMaxSettingsNesting = 64;
constexpr float kMinDisplayScale = 0.5f;
constexpr float kMaxDisplayScale = 4.0f;

struct ViewSettings {
  float displayScale = 1.0f;
  bool dpiScaling = true;  // off once "display scale" is given
  int x = -1;
  int y = -1;
  int width = 1130;
  int height = 625;
  bool sizeFromFile = false;  // "initial app size" was given and taken
  bool testing = false;
  std::string eventsFile;
  bool playEvents = false;
  bool recordEvents = false;
  bool initDialogsFromFile = false;
  bool hidden = false;
  bool proggyClean = false;
  bool autoGridAfterSolve = true;
  bool autoPlotAfterGrid = true;
  std::string basemapFile;  // empty: none
  int layersToShow = 3;
  bool showBottomBoundary = true;
  bool autoToggleResultsMode = true;
  bool useOldToolConfiguration = false;

  // The window position is the system's unless both coordinates are above 0.
  bool HasPosition() const { return x > 0 && y > 0; }
};

// The settings from the file's text (null: no file, the defaults). Echo and notes go to out,
// errors to err. False when the program must end with status 1.
bool ParseViewSettings(const std::string* text, ViewSettings& settings, std::ostream& out,
                       std::ostream& err);

// A size from the file that is larger than the largest window (points) the screen and the
// renderer can hold is reported and the default size taken again; false then.
bool LimitInitialAppSize(ViewSettings& settings, int largestWidth, int largestHeight,
                         std::ostream& out);

// Reads "settings.json" of the working directory (with its first line) and parses it. A name
// that is there but no regular file (a pipe, a device, a folder) is refused with a line on err:
// false.
bool ReadViewSettings(ViewSettings& settings, std::ostream& out, std::ostream& err);

}  // namespace aem
