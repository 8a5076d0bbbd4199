// The GUI's only way into the model core: one wrapper per core entry routine, named "CORE" and
// the routine's name in lower case. Pass-through wrappers take the routine's own parameters and
// return its result; the others convert at this one place:
// - CORElf... and the other logical results answer 1 or 0;
// - truth values (bool) become core integers 0 or 1;
// - points and values of the single-precision plotting and aquitard routines are taken and
//   given back in double precision;
// - complex results are returned by value; strings are GUI strings.
// Each wrapper is gated: it opens by asserting that the gate (gui/bridge/CoreGate.h) admits its
// use (CoreGate::Admits), and a call elsewhere is an assertion failure. The command loop's entries
// (COREguisetup, COREentertrace, COREresumetrace, COREresumetracesection) and the load's long
// path (COREputfilename, asked for inside a load) are Commands; the store's exchange (the
// families' put, get, count, reset and changed-flag routines) is Exchange; the rest is Model. Not
// gated, callable anywhere: the plain helpers (COREcx..., CORElfsegnear, CORElfbninlist,
// COREbncrossesitself, COREbncrossesitselftext, COREarcheckpoly, COREcuarcparams,
// COREcuarcpointat, COREcudirection, CORElfcupastend, CORElfcuargtest, COREstrtiponline,
// COREmlfillsteps, the series routines COREdilogseriesa, COREdilogseriesb and CORElogexpcoef,
// COREplbell, COREnoop), the capacities
// (the ...max... queries) and the reads of a setting every state shows (COREgetcurlayer,
// COREgetleakbnd, CORElfupperbnd, COREaqgetnlayers, CORElftrcursoron, COREioprefixnamegui,
// CORElfplautoclear, CORElfplfitwindow, COREplgetwin, CORElfiooverwrite, the aquifer layer's and
// the reference point's values COREaqgetlayer, COREgetrfpoint and CORElfrfset, the grid's
// COREgrclearminmax (it only marks the extremes unknown), and
// CORElfmainwaits, the gate's own, and COREsolstate, the solver's state).
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/shell/text.h"

