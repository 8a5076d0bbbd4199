// Line doublets: straight segments of one layer across which the discharge potential jumps by a
// Chebyshev series of at most 6 terms (the inhomogeneity boundaries along the sides of aquifer
// property polygons). The table holds up to 3000 doublets, appended only and emptied by a reset.
//
// For doublet i with local coordinate Z = (2z - z1 - z2)/(z2 - z1) the jump is
// lambda(Z) = sum a(k) T(k-1)(Z). The potential is the line integral
// (1/(2 pi i)) int_{-1}^{1} lambda(X)/(X - Z) dX, evaluated near the element as P(Z) ln((Z-1)/(Z+1))
// + Q(Z) and far away as a series in 1/Z; DBEXPAND derives P, Q and c from a after every solve.
// The real part of the potential is higher by lambda on the left of z1 -> z2 (side 1).
//
// Where the potential is discontinuous the sums DBOMEGA and DBDISCH take the value of the side
// the aquifer takes a point's properties from (its innermost property polygon, so a side that
// several polygons share takes the one the point belongs to): a point on an element (within
// max(TOLE, the aquifer's tolerance) of its line in local units) has the value of the side that
// polygon lies on, the left side's when probes just off the line do not tell. A point at an end,
// within that tolerance of it, or within the aquifer's tolerance of a property polygon's node
// there (relative to the polygon's sides, which may be longer than the doublet), is the vertex:
// every doublet through it is taken in its limit along the bisectors of the sectors between them,
// and the head there is the mean of the sectors' heads weighted by their angles (the mean round
// a small circle); its stream function and its discharge (just outside that zone) are those of
// the sector whose innermost property polygon is the point's. Other points never take these
// paths.
#pragma once

#include <cstdint>

#include "core/numerics/cmap.h"
#include "core/shell/text.h"

namespace core {

inline constexpr int MAXDB = 3000;       // doublets
inline constexpr int MAXDBORDER = 6;     // strength coefficients per doublet
inline constexpr int MAXDBOVER = 4;      // control points per coefficient
inline constexpr int MAXDBCP = 24;       // control points per doublet
inline constexpr int MAXDBFAR = 200;     // stored far-field coefficients
inline constexpr int MAXDBLAYERS = 6;

// Side properties of a doublet (DbArrays::DBSIDE[i][...]).
enum DbSide { DBK1 = 0, DBH1, DBB1, DBK2, DBH2, DBB2, DBC1, DBJUMP, NDBSIDE };

// The table and the family parameters. Per-doublet arrays are 1-based (entry 0 unused).
struct DbData {
  cdouble DBZ1[MAXDB + 1];
  cdouble DBZ2[MAXDB + 1];
  double DBLEN[MAXDB + 1];
  std::int32_t DBORDER[MAXDB + 1];
  std::int32_t DBOVER[MAXDB + 1];
  std::int32_t DBNCP[MAXDB + 1];
  std::int32_t DBLAYER[MAXDB + 1];
  LOGICAL DBAUTO[MAXDB + 1];                // made by the program (automatic doublets)
  std::int32_t NDB;                         // doublets stored
  std::int32_t NDBLAYER[MAXDBLAYERS + 1];   // per layer, filled by DBCOUNTLAYER
  double DBTOL;                             // near-line tolerance of Z (TOLE)
  double DBFARR;                            // far-field radius R (FAR)
  std::int32_t DBTERMS;                     // term span M (TERM)
  std::int32_t DBMINTERMS;                  // minimum terms N0 (MINT)
  double DBTOL2;                            // spare tolerance, carried in the solution file
  LOGICAL LDBCHANGED;                       // changed by the core; polled by the GUI
  std::int32_t NDBCHANGED;                  // count when the flag was last set

