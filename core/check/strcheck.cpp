// STRING-CHECK: the number of strings, the nodes and anchor points of a range of strings, their
// segment data, and a drawing of them. The range lives in the strings' state (a strings reset
// sets it to 1..0); the range-set flag is the check's own.
#include <string>

#include "core/aquifer/strings.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"

namespace core {

using namespace detail::strcheck;

namespace {

using namespace keywords::strcheck;

const MenuSpec kMenu{"check#string#", "+++ILLEGAL OR MISSING PARAMETERS IN STRING-CHECK+++",
                     "+++ILLEGAL COMMAND IN STRING-CHECK++", kTable};

}  // namespace

namespace detail::strcheck {
bool g_set = false;  // range-set flag, kept for the whole run
}  // namespace detail::strcheck

namespace {

void banner() {
  writeLines(2, {"\\\\\\  Module=CHECK;  Level=2  Routine=STRING-CHECK   ///",
                 "<SUMMARY><RANGE>STRING1[STRING2]<NODES><LAYOUT><PAGE><HELP><RETURN>"});
}

void range() {
  int first = 0, last = 0;
  if (!checkReadRange(first, last)) return;
  g_set = true;
  if (first < 1) first = 1;
  STRSTATE.ICHECK1 = first;
  STRSTATE.ICHECK2 = last;
  const int n = STRGETNSTR();
  if (n < first) {
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 4) + " STRINGS+++"});
    g_set = false;
  }
  if (last > n) {
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 4) + " STRINGS+++"});
    g_set = false;
  }
  if (last < first) {
    writeLines(3, {"+++START ADDRESS " + fmtI(first, 4) + " MUST BE LESS OR EQUAL TO END ADDRESS " +
                   fmtI(last, 4) + "+++"});
    g_set = false;
  }
}

// Calls each(s) for every string of the stored range that exists now.
template <class Each>
void eachString(Each&& each) {
  const int first = STRSTATE.ICHECK1 < 1 ? 1 : STRSTATE.ICHECK1;
  const int last = checkClip(STRSTATE.ICHECK2, STRGETNSTR());
  for (int s = first; s <= last; ++s) each(s);
}

// NODE and MISC: the range message at once while no range is set.
template <class List>
void forRange(List&& list) {
  if (g_set)
    eachString(list);
  else
    writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
}

std::string xy16(int i, void (*get)(cdouble&, int)) {
  cdouble z;
  get(z, i);
  return fmtEPlace(z.real(), 16, 8) + fmtEPlace(z.imag(), 16, 8);
}

void nodes(int s) {
  KeyText key;
  STRGETKEY(s, key);
  writeLines(4, {"STRING NUMBER:" + fmtI(s, 4) + "  KEY:" + std::string(key.view()),
                 "                            X               Y"});
  const int first = STRGETFIRSTNODE(s);
  const int segments = STRGETNSEGS(s);
  for (int k = 1; k <= segments; ++k) {
    const int j = first + k - 1;
    writeLines(4, {(k == 1 ? "START  NODE  " + std::string(7, ' ')
                           : "NODE         " + fmtI(k, 4) + "   ") +
                   xy16(j, STRGETNODE)});
    if (!isTrue(STRGETLINEIN(j)))
      writeLines(4, {"ANCHOR POINT " + fmtI(k, 4) + "   " + xy16(j, STRGETTIP)});
  }
  writeLines(4, {"END    NODE  " + std::string(7, ' ') + xy16(first + segments, STRGETNODE)});
}

void segmentData(int s) {
  const std::string ss = fmtI(s, 4);
  const int first = STRGETFIRSTNODE(s);
  writeLines(4, {"POINTER TO FIRST ELEMENT:" + ss + fmtI(first, 4),
                 "NUMBER OF END NODES:     " + ss + fmtI(STRGETNNODES(s), 4),
                 "NUMBER OF ELEMENTS:      " + ss + fmtI(STRGETNSEGS(s), 4),
                 "OPEN ELEMENT:            " + ss + fmtL(isTrue(LFSTROPEN(s)), 4)});
  for (int k = 1; k <= STRGETNSEGS(s); ++k) {
    const int j = first + k - 1;
    const std::string sj = ss + fmtI(j, 4);
    const bool line = isTrue(STRGETLINEIN(j));
    writeLines(4, {"TIP ELEMENT:             " + sj + fmtL(line, 4),
                   "STRAIGHT ELEMENT:        " + sj + fmtL(isTrue(LFSTRSTRAIGHT(j)), 4)});
    if (line) continue;
    cdouble a;
    STRGETARCC(a, j);
    writeLines(4, {"BIG G:                   " + sj + fmtE(a.real(), 14, 6) + fmtE(a.imag(), 14, 6),
                   "DYMIMA:                  " + sj + fmtE(STRGETARCR(j), 14, 6)});
  }
}

// The flag is not consulted: the stored range, limited to the strings that exist.
void layout() {
  checkLayoutOrPage(STRGETNSTR() > 0, [] {
    PLSETPEN(1);
    eachString(STRDRAWSTRING);
  });
}

}  // namespace

void STRCHECKSUMMARY() {
  writeLines(4, {"NUMBER OF STRINGS ENTERED: " + fmtI(STRGETNSTR(), 4)});
}

void STRINGCHECK() {
  runCheck(kMenu, banner, [](int code) {
    switch (code) {
      case SUMM: STRCHECKSUMMARY(); break;
      case RANG: range(); break;
      case NODE: forRange(nodes); break;
      case LAYO: layout(); break;
      case PAGE: PLPAGE(); break;
      case HELP: checkHelp(HELP_CHECK_STRING); break;
      case MISC: forRange(segmentData); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
