/*
 * Takes measured heads from the command lines, fits a surface to those of each polygon and
 * evaluates it. AQMHEADINPUT opens a polygon and files its points through storePoint; AQSOLVEMHEAD
 * regroups the heads by polygon and solves one linear system for each; AQMHEADPOT sums the
 * resulting constants and coefficients. All of them work on AQMHEADDATA. The fit has to follow the
 * input, as a new head has coefficient zero until then.
 */
#include "core/aquifer/aqmhead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/aquifer/aqdata.h"
#include "core/aquifer/aqpoly.h"
#include "core/aquifer/bntests.h"
#include "core/aquifer/keywords.h"
#include "core/aquifer/module_state.h"
#include "core/aquifer/tablestart.h"
#include "core/numerics/matsolve.h"
#include "core/shell/bridge.h"
#include "core/shell/chars.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"

namespace core {

using namespace detail::aqmhead;

constinit AqMheadData AQMHEADDATA{kZeroStorage};

namespace detail::aqmhead {
// Every field starts at zero but the blank labels.
void startValues(AqMheadData& m) {
  // Works only while all-zero bytes are a valid start for every field. The labels are blanked
  // afterwards because the fill would overwrite them.
  std::memset(static_cast<void*>(&m), 0, sizeof m);
  for (auto& label : m.MHLABEL) label.blank();
}
}  // namespace detail::aqmhead

namespace {

double basis(const cdouble& z, const cdouble& centre) {
  // std::norm is the squared distance. The fit and AQMHEADPOT must share this function, or the
  // surface would no longer pass through the heads.
  return std::sqrt(std::norm(z - centre) + AQMHEADDATA.MHSHAPE);
}

// Keyed polygon p contains z; polygon 0 stands for the infinite aquifer.
bool contains(int p, const cdouble& z) {
  return p == 0 || isTrue(LFBNINPOLY(z, p, AQDATA.AQTOL));
}

void banner(int layer) {
  writeLines(2, {"\\\\\\  Module=AQUIFER; Layer=" + fmtI(layer, 4) +
                     "    Level=1    Routine=measured head     ///",
                 "(X,Y,HEAD)[DELTA][[LABEL]]<COMMAND>"});
}

// A point of this visit (heads first .. NMH) already stands at z.
bool takenInVisit(int first, const cdouble& z) {
  // Only this visit's points are compared, and exactly: an equal position in an earlier visit
  // belongs to another polygon and so to another system.
  const AqMheadData& m = AQMHEADDATA;
  for (int i = first; i <= m.NMH; ++i)
    if (m.MHPOS[i] == z) return true;
  return false;
}

// One point line of the level; true when the point was stored.
bool storePoint(int layer, int bnPoly, double delta, int first) {
  AqMheadData& m = AQMHEADDATA;
  if (m.NMH >= MAXMH) {
    writeLines(3, {"+++NUMBER OF DATA POINTS EXCEEDS MAX. (" + fmtI(MAXMH, 4) +
                   "); LAST ENTRY VOID +++"});
    return false;
  }
  int n = 1;
  double xy[2];
  NEXTDBLE2(xy, n);
  const double head = NEXTDBLE(n);
  if (paramFlagsSet()) {
    writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++"});
    PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
    return false;
  }
  const cdouble z{xy[0], xy[1]};
  if (takenInVisit(first, z)) {  // two equal rows: the fit would be singular
    writeLines(3, {"+++MEASURED HEAD AT THE POSITION OF AN EARLIER ONE; LAST ENTRY VOID +++"});
    return false;
  }
  LOGICAL found = LFALSE;
  LabelText label;
  PackedLabel packed{};
  if (tokenPresent(4)) GETLABEL(found, label, packed);
  // Nothing is stored before this line, so a refused entry leaves the tables untouched. A head
  // joins one layer list only, so the limit on NMH also bounds k.
  const int i = ++m.NMH;
  m.MHDELTA[i] = delta;
  const int k = ++m.MHLAYERCOUNT[layer];
  m.MHLIST[layer][k] = i;
  m.MHPOLY[i] = m.NMHPOLY;
  m.MHPOS[i] = z;
  m.MHHEAD[i] = head;
  m.MHCOEF[i] = 0.0;
  m.MHLABEL[i] = isTrue(found) ? label : LabelText{};
  m.MHPOLYBN[m.NMHPOLY] = bnPoly;
  m.MHPOLYLAYER[m.NMHPOLY] = layer;
  m.MHPOLYCONST[m.NMHPOLY] = 0.0;
  return true;
}

// Equations that a vector of MATSOLVE of this size serves (it holds n + 1 values).
int rowsHeld(std::size_t size) {
  // The cap lets the result reach MAXMH + 1, the equations of a polygon holding every head, and
  // keeps the cast within int. A size of 101 serves 100 equations; an empty vector gives -1, which
  // admits no polygon.
  return static_cast<int>(std::min<std::size_t>(size, MAXMH + 2)) - 1;
}

// Rows of the system of polygon k and its solution; false when the elimination failed.
bool fitPolygon(int k, std::span<double> work, std::span<double> row, std::span<double> rowBuf,
                std::span<int> colAtPos, std::span<int> posOfCol) {
  AqMheadData& m = AQMHEADDATA;
  const int npt = m.MHPOLYNPT[k];
  const int n = npt + 1;
  const std::int32_t* pts = m.MHPOLYLIST[k];
  int status = MATSOLVE_OK;
  for (int i = 1; i <= npt; ++i) {
    const cdouble& zi = m.MHPOS[pts[i]];
    // One equation per head: the basis values of all points, a 1 for the constant, then the
    // measured head as right-hand side. Three heads make 4 equations, with 5 values in each row.
    for (int j = 1; j <= npt; ++j) row[j - 1] = basis(zi, m.MHPOS[pts[j]]);
    row[npt] = 1.0;
    row[n] = m.MHHEAD[pts[i]];
    status = MATSOLVE(work, n, row, i, colAtPos, rowBuf, posOfCol);
    PROGRESSDOT(10);
  }
  // The closing equation makes the coefficients sum to zero, which fixes the extra unknown and
  // stops the surface from growing in proportion to distance far away. A single head h thus gets
  // coefficient 0 and constant h, a level surface.
  for (int j = 0; j < npt; ++j) row[j] = 1.0;
  row[npt] = 0.0;
  row[n] = 0.0;
  status = MATSOLVE(work, n, row, n, colAtPos, rowBuf, posOfCol);
  // An ill-conditioned system is still accepted. After the last row, row holds the solution: the
  // coefficients in point order, then the constant.
  if (status != MATSOLVE_OK && status != MATSOLVE_ILLCONDITIONED) return false;
  for (int j = 1; j <= npt; ++j) m.MHCOEF[pts[j]] = row[j - 1];
  m.MHPOLYCONST[k] = row[npt];
  return true;
}

}  // namespace

AqMheadData::AqMheadData() { startValues(*this); }

int AQMHEADINPUT(int layer, int bnPoly, double& delta) {
  AqMheadData& m = AQMHEADDATA;
  if (isTrue(LFAQNOPOLY())) {
    writeLines(3, {"+++PLEASE ENTER A POLYGON FIRST, THEN RE-ISSUE THIS COMMAND+++"});
    return -1;
  }
  if (layer < 1 || layer > MAXMHLAYERS) {
    writeLines(3, {"+++ ILLEGAL OR MISSING PARAMETERS IN AQUIFER +++"});
    return -1;
  }
  if (m.NMHPOLY >= MAXMHPOLY) {
    writeLines(3, {"+++NUMBER OF MEASURED HEAD POLYGONS EXCEEDS MAX. (" + fmtI(MAXMHPOLY, 3) +
                   "); COMMAND IGNORED +++"});
    return -1;
  }
  // The number is taken before any point is read, because storePoint files points under the
  // current NMHPOLY.
  const int k = ++m.NMHPOLY;
  m.MHPOLYBN[k] = bnPoly;
  m.MHPOLYLAYER[k] = layer;
  m.MHPOLYCONST[k] = 0.0;
  m.MHPOLYNPT[k] = 0;
  const int first = m.NMH + 1;
  int count = 0;
  for (;;) {
    banner(layer);
    IOLINES(1, 0);
    TOKENIZE();
    char c = ' ';
    TOKENCHAR(c, 1);
    if (illegal()) return 0;
    if (isTrue(LFLETTER(c))) {
      int position = 0;
      KWMATCH(keywords::aqinput::kTable, 1, position);  // the AQUIFER menu's words
      const bool flagged = paramFlagsSet();
      if (!flagged && position == keywords::aqinput::DELT) {
        // Read into a copy, so an illegal number leaves the current delta as it was. A new value
        // applies to the points entered after it, not to those already stored.
        double value = delta;
        GETDBLE(value, 2);
        if (paramFlagsSet())
          writeLines(3, {"+++ILLEGAL OR MISSING PARAMETERS IN AQUIFER+++"});
        else
          delta = value;
        PARSERSTATE.LMISSING = PARSERSTATE.LILLEGAL = LFALSE;
        continue;
      }
      // Refused lines are not counted, so a visit with nothing but refused points also gives its
      // polygon number back here.
      if (count == 0) {
        writeLines(3, {"+++NO POINTS WERE ENTERED, PROCESSING ABORTED+++"});
        --m.NMHPOLY;
      }
      return flagged || isTrue(PARSERSTATE.LENDLINE) ? 0 : position;
    }
    if (isTrue(PARSERSTATE.LENDLINE) || !tokenPresent(1)) {  // empty or comment line
      PARSERSTATE.LMISSING = LFALSE;
      continue;
    }
    if (storePoint(layer, bnPoly, delta, first)) ++count;
  }
}

void AQSOLVEMHEAD(std::span<double> work, int maxEquations, std::span<double> row,
                  std::span<double> rowBuf, std::span<int> colAtPos, std::span<int> posOfCol,
                  int& overflow) {
  AqMheadData& m = AQMHEADDATA;
  const int npoly = std::clamp<int>(m.NMHPOLY, 0, MAXMHPOLY);
  // The lists are rebuilt from MHPOLY on every call; without the reset a second fit would append
  // each head again. Heads 1, 2, 3 in polygons 1, 2, 1 give the lists {1, 3} and {2}.
  std::fill(std::begin(m.MHPOLYNPT), std::end(m.MHPOLYNPT), 0);
  for (int i = 1; i <= m.NMH; ++i) {
    const int k = m.MHPOLY[i];
    if (k < 1 || k > npoly) continue;
    m.MHPOLYLIST[k][++m.MHPOLYNPT[k]] = i;
  }
  SHOWGUIBUSY();
  overflow = 0;
  // The smallest storage decides: with maxEquations 500 and a vector of 301 values the limit is
  // 300 equations, hence 299 points in a polygon.
  const int limit = std::min({maxEquations, rowsHeld(row.size()), rowsHeld(rowBuf.size()),
                              rowsHeld(colAtPos.size()), rowsHeld(posOfCol.size())});
  const int nlayers = std::min(AQGETNLAYERS(), MAXMHLAYERS);
  for (int layer = 1; layer <= nlayers; ++layer) {
    if (m.MHLAYERCOUNT[layer] <= 0 || npoly <= 0) continue;
    for (int k = 1; k <= npoly; ++k) {
      if (m.MHPOLYLAYER[k] != layer) continue;
      const int npt = m.MHPOLYNPT[k];
      if (npt == 0) continue;
      const int n = npt + 1;
      if (limit < n) {
        writeLines(3, {"+++maximum number of measured-head eqs, " + fmtI(limit, 6) +
                       " exceeded+++"});
        overflow = 1;
        break;
      }
      writeLines(4, {"solving for measured head data points; " + fmtI(n, 6) + " equations"});
      fitPolygon(k, work, row, rowBuf, colAtPos, posOfCol);
      LOGICAL cancelled = LFALSE;
      PROGRESSINIT(cancelled);
    }
  }
  ENDGUIBUSY();
}

double AQMHEADPOT(int layer, const cdouble& z) {
  const AqMheadData& m = AQMHEADDATA;
  if (m.NMH == 0 || layer < 1 || layer > MAXMHLAYERS) return 0.0;
  double sum = 0.0;
  int previous = 0;
  for (int j = 1; j <= m.MHLAYERCOUNT[layer]; ++j) {
    const int i = m.MHLIST[layer][j];
    const int k = m.MHPOLY[i];
    if (k < 1 || k > MAXMHPOLY || !contains(m.MHPOLYBN[k], z)) continue;
    // Adds a polygon's constant once, at its first head. This relies on the heads of a polygon
    // standing together in the layer list, as one visit appends them: polygons 1, 1, 2 add two
    // constants. Where polygons overlap, their surfaces add up.
    if (k != previous) {
      sum += m.MHPOLYCONST[k];
      previous = k;
    }
    sum += m.MHCOEF[i] * basis(z, m.MHPOS[i]);
  }
  return sum;
}

}  // namespace core
