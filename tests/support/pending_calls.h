// A record of named calls that tests make and inspect, and the reset of the GUI's settings that
// outlive a test (the aquifer-inhomogeneity defaults). Header only: every test program uses it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/aquifer/Aquifer.h"
#include "gui/curvi/CurviString.h"
#include "gui/testhooks.h"

namespace aem {

namespace pending_detail {
inline std::vector<std::string>& calls() {
  static std::vector<std::string> v;
  return v;
}
inline std::function<void(const std::string&)>& hook() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace pending_detail

// Names of the calls recorded so far, in order.
inline std::vector<std::string>& pendingCalls() { return pending_detail::calls(); }

// Called with the name of every call as it is recorded.
inline void setPendingCallHookForTest(std::function<void(const std::string&)> hook) {
  pending_detail::hook() = std::move(hook);
}

inline void resetPendingForTest() {
  pending_detail::calls().clear();
  resetPolyAquiferSettingsForTest();
  pending_detail::hook() = nullptr;
}

// A curvilinear string that records each drawing by the store ("CurviString_c::DrawInStateColor
// KEY") before it draws.
class RecordingCurviString : public CurviString_c {
 public:
  explicit RecordingCurviString(const char* key) { SetKey(key); }
  void DrawInStateColor() override {
    pendingCalls().push_back(std::string("CurviString_c::DrawInStateColor ") + GetKey());
    CurviString_c::DrawInStateColor();
  }
};

}  // namespace aem
