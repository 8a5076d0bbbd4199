// The element object tree: every model object of the window derives from AEMObject_c. Element_c
// lives in one layer, carries a label and can be selected; Point_c has one position; PolyElement_c
// is a point element that may be attached to a polygon. The families supply what is abstract here.
// An object is modified from its creation until its family is pushed to the core; an edit marks
// it modified again and, through ReportModified or MarkModified, its family's change flag.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "gui/store/ElementCodes.h"

namespace aem {

// Something the model store draws changed: the canvas rebuilds the store's lines in its next
// frame (GraphicsWindow::MarkModelChanged; nothing without a canvas).
void MarkModelDrawingChanged();

class ArrayContainer_c;
class PolygonBase_c;
class PolyElementStorage_c;

class AEMObject_c {
 public:
  AEMObject_c() = default;
  virtual ~AEMObject_c() = default;
  AEMObject_c(const AEMObject_c&) = delete;
  AEMObject_c& operator=(const AEMObject_c&) = delete;

  // The object's lines of the project file.
  virtual void Print(std::FILE* file) = 0;
  virtual void Draw() = 0;
  virtual void DrawLocked() = 0;
  virtual void DrawHighlightedLocked() = 0;
  // Colour 5 when selected, 12 when only in the pick list, else the type colour; then Draw.
  virtual void DrawInStateColor() = 0;
  // The class's type id (TypeId, gui/store/ElementCodes.h): its row of kElementClasses gives
  // the three below.
  virtual int GetTypeId() = 0;
  // The kind's display name ("Head AT"); "" for a type id without a row.
  virtual const char* GetDisplayName();
  virtual const char* GetFamilyName() = 0;
  // The element's kind code for the core (WellKind, VarelKind, AquitardKind, the string type).
  virtual int GetCoreKind();
  // The family's change-flag code in the model values (ChangeCode).
  virtual int GetFamilyCode();
  virtual const char* GetClassName() = 0;
  // Link to the store's sub-container of the innermost polygon holding the object.
  virtual void LinkToOwner() = 0;
  virtual void UnlinkFromOwner() = 0;
  virtual ArrayContainer_c* GetOwner() = 0;
  virtual int IsInsidePolygon(PolygonBase_c* polygon) = 0;
  virtual int IsInsideOwner(PolygonBase_c* polygon) = 0;
  virtual int IsSelected() = 0;
  virtual void ToggleSelected() = 0;
  virtual int IsVisible(int layer, int boundary) = 0;
  // The model store's pick list.
  virtual void AddToPickList();
  virtual void RemoveFromPickList();
  // The properties dialog, drawn each frame while it is the dialog manager's top dialog.
  virtual void PropertiesPopup() {}

  int IsModified() const { return m_modified; }
  // modified := 1, then ReportModified.
  void MarkModified();
  // A modified object sets its family's change flag, so the next Idle frame pushes the family.
  void ReportModified();
  bool IsPicked();

  std::int32_t m_modified = 1;         // differs from what the core last received
  std::uint8_t m_dialogOpen = 0;       // the properties dialog is on screen
  std::uint8_t m_dialogRequested = 0;  // the dialog is to be opened on the next frame
};

class Element_c : public AEMObject_c {
 public:
  static constexpr int kLabelChars = 14;  // between the brackets
  static constexpr int kLabelSize = 17;   // "[" + 14 + "]" + terminating zero
  static constexpr int kCoreLabelSize = 16;

  // In the current layer, unselected, unlabelled.
  Element_c();

  void LinkToOwner() override;
  void UnlinkFromOwner() override;
  ArrayContainer_c* GetOwner() override { return m_owner; }
  int IsSelected() override { return m_selected; }
  void ToggleSelected() override {
    m_selected = m_selected != 0 ? 0 : 1;
    MarkModelDrawingChanged();
  }

