/*
 * Defines the objects that hold the family's state and the checked functions through which the
 * other routines read and write them. Getters answer 0 for an index outside the table, while
 * setters refuse it and report that by their return value. Setters of index tables check the value
 * before the index, and an oversized value ends the program through MAXSIZEWARN. The element lists
 * are reached by first resolving layer and boundary, or bed, to a list and then checking the
 * position in it.
 */
#include "core/varel/mlstore.h"

#include <memory>
#include <string>

#include "core/shell/bridge.h"
#include "core/varel/mlinterp.h"

namespace core {

MlData MLDATA;
MlStorageData MLSTOR;
MlSettings MLSET;
MlFlags MLFLAGS;

namespace {

// The extent N comes from the array itself, so the limit follows the declaration: TYPE has 2001
// entries, hence index 2000 is read and 2001 gives 0. Index 0 is accepted, which the cumulative
// tables need for contour 0.
template <class T, std::size_t N>
T get(const T (&table)[N], int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? table[i] : T{};
}

// Index 0 is refused unless the caller lowers the limit, which keeps the leading 0 of the
// cumulative tables intact. T is deduced from both table and value, so a value of another type
// does not compile.
template <class T, std::size_t N>
LOGICAL put(T (&table)[N], int i, const T& value, int lowest = 1) {
  if (i < lowest || static_cast<std::size_t>(i) >= N) return LFALSE;
  table[i] = value;
  return LTRUE;
}

void checkIndexValue(int value, std::string_view name) {
  if (value > MAXMLINDEX) MAXSIZEWARN(name);
}

// A named index table: the value check, then the store.
template <std::size_t N>
LOGICAL putIndex(std::int32_t (&table)[N], int i, int value, std::string_view name) {
  // The value is checked first: 32768 stops the program even where the index would have been
  // refused, while 32767 passes.
  checkIndexValue(value, name);
  return put(table, i, value);
}

bool layerBoundary(int layer, int boundary) {
  return layer >= 1 && layer <= MAXMLLAYER && boundary >= 1 && boundary <= 2;
}

// Null stands for a refused layer or boundary, and the callers turn it into 0. N is a parameter
// because PTRSC has a smaller capacity than the other lists.
template <int N>
MlList<N>* listAt(MlList<N> (&lists)[MAXMLLAYER + 1][3], int layer, int boundary) {
  return layerBoundary(layer, boundary) ? &lists[layer][boundary] : nullptr;
}

MlList<MAXMLELEM>* bedList(int bed) {
  return bed >= 1 && bed <= MAXMLBED ? &MLDATA.PTRL[bed] : nullptr;
}

// The position is held against the capacity N, not the count n. The resets zero only n, so a
// position past it can still give an element number of an earlier family; loops must end at the
// matching count.
template <int N>
int listGet(const MlList<N>* list, int i) {
  return list && i >= 1 && i <= N ? list->e[i] : 0;
}

// Words run from 1 for the caller and from 0 in the packed label. The table arrives as a pointer
// without its extent, so size must be its highest valid index.
int labelGet(const PackedLabel* table, int size, int w, int e) {
  return w >= 1 && w <= 4 && e >= 0 && e <= size ? table[e][w - 1] : 0;
}

}  // namespace

[[noreturn]] void MAXSIZEWARN(std::string_view name) {
  std::string text = "+++Maximum size for variable \"";
  text += name;
  text += "\" exceeded+++";
  // Pads the message with blanks to 200 characters and would cut a longer one.
  text.resize(200, ' ');
  DUMPMODELANDSTOP(text);
}

int MLGETNELEM() { return MLDATA.NELEM; }
int MLGETNHEADDEP() { return MLDATA.NHEADDEP; }
int MLGETNCONT() { return MLDATA.NCONT; }
int MLGETNCONST() { return MLDATA.NCONST; }

int MLGETPTRS(int i, int layer, int boundary) { return listGet(listAt(MLDATA.PTRS, layer, boundary), i); }
int MLGETPTRR(int i, int layer, int boundary) { return listGet(listAt(MLDATA.PTRR, layer, boundary), i); }
int MLGETPTRMR(int i, int layer, int boundary) { return listGet(listAt(MLDATA.PTRMR, layer, boundary), i); }
int MLGETPTRSC(int i, int layer, int boundary) { return listGet(listAt(MLDATA.PTRSC, layer, boundary), i); }
int MLGETPTRL(int i, int bed) { return listGet(bedList(bed), i); }

// A refused layer or boundary counts as an empty list, so a loop up to this count does nothing.
int MLGETNPTRS(int layer, int boundary) {
  const auto* l = listAt(MLDATA.PTRS, layer, boundary);
  return l ? l->n : 0;
}
int MLGETNPTRR(int layer, int boundary) {
  const auto* l = listAt(MLDATA.PTRR, layer, boundary);
  return l ? l->n : 0;
}
int MLGETNPTRMR(int layer, int boundary) {
  const auto* l = listAt(MLDATA.PTRMR, layer, boundary);
  return l ? l->n : 0;
}
int MLGETNPTRSC(int layer, int boundary) {
  const auto* l = listAt(MLDATA.PTRSC, layer, boundary);
  return l ? l->n : 0;
}
int MLGETNPTRL(int bed) {
  const auto* l = bedList(bed);
  return l ? l->n : 0;
}

int MLGETTYPE(int e) { return get(MLDATA.TYPE, e); }
int MLGETCONT(int e) { return get(MLDATA.CONT, e); }
int MLGETCONTROW(int e) { return get(MLDATA.CONTROW, e); }
int MLGETZMPTRPTR(int e) { return get(MLDATA.ZMPTRPTR, e); }
int MLGETADDELCONT(int n) { return get(MLDATA.ADDELCONT, n); }
LOGICAL LFMLLKUP(int e) { return get(MLDATA.LKUP, e); }
LOGICAL LFMLPAREST(int e) { return get(MLDATA.PAREST, e); }
LOGICAL LFMLELINDEX(int e) { return get(MLDATA.ELINDEX, e); }
LOGICAL LFMLSETTYPE(int e, int value) { return putIndex(MLDATA.TYPE, e, value, "jmltype"); }
LOGICAL LFMLSETCONT(int e, int value) { return putIndex(MLDATA.CONT, e, value, "jmlcont"); }
LOGICAL LFMLSETCONTROW(int e, int value) { return putIndex(MLDATA.CONTROW, e, value, "jmlcontrow"); }
LOGICAL LFMLSETZMPTRPTR(int e, int value) {
  return putIndex(MLDATA.ZMPTRPTR, e, value, "jmlzmptrptr");
}
LOGICAL LFMLSETADDELCONT(int n, int value) {
  return putIndex(MLDATA.ADDELCONT, n, value, "jmladdelcont");
}
LOGICAL LFMLSETELINDEX(int e, LOGICAL value) { return put(MLDATA.ELINDEX, e, value); }

int MLGETBNPTRCONT(int c) { return get(MLDATA.BNPTRCONT, c); }
int MLGETCONTLAY(int c) { return get(MLDATA.CONTLAY, c); }
int MLGETCONTTYPE(int c) { return get(MLDATA.CONTTYPE, c); }
int MLGETCONTBOUND(int c) { return get(MLDATA.CONTBOUND, c); }
LOGICAL LFMLCONTPAREST(int c) { return get(MLDATA.CONTPAREST, c); }
int MLGETCONTAUXN(int c) { return get(MLDATA.CONTAUXN, c); }
int MLGETNCONTPT(int c) { return get(MLDATA.NCONTPT, c); }
int MLGETNCONTSIDE(int c) { return get(MLDATA.NCONTSIDE, c); }
int MLGETCONTPROD(int c) { return get(MLDATA.CONTPROD, c); }
// Side k of contour c has the overall number MLGETSUMOFSIDES(c - 1) + k. With 4 sides in contour
// 1, side 2 of contour 2 is number 6.
int MLGETSUMOFSIDES(int c) { return get(MLDATA.SUMOFSIDES, c); }
int MLGETSUMOFPOINTS(int c) { return get(MLDATA.SUMOFPOINTS, c); }
int MLGETADCONSTCONT(int c) { return get(MLDATA.ADCONSTCONT, c); }
int MLGETPAIND(int c) { return get(MLDATA.PAIND, c); }
LOGICAL LFMLSETBNPTRCONT(int c, int value) {
  return putIndex(MLDATA.BNPTRCONT, c, value, "jmlbnptrcont");
}
LOGICAL LFMLSETCONTLAY(int c, int value) { return putIndex(MLDATA.CONTLAY, c, value, "jmlcontlay"); }
LOGICAL LFMLSETCONTTYPE(int c, int value) { return put(MLDATA.CONTTYPE, c, value); }
LOGICAL LFMLSETCONTBOUND(int c, int value) { return put(MLDATA.CONTBOUND, c, value); }
// Word 0 of the table is NPATOT.
LOGICAL LFMLSETCONTPAREST(int c, LOGICAL value) { return put(MLDATA.CONTPAREST, c, value, 0); }
LOGICAL LFMLSETCONTAUXN(int c, int value) { return put(MLDATA.CONTAUXN, c, value); }
LOGICAL LFMLSETNCONTPT(int c, int value) { return put(MLDATA.NCONTPT, c, value); }
LOGICAL LFMLSETNCONTSIDE(int c, int value) { return put(MLDATA.NCONTSIDE, c, value); }
LOGICAL LFMLSETCONTPROD(int c, int value) { return put(MLDATA.CONTPROD, c, value); }
LOGICAL LFMLSETSUMOFSIDES(int c, int value) {
  return putIndex(MLDATA.SUMOFSIDES, c, value, "jmlsumofsides");
}
LOGICAL LFMLSETSUMOFPOINTS(int c, int value) {
  return putIndex(MLDATA.SUMOFPOINTS, c, value, "jmlsumofpoints");
}
LOGICAL LFMLSETADCONSTCONT(int c, int value) {
  return putIndex(MLDATA.ADCONSTCONT, c, value, "jmladconstcont");
}
LOGICAL LFMLSETPAIND(int value, int c) { return put(MLDATA.PAIND, c, value); }

int MLGETCONTC(int k) { return get(MLDATA.CONTC, k); }
LOGICAL LFMLSETCONTC(int k, int value) { return putIndex(MLDATA.CONTC, k, value, "jmlcontc"); }

int MLGETSPLIT(int k) { return get(MLDATA.SPLIT, k); }
int MLGETROOTPLUS(int k) { return get(MLDATA.ROOTPLUS, k); }
LOGICAL LFMLSETSPLIT(int k, int value) { return putIndex(MLDATA.SPLIT, k, value, "jmlsplit"); }
LOGICAL LFMLSETROOTPLUS(int k, int value) {
  return putIndex(MLDATA.ROOTPLUS, k, value, "jmlrootplus");
}

void MLGETZPA(std::complex<double>& result, int j) { result = get(MLDATA.ZPA, j); }
double MLGETPAHEAD(int j) { return get(MLDATA.PAHEAD, j); }
int MLGETPALAYER(int j) { return get(MLDATA.PALAYER, j); }
int MLGETPACONT(int j) { return get(MLDATA.PACONT, j); }
// The shared getter checks only the inner index, so the contour row is checked here.
int MLGETPAPTR(int n, int c) {
  return c >= 0 && c <= MAXMLCONT ? get(MLDATA.PAPTR[c], n) : 0;
}
LOGICAL LFMLSETZPA(const std::complex<double>& value, int j) { return put(MLDATA.ZPA, j, value); }
LOGICAL LFMLSETPAHEAD(double value, int j) { return put(MLDATA.PAHEAD, j, value); }
LOGICAL LFMLSETPALAYER(int value, int j) { return put(MLDATA.PALAYER, j, value); }
LOGICAL LFMLSETPACONT(int j, int value) { return putIndex(MLDATA.PACONT, j, value, "jmlpacont"); }
LOGICAL LFMLSETPAPTR(int n, int value, int c) {
  checkIndexValue(value, "jmlpaptr");
  if (c < 1 || c > MAXMLCONT) return LFALSE;
  return put(MLDATA.PAPTR[c], n, value);
}

int MLGETLABELWORD(int w, int e) { return labelGet(MLDATA.LABEL, MAXMLELEM, w, e); }
int MLGETLABELCWORD(int w, int k) { return labelGet(MLDATA.LABELC, MAXMLCONST, w, k); }

// No index takes part, so the answer is true whenever the call returns.
LOGICAL LFMLSETLAYER(int value) { checkIndexValue(value, "jmllayer"); return LTRUE; }
LOGICAL LFMLSETBLSEP(int value) { checkIndexValue(value, "jmlblsep"); return LTRUE; }

int MLGETCONTNEQ(int c) {
  const int n = MLGETNCONTPT(c);
  // This test comes first, so a contour of one point has 1 unknown in parameter-estimation mode
  // too. With 6 points of which 2 are extra the result is 6 - 2 + 1 = 5, or 7 in that mode. A
  // contour outside the table reads as 0 points and gives 1.
  if (n == 1) return 1;
  if (isTrue(LFMLCONTPAREST(c))) return n + 1;
  return n - MLGETCONTAUXN(c) + 1;
}

}  // namespace core
