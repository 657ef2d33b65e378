#include "platform/linux/desktop_entry.h"

#include <cstring>
#include <vector>

namespace {

const char* const MainGroup = "Desktop Entry";

// Byte offsets into the text, with start <= contentEnd <= end; one line's end is the next one's
// start, so together the lines cover the whole text.
struct Line {
    size_t start = 0;
    size_t contentEnd = 0; // before the line end ("\n" or "\r\n")
    size_t end = 0;        // after the line end; the text's size for a last line without one
};

std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        Line l;
        l.start = pos;
        if (nl == std::string::npos) {
            l.contentEnd = l.end = text.size();
        } else {
            // For "A\r\n" at 0 the newline is at 2, contentEnd is 1 and end is 3. The test against
            // pos keeps an empty line from looking at a byte of the line before.
            l.contentEnd = nl > pos && text[nl - 1] == '\r' ? nl - 1 : nl;
            l.end = nl + 1;
        }
        lines.push_back(l);
        pos = l.end;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The line's text without leading blanks.
std::string content(const std::string& text, const Line& l) {
    size_t a = l.start;
    while (a < l.contentEnd && isBlank(text[a]))
        ++a;
    return text.substr(a, l.contentEnd - a);
}

std::optional<std::string> groupName(const std::string& line) {
    if (line.empty() || line[0] != '[')
        return std::nullopt;
    size_t close = line.rfind(']');
    if (close == std::string::npos)
        return std::nullopt;
    return line.substr(1, close - 1);
}

bool isKeyLine(const std::string& line) {
    return !line.empty() && line[0] != '#' && line[0] != '[';
}

// A localised key keeps its suffix: "Name[de]" is not equal to "Name", so such lines are never
// taken for the plain key.
std::string keyOf(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return "";
    size_t end = eq;
    while (end > 0 && isBlank(line[end - 1]))
        --end;
    return line.substr(0, end);
}

// The first [Desktop Entry] group of a text: its header and the lines up to the next group.
struct Entry {
    // Must stay declared before lines: members are initialised in this order, and the split reads
    // this member after the argument was moved into it.
    std::string text;
    std::vector<Line> lines;
    bool found = false;
    size_t header = 0, end = 0; // line indices; the group's lines are header+1 .. end-1

    // Groups before the main one are passed over, and the first header after it ends it, even a
    // second one of the same name. Without a main group header stays 0 and means nothing, so found
    // has to be checked first.
    explicit Entry(std::string t) : text(std::move(t)), lines(splitLines(text)) {
        for (size_t i = 0; i < lines.size(); ++i) {
            auto name = groupName(content(text, lines[i]));
            if (!name)
                continue;
            if (found) {
                end = i;
                return;
            }
            if (*name == MainGroup) {
                found = true;
                header = i;
            }
        }
        end = lines.size();
    }

    // The first line break decides for the whole text; text without one gets "\n".
    std::string eol() const {
        size_t nl = text.find('\n');
        return nl != std::string::npos && nl > 0 && text[nl - 1] == '\r' ? "\r\n" : "\n";
    }

    std::optional<size_t> keyLine(const std::string& key) const {
        if (!found)
            return std::nullopt;
        for (size_t i = header + 1; i < end; ++i) {
            std::string c = content(text, lines[i]);
            if (isKeyLine(c) && keyOf(c) == key)
                return i;
        }
        return std::nullopt;
    }

    // The group's last line that is neither blank nor a comment (the header when there is none).
    size_t lastKeyLine() const {
        // Blank lines and comments at the end of the group are passed over, so a new key lands
        // above them, next to the other keys.
        size_t last = header;
        for (size_t i = header + 1; i < end; ++i)
            if (isKeyLine(content(text, lines[i])))
                last = i;
        return last;
    }

    // Needs a line that holds '=', as keyLine gives for a non-empty key; otherwise the search
    // would run on into later lines.
    size_t valueStart(size_t i) const {
        size_t p = text.find('=', lines[i].start) + 1;
        while (p < lines[i].contentEnd && isBlank(text[p]))
            ++p;
        return p;
    }

