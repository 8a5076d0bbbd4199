/*
 * Runs an application's window: the builder starts SDL, opens the window and creates the Renderer,
 * and the event loop then repeats frame until a stop call clears its flag. A frame first takes one
 * batch of live or played events. Each event updates the key and button state, is judged to belong
 * to the GUI or the application, and reaches the matching callback; updating, rendering and
 * swapping follow. frameNumber and lastEventFrameNumber link the two halves: with minimal
 * rendering, drawing ceases some frames after the last event or change.
 */
#include "sre/SDLRenderer.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "sre/Log.h"
#include "sre/imgui_sre.h"

namespace sre {

SDLRenderer* SDLRenderer::instance = nullptr;

// The loop calls these callbacks without testing them, so each starts with a target, most of them
// empty. The default quitEvent ends the loop; whoever replaces it takes over that duty.
SDLRenderer::SDLRenderer()
    : frameUpdate([](float) {}),
      frameRender([] {}),
      windowMaximized([] {}),
      windowRestored([] {}),
      windowSizeChanged([] {}),
      quitEvent([this] { stopEventLoop(); }),
      keyEvent([](SDL_Event&) {}),
      mouseEvent([](SDL_Event&) {}),
      controllerEvent([](SDL_Event&) {}),
      joystickEvent([](SDL_Event&) {}),
      touchEvent([](SDL_Event&) {}),
      otherEvent([](SDL_Event&) {}) {
  instance = this;
}

SDLRenderer::~SDLRenderer() {
  // The renderer goes first because its destructor makes its GL context current on the window,
  // which must still exist. Cursor and window in turn must go before SDL_Quit. Deleting a null
  // renderer does nothing, so this also works without a build.
  delete renderer;
  renderer = nullptr;
  instance = nullptr;
  if (cursor != nullptr) SDL_FreeCursor(cursor);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  delete[] iniText;
}

SDLRenderer::InitBuilder SDLRenderer::init() { return InitBuilder(this); }

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withDpiScaling(bool enable) {
  dpiScaling = enable;
  return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withSdlWindowFlags(uint32_t flags) {
  sdlWindowFlags = flags;
  return *this;
}

SDLRenderer::InitBuilder& SDLRenderer::InitBuilder::withMinimalRendering(bool enable) {
  minimalRendering = enable;
  return *this;
}

// Nothing chosen on the builder takes effect before this call. Once a window exists, a further
// call returns without changing anything. Hints come before SDL_Init and GL attributes before the
// window, since SDL reads them at those moments.
void SDLRenderer::InitBuilder::build() {
  SDLRenderer* r = sdlRenderer;
  if (r->running || r->window != nullptr) return;
  if (dpiScaling) SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "1");
  // GLEW loads through GLX: without a display SDL would otherwise fall back to its offscreen
  // EGL driver, where GLEW cannot start.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // No sound subsystem: on a machine without a sound device its start can wait for ever. A
  // machine without other devices still starts: creating the window initialises video itself.
  if (SDL_Init(sdlInitFlag) != 0) SRE_LOG_ERROR("SDL_Init failed: %s", SDL_GetError());

  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);

  r->window = SDL_CreateWindow(r->windowTitle.c_str(), r->windowX, r->windowY, r->windowWidth,
                               r->windowHeight, sdlWindowFlags);
  // A missing display is not missing OpenGL: say what SDL says.
  if (r->window == nullptr) SRE_LOG_FATAL("Cannot create the window: %s", SDL_GetError());

  r->renderer = new Renderer(r->window, vsync, maxSceneLights);
  r->minimalRendering = minimalRendering;
  r->windowHidden = (SDL_GetWindowFlags(r->window) & SDL_WINDOW_HIDDEN) != 0;
}

