// The entry routine of the VAREL ELEMENT module: one line of an entry loop into the store.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/arel/atinterp.h"
#include "core/elements/superposition.h"
#include "core/shell/chars.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"
#include "core/varel/mlgui.h"
#include "core/varel/mlinput.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"
#include "core/varel/module_state.h"

namespace core {

using namespace detail::mladdentry;

namespace {

// TOTPROD still has to take in the contours that existed before the first entry of the run.
}  // namespace

namespace detail::mladdentry {
bool g_firstCall = true;
// The first contour the current entry loop may have made.
int g_loopFirstContour = 1;
}  // namespace detail::mladdentry


namespace {

constexpr std::string_view kParameters = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++";

void sidesMessage() {
  writeLines(3, {"+++THE MAXIMUM NUMBER OF SIDES, " + fmtI(MAXMLSIDES, 4) +
                 " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
}

void productsMessage() {
  writeLines(3, {"+++THE MAXIMUM VALUE OF THE SUM OF THE PRODUCTS FOR EACH 'POLYGON  OF THE",
                 "NUMBER OF CONTROL POINTS AND THE NUMBER OF SIDES, WHICH IS " +
                     fmtI(MAXMLPROD, 8),
                 "IS EXCEEDED. THE LAST ENTRY IS VOID+++"});
}

void limitMessage(int limit) {
  writeLines(3, {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (" + fmtI(limit, 6) +
                 "); LAST ENTRY VOID +++"});
}

void resistivityMessage() {
  writeLines(3, {"+++YOU MUST ENTER RESISTIVITIES FIRST FOR THIS ELEMENT; PLEASE",
                 "   ENTER THE MODULE AQUITARD FOR THAT PURPOSE+++"});
}

template <int N>
void append(MlList<N>& list, int value) {
  if (list.n >= 0 && list.n < N) list.e[++list.n] = value;
}

// Element e of contour c into a list: after the last element of c already there, so that a
// contour's elements stay one run (the sums take its constant once per run), else at the end.
// A parallel list (the storage indices) moves alike.
template <int N>
void place(MlList<N>& list, int e, int c) {
  if (list.n < 0 || list.n >= N) return;
  int at = list.n + 1;
  for (int i = list.n; i >= 1; --i)
    if (MLGETCONT(list.e[i]) == c) {
      at = i + 1;
      break;
    }
  for (int i = list.n; i >= at; --i) list.e[i + 1] = list.e[i];
  list.e[at] = e;
  ++list.n;
}

// What a void entry puts back: the state at the call.
struct Undo {
  int ncont = 0, lastKey = 0, curpoly = 0;
  int contour = 0, type = 0, bound = 0;  // CONTTYPE and CONTBOUND of the entry's contour
  int sides = 0;                         // taken into TOTPROD by this entry
};

void voidEntry(const Undo& u, int& CURPOLY) {
  MlData& d = MLDATA;
  if (u.contour >= 1 && u.contour <= MAXMLCONT) {
    d.CONTTYPE[u.contour] = u.type;
    d.CONTBOUND[u.contour] = u.bound;
  }
  d.NCONT = u.ncont;
  d.LASTKEYPOLY = u.lastKey;
  d.TOTPROD -= u.sides;
  CURPOLY = u.curpoly;
}

// The values of an entry line after the point.
struct Values {
  double v1 = 0.0, v2 = 0.0;  // the kind's leading values
  bool given = false;         // they were on the line
  double thick = 0.0, poro = 0.0;
  LOGICAL labelled = LFALSE;
  LabelText label;
  PackedLabel packed{};
};

// Values beyond their bounds raise LILLEGAL: their use in the sums would overflow.
void refuseValues(int kind, LOGICAL PARE, LOGICAL EXTRA, const Values& v) {
  if (!v.given) {
    if (kind == MLK_RES || kind == MLK_MRES) refuseBeyond(v.thick, kMaxLevel);
    return;
  }
  switch (kind) {
    case MLK_GIVEN:
    case MLK_CONSTANT: refuseBeyond(v.v1, kMaxStrength); break;
    case MLK_RES:
      if (isTrue(PARE)) {
        refuseBeyond(v.v1, kMaxLevel);  // the measured head
      } else {
        refuseResistance(v.v1);
        refuseBeyond(v.v2, kMaxLevel);
      }
      refuseBeyond(v.thick, kMaxLevel);
      break;
    case MLK_LEAKY:
      if (isTrue(PARE) && isTrue(EXTRA)) refuseBeyond(v.v1, kMaxLevel);
      else if (!isTrue(PARE)) refuseResistance(v.v1);
      break;
    default: break;
  }
}

// Parses the line after the point (token t on) by kind; false on a parse error.
bool parse(int t, int kind, LOGICAL PARE, LOGICAL EXTRA, Values& v) {
  GETLABEL(v.labelled, v.label, v.packed);
  const int values = NTOKENS() - (t - 1) - (isTrue(v.labelled) ? 1 : 0);
  auto optional = [&](double& value) { readRadiusLabel(t, value, v.labelled, v.label, v.packed); };
  double ignored = 0.0;
  switch (kind) {
    case MLK_GIVEN:
    case MLK_CONSTANT:
      if (values < 1) return false;
      v.v1 = NEXTDBLE(t);
      v.given = true;
      break;
    case MLK_RES:
      if (values >= (isTrue(PARE) ? 1 : 2)) {
        v.v1 = NEXTDBLE(t);
        if (!isTrue(PARE)) v.v2 = NEXTDBLE(t);
        v.given = true;
      }
      if (!paramFlagsSet()) optional(v.thick);
      break;
    case MLK_MRES: optional(v.thick); break;
    case MLK_LEAKY:
      if (!isTrue(PARE) && values >= 2) {
        v.v1 = NEXTDBLE(t);
        v.poro = NEXTDBLE(t);
        v.given = true;
      } else if (isTrue(PARE) && values >= 1) {
        if (isTrue(EXTRA)) {
          v.v1 = NEXTDBLE(t);
          v.given = true;
        }
      } else {
        optional(isTrue(PARE) ? ignored : v.poro);
      }
      break;
    default: break;
  }
  if (!paramFlagsSet()) refuseValues(kind, PARE, EXTRA, v);
  return !paramFlagsSet();
}

// The storage dialogue's values of steps 0..nsteps; false, with the message, when a line fails.
bool storageSteps(int nsteps, const cdouble& z, std::array<double, MAXMLSTEP + 1>& sy,
                  std::array<double, MAXMLSTEP + 1>& extr) {
  for (int s = 0; s <= nsteps; ++s) {
    writeLines(2, {"TIME STEP NR " + fmtI(s, 6) + " SPECIFIC YIELD,EXTRACTION RATE"});
    IOLINES(1, 1);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    bool ok = NTOKENS() == 2 && !isTrue(LFLETTER(c)) && !isTrue(PARSERSTATE.LENDLINE);
    if (ok) {
      sy[s] = TOKENDBLE(1);
      extr[s] = TOKENDBLE(2);
      if (!paramFlagsSet() && !refuseBeyond(sy[s], kMaxStrength))
        refuseBeyond(extr[s], kMaxStrength);
      ok = !paramFlagsSet();
    }
    if (!ok) {
      clearParamFlags();
      writeLines(3, {"+++INSUFFICIENT DATA ENTERED FOR STORAGE ELEMENT AT ",
                     fmtGPlace(z.real(), 14, 6) + fmtGPlace(z.imag(), 14, 6) + "; ENTRIES FOR " +
                         fmtI(nsteps - s + 1, 6) + " TIMESTEPS ARE MISSING",
                     "ELEMENT DISCARDED+++"});
      return false;
    }
  }
  return true;
}

}  // namespace

void mlReportKeyNotFound(int n) {
  TOKENFILENAME(n);
  writeLines(3, {"+++POLYGON WITH KEY " +
                 std::string(LINEBUF.FILENAME.view().substr(0, MAXBNKEY)) + " NOT FOUND+++"});
  clearParamFlags();
}

namespace {

// A head-dependent entry for contour c, which holds no element yet, whose polygon carries a
// contour of the same layer, kind and boundary (or bed) with elements: refused with the message
// (two such contours leave the solve singular, and points joined to the earlier contour would
// not follow its others in the kind's list, whose constant is taken once per run).
bool refuseSecondContour(int c, int layer, int bound, int kind) {
  const MlData& d = MLDATA;
  if (kind != MLK_RES && kind != MLK_MRES && kind != MLK_LEAKY && kind != MLK_STOR) return false;
  const int n = std::min(d.NELEM, MAXMLELEM);
  const auto held = [&](int k) {
    for (int e = 1; e <= n; ++e)
      if (d.CONT[e] == k) return true;
    return false;
  };
  if (held(c)) return false;
  const int p = d.BNPTRCONT[c];
  for (int k = 1; k <= std::min(d.NCONT, MAXMLCONT); ++k) {
    if (k == c || d.BNPTRCONT[k] != p || d.CONTLAY[k] != layer || d.CONTTYPE[k] != kind ||
        d.CONTBOUND[k] != bound || !held(k))
      continue;
    int length = 0;
    char key[MAXBNKEY];
    BNGETKEY(MAXBNKEY, length, key, p);
    writeLines(3, {"+++POLYGON " + std::string(key, std::clamp(length, 0, MAXBNKEY)) +
                       " CARRIES A VAREL OF THIS KIND IN LAYER" + fmtI(layer, 2) +
                       " ALREADY (CONTOUR" + fmtI(k, 4) + ");",
                   "   ONE POLYGON TAKES ONE; LAST ENTRY VOID+++"});
    return true;
  }
  return false;
}

// How a step of an entry ends: the entry goes on, is void (the state at the call put back), or
// stops with what it has stored.
enum class Outcome { Go, Void, Stop };

// The last contour of polygon p from contour `first` on, else 0.
int contourOf(int p, int first) {
  const MlData& d = MLDATA;
  for (int c = std::min(d.NCONT, MAXMLCONT); c >= std::max(first, 1); --c)
    if (MLGETBNPTRCONT(c) == p) return c;
  return 0;
}

// The polygon of the key in token 1 becomes the current one; a polygon not yet in the run
// starts a contour, one the loop has taken before takes its contour back (target).
Outcome takeKeyedPolygon(int L, int& CURPOLY, LOGICAL& done, bool constant, int& target) {
  MlData& d = MLDATA;
  int p = 0;
  BNFINDKEY(1, p);
  if (p < 1) {
    mlReportKeyNotFound(1);
    return Outcome::Stop;
  }
  CURPOLY = p;
  // The key of the line before: its contour, which a joined contour leaves short of the last.
  if (p == d.LASTKEYPOLY) {
    target = contourOf(p, 1);
    return Outcome::Go;
  }
  // Constants keep a contour each: one per line, all acting.
  if (const int c = constant ? 0 : contourOf(p, g_loopFirstContour); c != 0) {
    target = c;
    d.LASTKEYPOLY = p;
    return Outcome::Go;
  }
  if (d.NCONT >= MAXMLCONT) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF POLYGONS, " + fmtI(MAXMLCONT, 3) +
                   " HAS BEEN EXCEEDED; THE 'ENTRY IS VOID+++"});
    done = LTRUE;
    return Outcome::Void;
  }
  if (BNNSIDES(p) > MAXMLSIDES) {
    sidesMessage();
    done = LTRUE;
    return Outcome::Void;
  }
  if (mlRefuseCrampedPolygon(p)) {
    done = LTRUE;
    return Outcome::Void;
  }
  mlAppendContour(L, p);
  d.LASTKEYPOLY = p;
  return Outcome::Go;
}

// Room for one more element (or constant) and for the run's products; the first call of a run
// takes in the contours that were there before it. False with the message.
bool roomForEntry(bool constant) {
  MlData& d = MLDATA;
  if (d.NELEM >= MAXMLELEM) {
    limitMessage(MAXMLELEM);
    return false;
  }
  if (constant && d.NCONST >= MAXMLCONST) {
    limitMessage(MAXMLCONST);
    return false;
  }
  if (g_firstCall) {
    for (int c = 1; c <= std::min(d.NCONT, MAXMLCONT); ++c)
      d.TOTPROD += MLGETNCONTPT(c) * MLGETNCONTSIDE(c);
    g_firstCall = false;
  }
  if (d.TOTPROD > MAXMLPROD) {
    productsMessage();
    return false;
  }
  return true;
}

// The control point (tokens M, M + 1), inside the current polygon, and the values after it.
// False with the message.
// Strength times squared width of a given element's polygon: beyond it the sums overflow.
constexpr double kMaxVarelLoad = 1e30;

// The larger side of the polygon's bounding box.
double polygonWidth(int p) {
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  for (int i = 1, n = BNNSIDES(p); i <= n; ++i) {
    cdouble z;
    BNGETNODE(z, i, p);
    if (i == 1) {
      x1 = x2 = z.real();
      y1 = y2 = z.imag();
    }
    x1 = std::min(x1, z.real()), x2 = std::max(x2, z.real());
    y1 = std::min(y1, z.imag()), y2 = std::max(y2, z.imag());
  }
  return std::max(x2 - x1, y2 - y1);
}

bool readEntry(int M, int kind, LOGICAL PARE, LOGICAL EXTRA, int CURPOLY, cdouble& z, Values& v) {
  int t = M;
  double xy[2] = {};
  NEXTDBLE2(xy, t);
  if (paramFlagsSet()) {
    clearParamFlags();
    writeLines(3, {kParameters});
    return false;
  }
  z = cdouble(xy[0], xy[1]);
  if (!isTrue(LFBNINPOLY(z, CURPOLY, MLSET.RMLT))) {
    writeLines(3, {"+++CONTROL POINT OF VAREL ELEMENT OUTSIDE BOUNDARY ",
                   "   LAST ENTRY VOID+++"});
    return false;
  }
  if (!parse(t, kind, PARE, EXTRA, v)) {
    clearParamFlags();
    writeLines(3, {kParameters});
    return false;
  }
  // A given strength spreads over the polygon: its potential grows as the strength times the
  // polygon's squared width, held below kMaxVarelLoad so that the heads stay finite.
  if (kind == MLK_GIVEN && v.given) {
    const double width = polygonWidth(CURPOLY);
    if (!(std::fabs(v.v1) * width * width <= kMaxVarelLoad)) {
      writeLines(3, {"+++STRENGTH" + fmtE(v.v1, 12, 5) + " OVER A POLYGON" + fmtE(width, 12, 5) +
                         " WIDE:",
                     "   IT TIMES THE SQUARED WIDTH PASSES" + fmtE(kMaxVarelLoad, 12, 5) +
                         "; LAST ENTRY VOID+++"});
      return false;
    }
  }
  return true;
}

// A constant of contour c.
void storeConstant(int L, int B, int c, const cdouble& z, const Values& v) {
  MlData& d = MLDATA;
  const int k = ++d.NCONST;
  append(d.PTRSC[L][B], k);
  LFMLSETCONSTSTR(k, v.v1);
  LFMLSETZCONST(k, z);
  LFMLSETCONTC(k, c);
  LFMLSETADCONSTCONT(c, k);
  if (isTrue(v.labelled)) d.LABELC[k] = v.packed;
}

// Values a kind takes from the aquitard data, looked up before anything is stored.
struct AquitardValues {
  double resist = 0.0, head = 0.0;
  bool lookup = false;
};

AquitardValues aquitardValues(int L, int b, int plane, int kind, LOGICAL PARE, const cdouble& z,
                              const Values& v) {
  AquitardValues a{v.v1, v.v2, false};
  if (!isTrue(PARE) && !v.given && (kind == MLK_RES || kind == MLK_LEAKY)) {
    a.lookup = true;
    if (kind == MLK_RES) {
      a.resist = ATRRES(L, plane, z);
      a.head = ATFHEAD(L, plane, z);
    } else {
      a.resist = ATLRES4(L, b + 1, std::complex<float>(static_cast<float>(z.real()),
                                                     static_cast<float>(z.imag())));
    }
  }
  return a;
}

// A parameter-estimation point of contour c instead of an element.
void storeEstimationPoint(int L, int B, int c, int PALAYER, LOGICAL PARE, const cdouble& z,
                          const Values& v) {
  MlData& d = MLDATA;
  if (d.NPATOT() >= MAXMLPA) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF PARAMETER ESTIMATION POINTS " + fmtI(MAXMLPA, 4),
                   "HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
    return;
  }
  const int j = ++d.NPATOT();
  ++d.NPA[L][B];
  LFMLSETZPA(z, j);
  LFMLSETPALAYER(PALAYER, j);
  LFMLSETPACONT(j, c);
  LFMLSETPAHEAD(v.given ? v.v1 : SPMHEAD(PALAYER, z), j);
  LFMLSETCONTPAREST(c, PARE);
  SOMARKNEW();
}

// A storage element's steps and their specific yields and extraction rates.
struct Storage {
  int nsteps = 0;
  std::array<double, MAXMLSTEP + 1> sy{}, extr{};
};

// The time steps set in the main menu and the storage dialogue for each of them.
Outcome readStorage(const cdouble& z, Storage& st) {
  st.nsteps = GETNSTEPS();
  if (st.nsteps == 0) {
    writeLines(3, {"+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++"});
    return Outcome::Stop;
  }
  if (MLDATA.NSTOR >= MAXMLSTOR) {
    writeLines(3, {"+++NUMBER OF STORAGE ELEMENTS EXCEEDS MAX. (" + fmtI(MAXMLSTOR, 6) +
                   "); LAST ENTRY VOID +++"});
    return Outcome::Void;
  }
  if (st.nsteps > MAXMLSTEP) {
    writeLines(3, {"+++MORE THAN " + std::to_string(MAXMLSTEP) +
                   " TIME STEPS; STORAGE ELEMENT DISCARDED+++"});
    return Outcome::Void;
  }
  // A discarded element leaves nothing behind: its contour's kind is put back too.
  return storageSteps(st.nsteps, z, st.sy, st.extr) ? Outcome::Go : Outcome::Void;
}

// Where the new element goes: layer L, boundary B (bed b for a leaky one), its kind, the
// aquitard plane, contour c and the control point.
struct Entry {
  int L, B, b, kind, plane, c;
  cdouble z;
  LOGICAL EXTRA, PARE;
};

// The new element e and its kind's lists and values.
void storeElement(int e, const Entry& n, const Values& v, const AquitardValues& a,
                  const Storage& st, double& thick) {
  MlData& d = MLDATA;
  const int L = n.L, B = n.B, b = n.b, kind = n.kind;
  LFMLSETCONT(e, n.c);
  LFMLSETTYPE(e, kind);
  d.PAREST[e] = n.EXTRA;
  LFMLSETCONTPAREST(n.c, n.PARE);
  LFMLSETZCTRL(e, n.z);
  mlClearElementValues(e);
  d.LKUP[e] = LFALSE;
  LFMLSETLAYER(L);
  LFMLSETBLSEP(kind == MLK_LEAKY ? b : B);
  d.NELEM = e;

  switch (kind) {
    case MLK_GIVEN:
      ++d.NGIVEN;
      place(d.PTRS[L][B], e, n.c);
      LFMLSETGIVENSTR(e, v.v1);
      break;
    case MLK_RES:
      ++d.NHEADDEP;
      place(d.PTRR[L][B], e, n.c);
      if (isTrue(n.PARE)) {
        LFMLSETHEAD(e, 1, v.given ? v.v1 : ATFHEAD(L, n.plane, n.z));
        break;
      }
      d.LKUP[e] = LF(a.lookup);
      LFMLSETRESIST(e, 1, a.resist);
      LFMLSETHEAD(e, 1, a.head);
      LFMLSETTHICK(e, v.thick);
      thick = v.thick;
      break;
    case MLK_MRES:
      ++d.NHEADDEP;
      place(d.PTRMR[L][B], e, n.c);
      LFMLSETTHICK(e, v.thick);
      thick = v.thick;
      break;
    case MLK_LEAKY:
      ++d.NHEADDEP;
      place(d.PTRL[b], e, n.c);
      if (!isTrue(n.PARE)) {
        d.LKUP[e] = LF(a.lookup);
        LFMLSETRESIST(e, 1, a.resist);
        LFMLSETPOROSITY(e, v.poro);
      }
      if (L == b && AQGETNLAYERS() < L + 1) AQCHKLAYER(L + 1);
      break;
    case MLK_STOR: {
      ++d.NHEADDEP;
      const int j = ++d.NSTOR;
      const int r = ++MLSTOR.NSTORL[L];
      MLSTOR.STORELEM[L][r] = e;
      MLSTOR.STORINDEX[L][r] = j;
      for (int s = 0; s <= st.nsteps; ++s) {
        MLSTOR.STORSY[j][s] = st.sy[s];
        MLSTOR.STOREXTR[j][s] = st.extr[s];
      }
      break;
    }
    default: break;
  }
  if (kind != MLK_GIVEN) SOMARKNEW();
  soMarkSolved(false);  // a given element too changes the heads
  if (isTrue(v.labelled)) d.LABEL[e] = v.packed;
}

}  // namespace

