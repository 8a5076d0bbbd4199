// The curvilinear family's data: the core's tables of indices, counts, flags, links and pool
// pointers, and the accessors through which every routine reads and writes the family's fields,
// one value per call. Real and complex values (positions, geometry, strengths, coefficient sets,
// pools, data-point and control-point values) live in the GUI-side storage and are reached
// through the callback table of core/curel/cubridge.h; the accessors hide which half holds a
// field.
//
// Indices start at 1. Strings 1..250; nodes and elements share one index 1..2500 (element i runs
// from node i to node i+1); data points 1..5000; control points 1..110000; Chebyshev orders
// 1..12; layers 1..6; boundary-condition types 1..10; superblock boxes 1..101.
//
// Argument order: indices innermost first, then the value. Vector getters take the count, the
// remaining indices, the buffer and its size; vector putters the count, the indices and the
// buffer. Buffers are plain C++ arrays: values[0] holds term (or position) 1.
//
// Failures. Limits reached by input (string count, node, data-point and control-point indices,
// pool sizes, string keys, superblock values above 32767) are refused with an error line: the
// field and the count stay as they were and the putter answers false. A storage that cannot grow
// (a storage putter answering 0) and a vector read larger than its buffer are fatal stops. Core
// getters answer 0 outside their tables; core putters outside them refuse with the allocation
// line.
#pragma once

#include <cstdint>

#include "core/curel/cubridge.h"
#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int CUMAXSTR = 250;
inline constexpr int CUMAXNODE = 2500;
inline constexpr int CUMAXBC = 5000;
inline constexpr int CUMAXCP = 110000;
inline constexpr int CUMAXDOF = 12;
inline constexpr int CUMAXREAL = 500000;
inline constexpr int CUMAXCOMPLEX = 1000000;
inline constexpr int CUMAXLAYER = 6;
inline constexpr int CUMAXTYPE = 10;
// The boundary-condition types of a string (STRTYPE; the window's kType...CU ids).
inline constexpr int CUTYPE_LEAKY = 1;   // leaky wall
inline constexpr int CUTYPE_IMPERM = 2;  // impermeable wall
inline constexpr int CUTYPE_CRACK = 3;   // crack with a head
inline constexpr int CUTYPE_DRAIN = 4;   // drain with a head
inline constexpr int CUTYPE_QDRAIN = 5;  // drain with a given total discharge
inline constexpr int CUTYPE_HEAD = 6;    // given head
inline constexpr int CUTYPE_GIVEN = 7;   // given strength
inline constexpr int CUTYPE_LDIS = 8;    // left-side normal discharge
inline constexpr int CUTYPE_RES = 9;     // resistance line
inline constexpr int CUTYPE_MRES = 10;   // multi-resistance line
inline constexpr int CUSBBOXES = 101;
inline constexpr int CUSBPTRS = 10;
inline constexpr int CUSBMAXVALUE = 32767;

inline constexpr char CUALLOCERROR[] =
    "+++ERROR DURING ALLOCATION OF MEMORY FOR 'CURVILINEAR ELEMENTS+++";
inline constexpr char CUUSEERROR[] = "+++ERROR WHILE USING MEMORY FOR CURVILINEAR ELEMENTS+++";

