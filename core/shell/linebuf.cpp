/*
 * Defines the one LINEBUF, initialized before any dynamic initializer can run.
 */
#include "core/shell/linebuf.h"

namespace core {
constinit LineBuf LINEBUF;
}
