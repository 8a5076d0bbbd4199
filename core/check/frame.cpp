/*
 * Gives the check modules their common steps: reading layers and ranges from the typed command,
 * limiting ranges to the elements present, setting switches, comparing heads across a bed and
 * framing a layout plot. The readers take tokens by position and report bad input through the
 * flags in PARSERSTATE, which several of them test before changing the caller's value. Drawing
 * belongs between checkLayoutBegin and checkLayoutEnd.
 */
#include "core/check/frame.h"

#include <string>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/files.h"
#include "core/shell/keywords.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/vardens/vardens.h"

namespace core {

void checkHelp(std::string_view page) {
  LINEBUF.FILENAME.blank();
  LINEBUF.FILENAME.assign(page);
  SHOWTEXTFILE(1);
}

bool checkReadRange(int& first, int& last) { return checkReadRangeFrom(2, first, last); }

bool checkReadRangeFrom(int n, int& first, int& last) {
  const int a = TOKENINT(n);
  // A single number stands for a range of one: 5 gives 5..5. The outputs change only when both
  // numbers are legal, and their order is not tested.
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
  // Trimming comes after the messages, which need the typed end. With 12 elements, 10 20 is stored
  // as 10..12, while 15 20 becomes 15..12, an empty range.
  if (n < range.last) range.last = n;
}

void checkStoreRange(KindRange& range, int kind, int first, int last, int c,
                     std::string_view suffix) {
  // Unlike checkRangeByKind, a start beyond c is moved back: with c = 12, 15 20 is stored as
  // 12..12. With c = 0 the old range stays.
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

void checkUpperSwitch(LOGICAL& sw, std::string_view onText, std::string_view offText) {
  if (tokenPresent(2)) {
    int position = 0;
    const bool on = isTrue(LFONOFF(position, 2));
    // LFONOFF is false for OFF and for an unknown word alike; position tells them apart, so an
    // unknown word leaves the switch unchanged.
    if (on || position == keywords::onoff::OFF) sw = LF(on);
  }
  writeLines(2, {isTrue(sw) ? onText : offText});
}

void checkBedHeads(int u, const std::complex<double>& z, float& hu, float& hl, double& correction) {
  const int w = u + 1;
  const bool du = isTrue(LFVDACTIVE(u)), dw = isTrue(LFVDACTIVE(w));
  correction = 0.0;
  if (!du && !dw) {
    const cfloat zf(z);
    hu = SPHEAD(u, zf);
    hl = SPHEAD(w, zf);
    return;
  }
  const double zb = AQBASE(u, z);
  double k = 0.0, H = 0.0, base = 0.0, porosity = 0.0;
  AQPROPERTIES(w, z, k, H, base, porosity);
  const double zt = base + H;
  hu = static_cast<float>(du ? SPHEADZD(u, z, zb) : SPHEADD(u, z));
  hl = static_cast<float>(dw ? SPHEADZD(w, z, zt) : SPHEADD(w, z));
  // Bed thickness times the mean of the two density values: zb = 10, zt = 8 and values 0.02 and
  // 0.03 give 0.05.
  correction = 0.5 * (zb - zt) *
               (VDDENSREL(u, z.real(), z.imag(), zb) + VDDENSREL(w, z.real(), z.imag(), zt));
}

void checkPage() { PLPAGE(); }

void checkLayoutBegin() { DRAWIN(); }

void checkLayoutEnd() {
  READALINE();
  PLENDPLOT();
}

}  // namespace core
