// SD/CUREL-CHECK: a range of curvilinear strings of one boundary-condition type, their nodes,
// boundary values, strengths, topology, pool pointers and influence functions, and the
// control-point table of the range.
#include <complex>
#include <initializer_list>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/curel/cudata.h"
#include "core/curel/cudischarge.h"
#include "core/curel/cupieces.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/elements/superposition.h"
#include "core/numerics/cmap.h"
#include "core/output/plotopen.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/module_loop.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::cucheckmod;

namespace {

using namespace keywords::cucheckmod;

// Runs the interactive check of curvilinear strings: a command picks a range of strings of one
// type in one layer, and further commands list or change what is stored for them. SDCURELCHECK
// dispatches the commands; range and layer maintain the selection, and the listing functions reach
// their strings through eachInRange. The selection is kept in CUSTATE, where the control-point
// report reads it too, while g.rangeSet says whether it may be used. Numbers typed by the user
// count from 1 within a string and are turned into shared element and node indices by adding the
// string's first element and subtracting 1.
const MenuSpec kMenu{"check#curel#", "+++ILLEGAL OR MISSING PARAMETERS IN SD/CUREL-CHECK+++",
                     "+++ILLEGAL COMMAND IN SD/CUREL-CHECK++", kTable};
// Indexed by type number, with a blank filler at 0. The labels are padded to 16 characters so that
// the text after them in stringHeader lines up.
constexpr const char* kLabels[11] = {"",
                                     "LEAKY           ", "IMPERMEABLE     ", "CRACK           ",
                                     "DRAIN           ", "DISCHARGE DRAIN ", "HEAD SINK       ",
                                     "GIVEN DISCHARGE ", "LEFT DISCHARGE  ", "RESISTANCE      ",
                                     "MULTI-RESISTANCE"};

}  // namespace

namespace detail::cucheckmod {
// Holds the flag for a usable range and the numbers last read by strengthCommand. It lives at
// namespace level, so its contents outlast one visit to the module.
CuCheckState g;
}  // namespace detail::cucheckmod

namespace {

std::string e16(double v) { return fmtE(v, 16, 8); }
std::string e12(double v) { return fmtE(v, 12, 4); }
std::string c13(const cdouble& z) { return fmtE0(z.real(), 13, 5) + fmtE0(z.imag(), 13, 5); }
std::string p14(double v) { return fmtE0(v, 14, 6); }

// Called before a command is read. The flag goes by reference to checkRangeMessage, so a command
// refused for want of a range is reported on the pass after it.
void banner(bool& rangeMessage) {
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(CUSTATE.CHKLAYER, 4) +
                     "     Level=2  Routine=SD/CUREL-CHECK   ///",
                 "<SUMMARY><LAYER>(NR)<LAYOUT><PAGE><HELP><RETURN>",
                 "<RANGE>{<LEAKY>/<IMPERM>/<CRACK>/<DRAIN>/<QDRAIN>/<HEAD>/<GIVEN>/<LDISCH>/",
                 "        <RESISTANCE>/<MRESISTANCE>}STRING1[STRING2]",
                 "<CONTROL><STRENGTH><NODES><BVAL>"});
}

// Counted afresh at each call, since strings, layer or type may have changed after the range was
// set.
int countInLayer() { return CUGETNSTRLT(CUSTATE.CHKLAYER, CUSTATE.CHKTYPE); }

// Calls each(k, string) for the positions of the range that exist in the check layer now.
template <class Each>
void eachInRange(Each&& each) {
  // CHKFIRST can be 0 after a change of layer, so the loop starts at 1 at the least. The upper end
  // is clipped to the present count, and an empty layer gives no calls at all.
  const CuState& s = CUSTATE;
  const int last = checkClip(s.CHKLAST, countInLayer());
  for (int k = s.CHKFIRST < 1 ? 1 : s.CHKFIRST; k <= last; ++k)
    each(k, CUGETSTRLT(k, s.CHKLAYER, s.CHKTYPE));
}

