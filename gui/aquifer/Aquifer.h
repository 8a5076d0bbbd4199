// Aquifers: the four properties of a layer (base, hydraulic conductivity, thickness, porosity).
// A global aquifer gives a layer's values everywhere; an inhomogeneity gives up to four of them
// inside its polygon on one layer. Beside them, the program-wide settings of the doublets the
// core places along the inhomogeneities' sides.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gui/store/AEMObject.h"

namespace aem {

class Aquifer_c : public PolyElement_c {
 public:
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  void HighlightHook() override {}
  int FamilyConstant() override { return kOnLayer; }
  int GetSeparatingBed() override { return 0; }

  double m_base = 0.0;
  double m_conductivity = 0.0;
  double m_thickness = 0.0;
  double m_porosity = 0.0;
};

class InfAquifer_c : public Aquifer_c {
 public:
  InfAquifer_c() = default;
  ~InfAquifer_c() override;

  // The "global" group of an "aquifer" block.
  void Print(std::FILE* file) override;
  void Draw() override {}
  void DrawLocked() override {}
  void DrawHighlightedLocked() override {}
  void DrawInStateColor() override {}
  int GetTypeId() override { return kTypeGlobalAquifer; }
  const char* GetFamilyName() override { return "Global AQ"; }
  const char* GetClassName() override { return "InfAquifer_c"; }
  const char* GetKeyword() override { return "aquifer"; }
  // "Global Aquifer Properties" (gui/aquifer/AquiferDialogs.cpp).
  void PropertiesPopup() override;
  void PutToCore() override;
  // A global aquifer is never moved nor given a polygon.
  void MoveTo(const std::complex<double>& point) override;
  void AttachToPolygon(PolygonBase_c* polygon) override;
  int PutLayerDataToCore(int, double, int, int) override { return 0; }
  // The core's values of the layer (1-based).
  void LoadFromCore(int layer);
  void GetFromCore(int layer) { LoadFromCore(layer); }

  std::int32_t m_initialised = 0;  // the core has accepted the layer's values
  // The text of the dialog's "Global Aquifer Error" box.
  const std::string& ErrorText() const { return m_errorText; }

 private:
  float m_edit[4] = {};  // base, porosity, thickness, conductivity while the dialog is open
  std::string m_errorText;
};

// An inhomogeneity: the properties whose set flag is on replace the layer's inside its polygon.
// Its position is where its data points lie.
class PolyAquifer_c : public Aquifer_c {
 public:
  PolyAquifer_c() = default;
  // Leaves the pick list and its polygon, then relinks the doublets along the polygon.
  ~PolyAquifer_c() override;

  // One data line per set property: base, perm, thick, por with x, y and the value.
  void Print(std::FILE* file) override;
  // A filled square of 6 pixels.
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeAquiferInhomogeneity; }
  const char* GetFamilyName() override { return "AQ Inhomogeneity"; }
  const char* GetClassName() override { return "PolyAquifer_c"; }
  const char* GetKeyword() override { return ""; }
  const char* BoundaryText(int) override { return ""; }
  // Both relink the doublets that lie along the polygon.
  void LinkToOwner() override;
  void UnlinkFromOwner() override;
  // "Aquifer Inhomogeneity" (gui/aquifer/AquiferDialogs.cpp).
  void PropertiesPopup() override;
  // The set properties as data points of the aquifer polygon the last push gave the element.
  void PutToCore() override;
  // Leaves the previous polygon's lists and joins the new one's.
  void AttachToPolygon(PolygonBase_c* polygon) override;
  // A new aquifer polygon of the layer on the core's polygon number + 1: its number.
  int PutLayerDataToCore(int layer, double number, int bed, int kind) override;
  // The core's data point k (1-based) joins the element: layer, position, polygon and the
  // property of its kind.
  void LoadDataFromCore(int k);

  // The number of set properties.
  int CountSet() const;

  std::int32_t m_baseSet = 0;
  std::int32_t m_conductivitySet = 0;
  std::int32_t m_thicknessSet = 0;
  std::int32_t m_porositySet = 0;

 private:
  // The dialog's flags and values onto the element.
  void ApplyDialog();

  // Working copies while the dialog is open, in the order perm, base, thick, por.
  bool m_editSet[4] = {};
  float m_edit[4] = {};
  std::complex<double> m_dialogPosition{0.0, 0.0};
  bool m_refresh = false;
  // The flags, values and modified mark as the dialog found them: Cancel puts them back.
  std::int32_t m_savedSet[4] = {};
  double m_savedValue[4] = {};
  std::int32_t m_savedModified = 0;
};

// The automatic doublets along inhomogeneity sides: on, order 6, overspecification 4 at start.
// A setter stores a different value and marks the aquifers changed (not while the core's own
// callback holds the values' guard).
// The orders the doublets take.
constexpr int kMinDoubletOrder = 1;
constexpr int kMaxDoubletOrder = 6;
bool GetPolyAquiferAutoDoublets();
void SetPolyAquiferAutoDoublets(bool on);
int GetPolyAquiferDoubletOrder();
void SetPolyAquiferDoubletOrder(int order);
int GetPolyAquiferOverspec();
void SetPolyAquiferOverspec(int overspec);
// The three back at their start values (a replaced model reads a file as a fresh program does,
// a file without an "auto" line included).
void ResetPolyAquiferSettings();
namespace detail {
// The settings behind those getters and setters.
struct DoubletSettings {
  bool autoDoublets = true;
  int order = 6;
  int overspec = 4;
};
// Written by the setters (the settings dialog, the core's doublet callbacks); read by the getters
// (the doublets' exchange, the project file, the core's callbacks).
extern DoubletSettings polyAquiferSettings;
}  // namespace detail

// "Aquifer Inhomogeneity Settings", each frame; OpenPolyAquiferSettings (the Settings and
// Testing menus) has it open on the next call.
void ShowPolyAquiferSettings();
void OpenPolyAquiferSettings();

// The model store's global aquifer of layer 1, made at start-up when the store has none.
void CreateFirstGlobalAquifer();

}  // namespace aem
