// Wells: point elements that pump from or inject into one layer (given strength), hold the head
// at the screen (head specified), pump from a start time by the Theis solution, or are screened
// over consecutive layers (multi-aquifer). The core keeps them in its well table; the model store
// holds them in four fixed lists of its own and pushes or imports the whole family at once.
// A given well may carry a chain of well-area elements, entered at its top element.
// The reference point of a layer fixes the constant of its solution: one object per layer.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>

#include "gui/store/AEMObject.h"

namespace aem {

class Warel_c;

class Well_c : public Point_c {
 public:
  static constexpr double kDefaultRadius = 0.01;
  static constexpr int kMarkerPixels = 4;

  // Marks the family modified and leaves the owner and the pick list.
  ~Well_c() override;

  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  const char* GetFamilyName() override { return "Well"; }
  // The change code of the family's rows, answered here for the destructor too (no row then).
  int GetFamilyCode() override { return kChangeWell; }
  const char* GetClassName() override { return "Well_c"; }
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  void HighlightHook() override {}
  int FamilyConstant() override { return kOnLayer; }

  // Stored and marked modified when it differs at 5 significant digits.
  void SetRadius(double radius);

  double m_radius = kDefaultRadius;

 protected:
  // The dialog of given and head wells: title, name of the value input and the value.
  void ValueDialog(const char* title, const char* valueName, double& value);
  // Empties to the reset state (no owner, layer 1, unselected).
  void ResetBase();
  void PrintLine(std::FILE* file, double value);

 private:
  std::complex<double> m_dialogPosition{0.0, 0.0};
  char m_dialogLabel[kLabelChars + 1] = {};
  float m_dialogRadius = 0.0f;
  float m_dialogValue = 0.0f;
};

class HeadWell_c : public Well_c {
 public:
  void Print(std::FILE* file) override { PrintLine(file, m_head); }
  int GetTypeId() override { return kTypeHeadWell; }
  const char* GetKeyword() override { return "head"; }
  void PropertiesPopup() override;
  void PutToCore() override;
  void LoadFromCore(int i);
  void ResetToDefaults();
  void SetHead(double head);

  double m_head = 0.0;
};

class TheissWell_c : public Well_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeTheissWell; }
  const char* GetKeyword() override { return "Theiss"; }
  void PutToCore() override;
  void LoadFromCore(int i);
  void ResetToDefaults();

  double m_strength = 0.0;
  double m_storage = 0.3;
  double m_startTime = 0.0;
};

class GivenWell_c : public Well_c {
 public:
  // Destroys the chain of well-area elements first.
  ~GivenWell_c() override;

  void Print(std::FILE* file) override { PrintLine(file, m_strength); }
  int GetTypeId() override { return kTypeGivenWell; }
  const char* GetKeyword() override { return "given"; }
  void PropertiesPopup() override;
  void PutToCore() override;
  void AddToPickList() override;
  void RemoveFromPickList() override;
  virtual void LoadFromCore(int i);
  virtual void ResetToDefaults();

  void SetStrength(double strength);
  void SetWarelChain(Warel_c* chain);

  // The well's side of its chain of well-area elements; without a chain each does nothing or
  // answers no (0, none, -1 for the boundary).
  int HasWarels() const { return m_warels != nullptr ? 1 : 0; }
  int AttachWarel(AEMObject_c* element, int report);
  int GetTopWarelBoundary();
  int CountWarelBoundaries();
  void UnselectWarels();
  void SelectAndDrawWarels();
  void DeleteSelectedWarels();
  void DrawSelectedWarels();
  void DrawWarel(int layer, int top);
  void DrawWarelInStateColor(int layer, int top);
  void ToggleWarelSelected(int layer, int top);
  AEMObject_c* GetWarelAt(int layer, int top);
  AEMObject_c* GetWarelPolygonAt(int layer, int top);
  int AreAllWarelsSelected();
  int IsAnyWarelSelected();
  int AreWarelsPicked();
  void PutWarelWellToCore();
  void PutWarelsToCore();
  void PrintWarels(std::FILE* file);

  double m_strength = 0.0;
  Warel_c* m_warels = nullptr;  // the chain's head
};

class MWell_c : public GivenWell_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeMultiWell; }
  const char* GetKeyword() override { return "multi"; }
  void PutToCore() override;
  void LoadFromCore(int i) override;
  void ResetToDefaults() override;
  // The layers from the well's layer down over the aquifer count hold the layer.
  int SpansLayer(int layer) const;

  std::int32_t m_aquiferCount = 0;
};

class ReferencePoint : public Point_c {
 public:
  ~ReferencePoint() override;

  // "reference", the layer, the position and head, "return".
  void Print(std::FILE* file) override;
  // A crosshair, only while the core counts the layer's point as set (asked at rest).
  void Draw() override;
  void DrawLocked() override { DrawInStateColor(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  int GetTypeId() override { return kTypeReferencePoint; }
  const char* GetFamilyName() override { return "Reference Point"; }
  const char* GetClassName() override { return "ReferencePoint"; }
  const char* GetKeyword() override { return "reference"; }
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  // Opened only with the core at rest (opening marks the point set in the core); a request
  // made otherwise waits.
  void PropertiesPopup() override;
  void PutToCore() override;
  void HighlightHook() override {}
  int FamilyConstant() override { return kOnLayer; }
  void LoadFromCore(int layer);

  double m_head = 0.0;
  std::int32_t m_initialized = 0;  // the core's truth values: -1 set by its command, 1 by the GUI

 private:
  std::complex<double> m_dialogPosition{0.0, 0.0};
  float m_dialogHead = 0.0f;
  bool m_coreSet = false;  // the core's flag of the layer's point, as last exchanged or asked
};

// The core's flag of the point's layer as 0 or 1; a disagreement with the point's own flag is
// reported as a failed assertion.
int IsReferencePointInitialized(ReferencePoint* point);

}  // namespace aem
