// Concrete element objects for tests: every operation a family must supply does nothing or
// answers a fixed value; the display name (and with it the type id) and the family code can be
// set.
#pragma once

#include "gui/store/AEMObject.h"
#include "gui/polygon/Polygon.h"

template <class Base>
class TestElementOf : public Base {
 public:
  const char* displayName = "Head AT";
  int familyCode = 5;

  const char* printText = "";  // written by Print

  void Print(std::FILE* file) override { std::fputs(printText, file); }
  void Draw() override {}
  void DrawLocked() override {}
  void DrawHighlightedLocked() override {}
  void DrawInStateColor() override {}
  const char* GetDisplayName() override { return displayName; }
  // The type id of the class the display name names (the store decides kinds by type id).
  int GetTypeId() override {
    const aem::ElementClass* c = aem::FindElementClassNamed(displayName);
    return c != nullptr ? c->type : -1;
  }
  const char* GetFamilyName() override { return "AT"; }
  int GetFamilyCode() override { return familyCode; }
  const char* GetClassName() override { return "ATHead_c"; }
  int IsVisible(int, int) override { return 1; }
  void PutToCore() override { this->m_modified = 0; }
  void HighlightHook() override {}
  int FamilyConstant() override { return 0; }
  const char* GetKeyword() override { return ""; }
};

using TestPoint = TestElementOf<aem::Point_c>;

class TestPolyElement : public TestElementOf<aem::PolyElement_c> {
 public:
  void AttachToPolygon(aem::PolygonBase_c* polygon) override {
    m_polygon = polygon;
    MarkModified();
  }
  // Each push of layer data gets the next contour number of all test elements.
  int PutLayerDataToCore(int, double, int, int) override { return ++nextContour; }
  int GetSeparatingBed() override { return bed; }
  aem::PolyElementStorage_c* CreateNodeStorage() override {
    return keepsNodeData ? new aem::MLPhreaticStorageStorage_c(this) : nullptr;
  }

  static inline int nextContour = 0;
  int bed = 1;
  bool keepsNodeData = false;
};