void stringHeader(int k, int n) {
  KeyText key;
  CUGETSTRKEY(n, key);
  writeLines(4, {"LAYER" + fmtI(CUSTATE.CHKLAYER, 3) + " " + kLabels[CUSTATE.CHKTYPE] +
                 " STRING #" + fmtI(k, 4) + " KEY " + fmtA(key.view(), 32)});
}

std::string zz(const cdouble& z) { return e16(z.real()) + e16(z.imag()); }

// Reads type, first and optional last string. The selection is stored before it is tested, because
// countInLayer needs the new type; a failed test then withdraws g.rangeSet but leaves the numbers
// in CUSTATE. Readers of the range must therefore look at the flag first.
void range() {
  int type = 0;
  KWMATCH(kTypeTable, 2, type);
  if (anyParamFlag()) return;
  std::int32_t first = TOKENINT(3);
  // One number alone selects a single string: 3 means 3 to 3.
  std::int32_t last = first;
  if (tokenPresent(4)) last = TOKENINT(4);
  if (illegal()) return;
  if (first < 1) first = 1;
  CuState& s = CUSTATE;
  s.CHKTYPE = type;
  s.CHKFIRST = first;
  s.CHKLAST = last;
  g.rangeSet = true;
  // The three tests are independent and more than one message can appear. In a layer with 5
  // strings, 7 to 6 fails all of them: 5 < 7, 6 > 5 and 6 < 7.
  const int n = countInLayer();
  if (n < first) {
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " SUCH STRINGS+++"});
    g.rangeSet = false;
  }
  if (last > n) {
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(n, 6) + " SUCH STRINGS+++"});
    g.rangeSet = false;
  }
  if (last < first) {
    writeLines(3, {"+++START ADDRESS " + fmtI(first, 4) + " MUST BE LESS OR EQUAL TO END ADDRESS " +
                   fmtI(last, 4) + "+++"});
    g.rangeSet = false;
  }
}

// Changes the layer and fits the existing range to it. A range of 3 to 8 becomes 3 to 5 in a layer
// with 5 strings of the type; with 2 strings the first becomes 0, which marks the range as lost.
void layer() {
  std::int32_t n = CUSTATE.CHKLAYER;
  GETINT(n, 2);
  if (!illegal()) CUSTATE.CHKLAYER = AQCHKLAYER(n);
  CuState& s = CUSTATE;
  const int count = countInLayer();
  // CHKFIRST has to be tested before g.rangeSet is withdrawn below, as the 0 written here is the
  // signal for it.
  if (count < s.CHKFIRST) s.CHKFIRST = 0;
  if (count < s.CHKLAST) s.CHKLAST = count;
  if (s.CHKFIRST == 0) g.rangeSet = false;
}

// A string of ne elements has ne + 1 nodes, and element el runs from node el to node el + 1. With
// f = 10 and ne = 3 the loop writes nodes 10 to 12 and the last line writes node 13.
void nodes() {
  eachInRange([](int k, int n) {
    stringHeader(k, n);
    writeLines(4, {"                            X               Y"});
    const int f = CUGETFIRSTELT(n), ne = CUGETNELT(n);
    for (int e = 1; e <= ne; ++e) {
      const int el = f + e - 1;
      if (e == 1)
        writeLines(4, {"START  NODE  " + std::string(7, ' ') + zz(CUGETNODEZ(el))});
      else
        writeLines(4, {"NODE         " + fmtI(e, 4) + "   " + zz(CUGETNODEZ(el))});
      // Tip elements are listed without an anchor point.
      if (!isTrue(LFCUTIP(el)))
        writeLines(4, {"ANCHOR POINT " + fmtI(e, 4) + "   " + zz(CUGETARCZ(el))});
    }
    writeLines(4, {"END    NODE  " + std::string(7, ' ') + zz(CUGETNODEZ(f + ne))});
  });
}

