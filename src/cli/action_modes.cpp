#include "cli/action_modes.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "platform/app_dir.h"
#include "platform/desktop_windows.h"
#include "platform/platform.h"
#include "probe/pautostart.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "text/exec_line.h"
#include "text/text_values.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

namespace {

// The Run keys are the XDG autostart folders: a person sees "user" or "system" and the folder.
std::string rootName(int32_t root) {
    // The root is held signed while the Run key constants have the top bit set, so it is converted
    // before the comparison: -2147483647 becomes 0x80000001, HKEY_CURRENT_USER. A root that is
    // neither key is shown as its signed number.
    switch (uint32_t(root)) {
    case HKEY_CURRENT_USER:
        return "user";
    case HKEY_LOCAL_MACHINE:
        return "system";
    default:
        return std::to_string(root);
    }
}

std::string keyShown(const PAutostart& e) {
    // When the registry service gives no place on this system for the key, the key path itself
    // fills the column.
    std::string where = platform().registry->SystemLocation(RegRoot(uint32_t(e.rootKey)), e.keyPath);
    return where.empty() ? e.keyPath : where;
}

// What an action's id names, by its command word, as the message when there is no such thing to
// act on (%1 the word, %2 the id); null for a word that is no action.
const char* actionTarget(const std::string& word) {
    for (const char* w : {"start", "add"})
        if (word == w)
            return VT_TRANSLATE_NOOP("Terminal", "%1: no command with the id %2 that this user may change");
    for (const char* w : {"stop", "priority", "inc", "dec"})
        if (word == w)
            return VT_TRANSLATE_NOOP("Terminal", "%1: no process with the id %2 that this user may change");
    for (const char* w : {"close", "max", "norm", "min", "show", "hide"})
        if (word == w)
            return VT_TRANSLATE_NOOP("Terminal", "%1: no window with the id %2 that this user may change");
    for (const char* w : {"disable", "enable", "remove"})
        if (word == w)
            return VT_TRANSLATE_NOOP("Terminal",
                                     "%1: no autostart entry with the id %2 that this user may change");
    return nullptr;
}

// What the desktop did not do when it refused a window word on a window it still lists (%1 the
// id): a Wayland compositor may decline to minimise or maximise; null for other words.
const char* windowRefusal(const std::string& word) {
    if (word == "min")
        return VT_TRANSLATE_NOOP("Terminal", "min: the desktop did not minimise the window %1");
    if (word == "max")
        return VT_TRANSLATE_NOOP("Terminal", "max: the desktop did not maximise the window %1");
    if (word == "norm")
        return VT_TRANSLATE_NOOP("Terminal", "norm: the desktop did not restore the window %1");
    if (word == "show")
        return VT_TRANSLATE_NOOP("Terminal", "show: the desktop did not show the window %1");
    if (word == "hide")
        return VT_TRANSLATE_NOOP("Terminal", "hide: the desktop did not hide the window %1");
    return nullptr;
}

bool windowListed(int32_t id) {
    if (!platform().desktopWindows)
        return false;
    for (const WindowInfo& w : platform().desktopWindows->EnumWindows())
        if (w.handle == uint64_t(uint32_t(id)))
            return true;
    return false;
}

// A whole signed 32-bit decimal number, or a hexadecimal one of up to 32 bits ("0x3a00007", as
// xwininfo and wmctrl print window ids).
bool readId(const std::string& text, int32_t& id) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Up to eight digits after the prefix fit in 32 bits. Checking them first matters because
        // strtoul would stop quietly at a bad character. Values from 0x80000000 up become negative
        // ids: 0xffffffff gives -1, while 0x3a00007 gives 60817415.
        if (text.size() > 10 || text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
            return false;
        id = int32_t(uint32_t(std::strtoul(text.c_str() + 2, nullptr, 16)));
        return true;
    }
    // Eleven characters are enough for the longest value, -2147483648.
    if (text.empty() || text.size() > 11)
        return false;
    char* end = nullptr;
    // strtoll does not clear errno on success, so an error left by an earlier call would make a
    // good number fail the test below.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // In "12a" the conversion stops at the letter, and for a lone minus sign it never starts; in
    // both cases *end is not the terminator and the text is refused.
    if (*end || errno || v < INT32_MIN || v > INT32_MAX)
        return false;
    id = int32_t(v);
    return true;
}

