// Variable density: the measured density points of each layer (one pool of 1000 slots), the
// radial-basis representation of the relative density fitted through them, the head-potential
// conversions and the specific discharge of a layer whose density varies, the fit of a layer,
// the convection of its points along pathlines and the family's solution-file section.
//
// Layers are 1..6, point slots 1..1000 (index 0 unused). A point whose exclusion flag is odd
// takes no part in the representation, the fit, the duplicate test or the convection.
#pragma once

#include <cstdint>
#include <span>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXVDPT = 1000;
inline constexpr int MAXVDLAY = 6;

// Inputs of the streamline-jump root functions, kept while VDJUMP runs.
struct VdJumpState {
  int layer;
  double xi, yi, zi, xo, yo, nx, ny;
  double bi, ti, Hi, bo, to, Ho;
  double target, Qni, Qno, balance;
};

// Densities beyond a thousand times the reference density (1000) make heads beyond the bound of
// levels: typed densities and those of files are refused beyond it.
inline constexpr double kMaxDensity = 1e6;

struct VdData {
  LOGICAL VDLINEAR = LTRUE;  // true: LINE form of the basis function; false: CUBI form
  std::int32_t NVDPT = 0;    // slots in use
  double VDDBLETOL = -0.0001;  // duplicate tolerance; negative: a fraction of the window diagonal
  std::int32_t NVDLAY[MAXVDLAY + 1]{};
  std::int32_t IVDPT[MAXVDLAY + 1][MAXVDPT + 1]{};  // IVDPT[L][i]: slot of point i of layer L
  double VDDENS[MAXVDPT + 1]{};
  double VDREL[MAXVDPT + 1]{};  // (density - reference) / reference
  double VDX[MAXVDPT + 1]{};
  double VDY[MAXVDPT + 1]{};
  double VDZ[MAXVDPT + 1]{};
  std::int32_t IVDFLAG[MAXVDPT + 1]{};  // odd: excluded
  double VDCOEF[MAXVDPT + 1]{};
  double VDHSCALE[MAXVDLAY + 1]{};  // -1: not given
  double VDHSCALE2[MAXVDLAY + 1]{};
  double VDDELTA[MAXVDLAY + 1]{};  // -1: not given
  double VDDELTA2[MAXVDLAY + 1]{};
  double VDCONST[MAXVDLAY + 1]{};
  double VDACCURACY = 0.005;  // streamline-jump root search
  std::int32_t VDMAXITER = 20;
  VdJumpState JUMP{};
  LOGICAL VDFARCOR = LFALSE;
  LOGICAL LVDACTIVE[MAXVDLAY + 1]{};
  double VDRHOREF[MAXVDLAY + 1]{};
  // The values at program start; a constant, so the static tables start in the program image.
  constexpr VdData() {
    for (int L = 0; L <= MAXVDLAY; ++L) {
      VDHSCALE[L] = -1.0;
      VDHSCALE2[L] = 1.0;
      VDDELTA[L] = -1.0;
      VDDELTA2[L] = 1.0;
      VDRHOREF[L] = 1000.0;
    }
  }
};
// Written by VARDENS, the GUI, the fit, convection and files; read by the sums, checks and solver.
extern constinit VdData VDDATA;

// Family state outside VDDATA: the changed-by-core flag with its count, and the VARDENS module
// state that the resets clear.
struct VdState {
  LOGICAL VDCHANGED;
  std::int32_t NVDCHANGED;
  LOGICAL LVDRESOLVE[MAXVDLAY + 1];  // the layer must be fitted again
  LOGICAL LVDSUSPEND;                // fits postponed to the next visit
  LOGICAL LVDCONVPLOT;               // CVPL switch
  std::int32_t IVDOUTUNIT;           // convection listing unit, -1 none
};
// Written by VARDENS, the store's putters and resets and the convection; read by them.
extern VdState VDSTATE;

