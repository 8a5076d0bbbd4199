// The program's single window and its frame loop. It creates the SDL window with its OpenGL
// context (through Renderer), runs frames at 60 per second, polls the SDL events once per frame
// and hands each to the GUI toolkit and then to the application's callbacks, runs one nested
// sub-loop for code that waits for an answer, and under minimal rendering draws nothing while
// idle.
//
//   sre::SDLRenderer r;
//   r.init().withSdlWindowFlags(SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN).build();
//   r.frameRender = [] { ... build a render pass ... };
//   r.startEventLoop();
//
// Callbacks run re-entrantly: a sub-loop, getAndProcessEvents and drawFrame run them while an
// outer callback is still on the stack.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sre/Renderer.h"

namespace sre {

enum class Cursor { Arrow = 0, Wait = 1, Hand = 2, SizeAll = 3 };

class RenderPass;
class Texture;

class SDLRenderer {
 public:
  class InitBuilder {
   public:
    InitBuilder& withDpiScaling(bool enable);
    InitBuilder& withSdlWindowFlags(uint32_t flags);
    InitBuilder& withMinimalRendering(bool enable);
    // Creates the window and the renderer; does nothing when either exists or the loop runs.
    void build();

   private:
    explicit InitBuilder(SDLRenderer* sdlRenderer) : sdlRenderer(sdlRenderer) {}
    SDLRenderer* sdlRenderer;
    uint32_t sdlInitFlag = 0xF221;    // everything but sound, which the program never makes
    uint32_t sdlWindowFlags = 0x2022;  // OpenGL, resizable, high DPI
    bool dpiScaling = false;
    bool vsync = true;
    int32_t glMajor = 3;
    int32_t glMinor = 3;
    int32_t maxSceneLights = 4;
    bool minimalRendering = false;
    friend class SDLRenderer;
  };

  SDLRenderer();
  virtual ~SDLRenderer();
  SDLRenderer(const SDLRenderer&) = delete;
  SDLRenderer& operator=(const SDLRenderer&) = delete;

  InitBuilder init();

  std::function<void(float deltaTimeSeconds)> frameUpdate;
  std::function<void()> frameRender;
  std::function<void()> windowMaximized;
  std::function<void()> windowRestored;
  std::function<void()> windowSizeChanged;
  std::function<void()> quitEvent;
  std::function<void(SDL_Event&)> keyEvent;
  std::function<void(SDL_Event&)> mouseEvent;
  std::function<void(SDL_Event&)> controllerEvent;
  std::function<void(SDL_Event&)> joystickEvent;
  std::function<void(SDL_Event&)> touchEvent;
  std::function<void(SDL_Event&)> otherEvent;
  // Typing the application keeps for later (text, and the keys that edit a line): an event it
  // answers true for goes to neither the toolkit nor keyEvent. Asked for SDL_TEXTINPUT and
  // SDL_KEYDOWN only.
  std::function<bool(const SDL_Event&)> keepTyping;

  // Runs frames until stopEventLoop.
  void startEventLoop();
  // Runs frames inside a callback until stopEventSubLoop or stopEventLoop; returns at once when
  // the main loop is not running or a sub-loop already runs.
  void startEventSubLoop();
  void stopEventSubLoop();
  // Ends a sub-loop and, after the frame in progress, the main loop; saves a recording.
  void stopEventLoop();

  // One update, render and present, without events.
  void drawFrame();
  // This frame's events (live or played back), processed.
  void getAndProcessEvents();

  void SetAppUpdated(bool updated) { appUpdated = updated; }
  void SetMinimalRendering(bool enable) { minimalRendering = enable; }

  // Pixels per point of the window's height.
  float getDisplayScale();
  int getFrameNumber() const { return frameNumber; }
  // Event, update and render times of the last frame in milliseconds.

  bool isKeyPressed(int keycode) const;
  bool isAnyKeyPressed() const { return !pressedKeys.empty(); }

