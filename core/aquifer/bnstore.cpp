/*
 * Holds the polygons, with their nodes in one shared array reached through an index per polygon
 * and their keys as blank-terminated words in one pool. A new polygon is filtered into the work
 * array, checked, given its key and number, and then completed with orientation, lengths, angles,
 * tolerances, area and box. Word p of the pool is the key of polygon p, so keys and polygons have
 * to be added and removed in step. Withdrawing the newest polygon undoes its entry and notes its
 * key as refused, which later key lookups respect.
 */
#include "core/aquifer/bnstore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "core/aquifer/bnintersect.h"
#include "core/aquifer/bnmarks.h"
#include "core/aquifer/bnoutline.h"
#include "core/shell/chars.h"
#include "core/shell/format.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/refusedkeys.h"
#include "core/shell/tokens.h"
#include "core/solver/solver.h"

namespace core {

constinit BnStore BNSTORE;
constinit BnState BNSTATE;

namespace {

// pi as a single-precision value, the reference of the corner angles.
constexpr double kPiR4 = static_cast<double>(std::numbers::pi_v<float>);

bool validPoly(int p) { return p >= 1 && p <= MAXBNPOLY; }

// An unusable p counts as having no sides, so loops over its nodes run zero times and index checks
// fail without a separate test.
int sidesOf(int p) { return validPoly(p) ? BNSTORE.NBNSIDES[p] : 0; }

// Store index of node i of p, i taken cyclically; 0 when p has no node.
int cyclicIndex(int i, int p) {
  const int n = sidesOf(p);
  if (n < 1) return 0;
  // The second + n is needed because % keeps the sign of a negative operand. With n = 4, i = 5
  // gives 1, i = 0 gives 4 and i = -1 gives 3.
  const int j = ((i - 1) % n + n) % n + 1;
  return BNSTORE.IBNNODE[p][j];
}

// Argument in (-pi, pi].
double argPrincipal(const cdouble& z) {
  const double a = std::atan2(z.imag(), z.real());
  // atan2 returns -pi for a negative real part with imaginary part -0.0; folding it onto pi keeps
  // a straight reversal from depending on the sign of zero.
  return a == -std::numbers::pi ? std::numbers::pi : a;
}

}  // namespace

// The length check includes the closing blank. With "AB " in the pool (length 3), adding "CD"
// starts at 3 and leaves length 6. NBNKEYLAST keeps the start of the newest word. Blanks inside
// the key are not checked here; the caller has to exclude them.
bool bnAppendKey(std::string_view key) {
  BnState& s = BNSTATE;
  const int k = static_cast<int>(key.size());
  if (k < 1 || k > MAXBNKEY || s.NBNKEYPOOL + k + 1 > BNKEYPOOLLEN) return false;
  s.NBNKEYLAST = s.NBNKEYPOOL;
  std::memcpy(s.BNKEYPOOL + s.NBNKEYPOOL, key.data(), key.size());
  s.BNKEYPOOL[s.NBNKEYPOOL + k] = ' ';
  s.NBNKEYPOOL += k + 1;
  return true;
}

void bnReportPolygonLimit() {
  const std::string l1 =
      "+++YOU WILL EXCEEED THE MAXIMUM NUMBER, = " + fmtI(MAXBNPOLY, 4) + " OF POLYGONS STORED;";
  writeLines(3, {l1, "THE FINAL ENTRY IS VOID+++"});
}

void bnReportNodeLimit() {
  writeLines(3, {"+++YOU ARE ABOUT TO EXCEED THE MAXIMUM ALLOWABLE TOTAL NUMBER OF SIDES",
                 "IN POLYGON; THE LAST ENTRY IS VOID+++"});
}

void bnReportSidesLimit(int maximum) {
  const std::string l1 =
      "+++THE NUMBER OF SIDES SPECIFIED EXCEEDS THE MAXIMUM OF " + fmtI(maximum, 4);
  writeLines(3, {l1, "THE POLYGON WILL NOT BE STORED+++"});
}

void bnReportTooFewNodes() {
  writeLines(3, {"+++NUMBER OF NODES IS <3; THE POLYGON WILL NOT BE STORED+++"});
}

void BNADDPOLYGON(const cdouble* nodes, int n, const int* codes, int nk) {
  BnStore& b = BNSTORE;
  if (b.NBNPOLY >= MAXBNPOLY) return bnReportPolygonLimit();
  // Tested on the raw count, before repeated nodes are dropped, because the loop below may copy
  // all n nodes into the work array. A repeated closing node therefore counts against the limit.
  if (n > MAXBNSIDES) return bnReportSidesLimit(MAXBNSIDES);
  // A node on the one before it is left out, and so is a last node on the first (the closing).
  int kept = 0;
  // The nodes A, A, B, C, A become A, B, C, A here, and the closing test then leaves A, B, C.
  for (int j = 0; j < n; ++j)
    if (kept == 0 || nodes[j] != b.ZBNWORK[kept]) b.ZBNWORK[++kept] = nodes[j];
  if (kept > 1 && b.ZBNWORK[kept] == b.ZBNWORK[1]) --kept;
  n = kept;
  if (n < 3) return bnReportTooFewNodes();
  if (b.NBNNODES > MAXBNNODES - n) return bnReportNodeLimit();
  char key[MAXBNKEY];
  bool keyOk = nk >= 1 && nk <= MAXBNKEY;
  for (int k = 0; keyOk && k < nk; ++k) {
    key[k] = static_cast<char>(codes[k] & 0xFF);
    // A blank would split the key into two pool words and shift the numbers of all later keys.
    keyOk = key[k] != ' ';
  }
  if (!keyOk) {
    writeLines(3, {"+++A POLYGON KEY MUST HOLD 1 TO 32 CHARACTERS WITHOUT BLANKS;",
                   "THE POLYGON WILL NOT BE STORED+++"});
    return;
  }
  // The last step that can refuse. Up to here only the work array has changed, so a refusal leaves
  // the stored polygons as they were.
  if (!bnAppendKey(std::string_view(key, static_cast<std::size_t>(nk)))) return;

  const int p = ++b.NBNPOLY;
  b.NBNSIDES[p] = n;
  for (int j = 1; j <= n; ++j) {
    b.ZBNNODE[b.NBNNODES + j] = b.ZBNWORK[j];
    b.CBNLABEL[b.NBNNODES + j].blank();
    b.IBNNODE[p][j] = b.NBNNODES + j;
  }
  b.NBNNODES += n;
  BNCOMPLETE(p);
}

// n is the full number of nodes even when the span is shorter and receives only the first ones, so
// a caller can detect a short buffer.
void BNGETPOLYGON(std::span<cdouble> nodes, int& n, std::span<int> codes, int& keyLength, int p) {
  n = sidesOf(p);
  for (int j = 1; j <= n && static_cast<std::size_t>(j) <= nodes.size(); ++j)
    nodes[static_cast<std::size_t>(j - 1)] = BNSTORE.ZBNNODE[BNSTORE.IBNNODE[p][j]];
  char key[MAXBNKEY];
  BNGETKEY(MAXBNKEY, keyLength, key, p);
  keyLength = std::min(keyLength, MAXBNKEY);
  for (int k = 0; k < keyLength && static_cast<std::size_t>(k) < codes.size(); ++k)
    codes[static_cast<std::size_t>(k)] = static_cast<unsigned char>(key[k]);
}

// Expects the nodes of p both in the store and in ZBNWORK[1..n]: the area test reads the store,
// while the reordering and the derived values use the work array.
void BNCOMPLETE(int p) {
  BnStore& b = BNSTORE;
  const int n = sidesOf(p);
  if (n < 1) return;
  cdouble* w = b.ZBNWORK;
  const std::int32_t* idx = b.IBNNODE[p];
  w[n + 1] = w[1];
  // BNAREA multiplies by the stored lengths, so they have to be set before its sign can be used.
  for (int j = 1; j <= n; ++j) b.RBNSIDELEN[idx[j]] = std::abs(w[j + 1] - w[j]);
  if (BNAREA(p) < 0.0) {  // clockwise: reverse, keeping the first node first
    // Nodes 1, 2, 3, 4 become 1, 4, 3, 2, and the labels move with them. The copy of node 1 at w[n
    // + 1] stays valid because the first node does not move.
    std::reverse(w + 2, w + n + 1);
    for (int j = 2, k = n; j < k; ++j, --k) std::swap(b.CBNLABEL[idx[j]], b.CBNLABEL[idx[k]]);
  }
  double perimeter = 0.0;
  for (int j = 1; j <= n; ++j) {
    const double length = std::abs(w[j + 1] - w[j]);
    // Computed again since after a reversal side j joins other nodes than before.
    b.RBNSIDELEN[idx[j]] = length;
    perimeter += length;
  }
  b.RBNPERIM[p] = perimeter;
  for (int j = 1; j <= n; ++j) b.ZBNNODE[idx[j]] = w[j];
  for (int j = 1; j <= n; ++j) {
    const cdouble& before = j == 1 ? w[n] : w[j - 1];
    cdouble z;
    // The side arriving at node j is mapped to -1..1, so z - 1 is the direction of the leaving
    // side relative to it, and its argument is the turn at the node. At the corner of a square the
    // turn is pi/2 and the interior angle pi - pi/2. This holds for counterclockwise order, hence
    // the reversal above.
    CMAPLOC(z, w[j + 1], before, w[j]);
    b.RBNANGLE[idx[j]] = kPiR4 - argPrincipal(z - 1.0);
  }
  // Element 0 of the tolerance tables holds the base value, scaled by the mean side length:
  // perimeter 40 with 4 sides gives a factor of 10.
  const double h = perimeter / n;
  BNSTATE.RBNTOLNODE[p] = BNSTATE.RBNTOLNODE[0] * h;
  BNSTATE.RBNTOLSIDE[p] = BNSTATE.RBNTOLSIDE[0] * h;
  b.RBNAREA[p] = BNAREA(p);
  bnUpdateBox(p);
}

// Sums signed triangles from the node mean to each side; counterclockwise order gives a positive
// result. For a square of side 2 each local imaginary part is 1, so each side adds 0.25 * 4 * 1 =
// 1 and the area is 4. The stored side lengths must match the nodes.
double BNAREA(int p) {
  const int n = sidesOf(p);
  if (n < 1) return 0.0;
  const BnStore& b = BNSTORE;
  cdouble mean;
  BNXYMEAN(mean, p);
  double area = 0.0;
  for (int j = 1; j <= n; ++j) {
    const int k = b.IBNNODE[p][j];
    const int next = b.IBNNODE[p][j == n ? 1 : j + 1];
    cdouble z;
    CMAPLOC(z, mean, b.ZBNNODE[k], b.ZBNNODE[next]);
    const double length = b.RBNSIDELEN[k];
    area += 0.25 * length * length * z.imag();
  }
  return area;
}

int BNGETNPOLY() { return BNSTORE.NBNPOLY; }
int BNMAXPOLY() { return MAXBNPOLY; }
int BNMAXSIDES() { return MAXBNSIDES; }
int BNNSIDES(int p) { return sidesOf(p); }

void BNGETNODE(cdouble& z, int i, int p) {
  const int k = cyclicIndex(i, p);
  z = k > 0 ? BNSTORE.ZBNNODE[k] : cdouble{};
}

void BNGETNODER4(cfloat& z, int i, int p) {
  const int n = sidesOf(p);
  // Only n + 1 wraps here; other numbers outside 1..n give 0, unlike in BNGETNODE.
  if (i == n + 1) i = 1;
  if (i < 1 || i > n) {
    z = {};
    return;
  }
  const cdouble& d = BNSTORE.ZBNNODE[BNSTORE.IBNNODE[p][i]];
  z = {static_cast<float>(d.real()), static_cast<float>(d.imag())};
}

void BNGETNODELABEL(LabelText& label, int i, int p) {
  if (i < 1 || i > sidesOf(p)) {
    label.blank();
    return;
  }
  label = BNSTORE.CBNLABEL[BNSTORE.IBNNODE[p][i]];
}

double BNSIDELENGTH(int i, int p) {
  const int k = cyclicIndex(i, p);
  return k > 0 ? BNSTORE.RBNSIDELEN[k] : 0.0;
}

double BNNODEANGLE(int i, int p) {
  const int k = cyclicIndex(i, p);
  return k > 0 ? BNSTORE.RBNANGLE[k] : 0.0;
}

double BNPERIMETER(int p) { return validPoly(p) ? BNSTORE.RBNPERIM[p] : 0.0; }
double BNGETAREA(int p) { return validPoly(p) ? BNSTORE.RBNAREA[p] : 0.0; }

// The plain average of the nodes, which in general is not the centroid of the area.
void BNXYMEAN(cdouble& z, int p) {
  const int n = sidesOf(p);
  z = {};
  if (n < 1) return;
  for (int j = 1; j <= n; ++j) z += BNSTORE.ZBNNODE[BNSTORE.IBNNODE[p][j]];
  z /= static_cast<double>(n);
}

void BNGETKEY(int m, int& length, std::span<char> key, int p) {
  const std::size_t width = std::min<std::size_t>(
      static_cast<std::size_t>(std::clamp(m, 0, MAXBNKEY)), key.size());
  std::span<char> field = key.first(width);
  std::fill(field.begin(), field.end(), ' ');
  LOGICAL found = LFALSE;
  length = 0;
  if (p < 1) return;
  GETNTHWORD(BNSTATE.NBNKEYPOOL, std::string_view(BNSTATE.BNKEYPOOL, BNKEYPOOLLEN), length,
             field, p, found);
  if (!isTrue(found)) length = 0;
}

// The position of the matching word is the polygon number. Without a match p is 0 for a token
// starting with "inf" in any case and -1 otherwise; LILLEGAL is set in both cases, so p tells them
// apart.
void bnFindStoredKey(int k, int& p) {
  ParserState& ps = PARSERSTATE;
  int position = 0;
  KWMATCHLIST(MAXBNKEY, BNSTATE.NBNKEYPOOL,
              std::string_view(BNSTATE.BNKEYPOOL, BNKEYPOOLLEN), k, position);
  if (!isTrue(ps.LILLEGAL) && !isTrue(ps.LMISSING) && !isTrue(ps.LENDLINE)) {
    p = position;
    return;
  }
  ps.LILLEGAL = LTRUE;
  TOKENFILENAME(k);
  const FileNameText& name = LINEBUF.FILENAME;
  const bool infinite =
      CHLOWER(name[0]) == 'i' && CHLOWER(name[1]) == 'n' && CHLOWER(name[2]) == 'f';
  p = infinite ? 0 : -1;
}

void BNFINDKEY(int k, int& p) {
  // Tested before the pool, so a refused key that starts with "inf" gives -1 and not 0.
  if (bnKeyRefused(k)) {
    PARSERSTATE.LILLEGAL = LTRUE;
    p = -1;
    return;
  }
  bnFindStoredKey(k, p);
}

namespace {

// Written by bnNoteRefused, bnForgetRefused and the resets; read by bnKeyRefused.
constinit RefusedKeys<MAXBNPOLY> g_refusedKeys;

// Keys match in any case: the notes hold them in upper case.
KeyText refusedForm(std::string_view key) {
  std::string upper(key.substr(0, MAXBNKEY));
  for (char& c : upper) c = CHUPPER(c);
  return KeyText(upper);
}

}  // namespace

void bnNoteRefused(std::string_view key) { g_refusedKeys.note(refusedForm(key)); }

void bnForgetRefused(std::string_view key) { g_refusedKeys.forget(refusedForm(key)); }

bool bnKeyRefused(int k) {
  return tokenPresent(k) && g_refusedKeys.has(refusedForm(tokenText(k)));
}

bool bnWithdrawNewest(int p) {
  BnStore& b = BNSTORE;
  BnState& st = BNSTATE;
  const int n = sidesOf(p);
  // Only the newest polygon can go, and only if its nodes are the last in the shared array,
  // because removal just lowers the counts. With 10 nodes stored and n = 4 its first node must
  // have index 7.
  if (p < 1 || p != b.NBNPOLY || n < 1 || b.IBNNODE[p][1] != b.NBNNODES - n + 1) return false;
  char key[MAXBNKEY];
  int length = 0;
  // The key has to be read before its word is blanked below.
  BNGETKEY(MAXBNKEY, length, key, p);
  for (int k = b.NBNNODES - n + 1; k <= b.NBNNODES; ++k) b.CBNLABEL[k].blank();
  b.NBNNODES -= n;
  // Getters check p against MAXBNPOLY, not NBNPOLY, so a count left here would keep the withdrawn
  // polygon readable.
  b.NBNSIDES[p] = 0;
  b.NBNPOLY = p - 1;
  if (b.IBNSELECT == p) b.IBNSELECT = p - 1;
  // The pool's last word is p's when it holds one word (each followed by a blank) per polygon.
  const int words = static_cast<int>(std::count(st.BNKEYPOOL, st.BNKEYPOOL + st.NBNKEYPOOL, ' '));
  if (words == p && length > 0) {
    int start = st.NBNKEYPOOL - 1;  // the blank after the newest key
    while (start > 0 && st.BNKEYPOOL[start - 1] != ' ') --start;
    std::memset(st.BNKEYPOOL + start, ' ', static_cast<std::size_t>(st.NBNKEYPOOL - start));
    st.NBNKEYPOOL = st.NBNKEYLAST = start;
    bnNoteRefused(std::string_view(key, static_cast<std::size_t>(std::min(length, MAXBNKEY))));
  }
  BNSETCHANGED(LTRUE);
  SOCHANGED();
  return true;
}

int BNGETSELECTED() { return BNSTORE.IBNSELECT; }

int BNWRAPNODE(int i, int p) { return i == sidesOf(p) + 1 ? 1 : i; }

LOGICAL LFBNCHANGED() { return BNSTATE.LBNCHANGED; }

void BNSETCHANGED(LOGICAL flag) {
  BNSTATE.LBNCHANGED = flag;
}

namespace {

// What both resets empty: polygons, nodes and their labels, keys and the side-group counts.
void emptyStore() {
  BnStore& b = BNSTORE;
  b.NBNPOLY = 0;
  std::fill(std::begin(b.NBNSIDES), std::end(b.NBNSIDES), 0);
  // Uses the old node count, so it has to run before NBNNODES is set to 0.
  for (int k = 1; k <= b.NBNNODES; ++k) b.CBNLABEL[k].blank();
  b.NBNNODES = 0;
  std::memset(BNSTATE.BNKEYPOOL, ' ', sizeof BNSTATE.BNKEYPOOL);
  BNSTATE.NBNKEYPOOL = 0;
  bnClearSideCounts();
  g_refusedKeys.clear();
}

}  // namespace

void BNRESET() {
  BNSTATE.BNTOL = 1e-8;
  BNSTATE.BNTOL4 = 0.001f;
  emptyStore();
  std::fill(std::begin(BNSTORE.RBNAREA), std::end(BNSTORE.RBNAREA), 0.0);
  BNSETCHANGED(LTRUE);
  SOCHANGED();
}

// Unlike BNRESET, this leaves the tolerances, the stored areas and the changed flag alone.
void BNRESETGUI() {
  emptyStore();
  SOCHANGED();
}

}  // namespace core
