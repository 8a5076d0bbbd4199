// Variable-strength area elements: control points inside a keyed polygon, in one layer and on
// one boundary of it (the leaky kind: in one separating bed), whose strength the core
// interpolates over the polygon. The same classes carry the core's area elements: an element
// attached to a four-node polygon keyed "AREL" is an area element (IsArel) and goes to the
// core's area-element family instead. The values the core computes for them live in the
// storage of gui/storage/mlstorage.h, not here.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>

#include "gui/store/AEMObject.h"

namespace aem {

// Numbers as one push hands them to the core; each kind fills its own.
struct MLCoreValues {
  int kind = 0;
  int layer = 0;
  int boundary = 1;  // 1 top, 2 bottom
  int bed = 0;
  int lookup = 0;
  double porosity = 0.0;
  double thickness = 0.0;
  double resist1 = 0.0;
  double resist2 = 0.0;
  double sepHead = 0.0;
  double head1 = 0.0;
  double head2 = 0.0;
  double strength = 0.0;
};

class ML_c : public PolyElement_c {
 public:
  static constexpr int kMarkerPixels = 6;

  // Marks the family modified, leaves the owner, the pick list and its polygon.
  ~ML_c() override;

  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  // The pen colour of StateColour on the canvas's background, then Draw.
  void DrawInStateColor() override;
  // 5 selected, 12 in the pick list, else the kind's colour on the background (-1: the pen's
  // colour stays).
  int StateColour(int background);
  const char* GetFamilyName() override { return "ML"; }
  // The change code of the family's rows, answered here for the destructor too (no row then).
  int GetFamilyCode() override { return kChangeVarel; }
  const char* GetClassName() override { return "ML_c"; }
  void HighlightHook() override {}
  int FamilyConstant() override { return kOnBoundary; }
  // Leaves the previous polygon and joins the new one's attached list.
  void AttachToPolygon(PolygonBase_c* polygon) override;
  // A new contour of the core's polygon index + 1 for the layer, boundary (flag 1: top) and
  // kind: the contour number.
  int PutLayerDataToCore(int layer, double polygonIndex, int bed, int kind) override;
  // Area elements: the corner lines and the value line; else the kind's element line.
  void Print(std::FILE* file) override;
  // The kind's values to the core: an area element through the area-element family, else as
  // an element of its contour (the mark). Clears modified.
  void PutToCore() override;

  // 1 when the attached polygon is keyed "AREL".
  int IsArel();
  // The boundary number: the layer on the top, the layer + 1 on the bottom.
  int GetBoundary() { return GetLayer() + 1 - GetSeparatingBed(); }
  // 1 when the element's aquitard data serve it (or it needs none); with show 1 a box says
  // what is missing. The element's flag is not changed.
  virtual int CheckAquitardDefaults(int /*show*/) { return 1; }
  // The core's i-th element of the kind (from 1), attached to its polygon.
  virtual void ImportVarel(int /*i*/) {}
  // The core's i-th area element of the kind (from 1) on a new "AREL" polygon of the store.
  void ImportArel(int i);
  // The use-aquitard-data flag (0 for the kinds without one).
  virtual int UsesAquitardData() { return 0; }
  // Stored and marked modified when it differs.
  virtual void SetUseAquitardData(int /*flag*/) {}

  // The boundary flag (1 top, 0 bottom); the leaky kind's field holds its separating bed.
  std::int32_t m_boundary = 1;

 protected:
  // The kind's numbers into the core's (toCore) or back from an area element of the core;
  // false for a kind that is not pushed.
  virtual bool Exchange(MLCoreValues& values, bool toCore) = 0;
  // The layer and the boundary (1 top, 2 bottom) of the kinds on a boundary.
  void ExchangeBoundary(MLCoreValues& values, bool toCore);
  // The kind's value line of an area element and its element line of a VAREL.
  virtual void PrintArelValues(std::FILE* file) = 0;
  virtual void PrintVarel(std::FILE* file) = 0;
  // Polygon of the core's number, label from the core, owner link, unmodified.
  void FinishImport(int polygon, const int* label, int length);
  // The properties dialog the three editable kinds share (gui/varel/VarelDialogs.cpp).
  void ValueDialog();
};

class MLRes_c : public ML_c {
 public:
  int GetTypeId() override { return kTypeResistanceVA; }
  const char* GetKeyword() override { return "resistance"; }
  int IsVisible(int layer, int boundary) override;
  int GetSeparatingBed() override { return m_boundary; }
  void PropertiesPopup() override { ValueDialog(); }
  int CheckAquitardDefaults(int show) override;
  void ImportVarel(int i) override;
  int UsesAquitardData() override { return m_useAquitardData; }
  void SetUseAquitardData(int flag) override;

