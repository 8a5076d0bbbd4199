/*
 * Drives a GUI program run from a test script and keeps its inputs so that the run can be
 * replayed. runScript() puts the script on a second thread, and a turn flag under one mutex lets
 * either the loop or the script go on; frame() hands the turn back, and the waiting helpers are
 * built on it. Inputs pass through keep(), which appends them to the record with pauses, and then
 * to the engine's playback; runEvents() turns the record into one file. Widget lookups use
 * rectangles that a hook on ImGui's layout collects while a script runs.
 */
#include "gui/harness/e2e_run.h"

#include <GL/glew.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "gui/tools/Toolkit.h"

namespace {

// Pauses added before every input in the run's file: the binary may take a few more frames
// than the harness to reach the same state.
constexpr int kMargin = 8;

// scriptLines() drops everything up to and including the first line with this prefix; without such
// a line it returns nothing.
const char* const kFixedLine = "0 1024 ";

// The items ImGui laid out, by ID: what shows of each (its frame or hover rectangle within the
// clip rectangle of its window) and the frame count of the frame that laid it out last.
struct SubmittedItem {
  ImRect rect;
  int frame = 0;
};
// Written by the item hook on the loop's thread, read by the script in its turn.
std::unordered_map<ImGuiID, SubmittedItem> g_items;
bool g_recordItems = false;
int g_lastItemFrame = 0;

}  // namespace

// The test program links ImGui's ItemAdd through this (the linker's --wrap, tests/CMakeLists.txt):
// every widget passes here with its rectangle and ID as it is laid out.
extern "C" bool __real__ZN5ImGui7ItemAddERK6ImRectjPS1_i(const ImRect& bb, ImGuiID id,
                                                         const ImRect* nav_bb, ImGuiItemFlags flags);
extern "C" bool __wrap__ZN5ImGui7ItemAddERK6ImRectjPS1_i(const ImRect& bb, ImGuiID id,
                                                         const ImRect* nav_bb, ImGuiItemFlags flags) {
  const bool shown = __real__ZN5ImGui7ItemAddERK6ImRectjPS1_i(bb, id, nav_bb, flags);
  if (shown && g_recordItems && id != 0 && GImGui->CurrentWindow != nullptr) {
    ImRect r = nav_bb != nullptr ? *nav_bb : bb;
    // Clipping may leave an inverted rectangle for an item outside the clip area; submittedItem()
    // rejects those by their size.
    r.ClipWith(GImGui->CurrentWindow->ClipRect);
    g_items[id] = SubmittedItem{r, GImGui->FrameCount};
    g_lastItemFrame = GImGui->FrameCount;
  }
  return shown;
}

std::optional<ImRect> E2eRun::submittedItem(ImGuiID id) {
  const auto it = g_items.find(id);
  // Entries stay in the map for the whole script, so the frame count tells stale ones apart: an
  // item last laid out in frame 41 is gone once another was laid out in frame 42.
  if (it == g_items.end() || it->second.frame != g_lastItemFrame) return std::nullopt;
  if (it->second.rect.GetWidth() < 1 || it->second.rect.GetHeight() < 1) return std::nullopt;
  return it->second.rect;
}

void E2eRun::newRun() {
  record_.clear();
  nextFree_ = frames();
}

void E2eRun::runScript(const std::function<void()>& script) {
  scriptTurn_ = scriptDone_ = loopStopped_ = false;
  g_recordItems = true;
  g_items.clear();
  sre::SDLRenderer& r = renderer();
  auto render = r.frameRender;
  // The original callback is copied into the wrapper and put back at the end, because the wrapper
  // uses this object.
  r.frameRender = [this, render] {
    render();
    if (!shotRequest_) return;
    shotRequest_ = false;
    Frame& f = shot_;
    SDL_GL_GetDrawableSize(renderer().getSDLWindow(), &f.width, &f.height);
    f.pixels.resize(static_cast<size_t>(f.width) * f.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL returns the bottom row first, so y in a Frame counts upwards.
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
  };
  // The loop's side: each frame update waits while the script has its turn.
  eachUpdate([this] {
    std::unique_lock lock(mutex_);
    if (scriptDone_) return true;
    scriptTurn_ = true;
    turn_.notify_all();
    // Waiting releases the mutex but holds up the loop's thread, so the script can read ImGui and
    // the model without locking while it has its turn.
    turn_.wait(lock, [this] { return !scriptTurn_ || scriptDone_; });
    return scriptDone_;
  });
  std::thread thread([this, &script] {
    {
      // The script must not start before the loop gives it the first turn; a loop that stops
      // earlier also ends this wait, and the script is then skipped.
      std::unique_lock lock(mutex_);
      turn_.wait(lock, [this] { return scriptTurn_ || loopStopped_; });
    }
    if (!loopStopped_) script();
    std::lock_guard lock(mutex_);
    scriptDone_ = true;
    turn_.notify_all();
  });
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (scriptDone_) break;
    }
    if (!loopRunning()) break;
    step(1);
  }
  {
    // Wakes a script still blocked in frame(); without this the join below would never return if
    // the loop ended first.
    std::lock_guard lock(mutex_);
    loopStopped_ = true;
    turn_.notify_all();
  }
  thread.join();
  r.frameRender = render;
  g_recordItems = false;
}

