/*
 * Keeps the well table WLDATA: wells of given rate, of given head, through several layers, and
 * transient ones. A well takes consecutive slots counted from 1, and per-layer lists hold the slot
 * numbers of each kind. The WLADD routines check and convert their input and hand it to the
 * wlStore routines, which take slots, fill them and advance the model counter; the WLGET routines
 * go through the lists back to a slot. Rates are stored multiplied by QFACTOR and divided by it on
 * reading. Slot 0 holds no well and answers a failed lookup.
 */
#include "core/elements/wells.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/refpoint.h"
#include "core/elements/module_state.h"
#include "core/elements/tablestart.h"
#include "core/output/plotwin.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/resolution.h"
#include "core/shell/modelcounter.h"
#include "core/shell/modelstate.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::wells;

// Constant-initialised through the ZeroStorage constructor in tablestart.h, so the table is filled
// before any run-time initialiser can use it. That constructor and startValues must give the same
// contents: a default changed in one needs the same change in the other.
constinit WlData WLDATA{kZeroStorage};
WlWork WLWORK;

namespace {

constexpr std::string_view kParameters = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";

const PackedLabel& blankLabel() {
  static const PackedLabel blank = [] {
    LOGICAL found;
    LabelText text;
    PackedLabel packed;
    GETLABELSTR("", found, text, packed);
    return packed;
  }();
  return blank;
}

// Empties the slots and lists (steps shared by both resets).
void emptyTable(WlData& d) {
  // Centres, radii, heads and list entries keep their old values; with the counts at 0 the lookups
  // no longer reach them.
  d.NWELL = 0;
  for (int s = 0; s <= MAXWELLS; ++s) {
    d.QW[s] = 0.0f;
    d.MAQQTOT[s] = 0.0f;
    d.WLLAYER[s] = 1;
    d.WLLABEL[s] = blankLabel();
  }
  for (int l = 0; l <= MAXWLLAYERS; ++l)
    d.NGIVEN[l] = d.NHEAD[l] = d.NMAQTOP[l] = d.NMAQPIECE[l] = d.NTRANS[l] = 0;
  d.NMAQSLOTS = 0;
}

}  // namespace

namespace detail::wells {
void startValues(WlData& d) {
  d.RTWOPI = 0.15915494f;
  d.WLCHKLIMIT = 0.05f;
  for (int s = 0; s <= MAXWELLS; ++s) {
    d.ZW[s] = cfloat(0.0f, 0.0f);
    d.QW[s] = d.RW[s] = d.HW[s] = 0.0f;
    d.MAQTOP[s] = d.MAQNL[s] = d.WLLAYER[s] = 0;
    d.MAQHAVG[s] = d.MAQTRANS[s] = d.MAQQTOT[s] = 0.0f;
    d.WLLABEL[s] = PackedLabel{};
    d.THEISFAC[s] = d.SYIELD[s] = 0.0;
    d.WLINFLST[s] = 0;
  }
  for (int l = 0; l <= MAXWLLAYERS; ++l) {
    std::fill(std::begin(d.LSTGIVEN[l]), std::end(d.LSTGIVEN[l]), 0);
    std::fill(std::begin(d.LSTHEAD[l]), std::end(d.LSTHEAD[l]), 0);
    std::fill(std::begin(d.LSTMAQTOP[l]), std::end(d.LSTMAQTOP[l]), 0);
    std::fill(std::begin(d.LSTMAQPIECE[l]), std::end(d.LSTMAQPIECE[l]), 0);
    std::fill(std::begin(d.LSTTRANS[l]), std::end(d.LSTTRANS[l]), 0);
    d.NGIVEN[l] = d.NHEAD[l] = d.NMAQTOP[l] = d.NMAQPIECE[l] = d.NTRANS[l] = 0;
  }
  for (auto& row : d.WLBOXCNT) std::fill(std::begin(row), std::end(row), 0);
  for (auto& row : d.WLBOXLST) std::fill(std::begin(row), std::end(row), 0);
  d.NWELL = 0;
  d.NMAQSLOTS = 0;
  d.QFACTOR = 1.0f;
  d.RWDEFAULT = 0.3f;
  d.SYDEFAULT = 0.0;
  d.WLSBFAR = 400.0f;
  d.WLSBBASE = 400.0f;
  d.LWLDRAW = LTRUE;
  std::copy(std::begin(WLE1COEF), std::end(WLE1COEF), std::begin(d.EXPINTCOEF));
}
}  // namespace detail::wells

