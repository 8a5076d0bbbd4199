// Fixture for polygon tests: the GUI fixture with a model store in the application context,
// helpers to build polygons, and the store's polygons deleted afterwards.
#pragma once

#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/units.h"
#include "core/testreset.h"
#include "gui/store/ArrayContainer.h"
#include "gui/polygon/Polygon.h"
#include "support/gui_fixture.h"

class PolygonTest : public GuiTest {
 protected:
  using P = std::complex<double>;

  void SetUp() override {
    GuiTest::SetUp();
    aem::app().store = &store_;
  }

  void TearDown() override {
    while (store_.PolygonCount() > 0) store_.DeletePolygon(store_.PolygonAt(0));
    delete store_.PolygonAt(0);  // a polygon being drawn
    GuiTest::TearDown();
  }

  aem::Polygon_c* add(const std::vector<P>& nodes, const char* key) {
    return store_.NewPolygon(nodes.data(), static_cast<int>(nodes.size()), key);
  }

  static std::vector<P> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
  }

  static std::vector<P> nodesOf(aem::PolygonBase_c* polygon) {
    std::vector<P> nodes;
    for (int i = 0; i < polygon->GetNodeCount(); ++i) nodes.push_back(polygon->GetNode(i));
    return nodes;
  }

  // A new core (units closed) set up as at start-up, with the store in the application context:
  // a saved file is then read as in a new run.
  void restartCore(aem::ArrayContainer_c& store) {
    core::resetCoreForTest();
    const int list[1] = {-1};
    core::SETLU(list, 1);
    aem::app().store = &store;
    startCore();
  }

  // The store's elements of KIND deleted and its lists (all, visible, selected) emptied.
  void deleteElements(aem::ArrayContainer_c::Kind kind) {
    const aem::ListRef all = store_.All(kind);
    for (int i = 0; i < all.capacity && all.slot[i] != nullptr; ++i) {
      delete all.slot[i];
      all.slot[i] = nullptr;
    }
    all.Clear();
    store_.Visible(kind).Clear();
    store_.Selected(kind).Clear();
  }

  // The texts of the message boxes shown so far.
  static std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& m : aem::app().messages) texts.push_back(m.text);
    return texts;
  }

  // What the writer writes into a temporary file.
  template <class Writer>
  static std::string written(Writer write) {
    std::FILE* file = std::tmpfile();
    write(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  }

  // The core's error lines ("+++") logged from index `from` on.
  std::vector<std::string> errorLines(std::size_t from) const {
    std::vector<std::string> errors;
    for (const std::string& line : logFrom(from))
      if (line.find("+++") != std::string::npos) errors.push_back(line);
    return errors;
  }

  aem::ArrayContainer_c store_;
};
