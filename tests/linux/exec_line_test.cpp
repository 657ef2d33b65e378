/*
 * Checks splitExecLine, which turns a desktop entry's command line into an argument list, and
 * joinExecLine, which builds such a line from a program path and arguments. The first table fixes
 * the splitting rules on their own. The second compares each built line with its exact text, then
 * splits it again and expects the same program and arguments back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/exec_line.h"

namespace {

TEST(ExecLine, SplitsLikeADesktopEntry) {
    using Args = std::vector<std::string>;
    // An empty args list is expected for a blank line and also for a refused one, such as an
    // unclosed quote. Field codes are dropped, but the text around them stays: "--file=%f" gives
    // "--file=", while "%%u" gives a literal "%u".
    struct Case {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"gedit", {"gedit"}},
        {"  xterm   -e  top ", {"xterm", "-e", "top"}},
        {"prog\targ", {"prog", "arg"}},
        {R"("/opt/My App/run" --name "two words")", {"/opt/My App/run", "--name", "two words"}},
        {R"(echo "say \"hi\"" "\`cmd\`" "\$HOME" "back\\slash")",
         {"echo", R"(say "hi")", "`cmd`", "$HOME", R"(back\slash)"}},
        {R"(prog "" end)", {"prog", "", "end"}},
        {R"(prog --opt="a b"c)", {"prog", "--opt=a bc"}},
        {R"(prog "keep \n as is")", {"prog", R"(keep \n as is)"}},
        {"prog %f %F %u %U %i %c %k", {"prog"}},
        {"prog --file=%f --loose", {"prog", "--file=", "--loose"}},
        {"prog 100%% %%u", {"prog", "100%", "%u"}},
        {"prog 50% %z", {"prog", "50%", "%z"}},
        {"%U", {}},
        {R"(prog "open)", {}},
        {R"(prog "a" "b)", {}},
        {R"(prog \")", {}},
        // Nothing a shell would act on means anything here.
        {"a; rm -rf x", {"a;", "rm", "-rf", "x"}},
        {"cat /etc/passwd | mail x@y && $(reboot) > out `id` 'q w'",
         {"cat", "/etc/passwd", "|", "mail", "x@y", "&&", "$(reboot)", ">", "out", "`id`", "'q", "w'"}},
        {R"(C:\Tools\app.exe /min)", {R"(C:\Tools\app.exe)", "/min"}},
        {"~/bin/tool *.txt", {"~/bin/tool", "*.txt"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitExecLine(c.line), c.args) << c.line;
}

TEST(ExecLine, TheProgramsOwnEntriesQuoteItsPathAndSplitBackExactly) {
    using Args = std::vector<std::string>;
    // Arguments are quoted only where needed; an empty one must be, or it would vanish on
    // splitting. Percent signs are doubled with or without quotes, so "50%" becomes "50%%".
    struct Case {
        const char* program;
        Args args;
        const char* line;
    } cases[] = {
        // The autostart entry and the launcher: the quoted path, then the start word.
        {"/usr/bin/velocitrone", {"traybar"}, R"("/usr/bin/velocitrone" traybar)"},
        {"/usr/bin/velocitrone", {}, R"("/usr/bin/velocitrone")"},
        {"/usr/bin/velocitrone", {"--free-ram", "--deep"}, R"("/usr/bin/velocitrone" --free-ram --deep)"},
        {"/home/u/My Apps/velocitrone", {"traybar"}, R"("/home/u/My Apps/velocitrone" traybar)"},
        {R"(/tmp/a"b$c`d\e/velocitrone)", {}, R"("/tmp/a\"b\$c\`d\\e/velocitrone")"},
        {"/opt/100%/velocitrone", {"50%"}, R"("/opt/100%%/velocitrone" 50%%)"},
        {"/p", {"", "two words", "it's", "a;b", "x>y", "~", "--opt=v"},
         R"("/p" "" "two words" "it's" "a;b" "x>y" "~" --opt=v)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinExecLine(c.program, c.args), c.line) << c.program;
        // Splitting returns the program as the first element, so the expected list starts with it.
        Args all{c.program};
        all.insert(all.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(splitExecLine(joinExecLine(c.program, c.args)), all) << c.program;
    }
}

} // namespace
