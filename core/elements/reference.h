// The REFERENCE command module: the reference point and head of each layer.
#pragma once

#include "core/shell/text.h"

namespace core {

// Runs the module until RETU (handBack false) or a line whose first word is not one of its
// commands (handBack true: the line stays tokenized for the main command loop). Consecutive data
// lines X Y HEAD fill consecutive layers from the current one; the active layer stays.
void REFERENCE(LOGICAL& handBack);

}  // namespace core
