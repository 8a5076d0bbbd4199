// The commands of the cursor menu: reports at a point, pathlines and fans, the discharge across
// a polyline, and the settings of the trace run.
#include <algorithm>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/arel/atinterp.h"
#include "core/elements/ndisch.h"
#include "core/elements/superposition.h"
#include "core/numerics/precision.h"
#include "core/output/pens.h"
#include "core/output/plotopen.h"
#include "core/output/sectdata.h"
#include "core/shell/bridge.h"
#include "core/shell/files.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/linebuf.h"
#include "core/shell/lines.h"
#include "core/shell/modelstate.h"
#include "core/shell/paramflags.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/trace/keywords.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "core/trace/trinput.h"
#include "core/trace/trpath.h"
#include "core/trace/trwindows.h"

namespace core {

namespace {

bool sectionView() { return isTrue(SECTDATA.LTRACESECT); }
int layer() { return TRRUN.LAYER; }

// The layer's base and saturated surface at a typed point, as the tracer's start test reads them.
float baseAt(const cdouble& z) {
  // Coordinates that single precision holds go through the single-precision routine and the others
  // through the double one, so that the value agrees with the tracer's own test at the same point.
  return heldInSingle(z) ? AQBASER4(layer(), narrow(z)) : static_cast<float>(AQBASE(layer(), z));
}
float surfaceAt(const cdouble& z) {
  return heldInSingle(z) ? SPSURF(layer(), narrow(z)) : static_cast<float>(SPSURFD(layer(), z));
}

std::string g14(double v) { return fmtG(v, 14, 6); }
std::string place14(double v) { return fmtGPlace(v, 14, 6); }
std::string e13(double v) { return fmtE(v, 13, 5); }
std::string g13(double v) { return fmtG(v, 13, 5); }
std::string gplace13(double v) { return fmtGPlace(v, 13, 5); }
std::string place13(double v) { return fmtEPlace(v, 13, 5); }

void output(std::initializer_list<std::string_view> lines) { writeLines(4, lines); }

// The boundary of leakage reports: the top of the layer, or its bottom.
int leakBoundary() { return isTrue(LFUPPERBND()) ? layer() : layer() + 1; }
std::string_view side() { return isTrue(LFUPPERBND()) ? "(TOP)   " : "(BOTTOM)"; }

// Label, layer, two blanks, x, y and the value.
void report(std::string_view label, const cdouble& p, double value) {
  output({std::string(label) + fmtI(layer(), 4) + "  " + place13(p.real()) + place13(p.imag()) +
          e13(value)});
}

// An elevation read from token n and kept between the aquifer base and the saturated surface;
// false when it cannot be read.
bool clampedElevation(int n, const cdouble& p, float& z) {
  float value = 0.0f;
  GETREAL(value, n);
  if (anyParamFlag()) return false;
  const float base = baseAt(p);
  // The upper limit is raised to the base where the surface lies below it, since std::clamp needs
  // ordered limits. With base 10 and surface 25, a typed 40 becomes 25; with surface 8 any value
  // becomes 10.
  z = std::clamp(value, base, std::max(base, surfaceAt(p)));
  // Tells a later fan without an elevation of its own that a typed one exists and may be used
  // again.
  TRCURSOR.LELEV = LTRUE;
  return true;
}

// TRAC and WGEN change the model shown and draw with the trace pen.
void startPathCommand() {
  SETGUIMODELCHANGED();
  PLSETPEN(2);
  PLSETLTYPE(2);
}

void trace(const cdouble& typed, const TrWork& w) {
  TrRun& r = TRRUN;
  TrCursor& c = TRCURSOR;
  const int n = c.IPARAM;
  startPathCommand();
  // Each trace starts at the set start time; TPATH then stays fixed while c.T advances, and their
  // difference is the elapsed time reported below.
  r.TPATH = r.TSTART;
  SETTIMER4(r.TPATH);
  // The start as typed: held to the spacing it moved off the curvilinear strings, which lie as
  // typed (a quarter metre at an easting of 4.5e6).
  double x = typed.real(), y = typed.imag();
  float z = 0.0f, s = 0.0f;
  const bool section = sectionView();
  if (section) {
    float xs = 0.0f, ys = 0.0f;
    // In the section view the typed point lies in the section's plane; trSectStart turns it into a
    // plan position, an elevation and a distance s. Nothing is traced when it returns false.
    if (!trSectStart(w, narrow(typed), xs, ys, z, s)) return;
    x = xs, y = ys;
  } else if (!tokenPresent(n)) {
    // The water table from the head the tracer's own start test takes, so that a start on it
    // is in the saturated aquifer wherever the model lies.
    const float surface = surfaceAt(typed);
    // If the surface is not above the base, the start falls back to the elevation AQSATTOPR4
    // gives.
    z = surface > baseAt(typed) ? surface : AQSATTOPR4(layer(), narrow(typed));
  } else if (!clampedElevation(n, typed, z)) {
    return;
  }
  c.ZSTART = z;
  // TRPATHLINE is handed these fields and the endpoint is read back from them, so the start is set
  // here and printed before the call.
  c.XS = x, c.YS = y, c.ZS = z, c.S = s;
  c.T = r.TPATH;
  c.S3D = 0.0f;
  c.C = TRDATA.CONC0;
  output({isTrue(LFTRFORWARD()) ? "STARTING POINT OF PATHLINE:"
                                : "STARTING POINT OF PATHLINE (TRACING BACKWARD IN TIME):",
          " X,Y,Z               :" + place14(x) + place14(y) + g14(z),
          " S0,S0(3D),TIME,CONC.:" + g14(s) + g14(c.S3D) + g14(c.T) + g14(c.C)});
  // Read once and kept, so that the closing call matches the opening one even if the mode changes
  // during the trace.
  const bool sectionLines = isTrue(LFGUISECTIONMODE());
  if (sectionLines)
    BEGINGUISECTIONLINES(2);
  else
    BEGINGUITRACELINES(2);
  TRPATHLINE(c.XS, c.YS, c.ZS, c.S, c.S3D, c.T, c.C);
  if (sectionLines)
    ENDGUISECTIONLINES();
  else
    ENDGUITRACELINES();
  // A path length of 0 means the line never left its start, and then no endpoint is printed.
  // Length is counted from the start: s of 120 and an end value of 450 give 330.
  if (c.S3D != 0.0f)
    output({"ENDPOINT OF PATHLINE (TIME=TIME ELAPSED, LENGTH=LENGTH ALONG PATH):",
            " X,Y,Z               :" + place14(c.XS) + place14(c.YS) + g14(c.ZS),
            " LENGTH,S3D,TIME,CONC:" + g14(c.S - s) + g14(c.S3D) + g14(c.T - r.TPATH) + g14(c.C)});
  if (section) TRRESTSWIN();
  // Written for each trace that reached this point, also for one without an endpoint report; the
  // early returns above write nothing.
  TRWRITEPATH(TRPATHEND);
}

// Pathlines one fan around a well may start: each is a whole trace.
constexpr int kMaxFanLines = 999;

void fan(const cfloat& point) {
  TrRun& r = TRRUN;
  TrCursor& c = TRCURSOR;
  const int n = c.IPARAM;
  startPathCommand();
  if (sectionView()) {
    output({"+++PATHLINE NOT GENERATED FROM WELL: WINDOW IS IN SECTION VIEW+++"});
    return;
  }
  const float tolerance = GETGUITOLERANCE();
  // A GUI tolerance of 0 or less is replaced by the pick distance. The value stays in TRRUN.TOL
  // after the command, where TOL shows it.
  r.TOL = tolerance > 0.0f ? tolerance : GETGUIPICKDIST();
  if (!tokenPresent(n)) {
    output({"+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS NOT SPECIFIED+++"});
    return;
  }
  std::int32_t lines = c.NLINES;
  GETINT(lines, n);
  if (anyParamFlag()) return;
  // The count is checked before it is stored, so a refused number leaves the previous NLINES in
  // place.
  if (lines < 1) {
    PARSERSTATE.LMISSING = LTRUE;
    return;
  }
  if (lines > kMaxFanLines) {
    writeLines(3, {"+++PATHLINES AROUND A WELL MAY NOT EXCEED " + std::to_string(kMaxFanLines) +
                   "+++"});
    return;
  }
  c.NLINES = lines;
  const float base = AQBASER4(layer(), point);
  const float top = std::max(base, SPSURF(layer(), point));
  // The start elevation comes from the token after the line count, else from the last typed
  // elevation held within this point's base and surface, else from the base.
  float z = base;
  if (tokenPresent(n + 1)) {
    if (!clampedElevation(n + 1, wide(point), z)) return;
  } else if (isTrue(c.LELEV)) {
    z = std::clamp(c.ZSTART, base, top);
  }
  c.ZSTART = z;
  int well = 0;
  // The elevation has to be settled first, because the search compares the layer found at x, y and
  // z with the layer of each well.
  if (!isTrue(TRFINDPOINT(point.real(), point.imag(), z, well, r.TOL))) {
    output({"+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT AT ANY WELL+++"});
    return;
  }
  c.IWELL = well;
  if (isTrue(LFTRFORWARD())) {
    writeLines(3, {"+++YOU MUST SET BACKWARD TRACING TO ON PRIOR TO ISSUING THIS' COMMAND+++"});
    return;
  }
  const TrBuffers& b = TRBUFFERS;
  BEGINGUITRACELINES(2);
  // The fan starts from the well's stored centre and radius, not from the picked point, which only
  // has to lie within the tolerance.
  TRPATHFAN(b.PTX[well], b.PTY[well], z, r.TSTART, b.PTRAD[well], c.NLINES);
  ENDGUITRACELINES();
}

// Accuracy and maximum number of points from the two parameters, when given; false when one
// cannot be read (nothing changes then).
bool dischargeParameters() {
  TrCursor& c = TRCURSOR;
  const int n = c.IPARAM;
  float accuracy = c.ACCURACY;
  std::int32_t points = c.MAXPOINTS;
  // Read into copies, so an unreadable second parameter does not leave a new accuracy beside the
  // old point limit.
  if (tokenPresent(n)) GETREAL(accuracy, n);
  if (tokenPresent(n + 1)) GETINT(points, n + 1);
  if (anyParamFlag()) return false;
  c.ACCURACY = accuracy;
  c.MAXPOINTS = points;
  return true;
}

void segment() {
  TrCursor& c = TRCURSOR;
  if (!dischargeParameters()) return;
  float reached = 0.0f;
  const cfloat z1(c.P1[0], c.P1[1]), z2(c.P2[0], c.P2[1]);
  const float q = SPNDISCH(layer(), z1, z2, 1.0e-5f, c.ACCURACY, reached, c.MAXPOINTS);
  // Signed sum over the polyline: segments of 12 and -4.5 give 7.5.
  c.CUMQ += q;
  BEGINGUITRACELINES(3);
  TRSEGMENT(4, c.P1, c.P2);
  ENDGUITRACELINES();
  output({"DISCHARGE COMPUTED BETWEEN (X1,Y1)= " + gplace13(c.P1[0]) + gplace13(c.P1[1]),
          "AND                        (X2,Y2)= " + gplace13(c.P2[0]) + gplace13(c.P2[1]),
          "DISCHARGE= " + g13(q) + " ACCURACY= " + g13(reached),
          "CUMULATIVE DISCHARGE = " + g13(c.CUMQ)});
  // The end of this segment becomes the start of the next, so each further point needs only its
  // own coordinates.
  c.P1[0] = c.P2[0];
  c.P1[1] = c.P2[1];
}

void ndischarge(const cfloat& point, bool close) {
  TrCursor& c = TRCURSOR;
  // The first NDIS only sets the starting point and clears the sum; there is no discharge before a
  // second point. Later ones add a segment each.
  if (!close && !isTrue(c.LDISLINE)) {
    if (!dischargeParameters()) return;
    c.LDISLINE = LTRUE;
    c.P1[0] = c.P2[0] = point.real();
    c.P1[1] = c.P2[1] = point.imag();
    c.CUMQ = 0.0f;
    output({"INITIAL POINT (X1,Y1): " + place14(point.real()) + place14(point.imag()) +
            " SET FOR NDISCHARGE"});
    return;
  }
  c.P2[0] = point.real();
  c.P2[1] = point.imag();
  if (close) {
    c.LDISLINE = LFALSE;
  } else {
    PLSETPEN(2);
    PLSETLTYPE(2);
  }
  segment();
  // Cleared only after segment() has printed the total, so the closing report still shows the full
  // sum.
  if (close) c.CUMQ = 0.0f;
}

void surface(const cdouble& p) {
  const bool single = heldInSingle(p);
  const float top = single ? AQTOPR4(layer(), narrow(p)) : static_cast<float>(AQTOP(layer(), p));
  const float head = single ? SPHEAD(layer(), narrow(p)) : static_cast<float>(SPHEADD(layer(), p));
  const std::string at = place14(p.real()) + place14(p.imag());
  // The reported surface is the lower of layer top and head: top 20 with head 23 is confined at
  // 20, with head 17 phreatic at 17.
  if (top <= head)
    output({"CONFINED:   X,Y, TOP ELEVATION   " + at + g14(top)});
  else
    output({"UNCONFINED: X,Y, PHREATIC SURFACE" + at + g14(head)});
}

void leakage(const cdouble& p, bool withError) {
  const cdouble& z = p;
  const double q = SPLEAKD(layer(), leakBoundary(), z, 0.0);
  if (!withError) {
    output({"LAYER,X,Y,LEAKAGE    :" + fmtI(layer(), 4) + std::string(side()) + "  " +
            place13(p.real()) + place13(p.imag()) + e13(q)});
    return;
  }
  // The error is taken at the same boundary as the leakage itself, so the two printed values
  // belong together.
  const double error = SPLEAKERR(layer(), leakBoundary(), z, 0.0);
  output({"  LAYER           X           Y           LEAK     TRUE-EXP LEAK:",
          fmtI(layer(), 2) + std::string(side()) + " " + place13(p.real()) + place13(p.imag()) +
              e13(q) + e13(error)});
}

void markers() {
  TrCursor& c = TRCURSOR;
  int position = 0;
  const LOGICAL on = LFONOFF(position, c.IPARAM);
  if (anyParamFlag()) return;
  c.LMARKER = on;
  if (!isTrue(on)) {
    output({"TRACE MARKERS TURNED OFF"});
    return;
  }
  // Uses the current point in view coordinates, not the converted command point. The loop draws
  // the marker again in each pass from this copy, so it stays put when the current point moves.
  c.MARKPT[0] = TRRUN.XC;
  c.MARKPT[1] = TRRUN.YC;
  TRMARKER(2, c.MARKPT);
  output({"TRACE MARKERS TURNED ON"});
}

void cursorSwitch() {
  int position = 0;
  namespace cursor = keywords::trinput::cursor;
  KWMATCH(keywords::trinput::kCursorTable, TRCURSOR.IPARAM, position);
  if (anyParamFlag()) return;
  // Takes effect at the next line, which is then read by fromTool or typed accordingly.
  TRDATA.LCURSOR = LF(position == cursor::ON);
  output({position == cursor::ON ? "CURSOR HAS BEEN TURNED ON" : "CURSOR HAS BEEN TURNED OFF"});
}

void toleranceCommand() {
  TrRun& r = TRRUN;
  const int n = TRCURSOR.IPARAM;
  if (tokenPresent(n)) {
    float value = 0.0f;
    GETREAL(value, n);
    if (anyParamFlag()) return;
    // Zero or a negative number is ignored without an error, and the line below then shows the
    // tolerance still in force. Without a parameter the command only shows it.
    if (value > 0.0f) r.TOL = value;
  }
  writeLines(2, {"RTOL=" + g14(r.TOL)});
}

void layerCommand() {
  std::int32_t n = 0;
  GETINT(n, TRCURSOR.IPARAM);
  if (anyParamFlag()) return;
  TRRUN.LAYER = AQCHKLAYER(n);
  // Needed beside the assignment above, because the loop reloads TRRUN.LAYER from GETCURLAYER
  // before the next command.
  SETLAYER(TRRUN.LAYER);
  output({"LAYER NUMBER SET TO " + fmtI(TRRUN.LAYER, 1)});
}

}  // namespace

bool trCursorCommand(int code, const cdouble& z, const TrWork& w, TrExit& exit) {
  // Fans, sections and discharge segments work with this single-precision copy; TRAC and most
  // reports take z, which keeps the typed digits.
  const cfloat p = narrow(z);
  const int L = layer();
  using enum keywords::trcursor::Command;
  // Returning true ends the cursor loop with the value put in exit; leaving the switch by break
  // returns false, and the loop reads another line. SECT passes on the decision of trSectCommand.
  switch (static_cast<keywords::trcursor::Command>(code)) {
    case BASE:
      output({"X, Y, BASE    " + place14(z.real()) + place14(z.imag()) + g14(baseAt(z))});
      break;
    case SURF: surface(z); break;
    case COOR: output({"CURSOR POSITION (X,Y): " + place14(z.real()) + place14(z.imag())}); break;
    case WLL: break;  // takes its point only
    case TRAC: trace(z, w); break;
    case CONT:
    case MENU:
      exit = TrExit::EndRun;
      return true;
    case SECT: return trSectCommand(w, p, exit);
    case TOL: toleranceCommand(); break;
    case COMM: TRCURSOR.LBANNER = LTRUE; break;
    case POTE: {
      const cfloat omega = heldInSingle(z) ? SPOMEGA(L, p) : cfloat(SPOMEGAD(L, z));
      output({"X, Y, PHI,PSI " + place14(z.real()) + place14(z.imag()) + g14(omega.real()) +
              g14(omega.imag())});
      break;
    }
    case LAYE: layerCommand(); break;
    case WGEN: fan(p); break;
    case PERM: report("LAYER,X,Y,HYDR.COND.:", z, AQCOND(L, z)); break;
    case THIC: report("LAYER,X,Y,THICKNESS  :", z, AQTHICK(L, z)); break;
    case PORO: report("LAYER,X,Y,POROSITY   :", z, AQPORO(L, z)); break;
    case HEAD: report("LAYER,X,Y,HEAD:      :", z, SPHEADD(L, z)); break;
    case DISC: {
      const cdouble q = SPDISCHD(L, z);
      // The second component is printed with its sign turned, because the complex discharge is Qx
      // - i Qy: an imaginary part of -3 is a QY of 3.
      output({"LAYER,X,Y,QX,QY:" + fmtI(L, 4) + "  " + place13(z.real()) + place13(z.imag()) +
                  e13(q.real()) + e13(-q.imag()),
              ""});
      break;
    }
    case LEAK: leakage(z, false); break;
    case MARK: markers(); break;
    case LKUP: {
      int position = 0;
      const LOGICAL upper = LFONOFF(position, TRCURSOR.IPARAM);
      // An unreadable switch keeps the boundary that was set; its flag is reported in the loop's
      // next pass.
      if (!anyParamFlag()) SETLEAKBOUNDARY(upper);
      break;
    }
    case NDIS: ndischarge(p, false); break;
    case ENDD: ndischarge(p, true); break;
    case ERLE: leakage(z, true); break;
    case ERHE: report("LAYER,X,Y,TRUE-EXP HEAD:", z, SPHEADERRD(L, z)); break;
    case MHEA: report("LAYER,X,Y,MEASURED HEAD:", z, SPMHEAD(L, z)); break;
    case RRES:
      report("LAYER,X,Y,RESIST. FOR HEAD:", z, SPATRRESD(L, leakBoundary(), z, 0.0));
      break;
    case LRES:
      report("LAYER,X,Y,RESIST. FOR LEAK:", z, SPATLRESD(L, leakBoundary(), z, 0.0));
      break;
    case CURS: cursorSwitch(); break;
    case HELP:
      LINEBUF.FILENAME.blank();
      LINEBUF.FILENAME.assign(HELP_TRACE);
      SHOWTEXTFILE(1);
      break;
    case MRES: report("LAYER,X,Y,RESIST. FOR MRES:", z, ATMRES(L, leakBoundary(), z)); break;
    case MFHE: report("LAYER,X,Y,HEAD FOR MRES   :", z, ATMFHEAD(L, leakBoundary(), z)); break;
    case CLEA:
      CLEARGUITRACELINES();
      output({"RESULTS ACTIVITY HAS BEEN CLEARED FROM SCREEN"});
      break;
    case RETU:
      // The clean-up must be finished before the loop is told to leave, since it still needs the
      // work data w.
      trCursorReturn(w);
      exit = TrExit::Leave;
      return true;
    default: break;
  }
  return false;
}

void trCursorReturn(const TrWork& w) {
  // During a replay neither the plot is ended nor the path file closed off; only trLeave below
  // runs in both cases.
  if (!isTrue(LFGUIREPLAY())) {
    const TrRun& r = TRRUN;
    PLENDPLOT();
    // The end record needs saving to be on and, in the section view, the section's own save switch
    // as well.
    if (isTrue(r.LSAVE) && (!sectionView() || isTrue(r.LSSAVE))) TRWRITEPATH(TRFILEEND);
  }
  // Leaving TRACE reads the grid back; the plan's pathlines stay drawn (leaving from the
  // section view clears them).
  trLeave(w);
}

}  // namespace core
