// Fixture for cross-section tests: the SECTION module run on lines until they run out, and the
// drawing cut into polylines (each starts at a move).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/aquifer/aqdata.h"
#include "core/elements/superposition.h"
#include "core/output/plotwin.h"
#include "core/output/sectdata.h"
#include "core/trace/section.h"
#include "trace_fixture.h"

using Polyline = std::vector<std::pair<double, double>>;

// Moves and draws of the recorded drawing, a new polyline at each move.
inline std::vector<Polyline> polylines(const std::vector<host::DrawOp>& ops) {
  std::vector<Polyline> lines;
  for (const auto& op : ops) {
    if (op.kind == host::DrawOp::Move) lines.emplace_back();
    if ((op.kind == host::DrawOp::Move || op.kind == host::DrawOp::Draw) && !lines.empty())
      lines.back().emplace_back(op.x, op.y);
  }
  return lines;
}

class SectionTest : public TraceTestBase {
 protected:
  // The module on these lines; without RETU it stops where the lines end, still inside.
  void section(std::initializer_list<std::string> lines) {
    for (const auto& l : lines) host().script.push_back(l);
    host().clearOutput();
    host().stopRequested = false;  // the model's STOP
    try {
      core::SECINPUT(core::SPHEAD, core::SPPHI, core::SPPSI, core::SPSURF, core::AQBASER4,
                     core::AQBASER4B);
    } catch (const host::EndOfInput&) {
    }
  }
  // The module on "retu" alone: it must return by itself.
  void leave() {
    host().script.push_back("retu");
    host().stopRequested = false;
    core::SECINPUT(core::SPHEAD, core::SPPHI, core::SPPSI, core::SPSURF, core::AQBASER4,
                   core::AQBASER4B);
  }
  // Confined layer with base -3 and top 7 (k 10), head 20 far away, the given elements.
  void aquifer(const std::vector<std::string>& elements) {
    std::vector<std::string> lines = {"aqui", "perm 10", "thic 10", "base -3", "poro 0.25",
                                      "retu", "refe", "5000 0 20", "retu"};
    lines.insert(lines.end(), elements.begin(), elements.end());
    lines.insert(lines.end(), {"solv", "wind -100 -100 100 100"});
    model(lines);
  }
  std::vector<float> window() const {
    return {core::GRIDWIN.X1, core::GRIDWIN.Y1, core::GRIDWIN.X2, core::GRIDWIN.Y2};
  }
};
