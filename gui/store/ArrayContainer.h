// The model store: the GUI's model. It holds, by kind (the type id of the objects), every
// element object of the window in fixed lists (all, visible on the current layer and boundary,
// selected) or growable arrays, and the pick list; it draws the model, spans operations over
// all kinds and keeps the model in step with the core (ToORVIK, FromORVIK). The element
// families add their own operations on it in their own sources. One instance,
// created by the view at set-up and reached through app().store.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gui/store/AEMObject.h"
#include "gui/bridge/CoreGate.h"
#include "gui/storage/infarray.h"

namespace aem {

class CU_c;
class CurviElement_c;
class CurviString_c;
class GivenWell_c;
class InfAquifer_c;
class PolyAquifer_c;
class PolygonBase_c;
class ReferencePoint;
class Polygon_c;
class Segment_c;
class Warel_c;

// A fixed list: a count and its slots.
template <int N>
struct FixedList {
  static constexpr int kCapacity = N;
  std::int32_t count = 0;
  AEMObject_c* slot[N] = {};
};

// A fixed list seen without its capacity.
struct ListRef {
  std::int32_t* count = nullptr;
  AEMObject_c** slot = nullptr;
  int capacity = 0;

  explicit operator bool() const { return count != nullptr; }
  int Count() const { return *count; }
  AEMObject_c* operator[](int i) const { return slot[i]; }
  // Appends unless full: 1, else 0. Each change of a list marks the store's drawing changed.
  int Append(AEMObject_c* object) const;
  // Removes the first entry of object, later entries move down: 1, else 0.
  int Remove(AEMObject_c* object) const;
  bool Contains(const AEMObject_c* object) const;
  void Clear() const {
    *count = 0;
    MarkModelDrawingChanged();
  }
};

class ArrayContainer_c {
 public:
  // The kinds with fixed lists, in the order of the kind table.
  enum Kind {
    kPolygon, kHeadWell, kGivenWell, kTheissWell, kMultiWell,
    kResistanceVA, kLeakyVA, kGivenVA, kMResistanceVA, kPhreaticVA,
    kResistanceAT, kHeadAT, kLeakyAT, kMultiResistanceAT, kMultiHeadAT,
    kFixedKinds, kNoKind = -1
  };

  ArrayContainer_c() = default;
  ArrayContainer_c(const ArrayContainer_c&) = delete;
  ArrayContainer_c& operator=(const ArrayContainer_c&) = delete;

  // In input mode the core's map and layouts of the current layer and every family; in results
  // mode the core's map and layout. Nothing before the view's set-up or in section mode; the
  // core is called only in Idle frames (its layer keeps the last ones otherwise).
  virtual void Draw();
  // Draw's two parts: the core's map and layouts (with the pen set as Draw sets it), then, in
  // input mode, every family, the selection and the pick list. The canvas calls them apart, the
  // second only when something it draws changed.
  void DrawCoreLayouts();
  void DrawElements();
  // The element objects are not destroyed with the store (the program ends with it).
  virtual ~ArrayContainer_c() = default;

  // The fixed kind of a type id (kTypeGivenConstVA shares kTypeGivenVA's lists).
  static Kind KindOfType(int type);
  ListRef All(Kind kind);
  ListRef Visible(Kind kind);  // none for polygons
  ListRef Selected(Kind kind);
  // Appends a new element to the all-list of its kind (the families' add operations): 1, or 0
  // when the kind has no fixed list or the list is full.
  int AddToKind(AEMObject_c* object);