  // Passes the element to its family's core entry and clears modified.
  virtual void PutToCore() = 0;
  virtual void HighlightHook() = 0;
  virtual int IsNear(const std::complex<double>& point, double tolerance) = 0;
  virtual int GetLayer() { return m_layer; }
  // A different layer is stored and marks the element modified.
  virtual void SetLayer(int layer);
  // The project file's word for the element's boundary: "lkup on"/"lkup off" for the leaky
  // kinds, "top"/"bottom" for the others.
  virtual const char* BoundaryText(int flag);
  // kOnBoundary for the aquitard and area kinds on a top or bottom boundary, kOnBed for the
  // leaky ones, else kOnLayer (BoundaryClass).
  virtual int FamilyConstant() = 0;

  void SetModified(int value) { m_modified = value; }
  // "[" + at most 14 characters + "]"; the same text (without brackets) changes nothing.
  void SetLabel(std::string_view text);
  // "#n", n capped at 99999999.
  void SetLabelNumber(int n);
  // The label as the core holds it: count character codes. More than 16 are refused with a line
  // on the standard output (the label stays, the element is marked modified).
  void SetLabelFromCore(const int* codes, int count);
  // The label without its brackets.
  std::string GetLabel() const;
  // Queues the properties dialog with the dialog manager.
  void OpenPropertiesDialog();
  static int IsWithinDistance(const std::complex<double>& a, const std::complex<double>& b,
                              double tolerance);

  const char* LabelText() const { return m_label; }
  const int* CoreLabel() const { return m_coreLabel; }

  ArrayContainer_c* m_owner = nullptr;
  std::int32_t m_selected = 0;
  std::int32_t m_layer;
  char m_label[kLabelSize] = {};
  std::int32_t m_coreLabel[kCoreLabelSize];
};

class Point_c : public Element_c {
 public:
  Point_c() = default;

  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override { return IsInsidePolygon(polygon); }
  int IsNear(const std::complex<double>& point, double tolerance) override;

  // A new position (compared exactly) moves the element, relinks it and marks it modified.
  virtual void MoveTo(const std::complex<double>& point);
  // The sub-kind keyword of the project file ("given", "head"), empty when none.
  virtual const char* GetKeyword() = 0;

  const std::complex<double>& GetPosition() const { return m_position; }
  int IsMoved() const { return m_moved; }

  std::complex<double> m_position{0.0, 0.0};
  std::int32_t m_moved = 0;  // set by the first MoveTo that changes the position
};

class PolyElement_c : public Point_c {
 public:
  PolyElement_c() = default;

  // An attached element is owned through its polygon.
  void LinkToOwner() override;
  void UnlinkFromOwner() override;
  ArrayContainer_c* GetOwner() override;
  int IsInsidePolygon(PolygonBase_c* polygon) override;
  int IsInsideOwner(PolygonBase_c* polygon) override;
  // The element, then its polygon.
  void AddToPickList() override;
  void RemoveFromPickList() override;

  // A node storage for the element's polygon; none here.
  virtual PolyElementStorage_c* CreateNodeStorage() { return nullptr; }
  virtual void AttachToPolygon(PolygonBase_c* polygon) = 0;
  // The layer's data of the element's kind to the core: the contour number it got.
  virtual int PutLayerDataToCore(int layer, double value, int bed, int kind) = 0;
  // 1 on the top boundary of the element's layer, 0 on the bottom.
  virtual int GetSeparatingBed() = 0;

  AEMObject_c* GetPolygon() const { return m_polygon; }
  // Written by a save of the selection: selected itself, or attached to a selected polygon,
  // which Delete Selected takes it along with.
  int GoesWithSelection();
  int IsExtra() const { return m_extra; }
  // A different value is stored and marks the element modified.
  void SetExtra(int extra);
  int GetMark() const { return m_mark; }
  void SetMark(int mark) { m_mark = mark; }

  std::int32_t m_extra = 0;  // written in the "extra" group of its polygon's project block
  AEMObject_c* m_polygon = nullptr;
  std::int32_t m_mark = 0;  // the contour number the polygon's push gave it
};

}  // namespace aem
