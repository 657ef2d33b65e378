/*
 * Reads and writes command lines by the quoting rules of a desktop entry's Exec value. Splitting
 * is one pass over the bytes that tracks whether it is inside quotes; joining quotes the parts
 * first and doubles percent signs last. The autostart form builds on the splitter: it refuses a
 * percent sign, splits the command, then checks each argument while appending it to the line. Its
 * caller therefore gets either a whole line or an empty one with a reason. No state is kept
 * between calls.
 */
#include "text/exec_line.h"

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
            // An unquoted argument made only of dropped field codes vanishes here or at the end of
            // the text: prog %U gives one argument, while prog "" gives two.
            if (inArg && (keep || !arg.empty()))
                args.push_back(arg);
            arg.clear();
            inArg = keep = false;
            continue;
        }
        inArg = true;
        if (c == '"') {
            quoted = !quoted;
            // A quote mark does not end the argument, so a"b c"d becomes the single argument ab
            // cd.
            keep = true;
        } else if (quoted && c == '\\' && i + 1 < line.size() &&
                   std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos) {
            // Stepping over the escaped character keeps an escaped quote mark from closing the
            // quotes. Outside quotes a backslash is an ordinary character.
            arg += line[++i];
        } else if (c == '%' && i + 1 < line.size() && (line[i + 1] == '%' || droppedFieldCode(line[i + 1]))) {
            // The code letter is consumed in both cases, inside quotes too. An unknown code such
            // as %z never gets here and keeps its percent sign.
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
    // An empty argument must be quoted, or splitting the line again would lose it.
    return arg.empty() || arg.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

} // namespace

std::string joinExecLine(const std::string& program, const std::vector<std::string>& args) {
    std::string line = quoted(program);
    for (const std::string& arg : args)
        line += ' ' + (needsQuotes(arg) ? quoted(arg) : arg);
    // Field codes: a literal % is written %%.
    std::string exec;
    // Quoting neither adds nor looks for percent signs, so doubling them afterwards is enough: the
    // argument 50% becomes 50%% and stays unquoted.
    for (char c : line)
        exec += c == '%' ? std::string("%%") : std::string(1, c);
    return exec;
}

namespace {

bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the first byte calls for; 9 marks a byte that cannot
        // begin a character.
        size_t n = c < 0x80             ? 0
                   : (c & 0xe0) == 0xc0 ? 1
                   : (c & 0xf0) == 0xe0 ? 2
                   : (c & 0xf8) == 0xf0 ? 3
                                        : 9;
        // First bytes 0xC0 and 0xC1 could only spell ASCII in two bytes. The length test catches a
        // character cut off by the end of the text, before the loop below reads past it.
        if (n == 9 || (n == 1 && c < 0xc2) || i + n >= text.size())
            return false;
        // The mask keeps the first byte's payload bits, and each further byte adds six: E2 82 AC
        // gives 2, then 0x82, then 0x20AC.
        unsigned long cp = n ? c & (0x3f >> n) : c;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3f);
        }
        // Refuses values written in more bytes than they need, the surrogates, and anything above
        // 0x10FFFF.
        if ((n == 2 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
            (n == 3 && (cp < 0x10000 || cp > 0x10ffff)))
            return false;
        i += n + 1;
    }
    return true;
}

} // namespace

std::string autostartExecLine(const std::string& commandLine, std::string& why) {
    // Cleared first, so a reason from an earlier call cannot stay beside a good result.
    why.clear();
    // A "%" would have to be written "%%", which dex starts as "%%": no form of it starts the same
    // command everywhere. Looked for before splitting, since splitting drops field codes.
    if (commandLine.find('%') != std::string::npos) {
        why = "it holds \"%\", which not every desktop's autostart reads the same way";
        return "";
    }
    const std::vector<std::string> argv = splitExecLine(commandLine);
    if (argv.empty()) {
        why = "it names no program, or a quote is left open";
        return "";
    }
    if (argv.front().find('=') != std::string::npos) {
        why = "the program's name holds \"=\"";
        return "";
    }
    std::string line;
    for (const std::string& arg : argv) {
        for (char ch : arg) {
            const auto c = static_cast<unsigned char>(ch);
            // Thanks to the unsigned copy, bytes from 0x80 up pass this test and are left to the
            // UTF-8 check.
            if (c < 0x20 || c == 0x7f) {
                why = "it holds a control character";
                return "";
            }
            // Quote marks that merely delimit an argument are gone after splitting, so "a b"
            // passes and only a literal one is refused. This is also why the quoting below needs
            // no escapes.
            if (std::string_view("\"\\$`").find(ch) != std::string_view::npos) {
                why = std::string("it holds the character ") + ch +
                      ", which not every desktop's autostart reads the same way";
                return "";
            }
        }
        if (!validUtf8(arg)) {
            why = "it is not valid UTF-8 text";
            return "";
        }
        if (!arg.empty() && arg[0] == '~') {
            why = "an argument begins with \"~\", which systemd's autostart turns into the home folder";
            return "";
        }
        bool quote = arg.empty() || arg.find_first_of(" '><~|&;*?#()") != std::string::npos;
        // An empty first argument still writes two quote marks, so line is empty only before the
        // first argument.
        line += (line.empty() ? "" : " ") + (quote ? "\"" + arg + "\"" : arg);
    }
    return line;
}