bool E2eRun::frame(int n) {
  for (int i = 0; i < n; ++i) {
    std::unique_lock lock(mutex_);
    if (loopStopped_) return false;
    // Gives the turn to the loop and sleeps until the next frame update gives it back, so one pass
    // is one update.
    scriptTurn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return scriptTurn_ || loopStopped_; });
    if (loopStopped_) return false;
  }
  return true;
}

bool E2eRun::until(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    // When the loop has stopped no more frames come, so the condition gets one last check.
    if (!frame(1)) return done();
  }
  return done();
}

std::vector<std::string> scriptLines(const EventScript& script) {
  std::istringstream in(script.text());
  std::vector<std::string> lines;
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    if (!body) {
      body = line.rfind(kFixedLine, 0) == 0;
      continue;
    }
    const std::size_t space = line.find(' ');
    lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
  }
  return lines;
}

std::string eventsFile(const std::vector<std::string>& lines) {
  // An empty script's text supplies the header; each line then takes one frame, so a pause is
  // simply a line without an event.
  std::string text = EventScript().text();
  int frame = 1;
  for (const std::string& line : lines) text += std::to_string(frame++) + " " + line + "\n";
  return text;
}

void E2eRun::keep(const std::vector<std::string>& lines) {
  // With nextFree_ at 100 and frames() at 130 this gives 30 + 8 = 38 pauses; five lines then move
  // nextFree_ to 135. An input sent before nextFree_ gets just the 8.
  const int gap = std::max(0, frames() - nextFree_) + kMargin;
  for (int i = 0; i < gap; ++i) record_.emplace_back("#no event");
  record_.insert(record_.end(), lines.begin(), lines.end());
  nextFree_ = frames() + static_cast<int>(lines.size());
}

void E2eRun::send(const EventScript& script) {
  keep(scriptLines(script));
  startPlaying(script);
}

void E2eRun::act(const EventScript& script) {
  send(script);
  // Waits through frame(), so act() belongs on the script's thread; on the loop's thread it would
  // wait for a turn that only the loop can give.
  EXPECT_TRUE(until([this] { return !playing(); }, 600));
  frame(2);
}

void E2eRun::playLines(const std::vector<std::string>& lines) {
  keep(lines);
  static int n = 0;
  const std::string file = "e2e-events-" + std::to_string(++n) + ".txt";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // recorder opens it.
  std::ofstream(file, std::ios::binary) << eventsFile(lines);
  bool recording = false, playingEvents = true;
  std::string error;
  ASSERT_TRUE(renderer().startEventRecorder(recording, playingEvents, file, error)) << error;
}

void E2eRun::closeWindow() {
  std::ostringstream quit;
  quit << SDL_QUIT << " 0 #quit (end program)";
  playLines({quit.str()});
}

std::string E2eRun::runEvents() const { return eventsFile(record_); }

ImVec2 E2eRun::widget(const char* window, const char* label, const char* scope) {
  ImGuiWindow* found = nullptr;
  // An exact name wins over a longer name that starts with it: "Plot Contours" is not replaced by
  // its child "Plot Contours/...". Among prefix matches alone the last one is taken.
  for (ImGuiWindow* w : GImGui->Windows)
    if (w->WasActive && std::string(w->Name).rfind(window, 0) == 0 &&
        (found == nullptr || std::string(found->Name) != window))
      found = w;
  if (found == nullptr) {
    ADD_FAILURE() << "window not drawn: " << window;
    return ImVec2(-1, -1);
  }
  // ImGui reports no other item as hovered while one is active, so the probes below would fail.
  if (GImGui->ActiveId != 0) ADD_FAILURE() << "an item is active while looking for " << label;
  // Repeats ImGui's own ID hashing, from the window's ID through at most one pushed scope to the
  // label.
  const ImGuiID seed = scope != nullptr ? ImGui::GetIDWithSeed(scope, nullptr, found->ID)
                                        : found->ID;
  const ImGuiID id = ImGui::GetIDWithSeed(label, nullptr, seed);
  const std::optional<ImRect> r = submittedItem(id);
  if (!r) {
    ADD_FAILURE() << "no widget " << label << " in " << window;
    return ImVec2(-1, -1);
  }
  // The centre of what shows of it, then points nearer its ends (a window over part of it).
  const ImVec2 c = r->GetCenter();
  // For a widget from x = 100 to 200 the points tried are 150, 115 and 185.
  const float dx = r->GetWidth() * 0.35f;
  for (const ImVec2 p : {c, ImVec2(c.x - dx, c.y), ImVec2(c.x + dx, c.y)}) {
    const ImVec2 q(std::floor(p.x), std::floor(p.y));
    if (hoveredAt(q, id)) return q;
  }
  ADD_FAILURE() << "widget " << label << " in " << window << " not hovered at its place";
  return ImVec2(-1, -1);
}

