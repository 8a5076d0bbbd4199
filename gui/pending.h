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

// What the families' pending drawing draws (tests), from the store's Draw; empty: nothing.
void setPendingStoreDrawForTest(std::function<void()> storeDraw);

// Called with the name of every pending operation as it is recorded (tests).
void setPendingCallHookForTest(std::function<void(const std::string&)> hook);

void resetPendingForTest();

}  // namespace aem