// Column titles and values of one boundary-condition type.
const char* columnTitles(int type) {
  switch (type) {
    case bc::LEAK: return "RESISTANCE  THICKNESS    POROSITY";
    case bc::CRAC: return "TRANSMISSIVITY THICKNESS   POROSITY";
    case bc::HEAD: return "   HEAD     THICKNESS";
    case bc::GIVE: return "DISCHARGE   THICKNESS";
    case bc::LDIS: return "DISCHARGE     THICKNESS";
    case bc::RESI: return "RESISTANCE     HEAD     THICKNESS";
    case bc::MRES: return "RESISTANCE1 RESISTANCE2  SEP.HEAD";
    default: return "THICKNESS";
  }
}

// Filled by position from braces in boundaryValues, once for data points and once for control
// points, so the order of the fields must match both lists.
struct PointValues {
  double res1, res2, width, poros, trans, q, head, sephead;
};

// The row of one data or control point: one line, two for multi-resistance.
void valueRow(int type, int e, const cdouble& z, double arc, const PointValues& v) {
  std::string row =
      fmtI(e, 4) + " " + fmtEPlace(z.real(), 12, 4) + fmtEPlace(z.imag(), 12, 4) + " " + e12(arc);
  switch (type) {
    case bc::LEAK: row += e12(v.res1) + e12(v.width) + e12(v.poros); break;
    case bc::CRAC: row += e12(v.trans) + e12(v.width) + e12(v.poros); break;
    case bc::HEAD: row += e12(v.head) + e12(v.width); break;
    case bc::GIVE:
    case bc::LDIS: row += e12(v.q) + e12(v.width); break;
    case bc::RESI: row += e12(v.res1) + e12(v.head) + e12(v.width); break;
    case bc::MRES:
      // The first line already holds six values, so head and thickness go to a second. Its 42
      // blanks are the width of the leading columns, 4 + 1 + 12 + 12 + 1 + 12, which puts the head
      // under the first resistance.
      writeLines(4, {row + e12(v.res1) + e12(v.res2) + e12(v.sephead),
                     std::string(42, ' ') + e12(v.head) + e12(v.width)});
      return;
    default: row += e12(v.width);
  }
  writeLines(4, {row});
}

void columnHeader(int type, const char* position) {
  if (type == bc::MRES)
    writeLines(4, {std::string(position) + columnTitles(type),
                   std::string(44, ' ') + "   HEAD     THICKNESS"});
  else
    writeLines(4, {std::string(position) + columnTitles(type)});
}

// Lists the given data points first and the control points after them in the same layout, so that
// the values at the control points can be held against those entered. Element numbers are made
// relative to the string: element 12 of a string starting at 10 is shown as 3.
void boundaryValues() {
  const int type = CUSTATE.CHKTYPE;
  eachInRange([&](int k, int n) {
    stringHeader(k, n);
    const int f = CUGETFIRSTELT(n);
    // The crack header is two blanks shorter because its first column title is wider than the
    // others.
    columnHeader(type, type == bc::CRAC ? "EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH "
                                        : "EL.NR. XBOUNDARY   YBOUNDARY    ARCLENGTH   ");
    for (int j = CUGETFIRSTBC(n); j < CUGETFIRSTBC(n) + CUGETNBC(n); ++j)
      valueRow(type, CUGETBCELT(j) - f + 1, CUGETBCZ(j), CUGETBCARC(j),
               {CUGETBCRES(j, 1), CUGETBCRES(j, 2), CUGETBCWIDTH(j), CUGETBCPOROS(j),
                CUGETBCTRANS(j), CUGETBCQ(j), CUGETBCHEAD(j), CUGETBCSEPHEAD(j)});
    columnHeader(type, type == bc::CRAC ? "EL.NR.  XCONTROL    YCONTROL    ARCLENGTH "
                                        : "EL.NR.  XCONTROL    YCONTROL    ARCLENGTH   ");
    for (int c = CUGETFIRSTCP(n); c < CUGETFIRSTCP(n) + CUGETNCP(n); ++c)
      valueRow(type, CUGETCPELT(c) - f + 1, CUGETCPZ(c), CUGETCPARC(c),
               {CUGETCPRES(c, 1), CUGETCPRES(c, 2), CUGETCPWIDTH(c), CUGETCPPOROS(c),
                CUGETCPTRANS(c), CUGETCPQ(c), CUGETCPHEAD(c), CUGETCPSEPHEAD(c)});
  });
}

