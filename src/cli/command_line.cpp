#include "cli/command_line.h"

#include <getopt.h>

#include "text/translated_text.h"

namespace {

// One mode: the options it takes (besides --help), how many other arguments, and its help.
struct ModeSpec {
    const char* word; // "" for the window, which "traybar" and "restore" also start
    std::vector<std::string> options;
    size_t minOperands, maxOperands;
    const char* needs;    // the message when operands are missing
    const char* synopsis; // after "velocitrone ", one or more lines
    const char* description;
};

constexpr size_t Many = size_t(-1);

const std::vector<ModeSpec>& modes() {
    static const std::vector<ModeSpec> table = {
        // Another first word is an ordinary start, as the program always took it.
        {"",
         {},
         0,
         1,
         "",
         "[traybar | restore]",
         VT_TRANSLATE_NOOP(
             "Help", "  (no argument)  start, or show the running instance\n"
                     "  traybar        start hidden behind the tray icon (used by the autostart entry)\n"
                     "  restore        undo the program's system changes and end\n")},
        {"--monitor",
         {"--interval", "--count", "--no-header"},
         0,
         0,
         "",
         "--monitor [--interval MS] [--count N] [--no-header]",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --monitor      print the smoothed loads every MS milliseconds (default 500), N times or\n"
             "                 until ended, without a window: milliseconds since start, CPU, RAM, PAGE\n"
             "                 (RAM and swap together), NET, DISK_R, DISK_W, DISK_T in percent,\n"
             "                 received bits per second, and the read and write peaks in bytes per\n"
             "                 second, separated by tabs; status 1 when the output is closed\n")},
        {"--processes",
         {"--interval", "--no-header"},
         0,
         0,
         "",
         "--processes [--interval MS] [--no-header]",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --processes    look at the processes twice, MS milliseconds apart (default 500), and\n"
             "                 print one line per process: PID, STATE (2 new, 1 changed, 0 unchanged),\n"
             "                 PRIORITY, THREADS, CPU in percent of all processors, MEM (resident\n"
             "                 bytes), STARTED (local time with its offset from UTC), WINDOWS, PATH and\n"
             "                 NAME, separated by tabs\n")},
        {"--autostart",
         {"--no-header"},
         0,
         0,
         "",
         "--autostart [--no-header]",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --autostart    print the programs started at log-on and those switched off: ID, ENABLED,\n"
             "                 ROOT (user or system), KEY (the autostart folder), VALUE, COMMAND\n")},
        {"--action",
         {},
         2,
         3,
         VT_TRANSLATE_NOOP("Terminal", "--action needs a command word, a number and perhaps an argument"),
         "--action CMD ID [ARG]",
         VT_TRANSLATE_NOOP(
             "Help", "  --action       act once: CMD is start, stop, priority, inc, dec (ID a process; ARG\n"
                     "                 realtime, high, normal or low for priority), close, max, norm, min,\n"
                     "                 show, hide (ID a window), disable, enable, remove (ID an autostart\n"
                     "                 entry) or add (ARG a command line)\n")},
        {"--optimize",
         {},
         1,
         1,
         VT_TRANSLATE_NOOP("Terminal", "--optimize needs internet or browser"),
         "--optimize internet|browser",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --optimize     optimize the Internet (TCP/IP) or browser (Firefox) settings for the\n"
             "                 connection chosen in the window, or restore them when they were\n"
             "                 optimized, and print the steps and results; status 1 when it failed or\n"
             "                 needs administrator rights\n")},
        {"--free-ram",
         {"--deep"},
         0,
         0,
         "",
         "--free-ram [--deep]",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --free-ram     recover RAM as the window's \"Free RAM\" does (three passes with --deep)\n"
             "                 and print each finished step and \"RAM Recovered: N MB\"; Ctrl+C stops it\n"
             "                 early (memory is given back and the result printed), status 1 then\n")},
        {"--disk-test",
         {},
         0,
         1,
         "",
         "--disk-test [DIR]",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --disk-test    write a 256 MB file in DIR (default: the program's folder), push it out of\n"
             "                 the file cache and read it back; print each step, then \"Write speed: N\n"
             "                 MB/s\" and \"Read speed: N MB/s\"; status 1 when the test could not run\n")},
        {"--speed-test",
         {},
         0,
         0,
         "",
         "--speed-test",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --speed-test   measure the download speed from the speed-test server of links.ini (or\n"
             "                 the built-in one) as the window's \"Detect Internet Speed\" does; print each\n"
             "                 step, then \"Current Bandwidth: N Kbps\" or \"Unable to Connect to Server\"\n"
             "                 (status 1)\n")},
        {"--overview",
         {},
         0,
         0,
         "",
         "--overview",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --overview     print the System Overview as the Overview page shows it: the system, its\n"
             "                 memory, processor and connections, and up to three recommended actions\n"
             "                 for the choices saved in settings.dat\n")},
        {"--metrics",
         {"--listen", "--interval", "--token-file", "--metrics-textfile"},
         0,
         0,
         "",
         "--metrics [--listen ADDR:PORT] [--interval MS] [--token-file F]\n"
         "                             [--metrics-textfile PATH]",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --metrics      serve the loads, memory, disk peaks, processes and the program's own use\n"
             "                 in Prometheus' text format at http://ADDR:PORT/metrics (default\n"
             "                 127.0.0.1:9587), sampled every MS milliseconds (default 500), until ended;\n"
             "                 an address other than loopback needs --token-file, a file whose first\n"
             "                 line is the bearer token every request must bring; status 2 when it\n"
             "                 cannot listen\n")},
        {"--metrics-textfile",
         {"--interval"},
         0,
         0,
         "",
         "--metrics-textfile PATH [--interval MS]",
         VT_TRANSLATE_NOOP(
             "Help", "  --metrics-textfile  write the same text to PATH after every cycle (atomically, for\n"
                     "                 node_exporter's textfile collector)\n")},
        {"--describe",
         {"--no-header"},
         1,
         Many,
         VT_TRANSLATE_NOOP("Terminal", "--describe needs at least one program name"),
         "--describe [--no-header] NAME...",
         VT_TRANSLATE_NOOP(
             "Help",
             "  --describe     print, for each program name or path, its file name, description and\n"
             "                 keywords from the process description database (a description the\n"
             "                 program's own files give ends with \"*\"), separated by tabs; status 1\n"
             "                 when the database cannot be read\n")},
    };
    return table;
}