  void Redraw();
  // Every visible list again from its all-list, by the current layer, top flag and bed.
  void BuildVisibleLists();
  void DrawSelected();
  void UnselectAll();
  void DeleteSelected();
  // The question Delete asks: the selection's polygons each with the elements it bounds, which
  // go with it.
  std::string DeleteSelectedQuestion();
  // Through the family's delete operation of its kind: 1 when the element was found, else 0.
  int DeleteElement(AEMObject_c* element);
  void SelectElement(AEMObject_c* element);
  void PropagateSelection();
  // Onto the nodes and sides of the polygons and the ends of the doublets: 1 when moved.
  int SnapPoint(std::complex<double>& point, double tolerance);
  // The core's aquitard polygon entries: per polygon and single-value kind (resistance, leaky,
  // head), one for each layer and boundary.
  int CountAquitardEntries();
  // The core's area element contours of the VARELs (per polygon and kind, one for each layer
  // and boundary), their sides, and the sides of every element less those of the constant
  // given elements.
  void CountVarelContours(int& contours, int& sides, int& products);
  // The constant given elements (the only given element of their polygon on their boundary)
  // and the sides of their polygons.
  void CountConstantGivenVarels(int& count, int& sides);
  // 1 when a polygon holding an element of the class on the layer and boundary covers the point.
  int AnyPolygonHit(TypeId type, const std::complex<double>& point, int layer, int boundary);
  // 1 when every polygon carrying area or aquitard elements is within the core's node limits
  // and the families' capacity checks pass; else an "Error" box and 0.
  int CheckPolygonNodeLimits();
  void SetCurrentCurviElement(CurviElement_c* element) {
    m_currentCurviElement = element;
    MarkModelDrawingChanged();
  }
  CurviElement_c* GetCurrentCurviElement() const { return m_currentCurviElement; }

  // Model exchange with the core (gui/store/ArrayContainerExchange.cpp).
  // Pushes every family whose change flag is set, in the fixed family order.
  void ToORVIK();
  // 1 when the core reports a change of any family.
  bool CoreChanged();
  // Imports the families the core changed, then resets the flags of both sides.
  void FromORVIK();
  int PushCount() const { return m_pushCount; }
  int ImportCount() const { return m_importCount; }
  // A push or an import is open (the gate's Exchange entry).
  bool IsBusy() const { return coreGate().Depth(GateUse::Exchange) > 0; }

  // The growable arrays.
  InfArray<AEMObject_c*>& CurviStrings() { return m_curviStrings; }
  InfArray<AEMObject_c*>& Doublets() { return m_doublets; }
  InfArray<AEMObject_c*>& InfAquifers() { return m_infAquifers; }
  InfArray<AEMObject_c*>& ReferencePoints() { return m_referencePoints; }
  InfArray<AEMObject_c*>& PolyAquifers() { return m_polyAquifers; }
  InfArray<AEMObject_c*>& DensityPoints() { return m_densityPoints; }
  InfArray<AEMObject_c*>& PickList() { return m_pickList; }
  std::FILE*& SaveFile() { return m_saveFile; }
  int& NextAreaElementNumber() { return m_nextAreaElementNumber; }

