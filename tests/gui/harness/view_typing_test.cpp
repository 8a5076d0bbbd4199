// The window as the program runs it, with minimal rendering: loop passes in which nothing
// happens draw nothing. The test drives every pass itself, also those of the waits (the line
// wait of the console among them), so it can let passes go by without input, as a user who
// stops typing for a moment, and look at each frame that is drawn.
//
// A model typed line by line into the console reaches the core as typed and is drawn right
// after each RETU; a tool tip and a box get their frames while nothing moves; the frames drawn
// at the core's progress points stay within their share of the computation's time.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/elements/wells.h"
#include "core/output/gridstore.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "gui/app/AppContext.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/tools/Toolkit.h"
#include "gui/harness/view_harness.h"
#include "support/sre_access.h"
#include "support/view_access.h"

using sre::SDLRendererTestAccess;
namespace fs = std::filesystem;

namespace {

// Passes at most in one test: a wait that never ends fails instead of hanging.
constexpr int kMaxPasses = 200000;

}  // namespace

class MinimalRendering : public ViewHarness {
 protected:
  // The view started and settled, then minimal rendering on and every pass the test's.
  void startMinimal() {
    start();
    step(5);
    aem::AppContext& a = aem::app();
    // A wait ends also when the test's condition holds (as when the user leaves the console).
    a.startEventSubLoop = [this] {
      subLoop_ = true;
      while (subLoop_ && loopRunning() && !stopped_ && !(until_ && until_())) pass();
      subLoop_ = false;
    };
    a.stopEventSubLoop = [this] { subLoop_ = false; };
    renderer().SetMinimalRendering(true);
    sre::SDLRenderer& r = renderer();
    auto render = r.frameRender;
    r.frameRender = [this, render] {
      render();
      ++renders_;
      if (afterRender_) afterRender_();
    };
    // What the set-up left to draw is drawn; then the loop rests.
    runPasses(60);
  }

  // One pass of the loop, drawn or not; the test's own step first.
  void pass() {
    if (++passes_ > kMaxPasses && !stopped_) {
      ADD_FAILURE() << "more than " << kMaxPasses << " passes: the loop is stopped";
      stopped_ = true;
      renderer().stopEventLoop();
      return;
    }
    if (eachPass_) eachPass_();
    SDLRendererTestAccess::frame(renderer());
  }
  void runPasses(int n) {
    for (int i = 0; i < n && loopRunning() && !stopped_; ++i) pass();
  }
  bool runUntil(const std::function<bool()>& done, int maxPasses) {
    until_ = done;
    bool held = false;
    for (int i = 0; i < maxPasses && loopRunning() && !stopped_; ++i) {
      if ((held = done())) break;
      pass();
    }
    until_ = nullptr;
    return held || done();
  }
  Frame frameNow() { return readWindow(renderer().getSDLWindow()); }

  std::function<void()> eachPass_;
  std::function<bool()> until_;
  std::function<void()> afterRender_;
  int renders_ = 0;
  int passes_ = 0;
  bool subLoop_ = false;
  bool stopped_ = false;
};

// ---------------------------------------------------------------------------------------------
// A model typed into the console

namespace {

// Each typed as keystrokes and Return, with resting passes between two lines.
const std::vector<std::string> kModel = {
    "aqui", "perm 10", "thic 10", "base 0", "retu",                     // aquifer
    "refe", "1000 0 20", "retu",                                        // reference point
    "give", "unif 1 0", "retu",                                         // uniform flow
    "well", "head", "-100 80 14 0.3", "retu",                           // a well
    "line", "head", "-150 -20 -110 40 18", "-110 40 -60 90 17", "-60 90 -10 120 16", "retu",
    "solv", "grid 50", "plot", "d"};

// The canvas points that the elements occupy, by the line whose RETU made them.
struct Drawn {
  std::size_t line;
  std::complex<double> z;
};

std::size_t lineOf(const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < kModel.size(); ++i)
    if (kModel[i] == text) return i;
  return kModel.size();
}

}  // namespace

