// A measured-density point of variable-density flow: position, elevation and fluid density.
#pragma once

#include <cstdint>
#include <cstdio>

#include "gui/store/AEMObject.h"

namespace aem {

class Density_c : public Point_c {
 public:
  // On the current layer.
  Density_c();
  ~Density_c() override;

  // x, y, the elevation and the density.
  void Print(std::FILE* file) override;
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeDensity; }
  const char* GetFamilyName() override { return "Density"; }
  const char* GetClassName() override { return "Density_c"; }
  const char* GetKeyword() override { return "vdens"; }
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  void PropertiesPopup() override {}
  // Leaves the modified flag as it is.
  void PutToCore() override;
  void HighlightHook() override {}
  int FamilyConstant() override { return kOnLayer; }
  // The core's point i (1-based, counted layer by layer).
  void GetFromCore(int i);
  // Bit 0 of the flag leaves the point out of the core's density fit.
  bool IsExcluded() const { return (m_exclusion & 1) != 0; }

  double m_density = 0.0;
  double m_elevation = 0.0;
  std::int32_t m_exclusion = 0;
};

}  // namespace aem
