/*
 * Keeps the single application context and passes requests for event loops and frames through it.
 * A callback set in the context comes first; without one the SDL renderer is used, and with
 * neither nothing happens.
 */
#include "gui/AppContext.h"

#include "sre/SDLRenderer.h"

namespace aem {

namespace {
AppContext g_app;
}

AppContext& app() { return g_app; }

// Assigns into the same object, so references obtained from app() stay valid while its contents
// start anew.
void resetAppForTest() { g_app = AppContext{}; }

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
  // Events are handled before drawing, so the frame can show their effect.
  r->getAndProcessEvents();
  r->drawFrame();
  r->SetAppUpdated(true);
}

}  // namespace aem
