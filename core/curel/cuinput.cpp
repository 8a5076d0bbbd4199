#include "core/curel/cuinput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/aquifer/arcs.h"
#include "core/aquifer/strings.h"
#include "core/curel/cubc.h"
#include "core/curel/cubridge.h"
#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/curel/cusetup.h"
#include "core/curel/keywords.h"
#include "core/curel/module_state.h"
#include "core/elements/linesinks.h"
#include "core/elements/superposition.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/resolution.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::cuinput;

namespace {

using namespace keywords::cuinput;

const MenuSpec kMenu{"curel#", "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL+++",
                     "+++ILLEGAL COMMAND IN SD/CUREL+++", kTable};

constexpr int kFirstType = LEAK;  // LEAK .. MRES are the types 1 .. 10
static_assert(MRES - kFirstType + 1 == 10);

constexpr char kInputError[] = "+++ERROR IN CURVILINEAR ELEMENT INPUT FILE; INPUT IGNORED+++";

}  // namespace

namespace detail::cuinput {
CuInputDefaults g_defaults;
}  // namespace detail::cuinput

namespace {

void banner(int layer) {
  writeLines(2, {"\\\\\\  Module=SD/CUREL    Layer=" + fmtI(layer, 4) +
                     "         Level=1, Routine=INPUT        ///",
                 "<STRING>(/KEY)<LAYER>(NR)<DRAWNODE>(<ON>/<OFF>)<DOF>(DOF)<OVERSPEC>(FAC)",
                 "<LEAKY><IMPERMEABLE><CRACK><DRAIN><QDRAIN>(TOT.DISCH.)<HEAD><GIVEN>",
                 "<LDISCHARGE><RESISTANCE><MRESISTANCE><SBFAR>(R)<HELP><RESET><RETURN>"});
}

// Data-line prompts by type: the rest of the first line and the second line.
struct Prompt {
  const char* title;
  const char* values;
};
constexpr Prompt kPrompts[CUMAXTYPE] = {
    {" FOR LEAKY STRING", "(X,Y)(RESISTANCE(=WIDTH/PERMEABILITY),WIDTH,POROSITY)<RETURN>"},
    {" FOR IMPERMEABLE STRING", "(X,Y)(WIDTH)<RETURN>"},
    {" FOR CRACK STRING", "(X,Y)(TRANSMISIVITY(=WIDTH*PERMEABILITY),WIDTH,POROSITY)<RETURN>"},
    {" FOR DRAIN STRING", "(X,Y)(WIDTH)<RETURN>"},
    {" FOR DISCHARGE DRAIN STRING", "(X,Y)(WIDTH)<RETURN>"},
    {" FOR HEAD SPECIFIED STRING", "(X,Y)(HEAD,WIDTH)<RETURN>"},
    {" FOR GIVEN DISCHARGE STRING", "(X,Y)(DISCHARGE,WIDTH)<RETURN>"},
    {" FOR LEFT DISCHARGE STRING", "(X,Y)(LEFT NORMAL DISCHARGE,WIDTH)<RETURN>"},
    {" FOR RESISTANCE STRING", "(X,Y)(RESISTANCE,HEAD,WIDTH)<RETURN>"},
    {" FOR MULTI-RESISTANCE STRING", "(X,Y)(RESISTANCE1,RESISTANCE2,SEP.HEAD,HEAD,WIDTH)<RETURN>"}};

void readLine() {
  IOLINES(1, 0);
  TOKENIZE();
}

// The string being entered dropped after a failed input.
void dropString(const char* message) {
  if (message) writeLines(3, {message});
  LFCUDELSTR();
}

// Element lines up to "boundary condition". False when the string was dropped.
bool elementStage() {
  for (;;) {
    if (paramFlagsSet() && !isTrue(PARSERSTATE.LENDLINE)) {
      dropString(kInputError);
      return false;
    }
    clearParamFlags();
    writeLines(2, {"<ELEMENT>(ELEMENT NUMBER,DOF,OVERSPECIFICATION FACTOR)<BOUNDARY CONDITIONS>"});
    readLine();
    int position = 0;
    KWMATCH(kBoundaryTable, 1, position);
    if (!paramFlagsSet() && !isTrue(PARSERSTATE.LENDLINE)) return true;
    clearParamFlags();
    KWMATCH(kElementTable, 1, position);
    if (paramFlagsSet() && !isTrue(PARSERSTATE.LENDLINE)) {
      dropString(kInputError);
      return false;
    }
    std::int32_t k = 0, dof = 0;
    double factor = 1.0;
    GETINT(k, 2);
    GETINT(dof, 3);
    GETDBLE(factor, 4);
    if (paramFlagsSet() || isTrue(PARSERSTATE.LENDLINE)) continue;
    if (!isTrue(LFCUSETELEMENT(k, std::max(dof, 0), std::max(factor, 1.0)))) {
      LFCUDELSTR();
      return false;
    }
  }
}

// Data lines up to "return", then the control points.
void boundaryStage(int type) {
  const int n = CUGETNSTR();
  for (;;) {
    writeLines(2, {"ENTER BOUNDARY CONDITION # " + fmtI(CUGETNBC(n) + 1, 3) +
                       kPrompts[type - 1].title,
                   kPrompts[type - 1].values});
    clearParamFlags();
    readLine();
    char c = ' ';
    TOKENCHAR(c, 1);
    if (isTrue(LFLETTER(c))) {
      int position = 0;
      KWMATCH(kReturnTable, 1, position);
      if (isTrue(PARSERSTATE.LENDLINE)) continue;  // handled by the shell
      if (paramFlagsSet()) {
        dropString(kInputError);
      } else if (CUGETNBC(n) < 1) {
        writeLines(3, {"+++THERE MUST BE AT LEAST 1' BOUNDARY CONDITION FOR THIS STRING+++",
                       kInputError});
        LFCUDELSTR();
      } else if (type == CUTYPE_GIVEN) {
        LFCUSETGIVEN();  // removes the string itself when it fails
      } else if (!isTrue(LFCUGENERATECON())) {
        LFCUDELSTR();
      }
      return;
    }
    cdouble z;
    CuBcValues v;
    if (!isTrue(LFCUREADBC(z, v.res1, v.res2, v.width, v.porosity, v.trans, v.q, v.head,
                           v.sephead))) {
      if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) continue;  // a blank or comment line
      LFCUDELSTR();
      return;
    }
    if (!isTrue(LFCUSETBC(z, v.res1, v.res2, v.width, v.porosity, v.trans, v.q, v.head,
                          v.sephead))) {
      LFCUDELSTR();
      return;
    }
  }
}

