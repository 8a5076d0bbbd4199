/*
 * Drives a real view frame by frame inside a gtest process and reads back what it drew. start()
 * builds the view and wraps the renderer's update and render callbacks, so queued actions run
 * ahead of the view's own update and screenshots are taken right after drawing. The stepping
 * functions produce the frames; clicks and keys go out as event files that the engine plays back
 * while frames pass. Popup helpers join the two: an action polls until a box has settled, works
 * out a button's centre from the window rectangle and starts a click. Nothing that uses the view
 * works before start().
 */
#include "gui/harness/view_harness.h"

#include <GL/glew.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "core/elements/superposition.h"
#include "core/testreset.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/store/ArrayContainer.h"
#include "gui/testhooks.h"
#include "sre/imgui_sre.h"
#include "support/sre_access.h"
#include "support/view_access.h"

using sre::SDLRendererTestAccess;

glm::u8vec4 rgb(int r, int g, int b) {
  return glm::u8vec4(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                     255);
}

// Corners are inclusive, hence the minus 1: an 800 by 600 frame gives {0, 0, 799, 599}, which
// area() counts as 480000 pixels.
PixelRect whole(const Frame& f) { return {0, 0, f.width - 1, f.height - 1}; }

// ImGui counts y downwards and the frame counts it upwards, so Max.y gives the lower edge. With a
// frame height of 600, a window from (10, 20) to (110, 80) becomes x 14 to 106 and y 524 to 576.
PixelRect inside(const ImRect& r, const Frame& f) {
  return {static_cast<int>(r.Min.x) + 4, f.height - static_cast<int>(r.Max.y) + 4,
          static_cast<int>(r.Max.x) - 4, f.height - static_cast<int>(r.Min.y) - 4};
}

int area(const PixelRect& r) { return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1); }

Frame readWindow(SDL_Window* window) {
  Frame f;
  SDL_GL_GetDrawableSize(window, &f.width, &f.height);
  // Widened before the multiplication, so the product is not computed in int.
  f.pixels.resize(static_cast<size_t>(f.width) * f.height);
  // Reads must come from the window itself, whatever framebuffer was bound for reading before.
  // OpenGL returns the bottom row first, which is why frame rectangles count y from the bottom.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
  return f;
}

void ViewHarness::SetUp() {
  oldDir_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "orvik-view-test.XXXXXX").string();
  // mkdtemp replaces the X's inside tmpl, so the string has to be a writable local.
  char* made = mkdtemp(tmpl.data());
  ASSERT_NE(made, nullptr);
  dir_ = made;
  // Relative names such as settings.json, the event files and grid.txt land in this directory from
  // here on.
  std::filesystem::current_path(dir_);
  aem::resetAppForTest();
}

