// The grid dialog: which quantity the core grids and how finely, and the grid store that keeps
// every grid the core has made in a file of its own ("C" kind "L" layer "B" boundary ".grd"), so
// that going back to a quantity reloads its grid instead of computing it again. The dialog's
// state is program-wide: the current grid record, the store and the plot dialog it feeds; the
// core's grid callbacks reach it without the view.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace aem {

class PlotDialog;

// The GUI's grid quantities; None means no grid type.
enum class GridType : int {
  Head = 0, Potential, StreamFunction, PhreaticSurface, BaseElevation,
  Leakage, RResistance, LResistance, SurfaceHead, LeakageError,
  MeasuredHead, HeadError,
  DischargeX, DischargeY, DischargeZ, Density, FreshwaterHead,
  MultiResistance, MultiHead,
  None
};

// True for the types that depend on the layer only.
bool IsGridTypeForAquifer(GridType type);
// True for the quantities a solution gives (heads, flows, leakage and their errors); false for
// those of the input alone (base, resistances, given and measured heads, density).
bool GridTypeNeedsSolution(GridType type);

struct GridData {
  GridType m_type = GridType::Head;
  int m_size = 100;  // the number given to the core's "grid" command, 2 to GridDialog::kMaxSize
  int m_layer = 1;
  int m_boundary = 1;  // k: top of layer k, bottom of layer k - 1; bed k - 1 lies above layer k
  std::string m_fileIdentifier;  // the store file, empty until stored

  // The record belongs to this layer and boundary, by what its type depends on.
  bool Matches(int layer, int boundary) const;
  // Same type, and matching the other record's layer and boundary.
  bool Matches(const GridData& other) const;
};

class GridDialog {
 public:
  // The plot dialog must exist; it is given the current record.
  GridDialog(std::shared_ptr<PlotDialog> plotDialog, int layer, int boundary);

  // The core's kind of a type (1 to 19).
  static int GetICode(GridType type);
  // The current record's store file.
  static const std::string& GetFileName();
  // The store file name of a record: C<kind>L<layer>B<boundary>.grd.
  static std::string StoreFileName(const GridData& data);

  // Sets the core's kind and queues "grid <size>"; false (with an "Error" box) in section mode,
  // and for a quantity the solution gives while the model is not solved, unless a solve is queued
  // before the grid (afterSolve, which grids heads whatever the dialog chose).
  static bool CreateGrid(bool afterSolve = false);
  // The core reports a new grid of that size: it is filed in the store and shown to the plot
  // dialog.
  static void GridCreated(int size);
  // The core writes its current grid into the current record's store file.
  static void SaveGridFile();
  // The stored grid of the current type, layer and boundary is read back into the core; without
  // one the core drops its grid.
  static void LoadDataFromStore();
  // Type 0, size 100, empty store (the files stay); layer and boundary stay.
  static void Reset();
  // The kind the core selected (1 to 19; others change nothing).
  static void SetTypeFromCore(int kind);
  static void SetLayerAndBoundary(int layer, int boundary);
  // The user's choice of a type: a different one loads its stored grid.
  static void ChooseType(GridType type);
  // A grid needs two increments; the core's lattice holds kMaxSize + 1 points a side.
  static constexpr int kMinSize = 2;
  static const int kMaxSize;
  enum class SizeEntry { Taken, Refused, Capped };
  // The "Grid Size" field's value. Below kMinSize it is refused: the field keeps it, the size
  // stays, and creating a grid is refused until the field holds a size again. Above kMaxSize the
  // size becomes kMaxSize. A refusal or a cap is noted in the dialog until the next entry.
  static SizeEntry SetSize(int size);
  // The dialog's note on the last entry; empty when it was taken as it was.
  static const std::string& SizeNote();

  // What the record's grid refers to, "(layer 2, bottom)", and the same written on the line.
  static std::string TypeInformation(const GridData& data);
  static void ImGuiShowTypeInformation(const GridData& data);

  static GridData& Current();
  static const std::vector<GridData>& Store();
  static GridType LastReportedType();

  // The window "Grid Size and Type", each frame while *open.
  void Show(bool* open);
  void RequestRelayout();
};

namespace detail {
// Program-wide state of the grid dialog.
struct GridState {
  GridData current;
  std::vector<GridData> store;
  GridType reported = GridType::None;
  bool reposition = false;
  float generalTabEnd = 0.0f;  // where the "General" tab's content ends (window coordinates)
  bool sizeRefused = false;    // the field holds a refused entry
  int refusedSize = 0;         // that entry
  std::string sizeNote;        // shown under the field
  std::shared_ptr<PlotDialog> plotDialog;  // s_plotDialog
};
// Written by GridDialog only (its widgets, the core's grid callbacks, the view's refresh and
// reset); read by GridDialog and, through it, the plot dialog.
GridState& gridState();
}  // namespace detail

}  // namespace aem