namespace {

// The OpenGL limits on a window's drawable in the current context; INT_MAX for one not known.
glm::ivec2 glDrawableLimit() {
  GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // A query that fails leaves its zero, which is skipped instead of shrinking the limit to
  // nothing. With texture and renderbuffer limits of 16384 and a viewport of 32768 by 32768, both
  // axes come out as 16384.
  glm::ivec2 limit(INT_MAX, INT_MAX);
  for (int i = 0; i < 2; ++i) {
    for (GLint v : {texture, renderbuffer, viewport[i]})
      if (v > 0) limit[i] = std::min(limit[i], static_cast<int>(v));
  }
  return limit;
}

// What a hidden window of the build's OpenGL kind reports; INT_MAX where it cannot be made.
glm::ivec2 probeDrawableLimit(int glMajor, int glMinor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, glMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  glm::ivec2 limit(INT_MAX, INT_MAX);
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return limit;
  // Creating the context also makes it current, which glDrawableLimit relies on. It is unbound
  // again before it is deleted.
  SDL_GLContext context = SDL_GL_CreateContext(probe);
  if (context != nullptr) {
    limit = glDrawableLimit();
    SDL_GL_MakeCurrent(probe, nullptr);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return limit;
}

}  // namespace

// Works before and after build. Without a window a throwaway one is probed with the builder's
// default GL version; with a window the current context is asked. The GL limits are then cut down
// to the displays, and INT_MAX remains on an axis where nothing was learned.
glm::ivec2 SDLRenderer::largestWindowSize() {
  glm::ivec2 limit(INT_MAX, INT_MAX);
  if (window == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return limit;
    const InitBuilder defaults(this);
    limit = probeDrawableLimit(defaults.glMajor, defaults.glMinor);
  } else {
    limit = glDrawableLimit();
    // A drawable larger than its window in points (high DPI) bounds the points further.
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // A limit of 16384 pixels on a window 800 points and 1600 pixels wide becomes 16384 * 800 /
    // 1600 = 8192 points. The product is formed in long long because a limit of INT_MAX would
    // overflow an int.
    if (w > 0 && h > 0 && pw > w) limit.x = static_cast<int>(static_cast<long long>(limit.x) * w / pw);
    if (w > 0 && h > 0 && ph > h) limit.y = static_cast<int>(static_cast<long long>(limit.y) * h / ph);
  }
  // The largest display, as the window manager would let a window grow.
  int widest = 0, tallest = 0;
  // Width and height are maximised separately: displays of 2560x1440 and 1080x1920 together give
  // 2560x1920, which neither of them has.
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    widest = std::max(widest, r.w);
    tallest = std::max(tallest, r.h);
  }
  if (widest > 0) limit.x = std::min(limit.x, widest);
  if (tallest > 0) limit.y = std::min(limit.y, tallest);
  return limit;
}

void SDLRenderer::startEventLoop() {
  if (window == nullptr) SRE_LOG_INFO("SDLRenderer::init() not called");
  running = true;
  // The first frames are drawn without waiting for an event: a hidden window gets none.
  appUpdated = true;
  // The flag is passed by reference, so a callback that calls stopEventLoop ends the loop once the
  // current frame has finished.
  executeEventLoop(running);
}

// Runs a nested loop from inside a callback of the main one, which stands still until
// stopEventSubLoop is called. Only one may run at a time. stopEventLoop clears both flags, so the
// nested loop returns and then the outer one.
void SDLRenderer::startEventSubLoop() {
  if (!running) return;
  if (subLoopRunning) {
    SRE_LOG_INFO("Multiple simultaneous render sub-loops attempted");
    return;
  }
  subLoopRunning = true;
  executeEventLoop(subLoopRunning);
}

void SDLRenderer::stopEventSubLoop() { subLoopRunning = false; }

void SDLRenderer::stopEventLoop() {
  running = false;
  subLoopRunning = false;
  if (m_recordingEvents) {
    std::string error;
    if (!stopRecordingEvents(&error)) SRE_LOG_ERROR("%s", error.c_str());
  }
}

