// The CHECK command module and its submodules: point reports of the solution and the aquifer
// data, the families' summaries and control-point reports, and one submodule per family or
// model feature (the loop of core/check/frame.h).
//
// Every check keeps its values (layers, boundary choice, points, ranges) for the whole run; a
// model reset clears none of them, except the string check's range, which lives in the strings'
// state (STRSTATE.ICHECK1/ICHECK2), and the curvilinear check's selection, which lives in the
// family's state (CUSTATE.CHKTYPE .. CHKLAST; its range-set flag stays with the check).
#pragma once

#include <complex>

#include "core/shell/text.h"

namespace core {

// CHECK: the main menu's CHECK command, until RETU.
void CHECKINPUT();
// The command code of the tokenized line in the three keyword tables (1..43), with the parser
// flags as the last lookup left them.
int CHECKKEYCODE();
// DISC's lines: the discharge at z and, while numeric is set, its numerical approximation with
// step delta, both about the point as typed.
void CHECKNUMDISCH(int layer, const std::complex<double>& z, float delta, bool numeric);
// CONT: every family's control-point table, in the families' fixed order.
void CHECKCONTROLALL();

// Submodules (each returns at RETU) and the summaries and reports they share with CHECK.
void REFERENCECHECK();
void RFCHECKCONTROL();
void GIVENCHECK();
void GVCHECKSUMMARY();
void AQUIFERCHECK();
void AQCHECKSUMMARY();
void BNCHECK(int level);  // level: the menu level shown in the banner
void BNCHECKSUMMARY();
void SUPERBLOCKCHECK();
void SBCHECKSUMMARY();
void STRINGCHECK();
void STRCHECKSUMMARY();
// The family reports take a mode: 0 every element of every layer, 2 the range that the
// submodule's CONT handed over; any other value keeps the previous choice.
void WELLCHECK();
void WLCHECKSUMMARY();
void WLCHECKCONTROL(int mode);  // 4 restricts as 2 does
void LINESINKCHECK();
void LSCHECKSUMMARY();
void LSCHECKCONTROL(int mode);
void DBCHECK();
void DBCHECKSUMM();
void DBCHECKCONT(int mode);
void DRCHECK();
void DRCHECKSUMM();
void DRCNTRL(int mode);
void AQUITARDCHECK();
void ATCHECKSUMMARY();
void ATCHECKCONTROL(int mode);
// Area elements: the report's filter is the range of the check's last CONT.
void ARELCHECK();
void ARCHECKSUMM();
void ARCHECKCONT(int mode);
void VARDENSCHECK();
// The automatic (WA) and manual (WM) well-area checks enter each other: EXAC and APPR.
void WELLAREAELEMENTCHECK();
void WACHECKSUMMARY();
void BESSELWELLCHECK();
void WMCHECKSUMMARY();
// TRACE CHECK, and its start-point test: TRUE (after its two lines) when TRMOVE ends a pathline
// at once at (x, y, z); code is TRMOVE's.
void TRACECHECK();
LOGICAL LFTRBADSTART(float x, float y, float z, float S, float DIST, float T, int& code);
// SD/CUREL-CHECK, entered by CURE and SDAT.
void SDCURELCHECK();
// Curvilinear strings: mode 2 restricts to the check's selection (CUSTATE CHKTYPE, CHKLAYER,
// CHKFIRST..CHKLAST).
void CUCHECKSUMMARY();
void CUCHECKCONTROL(int mode);

}  // namespace core
