// The canvas: the world window (CanvasCoordinates), the pen and the line layers that every
// drawing of the GUI and of the core lands in, in world coordinates through MoveTo/LineTo.
//
// Layers, each an engine line container:
// - store: the store's elements, rebuilt only in a frame after a change (see StoreDrawKey and
//   MarkModelChanged); the first frame without a build draws them into an image
//   (sre::LayerImage) that later frames put in its place, the camera moving it by whole pixels
//   (frames that build, and frames where no image can be made, draw the lines directly). A zoom
//   keeps the built lines, scaled by the camera (markers and circles keep the sizes and
//   segments of the old scale), until the scale has not changed for kZoomSettleSeconds or has
//   left kZoomKeepFactor of the built one; that frame, or an earlier one that builds anyway,
//   builds them at the new scale. A window set by the core builds at once;
// - model: emptied at the start of every frame; the tool overlay and any line drawn outside the
//   store's rebuild;
// - core layout: the store's calls of the core's map and layout routines, filled through the
//   core-layout route in Idle frames only and kept over frames drawn while the core runs;
// - contour plots: a list, never empty, lines go into the last one;
// - trace (pathlines in plan) and section (the vertical cross-section).
// LineTo picks the first route that is on: core layout, contour, trace, section, else model.
//
// Re-entrancy: a frame drawn while the core is not Idle (from its yield or a line wait) keeps the
// last Idle frame's core layouts and switches the contour, trace and section routes off around
// its own drawing, so none of the frame's lines land in the core's layers.
#pragma once

#include <complex>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace sre {
class Color;
class LineContainer;
class RenderPass;
}  // namespace sre

namespace aem {

// The palette's entries (RGB_Color's index; the colours are in GraphicsWindow.cpp).
enum PaletteIndex : int {
  kPaletteBlack = 0, kPaletteWhite = 1, kPaletteLightGrey = 2, kPaletteGrey = 3,
  kPaletteDarkGrey = 4, kPaletteRed = 5, kPaletteDarkRed = 6, kPaletteGreen = 7,
  kPaletteDarkGreen = 8, kPaletteBlue = 9, kPaletteDarkBlue = 10, kPaletteMagenta = 11,
  kPalettePurple = 12, kPaletteYellow = 13, kPaletteOlive = 14, kPaletteTeal = 15,
  kPaletteDarkTeal = 16,
};
inline constexpr int kPaletteSize = 17;

// The core's colour codes (its pens' colours; SetColorByType), each named after the palette
// entry it draws in (PaletteIndexOfCode). The codes that repeat an entry (2 blue, 4 olive,
// 11 and 14 yellow, 13 magenta, 15 white) and 16 (black) have no name: the window never asks
// for them.
enum ColorCode : int {
  kColorBlack = 0, kColorBlue = 1, kColorTeal = 3, kColorMagenta = 5, kColorWhite = 6,
  kColorYellow = 7, kColorLightGrey = 8, kColorDarkGrey = 9, kColorGreen = 10, kColorRed = 12,
  kColorGrey = 17, kColorDarkBlue = 18, kColorDarkGreen = 19, kColorDarkTeal = 20,
  kColorDarkRed = 21, kColorPurple = 22, kColorOlive = 23,
};
// The colours of an element's states.
inline constexpr int kColorSelected = kColorMagenta;
inline constexpr int kColorPicked = kColorRed;

// The drawing levels (SetDrawLevel; DepthOfLevel gives each its depth): a higher level is drawn
// over a lower one.
enum DrawLevel : int {
  kLevelElements = 2,        // the elements and the core's layouts
  kLevelSelected = 5,        // the selection, the core's map and the trace's markers
  kLevelPicked = 6,          // the pick list and the rubber bands
  kLevelPickedSelected = 7,  // a polygon both picked and selected
  kLevelTools = 9,           // the tools' overlays
};
// Element colours nearer the background than this (RGB distance) are drawn in the contrast colour.
inline constexpr int kMinColourDistance = 60;

class RGB_Color {
 public:
  RGB_Color() = default;
  // The palette entry (0 .. 16; any other index gives black).
  explicit RGB_Color(int paletteIndex);
  virtual ~RGB_Color() = default;