const char* const commonHelp =
    VT_TRANSLATE_NOOP("Help", "\n"
                              "  --help, -h     this help; after a mode's word, that mode's help\n"
                              "  --version, -V  the version, its copyright and licence\n"
                              "  --no-header    leave out the header line of a table (--monitor,\n"
                              "                 --processes, --autostart, --describe)\n"
                              "  Options take their value as --name VALUE or --name=VALUE, before or\n"
                              "  after the mode's word; \"--\" ends the options.\n");

const ModeSpec* findMode(const std::string& word) {
    for (const ModeSpec& m : modes())
        if (word == m.word)
            return &m;
    return nullptr;
}

// The options getopt_long knows: every mode's word and every mode's options. Each has its own
// code from 256 on, so a missing value names its option.
struct KnownOption {
    const char* name; // without "--"
    bool value;       // takes a value
    bool modeWord;
};
const KnownOption known[] = {
    {"help", false, false},           {"version", false, false},   {"monitor", false, true},
    {"processes", false, true},       {"autostart", false, true},  {"action", false, true},
    {"optimize", false, true},        {"free-ram", false, true},   {"disk-test", false, true},
    {"speed-test", false, true},      {"overview", false, true},   {"metrics", false, true},
    {"metrics-textfile", true, true}, {"describe", false, true},   {"interval", true, false},
    {"count", true, false},           {"listen", true, false},     {"token-file", true, false},
    {"deep", false, false},           {"no-header", false, false},
};
constexpr int FirstCode = 256;
constexpr int KnownCount = int(sizeof known / sizeof known[0]);

