// The automatic well-area family's services: push and read-back entries of the GUI, element
// creation of one well, resets, project-file framing, layout and outline records.
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnoutline.h"
#include "core/aquifer/bntests.h"
#include "core/elements/superposition.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/shell/bridge.h"
#include "core/shell/fileio.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/warel/bessel.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"
#include "core/warel/wmdata.h"

namespace core {

namespace {

// Element k starts a new well sequence.
bool startsSequence(int k) {
  // Compares element k only with its neighbour k - 1, which works because WAADDWELL stores a
  // well's elements next to each other. Two wells added in succession that match in place, radius,
  // discharge and layer count as one sequence.
  if (k == 1) return true;
  const WaElements& el = WAELEMENTS;
  const double a[2] = {el.WAZWELL[k].real(), el.WAZWELL[k].imag()};
  const double b[2] = {el.WAZWELL[k - 1].real(), el.WAZWELL[k - 1].imag()};
  return !isTrue(LFSAMEPAIRR8(a, b)) || !isTrue(LFSAMER8(el.WARWELL[k], el.WARWELL[k - 1])) ||
         !isTrue(LFSAMER8(el.WAQWELL[k], el.WAQWELL[k - 1])) ||
         el.WALAYWELL[k] != el.WALAYWELL[k - 1];
}

void clearElements() {
  WASETTINGS.NWAREL = 0;
  int status;
  // The status is ignored on purpose: it is 1 when no side storage was held, which is no error for
  // a reset.
  WASIDEFREE(status);
  for (int L = 0; L <= MAXWABND; ++L) WASIDELISTS.NSIDEBND[L] = 0;
  WASIDEWORK.WANSIDES = 0;
  WASIDEWORK.WALASTSIDE = 0;
  WASETTINGS.LWAGENFAILED = LFALSE;
}

// The boundary whose elements the layout and the outline show in layer L (0 for none).
int shownBoundary(int L) {
  // Layer L lies between boundary L above and boundary L + 1 below, so the lowest layer has no
  // lower boundary to show.
  const WaSettings& s = WASETTINGS;
  if (isTrue(LFUPPERBND())) return isTrue(s.LWADRAWTOP) ? L : 0;
  return isTrue(s.LWADRAWBOT) && L + 1 <= MAXWABND ? L + 1 : 0;
}

}  // namespace

void WAPUT(LOGICAL first, int b, int ipol, double res, LOGICAL typed) {
  WaSystem& s = WASYSTEM;
  // The clearing comes before the range check on b, so a first call always drops the previous
  // system. The -1 left in RESBND is what ends the run of boundaries in WAPUTWELL.
  if (isTrue(first))
    for (int i = 1; i <= MAXWABND; ++i) {
      s.IPOLBND[i] = -1;
      s.RESBND[i] = -1.0;
      s.RESTYPED[i] = -1.0;
    }
  if (b < 1 || b > MAXWABND) return;
  s.IPOLBND[b] = ipol;
  s.RESBND[b] = res;
  s.RESTYPED[b] = isTrue(typed) ? res : -1.0;
}

void WAPUTWELL(int layer, int b1, LOGICAL& confined, const cdouble& z, double q, double rw,
               const int* label) {
  WaSystem& s = WASYSTEM;
  char source[16];
  // One character per int, taken from its low byte; a non-null label must therefore hold 16 ints.
  // A null label becomes 16 blanks.
  for (int i = 0; i < 16; ++i) source[i] = static_cast<char>(label ? (label[i] & 0xFF) : ' ');
  LOGICAL found;
  LabelText lab;
  PackedLabel packed;
  GETLABELSTR(std::string_view(source, 16), found, lab, packed);

  if (b1 < 1 || b1 > MAXWABND) {
    writeLines(3, {"+++ILLEGAL FIRST BOUNDARY OF A WAREL SYSTEM; WELL NOT ADDED+++"});
    return;
  }
  // The system runs from b1 to the boundary before the first resistance that is not positive. With
  // b1 = 2 and resistances on boundaries 2 and 3 only, b2 = 3 and n = 2; if b1 itself has none, n
  // = 0 and the well is refused below.
  int b2 = MAXWABND;
  for (int b = b1; b <= MAXWABND; ++b)
    if (s.RESBND[b] <= 0.0) {
      b2 = b - 1;
      break;
    }
  const int n = b2 - b1 + 1;
  const bool closed = isTrue(confined);
  confined = closed ? LTRUE : LFALSE;
  // Under a closed top the aquifer above boundary b1 belongs to the system too, so n boundaries
  // then join n + 1 aquifers. An open top leaves one aquifer below each boundary.
  const int m = closed ? n + 1 : n;
  if (closed && b1 == 1) {
    writeLines(3, {"+++A CLOSED TOP NEEDS AN AQUIFER ABOVE BOUNDARY 1; WELL NOT ADDED+++"});
    return;
  }
  if (n < 1 || m > MAXWAPERSYSTEM) {
    writeLines(3, {"+++A WAREL SYSTEM HOLDS 1 TO " + fmtI(MAXWAPERSYSTEM, 1) +
                   " AQUIFERS; WELL NOT ADDED+++"});
    return;
  }
  const int before = WASETTINGS.NWAREL;
  // WAADDWELL is told that no label is given and leaves them blank; only the first new element, at
  // before + 1, then gets the label. In manual mode no element was added here, so there is nothing
  // to label.
  if (waSystemWell(confined, layer, z, b1, n, q, rw, lab, LFALSE) &&
      !isTrue(WASETTINGS.LWAMANUAL) && WASETTINGS.NWAREL > before)
    WAELEMENTS.WALABEL[before + 1] = lab;
}

bool waSystemWell(LOGICAL topClosed, int layer, const cdouble& z, int f, int nb, double q,
                  double rw, const LabelText& label, LOGICAL labelGiven) {
  WaSystem& s = WASYSTEM;
  const bool closed = isTrue(topClosed);
  // firstAq is the top aquifer, m the number of aquifers and a the well's place among them,
  // counted from 1. A closed top with f = 3 and nb = 2 gives firstAq = 2 and m = 3, so a well in
  // layer 4 has a = 3. With a closed top f must be at least 2, which WAPUTWELL has checked.
  const int firstAq = closed ? f - 1 : f;
  const int m = closed ? nb + 1 : nb;
  const int a = layer - firstAq + 1;
  if (a < 1 || a > m) {
    writeLines(3, {"+++THE WELL'S LAYER LIES OUTSIDE ITS WAREL SYSTEM; WELL NOT ADDED+++"});
    return false;
  }
  // Thickness and conductivity are taken at the well's own location and stand for the whole
  // system.
  for (int b = firstAq; b <= f + nb - 1; ++b) {
    s.THKSYS[b] = AQTHICK(b, z);
    s.CONDSYS[b] = AQCOND(b, z);
  }
  LOGICAL closedFlag = LF(closed);
  MAQEIGEN(m, a, closedFlag, q, rw, z.real(), z.imag(), &s.CONDSYS[firstAq], &s.THKSYS[firstAq],
           &s.RESBND[firstAq], &s.EIGVAL[1], s.WAFLOWTOP, s.WAFLOWBOT);
  // Manual mode stores no element in this family, so a true result does not mean that NWAREL has
  // grown.
  if (isTrue(WASETTINGS.LWAMANUAL)) {
    WMFROMWAREL(closedFlag, layer, z, f, nb, &s.EIGVAL[1], s.WAFLOWTOP.v, s.WAFLOWBOT.v, 4,
                &s.IPOLBND[1], rw);
    return true;
  }
  LOGICAL overflow;
  WAADDWELL(closedFlag, layer, z, f, nb, q, rw, label, labelGiven, overflow);
  return !isTrue(overflow);
}

void WAADDWELL(LOGICAL topClosed, int layer, const cdouble& z, int first, int nb, double q,
               double rw, const LabelText& label, LOGICAL labelGiven, LOGICAL& overflow) {
  WASETKERNEL();
  overflow = LFALSE;
  WaSettings& set = WASETTINGS;
  // Each boundary takes one element per eigenvalue, so 3 boundaries need 9. The check covers the
  // whole well before the first is written, so a well is never stored in part.
  if (set.NWAREL + nb * nb > MAXWAREL) {
    writeLines(3, {"+++MAXIMUM NUMBER OF BESSEL WELLS, " + fmtI(MAXWAREL, 4) + " EXCEEDED+++"});
    overflow = LTRUE;
    return;
  }
  const WaSystem& s = WASYSTEM;
  WaElements& el = WAELEMENTS;
  const bool closed = isTrue(topClosed);
  // Boundaries form the outer loop so that the elements of one boundary are adjacent;
  // memberElement counts on this order.
  for (int b = first; b <= first + nb - 1; ++b)
    for (int i = 1; i <= nb; ++i) {
      const int k = ++set.NWAREL;
      el.WAQWELL[k] = q;
      el.WALAMBDA[k] = s.EIGVAL[i];
      el.WALAYWELL[k] = layer;
      el.WAIBND[k] = b;
      // Only the first boundary of a system with an open top is marked as top.
      el.LWATOP[k] = LF(b == first && !closed);
      el.WAIPOL[k] = s.IPOLBND[b];
      el.WAZWELL[k] = z;
      el.WARWELL[k] = rw;
      const double x = rw * s.EIGVAL[i];
      // Rows count aquifers from the top of the system. With a closed top row 1 is the aquifer
      // above the first boundary, so the aquifer below that boundary is row 2.
      const int row = closed ? b - first + 2 : b - first + 1;
      // A K0 term of unit strength draws 2 pi x K1(x) through the well face at x = rw times the
      // eigenvalue; dividing by that gives the element its share of the flow at the finite radius.
      // rw must be positive, since x divides.
      el.WACOEF[k] = -s.WAFLOWTOP(row, i) / (WATWOPI * x * WMBESSELK1(x));
      el.WASIDEFAC[k] = WATWOPI * el.WACOEF[k];
      el.LWAINPOLY[k] = LFBNINPOLY(z, s.IPOLBND[b], set.WATOL);
      el.LWASIDENEAR[k] = LFALSE;
      el.WALABEL[k] = isTrue(labelGiven) ? label : LabelText{};
      el.WARESTYPED[k] = s.RESTYPED[b];
    }
}

int WAGETWELLS() {
  int count = 0;
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k)
    if (startsSequence(k)) ++count;
  return count;
}

