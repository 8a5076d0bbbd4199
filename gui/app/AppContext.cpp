#include "gui/app/AppContext.h"

#include <algorithm>
#include <chrono>

#include "sre/SDLRenderer.h"

namespace aem {

namespace {
// Written by the view's set-up, frame and input and by the boxes; read by every part of the GUI.
AppContext g_app;

double now() {
  if (g_app.clock) return g_app.clock();
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

AppContext& app() { return g_app; }

namespace detail {
YieldPacing yieldPacing;
}  // namespace detail

void startEventSubLoop() {
  if (g_app.startEventSubLoop)
    g_app.startEventSubLoop();
  else if (sre::SDLRenderer::instance != nullptr)
    sre::SDLRenderer::instance->startEventSubLoop();
}

void stopEventSubLoop() {
  if (g_app.stopEventSubLoop)
    g_app.stopEventSubLoop();
  else if (sre::SDLRenderer::instance != nullptr)
    sre::SDLRenderer::instance->stopEventSubLoop();
}

void drawFrame() {
  if (g_app.drawFrame)
    g_app.drawFrame();
  else if (sre::SDLRenderer::instance != nullptr)
    sre::SDLRenderer::instance->drawFrame();
}

void yieldFrame() {
  if (g_app.yieldFrame) {
    g_app.yieldFrame();
    return;
  }
  sre::SDLRenderer* r = sre::SDLRenderer::instance;
  if (r == nullptr) return;
  ++detail::yieldPacing.counts.points;
  r->getAndProcessEvents();
  r->SetAppUpdated(true);
  const double start = now();
  if (start - detail::yieldPacing.lastFrameEnd < progressFrameGap(detail::yieldPacing.frameCost))
    return;
  r->drawFrame();
  const double end = now();
  detail::yieldPacing.frameCost = end - start;
  detail::yieldPacing.lastFrameEnd = end;
  ++detail::yieldPacing.counts.frames;
}

double progressFrameGap(double frameCost) {
  return std::max(kProgressFrameGapShare * frameCost, kMinProgressFrameGap);
}

YieldCounts yieldCounts() { return detail::yieldPacing.counts; }

double frameClock() { return now(); }

// Such a frame's time leaves out the driver's work after it (the buffer swap): it only raises
// the cost that the last progress frame measured whole.
void noteFrameDrawn(double start, double end) {
  detail::yieldPacing.frameCost = std::max(detail::yieldPacing.frameCost, end - start);
  detail::yieldPacing.lastFrameEnd = end;
}

void requestFrames() {
  if (g_app.requestFrames) {
    g_app.requestFrames();
    return;
  }
  if (sre::SDLRenderer::instance != nullptr) sre::SDLRenderer::instance->SetAppUpdated(true);
}

}  // namespace aem
