/*
 * Moves the whole state of the curvilinear strings to or from a solution file, one value at a
 * time, with the same code for both directions. Each item goes through a getter, the record stream
 * and a putter, so the order of the calls is the record layout. On reading, values are checked as
 * they arrive, because later loops, indices and block checks use the counts and pointers stored
 * before them. A refusal resets the string data, sets status -2 and leaves by an exception caught
 * at the entry point. After the last record the tables are rebuilt from the geometry and compared
 * with those read.
 */
#include "core/curel/cuiosol.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/curel/cubc.h"
#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupools.h"
#include "core/curel/cupotential.h"
#include "core/curel/cuservices.h"
#include "core/output/solsections.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

using sol::Items;

// Thrown inside the section when it must stop: Refused after an abort line (or the DOF lines),
// Stream when the record stream failed (status already set).
enum class Stop { Refused, Stream };

// Couples the item stream with the module's accessors and turns each failed check into a Stop
// exception, so the record functions need no status tests of their own after a move. Range checks
// act only on reading; must() and solved() are applied in both directions.
class Section {
 public:
  Section(int mode, int unit, int& status) : io_{mode, unit, status} {}

  bool reading() const { return io_.reading(); }

  // One value: getter, stream, putter with the value as it now stands.
  template <class T, class Get, class Put>
  T move(Get get, Put put, void (Items::*kind)(T&)) {
    // On writing, v goes out unchanged and is then put back as it was; on reading, the stream
    // replaces it first. The putter therefore runs in both directions, but not after a stream
    // failure, so a half-read value is not stored.
    T v = get();
    (io_.*kind)(v);
    if (!io_.ok()) throw Stop::Stream;
    put(v);
    return v;
  }
  // The type given to move picks the overload of the Items member, which is how i4 here, LOGICAL
  // in l4 and float in r4 can all name Items::i4.
  std::int32_t i4(auto get, auto put) { return move<std::int32_t>(get, put, &Items::i4); }
  LOGICAL l4(auto get, auto put) { return move<LOGICAL>(get, put, &Items::i4); }
  double r8(auto get, auto put) { return move<double>(get, put, &Items::r8); }
  cdouble c16(auto get, auto put) { return move<cdouble>(get, put, &Items::c16); }
  // A position typed through the point readers.
  cdouble xy(auto get, auto put) { return move<cdouble>(get, put, &Items::xy); }
  float r4(auto get, auto put) { return move<float>(get, put, &Items::i4); }
  // A solved value: beyond what a solve leaves, the section is refused, naming the field.
  double solved(auto get, auto put, std::string_view name) {
    // The value is already stored when it is tested; that does no lasting harm because fail()
    // resets the string data.
    const double v = r8(get, put);
    io_.solved(&v, 1, name);
    if (!io_.ok()) fail();
    return v;
  }

  // A putter whose refusal aborts the section.
  template <class T>
  void must(T v) {
    if (!isTrue(v)) abort();
  }
  // An index or count read from the file outside lo..hi aborts the section.
  void range(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    // The arguments are 64 bits wide so that callers can pass sums such as pointer + count - 1
    // without int overflow, provided they widen one operand first.
    if (reading() && (v < lo || v > hi)) abort();
  }
  [[noreturn]] void abort() {
    writeLines(3, {"I/O OF CURVILINEAR ELEMENTS IS ABORTED"});
    fail();
  }
  // Called directly where a more specific message takes the place of the general abort line.
  // CURESET comes before the throw, so values already taken from the file do not stay behind as a
  // partial set of strings.
  [[noreturn]] void fail() {
    CURESET();
    io_.status = -2;
    throw Stop::Refused;
  }
  Items& io() { return io_; }

 private:
  Items io_;
};

// Moves n values of a vector accessor pair, one value at a time.
template <class T>
void vectorItems(Section& s, int n, int imu, int e, void (*get)(int, int, int, T*, int),
                 void (*put)(int, int, int, const T*)) {
  // One buffer serves all the term counts, so n must not exceed CUFARTERMS.
  T values[CUFARTERMS];
  get(n, imu, e, values, CUFARTERMS);
  for (int t = 0; t < n; ++t) {
    if constexpr (std::is_same_v<T, double>)
      s.io().r8(values[t]);
    else
      s.io().c16(values[t]);
    if (!s.io().ok()) throw Stop::Stream;
  }
  // Stored only once all n values have arrived: a stream failure part way leaves the element's
  // vector as it was.
  put(n, imu, e, values);
}

// A pool block of element e: count at most the work vectors, pointer and count inside the pool.
struct Block {
  // real selects the pool, real or complex, in which ptr counts from 1. The block covers ptr to
  // ptr + cnt - 1.
  int ptr, cnt;
  bool real;
};