TEST_F(MinimalRendering, AModelTypedLineByLineReachesTheCoreAsTypedAndIsDrawnAtEachRetu) {
  startMinimal();
  aem::OrvikConsole& console = *aem::app().console;
  const std::size_t wellRetu = lineOf("retu", lineOf("-100 80 14 0.3"));
  const std::size_t lineRetu = lineOf("retu", lineOf("-60 90 -10 120 16"));
  const std::vector<Drawn> drawn = {{wellRetu, {-100, 80}},
                                    {lineRetu, {-130, 10}},
                                    {lineRetu, {-85, 65}},
                                    {lineRetu, {-35, 105}}};

  // The free canvas: right of the Input toolkit, left of the console, below the menu bar.
  const std::optional<ImRect> tools = windowRect("Input");
  const std::optional<ImRect> consoleRect = windowRect("Command Console");
  ASSERT_TRUE(tools && consoleRect);
  const ImRect free(ImVec2(tools->Max.x + 4, ImGuiBelowMenuBar() + 4),
                    ImVec2(consoleRect->Min.x - 4, consoleRect->Max.y - 4));
  for (const Drawn& d : drawn) {
    const ImVec2 p = canvasPoint(static_cast<float>(d.z.real()), static_cast<float>(d.z.imag()));
    ASSERT_TRUE(free.Contains(p)) << d.z << " lies under a window at " << p.x << ", " << p.y;
  }

  // The frame drawn right after each line's last input, and the core's window at GRID.
  std::map<std::size_t, Frame> after;
  std::size_t current = 0;
  bool typing = false;
  int resting = 0;
  std::vector<float> gridWindow;
  // Not the frames a busy box draws inside the command: those after it, with the core
  // waiting again.
  afterRender_ = [&] {
    if (!typing || playing() || console.State() == aem::CoreState::Running) return;
    typing = false;
    after[current] = frameNow();
    if (kModel[current] == "grid 50") {
      float w[4] = {0, 0, 0, 0};
      aem::COREplgetwin(w[0], w[1], w[2], w[3]);
      gridWindow.assign(w, w + 4);
    }
  };
  // A line is typed once the loop has rested for a while after the one before.
  std::size_t next = 0;
  eachPass_ = [&] {
    if (typing || playing()) return;
    if (++resting < 40 || next == kModel.size()) return;
    resting = 0;
    current = next++;
    EventScript keys;
    for (char c : kModel[current]) keys.type(std::string(1, c));
    keys.key(SDLK_RETURN);
    typing = true;
    startPlaying(keys);
  };
  // Once all is typed the user leaves the console: the core returns to rest.
  aem::CoreState typedState = aem::CoreState::Idle;
  ASSERT_TRUE(runUntil(
      [&] {
        if (next < kModel.size() || typing || resting < 40) return false;
        if (typedState == aem::CoreState::Idle) typedState = console.State();
        return true;
      },
      kMaxPasses - 1000));
  eachPass_ = nullptr;
  afterRender_ = nullptr;
  // Between the lines the core waited at its main menu or in its module, never at rest.
  EXPECT_EQ(typedState, aem::CoreState::WaitingForLine);

  // Every line reached the core as typed (the core shows each line it reads), in order, and
  // none was refused.
  std::vector<std::string> log = consoleLog();
  std::size_t pos = 0;
  for (const std::string& line : kModel) {
    while (pos < log.size() && log[pos] != line) ++pos;
    ASSERT_LT(pos, log.size()) << "not read as typed: \"" << line << "\"";
    ++pos;
  }
  // A solve's warnings (a block from "+++WARNING" to its closing "+++") refuse nothing.
  bool inWarning = false;
  for (const std::string& line : log) {
    if (line.rfind("+++WARNING", 0) == 0) inWarning = true;
    if (!inWarning) {
      EXPECT_EQ(line.find("+++"), std::string::npos) << line;
    }
    if (inWarning && line.size() >= 3 && line.compare(line.size() - 3, 3, "+++") == 0)
      inWarning = false;
  }

  // Drawn in the frame right after their RETU, the console still typing.
  ASSERT_EQ(after.size(), kModel.size()) << "a line without a frame after it";
  const Frame& first = after.begin()->second;
  const ImVec2 empty = ImVec2(free.Max.x - 10, free.Min.y + 10);
  const glm::u8vec4 background = first.at(static_cast<int>(empty.x), first.height - 1 - static_cast<int>(empty.y));
  for (const Drawn& d : drawn) {
    const Frame& f = after.at(d.line);
    const auto [x, y] = at(d.z);
    const PixelRect box{x - 6, f.height - 1 - (y + 6), x + 6, f.height - 1 - (y - 6)};
    // Head-specified line-sinks are a light grey on the grey canvas: a small tolerance.
    EXPECT_LT(countNear(f, box, background, 8), area(box) - 4)
        << "nothing drawn at " << d.z << " after line " << d.line;
    writeArtefact(f, "view-typed-after-" + std::to_string(d.line));
  }

  // Contours on the screenshot after PLOT's levels: hiding them changes the free canvas.
  const Frame& plotted = after.at(lineOf("d"));
  writeArtefact(plotted, "view-typed-contours");
  aem::app().graphics->SetShowContourPlot(false);
  aem::requestFrames();
  runPasses(1);
  const Frame hidden = frameNow();
  aem::app().graphics->SetShowContourPlot(true);
  const PixelRect canvas{static_cast<int>(free.Min.x),
                         plotted.height - 1 - static_cast<int>(free.Max.y),
                         static_cast<int>(free.Max.x),
                         plotted.height - 1 - static_cast<int>(free.Min.y)};
  int changed = 0;
  for (int y = canvas.y0; y <= canvas.y1; ++y)
    for (int x = canvas.x0; x <= canvas.x1; ++x)
      if (!nearColour(plotted.at(x, y), hidden.at(x, y), 30)) ++changed;
  EXPECT_GT(changed, 500) << "no contours over the free canvas";

  // The grid equals the headless core's grid of the same lines, in the window the core had.
  ASSERT_EQ(gridWindow.size(), 4u);
  const core::GridWin& w = core::GRIDWIN;
  ASSERT_GT(w.NX, 1);
  {
    std::ofstream lines(dir_ / "typed.txt");
    for (std::size_t i = 0; i < lineOf("grid 50"); ++i) lines << kModel[i] << "\n";
    char window[160];
    std::snprintf(window, sizeof window, "window %.9g %.9g %.9g %.9g\n",
                  static_cast<double>(gridWindow[0]), static_cast<double>(gridWindow[1]),
                  static_cast<double>(gridWindow[2]), static_cast<double>(gridWindow[3]));
    lines << window << "grid 50\nstop\n";
  }
  const std::string command = "cd '" + dir_.string() + "' && " ORVIK_HEADLESS_GRID
                              " --lines typed.txt typed-grid.txt > typed.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir_ / "typed-grid.txt");
  int nx = 0, ny = 0;
  in >> nx >> ny;
  ASSERT_EQ(nx, w.NX);
  ASSERT_EQ(ny, w.NY);
  double v = 0;
  for (int i = 0; i < nx; ++i) {
    in >> v;
    ASSERT_NEAR(v, core::GRIDXY.X[i], 1e-3) << "x " << i;
  }
  for (int j = 0; j < ny; ++j) {
    in >> v;
    ASSERT_NEAR(v, core::GRIDXY.Y[j], 1e-3) << "y " << j;
  }
  for (int k = 0; k < nx * ny; ++k) {
    in >> v;
    ASSERT_NEAR(v, core::GRIDVALUES[k], 1e-4) << "value " << k;
  }
  ASSERT_TRUE(static_cast<bool>(in));
}

