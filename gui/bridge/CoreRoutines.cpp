/*
 * Forwards GUI calls to the core's routines and converts values where the two sides differ: paths
 * to integer codes, bool to 1 or 0, double to float, core logicals to 1 or 0. Gated functions
 * first assert that coreGate() admits their kind of use: Commands for setup, file names and trace
 * entry, Exchange chiefly for moving model data in and out, Model chiefly for calculation,
 * plotting and grid files. Functions without that line, such as size limits and geometry helpers,
 * do not consult the gate. No state is kept here; the model lives in the core, so one call's
 * effect carries into later ones.
 */
#include "gui/bridge/CoreRoutines.h"

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqinput.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/arcs.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/aquifer/refpoint.h"
#include "core/aquifer/strings.h"
#include "core/arel/aquitard.h"
#include "core/arel/arel.h"
#include "core/arel/atinterp.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cuservices.h"
#include "core/curel/cusetup.h"
#include "core/elements/doublets.h"
#include "core/elements/drinfluence.h"
#include "core/elements/drinput.h"
#include "core/elements/given.h"
#include "core/elements/linesinks.h"
#include "core/elements/lsinput.h"
#include "core/elements/superposition.h"
#include "core/elements/wells.h"
#include "core/numerics/chebyshev.h"
#include "core/numerics/dilog.h"
#include "core/output/device.h"
#include "core/output/gridinput.h"
#include "core/output/gridstore.h"
#include "core/output/map.h"
#include "core/output/plotopen.h"
#include "core/output/plotprim.h"
#include "core/output/plotwin.h"
#include "core/vardens/vardens.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlreset.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "core/shell/entry.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/shell/tokens.h"
#include "core/shell/text.h"
#include "core/shell/units.h"
#include "core/solver/solver.h"
#include "core/trace/trinput.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreStrings.h"

// A gated wrapper's first line: an assertion failure where the gate does not admit its use.
#define GATED(use) AEM_ASSERT(coreGate().Admits(GateUse::use))

