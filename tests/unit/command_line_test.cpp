/*
 * Feeds word lists to parseCommandLine and checks the mode, the arguments in their normal form,
 * the help, version and header flags, or the one error text that comes back. Separate tables hold
 * the lines that read well, the requests for help or version and the lines that are refused. The
 * first two demand an empty error before the other fields count for anything. The texts of
 * modeUsage and usageText are checked along with the help requests.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

using Words = std::vector<std::string>;

// Brackets every word so that its borders show: {"ls -l"} gives [ls -l], but {"ls", "-l"} gives
// [ls][-l], and an empty word still shows as []. The text is also what the first test compares,
// not just its failure message.
std::string shown(const Words& words) {
    std::string s;
    for (const std::string& w : words)
        s += "[" + w + "]";
    return s;
}

// Every way of writing a command reads to the same mode and the same arguments for it.
TEST(CommandLine, BothFormsAnyOrderAndTheEndOfOptions) {
    // An option with an equals sign comes out as two words, so --interval=300 and --interval 300
    // give the same arguments, and --interval= gives an empty value. After -- a word such as
    // --interval is a plain argument. --metrics-textfile is a mode when alone, but next to
    // --metrics it becomes an option of that mode, here placed after --listen.
    const struct Case {
        Words args;
        std::string mode;
        Words modeArgs;
    } cases[] = {
        {{}, "", {}},
        {{"traybar"}, "traybar", {}},
        {{"restore"}, "restore", {}},
        {{"--", "restore"}, "restore", {}},
        {{"Restore"}, "", {}}, // no mode: an ordinary start
        {{"--monitor", "--count=2", "--interval", "300"}, "--monitor", {"--count", "2", "--interval", "300"}},
        {{"--count", "2", "--monitor", "--interval=300"}, "--monitor", {"--count", "2", "--interval", "300"}},
        {{"--interval=", "--monitor"}, "--monitor", {"--interval", ""}},
        {{"--processes", "--interval", "10"}, "--processes", {"--interval", "10"}},
        {{"--action", "stop", "42"}, "--action", {"stop", "42"}},
        {{"stop", "42", "--action"}, "--action", {"stop", "42"}},
        {{"--action", "add", "--", "ls -l"}, "--action", {"add", "ls -l"}},
        {{"--describe", "bash", "--", "--interval", "-x"}, "--describe", {"bash", "--interval", "-x"}},
        {{"--optimize", "internet"}, "--optimize", {"internet"}},
        {{"--free-ram", "--deep"}, "--free-ram", {"--deep"}},
        {{"--disk-test"}, "--disk-test", {}},
        {{"--disk-test", "/tmp"}, "--disk-test", {"/tmp"}},
        {{"--metrics-textfile", "/tmp/m.prom", "--interval", "100"},
         "--metrics-textfile",
         {"/tmp/m.prom", "--interval", "100"}},
        {{"--metrics-textfile=/tmp/m.prom", "--metrics", "--listen", "0.0.0.0:1"},
         "--metrics",
         {"--listen", "0.0.0.0:1", "--metrics-textfile", "/tmp/m.prom"}},
        {{"--metrics", "--token-file", "t", "--listen=10.0.0.1:9"},
         "--metrics",
         {"--token-file", "t", "--listen", "10.0.0.1:9"}},
        {{"--autostart", "--no-header"}, "--autostart", {}},
        {{"--monitor", "--monitor"}, "--monitor", {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.error, "") << shown(c.args);
        EXPECT_EQ(line.mode, c.mode) << shown(c.args);
        EXPECT_EQ(shown(line.modeArgs), shown(c.modeArgs)) << shown(c.args);
        EXPECT_FALSE(line.help || line.version) << shown(c.args);
    }
    // --no-header is not handed on in modeArgs, as the --autostart row above shows; it turns
    // header off whether it stands before or after the mode.
    EXPECT_FALSE(parseCommandLine({"--monitor", "--no-header"}).header);
    EXPECT_FALSE(parseCommandLine({"--no-header", "--describe", "x"}).header);
    EXPECT_TRUE(parseCommandLine({"--monitor"}).header);
    // A second parse starts afresh.
    EXPECT_EQ(parseCommandLine({"--overview"}).mode, "--overview");
}

// Help and version in either spelling, per mode, before anything the mode would refuse.
TEST(CommandLine, HelpAndVersion) {
    // A request for help suspends what the mode would demand: --action alone is refused, with
    // --help it is not. The mode is filled in whichever of the two comes first.
    const struct Case {
        Words args;
        std::string mode;
        bool help, version;
    } cases[] = {
        {{"--help"}, "", true, false},
        {{"-h"}, "", true, false},
        {{"--version"}, "", false, true},
        {{"-V"}, "", false, true},
        {{"restore", "--help"}, "restore", true, false},
        {{"-h", "traybar"}, "traybar", true, false},
        {{"--monitor", "-h"}, "--monitor", true, false},
        {{"--action", "--help"}, "--action", true, false}, // no CMD or ID needed for help
        {{"--describe", "-h"}, "--describe", true, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.error, "") << shown(c.args);
        EXPECT_EQ(line.mode, c.mode) << shown(c.args);
        EXPECT_EQ(line.help, c.help) << shown(c.args);
        EXPECT_EQ(line.version, c.version) << shown(c.args);
    }
    // Searching backwards from position 0 can match only at the very start, so this checks what
    // the usage begins with.
    EXPECT_EQ(modeUsage("--monitor").rfind("Usage: velocitrone --monitor [--interval MS]", 0), 0u);
    EXPECT_EQ(modeUsage("--monitor").find("--processes"), std::string::npos);
    // A mode's usage leaves other modes out, but restore gets the whole text.
    EXPECT_EQ(modeUsage("restore"), usageText());
    EXPECT_NE(usageText().find("       velocitrone --describe [--no-header] NAME...\n"), std::string::npos);
}

// One error style: the line after "velocitrone: ".
TEST(CommandLine, WhatDoesNotRead) {
    // An option is named without its value, so --foo=1 is reported as --foo. Short letters are
    // read one by one: -hx takes the h and stops at x. --count is known but not to --processes, so
    // that message names the mode, while --foo gets no such ending even beside --monitor. Two
    // dashed modes clash with each other, but a bare word such as restore after --monitor is
    // merely an unexpected argument.
    const struct Case {
        Words args;
        std::string error;
    } cases[] = {
        {{"--foo"}, "unknown option --foo"},
        {{"--foo=1", "--monitor"}, "unknown option --foo"},
        {{"-x"}, "unknown option -x"},
        {{"-hx"}, "unknown option -x"},
        {{"--count", "3"}, "unknown option --count"},
        {{"--processes", "--count", "3"}, "unknown option --count for --processes"},
        {{"restore", "--deep"}, "unknown option --deep for restore"},
        {{"--monitor", "--interval"}, "option --interval needs a value"},
        {{"--deep=1", "--free-ram"}, "option --deep takes no value"},
        {{"--metrics-textfile"}, "option --metrics-textfile needs a value"},
        {{"restore", "extra"}, "unexpected argument \"extra\" for restore"},
        {{"traybar", "restore"}, "unexpected argument \"restore\" for traybar"},
        {{"Restore", "extra"}, "unexpected argument \"extra\""},
        {{"--monitor", "5"}, "unexpected argument \"5\" for --monitor"},
        {{"--disk-test", "a", "b"}, "unexpected argument \"b\" for --disk-test"},
        {{"--action", "stop"}, "--action needs a command word, a number and perhaps an argument"},
        {{"--action", "priority", "1", "low", "more"}, "unexpected argument \"more\" for --action"},
        {{"--optimize"}, "--optimize needs internet or browser"},
        {{"--describe"}, "--describe needs at least one program name"},
        {{"--monitor", "--processes"}, "--monitor and --processes cannot be given together"},
        {{"--monitor", "restore"}, "unexpected argument \"restore\" for --monitor"},
    };
    // Only the error is compared; what the other fields hold after a refused line is left open.
    for (const Case& c : cases)
        EXPECT_EQ(parseCommandLine(c.args).error, c.error) << shown(c.args);
}

} // namespace