// The core's tables; zero (false, blank keys) at start. Element 0 of STRRPTR and STRCPTR is the
// used size of the real and complex pool.
struct CuTables {
  std::int32_t NSTR;
  std::int32_t NSTRLT[CUMAXLAYER + 1][CUMAXTYPE + 1];                // [layer][type]
  std::int32_t ISTRLT[CUMAXSTR + 1][CUMAXLAYER + 1][CUMAXTYPE + 1];  // [k][layer][type]
  // Per string.
  std::int32_t STRGEOM[CUMAXSTR + 1];
  KeyText KEY[CUMAXSTR + 1];
  std::int32_t STRLAYER[CUMAXSTR + 1];
  std::int32_t STRTYPE[CUMAXSTR + 1];
  LOGICAL STROPEN[CUMAXSTR + 1];
  LOGICAL STRKIND[CUMAXSTR + 1][3];  // [n][f], f = 1 doublet, 2 sink
  std::int32_t FIRSTELT[CUMAXSTR + 1];
  std::int32_t NNODE[CUMAXSTR + 1];
  std::int32_t NELT[CUMAXSTR + 1];
  LOGICAL STRFREEQ[CUMAXSTR + 1];
  std::int32_t IQELT[CUMAXSTR + 1];
  std::int32_t STRRPTR[CUMAXSTR + 1];
  std::int32_t STRCPTR[CUMAXSTR + 1];
  std::int32_t FIRSTBC[CUMAXSTR + 1];
  std::int32_t NBC[CUMAXSTR + 1];
  std::int32_t FIRSTCP[CUMAXSTR + 1];
  std::int32_t NCP[CUMAXSTR + 1];
  // Per node or element.
  std::int32_t ICUELTPREV[CUMAXNODE + 1];
  std::int32_t ICUELTNEXT[CUMAXNODE + 1];
  std::int32_t ISTRING[CUMAXNODE + 1];
  LOGICAL TIP[CUMAXNODE + 1];
  LOGICAL STRAIGHT[CUMAXNODE + 1];
  double ARCLEN[CUMAXNODE + 1];
  std::int32_t DOF[CUMAXNODE + 1];
  double OVERSPEC[CUMAXNODE + 1];
  LOGICAL NODEFREE[3][CUMAXNODE + 1];  // [IMU][node]
  // Pool blocks per Chebyshev order [k][element], and the element's total blocks.
  std::int32_t ONEARPTR[CUMAXDOF + 1][CUMAXNODE + 1];
  std::int32_t ONEARCNT[CUMAXDOF + 1][CUMAXNODE + 1];
  std::int32_t OFCORPTR[CUMAXDOF + 1][CUMAXNODE + 1];
  std::int32_t OFCORCNT[CUMAXDOF + 1][CUMAXNODE + 1];
  std::int32_t OFEXPPTR[CUMAXDOF + 1][CUMAXNODE + 1];
  std::int32_t OFEXPCNT[CUMAXDOF + 1][CUMAXNODE + 1];
  std::int32_t NEARPTR[CUMAXNODE + 1];
  std::int32_t NEARCNT[CUMAXNODE + 1];
  std::int32_t FCORPTR[CUMAXNODE + 1];
  std::int32_t FCORCNT[CUMAXNODE + 1];
  std::int32_t FEXPPTR[CUMAXNODE + 1];
  std::int32_t FEXPCNT[CUMAXNODE + 1];
  // Data points and control points.
  std::int32_t BCELT[CUMAXBC + 1];
  std::int32_t CPELT[CUMAXCP + 1];
  // Superblock tables: "jcusbptr" [box][j], "mcusbtot" [box], "mcusb" [box][layer],
  // "jcusbptrfar" [element]. Only the solution file writes and reads them.
  std::int32_t JCUSBPTR[CUSBBOXES + 1][CUSBPTRS + 1];
  std::int32_t MCUSBTOT[CUSBBOXES + 1];
  std::int32_t MCUSB[CUSBBOXES + 1][CUMAXLAYER + 1];
  std::int32_t JCUSBPTRFAR[CUMAXNODE + 1];
};
// Written through the putters (CURVILINEAR, the GUI, files) and resets; read through the getters
// (the kept copies of core/curel/cukept.cpp read the places of the total blocks directly).
extern CuTables CUDATA;

// The module's switches and parameters.
struct CuState {
  LOGICAL LDRAWCP = LFALSE;    // control points drawn in the layout and outlines
  LOGICAL LCALCHEAD = LFALSE;  // resistance conditions use the computed head
  float PARAM1 = 0.65f;        // two module parameters, set by SD/CUREL, kept by the solution file
  float PARAM2 = 15.0f;
  // The model check's curvilinear selection: boundary-condition type, layer, first and last
  // string of its range (an empty range 1..0 after a reset).
  std::int32_t CHKTYPE = 1;
  std::int32_t CHKLAYER = 1;
  std::int32_t CHKFIRST = 1;
  std::int32_t CHKLAST = 0;
};
// Written by the curvilinear check, resets, solver and files; read by CURVILINEAR and the layout.
extern CuState CUSTATE;

