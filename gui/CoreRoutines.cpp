/*
 * Hands calls from the GUI on to routines in the core namespace, one thin wrapper to a routine,
 * and converts arguments and results where the two sides use different types. Flags become ints,
 * core truth values become 1 or 0, some doubles are rounded to float, and paths become integer
 * codes. The model stays in the core; the state kept here is one map of call counts, keyed by
 * wrapper name. Each CORE function adds to its own count before it does anything else, and
 * coreCallCount reads the totals. The counters are plain ints without a lock, so calls must not
 * overlap between threads.
 */
#include "gui/CoreRoutines.h"

#include <map>

#include "core/aquifer/aqdata.h"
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
#include "core/trace/vardens.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlreset.h"
#include "core/warel/warel.h"
#include "core/shell/entry.h"
#include "core/shell/mainloop.h"
#include "core/shell/modelstate.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "core/solver/solver.h"
#include "core/trace/trinput.h"
#include "gui/GuiAssert.h"
#include "gui/Misc.h"

namespace aem {

// The well wrappers spell their label type as int[16] instead of using the constant. If the core's
// label length changed, this would stop the build before the core could run past those arrays.
static_assert(core::WLLABELCODES == 16, "well labels are 16 codes");
// COREgetgridstring sizes its buffer from the constant and would follow a new length without
// complaint, so this makes such a change show up at build time.
static_assert(core::GRIDNAMELEN == 200, "the grid description is 200 codes");

namespace {

// The map is built on first use, so it also works for a call made during static initialisation.
// Wrappers keep references to its values, which is sound because a std::map never moves an entry
// when others are added. A container that relocates its elements could not replace it.
std::map<std::string, int, std::less<>>& counts() {
  static std::map<std::string, int, std::less<>> c;
  return c;
}

// The counter of the named wrapper, made on its first call.
int& counter(const char* name) { return counts()[name]; }

// Counts one call of the enclosing wrapper.
#define COUNT_CALL()                      \
  static int& calls_ = counter(__func__); \
  ++calls_

// For core routines whose flag is a plain int. Arguments of type core::LOGICAL are passed on as
// they are or made with core::LF.
int coreInt(bool truth) { return truth ? 1 : 0; }

// A path as the core's file-name integers, cut to 80 characters.
void pathCall(void (*routine)(const int*, int), const std::string& path) {
  // The array starts uninitialised, so the conversion has to fill every code that the final n
  // covers. It lives only until this function returns; a routine that needs the name later must
  // copy it.
  int codes[80];
  // Goes in as the room available; whatever value n holds after the conversion is the length the
  // routine is given.
  int n = 80;
  GuiToCoreString(path, codes, n);
  routine(codes, n);
}

}  // namespace

// Takes the bare function name, as __func__ spells it: after two calls of COREnoop,
// coreCallCount("COREnoop") gives 2. It searches with find and not with [], so asking about a name
// adds no entry. A wrapper that has not run yet gives 0, and so does a misspelt name.
int coreCallCount(const std::string& wrapper) {
  auto it = counts().find(wrapper);
  return it == counts().end() ? 0 : it->second;
}

// Sets the counts to zero in place. The map must not be cleared instead: every wrapper that has
// run holds a static reference to its entry, and the next call would then write through a dangling
// reference.
void resetCoreCallCountsForTest() {
  for (auto& entry : counts()) entry.second = 0;
}

void COREguisetup(bool setup, bool initialize) {
  // The macro's static reference is bound on the wrapper's first call, so the map is searched once
  // per wrapper and later calls only increment. It declares a name and expands to two statements,
  // so it belongs once at the top of a function body, not under an unbraced if. Overloads with the
  // same name would share one count.
  COUNT_CALL();
  // The two flags exclude each other because the core gets a single code for both. The count has
  // already been raised when this check runs.
  AEM_ASSERT(!(setup && initialize));
  // Setup gives 1, initialize gives 2 and neither gives 0; for example COREguisetup(false, true)
  // sends 2.
  core::GUISETUP(setup ? 1 : initialize ? 2 : 0);
}

// Reaches no core routine; the raised count is its only effect.
void COREnoop() { COUNT_CALL(); }
int CORElfmainwaits() {
  COUNT_CALL();
  // Any nonzero answer becomes exactly 1, so -1 from the core also gives 1 and callers may compare
  // with 1. The other wrappers that end in this test follow the same rule.
  return core::LFMAINWAITS() != 0 ? 1 : 0;
}

void COREputilayer(int layer, bool ask, bool refresh) {
  COUNT_CALL();
  core::PUTILAYER(layer, coreInt(ask), coreInt(refresh));
}
void COREputboundary(int top, bool refresh) {
  COUNT_CALL();
  core::PUTBOUNDARY(top, coreInt(refresh));
}
void COREplsetautoclear(bool on) {
  COUNT_CALL();
  core::PLSETAUTOCLEAR(coreInt(on));
}
void COREiosetoverwrite(bool on) {
  COUNT_CALL();
  core::IOSETOVERWRITE(coreInt(on));
}
int CORElfsolvecheck(bool print) {
  COUNT_CALL();
  return core::LFSOLVECHECK(coreInt(print)) != 0 ? 1 : 0;
}

// Nothing is returned, so the caller learns nothing here about how the read went. Keep the path
// within 80 characters: a longer one reaches the core shortened and so names a different file. The
// same holds for COREwritegridfile.
void COREreadgridfile(const std::string& path) {
  COUNT_CALL();
  pathCall(core::READGRIDFILE, path);
}
void COREwritegridfile(const std::string& path) {
  COUNT_CALL();
  pathCall(core::WRITEGRIDFILE, path);
}
std::string COREgetgridstring() {
  COUNT_CALL();
  int codes[core::GRIDNAMELEN];
  // Starting from zero means that no uninitialised code is converted if the core leaves the length
  // alone.
  int length = 0;
  core::GETGRIDSTRING(codes, length);
  // Keeps the conversion inside the array if the core reports more than it holds: a length of 250
  // is treated as 200.
  if (length > core::GRIDNAMELEN) length = core::GRIDNAMELEN;
  return CoreToGuiString(codes, length);
}

void COREplmovedraw(const std::complex<double>& point, int mode) {
  COUNT_CALL();
  // The core takes the point as two floats, x then y. A float holds about seven significant
  // digits, so large coordinates are rounded: 1234567.89 arrives as 1234567.875.
  const float p[2] = {static_cast<float>(point.real()), static_cast<float>(point.imag())};
  core::PLMOVEDRAW(p, mode);
}
void COREgrgetminmax(double& minimum, double& maximum) {
  COUNT_CALL();
  // Floats are needed because the core fills float references, which cannot bind to the caller's
  // doubles. The zeros give both results a defined value even if the core writes nothing.
  float lo = 0.0f, hi = 0.0f;
  core::GRGETMINMAX(lo, hi);
  minimum = lo;
  maximum = hi;
}
void COREautocontourlevels(int dflt, int& n, double& start, double& step, double& end, int& status,
                           int given) {
  COUNT_CALL();
  // These three go both ways: the caller's values are read here and written back after the call,
  // so they must be set beforehand. Even a value the core leaves alone returns rounded to single
  // precision; a step of 0.1 comes back as about 0.1000000015.
  float s = static_cast<float>(start), d = static_cast<float>(step), e = static_cast<float>(end);
  core::AUTOCONTOURLEVELS(dflt, n, s, d, e, status, given);
  start = s;
  step = d;
  end = e;
}

namespace {
// Narrows a point for the three functions below, whose core routines are given single precision.
// Large coordinates lose digits just as they do in COREplmovedraw.
std::complex<float> single(const std::complex<double>& z) {
  return {static_cast<float>(z.real()), static_cast<float>(z.imag())};
}
}  // namespace

// The last argument has no name and no effect; it is accepted and dropped. This function and the
// next two have the same parameter and return types, so one function pointer type fits all three.
double COREatfhead4(int layer, int boundary, const std::complex<double>& point, double) {
  COUNT_CALL();
  return core::ATFHEAD4(layer, boundary, single(point));
}
// Despite its name, the first argument is still handed to the core, so callers should not pass an
// arbitrary value without looking at ATLRES4.
double COREatlres4(int unused, int boundary, const std::complex<double>& point, double) {
  COUNT_CALL();
  return core::ATLRES4(unused, boundary, single(point));
}
double COREatrres4(int layer, int boundary, const std::complex<double>& point, double) {
  COUNT_CALL();
  return core::ATRRES4(layer, boundary, single(point));
}

// The core writes its result into its first argument. A separate local takes that place, so z =
// COREcxtolocal(z, z1, z2) does not alter z while the core is still reading it. The next four
// functions use the same pattern.
std::complex<double> COREcxtolocal(const std::complex<double>& z, const std::complex<double>& z1,
                                   const std::complex<double>& z2) {
  COUNT_CALL();
  std::complex<double> out(0.0, 0.0);
  core::CXTOLOCAL(out, z, z1, z2);
  return out;
}
std::complex<double> COREcxfromlocal(const std::complex<double>& Z, const std::complex<double>& z1,
                                     const std::complex<double>& z2) {
  COUNT_CALL();
  std::complex<double> out(0.0, 0.0);
  core::CXFROMLOCAL(out, Z, z1, z2);
  return out;
}
std::complex<double> COREcxarctolocal(const std::complex<double>& t, const std::complex<double>& a,
                                      double r, const std::complex<double>& z1,
                                      const std::complex<double>& z2) {
  COUNT_CALL();
  std::complex<double> out(0.0, 0.0);
  core::CXARCTOLOCAL(out, t, a, r, z1, z2);
  return out;
}
// Neither n nor c is checked here. The caller must supply as many coefficients as CXSERIES reads
// for that n, and the same goes for the inverse series below.
std::complex<double> COREcxseries(int n, const std::complex<double>* c,
                                  const std::complex<double>& z) {
  COUNT_CALL();
  std::complex<double> out(0.0, 0.0);
  core::CXSERIES(out, n, c, z);
  return out;
}
std::complex<double> COREcxseriesinv(int n, const std::complex<double>* c,
                                     const std::complex<double>& z) {
  COUNT_CALL();
  std::complex<double> out(0.0, 0.0);
  core::CXSERIESINV(out, n, c, z);
  return out;
}

int COREgetleakbnd() {
  COUNT_CALL();
  // The value is kept as a number and not reduced to 1 or 0 as in the yes/no wrappers.
  return static_cast<int>(core::GETLEAKBND());
}

void COREdensitydefaults() {
  COUNT_CALL();
  core::DENSITYDEFAULTS();
}
void COREdrawlayout(int layer) {
  COUNT_CALL();
  core::DRAWLAYOUT(layer);
}
void COREentertrace() {
  COUNT_CALL();
  core::ENTERTRACE();
}
int COREfirstfreelayer() {
  COUNT_CALL();
  return core::FIRSTFREELAYER();
}
void COREgenaquitards(int& arg) {
  COUNT_CALL();
  core::GENAQUITARDS(arg);
}
void COREgenvarelstorage() {
  COUNT_CALL();
  core::GENVARELSTORAGE();
}
void COREgrclearminmax() {
  COUNT_CALL();
  core::GRCLEARMINMAX();
}
void COREguiallocwarels() {
  COUNT_CALL();
  core::GUIALLOCWARELS();
}
void COREinitgridscratch() {
  COUNT_CALL();
  core::INITGRIDSCRATCH();
}
// The wrapper does no size check on the bare pointer out, so the caller must provide room for all
// the codes the core may write.
char COREioprefixnamegui(int* out, int code, int& outlength) {
  COUNT_CALL();
  return core::IOPREFIXNAMEGUI(out, code, outlength);
}
int CORElfplfitwindow() {
  COUNT_CALL();
  return core::LFPLFITWINDOW() != 0 ? 1 : 0;
}
// Takes codes that are already converted, unlike COREreadgridfile, which accepts a path. The cut
// to 80 characters in pathCall therefore does not apply, and the caller answers for the length.
void COREputfilename(const int* codes, int length) {
  COUNT_CALL();
  core::PUTFILENAME(codes, length);
}
void COREreadgridscratch() {
  COUNT_CALL();
  core::READGRIDSCRATCH();
}
void COREresumetrace() {
  COUNT_CALL();
  core::RESUMETRACE();
}
void COREresumetracesection() {
  COUNT_CALL();
  core::RESUMETRACESECTION();
}
void COREaqadddata(int kind, int layer, int poly, double value, const std::complex<double>& z) {
  COUNT_CALL();
  core::AQADDDATA(kind, layer, poly, value, z);
}
// The core's int is returned as it is, not turned into 1 or 0, so it has to be read by the rules
// of AQADDPOLY and not as a plain truth value.
int COREaqaddpoly(int layer, int bnPoly) {
  COUNT_CALL();
  return core::AQADDPOLY(layer, bnPoly);
}
// Only d, in the middle of the list, is passed by value; the arguments around it are references
// through which the core hands back the data.
void COREaqgetdata(int& kind, int& layer, int& bnPoly, int d, double& value,
                   std::complex<double>& z) {
  COUNT_CALL();
  core::AQGETDATA(kind, layer, bnPoly, d, value, z);
}
int COREaqgetdatabnpoly(int d) {
  COUNT_CALL();
  return core::AQGETDATABNPOLY(d);
}
int COREaqgetdatalayer(int d) {
  COUNT_CALL();
  return core::AQGETDATALAYER(d);
}
// The values come in the same order in which COREaqputlayer takes them, so a layer can be read,
// changed in one value and put back.
void COREaqgetlayer(int layer, double& base, double& k, double& H, double& por,
                    core::LOGICAL& set) {
  COUNT_CALL();
  core::AQGETLAYER(layer, base, k, H, por, set);
}
int COREaqgetndata() {
  COUNT_CALL();
  return core::AQGETNDATA();
}
int COREaqgetnlayers() {
  COUNT_CALL();
  return core::AQGETNLAYERS();
}
// This and the other limits are asked from the core at run time and are not constant expressions,
// so storage sized by them has to be allocated dynamically.
int COREaqmaxdata() {
  COUNT_CALL();
  return core::AQMAXDATA();
}
int COREaqmaxlayers() {
  COUNT_CALL();
  return core::AQMAXLAYERS();
}
int COREaqmaxpoly() {
  COUNT_CALL();
  return core::AQMAXPOLY();
}
int COREaqprepare(core::LOGICAL entered, core::LOGICAL lowerCase) {
  COUNT_CALL();
  return core::AQPREPARE(entered, lowerCase) != 0 ? 1 : 0;
}
// The order here is k, H, base, por, while COREaqgetlayer has base, k, H, por. All four are
// doubles, so the compiler will not notice a call that mixes up the two.
void COREaqproperties(int layer, const std::complex<double>& z, double& k, double& H, double& base,
                      double& por) {
  COUNT_CALL();
  core::AQPROPERTIES(layer, z, k, H, base, por);
}
void COREaqputlayer(int layer, double base, double k, double H, double por, core::LOGICAL set) {
  COUNT_CALL();
  core::AQPUTLAYER(layer, base, k, H, por, set);
}
void COREaqresetgui() {
  COUNT_CALL();
  core::AQRESETGUI();
}
// Unlike the other setchanged wrappers, this one returns something: the core's own LOGICAL, not
// turned into 1 or 0. Compare it with 0, not with 1.
core::LOGICAL COREaqsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  return core::AQSETCHANGED(flag);
}
// Two pointer and count pairs, nodes with n and codes with nk. The counts are passed on unchecked,
// so each must match its array.
void COREbnaddpolygon(const std::complex<double>* nodes, int n, const int* codes, int nk) {
  COUNT_CALL();
  core::BNADDPOLYGON(nodes, n, codes, nk);
}
void COREbnboxes() {
  COUNT_CALL();
  core::BNBOXES();
}
int COREbngetnpoly() {
  COUNT_CALL();
  return core::BNGETNPOLY();
}
// The spans carry the room available, while n and keyLength are separate references for the counts
// in use. After the call, read only as many entries as those counts say.
void COREbngetpolygon(std::span<std::complex<double>> nodes, int& n, std::span<int> codes,
                      int& keyLength, int p) {
  COUNT_CALL();
  core::BNGETPOLYGON(nodes, n, codes, keyLength, p);
}
int COREbnmaxpoly() {
  COUNT_CALL();
  return core::BNMAXPOLY();
}
int COREbnmaxsides() {
  COUNT_CALL();
  return core::BNMAXSIDES();
}
void COREbnresetgui() {
  COUNT_CALL();
  core::BNRESETGUI();
}
void COREbnsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::BNSETCHANGED(flag);
}
void COREcuarcparams(const std::complex<double>& z1, const std::complex<double>& zt,
                     const std::complex<double>& z2, std::complex<double>& a, double& r,
                     double& alpha1, double& alpha2) {
  COUNT_CALL();
  core::CUARCPARAMS(z1, zt, z2, a, r, alpha1, alpha2);
}
int COREcuarcpointat(const std::complex<double>& z, const std::complex<double>& z1,
                     const std::complex<double>& z2, const std::complex<double>& a, double r,
                     std::complex<double>& point, double& distance, double tolerance) {
  COUNT_CALL();
  return core::CUARCPOINTAT(z, z1, z2, a, r, point, distance, tolerance) != 0 ? 1 : 0;
}
// The result is passed back unchanged, so a negative value or one above 1 would survive, which the
// yes/no wrappers would not allow.
int COREcudirection(const std::complex<double>& z1, const std::complex<double>& z2,
                    const std::complex<double>& p, const std::complex<double>& q) {
  COUNT_CALL();
  return core::CUDIRECTION(z1, z2, p, q);
}
void COREcusetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::CUSETCHANGED(flag);
}
void COREgetrfpoint(int layer, double& head, std::complex<double>& z, core::LOGICAL& set) {
  COUNT_CALL();
  core::GetRfPoint(layer, head, z, set);
}
// Asks about the flag side of COREaqsetchanged, but in another type: the answer is an int of 1 or
// 0, while the setters take a core::LOGICAL. Use core::LF to turn a truth value into one.
int CORElfaqchanged() {
  COUNT_CALL();
  return core::LFAQCHANGED() != 0 ? 1 : 0;
}
int CORElfbnchanged() {
  COUNT_CALL();
  return core::LFBNCHANGED() != 0 ? 1 : 0;
}
int CORElfbninlist(const std::complex<double>& z, int n, const std::complex<double>* v) {
  COUNT_CALL();
  return core::LFBNINLIST(z, n, v) != 0 ? 1 : 0;
}
int CORElfcuargtest(const std::complex<double>& z, const std::complex<double>& z1,
                    const std::complex<double>& z2, double s) {
  COUNT_CALL();
  return core::LFCUARGTEST(z, z1, z2, s) != 0 ? 1 : 0;
}
int CORElfcuchanged() {
  COUNT_CALL();
  return core::LFCUCHANGED() != 0 ? 1 : 0;
}
int CORElfcupastend(const std::complex<double>& z, const std::complex<double>& z1,
                    const std::complex<double>& z2, std::complex<double>& projection) {
  COUNT_CALL();
  return core::LFCUPASTEND(z, z1, z2, projection) != 0 ? 1 : 0;
}
int CORElfrfchanged() {
  COUNT_CALL();
  return core::LfRfChanged() != 0 ? 1 : 0;
}
int CORElfrfset(int iLayer) {
  COUNT_CALL();
  return core::LfRfSet(iLayer) != 0 ? 1 : 0;
}
void COREputrfchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::PutRfChanged(flag);
}
void COREputrfpoint(int layer, double head, const std::complex<double>& z, core::LOGICAL set) {
  COUNT_CALL();
  core::PutRfPoint(layer, head, z, set);
}
void COREputrfset(int iLayer, core::LOGICAL flag) {
  COUNT_CALL();
  core::PutRfSet(iLayer, flag);
}
// Only end is const. The core is able to change start and tip, so keep copies if the original
// points are needed after the call.
int COREstraddsegment(core::LOGICAL line, std::complex<double>& start,
                      const std::complex<double>& end, std::complex<double>& tip) {
  COUNT_CALL();
  return core::STRADDSEGMENT(line, start, end, tip) != 0 ? 1 : 0;
}
int COREstraddstring(const int* codes, int length, core::LOGICAL open) {
  COUNT_CALL();
  return core::STRADDSTRING(codes, length, open) != 0 ? 1 : 0;
}
// The count comes back through the argument and not as a return value, unlike COREbngetnpoly.
void COREstrgetnstrgui(int& n) {
  COUNT_CALL();
  core::STRGETNSTRGUI(n);
}
void COREstrgetsegment(int s, int q, core::LOGICAL& line, std::complex<double>& start,
                       std::complex<double>& end, std::complex<double>& tip) {
  COUNT_CALL();
  core::STRGETSEGMENT(s, q, line, start, end, tip);
}
void COREstrgetstring(int s, std::span<int> codes, int& length, core::LOGICAL& open,
                      double& tolerance, int& segments) {
  COUNT_CALL();
  core::STRGETSTRING(s, codes, length, open, tolerance, segments);
}
void COREstrresetgui() {
  COUNT_CALL();
  core::STRRESETGUI();
}
int COREstrtiponline(const std::complex<double>& start, const std::complex<double>& tip,
                     const std::complex<double>& end) {
  COUNT_CALL();
  return core::STRTIPONLINE(start, tip, end) != 0 ? 1 : 0;
}
// Both arrays are bare pointers, c for reading and g for writing, and no sizes are checked. The
// caller must allocate g for all the terms that the given n and m produce.
void COREdilogseriesa(double a, int n, int m, const double* c, double* g) {
  COUNT_CALL();
  core::DILOGSERIESA(a, n, m, c, g);
}
void COREdilogseriesb(int n, const double* c, double* g) {
  COUNT_CALL();
  core::DILOGSERIESB(n, c, g);
}
// The two output arrays have the same type, and out2 stands before x while out1 comes last, so
// swapping them still compiles. The argument named unused is passed to the core as well.
void CORElogexpcoef(int n, int m, const std::complex<double>* a, const std::complex<double>& unused,
                    const std::complex<double>& s, const std::complex<double>& b,
                    const std::complex<double>& c, const std::complex<double>& d,
                    std::complex<double>* out2, double x, std::complex<double>* out1) {
  COUNT_CALL();
  core::LOGEXPCOEF(n, m, a, unused, s, b, c, d, out2, x, out1);
}
void COREdbcountpoly() {
  COUNT_CALL();
  core::DBCOUNTLAYER();
}
void COREdbget(int i, int& layer, std::complex<double>& z1, std::complex<double>& z2, int& order,
               int& overspec) {
  COUNT_CALL();
  core::DBGET(i, layer, z1, z2, order, overspec);
}
int COREdbgetnumber() {
  COUNT_CALL();
  return core::DBGETNUMBER();
}
// Takes the fields that COREdbget gives back but no index, so this call cannot address an existing
// element by its number.
void COREdbput(int layer, const std::complex<double>& z1, const std::complex<double>& z2, int order,
               int overspec) {
  COUNT_CALL();
  core::DBPUT(layer, z1, z2, order, overspec);
}
void COREdbresetgui() {
  COUNT_CALL();
  core::DBRESETGUI();
}
void COREdbsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::DBSETCHANGED(flag);
}
void COREdrlayout(int layer) {
  COUNT_CALL();
  core::DRLAYOUT(layer);
}
int COREgetcurlayer() {
  COUNT_CALL();
  return core::GETCURLAYER();
}
int COREgvgetnpond() {
  COUNT_CALL();
  return core::GVGETNPOND();
}
void COREgvgetpond(int i, std::complex<double>& centre, double& radius, double& rate) {
  COUNT_CALL();
  core::GVGETPOND(i, centre, radius, rate);
}
void COREgvgetuniformflow(int layer, double& q0, double& angleDegrees) {
  COUNT_CALL();
  core::GVGETUNIFORM(layer, q0, angleDegrees);
}
void COREgvgetrainarea(double& n, std::complex<double>& centre, double& a, double& b,
                       double& angleDegrees) {
  COUNT_CALL();
  core::GVGETRAINAREA(n, centre, a, b, angleDegrees);
}
void COREgvlayout(int layer) {
  COUNT_CALL();
  core::GVLAYOUT(layer);
}
int CORElfdbchanged() {
  COUNT_CALL();
  return core::LFDBCHANGED() != 0 ? 1 : 0;
}
int CORElfsegnear(const std::complex<double>& z, const std::complex<double>& z1,
                  const std::complex<double>& z2, std::complex<double>& znear, double& dist,
                  double tol) {
  COUNT_CALL();
  return core::LFSEGNEAR(z, z1, z2, znear, dist, tol) != 0 ? 1 : 0;
}
int CORElfupperbnd() {
  COUNT_CALL();
  return core::LFUPPERBND() != 0 ? 1 : 0;
}
int CORElfwlchanged() {
  COUNT_CALL();
  return core::LFWLCHANGED() != 0 ? 1 : 0;
}
void CORElslayout(int layer) {
  COUNT_CALL();
  core::LSLAYOUT(layer);
}
int CORElsnumber() {
  COUNT_CALL();
  return core::LSNUMBER();
}
void CORElswrite() {
  COUNT_CALL();
  core::LSWRITE();
}
void COREdrwrite() {
  COUNT_CALL();
  core::DRWRITE();
}
int COREdrnumber() {
  COUNT_CALL();
  return core::DRNUMBER();
}
// A reference to int[16] accepts only an array of exactly that size, so a shorter label fails to
// compile. The assertion at the top ties this 16 to the core's constant.
void COREwladdtrans(int layer, const std::complex<double>& centre, double radius, double rate,
                    double startTime, double specificYield, const int (&label)[16]) {
  COUNT_CALL();
  core::WLADDTRANS(layer, centre, radius, rate, startTime, specificYield, label);
}
void COREwladdwell(int layer, int n, int kind, const std::complex<double>& centre, double radius,
                   double value, const int (&label)[16]) {
  COUNT_CALL();
  core::WLADDWELL(layer, n, kind, centre, radius, value, label);
}
// The index is a non-const reference, like the outputs, so the core is able to change it. A loop
// that passes its own counter depends on the core leaving it alone; passing a copy avoids that.
// The other three well getters work alike.
void COREwlgetgiven(int& layer, int& index, std::complex<double>& centre, double& radius,
                    double& rate, int (&label)[16], int& labelLength) {
  COUNT_CALL();
  core::WLGETGIVEN(layer, index, centre, radius, rate, label, labelLength);
}
void COREwlgethead(int& layer, int& index, std::complex<double>& centre, double& radius,
                   double& head, int (&label)[16], int& labelLength) {
  COUNT_CALL();
  core::WLGETHEAD(layer, index, centre, radius, head, label, labelLength);
}
void COREwlgetmulti(int& layer, int& nl, int& index, std::complex<double>& centre, double& radius,
                    double& totalRate, int (&label)[16], int& labelLength) {
  COUNT_CALL();
  core::WLGETMULTI(layer, nl, index, centre, radius, totalRate, label, labelLength);
}
void COREwlgettrans(int& layer, int& index, std::complex<double>& centre, double& radius,
                    double& rate, double& startTime, double& specificYield, int (&label)[16],
                    int& labelLength) {
  COUNT_CALL();
  core::WLGETTRANS(layer, index, centre, radius, rate, startTime, specificYield, label,
                   labelLength);
}
int COREwlmaxwells() {
  COUNT_CALL();
  return core::WLMAXWELLS();
}
int COREwlnumgiven() {
  COUNT_CALL();
  return core::WLNUMGIVEN();
}
int COREwlnumhead() {
  COUNT_CALL();
  return core::WLNUMHEAD();
}
int COREwlnummulti() {
  COUNT_CALL();
  return core::WLNUMMULTI();
}
int COREwlnumtrans() {
  COUNT_CALL();
  return core::WLNUMTRANS();
}
void COREwlresetgui() {
  COUNT_CALL();
  core::WLRESETGUI();
}
void COREwlsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::WLSETCHANGED(flag);
}
void COREsoreset() {
  COUNT_CALL();
  core::SORESET();
}
void COREdrawin() {
  COUNT_CALL();
  core::DRAWIN();
}
void COREgrsetkind(int kind) {
  COUNT_CALL();
  core::GRSETKIND(kind);
}
int CORElfgrnotset() {
  COUNT_CALL();
  return core::LFGRNOTSET() != 0 ? 1 : 0;
}
int CORElfiooverwrite() {
  COUNT_CALL();
  return core::LFIOOVERWRITE() != 0 ? 1 : 0;
}
int CORElfplautoclear() {
  COUNT_CALL();
  return core::LFPLAUTOCLEAR() != 0 ? 1 : 0;
}
void COREmpplot() {
  COUNT_CALL();
  core::MPPLOT();
}
void COREplbell() {
  COUNT_CALL();
  core::PLBELL();
}
void COREplendplot() {
  COUNT_CALL();
  core::PLENDPLOT();
}
// The window is exchanged in floats on both sides, so no conversion happens here. Callers that
// work in doubles must declare float variables for the results.
void COREplgetwin(float& x1, float& y1, float& x2, float& y2) {
  COUNT_CALL();
  core::PLGETWIN(x1, y1, x2, y2);
}
void COREplsetmarkersize(int value) {
  COUNT_CALL();
  core::PLSETLINESTYLE(value);
}
void COREplsetwindow(float x1, float y1, float x2, float y2) {
  COUNT_CALL();
  core::PLSETWINDOW(x1, y1, x2, y2);
}
int COREcugetmaxdatapts() {
  COUNT_CALL();
  return core::CUGETMAXDATAPTS();
}
int COREcugetmaxgeoms() {
  COUNT_CALL();
  return core::CUGETMAXGEOMS();
}
int COREcugetmaxgeonodes() {
  COUNT_CALL();
  return core::CUGETMAXGEONODES();
}
int COREcugetmaxnodes() {
  COUNT_CALL();
  return core::CUGETMAXNODES();
}
int COREcugetmaxstrings() {
  COUNT_CALL();
  return core::CUGETMAXSTRINGS();
}
int COREcugetstrgeom(int n) {
  COUNT_CALL();
  return core::CUGETSTRGEOM(n);
}
void COREcureset() {
  COUNT_CALL();
  core::CURESET();
}
// After n and k, the values follow the order that CORElfcusetbc takes, so what is read here can be
// given back unchanged. Eight neighbouring arguments are doubles, and the compiler cannot catch
// two that are swapped.
void COREcusendbc(int n, int k, std::complex<double>& z, double& resistance1, double& resistance2,
                  double& width, double& porosity, double& transmissivity, double& discharge,
                  double& head, double& sepHead) {
  COUNT_CALL();
  core::CUSENDBC(n, k, z, resistance1, resistance2, width, porosity, transmissivity, discharge,
                 head, sepHead);
}
void COREcusendelement(int n, int k, int& dof, double& overspec) {
  COUNT_CALL();
  core::CUSENDELEMENT(n, k, dof, overspec);
}
void COREcusendnumstr(int& count) {
  COUNT_CALL();
  core::CUSENDNUMSTR(count);
}
// Returns the four values that CORElfcusetstr accepts, in the same order, followed by two counts
// that the setter does not take.
void COREcusendstr(int n, int& polyline, int& type, int& layer, double& discharge, int& ndata,
                   int& ncp) {
  COUNT_CALL();
  core::CUSENDSTR(n, polyline, type, layer, discharge, ndata, ncp);
}
int CORElfcugeneratecon() {
  COUNT_CALL();
  return core::LFCUGENERATECON() != 0 ? 1 : 0;
}
int CORElfcugenerateelem(int dof, double overspec) {
  COUNT_CALL();
  return core::LFCUGENERATEELEM(dof, overspec) != 0 ? 1 : 0;
}
// The point is a non-const reference although the other values are passed by value, so the core
// can alter it. Pass a copy if the original is still needed.
int CORElfcusetbc(std::complex<double>& z, double resistance1, double resistance2,
                  double width, double porosity, double transmissivity, double discharge,
                  double head, double sepHead) {
  COUNT_CALL();
  return core::LFCUSETBC(z, resistance1, resistance2, width, porosity, transmissivity, discharge,
                         head, sepHead) != 0
             ? 1
             : 0;
}
int CORElfcusetelement(int n, int dof, double overspec) {
  COUNT_CALL();
  return core::LFCUSETELEMENT(n, dof, overspec) != 0 ? 1 : 0;
}
int CORElfcusetgiven() {
  COUNT_CALL();
  return core::LFCUSETGIVEN() != 0 ? 1 : 0;
}
int CORElfcusetstr(int polyline, int type, int layer, double discharge) {
  COUNT_CALL();
  return core::LFCUSETSTR(polyline, type, layer, discharge) != 0 ? 1 : 0;
}
int CORElfcusetstrengthflags() {
  COUNT_CALL();
  return core::LFCUSETSTRENGTHFLAGS() != 0 ? 1 : 0;
}
int CORElfstrchanged() {
  COUNT_CALL();
  return core::LFSTRCHANGED() != 0 ? 1 : 0;
}
void COREstrsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::STRSETCHANGED(flag);
}
int COREarcheckpoly(const std::complex<double>& z1, const std::complex<double>& z2,
                    const std::complex<double>& z3, const std::complex<double>& z4,
                    std::complex<double>& controlPoint) {
  COUNT_CALL();
  return core::ARCHECKPOLY(z1, z2, z3, z4, controlPoint) != 0 ? 1 : 0;
}
// The label is a bare pointer here, not an int[16] as for the wells, so its size is not checked by
// the compiler. Of the arguments, only kind is passed by value; index, like the results, can be
// changed by the core.
void COREargetelem(int kind, int& layer, int& top, int& sepBed, int& index,
                   std::complex<double>& cp, std::complex<double>& c1, std::complex<double>& c2,
                   std::complex<double>& c3, std::complex<double>& c4, double& porosity,
                   double& thickness, double& resistance1, double& resistance2, double& sepHead,
                   double& head1, double& head2, double& strength, int* label, int& labelLength) {
  COUNT_CALL();
  core::ARGETELEM(kind, layer, top, sepBed, index, cp, c1, c2, c3, c4, porosity, thickness,
                  resistance1, resistance2, sepHead, head1, head2, strength, label, labelLength);
}
int COREargetmax() {
  COUNT_CALL();
  return core::ARGETMAX();
}
int COREargetngiven() {
  COUNT_CALL();
  return core::ARGETNGIVEN();
}
int COREargetnleaky() {
  COUNT_CALL();
  return core::ARGETNLEAKY();
}
int COREargetnmres() {
  COUNT_CALL();
  return core::ARGETNMRES();
}
int COREargetnres() {
  COUNT_CALL();
  return core::ARGETNRES();
}
// Takes the arguments in the order of COREargetelem, without index and label length. With no
// length given, label must hold as many codes as ARPUT reads, however short the text is. The int
// result is returned as the core gives it.
int COREarput(int kind, int layer, int boundary, int sepBed, const std::complex<double>& cp,
              const std::complex<double>& c1, const std::complex<double>& c2,
              const std::complex<double>& c3, const std::complex<double>& c4, double porosity,
              double thickness, double resistance1, double resistance2, double sepHead,
              double head1, double head2, double strength, const int* label) {
  COUNT_CALL();
  return core::ARPUT(kind, layer, boundary, sepBed, cp, c1, c2, c3, c4, porosity, thickness,
                     resistance1, resistance2, sepHead, head1, head2, strength, label);
}
void COREarresetgui() {
  COUNT_CALL();
  core::ARRESETGUI();
}
void COREarsetgeom(int flag) {
  COUNT_CALL();
  core::ARSETGEOM(flag);
}
int COREataddpoly(int LAYER, int BNPOLY) {
  COUNT_CALL();
  return core::ATADDPOLY(LAYER, BNPOLY);
}
int COREatgetmax() {
  COUNT_CALL();
  return core::ATGETMAX();
}
int COREatgetmaxnodes() {
  COUNT_CALL();
  return core::ATGETMAXNODES();
}
int COREatgetmaxpoly() {
  COUNT_CALL();
  return core::ATGETMAXPOLY();
}
int COREatgetmheadnlev(int K) {
  COUNT_CALL();
  return core::ATGETMHEADNLEV(K);
}
int COREatgetmresnlev(int K) {
  COUNT_CALL();
  return core::ATGETMRESNLEV(K);
}
int COREatgetnhead() {
  COUNT_CALL();
  return core::ATGETNHEAD();
}
int COREatgetnleaky() {
  COUNT_CALL();
  return core::ATGETNLEAKY();
}
int COREatgetnmhead() {
  COUNT_CALL();
  return core::ATGETNMHEAD();
}
int COREatgetnmres() {
  COUNT_CALL();
  return core::ATGETNMRES();
}
int COREatgetnres() {
  COUNT_CALL();
  return core::ATGETNRES();
}
// NLEV is delivered by the same call that fills TAB1 and TAB2, so the caller must size both tables
// beforehand for the largest number of levels that can occur. The label needs enough room in the
// same way.
void COREatgetpoint(int KIND, int& LAYER, int& ITOP, int& K, std::complex<double>& Z, double& DELTA,
                    double& VALUE, double* TAB1, double* TAB2, int& NLEV, int& BNPOLY, int* LABEL,
                    int& LABELLEN) {
  COUNT_CALL();
  core::ATGETPOINT(KIND, LAYER, ITOP, K, Z, DELTA, VALUE, TAB1, TAB2, NLEV, BNPOLY, LABEL,
                   LABELLEN);
}
// The polygon comes before Z here, but after NLEV in COREatgetpoint, so the argument list of one
// cannot be copied to the other. The tables are const and are only read.
void COREatput(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY, const std::complex<double>& Z,
               double DELTA, double VALUE, const double* TAB1, const double* TAB2, int NLEV,
               const int* LABEL) {
  COUNT_CALL();
  core::ATPUT(KIND, LAYER, IBOUND, IBED, IPOLY, Z, DELTA, VALUE, TAB1, TAB2, NLEV, LABEL);
}
void COREatresetgui() {
  COUNT_CALL();
  core::ATRESETGUI();
}
void COREatsetchanged(core::LOGICAL FLAG) {
  COUNT_CALL();
  core::ATSETCHANGED(FLAG);
}
int CORElfatchanged() {
  COUNT_CALL();
  return core::LFATCHANGED() != 0 ? 1 : 0;
}
void COREmlsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::MLSETCHANGED(flag);
}
int CORElfwachanged() {
  COUNT_CALL();
  return core::LFWACHANGED() != 0 ? 1 : 0;
}
int COREwagetmaxpersystem() {
  COUNT_CALL();
  return core::WAGETMAXPERSYSTEM();
}
int COREwagetsequence(int well, int member, int& boundary, int& layer, std::complex<double>& z,
                      double& discharge, double& radius, int& polygon) {
  COUNT_CALL();
  return core::WAGETSEQUENCE(well, member, boundary, layer, z, discharge, radius, polygon) != 0 ? 1
                                                                                                : 0;
}
int COREwagetwells() {
  COUNT_CALL();
  return core::WAGETWELLS();
}
void COREwaput(std::uint8_t flags, int boundary, int polygon, double resistance) {
  COUNT_CALL();
  // Only the lowest bit of flags counts: 1 and 3 both give true, while 2 gives false. core::LF
  // then turns the test into the core's own truth value.
  core::WAPUT(core::LF((flags & 1) != 0), boundary, polygon, resistance);
}
void COREwaputlabel(int layer, int topBoundary, int confined, const std::complex<double>& z,
                    double discharge, double radius, const int* label) {
  COUNT_CALL();
  // Any nonzero value of confined counts as true, so 1 and -1 have the same effect.
  core::LOGICAL closed = core::LF(confined != 0);
  core::WAPUTWELL(layer, topBoundary, closed, z, discharge, radius, label);
}
void COREwaresetgui() {
  COUNT_CALL();
  core::WARESETGUI();
}
void COREwasetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::WASETCHANGED(flag);
}
int CORElftrcursoron() {
  COUNT_CALL();
  return core::LFTRCURSORON() != 0 ? 1 : 0;
}
int CORElfvdchanged() {
  COUNT_CALL();
  return core::LFVDCHANGED() != 0 ? 1 : 0;
}
// The index i is passed by reference, as in the well getters, so a caller's loop counter is open
// to change by the core.
void COREvdget(int& i, int& layer, std::complex<double>& z, double& density, double& elevation,
               int& flag) {
  COUNT_CALL();
  core::VDGET(i, layer, z, density, elevation, flag);
}
int COREvdgetnumber() {
  COUNT_CALL();
  return core::VDGETNUMBER();
}
int COREvdgetmax() {
  COUNT_CALL();
  return core::VDGETMAX();
}
void COREvdput(int layer, const std::complex<double>& z, double density, double elevation,
               int flag) {
  COUNT_CALL();
  core::VDPUT(layer, z, density, elevation, flag);
}
void COREvdresetgui() {
  COUNT_CALL();
  core::VDRESETGUI();
}
void COREvdsetchanged(core::LOGICAL flag) {
  COUNT_CALL();
  core::VDSETCHANGED(flag);
}
void COREvdwrite() {
  COUNT_CALL();
  core::VDWRITE();
}