int WAGETSEQSTART(int i) {
  int count = 0;
  // The result past the end, NWAREL + 1, also serves as the start of the sequence after the last,
  // so that memberElement can subtract 1 to find where a sequence ends.
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k)
    if (startsSequence(k) && ++count == i) return k;
  return WASETTINGS.NWAREL + 1;
}

namespace {

// The first element of member j (its j-th boundary) of well sequence i; 0 when there is none.
int memberElement(int i, int j) {
  if (i < 1) return 0;
  const int start = WAGETSEQSTART(i);
  if (start > WASETTINGS.NWAREL) return 0;
  const int end = WAGETSEQSTART(i + 1) - 1;
  // Boundaries number from 1, so prev = 0 makes the first element count as a change. For elements
  // 5 to 8 on boundaries 2, 2, 3, 3, member 1 is element 5, member 2 is element 7 and member 3
  // gives 0.
  int prev = 0, changes = 0;
  for (int k = start; k <= end; ++k) {
    if (WAELEMENTS.WAIBND[k] == prev) continue;
    prev = WAELEMENTS.WAIBND[k];
    if (++changes == j) return k;
  }
  return 0;
}

}  // namespace

LOGICAL WAGETSEQUENCE(int i, int j, int& b, int& layer, cdouble& z, double& q, double& rw,
                      int& ipol) {
  const int k = memberElement(i, j);
  // The output arguments keep their old values when there is no such member.
  if (k == 0) return LFALSE;
  const WaElements& el = WAELEMENTS;
  b = el.WAIBND[k];
  layer = el.WALAYWELL[k];
  z = el.WAZWELL[k];
  q = el.WAQWELL[k];
  rw = el.WARWELL[k];
  ipol = el.WAIPOL[k];
  return LTRUE;
}