// Writes node strengths, then the total discharge for sink-type strings, then the Chebyshev
// coefficients. strengthCommand leads here after a change, so the listing shows the values just
// stored.
void strengths() {
  eachInRange([](int k, int n) {
    stringHeader(k, n);
    writeLines(4, {"             NODE      STRENGTH 1      STRENGTH 2"});
    const int f = CUGETFIRSTELT(n), ne = CUGETNELT(n);
    const auto both = [](int node) { return e16(CUGETSTRENGTH(1, node)) + e16(CUGETSTRENGTH(2, node)); };
    const std::string blank16(16, ' ');
    for (int e = 1; e <= ne; ++e) {
      const int node = f + e - 1;
      if (e == 1)
        writeLines(4, {"START  NODE " + std::string(7, ' ') +
                       (isTrue(LFCUTIP(node)) ? blank16 + e16(CUGETSTRENGTH(2, node)) : both(node))});
      else
        writeLines(4, {"NODE        " + fmtI(e, 4) + "   " + both(node)});
    }
    const int end = f + ne;
    // The tip test takes an element, and the element that ends at node end is end - 1; the
    // strength itself is read at the node.
    writeLines(4, {"END    NODE " + std::string(7, ' ') +
                   (isTrue(LFCUTIP(end - 1)) ? blank16 + e16(CUGETSTRENGTH(2, end)) : both(end))});
    if (isTrue(LFCUSTRKIND(n, 2)))
      writeLines(4, {"TOTAL DISCHARGE OF STRING:" + e16(CUGETQTOT(n))});
    int dofs = 0;
    for (int el = f; el < f + ne; ++el) dofs += CUGETDOF(el);
    // Leaves the lambda for this string only; the walk goes on with the next one. Without it a
    // string with no coefficients would get an empty table.
    if (dofs <= 0) return;
    writeLines(4, {"CHEBYSHEV POLYNOMIAL", "  ELEMENT  ORDER      COEFFICIENT"});
    for (int e = 1; e <= ne; ++e)
      for (int o = 1; o <= CUGETDOF(f + e - 1); ++o)
        writeLines(4, {" " + fmtI(e, 4) + "    " + fmtI(o, 4) + "    " + e16(CUGETCHEB(o, f + e - 1))});
  });
}

// A number outside the first string of the range: nothing is changed and the next pass reports
// the parameters.
void refuse() {
  PARSERSTATE.LMISSING = LTRUE;
  PARSERSTATE.LILLEGAL = LTRUE;
}

// STRE ENTE / QENT / TCOE on the first string of the range. False when nothing may be listed.
bool strengthCommand() {
  int sub = 0;
  KWMATCH(kStrengthTable, 2, sub);
  if (paramFlagsSet()) return false;
  const CuState& st = CUSTATE;
  const int k = st.CHKFIRST < 1 ? 1 : st.CHKFIRST;
  // The range may have been set while the layer held more strings, so the position is checked
  // again before it is turned into a string number.
  if (k > countInLayer()) {
    refuse();
    return false;
  }
  const int s = CUGETSTRLT(k, st.CHKLAYER, st.CHKTYPE);
  const int f = CUGETFIRSTELT(s), ne = CUGETNELT(s);
  switch (sub) {
    case ENTE: {
      GETINT(g.node, 3);
      // Nodes run to ne + 1, one more than the elements. For f = 10 and ne = 3, node 4 becomes
      // index 13; a larger number would reach past this string, so it is refused before anything
      // is stored.
      if (g.node < 1 || g.node > ne + 1) {
        refuse();
        return false;
      }
      const int node = f + g.node - 1;
      GETDBLE(g.value, 4);
      CUPUTSTRENGTH(1, node, g.value);
      GETDBLE(g.value, 5);
      CUPUTSTRENGTH(2, node, g.value);
      break;
    }
    case QENT:
      GETDBLE(g.value, 3);
      CUPUTQTOT(s, g.value);
      break;
    default: {
      GETINT(g.element, 3);
      GETINT(g.order, 4);
      // The order is tested last because its limit depends on the element: CUGETDOF may be asked
      // only once g.element is known to lie in the string.
      if (g.element < 1 || g.element > ne || g.order < 1 || g.order > CUGETDOF(f + g.element - 1)) {
        refuse();
        return false;
      }
      const int el = f + g.element - 1;
      // The stored coefficient is loaded before the read, so g.value does not carry a number over
      // from an earlier command.
      g.value = CUGETCHEB(g.order, el);
      GETDBLE(g.value, 5);
      CUPUTCHEB(g.order, el, g.value);
    }
  }
  clearParamFlags();
  return true;
}