// A polyline whose string was refused at input: its sections are read and ignored.
constexpr int kRefusedString = -2;

// The lines of a type command's section, read up to the RETURN of its data points (or a line
// that would end its input) with nothing stored.
void skipSection() {
  bool data = false;
  for (;;) {
    clearParamFlags();
    readLine();
    if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) continue;  // a blank or comment line
    char c = ' ';
    TOKENCHAR(c, 1);
    if (data && !isTrue(LFLETTER(c))) continue;
    int position = 0;
    KWMATCH(data ? kReturnTable : kSkipElementTable, 1, position);
    if (paramFlagsSet() || data) return;
    data = position == kSkipBoundary;
  }
}

// STRI key: the polyline found, or 0 after its message (kRefusedString for a key whose string
// was refused at input).
int selectPolyline() {
  TOKENFILENAME(2);
  if (missing()) return -1;
  std::size_t length = static_cast<std::size_t>(PARSERSTATE.FNAMELEN);
  if (length > KeyText::size()) {
    writeLines(3, {"+++MAXIMUM LENGTH OF KEY IS " + fmtI(static_cast<int>(KeyText::size()), 5) +
                   " CHARACTERS; ENTRY TRUNCATED+++"});
    length = KeyText::size();
  }
  const KeyText key(LINEBUF.FILENAME.view().substr(0, length));
  if (isTrue(LFSTRREFUSED(key))) {
    writeLines(3, {"+++THE STRING WITH KEY " + std::string(key.trimmed()),
                   "   WAS REFUSED AT INPUT; ITS SECTIONS ARE IGNORED+++"});
    return kRefusedString;
  }
  int g = 0;
  if (isTrue(STRFINDKEY(key, g))) return g;
  writeLines(3, {"+++STRING WITH KEY " + std::string(key.view()) + " IS NOT FOUND+++"});
  return 0;
}