    std::string rawValue(size_t i) const {
        size_t v = valueStart(i);
        return text.substr(v, lines[i].contentEnd - v);
    }

    // Returns a new text and leaves this Entry on the old one: offsets of lines after the
    // insertion don't fit the result.
    std::string insertedAfter(size_t i, const std::string& line) const {
        const Line& l = lines[i];
        std::string out = text;
        if (l.end > l.contentEnd)
            out.insert(l.end, line + eol());
        else
            out.insert(l.end, eol() + line); // the last line had no line end; neither will the new one
        return out;
    }

    std::string removed(size_t i) const {
        const Line& l = lines[i];
        std::string out = text;
        // A last line without a line end takes the break before it along: removing B from "A\nB"
        // leaves "A", which undoes insertedAfter exactly. A sole line has no break before it.
        if (l.end > l.contentEnd || i == 0)
            out.erase(l.start, l.end - l.start);
        else
            out.erase(lines[i - 1].contentEnd, l.end - lines[i - 1].contentEnd);
        return out;
    }
};

std::string escaped(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s"; // a leading space would be read as padding after '='
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A lone backslash at the very end escapes nothing and is kept.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        char n = raw[++i];
        if (n == 's')
            out += ' ';
        else if (n == 'n')
            out += '\n';
        else if (n == 't')
            out += '\t';
        else if (n == 'r')
            out += '\r';
        else if (n == '\\')
            out += '\\';
        else
            out += std::string{'\\', n}; // other escapes belong to the value's own syntax
    }
    return out;
}

// Blanks in front are already skipped by valueStart, so only those behind are cut. nullopt stays
// distinct from false, which lets callers tell an odd value from a set one.
std::optional<bool> parseBool(const std::string& raw) {
    size_t end = raw.size();
    while (end > 0 && isBlank(raw[end - 1]))
        --end;
    std::string v = raw.substr(0, end);
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    return std::nullopt;
}

const char* const Hidden = "Hidden";
// Where switching off keeps the former value of an entry's own Hidden line.
const char* const HiddenBefore = "X-Velocitrone-Hidden-Before";
// Marks the group that switching off added to a text without one.
const char* const AddedGroup = "X-Velocitrone-Added-Group";

} // namespace

bool isDesktopEntryText(const std::string& text) {
    return text.find('\0') == std::string::npos;
}

bool hasDesktopEntryGroup(const std::string& text) {
    return Entry(text).found;
}

std::optional<std::string> desktopEntryValue(const std::string& text, const std::string& key) {
    Entry e(text);
    if (auto i = e.keyLine(key))
        return unescaped(e.rawValue(*i));
    return std::nullopt;
}

std::optional<bool> desktopEntryBool(const std::string& text, const std::string& key) {
    Entry e(text);
    if (auto i = e.keyLine(key))
        return parseBool(e.rawValue(*i));
    return std::nullopt;
}

std::string setDesktopEntryValue(const std::string& text, const std::string& key, const std::string& value) {
    Entry e(text);
    if (!e.found) {
        // An unfinished last line is closed first, or the new header would be glued to it.
        std::string out = text;
        if (!out.empty() && out.back() != '\n')
            out += e.eol();
        return out + "[" + MainGroup + "]" + e.eol() + key + "=" + escaped(value) + e.eol();
    }
    if (auto i = e.keyLine(key)) {
        // Compared after unescaping, so a value spelled with other escapes but meaning the same is
        // not rewritten.
        if (unescaped(e.rawValue(*i)) == value)
            return text;
        size_t v = e.valueStart(*i);
        std::string out = text;
        out.replace(v, e.lines[*i].contentEnd - v, escaped(value));
        return out;
    }
    return e.insertedAfter(e.lastKeyLine(), key + "=" + escaped(value));
}

std::string removeDesktopEntryKey(const std::string& text, const std::string& key) {
    Entry e(text);
    if (auto i = e.keyLine(key))
        return e.removed(*i);
    return text;
}

bool isDesktopEntryHidden(const std::string& text) {
    return desktopEntryBool(text, Hidden) == true;
}

