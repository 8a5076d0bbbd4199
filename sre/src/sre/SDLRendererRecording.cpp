// Input recording to an events file and its playback, one recorded frame per pass of the loop.
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <optional>
#include <sstream>

#include "sre/Log.h"
#include "sre/SDLRenderer.h"
#include "sre/imgui_sre.h"

namespace sre {
namespace {

// Turns SDL events into lines of text, gathers them in recordBuffer and writes them to a file when
// recording stops; playback loads such a file into m_playbackStream and turns its lines back into
// events. A line starts with its frame number, and neighbouring lines with the same number are
// played in one pass. The file also carries the ImGui settings, so playback starts from the
// recorded layout. setupEventRecorder has to succeed before either start method runs, and
// recording and playing exclude each other. recordEvent and getNextRecordedEvent must keep the
// same field order for each event type.
const char* const kFixedFirstLine = "0 1024 0 2 0 0 100 100 0 0 #motion (released)";

bool isJoystickEvent(Uint32 type) { return type >= SDL_JOYAXISMOTION && type <= SDL_JOYDEVICEREMOVED; }
bool isControllerEvent(Uint32 type) {
  return type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERDEVICEREMAPPED;
}

// One-byte fields go out as numbers, never as characters.
int byteField(Uint8 b) { return static_cast<int>(b); }

// Something other than a regular file is there (a directory, a device, a pipe): reading it may
// never end and writing it may block.
bool notRegularFile(const std::string& file) {
  // The error_code overload does not throw. A missing file gives a status that does not exist, so
  // the answer is false and the caller's own open decides what happens.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool anythingAt(const std::string& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as something
  // being there.
  return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

}  // namespace

// Gives a readable name for keys without a printable character, and an empty string for the rest.
// In this code it feeds the comment part of a recorded key line, which playback does not read.
std::string SDLRenderer::HotKeyName(int keycode) {
  switch (keycode) {
    case SDLK_BACKSPACE: return "(BACKSPACE)";
    case SDLK_ESCAPE: return "(ESCAPE)";
    case SDLK_RIGHT: return "(RIGHT)";
    case SDLK_LEFT: return "(LEFT)";
    case SDLK_DOWN: return "(DOWN)";
    case SDLK_UP: return "(UP)";
    case SDLK_LCTRL: return "(LCTRL)";
    case SDLK_LSHIFT: return "(LSHIFT)";
    case SDLK_RCTRL: return "(RCTRL)";
    case SDLK_RSHIFT: return "(RSHIFT)";
    default: break;
  }
  // SDL numbers F1 to F12 consecutively, so the distance from F1 gives the name: SDLK_F5 is 4
  // above SDLK_F1, and 4 + 1 gives "(F5)".
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return "(F" + std::to_string(keycode - SDLK_F1 + 1) + ")";
  return "";
}

// ---- set-up

bool SDLRenderer::setupEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& file,
                                     std::string& error) {
  // The two flags are requests from the caller, the two members are the current state. In neither
  // pair may both be set.
  SRE_ASSERT(!(recordingEvents && playingEvents));
  SRE_ASSERT(!(m_recordingEvents && m_playingBackEvents));
  // Acts on a fresh request only. On failure the caller's flag is cleared along with the false
  // return, so the flag does not claim a playback that never began.
  if (playingEvents && !m_playingBackEvents) {
    if (m_recordingEvents) {
      error = "Attempted to play events while recording";
      playingEvents = false;
      return false;
    }
    if (!readRecordedEvents(file, error)) {
      playingEvents = false;
      return false;
    }
    return true;
  }
  if (recordingEvents && !m_recordingEvents) {
    if (m_playingBackEvents) {
      error = "Attempted to record events while playing";
      recordingEvents = false;
      return false;
    }
    // The name is kept because the events go to the file much later, when stopRecordingEvents
    // opens it again.
    recordingFileName = file;
    bool created = false;
    // Looked at, not opened: opening a pipe would wait for a writer.
    if (anythingAt(file)) {
      error = "Specified recording file '" + file + "' exists. Please move or delete the file.\n";
    } else if (!std::ofstream(file).is_open()) {
      // Opening the stream creates an empty file at once, so a path that cannot be written is
      // reported before recording and not after it.
      error = "Specified recording file '" + file + "' could not be opened for writing.\n";
    } else {
      created = true;
    }
    // str("") empties the text but leaves the stream's error flags alone; clear() resets those.
    recordBuffer.str("");
    recordBuffer.clear();
    if (!created) recordingEvents = false;
    return created;
  }
  return true;
}

void SDLRenderer::startRecordingEvents() {
  m_recordingEvents = true;
  ImGuiIO& io = ImGui::GetIO();
  // The settings are loaded from disk first so that the snapshot below holds what the ini file
  // says. A null IniFilename means ImGui uses no ini file, and the settings in memory are taken as
  // they are.
  if (io.IniFilename != nullptr) ImGui::LoadIniSettingsFromDisk(io.IniFilename);
  size_t size = 0;
  const char* text = ImGui::SaveIniSettingsToMemory(&size);
  // ImGui owns the returned text and reuses that buffer on the next save, so the recorder makes
  // its own copy in iniText and releases the one from an earlier recording. iniSize leaves out the
  // terminating zero.
  delete[] iniText;
  iniText = new char[size + 1];
  std::copy(text, text + size, iniText);
  iniText[size] = '\0';
  iniSize = size;
}

void SDLRenderer::startPlayingEvents() {
  m_playingBackEvents = true;
  // Pointer moves seen before playback must not count as the user interfering with it.
  ResetMouseMotionLoggingForPlayback();
}

bool SDLRenderer::startEventRecorder(bool& recordingEvents, bool& playingEvents, const std::string& file,
                                     std::string& error) {
  // The start methods have no checks of their own, so nothing is started unless the set-up
  // succeeded.
  if (!setupEventRecorder(recordingEvents, playingEvents, file, error)) return false;
  if (recordingEvents) startRecordingEvents();
  if (playingEvents) startPlayingEvents();
  return true;
}

// ---- recording

void SDLRenderer::recordEvent(const SDL_Event& e) {
  std::ostream& out = recordBuffer;
  out << frameNumber << ' ';
  if (isJoystickEvent(e.type)) {
    SRE_LOG_ERROR("Joystick 'record event' called but not processed");
    // With no type after the frame number, playback reads this line as an empty event, so the
    // frame keeps its place in the recording.
    out << "#Joystick event NOT RECORDED\n";
    return;
  }
  if (isControllerEvent(e.type)) {
    SRE_LOG_ERROR("Controller 'record event' called but not processed");
    out << "#Controller event NOT RECORDED\n";
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      out << e.quit.type << ' ' << e.quit.timestamp << ' ' << "#quit (end program)";
      break;
    case SDL_WINDOWEVENT: {
      const SDL_WindowEvent& w = e.window;
      out << w.type << ' ' << w.timestamp << ' ' << w.windowID << ' ' << byteField(w.event) << ' '
          << byteField(w.padding1) << ' ' << byteField(w.padding2) << ' ' << byteField(w.padding3) << ' '
          << w.data1 << ' ' << w.data2 << ' ' << "#window event";
      if (w.event == SDL_WINDOWEVENT_MAXIMIZED) out << " (maximized)";
      if (w.event == SDL_WINDOWEVENT_MINIMIZED) out << " (minimized)";
      if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) out << " (size changed)";
      if (w.event == SDL_WINDOWEVENT_RESTORED) out << " (restored)";
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_KeyboardEvent& k = e.key;
      out << k.type << ' ' << k.timestamp << ' ' << k.windowID << ' ' << byteField(k.state) << ' '
          << byteField(k.repeat) << ' ' << byteField(k.padding2) << ' ' << byteField(k.padding3) << ' '
          << k.keysym.scancode << ' ' << k.keysym.sym << ' ' << k.keysym.mod << ' ';
      // The comment shows the key's low byte; one that is not printable shows as '?'.
      char low = static_cast<char>(k.keysym.sym & 0xFF);
      // The cast matters because isprint is undefined for negative values. SDLK_UP is 0x40000052,
      // whose low byte 0x52 shows as 'R'; the name "(UP)" that follows tells it apart from a typed
      // letter.
      if (!std::isprint(static_cast<unsigned char>(low))) low = '?';
      out << "#key " << (k.state == SDL_PRESSED ? "pressed" : "released") << " '" << low << "' "
          << HotKeyName(k.keysym.sym);
      break;
    }
    case SDL_TEXTINPUT: {
      const SDL_TextInputEvent& t = e.text;
      // std::quoted wraps the text in quotes and escapes quotes and backslashes inside it, so text
      // with spaces comes back whole through std::quoted in playback.
      out << t.type << ' ' << t.timestamp << ' ' << t.windowID << ' ' << std::quoted(t.text) << ' ' << "#text "
          << t.text;
      break;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = e.motion;
      out << m.type << ' ' << m.timestamp << ' ' << m.windowID << ' ' << m.which << ' ' << m.state << ' ' << m.x
          << ' ' << m.y << ' ' << m.xrel << ' ' << m.yrel << ' ' << "#motion ("
          << (m.state == 1 ? "pressed" : "released") << ")";
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = e.button;
      out << b.type << ' ' << b.timestamp << ' ' << b.windowID << ' ' << b.which << ' ' << byteField(b.button)
          << ' ' << byteField(b.state) << ' ' << byteField(b.clicks) << ' ' << byteField(b.padding1) << ' ' << b.x
          << ' ' << b.y << ' ' << "#button " << (b.state == SDL_PRESSED ? "PRESSED" : "RELEASED");
      break;
    }
    case SDL_MOUSEWHEEL: {
      const SDL_MouseWheelEvent& w = e.wheel;
      out << w.type << ' ' << w.timestamp << ' ' << w.windowID << ' ' << w.which << ' ' << w.x << ' ' << w.y
          << ' ' << w.direction << ' ' << "#wheel";
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& f = e.tfinger;
      out << f.type << ' ' << f.timestamp << ' ' << static_cast<int64_t>(f.touchId) << ' '
          << static_cast<int64_t>(f.fingerId) << ' ' << f.x << ' ' << f.y << ' ' << f.dx << ' ' << f.dy << ' '
          << f.pressure << ' ' << "#tfinger";
      break;
    }
    default:
      out << "#no event";
      break;
  }
  out << '\n';
}