// A fast typist: every key pressed and let go between two passes, the next lines typed while
// the command before runs (the aquifer's RETU shows a busy box). All of it waits in the event
// queue at once; nothing typed may be lost, and each line still reaches the core on its own.
namespace {

// Pushes the keys of a line and its Return at once, as a keyboard sends them.
bool pushTypedLine(const std::string& line) {
  auto keyEvent = [](Uint32 type, SDL_Scancode code, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
  };
  for (char c : line) {
    // A Tab is a key without text.
    if (c == '\t') {
      SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB);
      SDL_Event up = keyEvent(SDL_KEYUP, SDL_SCANCODE_TAB, SDLK_TAB);
      if (SDL_PushEvent(&down) != 1 || SDL_PushEvent(&up) != 1) return false;
      continue;
    }
    const SDL_Keycode sym = static_cast<SDL_Keycode>(c);
    const SDL_Scancode code = SDL_GetScancodeFromKey(sym);
    SDL_Event down = keyEvent(SDL_KEYDOWN, code, sym);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = c;
    SDL_Event up = keyEvent(SDL_KEYUP, code, sym);
    if (SDL_PushEvent(&down) != 1 || SDL_PushEvent(&text) != 1 || SDL_PushEvent(&up) != 1)
      return false;
  }
  SDL_Event down = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  SDL_Event up = keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
  return SDL_PushEvent(&down) == 1 && SDL_PushEvent(&up) == 1;
}

}  // namespace

