// The polygon check: the polygon store's counts and limits, and polygons listed with their keys,
// nodes, node labels and interior angles.
#include <string>

#include "core/aquifer/bnstore.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::bncheck;

namespace {

using namespace keywords::bncheck;

const MenuSpec kMenu{"check#poly#", "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON-CHECK+++",
                     "+++ILLEGAL COMMAND IN POLYGON-CHECK++", kTable};

}  // namespace

namespace detail::bncheck {
// The first and last polygon number typed stay here after the command, until the next POLYGON
// overwrites them.
BnCheckState g;
}  // namespace detail::bncheck

namespace {

void banner(int layer, int level) {
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) + "  Level= " + fmtI(level, 4) +
                     " Routine=POLYGON CHECK   ///",
                 "<SUMMARY><POLYGON>(NR1)[NR2]<HELP><RETURN>"});
}

void listPolygon(int p) {
  char key[MAXBNKEY];
  int length = 0;
  BNGETKEY(MAXBNKEY, length, key, p);
  const int n = BNNSIDES(p);
  writeLines(4, {"POLYGON NUMBER: " + fmtI(p, 6) + " WITH " + fmtI(n, 6) + " NODES, KEY " +
                 std::string(key, MAXBNKEY)});
  // Nodes count from 1 in the store's calls, and each gives two lines, one for place and label and
  // one for its angle.
  for (int i = 1; i <= n; ++i) {
    cdouble z;
    BNGETNODE(z, i, p);
    LabelText label;
    BNGETNODELABEL(label, i, p);
    const double alpha = BNNODEANGLE(i, p);
    // The coordinates are narrowed to single precision before they are formatted; the angle below
    // is not.
    writeLines(4, {"NODE " + fmtI(i, 6) + " X= " + fmtE(static_cast<float>(z.real()), 13, 5) +
                   " Y= " + fmtE(static_cast<float>(z.imag()), 13, 5) + "  " +
                   std::string(label.view())});
    // BNNODEANGLE gives radians, so 1.5707963 prints as 90 degrees.
    writeLines(4, {"NODE " + fmtI(i, 6) + " ALPHA " + fmtE(alpha, 13, 5) + " IN DEGREES " +
                   fmtE(alpha * 180.0 / 3.1415927, 13, 5)});
  }
}

void polygons() {
  GETINT(g.first, 2);
  // Without a second number the range is the one polygon: POLYGON 4 lists only number 4.
  if (tokenPresent(3))
    GETINT(g.last, 3);
  else
    g.last = g.first;
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  // The store has no polygon 0 or below.
  if (g.first < 1) g.first = 1;
  const int n = BNGETNPOLY();
  const std::string count = "   " + fmtI(n, 6) + " POLYGONS+++";
  // The first test that fails decides the message and nothing is listed. With 5 polygons, 7 to 9
  // reports the start, 3 to 9 the end and 4 to 2 a negative range. An empty store always reports
  // the start, as first is at least 1 by now.
  if (g.first > n)
    writeLines(3, {"+++START NUMBER OUT OF RANGE; THERE ARE ONLY ", count});
  else if (g.last > n)
    writeLines(3, {"+++END NUMBER OUT OF RANGE, THERE ARE ONLY ", count});
  else if (g.first > g.last)
    writeLines(3, {"+++NEGATIVE RANGE; THE SECOND NUMBER MUST BE LARGER THAN THE FIRST+++"});
  else
    for (int p = g.first; p <= g.last; ++p) listPolygon(p);
}

}  // namespace

// Sides are counted by their nodes: the totals printed as sides are the store's node count and
// node limit.
void BNCHECKSUMMARY() {
  writeLines(4, {"NUMBER OF POLYGONS ENTERED             : " + fmtI(BNGETNPOLY(), 6)});
  writeLines(4, {"TOTAL NUMBER OF SIDES ENTERED          : " + fmtI(BNSTORE.NBNNODES, 6)});
  writeLines(4, {"MAXIMUM NUMBER OF POLYGONS SUPPORTED   : " + fmtI(MAXBNPOLY, 6)});
  writeLines(4, {"MAXIMUM NUMBER OF SIDES SUPPORTED      : " + fmtI(MAXBNNODES, 6)});
  writeLines(4, {"MAXIMUM NUMBER OF SIDES PER POLYGON    : " + fmtI(MAXBNSIDES, 6)});
}

// The level and the current layer, read once on entry, serve only the banner; no command here
// changes either.
void BNCHECK(int level) {
  const int layer = GETCURLAYER();
  runCheck(kMenu, [&] { banner(layer, level); }, [](int code) {
    switch (code) {
      case SUMM: BNCHECKSUMMARY(); break;
      case POLY: polygons(); break;
      case HELP: checkHelp(HELP_CHECK_POLYGON); break;
      // False ends the menu, while the other commands return true to stay in it.
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
