/*
 * Takes contours and elements from the interface, reads them back by ordinal and starts a
 * generation on the caller's work arrays. An element's values sit in tables under its number,
 * while lists per layer and boundary, or per bed for leaky elements, hold the numbers of one kind.
 * Read-backs walk these lists, so ordinals follow layer and boundary, not the order of entry.
 * Constant-strength elements have tables and numbers of their own. A contour must exist before an
 * element can name it, and a refused entry writes a message and leaves the counts as they were.
 */
#include "core/varel/mlgui.h"

#include <algorithm>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnstore.h"
#include "core/aquifer/bntests.h"
#include "core/arel/atinterp.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/numerics/matsolve.h"
#include "core/varel/mlgenerate.h"
#include "core/solver/solver.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

// Integer work of the generation's solves.
// Lent by mlGenerateWith to the generation, which writes and reads them.
int g_iwork1[MAXEQ + 2];
// Both arrays are shared by all calls, so two generations must not run at the same time.
int g_iwork2[MAXEQ + 2];

// The list holding the i-th element of a kind, walking layers 1..6 and boundaries 1, 2; i comes
// back as the position in that list. nullptr when i is out of range.
template <int N>
const MlList<N>* findOrdinal(const MlList<N> (&lists)[MAXMLLAYER + 1][3], int& i, int& layer,
                             int& boundary) {
  // Each list passed over takes its count off i. With lists of 3, 0 and 2 entries, i = 4 becomes
  // 1, skips the empty list and ends as position 1 of the third. On failure i has been changed
  // too, so callers that still need it pass a copy.
  if (i < 1) return nullptr;
  for (int l = 1; l <= MAXMLLAYER; ++l)
    for (int b = 1; b <= 2; ++b) {
      const MlList<N>& list = lists[l][b];
      if (list.n >= i) {
        layer = l;
        boundary = b;
        return i <= N ? &list : nullptr;
      }
      i -= list.n;
    }
  return nullptr;
}

// The same walk as findOrdinal over the beds, since leaky elements are filed by bed and not by
// layer and boundary.
const MlList<MAXMLELEM>* findLeaky(int& i, int& bed) {
  if (i < 1) return nullptr;
  for (int s = 1; s <= MAXMLBED; ++s) {
    const MlList<MAXMLELEM>& list = MLDATA.PTRL[s];
    if (list.n >= i) {
      bed = s;
      return i <= MAXMLELEM ? &list : nullptr;
    }
    i -= list.n;
  }
  return nullptr;
}

template <int N>
int countAll(const MlList<N> (&lists)[MAXMLLAYER + 1][3]) {
  int total = 0;
  for (int l = 1; l <= MAXMLLAYER; ++l)
    for (int b = 1; b <= 2; ++b) total += lists[l][b].n;
  return total;
}

// Lists count from 1: the count is raised first and entry 0 stays unused. A full list or a
// negative count is refused and the list left as it is.
template <int N>
bool append(MlList<N>& list, int value) {
  if (list.n < 0 || list.n >= N) return false;
  list.e[++list.n] = value;
  return true;
}

// Spreads a label over 16 integers, one character code each. A null label is skipped, but the
// length is still set to 16.
void unpackLabel(const PackedLabel& packed, int* label, int& length) {
  LabelText text;
  LABELFROMINTS(packed, text);
  if (label)
    for (int k = 0; k < 16; ++k) label[k] = static_cast<unsigned char>(text.view()[k]);
  length = 16;
}

// Only the low byte of each integer counts, so 321 is stored as 65. A null label becomes 16
// blanks.
PackedLabel packLabel(const int* label) {
  std::string source(16, ' ');
  for (int k = 0; k < 16; ++k) source[k] = static_cast<char>(label ? (label[k] & 0xFF) : ' ');
  LOGICAL found = LFALSE;
  LabelText text;
  PackedLabel packed{};
  GETLABELSTR(source, found, text, packed);
  return packed;
}

// The i-th entry of a kind's lists into `entry`; i becomes its position in its list, layer and
// top (1 top, 0 bottom) its list's. False, nothing written, when i is out of range.
template <int N>
bool elementOfOrdinal(const MlList<N> (&lists)[MAXMLLAYER + 1][3], int& i, int& layer, int& top,
                      int& entry) {
  // The walk runs on copies so that a failed search leaves the caller's i intact;
  // MLGETGIVENELEMENT relies on this to go on with the constant elements.
  int k = i, l = 0, b = 0;
  const MlList<N>* list = findOrdinal(lists, k, l, b);
  if (!list) return false;
  entry = std::clamp(list->e[k], 0, N);
  i = k;
  layer = l;
  top = b == 1 ? 1 : 0;
  return true;
}

