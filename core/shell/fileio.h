// Unit-based file layer: logical unit numbers connected to files, as the core's routines use them.
//
// Formatted files are text of 80-column lines; unformatted files are sequential records framed by
// their 4-byte little-endian length before and after. One file is connected to at most one unit
// (canonical paths compared); opening a unit that is connected to another file closes that file.
// Windows device names: "NUL" is the null device; "PRN", "LPT1".."LPT3", "COM1", "COM2" and "AUX"
// open as the null device while the layer keeps reporting the device name.
// Status codes: 0 success; FIO_EOF at end of file; any other non-zero value an error.
//
// Access is sequential as in Fortran: the first write after opening, rewinding or reading cuts the
// file after the current position, so the record written becomes the last one.
// Names lose their trailing blanks (buffers are blank-padded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/text.h"

namespace core {

inline constexpr int FIO_EOF = -1;

// Error numbers of the layer.
inline constexpr int FIO_ERR_UNIT = 1;       // unit number below 1
inline constexpr int FIO_ERR_NAME = 2;       // blank or unusable file name
inline constexpr int FIO_ERR_STATUS = 3;     // status other than OLD, NEW, UNKNOWN
inline constexpr int FIO_ERR_NOT_FOUND = 4;  // OLD on a missing file
inline constexpr int FIO_ERR_EXISTS = 5;     // NEW on an existing file
inline constexpr int FIO_ERR_IN_USE = 6;     // the file is connected to another unit
inline constexpr int FIO_ERR_TABLE = 7;      // too many open units
inline constexpr int FIO_ERR_OPEN = 8;       // the system refused to open the file
inline constexpr int FIO_ERR_NOT_OPEN = 9;   // transfer on a unit that is not open
inline constexpr int FIO_ERR_FORM = 10;      // formatted transfer on an unformatted unit or back
inline constexpr int FIO_ERR_IO = 11;        // read or write failed
inline constexpr int FIO_ERR_RECORD = 12;    // broken record frame or record shorter than asked
inline constexpr int FIO_ERR_CLOSE = 13;     // close or delete failed
inline constexpr int FIO_ERR_TEXT = 14;      // a line holds a control character: not text
inline constexpr int FIO_ERR_NOT_REGULAR = 15;  // a folder, FIFO, socket or block device

inline constexpr int FIO_MAXOPEN = 40;       // units open at one time
inline constexpr std::size_t FIO_MAXPATH = 4096;
// A text line ends after this many characters (the size of a unit's buffer) when no line end
// came before; the characters after it begin the next line.
inline constexpr std::size_t FIO_MAXLINE = 1 << 16;

enum class FileForm { Formatted, Unformatted };

// status: "OLD", "NEW", "UNKNOWN" (any case). append: position at the end of an existing file.
// Opening a unit on the file it already holds succeeds and changes nothing.
int fioOpen(int unit, std::string_view name, std::string_view status, FileForm form,
            bool append = false);
// A folder, a FIFO, a socket or a block device is refused (FIO_ERR_NOT_REGULAR) without
// blocking.
//
// fioOpenReplace opens a new file on unit that replaces the file of the name at the close: the
// records go to a temporary file in the same folder, which takes the name only when every write,
// the flush and the close succeeded. A failed transfer, a failed close or a close with delete
// removes the temporary file and leaves an earlier file of the name as it was. A character device
// (the null device, a terminal) is written directly.
int fioOpenReplace(int unit, std::string_view name, FileForm form);
// deleteFile: close with status DELETE. Closing a unit that is not open is not an error. A unit
// on which a write failed answers FIO_ERR_IO (and a unit of fioOpenReplace keeps the earlier file).
int fioClose(int unit, bool deleteFile = false);
// Closes every unit; called at the program's end too, where a file of fioOpenReplace takes its
// name unless its unit is whole-only (then the earlier file stays).
void fioCloseAll();
// A unit lent for one command's file (on) or given back (off): its file is whole only when the
// command closes it, so one still open at the program's end was cut short.
void fioWholeOnly(int unit, bool on);

bool fioIsOpen(int unit);
std::string fioName(int unit);                 // full name of the connected file ("" when not open)
std::string_view fioNameView(int unit);        // the same without a copy; valid until the close
bool fioExists(std::string_view name);         // devices and folders exist too
bool fioIsFolder(std::string_view name);       // an existing folder
int fioUnitOf(std::string_view name);          // unit connected to the file, 0 when none
bool fioIsNullDevice(std::string_view name);   // NUL and the devices that map to it
// The name is a regular file (or a link to one). Text is read only from regular files and the
// null devices: a directory, a FIFO, a socket or a device such as /dev/zero may block or never
// end.
bool fioIsRegular(std::string_view name);
// The system's reason for the layer's last failed write, flush, close or rename ("" when none).
std::string fioLastCause();

// Formatted.
// Both end a line at its line feed, CR LF or a CR alone, at the end of the file or after
// FIO_MAXLINE characters.
// fioReadLine answers FIO_ERR_TEXT, line unchanged, for a line that holds a control character
// other than a tab, vertical tab or form feed (a NUL, say: the file is not text).
int fioReadLine(int unit, LineText& line);     // 80 columns, blank-padded
int fioReadText(int unit, std::string& text);  // the whole line
int fioWriteLine(int unit, std::string_view record);
// The last line fioReadLine read on the unit held more than 80 columns (blanks aside): the rest
// was dropped.
bool fioLineCut(int unit);
// Then the column of its last character other than a blank; 0 when it was not cut.
int fioLineCutColumn(int unit);
// Then its columns past 80 as read, the first FIO_BEYOND of them (empty when it was not cut).
inline constexpr int FIO_BEYOND = 512;
std::string_view fioLineBeyond(int unit);
// Lines read from the unit since it was opened or rewound (0 when it is not open).
int fioLineNumber(int unit);
// A number that no other opening of a file has had (0 when the unit is not open).
int fioOpenSerial(int unit);

// Unformatted.
int fioWriteRecord(int unit, const void* data, std::size_t bytes);
int fioReadRecord(int unit, std::vector<std::uint8_t>& record);
// Reads the first bytes of the next record into buffer and skips the rest of it; a record
// shorter than bytes is FIO_ERR_RECORD (and is passed over).
int fioReadRecord(int unit, void* buffer, std::size_t bytes);

int fioRewind(int unit);
// Hands what the unit's buffer holds to the system, so a reader of the file (or a program that
// ends by a signal) sees every record written so far. FIO_ERR_IO when this or an earlier write
// failed (fioLastCause says why); 0 for a unit that is not open or a device.
int fioFlush(int unit);

}  // namespace core
