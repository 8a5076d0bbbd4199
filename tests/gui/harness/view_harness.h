// The whole-program harness: the real view in the test process, under Xvfb, with its real Setup
// in a fresh temporary directory and a given "settings.json". The test steps frames of the
// engine's loop, plays input through the engine's playback (one events file per step, written
// with EventScript), finds widgets by the rectangles of their windows in the running GUI and
// canvas points through the camera, and keeps numbered screenshots as artefacts.
//
//   TEST_F(ViewHarness, Something) {
//     start();                                   // no settings.json
//     play(EventScript().key(SDLK_F2));
//     EXPECT_EQ(title(), "ORVIK (Results Mode) -- New File");
//     Frame f = screenshot("results");
//   }
//
// The loop counts as running (a wait starts a real sub-loop), every frame is drawn (no minimal
// rendering) and no time passes between frames. Actions given to atNextUpdate run at the start
// of the next frame update, nested ones included. A test that makes no progress for two minutes
// (no frame of its own steps ends, no action is done, no input is played: a wait that never
// ends) fails and its loop is stopped; a slow machine only makes each step slower.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <chrono>
#include <complex>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/app/OrvikView.h"
#include "support/event_script.h"
#include "support/frame_check.h"
#include "sre/SDLRenderer.h"
#include "sre/Camera.h"

class ViewHarness : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The view's set-up with this settings file (none: no file).
  void start(const std::optional<std::string>& settings = std::nullopt);
  // A new run in the same directory: the view, the GUI and the core as at program start.
  void restart(const std::optional<std::string>& settings = std::nullopt);
  aem::OrvikView& view() { return *view_; }
  sre::SDLRenderer& renderer() { return view_->Renderer(); }

  // n frames of the main loop (fewer when the loop stopped).
  void step(int n = 1);
  // Frames until done() holds, at most maxFrames; whether it held.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Frames counted so far, nested ones included.
  int frames() const { return frames_; }
  bool loopRunning();
  // Runs once at the start of the next frame update, inside a wait as well.
  void atNextUpdate(std::function<void()> action);
  // Runs at the start of every frame update until it answers true.
  void eachUpdate(std::function<bool()> action);
  // Clicks the question's "Yes" (0) or "No" (1) once the box has been on the screen for a few
  // frames; from inside the wait the question runs.
  void answerWhenShown(const char* popup, int which);
  void okWhenShown(const char* popup);
  // The same for a question with its own buttons: the button of this index, once shown.
  void chooseWhenShown(const char* popup, int which);
  // Once the popup shows, a click a few points inside the left end of its last row (a
  // properties dialog's "OK"); then steps until it has closed.
  void pressFirstOfLastRow(const char* popup);
  // The text of the first message of this name that comes to the front of the queue.
  void recordMessage(const char* name, std::string& text);
  // Each message box shown is answered with OK; their names and texts ("name: text" lines).
  std::string closeMessages();

  // Opens the file as a confirmed Open browser does; choice answers the question about a loaded
  // model (-1: none expected). Steps until the model was imported, or for frames when refused.
  // Each message box shown meanwhile is answered with OK, the notice an Add waits on inside the
  // load included; their "name: text" lines.
  std::string openProject(const std::string& file, int choice = -1, bool imported = true);

  // The lines run by the headless core (orvik_headless_grid --lines) make a grid; its heads
  // equal the window's model's in layer 1 at every node, to the grid's single precision.
  void expectHeadsOfCoreGrid(const std::string& lines);

  // The lines submitted to the console one by one, each once the core is at rest or waits for
  // a line; then the user leaves the console and the core climbs back to rest.
  void typeLines(const std::vector<std::string>& lines);

  // Plays the script (its own events file) and steps until it has been played.
  void play(const EventScript& script, int maxFrames = 600);
  // Starts playing the script and returns at once (the frames come from the caller or a wait).
  void startPlaying(const EventScript& script);
  bool playing();

  // The window's rectangle in the running GUI (points); none when it was not drawn.
  std::optional<ImRect> windowRect(const char* name);
  bool popupOpen(const char* name);
  // Centre of a question box's "Yes" (0) or "No" (1) button, and a message box's "OK".
  ImVec2 questionButton(const char* popup, int which);
  ImVec2 okButton(const char* popup);
  // The centre of the second of two buttons across a dialog's last row ("Cancel" beside "OK").
  ImVec2 cancelButton(const char* popup);
  // Centre of button which of a question with its own buttons (all of ten character widths).
  ImVec2 choiceButton(const char* popup, int which);
  // The window point (from the top left) of a world point.
  ImVec2 canvasPoint(float x, float y);
  // The same rounded to whole points; a click there followed by three frames.
  std::pair<int, int> at(std::complex<double> z);
  void clickAt(std::complex<double> z);

  // The next drawn frame as it went to the window; kept as test-artefacts/NN-name.png.
  Frame screenshot(const std::string& name);

  std::string title();
  std::vector<std::string> consoleLog();

  // The test moved on (for drivers of their own, from any thread).
  void noteProgress();

  std::filesystem::path dir_;

 private:
  void onUpdate();
  // Until *stop is set, each message box shown is answered with OK and its line added to seen.
  std::shared_ptr<bool> answerMessages(std::shared_ptr<std::string> seen);

  aem::OrvikView* view_ = nullptr;
  std::filesystem::path oldDir_;
  std::vector<std::function<bool()>> actions_;
  int frames_ = 0;
  int events_ = 0;
  int shots_ = 0;
  bool shotRequest_ = false;
  Frame shot_;
  std::atomic<std::chrono::steady_clock::rep> progressAt_{0};  // steady clock ticks
  bool timedOut_ = false;
};

// Under a pacing clock that moves on one second at every reading, the progress frames the pacing
// rule asks for at least since `before`: a point without a frame reads the clock once, so one
// comes within every share x cost points (the cost of the dearest frame, in readings), less one
// for the points before the first.
long fewestProgressFrames(const aem::YieldCounts& before);

// The colour as the frame read-back gives it.
glm::u8vec4 rgb(int r, int g, int b);
// The whole frame; a window's rectangle in frame pixels (y from the bottom), a little inside
// its border; the number of pixels of a rectangle.
PixelRect whole(const Frame& f);
PixelRect inside(const ImRect& r, const Frame& f);
int area(const PixelRect& r);
// The window's back buffer as drawn by the last frame.
Frame readWindow(SDL_Window* window);
