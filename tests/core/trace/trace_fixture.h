// Fixture for pathline tests: models built by commands, the tracer's settings at their reset
// values, and the points and codes of a pathline file read back by a reader of its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/output/gridfile.h"
#include "core/output/plotwin.h"
#include "core/shell/binrec.h"
#include "core/shell/fileio.h"
#include "core/trace/trbuffers.h"
#include "core/trace/trdata.h"
#include "core/trace/trfile.h"
#include "support/core_fixture.h"

// One item of a pathline file: a point record or a bare code.
struct PathItem {
  std::int32_t code = 0;
  float x = 0, y = 0, z = 0, S = 0, T = 0, C = 0;
  std::int32_t layer = 0;
};

// The data of every record of an unformatted file (frames checked), concatenated.
inline std::string recordStream(const std::string& bytes) {
  std::string data;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    std::uint32_t n;
    std::memcpy(&n, bytes.data() + at, 4);
    EXPECT_EQ(n, 25600u);
    EXPECT_LE(at + 8 + n, bytes.size());
    if (at + 8 + n > bytes.size()) break;
    data.append(bytes, at + 4, n);
    std::uint32_t tail;
    std::memcpy(&tail, bytes.data() + at + 4 + n, 4);
    EXPECT_EQ(tail, n);
    at += 8 + n;
  }
  EXPECT_EQ(at, bytes.size());
  return data;
}

// Console lines lose their trailing blanks.
inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

inline std::int32_t i32At(const std::string& s, std::size_t at) {
  std::int32_t v = 0;
  if (at + 4 <= s.size()) std::memcpy(&v, s.data() + at, 4);
  return v;
}
inline float f32At(const std::string& s, std::size_t at) {
  float v = 0;
  if (at + 4 <= s.size()) std::memcpy(&v, s.data() + at, 4);
  return v;
}

// Items from offset at up to and including -1000.
inline std::vector<PathItem> pathItems(const std::string& s, std::size_t at) {
  std::vector<PathItem> items;
  while (at + 4 <= s.size()) {
    PathItem p;
    p.code = i32At(s, at);
    if (p.code == -100 || p.code == -1000) {
      items.push_back(p);
      at += 4;
      if (p.code == -1000) break;
      continue;
    }
    p.x = f32At(s, at + 4), p.y = f32At(s, at + 8), p.z = f32At(s, at + 12);
    p.S = f32At(s, at + 16), p.T = f32At(s, at + 20), p.C = f32At(s, at + 24);
    p.layer = i32At(s, at + 28);
    items.push_back(p);
    at += 32;
  }
  return items;
}

// The expected file, written item by item: little-endian words cut into framed records of
// 25,600 bytes, the last one padded with zeros.
struct Golden {
  std::string data;
  void i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) data.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
  }
  void f32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    i32(static_cast<std::int32_t>(u));
  }
  void point(std::int32_t code, float x, float y, float z, float S, float T, float C,
             std::int32_t layer) {
    i32(code);
    for (float v : {x, y, z, S, T, C}) f32(v);
    i32(layer);
  }
  void plotState() { plotState(core::GRIDWIN, core::GRIDDEF); }
  void plotState(const core::GridWin& win, const core::GridDef& def) {
    const auto* w = reinterpret_cast<const std::int32_t*>(&win);
    for (int k = 0; k < core::GRIDWINWORDS; ++k) i32(w[k]);
    const auto* d = reinterpret_cast<const std::int32_t*>(&def);
    for (int k = 0; k < core::GRIDDEFWORDS; ++k) i32(d[k]);
  }
  std::string file() const {
    std::string out;
    for (std::size_t at = 0; at < data.size(); at += 25600) {
      std::string rec = data.substr(at, 25600);
      rec.resize(25600, '\0');
      out += std::string("\x00\x64\x00\x00", 4) + rec + std::string("\x00\x64\x00\x00", 4);
    }
    return out;
  }
};

class TraceTestBase : public CoreTest {
 protected:
  static constexpr int kUnit = 61;

  void SetUp() override {
    CoreTest::SetUp();
    host().throwOnFatal = true;
  }

  // Commands of the main menu, then the tracer's settings reset and its buffers filled.
  void model(const std::vector<std::string>& lines) {
    for (const auto& l : lines) host().script.push_back(l);
    runMain({"stop"});
    core::TRRESET();
    int ierr = 1;
    core::TRFILL(ierr);
    ASSERT_EQ(ierr, 0);
  }
  // One confined layer (k 10, H 10, base 0, n 0.25, head 20 far away), the given elements, a
  // solve and the window.
  void confined(const std::vector<std::string>& elements, const std::string& window) {
    std::vector<std::string> lines = {"aqui", "perm 10", "thic 10", "base 0", "poro 0.25",
                                      "retu", "refe", "5000 0 20", "retu"};
    lines.insert(lines.end(), elements.begin(), elements.end());
    lines.insert(lines.end(), {"solv", "wind " + window});
    model(lines);
  }

  // A pathline file open for saving with its plot-state block written.
  void startFile(const std::string& name) {
    ASSERT_EQ(core::fioOpen(kUnit, name, "NEW", core::FileForm::Unformatted), 0);
    core::TRSETSAVING(core::LTRUE, kUnit);
    core::TRRESETWRITER();
    int status = 0;
    core::IOBINSTART(core::BIN_WRITE, kUnit, status);
    core::IOPLOTSTATE(core::BIN_WRITE, kUnit, status);
    ASSERT_EQ(status, 0);
  }
  // -1000, the stream finished and the file closed; its items after the plot state.
  std::vector<PathItem> finishFile(const std::string& name) {
    core::TRWRITEPATH(core::TRFILEEND);
    core::TRSETSAVING(core::LFALSE, kUnit);
    core::fioClose(kUnit);
    return pathItems(recordStream(readFile(name)), 312);
  }
};

// TRACE entered through MAIN's TRAC on one confined layer with a well at the origin.
class TraceInputTest : public TraceTestBase {
 protected:
  void SetUp() override {
    TraceTestBase::SetUp();
    confined({"well", "give", "0 0 100 1", "retu"}, "-100 -100 100 100");
    host().clearOutput();
  }
  // TRAC, the lines, and STOP (after a RETU the main menu reads it).
  void trace(std::initializer_list<std::string> lines) {
    host().script.push_back("trac");
    for (const auto& l : lines) host().script.push_back(l);
    host().stopRequested = false;
    runMain({"stop"});
  }
  int count(const std::string& line) {
    const auto& c = host().console;
    return static_cast<int>(std::count(c.begin(), c.end(), rtrim(line)));
  }
  const std::vector<std::string>& errors() { return host().errors; }
};
