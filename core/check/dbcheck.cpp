// DBCHECK: the aquifer properties and end nodes of a range of doublets of one layer, the heads on
// both sides at their control points (wet, or a dry side), the summary, and TEST, which overwrites
// one solved coefficient.
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/check/module_state.h"
#include "core/elements/doublets.h"
#include "core/shell/format.h"
#include "core/shell/helpfiles.h"
#include "core/shell/lines.h"
#include "core/shell/readers.h"
#include "core/shell/tokens.h"
#include "core/vardens/vardens.h"

namespace core {

using namespace detail::dbcheck;

namespace {

using namespace keywords::dbcheck;

constexpr std::string_view kMissing = "+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++";
const MenuSpec kMenu{"check#doublet#", kMissing, "+++ILLEGAL COMMAND IN DBCHECK+++", kTable};
constexpr int kCoefficients = MAXDB * MAXDBORDER;  // TEST's flat numbers 1..18000

}  // namespace

namespace detail::dbcheck {
DbCheckState g;
}  // namespace detail::dbcheck

namespace {

std::string d13(double v) { return fmtE(v, 13, 5, 'D'); }

int countInLayer(int layer) {
  int n = 0;
  for (int j = 1; j <= DBDATA.NDB; ++j)
    if (DBDATA.DBLAYER[j] == layer) ++n;
  return n;
}

// Calls each(j) for the doublets of the layer whose element numbers lie in first..last.
template <class Each>
void eachNumbered(int layer, int first, int last, Each&& each) {
  int number = 0;
  for (int j = 1; j <= DBDATA.NDB; ++j) {
    if (DBDATA.DBLAYER[j] != layer) continue;
    ++number;
    if (number >= first && number <= last) each(j);
  }
}

void banner(int layer, bool& rangeMessage) {
  checkRangeMessage(rangeMessage);
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     "   Level=2    Routine=DOUBLET CHECK     ///",
                 "<SUMMARY><LAYER>(NR)<RANGE>(nr1)[nr2]<HELP><RETURN><PROPERTIES><NODES>",
                 "<CONTROL>"});
}

void range(int layer) {
  g.set = true;
  int first = 0, last = 0;
  if (!checkReadRange(first, last)) return;
  g.first = first;
  g.last = last;
  const int m = countInLayer(layer);
  if (first > m)
    writeLines(3, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fmtI(m, 6) + " SUCH DOMAINS+++"});
  else if (last > m)
    writeLines(3, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fmtI(m, 6) + " SUCH DOMAINS+++"});
}

void properties(int j) {
  const double* s = DBARRAYS.DBSIDE[j];
  writeLines(4, {"k+,h+,b+: " + d13(s[DBK1]) + d13(s[DBH1]) + d13(s[DBB1])});
  writeLines(4, {"k-,h-,b-: " + d13(s[DBK2]) + d13(s[DBH2]) + d13(s[DBB2])});
  writeLines(4, {"aq-jump : " + d13(s[DBJUMP])});
}

void nodes(int j) {
  const DbData& d = DBDATA;
  writeLines(4, {"start node:" + fmtEPlace(d.DBZ1[j].real(), 13, 5, 'D') +
                 fmtEPlace(d.DBZ1[j].imag(), 13, 5, 'D') +
                 " end node:" + fmtEPlace(d.DBZ2[j].real(), 13, 5, 'D') +
                 fmtEPlace(d.DBZ2[j].imag(), 13, 5, 'D')});
}