namespace {

PackedLabel labelFromCodes(const int (&codes)[WLLABELCODES]) {
  char text[WLLABELCODES];
  for (int i = 0; i < WLLABELCODES; ++i) text[i] = static_cast<char>(codes[i] & 0xFF);
  LOGICAL found;
  LabelText label;
  PackedLabel packed;
  GETLABELSTR(std::string_view(text, WLLABELCODES), found, label, packed);
  return packed;
}

// The span starts at slot 1, which keeps the lookup 1-based. The cast to unsigned char keeps
// characters above 127 from coming out negative where char is signed.
void labelToCodes(int slot, int (&codes)[WLLABELCODES], int& length) {
  LabelText label;
  LABELFROMTABLE(slot, label, std::span<const PackedLabel>(WLDATA.WLLABEL + 1, MAXWELLS));
  for (int i = 0; i < WLLABELCODES; ++i)
    codes[i] = static_cast<unsigned char>(label[static_cast<std::size_t>(i)]);
  length = WLLABELCODES;
}

// Appends slot s to a per-layer list; false when the list is full.
bool append(std::int32_t (&list)[MAXWLLAYERS + 1][MAXWELLS + 1],
            std::int32_t (&count)[MAXWLLAYERS + 1], int layer, int s) {
  if (layer < 1 || layer > MAXWLLAYERS || count[layer] >= MAXWELLS) return false;
  list[layer][++count[layer]] = s;
  return true;
}

// The layer and list position of well number index of one kind; the slot, or 0 when the index
// lies outside the wells of the kind.
int findWell(const std::int32_t (&list)[MAXWLLAYERS + 1][MAXWELLS + 1],
             const std::int32_t (&count)[MAXWLLAYERS + 1], int& layer, int& index) {
  // The index runs through the layers in turn. With 2 wells in layer 1 and 3 in layer 2, index 4
  // loses 2 and the caller gets layer 2, index 2. Both arguments may be changed even when the
  // lookup fails.
  layer = 1;
  while (index > count[layer] && layer < MAXWLLAYERS) {
    index -= count[layer];
    ++layer;
  }
  if (index < 1 || index > count[layer]) return 0;
  const int s = list[layer][index];
  return s >= 1 && s <= MAXWELLS ? s : 0;
}

double rateOf(float stored) { return static_cast<double>(stored) / WLDATA.QFACTOR; }

int countOver(const std::int32_t (&count)[MAXWLLAYERS + 1]) {
  int n = 0;
  for (int l = 1; l <= MAXWLLAYERS; ++l) n += count[l];
  return n;
}

// Takes n slots; the first one, or 0 after the capacity message.
int takeSlots(int n) {
  WlData& d = WLDATA;
  // Tested before NWELL moves, so a refused request leaves the table as it was. With NWELL 5 and n
  // 3 the caller gets slot 6 and NWELL becomes 8, which reserves slots 6 to 8.
  if (n < 1 || d.NWELL + n > MAXWELLS) {
    wlCapacityMessage();
    return 0;
  }
  const int s = d.NWELL + 1;
  d.NWELL += n;
  return s;
}

bool layerOk(int layer) { return layer >= 1 && layer <= MAXWLLAYERS; }

// A radius below the spacing of coordinates at the centre: points nearer the rim than that are
// not told apart at these coordinates (the solve holds it, the grids and single-precision points
// do not).
void noticeRadius(const cfloat& centre, float radius) {
  // Single-precision numbers near 1,000,000 lie 0.0625 apart, so a smaller radius cannot be
  // resolved there. The notice does not refuse the well.
  if (radius >= coordSpacing(centre.real(), centre.imag())) return;
  const std::string heading =
      "+++WELL RADIUS " + fmtShortest(radius) + " BELOW WHAT COORDINATES HOLD THERE+++";
  resolutionNotice(kResWellRadius, heading, centre.real(), centre.imag());
}

}  // namespace

WlData::WlData() { startValues(*this); }

void wlCapacityMessage() {
  writeLines(3, {"+++MAXIMUM NUMBER OF WELLS ( " + fmtI(MAXWELLS, 4) + " ) EXCEEDED+++"});
}

