#include "cli/action_modes.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "platform/app_dir.h"
#include "platform/linux/exec_line.h"
#include "platform/platform.h"
#include "probe/pautostart.h"
#include "probe/pcmd.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "text/text_values.h"

namespace {

// The Run keys are the XDG autostart folders: a person sees "user" or "system" and the folder.
std::string rootName(int32_t root) {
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
    std::string where = platform().registry->SystemLocation(RegRoot(uint32_t(e.rootKey)), e.keyPath);
    return where.empty() ? e.keyPath : where;
}

// What an action's id names, by its command word; null for a word that is no action.
const char* actionTarget(const std::string& word) {
    for (const char* w : {"start", "add"})
        if (word == w)
            return "command";
    for (const char* w : {"stop", "priority", "inc", "dec"})
        if (word == w)
            return "process";
    for (const char* w : {"close", "max", "norm", "min", "show", "hide"})
        if (word == w)
            return "window";
    for (const char* w : {"disable", "enable", "remove"})
        if (word == w)
            return "autostart entry";
    return nullptr;
}

// A whole signed 32-bit decimal number, or a hexadecimal one of up to 32 bits ("0x3a00007", as
// xwininfo and wmctrl print window ids).
bool readId(const std::string& text, int32_t& id) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (text.size() > 10 || text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
            return false;
        id = int32_t(uint32_t(std::strtoul(text.c_str() + 2, nullptr, 16)));
        return true;
    }
    if (text.empty() || text.size() > 11)
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end || errno || v < INT32_MIN || v > INT32_MAX)
        return false;
    id = int32_t(v);
    return true;
}

// The real machine, the program's folder and its probe, as the windowed program has them.
template <class F> int onThisMachine(F&& f) {
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    return f();
}

} // namespace

int runAutostartList(std::FILE* out) {
    try {
        sysProbe->update();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velocitrone: %s\n", e.what());
        return 1;
    }
    if (!writeHeaderLine(out, tableLine({"ID", "ENABLED", "ROOT", "KEY", "VALUE", "COMMAND"})))
        return 1;
    for (const auto& child : sysProbe->getRoot()->children) {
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
        std::fprintf(err, "velocitrone: --action needs a command word, a number and perhaps an argument\n");
        return 2;
    }
    const std::string word = lowerCase(trimBlanks(args[0]));
    const std::string arg = args.size() == 3 ? args[2] : "";
    const char* target = actionTarget(word);
    if (!target) {
        std::fprintf(err, "velocitrone: --action: unknown command word \"%s\"\n", args[0].c_str());
        return 2;
    }
    if (word == "priority" && arg != "realtime" && arg != "high" && arg != "normal" && arg != "low") {
        std::fprintf(err, "velocitrone: --action priority needs realtime, high, normal or low\n");
        return 2;
    }
    if (word == "add") {
        // The entry must start exactly this command on every desktop; say why before anything is
        // written when it cannot.
        std::string why;
        if (autostartExecLine(arg, why).empty()) {
            std::fprintf(err, "velocitrone: add: \"%s\" cannot be an autostart entry's command: %s\n",
                         arg.c_str(), why.c_str());
            return 1;
        }
    }
    try {
        sysProbe->update();
        if (!PAction(sysProbe->getRoot(), args[0], id, arg)) {
            if (word == "start" || word == "add")
                std::fprintf(err, "velocitrone: %s: could not %s \"%s\"\n", word.c_str(), word.c_str(),
                             arg.c_str());
            else
                std::fprintf(err, "velocitrone: %s: no %s with the id %s that this user may change\n",
                             word.c_str(), target, args[1].c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        // The probe's own wording is for the log; a person at a terminal reads the program's.
        if (std::string(e.what()) == "PAction(), cmd = " + word + ", object not found")
            std::fprintf(err, "velocitrone: No process, window or autostart entry has the id %s.\n",
                         args[1].c_str());
        else
            std::fprintf(err, "velocitrone: %s\n", e.what());
        return 1;
    }
    return 0;
}

int autostartMain(int argc, char**) {
    if (argc > 2) {
        std::fprintf(stderr, "velocitrone: --autostart takes no arguments\n");
        return 2;
    }
    return onThisMachine([] { return runAutostartList(stdout); });
}

int actionMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 2, argv + argc);
    if (args.size() < 2 || args.size() > 3) // before touching the machine
        return runAction(args, stderr);
    return onThisMachine([&] { return runAction(args, stderr); });
}
