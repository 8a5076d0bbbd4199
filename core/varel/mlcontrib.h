// Variable-strength area elements at a point: the family's members of the superposition
// (potential, discharge, vertical flux; given and head-dependent parts; single-precision
// wrappers), the porosity of a separating bed and the storage extraction rate.
//
// Signs: contours on the top boundary of the layer add, those on its bottom subtract; leaky
// contours of the bed above the layer add, those of the bed below subtract; storage contours lie
// on the top. The vertical fluxes are positive sums of strengths whichever boundary is asked.
// In a list of elements the constant strength of a contour is taken once per run of its
// elements. Every routine answers 0 while the generation is not valid.
//
// Storage elements take no part in the exact head-dependent potential and discharge, nor in
// MLSTRENGTHAT, at time step 0 until a call at a later step has released them; MLRESET and
// MLGENERATEPOLY hold them back again (mlHoldStorage).
#pragma once

#include <complex>

namespace core {

// Flux through boundary J of layer L (J = L top, L + 1 bottom); the last argument is not used.
double MLLEAKGIVEN(int L, int J, const std::complex<double>& z, double unused);
double MLLEAKDEP(int L, int J, const std::complex<double>& z, double h);
double MLLEAKCONSTGIVEN(int L, int J, const std::complex<double>& z);
// L = -b: porosity of the last leaky element of bed b whose contour holds z; 0 otherwise.
double MLPOROSITYAT(int L, const std::complex<double>& z);

// Complex discharge Qx - iQy in layer L.
std::complex<double> MLDISCHGIVEN(int L, const std::complex<double>& z);
std::complex<double> MLDISCHDEP(int L, const std::complex<double>& z);
std::complex<double> MLDISCHGIVENAPPROX(int L, const std::complex<double>& z);
std::complex<double> MLDISCHDEPAPPROX(int L, const std::complex<double>& z);
std::complex<double> MLDISCHCONSTGIVEN(int L, const std::complex<double>& z);

// Complex potential in layer L.
std::complex<double> MLOMEGAGIVEN(int L, const std::complex<double>& z);
std::complex<double> MLOMEGADEP(int L, const std::complex<double>& z);
// Extraction rate of the storage elements of layer L at z.
double MLSTRENGTHAT(int L, const std::complex<double>& z);

std::complex<float> MLOMEGAGIVENR4(int L, const std::complex<float>& z);
std::complex<float> MLOMEGADEPR4(int L, const std::complex<float>& z);
std::complex<float> MLDISCHGIVENR4(int L, const std::complex<float>& z);
std::complex<float> MLDISCHDEPR4(int L, const std::complex<float>& z);
float MLPOROSITYATR4(int L, const std::complex<float>& z);

// Stream cuts: the amount to add to Im of the difference of principal values at z and z2 to
// make it the continuous change along the segment from z2 to z, a whole number of the point
// sinks' jumps (the only cuts of the family outside its polygons). Of the given and the
// head-dependent sums of layer L with their present strengths, of the unit cone of element e
// and of the unit constant strength of contour c.
double MLSTREAMCUTGIVEN(int L, const std::complex<double>& z, const std::complex<double>& z2);
double MLSTREAMCUTDEP(int L, const std::complex<double>& z, const std::complex<double>& z2);
double MLSTREAMCUTEL(int e, const std::complex<double>& z, const std::complex<double>& z2);
double MLSTREAMCUTCONT(int c, const std::complex<double>& z, const std::complex<double>& z2);

// Examination of one side term: while on, MLOMEGAGIVEN of every layer and point is the term of
// side k of the i-th given element on the top of the layer, times its strength.
void MLSETEXAMINE(int i, int k, int flag);

// Storage elements held back at time step 0 again.
void mlHoldStorage();

}  // namespace core
