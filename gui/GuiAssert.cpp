/*
 * Lets the view prepare for an assertion report; without a view it does nothing.
 */
#include "gui/GuiAssert.h"

#include "gui/AppContext.h"
#include "gui/OrvikView.h"

namespace aem {

void prepareForAssert() {
  if (app().view != nullptr) app().view->PrepareForAssert();
}

}  // namespace aem