void MLADDENTRY(int L, int B, int b, int kind, double& thick, double poro, LOGICAL& done, int M,
                int& CURPOLY, LOGICAL EXTRA, LOGICAL PARE, int PALAYER) {
  MlData& d = MLDATA;
  if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) return clearParamFlags();
  Undo undo{d.NCONT, d.LASTKEYPOLY, CURPOLY};
  const bool constant = kind == MLK_CONSTANT;
  int target = 0;  // a contour of this loop that a keyed line joins

  if (M == 2) {
    const Outcome o = takeKeyedPolygon(L, CURPOLY, done, constant, target);
    if (o == Outcome::Void) return voidEntry(undo, CURPOLY);
    if (o == Outcome::Stop) return;
  }
  done = LFALSE;
  // By coordinates after keyed lines: the contour of the polygon last named.
  if (M == 1 && d.LASTKEYPOLY != 0 && d.LASTKEYPOLY == CURPOLY) target = contourOf(CURPOLY, 1);

  if (!roomForEntry(constant)) return voidEntry(undo, CURPOLY);
  cdouble z;
  Values v;
  v.thick = thick;
  v.poro = poro;
  if (!readEntry(M, kind, PARE, EXTRA, CURPOLY, z, v)) return voidEntry(undo, CURPOLY);

  const int c = target != 0 ? target : d.NCONT;
  if (c < 1 || c > MAXMLCONT) return voidEntry(undo, CURPOLY);
  if (refuseSecondContour(c, L, kind == MLK_LEAKY ? b : B, kind)) return voidEntry(undo, CURPOLY);
  undo.contour = c;
  undo.type = d.CONTTYPE[c];
  undo.bound = d.CONTBOUND[c];
  LFMLSETCONTTYPE(c, std::abs(kind));
  LFMLSETCONTBOUND(c, kind == MLK_LEAKY ? b : B);

  if (constant) return storeConstant(L, B, c, z, v);

  undo.sides = BNNSIDES(CURPOLY);
  d.TOTPROD += undo.sides;
  if (d.TOTPROD > MAXMLPROD) {
    productsMessage();
    return voidEntry(undo, CURPOLY);
  }

  const int e = d.NELEM + 1;
  const int plane = L + B - 1;
  const bool pa = (kind == MLK_RES || kind == MLK_LEAKY) && isTrue(PARE) && isTrue(EXTRA);
  const AquitardValues a = aquitardValues(L, b, plane, kind, PARE, z, v);
  if (!pa && !isTrue(PARE) && (kind == MLK_RES || kind == MLK_LEAKY) && a.resist == 0.0) {
    resistivityMessage();
    done = LTRUE;
    return voidEntry(undo, CURPOLY);
  }

  if (pa) return storeEstimationPoint(L, B, c, PALAYER, PARE, z, v);

  Storage storage;
  if (kind == MLK_STOR) {
    const Outcome o = readStorage(z, storage);
    if (o == Outcome::Void) return voidEntry(undo, CURPOLY);
    if (o == Outcome::Stop) return;
  }

  const Entry entry{L, B, b, kind, plane, c, z, EXTRA, PARE};
  storeElement(e, entry, v, a, storage, thick);
}

void mlStartEntryLoop() { g_loopFirstContour = MLDATA.NCONT + 1; }

void mlWithdrawGiven(int layer, int boundary) {
  MlData& d = MLDATA;
  if (layer < 1 || layer > MAXMLLAYER || boundary < 1 || boundary > 2) return;
  MlList<MAXMLELEM>& list = d.PTRS[layer][boundary];
  const int e = d.NELEM;
  if (e < 1 || list.n < 1 || list.e[list.n] != e) return;
  --list.n;
  --d.NELEM;
  --d.NGIVEN;
  LFMLSETGIVENSTR(e, 0.0);
  d.TOTPROD -= BNNSIDES(MLGETBNPTRCONT(MLGETCONT(e)));
}

}  // namespace core
