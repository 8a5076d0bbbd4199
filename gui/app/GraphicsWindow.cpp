/*
 * Collects the lines the GUI and the core draw into layers and keeps the canvas window in step
 * with the core's plot window. A window from the view enters through Set, which may hand it to the
 * core; one from the core enters through SetByORVIK, and two flags keep the sides from feeding
 * each other's windows back. Lines go through MoveTo and LineTo into the container that the route
 * flags select, and Draw puts the containers into the render pass. The store's lines are reused
 * until a mark, a changed key or a settled zoom asks for a build. One pen serves the frame and the
 * core, so its state has to be put back around reused or interrupted drawing.
 */
#include "gui/app/GraphicsWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "gui/app/AppContext.h"
#include "gui/app/GraphicsWindowLayers.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreGate.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/store/Geometry.h"
#include "gui/app/GuiAssert.h"
#include "gui/bridge/OrvikConsole.h"
#include "gui/store/ProjectLine.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/app/OrvikView.h"
#include "gui/tools/Toolkit.h"
#include "sre/Mesh.h"

namespace aem {

namespace {

// One palette row. RGB_Color copies it whole, so equal palette indexes mean equal channels and an
// equal code.
struct PaletteEntry {
  int r, g, b, code;
};

// In the order of PaletteIndex, each with the colour code named after it.
const PaletteEntry kPalette[kPaletteSize] = {
    {0, 0, 0, kColorBlack},
    {255, 255, 255, kColorWhite},
    {170, 170, 170, kColorLightGrey},
    {150, 150, 150, kColorGrey},
    {100, 100, 100, kColorDarkGrey},
    {255, 0, 0, kColorRed},
    {100, 20, 20, kColorDarkRed},
    {20, 100, 20, kColorGreen},
    {10, 50, 10, kColorDarkGreen},
    {40, 40, 200, kColorBlue},
    {20, 20, 100, kColorDarkBlue},
    {255, 0, 255, kColorMagenta},
    {130, 0, 130, kColorPurple},
    {255, 255, 0, kColorYellow},
    {130, 130, 0, kColorOlive},
    {0, 130, 130, kColorTeal},
    {0, 65, 65, kColorDarkTeal},
};

// Without a console this is false, and drawing follows the plan view.
bool sectionMode() { return app().console != nullptr && app().console->SectionMode(); }
// A section shown, or the trace section's menu running (its WIND may come before its plot).
bool sectionUnderWay() {
  return app().console != nullptr && (app().console->SectionMode() || app().console->CursorOff());
}

}  // namespace

RGB_Color::RGB_Color(int paletteIndex) {
  if (paletteIndex < 0 || paletteIndex >= kPaletteSize) paletteIndex = 0;
  const PaletteEntry& e = kPalette[paletteIndex];
  m_r = e.r;
  m_g = e.g;
  m_b = e.b;
  // The corrected index is kept, so colours made from -1 and from 17 both compare equal to black.
  m_palette = paletteIndex;
  m_iColor = e.code;
}

// The palette index alone decides. A default-constructed colour has index 0 and zeros throughout,
// which agrees with the black row, so it passes the asserts as well.
bool RGB_Color::operator==(const RGB_Color& rgb) const {
  if (m_palette != rgb.m_palette) return false;
  AEM_ASSERT(m_iColor == rgb.m_iColor);
  AEM_ASSERT(m_r == rgb.m_r);
  AEM_ASSERT(m_g == rgb.m_g);
  AEM_ASSERT(m_b == rgb.m_b);
  return true;
}

sre::Color RGB_Color::ToSreColor() const {
  // 1/255 rounded: a channel of 255 becomes about 1.0, one of 100 about 0.392.
  constexpr float k = 0.003921569f;
  return sre::Color(m_r * k, m_g * k, m_b * k, 1.0f);
}

int PaletteIndexOfCode(int code) {
  switch (code) {
    case kColorBlue: case 2: return kPaletteBlue;
    case kColorTeal: return kPaletteTeal;
    case 4: case kColorOlive: return kPaletteOlive;
    case kColorMagenta: case 13: return kPaletteMagenta;
    case kColorWhite: case 15: return kPaletteWhite;
    case kColorYellow: case 11: case 14: return kPaletteYellow;
    case kColorLightGrey: return kPaletteLightGrey;
    case kColorDarkGrey: return kPaletteDarkGrey;
    case kColorGreen: return kPaletteGreen;
    case kColorRed: return kPaletteRed;
    case kColorGrey: return kPaletteGrey;
    case kColorDarkBlue: return kPaletteDarkBlue;
    case kColorDarkGreen: return kPaletteDarkGreen;
    case kColorDarkTeal: return kPaletteDarkTeal;
    case kColorDarkRed: return kPaletteDarkRed;
    case kColorPurple: return kPalettePurple;
    default: return kPaletteBlack;
  }
}

float DepthOfLevel(int level) {
  static const float kDepth[10] = {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  // A level outside the table gets 0.0, the same depth as level 2, kLevelElements.
  return level >= 0 && level <= 9 ? kDepth[level] : 0.0f;
}

float LineWidthInPixels(int widthCode, int widthModifier, float displayScale) {
  // Width codes 2 to 6 give a base of 1 to 5, any other code 2; modifiers 2 to 6 add 0 to 4, any
  // other nothing. The default pen (3, 3) gives 2 + 1 = 3 pixels at scale 1, and the code 2 that
  // Draw sets gives 1 + 1 = 2.
  const int base = widthCode >= 2 && widthCode <= 6 ? widthCode - 1 : 2;
  const int extra = widthModifier >= 2 && widthModifier <= 6 ? widthModifier - 2 : 0;
  return static_cast<float>(base + extra) * displayScale;
}

// ---------------------------------------------------------------------------------------------
// CanvasCoordinates

bool CanvasCoordinates::IsValid(float x1, float y1, float x2, float y2) {
  return x1 < x2 && y1 < y2;  // false for a NaN as well
}

// Makes the window its own covered area, so a caller with a wider one must copy it into m_covered
// after this call, not before. m_plan stands still during a section, which leaves WriteWindow a
// plan window to write.
void CanvasCoordinates::Store(float x1, float y1, float x2, float y2) {
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
  m_covered[0] = x1, m_covered[1] = y1, m_covered[2] = x2, m_covered[3] = y2;
  if (!sectionUnderWay()) m_plan[0] = x1, m_plan[1] = y1, m_plan[2] = x2, m_plan[3] = y2;
}

// Keeps the core-side counterpart of m_plan, which WriteWindow needs when the core's window does
// not follow the canvas.
void CanvasCoordinates::NoteCoreWindow(const float window[4]) {
  if (!sectionUnderWay()) std::copy(window, window + 4, m_planCore);
}

void CanvasCoordinates::HandToCore() {
  const float* c = m_covered;
  Handed handed{{c[0], c[1], c[2], c[3]}, {m_x1, m_y1, m_x2, m_y2}};
  // An older entry with the same covered window is dropped first, so a look-up by that window
  // finds the canvas window it was last handed for.
  std::erase_if(m_handed, [&](const Handed& h) { return std::equal(c, c + 4, h.covered); });
  m_handed.insert(m_handed.begin(), handed);
  if (m_handed.size() > kHandedKept) m_handed.pop_back();
  NoteCoreWindow(c);
  // The core calls below can come back through SetByORVIK. Without the flag the echo would count
  // as a new window from the core, notify the view and mark the drawing changed on every push.
  m_pushing = true;
  COREplsetwindow(c[0], c[1], c[2], c[3]);
  COREdrawin();
  COREplendplot();
  m_pushing = false;
  // Both sides now hold the canvas's window, so the next Set may hand its window over again.
  m_setByCore = false;
}

void CanvasCoordinates::Set(float x1, float y1, float x2, float y2) {
  const float window[4] = {x1, y1, x2, y2};
  Set(window, window);
}

void CanvasCoordinates::Set(const float window[4], const float covered[4]) {
  if (!IsValid(window[0], window[1], window[2], window[3])) return;
  Store(window[0], window[1], window[2], window[3]);
  // An unusable covered area does not refuse the window: m_covered then stays as Store left it,
  // equal to the window itself.
  if (IsValid(covered[0], covered[1], covered[2], covered[3]))
    std::copy(covered, covered + 4, m_covered);
  // Once the core has set a window, Set changes only the canvas until HandToCore or
  // SetSetByCore(false) clears the flag.
  if (!m_setByCore && CORElfplfitwindow() != 0) HandToCore();
}

void CanvasCoordinates::SetByORVIK(float x1, float y1, float x2, float y2) {
  if (m_pushing) return;  // the core echoing the window the canvas hands over
  if (!IsValid(x1, y1, x2, y2)) {
    if (app().console != nullptr)
      app().console->AddErrorMessage("Bad canvas coordinates in CanvasCoordinates::Set.");
    return;
  }
  // Set before the view is told, so that a Set made in answer to CoreWindowChanged does not hand
  // the core's window back to it.
  m_setByCore = true;
  const float w[4] = {x1, y1, x2, y2};
  NoteCoreWindow(w);
  // The match is exact, float by float. Say the canvas window 0, 0, 100, 100 was handed over as
  // -20, 0, 120, 100: when the core applies the latter again, the canvas returns to 0, 0, 100, 100
  // instead of widening.
  const auto handed = std::find_if(m_handed.begin(), m_handed.end(), [&](const Handed& h) {
    return std::equal(w, w + 4, h.covered);
  });
  if (handed != m_handed.end()) {
    Store(handed->window[0], handed->window[1], handed->window[2], handed->window[3]);
    // Store has just set m_covered to the canvas window, so the core's wider one has to be written
    // over it.
    std::copy(w, w + 4, m_covered);
  } else {
    Store(x1, y1, x2, y2);
  }
  AEM_ASSERT(app().view != nullptr);
  app().view->CoreWindowChanged();
  MarkModelDrawingChanged();  // a new window, not a zoom under way: the lines at its scale now
}

// The margin comes from the width and is used for both axes: x 0 to 200 and y 0 to 50 give a = 10,
// so -10 to 210 and -10 to 60. Later calls in the section add nothing; a call outside section mode
// readies the margin for the next entry.
void CanvasCoordinates::WidenForSection(float& x1, float& y1, float& x2, float& y2) {
  if (!sectionMode()) {
    m_sectionMarginGiven = false;
    return;
  }
  if (m_sectionMarginGiven) return;
  const float a = 0.05f * (x2 - x1);
  x1 -= a;
  y1 -= a;
  x2 += a;
  y2 += a;
  m_sectionMarginGiven = true;
}

void CanvasCoordinates::GetStoredWindow(float& x1, float& y1, float& x2, float& y2) const {
  x1 = m_x1;
  y1 = m_y1;
  x2 = m_x2;
  y2 = m_y2;
}

void CanvasCoordinates::GetCoveredWindow(float& x1, float& y1, float& x2, float& y2) const {
  x1 = m_covered[0];
  y1 = m_covered[1];
  x2 = m_covered[2];
  y2 = m_covered[3];
}

// Changes state: the first call in a section uses up its margin, and the stored window stays
// unwidened. Code that only wants to look should take GetStoredWindow.
void CanvasCoordinates::GetWindow(float& x1, float& y1, float& x2, float& y2) {
  GetStoredWindow(x1, y1, x2, y2);
  WidenForSection(x1, y1, x2, y2);
}

// Unconditional, unlike Set: neither m_setByCore nor the core's fit setting is asked.
void CanvasCoordinates::PushWindowToCore() { HandToCore(); }

void CanvasCoordinates::SaveWindow(int slot) {
  if (slot != 1 && slot != 2) return;
  // A window set for the section (a WIND before its plot included) is no plan to come back to.
  if (slot == 2 && sectionUnderWay()) return;
  float* s = slot == 1 ? m_slot1 : m_slot2;
  s[0] = m_x1;
  s[1] = m_y1;
  s[2] = m_x2;
  s[3] = m_y2;
  // WriteWindow writes the core's own window when it does not follow the canvas, so the plan's is
  // saved beside the canvas window.
  if (slot == 2) COREplgetwin(m_slot2Core[0], m_slot2Core[1], m_slot2Core[2], m_slot2Core[3]);
  (slot == 1 ? m_saved1 : m_saved2) = true;
}

void CanvasCoordinates::RestoreWindow(int slot) {
  if (slot != 1 && slot != 2) return;
  bool& saved = slot == 1 ? m_saved1 : m_saved2;
  if (!saved) return;
  // Cleared before the window is applied, so a call that came back here from the view would find
  // nothing to restore.
  saved = false;
  if (slot == 1) {
    SetByORVIK(m_slot1[0], m_slot1[1], m_slot1[2], m_slot1[3]);
    return;
  }
  // The plan's own window, not one the core was handed: no look-up among those.
  if (!IsValid(m_slot2[0], m_slot2[1], m_slot2[2], m_slot2[3])) return;
  m_setByCore = true;
  Store(m_slot2[0], m_slot2[1], m_slot2[2], m_slot2[3]);
  AEM_ASSERT(app().view != nullptr);
  app().view->CoreWindowChanged();
  MarkModelDrawingChanged();
}

// The cast precedes the subtraction, so the difference is taken in double. A window of 300 by 400
// gives 250.
double CanvasCoordinates::HalfDiagonal() const {
  return 0.5 * std::hypot(static_cast<double>(m_x1) - m_x2, static_cast<double>(m_y1) - m_y2);
}

// Outside a section this writes the canvas window if the core's follows it, else the core's plot
// window. During a section the kept plan counterpart of the same kind takes its place. GetWindow
// adds no margin here, because its branch is reached only with section mode off.
void CanvasCoordinates::WriteWindow(std::FILE* file) {
  const bool fit = CORElfplfitwindow() != 0;
  float w[4] = {0, 0, 0, 0};
  if (sectionUnderWay()) {
    // The plan the section was opened from, as RETU brings it back.
    const float* plan = fit ? (m_saved2 ? m_slot2 : m_plan)
                            : (m_saved2 ? m_slot2Core : m_planCore);
    std::copy(plan, plan + 4, w);
  } else if (fit) {
    GetWindow(w[0], w[1], w[2], w[3]);
  } else {
    COREplgetwin(w[0], w[1], w[2], w[3]);
  }
  WriteProjectLine(file, {"window", w[0], w[1], w[2], w[3]});
  if (fit) WriteProjectLine(file, {"fitwindow"});
}

// ---------------------------------------------------------------------------------------------
// GraphicsWindow

void MarkModelDrawingChanged() {
  // Without a graphics window there is nothing to mark, and a new one starts with m_storeDirty
  // set, so its first build is not lost.
  if (app().graphics != nullptr) app().graphics->MarkModelChanged();
}

namespace {

// Units per pixel follow the camera's window in float: a pan may round them in the last digits,
// which moves no marker by a visible amount.
bool sameScale(double a, double b) {
  // The tolerance is relative: 2.0 and 2.000001 count as equal (limit about 2e-6), 2.0 and 2.00001
  // do not.
  return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

bool StoreDrawKey::SameScale(const StoreDrawKey& o) const {
  return sameScale(unitsPerPixel, o.unitsPerPixel);
}

// A member added to StoreDrawKey must be compared here and filled in CurrentStoreKey, or a change
// of it will not rebuild the store's lines.
bool StoreDrawKey::SameButScale(const StoreDrawKey& o) const {
  return store == o.store && toolkit == o.toolkit && tool == o.tool &&
         setupDone == o.setupDone && resultsMode == o.resultsMode &&
         coreAtRest == o.coreAtRest && coreIdle == o.coreIdle && layer == o.layer &&
         top == o.top && bed == o.bed && curviToolActive == o.curviToolActive &&
         background == o.background && contrast == o.contrast && penPalette == o.penPalette &&
         penWidth == o.penWidth && penLevel == o.penLevel && widthModifier == o.widthModifier &&
         displayScale == o.displayScale;
}

GraphicsWindow::GraphicsWindow()
    : m_layers(std::make_unique<Layers>()), m_canvas(std::make_unique<CanvasCoordinates>()) {
  // TargetLayer and LastContourPlot call back() without a check, so the list needs a layer from
  // the start.
  m_contourLayers.push_back(std::make_shared<sre::LineContainer>());
}

// Defined here because unique_ptr can destroy Layers only where that type is complete.
GraphicsWindow::~GraphicsWindow() = default;

sre::Color GraphicsWindow::GetBackgroundColor() const { return m_background.ToSreColor(); }

void GraphicsWindow::ClearResultsActivity() { m_layers->trace.clear(); }

void GraphicsWindow::ClearSectionLines() { m_layers->section.clear(); }

void GraphicsWindow::SectionEntered() {
  // On a repeated entry the trace layer may already hold the section's own lines; swapping again
  // would lose the plan's pathlines.
  if (m_planTraceKept) return;
  std::swap(m_layers->trace, m_layers->planTrace);
  m_layers->trace.clear();
  m_planTraceKept = true;
  m_planTraceBack = false;
}

// A clear during the section just empties the trace layer. After SectionLeft the first clear also
// swaps the plan's pathlines back in and resets both flags, so the clears that follow are plain
// again.
void GraphicsWindow::ClearTraceLinesOfCore() {
  m_layers->trace.clear();
  if (!m_planTraceBack) return;
  std::swap(m_layers->trace, m_layers->planTrace);
  m_layers->planTrace.clear();
  m_planTraceKept = m_planTraceBack = false;
}

void GraphicsWindow::SetInFrameRender(bool flag) {
  m_inFrameRender = flag;
  coreGate().SetFrameRender(flag);
}

bool GraphicsWindow::AnyRoute() const {
  return m_coreLayoutRoute || m_contourRoute || m_traceRoute || m_sectionRoute;
}

// With no route on, lines go to the store layer only while DrawStoreElements is building;
// otherwise they go to the model layer and last until the next Draw empties it.
sre::LineContainer& GraphicsWindow::TargetLayer() {
  if (m_coreLayoutRoute) return m_layers->coreLayout;
  if (m_contourRoute) return *m_contourLayers.back();
  if (m_traceRoute) return m_layers->trace;
  if (m_sectionRoute) return m_layers->section;
  return m_buildingStore ? m_layers->store : m_layers->model;
}

void GraphicsWindow::MoveTo(const std::complex<double>& point) {
  // Outside a frame a line is taken only under a route, whose layer outlives the frame. Otherwise
  // the pen does not move at all.
  if (m_pass == nullptr && !AnyRoute()) return;
  m_penX = static_cast<float>(point.real());
  m_penY = static_cast<float>(point.imag());
  // The depth is fixed when the pen moves. Change the level before MoveTo, not between MoveTo and
  // LineTo, or the segment runs from the old depth to the new one.
  m_penZ = DepthOfLevel(m_pen.m_level);
}

void GraphicsWindow::LineTo(const std::complex<double>& point) {
  if (m_pass == nullptr && !AnyRoute()) return;
  // The start has to be copied before MoveTo overwrites the pen position. Each call adds a
  // separate two-point segment with the pen's colour and width of that moment.
  const glm::vec3 from(m_penX, m_penY, m_penZ);
  MoveTo(point);
  const float width = LineWidthInPixels(m_pen.m_width, m_pen.m_widthModifier, m_displayScale);
  TargetLayer().add({from, glm::vec3(m_penX, m_penY, m_penZ)}, m_pen.m_color.ToSreColor(), width,
                    sre::MeshTopology::Lines);
}

RGB_Color GraphicsWindow::ColorOfType(int code) const {
  const RGB_Color color(PaletteIndexOfCode(code));
  // A colour too near the background is drawn in the contrast colour.
  const int dr = color.m_r - m_background.m_r, dg = color.m_g - m_background.m_g,
            db = color.m_b - m_background.m_b;
  // Squared distances are compared, so no root is needed. On black, dark green (10, 50, 10) gives
  // 2700, below 3600, and turns into the contrast colour; green (20, 100, 20) gives 10800 and
  // stays.
  return dr * dr + dg * dg + db * db < kMinColourDistance * kMinColourDistance ? m_contrast
                                                                                : color;
}

void GraphicsWindow::SetColorByType(int code) { m_pen.m_color = ColorOfType(code); }

void GraphicsWindow::SetBackground(int index) {
  const RGB_Color background(index == 0   ? kPaletteBlack
                             : index == 1 ? kPaletteWhite
                                          : kPaletteGrey);
  if (background == m_background) return;
  m_background = background;
  m_contrast = RGB_Color(index == 0 ? kPaletteWhite : kPaletteBlack);
  m_pen.m_color = m_contrast;
  // A change of background also puts the line width back to medium, so a caller with another
  // modifier must set it after this call.
  m_pen.m_widthModifier = 3;
  m_backgroundChanged = true;
}

// While the route is on, MoveTo and LineTo work outside a frame too. The result is the level
// passed in, not the one the pen had before.
int GraphicsWindow::BeginContourLines(int level) {
  m_contourRoute = true;
  m_pen.m_level = level;
  return level;
}

// TargetLayer asks for the contour route first, so trace lines land in the trace layer only once
// EndContourLines has been called.
int GraphicsWindow::BeginTraceLines(int level) {
  m_traceRoute = true;
  m_pen.m_level = level;
  return level;
}

int GraphicsWindow::BeginSectionLines(int level) {
  m_sectionRoute = true;
  m_pen.m_level = level;
  return level;
}

void GraphicsWindow::ClearContourPlot(bool force) {
  if (!force && coreGate().RunsQueuedCommands()) return;
  // The layers are let go rather than emptied, so a holder of a pointer from LastContourPlot keeps
  // its lines.
  m_contourLayers.clear();
  m_contourLayers.push_back(std::make_shared<sre::LineContainer>());
}

bool GraphicsWindow::ContoursShown() const {
  if (!m_showContourPlot) return false;
  for (const auto& layer : m_contourLayers)
    if (layer != nullptr && !layer->empty()) return true;
  return false;
}

void GraphicsWindow::AddContourPlot(std::shared_ptr<sre::LineContainer> layer) {
  // The list may be empty only until the push below, which adds a layer even for a null argument.
  if (CORElfplautoclear() != 0) m_contourLayers.clear();
  m_contourLayers.push_back(layer != nullptr ? std::move(layer)
                                             : std::make_shared<sre::LineContainer>());
}

void GraphicsWindow::SetUnitsPerPixel(double units) {
  // DrawStoreElements divides by the scale of the last build, so a zero let in here would spoil
  // its zoom ratio.
  if (units == 0.0 || !std::isfinite(units)) return;
  m_unitsPerPixel = units;
}

// Draw reaches this after DrawCoreLayouts, so the pen members hold what the layouts left. Missing
// objects leave the defaults, and an object that appears later changes the key if its values
// differ from them.
StoreDrawKey GraphicsWindow::CurrentStoreKey() const {
  AppContext& a = app();
  StoreDrawKey k;
  k.store = a.store;
  k.toolkit = a.toolkit;
  k.tool = a.toolkit != nullptr ? a.toolkit->CurrentTool() : nullptr;
  k.setupDone = a.setupDone;
  k.resultsMode = a.view != nullptr && a.view->IsResultsMode();
  k.coreAtRest = coreGate().AtRest();
  k.coreIdle = coreGate().Idle();
  if (a.values != nullptr) {
    k.layer = a.values->Layer();
    k.top = a.values->BoundaryIsTop();
    k.bed = a.values->SBed();
    k.curviToolActive = a.values->m_curviToolActive;
  }
  k.background = m_background.m_palette;
  k.contrast = m_contrast.m_palette;
  k.penPalette = m_pen.m_color.m_palette;
  k.penWidth = m_pen.m_width;
  k.penLevel = m_pen.m_level;
  k.widthModifier = m_pen.m_widthModifier;
  k.displayScale = m_displayScale;
  k.unitsPerPixel = m_unitsPerPixel;
  return k;
}

double GraphicsWindow::Now() const {
  if (m_clock) return m_clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void GraphicsWindow::DrawStoreElements() {
  const StoreDrawKey key = CurrentStoreKey();
  const double now = Now();
  // Compared with the last frame, not the last build: each step of a zoom restarts the wait, and
  // only a pause lets it run out.
  if (!sameScale(key.unitsPerPixel, m_frameScale)) m_scaleChangedAt = now;
  m_frameScale = key.unitsPerPixel;
  // A frame drawn while a command runs may follow the core's changes of the store from its
  // callbacks: it draws the store anew, as every frame did.
  if (!m_storeDirty && key.coreAtRest && key.SameButScale(m_storeKey)) {
    // A zoom under way: the built lines sit where a build would put them and the camera scales
    // them; only their pixel-sized markers and circle segments are of the old scale.
    const bool builtScale = key.SameScale(m_storeKey);
    // The divisor is the scale of a finished build, since m_storeDirty stays set until one
    // succeeds. For lines built at 1.0, a frame at 1.8 during a zoom keeps them, while 2.1 or 0.4
    // builds at once.
    const double ratio = key.unitsPerPixel / m_storeKey.unitsPerPixel;
    const bool zooming = !builtScale && now - m_scaleChangedAt < kZoomSettleSeconds &&
                         ratio <= kZoomKeepFactor && ratio >= 1.0 / kZoomKeepFactor;
    if (builtScale || zooming) {
      if (zooming) requestFrames();  // a frame to build in once the zoom has settled
      // Reused lines must leave the pen where the build left it, because the drawing that follows,
      // and through it the next key, starts from this state.
      m_pen = m_storePen;
      m_penX = m_layers->storePenPosition.x;
      m_penY = m_layers->storePenPosition.y;
      m_penZ = m_layers->storePenPosition.z;
      return;
    }
  }
  // Marks made while drawing count for the next frame.
  m_storeDirty = m_storeDirtyNextFrame;
  m_storeDirtyNextFrame = false;
  m_layers->store.clear();
  // If DrawElements throws, the destructor still ends the store route and marks the store dirty,
  // so the next frame does not reuse a half-filled layer.
  struct Building {
    bool& flag;
    bool& dirty;
    bool done = false;
    ~Building() {
      flag = false;
      if (!done) dirty = true;
    }
  } building{m_buildingStore, m_storeDirty};
  m_buildingStore = true;
  app().store->DrawElements();
  building.done = true;
  // The key taken before the build is kept, because DrawElements may move the pen settings and the
  // next frame also takes its key before drawing.
  m_storeKey = key;
  m_storePen = m_pen;
  m_layers->storePenPosition = glm::vec3(m_penX, m_penY, m_penZ);
  ++m_storeBuilds;
}

void GraphicsWindow::DrawStoreLayer(sre::RenderPass& pass) {
  // True when a build has happened since the last call. The drawn count starts at -1, so the first
  // call counts as rebuilt too.
  const bool rebuilt = m_storeBuilds != m_storeBuildsDrawn;
  m_storeBuildsDrawn = m_storeBuilds;
  if (!m_storeImageEnabled || !m_layers->storeImage.draw(pass, m_layers->store, rebuilt))
    m_layers->store.draw(pass);
}

void GraphicsWindow::Draw(sre::RenderPass& pass) {
  m_pass = &pass;
  m_layers->model.clear();
  m_pen.m_width = 2;
  const bool idle = coreGate().AtRest();
  if (idle) m_layers->coreLayout.clear();
  // Inside a core call the core may be half-way through a line under one of its routes: this
  // frame's drawing stays out of its layers and leaves its pen as it found it.
  const bool routes[3] = {m_contourRoute, m_traceRoute, m_sectionRoute};
  const Pen corePen = m_pen;
  const glm::vec3 corePosition(m_penX, m_penY, m_penZ);
  if (!idle) m_contourRoute = m_traceRoute = m_sectionRoute = false;

  const bool section = sectionMode();
  if (!section) {
    m_pen.m_level = kLevelElements;
    if (app().store != nullptr) {
      app().store->DrawCoreLayouts();
      DrawStoreElements();
    }
    if (m_showContourPlot)
      for (const auto& layer : m_contourLayers) layer->draw(pass);
    if (m_showTraceLines) m_layers->trace.draw(pass);
  }
  if (app().view != nullptr && app().view->IsResultsMode()) m_layers->section.draw(pass);
  m_pen.m_level = kLevelTools;
  // Overlay lines drawn here without a route collect in the model layer, so the hook must run
  // before that layer goes into the pass at the end.
  if (app().view != nullptr) app().view->CallToolFrameHook();
  m_pen.m_level = kLevelElements;

  if (!idle) {
    // The routes can come back now: what follows only puts filled layers into the pass and adds no
    // lines through the pen.
    m_contourRoute = routes[0];
    m_traceRoute = routes[1];
    m_sectionRoute = routes[2];
    m_pen = corePen;
    m_penX = corePosition.x;
    m_penY = corePosition.y;
    m_penZ = corePosition.z;
  }
  // The core's layouts and the store's elements belong to the plan view of the model.
  if (!section) {
    m_layers->coreLayout.draw(pass);
    if (app().store != nullptr) DrawStoreLayer(pass);
  }
  m_layers->model.draw(pass);
}

void GraphicsWindow::TakeCoreWindow() {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  COREplgetwin(x1, y1, x2, y2);
  // Taking the core's path marks the window as the core's, so Set does not hand it back, and an
  // unusable window leaves the canvas as it was. The view must already exist, since SetByORVIK
  // calls it.
  m_canvas->SetByORVIK(x1, y1, x2, y2);
  COREdrawin();
  COREplendplot();
}

}  // namespace aem
