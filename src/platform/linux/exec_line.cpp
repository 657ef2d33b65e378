#include "platform/linux/exec_line.h"

#include <string_view>

namespace {

// Field codes that stand for files, URLs, the icon, the name or the entry's location; the
// program starts them with none of these.
bool droppedFieldCode(char c) {
    return std::string_view("fFuUickdDnNvm").find(c) != std::string_view::npos;
}

bool separator(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

std::vector<std::string> splitExecLine(const std::string& line) {
    std::vector<std::string> args;
    std::string arg;
    bool inArg = false; // an argument has begun, even one that may end up empty
    bool keep = false;  // it was quoted, so it stays even when empty
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted && separator(c)) {
            if (inArg && (keep || !arg.empty()))
                args.push_back(arg);
            arg.clear();
            inArg = keep = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = !quoted;
            keep = true;
        } else if (quoted && c == '\\' && i + 1 < line.size() &&
                   std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos) {
            arg += line[++i];
        } else if (c == '%' && i + 1 < line.size() && (line[i + 1] == '%' || droppedFieldCode(line[i + 1]))) {
            if (line[++i] == '%')
                arg += '%';
        } else {
            arg += c;
        }
    }
    if (quoted)
        return {};
    if (inArg && (keep || !arg.empty()))
        args.push_back(arg);
    return args;
}

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (std::string_view("\"`$\\").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Characters the Exec rules reserve: outside quotes an argument holding one is quoted.
bool needsQuotes(const std::string& arg) {
    return arg.empty() || arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

} // namespace

std::string joinExecLine(const std::string& program, const std::vector<std::string>& args) {
    std::string line = quoted(program);
    for (const std::string& arg : args)
        line += ' ' + (needsQuotes(arg) ? quoted(arg) : arg);
    // Field codes: a literal % is written %%.
    std::string exec;
    for (char c : line)
        exec += c == '%' ? std::string("%%") : std::string(1, c);
    return exec;
}
