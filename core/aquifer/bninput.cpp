#include "core/aquifer/bninput.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/aquifer/keywords.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/resolution.h"
#include "core/shell/switch.h"
#include "core/shell/tokens.h"

namespace core {

namespace {

using namespace keywords::bninput;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON+++";
constexpr std::string_view kIllegal = "+++ILLEGAL COMMAND IN POLYGON+++";
const MenuSpec kMenu{"poly#", kMissing, kIllegal, kTable};
constexpr std::string_view kNodePrompt = "(X,Y)[[LABEL]]<COMMAND>";

void banner(int level) {
  const std::string l1 = "\\\\\\  Module=POLYGON           Level=" + fmtI(level, 4) +
                         "          Routine:INPUT             ///";
  writeLines(2, {l1, "<INPUT>(KEY)<SELECT>[+/-NR]<DRAW>(<ON>/<OFF>)<AREA>(POLYG.NR.)",
                 "<XYAVERAGE>(POLYG.NR)<HELP><COMMAND><RETURN><TNODE>(R)<TSIDE>(R)<TOL>(R)"});
}

// State of one call of the module.
struct Session {
  int& status;
  int& selection;
  int maxNodes;
  bool newest = false;  // a polygon stored in this call becomes the selection at RETURN
};

// Reads and tokenizes the next line that is neither empty nor a comment, each after the prompt;
// true when its first word begins with a letter (a command ends the data lines).
bool nextLineIsCommand(std::string_view prompt) {
  for (;;) {
    writeLines(2, {prompt});
    IOLINES(1, 0);
    TOKENIZE();
    if (!tokenPresent(1)) continue;
    char c = ' ';
    TOKENCHAR(c, 1);
    return isTrue(LFLETTER(c));
  }
}

// The key in FILENAME passes the key rules; writes the refusal otherwise.
bool keyAccepted() {
  const int length = PARSERSTATE.FNAMELEN;
  const FileNameText& name = LINEBUF.FILENAME;
  if (!bnKeyFormAccepted()) return false;
  if (length == 4 && CHUPPER(name[0]) == 'A' && CHUPPER(name[1]) == 'R' &&
      CHUPPER(name[2]) == 'E' && CHUPPER(name[3]) == 'L') {
    writeLines(3, {"+++THE POLYGON KEY \"AREL\" IS RESERVED FOR AREA-SINKS, PLEASE RE-ENTER+++"});
    return false;
  }
  int p = 0;
  bnFindStoredKey(2, p);
  if (p > 0) {
    writeLines(3, {"+++THE KEY " + std::string(name.view().substr(0, MAXBNKEY)) +
                       " IS A DUPLICATE; ",
                   "IT MATCHES WITH POLYGON NR " + fmtI(p, 8) + "+++"});
    return false;
  }
  PARSERSTATE.LILLEGAL = LFALSE;  // not a key: as it should be
  PARSERSTATE.LMISSING = LFALSE;
  if (BNSTORE.NBNPOLY >= MAXBNPOLY) {
    bnReportPolygonLimit();
    return false;
  }
  if (BNSTORE.NBNNODES >= MAXBNNODES) {
    bnReportNodeLimit();
    return false;
  }
  return true;
}

// Drops the polygon being entered. withNodes: its nodes leave the node store as well.
void dropPolygon(int firstNode, bool withNodes) {
  BnStore& b = BNSTORE;
  --b.NBNPOLY;
  if (!withNodes) return;
  for (int k = firstNode + 1; k <= b.NBNNODES; ++k) b.CBNLABEL[k].blank();
  b.NBNNODES = firstNode;
}

// The node lines of a polygon read from a command file up to the line that ends them, with
// nothing stored. True (that line waits to be matched as a command) in a command file, where
// the key, when there is one, is noted as refused; false at the console, where nothing is read
// and the user enters the polygon again.
bool refusePolygon(std::string_view key) {
  if (commandFileSerial() == 0) return false;
  reportFlags(kMissing, kIllegal);  // as the menu would before its next line
  bnSkipDataLines(kNodePrompt);
  if (!key.empty()) bnNoteRefused(key);
  return true;
}

// INPUT key. True when the line that ended the node list waits to be matched as a command.
// The resolution notice for a side too short for where the polygon lies.
void noticeSides(int p) {
  const BnStore& b = BNSTORE;
  noticeShortSide(kResPolygonSide, "POLYGON", &b.ZBNWORK[1], b.NBNSIDES[p]);
}

bool inputPolygon(Session& s) {
  TOKENFILENAME(2);
  if (missing()) return refusePolygon({});
  const std::string key(LINEBUF.FILENAME.view().substr(
      0, static_cast<std::size_t>(std::min(PARSERSTATE.FNAMELEN, MAXBNKEY))));
  if (!keyAccepted()) return refusePolygon(key);

  BnStore& b = BNSTORE;
  const int p = ++b.NBNPOLY;
  const int firstNode = b.NBNNODES;
  b.NBNSIDES[p] = 0;
  const int limit = s.maxNodes > 0 && s.maxNodes < MAXBNSIDES ? s.maxNodes : MAXBNSIDES;
  for (;;) {
    reportFlags(kMissing, kIllegal);
    if (nextLineIsCommand(kNodePrompt)) break;
    double xy[2];
    GETDBLE2(xy, 1);
    if (paramFlagsSet()) continue;
    const cdouble z{xy[0], xy[1]};
    const int count = b.NBNSIDES[p];
    if (count >= limit) {
      bnReportSidesLimit(limit);
      dropPolygon(firstNode, false);
      return refusePolygon(key);
    }
    if ((count >= 1 && z == b.ZBNWORK[count]) || (count > 1 && z == b.ZBNWORK[count - 1])) {
      const int same = z == b.ZBNWORK[count] ? count : count - 1;
      writeLines(3, {"+++LAST NODE ENTERED, AT " + fmtE(xy[0], 13, 5, 'D') +
                         fmtE(xy[1], 13, 5, 'D') + " COINCIDES ",
                     "   WITH NODE NUMBER " + fmtI(same, 6) + "; PLEASE RE-ENTER+++"});
      continue;
    }
    if (b.NBNNODES >= MAXBNNODES) {  // the store is full: nothing of this polygon stays
      bnReportNodeLimit();
      dropPolygon(firstNode, true);
      return refusePolygon(key);
    }
    const int n = count + 1;
    const int k = ++b.NBNNODES;
    b.NBNSIDES[p] = n;
    b.ZBNNODE[k] = z;
    b.ZBNWORK[n] = z;
    b.IBNNODE[p][n] = k;
    LOGICAL found = LFALSE;
    PackedLabel packed{};
    GETLABEL(found, b.CBNLABEL[k], packed);
  }

  // A last node on the first closes the polygon as the first one does: it is not a node.
  if (b.NBNSIDES[p] > 1 && b.ZBNWORK[b.NBNSIDES[p]] == b.ZBNWORK[1]) {
    b.CBNLABEL[b.NBNNODES].blank();
    --b.NBNNODES;
    --b.NBNSIDES[p];
  }
  cdouble crossing;
  if (b.NBNSIDES[p] < 3) {
    bnReportTooFewNodes();
    dropPolygon(firstNode, false);
    bnNoteRefused(key);
    s.status = -1;
    s.newest = false;
  } else if (isTrue(BNCROSSESITSELF(&b.ZBNWORK[1], b.NBNSIDES[p], crossing))) {
    writeLines(3, {BNCROSSESITSELFTEXT(key, crossing)});
    dropPolygon(firstNode, true);
    bnNoteRefused(key);
    s.status = -1;
    s.newest = false;
  } else {
    s.status = 0;
    noticeSides(p);
    BNCOMPLETE(p);
    bnAppendKey(key);
    bnForgetRefused(key);
    BNSETCHANGED(LTRUE);
    s.newest = true;
  }
  return true;
}

void select(Session& s) {
  const int total = BNSTORE.NBNPOLY;
  int n = total;
  if (tokenPresent(2)) {
    std::int32_t value = 0;
    GETINT(value, 2);
    if (paramFlagsSet()) return;
    n = value;
  }
  if (total == 0) {
    writeLines(3, {"+++THERE IS NO POLYGON TO CHOOSE FROM; YOU NEED TO ENTER ONE 'FIRST+++"});
    return;
  }
  int chosen = n;
  if (n > total) {
    writeLines(3, {"+++YOU HAVE SELECTED A POLYGON THAT DOES NOT EXIST; THE NUMBER OF POLYGONS",
                   "SELECTED SO FAR IS " + fmtI(total, 6) +
                       "; YOUR SELECTION IS SET TO THISNUMBER+++"});
    chosen = total;
  } else if (n == 0) {
    chosen = total;
  } else if (n < 0 && n > -total) {
    chosen = total + n;
  } else if (n <= -total) {
    writeLines(3, {"+++YOU ARE ENTERING A BOUNDARY THAT DOES NOT EXIST; THERE ARE " +
                       fmtI(total, 4),
                   " BOUNDARIES IN TOTAL. YOUR ENTRY IS SET TO 1+++"});
    chosen = 1;
  }
  s.selection = chosen;
  BNSTORE.IBNSELECT = chosen;
  s.status = 0;
  s.newest = false;
}

// AREA and XYAVERAGE: the polygon number of token 2, 0 when out of range (with the message).
int polygonNumber() {
  const int n = TOKENINT(2);
  if (n >= 1 && n <= BNSTORE.NBNPOLY) return n;
  writeLines(4, {"+++POLYGON NUMBER OUT OF RANGE; THERE ARE ONLY " + fmtI(BNSTORE.NBNPOLY, 4) +
                 " POLYGONS+++"});
  return 0;
}

std::string fmtR4(double v) { return fmtE(static_cast<double>(static_cast<float>(v)), 13, 5); }

void area() {
  const int n = polygonNumber();
  if (n == 0) return;
  writeLines(4, {" POLYGON NUMBER " + fmtI(n, 4) + " AREA= " + fmtR4(BNAREA(n))});
}

void xyAverage() {
  const int n = polygonNumber();
  if (n == 0) return;
  cdouble mean;
  BNXYMEAN(mean, n);
  const bool inside = isTrue(LFBNINPOLY(mean, n, BNSTATE.BNTOL));
  writeLines(4, {std::string(inside ? "POINT INSIDE POLYGON NR " : "POINT OUTSIDE POLYGON NR ") +
                 fmtI(n, 4) + " X Y AVERAGE " + fmtR4(mean.real()) + fmtR4(mean.imag())});
}

// TNODE, TSIDE and TOL: a new value, or the present one written.
void tolerance(double& value, std::string_view title) {
  if (!tokenPresent(2)) {
    writeLines(4, {std::string(title) + fmtE(value, 13, 5, 'D')});
    return;
  }
  double v = value;
  GETDBLE(v, 2);
  if (!paramFlagsSet()) value = v;
}

}  // namespace

bool bnKeyFormAccepted() {
  if (PARSERSTATE.FNAMELEN > MAXBNKEY) {
    writeLines(3, {"+++MAXIMUM LENGTH OF KEY IS " + fmtI(MAXBNKEY, 5) +
                   " CHARACTERS; ENTRY TRUNCATED+++"});
    return false;
  }
  if (isTrue(LFNUMBERCHAR(LINEBUF.FILENAME[0]))) {
    writeLines(3, {"+++THE FIRST CHARACTER OF A KEY MUST NOT BE A NUMBER, PLEASE RE-ENTER+++"});
    return false;
  }
  return true;
}

void bnSkipDataLines(std::string_view prompt) {
  while (!nextLineIsCommand(prompt)) {
  }
}

bool bnReportRefusedKey(int k) {
  if (!bnKeyRefused(k)) return false;
  TOKENFILENAME(k);
  writeLines(3, {"+++THE POLYGON WITH KEY " + std::string(LINEBUF.FILENAME.trimmed()),
                 "   WAS REFUSED AT INPUT; ITS SECTIONS ARE IGNORED+++"});
  return true;
}

void BNINPUT(int level, int /*spare*/, int& status, int& selection, int maxNodes) {
  Session s{status, selection, maxNodes};
  status = -1;
  bool waiting = false;  // the line that ended a node list is the next command
  for (;;) {
    int position = 0;
    if (waiting) {
      waiting = false;
      PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
      KWMATCH(kTable, 1, position);
      if (paramFlagsSet() || isTrue(PARSERSTATE.LENDLINE)) position = 0;
    } else {
      menuStart(kMenu);
      banner(level);
      position = menuRead(kTable);
    }
    BnState& st = BNSTATE;
    switch (position) {
      case INPU: waiting = inputPolygon(s); break;
      case SELE: select(s); break;
      case HELP:
        LINEBUF.FILENAME = HELP_POLYGON;
        SHOWTEXTFILE(1);
        break;
      case DRAW: {
        int onoff = 0;
        const LOGICAL on = LFONOFF(onoff, 2);
        if (!paramFlagsSet()) st.LBNDRAW = on;
        break;
      }
      case AREA: area(); break;
      case XYAV: xyAverage(); break;
      case RETU:
        if (s.newest) selection = BNSTORE.NBNPOLY;
        BNSTORE.IBNSELECT = selection;
        BNBOXES();
        return;
      case RESE:
        if (isTrue(LFSURE())) BNRESET();
        break;
      case TNOD: tolerance(st.RBNTOLNODE[0], "TOLERANCES FOR NODES AS FRAC OF L OF SIDE:"); break;
      case TSID: tolerance(st.RBNTOLSIDE[0], "TOLERANCES FOR SIDES AS FRAC OF L OF SIDE:"); break;
      case TOL: tolerance(st.BNTOL, "TOLERANCES AS FRAC OF L OF SIDE:"); break;
      default: break;  // COMMENT, or a line already reported
    }
  }
}

}  // namespace core
