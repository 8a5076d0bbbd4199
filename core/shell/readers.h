// Parameter readers and confirmations, layered on the token readers.
//
// A token that is absent sets LMISSING and LILLEGAL, an unreadable one LILLEGAL alone; each
// routine states when it stores into its target. Pairs and triples are arrays of 2 or 3 values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/shell/text.h"

namespace core {

// A label of 16 characters packed four to an integer, the first character in the lowest byte.
using PackedLabel = std::array<std::int32_t, 4>;

// Bounds of typed values: beyond them a value's use in the sums overflows (README, Limits).
// The point readers below refuse coordinates beyond kMaxCoordinate.
inline constexpr double kMaxCoordinate = 1e15;  // x, y of points and vertices; other lengths
inline constexpr double kMaxLevel = 1e9;        // heads, bases, elevations; element widths
inline constexpr double kMaxStrength = 1e12;    // discharges, rates, transmissivities
inline constexpr double kMaxResistance = 1e12;  // resistances, and their reciprocals
inline constexpr double kMaxTime = 1e15;        // times and time steps (TSOL adds 999 steps)
// Radii of wells, ponds and Bessel wells: the kernels divide distances by the radius in single
// precision, and a distance across the coordinate range over 1e-3 still squares below its top.
inline constexpr double kMinRadius = 1e-3;
// True, with both parameter flags raised (the module's parameter message), when |value| passes
// bound or is no number.
bool refuseBeyond(double value, double bound);
// The same for a resistance, which also divides: beyond kMaxResistance or, when not 0, below
// its reciprocal. A resistance of 0 is left to the family's own rule.
bool refuseResistance(double value);
// True when one of tokens n .. n + count - 1 reads as a number beyond bound; the flags stay.
// For readers that keep a line with an unreadable value but must store nothing beyond a bound.
bool tokensBeyond(int n, int count, double bound);
// A radius outside kMinRadius .. kMaxCoordinate (or no number): true.
bool radiusOutside(double radius);

// Values of token n of the current line.
void GETINT(std::int32_t& value, int n);   // stored unless LMISSING is set afterwards
void GETREAL(float& value, int n);
void GETDBLE(double& value, int n);
void GETREAL2(float pair[2], int n);        // (0, 0) first, then the pair unless LMISSING
void GETDBLE2(double pair[2], int n);
void GETREAL2KEEP(float pair[2], int n);    // the pair unless LMISSING; the old pair stands
void GETDBLE2KEEP(double pair[2], int n);
float NEXTREAL(int& n);
double NEXTDBLE(int& n);
void NEXTREAL2(float pair[2], int& n);      // the pair, (0, 0) when LMISSING; n + 2
void NEXTDBLE2(double pair[2], int& n);
// '*' when LENDLINE is set; a blank with LMISSING when token n is absent; else its first character.
void TOKENCHAR(char& c, int n);

// Readers of a fresh line.
float READREAL(int& counter);               // token 1; counter + 1
void READREAL2(float pair[2], int& counter);  // tokens 1, 2 or (0, 0); counter + 2

// Answers.
LOGICAL LFANSWER(char letter, LOGICAL& empty);
LOGICAL LFYES();
// "ARE YOU SURE? PLEASE ANSWER YES OR NO" until the answer begins with Y or N.
LOGICAL LFSURE();

// Token n matched against "ON OFF $": true for ON.
LOGICAL LFONOFF(int& position, int n);
int NTOKENS();
// The first token of the line that matches the table: its number (0 when none), the position
// and the number of tokens.
void KWSEARCH(std::string_view table, int& found, int& position, int& count);

// Labels: "[", at most 14 characters ('_' read as a blank), "]", blank-padded to 16.
void GETLABEL(LOGICAL& found, LabelText& label, PackedLabel& packed);
void GETLABELSTR(std::string_view source, LOGICAL& found, LabelText& label, PackedLabel& packed);
// The stored label as a project line writes it: the blanks inside its brackets as '_', so
// that it reads back.
std::string projectLabel(const LabelText& label);
// The optional radius of a data line and its label: token p read as a number into value (then
// p + 1; an unreadable token clears the parser flags and leaves value), then the line's bracketed
// label when a token remains at p. A token that was no number, with no label on the line, raises
// LMISSING and LILLEGAL, as does a number beyond single range (float form; no label is read).
void readRadiusLabel(int& p, float& value, LOGICAL& found, LabelText& label, PackedLabel& packed);
void readRadiusLabel(int& p, double& value, LOGICAL& found, LabelText& label, PackedLabel& packed);
void LABELFROMTABLE(int n, LabelText& label, std::span<const PackedLabel> table);
void LABELFROMINTS(const PackedLabel& packed, LabelText& label);
// Labels across the GUI bridge: 16 character codes, one per integer (nullptr: blanks).
void labelFromCodes(const int* codes, LabelText& label, PackedLabel& packed);
void labelToCodes(const LabelText& label, int* codes);

}  // namespace core