// ---- Data and GUI exchange ----
// Appends a point to the layer. Refused with the limit message when the pool is full, and
// without a message for a layer outside 1..6.
void VDPUT(int layer, const cdouble& z, double density, double elevation, int flag);
// Point i counted through the layers in order: i is reduced to the index within its layer and
// layer set to it. An i outside 1..VDGETNUMBER() answers layer 0 and zeros.
void VDGET(int& i, int& layer, cdouble& z, double& density, double& elevation, int& flag);
// True, with the pool's limit message on the error channel, when no slot is left.
bool vdPoolFull();
// Points that belong to a layer (the sum of the layer counts).
int VDGETNUMBER();
int VDGETMAX();
LOGICAL LFVDCHANGED();
void VDSETCHANGED(LOGICAL flag);
// The "vdens" block of the project file being saved.
void VDWRITE();
// Full reset (RESETALL, VARDENS RESET); also closes the convection listing file.
void VDRESET();
// Reset of the point store before the GUI pushes its points.
void VDRESETGUI();
LOGICAL LFVDACTIVE(int layer);
double VDGETRHOREF(int layer);
// Points of the layer with an even exclusion flag; 0 outside 1..6.
int VDNACTIVE(int layer);
int VDNACTIVEALL();
void VDPOINTR4TOR8(double& x8, double& y8, double& z8, float x4, float y4, float z4);
void VDPOINTR8TOR4(float& x4, float& y4, float& z4, double x8, double y8, double z8);
// True when a and b have the same sign, zero counting as positive.
LOGICAL LFVDSAMESIGN(double a, double b);

// ---- Representation (closed forms, no quadrature) ----
// Basis function between (x, y, z) and the point (xn, yn, zn) of the layer.
double VDBASIS(int layer, double x, double y, double z, double xn, double yn, double zn);
// Relative density: the layer's constant plus the weighted basis functions of its points.
double VDDENSREL(int layer, double x, double y, double z);
// Reference density times (1 + relative density).
double VDDENSITY(int layer, double x, double y, double z);
// Single (F1) and double (F2) vertical integral of the basis function from zn to z.
double VDF1(int layer, double x, double y, double z, double xn, double yn, double zn);
double VDF2(int layer, double x, double y, double z, double xn, double yn, double zn);
// The same weighted by the coefficients and summed over the layer's active points (the
// constant term left out).
double VDSUMF1(int layer, double x, double y, double z);
double VDSUMF2(int layer, double x, double y, double z);
// The horizontal gradient sums of F1 and F2 and the horizontal Laplacian sum of F2 in one pass
// over the points.
struct VdDerivatives {
  double f1x, f1y, f2x, f2y, lap2;
};
void vdSumDerivatives(int layer, double x, double y, double z, VdDerivatives& s);

// ---- Heads, potentials and discharge ----
// Head at elevation zr to discharge potential and back, for the aquifer (k, H, b) at (x, y);
// the constant-density forms where the layer's variable density is not active.
double VDPOTFROMHEAD(int layer, double x, double y, double zr, double head, double k, double H,
                     double b);
double VDHEADFROMPOT(int layer, double x, double y, double zr, double pot, double k, double H,
                     double b);
// Specific discharge at (x, y, z); zeros for a layer below 1. The vertical component runs from
// the flux through the base (at b) to the flux through the top (at the top), so that the field
// is free of divergence.
void VDDISCH3D(int layer, double x, double y, double z, double& qx, double& qy, double& qz);

// ---- Fit, convection and solution-file section ----
// Fits the coefficients and the constant of the layer through its active points. ierr = 1, and
// nothing else, when maxeq does not exceed the layer's count + 1. A layer without active points
// gets the constant 0; a singular or ill-conditioned system leaves the coefficients and the
// constant as they were, with ierr = VDFIT_FAILED.
// matrix holds matsolveSize(maxeq) doubles, row and rowBuf maxeq + 1, the index arrays maxeq + 1.
inline constexpr int VDFIT_FAILED = 2;
void VDSOLVE(int layer, int maxeq, std::span<double> matrix, std::span<double> row,
             std::span<int> colAtPos, std::span<double> rowBuf, std::span<int> posOfCol,
             int& ierr);
// Moves the active points of the layer along their pathlines from t0 to t1 (single precision),
// excludes those whose pathline leaves the model, lists them on unit unless it is -1, sets the
// model time to t1 and marks the layer for a new fit.
void VDTRACE(int layer, float t0, float t1, int unit);
// Steps of VDTRACE: the tracer's end conditions and direction put back as they were before it,
// and the tracer's test of a start point at time t (its end code, 0 when stepping may begin).
void VDRESTOREENDS();
int VDSTARTTEST(float x, float y, float z, float t);
// The listing of VDTRACE: header, one line per active point of the layer at the time, a blank.
void VDLISTPOINTS(int unit, float time, int layer);
// The family's section of a record stream (mode 73 reads, 41 writes). A read goes into a scratch
// table and is taken over only when complete and consistent; otherwise status -2 (or the
// stream's status) and the table stays as it was.
void VDIOSOL(int mode, int unit, int& status);

}  // namespace core
