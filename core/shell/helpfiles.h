// Names of the help pages, one per command module, found through the HELP directory prefix.
// A module's HELP command puts its page's name into FILENAME and calls SHOWTEXTFILE(1).
#pragma once

#include <string_view>

namespace core {

// Maps the core's symbolic help names to file names and gathers them into one table that code can
// loop over. Each constant is a compile-time view of a string literal holding a bare file name,
// without a directory, so it costs no start-up work and stays valid for the whole run. HELP_PAGES
// repeats the constants rather than their texts, so a renamed file is changed in one place. A new
// page needs its constant, its entry in the table and a higher count in the assertion at the end.
inline constexpr std::string_view HELP_MAIN = "OrMnIn.hlp";
inline constexpr std::string_view HELP_COMMANDS = "OrCmd.hlp";  // command summary (COMM)
inline constexpr std::string_view HELP_AQUIFER = "OrAqIn.hlp";
inline constexpr std::string_view HELP_POLYGON = "OrBnIn.hlp";
inline constexpr std::string_view HELP_STRING = "OrStIn.hlp";
inline constexpr std::string_view HELP_CURVILINEAR = "OrCuIn.hlp";
inline constexpr std::string_view HELP_DOUBLET = "OrDbIn.hlp";
inline constexpr std::string_view HELP_VARDENS = "OrVqIn.hlp";
inline constexpr std::string_view HELP_WELLAREL = "OrWaIn.hlp";
// A second page of one module: the stem of HELP_WELLAREL, OrWaIn, with Bn added before the
// extension.
inline constexpr std::string_view HELP_WELLAREL_BOUNDARY = "OrWaInBn.hlp";
// Easily mixed up with its neighbours: OrWlArIn here, OrWaIn for HELP_WELLAREL and OrWlIn for
// HELP_WELL are three different pages.
inline constexpr std::string_view HELP_WELLAREA_MANUAL = "OrWlArIn.hlp";
inline constexpr std::string_view HELP_AQUITARD = "OrAtIn.hlp";
inline constexpr std::string_view HELP_VAREL = "OrVaIn.hlp";
inline constexpr std::string_view HELP_AREAELEM = "OrArIn.hlp";
inline constexpr std::string_view HELP_SUPERBLOCK = "OrSbIn.hlp";
inline constexpr std::string_view HELP_DOUBLEROOT = "OrDrIn.hlp";
inline constexpr std::string_view HELP_LINESINK = "OrLsIn.hlp";
inline constexpr std::string_view HELP_WELL = "OrWlIn.hlp";
inline constexpr std::string_view HELP_GIVEN = "OrGvIn.hlp";
inline constexpr std::string_view HELP_TRACE = "OrTrIn.hlp";
inline constexpr std::string_view HELP_TRACE_TRANSPORT = "OrTrInTr.hlp";
inline constexpr std::string_view HELP_TRACE_FACTORS = "OrTrSet.hlp";
inline constexpr std::string_view HELP_SECTION = "SecIn.hlp";
inline constexpr std::string_view HELP_SECTION_TRACE = "SecTr.hlp";
// The HELP_CHECK names put Chck where the module's input page has In: OrMnIn.hlp gives
// OrMnChck.hlp. Not every module has such a page; HELP_TRACE and HELP_GIVEN have no counterpart
// here.
inline constexpr std::string_view HELP_CHECK = "OrMnChck.hlp";
inline constexpr std::string_view HELP_CHECK_VAREL = "OrVaChck.hlp";
inline constexpr std::string_view HELP_CHECK_STRING = "OrStChck.hlp";
inline constexpr std::string_view HELP_CHECK_VARDENS = "OrVqChck.hlp";
inline constexpr std::string_view HELP_CHECK_AQUITARD = "OrAtChck.hlp";
inline constexpr std::string_view HELP_CHECK_POLYGON = "OrBnChck.hlp";
inline constexpr std::string_view HELP_CHECK_WELLAREL = "OrWaChck.hlp";
inline constexpr std::string_view HELP_CHECK_CURVILINEAR = "OrCuChck.hlp";
inline constexpr std::string_view HELP_CHECK_DOUBLET = "OrDbChck.hlp";
inline constexpr std::string_view HELP_CHECK_DOUBLEROOT = "OrDrChck.hlp";
inline constexpr std::string_view HELP_CHECK_AREAELEM = "OrArChck.hlp";
inline constexpr std::string_view HELP_CHECK_LINESINK = "OrLsChck.hlp";
inline constexpr std::string_view HELP_CHECK_WELL = "OrWlChck.hlp";
inline constexpr std::string_view HELP_CHECK_WELLAREA_MANUAL = "OrWlArChck.hlp";
inline constexpr std::string_view HELP_SWITCH = "Switch.hlp";
// The file name cannot be derived from the constant's name here, so look it up rather than build
// it by pattern.
inline constexpr std::string_view HELP_PSET = "DrawIBM.hlp";
inline constexpr std::string_view HELP_MAP = "Map.hlp";
inline constexpr std::string_view HELP_GRID = "GridCn.hlp";
inline constexpr std::string_view HELP_FIPLOT = "FiPlot.hlp";

// Entries follow the order of the declarations above, which makes a left-out page easy to spot.
inline constexpr std::string_view HELP_PAGES[] = {
    HELP_MAIN, HELP_COMMANDS, HELP_AQUIFER, HELP_POLYGON, HELP_STRING, HELP_CURVILINEAR,
    HELP_DOUBLET, HELP_VARDENS, HELP_WELLAREL, HELP_WELLAREL_BOUNDARY, HELP_WELLAREA_MANUAL,
    HELP_AQUITARD, HELP_VAREL, HELP_AREAELEM, HELP_SUPERBLOCK, HELP_DOUBLEROOT, HELP_LINESINK,
    HELP_WELL, HELP_GIVEN, HELP_TRACE, HELP_TRACE_TRANSPORT, HELP_TRACE_FACTORS, HELP_SECTION,
    HELP_SECTION_TRACE, HELP_CHECK, HELP_CHECK_VAREL, HELP_CHECK_STRING, HELP_CHECK_VARDENS,
    HELP_CHECK_AQUITARD, HELP_CHECK_POLYGON, HELP_CHECK_WELLAREL, HELP_CHECK_CURVILINEAR,
    HELP_CHECK_DOUBLET, HELP_CHECK_DOUBLEROOT, HELP_CHECK_AREAELEM, HELP_CHECK_LINESINK,
    HELP_CHECK_WELL, HELP_CHECK_WELLAREA_MANUAL, HELP_SWITCH, HELP_PSET, HELP_MAP, HELP_GRID,
    HELP_FIPLOT};
// Compares only the number of entries: a 44th entry stops the build until the number is raised,
// while a constant declared above but not listed goes unnoticed.
static_assert(std::size(HELP_PAGES) == 43);

}  // namespace core