  // Operations of the element families (in the families' sources).
  void DrawPolygons();
  void DrawWells();
  void DrawVarels();
  void DrawAquitards();
  void DrawCurviStrings();
  void DrawDoublets();
  void DrawPolyAquifers();
  void DrawDensityPoints();
  void DrawReferencePoints();
  void DrawPickList();
  void DrawSelectedPolygons();
  void DrawSelectedWells();
  void DrawSelectedVarels();
  void DrawSelectedAquitards();
  void DrawSelectedCurviStrings();
  void DrawSelectedDoublets();
  void DrawSelectedPolyAquifers();
  void DrawSelectedDensityPoints();
  void DeleteSelectedWells();
  void DeleteSelectedWarels();
  void DeleteSelectedVarels();
  void DeleteSelectedAquitards();
  void DeleteSelectedPolyAquifers();
  void DeleteSelectedDoublets();
  void DeleteSelectedPolygons();
  void DeleteSelectedCurviStrings();
  void DeleteSelectedDensityPoints();
  void DeletePolygon(AEMObject_c* polygon);
  void DeleteHeadWell(AEMObject_c* well);
  void DeleteGivenWell(AEMObject_c* well);
  void DeleteTheissWell(AEMObject_c* well);
  void DeleteMultiWell(AEMObject_c* well);
  void DeleteVarel(AEMObject_c* element);
  void DeleteAquitard(AEMObject_c* element);
  void DeleteCurviString(AEMObject_c* string);
  void DeleteDoublet(AEMObject_c* doublet);
  void DeletePolyAquifer(AEMObject_c* aquifer);
  void DeleteDensityPoint(AEMObject_c* point);
  void DeleteReferencePoint(AEMObject_c* point);
  int ToggleVarelAt(Kind kind, const std::complex<double>& point, double tolerance);
  int PickAquitardAt(Kind kind, const std::complex<double>& point, double tolerance);
  int TogglePickPolyAquifer(const std::complex<double>& point, double distance);
  void UnselectDensityPoints();
  int CanAddVarel(TypeId type, PolygonBase_c* polygon, int adding);
  int CheckAquitardLimits(TypeId type, PolygonBase_c* polygon, int adding);
  void PushPolygonsToCore();
  void PushPolygonsAndAquifers();
  void PutWells();
  void PutAquitardsToCore();
  void RePutAquitardsToCore();
  // Marks the faulty well-area chains (report: "Error" boxes for the faults not told before):
  // faulty wells plus warels.
  int CheckWarels(int report);
  void PutWarelsToCore();
  // The number of resistance, leaky and multi-resistance VARELs whose aquitard data are wrong
  // (put in the pick list; the others leave it unless their dialog is open); report: a box.
  int CheckVarelAquitardDefaults(int report);
  void PushVarels();
  // 1 when the strings are within the core's limits; else 0, the strings beyond the first
  // failing limit picked (left out of the push) and, with show 1, an "Error" box.
  int CheckCurviLimits(int show);
  void PutCurviStrings();
  // Every aquifer to the core when their flag is set: whether the core accepted them.
  bool PutAquifers();
  // The number of doublets on no aquifer polygon of their layer (picked, reported on request).
  int CheckOrphanDoublets(int report);
  void PutDoubletsToCore();
  void PutDensityPointsToCore();
  void PushDensity();
  void PutReferencePoints();
  void ImportPolygonsFromCore();
  void GetWellsFromCore();
  void GetAquitardsFromCore();
  void GetWarelsFromCore();
  // The given well of the core's well-area sequence i, added to the store (null when there is
  // no room or no sequence).
  GivenWell_c* AddWellOfWarel(int i);
  // After an import that added such wells: the wells and well-area elements are marked for the
  // push (the core gains the wells) and a box says what was added.
  void PushWellsAddedForWarels();
  void ImportVarels();
  void GetCurviStringsFromCore();
  void GetInfAquifersFromCore();
  void GetPolyAquifersFromCore();
  void GetDoubletsFromCore();
  void GetDensityPointsFromCore();
  void GetReferencePointsFromCore();
  void WriteSaveLine(std::string_view line);
  // The pick list: objects picked with the mouse or marked faulty by a model check.
  void AddToPickList(AEMObject_c* object);
  void RemoveFromPickList(AEMObject_c* object);
  bool IsInPickList(AEMObject_c* object);

  // Wells (gui/well/WellStore.cpp). Given, head, Theis and multi-aquifer wells in their kinds'
  // lists; the running counter numbers the default labels and never goes down.
  static constexpr int kWellSlots = 2001;
  // 1 when one more well fits the store's lists and the core's table, else an "Error" box and 0.
  int CheckWellCapacity();
  int CreateGivenWells(int first, int last);
  int CreateHeadWells(int first, int last);
  void RemoveGivenWell(AEMObject_c* well);
  void RemoveHeadWell(AEMObject_c* well);
  void RemoveMultiWell(AEMObject_c* well);
  void RemoveTheissWell(AEMObject_c* well);
  int TogglePickGivenWell(GivenWell_c* well);
  // Selection toggle of the given well (any layer), else the head or Theis well of the current
  // layer near the point: 1 when one was found. Multi-aquifer wells are not selectable.
  int PickWellAt(const std::complex<double>& point, double distance);
  GivenWell_c* FindGivenWell(int layer, const std::complex<double>& position, double strength,
                             double radius);
  // The well blocks of one layer in the project file; the selected variants for Save As
  // (Selected).
  void SaveGivenWells(std::FILE* file, int layer);
  void SaveHeadWells(std::FILE* file, int layer);
  void SaveTheissWells(std::FILE* file, int layer);
  void SaveMultiWells(std::FILE* file, int layer);
  void SaveSelectedGivenWells(std::FILE* file, int layer);
  void SaveSelectedHeadWells(std::FILE* file, int layer);
  void SaveSelectedTheissWells(std::FILE* file, int layer);
  void SaveSelectedMultiWells(std::FILE* file, int layer);
  int& WellCounter() { return m_wellCounter; }

