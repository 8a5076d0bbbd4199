/*
 * Turns canvas mouse events into camera moves, properties dialogs and points for the core's TRACE
 * module. The zoom tool pans on a drag, and its panel adds up held frames until a camera step is
 * due. An edit click runs a chain of searches, from selected objects through visible ones to well
 * areas, and falls back to the global aquifer. The cross and trace tools store their point through
 * Pick, which first asks whether the console and the TRACE module permit it, and only then run a
 * command. Shared state comes from app(), whose pointers can be null; the edit tool tests the
 * store once, before its searches.
 */
#include "gui/tools/StandardTools.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "gui/app/AppContext.h"
#include "gui/aquifer/Aquifer.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/SolveState.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/curvi/CurviDataPoint.h"
#include "gui/curvi/CurviString.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/store/Geometry.h"
#include "gui/app/GraphicsWindow.h"
#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/polygon/Polygon.h"
#include "gui/util/TextUtil.h"
#include "gui/well/Well.h"
#include "sre/imgui_sre.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

using P = std::complex<double>;
using Kind = ArrayContainer_c::Kind;

// The kinds the edit tool searches, in its order: the wells, then the five variable-strength
// area kinds, then the five aquitard kinds.
constexpr Kind kEditKinds[] = {
    Kind::kGivenWell, Kind::kHeadWell, Kind::kTheissWell,
    Kind::kResistanceVA, Kind::kLeakyVA, Kind::kGivenVA, Kind::kMResistanceVA, Kind::kPhreaticVA,
    Kind::kResistanceAT, Kind::kHeadAT, Kind::kLeakyAT, Kind::kMultiResistanceAT,
    Kind::kMultiHeadAT};

// Families without a properties dialog: a dialog queued for them would never close and would
// keep every later dialog off the screen.
bool HasPropertiesDialog(AEMObject_c* object) {
  const int type = object->GetTypeId();
  switch (ArrayContainer_c::KindOfType(type)) {
    case Kind::kTheissWell:
    case Kind::kMResistanceVA:
    case Kind::kPhreaticVA:
    case Kind::kMultiResistanceAT:
    case Kind::kMultiHeadAT: return false;
    default: break;
  }
  // These two families are told apart by their type id, as the switch above handles kinds only.
  return type != kTypeDoublet && type != kTypeDensity;
}

void OpenDialog(AEMObject_c* object) { DialogManager::SetupStandardModalDialog(object); }

// A null object or one that is no Element_c fails the cast and counts as not near, so callers need
// no type test of their own.
bool IsNear(AEMObject_c* object, const P& p, double d) {
  auto* element = dynamic_cast<Element_c*>(object);
  return element != nullptr && element->IsNear(p, d) != 0;
}

bool OnLayer(AEMObject_c* object, int layer) {
  auto* element = dynamic_cast<Element_c*>(object);
  return element != nullptr && element->GetLayer() == layer;
}

// A polygon is hit through its nodes or sides; both tests use the same distance d.
bool PolygonNear(AEMObject_c* object, const P& p, double d) {
  auto* polygon = dynamic_cast<PolygonBase_c*>(object);
  return polygon != nullptr && (polygon->IsNearNode(p, d) != 0 || polygon->IsNearSide(p, d) != 0);
}

int CurrentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }

// The store's string array holds curvilinear strings only.
CurviString_c* StringAt(InfArray<AEMObject_c*>& strings, int i) {
  // The cast is unchecked: an object of another class in that array would be undefined behaviour
  // here.
  return static_cast<CurviString_c*>(strings[i]);
}

