// Aquitard data points: the properties of an aquifer boundary (the top or bottom of a layer, or
// the separating bed between two layers) that the core interpolates over a polygon. A point is
// placed on one polygon; the core groups the points of a polygon by kind, layer and boundary into
// its aquitard polygon entries. The kinds: surface resistance, surface head, separating-bed
// resistance (leaky), and the two tabulated kinds whose resistance or head depends on the head
// in the bed. The model store keeps them in the five aquitard kinds' fixed lists
// (gui/aquitard/AquitardStore.cpp).
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/store/AEMObject.h"
#include "gui/storage/infarray.h"

namespace aem {

// What new points take (and the add tool's panel edits), for the whole run.
struct AquitardDefaults {
  float delta = 0.0f;
  float head = 20.0f;
  float rResistance = 1000.0f;
  float lResistance = 1000.0f;
};
AquitardDefaults& aquitardDefaults();

class AT_c : public PolyElement_c {
 public:
  // The core's kind codes (gui/store/ElementCodes.h).
  static constexpr int kResistance = kAquitardResistance, kLeaky = kAquitardLeaky,
                       kMultiResistance = kAquitardMultiResistance, kHead = kAquitardHead,
                       kMultiHead = kAquitardMultiHead;

  // In the current layer with the default delta.
  AT_c();
  // Leaves the pick list and its polygon.
  ~AT_c() override;

  // A square marker of 5 pixels.
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  // 5 selected, 12 only picked, else the kind's colour on the present background.
  void DrawInStateColor() override;
  const char* GetFamilyName() override { return "AT"; }
  // The change code of the family's rows, answered here for the destructor too (no row then).
  int GetFamilyCode() override { return kChangeAquitard; }
  const char* GetClassName() override { return "AT_c"; }
  // Layer and boundary equal (the leaky kind: its bed is the one at that boundary).
  int IsVisible(int layer, int top) override;
  void HighlightHook() override {}
  int FamilyConstant() override { return kOnBoundary; }
  // Joins the polygon's element list (leaving the previous polygon's) and marks the point.
  void AttachToPolygon(PolygonBase_c* polygon) override;
  // A new aquitard polygon entry for the store's polygon index `value` (0-based, without the
  // "AREL" polygons): its number.
  int PutLayerDataToCore(int layer, double value, int bed, int kind) override;
  // 1 on the top boundary, 0 on the bottom; 0 for the leaky kind.
  int GetSeparatingBed() override { return m_boundary; }
  // The point into the core's table under the entry the polygon's push gave it.
  void PutToCore() override;
  // The core's i-th point of the kind (1-based).
  virtual void LoadFromCore(int i) = 0;

  // The colour code of the kind on the background (the contrast colour where the kind has none).
  static int KindColor(int coreKind, int background, int contrast);

  // Stores the value and marks the point when it differs at 5 significant digits.
  void SetDelta(double delta);

  double m_delta = 0.0;
  std::int32_t m_boundary = 1;  // 1 top, 0 bottom

 protected:
  // The point's value and table for the core: the single kinds pass two empty rows.
  virtual double CoreValue() { return 0.0; }
  virtual int CoreTable(std::vector<double>& first, std::vector<double>& second);
  // "  delta", then x, y, the value and the label.
  void PrintSingle(std::FILE* file, double value);
  // Fills the point from the core's i-th point of the kind; levels: the rows the core holds for
  // a tabulated point (their room), value: where a single kind keeps its value.
  void LoadPoint(int kind, int i, int levels, double* value);
  // The properties dialog of the single kinds; check: the bound the aquitard command reads the
  // value with (gui/dialogs/FieldCheck.h).
  void ValueDialog(const char* title, const char* valueName, double& value,
                   std::string (*check)(const char* field, double value));
  virtual void StoreTable(const double*, const double*, int) {}
  // "[label]" with blanks as '_', or nothing.
  std::string ProjectLabel() const;
};

class ATRes_c : public AT_c {
 public:
  // On the current boundary, with the default R-resistance.
  ATRes_c();

  void Print(std::FILE* file) override { PrintSingle(file, m_resistance); }
  int GetTypeId() override { return kTypeResistanceAT; }
  const char* GetKeyword() override { return "rresistivity"; }
  void PropertiesPopup() override;
  void LoadFromCore(int i) override { LoadPoint(kResistance, i, 0, &m_resistance); }

  double m_resistance = 0.0;

 protected:
  double CoreValue() override { return m_resistance; }
};

class ATHead_c : public AT_c {
 public:
  // On the top boundary, with the default head.
  ATHead_c();

  void Print(std::FILE* file) override { PrintSingle(file, m_head); }
  int GetTypeId() override { return kTypeHeadAT; }
  const char* GetKeyword() override { return "fhead"; }
  void PropertiesPopup() override;
  void LoadFromCore(int i) override { LoadPoint(kHead, i, 0, &m_head); }

  double m_head = 0.0;

 protected:
  double CoreValue() override { return m_head; }
};

// The resistance of separating bed b, between layers b and b + 1. The point's layer is always
// its bed, and it answers the bottom boundary.
class ATLeaky_c : public AT_c {
 public:
  // Bed 1, with the default L-resistance.
  ATLeaky_c();

  void Print(std::FILE* file) override { PrintSingle(file, m_resistance); }
  int GetTypeId() override { return kTypeLeakyAT; }
  const char* GetKeyword() override { return "lresistivity"; }
  int IsVisible(int layer, int top) override;
  int FamilyConstant() override { return kOnBed; }
  int GetLayer() override { return m_bed; }
  // The bed (and the layer with it).
  void SetLayer(int bed) override;
  int GetSeparatingBed() override { return 0; }
  void PropertiesPopup() override;
  void PutToCore() override;
  void LoadFromCore(int i) override;

  std::int32_t m_bed = 1;
  double m_resistance = 0.0;

 protected:
  double CoreValue() override { return m_resistance; }
};

// The rows of a tabulated kind: per row a value (resistivity or head) and the separating head
// at which it applies.
class ATTable_c : public AT_c {
 public:
  // "  delta", x, y and the label, one line per row, then "  return".
  void Print(std::FILE* file) override;
  // The rows, replacing the table.
  void SetRows(const double* first, const double* second, int count);

  std::int32_t m_levelCount = 0;
  InfArray<double> m_first{10, 0.0};
  InfArray<double> m_second{10, 0.0};

 protected:
  int CoreTable(std::vector<double>& first, std::vector<double>& second) override;
  void StoreTable(const double* first, const double* second, int count) override {
    SetRows(first, second, count);
  }
};

class ATMRes_c : public ATTable_c {
 public:
  int GetTypeId() override { return kTypeMultiResistanceAT; }
  const char* GetKeyword() override { return "mresistivity"; }
  void LoadFromCore(int i) override;
};

class ATMHead_c : public ATTable_c {
 public:
  int GetTypeId() override { return kTypeMultiHeadAT; }
  const char* GetKeyword() override { return "mfhead"; }
  void LoadFromCore(int i) override;
};

}  // namespace aem