// The two fatal reports.
[[noreturn]] void CUERRALLOC();
[[noreturn]] void CUERRUSE();

// Family counts with a limit: a value outside 0..limit is refused (error line, false).
int CUGETNSTR();
LOGICAL LFCUPUTNSTR(int v);
int CUGETNREAL();
LOGICAL LFCUPUTNREAL(int v);
int CUGETNCOMPLEX();
LOGICAL LFCUPUTNCOMPLEX(int v);

// String key: string numbers outside 0..250 are refused.
void CUGETSTRKEY(int n, KeyText& key);
LOGICAL LFCUPUTSTRKEY(int n, const KeyText& key, int length);

// Superblock tables: a value above 32767 is refused with
// +++Maximum size for variable "name" exceeded+++.
int CUGETSBPTR(int j, int b);
LOGICAL CUPUTSBPTR(int j, int b, int v);
int CUGETSBTOT(int b);
LOGICAL CUPUTSBTOT(int b, int v);
int CUGETSB(int b, int layer);
LOGICAL CUPUTSB(int b, int layer, int v);
int CUGETSBPTRFAR(int i);
LOGICAL CUPUTSBPTRFAR(int i, int v);

// Core fields without a limit: X(getter, putter, shape, type, member). Shapes (indices):
// LT (layer, type), KLT (k, layer, type), N (string), NF (string, flag 1..2), I (node or
// element), SI (IMU 1..2, node), KI (order, element), B (data point), C (control point).
// clang-format off
#define CU_CORE_FIELDS(X) \
  X(CUGETNSTRLT, CUPUTNSTRLT, LT, int, NSTRLT) \
  X(CUGETSTRLT, CUPUTSTRLT, KLT, int, ISTRLT) \
  X(CUGETSTRGEOM, CUPUTSTRGEOM, N, int, STRGEOM) \
  X(CUGETNNODE, CUPUTNNODE, N, int, NNODE) \
  X(CUGETNELT, CUPUTNELT, N, int, NELT) \
  X(CUGETSTRLAYER, CUPUTSTRLAYER, N, int, STRLAYER) \
  X(CUGETSTRTYPE, CUPUTSTRTYPE, N, int, STRTYPE) \
  X(LFCUSTROPEN, CUPUTSTROPEN, N, LOGICAL, STROPEN) \
  X(LFCUSTRKIND, CUPUTSTRKIND, NF, LOGICAL, STRKIND) \
  X(CUGETFIRSTELT, CUPUTFIRSTELT, N, int, FIRSTELT) \
  X(LFCUSTRFREEQ, CUPUTSTRFREEQ, N, LOGICAL, STRFREEQ) \
  X(CUGETIQELT, CUPUTIQELT, N, int, IQELT) \
  X(CUGETSTRRPTR, CUPUTSTRRPTR, N, int, STRRPTR) \
  X(CUGETSTRCPTR, CUPUTSTRCPTR, N, int, STRCPTR) \
  X(CUGETFIRSTBC, CUPUTFIRSTBC, N, int, FIRSTBC) \
  X(CUGETNBC, CUPUTNBC, N, int, NBC) \
  X(CUGETFIRSTCP, CUPUTFIRSTCP, N, int, FIRSTCP) \
  X(CUGETNCP, CUPUTNCP, N, int, NCP) \
  X(LFCUTIP, CUPUTTIP, I, LOGICAL, TIP) \
  X(LFCUSTRAIGHT, CUPUTSTRAIGHT, I, LOGICAL, STRAIGHT) \
  X(CUGETELTPREV, CUPUTELTPREV, I, int, ICUELTPREV) \
  X(CUGETELTNEXT, CUPUTELTNEXT, I, int, ICUELTNEXT) \
  X(CUGETISTRING, CUPUTISTRING, I, int, ISTRING) \
  X(CUGETDOF, CUPUTDOF, I, int, DOF) \
  X(CUGETARCLEN, CUPUTARCLEN, I, double, ARCLEN) \
  X(CUGETOVERSPEC, CUPUTOVERSPEC, I, double, OVERSPEC) \
  X(LFCUNODEFREE, CUPUTNODEFREE, SI, LOGICAL, NODEFREE) \
  X(CUGETONEARPTR, CUPUTONEARPTR, KI, int, ONEARPTR) \
  X(CUGETONEARCNT, CUPUTONEARCNT, KI, int, ONEARCNT) \
  X(CUGETOFCORPTR, CUPUTOFCORPTR, KI, int, OFCORPTR) \
  X(CUGETOFCORCNT, CUPUTOFCORCNT, KI, int, OFCORCNT) \
  X(CUGETOFEXPPTR, CUPUTOFEXPPTR, KI, int, OFEXPPTR) \
  X(CUGETOFEXPCNT, CUPUTOFEXPCNT, KI, int, OFEXPCNT) \
  X(CUGETNEARPTR, CUPUTNEARPTR, I, int, NEARPTR) \
  X(CUGETNEARCNT, CUPUTNEARCNT, I, int, NEARCNT) \
  X(CUGETFCORPTR, CUPUTFCORPTR, I, int, FCORPTR) \
  X(CUGETFCORCNT, CUPUTFCORCNT, I, int, FCORCNT) \
  X(CUGETFEXPPTR, CUPUTFEXPPTR, I, int, FEXPPTR) \
  X(CUGETFEXPCNT, CUPUTFEXPCNT, I, int, FEXPCNT) \
  X(CUGETBCELT, CUPUTBCELT, B, int, BCELT) \
  X(CUGETCPELT, CUPUTCPELT, C, int, CPELT)
