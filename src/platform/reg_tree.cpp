/*
 * Keeps a registry as a tree of named nodes, serves open keys onto it and converts it to and from
 * line-based text. Paths are split at backslashes and walked piece by piece from a root, with
 * names matched regardless of ASCII case. An open key works directly on its node, so a change
 * shows at once through other keys on the same node, and the key then runs the callback it was
 * opened with. Serializing writes a header for a key before its values and subkeys, and parsing
 * relies on that order to know where a value belongs.
 */
#include "platform/reg_tree.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The order here is the order in which serialize writes the roots, and parse accepts only these
// names.
const RegRoot allRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE,
                            HKEY_USERS,        HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};

// A line break in a name would split its bracketed header in the text form. Backslashes need no
// check, because splitKeyPath has already cut at them.
bool validKeyName(const std::string& n) {
    if (n.empty())
        return false;
    for (char c : n)
        if (c == '\n' || c == '\r' || c == '\0')
            return false;
    return true;
}

// Holds a plain pointer to its node, so the tree must outlive the key. Adding other keys does not
// move the node: subkeys are held by unique_ptr and roots sit in a std::map.
class TreeKey : public RegistryKey {
public:
    TreeKey(RegTree::Node* node, std::string path, bool writable, std::function<bool()> changed)
        : node_(node), path_(std::move(path)), writable_(writable), changed_(std::move(changed)) {}

    std::string CurrentPath() const override { return path_; }

    std::vector<std::string> GetValueNames() override {
        std::vector<std::string> names;
        for (auto& v : node_->values)
            names.push_back(v.name);
        return names;
    }

    RegDataType GetDataType(const std::string& name) override {
        RegTree::Value* v = node_->value(name);
        return v ? v->type : REG_NONE;
    }

    std::optional<std::string> ReadString(const std::string& name) override {
        RegTree::Value* v = node_->value(name);
        if (!v || v->type != REG_SZ)
            return std::nullopt;
        return v->text;
    }

    std::optional<uint32_t> ReadInteger(const std::string& name) override {
        RegTree::Value* v = node_->value(name);
        if (!v || v->type != REG_DWORD)
            return std::nullopt;
        return v->dword;
    }

    bool WriteString(const std::string& name, const std::string& value) override {
        return write(name, [&](RegTree::Value& v) {
            // The fields of the other type are reset as well, so a former DWORD leaves no old
            // number behind.
            v.type = REG_SZ;
            v.text = value;
            v.dword = 0;
        });
    }

    bool WriteInteger(const std::string& name, uint32_t value) override {
        return write(name, [&](RegTree::Value& v) {
            v.type = REG_DWORD;
            v.text.clear();
            v.dword = value;
        });
    }

    bool DeleteValue(const std::string& name) override {
        if (!writable_)
            return false;
        auto& vals = node_->values;
        for (auto it = vals.begin(); it != vals.end(); ++it)
            if (sameRegName(it->name, name)) {
                vals.erase(it);
                // Without a callback the change in memory is enough to count as success. With one,
                // its result is the answer, though the value is already gone from the tree.
                return !changed_ || changed_();
            }
        return false;
    }

private:
    // Shared path of both writes: finds or adds the value, lets set fill in type and data, then
    // reports the change. An existing value keeps its place and the spelling of its name.
    template <class F> bool write(const std::string& name, F set) {
        if (!writable_)
            return false;
        RegTree::Value* v = node_->value(name);
        if (!v) {
            node_->values.push_back({name, REG_NONE, {}, 0});
            // The pointer is taken after push_back, which may move the whole vector.
            v = &node_->values.back();
        }
        set(*v);
        return !changed_ || changed_();
    }

    RegTree::Node* node_;
    std::string path_;
    bool writable_;
    std::function<bool()> changed_;
};

// Escapes line breaks, quotes and backslashes so that any name or text fits on one line: a"b
// becomes "a\"b". unquote reverses this.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text at pos; pos ends after the closing quote. False when it does not read.
bool unquote(const std::string& line, size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size())
                return false;
            char e = line[pos];
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            out += c;
        }
    }
    return false;
}

// Writes a node and then everything below it, depth first. A subkey gets its header even without
// values, so empty keys survive a round trip, while a root without values needs none.
void writeNode(std::ostringstream& out, const std::string& path, const RegTree::Node& node, bool isRoot) {
    if (!isRoot || !node.values.empty()) {
        out << '[' << path << "]\n";
        for (auto& v : node.values) {
            out << quote(v.name) << '=';
            if (v.type == REG_DWORD) {
                char hex[16];
                // Padded to eight hex digits, so 255 is written as 000000ff; parse takes no more
                // than eight.
                std::snprintf(hex, sizeof hex, "%08x", unsigned(v.dword));
                out << "dword:" << hex << '\n';
            } else {
                out << quote(v.text) << '\n';
            }
        }
    }
    for (auto& sub : node.subkeys)
        writeNode(out, path + "\\" + sub->name, *sub, false);
}

// parse does not check this line: it comes before any bracketed header, so it is skipped like
// other text outside a key.
const char* const hiveHeader = "Velocitrone registry hive 1";

} // namespace

