// Fixture for curvilinear string tests: the polygon fixture's store with the core set up as at
// start-up (so the STRING module's straight-line tolerance is positive), a canvas over
// (-200, -200)-(200, 200) (view scale W = 200 sqrt 2), helpers to build elements, strings and
// data points, and every string destroyed afterwards.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/store/ArrayContainer.h"
#include "gui/testhooks.h"
#include "support/pending_calls.h"
#include "support/headless_toolkit.h"
#include "support/polygon_fixture.h"

class CurviTest : public PolygonTest {
 protected:
  using P = std::complex<double>;
  static constexpr double kX = 5.0;  // the tools' tolerance in these tests

  void SetUp() override {
    PolygonTest::SetUp();
    startCore();
    aem::app().graphics = &graphics_;
    aem::CUDefaults = aem::CUDefaultTable{};
  }
  void TearDown() override {
    aem::clearDialogsForTest();
    for (aem::CurviString_c* s : own_) delete s;
    aem::InfArray<aem::AEMObject_c*>& strings = store_.CurviStrings();
    for (int i = strings.Count() - 1; i >= 0; --i) delete strings[i];
    strings.Clear();
    aem::InfArray<aem::AEMObject_c*>& aquifers = store_.InfAquifers();  // made at start-up
    for (int i = aquifers.Count() - 1; i >= 0; --i) delete aquifers[i];
    aquifers.Clear();
    store_.PickList().Clear();
    aem::app().graphics = nullptr;
    PolygonTest::TearDown();
  }

  // A complete element (the tip snapped onto the chord when it lies on it).
  static aem::CurviElement_c* element(P start, P tip, P end) {
    auto* e = new aem::CurviElement_c(start);
    e->SetGeometry(start, tip, end, kX);
    return e;
  }
  static aem::CurviElement_c* straight(P start, P end) {
    return element(start, 0.5 * (start + end), end);
  }
  // A string of the test (destroyed at the end) through the nodes, straight elements.
  aem::CurviString_c* polyline(const std::vector<P>& nodes, const char* key = "S") {
    auto* s = new aem::CurviString_c;
    s->SetKey(key);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) s->AddElement(straight(nodes[i], nodes[i + 1]));
    own_.push_back(s);
    return s;
  }
  // A data point of the type and layer attached to the element at the point.
  static aem::CU_c* point(aem::CurviElement_c* e, int type, P at, int layer = 1) {
    aem::CU_c* cu = aem::CU_c::Create(type);
    cu->m_layer = layer;
    cu->m_position = at;
    e->AttachDataPoint(cu);
    return cu;
  }
  static std::vector<P> startNodes(aem::CurviString_c* s) {
    std::vector<P> nodes;
    for (int i = 0; i < s->Count(); ++i) nodes.push_back(s->Element(i)->m_start);
    return nodes;
  }

  aem::GraphicsWindow graphics_;
  std::vector<aem::CurviString_c*> own_;
};

// The properties dialogs, drawn by the GUI toolkit without a back end; buttons are pressed by
// their identifiers.
class CurviDialogTest : public CurviTest {
 protected:
  void SetUp() override {
    CurviTest::SetUp();
    ui_.emplace();
  }
  void TearDown() override {
    ui_.reset();
    CurviTest::TearDown();
  }
  void frame() {
    ImGui::NewFrame();
    aem::DialogManager::ShowTopDialog();
    ImGui::Render();
  }
  // The button of the popup pressed in the next frames (an auto-sized popup settles first).
  void press(const char* title, const char* button) {
    frame();
    frame();
    ImGuiWindow* w = ImGui::FindWindowByName(title);
    ASSERT_NE(w, nullptr) << title;
    ImGui::ActivateItem(w->GetID(button));
    frame();
    frame();
  }
  std::optional<HeadlessToolkit> ui_;
};

// Complex points compared within a tolerance.
#define EXPECT_POINT_NEAR(a, b, tol)          \
  do {                                        \
    const std::complex<double> a_ = (a);      \
    const std::complex<double> b_ = (b);      \
    EXPECT_NEAR(a_.real(), b_.real(), (tol)); \
    EXPECT_NEAR(a_.imag(), b_.imag(), (tol)); \
  } while (0)