int CORElfmlchanged() {
  COUNT_CALL();
  return core::LFMLCHANGED() != 0 ? 1 : 0;
}
int COREmladdcontour(int layer, int polygon, int boundary, int kind) {
  COUNT_CALL();
  return core::MLADDCONTOUR(layer, polygon, boundary, kind);
}
// Among arguments otherwise passed by value, kind and resist are non-const references, so the core
// can write to them. Pass variables, and set them again before the next element if they should
// start from the same values.
void COREmladdelement(int& kind, int layer, int boundary, int bed, int lookup, int contour,
                      const std::complex<double>& point, core::LOGICAL extra, double porosity,
                      double thickness, double& resist, double resist2, double sephead,
                      double head, double head2, double given, const int* label) {
  COUNT_CALL();
  core::MLADDELEMENT(kind, layer, boundary, bed, lookup, contour, point, extra, porosity,
                     thickness, resist, resist2, sephead, head, head2, given, label);
}
// The count has to stand before the return, since nothing after it would run.
int COREmlcountconst() { COUNT_CALL(); return core::MLCOUNTCONST(); }
int COREmlcountgiven() { COUNT_CALL(); return core::MLCOUNTGIVEN(); }
int COREmlcountleaky() { COUNT_CALL(); return core::MLCOUNTLEAKY(); }
int COREmlcountmres() { COUNT_CALL(); return core::MLCOUNTMRES(); }
int COREmlcountres() { COUNT_CALL(); return core::MLCOUNTRES(); }
// The span knows its own size, yet n is passed separately and not compared with it here; n should
// not exceed the number of values.
void COREmlfillsteps(const std::complex<double>& step, double& twice,
                     std::span<std::complex<double>> values, int n) {
  COUNT_CALL();
  core::MLFILLSTEPS(step, twice, values, n);
}
void COREmlgeneratepoly() { COUNT_CALL(); core::MLGENERATEPOLY(); }
// In this getter and the three after it, extra is a plain int, whereas COREmladdelement takes the
// argument of that name as a core::LOGICAL.
void COREmlgetgivenelement(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                           double& strength, int& polygon, int* label, int& length) {
  COUNT_CALL();
  core::MLGETGIVENELEMENT(layer, top, i, point, extra, strength, polygon, label, length);
}
// The list opens with two beds where the other three getters have layer and top. All are ints, so
// a call written in the wrong order still compiles.
void COREmlgetleakyelement(int& bed, int& bed2, int& i, std::complex<double>& point, int& lookup,
                           int& extra, double& resist, double& porosity, int& polygon, int* label,
                           int& length) {
  COUNT_CALL();
  core::MLGETLEAKYELEMENT(bed, bed2, i, point, lookup, extra, resist, porosity, polygon, label,
                          length);
}
// Here thickness follows the heads, while COREmladdelement expects it before the resistances.
// Match these doubles by meaning and not by position when copying an element.
void COREmlgetmreselement(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                          double& resist1, double& resist2, double& sephead, double& head1,
                          double& head2, double& thickness, int& polygon, int* label,
                          int& length) {
  COUNT_CALL();
  core::MLGETMRESELEMENT(layer, top, i, point, extra, resist1, resist2, sephead, head1, head2,
                         thickness, polygon, label, length);
}
// Unlike COREmlgetmreselement, this one also returns lookup, placed between the point and extra,
// and it has a single resistance and a single head.
void COREmlgetreselement(int& layer, int& top, int& i, std::complex<double>& point, int& lookup,
                         int& extra, double& resist, double& head, double& thickness,
                         int& polygon, int* label, int& length) {
  COUNT_CALL();
  core::MLGETRESELEMENT(layer, top, i, point, lookup, extra, resist, head, thickness, polygon,
                        label, length);
}
int COREmlmaxcontours() { COUNT_CALL(); return core::MLMAXCONTOURS(); }
int COREmlmaxelements() { COUNT_CALL(); return core::MLMAXELEMENTS(); }
int COREmlmaxproducts() { COUNT_CALL(); return core::MLMAXPRODUCTS(); }
int COREmlmaxsides() { COUNT_CALL(); return core::MLMAXSIDES(); }
int COREmlmaxtotsides() { COUNT_CALL(); return core::MLMAXTOTSIDES(); }

}  // namespace aem
