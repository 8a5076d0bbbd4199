// The aquifer check: layer-wide properties, the data points of a property polygon and the
// relation of two keyed polygons. Its messages are in lower case.
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

using namespace keywords::aqcheck;

const MenuSpec kMenu{"check#aqui#", "+++illegal or missing parameters in aquifer-check+++",
                     "+++illegal command in aquifer-check++", kTable};

std::string e13(double v) { return fmtE(v, 13, 5); }
std::string d13(double v) { return fmtE(v, 13, 5, 'D'); }

void banner(int layer) {
  writeLines(2, {"\\\\\\  MODULE=CHECK; LAYER=" + fmtI(layer, 4) +
                     "   LEVEL=2    ROUTINE=AQUIFER CHECK     ///",
                 "<SUMMARY><LAYER>(NR)<POLYGON>(KEY)<GLOBAL><AVTHICK><RETURN>"});
}

void global(int layer) {
  const AqData& a = AQDATA;
  writeLines(4, {"GLOBAL PROPERTIES FOR LAYER " + fmtI(layer, 4),
                 "  HYDR.COND    THICKNESS   BASE ELEVATION  POROSITY",
                 e13(a.KLAYER[layer]) + e13(a.HLAYER[layer]) + e13(a.BLAYER[layer]) +
                     e13(a.PORLAYER[layer])});
}

// Token n as a polygon key: the polygon number, 0 for the infinite aquifer. A word that is
// neither writes the NOT FOUND message, raises LMISSING and answers -1; with inf false the
// infinite aquifer counts as not found too.
int findKey(int n, bool inf) {
  // Preset to not found, so a word for which BNFINDKEY sets no number ends in the message below.
  int p = -1;
  BNFINDKEY(n, p);
  if (p > 0 || (p == 0 && inf)) {
    // A key that was found must not leave the command marked as illegal.
    PARSERSTATE.LILLEGAL = LFALSE;
    return p;
  }
  std::string key(tokenText(n));
  // Pads a short word with blanks and cuts a long one, so the message has the width of a stored
  // key.
  key.resize(MAXBNKEY, ' ');
  writeLines(3, {"+++POLYGON WITH KEY " + key + " NOT FOUND+++"});
  PARSERSTATE.LMISSING = LTRUE;
  return -1;
}

void polygon(int layer) {
  const int p = findKey(2, true);
  if (p < 0) return;
  // p numbers the polygon in the boundary store, c in the aquifer's own list. The infinite
  // aquifer, or a polygon the aquifer does not know, gives 0 and shows the layer's global values
  // instead.
  const int c = p == 0 ? 0 : AQFINDPOLY(p);
  if (c == 0) {
    global(layer);
    return;
  }
  const AqData& a = AQDATA;
  char key[MAXBNKEY];
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, a.AQPOLYBN[c]);
  static constexpr std::string_view kText[AQNKINDS + 1] = {"", " HYDR. COND. ", " THICKNESS   ",
                                                           " BASE ELEV.  ", " POROSITY    "};
  for (int i = 1; i <= a.AQPOLYNDATA[c]; ++i) {
    const int d = a.AQPOLYDATA[c][i];
    const int kind = a.AQDATAKIND[d];
    // Guards the two arrays indexed by kind below.
    if (kind < 1 || kind > AQNKINDS) continue;
    // A value is written as a block of four lines of which one is filled: a thickness, kind 2,
    // stands in the second line and the other three are empty.
    std::string lines[AQNKINDS];
    lines[kind - 1] = "POLY NR " + fmtI(c, 4) + std::string(kText[kind]) +
                      d13(a.AQDATAVALUE[d]) + std::string(key, MAXBNKEY);
    writeLines(4, {lines[0], lines[1], lines[2], lines[3]});
  }
}

void relation() {
  // Neither key may be the infinite aquifer. If the first is not found the second is not looked
  // up, so one message appears.
  const int a = findKey(2, false);
  if (a < 0) return;
  const int b = findKey(3, false);
  if (b < 0) return;
  LOGICAL crossed = LFALSE;
  // Tests whether the polygon of token 2 lies in that of token 3, not the reverse; crossed is an
  // output and counts if inside is false.
  const bool inside = isTrue(LFBNPOLYINPOLY(a, b, crossed));
  if (inside)
    writeLines(4, {"polygon " + fmtI(a, 6) + " inside polygon " + fmtI(b, 6)});
  else if (isTrue(crossed))
    writeLines(4, {"polygon " + fmtI(a, 6) + " intersects with polygon " + fmtI(b, 6)});
  else
    writeLines(4, {"polygons " + fmtI(a, 6) + " and " + fmtI(b, 6) + " have no common points"});
}

}  // namespace

void AQCHECKSUMMARY() {
  const AqData& a = AQDATA;
  writeLines(4, {"AQUIFER SUMMARY:", "GLOBAL PROPERTIES:",
                 "LAYER BASE ELEV.   THICKNESS    HYDR. COND.  POROSITY"});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer)
    writeLines(4, {fmtI(layer, 4) + d13(a.BLAYER[layer]) + d13(a.HLAYER[layer]) +
                   d13(a.KLAYER[layer]) + d13(a.PORLAYER[layer])});
  // The indices of NAQDATAKIND follow the kind order of kText in polygon: conductivity, thickness,
  // base, porosity.
  writeLines(4, {"TOTAL NUMBER OF POLYGONS: " + fmtI(a.NAQPOLY, 6),
                 "NR OF DOMAINS WITH HYDRAULIC CONDUCTIVITY DEFINED: " + fmtI(a.NAQDATAKIND[1], 6),
                 "NR OF DOMAINS WITH THICKNESS DEFINED:              " + fmtI(a.NAQDATAKIND[2], 6),
                 "NR OF DOMAINS WITH BASE ELEVATION DEFINED:         " + fmtI(a.NAQDATAKIND[3], 6),
                 "NR OF DOMAINS WITH POROSITY DEFINED:               " + fmtI(a.NAQDATAKIND[4], 6)});
}

void AQUIFERCHECK() {
  // Starts on the highest layer number. Both lambdas hold layer by reference, so a change by LAYE
  // shows in the next banner and in later commands.
  int layer = AQGETNLAYERS();
  runCheck(kMenu, [&] { banner(layer); }, [&](int code) {
    switch (code) {
      case SUMM: AQCHECKSUMMARY(); break;
      case POLY: polygon(layer); break;
      case LAYE: checkLayer(layer, AQCHKLAYER); break;
      case GLOB: global(layer); break;
      case TEST: relation(); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
