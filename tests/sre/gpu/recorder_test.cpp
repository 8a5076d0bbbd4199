#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "support/event_script.h"
#include "support/gpu_fixture.h"
#include "support/log_capture.h"

namespace {

using Access = sre::SDLRendererTestAccess;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(readText(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<std::string> kHeader = {
    "# File containing imgui.ini file and recorded SDL events for playback",
    "#",
    "# No imgui.ini file loaded, using default window placement -- imgui.ini size:",
    "0",
    "#",
    "# Recorded SDL events:",
    "# Format: frame_number event_data #comment",
    "0 1024 0 2 0 0 100 100 0 0 #motion (released)",
};

class Recorder : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    r().mouseEvent = [this](SDL_Event& e) { mouse.push_back({r().getFrameNumber(), e}); };
    r().keyEvent = [this](SDL_Event& e) { keys.push_back({r().getFrameNumber(), e}); };
    r().otherEvent = [this](SDL_Event& e) { other.push_back({r().getFrameNumber(), e}); };
  }
  bool record(const std::string& file) {
    bool recording = true, playing = false;
    std::string error;
    bool ok = r().startEventRecorder(recording, playing, file, error);
    lastError = error;
    return ok;
  }
  bool play(const std::string& file) {
    bool recording = false, playing = true;
    std::string error;
    bool ok = r().startEventRecorder(recording, playing, file, error);
    lastError = error;
    return ok;
  }
  static SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = 2;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
  }
  static SDL_Event textEvent(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
  }
  // Into SDL's queue as it is (the fixture's pushEvent sets the window).
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static void realMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }

  struct Seen {
    int frame;
    SDL_Event event;
  };
  std::vector<Seen> mouse, keys, other;
  std::string lastError;
};

TEST_F(Recorder, EmptyRecordingIsTheHeaderAndPlaysOneFrame) {
  ASSERT_TRUE(record("events.txt"));
  ASSERT_TRUE(r().recordingEvents());
  std::string error;
  EXPECT_TRUE(r().stopRecordingEvents(&error)) << error;
  EXPECT_FALSE(r().recordingEvents());
  EXPECT_EQ(readLines("events.txt"), kHeader);

  ASSERT_TRUE(play("events.txt")) << lastError;
  runFrames(1);
  EXPECT_FALSE(r().playingEvents());
  ASSERT_EQ(mouse.size(), 1u);
  EXPECT_EQ(mouse[0].frame, 0);
  EXPECT_EQ(mouse[0].event.motion.x, 100);
  EXPECT_EQ(mouse[0].event.motion.y, 100);
}

