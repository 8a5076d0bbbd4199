#include "core/check/frame.h"

#include "core/output/plotopen.h"
#include "core/shell/files.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

void checkHelp(std::string_view page) {
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(page);
  SHOWTEXTFILE(1);
}

bool checkReadRange(int& first, int& last) {
  const int a = TOKENINT(2);
  const int b = tokenPresent(3) ? TOKENINT(3) : a;
  if (isTrue(PARSERSTATE.LILLEGAL)) return false;
  first = a;
  last = b;
  return true;
}

void checkLayer(int& layer, int (*layerCheck)(int)) {
  std::int32_t n = layer;
  GETINT(n, 2);
  layer = layerCheck(n);
}

void checkLayoutBegin() { DRAWIN(); }

void checkLayoutEnd() {
  READALINE();
  PLENDPLOT();
}

}  // namespace core
