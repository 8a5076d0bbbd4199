// GIVEN CHECK: uniform flow, rain and ponds as they were entered, and the given summary.
#include <cmath>
#include <string>

#include "core/aquifer/aqdata.h"
#include "core/check/check.h"
#include "core/check/frame.h"
#include "core/check/keywords.h"
#include "core/elements/given.h"
#include "core/elements/superposition.h"
#include "core/shell/format.h"
#include "core/shell/lines.h"

namespace core {

namespace {

using namespace keywords::gvcheck;

// Prints uniform flow, rain and ponds from the shared GVDATA record. GIVENCHECK hands this menu to
// runCheck, which reads a keyword per pass and passes its code to the switch there; the chosen
// function then writes its lines. The commands only read GVDATA, so they can come in any order and
// be repeated. GVCHECKSUMMARY needs no menu and can be called on its own.
const MenuSpec kMenu{"check#given#", "+++ILLEGAL OR MISSING PARAMETERS IN GIVEN CHECK+++",
                     "+++ILLEGAL COMMAND IN GIVEN CHECK+++", kTable};

std::string e13(double v) { return fmtE(v, 13, 5); }

void banner(int layer) {
  writeLines(2, {"\\\\\\  Module=CHECK; Layer=" + fmtI(layer, 4) +
                     "   Level=2    Routine=GIVEN CHECK'       ///",
                 "<SUMMARY><UNIFLO><RAIN><POND><RETURN>"});
}

void uniform() {
  writeLines(4, {"LAYER         Q0         ANGLE"});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer)
    writeLines(4, {fmtI(layer, 3) + "   " + e13(GVDATA.UNIFQ0[layer]) +
                   e13(GVDATA.UNIFANGLE[layer])});
}

// RAINA2 and RAINB2 hold squares, so their roots are printed: a stored 2500 shows as 50. The angle
// is kept in radians and divided by pi/180, so 1.5707963 shows as 90.
void rain() {
  const GvData& g = GVDATA;
  writeLines(4, {"INFILTRATION" + e13(g.RAINN) + "    XC,YC" + fmtEPlace(g.RAINZC.real(), 13, 5) +
                     fmtEPlace(g.RAINZC.imag(), 13, 5),
                 " A,B,ANG" + e13(std::sqrt(g.RAINA2)) + e13(std::sqrt(g.RAINB2)) +
                     e13(g.RAINALPHA / 0.017453292f)});
}

void ponds() {
  const GvData& g = GVDATA;
  writeLines(4, {"NUMBER OF PONDS" + fmtI(g.NPOND, 4),
                 " I        XC" + std::string(11, ' ') + " YC        RADIUS    EXTRACTION RATE"});
  // The second bound keeps the index within MAXPONDS, while the heading prints NPOND as stored.
  // With no ponds only the headings appear.
  for (int i = 1; i <= g.NPOND && i <= MAXPONDS; ++i)
    writeLines(4, {fmtI(i, 3) + fmtEPlace(g.PONDZC[i].real(), 13, 5) +
                   fmtEPlace(g.PONDZC[i].imag(), 13, 5) + e13(g.PONDR[i]) + e13(g.PONDN[i])});
}

}  // namespace

// YES means a stored value other than exactly zero, negative ones included; a flow entered as zero
// therefore reads NO.
void GVCHECKSUMMARY() {
  const GvData& g = GVDATA;
  writeLines(4, {"GIVEN SUMMARY"});
  for (int layer = 1; layer <= AQGETNLAYERS(); ++layer)
    writeLines(4, {"UNIFORM FLOW ADDED IN AQUIFER  " + fmtI(layer, 4) +
                   (g.UNIFQ0[layer] != 0.0f ? "      : YES" : "      :  NO")});
  writeLines(4, {g.RAINN != 0.0f ? "RAINFALL ADDED                             : YES"
                                 : "RAINFALL ADDED                           :  NO"});
  writeLines(4, {"TOTAL NUMBER OF CIRCULAR PONDS           : " + fmtI(g.NPOND, 3),
                 "MAXIMUM NUMBER OF CIRCULAR PONDS         : " + fmtI(MAXPONDS, 3)});
}

void GIVENCHECK() {
  // Read once on entry and used by the banner alone, since the listings cover all layers.
  const int layer = GETCURLAYER();
  runCheck(kMenu, [&] { banner(layer); }, [](int code) {
    switch (code) {
      case SUMM: GVCHECKSUMMARY(); break;
      case POND: ponds(); break;
      case UNIF: uniform(); break;
      case RAIN: rain(); break;
      default: return false;  // RETU
    }
    return true;
  });
}

}  // namespace core