// DOF and OVER: a value read cleanly becomes the default; an unreadable one leaves it alone.
void defaultDof() {
  if (tokenPresent(2)) {
    std::int32_t v = 0;
    GETINT(v, 2);
    if (paramFlagsSet()) return;
    g_defaults.dof = v;
  }
  writeLines(2, {"DEFAULT DEGREES OF FREEDOM FOR CHEBYSHEV POLYNOMIALS:" + fmtI(g_defaults.dof, 5)});
}

void defaultFactor() {
  if (tokenPresent(2)) {
    double v = 0.0;
    GETDBLE(v, 2);
    if (paramFlagsSet()) return;
    g_defaults.factor = std::max(v, 1.0);
  }
  writeLines(2, {"DEFAULT OVERSPECIFICATION FACTOR:" + fmtF(g_defaults.factor, 13, 5)});
}

void moduleParameter(float& target, float scale) {
  float v = 0.0f;
  GETREAL(v, 2);
  if (!illegal()) target = v * scale;
}

// A type command on the selected polyline (g, 0 for none).
void typeCommand(int command, int g, int layer) {
  if (g == kRefusedString) {
    skipSection();
    return;
  }
  RELOADGUISTRINGS();
  CUSETCHANGED(LTRUE);
  if (g < 1) {
    writeLines(3, {"+++A STRING MUST BE SPECIFIED PRIOR TO THIS COMMAND+++"});
    return;
  }
  double q = 0.0;
  if (command == QDRA) {
    GETDBLE(q, 2);
    refuseBeyond(q, kMaxStrength);
    if (illegal()) {
      writeLines(3, {"+++THE TOTAL DISCHARGE FOR A QDRAIN MUST BE SPECIFIED+++"});
      return;
    }
  }
  if (command == LDIS && !isTrue(LFSTROPEN(g))) {
    writeLines(3, {"+++CLOSED LEFT DISCHARGE SPECIFIED ELEMENTS ARE NOT IMPLEMENTED+++"});
    return;
  }
  CUINPUTBC(g, command - kFirstType + 1, layer, q, g_defaults.dof, g_defaults.factor);
}

LOGICAL replaced(const char* text) {
  writeLines(3, {text});
  return LFALSE;
}

}  // namespace

void CUINPUT() {
  clearParamFlags();
  int layer = GETCURLAYER();
  int polyline = 0;
  bool afterType = false;  // a type command ran: straight to the banner
  const auto written = CUSTORAGEVERSION;  // a condition stored since makes its layer used
  for (;;) {
    if (afterType) {
      clearParamFlags();
      afterType = false;
    } else {
      menuStart(kMenu);
    }
    banner(layer);
    const int command = menuRead(kTable);
    switch (command) {
      case 0: case COMM: break;
      case LAYE: layer = moduleLayerCommand(layer); break;
      case DRAW:
        onOffSwitchCommand(CUSTATE.LDRAWCP, "PLOTTING OF NODAL POINTS IN LAYOUT ENABLED",
                           "PLOTTING OF NODAL POINTS IN LAYOUT DISABLED");
        break;
      case HELP:
        LINEBUF.FILENAME.blank();
        LINEBUF.FILENAME.assign(HELP_CURVILINEAR);
        SHOWTEXTFILE(1);
        break;
      case RETU:
        if (CUSTORAGEVERSION != written) {
          SOMARKNEW();
        } else {
          soMarkNewStoringNothing();
        }
        return;
      case STRI: {
        const int g = selectPolyline();
        if (g != -1) polyline = g;
        break;
      }
      case DOF: defaultDof(); break;
      case OVER: defaultFactor(); break;
      case RESE:
        if (isTrue(LFSURE())) CURESET();
        break;
      case SBFA: moduleParameter(CUSTATE.PARAM1, 0.5f); break;
      case SBTR: moduleParameter(CUSTATE.PARAM2, 1.0f); break;
      default:
        typeCommand(command, polyline, layer);
        afterType = true;
        break;
    }
  }
}

