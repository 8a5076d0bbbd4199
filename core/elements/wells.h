// The well table: every well of the model in numbered slots 1..1500, with per-layer lists of
// each kind so that the point evaluations visit only the wells of one layer and one kind.
//
// Kinds: 1 discharge-specified (a given rate), 2 head-specified (the discharge is solved for),
// 5 multi-aquifer (screened in NL consecutive layers; NL slots, one piece per layer, the given
// total discharge split by the solve) and transient (a given rate from a starting time, with the
// Theis solution). Slots are taken in order and only a reset empties the table. Given rates are
// stored multiplied by the discharge factor; the getters divide it out again.
//
// The entries below are the GUI's way in (positions in double precision, narrowed when stored;
// labels as 16 character codes); the WELL module stores through the same checked helpers.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/readers.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXWELLS = 1500;
inline constexpr int MAXWLLAYERS = 6;
inline constexpr int MAXWLBOXES = 100;  // superblock boxes; slot 101 is the infinity box
inline constexpr int MAXWLNEAR = 10;    // near wells listed per box
inline constexpr int WLLABELCODES = 16;

// E1 approximations: the series a0..a5 (u <= 1) and the rational form's a1, a2, b1, b2.
inline constexpr double WLE1COEF[10] = {-0.57721566, 0.99999193, -0.24991055, 0.05519968,
                                        -0.00976004, 0.00107857, 2.334733,    0.250621,
                                        3.330657,    1.681534};

// Kinds of WLADDWELL.
inline constexpr int WLKIND_GIVEN = 1;
inline constexpr int WLKIND_HEAD = 2;
inline constexpr int WLKIND_MULTI = 5;

// The table, in the order of its fields in the solution file. Per-slot arrays and lists are
// 1-based ([slot], [layer][position]); entry 0 is unused.
struct WlData {
  float RTWOPI;                                  // 1/(2 pi) of the steady kernels
  float WLCHKLIMIT;                              // threshold of the well check report
  cfloat ZW[MAXWELLS + 1];                       // centre
  float QW[MAXWELLS + 1];                        // discharge (given x factor, or solved)
  float RW[MAXWELLS + 1];                        // radius
  float HW[MAXWELLS + 1];                        // specified head; starting time of transient
  std::int32_t NWELL;                            // slots in use
  std::int32_t LSTGIVEN[MAXWLLAYERS + 1][MAXWELLS + 1];
  std::int32_t NMAQSLOTS;                        // slots of multi-aquifer wells
  std::int32_t LSTHEAD[MAXWLLAYERS + 1][MAXWELLS + 1];
  std::int32_t LSTMAQTOP[MAXWLLAYERS + 1][MAXWELLS + 1];  // multi-aquifer wells by top layer
  std::int32_t MAQTOP[MAXWELLS + 1];             // top slot of a multi-aquifer slot
  float MAQHAVG[MAXWELLS + 1];                   // head estimate of the well
  float MAQTRANS[MAXWELLS + 1];                  // transmissivity of the piece's layer
  std::int32_t NGIVEN[MAXWLLAYERS + 1];
  std::int32_t NHEAD[MAXWLLAYERS + 1];
  std::int32_t NMAQTOP[MAXWLLAYERS + 1];
  std::int32_t NMAQPIECE[MAXWLLAYERS + 1];
  std::int32_t LSTMAQPIECE[MAXWLLAYERS + 1][MAXWELLS + 1];  // multi-aquifer pieces per layer
  float QFACTOR;                                 // discharge factor (FACT)
  std::int32_t LSTTRANS[MAXWLLAYERS + 1][MAXWELLS + 1];
  float MAQQTOT[MAXWELLS + 1];                   // total discharge x factor
  std::int32_t MAQNL[MAXWELLS + 1];              // screened layers of the well
  std::int32_t NTRANS[MAXWLLAYERS + 1];
  PackedLabel WLLABEL[MAXWELLS + 1];
  float RWDEFAULT;                               // radius of a GIVE well entered without one
  double THEISFAC[MAXWELLS + 1];                 // Sy / (4 k b)
  double SYIELD[MAXWELLS + 1];
  double SYDEFAULT;                              // specific yield of TWEL lines without one
  float WLSBFAR;                                 // superblock far-field factor
  std::int32_t WLLAYER[MAXWELLS + 1];
  float WLSBBASE;                                // base of SBFA
  // Near lists of the superblock boxes, filled by the superblock set-up of wells:
  // WLBOXCNT[b][l] wells of layer l near slot b (l = 0: all layers), WLBOXLST[b][t] and
  // WLINFLST[t] the wells themselves.
  std::int32_t WLBOXCNT[MAXWLBOXES + 2][MAXWLLAYERS + 1];
  std::int32_t WLBOXLST[MAXWLBOXES + 1][MAXWLNEAR + 1];
  std::int32_t WLINFLST[MAXWELLS + 1];
  LOGICAL LWLDRAW;                               // drawing switch (DRAW)
  double EXPINTCOEF[10];                         // WLE1COEF

