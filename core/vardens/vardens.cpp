// Variable density: the point store, the GUI exchange, the resets and the "vdens" project block.
#include "core/vardens/vardens.h"

#include <string>

#include "core/aquifer/aqdata.h"
#include "core/shell/bridge.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

constinit VdData VDDATA;
VdState VDSTATE{LFALSE, 0, {}, LFALSE, LFALSE, -1};

namespace {

bool layerOk(int L) { return L >= 1 && L <= MAXVDLAY; }

void saveLine(const std::string& text) {
  FText<256> buffer(text);
  WRITEGUISAVELINE(buffer.view(), 256);
}

// The point store emptied and the per-layer parameters given up: what both resets share.
void clearPoints() {
  VdData& d = VDDATA;
  // Zero counts are enough to empty the store: old coordinates and IVDPT entries remain, but loops
  // over a layer's points stop at NVDLAY.
  d.NVDPT = 0;
  for (int L = 1; L <= MAXVDLAY; ++L) {
    d.NVDLAY[L] = 0;
    d.VDRHOREF[L] = 1000.0;
    d.VDHSCALE[L] = -1.0;
    d.VDDELTA[L] = -1.0;
    d.VDHSCALE2[L] = 1.0;
    d.VDDELTA2[L] = 1.0;
    VDSTATE.LVDRESOLVE[L] = LFALSE;
  }
  // storePoint hands a new point the flag already held by the next free slot, so a leftover odd
  // flag would exclude that point.
  for (int n = 1; n <= MAXVDPT; ++n) d.IVDFLAG[n] = 0;
}

}  // namespace

bool vdPoolFull() {
  if (VDDATA.NVDPT < MAXVDPT) return false;
  writeLines(3, {"+++maximum number of density points ( " + fmtI(MAXVDPT, 4) + " )" +
                 "exceeded+++"});
  return true;
}

void VDPUT(int layer, const cdouble& z, double density, double elevation, int flag) {
  VdData& d = VDDATA;
  // The pool is tested first, so a full pool gives its message even when the layer is out of
  // range.
  if (vdPoolFull() || !layerOk(layer)) return;
  // Both counters step before use because index 0 is unused: with 1 point in layer 2 and 4 in the
  // pool, the new point takes slot 5 and IVDPT[2][2] becomes 5.
  const int i = ++d.NVDLAY[layer];
  const int n = ++d.NVDPT;
  d.IVDPT[layer][i] = n;
  d.VDDENS[n] = density;
  // With reference 1000, a density of 1025 is stored as 0.025.
  d.VDREL[n] = (density - d.VDRHOREF[layer]) / d.VDRHOREF[layer];
  d.VDX[n] = z.real();
  d.VDY[n] = z.imag();
  d.VDZ[n] = elevation;
  d.IVDFLAG[n] = flag;
  d.LVDACTIVE[layer] = LTRUE;
  VDSTATE.LVDRESOLVE[layer] = LTRUE;
}

void VDGET(int& i, int& layer, cdouble& z, double& density, double& elevation, int& flag) {
  const VdData& d = VDDATA;
  layer = 0;
  z = 0.0;
  density = elevation = 0.0;
  flag = 0;
  if (i < 1) return;
  // With 3 points in layer 1 and 2 in layer 2, i = 5 exceeds 3, drops to 2 and finds the second
  // point of layer 2. Past the last point, i comes back reduced by all the counts.
  for (int L = 1; L <= MAXVDLAY; ++L) {
    if (i <= d.NVDLAY[L]) {
      layer = L;
      const int n = d.IVDPT[L][i];
      if (n < 1 || n > MAXVDPT) return;
      z = cdouble(d.VDX[n], d.VDY[n]);
      density = d.VDDENS[n];
      elevation = d.VDZ[n];
      flag = d.IVDFLAG[n];
      return;
    }
    i -= d.NVDLAY[L];
  }
}

int VDGETNUMBER() {
  int n = 0;
  // This sum can fall below NVDPT: manual sets a layer's count to 1 while the pool count goes on
  // growing.
  for (int L = 1; L <= MAXVDLAY; ++L) n += VDDATA.NVDLAY[L];
  return n;
}