// The layers from layer to layer + n - 1 must lie within 1 to MAXWLLAYERS, as WLADDWELL checks
// beforehand. Returns the first slot, or 0 with nothing stored when the radius or the capacity
// fails.
int wlStoreWell(int layer, int n, int kind, const cfloat& centre, float radius, float value,
                const PackedLabel& label) {
  WlData& d = WLDATA;
  if (radiusOutside(radius)) {  // the kernels divide every distance by the radius
    writeLines(3, {kParameters});
    return 0;
  }
  const int s = takeSlots(n);
  if (s == 0) return 0;
  noticeRadius(centre, radius);
  d.WLLAYER[s] = layer;
  d.ZW[s] = centre;
  d.RW[s] = radius;
  switch (kind) {
    case WLKIND_GIVEN:
      append(d.LSTGIVEN, d.NGIVEN, layer, s);
      d.QW[s] = value * d.QFACTOR;
      break;
    case WLKIND_HEAD:
      append(d.LSTHEAD, d.NHEAD, layer, s);
      d.HW[s] = value;
      // Head wells and multi-layer wells count as equations in WLNEQ, wells of given rate do not;
      // hence this call in those two cases only.
      SOMARKNEW();
      break;
    case WLKIND_MULTI:
      append(d.LSTMAQTOP, d.NMAQTOP, layer, s);
      // One slot per layer: a well from layer 2 with n 3 at slot 6 puts slots 6, 7 and 8 in layers
      // 2, 3 and 4. Each piece points to the top slot through MAQTOP and carries the total rate,
      // not a share of it; the label goes to the top slot alone.
      for (int m = 1; m <= n; ++m) {
        const int slot = s + m - 1;
        append(d.LSTMAQPIECE, d.NMAQPIECE, layer + m - 1, slot);
        d.MAQTOP[slot] = s;
        d.MAQQTOT[slot] = value * d.QFACTOR;
        d.MAQNL[slot] = n;
        d.ZW[slot] = centre;
        d.RW[slot] = radius;
        d.WLLAYER[slot] = layer + m - 1;
      }
      d.NMAQSLOTS += n;
      SOMARKNEW();
      break;
    default:
      break;
  }
  d.WLLABEL[s] = label;
  soMarkSolved(false);  // a given well too changes the heads
  ADVANCEMODELCOUNTER();
  return s;
}

int wlStoreTrans(int layer, const cfloat& centre, float radius, float rate, float startTime,
                 double specificYield, double theisFactor, const PackedLabel& label) {
  WlData& d = WLDATA;
  if (radiusOutside(radius)) {
    writeLines(3, {kParameters});
    return 0;
  }
  const int s = takeSlots(1);
  if (s == 0) return 0;
  noticeRadius(centre, radius);
  d.WLLAYER[s] = layer;
  d.ZW[s] = centre;
  d.RW[s] = radius;
  append(d.LSTTRANS, d.NTRANS, layer, s);
  d.QW[s] = rate * d.QFACTOR;
  // For a transient well HW holds the start time, not a head; WLGETTRANS reads it back as such.
  d.HW[s] = startTime;
  d.SYIELD[s] = specificYield;
  d.THEISFAC[s] = theisFactor;
  d.WLLABEL[s] = label;
  ADVANCEMODELCOUNTER();
  return s;
}

// SETTIME and RESTORETIME must stay paired around the thickness call, which is made for the well's
// start time. Where that thickness vanishes, the reference head above the aquifer base stands in,
// and failing that 1, so that wlTheisFactor does not divide by a vanishing thickness.
double wlTransThickness(int layer, const cdouble& centre, double startTime) {
  SETTIME(startTime);
  double b = AQTHICKSEP(layer, centre);
  RESTORETIME();
  if (b < RTINY()) b = GetRfHead(layer) - AQBASE(layer, centre);
  if (b < RTINY()) b = 1.0;
  return b;
}

// With specific yield 0.2, conductivity 10 and thickness 20 the result is 0.2 / 800 = 0.00025.
// Multiplied by distance squared over elapsed time, it gives the argument u of the Theis well
// function.
double wlTheisFactor(int layer, const cdouble& centre, double specificYield, double thickness) {
  return specificYield / (4.0 * AQCOND(layer, centre) * thickness);
}

void WLADDWELL(int layer, int n, int kind, const cdouble& centre, double radius, double value,
               const int (&label)[WLLABELCODES]) {
  const PackedLabel packed = labelFromCodes(label);
  const bool kindOk = kind == WLKIND_GIVEN || kind == WLKIND_HEAD || kind == WLKIND_MULTI;
  // The deepest layer reached is layer + n - 1, so 3 layers from layer 2 need layer 4. An unknown
  // kind has to stop here, because wlStoreWell would take slots for it and enter them in no list.
  if (!layerOk(layer) || n < 1 || layer + n - 1 > MAXWLLAYERS || !kindOk) {
    writeLines(3, {kParameters});
    return;
  }
  AQCHKLAYER(layer);
  const cfloat c(static_cast<float>(centre.real()), static_cast<float>(centre.imag()));
  wlStoreWell(layer, n, kind, c, static_cast<float>(radius), static_cast<float>(value), packed);
}

