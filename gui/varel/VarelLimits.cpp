// The limit checks of the variable-strength area elements: the store's 4001 objects and the
// core's tables of elements, contours, sides and area elements. Each refusal says which limit
// in an "Error" box and answers 0; nothing is created.
#include <cstdio>

#include "gui/app/AppContext.h"
#include "gui/store/ArrayContainer.h"
#include "gui/bridge/CoreRoutines.h"
#include "gui/app/MessageBoxes.h"
#include "gui/bridge/OrvikValues.h"
#include "gui/polygon/Polygon.h"

namespace aem {

namespace {

constexpr int kMaxVarelObjects = 4001;

int refuse(const char* format, int limit) {
  char text[200];
  std::snprintf(text, sizeof text, format, limit);
  ShowUserMessage(text, "Error");
  return 0;
}

int varelObjects(ArrayContainer_c& store) {
  int n = 0;
  for (int k = ArrayContainer_c::kResistanceVA; k <= ArrayContainer_c::kPhreaticVA; ++k)
    n += store.All(static_cast<ArrayContainer_c::Kind>(k)).Count();
  return n;
}

int currentLayer() { return app().values != nullptr ? app().values->Layer() : 1; }
int currentTop() { return app().values != nullptr ? app().values->BoundaryIsTop() : 1; }

// Whether the element would open a contour of its own on the polygon: none of its kind on the
// current boundary yet (a leaky element's group is its separating bed).
int opensContour(PolygonBase_c* polygon, TypeId type) {
  if (type == kTypeLeakyVA) {
    const int bed = app().values != nullptr ? app().values->SBed() : 0;
    return polygon->IsKindFreeOn(type, bed, 0);
  }
  return polygon->IsKindFreeOn(type, currentLayer(), currentTop());
}

}  // namespace

int ArrayContainer_c::CanAddGivenVarel(PolygonBase_c* polygon, int adding) {
  const int a1 = adding != 0 ? 1 : 0;
  if (a1 + varelObjects(*this) > kMaxVarelObjects)
    return refuse("The maximum number of varels is %d.", kMaxVarelObjects);
  // A polygon that already holds a given element on the boundary (or an "AREL" one) opens no
  // contour.
  if (polygon == nullptr ||
      polygon->IsKindFreeOn(kTypeGivenVA, currentLayer(), currentTop()) != 0) {
    int contours = 0, sides = 0, products = 0;
    CountVarelContours(contours, sides, products);
    const int maximum = COREmlmaxcontours();
    if (maximum < contours + a1)
      return refuse(polygon != nullptr ? "The maximum number of given varels is %d."
                                       : "The maximum number given varel polygons is %d.",
                    maximum);
  }
  const int nodes = polygon != nullptr ? polygon->GetNodeCount() : 0;
  if (COREmlmaxsides() < nodes)
    return refuse("The maximum number of nodes for polygons associated with varels is %d.",
                  COREmlmaxsides());
  return 1;
}

int ArrayContainer_c::CanAddVarel(TypeId type, PolygonBase_c* polygon, int adding) {
  const int arels = CountArels();
  if (polygon != nullptr && polygon->IsArel() && adding != 0) {
    // An area element counts against the core's area elements; the VARELs as they stand.
    if (COREargetmax() >= arels + 1) return CanAddVarel(type, nullptr, 0);
    return refuse("The maximum number of ARELs is %d", COREargetmax());
  }
  if (COREargetmax() < arels) return refuse("The maximum number of ARELs is %d", COREargetmax());
  if (type == kTypeGivenVA && CanAddGivenVarel(polygon, adding) == 0) return 0;

  const int a1 = adding != 0 ? 1 : 0;
  const int objects = varelObjects(*this);
  if (a1 + objects > kMaxVarelObjects)
    return refuse("The maximum number of varels is %d.", kMaxVarelObjects);
  int constants = 0, constantSides = 0;
  CountConstantGivenVarels(constants, constantSides);
  const int maxElements = COREmlmaxelements();
  if (maxElements < a1 + objects - arels - constants)
    return refuse("The maximum number of varels is %d.", maxElements);
  const int nodes = polygon != nullptr ? polygon->GetNodeCount() : 0;
  if (COREmlmaxsides() < nodes)
    return refuse("The maximum number of nodes for polygons associated with varels is %d.",
                  COREmlmaxsides());

  int contours = 0, sides = 0, products = 0;
  CountVarelContours(contours, sides, products);
  const int added = adding != 0 ? nodes : 0;
  if (polygon == nullptr || opensContour(polygon, type) != 0) {
    if (COREmlmaxcontours() < contours + constants + a1)
      return refuse("The maximum number of polygons that can be associated with varels is %d.",
                    COREmlmaxcontours());
    if (COREmlmaxtotsides() < added + sides)
      return refuse("The maximum total number of varel polygon sides is %d.",
                    COREmlmaxtotsides());
  }
  if (COREmlmaxproducts() < added + products)
    return refuse("The maximum number of varel sides is %d.", COREmlmaxproducts());
  return 1;
}

}  // namespace aem