// A user stops recording while holding a key, its release still queued: the recording ends with
// the key released, one frame on, so its playback presses and releases the key and leaves none
// held.
TEST_F(Recorder, StoppedWhileAKeyIsHeldTheRecordingReleasesIt) {
  ASSERT_TRUE(record("keys.txt"));
  runFrames(12);
  push(keyEvent(SDLK_F1, true));
  runFrames(1);
  ASSERT_EQ(keys.size(), 1u);
  push(keyEvent(SDLK_F1, false));  // still in the queue when recording stops
  std::string error;
  EXPECT_TRUE(r().stopRecordingEvents(&error)) << error;
  EXPECT_FALSE(r().isAnyKeyPressed());

  keys.clear();
  ASSERT_TRUE(play("keys.txt")) << lastError;
  runFrames(6);
  EXPECT_FALSE(r().playingEvents());
  ASSERT_EQ(keys.size(), 2u) << readText("keys.txt");
  EXPECT_EQ(keys[0].event.type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_EQ(keys[1].event.type, static_cast<Uint32>(SDL_KEYUP));
  for (const Seen& k : keys) {
    EXPECT_EQ(k.event.key.keysym.sym, SDLK_F1);
    EXPECT_EQ(k.event.key.keysym.scancode, SDL_SCANCODE_F1);
  }
  EXPECT_EQ(keys[1].frame, keys[0].frame + 1);
  EXPECT_FALSE(r().isAnyKeyPressed());
}

TEST_F(Recorder, ExistingFileIsNotOverwritten) {
  std::ofstream("taken.txt") << "keep me";
  EXPECT_FALSE(record("taken.txt"));
  EXPECT_EQ(lastError, "Specified recording file 'taken.txt' exists. Please move or delete the file.\n");
  EXPECT_FALSE(r().recordingEvents());
  EXPECT_EQ(readText("taken.txt"), "keep me");
}

TEST_F(Recorder, SettingsTextIsCopiedAndReadBack) {
  const char* settings = "[Window][Probe]\nPos=10,20\nSize=100,50\nCollapsed=0\n\n";
  ImGui::LoadIniSettingsFromMemory(settings);
  ASSERT_TRUE(record("ini.txt"));
  const std::string saved = ImGui::SaveIniSettingsToMemory();
  ASSERT_NE(saved.find("Pos=10,20"), std::string::npos);
  std::string error;
  ASSERT_TRUE(r().stopRecordingEvents(&error)) << error;
  const std::string file = readText("ini.txt");
  const std::string expected = "# imgui.ini size:\n" + std::to_string(saved.size()) + "\n# imgui.ini file:\n" + saved +
                               "# Recorded SDL events:\n";
  EXPECT_NE(file.find(expected), std::string::npos) << file;

  ImGui::LoadIniSettingsFromMemory("[Window][Probe]\nPos=70,80\nSize=100,50\nCollapsed=0\n\n");
  ASSERT_TRUE(play("ini.txt")) << lastError;
  EXPECT_EQ(std::string(ImGui::SaveIniSettingsToMemory()), saved);
  runFrames(1);
  ASSERT_FALSE(r().playingEvents());

  // A settings size beyond the end of the file is refused before anything is read.
  std::string damaged = file;
  damaged.replace(damaged.find(std::to_string(saved.size()) + "\n"), std::to_string(saved.size()).size(),
                  "4000000000");
  std::ofstream("damaged.txt", std::ios::binary) << damaged;
  EXPECT_FALSE(play("damaged.txt"));
  EXPECT_EQ(lastError, "Error reading imgui.ini file from events playback file");
  EXPECT_FALSE(r().playingEvents());
}

// Events recorded and played back arrive as they were.
TEST_F(Recorder, EventsComeBackAsRecorded) {
  ASSERT_TRUE(record("round.txt"));
  push(textEvent("\\"));
  push(textEvent("\""));
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = -5;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.1234567f;
  push(finger);
  runFrames(1);
  std::string error;
  ASSERT_TRUE(r().stopRecordingEvents(&error)) << error;
  std::string text = readText("round.txt");
  EXPECT_NE(text.find(" \"\\\\\" #text \\\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 0.123457 "), std::string::npos) << text;

  std::vector<SDL_Event> touches;
  r().touchEvent = [&touches](SDL_Event& e) { touches.push_back(e); };
  other.clear();
  ASSERT_TRUE(play("round.txt")) << lastError;
  runFrames(3);
  EXPECT_FALSE(r().playingEvents());
  std::vector<std::string> typed;
  for (const Seen& s : other) {
    if (s.event.type == SDL_TEXTINPUT) typed.push_back(s.event.text.text);
  }
  EXPECT_EQ(typed, (std::vector<std::string>{"\\", "\""}));
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].tfinger.x, 0.123457f);
  EXPECT_EQ(touches[0].tfinger.touchId, -5);
  EXPECT_EQ(touches[0].tfinger.fingerId, 7);
}

// Each refusal names its line of the file; fields outside their range (a scancode beyond the
// toolkit's key array, a mouse button beyond the five, a byte field beyond 255) drop the event.
TEST_F(Recorder, DamagedLinesAreReportedAndPlaybackGoesOn) {
  std::string file = EventScript().text();
  const std::size_t first = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')) + 1;
  file += "1 771 0 2 \"" + std::string(32, 'x') + "\" #text\n";
  file += "2 771 0 2 \"ok\" #text\n";
  file += "3 1025 0 2 #button\n";
  file += "4 4242 #unknown\n";
  file += "5 768 0 2 1 0 0 0 100000 97 0 #key\n";
  file += "6 768 0 2 1 0 0 0 -1 97 0 #key\n";
  file += "7 1025 0 2 0 9 1 1 0 10 10 #button\n";
  file += "8 768 0 2 300 0 0 0 4 97 0 #key\n";
  std::ofstream("damaged.txt", std::ios::binary) << file;
  LogCapture log;
  ASSERT_TRUE(play("damaged.txt")) << lastError;
  runFrames(10);
  const auto at = [first](std::size_t k) {
    return " at line " + std::to_string(first + k) + " of the events file";
  };
  EXPECT_EQ(log.messages(sre::LogType::Error),
            (std::vector<std::string>{"Text from playback stream too long for SDL" + at(0),
                                      "Error reading event from m_playbackStream" + at(2),
                                      "Encountered unknown event in m_playbackStream" + at(3),
                                      "Field scancode out of range (100000)" + at(4),
                                      "Field scancode out of range (-1)" + at(5),
                                      "Field button out of range (9)" + at(6),
                                      "Field byte out of range (300)" + at(7)}));
  ASSERT_GE(other.size(), 2u);
  EXPECT_STREQ(other[0].event.text.text, "");
  EXPECT_STREQ(other[1].event.text.text, "ok");
  EXPECT_TRUE(keys.empty());
  for (const Seen& m : mouse) EXPECT_NE(m.event.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
}

// However far apart the recorded frame numbers, each pass plays one group.
TEST_F(Recorder, OneGroupPerPass) {
  std::string file = EventScript().text();
  file += "5 771 0 2 \"a\" #text\n5 771 0 2 \"b\" #text\n500 771 0 2 \"c\" #text\n501 771 0 2 \"d\" #text\n";
  std::ofstream("gaps.txt", std::ios::binary) << file;
  ASSERT_TRUE(play("gaps.txt")) << lastError;
  runFrames(5);
  std::vector<std::pair<int, std::string>> seen;
  for (const Seen& s : other) {
    if (s.event.type == SDL_TEXTINPUT) seen.emplace_back(s.frame, s.event.text.text);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{1, "a"}, {1, "b"}, {2, "c"}, {3, "d"}}));
  EXPECT_FALSE(r().playingEvents());
}