void SDLRenderer::executeEventLoop(bool& flag) {
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  float deltaTime = 0;
  while (flag) {
    frame(deltaTime);
    auto t = Clock::now();
    deltaTime = std::chrono::duration<float>(t - t0).count();
    // The delay is cut to whole milliseconds, so the loop checks the clock again. With 16 ms per
    // frame and 10.4 ms used, 5.6 becomes a delay of 5 and another round waits for the rest;
    // minimal rendering adds one, giving 6, which covers the gap at once.
    while (timePerFrame > deltaTime) {
      float waitMs = (timePerFrame - deltaTime) * 1000.0f + (minimalRendering ? 1.0f : 0.0f);
      SDL_Delay(static_cast<Uint32>(waitMs));
      t = Clock::now();
      deltaTime = std::chrono::duration<float>(t - t0).count();
    }
    t0 = t;
  }
}

void SDLRenderer::frame(float deltaTime) {
  getAndProcessEvents();
  // Tested after the events, because the restore event that clears minimized arrives through them.
  if (minimized) return;
  // Played events come by frame number: frames keep counting until the last has been played,
  // also where no event and no change would ask for one (a played pause, a hidden window).
  if (minimalRendering && !m_playingBackEvents) {
    if (appUpdated || isAnyKeyPressed() || mouseButtonDown) {
      // A change without an event in this frame is recorded here. Setting lastEventFrameNumber
      // just below keeps the later recordFrame from recording the same frame twice.
      if (m_recordingEvents && !pauseRecording && frameNumber != lastEventFrameNumber) recordFrame();
      lastEventFrameNumber = frameNumber;
      appUpdated = false;
    }
    // With a minimum of 6, an event in frame 100 lets frames 100 to 106 be drawn. At 107 the
    // function returns before the counter moves, so frameNumber rests at 107 until an event or
    // change sets lastEventFrameNumber to 107.
    if (frameNumber > lastEventFrameNumber + minimumFramesNeededForImGuiDraw()) return;
  }
  frameUpdate(deltaTime);
  frameRender();
  // Records the frames that follow an event while the GUI settles: for an event in frame 100 and a
  // minimum of 6, frames 101 to 106.
  if (m_recordingEvents && !pauseRecording && lastEventFrameNumber < frameNumber &&
      frameNumber <= lastEventFrameNumber + minimumFramesNeededForImGuiDraw()) {
    recordFrame();
  }
  renderer->swapWindow();
  frameNumber++;
}

// Draws at once, outside the loop's pacing: no events are taken, the time step is 0 and the
// minimal rendering test is not applied.
void SDLRenderer::drawFrame() {
  if (minimized) return;
  frameUpdate(0);
  frameRender();
  frameNumber++;
  renderer->swapWindow();
}

void SDLRenderer::getAndProcessEvents() {
  if (m_playingBackEvents) {
    playBackEvents();
    return;
  }
  processEvents(takeLiveEvents());
}

std::vector<SDL_Event> SDLRenderer::takeLiveEvents() {
  // Events held back from the last frame come before newly polled ones, which keeps their order.
  // The clear is needed because a moved-from vector has no guaranteed content.
  std::vector<SDL_Event> events = std::move(heldEvents);
  heldEvents.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) events.push_back(e);
  const auto n = static_cast<std::ptrdiff_t>(eventsForOneFrame(events));
  heldEvents.assign(events.begin() + n, events.end());
  events.resize(static_cast<std::size_t>(n));
  return events;
}

