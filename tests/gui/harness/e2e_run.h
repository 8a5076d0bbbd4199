// The end-to-end run's driver: every input of a program run goes through here, is played by the
// engine's playback and is kept, with the frames between inputs as pauses, for one events file
// of the whole run that the orvik binary plays again. Widgets are found by the rectangles ImGui
// laid them out in during the last frame, and the pointer moved there must find them hovered;
// canvas points come from the camera. The run's steps are a script on a thread of its own that takes turns with
// the engine's loop, one frame update at a time, so they go on inside the core's waits too.
#pragma once

#include <complex>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gui/harness/view_harness.h"

class E2eRun : public ViewHarness {
 protected:
  using P = std::complex<double>;

  // Runs the script, taking turns with the loop, until it ends or the loop stops.
  void runScript(const std::function<void()>& script);
  // From the script: n frame updates pass; false once the loop has stopped.
  bool frame(int n = 1);
  // From the script: frames until done() holds, at most maxFrames; whether it held.
  bool until(const std::function<bool()>& done, int maxFrames = 600);

  // Plays the script, keeps it for the run's file and steps until it has been played.
  void act(const EventScript& script);
  // Starts playing and keeps the script; for answers given from inside a wait.
  void send(const EventScript& script);
  // The window's close button (a quit event), played and kept.
  void closeWindow();
  // A new program run: nothing kept yet.
  void newRun();
  // The events file of the whole run so far, with a margin of pauses before every input.
  std::string runEvents() const;

  // A point of the widget where ImGui reports it hovered: the centre of what showed of it in the
  // last frame (or nearer its ends); fails when it was not laid out or is not hovered there.
  // Nothing may be active. The window is a window's name or the start of a child window's name
  // ("Parent/##child"); scope is an ID pushed around the widget (the menu bar's "##menubar").
  ImVec2 widget(const char* window, const char* label, const char* scope = nullptr);
  void clickWidget(const char* window, const char* label, const char* scope = nullptr);
  // Clicks a tool's button of the toolkit.
  void clickTool(aem::Toolkit_c* toolkit, const char* label);
  // The console's input line clicked, the line typed and Return pressed.
  void typeLine(const std::string& line);
  // Selects all of the focused field and types the value, then Return.
  void typeValue(const std::string& value);
  void clickAt(P z);
  std::pair<int, int> at(P z);
  // Clicks the question's answer once it has been on the screen for a few frames.
  void answer(const char* popup, int which);
  // A screenshot with F8, as the binary takes it; kept as test-artefacts/e2e-NN-name.png.
  Frame shot(const std::string& name);

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  bool scriptTurn_ = false, scriptDone_ = false, loopStopped_ = false;
  bool shotRequest_ = false;
  int shots_ = 0;
  Frame shot_;
  std::vector<std::string> record_;
  // From the script: the pointer there; whether the widget was hovered in the frame after.
  bool hoveredAt(ImVec2 p, ImGuiID id);
  // What showed of the item in the last frame that laid out items; none when it was not there.
  static std::optional<ImRect> submittedItem(ImGuiID id);
  int nextFree_ = 0;
  void keep(const std::vector<std::string>& lines);
  void playLines(const std::vector<std::string>& lines);
};

// The lines of a script's events without their frame numbers.
std::vector<std::string> scriptLines(const EventScript& script);
// An events file of these lines, numbered from frame 1.
std::string eventsFile(const std::vector<std::string>& lines);
