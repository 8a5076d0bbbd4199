// String data points ("SD"): the boundary-condition values of a curvilinear string at one place
// along one of its elements, one class per boundary-condition type 1 to 10. The element that
// holds a point owns it. The core interpolates the values between the points of a string.
#pragma once

#include <complex>
#include <cstdio>
#include <string>

#include "gui/store/AEMObject.h"

namespace aem {

class CurviElement_c;

// The defaults of new data points, edited by the "+SD" tool's panel.
struct CUDefaultTable {
  float width = 1.0f;
  float leakyResistance = 1000.0f;
  float leakyPorosity = 0.3f;
  float crackTransmissivity = 100.0f;
  float crackPorosity = 0.3f;
  float qdrainDischarge = 10.0f;
  float head = 20.0f;
  float givenStrength = 1.0f;
  float leftDischarge = 1.0f;
  float resistance = 1000.0f;
  float resistanceHead = 20.0f;
  float mresHead = 20.0f;
  float mresSeparatingHead = 10.0f;
  float mresResistance1 = 1000.0f;
  float mresResistance2 = 2000.0f;
};
// Written by the "+SD" tool's panel; read by CU_c::Create (new data points).
extern CUDefaultTable CUDefaults;

// The nine values the core takes and gives for a data point after its position.
struct CUCoreValues {
  double resistance1 = 0.0, resistance2 = 0.0, width = 0.0, porosity = 0.0,
         transmissivity = 0.0, discharge = 0.0, head = 0.0, separatingHead = 0.0;
};

class CU_c : public Element_c {
 public:
  using P = std::complex<double>;

  // Types 1 to 10 with the defaults, in the current layer; anything else null.
  static CU_c* Create(int type);
  // Marks the family changed and leaves the pick list.
  ~CU_c() override;

  void Draw() override;
  void DrawLocked() override { Draw(); }
  void DrawHighlightedLocked() override { DrawInStateColor(); }
  void DrawInStateColor() override;
  const char* GetFamilyName() override { return "CU"; }
  // The change code of the family's rows, answered here for the destructor too (no row then).
  int GetFamilyCode() override { return kChangeCurvi; }
  const char* GetClassName() override { return "CU_c"; }
  ArrayContainer_c* GetOwner() override;
  int IsInsidePolygon(PolygonBase_c*) override { return 0; }
  int IsInsideOwner(PolygonBase_c*) override { return 0; }
  int IsVisible(int layer, int) override { return layer == m_layer ? 1 : 0; }
  // The point, then its string.
  void AddToPickList() override;
  void RemoveFromPickList() override;
  void PropertiesPopup() override;
  // One call of the core's data-point entry; the core writes the placed position back.
  void PutToCore() override;
  void HighlightHook() override {}
  int IsNear(const P& point, double tolerance) override;
  int FamilyConstant() override { return kOnLayer; }
  // Point j of the core's string k: position and the values of the type.
  void GetFromCore(int k, int j);
  virtual const char* GetShortName() = 0;
  virtual const char* DialogTitle() = 0;

  void SetPosition(const P& z);
  void SetElement(CurviElement_c* element);
  void SetRelativePosition(double t);
  const P& GetPosition() const { return m_position; }
  CurviElement_c* GetElement() const { return m_element; }
  double GetRelativePosition() const { return m_relativePosition; }

  P m_position{0.0, 0.0};
  CurviElement_c* m_element = nullptr;
  double m_width = 0.0;
  double m_relativePosition = 0.5;

 protected:
  // The type's own values, in the dialog's order after "Width": the input's name, the field and
  // the check the string's data line reads it with (gui/dialogs/FieldCheck.h).
  struct Value {
    const char* name;
    double* field;
    std::string (*check)(const char* field, double value);
  };
  virtual int Values(Value (&out)[4]) = 0;
  // The type's values into / out of the core's nine (zero for what it does not carry).
  virtual void ToCore(CUCoreValues& v) = 0;
  virtual void FromCore(const CUCoreValues& v) = 0;
  // The dialog's OK when a value changed (the qdrain point hands its discharge to the string).
  virtual void TakeDialogValue(double& field, double value);