  // The aquifer blocks of one layer in the project file (the global aquifers, for layer 1 after
  // the window line, the given block and the density parameters; the inhomogeneities); the
  // selected inhomogeneities for Save As (Selected).
  void SaveInfAquifers(std::FILE* file, int layer);
  void SavePolyAquifers(std::FILE* file, int layer);
  void SaveSelectedPolyAquifers(std::FILE* file, int layer);

  // The given-elements block (gui/store/GivenBlock.cpp): ponds, rain and uniform flows of the core.
  void SaveGiven(std::FILE* file);

  // The project file (gui/app/ProjectSave.cpp): the whole model, or the same frame with the
  // selected objects only (no line-sinks or double-roots). The file is written beside the path
  // and takes its place only when every line was written; otherwise an "Error" box says what
  // failed and the old file stays. The console then reports what was written, naming the path.
  // True when saved.
  bool Save(const std::string& path);
  bool SaveSelected(const std::string& path);
  // The text Save would write now, without its reports and warnings (for comparisons).
  std::string ProjectText();
  // The blocks of the families (in the families' sources), each of one kind
  // (type id) on a layer and boundary (top; the leaky kinds: separating bed `layer`,
  // top false), all or the selected ones: the number of elements written.
  int SaveAquitards(TypeId type, std::FILE* file, int layer, bool top);
  int SaveSelectedAquitards(TypeId type, std::FILE* file, int layer, bool top);
  int SaveVarels(TypeId type, std::FILE* file, int layer, bool top);
  int SaveSelectedVarels(TypeId type, std::FILE* file, int layer, bool top);
  int SaveArels(TypeId type, std::FILE* file, int layer, bool top);
  int SaveSelectedArels(TypeId type, std::FILE* file, int layer, bool top);
  // Area elements (gui/varel/VarelArel.cpp): objects of the first four variable-strength kinds on
  // four-node polygons keyed "AREL", after the VARELs in their kind's list.
  // New objects of the kind in the slots first .. last: 1, or 0 (the resistance and
  // multi-resistance kinds with an "Error" box) when the kinds would hold more than 4001.
  int AllocateVarels(Kind kind, int first, int last);
  // Variable-strength area elements (gui/varel/VarelStore.cpp, gui/varel/VarelLimits.cpp): out of the
  // kind's selected, visible and all lists (not destroyed); 1 when in the given list; the limit
  // checks of a given element (adding 1: one more on the polygon), each refusal in a box.
  void RemoveVarel(AEMObject_c* element);
  int IsGivenVarel(AEMObject_c* element);
  int CanAddGivenVarel(PolygonBase_c* polygon, int adding);
  // The core's area elements appended to their kinds' lists, each on a polygon keyed "AREL".
  void ImportArels();
  // An "AREL" polygon with the four corners: a free one with those corners, else a new one.
  Polygon_c* ArelPolygonFor(const std::complex<double>* corners);
  int CountArels();
  int CountKindArels(Kind kind);
  int CountSelectedKindArels(Kind kind);
  // The core's area elements again from every one of the store (picked ones too).
  void PushArels();
  // "  layer", the boundary word and, per matching element of the list, its keyword and lines.
  void WriteArelList(std::FILE* file, int layer, int top, AEMObject_c* const* list, int count);
  // Curvilinear strings (gui/curvi/CurviStore.cpp): a string appended to the array (without and with
  // a default key "STRING_#n"); keys made unique by "-1" suffixes; the key of two joined
  // strings; the key check of the string's dialog (the key is upper-cased in place; 1 valid,
  // else 0 with the reason, shown when show is 1); the strings without elements removed and
  // destroyed; the selected elements, then the selected data points, deleted.
  CurviString_c* AllocateCurviString();
  CurviString_c* NewCurviString();
  std::string MakeDefaultStringKey();
  std::string MakeUniqueStringKey(const std::string& base);
  std::string MakeMergedStringKey(const std::string& key1, const std::string& key2);
  int CheckStringKey(char* key, CurviString_c* string, int show, std::string* message = nullptr);
  void PurgeEmptyCurviStrings();
  void DeleteSelectedCurviElements();
  void DeleteSelectedCurviDataPoints();
  // Queries of the tools near p: a data point (another than the one held, selected first), an
  // element of a string of the tool's type or untyped in the layer ("Error" box with show 1),
  // a node to snap to, and the first data point or element toggled; 1 when found.
  int PickCurviDataPoint(CU_c*& point, const std::complex<double>& p, double tolerance);
  int PickCurviElement(CurviElement_c*& element, const std::complex<double>& p, double tolerance,
                       int type, int layer, int show);
  int SnapToCurviNode(const std::complex<double>& p, std::complex<double>& out, double tolerance);
  int ToggleCurviDataPointAt(const std::complex<double>& p, double tolerance);
  int ToggleCurviElementAt(const std::complex<double>& p, double tolerance);
  // Curvilinear strings in the project file (gui/curvi/CurviSave.cpp): the "string" block of every
  // (selected) string, and a layer's "curel" block of the strings with a type there (and,
  // for Save As, every element and every data point of the layer selected); nothing without
  // such strings. The counts of the reports; a string's place in the array (-1 when absent).
  void SaveStringGeometries(std::FILE* file);
  void SaveSelectedStringGeometries(std::FILE* file);
  void SaveCurel(std::FILE* file, int layer);
  void SaveSelectedCurel(std::FILE* file, int layer);
  int GetNumCurviStrings();
  int CountSelectedCurviStrings();
  int CountCurviStringsInLayer(int layer);
  int CountSelectedCurviStringsInLayer(int layer);
  int GetCurviStringIndex(const CurviString_c* string);
  // The layer's well-area chains (of the selected wells): the number of chains written; and the
  // number of well-area elements.
  int SaveWarels(std::FILE* file, int layer);
  int SaveSelectedWarels(std::FILE* file, int layer);
  int CountWarels();