// Returns how many leading events one frame may take: it cuts before the first release of a key
// pressed in the same batch, so a quick tap is seen as down for a frame. A down, B down, A up, B
// up gives 2; the two releases left over contain no press and all go next time. A cut needs an
// earlier press, so a batch with events never yields 0.
std::size_t eventsForOneFrame(const std::vector<SDL_Event>& events) {
  std::vector<SDL_Scancode> pressed;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const SDL_Event& e = events[i];
    if (e.type == SDL_KEYDOWN) {
      pressed.push_back(e.key.keysym.scancode);
    } else if (e.type == SDL_KEYUP &&
               std::find(pressed.begin(), pressed.end(), e.key.keysym.scancode) != pressed.end()) {
      return i;
    }
  }
  return events.size();
}

int SDLRenderer::minimumFramesNeededForImGuiDraw() { return ImGuiIsModalPopupOpen() ? 10 : 6; }

// The queue is a member because a callback may start a sub-loop that enters here again. The nested
// call appends its events behind the unprocessed rest and drains both in order. For the same
// reason each event is copied and popped before it is processed: a reference to the front would
// not survive the nested call.
void SDLRenderer::processEvents(std::vector<SDL_Event> events, bool played) {
  for (const SDL_Event& e : events) batchRest.emplace_back(e, played);
  while (!batchRest.empty()) {
    auto [e, fromPlayback] = batchRest.front();
    batchRest.pop_front();
    processEvent(e, fromPlayback);
  }
}

// The order matters. Recording comes before the coordinates are scaled, so points are recorded,
// not pixels. Keys and buttons are registered before keepTyping can end the function, so the
// pressed state stays right for events it swallows.
void SDLRenderer::processEvent(SDL_Event& e, bool played) {
  lastEventFrameNumber = frameNumber;
  if (m_recordingEvents && !pauseRecording) recordEvent(e);
  if (played) applyPlayedEvent(e);
  registerEvent(e);
  // Key releases are not offered to keepTyping, so the toolkit still sees them and no key stays
  // down there.
  if (keepTyping && (e.type == SDL_TEXTINPUT || e.type == SDL_KEYDOWN) && keepTyping(e)) return;

  // Ctrl with an arrow pans the view: the toolkit must not move its focus meanwhile.
  ImGuiIO& io = ImGui::GetIO();
  bool panning = isHotKeyComboPanning();
  if (panning && (io.ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard)) {
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
    // navigationSuspended remembers that the flag was cleared here; navigation that was already
    // off for another reason is not switched on afterwards.
    navigationSuspended = true;
  } else if (!panning && navigationSuspended) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    navigationSuspended = false;
  }

  // Judged in window points, the toolkit's own coordinates.
  const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                     e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
  const bool guiTakesMouse = mouse && guiTakesMouseEvent(e);
  // From here on e holds pixels, and the callbacks receive those. The position kept by
  // guiTakesMouseEvent stays in points.
  transformEventCoordinatesFromPointsToPixels(e);
  ImGui_ImplSDL2_ProcessEvent(&e);

  switch (e.type) {
    case SDL_QUIT:
      quitEvent();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: windowSizeChanged(); break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
        case SDL_WINDOWEVENT_LEAVE: pointerKnown = false; break;
        case SDL_WINDOWEVENT_MAXIMIZED: windowMaximized(); break;
        case SDL_WINDOWEVENT_RESTORED:
          minimized = false;
          windowRestored();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!io.WantCaptureKeyboard || isHotKeyCombo(e)) keyEvent(e);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      if (!guiTakesMouse) mouseEvent(e);
      break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      joystickEvent(e);
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
      controllerEvent(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      touchEvent(e);
      break;
    default:
      otherEvent(e);
      break;
  }
}