// Adds a line without an event type. Playback returns an empty event for it, so a frame without
// input still takes up a pass.
void SDLRenderer::recordFrame() {
  recordBuffer << frameNumber << " #no event";
  if (ImGuiIsModalPopupOpen()) recordBuffer << " (possible modal dialog dimming)";
  recordBuffer << '\n';
}

// Feeds batches of events through until no key or mouse button is held. Returns false, with the
// reason in error when that is not null, if 31 batches were not enough.
bool SDLRenderer::processKeyPressedAndMouseDownEvents(std::string* error) {
  int batches = 0;
  while (isAnyKeyPressed() || mouseButtonDown) {
    // Called from the handler of a press (a click that starts a busy phase): the release may
    // have come in the same poll and wait in the rest of that batch. It comes first; what
    // follows it stays there for the batch's own loop.
    if (!batchRest.empty()) {
      // This branch does not add to batches, so working off the rest of an earlier poll leaves the
      // limit of 31 untouched.
      frameNumber++;
      while (!batchRest.empty() && (isAnyKeyPressed() || mouseButtonDown)) {
        // The entry is copied and removed before it is handled. Should its handler call this
        // method again, the nested call does not find the same event in batchRest.
        auto [e, played] = batchRest.front();
        batchRest.pop_front();
        processEvent(e, played);
      }
      continue;
    }
    std::vector<SDL_Event> batch;
    // Taken before the fetch, because getRecordedEventsForNextFrame clears m_playingBackEvents at
    // the end of the stream while the group it returns still counts as played.
    const bool played = m_playingBackEvents;
    if (played) {
      if (!pausePlaying) batch = getRecordedEventsForNextFrame();
    } else {
      // Only as far as the keys and buttons held now are let go: what is typed after that
      // is the next frames' input.
      batch = takeLiveEvents();
      // The loop works out on copies where everything is let go, without handling any event yet.
      // With A held and a batch of A up, B down, it stops at index 0: the batch keeps A up, and B
      // down goes to heldEvents.
      std::vector<int32_t> held = pressedKeys;
      bool down = mouseButtonDown;
      for (std::size_t i = 0; i < batch.size(); ++i) {
        const SDL_Event& e = batch[i];
        if (e.type == SDL_KEYDOWN) held.push_back(e.key.keysym.sym);
        // Removes every entry of that key, so repeated key-down events, which add it several
        // times, need just one key-up.
        if (e.type == SDL_KEYUP) std::erase(held, e.key.keysym.sym);
        if (e.type == SDL_MOUSEBUTTONDOWN) down = true;
        if (e.type == SDL_MOUSEBUTTONUP) down = false;
        if (held.empty() && !down) {
          // Put in front, so these events stay ahead of the ones already waiting in heldEvents.
          heldEvents.insert(heldEvents.begin(), batch.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            batch.end());
          batch.resize(i + 1);
          break;
        }
      }
    }
    frameNumber++;
    processEvents(std::move(batch), played);
    // For live input the limit also bounds the time: there are at most 30 pauses of 100 ms before
    // the 31st batch, about 3 seconds.
    if (++batches >= 31) {
      if (error != nullptr) {
        *error = "Events are still in 'pressed' or 'down' state. This can cause severe issues in ImGui.";
      }
      return false;
    }
    // Pauses to give the user time to let go. Recorded events and those waiting in heldEvents can
    // be taken at once.
    if (!m_playingBackEvents && heldEvents.empty() && (isAnyKeyPressed() || mouseButtonDown))
      SDL_Delay(100);
  }
  return true;
}