namespace aem {

// Start-up: mode 1 when setup, 2 when only initialize, otherwise 0 (run). Both set is an
// assertion failure.
void COREguisetup(bool setup, bool initialize);
// An empty entry: nothing happens (the console resumes nothing in prompt-block mode).
void COREnoop();
// The core's main loop reads the line of its next command (LFMAINWAITS): between two commands.
int CORElfmainwaits();

// Truth values as core integers.
void COREputilayer(int layer, bool ask, bool refresh);
void COREputboundary(int top, bool refresh);
void COREplsetautoclear(bool on);
void COREiosetoverwrite(bool on);
int CORElfsolvecheck(bool print);
// The solver's state: 0 without a solution (elements changed, a solve aborted), above 0 once a
// solve has kept its solution.
int COREsolstate();

// Strings: a path of at most 80 characters (longer ones are cut with an "Error" box); the grid
// description as the core reports it (at most 200 characters).
void COREreadgridfile(const std::string& path);
void COREwritegridfile(const std::string& path);
std::string COREgetgridstring();

// Precision changes.
void COREplmovedraw(const std::complex<double>& point, int mode);
void COREgrgetminmax(double& minimum, double& maximum);
void COREautocontourlevels(int dflt, int& n, double& start, double& step, double& end, int& status,
                           int given);
// value is not read by the core.
double COREatfhead4(int layer, int boundary, const std::complex<double>& point, double value);
double COREatlres4(int unused, int boundary, const std::complex<double>& point, double value);
double COREatrres4(int layer, int boundary, const std::complex<double>& point, double value);

// Complex results.
std::complex<double> COREcxtolocal(const std::complex<double>& z, const std::complex<double>& z1,
                                   const std::complex<double>& z2);
std::complex<double> COREcxfromlocal(const std::complex<double>& Z, const std::complex<double>& z1,
                                     const std::complex<double>& z2);
std::complex<double> COREcxarctolocal(const std::complex<double>& t, const std::complex<double>& a,
                                      double r, const std::complex<double>& z1,
                                      const std::complex<double>& z2);
std::complex<double> COREcxseries(int n, const std::complex<double>* c,
                                  const std::complex<double>& z);
std::complex<double> COREcxseriesinv(int n, const std::complex<double>* c,
                                     const std::complex<double>& z);

// Integer result.
int COREgetleakbnd();

// Pass-through and logical results.
void COREdensitydefaults();
void COREdrawlayout(int layer);
void COREentertrace();
int COREfirstfreelayer();
void COREgenaquitards(int& arg);
void COREgenvarelstorage();
void COREgrclearminmax();
void COREguiallocwarels();
void COREinitgridscratch();
char COREioprefixnamegui(int* out, int code, int& outlength);
int CORElfplfitwindow();
void COREputfilename(const int* codes, int length);
void COREreadgridscratch();
void COREresumetrace();
void COREresumetracesection();
void COREaqadddata(int kind, int layer, int poly, double value, const std::complex<double>& z);
int COREaqaddpoly(int layer, int bnPoly);
void COREaqgetdata(int& kind, int& layer, int& bnPoly, int d, double& value,
                   std::complex<double>& z);
int COREaqgetdatabnpoly(int d);
int COREaqgetdatalayer(int d);
void COREaqgetlayer(int layer, double& base, double& k, double& H, double& por, core::LOGICAL& set);
int COREaqgetndata();
int COREaqgetnlayers();
int COREaqmaxdata();
int COREaqmaxlayers();
int COREaqmaxpoly();
int COREaqprepare(core::LOGICAL entered, core::LOGICAL lowerCase);
void COREaqproperties(int layer, const std::complex<double>& z, double& k, double& H, double& base,
                      double& por);
void COREaqputlayer(int layer, double base, double k, double H, double por, core::LOGICAL set);
void COREaqresetgui();
core::LOGICAL COREaqsetchanged(core::LOGICAL flag);
void COREbnaddpolygon(const std::complex<double>* nodes, int n, const int* codes, int nk);
void COREbnboxes();
int COREbngetnpoly();
void COREbngetpolygon(std::span<std::complex<double>> nodes, int& n, std::span<int> codes,
                      int& keyLength, int p);
int COREbnmaxpoly();
int COREbnmaxsides();
void COREbnresetgui();
void COREbnsetchanged(core::LOGICAL flag);
void COREcuarcparams(const std::complex<double>& z1, const std::complex<double>& zt,
                     const std::complex<double>& z2, std::complex<double>& a, double& r,
                     double& alpha1, double& alpha2);
int COREcuarcpointat(const std::complex<double>& z, const std::complex<double>& z1,
                     const std::complex<double>& z2, const std::complex<double>& a, double r,
                     std::complex<double>& point, double& distance, double tolerance);
int COREcudirection(const std::complex<double>& z1, const std::complex<double>& z2,
                    const std::complex<double>& p, const std::complex<double>& q);
void COREcusetchanged(core::LOGICAL flag);
void COREgetrfpoint(int layer, double& head, std::complex<double>& z, core::LOGICAL& set);
int CORElfaqchanged();
int CORElfbnchanged();
int CORElfbninlist(const std::complex<double>& z, int n, const std::complex<double>* v);
// The closed outline of the n nodes v crosses itself: 1, with at where (the first crossing).
int COREbncrossesitself(const std::complex<double>* v, int n, std::complex<double>& at);
// The refusal of a polygon (key, empty for none) whose outline crosses itself at at.
std::string COREbncrossesitselftext(std::string_view key, const std::complex<double>& at);
int CORElfcuargtest(const std::complex<double>& z, const std::complex<double>& z1,
                    const std::complex<double>& z2, double s);
int CORElfcuchanged();
int CORElfcupastend(const std::complex<double>& z, const std::complex<double>& z1,
                    const std::complex<double>& z2, std::complex<double>& projection);
int CORElfrfchanged();
int CORElfrfset(int iLayer);
void COREputrfchanged(core::LOGICAL flag);
void COREputrfpoint(int layer, double head, const std::complex<double>& z, core::LOGICAL set);
void COREputrfset(int iLayer, core::LOGICAL flag);
int COREstraddsegment(core::LOGICAL line, std::complex<double>& start,
                      const std::complex<double>& end, std::complex<double>& tip);
int COREstraddstring(const int* codes, int length, core::LOGICAL open);
void COREstrgetnstrgui(int& n);
void COREstrgetsegment(int s, int q, core::LOGICAL& line, std::complex<double>& start,
                       std::complex<double>& end, std::complex<double>& tip);
void COREstrgetstring(int s, std::span<int> codes, int& length, core::LOGICAL& open,
                      double& tolerance, int& segments);
void COREstrresetgui();
int COREstrtiponline(const std::complex<double>& start, const std::complex<double>& tip,
                     const std::complex<double>& end);
void COREdilogseriesa(double a, int n, int m, const double* c, double* g);
void COREdilogseriesb(int n, const double* c, double* g);
void CORElogexpcoef(int n, int m, const std::complex<double>* a, const std::complex<double>& unused,
                    const std::complex<double>& s, const std::complex<double>& b,
                    const std::complex<double>& c, const std::complex<double>& d,
                    std::complex<double>* out2, double x, std::complex<double>* out1);
void COREdbcountpoly();
void COREdbget(int i, int& layer, std::complex<double>& z1, std::complex<double>& z2, int& order,
               int& overspec);
int COREdbgetnumber();
void COREdbput(int layer, const std::complex<double>& z1, const std::complex<double>& z2, int order,
               int overspec);
void COREdbresetgui();
void COREdbsetchanged(core::LOGICAL flag);
void COREdrlayout(int layer);
int COREgetcurlayer();
int COREgvgetnpond();
void COREgvgetpond(int i, std::complex<double>& centre, double& radius, double& rate);
void COREgvgetuniformflow(int layer, double& q0, double& angleDegrees);
void COREgvgetrainarea(double& n, std::complex<double>& centre, double& a, double& b,
                       double& angleDegrees);
void COREgvlayout(int layer);
int CORElfdbchanged();
int CORElfsegnear(const std::complex<double>& z, const std::complex<double>& z1,
                  const std::complex<double>& z2, std::complex<double>& znear, double& dist,
                  double tol);
int CORElfupperbnd();
int CORElfwlchanged();
void CORElslayout(int layer);
int CORElsnumber();
void CORElswrite();
// The double-root elements in the project file, and their number.
void COREdrwrite();
int COREdrnumber();
void COREwladdtrans(int layer, const std::complex<double>& centre, double radius, double rate,
                    double startTime, double specificYield, const int (&label)[16]);
void COREwladdwell(int layer, int n, int kind, const std::complex<double>& centre, double radius,
                   double value, const int (&label)[16]);
void COREwlgetgiven(int& layer, int& index, std::complex<double>& centre, double& radius,
                    double& rate, int (&label)[16], int& labelLength);
void COREwlgethead(int& layer, int& index, std::complex<double>& centre, double& radius,
                   double& head, int (&label)[16], int& labelLength);
void COREwlgetmulti(int& layer, int& nl, int& index, std::complex<double>& centre, double& radius,
                    double& totalRate, int (&label)[16], int& labelLength);
void COREwlgettrans(int& layer, int& index, std::complex<double>& centre, double& radius,
                    double& rate, double& startTime, double& specificYield, int (&label)[16],
                    int& labelLength);
int COREwlmaxwells();
int COREwlnumgiven();
int COREwlnumhead();
int COREwlnummulti();
int COREwlnumtrans();
void COREwlresetgui();
void COREwlsetchanged(core::LOGICAL flag);
void COREsoreset();
void COREdrawin();
void COREgrsetkind(int kind);
int CORElfgrnotset();
// The window of the current grid (GRGETWINDOWD).
void COREgrgetwindow(double& x1, double& y1, double& x2, double& y2);
int CORElfiooverwrite();
int CORElfplautoclear();
void COREmpplot();
void COREplbell();
void COREplendplot();
void COREplgetwin(float& x1, float& y1, float& x2, float& y2);
// Sets the core pen's line style (PLSETLINESTYLE), not a marker size: the name is the design's.
void COREplsetmarkersize(int value);
void COREplsetwindow(float x1, float y1, float x2, float y2);
int COREcugetmaxdatapts();
int COREcugetmaxgeoms();
int COREcugetmaxgeonodes();
int COREcugetmaxnodes();
int COREcugetmaxstrings();
int COREcugetstrgeom(int n);
void COREcureset();
void COREcusendbc(int n, int k, std::complex<double>& z, double& resistance1, double& resistance2,
                  double& width, double& porosity, double& transmissivity, double& discharge,
                  double& head, double& sepHead);
void COREcusendelement(int n, int k, int& dof, double& overspec);
void COREcusendnumstr(int& count);
void COREcusendstr(int n, int& polyline, int& type, int& layer, double& discharge, int& ndata,
                   int& ncp);
int CORElfcugeneratecon();
int CORElfcugenerateelem(int dof, double overspec);
// The core moves z onto the string and writes it back.
int CORElfcusetbc(std::complex<double>& z, double resistance1, double resistance2,
                  double width, double porosity, double transmissivity, double discharge,
                  double head, double sepHead);
int CORElfcusetelement(int n, int dof, double overspec);
int CORElfcusetgiven();
int CORElfcusetstr(int polyline, int type, int layer, double discharge);
int CORElfcusetstrengthflags();
int CORElfstrchanged();
void COREstrsetchanged(core::LOGICAL flag);
int COREarcheckpoly(const std::complex<double>& z1, const std::complex<double>& z2,
                    const std::complex<double>& z3, const std::complex<double>& z4,
                    std::complex<double>& controlPoint);
void COREargetelem(int kind, int& layer, int& top, int& sepBed, int& index,
                   std::complex<double>& cp, std::complex<double>& c1, std::complex<double>& c2,
                   std::complex<double>& c3, std::complex<double>& c4, double& porosity,
                   double& thickness, double& resistance1, double& resistance2, double& sepHead,
                   double& head1, double& head2, double& strength, int* label, int& labelLength);
int COREargetmax();
int COREargetngiven();
int COREargetnleaky();
int COREargetnmres();
int COREargetnres();
int COREarput(int kind, int layer, int boundary, int sepBed, const std::complex<double>& cp,
              const std::complex<double>& c1, const std::complex<double>& c2,
              const std::complex<double>& c3, const std::complex<double>& c4, double porosity,
              double thickness, double resistance1, double resistance2, double sepHead,
              double head1, double head2, double strength, const int* label);
void COREarresetgui();
void COREarsetgeom(int flag);
int COREataddpoly(int LAYER, int BNPOLY);
int COREatgetmax();
int COREatgetmaxnodes();
int COREatgetmaxpoly();
int COREatgetmheadnlev(int K);
int COREatgetmresnlev(int K);
int COREatgetnhead();
int COREatgetnleaky();
int COREatgetnmhead();
int COREatgetnmres();
int COREatgetnres();
void COREatgetpoint(int KIND, int& LAYER, int& ITOP, int& K, std::complex<double>& Z, double& DELTA,
                    double& VALUE, double* TAB1, double* TAB2, int& NLEV, int& BNPOLY, int* LABEL,
                    int& LABELLEN);
void COREatput(int KIND, int LAYER, int IBOUND, int IBED, int IPOLY, const std::complex<double>& Z,
               double DELTA, double VALUE, const double* TAB1, const double* TAB2, int NLEV,
               const int* LABEL);
void COREatresetgui();
void COREatsetchanged(core::LOGICAL FLAG);
int CORElfatchanged();
void COREmlsetchanged(core::LOGICAL flag);
int CORElfwachanged();
int COREwagetmaxpersystem();
int COREwagetsequence(int well, int member, int& boundary, int& layer, std::complex<double>& z,
                      double& discharge, double& radius, int& polygon);
int COREwagetwells();
// The label of the well of well-area sequence i (trailing blanks cut); empty when there is none.
std::string COREwagetlabel(int i);
// The resistance typed for member j of well-area sequence i; -1 where the aquitard data give it.
double COREwagettypedresistance(int i, int j);
// flags: kWarelHead for the first member of a well's chain, kWarelTypedResistance when the
// resistance is one the user typed rather than one taken from the aquitard data.
inline constexpr std::uint8_t kWarelHead = 1;
inline constexpr std::uint8_t kWarelTypedResistance = 2;
void COREwaput(std::uint8_t flags, int boundary, int polygon, double resistance);
void COREwaputlabel(int layer, int topBoundary, int confined, const std::complex<double>& z,
                    double discharge, double radius, const int* label);
void COREwaresetgui();
void COREwasetchanged(core::LOGICAL flag);
int CORElftrcursoron();
int CORElfvdchanged();
void COREvdget(int& i, int& layer, std::complex<double>& z, double& density, double& elevation,
               int& flag);
int COREvdgetnumber();
void COREvdput(int layer, const std::complex<double>& z, double density, double elevation,
               int flag);
void COREvdresetgui();
void COREvdsetchanged(core::LOGICAL flag);
void COREvdwrite();

// Variable-strength area elements.
int CORElfmlchanged();
int COREmladdcontour(int layer, int polygon, int boundary, int kind);
void COREmladdelement(int& kind, int layer, int boundary, int bed, int lookup, int contour,
                      const std::complex<double>& point, core::LOGICAL extra, double porosity,
                      double thickness, double& resist, double resist2, double sephead,
                      double head, double head2, double given, const int* label);
int COREmlcountconst();
int COREmlcountgiven();
int COREmlcountleaky();
int COREmlcountmres();
int COREmlcountres();
void COREmlfillsteps(const std::complex<double>& step, double& twice,
                     std::span<std::complex<double>> values, int n);
void COREmlgeneratepoly();
void COREmlgetgivenelement(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                           double& strength, int& polygon, int* label, int& length);
void COREmlgetleakyelement(int& bed, int& bed2, int& i, std::complex<double>& point, int& lookup,
                           int& extra, double& resist, double& porosity, int& polygon, int* label,
                           int& length);
void COREmlgetmreselement(int& layer, int& top, int& i, std::complex<double>& point, int& extra,
                          double& resist1, double& resist2, double& sephead, double& head1,
                          double& head2, double& thickness, int& polygon, int* label,
                          int& length);
void COREmlgetreselement(int& layer, int& top, int& i, std::complex<double>& point, int& lookup,
                         int& extra, double& resist, double& head, double& thickness,
                         int& polygon, int* label, int& length);
int COREmlmaxcontours();
int COREmlmaxelements();
int COREmlmaxproducts();
int COREmlmaxsides();
int COREmlmaxtotsides();

}  // namespace aem
