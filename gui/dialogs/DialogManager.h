// The properties dialogs of element objects: a stack of objects whose dialogs are open or waiting,
// the most recent on top. The frame render shows the top one when no message box or question is
// pending; a dialog closed by its object is popped, so the next one shows in the next frame.
#pragma once

#include <cstddef>
#include <vector>

#include "gui/store/AEMObject.h"

namespace aem {

class DialogManager {
 public:
  // Marks the object's dialog open and requested and puts it on top.
  static void SetupStandardModalDialog(AEMObject_c* object);
  // The same for an element its tool has just added: a cancelled dialog takes it away again.
  static void SetupNewElementDialog(AEMObject_c* object);
  // The object's dialog was cancelled: an element added for it is deleted once it has closed.
  static void Cancelled(AEMObject_c* object);
  static void ShowTopDialog();
  static AEMObject_c* TopDialog();
  static std::size_t DialogCount();
};

namespace detail {
// The stack, bottom first. Written by DialogManager only (an object's OpenPropertiesDialog, the
// top dialog's closing); read by DialogManager (the view's frame draws the top one).
extern std::vector<AEMObject_c*> dialogStack;
// The objects of the stack that their tool added for the dialog, and whether it was cancelled.
struct NewElementDialog {
  AEMObject_c* object;
  bool cancelled;
};
extern std::vector<NewElementDialog> newElementDialogs;
}  // namespace detail

}  // namespace aem
