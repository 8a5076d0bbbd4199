// Layers, aquifer properties and the conversion between head and discharge potential.
//
// AQDATA holds the stack of at most 6 layers (1 top .. 6), the separating boundaries between
// them (boundary j below layer j), the property polygons with the properties assigned to them
// and the property data points. Every table is indexed from 1 (entry 0 unused).
//
// A point gets its properties from the innermost property polygon of its layer that contains it
// (smallest area, the lowest number among equal areas), else from the layer. The per-kind
// evaluators (AQCOND, AQTHICK, AQBASE, AQPORO) use the data points of one kind instead: among the
// data points whose polygon contains the point, the one of the smallest polygon (the first in
// entry order among equal areas).
//
// The evaluators share one-entry caches; they are not re-entrant. The caches are keyed on the
// model counter (core/shell/modelcounter.h) as well, so a change of the model or a new solution
// never returns a stale answer.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/zerostart.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXAQLAYERS = 6;
inline constexpr int MAXAQSEP = 5;
inline constexpr int MAXAQPOLY = 300;
inline constexpr int MAXAQDATA = 4000;
inline constexpr int AQNKINDS = 4;
// The kinds of a data point and of a layer's value.
inline constexpr int AQKIND_COND = 1;   // hydraulic conductivity
inline constexpr int AQKIND_THICK = 2;  // thickness
inline constexpr int AQKIND_BASE = 3;   // base elevation
inline constexpr int AQKIND_PORO = 4;   // porosity

struct AqData {
  // Layers.
  std::int32_t NLAYERS;
  double KLAYER[MAXAQLAYERS + 1];
  double HLAYER[MAXAQLAYERS + 1];
  double BLAYER[MAXAQLAYERS + 1];
  double PORLAYER[MAXAQLAYERS + 1];
  double SEPTHICK[MAXAQSEP + 1];
  double SEPPOROSITY;
  LOGICAL LAYERSET[MAXAQLAYERS + 1];
  double AQTOL;
  // Property polygons.
  std::int32_t NAQPOLY;
  std::int32_t AQPOLYBN[MAXAQPOLY + 1];
  std::int32_t AQPOLYLAYER[MAXAQPOLY + 1];
  double AQPOLYK[MAXAQPOLY + 1];
  double AQPOLYH[MAXAQPOLY + 1];
  double AQPOLYB[MAXAQPOLY + 1];
  double AQPOLYPOR[MAXAQPOLY + 1];
  std::int32_t AQPOLYPARENT[MAXAQPOLY + 1];
  std::int32_t AQPOLYDEPTH[MAXAQPOLY + 1];
  std::int32_t AQMAXDEPTH;
  double AQPOLYCONST[MAXAQPOLY + 1];
  cdouble AQPOLYREFPOS[MAXAQPOLY + 1];
  std::int32_t AQPOLYNDATA[MAXAQPOLY + 1];
  std::int32_t AQPOLYDATA[MAXAQPOLY + 1][MAXAQDATA + 1];  // [c][i] data point i of polygon c
  std::int32_t AQTOTALSIDES;
  std::int32_t AQPOLYCOUNT;  // POLY commands accepted in the run
  std::int32_t AQCURPOLY;    // keyed polygon of the AQUIFER module's data commands; 0 = layer
  LOGICAL AQCONSTON;
  LOGICAL AQTREESTALE;       // the nesting tree waits to be built again (aqEnsureTree)
  // Data points.
  std::int32_t NAQDATA;
  std::int32_t NAQDATAKIND[AQNKINDS + 1];
  std::int32_t AQDATAKIND[MAXAQDATA + 1];
  std::int32_t AQDATALAYER[MAXAQDATA + 1];
  std::int32_t AQDATAPOLY[MAXAQDATA + 1];
  double AQDATAVALUE[MAXAQDATA + 1];
  cdouble AQDATAPOS[MAXAQDATA + 1];
  LabelText AQDATALABEL[MAXAQDATA + 1];
  std::int32_t AQKINDCOUNT[MAXAQLAYERS + 1][AQNKINDS + 1];
  std::int32_t AQKINDLIST[MAXAQLAYERS + 1][AQNKINDS + 1][MAXAQDATA + 1];
  // Changed-by-core flag and the number of data points when it was set.
  LOGICAL AQCHANGED;
  std::int32_t AQCHANGEDCOUNT;

