/*
 * Holds the table of quadrilateral area elements and the lists that sort them by kind, layer and
 * boundary or by bed. ARPUT orders and checks the corners, stores the element in ARDATA and enters
 * its number in one list; ARGETELEM walks the same lists to read an element back. ARSETGEOM then
 * derives from the stored corners the scale, local frame and far coefficients, which ARPUT leaves
 * unset, so it has to run after new elements are put and before those values are used. Elements,
 * layers, beds and list entries count from 1, and element number 0 means none.
 */
#include "core/arel/arel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bntests.h"
#include "core/arel/module_state.h"
#include "core/numerics/cmap.h"
#include "core/numerics/complexops.h"
#include "core/shell/lines.h"
#include "core/solver/solver.h"
#include "core/varel/mlgui.h"

namespace core {

using namespace detail::arel;

ArData ARDATA;
ArSettings ARSET;

namespace {

constexpr std::string_view kParameters = "+++ILLEGAL OR MISSING PARAMETERS IN AREL+++";

// The squares are formed in double precision because a side of 1e20 squares to 1e40, beyond the
// range of single precision.
float sideLength(const cfloat& a, const cfloat& b) {
  const cfloat d = b - a;
  const double x = d.real(), y = d.imag();
  return static_cast<float>(std::sqrt(x * x + y * y));
}

// Twice the signed area of the quadrilateral (shoelace, double precision).
double twiceArea(const cfloat (&c)[4]) {
  // Positive for counterclockwise corners: the unit square 0, 1, 1+i, i gives 0 + 1 + 1 + 0 = 2. A
  // symmetric bow-tie sums to 0 and so counts as degenerate.
  double s = 0.0;
  for (int j = 0; j < 4; ++j) {
    const cdouble a(c[j]), b(c[(j + 1) % 4]);
    s += a.real() * b.imag() - b.real() * a.imag();
  }
  return s;
}

// A quadrilateral with a side of zero length or zero area divides by zero in the kernels, one
// with a side tiny beside the others or an extent near the coordinate bound overflows them.
bool degenerate(const cfloat (&c)[4]) {
  // The test is exact and runs on corners already rounded to single precision, so two points that
  // differ only in double precision are caught here as a side of zero length.
  for (int j = 0; j < 4; ++j)
    if (c[j] == c[(j + 1) % 4]) return true;
  const cdouble wide[4] = {cdouble(c[0]), cdouble(c[1]), cdouble(c[2]), cdouble(c[3])};
  return crampedOutline(wide, 4) || twiceArea(c) == 0.0;
}

// Corners in single precision, ordered.
void orderedCorners(const cdouble& Z1, const cdouble& Z2, const cdouble& Z3, const cdouble& Z4,
                    cfloat (&c)[4]) {
  // Rounding comes before ordering, so that the order, the checks and the stored element all rest
  // on the same single-precision corners.
  c[0] = cfloat(Z1);
  c[1] = cfloat(Z2);
  c[2] = cfloat(Z3);
  c[3] = cfloat(Z4);
  ARQUADORDER(c[0], c[1], c[2], c[3]);
}

// Packed once at the first call and then shared, as clearTable needs it for every element slot.
const PackedLabel& blankLabel() {
  static const PackedLabel blank = [] {
    LabelText text;
    PackedLabel packed{};
    labelFromCodes(nullptr, text, packed);
    return packed;
  }();
  return blank;
}

}  // namespace

namespace detail::arel {
// Steps shared by both resets.
void clearTable() {
  // Zero counts are enough to empty the lists: old entries, corners and strengths stay in memory
  // but lie beyond the counts.
  ArData& d = ARDATA;
  d.NAREL = 0;
  for (auto& l : d.ARNPTRG) std::fill(std::begin(l), std::end(l), 0);
  for (auto& l : d.ARNPTRR) std::fill(std::begin(l), std::end(l), 0);
  for (auto& l : d.ARNPTRMR) std::fill(std::begin(l), std::end(l), 0);
  std::fill(std::begin(d.ARNPTRL), std::end(d.ARNPTRL), 0);
  // ARPUT does not write the two stored heads, so without this loop a new element would start with
  // those of the element that held its slot before.
  for (int e = 0; e <= MAXAREL; ++e) {
    d.ARVAL[e][ARV_HUSED1] = 0.0f;
    d.ARVAL[e][ARV_HUSED2] = 0.0f;
    d.ARLABEL[e] = blankLabel();
  }
  ARSET.ARTOPSW = LTRUE;
  ARSET.ARLEAKUPSW = LFALSE;
  ARSET.ARITERFLAG = LFALSE;
}
}  // namespace detail::arel

namespace {

// Takes in all layers the table can hold, even those above the aquifer's present number of layers;
// ARNEQ stops at that number.
int countOver(const std::int32_t (&n)[MAXARLAYER + 1][3]) {
  int s = 0;
  for (int l = 1; l <= MAXARLAYER; ++l) s += n[l][1] + n[l][2];
  return s;
}

}  // namespace

// For a leaky element the boundary argument is the bed and the layer is ignored. The result points
// into ARDATA, so raising *n through it, as ARPUT does, changes the table itself. Out-of-range
// arguments give an empty list, whose e must be tested before use.
ArList arList(int kind, int layer, int boundary) {
  ArData& d = ARDATA;
  if (kind == ARK_LEAKY) {
    if (boundary < 1 || boundary > MAXARBED) return {};
    return {d.ARPTRL[boundary], &d.ARNPTRL[boundary]};
  }
  if (layer < 1 || layer > MAXARLAYER || boundary < 1 || boundary > 2) return {};
  switch (kind) {
    case ARK_GIVEN: return {d.ARPTRG[layer][boundary], &d.ARNPTRG[layer][boundary]};
    case ARK_RES: return {d.ARPTRR[layer][boundary], &d.ARNPTRR[layer][boundary]};
    case ARK_MRES: return {d.ARPTRMR[layer][boundary], &d.ARNPTRMR[layer][boundary]};
    default: return {};
  }
}

void arElementLimitMessage() {
  writeLines(3, {"+++NUMBER OF ELEMENTS EXCEEDS MAX. (" + std::to_string(MAXAREL) +
                 "); LAST ENTRY VOID +++"});
}

// Returns the new element's number, or 0 with a message. All checks come before NAREL is raised,
// so a refused entry leaves the table as it was.
int ARPUT(int KIND, int LAYER, int IBOUND, int IBED, const cdouble& ZC, const cdouble& Z1,
          const cdouble& Z2, const cdouble& Z3, const cdouble& Z4, double P10, double P11,
          double P12, double P13, double P14, double P15, double P16, double P17,
          const int* LABEL) {
  ArData& d = ARDATA;
  if (d.NAREL >= MAXAREL) {
    arElementLimitMessage();
    return 0;
  }
  const int where = KIND == ARK_LEAKY ? IBED : IBOUND;
  const ArList list = arList(KIND, LAYER, where);
  cfloat c[4];
  orderedCorners(Z1, Z2, Z3, Z4, c);
  // LAYER is tested again because arList does not look at it for a leaky element.
  if (!list.e || LAYER < 1 || LAYER > MAXARLAYER || degenerate(c)) {
    writeLines(3, {kParameters});
    return 0;
  }
  LabelText text;
  PackedLabel packed{};
  labelFromCodes(LABEL, text, packed);

  const int e = ++d.NAREL;
  d.ARCONVEX[e] = LFARCONVEX(c[0], c[1], c[2], c[3]);
  d.ARLAYER[e] = LAYER;
  d.ARTYPE[e] = KIND;
  d.ARBOUND[e] = where;
  // The entered centre is provisional: ARSETGEOM replaces it with the mean of the corners.
  d.ARZ[e][1] = cfloat(ZC);
  for (int j = 0; j < 4; ++j) {
    d.ARZ[e][j + 2] = c[j];
    d.ARSIDE[e][j + 1] = sideLength(c[j], c[(j + 1) % 4]);
  }
  float* v = d.ARVAL[e];
  for (int k = 1; k <= 11; ++k)  // the scale and the control-point heads are not written here
    if (k != ARV_SCALE && k != ARV_HUSED1 && k != ARV_HUSED2) v[k] = 0.0f;
  switch (KIND) {
    case ARK_GIVEN: v[ARV_SIGMA] = static_cast<float>(P17); break;
    case ARK_RES:
      v[ARV_THICK] = static_cast<float>(P11);
      v[ARV_RES1] = static_cast<float>(P12);
      // There is one entered head here, written to both head columns.
      v[ARV_HEAD1] = v[ARV_HEAD2] = static_cast<float>(P15);
      break;
    case ARK_MRES:
      v[ARV_THICK] = static_cast<float>(P11);
      v[ARV_RES1] = static_cast<float>(P12);
      v[ARV_RES2] = static_cast<float>(P13);
      v[ARV_SEPHEAD] = static_cast<float>(P14);
      v[ARV_HEAD1] = static_cast<float>(P15);
      v[ARV_HEAD2] = static_cast<float>(P16);
      break;
    default:  // leaky
      v[ARV_POROSITY] = static_cast<float>(P10);
      v[ARV_RES1] = static_cast<float>(P12);
      break;
  }
  // The count is raised first, so entries start at 1. Their order is the order of entry, on which
  // the numbering of ARGETELEM rests.
  list.e[++*list.n] = e;
  // A given strength adds no unknown, in line with ARNEQ, which leaves that kind out.
  if (KIND != ARK_GIVEN) SOMARKNEW();
  soMarkSolved(false);  // a given element too changes the heads
  d.ARLABEL[e] = packed;
  return e;
}

// N goes in as the position among all elements of KIND and comes out as the position within the
// list that holds it. With 2 elements on the top of layer 1 and 3 on its bottom, N = 4 passes the
// first list, takes the second entry of the other, and returns N = 2 and TOP = 0. A caller
// stepping through elements therefore needs its own counter. If nothing is found no argument is
// changed, and values foreign to the kind are never written.
void ARGETELEM(int KIND, int& LAYER, int& TOP, int& BED, int& N, cdouble& ZC, cdouble& Z1,
               cdouble& Z2, cdouble& Z3, cdouble& Z4, double& POROSITY, double& THICKNESS,
               double& RES, double& RES2, double& SHEAD, double& HEAD, double& HD2,
               double& SIGMA, int* LABEL, int& LABLEN) {
  if (KIND < ARK_GIVEN || KIND > ARK_LEAKY || N < 1) return;
  int n = N, where = 0, e = 0;
  // Either finds the element in this list or lowers n by the list's length, so that n counts on
  // from the start of the next one.
  auto take = [&](int l, int b) {
    const ArList list = arList(KIND, l, b);
    if (n <= *list.n) {
      where = b;
      e = list.e[n];
      return true;
    }
    n -= *list.n;
    return false;
  };
  bool found = false;
  if (KIND == ARK_LEAKY) {
    for (int b = 1; b <= MAXARBED && !found; ++b) found = take(0, b);
  } else {
    for (int l = 1; l <= MAXARLAYER && !found; ++l)
      for (int b = 1; b <= 2 && !found; ++b) found = take(l, b);
  }
  if (!found || e < 1 || e > ARDATA.NAREL) return;

  const ArData& d = ARDATA;
  const float* v = d.ARVAL[e];
  N = n;
  LAYER = d.ARLAYER[e];
  if (KIND == ARK_LEAKY)
    BED = where;
  else
    TOP = where == 1 ? 1 : 0;
  ZC = cdouble(d.ARZ[e][1]);
  Z1 = cdouble(d.ARZ[e][2]);
  Z2 = cdouble(d.ARZ[e][3]);
  Z3 = cdouble(d.ARZ[e][4]);
  Z4 = cdouble(d.ARZ[e][5]);
  switch (KIND) {
    case ARK_GIVEN: SIGMA = v[ARV_SIGMA]; break;
    case ARK_RES:
      RES = v[ARV_RES1];
      HEAD = v[ARV_HEAD1];
      THICKNESS = v[ARV_THICK];
      break;
    case ARK_MRES:
      RES = v[ARV_RES1];
      RES2 = v[ARV_RES2];
      SHEAD = v[ARV_SEPHEAD];
      HEAD = v[ARV_HEAD1];
      HD2 = v[ARV_HEAD2];
      THICKNESS = v[ARV_THICK];
      break;
    default:
      RES = v[ARV_RES1];
      POROSITY = v[ARV_POROSITY];
      break;
  }
  // LABEL may be null when the caller wants no label; LABLEN is set either way.
  if (LABEL) {
    LabelText label;
    LABELFROMINTS(d.ARLABEL[e], label);
    labelToCodes(label, LABEL);
  }
  LABLEN = static_cast<int>(LABELLEN);
}

LOGICAL ARCHECKPOLY(const cdouble& Z1, const cdouble& Z2, const cdouble& Z3, const cdouble& Z4,
                    cdouble& ZC) {
  cfloat c[4];
  orderedCorners(Z1, Z2, Z3, Z4, c);
  if (degenerate(c)) return LFALSE;
  const cfloat m = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  // A concave outline is accepted only if its corner mean lies inside, since that mean becomes the
  // control point. ZC is written only on success.
  if (!isTrue(LFARCONVEX(c[0], c[1], c[2], c[3])) && !isTrue(LFBNINLISTR4(m, 4, c)))
    return LFALSE;
  ZC = cdouble(m);
  return LTRUE;
}

int ARGETMAX() { return MAXAREL; }
int ARGETN() { return ARDATA.NAREL; }
int ARGETNGIVEN() { return countOver(ARDATA.ARNPTRG); }
int ARGETNRES() { return countOver(ARDATA.ARNPTRR); }
int ARGETNMRES() { return countOver(ARDATA.ARNPTRMR); }
int ARGETNLEAKY() {
  int s = 0;
  for (int b = 1; b <= MAXARBED; ++b) s += ARDATA.ARNPTRL[b];
  return s;
}

// Smallest distance over all six pairs of corners, the two diagonals included, with the
// differences taken in double precision.
double arCornerGap(const cfloat (&c)[4]) {
  double gap = HUGE_VAL;
  for (int j = 0; j < 4; ++j)
    for (int k = j + 1; k < 4; ++k) gap = std::min(gap, std::abs(cdouble(c[j]) - cdouble(c[k])));
  return gap;
}

void ARQUADORDER(cfloat& C1, cfloat& C2, cfloat& C3, cfloat& C4) {
  cfloat c[4] = {C1, C2, C3, C4};
  const cfloat m = (c[0] + c[1] + c[2] + c[3]) / 4.0f;
  float turn = 0.0f;
  // Sums the signed angles under which m sees the sides: about 6.28 for a counterclockwise outline
  // around m and -6.28 for a clockwise one, so the limit of 1 has a wide margin.
  for (int j = 0; j < 4; ++j) turn += std::arg(cx::divWide(m - c[(j + 1) % 4], m - c[j]));
  if (!(turn > 1.0f)) {
    // The two swaps turn 0 1 2 3 into 1 0 3 2, which is the reversed circuit started at another
    // corner.
    std::swap(c[0], c[1]);
    std::swap(c[2], c[3]);
  }
  float s[4];
  for (int j = 0; j < 4; ++j) s[j] = std::abs(c[(j + 1) % 4] - c[j]);
  int start = 0;
  // Picks the longest side, the earliest one on a tie: lengths 2, 5, 3, 5 give start 1. The
  // rotation below makes it side 1 and keeps the sense of the circuit. ARSETGEOM uses side 1 as
  // its unit of length, so no side is longer than 1 there, apart from rounding.
  if (s[0] >= s[1] && s[0] >= s[2] && s[0] >= s[3])
    start = 0;
  else if (s[1] >= s[2] && s[1] >= s[3])
    start = 1;
  else if (s[2] >= s[3])
    start = 2;
  else
    start = 3;
  C1 = c[start];
  C2 = c[(start + 1) % 4];
  C3 = c[(start + 2) % 4];
  C4 = c[(start + 3) % 4];
}

// Looks at each side from its own frame, where the corner after it must not fall to the right by
// more than ARVERTTOL. Corners in a straight line thus pass as convex. The corners must come
// counterclockwise, as ARQUADORDER leaves them.
LOGICAL LFARCONVEX(const cfloat& C1, const cfloat& C2, const cfloat& C3, const cfloat& C4) {
  const cfloat c[4] = {C1, C2, C3, C4};
  for (int k = 0; k < 4; ++k) {
    cfloat Z;
    CMAPLOCR4(Z, c[(k + 2) % 4], c[k], c[(k + 1) % 4]);
    if (Z.imag() < -ARSET.ARVERTTOL) return LFALSE;
  }
  return LTRUE;
}

// NFIRST allows only the elements added since the last call to be worked out; values below 1 mean
// the whole table.
void ARSETGEOM(int NFIRST) {
  ArData& d = ARDATA;
  const int first = std::max(NFIRST, 1);
  // c_k = (-1)^(k-1) 2/(k (k+1) (k+2))
  static const float kFar[10] = {1.0f / 3,   -1.0f / 12,  1.0f / 30,  -1.0f / 60,  1.0f / 105,
                                 -1.0f / 168, 1.0f / 252, -1.0f / 360, 1.0f / 495, -1.0f / 660};
  for (int e = first; e <= d.NAREL; ++e) {
    const cfloat z1 = d.ARZ[e][2], z2 = d.ARZ[e][3], z3 = d.ARZ[e][4], z4 = d.ARZ[e][5];
    const float L = std::abs(z2 - z1);
    d.ARVAL[e][ARV_SCALE] = 0.5f * AR_R2PI * L * L;
    // The local frame puts corner 1 at 0 and corner 2 at 1, with a and b as corners 3 and 4 and c
    // as the mean. For corners 0, 4, 4+2i, 2i this gives a = 1+0.5i, b = 0.5i and c = 0.5+0.25i.
    const cfloat rec = cx::divWide(cfloat(1.0f, 0.0f), z2 - z1);
    const cfloat a = cx::mul(z3 - z1, rec);
    const cfloat b = cx::mul(z4 - z1, rec);
    const cfloat c = (1.0f + a + b) * 0.25f;
    cfloat* zeta = d.ARZETA[e];
    zeta[1] = c;
    zeta[2] = a;
    zeta[3] = b;
    // Re(D)/D depends only on the direction of a side, not on its length or sense, so a - b serves
    // as well as b - a. Side 1 is real in this frame, its ratio is 1, and it is not stored. D must
    // not be zero, which the degenerate test of ARPUT guards against.
    auto ratio = [](const cfloat& D) { return cx::divWide(cfloat(D.real(), 0.0f), D); };
    zeta[4] = ratio(a - 1.0f);
    zeta[5] = ratio(a - b);
    zeta[6] = ratio(b);
    // The two parts add up to twice the element's area in units of side 1 squared: the 4 by 2
    // rectangle gives 0 + 1, and its area is 0.5 in those units.
    d.ARAREAPART[e][1] = (1.0f - a.real()) * a.imag();
    d.ARAREAPART[e][2] = (a.real() - b.real()) * (a.imag() + b.imag()) + b.real() * b.imag();

    // Corner weights from the jumps of Im(D)/D along the sides.
    const cfloat corner[4] = {cfloat(0.0f, 0.0f), cfloat(1.0f, 0.0f), a, b};
    const cfloat D[4] = {cfloat(1.0f, 0.0f), a - 1.0f, b - a, -b};
    cfloat g[4];
    // Side 1 has no imaginary part, so its term is set to exactly zero without a division.
    for (int s = 0; s < 4; ++s) g[s] = s == 0 ? cfloat() : cx::divWide(cfloat(D[s].imag(), 0.0f), D[s]);
    // Each weight is the term of the side entering the corner less that of the side leaving it. A
    // corner where the direction does not change has weight 0, and the four add up to 0 apart from
    // rounding.
    const cfloat w[4] = {g[3] - g[0], g[0] - g[1], g[1] - g[2], g[2] - g[3]};
    cfloat power[4];
    // Starts at the square because the loop multiplies before it sums, which makes the first term
    // a cube.
    for (int j = 0; j < 4; ++j) power[j] = cx::mul(c - corner[j], c - corner[j]);
    for (int k = 1; k <= 10; ++k) {
      cfloat sum;
      for (int j = 0; j < 4; ++j) {
        power[j] = cx::mul(power[j], c - corner[j]);  // (c - zeta_j)^(k + 2)
        sum += cx::mul(w[j], power[j]);
      }
      d.ARFARCOEF[e][k - 1] = kFar[k - 1] * sum;
    }
  }
  for (int e = first; e <= d.NAREL; ++e) d.ARZ[e][1] = cfloat(arControlPoint(e));
}

// Summed in double precision, since large coordinates added in single precision would be rounded
// before the division. ARCTRLEQ takes the potential at this point, while ARZ[e][1] holds it
// rounded.
cdouble arControlPoint(int e) {
  const cfloat* c = ARDATA.ARZ[e];
  return (cdouble(c[2]) + cdouble(c[3]) + cdouble(c[4]) + cdouble(c[5])) * 0.25;
}

// Besides emptying the table, restores the default tolerances and signals the change; ARRESETGUI
// does neither.
void ARRESET() {
  clearTable();
  ARSET.ARVERTTOL = 0.001f;
  ARSET.ARFARRAD = 1.5f;
  SOCHANGED();
  MLSETCHANGED(LTRUE);
}

void ARRESETGUI() { clearTable(); }

// One equation for each head-dependent element within the aquifer's present layers. Beds lie
// between layers, so 3 layers count beds 1 and 2. Elements stored for higher layers or beds are
// left out, and the result can be less than the sum of the ARGETN counts for these kinds.
int ARNEQ() {
  const ArData& d = ARDATA;
  const int n = std::min(AQGETNLAYERS(), MAXARLAYER);
  int s = 0;
  for (int l = 1; l <= n; ++l)
    for (int b = 1; b <= 2; ++b) s += d.ARNPTRR[l][b] + d.ARNPTRMR[l][b];
  for (int bed = 1; bed <= std::min(n - 1, MAXARBED); ++bed) s += d.ARNPTRL[bed];
  return s;
}

}  // namespace core
