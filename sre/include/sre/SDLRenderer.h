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
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sre/Renderer.h"

namespace sre {

enum class Cursor { Arrow = 0, Wait = 1, Hand = 2, SizeAll = 3 };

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
    uint32_t sdlInitFlag = 0xF231;    // everything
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
  glm::vec3 getLastFrameStats() const { return {lastEventTime, lastUpdateTime, lastRenderTime}; }

  bool isKeyPressed(int keycode) const;
  bool isAnyKeyPressed() const { return !pressedKeys.empty(); }

  // Recording: writes the recording file and switches recording off; true when nothing failed.
  bool stopRecordingEvents(std::string* error);
  bool recordingEvents() const { return m_recordingEvents; }
  bool playingEvents() const { return m_playingBackEvents; }

  static SDLRenderer* instance;

 private:
  void executeEventLoop(bool& flag);
  void frame(float deltaTime);
  void processEvents(std::vector<SDL_Event> events);
  int minimumFramesNeededForImGuiDraw();
  void transformEventCoordinatesFromPointsToPixels(SDL_Event& event);
  void registerEvent(const SDL_Event& event);
  void addKeyPressed(int keycode);
  void removeKeyPressed(int keycode);
  bool isHotKeyCombo(const SDL_Event& event);
  bool isHotKeyComboPanning();

  void recordEvent(const SDL_Event& event);
  void recordFrame();
  std::vector<SDL_Event> getRecordedEventsForNextFrame();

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
  float lastEventTime = 0;
  float lastUpdateTime = 0;
  float lastRenderTime = 0;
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
  size_t iniSize = 0;
  char* iniText = nullptr;
  int32_t currentPlaybackFrame = -99;
  bool pausePlaying = false;
  bool pauseRecording = false;
  bool writingImages = false;
  std::vector<std::vector<unsigned char>> m_image;
  std::vector<std::pair<int, int>> m_imageDimensions;
  bool mouseButtonDown = false;
  std::vector<int32_t> pressedKeys;
  bool motionLogged = false;
  int32_t interferenceCount = 0;
  int32_t interferenceFrame = 0;
  int32_t lastMotion[2] = {0, 0};

  friend struct SDLRendererTestAccess;
};

// Multiplies the event's coordinates by scale, as the loop does from points to pixels: mouse
// positions, motions and wheel amounts truncated toward zero, finger coordinates as floats.
void scaleEventCoordinates(SDL_Event& event, float scale);

}  // namespace sre
