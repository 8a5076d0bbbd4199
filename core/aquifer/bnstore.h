// The keyed polygon store: nodes, polygons, keys, tolerances and the family's changed flag.
//
// Polygons, nodes of a polygon and store indices are numbered from 1; every table below is
// indexed by that number directly (entry 0 unused unless stated). Nodes are appended to the node
// store and never reused until a reset. Once BNCOMPLETE has run, a polygon's nodes are in
// counter-clockwise order and its side lengths, angles, perimeter, tolerances, area and bounding
// box are current. The key of polygon p is the p-th blank-separated word of the key pool.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXBNPOLY = 2500;      // polygons
inline constexpr int MAXBNSIDES = 100;      // nodes of one polygon
inline constexpr int MAXBNNODES = 250000;   // nodes in the store
inline constexpr int BNKEYPOOLLEN = 82500;  // 2500 keys of 32 characters, each with a blank
inline constexpr int MAXBNKEY = 32;         // characters of one key

struct BnStore {
  std::int32_t NBNNODES{};                            // nodes held (0..MAXBNNODES)
  std::int32_t IBNSELECT{};                           // polygon selected in the POLYGON module
  std::int32_t NBNPOLY{};                             // polygons (0..MAXBNPOLY)
  std::int32_t NBNSIDES[MAXBNPOLY + 1]{};             // [p] nodes (= sides) of polygon p
  cdouble ZBNNODE[MAXBNNODES + 1]{};                  // [store index] node coordinates
  SlotLabel CBNLABEL[MAXBNNODES + 1]{};               // [store index] node label, blank if none
  std::int32_t IBNNODE[MAXBNPOLY + 1][MAXBNSIDES + 1]{};  // [p][j] store index of node j of p
  double RBNSIDELEN[MAXBNNODES + 1]{};                // [store index] side from this node on
  double RBNANGLE[MAXBNNODES + 1]{};                  // [store index] interior angle (radians)
  double RBNPERIM[MAXBNPOLY + 1]{};                   // [p]
  double RBNAREA[MAXBNPOLY + 1]{};                    // [p] positive area
  double RBNXMIN[MAXBNPOLY + 1]{}, RBNYMIN[MAXBNPOLY + 1]{};  // [p] bounding box
  double RBNXMAX[MAXBNPOLY + 1]{}, RBNYMAX[MAXBNPOLY + 1]{};
  cdouble ZBNWORK[MAXBNSIDES + 2]{};                  // [1..n+1] polygon being completed
};
// Written by POLYGON, the GUI, the boxes, resets and files; read by polygon tests, marks, check.
extern BnStore BNSTORE;

struct BnState {
  double BNTOL = 1e-8;                      // local-coordinate tolerance, double-precision tests
  float BNTOL4 = 0.001f;                    // the same for the single-precision tests
  double RBNTOLNODE[MAXBNPOLY + 1] = {1e-7};  // [0] TNODE fraction, [p] node tolerance of p
  double RBNTOLSIDE[MAXBNPOLY + 1] = {0.0};   // [0] TSIDE fraction, [p] side tolerance of p
  char BNKEYPOOL[BNKEYPOOLLEN]{};           // keys in polygon order, each followed by a blank
  std::int32_t NBNKEYPOOL = 0;              // characters of the pool in use
  std::int32_t NBNKEYLAST = 0;              // pool length before the newest key
  LOGICAL LBNDRAW = LFALSE;                 // layout drawing shows the polygons
  LOGICAL LBNCHANGED = LFALSE;              // changed-by-core flag
  // Point marks per polygon [p] (core/aquifer/bnmarks.h).
  LOGICAL LBNATNODE[MAXBNPOLY + 1] = {};
  cdouble ZBNATPOINT[MAXBNPOLY + 1] = {};
  std::int32_t IBNATNODE[MAXBNPOLY + 1] = {};
  LOGICAL LBNATLOCK[MAXBNPOLY + 1] = {};
  LOGICAL LBNONSIDE[MAXBNPOLY + 1] = {};
  cdouble ZBNONPOINT[MAXBNPOLY + 1] = {};
  std::int32_t IBNONSIDE[MAXBNPOLY + 1] = {};
  LOGICAL LBNONLOCK[MAXBNPOLY + 1] = {};

