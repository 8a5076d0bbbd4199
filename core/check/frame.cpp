#include "core/check/frame.h"

#include <string>

#include "core/output/plotopen.h"
#include "core/shell/format.h"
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

bool checkReadRange(int& first, int& last) { return checkReadRangeFrom(2, first, last); }

bool checkReadRangeFrom(int n, int& first, int& last) {
  const int a = TOKENINT(n);
  const int b = tokenPresent(n + 1) ? TOKENINT(n + 1) : a;
  if (isTrue(PARSERSTATE.LILLEGAL)) return false;
  first = a;
  last = b;
  return true;
}

void checkRangeByKind(KindRange& range, std::string_view kinds, int layer,
                      int (*count)(int layer, int kind), std::string_view noun) {
  ParserState& p = PARSERSTATE;
  int kind = 0;
  KWMATCH(kinds, 2, kind);
  if (isTrue(p.LILLEGAL) || isTrue(p.LENDLINE)) return;
  int first = 0, last = 0;
  if (!checkReadRangeFrom(3, first, last)) return;
  range.kind = kind;
  range.first = first < 1 ? 1 : first;
  range.last = last;
  range.set = true;
  const int n = count(layer, kind);
  range.count = n;
  if (n < range.first)
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " SUCH" +
                   std::string(noun)});
  else if (n < range.last)
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " SUCH" +
                   std::string(noun)});
  if (n < range.last) range.last = n;
}

void checkStoreRange(KindRange& range, int kind, int first, int last, int c,
                     std::string_view suffix) {
  if (first > c) {
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(c, 6) + std::string(suffix)});
    if (c == 0) return;
    first = c;
  }
  if (last > c) {
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(c, 6) + std::string(suffix)});
    last = c;
  }
  range.kind = kind;
  range.first = first;
  range.last = last;
  range.set = true;
}

void checkFitRange(KindRange& range, int n) {
  if (n < range.first) range.first = 0;
  if (n < range.last) range.last = n;
  if (range.first == 0 || range.last == 0) range.set = false;
}

void checkLayer(int& layer, int (*layerCheck)(int)) {
  std::int32_t n = layer;
  GETINT(n, 2);
  layer = layerCheck(n);
}

void checkLayerRead(int& layer, int (*layerCheck)(int)) {
  std::int32_t n = layer;
  GETINT(n, 2);
  if (!isTrue(PARSERSTATE.LILLEGAL)) layer = layerCheck(n);
}

void checkRangeMessage(bool& requested) {
  if (requested) writeLines(3, {"+++YOU MUST SET THE RANGE FIRST+++"});
  requested = false;
}

void checkPage() { PLPAGE(); }

void checkLayoutBegin() { DRAWIN(); }

void checkLayoutEnd() {
  READALINE();
  PLENDPLOT();
}

}  // namespace core