 private:
  float OkButtonWidth(float coordinateWidth);
  // The dialog's first field the data-point command would refuse, as its message; empty when
  // every field is taken.
  std::string Refusal(const Value* values, int n) const;

  P m_dialogPosition{0.0, 0.0};
  char m_dialogLabel[kLabelChars + 1] = {};
  float m_dialogValues[5] = {};
};

class CULeaky_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeLeakyCU; }
  const char* GetShortName() override { return "leaky"; }
  const char* DialogTitle() override { return "Leaky Wall String Data"; }
  double m_porosity = 0.0, m_resistance = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override;
  void FromCore(const CUCoreValues& v) override;
};

class CUImperm_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeImpermCU; }
  const char* GetShortName() override { return "imperm"; }
  const char* DialogTitle() override { return "Impermeable Wall String Data"; }

 protected:
  int Values(Value (&)[4]) override { return 0; }
  void ToCore(CUCoreValues&) override {}
  void FromCore(const CUCoreValues&) override {}
};

class CUCrack_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeCrackCU; }
  const char* GetShortName() override { return "crack Head"; }
  const char* DialogTitle() override { return "Crack String Data"; }
  double m_porosity = 0.0, m_transmissivity = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override;
  void FromCore(const CUCoreValues& v) override;
};

class CUDrain_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeDrainCU; }
  const char* GetShortName() override { return "drain Head"; }
  const char* DialogTitle() override { return "Drain String Data"; }

 protected:
  int Values(Value (&)[4]) override { return 0; }
  void ToCore(CUCoreValues&) override {}
  void FromCore(const CUCoreValues&) override {}
};

class CUQDrain_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeQDrainCU; }
  const char* GetShortName() override { return "qdrain Head"; }
  const char* DialogTitle() override { return "Discharge (Q) Drain String Data"; }
  // The total discharge of the point and of its string in the point's layer.
  void SetTotalDischarge(double q);
  double m_totalDischarge = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues&) override {}
  void FromCore(const CUCoreValues&) override {}
  void TakeDialogValue(double& field, double value) override;
};

class CUHead_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeHeadCU; }
  const char* GetShortName() override { return "Head"; }
  const char* DialogTitle() override { return "Head-Specified String Data"; }
  double m_head = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override { v.head = m_head; }
  void FromCore(const CUCoreValues& v) override { m_head = v.head; }
};

class CUGiven_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeGivenCU; }
  const char* GetShortName() override { return "given"; }
  const char* DialogTitle() override { return "Given Strength String Data"; }
  double m_strength = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override { v.discharge = m_strength; }
  void FromCore(const CUCoreValues& v) override { m_strength = v.discharge; }
};

class CULDis_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeLDisCU; }
  const char* GetShortName() override { return "ldis"; }
  const char* DialogTitle() override { return "Left-Discharge String Data"; }
  double m_discharge = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override { v.discharge = m_discharge; }
  void FromCore(const CUCoreValues& v) override { m_discharge = v.discharge; }
};

class CURes_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeResCU; }
  const char* GetShortName() override { return "res"; }
  const char* DialogTitle() override { return "Resistance String Data"; }
  double m_resistance = 0.0, m_head = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override;
  void FromCore(const CUCoreValues& v) override;
};

class CUMRes_c final : public CU_c {
 public:
  void Print(std::FILE* file) override;
  int GetTypeId() override { return kTypeMResCU; }
  const char* GetShortName() override { return "mres"; }
  const char* DialogTitle() override { return "Multi-Resistance String Data"; }
  double m_resistance1 = 0.0, m_resistance2 = 0.0, m_separatingHead = 0.0, m_head = 0.0;

 protected:
  int Values(Value (&out)[4]) override;
  void ToCore(CUCoreValues& v) override;
  void FromCore(const CUCoreValues& v) override;
};

}  // namespace aem
