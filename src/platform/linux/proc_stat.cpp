/*
 * Parses text already read from /proc into numbers and a display name, opening no files itself.
 * parseProcessStat cuts the line around the parenthesised name and steps through the rest with
 * FieldReader, in order and without going back. It shares the strict toNumber with parseBootTime,
 * so a damaged number gives nullopt instead of a wrong value.
 */
#include "platform/linux/proc_stat.h"

#include <charconv>

namespace {

// Splits the numbers after the name into fields, numbered as proc(5) numbers them.
class FieldReader {
public:
    explicit FieldReader(std::string_view rest) : rest_(rest) {}

    // The next space-separated field; empty at the end of the text.
    std::string_view next() {
        size_t start = rest_.find_first_not_of(' ');
        // A newline is never consumed, so once the line has ended each further call returns empty
        // too.
        if (start == std::string_view::npos || rest_[start] == '\n')
            return {};
        size_t end = rest_.find_first_of(" \n", start);
        if (end == std::string_view::npos)
            end = rest_.size();
        std::string_view f = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return f;
    }

private:
    std::string_view rest_;
};

// The whole field must convert: "12x", an empty field, a value too big for T, or a minus sign with
// an unsigned T all fail. v may have changed even so, as "12x" leaves 12 in it.
template <class T> bool toNumber(std::string_view f, T& v) {
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    return ec == std::errc() && p == f.data() + f.size() && !f.empty();
}

// A field that is an integer (its value is not needed; unsigned fields may exceed int64).
bool isInteger(std::string_view f) {
    if (!f.empty() && f.front() == '-')
        f.remove_prefix(1);
    if (f.empty())
        return false;
    for (char c : f)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string_view baseName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view text) {
    size_t open = text.find('(');
    size_t close = text.rfind(')');
    // At least one character and a space must precede the name, as in "7 (sh) S", where open is 2.
    // The test of open also keeps text[open - 1] inside the text.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || open < 2 ||
        text[open - 1] != ' ')
        return std::nullopt;
    ProcessStat st;
    if (!toNumber(text.substr(0, open - 1), st.pid) || st.pid <= 0)
        return std::nullopt;
    st.comm.assign(text.substr(open + 1, close - open - 1));

    FieldReader fields(text.substr(close + 1));
    std::string_view state = fields.next();
    // The size is tested first: when the text stops at ')', state is empty and text[close + 1] is
    // not read.
    if (state.size() != 1 || text[close + 1] != ' ')
        return std::nullopt;
    st.state = state[0];
    // Fields 4 to 41 (policy) must all be there and be numbers.
    for (int n = 4; n <= 41; ++n) {
        std::string_view f = fields.next();
        // Stands for the fields no case below stores; the cases replace it with a conversion to
        // their own type, which checks the range as well.
        bool ok = isInteger(f);
        switch (n) {
        case 4:
            ok = toNumber(f, st.ppid);
            break;
        case 9:
            ok = toNumber(f, st.flags);
            break;
        case 14:
            ok = toNumber(f, st.utime);
            break;
        case 15:
            ok = toNumber(f, st.stime);
            break;
        case 19:
            ok = toNumber(f, st.nice) && st.nice >= -20 && st.nice <= 19;
            break;
        case 20:
            ok = toNumber(f, st.numThreads) && st.numThreads >= 0;
            break;
        case 22:
            ok = toNumber(f, st.starttime);
            break;
        case 24:
            ok = toNumber(f, st.rss);
            break;
        case 41:
            ok = toNumber(f, st.policy);
            break;
        }
        if (!ok)
            return std::nullopt;
    }
    return st;
}

std::optional<int64_t> parseBootTime(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.substr(0, 6) != "btime ")
            continue;
        line.remove_prefix(6);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        int64_t secs = 0;
        if (toNumber(line, secs) && secs > 0)
            return secs;
        // The first btime line decides: a bad or zero value ends the search.
        return std::nullopt;
    }
    return std::nullopt;
}

std::string exeNameFromCmdline(std::string_view cmdline, std::string_view comm) {
    std::string_view argv0 = cmdline.substr(0, cmdline.find('\0'));
    std::string_view name = baseName(argv0);
    // comm is the executable's file name cut to 15 bytes; the first word of a path holding
    // spaces seldom matches it, so such a path keeps its whole file name.
    size_t space = argv0.find(' ');
    if (space != std::string_view::npos && !comm.empty()) {
        std::string_view first = baseName(argv0.substr(0, space));
        // With comm "app", "/opt/app/app --dir=/a/b" first yields "b", then its first word yields
        // "app", which matches and wins. "/opt/My App/run" with comm "run" keeps "run", as "My"
        // does not match.
        if (first.substr(0, comm.size()) == comm)
            name = first;
    }
    return std::string(name.empty() ? comm : name);
}

bool parseSchedRuntime(std::string_view text, uint64_t& ns) {
    const char* end = text.data() + text.size();
    auto [next, ec] = std::from_chars(text.data(), end, ns);
    // The number must end at a space, a newline or the end of the text. On false, ns may still
    // have been written, so callers should use it only on true.
    return ec == std::errc() && next != text.data() && (next == end || *next == ' ' || *next == '\n');
}