// What every read-back returns of an element: point, extra flag, polygon and label.
void elementCommon(int e, cdouble& point, int& extra, int& polygon, int* label, int& length) {
  MLGETZCTRL(point, e);
  extra = isTrue(MLDATA.PAREST[e]) ? 1 : 0;
  polygon = MLGETBNPTRCONT(MLGETCONT(e));
  unpackLabel(MLDATA.LABEL[e], label, length);
}

void illegalPush() { writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS IN VAREL+++"}); }

void elementLimitMessage(int limit) {
  writeLines(3, {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (" + fmtI(limit, 6) +
                 "); LAST ENTRY VOID +++"});
}

}  // namespace

int MLMAXELEMENTS() { return MAXMLELEM; }
int MLMAXCONTOURS() { return MAXMLCONT; }
int MLMAXSIDES() { return MAXMLSIDES; }
int MLMAXTOTSIDES() { return MAXMLTOTSIDES; }
int MLMAXPRODUCTS() { return MAXMLPROD; }
int MLCOUNTGIVEN() { return countAll(MLDATA.PTRS); }
int MLCOUNTCONST() { return countAll(MLDATA.PTRSC); }
int MLCOUNTRES() { return countAll(MLDATA.PTRR); }
int MLCOUNTMRES() { return countAll(MLDATA.PTRMR); }
int MLCOUNTLEAKY() {
  int total = 0;
  for (int s = 1; s <= MAXMLBED; ++s) total += MLDATA.PTRL[s].n;
  return total;
}

void MLSETCHANGED(LOGICAL flag) {
  // The element total is recorded whether the flag is set or cleared; 12 elements and 3 constant
  // ones give 15.
  MLFLAGS.CHANGED = flag;
  MLFLAGS.CHANGEDN = MLDATA.NELEM + MLDATA.NCONST;
}
LOGICAL LFMLCHANGED() { return MLFLAGS.CHANGED; }
LOGICAL LFMLNOCONT() { return LF(MLDATA.NCONT == 0); }

// Returns the number of the new contour, or 0 after a message. The tests come before
// mlAppendContour, so a refusal leaves no half-made contour, and the polygon's number is tested
// before its sides are counted.
int MLADDCONTOUR(int layer, int polygon, int boundary, int kind) {
  MlData& d = MLDATA;
  if (d.NCONT >= MAXMLCONT) {
    writeLines(3, {"+++MAXIMUM NUMBER OF CONTOURS " + fmtI(MAXMLCONT, 4) + " EXCEEDED+++"});
    return 0;
  }
  if (polygon < 1 || polygon > BNGETNPOLY()) {
    illegalPush();
    return 0;
  }
  if (BNNSIDES(polygon) > MAXMLSIDES) {
    writeLines(3, {"+++THE MAXIMUM NUMBER OF SIDES, " + fmtI(MAXMLSIDES, 4) +
                   " HAS BEEN EXCEEDED; THE ENTRY IS VOID+++"});
    return 0;
  }
  if (mlRefuseCrampedPolygon(polygon)) return 0;
  const int c = mlAppendContour(layer, polygon);
  d.CONTTYPE[c] = kind;
  // A leaky contour stores its bed instead of the boundary: in layer 3 the top gives bed 2 and the
  // bottom bed 3.
  d.CONTBOUND[c] = kind != MLK_LEAKY ? boundary : boundary == 1 ? layer - 1 : layer;
  return c;
}

// True means refused, with the message already written. The side count is tested before the nodes
// are copied, because the local array holds MAXMLSIDES of them.
bool mlRefuseCrampedPolygon(int polygon) {
  const int n = BNNSIDES(polygon);
  cdouble nodes[MAXMLSIDES];
  if (n < 1 || n > MAXMLSIDES) return false;  // the sides' limit is the callers' test
  for (int i = 1; i <= n; ++i) BNGETNODE(nodes[i - 1], i, polygon);
  if (!crampedOutline(nodes, n)) return false;
  illegalPush();
  return true;
}

// Does not test the limit on contours; the caller has to do so first, as MLADDCONTOUR does. The
// centre stored here is the point the generation's side series are built around.
int mlAppendContour(int layer, int polygon) {
  const int c = ++MLDATA.NCONT;
  LFMLSETCONTLAY(c, layer);
  LFMLSETBNPTRCONT(c, polygon);
  cdouble centre;
  BNXYMEAN(centre, polygon);
  LFMLSETZCONTCEN(c, centre);
  // A contour slot may hold the strength of an earlier model.
  LFMLSETCONTSTR(c, 0.0);
  return c;
}

// Must run before the values of an element's kind are entered, as it would wipe them. Each kind
// fills only some of these fields and the rest then read as zero.
void mlClearElementValues(int e) {
  LFMLSETGIVENSTR(e, 0.0);
  for (int which = 1; which <= 2; ++which) {
    LFMLSETRESIST(e, which, 0.0);
    LFMLSETHEAD(e, which, 0.0);
  }
  LFMLSETSEPHEAD(e, 0.0);
  LFMLSETTHICK(e, 0.0);
  LFMLSETPOROSITY(e, 0.0);
  // A slot may hold the strength of an earlier model; no solve writes that of an extra element.
  LFMLSETSTRENGTH(e, 0.0);
}

void MLADDELEMENT(int& kind, int layer, int boundary, int bed, int lookup, int contour,
                  const std::complex<double>& point, LOGICAL extra, double porosity,
                  double thickness, double& resist, double /*resist2*/, double /*sephead*/,
                  double head, double /*head2*/, double given, const int* label) {
  MlData& d = MLDATA;
  const PackedLabel packed = packLabel(label);
  // Compared before the sign is dropped from kind on the next line; the caller gets the absolute
  // value back.
  const bool constant = kind == MLK_CONSTANT;
  kind = std::abs(kind);
  const bool onBoundary = layer >= 1 && layer <= MAXMLLAYER && boundary >= 1 && boundary <= 2;
  // The contour number is checked here as well, since this line would index BNPTRCONT with it
  // before the refusal below.
  const int nsides = contour >= 1 && contour <= d.NCONT ? BNNSIDES(d.BNPTRCONT[contour]) : 0;
  if (contour < 1 || contour > d.NCONT) return illegalPush();

  if (constant) {
    if (d.NCONST >= MAXMLCONST) return elementLimitMessage(MAXMLCONST);
    if (!onBoundary) return illegalPush();
    // Constant elements are counted in NCONST and not in NELEM. The link set from the contour to c
    // makes the generation give that contour no control points.
    const int c = ++d.NCONST;
    append(d.PTRSC[layer][boundary], c);
    LFMLSETCONSTSTR(c, given);
    LFMLSETCONTC(c, contour);
    LFMLSETADCONSTCONT(contour, c);
    d.TOTPROD += nsides;
    LFMLSETZCONST(c, point);
    d.LABELC[c] = packed;
    return;
  }

  if (d.NELEM >= MAXMLELEM) return elementLimitMessage(MAXMLELEM);
  // A kind outside this range is still entered with its point and label, but goes into no list, so
  // the read-backs by ordinal do not find it.
  const bool listed = kind >= MLK_GIVEN && kind <= MLK_LEAKY;
  if (listed && kind != MLK_LEAKY && !onBoundary) return illegalPush();
  if (kind == MLK_LEAKY && (bed < 1 || bed > MAXMLBED || layer < 1 || layer > MAXMLLAYER))
    return illegalPush();

  const int e = ++d.NELEM;
  LFMLSETCONT(e, contour);
  d.TOTPROD += nsides;
  LFMLSETTYPE(e, kind);
  d.PAREST[e] = extra;
  LFMLSETZCTRL(e, point);
  mlClearElementValues(e);
  // The lookup functions called below take the point in single precision.
  const std::complex<float> point4(static_cast<float>(point.real()),
                                   static_cast<float>(point.imag()));
  switch (kind) {
    case MLK_GIVEN:
      ++d.NGIVEN;
      append(d.PTRS[layer][boundary], e);
      LFMLSETGIVENSTR(e, given);
      break;
    case MLK_RES:
      ++d.NHEADDEP;
      append(d.PTRR[layer][boundary], e);
      d.LKUP[e] = LF(lookup != 0);
      if (lookup != 0) {
        // Planes are counted downwards, so neighbouring layers share one: the bottom of layer 2
        // and the top of layer 3 are both plane 3.
        const int plane = layer + boundary - 1;
        // resist is a reference, so the value looked up also goes back to the caller.
        resist = ATRRES4(layer, plane, point4);
        LFMLSETRESIST(e, 1, resist);
        LFMLSETHEAD(e, 1, ATFHEAD4(layer, plane, point4));
      } else {
        LFMLSETRESIST(e, 1, resist);
        LFMLSETHEAD(e, 1, head);
      }
      LFMLSETTHICK(e, thickness);
      break;
    case MLK_MRES:
      ++d.NHEADDEP;
      append(d.PTRMR[layer][boundary], e);
      LFMLSETTHICK(e, thickness);
      break;
    case MLK_LEAKY:
      ++d.NHEADDEP;
      append(d.PTRL[bed], e);
      d.LKUP[e] = LF(lookup != 0);
      if (lookup != 0) resist = ATLRES4(layer, bed + 1, point4);
      LFMLSETRESIST(e, 1, resist);
      // A bed with the layer's own number lies beneath it and needs a layer below. For layer 2 and
      // bed 2 in an aquifer of two layers, 2 < 3 and layer 3 is asked for.
      if (layer == bed && AQGETNLAYERS() < layer + 1) AQCHKLAYER(layer + 1);
      LFMLSETPOROSITY(e, porosity);
      break;
    default:
      break;
  }
  // These kinds depend on the head and are reported to the solver as new; a given strength is not.
  if (kind == MLK_RES || kind == MLK_MRES || kind == MLK_LEAKY) SOMARKNEW();
  soMarkSolved(false);  // a given element too changes the heads
  d.LABEL[e] = packed;
}

void MLGETGIVENELEMENT(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                       double& strength, int& polygon, int* label, int& length) {
  int e = 0;
  if (elementOfOrdinal(MLDATA.PTRS, i, layer, top, e)) {
    elementCommon(e, point, extra, polygon, label, length);
    strength = MLGETGIVENSTR(e);
    return;
  }
  // Ordinals run on from the given elements into the constant ones: with 5 given elements, i = 7
  // is the second constant one. On success i becomes the position within its list.
  int k = i - MLCOUNTGIVEN(), c = 0;
  if (!elementOfOrdinal(MLDATA.PTRSC, k, layer, top, c)) return;
  i = k;
  MLGETZCONST(point, c);
  strength = MLGETCONSTSTR(c);
  polygon = MLGETBNPTRCONT(MLDATA.CONTC[c]);
  unpackLabel(MLDATA.LABELC[c], label, length);
}

void MLGETRESELEMENT(int& layer, int& top, int& i, std::complex<double>& point, int& lookup,
                     int& extra, double& resist, double& head, double& thickness, int& polygon,
                     int* label, int& length) {
  int e = 0;
  // An ordinal out of range returns with the caller's arguments unchanged.
  if (!elementOfOrdinal(MLDATA.PTRR, i, layer, top, e)) return;
  elementCommon(e, point, extra, polygon, label, length);
  lookup = isTrue(MLDATA.LKUP[e]) ? 1 : 0;
  // For an element entered with lookup this is the value found when it was added, not a fresh
  // lookup.
  resist = MLGETRESIST(e, 1);
  head = MLGETHEAD(e, 1);
  thickness = MLGETTHICK(e);
}

void MLGETMRESELEMENT(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                      double& /*resist1*/, double& /*resist2*/, double& /*sephead*/,
                      double& /*head1*/, double& /*head2*/, double& thickness, int& polygon,
                      int* label, int& length) {
  int e = 0;
  if (!elementOfOrdinal(MLDATA.PTRMR, i, layer, top, e)) return;
  elementCommon(e, point, extra, polygon, label, length);
  // Of the values particular to this kind only the thickness is returned; the unnamed parameters
  // are not written.
  thickness = MLGETTHICK(e);
}

void MLGETLEAKYELEMENT(int& bed, int& bed2, int& i, std::complex<double>& point, int& lookup,
                       int& extra, double& resist, double& porosity, int& polygon, int* label,
                       int& length) {
  int k = i, s = 0;
  const auto* list = findLeaky(k, s);
  if (!list) return;
  const int e = std::clamp(list->e[k], 0, MAXMLELEM);
  i = k;
  // Both bed arguments receive the same number, and i becomes the position in that bed's list.
  bed = bed2 = s;
  elementCommon(e, point, extra, polygon, label, length);
  lookup = isTrue(MLDATA.LKUP[e]) ? 1 : 0;
  resist = MLGETRESIST(e, 1);
  porosity = MLGETPOROSITY(e);
}

void mlGenerateWith(double* work1, int maxeq, double* row, double* rwork, std::size_t quarter,
                    int& status, LOGICAL& loaded) {
  // The caller must provide as many doubles in work1 as matsolveSize gives for maxeq, and quarter
  // doubles each in row and rwork. A negative size is taken as zero.
  const std::size_t matrix = static_cast<std::size_t>(std::max<std::int64_t>(matsolveSize(maxeq), 0));
  MLGENERATE(std::span<double>(work1, matrix), maxeq, std::span<double>(row, quarter),
             std::span<double>(rwork, quarter), std::span<int>(g_iwork1),
             std::span<int>(g_iwork2), status, loaded);
}

void MLGENSTORAGE(double* work1, int maxeq, double* work2, int nwork2) {
  SHOWGUIBUSY();
  int status = 0;
  LOGICAL loaded = LFALSE;
  // work2 is divided into quarters and the first two are lent out: nwork2 = 4000 gives row the
  // entries 0 to 999 and rwork 1000 to 1999. A negative length gives empty spans.
  const std::size_t quarter = static_cast<std::size_t>(std::max(nwork2, 0) / 4);
  mlGenerateWith(work1, maxeq, work2, work2 + quarter, quarter, status, loaded);
  ENDGUIBUSY();
}

}  // namespace core
