// Fixture for the cursor menu and the section view of TRACE: TRACE entered on script lines with
// work areas of its own, and the numbers of report lines read back.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/trace/trinput.h"
#include "trace_fixture.h"

class TraceCursorTestBase : public TraceTestBase {
 protected:
  static constexpr int kSide = 100;  // grid side: 1250 kept points
  static constexpr int kLength = 10000;

  void SetUp() override {
    TraceTestBase::SetUp();
    grid_.assign(kSide * kSide, 0.0f);
    scratch_.assign(kLength, 0.0f);
  }

  // TRACE entered afresh; the lines must leave it (RETU).
  void trace(const std::vector<std::string>& lines) {
    feed(lines);
    core::TRINPUT(grid_.data(), kSide, scratch_.data(), scratch_.data() + kLength / 2, kLength);
  }
  // A trace run resumed, as the GUI does while its in-TRACE flag is up.
  void resume(const std::vector<std::string>& lines) {
    feed(lines);
    core::TRINPUTRESUME(grid_.data(), kSide, scratch_.data(), scratch_.data() + kLength / 2,
                        kLength);
  }
  void resumeSection(const std::vector<std::string>& lines) {
    feed(lines);
    core::TRINPUTSECTION(grid_.data(), kSide, scratch_.data(), scratch_.data() + kLength / 2,
                         kLength);
  }

  int count(const std::string& line) const {
    const auto& c = host().console;
    return static_cast<int>(std::count(c.begin(), c.end(), rtrim(line)));
  }
  // Console lines that begin with prefix.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : host().console)
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }
  // The numbers of a report line: fields of width columns after the first skip columns.
  static std::vector<double> fields(const std::string& line, std::size_t skip, std::size_t width) {
    std::vector<double> v;
    for (std::size_t at = skip; at < line.size(); at += width)
      v.push_back(std::strtod(line.substr(at, width).c_str(), nullptr));
    return v;
  }

  host::Headless& host() const { return host::headless(); }

  std::vector<float> grid_, scratch_;

 private:
  void feed(const std::vector<std::string>& lines) {
    for (const auto& l : lines) host().script.push_back(l);
    host().stopRequested = false;
  }
};