  AqData();
  explicit constexpr AqData(ZeroStorage);  // the static table (core/shell/zerostart.h)
};
// Written by AQUIFER, the GUI, the resets and the files; read by heads, elements, checks, tracer.
extern constinit AqData AQDATA;

// Properties at a point. Layer arguments are 1..6 (others are taken as the nearest layer).
void AQPROPERTIES(int layer, const cdouble& z, double& k, double& H, double& base, double& por);
double AQCOND(int layer, const cdouble& z);
float AQCONDR4(int layer, const cfloat& z);
double AQBASE(int layer, const cdouble& z);
float AQBASER4(int layer, const cfloat& z);
float AQBASER4B(int layer, const cfloat& z);
double AQTHICK(int layer, const cdouble& z);
// Layer thickness for a layer; for -j the thickness of the separating boundary above layer j.
double AQTHICKSEP(int layer, const cdouble& z);
float AQTHICKR4(int layer, const cfloat& z);
double AQPORO(int layer, const cdouble& z);
// Porosity of a layer, or of a separating boundary for 0 or -j.
float AQPOROR4(int layer, const cfloat& z);
double AQTOP(int layer, const cdouble& z);
float AQTOPR4(int layer, const cfloat& z);
double AQTRANS(int layer, double head, const cdouble& z);
float AQTRANSR4(int layer, float head, const cfloat& z);
double AQTRANSKHB(double head, double k, double H, double base);
// Saturated thickness and top of the saturated zone for the current solution.
float AQSATTHICKR4(int layer, const cfloat& z);
float AQSATTOPR4(int layer, const cfloat& z);

// Head and discharge potential. A zero 1/2 k H^2 in the inverse conversion is fatal.
double AQHEADTOPOT(int layer, double head, const cdouble& z);
float AQHEADTOPOTR4(int layer, float head, const cfloat& z);
double AQPOTTOHEAD(int layer, double pot, const cdouble& z);
float AQPOTTOHEADR4(int layer, float pot, const cfloat& z);
double AQHEADTOPOTKHB(double head, double k, double H, double base);
double AQPOTTOHEADKHB(double pot, double k, double H, double base);

// Layers.
int AQGETNLAYERS();
int AQGETNSEPBOUND();
int AQMAXLAYERS();
int AQCHKLAYER(int n);     // clamped to 1..6 with a message; raises NLAYERS
int AQCHKSEPBOUND(int n);  // clamped to 1..5 with a message; raises NLAYERS for 1..5
int AQCHKLAYERNR(int n);   // clamped to 1..6 with a message
// Layer (1..6) or separating boundary (-m, below layer m) holding elevation z at (x, y); 0 above
// the top or below the lowest base.
int AQFINDLAYER(float x, float y, float z);
void AQSTACKLAYERS();
float AQTHICKLAYER(int layer);
float AQBASELAYER(int layer);
LOGICAL LFAQLAYERSET(int layer);
// GUI push of one layer. A conductivity or thickness refused by aqAcceptValue (paired with the
// other value pushed) is refused with the module's parameter message and nothing is stored.
void AQPUTLAYER(int layer, double base, double k, double H, double por, LOGICAL set);
void AQGETLAYER(int layer, double& base, double& k, double& H, double& por, LOGICAL& set);

// 1/2 k H^2 is a normal positive number in single and in double precision: the head of every
// discharge potential can be found.
bool aqScaleNormal(double k, double H);
// Checks a property value of the layer where it enters: a conductivity (kind 1) or thickness
// (kind 2) that is not positive, or for which aqScaleNormal fails with the layer's value or any
// data point of the other kind in the layer, writes "+++ ILLEGAL OR MISSING PARAMETERS IN
// AQUIFER +++" and answers false.
bool aqAcceptValue(int kind, int layer, double value);
// Sets the layer's value of one kind (1 k, 2 H, 3 base, 4 porosity) after aqAcceptValue; false
// when refused or when layer or kind is out of range.
bool aqSetLayerValue(int kind, int layer, double value);
// Property polygon c (1..NAQPOLY) contains z, through the inside cache.
bool aqInsidePoly(const cdouble& z, int c);
// Innermost property polygon of the layer containing z; 0 when none.
int aqInnermostPoly(int layer, const cdouble& z);
// The radius about v within which a point counts as a node of the layer's property polygons
// there (the tolerance times half the longest side they have at v); 0 when none has a node at v.
double aqNodeReach(int layer, const cdouble& v);
// The largest node radius of the layer: a point farther than it from every node is never taken
// as one.
double aqLongestNodeReach(int layer);

}  // namespace core