// The heads on both sides at the control points of doublet j, classified wet or dry.
void controlPoints(int j) {
  if (!isTrue(DBARRAYS.DBREADY[j])) dbPrepareOne(j);  // side data and points as a solve takes them
  const int layer = DBDATA.DBLAYER[j];
  const double* s = DBARRAYS.DBSIDE[j];
  // A side without conductivity or thickness (its layer never set) has no head to show.
  if (!(0.5 * s[DBK1] * s[DBH1] * s[DBH1] > 0.0) || !(0.5 * s[DBK2] * s[DBH2] * s[DBH2] > 0.0))
    return;
  const double bp = s[DBB1], bm = s[DBB2];
  const int n = DBDATA.DBNCP[j] < MAXDBCP ? DBDATA.DBNCP[j] : MAXDBCP;
  for (int k = 1; k <= n; ++k) {
    const cdouble z = DBARRAYS.DBZCP[j][k];
    const double x = z.real(), y = z.imag();
    const double phi = DBPHICTRL(layer, j, z);
    const double half = (DBSTRENGTH(j, z) + s[DBJUMP]) * 0.5;
    const double potp = phi + half, potm = phi - half;
    const double headp = VDHEADFROMPOT(layer, x, y, bp + s[DBH1], potp, s[DBK1], s[DBH1], bp);
    const double headm = VDHEADFROMPOT(layer, x, y, bm + s[DBH2], potm, s[DBK2], s[DBH2], bm);
    if (headp > bp + 0.01 && headm > bm + 0.01 && headp > bm + 0.01 && headm > bp + 0.01)
      writeLines(4, {"X,Y,HEAD+,HEAD-   " + d13(x) + d13(y) + d13(headp) + d13(headm)});
    else if (potp < 0.0001)
      writeLines(4, {"DRY:X,Y,HEAD+,BASE+" + d13(x) + d13(y) + d13(headp) + d13(bp),
                     "        POT+ ,HEAD-" + d13(potp) + d13(headm)});
    else if (potm < 0.0001)
      writeLines(4, {"DRY:X,Y,HEAD-,BASE-" + d13(x) + d13(y) + d13(headm) + d13(bm),
                     "        POT- ,HEAD+" + d13(potm) + d13(headp)});
  }
}

void test() {
  GETINT(g.testIndex, 2);
  GETDBLE(g.testValue, 3);
  const int i = g.testIndex;
  if (i < 1 || i > kCoefficients) {  // no such coefficient: refused, reported next pass
    setParamError();
    return;
  }
  DBARRAYS.DBA[(i - 1) / MAXDBORDER + 1][(i - 1) % MAXDBORDER + 1] = g.testValue;
  DBEXPAND();  // the potential reads the series derived from the coefficients
}

void layerCommand(int& layer) {
  std::int32_t n = layer;
  GETINT(n, 2);
  if (!isTrue(PARSERSTATE.LILLEGAL)) layer = AQCHKLAYER(n);
}

}  // namespace

void DBCHECKCONT(int mode) {
  if (mode == 0) g.filtered = false;
  if (mode == 2) g.filtered = true;
  if (DBDATA.NDB <= 0) return;
  if (g.filtered)
    eachNumbered(g.filterLayer, g.filterFirst, g.filterLast, controlPoints);
  else
    for (int j = 1; j <= DBDATA.NDB; ++j) controlPoints(j);
}

void DBCHECKSUMM() {
  writeLines(4, {"DOUBLET SUMMARY:", "TOTAL NUMBER OF ELEMENTS : " + fmtI(DBDATA.NDB, 6)});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer)
    writeLines(4, {"NUMBER OF ELEMENTS IN LAYER " + fmtI(layer, 4) + " EQUALS " +
                   fmtI(countInLayer(layer), 6)});
}

void DBCHECK() {
  int layer = AQGETNLAYERS();
  bool rangeMessage = false;
  runCheck(kMenu, [&] { banner(layer, rangeMessage); }, [&](int code) {
    switch (code) {
      case SUMM: DBCHECKSUMM(); break;
      case RANG: range(layer); break;
      case LAYE: layerCommand(layer); break;
      case HELP: checkHelp(HELP_CHECK_DOUBLET); break;
      case PROP:
      case NODE:
        if (!g.set)
          rangeMessage = true;
        else
          eachNumbered(layer, g.first, g.last, code == PROP ? properties : nodes);
        break;
      case CONT:
        if (!g.set) {
          writeLines(3, {kMissing});
          break;
        }
        g.filterLayer = layer;
        g.filterFirst = g.first;
        g.filterLast = g.last;
        DBCHECKCONT(2);
        break;
      case TEST: test(); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