namespace {

// Whether a window the toolkit drew in the last frame lies under the point, as the toolkit's own
// hover test finds it at its next frame.
bool guiWindowAt(float x, float y) {
  ImGuiContext* context = ImGui::GetCurrentContext();
  if (context == nullptr) return false;
  const ImGuiContext& g = *context;
  const ImVec2 p(x, y);
  for (const ImGuiWindow* w : g.Windows) {
    if (!w->Active || w->Hidden || (w->Flags & ImGuiWindowFlags_NoMouseInputs) != 0) continue;
    ImRect r = w->OuterRectClipped;
    // A window that can be resized from its edges is hit a little outside its border too, where
    // the resize grip reaches; others get just the touch padding.
    const bool fixedSize = (w->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_AlwaysAutoResize)) != 0;
    r.Expand(fixedSize || !g.IO.ConfigWindowsResizeFromEdges ? g.Style.TouchExtraPadding
                                                             : g.WindowsHoverPadding);
    if (r.Contains(p)) return true;
  }
  return false;
}

}  // namespace

// The toolkit's capture flag describes the pointer where it was at the last frame: a press that
// comes with the move that brought the pointer onto a menu, a panel or the map (in one frame's
// events) would be judged by the old place. Each event is judged at its own point instead, by
// the windows of the last frame; an open popup takes every press (a press outside closes it),
// and a held button's motions and release go where its press went.
bool SDLRenderer::guiTakesMouseEvent(const SDL_Event& e) {
  const ImGuiContext* context = ImGui::GetCurrentContext();
  if (context == nullptr) return false;
  const bool popupOpen = context->OpenPopupStack.Size > 0;
  auto slot = [](Uint8 button) { return button >= 1 && button <= 5 ? button - 1 : -1; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      pointerKnown = true;
      pointerAt[0] = e.button.x;
      pointerAt[1] = e.button.y;
      const bool gui = popupOpen || guiWindowAt(static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y));
      if (const int i = slot(e.button.button); i >= 0) guiOwnsButton[i] = gui;
      return gui;
    }
    case SDL_MOUSEBUTTONUP: {
      pointerKnown = true;
      pointerAt[0] = e.button.x;
      pointerAt[1] = e.button.y;
      const int i = slot(e.button.button);
      // A release follows its press even if the pointer has moved since: pressed on the map and
      // let go over a menu, it still reaches the application, which would otherwise miss the end
      // of the drag. Buttons outside 1 to 5 have no remembered press, so an open popup decides.
      const bool gui = i >= 0 ? guiOwnsButton[i] : popupOpen;
      if (i >= 0) guiOwnsButton[i] = false;
      return gui;
    }
    case SDL_MOUSEMOTION: {
      pointerKnown = true;
      pointerAt[0] = e.motion.x;
      pointerAt[1] = e.motion.y;
      // With several buttons held, the lowest-numbered one decides.
      for (int i = 0; i < 5; ++i)
        if ((e.motion.state & SDL_BUTTON(i + 1)) != 0) return guiOwnsButton[i];
      return popupOpen ||
             guiWindowAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    }
    case SDL_MOUSEWHEEL:
      // The x and y of a wheel event are scroll amounts, so the last known pointer position is
      // used.
      return popupOpen ||
             guiWindowAt(static_cast<float>(pointerAt[0]), static_cast<float>(pointerAt[1]));
    default: return ImGui::GetIO().WantCaptureMouse;
  }
}

// Gives the position in window points. When the pointer has left the window it returns false and
// leaves x and y unchanged.
bool SDLRenderer::lastPointer(float& x, float& y) const {
  if (!pointerKnown) return false;
  x = static_cast<float>(pointerAt[0]);
  y = static_cast<float>(pointerAt[1]);
  return true;
}

void SDLRenderer::registerEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    if (event.key.state == SDL_PRESSED) {
      addKeyPressed(event.key.keysym.sym);
    } else {
      removeKeyPressed(event.key.keysym.sym);
    }
  } else if (event.type == SDL_MOUSEBUTTONDOWN) {
    mouseButtonDown = true;
  } else if (event.type == SDL_MOUSEBUTTONUP) {
    mouseButtonDown = false;
  }
}

void SDLRenderer::addKeyPressed(int keycode) {
  // Key repeat sends further key-down events, so the test keeps each keycode in the list at most
  // once and a single release clears it.
  if (!isKeyPressed(keycode)) pressedKeys.push_back(keycode);
}