std::string hideDesktopEntry(const std::string& text) {
    Entry e(text);
    if (!e.found) {
        // A text without the group gets one at its end, marked as added so that showing the entry
        // again takes it away. A last line without a line end is given one, and then the added
        // group ends without one, so showing knows which of the two texts it came from.
        const std::string group =
            std::string("[") + MainGroup + "]" + e.eol() + Hidden + "=true" + e.eol() + AddedGroup + "=true";
        if (!text.empty() && text.back() != '\n')
            return text + e.eol() + group;
        return text + group + e.eol();
    }
    if (auto i = e.keyLine(Hidden)) {
        std::string raw = e.rawValue(*i);
        if (parseBool(raw) == true)
            return text;
        // The line's own value ("false", "0", ...) is kept on a line beside it, so switching the
        // entry on again gives back the same bytes; one key of each name keeps every reader of
        // the file agreeing that the entry is hidden.
        std::string out = text;
        size_t v = e.valueStart(*i);
        out.replace(v, e.lines[*i].contentEnd - v, "true");
        return Entry(out).insertedAfter(*i, std::string(HiddenBefore) + "=" + raw);
    }
    return e.insertedAfter(e.lastKeyLine(), std::string(Hidden) + "=true");
}

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text that hiding turned into text by adding a "Hidden=true" line (and perhaps its group):
// each way hiding adds one is undone in turn, and the one that hiding gives text back from is
// the original. Which line end hiding used depends on the original's first line end, so both are
// tried.
std::optional<std::string> beforeAddedHiddenLine(const std::string& text) {
    const std::string added = std::string(Hidden) + "=true";
    const std::string header = std::string("[") + MainGroup + "]";
    const std::string mark = std::string(AddedGroup) + "=true";
    std::vector<std::string> candidates;
    for (const char* eol : {"\n", "\r\n"}) {
        const std::string e = eol;
        for (const std::string& tail : {header + e + added + e + mark + e, e + header + e + added + e + mark})
            if (endsWith(text, tail))
                candidates.push_back(text.substr(0, text.size() - tail.size()));
    }
    Entry e(text);
    auto i = e.keyLine(Hidden);
    if (candidates.empty() && i && *i == e.lastKeyLine()) {
        const Line& l = e.lines[*i];
        if (text.compare(l.start, l.contentEnd - l.start, added) != 0)
            return std::nullopt;
        candidates.push_back(e.removed(*i));
        for (const char* eol : {"\n", "\r\n"})
            if (endsWith(text, eol + added))
                candidates.push_back(text.substr(0, text.size() - added.size() - std::strlen(eol)));
    }
    for (const std::string& c : candidates)
        if (c != text && hideDesktopEntry(c) == text)
            return c;
    return std::nullopt;
}

} // namespace

std::string showDesktopEntry(const std::string& text) {
    if (auto original = beforeAddedHiddenLine(text))
        return *original;
    std::string out = text;
    {
        Entry e(out);
        auto before = e.keyLine(HiddenBefore);
        auto hidden = e.keyLine(Hidden);
        if (before && hidden && parseBool(e.rawValue(*hidden)) == true) {
            std::string raw = e.rawValue(*before);
            out = e.removed(*before);
            Entry shown(out);
            if (auto h = shown.keyLine(Hidden)) {
                size_t v = shown.valueStart(*h);
                out.replace(v, shown.lines[*h].contentEnd - v, raw);
            }
        }
    }
    // Each turn changes the first Hidden line, so a repeated key cannot keep this going.
    for (;;) {
        Entry e(out);
        auto i = e.keyLine(Hidden);
        if (!i || parseBool(e.rawValue(*i)) != true)
            break;
        const Line& l = e.lines[*i];
        bool added = out.compare(l.start, l.contentEnd - l.start, std::string(Hidden) + "=true") == 0 &&
                     *i == e.lastKeyLine();
        out = added ? e.removed(*i) : setDesktopEntryValue(out, Hidden, "false");
    }
    return out;
}

std::string minimalDesktopEntry(const std::string& name, const std::string& exec) {
    // Both values are escaped, so a line break in a name can't begin a key line of its own.
    return std::string("[") + MainGroup + "]\nType=Application\nName=" + escaped(name) +
           "\nExec=" + escaped(exec) + "\n";
}
