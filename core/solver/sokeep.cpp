// The strengths a solve command writes, kept when it starts and put back when one of its solves
// fails: the model's heads stay those of the last command that succeeded.
#include <algorithm>
#include <vector>

#include "core/arel/aquitard.h"
#include "core/arel/arel.h"
#include "core/aquifer/refpoint.h"
#include "core/curel/cubridge.h"
#include "core/curel/cudata.h"
#include "core/elements/doublets.h"
#include "core/elements/droot.h"
#include "core/elements/linesinks.h"
#include "core/elements/wells.h"
#include "core/shell/modelcounter.h"
#include "core/solver/solver.h"
#include "core/varel/mlappr.h"
#include "core/varel/mlstore.h"
#include "core/varel/mlvalues.h"

namespace core {

namespace {

// Only the slots in use are copied: a small model keeps a small snapshot.
struct Strengths {
  std::int32_t ISOLSTATE = 0;
  double RFCONST[nRfMxL + 1] = {};
  // Counts at the time of keeping, already clamped to the table sizes. The restore copies by these
  // and not by the model's present counts, so it never reads slots the snapshot did not fill.
  int nar = 0, ndb = 0, natpt = 0, natpoly = 0;
  float QW[MAXWELLS + 1] = {};
  float LSSIGMA[MAXLS + 1] = {};
  float ARSIGMA[MAXAREL + 1] = {};
  float DRRC[MAXDRCOEF + 1] = {};
  cfloat DRC[MAXDRCOEF + 1] = {};
  double DBA[MAXDB + 1][MAXDBORDER + 1] = {};
  double ATW[MAXATPT + 1] = {};
  double ATGCONST[MAXATPT + 1] = {};
  double ATCONST[MAXATPOLY + 1] = {};
  // Tells the restore whether cuKeepStorage ran for this snapshot; without it, curvilinear values
  // kept by an earlier command could be put back.
  bool curvilinear = false;
  // The variable-strength area elements' values live in the window's storage.
  std::vector<double> mlStrength, mlCont, mlConst;
};
// Written by soKeepStrengths when a solve command starts; read by soRestoreStrengths.
constinit Strengths g_kept;

// Keeps a count usable as an index bound: -1 becomes 0 and a count above the capacity becomes the
// capacity, so the loops and copies below stay inside the fixed arrays.
int clampCount(int n, int capacity) { return std::clamp(n, 0, capacity); }

}  // namespace

// There is one snapshot, so a second call overwrites the first. Call it before anything changes
// the strengths.
void soKeepStrengths() {
  Strengths& k = g_kept;
  k.ISOLSTATE = ISOLSTATE;
  std::copy(std::begin(RFDATA.RFCONST), std::end(RFDATA.RFCONST), k.RFCONST);
  std::copy(std::begin(WLDATA.QW), std::end(WLDATA.QW), k.QW);
  std::copy(std::begin(LSDATA.LSSIGMA), std::end(LSDATA.LSSIGMA), k.LSSIGMA);
  k.nar = clampCount(ARDATA.NAREL, MAXAREL);
  // Of each row of ARVAL only this column is kept; the restore leaves the other columns as they
  // are.
  for (int e = 1; e <= k.nar; ++e) k.ARSIGMA[e] = ARDATA.ARVAL[e][ARV_SIGMA];
  std::copy(std::begin(DRDATA.DRRC), std::end(DRDATA.DRRC), k.DRRC);
  std::copy(std::begin(DRDATA.DRC), std::end(DRDATA.DRC), k.DRC);
  k.ndb = clampCount(DBDATA.NDB, MAXDB);
  // Copies whole rows from row 0 on, as one contiguous run: with ndb = 2 that is 3 * (MAXDBORDER +
  // 1) values.
  std::copy_n(&DBARRAYS.DBA[0][0], (k.ndb + 1) * (MAXDBORDER + 1), &k.DBA[0][0]);
  k.natpt = clampCount(ATDATA.NATPT, MAXATPT);
  std::copy_n(ATDATA.ATW, k.natpt + 1, k.ATW);
  std::copy_n(ATDATA.ATGCONST, k.natpt + 1, k.ATGCONST);
  k.natpoly = clampCount(ATDATA.NATPOLY, MAXATPOLY);
  std::copy_n(ATDATA.ATCONST, k.natpoly + 1, k.ATCONST);
  k.curvilinear = CUGETNSTR() > 0;
  if (k.curvilinear) cuKeepStorage();
  const int ne = std::max(MLDATA.NELEM, 0), nc = std::max(MLDATA.NCONT, 0),
            nk = std::max(MLDATA.NCONST, 0);
  // Slot 0 is a filler, so that the index equals the element number and size() - 1 gives the kept
  // count.
  k.mlStrength.assign(static_cast<std::size_t>(ne) + 1, 0.0);
  for (int e = 1; e <= ne; ++e) k.mlStrength[static_cast<std::size_t>(e)] = MLGETSTRENGTH(e);
  k.mlCont.assign(static_cast<std::size_t>(nc) + 1, 0.0);
  for (int c = 1; c <= nc; ++c) k.mlCont[static_cast<std::size_t>(c)] = MLGETCONTSTR(c);
  k.mlConst.assign(static_cast<std::size_t>(nk) + 1, 0.0);
  for (int c = 1; c <= nk; ++c) k.mlConst[static_cast<std::size_t>(c)] = MLGETCONSTSTR(c);
}

// Needs an earlier soKeepStrengths: g_kept starts as zeros, which would be written over the
// reference constants and well strengths. The snapshot is not used up, so restoring twice gives
// the same values.
void soRestoreStrengths() {
  const Strengths& k = g_kept;
  ISOLSTATE = k.ISOLSTATE;
  std::copy(std::begin(k.RFCONST), std::end(k.RFCONST), RFDATA.RFCONST);
  std::copy(std::begin(k.QW), std::end(k.QW), WLDATA.QW);
  std::copy(std::begin(k.LSSIGMA), std::end(k.LSSIGMA), LSDATA.LSSIGMA);
  for (int e = 1; e <= k.nar; ++e) ARDATA.ARVAL[e][ARV_SIGMA] = k.ARSIGMA[e];
  std::copy(std::begin(k.DRRC), std::end(k.DRRC), DRDATA.DRRC);
  std::copy(std::begin(k.DRC), std::end(k.DRC), DRDATA.DRC);
  std::copy_n(&k.DBA[0][0], (k.ndb + 1) * (MAXDBORDER + 1), &DBARRAYS.DBA[0][0]);
  // Comes after the copy above, so that it runs on the restored DBA.
  if (k.ndb > 0) DBEXPAND();
  std::copy_n(k.ATW, k.natpt + 1, ATDATA.ATW);
  std::copy_n(k.ATGCONST, k.natpt + 1, ATDATA.ATGCONST);
  std::copy_n(k.ATCONST, k.natpoly + 1, ATDATA.ATCONST);
  if (k.curvilinear) cuRestoreStorage();
  // The smaller of the kept and present counts: with 5 kept and 3 present, only 1 to 3 are
  // written. A vector never filled gives -1 and the loop does not run.
  const int ne = std::min(static_cast<int>(k.mlStrength.size()) - 1, MLDATA.NELEM);
  for (int e = 1; e <= ne; ++e) LFMLSETSTRENGTH(e, k.mlStrength[static_cast<std::size_t>(e)]);
  const int nc = std::min(static_cast<int>(k.mlCont.size()) - 1, MLDATA.NCONT);
  for (int c = 1; c <= nc; ++c) LFMLSETCONTSTR(c, k.mlCont[static_cast<std::size_t>(c)]);
  const int nk = std::min(static_cast<int>(k.mlConst.size()) - 1, MLDATA.NCONST);
  for (int c = 1; c <= nk; ++c) LFMLSETCONSTSTR(c, k.mlConst[static_cast<std::size_t>(c)]);
  // Has to wait until the setters above have put the kept strengths back.
  if (ne > 0 && isTrue(MLSET.APPROX)) MLAPPRSUMDEP();
  // The strengths have changed here just as after a substitution in SOLUT, which advances the
  // counter too.
  ADVANCEMODELCOUNTER();
}

}  // namespace core
