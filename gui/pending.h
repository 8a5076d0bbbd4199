// GUI operations that a later part of the GUI owns but that the bridge, the console or the model
// values already call. Each keeps its final signature and does only what keeps the program sound
// (nothing, or answers false/0) and records its call, so tests can see the order of calls. The
// comment names the future home; whoever builds the class moves it there and deletes it here.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/AEMObject.h"
#include "gui/ArrayContainer.h"
#include "gui/Geometry.h"

namespace aem {

// Names of the pending operations called so far, in order ("ArrayContainer_c::PutWells").
std::vector<std::string>& pendingCalls();

// pending: the view's file actions, browsers and quick save are declared in gui/OrvikView.h,
// their bodies in pending.cpp ("OrvikView::OpenFileBrowser TITLE KIND" is recorded).


// pending: the curvilinear strings' searches of the edit tool (gui/CurviString.cpp). For a
// point and a distance: the objects the string's first or second search finds near the point,
// whether an element of the string is near it, and the action of the string's selected
// elements near it (true when one acted).
std::vector<AEMObject_c*> CurviStringSearch(AEMObject_c* string, int search,
                                            const std::complex<double>& point, double distance);
bool CurviStringHasElementNear(AEMObject_c* string, const std::complex<double>& point,
                               double distance);
bool CurviStringActOnSelected(AEMObject_c* string, const std::complex<double>& point,
                              double distance);

// pending: the well-area elements (gui/Warel.cpp): what a given well asks of its chain. The
// chain is entered at any of its elements; none exist until the family does.
enum class WarelAction { Pick, Unpick, Unselect, Select, DrawSelected, DeleteSelected };
AEMObject_c* WarelTop(AEMObject_c* chain);
AEMObject_c* WarelBottom(AEMObject_c* chain);
// Boundary number of an element (layer on a top boundary, layer + 1 on a bottom one).
int WarelBoundary(AEMObject_c* element);
AEMObject_c* WarelOnBoundary(AEMObject_c* chain, int boundary);
AEMObject_c* WarelPolygon(AEMObject_c* element);
// The action on every element the action applies to (Select: the unselected ones, ...).
void WarelChainDo(AEMObject_c* chain, WarelAction action);
// The number of elements the action would apply to.
int WarelChainCount(AEMObject_c* chain, WarelAction action);
// Into the chain above, else below its top element: 1 when it went in.
int WarelInsert(AEMObject_c* chain, AEMObject_c* element);
void WarelSetWell(AEMObject_c* element, AEMObject_c* well);
int WarelCountMissingAT(AEMObject_c* top);
int WarelCountGaps(AEMObject_c* top);
int WarelIsConfined(AEMObject_c* top);



// What the families' pending drawing draws (tests), from the store's Draw; empty: nothing.
void setPendingStoreDrawForTest(std::function<void()> storeDraw);

// Called with the name of every pending operation as it is recorded (tests).
void setPendingCallHookForTest(std::function<void(const std::string&)> hook);

void resetPendingForTest();

}  // namespace aem
