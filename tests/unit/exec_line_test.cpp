/*
 * Checks how command lines are split into arguments and written back in the form of a desktop
 * entry's Exec line. The first table goes one way, from line to arguments. The other two write a
 * line, from separate arguments or from a command the user typed, and split it again to show that
 * the same arguments come out, so the writers depend on the splitter's rules and must change with
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/exec_line.h"

namespace {

// Double quotes group words and may sit inside one; single quotes and shell signs are plain text.
// Field codes such as %f vanish, and a word made of one alone yields no argument, whereas ""
// yields an empty one. %% becomes %, and an unknown code like %z stays. A backslash escapes inside
// double quotes alone: in prog \" it is ordinary text, the quote after it opens a string that
// never closes, and an unclosed quote empties the whole result.
TEST(ExecLine, SplitsLikeADesktopEntry) {
    using Args = std::vector<std::string>;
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
    // The program's path is put in quotes even when it has no blanks; an argument gets them when
    // it is empty or holds a blank or reserved character. Percent signs are doubled so that
    // splitting doesn't take them for field codes: 50% is written 50%% and read back as 50%.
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
        {"/p",
         {"", "two words", "it's", "a;b", "x>y", "~", "--opt=v"},
         R"("/p" "" "two words" "it's" "a;b" "x>y" "~" --opt=v)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinExecLine(c.program, c.args), c.line) << c.program;
        // Splitting returns the program as the first argument, so it is put in front before the
        // comparison.
        Args all{c.program};
        all.insert(all.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(splitExecLine(joinExecLine(c.program, c.args)), all) << c.program;
    }
}

} // namespace

namespace {

// Commands written as autostart entries: quoted where a blank or reserved character asks for it,
// refused where no Exec form starts the same command in desktop-file-validate's rules, dex and
// systemd's generator alike.
TEST(ExecLine, AutostartCommandsAreWrittenSoEveryDesktopStartsThem) {
    // Quotes are enough for blanks, brackets, a single quote or a ~ within a word. Refused are
    // percent signs, backslashes, dollar signs, backquotes and double quotes inside an argument, a
    // word that begins with ~, a leading VAR=1, an unclosed quote, an empty command, control
    // characters and broken UTF-8. So the two bytes of é pass, but the first of them alone
    // doesn't.
    struct Case {
        std::string command;
        std::string exec; // empty: refused
    } cases[] = {
        {"sh -c \"echo a; sleep 403\"", "sh -c \"echo a; sleep 403\""},
        {"/usr/bin/foo --config /etc/foo.conf", "/usr/bin/foo --config /etc/foo.conf"},
        {"\"/opt/My App/run\"  --x  ", "\"/opt/My App/run\" --x"},
        {"tool \"\" it's a|b (x) #c *? <y>", "tool \"\" \"it's\" \"a|b\" \"(x)\" \"#c\" \"*?\" \"<y>\""},
        {"tool a~b", "tool \"a~b\""},
        {"tool h\xc3\xa9", "tool h\xc3\xa9"},
        {"/usr/bin/printf %s 402", ""},
        {"tool %u", ""},
        {"sh -c \"echo \\$HOME\"", ""},
        {"sh -c \"say \\\"hi\\\"\"", ""},
        {"tool a\\b", ""},
        {"tool `id`", ""},
        {"tool ~/x", ""},
        {"tool ~", ""},
        {"VAR=1 tool", ""},
        {"open \"quote", ""},
        {"", ""},
        {"   ", ""},
        {"tool \"a\tb\"", ""},
        {"tool \x7f", ""},
        {"tool \xc3", ""},
        {"tool \xed\xa0\x80", ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that the check below notices if a success leaves an old reason
        // standing.
        std::string why = "old";
        std::string exec = autostartExecLine(c.command, why);
        EXPECT_EQ(exec, c.exec) << c.command;
        // Either a line or a reason comes back, never both and never neither.
        EXPECT_EQ(why.empty(), !exec.empty()) << c.command << ": " << why;
        if (!exec.empty()) {
            // The spacing and quoting may differ from what was typed, so the arguments are
            // compared, not the text.
            EXPECT_EQ(splitExecLine(exec), splitExecLine(c.command)) << c.command;
        }
    }
}

} // namespace