// Lets go of held input, then writes header, ImGui settings and events to the file named at
// set-up. Recording ends in any case; false means that a step failed, and error then carries one
// message or two. Does nothing and returns true when no recording is running.
bool SDLRenderer::stopRecordingEvents(std::string* error) {
  if (!m_recordingEvents) return true;
  bool ok = true;
  std::string released;
  // Comes first, while m_recordingEvents is still set. A failure here is noted but does not stop
  // the file from being written.
  if (!processKeyPressedAndMouseDownEvents(&released)) {
    ok = false;
    if (error != nullptr) *error = "While recording events to a file: " + released;
  }
  std::ofstream file;
  // Checked again because the path may have changed since set-up. If it is skipped, the stream
  // stays closed and the next test reports it.
  if (!notRegularFile(recordingFileName)) file.open(recordingFileName, std::ios::trunc);
  if (!file.is_open()) {
    if (error != nullptr) {
      std::string text;
      if (!ok) text = "1st error message: " + *error + "\n 2nd error message: ";
      *error = text + "File '" + recordingFileName + "' could not be opened to writing events to playback file.\n";
    }
    ok = false;
  } else {
    // Cleared so that a value left by some earlier call is not reported as the cause of a failed
    // write.
    errno = 0;
    file << "# File containing imgui.ini file and recorded SDL" << " events for playback\n";
    file << "#\n";
    // The reader depends on this order: the size on its own line, one line starting with #, then
    // exactly that many bytes of settings.
    if (iniSize != 0 && iniText != nullptr) {
      file << "# imgui.ini size:\n" << iniSize << "\n# imgui.ini file:\n";
      file.write(iniText, static_cast<std::streamsize>(iniSize));
    } else {
      // A size of 0 tells the reader that no settings text follows, and the # line after it is
      // skipped as a comment.
      file << "# No imgui.ini file loaded, using default window " << "placement -- imgui.ini size:\n0\n#\n";
    }
    file << "# Recorded SDL events:\n";
    file << "# Format: frame_number" << " event_data #comment\n";
    // Read by the field order of a motion line: frame 0, type 1024 (SDL_MOUSEMOTION), timestamp 0,
    // window 2, mouse 0, state 0, position 100, 100 and no relative movement.
    file << kFixedFirstLine << '\n';
    file << recordBuffer.str();
    file.close();
    // A write or a close that failed (a full disk, a file-size limit) is told with its cause.
    if (file.fail()) {
      const int cause = errno;
      if (error != nullptr) {
        std::string text;
        if (!ok) text = "1st error message: " + *error + "\n 2nd error message: ";
        *error = text + "The events could not be written to the file '" + recordingFileName +
                 "': " + (cause != 0 ? std::strerror(cause) : "unknown error") + "\n";
      }
      ok = false;
    }
    recordBuffer.str("");
    recordBuffer.clear();
  }
  m_recordingEvents = false;
  return ok;
}