// One line per kernel call: its label and its value at z for element el and kind imu.
struct KernelCall {
  const char* label;
  void (*kernel)(cdouble&, const cdouble&, int, int);
  int imu;
};
// Fills the shared output lines from 1 upward, then sends the n lines out together. The lines are
// overwritten by the next call, so a group has to be written before another is begun.
void kernelLines(const cdouble& z, int el, std::initializer_list<KernelCall> calls) {
  int n = 0;
  for (const KernelCall& c : calls) {
    cdouble v;
    c.kernel(v, z, el, c.imu);
    OLINE(++n) = std::string(c.label) + c13(v);
  }
  IOLINES(4, n);
}

// Evaluates the influence functions at one point for the elements of the range. Tip elements go
// through their own chi mapping and kernels and skip the rest of the loop body; the others are
// first mapped to the local coordinate bigz between their two nodes, from which lambda and the
// logarithm follow.
void functions() {
  double xy[2] = {0.0, 0.0};
  GETDBLE2(xy, 2);
  if (illegal()) return;
  const cdouble z(xy[0], xy[1]);
  eachInRange([&](int k, int n) {
    const int f = CUGETFIRSTELT(n);
    for (int e = 1; e <= CUGETNELT(n); ++e) {
      const int el = f + e - 1;
      const std::string title =
          "COMPUTED VALUES FOR STRING # " + fmtI(k, 4) + " ELEMENT # " + fmtI(e, 4);
      if (isTrue(LFCUTIP(el))) {
        const cdouble chi = CUCHITIP(z, el);
        writeLines(4, {title, "CHI:  " + c13(chi) + " AT Z = " + c13(z),
                       "CHI^.5                     = " + c13(CUCHISQRT(chi, el)),
                       "LN(CHI^.5-1)/(CHI^.5+1)    = " + c13(CUCHILOG(chi, el)),
                       "DERIVATIVE OF LN           = " + c13(CUCHILOGDER(chi, el))});
        kernelLines(z, el, {{"PFTPBF (IMU=2)             = ", PFTPBF, 2},
                            {"PFTPBG (IMU=1)             = ", PFTPBG, 1},
                            {"PFTPBG (IMU=2)             = ", PFTPBG, 2}});
        kernelLines(z, el, {{"PWTPBF (IMU=2)             = ", PWTPBF, 2},
                            {"PWTPBG (IMU=1)             = ", PWTPBG, 1},
                            {"PWTPBG (IMU=2)             = ", PWTPBG, 2}});
        continue;
      }
      cdouble bigz;
      CMAPLOC(bigz, z, CUGETNODEZ(el), CUGETNODEZ(el + 1));
      const cdouble lambda = CULAMBDA(bigz, el);
      cdouble logz, der;
      LOGICAL start = LFALSE, end = LFALSE;
      CULOGZ(logz, el, lambda, bigz, start, end);
      // The flags are passed to both calls as variables, so they are put back to false to give the
      // derivative the same starting state as the logarithm.
      start = LFALSE;
      end = LFALSE;
      CULOGZDER(der, el, bigz, start, end);
      writeLines(4, {title, "PFPBIGG          = " + c13(CUGETBIGG(el)),
                     "LAMBDA:  " + c13(lambda) + " AT BIGZ = " + c13(bigz),
                     "LN(Z-1)/(Z+1)    = " + c13(logz), "DERIVATIVE OF LN = " + c13(der)});
      kernelLines(z, el, {{"PFCUBF (IMU=1)   = ", PFCUBF, 1}, {"PFCUBF (IMU=2)   = ", PFCUBF, 2},
                          {"PFCUBG (IMU=1)   = ", PFCUBG, 1}, {"PFCUBG (IMU=2)   = ", PFCUBG, 2}});
      kernelLines(z, el, {{"PWCUBF (IMU=1)   = ", PWCUBF, 1}, {"PWCUBF (IMU=2)   = ", PWCUBF, 2},
                          {"PWCUBG (IMU=1)   = ", PWCUBG, 1}, {"PWCUBG (IMU=2)   = ", PWCUBG, 2}});
    }
    // Rounded to single precision and widened again for printing, which leaves about seven
    // significant digits, enough for the format used.
    const std::complex<float> omega(CUOMEGADEP(CUSTATE.CHKLAYER, z));
    const std::complex<float> w(CUDISCHDEP(CUSTATE.CHKLAYER, z));
    writeLines(4, {"COMPUTED VALUES FOR STRING # " + fmtI(k, 4),
                   "COMPLEX POTENTIAL = " + c13(cdouble(omega)),
                   "COMPLEX DISCHARGE = " + c13(cdouble(w))});
  });
}