// The objects of the growable array that lie near p on the current layer, with a dialog.
template <class Visit>
void ForEachNearOnLayer(InfArray<AEMObject_c*>& array, const P& p, double d, Visit visit) {
  const int layer = CurrentLayer();
  for (int i = 0; i < array.Count(); ++i) {
    AEMObject_c* object = array[i];
    // The null test must come first because HasPropertiesDialog dereferences the object. The
    // visitor has no way to stop the loop, so a caller that wants a single hit keeps its own flag.
    if (object != nullptr && HasPropertiesDialog(object) && OnLayer(object, layer) &&
        IsNear(object, p, d))
      visit(object);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Zoom

float ZoomTool::s_accumulator = 0.0f;

ZoomTool::ZoomTool(Toolkit_c* toolkit) : Tool_c("Z", toolkit) {
  m_tooltip =
      "Zoom and pan (mouse drag) map and model\n - Ctrl + =/- or two finger / mouse\n   wheel "
      "scrolling to zoom any time\n - Ctrl + left mouse drag to pan any time\n";
}

bool ZoomTool::GainCurToolFocus() {
  m_optionPanelOpen = true;
  // Accumulate keeps a partial sum when a button is released; without this reset, an earlier short
  // press would make the first step come too soon.
  s_accumulator = 0.0f;
  return true;
}

namespace {
// The move cursor while the zoom tool drags (only with a window).
void MoveCursor(bool on) {
  OrvikView* view = app().view;
  if (view == nullptr || view->Renderer().getSDLWindow() == nullptr) return;
  if (on)
    view->Renderer().Begin(sre::Cursor::SizeAll);
  else
    view->Renderer().End(sre::Cursor::SizeAll);
}
}  // namespace

bool ZoomTool::MouseDown(float, float) {
  // Begin here is paired with End in MouseUp.
  MoveCursor(true);
  return true;
}

bool ZoomTool::MouseMoved(float x, float y, bool leftHeld) {
  if (leftHeld && app().view != nullptr) app().view->PanView({x, y});
  return true;
}

bool ZoomTool::MouseUp(float, float) {
  MoveCursor(false);
  return true;
}

void ZoomTool::Accumulate(int held) {
  constexpr float kPerFrame = 0.3334f;
  // Held for three frames, the sum is 0.3334, 0.6668, then 1.0002, which passes 1 and gives one
  // step. A factor of 0.3333 would reach just 0.9999 and need a fourth frame. With held 0 the sum
  // stays as it is.
  s_accumulator += static_cast<float>(held) * kPerFrame;
  if (std::fabs(s_accumulator) <= 1.0f) return;
  // The cast cuts towards zero, so -1.0002 gives -1 and the sign keeps the direction. The small
  // remainder is dropped, so that every step takes the same number of frames.
  const int steps = static_cast<int>(s_accumulator);
  s_accumulator = 0.0f;
  if (app().view != nullptr) app().view->ZoomSteps(steps);
}

void ZoomTool::OptionPanel() {
  // Beside the toolkit rather than centred on the display: a centred panel would cover the middle
  // of the map, where the zoom is watched (the Trace Elevation panel likewise).
  ImGuiPlaceBesideToolkit(m_reposition);
  if (!ImGui::Begin("Zoom", &m_optionPanelOpen, ImGuiWindowFlags_AlwaysAutoResize)) {
    // ImGui requires End even when Begin answers false.
    ImGui::End();
    return;
  }
  const float side = ImGuiHeightInLines(1.9f);
  ImGui::Button("-", ImVec2(side, side));
  // IsItemActive speaks of the item submitted last, so it has to be read before the next button.
  // It stays true while the button is held, which is what gives repeated steps.
  const bool out = ImGui::IsItemActive();
  ImGui::SameLine();
  ImGui::Button("+", ImVec2(side, side));
  const bool in = ImGui::IsItemActive();
  Accumulate(out ? 1 : in ? -1 : 0);
  ImGuiCloseOnEscape(&m_optionPanelOpen);
  ImGui::End();
}

// ---------------------------------------------------------------------------------------------
// Edit

EditTool_c::EditTool_c(Toolkit_c* toolkit) : Tool_c("E", toolkit) {
  m_tooltip = "Edit the properties of objects";
}

bool EditTool_c::MouseMoved(float, float, bool) { return true; }

bool EditTool_c::SelectedObjects(const P& p, double d) {
  ArrayContainer_c& store = *app().store;
  // The first hit ends the search, so the order of kEditKinds settles overlaps: a selected given
  // well wins over a selected aquitard point at the same spot.
  for (Kind kind : kEditKinds) {
    const ListRef selected = store.Selected(kind);
    for (int i = 0; i < selected.Count(); ++i) {
      AEMObject_c* object = selected[i];
      if (HasPropertiesDialog(object) && IsNear(object, p, d)) {
        OpenDialog(object);
        return true;
      }
    }
  }
  return false;
}

// Tries three things in turn: a selected data point, which ends the click at once; then the data
// points that the strings open themselves; then whole selected strings. The second pass visits all
// strings even after a hit.
bool EditTool_c::SelectedStrings(const P& p, double d) {
  InfArray<AEMObject_c*>& strings = app().store->CurviStrings();
  for (int i = 0; i < strings.Count(); ++i)
    for (CU_c* point : StringAt(strings, i)->CollectSelectedDataPointsNear(p, d)) {
      OpenDialog(point);
      return true;
    }
  bool acted = false;
  for (int i = 0; i < strings.Count(); ++i)
    if (StringAt(strings, i)->OpenDataPointPropertiesNear(p, d) != 0) acted = true;
  if (acted) return true;
  for (int i = 0; i < strings.Count(); ++i)
    if (strings[i]->IsSelected() != 0 && StringAt(strings, i)->IsNearAnyElement(p, d) != 0)
      OpenDialog(strings[i]);
  return false;
}

bool EditTool_c::SelectedOfLayer(const P& p, double d) {
  ArrayContainer_c& store = *app().store;
  // Density points and doublets have no dialog; of the three families only the
  // inhomogeneities are searched.
  bool found = false;
  // The visitor runs for each near object on the layer, so found makes it open the first selected
  // one and ignore the rest.
  ForEachNearOnLayer(store.PolyAquifers(), p, d, [&](AEMObject_c* object) {
    if (!found && object->IsSelected() != 0) {
      OpenDialog(object);
      found = true;
    }
  });
  if (found) return true;
  // Unlike the inhomogeneities above, selected polygons are not filtered by the current layer.
  const ListRef polygons = store.Selected(Kind::kPolygon);
  for (int i = 0; i < polygons.Count(); ++i)
    if (PolygonNear(polygons[i], p, d)) {
      OpenDialog(polygons[i]);
      return true;
    }
  return false;
}

namespace {
// An object near the click, with its test at a tolerance.
struct NearObject {
  AEMObject_c* object;
  std::function<bool(double)> near;
  double distance = 0.0;
};

// The dialogs of the objects, the nearest on top (shown first), the others below it by distance.
void OpenNearestOnTop(std::vector<NearObject>& found, double d) {
  // Elements answer only whether they are near at a tolerance, so the distance is found by
  // bisection. Each object was near at d, and hi stays a tolerance at which it is near. With d = 8
  // and an object near from 3 on, 4 is near, so hi = 4; 2 is not, so lo = 2; the bounds then close
  // in on 3. Thirty halvings leave a gap of d / 2^30. This relies on near staying true as the
  // tolerance grows.
  for (NearObject& n : found) {
    double lo = 0.0, hi = d;  // near at hi
    for (int i = 0; i < 30; ++i) {
      const double mid = 0.5 * (lo + hi);
      (n.near(mid) ? hi : lo) = mid;
    }
    n.distance = hi;
  }
  // Farthest first, because the dialog opened last lies on top. Distances 1, 5, 3 are opened as 5,
  // 3, 1. The stable sort keeps objects at equal distance in the order found, so the later one
  // ends up above.
  std::stable_sort(found.begin(), found.end(), [](const NearObject& a, const NearObject& b) {
    return a.distance > b.distance;
  });
  for (const NearObject& n : found) OpenDialog(n.object);
}
}  // namespace

// Gathers candidates from the different families first and opens them together, so that distance
// decides the order of the dialogs and not the order of the search.
bool EditTool_c::VisibleObjects(const P& p, double d) {
  ArrayContainer_c& store = *app().store;
  std::vector<NearObject> found;
  const auto element = [&](AEMObject_c* object) {
    // The object and p are captured by value because the test is stored and runs later, after the
    // loop variable is gone.
    found.push_back({object, [object, p](double t) { return IsNear(object, p, t); }});
  };
  for (Kind kind : kEditKinds) {
    const ListRef visible = store.Visible(kind);
    for (int i = 0; i < visible.Count(); ++i) {
      AEMObject_c* object = visible[i];
      if (HasPropertiesDialog(object) && IsNear(object, p, d)) element(object);
    }
  }
  InfArray<AEMObject_c*>& strings = store.CurviStrings();
  // A near data point suppresses the whole strings, on any string; otherwise a click on a point
  // would also bring up the dialog of the string it belongs to.
  bool stringObjects = false;
  for (int i = 0; i < strings.Count(); ++i)
    for (CU_c* point : StringAt(strings, i)->CollectDataPointsNear(p, d)) {
      element(point);
      stringObjects = true;
    }
  if (!stringObjects)
    for (int i = 0; i < strings.Count(); ++i)
      if (CurviString_c* string = StringAt(strings, i); string->IsNearAnyElement(p, d) != 0)
        found.push_back(
            {string, [string, p](double t) { return string->IsNearAnyElement(p, t) != 0; }});
  ForEachNearOnLayer(store.ReferencePoints(), p, d, element);
  ForEachNearOnLayer(store.PolyAquifers(), p, d, element);
  for (int i = 0; i < store.PolygonCount(); ++i)
    if (AEMObject_c* polygon = store.PolygonAt(i); PolygonNear(polygon, p, d))
      found.push_back({polygon, [polygon, p](double t) { return PolygonNear(polygon, p, t); }});
  OpenNearestOnTop(found, d);
  return !found.empty();
}

bool EditTool_c::WellAreaChains(const P& p, double d) {
  ArrayContainer_c& store = *app().store;
  const int layer = CurrentLayer();
  const int top = app().values != nullptr ? app().values->BoundaryIsTop() : 1;
  bool any = false;
  const ListRef given = store.All(Kind::kGivenWell);
  for (int i = 0; i < given.Count(); ++i) {
    auto* well = dynamic_cast<GivenWell_c*>(given[i]);
    if (well == nullptr || well->HasWarels() == 0 || well->IsNear(p, d) == 0) continue;
    // A near well with well areas ends the click even when it adds nothing, for instance because
    // its objects are already in the pick list.
    any = true;
    // Objects that were in the pick list before are left out of m_picked, so MouseUp removes just
    // what this click added.
    for (AEMObject_c* object : {well->GetWarelAt(layer, top), well->GetWarelPolygonAt(layer, top)})
      if (object != nullptr && !store.IsInPickList(object)) {
        store.AddToPickList(object);
        m_picked.push_back(object);
      }
  }
  return any;
}

void EditTool_c::GlobalAquifer() {
  ArrayContainer_c& store = *app().store;
  const int layer = CurrentLayer();
  InfAquifer_c* aquifer = store.GetInfAquifer(layer);
  if (aquifer == nullptr) {
    // A layer without one gets it as the "+AQ" tool gives it.
    aquifer = store.NewInfAquifer();
    // The new aquifer gets its layer before its dialog opens.
    aquifer->SetLayer(layer);
  }
  aquifer->OpenPropertiesDialog();
}

bool EditTool_c::MouseDown(float x, float y) {
  // The searches below use the store without testing it, so this return has to stay ahead of them.
  if (app().store == nullptr) return true;
  const P p(x, y);
  const double d = app().graphics != nullptr ? app().graphics->PixelsToWorld(8) : 8.0;
  // The || chain stops at the first search that answers true, so the order of the calls is the
  // priority: selected objects come before visible ones, and well areas come last.
  if (SelectedObjects(p, d) || SelectedStrings(p, d) || SelectedOfLayer(p, d) ||
      VisibleObjects(p, d) || WellAreaChains(p, d))
    return true;
  GlobalAquifer();
  return true;
}

bool EditTool_c::MouseUp(float, float) {
  for (AEMObject_c* object : m_picked) app().store->RemoveFromPickList(object);
  // Without clearing, the next release would remove the same objects again, even if something else
  // had picked them meanwhile.
  m_picked.clear();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Cross and trace

PointTool_c::PointTool_c(const char* label, Toolkit_c* toolkit, const char* toolName)
    : Tool_c(label, toolkit), m_toolName(toolName) {}

// The console test comes first and leaves the tool current, so the user can finish the input and
// click again. The TRACE test drops the current tool. When called from GainCurToolFocus the
// toolkit has already let go of its old tool, so that drop finds nothing to do.
bool PointTool_c::TraceAllowsTool() {
  OrvikConsole* console = app().console;
  if (console != nullptr && console->CursorOff()) {
    ShowUserMessage(std::string("Please complete SECTION INPUT in the Command Console before "
                                "using the ") +
                        m_toolName + " Tool.",
                    "Error");
    return false;
  }
  if (CORElftrcursoron() != 0) return true;
  ShowUserMessage(
      "The cursor has been turned off in the TRACE module. Please turn it back on before using "
      "this tool.",
      "Error");
  if (app().toolkit != nullptr) app().toolkit->DropCurrentTool();
  return false;
}

bool PointTool_c::Pick(float x, float y) {
  if (!TraceAllowsTool()) return false;
  // The point is stored before SetCoordinateValid, which draws the plus at m_point. A refused pick
  // leaves m_point unchanged.
  m_point = P(x, y);
  SetCoordinateValid(true);
  return true;
}

bool PointTool_c::LoseCurToolFocus() {
  // m_point keeps its old value, so HasCoordinate must be asked before the point is used.
  m_valid = false;
  return true;
}

bool PointTool_c::MouseMoved(float, float, bool) { return true; }
bool PointTool_c::MouseUp(float, float) { return true; }

bool PointTool_c::SetCoordinateValid(bool valid) {
  m_valid = valid;
  GraphicsWindow* g = app().graphics;
  if (!m_valid || g == nullptr) return true;
  // Read once, so that the Begin and End calls below go to the same layer.
  const bool section = app().console != nullptr && app().console->SectionMode();
  if (section)
    g->BeginSectionLines(5);
  else
    g->BeginTraceLines(5);
  g->SetColorByType(kColorOlive);
  Geometry_c::DrawPlusMarker(m_point, 9);
  g->SetDrawLevel(kLevelElements);
  if (section)
    g->EndSectionLines();
  else
    g->EndTraceLines();
  return true;
}

void PointTool_c::DrawOverlay() {
  GraphicsWindow* g = app().graphics;
  if (!m_valid || g == nullptr) return;
  g->SetColorByType(kColorPicked);
  Geometry_c::DrawPlusMarker(m_point, 9);
}

CrossTool_c::CrossTool_c(Toolkit_c* toolkit) : PointTool_c("CR", toolkit, "Cross") {
  m_tooltip = "Enter coordinates\nRepeat command (right click)";
}

bool CrossTool_c::GainCurToolFocus() { return TraceAllowsTool(); }

bool CrossTool_c::MouseDown(float x, float y) { return Pick(x, y); }

bool CrossTool_c::RightMouseDown(float x, float y) {
  if (!Pick(x, y)) return false;
  // The pick stands even if the model is not solved; only the command is skipped. The same holds
  // for the trace tool's left click.
  if (!solveState().CheckSolved("The repeated TRACE command")) return true;
  if (app().console != nullptr) app().console->RepeatTraceCommand();
  return true;
}

TraceTool_c::TraceTool_c(Toolkit_c* toolkit) : PointTool_c("TR", toolkit, "Trace") {
  m_tooltip = "Trace a particle from an elevation";
}

bool TraceTool_c::GainCurToolFocus() {
  if (!TraceAllowsTool()) return false;
  if (app().console == nullptr || !app().console->SectionMode()) m_optionPanelOpen = true;
  return true;
}

std::string TraceTool_c::TraceCommand() const {
  if (app().console != nullptr && app().console->SectionMode()) return "trace";
  return "trace " + StreamedFloat(m_elevation);
}

bool TraceTool_c::MouseDown(float x, float y) {
  // The pick comes before the restart so that the tool already holds the new point when TRACE
  // starts.
  if (!Pick(x, y)) return false;
  if (!solveState().CheckSolved("A pathline")) return true;
  if (app().console != nullptr) app().console->RestartTrace(TraceCommand());
  return true;
}

// Moves the point without starting a trace. The same click also opens the elevation panel, through
// Toolkit_c::Draw, while this tool is current.
bool TraceTool_c::RightMouseDown(float x, float y) { return Pick(x, y); }

void TraceTool_c::OptionPanel() {
  OrvikConsole* console = app().console;
  // Returning before Begin needs no End. The open flag is left set, so the panel comes back once
  // section mode or input is over.
  if (console != nullptr && (console->CursorOff() || console->SectionMode())) return;
  ImGuiPlaceBesideToolkit(m_reposition);  // beside the toolkit, not centred (see the Zoom panel)
  if (!ImGui::Begin("Trace Elevation", &m_optionPanelOpen,
                    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    ImGui::End();
    return;
  }
  ImGui::SetNextItemWidth(1.5f * ImGuiStandardWidth());
  // The focus goes to the next widget, the elevation field, and only in the frame the window
  // appears; asking in each frame would hold the keyboard there.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  // Steps of 0 leave out the plus and minus buttons, and the format shows no decimals.
  ImGui::InputFloat("##", &m_elevation, 0.0f, 0.0f, "%.0f");
  if (ImGui::Button("Close", ImGuiButtonSize(1))) m_optionPanelOpen = false;
  ImGuiCloseOnEscape(&m_optionPanelOpen);
  ImGui::End();
}

BlankTool_c::BlankTool_c(const char* label, Toolkit_c* toolkit) : Tool_c(label, toolkit) {
  m_tooltip = "Placeholder Tool (under construction)";
}

void MarkToolPoint() {
  Toolkit_c* toolkit = app().toolkit;
  Tool_c* tool = toolkit != nullptr ? toolkit->CurrentTool() : nullptr;
  // Passing true again redraws the plus at the stored point. HasCoordinate is tested first, as
  // otherwise a tool whose point had lapsed would become valid again.
  if (tool != nullptr && tool->HasCoordinate()) tool->SetCoordinateValid(true);
}

}  // namespace aem