// ---- playback

bool SDLRenderer::readRecordedEvents(const std::string& fileName, std::string& error) {
  if (m_recordingEvents) {
    error = "Cannot read a recording while recording events";
    return false;
  }
  if (notRegularFile(fileName)) {
    error = "File '" + fileName + "' is not a regular file and cannot be played back.\n";
    return false;
  }
  // Binary mode keeps file positions and the settings size in plain bytes, which the size check
  // and the line count rely on.
  std::ifstream file(fileName, std::ios::binary);
  if (!file.is_open()) {
    error = "File '" + fileName + "' could not be opened for events playback.\n";
    return false;
  }
  std::string line;
  bool found = false;
  while (std::getline(file, line)) {
    // An empty line ends the search too. It then fails as a size, since it has no digits.
    if (line.empty() || line[0] != '#') {
      found = true;
      break;
    }
  }
  if (!found) {
    error = file.eof() ? "Events playback file is empty" : "Error reading first line from events playback file";
    return false;
  }
  char* end = nullptr;
  unsigned long long size = std::strtoull(line.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the value around, so a leading one is refused here. A
  // number too large becomes the largest value and fails the comparison with the bytes left.
  if (end == line.c_str() || line[0] == '-') {
    error = "Error reading imgui.ini file size from events playback file";
    return false;
  }
  if (size != 0) {
    if (!std::getline(file, line) || line.empty() || line[0] != '#') {
      error = "Expected '#' after reading imgui.ini file size from events playback file";
      return false;
    }
    // The size comes from the file: it must fit in what is left of it before anything is allocated.
    std::streampos here = file.tellg();
    file.seekg(0, std::ios::end);
    std::streamoff left = file.tellg() - here;
    file.seekg(here);
    // left is 0 or less when the position could not be read or nothing follows, and a nonzero size
    // is then refused.
    if (left < 0 || size > static_cast<unsigned long long>(left)) {
      error = "Error reading imgui.ini file from events playback file";
      return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(size))) {
      error = "Error reading imgui.ini file from events playback file";
      return false;
    }
    ImGui::LoadIniSettingsFromMemory(text.data(), text.size());
  }
  {
    // Lines before the stream: what the header took of the file.
    const std::streampos used = file.tellg();
    std::ifstream again(fileName, std::ios::binary);
    std::string head(used < 0 ? 0 : static_cast<std::size_t>(used), '\0');
    again.read(head.data(), static_cast<std::streamsize>(head.size()));
    m_playbackLine = 1 + static_cast<long>(std::count(head.begin(), head.end(), '\n'));
  }
  m_playbackStream.str("");
  m_playbackStream.clear();
  m_playbackStream << file.rdbuf();
  // Inserting an empty rest of the file sets the fail flag, which would block later use of the
  // stream.
  m_playbackStream.clear();
  // A last line without its newline is read like the others.
  if (!m_playbackStream.str().empty() && m_playbackStream.str().back() != '\n') m_playbackStream << '\n';
  // Read once per file; recorded window sizes above it are refused in getNextRecordedEvent.
  m_playbackSizeLimit = largestWindowSize();
  return true;
}