  double m_resistance = 0.0;
  double m_head = 0.0;
  double m_thickness = 10.0;
  std::int32_t m_useAquitardData = 0;

 protected:
  bool Exchange(MLCoreValues& values, bool toCore) override;
  void PrintArelValues(std::FILE* file) override;
  void PrintVarel(std::FILE* file) override;
};

// m_boundary holds the separating bed (1 to 5); the layer follows it.
class MLLeaky_c : public ML_c {
 public:
  MLLeaky_c();

  int GetTypeId() override { return kTypeLeakyVA; }
  const char* GetKeyword() override { return "leaky"; }
  int FamilyConstant() override { return kOnBed; }
  int IsVisible(int layer, int boundary) override;
  // The bed is the top of no layer it names: 0.
  int GetSeparatingBed() override;
  int GetLayer() override { return m_boundary; }
  // Sets the separating bed.
  void SetLayer(int bed) override;
  void PropertiesPopup() override { ValueDialog(); }
  int CheckAquitardDefaults(int show) override;
  void ImportVarel(int i) override;
  int UsesAquitardData() override { return m_useAquitardData; }
  void SetUseAquitardData(int flag) override;

  double m_resistance = 0.0;
  double m_porosity = 0.0;
  std::int32_t m_useAquitardData = 0;

 protected:
  bool Exchange(MLCoreValues& values, bool toCore) override;
  void PrintArelValues(std::FILE* file) override;
  void PrintVarel(std::FILE* file) override;
};

// Constant while it is the only given element of its polygon on its layer and boundary.
class MLGiven_c : public ML_c {
 public:
  int GetTypeId() override { return IsConstant() ? kTypeGivenConstVA : kTypeGivenVA; }
  const char* GetKeyword() override { return IsConstant() ? "given const" : "given"; }
  int IsVisible(int layer, int boundary) override;
  int GetSeparatingBed() override { return m_boundary; }
  void PropertiesPopup() override { ValueDialog(); }
  void ImportVarel(int i) override;
  bool IsConstant();

  double m_strength = 0.0;

 protected:
  bool Exchange(MLCoreValues& values, bool toCore) override;
  void PrintArelValues(std::FILE* file) override;
  void PrintVarel(std::FILE* file) override;
};

class MLMRes_c : public ML_c {
 public:
  int GetTypeId() override { return kTypeMResistanceVA; }
  const char* GetKeyword() override { return "mres"; }
  int IsVisible(int layer, int boundary) override;
  int GetSeparatingBed() override { return m_boundary; }
  int CheckAquitardDefaults(int show) override;
  void ImportVarel(int i) override;

  double m_resistance1 = 0.0;
  double m_resistance2 = 0.0;
  double m_sepHead = 0.0;
  double m_head1 = 0.0;
  double m_head2 = 0.0;
  double m_thickness = 0.0;

 protected:
  bool Exchange(MLCoreValues& values, bool toCore) override;
  void PrintArelValues(std::FILE* file) override;
  void PrintVarel(std::FILE* file) override;
};

// Not pushed to the core nor read from it; its polygon's nodes keep one storage each.
class MLPhreaticStorage_c : public ML_c {
 public:
  // Has the polygon drop the node storages first.
  ~MLPhreaticStorage_c() override;

  int GetTypeId() override { return kTypePhreaticVA; }
  const char* GetKeyword() override { return "pstore"; }
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  int GetSeparatingBed() override { return 1; }
  PolyElementStorage_c* CreateNodeStorage() override;

  double m_storage = 0.0;

 protected:
  bool Exchange(MLCoreValues&, bool) override { return false; }
  void PrintArelValues(std::FILE* file) override { PrintVarel(file); }
  void PrintVarel(std::FILE* file) override;
};

// 1 when the element takes its resistivity from aquitard data (the resistance and leaky kinds
// with their flag set).
int VarelUsesAquitardData(AEMObject_c* element);

}  // namespace aem
