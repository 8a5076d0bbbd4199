// Fixture of the plot kernel tests: console units open, helpers for command lines, drawing
// operations and plot recordings.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/output/fiplot.h"
#include "core/shell/linebuf.h"
#include "core/shell/tokens.h"
#include "core/shell/units.h"
#include "support/core_fixture.h"

class PlotTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const int list[] = {-1};
    core::SETLU(list, 1);
  }

  // Puts text into the command line and tokenizes it.
  static void commandLine(const std::string& text) {
    core::LINEBUF.LINE = text;
    core::TOKENIZE();
  }

  const std::vector<std::string>& lines() { return host().console; }
  const std::vector<std::string>& errors() { return host().errors; }

  std::vector<host::DrawOp> ops(host::DrawOp::Kind kind) {
    std::vector<host::DrawOp> out;
    for (const auto& op : host().drawing)
      if (op.kind == kind) out.push_back(op);
    return out;
  }

  // Starts a recording into name through the FIPL menu.
  void startRecording(const std::string& name) {
    script({"RECO ON", name, "RETU"});
    core::FIPLOT();
    ASSERT_TRUE(core::isTrue(core::FPCOM.LRECORD));
  }
  void stopRecording() {
    script({"RECO OFF", "RETU"});
    core::FIPLOT();
  }

  static std::vector<unsigned char> fileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The 4-byte items of a plot recording, after checking that every record is framed by 256.
  static std::vector<std::int32_t> recordedItems(const std::string& name) {
    const auto bytes = fileBytes(name);
    std::vector<std::int32_t> items;
    EXPECT_EQ(bytes.size() % 264, 0u) << name;
    for (std::size_t pos = 0; pos + 264 <= bytes.size(); pos += 264) {
      std::int32_t head, tail;
      std::memcpy(&head, &bytes[pos], 4);
      std::memcpy(&tail, &bytes[pos + 260], 4);
      EXPECT_EQ(head, 256);
      EXPECT_EQ(tail, 256);
      for (std::size_t k = 0; k < 64; ++k) {
        std::int32_t v;
        std::memcpy(&v, &bytes[pos + 4 + 4 * k], 4);
        items.push_back(v);
      }
    }
    return items;
  }

  // Entries of a recording: the items after the 22 header items, up to the end code (included)
  // or the last non-zero item.
  static std::vector<std::int32_t> recordedCodes(const std::string& name) {
    auto items = recordedItems(name);
    if (items.size() < 22) return {};
    std::vector<std::int32_t> codes(items.begin() + 22, items.end());
    while (!codes.empty() && codes.back() == 0) codes.pop_back();
    return codes;
  }
};