// What the element records bring for the pools' checks: the blocks and the strings' pointers.
struct Pointers {
  std::vector<Block> blocks;
  std::vector<int> rptr, cptr;
};

// 1, 2: strings, and strings per layer and type.
int strings(Section& s, int nlay) {
  // The count is tested inside the putter, before it is stored, because it bounds the per-string
  // loops of the functions that follow.
  const int ns = s.i4([] { return CUGETNSTR(); }, [&](int v) {
    if (s.reading() && (v < 0 || v > CUMAXSTR)) s.abort();
    s.must(LFCUPUTNSTR(v));
  });
  for (int t = 1; t <= CUMAXTYPE; ++t)
    for (int L = 1; L <= nlay; ++L) {
      const int v = s.i4([&] { return CUGETNSTRLT(L, t); }, [&](int x) { CUPUTNSTRLT(L, t, x); });
      s.range(v, 0, ns);
    }
  return ns;
}

// 3, 4: node counts and positions.
int nodes(Section& s, int ns) {
  // Running total of the nodes, which is also the number of slots in the per-node tables: strings
  // of 4 and 3 nodes give nn = 7. Testing it after each addition keeps the sum from overflowing
  // and bounds the loops over k.
  int nn = 0;
  for (int n = 1; n <= ns; ++n) {
    const int v = s.i4([&] { return CUGETNNODE(n); }, [&](int x) { CUPUTNNODE(n, x); });
    s.range(v, 0, CUMAXNODE);
    nn += v;
    s.range(nn, 0, CUMAXNODE);
  }
  for (int k = 1; k <= nn; ++k)
    s.xy([&] { return CUGETNODEZ(k); }, [&](cdouble z) { s.must(CUPUTNODEZ(k, z)); });
  for (int k = 1; k <= nn; ++k)
    s.c16([&] { return CUGETARCZ(k); }, [&](cdouble z) { CUPUTARCZ(k, z); });
  return nn;
}

// 5 - 8: per-string values.
void stringValues(Section& s, int ns, int nn, int nlay) {
  for (int n = 1; n <= ns; ++n)
    s.range(s.i4([&] { return CUGETSTRGEOM(n); }, [&](int x) { CUPUTSTRGEOM(n, x); }), 0,
            CUMAXSTR);
  // A string has at most one element fewer than it has nodes: 4 nodes allow 3 elements. The max
  // with 0 keeps the limit from becoming -1 for a string without nodes.
  for (int n = 1; n <= ns; ++n)
    s.range(s.i4([&] { return CUGETNELT(n); }, [&](int x) { CUPUTNELT(n, x); }), 0,
            std::max(CUGETNNODE(n) - 1, 0));
  for (int n = 1; n <= ns; ++n)
    s.range(s.i4([&] { return CUGETSTRLAYER(n); }, [&](int x) { CUPUTSTRLAYER(n, x); }), 1,
            CUMAXLAYER);
  for (int n = 1; n <= ns; ++n)
    s.range(s.i4([&] { return CUGETSTRTYPE(n); }, [&](int x) { CUPUTSTRTYPE(n, x); }), 1,
            CUMAXTYPE);
  for (int n = 1; n <= ns; ++n)
    s.l4([&] { return LFCUSTROPEN(n); }, [&](LOGICAL x) { CUPUTSTROPEN(n, x); });
  for (int n = 1; n <= ns; ++n)
    for (int f = 1; f <= 2; ++f)
      s.l4([&] { return LFCUSTRKIND(n, f); }, [&](LOGICAL x) { CUPUTSTRKIND(n, f, x); });
  // The inner loop runs to the counts that strings() stored, so those must be in place first;
  // their upper limit there was ns.
  for (int t = 1; t <= CUMAXTYPE; ++t)
    for (int L = 1; L <= nlay; ++L)
      for (int k = 1; k <= CUGETNSTRLT(L, t); ++k)
        s.range(s.i4([&] { return CUGETSTRLT(k, L, t); }, [&](int x) { CUPUTSTRLT(k, L, t, x); }),
                1, ns);
  for (int n = 1; n <= ns; ++n) {
    const int f = s.i4([&] { return CUGETFIRSTELT(n); }, [&](int x) { CUPUTFIRSTELT(n, x); });
    s.range(f, 1, nn);
    // The last node of the string must also lie in the node table: with first slot 5 and 3 nodes,
    // slot 7 must exist, so nn must be at least 7. The cast makes the sum 64 bits wide.
    s.range(static_cast<std::int64_t>(f) + CUGETNNODE(n) - 1, 0, nn);
  }
}