  // Equal palette indexes; the other members must then agree (a GUI assertion otherwise).
  bool operator==(const RGB_Color& rgb) const;
  sre::Color ToSreColor() const;

  int m_r = 0;
  int m_g = 0;
  int m_b = 0;
  int m_palette = 0;  // the palette entry the colour was made from
  int m_iColor = 0;   // the core's colour code of that entry
};

// The palette entry of a colour code (0, 16 and unknown codes: black).
int PaletteIndexOfCode(int code);
// Depth of a drawing level: 0 -> -0.2 ... 9 -> 0.7, any other 0.
float DepthOfLevel(int level);
// Line width in pixels: (base of the width code + extra of the modifier) x display scale.
float LineWidthInPixels(int widthCode, int widthModifier, float displayScale);

class Pen {
 public:
  virtual ~Pen() = default;
  RGB_Color m_color;
  int m_width = 3;
  int m_level = kLevelElements;
  int m_widthModifier = 3;  // Settings, "Line Width": 2 thin, 3 medium, 4 thick
};

class CanvasCoordinates {
 public:
  CanvasCoordinates() = default;
  virtual ~CanvasCoordinates() = default;

  // The window from the view (camera moved) or the basemap; handed on to the core when it did
  // not come from the core and the core's window follows the canvas. A window without width or
  // height (or with a NaN) is refused and the previous one kept. The core is handed `covered`,
  // the world the whole visible canvas shows (its grids cover it), or the window itself.
  void Set(float x1, float y1, float x2, float y2);
  void Set(const float window[4], const float covered[4]);
  // A new plot window from the core; its echo while the canvas pushes is ignored. A window
  // without width or height is refused with an error line on the console. A window the canvas
  // handed the core earlier (the core's window applied again: a section left, a plan window
  // read back) brings back the window it was handed for, so the view does not move.
  void SetByORVIK(float x1, float y1, float x2, float y2);
  // The window; in section mode widened once per entry by 5 % of the width on each side.
  void GetWindow(float& x1, float& y1, float& x2, float& y2);
  // The window as stored, without the section margin.
  void GetStoredWindow(float& x1, float& y1, float& x2, float& y2) const;
  // The window the core is handed (the stored window's surroundings on the whole canvas).
  void GetCoveredWindow(float& x1, float& y1, float& x2, float& y2) const;
  void SetSetByCore(bool flag) { m_setByCore = flag; }
  bool IsSetByCore() const { return m_setByCore; }
  // The core asks for the canvas window.
  void PushWindowToCore();
  // Slot 1: the window around the core's own drawing, restored once through SetByORVIK.
  // Slot 2: the plan's window, kept over a section: a save while a section is shown (or the
  // trace section's menu runs) keeps the plan saved before it; the restore brings back that
  // window itself, once.
  void SaveWindow(int slot);
  void RestoreWindow(int slot);
  double HalfDiagonal() const;
  // The window line of a project file, "fitwindow" after it when the core's window follows.
  // While a section is shown (or the trace section's menu runs) the line holds the plan's
  // window: the one saved in slot 2, else the last one the canvas had outside a section.
  void WriteWindow(std::FILE* file);

 private:
  static bool IsValid(float x1, float y1, float x2, float y2);
  void Store(float x1, float y1, float x2, float y2);
  // Window to the core, the plot re-opened and finished; the core's echo is ignored.
  void HandToCore();
  void WidenForSection(float& x1, float& y1, float& x2, float& y2);
  // The core's window as the plan's while no section is shown.
  void NoteCoreWindow(const float window[4]);

  // Windows handed to the core, each with the window it was handed for: the latest first.
  struct Handed {
    float covered[4];
    float window[4];
  };
  static constexpr std::size_t kHandedKept = 16;
  std::vector<Handed> m_handed;

