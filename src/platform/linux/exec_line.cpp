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
