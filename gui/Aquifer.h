// Aquifers: the four properties of a layer (base, hydraulic conductivity, thickness, porosity).
// A global aquifer gives a layer's values everywhere.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gui/AEMObject.h"

namespace aem {

class Aquifer_c : public PolyElement_c {
 public:
  int GetFamilyCode() override { return 8; }
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  void HighlightHook() override {}
  int FamilyConstant() override { return 0; }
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
  const char* GetDisplayName() override { return "Global AQ"; }
  int GetTypeId() override { return 26; }
  const char* GetFamilyName() override { return "Global AQ"; }
  const char* GetClassName() override { return "InfAquifer_c"; }
  const char* GetKeyword() override { return "aquifer"; }
  void PropertiesPopup() override {}
  void PutToCore() override;
  // A global aquifer is never moved nor given a polygon.
  void MoveTo(const std::complex<double>& point) override;
  void AttachToPolygon(PolygonBase_c* polygon) override;
  int PutLayerDataToCore(int, double, int, int) override { return 0; }
  // The core's values of the layer (1-based).
  void LoadFromCore(int layer);
  void GetFromCore(int layer) { LoadFromCore(layer); }

  std::int32_t m_initialised = 0;  // the core has accepted the layer's values
};

}  // namespace aem