TEST_F(MinimalRendering, LinesTypedAheadInOneBurstReachTheCoreWhole) {
  startMinimal();
  const std::vector<std::string> lines = {"aqui", "perm 10", "thic 10", "base 0", "retu",
                                          "refe", "1000 0 20", "retu", "well", "head",
                                          "0 0 15 0.3", "retu"};
  for (const std::string& line : lines) ASSERT_TRUE(pushTypedLine(line));
  auto readAll = [&] {
    std::vector<std::string> log = consoleLog();
    std::size_t pos = 0;
    for (const std::string& line : lines) {
      while (pos < log.size() && log[pos] != line) ++pos;
      if (pos == log.size()) return false;
      ++pos;
    }
    return true;
  };
  EXPECT_TRUE(runUntil(readAll, 5000)) << "a line typed ahead did not reach the core whole";
  for (const std::string& line : consoleLog())
    EXPECT_EQ(line.find("+++"), std::string::npos) << line;
  // The well typed last is in the model.
  EXPECT_EQ(core::WLDATA.NWELL, 1);
}

// Lines typed while a solve runs, a tab-separated well among them, all in the event queue at
// the solve's first progress frame: kept, and read by the core in order once it is free.
TEST_F(MinimalRendering, LinesTypedWhileTheCoreSolvesReachItInOrderWithTheirTabs) {
  startMinimal();
  const std::vector<std::string> model = {"aqui", "perm 10",   "thic 10", "base 0",
                                          "retu", "refe",      "1000 0 20", "retu",
                                          "well", "head",      "0 0 15 0.3", "retu"};
  // Every reading of the clock a second later: each progress point of the solve draws a frame.
  double seconds = 0;
  aem::app().clock = [&seconds] { return seconds += 1.0; };
  core::GuiCallbacks& cb = core::guiCallbacks();
  const std::function<void()> yield = cb.yield;
  const std::vector<std::string> ahead = {"well", "give", "50\t60\t100\t0.3", "retu",
                                          "chec", "head\t20\t0", "retu"};
  bool typed = false;
  cb.yield = [&] {
    const std::vector<std::string>& log = aem::app().console->Log();
    if (!typed && std::find(log.begin(), log.end(), "solv") != log.end()) {
      typed = true;
      for (const std::string& line : ahead) ASSERT_TRUE(pushTypedLine(line));
    }
    yield();
  };
  for (const std::string& line : model) ASSERT_TRUE(pushTypedLine(line));
  ASSERT_TRUE(pushTypedLine("solv"));
  const std::vector<std::string> read = {"solv", "well", "give", "50 60 100 0.3", "retu",
                                         "chec", "head 20 0", "retu"};
  auto readAll = [&] {
    const std::vector<std::string> log = consoleLog();
    std::size_t pos = 0;
    for (const std::string& line : read) {
      while (pos < log.size() && log[pos] != line) ++pos;
      if (pos == log.size()) return false;
      ++pos;
    }
    return true;
  };
  const bool all = runUntil(readAll, 20000);
  cb.yield = yield;
  aem::app().clock = nullptr;
  ASSERT_TRUE(typed) << "the solve drew no progress frame";
  EXPECT_TRUE(all) << "a line typed during the solve did not reach the core whole and in order";

  // The well typed after the solve: CHECK says the model is not solved, and nothing else.
  for (const std::string& line : consoleLog())
    if (line.rfind("+++NOTE: THE MODEL IS NOT SOLVED", 0) != 0) {
      EXPECT_EQ(line.find("+++"), std::string::npos) << line;
    }
  EXPECT_EQ(core::WLDATA.NWELL, 2);
}

