/*
 * Stores strings of straight and curved segments in shared node arrays, and builds, splits, reads
 * and draws them. strCreate opens an empty string behind the last one and STRADDSEGMENT appends to
 * whichever string is last, so strings are completed one after another. fillSegment derives a
 * segment's tip, straight flag and arc parameters, which STRARCPOINT later turns into points for
 * drawing. The sign and size of STRSTATE.STOL decide whether a curved entry is flattened. Dropping
 * strings only lowers NSTR; their array contents stay behind until overwritten.
 */
#include "core/aquifer/strings.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/aquifer/arcs.h"
#include "core/aquifer/module_state.h"
#include "core/output/pens.h"
#include "core/output/plotprim.h"
#include "core/shell/bridge.h"
#include "core/shell/lines.h"
#include "core/shell/refusedkeys.h"
#include "core/solver/solver.h"

namespace core {

using namespace detail::strings;

constinit StrStore STRSTORE{};
StrState STRSTATE{};

namespace {

constexpr std::string_view kCapacityText = "ERROR DURING ALLOCATION OF MEMORY FOR STRINGS";

// A string refused by STRADDSTRING: the GUI's segments that follow belong to it and are refused.
}  // namespace

namespace detail::strings {
// When a string is refused, the previous one is still the last; without this flag the segments
// that follow would be appended to it.
bool g_refused = false;
}  // namespace detail::strings

namespace {

// Written by strNoteRefused and STRRESET; read by LFSTRREFUSED.
constinit RefusedKeys<MAXSTR> g_refusedKeys;

// Tests against the store's size, not NSTR, so the setters can fill a slot before STRSETNSTR
// counts it.
bool stringIndex(int s) { return s >= 1 && s <= MAXSTR; }
bool nodeIndex(int i) { return i >= 1 && i <= MAXSTRNODES; }

// Returns false so that a setter can hand its refusal straight back. Later successful calls here
// do not clear the text.
LOGICAL refuse() {
  STRSTORE.ERRTEXT = kCapacityText;
  return LFALSE;
}

void moveDraw(const cdouble& z, int mode) {
  const float point[2] = {static_cast<float>(z.real()), static_cast<float>(z.imag())};
  PLMOVEDRAW(point, mode);
}

void drawString(int s) {
  const StrStore& st = STRSTORE;
  PLSETMARK(5);
  for (int q = 1; q <= st.NSEGS[s]; ++q) {
    const int i = st.IFIRST[s] + q - 1;
    if (!nodeIndex(i) || !nodeIndex(i + 1)) return;
    if (isTrue(st.LSTRAIGHT[i])) {
      moveDraw(st.ZNODE[i], PLMOVE);
      moveDraw(st.ZNODE[i + 1], PLDRAW);
      continue;
    }
    // t is raised before use, so the first point is at -1.00, reached with the pen up. If the
    // summed steps leave t a hair below 1 near the end, the loop runs once more with about 1.01,
    // which STRARCPOINT pulls back to 1, so the curve still reaches its end node.
    double t = -1.01;
    int mode = PLMOVE;
    do {
      t += 0.01;
      cdouble z;
      STRARCPOINT(z, t, i);
      moveDraw(z, mode);
      mode = PLDRAW;
    } while (t < 1.0);
  }
}

}  // namespace

int STRGETNSTR() { return STRSTORE.NSTR; }

LOGICAL STRSETNSTR(int n) {
  if (n < 0 || n > MAXSTR) return refuse();
  STRSTORE.NSTR = n;
  return LTRUE;
}

int STRGETFIRSTNODE(int s) { return stringIndex(s) ? STRSTORE.IFIRST[s] : 0; }

LOGICAL STRSETFIRSTNODE(int s, int i) {
  if (!stringIndex(s)) return refuse();
  STRSTORE.IFIRST[s] = i;
  return LTRUE;
}

int STRGETNNODES(int s) { return stringIndex(s) ? STRSTORE.NNODES[s] : 0; }

LOGICAL STRSETNNODES(int s, int n) {
  if (!stringIndex(s)) return refuse();
  STRSTORE.NNODES[s] = n;
  return LTRUE;
}

int STRGETNSEGS(int s) { return stringIndex(s) ? STRSTORE.NSEGS[s] : 0; }

LOGICAL STRSETNSEGS(int s, int n) {
  if (!stringIndex(s)) return refuse();
  STRSTORE.NSEGS[s] = n;
  return LTRUE;
}

void STRGETKEY(int s, KeyText& key) {
  if (stringIndex(s))
    key = STRSTORE.KEY[s];
  else
    key.blank();
}

LOGICAL STRSETKEY(int s, const KeyText& key) {
  if (!stringIndex(s)) return refuse();
  STRSTORE.KEY[s] = key;
  return LTRUE;
}

LOGICAL LFSTROPEN(int s) { return stringIndex(s) ? STRSTORE.LOPEN[s] : LFALSE; }

LOGICAL STRSETOPEN(int s, LOGICAL flag) {
  if (!stringIndex(s)) return refuse();
  STRSTORE.LOPEN[s] = flag;
  return LTRUE;
}

void STRGETNODE(cdouble& z, int i) { z = nodeIndex(i) ? STRSTORE.ZNODE[i] : cdouble{}; }

LOGICAL STRSETNODE(int i, const cdouble& z) {
  if (!nodeIndex(i)) return refuse();
  STRSTORE.ZNODE[i] = z;
  return LTRUE;
}

void STRGETTIP(cdouble& z, int i) { z = nodeIndex(i) ? STRSTORE.ZTIP[i] : cdouble{}; }

LOGICAL STRSETTIP(int i, const cdouble& z) {
  if (!nodeIndex(i)) return refuse();
  STRSTORE.ZTIP[i] = z;
  return LTRUE;
}

LOGICAL STRGETLINEIN(int i) { return nodeIndex(i) ? STRSTORE.LLINEIN[i] : LFALSE; }

LOGICAL STRSETLINEIN(int i, LOGICAL flag) {
  if (!nodeIndex(i)) return refuse();
  STRSTORE.LLINEIN[i] = flag;
  return LTRUE;
}

LOGICAL LFSTRSTRAIGHT(int i) { return nodeIndex(i) ? STRSTORE.LSTRAIGHT[i] : LFALSE; }

LOGICAL STRSETSTRAIGHT(int i, LOGICAL flag) {
  if (!nodeIndex(i)) return refuse();
  STRSTORE.LSTRAIGHT[i] = flag;
  return LTRUE;
}

double STRGETARCR(int i) { return nodeIndex(i) ? STRSTORE.RARC[i] : 0.0; }

LOGICAL STRSETARCR(int i, double r) {
  if (!nodeIndex(i)) return refuse();
  STRSTORE.RARC[i] = r;
  return LTRUE;
}

void STRGETARCC(cdouble& a, int i) { a = nodeIndex(i) ? STRSTORE.CARC[i] : cdouble{}; }

LOGICAL STRSETARCC(int i, const cdouble& a) {
  if (!nodeIndex(i)) return refuse();
  STRSTORE.CARC[i] = a;
  return LTRUE;
}

LOGICAL STRFINDKEY(const KeyText& key, int& s) {
  for (int k = 1; k <= STRSTORE.NSTR; ++k) {
    if (STRSTORE.KEY[k] == key) {
      s = k;
      return LTRUE;
    }
  }
  return LFALSE;
}

LOGICAL STRTIPONLINE(const cdouble& start, const cdouble& tip, const cdouble& end) {
  const double L = std::abs(start - end);
  // A zero chord has no direction to measure from, and the division below would fail.
  if (L == 0.0) return LFALSE;
  cdouble Z;
  CMAPLOC(Z, tip, start, end);
  // Local coordinates put the chord's ends at -1 and 1, so the limit reduces to 20 x STOL. With
  // STOL 0.001 and a chord of 100 it is 0.02 locally, or 1.0 in map units. Only the distance from
  // the line counts: a tip beyond an end can pass too.
  return LF(10.0 * STRSTATE.STOL * L / (0.5 * L) > std::fabs(Z.imag()));
}

LOGICAL strCreate(const KeyText& key, LOGICAL open) {
  StrStore& st = STRSTORE;
  const int s = st.NSTR + 1;
  // Strings are packed: if string 1 starts at node 1 and has 3 nodes, string 2 starts at 4.
  const int first = s == 1 ? 1 : st.IFIRST[s - 1] + st.NNODES[s - 1];
  if (s > MAXSTR || first + 1 > MAXSTRNODES) {  // no room for a string with one segment
    refuse();
    writeLines(3, {"+++ERROR DURING ALLOCATION OF MEMORY FOR STRINGS+++"});
    return LFALSE;
  }
  st.NSTR = s;
  st.KEY[s] = key;
  st.LOPEN[s] = open;
  st.NNODES[s] = 0;
  st.NSEGS[s] = 0;
  st.IFIRST[s] = first;
  // A string now exists for segments to join, so an earlier refusal ends here.
  g_refused = false;
  return LTRUE;
}

LOGICAL STRADDSTRING(const int* codes, int length, LOGICAL open) {
  KeyText key;
  const int n = length < 0 ? 0 : (length > static_cast<int>(KEYLEN) ? static_cast<int>(KEYLEN)
                                                                     : length);
  for (int k = 0; k < n; ++k) key[static_cast<std::size_t>(k)] = static_cast<char>(codes[k] & 0xFF);
  if (isTrue(strCreate(key, open))) return LTRUE;
  // Raised here and not in strCreate, so a failed creation from command input leaves the flag as
  // it was.
  g_refused = true;
  return LFALSE;
}

namespace {

// Segment i's tip, flags and arc parameters from its nodes: tip becomes the midpoint for a line,
// or is moved onto the chord when it lies within the tolerance.
void fillSegment(int i, LOGICAL line, cdouble& tip) {
  StrStore& st = STRSTORE;
  // Both nodes must already be in the store; the two callers write them before calling.
  const cdouble start = st.ZNODE[i], end = st.ZNODE[i + 1];
  const bool curved = !isTrue(line);
  bool straight = true;
  if (!curved) {
    tip = 0.5 * (start + end);
  } else if (start == end) {  // nothing to bend: the segment stays on its node
    tip = start;
  } else if (isTrue(STRTIPONLINE(start, tip, end))) {
    // Keeps the tip's position along the chord and drops its offset: a local tip of 0.3+0.001i
    // becomes 0.3.
    cdouble Z;
    CMAPLOC(Z, tip, start, end);
    CMAPGLOB(tip, cdouble(Z.real(), 0.0), start, end);
  } else {
    straight = false;
  }
  st.LSTRAIGHT[i] = LF(straight);
  st.ZTIP[i] = tip;
  st.LLINEIN[i] = line;
  if (!curved) return;
  st.LLINEIN[i] = LFALSE;
  if (straight) {
    st.CARC[i] = 0.0;
    st.RARC[i] = 0.0;
    return;
  }
  cdouble Zt;
  CMAPLOC(Zt, tip, start, end);
  // A tip on the chord's line stays curved while the tolerance is negative; it is lifted off the
  // line as the arc geometry lifts it, so that its arc parameters are finite.
  if (Zt.imag() == 0.0) Zt.imag(0.00001);
  // The call has to return the two angles, but they are not kept.
  double alpha1 = 0.0, alpha2 = 0.0;
  cuArcFromLocalTip(Zt, st.CARC[i], st.RARC[i], alpha1, alpha2);
}

}  // namespace

LOGICAL STRADDSEGMENT(LOGICAL line, cdouble& start, const cdouble& end, cdouble& tip) {
  StrStore& st = STRSTORE;
  const int s = st.NSTR;
  if (s < 1 || g_refused) return LFALSE;
  // The new segment starts at the string's last node. With first node 4 and 2 segments the nodes
  // are 4, 5 and 6, so i is 6 and the new end goes to 7.
  const int i = st.IFIRST[s] + st.NSEGS[s];
  if (i < 1 || i + 1 > MAXSTRNODES) {
    refuse();
    writeLines(3, {"+++ERROR DURING ALLOCATION OF MEMORY FOR STRINGS",
                   "INPUT OF THIS STRING IS ABORTED+++"});
    return LFALSE;
  }
  // The first segment adds two nodes and later ones add one, which keeps NNODES at NSEGS + 1.
  if (st.NNODES[s] == 0) {
    st.ZNODE[i] = start;
    ++st.NNODES[s];
  } else {
    // The caller's start is replaced by the stored node, so consecutive segments join exactly.
    start = st.ZNODE[i];
  }
  st.ZNODE[i + 1] = end;
  ++st.NNODES[s];
  fillSegment(i, line, tip);
  ++st.NSEGS[s];
  return LTRUE;
}

LOGICAL strSplitSegment(int s, int q, const cdouble& z) {
  StrStore& st = STRSTORE;
  if (s < 1 || s > std::min<int>(st.NSTR, MAXSTR) || q < 1 || q > st.NSEGS[s]) return LFALSE;
  // Strings are packed, so the last string's last node is the highest one in use, and one free
  // slot after it is enough.
  const int last = st.IFIRST[st.NSTR] + st.NNODES[st.NSTR] - 1;
  const int i = st.IFIRST[s] + q - 1;
  if (!nodeIndex(i) || last + 1 > MAXSTRNODES) return LFALSE;
  const bool straight = isTrue(st.LSTRAIGHT[i]);
  // The arc is where Z + a (Z^2 - 1) is real, Z local to the chord, a = -conj(tip)/2. In a
  // half's own chord coordinates W (Z = h W + c) that is k (W + b (W^2 - 1)) plus a real
  // constant, k = h (1 + 2 a c) real and b = a h^2 / k: the tip -2 conj(b) puts the half on the
  // arc.
  cdouble tips[2];
  if (!straight) {
    const cdouble a = st.CARC[i];
    cdouble Z;
    CMAPLOC(Z, z, st.ZNODE[i], st.ZNODE[i + 1]);
    // At either end Z * Z - 1 vanishes and t is -1 or 1, so a point on an end node is refused. The
    // negated test also refuses a t that is not a number.
    const double t = (Z + a * (Z * Z - 1.0)).real();
    if (!(t > -1.0 && t < 1.0)) return LFALSE;
    const cdouble ends[2][2] = {{-1.0, Z}, {Z, 1.0}};
    const cdouble global[2][2] = {{st.ZNODE[i], z}, {z, st.ZNODE[i + 1]}};
    for (int h = 0; h < 2; ++h) {
      const cdouble scale = 0.5 * (ends[h][1] - ends[h][0]), shift = 0.5 * (ends[h][1] + ends[h][0]);
      const double k = (scale * (1.0 + 2.0 * a * shift)).real();
      // k is the divisor for b below. This refusal, like those before it, comes before the first
      // write, so the store is still unchanged.
      if (!(k != 0.0)) return LFALSE;
      // A segment with local tip 0.5i has a = 0.25i. Split at t = 0, Z is about 0.268i and k is
      // 0.5 for the first half, whose own local tip becomes about 0.134+0.232i.
      const cdouble b = a * scale * scale / k;
      CMAPGLOB(tips[h], -2.0 * std::conj(b), global[h][0], global[h][1]);
    }
  }
  const LOGICAL line = st.LLINEIN[i];
  // The nodes after the segment's start move up one, and the strings after s with them.
  for (int j = last; j > i; --j) {
    // Counting down copies each slot before it is overwritten. With i = 4 and last = 9, slots 9 to
    // 5 move to 10 to 6, and slot 5 is free for z.
    st.ZNODE[j + 1] = st.ZNODE[j];
    st.ZTIP[j + 1] = st.ZTIP[j];
    st.LLINEIN[j + 1] = st.LLINEIN[j];
    st.LSTRAIGHT[j + 1] = st.LSTRAIGHT[j];
    st.RARC[j + 1] = st.RARC[j];
    st.CARC[j + 1] = st.CARC[j];
  }
  // Later strings now begin one node further on; without this their numbers would point at the
  // node before their start.
  for (int r = s + 1; r <= st.NSTR; ++r) ++st.IFIRST[r];
  ++st.NNODES[s];
  ++st.NSEGS[s];
  st.ZNODE[i + 1] = z;
  for (int h = 0; h < 2; ++h) {
    const int j = i + h;
    if (straight) {
      // Both halves straight as the segment was, a line entered or an arc made straight.
      st.ZTIP[j] = 0.5 * (st.ZNODE[j] + st.ZNODE[j + 1]);
      st.LLINEIN[j] = line;
      st.LSTRAIGHT[j] = LTRUE;
      st.RARC[j] = 0.0;
      st.CARC[j] = 0.0;
    } else {
      // STOL is applied again, and a half bends less than the whole, so half of a slightly curved
      // arc can come out straight.
      fillSegment(j, LFALSE, tips[h]);
    }
  }
  return LTRUE;
}

void STRGETNSTRGUI(int& n) { n = STRSTORE.NSTR; }

void STRGETSTRING(int s, std::span<int> codes, int& length, LOGICAL& open, double& tolerance,
                  int& segments) {
  KeyText key;
  STRGETKEY(s, key);
  length = static_cast<int>(KEYLEN);
  // A key "AB" gives the codes 65, 66, 32 and length 2. Codes after the first blank stay as the
  // caller left them, and the length is counted over the key even when codes is shorter.
  for (std::size_t k = 0; k < KEYLEN; ++k) {
    if (k < codes.size()) codes[k] = static_cast<unsigned char>(key[k]);
    if (key[k] == ' ') {
      length = static_cast<int>(k);
      break;
    }
  }
  open = LFSTROPEN(s);
  tolerance = STRSTATE.STOL;
  segments = STRGETNSEGS(s);
}

void STRGETSEGMENT(int s, int q, LOGICAL& line, cdouble& start, cdouble& end, cdouble& tip) {
  const int i = STRGETFIRSTNODE(s) + q - 1;
  // The index tests come first in the chain, so NSEGS is not read for a string number outside the
  // store.
  const bool valid = stringIndex(s) && q >= 1 && q <= STRSTORE.NSEGS[s] && nodeIndex(i) &&
                     nodeIndex(i + 1);
  line = valid ? STRSTORE.LLINEIN[i] : LFALSE;
  start = valid ? STRSTORE.ZNODE[i] : cdouble{};
  end = valid ? STRSTORE.ZNODE[i + 1] : cdouble{};
  tip = valid ? STRSTORE.ZTIP[i] : cdouble{};
}

double STRTOLABS() {
  // Turns the -0.0001 left by STRRESET into 0.0001, which lets STRTIPONLINE succeed again.
  STRSTATE.STOL = std::fabs(STRSTATE.STOL);
  return STRSTATE.STOL;
}

void STRLAYOUT() {
  if (!isTrue(STRSTATE.LDRAW)) return;
  for (int s = 1; s <= STRSTORE.NSTR; ++s) drawString(s);
}

// Draws whether or not LDRAW is on; that switch governs STRLAYOUT alone.
void STRDRAWSTRING(int s) {
  if (stringIndex(s)) drawString(s);
}

void STRARCPOINT(cdouble& z, double t, int i) {
  if (!nodeIndex(i) || !nodeIndex(i + 1)) {
    z = 0.0;
    return;
  }
  // A t of 1.01 becomes 1, while an overshoot within 0.0001, such as 1.00005, is passed on as it
  // is.
  if (std::fabs(t) > 1.0 + 0.0001) t = t > 0.0 ? 1.0 : -1.0;
  const StrStore& st = STRSTORE;
  // A straight segment gets a = 0, for which the arc equation in strSplitSegment reduces to Z = t,
  // a point on the chord.
  cuArcPoint(z, cdouble(t, 0.0), isTrue(st.LSTRAIGHT[i]) ? cdouble{} : st.CARC[i], st.RARC[i],
             st.ZNODE[i], st.ZNODE[i + 1], STRSTATE.ARCTOL);
}

LOGICAL LFSTRCHANGED() { return STRSTATE.LCHANGED; }

void STRSETCHANGED(LOGICAL flag) {
  STRSTATE.LCHANGED = flag;
  // The count is recorded when the flag is cleared as well as when it is raised.
  STRSTATE.NCHANGED = STRSTORE.NSTR;
}

void strNoteRefused(const KeyText& key) { g_refusedKeys.note(key); }

void strForgetRefused(const KeyText& key) { g_refusedKeys.forget(key); }

LOGICAL LFSTRREFUSED(const KeyText& key) { return LF(g_refusedKeys.has(key)); }

void STRRESET() {
  STRSTORE.NSTR = 0;
  g_refusedKeys.clear();
  g_refused = false;
  StrState& st = STRSTATE;
  // Negative, so no tip counts as on its chord until STRTOLABS or the STOL command makes it
  // positive.
  st.STOL = -0.0001;
  st.ICHECK1 = 1;
  st.ICHECK2 = 0;
  st.LCHANGED = LTRUE;
  st.NCHANGED = 0;
  SOCHANGED();
}

// Unlike STRRESET, this keeps the notes in g_refusedKeys.
void STRRESETGUI() {
  STRSTORE.NSTR = 0;
  g_refused = false;
  STRSTATE.ICHECK1 = 1;
  STRSTATE.ICHECK2 = 0;
  SOCHANGED();
}

}  // namespace core
