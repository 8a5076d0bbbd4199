#include "gui/harness/e2e_run.h"

#include <GL/glew.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "gui/tools/Toolkit.h"

namespace {

// Pauses added before every input in the run's file: the binary may take a few more frames
// than the harness to reach the same state.
constexpr int kMargin = 8;

const char* const kFixedLine = "0 1024 ";

}  // namespace

void E2eRun::newRun() {
  record_.clear();
  nextFree_ = frames();
}

void E2eRun::runScript(const std::function<void()>& script) {
  scriptTurn_ = scriptDone_ = loopStopped_ = false;
  sre::SDLRenderer& r = renderer();
  auto render = r.frameRender;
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
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
  };
  // The loop's side: each frame update waits while the script has its turn.
  eachUpdate([this] {
    std::unique_lock lock(mutex_);
    if (scriptDone_) return true;
    scriptTurn_ = true;
    turn_.notify_all();
    turn_.wait(lock, [this] { return !scriptTurn_ || scriptDone_; });
    return scriptDone_;
  });
  std::thread thread([this, &script] {
    {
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
    std::lock_guard lock(mutex_);
    loopStopped_ = true;
    turn_.notify_all();
  }
  thread.join();
  r.frameRender = render;
}

bool E2eRun::frame(int n) {
  for (int i = 0; i < n; ++i) {
    std::unique_lock lock(mutex_);
    if (loopStopped_) return false;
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
  std::string text = EventScript().text();
  int frame = 1;
  for (const std::string& line : lines) text += std::to_string(frame++) + " " + line + "\n";
  return text;
}

void E2eRun::keep(const std::vector<std::string>& lines) {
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
  EXPECT_TRUE(until([this] { return !playing(); }, 600));
  frame(2);
}

void E2eRun::playLines(const std::vector<std::string>& lines) {
  keep(lines);
  static int n = 0;
  const std::string file = "e2e-events-" + std::to_string(++n) + ".txt";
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
  for (ImGuiWindow* w : GImGui->Windows)
    if (w->WasActive && std::string(w->Name).rfind(window, 0) == 0 &&
        (found == nullptr || std::string(found->Name) != window))
      found = w;
  if (found == nullptr) {
    ADD_FAILURE() << "window not drawn: " << window;
    return ImVec2(-1, -1);
  }
  const std::optional<ImRect> r = ImRect(found->Pos, ImVec2(found->Pos.x + found->Size.x,
                                                            found->Pos.y + found->Size.y));
  if (GImGui->ActiveId != 0) ADD_FAILURE() << "an item is active while looking for " << label;
  const ImGuiID seed = scope != nullptr ? ImGui::GetIDWithSeed(scope, nullptr, found->ID)
                                        : found->ID;
  const ImGuiID id = ImGui::GetIDWithSeed(label, nullptr, seed);
  const std::string key = std::string(found->Name) + "\n" + label;
  if (const auto hit = foundAt_.find(key); hit != foundAt_.end()) {
    const ImVec2 p(found->Pos.x + hit->second.x, found->Pos.y + hit->second.y);
    if (r->Contains(p) && hoveredAt(p, id)) return p;
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  // No widget is lower than a line: a step of three quarters of one meets each.
  const float row = std::max(2.0f, std::floor(ImGui::GetFontSize() * 0.75f));
  const float columns[] = {r->Min.x + style.WindowPadding.x + 6, r->GetCenter().x,
                           r->Min.x + r->GetWidth() * 0.25f, r->Min.x + r->GetWidth() * 0.75f};
  for (float x : columns)
    for (float y = r->Min.y + row; y < r->Max.y - 2; y += row) {
      const ImVec2 p(std::floor(x), std::floor(y));
      if (!hoveredAt(p, id)) continue;
      foundAt_[key] = ImVec2(p.x - found->Pos.x, p.y - found->Pos.y);
      return p;
    }
  ADD_FAILURE() << "no widget " << label << " in " << window;
  return ImVec2(-1, -1);
}

bool E2eRun::hoveredAt(ImVec2 p, ImGuiID id) {
  // The pointer moves through the engine's playback, as a played motion does; the probe is no
  // input of the run.
  std::ostringstream motion;
  motion << SDL_MOUSEMOTION << " 0 2 0 0 " << static_cast<int>(p.x) << ' ' << static_cast<int>(p.y)
         << " 0 0 #motion";
  std::ofstream("e2e-probe.txt", std::ios::binary) << eventsFile({motion.str()});
  bool recording = false, playingEvents = true;
  std::string error;
  if (!renderer().startEventRecorder(recording, playingEvents, "e2e-probe.txt", error)) {
    ADD_FAILURE() << error;
    return false;
  }
  until([this] { return !playing(); }, 10);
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
  auto seen = std::make_shared<int>(0);
  eachUpdate([this, popup, which, seen] {
    if (!popupOpen(popup) || ++*seen < 4 || playing()) return false;
    const ImVec2 p = questionButton(popup, which);
    send(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return true;
  });
}

Frame E2eRun::shot(const std::string& name) {
  act(EventScript().key(SDLK_F8));
  shotRequest_ = true;
  frame(2);
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ++shots_);
  writeArtefact(shot_, "e2e-" + std::string(number) + name);
  return shot_;
}
