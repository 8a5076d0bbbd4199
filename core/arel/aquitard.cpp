/*
 * Stores aquitard data points in parallel arrays indexed by point number, and keeps for each kind,
 * layer and boundary (or bed) a list of the numbers that belong there. A polygon entry has to
 * exist before points can refer to it, so ATADDPOLY comes before ATPUT or atAppendPoint. Every
 * addition goes through atAppendPoint, which keeps the arrays, the list and the kind total in
 * step. Readers address a point by its ordinal within a kind, found by walking the lists in a
 * fixed order. ATVARELPOINT adds or removes whole runs and hands a finished addition to the
 * solver.
 */
#include "core/arel/aquitard.h"

#include <string>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/bntests.h"
#include "core/arel/module_state.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/solver/solver.h"
#include "core/varel/mlreset.h"

namespace core {

using namespace detail::aquitard;

// constinit makes the compiler reject a start value that needs run-time code, so the table is
// ready before any dynamic initialiser runs.
constinit AtData ATDATA;
AtSwitches ATSWITCH;

namespace {

// Remembered between calls of ATVARELPOINT.
struct VarelRun {
  // Polygon of the previous call; a different one marks the start of a new entry.
  int lastPoly = 0;
  // Number of points in the store before the current addition run.
  int firstCount = 0;
} varelRun;

}  // namespace

namespace detail::aquitard {
// Empties the store by zeroing counts. Old numbers stay in the lists, and fields such as ATZ and
// ATKIND keep their contents, because nothing beyond a count is valid and atAppendPoint rewrites
// them when a number is used again. The tolerance, the switches and the changed flag are left
// alone.
void clearTables() {
  AtData& d = ATDATA;
  d.NATPT = d.NATRRES = d.NATMRES = d.NATMFHE = d.NATLRES = d.NATFHEA = 0;
  d.NATPOLY = d.ATMRUSED = d.ATMHUSED = 0;
  for (int l = 0; l <= MAXATLAYER; ++l)
    for (int b = 0; b < 3; ++b)
      d.ATPTRR[l][b].n = d.ATPTRMR[l][b].n = d.ATPTRH[l][b].n = d.ATPTRMH[l][b].n = 0;
  for (auto& list : d.ATPTRL) list.n = 0;
  for (int n = 0; n <= MAXATPT; ++n) {
    d.ATW[n] = d.ATDELTA[n] = d.ATGCONST[n] = 0.0;
    d.ATPOLY[n] = 1;
    d.ATLABEL[n] = LabelText{};
  }
  for (int q = 0; q <= MAXATPOLY; ++q) {
    d.ATCONST[q] = 0.0;
    d.ATNPTPOLY[q] = 0;
  }
  varelRun = VarelRun{};
}
}  // namespace detail::aquitard

namespace {

// The list holding the K-th point of a kind (layer 1..6, top then bottom; LRES beds 1..5).
AtList* findOrdinal(int kind, int& K, int& layer, int& top) {
  // K is reduced by the length of every list passed, so on success it is the 1-based position
  // within the returned list. With 3 points in the layer 1 top list and 4 in the bottom list, K =
  // 5 fails 5 <= 3, becomes 2, and selects the second bottom point. K must be at least 1 on entry;
  // the callers test that.
  if (kind == ATK_LRES) {
    for (int s = 1; s <= MAXATBED; ++s) {
      AtList& l = ATDATA.ATPTRL[s];
      if (K <= l.n) {
        layer = top = s;
        return &l;
      }
      K -= l.n;
    }
    return nullptr;
  }
  for (int L = 1; L <= MAXATLAYER; ++L)
    for (int b = 1; b <= 2; ++b) {
      AtList* l = atList(kind, L, b);
      if (K <= l->n) {
        layer = L;
        // The caller gets 1 for top and 0 for bottom, unlike the list index, where bottom is 2.
        top = b == 1 ? 1 : 0;
        return l;
      }
      K -= l->n;
    }
  return nullptr;
}

int kindCount(int kind) {
  int total = 0;
  if (kind == ATK_LRES) {
    for (int s = 1; s <= MAXATBED; ++s) total += ATDATA.ATPTRL[s].n;
    return total;
  }
  for (int L = 1; L <= MAXATLAYER; ++L)
    for (int b = 1; b <= 2; ++b) total += atList(kind, L, b)->n;
  return total;
}

// Number of the K-th point of a kind; 0 when K is out of range.
int pointOfOrdinal(int kind, int K) {
  if (K < 1) return 0;
  int layer = 0, top = 0;
  AtList* l = findOrdinal(kind, K, layer, top);
  return l ? l->pt[K - 1] : 0;
}

}  // namespace

// Returns a reference so that adding and removing points can change the total in place. A kind not
// named in the switch falls to the NATMFHE total, so the kind must be checked beforehand.
std::int32_t& atKindTotal(int kind) {
  AtData& d = ATDATA;
  switch (kind) {
    case ATK_RRES: return d.NATRRES;
    case ATK_LRES: return d.NATLRES;
    case ATK_MRES: return d.NATMRES;
    case ATK_FHEA: return d.NATFHEA;
    default: return d.NATMFHE;
  }
}

AtList* atList(int kind, int layer, int boundary) {
  AtData& d = ATDATA;
  // For LRES the boundary argument is the bed, and layer is not looked at.
  if (kind == ATK_LRES) return boundary >= 1 && boundary <= MAXATBED ? &d.ATPTRL[boundary] : nullptr;
  if (layer < 1 || layer > MAXATLAYER || boundary < 1 || boundary > 2) return nullptr;
  switch (kind) {
    case ATK_RRES: return &d.ATPTRR[layer][boundary];
    case ATK_MRES: return &d.ATPTRMR[layer][boundary];
    case ATK_FHEA: return &d.ATPTRH[layer][boundary];
    case ATK_MFHE: return &d.ATPTRMH[layer][boundary];
    default: return nullptr;
  }
}

void atPointLimitMessage() {
  writeLines(3, {"+++NUMBER OF DATA POINTS EXCEEDS MAX. (" + std::to_string(MAXATPT) +
                 "); LAST ENTRY VOID +++"});
}

void ATRESET() {
  ATDATA.ATTOL = 1e-5;
  clearTables();
  ATSWITCH.ATLKUP = LFALSE;
  ATSWITCH.ATTOPSW = LTRUE;
  ATDATA.ATCHANGED = LTRUE;
  // Nothing of an earlier PUTA export is left to remove.
  MLMARKFIRSTEXPORT();
  SOCHANGED();
}

// Unlike ATRESET, keeps the tolerance, the switches and the changed flag.
void ATRESETGUI() {
  clearTables();
  SOCHANGED();
}

int ATADDPOLY(int LAYER, int BNPOLY) {
  AtData& d = ATDATA;
  if (d.NATPOLY >= MAXATPOLY) {
    writeLines(3, {"+++MAXIMUM NUMBER OF CONTOURS " + fmtI(MAXATPOLY, 4) + " EXCEEDED+++"});
    return 0;
  }
  const int q = ++d.NATPOLY;
  d.ATPOLYLAYER[q] = LAYER;
  d.ATPOLYBN[q] = BNPOLY;
  d.ATCONST[q] = 0.0;
  d.ATNPTPOLY[q] = 0;
  return q;
}

int atAppendPoint(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY,
                  const std::complex<double>& Z, double DELTA, double VALUE, bool checkLayer) {
  AtData& d = ATDATA;
  if (d.NATPT >= MAXATPT) {
    atPointLimitMessage();
    return 0;
  }
  AtList* list = atList(KIND, LAYER, KIND == ATK_LRES ? IBED : IBOUND);
  // All checks come before the first count is raised, so a refused point leaves no trace. LAYER is
  // tested here as well because atList ignores it for LRES.
  if (!list || LAYER < 1 || LAYER > MAXATLAYER || IPOLY < 1 || IPOLY > d.NATPOLY) {
    writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS IN AQUITARD+++"});
    return 0;
  }
  const int n = ++d.NATPT;
  d.ATDELTA[n] = DELTA;
  d.ATPOLY[n] = IPOLY;
  d.ATLAYER[n] = LAYER;
  d.ATKIND[n] = KIND;
  d.ATBOUND[n] = KIND == ATK_LRES ? IBED : IBOUND;
  d.ATZ[n] = Z;
  d.ATZ4[n] = std::complex<float>(static_cast<float>(Z.real()), static_cast<float>(Z.imag()));
  d.ATW[n] = d.ATRES[n] = d.ATSPARE[n] = d.ATHEAD[n] = d.ATGCONST[n] = 0.0;
  d.ATMRNLEV[n] = d.ATMROFF[n] = d.ATMHNLEV[n] = d.ATMHOFF[n] = 0;
  d.ATLABEL[n] = LabelText{};
  // The list is 0-based while point numbers start at 1: the first point of a list goes to pt[0].
  list->pt[list->n++] = n;
  ++atKindTotal(KIND);
  if (KIND == ATK_RRES || KIND == ATK_LRES) d.ATRES[n] = VALUE;
  if (KIND == ATK_FHEA) d.ATHEAD[n] = VALUE;
  // The offset is the number of pairs already used, so the point's pairs begin at offset + 1. It
  // stays right only if the caller fills the pool before another table point is appended.
  if (KIND == ATK_MRES) d.ATMROFF[n] = d.ATMRUSED;
  if (KIND == ATK_MFHE) d.ATMHOFF[n] = d.ATMHUSED;
  // An LRES point on the bed below its layer brings the layer beneath into use.
  if (checkLayer && KIND == ATK_LRES && IBED == LAYER && IBED + 1 > AQGETNLAYERS()) AQCHKLAYER(IBED + 1);
  return n;
}

void ATPUT(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY, const std::complex<double>& Z,
           double DELTA, double VALUE, const double* TAB1, const double* TAB2, int NLEV,
           const int* LABEL) {
  AtData& d = ATDATA;
  const bool table = KIND == ATK_MRES || KIND == ATK_MFHE;
  const int levels = table && NLEV > 0 ? NLEV : 0;
  // Pool room is tested before the point is appended; afterwards a point without its table would
  // remain. With 4990 pairs used, 10 levels still fit and 11 are refused.
  if (table && (KIND == ATK_MRES ? d.ATMRUSED : d.ATMHUSED) + levels > MAXATPAIRS) {
    writeLines(3, {"+++NUMBER OF TABLE LEVELS EXCEEDS MAX. (" + std::to_string(MAXATPAIRS) +
                   "); LAST ENTRY VOID +++"});
    return;
  }
  LabelText label;
  PackedLabel packed{};
  labelFromCodes(LABEL, label, packed);
  const int n = atAppendPoint(KIND, LAYER, IBOUND, IBED, IPOLY, Z, DELTA, VALUE, true);
  if (n == 0) return;
  if (table) {
    auto& pool = KIND == ATK_MRES ? d.ATMRPOOL : d.ATMHPOOL;
    std::int32_t& used = KIND == ATK_MRES ? d.ATMRUSED : d.ATMHUSED;
    for (int i = 0; i < levels; ++i) {
      pool[used + 1 + i][0] = TAB1[i];
      pool[used + 1 + i][1] = TAB2[i];
    }
    // Raised only after copying, since the loop above and the offset stored in atAppendPoint both
    // count from the old value.
    used += levels;
    (KIND == ATK_MRES ? d.ATMRNLEV : d.ATMHNLEV)[n] = levels;
  }
  d.ATLABEL[n] = label;
}

void ATGETPOINT(int KIND, int& LAYER, int& ITOP, int& K, std::complex<double>& Z, double& DELTA,
                double& VALUE, double* TAB1, double* TAB2, int& NLEV, int& BNPOLY, int* LABEL,
                int& LABELLEN) {
  if (KIND < 1 || KIND > 5 || K < 1) return;
  // Works on a copy, so an ordinal beyond the total leaves the caller's K unchanged.
  int k = K, layer = 0, top = 0;
  AtList* list = findOrdinal(KIND, k, layer, top);
  if (!list) return;
  const AtData& d = ATDATA;
  const int n = list->pt[k - 1];
  // K comes back as the position within the list of the returned layer and boundary, not as the
  // ordinal passed in. A caller looping over ordinals must keep its own counter.
  K = k;
  LAYER = layer;
  ITOP = top;
  Z = d.ATZ[n];
  DELTA = d.ATDELTA[n];
  if (KIND == ATK_RRES || KIND == ATK_LRES) VALUE = d.ATRES[n];
  if (KIND == ATK_FHEA) VALUE = d.ATHEAD[n];
  // Only the table kinds set NLEV, and they leave VALUE as it was; the other kinds do the reverse.
  if (KIND == ATK_MRES || KIND == ATK_MFHE) {
    const bool mr = KIND == ATK_MRES;
    NLEV = mr ? d.ATMRNLEV[n] : d.ATMHNLEV[n];
    const int off = mr ? d.ATMROFF[n] : d.ATMHOFF[n];
    const auto& pool = mr ? d.ATMRPOOL : d.ATMHPOOL;
    for (int i = 0; i < NLEV; ++i) {
      if (TAB1) TAB1[i] = pool[off + 1 + i][0];
      if (TAB2) TAB2[i] = pool[off + 1 + i][1];
    }
  }
  const int q = d.ATPOLY[n];
  BNPOLY = q >= 1 && q <= MAXATPOLY ? d.ATPOLYBN[q] : 0;
  if (LABEL) labelToCodes(d.ATLABEL[n], LABEL);
  LABELLEN = 16;
}

int ATGETMRESNLEV(int K) {
  const int n = pointOfOrdinal(ATK_MRES, K);
  return n ? ATDATA.ATMRNLEV[n] : 0;
}
int ATGETMHEADNLEV(int K) {
  const int n = pointOfOrdinal(ATK_MFHE, K);
  return n ? ATDATA.ATMHNLEV[n] : 0;
}
int ATGETNRES() { return kindCount(ATK_RRES); }
int ATGETNLEAKY() { return kindCount(ATK_LRES); }
int ATGETNHEAD() { return kindCount(ATK_FHEA); }
int ATGETNMRES() { return kindCount(ATK_MRES); }
int ATGETNMHEAD() { return kindCount(ATK_MFHE); }
int ATGETMAX() { return MAXATPT; }
int ATGETMAXPOLY() { return MAXATPOLY; }
int ATGETMAXNODES() { return MAXATNODES; }

void ATSETCHANGED(LOGICAL FLAG) {
  ATDATA.ATCHANGED = FLAG;
  ATDATA.ATCHANGEDN = ATDATA.NATPT;
}
LOGICAL LFATCHANGED() { return ATDATA.ATCHANGED; }
LOGICAL LFATNOPOLY() { return LF(ATDATA.NATPOLY == 0); }

void ATVARELPOINT(const std::complex<double>& Z, double VALUE, int LAYER, int IBND, int BNPOLY,
                  int ACTION, LOGICAL FIRST, LOGICAL LAST) {
  AtData& d = ATDATA;
  // The closing call carries no point: its Z, VALUE and BNPOLY are ignored. After a removal run it
  // does nothing.
  if (isTrue(LAST)) {
    if (ACTION > 0) {
      // With 40 points stored before the run, the first new one is number 41.
      int firstNew = varelRun.firstCount + 1;
      GENAQUITARDS(firstNew);
      RELOADGUIAQUITARDS();
      ATSETCHANGED(LTRUE);
    }
    return;
  }
  if (ACTION != 2 && ACTION != 4 && ACTION != -2 && ACTION != -4) return;
  const int kind = (ACTION == 2 || ACTION == -2) ? ATK_RRES : ATK_LRES;
  if (isTrue(FIRST)) {
    // Forgetting the last polygon makes the first point open its own entry even if the previous
    // run ended on the same polygon.
    varelRun.lastPoly = 0;
    if (ACTION > 0) varelRun.firstCount = d.NATPT;
  }
  AtList* list = atList(kind, LAYER, IBND);
  if (!list) return;
  const bool newPoly = BNPOLY != varelRun.lastPoly;
  varelRun.lastPoly = BNPOLY;
  if (ACTION > 0) {
    if (newPoly && ATADDPOLY(LAYER, BNPOLY) == 0) return;
    // IBND is the boundary for RRES and the bed for LRES; atAppendPoint picks the one that fits
    // the kind.
    atAppendPoint(kind, LAYER, kind == ATK_RRES ? IBND : 1, IBND, d.NATPOLY, Z, 0.0, VALUE, false);
    return;
  }
  // Removal mirrors an earlier addition run; an empty list or table is left alone.
  if (list->n > 0 && d.NATPT > 0 && atKindTotal(kind) > 0) {
    // Z and VALUE are not compared: lowering the counts drops whatever is last in the list and in
    // the store. Points must therefore be removed while they are still the latest ones. RRES and
    // LRES points own no table pairs, so the pools need no change.
    --list->n;
    --atKindTotal(kind);
    --d.NATPT;
  }
  // Mirrors ATADDPOLY: one entry goes for each change of polygon, not for each point.
  if (newPoly && d.NATPOLY > 0) --d.NATPOLY;
}

}  // namespace core