namespace aem {

// The well wrappers below spell their label type as an array of exactly 16 ints. If the core's
// constant changed without those signatures, the two sides would disagree on the label size, so
// the build stops instead.
static_assert(core::WLLABELCODES == 16, "well labels are 16 codes");
// COREgetgridstring takes its buffer size from this constant, so a changed value would alter how
// much text can come back; the build stops here first.
static_assert(core::GRIDNAMELEN == 200, "the grid description is 200 codes");

namespace {

// Turns a GUI bool into the integer the core's flag parameters take. The opposite direction is
// written out in the wrappers as a test against 0, so a core logical with some other nonzero value
// still comes back as 1.
int coreInt(bool truth) { return truth ? 1 : 0; }

// A path as the core's file-name integers; one longer than the core's name buffer keeps its
// length, and the core refuses it.
void pathCall(void (*routine)(const int*, int), const std::string& path) {
  // The buffer lives on this stack frame and is gone when pathCall returns, so the routine has to
  // use or copy the codes during the call.
  int codes[core::FILENAMELEN];
  // n is the path's length and can exceed the number of codes stored here, so it must not be used
  // as an index into codes without a check.
  const int n = GuiToCoreCodes(path, codes, static_cast<int>(core::FILENAMELEN));
  // The length is passed on uncut. Clamping it here would turn an overlong path into a shorter,
  // different one that the core would accept as a valid name.
  routine(codes, n);
}

}  // namespace

// Folds two flags into one core code: setup gives 1, initialize gives 2, neither gives 0. For
// example, (false, true) calls GUISETUP(2).
void COREguisetup(bool setup, bool initialize) {
  GATED(Commands);
  // The conditional below tests setup first, so with both flags true it would send 1 and silently
  // drop the initialize request. Callers must make two separate calls.
  AEM_ASSERT(!(setup && initialize));
  core::GUISETUP(setup ? 1 : initialize ? 2 : 0);
}

// Does nothing and leaves the core and the gate untouched.
void COREnoop() {}
// Reads the core's waiting state without asking the gate, so the question can be put whatever use
// is admitted at the time. The answer is reduced to 1 or 0.
int CORElfmainwaits() {
  return core::LFMAINWAITS() != 0 ? 1 : 0;
}

// Both flags reach the core as 1 or 0 through coreInt. The layer number is not range checked here.
void COREputilayer(int layer, bool ask, bool refresh) {
  GATED(Model);
  core::PUTILAYER(layer, coreInt(ask), coreInt(refresh));
}
void COREputboundary(int top, bool refresh) {
  GATED(Model);
  core::PUTBOUNDARY(top, coreInt(refresh));
}
void COREplsetautoclear(bool on) {
  GATED(Model);
  core::PLSETAUTOCLEAR(coreInt(on));
}
void COREiosetoverwrite(bool on) {
  GATED(Model);
  core::IOSETOVERWRITE(coreInt(on));
}
// The print flag goes in as 1 or 0 and the verdict comes back the same way, so callers can compare
// the result with 1.
int CORElfsolvecheck(bool print) {
  GATED(Model);
  return core::LFSOLVECHECK(coreInt(print)) != 0 ? 1 : 0;
}
// Reads the core's variable directly instead of calling a routine, and without a gate check. The
// value is handed over as it stands and not reduced to 1 or 0, so callers see whatever state code
// the core holds at that moment.
int COREsolstate() { return core::ISOLSTATE; }

// The path is converted by pathCall before the core sees it. The function returns nothing, so its
// return cannot be taken as a sign that the file was read.
void COREreadgridfile(const std::string& path) {
  GATED(Model);
  pathCall(core::READGRIDFILE, path);
}
void COREwritegridfile(const std::string& path) {
  GATED(Model);
  pathCall(core::WRITEGRIDFILE, path);
}
// Fetches the grid description as integer codes in a local buffer, then builds the returned string
// from them. The caller owns the result, which does not depend on the buffer.
std::string COREgetgridstring() {
  GATED(Model);
  int codes[core::GRIDNAMELEN];
  int length = 0;
  core::GETGRIDSTRING(codes, length);
  // The conversion must not run past the end of codes. With room for 200, a reported length of 230
  // is cut to 200 and the string is made from the first 200 codes.
  if (length > core::GRIDNAMELEN) length = core::GRIDNAMELEN;
  return CoreToGuiString(codes, length);
}

void COREplmovedraw(const std::complex<double>& point, int mode) {
  GATED(Model);
  // The core takes the point as two floats, x first and then y. Large coordinates lose digits on
  // the way: 1234567.89 becomes 1234567.875, because floats of that size are 0.125 apart.
  const float p[2] = {static_cast<float>(point.real()), static_cast<float>(point.imag())};
  core::PLMOVEDRAW(p, mode);
}
void COREgrgetminmax(double& minimum, double& maximum) {
  GATED(Model);
  // The core writes floats, so it needs float variables to write to; the doubles are filled
  // afterwards. Starting at 0 gives the caller defined values even if the routine leaves them
  // alone.
  float lo = 0.0f, hi = 0.0f;
  core::GRGETMINMAX(lo, hi);
  minimum = lo;
  maximum = hi;
}
// start, step and end work in both directions: their values on entry are passed to the core, and
// the results overwrite them. n and status are handed over by reference without a conversion, so
// the core works on the caller's own variables.
void COREautocontourlevels(int dflt, int& n, double& start, double& step, double& end, int& status,
                           int given) {
  GATED(Model);
  // The three values go through float even when the core leaves them unchanged. A start of 0.1
  // comes back as about 0.1000000015, so callers should not test for exact equality with what they
  // passed in.
  float s = static_cast<float>(start), d = static_cast<float>(step), e = static_cast<float>(end);
  core::AUTOCONTOURLEVELS(dflt, n, s, d, e, status, given);
  start = s;
  step = d;
  end = e;
}

namespace {
// Narrows both parts of a point to float for the core functions that take single precision. About
// seven significant digits survive.
std::complex<float> single(const std::complex<double>& z) {
  return {static_cast<float>(z.real()), static_cast<float>(z.imag())};
}
}  // namespace

// The last parameter has no name and is ignored, here and in the next two functions. Changing it
// has no effect on the result, and the three functions share one parameter list. The point is
// narrowed to float first, so two very close points can give the same head.
double COREatfhead4(int layer, int boundary, const std::complex<double>& point, double) {
  GATED(Model);
  return core::ATFHEAD4(layer, boundary, single(point));
}
// Despite its name, the first argument is still passed to the core. The bed is selected through
// boundary.
double COREatlres4(int unused, int boundary, const std::complex<double>& point, double) {
  GATED(Model);
  return core::ATLRES4(unused, boundary, single(point));
}
double COREatrres4(int layer, int boundary, const std::complex<double>& point, double) {
  GATED(Model);
  return core::ATRRES4(layer, boundary, single(point));
}

// The core's complex routines write their result into their first argument; this wrapper and the
// four after it turn that into a return value. The inputs are const references, and out is a
// separate local, so assigning the result to one of the inputs in the caller does not disturb the
// calculation.
std::complex<double> COREcxtolocal(const std::complex<double>& z, const std::complex<double>& z1,
                                   const std::complex<double>& z2) {
  std::complex<double> out(0.0, 0.0);
  core::CXTOLOCAL(out, z, z1, z2);
  return out;
}
std::complex<double> COREcxfromlocal(const std::complex<double>& Z, const std::complex<double>& z1,
                                     const std::complex<double>& z2) {
  std::complex<double> out(0.0, 0.0);
  core::CXFROMLOCAL(out, Z, z1, z2);
  return out;
}
std::complex<double> COREcxarctolocal(const std::complex<double>& t, const std::complex<double>& a,
                                      double r, const std::complex<double>& z1,
                                      const std::complex<double>& z2) {
  std::complex<double> out(0.0, 0.0);
  core::CXARCTOLOCAL(out, t, a, r, z1, z2);
  return out;
}
// c is a bare pointer and no array size travels with it, so the caller must supply as many
// coefficients as n makes the core read. The same holds for COREcxseriesinv.
std::complex<double> COREcxseries(int n, const std::complex<double>* c,
                                  const std::complex<double>& z) {
  std::complex<double> out(0.0, 0.0);
  core::CXSERIES(out, n, c, z);
  return out;
}
std::complex<double> COREcxseriesinv(int n, const std::complex<double>* c,
                                     const std::complex<double>& z) {
  std::complex<double> out(0.0, 0.0);
  core::CXSERIESINV(out, n, c, z);
  return out;
}

int COREgetleakbnd() {
  return static_cast<int>(core::GETLEAKBND());
}

void COREdensitydefaults() {
  GATED(Exchange);
  core::DENSITYDEFAULTS();
}
void COREdrawlayout(int layer) {
  GATED(Model);
  core::DRAWLAYOUT(layer);
}
// Enters tracing under the Commands gate, as do the two resume functions further down. A caller
// that holds the gate for Model or Exchange work needs Commands admitted before calling it.
void COREentertrace() {
  GATED(Commands);
  core::ENTERTRACE();
}
int COREfirstfreelayer() {
  GATED(Model);
  return core::FIRSTFREELAYER();
}
// arg is passed by reference, so the core can change the caller's variable. A literal cannot be
// passed.
void COREgenaquitards(int& arg) {
  GATED(Exchange);
  core::GENAQUITARDS(arg);
}
void COREgenvarelstorage() {
  GATED(Exchange);
  core::GENVARELSTORAGE();
}
void COREgrclearminmax() {
  core::GRCLEARMINMAX();
}
void COREguiallocwarels() {
  GATED(Exchange);
  core::GUIALLOCWARELS();
}
void COREinitgridscratch() {
  GATED(Model);
  core::INITGRIDSCRATCH();
}
// Returns one character and also writes codes to out, with their count in outlength. The size of
// out is not passed, so the caller must provide a buffer large enough for the name.
char COREioprefixnamegui(int* out, int code, int& outlength) {
  return core::IOPREFIXNAMEGUI(out, code, outlength);
}
int CORElfplfitwindow() {
  return core::LFPLFITWINDOW() != 0 ? 1 : 0;
}
// Takes a name that is already in core codes, so it bypasses pathCall. The caller has to do the
// conversion and make sure that length matches the array.
void COREputfilename(const int* codes, int length) {
  GATED(Commands);
  core::PUTFILENAME(codes, length);
}
void COREreadgridscratch() {
  GATED(Model);
  core::READGRIDSCRATCH();
}
void COREresumetrace() {
  GATED(Commands);
  core::RESUMETRACE();
}
void COREresumetracesection() {
  GATED(Commands);
  core::RESUMETRACESECTION();
}
void COREaqadddata(int kind, int layer, int poly, double value, const std::complex<double>& z) {
  GATED(Exchange);
  core::AQADDDATA(kind, layer, poly, value, z);
}
// The core's integer is returned untouched. It is not a 1 or 0 answer like the results of the lf
// functions, so it should not be tested as one.
int COREaqaddpoly(int layer, int bnPoly) {
  GATED(Exchange);
  return core::AQADDPOLY(layer, bnPoly);
}
// d is the sole argument passed by value and picks the record; the rest are references for the
// core to fill.
void COREaqgetdata(int& kind, int& layer, int& bnPoly, int d, double& value,
                   std::complex<double>& z) {
  GATED(Exchange);
  core::AQGETDATA(kind, layer, bnPoly, d, value, z);
}
int COREaqgetdatabnpoly(int d) {
  GATED(Exchange);
  return core::AQGETDATABNPOLY(d);
}
int COREaqgetdatalayer(int d) {
  GATED(Exchange);
  return core::AQGETDATALAYER(d);
}
// Reading a layer needs no gate, while writing one with COREaqputlayer needs Exchange. Both use
// the order base, k, H, por.
void COREaqgetlayer(int layer, double& base, double& k, double& H, double& por,
                    core::LOGICAL& set) {
  core::AQGETLAYER(layer, base, k, H, por, set);
}
int COREaqgetndata() {
  GATED(Exchange);
  return core::AQGETNDATA();
}
// Like the maximum queries after it, this count is read without a gate check, so it can be used to
// size or limit input before an exchange begins.
int COREaqgetnlayers() {
  return core::AQGETNLAYERS();
}
int COREaqmaxdata() {
  return core::AQMAXDATA();
}
int COREaqmaxlayers() {
  return core::AQMAXLAYERS();
}
int COREaqmaxpoly() {
  return core::AQMAXPOLY();
}
int COREaqprepare(core::LOGICAL entered, core::LOGICAL lowerCase) {
  GATED(Exchange);
  return core::AQPREPARE(entered, lowerCase) != 0 ? 1 : 0;
}
// The order here is k, H, base, por, whereas COREaqgetlayer starts with base. They are all
// doubles, so a call with the arguments in the other function's order compiles and swaps the
// values.
void COREaqproperties(int layer, const std::complex<double>& z, double& k, double& H, double& base,
                      double& por) {
  GATED(Model);
  core::AQPROPERTIES(layer, z, k, H, base, por);
}
void COREaqputlayer(int layer, double base, double k, double H, double por, core::LOGICAL set) {
  GATED(Exchange);
  core::AQPUTLAYER(layer, base, k, H, por, set);
}
void COREaqresetgui() {
  GATED(Exchange);
  core::AQRESETGUI();
}
// Unlike the other functions that set a changed flag, this one returns a value, and it is the
// core's own LOGICAL. It is not reduced to 1 or 0, so compare it with 0 rather than with 1.
core::LOGICAL COREaqsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  return core::AQSETCHANGED(flag);
}
// Two arrays with their own counts: n belongs to nodes and nk to codes. Neither count is checked
// here, so each must match the array it goes with.
void COREbnaddpolygon(const std::complex<double>* nodes, int n, const int* codes, int nk) {
  GATED(Exchange);
  core::BNADDPOLYGON(nodes, n, codes, nk);
}
void COREbnboxes() {
  GATED(Exchange);
  core::BNBOXES();
}
int COREbngetnpoly() {
  GATED(Exchange);
  return core::BNGETNPOLY();
}
// The spans carry their own capacity to the core, while n and keyLength receive the counts. Only
// that many leading entries should be read afterwards; the rest of each span may hold old values.
void COREbngetpolygon(std::span<std::complex<double>> nodes, int& n, std::span<int> codes,
                      int& keyLength, int p) {
  GATED(Exchange);
  core::BNGETPOLYGON(nodes, n, codes, keyLength, p);
}
int COREbnmaxpoly() {
  return core::BNMAXPOLY();
}
int COREbnmaxsides() {
  return core::BNMAXSIDES();
}
void COREbnresetgui() {
  GATED(Exchange);
  core::BNRESETGUI();
}
void COREbnsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::BNSETCHANGED(flag);
}
// Pure output goes through the last four references. The a and r written here have the same types
// and order as those that COREcuarcpointat takes.
void COREcuarcparams(const std::complex<double>& z1, const std::complex<double>& zt,
                     const std::complex<double>& z2, std::complex<double>& a, double& r,
                     double& alpha1, double& alpha2) {
  core::CUARCPARAMS(z1, zt, z2, a, r, alpha1, alpha2);
}
// The return value says 1 or 0, and the point and distance come back through references. A caller
// should look at the return value before relying on those two.
int COREcuarcpointat(const std::complex<double>& z, const std::complex<double>& z1,
                     const std::complex<double>& z2, const std::complex<double>& a, double r,
                     std::complex<double>& point, double& distance, double tolerance) {
  return core::CUARCPOINTAT(z, z1, z2, a, r, point, distance, tolerance) != 0 ? 1 : 0;
}
// The integer is passed on without being reduced to 1 or 0, so a negative result keeps its sign.
int COREcudirection(const std::complex<double>& z1, const std::complex<double>& z2,
                    const std::complex<double>& p, const std::complex<double>& q) {
  return core::CUDIRECTION(z1, z2, p, q);
}
void COREcusetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::CUSETCHANGED(flag);
}
void COREgetrfpoint(int layer, double& head, std::complex<double>& z, core::LOGICAL& set) {
  core::GetRfPoint(layer, head, z, set);
}
// Reads a changed flag that COREaqsetchanged can set. Both ends need the Exchange gate, and the
// other data sets with such a pair of functions follow the same scheme.
int CORElfaqchanged() {
  GATED(Exchange);
  return core::LFAQCHANGED() != 0 ? 1 : 0;
}
int CORElfbnchanged() {
  GATED(Exchange);
  return core::LFBNCHANGED() != 0 ? 1 : 0;
}
int CORElfbninlist(const std::complex<double>& z, int n, const std::complex<double>* v) {
  return core::LFBNINLIST(z, n, v) != 0 ? 1 : 0;
}
// Writes a location into at as well as returning 1 or 0. COREbncrossesitselftext accepts that
// location together with a key to make the message, so this test comes first.
int COREbncrossesitself(const std::complex<double>* v, int n, std::complex<double>& at) {
  return core::BNCROSSESITSELF(v, n, at) != 0 ? 1 : 0;
}
std::string COREbncrossesitselftext(std::string_view key, const std::complex<double>& at) {
  return core::BNCROSSESITSELFTEXT(key, at);
}
int CORElfcuargtest(const std::complex<double>& z, const std::complex<double>& z1,
                    const std::complex<double>& z2, double s) {
  return core::LFCUARGTEST(z, z1, z2, s) != 0 ? 1 : 0;
}
int CORElfcuchanged() {
  GATED(Exchange);
  return core::LFCUCHANGED() != 0 ? 1 : 0;
}
int CORElfcupastend(const std::complex<double>& z, const std::complex<double>& z1,
                    const std::complex<double>& z2, std::complex<double>& projection) {
  return core::LFCUPASTEND(z, z1, z2, projection) != 0 ? 1 : 0;
}
int CORElfrfchanged() {
  GATED(Exchange);
  return core::LfRfChanged() != 0 ? 1 : 0;
}
// Querying one layer's flag is ungated; setting it with COREputrfset requires Exchange.
int CORElfrfset(int iLayer) {
  return core::LfRfSet(iLayer) != 0 ? 1 : 0;
}
void COREputrfchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::PutRfChanged(flag);
}
void COREputrfpoint(int layer, double head, const std::complex<double>& z, core::LOGICAL set) {
  GATED(Exchange);
  core::PutRfPoint(layer, head, z, set);
}
void COREputrfset(int iLayer, core::LOGICAL flag) {
  GATED(Exchange);
  core::PutRfSet(iLayer, flag);
}
// start and tip are non-const references, so the core may alter the caller's points, while end is
// protected by const. Pass copies if the original coordinates are still needed.
int COREstraddsegment(core::LOGICAL line, std::complex<double>& start,
                      const std::complex<double>& end, std::complex<double>& tip) {
  GATED(Exchange);
  return core::STRADDSEGMENT(line, start, end, tip) != 0 ? 1 : 0;
}
int COREstraddstring(const int* codes, int length, core::LOGICAL open) {
  GATED(Exchange);
  return core::STRADDSTRING(codes, length, open) != 0 ? 1 : 0;
}
// The count arrives through the reference and not as a return value, unlike COREbngetnpoly.
// COREcusendnumstr works the same way.
void COREstrgetnstrgui(int& n) {
  GATED(Exchange);
  core::STRGETNSTRGUI(n);
}
void COREstrgetsegment(int s, int q, core::LOGICAL& line, std::complex<double>& start,
                       std::complex<double>& end, std::complex<double>& tip) {
  GATED(Exchange);
  core::STRGETSEGMENT(s, q, line, start, end, tip);
}
// The span tells the core how much room there is for the codes, and length says how many came
// back. The number in segments bounds what can be asked of COREstrgetsegment for the same string.
void COREstrgetstring(int s, std::span<int> codes, int& length, core::LOGICAL& open,
                      double& tolerance, int& segments) {
  GATED(Exchange);
  core::STRGETSTRING(s, codes, length, open, tolerance, segments);
}
void COREstrresetgui() {
  GATED(Exchange);
  core::STRRESETGUI();
}
int COREstrtiponline(const std::complex<double>& start, const std::complex<double>& tip,
                     const std::complex<double>& end) {
  return core::STRTIPONLINE(start, tip, end) != 0 ? 1 : 0;
}
// Reads coefficients from c and writes to g, both bare pointers. The caller must size g for the
// output that n and m call for, since no capacity is passed.
void COREdilogseriesa(double a, int n, int m, const double* c, double* g) {
  core::DILOGSERIESA(a, n, m, c, g);
}
void COREdilogseriesb(int n, const double* c, double* g) {
  core::DILOGSERIESB(n, c, g);
}
// out2 stands before out1 in the list, with x between them. Both are pointers to complex values,
// so swapping them compiles and puts the two coefficient sets in the wrong arrays.
void CORElogexpcoef(int n, int m, const std::complex<double>* a, const std::complex<double>& unused,
                    const std::complex<double>& s, const std::complex<double>& b,
                    const std::complex<double>& c, const std::complex<double>& d,
                    std::complex<double>* out2, double x, std::complex<double>* out1) {
  core::LOGEXPCOEF(n, m, a, unused, s, b, c, d, out2, x, out1);
}
void COREdbcountpoly() {
  GATED(Exchange);
  core::DBCOUNTLAYER();
}
void COREdbget(int i, int& layer, std::complex<double>& z1, std::complex<double>& z2, int& order,
               int& overspec) {
  GATED(Exchange);
  core::DBGET(i, layer, z1, z2, order, overspec);
}
int COREdbgetnumber() {
  GATED(Exchange);
  return core::DBGETNUMBER();
}
// order and overspec are neighbouring ints, in the same order as in COREdbget. Swapping them gives
// no compiler error.
void COREdbput(int layer, const std::complex<double>& z1, const std::complex<double>& z2, int order,
               int overspec) {
  GATED(Exchange);
  core::DBPUT(layer, z1, z2, order, overspec);
}
void COREdbresetgui() {
  GATED(Exchange);
  core::DBRESETGUI();
}
void COREdbsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::DBSETCHANGED(flag);
}
void COREdrlayout(int layer) {
  GATED(Model);
  core::DRLAYOUT(layer);
}
int COREgetcurlayer() {
  return core::GETCURLAYER();
}
int COREgvgetnpond() {
  GATED(Model);
  return core::GVGETNPOND();
}
void COREgvgetpond(int i, std::complex<double>& centre, double& radius, double& rate) {
  GATED(Model);
  core::GVGETPOND(i, centre, radius, rate);
}
void COREgvgetuniformflow(int layer, double& q0, double& angleDegrees) {
  GATED(Model);
  core::GVGETUNIFORM(layer, q0, angleDegrees);
}
void COREgvgetrainarea(double& n, std::complex<double>& centre, double& a, double& b,
                       double& angleDegrees) {
  GATED(Model);
  core::GVGETRAINAREA(n, centre, a, b, angleDegrees);
}
void COREgvlayout(int layer) {
  GATED(Model);
  core::GVLAYOUT(layer);
}
int CORElfdbchanged() {
  GATED(Exchange);
  return core::LFDBCHANGED() != 0 ? 1 : 0;
}
int CORElfsegnear(const std::complex<double>& z, const std::complex<double>& z1,
                  const std::complex<double>& z2, std::complex<double>& znear, double& dist,
                  double tol) {
  return core::LFSEGNEAR(z, z1, z2, znear, dist, tol) != 0 ? 1 : 0;
}
int CORElfupperbnd() {
  return core::LFUPPERBND() != 0 ? 1 : 0;
}
int CORElfwlchanged() {
  GATED(Exchange);
  return core::LFWLCHANGED() != 0 ? 1 : 0;
}
void CORElslayout(int layer) {
  GATED(Model);
  core::LSLAYOUT(layer);
}
int CORElsnumber() {
  GATED(Model);
  return core::LSNUMBER();
}
void CORElswrite() {
  GATED(Model);
  core::LSWRITE();
}
void COREdrwrite() {
  GATED(Model);
  core::DRWRITE();
}
int COREdrnumber() {
  GATED(Model);
  return core::DRNUMBER();
}
// The label is a reference to an array of exactly 16 ints, so a shorter array or a bare pointer
// does not compile. No length is passed, so a label with fewer characters must have its remaining
// places filled by the caller.
void COREwladdtrans(int layer, const std::complex<double>& centre, double radius, double rate,
                    double startTime, double specificYield, const int (&label)[16]) {
  GATED(Exchange);
  core::WLADDTRANS(layer, centre, radius, rate, startTime, specificYield, label);
}
void COREwladdwell(int layer, int n, int kind, const std::complex<double>& centre, double radius,
                   double value, const int (&label)[16]) {
  GATED(Exchange);
  core::WLADDWELL(layer, n, kind, centre, radius, value, label);
}
// layer and index are references, so the core can change them and a caller must pass variables.
// The label has room for 16 codes, and labelLength tells how many to use.
void COREwlgetgiven(int& layer, int& index, std::complex<double>& centre, double& radius,
                    double& rate, int (&label)[16], int& labelLength) {
  GATED(Exchange);
  core::WLGETGIVEN(layer, index, centre, radius, rate, label, labelLength);
}
void COREwlgethead(int& layer, int& index, std::complex<double>& centre, double& radius,
                   double& head, int (&label)[16], int& labelLength) {
  GATED(Exchange);
  core::WLGETHEAD(layer, index, centre, radius, head, label, labelLength);
}
// Has an extra integer, nl, between layer and index. The other three well getters go straight from
// layer to index, so a call copied from one of them needs this argument added in the second place.
void COREwlgetmulti(int& layer, int& nl, int& index, std::complex<double>& centre, double& radius,
                    double& totalRate, int (&label)[16], int& labelLength) {
  GATED(Exchange);
  core::WLGETMULTI(layer, nl, index, centre, radius, totalRate, label, labelLength);
}
void COREwlgettrans(int& layer, int& index, std::complex<double>& centre, double& radius,
                    double& rate, double& startTime, double& specificYield, int (&label)[16],
                    int& labelLength) {
  GATED(Exchange);
  core::WLGETTRANS(layer, index, centre, radius, rate, startTime, specificYield, label,
                   labelLength);
}
int COREwlmaxwells() {
  return core::WLMAXWELLS();
}
// The given, head, multi and transient wells are counted separately, so a loop over one getter
// must take its limit from the matching count function.
int COREwlnumgiven() {
  GATED(Exchange);
  return core::WLNUMGIVEN();
}
int COREwlnumhead() {
  GATED(Exchange);
  return core::WLNUMHEAD();
}
int COREwlnummulti() {
  GATED(Exchange);
  return core::WLNUMMULTI();
}
int COREwlnumtrans() {
  GATED(Exchange);
  return core::WLNUMTRANS();
}
void COREwlresetgui() {
  GATED(Exchange);
  core::WLRESETGUI();
}
void COREwlsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::WLSETCHANGED(flag);
}
void COREsoreset() {
  GATED(Exchange);
  core::SORESET();
}
void COREdrawin() {
  GATED(Model);
  core::DRAWIN();
}
void COREgrsetkind(int kind) {
  GATED(Model);
  core::GRSETKIND(kind);
}
int CORElfgrnotset() {
  GATED(Model);
  return core::LFGRNOTSET() != 0 ? 1 : 0;
}
// Delivers the window in doubles and needs the Model gate. COREplgetwin below returns four floats
// and does not ask the gate.
void COREgrgetwindow(double& x1, double& y1, double& x2, double& y2) {
  GATED(Model);
  core::GRGETWINDOWD(x1, y1, x2, y2);
}
int CORElfiooverwrite() {
  return core::LFIOOVERWRITE() != 0 ? 1 : 0;
}
int CORElfplautoclear() {
  return core::LFPLAUTOCLEAR() != 0 ? 1 : 0;
}
void COREmpplot() {
  GATED(Model);
  core::MPPLOT();
}
void COREplbell() {
  core::PLBELL();
}
void COREplendplot() {
  GATED(Model);
  core::PLENDPLOT();
}
void COREplgetwin(float& x1, float& y1, float& x2, float& y2) {
  core::PLGETWIN(x1, y1, x2, y2);
}
void COREplsetmarkersize(int value) {
  GATED(Model);
  core::PLSETLINESTYLE(value);
}
// The parameters are already float, so a caller's double coordinates are narrowed in the call
// itself, before this function runs.
void COREplsetwindow(float x1, float y1, float x2, float y2) {
  GATED(Model);
  core::PLSETWINDOW(x1, y1, x2, y2);
}
int COREcugetmaxdatapts() {
  return core::CUGETMAXDATAPTS();
}
int COREcugetmaxgeoms() {
  return core::CUGETMAXGEOMS();
}
int COREcugetmaxgeonodes() {
  return core::CUGETMAXGEONODES();
}
int COREcugetmaxnodes() {
  return core::CUGETMAXNODES();
}
int COREcugetmaxstrings() {
  return core::CUGETMAXSTRINGS();
}
int COREcugetstrgeom(int n) {
  GATED(Exchange);
  return core::CUGETSTRGEOM(n);
}
void COREcureset() {
  GATED(Exchange);
  core::CURESET();
}
// n and k select the item by value; the point and eight doubles are filled by the core. The
// doubles run from resistance1 to sepHead in the same order as in CORElfcusetbc, so values read
// here can be passed back in sequence.
void COREcusendbc(int n, int k, std::complex<double>& z, double& resistance1, double& resistance2,
                  double& width, double& porosity, double& transmissivity, double& discharge,
                  double& head, double& sepHead) {
  GATED(Exchange);
  core::CUSENDBC(n, k, z, resistance1, resistance2, width, porosity, transmissivity, discharge,
                 head, sepHead);
}
// dof and overspec come back here for item k of string n. CORElfcusetelement takes them back with
// n but no k, so the two calls do not have matching index arguments.
void COREcusendelement(int n, int k, int& dof, double& overspec) {
  GATED(Exchange);
  core::CUSENDELEMENT(n, k, dof, overspec);
}
void COREcusendnumstr(int& count) {
  GATED(Exchange);
  core::CUSENDNUMSTR(count);
}
void COREcusendstr(int n, int& polyline, int& type, int& layer, double& discharge, int& ndata,
                   int& ncp) {
  GATED(Exchange);
  core::CUSENDSTR(n, polyline, type, layer, discharge, ndata, ncp);
}
int CORElfcugeneratecon() {
  GATED(Exchange);
  return core::LFCUGENERATECON() != 0 ? 1 : 0;
}
int CORElfcugenerateelem(int dof, double overspec) {
  GATED(Exchange);
  return core::LFCUGENERATEELEM(dof, overspec) != 0 ? 1 : 0;
}
// z is a non-const reference although the other values are passed by value, so the core may move
// the caller's point. There is no string or item index in the list, which means the core decides
// where the data go.
int CORElfcusetbc(std::complex<double>& z, double resistance1, double resistance2,
                  double width, double porosity, double transmissivity, double discharge,
                  double head, double sepHead) {
  GATED(Exchange);
  // The logical is reduced to 1 or 0 so that callers do not depend on which nonzero value the core
  // uses for true.
  return core::LFCUSETBC(z, resistance1, resistance2, width, porosity, transmissivity, discharge,
                         head, sepHead) != 0
             ? 1
             : 0;
}
int CORElfcusetelement(int n, int dof, double overspec) {
  GATED(Exchange);
  return core::LFCUSETELEMENT(n, dof, overspec) != 0 ? 1 : 0;
}
int CORElfcusetgiven() {
  GATED(Exchange);
  return core::LFCUSETGIVEN() != 0 ? 1 : 0;
}
int CORElfcusetstr(int polyline, int type, int layer, double discharge) {
  GATED(Exchange);
  return core::LFCUSETSTR(polyline, type, layer, discharge) != 0 ? 1 : 0;
}
int CORElfcusetstrengthflags() {
  GATED(Exchange);
  return core::LFCUSETSTRENGTHFLAGS() != 0 ? 1 : 0;
}
int CORElfstrchanged() {
  GATED(Exchange);
  return core::LFSTRCHANGED() != 0 ? 1 : 0;
}
void COREstrsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::STRSETCHANGED(flag);
}
// Four corner points go in and a control point comes back, together with a 1 or 0 verdict. No gate
// is asked, so it can serve to check input before COREarput is allowed.
int COREarcheckpoly(const std::complex<double>& z1, const std::complex<double>& z2,
                    const std::complex<double>& z3, const std::complex<double>& z4,
                    std::complex<double>& controlPoint) {
  return core::ARCHECKPOLY(z1, z2, z3, z4, controlPoint) != 0 ? 1 : 0;
}
// One getter serves several element kinds, chosen by kind, so which of the many outputs carry
// meaning depends on that choice. The label is a bare pointer with no capacity, unlike the fixed
// 16 of the wells, and the caller must make it large enough.
void COREargetelem(int kind, int& layer, int& top, int& sepBed, int& index,
                   std::complex<double>& cp, std::complex<double>& c1, std::complex<double>& c2,
                   std::complex<double>& c3, std::complex<double>& c4, double& porosity,
                   double& thickness, double& resistance1, double& resistance2, double& sepHead,
                   double& head1, double& head2, double& strength, int* label, int& labelLength) {
  GATED(Exchange);
  core::ARGETELEM(kind, layer, top, sepBed, index, cp, c1, c2, c3, c4, porosity, thickness,
                  resistance1, resistance2, sepHead, head1, head2, strength, label, labelLength);
}
int COREargetmax() {
  return core::ARGETMAX();
}
int COREargetngiven() {
  GATED(Exchange);
  return core::ARGETNGIVEN();
}
int COREargetnleaky() {
  GATED(Exchange);
  return core::ARGETNLEAKY();
}
int COREargetnmres() {
  GATED(Exchange);
  return core::ARGETNMRES();
}
int COREargetnres() {
  GATED(Exchange);
  return core::ARGETNRES();
}
// The eight doubles from porosity to strength stand in the same order as in COREargetelem, but
// there is no index here and no label length. The core's integer result is returned unchanged.
int COREarput(int kind, int layer, int boundary, int sepBed, const std::complex<double>& cp,
              const std::complex<double>& c1, const std::complex<double>& c2,
              const std::complex<double>& c3, const std::complex<double>& c4, double porosity,
              double thickness, double resistance1, double resistance2, double sepHead,
              double head1, double head2, double strength, const int* label) {
  GATED(Exchange);
  return core::ARPUT(kind, layer, boundary, sepBed, cp, c1, c2, c3, c4, porosity, thickness,
                     resistance1, resistance2, sepHead, head1, head2, strength, label);
}
void COREarresetgui() {
  GATED(Exchange);
  core::ARRESETGUI();
}
void COREarsetgeom(int flag) {
  GATED(Exchange);
  core::ARSETGEOM(flag);
}
int COREataddpoly(int LAYER, int BNPOLY) {
  GATED(Exchange);
  return core::ATADDPOLY(LAYER, BNPOLY);
}
int COREatgetmax() {
  return core::ATGETMAX();
}
int COREatgetmaxnodes() {
  return core::ATGETMAXNODES();
}
int COREatgetmaxpoly() {
  return core::ATGETMAXPOLY();
}
int COREatgetmheadnlev(int K) {
  GATED(Exchange);
  return core::ATGETMHEADNLEV(K);
}
int COREatgetmresnlev(int K) {
  GATED(Exchange);
  return core::ATGETMRESNLEV(K);
}
int COREatgetnhead() {
  GATED(Exchange);
  return core::ATGETNHEAD();
}
int COREatgetnleaky() {
  GATED(Exchange);
  return core::ATGETNLEAKY();
}
int COREatgetnmhead() {
  GATED(Exchange);
  return core::ATGETNMHEAD();
}
int COREatgetnmres() {
  GATED(Exchange);
  return core::ATGETNMRES();
}
int COREatgetnres() {
  GATED(Exchange);
  return core::ATGETNRES();
}
// TAB1 and TAB2 are caller's arrays that the core fills, and NLEV gives the number of levels. No
// capacity is passed, so both arrays must be sized before the call; COREatgetmheadnlev and
// COREatgetmresnlev ask for level counts by K.
void COREatgetpoint(int KIND, int& LAYER, int& ITOP, int& K, std::complex<double>& Z, double& DELTA,
                    double& VALUE, double* TAB1, double* TAB2, int& NLEV, int& BNPOLY, int* LABEL,
                    int& LABELLEN) {
  GATED(Exchange);
  core::ATGETPOINT(KIND, LAYER, ITOP, K, Z, DELTA, VALUE, TAB1, TAB2, NLEV, BNPOLY, LABEL,
                   LABELLEN);
}
// This list is not the mirror image of COREatgetpoint: the polygon comes before the point here and
// after NLEV there, and IBED has no counterpart in the getter. Map the arguments by name when
// copying a record back.
void COREatput(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY, const std::complex<double>& Z,
               double DELTA, double VALUE, const double* TAB1, const double* TAB2, int NLEV,
               const int* LABEL) {
  GATED(Exchange);
  core::ATPUT(KIND, LAYER, IBOUND, IBED, IPOLY, Z, DELTA, VALUE, TAB1, TAB2, NLEV, LABEL);
}
void COREatresetgui() {
  GATED(Exchange);
  core::ATRESETGUI();
}
void COREatsetchanged(core::LOGICAL FLAG) {
  GATED(Exchange);
  core::ATSETCHANGED(FLAG);
}
int CORElfatchanged() {
  GATED(Exchange);
  return core::LFATCHANGED() != 0 ? 1 : 0;
}
void COREmlsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::MLSETCHANGED(flag);
}
int CORElfwachanged() {
  GATED(Exchange);
  return core::LFWACHANGED() != 0 ? 1 : 0;
}
int COREwagetmaxpersystem() {
  return core::WAGETMAXPERSYSTEM();
}
// well and member select the entry, and the six references receive its data. The 1 or 0 result
// tells whether the core reported success, so test it before using them.
int COREwagetsequence(int well, int member, int& boundary, int& layer, std::complex<double>& z,
                      double& discharge, double& radius, int& polygon) {
  GATED(Exchange);
  return core::WAGETSEQUENCE(well, member, boundary, layer, z, discharge, radius, polygon) != 0 ? 1
                                                                                                : 0;
}
// Looks up a well's label in two steps, from well number to its first element and from there to
// the label table. An index out of range at either step gives an empty string.
std::string COREwagetlabel(int i) {
  GATED(Exchange);
  // Well numbers start at 1. With 3 wells, i = 0 and i = 4 both return an empty string before the
  // core is asked for a start position.
  if (i < 1 || i > core::WAGETWELLS()) return {};
  // Labels are stored per element, not per well. If well 2 starts at element 5, its label is
  // WALABEL[5], not WALABEL[2].
  const int k = core::WAGETSEQSTART(i);
  // k indexes a core array directly, so it is checked against the element count first. This also
  // covers a start of 0 or less.
  if (k < 1 || k > core::WASETTINGS.NWAREL) return {};
  // The padding is trimmed and the text is copied into a new string, so the caller's label stays
  // the same if the core's table later changes.
  return std::string(core::WAELEMENTS.WALABEL[k].trimmed());
}
int COREwagetwells() {
  GATED(Exchange);
  return core::WAGETWELLS();
}
double COREwagettypedresistance(int i, int j) {
  GATED(Exchange);
  return core::WAGETRESTYPED(i, j);
}
// Unpacks two bits of flags into core logicals, which go to the first and last positions of WAPUT.
// With only kWarelHead set, the first is true and the last false; other bits are ignored.
void COREwaput(std::uint8_t flags, int boundary, int polygon, double resistance) {
  GATED(Exchange);
  core::WAPUT(core::LF((flags & kWarelHead) != 0), boundary, polygon, resistance,
              core::LF((flags & kWarelTypedResistance) != 0));
}
void COREwaputlabel(int layer, int topBoundary, int confined, const std::complex<double>& z,
                    double discharge, double radius, const int* label) {
  GATED(Exchange);
  // Every nonzero confined counts as true, so 2 has the same effect as 1. The conversion to the
  // core's LOGICAL is done here because the GUI passes a plain int.
  core::LOGICAL closed = core::LF(confined != 0);
  core::WAPUTWELL(layer, topBoundary, closed, z, discharge, radius, label);
}
void COREwaresetgui() {
  GATED(Exchange);
  core::WARESETGUI();
}
void COREwasetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::WASETCHANGED(flag);
}
int CORElftrcursoron() {
  return core::LFTRCURSORON() != 0 ? 1 : 0;
}
int CORElfvdchanged() {
  GATED(Exchange);
  return core::LFVDCHANGED() != 0 ? 1 : 0;
}
// i is a reference as well as the outputs, so the core can change it. A loop should keep its own
// counter and pass a copy.
void COREvdget(int& i, int& layer, std::complex<double>& z, double& density, double& elevation,
               int& flag) {
  GATED(Exchange);
  core::VDGET(i, layer, z, density, elevation, flag);
}
int COREvdgetnumber() {
  GATED(Exchange);
  return core::VDGETNUMBER();
}
void COREvdput(int layer, const std::complex<double>& z, double density, double elevation,
               int flag) {
  GATED(Exchange);
  core::VDPUT(layer, z, density, elevation, flag);
}
void COREvdresetgui() {
  GATED(Exchange);
  core::VDRESETGUI();
}
void COREvdsetchanged(core::LOGICAL flag) {
  GATED(Exchange);
  core::VDSETCHANGED(flag);
}
void COREvdwrite() {
  GATED(Model);
  core::VDWRITE();
}