TEST_F(MinimalRendering, TabsTypedBetweenNumbersReachTheCoreAsBlanks) {
  startMinimal();
  const std::vector<std::string> lines = {"aqui", "perm 10",   "thic 10", "base 0",
                                          "retu", "refe",      "1000 0 20", "retu",
                                          "well", "give",      "0\t0\t100\t0.3", "retu"};
  // Each line once the loop has rested after the one before, its tabs as the Tab key.
  std::size_t next = 0;
  int resting = 0;
  eachPass_ = [&] {
    if (playing() || ++resting < 40 || next == lines.size()) return;
    resting = 0;
    EventScript keys;
    for (char c : lines[next++]) {
      if (c == '\t')
        keys.key(SDLK_TAB);
      else
        keys.type(std::string(1, c));
    }
    keys.key(SDLK_RETURN);
    startPlaying(keys);
  };
  auto read = [&] {
    const std::vector<std::string> log = consoleLog();
    return next == lines.size() && !playing() &&
           std::find(log.begin(), log.end(), "0 0 100 0.3") != log.end() && core::WLDATA.NWELL == 1;
  };
  EXPECT_TRUE(runUntil(read, 20000)) << "the tabbed well line did not reach the core with blanks";
  eachPass_ = nullptr;
  for (const std::string& line : consoleLog())
    EXPECT_EQ(line.find("+++"), std::string::npos) << line;
}

// ---------------------------------------------------------------------------------------------
// Frames while nothing moves

TEST_F(MinimalRendering, ATooltipShowsWhileThePointerRestsAndThenTheLoopRestsAgain) {
  startMinimal();
  aem::Toolkit_c* toolkit = view().InputToolkit();
  ASSERT_NE(toolkit, nullptr);
  const ImVec2 button = toolkit->ButtonCenter(0);
  ASSERT_GE(button.x, 0);
  play(EventScript().move(static_cast<int>(button.x), static_cast<int>(button.y)));
  // No input from here on; real time passes between passes (the tool tip waits 0.3 s).
  auto tooltip = [this] {
    for (ImGuiWindow* w : GImGui->Windows)
      if (w->WasActive && (w->Flags & ImGuiWindowFlags_Tooltip) != 0) return true;
    return false;
  };
  const bool shown = runUntil(
      [&] {
        SDL_Delay(2);
        return tooltip();
      },
      1000);
  EXPECT_TRUE(shown) << "the tool tip never came while the pointer rested";
  runPasses(20);
  const int rendered = renders_;
  runPasses(100);
  EXPECT_EQ(renders_, rendered) << "the loop kept drawing after the tool tip showed";
}