// Reads the frame number at the start of the next line and goes back, so the line is still there
// for getNextRecordedEvent. Gives -99 where no digit comes first: at a comment, an empty line or
// the end.
int SDLRenderer::nextRecordedFramePeek() {
  std::streampos at = m_playbackStream.tellg();
  std::string digits;
  while (std::isdigit(m_playbackStream.peek())) digits += static_cast<char>(m_playbackStream.get());
  // Peeking at the end sets the end-of-file flag, which has to go before the position is restored.
  m_playbackStream.clear();
  m_playbackStream.seekg(at);
  return digits.empty() ? -99 : std::atoi(digits.c_str());
}

// Reads lines up to the next one that is not a comment and builds its event. A line that cannot be
// read or has a field out of range gives a zeroed event, so the caller still gets one event per
// line. endOfStream is set at the end but not reset here, so the caller starts with false.
SDL_Event SDLRenderer::getNextRecordedEvent(bool& endOfStream) {
  SDL_Event e{};
  std::string line;
  long lineNumber = 0;
  while (true) {
    lineNumber = m_playbackLine;
    if (!std::getline(m_playbackStream, line)) {
      // Whatever stops the reading ends the stream: nothing after it could be read either.
      if (!m_playbackStream.eof()) SRE_LOG_ERROR("Error getting line from m_playbackStream");
      endOfStream = true;
      return SDL_Event{};
    }
    ++m_playbackLine;
    // An empty line is not skipped. It fails at the frame number below and is logged.
    if (line.empty() || line[0] != '#') break;
  }
  const std::string where = " at line " + std::to_string(lineNumber) + " of the events file";
  // A field outside the range of its event: the event is dropped.
  auto refuse = [&where](const char* field, long long value) {
    const std::string text = std::string("Field ") + field + " out of range (" + std::to_string(value) + ")" + where;
    SRE_LOG_ERROR("%s", text.c_str());
    return SDL_Event{};
  };
  std::istringstream in(line);
  int32_t frame = 0;
  if (!(in >> frame)) {
    SRE_LOG_ERROR("Error getting frame number from m_playbackStream%s", where.c_str());
    return SDL_Event{};
  }
  Uint32 type = 0;
  if (!(in >> type)) return SDL_Event{};  // "#no event" and the events not recorded
  e.type = type;
  // One-byte fields are written as numbers; one outside 0..255 is remembered.
  std::optional<int> badByte;
  // Reading straight into a Uint8 would take one character, not a number. The fold over the comma
  // runs left to right, so the bytes are read in argument order. A 300 is stored as 44, but
  // badByte keeps the 300, and the event is refused at the end.
  auto readBytes = [&in, &badByte](auto&... bytes) {
    auto one = [&in, &badByte](Uint8& b) {
      int v = 0;
      in >> v;
      if (in && (v < 0 || v > 255) && !badByte) badByte = v;
      b = static_cast<Uint8>(v);
    };
    (one(bytes), ...);
  };
  // recordEvent writes such events without a type, so a line with one was not written by it. The
  // event returned has its type but no field values.
  if (isJoystickEvent(type)) {
    SRE_LOG_ERROR("Joystick event in m_playbackStream not processed%s", where.c_str());
    return e;
  }
  if (isControllerEvent(type)) {
    SRE_LOG_ERROR("Controller event in m_playbackStream not processed%s", where.c_str());
    return e;
  }
  switch (type) {
    case SDL_QUIT:
      in >> e.quit.timestamp;
      break;
    case SDL_WINDOWEVENT:
      in >> e.window.timestamp >> e.window.windowID;
      readBytes(e.window.event, e.window.padding1, e.window.padding2, e.window.padding3);
      in >> e.window.data1 >> e.window.data2;
      // applyPlayedEvent passes these two numbers to SDL as the new window size, so they are
      // checked while the line number is still known for the message.
      if (in && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED)) {
        // A size the renderer cannot make (zero: SDL keeps the size).
        for (int i = 0; i < 2; ++i) {
          const Sint32 v = i == 0 ? e.window.data1 : e.window.data2;
          if (v < 0 || v > m_playbackSizeLimit[i]) return refuse(i == 0 ? "window width" : "window height", v);
        }
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      in >> e.key.timestamp >> e.key.windowID;
      readBytes(e.key.state, e.key.repeat, e.key.padding2, e.key.padding3);
      // Read as an int and checked before the cast, so no value outside SDL's scancode range
      // becomes an SDL_Scancode. If the reading itself failed, the common check after the switch
      // reports it.
      int scancode = 0;
      Uint16 mod = 0;
      in >> scancode >> e.key.keysym.sym >> mod;
      if (in && (scancode < 0 || scancode >= SDL_NUM_SCANCODES)) return refuse("scancode", scancode);
      e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
      e.key.keysym.mod = mod;
      break;
    }
    case SDL_TEXTINPUT: {
      std::string text;
      in >> e.text.timestamp >> e.text.windowID >> std::quoted(text);
      // SDL's text array has 32 bytes and needs one for the terminating zero: 31 bytes fit, 32 do
      // not. Text that is too long is replaced by an empty one and the event is kept.
      if (text.size() > sizeof(e.text.text) - 1) {
        SRE_LOG_ERROR("Text from playback stream too long for SDL%s", where.c_str());
        text.clear();
      }
      std::copy(text.begin(), text.end(), e.text.text);
      e.text.text[text.size()] = '\0';
      break;
    }
    case SDL_MOUSEMOTION:
      in >> e.motion.timestamp >> e.motion.windowID >> e.motion.which >> e.motion.state >> e.motion.x >>
          e.motion.y >> e.motion.xrel >> e.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      in >> e.button.timestamp >> e.button.windowID >> e.button.which;
      readBytes(e.button.button, e.button.state, e.button.clicks, e.button.padding1);
      in >> e.button.x >> e.button.y;
      // Skipped after a bad byte, whose stored value has wrapped around: button 300 would be
      // reported as 44. The check after the switch reports the 300.
      if (in && !badByte && (e.button.button < SDL_BUTTON_LEFT || e.button.button > SDL_BUTTON_X2))
        return refuse("button", e.button.button);
      break;
    case SDL_MOUSEWHEEL:
      in >> e.wheel.timestamp >> e.wheel.windowID >> e.wheel.which >> e.wheel.x >> e.wheel.y >> e.wheel.direction;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      int64_t touch = 0, finger = 0;
      in >> e.tfinger.timestamp >> touch >> finger >> e.tfinger.x >> e.tfinger.y >> e.tfinger.dx >> e.tfinger.dy >>
          e.tfinger.pressure;
      e.tfinger.touchId = touch;
      e.tfinger.fingerId = finger;
      break;
    }
    default:
      SRE_LOG_ERROR("Encountered unknown event in m_playbackStream%s", where.c_str());
      return e;
  }
  // Tests for failure and not for the end of the line, so a line without a trailing comment is
  // accepted when its last field ends it.
  if (in.fail()) {
    SRE_LOG_ERROR("Error reading event from m_playbackStream%s", where.c_str());
    return SDL_Event{};
  }
  if (badByte) return refuse("byte", *badByte);
  return e;
}