// A long playback with a key held from its start; real pointer moves are pushed at given passes.
class Interference : public Recorder {
 protected:
  void playWithMoves(const std::vector<std::pair<int, int>>& movesAt) {
    EventScript script;
    script.pause(1);
    std::string file = script.text();
    file += "2 768 0 2 1 0 0 0 225 1073742049 0 #key pressed (LSHIFT)\n";
    for (int f = 3; f < 160; ++f) file += std::to_string(f) + " #no event\n";
    file += "160 769 0 2 0 0 0 0 225 1073742049 0 #key released (LSHIFT)\n";
    std::ofstream("long.txt", std::ios::binary) << file;
    ASSERT_TRUE(play("long.txt")) << lastError;
    size_t next = 0;
    for (int pass = 0; pass < 170 && r().playingEvents(); ++pass) {
      if (next < movesAt.size() && movesAt[next].first == r().getFrameNumber()) {
        realMotion(movesAt[next].second, 0);
        ++next;
      }
      runFrames(1);
      if (r().getFrameNumber() == 50) {
        EXPECT_TRUE(r().isKeyPressed(SDLK_LSHIFT));
      }
    }
  }
};

TEST_F(Interference, ThreeLargeMovesAbortAndReleaseHeldKeys) {
  playWithMoves({{95, 0}, {100, 20}, {105, 40}, {110, 60}});
  EXPECT_TRUE(r().playingEventsAborted());
  EXPECT_FALSE(r().playingEvents());
  EXPECT_FALSE(r().isKeyPressed(SDLK_LSHIFT));
  EXPECT_LE(r().getFrameNumber(), 112);
}

TEST_F(Interference, MovesOfTenPointsNeverCount) {
  playWithMoves({{95, 0}, {100, 10}, {105, 20}, {110, 30}, {115, 40}});
  EXPECT_FALSE(r().playingEventsAborted());
  EXPECT_FALSE(r().playingEvents());
  EXPECT_GE(r().getFrameNumber(), 150);
}

TEST_F(Interference, AQuietSpellStartsTheCountAgain) {
  // Counted at 100 and 105; reset after frame 115; the move at 120 only sets the reference, so
  // 125 and 130 count 1 and 2.
  playWithMoves({{95, 0}, {100, 20}, {105, 40}, {120, 60}, {125, 80}, {130, 100}});
  EXPECT_FALSE(r().playingEventsAborted());
  EXPECT_GE(r().getFrameNumber(), 150);
}

TEST_F(Recorder, PlayedMinimizeStopsDrawingUntilRestore) {
  int drawn = 0;
  r().frameRender = [&drawn] { ++drawn; };
  std::string file = EventScript().text();
  file += "3 512 0 2 7 0 0 0 0 0 #window event (minimized)\n";
  file += "8 512 0 2 9 0 0 0 0 0 #window event (restored)\n";
  file += "9 #no event\n";
  std::ofstream("minimize.txt", std::ios::binary) << file;
  ASSERT_TRUE(play("minimize.txt")) << lastError;
  runFrames(2);  // the fixed motion, then the minimize: nothing drawn in that pass
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(Access::minimized(r()));
  runFrames(2);  // the restore, then the last group
  EXPECT_FALSE(Access::minimized(r()));
  EXPECT_EQ(drawn, 3);
}