bool E2eRun::hoveredAt(ImVec2 p, ImGuiID id) {
  // The pointer moves through the engine's playback, as a played motion does; the probe is no
  // input of the run.
  std::ostringstream motion;
  motion << SDL_MOUSEMOTION << " 0 2 0 0 " << static_cast<int>(p.x) << ' ' << static_cast<int>(p.y)
         << " 0 0 #motion";
  // Bypasses keep(), so the motion is not recorded, but the frames it takes still count towards
  // the pauses before the next input.
  std::ofstream("e2e-probe.txt", std::ios::binary) << eventsFile({motion.str()});
  bool recording = false, playingEvents = true;
  std::string error;
  if (!renderer().startEventRecorder(recording, playingEvents, "e2e-probe.txt", error)) {
    ADD_FAILURE() << error;
    return false;
  }
  until([this] { return !playing(); }, 10);
  // One more frame lets ImGui work out the hovered item with the new pointer position.
  frame(1);
  return GImGui->HoveredId == id;
}

void E2eRun::clickWidget(const char* window, const char* label, const char* scope) {
  const ImVec2 p = widget(window, label, scope);
  act(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
}

void E2eRun::clickTool(aem::Toolkit_c* toolkit, const char* label) {
  const auto& tools = toolkit->Tools();
  for (std::size_t i = 0; i < tools.size(); ++i)
    if (std::string(tools[i]->m_label) == label) {
      const ImVec2 c = toolkit->ButtonCenter(i);
      ASSERT_GE(c.x, 0) << label << " not drawn";
      act(EventScript().click(static_cast<int>(c.x), static_cast<int>(c.y)));
      return;
    }
  ADD_FAILURE() << "no tool " << label;
}

void E2eRun::typeLine(const std::string& line) {
  const std::optional<ImRect> console = windowRect("Command Console");
  ASSERT_TRUE(console);
  const ImGuiStyle& style = ImGui::GetStyle();
  const int x = static_cast<int>(console->Min.x + style.WindowPadding.x + 20);
  // Half a frame height above the bottom padding is the middle of the input line: with Max.y 600,
  // padding 8 and frame height 20, y is 582.
  const int y =
      static_cast<int>(console->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
  act(EventScript().click(x, y).type(line).key(SDLK_RETURN));
}

void E2eRun::typeValue(const std::string& value) {
  act(EventScript().key(SDLK_a, KMOD_LCTRL).type(value).key(SDLK_RETURN));
}

std::pair<int, int> E2eRun::at(P z) {
  const ImVec2 p = canvasPoint(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

void E2eRun::clickAt(P z) {
  const auto [x, y] = at(z);
  act(EventScript().click(x, y));
}

void E2eRun::answer(const char* popup, int which) {
  // Shared with the callback, which outlives this call; the popup's name is kept as a pointer and
  // must live as long too.
  auto seen = std::make_shared<int>(0);
  eachUpdate([this, popup, which, seen] {
    // The count rises only in updates that find the popup open, so the click comes at the fourth
    // at the earliest, and later if events are still playing.
    if (!popupOpen(popup) || ++*seen < 4 || playing()) return false;
    const ImVec2 p = questionButton(popup, which);
    send(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return true;
  });
}

Frame E2eRun::shot(const std::string& name) {
  act(EventScript().key(SDLK_F8));
  // Set during the script's turn and served by the render wrapper in runScript() while frame(2)
  // lets the loop go on.
  shotRequest_ = true;
  frame(2);
  char number[16];
  // The first shot named "window" becomes "e2e-01-window"; newRun() leaves the counter alone, so a
  // second run's names do not collide.
  std::snprintf(number, sizeof number, "%02d-", ++shots_);
  writeArtefact(shot_, "e2e-" + std::string(number) + name);
  return shot_;
}