int CORElfmlchanged() {
  GATED(Exchange);
  return core::LFMLCHANGED() != 0 ? 1 : 0;
}
// Returns the core's integer as it is, not reduced to 1 or 0.
int COREmladdcontour(int layer, int polygon, int boundary, int kind) {
  GATED(Exchange);
  return core::MLADDCONTOUR(layer, polygon, boundary, kind);
}
// kind and resist are references among arguments passed by value, so the core can change these two
// in the caller. Do not reuse the variables for the next element without setting them again.
void COREmladdelement(int& kind, int layer, int boundary, int bed, int lookup, int contour,
                      const std::complex<double>& point, core::LOGICAL extra, double porosity,
                      double thickness, double& resist, double resist2, double sephead,
                      double head, double head2, double given, const int* label) {
  GATED(Exchange);
  core::MLADDELEMENT(kind, layer, boundary, bed, lookup, contour, point, extra, porosity,
                     thickness, resist, resist2, sephead, head, head2, given, label);
}
int COREmlcountconst() {
  GATED(Exchange);
  return core::MLCOUNTCONST();
}
int COREmlcountgiven() {
  GATED(Exchange);
  return core::MLCOUNTGIVEN();
}
int COREmlcountleaky() {
  GATED(Exchange);
  return core::MLCOUNTLEAKY();
}
int COREmlcountmres() {
  GATED(Exchange);
  return core::MLCOUNTMRES();
}
int COREmlcountres() {
  GATED(Exchange);
  return core::MLCOUNTRES();
}
// Works on the caller's span and asks no gate. n is passed separately from the span's own size, so
// it should not exceed the number of values the span holds.
void COREmlfillsteps(const std::complex<double>& step, double& twice,
                     std::span<std::complex<double>> values, int n) {
  core::MLFILLSTEPS(step, twice, values, n);
}
void COREmlgeneratepoly() {
  GATED(Exchange);
  core::MLGENERATEPOLY();
}
// The four element getters from here on have different lists: the leaky and single-resistance ones
// also return lookup between point and extra, while this one and COREmlgetmreselement do not.
// Their label is a bare pointer without a capacity, so the caller must provide the room.
void COREmlgetgivenelement(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                           double& strength, int& polygon, int* label, int& length) {
  GATED(Exchange);
  core::MLGETGIVENELEMENT(layer, top, i, point, extra, strength, polygon, label, length);
}
void COREmlgetleakyelement(int& bed, int& bed2, int& i, std::complex<double>& point, int& lookup,
                           int& extra, double& resist, double& porosity, int& polygon, int* label,
                           int& length) {
  GATED(Exchange);
  core::MLGETLEAKYELEMENT(bed, bed2, i, point, lookup, extra, resist, porosity, polygon, label,
                          length);
}
// Carries two resistances and two heads with sephead between the groups. These are all double
// references, so a wrong order compiles without complaint.
void COREmlgetmreselement(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                          double& resist1, double& resist2, double& sephead, double& head1,
                          double& head2, double& thickness, int& polygon, int* label,
                          int& length) {
  GATED(Exchange);
  core::MLGETMRESELEMENT(layer, top, i, point, extra, resist1, resist2, sephead, head1, head2,
                         thickness, polygon, label, length);
}
void COREmlgetreselement(int& layer, int& top, int& i, std::complex<double>& point, int& lookup,
                         int& extra, double& resist, double& head, double& thickness,
                         int& polygon, int* label, int& length) {
  GATED(Exchange);
  core::MLGETRESELEMENT(layer, top, i, point, lookup, extra, resist, head, thickness, polygon,
                        label, length);
}
// These five limits are read without a gate check, so input can be measured against them before an
// exchange starts.
int COREmlmaxcontours() { return core::MLMAXCONTOURS(); }
int COREmlmaxelements() { return core::MLMAXELEMENTS(); }
int COREmlmaxproducts() { return core::MLMAXPRODUCTS(); }
int COREmlmaxsides() { return core::MLMAXSIDES(); }
int COREmlmaxtotsides() { return core::MLMAXTOTSIDES(); }

}  // namespace aem
