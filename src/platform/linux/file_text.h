#pragma once
#include <optional>
#include <string>

// Whole small files (/proc, /sys, config) read in one step; nullopt when unreadable (errno says
// why).
std::optional<std::string> readTextFile(const std::string& path);

// A file of /proc read at every update (the loads' sources): kept open and read from its start
// each time, which the kernel answers afresh, so a read costs no opening and closing. A file
// elsewhere (a fixture tree, where a file may be replaced) is opened at each read.
class ProcFile {
public:
    explicit ProcFile(std::string path) : path_(std::move(path)) {}
    ~ProcFile();
    ProcFile(const ProcFile&) = delete;
    ProcFile& operator=(const ProcFile&) = delete;
    std::optional<std::string> read();

private:
    std::string path_;
    int fd_ = -1;
    bool tried_ = false; // whether keeping the file open was tried
};

// Calls f(line) for each line of text, without its line end; a last line without one counts.
template <class F> void forEachLine(const std::string& text, F f) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        f(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

// The text without spaces, tabs and line-end characters at either end.
inline std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
