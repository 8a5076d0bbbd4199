// SUPERBLOCK-CHECK: the box window and counts, the centres of a range of boxes and the box that
// holds a point. It sends no menu path and writes its banner on the OUTPUT channel.
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/superblock.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::sbcheck;

namespace {

using namespace keywords::sbcheck;

const MenuSpec kMenu{"", "+++ILLEGAL OR MISSING PARAMETERS IN SUPERBLOCK-CHECK+++",
                     "+++ILLEGAL COMMAND IN SUPERBLOCK-CHECK++",
                     kTable, false};

}  // namespace

namespace detail::sbcheck {
// Defined in a named namespace rather than the unnamed one, because the test hooks assign to it
// from another source file; the using-directive near the top lets the functions here write plain
// g.
SbCheckState g;
}  // namespace detail::sbcheck

namespace {

std::string e13(double v) { return fmtE(v, 13, 5); }

// The flag comes by reference from SUPERBLOCKCHECK: centres raises it, and it is dealt with here,
// before the banner lines of the next pass.
void banner(int layer, bool& rangeMessage) {
  checkRangeMessage(rangeMessage);
  writeLines(4, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     " Level=2 Routine=SUPERBLOCK-CHECK       ///",
                 "<SUMMARY><RANGE>(START BOX NR)[END BOX NR]<CENTERS><BOX>(X,Y)<LAYER>(N)",
                 "<AQUIFER><RETURN>"});
}

// A failed read leaves the earlier range and its set flag untouched. Otherwise the range is stored
// even when it draws a message. With 10 boxes, 4 to 15 is cut to 4 to 10, while 12 to 15 becomes
// 12 to 10, which is empty, so CENT then prints nothing.
void range() {
  int first = 0, last = 0;
  if (!checkReadRange(first, last)) return;
  g.first = first < 1 ? 1 : first;
  g.last = last;
  g.set = true;
  const int n = SBGETNBOX1();
  // At most one message appears: a start beyond the count hides the complaint about the end.
  if (g.first > n)
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " BLOCKS"});
  else if (g.last > n)
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " BLOCKS"});
  // This stands outside the message branches so that the end is also cut when only the start was
  // reported.
  if (g.last > n) g.last = n;
}

void centres(bool& rangeMessage) {
  if (!g.set) {
    rangeMessage = true;
    return;
  }
  // The grid may have shrunk since RANG.
  const int last = checkClip(g.last, SBGETNBOX1());
  // The lower bound needs no test here, since range never stores a start below 1.
  for (int k = g.first; k <= last; ++k)
    writeLines(4, {"BOX NUMBER: " + fmtI(k, 4) +
                   " CENTER COORDINATES: " + fmtEPlace(SBCOM.SBCENTRE[k].real(), 13, 5) +
                   fmtEPlace(SBCOM.SBCENTRE[k].imag(), 13, 5)});
}

// The point is kept in g between commands, so its earlier coordinates are what the reader is
// handed as starting values.
void box() {
  GETREAL2KEEP(g.point, 2);
  const int b = SBBOXOF({g.point[0], g.point[1]});
  writeLines(4, {"X= " + e13(g.point[0]) + " Y= " + e13(g.point[1]) + " BOX NUMBER= " +
                 fmtI(b, 6)});
}

}  // namespace

// The box total is NBOX + 1 because the infinity box is counted on top of NBOX: an NBOX of 12 is
// printed as 13.
void SBCHECKSUMMARY() {
  const SbCom& s = SBCOM;
  writeLines(4, {"BOX COORDINATES; LOWER LEFT CORNER : ", "X= " + e13(s.SBX1) + " Y= " + e13(s.SBY1),
                 "UPPER RIGHT CORNER :", "X= " + e13(s.SBX2) + " Y= " + e13(s.SBY2),
                 "NUMBER OF BOXES IN X-DIRECTION                = " + fmtI(s.NXBOX, 8),
                 "NUMBER OF BOXES IN Y-DIRECTION                = " + fmtI(s.NYBOX, 8),
                 "TOTAL NUMBER OF BOXES (INCLUDING INFINITY BOX)= " + fmtI(s.NBOX + 1, 8),
                 "BOX WIDTH                                     = " + e13(s.SBSIDE)});
  writeLines(4, {"TOLERANCE                                     = " + e13(s.SBTOL)});
}

// The layer and the message flag last for one visit and are shared by both lambdas through
// reference capture, whereas the box range and point in g outlive it. The layer chosen with LAYE
// shows up only in the banner; no command here passes it on.
void SUPERBLOCKCHECK() {
  int layer = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: SBCHECKSUMMARY(); break;
      case RANG: range(); break;
      case CENT: centres(rangeMessage); break;
      case BOX: box(); break;
      case AQUI: break;
      case LAYE: {
        std::int32_t n = layer;  // an unreadable number leaves the layer alone
        GETINT(n, 2);
        if (!isTrue(PARSERSTATE.LILLEGAL)) layer = AQCHKLAYER(n);
        break;
      }
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
