// VAREL-CHECK: the check submodule of the variable-strength area elements (reached by MLAR and
// VARE), the family's summary and control-point report, the probes of its influence functions
// and the exact solution of a leaky strip.
//
// The check's layer is taken on entry; its boundary and leaky index follow the VAREL ELEMENT
// module's switches (MLSET.TOPSW, MLSET.LKUPSW), which TOP, BOTT and LKUP set for both. The
// range, the probe point, the cumulative polygon discharge and the strip data live for the whole
// run. CONT hands its selection to the report through MLSET's CHK fields.
#pragma once

#include <complex>
#include <string>

#include "core/check/keywords.h"

namespace core {

// VAREL CHECK, until RETU.
void VARELCHECK();
// Counts per layer, boundary and kind, and the family's maximum.
void MLCHECKSUMMARY();
// Control-point conditions: mode 0 every element, 2 the selection in MLSET's CHK fields, any
// other value the mode of the previous call (initially the selection).
void MLCHECKCONTROL(int mode);

// Zm point of control point k and side s of contour c: (k - 1) x sides of c + s + the zm points
// of the contours before c.
int MLZMINDEX(int k, int s, int c);
// Control point k of contour c counted over all contours.
int MLPTINDEX(int k, int c);

// The leaky strip of PARA (zero until PARA): width, leakage factor, potential differences at
// both ends, conductivity, thickness and the head above the leaky layer.
struct MlStripData {
  float L = 0.0f, LAMBDA = 0.0f, PHI1 = 0.0f, PHI2 = 0.0f, K = 0.0f, D = 0.0f, H0 = 0.0f;
};
// Written and read by the VAREL check's strip probe alone.
extern MlStripData MLSTRIPDATA;

// ---- Shared by the check's sources ----

// Kinds of the check's range, by their place in their table.
enum MlCheckKind {
  MLC_GIVEN = keywordCode(keywords::mlcheck::kKindTable, "GIVE"),
  MLC_RES = keywordCode(keywords::mlcheck::kKindTable, "RESI"),
  MLC_MRES = keywordCode(keywords::mlcheck::kKindTable, "MRES"),
  MLC_LEAKY = keywordCode(keywords::mlcheck::kKindTable, "LEAK"),
  MLC_CONST = keywordCode(keywords::mlcheck::kKindTable, "CONS"),
  MLC_STOR = keywordCode(keywords::mlcheck::kKindTable, "STOR")
};

struct MlCheckState {
  int layer = 1;
  int boundary = 1;  // 1 top, 2 bottom, from MLSET.TOPSW
  int leaky = 1;     // bed of the leaky elements, from MLSET.LKUPSW
  int kind = MLC_GIVEN, first = 1, last = 1;
  bool set = false;
  bool rangeMessage = false;  // deferred "+++YOU MUST SET THE RANGE FIRST+++"
  std::complex<double> probe{};
  double cumulative = 0.0;  // PLEA's running sum
  bool reportAll = false;   // the control-point report's last mode was 0
};
// Written and read by the VAREL check and its submodules alone.
extern MlCheckState MLCHECKSTATE;

// Count of the kind's list in the check's layer and boundary (leaky: bed), and the element (for
// the constant kind the constant-element number) at position i of it.
int mlCheckCount(int kind);
int mlCheckElement(int kind, int i);
// Contour of an element of the kind.
int mlCheckContour(int kind, int e);
// Positions of the range present now: first..last clipped to 1..count.
void mlCheckSpan(int& first, int& last);
// The 16 characters of an element's (constant element's) label.
std::string mlCheckLabel(int e);
std::string mlCheckLabelC(int k);
// "+++THERE ARE ONLY " n " POLYGONS, PLEASE RE-ENTER+++" when contour c does not exist.
bool mlCheckContourMissing(int c);
// DISC of the range (also STRE, BVAL and DENS with the constant kind).
void mlCheckDischarges();
// Commands by their place in the keyword table (core/check/keywords.h).
namespace mlc = keywords::mlcheck;
// The probe commands (DENS .. LZER but CDIS) and the strip commands (PARA .. AHEA).
void mlCheckProbe(int command);

}  // namespace core