  bool m_setByCore = false;
  bool m_saved1 = false;
  bool m_saved2 = false;
  bool m_pushing = false;
  bool m_sectionMarginGiven = false;
  float m_x1 = -200.0f, m_y1 = -200.0f, m_x2 = 200.0f, m_y2 = 200.0f;
  float m_covered[4] = {-200.0f, -200.0f, 200.0f, 200.0f};
  float m_slot1[4] = {0, 0, 0, 0};
  float m_slot2[4] = {0, 0, 0, 0};
  float m_slot2Core[4] = {0, 0, 0, 0};  // the core's window when slot 2 was saved
  // The window and the core's window last stored while no section was shown.
  float m_plan[4] = {-200.0f, -200.0f, 200.0f, 200.0f};
  float m_planCore[4] = {-200.0f, -200.0f, 200.0f, 200.0f};
};

// A zoom's scale unchanged this long: the store's lines are built at it.
inline constexpr double kZoomSettleSeconds = 0.25;
// A zoom past this factor of the built scale (either way) builds the lines at once.
inline constexpr double kZoomKeepFactor = 2.0;

// What the store's element drawing reads besides its elements and lists: a frame whose key
// equals the last build's, and that no change mark reached, draws the built lines again (also
// one whose key differs only in the scale while a zoom is under way).
struct StoreDrawKey {
  const void* store = nullptr;
  const void* toolkit = nullptr;
  const void* tool = nullptr;
  bool setupDone = false;
  bool resultsMode = false;
  bool coreAtRest = true;
  bool coreIdle = true;
  int layer = 0;
  int top = 0;
  int bed = 0;
  int curviToolActive = 0;
  int background = 0;
  int contrast = 0;
  int penPalette = 0;  // the pen as the core's layouts leave it
  int penWidth = 0;
  int penLevel = 0;
  int widthModifier = 0;
  float displayScale = 0.0f;
  double unitsPerPixel = 0.0;  // compared within a relative 1e-6 (a pan rounds it)

  bool SameScale(const StoreDrawKey& other) const;
  // Every member but the units per pixel.
  bool SameButScale(const StoreDrawKey& other) const;
};

class GraphicsWindow {
 public:
  GraphicsWindow();
  virtual ~GraphicsWindow();
  GraphicsWindow(const GraphicsWindow&) = delete;
  GraphicsWindow& operator=(const GraphicsWindow&) = delete;

  void MoveTo(const std::complex<double>& point);
  void LineTo(const std::complex<double>& point);
  void SetColorByType(int code);
  // Palette 0 black (white pen), 1 white, others grey (black pen); nothing when unchanged.
  void SetBackground(int index);

  void SetDrawLevel(int level) { m_pen.m_level = level; }
  int GetPenWidth() const { return m_pen.m_width; }
  const RGB_Color& PenColor() const { return m_pen.m_color; }
  // The colour a core colour code is drawn in on the current background.
  RGB_Color ColorOfType(int code) const;
  void SetPenWidth(int code) { m_pen.m_width = code; }
  int GetPenWidthModifier() const { return m_pen.m_widthModifier; }
  void SetPenWidthModifier(int code) { m_pen.m_widthModifier = code; }
  float GetDisplayScale() const { return m_displayScale; }
  void SetDisplayScale(float scale) { m_displayScale = scale; }
  sre::Color GetBackgroundColor() const;
  int GetBackgroundColorCode() const { return m_background.m_iColor; }
  int GetContrastColorCode() const { return m_contrast.m_iColor; }
  bool IsBackgroundChanged() const { return m_backgroundChanged; }
  void SetBackgroundChanged(bool flag) { m_backgroundChanged = flag; }
  void SetRenderPass(sre::RenderPass* pass) { m_pass = pass; }
  bool IsInFrameRender() const { return m_inFrameRender; }
  // Also the program-wide flag that line waits and message boxes read.
  void SetInFrameRender(bool flag);

  // Routes of the core's lines; Begin sets the pen's drawing level, End keeps it.
  int BeginContourLines(int level);
  int BeginTraceLines(int level);
  int BeginSectionLines(int level);
  void EndContourLines() { m_contourRoute = false; }
  void EndTraceLines() { m_traceRoute = false; }
  void EndSectionLines() { m_sectionRoute = false; }
  // The store's drawing of the core's layouts (Idle frames only).
  void BeginCoreLayout() { m_coreLayoutRoute = true; }
  void EndCoreLayout() { m_coreLayoutRoute = false; }

  void SetShowContourPlot(bool flag) { m_showContourPlot = flag; }
  // Contour lines are drawn (shown and held by a plot).
  bool ContoursShown() const;
  void SetShowTraceLines(bool flag) { m_showTraceLines = flag; }

