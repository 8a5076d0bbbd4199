// Entry routines of the core: the main entry with its start modes, the work arrays and the fixed
// work dimensions, the TRACE, grid-file and generation entries, and the complex wrappers.
#pragma once

#include <complex>
#include <cstddef>

namespace core {

inline constexpr int NBASE = 1251;
inline constexpr int NWORK2 = 17503;
inline constexpr int MAXEQ = 2500;
inline constexpr int NSOLVE1 = 10000;  // first block of WORK2 for the solver
inline constexpr int NSOLVE2 = 5000;
inline constexpr std::size_t NWORK1 = static_cast<std::size_t>(NBASE) * NBASE + 2;  // 1,565,003
inline constexpr int MAXGRIDSIDE = 1769;  // int(NBASE * sqrt(2))
inline constexpr std::size_t NGRIDVALUES = static_cast<std::size_t>(MAXGRIDSIDE) * MAXGRIDSIDE;

// The second work array: NWORK2 doubles for every user but TRACE under MAIN, which takes the same
// storage as 2 * NWORK2 single-precision words. One kind is live at a time, made live from the
// bytes already there (the objects begin their lifetime in place, no pointer-cast aliasing):
// using WORK2 as a double* makes the doubles live, words() the words. A pointer of the other kind
// kept across such a switch is taken again before use (words(kept)).
class Work2Storage {
 public:
  static constexpr std::size_t BYTES = NWORK2 * sizeof(double);

  operator double*() { return doubles(); }
  double* doubles();
  float* words();
  float* words(float* kept);
  // Whether p points into the storage (either kind).
  bool holds(const void* p) const;
  // The bytes, whatever kind is live.
  const std::byte* bytes() const { return bytes_; }

 private:
  alignas(double) std::byte bytes_[BYTES]{};
  bool words_ = false;
};

// Lent by MAIN and the core entries to the running command (solver, fits, generations).
extern double WORK1[NWORK1];
// Lent as WORK1 is; also copied for TRACE by COPYTRACEWORK.
extern Work2Storage WORK2;
// Integer work beside them: the index arrays of an elimination of up to MAXEQ equations.
inline constexpr int NIWORK = 2 * (MAXEQ + 1);
// Lent by MAIN and the core entries to the fits that eliminate (VARDENS, its defaults).
extern int IWORK[NIWORK];
// Single-precision grid values (MAXGRID x MAXGRID), kept through a solve: written by GRID and the
// grid files (through MAIN and the entries); read by the contours and TRACE.
extern float GRIDVALUES[NGRIDVALUES];
// The TRACE copies of the grid and of WORK2's words: written by COPYTRACEWORK; lent to TRACE
// when the GUI enters it.
extern float TRGRID[NGRIDVALUES];
extern float TRSCRATCH[2 * NWORK2];
// Largest grid side; written at start-up (mode 1), read by MAIN's grid and trace commands.
extern int MAXGRID;

// Main entry: mode 1 set up and return, 2 initialise through "Initaem.dat", otherwise run.
void GUISETUP(int mode);

// TRACE entries.
void ENTERTRACE();
void RESUMETRACE();
void RESUMETRACESECTION();
void COPYTRACEWORK();

// Grid entries.
void AUTOCONTOURLEVELS(int dflt, int& n, float& start, float& incr, float& end, int& status,
                       int given);
void READGRIDFILE(const int* codes, int n);
void WRITEGRIDFILE(const int* codes, int n);
void INITGRIDSCRATCH();
void READGRIDSCRATCH();
void WRITEGRIDSCRATCH();

// Generation entries.
void GUIALLOCWARELS();
void DENSITYDEFAULTS();
void GENAQUITARDS(int& arg);
void GENVARELSTORAGE();
void RESTARTMLAREA(int& a, int& b, int& c);
int MAXGRIDBASE();

// Complex wrappers for the GUI.
void CXTOLOCAL(std::complex<double>& out, const std::complex<double>& z,
               const std::complex<double>& z1, const std::complex<double>& z2);
void CXFROMLOCAL(std::complex<double>& out, const std::complex<double>& Z,
                 const std::complex<double>& z1, const std::complex<double>& z2);
// The arc point for the parameter t (imaginary part 0) of the arc with the parameters a and r
// over z1-z2.
void CXARCTOLOCAL(std::complex<double>& out, const std::complex<double>& t,
                  const std::complex<double>& a, double r, const std::complex<double>& z1,
                  const std::complex<double>& z2);
void CXSERIES(std::complex<double>& out, int n, const std::complex<double>* c,
              const std::complex<double>& z);
void CXSERIESINV(std::complex<double>& out, int n, const std::complex<double>* c,
                 const std::complex<double>& z);

}  // namespace core
