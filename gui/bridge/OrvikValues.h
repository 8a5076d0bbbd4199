// The model values: the current layer and boundary (kept by the core, read and set through the
// entry wrappers), one change flag per element family (which families the next Idle frame pushes
// to the core), and the defaults the add tools give new elements. One instance, reached through
// the application context.
#pragma once

#include <string>

#include "gui/store/ElementCodes.h"

namespace aem {

class Values_c {
 public:
  Values_c() = default;
  virtual ~Values_c() = default;

  // Queries of the core.
  int Layer() const;            // current layer, 1 to 6
  int Boundary() const;         // current boundary: layer on the top, layer + 1 on the bottom
  int BoundaryIsTop() const;    // 1 when the current boundary is the top of the current layer
  std::string BoundaryText() const;  // "top" or "bottom"
  int INumOfLayers() const;
  int IMaxNumOfLayers() const;

  // Separating beds: bed k lies between layers k and k + 1.
  int SBed() const;                   // the bed at the current boundary
  int SBed(int top, int layer) const;  // layer - 1 on the top, else layer
  int LTop(int sbed, int layer) const;  // 1 when the bed is the top of the layer
  std::string ATop(int layer, int boundary) const;  // "top" when boundary = layer

  // Setters: nothing happens when the value is already current.
  void PutILayer(int layer);
  void PutBoundary(int boundary);

  // Change flags of the family codes (ChangeCode). SetChanged also sets the flags of the
  // families that depend on the code; it is ignored while a core callback holds the guard.
  void SetChanged(int code);
  void ClearChanged(int code);
  int AnyChanged() const;
  bool IsChanged(int code) const;

  // Defaults for new elements, in this order.
  double m_givenVADefault = 0.001;
  double m_resistanceVADefaults[3] = {5.0, 1000.0, 20.0};
  double m_leakyVADefaults[2] = {1000.0, 0.3};
  int m_curviToolActive = 0;

 private:
  int m_changed[kChangeCodes] = {};  // indexed by family code; 0, 1 and 11 unused

 public:
  int m_doubletDof = 6;
  double m_doubletOverspec = 4.0;
  int m_curviDof = 6;
  double m_curviOverspec = 4.0;
  int m_curviOption = 0;
  int m_curviToolFlag = 0;
};

}  // namespace aem
