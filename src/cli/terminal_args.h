#pragma once
// What the terminal modes (--monitor, --processes, ...) share: their numeric options and their
// tab-separated table lines.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A numeric option such as "--interval MS": a whole decimal number within lo..hi.
struct NumericOption {
    const char* name; // "--interval"
    // The message when its value does not read: "%1 needs a whole number from %2 to %3", %1 the
    // option, %2 and %3 the limits (marked for the translations).
    const char* what;
    int64_t lo, hi;
    int64_t* value; // set when given
};

// The arguments after a mode's word. False, with a one-line message, when they do not read.
bool parseModeArgs(const std::string& mode, const std::vector<std::string>& args,
                   const std::vector<NumericOption>& options, std::string& error);

// Cells joined by tabs.
std::string tableLine(const std::vector<std::string>& cells);
// A field's text fit for a cell: its tabs and line ends, which would break the table's columns
// and lines, become blanks.
std::string tableCell(std::string text);
// Whether the table modes write their header line (--no-header says no); on unless set.
void setTableHeaders(bool on);
// Writes a table's header line as writeLine does, or nothing (true) without headers.
bool writeHeaderLine(std::FILE* out, const std::string& line);
// Writes a line and flushes it; false when out cannot be written.
bool writeLine(std::FILE* out, const std::string& line);
