/*
 * Reads the numeric options of the terminal modes and writes their tab-separated lines.
 * parseModeArgs matches each word against the caller's option table and stores values through its
 * pointers; the write functions report failure by their result, so a mode can stop when its output
 * closes. The header switch is one flag for the whole process.
 */
#include "cli/terminal_args.h"

#include "text/translated_text.h"
#include <cstdlib>

namespace {

bool tableHeaders = true;

// A whole decimal number within lo..hi, and nothing else.
bool readWhole(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    // Twelve digits at most, so strtoll below cannot overflow. The digit check also refuses signs
    // and blanks, which strtoll would accept.
    if (text.empty() || text.size() > 12)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    int64_t v = std::strtoll(text.c_str(), nullptr, 10);
    if (v < lo || v > hi)
        return false;
    out = v;
    return true;
}

} // namespace

bool parseModeArgs(const std::string& mode, const std::vector<std::string>& args,
                   const std::vector<NumericOption>& options, std::string& error) {
    // Values are stored as they are read: a repeated option keeps its last value, and those before
    // a bad argument stay set.
    for (size_t i = 0; i < args.size(); ++i) {
        const NumericOption* option = nullptr;
        for (const NumericOption& o : options)
            if (args[i] == o.name)
                option = &o;
        if (!option) {
            error = withArguments(translatedText("Terminal", "unknown argument '%1' for %2 (see --help)"),
                                  {args[i], mode});
            return false;
        }
        int64_t v = 0;
        if (i + 1 >= args.size() || !readWhole(args[i + 1], option->lo, option->hi, v)) {
            error = withArguments(translatedText("Terminal", option->what),
                                  {option->name, std::to_string(option->lo), std::to_string(option->hi)});
            return false;
        }
        *option->value = v;
        // Steps over the value just read.
        ++i;
    }
    return true;
}

std::string tableLine(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += '\t';
        line += cells[i];
    }
    return line;
}

std::string tableCell(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

bool writeLine(std::FILE* out, const std::string& line) {
    return std::fprintf(out, "%s\n", line.c_str()) >= 0 && std::fflush(out) == 0;
}

void setTableHeaders(bool on) {
    tableHeaders = on;
}

bool writeHeaderLine(std::FILE* out, const std::string& line) {
    // A header that is switched off counts as written.
    return !tableHeaders || writeLine(out, line);
}