// clang-format on

#define CU_CORE_PARAMS_LT int layer, int type
#define CU_CORE_PARAMS_KLT int k, int layer, int type
#define CU_CORE_PARAMS_N int n
#define CU_CORE_PARAMS_NF int n, int f
#define CU_CORE_PARAMS_I int i
#define CU_CORE_PARAMS_SI int imu, int i
#define CU_CORE_PARAMS_KI int k, int i
#define CU_CORE_PARAMS_B int b
#define CU_CORE_PARAMS_C int c

#define CU_CORE_DECLARE(get, put, shape, type, member) \
  type get(CU_CORE_PARAMS_##shape);                    \
  LOGICAL put(CU_CORE_PARAMS_##shape, type v);
CU_CORE_FIELDS(CU_CORE_DECLARE)
#undef CU_CORE_DECLARE

// Storage fields: getters forward to the storage and answer its value (0 when never written);
// putters answer the storage's result and stop the program when it could not grow. CUPUTNODEZ,
// CUPUTBCZ and CUPUTCPZ first refuse an index above 2500, 5000 and 110000 (error line, false).
#define CU_STORAGE_ACCESSORS(stem, shape, type)                                      \
  inline type CUGET##stem(CU_SHAPE_PARAMS_##shape) {                                 \
    return CUSTORAGE.ECUGET##stem(CU_SHAPE_ARGS_##shape);                            \
  }                                                                                  \
  LOGICAL CUPUT##stem(CU_SHAPE_PARAMS_##shape, type v);
CU_STORAGE_FIELDS(CU_STORAGE_ACCESSORS)
#undef CU_STORAGE_ACCESSORS

// Vector accessors of the basis sets (terms 1..n of one IMU of element i) and the pools
// (positions start..start+n-1). A getter asked for more than size values stops the program;
// n <= 0 moves nothing.
#define CU_VECTOR_ACCESSORS(stem, type)                                              \
  void CUGET##stem##V(int n, int imu, int i, type* values, int size);                \
  void CUPUT##stem##V(int n, int imu, int i, const type* values);
CU_VECTOR_ACCESSORS(BFR, double)
CU_VECTOR_ACCESSORS(BFC1, cdouble)
CU_VECTOR_ACCESSORS(BFC2, cdouble)
CU_VECTOR_ACCESSORS(BGR, double)
CU_VECTOR_ACCESSORS(BGC1, cdouble)
CU_VECTOR_ACCESSORS(BGC2, cdouble)
#undef CU_VECTOR_ACCESSORS
void CUGETREALV(int n, int start, double* values, int size);
void CUPUTREALV(int n, int start, const double* values);
void CUGETCOMPLEXV(int n, int start, cdouble* values, int size);
void CUPUTCOMPLEXV(int n, int start, const cdouble* values);

}  // namespace core