// 9 - 12: per node slot.
void nodeValues(Section& s, int ns, int nn) {
  // The tip flags must be in place before elementBlocks(), which uses them to tell which pool an
  // element's blocks belong to.
  for (int k = 1; k <= nn; ++k) s.l4([&] { return LFCUTIP(k); }, [&](LOGICAL x) { CUPUTTIP(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.l4([&] { return LFCUSTRAIGHT(k); }, [&](LOGICAL x) { CUPUTSTRAIGHT(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.range(s.i4([&] { return CUGETELTPREV(k); }, [&](int x) { CUPUTELTPREV(k, x); }), 0, nn);
  for (int k = 1; k <= nn; ++k)
    s.range(s.i4([&] { return CUGETELTNEXT(k); }, [&](int x) { CUPUTELTNEXT(k, x); }), 0, nn);
  for (int k = 1; k <= nn; ++k)
    s.range(s.i4([&] { return CUGETISTRING(k); }, [&](int x) { CUPUTISTRING(k, x); }), 0, ns);
  for (int k = 1; k <= nn; ++k) {
    for (int m = 1; m <= 2; ++m)
      s.solved([&] { return CUGETSTRENGTH(m, k); }, [&](double x) { CUPUTSTRENGTH(m, k, x); },
               "STRINGS: SOLVED STRENGTH");
    for (int m = 1; m <= 2; ++m)
      s.l4([&] { return LFCUNODEFREE(m, k); }, [&](LOGICAL x) { CUPUTNODEFREE(m, k, x); });
  }
  for (int n = 1; n <= ns; ++n)
    s.solved([&] { return CUGETQTOT(n); }, [&](double x) { CUPUTQTOT(n, x); },
             "STRINGS: SOLVED DISCHARGE");
  for (int n = 1; n <= ns; ++n)
    s.l4([&] { return LFCUSTRFREEQ(n); }, [&](LOGICAL x) { CUPUTSTRFREEQ(n, x); });
  // The element of a string's total discharge is one of its own where the total is evaluated.
  for (int n = 1; n <= ns; ++n) {
    const int q = s.i4([&] { return CUGETIQELT(n); }, [&](int x) { CUPUTIQELT(n, x); });
    s.range(q, 0, nn);
    const int first = CUGETFIRSTELT(n);
    // Strings of type 5 and above, and those with the second kind flag, need an element of their
    // own here; others may hold 0. With first element 5 and 2 elements, 5 and 6 are accepted. The
    // max with 1 leaves one permitted slot when a string has no elements.
    if (CUGETSTRTYPE(n) >= 5 || isTrue(LFCUSTRKIND(n, 2)))
      s.range(q, first, first + std::max(CUGETNELT(n), 1) - 1);
  }
  for (int k = 1; k <= nn; ++k)
    s.r8([&] { return CUGETOVERSPEC(k); }, [&](double x) { CUPUTOVERSPEC(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.r8([&] { return CUGETSTRAIGHTLEN(k); }, [&](double x) { CUPUTSTRAIGHTLEN(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.r8([&] { return CUGETARCLEN(k); }, [&](double x) { CUPUTARCLEN(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.r8([&] { return CUGETSLOPE(k); }, [&](double x) { CUPUTSLOPE(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.r8([&] { return CUGETDYMIMA(k); }, [&](double x) { CUPUTDYMIMA(k, x); });
  for (int k = 1; k <= nn; ++k)
    s.c16([&] { return CUGETBIGG(k); }, [&](cdouble x) { CUPUTBIGG(k, x); });
}

// 13: basis sets.
void basisSets(Section& s, int nn) {
  // For each element and each m the order is the F sets, then the G sets, each as real, near and
  // far terms. Reading depends on this order, as the items carry no labels here.
  for (int k = 1; k <= nn; ++k)
    for (int m = 1; m <= 2; ++m) {
      vectorItems<double>(s, CUREALTERMS, m, k, CUGETBFRV, CUPUTBFRV);
      vectorItems<cdouble>(s, CUNEARTERMS, m, k, CUGETBFC1V, CUPUTBFC1V);
      vectorItems<cdouble>(s, CUFARTERMS, m, k, CUGETBFC2V, CUPUTBFC2V);
      vectorItems<double>(s, CUREALTERMS, m, k, CUGETBGRV, CUPUTBGRV);
      vectorItems<cdouble>(s, CUNEARTERMS, m, k, CUGETBGC1V, CUPUTBGC1V);
      vectorItems<cdouble>(s, CUFARTERMS, m, k, CUGETBGC2V, CUPUTBGC2V);
    }
}

// 14 - 17: degrees of freedom;
void degreesOfFreedom(Section& s, int nn) {
  for (int k = 1; k <= nn; ++k) {
    const int dof = s.i4([&] { return CUGETDOF(k); }, [&](int x) { CUPUTDOF(k, x); });
    // A degree above the limit gets its own message with the value and the limit, then goes to
    // fail() so that the general abort line is not added. Negative degrees are left to the range
    // check below.
    if (s.reading() && dof > CUMAXDOF) {
      writeLines(3, {"+++CURVILINEAR ELEMENT POLYNOMIAL DEGREE OF FREEDOM IN RESTART FILE IS " +
                         fmtI(dof, 5),
                     ", AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + fmtI(CUMAXDOF, 5) +
                         "); I/O ABORTED+++"});
      s.fail();
    }
    s.range(dof, 0, CUMAXDOF);
  }
}

// Chebyshev coefficients and the pool blocks of each degree of freedom and each element;
void elementBlocks(Section& s, int nn, std::vector<Block>& blocks) {
  // A first check only, since the pool sizes come later in the file; pools() tests the end of
  // every block kept here. The pointer of an empty block is not tested.
  const auto block = [&](int ptr, int cnt, bool real) {
    s.range(cnt, 0, CUWORK);
    if (cnt > 0) s.range(ptr, 1, CUMAXCOMPLEX);
    blocks.push_back({ptr, cnt, real});
  };
  for (int e = 1; e <= nn; ++e) {
    const int dof = CUGETDOF(e);
    const bool tip = isTrue(LFCUTIP(e));
    for (int k = 1; k <= dof; ++k)
      s.solved([&] { return CUGETCHEB(k, e); }, [&](double x) { CUPUTCHEB(k, e, x); },
               "STRINGS: SOLVED COEFFICIENT");
    // Holds the pointers of one kind until their counts arrive, because a whole row of pointers
    // precedes its row of counts. Indexed from 1 like the orders, with entry 0 unused.
    std::vector<int> p(static_cast<std::size_t>(std::max(dof, 0)) + 1);
    const auto pass = [&](auto get, auto put, bool counts, bool real) {
      for (int k = 1; k <= dof; ++k) {
        const int v = s.i4([&] { return get(k, e); }, [&](int x) { put(k, e, x); });
        const std::size_t j = static_cast<std::size_t>(k);
        if (counts)
          block(p[j], v, real);
        else
          p[j] = v;
      }
    };
    // Near blocks are real for every element. The cor and exp blocks are real for a tip and
    // complex otherwise, hence tip as the last argument.
    pass(CUGETONEARPTR, CUPUTONEARPTR, false, true);
    pass(CUGETONEARCNT, CUPUTONEARCNT, true, true);
    pass(CUGETOFCORPTR, CUPUTOFCORPTR, false, tip);
    pass(CUGETOFCORCNT, CUPUTOFCORCNT, true, tip);
    pass(CUGETOFEXPPTR, CUPUTOFEXPPTR, false, tip);
    pass(CUGETOFEXPCNT, CUPUTOFEXPCNT, true, tip);
  }
  {
    // The same pairing for the blocks of the element as a whole, but here each row runs over all
    // elements, not over the orders of one element.
    std::vector<int> ptr(static_cast<std::size_t>(nn) + 1);
    const auto pass = [&](auto get, auto put, bool counts, auto real) {
      for (int k = 1; k <= nn; ++k) {
        const int v = s.i4([&] { return get(k); }, [&](int x) { put(k, x); });
        if (counts) block(ptr[static_cast<std::size_t>(k)], v, real(k));
        else ptr[static_cast<std::size_t>(k)] = v;
      }
    };
    const auto always = [](int) { return true; };
    const auto tip = [](int k) { return isTrue(LFCUTIP(k)); };
    pass(CUGETNEARPTR, CUPUTNEARPTR, false, always);
    pass(CUGETNEARCNT, CUPUTNEARCNT, true, always);
    pass(CUGETFCORPTR, CUPUTFCORPTR, false, tip);
    pass(CUGETFCORCNT, CUPUTFCORCNT, true, tip);
    pass(CUGETFEXPPTR, CUPUTFEXPPTR, false, tip);
    pass(CUGETFEXPCNT, CUPUTFEXPCNT, true, tip);
  }
}

// Every element of a string is evaluated from its blocks: none of them may be empty.
void noEmptyBlocks(Section& s, int ns) {
  for (int n = 1; n <= ns; ++n)
    for (int e = CUGETFIRSTELT(n); e < CUGETFIRSTELT(n) + CUGETNELT(n); ++e) {
      // If the smallest of the three counts is at least 1, none is empty. Only slots that carry an
      // element are tested, so the spare last node of a string may have empty blocks.
      s.range(std::min({CUGETNEARCNT(e), CUGETFCORCNT(e), CUGETFEXPCNT(e)}), 1, CUWORK);
      for (int k = 1; k <= CUGETDOF(e); ++k)
        s.range(std::min({CUGETONEARCNT(k, e), CUGETOFCORCNT(k, e), CUGETOFEXPCNT(k, e)}), 1,
                CUWORK);
    }
}

// the strings' pointers into the pools.
void stringPointers(Section& s, int ns, Pointers& p) {
  // Kept for pools(), because their upper limits are the pool sizes, which are not yet known at
  // this point of the file.
  for (int n = 1; n <= ns; ++n)
    p.rptr.push_back(s.i4([&] { return CUGETSTRRPTR(n); }, [&](int x) { CUPUTSTRRPTR(n, x); }));
  for (int n = 1; n <= ns; ++n)
    p.cptr.push_back(s.i4([&] { return CUGETSTRCPTR(n); }, [&](int x) { CUPUTSTRCPTR(n, x); }));
}

// 18, 19: the pools; then every block must lie inside its pool.
void pools(Section& s, const Pointers& p) {
  const int nreal = s.i4([] { return CUGETNREAL(); }, [&](int v) {
    if (s.reading() && (v < 0 || v > CUMAXREAL)) s.abort();
    s.must(LFCUPUTNREAL(v));
  });
  for (int i = 1; i <= nreal; ++i)
    s.r8([&] { return CUGETREAL(i); }, [&](double x) { CUPUTREAL(i, x); });
  const int ncomplex = s.i4([] { return CUGETNCOMPLEX(); }, [&](int v) {
    if (s.reading() && (v < 0 || v > CUMAXCOMPLEX)) s.abort();
    s.must(LFCUPUTNCOMPLEX(v));
  });
  for (int i = 1; i <= ncomplex; ++i)
    s.c16([&] { return CUGETCOMPLEX(i); }, [&](cdouble x) { CUPUTCOMPLEX(i, x); });
  // The last entry must exist in the block's own pool: pointer 11 with count 5 ends at 15, so that
  // pool must hold at least 15 values.
  for (const Block& b : p.blocks)
    if (b.cnt > 0) s.range(static_cast<std::int64_t>(b.ptr) + b.cnt - 1, 1, b.real ? nreal : ncomplex);
  // One past the end is accepted, and so is 0, since these are bare positions with no count
  // attached.
  for (int v : p.rptr) s.range(v, 0, nreal + 1);
  for (int v : p.cptr) s.range(v, 0, ncomplex + 1);
}

// 20 - 23: data points and control points.
void dataAndControlPoints(Section& s, int ns, int nn) {
  // Moves all the first indices, then all the counts, and returns the total number of points,
  // which sets how many items each of the following lists has.
  const auto points = [&](auto getFirst, auto putFirst, auto getCount, auto putCount, int max) {
    int total = 0;
    for (int n = 1; n <= ns; ++n)
      s.range(s.i4([&] { return getFirst(n); }, [&](int x) { putFirst(n, x); }), 0, max);
    for (int n = 1; n <= ns; ++n) {
      const int c = s.i4([&] { return getCount(n); }, [&](int x) { putCount(n, x); });
      s.range(c, 0, max);
      // Needed beside the next check: first index 0 with one point ends at 0, which the span test
      // alone would let through.
      if (c > 0) s.range(getFirst(n), 1, max);
      s.range(static_cast<std::int64_t>(getFirst(n)) + c - 1, 0, max);
      total += c;
      s.range(total, 0, max);
    }
    return total;
  };
  const int nbc = points(CUGETFIRSTBC, CUPUTFIRSTBC, CUGETNBC, CUPUTNBC, CUMAXBC);
  for (int b = 1; b <= nbc; ++b)
    s.c16([&] { return CUGETBCZ(b); }, [&](cdouble z) { s.must(CUPUTBCZ(b, z)); });
  // A data point may have element 0, whereas a control point further down must name an element
  // slot from 1 to nn.
  for (int b = 1; b <= nbc; ++b)
    s.range(s.i4([&] { return CUGETBCELT(b); }, [&](int x) { CUPUTBCELT(b, x); }), 0, nn);
  // Moves one whole column, all points of one quantity, before the next column starts. Accessors
  // with a second index are wrapped in lambdas that fix it, so that they fit the same form.
  const auto reals = [&](int count, auto get, auto put) {
    for (int i = 1; i <= count; ++i) s.r8([&] { return get(i); }, [&](double x) { put(i, x); });
  };
  reals(nbc, CUGETBCARC, CUPUTBCARC);
  reals(nbc, [](int i) { return CUGETBCRES(i, 1); }, [](int i, double x) { CUPUTBCRES(i, 1, x); });
  reals(nbc, [](int i) { return CUGETBCRES(i, 2); }, [](int i, double x) { CUPUTBCRES(i, 2, x); });
  reals(nbc, CUGETBCWIDTH, CUPUTBCWIDTH);
  reals(nbc, CUGETBCPOROS, CUPUTBCPOROS);
  reals(nbc, CUGETBCTRANS, CUPUTBCTRANS);
  reals(nbc, CUGETBCQ, CUPUTBCQ);
  reals(nbc, CUGETBCHEAD, CUPUTBCHEAD);
  reals(nbc, CUGETBCAUX, CUPUTBCAUX);
  reals(nbc, CUGETBCSEPHEAD, CUPUTBCSEPHEAD);
  // The data points' typed values within the bounds their command gives them.
  for (int b = 1; b <= nbc && s.reading(); ++b) {
    const cdouble z = CUGETBCZ(b);
    const double res[2] = {CUGETBCRES(b, 1), CUGETBCRES(b, 2)};
    const double level[3] = {CUGETBCWIDTH(b), CUGETBCHEAD(b), CUGETBCSEPHEAD(b)};
    const double strength[2] = {CUGETBCTRANS(b), CUGETBCQ(b)};
    Items& io = s.io();
    io.field(&z, 1, kMaxCoordinate, "POSITION OF A STRING DATA POINT");
    io.resistance(res, 2, "STRING RESISTANCE");
    io.field(level, 3, kMaxLevel, "STRING HEAD OR WIDTH");
    io.field(strength, 2, kMaxStrength, "STRING DISCHARGE OR TRANSMISSIVITY");
    if (!io.ok()) s.fail();
  }

  const int ncp = points(CUGETFIRSTCP, CUPUTFIRSTCP, CUGETNCP, CUPUTNCP, CUMAXCP);
  for (int c = 1; c <= ncp; ++c)
    s.c16([&] { return CUGETCPZ(c); }, [&](cdouble z) { s.must(CUPUTCPZ(c, z)); });
  for (int c = 1; c <= ncp; ++c)
    s.range(s.i4([&] { return CUGETCPELT(c); }, [&](int x) { CUPUTCPELT(c, x); }), 1, nn);
  reals(ncp, CUGETCPARC, CUPUTCPARC);
  reals(ncp, [](int i) { return CUGETCPRES(i, 1); }, [](int i, double x) { CUPUTCPRES(i, 1, x); });
  reals(ncp, [](int i) { return CUGETCPRES(i, 2); }, [](int i, double x) { CUPUTCPRES(i, 2, x); });
  reals(ncp, CUGETCPWIDTH, CUPUTCPWIDTH);
  reals(ncp, CUGETCPPOROS, CUPUTCPPOROS);
  reals(ncp, CUGETCPTRANS, CUPUTCPTRANS);
  reals(ncp, CUGETCPQ, CUPUTCPQ);
  reals(ncp, CUGETCPHEAD, CUPUTCPHEAD);
  reals(ncp, CUGETCPHUSED, CUPUTCPHUSED);
  reals(ncp, CUGETCPSEPHEAD, CUPUTCPSEPHEAD);
  // What typed input refuses as a divisor of the string's rows a file cannot bring in either.
  if (s.reading())
    for (int n = 1; n <= ns; ++n) {
      // The string's type decides which values matter, so the points are visited string by string.
      // Only the first resistance, the width and the transmissivity are handed over; the other two
      // places are filled with 0.0.
      const int type = CUGETSTRTYPE(n);
      for (int b = CUGETFIRSTBC(n); b < CUGETFIRSTBC(n) + CUGETNBC(n); ++b)
        if (!cuBcValuesUsable(type, {CUGETBCRES(b, 1), 0.0, CUGETBCWIDTH(b), 0.0, CUGETBCTRANS(b)}))
          s.abort();
      for (int c = CUGETFIRSTCP(n); c < CUGETFIRSTCP(n) + CUGETNCP(n); ++c)
        if (!cuBcValuesUsable(type, {CUGETCPRES(c, 1), 0.0, CUGETCPWIDTH(c), 0.0, CUGETCPTRANS(c)}))
          s.abort();
    }
}

// 24 - 26: switches, keys, parameters.
void settings(Section& s, int ns) {
  CuState& st = CUSTATE;
  s.l4([&] { return st.LDRAWCP; }, [&](LOGICAL x) { st.LDRAWCP = x; });
  s.l4([&] { return st.LCALCHEAD; }, [&](LOGICAL x) { st.LCALCHEAD = x; });
  for (int n = 1; n <= ns; ++n) {
    KeyText key;
    CUGETSTRKEY(n, key);
    // The key is moved as a block of 8 items, not through move(), so the stream test has to be
    // repeated here before the key is stored.
    s.io().i4(&key, 8);
    if (!s.io().ok()) throw Stop::Stream;
    LFCUPUTSTRKEY(n, key, static_cast<int>(KEYLEN));
  }
  s.r4([&] { return st.PARAM1; }, [&](float x) { st.PARAM1 = x; });
  s.r4([&] { return st.PARAM2; }, [&](float x) { st.PARAM2 = x; });
}

// 27 - 30: superblock tables.
void superblocks(Section& s, int nn, int nlay) {
  // All box totals come before the first pointer list. Their limit CUSBPTRS bounds the inner loop
  // below, which reads them back from the store.
  for (int b = 1; b <= CUSBBOXES; ++b)
    s.range(s.i4([&] { return CUGETSBTOT(b); }, [&](int x) { CUPUTSBTOT(b, x); }), 0, CUSBPTRS);
  for (int b = 1; b <= CUSBBOXES; ++b)
    for (int k = 1; k <= CUGETSBTOT(b); ++k)
      s.i4([&] { return CUGETSBPTR(k, b); }, [&](int x) { CUPUTSBPTR(k, b, x); });
  for (int L = 1; L <= nlay; ++L)
    for (int b = 1; b <= CUSBBOXES; ++b)
      s.i4([&] { return CUGETSB(b, L); }, [&](int x) { CUPUTSB(b, L, x); });
  for (int k = 1; k <= nn; ++k)
    s.i4([&] { return CUGETSBPTRFAR(k); }, [&](int x) { CUPUTSBPTRFAR(k, x); });
}

// The elements of the strings, in string order.
std::vector<int> stringElements(int ns) {
  // Node slots without an element are left out: a string at slot 1 with 3 elements and one at slot
  // 5 with 2 give 1, 2, 3, 5, 6.
  std::vector<int> elements;
  for (int n = 1; n <= ns; ++n)
    for (int e = CUGETFIRSTELT(n); e < CUGETFIRSTELT(n) + CUGETNELT(n); ++e) elements.push_back(e);
  return elements;
}

// Each element's blocks have the counts a set-up gives them and lie apart from every other.
void blocksAsSetUp(Section& s, const std::vector<int>& elements) {
  // The member order matters: the default comparison sorts by pool first, then by pointer, which
  // the overlap test below relies on.
  struct Span {
    bool real;
    int ptr, cnt;
    auto operator<=>(const Span&) const = default;
  };
  std::vector<Span> spans;
  for (int e : elements) {
    const bool tip = isTrue(LFCUTIP(e));
    // k = 0 stands for the element's total blocks, and 1 up to the degree of freedom for the
    // blocks of the single orders.
    for (int k = 0; k <= CUGETDOF(e); ++k) {
      const CuBlockCounts want = cuBlockCounts(tip, CUGETDOF(e), k);
      const Span near = k == 0 ? Span{true, CUGETNEARPTR(e), CUGETNEARCNT(e)}
                               : Span{true, CUGETONEARPTR(k, e), CUGETONEARCNT(k, e)};
      const Span cor = k == 0 ? Span{tip, CUGETFCORPTR(e), CUGETFCORCNT(e)}
                              : Span{tip, CUGETOFCORPTR(k, e), CUGETOFCORCNT(k, e)};
      const Span exp = k == 0 ? Span{tip, CUGETFEXPPTR(e), CUGETFEXPCNT(e)}
                              : Span{tip, CUGETOFEXPPTR(k, e), CUGETOFEXPCNT(k, e)};
      if (near.cnt != want.near || cor.cnt != want.cor || exp.cnt != want.exp) s.abort();
      spans.insert(spans.end(), {near, cor, exp});
    }
  }
  std::sort(spans.begin(), spans.end());
  // After sorting, comparing neighbours is enough, as no block is empty. A block at 1 with 5
  // entries allows the next to start at 6, since 1 + 5 > 6 is false, but not at 5. An overlap
  // would let the refill of one block in remade() overwrite another.
  for (std::size_t i = 1; i < spans.size(); ++i)
    if (spans[i].real == spans[i - 1].real &&
        static_cast<std::int64_t>(spans[i - 1].ptr) + spans[i - 1].cnt > spans[i].ptr)
      s.abort();
}

// Element e's tables that its nodes, arc point and degree of freedom make, in groups of one
// scale: length, slope, curvature, the basis sets and the order blocks.
struct Tables {
  std::vector<double> values;
  // Each entry is the offset just past a group. One real followed by three complex values gives
  // ends 1 and 7, as a complex value counts as two doubles.
  std::vector<std::size_t> ends;
  void add(const double* v, int n) {
    values.insert(values.end(), v, v + n);
    ends.push_back(values.size());
  }
  void add(const cdouble* v, int n) { add(reinterpret_cast<const double*>(v), 2 * n); }
};

// Collects what the store holds at the time of the call; remade() calls it before and after
// rebuilding an element. Tips return early with length, slope and order blocks only, while curved
// elements add G, the dymima value and the basis sets.
Tables geometricTables(int e) {
  Tables t;
  const double len = CUGETSTRAIGHTLEN(e), slope = CUGETSLOPE(e);
  t.add(&len, 1);
  t.add(&slope, 1);
  if (isTrue(LFCUTIP(e))) {
    CuTipSets f;
    for (int k = 1; k <= CUGETDOF(e); ++k) {
      cuTipBlocks(e, k, f);
      t.add(f.root, f.nroot);
      t.add(f.reg, f.nreg);
      t.add(f.far, f.nfar);
    }
    return t;
  }
  const cdouble G = CUGETBIGG(e);
  const double dymima = CUGETDYMIMA(e);
  t.add(&G, 1);
  t.add(&dymima, 1);
  CuCurvedSets f;
  const auto sets = [&] {
    t.add(f.r, f.nr);
    t.add(f.c, f.nc);
    t.add(f.d, f.nd);
  };
  for (int m = 1; m <= 2; ++m)
    for (bool basisF : {true, false}) {
      cuBasisSets(e, basisF, m, f);
      sets();
    }
  for (int k = 1; k <= CUGETDOF(e); ++k) {
    cuCurvedBlocks(e, k, f);
    sets();
  }
  return t;
}

// Equal within what another build's rounding may leave, group by group.
bool sameTables(const Tables& a, const Tables& b) {
  // Equal group ends also mean equal sizes, so the loops below can index both value lists with the
  // same i.
  if (a.ends != b.ends) return false;
  std::size_t from = 0;
  for (std::size_t end : a.ends) {
    double scale = 0.0;
    for (std::size_t i = from; i < end; ++i) scale = std::max(scale, std::fabs(b.values[i]));
    // The tolerance follows the largest remade value of the group: 200 allows a difference of
    // 2e-7, and a group of zeros must match exactly. The negated comparison also refuses NaN, for
    // which <= is false.
    for (std::size_t i = from; i < end; ++i)
      if (!(std::fabs(a.values[i] - b.values[i]) <= 1e-9 * scale)) return false;
    from = end;
  }
  return true;
}

// The geometry and order blocks of every element are made again from the nodes, arc points and
// degrees of freedom the file holds, and the file is refused where its own tables stray from
// them; the total blocks are made again from its solved values. What the heads sum is then what
// the strings and their solution make, whatever the file held.
void remade(Section& s, int ns) {
  if (!s.reading()) return;
  const std::vector<int> elements = stringElements(ns);
  // Has to come before any rebuilding, which fills the blocks at the pointers and counts taken
  // from the file.
  blocksAsSetUp(s, elements);
  std::vector<Tables> read;
  // All tables are copied before the first element is rebuilt, because rebuilding replaces the
  // values from the file that are to be compared.
  for (int e : elements) read.push_back(geometricTables(e));
  for (int e : elements) {
    if (isTrue(LFCUTIP(e)))
      CUGEOMTIP(e);
    else if (!isTrue(CUGEOMCURVE(e)))
      s.abort();
    // The order blocks follow from the element's geometry, so they are filled only after that has
    // been renewed.
    cuFillOrders(e);
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (sameTables(read[i], geometricTables(elements[i]))) continue;
    const int e = elements[i], n = CUGETISTRING(e);
    // The message gives the element's place within its string, not its slot: slot 6 in a string
    // that starts at slot 5 is element 2.
    writeLines(3, {"+++CURVILINEAR STRING " + fmtI(n, 4) + ", ELEMENT " +
                       fmtI(e - CUGETFIRSTELT(n) + 1, 4) + ": TABLES IN THE FILE",
                   "DO NOT MATCH ITS GEOMETRY; I/O ABORTED+++"});
    s.fail();
  }
  // Reached only when every element has matched, so the totals are formed from the rebuilt order
  // blocks and the solved values from the file.
  for (int n = 1; n <= ns; ++n) CUCOEFS(n);
}

// The order of the calls is the order of the records and must be the same for writing and reading.
// The layer count is not among the items moved here but comes from the aquifer data, so it must be
// set beforehand and equal the one in force at writing; otherwise the per-layer tables put the
// stream out of step.
void body(Section& s) {
  const int nlay = std::clamp(AQGETNLAYERS(), 0, CUMAXLAYER);
  const int ns = strings(s, nlay);
  const int nn = nodes(s, ns);
  stringValues(s, ns, nn, nlay);
  nodeValues(s, ns, nn);
  basisSets(s, nn);
  Pointers p;
  degreesOfFreedom(s, nn);
  elementBlocks(s, nn, p.blocks);
  noEmptyBlocks(s, ns);
  stringPointers(s, ns, p);
  pools(s, p);
  dataAndControlPoints(s, ns, nn);
  settings(s, ns);
  superblocks(s, nn, nlay);
  remade(s, ns);
}

}  // namespace

// The empty handler is enough because status is set before either kind of Stop is thrown: -2 for a
// refusal, or the stream's own value. The caller learns of a failure through status alone.
void CUIOSOL(int mode, int unit, int& status) {
  Section s(mode, unit, status);
  try {
    body(s);
  } catch (Stop) {
  }
}

}  // namespace core
