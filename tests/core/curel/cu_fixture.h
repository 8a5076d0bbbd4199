// Curvilinear strings laid out directly in the family's tables, element by element, with their
// geometry and pools, for tests of the routines that read them.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "core/curel/cudata.h"
#include "core/curel/cugeom.h"
#include "core/curel/cupools.h"
#include "core/curel/cusetup.h"
#include "support/core_fixture.h"

struct CuElementSpec {
  core::cdouble end;                          // end node (the start is the previous end)
  std::optional<core::cdouble> arc = {};      // arc point of a curved element
  bool tip = false;                           // tip element
  int dof = 0;
};

// A segment of a STRING polyline: end node and the tip of a curved segment (none: entered as a
// line).
struct CuSegSpec {
  core::cdouble end;
  std::optional<core::cdouble> tip = {};
};

class CuTest : public CoreTest {
 protected:
  // STRING polyline from start through the segments; its number.
  int polyline(const std::string& key, bool open, core::cdouble start,
               const std::vector<CuSegSpec>& segs) {
    using namespace core;
    KeyText k;
    k = key;
    EXPECT_TRUE(isTrue(strCreate(k, LF(open))));
    cdouble from = start;
    for (const CuSegSpec& s : segs) {
      cdouble tip = s.tip ? *s.tip : (from + s.end) / 2.0;
      EXPECT_TRUE(isTrue(STRADDSEGMENT(LF(!s.tip), from, s.end, tip)));
      from = s.end;
    }
    return STRGETNSTR();
  }
  // A string on polyline g through the build sequence up to the strength flags; false at the
  // first refusal.
  bool startString(int g, int type, int layer = 1, int dof = 2, double q = 0.0,
                   double factor = 4.0) {
    using namespace core;
    return isTrue(LFCUSETSTR(g, type, layer, q)) && isTrue(LFCUGENERATEELEM(dof, factor)) &&
           isTrue(LFCUSETSTRENGTHFLAGS());
  }

  // String number CUGETNSTR() + 1 from start through the elements' end nodes; a closed string's
  // last end node is placed on its start. Node and pool positions follow the previous string.
  // Nodal parameters are free where `free` says so (both kinds). Answers the string number.
  int addString(core::cdouble start, const std::vector<CuElementSpec>& elements, int type = 6,
                int layer = 1, bool open = true, bool free = false) {
    using namespace core;
    const int n = CUGETNSTR() + 1;
    const int f = n == 1 ? 1 : CUGETFIRSTELT(n - 1) + CUGETNNODE(n - 1);
    const int m = static_cast<int>(elements.size());
    EXPECT_TRUE(isTrue(LFCUPUTNSTR(n)));
    CUPUTSTRTYPE(n, type);
    CUPUTSTRLAYER(n, layer);
    CUPUTSTROPEN(n, LF(open));
    CUPUTFIRSTELT(n, f);
    CUPUTNNODE(n, m + 1);
    CUPUTNELT(n, m);
    CUPUTSTRKIND(n, 1, LF(type <= 2));
    CUPUTSTRKIND(n, 2, LF(type >= 5));
    CUPUTNSTRLT(layer, type, CUGETNSTRLT(layer, type) + 1);
    CUPUTSTRLT(CUGETNSTRLT(layer, type), layer, type, n);
    CUPUTNODEZ(f, start);
    for (int j = 0; j < m; ++j) {
      const int e = f + j;
      const bool last = j == m - 1;
      CUPUTNODEZ(e + 1, last && !open ? start : elements[j].end);
      CUPUTISTRING(e, n);
      CUPUTELTNEXT(e, e);
      CUPUTELTPREV(e + 1, e);
    }
    CUPUTELTPREV(f, open ? 0 : f + m - 1);
    CUPUTELTNEXT(f + m, open ? 0 : f);
    for (int p = f; p <= f + m; ++p)
      for (int imu = 1; imu <= 2; ++imu) CUPUTNODEFREE(imu, p, LF(free && (open || p < f + m)));
    for (int j = 0; j < m; ++j) {
      const int e = f + j;
      const CuElementSpec& s = elements[j];
      const cdouble z1 = CUGETNODEZ(e), z2 = CUGETNODEZ(e + 1);
      CUPUTARCZ(e, s.arc ? *s.arc : (z1 + z2) / 2.0);
      CUPUTSTRAIGHT(e, LF(!s.arc));
      int dof = s.dof;
      if (s.tip) {
        CUGEOMTIP(e);
        EXPECT_TRUE(isTrue(LFCUSETDOFTIP(e, dof)));
      } else {
        EXPECT_TRUE(isTrue(CUGEOMCURVE(e)));
        EXPECT_TRUE(isTrue(LFCUSETDOF(e, dof)));
      }
    }
    return n;
  }

  // Every kind of string in layer 1 (an open head string with tip ends, a closed doublet ring,
  // a given-discharge string, a qdrain) and a resistance string in layer 2, with nonzero
  // strengths, Chebyshev coefficients and total discharges and their total blocks.
  void mixedFamily() {
    using namespace core;
    addString({0, 0}, {{{2, 0}, {}, true, 2}, {{4, 1}, cdouble{3, 1.2}, false, 3}, {{6, 0}, {}, true, 1}}, 6);
    addString({0, 5}, {{{2, 5}, cdouble{1, 5.6}, false, 1}, {{2, 7}, cdouble{2.5, 6}}, {{0, 5}}}, 2, 1, false);
    addString({8, 0}, {{{9, 2}, {}, true}, {{10, 4}, cdouble{10, 3}, false, 2}}, 7);
    addString({-4, 0}, {{{-2, -2}, cdouble{-2.5, -0.8}, false, 2}}, 5);
    addString({-4, 3}, {{{-2, 3}, {}, false, 1}}, 9, 2);
    double v = 0.1;
    for (int p = 1; p <= 16; ++p)
      for (int imu = 1; imu <= 2; ++imu) CUPUTSTRENGTH(imu, p, std::sin(v += 0.7));
    for (int e = 1; e <= 16; ++e)
      for (int k = 1; k <= CUGETDOF(e); ++k) CUPUTCHEB(k, e, 0.3 * std::cos(1.0 + k + e));
    for (int s = 1; s <= CUGETNSTR(); ++s) {
      CUPUTQTOT(s, 1.5 + s);
      CUPUTIQELT(s, isTrue(LFCUTIP(CUGETFIRSTELT(s))) ? CUGETFIRSTELT(s) + 1 : CUGETFIRSTELT(s));
      CUCOEFS(s);
    }
  }
};