// A script of the test kit plays back into the application's callbacks at its points.
TEST_F(Recorder, ScriptPlaysBackIntoTheCallbacks) {
  EventScript().click(40, 30).type("12.5").key(SDLK_a, KMOD_LCTRL).write("script.txt");
  ASSERT_TRUE(play("script.txt")) << lastError;
  runFrames(12);
  EXPECT_FALSE(r().playingEvents());
  std::vector<Uint32> buttons;
  for (const Seen& s : mouse) {
    if (s.event.type == SDL_MOUSEBUTTONDOWN || s.event.type == SDL_MOUSEBUTTONUP) {
      buttons.push_back(s.event.type);
      EXPECT_EQ(s.event.button.x, 40);
      EXPECT_EQ(s.event.button.y, 30);
    }
  }
  EXPECT_EQ(buttons, (std::vector<Uint32>{SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}));
  ASSERT_FALSE(other.empty());
  EXPECT_STREQ(other[0].event.text.text, "12.5");
  std::vector<std::pair<SDL_Keycode, Uint32>> pressed;
  for (const Seen& s : keys) pressed.emplace_back(s.event.key.keysym.sym, s.event.type);
  EXPECT_EQ(pressed, (std::vector<std::pair<SDL_Keycode, Uint32>>{
                         {SDLK_LCTRL, SDL_KEYDOWN}, {SDLK_a, SDL_KEYDOWN}, {SDLK_a, SDL_KEYUP}, {SDLK_LCTRL, SDL_KEYUP}}));
  EXPECT_EQ(keys[1].event.key.keysym.mod, KMOD_LCTRL);
}

// A played key that is never released: releasing held input gives up after 31 batches.
TEST_F(Recorder, HeldInputThatNeverEndsFailsAfterThirtyOneBatches) {
  std::string file = EventScript().text();
  file += "1 768 0 2 1 0 0 0 225 1073742049 0 #key pressed (LSHIFT)\n";
  for (int f = 2; f < 60; ++f) file += std::to_string(f) + " #no event\n";
  std::ofstream("stuck.txt", std::ios::binary) << file;
  ASSERT_TRUE(play("stuck.txt")) << lastError;
  runFrames(2);
  ASSERT_TRUE(r().isKeyPressed(SDLK_LSHIFT));
  const int before = r().getFrameNumber();
  std::string error;
  EXPECT_FALSE(r().processKeyPressedAndMouseDownEvents(&error));
  EXPECT_EQ(error, "Events are still in 'pressed' or 'down' state. This can cause severe issues in ImGui.");
  EXPECT_EQ(r().getFrameNumber(), before + 31);
}

// A click whose press starts a busy phase (the handler lets held input go first) with its release
// in the same poll: the wait takes the release at once, hands it on once, and leaves what came
// after it to the batch's own loop.
TEST_F(Recorder, AReleasePolledWithItsPressEndsTheWaitAtOnce) {
  std::vector<std::string> seen;
  std::string error;
  bool released = false;
  r().mouseEvent = [&](SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONUP) seen.push_back("up");
    if (e.type != SDL_MOUSEBUTTONDOWN) return;
    seen.push_back("down");
    released = r().processKeyPressedAndMouseDownEvents(&error);
    seen.push_back("busy");
  };
  r().keyEvent = [&](SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) seen.push_back("key");
  };
  SDL_Event button{};
  button.button.x = 40;
  button.button.y = 30;
  button.button.button = SDL_BUTTON_LEFT;
  for (bool down : {true, false}) {
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    pushEvent(button);
  }
  pushKey(SDLK_a, true);
  const int before = r().getFrameNumber();
  runFrames(1);
  EXPECT_TRUE(released) << error;
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "busy", "key"}));
  EXPECT_LE(r().getFrameNumber(), before + 2);
  pushKey(SDLK_a, false);
  runFrames(1);
  EXPECT_FALSE(r().isAnyKeyPressed());
}

// A fatal report writes the recording before it throws.
TEST_F(Recorder, FatalReportSavesTheRecording) {
  ASSERT_TRUE(record("fatal.txt"));
  push(textEvent("q"));
  runFrames(1);
  testing::internal::CaptureStderr();
  EXPECT_THROW(SRE_LOG_FATAL("stop"), std::runtime_error);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(r().recordingEvents());
  std::vector<std::string> lines = readLines("fatal.txt");
  ASSERT_GE(lines.size(), kHeader.size() + 1);
  EXPECT_NE(lines[8].find("#text q"), std::string::npos);
}