int VDGETMAX() { return MAXVDPT; }

LOGICAL LFVDCHANGED() { return VDSTATE.VDCHANGED; }

void VDSETCHANGED(LOGICAL flag) {
  VDSTATE.VDCHANGED = flag;
  VDSTATE.NVDCHANGED = VDDATA.NVDPT;
}

void VDWRITE() {
  const VdData& d = VDDATA;
  saveLine("vdens");
  saveLine("  dblepoint " + fmtShortest(d.VDDBLETOL));
  const int nl = AQGETNLAYERS();
  for (int L = 1; L <= nl && L <= MAXVDLAY; ++L) {
    if (d.NVDLAY[L] <= 0) continue;
    saveLine("  layer" + fmtI(L, 3));
    saveLine("  hscale " + fmtShortest(d.VDHSCALE[L]));
    saveLine("  delta " + fmtShortest(d.VDDELTA[L]));
  }
  saveLine("  return");
}

void VDRESET() {
  VdData& d = VDDATA;
  clearPoints();
  VdState& s = VDSTATE;
  s.LVDSUSPEND = LFALSE;
  s.LVDCONVPLOT = LFALSE;
  if (s.IVDOUTUNIT != -1) {
    int status = 0;
    FREETEMPUNIT(s.IVDOUTUNIT, 1, status);
    s.IVDOUTUNIT = -1;
  }
  d.VDACCURACY = 0.005;
  // The negative form is restored so that the next LFVDDUPLICATE call converts it to a distance
  // again, using the plot window of that moment.
  d.VDDBLETOL = -0.0001;
  d.VDMAXITER = 20;
  // A reset model has no density: no layer stays active on its last fit.
  d.VDLINEAR = LTRUE;
  d.VDFARCOR = LFALSE;
  for (int L = 1; L <= MAXVDLAY; ++L) {
    d.LVDACTIVE[L] = LFALSE;
    d.VDCONST[L] = 0.0;
  }
  for (int n = 1; n <= MAXVDPT; ++n) d.VDCOEF[n] = 0.0;
  s.VDCHANGED = LTRUE;
}

// Active flags, coefficients, constants, tolerance and the listing unit keep their values here,
// unlike in VDRESET.
void VDRESETGUI() { clearPoints(); }

LOGICAL LFVDACTIVE(int layer) { return layerOk(layer) ? VDDATA.LVDACTIVE[layer] : LFALSE; }

double VDGETRHOREF(int layer) { return layerOk(layer) ? VDDATA.VDRHOREF[layer] : 1000.0; }

int VDNACTIVE(int layer) {
  if (!layerOk(layer)) return 0;
  const VdData& d = VDDATA;
  int m = 0;
  // The low bit decides, so the -1 that VDTRACE gives a point leaving the model counts as
  // excluded, while 0 or 2 counts as active.
  for (int i = 1; i <= d.NVDLAY[layer]; ++i) m += (d.IVDFLAG[d.IVDPT[layer][i]] & 1) == 0;
  return m;
}

int VDNACTIVEALL() {
  int m = 0;
  for (int L = 1; L <= AQGETNLAYERS() && L <= MAXVDLAY; ++L) m += VDNACTIVE(L);
  return m;
}

void VDPOINTR4TOR8(double& x8, double& y8, double& z8, float x4, float y4, float z4) {
  x8 = x4;
  y8 = y4;
  z8 = z4;
}

void VDPOINTR8TOR4(float& x4, float& y4, float& z4, double x8, double y8, double z8) {
  // Narrowing keeps about seven significant digits, so a point moved by VDTRACE returns to the
  // store with single precision only.
  x4 = static_cast<float>(x8);
  y4 = static_cast<float>(y8);
  z4 = static_cast<float>(z8);
}

LOGICAL LFVDSAMESIGN(double a, double b) { return LF((a >= 0.0) == (b >= 0.0)); }

}  // namespace core