// message ("unknown option %1") for what was given, followed by the mode it was given for.
std::string forMode(const char* message, const char* forMessage, const std::string& given,
                    const std::string& mode) {
    return mode.empty() ? withArgument(translatedText("Terminal", message), given)
                        : withArguments(translatedText("Terminal", forMessage), {given, mode});
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> store(args);
    std::vector<char*> argv;
    std::string self = "velocitrone";
    argv.push_back(self.data());
    for (std::string& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<option> longs;
    for (int i = 0; i < KnownCount; ++i)
        longs.push_back(
            {known[i].name, known[i].value ? required_argument : no_argument, nullptr, FirstCode + i});
    longs.push_back({nullptr, 0, nullptr, 0});

    struct Given {
        std::string name, value;
        bool hasValue;
    };
    std::vector<Given> given;
    std::vector<std::string> words; // mode words in the order given
    std::string textfile;
    const int argc = int(argv.size() - 1);
    optind = 0; // glibc: start afresh, also after an earlier parse
    opterr = 0; // the messages are ours
    for (;;) {
        const int c = getopt_long(argc, argv.data(), ":hV", longs.data(), nullptr);
        if (c == -1)
            break;
        if (c == 'h') {
            line.help = true;
        } else if (c == 'V') {
            line.version = true;
        } else if (c == ':' || c == '?') {
            std::string text;
            if (optopt >= FirstCode && optopt < FirstCode + KnownCount)
                text = std::string("--") + known[optopt - FirstCode].name;
            else if (optopt > 0 && optopt < 256)
                text = std::string("-") + char(optopt);
            else if (optind > 0 && optind <= argc)
                text = argv[optind - 1];
            text = text.substr(0, text.find('='));
            if (c == ':')
                line.error = withArgument(translatedText("Terminal", "option %1 needs a value"), text);
            else if (optopt >= FirstCode)
                line.error = withArgument(translatedText("Terminal", "option %1 takes no value"), text);
            else
                line.error = withArgument(translatedText("Terminal", "unknown option %1"), text);
            return line;
        } else {
            const KnownOption& k = known[c - FirstCode];
            const std::string name = std::string("--") + k.name;
            if (name == "--help")
                line.help = true;
            else if (name == "--version")
                line.version = true;
            else if (name == "--no-header")
                line.header = false;
            if (k.modeWord) {
                bool again = false;
                for (const std::string& w : words)
                    again = again || w == name;
                if (!again)
                    words.push_back(name);
                if (name == "--metrics-textfile")
                    textfile = optarg ? optarg : "";
            }
            if (!k.modeWord || name == "--no-header")
                given.push_back({name, optarg ? optarg : "", k.value});
        }
    }
    std::vector<std::string> operands(argv.begin() + optind, argv.end() - 1);

    // --metrics with --metrics-textfile serves and writes the file: one mode.
    if (words.size() == 2 && ((words[0] == "--metrics" && words[1] == "--metrics-textfile") ||
                              (words[0] == "--metrics-textfile" && words[1] == "--metrics"))) {
        words = {"--metrics"};
        given.push_back({"--metrics-textfile", textfile, true});
    }
    if (words.size() > 1) {
        line.error = withArguments(translatedText("Terminal", "%1 and %2 cannot be given together"),
                                   {words[0], words[1]});
        return line;
    }
    if (!words.empty()) {
        line.mode = words[0];
    } else if (!operands.empty() && (operands[0] == "traybar" || operands[0] == "restore")) {
        line.mode = operands[0];
        operands.erase(operands.begin());
    }
    const bool startWord = line.mode == "traybar" || line.mode == "restore";
    const ModeSpec& rules = *findMode(startWord ? "" : line.mode);
    for (const Given& g : given) {
        if (g.name == "--help" || g.name == "--version")
            continue;
        bool allowed = false;
        for (const std::string& o : rules.options)
            allowed = allowed || o == g.name;
        if (!allowed) {
            line.error =
                forMode(VT_TRANSLATE_NOOP("Terminal", "unknown option %1"),
                        VT_TRANSLATE_NOOP("Terminal", "unknown option %1 for %2"), g.name, line.mode);
            return line;
        }
    }
    if (line.help || line.version)
        return line;
    const size_t most = startWord ? 0 : rules.maxOperands;
    if (operands.size() > most) {
        line.error = forMode(VT_TRANSLATE_NOOP("Terminal", "unexpected argument \"%1\""),
                             VT_TRANSLATE_NOOP("Terminal", "unexpected argument \"%1\" for %2"),
                             operands[most], line.mode);
        return line;
    }
    if (operands.size() < rules.minOperands) {
        line.error = translatedText("Terminal", rules.needs);
        return line;
    }
    if (line.mode == "--metrics-textfile")
        line.modeArgs.push_back(textfile);
    for (const Given& g : given) {
        if (g.name == "--help" || g.name == "--version" || g.name == "--no-header")
            continue;
        line.modeArgs.push_back(g.name);
        if (g.hasValue)
            line.modeArgs.push_back(g.value);
    }
    if (!line.mode.empty() && !startWord)
        line.modeArgs.insert(line.modeArgs.end(), operands.begin(), operands.end());
    return line;
}

namespace {

// "Usage: " in the user's language; the synopses below it line up under its end.
std::string usageWord() {
    return translatedText("Help", "Usage:") + " ";
}

// A synopsis whose later lines are lined up for the English "Usage: ", moved under usage.
std::string synopsisUnder(const std::string& usage, const char* synopsis) {
    const std::string shift(displayLength(usage) > 7 ? displayLength(usage) - 7 : 0, ' ');
    std::string s = synopsis;
    for (size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 1))
        s.insert(at + 1, shift);
    return s;
}

} // namespace

std::string usageText() {
    const std::string usage = usageWord();
    const std::string indent(displayLength(usage), ' ');
    std::string text;
    for (const ModeSpec& m : modes())
        text += (text.empty() ? usage : indent) + "velocitrone " + synopsisUnder(usage, m.synopsis) + "\n";
    text += indent + "velocitrone --help | --version\n\n";
    for (const ModeSpec& m : modes())
        text += translatedText("Help", m.description);
    return text + translatedText("Help", commonHelp);
}

std::string modeUsage(const std::string& mode) {
    const ModeSpec* m = findMode(mode == "traybar" || mode == "restore" ? "" : mode);
    if (!m || !*m->word)
        return usageText();
    const std::string usage = usageWord();
    return usage + "velocitrone " + synopsisUnder(usage, m->synopsis) + "\n\n" +
           translatedText("Help", m->description);
}