// Prints the flags and links of the strings, then those of their elements. k and e are positions
// in the selection and in the string, el the index in the shared arrays, which is the one the
// previous and next links can be compared with.
void topology() {
  eachInRange([](int k, int n) {
    const int f = CUGETFIRSTELT(n);
    writeLines(4, {"STRING OPEN TYPE:             " + fmtL(isTrue(LFCUSTROPEN(n)), 4),
                   "STRING DOUBLET TYPE:          " + fmtL(isTrue(LFCUSTRKIND(n, 1)), 4),
                   "STRING SINK TYPE:             " + fmtL(isTrue(LFCUSTRKIND(n, 2)), 4)});
    for (int e = 1; e <= CUGETNELT(n); ++e) {
      const int el = f + e - 1;
      writeLines(4, {"ISTRING,IEL,ELEMENT NUMBER:   " + fmtI(k, 4) + fmtI(e, 4) + fmtI(el, 4)});
      writeLines(4, {"TIP,STRAIGHT,ISTRING,IQELT:   " + fmtL(isTrue(LFCUTIP(el)), 4) +
                     fmtL(isTrue(LFCUSTRAIGHT(el)), 4) + fmtI(CUGETISTRING(el), 4) +
                     fmtI(CUGETIQELT(n), 4)});
      // Links are shown for el and for el + 1, the slots of the element's start and end node. For
      // the last element the second pair is the slot that closes the string.
      writeLines(4, {"ICUELTPREV,ICUELTNEXT:        " + fmtI(CUGETELTPREV(el), 4) +
                     fmtI(CUGETELTNEXT(el), 4) + fmtI(CUGETELTPREV(el + 1), 4) +
                     fmtI(CUGETELTNEXT(el + 1), 4)});
      writeLines(4, {"SLOPE OF ELEMENT:             " + p14(CUGETSLOPE(el))});
      // Big G and DYMIMA are left out for tip elements, as their geometry is handled through the
      // chi mapping.
      if (!isTrue(LFCUTIP(el))) {
        const cdouble bigg = CUGETBIGG(el);
        writeLines(4, {"BIG G:                        " + p14(bigg.real()) + p14(bigg.imag())});
        writeLines(4, {"DYMIMA:                       " + p14(CUGETDYMIMA(el))});
      }
      writeLines(4, {"STRAIGHT LENGTH,ARC LENGTH:   " + fmtE(CUGETSTRAIGHTLEN(el), 14, 6) +
                     fmtE(CUGETARCLEN(el), 14, 6)});
      writeLines(4, {"OVERSPECIFICATION FACTOR:     " + fmtE(CUGETOVERSPEC(el), 14, 6)});
    }
  });
}

