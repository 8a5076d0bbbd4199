#include "core/shell/modelstate.h"

namespace core {
ModelState MODELSTATE;
}