// Returns the events of one recorded frame, at least one in each case. When the stream ends, the
// group closes with an empty event and m_playingBackEvents is cleared.
std::vector<SDL_Event> SDLRenderer::getRecordedEventsForNextFrame() {
  std::vector<SDL_Event> group;
  // The comment lines ahead of the first event make this -99. Reading then skips them, and as the
  // next line's frame number differs from -99, the fixed first line is played in a pass of its
  // own.
  currentPlaybackFrame = nextRecordedFramePeek();
  while (true) {
    bool endOfStream = false;
    SDL_Event e = getNextRecordedEvent(endOfStream);
    group.push_back(e);
    if (endOfStream) {
      m_playingBackEvents = false;
      return group;
    }
    int next = nextRecordedFramePeek();
    // After the last line of frame 7 the peek gives -99, so the group is returned. The end of the
    // stream is met on the following call.
    if (next != currentPlaybackFrame) {
      currentPlaybackFrame = next;
      return group;
    }
  }
}

void SDLRenderer::ManageMouseMotionLoggingForPlayback(const SDL_Event& e) {
  if (e.type != SDL_MOUSEMOTION) return;
  // The larger of the two distances counts: from (100, 100) to (105, 112) it is 12 and counts, to
  // (110, 90) it is 10 and does not. The first motion after a reset just sets the starting point.
  if (motionLogged && std::max(std::abs(e.motion.x - lastMotion[0]), std::abs(e.motion.y - lastMotion[1])) > 10) {
    interferenceCount++;
    interferenceFrame = frameNumber;
  }
  lastMotion[0] = e.motion.x;
  lastMotion[1] = e.motion.y;
  motionLogged = true;
}