// For each order of an element, lists pointer and count of the near field, the far-field
// correction and the far-field expansion, followed by the same three for the element's totals.
void pools() {
  eachInRange([](int, int n) {
    writeLines(4, {"POINTER TO FIRST REAL,COMPLEX:" + fmtI(CUGETSTRRPTR(n), 6) +
                   fmtI(CUGETSTRCPTR(n), 6)});
    const int f = CUGETFIRSTELT(n);
    for (int e = 1; e <= CUGETNELT(n); ++e) {
      const int el = f + e - 1;
      writeLines(4, {"IEL,ORDER: " + fmtI(e, 6) + fmtI(CUGETDOF(el), 6)});
      for (int o = 1; o <= CUGETDOF(el); ++o)
        writeLines(4, {"  ORDER,NEAR-FIELD POINTER,          COUNT:" + fmtI(o, 6) +
                           fmtI(CUGETONEARPTR(o, el), 6) + fmtI(CUGETONEARCNT(o, el), 6),
                       "  ORDER,FAR-FIELD CORRECTION POINTER,COUNT:" + fmtI(o, 6) +
                           fmtI(CUGETOFCORPTR(o, el), 6) + fmtI(CUGETOFCORCNT(o, el), 6),
                       "  ORDER,FAR-FIELD EXPANSION POINTER, COUNT:" + fmtI(o, 6) +
                           fmtI(CUGETOFEXPPTR(o, el), 6) + fmtI(CUGETOFEXPCNT(o, el), 6)});
      writeLines(4, {"NEAR-FIELD TOTAL POINTER,           COUNT:" + fmtI(CUGETNEARPTR(el), 6) +
                         fmtI(CUGETNEARCNT(el), 6),
                     "FAR-FIELD CORRECTION TOTAL POINTER, COUNT:" + fmtI(CUGETFCORPTR(el), 6) +
                         fmtI(CUGETFCORCNT(el), 6),
                     "FAR-FIELD EXPANSION TOTAL POINTER,  COUNT:" + fmtI(CUGETFEXPPTR(el), 6) +
                         fmtI(CUGETFEXPCNT(el), 6)});
    }
  });
  // Written once, after the walk: these are totals over all strings, not over the range.
  writeLines(4, {"TOTAL NUMBER REAL, COMPLEX:   " + fmtI(CUGETNREAL(), 6) + fmtI(CUGETNCOMPLEX(), 6)});
}

}  // namespace

void SDCURELCHECK() {
  // Entry takes over the current layer but leaves an earlier range in force. Its positions may not
  // exist in this layer, which is why eachInRange clips them to the present count.
  CUSTATE.CHKLAYER = GETCURLAYER();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(rangeMessage); }, [&](int code) {
    // Commands that walk the range are stopped here if none is set. Returning true keeps the
    // module running, and the message appears with the next banner. A new command that uses
    // eachInRange belongs in this list.
    const bool needsRange = code == NODE || code == BVAL || code == STRE || code == FUNC ||
                            code == LAMB || code == COEF;
    if (needsRange && !g.rangeSet) {
      rangeMessage = true;
      return true;
    }
    switch (code) {
      case SUMM: CUCHECKSUMMARY(); break;
      case CONT:
        if (g.rangeSet)
          CUCHECKCONTROL(2);
        else
          writeLines(3, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
        break;
      case NODE: nodes(); break;
      case BVAL: boundaryValues(); break;
      case RANG: range(); break;
      case LAYO:
        checkLayoutOrPage(CUGETNSTR() > 0, [] { CULAYOUT(CUSTATE.CHKLAYER); });
        break;
      case PAGE: PLPAGE(); break;
      case HELP: checkHelp(HELP_CHECK_CURVILINEAR); break;
      case LAYE: layer(); break;
      case STRE:
        // Without a second token the command just lists; with one, it changes values first and
        // lists only if that succeeded.
        if (!tokenPresent(2) || strengthCommand()) strengths();
        break;
      case FUNC: functions(); break;
      case LAMB: topology(); break;
      case COEF: pools(); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
