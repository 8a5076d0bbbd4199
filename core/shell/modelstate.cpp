/*
 * Keeps the active layer, the leakage boundary, the model time and the title, and runs actions
 * that span the element families, such as reset, layout drawing and the check before a solve.
 * Layer changes meet in changeLayer, which may enlarge the model. A module's own layer command
 * also records in g_newLayers what it added; the error and use notes mark that record, and
 * settleNewLayers, called by MAIN after a command has run, takes empty layers back or lets them
 * stand. MODELSTATE is shared: the main loop also writes some of its fields directly.
 */
#include "core/arel/atinput.h"
#include "core/shell/modelstate.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/arel/aquitard.h"
#include "core/arel/arel.h"
#include "core/aquifer/aqlayout.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/families.h"
#include "core/aquifer/strings.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/superblock.h"
#include "core/elements/wells.h"
#include "core/elements/wlinfluence.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/output/map.h"
#include "core/output/pens.h"
#include "core/output/plotwin.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/drinfluence.h"
#include "core/arel/arlayout.h"
#include "core/curel/cuservices.h"
#include "core/varel/mllayout.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/vardens/vardens.h"
#include "core/warel/warel.h"
#include "core/warel/wmdata.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlreset.h"

namespace core {

// Constant-initialised, so start-up code elsewhere finds the defaults already in place.
constinit ModelState MODELSTATE;

namespace {

// The new-layer question and its answers; ask false takes the yes branch silently.
void changeLayer(int n, bool ask, bool refresh) {
  ModelState& m = MODELSTATE;
  if (n == m.ILAYER || n < 1) return;  // layers are numbered from 1
  if (n > AQGETNLAYERS()) {
    bool yes = true;
    if (ask) {
      writeLines(2, {"YOU ARE ATTEMPTING TO ADD A NEW LAYER (NUMBER " + fmtI(n, 2) +
                     ") TO THE MODEL..."});
      yes = isTrue(LFSURE());
    }
    if (yes) {
      if (ask)
        writeLines(2, {"LAYER CHANGED TO " + fmtI(n, 2) +
                           "; PLEASE SPECIFY PROPERTIES FOR THIS NEW LAYER IN THE ",
                       "AQUIFER AND REFERENCE MODULES"});
      // The number AQCHKLAYER returns, not the one asked for, becomes the active layer. AQPREPARE
      // comes after it because the count of layers may have changed.
      n = AQCHKLAYER(n);
      AQPREPARE(0, 0);
    } else {
      writeLines(2, {"LAYER CHANGE CANCELLED, ACTIVE AQUIFER RESTORED TO LAYER " +
                     fmtI(m.ILAYER, 2)});
      // Makes the comparison below fail, so a refused layer causes neither a change nor a redraw.
      n = m.ILAYER;
    }
  }
  if (n != m.ILAYER) {
    m.ILAYER = n;
    if (refresh) REFRESHGUIVIEW();
  }
}

void setBoundary(bool upper, bool refresh) {
  ModelState& m = MODELSTATE;
  // Setting the same side twice only reports it and skips the redraw.
  if (isTrue(m.LUPPER) == upper) {
    writeLines(2, {upper ? "UPPER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION"
                         : "LOWER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION"});
    return;
  }
  m.LUPPER = LF(upper);
  writeLines(2, {upper ? "UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"
                       : "LOWER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"});
  if (refresh) REFRESHGUIVIEW();
}

bool layerReady(int i) { return isTrue(LfRfSet(i)) && isTrue(LFAQLAYERSET(i)); }

}  // namespace

int GETLAYER() { return MODELSTATE.ILAYER; }
void SETLAYER(int n) { changeLayer(n, true, true); }
void PUTILAYER(int n, LOGICAL ask, LOGICAL refresh) {
  changeLayer(n, isTrue(ask), isTrue(refresh));
}

LOGICAL LFUPPERBOUNDARY() { return MODELSTATE.LUPPER; }
void SETLEAKBOUNDARY(LOGICAL upper) {
  // The caller's on/off word may have been refused; its value is then not used and the boundary
  // stays.
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  setBoundary(isTrue(upper), true);
}
void PUTBOUNDARY(LOGICAL upper, LOGICAL refresh) {
  if (isTrue(PARSERSTATE.LILLEGAL)) return;
  setBoundary(isTrue(upper), isTrue(refresh));
}

namespace {

// The layers added by a module's LAYE in the command now running (before 0: none).
struct NewLayers {
  int before = 0;  // layers in use before the first of them
  int active = 1;  // the active layer then
  bool refused = false, used = false;
};
constinit NewLayers g_newLayers;

}  // namespace

int moduleLayerCommand(int layer) {
  std::int32_t n = layer;
  GETINT(n, 2);
  if (isTrue(PARSERSTATE.LILLEGAL)) return layer;
  const int before = AQGETNLAYERS();
  const int active = MODELSTATE.ILAYER;
  // The old count and active layer must be read before this call, which may add layers. Once the
  // count covers the layer, SETLAYER takes it without the new-layer question.
  const int checked = AQCHKLAYER(n);
  // Only the first addition of a command is recorded: going from 2 layers to 3 and then to 4 keeps
  // before at 2, so both new layers can be taken back together.
  if (AQGETNLAYERS() > before && g_newLayers.before == 0) g_newLayers = {before, active};
  SETLAYER(checked);
  return GETLAYER();
}

void noteLayerError() {
  // An error counts only while one of the added layers is active; one made in an older layer says
  // nothing about them.
  if (g_newLayers.before > 0 && MODELSTATE.ILAYER > g_newLayers.before) g_newLayers.refused = true;
}

void noteLayerUse() {
  // One use outweighs any number of refusals when the command is settled.
  if (g_newLayers.before > 0) g_newLayers.used = true;
}

void settleNewLayers() {
  const NewLayers n = g_newLayers;
  // Cleared before any return, so that no record reaches the next command.
  g_newLayers = NewLayers{};
  if (n.before == 0 || !n.refused || n.used) return;
  const int last = AQGETNLAYERS();
  // If one added layer has a reference point or properties, all of them stay, since lowering the
  // count would drop that one too.
  for (int i = n.before + 1; i <= last; ++i)
    if (isTrue(LfRfSet(i)) || isTrue(LFAQLAYERSET(i))) return;
  AQDATA.NLAYERS = n.before;
  const std::string layers = last == n.before + 1
                                 ? "LAYER " + fmtI(last, 2)
                                 : "LAYERS " + fmtI(n.before + 1, 2) + " TO " + fmtI(last, 2);
  writeLines(2, {"NOTHING WAS ENTERED IN " + layers + ": NOT ADDED TO THE MODEL"});
  if (MODELSTATE.ILAYER > n.before) {
    // The layer active before may itself lie above the old count; the smaller number keeps the
    // active layer within the model.
    MODELSTATE.ILAYER = std::min(n.active, n.before);
    writeLines(2, {"ACTIVE AQUIFER RESTORED TO LAYER " + fmtI(MODELSTATE.ILAYER, 2)});
    REFRESHGUIVIEW();
  }
}

LOGICAL LFSOLVECHECK(LOGICAL report) {
  int n = AQGETNLAYERS();
  for (int i = 1; i <= n; ++i) {
    if (layerReady(i)) continue;
    if (isTrue(report))
      writeLines(3, {"+++LAYER " + fmtI(i, 2) +
                         " HAS NOT BEEN INITIALIZED: SOLUTION ATTEMPT CANCELLED+++",
                     "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER " +
                         fmtI(i, 2) + "+++"});
    return LFALSE;
  }
  return LTRUE;
}

// With three layers of which the second is not ready this gives 2; with all three ready it gives
// 4, a layer not yet in the model.
int FIRSTFREELAYER() {
  int n = AQGETNLAYERS();
  for (int i = 1; i <= n; ++i)
    if (!layerReady(i)) return i;
  return n + 1;
}

// Time.
void SETTIME(double t) {
  // Only one earlier time is kept: after setting 10, 20 and 30, RESTORETIME gives 20, and calling
  // it again changes nothing.
  MODELSTATE.SAVEDTIME = MODELSTATE.TIME;
  MODELSTATE.TIME = t;
}
void SETTIMER4(float t) { SETTIME(static_cast<double>(t)); }
void SETTIMER4B(float t) { SETTIME(static_cast<double>(t)); }
void RESTORETIME() { MODELSTATE.TIME = MODELSTATE.SAVEDTIME; }
double GETTIME() { return MODELSTATE.TIME; }
float GETTIMEASR4() { return static_cast<float>(MODELSTATE.TIME); }
float GETTIME2R4() { return static_cast<float>(MODELSTATE.TIME2); }
double ADVANCETIME(int n) {
  MODELSTATE.ISTEP = n;
  MODELSTATE.LSTEP = LTRUE;
  // SAVEDTIME is left alone, so RESTORETIME does not undo a step; solveSequence puts back its own
  // copy when a step fails.
  MODELSTATE.TIME = MODELSTATE.TIME + MODELSTATE.TSTEP;
  return MODELSTATE.TIME;
}
LOGICAL GETSTEPFLAG() { return MODELSTATE.LSTEP; }
double GETTSTEP() { return MODELSTATE.TSTEP; }
void SETTSTEP(double t) { MODELSTATE.TSTEP = t; }
int GETNSTEPS() { return MODELSTATE.NSTEPS; }
void SETNSTEPS(int n) { MODELSTATE.NSTEPS = n; }
int GETISTEP() { return MODELSTATE.ISTEP; }
void SETISTEP(int n) { MODELSTATE.ISTEP = n; }
LOGICAL LFTRANSIENT() { return LF(MODELSTATE.NSTEPS > 0); }

void SETTIMEFUNCNAME(int n, std::string_view name) {
  // The three limits bring n into the range 0 to the shorter of FILENAMELEN and the text: a length
  // of 12 with 8 characters stores 8.
  if (n < 0) n = 0;
  if (n > static_cast<int>(FILENAMELEN)) n = static_cast<int>(FILENAMELEN);
  if (n > static_cast<int>(name.size())) n = static_cast<int>(name.size());
  MODELSTATE.LDEFAULTFUNC = LFALSE;
  MODELSTATE.TIMEFUNC.assign(name.substr(0, n));
  MODELSTATE.NTIMEFUNC = n;
}

void GETTIMEFUNCNAME(int& n, char* name, int width) {
  if (isTrue(MODELSTATE.LDEFAULTFUNC)) {
    MODELSTATE.TIMEFUNC.assign("dflttmfn");
    MODELSTATE.NTIMEFUNC = 8;
  }
  // The full length is returned even when the buffer is shorter: a name of 8 with width 5 gives n
  // = 8 but copies 5 characters. Nothing is padded or closed with a null.
  n = MODELSTATE.NTIMEFUNC;
  int k = n < width ? n : width;
  for (int i = 0; i < k; ++i) name[i] = MODELSTATE.TIMEFUNC[i];
}

int GETNEVAL() { return MODELSTATE.NEVAL; }
void ADVANCENEVAL() {
  // Adding as unsigned lets the count wrap to negative after 2147483647, where a signed addition
  // would be undefined.
  MODELSTATE.NEVAL = static_cast<std::int32_t>(static_cast<std::uint32_t>(MODELSTATE.NEVAL) + 1u);
}
float R4VALUE(float x) { return x; }

// Title: 16 characters packed four to a word, first character in the lowest byte.
void PUTTITLE(std::string_view text, int length) {
  char t[16];
  // The shortest of length, 16 and the text decides; a negative length gives a blank title.
  int n = length < 16 ? length : 16;
  if (n > static_cast<int>(text.size())) n = static_cast<int>(text.size());
  padCopy(t, 16, text.substr(0, n < 0 ? 0 : n));
  for (int w = 0; w < 4; ++w) GRIDWIN.TITLE[w] = CHAR4TOINT(std::string_view(t + 4 * w, 4));
}

// No closing null is written, so the reader must give the length of 16 itself, as SHOWTITLE does.
void GETTITLE(char text[16]) {
  for (int w = 0; w < 4; ++w) INTTOCHAR4(text + 4 * w, GRIDWIN.TITLE[w]);
}

void SHOWTITLE(int) {
  char t[16];
  GETTITLE(t);
  writeLines(2, {"PROJECT:  " + std::string(t, 16)});
}

void GRCLEARMINMAX() {
  GRIDWIN.NX = 0;
  GRIDWIN.NY = 0;
}

void DRAWSECTIONLAYOUT(int firstLayer, int lastLayer, float x1, float y1, float x2, float y2,
                       LOGICAL base, LOGICAL lowb, LOGICAL top, LOGICAL surface, LOGICAL mirror) {
  PLSETPEN(1);
  PLSETLTYPE(1);
  PLSETMSIZE(1);
  AQSECTION(firstLayer, lastLayer, x1, y1, x2, y2, base, lowb, top, surface, mirror);
  PLRESTPEN(12);
}

void DRAWLAYOUT(int layer) {
  NOTIFYGUILAYOUT(19);
  PLSETPEN(1);
  PLSETLTYPE(1);
  PLSETMARK(1);
  PLSETMSIZE(1);
  for (const LayoutStep& step : kLayoutSteps) {
    // A step of group 0 sends no notice and is drawn under the group announced last.
    if (step.group != 0) NOTIFYGUILAYOUT(step.group);
    stepMember<&Family::layout>(step)(layer);
  }
  NOTIFYGUILAYOUT(19);
  PLRESTPEN(12);
}

void RESETALL() {
  RESETGUIRESULTS();
  // Done before the families are reset, while the model still has its layers, so that layer 1
  // normally raises no new-layer question.
  SETLAYER(1);
  setBoundary(true, true);
  for (const Step<void()>& step : kResetSteps) stepMember<&Family::reset>(step)();
}

// Unlike reset and layout, this list is not driven by a table: a family with a changed flag of its
// own must be added here by hand.
void SETALLCHANGED(LOGICAL flag) {
  AQSETCHANGED(flag);
  PutRfChanged(flag);
  WLSETCHANGED(flag);
  BNSETCHANGED(flag);
  ATSETCHANGED(flag);
  MLSETCHANGED(flag);
  CUSETCHANGED(flag);
  STRSETCHANGED(flag);
  DBSETCHANGED(flag);
  VDSETCHANGED(flag);
  WASETCHANGED(flag);
}

void SYNCFROMGUI() {
  GUISYNCHOOK2();
  PUSHGUIMODEL();
  READGRIDSCRATCH();
  GUISYNCHOOK1();
}

int TRNWELLS() { return WLNUMBER(); }
// Double roots and aquifer sides count as line elements too: 5 line sinks, 2 double roots and 4
// sides give 11.
int TRNLINEELEMS() { return LSNUMBER() + TRNDROOTS() + TRNAQSIDES(); }
int TRNCURVELEMS() { return TRCOUNTCURVES(); }

}  // namespace core
