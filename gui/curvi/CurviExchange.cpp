// Curvilinear strings and the core: the push of a string's geometry into the STRING module and
// of its curvilinear data per layer into the SD/CUREL module, and the rebuild from both. The
// results of the core's entries are not used: the core reports its own refusals.
#include <cstdio>
#include <new>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"

namespace aem {

namespace {

// At a view scale of 2000 a data point read back may lie up to 0.02 world units off its element
// and still be attached.
constexpr double kOnStringTolerance = 1e-5;  // times the view scale

}  // namespace

void CurviString_c::PutGeometryToCore() {
  if (m_elements.Count() == 0) return;
  // The core's flag means open, the reverse of m_closed; ReadGeometryFromCore turns it back.
  COREstraddstring(GetKeyCodes(), GetKeyLength(), m_closed == 0 ? 1 : 0);
  for (int i = 0; i < m_elements.Count(); ++i) {
    CurviElement_c* e = m_elements[i];
    P start = e->m_start;
    P tip = e->m_tip;
    // The tip goes last, after both nodes, unlike the start, tip, end order of SetGeometry.
    COREstraddsegment(0, start, e->m_end, tip);
  }
}

// A string the store does not hold has no STRING number and sends nothing.
void CurviString_c::PutToCore() {
  if (m_elements.Count() == 0 || app().store == nullptr || app().values == nullptr) return;
  // The store counts strings from 0 and the core from 1, so index 0 is sent as string 1; -1 means
  // the store does not hold it.
  const int index = app().store->GetCurviStringIndex(this);
  if (index < 0) return;
  const Values_c& values = *app().values;
  for (int layer = 1; layer <= values.IMaxNumOfLayers(); ++layer) {
    const int type = GetType(layer);
    if (type < kTypeLeakyCU || type > kTypeMResCU) continue;
    CORElfcusetstr(index + 1, type, layer, GetTotalDischarge(layer));
    // The model-wide values go first, then the loop sends each element's own values over them.
    CORElfcugenerateelem(values.m_curviDof, values.m_curviOverspec);
    for (int i = 0; i < m_elements.Count(); ++i) {
      CurviElement_c* e = m_elements[i];
      CORElfcusetelement(i + 1, e->m_dof, e->m_overspec);
      e->m_modified = 0;
    }
    CORElfcusetstrengthflags();
    for (int i = 0; i < m_elements.Count(); ++i) {
      CurviElement_c* e = m_elements[i];
      for (int j = 0; j < e->DataPointCount(); ++j) {
        CU_c* point = e->DataPoint(j);
        // An element keeps the points of all layers in one array, so both type and layer must
        // match.
        if (point->GetTypeId() == type && point->GetLayer() == layer) point->PutToCore();
      }
    }
    if (type == kTypeGivenCU)
      CORElfcusetgiven();
    else
      CORElfcugeneratecon();
  }
  // Reached even when no layer had a type in range; the early returns above leave the flag as it
  // was.
  m_modified = 0;
}

// Elements already present are refilled in place and missing ones appended: with 3 elements and 5
// segments, two are created.
void CurviString_c::ReadGeometryFromCore(int s) {
  int codes[kKeyLength] = {};
  int length = 0;
  core::LOGICAL open = 0;
  double tolerance = 0.0;
  int segments = 0;
  COREstrgetstring(s, codes, length, open, tolerance, segments);
  SetKeyFromCodes(codes, length);
  m_closed = open == 0 ? 1 : 0;
  for (int q = 1; q <= segments; ++q) {
    if (m_elements.Count() < q) {
      auto* e = new (std::nothrow) CurviElement_c();
      if (e == nullptr) infArrayFatal(kInfArrayNoMemory, sizeof kInfArrayNoMemory - 1);
      m_elements.Append(e);
      e->m_string = this;
    }
    CurviElement_c* e = m_elements[q - 1];
    core::LOGICAL line = 0;
    COREstrgetsegment(s, q, line, e->m_start, e->m_end, e->m_tip);
    // The tip is snapped to the chord before the arc is computed from it, as after the edits of
    // nodes and tip.
    e->SnapTipToChord();
    e->ComputeArc();
    e->m_drawable = 1;
    e->m_pointsPlaced = 3;
  }
  LinkToOwner();
}

// Needs the elements from ReadGeometryFromCore, because data points find their element by
// position.
void CurviString_c::ReadDataFromCore(int k, int) {
  int polyline = 0, type = 0, layer = 0, count = 0, controlPoints = 0;
  double discharge = 0.0;
  COREcusendstr(k, polyline, type, layer, discharge, count, controlPoints);
  // Stored before the points are read, since a CUQDrain_c point takes its total from here through
  // GetTotalDischarge.
  if (layer >= 0 && layer < kDischargeSlots) m_totalDischarge[layer] = discharge;
  for (int i = 0; i < m_elements.Count(); ++i)
    COREcusendelement(k, i + 1, m_elements[i]->m_dof, m_elements[i]->m_overspec);
  const double x = CurviViewScale() * kOnStringTolerance;
  for (int j = 1; j <= count; ++j) {
    // The type is the same for all the points, so if one cannot be created the rest are given up
    // too.
    CU_c* point = CU_c::Create(type);
    if (point == nullptr) break;
    point->GetFromCore(k, j);
    point->SetLayer(layer);
    if (type == kTypeQDrainCU) static_cast<CUQDrain_c*>(point)->SetTotalDischarge(GetTotalDischarge(layer));
    CurviElement_c* e = nullptr;
    // Where two elements meet, a selected one wins, otherwise the first in string order.
    if (FindElementNear(point->GetPosition(), e, x) != 0) {
      e->AttachDataPoint(point);
      continue;
    }
    char text[300];
    std::snprintf(text, sizeof text,
                  "Error reading the '%s' string data point located at (%.15le,%.15le); point "
                  "discarded.",
                  point->GetDisplayName(), point->GetPosition().real(),
                  point->GetPosition().imag());
    // The message is built before this, as it takes its name and position from the point.
    delete point;
    ShowUserMessage(text, "Error");
  }
}

}  // namespace aem