  // Aquitard points (gui/aquitard/AquitardStore.cpp): the five kinds' lists hold at most 4001 points
  // together; the label counter numbers the points the add tool makes and never goes down.
  static constexpr int kAquitardSlots = 4001;
  // New points in the empty slots first..last of the kind: 1, or 0 (nothing made) when the five
  // kinds would then hold more than 4001.
  int AllocateAquitardSlots(Kind kind, int first, int last);
  // Out of the kind's selected, visible and all lists (later entries move down).
  void RemoveAquitard(Kind kind, AEMObject_c* point);
  int& AquitardCounter() { return m_aquitardCounter; }

  // Well-area elements (gui/warel/WarelStore.cpp); they live in the chains of the given wells.
  // A new warel, or none after an "Error" box.
  Warel_c* NewWarel();
  // Whether a warel on the boundary (layer, top) at the point finds the aquitard data it needs
  // (as the chain's head or below it); report 1 shows why not.
  int CheckWarelAT(const std::complex<double>& point, int layer, int top, int head, int report);
  // Given wells with an unmarked chain (and selected).
  int CountWarelWells();
  int CountSelectedWarelWells();

  // Reference points (gui/reference/ReferencePoint.cpp): at most one per layer.
  ReferencePoint* NewReferencePoint();
  ReferencePoint* GetReferencePoint(int layer);
  int GetNumReferencePoints() { return m_referencePoints.Count(); }
  // The layer's block of the points that are set.
  void SaveReferencePoints(std::FILE* file, int layer);

