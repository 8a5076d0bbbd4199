// Random models as command text and the runs of the core that answer them.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace diff {

struct Pt {
  double x = 0, y = 0;
};

struct Rng {
  std::mt19937_64 g;
  explicit Rng(std::uint64_t seed) : g(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double uni(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(g); }
  bool coin() { return pick(2) == 1; }
};

// A rigid move of the model as it is written: mirror in the x axis, then QUARTER turns of 90
// degrees counter-clockwise, then SHIFT; REVERSE types strings and polygons the other way round
// (and elements of a block in the other order). Set for this thread while a model is generated;
// pt() writes each point moved, angle() each direction. GRID > 0 puts each point on a lattice of
// that spacing before the shift (a model that single precision holds exactly where it is moved).
struct Xf {
  bool mirror = false;
  int quarter = 0;
  Pt shift;
  bool reverse = false;
  bool reorder = false;  // the elements of a block in the other order
  double grid = 0;
  Pt apply(const Pt& p) const;
  double angle(double degrees) const;
};
extern thread_local Xf gXf;
std::string angle(double degrees);  // a direction in degrees, moved by gXf

// A number as the core reads it, exact to the last digit that matters (millimetres and below).
std::string num(double v);

// CHECK's value after each echo of the commands asked, in order: the fourth number of the first
// line of four or more numbers that follows (HEAD: layer, x, y, head; OMEG: layer, x, y, potential,
// stream function). NaN where none follows.
std::vector<double> valuesAfterEchoes(const std::vector<std::string>& out,
                                      const std::vector<std::string>& asked);
std::string pt(const Pt& p);

// A model: command blocks in the order the core needs them (polygons first, then the aquifer,
// its reference point and the elements), the places where faults live, and what the checks
// need to know of the aquifer.
// Whether two segments cross or touch.
bool segsCross(const std::pair<Pt, Pt>& s, const std::pair<Pt, Pt>& t);
// p inside the ring c (even-odd).
bool insideRing(const std::vector<Pt>& c, const Pt& p);

struct Model {
  std::vector<std::string> polygons;  // POLY ... RETU, or empty
  std::vector<std::string> aquifer;   // lines inside AQUI ... RETU (before its RETU)
  std::vector<std::string> body;      // REFE, GIVE, the elements, TIME, WIND
  std::vector<std::string> late;      // blocks that must follow every other (closeBody moves them)
  std::vector<Pt> features;           // vertices, ends, joints, middles
  std::vector<Pt> avoid;              // centres of wells: no limit is taken there
  std::vector<std::pair<Pt, Pt>> segs;  // sides, line elements and chords of arcs
  // Head wells: each imposes its head at one control point, its rim east of the centre.
  struct HeadWell {
    Pt centre;
    double radius = 0, head = 0;
    int layer = 1;
  };
  std::vector<HeadWell> headWells;
  // Outlines of closed impermeable strings, as the elements run. No water enters one: the head
  // inside is a constant that only the discretisation sets, so two forms that discretise it
  // differently (moved, turned, typed the other way) disagree there by its error.
  std::vector<std::vector<Pt>> sealed;
  bool sealedAt(const Pt& p) const;  // P lies inside one of them
  // What makes a model contradictory or touches a known fault (see contradiction()): lines of
  // a given head in layer 1 with their heads, places of a given strength in layer 1 (points,
  // lines and outlines), closed strings' chords (WALL: a leaky or impermeable ring) and walls
  // (leaky or impermeable double roots and open strings).
  struct HeadLine {
    std::vector<std::pair<Pt, Pt>> segs;
    double head = 0;
  };
  std::vector<HeadLine> headLines;
  std::vector<std::vector<Pt>> given;
  struct Ring {
    std::vector<std::pair<Pt, Pt>> segs;
    bool wall = false;
  };
  std::vector<Ring> closed;
  std::vector<std::vector<std::pair<Pt, Pt>>> walls;
  bool drain = false;  // an open drain string (typed the other way, see transformed)
  bool leftDischarge = false;  // an open string of a given left discharge (likewise)
  // Where canals of one head share a control point (they cross at their middles), with that
  // head: the point is moved along each canal towards its second end (see transformed).
  std::vector<std::pair<Pt, double>> sharedPoints;
  // Why no steady state or no one solution exists: head lines of different heads that cross,
  // or water given inside a closed impermeable string; "" when there is none.
  std::string contradiction() const;
  bool wallCrossesClosed() const;  // a wall (or a walled ring) crosses a closed string
  // Distance from P to the nearest element (side, line, chord, well or feature).
  double clearance(const Pt& p) const;
  double perm = 10, thick = 10, base = -20, poro = 0.25;
  // The first layer as baseModel drew it is unconfined. addLayers may confine it; a family
  // decides on this, never on THICK, so that its draws do not depend on whether the layers
  // were built before it (the order relation builds the families the other way round).
  bool drawnUnconfined = false;
  int layers = 1;      // aquifer layers (the others lie under the first, each under an aquitard)
  std::vector<std::pair<double, double>> lowerLayers;  // base and thickness of layers 2..layers
  int checkLayer = 1;  // the layer CHECK is asked in (closeBody makes it the current one)
  bool rain = false;   // a model holds one rain area
  bool varel = false;  // it holds VAREL polygons (their nodes' discharge is a known fault)
  // No AUTO, ORDE or OVER line: the doublets at the program's start values (AUTO ON, ORDE 6,
  // OVER 4), as a user who never typed them has them.
  bool startValues = false;
  std::vector<std::string> text() const;  // the model's full command text, before SOLV
};

// The base of every model: an aquifer, a far reference point and (sometimes) uniform flow.
// Elements are placed in [-800, 800]^2, the window is [-1000, 1000]^2. One model in four types
// no AUTO, ORDE or OVER line (Model::startValues); the others state AUTO OFF, ORDE 2, OVER 0.
Model baseModel(Rng& r);
// The doublet settings stated (AUTO OFF, ORDE 2, OVER 0) in a model at the start values, for a
// relation that sets them itself.
void stateDoublets(Model& m);
void closeBody(Model& m);  // appends the window line

// Points where faults live: each feature, 1 mm around it, on and 1 m off the window's edges,
// and random points; at most LIMIT of them.
std::vector<Pt> probePoints(Rng& r, const Model& m, std::size_t limit, bool around = true);

// One run of the core in DIR on LINES (standard input); its standard output.
struct Run {
  std::vector<std::string> out;
  bool ended = false;     // the core ended normally
  int signal = 0;         // the signal that ended it, if one did
  int status = 0;         // its exit status otherwise
  std::vector<std::string> messages() const;  // its "+++" lines
  // What went wrong with the run, or "" when it was sound: a crash, a hang, an exit status, an
  // aborted or unconverged solve, a solution that is not finite, or a NaN printed anywhere.
  std::string health() const;
};
Run runCore(const std::string& exe, const std::filesystem::path& dir,
            const std::vector<std::string>& lines);

// Script that solves the model and asks CHECK for the head (and the discharge when DISC) at
// each point.
std::vector<std::string> headScript(const std::vector<std::string>& model,
                                    const std::vector<Pt>& pts, bool disc = false);
// The heads (and the discharges' components) the script asked for; NaN where CHECK gave none.
struct Values {
  std::vector<double> h, qx, qy;
};
Values readValues(const Run& run, const std::vector<Pt>& pts, bool disc = false);

// Discharge from heads: at each point the heads at +-D and +-2D along x and y (D the point's
// step), and the conductivity, thickness and base there. The discharge is -k H dh/dn with H the
// saturated thickness; ERR bounds each component's error from the printed heads' rounding and
// the differences' truncation (the change from D to 2D).
// DISC asks CHECK for the discharge at each point too.
std::vector<std::string> gradScript(const std::vector<std::string>& model,
                                    const std::vector<Pt>& pts, const std::vector<double>& step,
                                    bool disc = false);
struct Gradient {
  std::vector<double> h, qx, qy, err;  // NaN where a head is missing
  // The head at the base there: a dry aquifer holds no water to move, and its discharge and the
  // heads' gradient are not compared.
  std::vector<bool> dry;
};
Gradient readGradient(const Run& run, const std::vector<Pt>& pts, const std::vector<double>& step);

// A pathline's end: point and time, from the tracer's last "ENDPOINT OF PATHLINE". A pathline
// that reached a dry zone ends at its edge, and one started where the aquifer is dry is not
// created: both are dry (the latter not found), and there is nothing to compare.
struct TraceEnd {
  double x = 0, y = 0, z = 0, length = 0, time = 0;
  double sz = NAN;  // the start's elevation as the tracer took it (a start above the water table is put on it)
  bool found = false, dry = false;
};
std::vector<TraceEnd> readTraceEnds(const Run& run);

}  // namespace diff
