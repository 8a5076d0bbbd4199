// Settings that belong to the model as a whole.
#pragma once

#include "core/shell/text.h"

namespace core {

struct ModelState {
  LOGICAL USA = LTRUE;  // USA switch: the comma separates tokens
};
extern ModelState MODELSTATE;

}  // namespace core