  // The start-up contents, a constant: the static table needs no code at start-up.
  constexpr DbData()
      : DBZ1{}, DBZ2{}, DBLEN{}, DBORDER{}, DBOVER{}, DBNCP{}, DBLAYER{}, DBAUTO{}, NDB(0),
        NDBLAYER{},
        DBTOL(1e-6), DBFARR(1.5), DBTERMS(200), DBMINTERMS(5), DBTOL2(0.0), LDBCHANGED(LFALSE),
        NDBCHANGED(0) {}
};
// Written by DOUBLET, the GUI, the resets and files; read by the sums, solver, layout and check.
extern DbData DBDATA;

// Coefficients, control points and side properties; 1-based in both indices.
struct DbArrays {
  double DBA[MAXDB + 1][MAXDBORDER + 1]{};    // strength coefficients a(k)
  double DBP[MAXDB + 1][MAXDBORDER + 1]{};    // near polynomial P(l), powers of Z
  double DBQ[MAXDB + 1][MAXDBORDER]{};        // regular part Q(l), l = 1..5
  double DBC[MAXDB + 1][MAXDBFAR + 1]{};      // far-field c(l) of W^l, W = 1/Z
  cdouble DBZCP[MAXDB + 1][MAXDBCP + 1]{};    // control points (DBPREPARE)
  double DBSIDE[MAXDB + 1][NDBSIDE]{};        // k1 H1 b1 k2 H2 b2 C1 D
  LOGICAL DBREADY[MAXDB + 1]{};               // side properties and control points are current
};
// Written by the doublets' preparation, the solver, the check's TEST, files; read by sums, solver.
extern DbArrays DBARRAYS;

// GUI accessors. DBPUT refuses a 3001st doublet, a layer outside 1..6 and an order outside 1..6
// (limit message or error line, nothing stored); the control points are order x overspecification,
// at most 24.
void DBPUT(int layer, const cdouble& z1, const cdouble& z2, int order, int overspec);
void DBGET(int i, int& layer, cdouble& z1, cdouble& z2, int& order, int& overspec);
int DBGETNUMBER();
LOGICAL LFDBCHANGED();
void DBSETCHANGED(LOGICAL flag);
void DBRESETGUI();
void DBCOUNTLAYER();

// Influence kernels. DBPHICTRL takes the logarithm of a point within TOLE of an end 4 TOLE off
// the line (control points never lie there).
void DBOMEGA(int layer, const cdouble& z, cdouble& out);
void DBDISCH(int layer, const cdouble& z, cdouble& out);
double DBSTRENGTH(int i, const cdouble& z);
void DBTERMOMEGA(cdouble& out, int i, int k, const cdouble& z);
void DBTERMDISCH(cdouble& out, int i, int k, const cdouble& z);
double DBTERMSTRENGTH(int i, int k, const cdouble& z);
double DBPHICTRL(int layer, int i, const cdouble& z);
double DBPHIGIVEN(int layer, int i, const cdouble& z);
// Superblock members: the doublets take no part in the box series; DBOMEGASB and DBDISCHSB sum
// them whole.
void DBOMEGASB(cfloat& out, int box, int layer, const std::complex<double>& z);
void DBDISCHSB(cfloat& out, int box, int layer, const std::complex<double>& z);
void DBBOXPREP();
void DBBOXES();

// Solver and model services.
void DBPREPARE();
// DBPREPARE for one doublet (side properties, Chebyshev tables, control points).
void dbPrepareOne(int i);
void DBEXPAND();
void DBZERO();
void DBZEROONE(int i);
// The doublet tables and the polygons' constants as they are, kept before a solve makes the
// automatic doublets again; put back when that solve fails.
void dbKeepTables();
void dbRestoreTables();
// A doublet of the layer has end points p and q, in either order, each coordinate printed alike
// (LFSAMEPAIRR8): one outline in several layers has doublets in each.
LOGICAL LFDBEXISTS(const cdouble& p, const cdouble& q, int layer);
// Appends a doublet of the automatic generation, marked as the program's; silent when it exists
// already, the limit message at 3001. An order outside 1..6 is brought into it and the control
// points into order..24.
void DBADDAUTO(const cdouble& z1, const cdouble& z2, int layer, int order, int overspec,
               int ncontrol);
// While one lives (a generation of many doublets), DBADDAUTO sends the limit message once.
class DbLimitOnce {
 public:
  DbLimitOnce();
  ~DbLimitOnce();
  DbLimitOnce(const DbLimitOnce&) = delete;
  DbLimitOnce& operator=(const DbLimitOnce&) = delete;
};
// Removes the doublets the program made (DBADDAUTO); the others keep their order, values and
// strengths. The number removed.
int dbRemoveAuto();
// The number of doublets the program made.
int dbAutoCount();
void DBLAYOUT(int layer);
void DBWRITEBNA(int layer, int unit);
void DBRESET();

// Storage shared with the DOUBLET module: appends doublet with its coefficients zeroed; the new
// index, or 0 after the limit message.
int dbStore(int layer, const cdouble& z1, const cdouble& z2, int order, int overspec,
            int ncontrol);
// Slots 1..n may have been written (a solution-file read): the next reset clears them. The
// resets clear only what was written since the last one.
void dbSlotsUsed(int n);
// "+++max.number of elements,  3000 exceeded+++" on the error channel.
void dbLimitMessage();
// Number of far-field terms at |Z|^2 = r2 (> R^2), not limited.
int dbFarTerms(double r2);

}  // namespace core