  // Doublets (gui/doublet/Doublet.cpp).
  int GetNumDoublets() { return m_doublets.Count(); }
  // The layer's "doublet" block (none with automatic doublets): the number written.
  int SaveDoublets(std::FILE* file, int layer);
  int SaveSelectedDoublets(std::FILE* file, int layer);

  // Global aquifers (gui/aquifer/Aquifer.cpp).
  InfAquifer_c* NewInfAquifer();
  // The layer's first global aquifer, or none.
  InfAquifer_c* GetInfAquifer(int layer);
  int GetNumInfAquifers() { return m_infAquifers.Count(); }

  // Aquifer inhomogeneities (gui/aquifer/AquiferPoly.cpp).
  PolyAquifer_c* NewPolyAquifer();
  int GetNumPolyAquifers() { return m_polyAquifers.Count(); }
  int CountSelectedPolyAquifers();
  // The first inhomogeneity of the layer within the distance: 1 and the element, else 0 and none.
  int FindPolyAquiferAt(const std::complex<double>& point, double distance, int layer,
                        PolyAquifer_c*& found);
  // 1 when the core's table of aquifer data points (polygons) is full; report: an "Error" box.
  int IsAquiferDataFull(int report);
  int IsAquiferPolygonsFull(int report);
  // Every doublet of the element's layer along its polygon links to its owner again.
  void RelinkDoubletsOnAquifer(PolyElement_c* aquifer);
  // A doublet's segment of the layer inside the polygon, through the inhomogeneity polygons it
  // lies along (or touches), else by its own points.
  int IsDoubletInsidePolygon(PolygonBase_c* polygon, Segment_c& segment, int layer);
  int IsDoubletInsideOwner(PolygonBase_c* polygon, Segment_c& segment, int layer);

  // The header and element lines of a polygon-attached kind in one layer and boundary (bed)
  // (gui/aquifer/AquiferSave.cpp): "  layer", the boundary word, then per polygon that is not "AREL"
  // and holds such elements its key, their keyword and their lines (all or the selected ones).
  // Nothing when no element of the list matches.
  void WritePolygonHeader(std::FILE* file, int layer, int top, AEMObject_c* const* list,
                          int count, int selectedOnly);

  // Density points (gui/density/Density.cpp).
  int GetNumDensityPoints() { return m_densityPoints.Count(); }
  int GetNumSelectedDensityPoints();
  int HasDensityPoints(int layer);
  // The layer's "vdens" block of the points the core fits (even flag), all or the selected
  // ones; the number of points written.
  int SaveDensityPoints(std::FILE* file, int layer);
  int SaveSelectedDensityPoints(std::FILE* file, int layer);
  // The core's "vdens" parameter block, when some layer holds a point.
  void WriteDensityParameters();

  // Polygons (gui/polygon/PolygonStore.cpp). Slots 0 to count - 1 hold the model's polygons in creation
  // order; slot count may hold the polygon being drawn.
  static constexpr int kPolygonSlots = 3501;
  int PolygonCount() const { return m_polygons.count; }
  // Slot i (0 <= i <= count), or null.
  Polygon_c* PolygonAt(int i);
  int SecondPolygonCount() const { return m_secondPolygonCount; }
  Polygon_c* NewPolygon(const std::complex<double>* nodes, int count, const char* key);
  int CreateEmptyPolygons(int first, int last);
  // The polygon being drawn joins the model: both counts rise.
  void CompleteDrawnPolygon();
  int IndexOfPolygon(AEMObject_c* polygon);
  int CountArelPolygons();
  int CanAddPolygon(int adding);
  int ValidatePolygonKey(const char* key, Polygon_c* polygon, int show,
                         std::string* reason = nullptr);
  std::string MakeUniquePolygonKey();
  void PickPolygonAt(const std::complex<double>& point);
  int FindPolygonForElement(Polygon_c*& polygon, const std::complex<double>& point, int inside,
                            int show);
  void WritePolygonBlock(std::FILE* file);
  void WriteSelectedPolygonBlock(std::FILE* file);
  // The core numbers only the polygons not keyed "AREL", 1, 2, ... in store order: the store's
  // polygon of core number b (null when none), and the core number of a polygon (0 for "AREL"
  // and polygons the store does not hold).
  Polygon_c* PolygonOfCoreNumber(int b);
  int CoreNumberOfPolygon(AEMObject_c* polygon);

