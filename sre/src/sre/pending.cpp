// Input recording and playback steps that the loop, the dispatch and the logger call; the
// recorder replaces them. Nothing starts a recording or a playback yet, so none is reached with
// its flag set.
#include "sre/SDLRenderer.h"

namespace sre {

// Recorder: appends the event's line while recording.
void SDLRenderer::recordEvent(const SDL_Event&) {}

// Recorder: appends a frame's no-event line while recording.
void SDLRenderer::recordFrame() {}

// Recorder: writes the recording file and switches recording off.
bool SDLRenderer::stopRecordingEvents(std::string*) {
  m_recordingEvents = false;
  return true;
}

// Recorder: the next played-back group of events; ends playback when the stream is done.
std::vector<SDL_Event> SDLRenderer::getRecordedEventsForNextFrame() {
  m_playingBackEvents = false;
  return {};
}

}  // namespace sre