const char* regRootName(RegRoot root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG:
        return "HKEY_CURRENT_CONFIG";
    case HKEY_DYN_DATA:
        return "HKEY_DYN_DATA";
    }
    // find and create take the empty name as the sign of an unknown root.
    return "";
}

std::vector<std::string> splitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        // Steps past the backslash, or to size + 1 after the last piece, which ends the loop. Two
        // backslashes in a row give end == start, so no piece is added.
        start = end + 1;
    }
    return parts;
}

bool sameRegName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// For example, "\SOFTWARE\\Foo\" becomes "software\foo".
std::string foldedKeyPath(const std::string& path) {
    std::string out;
    for (auto& part : splitKeyPath(path)) {
        if (!out.empty())
            out += '\\';
        for (char c : part)
            out += lower(c);
    }
    return out;
}

RegTree::Node* RegTree::Node::subkey(const std::string& n) const {
    for (auto& s : subkeys)
        if (sameRegName(s->name, n))
            return s.get();
    return nullptr;
}

RegTree::Value* RegTree::Node::value(const std::string& n) {
    for (auto& v : values)
        if (sameRegName(v.name, n))
            return &v;
    return nullptr;
}

RegTree::Node* RegTree::find(RegRoot root, const std::string& path) {
    if (!*regRootName(root))
        return nullptr;
    // The first lookup under a known root adds its empty node, which serialize leaves out of the
    // text.
    Node* node = &roots_[root];
    for (auto& part : splitKeyPath(path)) {
        node = node->subkey(part);
        if (!node)
            return nullptr;
    }
    return node;
}

RegTree::Node* RegTree::create(RegRoot root, const std::string& path) {
    if (!*regRootName(root))
        return nullptr;
    auto parts = splitKeyPath(path);
    // All names are checked before the first node is made, so a bad piece late in the path leaves
    // no half-built branch.
    for (auto& part : parts)
        if (!validKeyName(part))
            return nullptr;
    Node* node = &roots_[root];
    for (auto& part : parts) {
        Node* next = node->subkey(part);
        if (!next) {
            node->subkeys.push_back(std::make_unique<Node>());
            next = node->subkeys.back().get();
            next->name = part;
        }
        node = next;
    }
    return node;
}

std::unique_ptr<RegistryKey> RegTree::openKey(RegRoot root, const std::string& path, RegAccess access,
                                              bool create, std::function<bool()> changed) {
    Node* node = find(root, path);
    if (!node && create) {
        node = this->create(root, path);
        // Runs only when the key was really missing and has just been made; opening an existing
        // key reports no change.
        if (node && changed && !changed())
            return nullptr;
    }
    if (!node)
        return nullptr;
    // The path shown keeps the caller's spelling, not the stored one, but loses surplus
    // backslashes.
    std::string shown = regRootName(root);
    for (auto& part : splitKeyPath(path))
        shown += "\\" + part;
    return std::make_unique<TreeKey>(node, shown, access == RegAccess::Full, std::move(changed));
}

std::string RegTree::serialize() const {
    std::ostringstream out;
    out << hiveHeader << '\n';
    for (RegRoot r : allRoots) {
        auto it = roots_.find(r);
        if (it != roots_.end())
            writeNode(out, regRootName(r), it->second, true);
    }
    return out.str();
}

// Merges into the tree as it stands: nothing is cleared first, and values already there are
// replaced by those read.
void RegTree::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    Node* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == '[') {
            // Forgets the previous key first, so values below an unreadable header are dropped and
            // not filed under the wrong key.
            current = nullptr;
            // The last bracket closes the header, because a key name may itself contain one.
            size_t close = line.rfind(']');
            if (close == std::string::npos || close < 1)
                continue;
            std::string full = line.substr(1, close - 1);
            size_t slash = full.find('\\');
            std::string rootName = full.substr(0, slash);
            std::string path = slash == std::string::npos ? "" : full.substr(slash + 1);
            for (RegRoot r : allRoots)
                if (rootName == regRootName(r))
                    current = create(r, path);
            continue;
        }
        if (!current || line[0] != '"')
            continue;
        size_t pos = 0;
        std::string name, data;
        if (!unquote(line, pos, name) || pos >= line.size() || line[pos] != '=')
            continue;
        ++pos;
        Value v{name, REG_NONE, {}, 0};
        if (line.compare(pos, 6, "dword:") == 0) {
            std::string hex = line.substr(pos + 6);
            char* end = nullptr;
            unsigned long n = std::strtoul(hex.c_str(), &end, 16);
            // More than eight digits would not fit 32 bits, and anything left after the number
            // rejects the line.
            if (hex.empty() || hex.size() > 8 || *end)
                continue;
            v.type = REG_DWORD;
            v.dword = uint32_t(n);
        } else if (unquote(line, pos, data) && pos == line.size()) {
            v.type = REG_SZ;
            v.text = data;
        } else {
            continue;
        }
        // When a name occurs twice under one key, the later line wins.
        if (Value* old = current->value(name))
            *old = v;
        else
            current->values.push_back(v);
    }
}