void WLADDTRANS(int layer, const cdouble& centre, double radius, double rate, double startTime,
                double specificYield, const int (&label)[WLLABELCODES]) {
  const PackedLabel packed = labelFromCodes(label);
  if (!layerOk(layer)) {
    writeLines(3, {kParameters});
    return;
  }
  AQCHKLAYER(layer);
  const cfloat c(static_cast<float>(centre.real()), static_cast<float>(centre.imag()));
  const float start = static_cast<float>(startTime);
  // Thickness and factor are worked out from the centre and start time after rounding to single
  // precision, the values the table keeps, so they belong to the well as stored.
  const double b = wlTransThickness(layer, cdouble(c), start);
  const double theis = wlTheisFactor(layer, cdouble(c), specificYield, b);
  wlStoreTrans(layer, c, static_cast<float>(radius), static_cast<float>(rate), start,
               specificYield, theis, packed);
}

void WLGETGIVEN(int& layer, int& index, cdouble& centre, double& radius, double& rate,
                int (&label)[WLLABELCODES], int& labelLength) {
  const WlData& d = WLDATA;
  // An index outside the wells of the kind gives slot 0: the rate is then set to 0, while centre
  // and radius are read from slot 0.
  const int s = findWell(d.LSTGIVEN, d.NGIVEN, layer, index);
  centre = cdouble(d.ZW[s]);
  radius = d.RW[s];
  rate = s ? rateOf(d.QW[s]) : 0.0;
  labelToCodes(s, label, labelLength);
}

void WLGETHEAD(int& layer, int& index, cdouble& centre, double& radius, double& head,
               int (&label)[WLLABELCODES], int& labelLength) {
  const WlData& d = WLDATA;
  const int s = findWell(d.LSTHEAD, d.NHEAD, layer, index);
  centre = cdouble(d.ZW[s]);
  radius = d.RW[s];
  head = d.HW[s];
  labelToCodes(s, label, labelLength);
}

void WLGETTRANS(int& layer, int& index, cdouble& centre, double& radius, double& rate,
                double& startTime, double& specificYield, int (&label)[WLLABELCODES],
                int& labelLength) {
  const WlData& d = WLDATA;
  const int s = findWell(d.LSTTRANS, d.NTRANS, layer, index);
  centre = cdouble(d.ZW[s]);
  radius = d.RW[s];
  rate = s ? rateOf(d.QW[s]) : 0.0;
  startTime = d.HW[s];
  specificYield = d.SYIELD[s];
  labelToCodes(s, label, labelLength);
}

void WLGETMULTI(int& layer, int& nl, int& index, cdouble& centre, double& radius,
                double& totalRate, int (&label)[WLLABELCODES], int& labelLength) {
  const WlData& d = WLDATA;
  const int s = findWell(d.LSTMAQTOP, d.NMAQTOP, layer, index);
  nl = d.MAQNL[s];
  centre = cdouble(d.ZW[s]);
  radius = d.RW[s];
  totalRate = s ? rateOf(d.MAQQTOT[s]) : 0.0;
  labelToCodes(s, label, labelLength);
}

int WLNUMGIVEN() { return countOver(WLDATA.NGIVEN); }
int WLNUMHEAD() { return countOver(WLDATA.NHEAD); }
int WLNUMTRANS() { return countOver(WLDATA.NTRANS); }
int WLNUMMULTI() { return countOver(WLDATA.NMAQTOP); }
int WLMAXWELLS() { return MAXWELLS; }
int WLNUMBER() { return WLDATA.NWELL; }

LOGICAL LFWLCHANGED() { return WLWORK.LWLCHANGED; }

void WLSETCHANGED(LOGICAL flag) {
  WLWORK.LWLCHANGED = flag;
  WLWORK.NWLCHANGED = WLDATA.NWELL;
}

void WLRESET() {
  WlData& d = WLDATA;
  WLWORK.LUSEHEADS = LFALSE;
  emptyTable(d);
  d.QFACTOR = 1.0f;
  d.WLSBFAR = 400.0f;
  d.WLSBBASE = 400.0f;
  WLWORK.LWLCHANGED = LTRUE;
  ADVANCEMODELCOUNTER();
  SOCHANGED();
}

// Empties the same slots and lists as WLRESET but leaves QFACTOR, WLSBFAR, WLSBBASE, LUSEHEADS and
// the changed flag as they are.
void WLRESETGUI() {
  emptyTable(WLDATA);
  ADVANCEMODELCOUNTER();
  SOCHANGED();
}

// One equation for each head well and one for each multi-layer well, however many layers it passes
// through: 2 head wells and one 3-layer well give 3. A multi-layer well counts in its top layer,
// and wells listed in layers beyond the aquifer's present number are left out.
int WLNEQ() {
  const WlData& d = WLDATA;
  const int nl = std::min(AQGETNLAYERS(), MAXWLLAYERS);
  int n = 0;
  for (int l = 1; l <= nl; ++l) n += d.NHEAD[l] + d.NMAQTOP[l];
  return n;
}

}  // namespace core
