// Fixture of the string tests: strings added as the GUI adds them, and segment access.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "core/aquifer/strings.h"
#include "support/core_fixture.h"

class StrTest : public CoreTest {
 protected:
  using cd = core::cdouble;

  // A string with the key, created as the GUI creates it; true when it was stored.
  static bool addString(const std::string& key, bool open = true) {
    std::vector<int> codes(key.begin(), key.end());
    return core::isTrue(core::STRADDSTRING(codes.data(), static_cast<int>(codes.size()),
                                           core::LF(open)));
  }
  // A segment appended to the last string; true when it was stored.
  static bool line(cd start, cd end) {
    cd tip;
    return core::isTrue(core::STRADDSEGMENT(core::LTRUE, start, end, tip));
  }
  static bool curve(cd start, cd tip, cd end) {
    return core::isTrue(core::STRADDSEGMENT(core::LFALSE, start, end, tip));
  }
  // Store index of segment q of string s.
  static int seg(int s, int q) { return core::STRGETFIRSTNODE(s) + q - 1; }
  static cd node(int i) {
    cd z;
    core::STRGETNODE(z, i);
    return z;
  }
  static cd tip(int i) {
    cd z;
    core::STRGETTIP(z, i);
    return z;
  }
  static cd arcA(int i) {
    cd a;
    core::STRGETARCC(a, i);
    return a;
  }
  static std::string key(int s) {
    core::KeyText k;
    core::STRGETKEY(s, k);
    return std::string(k.view());
  }
};