  WlData();  // the start-up contents
  explicit constexpr WlData(ZeroStorage);  // the static table (core/shell/zerostart.h)
};
// Written by WELL, the GUI, the boxes, solver and files; read by sums, layout, checks, tracer.
extern constinit WlData WLDATA;

struct WlWork {
  std::int32_t ICPQFIRST;  // first total-discharge control point of the last WLPZC
  std::int32_t ICPLAST;    // last control point of the family
  LOGICAL LUSEHEADS;       // multi-aquifer head estimates from the current solution
  LOGICAL LWLCHANGED;      // changed by the core; polled by the GUI
  std::int32_t NWLCHANGED; // well count when the flag was last set
};
// Written by the resets, the changed flag, WLPZC, WLMAQHEAD, files; read by them, WLROW, the GUI.
extern WlWork WLWORK;

// GUI entries. label: 16 character codes (low byte taken).
// Kind 1 or 2 with n = 1, kind 5 with n = NL layers from layer down. Refused with an error line
// (nothing stored): a layer outside 1..6, n < 1, a last layer beyond 6, another kind; and with
// the capacity message when the slots run out.
void WLADDWELL(int layer, int n, int kind, const cdouble& centre, double radius, double value,
               const int (&label)[WLLABELCODES]);
void WLADDTRANS(int layer, const cdouble& centre, double radius, double rate, double startTime,
                double specificYield, const int (&label)[WLLABELCODES]);
// Well number index of its kind over all layers (layer 1 first); on return layer is the well's
// layer and index its position in that layer's list. An index beyond the wells of the kind
// answers zeros and a blank label.
void WLGETGIVEN(int& layer, int& index, cdouble& centre, double& radius, double& rate,
                int (&label)[WLLABELCODES], int& labelLength);
void WLGETHEAD(int& layer, int& index, cdouble& centre, double& radius, double& head,
               int (&label)[WLLABELCODES], int& labelLength);
void WLGETTRANS(int& layer, int& index, cdouble& centre, double& radius, double& rate,
                double& startTime, double& specificYield, int (&label)[WLLABELCODES],
                int& labelLength);
void WLGETMULTI(int& layer, int& nl, int& index, cdouble& centre, double& radius,
                double& totalRate, int (&label)[WLLABELCODES], int& labelLength);
int WLNUMGIVEN();
int WLNUMHEAD();
int WLNUMTRANS();
int WLNUMMULTI();  // wells, not pieces
int WLMAXWELLS();
// Slots in use, all kinds together.
int WLNUMBER();

LOGICAL LFWLCHANGED();
void WLSETCHANGED(LOGICAL flag);
// Empties the table and restores the factors; raises the changed flag; the solution is out of
// date.
void WLRESET();
// Empties the table before the GUI pushes all wells again; settings and flags stay.
void WLRESETGUI();
// Head-specified wells plus multi-aquifer wells (once each) of the layers in use.
int WLNEQ();

// Storage shared with the WELL module; the entry's values have been checked. Each returns the
// first slot taken, or 0 after the capacity message (the table unchanged).
int wlStoreWell(int layer, int n, int kind, const cfloat& centre, float radius, float value,
                const PackedLabel& label);
int wlStoreTrans(int layer, const cfloat& centre, float radius, float rate, float startTime,
                 double specificYield, double theisFactor, const PackedLabel& label);
// Aquifer thickness at a transient well at its starting time, with the fall-backs to the
// reference head above the base and then 1.
double wlTransThickness(int layer, const cdouble& centre, double startTime);
// Sy / (4 k b) with the conductivity at the centre.
double wlTheisFactor(int layer, const cdouble& centre, double specificYield, double thickness);
// The capacity message.
void wlCapacityMessage();

}  // namespace core
