// The core's callbacks: what the GUI does for each bridge routine of the core. Each callback is
// named E and the bridge routine's name; installCoreCallbacks puts them all into the core's one
// callback table (core::setGuiCallbacks) in place of the headless host's.
//
// Texts arrive as integer character codes with their length; truth values go back as 1 or 0.
// Most callbacks that change the view do nothing before the view has finished its set-up.
#pragma once

#include <string>
#include <string_view>

namespace aem {

void installCoreCallbacks();

// The drawing level of a core pen: -2 -> 0, -1 -> 1, 0 -> 2, 1..7 -> 3..9, any other -> 2.
int MapPenToDrawLevel(int pen);

// The program's fatal stop: the text on standard output, an "Error" box (unless the view is
// hidden and no dump test runs), the exit flag, then a failed assertion, which ends the program.
[[noreturn]] void eDumpModelAndStop(const std::string& text);

// Console and text.
void EREADGUIALINE(int* codes, int& length);
int ELFGUILINETYPED();
void ESENDGUIMENUPATH(const int* codes, int n);
int ELFGUIREPLAY();
void ESHOWGUICONSOLELINE(const int* codes, int n);
void ESHOWGUICONSOLEERROR(const int* codes, int n);
void EPUTGUICONSOLECHAR(int code);
void ESETGUIINTRACE(int flag);
int ELFGUIINTRACE();
void ESETGUISECTIONMODE(int flag);
int ELFGUISECTIONMODE();
void ESETGUICURSOROFF(int flag);
int ELFGUICONSOLEFLAG();
int ELFGUILOADING();
int EREADGUINUMBER(const int* codes, int n, double& value);
void ESHOWGUIERROR(const int* codes, int n);
void ESHOWGUIBUSY();
void EFONTNOTSUPPORTED();
void ETEXTLOGSIZENOTNEEDED();
void EGETGUIPLATFORM(int& platform);
int ELFGUIEXIT();
int EISRUNNINGSTOREDCOMMAND();

// Drawing.
void EMOVEGUIPEN(double x, double y);
void EDRAWGUILINE(double x, double y);
void EDRAWGUICIRCLE(float x, float y, float radius);
void EDRAWGUIMARKER(double x, double y, int size, char symbol);
int EBEGINGUICONTOURS(int pen);
int EBEGINGUISECTIONLINES(int pen);
int EBEGINGUITRACELINES(int pen);
void ECLEARGUICONTOURS();
void ESHOWGUICONTOURS(int flag);
void ESHOWGUITRACELINES(int flag);
void ESETGUIWINDOW(float x1, float y1, float x2, float y2);
int EGETGUICANVASSIZE(int& width, int& height);
float EGETGUIPICKDIST();
void EGETGUIPOINT(float& x, float& y);
int ELFGUIHASPOINT();
void EREDRAWGUI();
void EFLUSHPLOT();

// Model and results.
void EPUSHGUIMODEL();
void ERELOADGUIAQUITARDS();
void ERELOADGUIAREAELEMS();
void ERELOADGUISTRINGS();
void ERELOADGUIDENSITY();
void ERELOADGUIWARELS();
void ESETGUIMODELCHANGED();
void ESETGUIAUTODOUBLETS(int flag);
int ELFGUIAUTODOUBLETS();
void ESETGUIDOUBLETORDER(int order);
int EGETGUIDOUBLETORDER();
void ESETGUIOVERSPEC(int overspec);
int EGETGUIOVERSPEC();
void ERESETGUIRESULTS();
void ERESETRESULTS();
void EGRIDCREATED();
void EPLOTLABEL(int dflt, int n, float start, float incr, float limit);
void EWRITEGUISAVELINE(const int* codes, int& length);
int ELFSAMEPAIRR8(const double p[2], const double q[2]);

// Yield and fatal stop.
void EYIELDTONOTIFIER();
void EDUMPMODELANDSTOP(const int* codes, int n);

// Callbacks that no core routine calls; kept with their effects.
void EDEBUGPRINT(const int* codes, int n);
int EGETPROMPTBLOCK();
void ESETPROMPTBLOCK(int flag);
int ELFGUICURSOROFF();
void ERELOADGUIALL();
// The canvas pixel of a world point: x from the window's left side, y down from its top, in
// pixels of the canvas's units per pixel.
void EWORLDTOPIXEL(double x, double y, double& px, double& py);

}  // namespace aem
