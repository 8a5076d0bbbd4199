/*
 * Forwards to the view in the AppContext; without one, nothing happens.
 */
#include "gui/app/GuiAssert.h"

#include "gui/app/AppContext.h"
#include "gui/app/OrvikView.h"

namespace aem {

void prepareForAssert() {
  if (app().view != nullptr) app().view->PrepareForAssert();
}

}  // namespace aem