  // A constant, so the static table starts in the program image: an empty pool of blanks.
  constexpr BnState() {
    for (char& c : BNKEYPOOL) c = ' ';
  }
};
// Written by POLYGON, the marks, resets and files; read by the polygon tests, layout, intersection.
extern constinit BnState BNSTATE;

// GUI entry: appends a polygon of n nodes with the key given as nk character codes, then
// completes it. A polygon that would exceed a capacity (polygons, nodes of one polygon, nodes in
// the store), has fewer than 3 nodes, or whose key is empty, longer than 32 characters or holds a
// blank is refused with an error line and nothing is stored.
void BNADDPOLYGON(const cdouble* nodes, int n, const int* codes, int nk);
// Polygon p's nodes in stored order (as many as nodes holds), its node count and its key as one
// character code per character (at most 32, as many as codes holds).
void BNGETPOLYGON(std::span<cdouble> nodes, int& n, std::span<int> codes, int& keyLength, int p);
// Completes polygon p from ZBNWORK(1..n): counter-clockwise order (first node kept first, labels
// moving with their points), side lengths, perimeter, angles, tolerances, area and box.
void BNCOMPLETE(int p);
// Signed area from the stored side lengths; positive for counter-clockwise order.
double BNAREA(int p);
int BNGETNPOLY();
int BNMAXPOLY();
int BNMAXSIDES();
int BNNSIDES(int p);
// Node i of p; i wraps cyclically. 0 when p has no node.
void BNGETNODE(cdouble& z, int i, int p);
// Node i of p in single precision; n+1 gives node 1, other indices outside 1..n give 0.
void BNGETNODER4(cfloat& z, int i, int p);
// Label of node i of p (1 <= i <= n; blank otherwise).
void BNGETNODELABEL(LabelText& label, int i, int p);
double BNSIDELENGTH(int i, int p);  // cyclic i
double BNNODEANGLE(int i, int p);   // cyclic i
double BNPERIMETER(int p);
double BNGETAREA(int p);
void BNXYMEAN(cdouble& z, int p);
// Blanks the first min(m, 32) characters of key, then copies the p-th word of the pool into
// them; length is the word's length, 0 when the pool holds fewer than p words.
void BNGETKEY(int m, int& length, std::span<char> key, int p);
// Token k of the command line looked up among the keys: p the polygon number; when the token is
// not a key (LILLEGAL left set): 0 for the name of the infinite aquifer (a word whose first three
// characters are "inf" in any case), else -1. A key refused at input from the command file being
// read (bnKeyRefused) is not a key there: -1.
void BNFINDKEY(int k, int& p);
// As BNFINDKEY, keys refused at input looked up as any other.
void bnFindStoredKey(int k, int& p);
// Keys of polygons refused at input from a command file (RefusedKeys; in any case): noted at the
// refusal, forgotten when a polygon of the key is stored. bnKeyRefused: token k is such a key.
void bnNoteRefused(std::string_view key);
void bnForgetRefused(std::string_view key);
bool bnKeyRefused(int k);
// Takes back polygon p, the newest one, refused by the module it was entered for after the
// POLYGON module stored it: its nodes, labels and key leave the store, and the key is noted as
// refused (bnNoteRefused) until a polygon of that key is stored. False, with nothing changed,
// when p is not the newest polygon.
bool bnWithdrawNewest(int p);
int BNGETSELECTED();
int BNWRAPNODE(int i, int p);
LOGICAL LFBNCHANGED();
void BNSETCHANGED(LOGICAL flag);
void BNRESET();
void BNRESETGUI();

// Shared with the POLYGON module: appends key (without blanks) and one blank to the key pool.
// False, and nothing appended, when it does not fit.
bool bnAppendKey(std::string_view key);
// Error lines of the store's limits, shared with the POLYGON module.
void bnReportPolygonLimit();
void bnReportNodeLimit();
void bnReportSidesLimit(int maximum);
void bnReportTooFewNodes();

}  // namespace core