void SDLRenderer::removeKeyPressed(int keycode) { std::erase(pressedKeys, keycode); }

bool SDLRenderer::isKeyPressed(int keycode) const {
  return std::find(pressedKeys.begin(), pressedKeys.end(), keycode) != pressedKeys.end();
}

bool SDLRenderer::isHotKeyCombo(const SDL_Event& event) {
  bool keyEventType = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
  SDL_Keycode sym = event.key.keysym.sym;
  if (keyEventType && ((sym >= SDLK_F1 && sym <= SDLK_F12) || sym == SDLK_ESCAPE)) return true;
  if ((isKeyPressed(SDLK_LSHIFT) || isKeyPressed(SDLK_RSHIFT)) && keyEventType &&
      sym == SDLK_BACKSPACE) {
    return true;
  }
  bool ctrl = isKeyPressed(SDLK_LCTRL) || isKeyPressed(SDLK_RCTRL);
  // These keys are looked up in pressedKeys, which registerEvent has already updated: the press of
  // minus with Ctrl held counts, while at its release the key is gone from the list. The function
  // keys and Escape are matched on the event itself, so both directions count.
  if (ctrl && (isKeyPressed(SDLK_MINUS) || isKeyPressed(SDLK_EQUALS))) return true;
  return isHotKeyComboPanning();
}

bool SDLRenderer::isHotKeyComboPanning() {
  bool ctrl = isKeyPressed(SDLK_LCTRL) || isKeyPressed(SDLK_RCTRL);
  return ctrl && (isKeyPressed(SDLK_UP) || isKeyPressed(SDLK_DOWN) || isKeyPressed(SDLK_LEFT) ||
                  isKeyPressed(SDLK_RIGHT));
}

// Pixels per point, taken from the heights: 1440 pixels over 720 points give 2. It needs a
// renderer and a window height above zero.
float SDLRenderer::getDisplayScale() {
  auto pixels = renderer->getWindowSizeInPixels();
  auto points = renderer->getWindowSize();
  return static_cast<float>(pixels.second) / static_cast<float>(points.second);
}

void SDLRenderer::transformEventCoordinatesFromPointsToPixels(SDL_Event& event) {
  // Relies on SDL numbering the event types of a device group consecutively. The event is only
  // reported here and still reaches its callback unchanged.
  if (event.type >= SDL_JOYAXISMOTION && event.type <= SDL_JOYDEVICEREMOVED) {
    SRE_LOG_ERROR("Joystick coordinates not scaled to content scale as requested.");
    return;
  }
  if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED) {
    SRE_LOG_ERROR("Controller coordinates not scaled to content scale as requested.");
    return;
  }
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      scaleEventCoordinates(event, getDisplayScale());
      break;
    default:
      break;
  }
}

void scaleEventCoordinates(SDL_Event& event, float scale) {
  // The cast cuts towards zero: at a scale of 1.5, 3 becomes 4 and -3 becomes -4. Finger
  // coordinates are floats and keep their fractions.
  auto scaled = [scale](Sint32 v) { return static_cast<Sint32>(static_cast<float>(v) * scale); };
  switch (event.type) {
    case SDL_MOUSEMOTION:
      event.motion.x = scaled(event.motion.x);
      event.motion.y = scaled(event.motion.y);
      event.motion.xrel = scaled(event.motion.xrel);
      event.motion.yrel = scaled(event.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event.button.x = scaled(event.button.x);
      event.button.y = scaled(event.button.y);
      break;
    case SDL_MOUSEWHEEL:
      event.wheel.x = scaled(event.wheel.x);
      event.wheel.y = scaled(event.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      event.tfinger.x *= scale;
      event.tfinger.y *= scale;
      event.tfinger.dx *= scale;
      event.tfinger.dy *= scale;
      break;
    default:
      break;
  }
}

}  // namespace sre
