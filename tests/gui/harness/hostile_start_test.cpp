// Hostile files the program reads at start: settings.json, the events file and a basemap's
// world file. Run as the program itself (hidden, its events ending it), each case exits by
// itself with its message and without a signal, a hang, a flood of output or a large memory;
// in the window, each keeps a running window with the defaults and one message.
#include <fcntl.h>
#include <signal.h>
#include <stb_image_write.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/LayerPanel.h"
#include "gui/harness/view_harness.h"
#include "support/view_access.h"

using aem::OrvikViewTestAccess;

namespace {

// A run that has not ended by then is taken for a hang; it is killed and the case fails.
constexpr auto kHangGuard = std::chrono::seconds(120);
// Larger output files end the run with SIGXFSZ.
constexpr rlim_t kMaxOutputBytes = 16 << 20;
// A start-up that has grown past this much memory has taken what the file asked for.
constexpr long kMaxResidentKiB = 512 * 1024;

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Events that wait a few frames and end the program with Shift+Backspace; before is put
// between the header and the end.
std::string quittingEvents(const std::string& before = "") {
  std::string text = EventScript().text() + before;
  const std::string tail = EventScript().pause(15).key(SDLK_BACKSPACE, KMOD_LSHIFT).text();
  const std::string fixed = "0 1024 0 2 0 0 100 100 0 0 #motion (released)\n";
  std::string lines = tail.substr(tail.find(fixed) + fixed.size());
  // Frame numbers after those of before.
  std::string renumbered;
  std::size_t at = 0;
  while (at < lines.size()) {
    const std::size_t end = lines.find('\n', at);
    const std::string line = lines.substr(at, end - at);
    const std::size_t space = line.find(' ');
    renumbered += std::to_string(100 + std::stoi(line.substr(0, space))) + line.substr(space) + "\n";
    at = end + 1;
  }
  return text + renumbered;
}

// A 20 × 10 image for the basemap cases.
void writeImage(const std::filesystem::path& path) {
  std::vector<unsigned char> pixels(20 * 10 * 3, 128);
  ASSERT_NE(stbi_write_png(path.string().c_str(), 20, 10, 3, pixels.data(), 60), 0);
}

struct Outcome {
  bool exited = false;
  int status = -1;
  int signal = 0;
  bool hung = false;
  long residentKiB = 0;
  std::string out, err;
};

// The program in the working directory, its output in files, bounded in output and time: a run
// still going after the guard is sent SIGTERM, as a user would end it, and killed if that does
// not end it within two seconds. An address-space limit keeps a run that takes memory without
// bound from taking the machine's.
Outcome runProgram(std::chrono::seconds guard = kHangGuard, rlim_t addressSpace = RLIM_INFINITY) {
  Outcome o;
  const pid_t child = fork();
  if (child == 0) {
    const rlimit fsize{kMaxOutputBytes, kMaxOutputBytes};
    setrlimit(RLIMIT_FSIZE, &fsize);
    const rlimit as{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &as);
    const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    execl(ORVIK_PROGRAM, ORVIK_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  auto until = std::chrono::steady_clock::now() + guard;
  bool terminated = false;
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      o.hung = true;
      if (!terminated) {
        kill(child, SIGTERM);
        terminated = true;
        until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        continue;
      }
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  o.exited = WIFEXITED(status);
  o.status = o.exited ? WEXITSTATUS(status) : -1;
  o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  o.residentKiB = usage.ru_maxrss;
  o.out = readText("out.txt");
  o.err = readText("err.txt");
  return o;
}

}  // namespace

class HostileStart : public ViewHarness {};

// Hidden: the program plays its events and ends with Shift+Backspace (status 0), or refuses
// its start (status 1); either way with the case's message, once.
TEST_F(HostileStart, FilesEndTheHiddenProgramWithAMessage) {
  const std::string hidden = R"("hidden": true, "play events file": "events.txt")";
  const std::string quits = quittingEvents();
  const std::string deep = [] {
    std::string text = "{";
    for (int i = 0; i < 50000; ++i) text += "\"a\": {";
    return text + std::string(50001, '}');
  }();
  const struct {
    const char* name;
    std::string settings;
    std::function<void()> files;  // besides settings.json
    int status;
    const char* message;  // on standard output or error
  } cases[] = {
      {"objects nested 50,000 deep", deep, [] {}, 1, "values are nested more than 64 deep"},
      {"text after the object", "{" + hidden + "} {}", [] {}, 1,
       "text after the end of the settings at line 1"},
      {"display scale 0.001", "{\"display scale\": 0.001, " + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"display scale\" 0.001"},
      {"display scale 1e10", "{\"display scale\": 1e10, " + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"display scale\" 1e+10"},
      {"display scale 3.4e38", "{\"display scale\": 3.4e38, " + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"display scale\" 3.4e+38"},
      {"display scale 100", "{\"display scale\": 100, " + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"display scale\" 100"},
      {"layers to show 1e9", "{\"number of layers to show\": 1e9, " + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"number of layers to show\" 1e+09"},
      {"app size 20000", R"({"initial app size": {"width": 20000, "height": 20000}, )" + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"initial app size\" 20000, 20000"},
      {"app size 100000 x 1", R"({"initial app size": {"width": 100000, "height": 1}, )" + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"initial app size\" 100000, 1"},
      {"app size 16384", R"({"initial app size": {"width": 16384, "height": 16384}, )" + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "\"initial app size\" 16384, 16384"},
      {"played resize 100000", "{" + hidden + "}",
       [] {
         std::ofstream("events.txt") << quittingEvents(
             "5 512 0 2 6 0 0 0 100000 100000 #window event (size changed)\n");
       },
       0, "Field window width out of range (100000)"},
      {"events file /dev/zero", R"({"hidden": true, "play events file": "/dev/zero"})", [] {}, 1,
       "File '/dev/zero' is not a regular file and cannot be played back."},
      {"events file a FIFO", "{" + hidden + "}", [] { ASSERT_EQ(mkfifo("events.txt", 0600), 0); },
       1, "File 'events.txt' is not a regular file and cannot be played back."},
      // A box nobody sees is written out and closed: the events go on to the quit key.
      {"a basemap that cannot be read", R"({"basemap file": "missing.png", )" + hidden + "}",
       [&] { std::ofstream("events.txt") << quits; }, 0, "Stopping program with Backpace + Shift"},
      {"a basemap that is no image", R"({"basemap file": "map.png", )" + hidden + "}",
       [&] {
         std::ofstream("map.png") << "not an image";
         std::ofstream("events.txt") << quits;
       },
       0, "Error: "},
      {"folders named like the built-in shaders", "{" + hidden + "}",
       [&] {
         for (const char* name : {"unlit_vert.glsl", "unlit_frag.glsl", "blit_vert.glsl",
                                  "blit_frag.glsl", "global_uniforms_incl.glsl",
                                  "sre_utils_incl.glsl"})
           std::filesystem::create_directory(name);
         std::ofstream("events.txt") << quits;
       },
       0, "Stopping program with Backpace + Shift"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = dir_ / "run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    std::ofstream("settings.json", std::ios::binary) << c.settings;
    c.files();
    const Outcome o = runProgram();
    std::filesystem::current_path(dir_);
    ASSERT_FALSE(o.hung) << o.out.substr(0, 2000) << o.err.substr(0, 2000);
    EXPECT_TRUE(o.exited) << "signal " << o.signal << "\n" << o.err.substr(0, 2000);
    EXPECT_EQ(o.status, c.status) << o.out << o.err.substr(0, 2000);
    EXPECT_EQ(count(o.out + o.err, c.message), 1) << o.out << o.err.substr(0, 2000);
    EXPECT_LT(o.out.size() + o.err.size(), 64u << 10);
    EXPECT_LT(o.residentKiB, kMaxResidentKiB);
  }
}

// A settings.json that is a pipe, a link to an endless device or a folder is refused at once,
// before anything is read from it, with the message an events file of that kind gets: the
// program ends by itself with status 1 (it never waits on the pipe nor fills its memory).
TEST_F(HostileStart, ASettingsFileThatIsNoRegularFileIsRefusedAtOnce) {
  constexpr rlim_t kAddressSpace = rlim_t{4} << 30;
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a FIFO", [] { ASSERT_EQ(mkfifo("settings.json", 0600), 0); }},
      {"a link to /dev/zero",
       [] { std::filesystem::create_symlink("/dev/zero", "settings.json"); }},
      {"a folder", [] { std::filesystem::create_directory("settings.json"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = dir_ / "run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    c.make();
    const Outcome o = runProgram(std::chrono::seconds(10), kAddressSpace);
    std::filesystem::current_path(dir_);
    EXPECT_FALSE(o.hung) << "not ended within 10 s (and 2 s after SIGTERM)";
    EXPECT_TRUE(o.exited) << "signal " << o.signal << "\n" << o.err.substr(0, 2000);
    EXPECT_EQ(o.status, 1) << o.out << o.err.substr(0, 2000);
    EXPECT_EQ(count(o.out, "Reading 'settings.json' file ..."), 1) << o.out;
    EXPECT_EQ(count(o.err, "File 'settings.json' is not a regular file and cannot be read."), 1)
        << o.out << o.err.substr(0, 2000);
    EXPECT_LT(o.residentKiB, kMaxResidentKiB);
  }
}

// File names no path can be, run as the program itself: refused at once and told once, the
// program runs on (or, hidden without its played file, ends), and it never takes the memory a
// name of a megabyte once asked for.
TEST_F(HostileStart, NamesLongerThanAPathAreIgnoredAtOnce) {
  constexpr long kLongNameResidentKiB = 200 * 1024;
  const std::string megabyte(1 << 20, 'a');
  const std::string hidden = R"("hidden": true, "play events file": "events.txt")";
  const struct {
    const char* key;
    std::string settings;
    int status;
  } cases[] = {
      {"play events file", R"({"hidden": true, "play events file": ")" + megabyte + "\"}", 1},
      {"record events file", "{" + hidden + R"(, "record events file": ")" + megabyte + "\"}", 0},
      {"basemap file", "{" + hidden + R"(, "basemap file": ")" + megabyte + "\"}", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::filesystem::path dir = dir_ / "run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    std::ofstream("settings.json", std::ios::binary) << c.settings;
    std::ofstream("events.txt") << quittingEvents();
    const Outcome o = runProgram();
    std::filesystem::current_path(dir_);
    ASSERT_FALSE(o.hung);
    EXPECT_TRUE(o.exited) << "signal " << o.signal;
    EXPECT_EQ(o.status, c.status) << o.out.substr(0, 2000) << o.err.substr(0, 2000);
    EXPECT_EQ(count(o.out, std::string("Error: the \"") + c.key + "\" in 'settings.json' is " +
                               std::to_string(megabyte.size()) + " characters long"),
              1)
        << o.out.substr(0, 2000);
    EXPECT_LT(o.out.size() + o.err.size(), 64u << 10) << "the name is not echoed";
    EXPECT_LT(o.residentKiB, kLongNameResidentKiB);
  }
}

// In the window: the program runs on and is idle, the setting has its default, and the file's
// fault is told once, printed or in an "Error" box; a cut events file is
// played to its end without a fault.
TEST_F(HostileStart, FilesLeaveARunningWindowWithTheDefaults) {
  // Out: a line of standard output; Log: the engine's error report (its place on standard error,
  // its text on standard output); Box: an "Error" box.
  enum Where { Out, Log, Box, Nowhere };
  const auto windowIsDefault = [this] {
    EXPECT_EQ(renderer().getWindowSize(), std::make_pair(1130, 625));
  };
  const auto scaleIsDefault = [this] {
    EXPECT_TRUE(OrvikViewTestAccess::dpiScaling(view()));
    EXPECT_FLOAT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 13.0f);
  };
  const auto layersAreDefault = [this] {
    EXPECT_EQ(OrvikViewTestAccess::layerPanel(view()).LayersShown(), 3);
  };
  const auto notPlaying = [this] { EXPECT_FALSE(renderer().playingEvents()); };
  const auto notRecording = [this] { EXPECT_FALSE(renderer().recordingEvents()); };
  float defaultWindow[4] = {};
  const auto worldWindowKept = [&defaultWindow] {
    float w[4];
    aem::app().graphics->Canvas().GetWindow(w[0], w[1], w[2], w[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i], defaultWindow[i]) << i;
  };
  const auto basemap = [](const char* world) {
    return [world] {
      writeImage("map.png");
      std::ofstream("map.pgw") << world;
    };
  };
  const char* const withMap = R"({"basemap file": "map.png"})";
  const std::string megabyte(1 << 20, 'a');
  const struct {
    const char* name;
    std::string settings;
    std::function<void()> files;
    Where where;
    const char* message;
    std::function<void()> kept;
  } cases[] = {
      {"display scale 0.0384", R"({"display scale": 0.0384})", [] {}, Out,
       "\"display scale\" 0.0384", scaleIsDefault},
      {"display scale 1e20", R"({"display scale": 1e20})", [] {}, Out, "\"display scale\" 1e+20",
       scaleIsDefault},
      {"display scale 50", R"({"display scale": 50})", [] {}, Out, "\"display scale\" 50",
       scaleIsDefault},
      {"layers to show 1e6", R"({"number of layers to show": 1e6})", [] {}, Out,
       "\"number of layers to show\" 1e+06", layersAreDefault},
      {"app size 20000", R"({"initial app size": {"width": 20000, "height": 20000}})", [] {}, Out,
       "\"initial app size\" 20000, 20000", windowIsDefault},
      {"app size 16384", R"({"initial app size": {"width": 16384, "height": 16384}})", [] {}, Out,
       "\"initial app size\" 16384, 16384", windowIsDefault},
      {"app size 100000 x 1", R"({"initial app size": {"width": 100000, "height": 1}})", [] {}, Out,
       "\"initial app size\" 100000, 1", windowIsDefault},
      {"played resize 100000", R"({"play events file": "events.txt"})",
       [] {
         std::ofstream("events.txt") << EventScript().text()
                                     << "1 512 0 2 6 0 0 0 100000 100000 #window event\n";
       },
       Log, "Field window width out of range (100000)", windowIsDefault},
      {"events file without its last newline", R"({"play events file": "events.txt"})",
       [] {
         std::ofstream("events.txt") << EventScript().text() << "1 771 0 2 \"a\" #text\n"
                                     << "2 771 0 2 \"b\" #text";
       },
       Nowhere, "", notPlaying},
      {"events file /dev/zero", R"({"play events file": "/dev/zero"})", [] {}, Box,
       "File '/dev/zero' is not a regular file and cannot be played back.", notPlaying},
      {"played FIFO", R"({"play events file": "pipe"})", [] { ASSERT_EQ(mkfifo("pipe", 0600), 0); },
       Box, "File 'pipe' is not a regular file and cannot be played back.", notPlaying},
      {"recorded FIFO", R"({"record events file": "pipe"})",
       [] { ASSERT_EQ(mkfifo("pipe", 0600), 0); }, Box,
       "Specified recording file 'pipe' exists. Please move or delete the file.", notRecording},
      {"play events file of 1 MB", R"({"play events file": ")" + megabyte + "\"}", [] {}, Out,
       "\"play events file\" in 'settings.json' is 1048576 characters long", notPlaying},
      {"record events file of 1 MB", R"({"record events file": ")" + megabyte + "\"}", [] {},
       Out, "\"record events file\" in 'settings.json' is 1048576 characters long",
       notRecording},
      {"basemap file of 1 MB", R"({"basemap file": ")" + megabyte + "\"}", [] {}, Out,
       "\"basemap file\" in 'settings.json' is 1048576 characters long", worldWindowKept},
      {"world file pixel size 0", withMap, basemap("0\n0\n0\n-1\n0.5\n9.5\n"), Box,
       "The x pixel dimension in the .pgw file must be a positive number", worldWindowKept},
      {"world file pixel size -1", withMap, basemap("-1\n0\n0\n-1\n0.5\n9.5\n"), Box,
       "The x pixel dimension in the .pgw file must be a positive number", worldWindowKept},
      {"world file pixel size 1e308", withMap, basemap("1e308\n0\n0\n-1\n0.5\n9.5\n"), Box,
       "The x pixel dimension in the .pgw file must be a positive number", worldWindowKept},
      {"world file pixel size 5e-324", withMap, basemap("1\n0\n0\n-5e-324\n0.5\n9.5\n"), Box,
       "The y pixel dimension in the .pgw file must be a non-zero number", worldWindowKept},
      {"world file corner 1e38", withMap, basemap("1\n0\n0\n-1\n1e38\n1e38\n"), Box,
       "The basemap's extent from the .pgw file cannot be held in single precision",
       worldWindowKept},
      {"world file corner 1e39", withMap, basemap("1\n0\n0\n-1\n1e39\n9.5\n"), Box,
       "The upper-left coordinate in the .pgw file must lie within single precision",
       worldWindowKept},
  };
  // The world window of a start without a basemap.
  start();
  step(3);
  aem::app().graphics->Canvas().GetWindow(defaultWindow[0], defaultWindow[1], defaultWindow[2],
                                          defaultWindow[3]);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"events.txt", "pipe", "map.png", "map.pgw"}) std::filesystem::remove(f);
    c.files();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    restart(c.settings);
    // A box waits for its OK, which a user gives once it has been seen.
    std::string firstBox;
    recordMessage("Error", firstBox);
    okWhenShown("Error");
    step(30);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loopRunning());
    EXPECT_TRUE(aem::coreGate().AtRest());
    std::vector<std::string> boxes;
    if (!firstBox.empty()) boxes.push_back(firstBox);
    const auto& names = OrvikViewTestAccess::messageNames(view());
    const auto& texts = OrvikViewTestAccess::messages(view());
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == "Error" && texts[i] != firstBox) boxes.push_back(texts[i]);
    std::string shown;
    for (const std::string& b : boxes) shown += b + "\n";
    const std::string printed = out + err;
    if (c.where != Nowhere) {
      EXPECT_EQ(count(c.where == Box ? shown : printed, c.message), 1) << printed << shown;
    }
    EXPECT_EQ(count(printed, "Error"), c.where == Out || c.where == Log ? 1 : 0) << printed;
    EXPECT_EQ(boxes.size(), c.where == Box ? 1u : 0u) << shown;
    c.kept();
  }
}

// A quit event (the window's close button) ends the hidden program at once, whatever its
// settings: no question is asked that nobody could answer. The console's files go with it.
TEST_F(HostileStart, AQuitEventEndsTheHiddenProgramWhateverItsSettings) {
  for (const char* testing : {"false", "true"}) {
    SCOPED_TRACE(std::string("testing ") + testing);
    const std::filesystem::path dir = dir_ / "run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::filesystem::current_path(dir);
    std::ofstream("settings.json", std::ios::binary)
        << R"({"hidden": true, "play events file": "events.txt", "testing": )" << testing << "}";
    EventScript().pause(10).quit().write("events.txt");
    const Outcome o = runProgram();
    std::filesystem::current_path(dir_);
    ASSERT_FALSE(o.hung) << o.out.substr(0, 2000) << o.err.substr(0, 2000);
    EXPECT_TRUE(o.exited) << "signal " << o.signal << "\n" << o.err.substr(0, 2000);
    EXPECT_EQ(o.status, 0) << o.out << o.err.substr(0, 2000);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_NE(entry.path().filename().string().rfind("CONtmp", 0), 0u)
          << entry.path() << " left behind";
  }
}