// A file cut anywhere ends playback: its last line, with or without a newline, is played, and
// nothing is logged.
TEST_F(Recorder, PlaybackEndsAtTheEndOfAFileWithoutItsLastNewline) {
  const std::string head = EventScript().text();
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> typed;
  } cases[] = {
      {"no last newline", head + "1 771 0 2 \"a\" #text\n2 771 0 2 \"b\" #text", {"a", "b"}},
      {"cut inside a field", head + "1 771 0 2 \"a\" #text\n2 771 0", {"a"}},
      {"cut inside the header", head.substr(0, head.size() - 10), {}},
      {"a comment last", head + "1 771 0 2 \"a\" #text\n# end", {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    other.clear();
    std::ofstream("cut.txt", std::ios::binary | std::ios::trunc) << c.text;
    LogCapture log;
    ASSERT_TRUE(play("cut.txt")) << lastError;
    runFrames(6);
    EXPECT_FALSE(r().playingEvents());
    std::vector<std::string> typed;
    for (const Seen& seen : other)
      if (seen.event.type == SDL_TEXTINPUT) typed.emplace_back(seen.event.text.text);
    EXPECT_EQ(typed, c.typed);
    // The line cut inside its fields is the one reading error; nothing repeats.
    EXPECT_LE(log.messages(sre::LogType::Error).size(), 1u);
  }
}

// What is no regular file is refused before it is opened: reading a device would never end and
// opening a pipe would wait for good.
TEST_F(Recorder, OnlyRegularFilesArePlayedOrRecordedInto) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::filesystem::create_directory("folder");
  for (const char* file : {"/dev/zero", "pipe", "folder"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(play(file));
    EXPECT_EQ(lastError, std::string("File '") + file + "' is not a regular file and cannot be played back.\n");
    EXPECT_FALSE(r().playingEvents());
    EXPECT_FALSE(record(file));
    EXPECT_EQ(lastError, std::string("Specified recording file '") + file + "' exists. Please move or delete the file.\n");
    EXPECT_FALSE(r().recordingEvents());
  }
  // A recording whose file became a pipe meanwhile is not written, and stopping does not wait.
  ASSERT_TRUE(record("later.txt"));
  std::filesystem::remove("later.txt");
  ASSERT_EQ(mkfifo("later.txt", 0600), 0);
  std::string error;
  EXPECT_FALSE(r().stopRecordingEvents(&error));
  EXPECT_EQ(error, "File 'later.txt' could not be opened to writing events to playback file.\n");
  EXPECT_FALSE(r().recordingEvents());
}

// A recording the file cannot take (here a file-size limit, as on a full disk) is told with
// its cause, not taken for written.
TEST_F(Recorder, RecordingThatCannotBeWrittenIsTold) {
  ASSERT_TRUE(record("events.txt"));
  runFrames(3);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 16;
  const auto oldAction = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool stopped = r().stopRecordingEvents(&error);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldAction);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(error, "The events could not be written to the file 'events.txt': File too large\n");
  EXPECT_FALSE(r().recordingEvents());
}

// A played size larger than the screen and the renderer can hold is dropped with its line; the
// window keeps its size. Zero (maximize and restore) and a size that fits are played.
TEST_F(Recorder, PlayedWindowSizesBeyondTheRendererAreRefused) {
  const glm::ivec2 largest = r().largestWindowSize();
  ASSERT_GT(largest.x, 0);
  ASSERT_GT(largest.y, 0);
  const auto before = r().getWindowSize();
  std::string file = EventScript().text();
  const std::size_t first = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')) + 1;
  file += "1 512 0 2 6 0 0 0 100000 100000 #window event (size changed)\n";
  file += "2 512 0 2 8 0 0 0 " + std::to_string(largest.x + 1) + " 10 #window event (maximized)\n";
  file += "3 512 0 2 9 0 0 0 10 -5 #window event (restored)\n";
  file += "4 512 0 2 9 0 0 0 0 0 #window event (restored)\n";
  std::ofstream("sizes.txt", std::ios::binary) << file;
  LogCapture log;
  ASSERT_TRUE(play("sizes.txt")) << lastError;
  runFrames(6);
  const auto at = [first](std::size_t k) { return " at line " + std::to_string(first + k) + " of the events file"; };
  EXPECT_EQ(log.messages(sre::LogType::Error),
            (std::vector<std::string>{"Field window width out of range (100000)" + at(0),
                                      "Field window width out of range (" + std::to_string(largest.x + 1) + ")" + at(1),
                                      "Field window height out of range (-5)" + at(2)}));
  EXPECT_EQ(r().getWindowSize(), before);

  std::ofstream("fits.txt", std::ios::binary)
      << EventScript().text() + "1 512 0 2 6 0 0 0 300 200 #window event (size changed)\n";
  ASSERT_TRUE(play("fits.txt")) << lastError;
  runFrames(4);
  EXPECT_EQ(r().getWindowSize(), std::make_pair(300, 200));
}

}  // namespace
