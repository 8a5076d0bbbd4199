// What the curvilinear string, element and data-point sources share: the canvas pen, the model
// values and the pick list.
#pragma once

#include "gui/store/AEMObject.h"

namespace aem {

// The pen by colour code; nothing without a canvas.
void CurviSetColor(int code);
// The canvas's draw mode (its background scheme), 0 without a canvas.
int CurviDrawMode();
// The current layer (1 without model values).
int CurviCurrentLayer();
// The object taken out of the store's pick list without redrawing (it is being destroyed).
void CurviLeavePickList(AEMObject_c* object);

}  // namespace aem