// The real machine, the program's folder and its probe, as the windowed program has them.
template <class F> int onThisMachine(F&& f) {
    // The machine stays installed until f has returned, and its destructor takes it down after the
    // status is known.
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    return f();
}

} // namespace

int runAutostartList(std::FILE* out) {
    PSysProbe& probe = run().watcher().probe();
    try {
        probe.update();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velocitrone: %s\n", e.what());
        return 1;
    }
    if (!writeHeaderLine(out, tableLine({"ID", "ENABLED", "ROOT", "KEY", "VALUE", "COMMAND"})))
        return 1;
    for (const auto& child : probe.getRoot()->children) {
        if (child->type != P_AUTOSTART)
            continue;
        const auto& e = static_cast<const PAutostart&>(*child);
        if (!writeLine(out,
                       tableLine({std::to_string(e.id), e.enabled ? "1" : "0", rootName(e.rootKey),
                                  tableCell(keyShown(e)), tableCell(e.valueName), tableCell(e.command)})))
            return 1;
    }
    return 0;
}

int runAction(const std::vector<std::string>& args, std::FILE* err) {
    int32_t id = 0;
    if (args.size() < 2 || args.size() > 3 || !readId(args[1], id)) {
        std::fprintf(
            err, "velocitrone: %s\n",
            translatedText("Terminal", "--action needs a command word, a number and perhaps an argument")
                .c_str());
        return 2;
    }
    const std::string word = lowerCase(trimBlanks(args[0]));
    const std::string arg = args.size() == 3 ? args[2] : "";
    const char* target = actionTarget(word);
    if (!target) {
        std::fprintf(
            err, "velocitrone: %s\n",
            withArgument(translatedText("Terminal", "--action: unknown command word \"%1\""), args[0])
                .c_str());
        return 2;
    }
    if (word == "priority" && arg != "realtime" && arg != "high" && arg != "normal" && arg != "low") {
        std::fprintf(
            err, "velocitrone: %s\n",
            translatedText("Terminal", "--action priority needs realtime, high, normal or low").c_str());
        return 2;
    }
    if (word == "add") {
        // The entry must start exactly this command on every desktop; say why before anything is
        // written when it cannot.
        std::string why;
        if (autostartExecLine(arg, why).empty()) {
            std::fprintf(
                err, "velocitrone: %s\n",
                withArguments(
                    translatedText("Terminal", "add: \"%1\" cannot be an autostart entry's command: %2"),
                    {arg, why})
                    .c_str());
            return 1;
        }
    }
    try {
        run().watcher().probe().update();
        if (!PAction(run().watcher().probe().getRoot(), args[0], id, arg)) {
            if (word == "start" || word == "add")
                std::fprintf(err, "velocitrone: %s\n",
                             withArgument(word == "start"
                                              ? translatedText("Terminal", "start: could not start \"%1\"")
                                              : translatedText("Terminal", "add: could not add \"%1\""),
                                          arg)
                                 .c_str());
            else if (const char* refused = windowRefusal(word); refused && windowListed(id))
                std::fprintf(err, "velocitrone: %s\n",
                             withArgument(translatedText("Terminal", refused), args[1]).c_str());
            else
                std::fprintf(err, "velocitrone: %s\n",
                             withArguments(translatedText("Terminal", target), {word, args[1]}).c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        // The probe's own wording is for the log; a person at a terminal reads the program's.
        if (std::string(e.what()) == "PAction(), cmd = " + word + ", object not found")
            std::fprintf(err, "velocitrone: %s\n",
                         withArgument(translatedText("Terminal",
                                                     "No process, window or autostart entry has the id %1."),
                                      args[1])
                             .c_str());
        else
            std::fprintf(err, "velocitrone: %s\n", e.what());
        return 1;
    }
    return 0;
}

int autostartMain(int argc, char**) {
    if (argc > 2) {
        std::fprintf(stderr, "velocitrone: %s\n",
                     translatedText("Terminal", "--autostart takes no arguments").c_str());
        return 2;
    }
    return onThisMachine([] { return runAutostartList(stdout); });
}

int actionMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    // With a wrong number of words runAction returns 2 before it reaches sysProbe, so it can be
    // called with no machine installed. A bad id or command word is found only after the
    // installation.
    if (args.size() < 2 || args.size() > 3) // before touching the machine
        return runAction(args, stderr);
    return onThisMachine([&] { return runAction(args, stderr); });
}
