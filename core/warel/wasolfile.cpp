// The automatic well-area section of the solution file.
#include <string>

#include "core/output/solsections.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/warel/bessel.h"
#include "core/warel/warel.h"
#include "core/warel/wastore.h"

namespace core {

namespace {

using sol::Items;

// A count read from the file, checked against its table before anything further moves.
bool countOk(Items& io, std::int32_t& n, int max, const std::string& first, const std::string& second,
             const std::string& third) {
  // The value goes through a copy so that a count out of range never reaches the live setting,
  // where loops would use it as a bound. When writing, the range is not tested.
  std::int32_t v = n;
  io.i4(v);
  if (!io.ok()) return false;
  if (io.reading() && (v < 0 || v > max)) {
    writeLines(3, {first + fmtI(v, 4), second + fmtI(max, 4), third});
    io.status = -2;
    return false;
  }
  n = v;
  return true;
}

}  // namespace

// The same sequence of calls reads and writes, so its order is the file format: moving, adding or
// dropping an item makes existing files unreadable. A refusal part way leaves the items already
// read in place.
void WAIOSOL(int mode, int unit, int& status) {
  Items io{mode, unit, status};
  WaSettings& s = WASETTINGS;
  WaElements& el = WAELEMENTS;
  WaSideLists& lists = WASIDELISTS;
  WaKernel& kn = WAKERNEL;
  WaSideWork& w = WASIDEWORK;
  // Both orders must be known before the side storage at the end of the section, whose array
  // lengths are computed from them.
  if (!countOk(io, s.NTNEAR, MAXWANEAR, "+++The order of the warel elements read in from file is ",
               "   This is higher than the maximum of ",
               "   allowed by this version of the program+++"))
    return;
  if (!countOk(io, s.NTFAR, MAXWAFAR, "+++The number of terms in the far-field, ",
               "   exceeds the maximum of ", "   allowed byt this version of the program+++"))
    return;
  io.r8(s.WAGENFACTOR);
  // The count held before reading, needed below to tell which elements keep their typed
  // resistance.
  const int held = s.NWAREL;
  if (!countOk(io, s.NWAREL, MAXWAREL, "+++The number of WARELS read from the file, ",
               "   is larger than the maximum of ", "   allowed by this version of the program+++"))
    return;
  const int n = s.NWAREL;
  io.i4(s.LWAMANUAL);
  io.i4(&el.LWATOP[1], n);
  io.r8(s.RFARSIDE);
  io.r8(&el.WALAMBDA[1], n);
  io.i4(&el.LWAINPOLY[1], n);
  io.r8(&el.WACOEF[1], n);
  io.xy(&el.WAZWELL[1], n);
  io.r8(&el.WAQWELL[1], n);
  io.r8(&el.WARWELL[1], n);
  io.i4(&el.WAIBND[1], n);
  io.i4(&el.WAIPOL[1], n);
  io.i4(&el.WALAYWELL[1], n);
  io.i4(&el.LWASIDENEAR[1], n);
  io.r8(&el.WASIDEFAC[1], n);
  for (int k = 1; k <= n && io.ok(); ++k) io.ch16(el.WALABEL[k]);
  // The file holds no typed resistances: elements beyond those held take the aquitard data's.
  for (int k = held + 1; k <= n && io.reading(); ++k) el.WARESTYPED[k] = -1.0;
  io.field(&el.WAQWELL[1], n, kMaxStrength, "DISCHARGE OF A WELL AREA");
  io.radius(&el.WARWELL[1], n, "RADIUS OF A WELL AREA");
  // Written as a negated comparison so that a NaN is refused as well as zero and negative values.
  if (io.reading() && io.ok() && !(s.RFARSIDE > 0.0)) io.refuse("WELL AREA FAR-FIELD RADIUS", 0.0);
  if (!io.ok()) return;
  // Boundary and layer numbers from the file must lie in 1 to MAXWABND, the range of the boundary
  // tables.
  for (int k = 1; k <= n && io.reading(); ++k)
    if (el.WAIBND[k] < 1 || el.WAIBND[k] > MAXWABND || el.WALAYWELL[k] < 1 ||
        el.WALAYWELL[k] > MAXWABND) {
      status = -2;
      return;
    }
  // The counts are read into a local array and checked together before any is stored, because each
  // one sets how many entries are read into a fixed row of ISIDEBND.
  std::int32_t counts[MAXWABND + 1];
  for (int L = 1; L <= MAXWABND; ++L) counts[L] = lists.NSIDEBND[L];
  io.i4(&counts[1], MAXWABND);
  if (!io.ok()) return;
  for (int L = 1; L <= MAXWABND; ++L)
    if (counts[L] < 0 || counts[L] > MAXWABNDSIDES) {
      status = -2;
      return;
    }
  for (int L = 1; L <= MAXWABND && io.ok(); ++L) {
    lists.NSIDEBND[L] = counts[L];
    io.i4(&lists.ISIDEBND[L][1], counts[L]);
  }
  for (double* table : {kn.WAK0COEF, kn.WAK1COEF, kn.WAK0TRUNC, kn.WAK1TRUNC, kn.WAI0COEF, kn.WAI1COEF})
    io.r8(table, NBESSELCOEF);
  io.r8(s.WATOL);
  io.i4(kn.WAPOWM);
  io.i4(kn.WAPOWN);
  // The powers of the truncation, as the POWER command takes them.
  if (io.reading() && io.ok() &&
      (kn.WAPOWM < 1 || kn.WAPOWM > 6 || kn.WAPOWN < 1 || kn.WAPOWN > 6 || kn.WAPOWM == kn.WAPOWN)) {
    status = -2;
    return;
  }
  io.r8(kn.XREACH);
  io.r8(kn.WATRUNCD);
  io.r8(kn.WATRUNCA);
  io.r8(kn.WATRUNCB);
  for (double* set : {w.Q1, w.Q2, w.Q3, w.Q4}) io.r8(set, 7);
  io.r8(w.A, 13);
  io.r8(w.B, 13);
  io.c16(w.G);
  io.c16(w.GBAR);
  io.r8(w.E, 14);
  io.r8(w.F, 14);
  io.r8(w.H, 13);
  io.r8(w.b, 14);
  io.r8(w.c, 14);
  if (!io.ok()) return;
  // Comes last because on reading it allocates from the NTNEAR and NTFAR read above and from the
  // current number of polygon sides, so the boundaries must already be in place.
  WASIDEIO(unit, mode, status);
}

}  // namespace core