// Forgets earlier jumps. lastMotion and interferenceFrame keep old values, which are not used
// until a new motion or jump has replaced them.
void SDLRenderer::ResetMouseMotionLoggingForPlayback() {
  motionLogged = false;
  interferenceCount = 0;
}

// One pass of playback: watch the user's pointer, fetch one recorded frame and process it. Three
// pointer jumps end the playback early.
void SDLRenderer::playBackEvents() {
  SDL_Event e;
  if (pausePlaying) {
    // Live input is thrown away during a pause and no recorded frame is used up, so playback goes
    // on from the same place.
    while (SDL_PollEvent(&e)) {
    }
    return;
  }
  while (SDL_PollEvent(&e)) ManageMouseMotionLoggingForPlayback(e);
  if (!playingAborted && interferenceCount > 2) {
    playingAborted = true;
    // Let go of what the played input holds, then drop the rest of the stream.
    while ((isAnyKeyPressed() || mouseButtonDown) && m_playbackStream.rdbuf()->in_avail() > 0) {
      bool endOfStream = false;
      SDL_Event played = getNextRecordedEvent(endOfStream);
      if (endOfStream) break;
      bool keyUp = played.type == SDL_KEYUP && isKeyPressed(played.key.keysym.sym);
      bool buttonUp = played.type == SDL_MOUSEBUTTONUP && mouseButtonDown;
      // Of the remaining lines, only releases of something held are processed. Presses among them
      // would leave new keys or buttons down.
      if (keyUp || buttonUp) processEvents({played}, true);
    }
    // With the stream empty, the fetch below meets its end and clears m_playingBackEvents, so an
    // aborted playback finishes the same way as a complete one.
    m_playbackStream.str("");
    m_playbackStream.clear();
  }
  std::vector<SDL_Event> group = getRecordedEventsForNextFrame();
  // Jumps add up only while no more than 10 frames pass since the last one. After a jump in frame
  // 50 the count is dropped in frame 61.
  if (interferenceCount > 0 && frameNumber - interferenceFrame > 10) ResetMouseMotionLoggingForPlayback();
  processEvents(std::move(group), true);
  // What playback itself caused (pointer moves, window changes) is not the user's input.
  if (m_playingBackEvents) {
    // Once the last group has been read this is skipped, and the events in SDL's queue are left
    // for live input.
    while (SDL_PollEvent(&e)) {
    }
  }
}

// Brings the real window and pointer in line with a played event.
void SDLRenderer::applyPlayedEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        // The pointer's place in the window can shift with a size change, so the next motion must
        // not be compared with the old position.
        ResetMouseMotionLoggingForPlayback();
        windowWidth = e.window.data1;
        windowHeight = e.window.data2;
        SDL_SetWindowSize(window, windowWidth, windowHeight);  // SDL ignores the zero sizes
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        ResetMouseMotionLoggingForPlayback();
        SDL_MinimizeWindow(window);
        break;
      default:
        break;
    }
    return;
  }
  // A wheel event's fields are scroll amounts, not a position: it leaves the pointer alone.
  if (windowHidden) return;
  // Warping makes SDL send a motion event of its own, one of those that playBackEvents drains
  // after processing.
  if (e.type == SDL_MOUSEMOTION) SDL_WarpMouseInWindow(window, e.motion.x, e.motion.y);
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    SDL_WarpMouseInWindow(window, e.button.x, e.button.y);
  }
}

}  // namespace sre