  // All contour plots dropped, one empty layer left; unless not forced during a queued batch.
  void ClearContourPlot(bool force = true);
  // A plot layer appended (a new empty one for null), the others dropped first when the core
  // clears before plotting.
  void AddContourPlot(std::shared_ptr<sre::LineContainer> layer);
  // The layer the core's contours go into now.
  std::shared_ptr<sre::LineContainer> LastContourPlot() const { return m_contourLayers.back(); }
  const std::vector<std::shared_ptr<sre::LineContainer>>& ContourPlots() const {
    return m_contourLayers;
  }
  void ClearResultsActivity();
  void ClearSectionLines();
  // A section entered: the plan's pathlines are kept aside. Left: the core's next clear of the
  // pathlines (its leaving the section) brings them back (ClearTraceLinesOfCore).
  void SectionEntered();
  void SectionLeft() { m_planTraceBack = m_planTraceKept; }
  void ClearTraceLinesOfCore();

  // Zero (and NaN or infinity) is refused; the last usable value stays.
  void SetUnitsPerPixel(double units);
  double GetUnitsPerPixel() const { return m_unitsPerPixel; }
  double PixelsToWorld(int pixels) const { return pixels * m_unitsPerPixel; }

  // The frame's canvas: the store's lines rebuilt when needed, the model layer refilled, the
  // kept layers added to the pass.
  void Draw(sre::RenderPass& pass);
  // Something the store draws changed: the next frame rebuilds the store's lines.
  void MarkModelChanged() { m_storeDirty = true; }
  // Input reached a tool or a window: this frame and the next one rebuild (a window applies its
  // edit after the canvas is drawn).
  void MarkModelChangedThroughFrame() { m_storeDirty = m_storeDirtyNextFrame = true; }
  // At set-up: the core's plot window becomes the canvas window.
  void TakeCoreWindow();

  CanvasCoordinates& Canvas() { return *m_canvas; }
  // The core's canvas flag: kept, nothing reads it.
  void SetCanvasFlag(int value) { m_canvasFlag = value; }

 private:
  bool AnyRoute() const;
  sre::LineContainer& TargetLayer();
  StoreDrawKey CurrentStoreKey() const;
  // The store's elements into the store layer when a mark or the key asks for it, or a zoom has
  // settled; otherwise the pen is left as the last build left it.
  void DrawStoreElements();
  // Seconds of the steady clock (of m_clock when set).
  double Now() const;
  // The store layer into the pass: its image, or its lines in a frame that built them and
  // where no image can be made.
  void DrawStoreLayer(sre::RenderPass& pass);

  Pen m_pen;
  RGB_Color m_background;
  RGB_Color m_contrast;
  bool m_backgroundChanged = true;
  bool m_showContourPlot = true;
  bool m_contourRoute = false;
  bool m_traceRoute = false;
  bool m_sectionRoute = false;
  bool m_showTraceLines = true;
  bool m_planTraceKept = false;
  bool m_planTraceBack = false;
  double m_unitsPerPixel = 1.0;
  float m_displayScale = 1.0f;
  float m_penX = 0.0f, m_penY = 0.0f, m_penZ = 0.0f;
  sre::RenderPass* m_pass = nullptr;
  bool m_inFrameRender = false;
  // The engine's layers and the store's image (gui/app/GraphicsWindowLayers.h).
  struct Layers;
  std::unique_ptr<Layers> m_layers;
  bool m_buildingStore = false;
  bool m_storeDirty = true;
  bool m_storeDirtyNextFrame = false;
  StoreDrawKey m_storeKey;
  Pen m_storePen;  // the pen and its position (Layers) after the last build
  long m_storeBuilds = 0;
  long m_storeBuildsDrawn = -1;  // the build the last frame drew
  double m_frameScale = 0.0;      // the units per pixel of the last frame's store drawing
  double m_scaleChangedAt = 0.0;  // when they last changed (Now)
  std::function<double()> m_clock;  // tests' own clock
  bool m_storeImageEnabled = true;  // off in tests: the reference frames draw the lines
  std::vector<std::shared_ptr<sre::LineContainer>> m_contourLayers;
  std::unique_ptr<CanvasCoordinates> m_canvas;
  bool m_coreLayoutRoute = false;
  int m_canvasFlag = 0;

  friend struct GraphicsWindowTestAccess;
};

}  // namespace aem