 private:
  bool WriteProject(const std::string& path, bool selected);
  // The blocks of the file in their order into file; the counts of the reports into counts.
  void WriteBlocks(std::FILE* file, bool selected, int* counts);

  CurviElement_c* m_currentCurviElement = nullptr;
  std::FILE* m_saveFile = nullptr;
  std::int32_t m_pushCount = 0;
  std::int32_t m_importCount = 0;
  InfArray<AEMObject_c*> m_pickList;
  ArrayContainer_c* m_subContainerRoot = nullptr;  // no tree of sub-containers is built
  FixedList<kPolygonSlots> m_polygons, m_selectedPolygons;
  std::int32_t m_secondPolygonCount = 0;
  FixedList<2001> m_wells[4], m_visibleWells[4], m_selectedWells[4];
  FixedList<4001> m_areas[10], m_visibleAreas[10], m_selectedAreas[10];
  std::int32_t m_nextAreaElementNumber = 0;
  std::int32_t m_wellCounter = 0;
  std::int32_t m_wellsAddedForWarels = 0;
  std::int32_t m_aquitardCounter = 0;
  InfArray<AEMObject_c*> m_curviStrings;
  InfArray<AEMObject_c*> m_doublets;
  InfArray<AEMObject_c*> m_infAquifers;
  InfArray<AEMObject_c*> m_referencePoints;
  InfArray<AEMObject_c*> m_polyAquifers;
  InfArray<AEMObject_c*> m_densityPoints;
};

// The nine properties dialogs (poly-aquifer, global aquifer, polygon, given well, head well,
// head and given curvilinear elements, curvilinear string, reference point) reload their fields
// from their objects the next time they open.
enum class PropertiesDialog {
  PolyAquifer, GlobalAquifer, Polygon, GivenWell, HeadWell, HeadCurvi, GivenCurvi, CurviString,
  ReferencePoint, Count
};
void ResetPropertiesDialogs();
// True once after ResetPropertiesDialogs: the dialog reloads its fields.
bool TakePropertiesReload(PropertiesDialog dialog);

// A straight segment from a start to an end point (doublets, polygon sides, poly-aquifers,
// curvilinear elements).
class Segment_c {
 public:
  Segment_c() = default;
  Segment_c(const std::complex<double>& start, const std::complex<double>& end)
      : m_start(start), m_end(end) {}
  virtual ~Segment_c() = default;

  // Width 4, then node circles at both ends.
  void Draw();
  // 1 when the ends, the midpoint and points every 10 world units lie inside or on the polygon.
  int IsInsidePolygon(PolygonBase_c* polygon);
  // 1 as soon as one of those points lies inside or on the polygon.
  int TouchesPolygon(PolygonBase_c* polygon);
  // distance: to the start first; 1 when the point is within the tolerance of the segment.
  int DistanceTo(const std::complex<double>& point, double& distance, double tolerance);
  // Onto the start when within the tolerance of it, else onto the end: 1 when moved.
  int SnapToEnd(std::complex<double>& point, double tolerance);
  // The points the polygon tests sample besides the ends and the midpoint: one every 10 world
  // units of parameter (-1 at the start, 1 at the end), in world coordinates.
  std::vector<std::complex<double>> SamplePoints() const;

  std::complex<double> m_start{0.0, 0.0};
  std::complex<double> m_end{0.0, 0.0};
};

}  // namespace aem