double WAGETRESTYPED(int i, int j) {
  const int k = memberElement(i, j);
  return k == 0 ? -1.0 : WAELEMENTS.WARESTYPED[k];
}

int WAGETMAXPERSYSTEM() { return MAXWAPERSYSTEM; }

LOGICAL LFWACHANGED() { return WASETTINGS.LWACHANGED; }
void WASETCHANGED(LOGICAL flag) { WASETTINGS.LWACHANGED = flag; }

// Drops the wells but keeps the settings, unlike WARESET, so a push from the GUI does not undo the
// user's choices.
void WARESETGUI() { clearElements(); }

void WARESET() {
  WaSettings& s = WASETTINGS;
  clearElements();
  s.NTNEAR = 10;
  s.NTFAR = 15;
  s.WAGENFACTOR = 3.0;
  s.WATOL = 1e-5;
  s.RFARSIDE = 2.5;
  s.LWAMANUAL = LFALSE;
  s.LRESAUTO = LTRUE;
  s.LWACHANGED = LTRUE;
}

void WALAYOUT(int layer) {
  if (!isTrue(WASETTINGS.LWADRAW)) return;
  PLSETMARK(3);
  const int B = shownBoundary(layer);
  if (B < 1) return;
  for (int i = 1; i <= WASIDELISTS.NSIDEBND[B]; ++i) BNDRAWSIDE(WASIDELISTS.ISIDEBND[B][i], B);
  const WaElements& el = WAELEMENTS;
  // The far-off start value makes the first well draw its mark; after that, successive elements at
  // the same place share one.
  float last[2] = {1e20f, 1e20f};
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k) {
    if (el.WAIBND[k] != B) continue;
    const float c[2] = {static_cast<float>(el.WAZWELL[k].real()),
                        static_cast<float>(el.WAZWELL[k].imag())};
    if (c[0] != last[0] || c[1] != last[1]) {
      PLMOVEDRAW(c, PLMARK);
      last[0] = c[0];
      last[1] = c[1];
    }
    // Drawn per element, not per well, because the reach is XREACH divided by the element's own
    // eigenvalue: a smaller eigenvalue gives a wider circle.
    if (isTrue(WASETTINGS.LWADRAWCIRC))
      PLCIRCLE(c, static_cast<float>(WAKERNEL.XREACH / el.WALAMBDA[k]));
  }
}

void WAWRITEBNA(int layer, int unit) {
  const int B = shownBoundary(layer);
  if (B < 1) return;
  for (int i = 1; i <= WASIDELISTS.NSIDEBND[B]; ++i)
    BNWRITESIDES(WASIDELISTS.ISIDEBND[B][i], B, unit);
  const WaElements& el = WAELEMENTS;
  cdouble last{1e20, 1e20};
  for (int k = 1; k <= WASETTINGS.NWAREL; ++k) {
    // Skips a repeated place only when it follows directly on the boundary shown, which is how the
    // elements of one well are stored.
    if (el.WAIBND[k] != B || el.WAZWELL[k] == last) continue;
    last = el.WAZWELL[k];
    fioWriteLine(unit, "\"Warel point\" \"given\" 1");
    bnWritePoint(unit, last);
  }
}

}  // namespace core