  // Input recording and playback. Set-up prepares recording to file (which must not exist) or
  // reads file for playback; a request it cannot honour is cleared and false returned with the
  // reason in error. The start functions switch the prepared one on; startEventRecorder does both.
  bool setupEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& file,
                          std::string& error);
  void startRecordingEvents();
  void startPlayingEvents();
  bool startEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& file,
                          std::string& error);
  // Releases held input, writes the recording file and switches recording off; true when nothing
  // failed.
  bool stopRecordingEvents(std::string* error);
  void setPauseRecordingEvents(bool pause) { pauseRecording = pause; }
  void setPausePlayingEvents(bool pause) { pausePlaying = pause; }
  bool recordingEvents() const { return m_recordingEvents; }
  bool playingEvents() const { return m_playingBackEvents; }
  bool playingEventsAborted() const { return playingAborted; }
  // Processes batches of events until no key and no button is held; false after 31 batches.
  bool processKeyPressedAndMouseDownEvents(std::string* error);

  // Frame capture: frames kept in memory, written as prefix1.png, prefix2.png ... on request.
  void captureFrame(RenderPass* pass, bool readFromScreen);
  int numCapturedImages() const { return static_cast<int>(m_image.size()); }
  void writeCapturedImages(std::string prefix);

  // Window services. Title, position and size given before build are used to create the window.
  void setWindowTitle(std::string title);
  void setWindowPosition(glm::ivec2 position);
  void setWindowSize(glm::ivec2 size);
  void setFullscreen(bool enable);
  bool isFullscreen();
  // Hides the pointer and switches relative mouse mode; whether SDL accepted it.
  // System cursors: Begin(kind) ... End(kind) around busy work; misuse is logged and repaired.
  void Begin(Cursor kind);
  void End(Cursor kind);
  void SetArrowCursor();
  std::pair<int, int> getWindowSize();
  std::pair<int, int> getWindowSizeInPixels();
  std::pair<int, int> getDrawableSize();
  SDL_Window* getSDLWindow() { return window; }
  // The largest window (points) that fits the largest display and the OpenGL limits on
  // textures, renderbuffers and the viewport. Before build it starts SDL's video and asks a
  // hidden probe window; a limit that cannot be learnt does not bound.
  glm::ivec2 largestWindowSize();

  // Where the last mouse event put the pointer (window points); false when no event has placed it
  // since it last entered the window.
  bool lastPointer(float& x, float& y) const;
  // A hidden window has no pointer of the system's: only played events place one.
  bool isWindowHidden() const { return windowHidden; }

  static SDLRenderer* instance;

 private:
  void executeEventLoop(bool& flag);
  void frame(float deltaTime);
  // Played events also set the window's size and state and move the pointer (unless hidden).
  // The events wait in batchRest until handed on, so that a wait one of them starts (a busy
  // box, a dialog's loop) hands on the rest first, in their order.
  void processEvents(std::vector<SDL_Event> events, bool played = false);
  void processEvent(SDL_Event& event, bool played);
  // The held events and the newly polled ones, as far as one frame takes them.
  std::vector<SDL_Event> takeLiveEvents();
  int minimumFramesNeededForImGuiDraw();
  void transformEventCoordinatesFromPointsToPixels(SDL_Event& event);
  void registerEvent(const SDL_Event& event);
  void addKeyPressed(int keycode);
  void removeKeyPressed(int keycode);
  bool isHotKeyCombo(const SDL_Event& event);
  bool isHotKeyComboPanning();

  void recordEvent(const SDL_Event& event);
  void recordFrame();
  bool readRecordedEvents(const std::string& file, std::string& error);
  SDL_Event getNextRecordedEvent(bool& endOfStream);
  std::vector<SDL_Event> getRecordedEventsForNextFrame();
  // The frame number at the start of the next line, -99 without one.
  int nextRecordedFramePeek();
  static std::string HotKeyName(int keycode);
  // Counts large real pointer moves during playback; three close together abort it.
  void ManageMouseMotionLoggingForPlayback(const SDL_Event& event);
  void ResetMouseMotionLoggingForPlayback();
  // getAndProcessEvents while playing: one recorded group, real input only watched.
  void playBackEvents();
  // What a played event does before the usual handling: window size and state, pointer position.
  void applyPlayedEvent(const SDL_Event& event);
  void holdCursor(Cursor kind);

  Renderer* renderer = nullptr;
  bool navigationSuspended = false;
  std::string windowTitle = "Orvik";
  float timePerFrame = 1.0f / 60.0f;
  bool running = false;
  bool subLoopRunning = false;
  int32_t windowX = SDL_WINDOWPOS_CENTERED;
  int32_t windowY = SDL_WINDOWPOS_CENTERED;
  int32_t windowWidth = 800;
  int32_t windowHeight = 600;
  bool minimized = false;
  SDL_Window* window = nullptr;
  int32_t frameNumber = 0;
  int32_t lastEventFrameNumber = -99;
  bool appUpdated = false;
  bool minimalRendering = false;
  SDL_Cursor* cursor = nullptr;
  Cursor cursorKind = Cursor::Arrow;
  bool windowHidden = false;
  bool m_recordingEvents = false;
  bool m_playingBackEvents = false;
  bool playingAborted = false;
  std::string recordingFileName;
  std::stringstream recordBuffer;
  std::stringstream m_playbackStream;
  // Line number in the events file of the next line of m_playbackStream.
  long m_playbackLine = 1;
  // Played window sizes beyond this are refused (set when a recording is read).
  glm::ivec2 m_playbackSizeLimit{0, 0};
  size_t iniSize = 0;
  char* iniText = nullptr;
  int32_t currentPlaybackFrame = -99;
  bool pausePlaying = false;
  bool pauseRecording = false;
  bool writingImages = false;
  std::vector<std::vector<unsigned char>> m_image;
  std::vector<std::pair<int, int>> m_imageDimensions;
  bool mouseButtonDown = false;
  // Whether the GUI toolkit took the press of each button (left, middle, right, X1, X2) that is
  // still held: its motions and its release go where the press went.
  bool guiOwnsButton[5] = {false, false, false, false, false};
  int32_t pointerAt[2] = {0, 0};  // the last mouse event's point, for the wheel
  bool pointerKnown = false;
  // Whether a mouse event goes to the GUI toolkit rather than to the application.
  bool guiTakesMouseEvent(const SDL_Event& event);
  std::vector<int32_t> pressedKeys;
  // Events polled but held for the next frame (see eventsForOneFrame).
  std::vector<SDL_Event> heldEvents;
  // Events of the batches being handed on, not yet handed on, each with its played flag: a
  // button's release polled with its press waits here while the press's handler runs.
  std::deque<std::pair<SDL_Event, bool>> batchRest;
  bool motionLogged = false;
  int32_t interferenceCount = 0;
  int32_t interferenceFrame = 0;
  int32_t lastMotion[2] = {0, 0};

  friend struct SDLRendererTestAccess;
};

// How many of events (in order) one frame takes: all of them, unless a key is let go that was
// pressed earlier in the same events; then the release and what follows wait for the next
// frame, so that the toolkit, which reads key states once per frame, sees every press.
std::size_t eventsForOneFrame(const std::vector<SDL_Event>& events);

// Multiplies the event's coordinates by scale, as the loop does from points to pixels: mouse
// positions, motions and wheel amounts truncated toward zero, finger coordinates as floats.
void scaleEventCoordinates(SDL_Event& event, float scale);

}  // namespace sre