namespace {

// A polyline with a segment shorter than its coordinates resolve (below kMinLsLength, or below
// kLsResolution of the largest coordinate of its ends): true, with a message naming it.
bool shortSegment(int g) {
  const int first = STRGETFIRSTNODE(g);
  for (int s = 1; s <= STRGETNSEGS(g); ++s) {
    cdouble a, b;
    STRGETNODE(a, first + s - 1);
    STRGETNODE(b, first + s);
    const double place = std::max({std::fabs(a.real()), std::fabs(a.imag()), std::fabs(b.real()),
                                   std::fabs(b.imag())});
    const double length = std::abs(b - a);
    if (length >= kMinLsLength && length >= kLsResolution * place) continue;
    KeyText key;
    STRGETKEY(g, key);
    const std::string heading = "+++STRING " + std::string(key.trimmed()) + ": SEGMENT" +
                                fmtI(s, 5) + " TOO SHORT FOR WHERE IT LIES; NOT STORED+++";
    if (length < kMinLsLength) {
      writeLines(3, {heading});
    } else {
      // Long enough elsewhere: where it lies is at fault, and local coordinates the remedy.
      writeLines(3, {heading, resolutionLine(a.real(), a.imag()), remedyLine(a.real(), a.imag())});
    }
    return true;
  }
  return false;
}

}  // namespace

void CUINPUTBC(int g, int t, int l, double q, int d, double f) {
  clearParamFlags();
  if (shortSegment(g)) {
    skipSection();  // refused whole: its lines are not commands
    return;
  }
  if (!isTrue(LFCUSETSTR(g, t, l, q))) return;
  if (!isTrue(LFCUGENERATEELEM(d, f))) {
    LFCUDELSTR();
    return;
  }
  if (!elementStage()) return;
  if (!isTrue(LFCUSETSTRENGTHFLAGS())) {
    LFCUDELSTR();
    return;
  }
  boundaryStage(t);
}

LOGICAL LFCUSETSTRING() { return replaced("LFCUSETSTRING HAS BEEN REPLACED BY LFCUSETSTR"); }
LOGICAL CUSENDNUMSTRING() { return replaced("CUSENDNUMSTRING HAS BEEN REPLACED BY CUSENDNUMSTR"); }
LOGICAL CUSENDSTRING() { return replaced("CUSENDSTRING HAS BEEN REPLACED BY CUSENDSTR"); }
LOGICAL LFCUSETGEOM() { return replaced("LFCUSETGEOM HAS BEEN REPLACED BY LFCUSETELEMENT"); }
LOGICAL CUSENDGEOM() { return replaced("CUSENDGEOM HAS BEEN REPLACED BY CUSENDELEMENT"); }
LOGICAL CUSETSTRENGTHFLAGS() {
  return replaced("CUSETSTRENGTHFLAGS HAS BEEN REPLACED BY LFCUSETSTRENGTHFLAGS");
}
LOGICAL LFCUSETCON() { return replaced("LFCUSETCON HAS BEEN REPLACED BY LFCUGENERATECON"); }

}  // namespace core