TEST_F(MinimalRendering, BoxesRaisedBetweenTwoInputsAreDrawnWithoutInput) {
  startMinimal();
  // The display's pointer stays where an earlier test left it, perhaps on a widget whose tool
  // tip would come during the counted passes: it rests on the free canvas first.
  play(EventScript().move(static_cast<int>(ImGui::GetIO().DisplaySize.x / 2),
                          static_cast<int>(ImGuiBelowMenuBar() + 20)));
  runPasses(60);
  struct Case {
    const char* title;
    bool question;
  };
  for (const Case& c : {Case{"Error", false}, Case{"Some Question", true}}) {
    SCOPED_TRACE(c.title);
    const int rendered = renders_;
    runPasses(30);
    ASSERT_EQ(renders_, rendered) << "the loop does not rest";
    if (c.question) {
      // Asked from inside a frame render it cannot wait: the box is queued.
      aem::coreGate().SetFrameRender(true);
      view().YesNoQuestion("Go on?", c.title);
      aem::coreGate().SetFrameRender(false);
    } else {
      view().UserMessage("Something failed.", c.title, false, false, true, nullptr);
    }
    EXPECT_TRUE(runUntil([&] { return popupOpen(c.title); }, 100))
        << "the box did not come while nothing moved";
    runPasses(30);
    const std::optional<ImRect> box = windowRect(c.title);
    ASSERT_TRUE(box.has_value());
    const Frame f = frameNow();
    writeArtefact(f, std::string("view-box-at-rest-") + (c.question ? "question" : "error"));
    // The box is on the screen with its size: its buttons' row lies inside it.
    EXPECT_GT(box->GetHeight(), 2 * ImGui::GetFrameHeight());
    const int settled = renders_;
    runPasses(60);
    EXPECT_EQ(renders_, settled) << "the loop kept drawing under the box";
    // Closed with its button.
    const ImVec2 p = c.question ? questionButton(c.title, 1) : okButton(c.title);
    startPlaying(EventScript().click(static_cast<int>(p.x), static_cast<int>(p.y)));
    EXPECT_TRUE(runUntil([&] { return !playing() && !popupOpen(c.title); }, 200));
    runPasses(30);
    EXPECT_FALSE(popupOpen(c.title));
  }
}

// ---------------------------------------------------------------------------------------------
// Frames at the core's progress points

TEST_F(MinimalRendering, ProgressFramesTakeAtMostTheirShareOfALongSolve) {
  startMinimal();
  // A clock of the test: every reading is 10 ms of computation later, every frame drawn costs
  // 50 ms. Frames at progress points are counted inside the core's yield.
  double seconds = 0;
  aem::app().clock = [&seconds] { return seconds += 0.010; };
  int points = 0, framesAtPoints = 0;
  bool inYield = false;
  core::GuiCallbacks& cb = core::guiCallbacks();
  const std::function<void()> yield = cb.yield;
  cb.yield = [&] {
    ++points;
    inYield = true;
    yield();
    inYield = false;
  };
  afterRender_ = [&] {
    seconds += 0.050;
    if (inYield) ++framesAtPoints;
  };
  std::ofstream("long.dat") << "aqui\nperm 10\nthic 10\nbase 0\nretu\nrefe\n1000 0 20\nretu\n"
                               "give\nunif 1 0\nretu\nwell\nhead\n0 0 15 0.3\nretu\nsolv\n"
                               "grid\nwind -100 -100 100 100\ngrid 200\nretu\n";
  const double start = seconds;
  aem::app().console->LoadFileIntoORVIK("long.dat");
  const double elapsed = seconds - start;
  cb.yield = yield;
  afterRender_ = nullptr;
  ASSERT_GT(points, 150);
  EXPECT_GE(framesAtPoints, 1);
  // Within their share of the time (the gap is share times a frame's cost), one frame of slack;
  // and at least one a second.
  EXPECT_LE(framesAtPoints * 0.050, elapsed / (1 + aem::kProgressFrameGapShare) + 0.050)
      << framesAtPoints << " frames at " << points << " points in " << elapsed << " s";
  EXPECT_GE(framesAtPoints, static_cast<int>(elapsed) - 1);
}