void ViewHarness::TearDown() {
  // The view goes before the application and core state it was running on is reset. Deleting null
  // is fine when a test never called start().
  delete view_;
  view_ = nullptr;
  aem::clearDialogsForTest();  // a dialog left open would show over the next test's view
  aem::resetAppForTest();
  core::resetCoreForTest();
  // The process leaves the temporary directory before it is removed; the error code overload keeps
  // a failed removal from throwing out of the teardown.
  std::filesystem::current_path(oldDir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Files of the earlier run stay, so without new settings a settings.json already in the directory
// is still there for the new view. The event and screenshot counters run on, which keeps their
// file names distinct.
void ViewHarness::restart(const std::optional<std::string>& settings) {
  delete view_;
  view_ = nullptr;
  // Actions still pending were meant for the old view and must not run against the new one.
  actions_.clear();
  aem::clearDialogsForTest();
  aem::resetAppForTest();
  core::resetCoreForTest();
  start(settings);
}

void ViewHarness::start(const std::optional<std::string>& settings) {
  if (settings) {
    FILE* f = std::fopen("settings.json", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(settings->c_str(), f);
    std::fclose(f);
  }
  // Starts the stall clock before the first update; the initial zero could otherwise read as a
  // stall at once.
  noteProgress();
  view_ = new aem::OrvikView();
  aem::app().view = view_;
  view_->Setup();
  sre::SDLRenderer& r = renderer();
  SDLRendererTestAccess::timePerFrame(r) = 0;
  SDLRendererTestAccess::running(r) = true;
  r.SetMinimalRendering(false);
  // The view's own callback is copied into the wrapper and called last, so an action's changes are
  // visible to the same frame's update.
  auto update = r.frameUpdate;
  r.frameUpdate = [this, update](float dt) {
    onUpdate();
    update(dt);
  };
  auto render = r.frameRender;
  r.frameRender = [this, render] {
    render();
    // The back buffer is read here because its contents are undefined once the buffers are
    // swapped.
    if (shotRequest_) {
      shotRequest_ = false;
      shot_ = readWindow(renderer().getSDLWindow());
    }
  };
  // Whatever the server sent while the window appeared is not the test's input.
  SDL_PumpEvents();
  // Flushing drops only what is already in SDL's queue, so the pump has to come first to bring the
  // waiting system events in.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// With 100 points and a share times cost of 7.5, a frame is due every 8 points: floor(100 / 8) is
// 12, less one gives 11. With fewer points than one interval the result is -1, which any count
// satisfies.
long fewestProgressFrames(const aem::YieldCounts& before) {
  const long points = aem::yieldCounts().points - before.points;
  const double cost = aem::detail::yieldPacing.frameCost;
  const double every = std::ceil(std::max(aem::kProgressFrameGapShare * cost, 1.0));
  return static_cast<long>(std::floor(static_cast<double>(points) / every)) - 1;
}

// A test whose wait never ends stops the loop instead of hanging.
constexpr auto kStallLimit = std::chrono::seconds(120);

// Stored as a plain tick count so that the time can be atomic: other threads may call this while
// onUpdate() reads it.
void ViewHarness::noteProgress() {
  progressAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
}

// Nested loops come through here too, which is how a wait that never returns to step() is still
// noticed. The failure is reported once; timedOut_ keeps later updates from repeating it.
void ViewHarness::onUpdate() {
  ++frames_;
  if (renderer().playingEvents()) noteProgress();
  const std::chrono::steady_clock::time_point last{
      std::chrono::steady_clock::duration(progressAt_.load())};
  if (!timedOut_ && std::chrono::steady_clock::now() - last > kStallLimit) {
    timedOut_ = true;
    ADD_FAILURE() << "no progress for " << kStallLimit.count() << " s: the loop is stopped";
    renderer().stopEventLoop();
  }
  std::vector<std::function<bool()>> now;
  // The list is emptied before any action runs, since an action may register others or enter a
  // nested loop that calls onUpdate() again. Such a nested update sees only actions added in the
  // meantime, not the ones being worked through here.
  now.swap(actions_);
  std::vector<std::function<bool()>> again;
  for (auto& a : now)
    if (a())
      noteProgress();
    else
      again.push_back(std::move(a));
  // Unfinished actions go back ahead of newly registered ones, keeping their order. If A and C are
  // unfinished and B finishes after adding D, the list becomes A, C, D.
  actions_.insert(actions_.begin(), std::make_move_iterator(again.begin()),
                  std::make_move_iterator(again.end()));
}

void ViewHarness::atNextUpdate(std::function<void()> action) {
  actions_.push_back([action = std::move(action)] {
    action();
    return true;
  });
}

void ViewHarness::eachUpdate(std::function<bool()> action) {
  actions_.push_back(std::move(action));
}

// The popup name is kept as a bare pointer, so it must outlive the action; string literals do.
void ViewHarness::answerWhenShown(const char* popup, int which) {
  auto seen = std::make_shared<int>(0);
  eachUpdate([this, popup, which, seen] {
    // The order of the tests matters: the count rises only on updates that find the popup open,
    // and the click goes out on the fourth at the earliest, later if other input is still playing.
    if (!popupOpen(popup) || ++*seen < 4 || playing()) return false;
    const ImVec2 p = questionButton(popup, which);
    // Only starts the click. Calling play() would step further frames from inside a frame update.
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return true;
  });
}

void ViewHarness::chooseWhenShown(const char* popup, int which) {
  auto seen = std::make_shared<int>(0);
  eachUpdate([this, popup, which, seen] {
    if (!popupOpen(popup) || ++*seen < 4 || playing()) return false;
    const ImVec2 p = choiceButton(popup, which);
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return true;
  });
}

void ViewHarness::okWhenShown(const char* popup) {
  auto seen = std::make_shared<int>(0);
  eachUpdate([this, popup, seen] {
    if (!popupOpen(popup) || ++*seen < 4 || playing()) return false;
    const ImVec2 p = okButton(popup);
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return true;
  });
}

// Steps its own frames instead of registering an action, so it returns only after the popup has
// closed or an assertion has failed.
void ViewHarness::pressFirstOfLastRow(const char* popup) {
  ASSERT_TRUE(stepUntil([&] { return popupOpen(popup); }, 60)) << popup;
  step(3);
  const std::optional<ImRect> r = windowRect(popup);
  ASSERT_TRUE(r.has_value());
  const ImGuiStyle& style = ImGui::GetStyle();
  const int x = static_cast<int>(r->Min.x + style.WindowPadding.x + 6);
  const int y = static_cast<int>(r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
  play(EventScript().click(x, y));
  ASSERT_TRUE(stepUntil([&] { return !popupOpen(popup); }, 60)) << popup;
  step(2);
}

bool ViewHarness::loopRunning() { return SDLRendererTestAccess::running(renderer()); }

void ViewHarness::step(int n) {
  for (int i = 0; i < n && loopRunning(); ++i) {
    SDLRendererTestAccess::frame(renderer());
    // Noted only once the frame has returned, so a frame stuck in a nested wait does not count as
    // progress.
    noteProgress();
  }
}

// The condition is tested before each frame and once after the last: if it already holds no frame
// is drawn, and a limit of 0 still tests it once.
bool ViewHarness::stepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (!loopRunning()) return done();
    SDLRendererTestAccess::frame(renderer());
    noteProgress();
  }
  return done();
}

bool ViewHarness::playing() { return renderer().playingEvents(); }

void ViewHarness::startPlaying(const EventScript& script) {
  // Each script gets a new number, so a later one does not overwrite an earlier file.
  const std::string file = "events-" + std::to_string(++events_) + ".txt";
  script.write(file);
  bool recording = false, playingEvents = true;
  std::string error;
  ASSERT_TRUE(renderer().startEventRecorder(recording, playingEvents, file, error)) << error;
}

void ViewHarness::play(const EventScript& script, int maxFrames) {
  startPlaying(script);
  EXPECT_TRUE(stepUntil([this] { return !playing(); }, maxFrames));
  step(2);  // the last events' effects drawn
}

// The action holds a reference to text, which must outlive it and start empty: text that is
// already filled ends the wait at the first update.
void ViewHarness::recordMessage(const char* name, std::string& text) {
  eachUpdate([this, name, &text] {
    const auto& names = aem::OrvikViewTestAccess::messageNames(*view_);
    if (!names.empty() && names.front() == name)
      text = aem::OrvikViewTestAccess::messages(*view_).front();
    return !text.empty();
  });
}

std::shared_ptr<bool> ViewHarness::answerMessages(std::shared_ptr<std::string> seen) {
  auto stop = std::make_shared<bool>(false);
  struct Answering {
    int shown = 0;            // frames the front box has been on the screen, idle
    std::string last;         // the box last answered, and the queue's length then
    std::size_t queued = 0;
  };
  auto state = std::make_shared<Answering>();
  eachUpdate([this, seen, stop, state] {
    if (*stop) return true;
    const auto& names = aem::OrvikViewTestAccess::messageNames(*view_);
    // Frames during which a click is playing do not count, so after an answer the box must again
    // be open and idle for four updates before it is clicked.
    if (names.empty() || playing() || !popupOpen(names.front().c_str())) {
      state->shown = 0;
      return false;
    }
    if (++state->shown < 4) return false;
    const std::string line =
        names.front() + ": " + aem::OrvikViewTestAccess::messages(*view_).front() + "\n";
    // A click that missed the button answers the same box again, which is not a second box.
    if (line != state->last || names.size() != state->queued) *seen += line;
    state->last = line;
    // The queue length tells a repeated click from an identical second box: two equal boxes are
    // answered at lengths 2 and 1 and give two lines, while a missed click finds the length
    // unchanged.
    state->queued = names.size();
    state->shown = 0;
    const ImVec2 p = okButton(names.front().c_str());
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    return false;
  });
  return stop;
}

std::string ViewHarness::closeMessages() {
  auto seen = std::make_shared<std::string>();
  const std::shared_ptr<bool> stop = answerMessages(seen);
  // Gives a message that is about to appear time to be queued; the wait below would end at once on
  // an empty queue.
  step(3);
  stepUntil([this] { return aem::OrvikViewTestAccess::messages(*view_).empty() && !playing(); },
            600);
  *stop = true;
  return *seen;
}

std::string ViewHarness::openProject(const std::string& file, int choice, bool imported) {
  // Registered before the open request, because the question may be asked from a wait inside the
  // very frame that handles it.
  if (choice >= 0) chooseWhenShown("Open Project", choice);
  auto seen = std::make_shared<std::string>();
  const std::shared_ptr<bool> stop = answerMessages(seen);
  // Taken before the request, so that any later rise in the count means this import.
  const int loads = aem::app().store->ImportCount();
  atNextUpdate([this, file] {
    aem::OrvikViewTestAccess::pendingPath(*view_) = std::filesystem::absolute(file);
    aem::OrvikViewTestAccess::pendingFileAction(*view_) = aem::FileAction::Open;
  });
  if (imported)
    EXPECT_TRUE(stepUntil([&] { return aem::app().store->ImportCount() > loads; }, 600)) << file;
  else
    step(60);
  step(5);
  *stop = true;
  return *seen;
}

void ViewHarness::expectHeadsOfCoreGrid(const std::string& lines) {
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // the program below reads it.
  std::ofstream("grid.lines") << lines;
  ASSERT_EQ(std::system(ORVIK_HEADLESS_GRID " --lines grid.lines grid.txt"), 0) << lines;
  std::ifstream grid("grid.txt");
  int nx = 0, ny = 0;
  grid >> nx >> ny;
  ASSERT_GT(nx * ny, 0);
  std::vector<double> x(static_cast<std::size_t>(nx)), y(static_cast<std::size_t>(ny));
  for (double& v : x) grid >> v;
  for (double& v : y) grid >> v;
  int compared = 0;
  // Heads follow the two coordinate lists row by row, with x changing fastest.
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      double core = 0;
      grid >> core;
      const std::complex<double> at(x[static_cast<std::size_t>(i)],
                                    y[static_cast<std::size_t>(j)]);
      const double window = core::SPHEADD(1, at);
      // The grid holds single precision.
      EXPECT_NEAR(core, window, 1e-6 * std::max(1.0, std::abs(window))) << "at " << at;
      // Counts only values that were really read, so a file that ends early fails the final
      // comparison.
      compared += grid ? 1 : 0;
    }
  EXPECT_EQ(compared, nx * ny);
}

std::optional<ImRect> ViewHarness::windowRect(const char* name) {
  ImGuiWindow* w = ImGui::FindWindowByName(name);
  // ImGui keeps a window object after the window has closed, so finding it by name is not enough;
  // WasActive says whether it was in use in the preceding frame.
  if (w == nullptr || !w->WasActive) return std::nullopt;
  return ImRect(w->Pos, ImVec2(w->Pos.x + w->Size.x, w->Pos.y + w->Size.y));
}

bool ViewHarness::popupOpen(const char* name) {
  ImGuiWindow* w = ImGui::FindWindowByName(name);
  return w != nullptr && w->WasActive && (w->Flags & ImGuiWindowFlags_Popup) != 0;
}

// The buttons sit on the box's last line, from its left padding, as the box lays them out.
ImVec2 ViewHarness::questionButton(const char* popup, int which) {
  const std::optional<ImRect> r = windowRect(popup);
  if (!r) return ImVec2(-1, -1);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float cw = ImGuiSizeInChars(ImVec2(1, 0)).x;
  const float yes = std::round(cw * 8.58f);
  const float no = std::round(cw * 8.56f);
  const float y = r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2;
  const float x0 = r->Min.x + style.WindowPadding.x;
  // With x0 at 100, both widths 60 and a spacing of 8, "Yes" is centred at 130 and "No" at 198.
  // Any index other than 0 means "No".
  return which == 0 ? ImVec2(x0 + yes / 2, y) : ImVec2(x0 + yes + style.ItemSpacing.x + no / 2, y);
}

ImVec2 ViewHarness::choiceButton(const char* popup, int which) {
  const std::optional<ImRect> r = windowRect(popup);
  if (!r) return ImVec2(-1, -1);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float width = ImGuiWidthInChars(10);
  const float y = r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2;
  const float x0 = r->Min.x + style.WindowPadding.x;
  // With x0 at 100, a width of 70 and a spacing of 8, button 2 is centred at 100 + 2 * 78 + 35 =
  // 291.
  return ImVec2(x0 + static_cast<float>(which) * (width + style.ItemSpacing.x) + width / 2, y);
}

ImVec2 ViewHarness::okButton(const char* popup) {
  const std::optional<ImRect> r = windowRect(popup);
  if (!r) return ImVec2(-1, -1);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float ok = std::round(ImGuiSizeInChars(ImVec2(17, 0)).x);
  return ImVec2(r->Min.x + style.WindowPadding.x + ok / 2,
                r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
}

ImVec2 ViewHarness::cancelButton(const char* popup) {
  const std::optional<ImRect> r = windowRect(popup);
  if (!r) return ImVec2(-1, -1);
  // Two buttons across the inner width, which leaves a padding more on either side.
  const ImGuiStyle& style = ImGui::GetStyle();
  const float inner = r->GetWidth() - 4.0f * style.WindowPadding.x;
  const float button = (inner - style.ItemSpacing.x) / 2.0f;
  // One and a half buttons plus the gap reach the second centre. For a width of 332 with padding
  // and spacing of 8, inner is 300 and button 146, so the centre lies 8 + 219 + 8 = 235 from the
  // left edge.
  return ImVec2(r->Min.x + style.WindowPadding.x + 1.5f * button + style.ItemSpacing.x,
                r->Max.y - style.WindowPadding.y - ImGui::GetFrameHeight() / 2);
}

ImVec2 ViewHarness::canvasPoint(float x, float y) {
  sre::FPS_Camera& camera = *view_->GetCamera();
  const auto [w, h] = renderer().getWindowSizeInPixels();
  const glm::uvec2 size(static_cast<unsigned>(w), static_cast<unsigned>(h));
  const glm::vec4 clip = camera.getProjectionTransform(size) * camera.getViewTransform() *
                         glm::vec4(x, y, 0.0f, 1.0f);
  // Clip coordinates run from -1 to 1 after the division by w. In an 800 by 600 pixel window at
  // scale 2, (0.5, 0.5) gives pixel (600, 450), and flipping y and dividing by the scale gives the
  // point (300, 75).
  const float px = (clip.x / clip.w + 1.0f) / 2.0f * static_cast<float>(w);
  const float py = (clip.y / clip.w + 1.0f) / 2.0f * static_cast<float>(h);
  const float framebufferScale = ImGui::GetIO().DisplayFramebufferScale.x;
  // A scale that is not positive counts as 1, which avoids dividing by zero.
  const float scale = framebufferScale > 0 ? framebufferScale : 1.0f;
  return ImVec2(px / scale, (static_cast<float>(h) - py) / scale);
}

std::pair<int, int> ViewHarness::at(std::complex<double> z) {
  const ImVec2 p = canvasPoint(static_cast<float>(z.real()), static_cast<float>(z.imag()));
  return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

void ViewHarness::clickAt(std::complex<double> z) {
  const auto [x, y] = at(z);
  play(EventScript().click(x, y));
  step(3);
}

Frame ViewHarness::screenshot(const std::string& name) {
  // The render wrapper takes the picture and clears the request, so one stepped frame is enough to
  // fill shot_.
  shotRequest_ = true;
  step(1);
  char number[16];
  std::snprintf(number, sizeof number, "%02d-", ++shots_);
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  writeArtefact(shot_, "view-" + test + "-" + number + name);
  return shot_;
}

void ViewHarness::typeLines(const std::vector<std::string>& lines) {
  aem::OrvikConsole& console = *aem::app().console;
  std::size_t next = 0;
  eachUpdate([&] {
    // While the core is running nothing is submitted; otherwise one line goes out per update, and
    // the next update looks at the state again.
    if (console.State() == aem::CoreState::Running) return false;
    if (next < lines.size()) {
      console.SubmitInput(lines[next++]);
      return false;
    }
    // With all lines sent, a core that still waits for input has its sub-loop stopped, again on
    // each update until it is idle.
    if (console.State() == aem::CoreState::WaitingForLine) aem::stopEventSubLoop();
    return console.State() == aem::CoreState::Idle;
  });
  ASSERT_TRUE(stepUntil([&] { return next == lines.size() && !console.InsideCore(); }, 400));
  step(3);
  EXPECT_EQ(console.State(), aem::CoreState::Idle);
}

std::string ViewHarness::title() { return SDL_GetWindowTitle(renderer().getSDLWindow()); }

std::vector<std::string> ViewHarness::consoleLog() {
  // Before a console exists the log is simply empty.
  return aem::app().console != nullptr ? aem::app().console->Log() : std::vector<std::string>{};
}
