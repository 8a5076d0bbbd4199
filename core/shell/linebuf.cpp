#include "core/shell/linebuf.h"

namespace core {
LineBuf LINEBUF;
}
