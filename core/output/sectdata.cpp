/*
 * Defines the shared cross-section table with its constant start values.
 */
#include "core/output/sectdata.h"
#include "core/output/module_state.h"

namespace core {

constinit SectData SECTDATA = detail::sectdata::initial();

}  // namespace core
